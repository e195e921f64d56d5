// Name resolution of a SELECT: "*" items expanded, every item and condition
// column bound to a FROM table and one of its columns, ORDER BY terms turned
// into result column indices.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "db/sql/sql_statement.h"

namespace vx {
namespace sql {

// A table's column names in the field schema's order; false for an unknown table.
using ColumnLister = std::function<bool(const std::string& table, std::vector<std::string>* columns)>;

// On success tableColumns holds each FROM table's columns.
SqlError ResolveNames(Query* q, const ColumnLister& columns, std::vector<std::vector<std::string>>* tableColumns);

}  // namespace sql
}  // namespace vx
