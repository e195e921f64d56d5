// The event loop: the message loop, the idle pass and the quit sequence.
#include "runtime/loop/event_loop.h"

#include <cstring>

#include "base/memory/memory.h"
#include "base/strings/string.h"
#include "runtime/exceptions/exceptions.h"
#include "runtime/loop/event_loop_os.h"
#include "runtime/objects/objects.h"
#include "runtime/startup/startup.h"
#include "runtime/startup/startup_settings.h"

namespace vx {

namespace {
// Any hook may be null, and each is tested before it is called.
EventLoopServices gServices = {};
bool gQuit = false;
// Set while QuitSequence runs, so a quit requested from inside it is refused.
bool gQuitInProgress = false;
IdleTask* gIdleTasks = nullptr;
// Each pass over the idle tasks in progress (passes nest when a task runs a
// modal loop) keeps its running and next task here: a task's Run may destroy
// any task, and unregistering one moves the pass on instead of leaving it a
// freed task.
struct IdlePass {
  IdlePass* outer;
  // Becomes null when the running task is unregistered, telling the pass not to touch it again.
  IdleTask* current;
  IdleTask* next;
};
IdlePass* gIdlePasses = nullptr;
uint32_t (*gClock)() = nullptr;

uint32_t Now() { return gClock ? gClock() : LoopTickCount(); }
uint32_t gLastBackgroundTick = 0;
// Needed because zero is itself a possible tick value.
bool gBackgroundTickValid = false;

struct DisposalItem {
  void* item;
  DisposeRoutine dispose;
};
DisposalItem* gDisposals = nullptr;
int32_t gDisposalCount = 0;
int32_t gDisposalCapacity = 0;

struct CleanupNode {
  CleanupNode* next;
  void* item;
  DisposeRoutine destroy;
};
CleanupNode* gCleanups = nullptr;

struct DropNode {
  DropNode* next;
  RuntimeObject* window;
  RuntimeObject* control;
  // The queue owns one reference to this, which DeliverDrops releases.
  RuntimeObject* dragItem;
};
DropNode* gDropHead = nullptr;
DropNode* gDropTail = nullptr;

using ObjectHandler = void (*)(RuntimeObject*);
using DropHandler = void (*)(RuntimeObject*, RuntimeObject*);

void ReleaseQueuedObject(void* item) { ReleaseObject(static_cast<RuntimeObject*>(item)); }

// In MDI mode an application may stay open without windows. Otherwise a missing window-count hook
// counts as no windows open.
bool LastWindowRuleHolds() {
  if (MdiMode()) return false;
  return !gServices.openDescriptionWindows || gServices.openDescriptionWindows() == 0;
}
}  // namespace

EventLoopServices& LoopServices() { return gServices; }

IdleTask::~IdleTask() { UnregisterIdleTask(this); }

void RegisterIdleTask(IdleTask* task) {
  // Registering a task again moves it to the tail instead of linking it twice. Its period then
  // starts afresh from now.
  UnregisterIdleTask(task);
  task->lastRun = IdleTime();
  IdleTask** tail = &gIdleTasks;
  while (*tail) tail = &(*tail)->nextTask;
  task->nextTask = nullptr;
  *tail = task;
}

void UnregisterIdleTask(IdleTask* task) {
  for (IdleTask** p = &gIdleTasks; *p; p = &(*p)->nextTask) {
    if (*p == task) {
      // Every nested pass must be corrected, since an outer one may be about to step onto this
      // task.
      for (IdlePass* pass = gIdlePasses; pass; pass = pass->outer) {
        if (pass->next == task) pass->next = task->nextTask;
        if (pass->current == task) pass->current = nullptr;
      }
      *p = task->nextTask;
      task->nextTask = nullptr;
      return;
    }
  }
}

bool AnyIdleTasks() { return gIdleTasks != nullptr; }

uint32_t IdleTime() { return Now() >> 4; }

void SetLoopClock(uint32_t (*clock)()) { gClock = clock; }

// For example, lastRun 0x0FFFFFFE and now 3 are 5 units apart across the wrap, so a period of 5 is
// due and one of 6 is not. A period of zero is always due.
bool IdleTaskDue(uint32_t now, uint32_t lastRun, uint32_t period) {
  // The 16 ms clock is the 32-bit tick shifted right by 4: it wraps at 2^28.
  return ((now - lastRun) & 0x0FFFFFFFu) >= period;
}

void RunDueIdleTasks() {
  IdlePass pass = {gIdlePasses, nullptr, gIdleTasks};
  gIdlePasses = &pass;
  while (IdleTask* t = pass.next) {
    // The successor is stored before Run, so that UnregisterIdleTask can correct it if that task
    // goes away.
    pass.next = t->nextTask;
    if (IdleTaskDue(IdleTime(), t->lastRun, t->period)) {
      pass.current = t;
      t->Run();
      // Only the pointer is compared, because the task may have been destroyed. Taking the time
      // after Run counts the period from the end of the run.
      if (pass.current == t) t->lastRun = IdleTime();  // still registered
      pass.current = nullptr;
    }
  }
  gIdlePasses = pass.outer;
}

void ScheduleDisposal(void* item, DisposeRoutine dispose) {
  if (!item) return;
  if (gDisposalCount == gDisposalCapacity) {
    // Capacity grows 8, 16, 32 and so on.
    int32_t capacity = gDisposalCapacity ? gDisposalCapacity * 2 : 8;
    DisposalItem* grown = static_cast<DisposalItem*>(MemAllocate(static_cast<size_t>(capacity) * sizeof(DisposalItem), false));
    if (gDisposalCount) std::memcpy(grown, gDisposals, static_cast<size_t>(gDisposalCount) * sizeof(DisposalItem));
    MemFree(gDisposals);
    gDisposals = grown;
    gDisposalCapacity = capacity;
  }
  gDisposals[gDisposalCount++] = {item, dispose};
}

// Closes the gaps in place and keeps the order: cancelling A in A, B, A leaves B and a count of 1.
void CancelDisposal(void* item) {
  int32_t kept = 0;
  for (int32_t i = 0; i < gDisposalCount; ++i) {
    if (gDisposals[i].item != item) gDisposals[kept++] = gDisposals[i];
  }
  gDisposalCount = kept;
}

void DisposeDeferred() {
  while (gDisposalCount > 0) {
    // Copied out because CancelDisposal shifts the array and the routine may reallocate it. The
    // newest item goes first.
    DisposalItem d = gDisposals[gDisposalCount - 1];
    // Every occurrence goes, so an item queued twice is disposed of once; a
    // disposal may queue or cancel others.
    CancelDisposal(d.item);
    d.dispose(d.item);
  }
}

void ScheduleObjectRelease(RuntimeObject* object) {
  if (!object) return;
  for (int32_t i = 0; i < gDisposalCount; ++i) {
    if (gDisposals[i].item == object) return;  // the queue holds its one reference already
  }
  // This reference keeps the object alive until ReleaseQueuedObject drops it. It is taken after
  // the duplicate check, so repeated requests add no extra references.
  RetainObject(object);
  ScheduleDisposal(object, ReleaseQueuedObject);
}

void RegisterExitCleanup(void* item, DisposeRoutine destroy) {
  CleanupNode* n = static_cast<CleanupNode*>(NewRecord(sizeof(CleanupNode)));
  n->item = item;
  n->destroy = destroy;
  // Cleanups are pushed at the front, so RunExitCleanups runs the newest first.
  n->next = gCleanups;
  gCleanups = n;
}

void UnregisterExitCleanup(void* item) {
  for (CleanupNode** p = &gCleanups; *p; p = &(*p)->next) {
    // Only the newest registration of an item is removed; an earlier one stays.
    if ((*p)->item == item) {
      CleanupNode* n = *p;
      *p = n->next;
      DeleteRecord(n);
      return;
    }
  }
}

void RunExitCleanups() {
  while (CleanupNode* n = gCleanups) {
    // The node is unlinked and freed before destroy is called, so destroy may itself register or
    // unregister cleanups.
    gCleanups = n->next;
    void* item = n->item;
    DisposeRoutine destroy = n->destroy;
    DeleteRecord(n);
    destroy(item);
  }
}

void QueueDrop(RuntimeObject* window, RuntimeObject* control, RuntimeObject* dragItem) {
  DropNode* n = static_cast<DropNode*>(NewRecord(sizeof(DropNode)));
  n->next = nullptr;
  n->window = window;
  n->control = control;
  n->dragItem = dragItem;
  // The targets stay alive until delivery, though their window may close first.
  RetainObject(window);
  RetainObject(control);
  if (gDropTail) gDropTail->next = n;
  else gDropHead = n;
  gDropTail = n;
}

void DeliverDrops() {
  while (DropNode* n = gDropHead) {
    gDropHead = n->next;
    if (!gDropHead) gDropTail = nullptr;
    RuntimeObject* window = n->window;
    RuntimeObject* control = n->control;
    RuntimeObject* target = control ? control : window;
    RuntimeObject* item = n->dragItem;
    DeleteRecord(n);
    if (HookEntry* h = FindEventHandlerByName(target, "DropObject")) {
      reinterpret_cast<DropHandler>(h->routine)(target, item);
    }
    ReleaseObject(item);
    ReleaseObject(control);
    ReleaseObject(window);
  }
}

// Only raises the flag; a pass already under way runs to its end.
void StopLoop() { gQuit = true; }
bool LoopQuitRequested() { return gQuit; }
void ResetLoopState() {
  gQuit = false;
  gQuitInProgress = false;
}

void SendApplicationEvent(const char* eventName) {
  RuntimeObject* app = ApplicationObject();
  if (HookEntry* h = FindEventHandlerByName(app, eventName)) reinterpret_cast<ObjectHandler>(h->routine)(app);
}

// The windows are asked first, so a refusal leaves everything as it was. Once they agree, the
// Close event is sent while they are still open, and then they are closed. True means the loop
// will end.
bool QuitSequence() {
  if (gQuitInProgress) return false;
  gQuitInProgress = true;
  if (gServices.windowsMayClose && !gServices.windowsMayClose()) {
    gQuitInProgress = false;
    return false;
  }
  SendApplicationEvent("Close");
  if (gServices.closeAllWindows) gServices.closeAllWindows();
  gQuit = true;
  gQuitInProgress = false;
  return true;
}

void RunLoopPass() {
  DeliverDrops();
  if (gServices.bringWindowsUpToDate) gServices.bringWindowsUpToDate();
  // Nothing could ever wake a wait once the last-window rule holds, so the pass
  // polls then and the rule ends the loop below.
  bool poll = (gServices.anyTimerEnabled && gServices.anyTimerEnabled()) ||
              (gServices.paneHasCapture && gServices.paneHasCapture()) || AnyIdleTasks() || LastWindowRuleHolds();
  LoopMessage message;
  // Waiting would hold up timers, mouse capture and idle tasks until a message came, so any of
  // these makes the pass poll.
  MessageResult got = poll ? LoopPollMessage(&message) : LoopWaitMessage(&message);
  if (got == MessageResult::Quit) {
    gQuit = true;
  } else if (got == MessageResult::Message) {
    if (gServices.trackMouse) gServices.trackMouse();
    bool consumed = gServices.routeKeyboard && gServices.routeKeyboard(&message);
    if (!consumed) {
      void* mdiClient = MdiMode() && gServices.mdiClientWindow ? gServices.mdiClientWindow() : nullptr;
      LoopDispatchMessage(&message, mdiClient);
    }
  }
  // Follows dispatch, so items queued while the message was handled go in this same pass.
  DisposeDeferred();
  if (gServices.focusIdle) gServices.focusIdle();
  if (gServices.fireTimers) gServices.fireTimers();
  if (gServices.pollSockets) gServices.pollSockets();
  if (gServices.pollSerialPorts) gServices.pollSerialPorts();
  // Checked again because the message or a timer may have closed the last window. Idle tasks still
  // run once more before the loop ends.
  if (LastWindowRuleHolds()) gQuit = true;
  RunDueIdleTasks();
}

}  // namespace vx

