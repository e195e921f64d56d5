// The built-in engine reached only through its definition tables.
#include <gtest/gtest.h>

#include "db/tables/db_cursor.h"
#include "db/engine/engine_interface.h"
#include "memory_files.h"

namespace vx {
namespace db {
namespace test {
namespace {

// Rows are written through the engine's entries and read back through the cursor's, while creating
// the database and opening cursors go straight to EngineDatabase; both routes act on the same db.
TEST(DbEngineInterface, TablesAndRowsThroughTheEntries) {
  const DBEngineDefinition* e = BuiltInEngineDefinition();
  EXPECT_EQ(e->version, 4u);
  EXPECT_EQ(e->selectSQL, nullptr);   // no SQL-text entries: the runtime parses
  EXPECT_EQ(e->updateRows, nullptr);
  EXPECT_EQ(e->property, nullptr);
  MemoryFiles fs;
  DbFault fault;
  EngineDatabase* db = EngineDatabase::Create(fs, "e.db", &fault);
  ASSERT_NE(db, nullptr);
  str::Ref table(str::makeC("Parts")), id(str::makeC("id")), label(str::makeC("label"));
  // Columns form a linked list, so it is built from its tail: first points to second, which makes
  // id column 0 and label column 1. The key array names columns by that position.
  DBColumnDefinition second = {nullptr, label.get(), kTypeText, 1};
  DBColumnDefinition first = {&second, id.get(), kTypeInteger, 0};
  uint8_t pk[] = {0};
  e->createTable(db, table.get(), &first, pk, 1);
  EXPECT_EQ(e->lastErrorCode(db), 0);
  str::Ref one(str::makeC("1")), bolt(str::makeC("bolt"));
  DBValue v2 = {nullptr, label.get(), bolt.get(), kTypeText};
  // The id is handed over as text although its column is an integer; the engine converts it, as
  // the int32_t read back from the cursor shows.
  DBValue v1 = {&v2, id.get(), one.get(), kTypeText};
  e->addRecord(db, table.get(), &v1);
  // The same chain again repeats key 1. The refused insert must add no row: further down, the
  // second nextRow returns false.
  e->addRecord(db, table.get(), &v1);
  EXPECT_EQ(e->lastErrorCode(db), 2005);
  str::Ref message(e->lastErrorMessage(db));
  EXPECT_STREQ(str::text(message.get()), "Insert failed: primary key violation");
  e->commit(db);

  const DBCursorDefinition* c = BuiltInTableCursorDefinition();
  // Created as Parts, opened as parts: the lookup of a table ignores case.
  DbCursor* cursor = db->OpenTable("parts");
  ASSERT_NE(cursor, nullptr);
  EXPECT_EQ(c->columnCount(cursor), 2);
  str::Ref name(c->columnName(cursor, 1));
  EXPECT_STREQ(str::text(name.get()), "label");
  ASSERT_TRUE(c->nextRow(cursor));
  const void* bytes;
  uint8_t type;
  int32_t length;
  c->columnValue(cursor, 0, &bytes, &type, &length);
  ASSERT_EQ(type, kTypeInteger);
  EXPECT_EQ(*static_cast<const int32_t*>(bytes), 1);
  str::Ref nut(str::makeC("nut"));
  DBChange change = {nullptr, 1, nut.get()};
  c->updateRow(cursor, &change);
  EXPECT_FALSE(c->nextRow(cursor));
  c->close(cursor);
  // A fresh cursor starts before the first row and sees the update without a commit in between.
  cursor = db->OpenTable("parts");
  ASSERT_TRUE(c->nextRow(cursor));
  c->columnValue(cursor, 1, &bytes, &type, &length);
  EXPECT_EQ(std::string(static_cast<const char*>(bytes), size_t(length)), "nut");
  c->close(cursor);
  e->closeDatabase(db);
}

TEST(DbEngineInterface, UpdateInformationNamesTheRowByItsKey) {
  MemoryFiles fs;
  DbFault fault;
  EngineDatabase* db = EngineDatabase::Create(fs, "u.db", &fault);
  ASSERT_NE(db, nullptr);
  std::vector<ColumnSpec> cols = {{"name", kTypeText, false}, {"x", kTypeDouble, false}, {"d", kTypeDate, false},
                                  {"note", kTypeText, true}};
  uint8_t pk[] = {0, 1, 2};
  ASSERT_TRUE(db->CreateTable("T", cols, pk, 3));
  ASSERT_TRUE(db->InsertRecord("T", {{"name", "O'Brien"}, {"x", "3.14159265"}, {"d", "1999-12-31"}, {"note", "n"}}));
  const DBCursorDefinition* c = BuiltInTableCursorDefinition();
  DbCursor* cursor = db->OpenTable("T");
  ASSERT_TRUE(c->nextRow(cursor));
  const char *target, *where;
  int32_t targetLength, whereLength;
  ASSERT_TRUE(c->updateInformation(cursor, 3, &target, &targetLength, &where, &whereLength));
  EXPECT_EQ(std::string(target, size_t(targetLength)), "T!note");
  // The condition lists the key columns in key order: the quote in O'Brien is doubled, the double
  // has eight significant digits (3.14159265 gives 3.1415927) and the date is quoted.
  EXPECT_EQ(std::string(where, size_t(whereLength)), "name='O''Brien' and x=3.1415927 and d='1999-12-31'");
  // Columns run from 0 to 3, so 4 is one past the end and the call returns false.
  EXPECT_FALSE(c->updateInformation(cursor, 4, &target, &targetLength, &where, &whereLength));
  c->close(cursor);
  std::vector<ColumnSpec> plain = {{"a", kTypeInteger, true}};
  ASSERT_TRUE(db->CreateTable("P", plain, nullptr, 0));
  ASSERT_TRUE(db->InsertRecord("P", {{"a", "1"}}));
  cursor = db->OpenTable("P");
  ASSERT_TRUE(c->nextRow(cursor));
  ASSERT_TRUE(c->updateInformation(cursor, 0, &target, &targetLength, &where, &whereLength));
  EXPECT_EQ(whereLength, 0);  // no primary key: no condition
  c->close(cursor);
  delete db;
}

}  // namespace
}  // namespace test
}  // namespace db
}  // namespace vx
