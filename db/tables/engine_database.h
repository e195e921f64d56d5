// The built-in engine's database: SQL tables over the trees of the file, the
// schema kept in "sys$tables" and "sys$fields", records, text conversions and
// the last error. Every operation clears the error first; a failure records a
// code and message and returns false.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "db/storage/btree.h"
#include "db/storage/database_file.h"
#include "db/tables/record_format.h"

namespace vx {
namespace db {

// Error codes of the built-in engine.
enum : int32_t {
  kErrTableExists = 2000,
  kErrCreateInternal = 2001,
  kErrUnsupportedType = 2002,
  kErrBadInput = 2003,  // unknown table or column, NOT NULL, date or time text
  kErrBlobWrite = 2004,
  kErrPrimaryKey = 2005,
  kErrTooLong = 2006,
  kErrFileWrite = 2007,    // the file could not be written; nothing was lost
  kErrFileDamaged = 2008,  // the file's contents are not a valid database
  kErrIdsUsedUp = 2009,    // every row id is used; a vacuum renumbers them
  kErrNotChangeable = 2010,  // a cursor's rows are not one table's rows (a join, a sort, a group)
};

struct ColumnSpec {
  std::string name;
  uint8_t type;
  bool nullable;
};

struct ValueSpec {
  std::string column;
  std::string text;
};

struct ChangeSpec {
  int32_t column;  // index among the cursor's columns
  std::string text;
};

struct ColumnSchema {
  uint8_t id;
  std::string name;
  bool nullable;  // the stored flag of column 3 ("NotNull" holds 1 for nullable)
  uint8_t type;
  int32_t primaryPosition;  // from 1; 0 when not in the primary key
};

struct TableSchema {
  int32_t useCount = 0;
  bool gone = false;  // rolled back while a cursor held it
  std::string name;
  uint32_t tableId = 0;
  uint32_t tree = 0;
  std::vector<ColumnSchema> columns;  // in "sys$fields" key order
  std::vector<uint8_t> primaryKey;    // column ids by position
};

class DbCursor;

class EngineDatabase {
 public:
  static EngineDatabase* Create(DbStorage& storage, const char* path, DbFault* fault);
  static EngineDatabase* Open(DbStorage& storage, const char* path, DbFault* fault);
  // Reads without ever writing (see DatabaseFile::OpenReadOnly); a file that
  // lacks its system trees reads as one without tables.
  static EngineDatabase* OpenReadOnly(DbStorage& storage, const char* path, DbFault* fault);
  ~EngineDatabase();
  // Commits and closes; false when the commit failed (error recorded).
  bool Close();

  bool CreateTable(const char* name, const std::vector<ColumnSpec>& columns, const uint8_t* primaryKey,
                   int32_t keyCount);
  bool AddColumn(const char* table, const ColumnSpec& column);
  bool InsertRecord(const char* table, const std::vector<ValueSpec>& values);
  // Puts a built record (row id still to come) into its table through tree:
  // the primary key checked, the length bounded. On failure its blobs are
  // freed and the error recorded.
  bool StoreRecord(TableSchema* t, TreeHandle* tree, std::vector<uint8_t>* record);
  bool Commit();
  void Rollback();

  // A cursor over every column of a table, or nil (error recorded).
  DbCursor* OpenTable(const char* table);
  DbCursor* TableSchemaCursor();
  DbCursor* FieldSchemaCursor(const char* table);  // nil for an unknown table

  int32_t ErrorCode() const { return errorCode_; }
  const std::string& ErrorMessage() const { return errorMessage_; }

  DatabaseFile* File() const { return file_; }
  uint32_t BlobTree() const { return blobTree_; }
  const TableSchema* FindTable(const char* name) const;
  TableSchema* FindTable(const char* name);
  const std::vector<TableSchema*>& Tables() const { return tables_; }

  void ClearError();
  void SetError(int32_t code, const std::string& message);
  // Records the file's fault (damaged, write failed) as the error; true when there was one.
  bool NoteFault();

  // Converts a value text to its stored form for a column type; false with the
  // error recorded (invalid date or time text, blob write).
  bool ConvertValue(uint8_t type, const std::string& text, std::vector<uint8_t>* stored);
  // Frees the blobs a record refers to.
  void FreeBlobs(const uint8_t* payload, int32_t length);

  uint32_t TablesTree() const { return tablesTree_; }
  uint32_t FieldsTree() const { return fieldsTree_; }

 private:
  explicit EngineDatabase(DatabaseFile* f) : file_(f) {}
  bool LoadSchema();
  bool LoadTable(uint32_t tableId, const std::string& name, TableSchema* out);
  bool ReloadTable(uint32_t tableId);

  DatabaseFile* file_;
  uint32_t tablesTree_ = 0;
  uint32_t fieldsTree_ = 0;
  uint32_t blobTree_ = 0;
  std::vector<TableSchema*> tables_;  // entries stay put while cursors hold them
  std::vector<uint8_t> keyScratch_;
  int32_t errorCode_ = 0;
  std::string errorMessage_;
};

// The integer of a text: an optional leading "-", then every decimal digit in
// order, other characters skipped ("12a3" is 123).
int32_t IntegerFromText(const std::string& text);
// The number a text denotes ("&h", "&o", "&b" forms, else a decimal prefix).
double NumberFromText(const std::string& text);

}  // namespace db
}  // namespace vx
