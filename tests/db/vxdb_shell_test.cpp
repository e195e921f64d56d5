// The vxdb shell as a user runs it: -c, scripts on standard input, CSV, the
// dot-commands, errors and their exit status, files it must not change.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Runs the shell as a separate process and compares what it prints, its exit status and the files
// it leaves. Vxdb builds a command line, sends any script through a file and collects standard
// output and standard error in two more files, which Slurp reads back as exact bytes. The fixture
// makes a small two-row database with the shell itself, so a fault in creating or inserting fails
// every test in SetUp. All file names are fixed and relative, so the tests need the working
// directory to themselves, one at a time.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The stream closes on return, so the text is complete on disk before a shell is started on it.
void Write(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// status is the exit status, or -1 when the process did not end by exiting, for example on a
// signal.
struct Result {
  int status;
  std::string out, err;
};

// Runs vxdb with arguments and, when given, a script on standard input.
Result Vxdb(const std::string& args, const std::string& script = std::string()) {
  std::string cmd = std::string(VXDB_TOOL) + " " + args;
  if (!script.empty()) {
    Write("shell_test.sql", script);
    cmd += " <shell_test.sql";
  } else {
    // An empty input makes the shell see the end at once instead of waiting on the test runner's
    // own input.
    cmd += " </dev/null";
  }
  int rc = std::system((cmd + " >shell_test.out 2>shell_test.err").c_str());
  return Result{WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, Slurp("shell_test.out"), Slurp("shell_test.err")};
}

class VxdbShell : public ::testing::Test {
 protected:
  void SetUp() override {
    std::remove(path_);
    // The file does not exist yet, so this run also creates it. One statement spans two lines, and
    // the last text holds a semicolon and double quotes that must not end the statement or the
    // value. Row 2 has no age.
    Result r = Vxdb(std::string(path_),
                    "create table people (id integer not null, name varchar, age integer, primary key (id));\n"
                    "insert into people (id, name, age)\n  values (1, 'Al', 30);\n"
                    "insert into people (id, name) values (2, 'Bea; \"the\" one');\n");
    ASSERT_EQ(r.status, 0) << r.err;
  }
  void TearDown() override { std::remove(path_); }
  const char* path_ = "shell_test.vxdb";
};

TEST_F(VxdbShell, OneStatementPrintsAnAlignedTable) {
  Result r = Vxdb(std::string(path_) + " -c \"select id, name, age from people\"");
  EXPECT_EQ(r.status, 0);
  // Columns are as wide as their longest entry, 14 characters for name, and the last one gets no
  // trailing blanks. A missing age is written as NULL.
  EXPECT_EQ(r.out,
            "id | name           | age\n"
            "---+----------------+-----\n"
            "1  | Al             | 30\n"
            "2  | Bea; \"the\" one | NULL\n");
}

TEST_F(VxdbShell, CsvForScripts) {
  Result r = Vxdb(std::string(path_) + " --csv -c \"select name, age from people order by 1 desc\"");
  EXPECT_EQ(r.status, 0);
  // CSV lines end in CR LF, quotes inside a value are doubled and a null is an empty field, not
  // the word NULL.
  EXPECT_EQ(r.out, "name,age\r\n\"Bea; \"\"the\"\" one\",\r\nAl,30\r\n");
}

TEST_F(VxdbShell, AnErrorGoesToStandardErrorAndChangesNothing) {
  // Up to the misspelt word this is a complete DELETE of all rows, so the error has to come before
  // anything is run. The count of 2 below proves it.
  Result r = Vxdb(std::string(path_) + " -c \"DELETE FROM people WEHRE id=1\"");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "error 200: Unexpected text after the statement: WEHRE\n");
  EXPECT_EQ(Vxdb(std::string(path_) + " --csv -c \"select count(*) from people\"").out, "COUNT(*)\r\n2\r\n");
}

TEST_F(VxdbShell, AScriptStopsAtItsFirstErrorUnlessToldToKeepGoing) {
  const std::string script =
      "insert into people (id, name) values (3, 'Cy');\n"
      "insert into people (id, name) values (1, 'duplicate');\n"
      "insert into people (id, name) values (4, 'Di');\n";
  Result r = Vxdb(path_, script);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "error 2005: Insert failed: primary key violation\n");
  // Row 3 was inserted before the error and stays; row 4 comes after it and was not reached.
  EXPECT_EQ(Vxdb(std::string(path_) + " --csv -c \"select id from people\"").out, "id\r\n1\r\n2\r\n3\r\n");
  // Row 3 is deleted first so that the script's first insert can succeed again. Now row 4 goes in
  // as well, but the status is still 1 because one statement failed.
  r = Vxdb(std::string(path_) + " --keep-going", "delete from people where id = 3;\n" + script);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(Vxdb(std::string(path_) + " --csv -c \"select id from people\"").out, "id\r\n1\r\n2\r\n3\r\n4\r\n");
}

