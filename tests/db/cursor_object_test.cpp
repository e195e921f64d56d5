// DatabaseCursor objects that the built-in engine's schema and table cursor
// entries hand out, and VOXAdbCursorFromDBCursor over any cursor definition.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "db/classes/database_cursor.h"
#include "db/classes/open_objects.h"
#include "db/engine/engine_interface.h"
#include "db/sql/sql_statement.h"
#include "db_test_util.h"
#include "memory_files.h"
#include "runtime/loop/event_loop.h"
#include "runtime/objects/class_records.h"
#include "runtime/objects/objects.h"

namespace vx {
namespace db {
namespace test {
namespace {

// Engine entries hand their cursor back as an untyped pointer. The same pointer is also cast
// straight to RuntimeObject elsewhere in these tests, so the object's header has to stay at its
// very start.
DatabaseCursorObject* AsCursor(void* object) { return static_cast<DatabaseCursorObject*>(object); }

// The current row through the cursor definition: values as text, "NULL" for none.
std::string RowText(DatabaseCursorObject* c) {
  // The row is read through the cursor's own definition table and handle, so this works for a
  // schema cursor and a table cursor alike.
  const DBCursorDefinition* d = c->definition;
  std::string row;
  for (int32_t i = 0; i < d->columnCount(c->handle); ++i) {
    const void* bytes;
    uint8_t type;
    int32_t length;
    d->columnValue(c->handle, i, &bytes, &type, &length);
    std::string v;
    switch (type) {
      case kTypeNull: v = "NULL"; break;
      case kTypeInteger: v = std::to_string(*static_cast<const int32_t*>(bytes)); break;
      case kTypeSmallInt: v = std::to_string(*static_cast<const int16_t*>(bytes)); break;
      case kTypeBoolean: v = *static_cast<const uint8_t*>(bytes) ? "true" : "false"; break;
      // Text is taken by its length and not up to a terminator. Other types would also land here
      // as raw bytes, so a column of a new type needs its own case.
      default: v.assign(static_cast<const char*>(bytes), size_t(length));
    }
    // The value is already copied into v, so the engine may take its bytes back. The entry is
    // optional, hence the test for null.
    if (d->releaseValue) d->releaseValue(c->handle);
    row += (i ? "|" : "") + v;
  }
  return row;
}

// Every row from where the cursor stands, then the cursor released.
std::vector<std::string> Drain(void* object) {
  DatabaseCursorObject* c = AsCursor(object);
  std::vector<std::string> rows;
  // A new cursor already stands on its first row, so the row is read before the move; moving first
  // would lose it. A cursor without rows has eof set from the start and gives an empty list.
  while (!c->eof) {
    rows.push_back(RowText(c));
    MoveCursorNext(c);
  }
  // This gives up the caller's reference, so anything else wanted from the cursor, such as its
  // column names, must be read before Drain.
  ReleaseObject(&c->header);
  return rows;
}

std::vector<std::string> ColumnNames(DatabaseCursorObject* c) {
  std::vector<std::string> names;
  for (int32_t i = 0; i < c->definition->columnCount(c->handle); ++i) {
    // The Ref holds the returned name for this pass only; push_back copies the text before it
    // goes.
    str::Ref n(c->definition->columnName(c->handle, i));
    names.push_back(str::text(n.get()));
  }
  return names;
}

// Builds a leaf of a condition tree: a column on the left and a literal on the right. The literal
// is passed as text even for an integer column, as in weight < "10".
std::unique_ptr<sql::Condition> Compare(const char* column, int32_t op, const char* literal) {
  auto c = std::make_unique<sql::Condition>();
  c->op = op;
  c->left.column = column;
  c->literal = literal;
  return c;
}

// Builds an inner node that takes over both operands, so the caller keeps only the top node alive
// and the whole tree goes with it.
std::unique_ptr<sql::Condition> Join(int32_t op, std::unique_ptr<sql::Condition> a, std::unique_ptr<sql::Condition> b) {
  auto c = std::make_unique<sql::Condition>();
  c->op = op;
  c->a = std::move(a);
  c->b = std::move(b);
  return c;
}

// Gives each test a fresh in-memory database with a filled, keyed table "Parts" and an empty table
// "Bins" without a key. Cursors are made through the engine's definition entries, not by calling
// the database directly. A test that closes db itself must set it to null, or TearDown would close
// it a second time.
class CursorObjects : public ::testing::Test {
 protected:
  void SetUp() override {
    // Runs before each fixture test and again in the tests without a fixture, so repeated calls
    // must do no harm.
    InstallDatabaseCursors();
    DbFault fault;
    db = EngineDatabase::Create(fs, "c.db", &fault);
    ASSERT_NE(db, nullptr);
    // The key is a list of column indexes with its count: index 0 is "id". "Bins" passes null and
    // 0 for no key.
    uint8_t pk[] = {0};
    ASSERT_TRUE(db->CreateTable("Parts", {{"id", kTypeInteger, false}, {"label", kTypeText, true},
                                          {"weight", kTypeInteger, true}}, pk, 1));
    ASSERT_TRUE(db->CreateTable("Bins", {{"n", kTypeInteger, true}}, nullptr, 0));
    // The weights are picked for the conditions below: two rows share 1, and only "bracket" is
    // above 10.
    const char* rows[][3] = {{"1", "bolt", "5"}, {"2", "nut", "1"}, {"3", "washer", "1"}, {"4", "bracket", "40"}};
    for (auto& r : rows) ASSERT_TRUE(db->InsertRecord("Parts", {{"id", r[0]}, {"label", r[1]}, {"weight", r[2]}}));
    ASSERT_TRUE(db->Commit());
  }
  void TearDown() override {
    if (db) e->closeDatabase(db);
  }
  // Turns the column names into the linked list the engine entry takes. The names, the list and
  // often the condition are gone soon after the call, so the entry must take what it needs from
  // them before it returns.
  void* TableCursor(const char* table, std::vector<const char*> columns, const sql::Condition* condition) {
    std::deque<str::Ref> names;  // Refs do not move
    // Sized once before the loop, because the nodes point at each other and growth would move
    // them.
    std::vector<DBColumnName> list(columns.size());
    for (size_t i = 0; i < columns.size(); ++i) {
      names.emplace_back(str::makeC(columns[i]));
      // Each node links to the next one before that one is filled. For {"label", "id"}, node 0
      // holds "label" and points to node 1, which holds "id" and ends the list with null.
      list[i] = DBColumnName{i + 1 < columns.size() ? &list[i + 1] : nullptr, names.back().get()};
    }
    str::Ref t(str::makeC(table));
    return e->tableCursor(db, t.get(), list.empty() ? nullptr : list.data(), condition);
  }

