// The window description reader on whole and damaged descriptions, and the
// text rules of the property types.
#include <gtest/gtest.h>

#include "base/memory/memory.h"
#include "base/strings/string.h"
#include "runtime/objects/class_records.h"
#include "runtime/objects/properties.h"
#include "tests/ui/description_builder.h"
#include "ui/descriptions/description_reader.h"

using namespace vx;
using namespace vx::ui;
using uitest::StreamWriter;

namespace {
// Feeds hand-built streams to the description reader and compares the fields that come out, then
// checks that freeing gives the memory back. Damaged streams have to fail with a message and leave
// no arrays behind. The later tests need no description: they check how text becomes integers and
// booleans, and how a property is looked up through a class and its superclass.
std::string T(RuntimeString* s) { return std::string(vx::str::text(s), vx::str::length(s)); }
}

// Every string read (pairs, control pairs, the four of a binding) is given
// back when the description is freed: the small-block count returns.
TEST(DescriptionReader, ReadsPairsControlsAndBindings) {
  StreamWriter w;
  w.Number(2).Number(5).Text("Title").Text("Hello").Text("Frame").Text("1");
  // One control of class 18 with two pairs; the class comes before the pair count here.
  w.Number(1).Number(18).Number(2).Text("Name").Text("PushButton1").Text("Index").Text("-2147483648");
  // One binding: source 0 with argument "a", target 1 with argument "b", binder class 7, then the
  // source part and the target part.
  w.Number(1).Number(0).Text("a").Number(1).Text("b").Number(7).Text("Text").Text("Value");
  std::vector<unsigned char> d = w.Description();
  // Taken once the stream is built, so the comparison at the end covers what the reader allocates
  // and not what the writer did.
  int32_t before = RuntimeDebugMemoryUsed();
  WindowDescription out;
  const char* problem = nullptr;
  ASSERT_TRUE(ReadWindowDescription(d.data(), static_cast<uint32_t>(d.size()), &out, &problem)) << problem;
  EXPECT_EQ(out.classIndex, 5);
  ASSERT_EQ(out.pairCount, 2);
  EXPECT_EQ(T(out.pairs[0].name), "Title");
  EXPECT_EQ(T(out.pairs[1].value), "1");
  ASSERT_EQ(out.controlCount, 1);
  EXPECT_EQ(out.controls[0].classIndex, 18);
  EXPECT_EQ(T(out.controls[0].pairs[1].value), "-2147483648");
  ASSERT_EQ(out.bindingCount, 1);
  EXPECT_EQ(out.bindings[0].target, 1);
  EXPECT_EQ(out.bindings[0].binderClass, 7);
  EXPECT_EQ(T(out.bindings[0].targetPart), "Value");
  EXPECT_EQ(T(out.bindings[0].sourcePart), "Text");
  EXPECT_EQ(T(out.bindings[0].sourceArgument), "a");
  EXPECT_EQ(T(out.bindings[0].targetArgument), "b");
  FreeWindowDescription(&out);
  EXPECT_EQ(RuntimeDebugMemoryUsed(), before);
}

// The cases are bare streams without a length word, so each refusal comes from the content and not
// from a wrong length.
TEST(DescriptionReader, DamageIsRefusedWithAMessage) {
  struct Case {
    const char* what;
    std::vector<unsigned char> stream;
  };
  auto huge = [] {
    StreamWriter w;
    w.Number(0x7FFFFFFF).Number(1);
    return w.Bytes();
  };
  auto negative = [] {
    StreamWriter w;
    w.Number(-1).Number(1);
    return w.Bytes();
  };
  // Promises three pairs but holds one.
  auto shortPairs = [] {
    StreamWriter w;
    w.Number(3).Number(1).Text("a").Text("b");
    return w.Bytes();
  };
  auto manyControls = [] {
    StreamWriter w;
    w.Number(0).Number(1).Number(1000000);
    return w.Bytes();
  };
  // The first four numbers are a complete description with no pairs, controls or bindings; the 9
  // is one value too many.
  auto trailing = [] {
    StreamWriter w;
    w.Number(0).Number(1).Number(0).Number(0).Number(9);
    return w.Bytes();
  };
  // Ends after the control count: the binding count is required even when there are no bindings.
  auto noBindings = [] {
    StreamWriter w;
    w.Number(0).Number(1).Number(0);
    return w.Bytes();
  };
  // Announces two controls, and the stream ends inside the first one, after a pair's name and
  // before its value.
  auto cutControl = [] {
    StreamWriter w;
    w.Number(0).Number(1).Number(2).Number(3).Number(1).Text("Name");
    return w.Bytes();
  };
  const Case cases[] = {
      {"empty", {}},
      {"huge pair count", huge()},
      {"negative pair count", negative()},
      {"pairs cut short", shortPairs()},
      {"control count the bytes cannot hold", manyControls()},
      {"bytes after the bindings", trailing()},
      {"binding count missing", noBindings()},
      {"control cut in the middle", cutControl()},
  };
  for (const Case& c : cases) {
    WindowDescription out;
    const char* problem = nullptr;
    EXPECT_FALSE(ReadDescriptionStream(c.stream.data(), static_cast<int32_t>(c.stream.size()), &out, &problem))
        << c.what;
    EXPECT_NE(problem, nullptr) << c.what;
    // A refused description leaves both arrays null, which is why the loop has no call to free it.
    EXPECT_EQ(out.pairs, nullptr);
    EXPECT_EQ(out.controls, nullptr);
  }
}