// A statement that fails half way leaves nothing: it is rolled back whole.
TEST_F(VxdbShell, AFailedStatementIsRolledBackWhole) {
  Vxdb(std::string(path_) + " -c \"insert into people (id, name) values (3, 'Cy')\"");
  // Both ids below 3 would become 3, which is taken. No name may be left as 'x' afterwards.
  Result r = Vxdb(std::string(path_) + " -c \"update people set id = 3, name = 'x' where id < 3\"");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(Vxdb(std::string(path_) + " --csv -c \"select id, name from people\"").out,
            "id,name\r\n1,Al\r\n2,\"Bea; \"\"the\"\" one\"\r\n3,Cy\r\n");
}

TEST_F(VxdbShell, DotCommands) {
  Result r = Vxdb(path_, ".tables\n.schema people\n.help\n.check\n");
  EXPECT_EQ(r.status, 0) << r.err;
  // The table list and the schema are searched for as one text, which also pins their order.
  EXPECT_NE(r.out.find("people\nCREATE TABLE people (id integer NOT NULL, name varchar, age integer, PRIMARY KEY (id));\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find(".csv TABLE [FILE]"), std::string::npos);
  EXPECT_NE(r.out.find(": sound\n"), std::string::npos);
  r = Vxdb(path_, ".csv people shell_test.csv\n");
  EXPECT_EQ(r.status, 0);
  // The columns come in name order (age, id, name), not in the order of the CREATE TABLE.
  EXPECT_EQ(Slurp("shell_test.csv"), "age,id,name\r\n30,1,Al\r\n,2,\"Bea; \"\"the\"\" one\"\r\n");
  r = Vxdb(path_, ".frobnicate\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "error 1: unknown command: .frobnicate (.help lists them)\n");
}

TEST_F(VxdbShell, DumpRecreatesTheDatabase) {
  Result dump = Vxdb(path_, ".dump\n");
  ASSERT_EQ(dump.status, 0);
  // A copy left by an earlier run would already have the table, and the load would fail.
  std::remove("shell_copy.vxdb");
  Result load = Vxdb("shell_copy.vxdb", dump.out);
  EXPECT_EQ(load.status, 0) << load.err;
  // Dumping the copy must give the same text again, which covers the value with the semicolon and
  // quotes too.
  EXPECT_EQ(Vxdb("shell_copy.vxdb", ".dump\n").out, dump.out);
  std::remove("shell_copy.vxdb");
}

TEST_F(VxdbShell, AFileThatIsNoDatabaseIsRefusedAndLeftAsItIs) {
  Write("shell_junk.vxdb", "this is not a database, just text\n");
  Result r = Vxdb("shell_junk.vxdb -c \"create table t (a integer)\"");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "error 2008: shell_junk.vxdb: not a database file, or damaged\n");
  // Even a statement that would create a table must not write to a file that was refused.
  EXPECT_EQ(Slurp("shell_junk.vxdb"), "this is not a database, just text\n");
  std::remove("shell_junk.vxdb");
}

// At a terminal: a prompt per statement, "...>" while one is unfinished, and
// an error does not end the session. script(1) gives the shell a terminal.
TEST_F(VxdbShell, ThePromptAtATerminal) {
  if (std::system("command -v script >/dev/null 2>&1") != 0) GTEST_SKIP() << "no script(1) here";
  // The first statement is split over two lines to bring up the second prompt, the next one fails,
  // and .quit ends the session.
  Write("shell_tty.sql", "select id\n from people where id = 1;\nselect nosuch from people;\n.quit\n");
  std::string cmd = std::string("script -qc '") + VXDB_TOOL + " " + path_ + "' /dev/null <shell_tty.sql >shell_tty.out 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::string out = Slurp("shell_tty.out");
  // The first line produces no output, so the two prompts stand side by side, followed by the
  // column heading "id".
  EXPECT_NE(out.find("vxdb>   ...> id"), std::string::npos) << out;
  EXPECT_NE(out.find("(1 row)"), std::string::npos) << out;
  EXPECT_NE(out.find("vxdb> error 206: Unknown column: nosuch"), std::string::npos) << out;
}

TEST_F(VxdbShell, ADamagedFileIsRefusedAndLeftAsItIs) {
  // Break the key order of the table's leaf (the last page): its first
  // record's integer key.
  std::string bytes = Slurp(path_);
  size_t page = (bytes.size() - 64) / 8192 - 1;
  size_t at = 64 + page * 8192 + 18 + 6 + 4 + 2 + 3;
  // Turns the key 1 into 9 in front of the record with key 2. The +3 picks the last, lowest byte
  // of the four-byte value.
  bytes[at] = char(9);
  Write(path_, bytes);
  Result r = Vxdb(std::string(path_) + " -c \"insert into people (id) values (7)\"");
  EXPECT_EQ(r.status, 1);
  // The first 54 characters end inside the word "damaged", so the details that follow are not
  // pinned.
  EXPECT_EQ(r.err.substr(0, 54), "error 2008: shell_test.vxdb: the database file is dama") << r.err;
  EXPECT_EQ(Slurp(path_), bytes);
}

}  // namespace
