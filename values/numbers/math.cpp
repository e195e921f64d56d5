// The mathematical functions, integer and floating conversions and the
// bitwise operations.
#include <cmath>
#include <cstring>

#include "values/numbers/numbers.h"

extern "C" {

// Truncation towards zero. A value outside the 32-bit range (or not a number)
// gives 0x80000000, the x87's answer for a conversion it cannot make. The x87
// is left rounding to nearest, whatever mode the caller had set.
int32_t FPToInt(double value) {
  int32_t n = (value > -2147483649.0 && value < 2147483648.0) ? static_cast<int32_t>(value) : INT32_MIN;
#if defined(__i386__)
  uint16_t control;
  asm volatile("fnstcw %0" : "=m"(control));
  control = static_cast<uint16_t>(control & ~0x0C00);  // rounding control 00: to nearest
  asm volatile("fldcw %0" : : "m"(control));
#endif
  return n;
}

double IntToFP(int32_t n) { return n; }

double RuntimeSin(double x) { return std::sin(x); }
double RuntimeCos(double x) { return std::cos(x); }
double RuntimeTan(double x) { return std::tan(x); }
double RuntimeASin(double x) { return std::asin(x); }
double RuntimeATan(double x) { return std::atan(x); }
double RuntimeATan2(double y, double x) { return std::atan2(y, x); }

// Outside -1 .. 1 (and for not-a-number) the quiet NaN whose single-precision
// bits are 0x7FFFFFFF, widened.
double RuntimeACos(double x) {
  if (!(x >= -1 && x <= 1)) {
    const uint32_t bits = 0x7FFFFFFF;
    float nan;
    std::memcpy(&nan, &bits, sizeof nan);
    return static_cast<double>(nan);
  }
  return 2 * std::atan(std::sqrt((1 - x) / (1 + x)));
}

double RuntimeExp(double x) { return std::exp(x); }
double RuntimeLog(double x) { return std::log(x); }
double RuntimeSqrt(double x) { return std::sqrt(x); }
double RuntimePow(double x, double y) { return std::pow(x, y); }
double RuntimeCeil(double x) { return std::ceil(x); }
double RuntimeFloor(double x) { return std::floor(x); }

// Halves round up: -2.5 gives -2.
double RuntimeRound(double x) { return std::floor(x + 0.5); }

double RuntimeAbs(double x) { return x < 0 ? -x : x; }

// The second argument for equal values and whenever either is not a number.
double RuntimeMax(double a, double b) { return a > b ? a : b; }
double RuntimeMin(double a, double b) { return a < b ? a : b; }

int32_t BitwiseAnd(int32_t a, int32_t b) { return a & b; }
int32_t BitwiseOr(int32_t a, int32_t b) { return a | b; }
int32_t BitwiseXor(int32_t a, int32_t b) { return a ^ b; }

}  // extern "C"
