// The simple controls' side of data binding: check boxes as Boolean
// providers and data notifiers, push buttons as action sources, the parts
// check boxes, radio buttons and pop-up menus hand out, pop-up menus as
// string providers and list receivers, and edit fields as string receivers. InstallBinding attaches these to the
// control classes.
#include <unordered_map>

#include "base/strings/string.h"
#include "runtime/binding/binding_interfaces.h"
#include "runtime/objects/class_records.h"
#include "runtime/objects/objects.h"
#include "ui/binding/bound_objects.h"
#include "ui/controls/choice/choice_panes.h"
#include "ui/controls/classes/control_objects.h"
#include "ui/windows/window_classes.h"
#include "values/variant/value_objects.h"

extern "C" {
uint32_t checkBoxValueGetter(RuntimeObject* o, int32_t);
void checkBoxValueSetter(RuntimeObject* o, int32_t, uint32_t v);
RuntimeString* RuntimePopupGetString(RuntimeObject* o);
}

namespace vx {
namespace ui {

namespace {
CheckBoxObject* Box(RuntimeObject* o) { return reinterpret_cast<CheckBoxObject*>(o); }
PopupMenuObject* Menu(RuntimeObject* o) { return reinterpret_cast<PopupMenuObject*>(o); }
PopupMenuPane* MenuPane(RuntimeObject* o) {
  return o ? static_cast<PopupMenuPane*>(reinterpret_cast<ControlObject*>(o)->pane) : nullptr;
}

// The source each bound pop-up menu holds (with a reference) until its next
// BindList or its end; the menu's instance has no field for it.
std::unordered_map<RuntimeObject*, RuntimeObject*>& PopupSources() {
  static std::unordered_map<RuntimeObject*, RuntimeObject*> sources;
  return sources;
}

uint32_t PopupAvailable(RuntimeObject* menu) { return PopupDataAvailable(menu) ? 1 : 0; }
void PopupAddData(RuntimeObject* menu, RuntimeObject* receiver) {
  if (menu && receiver) AddReceiver(&Menu(menu)->dataReceivers, receiver);
}
void PopupRemoveData(RuntimeObject* menu, RuntimeObject* receiver) {
  if (menu) RemoveReceiver(&Menu(menu)->dataReceivers, receiver);
}

// Fills the menu from the source's rows: the first field as the row's text,
// the second, when there is one, as its tag. The menu does not follow later
// changes of the source.
void PopupBindList(RuntimeObject* menu, RuntimeObject* data) {
  if (!menu) return;
  RetainObject(data);
  auto& sources = PopupSources();
  auto at = sources.find(menu);
  if (at != sources.end()) {
    RuntimeObject* old = at->second;
    sources.erase(at);
    ReleaseObject(old);
  }
  if (data) sources[menu] = data;
  PopupMenuPane* p = MenuPane(menu);
  if (p) p->DeleteAllRows();
  int32_t count = bind::GetCount(data, 0);
  for (int32_t i = 1; i <= count; ++i) {
    RuntimeObject* row = bind::GetRow(data, i);
    if (!row) continue;
    int32_t fields = bind::FieldCount(row, 1);
    p = MenuPane(menu);  // the source's code may have closed the window
    if (p && fields > 0 && InterfaceMethod(row, Interface::TupleInterface, "getIndString")) {
      RuntimeString* text = bind::GetIndString(row, 1);
      std::string t(str::text(text), static_cast<size_t>(str::length(text)));
      str::release(text);
      p->AddRow(t.c_str());
      if (fields > 1) {
        RuntimeString* tagText = bind::GetIndString(row, 2);
        RuntimeObject* tag = stringToVariant(tagText);
        str::release(tagText);
        if (PopupMenuPane* q = MenuPane(menu)) q->SetRowTag(q->RowCount() - 1, tag);
        ReleaseObject(tag);
      }
    }
    ReleaseObject(row);
  }
}

template <typename F>
CodeAddress A(F f) {
  return reinterpret_cast<CodeAddress>(f);
}
}  // namespace

bool PopupDataAvailable(RuntimeObject* menu) {
  PopupMenuPane* p = MenuPane(menu);
  return p && p->ListIndex() >= 0;
}

void ReleasePopupBindings(RuntimeObject* menu) {
  PopupMenuObject* m = Menu(menu);
  ForgetPopupRowTags(menu, m->dataReceivers);
  ClearReceivers(&m->dataReceivers);
  auto& sources = PopupSources();
  auto at = sources.find(menu);
  if (at == sources.end()) return;
  RuntimeObject* source = at->second;
  sources.erase(at);
  ReleaseObject(source);
}

void AddBoundPartProvider(ClassRecord* cls, CodeAddress getBoundPart) {
  InterfaceMethodRoutine part[] = {{"getBoundPart", getBoundPart}};
  AddInterfaceImplementation(cls, Interface::BindingPartInterface, part, 1);
}

void RegisterBindingClasses() {
  RegisterBinderClasses();
  RegisterBoundPartClasses();
  if (ClassRecord* box = FindClassC("CheckBox")) {
    InterfaceMethodRoutine boolean[] = {{"getBoolean", A(checkBoxGetBoolean)}, {"setBoolean", A(checkBoxSetBoolean)}};
    InterfaceMethodRoutine notifier[] = {{"addDataNotificationReceiver", A(checkBoxAddDataNotificationReceiver)},
                                         {"removeDataNotificationReceiver", A(checkBoxRemoveDataNotificationReceiver)}};
    AddInterfaceImplementation(box, Interface::BooleanProvider, boolean, 2);
    AddInterfaceImplementation(box, Interface::DataNotifier, notifier, 2);
    AddBoundPartProvider(box, A(checkBoxGetBoundPart));
  }
  if (ClassRecord* radio = FindClassC("RadioButton")) AddBoundPartProvider(radio, A(radioGetBoundPart));
  if (ClassRecord* button = FindClassC("PushButton")) {
    InterfaceMethodRoutine source[] = {{"addActionNotificationReceiver", A(pbAddActionNotificationReceiver)},
                                       {"removeActionNotificationReceiver", A(pbRemoveActionNotificationReceiver)}};
    AddInterfaceImplementation(button, Interface::ActionSource, source, 2);
  }
  if (ClassRecord* menu = FindClassC("PopupMenu")) {
    InterfaceMethodRoutine string[] = {{"getString", A(RuntimePopupGetString)}};
    InterfaceMethodRoutine list[] = {{"BindList", A(PopupBindList)}};
    InterfaceMethodRoutine available[] = {{"dataAvailable", A(PopupAvailable)}};
    InterfaceMethodRoutine notifier[] = {{"addDataNotificationReceiver", A(PopupAddData)},
                                         {"removeDataNotificationReceiver", A(PopupRemoveData)}};
    AddInterfaceImplementation(menu, Interface::StringProvider, string, 1);
    AddInterfaceImplementation(menu, Interface::ListInterface, list, 1);
    AddInterfaceImplementation(menu, Interface::DataAvailableProvider, available, 1);
    AddInterfaceImplementation(menu, Interface::DataNotifier, notifier, 2);
    AddBoundPartProvider(menu, A(popupGetBoundPart));
  }
  if (ClassRecord* edit = FindClassC("EditField")) {
    InterfaceMethodRoutine text[] = {{"setString", A(editSetString)}};
    AddInterfaceImplementation(edit, Interface::StringInterface, text, 1);
  }
  // A layer installed after this one attaches its own with AddBoundPartProvider.
  if (ClassRecord* player = FindClassC("MoviePlayer")) AddBoundPartProvider(player, A(mediaGetBoundPart));
}

}  // namespace ui

void InstallBinding() { ui::AddControlClassRegistrar(ui::RegisterBindingClasses); }

}  // namespace vx

