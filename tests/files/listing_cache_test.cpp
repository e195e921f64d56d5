// The folder listing cache behind FolderItem.Count and Item: the re-read flag,
// and a recursive walk that lists each folder once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "base/strings/string.h"
#include "files/files_layer.h"
#include "files/folderitem/folder_item.h"
#include "files/folderitem/folder_item_routines.h"
#include "files/folderitem/listing_cache.h"
#include "runtime/objects/objects.h"
#include "tests/files/temp_folder.h"


namespace {
// A folder tree in memory: folder path to entry names; a name that is itself
// a key is a folder.
std::map<std::string, std::vector<std::string>> gTree;
std::map<std::string, int> gListings;
// Change stamps: a folder's is bumped when a test changes its entries.
std::map<std::string, uint64_t> gChanges;

bool FakeLister(const std::string& folder, std::vector<std::string>* names) {
  ++gListings[folder];
  auto it = gTree.find(folder);
  if (it == gTree.end()) return false;
  *names = it->second;
  return true;
}

uint64_t FakeStamper(const std::string& folder) { return gTree.count(folder) ? 1 + gChanges[folder] : 0; }

std::string PathOf(RuntimeObject* item) {
  RuntimeString* s = fileAbsolutePathGetter(item, 0);
  std::string out(vx::str::text(s), static_cast<size_t>(vx::str::length(s)));
  vx::str::release(s);
  return out;
}

class ListingCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vx::InstallFiles();
    gTree.clear();
    gListings.clear();
    gChanges.clear();
    vx::SetFolderLister(FakeLister, FakeStamper);
  }
  void TearDown() override { vx::SetFolderLister(nullptr); }
};

// Visits every entry below folder, descending into sub-folders as it meets
// them: with Item(i) for i = 1, 2, ... until nil, or for i = 1 To Count.
void Walk(RuntimeObject* folder, bool byCount, std::vector<std::string>* seen) {
  int32_t count = byCount ? fileCountGetter(folder, 0) : INT32_MAX;
  for (int32_t i = 1; i <= count; ++i) {
    RuntimeObject* item = FolderItemItem(folder, i);
    if (!item) return;
    std::string path = PathOf(item);
    seen->push_back(path);
    if (gTree.count(path)) Walk(item, byCount, seen);
    vx::ReleaseObject(item);
  }
}
}  // namespace

TEST_F(ListingCacheTest, ItemUsesTheCacheAndCountListsAgain) {
  gTree["R"] = {"b", "a", "c"};
  RuntimeObject* root = FolderItemFromPath("R");
  RuntimeObject* second = FolderItemItem(root, 2);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(PathOf(second), "R\\a") << "the file system's order, not sorted";
  vx::ReleaseObject(second);
  RuntimeObject* third = FolderItemItem(root, 3);
  vx::ReleaseObject(third);
  EXPECT_EQ(gListings["R"], 1);
  EXPECT_EQ(fileCountGetter(root, 0), 3);
  EXPECT_EQ(fileCountGetter(root, 0), 3);
  EXPECT_EQ(gListings["R"], 3) << "Count always lists again";
  vx::ReleaseObject(root);
}

TEST_F(ListingCacheTest, OutOfRangeSetsTheRereadFlag) {
  gTree["R"] = {"x", "y"};
  RuntimeObject* root = FolderItemFromPath("R");
  struct Step {
    int32_t index;
    bool found;
    int listingsAfter;
    bool flagAfter;
  };
  const Step steps[] = {
      {1, true, 1, false},   // first use lists
      {2, true, 1, false},   // cached
      {3, false, 1, true},   // beyond the count: flag set
      {1, true, 2, false},   // the flag forces a new listing and is cleared
      {0, false, 2, true},   // below 1: flag set
      {0, false, 3, true},   // still set: lists again
      {2, true, 4, false},
  };
  for (const Step& s : steps) {
    RuntimeObject* item = FolderItemItem(root, s.index);
    EXPECT_EQ(item != nullptr, s.found) << "Item(" << s.index << ")";
    EXPECT_EQ(gListings["R"], s.listingsAfter) << "Item(" << s.index << ")";
    EXPECT_EQ(vx::ListingRereadFlag("R"), s.flagAfter) << "Item(" << s.index << ")";
    if (item) vx::ReleaseObject(item);
  }
  vx::ReleaseObject(root);
}

