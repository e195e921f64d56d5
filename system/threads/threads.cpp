// The thread classes and their routines.
#include "system/threads/threads.h"

#include <vector>

#include "base/strings/string.h"
#include "runtime/exceptions/exceptions.h"
#include "runtime/objects/class_records.h"
#include "runtime/objects/objects.h"
#include "runtime/startup/startup.h"

namespace vx {

namespace {
// ThreadMain looks up the handler through the descriptor of entry 0, so "Run" has to stay first in
// this table, and InstallThreads has to attach it before a thread starts.
EventTableEntry gThreadEvents[] = {{0, "Run", nullptr, nullptr, 0, nullptr}};
bool gInstalled = false;
bool gStartRefused = false;

// The critical sections this thread entered and has not left, each with its
// depth and a reference, so the object outlives the hold.
struct Held {
  CriticalSectionObject* section;
  int32_t depth;
};
// Null while the thread holds nothing: the first enter makes the vector, and the last leave
// deletes it.
thread_local std::vector<Held>* tHeld = nullptr;

using RunHandler = void (*)(RuntimeObject*);

// The list is detached from the thread first, so code run by a release below cannot change the
// vector being walked. A section at depth 3 is left three times before its one reference goes.
void LeaveEverythingHeld() {
  std::vector<Held>* held = tHeld;
  tHeld = nullptr;
  if (!held) return;
  for (Held& h : *held) {
    while (h.depth-- > 0) OsLeaveCriticalSection(h.section->section);
    ReleaseObject(&h.section->header);
  }
  delete held;
}

// Owns the reference threadRun took and gives it back last, so the object lives through its
// handler and the leaving of its sections. Without a Run handler the thread just cleans up and
// ends.
void ThreadMain(void* argument) {
  RuntimeObject* t = static_cast<RuntimeObject*>(argument);
  FixStackLimit();
  if (HookEntry* h = FindEventHandler(t, gThreadEvents[0].descriptor, nullptr)) {
    reinterpret_cast<RunHandler>(h->routine)(t);
  }
  LeaveEverythingHeld();
  ReleaseObject(t);
}

void SemaphoreConstructor(RuntimeObject* o, ClassRecord*) {
  reinterpret_cast<SemaphoreObject*>(o)->handle = OsNewSemaphore();
}
void SemaphoreDestructor(RuntimeObject* o, ClassRecord*) {
  SemaphoreObject* s = reinterpret_cast<SemaphoreObject*>(o);
  OsDeleteSemaphore(s->handle);
  s->handle = nullptr;
}
void SectionConstructor(RuntimeObject* o, ClassRecord*) {
  OsInitCriticalSection(reinterpret_cast<CriticalSectionObject*>(o)->section);
}
void SectionDestructor(RuntimeObject* o, ClassRecord*) {
  OsDeleteCriticalSection(reinterpret_cast<CriticalSectionObject*>(o)->section);
}

void AddMethod(ClassRecord* cls, const char* name, void* routine) {
  RuntimeString* s = str::makeC(name);
  AppendMethod(cls, s, routine);
  str::release(s);
}
}  // namespace

void InstallThreads() {
  RegisterBuiltInClasses();
  // Methods are appended, so a second pass would add each of them again.
  if (gInstalled) return;
  gInstalled = true;
  ClassRecord* thread = FindClassC("Thread");
  AttachEventTable(thread, gThreadEvents, 1);
  AddMethod(thread, "Run", reinterpret_cast<void*>(threadRun));
  AddMethod(thread, "ThreadID", reinterpret_cast<void*>(threadID));
  ClassRecord* semaphore = FindClassC("Semaphore");
  semaphore->constructor = SemaphoreConstructor;
  semaphore->destructor = SemaphoreDestructor;
  AddMethod(semaphore, "Signal", reinterpret_cast<void*>(semaphore_signal));
  AddMethod(semaphore, "Release", reinterpret_cast<void*>(semaphore_release));
  ClassRecord* section = FindClassC("CriticalSection");
  section->constructor = SectionConstructor;
  section->destructor = SectionDestructor;
  AddMethod(section, "Enter", reinterpret_cast<void*>(criticalsection_enter));
  AddMethod(section, "Leave", reinterpret_cast<void*>(criticalsection_leave));
}

void SetThreadStartRefused(bool refused) { gStartRefused = refused; }

int32_t HeldCriticalSections() { return tHeld ? static_cast<int32_t>(tHeld->size()) : 0; }

}  // namespace vx

using namespace vx;

extern "C" {

// The reference is taken before the start because the new thread may run to its end, and release
// it, before OsStartThread returns.
void threadRun(RuntimeObject* o) {
  if (!o) return;
  ThreadObject* t = reinterpret_cast<ThreadObject*>(o);
  RetainObject(o);
  uint32_t id = 0;
  if (gStartRefused || !OsStartThread(ThreadMain, o, &id)) {
    // Nothing will run: the reference taken for the thread goes back.
    t->threadId = 0;
    ReleaseObject(o);
    return;
  }
  t->threadId = id;
}

int32_t threadID(RuntimeObject* o) { return o ? static_cast<int32_t>(reinterpret_cast<ThreadObject*>(o)->threadId) : 0; }

// Blocks until the semaphore is available. On a new one the first call passes at once and a second
// waits for semaphore_release.
void semaphore_signal(RuntimeObject* o) {
  if (o) OsWaitSemaphore(reinterpret_cast<SemaphoreObject*>(o)->handle);
}

void semaphore_release(RuntimeObject* o) {
  if (o) OsReleaseSemaphore(reinterpret_cast<SemaphoreObject*>(o)->handle);
}

void criticalsection_enter(RuntimeObject* o) {
  if (!o) return;
  CriticalSectionObject* s = reinterpret_cast<CriticalSectionObject*>(o);
  // Entered before it is recorded, so the list names only sections this thread really owns.
  OsEnterCriticalSection(s->section);
  if (!tHeld) tHeld = new std::vector<Held>;
  for (Held& h : *tHeld) {
    if (h.section == s) {
      ++h.depth;
      return;
    }
  }
  // One reference per entry, not per enter: entering twice gives depth 2 and a single reference.
  RetainObject(o);
  tHeld->push_back({s, 1});
}

void criticalsection_leave(RuntimeObject* o) {
  if (!o) return;
  CriticalSectionObject* s = reinterpret_cast<CriticalSectionObject*>(o);
  if (!tHeld) return;  // not held by this thread: leaving it would break it
  for (size_t i = 0; i < tHeld->size(); ++i) {
    Held& h = (*tHeld)[i];
    if (h.section != s) continue;
    OsLeaveCriticalSection(s->section);
    if (--h.depth == 0) {
      tHeld->erase(tHeld->begin() + static_cast<long>(i));
      if (tHeld->empty()) {
        delete tHeld;
        tHeld = nullptr;
      }
      // Comes last because it may destroy the object, whose destructor deletes the critical
      // section; by now that is left and off the list.
      ReleaseObject(o);
    }
    return;
  }
}

}  // extern "C"
