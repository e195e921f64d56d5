// The edit field's window-free rules.
#include "ui/controls/edit/edit_rules.h"

#include <climits>

namespace vx {
namespace ui {

namespace {
// Callers add in 64 bits first, so a sum past either end stops at 0 or INT32_MAX instead of
// wrapping.
int32_t Clamp(int64_t v) { return v < 0 ? 0 : v > INT32_MAX ? INT32_MAX : int32_t(v); }
int32_t Twips(int64_t v) { return v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : int32_t(v); }
}  // namespace

EditStyles EditStylesFor(bool multiLine, bool border, bool styled) {
  EditStyles s;
  s.style = multiLine ? 0x200144u : 0x80u;
  s.exStyle = border ? 0x200u : 0u;
  s.eventMask = styled ? 0x80001u : 0u;
  return s;
}

EditRange SelectionForStart(EditRange current, int32_t v) {
  // With 5 to 9 selected, v = 20 gives 20 to 24, v = -3 gives 0 to 6, and v = -12 gives 0 to 0.
  int64_t length = int64_t(current.end) - current.start;
  if (v >= 0) return {v, Clamp(int64_t(v) + length)};
  return {0, Clamp(int64_t(current.end) + v)};
}

EditRange SelectionForLength(EditRange current, int32_t n) {
  // From start 5, n = 3 gives 5 to 8, n = -2 gives 3 to 5, and n = -9 gives 0 to 5.
  int64_t end = int64_t(current.start) + n;
  if (end < current.start) return {Clamp(end), current.start};  // the control orders the two ends
  return {current.start, Clamp(end)};
}

std::string MaskedText(const std::string& text, char mask) {
  std::string shown(text);
  for (char& c : shown) {
    // Where char is signed, bytes from 128 up would compare as negative without the cast and stay
    // readable. Tabs and line breaks are kept.
    if (static_cast<unsigned char>(c) >= 32) c = mask;
  }
  return shown;
}

int32_t CharPosAtLine(int32_t line, int32_t lineCount, int32_t lineIndex, int32_t textLength) {
  if (line < 0) return 0;
  if (line == 0) return 1;
  if (line < lineCount) return lineIndex + 1;
  return textLength + 1;
}

bool LineAtCharPosNeedsControl(int32_t v, int32_t textLength) { return v >= 1 && v < textLength; }

int32_t LineAtCharPosWithoutControl(int32_t v, int32_t lineCount) { return v < 1 ? 0 : lineCount; }

TwipsRect BlockRectangle(int32_t x, int32_t y, int32_t width, int32_t height, int32_t horzRes, int32_t vertRes,
                         int32_t logPixelsX, int32_t logPixelsY) {
  TwipsRect r;
  // Whole inches only: 2550 pixels at 300 per inch count as 8 inches, 11520 twips.
  r.pageRight = logPixelsX > 0 ? Twips(int64_t(horzRes / logPixelsX) * 1440) : 0;
  r.pageBottom = logPixelsY > 0 ? Twips(int64_t(vertRes / logPixelsY) * 1440) : 0;
  r.left = Twips(int64_t(x) * 20);
  r.top = Twips(int64_t(y) * 20);
  if (width == -1) {
    r.right = r.pageRight;
  } else {
    int64_t right = int64_t(x) * 20 + int64_t(width) * 20;
    r.right = Twips(right > r.pageRight ? r.pageRight : right);
  }
  r.bottom = height == -1 ? r.pageBottom : Twips(int64_t(y) * 20 + int64_t(height) * 20);
  return r;
}

}  // namespace ui
}  // namespace vx