TEST_F(ListingCacheTest, FoldersCompareWithoutCase) {
  gTree["R"] = {"x"};
  gTree["r"] = {"x"};
  RuntimeObject* upper = FolderItemFromPath("R");
  RuntimeObject* lower = FolderItemFromPath("r");
  vx::ReleaseObject(FolderItemItem(upper, 1));
  vx::ReleaseObject(FolderItemItem(lower, 1));
  EXPECT_EQ(gListings["R"] + gListings["r"], 1);
  vx::ReleaseObject(upper);
  vx::ReleaseObject(lower);
}

TEST_F(ListingCacheTest, RecursiveWalkListsEachFolderOnce) {
  // A root with 20 sub-folders of 20 files each: with one cached folder the
  // root was listed again after every descent.
  std::vector<std::string> rootNames;
  for (int d = 0; d < 20; ++d) {
    std::string dir = "d" + std::to_string(d);
    rootNames.push_back(dir);
    std::vector<std::string> files;
    for (int f = 0; f < 20; ++f) files.push_back("f" + std::to_string(f));
    gTree["R\\" + dir] = files;
  }
  gTree["R"] = rootNames;
  for (bool byCount : {false, true}) {
    vx::SetFolderLister(FakeLister, FakeStamper);
    gListings.clear();
    RuntimeObject* root = FolderItemFromPath("R");
    std::vector<std::string> seen;
    Walk(root, byCount, &seen);
    ASSERT_EQ(seen.size(), 20u + 20u * 20u) << byCount;
    EXPECT_EQ(seen[0], "R\\d0");
    EXPECT_EQ(seen[1], "R\\d0\\f0");
    EXPECT_EQ(gListings.size(), 21u);
    for (const auto& listed : gListings) EXPECT_EQ(listed.second, 1) << listed.first << " by count " << byCount;
    vx::ReleaseObject(root);
  }
}

TEST_F(ListingCacheTest, FolderThatCannotBeListedIsEmpty) {
  RuntimeObject* missing = FolderItemFromPath("nowhere");
  EXPECT_EQ(fileCountGetter(missing, 0), 0);
  EXPECT_EQ(FolderItemItem(missing, 1), nullptr);
  vx::ReleaseObject(missing);
}

TEST_F(ListingCacheTest, WalkDeeperThanTheCacheStillSeesEverything) {
  // 80 nested folders, each with a file and the next folder: deeper than the
  // folders the cache keeps, so the outer ones are listed again, correctly.
  std::string path = "R";
  for (int depth = 0; depth < 80; ++depth) {
    gTree[path] = {"file", "next"};
    path += "\\next";
  }
  gTree[path] = {"last"};
  RuntimeObject* root = FolderItemFromPath("R");
  std::vector<std::string> seen;
  Walk(root, true, &seen);
  EXPECT_EQ(seen.size(), 80u * 2 + 1);
  EXPECT_EQ(seen.back(), path + "\\last");
  vx::ReleaseObject(root);
}

