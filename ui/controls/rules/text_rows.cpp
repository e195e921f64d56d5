// Row and line splitting of control texts.
#include "ui/controls/rules/text_rows.h"

namespace vx {
namespace ui {

// Cuts a text in one forward pass and hands each piece to a callback as a pointer into the
// original text. Nothing is copied or zero-terminated, so callbacks must go by the length.
void SplitRows(const char* text, int32_t length, void (*row)(const char*, int32_t, void*), void* context) {
  int32_t start = 0;
  for (int32_t i = 0; i < length; ++i) {
    if (text[i] != '\r') continue;
    row(text + start, i - start, context);
    start = i + 1;
  }
  if (start < length) row(text + start, length - start, context);
}

void SplitLines(const char* text, int32_t length, void (*line)(const char*, int32_t, void*), void* context) {
  int32_t start = 0;
  for (int32_t i = 0; i < length; ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    line(text + start, i - start, context);
    // Skips the LF of a CR LF pair, so "a\r\nb" gives two lines, not three.
    if (text[i] == '\r' && i + 1 < length && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < length || length == 0) line(text + start, length - start, context);
}

}  // namespace ui
}  // namespace vx
