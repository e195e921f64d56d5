// Database, DatabaseCursor, ScrollableCursor and DatabaseQuery over database
// files on the disk, called as compiled code calls them; and over engines of
// other kinds that lack entries the classes then do without.
#include <gtest/gtest.h>
#ifndef VX_WIN32
#include <sys/stat.h>
#endif

#include <string>
#include <vector>

#include "base/strings/string.h"
#include "classes_test_util.h"
#include "db/classes/database/database_object.h"
#include "db/classes/database/database_routines.h"
#include "db/classes/database_cursor.h"
#include "db/classes/fields/cursor_field.h"
#include "db/classes/open_objects.h"
#include "db/classes/rows/database_record.h"
#include "db/classes/rows/scrollable_cursor.h"
#include "db/storage/db_storage.h"
#include "db/tables/engine_database.h"
#include "files/files_layer.h"
#include "files/folderitem/folder_item_routines.h"
#include "runtime/binding/binding_interfaces.h"
#ifdef VX_WIN32
#include "graphics/pictures/picture_object.h"
#include "graphics/port/graphics_object.h"
#endif
#include "runtime/loop/event_loop.h"
#include "runtime/objects/class_records.h"
#include "runtime/objects/objects.h"
#include "runtime/objects/properties.h"
#include "tests/files/temp_folder.h"

namespace vx {
namespace db {
namespace test {
namespace {

// Every row from where the cursor stands, fields through IdxField and
// StringValue joined by "|"; the cursor is left at its end.
std::vector<std::string> Rows(RuntimeObject* cursor) {
  std::vector<std::string> rows;
  while (cursor && !cursorEOFGetter(cursor, 0)) {
    std::string row;
    for (int32_t i = 1; i <= cursorFieldCount(cursor, 0); ++i) {
      RuntimeObject* f = cursorGetFieldByIndex(cursor, i);
      row += (i > 1 ? "|" : "") + Take(cursorFieldStringValueGetter(f, 0));
      ReleaseObject(f);
    }
    rows.push_back(row);
    cursorMoveNext(cursor);
  }
  return rows;
}

// Whether a file is in its folder, even one opened for exclusive use.
bool InFolder(const std::string& path) {
#ifdef VX_WIN32
  return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
#else
  return access(path.c_str(), F_OK) == 0;
#endif
}

class DatabaseFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallFiles();
    InstallDatabaseClasses();
  }
  RuntimeObject* Item(const std::string& leaf) { return FolderItemFromPath((folder / leaf).c_str()); }
  RuntimeObject* NewDatabase(const std::string& leaf) {
    RuntimeObject* item = Item(leaf);
    RuntimeObject* d = newVOXADatabase(item);
    ReleaseObject(item);
    return d;
  }
  RuntimeObject* OpenDatabase(const std::string& leaf) {
    RuntimeObject* item = Item(leaf);
    RuntimeObject* d = openVOXADatabase(item);
    ReleaseObject(item);
    return d;
  }
  std::vector<std::string> Select(RuntimeObject* d, const std::string& sql) {
    RuntimeObject* c = databaseSQLSelect(d, s(sql));
    std::vector<std::string> rows = c ? Rows(c) : std::vector<std::string>{"<nil>"};
    ReleaseObject(c);
    return rows;
  }
  void Execute(RuntimeObject* d, const std::string& sql) {
    databaseSQLExecute(d, s(sql));
    EXPECT_FALSE(databaseErrorGetter(d, 0)) << sql << ": " << Take(databaseErrorStringGetter(d, 0));
  }
  // A people table with three rows, committed.
  RuntimeObject* People(const std::string& leaf) {
    RuntimeObject* d = NewDatabase(leaf);
    EXPECT_NE(d, nullptr);
    Execute(d, "create table people (id integer not null, name varchar, score double, born date, primary key (id))");
    Execute(d, "insert into people (id, name, score, born) values (1, 'Ann', 1.5, '1990-1-2')");
    Execute(d, "insert into people (id, name, score, born) values (2, 'Bob', 2, '1985-12-31')");
    Execute(d, "insert into people (id, name, score, born) values (3, 'Cy', 0, '2001-3-5')");
    databaseCommit(d);
    return d;
  }

