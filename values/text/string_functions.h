// The language's string functions as routines of the entry-point table. Every
// routine borrows its string arguments and returns a new reference; positions
// count from 1.
#pragma once
#include <cstdint>

#include "base/strings/string.h"

extern "C" {
RuntimeString* StringLeft(RuntimeString* s, int32_t n);
RuntimeString* StringRight(RuntimeString* s, int32_t n);
RuntimeString* StringMid2(RuntimeString* s, int32_t start);
RuntimeString* StringMid3(RuntimeString* s, int32_t start, int32_t count);
int32_t StringLen(RuntimeString* s);
int32_t StringAsc(RuntimeString* s);
RuntimeString* StringChr(int32_t n);

RuntimeString* StringUCase(RuntimeString* s);
RuntimeString* StringLCase(RuntimeString* s);
RuntimeString* StringTitleCase(RuntimeString* s);

// The result is 0 when nothing is found. These two count bytes on every system; the DBCS form
// counts characters on a double-byte one.
int32_t StringInStr(int32_t start, RuntimeString* s, RuntimeString* find);
int32_t StringInStrB(int32_t start, RuntimeString* s, RuntimeString* find);
int32_t StringDBCSInStr(int32_t start, RuntimeString* s, RuntimeString* find);

// Both ignore case when matching; the first form changes only the first occurrence.
RuntimeString* StringReplace(RuntimeString* s, RuntimeString* find, RuntimeString* replacement);
RuntimeString* StringReplaceAll(RuntimeString* s, RuntimeString* find, RuntimeString* replacement);

int32_t StringCountFields(RuntimeString* s, RuntimeString* separator);
RuntimeString* StringNthField(RuntimeString* s, RuntimeString* separator, int32_t n);

RuntimeString* runTrim(RuntimeString* s);
RuntimeString* runLTrim(RuntimeString* s);
RuntimeString* runRTrim(RuntimeString* s);

int32_t StringStrCompare(RuntimeString* a, RuntimeString* b, int32_t mode);

int32_t StringDBCSLen(RuntimeString* s);
RuntimeString* StringDBCSLeft(RuntimeString* s, int32_t n);
RuntimeString* StringDBCSRight(RuntimeString* s, int32_t n);
RuntimeString* StringDBCSMid2(RuntimeString* s, int32_t start);
// A start below 1 uses up part of count: start -1 with count 4 gives the first two characters on a
// double-byte system.
RuntimeString* StringDBCSMid3(RuntimeString* s, int32_t start, int32_t count);
int32_t StringDBCSAsc(RuntimeString* s);
// From 256 up, on a double-byte system, n is split into a high and a low byte, the reverse of the
// first byte * 256 + second that StringDBCSAsc returns.
RuntimeString* StringDBCSChr(int32_t n);

// The picture's sections, split at ";", serve positive, negative and zero values in that order; a
// missing one falls back to the first. A "%" multiplies by 100, so 0.5 through "0.00%" gives
// "50.00%" where the decimal separator is a point.
RuntimeString* StringFormat(double value, RuntimeString* format);
}
