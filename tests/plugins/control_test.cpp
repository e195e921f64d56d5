// Plug-in control definitions as a plug-in registers them: the current form
// and version 1 (widened, its offset written back), versions that are
// ignored, declared events whose descriptors are written back, and the
// runtime's part of a plug-in control object.
#include <gtest/gtest.h>

#include <cstring>

#include "base/strings/string.h"
#include "plugins/controls/control_definition.h"
#include "plugins/controls/plugin_pane.h"
#include "runtime/objects/class_records.h"
#include "runtime/objects/objects.h"
#include "runtime/objects/properties.h"
#include "runtime/startup/startup.h"
#include "ui/windows/window_classes.h"

extern "C" {
void PluginRegisterControl(const void* definition);
void RegisterPluginExports(const void* exports);
CodeAddress GetEventInstance(RuntimeObject* object, EventDescriptor* event);
RuntimeObject* VOXAGetControlGraphics(RuntimeObject* control);
// The rectangle is untyped in this declaration; the test below passes four 16-bit integers.
void GetControlBounds(RuntimeObject* control, void* rectangle);
void* GetControlHWND(RuntimeObject* control);
// The colour goes in by address because the routine writes its answer over the value it finds
// there.
void VOXASetSpecialBackground(RuntimeObject* control, void* color);
}

namespace vx {
void InstallWindows();
}

