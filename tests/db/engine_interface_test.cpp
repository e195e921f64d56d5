// The built-in engine reached only through its definition tables.
#include <gtest/gtest.h>

#include "db/db_cursor.h"
#include "db/engine_interface.h"
#include "memory_files.h"

namespace vx {
namespace db {
namespace test {
namespace {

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
  DBColumnDefinition second = {nullptr, label.get(), kTypeText, 1};
  DBColumnDefinition first = {&second, id.get(), kTypeInteger, 0};
  uint8_t pk[] = {0};
  e->createTable(db, table.get(), &first, pk, 1);
  EXPECT_EQ(e->lastErrorCode(db), 0);
  str::Ref one(str::makeC("1")), bolt(str::makeC("bolt"));
  DBValue v2 = {nullptr, label.get(), bolt.get(), kTypeText};
  DBValue v1 = {&v2, id.get(), one.get(), kTypeText};
  e->addRecord(db, table.get(), &v1);
  e->addRecord(db, table.get(), &v1);
  EXPECT_EQ(e->lastErrorCode(db), 2005);
  str::Ref message(e->lastErrorMessage(db));
  EXPECT_STREQ(str::text(message.get()), "Insert failed: primary key violation");
  e->commit(db);

  const DBCursorDefinition* c = BuiltInTableCursorDefinition();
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
  cursor = db->OpenTable("parts");
  ASSERT_TRUE(c->nextRow(cursor));
  c->columnValue(cursor, 1, &bytes, &type, &length);
  EXPECT_EQ(std::string(static_cast<const char*>(bytes), size_t(length)), "nut");
  c->close(cursor);
  e->closeDatabase(db);
}

}  // namespace
}  // namespace test
}  // namespace db
}  // namespace vx
