// The click relay: what a control's pane tells the control it shows. The
// control class implements it over its object (events, notification
// receivers); the pane only calls it, so panes never see runtime objects.
#pragma once
#include <cstdint>

#include "runtime/objects/object_layout.h"

namespace vx {
namespace ui {

class ControlRelay {
 public:
  virtual ~ControlRelay() = default;
  // Push button pushed, check box state changed (by click or by code), radio
  // button checked.
  virtual void Clicked() {}
  // Radio button unchecked.
  virtual void Unclicked() {}
  // Pop-up menu selection or tab panel page changed.
  virtual void Changed() {}
  // Slider or scroll bar value differs from the last reported one.
  virtual void ValueChanged(int32_t value) {}
  // Canvas drawing: graphics (borrowed) draws into the canvas for this call.
  virtual void Paint(RuntimeObject* graphics) {}
  // Canvas mouse, relative to the canvas: true from MouseDown takes the mouse
  // for MouseDrag and MouseUp.
  virtual bool MouseDown(int32_t x, int32_t y) { return false; }
  virtual void MouseDrag(int32_t x, int32_t y) {}
  virtual void MouseUp(int32_t x, int32_t y) {}
};

// Loads the common controls (progress bar, trackbar, tab control) once.
void EnsureCommonControls();

}  // namespace ui
}  // namespace vx
