// EUC-JP, ISO-2022-JP and Shift_JIS by arithmetic, and the Japanese guess.
#include "system/encodings/japanese.h"

namespace vx {
namespace encodings {

namespace {
// Shift_JIS is the hub here: EUC-JP and ISO-2022-JP are converted into it and out of it, each in
// one pass over the bytes. Two helpers do the row and cell arithmetic that the four conversions
// share. EUC-JP is the same JIS pair with 0x80 added to each byte, while ISO-2022-JP carries the
// plain pair and switches character sets by escapes, so its two routines track a mode.
// GuessJapanese stands apart and classifies bytes without converting them. Nothing is remembered
// between calls, so a character split over two calls is not joined.
constexpr unsigned char kEsc = 0x1B;

// Both ends count. The -1 that stands for the end of the text fails each range used in this file,
// as they all start above zero.
bool in(int c, int low, int high) { return c >= low && c <= high; }
bool isSjisLead(int c) { return in(c, 0x81, 0x9F) || in(c, 0xE0, 0xEF); }

// JIS row and cell bytes to Shift_JIS, and back.
void jisToSjis(unsigned j1, unsigned j2, unsigned char* out) {
  // Two JIS rows share one lead byte, and the trail byte tells them apart: odd rows take the lower
  // trails, even rows start at 0x9F. Row 0x30, cell 0x21 gives 24 + 112 = 0x88 and 33 + 126 =
  // 0x9F; row 0x25, cell 0x21 gives 0x83 0x40. The switch from 112 to 176 at row 95 jumps from
  // lead 0x9F to 0xE0, past the half-width katakana, and the step from 31 to 32 skips trail 0x7F.
  unsigned s1 = (j1 + 1) / 2 + (j1 < 95 ? 112 : 176);
  unsigned s2 = (j1 & 1) ? j2 + (j2 < 96 ? 31 : 32) : j2 + 126;
  out[0] = static_cast<unsigned char>(s1);
  out[1] = static_cast<unsigned char>(s2);
}

void sjisToJis(unsigned s1, unsigned s2, unsigned char* out) {
  // A trail below 159 means the odd row of the pair, hence the 1 taken off. 0x88 0x9F gives (136 -
  // 112) * 2 = 0x30 and 159 - 126 = 0x21.
  unsigned j1 = (s1 - (s1 < 160 ? 112 : 176)) * 2 - (s2 < 159 ? 1 : 0);
  unsigned j2 = s2 < 159 ? s2 - (s2 < 128 ? 31 : 32) : s2 - 126;
  out[0] = static_cast<unsigned char>(j1);
  out[1] = static_cast<unsigned char>(j2);
}

void append(std::string& out, const unsigned char* two) { out.append(reinterpret_cast<const char*>(two), 2); }
}  // namespace

std::string EucJpToShiftJis(const unsigned char* p, size_t n) {
  std::string out;
  // No branch writes more bytes than it reads, so n is enough.
  out.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    unsigned c = p[i];
    if (in(c, 0xA1, 0xFE) && i + 1 < n) {
      unsigned c2 = p[i + 1];
      ++i;
      if (in(c2, 0xA1, 0xFE)) {
        unsigned char two[2];
        // Taking 0x80 off both bytes gives the JIS pair: 0xB0 0xA1 becomes 0x30 0x21, then 0x88
        // 0x9F.
        jisToSjis(c - 0x80, c2 - 0x80, two);
        append(out, two);
      } else {
        out += static_cast<char>(c);
        out += static_cast<char>(c2);
      }
    } else if (c == 0x8E && i + 1 < n) {
      // 0x8E announces one half-width katakana, which Shift_JIS writes without a prefix: 0x8E 0xB1
      // becomes 0xB1.
      unsigned c2 = p[++i];
      if (!in(c2, 0xA1, 0xDF)) out += static_cast<char>(c);  // both bytes kept
      out += static_cast<char>(c2);
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::string ShiftJisToEucJp(const unsigned char* p, size_t n) {
  std::string out;
  out.reserve(n * 2);  // half-width katakana doubles
  for (size_t i = 0; i < n; ++i) {
    unsigned c = p[i];
    if (isSjisLead(c) && i + 1 < n) {
      unsigned c2 = p[++i];
      // A second byte outside this range cannot be a trail byte, so both bytes are copied as they
      // are instead of going through the arithmetic.
      if (in(c2, 0x40, 0xFC)) {
        unsigned char two[2];
        sjisToJis(c, c2, two);
        two[0] = static_cast<unsigned char>(two[0] + 0x80);
        two[1] = static_cast<unsigned char>(two[1] + 0x80);
        append(out, two);
      } else {
        out += static_cast<char>(c);
        out += static_cast<char>(c2);
      }
    } else if (in(c, 0xA1, 0xDF)) {
      // The reverse of the prefix removal in EucJpToShiftJis: 0xB1 becomes 0x8E 0xB1.
      out += static_cast<char>(0x8E);
      out += static_cast<char>(c);
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// Modes: 0 single-byte, 1 two-byte, 2 half-width katakana. An escape cut
// short by the end of the text selects what it has got so far.
std::string Iso2022JpToShiftJis(const unsigned char* p, size_t n) {
  std::string out;
  out.reserve(n);
  int mode = 0;
  for (size_t i = 0; i < n; ++i) {
    unsigned c = p[i];
    if (c == kEsc) {
      int c2 = i + 1 < n ? p[i + 1] : -1;
      if (c2 == '(') {
        int final = i + 2 < n ? p[i + 2] : -1;
        mode = final == 'I' ? 2 : 0;
        // The loop adds one more, so 2 passes over a complete three-byte escape, and 1 over an
        // escape that ends after the parenthesis.
        i += final < 0 ? 1 : 2;
      } else if (c2 == '$') {
        mode = 1;
        i += i + 2 < n ? 2 : 1;  // the byte after "$" is skipped
      } else if (c2 == 'K') {
        mode = 1;
        i += 1;
      } else {
        mode = 0;  // a lone escape: the next byte is text again
      }
    } else if (c == '\r' || c == '\n') {
      // A line end returns to single-byte text, so a missing closing escape garbles no more than
      // its own line.
      mode = 0;
      out += static_cast<char>(c);
    } else if (mode == 1 && i + 1 < n) {
      unsigned char two[2];
      // The second byte is consumed here whatever it holds. A last byte without a partner does not
      // reach this branch and is copied unchanged.
      jisToSjis(c, p[++i], two);
      append(out, two);
    } else if (mode == 2) {
      out += static_cast<char>(c + 0x80);
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::string ShiftJisToIso2022Jp(const unsigned char* p, size_t n) {
  std::string out;
  // Worst case: an escape before every character and one at the end.
  out.reserve(n * 4 + 3);
  int mode = 0;
  // Writes an escape only when the character set changes, so a run of the same kind shares one.
  // For "A" followed by 0xB1 the output is A, ESC ( I, 0x31, ESC ( J.
  auto enter = [&](int wanted, const char* escape) {
    if (mode == wanted) return;
    out += static_cast<char>(kEsc);
    out += escape;
    mode = wanted;
  };
  for (size_t i = 0; i < n; ++i) {
    unsigned c = p[i];
    if (c == '\r' || c == '\n') {
      // Lines are closed in single-byte mode, matching the reader, which resets its mode at each
      // line end.
      enter(0, "(J");
      out += static_cast<char>(c);
    } else if (isSjisLead(c) && i + 1 < n) {
      unsigned c2 = p[++i];
      if (in(c2, 0x40, 0xFC)) {
        unsigned char two[2];
        sjisToJis(c, c2, two);
        enter(1, "$B");
        append(out, two);
      } else {
        out += static_cast<char>(c);
        out += static_cast<char>(c2);
      }
    } else if (in(c, 0xA1, 0xDF)) {
      enter(2, "(I");
      out += static_cast<char>(c - 0x80);
    } else {
      enter(0, "(J");
      out += static_cast<char>(c);
    }
  }
  // The text must end in single-byte mode, or whatever is appended to it would be read in the last
  // character set.
  enter(0, "(J");
  return out;
}

// Scans until some byte settles the encoding. kAmbiguous does not stop the scan: it records that
// bytes above 0x7F were seen that fit both Shift_JIS and EUC-JP, and later bytes may still decide.
// Plain ASCII ends as kUndecided.
JapaneseGuess GuessJapanese(const unsigned char* p, size_t n) {
  JapaneseGuess state = JapaneseGuess::kUndecided;
  size_t i = 0;
  // Past the end it yields -1 and still advances i, so a sequence cut short needs no length check
  // of its own.
  auto next = [&]() -> int { return i < n ? p[i++] : (++i, -1); };
  auto open = [&]() { return state == JapaneseGuess::kUndecided || state == JapaneseGuess::kAmbiguous; };
  while (open() && i < n) {
    int c = next();
    if (c == kEsc) {
      int c2 = next();
      if (c2 == '$') {
        int c3 = next();
        if (c3 == 'B') state = JapaneseGuess::kIso2022JpNew;
        if (c3 == '@') state = JapaneseGuess::kIso2022JpOld;
      } else if (c2 == 'K') {
        state = JapaneseGuess::kIso2022JpNec;
      }
    } else if (in(c, 0x81, 0x8D) || in(c, 0x8F, 0x9F)) {
      // 0x8E is left out of these ranges because EUC-JP also uses it, before half-width katakana;
      // the next branch looks at its second byte.
      state = JapaneseGuess::kShiftJis;
    } else if (c == 0x8E) {
      int c2 = next();
      if (in(c2, 0x40, 0x7E) || in(c2, 0x80, 0xA0) || in(c2, 0xE0, 0xFC)) {
        state = JapaneseGuess::kShiftJis;
      } else if (in(c2, 0xA1, 0xDF)) {
        state = JapaneseGuess::kAmbiguous;
      }
    } else if (in(c, 0xA1, 0xDF)) {
      int c2 = next();
      if (in(c2, 0xF0, 0xFE)) {
        state = JapaneseGuess::kEucJp;
      } else if (in(c2, 0xA1, 0xDF)) {
        state = JapaneseGuess::kAmbiguous;
      } else if (in(c2, 0xE0, 0xEF)) {
        state = JapaneseGuess::kAmbiguous;
        // Looks on byte by byte while both encodings remain possible. A byte below 0x40, or the
        // end, breaks off with the state still ambiguous, and the outer loop goes on after it.
        while (state == JapaneseGuess::kAmbiguous && c2 >= 0x40) {
          if (in(c2, 0x81, 0x8D) || in(c2, 0x8F, 0x9F)) {
            state = JapaneseGuess::kShiftJis;
          } else if (in(c2, 0xFD, 0xFE)) {
            state = JapaneseGuess::kEucJp;
          }
          c2 = next();
        }
      } else if (c2 <= 0x9F) {
        // The end marker -1 lands here too, so a text that ends in a lone 0xB1 is taken for
        // Shift_JIS, where that is a complete half-width katakana.
        state = JapaneseGuess::kShiftJis;
      }
    } else if (in(c, 0xF0, 0xFE)) {
      state = JapaneseGuess::kEucJp;
    } else if (in(c, 0xE0, 0xEF)) {
      int c2 = next();
      if (in(c2, 0x40, 0x7E) || in(c2, 0x80, 0xA0)) {
        state = JapaneseGuess::kShiftJis;
      } else if (in(c2, 0xFD, 0xFE)) {
        state = JapaneseGuess::kEucJp;
      } else if (in(c2, 0xA1, 0xFC)) {
        state = JapaneseGuess::kAmbiguous;
      }
    }
  }
  return state;
}

}  // namespace encodings
}  // namespace vx
