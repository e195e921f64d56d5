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

// What the Listbox layer tells the list's bound parts: whether the list has a
// pane, its ListIndex (-1: none), a cell's text (a new reference) and setting
// it, its pane's selection receivers (kept in the order of adding, with a
// reference each; nothing while there is no pane), and the got-focus (kind 1)
// and lost-focus (kind 0) action lists of the list. The Listbox layer fills
// these and gives its class ListboxBoundPart as getBoundPart; only it makes
// the parts, so a field it leaves nil is never reached.
struct ListboxBindingHooks {
  bool (*hasPane)(RuntimeObject* list);
  int32_t (*listIndex)(RuntimeObject* list);
  RuntimeString* (*cell)(RuntimeObject* list, int32_t row, int32_t column);
  void (*setCell)(RuntimeObject* list, int32_t row, int32_t column, RuntimeString* text);
  void (*addSelectionReceiver)(RuntimeObject* list, RuntimeObject* receiver);
  void (*removeSelectionReceiver)(RuntimeObject* list, RuntimeObject* receiver);
  ReceiverNode** (*actionList)(RuntimeObject* list, int32_t kind);
};
ListboxBindingHooks& ListboxBinding();
// Listbox.getBoundPart: "gotFocusAction", "lostFocusAction",
// "getSelectionProvider" and "columnValueProvider_<column>" (compared folded);
// nil for any other name.
RuntimeObject* ListboxBoundPart(RuntimeObject* list, RuntimeString* part);

// listSelectionProvider: the list (with a reference) and its data receivers.
struct ListSelectionProviderObject {
  RuntimeObject header;
  RuntimeObject* list;       // 24
  ReceiverNode* receivers;   // 28
};
static_assert(sizeof(ListSelectionProviderObject) == 32, "listSelectionProvider size");
// listColumnValueProvider: the list, its column and its data receivers in the
// order of adding.
struct ListColumnValueProviderObject {
  RuntimeObject header;
  RuntimeObject* list;          // 24
  int32_t column;               // 28
  ReceiverVector* receivers;    // 32
};
static_assert(sizeof(ListColumnValueProviderObject) == 36, "listColumnValueProvider size");
static_assert(offsetof(ListColumnValueProviderObject, column) == 28, "listColumnValueProvider: column");

// Gives a control class its getBoundPart (bindingPartInterface): for layers
// above this one (MoviePlayer with mediaGetBoundPart).
void AddBoundPartProvider(ClassRecord* cls, CodeAddress getBoundPart);

// Registers the binder classes and the bound-part classes and attaches the
// interfaces of the simple controls (a control class registrar).
void RegisterBindingClasses();
void RegisterBinderClasses();
void RegisterBoundPartClasses();
void RegisterListPartClasses();  // by RegisterBoundPartClasses

// What the controls' implementations share with the bound parts.
bool PartNamed(RuntimeString* part, const char* name);  // compared folded
// A bound part's class record: built-in, of that size, with its destructor.
ClassRecord* PartClass(const char* name, uint32_t size, ObjectRoutine destructor);
// "getCheckedAction" (kind 1) or "getUncheckedAction" (kind 0) of a check box
// or radio button as a new part of that class; nil for any other name.
RuntimeObject* NewCheckedPart(ClassRecord* cls, RuntimeObject* control, RuntimeString* part);
ClassRecord* CheckBoxActionClass();
ClassRecord* RadioButtonActionClass();
RuntimeObject* NewPopupRowTag(RuntimeObject* menu);  // one reference
RuntimeObject* NewListboxAction(RuntimeObject* list, int32_t kind);  // one reference
// A menu going away leaves its row-tag parts without a menu.
void ForgetPopupRowTags(RuntimeObject* menu, ReceiverNode* receivers);
// The menu has a pane and a selected row.
bool PopupDataAvailable(RuntimeObject* menu);
// The menu's receivers and bound source, released as it goes.
void ReleasePopupBindings(RuntimeObject* menu);

}  // namespace ui
}  // namespace vx