// A folder returned to from another one is checked against its last change:
// entries removed or added since it was listed are not (or are) seen, as a
// cache of one folder would list it again; unchanged, it is not listed again.
TEST_F(ListingCacheTest, AFolderReturnedToIsCheckedAgainstItsLastChange) {
  gTree["R"] = {"a", "sub", "c"};
  gTree["R\\sub"] = {"x"};
  RuntimeObject* root = FolderItemFromPath("R");
  RuntimeObject* sub = FolderItemFromPath("R\\sub");
  vx::ReleaseObject(FolderItemItem(root, 1));
  vx::ReleaseObject(FolderItemItem(sub, 1));
  vx::ReleaseObject(FolderItemItem(root, 2));
  EXPECT_EQ(gListings["R"], 1) << "unchanged: the cached listing";
  vx::ReleaseObject(FolderItemItem(sub, 1));
  gTree["R"] = {"sub", "c", "new"};  // "a" deleted, "new" added
  ++gChanges["R"];
  RuntimeObject* first = FolderItemItem(root, 1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(PathOf(first), "R\\sub");
  vx::ReleaseObject(first);
  RuntimeObject* third = FolderItemItem(root, 3);
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(PathOf(third), "R\\new");
  vx::ReleaseObject(third);
  EXPECT_EQ(gListings["R"], 2);
  // A folder without a stamp is listed again whenever it is returned to.
  gTree["S"] = {"s"};
  vx::SetFolderLister(FakeLister, [](const std::string&) -> uint64_t { return 0; });
  gListings.clear();
  RuntimeObject* other = FolderItemFromPath("S");
  vx::ReleaseObject(FolderItemItem(root, 1));
  vx::ReleaseObject(FolderItemItem(other, 1));
  vx::ReleaseObject(FolderItemItem(root, 1));
  vx::ReleaseObject(FolderItemItem(root, 2));
  EXPECT_EQ(gListings["R"], 2);
  vx::ReleaseObject(other);
  vx::ReleaseObject(sub);
  vx::ReleaseObject(root);
}

// The same with the file system's own lister and stamp: a folder whose last
// change is old is taken from the cache, and a file deleted from it since is
// not returned when the walk comes back to it.
TEST_F(ListingCacheTest, TheFileSystemsStampSeesADeletedFile) {
  filestest::TempFolder folder;
  std::string sub = folder / "sub";
  filestest::WriteFile(folder / "a", "1");
  ASSERT_TRUE(filestest::MakeFolder(sub));
  filestest::WriteFile(folder / "z", "2");
  filestest::WriteFile(sub + filestest::TempFolder::kSeparator + "x", "3");
  ASSERT_TRUE(filestest::SetModifiedLongAgo(folder.path()));
  ASSERT_TRUE(filestest::SetModifiedLongAgo(sub));
  static int listed = 0;
  listed = 0;
  vx::SetFolderLister(
      [](const std::string& f, std::vector<std::string>* names) {
        ++listed;
        return vx::FileSystemLister()(f, names);
      },
      vx::FileSystemStamper());
  RuntimeObject* root = FolderItemFromPath(folder.path().c_str());
  RuntimeObject* inner = FolderItemFromPath(sub.c_str());
  // The name of the index-th entry of root, after a visit to the sub-folder.
  auto entry = [&](int32_t i) {
    vx::ReleaseObject(FolderItemItem(inner, 1));
    RuntimeObject* item = FolderItemItem(root, i);
    if (!item) return std::string();
    std::string p = PathOf(item);
    vx::ReleaseObject(item);
    return p.substr(p.find_last_of("\\/") + 1);
  };
  std::vector<std::string> before = {entry(1), entry(2), entry(3)};
  EXPECT_EQ(listed, 2) << "root and sub-folder once each: the old root is taken from the cache";
  std::string gone = before[2] == "sub" ? before[1] : before[2];
  ASSERT_EQ(std::remove((folder / gone).c_str()), 0);
  std::vector<std::string> after = {entry(1), entry(2), entry(3)};
  EXPECT_EQ(std::count(after.begin(), after.end(), gone), 0) << gone << " was deleted";
  EXPECT_EQ(after[2], "");
  std::sort(before.begin(), before.end());
  EXPECT_EQ(before, (std::vector<std::string>{"a", "sub", "z"}));
  vx::SetFolderLister(FakeLister, FakeStamper);
  vx::ReleaseObject(inner);
  vx::ReleaseObject(root);
}
