// The controls' bound parts: the action parts of check boxes, radio buttons,
// lists and movie players, and the pop-up menu's row-tag provider.
#include <cstring>

#include "base/strings/string.h"
#include "runtime/binding/binding_interfaces.h"
#include "runtime/entry/entry_table.h"
#include "runtime/objects/class_records.h"
#include "runtime/objects/objects.h"
#include "ui/binding/bound_objects.h"
#include "ui/controls/classes/control_objects.h"
#include "ui/controls/choice/choice_panes.h"
#include "values/variant/value_objects.h"

#undef RegisterClass

namespace vx {
namespace ui {

namespace {
ClassRecord* gCheckBoxAction = nullptr;
ClassRecord* gRadioButtonAction = nullptr;
ClassRecord* gListboxAction = nullptr;
ClassRecord* gMoviePlayerAction = nullptr;
ClassRecord* gPopupRowTag = nullptr;

ControlActionObject* Action(RuntimeObject* o) { return reinterpret_cast<ControlActionObject*>(o); }
PopupRowTagObject* RowTag(RuntimeObject* o) { return reinterpret_cast<PopupRowTagObject*>(o); }

void ActionDestructor(RuntimeObject* o, ClassRecord*) {
  RuntimeObject* control = Action(o)->control;
  Action(o)->control = nullptr;
  ReleaseObject(control);
}

// The part's receiver list in its control: the checked (kind 1) or unchecked
// (kind 0) list of a check box or radio button.
ReceiverNode** CheckBoxList(RuntimeObject* part) {
  ControlActionObject* a = Action(part);
  if (!a || !a->control) return nullptr;
  CheckBoxObject* c = reinterpret_cast<CheckBoxObject*>(a->control);
  return a->kind ? &c->checkedReceivers : &c->uncheckedReceivers;
}
ReceiverNode** RadioList(RuntimeObject* part) {
  ControlActionObject* a = Action(part);
  if (!a || !a->control) return nullptr;
  RadioButtonObject* r = reinterpret_cast<RadioButtonObject*>(a->control);
  return a->kind ? &r->checkedReceivers : &r->uncheckedReceivers;
}
ReceiverNode** ListboxList(RuntimeObject* part) {
  ControlActionObject* a = Action(part);
  if (!a || !a->control) return nullptr;
  // Only the Listbox layer makes parts with a list, and it names the lists first.
  return ListboxBinding().actionList ? ListboxBinding().actionList(a->control, a->kind) : nullptr;
}

void Add(ReceiverNode** list, RuntimeObject* receiver) {
  if (list && receiver) AddReceiver(list, receiver);
}
void Remove(ReceiverNode** list, RuntimeObject* receiver) {
  if (list) RemoveReceiver(list, receiver);
}

// MoviePlayerAction runs the player's Play or Stop through the runtime's
// own routines, so it does what those routines do in this build.
void MoviePerform(RuntimeObject* part) {
  ControlActionObject* a = Action(part);
  if (!a->control) return;
  const char* name = a->kind == 1 ? "RuntimeMediaPlay" : a->kind == 2 ? "RuntimeMediaStop" : nullptr;
  if (!name) return;
  if (auto routine = reinterpret_cast<void (*)(RuntimeObject*)>(LookupRuntimeRoutine(name))) routine(a->control);
}

// sys$popupRowTag.
RuntimeObject* PopupOfTag(RuntimeObject* tag) { return RowTag(tag)->menu; }
PopupMenuPane* PaneOf(RuntimeObject* menu) {
  return menu ? static_cast<PopupMenuPane*>(reinterpret_cast<ControlObject*>(menu)->pane) : nullptr;
}
RuntimeString* RowTagGetString(RuntimeObject* tag) {
  PopupMenuPane* p = PaneOf(PopupOfTag(tag));
  int32_t row = p ? p->ListIndex() : -1;
  if (row < 0) return nullptr;
  return variantToString(p->RowTag(row));
}
uint32_t RowTagDataAvailable(RuntimeObject* tag) { return PopupDataAvailable(PopupOfTag(tag)); }
void RowTagAdd(RuntimeObject* tag, RuntimeObject* receiver) { Add(&RowTag(tag)->receivers, receiver); }
void RowTagRemove(RuntimeObject* tag, RuntimeObject* receiver) { Remove(&RowTag(tag)->receivers, receiver); }
void RowTagChanged(RuntimeObject* tag) { NotifyData(&RowTag(tag)->receivers); }
void RowTagDestructor(RuntimeObject* tag, ClassRecord*) { ClearReceivers(&RowTag(tag)->receivers); }

RuntimeObject* NewAction(ClassRecord* cls, RuntimeObject* control, int32_t kind) {
  RuntimeObject* o = CreateInstance(cls);
  RetainObject(control);
  Action(o)->control = control;
  Action(o)->kind = kind;
  return o;
}

bool IsPart(RuntimeString* part, const char* name) {
  return str::compareFolded(str::text(part), str::length(part), name, static_cast<int32_t>(std::strlen(name))) == 0;
}

template <typename F>
CodeAddress A(F f) {
  return reinterpret_cast<CodeAddress>(f);
}
}  // namespace

bool PartNamed(RuntimeString* part, const char* name) { return IsPart(part, name); }

ClassRecord* PartClass(const char* name, uint32_t size, ObjectRoutine destructor) {
  ClassRecord* cls = NewClassRecord(name);
  cls->builtIn = 1;
  cls->instanceSize = size;
  cls->destructor = destructor;
  return cls;
}

RuntimeObject* NewListboxAction(RuntimeObject* listbox, int32_t kind) { return NewAction(gListboxAction, listbox, kind); }

RuntimeObject* NewCheckedPart(ClassRecord* cls, RuntimeObject* control, RuntimeString* part) {
  if (IsPart(part, "getCheckedAction")) return NewAction(cls, control, 1);
  if (IsPart(part, "getUncheckedAction")) return NewAction(cls, control, 0);
  return nullptr;
}
ClassRecord* CheckBoxActionClass() { return gCheckBoxAction; }
ClassRecord* RadioButtonActionClass() { return gRadioButtonAction; }

RuntimeObject* NewPopupRowTag(RuntimeObject* menu) {
  RuntimeObject* tag = CreateInstance(gPopupRowTag);
  RowTag(tag)->menu = menu;
  return tag;
}
void ForgetPopupRowTags(RuntimeObject* menu, ReceiverNode* receivers) {
  for (ReceiverNode* n = receivers; n; n = n->next) {
    if (n->receiver->cls == gPopupRowTag && RowTag(n->receiver)->menu == menu) RowTag(n->receiver)->menu = nullptr;
  }
}

void RegisterBoundPartClasses() {
  gCheckBoxAction = PartClass("Sys$CheckBoxAction", sizeof(ControlActionObject), ActionDestructor);
  InterfaceMethodRoutine cba[] = {{"addActionNotificationReceiver", A(cbaAddActionNotificationReceiver)},
                                  {"removeActionNotificationReceiver", A(cbaRemoveActionNotificationReceiver)}};
  AddInterfaceImplementation(gCheckBoxAction, Interface::ActionSource, cba, 2);
  RegisterClass(gCheckBoxAction);

  gRadioButtonAction = PartClass("Sys$RadioButtonAction", sizeof(ControlActionObject), ActionDestructor);
  InterfaceMethodRoutine rba[] = {{"addActionNotificationReceiver", A(rbaAddActionNotificationReceiver)},
                                  {"removeActionNotificationReceiver", A(rbaRemoveActionNotificationReceiver)}};
  AddInterfaceImplementation(gRadioButtonAction, Interface::ActionSource, rba, 2);
  RegisterClass(gRadioButtonAction);

  gListboxAction = PartClass("Sys$ListboxAction", sizeof(ControlActionObject), ActionDestructor);
  InterfaceMethodRoutine lba[] = {{"addActionNotificationReceiver", A(lbaAddActionNotificationReceiver)},
                                  {"removeActionNotificationReceiver", A(lbaRemoveActionNotificationReceiver)}};
  AddInterfaceImplementation(gListboxAction, Interface::ActionSource, lba, 2);
  RegisterClass(gListboxAction);

  gMoviePlayerAction = PartClass("MoviePlayerAction", sizeof(ControlActionObject), ActionDestructor);
  InterfaceMethodRoutine movie[] = {{"PerformAction", A(MoviePerform)}};
  AddInterfaceImplementation(gMoviePlayerAction, Interface::ActionNotificationReceiver, movie, 1);
  RegisterClass(gMoviePlayerAction);

  gPopupRowTag = PartClass("sys$popupRowTag", sizeof(PopupRowTagObject), RowTagDestructor);
  InterfaceMethodRoutine tagString[] = {{"getString", A(RowTagGetString)}};
  InterfaceMethodRoutine tagNotifier[] = {{"addDataNotificationReceiver", A(RowTagAdd)},
                                          {"removeDataNotificationReceiver", A(RowTagRemove)}};
  InterfaceMethodRoutine tagAvailable[] = {{"dataAvailable", A(RowTagDataAvailable)}};
  InterfaceMethodRoutine tagReceiver[] = {{"dataChanged", A(RowTagChanged)}};
  AddInterfaceImplementation(gPopupRowTag, Interface::StringProvider, tagString, 1);
  AddInterfaceImplementation(gPopupRowTag, Interface::DataNotifier, tagNotifier, 2);
  AddInterfaceImplementation(gPopupRowTag, Interface::DataAvailableProvider, tagAvailable, 1);
  AddInterfaceImplementation(gPopupRowTag, Interface::DataNotificationReceiver, tagReceiver, 1);
  RegisterClass(gPopupRowTag);
  RegisterListPartClasses();
}

}  // namespace ui
}  // namespace vx

