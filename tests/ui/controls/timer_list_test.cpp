// The timer list: modes, periods (0 included), mode changes while running and
// timers destroyed by an Action.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ui/controls/timers/timer_list.h"

using namespace vx::ui;

namespace {
// Each test drives the timer list by a hand-set clock. Pass writes gNow and calls FireTimers, and
// the hooked Record appends each fired timer to gFired, so the tests check how many fired and in
// what order. Make links one of the fixture's four timers and sets it up through the property
// setters. The clock and the hook are global to the list, so TearDown takes them out again after
// unlinking the timers.
uint32_t gNow = 1000;
uint32_t Clock() { return gNow; }
std::vector<TimerObject*> gFired;
void (*gThen)(TimerObject*) = nullptr;
void Record(TimerObject* t) {
  gFired.push_back(t);
  // Runs in the middle of the pass, which lets a test change the list while FireTimers is still
  // walking it.
  if (gThen) gThen(t);
}

struct Timers : ::testing::Test {
  void SetUp() override {
    gNow = 1000;
    gFired.clear();
    gThen = nullptr;
    SetTimerClock(Clock);
    SetTimerActionHook(Record);
  }
  void TearDown() override {
    // The timers live inside the fixture, so they leave the list before their storage goes.
    for (TimerObject& t : t_) UnlinkTimer(&t);
    SetTimerActionHook(nullptr);
    SetTimerClock(nullptr);
  }
  TimerObject* Make(int mode, int32_t period) {
    TimerObject& t = t_[used_++];
    std::memset(&t, 0, sizeof t);
    t.control.header.refCount = 1;
    LinkTimer(&t);
    // Period before mode: setting the mode starts the period from the current clock, while setting
    // the period only stores it.
    timerPeriodSetter(&t.control.header, 0, period);
    timerModeSetter(&t.control.header, 0, mode);
    return &t;
  }
  void Pass(uint32_t at) {
    gNow = at;
    FireTimers();
  }
  TimerObject t_[4];
  int used_ = 0;
};
}  // namespace

TEST_F(Timers, SingleModeFiresOnceAndReadsBackOff) {
  TimerObject* t = Make(kTimerSingle, 100);
  Pass(1050);
  EXPECT_TRUE(gFired.empty());
  Pass(1100);
  EXPECT_EQ(gFired.size(), 1u);
  EXPECT_EQ(timerModeGetter(&t->control.header, 0), 0);
  Pass(1300);
  EXPECT_EQ(gFired.size(), 1u);
  EXPECT_FALSE(AnyTimerEnabled());
}

TEST_F(Timers, MultipleModeFiresEachPeriodFromTheLastFiring) {
  Make(kTimerMultiple, 100);
  // The firing at 1350 is 150 after the one at 1200, and the next is due at 1450, not at 1400: a
  // late firing moves all later ones.
  for (uint32_t at : {1099u, 1100u, 1150u, 1199u, 1200u, 1350u, 1400u, 1449u}) Pass(at);
  EXPECT_EQ(gFired.size(), 3u);  // at 1100, 1200 and 1350; 1449 is before 1350 + 100
  EXPECT_TRUE(AnyTimerEnabled());
}

TEST_F(Timers, PeriodZeroFiresOnEveryPassInWhichTheTickChanged) {
  Make(kTimerMultiple, 0);
  // This pass fires too: no time has gone by since the mode was set, and a period of 0 asks for
  // none.
  Pass(1000);
  Pass(1000);  // the same tick as the pass before: nothing
  Pass(1001);
  Pass(1001);
  Pass(1002);
  EXPECT_EQ(gFired.size(), 3u);
}

TEST_F(Timers, SettingModeRestartsThePeriodAndPeriodOnlyStores) {
  TimerObject* t = Make(kTimerMultiple, 100);
  Pass(1090);
  timerModeSetter(&t->control.header, 0, kTimerMultiple);  // restarts from 1090
  Pass(1100);
  EXPECT_TRUE(gFired.empty());
  Pass(1190);
  EXPECT_EQ(gFired.size(), 1u);
  timerPeriodSetter(&t->control.header, 0, 1000);
  EXPECT_EQ(timerPeriodGetter(&t->control.header, 0), 1000);
  // The last firing was at 1190, so the stored period of 1000 puts the next one at 2190.
  Pass(1290);
  EXPECT_EQ(gFired.size(), 1u);
  timerModeSetter(&t->control.header, 0, kTimerOff);
  Pass(5000);
  EXPECT_EQ(gFired.size(), 1u);
  // Switching to single while running fires once more.
  timerModeSetter(&t->control.header, 0, kTimerSingle);
  // The mode was set at 5000 and the period is still 1000, so the timer is due exactly now.
  Pass(6000);
  Pass(7000);
  EXPECT_EQ(gFired.size(), 2u);
}

TEST_F(Timers, ListOrderIsNewestFirstAndARemovedSuccessorEndsThePass) {
  TimerObject* older = Make(kTimerMultiple, 0);
  TimerObject* newer = Make(kTimerMultiple, 0);
  Pass(1001);
  ASSERT_EQ(gFired.size(), 2u);
  EXPECT_EQ(gFired[0], newer);
  EXPECT_EQ(gFired[1], older);
  gFired.clear();
  // Static because a lambda that becomes a plain function pointer cannot capture a local.
  static TimerObject* victim;
  victim = older;
  gThen = [](TimerObject* t) {
    if (t != victim) UnlinkTimer(victim);
  };
  Pass(1002);
  ASSERT_EQ(gFired.size(), 1u);
  EXPECT_EQ(gFired[0], newer);
  EXPECT_FALSE(TimerLinked(older));
}

TEST_F(Timers, ATimerDueAcrossTheWrapOfTheTickCount) {
  // Set before Make, since the mode setter reads the clock. 0xFFFFFFF0 + 0x20 wraps to 0x10; at 5
  // only 0x15 ticks have passed.
  gNow = 0xFFFFFFF0u;
  Make(kTimerMultiple, 0x20);
  Pass(0x00000005u);
  EXPECT_TRUE(gFired.empty());
  Pass(0x00000010u);
  EXPECT_EQ(gFired.size(), 1u);
}
