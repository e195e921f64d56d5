// The Database routines of the entry-point table (cdecl; borrowed arguments,
// results carry one reference), and what the other database classes share.
#pragma once
#include <cstdint>
#include <string>

#include "db/engine/engine_interface.h"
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

extern "C" {
void databaseSQLExecute(RuntimeObject* database, RuntimeString* statement);
RuntimeObject* databaseSQLSelect(RuntimeObject* database, RuntimeString* statement);
void databaseInsertRecord(RuntimeObject* database, RuntimeString* table, RuntimeObject* record);
RuntimeObject* databaseTableSchema(RuntimeObject* database);
RuntimeObject* databaseFieldSchema(RuntimeObject* database, RuntimeString* table);
void databaseCommit(RuntimeObject* database);
void databaseRollback(RuntimeObject* database);
RuntimeString* getDatabaseProperty(RuntimeObject* database, RuntimeString* name);
void databaseClose(RuntimeObject* database);
uint32_t databaseErrorGetter(RuntimeObject* database, int32_t parameter);
int32_t databaseErrorCodeGetter(RuntimeObject* database, int32_t parameter);
RuntimeString* databaseErrorStringGetter(RuntimeObject* database, int32_t parameter);
}
