// The rules of values in queries: the text of a value, condition comparisons
// (by the stored type of the column), LIKE, and the order of sorting.
#pragma once
#include <cstdint>
#include <string>

#include "db/query/row_cursor.h"

namespace vx {
namespace query {

// A value as text: numbers in decimal, dates y-m-d, times h:m:s, text as its
// bytes; booleans "1"/"0".
std::string ValueText(const ValueView& v);

// The right side of a comparison, read once in every form a column type needs.
struct Operand {
  std::string text;
  int32_t integer = 0;
  double number = 0;
  bool dateValid = false, timeValid = false;
  int16_t date[3] = {0, 0, 0};
  int16_t time[3] = {0, 0, 0};
};
void PrepareOperand(const std::string& text, Operand* out);
// The same for a value: an integer is taken as it is, with no trip through text.
void PrepareOperand(const ValueView& v, Operand* out);

// A comparison (codes 0 to 9) of a column value with an operand. NULL
// satisfies only IS NULL; the operand is read by the column's stored type.
bool Compare(int32_t op, const ValueView& column, const Operand& operand);

// LIKE or NOT LIKE of a text (a text column's value) against the text of a
// value used as the pattern; false when the pattern is NULL.
bool LikeColumns(int32_t op, const std::string& text, const ValueView& pattern);

// LIKE: "%" any run, "_" one byte, else the same byte; case-sensitive. Time
// linear in text length times pattern length.
bool LikeMatch(const uint8_t* text, int32_t textLength, const uint8_t* pattern, int32_t patternLength);

// The order of sorting, a total order: NULL first, then numbers, dates,
// times, booleans, text by the collation table (a prefix first), bytes.
int SortCompare(const ValueView& a, const ValueView& b);

// A summary of a value for sorting: where two values' summaries (kind, then
// prefix) differ, they order as SortCompare orders the values; where they are
// equal, SortCompare must decide.
struct SortPrefix {
  uint8_t kind = 0;
  uint64_t high = 0, low = 0;  // text and bytes: their first 16 bytes
  bool operator<(const SortPrefix& o) const {
    return kind != o.kind ? kind < o.kind : high != o.high ? high < o.high : low < o.low;
  }
  bool operator==(const SortPrefix& o) const { return kind == o.kind && high == o.high && low == o.low; }
};
SortPrefix SortPrefixOf(const ValueView& v);

// "<" and ">" exchanged, "<=" and ">=" exchanged; the rest unchanged.
int32_t MirrorOp(int32_t op);

}  // namespace query
}  // namespace vx
