// lineTrace and debugDumpObjects write lines ended by one carriage return.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "base/memory/memory.h"
#include "base/strings/string.h"
#include "runtime/diagnostics/diagnostics.h"
#include "runtime/loop/event_loop.h"
#include "runtime/objects/objects.h"

namespace {
std::string ReadAll(const char* path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}
}  // namespace

TEST(LineTrace, TwoCallsGiveTwoLinesAndANewRunStartsAfresh) {
  std::remove("trace.log");
  RuntimeString* a = vx::str::makeC("first");
  RuntimeString* b = vx::str::makeC("second");
  lineTrace(a);
  lineTrace(b);
  vx::RunExitCleanups();  // closes the trace file as the end of a run does
  EXPECT_EQ(ReadAll("trace.log"), "first\rsecond\r");
  // A line traced after the exit cleanups joins the run's trace.
  lineTrace(a);
  vx::RunExitCleanups();
  EXPECT_EQ(ReadAll("trace.log"), "first\rsecond\rfirst\r");
  vx::CloseLineTrace();
  lineTrace(b);
  vx::CloseLineTrace();
  EXPECT_EQ(ReadAll("trace.log"), "second\r");
  lineTrace(nullptr);  // the empty string is an empty line
  vx::CloseLineTrace();
  EXPECT_EQ(ReadAll("trace.log"), "\r");
  vx::str::release(a);
  vx::str::release(b);
  std::remove("trace.log");
}

TEST(DumpObjects, CountsAndNamesTheLiveObjects) {
  const char* path = "dump_test.txt";
  RuntimeString* p = vx::str::makeC(path);
  debugDumpObjects(p);
  std::string text = ReadAll(path);
  int32_t live = vx::LiveObjectCount();
  std::string head = std::to_string(live) + " objects\r";
  EXPECT_NE(text.find(" used in heap1\r"), std::string::npos);
  EXPECT_NE(text.find(head), std::string::npos);
  size_t lines = 0;
  for (char c : text) lines += c == '\r';
  EXPECT_EQ(lines, static_cast<size_t>(2 + live));
  vx::str::release(p);
  std::remove(path);
  // A path that cannot be created writes nothing and reports nothing.
  RuntimeString* bad = vx::str::makeC("no/such/folder/dump.txt");
  debugDumpObjects(bad);
  vx::str::release(bad);
}
