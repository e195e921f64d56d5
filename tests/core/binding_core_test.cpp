// The binding interfaces as compiled code and plug-ins meet them: their
// records and slots, the call of an interface method by name (folded names,
// inherited entries, a slot past the table), and receiver lists with the
// notifications sent through them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/strings/string.h"
#include "runtime/binding/binding_interfaces.h"
#include "runtime/binding/receiver_list.h"
#include "runtime/objects/class_records.h"
#include "runtime/objects/objects.h"
#include "runtime/startup/startup.h"
#include "tests/runtime/box_capture.h"

using namespace vx;

namespace {
std::vector<std::string> gCalls;
// Each entry owns the reference its object was created with, and TearDown gives it back. A test
// that lets one go itself must take the object off this vector too.
std::vector<RuntimeObject*> gReceivers;  // fixture objects by number
ReceiverNode* gList = nullptr;

// Gives the object's index, which the trace uses as its name, or -1 for an object outside the
// fixture.
int NumberOf(RuntimeObject* o) {
  for (size_t i = 0; i < gReceivers.size(); ++i) {
    if (gReceivers[i] == o) return int(i);
  }
  return -1;
}
void Changed(RuntimeObject* o) { gCalls.push_back("changed " + std::to_string(NumberOf(o))); }
// Receiver 0 takes receiver 2 off the list when it is told.
void ChangedRemovingTwo(RuntimeObject* o) {
  // Notes its own call first, so the trace shows receiver 0 was told before receiver 2 left the
  // list.
  Changed(o);
  RemoveReceiver(&gList, gReceivers[2]);
}
void Perform(RuntimeObject* o) { gCalls.push_back("perform " + std::to_string(NumberOf(o))); }
void Reload(RuntimeObject* o) { gCalls.push_back("reload " + std::to_string(NumberOf(o))); }
void Nothing(RuntimeObject*) {}
uint32_t True(RuntimeObject*) { return 0x101; }  // a Boolean is its low byte

// Makes a class that implements all three receiver interfaces and records what it is told.
// "DataChanged" and "performaction" differ in case from the registered "dataChanged" and
// "PerformAction", so the notification tests rely on folded names as well.
ClassRecord* ReceiverClass(void (*changed)(RuntimeObject*)) {
  ClassRecord* cls = NewClassRecord("");
  cls->builtIn = 1;
  InterfaceMethodRoutine data[] = {{"DataChanged", reinterpret_cast<CodeAddress>(changed)}};
  AddInterfaceImplementation(cls, Interface::DataNotificationReceiver, data, 1);
  InterfaceMethodRoutine action[] = {{"performaction", reinterpret_cast<CodeAddress>(Perform)}};
  AddInterfaceImplementation(cls, Interface::ActionNotificationReceiver, action, 1);
  InterfaceMethodRoutine list[] = {{"listDataInsertedRow", reinterpret_cast<CodeAddress>(Nothing)},
                                   {"listDataRemovedRow", reinterpret_cast<CodeAddress>(Nothing)},
                                   {"listDataReload", reinterpret_cast<CodeAddress>(Reload)}};
  AddInterfaceImplementation(cls, Interface::ListDataNotificationReceiver, list, 3);
  return cls;
}

struct BindingCore : ::testing::Test {
  void SetUp() override {
    RegisterBuiltInClasses();
    gCalls.clear();
    gReceivers.clear();
  }
  void TearDown() override {
    // The list drops its references before the objects' own ones go, so no node is left pointing
    // at a freed receiver.
    ClearReceivers(&gList);
    for (RuntimeObject* o : gReceivers) ReleaseObject(o);
  }
  // Appends to what is there, so numbering goes on: after one object pushed by hand, Make(2, cls)
  // adds numbers 1 and 2.
  void Make(int n, ClassRecord* cls) {
    for (int i = 0; i < n; ++i) gReceivers.push_back(CreateInstance(cls));
  }
};
}  // namespace

