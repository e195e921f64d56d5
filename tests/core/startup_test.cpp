/*
 * Checks application startup and quitting against hand-made class descriptions. Helpers write
 * records as 32-bit words into a data section and return their addresses; Descriptor joins these
 * into a class list and an item list, and its own address goes to RuntimeInit, or to
 * BuildApplicationClasses and then BuildProjectItems. Application handlers append words to one
 * shared trace string, so a test checks the order of events by comparing text. Since addresses are
 * stored as uint32_t, code and data must lie where 32 bits can reach them. The fixture announces
 * the section bounds first and resets the runtime's global state afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core_fixture.h"
#include "base/memory/assertion.h"
#include "tests/runtime/box_capture.h"
#include "image_builder.h"
#include "base/platform/platform.h"
#include "runtime/exceptions/exceptions.h"
#include "runtime/loader/image_bounds.h"
#include "runtime/loop/event_loop.h"
#include "runtime/objects/class_table.h"
#include "runtime/objects/objects.h"
#include "runtime/startup/startup.h"
#include "runtime/startup/startup_settings.h"
#include "settings_builder.h"

using namespace vx;
using namespace coretest;

namespace {

// Shared by the handlers below and cleared in SetUp. Every word ends in a space, so expected texts
// do too: "ctor Open ".
std::string gTrace;

void AppConstructor(RuntimeObject*, ClassRecord*) { gTrace += "ctor "; }
void AppOpen(RuntimeObject* app) {
  gTrace += "Open ";
  // The application object must already be reachable through ApplicationObject() when Open runs.
  EXPECT_EQ(app, ApplicationObject());
}
void AppActivate(RuntimeObject*) { gTrace += "Activate "; }
void AppNewDocument(RuntimeObject*) { gTrace += "NewDocument "; }
void AppClose(RuntimeObject*) {
  gTrace += "Close ";
  EXPECT_FALSE(QuitSequence());  // no quit inside the quit
}
void ItemConstructor(RuntimeObject*, ClassRecord*) { gTrace += "item "; }
void AppOpenDocument(RuntimeObject* app, RuntimeObject* item) {
  gTrace += "OpenDocument ";
  EXPECT_EQ(app, ApplicationObject());
  EXPECT_NE(item, nullptr);
}

using Plain = void (*)();
// Brings handlers of differing signatures to one pointer type, so that Routine can turn them into
// an address word. The cast drops the parameter types: the compiler will not notice a handler
// placed under a hook that passes other arguments.
template <class F>
uint32_t R(F f) {
  return Routine(reinterpret_cast<Plain>(f));
}

// Plain description of a class entry, which ClassEntry turns into words. Class references in it
// are positions in the descriptor's class list, not addresses.
struct ClassEntrySpec {
  uint32_t size = 24;
  std::string name;
  // The default means no superclass. Other values must be positions in the class list: 5 in a list
  // of one is refused.
  uint32_t superIndex = 0xFFFFFFFF;
  uint32_t constructor = 0, destructor = 0;
  // The constructor and destructor words are written only when this is set; otherwise their values
  // are dropped.
  bool hasRoutines = false;
  bool isInterface = false;
  std::vector<uint32_t> interfaces;
  std::vector<std::pair<std::string, uint32_t>> methods;
  struct Hook {
    std::string name;
    uint32_t routine, id;
  };
  std::vector<Hook> hooks;
  std::vector<uint32_t> vtable;
};

// Lists are a count followed by their elements, and the reader finds a field only by walking past
// the earlier ones. The shortest entry is eleven words; a default spec gives 0, 24, 0, 0xFFFFFFFF
// and seven zeros.
uint32_t ClassEntry(DataSectionBuilder& b, const ClassEntrySpec& s) {
  uint32_t name = s.name.empty() ? 0 : b.String(s.name);
  // Names go into the section before the entry, because the entry holds their addresses and is
  // written in one piece at the end.
  std::vector<uint32_t> methodNames;
  for (auto& m : s.methods) methodNames.push_back(b.String(m.first));
  std::vector<uint32_t> hookNames;
  for (auto& h : s.hooks) hookNames.push_back(b.String(h.name));
  std::vector<uint32_t> w = {0, s.size, name, s.superIndex, s.hasRoutines ? 1u : 0u};
  if (s.hasRoutines) {
    w.push_back(s.constructor);
    w.push_back(s.destructor);
  }
  w.push_back(s.isInterface ? 1 : 0);
  w.push_back(static_cast<uint32_t>(s.interfaces.size()));
  for (uint32_t i : s.interfaces) w.push_back(i);
  w.push_back(static_cast<uint32_t>(s.methods.size()));
  for (size_t i = 0; i < s.methods.size(); ++i) {
    w.push_back(methodNames[i]);
    // A method takes one word in an interface and two in a class, so the interface flag has to
    // come before this list.
    if (!s.isInterface) w.push_back(s.methods[i].second);
  }
  w.push_back(static_cast<uint32_t>(s.hooks.size()));
  for (size_t i = 0; i < s.hooks.size(); ++i) {
    w.push_back(hookNames[i]);
    w.push_back(s.hooks[i].routine);
    w.push_back(s.hooks[i].id);
  }
  w.push_back(0);  // menu handlers
  w.push_back(static_cast<uint32_t>(s.vtable.size()));
  for (uint32_t v : s.vtable) w.push_back(v);
  return b.Words(w);
}

// An entry of kind 1 holds just a name. Its slot gets the class the runtime already has under that
// name, and no new class is made.
uint32_t NamedEntry(DataSectionBuilder& b, const char* name) { return b.Words({1, b.String(name)}); }

uint32_t SettingsItem(DataSectionBuilder& b, const SettingsFixture& fixture) {
  std::vector<unsigned char> bytes = BuildSettings(fixture);
  // The record holds the length of the settings but no pointer to them, so the bytes must be added
  // right after these words with nothing in between.
  uint32_t item = b.Words({4, 0, static_cast<uint32_t>(bytes.size())});
  b.Bytes(bytes);
  return item;
}

// Two classes at a and b with no items give the words 2, a, b, 0. A class's position in the list,
// from 0, is its class index; project items are numbered from 1.
uint32_t Descriptor(DataSectionBuilder& b, const std::vector<uint32_t>& classes, const std::vector<uint32_t>& items) {
  std::vector<uint32_t> w = {static_cast<uint32_t>(classes.size())};
  w.insert(w.end(), classes.begin(), classes.end());
  w.push_back(static_cast<uint32_t>(items.size()));
  w.insert(w.end(), items.begin(), items.end());
  return b.Words(w);
}

class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gTrace.clear();
    ResetLoopState();
    // Routine addresses are checked against the code section, so these bounds must cover the
    // handlers that entries refer to. A new handler used in an entry belongs in this list too.
    uint32_t routines[] = {R(AppConstructor), R(AppOpen),         R(AppActivate),    R(AppNewDocument),
                           R(AppClose),       R(ItemConstructor), R(AppOpenDocument)};
    uint32_t lo = *std::min_element(std::begin(routines), std::end(routines));
    uint32_t hi = *std::max_element(std::begin(routines), std::end(routines));
    // The added 1 keeps the highest address inside the section: with handlers from 0x1000 to
    // 0x1040 the size is 0x41.
    code = {lo, hi - lo + 1};
    // Runs before a test writes its records, so data() and size() must already describe the whole
    // section here.
    SetImageSections(reinterpret_cast<void*>(static_cast<uintptr_t>(lo)), hi - lo + 1, data.data(), data.size());
  }
  // The tables, settings and services are global and would carry over into the next test. The
  // section bounds are cleared as well because they point into data, which is destroyed with the
  // fixture.
  void TearDown() override {
    ResetStartupState();
    ResetApplicationSettings();
    ResetApplicationClassTable(0);
    ResetProjectObjectTable(0);
    SetImageSections(nullptr, 0, nullptr, 0);
    StartServices() = StartupServices();
    LoopServices() = EventLoopServices();
  }
  // Superclass index 0 means that the descriptor must list the Application entry first.
  ClassEntrySpec AppClassSpec() {
    ClassEntrySpec app;
    app.name = "MyApp";
    app.size = 40;
    app.superIndex = 0;
    app.hasRoutines = true;
    app.constructor = R(AppConstructor);
    // The ids do not give the running order: Activate has 3 and NewDocument 2, yet Activate comes
    // first in MDI mode.
    app.hooks = {{"Open", R(AppOpen), 1},         {"NewDocument", R(AppNewDocument), 2},
                 {"Activate", R(AppActivate), 3}, {"Close", R(AppClose), 4},
                 {"OpenDocument", R(AppOpenDocument), 5}};
    return app;
  }
  DataSectionBuilder data;
  SectionBounds code;
};

// The descriptor has no settings item, so startup runs without MDI mode and Activate must be
// missing from the trace.
TEST_F(StartupTest, OpenThenNewDocumentOnTheApplicationSubclass) {
  uint32_t d = Descriptor(data, {NamedEntry(data, "Application"), ClassEntry(data, AppClassSpec())}, {});
  RuntimeInit(reinterpret_cast<const void*>(static_cast<uintptr_t>(d)));
  EXPECT_EQ(gTrace, "ctor Open NewDocument ");
  RuntimeObject* app = getAppObject();
  ASSERT_NE(app, nullptr);
  EXPECT_EQ(str::equalsCText(app->cls->name, "MyApp"), 0);
  EXPECT_EQ(app->cls->instanceSize, 40u);
  EXPECT_EQ(StackLimit() != 0, true);
  // Gives back the reference obtained from getAppObject.
  RuntimeUnlockObject(app);
}

TEST_F(StartupTest, DocumentEventsReachTheApplicationObject) {
  uint32_t d = Descriptor(data, {NamedEntry(data, "Application"), ClassEntry(data, AppClassSpec())}, {});
  RuntimeInit(reinterpret_cast<const void*>(static_cast<uintptr_t>(d)));
  // Drops the words written during startup, so that the comparison below covers just the direct
  // calls.
  gTrace.clear();
  RuntimeObject* app = getAppObject();
  RuntimeObject* item = CreateInstance(FindClassC("FolderItem"));
  ApplicationNewDocument(app);
  ApplicationOpenDocument(app, item);
  ApplicationNewDocument(nullptr);  // no object: nothing happens
  EXPECT_EQ(gTrace, "NewDocument OpenDocument ");
  RuntimeUnlockObject(item);
  RuntimeUnlockObject(app);
}

TEST_F(StartupTest, MdiModeSendsActivateBetweenOpenAndNewDocument) {
  SettingsFixture fixture;
  fixture.mdi = true;
  fixture.title = "Frame";
  bool opened = false;
  // The lambda captures nothing and so reaches the local flag through this static pointer, which
  // is set anew on each run.
  static bool* openedFlag;
  openedFlag = &opened;
  StartServices().openMdiFrame = [](RuntimeString* title, int32_t w, int32_t h) {
    EXPECT_EQ(str::equalsCText(title, "Frame"), 0);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    *openedFlag = true;
  };
  uint32_t d = Descriptor(data, {NamedEntry(data, "Application"), ClassEntry(data, AppClassSpec())},
                          {SettingsItem(data, fixture)});
  RuntimeInit(reinterpret_cast<const void*>(static_cast<uintptr_t>(d)));
  EXPECT_TRUE(opened);
  EXPECT_EQ(gTrace, "ctor Open Activate NewDocument ");
}

TEST(BuiltInClasses, InstanceSizesAreTheToolchains) {
  // vxlink and vx_classes.h take the sizes from this table; the runtime must
  // register the same.
  RegisterBuiltInClasses();
  // The included list expands each ordinary class to a name and size row. The control macro
  // expands to nothing, which leaves those classes out of this check.
  struct Entry {
    const char* name;
    uint32_t size;
  } table[] = {
#define VX_BUILTIN_CLASS(identifier, name, size) {name, size},
#define VX_BUILTIN_CONTROL_CLASS(identifier, name, size)
#include "tools/include/vx_builtin_classes.def"
#undef VX_BUILTIN_CLASS
#undef VX_BUILTIN_CONTROL_CLASS
  };
  for (const Entry& e : table) {
    ClassRecord* cls = FindClassC(e.name);
    ASSERT_NE(cls, nullptr) << e.name;
    EXPECT_EQ(cls->instanceSize, e.size) << e.name;
  }
}

TEST_F(StartupTest, MessagesAreCaptionedWithTheTitleInMdiModeOnly) {
  for (bool mdi : {true, false}) {
    SettingsFixture fixture;
    fixture.mdi = mdi;
    fixture.title = "Ledger";
    uint32_t d = Descriptor(data, {NamedEntry(data, "Application")}, {SettingsItem(data, fixture)});
    RuntimeInit(reinterpret_cast<const void*>(static_cast<uintptr_t>(d)));
    // Created inside the loop, so each pass counts its own boxes and expects exactly one.
    vxtest::BoxCapture boxes;
    ShowMessage("Saved.");
    ASSERT_EQ(boxes.boxes().size(), 1u);
    // Both passes carry the title "Ledger" in their settings; without MDI mode it must be ignored
    // in favour of "Message".
    EXPECT_EQ(boxes.boxes()[0].caption, mdi ? "Ledger" : "Message");
    // The loop starts the runtime twice within one test, so the first start has to be undone here
    // and cannot wait for TearDown.
    ResetStartupState();
    ResetApplicationSettings();
  }
}

TEST_F(StartupTest, NoApplicationClassMakesAPlainApplication) {
  uint32_t d = Descriptor(data, {NamedEntry(data, "Date")}, {});
  RuntimeInit(reinterpret_cast<const void*>(static_cast<uintptr_t>(d)));
  ASSERT_NE(ApplicationObject(), nullptr);
  // With no subclass in the list, the object is made directly from the built-in class. That has no
  // handlers of ours, hence the empty trace.
  EXPECT_EQ(ApplicationObject()->cls, ApplicationClassRecord());
  EXPECT_EQ(gTrace, "");
}

TEST_F(StartupTest, LastApplicationSubclassIsChosen) {
  ClassEntrySpec first = AppClassSpec();
  first.name = "FirstApp";
  first.hooks.clear();
  ClassEntrySpec second = AppClassSpec();  // a subclass of FirstApp
  second.superIndex = 1;
  ClassEntrySpec unrelated;
  unrelated.name = "Helper";
  uint32_t d = Descriptor(data, {NamedEntry(data, "Application"), ClassEntry(data, first), ClassEntry(data, second),
                                 ClassEntry(data, unrelated)},
                          {});
  RuntimeString* problem = nullptr;
  ASSERT_TRUE(BuildApplicationClasses(reinterpret_cast<const void*>(static_cast<uintptr_t>(d)), &problem));
  // The slots are 0 Application, 1 FirstApp, 2 MyApp and 3 Helper. FirstApp qualifies but is
  // followed by its own subclass, and Helper comes last but does not descend from Application, so
  // 2 is chosen.
  EXPECT_EQ(ChosenApplicationClass(), ApplicationClass(2));
}

TEST_F(StartupTest, SmallerInstanceThanSuperclassIsEnlarged) {
  ClassEntrySpec base;
  base.name = "Base";
  base.size = 64;
  ClassEntrySpec derived;
  derived.name = "Derived";
  derived.size = 28;  // smaller than Base: its fields would overlap Base's
  derived.superIndex = 0;
  ClassEntrySpec onDate;
  onDate.name = "MyDate";
  onDate.size = 24;
  // Position 2 in the list below is the Date entry, so the rule is also tried on a superclass that
  // comes from the runtime.
  onDate.superIndex = 2;
  uint32_t d = Descriptor(data, {ClassEntry(data, base), ClassEntry(data, derived), NamedEntry(data, "Date"),
                                 ClassEntry(data, onDate)},
                          {});
  RuntimeString* problem = nullptr;
  ASSERT_TRUE(BuildApplicationClasses(reinterpret_cast<const void*>(static_cast<uintptr_t>(d)), &problem));
  // Derived asks for 28 bytes and gets Base's 64; MyDate asks for 24 and gets 36 from Date.
  EXPECT_EQ(ApplicationClass(1)->instanceSize, 64u);
  EXPECT_EQ(ApplicationClass(3)->instanceSize, 36u);
}

TEST_F(StartupTest, InterfaceTablesAndVirtualTableComeFromTheEntry) {
  ClassEntrySpec iface;
  iface.name = "Shape";
  iface.isInterface = true;
  iface.methods = {{"Area", 0}};
  ClassEntrySpec impl;
  impl.name = "Square";
  impl.interfaces = {0};
  // Spelled "area" against the interface's "Area": the two must be matched without regard to case.
  impl.methods = {{"area", R(AppOpen)}};
  // The handlers serve only as recognisable addresses inside the code section; this test calls
  // none of them.
  impl.vtable = {R(AppClose), R(AppActivate)};
  uint32_t d = Descriptor(data, {ClassEntry(data, iface), ClassEntry(data, impl)}, {});
  RuntimeString* problem = nullptr;
  ASSERT_TRUE(BuildApplicationClasses(reinterpret_cast<const void*>(static_cast<uintptr_t>(d)), &problem));
  RuntimeObject* o = RuntimeNewObject(1);
  EXPECT_TRUE(RuntimeObjectIsa(o, 0));
  EXPECT_EQ(FindInterfaceVTableCode(o, 1, 0), reinterpret_cast<void*>(AppOpen));
  // Virtual table positions count from 0: 1 is the second routine, and 2 is past the end of this
  // two-entry table and gives null.
  EXPECT_EQ(FindVTableCode(o, 1), reinterpret_cast<void*>(AppActivate));
  EXPECT_EQ(FindVTableCode(o, 2), nullptr);
  RuntimeUnlockObject(o);
}

// Project item builder that ignores the item's contents, since the test needs just some object to
// find in the slot. With a count of 0 it fails and leaves *made untouched.
bool BuildPicture(const uint32_t* words, uint32_t count, RuntimeObject** made) {
  if (count < 1) return false;
  *made = CreateInstance(FindClassC("Date"));
  return true;
}

// Seven items fill numbers 1 to 7. Only the first yields a project object: the third is a null
// address, the fourth holds settings, the fifth stores its instance elsewhere, and the seventh has
// an unknown kind. Number 8 is past the end and also gives null.
TEST_F(StartupTest, ProjectItemsFillTheirSlots) {
  BoxCapture boxes;
  SetProjectItemBuilder(1, BuildPicture);
  ClassEntrySpec item;
  item.name = "Item";
  item.hasRoutines = true;
  item.constructor = R(ItemConstructor);
  // A word in the data section that receives the instance made by the kind 5 item. It must lie
  // inside the section, or the item is refused.
  uint32_t variable = data.Words({0});
  SettingsFixture fixture;
  fixture.strings = {"zero", "one"};
  uint32_t d = Descriptor(data, {ClassEntry(data, item)},
                          {data.Words({1, 0, 0}), data.Words({2, 0}), 0, SettingsItem(data, fixture),
                           data.Words({5, 0, variable}), data.Words({6, 0}), data.Words({42})});
  RuntimeString* problem = nullptr;
  const void* descriptor = reinterpret_cast<const void*>(static_cast<uintptr_t>(d));
  // Classes have to be built before items, because the kind 5 item refers to its class by index.
  ASSERT_TRUE(BuildApplicationClasses(descriptor, &problem));
  ASSERT_TRUE(BuildProjectItems(descriptor, &problem));
  RuntimeObject* picture = RuntimeProjectObject(1);
  EXPECT_NE(picture, nullptr);
  RuntimeUnlockObject(picture);
  for (int n : {2, 3, 4, 5, 6, 7, 8}) EXPECT_EQ(RuntimeProjectObject(n), nullptr) << n;
  EXPECT_EQ(gTrace, "item ");
  // The instance is read from the variable, as its project slot stays empty. Its class must be the
  // one at index 0, and the trace above shows that its constructor ran once.
  RuntimeObject* stored;
  std::memcpy(&stored, reinterpret_cast<void*>(static_cast<uintptr_t>(variable)), sizeof stored);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->cls, ApplicationClass(0));
  RuntimeUnlockObject(stored);
  // Application strings count from 0, so 1 is the second one and 2 is past the end.
  RuntimeString* one = ApplicationString(1);
  EXPECT_EQ(str::equalsCText(one, "one"), 0);
  str::release(one);
  EXPECT_EQ(ApplicationString(2), nullptr);
  EXPECT_EQ(Boxes().size(), 1u);  // the unknown kind 42
  // Removes the builder registered above, so that it does not stay in place for later tests.
  SetProjectItemBuilder(1, nullptr);
}

// An unknown name is reported in an assertion box but does not fail the build. The slot stays
// null, so later entries keep their indexes, and "date" still finds Date despite its lower case.
TEST_F(StartupTest, UnknownClassNameLeavesTheSlotEmpty) {
  BoxCapture boxes;
  uint32_t d = Descriptor(data, {NamedEntry(data, "NoSuchClass"), NamedEntry(data, "date")}, {});
  RuntimeString* problem = nullptr;
  ASSERT_TRUE(BuildApplicationClasses(reinterpret_cast<const void*>(static_cast<uintptr_t>(d)), &problem));
  EXPECT_EQ(ApplicationClass(0), nullptr);
  EXPECT_EQ(ApplicationClass(1), FindClassC("Date"));
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_NE(Boxes()[0].find("Failed Assertion: 2"), std::string::npos);
}

// Damaged descriptors: each ends with a message, never a wild read.
TEST_F(StartupTest, DamagedDescriptorsAreRefused) {
  // The makers are plain function pointers and cannot capture the fixture, so the code bounds are
  // handed to them as an argument.
  struct Case {
    const char* what;
    uint32_t (*make)(DataSectionBuilder& b, const SectionBounds& code);
  } cases[] = {
      {"superclass index out of range",
       [](DataSectionBuilder& b, const SectionBounds&) {
         ClassEntrySpec c;
         c.superIndex = 5;
         return Descriptor(b, {ClassEntry(b, c)}, {});
       }},
      {"superclass cycle",
       [](DataSectionBuilder& b, const SectionBounds&) {
         ClassEntrySpec x, y;
         // Index 0 names 1 as its superclass and 1 names 0, so a walk up the chain would not end.
         x.superIndex = 1;
         y.superIndex = 0;
         return Descriptor(b, {ClassEntry(b, x), ClassEntry(b, y)}, {});
       }},
      {"own superclass",
       [](DataSectionBuilder& b, const SectionBounds&) {
         ClassEntrySpec x;
         x.superIndex = 0;
         return Descriptor(b, {ClassEntry(b, x)}, {});
       }},
      {"interface index not earlier",
       [](DataSectionBuilder& b, const SectionBounds&) {
         ClassEntrySpec x, i;
         // The interface sits at index 1, after the class at 0 that uses it.
         x.interfaces = {1};
         i.isInterface = true;
         return Descriptor(b, {ClassEntry(b, x), ClassEntry(b, i)}, {});
       }},
      {"entry pointer outside the data section",
       [](DataSectionBuilder& b, const SectionBounds&) { return Descriptor(b, {0x10}, {}); }},
      {"class count past the section",
       [](DataSectionBuilder& b, const SectionBounds&) { return b.Words({0x40000000, 0}); }},
      {"name record outside the section",
       [](DataSectionBuilder& b, const SectionBounds&) { return Descriptor(b, {b.Words({1, 0x20})}, {}); }},
      {"name buffer outside the section",
       [](DataSectionBuilder& b, const SectionBounds&) {
         uint32_t s = b.Words({1, 0x1000, 5, 5});
         return Descriptor(b, {b.Words({1, s})}, {});
       }},
      {"name longer than its buffer",
       [](DataSectionBuilder& b, const SectionBounds&) {
         uint32_t s = b.String("abc");
         // Offset 12 is the fourth word of the string record, its length, which now far exceeds
         // the three characters stored.
         b.Patch(s + 12, 0x7FFFFFF0);
         return Descriptor(b, {b.Words({1, s})}, {});
       }},
      {"unknown entry kind",
       [](DataSectionBuilder& b, const SectionBounds&) { return Descriptor(b, {b.Words({7, 0})}, {}); }},
      {"constructor outside the code section",
       [](DataSectionBuilder& b, const SectionBounds& code) {
         ClassEntrySpec c;
         c.hasRoutines = true;
         c.constructor = static_cast<uint32_t>(code.End() + 16);
         return Descriptor(b, {ClassEntry(b, c)}, {});
       }},
      {"method count past the section",
       [](DataSectionBuilder& b, const SectionBounds&) {
         // Written by hand up to the method count, the eighth word. A class method takes 8 bytes,
         // and 0x20000000 times 8 is 2^32, which wraps to 0 in 32 bits; the count must be refused
         // all the same.
         return Descriptor(b, {b.Words({0, 24, 0, 0xFFFFFFFF, 0, 0, 0, 0x20000000})}, {});
       }},
      {"entry cut short by the section end",
       [](DataSectionBuilder& b, const SectionBounds&) {
         uint32_t d = b.Words({1, 0});
         // Points the single class entry at the last 8 bytes of the section. Two words fit there,
         // while ClassEntry writes at least eleven.
         b.Patch(d + 4, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(b.data()) + b.size() - 8));
         return d;
       }},
      {"huge instance size",
       [](DataSectionBuilder& b, const SectionBounds&) {
         ClassEntrySpec c;
         // Adding just 16 to this size wraps to 0 in 32 bits, which would turn a huge instance
         // into a tiny one.
         c.size = 0xFFFFFFF0;
         return Descriptor(b, {ClassEntry(b, c)}, {});
       }},
  };
  for (const Case& c : cases) {
    DataSectionBuilder b;
    uint32_t d = c.make(b, code);
    // Every case has its own builder, so the data bounds must be moved to it before the descriptor
    // is read.
    SetImageSections(reinterpret_cast<void*>(code.begin), code.size, b.data(), b.size());
    RuntimeString* problem = nullptr;
    EXPECT_FALSE(BuildApplicationClasses(reinterpret_cast<const void*>(static_cast<uintptr_t>(d)), &problem)) << c.what;
    EXPECT_NE(str::length(problem), 0) << c.what;
    // A refused descriptor must leave no partly filled class table behind.
    EXPECT_EQ(ApplicationClassCount(), 0) << c.what;
    str::release(problem);
  }
}

TEST_F(StartupTest, DamagedProjectItemsAreRefused) {
  struct Case {
    const char* what;
    // The first word is the item kind. The only class has index 0, so 9 is missing; the last case
    // names a valid class but an address outside the section.
    std::vector<uint32_t> item;
  } cases[] = {
      {"settings longer than the section", {4, 0, 0x7FFFFFFF}},
      {"instance of a missing class", {5, 9, 0}},
      {"instance stored outside the section", {5, 0, 0x30}},
  };
  for (const Case& c : cases) {
    DataSectionBuilder b;
    ClassEntrySpec plain;
    uint32_t d = Descriptor(b, {ClassEntry(b, plain)}, {b.Words(c.item)});
    SetImageSections(reinterpret_cast<void*>(code.begin), code.size, b.data(), b.size());
    RuntimeString* problem = nullptr;
    const void* descriptor = reinterpret_cast<const void*>(static_cast<uintptr_t>(d));
    // The class list is sound in these cases, so the failure below can come only from the item.
    ASSERT_TRUE(BuildApplicationClasses(descriptor, &problem)) << c.what;
    EXPECT_FALSE(BuildProjectItems(descriptor, &problem)) << c.what;
    EXPECT_NE(str::length(problem), 0) << c.what;
    str::release(problem);
  }
  SettingsFixture fixture;
  std::vector<unsigned char> bytes = BuildSettings(fixture);
  // Tries every shorter length, from 0 to one byte less than the whole. The last cut removes just
  // the end of the empty title's count, and even that must be refused.
  for (size_t cut = 0; cut < bytes.size(); ++cut) {
    EXPECT_FALSE(ReadApplicationSettings(bytes.data(), static_cast<int32_t>(cut))) << cut;
  }
  EXPECT_TRUE(ReadApplicationSettings(bytes.data(), static_cast<int32_t>(bytes.size())));
}

using StartupDeathTest = StartupTest;

// RuntimeInit runs in a child process, whose error output must match the text. The exit code is 0
// even for this failure, so the message is what tells it from a normal end.
TEST_F(StartupDeathTest, DamagedDescriptorEndsWithAMessage) {
  uint32_t d = Descriptor(data, {0x10}, {});
  EXPECT_EXIT(RuntimeInit(reinterpret_cast<const void*>(static_cast<uintptr_t>(d))), ::testing::ExitedWithCode(0),
              "text=The application could not be started because its class descriptions are damaged");
}

// AppClose calls QuitSequence again from inside the quit. That inner call returns false, so the
// trace holds one "Close ".
TEST_F(StartupTest, QuitSequenceSendsCloseOnceAndStopsTheLoop) {
  uint32_t d = Descriptor(data, {NamedEntry(data, "Application"), ClassEntry(data, AppClassSpec())}, {});
  RuntimeInit(reinterpret_cast<const void*>(static_cast<uintptr_t>(d)));
  gTrace.clear();
  EXPECT_TRUE(QuitSequence());
  EXPECT_EQ(gTrace, "Close ");
  EXPECT_TRUE(LoopQuitRequested());
}

TEST_F(StartupTest, RefusedQuitReturnsNormally) {
  uint32_t d = Descriptor(data, {NamedEntry(data, "Application"), ClassEntry(data, AppClassSpec())}, {});
  RuntimeInit(reinterpret_cast<const void*>(static_cast<uintptr_t>(d)));
  gTrace.clear();
  LoopServices().windowsMayClose = [] { return false; };
  // Since the windows refuse, this call must come back. Close is not sent and the loop is not told
  // to quit, so the application can go on running.
  ApplicationQuit();
  EXPECT_EQ(gTrace, "");
  EXPECT_FALSE(LoopQuitRequested());
}

void SayCleanup(void*) { PlatformLogLine("cleanup ran"); }

// The pattern is anchored at both ends, so the cleanup's line must be the entire error output; any
// message shown while quitting would fail the test.
TEST_F(StartupDeathTest, ApplicationQuitEndsSilentlyAfterTheExitCleanups) {
  uint32_t d = Descriptor(data, {NamedEntry(data, "Application"), ClassEntry(data, AppClassSpec())}, {});
  EXPECT_EXIT(
      {
        RuntimeInit(reinterpret_cast<const void*>(static_cast<uintptr_t>(d)));
        RegisterExitCleanup(nullptr, SayCleanup);
        ApplicationQuit();
      },
      ::testing::ExitedWithCode(0), "^cleanup ran\n$");
}

}  // namespace
