// The vxdb tool on files the engine wrote: CSV export, dump and the check.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "db_test_util.h"

namespace vx {
namespace db {
namespace test {
namespace {

// The tests here drive the command-line program through the shell and judge it by its exit status
// and what it printed. Most build a database with the engine in this process and close it, then
// run the program on the file. RunTool leaves the program's output in one shared file,
// vxdb_test.out, which the next run overwrites, so a test must read it before running the program
// again. Files are read in binary, so comparisons are byte for byte.
std::string Slurp(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

int RunTool(const std::string& args) {
  // Standard error joins standard output in the file, so error texts are found there too.
  // std::system returns a wait status, not the exit code: it is decoded below, and a run that did
  // not exit normally gives -1, which matches no expected status.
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
  // Name and day are left out, so they are NULL: empty fields in the CSV, the word NULL in the
  // dump.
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
  // Opening for both reading and writing keeps the existing contents, so the single byte put below
  // is the only change.
  std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
  // The table's tree is the last page; its first record's key column id 0 holds 1.
  size_t page = (bytes.size() - 64) / 8192 - 1;
  // With three pages the size is 64 + 3 * 8192 = 24640, so page is 2 and at is 64 + 16384 + 30 =
  // 16478.
  size_t at = 64 + page * 8192 + 18 + 6 + 4 + 2;  // first record's integer value
  f.seekp(long(at + 3));
  // The first key becomes larger than the second record's 2, which puts the two out of order.
  f.put(char(9));
  // Closing flushes the byte to the file before the tool, another process, reads it.
  f.close();
  EXPECT_EQ(RunTool(std::string("check ") + path), 1);
  EXPECT_NE(Slurp("vxdb_test.out").find("items out of key order"), std::string::npos) << Slurp("vxdb_test.out");
  EXPECT_EQ(RunTool("dump no_such_file.vxdb t"), 1);
  std::remove(path);
}

std::string Output() { return Slurp("vxdb_test.out"); }

// A small committed database at path.
void MakeDatabase(const char* path) {
  std::remove(path);
  DbFault fault;
  EngineDatabase* db = EngineDatabase::Create(OsDbStorage(), path, &fault);
  // A failed ASSERT returns from this function only, and needs it to return void.
  ASSERT_NE(db, nullptr);
  uint8_t pk[] = {0};
  ASSERT_TRUE(db->CreateTable("people", {{"id", kTypeInteger, false}}, pk, 1));
  ASSERT_TRUE(db->InsertRecord("people", {{"id", "1"}}));
  ASSERT_TRUE(db->Close());
  delete db;
}

TEST(VxdbTool, ReadingCommandsNeverWriteTheFile) {
  const char* path = "vxdb_read_only.vxdb";
  MakeDatabase(path);
  // A file left with its transaction flag set needs recovery: reading commands
  // say so and leave it as it is; an unknown command touches nothing.
  std::string bytes = Slurp(path);
  bytes[15] = 1;
  // The temporary stream is closed at the end of the statement, so the whole file is written
  // before the first command runs.
  std::ofstream(path, std::ios::binary) << bytes;
  for (const char* cmd : {"check", "tables", "dump", "schema", "csv"}) {
    std::string args = std::string(cmd) + " " + path;
    // check and tables take the file alone; an extra argument would end in status 2, as below,
    // instead of the recovery error.
    if (std::strcmp(cmd, "check") != 0 && std::strcmp(cmd, "tables") != 0) args += " people";
    EXPECT_EQ(RunTool(args), 1) << cmd;
    EXPECT_NE(Output().find("needs recovery"), std::string::npos) << cmd << ": " << Output();
    EXPECT_EQ(Slurp(path), bytes) << cmd;
  }
  // Status 2 marks a command line that is wrong in itself, 1 a command that failed on its file.
  EXPECT_EQ(RunTool(std::string("frobnicate ") + path), 2);
  EXPECT_NE(Output().find("unknown command frobnicate"), std::string::npos) << Output();
  EXPECT_EQ(RunTool(std::string("check ") + path + " extra"), 2);
  EXPECT_EQ(Slurp(path), bytes);
  std::remove(path);
}

TEST(VxdbTool, VacuumRewritesTheFileInPlace) {
  const char* path = "vxdb_vacuum.vxdb";
  MakeDatabase(path);
  EXPECT_EQ(RunTool(std::string("vacuum ") + path), 0) << Output();
  EXPECT_EQ(RunTool(std::string("dump ") + path + " people"), 0);
  EXPECT_EQ(Output(), "id\n1\n");
  EXPECT_EQ(RunTool(std::string("check ") + path), 0) << Output();
  EXPECT_EQ(RunTool("vacuum no_such_file.vxdb"), 1);
  EXPECT_NE(Output().find("no_such_file.vxdb: no such file"), std::string::npos) << Output();
  std::remove(path);
}

// A copy a killed vacuum left is removed first, never written through: here
// it is a link to a file that must keep its bytes.
TEST(VxdbTool, VacuumRemovesAStaleCopyFirst) {
  const char* path = "vxdb_stale.vxdb";
  MakeDatabase(path);
  std::ofstream("vxdb_stale_other.txt", std::ios::binary) << "another file\n";
  // ln fails if the name is already taken, so a link left by an earlier run goes first.
  std::remove("vxdb_stale.vxdb-vacuum");
  ASSERT_EQ(std::system("ln -s vxdb_stale_other.txt vxdb_stale.vxdb-vacuum"), 0);
  EXPECT_EQ(RunTool(std::string("vacuum ") + path), 0) << Output();
  // Opening the link for writing would have followed it and changed this file.
  EXPECT_EQ(Slurp("vxdb_stale_other.txt"), "another file\n");
  EXPECT_EQ(RunTool(std::string("check ") + path), 0) << Output();
  std::remove("vxdb_stale.vxdb-vacuum");
  std::remove("vxdb_stale_other.txt");
  std::remove(path);
}

// Values by their length: a NUL is printed, and CSV keeps its quotes.
TEST(VxdbTool, ValuesWithANulByteAreWrittenWhole) {
  const char* path = "vxdb_nul.vxdb";
  std::remove(path);
  DbFault fault;
  EngineDatabase* db = EngineDatabase::Create(OsDbStorage(), path, &fault);
  ASSERT_NE(db, nullptr);
  ASSERT_TRUE(db->CreateTable("t", {{"name", kTypeText, true}}, nullptr, 0));
  // The explicit length 5 carries the text past its NUL; without it the string would end after
  // "a".
  ASSERT_TRUE(db->InsertRecord("t", {{"name", std::string("a\0b,c", 5)}}));
  ASSERT_TRUE(db->Close());
  delete db;
  EXPECT_EQ(RunTool(std::string("csv ") + path + " t"), 0);
  // 13 bytes: 5 for the header line, 5 for the value, 2 quotes and a newline. The dump below adds
  // no quotes, hence 11.
  EXPECT_EQ(Output(), std::string("name\n\"a\0b,c\"\n", 13));
  EXPECT_EQ(RunTool(std::string("dump ") + path + " t"), 0);
  EXPECT_EQ(Output(), std::string("name\na\0b,c\n", 11));
  std::remove(path);
}

TEST(VxdbTool, CreateNeverOverwrites) {
  const char* path = "vxdb_existing.txt";
  std::ofstream(path, std::ios::binary) << "some text\n";
  EXPECT_EQ(RunTool(std::string("create ") + path), 1);
  EXPECT_NE(Output().find("already exists"), std::string::npos) << Output();
  EXPECT_EQ(Slurp(path), "some text\n");
  std::remove(path);
}

TEST(VxdbTool, HelpVersionAndErrorsThatNameTheirCase) {
  EXPECT_EQ(RunTool("--help"), 0);
  EXPECT_NE(Output().find("vxdb check FILE"), std::string::npos);
  EXPECT_EQ(RunTool("-h"), 0);
  EXPECT_NE(Output().find("usage"), std::string::npos);
  EXPECT_EQ(RunTool("--version"), 0);
  EXPECT_NE(Output().find("vxdb"), std::string::npos);
  EXPECT_EQ(RunTool(""), 2);

  EXPECT_EQ(RunTool("tables no_such_file.vxdb"), 1);
  EXPECT_NE(Output().find("no_such_file.vxdb: no such file"), std::string::npos) << Output();
  EXPECT_EQ(RunTool("tables ."), 1);
  EXPECT_NE(Output().find(".: is a folder"), std::string::npos) << Output();
  const char* text = "vxdb_not_a_database.txt";
  // 9000 bytes is more than the 64 leading bytes and one 8192-byte page, 8256 together, so the
  // file is not simply too short to hold them.
  std::ofstream(text, std::ios::binary) << std::string(9000, 'x');
  EXPECT_EQ(RunTool(std::string("check ") + text), 1);
  EXPECT_NE(Output().find("vxdb_not_a_database.txt: not a database file, or damaged"), std::string::npos) << Output();
  std::remove(text);

  const char* path = "vxdb_errors.vxdb";
  MakeDatabase(path);
  EXPECT_EQ(RunTool(std::string("dump ") + path + " nobody"), 1);
  EXPECT_NE(Output().find("vxdb_errors.vxdb: no such table nobody"), std::string::npos) << Output();
  // Another process has the file open for writing: readers are admitted.
  DbFault fault;
  // The writer is this test's own process, and it must stay open until the tool has run.
  EngineDatabase* writer = EngineDatabase::Open(OsDbStorage(), path, &fault);
  ASSERT_NE(writer, nullptr);
  EXPECT_EQ(RunTool(std::string("tables ") + path), 0);
  EXPECT_EQ(Output(), "people\n");
  delete writer;
  std::remove(path);
}

}  // namespace
}  // namespace test
}  // namespace db
}  // namespace vx