// Pins the order, names and slots of the interfaces. Row i of the table is checked against
// Interface(i), so a new interface needs its row at the matching place.
TEST_F(BindingCore, TheSeventeenInterfacesAreRegisteredInOrderWithNumberedMethods) {
  struct Expected {
    const char* name;
    std::vector<std::string> methods;
  };
  const Expected kTable[] = {
      {"StringProvider", {"getString"}},
      {"StringInterface", {"setString"}},
      {"ListInterface", {"BindList"}},
      {"BooleanProvider", {"getBoolean", "setBoolean"}},
      {"actionSource", {"addActionNotificationReceiver", "removeActionNotificationReceiver"}},
      {"actionNotificationReceiver", {"PerformAction"}},
      {"DataAvailableProvider", {"dataAvailable"}},
      {"dataNotifier", {"addDataNotificationReceiver", "removeDataNotificationReceiver"}},
      {"dataNotificationReceiver", {"dataChanged"}},
      {"listSelectionNotifier", {"addListSelectionNotificationReceiver", "removeListSelectionNotificationReceiver"}},
      {"listSelectionNotificationReceiver", {"selectionChanging", "selectionChanged"}},
      {"bindingInterface", {"bind"}},
      {"bindingPartInterface", {"getBoundPart"}},
      {"listDataProvider", {"GetCount", "GetRow"}},
      {"listDataNotifier", {"addListDataNotificationReceiver", "removeListDataNotificationReceiver"}},
      {"listDataNotificationReceiver", {"listDataInsertedRow", "listDataRemovedRow", "listDataReload"}},
      {"tupleInterface", {"FieldCount", "getIndString"}},
  };
  // Fatal on purpose: the loop below indexes the table up to kInterfaceCount.
  ASSERT_EQ(sizeof kTable / sizeof *kTable, size_t(kInterfaceCount));
  // The class list is newest first: the interfaces follow one another in it,
  // the last registered nearest the head.
  std::vector<ClassRecord*> order;
  for (int i = 0; i < kInterfaceCount; ++i) {
    ClassRecord* cls = InterfaceClass(Interface(i));
    ASSERT_NE(cls, nullptr);
    SCOPED_TRACE(kTable[i].name);
    EXPECT_EQ(std::string(str::text(cls->name)), kTable[i].name);
    EXPECT_EQ(FindClassC(kTable[i].name), cls);
    EXPECT_EQ(cls->isInterface, 1);
    EXPECT_EQ(cls->builtIn, 1);
    // 24 bytes is the bare object header; an interface adds no fields.
    EXPECT_EQ(cls->instanceSize, 24u);
    EXPECT_EQ(cls->superclass, nullptr);
    // Slots count from 1 in method order, so listDataNotificationReceiver has slots 1, 2 and 3.
    uint32_t slot = 1;
    std::vector<std::string> names;
    for (MethodNode* m = cls->methodList; m; m = m->next, ++slot) {
      names.push_back(str::text(m->name));
      EXPECT_EQ(m->slot, slot);
      EXPECT_EQ(m->flags & kMethodIsInterface, kMethodIsInterface);
    }
    EXPECT_EQ(names, kTable[i].methods);
    // With the newest class first, interface i is followed by interface i - 1. Interface 0 is left
    // out, since what follows it is not part of this rule.
    if (i > 0) {
      EXPECT_EQ(cls->nextClass, InterfaceClass(Interface(i - 1)));
    }
  }
}

