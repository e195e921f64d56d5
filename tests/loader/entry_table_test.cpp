// The entry-point table: complete, unique, case-insensitive, bound to the
// built routines, and reporting the missing ones by name.
#include "runtime/entry/entry_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "base/memory/memory.h"
#include "base/strings/string.h"

namespace {

// Walks the table slot by slot and also looks names up in it, checking that both ways agree.
// FindEntrySlot turns a name and a length into a slot index or -1, while LookupRuntimeRoutine
// turns a zero-terminated name into an address or null. A slot has a routine even when
// EntryIsBuilt is false for it, and the death test at the end calls such a routine.
TEST(EntryTable, HoldsEveryNameOnceWithoutRegardToCase) {
  EXPECT_EQ(vx::kEntryCount, 987);
  std::set<std::string> folded;
  for (int32_t s = 0; s < vx::kEntryCount; ++s) {
    const vx::EntrySlot& slot = vx::kEntryTable[s];
    ASSERT_NE(slot.name, nullptr);
    EXPECT_EQ(slot.reserved0, 0u);
    EXPECT_EQ(slot.reserved1, 0u);
    EXPECT_NE(slot.routine, nullptr) << slot.name;
    std::string f = slot.name;
    // Folding first makes two names that differ just in case collide in the set. The cast keeps
    // the table index from going negative for characters above 127.
    for (char& c : f) c = char(vx::str::kFoldTable[static_cast<unsigned char>(c)]);
    EXPECT_TRUE(folded.insert(f).second) << slot.name;
    EXPECT_EQ(vx::FindEntrySlot(slot.name, uint32_t(std::strlen(slot.name))), s);
  }
}

TEST(EntryTable, LookupsIgnoreCase) {
  void* init = vx::LookupRuntimeRoutine("RuntimeInit");
  ASSERT_NE(init, nullptr);
  EXPECT_EQ(vx::LookupRuntimeRoutine("runtimeinit"), init);
  EXPECT_EQ(vx::LookupRuntimeRoutine("RUNTIMEINIT"), init);
  int32_t slot = vx::FindEntrySlot("getserialportcount", 18);
  ASSERT_GE(slot, 0);
  EXPECT_EQ(vx::kEntryTable[slot].routine, vx::LookupRuntimeRoutine("getSerialPortCount"));
  EXPECT_EQ(vx::LookupRuntimeRoutine("NoSuchRoutine"), nullptr);
  EXPECT_EQ(vx::LookupRuntimeRoutine(""), nullptr);
  EXPECT_EQ(vx::LookupRuntimeRoutine(nullptr), nullptr);
  EXPECT_EQ(vx::FindEntrySlot("RuntimeInitX", 11), vx::FindEntrySlot("RuntimeInit", 11));  // length counts
  // A prefix is no match: ten of the eleven characters of RuntimeInit find nothing.
  EXPECT_EQ(vx::FindEntrySlot("RuntimeIni", 10), -1);
}

TEST(EntryTable, BuiltRoutinesAreTheRuntimesOwn) {
  struct Case {
    const char* name;
    void* routine;
  } cases[] = {
      {"RuntimeLockString", reinterpret_cast<void*>(&RuntimeLockString)},
      {"RuntimeUnlockString", reinterpret_cast<void*>(&RuntimeUnlockString)},
      {"RuntimeAddString", reinterpret_cast<void*>(&RuntimeAddString)},
      {"RuntimeStringCompare", reinterpret_cast<void*>(&RuntimeStringCompare)},
      {"StringToPString", reinterpret_cast<void*>(&StringToPString)},
      {"StringToCString", reinterpret_cast<void*>(&StringToCString)},
      {"StringGetPString", reinterpret_cast<void*>(&StringGetPString)},
      {"StringGetCString", reinterpret_cast<void*>(&StringGetCString)},
      {"StringToOSType", reinterpret_cast<void*>(&StringToOSType)},
      {"RuntimeDebugMemoryUsed", reinterpret_cast<void*>(&RuntimeDebugMemoryUsed)},
  };
  // Comparing addresses shows that a slot leads to the very function linked into this test, not
  // just to some non-null routine.
  for (const Case& c : cases) {
    int32_t s = vx::FindEntrySlot(c.name, uint32_t(std::strlen(c.name)));
    ASSERT_GE(s, 0) << c.name;
    EXPECT_TRUE(vx::EntryIsBuilt(s)) << c.name;
    EXPECT_EQ(vx::kEntryTable[s].routine, c.routine) << c.name;
  }
  EXPECT_STREQ(vx::EntryFamily(vx::FindEntrySlot("RuntimeAddString", 16)), "Strings");
  EXPECT_STREQ(vx::EntryFamily(vx::FindEntrySlot("getSerialPortCount", 18)), "Serial port");
}

#ifdef VX_HOST
TEST(EntryTableDeathTest, AMissingRoutineNamesItselfAndEndsTheProcess) {
  int32_t slot = 0;
  while (slot < vx::kEntryCount && vx::EntryIsBuilt(slot)) ++slot;
  // With no unbuilt slot left there is nothing to call, and slot would index past the table.
  if (slot == vx::kEntryCount) GTEST_SKIP() << "every routine is built";
  // This style runs the test binary afresh for the child process instead of continuing from a bare
  // fork.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  std::string name = vx::kEntryTable[slot].name;
  auto call = reinterpret_cast<void (*)()>(vx::LookupRuntimeRoutine(name.c_str()));
  // The exit code is 0 even here, so the text on standard error is what identifies the missing
  // routine.
  EXPECT_EXIT(call(), testing::ExitedWithCode(0),
              "text=The application called " + name + ", which this runtime does not provide\\.");
}
#endif

}  // namespace
