// Helpers of the database tests: tables and rows as plain text.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "db/tables/db_cursor.h"
#include "db/tables/engine_database.h"
#include "db/check/integrity_check.h"

namespace vx {
namespace db {
namespace test {

// A column value as text: NULL, numbers in decimal, dates y-m-d, times h:m:s.
inline std::string ValueText(DbCursor* c, int32_t i) {
  const uint8_t* p;
  uint8_t type;
  int32_t n;
  c->ColumnValue(i, &p, &type, &n);
  char buf[64];
  switch (type) {
    case kTypeNull: return "NULL";
    case kTypeSmallInt: { int16_t v; std::memcpy(&v, p, 2); return std::to_string(v); }
    case kTypeInteger: { int32_t v; std::memcpy(&v, p, 4); return std::to_string(v); }
    case kTypeFloat: { float v; std::memcpy(&v, p, 4); std::snprintf(buf, sizeof buf, "%g", v); return buf; }
    case kTypeDouble: { double v; std::memcpy(&v, p, 8); std::snprintf(buf, sizeof buf, "%g", v); return buf; }
    case kTypeDate:
    case kTypeTime: {
      uint16_t v[3];
      std::memcpy(v, p, 6);
      std::snprintf(buf, sizeof buf, type == kTypeDate ? "%u-%u-%u" : "%u:%u:%u", v[0], v[1], v[2]);
      return buf;
    }
    case kTypeBoolean: return p[0] ? "true" : "false";
    default: return std::string(reinterpret_cast<const char*>(p), size_t(n));
  }
}

// Every row of a cursor, each as "v1|v2|...".
inline std::vector<std::string> Rows(DbCursor* c) {
  std::vector<std::string> rows;
  while (c->NextRow()) {
    std::string r;
    for (int32_t i = 0; i < c->ColumnCount(); ++i) r += (i ? "|" : "") + ValueText(c, i);
    rows.push_back(r);
  }
  return rows;
}

inline std::vector<std::string> TableRows(EngineDatabase* db, const char* table) {
  DbCursor* c = db->OpenTable(table);
  if (!c) return {"<no table>"};
  std::vector<std::string> rows = Rows(c);
  delete c;
  return rows;
}

inline void ExpectSound(EngineDatabase* db) {
  IntegrityReport r = CheckIntegrity(db);
  for (const std::string& p : r.problems) ADD_FAILURE() << p;
}

}  // namespace test
}  // namespace db
}  // namespace vx