// Only the base class implements the interface, so each hit on the derived object has to come
// through the superclass. The names are registered in one case and asked for in another.
TEST_F(BindingCore, AMethodIsFoundByFoldedNameThroughTheClassChain) {
  ClassRecord* base = NewClassRecord("");
  base->builtIn = 1;
  InterfaceMethodRoutine boolean[] = {{"GETBOOLEAN", reinterpret_cast<CodeAddress>(True)},
                                      {"setboolean", reinterpret_cast<CodeAddress>(Nothing)}};
  AddInterfaceImplementation(base, Interface::BooleanProvider, boolean, 2);
  ClassRecord* derived = NewClassRecord("");
  derived->superclass = base;
  ASSERT_TRUE(LinkClassList());
  RuntimeObject* o = CreateInstance(derived);
  EXPECT_TRUE(Implements(o, Interface::BooleanProvider));
  EXPECT_FALSE(Implements(o, Interface::StringProvider));
  EXPECT_FALSE(Implements(nullptr, Interface::BooleanProvider));
  EXPECT_EQ(InterfaceMethod(o, Interface::BooleanProvider, "getBoolean"), reinterpret_cast<CodeAddress>(True));
  EXPECT_EQ(InterfaceMethod(o, Interface::BooleanProvider, "SetBoolean"), reinterpret_cast<CodeAddress>(Nothing));
  EXPECT_EQ(InterfaceMethod(o, Interface::BooleanProvider, "getString"), nullptr);  // not a method of it
  EXPECT_EQ(InterfaceMethod(o, Interface::StringProvider, "getString"), nullptr);   // not implemented
  EXPECT_EQ(InterfaceMethod(nullptr, Interface::BooleanProvider, "getBoolean"), nullptr);
  // The calls take the defaults where the routine is missing.
  EXPECT_TRUE(bind::GetBoolean(o));
  RuntimeString* none = bind::GetString(o);
  EXPECT_EQ(none, nullptr);
  EXPECT_TRUE(bind::DataAvailable(o));
  // The second argument is the answer to give when the class has no GetCount, so 7 comes back.
  EXPECT_EQ(bind::GetCount(o, 7), 7);
  ReleaseObject(o);
}

// The list is linked before this class exists and is not linked again here, so the call has to get
// the table built by itself.
TEST_F(BindingCore, AClassMadeAfterLinkingGetsItsTableOnFirstCall) {
  ASSERT_TRUE(LinkClassList());
  ClassRecord* late = NewClassRecord("");
  late->builtIn = 1;
  InterfaceMethodRoutine boolean[] = {{"getBoolean", reinterpret_cast<CodeAddress>(True)},
                                      {"setBoolean", reinterpret_cast<CodeAddress>(Nothing)}};
  AddInterfaceImplementation(late, Interface::BooleanProvider, boolean, 2);
  RuntimeObject* o = CreateInstance(late);
  EXPECT_TRUE(bind::GetBoolean(o));
  ReleaseObject(o);
}

TEST_F(BindingCore, ASlotPastTheTableGoesToTheAssertionPathAndAnswersNone) {
  ClassRecord* cls = NewClassRecord("");
  cls->builtIn = 1;
  InterfaceMethodRoutine list[] = {{"GetCount", reinterpret_cast<CodeAddress>(True)},
                                   {"GetRow", reinterpret_cast<CodeAddress>(Nothing)}};
  AddInterfaceImplementation(cls, Interface::ListDataProvider, list, 2);
  // The table has to be built before its length is changed below; linking afterwards could set the
  // length again.
  ASSERT_TRUE(LinkClassTables(cls));
  // Slot 0 counts towards the length, so 2 leaves room for slot 1 alone: GetCount in slot 1 is
  // found, while GetRow in slot 2 is past the end.
  cls->interfaceList->tableLength = 2;  // a table built for an interface of one method
  RuntimeObject* o = CreateInstance(cls);
  // Stays in scope to the end of the test, so the box raised by the last GetRow is caught as well.
  vxtest::BoxCapture boxes;
  EXPECT_NE(InterfaceMethod(o, Interface::ListDataProvider, "GetCount"), nullptr);
  EXPECT_TRUE(boxes.boxes().empty());
  EXPECT_EQ(InterfaceMethod(o, Interface::ListDataProvider, "GetRow"), nullptr);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_NE(boxes.boxes()[0].text.find("interfaceUtil"), std::string::npos) << boxes.boxes()[0].text;
  EXPECT_NE(boxes.boxes()[0].text.find("70"), std::string::npos) << boxes.boxes()[0].text;
  EXPECT_EQ(bind::GetRow(o, 1), nullptr);  // reported again, then skipped
  ReleaseObject(o);
}

