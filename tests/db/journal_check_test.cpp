// Journals that are whole and correctly summed but name pages or lengths the
// file cannot have: recovery refuses the open and leaves file and journal as
// they were. A well-formed journal built the same way restores the file.
#include <gtest/gtest.h>

#include <functional>

#include "db_test_util.h"
#include "memory_files.h"

namespace vx {
namespace db {
namespace test {
namespace {

uint32_t JournalSum(const std::vector<uint8_t>& b) {
  uint32_t h = 2166136261u;
  for (uint8_t c : b) h = (h ^ c) * 16777619u;
  return h;
}

struct Journal {
  uint32_t generation = 2;
  uint32_t oldPages = 0;
  std::vector<uint8_t> header;                                   // 64 bytes
  std::vector<std::pair<uint32_t, std::vector<uint8_t>>> pages;  // number, 8192 bytes

  std::vector<uint8_t> Bytes() const {
    std::vector<uint8_t> b = {'V', 'X', 'D', 'B', 'J', 'N', 'L', '1'};
    b.resize(20);
    Put32(b.data() + 8, generation);
    Put32(b.data() + 12, oldPages);
    Put32(b.data() + 16, static_cast<uint32_t>(pages.size()));
    b.insert(b.end(), header.begin(), header.end());
    for (const auto& p : pages) {
      size_t at = b.size();
      b.resize(at + 4);
      Put32(b.data() + at, p.first);
      b.insert(b.end(), p.second.begin(), p.second.end());
    }
    uint32_t sum = JournalSum(b);
    size_t at = b.size();
    b.resize(at + 4);
    Put32(b.data() + at, sum);
    for (char c : std::string("VXDBJEND")) b.push_back(static_cast<uint8_t>(c));
    return b;
  }
};

// A committed file of several pages, then a journal of its own header and its
// page 1 as they are, with the transaction flag set as a cut commit leaves it.
struct Fixture {
  MemoryFiles fs;
  Journal journal;
  std::vector<std::string> rows;

  Fixture() {
    DbFault fault;
    EngineDatabase* db = EngineDatabase::Create(fs, "j.db", &fault);
    uint8_t pk[] = {0};
    db->CreateTable("t", {{"k", kTypeInteger, false}, {"v", kTypeText, true}}, pk, 1);
    for (int k = 0; k < 300; ++k) db->InsertRecord("t", {{"k", std::to_string(k)}, {"v", std::string(50, 'x')}});
    EXPECT_TRUE(db->Close());
    delete db;
    db = EngineDatabase::Open(fs, "j.db", &fault);
    rows = TableRows(db, "t");
    delete db;
    std::vector<uint8_t>& file = fs.files["j.db"];
    journal.header.assign(file.begin(), file.begin() + kHeaderSize);
    journal.oldPages = static_cast<uint32_t>((file.size() - kHeaderSize) / kPageSize);
    journal.pages.emplace_back(1, std::vector<uint8_t>(file.begin() + PageOffset(1), file.begin() + PageOffset(2)));
    file[15] = 1;
  }
  void Install() { fs.files["j.db-journal"] = journal.Bytes(); }
};

TEST(DbJournalCheck, AWellFormedJournalRestoresTheFile) {
  Fixture f;
  // The cut commit had already scribbled over page 1 and grown the file.
  std::vector<uint8_t>& file = f.fs.files["j.db"];
  std::memset(file.data() + PageOffset(1) + kPageHeaderSize, 0xEE, 100);
  file.resize(file.size() + kPageSize);
  f.Install();
  DbFault fault;
  EngineDatabase* db = EngineDatabase::Open(f.fs, "j.db", &fault);
  ASSERT_NE(db, nullptr);
  EXPECT_EQ(TableRows(db, "t"), f.rows);
  ExpectSound(db);
  delete db;
  EXPECT_EQ(f.fs.files.count("j.db-journal"), 0u);
}

TEST(DbJournalCheck, AJournalOutsideTheFilesBoundsChangesNothing) {
  struct Case {
    const char* what;
    std::function<void(Journal&)> craft;
  };
  const Case cases[] = {
      {"an old page count beyond the largest file", [](Journal& j) { j.oldPages = 0x80000; }},
      {"an old page count beyond the file's length", [](Journal& j) { j.oldPages += 1; }},
      {"an old page count of 0", [](Journal& j) { j.oldPages = 0; }},
      {"a page beyond the old page count", [](Journal& j) { j.pages[0].first = j.oldPages; }},
      {"a page named twice", [](Journal& j) { j.pages.push_back(j.pages[0]); }},
      {"a page of no known kind", [](Journal& j) { Put32(j.pages[0].second.data(), 0x12345678); }},
      {"a page whose used count exceeds its area", [](Journal& j) { Put16(j.pages[0].second.data() + kPageUsed, 9000); }},
      {"a header with the wrong magic", [](Journal& j) { j.header[0] ^= 1; }},
      {"a header with its transaction flag set", [](Journal& j) { j.header[15] = 1; }},
      {"a header whose catalog root is beyond the old pages", [](Journal& j) { Put32(j.header.data() + 20, j.oldPages); }},
      {"a header with reserved bytes set", [](Journal& j) { j.header[40] = 1; }},
  };
  for (const Case& c : cases) {
    Fixture f;
    c.craft(f.journal);
    f.Install();
    std::map<std::string, std::vector<uint8_t>> before = f.fs.files;
    DbFault fault;
    EngineDatabase* db = EngineDatabase::Open(f.fs, "j.db", &fault);
    EXPECT_EQ(db, nullptr) << c.what;
    delete db;
    EXPECT_EQ(fault, DbFault::kDamaged) << c.what;
    EXPECT_TRUE(f.fs.files == before) << c.what << ": the files changed";
  }
}

}  // namespace
}  // namespace test
}  // namespace db
}  // namespace vx
