// FolderItem against the file system under Wine, in a private temporary
// folder: resolution, parents, attributes, listing, copy, move, rename,
// delete, dates, volumes, special folders and the file dialogs (answered by
// the dialog hook, so nothing blocks).
#include <gtest/gtest.h>

#include <windows.h>

#include <commdlg.h>

#include <algorithm>

#include <string>

#include "base/strings/string.h"
#include "files/files_layer.h"
#include "files/folderitem/date_fields.h"
#include "files/folderitem/file_dialogs.h"
#include "files/folderitem/folder_item.h"
#include "files/folderitem/folder_item_routines.h"
#include "files/paths/path_triple.h"
#include "files/streams/stream_routines.h"
#include "runtime/objects/class_records.h"
#include "runtime/objects/objects.h"
#include "runtime/startup/startup.h"
#include "tests/files/runtime_strings.h"
#include "tests/files/temp_folder.h"

using filestest::FileExists;
using filestest::ReadFile;
using filestest::WriteFile;
using filestest::Arg;
using filestest::Take;

namespace {
// The path an item holds, exactly as built.
std::string RawPath(RuntimeObject* item) {
  // Reads the field itself, because the getters tidy what they return: an application folder held
  // with a trailing backslash comes back from fileAbsolutePathGetter without it.
  RuntimeString* p = reinterpret_cast<vx::FolderItemObject*>(item)->path;
  return std::string(vx::str::text(p), static_cast<size_t>(vx::str::length(p)));
}

// Each test gets its own temporary folder and a list of objects to release. TearDown runs even
// after a failed ASSERT, so tracked objects are released on that path too.
class FolderItemTest : public ::testing::Test {
 protected:
  void SetUp() override { vx::InstallFiles(); }
  void TearDown() override {
    for (RuntimeObject* o : held_) vx::ReleaseObject(o);
  }
  // Hands the object to the fixture, which releases it once in TearDown, so a tracked object must
  // not also be released by the test. Nil passes through unrecorded, which lets calls that may
  // return nil be wrapped directly.
  RuntimeObject* Track(RuntimeObject* o) {
    if (o) held_.push_back(o);
    return o;
  }
  // The path need not exist: many tests build items for missing files this way.
  RuntimeObject* At(const std::string& path) { return Track(FolderItemFromPath(path.c_str())); }
  RuntimeObject* In(const std::string& leaf) { return At(folder_ / leaf); }
  std::string AbsolutePath(RuntimeObject* item) { return Take(fileAbsolutePathGetter(item, 0)); }

  filestest::TempFolder folder_;
  std::vector<RuntimeObject*> held_;
};

// Cuts the module path at its last backslash and drops that backslash too: "C:\dir\app.exe" gives
// "C:\dir". Expected paths therefore add their own separator.
std::string ExecutableFolder() {
  char path[MAX_PATH];
  GetModuleFileNameA(nullptr, path, sizeof path);
  std::string p = path;
  return p.substr(0, p.rfind('\\'));
}
}  // namespace

TEST_F(FolderItemTest, ResolutionAgainstTheApplicationFolder) {
  std::string app = ExecutableFolder();
  // A nil name stands for the application folder itself.
  RuntimeObject* appFolder = Track(RuntimeGetFolderItem(nullptr));
  ASSERT_NE(appFolder, nullptr);
  // Three views of one item: the held path keeps its trailing backslash, the absolute path drops
  // it, and the name is the last component in spite of it.
  EXPECT_EQ(RawPath(appFolder), app + "\\");
  EXPECT_EQ(AbsolutePath(appFolder), app);
  EXPECT_EQ(Take(fileNameGetter(appFolder, 0)), app.substr(app.rfind('\\') + 1));
  EXPECT_TRUE(fileDirectoryGetter(appFolder, 0)) << "a trailing backslash does not hide the folder";
  EXPECT_TRUE(fileExistsGetter(appFolder, 0));

  // A missing file still gives an item, so that it can be created later. Only a missing parent
  // folder gives nil, as the vx-no-such-folder case below shows.
  RuntimeObject* missing = Track(RuntimeGetFolderItem(Arg("vx-no-such-file.txt")));
  ASSERT_NE(missing, nullptr);
  EXPECT_EQ(RawPath(missing), app + "\\vx-no-such-file.txt");
  EXPECT_FALSE(fileExistsGetter(missing, 0));
  EXPECT_EQ(RuntimeGetFolderItem(Arg("vx-no-such-folder\\x.txt")), nullptr);

  // An absolute name is used unchanged; its parent must be a folder.
  RuntimeObject* absolute = Track(RuntimeGetTrueFolderItem(Arg(folder_ / "x.txt")));
  ASSERT_NE(absolute, nullptr);
  EXPECT_EQ(RawPath(absolute), folder_ / "x.txt");
}

