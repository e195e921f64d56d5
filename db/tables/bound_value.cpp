// Values bound by the caller, typed, for inserts and key seeks.
#include "db/tables/bound_value.h"

#include <cstdio>
#include <cstring>

namespace vx {
namespace db {

// Turns a bound value into the column's stored bytes. Pairings with a direct form are written
// big-endian straight from the number or text; the rest are spelled out in textOut and handed to
// ConvertValue, whose result and recorded error pass through. The stored buffer is emptied first
// and the text is touched only on the second path, so one pair of buffers can serve many values.
bool StoreBound(EngineDatabase* db, const ColumnSchema& column, const BoundValue& v, std::vector<uint8_t>* storedOut,
                std::string* textOut) {
  std::vector<uint8_t>& stored = *storedOut;
  std::string& text = *textOut;
  stored.clear();
  uint8_t b[8];
  bool number = v.kind == BoundValue::kInteger || v.kind == BoundValue::kReal;
  double real = v.kind == BoundValue::kReal ? v.real : static_cast<double>(v.integer);
  int32_t integer = v.kind == BoundValue::kInteger ? static_cast<int32_t>(v.integer) : static_cast<int32_t>(v.real);
  switch (column.type) {
    case kTypeSmallInt:
    case kTypeInteger:
      if (!number) break;
      // Put16 keeps the low 16 bits: 70000 is stored as 4464.
      if (column.type == kTypeSmallInt) Put16(b, static_cast<uint32_t>(integer));
      else Put32(b, static_cast<uint32_t>(integer));
      stored.assign(b, b + (column.type == kTypeSmallInt ? 2 : 4));
      return true;
    case kTypeFloat:
    case kTypeDouble:
      if (!number) break;
      if (column.type == kTypeFloat) {
        float f = static_cast<float>(real);
        uint32_t bits;
        std::memcpy(&bits, &f, 4);
        Put32(b, bits);
        stored.assign(b, b + 4);
      } else {
        // High word first, so 1.0 is stored as 3F F0 and six zero bytes.
        uint64_t bits;
        std::memcpy(&bits, &real, 8);
        Put32(b, static_cast<uint32_t>(bits >> 32));
        Put32(b + 4, static_cast<uint32_t>(bits));
        stored.assign(b, b + 8);
      }
      return true;
    case kTypeText:
      if (v.kind != BoundValue::kText) break;
      // Stored text carries its length: "abc" becomes 00 00 00 03 61 62 63.
      Put32(b, static_cast<uint32_t>(v.length));
      stored.assign(b, b + 4);
      stored.insert(stored.end(), v.text, v.text + v.length);
      return true;
    case kTypeBoolean:
      if (!number) break;
      // Tested as a double, so 0.5 is true.
      stored.assign(1, real != 0 ? 1 : 0);
      return true;
    default:
      break;
  }
  // Every other pairing goes through the value's text, as InsertRecord's do.
  if (v.kind == BoundValue::kText) {
    text.assign(v.text, size_t(v.length));
  } else if (v.kind == BoundValue::kInteger) {
    text = std::to_string(v.integer);
  } else {
    char t[32];
    // 17 significant digits bring any finite double back unchanged from its text.
    std::snprintf(t, sizeof t, "%.17g", v.real);
    text = t;
  }
  return db->ConvertValue(column.type, text, &stored);
}

}  // namespace db
}  // namespace vx