using namespace vx;
using namespace vx::ui;

extern "C" {
void cbaAddActionNotificationReceiver(RuntimeObject* part, RuntimeObject* receiver) { Add(CheckBoxList(part), receiver); }
void cbaRemoveActionNotificationReceiver(RuntimeObject* part, RuntimeObject* receiver) {
  Remove(CheckBoxList(part), receiver);
}
void rbaAddActionNotificationReceiver(RuntimeObject* part, RuntimeObject* receiver) { Add(RadioList(part), receiver); }
void rbaRemoveActionNotificationReceiver(RuntimeObject* part, RuntimeObject* receiver) {
  Remove(RadioList(part), receiver);
}
void lbaAddActionNotificationReceiver(RuntimeObject* part, RuntimeObject* receiver) { Add(ListboxList(part), receiver); }
void lbaRemoveActionNotificationReceiver(RuntimeObject* part, RuntimeObject* receiver) {
  Remove(ListboxList(part), receiver);
}
RuntimeObject* mediaGetBoundPart(RuntimeObject* player, RuntimeString* part) {
  if (!player) return nullptr;
  if (IsPart(part, "getPlayAction")) return NewAction(gMoviePlayerAction, player, 1);
  if (IsPart(part, "getStopAction")) return NewAction(gMoviePlayerAction, player, 2);
  return nullptr;
}
}
