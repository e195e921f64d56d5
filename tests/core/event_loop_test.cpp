/*
 * Drives the event loop without real windows and checks what it runs, in what order and how often.
 * Tasks, cleanups and destructors write words to one shared trace, which each test compares with
 * the expected text. The loop's outside world is a set of replaceable service functions, and idle
 * tasks can run on a fake clock, so passes are repeatable. Since all of this is global state, the
 * fixtures reset it before and after each test. Drop and disposal tests also count references and
 * live objects to show who owns what.
 */
#include <gtest/gtest.h>

#include <string>

#include "core_fixture.h"
#include "runtime/loop/event_loop.h"
#include "runtime/objects/objects.h"
#include "runtime/startup/startup_settings.h"
#include "idle_task_probe.h"
#include "settings_builder.h"

#if defined(VX_WIN32)
#include <windows.h>
#endif

using namespace vx;
using namespace coretest;

namespace {

std::string gTrace;

// Services are put back on both sides of a test, so a lambda installed by one test cannot be
// called in the next.
class LoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gTrace.clear();
    ResetLoopState();
    LoopServices() = EventLoopServices();
  }
  void TearDown() override {
    LoopServices() = EventLoopServices();
    ResetApplicationSettings();
    ResetLoopState();
  }
};

// The elapsed time is taken modulo 2^28: from 0x0FFFFFFE to 5 is 7 units, so period 7 is due and
// period 8 is not. Period 0 is due even with no time gone.
TEST(IdleClock, DueAcrossTheWrap) {
  struct Case {
    uint32_t now, last, period;
    bool due;
  } cases[] = {
      {100, 100, 0, true},   {100, 99, 2, false},        {101, 99, 2, true},
      {5, 0x0FFFFFFE, 7, true},  // the 16 ms clock wrapped at 2^28 units
      {5, 0x0FFFFFFE, 8, false}, {0, 0x0FFFFFFF, 1, true},
  };
  for (const Case& c : cases) EXPECT_EQ(IdleTaskDue(c.now, c.last, c.period), c.due) << c.now << " " << c.last;
}

uint32_t gFakeMs = 0;
uint32_t FakeClock() { return gFakeMs; }

// An idle task that notes its runs in the trace and may destroy another task.
struct TracingTask : IdleTask {
  TracingTask(const char* name, uint32_t every) : name(name) {
    // Set before registering, so the task is never on the list with an unset period.
    period = every;
    RegisterIdleTask(this);
  }
  void Run() override {
    gTrace += name;
    gTrace += ' ';
    // The victim is copied and cleared before the delete, because the task may be its own victim
    // and its members are gone afterwards.
    IdleTask* doomed = victim;
    victim = nullptr;
    delete doomed;  // may be this task: nothing of it is touched after
  }
  const char* name;
  IdleTask* victim = nullptr;
};

class IdleTaskTest : public LoopTest {
 protected:
  void SetUp() override {
    LoopTest::SetUp();
    // 1600 ms is exactly unit 100 of the 16 ms clock, which keeps the sums in the period test
    // simple.
    gFakeMs = 1600;
    SetLoopClock(FakeClock);
  }
  void TearDown() override {
    SetLoopClock(nullptr);
    LoopTest::TearDown();
  }
};

// The second pass shows the list is still whole after an entry was removed in mid-walk. The second
// task is already deleted, so only the other two are deleted at the end.
TEST_F(IdleTaskTest, ATaskThatDestroysTheNextOneEndsItsTurn) {
  TracingTask* first = new TracingTask("first", 0);
  TracingTask* second = new TracingTask("second", 0);
  TracingTask* third = new TracingTask("third", 0);
  first->victim = second;
  RunDueIdleTasks();
  EXPECT_EQ(gTrace, "first third ");
  gTrace.clear();
  RunDueIdleTasks();
  EXPECT_EQ(gTrace, "first third ");
  delete first;
  delete third;
  EXPECT_FALSE(AnyIdleTasks());
}

TEST_F(IdleTaskTest, ATaskThatDestroysItselfIsNotTouchedAgain) {
  TracingTask* self = new TracingTask("self", 0);
  TracingTask* after = new TracingTask("after", 0);
  self->victim = self;
  RunDueIdleTasks();
  EXPECT_EQ(gTrace, "self after ");
  delete after;
  EXPECT_FALSE(AnyIdleTasks());
}

