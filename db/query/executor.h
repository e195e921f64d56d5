// Runs statements of the dialect on the built-in engine: the commands
// through the engine's table operations, SELECT as a cursor made of join,
// sort and group cursors. An error abandons the statement.
#pragma once
#include <memory>
#include <string>

#include "db/query/row_cursor.h"
#include "db/sql/sql_statement.h"
#include "db/tables/engine_database.h"

namespace vx {
namespace query {

// The result of a SELECT: owns its query description, which the cursors read.
// A change or deletion it cannot make leaves the engine's error set, so that
// the application learns that nothing was written.
class QueryResult final : public RowCursor {
 public:
  QueryResult(db::EngineDatabase* db, std::unique_ptr<sql::Query> query, std::unique_ptr<RowCursor> top)
      : db_(db), query_(std::move(query)), top_(std::move(top)) {}
  ~QueryResult() override { top_.reset(); }
  int32_t ColumnCount() override { return top_->ColumnCount(); }
  std::string ColumnName(int32_t index) override { return top_->ColumnName(index); }
  ValueView Value(int32_t index) override { return top_->Value(index); }
  bool NextRow() override {
    bool on = top_->NextRow();
    if (!on && top_->Error()) error_ = top_->Error();
    return on;
  }
  bool DeleteRow() override;
  bool UpdateRow(const std::vector<db::ChangeSpec>& changes) override;
  bool UpdateInformation(int32_t index, std::string** target, std::string** condition) override {
    return top_->UpdateInformation(index, target, condition);
  }

 private:
  // False, with the engine's error saying why when the cursors below did not.
  bool Refused(const char* change, const char* outcome);

  db::EngineDatabase* db_;
  std::unique_ptr<sql::Query> query_;
  std::unique_ptr<RowCursor> top_;
};

// A parsed SELECT made into a cursor (name resolution, then the cursors); nil
// with *error set when it fails.
std::unique_ptr<RowCursor> RunSelect(db::EngineDatabase* db, sql::Query query, sql::SqlError* error);

// Any statement: a SELECT gives its cursor in *rows (may be nil), the others
// run. A statement with an unknown first word does nothing.
sql::SqlError RunStatement(db::EngineDatabase* db, const std::string& text, std::unique_ptr<RowCursor>* rows);

}  // namespace query
}  // namespace vx
