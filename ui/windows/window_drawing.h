// Windows and Graphics: the Paint of a window (Backdrop, the Paint event with a
// Graphics over the paint context, then the panes drawn by the window), the
// window's own Graphics, and a window drawing itself into another Graphics.
#pragma once
#include <windows.h>

#include "runtime/objects/object_layout.h"

namespace vx {
namespace ui {

class RuntimeViewWindow;

// Draws the window's content into dc (client coordinates): the Backdrop at
// the top-left corner, then Paint with g (with a new Graphics over dc when g
// is nil, released afterwards), then the panes that have no window of their own.
void DrawWindowContent(RuntimeViewWindow* view, HDC dc, RuntimeObject* g);

// The window is closing: its Graphics loses its drawing target (later drawing
// through it does nothing) and the window lets go of it.
void ForgetWindowGraphics(RuntimeObject* window);

}  // namespace ui
}  // namespace vx

extern "C" {
// The window's one Graphics (a new reference), nil while the window is not open.
RuntimeObject* windowGraphicsGetter(RuntimeObject* window, int32_t parameter);
// Draws the window as it looks (background, Backdrop, Paint, the panes it draws
// itself, the standard controls) into g with its top-left corner at (x, y).
void formDrawInto(RuntimeObject* window, RuntimeObject* g, int32_t x, int32_t y);
}
