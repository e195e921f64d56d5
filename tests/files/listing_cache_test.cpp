// The folder listing cache behind FolderItem.Count and Item: the re-read flag,
// and a recursive walk that lists each folder once.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "base/strings/string.h"
#include "files/files_layer.h"
#include "files/folderitem/folder_item.h"
#include "files/folderitem/folder_item_routines.h"
#include "files/folderitem/listing_cache.h"
#include "runtime/objects/objects.h"


namespace {
// A folder tree in memory: folder path to entry names; a name that is itself
// a key is a folder.
std::map<std::string, std::vector<std::string>> gTree;
std::map<std::string, int> gListings;

bool FakeLister(const std::string& folder, std::vector<std::string>* names) {
  ++gListings[folder];
  auto it = gTree.find(folder);
  if (it == gTree.end()) return false;
  *names = it->second;
  return true;
}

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
    vx::SetFolderLister(FakeLister);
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
    vx::SetFolderLister(FakeLister);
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