TEST_F(FolderItemTest, RelativeNameWithBackslashStaysInTheApplicationFolder) {
  // "a\b.txt" was once taken for a path with the drive "a\".
  std::string app = ExecutableFolder();
  // The process id keeps two runs at the same time from sharing the folder. It has to lie beside
  // the executable, since relative names are resolved there and not in the temporary folder.
  std::string sub = "vxfiles-resolve-" + std::to_string(GetCurrentProcessId());
  ASSERT_TRUE(CreateDirectoryA((app + "\\" + sub).c_str(), nullptr));
  RuntimeObject* item = RuntimeGetFolderItem(Arg(sub + "\\b.txt"));
  // The placeholder turns a nil item into a readable mismatch instead of a null dereference. The
  // path is copied out first so that the item and the folder are gone before the comparison.
  std::string path = item ? RawPath(item) : "<nil>";
  if (item) vx::ReleaseObject(item);
  RemoveDirectoryA((app + "\\" + sub).c_str());
  EXPECT_EQ(path, app + "\\" + sub + "\\b.txt");
}

TEST_F(FolderItemTest, ParentsOfDrivePaths) {
  struct Case {
    const char* path;
    const char* parent;  // nil: the top of a drive
  };
  // A trailing backslash does not count as a level, so "C:\dir\" has the parent "C:" and "C:\" has
  // none. For network paths the server and share together are the top, so "\\server\share" has no
  // parent either. Parents come back without a trailing backslash, even for a drive.
  const Case cases[] = {
      {"C:\\x.txt", "C:"},
      {"C:\\dir\\sub\\file.txt", "C:\\dir\\sub"},
      {"C:\\dir\\", "C:"},
      {"C:", nullptr},
      {"C:\\", nullptr},
      {"c:\\", nullptr},
      {"\\\\server\\share\\f.txt", "\\\\server\\share"},
      {"\\\\server\\share", nullptr},
  };
  for (const Case& c : cases) {
    RuntimeObject* parent = Track(folderParentGetter(At(c.path), 0));
    if (!c.parent) {
      EXPECT_EQ(parent, nullptr) << c.path;
    } else {
      ASSERT_NE(parent, nullptr) << c.path;
      EXPECT_EQ(RawPath(parent), c.parent) << c.path;
    }
  }
}

TEST_F(FolderItemTest, DirectoryOfABareDriveAsksNothing) {
  // The form of the path alone decides here, so Q: counts as a folder whether or not such a drive
  // exists. The temporary folder and "missing" below are told apart by what is on disk.
  EXPECT_TRUE(fileDirectoryGetter(At("C:"), 0));
  EXPECT_TRUE(fileDirectoryGetter(At("Q:"), 0)) << "two characters ending in a colon";
  EXPECT_TRUE(fileDirectoryGetter(At("C:\\"), 0));
  EXPECT_TRUE(fileDirectoryGetter(At(folder_.path()), 0));
  EXPECT_FALSE(fileDirectoryGetter(In("missing"), 0));
}

