// The host build's code page conversions, through the C library's iconv.
#include <errno.h>
#include <iconv.h>

#include <cstdio>

#include "system/encodings/text_encoding.h"

namespace vx {
namespace encodings {

namespace {
// The iconv name of a Windows code page.
std::string iconvName(uint32_t codePage) {
  // Converts between numbered code pages and UTF-16 through iconv. The page number is turned into
  // an iconv name, and one shared loop converts in either direction. UTF-16 crosses that loop as
  // little-endian bytes, joined and split by hand, so the machine's byte order does not matter.
  switch (codePage) {
    case 65000:
      return "UTF-7";
    case 65001:
      return "UTF-8";
    case 10000:
      return "MACINTOSH";
    case 10007:
      return "MAC-CYRILLIC";
    case 37:
      return "IBM037";
    case 708:
      return "ASMO-708";
    case 1361:
      return "JOHAB";
    default: {
      char name[16];
      // Page 1252 becomes "CP1252"; whether iconv knows the name shows when it is opened.
      std::snprintf(name, sizeof name, "CP%u", codePage);
      return name;
    }
  }
}

bool run(const char* to, const char* from, const char* in, size_t n, std::string* out) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  out->clear();
  char* src = const_cast<char*>(in);
  size_t left = n;
  char buf[4096];
  bool ok = true;
  while (left > 0) {
    char* dst = buf;
    size_t room = sizeof buf;
    size_t r = iconv(cd, &src, &left, &dst, &room);
    out->append(buf, static_cast<size_t>(dst - buf));
    // E2BIG just means that buf is full, so the loop goes on with the input left. Other errors,
    // such as an invalid or cut-off sequence, end the conversion.
    if (r == static_cast<size_t>(-1) && errno != E2BIG) {
      ok = false;
      break;
    }
  }
  char* dst = buf;
  size_t room = sizeof buf;
  // A null input makes iconv write the closing bytes that a stateful encoding may need to return
  // to its initial state.
  iconv(cd, nullptr, nullptr, &dst, &room);
  out->append(buf, static_cast<size_t>(dst - buf));
  iconv_close(cd);
  // After a failure, out still holds what was converted before the bad input; PlatformFromUtf16
  // passes that on along with the false.
  return ok;
}
}  // namespace

bool PlatformToUtf16(uint32_t codePage, const unsigned char* p, size_t n, std::u16string* out) {
  std::string bytes;
  if (!run("UTF-16LE", iconvName(codePage).c_str(), reinterpret_cast<const char*>(p), n, &bytes)) return false;
  out->clear();
  for (size_t i = 0; i + 1 < bytes.size(); i += 2)
    *out += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8));
  return true;
}

bool PlatformFromUtf16(uint32_t codePage, const std::u16string& text, std::string* out) {
  std::string bytes;
  for (char16_t u : text) {
    bytes += static_cast<char>(u & 0xFF);
    bytes += static_cast<char>(u >> 8);
  }
  return run(iconvName(codePage).c_str(), "UTF-16LE", bytes.data(), bytes.size(), out);
}

bool PlatformIsValidCodePage(uint32_t codePage) {
  iconv_t cd = iconv_open("UTF-16LE", iconvName(codePage).c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  iconv_close(cd);
  return true;
}

}  // namespace encodings
}  // namespace vx
