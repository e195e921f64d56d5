// The timer list and its pass, and the Mode and Period accessors.
#include "ui/controls/timers/timer_list.h"

#include "runtime/loop/event_loop.h"
#include "runtime/loop/event_loop_os.h"
#include "runtime/objects/objects.h"

namespace vx {
namespace ui {

namespace {
// Keeps the timers in a linked list threaded through the objects themselves and fires those that
// are due. The event loop reaches it through the services that InstallTimerServices fills in. Each
// pass compares the tick count with a timer's lastFiring, which linking, firing and the Mode
// setter all restart.
TimerObject* gTimers = nullptr;
uint32_t gLastPass = 0;
// Tells "no pass yet" apart from a last pass at tick 0.
bool gPassed = false;
void (*gActionHook)(TimerObject*) = nullptr;
uint32_t (*gClock)() = nullptr;

uint32_t Now() { return gClock ? gClock() : LoopTickCount(); }

void RunAction(TimerObject* t) {
  if (gActionHook) {
    gActionHook(t);
    return;
  }
  RuntimeObject* o = &t->control.header;
  HookEntry* h = FindEventHandlerByName(o, "Action");
  if (h && h->routine) reinterpret_cast<void (*)(RuntimeObject*)>(h->routine)(o);
}

TimerObject* AsTimer(RuntimeObject* o) { return reinterpret_cast<TimerObject*>(o); }
}  // namespace

// The timer must not be in the list already: linking the head again would make it point to itself.
void LinkTimer(TimerObject* t) {
  t->lastFiring = Now();
  t->nextTimer = gTimers;
  gTimers = t;
}

void UnlinkTimer(TimerObject* t) {
  // Walks the links rather than the timers, so removing the head needs no special case.
  for (TimerObject** p = &gTimers; *p; p = &(*p)->nextTimer) {
    if (*p == t) {
      *p = t->nextTimer;
      t->nextTimer = nullptr;
      return;
    }
  }
}

bool TimerLinked(const TimerObject* t) {
  for (TimerObject* p = gTimers; p; p = p->nextTimer) {
    if (p == t) return true;
  }
  return false;
}

bool AnyTimerEnabled() {
  for (TimerObject* p = gTimers; p; p = p->nextTimer) {
    if (p->mode != kTimerOff) return true;
  }
  return false;
}

void FireTimers() { FireTimersAt(Now()); }

void FireTimersAt(uint32_t now) {
  // One pass per tick value, which also stops an action that runs the loop from firing timers
  // again within the same tick.
  if (gPassed && now == gLastPass) return;
  gPassed = true;
  gLastPass = now;
  TimerObject* t = gTimers;
  while (t) {
    // Read before the action runs, because unlinking t clears its nextTimer.
    TimerObject* next = t->nextTimer;
    if (t->mode != kTimerOff) {
      // Not yet due: now lies in [last, last + period). Unsigned differences
      // keep this right across the wrap of the tick count.
      bool due = t->period <= 0 || now - t->lastFiring >= static_cast<uint32_t>(t->period);
      if (due) {
        // Counted from this pass, not from the due time: with a period of 100, a timer due at 100
        // but fired at 130 is next due at 230.
        t->lastFiring = now;
        // Switched off before the action, so the action can set Mode again to rearm the timer.
        if (t->mode == kTimerSingle) t->mode = kTimerOff;
        // Keeps t alive if its own action drops the last other reference.
        RetainObject(&t->control.header);
        RunAction(t);
        ReleaseObject(&t->control.header);
        // The action may have destroyed timers: go on only from one still listed.
        if (next && !TimerLinked(next)) return;
      }
    }
    t = next;
  }
}

void SetTimerActionHook(void (*action)(TimerObject* t)) { gActionHook = action; }
void SetTimerClock(uint32_t (*clock)()) {
  gClock = clock;
  gPassed = false;
}

void InstallTimerServices() {
  LoopServices().anyTimerEnabled = AnyTimerEnabled;
  LoopServices().fireTimers = FireTimers;
}

}  // namespace ui
}  // namespace vx

using vx::ui::AsTimer;

extern "C" {
int32_t timerModeGetter(RuntimeObject* t, int32_t) { return t ? AsTimer(t)->mode : 0; }

void timerModeSetter(RuntimeObject* t, int32_t, int32_t mode) {
  if (!t) return;
  AsTimer(t)->mode = static_cast<int16_t>(mode);
  // Setting Mode restarts the wait, even when the mode stays the same.
  AsTimer(t)->lastFiring = vx::ui::Now();
}

int32_t timerPeriodGetter(RuntimeObject* t, int32_t) { return t ? AsTimer(t)->period : 0; }
void timerPeriodSetter(RuntimeObject* t, int32_t, int32_t period) {
  // The wait is not restarted: 500 ms after the last firing, shortening a period of 1000 to 200
  // makes the timer due at the next pass.
  if (t) AsTimer(t)->period = period;
}
}