TEST_F(FolderItemTest, AttributesOfFilesAndMissingPaths) {
  WriteFile(folder_ / "a.txt", "12345");
  RuntimeObject* a = In("a.txt");
  EXPECT_TRUE(fileExistsGetter(a, 0));
  EXPECT_EQ(fileSizeGetter(a, 0), 5);
  EXPECT_FALSE(fileDirectoryGetter(a, 0));
  EXPECT_FALSE(fileLockedGetter(a, 0));
  EXPECT_TRUE(fileVisibleGetter(a, 0));

  // The upper bytes must be ignored in both directions: 0xFFFFFF01 has the low byte 1 and locks,
  // while 0x100 is not zero as a whole but has the low byte 0 and unlocks.
  fileLockedSetter(a, 0, 0xFFFFFF01);  // the low byte is the Boolean
  EXPECT_TRUE(fileLockedGetter(a, 0));
  fileLockedSetter(a, 0, 0x100);
  EXPECT_FALSE(fileLockedGetter(a, 0));
  fileVisibleSetter(a, 0, 0);
  EXPECT_FALSE(fileVisibleGetter(a, 0));
  EXPECT_FALSE(fileLockedGetter(a, 0)) << "only the hidden bit changed";
  fileVisibleSetter(a, 0, 1);
  EXPECT_TRUE(fileVisibleGetter(a, 0));

  RuntimeObject* missing = In("missing");
  EXPECT_FALSE(fileExistsGetter(missing, 0));
  EXPECT_EQ(fileSizeGetter(missing, 0), 0);
  EXPECT_FALSE(fileLockedGetter(missing, 0));
  EXPECT_TRUE(fileVisibleGetter(missing, 0)) << "a path that is not found reads as visible";
  EXPECT_EQ(folderGetModified(missing, 0), nullptr);
  // Setting an attribute on a missing path must neither fail nor create the file.
  fileLockedSetter(missing, 0, 1);
  EXPECT_FALSE(fileExistsGetter(missing, 0));

  // A wildcard names no one entry.
  EXPECT_FALSE(fileExistsGetter(In("*.txt"), 0));
  // a.txt, 5 bytes long, would match this pattern, so a size of 0 shows that the name was not
  // expanded to it.
  EXPECT_EQ(fileSizeGetter(In("?.txt"), 0), 0);
}

TEST_F(FolderItemTest, ChildAndItem) {
  WriteFile(folder_ / "one", "1");
  WriteFile(folder_ / "two", "22");
  CreateDirectoryA((folder_ / "sub").c_str(), nullptr);
  // The trailing backslash is deliberate: Child must not add a second one when joining, while Item
  // adds its own regardless. The item made without it, two lines down, must lead Child to the same
  // path.
  RuntimeObject* dir = At(folder_.path() + "\\");
  EXPECT_EQ(RawPath(Track(FolderChild(dir, Arg("a")))), folder_ / "a") << "no doubled backslash";
  EXPECT_EQ(RawPath(Track(FolderTrueChild(At(folder_.path()), Arg("a")))), folder_ / "a");
  // Folders count like files: one, two and sub.
  EXPECT_EQ(fileCountGetter(dir, 0), 3);
  std::vector<std::string> names;
  // Item counts from 1, so 1 to 3 are valid here and both 0 and 4 give nil below.
  for (int32_t i = 1; i <= 3; ++i) {
    RuntimeObject* item = Track(FolderItemItem(dir, i));
    ASSERT_NE(item, nullptr);
    std::string path = RawPath(item);
    // The length covers the folder path and two backslashes: the one already at the end of dir's
    // path and the one Item adds. For a folder "C:\t" the item "one" is held as "C:\t\\one", and
    // the file system still finds it.
    EXPECT_EQ(path.substr(0, folder_.path().size() + 2), folder_.path() + "\\\\") << "Item always adds one";
    names.push_back(Take(fileNameGetter(item, 0)));
    EXPECT_TRUE(fileExistsGetter(item, 0)) << path;
  }
  // Sorted because the order of a listing is up to the file system.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"one", "sub", "two"}));
  EXPECT_EQ(FolderItemItem(dir, 0), nullptr);
  EXPECT_EQ(FolderItemTrueItem(dir, 4), nullptr);
  // The next Item lists again and sees a new file.
  WriteFile(folder_ / "three", "");
  // Index 4 was nil just above, so a result now can only come from a fresh listing that includes
  // "three".
  EXPECT_NE(Track(FolderItemItem(dir, 4)), nullptr);
  EXPECT_EQ(fileCountGetter(In("missing"), 0), 0);
}

