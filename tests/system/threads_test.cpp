// Threads seen from application code: Run on threads of their own, the
// identifier of the last one, a counter guarded by a critical section and by
// a semaphore exact under contention, the stack check inside Run, a thread
// that cannot start, and a thread that ends holding a critical section.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <set>
#include <thread>

#include "base/strings/string.h"
#include "runtime/exceptions/exceptions.h"
#include "runtime/loader/image_bounds.h"
#include "runtime/objects/class_records.h"
#include "runtime/objects/class_table.h"
#include "runtime/objects/objects.h"
#include "runtime/startup/startup.h"
#include "system/threads/threads.h"

#if defined(_WIN32)
#define SYM(name) "_" #name
#else
#define SYM(name) #name
#endif

using namespace vx;

extern "C" {
extern const unsigned char threads_app_begin[];
extern const unsigned char threads_app_end[];
// Recurses with 256 bytes of locals a frame, calling RuntimeStackCheck in
// each, and catches (class index 0) what comes up; returns it, or nil.
RuntimeObject* app_recurse_until_caught();
}

// Laid out as the build tool does: frame pointers, a record after every call
// that may raise, the function-end records after leave/ret.
asm(".text\n"
    ".globl " SYM(threads_app_begin) "\n" SYM(threads_app_begin) ":\n"
    ".globl " SYM(app_recurse_until_caught) "\n" SYM(app_recurse_until_caught) ":\n"
    "push %ebp\n mov %esp, %ebp\n sub $8, %esp\n movl $0, -4(%ebp)\n push %ebx\n push %esi\n push %edi\n"
    "and $-16, %esp\n call threads_recurse\n .byte 0xEB, 2, 0x2F, 0\n"
    "xor %eax, %eax\n lea -20(%ebp), %esp\n pop %edi\n pop %esi\n pop %ebx\n leave\n ret\n"
    ".byte 0x2F, 4, 0, 0, 0, 0, 0, 5, 0\n"
    "mov -4(%ebp), %eax\n movl $0, -4(%ebp)\n lea -20(%ebp), %esp\n pop %edi\n pop %esi\n pop %ebx\n"
    "leave\n ret\n .byte 0x2F, 0\n"
    "threads_recurse:\n push %ebp\n mov %esp, %ebp\n sub $264, %esp\n movl $0, -4(%ebp)\n and $-16, %esp\n"
    "call " SYM(RuntimeStackCheck) "\n .byte 0xEB, 2, 0x2F, 0\n"
    "call threads_recurse\n .byte 0xEB, 2, 0x2F, 0\n"
    "leave\n ret\n .byte 0x2F, 0\n"
    ".globl " SYM(threads_app_end) "\n" SYM(threads_app_end) ":\n");

