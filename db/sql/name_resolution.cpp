// Binding the names of a SELECT to its FROM tables.
#include "db/sql/name_resolution.h"

#include "db/sql/sql_tokenizer.h"

namespace vx {
namespace sql {
namespace {

// Rewrites a parsed query in place so that its column references carry a table index and a column
// index instead of bare names. ResolveNames first fetches the columns of the FROM tables, then
// expands and binds the result items, then the WHERE tree, and last moves the ORDER BY and GROUP
// BY indices to the expanded list. Resolver holds the query, those column lists and the first
// error. On an error the query may be left partly changed, so it shouldn't be used.
struct Resolver {
  Query* q;
  const std::vector<std::vector<std::string>>& columns;
  SqlError error;

  bool Fail(int32_t code, std::string message) {
    if (!error) error = SqlError{code, std::move(message)};
    return false;
  }
  // A qualifier names the tables whose alias it is; only when it is no
  // table's alias, the tables of that name (so "from t, t u" keeps t and u apart).
  bool QualifierMatches(const std::string& qualifier, size_t t) const {
    // The whole list is searched first, since one alias match settles the meaning for each table.
    // With "from t a", "t.x" fits no alias and falls back to the table name.
    bool anAlias = false;
    for (const TableRef& r : q->tables) anAlias = anAlias || IsWord(r.alias, qualifier.c_str());
    return anAlias ? IsWord(q->tables[t].alias, qualifier.c_str()) : IsWord(q->tables[t].name, qualifier.c_str());
  }
  bool Bind(ColumnRef* ref) {
    ref->boundTable = ref->boundColumn = -1;
    for (size_t t = 0; t < q->tables.size(); ++t) {
      if (!ref->table.empty() && !QualifierMatches(ref->table, t)) continue;
      const std::vector<std::string>& names = columns[t];
      for (size_t c = 0; c < names.size(); ++c) {
        if (!IsWord(names[c], ref->column.c_str())) continue;
        // Within one table the first column of that name wins; a match in a second table is an
        // error unless a qualifier ruled that table out.
        if (ref->boundTable >= 0 && ref->boundTable != int32_t(t))
          return Fail(kErrAmbiguous, "Ambiguous column reference: " + ref->column);
        ref->boundTable = int32_t(t);
        ref->boundColumn = int32_t(c);
        break;
      }
    }
    if (ref->boundTable < 0) return Fail(kErrUnknownColumn, "Unknown column: " + ref->column);
    return true;
  }
  bool BindCondition(Condition* c) {
    if (!c) return true;
    if (c->IsConjunction()) return BindCondition(c->a.get()) && BindCondition(c->b.get());
    return Bind(&c->left) && (!c->rightIsColumn || Bind(&c->right));
  }
};

}  // namespace

SqlError ResolveNames(Query* q, const ColumnLister& lister, std::vector<std::vector<std::string>>* tableColumns) {
  tableColumns->assign(q->tables.size(), {});
  for (size_t t = 0; t < q->tables.size(); ++t) {
    if (!lister(q->tables[t].name, &(*tableColumns)[t]))
      return SqlError{kErrNoTable, "Invalid table " + q->tables[t].name};
  }
  Resolver r{q, *tableColumns, {}};
  std::vector<ResultItem> expanded;
  // Maps each parsed item to its place after expansion; "*" items keep -1. In "select *, a" over
  // three columns, a moves from 1 to 3.
  std::vector<int32_t> newIndex(q->items.size(), -1);
  for (size_t i = 0; i < q->items.size(); ++i) {
    ResultItem& item = q->items[i];
    // COUNT(*) also has "*" as its column, and the function test keeps it from being expanded.
    if (item.ref.column == "*" && item.function == kPlain) {
      bool any = false;
      for (size_t t = 0; t < q->tables.size(); ++t) {
        if (!item.ref.table.empty() && !r.QualifierMatches(item.ref.table, t)) continue;
        any = true;
        for (size_t c = 0; c < (*tableColumns)[t].size(); ++c) {
          ResultItem e;
          e.ref.table = item.ref.table;
          e.ref.column = (*tableColumns)[t][c];
          e.ref.boundTable = int32_t(t);
          e.ref.boundColumn = int32_t(c);
          expanded.push_back(std::move(e));
        }
        // A qualified "*" stands for the first table that matches; a bare one goes on through all
        // tables.
        if (!item.ref.table.empty()) break;
      }
      if (!any) return SqlError{kErrUnknownColumn, "Unknown column: " + item.ref.table + ".*"};
      continue;
    }
    if (item.function != kCount && !r.Bind(&item.ref)) return r.error;
    newIndex[i] = int32_t(expanded.size());
    expanded.push_back(std::move(item));
  }
  q->items = std::move(expanded);
  if (!r.BindCondition(q->where.get())) return r.error;
  // Counted after the expansion, so "select * ... order by 3" means the third column that "*"
  // produced.
  const int32_t visible = q->VisibleCount();
  for (OrderTerm& term : q->order) {
    if (term.number > 0) {
      if (term.number > visible) return SqlError{kErrInvalid, "Invalid column index"};
      term.column = term.number - 1;
    } else {
      // A named term pointed at a hidden item of the parsed list, which may have moved behind
      // expanded columns.
      term.column = newIndex[size_t(term.column)];
    }
  }
  if (q->groupItem >= 0) q->groupItem = newIndex[size_t(q->groupItem)];
  return SqlError();
}

}  // namespace sql
}  // namespace vx
