// Database: the runtime object over one engine's database, its connection on
// first use, its own error, and its closing.
#pragma once
#include <cstddef>
#include <cstdint>

#include "db/engine/engine_interface.h"
#include "runtime/entry/routine_prototypes.h"
#include "runtime/objects/object_layout.h"

namespace vx {
namespace db {

// The instance compiled code and plug-ins see: 52 bytes, header included.
struct DatabaseObject {
  RuntimeObject header;
  void* handle;                           // the engine's database; nil until connected and after Close
  const DBEngineDefinition* definition;   // nil until connected and after Close
  RuntimeString* kind;                    // engine name of a project database
  const uint8_t* descriptor;              // the image's descriptor bytes of a project database
  int32_t descriptorLength;               // 0: cannot connect by itself
  int32_t errorCode;                      // the Database's own error, 0 for none
  RuntimeString* errorMessage;
};
static_assert(sizeof(DatabaseObject) == 52, "Database instance size");
static_assert(offsetof(DatabaseObject, handle) == 24, "Database: engine handle");
static_assert(offsetof(DatabaseObject, definition) == 28, "Database: engine definition");
static_assert(offsetof(DatabaseObject, kind) == 32, "Database: data source kind");
static_assert(offsetof(DatabaseObject, descriptor) == 36, "Database: descriptor");
static_assert(offsetof(DatabaseObject, descriptorLength) == 40, "Database: descriptor length");
static_assert(offsetof(DatabaseObject, errorCode) == 44, "Database: error code");
static_assert(offsetof(DatabaseObject, errorMessage) == 48, "Database: error message");

// Errors the database classes record on a Database (besides the engine's).
enum : int32_t {
  kErrCannotConnect = 2020,     // a project database's data source cannot be opened
  kErrNotUpdatable = 2021,      // a changed column cannot be named for an UPDATE
  kErrStatementFailed = 2022,   // the engine lacks the entries a statement needs
};

ClassRecord* DatabaseClass();
inline DatabaseObject* AsDatabase(RuntimeObject* o) { return reinterpret_cast<DatabaseObject*>(o); }

// Connects a project database on first use (a no-op when connected); false
// when it is not connected after. A Database without a descriptor never
// connects by itself; one whose data source fails records the error.
bool Connect(DatabaseObject* database);
// Closes the cursors its SQLSelect produced, takes it off the open databases
// and closes the engine's database. May be called again.
void CloseDatabase(DatabaseObject* database);
// Stores the Database's own error (nil message: empty); code 0 clears it.
void SetDatabaseError(DatabaseObject* database, int32_t code, const char* message, int32_t length);
// The error as the application reads it: the own one when set, else the engine's.
int32_t DatabaseErrorCode(DatabaseObject* database);

// A new Database over the built-in engine's database at path, or nil: a new
// file (an existing one is replaced only once the new one is complete), or
// the existing one.
RuntimeObject* NewBuiltInDatabase(const char* path);
RuntimeObject* OpenBuiltInDatabase(const char* path);

}  // namespace db

// The layer: the database classes among the built-in classes, the project
// databases' item builder.
void InstallDatabaseClasses();

}  // namespace vx

