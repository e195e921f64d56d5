// A list's bound parts against a list of the test's own (the hooks the
// Listbox layer fills): the part names, the selection provider and the column
// value providers, the order their receivers hear of a change, an enabling
// binder driven by the selection, and what each part holds and lets go.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/strings/string.h"
#include "runtime/binding/binding_interfaces.h"
#include "runtime/binding/receiver_list.h"
#include "runtime/entry/routine_prototypes.h"
#include "runtime/objects/class_records.h"
#include "runtime/objects/objects.h"
#include "runtime/objects/properties.h"
#include "ui/binding/bound_objects.h"
#include "ui/windows/window_classes.h"

using namespace vx;
using namespace vx::ui;

namespace vx {
// Stands a plain global struct in for a listbox and checks the bound parts made over it. The hooks
// are lambdas that read and write that global, so a test changes the list by assigning its fields
// and then sends the selection notifications itself. Receivers built by the fixture append what
// they hear to one shared log, which the tests compare whole, order included. The fixture keeps
// the parts and receivers it makes and releases them in teardown, where the list's reference count
// shows whether a part still holds on to it.
void InstallWindows();
void InstallControls();
void InstallBinding();
}

namespace {
// The test's list: a pane or not, a selected row, cells, and the pane's
// selection receivers and action lists.
struct FakeList {
  bool pane = true;
  // Row -1 stands for no selection; rows count from 0, and the hook hands the value on unchanged.
  int32_t index = -1;
  // Keyed by row first, then column, so {1, 2} is row 1, column 2.
  std::map<std::pair<int32_t, int32_t>, std::string> cells;
  ReceiverVector* selectionReceivers = nullptr;
  ReceiverNode* gotFocus = nullptr;
  ReceiverNode* lostFocus = nullptr;
};
FakeList gList;
std::vector<std::string> gHeard;

void FillHooks() {
  ListboxBindingHooks& h = ListboxBinding();
  h.hasPane = [](RuntimeObject*) { return gList.pane; };
  h.listIndex = [](RuntimeObject*) { return gList.index; };
  // Looking up a missing cell inserts an empty one, so a cell that was not set reads as empty
  // text. Each call makes a new string, which the reader has to release.
  h.cell = [](RuntimeObject*, int32_t row, int32_t column) -> RuntimeString* {
    return str::makeC(gList.cells[{row, column}].c_str());
  };
  h.setCell = [](RuntimeObject*, int32_t row, int32_t column, RuntimeString* text) {
    gList.cells[{row, column}] = str::text(text);
  };
  // Without a pane there is nowhere to join, so the receiver is dropped silently. Removal below
  // does not ask for the pane, so a receiver can still leave after the pane is gone.
  h.addSelectionReceiver = [](RuntimeObject*, RuntimeObject* r) {
    if (gList.pane) AddToVector(&gList.selectionReceivers, r);
  };
  h.removeSelectionReceiver = [](RuntimeObject*, RuntimeObject* r) { RemoveFromVector(&gList.selectionReceivers, r); };
  // Any nonzero kind picks the got-focus list and 0 the lost-focus list. The address of the list
  // head is returned, so that adding to an empty list can change the head itself.
  h.actionList = [](RuntimeObject*, int32_t kind) { return kind ? &gList.gotFocus : &gList.lostFocus; };
}

// The object header has to stay the first member: the handlers cast the object pointer straight to
// this struct to reach the number.
struct Heard {
  RuntimeObject header;
  int32_t number;
};
void HeardChanged(RuntimeObject* o) { gHeard.push_back("changed " + std::to_string(reinterpret_cast<Heard*>(o)->number)); }
void HeardAction(RuntimeObject* o) { gHeard.push_back("action " + std::to_string(reinterpret_cast<Heard*>(o)->number)); }
// A destination with an Enabled property of its own.
void EnabledSetter(RuntimeObject*, int32_t, uint32_t v) { gHeard.push_back((v & 0xFF) ? "enabled" : "disabled"); }
// The setter looks only at the low byte of the value: 1 logs "enabled", while 0x100 would log
// "disabled".
const PropertyEntry kEnabled[] = {{0, "Enabled", &kBooleanType, nullptr, EnabledSetter, 0}};

struct ListParts : ::testing::Test {
  void SetUp() override {
    InstallWindows();
    InstallControls();
    InstallBinding();
    RegisterWindowAndControlClasses();
    FillHooks();
    // The list and the log are globals that outlive a test, so both are reset here; otherwise one
    // test's rows and events would show up in the next.
    gList = FakeList();
    gHeard.clear();
    listClass = NewClassRecord("FakeList");
    list = CreateInstance(listClass);
    heardClass = NewClassRecord("Heard");
    // Must be set before the first instance is made, so that the allocation has room for the
    // number behind the header.
    heardClass->instanceSize = sizeof(Heard);
    InterfaceMethodRoutine data[] = {{"dataChanged", reinterpret_cast<CodeAddress>(HeardChanged)}};
    InterfaceMethodRoutine action[] = {{"PerformAction", reinterpret_cast<CodeAddress>(HeardAction)}};
    AddInterfaceImplementation(heardClass, Interface::DataNotificationReceiver, data, 1);
    AddInterfaceImplementation(heardClass, Interface::ActionNotificationReceiver, action, 1);
    AttachPropertyTable(heardClass, kEnabled, 1);
  }
  void TearDown() override {
    // The receiver lists hold references to parts, and parts hold the list. Both have to be let go
    // before the count below can fall to 1, the fixture's own reference.
    ClearVector(&gList.selectionReceivers);
    ClearReceivers(&gList.gotFocus);
    ClearReceivers(&gList.lostFocus);
    for (RuntimeObject* o : made) ReleaseObject(o);
    EXPECT_EQ(list->refCount, 1u) << "a part still holds the list";
    ReleaseObject(list);
  }
  // The fixture owns the returned part through made, so tests must not release it unless they take
  // it out first. A name without a part adds nothing, which keeps the indexes into made counting
  // found parts only.
  RuntimeObject* Part(const char* name) {
    RuntimeString* s = str::makeC(name);
    RuntimeObject* p = ListboxBoundPart(list, s);
    str::release(s);
    if (p) made.push_back(p);
    return p;
  }
  RuntimeObject* Receiver(int32_t number) {
    RuntimeObject* o = CreateInstance(heardClass);
    reinterpret_cast<Heard*>(o)->number = number;
    made.push_back(o);
    return o;
  }
  ClassRecord* listClass = nullptr;
  ClassRecord* heardClass = nullptr;
  RuntimeObject* list = nullptr;
  std::vector<RuntimeObject*> made;
};
}  // namespace

