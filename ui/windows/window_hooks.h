// What other layers add to windows: the Graphics layer draws the Backdrop
// picture and fires Paint with a Graphics object; the cursor layer keeps the
// application's MouseCursor. A nil hook means that layer is not in the build
// (the window then paints only its background and panes).
#pragma once
#include <windows.h>

#include "runtime/objects/object_layout.h"

namespace vx {
namespace ui {

class WindowPane;

struct WindowLayerHooks {
  void (*drawBackdrop)(WindowPane* window, HDC dc, RuntimeObject* picture);
  // Fires the window's Paint event with a Graphics object drawing into dc.
  void (*paintWindow)(WindowPane* window, HDC dc);
  // Every pane of a window made from a description exists (before Open):
  // tab panels show their first page.
  void (*windowBuilt)(WindowPane* window);
};
WindowLayerHooks& WindowHooks();

// The application object's MouseCursor (borrowed), nil when none is set; kept
// by the cursor layer (system/cursors).
RuntimeObject* ApplicationMouseCursor();
void SetApplicationMouseCursor(RuntimeObject* cursor);  // keeps a reference

}  // namespace ui
}  // namespace vx
