#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "core_fixture.h"
#include "base/memory/memory.h"
#include "runtime/objects/class_table.h"
#include "runtime/objects/name_map.h"
#include "runtime/objects/objects.h"
#include "runtime/startup/startup.h"

using namespace vx;
using namespace coretest;

namespace {

// Order in which the constructors and destructors ran, cleared before each phase that is compared.
std::string gTrace;

void CtorA(RuntimeObject*, ClassRecord*) { gTrace += "cA "; }
void CtorB(RuntimeObject*, ClassRecord*) { gTrace += "cB "; }
void DtorA(RuntimeObject*, ClassRecord*) { gTrace += "dA "; }
void DtorB(RuntimeObject* o, ClassRecord*) {
  // Taking and dropping a reference while dying must not destroy it again.
  RuntimeLockObject(o);
  RuntimeUnlockObject(o);
  // A nested destruction would run this routine again and spoil the exact trace the test expects.
  gTrace += "dB ";
}

TEST(NameMap, HashFoldsLettersAndSignExtends) {
  EXPECT_EQ(NameHash("a", 1), NameHash("A", 1));
  // Each step shifts the hash left by two bits and mixes in the upper-case letter: 0x41 << 2 is
  // 0x104, and 0x104 ^ 0x42 gives 0x146.
  EXPECT_EQ(NameHash("ab", 2), (uint32_t{'A'} << 2) ^ 'B');
  const char high[] = {'\x80'};
  EXPECT_EQ(NameHash(high, 1), 0xFFFFFF80u);  // bytes from 0x80 are not folded, and sign-extend
  const char highLower[] = {'\xe9'};
  // 0xE9 and 0xC9 differ only in bit 0x20, just as a and A do, yet they must not fold together.
  EXPECT_NE(NameHash(highLower, 1), NameHash("\xc9", 1));
}

TEST(NameMap, CaseInsensitiveReplaceKeepsPosition) {
  NameMap* map = NewNameMap();
  int a = 1, b = 2, c = 3;
  NameMapInsertC(map, "First", &a);
  NameMapInsertC(map, "Second", &b);
  NameMapInsertC(map, "FIRST", &c);
  // The map hands back the stored pointer itself, so the addresses of the locals are compared, not
  // their values.
  EXPECT_EQ(NameMapFindC(map, "first"), &c);
  EXPECT_EQ(NameMapFindC(map, "second"), &b);
  EXPECT_EQ(NameMapFindC(map, "third"), nullptr);
  ASSERT_NE(map->first, nullptr);
  EXPECT_EQ(str::equalsCText(map->first->key, "First"), 0);  // the first key spelling stays
  // Three inserts leave two entries. Had the replacement been appended, or moved to the end, the
  // first entry would not be followed directly by the last.
  EXPECT_EQ(map->first->nextInOrder, map->last);
  EXPECT_EQ(map->last->nextInOrder, nullptr);
  DeleteNameMap(map);
}

TEST(NameMap, ManyKeysInOneBucket) {
  NameMap* map = NewNameMap();
  // "A" and "AAAAE" ... pick keys until two share a bucket and stay distinct.
  std::vector<std::string> keys;
  for (int i = 0; i < 600; ++i) keys.push_back("key" + std::to_string(i));
  // The values start at 1, so a key that is not found, which gives null, cannot pass for the first
  // key. They are only compared, never followed.
  for (size_t i = 0; i < keys.size(); ++i) NameMapInsertC(map, keys[i].c_str(), reinterpret_cast<void*>(i + 1));
  for (size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(NameMapFindC(map, keys[i].c_str()), reinterpret_cast<void*>(i + 1)) << keys[i];
  }
  DeleteNameMap(map);
}

TEST(ClassRegistry, NamesDifferingInCaseShareAnEntry) {
  ClassRecord* first = MakeClass("RegistryCase");
  ClassRecord* second = MakeClass("REGISTRYcase");
  RegisterClass(first);
  EXPECT_EQ(FindClassC("registrycase"), first);
  RegisterClass(second);
  // This is the first record's own spelling, yet it must now give the second record, because the
  // later registration replaced the entry.
  EXPECT_EQ(FindClassC("RegistryCase"), second);
}

TEST(Objects, InstanceSizesRoundUpToWords) {
  struct Case {
    uint32_t size;
    int32_t bytes;
  } cases[] = {{24, 24}, {25, 28}, {27, 28}, {28, 28}, {100, 100}, {101, 104}};
  for (const Case& c : cases) {
    ClassRecord* cls = MakeClass("Sized", nullptr, c.size);
    // Read after MakeClass, so whatever the class record takes stays out of the difference.
    int32_t before = RuntimeDebugMemoryUsed();
    RuntimeObject* o = CreateInstance(cls);
    EXPECT_EQ(RuntimeDebugMemoryUsed() - before, c.bytes) << c.size;
    const unsigned char* body = reinterpret_cast<const unsigned char*>(o) + sizeof(RuntimeObject);
    // The padding must be cleared as well: a size of 25 is rounded up to 28, which leaves 4 bytes
    // after the 24-byte header to check. For size 24 the loop does not run.
    for (int32_t i = 0; i < c.bytes - 24; ++i) EXPECT_EQ(body[i], 0);
    EXPECT_EQ(o->refCount, 1u);
    EXPECT_EQ(o->cls, cls);
    RuntimeUnlockObject(o);
    EXPECT_EQ(RuntimeDebugMemoryUsed(), before);
  }
}

TEST(Objects, ConstructorsRootFirstDestructorsMostDerivedFirst) {
  ClassRecord* a = MakeClass("OrderA");
  a->constructor = CtorA;
  a->destructor = DtorA;
  // The walk along the superclasses has to pass through a class without routines in both
  // directions and still reach OrderA.
  ClassRecord* mid = MakeClass("OrderMid", a);  // no routines of its own
  ClassRecord* b = MakeClass("OrderB", mid, 32);
  b->constructor = CtorB;
  b->destructor = DtorB;
  gTrace.clear();
  RuntimeObject* o = CreateInstance(b);
  EXPECT_EQ(gTrace, "cA cB ");
  gTrace.clear();
  RuntimeUnlockObject(o);
  EXPECT_EQ(gTrace, "dB dA ");
}

TEST(Objects, LiveListNewestFirstAndUnlinked) {
  ClassRecord* cls = MakeClass("Live");
  RuntimeObject* first = CreateInstance(cls);
  RuntimeObject* second = CreateInstance(cls);
  RuntimeObject* third = CreateInstance(cls);
  // The list runs third, second, first at this point.
  EXPECT_EQ(LiveObjectHead(), third);
  EXPECT_EQ(third->next, second);
  EXPECT_EQ(second->previous, third);
  // Removing the middle object must join its two neighbours in both directions.
  RuntimeUnlockObject(second);
  EXPECT_EQ(third->next, first);
  EXPECT_EQ(first->previous, third);
  // Removing the head must move the head on to first and clear the back link of first.
  RuntimeUnlockObject(third);
  EXPECT_EQ(LiveObjectHead(), first);
  EXPECT_EQ(first->previous, nullptr);
  RuntimeUnlockObject(first);
}

TEST(Objects, UnlockingADeadCountIsReported) {
  BoxCapture boxes;
  ClassRecord* cls = MakeClass("Zero");
  RuntimeObject* o = CreateInstance(cls);
  o->refCount = 0;  // as a stray extra release would leave it
  RuntimeUnlockObject(o);
  EXPECT_TRUE(boxes.SawAssertion("objects", 404));
  // The count stays at zero instead of wrapping around to a huge unsigned value.
  EXPECT_EQ(o->refCount, 0u);
  // With the count back at 1, the next release is a valid last one and destroys the object.
  o->refCount = 1;
  RuntimeUnlockObject(o);
  // Both calls accept null: the release does nothing visible and the lock hands null back.
  RuntimeUnlockObject(nullptr);
  EXPECT_EQ(RuntimeLockObject(nullptr), nullptr);
}

// Each thread takes and drops 20000 references, so the count must end where it began. An update
// lost between the threads would leave it off by one or more. The reference held by the test keeps
// the count from reaching zero while the threads run.
TEST(Objects, SharedCountsSurviveTwoThreads) {
  ClassRecord* cls = MakeClass("Shared");
  RuntimeObject* o = CreateInstance(cls);
  auto work = [o] {
    for (int i = 0; i < 20000; ++i) {
      RuntimeLockObject(o);
      RuntimeUnlockObject(o);
    }
  };
  std::thread t1(work), t2(work);
  t1.join();
  t2.join();
  EXPECT_EQ(o->refCount, 1u);
  RuntimeUnlockObject(o);
}

TEST(Objects, SettersReleaseOldAfterStoring) {
  // 32 bytes leave room for two 4-byte references behind the 24-byte header, at offsets 24 and 28.
  ClassRecord* holder = MakeClass("Holder", nullptr, 32);
  RuntimeObject* h = CreateInstance(holder);
  ClassRecord* item = MakeClass("Item");
  RuntimeObject* x = CreateInstance(item);
  objSetter(h, 24, x);
  // One reference belongs to the test and one to the slot.
  EXPECT_EQ(x->refCount, 2u);
  RuntimeObject* got = objGetter(h, 24);
  EXPECT_EQ(got, x);
  // The getter adds a reference for its caller, which the caller must release.
  EXPECT_EQ(x->refCount, 3u);
  RuntimeUnlockObject(got);
  objSetter(h, 24, nullptr);
  EXPECT_EQ(x->refCount, 1u);
  RuntimeUnlockObject(x);

  RuntimeString* s = S("text");
  stringSetter(h, 28, s);
  EXPECT_EQ(s->refCount, 2u);
  RuntimeString* back = stringGetter(h, 28);
  EXPECT_EQ(back, s);
  str::release(back);
  stringSetter(h, 28, s);  // storing the same value keeps it alive
  // Still one for the test and one for the slot. Releasing the old value before taking the new one
  // would be dangerous if the slot held the last reference.
  EXPECT_EQ(s->refCount, 2u);
  stringSetter(h, 28, nullptr);
  EXPECT_EQ(s->refCount, 1u);
  str::release(s);
  // Both slots were emptied beforehand, so the counts of x and s do not depend on what destroying
  // the holder does with its fields.
  RuntimeUnlockObject(h);
}

// Five slots: 0 Base, 1 Derived, 2 the interface Printable, 3 Other, and 4 left empty. Derived
// implements Printable partly through its superclass, so the lookups have to search the class
// chain.
class ClassTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base = MakeClass("Base");
    derived = MakeClass("Derived", base);
    iface = MakeClass("Printable");
    iface->isInterface = 1;
    AddMethod(iface, "Print", nullptr);
    AddMethod(iface, "Width", nullptr);
    // The lower-case name must still satisfy Print of the interface, and Derived must find it
    // through Base.
    AddMethod(base, "print", reinterpret_cast<void*>(0x1000));
    AddMethod(derived, "Width", reinterpret_cast<void*>(0x2000));
    PrependInterface(derived, iface);
    other = MakeClass("Other");
    ResetApplicationClassTable(5);
    SetApplicationClass(0, base);
    SetApplicationClass(1, derived);
    SetApplicationClass(2, iface);
    SetApplicationClass(3, other);  // slot 4 stays empty
    // Linking comes last because it matches interface methods with their implementations, so the
    // methods, interfaces and table slots must be in place.
    ASSERT_TRUE(LinkClassList());
  }
  // The table outlives the fixture, so it is emptied for the tests that follow.
  void TearDown() override { ResetApplicationClassTable(0); }
  ClassRecord *base, *derived, *iface, *other;
};

