// The event loop: RuntimeRun's message loop and idle pass, the quit sequence,
// deferred disposal, idle tasks, the exit-cleanup list and the drop queue.
// The window, timer, socket, serial, sound and movie layers take part through
// EventLoopServices; a field left nil means that layer is not in this build and
// has nothing to do in the pass.
#pragma once
#include <cstdint>

#include "runtime/objects/object_layout.h"

namespace vx {

struct EventLoopServices {
  void (*bringWindowsUpToDate)();    // show windows marked to be shown
  bool (*anyTimerEnabled)();
  bool (*paneHasCapture)();
  void (*trackMouse)();              // the mouse tracker's look at the cursor
  bool (*routeKeyboard)(const void* message);  // true: consumed
  void (*focusIdle)();
  void (*fireTimers)();
  void (*pollSockets)();
  void (*pollSerialPorts)();
  int32_t (*openDescriptionWindows)();  // windows built from descriptions, still open
  void (*closeFirstDescriptionWindow)();
  bool (*windowsMayClose)();         // every window's CancelClose; false: refused
  void (*closeAllWindows)();
  void (*releaseSound)();
  void (*shutDownMovies)();          // nil unless movies were used
  void* (*mdiClientWindow)();        // the MDI client window in MDI mode
};
EventLoopServices& LoopServices();

// An idle task; Run is its second virtual operation. Times in 16 ms units.
class IdleTask {
 public:
  virtual ~IdleTask();
  virtual void Run() = 0;
  IdleTask* nextTask = nullptr;
  uint32_t lastRun = 0;
  uint32_t period = 0;
};
void RegisterIdleTask(IdleTask* task);
void UnregisterIdleTask(IdleTask* task);
bool AnyIdleTasks();
// The time in 16 ms units (the millisecond tick shifted right by 4).
uint32_t IdleTime();
// Due when at least `period` units passed since lastRun, across the wrap of
// the tick counter.
bool IdleTaskDue(uint32_t now, uint32_t lastRun, uint32_t period);
void RunDueIdleTasks();
// Test seam: the millisecond clock of idle tasks and RuntimeBackgroundTask;
// nil restores the system's tick count.
void SetLoopClock(uint32_t (*clock)());

// Deferred disposal: `dispose` runs at the end of the current loop pass, last
// queued first. An item queued twice is disposed of once.
using DisposeRoutine = void (*)(void* item);
void ScheduleDisposal(void* item, DisposeRoutine dispose);
void CancelDisposal(void* item);  // removes every occurrence
void DisposeDeferred();
// Deferred destruction of a runtime object: the queue holds one reference.
void ScheduleObjectRelease(RuntimeObject* object);

// The exit-cleanup list: destroyed before the process ends, first first.
void RegisterExitCleanup(void* item, DisposeRoutine destroy);
void UnregisterExitCleanup(void* item);
void RunExitCleanups();

// The drop queue, delivered at the start of each pass. The node takes over one
// reference to the drag item and holds one to the window and the control
// until the drop is delivered.
void QueueDrop(RuntimeObject* window, RuntimeObject* control, RuntimeObject* dragItem);
void DeliverDrops();

void StopLoop();
bool LoopQuitRequested();
void ResetLoopState();  // test seam: clears the quit flags
// One pass of the loop (exposed for tests).
void RunLoopPass();
// The quit sequence; true when the application may quit.
bool QuitSequence();

// Sends an event with no parameters to the application object (if it has a
// handler for it).
void SendApplicationEvent(const char* eventName);

}  // namespace vx

extern "C" {
void RuntimeRun();
void ApplicationQuit();
void RuntimeBackgroundTask();
void DisableAutoWaitCursor();
RuntimeObject* getAppObject();
RuntimeString* win32getCommandLine();
RuntimeObject* appResourceForkGetter(RuntimeObject* app, int32_t parameter);
void ApplicationNewDocument(RuntimeObject* app);
void ApplicationOpenDocument(RuntimeObject* app, RuntimeObject* item);
}