namespace {
constexpr int kRounds = 20000;
std::atomic<int> gFinished{0};
std::atomic<uint32_t> gIds[4];
std::atomic<int> gNextId{0};
int gCounter = 0;
RuntimeObject* gSection = nullptr;
RuntimeObject* gSemaphore = nullptr;
std::atomic<RuntimeObject*> gCaught{nullptr};
std::atomic<uintptr_t> gLimitSeen{0};

void RecordId(RuntimeObject*) {
  gIds[gNextId++] = OsCurrentThreadId();
  ++gFinished;
}
// Read, yield, write: without the lock the increments of the threads race.
void CountInSection(RuntimeObject*) {
  for (int i = 0; i < kRounds; ++i) {
    criticalsection_enter(gSection);
    criticalsection_enter(gSection);  // nested
    int v = gCounter;
    if ((i & 255) == 0) std::this_thread::yield();
    gCounter = v + 1;
    criticalsection_leave(gSection);
    criticalsection_leave(gSection);
  }
  ++gFinished;
}
void CountUnderSemaphore(RuntimeObject*) {
  for (int i = 0; i < kRounds; ++i) {
    semaphore_signal(gSemaphore);
    int v = gCounter;
    if ((i & 255) == 0) std::this_thread::yield();
    gCounter = v + 1;
    semaphore_release(gSemaphore);
  }
  ++gFinished;
}
void RecurseDeeply(RuntimeObject*) {
  gLimitSeen = StackLimit();
  gCaught = app_recurse_until_caught();
  ++gFinished;
}
void EndHoldingTheSection(RuntimeObject*) {
  criticalsection_enter(gSection);
  criticalsection_enter(gSection);
  ++gFinished;
}

void AddHook(ClassRecord* cls, const char* name, void* routine) {
  RuntimeString* s = str::makeC(name);
  PrependHook(cls, s, routine, 0);
  str::release(s);
}

ClassRecord* ThreadClassRunning(void (*run)(RuntimeObject*)) {
  ClassRecord* c = NewClassRecord("");
  c->superclass = FindClassC("Thread");
  c->instanceSize = sizeof(ThreadObject);
  if (run) AddHook(c, "Run", reinterpret_cast<void*>(run));
  return c;
}

bool WaitFor(int finished) {
  for (int i = 0; i < 2000 && gFinished < finished; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return gFinished >= finished;
}
// The thread's reference goes back after its Run returns.
bool WaitForCount(RuntimeObject* o, uint32_t count) {
  for (int i = 0; i < 2000 && __atomic_load_n(&o->refCount, __ATOMIC_ACQUIRE) != count; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return __atomic_load_n(&o->refCount, __ATOMIC_ACQUIRE) == count;
}

// True when a thread of the test's own enters and leaves the section within
// two seconds (it is left waiting otherwise, and the process ends with it).
bool AnotherThreadEnters(RuntimeObject* section) {
  static std::atomic<bool> entered;
  entered = false;
  std::thread other([section] {
    criticalsection_enter(section);
    entered = true;
    criticalsection_leave(section);
  });
  for (int i = 0; i < 400 && !entered; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  if (!entered) {
    other.detach();
    return false;
  }
  other.join();
  return true;
}

struct ThreadsTest : ::testing::Test {
  void SetUp() override {
    InstallThreads();
    gFinished = 0;
    gNextId = 0;
    gCounter = 0;
    for (auto& id : gIds) id = 0;
    gSection = CreateInstance(FindClassC("CriticalSection"));
    gSemaphore = CreateInstance(FindClassC("Semaphore"));
  }
  void TearDown() override {
    ReleaseObject(gSection);
    ReleaseObject(gSemaphore);
    gSection = gSemaphore = nullptr;
  }
};
}  // namespace

TEST_F(ThreadsTest, TwoRunsOfOneObjectRunOnTwoThreadsAndThreadIDIsTheLast) {
  RuntimeObject* t = CreateInstance(ThreadClassRunning(RecordId));
  EXPECT_EQ(threadID(t), 0);  // never run
  threadRun(t);
  uint32_t first = static_cast<uint32_t>(threadID(t));
  threadRun(t);
  uint32_t second = static_cast<uint32_t>(threadID(t));
  ASSERT_TRUE(WaitFor(2));
  ASSERT_TRUE(WaitForCount(t, 1));
  std::set<uint32_t> ran = {gIds[0].load(), gIds[1].load()};
  EXPECT_EQ(ran, (std::set<uint32_t>{first, second}));
  EXPECT_NE(first, second);
  EXPECT_EQ(ran.count(OsCurrentThreadId()), 0u);
  EXPECT_NE(second, 0u);
  ReleaseObject(t);
}

TEST_F(ThreadsTest, AThreadWithoutARunHandlerEndsAtOnce) {
  RuntimeObject* t = CreateInstance(ThreadClassRunning(nullptr));
  threadRun(t);
  EXPECT_NE(threadID(t), 0);
  EXPECT_TRUE(WaitForCount(t, 1));
  ReleaseObject(t);
}

TEST_F(ThreadsTest, AGuardedCounterIsExactUnderContention) {
  struct Case {
    void (*run)(RuntimeObject*);
  } cases[] = {{CountInSection}, {CountUnderSemaphore}};
  for (const Case& c : cases) {
    gFinished = 0;
    gCounter = 0;
    RuntimeObject* t = CreateInstance(ThreadClassRunning(c.run));
    for (int i = 0; i < 4; ++i) threadRun(t);
    ASSERT_TRUE(WaitFor(4));
    EXPECT_EQ(gCounter, 4 * kRounds);
    EXPECT_TRUE(WaitForCount(t, 1));
    ReleaseObject(t);
  }
  EXPECT_EQ(HeldCriticalSections(), 0);
}

TEST_F(ThreadsTest, DeepRecursionInRunRaisesTheStackCheckException) {
  ResetApplicationClassTable(1);
  SetApplicationClass(0, BuiltInExceptionClass(BuiltInException::Runtime));
  SetImageSections(threads_app_begin, static_cast<uint32_t>(threads_app_end - threads_app_begin), nullptr, 0);
  RuntimeObject* t = CreateInstance(ThreadClassRunning(RecurseDeeply));
  threadRun(t);
  ASSERT_TRUE(WaitFor(1));
  EXPECT_NE(gLimitSeen.load(), 0u);  // the thread fixed its own limit
  RuntimeObject* caught = gCaught.exchange(nullptr);
  ASSERT_NE(caught, nullptr);
  EXPECT_EQ(caught->cls, BuiltInExceptionClass(BuiltInException::StackOverflow));
  ReleaseObject(caught);
  EXPECT_TRUE(WaitForCount(t, 1));
  ReleaseObject(t);
  SetImageSections(nullptr, 0, nullptr, 0);
  ResetApplicationClassTable(0);
}

TEST_F(ThreadsTest, AThreadThatCannotStartGivesItsReferenceBack) {
  RuntimeObject* t = CreateInstance(ThreadClassRunning(RecordId));
  SetThreadStartRefused(true);
  threadRun(t);
  SetThreadStartRefused(false);
  EXPECT_EQ(threadID(t), 0);
  EXPECT_EQ(t->refCount, 1u);
  ReleaseObject(t);
}

TEST_F(ThreadsTest, ASectionLeftHeldByAnEndedThreadIsFreeForOthers) {
  RuntimeObject* t = CreateInstance(ThreadClassRunning(EndHoldingTheSection));
  threadRun(t);
  ASSERT_TRUE(WaitFor(1));
  ASSERT_TRUE(WaitForCount(t, 1));
  // Another thread (standing for the main thread at exit) gets in.
  ASSERT_TRUE(AnotherThreadEnters(gSection));
  // The hold kept the section alive: only the test's reference is left.
  EXPECT_EQ(gSection->refCount, 1u);
  ReleaseObject(t);
}

TEST_F(ThreadsTest, TheSemaphoreStartsAvailableAndNeverCountsAboveOne) {
  semaphore_release(gSemaphore);  // not taken: no effect
  semaphore_release(gSemaphore);
  semaphore_signal(gSemaphore);   // takes it
  std::atomic<bool> taken{false};
  RuntimeObject* s = gSemaphore;
  std::thread other([&] {
    semaphore_signal(s);
    taken = true;
    semaphore_release(s);
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(taken.load());
  semaphore_release(gSemaphore);
  other.join();
  EXPECT_TRUE(taken.load());
}

TEST_F(ThreadsTest, EnterTwiceAndLeaveTwiceLeavesTheSectionFree) {
  criticalsection_enter(gSection);
  criticalsection_enter(gSection);
  EXPECT_EQ(HeldCriticalSections(), 1);
  criticalsection_leave(gSection);
  criticalsection_leave(gSection);
  EXPECT_EQ(HeldCriticalSections(), 0);
  criticalsection_leave(gSection);  // not held: ignored
  EXPECT_TRUE(AnotherThreadEnters(gSection));
}
