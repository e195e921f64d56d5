// Drops onto a window as a user makes them: another program drags files with
// DoDragDrop onto a control that takes them, and the application drags text
// onto its own window. Each reaches the DropObject event of the control under
// the pointer through the event loop's drop queue, with every path whole.
#include <gtest/gtest.h>
#include <windows.h>

#include <ole2.h>

#include <string>
#include <vector>

#include "base/bytestream/stream_codec.h"
#include "base/strings/string.h"
#include "files/files_layer.h"
#include "files/folderitem/folder_item.h"
#include "runtime/entry/routine_prototypes.h"
#include "runtime/loop/event_loop.h"
#include "runtime/objects/class_records.h"
#include "runtime/objects/class_table.h"
#include "runtime/objects/objects.h"
#include "runtime/startup/startup_settings.h"
#include "tests/ui/clipboard/peer_process.h"
#include "tests/ui/controls/control_window.h"
#include "tests/ui/description_builder.h"
#include "ui/dragdrop/drag_item.h"
#include "ui/panes/pane.h"
#include "ui/windows/window_classes.h"
#include "ui/windows/window_routines.h"

using namespace vx;
using namespace vx::ui;

namespace vx {
// The fixture puts a real topmost window with two canvases on the screen and hooks one recording
// routine to DropObject of both the window class and the canvas class. A pane takes a drop only
// after a test has called an accept routine for it, so those calls come before the drag. A
// finished drag leaves its drop in a queue; DeliverDrops then runs the handlers, which append one
// string per drop to gDrops for the tests to compare. File drags come from a peer process while
// this thread pumps messages, text drags from DragItemDrag on this thread.
void InstallWindows();
void InstallControls();
void InstallDragAndDrop();
}


