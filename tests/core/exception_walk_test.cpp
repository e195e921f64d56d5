// The frame walk over a small corpus of damaged frames and records: a fake
// frame chain in a local array (it must lie inside the thread's stack) and code
// bytes in a buffer registered as the code section. The walk only reads the
// code, so nothing here runs.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core_fixture.h"
#include "runtime/objects/class_table.h"
#include "runtime/exceptions/exceptions.h"
#include "runtime/loader/image_bounds.h"
#include "runtime/objects/objects.h"
#include "runtime/startup/startup.h"

using namespace vx;
using namespace coretest;

namespace {

using Bytes = std::vector<uint8_t>;

// A call-site record with nothing to release, then a function end handing
// class index 0 to the byte after the list.
const Bytes kCatching = {0xEB, 0x02, 0x2F, 0x00, 0x90, 0xC9, 0xC3, 0x2F, 4, 0, 0, 0, 0, 0, 5, 0, 0x90};
constexpr uint32_t kCatchingTarget = 16;

struct Walk {
  bool caught;
  HandlerEntry entry;
};

// Words on the stack of the test itself; w[0] is the raise routine's frame.
struct FakeStack {
  uint32_t w[1200];
  uintptr_t At(int i) const { return reinterpret_cast<uintptr_t>(&w[i]); }
};

class WalkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterBuiltInClasses();
    ResetApplicationClassTable(1);
    SetApplicationClass(0, BuiltInExceptionClass(BuiltInException::Runtime));
    exception = CreateInstance(BuiltInExceptionClass(BuiltInException::NilObject));
  }
  void TearDown() override {
    SetImageSections(nullptr, 0, nullptr, 0);
    ResetApplicationClassTable(0);
    RuntimeUnlockObject(exception);
  }
  // frames[0] is the raise routine's frame; frames[1] the application
  // function's, whose return address (in frames[0]) points at `returnAt`.
  // The application frame F is w[16] (so F - 4 is w[15]); callerStep is where
  // its saved frame pointer leads, in words from w[0].
  Walk Run(FakeStack& stack, const Bytes& code, uint32_t returnAt, int32_t callerStep = 16) {
    codeBytes = code;
    SetImageSections(codeBytes.data(), static_cast<uint32_t>(codeBytes.size()), nullptr, 0);
    stack.w[0] = static_cast<uint32_t>(stack.At(0) + static_cast<intptr_t>(callerStep) * 4);
    stack.w[1] = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(codeBytes.data()) + returnAt);
    Walk w{};
    w.caught = WalkFrames(stack.At(0), exception, &w.entry);
    return w;
  }
  RuntimeObject* exception = nullptr;
  Bytes codeBytes;
};

TEST_F(WalkTest, AnIntactRecordCatches) {
  FakeStack stack = {};
  Walk w = Run(stack, kCatching, 0);
  ASSERT_TRUE(w.caught);
  EXPECT_EQ(w.entry.frame, stack.At(16));
  EXPECT_EQ(w.entry.target, reinterpret_cast<uintptr_t>(codeBytes.data()) + kCatchingTarget);
  EXPECT_EQ(stack.w[15], static_cast<uint32_t>(reinterpret_cast<uintptr_t>(exception)));
}

TEST_F(WalkTest, CleanupsReleaseAndClearTheirLocals) {
  RuntimeString* s = S("local");
  str::retain(s);
  // Releases the string local at F - 8, then no handler: the walk goes on to
  // the caller frame 0 and ends unhandled.
  FakeStack stack = {};
  stack.w[14] = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(s));
  Walk w = Run(stack, {0xEB, 0x02, 0x2F, 0x00, 0xC9, 0xC3, 0x2F, 5, 0xFF, 0xF8, 0}, 0);
  EXPECT_FALSE(w.caught);
  EXPECT_EQ(stack.w[14], 0u);
  EXPECT_EQ(s->refCount, 1u);
  str::release(s);
}

