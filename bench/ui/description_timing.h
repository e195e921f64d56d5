// What the window benchmarks share: letting the queued messages go, and the
// time of opening a window from its description and closing it again.
#pragma once
#include <windows.h>

#include <vector>

#include "bench/bench.h"
#include "runtime/loop/event_loop.h"
#include "runtime/objects/objects.h"
#include "ui/windows/window_routines.h"

namespace bench {

inline void Settle() {
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
}

// The best of `runs`: RuntimeCreateWindow, then closing the window and the
// disposal at the end of the loop pass.
inline double TimeOpenAndClose(const std::vector<unsigned char>& description, int runs = 3) {
  return Time(
      [&] {
        RuntimeObject* w = RuntimeCreateWindow(description.data(), nullptr);
        Keep(w);
        RuntimeCloseWindow(w);
        vx::ReleaseObject(w);
        vx::DisposeDeferred();
        Settle();
      },
      runs);
}

}  // namespace bench