// Counts start at 1 from CreateInstance and rise by one per node: receiver 1, added twice, reaches
// 3 and receiver 0 reaches 2.
TEST_F(BindingCore, AReceiverListHoldsOneReferenceEachNewestFirst) {
  Make(3, ReceiverClass(Changed));
  for (RuntimeObject* o : gReceivers) AddReceiver(&gList, o);
  AddReceiver(&gList, gReceivers[1]);  // twice: two nodes
  EXPECT_EQ(CountReceivers(gList), 4);
  EXPECT_EQ(gReceivers[1]->refCount, 3u);
  EXPECT_EQ(gReceivers[0]->refCount, 2u);
  NotifyData(&gList);
  // The nodes were added as 0, 1, 2, 1, so the walk meets them as 1, 2, 1, 0.
  EXPECT_EQ(gCalls, (std::vector<std::string>{"changed 1", "changed 2", "changed 1", "changed 0"}));
  // Takes off the newest node of receiver 1 and leaves the older one, so the list is 2, 1, 0 and
  // the count falls from 3 to 2.
  RemoveReceiver(&gList, gReceivers[1]);  // the first node only
  EXPECT_EQ(gReceivers[1]->refCount, 2u);
  gCalls.clear();
  NotifyAction(&gList);
  NotifyListData(&gList);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"perform 2", "perform 1", "perform 0", "reload 2", "reload 1",
                                              "reload 0"}));
  RuntimeObject* stranger = CreateInstance(ReceiverClass(Changed));
  RemoveReceiver(&gList, stranger);  // absent: nothing
  EXPECT_EQ(CountReceivers(gList), 3);
  ReleaseObject(stranger);
  ClearReceivers(&gList);
  EXPECT_EQ(gList, nullptr);
  for (RuntimeObject* o : gReceivers) EXPECT_EQ(o->refCount, 1u);
}

// Receiver 0 is told first and removes receiver 2 while the walk is still under way. Receiver 2
// must not be called, yet its memory must last until the walk is over.
TEST_F(BindingCore, AReceiverRemovedDuringANotificationIsNotCalledAndIsFreedAfterIt) {
  gReceivers.push_back(CreateInstance(ReceiverClass(ChangedRemovingTwo)));
  Make(2, ReceiverClass(Changed));
  ClassRecord* mortal = gReceivers[2]->cls;
  mortal->destructor = [](RuntimeObject*, ClassRecord*) { gCalls.push_back("freed"); };
  // Newest first: 0, then 1, then 2; only the list holds 2.
  for (int i = 2; i >= 0; --i) AddReceiver(&gList, gReceivers[i]);
  // Gives up the fixture's reference, so the list's is the last one. The pointer stays usable for
  // ChangedRemovingTwo as long as the list holds the object.
  ReleaseObject(gReceivers[2]);
  NotifyData(&gList);
  // "freed" comes after "changed 1": the removed node's reference is given back at the end of the
  // walk, not at the removal.
  EXPECT_EQ(gCalls, (std::vector<std::string>{"changed 0", "changed 1", "freed"}));
  // Receiver 2 is gone, so TearDown must not release it.
  gReceivers.pop_back();
  // Receiver 1 has the same class; without this its release in TearDown would record "freed" too.
  mortal->destructor = nullptr;
  EXPECT_EQ(CountReceivers(gList), 2);
}

TEST_F(BindingCore, ANotificationStopsWhenItsOwnerIsNoLongerLive) {
  Make(3, ReceiverClass(Changed));
  for (RuntimeObject* o : gReceivers) AddReceiver(&gList, o);
  // Static because a lambda that captures nothing can still use it; it is set to 0 apart from its
  // definition so a repeated run starts afresh.
  static int calls;
  calls = 0;
  // Answers true twice and then false. The owner is asked before each receiver, so 2 and 1 are
  // told and 0 is not.
  auto liveForTwo = [](RuntimeObject*) { return calls++ < 2; };
  NotifyData(&gList, gReceivers[0], liveForTwo);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"changed 2", "changed 1"}));
}
