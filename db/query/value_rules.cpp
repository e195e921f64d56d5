// Value texts, condition comparisons, LIKE and the sort order.
#include "db/query/value_rules.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "base/strings/string.h"
#include "db/tables/record_format.h"

namespace vx {
namespace query {
namespace {

using db::kTypeBoolean;
using db::kTypeDate;
using db::kTypeDouble;
using db::kTypeFloat;
using db::kTypeInteger;
using db::kTypeLongBinary;
using db::kTypeLongText;
using db::kTypeNull;
using db::kTypeSmallInt;
using db::kTypeText;
using db::kTypeTime;

// Column values are compared in two separate ways here. For conditions, PrepareOperand reads the
// operand as text, number, date and time once, and Compare picks the reading that suits the
// column's type, so nothing is parsed per row for a constant. For sorting, SortCompare orders
// values of differing types by ranking their kinds first, and SortPrefixOf condenses a value into
// two words whose order must agree with it. A change to the order in SortCompare therefore needs
// the same change in SortPrefixOf.
int64_t IntegerOf(const ValueView& v) {
  if (v.type == kTypeSmallInt) {
    int16_t x;
    std::memcpy(&x, v.bytes, 2);
    return x;
  }
  int32_t x;
  std::memcpy(&x, v.bytes, 4);
  return x;
}

// Types other than the integers and float are read as an 8-byte double, so callers must pass
// numeric values only.
double DoubleOf(const ValueView& v) {
  switch (v.type) {
    case kTypeSmallInt:
    case kTypeInteger: return double(IntegerOf(v));
    case kTypeFloat: {
      float f;
      std::memcpy(&f, v.bytes, 4);
      return f;
    }
    default: {
      double d;
      std::memcpy(&d, v.bytes, 8);
      return d;
    }
  }
}

// Dates and times share one layout, three 16-bit parts with the most significant first, so the
// view must hold at least 6 bytes.
void PartsOf(const ValueView& v, int16_t out[3]) { std::memcpy(out, v.bytes, 6); }

template <typename T>
int Order(T a, T b) {
  return a < b ? -1 : a > b ? 1 : 0;
}

// Turns a three-way result into the operator's answer. Operators that are no ordering, such as
// LIKE, give false, so LIKE on a number matches nothing.
bool ByOrder(int32_t op, int c) {
  switch (op) {
    case sql::kOpEq: return c == 0;
    case sql::kOpLt: return c < 0;
    case sql::kOpGt: return c > 0;
    case sql::kOpLe: return c <= 0;
    case sql::kOpGe: return c >= 0;
    case sql::kOpNe: return c != 0;
    default: return false;
  }
}

// "y-m-d" (three parts) or "h:m[:s]"; each part by integer from text.
bool ParseParts(const std::string& text, char sep, int minParts, int16_t out[3]) {
  if (text.find(sep) == std::string::npos) return false;  // every form has a separator
  int parts = 1;
  // One part more than there are separators: "10:30" has two parts and becomes {10, 30, 0}, while
  // the same count would be too few for a date.
  for (char c : text) parts += c == sep;
  if (parts < minParts || parts > 3) return false;
  size_t start = 0;
  for (int i = 0; i < 3; ++i) {
    if (i >= parts) {
      out[i] = 0;
      continue;
    }
    size_t end = text.find(sep, start);
    if (end == std::string::npos) end = text.size();
    out[i] = int16_t(db::IntegerFromText(text.substr(start, end - start)));
    start = end + 1;
  }
  return true;
}

// The numbers are the sort rank, NULL first, and also the case labels in SortCompare and
// SortPrefixOf, so all three change together. Integers and floating values share a rank so that
// they sort among each other by value.
int Kind(uint8_t type) {
  switch (type) {
    case kTypeNull: return 0;
    case kTypeSmallInt: case kTypeInteger: case kTypeFloat: case kTypeDouble: return 1;
    case kTypeDate: return 2;
    case kTypeTime: return 3;
    case kTypeBoolean: return 4;
    case kTypeText: case kTypeLongText: return 5;
    default: return 6;
  }
}

}  // namespace

std::string ValueText(const ValueView& v) {
  char buf[64];
  switch (v.type) {
    case kTypeNull: return std::string();
    case kTypeSmallInt:
    case kTypeInteger: return std::to_string(IntegerOf(v));
    case kTypeFloat:
      // Nine significant digits are enough to get the same float back from its text, and seventeen
      // do the same for a double.
      std::snprintf(buf, sizeof buf, "%.9g", DoubleOf(v));
      return buf;
    case kTypeDouble:
      std::snprintf(buf, sizeof buf, "%.17g", DoubleOf(v));
      return buf;
    case kTypeDate:
    case kTypeTime: {
      int16_t p[3];
      PartsOf(v, p);
      // Zero-padded, so {2024, 1, 5} gives "2024-01-05", a form that ParseParts reads back when
      // the value serves as an operand.
      std::snprintf(buf, sizeof buf, v.type == kTypeDate ? "%04d-%02d-%02d" : "%02d:%02d:%02d", p[0], p[1], p[2]);
      return buf;
    }
    case kTypeBoolean: return v.length > 0 && v.bytes[0] ? "1" : "0";
    default: return std::string(reinterpret_cast<const char*>(v.bytes), size_t(v.length));
  }
}

// Fills every reading, because the type of the column it will meet is not known here.
void PrepareOperand(const std::string& text, Operand* out) {
  out->text = text;
  out->integer = db::IntegerFromText(text);
  out->number = db::NumberFromText(text);
  out->dateValid = ParseParts(text, '-', 3, out->date);
  out->timeValid = ParseParts(text, ':', 2, out->time);
}

// Integers skip the parsing, which matters when one is prepared for each row; other types go
// through their text. The operand keeps its own copy, so the view's buffer may be reused
// afterwards.
void PrepareOperand(const ValueView& v, Operand* out) {
  if (v.type != kTypeInteger && v.type != kTypeSmallInt) {
    PrepareOperand(ValueText(v), out);
    return;
  }
  int32_t i = static_cast<int32_t>(IntegerOf(v));
  // Room for the longest case, "-2147483648", which is 11 characters and a terminator.
  char buf[16];
  int n = std::snprintf(buf, sizeof buf, "%d", int(i));
  out->text.assign(buf, size_t(n));
  out->integer = i;
  out->number = i;
  // Digits (and a sign) are never a date or a time.
  out->dateValid = out->timeValid = false;
}

bool Compare(int32_t op, const ValueView& column, const Operand& operand) {
  // The two NULL tests come first, since a NULL column fails every other operator, including "<>".
  if (op == sql::kOpIsNull) return column.type == kTypeNull;
  if (op == sql::kOpIsNotNull) return column.type != kTypeNull;
  if (column.type == kTypeNull) return false;
  switch (column.type) {
    case kTypeSmallInt:
    case kTypeInteger: return ByOrder(op, Order<int64_t>(IntegerOf(column), operand.integer));
    case kTypeFloat:
    case kTypeDouble: return ByOrder(op, Order<double>(DoubleOf(column), operand.number));
    case kTypeDate:
    case kTypeTime: {
      bool valid = column.type == kTypeDate ? operand.dateValid : operand.timeValid;
      // This holds for "<>" as well: an unreadable date is not taken as different from the column.
      if (!valid) return false;  // text that is no date or time matches nothing
      const int16_t* want = column.type == kTypeDate ? operand.date : operand.time;
      int16_t have[3];
      PartsOf(column, have);
      int c = 0;
      // The first differing part decides: 10:30:00 against 10:45:00 stops at 30 < 45 with -1.
      for (int i = 0; i < 3 && c == 0; ++i) c = Order(have[i], want[i]);
      return ByOrder(op, c);
    }
    case kTypeText: {
      const uint8_t* p = reinterpret_cast<const uint8_t*>(operand.text.data());
      int32_t n = static_cast<int32_t>(operand.text.size());
      // LikeMatch compares exact bytes, whereas the ordering operators below use a folded
      // comparison, so "=" and LIKE without wildcards can differ.
      if (op == sql::kOpLike) return LikeMatch(column.bytes, column.length, p, n);
      if (op == sql::kOpNotLike) return !LikeMatch(column.bytes, column.length, p, n);
      return ByOrder(op, str::compareFolded(column.bytes, column.length, p, n));
    }
    default: return false;
  }
}

// A NULL pattern gives false for NOT LIKE too, so the negation must not be applied to it.
bool LikeColumns(int32_t op, const std::string& text, const ValueView& pattern) {
  if (pattern.type == kTypeNull) return false;
  std::string p = ValueText(pattern);
  bool match = LikeMatch(reinterpret_cast<const uint8_t*>(text.data()), static_cast<int32_t>(text.size()),
                         reinterpret_cast<const uint8_t*>(p.data()), static_cast<int32_t>(p.size()));
  return op == sql::kOpLike ? match : !match;
}

bool LikeMatch(const uint8_t* text, int32_t n, const uint8_t* pattern, int32_t m) {
  // Greedy with a return to the last "%": each "%" restarts at most once per
  // text position, so the work is bounded by n * m.
  int32_t t = 0, p = 0, starP = -1, starT = 0;
  // For text "aab" and pattern "%ab", the "%" is noted at text position 0, "a" matches, then "b"
  // meets "a". The scan returns to just after the "%" with position 1, where "ab" matches to the
  // end. The "%" test comes before the literal one, so a "%" in the text cannot use up a wildcard.
  while (t < n) {
    if (p < m && pattern[p] == '%') {
      starP = p++;
      starT = t;
    } else if (p < m && (pattern[p] == '_' || pattern[p] == text[t])) {
      ++p;
      ++t;
    } else if (starP >= 0) {
      p = starP + 1;
      t = ++starT;
    } else {
      return false;
    }
  }
  while (p < m && pattern[p] == '%') ++p;
  // Whatever remains of the pattern would need more text: "a_" does not match "a".
  return p == m;
}

int SortCompare(const ValueView& a, const ValueView& b) {
  int ka = Kind(a.type), kb = Kind(b.type);
  if (ka != kb) return ka < kb ? -1 : 1;
  switch (ka) {
    case 0: return 0;
    case 1:
      // Two integers compare as integers; one floating value on either side turns both into
      // doubles.
      if (a.type != kTypeFloat && a.type != kTypeDouble && b.type != kTypeFloat && b.type != kTypeDouble)
        return Order(IntegerOf(a), IntegerOf(b));
      return Order(DoubleOf(a), DoubleOf(b));
    case 2:
    case 3: {
      int16_t x[3], y[3];
      PartsOf(a, x);
      PartsOf(b, y);
      for (int i = 0; i < 3; ++i)
        if (x[i] != y[i]) return x[i] < y[i] ? -1 : 1;
      return 0;
    }
    case 4: return Order(a.bytes[0] != 0, b.bytes[0] != 0);
    case 5: {
      int32_t n = a.length < b.length ? a.length : b.length;
      // Bytes are ranked by the collation table, and if one text is the start of the other the
      // shorter comes first: "ab" before "abc".
      for (int32_t i = 0; i < n; ++i) {
        uint8_t x = db::kCollation[a.bytes[i]], y = db::kCollation[b.bytes[i]];
        if (x != y) return x < y ? -1 : 1;
      }
      return Order(a.length, b.length);
    }
    default: {
      int32_t n = a.length < b.length ? a.length : b.length;
      // An empty value may have no bytes to point to, so memcmp is skipped when nothing is to be
      // compared.
      int c = n ? std::memcmp(a.bytes, b.bytes, size_t(n)) : 0;
      return c ? (c < 0 ? -1 : 1) : Order(a.length, b.length);
    }
  }
}

// Unequal prefixes must order as SortCompare would; equal ones only mean undecided. The kind is
// part of the prefix, so values of different kinds are told apart by it.
SortPrefix SortPrefixOf(const ValueView& v) {
  SortPrefix p;
  p.kind = static_cast<uint8_t>(Kind(v.type));
  switch (p.kind) {
    case 1: {
      // Integers and doubles compare as numbers: both as a double's bits in
      // an order that unsigned comparison keeps (exact for 32-bit integers).
      double d = v.type == kTypeFloat || v.type == kTypeDouble ? DoubleOf(v) : double(IntegerOf(v));
      if (d != d) return p;  // NaN: left to SortCompare
      if (d == 0) d = 0;     // -0 and 0 are equal
      uint64_t bits;
      std::memcpy(&bits, &d, 8);
      // Setting the sign bit lifts positives above negatives, and inverting negatives reverses
      // their order. So 1.0 becomes 0xBFF0000000000000, -1.0 becomes 0x400FFFFFFFFFFFFF and -2.0
      // becomes 0x3FFFFFFFFFFFFFFF.
      p.high = bits >> 63 ? ~bits : bits | (uint64_t(1) << 63);
      return p;
    }
    case 2:
    case 3: {
      int16_t x[3];
      PartsOf(v, x);
      // Adding 32768 maps the signed range onto 0 to 65535, so negative parts stay below positive
      // ones; 5 becomes 32773. The first part ends up in the highest bits.
      for (int i = 0; i < 3; ++i) p.high = p.high << 16 | uint16_t(x[i] + 32768);
      return p;
    }
    case 4: p.high = v.bytes[0] != 0; return p;
    case 5:
    case 6:
      // The first bytes (text by its collation), a missing byte as 0: a
      // value that is a prefix of another never summarises above it.
      for (int32_t i = 0; i < 16; ++i) {
        uint8_t b = i < v.length ? (p.kind == 5 ? db::kCollation[v.bytes[i]] : v.bytes[i]) : 0;
        // Earlier bytes land in higher bits, eight in each word, so comparing words compares bytes
        // from the left. Texts that agree in their first 16 bytes come out equal and need the full
        // comparison.
        uint64_t& word = i < 8 ? p.high : p.low;
        word = word << 8 | b;
      }
      return p;
    default: return p;
  }
}

// Gives the operator for swapped sides: "5 < x" is "x > 5". Symmetric operators stay as they are;
// LIKE also comes back unchanged although its sides are not interchangeable, which is what
// patternIsColumn records.
int32_t MirrorOp(int32_t op) {
  switch (op) {
    case sql::kOpLt: return sql::kOpGt;
    case sql::kOpGt: return sql::kOpLt;
    case sql::kOpLe: return sql::kOpGe;
    case sql::kOpGe: return sql::kOpLe;
    default: return op;
  }
}

}  // namespace query
}  // namespace vx
