// Numbers, conversions and math: routines of the entry-point table. Doubles
// arrive in two slots and return on the x87 stack, as cdecl does on i386. A
// Single value of the application is widened to Double before it is passed.
#pragma once
#include <cstdint>

#include "base/strings/string.h"

namespace vx {
namespace num {
// The decimal number at the start of p (after white space), as the language
// reads it: digits with an optional point and exponent; 0 when there is none.
// Hexadecimal, "inf" and "nan" are not numbers here.
double ParseDecimal(const char* p);
// The millisecond tick count of the system (number_clock_*.cpp).
uint32_t PlatformMillisecondTicks();
// Tests: the seed of rnd (0 starts it from the clock again).
void SetRandomSeedForTesting(int32_t seed);
}  // namespace num
}  // namespace vx

extern "C" {
double StringVal(RuntimeString* s);
RuntimeString* StringStr(double d);
RuntimeString* runCStr(double d);
double runCDbl(RuntimeString* s);
RuntimeString* RuntimeHex(int32_t n);
RuntimeString* RuntimeOct(int32_t n);
int32_t FPToInt(double value);
double IntToFP(int32_t n);

double RuntimeSin(double x);
double RuntimeCos(double x);
double RuntimeTan(double x);
double RuntimeASin(double x);
double RuntimeACos(double x);
double RuntimeATan(double x);
double RuntimeATan2(double y, double x);
double RuntimeExp(double x);
double RuntimeLog(double x);
double RuntimeSqrt(double x);
double RuntimePow(double x, double y);
double RuntimeCeil(double x);
double RuntimeFloor(double x);
double RuntimeRound(double x);
double RuntimeAbs(double x);
double RuntimeMax(double a, double b);
double RuntimeMin(double a, double b);

int32_t BitwiseAnd(int32_t a, int32_t b);
int32_t BitwiseOr(int32_t a, int32_t b);
int32_t BitwiseXor(int32_t a, int32_t b);
double rnd();
int32_t RuntimeTicks();
double RuntimeMicroseconds();
}