TEST_F(WalkTest, DamagedFramesAndRecordsEndUnhandled) {
  struct Case {
    const char* what;
    Bytes code;
    uint32_t returnAt;
    int32_t callerStep;
  } cases[] = {
      {"no function end before the section ends", {0xEB, 0x02, 0x2F, 0x00, 0x90, 0x90}, 0, 16},
      {"call-site list runs off the section", {0xEB, 0x02, 0x2F, 1}, 0, 16},
      {"handler cut short", {0xEB, 0x02, 0x2F, 0x00, 0xC9, 0xC3, 0x2F, 4, 0, 0, 0, 0}, 0, 16},
      {"function-end list runs off the section", {0xEB, 0x02, 0x2F, 0x00, 0xC9, 0xC3, 0x2F, 9, 9}, 0, 16},
      {"handler target past the section", {0xEB, 0x02, 0x2F, 0x00, 0xC9, 0xC3, 0x2F, 4, 0, 0, 0, 0, 1, 0, 0}, 0, 16},
      {"handler target before the section",
       {0xEB, 0x02, 0x2F, 0x00, 0xC9, 0xC3, 0x2F, 4, 0, 0, 0xFF, 0xFF, 0xFF, 0x00, 0}, 0, 16},
      {"handler for a class index out of range",
       {0xEB, 0x02, 0x2F, 0x00, 0xC9, 0xC3, 0x2F, 4, 0x7F, 0xFF, 0, 0, 0, 5, 0, 0x90}, 0, 16},
      {"negative class index", {0xEB, 0x02, 0x2F, 0x00, 0xC9, 0xC3, 0x2F, 4, 0xFF, 0xFF, 0, 0, 0, 5, 0, 0x90}, 0, 16},
      {"frame pointing at itself", kCatching, 0, 0},
      {"frame below its callee", kCatching, 0, -4},
      {"return address not on a record", kCatching, 4, 16},
      {"return address at the section's last bytes", kCatching, static_cast<uint32_t>(kCatching.size() - 2), 16},
      // Releases before a handler that would catch: a slot that is not a
      // reference makes the whole record damaged.
      {"release slot across two words",
       {0xEB, 0x02, 0x2F, 0x00, 0xC9, 0xC3, 0x2F, 5, 0xFF, 0xFA, 4, 0, 0, 0, 0, 0, 5, 0, 0x90}, 0, 16},
      {"release of the frame's own return address",
       {0xEB, 0x02, 0x2F, 0x00, 0xC9, 0xC3, 0x2F, 6, 0x00, 0x04, 4, 0, 0, 0, 0, 0, 5, 0, 0x90}, 0, 16},
      {"release of the callee frame's return address",
       {0xEB, 0x02, 0x2F, 0x00, 0xC9, 0xC3, 0x2F, 6, 0xFF, 0xC4, 4, 0, 0, 0, 0, 0, 5, 0, 0x90}, 0, 16},
      {"call-site release at the caller's frame pointer",
       {0xEB, 0x04, 0x2F, 0x01, 0x38, 0x00, 0xC9, 0xC3, 0x2F, 4, 0, 0, 0, 0, 0, 5, 0, 0x90}, 0, 16},
  };
  for (const Case& c : cases) {
    FakeStack stack = {};
    EXPECT_FALSE(Run(stack, c.code, c.returnAt, c.callerStep).caught) << c.what;
  }
  FakeStack stack = {};
  EXPECT_TRUE(Run(stack, kCatching, 0, 16).caught);  // the intact form of the cases above
}

TEST_F(WalkTest, ALargeFrameCatchesButIsNotPassed) {
  // The application frame F lies callerStep words above the raise frame.
  struct Case {
    int32_t callerStep;
    bool caught;
  } cases[] = {{250, true}, {1024, true}, {1025, true}, {1100, true}};
  for (const Case& c : cases) {
    FakeStack stack = {};
    Walk w = Run(stack, kCatching, 0, c.callerStep);
    EXPECT_EQ(w.caught, c.caught) << c.callerStep;
    if (w.caught) EXPECT_EQ(w.entry.frame, stack.At(c.callerStep));
  }
  // A frame without a handler more than 4 KB above its callee ends the walk:
  // the catching function above it is never reached.
  struct TwoFrames {
    uint32_t w[2400];
    uintptr_t At(int i) const { return reinterpret_cast<uintptr_t>(&w[i]); }
  };
  // Code: a non-catching function (call site at 0, its end at 4) and a
  // catching one (call site at 7).
  codeBytes = {0xEB, 0x02, 0x2F, 0x00, 0xC9, 0xC3, 0x2F, 0x00};
  const size_t catchingAt = codeBytes.size();
  codeBytes.insert(codeBytes.end(), kCatching.begin(), kCatching.end());
  SetImageSections(codeBytes.data(), static_cast<uint32_t>(codeBytes.size()), nullptr, 0);
  const uintptr_t code = reinterpret_cast<uintptr_t>(codeBytes.data());
  for (int32_t step : {16, 1025}) {
    TwoFrames stack = {};
    // w[0]: raise frame -> F1 = w[step] (no handler) -> F2 = w[step + 16] (catches).
    stack.w[0] = static_cast<uint32_t>(stack.At(step));
    stack.w[1] = static_cast<uint32_t>(code);
    stack.w[step] = static_cast<uint32_t>(stack.At(step + 16));
    stack.w[step + 1] = static_cast<uint32_t>(code + catchingAt);
    HandlerEntry entry;
    EXPECT_EQ(WalkFrames(stack.At(0), exception, &entry), step == 16) << step;
  }
}

TEST_F(WalkTest, ReturnAddressesOutsideTheCodeSectionAreRuntimeFrames) {
  // The same bytes outside the registered section are not application code.
  Bytes elsewhere = kCatching;
  FakeStack stack = {};
  codeBytes = {0x90};
  SetImageSections(codeBytes.data(), 1, nullptr, 0);
  stack.w[0] = static_cast<uint32_t>(stack.At(16));
  stack.w[1] = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(elsewhere.data()));
  HandlerEntry entry;
  EXPECT_FALSE(WalkFrames(stack.At(0), exception, &entry));
  EXPECT_EQ(stack.w[15], 0u);
}

}  // namespace