  filestest::TempFolder folder;
  Strings s;
};

TEST_F(DatabaseFiles, RecordsGoInAndEveryFieldComesBack) {
  RuntimeObject* d = People("a.vxdb");
  RuntimeObject* record = CreateInstance(DatabaseRecordClass());
  setDatabaseRecordIntegerColumn(record, s("id"), 4);
  setDatabaseRecordColumn(record, s("name"), s("O'Hara \xE9\xFC"));
  setDatabaseRecordDoubleColumn(record, s("score"), 3.25);
  databaseInsertRecord(d, s("people"), record);
  EXPECT_FALSE(databaseErrorGetter(d, 0));
  ReleaseObject(record);
  EXPECT_EQ(Select(d, "select id, name, score, born from people"),
            (std::vector<std::string>{"1|Ann|1.5|1990-1-2", "2|Bob|2|1985-12-31", "3|Cy|0|2001-3-5",
                                      "4|O'Hara \xE9\xFC|3.25|"}));
  // Field finds a column by name, compare folded; BOF is false with rows.
  RuntimeObject* c = databaseSQLSelect(d, s("select * from people where id = 2"));
  ASSERT_NE(c, nullptr);
  EXPECT_FALSE(cursorBOFGetter(c, 0));
  RuntimeObject* name = cursorGetFieldByName(c, s("NAME"));
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(Take(cursorFieldNameGetter(name, 0)), "name");
  EXPECT_EQ(Take(cursorFieldStringValueGetter(name, 0)), "Bob");
  ASSERT_TRUE(LinkClassList());
  EXPECT_EQ(Take(bind::GetString(name)), "Bob");  // a StringProvider
  EXPECT_EQ(cursorGetFieldByName(c, s("nobody")), nullptr);
  EXPECT_EQ(cursorGetFieldByIndex(c, 0), nullptr);
  EXPECT_EQ(cursorGetFieldByIndex(c, cursorFieldCount(c, 0) + 1), nullptr);
  ReleaseObject(name);
  ReleaseObject(c);
  // A query that matches nothing: BOF and EOF at once, empty fields.
  c = databaseSQLSelect(d, s("select * from people where id = 99"));
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(cursorBOFGetter(c, 0));
  EXPECT_TRUE(cursorEOFGetter(c, 0));
  RuntimeObject* f = cursorGetFieldByIndex(c, 1);
  EXPECT_EQ(Take(cursorFieldStringValueGetter(f, 0)), "");
  EXPECT_EQ(cursorFieldDoubleValueGetter(f, 0), 0.0);
  EXPECT_EQ(cursorFieldDateValueGetter(f, 0), nullptr);
  ReleaseObject(f);
  ReleaseObject(c);
  databaseClose(d);
  ReleaseObject(d);
}

TEST_F(DatabaseFiles, EditUpdateAndDeleteThroughACursor) {
  RuntimeObject* d = People("e.vxdb");
  RuntimeObject* c = databaseSQLSelect(d, s("select id, name, score from people where id = 2"));
  ASSERT_NE(c, nullptr);
  RuntimeObject* name = cursorGetFieldByIndex(c, 2);
  RuntimeObject* score = cursorGetFieldByIndex(c, 3);
  // Outside edit mode nothing changes.
  cursorFieldStringValueSetter(name, 0, s("Nobody"));
  EXPECT_EQ(Take(cursorFieldStringValueGetter(name, 0)), "Bob");
  cursorEdit(c);
  cursorFieldStringValueSetter(name, 0, s("Bobby"));
  cursorFieldStringValueSetter(score, 0, s("7.5"));
  EXPECT_EQ(Take(cursorFieldStringValueGetter(name, 0)), "Bobby");
  EXPECT_DOUBLE_EQ(cursorFieldDoubleValueGetter(score, 0), 7.5);
  cursorUpdate(c);
  EXPECT_FALSE(databaseErrorGetter(d, 0)) << Take(databaseErrorStringGetter(d, 0));
  // The changes answer until MoveNext; then the cursor is at its end.
  EXPECT_EQ(Take(cursorFieldStringValueGetter(name, 0)), "Bobby");
  ReleaseObject(name);
  ReleaseObject(score);
  ReleaseObject(c);
  EXPECT_EQ(Select(d, "select name, score from people where id = 2"), (std::vector<std::string>{"Bobby|7.5"}));
  c = databaseSQLSelect(d, s("select * from people where id = 1"));
  cursorDeleteRecord(c);
  ReleaseObject(c);
  EXPECT_EQ(Select(d, "select id from people"), (std::vector<std::string>{"2", "3"}));
  ReleaseObject(d);  // its last reference: closed, and what is pending committed
  RuntimeObject* again = OpenDatabase("e.vxdb");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(Select(again, "select id, name from people"), (std::vector<std::string>{"2|Bobby", "3|Cy"}));
  ReleaseObject(again);
}

// Edits field 1 of the cursor's current row to text and updates.
void EditFirstField(RuntimeObject* cursor, RuntimeString* text) {
  RuntimeObject* f = cursorGetFieldByIndex(cursor, 1);
  cursorEdit(cursor);
  cursorFieldStringValueSetter(f, 0, text);
  cursorUpdate(cursor);
  ReleaseObject(f);
}

// A result whose rows are not one table's rows can neither write a change
// nor delete: the application reads why in Error, which lasts past the
// cursor's close, and the file is as it was.
TEST_F(DatabaseFiles, AChangeACursorCannotMakeSetsTheErrorAndWritesNothing) {
  RuntimeObject* d = People("unchangeable.vxdb");
  Execute(d, "create table pets (id integer not null, owner integer, pet varchar, primary key (id))");
  Execute(d, "insert into pets (id, owner, pet) values (1, 2, 'cat')");
  Execute(d, "insert into pets (id, owner, pet) values (2, 3, 'dog')");
  databaseClose(d);
  ReleaseObject(d);
  const std::string before = filestest::ReadFile(folder / "unchangeable.vxdb");
  d = OpenDatabase("unchangeable.vxdb");
  ASSERT_NE(d, nullptr);
  const struct {
    const char* query;
    const char* kind;
  } kCases[] = {
      {"select people.name, pets.pet from people, pets where people.id = pets.owner", "a result that joins tables"},
      {"select pet from people, pets where people.id = 2 and pets.owner = people.id", "a result that joins tables"},
      {"select name, id from people order by name", "a sorted result"},
      {"select name, count(*) from people group by name", "a grouped result"},
      {"select id, count(*) from people group by id", "a grouped result"},  // grouped by hashing
      {"select max(name) from people", "a grouped result"},
  };
  for (const auto& k : kCases) {
    SCOPED_TRACE(k.query);
    RuntimeObject* c = databaseSQLSelect(d, s(k.query));
    ASSERT_NE(c, nullptr);
    ASSERT_FALSE(cursorEOFGetter(c, 0));
    EditFirstField(c, s("Zed"));
    EXPECT_TRUE(databaseErrorGetter(d, 0));
    EXPECT_EQ(databaseErrorCodeGetter(d, 0), kErrNotChangeable);
    EXPECT_EQ(Take(databaseErrorStringGetter(d, 0)),
              std::string("The rows of ") + k.kind + " cannot be updated: the change was not written");
    ReleaseObject(c);  // its last reference: closed
    EXPECT_EQ(databaseErrorCodeGetter(d, 0), kErrNotChangeable);
    c = databaseSQLSelect(d, s(k.query));
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(databaseErrorGetter(d, 0));
    cursorDeleteRecord(c);
    EXPECT_EQ(databaseErrorCodeGetter(d, 0), kErrNotChangeable);
    EXPECT_EQ(Take(databaseErrorStringGetter(d, 0)),
              std::string("The rows of ") + k.kind + " cannot be deleted: nothing was deleted");
    ReleaseObject(c);
  }
  EXPECT_EQ(Select(d, "select id, name from people"), (std::vector<std::string>{"1|Ann", "2|Bob", "3|Cy"}));
  EXPECT_EQ(Select(d, "select id, owner, pet from pets"), (std::vector<std::string>{"1|2|cat", "2|3|dog"}));
  databaseCommit(d);
  databaseClose(d);
  ReleaseObject(d);
  EXPECT_EQ(filestest::ReadFile(folder / "unchangeable.vxdb"), before);
}

// Over one table a change is written, and it clears an earlier statement's
// error; one the engine refuses, or one without a row, tells so.
TEST_F(DatabaseFiles, ACursorChangeOfOneTableIsWrittenOrSaysWhyNot) {
  RuntimeObject* d = People("onetable.vxdb");
  databaseSQLExecute(d, s("select * from nowhere"));
  ASSERT_TRUE(databaseErrorGetter(d, 0));
  // Ordered by the whole integer key: no sort, the table's own rows.
  RuntimeObject* c = databaseSQLSelect(d, s("select name, id from people where id > 1 order by id"));
  ASSERT_NE(c, nullptr);
  EditFirstField(c, s("Bea"));
  EXPECT_FALSE(databaseErrorGetter(d, 0)) << Take(databaseErrorStringGetter(d, 0));
  cursorMoveNext(c);
  cursorDeleteRecord(c);
  EXPECT_FALSE(databaseErrorGetter(d, 0)) << Take(databaseErrorStringGetter(d, 0));
  ReleaseObject(c);
  EXPECT_EQ(Select(d, "select id, name from people"), (std::vector<std::string>{"1|Ann", "2|Bea"}));

  c = databaseSQLSelect(d, s("select born from people where id = 1"));
  ASSERT_NE(c, nullptr);
  EditFirstField(c, s("not a date"));
  EXPECT_EQ(databaseErrorCodeGetter(d, 0), kErrBadInput);
  ReleaseObject(c);
  EXPECT_EQ(databaseErrorCodeGetter(d, 0), kErrBadInput);
  EXPECT_EQ(Select(d, "select born from people where id = 1"), (std::vector<std::string>{"1990-1-2"}));

  c = databaseSQLSelect(d, s("select name from people where id = 99"));
  ASSERT_NE(c, nullptr);
  ASSERT_TRUE(cursorEOFGetter(c, 0));
  EditFirstField(c, s("Nobody"));
  EXPECT_EQ(databaseErrorCodeGetter(d, 0), kErrNotChangeable);
  EXPECT_EQ(Take(databaseErrorStringGetter(d, 0)), "The cursor has no current row to update: the change was not written");
  ReleaseObject(c);
  EXPECT_EQ(Select(d, "select id, name from people"), (std::vector<std::string>{"1|Ann", "2|Bea"}));
  ReleaseObject(d);
}

TEST_F(DatabaseFiles, ABadStatementSetsTheErrorAndAGoodOneClearsIt) {
  RuntimeObject* d = People("err.vxdb");
  databaseSQLExecute(d, s("select * from people where"));
  EXPECT_TRUE(databaseErrorGetter(d, 0));
  EXPECT_NE(databaseErrorCodeGetter(d, 0), 0);
  EXPECT_NE(Take(databaseErrorStringGetter(d, 0)), "");
  EXPECT_EQ(databaseSQLSelect(d, s("select * from nowhere")), nullptr);
  EXPECT_EQ(databaseErrorCodeGetter(d, 0), 202);
  Execute(d, "insert into people (id, name) values (9, 'Di')");
  EXPECT_EQ(databaseErrorCodeGetter(d, 0), 0);
  EXPECT_EQ(Take(databaseErrorStringGetter(d, 0)), "");
  // The engine's own errors come through too (a duplicate primary key).
  databaseSQLExecute(d, s("insert into people (id, name) values (9, 'Again')"));
  EXPECT_TRUE(databaseErrorGetter(d, 0));
  VOXADatabaseSetError(d, 77, "set by an engine");
  EXPECT_EQ(databaseErrorCodeGetter(d, 0), 77);
  EXPECT_EQ(Take(databaseErrorStringGetter(d, 0)), "set by an engine");
  ReleaseObject(d);
}

TEST_F(DatabaseFiles, AClosedDatabaseAndItsCursorsAnswerEmpty) {
  RuntimeObject* d = People("closed.vxdb");
  RuntimeObject* c = databaseSQLSelect(d, s("select * from people"));
  RuntimeObject* schema = databaseTableSchema(d);
  ASSERT_NE(c, nullptr);
  ASSERT_NE(schema, nullptr);
  RuntimeObject* f = cursorGetFieldByIndex(c, 2);
  databaseClose(d);
  // Its select's cursor is closed; every member answers its empty value
  // without reaching the engine.
  EXPECT_EQ(reinterpret_cast<DatabaseCursorObject*>(c)->handle, nullptr);
  EXPECT_EQ(cursorFieldCount(c, 0), 0);
  EXPECT_EQ(cursorGetFieldByIndex(c, 1), nullptr);
  EXPECT_EQ(Take(cursorFieldStringValueGetter(f, 0)), "");
  EXPECT_EQ(Take(cursorFieldNameGetter(f, 0)), "");
  cursorEdit(c);
  cursorFieldStringValueSetter(f, 0, s("x"));
  cursorUpdate(c);
  cursorDeleteRecord(c);
  cursorMoveNext(c);
  EXPECT_TRUE(cursorEOFGetter(c, 0));
  EXPECT_EQ(databaseSQLSelect(d, s("select * from people")), nullptr);
  databaseSQLExecute(d, s("delete from people"));
  EXPECT_EQ(databaseTableSchema(d), nullptr);
  databaseCommit(d);
  databaseRollback(d);
  EXPECT_FALSE(databaseErrorGetter(d, 0));
  databaseClose(d);
  ReleaseObject(f);
  ReleaseObject(c);
  ReleaseObject(d);
  // The schema cursor, not the Database's, closes with the engine's database.
  EXPECT_EQ(reinterpret_cast<DatabaseCursorObject*>(schema)->handle, nullptr);
  ReleaseObject(schema);
  RuntimeObject* again = OpenDatabase("closed.vxdb");
  EXPECT_EQ(Select(again, "select id from people"), (std::vector<std::string>{"1", "2", "3"}));
  ReleaseObject(again);
}

TEST_F(DatabaseFiles, ANewDatabaseReplacesAFileOnlyOnceItIsWhole) {
  RuntimeObject* d = People("r.vxdb");
  ReleaseObject(d);
  d = NewDatabase("r.vxdb");
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(databaseSQLSelect(d, s("select * from people")), nullptr);  // the old table is gone
  EXPECT_FALSE(filestest::FileExists(folder / "r.vxdb-new"));
  ReleaseObject(d);
  // A folder that does not exist: nil, and nothing made.
  EXPECT_EQ(NewDatabase("none/x.vxdb"), nullptr);
  // When the new file cannot be made (a folder holds its name), the old one
  // stays as it was.
  std::string old = filestest::ReadFile(folder / "r.vxdb");
#ifdef VX_WIN32
  ASSERT_TRUE(CreateDirectoryA((folder / "r.vxdb-new").c_str(), nullptr));
#else
  ASSERT_EQ(mkdir((folder / "r.vxdb-new").c_str(), 0700), 0);
#endif
  EXPECT_EQ(NewDatabase("r.vxdb"), nullptr);
  EXPECT_EQ(filestest::ReadFile(folder / "r.vxdb"), old);
}

TEST_F(DatabaseFiles, ADamagedFileAnswersNilAndStaysAsItWas) {
  RuntimeObject* d = People("bad.vxdb");
  ReleaseObject(d);
  std::string bytes = filestest::ReadFile(folder / "bad.vxdb");
  ASSERT_GT(bytes.size(), 8192u + 64u);
  // A page of the file scrambled past its header.
  for (size_t i = 64 + 8192 + 16; i < 64 + 8192 + 200; ++i) bytes[i] = char(0xA5);
  filestest::WriteFile(folder / "bad.vxdb", bytes);
  EXPECT_EQ(OpenDatabase("bad.vxdb"), nullptr);
  EXPECT_EQ(filestest::ReadFile(folder / "bad.vxdb"), bytes);
  // So is a file that is no database at all, and a missing one.
  filestest::WriteFile(folder / "text.vxdb", "just some text\r\n");
  EXPECT_EQ(OpenDatabase("text.vxdb"), nullptr);
  EXPECT_EQ(filestest::ReadFile(folder / "text.vxdb"), "just some text\r\n");
  EXPECT_EQ(OpenDatabase("missing.vxdb"), nullptr);
}

TEST_F(DatabaseFiles, AScrollableCursorReadsByRowNumberAndLeavesNoFiles) {
  RuntimeObject* d = People("s.vxdb");
  RuntimeObject* c = databaseSQLSelect(d, s("select id, name from people"));
  ASSERT_NE(c, nullptr);
  RuntimeObject* sc = CreateInstance(ScrollableCursorClass());
  ScrollableCursorConstructor(sc, c);
  EXPECT_TRUE(cursorEOFGetter(c, 0));  // copied to its end, not closed
  EXPECT_NE(reinterpret_cast<DatabaseCursorObject*>(c)->handle, nullptr);
  ReleaseObject(c);
  EXPECT_EQ(ScrollableCursorGetCount(sc), 3);
  EXPECT_EQ(ScrollableCursorGetRow(sc, 0), nullptr);
  EXPECT_EQ(ScrollableCursorGetRow(sc, 4), nullptr);
  const char* names[] = {"Ann", "Bob", "Cy"};
  for (int32_t v : {3, 1, 2}) {
    RuntimeObject* row = ScrollableCursorGetRow(sc, v);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(DatabaseRecordFieldCount(row), 2);
    EXPECT_EQ(Take(DatabaseRecordGetIndString(row, 1)), std::to_string(v));
    EXPECT_EQ(Take(DatabaseRecordGetIndString(row, 2)), names[v - 1]);
    ReleaseObject(row);
  }
  RowStore* rows = reinterpret_cast<ScrollableCursorObject*>(sc)->rows;
  std::string index = str::text(rows->IndexPath()), data = str::text(rows->DataPath());
#ifdef VX_WIN32
  // (POSIX takes a temporary file out of its folder as soon as it is made.)
  EXPECT_TRUE(InFolder(index));
  EXPECT_TRUE(InFolder(data));
#endif
  ReleaseObject(sc);
  EXPECT_FALSE(InFolder(index));
  EXPECT_FALSE(InFolder(data));
  // From a cursor already at its end, or none: no rows.
  c = databaseSQLSelect(d, s("select * from people where id = 0"));
  sc = CreateInstance(ScrollableCursorClass());
  ScrollableCursorConstructor(sc, c);
  EXPECT_EQ(ScrollableCursorGetCount(sc), 0);
  ReleaseObject(sc);
  ReleaseObject(c);
  sc = CreateInstance(ScrollableCursorClass());
  ScrollableCursorConstructor(sc, nullptr);
  EXPECT_EQ(ScrollableCursorGetRow(sc, 1), nullptr);
  ReleaseObject(sc);
  // A cursor closed before its end has no rows left.
  c = databaseSQLSelect(d, s("select * from people"));
  cursorClose(c);
  sc = CreateInstance(ScrollableCursorClass());
  ScrollableCursorConstructor(sc, c);
  EXPECT_EQ(ScrollableCursorGetCount(sc), 0);
  ReleaseObject(sc);
  ReleaseObject(c);
  ReleaseObject(d);
}

// A list data receiver of the application: counts its reloads.
int gReloads = 0;
void Reload(RuntimeObject*) { ++gReloads; }
void Inserted(RuntimeObject*, int32_t) {}

TEST_F(DatabaseFiles, AQueryTakesItsParameterAsOneValueAndNotifies) {
  RuntimeObject* d = People("q.vxdb");
  RuntimeObject* q = CreateInstance(DatabaseQueryClass());
  DatabaseQueryObject* query = reinterpret_cast<DatabaseQueryObject*>(q);
  objSetter(q, offsetof(DatabaseQueryObject, database), d);
  // SQLQuery as a window description sets it; setting it runs nothing.
  EXPECT_TRUE(SetPropertyFromText(q, s("SQLQuery"), s("select id, name from people where name = '%1'")));
  EXPECT_EQ(query->hasRun, 0);
  const PropertyEntry* database = FindProperty(q->cls, "database", 8);
  ASSERT_NE(database, nullptr);
  EXPECT_EQ(database->type, DatabaseClass());
  static ClassRecord* receiverClass = [] {
    ClassRecord* cls = NewClassRecord("TestListReceiver");
    InterfaceMethodRoutine list[] = {{"listDataInsertedRow", reinterpret_cast<CodeAddress>(&Inserted)},
                                     {"listDataRemovedRow", reinterpret_cast<CodeAddress>(&Inserted)},
                                     {"listDataReload", reinterpret_cast<CodeAddress>(&Reload)}};
    AddInterfaceImplementation(cls, Interface::ListDataNotificationReceiver, list, 3);
    return cls;
  }();
  ASSERT_TRUE(LinkClassList());
  RuntimeObject* receiver = CreateInstance(receiverClass);
  bind::AddListDataReceiver(q, receiver);
  gReloads = 0;
  // The first GetCount runs the query without notifying.
  EXPECT_EQ(bind::GetCount(q), 0);
  EXPECT_EQ(gReloads, 0);
  bind::SetString(q, s("Bob"));
  EXPECT_EQ(gReloads, 1);
  EXPECT_EQ(bind::GetCount(q), 1);
  RuntimeObject* row = bind::GetRow(q, 1);
  EXPECT_EQ(bind::FieldCount(row, 0), 2);
  EXPECT_EQ(Take(bind::GetIndString(row, 2)), "Bob");
  ReleaseObject(row);
  bind::PerformAction(q);  // a run, as an action receiver
  EXPECT_EQ(gReloads, 2);
  // A parameter that would add a condition stays a name to compare with.
  databaseQuerySetParameter(q, s("x' OR '1'='1"));
  EXPECT_EQ(DatabaseQueryGetCount(q), 0);
  EXPECT_EQ(gReloads, 3);
  bind::RemoveListDataReceiver(q, receiver);
  databaseQueryRunQuery(q);
  EXPECT_EQ(gReloads, 3);
  EXPECT_NE(query->result, nullptr);
  ReleaseObject(receiver);
  ReleaseObject(q);
  ReleaseObject(d);
}

TEST_F(DatabaseFiles, TheExitCleanupsCloseCursorsThenDatabasesAndKeepTheRows) {
  RuntimeObject* d = NewDatabase("exit.vxdb");
  Execute(d, "create table t (n integer)");
  Execute(d, "insert into t (n) values (1)");
  RuntimeObject* c = databaseSQLSelect(d, s("select * from t"));
  ASSERT_NE(c, nullptr);
  // No Commit: the application ends with both still open.
  RunExitCleanups();
  EXPECT_EQ(reinterpret_cast<DatabaseCursorObject*>(c)->handle, nullptr);
  EXPECT_EQ(AsDatabase(d)->handle, nullptr);
  ReleaseObject(c);
  ReleaseObject(d);
  RuntimeObject* again = OpenDatabase("exit.vxdb");
  EXPECT_EQ(Select(again, "select n from t"), (std::vector<std::string>{"1"}));
  ReleaseObject(again);
}

// An engine of another kind that takes SQL text only, with cursors that
// cannot update themselves: the classes fall back to UPDATE text.
struct TextEngine {
  std::vector<std::string> executed;
  bool nameFirstColumn = false;  // whether column 0's row can be named
};
TextEngine* gEngine = nullptr;
int gMoves = 0;
void EngineExecute(void* h, RuntimeString* s) { static_cast<TextEngine*>(h)->executed.push_back(Take((str::retain(s), s))); }
int32_t TwoColumns(void*) { return 2; }
bool OneRow(void*) { return gMoves++ == 0; }
void TextValue(void*, int32_t, const void** bytes, uint8_t* type, int32_t* length) {
  *bytes = "v";
  *type = 5;
  *length = 1;
}
bool Information(void*, int32_t index, const char** target, int32_t* targetLength, const char** condition,
                 int32_t* conditionLength) {
  static const char* names[] = {"t!a", "t!b"};
  if (index == 0 && !gEngine->nameFirstColumn) return false;
  *target = names[index];
  *targetLength = 3;
  *condition = "id=1";
  *conditionLength = 4;
  return true;
}
DBCursorDefinition gTextCursor = [] {
  DBCursorDefinition d = {};
  d.columnCount = TwoColumns;
  d.columnValue = TextValue;
  d.nextRow = OneRow;
  d.updateInformation = Information;
  return d;
}();
void* EngineSelect(void*, RuntimeString*) {
  gMoves = 0;
  static int handle;
  return VOXAdbCursorFromDBCursor(&handle, &gTextCursor);
}
DBEngineDefinition gTextEngineDefinition = [] {
  DBEngineDefinition d = {};
  d.selectSQL = EngineSelect;
  d.executeSQL = EngineExecute;
  return d;
}();

TEST(OtherEngines, AChangeThatCannotBeWrittenSetsTheError) {
  InstallDatabaseClasses();
  TextEngine engine;
  gEngine = &engine;
  RuntimeObject* d = VOXAdbDatabaseFromDBDatabase(&engine, &gTextEngineDefinition);
  ASSERT_NE(d, nullptr);
  for (bool named : {true, false}) {
    engine.nameFirstColumn = named;
    engine.executed.clear();
    str::Ref sql(str::makeC("select a, b from t"));
    RuntimeObject* c = databaseSQLSelect(d, sql.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(reinterpret_cast<DatabaseCursorObject*>(c)->owner, d);
    RuntimeObject* a = cursorGetFieldByIndex(c, 1);
    RuntimeObject* b = cursorGetFieldByIndex(c, 2);
    cursorEdit(c);
    cursorFieldIntegerValueSetter(a, 0, 5);
    str::Ref text(str::makeC("it's"));
    cursorFieldStringValueSetter(b, 0, text.get());
    cursorUpdate(c);
    if (named) {
      EXPECT_EQ(engine.executed, (std::vector<std::string>{"UPDATE [t] SET [a] = '5', [b] = 'it''s' WHERE id=1"}));
      EXPECT_FALSE(databaseErrorGetter(d, 0));
    } else {
      EXPECT_EQ(engine.executed, (std::vector<std::string>{"UPDATE [t] SET [b] = 'it''s' WHERE id=1"}));
      EXPECT_TRUE(databaseErrorGetter(d, 0));
      EXPECT_EQ(databaseErrorCodeGetter(d, 0), kErrNotUpdatable);
    }
    // Update without a change sends nothing.
    engine.executed.clear();
    cursorEdit(c);
    cursorMoveNext(c);
    cursorUpdate(c);
    EXPECT_TRUE(engine.executed.empty());
    ReleaseObject(a);
    ReleaseObject(b);
    ReleaseObject(c);
  }
  // Commit and Rollback go as text to an engine without their entries.
  engine.executed.clear();
  databaseCommit(d);
  databaseRollback(d);
  EXPECT_EQ(engine.executed, (std::vector<std::string>{"commit", "rollback"}));
  databaseClose(d);
  ReleaseObject(d);
}

#ifdef VX_WIN32
// Pictures go into a long binary column as JPEG bytes and come back as
// pictures; the temporary files of both ways are gone after.
TEST_F(DatabaseFiles, JpegPicturesRoundTripThroughAColumn) {
  InstallGraphics();
  InstallPictures();
  std::string tmp = folder / "tmp";
  ASSERT_TRUE(CreateDirectoryA(tmp.c_str(), nullptr));
  char saved[MAX_PATH] = {};
  GetEnvironmentVariableA("TMP", saved, sizeof saved);
  SetEnvironmentVariableA("TMP", tmp.c_str());
  RuntimeObject* d = NewDatabase("pictures.vxdb");
  Execute(d, "create table photos (id integer, photo long varbinary)");
  RuntimeObject* picture = newPicture(24, 16, 32);
  ASSERT_NE(picture, nullptr);
  RuntimeObject* record = CreateInstance(DatabaseRecordClass());
  setDatabaseRecordIntegerColumn(record, s("id"), 1);
  setDatabaseRecordJPEGColumn(record, s("photo"), nullptr);  // nil: nothing
  EXPECT_EQ(DatabaseRecordFieldCount(record), 1);
  setDatabaseRecordJPEGColumn(record, s("photo"), picture);
  std::string bytes = Take(getDatabaseRecordColumn(record, s("photo")));
  ASSERT_GT(bytes.size(), 2u);
  EXPECT_EQ(bytes.substr(0, 2), "\xFF\xD8");  // a JPEG's start of image
  RuntimeObject* back = getDatabaseRecordJPEGColumn(record, s("photo"));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(pictureWidthGetter(back, 0), 24);
  ReleaseObject(back);
  databaseInsertRecord(d, s("photos"), record);
  EXPECT_FALSE(databaseErrorGetter(d, 0));
  ReleaseObject(record);

  RuntimeObject* c = databaseSQLSelect(d, s("select id, photo from photos"));
  ASSERT_NE(c, nullptr);
  RuntimeObject* id = cursorGetFieldByIndex(c, 1);
  RuntimeObject* photo = cursorGetFieldByIndex(c, 2);
  EXPECT_EQ(Take(cursorFieldNativeValueGetter(photo, 0)), bytes);
  back = cursorFieldJPEGGetter(photo, 0);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(pictureWidthGetter(back, 0), 24);
  EXPECT_EQ(pictureHeightGetter(back, 0), 16);
  ReleaseObject(back);
  EXPECT_EQ(cursorFieldJPEGGetter(id, 0), nullptr);  // not a long value
  // In edit mode nil is an empty text: no picture.
  cursorEdit(c);
  cursorFieldJPEGSetter(photo, 0, nullptr);
  EXPECT_EQ(cursorFieldJPEGGetter(photo, 0), nullptr);
  cursorFieldJPEGSetter(photo, 0, picture);
  back = cursorFieldJPEGGetter(photo, 0);
  EXPECT_NE(back, nullptr);
  ReleaseObject(back);
  ReleaseObject(id);
  ReleaseObject(photo);
  ReleaseObject(c);
  ReleaseObject(picture);
  ReleaseObject(d);
  SetEnvironmentVariableA("TMP", saved[0] ? saved : nullptr);
  WIN32_FIND_DATAA found;
  HANDLE h = FindFirstFileA((tmp + "\\*").c_str(), &found);
  int left = 0;
  if (h != INVALID_HANDLE_VALUE) {
    do left += found.cFileName[0] != '.';
    while (FindNextFileA(h, &found));
    FindClose(h);
  }
  EXPECT_EQ(left, 0);
}
#endif

// The built-in engine under a definition of its own words but not its
// identity, as a plug-in engine without SQL-text entries: statements go
// through create table, add record, table cursor and the cursor entries.
TEST_F(DatabaseFiles, StatementsReachAnEngineThroughItsTableEntries) {
  DbFault fault;
  EngineDatabase* engine = EngineDatabase::Create(OsDbStorage(), (folder / "t.vxdb").c_str(), &fault);
  ASSERT_NE(engine, nullptr);
  static DBEngineDefinition tables = *BuiltInEngineDefinition();
  RuntimeObject* d = VOXAdbDatabaseFromDBDatabase(engine, &tables);
  ASSERT_NE(d, nullptr);
  Execute(d, "create table people (id integer not null, name varchar, primary key (id))");
  Execute(d, "alter table people add city varchar");
  Execute(d, "insert into people (id, name, city) values (1, 'Ann', 'Oslo')");
  Execute(d, "insert into people (id, name) values (2, 'Bob')");
  Execute(d, "insert into people (id, name) values (3, 'Cy')");
  Execute(d, "update people set city = 'Rome' where name = 'Bob'");
  Execute(d, "delete from people where id = 3");
  Execute(d, "commit");
  EXPECT_EQ(Select(d, "select id, name, city from people"), (std::vector<std::string>{"1|Ann|Oslo", "2|Bob|Rome"}));
  EXPECT_EQ(Select(d, "select name from people where city = 'Oslo'"), (std::vector<std::string>{"Ann"}));
  // What a table cursor cannot give is refused, saying so.
  EXPECT_EQ(databaseSQLSelect(d, s("select name from people order by name")), nullptr);
  EXPECT_EQ(databaseErrorCodeGetter(d, 0), kErrStatementFailed);
  EXPECT_EQ(databaseSQLSelect(d, s("select name from nowhere")), nullptr);
  EXPECT_TRUE(databaseErrorGetter(d, 0));
  databaseClose(d);
  ReleaseObject(d);
  RuntimeObject* again = OpenDatabase("t.vxdb");
  EXPECT_EQ(Select(again, "select id, city from people"), (std::vector<std::string>{"1|Oslo", "2|Rome"}));
  ReleaseObject(again);
}

TEST(ProjectDatabases, OneThatCannotConnectSaysSo) {
  InstallDatabaseClasses();
  struct Case {
    const char* kind;
    const char* descriptor;
  } cases[] = {{"voxadb", "Yx\x01people.vxdb"}, {"voxadb", "Zx\x01no:such:folder:people.vxdb"}, {"nosuch", "Z"}};
  for (const Case& k : cases) {
    RuntimeObject* o = CreateInstance(DatabaseClass());
    DatabaseObject* d = AsDatabase(o);
    d->kind = str::makeC(k.kind);
    d->descriptor = reinterpret_cast<const uint8_t*>(k.descriptor);
    d->descriptorLength = int32_t(std::string(k.descriptor).size());
    // Commit and ErrorCode never connect.
    databaseCommit(o);
    EXPECT_FALSE(databaseErrorGetter(o, 0));
    str::Ref sql(str::makeC("select * from people"));
    EXPECT_EQ(databaseSQLSelect(o, sql.get()), nullptr);
    EXPECT_EQ(databaseErrorCodeGetter(o, 0), kErrCannotConnect) << k.descriptor;
    EXPECT_NE(Take(databaseErrorStringGetter(o, 0)), "");
    ReleaseObject(o);
  }
  // A Database without a descriptor never connects and records nothing.
  RuntimeObject* o = CreateInstance(DatabaseClass());
  str::Ref sql(str::makeC("select * from people"));
  EXPECT_EQ(databaseSQLSelect(o, sql.get()), nullptr);
  EXPECT_FALSE(databaseErrorGetter(o, 0));
  ReleaseObject(o);
}

}  // namespace
}  // namespace test
}  // namespace db
}  // namespace vx
