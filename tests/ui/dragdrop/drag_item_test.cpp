// DragItem as applications read it: texts and files by item index, walking
// the items with NextItem, drop positions, and what a drag the application
// makes itself can carry.
#include <gtest/gtest.h>

#include <string>

#include "base/strings/string.h"
#include "files/files_layer.h"
#include "files/folderitem/folder_item.h"
#include "runtime/entry/routine_prototypes.h"
#include "runtime/objects/objects.h"
#include "ui/dragdrop/drag_item.h"

using namespace vx;
using namespace vx::ui;

namespace {
std::string Take(RuntimeString* s) {
  std::string t(str::text(s), static_cast<size_t>(str::length(s)));
  str::release(s);
  return t;
}
std::string PathOf(RuntimeObject* folderItem) {
  std::string p = FolderItemPath(folderItem);
  ReleaseObject(folderItem);
  return p;
}
}  // namespace

TEST(DragItem, TextIsKeptForTheCurrentItem) {
  InstallFiles();
  RuntimeObject* item = NewDragItem(5, 6, 25, 46);
  EXPECT_EQ(AsDragItem(item)->left, 5);
  EXPECT_EQ(AsDragItem(item)->bottom, 46);
  EXPECT_EQ(DragItemTextAvailable(item), 0u);
  EXPECT_EQ(dragItemTextGetter(item, 0), nullptr);
  RuntimeString* first = str::makeC("first");
  RuntimeString* second = str::makeC("second, with a \x80 byte");
  dragItemTextSetter(item, 0, first);
  dragItemTextSetter(item, 0, second);  // replaces
  EXPECT_EQ(DragItemTextAvailable(item), 1u);
  EXPECT_EQ(Take(dragItemTextGetter(item, 0)), "second, with a \x80 byte");
  // The application's own item has no drop in it: no positions, no files.
  EXPECT_EQ(DragItemNextItem(item), 0u);
  EXPECT_EQ(dragItemDropLeft(item, 0), 0);
  RuntimeObject* folder = NewFolderItem("C:\\some\\file.txt");
  dragItemFolderItemSetter(item, 0, folder);
  ReleaseObject(folder);
  EXPECT_EQ(DragItemFolderItemAvailable(item), 0u);
  EXPECT_EQ(dragItemFolderItemGetter(item, 0), nullptr);
  // Pictures and other data are not carried.
  EXPECT_EQ(DragItemPictureAvailable(item), 0u);
  EXPECT_EQ(DragItemMacDataAvailable(item, first), 0u);
  EXPECT_EQ(DragItemGetMacData(item, first), nullptr);
  str::release(second);
  str::release(first);
  ReleaseObject(item);
}

TEST(DragItem, ADropIsWalkedItemByItem) {
  InstallFiles();
  RuntimeObject* item = NewDragItem(0, 0, 0, 0);
  // Three files of which the first was not taken: entries 1 and 2.
  const std::string longPath = "C:\\" + std::string(300, 'd') + "\\" + std::string(200, 'n') + ".txt";
  AddDropFile(item, 1, longPath);
  AddDropPoint(item, 1, 40, 50);
  AddDropFile(item, 2, "C:\\b.TXT");
  AddDropPoint(item, 2, 40, 50);
  EXPECT_EQ(DragItemFolderItemAvailable(item), 0u);
  EXPECT_EQ(dragItemDropLeft(item, 0), 0);
  ASSERT_EQ(DragItemNextItem(item), 1u);
  EXPECT_EQ(DragItemFolderItemAvailable(item), 1u);
  EXPECT_EQ(PathOf(dragItemFolderItemGetter(item, 0)), longPath);
  EXPECT_EQ(dragItemDropLeft(item, 0), 40);
  EXPECT_EQ(dragItemDropTop(item, 0), 50);
  EXPECT_EQ(dragItemDropWidth(item, 0), 0);
  EXPECT_EQ(dragItemDropHeight(item, 0), 0);
  ASSERT_EQ(DragItemNextItem(item), 1u);
  EXPECT_EQ(PathOf(dragItemFolderItemGetter(item, 0)), "C:\\b.TXT");
  EXPECT_EQ(DragItemNextItem(item), 0u);
  EXPECT_EQ(AsDragItem(item)->current, 2);
  ReleaseObject(item);
}
