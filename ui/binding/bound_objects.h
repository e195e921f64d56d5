// The instance layouts of the binder classes and the controls' bound parts,
// the receiver lists of the controls, and the registration of the binding
// layer's classes. Compiled applications create binders by class index and
// plug-ins reach bound parts through their interfaces, so every offset is pinned.
#pragma once
#include <cstddef>
#include <cstdint>

#include "runtime/binding/receiver_list.h"
#include "runtime/objects/object_layout.h"

namespace vx {
namespace ui {

// enablingBinder and stringBinder; the two are kept without a reference.
struct ValueBinderObject {
  RuntimeObject header;
  RuntimeObject* source;  // 24
  RuntimeObject* dest;    // 28
};
static_assert(sizeof(ValueBinderObject) == 32, "value binder size");
static_assert(offsetof(ValueBinderObject, source) == 24, "value binder: source");
static_assert(offsetof(ValueBinderObject, dest) == 28, "value binder: destination");

// Sys$CheckBoxAction, Sys$RadioButtonAction, Sys$ListboxAction and
// MoviePlayerAction: the control (with a reference) and which of its actions.
struct ControlActionObject {
  RuntimeObject header;
  RuntimeObject* control;  // 24
  int32_t kind;            // 28
};
static_assert(sizeof(ControlActionObject) == 32, "control action size");
static_assert(offsetof(ControlActionObject, control) == 24, "control action: control");
static_assert(offsetof(ControlActionObject, kind) == 28, "control action: kind");

// sys$popupRowTag: the menu (no reference held) and its own data receivers.
struct PopupRowTagObject {
  RuntimeObject header;
  RuntimeObject* menu;        // 24
  ReceiverNode* receivers;    // 28
};
static_assert(sizeof(PopupRowTagObject) == 32, "popup row tag size");
static_assert(offsetof(PopupRowTagObject, receivers) == 28, "popup row tag: receivers");

// The lists a Listbox keeps for its got-focus (kind 1) and lost-focus (kind 0)
// action receivers; filled by the Listbox layer, which makes the
// Sys$ListboxAction parts with NewListboxAction.
using ListboxActionLists = ReceiverNode** (*)(RuntimeObject* listbox, int32_t kind);
void SetListboxActionLists(ListboxActionLists lists);
RuntimeObject* NewListboxAction(RuntimeObject* listbox, int32_t kind);  // one reference

// Gives a control class its getBoundPart (bindingPartInterface): for layers
// above this one (MoviePlayer with mediaGetBoundPart).
void AddBoundPartProvider(ClassRecord* cls, CodeAddress getBoundPart);

// Registers the binder classes and the bound-part classes and attaches the
// interfaces of the simple controls (a control class registrar).
void RegisterBindingClasses();
void RegisterBinderClasses();
void RegisterBoundPartClasses();

// What the controls' implementations share with the bound parts.
bool PartNamed(RuntimeString* part, const char* name);  // compared folded
// "getCheckedAction" (kind 1) or "getUncheckedAction" (kind 0) of a check box
// or radio button as a new part of that class; nil for any other name.
RuntimeObject* NewCheckedPart(ClassRecord* cls, RuntimeObject* control, RuntimeString* part);
ClassRecord* CheckBoxActionClass();
ClassRecord* RadioButtonActionClass();
RuntimeObject* NewPopupRowTag(RuntimeObject* menu);  // one reference
// A menu going away leaves its row-tag parts without a menu.
void ForgetPopupRowTags(RuntimeObject* menu, ReceiverNode* receivers);
// The menu has a pane and a selected row.
bool PopupDataAvailable(RuntimeObject* menu);
// The menu's receivers and bound source, released as it goes.
void ReleasePopupBindings(RuntimeObject* menu);

}  // namespace ui
}  // namespace vx