TEST_F(ClassTableTest, IsaFollowsSuperclassesAndInterfaces) {
  RuntimeObject* d = CreateInstance(derived);
  RuntimeObject* o = CreateInstance(other);
  struct Case {
    RuntimeObject* object;
    int32_t index;
    bool isa;
  } cases[] = {{d, 0, true}, {d, 1, true}, {d, 2, true}, {d, 3, false}, {o, 2, false}, {o, 3, true},
               {nullptr, 0, false}, {d, 4, false}, {d, 5, false}, {d, -1, false}};
  // Null is an instance of nothing. The empty slot 4, index 5 past the end and index -1 all answer
  // false instead of being followed.
  for (const Case& c : cases) EXPECT_EQ(RuntimeObjectIsa(c.object, c.index), c.isa) << c.index;
  RuntimeCheckCast(nullptr, 3);  // nil always passes
  RuntimeCheckCast(d, 0);
  RuntimeUnlockObject(d);
  RuntimeUnlockObject(o);
}

TEST_F(ClassTableTest, InterfaceTablesFindTheNearestImplementation) {
  RuntimeObject* d = CreateInstance(derived);
  // The second argument numbers the interface's methods from 1 in the order they were added. The
  // third is the interface's index in the class table.
  EXPECT_EQ(FindInterfaceVTableCode(d, 1, 2), reinterpret_cast<void*>(0x1000));  // Print, by name in Base
  EXPECT_EQ(FindInterfaceVTableCode(d, 2, 2), reinterpret_cast<void*>(0x2000));  // Width, from Derived
  EXPECT_EQ(FindInterfaceVTableCode(d, 3, 2), nullptr);                          // past the table
  EXPECT_EQ(FindInterfaceVTableCode(d, 1, 3), nullptr);                          // not implemented
  EXPECT_EQ(FindInterfaceVTableCode(d, 1, 40), nullptr);                         // bad index
  RuntimeUnlockObject(d);
}