TEST_F(FolderItemTest, CopyOntoTargetsTable) {
  CreateDirectoryA((folder_ / "into").c_str(), nullptr);
  struct Case {
    const char* target;   // the destination item's leaf
    bool existing;        // the target file exists beforehand
    bool move;
    const char* landed;   // where the data ends up
    const char* expected; // its contents afterwards
    bool sourceRemains;
  };
  // The contents tell which file won: "src" means the data arrived, "old" means the target was
  // left alone. Copying replaces an existing file and moving does not. The rows share one folder,
  // so each uses a target name of its own.
  const Case cases[] = {
      {"copy-new", false, false, "copy-new", "src", true},
      {"copy-old", true, false, "copy-old", "src", true},   // copying replaces
      {"into", false, false, "into\\src", "src", true},    // a folder: the source's name inside it
      {"move-new", false, true, "move-new", "src", false},
      {"move-old", true, true, "move-old", "old", true},    // moving onto a file leaves both
  };
  for (const Case& c : cases) {
    // Written anew for each row, since a successful move takes the source away.
    WriteFile(folder_ / "src", "src");
    if (c.existing) WriteFile(folder_ / c.target, "old");
    RuntimeObject* src = In("src");
    RuntimeObject* dest = In(c.target);
    if (c.move) {
      FolderItemMoveFileTo(src, dest);
    } else {
      FolderItemCopyFileTo(src, dest);
    }
    EXPECT_EQ(ReadFile(folder_ / c.landed), c.expected) << c.target;
    EXPECT_EQ(FileExists(folder_ / "src"), c.sourceRemains) << c.target;
    // The item is not redirected to the new place: even after a move it holds the old path, where
    // no file is left.
    EXPECT_EQ(RawPath(src), folder_ / "src") << "the source keeps its path";
  }
  // Both files exist at this point: into\src comes from the copy in the third row, and src is
  // still there because the move in the last row was refused.
  FolderItemMoveFileTo(In("src"), In("into"));
  EXPECT_EQ(ReadFile(folder_ / "into\\src"), "src") << "moving into a folder onto an existing file fails";
  // A missing source must not leave an empty target behind.
  FolderItemCopyFileTo(In("missing"), In("x"));
  EXPECT_FALSE(FileExists(folder_ / "x"));
}

TEST_F(FolderItemTest, RenameTable) {
  CreateDirectoryA((folder_ / "sub").c_str(), nullptr);
  struct Case {
    const char* from;
    bool exists;
    const char* newName;
    const char* pathAfter;  // relative to the folder
  };
  // The new name is joined to the folder the item lies in, so "sub\deeper.txt" also moves the file
  // down into sub. The ghost row has no file at all, yet its item takes the new path.
  const Case cases[] = {
      {"old.txt", true, "new.txt", "new.txt"},
      {"ghost.txt", false, "spirit.txt", "spirit.txt"},  // the path changes all the same
      {"deep.txt", true, "sub\\deeper.txt", "sub\\deeper.txt"},
  };
  for (const Case& c : cases) {
    if (c.exists) WriteFile(folder_ / c.from, c.from);
    RuntimeObject* item = In(c.from);
    fileNameSetter(item, 0, Arg(c.newName));
    EXPECT_EQ(RawPath(item), folder_ / c.pathAfter) << c.from;
    // Where no file existed, none may appear under the new name, so the expected result is
    // c.exists and not simply true.
    EXPECT_EQ(FileExists(folder_ / c.pathAfter), c.exists) << c.from;
    EXPECT_FALSE(FileExists(folder_ / c.from)) << c.from;
  }
  // A folder is renamed too.
  RuntimeObject* sub = In("sub");
  // By now sub holds deeper.txt from the last row, so this renames a folder that is not empty.
  fileNameSetter(sub, 0, Arg("renamed"));
  EXPECT_TRUE(fileDirectoryGetter(In("renamed"), 0));
}

