// Database: its class record, connecting project databases, its own error,
// closing, and its making over an engine's database.
#include "db/classes/database/database_object.h"

#include <string>

#include "base/strings/string.h"
#include "db/classes/class_support.h"
#include "db/check/integrity_check.h"
#include "db/classes/database/data_sources.h"
#include "db/classes/database_cursor.h"
#include "db/classes/open_objects.h"
#include "db/storage/db_storage.h"
#include "db/tables/engine_database.h"
#include "files/folderitem/folder_item_routines.h"
#include "files/folderitem/folder_os.h"
#include "runtime/objects/class_records.h"
#include "runtime/objects/objects.h"

namespace vx {
namespace db {
namespace {

ClassRecord* gDatabaseClass = nullptr;

void DestroyDatabase(RuntimeObject* object, ClassRecord*) {
  DatabaseObject* d = AsDatabase(object);
  CloseDatabase(d);
  str::release(d->kind);
  d->kind = nullptr;
  str::release(d->errorMessage);
  d->errorMessage = nullptr;
}

const char* FaultText(DbFault fault) {
  switch (fault) {
    case DbFault::kNotFound: return "there is no such file";
    case DbFault::kInUse: return "the file is in use by another program";
    case DbFault::kDamaged: return "the file is not a database or is damaged";
    default: return "the file cannot be read or written";
  }
}

// The built-in engine's database at path, checked whole before anything can
// change it; nil (the file as it was, *why set) when it cannot be used.
EngineDatabase* OpenSound(const char* path, std::string* why) {
  DbFault fault = DbFault::kNone;
  EngineDatabase* db = EngineDatabase::Open(OsDbStorage(), path, &fault);
  if (!db) {
    *why = FaultText(fault);
    return nullptr;
  }
  if (!CheckIntegrity(db).Sound()) {
    delete db;  // nothing committed: the file stays as it was
    *why = FaultText(DbFault::kDamaged);
    return nullptr;
  }
  return db;
}

// A project database of kind "voxadb": "Z", an unused field, 0x01, then a
// path relative to the application's folder with ":" for "\".
EngineDatabase* OpenBuiltInSource(const DatabaseObject* d, std::string* why) {
  const char* bytes = reinterpret_cast<const char*>(d->descriptor);
  std::string descriptor(bytes, size_t(d->descriptorLength));
  if (descriptor.empty() || descriptor[0] != 'Z') {
    *why = "the project database's description is not one of this engine";
    return nullptr;
  }
  size_t split = descriptor.find('\x01', 1);
  std::string relative = split == std::string::npos ? std::string() : descriptor.substr(split + 1);
  for (char& c : relative)
    if (c == ':') c = '\\';
  std::string folder = ApplicationFolderPath();
  if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '\\';
  return OpenSound((folder + relative).c_str(), why);
}

// Takes over the engine handle and definition of another Database, which
// keeps neither and is released.
void TakeOver(DatabaseObject* d, RuntimeObject* from) {
  DatabaseObject* other = AsDatabase(from);
  if (other->handle) RemoveOpenDatabase(other);
  d->handle = other->handle;
  d->definition = other->definition;
  other->handle = nullptr;
  other->definition = nullptr;
  ReleaseObject(from);
}

}  // namespace

ClassRecord* DatabaseClass() {
  if (gDatabaseClass && FindClassC("Database") == gDatabaseClass) return gDatabaseClass;
  gDatabaseClass = MakeDatabaseClass("Database", sizeof(DatabaseObject), DestroyDatabase, false);
  return gDatabaseClass;
}

bool Connect(DatabaseObject* d) {
  if (d->handle) return true;
  if (d->descriptorLength <= 0 || !d->descriptor) return false;
  std::string why;
  if (str::compareFoldedC(str::text(d->kind) ? str::text(d->kind) : "", "voxadb") == 0) {
    if (EngineDatabase* db = OpenBuiltInSource(d, &why)) {
      d->handle = db;
      d->definition = BuiltInEngineDefinition();
    }
  } else if (DataSourceOpener open = FindDataSource(d->kind)) {
    RuntimeObject* made = open(d->descriptor, d->descriptorLength);
    if (made && ObjectIsa(made, DatabaseClass()) && AsDatabase(made)->handle) {
      TakeOver(d, made);
    } else {
      ReleaseObject(made);
      why = "its data source answered no database";
    }
  } else {
    why = "no engine of that kind is installed";
  }
  if (!d->handle) {
    std::string message = "Unable to connect to the database: " + why;
    SetDatabaseError(d, kErrCannotConnect, message.data(), int32_t(message.size()));
    return false;
  }
  SetDatabaseError(d, 0, nullptr, 0);
  EnterOpenDatabase(d);
  return true;
}

void CloseDatabase(DatabaseObject* d) {
  // Its cursors first, newest first: a closed cursor leaves the list.
  for (DatabaseCursorObject* c = NewestOpenCursor(); c;) {
    DatabaseCursorObject* older = OpenCursorBefore(c);
    if (c->owner == &d->header) CloseCursor(c);
    c = older;
  }
  RemoveOpenDatabase(d);
  if (d->definition) {
    void* handle = d->handle;
    const DBEngineDefinition* definition = d->definition;
    d->handle = nullptr;
    d->definition = nullptr;
    if (definition->closeDatabase && handle) definition->closeDatabase(handle);
  }
}

void SetDatabaseError(DatabaseObject* d, int32_t code, const char* message, int32_t length) {
  d->errorCode = code;
  str::build(&d->errorMessage, message, message ? length : 0);
}

int32_t DatabaseErrorCode(DatabaseObject* d) {
  if (d->errorCode != 0) return d->errorCode;
  if (!d->handle || !d->definition || !d->definition->lastErrorCode) return 0;
  return d->definition->lastErrorCode(d->handle);
}

RuntimeObject* NewBuiltInDatabase(const char* path) {
  // The new file is made whole beside the old one and takes its name only
  // then, so a failure or a crash never leaves the user with neither.
  DbStorage& storage = OsDbStorage();
  const std::string fresh = std::string(path) + "-new";
  DbFault fault = DbFault::kNone;
  EngineDatabase* made = EngineDatabase::Create(storage, fresh.c_str(), &fault);
  bool ok = made != nullptr;
  if (made) {
    ok = made->Close();
    delete made;
  }
  if (!ok || !storage.ReplaceMain(fresh.c_str(), path)) {
    storage.DeleteMain(fresh.c_str());
    return nullptr;
  }
  // A journal the old file left belongs to it, not to the new one.
  const std::string journal = std::string(path) + "-journal";
  if (storage.JournalExists(journal.c_str())) storage.DeleteJournal(journal.c_str());
  EngineDatabase* db = EngineDatabase::Open(storage, path, &fault);
  if (!db) return nullptr;
  RuntimeObject* d = VOXAdbDatabaseFromDBDatabase(db, BuiltInEngineDefinition());
  if (!d) delete db;
  return d;
}

RuntimeObject* OpenBuiltInDatabase(const char* path) {
  std::string why;
  EngineDatabase* db = OpenSound(path, &why);
  if (!db) return nullptr;
  RuntimeObject* d = VOXAdbDatabaseFromDBDatabase(db, BuiltInEngineDefinition());
  if (!d) delete db;
  return d;
}

}  // namespace db
}  // namespace vx

