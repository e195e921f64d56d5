// The Japanese conversions, the guess and the code-page conversions on
// arbitrary bytes, each given exactly its bytes: no read past them, output
// within its worst-case size. The first byte chooses the conversion.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "system/encodings/japanese.h"
#include "system/encodings/text_encoding.h"

using namespace vx::encodings;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 65536) return 0;
  std::vector<unsigned char> text(data + 1, data + size);  // exactly the bytes, on the heap
  const unsigned char* p = text.data();
  const size_t n = text.size();
  switch (data[0] % 8) {
    case 0:
      if (EucJpToShiftJis(p, n).size() > n) std::abort();
      break;
    case 1:
      if (ShiftJisToEucJp(p, n).size() > 2 * n) std::abort();
      break;
    case 2:
      if (Iso2022JpToShiftJis(p, n).size() > 2 * n) std::abort();
      break;
    case 3:
      if (ShiftJisToIso2022Jp(p, n).size() > 4 * n + 3) std::abort();
      break;
    case 4:
      GuessJapanese(p, n);
      break;
    case 5:
      Convert(kUtf16, 65001, p, n);
      break;
    case 6:
      Convert(kEucJp, kIso2022Jp, p, n);
      break;
    default:
      Convert(65001, kEucJp, p, n);
      break;
  }
  return 0;
}
