// 1,000 threads created, started and joined one after the other: Thread.Run
// of an object whose Run handler does a small piece of work, joined when the
// thread has given its reference back (its last act), against bare
// CreateThread and WaitForSingleObject (pthread_create and pthread_join in
// the host build) running the same work.
#include <atomic>

#include "base/strings/string.h"
#include "bench/bench.h"
#include "runtime/objects/class_records.h"
#include "runtime/objects/objects.h"
#include "system/threads/threads.h"

#if VX_WIN32
#include <windows.h>
#else
#include <pthread.h>
#include <sched.h>
#endif

using namespace vx;

namespace {
std::atomic<int> gRuns{0};

void Work() { gRuns.fetch_add(1, std::memory_order_relaxed); }
void RunHandler(RuntimeObject*) { Work(); }

#if VX_WIN32
DWORD WINAPI PeerThread(LPVOID) {
  Work();
  return 0;
}
void PeerRunOne() {
  HANDLE h = CreateThread(nullptr, 0, PeerThread, nullptr, 0, nullptr);
  WaitForSingleObject(h, INFINITE);
  CloseHandle(h);
}
void LetOthersRun() { SwitchToThread(); }
const char* kPeer = "CreateThread and WaitForSingleObject";
#else
void* PeerThread(void*) {
  Work();
  return nullptr;
}
void PeerRunOne() {
  pthread_t t;
  pthread_create(&t, nullptr, PeerThread, nullptr);
  pthread_join(t, nullptr);
}
void LetOthersRun() { sched_yield(); }
const char* kPeer = "pthread_create and pthread_join";
#endif
}  // namespace

int main() {
  InstallThreads();
  ClassRecord* cls = NewClassRecord("BenchThread");
  cls->superclass = FindClassC("Thread");
  cls->instanceSize = sizeof(ThreadObject);
  RuntimeString* run = str::makeC("Run");
  PrependHook(cls, run, reinterpret_cast<void*>(RunHandler), 0);
  str::release(run);
  RuntimeObject* t = CreateInstance(cls);
  const int kThreads = 1000;
  double ours = bench::Time([&] {
    for (int i = 0; i < kThreads; ++i) {
      threadRun(t);
      while (__atomic_load_n(&t->refCount, __ATOMIC_ACQUIRE) != 1) LetOthersRun();
    }
  }, 3);
  int oursRuns = gRuns.exchange(0);
  double peer = bench::Time([&] {
    for (int i = 0; i < kThreads; ++i) PeerRunOne();
  }, 3);
  if (oursRuns != 3 * kThreads || gRuns.load() != 3 * kThreads) std::printf("bench: runs lost (%d, %d)\n", oursRuns, gRuns.load());
  bench::Report("1000 threads created, started and joined", ours, kPeer, peer);
  ReleaseObject(t);
  return 0;
}
