// Helpers of the SQL tests: a database in memory, statements run as text and
// result rows as "v1|v2|..." (NULL for NULL).
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "db/query/executor.h"
#include "db/query/value_rules.h"
#include "db_test_util.h"
#include "memory_files.h"

namespace vx {
namespace db {
namespace test {

// Lets a test run SQL text against a fresh in-memory database and compare results as plain
// strings. The fixture creates the database before each test and afterwards has ExpectSound check
// it, then deletes it. Statements go through RunStatement, whose error covers the start; errors
// met while stepping are read from the cursor once NextRow returns false. Rows are flattened by
// joining values with "|", so a null and the text "NULL" look the same.
inline std::string RowText(query::RowCursor* c) {
  std::string r;
  for (int32_t i = 0; i < c->ColumnCount(); ++i) {
    query::ValueView v = c->Value(i);
    r += (i ? "|" : "") + (v.type == kTypeNull ? std::string("NULL") : query::ValueText(v));
  }
  return r;
}

class SqlFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    DbFault fault;
    db_ = EngineDatabase::Create(fs_, "q.db", &fault);
    ASSERT_NE(db_, nullptr);
  }
  void TearDown() override {
    // TearDown also runs when the assertion in SetUp failed, so db_ may still be null here.
    if (db_) {
      ExpectSound(db_);
      delete db_;
    }
  }
  // Runs a statement that must succeed.
  void Run(const std::string& sql) {
    std::unique_ptr<query::RowCursor> rows;
    sql::SqlError e = query::RunStatement(db_, sql, &rows);
    // A fatal assertion leaves only this helper; the calling test goes on. The cursor is dropped
    // unread.
    ASSERT_FALSE(e) << sql << ": " << e.code << " " << e.message;
  }
  // The error of a statement ("" when it succeeded): "code message".
  std::string Error(const std::string& sql) {
    std::unique_ptr<query::RowCursor> rows;
    sql::SqlError e = query::RunStatement(db_, sql, &rows);
    if (!e && rows) {
      // Rows are drained because an error may come up only while stepping.
      while (rows->NextRow()) {
      }
      e = rows->Error();
    }
    return e ? std::to_string(e.code) + " " + e.message : std::string();
  }
  std::vector<std::string> Select(const std::string& sql) {
    std::unique_ptr<query::RowCursor> rows;
    sql::SqlError e = query::RunStatement(db_, sql, &rows);
    if (e) return {"error " + std::to_string(e.code) + ": " + e.message};
    if (!rows) return {"<no cursor>"};
    std::vector<std::string> out;
    while (rows->NextRow()) out.push_back(RowText(rows.get()));
    // Rows read before the failure stay in the list, with the error as last entry.
    if (rows->Error()) out.push_back("error " + std::to_string(rows->Error().code) + ": " + rows->Error().message);
    return out;
  }
  std::vector<std::string> Names(const std::string& sql) {
    std::unique_ptr<query::RowCursor> rows;
    if (query::RunStatement(db_, sql, &rows) || !rows) return {"<none>"};
    std::vector<std::string> out;
    for (int32_t i = 0; i < rows->ColumnCount(); ++i) out.push_back(rows->ColumnName(i));
    return out;
  }

  MemoryFiles fs_;
  EngineDatabase* db_ = nullptr;
};

using RowList = std::vector<std::string>;

}  // namespace test
}  // namespace db
}  // namespace vx
