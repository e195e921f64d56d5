/*
 * Raises exceptions inside the hand-written machine code functions and checks which handler
 * receives them and which references are released on the way. The fixture first registers what the
 * frame walk needs: the classes that handler records name by index, the bounds of the code
 * section, and the strings with the message for unhandled exceptions. Where a handler catches, the
 * function returns the exception and the test owns the reference that was in the handler's slot.
 * Cases that end the process, or would do so on failure, run in a child whose exit code tells the
 * outcome.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "core_fixture.h"
#include "exception_frames.h"
#include "runtime/objects/class_table.h"
#include "runtime/exceptions/exceptions.h"
#include "runtime/loader/image_bounds.h"
#include "runtime/objects/objects.h"
#include "runtime/startup/startup.h"
#include "runtime/startup/startup_settings.h"
#include "settings_builder.h"

using namespace vx;
using namespace coretest;

namespace {

class ExceptionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterBuiltInClasses();
    raisable = FindClassC("Raisable");
    // Registered classes outlast a test, as TearDown does not remove them. Later tests in the same
    // process find them by name, and the lookup of CustomException below fills the member in both
    // cases.
    if (!raisable) {
      raisable = MakeClass("Raisable");
      raisable->isInterface = 1;
      RegisterClass(raisable);
      custom = MakeClass("CustomException", BuiltInExceptionClass(BuiltInException::Runtime));
      PrependInterface(custom, raisable);
      RegisterClass(custom);
    }
    custom = FindClassC("CustomException");
    // The positions are part of the machine code: its handler records hold 0 to catch a runtime
    // exception, and app_catch_by_interface names 3 and then 2. Reordering the table changes what
    // those functions catch.
    ResetApplicationClassTable(5);
    SetApplicationClass(0, BuiltInExceptionClass(BuiltInException::Runtime));
    SetApplicationClass(1, BuiltInExceptionClass(BuiltInException::NilObject));
    SetApplicationClass(2, raisable);
    SetApplicationClass(3, BuiltInExceptionClass(BuiltInException::IllegalCast));
    SetApplicationClass(4, custom);
    // A return address counts as application code only inside this range; without it the walk
    // would find no records and no handler.
    SetImageSections(core_app_begin, static_cast<uint32_t>(core_app_end - core_app_begin), nullptr, 0);
    SettingsFixture fixture;
    // The message template is the fifth string, so four empty ones stand before it.
    fixture.strings = {"", "", "", "", kUnhandledTemplate};
    ASSERT_TRUE(UseSettings(fixture));
  }
  void TearDown() override {
    SetImageSections(nullptr, 0, nullptr, 0);
    ResetApplicationClassTable(0);
    // The stack check test leaves a limit near its own stack pointer, which would make later
    // checks raise.
    SetStackLimit(0);
  }
  // Compares the exact class, so a subclass does not match, and nil gives false.
  static bool IsClass(RuntimeObject* o, BuiltInException which) {
    return o && o->cls == BuiltInExceptionClass(which);
  }
  ClassRecord* raisable = nullptr;
  ClassRecord* custom = nullptr;
};

// The string starts with three references. Levels 1 and 2 store the pointer without retaining it,
// so the two added here stand for theirs, and the walk releases one for each frame. A count of 1
// at the end shows that neither was skipped or released twice.
TEST_F(ExceptionTest, HandlerThreeFramesUpReleasesAbandonedStringsOnce) {
  RuntimeString* s = S("held by two frames");
  str::retain(s);
  str::retain(s);  // one reference for each string local of the two frames
  int32_t live = LiveObjectCount();
  RuntimeObject* caught = app_catch_three_down(s);
  ASSERT_TRUE(IsClass(caught, BuiltInException::NilObject));
  EXPECT_EQ(caught->refCount, 1u);  // the handler's slot holds the only one
  EXPECT_EQ(s->refCount, 1u);
  RuntimeUnlockObject(caught);
  EXPECT_EQ(LiveObjectCount(), live);
  str::release(s);
}

// The first handler wants index 3, an illegal cast, and is passed over. The second names the
// interface at index 2, which matches because CustomException implements it.
TEST_F(ExceptionTest, InterfaceHandlerCatchesImplementingClass) {
  RuntimeObject* e = CreateInstance(custom);
  RuntimeObject* caught = app_catch_by_interface(e);
  EXPECT_EQ(caught, e);
  EXPECT_EQ(e->refCount, 2u);  // ours and the slot's
  RuntimeUnlockObject(caught);
  RuntimeUnlockObject(e);
}

// The inner function returns 0x1234 if its own handler runs, so that value would mean operation 7
// had been ignored.
TEST_F(ExceptionTest, OperationSevenPassesTheExceptionToTheCaller) {
  RuntimeObject* caught = app_catch_past_operation7();
  ASSERT_NE(caught, reinterpret_cast<RuntimeObject*>(0x1234));
  EXPECT_TRUE(IsClass(caught, BuiltInException::NilObject));
  RuntimeUnlockObject(caught);
}

// An exception nothing catches ends the process with exit code 0, which a test
// run would count as a pass: these run in a child that reports what it caught.
using CaughtDeathTest = ExceptionTest;

TEST_F(CaughtDeathTest, FunctionsWithLargeFramesCatch) {
  // The 4 KB rule keeps an exception from passing a large frame; the frame's
  // own handlers still see it.
  for (RuntimeObject* (*function)() : {app_catch_with_1000_bytes_of_locals, app_catch_with_5000_bytes_of_locals}) {
    // Exit code 3 means the right exception was caught and 4 a wrong result; 0 would be the
    // runtime's own exit for an exception nobody caught. The frame of 5000 bytes is the one beyond
    // 4 KB.
    EXPECT_EXIT(
        {
          RuntimeObject* caught = function();
          std::exit(IsClass(caught, BuiltInException::NilObject) ? 3 : 4);
        },
        ::testing::ExitedWithCode(3), "");
  }
}

// The count goes from 1 at creation to 2 with the inner slot and 3 with the outer one. The inner
// function's end record then releases its slot at F - 4, which leaves 2.
TEST_F(CaughtDeathTest, ReraiseFromAHandlerReachesTheCaller) {
  EXPECT_EXIT(
      {
        RuntimeObject* e = CreateInstance(custom);
        RuntimeObject* caught = app_reraise_from_handler(e);
        // Ours and the outer slot's: the inner slot's reference went with its frame.
        std::exit(caught == e && e->refCount == 2u ? 3 : 4);
      },
      ::testing::ExitedWithCode(3), "");
}

// The machine code never releases the string itself, so the count falls from 2 to 1 only through
// the call's record, operation 1 with offset 0.
TEST_F(ExceptionTest, CallSiteReleasesAStringArgument) {
  RuntimeString* s = S("argument");
  str::retain(s);  // the reference the caller would have released after the call
  RuntimeObject* caught = app_release_argument(s);
  EXPECT_TRUE(IsClass(caught, BuiltInException::NilObject));
  EXPECT_EQ(s->refCount, 1u);
  RuntimeUnlockObject(caught);
  str::release(s);
}

// With delta 0 the limit equals the stack pointer at the call, which is not below it. With delta 4
// the limit lies four bytes higher, and the check raises.
TEST_F(ExceptionTest, StackCheckAtTheLimitDoesNotRaise) {
  core_limit_delta = 0;
  EXPECT_EQ(app_stack_check(), nullptr);
  core_limit_delta = 4;
  RuntimeObject* caught = app_stack_check();
  EXPECT_TRUE(IsClass(caught, BuiltInException::StackOverflow));
  RuntimeUnlockObject(caught);
  EXPECT_FALSE(StackPointerBelowLimit(100, 100));
  EXPECT_TRUE(StackPointerBelowLimit(99, 100));
  EXPECT_FALSE(StackPointerBelowLimit(1, 0));  // a thread without a limit
}

// The record holds operation 3. The captured box answers Continue, so the walk carries on after
// the report and still reaches the function's handler.
TEST_F(ExceptionTest, InvalidCallSiteOperationIsReportedAndIgnored) {
  BoxCapture boxes;
  RuntimeObject* caught = app_invalid_callsite_op();
  EXPECT_TRUE(boxes.SawAssertion("win32exception", 105));
  EXPECT_TRUE(IsClass(caught, BuiltInException::NilObject));
  RuntimeUnlockObject(caught);
}

// Each %1 becomes the class name, also when it occurs twice; a class without a name gives an empty
// text, and a lone % at the end stays as it is.
TEST_F(ExceptionTest, UnhandledMessageUsesTheTemplate) {
  struct Case {
    const char* tmpl;
    ClassRecord* cls;
    const char* text;
  } cases[] = {
      {kUnhandledTemplate, BuiltInExceptionClass(BuiltInException::OutOfBounds),
       "An exception of class OutOfBoundsException was not handled.\rThe application must shut down."},
      {"%1 and %1", BuiltInExceptionClass(BuiltInException::TypeMismatch), "typeMismatchException and typeMismatchException"},
      {"No placeholder", BuiltInExceptionClass(BuiltInException::NilObject), "No placeholder"},
      {"[%1]", MakeClass(nullptr, BuiltInExceptionClass(BuiltInException::Runtime)), "[]"},
      {"100%", BuiltInExceptionClass(BuiltInException::NilObject), "100%"},
  };
  for (const Case& c : cases) {
    SettingsFixture fixture;
    fixture.strings = {"", "", "", "", c.tmpl};
    ASSERT_TRUE(UseSettings(fixture));
    RuntimeObject* e = CreateInstance(c.cls);
    RuntimeString* text = UnhandledExceptionText(e);
    EXPECT_EQ(std::string(str::text(text), str::length(text)), c.text);
    str::release(text);
    RuntimeUnlockObject(e);
  }
  SettingsFixture shortTable;
  shortTable.strings = {"a", "b"};
  ASSERT_TRUE(UseSettings(shortTable));
  RuntimeObject* e = CreateInstance(BuiltInExceptionClass(BuiltInException::NilObject));
  EXPECT_EQ(UnhandledExceptionText(e), nullptr);  // fewer than five entries: empty
  RuntimeUnlockObject(e);
}

using ExceptionDeathTest = ExceptionTest;

// Exit code 0 is the expected end here, so the pattern, matched against the child's error output,
// is what proves that the message was shown.
TEST_F(ExceptionDeathTest, UnhandledShowsTheMessageAndExitsWithZero) {
  EXPECT_EXIT(app_raise_uncaught(CreateInstance(BuiltInExceptionClass(BuiltInException::NilObject))),
              ::testing::ExitedWithCode(0), "text=An exception of class NilObjectException was not handled");
}

// The pattern matches only empty error output: an End exception ends the process without a
// message.
TEST_F(ExceptionDeathTest, UnhandledEndExceptionIsSilent) {
  EXPECT_EXIT(
      {
        app_raise_uncaught(CreateInstance(BuiltInExceptionClass(BuiltInException::End)));
      },
      ::testing::ExitedWithCode(0), "^$");
}

// The first function raises with 16 as its frame pointer, the second has a handler offset of
// 0x40000000, far past the section. In both cases the walk must give up and report the original
// exception instead of following the bad value.
TEST_F(ExceptionDeathTest, DamagedFramesEndAsUnhandled) {
  EXPECT_EXIT(app_raise_corrupt_chain(), ::testing::ExitedWithCode(0), "class NilObjectException was not handled");
  EXPECT_EXIT(app_raise_bad_target(), ::testing::ExitedWithCode(0), "class NilObjectException was not handled");
  // With no code section registered nothing counts as application code.
  EXPECT_EXIT(
      {
        SetImageSections(nullptr, 0, nullptr, 0);
        app_catch_past_operation7();
      },
      ::testing::ExitedWithCode(0), "class NilObjectException was not handled");
}

}  // namespace
