// Splitting control texts: rows of a pop-up menu or tab definition (at
// carriage returns) and the lines of a static text (at CR, LF or CR LF).
#pragma once
#include <cstdint>

namespace vx {
namespace ui {

// Calls row(start, length, context) for each part between carriage returns; a
// trailing part without one is a row too, an empty text gives none.
void SplitRows(const char* text, int32_t length, void (*row)(const char*, int32_t, void*), void* context);
// Each line of the text ended by CR, LF or CR LF, and the last line (also when
// empty after a break only if the text is empty: "a\r" is one line).
void SplitLines(const char* text, int32_t length, void (*line)(const char*, int32_t, void*), void* context);

}  // namespace ui
}  // namespace vx
