// A list's bound parts: its selection provider (a Boolean that is true while a
// row is selected) and its column value providers (the text of one column of
// the selected row), both told of selection changes by the list's pane.
#include <cstring>

#include "base/strings/string.h"
#include "runtime/binding/binding_interfaces.h"
#include "runtime/objects/class_records.h"
#include "runtime/objects/objects.h"
#include "runtime/objects/properties.h"
#include "ui/binding/bound_objects.h"

#undef RegisterClass

namespace vx {
namespace ui {

namespace {
ClassRecord* gSelectionProvider = nullptr;
ClassRecord* gColumnProvider = nullptr;

ListSelectionProviderObject* Selection(RuntimeObject* o) { return reinterpret_cast<ListSelectionProviderObject*>(o); }
ListColumnValueProviderObject* Column(RuntimeObject* o) { return reinterpret_cast<ListColumnValueProviderObject*>(o); }

bool HasPane(RuntimeObject* list) { return list && ListboxBinding().hasPane && ListboxBinding().hasPane(list); }
int32_t SelectedRow(RuntimeObject* list) {
  return list && ListboxBinding().listIndex ? ListboxBinding().listIndex(list) : -1;
}
// The row a column provider reads and writes: the selected one, while the
// list has a pane.
int32_t RowOf(RuntimeObject* provider) {
  RuntimeObject* list = Column(provider)->list;
  return HasPane(list) ? SelectedRow(list) : -1;
}

void Join(RuntimeObject* list, RuntimeObject* part) {
  if (ListboxBinding().addSelectionReceiver) ListboxBinding().addSelectionReceiver(list, part);
}
void Leave(RuntimeObject* list, RuntimeObject* part) {
  if (ListboxBinding().removeSelectionReceiver) ListboxBinding().removeSelectionReceiver(list, part);
}
void Nothing(RuntimeObject*) {}
void NothingWith(RuntimeObject*, uint32_t) {}

uint32_t SelectionGetBoolean(RuntimeObject* o) { return SelectedRow(Selection(o)->list) >= 0; }
void SelectionAdd(RuntimeObject* o, RuntimeObject* receiver) {
  if (receiver) AddReceiver(&Selection(o)->receivers, receiver);
}
void SelectionRemove(RuntimeObject* o, RuntimeObject* receiver) { RemoveReceiver(&Selection(o)->receivers, receiver); }
void SelectionChanged(RuntimeObject* o) { NotifyData(&Selection(o)->receivers); }
void SelectionDestructor(RuntimeObject* o, ClassRecord*) {
  ListSelectionProviderObject* p = Selection(o);
  Leave(p->list, o);
  ClearReceivers(&p->receivers);
  RuntimeObject* list = p->list;
  p->list = nullptr;
  ReleaseObject(list);
}

RuntimeString* ColumnGetString(RuntimeObject* o) {
  int32_t row = RowOf(o);
  if (row < 0 || !ListboxBinding().cell) return nullptr;
  return ListboxBinding().cell(Column(o)->list, row, Column(o)->column);
}
void ColumnSetString(RuntimeObject* o, RuntimeString* text) {
  int32_t row = RowOf(o);
  if (row >= 0 && ListboxBinding().setCell) ListboxBinding().setCell(Column(o)->list, row, Column(o)->column, text);
}
uint32_t ColumnDataAvailable(RuntimeObject* o) { return RowOf(o) >= 0; }
void ColumnAdd(RuntimeObject* o, RuntimeObject* receiver) {
  if (receiver) AddToVector(&Column(o)->receivers, receiver);
}
void ColumnRemove(RuntimeObject* o, RuntimeObject* receiver) { RemoveFromVector(&Column(o)->receivers, receiver); }
void ColumnChanged(RuntimeObject* o) { NotifyDataInOrder(&Column(o)->receivers); }
void ColumnDestructor(RuntimeObject* o, ClassRecord*) {
  ListColumnValueProviderObject* p = Column(o);
  Leave(p->list, o);
  ClearVector(&p->receivers);
  RuntimeObject* list = p->list;
  p->list = nullptr;
  ReleaseObject(list);
}

// A new part holding the list, added at once to the list's selection receivers.
RuntimeObject* NewJoined(ClassRecord* cls, RuntimeObject* list, int32_t column) {
  RuntimeObject* o = CreateInstance(cls);
  RetainObject(list);
  if (cls == gColumnProvider) {
    Column(o)->list = list;
    Column(o)->column = column;
  } else {
    Selection(o)->list = list;
  }
  Join(list, o);
  return o;
}

template <typename F>
CodeAddress A(F f) {
  return reinterpret_cast<CodeAddress>(f);
}
constexpr char kColumnPrefix[] = "columnValueProvider_";
constexpr int32_t kColumnPrefixLength = 20;
static_assert(sizeof kColumnPrefix - 1 == kColumnPrefixLength, "the column part's prefix");
}  // namespace

ListboxBindingHooks& ListboxBinding() {
  static ListboxBindingHooks hooks = {};
  return hooks;
}

RuntimeObject* ListboxBoundPart(RuntimeObject* list, RuntimeString* part) {
  if (!list) return nullptr;
  if (PartNamed(part, "gotFocusAction")) return NewListboxAction(list, 1);
  if (PartNamed(part, "lostFocusAction")) return NewListboxAction(list, 0);
  if (PartNamed(part, "getSelectionProvider")) return NewJoined(gSelectionProvider, list, 0);
  const char* text = str::text(part);
  int32_t length = str::length(part);
  if (length >= kColumnPrefixLength &&
      str::compareFolded(text, kColumnPrefixLength, kColumnPrefix, kColumnPrefixLength) == 0) {
    int32_t column = IntegerFromText(text + kColumnPrefixLength, length - kColumnPrefixLength);
    return NewJoined(gColumnProvider, list, column);
  }
  return nullptr;
}

void RegisterListPartClasses() {
  gSelectionProvider = PartClass("listSelectionProvider", sizeof(ListSelectionProviderObject), SelectionDestructor);
  InterfaceMethodRoutine boolean[] = {{"getBoolean", A(SelectionGetBoolean)}, {"setBoolean", A(NothingWith)}};
  InterfaceMethodRoutine notifier[] = {{"addDataNotificationReceiver", A(SelectionAdd)},
                                       {"removeDataNotificationReceiver", A(SelectionRemove)}};
  InterfaceMethodRoutine selection[] = {{"selectionChanging", A(Nothing)}, {"selectionChanged", A(SelectionChanged)}};
  AddInterfaceImplementation(gSelectionProvider, Interface::BooleanProvider, boolean, 2);
  AddInterfaceImplementation(gSelectionProvider, Interface::DataNotifier, notifier, 2);
  AddInterfaceImplementation(gSelectionProvider, Interface::ListSelectionNotificationReceiver, selection, 2);
  RegisterClass(gSelectionProvider);

  gColumnProvider = PartClass("listColumnValueProvider", sizeof(ListColumnValueProviderObject), ColumnDestructor);
  InterfaceMethodRoutine columnSelection[] = {{"selectionChanging", A(Nothing)},
                                              {"selectionChanged", A(ColumnChanged)}};
  InterfaceMethodRoutine get[] = {{"getString", A(ColumnGetString)}};
  InterfaceMethodRoutine set[] = {{"setString", A(ColumnSetString)}};
  InterfaceMethodRoutine columnNotifier[] = {{"addDataNotificationReceiver", A(ColumnAdd)},
                                             {"removeDataNotificationReceiver", A(ColumnRemove)}};
  InterfaceMethodRoutine available[] = {{"dataAvailable", A(ColumnDataAvailable)}};
  AddInterfaceImplementation(gColumnProvider, Interface::ListSelectionNotificationReceiver, columnSelection, 2);
  AddInterfaceImplementation(gColumnProvider, Interface::StringProvider, get, 1);
  AddInterfaceImplementation(gColumnProvider, Interface::StringInterface, set, 1);
  AddInterfaceImplementation(gColumnProvider, Interface::DataNotifier, columnNotifier, 2);
  AddInterfaceImplementation(gColumnProvider, Interface::DataAvailableProvider, available, 1);
  RegisterClass(gColumnProvider);
}

}  // namespace ui
}  // namespace vx
