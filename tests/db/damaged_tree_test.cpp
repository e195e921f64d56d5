// Trees damaged so that walking them would never end: interior nodes whose
// separators share a child make a graph with exponentially many paths. A scan
// must stop in time bounded by the file and report the damage.
#include <gtest/gtest.h>

#include "db_test_util.h"
#include "memory_files.h"

namespace vx {
namespace db {
namespace test {
namespace {

std::vector<uint8_t> Separator(uint32_t child) {
  std::vector<uint8_t> s(kSeparatorHeaderSize, 0);
  Put16(s.data(), kSeparatorHeaderSize);
  s[2] = kItemLive;
  Put32(s.data() + 8, child);
  return s;
}

// A table of three rows in one leaf, whose tree is then made to start at a
// chain of `levels` interior pages, each with two separators naming the next:
// 2^levels paths to the leaf.
MemoryFiles Tangled(int levels, int* rows) {
  MemoryFiles fs;
  DbFault fault;
  EngineDatabase* db = EngineDatabase::Create(fs, "d.db", &fault);
  uint8_t pk[] = {0};
  db->CreateTable("t", {{"k", kTypeInteger, false}}, pk, 1);
  for (int k = 0; k < 3; ++k) db->InsertRecord("t", {{"k", std::to_string(k)}});
  uint32_t tree = db->FindTable("t")->tree;
  EXPECT_TRUE(db->Close());
  delete db;
  *rows = 3;

  std::vector<uint8_t>& file = fs.files["d.db"];
  uint32_t first = static_cast<uint32_t>((file.size() - kHeaderSize) / kPageSize);
  // The catalog is the one leaf at page 0: find the tree's item, note its root.
  uint8_t* catalog = file.data() + PageOffset(0);
  uint8_t* rootField = nullptr;
  for (int32_t off = 0; off < Get16(catalog + kPageUsed); off += Get16(catalog + kPageHeaderSize + off)) {
    uint8_t* payload = catalog + kPageHeaderSize + off + kItemHeaderSize;
    if (Get32(payload) == tree) rootField = payload + 4;
  }
  EXPECT_NE(rootField, nullptr);
  uint32_t leaf = Get32(rootField);
  Put32(rootField, first);
  for (int i = 0; i < levels; ++i) {
    std::vector<uint8_t> page(kPageSize, 0);
    Put32(page.data() + kPageTag, kInteriorNode);
    Put32(page.data() + kPageOrigin, first);
    Put32(page.data() + kPageNextChanged, kChainEnd);
    uint32_t child = i + 1 < levels ? first + uint32_t(i) + 1 : leaf;
    std::vector<uint8_t> s = Separator(child);
    std::memcpy(page.data() + kPageHeaderSize, s.data(), s.size());
    std::memcpy(page.data() + kPageHeaderSize + s.size(), s.data(), s.size());
    Put16(page.data() + kPageUsed, static_cast<uint32_t>(2 * s.size()));
    file.insert(file.end(), page.begin(), page.end());
  }
  return fs;
}

TEST(DbDamagedTree, AScanOfSharedChildrenEndsWithDamage) {
  int rows = 0;
  MemoryFiles fs = Tangled(20, &rows);  // a million paths to the leaf
  DbFault fault;
  EngineDatabase* db = EngineDatabase::Open(fs, "d.db", &fault);
  ASSERT_NE(db, nullptr);
  DbCursor* c = db->OpenTable("t");
  ASSERT_NE(c, nullptr);
  long seen = 0;
  while (c->NextRow()) ++seen;
  // No walk of a sound tree meets more rows than the file holds items; this
  // one stops long before the million paths are taken.
  EXPECT_LT(seen, 100L);
  EXPECT_EQ(db->ErrorCode(), kErrFileDamaged);
  delete c;
  IntegrityReport r = CheckIntegrity(db);
  EXPECT_FALSE(r.Sound());
  delete db;
}

TEST(DbDamagedTree, TheCatalogWalkOfSharedChildrenEnds) {
  // The same damage under the catalog: opening by name walks it.
  MemoryFiles fs;
  DbFault fault;
  DatabaseFile* f = DatabaseFile::Create(fs, "c.db", &fault);
  ASSERT_NE(f, nullptr);
  ASSERT_TRUE(f->Close());
  delete f;
  std::vector<uint8_t>& file = fs.files["c.db"];
  const int levels = 20;
  uint32_t first = 1;
  Put32(file.data() + kHeaderCatalogRoot, first);
  for (int i = 0; i < levels; ++i) {
    std::vector<uint8_t> page(kPageSize, 0);
    Put32(page.data() + kPageTag, kInteriorNode);
    Put32(page.data() + kPageOrigin, first);
    std::vector<uint8_t> s = Separator(i + 1 < levels ? first + uint32_t(i) + 1 : 0);
    std::memcpy(page.data() + kPageHeaderSize, s.data(), s.size());
    std::memcpy(page.data() + kPageHeaderSize + s.size(), s.data(), s.size());
    Put16(page.data() + kPageUsed, static_cast<uint32_t>(2 * s.size()));
    file.insert(file.end(), page.begin(), page.end());
  }
  f = DatabaseFile::Open(fs, "c.db", &fault);
  ASSERT_NE(f, nullptr);
  uint32_t tree;
  EXPECT_FALSE(FindTree(f, "nothing", &tree));
  EXPECT_EQ(f->Fault(), DbFault::kDamaged);
  delete f;
}

}  // namespace
}  // namespace test
}  // namespace db
}  // namespace vx
