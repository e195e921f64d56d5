// The routines through which windows and controls declare what they take in
// a drop, and make the DragItem of a drag they start.
#include <string>

#include "base/strings/string.h"
#include "ui/dragdrop/drag_item.h"
#include "ui/dragdrop/drop_lists.h"
#include "ui/panes/pane.h"
#include "ui/windows/window_classes.h"
#include "ui/windows/window_object.h"

using namespace vx;
using namespace vx::ui;

namespace {
// Finds the pane behind a window or control object and records on it a type that it takes in a
// drop. Data types such as "TEXT" go to AcceptDataType and file type names to AcceptFileType. An
// object of the wrong kind gives a null pane, which is passed on as it is. The two routines that
// make a DragItem do not look at the window or control at all.
Pane* WindowPaneOf(RuntimeObject* window) { return IsWindowObject(window) ? AsWindow(window)->pane : nullptr; }
Pane* ControlPaneOf(RuntimeObject* control) { return IsControlObject(control) ? AsControl(control)->pane : nullptr; }
// Copies by length, so zero bytes inside the string are kept.
std::string Text(RuntimeString* s) { return std::string(str::text(s), static_cast<size_t>(str::length(s))); }
}  // namespace

extern "C" {
void formAcceptTextDrop(RuntimeObject* window) { AcceptDataType(WindowPaneOf(window), "TEXT"); }
void controlAcceptTextDrop(RuntimeObject* control) { AcceptDataType(ControlPaneOf(control), "TEXT"); }
void formAcceptPictureDrop(RuntimeObject* window) { AcceptDataType(WindowPaneOf(window), "PICT"); }
void controlAcceptPictureDrop(RuntimeObject* control) { AcceptDataType(ControlPaneOf(control), "PICT"); }
void formAcceptMacDataDrop(RuntimeObject* window, RuntimeString* type) {
  AcceptDataType(WindowPaneOf(window), Text(type));
}
void controlAcceptMacDataDrop(RuntimeObject* control, RuntimeString* type) {
  AcceptDataType(ControlPaneOf(control), Text(type));
}
void formAcceptFileDrop(RuntimeObject* window, RuntimeString* typeName) {
  AcceptFileType(WindowPaneOf(window), Text(typeName));
}
void controlAcceptFileDrop(RuntimeObject* control, RuntimeString* typeName) {
  AcceptFileType(ControlPaneOf(control), Text(typeName));
}
RuntimeObject* formNewDragItem(RuntimeObject*, int32_t left, int32_t top, int32_t width, int32_t height) {
  // NewDragItem takes edges, not sizes: left 10 and width 30 give right 40.
  return NewDragItem(left, top, left + width, top + height);
}
RuntimeObject* controlNewDragItem(RuntimeObject*, int32_t left, int32_t top, int32_t width, int32_t height) {
  return NewDragItem(left, top, left + width, top + height);
}
}
