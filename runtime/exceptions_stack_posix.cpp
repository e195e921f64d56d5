// The current thread's stack extent from its thread attributes.
#include <pthread.h>

#include "runtime/exceptions.h"

namespace vx {

#if defined(__SANITIZE_ADDRESS__)
__attribute__((no_sanitize_address))
#endif
void CurrentStackBounds(uintptr_t* low, uintptr_t* high) {
  pthread_attr_t attr;
  void* base = nullptr;
  size_t size = 0;
  *low = 0;
  *high = 0;
  if (pthread_getattr_np(pthread_self(), &attr) != 0) return;
  if (pthread_attr_getstack(&attr, &base, &size) == 0) {
    *low = reinterpret_cast<uintptr_t>(base);
    *high = *low + size;
  }
  pthread_attr_destroy(&attr);
}

}  // namespace vx