  const DBEngineDefinition* e = BuiltInEngineDefinition();
  MemoryFiles fs;
  EngineDatabase* db = nullptr;
};

// "Parts" is created before "Bins", so the expected order shows sorting by name and not by
// creation.
TEST_F(CursorObjects, TheTableSchemaListsTheTablesByName) {
  void* object = e->tableSchema(db);
  ASSERT_NE(object, nullptr);
  DatabaseCursorObject* c = AsCursor(object);
  EXPECT_EQ(c->header.cls, FindClassC("DatabaseCursor"));
  EXPECT_EQ(c->header.cls->instanceSize, 48u);
  EXPECT_EQ(c->header.cls->secondFlag, 0);
  EXPECT_EQ(c->definition, BuiltInSchemaCursorDefinition());
  // A schema cursor reads only: no delete, update information or update row.
  EXPECT_EQ(c->definition->deleteRow, nullptr);
  EXPECT_EQ(c->definition->updateInformation, nullptr);
  EXPECT_EQ(c->definition->updateRow, nullptr);
  EXPECT_FALSE(c->bof);
  EXPECT_EQ(c->rowCounter, 1);  // moved to the first row
  EXPECT_EQ(ColumnNames(c), std::vector<std::string>{"TableName"});
  EXPECT_EQ(Drain(object), (std::vector<std::string>{"Bins", "Parts"}));
}

TEST_F(CursorObjects, TheFieldSchemaListsATablesColumns) {
  // Lower case on purpose: the table was created as "Parts", and the lookup must ignore case.
  str::Ref parts(str::makeC("parts"));
  void* object = e->fieldSchema(db, parts.get());
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(ColumnNames(AsCursor(object)), (std::vector<std::string>{"ColumnName", "FieldType", "IsPrimary", "NotNull"}));
  std::vector<std::string> rows = Drain(object);
  // One row for each column in declared order. NotNull is the reverse of the nullable flag given
  // to CreateTable: "id" was declared with false and so shows true.
  EXPECT_EQ(rows, (std::vector<std::string>{"id|" + std::to_string(kTypeInteger) + "|true|true",
                                            "label|" + std::to_string(kTypeText) + "|false|false",
                                            "weight|" + std::to_string(kTypeInteger) + "|false|false"}));
}

TEST_F(CursorObjects, ASchemaWithoutRowsStandsAtItsEndFromTheStart) {
  MemoryFiles empty;
  DbFault fault;
  EngineDatabase* other = EngineDatabase::Create(empty, "e.db", &fault);
  ASSERT_NE(other, nullptr);
  void* object = e->tableSchema(other);
  ASSERT_NE(object, nullptr);
  // With no first row to move to, the cursor is before its start and past its end at once.
  EXPECT_TRUE(AsCursor(object)->bof);
  EXPECT_TRUE(AsCursor(object)->eof);
  EXPECT_TRUE(Drain(object).empty());
  e->closeDatabase(other);
}

TEST_F(CursorObjects, ATableCursorShowsTheAskedColumnsOfTheRowsItsConditionSelects) {
  // The condition names a column that is not shown.
  auto where = Join(sql::kOpAnd, Compare("weight", sql::kOpLt, "10"), Compare("id", sql::kOpGt, "1"));
  // Of the four rows, "bolt" fails id > 1 and "bracket" fails weight < 10, which leaves "nut" and
  // "washer". The values come in the order asked for, label before id, not in table order.
  void* object = TableCursor("PARTS", {"label", "id"}, where.get());
  ASSERT_NE(object, nullptr);
  const DBCursorDefinition* d = AsCursor(object)->definition;
  // The entries have different function types, so they are cast to plain pointers to be checked in
  // one loop.
  for (const void* word : {(const void*)d->close, (const void*)d->columnCount, (const void*)d->columnName,
                           (const void*)d->columnValue, (const void*)d->releaseValue, (const void*)d->nextRow,
                           (const void*)d->deleteRow, (const void*)d->updateInformation, (const void*)d->updateRow})
    EXPECT_NE(word, nullptr);
  EXPECT_EQ(ColumnNames(AsCursor(object)), (std::vector<std::string>{"label", "id"}));
  EXPECT_EQ(Drain(object), (std::vector<std::string>{"nut|2", "washer|3"}));

  struct Case {
    std::vector<const char*> columns;
    std::unique_ptr<sql::Condition> where;
    std::vector<std::string> rows;
  };
  // Both "*" and an empty column list give every column. In the "or" case, row 4 matches by its
  // weight and row 2 by its label, since "NUT" equals "nut" without regard to case. The last case
  // selects nothing.
  Case cases[] = {
      {{"*"}, nullptr, {"1|bolt|5", "2|nut|1", "3|washer|1", "4|bracket|40"}},
      {{}, Compare("id", sql::kOpEq, "3"), {"3|washer|1"}},
      {{"label"}, Compare("label", sql::kOpLike, "b%"), {"bolt", "bracket"}},
      {{"id"}, Join(sql::kOpOr, Compare("weight", sql::kOpEq, "40"), Compare("label", sql::kOpEq, "NUT")), {"2", "4"}},
      {{"id"}, Compare("id", sql::kOpGt, "9"), {}},
  };
  for (Case& c : cases) {
    void* cursor = TableCursor("Parts", c.columns, c.where.get());
    ASSERT_NE(cursor, nullptr);
    EXPECT_EQ(AsCursor(cursor)->bof, c.rows.empty());
    EXPECT_EQ(Drain(cursor), c.rows);
  }
}

TEST_F(CursorObjects, ATableCursorGivesUpdateInformationOnlyWithItsKeyShown) {
  void* object = TableCursor("Parts", {"label", "id"}, Compare("label", sql::kOpEq, "nut").get());
  ASSERT_NE(object, nullptr);
  DatabaseCursorObject* c = AsCursor(object);
  const char* target;
  const char* where;
  int32_t targetLength, whereLength;
  // Column 0 of the shown columns is "label", so the target is table and column, and the shown key
  // value 2 makes the condition "id=2".
  ASSERT_TRUE(c->definition->updateInformation(c->handle, 0, &target, &targetLength, &where, &whereLength));
  EXPECT_EQ(std::string(target, size_t(targetLength)), "Parts!label");
  EXPECT_EQ(std::string(where, size_t(whereLength)), "id=2");
  // Only indexes 0 and 1 are shown, so 2 is out of range and must be refused.
  EXPECT_FALSE(c->definition->updateInformation(c->handle, 2, &target, &targetLength, &where, &whereLength));
  ReleaseObject(&c->header);

  // The same request without "id" among the shown columns: no key value is there to name the row
  // by, so it is refused.
  object = TableCursor("Parts", {"label"}, nullptr);
  ASSERT_NE(object, nullptr);
  c = AsCursor(object);
  EXPECT_FALSE(c->definition->updateInformation(c->handle, 0, &target, &targetLength, &where, &whereLength));
  ReleaseObject(&c->header);
}

TEST_F(CursorObjects, ATableCursorUpdatesAndDeletesByItsShownColumns) {
  void* object = TableCursor("Parts", {"label"}, Compare("id", sql::kOpEq, "2").get());
  ASSERT_NE(object, nullptr);
  DatabaseCursorObject* c = AsCursor(object);
  str::Ref text(str::makeC("locknut"));
  // The 0 is an index into the shown columns, where "label" comes first, although it is column 1
  // of the table. The key is not shown here, yet the cursor can still write its own row.
  DBChange change = {nullptr, 0, text.get()};
  c->definition->updateRow(c->handle, &change);
  ReleaseObject(&c->header);
  object = TableCursor("Parts", {"id"}, Compare("label", sql::kOpEq, "washer").get());
  ASSERT_NE(object, nullptr);
  AsCursor(object)->definition->deleteRow(AsCursor(object)->handle);
  ReleaseObject(static_cast<RuntimeObject*>(object));
  EXPECT_EQ(Drain(TableCursor("Parts", {"label"}, nullptr)), (std::vector<std::string>{"bolt", "locknut", "bracket"}));
}

TEST_F(CursorObjects, UnknownNamesGiveNilWithTheEnginesError) {
  str::Ref missing(str::makeC("Missing"));
  EXPECT_EQ(e->fieldSchema(db, missing.get()), nullptr);
  EXPECT_EQ(e->lastErrorCode(db), kErrBadInput);
  EXPECT_EQ(TableCursor("Missing", {"*"}, nullptr), nullptr);
  EXPECT_EQ(e->lastErrorCode(db), kErrBadInput);
  str::Ref message(e->lastErrorMessage(db));
  EXPECT_STREQ(str::text(message.get()), "Unknown table Missing");
  // An unknown name among the shown columns gives the engine's bad input code, while one in the
  // condition, below, gives the SQL unknown column code.
  EXPECT_EQ(TableCursor("Parts", {"id", "colour"}, nullptr), nullptr);
  EXPECT_EQ(e->lastErrorCode(db), kErrBadInput);
  EXPECT_EQ(TableCursor("Parts", {"id"}, Compare("colour", sql::kOpEq, "red").get()), nullptr);
  EXPECT_EQ(e->lastErrorCode(db), sql::kErrUnknownColumn);
  // None of the failed calls may leave a cursor in the open list.
  EXPECT_EQ(NewestOpenCursor(), nullptr);
}

TEST_F(CursorObjects, ADamagedTableGivesNilWithTheEnginesError) {
  // Read while the database is open; the number is needed to find the tree in the raw file after
  // the close.
  uint32_t tree = db->FindTable("Parts")->tree;
  e->closeDatabase(db);
  db = nullptr;
  // Spoil the tag of the table's root page.
  std::vector<uint8_t>& file = fs.files["c.db"];
  uint8_t* catalog = file.data() + PageOffset(0);
  uint32_t root = 0xFFFFFFFF;
  // Walks the items of page 0, which pairs tree numbers with root pages. Each item starts with its
  // own 16-bit length, so adding that to off reaches the next one. The payload's first word is the
  // tree and its second the root page.
  for (int32_t off = 0; off < int32_t(Get16(catalog + kPageUsed)); off += Get16(catalog + kPageHeaderSize + off)) {
    uint8_t* payload = catalog + kPageHeaderSize + off + kItemHeaderSize;
    if (Get32(payload) == tree) root = Get32(payload + 4);
  }
  ASSERT_NE(root, 0xFFFFFFFFu);
  Put32(file.data() + PageOffset(root) + kPageTag, 0x5A5A5A5A);
  DbFault fault;
  // The open still succeeds, because the damage is in the table's own root page; it comes to light
  // when a cursor is asked for.
  db = EngineDatabase::Open(fs, "c.db", &fault);
  ASSERT_NE(db, nullptr);
  EXPECT_EQ(TableCursor("Parts", {"*"}, nullptr), nullptr);
  EXPECT_EQ(e->lastErrorCode(db), kErrFileDamaged);
  EXPECT_EQ(NewestOpenCursor(), nullptr);
}

TEST_F(CursorObjects, OpenCursorsAreListedNewestFirstUntilClosed) {
  void* first = e->tableSchema(db);
  void* second = TableCursor("Parts", {"*"}, nullptr);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(NewestOpenCursor(), AsCursor(second));
  EXPECT_EQ(OpenCursorBefore(AsCursor(second)), AsCursor(first));
  // Closing clears the handle and takes the cursor off the list, but the object lives until its
  // reference is released.
  CloseCursor(AsCursor(second));
  EXPECT_EQ(AsCursor(second)->handle, nullptr);
  CloseCursor(AsCursor(second));  // a second close does nothing
  EXPECT_EQ(NewestOpenCursor(), AsCursor(first));
  ReleaseObject(static_cast<RuntimeObject*>(second));
  // This one was never closed by hand, so its release must also take it off the list.
  ReleaseObject(static_cast<RuntimeObject*>(first));
  EXPECT_EQ(NewestOpenCursor(), nullptr);
}

TEST_F(CursorObjects, ClosingTheDatabaseClosesItsCursorsFirst) {
  MemoryFiles otherFiles;
  DbFault fault;
  EngineDatabase* other = EngineDatabase::Create(otherFiles, "o.db", &fault);
  ASSERT_NE(other, nullptr);
  // Opened first, so it is the oldest in the list, behind the two cursors that the close has to
  // pick out by their database.
  void* foreign = e->tableSchema(other);
  void* schema = e->tableSchema(db);
  void* rows = TableCursor("Parts", {"*"}, nullptr);
  ASSERT_NE(schema, nullptr);
  ASSERT_NE(rows, nullptr);
  ASSERT_NE(foreign, nullptr);
  e->closeDatabase(db);
  db = nullptr;
  // The objects live on, closed: no handle into the database that is gone.
  for (void* o : {schema, rows}) {
    EXPECT_EQ(AsCursor(o)->handle, nullptr);
    // A move on a closed cursor must end at eof without calling the engine, as there is no handle
    // to pass.
    MoveCursorNext(AsCursor(o));
    EXPECT_TRUE(AsCursor(o)->eof);
    ReleaseObject(static_cast<RuntimeObject*>(o));
  }
  // The other database's cursor is untouched.
  EXPECT_NE(AsCursor(foreign)->handle, nullptr);
  EXPECT_EQ(NewestOpenCursor(), AsCursor(foreign));
  ReleaseObject(static_cast<RuntimeObject*>(foreign));
  e->closeDatabase(other);
}

// A cursor of some other engine: counts the calls it gets.
struct FakeCursor {
  int rows = 0;
  int nexts = 0;
  int closes = 0;
};
bool FakeNext(void* h) {
  FakeCursor* f = static_cast<FakeCursor*>(h);
  // Counts the call even past the end. With rows = 2, calls 1 and 2 return true and call 3 returns
  // false.
  return ++f->nexts <= f->rows;
}
void FakeClose(void* h) { ++static_cast<FakeCursor*>(h)->closes; }

TEST(CursorFromEngineCursor, MovesToTheFirstRowAtOnceAndClosesOnce) {
  InstallDatabaseCursors();
  EXPECT_EQ(VOXAdbCursorFromDBCursor(nullptr, BuiltInSchemaCursorDefinition()), nullptr);
  DBCursorDefinition def = {};
  def.version = 4;
  def.nextRow = FakeNext;
  def.close = FakeClose;
  struct Case {
    int rows;
    bool bof;
  } cases[] = {{0, true}, {2, false}};
  for (const Case& k : cases) {
    FakeCursor f;
    f.rows = k.rows;
    RuntimeObject* o = VOXAdbCursorFromDBCursor(&f, &def);
    ASSERT_NE(o, nullptr);
    DatabaseCursorObject* c = reinterpret_cast<DatabaseCursorObject*>(o);
    EXPECT_EQ(f.nexts, 1);
    EXPECT_EQ(c->bof, k.bof);
    EXPECT_EQ(c->eof, k.bof);
    EXPECT_EQ(c->owner, nullptr);
    EXPECT_EQ(c->editMode, 0);
    MoveCursorNext(c);
    // The counter counts moves, not rows found: it is 2 after the second move even in the case
    // with no rows.
    EXPECT_EQ(c->rowCounter, 2);
    EXPECT_EQ(c->bof, k.bof);  // BOF keeps what the first move found
    ReleaseObject(o);
    EXPECT_EQ(f.closes, 1);
  }
  // Without a next row entry the cursor is at its end at once.
  DBCursorDefinition bare = {};
  bare.close = FakeClose;
  FakeCursor f;
  RuntimeObject* o = VOXAdbCursorFromDBCursor(&f, &bare);
  ASSERT_NE(o, nullptr);
  EXPECT_TRUE(reinterpret_cast<DatabaseCursorObject*>(o)->eof);
  ReleaseObject(o);
  EXPECT_EQ(f.closes, 1);
}

// Cursors still open when the application ends are closed, newest first; the
// objects stay until their last reference goes, and closing them then does
// not reach the engine again.
std::vector<FakeCursor*> gClosed;
void RecordingClose(void* h) {
  FakeClose(h);
  gClosed.push_back(static_cast<FakeCursor*>(h));
}

TEST(CursorFromEngineCursor, TheExitCleanupsCloseOpenCursorsNewestFirst) {
  InstallDatabaseCursors();
  DBCursorDefinition def = {};
  def.nextRow = FakeNext;
  def.close = RecordingClose;
  // Both have no rows, so their cursors stand at the end from the start; they still count as open
  // until closed.
  FakeCursor older, newer;
  gClosed.clear();
  RuntimeObject* a = VOXAdbCursorFromDBCursor(&older, &def);
  RuntimeObject* b = VOXAdbCursorFromDBCursor(&newer, &def);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  RunExitCleanups();
  EXPECT_EQ(gClosed, (std::vector<FakeCursor*>{&newer, &older}));
  EXPECT_EQ(NewestOpenCursor(), nullptr);
  EXPECT_EQ(reinterpret_cast<DatabaseCursorObject*>(a)->handle, nullptr);
  ReleaseObject(a);
  ReleaseObject(b);
  // Still one close each: the releases found the handles already cleared.
  EXPECT_EQ(older.closes, 1);
  EXPECT_EQ(newer.closes, 1);
  // The list is made again for the next cursor.
  RuntimeObject* c = VOXAdbCursorFromDBCursor(&older, &def);
  EXPECT_EQ(NewestOpenCursor(), reinterpret_cast<DatabaseCursorObject*>(c));
  ReleaseObject(c);
  // The count carries on from the first cursor over the same handle: one close at exit and one by
  // this release.
  EXPECT_EQ(older.closes, 2);
}

}  // namespace
}  // namespace test
}  // namespace db
}  // namespace vx