TEST_F(ClassTableTest, MissingInterfaceMethodFailsTheLink) {
  BoxCapture boxes;
  // Broken is given no slot in the application table, yet the link must still find it, so linking
  // covers class records outside that table too.
  ClassRecord* broken = MakeClass("Broken");
  PrependInterface(broken, iface);
  EXPECT_FALSE(LinkClassList());
  EXPECT_TRUE(boxes.SawAssertion("objects", 2305));
  EXPECT_TRUE(boxes.SawAssertion("objects", 5630));
  broken->interfaceList = nullptr;  // keep later links of this process sound
}

TEST_F(ClassTableTest, BadIndexesAnswerNil) {
  BoxCapture boxes;
  // The table has slots 0 to 4, so 5 is the first index past its end.
  EXPECT_EQ(RuntimeNewObject(5), nullptr);
  EXPECT_TRUE(boxes.SawAssertion("RuntimeMain", 1038));
  EXPECT_EQ(RuntimeNewObject(-1), nullptr);
  EXPECT_EQ(RuntimeNewObject(4), nullptr);  // an empty slot
  RuntimeObject* o = RuntimeNewObject(3);
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->cls, other);
  RuntimeUnlockObject(o);
  // Project objects are numbered from 1: with two slots, 1 and 2 are valid, while 0, 3 and
  // negative numbers give null.
  ResetProjectObjectTable(2);
  EXPECT_EQ(RuntimeProjectObject(0), nullptr);
  EXPECT_EQ(RuntimeProjectObject(3), nullptr);
  EXPECT_EQ(RuntimeProjectObject(-7), nullptr);
  RuntimeObject* item = CreateInstance(other);
  SetProjectObject(2, item);
  RuntimeObject* got = RuntimeProjectObject(2);
  EXPECT_EQ(got, item);
  // One reference each for the test, the table and got.
  EXPECT_EQ(item->refCount, 3u);
  RuntimeUnlockObject(got);
  RuntimeUnlockObject(item);
  ResetProjectObjectTable(0);
}