TEST_F(FolderItemTest, CreateAndDeleteFoldersAndFiles) {
  // One item is used from creation to deletion. Its getters see each change on disk, so the item
  // does not have to be built again.
  RuntimeObject* dir = In("made");
  FolderItemCreateAsFolder(dir);
  EXPECT_TRUE(fileDirectoryGetter(dir, 0));
  FolderItemCreateAsFolder(dir);  // exists already: ignored
  WriteFile(folder_ / "made\\f", "f");
  // Delete does not descend into a folder: it has to be emptied first, which the next steps do
  // before trying again.
  FolderItemDelete(dir);
  EXPECT_TRUE(fileDirectoryGetter(dir, 0)) << "a folder with contents stays";
  FolderItemDelete(In("made\\f"));
  EXPECT_FALSE(FileExists(folder_ / "made\\f"));
  FolderItemDelete(dir);
  EXPECT_FALSE(fileExistsGetter(dir, 0));
  FolderItemDelete(dir);  // missing: ignored
}

TEST_F(FolderItemTest, DatesRoundTrip) {
  // The Date class must be registered before FindClassC can look it up below.
  vx::RegisterBuiltInClasses();
  WriteFile(folder_ / "dated", "d");
  RuntimeObject* item = In("dated");
  RuntimeObject* modified = Track(folderGetModified(item, 0));
  ASSERT_NE(modified, nullptr);
  EXPECT_EQ(std::string(vx::str::text(modified->cls->name)), "Date");
  EXPECT_TRUE(vx::DateIsSet(modified));
  EXPECT_NE(Track(folderGetCreation(item, 0)), nullptr);

  // 1 January 2001, 12:00 local time.
  SYSTEMTIME st = {2001, 1, 1, 1, 12, 0, 0, 0};
  FILETIME ft;
  // The third field of SYSTEMTIME is the day of the week, so the 1s are January, Monday and the
  // first. The conversion only repacks the fields and applies no time zone, so the result is still
  // local clock time.
  ASSERT_TRUE(SystemTimeToFileTime(&st, &ft));
  // A FILETIME is a 64-bit count of 100 ns steps in two halves. The high half is widened before
  // the shift, because shifting a 32-bit value by 32 is undefined.
  int64_t moment = (static_cast<int64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
  RuntimeObject* date = Track(vx::CreateInstance(vx::FindClassC("Date")));
  vx::SetDateMoment(date, moment);
  folderSetModified(item, 0, date);
  RuntimeObject* back = Track(folderGetModified(item, 0));
  ASSERT_NE(back, nullptr);
  // Exact equality also shows that the way to the file and back, between local time and the file's
  // own, shifts nothing. The moment is a whole second, so rounding of file times does not disturb
  // it.
  EXPECT_EQ(vx::DateMoment(back), moment);
  folderSetModified(item, 0, nullptr);
  EXPECT_EQ(vx::DateMoment(Track(folderGetModified(item, 0))), moment) << "a nil Date changes nothing";
  // A Date never set stands for the current moment, and keeps it.
  RuntimeObject* unset = Track(vx::CreateInstance(vx::FindClassC("Date")));
  // Taken before the setter runs, so it is a lower bound for the moment the Date receives. It is
  // converted to local time because that is what a Date holds; without this the comparison would
  // be off by the zone's offset.
  FILETIME before, localBefore;
  GetSystemTimeAsFileTime(&before);
  FileTimeToLocalFileTime(&before, &localBefore);
  folderSetModified(item, 0, unset);
  EXPECT_TRUE(vx::DateIsSet(unset));
  int64_t now = (static_cast<int64_t>(localBefore.dwHighDateTime) << 32) | localBefore.dwLowDateTime;
  EXPECT_GE(vx::DateMoment(unset), now);
  // 600,000,000 steps of 100 ns are 60 seconds.
  EXPECT_LT(vx::DateMoment(unset) - now, 600000000ll) << "within a minute";
  // The file must carry the very moment the Date was given, not a second reading of the clock.
  EXPECT_EQ(vx::DateMoment(Track(folderGetModified(item, 0))), vx::DateMoment(unset));
  folderSetModified(In("missing"), 0, date);
  EXPECT_FALSE(FileExists(folder_ / "missing"));
}

TEST_F(FolderItemTest, VolumesAndSpecialFolders) {
  // Volumes count from 0, unlike the items of a folder, so the count itself is the first index out
  // of range.
  int32_t count = getVolumeCount();
  EXPECT_GE(count, 1);
  RuntimeObject* first = Track(getVolume(0));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(RawPath(first), "C:") << "C: comes first";
  EXPECT_EQ(getVolume(count), nullptr);
  EXPECT_EQ(getVolume(-1), nullptr);

  // Each entry is a function without arguments that returns a new item. These four must name
  // folders that exist.
  for (RuntimeObject* (*special)() : {getSystemFolder, getPreferencesFolder, getExtensionsFolder,
                                       getTemporaryItemsFolder}) {
    RuntimeObject* f = Track(special());
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(fileDirectoryGetter(f, 0)) << RawPath(f);
  }
  // This folder's path keeps its trailing backslash.
  EXPECT_EQ(RawPath(Track(getTemporaryItemsFolder())).back(), '\\');
  // Shell folders with a place in the file system, and virtual ones without.
  for (RuntimeObject* (*shell)() : {getDesktopFolder, getFontsFolder, getAppleMenuFolder, getStartupItemsFolder}) {
    // Only the form of the path is checked here, a drive letter path, and not whether the folder
    // exists.
    RuntimeObject* f = Track(shell());
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(vx::paths::KindOf(RawPath(f)), vx::paths::PathKind::DriveLetter) << RawPath(f);
  }
  EXPECT_EQ(getControlPanelsFolder(), nullptr);
  EXPECT_EQ(getTrashFolder(), nullptr);
  EXPECT_EQ(getShutdownItemsFolder(), nullptr);
  EXPECT_EQ(folderFindFolder(In("x"), 0), nullptr);
}

TEST_F(FolderItemTest, TemporaryFileExistsEmpty) {
  // The call creates the file as well as naming it, so the test has to delete it again.
  RuntimeObject* t = Track(getTemporaryFolderItem());
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(fileExistsGetter(t, 0));
  EXPECT_EQ(fileSizeGetter(t, 0), 0);
  EXPECT_EQ(Take(fileNameGetter(t, 0)).substr(0, 3), "vxt");
  FolderItemDelete(t);
  EXPECT_FALSE(fileExistsGetter(t, 0));
}

TEST_F(FolderItemTest, MacintoshOnlyMembersAreFixed) {
  RuntimeObject* item = In("x");
  // The setters accept a value and drop it: the type still reads as nil after "TEXT" was set.
  EXPECT_EQ(fileMacTypeGetter(item, 0), nullptr);
  fileMacTypeSetter(item, 0, Arg("TEXT"));
  EXPECT_EQ(fileMacCreatorGetter(item, 0), nullptr);
  fileMacCreatorSetter(item, 0, Arg("ttxt"));
  EXPECT_EQ(fileMacTypeGetter(item, 0), nullptr);
  EXPECT_FALSE(fileAliasGetter(item, 0));
  EXPECT_EQ(fileRFSizeGetter(item, 0), 0);
  // The trailing backslash given to the item is dropped from the result.
  EXPECT_EQ(Take(VOXApathFromFolderItem(At(folder_.path() + "\\"))), folder_.path());
}

namespace {
// The hook receives no argument of the test's own, so these two globals link them: the test puts
// its reply in gAnswer and finds the last request in gRequest.
vx::FileDialogRequest gRequest;
std::string gAnswer;

// Stands in for the dialog. False means cancelled and leaves chosen untouched; an empty gAnswer
// selects that case.
bool AnswerDialog(const vx::FileDialogRequest& r, std::string* chosen) {
  // Recorded before the decision, so a cancelled request can be inspected too.
  gRequest = r;
  if (gAnswer.empty()) return false;
  *chosen = gAnswer;
  return true;
}
}  // namespace

TEST_F(FolderItemTest, DialogsThroughTheHook) {
  vx::SetFileDialogHook(AnswerDialog);
  gAnswer = folder_ / "chosen.txt";
  RuntimeObject* opened = Track(RuntimeGetOpenFolderItem(Arg("Text;Other")));
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(RawPath(opened), folder_ / "chosen.txt");
  EXPECT_FALSE(gRequest.save);
  // Opening requires that the file exists. Saving, below, requires only the path and asks before
  // overwriting instead.
  EXPECT_EQ(gRequest.flags, static_cast<uint32_t>(OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST));
  // The length is given because the literal holds NULs, at which the string would otherwise end.
  // Each name is followed by its own NUL and that of an empty pattern, and two more close the
  // list: 4 + 2 + 5 + 2 + 2 = 15.
  EXPECT_EQ(gRequest.filter, std::string("Text\0\0Other\0\0\0\0", 15)) << "no file types: empty patterns";
  EXPECT_EQ(gRequest.initialName, "");

  // A suggested name of 300 characters must arrive cut to 255.
  RuntimeObject* saved = Track(RuntimeGetSaveFolderItem(nullptr, Arg(std::string(300, 'n'))));
  ASSERT_NE(saved, nullptr);
  EXPECT_TRUE(gRequest.save);
  EXPECT_EQ(gRequest.flags, static_cast<uint32_t>(OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST));
  EXPECT_EQ(gRequest.initialName, std::string(255, 'n'));
  EXPECT_FALSE(FileExists(folder_ / "chosen.txt")) << "the dialog creates nothing";

  // The hook stays installed and now answers both calls with a cancel.
  gAnswer.clear();
  EXPECT_EQ(RuntimeGetOpenFolderItem(nullptr), nullptr) << "cancelled";
  EXPECT_EQ(RuntimeGetSaveFolderItem(nullptr, Arg("x")), nullptr);
  // The hook outlives the test unless removed, and would go on answering dialogs for later tests
  // in the process.
  vx::SetFileDialogHook(nullptr);
}

TEST_F(FolderItemTest, DialogsScriptedByTheEnvironment) {
  // "choose:" and a path picks that path, "cancel" gives nil. picked.dat is not created here, so
  // the scripted open returns an item even for a file that does not exist.
  SetEnvironmentVariableA("VX_FILEDIALOG", ("choose:" + (folder_ / "picked.dat")).c_str());
  RuntimeObject* picked = Track(RuntimeGetOpenFolderItem(Arg("Text")));
  ASSERT_NE(picked, nullptr);
  EXPECT_EQ(RawPath(picked), folder_ / "picked.dat");
  SetEnvironmentVariableA("VX_FILEDIALOG", "cancel");
  EXPECT_EQ(RuntimeGetSaveFolderItem(Arg("Text"), Arg("name")), nullptr);
  // Null deletes the variable, so later dialogs in this process are not scripted.
  SetEnvironmentVariableA("VX_FILEDIALOG", nullptr);
}