using namespace vx;

extern "C" {

void RuntimeRun() {
  while (!gQuit) RunLoopPass();
  // Needs both hooks, and relies on each close lowering the count. Exit cleanups run last, after
  // sound, OLE and movies have shut down.
  if (gServices.openDescriptionWindows && gServices.closeFirstDescriptionWindow) {
    while (gServices.openDescriptionWindows() > 0) gServices.closeFirstDescriptionWindow();
  }
  if (gServices.releaseSound) gServices.releaseSound();
  LoopOleUninitialize();
  if (gServices.shutDownMovies) gServices.shutDownMovies();
  RunExitCleanups();
}

void ApplicationQuit() {
  // The End exception is raised only after a completed sequence; if a window refuses, the call
  // returns normally.
  if (QuitSequence()) RaiseBuiltInException(BuiltInException::End);
}

void RuntimeBackgroundTask() {
  uint32_t tick = Now();
  // Calls within the same tick as the last run do nothing, which bounds the cost in a tight
  // application loop.
  if (gBackgroundTickValid && tick == gLastBackgroundTick) return;
  RunDueIdleTasks();
  // Read again after the tasks, so the time they took is not counted as a new tick.
  gLastBackgroundTick = Now();
  gBackgroundTickValid = true;
}

void DisableAutoWaitCursor() {}

RuntimeObject* getAppObject() {
  RuntimeObject* app = ApplicationObject();
  // The caller receives its own reference and must release it.
  RetainObject(app);
  return app;
}

RuntimeString* win32getCommandLine() { return LoopCommandLine(); }

// Windows files have no resource forks: the application's is nil, as a
// FolderItem's resource fork is empty.
RuntimeObject* appResourceForkGetter(RuntimeObject*, int32_t) { return nullptr; }

// Without a handler the call does nothing.
void ApplicationNewDocument(RuntimeObject* app) {
  if (HookEntry* h = FindEventHandlerByName(app, "NewDocument")) reinterpret_cast<ObjectHandler>(h->routine)(app);
}

void ApplicationOpenDocument(RuntimeObject* app, RuntimeObject* item) {
  if (HookEntry* h = FindEventHandlerByName(app, "OpenDocument")) reinterpret_cast<DropHandler>(h->routine)(app, item);
}

}  // extern "C"
