// Values bound by the caller, typed, for inserts and key seeks: numbers need
// no text on their way to the stored form.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "db/tables/engine_database.h"

namespace vx {
namespace db {

// A value bound for an insert or a key seek.
struct BoundValue {
  enum Kind : uint8_t { kNull, kInteger, kReal, kText };
  Kind kind = kNull;
  int64_t integer = 0;
  double real = 0;
  const char* text = nullptr;  // kText: the bytes (not copied; valid during the insert)
  int32_t length = 0;

  static BoundValue Integer(int64_t v) {
    BoundValue b;
    b.kind = kInteger;
    b.integer = v;
    return b;
  }
  static BoundValue Real(double v) {
    BoundValue b;
    b.kind = kReal;
    b.real = v;
    return b;
  }
  static BoundValue Text(const char* p, int32_t n) {
    BoundValue b;
    b.kind = kText;
    b.text = p;
    b.length = n;
    return b;
  }
};

// The stored form of a value for a column (as InsertRecord stores it); the
// pairings with no direct form go through the value's text. False with the
// error recorded (invalid date or time text, blob write).
bool StoreBound(EngineDatabase* db, const ColumnSchema& column, const BoundValue& v, std::vector<uint8_t>* stored,
                std::string* text);

}  // namespace db
}  // namespace vx
