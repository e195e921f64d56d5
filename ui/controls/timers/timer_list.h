// Timers: the Timer object's fields after those of Control, the global timer
// list (newest first) and the pass the event loop makes over it. Mode 0 is
// off, 1 fires once (then reads back 0), 2 fires every Period milliseconds; a
// Period of 0 with Mode 2 fires on every pass in which the tick count changed.
#pragma once
#include <cstddef>
#include <cstdint>

#include "runtime/objects/object_layout.h"
#include "ui/windows/window_object.h"

namespace vx {
namespace ui {

struct TimerObject {
  ControlObject control;   // the layout compiled code knows; a Timer is no Control and leaves it unused
  TimerObject* nextTimer;  // 88
  int16_t mode;            // 92
  int16_t pad;
  int32_t period;          // 96: milliseconds
  uint32_t lastFiring;     // 100: GetTickCount of the last firing (or of the last Mode change)
};
constexpr uint32_t kTimerInstanceSize = 104;
static_assert(sizeof(TimerObject) == kTimerInstanceSize, "Timer instance size");
static_assert(offsetof(TimerObject, nextTimer) == 88, "Timer: next timer");
static_assert(offsetof(TimerObject, mode) == 92, "Timer: Mode");
static_assert(offsetof(TimerObject, period) == 96, "Timer: Period");
static_assert(offsetof(TimerObject, lastFiring) == 100, "Timer: last firing");

enum TimerMode : int16_t { kTimerOff = 0, kTimerSingle = 1, kTimerMultiple = 2 };

// The Timer class's constructor and destructor: a new timer records the tick
// count and goes to the head of the list; a destroyed one leaves it.
void LinkTimer(TimerObject* t);
void UnlinkTimer(TimerObject* t);
bool TimerLinked(const TimerObject* t);
bool AnyTimerEnabled();

// One pass of the event loop over the timers (LoopServices().fireTimers).
void FireTimers();
// The same with the tick count given (tests).
void FireTimersAt(uint32_t now);

// How a timer's Action runs: by default the object's "Action" handler. The
// hook lets tests watch; nil restores the default.
void SetTimerActionHook(void (*action)(TimerObject* t));
// Test seam for the tick count of the Mode setter and the pass; nil: the system's.
void SetTimerClock(uint32_t (*clock)());
// Fills the loop's timer services.
void InstallTimerServices();

}  // namespace ui
}  // namespace vx

extern "C" {
int32_t timerModeGetter(RuntimeObject* t, int32_t parameter);
void timerModeSetter(RuntimeObject* t, int32_t parameter, int32_t mode);
int32_t timerPeriodGetter(RuntimeObject* t, int32_t parameter);
void timerPeriodSetter(RuntimeObject* t, int32_t parameter, int32_t period);
}