TEST(Objects, VirtualSlotsAreRangeChecked) {
  void* table[2] = {reinterpret_cast<void*>(0x10), reinterpret_cast<void*>(0x20)};
  ClassRecord* cls = MakeClass("Virtual");
  cls->vtable = table;
  cls->vtableCount = 2;
  RuntimeObject* o = CreateInstance(cls);
  // Virtual slots count from 0, unlike interface methods, so 1 is the second entry and 2, equal to
  // vtableCount, is already out of range.
  EXPECT_EQ(FindVTableCode(o, 1), reinterpret_cast<void*>(0x20));
  EXPECT_EQ(FindVTableCode(o, 2), nullptr);
  EXPECT_EQ(FindVTableCode(nullptr, 0), nullptr);
  RuntimeUnlockObject(o);
}

TEST(Objects, HookCodeByIdMostDerivedFirst) {
  ClassRecord* a = MakeClass("HookA");
  ClassRecord* b = MakeClass("HookB", a);
  AddHook(a, "Tick", reinterpret_cast<void*>(0xA), 7);
  AddHook(a, "Other", reinterpret_cast<void*>(0xC), 8);
  AddHook(b, "Tick", reinterpret_cast<void*>(0xB), 7);
  RuntimeObject* o = CreateInstance(b);
  // Both classes have a hook with id 7 and the subclass wins. Id 8 exists only in HookA, so it is
  // found by going on to the superclass.
  EXPECT_EQ(RuntimeFindHookCode(o, 7), reinterpret_cast<void*>(0xB));
  EXPECT_EQ(RuntimeFindHookCode(o, 8), reinterpret_cast<void*>(0xC));
  EXPECT_EQ(RuntimeFindHookCode(o, 9), nullptr);
  EXPECT_EQ(RuntimeFindHookCode(nullptr, 7), nullptr);
  RuntimeUnlockObject(o);
}