namespace {
// One entry per DropObject event, in order of delivery. It outlives the fixture, so SetUp empties
// it.
std::vector<std::string> gDrops;

// Uses up the caller's reference: the bytes are copied by their stored length before the release.
std::string Take(RuntimeString* s) {
  std::string t(str::text(s), static_cast<size_t>(str::length(s)));
  str::release(s);
  return t;
}

// DropObject of every control and of the window: what the item holds, item by item.
void OnDrop(RuntimeObject* target, RuntimeObject* item) {
  std::string e = IsControlObject(target) ? std::string(str::text(AsControl(target)->name)) : "window";
  // The body runs before the first NextItem, so the state at index 0 is recorded too. Dragged text
  // is found there; a drop of files shows an empty entry first.
  do {
    e += " [" + std::to_string(AsDragItem(item)->current);
    if (DragItemTextAvailable(item)) e += " text " + Take(dragItemTextGetter(item, 0));
    if (DragItemFolderItemAvailable(item)) {
      // The getter hands over a reference, which is released once the path is in the entry.
      RuntimeObject* f = dragItemFolderItemGetter(item, 0);
      e += " file " + FolderItemPath(f);
      ReleaseObject(f);
    }
    e += " at " + std::to_string(dragItemDropLeft(item, 0)) + "," + std::to_string(dragItemDropTop(item, 0)) + " size " +
         std::to_string(dragItemDropWidth(item, 0)) + "x" + std::to_string(dragItemDropHeight(item, 0)) + "]";
  } while (DragItemNextItem(item));
  gDrops.push_back(e);
}

void AddHook(ClassRecord* cls, const char* name, void* routine) {
  RuntimeString* s = str::makeC(name);
  PrependHook(cls, s, routine, 0);
  str::release(s);
}

void PutCompact(std::vector<unsigned char>& out, int32_t v) {
  uint8_t bytes[kCompactMaxBytes];
  // Only the n bytes the encoder used are appended, not the whole buffer.
  int n = EncodeCompact(v, bytes);
  out.insert(out.end(), bytes, bytes + n);
}
void PutCounted(std::vector<unsigned char>& out, const std::string& s) {
  PutCompact(out, static_cast<int32_t>(s.size()));
  out.insert(out.end(), s.begin(), s.end());
}
// Settings whose file types are "Text" (.txt) and "Picture" (.bmp).
void UseFileTypes() {
  std::vector<unsigned char> out = {1, 0, 0, 0, 0, 0, 0, 0, 0};
  // The count must match the rows of the loop below: two types, each written as four counted
  // strings.
  PutCompact(out, 2);
  for (const char* const* t : {(const char* const[]){"Text", "TEXT", "ttxt", ".txt"},
                               (const char* const[]){"Picture", "BMP ", "????", ".bmp"}}) {
    for (int i = 0; i < 4; ++i) PutCounted(out, t[i]);
  }
  PutCompact(out, 0);
  out.push_back(0);
  PutCounted(out, "");
  ResetApplicationSettings();
  ASSERT_TRUE(ReadApplicationSettings(out.data(), static_cast<int32_t>(out.size())));
}

// The peer's drag calls into this thread's drop target: it keeps taking messages.
std::string RunPeer(const std::string& arguments) { return peertest::Peer(arguments, vxtest::Pump); }

// Positions are in the window's client area: "Files" at 10,10 with 200x100 covers x 10 to 209 and
// y 10 to 109, so the tests' point 60,40 lies in it.
uitest::Pairs Control(const std::string& name, int left, int top, int width, int height) {
  return {{"Name", name},   {"Index", "-2147483648"}, {"Visible", "True"},
          {"Enabled", "True"}, {"Left", std::to_string(left)}, {"Top", std::to_string(top)},
          {"Width", std::to_string(width)}, {"Height", std::to_string(height)}};
}

struct Drops : ::testing::Test {
  void SetUp() override {
    gDrops.clear();
    // OLE drag and drop works only on a thread that has called OleInitialize, so this comes before
    // any window is made.
    OleInitialize(nullptr);
    InstallFiles();
    InstallGraphics();
    InstallWindows();
    InstallControls();
    InstallDragAndDrop();
    RegisterWindowAndControlClasses();
    UseFileTypes();
    // Two slots: 0 for the window's class and 1 for the canvas's, the same numbers the description
    // below uses.
    ResetApplicationClassTable(2);
    ClassRecord* window = NewClassRecord("DropWindow");
    window->superclass = WindowClass();
    window->instanceSize = kWindowInstanceSize;
    AddHook(window, "DropObject", reinterpret_cast<void*>(OnDrop));
    SetApplicationClass(0, window);
    ClassRecord* canvas = NewClassRecord("");
    canvas->superclass = FindClassC("Canvas");
    // The subclass adds no fields, so its instances are as large as its superclass's.
    canvas->instanceSize = canvas->superclass->instanceSize;
    AddHook(canvas, "DropObject", reinterpret_cast<void*>(OnDrop));
    SetApplicationClass(1, canvas);
    // The name makes the mutex common to the processes of a session, so programs that use it take
    // turns at the one screen and pointer.
    turn = CreateMutexA(nullptr, FALSE, "vxrt control tests screen");
    if (turn) WaitForSingleObject(turn, 60000);
    uitest::Pairs pairs = {{"Title", "Drops"}, {"Visible", "True"}, {"Frame", "0"}, {"Placement", "5"},
                           {"Left", "760"},    {"Top", "560"},    {"Width", "400"}, {"Height", "300"}};
    std::vector<unsigned char> d = uitest::Describe(
        0, pairs, {{1, Control("Files", 10, 10, 200, 100)}, {1, Control("Words", 10, 150, 200, 60)}});
    win = RuntimeCreateWindow(d.data(), nullptr);
    ASSERT_NE(win, nullptr);
    // A drop goes to the window under the pointer, so no other window may cover this one. The
    // flags keep its place and size, which is why the zeros do no harm.
    SetWindowPos(AsWindow(win)->pane->Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    vxtest::Pump();
  }
  void TearDown() override {
    // SetUp can stop before the window exists, so win may still be null here.
    if (win) {
      RuntimeCloseWindow(win);
      ReleaseObject(win);
    }
    DisposeDeferred();
    ResetApplicationSettings();
    if (turn) {
      ReleaseMutex(turn);
      CloseHandle(turn);
    }
  }
  RuntimeObject* Get(const char* name) {
    RuntimeString* s = str::makeC(name);
    RuntimeObject* o = RuntimeControlFetch(win, s);
    str::release(s);
    return o;
  }
  // A point of the window's client area on the screen.
  POINT Screen(int x, int y) {
    POINT p = {x, y};
    ClientToScreen(AsWindow(win)->pane->Handle(), &p);
    return p;
  }
  RuntimeObject* win = nullptr;
  HANDLE turn = nullptr;
};
}  // namespace

TEST_F(Drops, FilesAnotherProgramDragsReachDropObjectWithEveryPathWhole) {
  RuntimeString* text = str::makeC("text");  // type names are matched without regard to case
  controlAcceptFileDrop(Get("Files"), text);
  controlAcceptFileDrop(Get("Files"), text);  // once is enough
  str::release(text);
  // 458 characters, well beyond MAX_PATH (260), so a path cut to that size anywhere on the way
  // would show.
  const std::string longPath = "C:\\" + std::string(250, 'd') + "\\" + std::string(200, 'n') + ".txt";
  POINT p = Screen(60, 40);
  std::string answer = RunPeer("drag " + std::to_string(p.x) + " " + std::to_string(p.y) +
                               " C:\\skipped.doc \"" + longPath + "\" C:\\second.TXT");
  // Dropped files are copied, never moved: the source keeps them.
  EXPECT_EQ(answer, "effect 1 result 40100");
  EXPECT_TRUE(gDrops.empty()) << "delivered before the loop's pass";
  DeliverDrops();
  ASSERT_EQ(gDrops.size(), 1u);
  // The .doc matches no accepted type, yet the files after it keep their indexes 1 and 2.
  EXPECT_EQ(gDrops[0], "Files [0 at 0,0 size 0x0] [1 file " + longPath + " at 60,40 size 0x0] [2 file C:\\second.TXT at 60,40 size 0x0]");
}

TEST_F(Drops, FilesNoPaneTakesAreRefused) {
  RuntimeString* picture = str::makeC("Picture");
  // "Picture" stands for .bmp alone, so the .txt dragged next is refused.
  controlAcceptFileDrop(Get("Files"), picture);
  str::release(picture);
  POINT p = Screen(60, 40);
  EXPECT_EQ(RunPeer("drag " + std::to_string(p.x) + " " + std::to_string(p.y) + " C:\\a.txt"), "effect 0 result 40100");
  // Over a control that takes nothing.
  p = Screen(60, 170);
  // "Files" would take a .bmp, but 60,170 lies over "Words", which has accepted nothing.
  EXPECT_EQ(RunPeer("drag " + std::to_string(p.x) + " " + std::to_string(p.y) + " C:\\a.bmp"), "effect 0 result 40100");
  DeliverDrops();
  EXPECT_TRUE(gDrops.empty());
}

TEST_F(Drops, TextTheApplicationDragsLandsOnTheControlUnderThePointer) {
  controlAcceptTextDrop(Get("Words"));
  // With both accepting text, the first drag shows that the control is preferred to the window
  // around it.
  formAcceptTextDrop(win);
  RuntimeObject* item = formNewDragItem(win, 10, 150, 30, 20);
  RuntimeString* words = str::makeC("dragged words \xe9");
  dragItemTextSetter(item, 0, words);
  str::release(words);
  POINT p = Screen(30, 170);
  // The drag is told no target: it lands where the pointer stands.
  SetCursorPos(p.x, p.y);
  EXPECT_EQ(DragItemDrag(item), DRAGDROP_S_DROP);
  // Outside every control: the window takes it.
  p = Screen(300, 250);
  SetCursorPos(p.x, p.y);
  EXPECT_EQ(DragItemDrag(item), DRAGDROP_S_DROP);
  // Released before delivery, so the queued drops must not depend on this reference.
  ReleaseObject(item);
  DeliverDrops();
  // Positions are the window's even for a control: 30,170, not 20,20 as counted from the corner of
  // "Words" at 10,150.
  EXPECT_EQ(gDrops, (std::vector<std::string>{"Words [0 text dragged words \xe9 at 30,170 size 0x0]",
                                              "window [0 text dragged words \xe9 at 300,250 size 0x0]"}));
}