// A task is due by the difference of whole units, not of milliseconds. Slow registers in unit 100
// and runs in 103 (1648 / 16) and 106 (1696 / 16); 1615 ms is still unit 100, so fast waits for
// 1616. Slow was registered first and runs first.
TEST_F(IdleTaskTest, PeriodsAreCountedIn16msUnits) {
  TracingTask slow("slow", 3);  // 48 ms
  TracingTask fast("fast", 1);
  struct Step {
    uint32_t ms;
    const char* ran;
  } steps[] = {
      {1600, ""},  // just registered: nothing is due
      {1615, ""},  // still the same 16 ms unit
      {1616, "fast "},
      {1631, ""},            // unit 101: fast ran in this unit
      {1648, "slow fast "},  // unit 103
      {1660, ""},
      {1696, "slow fast "},  // unit 106: three units after slow's last run
  };
  for (const Step& step : steps) {
    gFakeMs = step.ms;
    gTrace.clear();
    RunDueIdleTasks();
    EXPECT_EQ(gTrace, step.ran) << step.ms;
  }
}

// The limit here is the millisecond, not the 16 ms unit: 5000 and 5001 both fall in unit 312, yet
// the task, with period 0, runs again at 5001.
TEST_F(IdleTaskTest, BackgroundTaskRunsDueTasksOncePerTick) {
  TracingTask task("task", 0);
  gFakeMs = 5000;
  RuntimeBackgroundTask();
  RuntimeBackgroundTask();  // same millisecond: returns at once
  EXPECT_EQ(gTrace, "task ");
  gFakeMs = 5001;
  RuntimeBackgroundTask();
  EXPECT_EQ(gTrace, "task task ");
}

TEST_F(LoopTest, NoWindowEndsTheLoopAfterOnePass) {
  TaskProbe* task = NewTaskProbe(0);  // period 0: runs on every pass
  RuntimeRun();
  EXPECT_EQ(TaskProbeRuns(task), 1);
  DeleteTaskProbe(task);
}

// With no window but MDI on, the loop goes past the single pass of the test above.
TEST_F(LoopTest, MdiModeKeepsRunningWithoutWindows) {
  SettingsFixture fixture;
  fixture.mdi = true;
  ASSERT_TRUE(UseSettings(fixture));
  TaskProbe* task = NewTaskProbe(3);
  RuntimeRun();
  EXPECT_EQ(TaskProbeRuns(task), 3);
  DeleteTaskProbe(task);  // unregisters itself
  EXPECT_FALSE(AnyIdleTasks());
}

TEST_F(LoopTest, ShutdownClosesDescriptionWindowsThenRunsCleanups) {
  static int open;
  // Static, because the service lambdas capture nothing.
  open = 2;
  LoopServices().openDescriptionWindows = [] { return open; };
  LoopServices().closeFirstDescriptionWindow = [] {
    gTrace += "close ";
    --open;
  };
  LoopServices().releaseSound = [] { gTrace += "sound "; };
  RegisterExitCleanup(nullptr, [](void*) { gTrace += "cleanup "; });
  // The stop is requested before the loop starts, and the two open windows are still closed,
  // followed by the sound and the cleanups.
  StopLoop();
  RuntimeRun();
  EXPECT_EQ(gTrace, "close close sound cleanup ");
  RunExitCleanups();  // the list is empty afterwards
  EXPECT_EQ(gTrace, "close close sound cleanup ");
}

// Entries are told apart by their pointer. From the newest back, c was cancelled, the later a
// runs, b runs, and the first a is a repeat, which gives "a b".
TEST_F(LoopTest, DeferredDisposalOnceEachLastQueuedFirst) {
  ScheduleDisposal(&gTrace, [](void*) { gTrace += "a "; });
  static int b;
  ScheduleDisposal(&b, [](void*) { gTrace += "b "; });
  ScheduleDisposal(&gTrace, [](void*) { gTrace += "a "; });
  static int c;
  ScheduleDisposal(&c, [](void*) { gTrace += "c "; });
  CancelDisposal(&c);
  DisposeDeferred();
  EXPECT_EQ(gTrace, "a b ");
}

// The creator's reference is dropped while the object is queued, so the empty trace shows the
// queue holds its own. The loop pass then destroys it once, although it was queued twice.
TEST_F(LoopTest, ObjectQueuedTwiceIsDestroyedOnce) {
  ClassRecord* cls = MakeClass("Disposable");
  cls->destructor = [](RuntimeObject*, ClassRecord*) { gTrace += "destroyed "; };
  RuntimeObject* o = CreateInstance(cls);
  ScheduleObjectRelease(o);
  ScheduleObjectRelease(o);
  RuntimeUnlockObject(o);  // the queue's reference keeps it
  EXPECT_EQ(gTrace, "");
  StopLoop();
  RunLoopPass();
  EXPECT_EQ(gTrace, "destroyed ");
}