// Event lookup: A declares E; the implementation nearest A wins.
class EventLookupTest : public ::testing::Test {
 protected:
  // EvA declares the event while EvB and EvC both handle it, which gives the lookup two
  // candidates. The hook of EvB is spelled in lower case, so the match has to ignore case.
  void SetUp() override {
    a = MakeClass("EvA");
    events[0] = {0, "Changed", nullptr, nullptr, 0, nullptr};
    AttachEventTable(a, events, 1);
    b = MakeClass("EvB", a);
    AddHook(b, "changed", reinterpret_cast<void*>(0xB));
    c = MakeClass("EvC", b);
    AddHook(c, "Changed", reinterpret_cast<void*>(0xC));
  }
  EventTableEntry events[1];
  // Filled and attached only by the test in which EvC declares the event again.
  EventTableEntry cEvents[1];
  ClassRecord *a, *b, *c;
};

TEST_F(EventLookupTest, NearestToTheDeclaringClassWins) {
  RuntimeObject* o = CreateInstance(c);
  // Preset to the opposite of the expected answer, so the call has to write it.
  bool own = true;
  HookEntry* h = FindEventHandler(o, events[0].descriptor, &own);
  ASSERT_NE(h, nullptr);
  // EvB lies nearer to EvA than EvC does. This is the reverse of the lookup by hook id, where the
  // most derived class wins.
  EXPECT_EQ(h->routine, reinterpret_cast<void*>(0xB));
  // The object is an EvC but its handler was found in EvB.
  EXPECT_FALSE(own);
  EXPECT_EQ(GetEventInstance(o, events[0].descriptor), reinterpret_cast<void*>(0xB));
  EXPECT_EQ(GetEventInstance(o, nullptr), nullptr);
  EXPECT_EQ(GetEventInstance(nullptr, events[0].descriptor), nullptr);
  EXPECT_EQ(GetEventInstancePPC(o, events[0].descriptor), nullptr);
  RuntimeUnlockObject(o);
}

TEST_F(EventLookupTest, OwnClassIsReported) {
  RuntimeObject* o = CreateInstance(b);
  bool own = false;
  HookEntry* h = FindEventHandler(o, events[0].descriptor, &own);
  ASSERT_NE(h, nullptr);
  EXPECT_TRUE(own);
  RuntimeUnlockObject(o);
}

TEST_F(EventLookupTest, RedeclaringHidesSubclassImplementations) {
  cEvents[0] = {0, "CHANGED", nullptr, nullptr, 0, nullptr};
  AttachEventTable(c, cEvents, 1);
  RuntimeObject* o = CreateInstance(c);
  EXPECT_EQ(GetEventInstance(o, events[0].descriptor), reinterpret_cast<void*>(0xB));
  // The descriptor decides where the search begins. For the event that EvC declares itself, EvC is
  // the declaring class and its own hook answers, although EvA's event of the same name leads to
  // EvB.
  EXPECT_EQ(GetEventInstance(o, cEvents[0].descriptor), reinterpret_cast<void*>(0xC));
  RuntimeUnlockObject(o);
}

TEST_F(EventLookupTest, EventOfAnotherChainFindsNothing) {
  ClassRecord* stranger = MakeClass("EvStranger");
  AddHook(stranger, "Changed", reinterpret_cast<void*>(0x5));
  RuntimeObject* o = CreateInstance(stranger);
  // A hook of the same name is not enough: the object's class must descend from the class that
  // declares the event.
  EXPECT_EQ(GetEventInstance(o, events[0].descriptor), nullptr);
  RuntimeUnlockObject(o);
}

