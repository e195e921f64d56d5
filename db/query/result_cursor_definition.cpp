// The cursor operations over RowCursor handles.
#include "db/query/result_cursor_definition.h"

namespace vx {
namespace query {
namespace {

// Adapts a RowCursor to the engine's table of cursor functions: each operation casts the opaque
// handle back to RowCursor and forwards the call. Name and value lookups check the index against
// ColumnCount first, so hidden sort and group columns stay out of reach here. Values and update
// texts go out as pointers into the cursor's own storage, while a column name is made as a new
// string.
RowCursor* Rows(void* h) { return static_cast<RowCursor*>(h); }

void Close(void* h) { delete Rows(h); }
int32_t ColumnCount(void* h) { return Rows(h)->ColumnCount(); }

RuntimeString* ColumnName(void* h, int32_t i) {
  if (i < 0 || i >= Rows(h)->ColumnCount()) return nullptr;
  std::string n = Rows(h)->ColumnName(i);
  return str::make(n.data(), static_cast<int32_t>(n.size()));
}

// An index outside the visible columns leaves the view at its defaults, so the caller gets type 0
// (NULL), no bytes and length 0.
void ColumnValue(void* h, int32_t i, const void** bytes, uint8_t* type, int32_t* length) {
  ValueView v;
  if (i >= 0 && i < Rows(h)->ColumnCount()) v = Rows(h)->Value(i);
  *bytes = v.bytes;
  *type = v.type;
  *length = v.length;
}

// Values stay valid until the next row; nothing to free before.
void ReleaseValue(void*) {}
bool NextRow(void* h) { return Rows(h)->NextRow(); }
void DeleteRow(void* h) { Rows(h)->DeleteRow(); }

// On false the four outputs are left untouched; on true they point into strings that the cursor
// keeps.
bool UpdateInformation(void* h, int32_t index, const char** tableAndColumn, int32_t* tableAndColumnLength,
                       const char** condition, int32_t* conditionLength) {
  std::string* target;
  std::string* where;
  if (!Rows(h)->UpdateInformation(index, &target, &where)) return false;
  *tableAndColumn = target->c_str();
  *tableAndColumnLength = static_cast<int32_t>(target->size());
  *condition = where->c_str();
  *conditionLength = static_cast<int32_t>(where->size());
  return true;
}

void UpdateRow(void* h, DBChange* changes) {
  std::vector<db::ChangeSpec> specs;
  for (DBChange* c = changes; c; c = c->next)
    specs.push_back(db::ChangeSpec{c->column, std::string(str::text(c->text) ? str::text(c->text) : "",
                                                          size_t(str::length(c->text)))});
  Rows(h)->UpdateRow(specs);
}

const DBCursorDefinition kResults = {
    4, 0, Close, ColumnCount, ColumnName, nullptr, ColumnValue, ReleaseValue, NextRow, DeleteRow,
    nullptr, UpdateInformation, UpdateRow, nullptr,
};

}  // namespace

const DBCursorDefinition* ResultCursorDefinition() { return &kResults; }

}  // namespace query
}  // namespace vx