// A drop takes over the caller's reference to the item. Items 1 and 3 are locked first so the test
// keeps one of its own: item 1 is delivered with 2 references, and item 2, not locked, with 1.
TEST_F(LoopTest, DropsAreDeliveredInOrderAndReleased) {
  ClassRecord* target = MakeClass("DropTarget");
  static EventTableEntry events[1] = {{0, "DropObject", "obj As DragItem", nullptr, 0, nullptr}};
  AttachEventTable(target, events, 1);
  ClassRecord* handlerClass = MakeClass("DropHandler", target);
  AddHook(handlerClass, "DropObject", reinterpret_cast<void*>(+[](RuntimeObject* t, RuntimeObject* item) {
            gTrace += std::string(str::text(t->cls->name)) + "<-" + std::to_string(item->refCount) + " ";
          }));
  ClassRecord* itemClass = MakeClass("Dragged");
  RuntimeObject* window = CreateInstance(handlerClass);
  RuntimeObject* control = CreateInstance(handlerClass);
  RuntimeObject* plain = CreateInstance(target);  // no handler: the item is still released
  RuntimeObject* item1 = CreateInstance(itemClass);
  RuntimeObject* item2 = CreateInstance(itemClass);
  RuntimeObject* item3 = CreateInstance(itemClass);
  RuntimeLockObject(item1);
  RuntimeLockObject(item3);
  QueueDrop(window, nullptr, item1);
  QueueDrop(window, control, item2);
  QueueDrop(plain, nullptr, item3);
  int32_t live = LiveObjectCount();
  DeliverDrops();
  EXPECT_EQ(gTrace, "DropHandler<-2 DropHandler<-1 ");
  EXPECT_EQ(LiveObjectCount(), live - 1);  // item2 had only the queue's reference
  EXPECT_EQ(item1->refCount, 1u);
  EXPECT_EQ(item3->refCount, 1u);
  for (RuntimeObject* o : {window, control, plain, item1, item3}) RuntimeUnlockObject(o);
}

// The queue holds references to the window and the control, so the live count does not move when
// the test lets both go. After delivery all three objects are freed, hence live - 3.
TEST_F(LoopTest, ADropKeepsItsTargetsAliveUntilItIsDelivered) {
  ClassRecord* target = MakeClass("DropTarget");
  static EventTableEntry events[1] = {{0, "DropObject", "obj As DragItem", nullptr, 0, nullptr}};
  AttachEventTable(target, events, 1);
  ClassRecord* handlerClass = MakeClass("DropHandler", target);
  AddHook(handlerClass, "DropObject", reinterpret_cast<void*>(+[](RuntimeObject* t, RuntimeObject*) {
            gTrace += "delivered to a target with " + std::to_string(t->refCount) + " reference ";
          }));
  RuntimeObject* window = CreateInstance(handlerClass);
  RuntimeObject* control = CreateInstance(handlerClass);
  RuntimeObject* item = CreateInstance(MakeClass("Dragged"));
  int32_t live = LiveObjectCount();
  QueueDrop(window, control, item);
  // The window closes before the loop's pass: its members go.
  RuntimeUnlockObject(control);
  RuntimeUnlockObject(window);
  EXPECT_EQ(LiveObjectCount(), live);
  DeliverDrops();
  EXPECT_EQ(gTrace, "delivered to a target with 1 reference ");
  EXPECT_EQ(LiveObjectCount(), live - 3);
}

// A refusal must leave no quit request behind, or the loop would end although a window said no.
// The second attempt closes the windows and sets the request.
TEST_F(LoopTest, QuitSequenceRefusedByAWindowKeepsRunning) {
  LoopServices().windowsMayClose = [] { return false; };
  EXPECT_FALSE(QuitSequence());
  EXPECT_FALSE(LoopQuitRequested());
  LoopServices().windowsMayClose = [] { return true; };
  LoopServices().closeAllWindows = [] { gTrace += "closed "; };
  EXPECT_TRUE(QuitSequence());
  EXPECT_EQ(gTrace, "closed ");
  EXPECT_TRUE(LoopQuitRequested());
}

TEST_F(LoopTest, CommandLineIsAString) {
  RuntimeString* line = win32getCommandLine();
  EXPECT_GT(str::length(line), 0);
  str::release(line);
  EXPECT_EQ(getAppObject(), nullptr);
}

TEST_F(LoopTest, TheApplicationHasNoResourceFork) {
  RuntimeObject app = {};
  EXPECT_EQ(appResourceForkGetter(&app, 0), nullptr);
}

#if defined(VX_WIN32)
TEST_F(LoopTest, QuitMessageEndsTheLoopWithoutTheQuitSequence) {
  LoopServices().openDescriptionWindows = [] { return 1; };  // the loop waits for messages
  // Closing the window swaps in a count of 0; otherwise the loop would go on finding a window to
  // close.
  LoopServices().closeFirstDescriptionWindow = [] { gTrace += "close "; LoopServices().openDescriptionWindows = [] { return 0; }; };
  LoopServices().windowsMayClose = [] {
    gTrace += "asked ";
    return true;
  };
  PostQuitMessage(0);
  RuntimeRun();
  // No "asked" in the trace: a posted quit message ends the loop without asking the windows, but
  // they are still closed.
  EXPECT_EQ(gTrace, "close ");
}
#endif

}  // namespace
