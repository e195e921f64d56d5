// What other layers add to windows: the picture layer draws a window's
// Backdrop; the controls finish a window once all its panes exist. A nil hook
// means that layer is not in the build (the window then paints no Backdrop).
#pragma once
#include <windows.h>

#include "runtime/objects/object_layout.h"

namespace vx {
namespace ui {

class WindowPane;

struct WindowLayerHooks {
  // Draws the picture at its own size with its top-left corner at (0, 0) of dc
  // (the window's client coordinates), before the window's Paint event.
  void (*drawBackdrop)(WindowPane* window, HDC dc, RuntimeObject* picture);
  // Every pane of a window made from a description exists (before Open):
  // tab panels show their first page.
  void (*windowBuilt)(WindowPane* window);
  // A window made from a description has its Win32 window (the drag-and-drop
  // layer registers its drop target), and it is about to close (revokes it).
  void (*windowOpened)(WindowPane* window);
  void (*windowClosing)(WindowPane* window);
};
WindowLayerHooks& WindowHooks();

}  // namespace ui
}  // namespace vx