TEST_F(ListParts, PartNamesGiveTheirPartsAndNothingElse) {
  struct Case {
    const char* name;
    const char* cls;  // nil: no part
  };
  // The mixed spellings show that case does not matter. An underscore with no digits after it
  // means column 0, but without the underscore there is no such part.
  const Case cases[] = {
      {"gotFocusAction", "Sys$ListboxAction"},
      {"LOSTFOCUSACTION", "Sys$ListboxAction"},
      {"getSelectionProvider", "listSelectionProvider"},
      {"COLUMNVALUEPROVIDER_3", "listColumnValueProvider"},
      {"columnValueProvider_", "listColumnValueProvider"},
      {"columnValueProvider", nullptr},
      {"getCheckedAction", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RuntimeObject* p = Part(c.name);
    if (!c.cls) {
      EXPECT_EQ(p, nullptr);
      continue;
    }
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(std::string(str::text(p->cls->name)), c.cls);
  }
  // Names without a part are not in made, so indexes 0 and 1 are the actions, 2 the selection
  // provider, and 3 and 4 the column providers.
  EXPECT_EQ(reinterpret_cast<ListColumnValueProviderObject*>(made[3])->column, 3);
  EXPECT_EQ(reinterpret_cast<ListColumnValueProviderObject*>(made[4])->column, 0);
  // The providers joined the list's selection receivers at once, in order.
  ASSERT_NE(gList.selectionReceivers, nullptr);
  // Five parts were made but only three joined: the two focus actions do not listen to the
  // selection.
  ASSERT_EQ(gList.selectionReceivers->count, 3);
  EXPECT_EQ(gList.selectionReceivers->items[0], made[2]);
}

TEST_F(ListParts, FocusActionsGoToTheListsActionLists) {
  RuntimeObject* got = Part("gotFocusAction");
  RuntimeObject* lost = Part("lostFocusAction");
  RuntimeObject* one = Receiver(1);
  lbaAddActionNotificationReceiver(got, one);
  lbaAddActionNotificationReceiver(lost, Receiver(2));
  NotifyAction(&gList.gotFocus);
  NotifyAction(&gList.lostFocus);
  // After the removal the second got-focus notification reaches nobody, so the log stays at two
  // entries.
  lbaRemoveActionNotificationReceiver(got, one);
  NotifyAction(&gList.gotFocus);
  EXPECT_EQ(gHeard, (std::vector<std::string>{"action 1", "action 2"}));
}

TEST_F(ListParts, TheSelectionProviderIsTrueWhileARowIsSelected) {
  RuntimeObject* selection = Part("getSelectionProvider");
  // Each read passes the opposite of the expected answer as its second argument, so merely echoing
  // that argument would fail.
  EXPECT_FALSE(bind::GetBoolean(selection, true));
  gList.index = 2;
  EXPECT_TRUE(bind::GetBoolean(selection, false));
  bind::SetBoolean(selection, false);  // it cannot be set
  EXPECT_TRUE(bind::GetBoolean(selection, false));
  // An enabling binder from it follows the selection.
  RuntimeObject* dest = Receiver(9);
  RuntimeObject* binder = CreateInstance(FindClassC("enablingBinder"));
  // Row 2 is selected at this point, so the destination is enabled by the binding itself, before
  // any notification.
  bind::Bind(binder, selection, dest);
  ReleaseObject(binder);  // the provider's list holds it
  // The provider asks for the index when read, so the new row is set before notifying. The two
  // notifications together add a single "disabled".
  gList.index = -1;
  NotifySelectionChanging(&gList.selectionReceivers);
  NotifySelectionChanged(&gList.selectionReceivers);
  EXPECT_EQ(gHeard, (std::vector<std::string>{"enabled", "disabled"}));
}

TEST_F(ListParts, AColumnProviderReadsAndWritesItsCellOfTheSelectedRow) {
  RuntimeObject* column = Part("columnValueProvider_2");
  gList.cells[{1, 2}] = "cell 1,2";
  EXPECT_EQ(bind::GetString(column), nullptr);  // no row selected
  EXPECT_FALSE(bind::DataAvailable(column));
  gList.index = 1;
  RuntimeString* s = bind::GetString(column);
  EXPECT_STREQ(str::text(s), "cell 1,2");
  str::release(s);
  EXPECT_TRUE(bind::DataAvailable(column));
  RuntimeString* text = str::makeC("new text");
  // Lands in row 1, the selected row, and column 2, taken from the part's name.
  bind::SetString(column, text);
  EXPECT_EQ(gList.cells[std::make_pair(1, 2)], "new text");
  // Without a pane nothing is read or written.
  gList.pane = false;
  bind::SetString(column, nullptr);
  EXPECT_EQ(gList.cells[std::make_pair(1, 2)], "new text");
  // Row 1 is still selected, so the null result comes from the missing pane and not from the
  // selection.
  EXPECT_EQ(bind::GetString(column), nullptr);
  EXPECT_FALSE(bind::DataAvailable(column));
  str::release(text);
}

TEST_F(ListParts, AColumnProviderTellsItsReceiversInTheOrderOfAdding) {
  RuntimeObject* column = Part("columnValueProvider_1");
  // Made before receiver 1 but added after it, so the expected log can only come from the order of
  // adding.
  RuntimeObject* two = Receiver(2);
  bind::AddDataReceiver(column, Receiver(1));
  bind::AddDataReceiver(column, two);
  bind::AddDataReceiver(column, Receiver(3));
  NotifySelectionChanging(&gList.selectionReceivers);
  NotifySelectionChanged(&gList.selectionReceivers);
  bind::RemoveDataReceiver(column, two);
  NotifySelectionChanged(&gList.selectionReceivers);
  // The changing notification logs nothing. The first change reaches three receivers and the
  // second, with receiver 2 removed, two: five entries.
  EXPECT_EQ(gHeard, (std::vector<std::string>{"changed 1", "changed 2", "changed 3", "changed 1", "changed 3"}));
}

TEST_F(ListParts, APartLeavesTheListsReceiversAndLetsTheListGoWhenItEnds) {
  RuntimeObject* selection = Part("getSelectionProvider");
  RuntimeObject* column = Part("columnValueProvider_1");
  bind::AddDataReceiver(selection, Receiver(1));
  // One reference is the fixture's and one belongs to each of the two parts.
  EXPECT_EQ(list->refCount, 3u);
  // The pane goes with its window: the parts it held are freed and free the list.
  made.erase(made.begin(), made.begin() + 2);
  // Both parts were taken out of made first, or teardown would release them a second time. These
  // releases give up the test's references; the selection receivers still keep the parts alive.
  ReleaseObject(selection);
  ReleaseObject(column);
  EXPECT_EQ(gList.selectionReceivers->count, 2);
  ClearVector(&gList.selectionReceivers);
  EXPECT_EQ(list->refCount, 1u);
  // With the two parts erased, made[0] is now the data receiver, held by the fixture alone.
  EXPECT_EQ(made[0]->refCount, 1u) << "the provider's receiver was let go";
}
