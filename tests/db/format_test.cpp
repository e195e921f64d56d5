// The file format to the byte: header, pages, items, keys and catalog entries.
#include <gtest/gtest.h>

#include "db/storage/btree.h"
#include "db/tables/record_format.h"
#include "db_test_util.h"
#include "memory_files.h"

namespace vx {
namespace db {
namespace test {
namespace {

// Checks the on-disk format by building small databases in a MemoryFiles map and comparing their
// raw bytes, printed by Hex as spaced upper-case pairs, with literal text. Some tests use
// DatabaseFile alone, for the bare header and first page; others go through EngineDatabase, which
// adds tables on top. Offsets are built from a 64-byte file header, 8192-byte pages and an 18-byte
// header in each page, so page 0's first item starts at byte 82.
std::string Hex(const uint8_t* p, size_t n) {
  std::string s;
  char b[4];
  for (size_t i = 0; i < n; ++i) {
    // Four bytes are just enough: a space, two digits and the terminator. The first byte gets no
    // space, so the text matches a literal exactly.
    std::snprintf(b, sizeof b, "%s%02X", i ? " " : "", p[i]);
    s += b;
  }
  return s;
}
std::string Hex(const std::vector<uint8_t>& v) { return Hex(v.data(), v.size()); }

TEST(DbFormat, NewFileIsAHeaderAndAnEmptyCatalogPage) {
  MemoryFiles fs;
  DbFault fault;
  DatabaseFile* f = DatabaseFile::Create(fs, "a.db", &fault);
  ASSERT_NE(f, nullptr);
  const std::vector<uint8_t>& b = fs.files["a.db"];
  ASSERT_EQ(b.size(), size_t(64 + 8192));
  // magic, version 1, generation 1, flag 0, id counter 1, catalog root 0.
  EXPECT_EQ(Hex(b.data(), 24), "FE ED DB DB 00 00 00 01 00 00 00 01 00 00 00 00 00 00 00 01 00 00 00 00");
  EXPECT_EQ(std::vector<uint8_t>(b.begin() + 24, b.begin() + 64), std::vector<uint8_t>(40, 0));
  // Page 0: catalog leaf, origin 0, generation 1, end of chain, 0 bytes used.
  EXPECT_EQ(Hex(b.data() + 64, 18), "BE EF 00 02 00 00 00 00 00 00 00 01 FF FF FF FF 00 00");
  // The journal stays, voided (no mark at its start), while the file is open;
  // closing removes it.
  ASSERT_EQ(fs.files.count("a.db-journal"), 1u);
  // A reference into the map entry that closing erases, so after Close only the name may be looked
  // up.
  const std::vector<uint8_t>& j = fs.files["a.db-journal"];
  // The length is tested first, because begin() + 8 on a shorter journal would run past its end.
  EXPECT_TRUE(j.size() >= 8 && std::vector<uint8_t>(j.begin(), j.begin() + 8) == std::vector<uint8_t>(8, 0));
  EXPECT_TRUE(f->Close());
  delete f;
  EXPECT_EQ(fs.files.count("a.db-journal"), 0u);
}

TEST(DbFormat, CatalogItemAndTablesRecordBytes) {
  MemoryFiles fs;
  DbFault fault;
  EngineDatabase* db = EngineDatabase::Create(fs, "a.db", &fault);
  ASSERT_NE(db, nullptr);
  std::vector<ColumnSpec> cols = {{"n", kTypeInteger, true}};
  ASSERT_TRUE(db->CreateTable("T", cols, nullptr, 0));
  ASSERT_TRUE(db->Close());
  delete db;
  const std::vector<uint8_t>& b = fs.files["a.db"];
  // The catalog's first item (in key order, digits before letters) is table
  // 4's tree "4": tree 5, root page 4, written in generation 3 (the create
  // committed 1, the system trees 2).
  const uint8_t* items = b.data() + 64 + 18;
  // The leading 00 13 is the item's whole length, 19: 18 fixed bytes plus the one-byte key 34, the
  // digit "4".
  EXPECT_EQ(Hex(items, 18 + 1), "00 13 41 00 00 03 00 00 00 05 00 00 00 04 00 00 00 01 34");
  std::vector<uint8_t> key;
  CatalogKey(reinterpret_cast<const uint8_t*>("sys$tables"), 10, &key);
  // Two 01 bytes, one collation byte for each of the ten characters, then a closing 00. The three
  // letters s each give A0.
  EXPECT_EQ(Hex(key), "01 01 A0 B5 A0 29 A3 4F 59 82 65 A0 00");
  // Page 1 (sys$tables) holds one record: row id 6, TableID 4, TableName "T".
  const uint8_t* rec = b.data() + 64 + 8192 + 18;
  // The length 00 17 is 23, counting itself. After the row id, each field starts with its column
  // index and a type byte; the text then has a four-byte length before its single byte 54.
  EXPECT_EQ(Hex(rec, 2 + 1 + 3 + 4 + 6 + 7), "00 17 41 00 00 03 00 00 00 06 00 03 00 00 00 04 01 05 00 00 00 01 54");
}

// A present value starts with 01 and a null is the single byte 00, so nulls sort first. Integers
// flip the sign bit so that bytewise order is numeric order: 5 becomes 80 05 and -1 becomes 7F FF.
// A negative float has all its bits inverted: BF 80 00 00 becomes 40 7F FF FF.
TEST(DbFormat, KeyComponents) {
  struct Case {
    uint8_t type;
    std::vector<uint8_t> stored;
    const char* key;
  } cases[] = {
      {kTypeSmallInt, {0x00, 0x05}, "01 80 05"},
      {kTypeSmallInt, {0xFF, 0xFF}, "01 7F FF"},
      {kTypeInteger, {0x00, 0x00, 0x00, 0x01}, "01 80 00 00 01"},
      {kTypeInteger, {0x80, 0x00, 0x00, 0x00}, "01 00 00 00 00"},
      {kTypeFloat, {0x3F, 0x80, 0x00, 0x00}, "01 BF 80 00 00"},
      {kTypeFloat, {0xBF, 0x80, 0x00, 0x00}, "01 40 7F FF FF"},
      {kTypeDouble, {0x3F, 0xF0, 0, 0, 0, 0, 0, 0}, "01 80 00 00 00 00 00 F0 3F"},
      {kTypeDouble, {0x40, 0x00, 0, 0, 0, 0, 0, 0}, "01 80 00 00 00 00 00 00 40"},
      {kTypeText, {'A', 'a', 'B'}, "01 48 4F 58 00"},
      {kTypeDate, {0x07, 0xCF, 0, 12, 0, 31}, "01 07 CF 00 0C 00 1F"},
      {kTypeBoolean, {1}, "01 01"},
      {kTypeLongText, {0, 0, 0, 9}, "01 80 00 00 09"},
  };
  for (const Case& c : cases) {
    Field f{0, c.type, c.stored.data(), int32_t(c.stored.size())};
    // Fresh for each case, since AppendKeyComponent adds to what the vector already holds.
    std::vector<uint8_t> key;
    ASSERT_TRUE(AppendKeyComponent(&key, &f));
    // The cast makes a failure print the type as a number; a uint8_t would print as a character.
    EXPECT_EQ(Hex(key), c.key) << int(c.type);
  }
  std::vector<uint8_t> key;
  AppendKeyComponent(&key, nullptr);
  EXPECT_EQ(Hex(key), "00");
  Field odd{0, 4, nullptr, 0};
  EXPECT_FALSE(AppendKeyComponent(&key, &odd));
}

// Each value must occur exactly once, so two different bytes can't share a collation value. The
// samples give A, a, B, b, where plain byte order would put B before a.
TEST(DbFormat, CollationIsAPermutationThatOrdersLettersTogether) {
  std::vector<int> seen(256, 0);
  for (int i = 0; i < 256; ++i) ++seen[kCollation[i]];
  EXPECT_EQ(seen, std::vector<int>(256, 1));
  EXPECT_EQ(kCollation['A'], 0x48);
  EXPECT_EQ(kCollation['a'], 0x4F);
  EXPECT_EQ(kCollation['B'], 0x58);
  EXPECT_EQ(kCollation['b'], 0x59);
}

// DatabaseFile::Create leaves the catalog empty, so the first engine open has to supply the system
// tables before CreateTable can work. The second open shows that the new table reached the file.
TEST(DbFormat, AFileWithAnEmptyCatalogGetsItsSystemTables) {
  MemoryFiles fs;
  DbFault fault;
  DatabaseFile* f = DatabaseFile::Create(fs, "bare.db", &fault);
  ASSERT_NE(f, nullptr);
  ASSERT_TRUE(f->Close());
  delete f;
  EngineDatabase* db = EngineDatabase::Open(fs, "bare.db", &fault);
  ASSERT_NE(db, nullptr);
  std::vector<ColumnSpec> cols = {{"a", kTypeInteger, true}};
  EXPECT_TRUE(db->CreateTable("t", cols, nullptr, 0));
  EXPECT_TRUE(db->Close());
  delete db;
  db = EngineDatabase::Open(fs, "bare.db", &fault);
  ASSERT_NE(db, nullptr);
  EXPECT_NE(db->FindTable("t"), nullptr);
  delete db;
}

// The edit lands at byte 88: 64 for the file header, 18 for the page header and 6 into the item,
// where the tree number is stored.
TEST(DbFormat, ACatalogEntryNamingTreeZeroIsDamage) {
  MemoryFiles fs;
  DbFault fault;
  EngineDatabase* db = EngineDatabase::Create(fs, "z.db", &fault);
  ASSERT_NE(db, nullptr);
  std::vector<ColumnSpec> cols = {{"n", kTypeInteger, true}};
  ASSERT_TRUE(db->CreateTable("T", cols, nullptr, 0));
  ASSERT_TRUE(db->Close());
  delete db;
  // The catalog's first item is the table's tree "4"; its tree number becomes 0.
  Put32(fs.files["z.db"].data() + 64 + 18 + 6, 0);
  EXPECT_EQ(EngineDatabase::Open(fs, "z.db", &fault), nullptr);
  EXPECT_EQ(fault, DbFault::kDamaged);
}

TEST(DbFormat, RefusesWhatIsNoDatabase) {
  MemoryFiles fs;
  DbFault fault;
  // The right length for a one-page file, but the zeros don't match the magic.
  fs.files["x"] = std::vector<uint8_t>(64 + 8192, 0);
  EXPECT_EQ(DatabaseFile::Open(fs, "x", &fault), nullptr);
  EXPECT_EQ(fault, DbFault::kDamaged);
  // These two bytes do begin the magic, but the file ends long before a full 64-byte header.
  fs.files["short"] = {0xFE, 0xED};
  EXPECT_EQ(DatabaseFile::Open(fs, "short", &fault), nullptr);
  EXPECT_EQ(DatabaseFile::Open(fs, "missing", &fault), nullptr);
}

}  // namespace
}  // namespace test
}  // namespace db
}  // namespace vx
