// The real kill: a child process commits rows in a loop and logs each commit
// once it is acknowledged; it is killed (SIGKILL) at an arbitrary moment, and
// the reopened file must hold every acknowledged row, plus at most the one
// whose commit was under way, each exactly once.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <set>
#include <thread>

#include "db_test_util.h"

namespace vx {
namespace db {
namespace test {
namespace {

const char* kPath = "db_kill_test.vxdb";
const char* kLog = "db_kill_test.log";

[[noreturn]] void Child(int first) {
  DbFault fault;
  EngineDatabase* db = EngineDatabase::Open(OsDbStorage(), kPath, &fault);
  if (!db) _exit(2);
  FILE* log = std::fopen(kLog, "a");
  for (int k = first;; ++k) {
    if (!db->InsertRecord("t", {{"k", std::to_string(k)}, {"pad", std::string(size_t(200 + k % 700), 'p')}})) _exit(3);
    if (!db->Commit()) _exit(4);
    std::fprintf(log, "%d\n", k);
    std::fflush(log);
  }
}

std::vector<int> Logged() {
  std::vector<int> v;
  std::ifstream in(kLog);
  int k;
  while (in >> k) v.push_back(k);
  return v;
}

TEST(DbKill, KilledMidCommitLosesNoAcknowledgedRow) {
  std::remove(kPath);
  std::remove(kLog);
  std::remove((std::string(kPath) + "-journal").c_str());
  DbFault fault;
  EngineDatabase* db = EngineDatabase::Create(OsDbStorage(), kPath, &fault);
  ASSERT_NE(db, nullptr);
  std::vector<ColumnSpec> cols = {{"k", kTypeInteger, false}, {"pad", kTypeText, true}};
  uint8_t pk[] = {0};
  ASSERT_TRUE(db->CreateTable("t", cols, pk, 1));
  ASSERT_TRUE(db->Close());
  delete db;
  int next = 0;
  std::set<int> verified;  // rows found after earlier kills
  for (int round = 0; round < 4; ++round) {
    size_t before = Logged().size();
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) Child(next);
    // Let it commit a while, then kill it at a moment that moves each round.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (Logged().size() < before + 30 && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    std::this_thread::sleep_for(std::chrono::microseconds(300 + 700 * round));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself: " << WEXITSTATUS(status);
    std::vector<int> logged = Logged();
    ASSERT_GT(logged.size(), before);
    db = EngineDatabase::Open(OsDbStorage(), kPath, &fault);
    ASSERT_NE(db, nullptr) << "round " << round;
    std::vector<int> rows;
    for (const std::string& r : TableRows(db, "t")) rows.push_back(std::stoi(r.substr(0, r.find('|'))));
    ExpectSound(db);
    delete db;
    std::set<int> expect(logged.begin(), logged.end());
    expect.insert(verified.begin(), verified.end());
    int last = logged.back();
    std::vector<int> want(expect.begin(), expect.end());
    if (rows.size() == want.size() + 1) want.push_back(last + 1);  // committed, killed before its log line
    EXPECT_EQ(rows, want) << "round " << round;
    verified.insert(rows.begin(), rows.end());
    next = (rows.empty() ? 0 : rows.back()) + 1;
  }
  std::remove(kPath);
  std::remove(kLog);
}

}  // namespace
}  // namespace test
}  // namespace db
}  // namespace vx
