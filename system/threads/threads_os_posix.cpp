// The threads' seam of the host build: detached POSIX threads, a binary
// semaphore of a mutex and a condition, a recursive mutex for the critical
// section.
#include <pthread.h>

#include <atomic>
#include <new>

#include "system/threads/threads_os.h"

namespace vx {

static_assert(sizeof(pthread_mutex_t) <= kCriticalSectionBytes, "a mutex fits a critical section's field");

namespace {
struct StartRecord {
  ThreadStart start;
  void* argument;
  uint32_t id;
};

// A thread's number: a serial taken once per thread. The pthread handle is the
// address of a descriptor the library reuses as soon as a thread has ended, so
// two threads run one after the other would share it.
std::atomic<uint32_t> gNextThreadId{1};
thread_local uint32_t tThreadId = 0;

uint32_t NewThreadId() {
  uint32_t id = gNextThreadId.fetch_add(1);
  if (id == 0) id = gNextThreadId.fetch_add(1);  // 0 means "never ran"
  return id;
}

void* Trampoline(void* p) {
  StartRecord r = *static_cast<StartRecord*>(p);
  delete static_cast<StartRecord*>(p);
  tThreadId = r.id;
  r.start(r.argument);
  return nullptr;
}

struct BinarySemaphore {
  pthread_mutex_t mutex;
  pthread_cond_t available;
  int count;
};
}  // namespace

bool OsStartThread(ThreadStart start, void* argument, uint32_t* id) {
  StartRecord* r = new StartRecord{start, argument, NewThreadId()};
  pthread_t t;
  *id = 0;
  uint32_t given = r->id;
  if (pthread_create(&t, nullptr, Trampoline, r) != 0) {
    delete r;
    return false;
  }
  *id = given;
  pthread_detach(t);
  return true;
}

uint32_t OsCurrentThreadId() {
  if (tThreadId == 0) tThreadId = NewThreadId();
  return tThreadId;
}

void* OsNewSemaphore() {
  BinarySemaphore* s = new BinarySemaphore;
  pthread_mutex_init(&s->mutex, nullptr);
  pthread_cond_init(&s->available, nullptr);
  s->count = 1;
  return s;
}

void OsDeleteSemaphore(void* p) {
  BinarySemaphore* s = static_cast<BinarySemaphore*>(p);
  if (!s) return;
  pthread_cond_destroy(&s->available);
  pthread_mutex_destroy(&s->mutex);
  delete s;
}

void OsWaitSemaphore(void* p) {
  BinarySemaphore* s = static_cast<BinarySemaphore*>(p);
  if (!s) return;
  pthread_mutex_lock(&s->mutex);
  while (s->count == 0) pthread_cond_wait(&s->available, &s->mutex);
  s->count = 0;
  pthread_mutex_unlock(&s->mutex);
}

void OsReleaseSemaphore(void* p) {
  BinarySemaphore* s = static_cast<BinarySemaphore*>(p);
  if (!s) return;
  pthread_mutex_lock(&s->mutex);
  s->count = 1;
  pthread_cond_signal(&s->available);
  pthread_mutex_unlock(&s->mutex);
}

void OsInitCriticalSection(void* storage) {
  pthread_mutexattr_t a;
  pthread_mutexattr_init(&a);
  pthread_mutexattr_settype(&a, PTHREAD_MUTEX_RECURSIVE);
  pthread_mutex_init(new (storage) pthread_mutex_t, &a);
  pthread_mutexattr_destroy(&a);
}
void OsDeleteCriticalSection(void* storage) { pthread_mutex_destroy(static_cast<pthread_mutex_t*>(storage)); }
void OsEnterCriticalSection(void* storage) { pthread_mutex_lock(static_cast<pthread_mutex_t*>(storage)); }
void OsLeaveCriticalSection(void* storage) { pthread_mutex_unlock(static_cast<pthread_mutex_t*>(storage)); }

}  // namespace vx
