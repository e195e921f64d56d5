// The runtime core against its natural peers: object creation and destruction
// against malloc/free of the same size, a raise caught three frames up against
// a C++ throw caught three frames up, and one idle pass of an empty event loop
// against one zero-timeout look at the operating system's queue (poll on the
// host, PeekMessage in the product).
#if VX_WIN32
#include <windows.h>
#else
#include <poll.h>
#endif

#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "bench/bench.h"
#include "exception_frames.h"
#include "runtime/objects/class_records.h"
#include "runtime/objects/class_table.h"
#include "runtime/loop/event_loop.h"
#include "runtime/exceptions/exceptions.h"
#include "runtime/loader/image_bounds.h"
#include "runtime/objects/objects.h"
#include "runtime/startup/startup.h"

namespace {

constexpr int kObjects = 1000000;
constexpr int kRaises = 100000;
constexpr int kPasses = 200000;

__attribute__((noinline)) void ThrowAt3() { throw std::runtime_error("nil"); }
__attribute__((noinline)) void ThrowAt2(RuntimeString*) { ThrowAt3(); }
__attribute__((noinline)) void ThrowAt1(RuntimeString* s) { ThrowAt2(s); }
__attribute__((noinline)) int CatchThree(RuntimeString* s) {
  try {
    ThrowAt1(s);
  } catch (const std::exception&) {
    return 1;
  }
  return 0;
}

}  // namespace

int main() {
  vx::RegisterBuiltInClasses();

  ClassRecord* cls = vx::NewClassRecord("BenchObject");
  cls->instanceSize = 32;
  double ours = bench::Time([&] {
    for (int i = 0; i < kObjects; ++i) {
      RuntimeObject* o = vx::CreateInstance(cls);
      bench::Keep(o);
      vx::ReleaseObject(o);
    }
  });
  double peer = bench::Time([] {
    for (int i = 0; i < kObjects; ++i) {
      void* p = std::malloc(32);
      std::memset(p, 0, 32);
      bench::Keep(p);
      std::free(p);
    }
  });
  bench::Report("object create and destroy (32 bytes)", ours, "malloc/free", peer);

  vx::ResetApplicationClassTable(1);
  vx::SetApplicationClass(0, vx::BuiltInExceptionClass(vx::BuiltInException::Runtime));
  vx::SetImageSections(core_app_begin, static_cast<uint32_t>(core_app_end - core_app_begin), nullptr, 0);
  ours = bench::Time([] {
    for (int i = 0; i < kRaises; ++i) {
      RuntimeObject* e = app_catch_three_down(nullptr);
      vx::ReleaseObject(e);
    }
  });
  peer = bench::Time([] {
    for (int i = 0; i < kRaises; ++i) bench::Keep(CatchThree(nullptr));
  });
  bench::Report("raise caught three frames up", ours, "C++ throw", peer);

  // The product's pass asks Windows for a message as a bare loop does; the host
  // build's loop has no message queue to ask, so it has no fair peer.
#if VX_WIN32
  ours = bench::Time([] {
    for (int i = 0; i < kPasses; ++i) vx::RunLoopPass();
  });
  peer = bench::Time([] {
    MSG msg;
    for (int i = 0; i < kPasses; ++i) bench::Keep(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
  });
  bench::Report("idle pass of an empty loop", ours, "PeekMessage", peer);
#endif
  return 0;
}
