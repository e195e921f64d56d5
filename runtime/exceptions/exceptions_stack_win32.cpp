// The current thread's stack extent from its thread information block
// (fs:[4] is the stack base, its high end; fs:[8] the committed low end).
#include "runtime/exceptions/exceptions.h"

namespace vx {

void CurrentStackBounds(uintptr_t* low, uintptr_t* high) {
  uintptr_t base, limit;
  asm volatile("movl %%fs:4, %0" : "=r"(base));
  asm volatile("movl %%fs:8, %0" : "=r"(limit));
  *low = limit;
  *high = base;
}

}  // namespace vx
