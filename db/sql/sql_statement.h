// What the parser makes of a statement: conditions, the query description of
// SELECT and the parts of the other statements, and the error of a failure.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vx {
namespace sql {

// Error codes of the dialect.
enum : int32_t {
  kErrSyntax = 200,
  kErrInvalid = 201,
  kErrNoTable = 202,
  kErrInternal = 203,
  kErrAmbiguous = 205,
  kErrUnknownColumn = 206,
  kErrMismatch = 208,
};

struct SqlError {
  int32_t code = 0;
  std::string message;
  explicit operator bool() const { return code != 0; }
};

// Comparison codes of a condition node and the two conjunctions.
enum Op : int32_t {
  kOpEq = 0, kOpLt = 1, kOpGt = 2, kOpLe = 3, kOpGe = 4, kOpNe = 5,
  kOpLike = 6, kOpNotLike = 7, kOpIsNull = 8, kOpIsNotNull = 9,
  kOpAnd = 64, kOpOr = 65,
};

struct ColumnRef {
  std::string table;  // qualifier as written, or empty
  std::string column;
  int32_t boundTable = -1;   // set by name resolution: index into the FROM list
  int32_t boundColumn = -1;  // and the index of the column in that table's columns
};

struct Condition {
  int32_t op = kOpEq;
  // Comparisons:
  ColumnRef left;
  bool rightIsColumn = false;
  ColumnRef right;      // when rightIsColumn
  std::string literal;  // otherwise (a quoted string without its quotes)
  // Conjunctions:
  std::unique_ptr<Condition> a, b;
  bool IsConjunction() const { return op == kOpAnd || op == kOpOr; }
};

// The deepest a condition may nest; each "and"/"or" adds a level.
constexpr int kMaxConditionDepth = 256;

enum Function : int32_t { kPlain = 0, kCount = 1, kAvg = 2, kSum = 3, kMin = 4, kMax = 5 };

struct ResultItem {
  ColumnRef ref;  // column "*" for all columns (and for COUNT(*))
  int32_t function = kPlain;
  bool hidden = false;
};

struct TableRef {
  std::string name;
  std::string alias;  // the name when none was written
};

struct OrderTerm {
  int32_t column;  // index into the result items, from 0 (after name resolution)
  bool descending;
  int32_t number = 0;  // as parsed: the result column written as a number, from 1; 0 for a named column
};

constexpr int kMaxOrderTerms = 32;
constexpr int kMaxPrimaryKey = 256;

struct Query {
  std::vector<ResultItem> items;
  std::vector<TableRef> tables;
  std::unique_ptr<Condition> where;
  std::vector<OrderTerm> order;
  int32_t groupItem = -1;  // index into items, or -1
  bool HasAggregates() const {
    for (const ResultItem& i : items)
      if (i.function != kPlain) return true;
    return false;
  }
  int32_t VisibleCount() const {
    int32_t n = 0;
    for (const ResultItem& i : items) n += !i.hidden;
    return n;
  }
};

struct ColumnDef {
  std::string name;
  int32_t type;
  bool nullable;
};

struct Assignment {
  std::string column;
  std::string value;
};

enum class StatementKind { kIgnored, kCommit, kRollback, kCreateTable, kAddColumn, kInsert, kUpdate, kDelete, kSelect };

struct Statement {
  StatementKind kind = StatementKind::kIgnored;
  std::string table;                       // create, alter, insert, update, delete
  std::vector<ColumnDef> columns;          // create (all), alter (one)
  std::vector<uint8_t> primaryKey;         // create: column positions
  std::vector<Assignment> values;          // insert (column, value), update (column = value)
  std::unique_ptr<Condition> where;        // update, delete
  Query query;                             // select
};

}  // namespace sql
}  // namespace vx
