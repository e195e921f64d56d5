// The code page of each base encoding, and the conversion between two pages.
//
// UTF-16 (1200) is taken and given as little-endian bytes here, not through
// the system's multibyte routines, which do not accept it. A Japanese
// destination the runtime converts itself is reached through Shift_JIS from
// any source, not only from Shift_JIS.
#include <cstring>

#include "system/encodings/japanese.h"
#include "system/encodings/text_encoding.h"

namespace vx {
namespace encodings {

namespace {
// Chooses a code page for a base encoding and converts bytes from one page to another. Convert
// brings EUC-JP and ISO-2022-JP sources to Shift_JIS first, then goes through UTF-16 units unless
// a shorter way exists, and reaches the same two as destinations by way of Shift_JIS again. The
// platform functions handle the other pages.
struct Mapping {
  uint32_t base;
  uint32_t codePage;
};
// No base appears twice, so the order of the entries does not affect the search. Pages may repeat:
// 0x500 and 0x600 both give 1252.
constexpr Mapping kCodePages[] = {
    {0x0, 10000},   {0x1, 10001},   {0x6, 10006},   {0x7, 10007},   {0x23, 10081},  {0x25, 10079},
    {0x206, 708},   {0x400, 437},   {0x405, 737},   {0x406, 775},   {0x410, 850},   {0x411, 851},
    {0x412, 852},   {0x413, 855},   {0x414, 857},   {0x415, 860},   {0x416, 861},   {0x417, 862},
    {0x418, 863},   {0x419, 864},   {0x41A, 865},   {0x41B, 866},   {0x41C, 869},   {0x41D, 874},
    {0x420, 932},   {0x421, 936},   {0x422, 949},   {0x423, 950},   {0x500, 1252},  {0x501, 1250},
    {0x502, 1251},  {0x503, 1253},  {0x504, 1254},  {0x505, 1255},  {0x506, 1256},  {0x507, 1257},
    {0x508, 1258},  {0x510, 1361},  {0x600, 1252},  {0x631, 936},   {0xA01, 932},   {0xC01, 37},
    {0xC02, 37},    {0x820, kIso2022Jp}, {0x920, kEucJp},
};

std::string utf16Bytes(const std::u16string& units) {
  std::string out;
  out.reserve(units.size() * 2);
  for (char16_t u : units) {
    out += static_cast<char>(u & 0xFF);
    out += static_cast<char>(u >> 8);
  }
  return out;
}

// Little-endian code units; an odd last byte is no unit and is dropped.
std::u16string utf16Units(const unsigned char* p, size_t n) {
  std::u16string units;
  units.reserve(n / 2);
  for (size_t i = 0; i + 1 < n; i += 2) units += static_cast<char16_t>(p[i] | (p[i + 1] << 8));
  return units;
}
}  // namespace

uint32_t CodePageOf(uint32_t base, uint32_t format) {
  // For these bases the format decides: 0x100 with format 2 gives 65001. Other bases ignore the
  // format.
  if (base == 0x100 || base == 0x101 || base == 0x103) {
    switch (format) {
      case 0:
        return kUtf16;
      case 1:
        return 65000;
      case 2:
        return 65001;
      default:
        return 0;
    }
  }
  for (const Mapping& m : kCodePages)
    if (m.base == base) return m.codePage;
  // 0 stands for no known page, and CodePageIsValid refuses it.
  return 0;
}

bool CodePageIsValid(uint32_t codePage) {
  if (codePage == 0) return false;
  // These pages are accepted without asking the platform; the first three are converted by this
  // program's own code.
  if (codePage == kEucJp || codePage == kIso2022Jp || codePage == kUtf16 || codePage == 65000 || codePage == 65001)
    return true;
  return PlatformIsValidCodePage(codePage);
}

std::string Convert(uint32_t source, uint32_t destination, const unsigned char* p, size_t n) {
  // Handled first because the Win32 conversion reports empty input as a failure.
  if (n == 0) return std::string();
  // Equal pages copy the bytes as they are, without checking them.
  if (source == destination) return std::string(reinterpret_cast<const char*>(p), n);
  std::string working;
  uint32_t w = source;
  // w names the page that p and n are in at this point, which may no longer be the source.
  if (source == kEucJp || source == kIso2022Jp) {
    working = source == kEucJp ? EucJpToShiftJis(p, n) : Iso2022JpToShiftJis(p, n);
    w = kShiftJis;
    // p now points into working, so working must not change until the function returns.
    p = reinterpret_cast<const unsigned char*>(working.data());
    n = working.size();
  }
  // Ends EUC-JP to Shift_JIS, for example, after the first step alone.
  if (destination == w) return std::string(reinterpret_cast<const char*>(p), n);
  const bool japaneseDestination = destination == kEucJp || destination == kIso2022Jp;
  if (w == kShiftJis && japaneseDestination)
    return destination == kEucJp ? ShiftJisToEucJp(p, n) : ShiftJisToIso2022Jp(p, n);

  std::u16string units;
  if (w == kUtf16) {
    units = utf16Units(p, n);
  } else if (!PlatformToUtf16(w, p, n, &units)) {
    // A failed conversion returns the same empty string as empty input, so the caller cannot tell
    // them apart.
    return std::string();
  }
  // Reached by a UTF-16 source of a single byte, which holds no whole unit.
  if (units.empty()) return std::string();
  if (destination == kUtf16) return utf16Bytes(units);
  std::string out;
  // From 1252 to EUC-JP the text passes through UTF-16 and Shift_JIS before the last step below.
  const uint32_t page = japaneseDestination ? kShiftJis : destination;
  if (!PlatformFromUtf16(page, units, &out)) return std::string();
  if (!japaneseDestination) return out;
  const unsigned char* sjis = reinterpret_cast<const unsigned char*>(out.data());
  return destination == kEucJp ? ShiftJisToEucJp(sjis, out.size()) : ShiftJisToIso2022Jp(sjis, out.size());
}

}  // namespace encodings
}  // namespace vx
