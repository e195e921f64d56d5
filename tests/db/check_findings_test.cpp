// The integrity check finds each kind of damage that the engine itself would
// read past, names its page and item, and reports every finding at once.
#include <gtest/gtest.h>

#include <functional>

#include "db_test_util.h"
#include "memory_files.h"

namespace vx {
namespace db {
namespace test {
namespace {

using Bytes = std::vector<uint8_t>;

// A committed file: table "t" with a long-value column, enough rows for a
// tree of several leaves, and a few blobs.
Bytes Healthy() {
  MemoryFiles fs;
  DbFault fault;
  EngineDatabase* db = EngineDatabase::Create(fs, "h.db", &fault);
  uint8_t pk[] = {0};
  db->CreateTable("t", {{"k", kTypeInteger, false}, {"v", kTypeText, true}, {"b", kTypeLongText, true}}, pk, 1);
  for (int k = 0; k < 400; ++k) {
    std::vector<ValueSpec> row = {{"k", std::to_string(k)}, {"v", std::string(40, 'v')}};
    if (k % 100 == 0) row.push_back({"b", std::string(5000, 'b')});
    db->InsertRecord("t", row);
  }
  EXPECT_TRUE(db->Close());
  delete db;
  return fs.files["h.db"];
}

uint32_t Pages(const Bytes& f) { return static_cast<uint32_t>((f.size() - kHeaderSize) / kPageSize); }
uint8_t* PageAt(Bytes& f, uint32_t n) { return f.data() + PageOffset(n); }

// Calls fn for every item of every table leaf: page number and item bytes.
void EachRecord(Bytes& f, const std::function<void(uint32_t, uint8_t*)>& fn) {
  for (uint32_t n = 0; n < Pages(f); ++n) {
    uint8_t* p = PageAt(f, n);
    if (Get32(p + kPageTag) != kTableLeaf) continue;
    for (int32_t off = 0; off < Get16(p + kPageUsed); off += Get16(p + kPageHeaderSize + off))
      fn(n, p + kPageHeaderSize + off);
  }
}

bool HasText(uint8_t* item, uint8_t column, const char* text) {
  Field f;
  bool damaged;
  return FindField(item + kItemHeaderSize, Get16(item) - kItemHeaderSize, column, &f, &damaged) &&
         f.type == kTypeText && f.size == int32_t(std::strlen(text)) && std::memcmp(f.value, text, f.size) == 0;
}

std::vector<std::string> Findings(const Bytes& file) {
  MemoryFiles fs;
  fs.files["c.db"] = file;
  DbFault fault;
  EngineDatabase* db = EngineDatabase::Open(fs, "c.db", &fault);
  if (!db) return {"<not opened>"};
  IntegrityReport r = CheckIntegrity(db);
  delete db;
  return r.problems;
}

struct Damage {
  const char* what;
  std::function<void(Bytes&)> apply;
  const char* finding;  // a part of the finding's text
};

const Damage kDamages[] = {
    {"an id counter below ids in use", [](Bytes& f) { Put32(f.data() + kHeaderIdCounter, 5); }, "id counter 5 is not above"},
    {"a leaf whose origin names another tree",
     [](Bytes& f) {
       // The last page is a split-off leaf: its origin is a page of its tree's level.
       uint32_t n = Pages(f) - 1;
       while (Get32(PageAt(f, n) + kPageOrigin) == n) --n;
       Put32(PageAt(f, n) + kPageOrigin, n);
     },
     "does not match its tree"},
    {"records naming blobs that are gone",
     [](Bytes& f) {
       EachRecord(f, [](uint32_t, uint8_t* item) {
         Field field;
         bool damaged;
         if (FindField(item + kItemHeaderSize, Get16(item) - kItemHeaderSize, 1, &field, &damaged) &&
             field.type == kTypeBlobData)
           item[2] = kItemDead;
       });
     },
     ", which does not exist"},
    {"columns of a table that is gone",
     [](Bytes& f) {
       // The "sys$tables" row of "t" dies: its "sys$fields" rows stay.
       EachRecord(f, [](uint32_t, uint8_t* item) {
         if (HasText(item, 1, "t")) item[2] = kItemDead;
       });
     },
     "a column of table"},
    {"bytes after a page's items", [](Bytes& f) { PageAt(f, 0)[kPageSize - 1] = 7; }, "page 0: bytes after the items"},
    {"reserved header bytes", [](Bytes& f) { f[50] = 1; }, "header: reserved bytes"},
    {"a length that is no whole number of pages", [](Bytes& f) { f.resize(f.size() + 100); }, "is not 64 + a whole"},
};

bool Found(const std::vector<std::string>& findings, const char* part) {
  for (const std::string& s : findings)
    if (s.find(part) != std::string::npos) return true;
  return false;
}

TEST(DbCheckFindings, AHealthyFileHasNone) {
  std::vector<std::string> findings = Findings(Healthy());
  for (const std::string& s : findings) ADD_FAILURE() << s;
}

TEST(DbCheckFindings, EachDamageIsFoundWithItsPlace) {
  const Bytes healthy = Healthy();
  for (const Damage& d : kDamages) {
    Bytes f = healthy;
    d.apply(f);
    std::vector<std::string> findings = Findings(f);
    EXPECT_TRUE(Found(findings, d.finding)) << d.what;
  }
}

TEST(DbCheckFindings, EveryFindingIsReportedNotOnlyTheFirst) {
  Bytes f = Healthy();
  // All but the gone table, which would take the table's rows out of the schema.
  auto all = [](const Damage& d) { return std::strcmp(d.what, "columns of a table that is gone") != 0; };
  for (const Damage& d : kDamages)
    if (all(d)) d.apply(f);
  std::vector<std::string> findings = Findings(f);
  for (const Damage& d : kDamages) {
    if (all(d)) {
      EXPECT_TRUE(Found(findings, d.finding)) << d.what;
    }
  }
  // Every blob reference of the table's rows is named, each with its item.
  int missing = 0;
  for (const std::string& s : findings)
    if (s.find(", which does not exist") != std::string::npos && s.find(" item ") != std::string::npos) ++missing;
  EXPECT_EQ(missing, 4);
}

}  // namespace
}  // namespace test
}  // namespace db
}  // namespace vx
