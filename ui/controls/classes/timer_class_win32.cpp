// The Timer class: a class of its own (no superclass, so not a Control: no
// pane, no Open or Close, not counted by ControlCount) that joins the timer
// list while its object lives. Placed in a window, it is a member of the
// window like any other object.
#include "ui/controls/classes/control_classes.h"
#include "ui/controls/timers/timer_list.h"
#include "ui/windows/window_classes.h"

namespace vx {
namespace ui {

namespace {
EventTableEntry gTimerEvents[] = {{0, "Action", nullptr, nullptr, 0, nullptr}};

const PropertyEntry gTimerProperties[] = {
    {0, "Mode", &kIntegerType, G(timerModeGetter), S(timerModeSetter), 0},
    {0, "Period", &kIntegerType, G(timerPeriodGetter), S(timerPeriodSetter), 0},
};

void TimerConstructor(RuntimeObject* o, ClassRecord*) {
  TimerObject* t = reinterpret_cast<TimerObject*>(o);
  t->mode = kTimerMultiple;
  t->period = 1000;
  LinkTimer(t);
}
void TimerDestructor(RuntimeObject* o, ClassRecord*) { UnlinkTimer(reinterpret_cast<TimerObject*>(o)); }
}  // namespace

void RegisterTimerClass() {
  ClassRecord* timer = RegisterBuiltInClass("Timer", nullptr, sizeof(TimerObject), gTimerEvents, 1, gTimerProperties,
                                            2, nullptr, TimerDestructor);
  timer->constructor = TimerConstructor;
}

}  // namespace ui
}  // namespace vx
