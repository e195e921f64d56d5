// The built-in Window and Control classes: Window (with Applet and Dialog),
// Control and RectControl, their event tables and property tables. Control
// layers add their classes (PushButton, Canvas, ...) through a registrar that
// runs after these exist, so their superclass is found by name.
//
// Instance sizes, for images that subclass them: Window, Applet and Dialog
// 120 bytes; Control and RectControl 88 bytes (ui/windows/window_object.h).
#pragma once
#include "runtime/objects/object_layout.h"
#include "ui/windows/window_object.h"

namespace vx {
namespace ui {

struct WindowEventSet {
  EventDescriptor *open, *close, *cancelClose, *keyDown, *mouseMove, *mouseEnter, *mouseExit, *paint, *mouseDown,
      *mouseDrag, *mouseUp, *enableMenuItems, *resized, *moved, *activate, *deactivate, *dropObject;
};
struct ControlEventSet {
  EventDescriptor *createPane, *open, *close, *dropObject, *mouseMove, *mouseEnter, *mouseExit;
};

// Registers the classes once (and runs the control registrars after them).
void RegisterWindowAndControlClasses();
using ControlClassRegistrar = void (*)();
void AddControlClassRegistrar(ControlClassRegistrar registrar);

ClassRecord* WindowClass();
ClassRecord* ControlClass();
ClassRecord* RectControlClass();
const WindowEventSet& WindowEvents();
const ControlEventSet& ControlEvents();

bool IsWindowObject(const RuntimeObject* o);
bool IsControlObject(const RuntimeObject* o);
// True when o's class is named "Canvas" or inherits from such a class.
bool IsCanvasObject(const RuntimeObject* o);

// The pane of the window a control belongs to (nil before it is set).
inline WindowPane* ControlWindowPane(RuntimeObject* control) { return AsControl(control)->windowPane; }

}  // namespace ui
}  // namespace vx
