// The product's code page conversions: MultiByteToWideChar and
// WideCharToMultiByte, sized by a first call.
#include <windows.h>

#include "system/encodings/text_encoding.h"

namespace vx {
namespace encodings {

// Converts between code pages and UTF-16 with the Win32 routines. Each direction calls its routine
// twice, first for the size and then to write straight into the resized string; the casts work
// because wchar_t has 16 bits on Windows. Empty input counts as a failure, since the routines
// return 0 for it.
bool PlatformToUtf16(uint32_t codePage, const unsigned char* p, size_t n, std::u16string* out) {
  const char* text = reinterpret_cast<const char*>(p);
  int units = MultiByteToWideChar(codePage, 0, text, static_cast<int>(n), nullptr, 0);
  if (units <= 0) return false;
  out->resize(static_cast<size_t>(units));
  units = MultiByteToWideChar(codePage, 0, text, static_cast<int>(n), reinterpret_cast<wchar_t*>(&(*out)[0]), units);
  if (units <= 0) return false;
  out->resize(static_cast<size_t>(units));
  return true;
}

bool PlatformFromUtf16(uint32_t codePage, const std::u16string& text, std::string* out) {
  const wchar_t* units = reinterpret_cast<const wchar_t*>(text.data());
  const int count = static_cast<int>(text.size());
  int bytes = WideCharToMultiByte(codePage, 0, units, count, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return false;
  out->resize(static_cast<size_t>(bytes));
  // The two null arguments concern the default character and must be null for UTF-7 and UTF-8.
  bytes = WideCharToMultiByte(codePage, 0, units, count, &(*out)[0], bytes, nullptr, nullptr);
  if (bytes <= 0) return false;
  out->resize(static_cast<size_t>(bytes));
  return true;
}

bool PlatformIsValidCodePage(uint32_t codePage) { return IsValidCodePage(codePage) != 0; }

}  // namespace encodings
}  // namespace vx
