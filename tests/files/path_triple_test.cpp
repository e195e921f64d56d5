// The path triple, the parent path and the combination of paths, for drive,
// network and relative paths.
#include <gtest/gtest.h>

#include "files/folderitem/volume_order.h"
#include "files/paths/path_triple.h"

using namespace vx::paths;

namespace {
struct SplitCase {
  const char* path;
  const char* drive;
  const char* directory;
  const char* name;
  const char* parent;
};

const SplitCase kSplitCases[] = {
    {"C:\\dir\\sub\\file.txt", "C:\\", "dir\\sub\\", "file.txt", "C:\\dir\\sub"},
    {"C:\\file.txt", "C:", "", "file.txt", "C:"},
    {"C:\\app\\", "C:", "", "app", "C:"},
    {"C:", "C:", "", "C:", "C:"},
    {"C:\\", "C:", "", "C:", "C:"},
    {"c:\\Dir\\", "c:", "", "Dir", "c:"},
    {"C:\\dir\\sub\\", "C:\\", "dir\\", "sub", "C:\\dir"},
    // Drive-relative: the letter and colon are the drive.
    {"C:x", "C:", "", "x", "C:"},
    {"C:x\\y", "C:", "x\\", "y", "C:x"},
    // Relative names: the whole text is both directory and name part.
    {"data.txt", "", "data.txt", "data.txt", "data.txt"},
    {"sub\\data.txt", "", "sub\\data.txt", "sub\\data.txt", "sub\\data.txt"},
    {"", "", "", "", ""},
    // A backslash at position 1 does not make a network path.
    {"a\\b.txt", "", "a\\b.txt", "a\\b.txt", "a\\b.txt"},
    // A colon that does not follow a drive letter is no drive.
    {"ab:c", "", "ab:c", "ab:c", "ab:c"},
    {"1:\\x", "", "1:\\x", "1:\\x", "1:\\x"},
    // Network paths: the share is the drive.
    {"\\\\server\\share\\dir\\f.txt", "\\\\server\\share\\", "dir\\", "f.txt", "\\\\server\\share\\dir"},
    {"\\\\server\\share\\f.txt", "\\\\server\\share", "", "f.txt", "\\\\server\\share"},
    {"\\\\server\\share\\dir\\", "\\\\server\\share", "", "dir", "\\\\server\\share"},
    {"\\\\server\\share", "\\\\server\\share", "", "\\\\server\\share", "\\\\server\\share"},
    {"\\\\server\\share\\", "\\\\server\\share", "", "\\\\server\\share", "\\\\server\\share"},
    {"\\\\server", "\\\\server", "", "\\\\server", "\\\\server"},
};
}  // namespace

TEST(PathTriple, SplitAndParentTable) {
  for (const SplitCase& c : kSplitCases) {
    PathTriple t = Split(c.path);
    EXPECT_EQ(t.drive, c.drive) << c.path;
    EXPECT_EQ(t.directory, c.directory) << c.path;
    EXPECT_EQ(t.name, c.name) << c.path;
    EXPECT_EQ(ParentPath(c.path), c.parent) << c.path;
  }
}

TEST(PathTriple, StripTrailingBackslashRemovesOne) {
  EXPECT_EQ(StripTrailingBackslash("C:\\a\\"), "C:\\a");
  EXPECT_EQ(StripTrailingBackslash("C:\\a\\\\"), "C:\\a\\");
  EXPECT_EQ(StripTrailingBackslash("C:\\a"), "C:\\a");
  EXPECT_EQ(StripTrailingBackslash(""), "");
}

namespace {
struct CombineCase {
  const char* base;
  const char* name;
  const char* child;
  const char* sibling;
};

const CombineCase kCombineCases[] = {
    {"C:\\app", "data.txt", "C:\\app\\data.txt", "C:\\data.txt"},
    {"C:\\app", "", "C:\\app\\", "C:"},
    {"C:\\dir\\old.txt", "new.txt", "C:\\dir\\old.txt\\new.txt", "C:\\dir\\new.txt"},
    {"C:\\dir\\old.txt", "sub\\new.txt", "C:\\dir\\old.txt\\sub\\new.txt", "C:\\dir\\sub\\new.txt"},
    {"C:\\app", "D:\\x.txt", "D:\\x.txt", "D:\\x.txt"},
    {"C:\\app", "\\\\srv\\sh\\x", "\\\\srv\\sh\\x", "\\\\srv\\sh\\x"},
    // The relative name that once named a drive of its own.
    {"C:\\app", "a\\b.txt", "C:\\app\\a\\b.txt", "C:\\a\\b.txt"},
    // A rooted name lies on the base's drive or share.
    {"C:\\app\\x", "\\etc\\f", "C:\\etc\\f", "C:\\etc\\f"},
    {"\\\\srv\\sh\\dir\\x", "\\f", "\\\\srv\\sh\\f", "\\\\srv\\sh\\f"},
    // A file directly on the drive is renamed on the drive's root.
    {"C:\\a.txt", "b.txt", "C:\\a.txt\\b.txt", "C:\\b.txt"},
    {"\\\\srv\\sh\\a.txt", "b.txt", "\\\\srv\\sh\\a.txt\\b.txt", "\\\\srv\\sh\\b.txt"},
    // A relative base: the last component is replaced.
    {"dir\\old.txt", "new.txt", "dir\\old.txt\\new.txt", "dir\\new.txt"},
    {"old.txt", "new.txt", "old.txt\\new.txt", "new.txt"},
};
}  // namespace

TEST(PathTriple, CombineTable) {
  for (const CombineCase& c : kCombineCases) {
    EXPECT_EQ(Combine(c.base, c.name, CombineMode::Child), c.child) << c.base << " + " << c.name;
    EXPECT_EQ(Combine(c.base, c.name, CombineMode::Sibling), c.sibling) << c.base << " + " << c.name;
  }
}

TEST(VolumeOrder, CFirstThenTheRestThenAAndB) {
  const uint32_t a = 1u << 0, b = 1u << 1, c = 1u << 2, d = 1u << 3, z = 1u << 25;
  struct Case {
    uint32_t mask;
    int32_t index;
    int letter;  // 0 for A:, -1 for none
  };
  const Case cases[] = {
      {a | c, 0, 2},       {a | c, 1, 0},        {a | c, 2, -1},  {a | b | d | z, 0, 3},
      {a | b | d | z, 1, 25}, {a | b | d | z, 2, 0}, {a | b | d | z, 3, 1}, {0, 0, -1},
      {c, -1, -1},         {0xFFFFFFFFu, 25, 1},  // bits above Z: name no drive
  };
  for (const Case& k : cases) EXPECT_EQ(vx::VolumeLetterAt(k.mask, k.index), k.letter) << k.mask << " " << k.index;
}
