// The current thread's stack extent from its thread attributes. Asking costs a
// read of the process's memory map on the main thread, so each thread asks once.
#include <pthread.h>

#include "runtime/exceptions/exceptions.h"

namespace vx {

namespace {
thread_local uintptr_t tLow = 0, tHigh = 0;
}

#if defined(__SANITIZE_ADDRESS__)
__attribute__((no_sanitize_address))
#endif
void CurrentStackBounds(uintptr_t* low, uintptr_t* high) {
  if (!tHigh) {
    pthread_attr_t attr;
    void* base = nullptr;
    size_t size = 0;
    if (pthread_getattr_np(pthread_self(), &attr) == 0) {
      if (pthread_attr_getstack(&attr, &base, &size) == 0) {
        tLow = reinterpret_cast<uintptr_t>(base);
        tHigh = tLow + size;
      }
      pthread_attr_destroy(&attr);
    }
  }
  *low = tLow;
  *high = tHigh;
}

}  // namespace vx