using namespace vx;
using namespace vx::db;

namespace {
std::string PathOf(RuntimeObject* folderItem) {
  if (!folderItem) return std::string();
  str::Ref path(VOXApathFromFolderItem(folderItem));
  return std::string(str::text(path.get()) ? str::text(path.get()) : "", size_t(str::length(path.get())));
}
}  // namespace

extern "C" {

RuntimeObject* VOXAdbDatabaseFromDBDatabase(void* handle, const DBEngineDefinition* definition) {
  if (!handle || !definition) return nullptr;
  RuntimeObject* object = CreateInstance(DatabaseClass());
  if (!object) return nullptr;
  DatabaseObject* d = AsDatabase(object);
  d->handle = handle;
  d->definition = definition;
  EnterOpenDatabase(d);
  return object;
}

void VOXADatabaseSetError(RuntimeObject* database, int32_t code, const char* message) {
  if (!database) return;
  int32_t length = 0;
  while (message && message[length]) ++length;
  SetDatabaseError(AsDatabase(database), code, message, length);
}

void PluginRegisterDBEngine(DBEngineDefinition* definition) {
  if (definition) *reinterpret_cast<uint8_t*>(&definition->registrationFlag) = 0;
}

void PluginRegisterDBCursor(DBCursorDefinition* definition) {
  if (definition) *reinterpret_cast<uint8_t*>(&definition->registrationFlag) = 0;
}

RuntimeObject* newVOXADatabase(RuntimeObject* folderItem) {
  std::string path = PathOf(folderItem);
  return path.empty() ? nullptr : NewBuiltInDatabase(path.c_str());
}

RuntimeObject* openVOXADatabase(RuntimeObject* folderItem) {
  std::string path = PathOf(folderItem);
  return path.empty() ? nullptr : OpenBuiltInDatabase(path.c_str());
}

}  // extern "C"