namespace {

using namespace vx::plugins;

// Both counters are shared by every object whose class uses the behaviour table below, so the test
// zeroes them before it creates one.
int gConstructed = 0, gDestructed = 0;
void Construct(RuntimeObject*) { ++gConstructed; }
void Destruct(RuntimeObject*) { ++gDestructed; }
// The tests only compare the address of this function with what registration recorded; they do not
// call it.
int Nudge(RuntimeObject*, int n) { return n + 1; }

struct ControlTest : ::testing::Test {
  // The built-in control classes are registered before a test registers its own, because a plug-in
  // control is placed under RectControl.
  void SetUp() override {
    vx::InstallWindows();
    vx::ui::RegisterWindowAndControlClasses();
    SetPluginControlFinder(FindPluginControl);
  }
};

TEST_F(ControlTest, TheCurrentFormRegistersAClassUnderRectControl) {
  static const BehaviourTable behaviour = {Construct, Destruct};
  // The accessor columns hold a marker instead of the plug-in's own functions. The final 4 is an
  // offset inside the plug-in's 8 bytes of data, not inside the whole object.
  static const PropertyDefinition props[] = {
      {"", "Level", "Integer", 1, reinterpret_cast<void*>(kStandardAccessor), reinterpret_cast<void*>(kStandardAccessor), 4},
  };
  static const MethodDefinition methods[] = {{reinterpret_cast<void*>(Nudge), nullptr, "Nudge(n As Integer) As Integer"}};
  // Not const, because registration writes a descriptor into the second field. The second
  // declaration lacks its "As", which must leave its own slot null without costing the class or
  // the event before it.
  static EventDeclaration events[] = {{"Changed(level As Integer, ByRef why As String)", nullptr},
                                      {"Broken(level Integer)", nullptr}};
  // Static, since the registered class goes on pointing at this very record after the test
  // returns, and not const, since dataOffset is written back into it.
  static ControlDefinition d = {3, "Dial", 8, 0, {0, 0}, 50, 40, props, 1, methods, 1, events, 2, &behaviour, 0};
  BeginPlugin();
  PluginRegisterControl(&d);
  EndPlugin();
  // Registered as "Dial" but looked up as "dial" here and "DIAL" below: class names match without
  // regard to case.
  ClassRecord* cls = FindAnyClass("dial", 4);
  ASSERT_NE(cls, nullptr);
  EXPECT_EQ(cls, FindPluginControl("DIAL", 4));
  EXPECT_EQ(cls->superclass, vx::ui::RectControlClass());
  // The plug-in's 8 bytes follow the 92 that come before them in the object: 92 + 8 = 100.
  EXPECT_EQ(cls->instanceSize, 100u);
  EXPECT_EQ(d.dataOffset, 92u);
  EXPECT_EQ(ControlDefinitionOf(cls), &d);
  const vx::PropertyEntry* level = vx::FindProperty(cls, "Level", 5);
  ASSERT_NE(level, nullptr);
  // The entry carries the offset from the start of the object: data offset 92 plus the property's
  // own 4 gives 96.
  EXPECT_EQ(level->parameter, 96);
  // The key is "M", the class name, "!" and the method name without its parameters.
  EXPECT_EQ(DeferredMemberAddress("MDial!Nudge"), reinterpret_cast<void*>(Nudge));
  ASSERT_NE(events[0].registered, nullptr);
  EXPECT_STREQ(events[0].registered->name, "Changed");
  EXPECT_STREQ(events[0].registered->parameters, "level As Integer, ByRef why As String");
  EXPECT_EQ(events[1].registered, nullptr);  // does not parse
  // The lookup must give the same descriptor that was written back, not an equal copy, as the
  // plug-in passes that pointer to GetEventInstance.
  EXPECT_EQ(vx::FindDeclaredEvent(cls, "Changed"), events[0].registered);

  // Objects: the behaviour's constructor and destructor; no handler for the
  // event, and no pane outside a window.
  gConstructed = gDestructed = 0;
  RuntimeObject* o = vx::CreateInstance(cls);
  EXPECT_EQ(gConstructed, 1);
  EXPECT_EQ(GetEventInstance(o, events[0].registered), nullptr);
  EXPECT_EQ(GetEventInstance(o, nullptr), nullptr);
  EXPECT_EQ(GetEventInstance(nullptr, events[0].registered), nullptr);
  EXPECT_EQ(VOXAGetControlGraphics(o), nullptr);
  EXPECT_EQ(GetControlHWND(o), nullptr);
  // Filled with ones so that a zero afterwards proves the routine wrote to it.
  int16_t r[4] = {1, 1, 1, 1};
  GetControlBounds(o, r);
  EXPECT_EQ(r[0], 0);
  GetControlBounds(nullptr, r);  // nothing for nil
  // Starts as neither white nor black, so the white expected below can only have been written by
  // the call.
  uint32_t colour = 0x123456;
  VOXASetSpecialBackground(o, &colour);  // in no window, enclosed by nothing: white
  EXPECT_EQ(colour, 0xFFFFFFu);
  vx::ReleaseObject(o);
  EXPECT_EQ(gDestructed, 1);
}

TEST_F(ControlTest, VersionOneIsWidenedAndOtherVersionsAreIgnored) {
  // Version 1 names its functions by position in this table. Entry 0 is empty, so a lookup that
  // was off by one would not find Nudge.
  static const ExportEntry exports[] = {{0, nullptr, 0}, {0, reinterpret_cast<void*>(Nudge), 0}};
  // The short form has no accessor columns; its last number is the offset in the plug-in's data, 0
  // for Tint and 4 for Label.
  static const ShortPropertyDefinition props[] = {{"", "Tint", "Color", 0, 0}, {"", "Label", "String", 0, 4}};
  static const IndexedMethodDefinition methods[] = {{1, "Nudge(n As Integer) As Integer"}};
  // This form has no default width or height, so the widened definition has to supply them.
  static ControlDefinitionV1 v1 = {1, "OldKnob", 8, kControlNoWindow, {0, 0}, props, 2, methods, 1, nullptr, 0, nullptr, 0};
  static ControlDefinition v2 = {2, "VersionTwoKnob", 4};
  static ControlDefinition v0 = {0, "VersionZeroKnob", 4};
  static ControlDefinition duplicate = {3, "RectControl", 4};  // a class that exists
  BeginPlugin();
  // The table is registered before the control, whose method refers to index 1 in it.
  RegisterPluginExports(exports);
  PluginRegisterControl(&v1);
  PluginRegisterControl(&v2);
  PluginRegisterControl(&v0);
  PluginRegisterControl(&duplicate);
  EndPlugin();
  ClassRecord* cls = FindPluginControl("OldKnob", 7);
  ASSERT_NE(cls, nullptr);
  // The offset must reach the plug-in's own short record, not just the widened definition, because
  // that is the one the plug-in can read.
  EXPECT_EQ(v1.dataOffset, 92u);
  const ControlDefinition* wide = ControlDefinitionOf(cls);
  ASSERT_NE(wide, nullptr);
  EXPECT_EQ(wide->version, 4u);
  EXPECT_EQ(wide->defaultWidth, 100u);
  EXPECT_EQ(wide->defaultHeight, 100u);
  const vx::PropertyEntry* label = vx::FindProperty(cls, "Label", 5);
  ASSERT_NE(label, nullptr);
  // 92 + 4, the same sum as for a property of the current form.
  EXPECT_EQ(label->parameter, 96);
  EXPECT_NE(label->getter, nullptr);  // the standard accessors
  EXPECT_NE(label->setter, nullptr);
  EXPECT_EQ(DeferredMemberAddress("MOldKnob!Nudge"), reinterpret_cast<void*>(Nudge));
  EXPECT_EQ(FindPluginControl("VersionTwoKnob", 14), nullptr);
  EXPECT_EQ(FindPluginControl("VersionZeroKnob", 15), nullptr);
  // The name belongs to a built-in class, so the duplicate must not become a plug-in control.
  EXPECT_EQ(FindPluginControl("RectControl", 11), nullptr);
  // No window of its own: no CreatePane hook.
  for (const HookEntry* h = cls->hookList; h; h = h->next) EXPECT_NE(vx::str::equalsCText(h->name, "CreatePane"), 0);
}

}  // namespace

namespace vx {
void InstallNet();
}

extern "C" {
RuntimeString* pluginSocketRead(RuntimeObject* socket, int32_t count);
RuntimeString* pluginSocketReadAll(RuntimeObject* socket);
RuntimeString* pluginSocketLookahead(RuntimeObject* socket);
}

namespace {

// A plug-in reads a Socket as application code does: nothing has arrived on
// one that never connected.
TEST(PluginSockets, ReadAsApplicationCodeDoes) {
  // The Socket class has to be installed before it can be found by name.
  vx::InstallNet();
  ClassRecord* socketClass = vx::FindClassC("Socket");
  ASSERT_NE(socketClass, nullptr);
  RuntimeObject* s = vx::CreateInstance(socketClass);
  EXPECT_EQ(pluginSocketLookahead(s), nullptr);
  EXPECT_EQ(pluginSocketRead(s, 10), nullptr);
  EXPECT_EQ(pluginSocketReadAll(s), nullptr);
  vx::ReleaseObject(s);
}

}  // namespace