using namespace vx;
using namespace vx::ui;

extern "C" {
uint32_t checkBoxGetBoolean(RuntimeObject* box) { return box ? checkBoxValueGetter(box, 0) : 0; }
void checkBoxSetBoolean(RuntimeObject* box, uint32_t value) {
  if (box) checkBoxValueSetter(box, 0, value);
}
void checkBoxAddDataNotificationReceiver(RuntimeObject* box, RuntimeObject* receiver) {
  if (box && receiver) AddReceiver(&Box(box)->dataReceivers, receiver);
}
void checkBoxRemoveDataNotificationReceiver(RuntimeObject* box, RuntimeObject* receiver) {
  if (box) RemoveReceiver(&Box(box)->dataReceivers, receiver);
}
RuntimeObject* checkBoxGetBoundPart(RuntimeObject* box, RuntimeString* part) {
  return box ? NewCheckedPart(CheckBoxActionClass(), box, part) : nullptr;
}
RuntimeObject* radioGetBoundPart(RuntimeObject* radio, RuntimeString* part) {
  return radio ? NewCheckedPart(RadioButtonActionClass(), radio, part) : nullptr;
}
RuntimeObject* popupGetBoundPart(RuntimeObject* menu, RuntimeString* part) {
  if (!menu || !PartNamed(part, "RowTagProvider")) return nullptr;
  RuntimeObject* tag = NewPopupRowTag(menu);
  AddReceiver(&Menu(menu)->dataReceivers, tag);
  return tag;
}
void pbAddActionNotificationReceiver(RuntimeObject* button, RuntimeObject* receiver) {
  if (button && receiver) AddReceiver(&reinterpret_cast<PushButtonObject*>(button)->actionReceivers, receiver);
}
void pbRemoveActionNotificationReceiver(RuntimeObject* button, RuntimeObject* receiver) {
  if (button) RemoveReceiver(&reinterpret_cast<PushButtonObject*>(button)->actionReceivers, receiver);
}
}
