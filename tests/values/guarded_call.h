// Calls a runtime routine from a frame laid out as compiled code lays it out,
// with a handler for every exception, so tests can see what a routine raises.
#pragma once
#include <cstdint>

#include "runtime/objects/object_layout.h"

extern "C" {
extern const unsigned char vals_app_begin[];
extern const unsigned char vals_app_end[];
// Calls fn(args[0..3]); stores EAX:EDX in *result. Returns the exception the
// call raised (one reference) or nil.
RuntimeObject* vals_guarded_call(const void* fn, const uint32_t* args, uint64_t* result);
// The same for a routine with a floating-point result (stored in *result).
RuntimeObject* vals_guarded_call_fp(const void* fn, const uint32_t* args, double* result);
}

namespace valstest {

// Registers the code above as the image's code section and class index 0 as
// RuntimeException for the life of the object.
struct GuardedCalls {
  GuardedCalls();
  ~GuardedCalls();
};

// What a guarded call gave: the exception's class name ("" for none).
struct Outcome {
  const char* raised;
  uint64_t value;
  double real;
  bool Raised(const char* cls) const;
};

Outcome CallWords(const void* fn, const uint32_t* args, bool floating);

template <typename T>
inline uint32_t Word(T v) {
  static_assert(sizeof(T) == 4, "one 32-bit argument slot");
  uint32_t w;
  __builtin_memcpy(&w, &v, 4);
  return w;
}

// Calls a routine whose arguments are 32-bit slots (up to four).
template <typename R, typename... P, typename... A>
inline Outcome Call(R (*fn)(P...), A... a) {
  uint32_t w[4] = {Word(a)...};
  return CallWords(reinterpret_cast<const void*>(fn), w, false);
}
template <typename... P, typename... A>
inline Outcome CallFp(double (*fn)(P...), A... a) {
  uint32_t w[4] = {Word(a)...};
  return CallWords(reinterpret_cast<const void*>(fn), w, true);
}
// A routine (array or block, index, double value): the double takes two slots.
template <typename X, typename R>
inline Outcome CallWithDouble(R (*fn)(X, int32_t, double), X x, int32_t i, double d) {
  uint32_t w[4] = {Word(x), Word(i), 0, 0};
  __builtin_memcpy(w + 2, &d, 8);
  return CallWords(reinterpret_cast<const void*>(fn), w, false);
}

}  // namespace valstest
