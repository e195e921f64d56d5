// The Database routines of the entry-point table (cdecl; borrowed arguments,
// results carry one reference), and what the other database classes share.
#pragma once
#include <cstdint>
#include <string>

#include "db/engine/engine_interface.h"
#include "runtime/entry/routine_prototypes.h"
#include "runtime/objects/object_layout.h"

namespace vx {
namespace db {

struct DatabaseObject;

// Connects, then runs a statement that delivers no rows; errors are the
// Database's own.
void ExecuteStatement(DatabaseObject* database, const std::string& text);
// The value list of a DatabaseRecord (nodes laid out as DBValue).
DBValue* RecordValues(RuntimeObject* record);

}  // namespace db
}  // namespace vx