TEST(DescriptionReader, LengthWordMustFitTheBytesAvailable) {
  std::vector<unsigned char> d = uitest::Describe(1, {}, {});
  WindowDescription out;
  const char* problem = nullptr;
  // One byte short, so the length word asks for more than is there. The next call passes 3 bytes,
  // too few for the word itself.
  EXPECT_FALSE(ReadWindowDescription(d.data(), static_cast<uint32_t>(d.size() - 1), &out, &problem));
  EXPECT_FALSE(ReadWindowDescription(d.data(), 3, &out, &problem));
  EXPECT_TRUE(ReadWindowDescription(d.data(), static_cast<uint32_t>(d.size()), &out, &problem));
  FreeWindowDescription(&out);
}

TEST(PropertyText, IntegerAndBooleanRules) {
  struct Case {
    const char* text;
    int32_t value;
  };
  // Characters that are neither digits nor a minus are passed over, so "1 0" gives 10 and "x7y"
  // gives 7. A second minus does not turn the sign back: "--3" gives -3. Text without digits gives
  // 0.
  const Case ints[] = {{"416", 416}, {"1,234", 1234}, {"1 0", 10}, {"-2147483648", INT32_MIN}, {"-5", -5},
                       {"x7y", 7}, {"", 0}, {"--3", -3}};
  for (const Case& c : ints) EXPECT_EQ(IntegerFromText(c.text, static_cast<int32_t>(strlen(c.text))), c.value) << c.text;
  struct B {
    const char* text;
    uint32_t value;
  };
  const B bools[] = {{"True", 1}, {"true", 1}, {"TRUE", 1}, {"yes", 0}, {"False", 0}, {"Truex", 0}, {"", 0}};
  for (const B& b : bools) {
    RuntimeString* s = vx::str::makeC(b.text);
    // Starts at 9, which is neither result, so a conversion that left it unwritten would show.
    // Text other than "true" in some letter case gives 0 and still counts as converted.
    uint32_t v = 9;
    EXPECT_TRUE(kBooleanType.fromText(s, &v));
    EXPECT_EQ(v, b.value) << b.text;
    vx::str::release(s);
  }
  // These two types have no conversion from text, so code that calls fromText through a type has
  // to test it for null first.
  EXPECT_EQ(kSingleType.fromText, nullptr);
  EXPECT_EQ(kDoubleType.fromText, nullptr);
}

TEST(PropertyTables, SubclassEntriesHideTheSuperclass) {
  ClassRecord* base = vx::NewClassRecord("PropBase");
  ClassRecord* sub = vx::NewClassRecord("PropSub");
  sub->superclass = base;
  // The last number of each entry, 1 to 3 over both tables, tells the lookups below which entry
  // was found.
  static const PropertyEntry baseTable[] = {{0, "Caption", &kStringType, nullptr, nullptr, 1},
                                            {0, "Left", &kIntegerType, nullptr, nullptr, 2}};
  static const PropertyEntry subTable[] = {{0, "caption", &kStringType, nullptr, nullptr, 3}};
  AttachPropertyTable(base, baseTable, 2);
  AttachPropertyTable(sub, subTable, 1);
  // Letter case is ignored: "CAPTION" finds the subclass's "caption" with 3 before the
  // superclass's 1. "left" is missing from the subclass table, so the search goes on to the
  // superclass and finds 2.
  EXPECT_EQ(FindProperty(sub, "CAPTION", 7)->parameter, 3);
  EXPECT_EQ(FindProperty(sub, "left", 4)->parameter, 2);
  EXPECT_EQ(FindProperty(base, "Caption", 7)->parameter, 1);
  EXPECT_EQ(FindProperty(sub, "Top", 3), nullptr);
}
