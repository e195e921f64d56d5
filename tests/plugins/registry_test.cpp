// What plug-ins register while their entry runs, driven as a plug-in drives
// it: the declaration grammar, the versions, class linking with superclasses
// from later plug-ins, standard accessors, constants, event instances, and
// the members deferred imports bind to.
#include <gtest/gtest.h>

#include <cstring>

#include "base/strings/string.h"
#include "plugins/registry/plugin_registry.h"
#include "runtime/objects/class_records.h"
#include "runtime/objects/objects.h"
#include "runtime/objects/properties.h"
#include "runtime/startup/startup.h"
#include "tests/core/core_fixture.h"

extern "C" {
void RegisterPluginVersion(int32_t version);
void RegisterPluginExports(const void* exports);
void PluginRegisterClass(const void* definition);
void PluginRegisterClassExtension(const void* definition);
void PluginRegisterMethod(const void* definition);
RuntimeObject* PluginNewInstance(const char* className);
RuntimeString* PluginInterpretConstantValue(RuntimeString* value);
}

namespace {

using namespace vx::plugins;

// The registry calls take no handle, so every test works on the same shared registry. Resetting it
// both before and after a test keeps plug-in classes and methods of one test from being found by
// the next, even if an ASSERT ends that test early.
struct RegistryTest : ::testing::Test {
  void SetUp() override {
    vx::RegisterBuiltInClasses();
    ResetPluginRegistry();
  }
  void TearDown() override { ResetPluginRegistry(); }
};

// Takes a void pointer so that a property entry's type can be compared by address with the
// built-in type objects.
const vx::PropertyType* Builtin(const void* t) { return static_cast<const vx::PropertyType*>(t); }

TEST(Declarations, FitTheGrammarOrAreRefused) {
  vx::RegisterBuiltInClasses();
  // Refused rows name only the text and false, which leaves name, byReference and result null. A
  // valid row must fill all of them, with "" rather than null where there is no parameter or
  // result.
  static const struct {
    const char* text;
    bool valid;
    const char* name;
    int parameters;
    const char* byReference;  // one letter a parameter: R by reference, V by value
    const char* result;       // the result type's name, "" for none
  } kCases[] = {
      {"Foo(x As Integer, ByRef s As String) As Double", true, "Foo", 2, "VR", "Double"},
      {"Foo(x Integer, ByRef s As String) As Double", false},
      {"foo ( ByVal a as integer , Const b AS color ) as BOOLEAN", true, "foo", 2, "VV", "BOOLEAN"},
      {"Beep", true, "Beep", 0, "", ""},
      {"Beep()", true, "Beep", 0, "", ""},
      {"Now As Date", true, "Now", 0, "", "Date"},
      {"Pi As Double = 3.14 and anything else", true, "Pi", 0, "", "Double"},
      {"Foo(x As NoSuchClass)", false},
      {"Foo As NoSuchClass", false},
      {"Foo(x As Integer; y As Integer)", false},
      {"Foo(x As Integer", false},
      {"Foo(ByRef)", false},
      {"(x As Integer)", false},
      {"", false},
      {"Take(f As FolderItem, n As Single)", true, "Take", 2, "VV", ""},
  };
  for (const auto& c : kCases) {
    Declaration d{};
    // FindAnyClass is the lookup that turns type names into classes, so a well-formed text such as
    // "Foo As NoSuchClass" is still refused when the lookup finds nothing. Text after an equals
    // sign does not affect validity, as the Pi row shows.
    bool valid = ParseDeclaration(c.text, FindAnyClass, &d);
    ASSERT_EQ(valid, c.valid) << c.text;
    // Must come before the checks below, which dereference the strings that refused rows leave
    // null.
    if (!valid) continue;
    EXPECT_EQ(0, vx::str::equalsCText(d.name, c.name)) << c.text;
    ASSERT_EQ(d.parameterCount, c.parameters) << c.text;
    for (int i = 0; i < c.parameters; ++i) {
      EXPECT_EQ(d.parameters[i].byReference, c.byReference[i] == 'R') << c.text << " parameter " << i;
    }
    if (*c.result) {
      EXPECT_EQ(0, vx::str::equalsCText(d.resultTypeName, c.result)) << c.text;
      EXPECT_NE(d.resultType, nullptr);
    } else {
      EXPECT_EQ(d.resultType, nullptr) << c.text;
    }
    // Each successful parse is paired with one release, and the same structure may then be parsed
    // into again.
    ReleaseDeclaration(&d);
  }
  Declaration d{};
  ASSERT_TRUE(ParseDeclaration("Foo(x As Integer, ByRef s As String) As Double", FindAnyClass, &d));
  // Types resolve to the one shared object for each built-in type, so comparing addresses is
  // enough.
  EXPECT_EQ(d.parameters[0].type, &vx::kIntegerType);
  EXPECT_EQ(d.parameters[1].type, &vx::kStringType);
  EXPECT_EQ(d.resultType, &vx::kDoubleType);
  // The parameter text is kept as written between the parentheses, without the parentheses
  // themselves.
  EXPECT_EQ(0, vx::str::equalsCText(d.parameterText, "x As Integer, ByRef s As String"));
  ReleaseDeclaration(&d);
  ASSERT_TRUE(ParseDeclaration("Take(f As FolderItem)", FindAnyClass, &d));
  // For a class name the parameter's type is the class record itself, the same pointer a direct
  // lookup gives.
  EXPECT_EQ(d.parameters[0].type, vx::FindClassC("FolderItem"));
  ReleaseDeclaration(&d);
}

// Twice and Thrice are never called here. They exist to have distinct addresses that the lookups
// can be compared with.
int Twice(int x) { return 2 * x; }
int Thrice(int x) { return 3 * x; }

TEST_F(RegistryTest, VersionOneFindsMethodsByExportIndexAndIgnoresClasses) {
  // The definition below carries index 1 and so selects the second entry, Twice. Entry 0 has a
  // null address, so an index that was off by one would show up in the lookup.
  static const ExportEntry exports[] = {{0, nullptr, 0}, {0, reinterpret_cast<void*>(Twice), 0}};
  static const IndexedMethodDefinition twice = {1, "Twice(x As Integer) As Integer"};
  static ClassDefinition ignored = {0, "IgnoredAtOne", nullptr, 4};
  // This plug-in states no version before it registers anything, which makes it a version 1
  // plug-in.
  BeginPlugin();
  RegisterPluginExports(exports);
  PluginRegisterMethod(&twice);
  PluginRegisterClass(&ignored);
  EndPlugin();
  // Version 2 registers no method at all.
  static const MethodDefinition thrice = {reinterpret_cast<void*>(Thrice), nullptr, "Thrice(x As Integer) As Integer"};
  BeginPlugin();
  // The version belongs to the plug-in whose entry is running, so it has to be stated again after
  // each BeginPlugin and before the registrations that depend on it.
  RegisterPluginVersion(2);
  PluginRegisterMethod(&thrice);
  EndPlugin();
  LinkPluginClasses();
  // The letter M in front of the name asks for a method. What follows is the name from the
  // declaration, not the whole declaration text.
  EXPECT_EQ(DeferredMemberAddress("MTwice"), reinterpret_cast<void*>(Twice));
  EXPECT_EQ(DeferredMemberAddress("Mtwice"), reinterpret_cast<void*>(Twice));  // names ignore case
  EXPECT_EQ(DeferredMemberAddress("WTwice"), nullptr);                          // no setter form
  EXPECT_EQ(DeferredMemberAddress("MThrice"), nullptr);
  // The second argument is the length of the name: "IgnoredAtOne" has 12 characters.
  EXPECT_EQ(FindPluginClass("IgnoredAtOne", 12), nullptr);
  // Outside a plug-in's entry nothing registers.
  PluginRegisterMethod(&thrice);
  EXPECT_EQ(DeferredMemberAddress("MThrice"), nullptr);
}

// ValueGetter, ValueSetter, Offset, Set and Clicked only lend their addresses to the tables. The
// tests compare the pointers and never call them.
uint32_t ValueGetter(RuntimeObject*, int32_t) { return 5; }
void ValueSetter(RuntimeObject*, int32_t, uint32_t) {}
int Offset(RuntimeObject*) { return 0; }
int Set(RuntimeObject*, int) { return 0; }
void Construct(RuntimeObject* self, ClassRecord*);
// Lives outside the test because Construct reads its dataOffset. Linking writes that offset back,
// so the definition must not be const and must outlive the instances.
ClassDefinition gWidget;
// Writes 42 to the first word of Widget's own data area. The offset is valid only after
// LinkPluginClasses has filled it in, so no instance may be created before that.
void Construct(RuntimeObject* self, ClassRecord*) {
  reinterpret_cast<uint32_t*>(reinterpret_cast<char*>(self) + gWidget.dataOffset)[0] = 42;
}
void Clicked(RuntimeObject*) {}

// Gadget is registered by the first plug-in and names Widget, which only the second one brings.
// The superclass can therefore be resolved only when all entries have run.
TEST_F(RegistryTest, ClassesLinkToSuperclassesOfLaterPluginsAndExposeTheirMembers) {
  static const MethodDefinition gadgetMethods[] = {
      {reinterpret_cast<void*>(Offset), reinterpret_cast<void*>(Set), "Offset() As Integer"},
      {reinterpret_cast<void*>(Offset), nullptr, "Broken(x Integer)"},
  };
  // Gadget adds 8 bytes of data and two methods. The second method's declaration lacks As, so it
  // must be dropped without harming the first.
  static ClassDefinition gadget = {0, "Gadget", "Widget", 8, 0, nullptr, nullptr, nullptr, 0, gadgetMethods, 2};
  // The last number of the standard accessor rows is an offset within Widget's 12 data bytes:
  // Count at 0, Label at 4, On at 8. Odd names a type that does not exist.
  static const PropertyDefinition props[] = {
      {"", "Value", "Integer", 0, reinterpret_cast<void*>(ValueGetter), reinterpret_cast<void*>(ValueSetter), 0},
      {"", "Count", "Integer", 0, reinterpret_cast<void*>(kStandardAccessor), reinterpret_cast<void*>(kStandardAccessor), 0},
      {"", "Label", "String", 0, reinterpret_cast<void*>(kStandardAccessor), reinterpret_cast<void*>(kStandardAccessor), 4},
      {"", "On", "Boolean", 0, reinterpret_cast<void*>(kStandardAccessor), reinterpret_cast<void*>(kStandardAccessor), 8},
      {"", "Odd", "NoSuchType", 0, reinterpret_cast<void*>(kStandardAccessor), nullptr, 9},
  };
  // Not const, because registration writes a pointer to the constant's record into each entry that
  // parses.
  static ConstantDefinition constants[] = {{"Largest As Integer = 99", nullptr}, {"Bad(", nullptr}};
  static const ExportEntry exports[] = {{0, reinterpret_cast<void*>(Clicked), 0}};
  // The 0 is an index into the exports table, which makes Clicked the routine for Open.
  static const EventInstanceDefinition events[] = {{"Open", 0}};
  gWidget = {0, "Widget", "", 12, 0, Construct, nullptr, props, 5, nullptr, 0, constants, 2, events, 1, nullptr};

  BeginPlugin();
  RegisterPluginVersion(3);
  PluginRegisterClass(&gadget);
  EndPlugin();
  BeginPlugin();
  RegisterPluginVersion(3);
  RegisterPluginExports(exports);
  PluginRegisterClass(&gWidget);
  // Its 4 data bytes differ from Widget's 12 on purpose: had it replaced Widget, the instance size
  // below would be 28 instead of 36.
  static ClassDefinition duplicate = {0, "widget", "", 4};
  PluginRegisterClass(&duplicate);  // a name that exists is ignored
  static ClassDefinition builtinName = {0, "FolderItem", "", 4};
  PluginRegisterClass(&builtinName);
  EndPlugin();
  // Superclasses, data offsets and instance sizes are read only after this call, once both
  // plug-ins have ended.
  LinkPluginClasses();

  ClassRecord* widget = FindAnyClass("WIDGET", 6);
  ClassRecord* g = FindAnyClass("Gadget", 6);
  ASSERT_NE(widget, nullptr);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(FindAnyClass("FolderItem", 10), vx::FindClassC("FolderItem"));
  // Widget has no superclass and its data starts at 24. Its 12 bytes end at 36, where Gadget's
  // data begins, and Gadget's 8 bytes bring the instance to 44.
  EXPECT_EQ(gWidget.dataOffset, 24u);
  EXPECT_EQ(widget->instanceSize, 36u);
  EXPECT_EQ(g->superclass, widget);
  EXPECT_EQ(gadget.dataOffset, 36u);
  EXPECT_EQ(g->instanceSize, 44u);

  // Deferred imports: class members by kind.
  EXPECT_EQ(DeferredMemberAddress("GWidget!Value"), reinterpret_cast<void*>(ValueGetter));
  // S asks for a property's setter and G for its getter. Class and member names both ignore case.
  EXPECT_EQ(DeferredMemberAddress("Swidget!value"), reinterpret_cast<void*>(ValueSetter));
  EXPECT_EQ(DeferredMemberAddress("GGadget!Value"), reinterpret_cast<void*>(ValueGetter));  // inherited
  EXPECT_EQ(DeferredMemberAddress("MGadget!Offset"), reinterpret_cast<void*>(Offset));
  // W finds the second address of a method definition, the form used for assignment, while M finds
  // the first.
  EXPECT_EQ(DeferredMemberAddress("WGadget!Offset"), reinterpret_cast<void*>(Set));
  EXPECT_EQ(DeferredMemberAddress("MGadget!Broken"), nullptr);
  // A property whose type is unknown is not registered at all, although its getter is given.
  EXPECT_EQ(DeferredMemberAddress("GWidget!Odd"), nullptr);
  EXPECT_EQ(DeferredMemberAddress("GWidget!Nothing"), nullptr);
  {
    // The inner block limits the capture to these two lookups. An unknown class and an unknown
    // kind letter are reported to the user, and both messages must mention RuntimeMain.
    coretest::BoxCapture boxes;
    EXPECT_EQ(DeferredMemberAddress("MNoClass!Offset"), nullptr);
    EXPECT_EQ(DeferredMemberAddress("QWidget!Value"), nullptr);
    ASSERT_EQ(coretest::Boxes().size(), 2u);
    for (const std::string& b : coretest::Boxes()) EXPECT_NE(b.find("RuntimeMain"), std::string::npos) << b;
  }

  // Instances: the superclass's constructor runs, standard accessors read the
  // data area at the offsets written back.
  RuntimeObject* o = PluginNewInstance("gadget");
  ASSERT_NE(o, nullptr);
  // The instance belongs to Gadget itself, even though the constructor that ran is Widget's.
  EXPECT_EQ(o->cls, g);
  // Looks properties up on Gadget, so each one found below is inherited from Widget.
  auto getter = [&](const char* name) { return vx::FindProperty(g, name, int32_t(std::strlen(name))); };
  const vx::PropertyEntry* count = getter("Count");
  ASSERT_NE(count, nullptr);
  // A standard accessor's parameter is the final offset in the object: Widget's data offset 24
  // plus the declared 0.
  EXPECT_EQ(count->parameter, 24);
  // 42 is what Construct stored, so constructor and accessor agree on the place.
  EXPECT_EQ(count->getter(o, count->parameter), 42u);
  count->setter(o, count->parameter, 7);
  EXPECT_EQ(count->getter(o, count->parameter), 7u);
  const vx::PropertyEntry* label = getter("Label");
  RuntimeString* hello = vx::str::makeC("hello");
  // Property values travel as 32-bit words, so a string is passed as its pointer squeezed into
  // one.
  label->setter(o, label->parameter, uint32_t(reinterpret_cast<uintptr_t>(hello)));
  RuntimeString* got = reinterpret_cast<RuntimeString*>(uintptr_t(label->getter(o, label->parameter)));
  EXPECT_EQ(got, hello);
  // The getter's result is released as a reference of its own, separate from the one held in
  // hello.
  vx::str::release(got);
  // Storing 0 empties the property before the test gives up its own reference to the string.
  label->setter(o, label->parameter, 0);
  vx::str::release(hello);
  const vx::PropertyEntry* on = getter("On");
  // The low byte of 0x100 is zero, so a setter that merely kept that byte would read back false.
  on->setter(o, on->parameter, 0x100);  // any non-zero is true
  EXPECT_EQ(on->getter(o, on->parameter), 1u);
  EXPECT_EQ(Builtin(on->type), &vx::kBooleanType);
  vx::ReleaseObject(o);
  EXPECT_EQ(PluginNewInstance("NoSuchClass"), nullptr);

  // The constant's record was written back; the one that does not parse not.
  ASSERT_NE(constants[0].registered, nullptr);
  EXPECT_EQ(0, vx::str::equalsCText(constants[0].registered->declaration.name, "Largest"));
  // The value is kept as text, without the equals sign and the spaces around it.
  EXPECT_EQ(0, vx::str::equalsCText(constants[0].registered->valueText, "99"));
  EXPECT_EQ(constants[1].registered, nullptr);
  // The event instance is the class's implementation of Open.
  ASSERT_NE(widget->hookList, nullptr);
  EXPECT_EQ(0, vx::str::equalsCText(widget->hookList->name, "Open"));
  EXPECT_EQ(widget->hookList->routine, reinterpret_cast<void*>(Clicked));
}

TEST_F(RegistryTest, AClassExtensionAddsMembersToAClassThatExists) {
  static const MethodDefinition extra[] = {{reinterpret_cast<void*>(Offset), nullptr, "Extra() As Integer"}};
  // An extension names an existing class and brings only members: no superclass and 0 bytes of
  // data, so existing instances keep their layout.
  static ClassDefinition extension = {0, "FolderItem", nullptr, 0, 0, nullptr, nullptr, nullptr, 0, extra, 1};
  static ClassDefinition nowhere = {0, "NoSuchClassAnywhere", nullptr, 0, 0, nullptr, nullptr, nullptr, 0, extra, 1};
  BeginPlugin();
  // The version is looked at when the call is made. The same definition is ignored here and
  // accepted after RegisterPluginVersion(3) within the same entry.
  PluginRegisterClassExtension(&extension);  // version 1: ignored
  EXPECT_EQ(DeferredMemberAddress("MFolderItem!Extra"), nullptr);
  RegisterPluginVersion(3);
  PluginRegisterClassExtension(&extension);
  // A class that is not known makes the extension do nothing, and the plug-in's entry carries on.
  PluginRegisterClassExtension(&nowhere);
  EndPlugin();
  // The member is found without LinkPluginClasses having been called in this test.
  EXPECT_EQ(DeferredMemberAddress("MFolderItem!Extra"), reinterpret_cast<void*>(Offset));
}

TEST(PluginValues, InterpretConstantValueHandsBackTheSameString) {
  RuntimeString* s = vx::str::makeC("12");
  RuntimeString* r = PluginInterpretConstantValue(s);
  EXPECT_EQ(r, s);
  // One count is from makeC and one was added by the call, which is why both r and s are released
  // although they are the same string.
  EXPECT_EQ(s->refCount, 2u);
  vx::str::release(r);
  vx::str::release(s);
  EXPECT_EQ(PluginInterpretConstantValue(nullptr), nullptr);
}

}  // namespace