TEST_F(EventLookupTest, DeclaringClassDefaultCountsWhenNothingOverrides) {
  AddHook(a, "Changed", reinterpret_cast<void*>(0xA));
  RuntimeObject* plain = CreateInstance(a);
  RuntimeObject* derived = CreateInstance(c);
  EXPECT_EQ(GetEventInstance(plain, events[0].descriptor), reinterpret_cast<void*>(0xA));
  // The declaring class comes last. Its own hook serves a plain EvA object, but a subclass handler
  // replaces it for an EvC object.
  EXPECT_EQ(GetEventInstance(derived, events[0].descriptor), reinterpret_cast<void*>(0xB));
  RuntimeUnlockObject(plain);
  RuntimeUnlockObject(derived);
}

TEST(Objects, NilEventDescriptorIsReported) {
  BoxCapture boxes;
  ClassRecord* cls = MakeClass("NilEvent");
  RuntimeObject* o = CreateInstance(cls);
  // The last argument may be null when the caller does not need to know whether the handler is in
  // the object's own class.
  EXPECT_EQ(FindEventHandler(o, nullptr, nullptr), nullptr);
  EXPECT_TRUE(boxes.SawAssertion("objects", 5398));
  EXPECT_EQ(FindEventHandler(nullptr, nullptr, nullptr), nullptr);
  RuntimeUnlockObject(o);
}

TEST(Objects, DebugInstanceSurvivesTheCallersRelease) {
  // Each call hands out a reference the caller owns and releases; the runtime
  // keeps its own, so the instance stays alive and the allocator intact.
  RegisterBuiltInClasses();
  RuntimeObject* first = RuntimeDebugInstance();
  ASSERT_NE(first, nullptr);
  uint32_t held = first->refCount;
  RuntimeUnlockObject(first);
  RuntimeObject* second = RuntimeDebugInstance();
  EXPECT_EQ(second, first);
  // An equal count after one release and one new call shows that each call adds exactly one
  // reference.
  EXPECT_EQ(second->refCount, held);
  RuntimeUnlockObject(second);
  // A freed instance would sit on a free list: the next block of its size
  // would be carved from it and its link read as garbage.
  void* a = SmallAllocate(24, false);
  void* b = SmallAllocate(24, false);
  EXPECT_NE(a, static_cast<void*>(first));
  EXPECT_NE(b, static_cast<void*>(first));
  SmallFree(a, 24);
  SmallFree(b, 24);
}

TEST(Objects, DebugRoutinesSkipTheDebugInstance) {
  RegisterBuiltInClasses();
  RuntimeObject* self = RuntimeDebugInstance();
  ASSERT_NE(self, nullptr);
  RuntimeObject* again = RuntimeDebugInstance();
  EXPECT_EQ(again, self);
  RuntimeUnlockObject(again);
  // The count leaves self out, so one new object must raise it by exactly one.
  int32_t before = RuntimeDebugObjectCount(self);
  ClassRecord* named = MakeClass("DebugNamed");
  ClassRecord* anonymous = MakeClass(nullptr, named);
  RuntimeObject* o = CreateInstance(anonymous);
  EXPECT_EQ(RuntimeDebugObjectCount(self), before + 1);
  // The newest object other than self is at 0, even though self may be newer.
  EXPECT_EQ(RuntimeDebugObjectID(self, 0), static_cast<uint32_t>(reinterpret_cast<uintptr_t>(o)) ^ 0x15C7A3u);
  RuntimeString* name = RuntimeDebugObjectClass(self, 0);
  // The class of the object has no name, so the name comes from its superclass.
  EXPECT_EQ(str::equalsCText(name, "DebugNamed"), 0);
  str::release(name);
  EXPECT_EQ(RuntimeDebugObjectRefs(self, 0), 1u);
  // There are before + 1 objects, with indexes 0 to before, so this index is one past the last.
  EXPECT_EQ(RuntimeDebugObjectID(self, before + 1), 0u);
  EXPECT_EQ(RuntimeDebugObjectRefs(self, -1), 0u);
  RuntimeUnlockObject(o);
}

}  // namespace
