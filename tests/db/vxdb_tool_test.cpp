// The vxdb tool on files the engine wrote: CSV export, dump and the check.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "db_test_util.h"

namespace vx {
namespace db {
namespace test {
namespace {

std::string Slurp(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

int RunTool(const std::string& args) {
  int rc = std::system((std::string(VXDB_TOOL) + " " + args + " >vxdb_test.out 2>&1").c_str());
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

TEST(VxdbTool, ExportsChecksAndFindsDamage) {
  const char* path = "vxdb_tool_test.vxdb";
  std::remove(path);
  DbFault fault;
  EngineDatabase* db = EngineDatabase::Create(OsDbStorage(), path, &fault);
  ASSERT_NE(db, nullptr);
  std::vector<ColumnSpec> cols = {{"id", kTypeInteger, false}, {"name", kTypeText, true}, {"day", kTypeDate, true}};
  uint8_t pk[] = {0};
  ASSERT_TRUE(db->CreateTable("people", cols, pk, 1));
  ASSERT_TRUE(db->InsertRecord("people", {{"id", "1"}, {"name", "O'Brien, \"Pat\""}, {"day", "2001-2-3"}}));
  ASSERT_TRUE(db->InsertRecord("people", {{"id", "2"}}));
  ASSERT_TRUE(db->Close());
  delete db;

  EXPECT_EQ(RunTool(std::string("csv ") + path + " people vxdb_test.csv"), 0);
  EXPECT_EQ(Slurp("vxdb_test.csv"), "id,name,day\n1,\"O'Brien, \"\"Pat\"\"\",2001-02-03\n2,,\n");
  EXPECT_EQ(RunTool(std::string("dump ") + path + " people"), 0);
  EXPECT_EQ(Slurp("vxdb_test.out"), "id\tname\tday\n1\tO'Brien, \"Pat\"\t2001-02-03\n2\tNULL\tNULL\n");
  EXPECT_EQ(RunTool(std::string("schema ") + path + " people"), 0);
  EXPECT_EQ(Slurp("vxdb_test.out"), "id\tinteger\tkey 1\tnot null\nname\tvarchar\nday\tdate\n");
  EXPECT_EQ(RunTool(std::string("tables ") + path), 0);
  EXPECT_EQ(Slurp("vxdb_test.out"), "people\n");
  EXPECT_EQ(RunTool(std::string("check ") + path), 0);

  // Swap two records' order on the table's leaf: the check must notice.
  std::string bytes = Slurp(path);
  std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
  // The table's tree is the last page; its first record's key column id 0 holds 1.
  size_t page = (bytes.size() - 64) / 8192 - 1;
  size_t at = 64 + page * 8192 + 18 + 6 + 4 + 2;  // first record's integer value
  f.seekp(long(at + 3));
  f.put(char(9));
  f.close();
  EXPECT_EQ(RunTool(std::string("check ") + path), 1);
  EXPECT_NE(Slurp("vxdb_test.out").find("items out of key order"), std::string::npos) << Slurp("vxdb_test.out");
  EXPECT_EQ(RunTool("dump no_such_file.vxdb t"), 1);
  std::remove(path);
}

}  // namespace
}  // namespace test
}  // namespace db
}  // namespace vx
