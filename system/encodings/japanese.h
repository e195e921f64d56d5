// The Japanese conversions the runtime makes itself, by arithmetic between JIS
// X 0208 row and cell bytes and Shift_JIS, and the guess of a Japanese text's
// encoding. Every routine reads exactly n bytes, never past them, whatever
// they hold (a lone lead byte, a trailing escape).
#pragma once
#include <cstddef>
#include <string>

namespace vx {
namespace encodings {

std::string EucJpToShiftJis(const unsigned char* p, size_t n);
std::string ShiftJisToEucJp(const unsigned char* p, size_t n);
std::string Iso2022JpToShiftJis(const unsigned char* p, size_t n);
std::string ShiftJisToIso2022Jp(const unsigned char* p, size_t n);

enum class JapaneseGuess { kUndecided, kAmbiguous, kShiftJis, kEucJp, kIso2022JpNew, kIso2022JpOld, kIso2022JpNec };
JapaneseGuess GuessJapanese(const unsigned char* p, size_t n);

}  // namespace encodings
}  // namespace vx
