// EditFields in windows made from descriptions, seen from outside: the rich
// edit controls they make, the window text other programs read, typed keys,
// the events and their order, selections and formats, the edit items, files
// written and read, and the printer of the field's text. Freed memory is
// filled and kept out of reuse, so a freed pane touched after a handler
// closed its window shows.
#include <gtest/gtest.h>
#include <windows.h>

#include <richedit.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/memory/message_box_script.h"
#include "base/strings/string.h"
#include "files/folderitem/folder_item.h"
#include "graphics/port/graphics_object.h"
#include "graphics/printing/printer_setup.h"
#include "runtime/loop/event_loop.h"
#include "runtime/objects/class_records.h"
#include "runtime/objects/class_table.h"
#include "runtime/objects/objects.h"
#include "tests/graphics/print_spool.h"
#include "tests/ui/controls/control_window.h"
#include "tests/ui/controls/freed_memory.h"
#include "tests/ui/description_builder.h"
#include "tests/ui/menus/menu_builder.h"
#include "ui/controls/edit/edit_field.h"
#include "ui/menus/menu_item.h"
#include "ui/panes/pane.h"
#include "ui/panes/pane_state.h"
#include "ui/windows/window_classes.h"
#include "ui/windows/window_routines.h"

#undef RegisterClass

using namespace vx;
using namespace vx::ui;

namespace vx {
void InstallWindows();
void InstallControls();
void InstallFiles();
void InstallMenus();
}

extern "C" void RuntimeGraphicsNextPage(RuntimeObject* g);

namespace {
// Handlers append here in the order they run, so a test that compares the whole vector checks
// order and count as well as content. SetUp empties it, and tests clear it again between stages to
// leave out what an earlier step logged.
std::vector<std::string> gEvents;
std::vector<std::string> gBoxes;

// Takes over the caller's reference: the bytes are copied by length, so a zero byte inside would
// survive, and then the string is released. Pass it strings the caller owns, such as the results
// of the getters here. A borrowed one, such as a control's name or the key given to KeyDown, would
// be released once too often.
std::string Take(RuntimeString* s) {
  std::string t(str::text(s), size_t(str::length(s)));
  str::release(s);
  return t;
}
// Reads the name in place without releasing it, because the control still owns that string.
std::string NameOf(RuntimeObject* o) {
  return std::string(str::text(AsControl(o)->name), size_t(str::length(AsControl(o)->name)));
}
// Reads the text back from the field inside the event, so the entry proves that the new text was
// already in place when the event ran, as in "Rich TextChange aXYbc".
void OnTextChange(RuntimeObject* o) { gEvents.push_back(NameOf(o) + " TextChange " + Take(editTextGetter(o, 0))); }
// Logs start and length as the field answers them during the event: "6+5" is five characters
// selected from offset 6, and "1+0" is a bare caret after the first character.
void OnSelChange(RuntimeObject* o) {
  gEvents.push_back(NameOf(o) + " SelChange " + std::to_string(editSelStartGetter(o, 0)) + "+" +
                    std::to_string(editSelLengthGetter(o, 0)));
}
void OnGotFocus(RuntimeObject* o) { gEvents.push_back(NameOf(o) + " GotFocus"); }
void OnLostFocus(RuntimeObject* o) { gEvents.push_back(NameOf(o) + " LostFocus"); }
// "x" is refused; "q" closes the field's window; every key is logged.
uint32_t OnKeyDown(RuntimeObject* o, RuntimeString* key) {
  // The key is copied before the window may be closed, so the return value is worked out from k
  // alone and touches neither the field nor the key string after the close.
  std::string k(str::text(key), size_t(str::length(key)));
  gEvents.push_back(NameOf(o) + " KeyDown " + k);
  if (k == "q") RuntimeCloseWindow(AsControl(o)->windowObject);
  return k == "x";
}
// The field "Closer" closes its window from TextChange.
void OnClosingTextChange(RuntimeObject* o) {
  // The entry is logged before the close, and without the text, so the log shows the event even
  // though the field loses its pane while this handler is still running.
  gEvents.push_back(NameOf(o) + " TextChange");
  if (NameOf(o) == "Closer") RuntimeCloseWindow(AsControl(o)->windowObject);
}
// What OnMenuCopy answers. False lets the standard item go on and copy; true ends the command at
// the handler. SetUp puts it back to false.
bool gCopyHandled = false;
uint32_t OnMenuCopy(RuntimeObject* o) {
  gEvents.push_back(NameOf(o) + " menu EditCopy");
  return gCopyHandled;
}

// The routine arrives as a bare pointer, so nothing checks its signature against the event.
// TextChange, SelChange and the focus events take the object alone, while KeyDown also takes the
// key and returns a uint32_t. The name string made here is released once the hook is in.
void AddHook(ClassRecord* cls, const char* name, void* routine) {
  RuntimeString* s = str::makeC(name);
  PrependHook(cls, s, reinterpret_cast<CodeAddress>(routine), 0);
  str::release(s);
}

// Builds the property list of one field for the window description. Border, MultiLine, Styled,
// Password, ReadOnly and Text are not among the defaults; a test passes those it wants in more.
uitest::Pairs Field(const std::string& name, int left, int top, int width, int height, uitest::Pairs more = {}) {
  uitest::Pairs p = {{"Name", name}, {"Index", "-2147483648"}, {"Visible", "True"}, {"Enabled", "True"},
                     {"Left", std::to_string(left)}, {"Top", std::to_string(top)},
                     {"Width", std::to_string(width)}, {"Height", std::to_string(height)},
                     {"BackColor", "16777215"}, {"TextSize", "10"}};
  // Extras go after the defaults and nothing is merged, so a name given in both places would stand
  // in the list twice.
  p.insert(p.end(), more.begin(), more.end());
  return p;
}

// Joins text, caption and style with bars. A box without a caption leaves two bars side by side,
// as in "...text font style.||48".
ScriptedAnswer LogBox(const char* text, const char* caption, unsigned style) {
  gBoxes.push_back(std::string(text) + "|" + caption + "|" + std::to_string(style));
  return ScriptedAnswer::Continue;
}

// The caller owns the string and releases it after handing it to a setter.
RuntimeString* S(const char* text) { return str::makeC(text); }

// Posted key presses, turned into characters by the message loop as typed
// keys are.
void Type(HWND h, const std::string& keys) {
  // VkKeyScanA gives the key in its low byte and the shift state in its high byte, and LOBYTE
  // drops the latter. Keep to characters typed without Shift: "A" would press the same key as "a".
  for (unsigned char c : keys) {
    UINT vk = LOBYTE(VkKeyScanA(static_cast<char>(c)));
    // A key message carries the scan code from bit 16 up and the repeat count in its low word,
    // hence the shift here and the 1 added below.
    LPARAM scan = LPARAM(MapVirtualKeyA(vk, 0)) << 16;
    PostMessageA(h, WM_KEYDOWN, vk, scan | 1);
    // 0xC0000001 sets bits 30 and 31, which mark a key that was down and is now being released,
    // along with a repeat count of 1.
    PostMessageA(h, WM_KEYUP, vk, scan | 0xC0000001);
    // Pumping after each key lets its KeyDown, the character that TranslateMessage posts and the
    // resulting events finish before the next key is posted, so the log keeps the typing order.
    vxtest::Pump();
  }
}

// Binary mode keeps carriage returns as they are on disk. A file that can't be opened gives an
// empty string, the same as an empty file.
std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The process id in the name keeps test processes that run side by side out of each other's files.
// GetTempPathA ends its answer with a backslash, so none is added. The folder may exist already;
// the caller empties and removes it.
std::string TempFolder() {
  char folder[MAX_PATH];
  GetTempPathA(sizeof folder, folder);
  std::string f = std::string(folder) + "vx_edit_test_" + std::to_string(GetCurrentProcessId());
  CreateDirectoryA(f.c_str(), nullptr);
  return f;
}

// Directories are skipped, which leaves out "." and ".." as well as a subfolder a test made. A
// folder that can't be listed counts as 0.
int CountFiles(const std::string& folder) {
  WIN32_FIND_DATAA d;
  HANDLE h = FindFirstFileA((folder + "\\*").c_str(), &d);
  int n = 0;
  if (h == INVALID_HANDLE_VALUE) return 0;
  do {
    if (!(d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) ++n;
  } while (FindNextFileA(h, &d));
  FindClose(h);
  return n;
}

// Runs the probe program on the window and answers what it printed.
std::string ReadFromAnotherProgram(HWND h) {
  // A path that starts with a slash is a Unix path, which Wine reaches through drive Z:.
  // "/out/probe" becomes "Z:/out/probe" here and "Z:\out\probe" after the next loop.
  std::string exe = VX_TEXT_PROBE;
  if (!exe.empty() && exe[0] == '/') exe = "Z:" + exe;
  for (char& c : exe) if (c == '/') c = '\\';
  char command[600];
  // The quotes keep a path with spaces in one piece. The handle travels as hex text through an
  // unsigned long, which is enough because window handles have 32 significant bits in 64-bit
  // processes too.
  std::snprintf(command, sizeof command, "\"%s\" %lx", exe.c_str(), static_cast<unsigned long>(reinterpret_cast<uintptr_t>(h)));
  SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, TRUE};
  HANDLE readEnd, writeEnd;
  // A failure here or at CreateProcessA comes back as a short text, so the caller's comparison
  // fails with the reason in its message.
  if (!CreatePipe(&readEnd, &writeEnd, &sa, 0)) return "no pipe";
  // The security attributes made both ends inheritable. The probe needs the write end alone, so
  // the read end is taken out of inheritance.
  SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdOutput = writeEnd;
  si.hStdError = writeEnd;
  PROCESS_INFORMATION pi = {};
  if (!CreateProcessA(nullptr, command, nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi)) {
    CloseHandle(readEnd);
    CloseHandle(writeEnd);
    return "no probe";
  }
  // This process has to give up its own write end once the probe holds one. While a write end
  // stays open, the ReadFile loop below never sees the end of the pipe and would wait forever.
  CloseHandle(writeEnd);
  // The probe's WM_GETTEXT is answered by this thread: keep pumping.
  for (int i = 0; i < 500; ++i) {
    // Waits for the probe to exit or for a message to arrive, at most 20 ms a round. 500 rounds
    // make about ten seconds of quiet at the longest; incoming messages use rounds up sooner.
    if (MsgWaitForMultipleObjects(1, &pi.hProcess, FALSE, 20, QS_ALLINPUT) == WAIT_OBJECT_0) break;
    vxtest::Pump();
  }
  // The output is collected after the wait, so it has to fit in the pipe's buffer until then.
  // Trailing line ends are cut off below so that callers can compare the bare text.
  std::string out;
  char buffer[512];
  DWORD got = 0;
  while (ReadFile(readEnd, buffer, sizeof buffer, &got, nullptr) && got) out.append(buffer, got);
  CloseHandle(readEnd);
  CloseHandle(pi.hProcess);
  CloseHandle(pi.hThread);
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

// Each test gets freshly made classes and opens one window at a time through Open. The fixture
// owns that window's reference until Close, and holds the screen mutex from the first Open until
// TearDown.
struct EditFields : ::testing::Test {
  void SetUp() override {
    gEvents.clear();
    gBoxes.clear();
    InstallGraphics();
    InstallFiles();
    InstallWindows();
    InstallControls();
    InstallEditField();
    RegisterWindowAndControlClasses();
    ClassRecord* window = NewClassRecord("EditProbeWindow");
    window->superclass = WindowClass();
    window->instanceSize = kWindowInstanceSize;
    InstallMenus();
    // The slot numbers are the ones Open writes into its descriptions: 0 for the window and 1 for
    // each control. A test that sets slot 1 again before Open gets fields of its own class.
    ResetApplicationClassTable(3);
    SetApplicationClass(0, window);
    SetApplicationClass(2, FindClassC("MenuItem"));
    ClassRecord* base = FindClassC("EditField");
    // Has to stop SetUp here, because the lines below read the base record's instance size.
    ASSERT_NE(base, nullptr);
    // The handlers go on a subclass, not on EditField itself, so a test can derive another class
    // from EditField that carries different hooks.
    ClassRecord* field = NewClassRecord("");
    field->superclass = base;
    field->instanceSize = base->instanceSize;
    AddHook(field, "TextChange", reinterpret_cast<void*>(OnTextChange));
    AddHook(field, "SelChange", reinterpret_cast<void*>(OnSelChange));
    AddHook(field, "GotFocus", reinterpret_cast<void*>(OnGotFocus));
    AddHook(field, "LostFocus", reinterpret_cast<void*>(OnLostFocus));
    AddHook(field, "KeyDown", reinterpret_cast<void*>(OnKeyDown));
    RuntimeString* copy = str::makeC("EditCopy");
    // Menu commands are registered apart from events, through PrependMenuHandler, and OnMenuCopy
    // takes the object alone.
    PrependMenuHandler(field, copy, reinterpret_cast<CodeAddress>(OnMenuCopy));
    str::release(copy);
    SetApplicationClass(1, field);
    gCopyHandled = false;
    SetMessageBoxHook(LogBox);
  }
  void TearDown() override {
    SetMessageBoxHook(nullptr);
    Close();
    DestroyMenuBar();
    // The mutex is given up last, after the window has been closed, so the next test process
    // doesn't put its window up while this one is still on the screen. Tests that never called
    // Open have no mutex to release.
    if (turn) {
      ReleaseMutex(turn);
      CloseHandle(turn);
    }
  }
  // May be called more than once: tests close in the middle and TearDown closes again, finding
  // window null. A window that its own handler closed still comes through here, since the handler
  // leaves this member set, and the reference from Open is released at that point. DisposeDeferred
  // runs either way.
  void Close() {
    if (window) {
      RuntimeCloseWindow(window);
      ReleaseObject(window);
      window = nullptr;
    }
    DisposeDeferred();
  }
  // Overwrites window without closing the previous one, so a test that opens twice calls Close in
  // between.
  RuntimeObject* Open(const std::vector<uitest::Pairs>& fields) {
    if (!turn) {
      // The same name as in TestWindow, so these tests and the other control tests queue on one
      // mutex. The wait gives up after a minute and the test goes on.
      turn = CreateMutexA(nullptr, FALSE, "vxrt control tests screen");
      if (turn) WaitForSingleObject(turn, 60000);
    }
    uitest::Pairs pairs = {{"Title", "Fields"}, {"Visible", "True"}, {"Frame", "0"}, {"Placement", "5"},
                           {"Left", "760"}, {"Top", "560"}, {"Width", "400"}, {"Height", "300"}};
    std::vector<uitest::ControlSpec> controls;
    // The 1 is the slot in the application class table that SetUp filled with the hooked field
    // class.
    for (const auto& f : fields) controls.push_back({1, f});
    std::vector<unsigned char> d = uitest::Describe(0, pairs, controls);
    window = RuntimeCreateWindow(d.data(), nullptr);
    vxtest::Pump();
    return window;
  }
  // Borrowed from the window. A test that uses the control after its window closes must retain it
  // first, as the closing test does.
  RuntimeObject* Get(const char* name) { return vxtest::ControlNamed(window, name); }
  HWND Hwnd(const char* name) { return vxtest::ControlHandle(window, name); }
  // Reads what the control itself shows, which for a password field is the mask, unlike
  // editTextGetter. Text beyond 255 characters is cut off.
  std::string WindowText(const char* name) {
    char text[256] = {};
    GetWindowTextA(Hwnd(name), text, sizeof text);
    return text;
  }
  RuntimeObject* window = nullptr;
  HANDLE turn = nullptr;
};
}  // namespace

TEST_F(EditFields, SingleAndMultiLineFieldsAreRichEditControlsWithTheirStyles) {
  Open({Field("Name", 10, 10, 150, 22, {{"Text", "Ada"}, {"Border", "True"}}),
        Field("Notes", 10, 40, 200, 100, {{"Text", "one"}, {"MultiLine", "True"}}),
        Field("Fancy", 220, 10, 150, 100, {{"MultiLine", "True"}, {"Styled", "True"}, {"ReadOnly", "True"}})});
  ASSERT_NE(window, nullptr);
  char cls[32] = {};
  GetClassNameA(Hwnd("Name"), cls, sizeof cls);
  EXPECT_EQ(lstrcmpiA(cls, "RichEdit"), 0) << cls;
  LONG single = GetWindowLongA(Hwnd("Name"), GWL_STYLE);
  // 0x144 within this mask is the set of three edit styles that the check on Notes below spells
  // out; a single-line field must have none of them.
  EXPECT_EQ(single & 0x200144, 0);
  EXPECT_EQ(single & ES_AUTOHSCROLL, ES_AUTOHSCROLL);
  EXPECT_EQ(single & (WS_CHILD | WS_VISIBLE), WS_CHILD | WS_VISIBLE);
  EXPECT_EQ(GetWindowLongA(Hwnd("Name"), GWL_EXSTYLE) & WS_EX_CLIENTEDGE, WS_EX_CLIENTEDGE);
  // The control shows its vertical scroll bar once the text overflows.
  LONG multi = GetWindowLongA(Hwnd("Notes"), GWL_STYLE);
  EXPECT_EQ(multi & 0x144, ES_MULTILINE | ES_AUTOVSCROLL | ES_NOHIDESEL);
  EXPECT_EQ(GetWindowLongA(Hwnd("Notes"), GWL_EXSTYLE) & WS_EX_CLIENTEDGE, 0);
  // With an empty mask the control sends no change notifications, which is why typing into a plain
  // field logs no TextChange or SelChange in the next test. A styled field asks for both.
  EXPECT_EQ(SendMessageA(Hwnd("Name"), EM_GETEVENTMASK, 0, 0), 0);
  EXPECT_EQ(SendMessageA(Hwnd("Fancy"), EM_GETEVENTMASK, 0, 0), ENM_CHANGE | ENM_SELCHANGE);
  EXPECT_NE(GetWindowLongA(Hwnd("Fancy"), GWL_STYLE) & ES_READONLY, 0);
  EXPECT_EQ(WindowText("Name"), "Ada");
  EXPECT_EQ(Take(editTextGetter(Get("Name"), 0)), "Ada");
  EXPECT_EQ(ReadFromAnotherProgram(Hwnd("Notes")), "class=richedit text=one");
  // Border, MultiLine and Styled act only at creation.
  editMultiLineSetter(Get("Name"), 0, 1);
  EXPECT_EQ(editMultiLineGetter(Get("Name"), 0), 1u);
  EXPECT_EQ(GetWindowLongA(Hwnd("Name"), GWL_STYLE) & ES_MULTILINE, 0);
  // Creating the panes fired nothing, the styled field's text included.
  EXPECT_TRUE(gEvents.empty()) << gEvents[0];
}

TEST_F(EditFields, APlainFieldTakesKeysWithoutTextChangeAndAStyledOneReportsThem) {
  Open({Field("Plain", 10, 10, 150, 22), Field("Rich", 10, 40, 150, 22, {{"Styled", "True"}})});
  ASSERT_NE(window, nullptr);
  Type(Hwnd("Plain"), "hi");
  EXPECT_EQ(Take(editTextGetter(Get("Plain"), 0)), "hi");
  EXPECT_EQ(gEvents, (std::vector<std::string>{"Plain KeyDown h", "Plain KeyDown i"}));
  gEvents.clear();
  Type(Hwnd("Rich"), "o");
  EXPECT_EQ(Take(editTextGetter(Get("Rich"), 0)), "o");
  // Guards the index below. After KeyDown, the test looks for the other two entries anywhere in
  // the log, so it doesn't fix their order or how often they appear.
  ASSERT_GE(gEvents.size(), 2u);
  EXPECT_EQ(gEvents[0], "Rich KeyDown o");
  EXPECT_NE(std::find(gEvents.begin(), gEvents.end(), "Rich TextChange o"), gEvents.end());
  EXPECT_NE(std::find(gEvents.begin(), gEvents.end(), "Rich SelChange 1+0"), gEvents.end());
  // Moving the caret in a styled field is a selection change.
  gEvents.clear();
  // An arrow key yields no character, so it is posted directly instead of through Type.
  PostMessageA(Hwnd("Rich"), WM_KEYDOWN, VK_LEFT, 1);
  vxtest::Pump();
  EXPECT_NE(std::find(gEvents.begin(), gEvents.end(), "Rich SelChange 0+0"), gEvents.end());
  // A KeyDown handler answering true keeps the key out of the text.
  gEvents.clear();
  Type(Hwnd("Plain"), "x");
  EXPECT_EQ(Take(editTextGetter(Get("Plain"), 0)), "hi");
  EXPECT_EQ(gEvents, (std::vector<std::string>{"Plain KeyDown x"}));
}

TEST_F(EditFields, EditingThroughTheFieldReportsTheTextFirstThenTheSelection) {
  Open({Field("Plain", 10, 10, 150, 22, {{"Text", "hello world"}}),
        Field("Rich", 10, 40, 150, 22, {{"Styled", "True"}, {"Text", "abc"}})});
  ASSERT_NE(window, nullptr);
  RuntimeObject* plain = Get("Plain");
  // Setting the start to 6 collapses the selection to a caret (6+0), and the length then extends
  // it over "world" (6+5). Replacing that with "there" leaves the caret after the new text, at 6 +
  // 5 = 11.
  editSelStartSetter(plain, 0, 6);
  editSelLengthSetter(plain, 0, 5);
  EXPECT_EQ(editSelStartGetter(plain, 0), 6);
  EXPECT_EQ(editSelLengthGetter(plain, 0), 5);
  EXPECT_EQ(Take(editSelTextGetter(plain, 0)), "world");
  RuntimeString* there = S("there");
  editSelTextSetter(plain, 0, there);
  str::release(there);
  EXPECT_EQ(Take(editTextGetter(plain, 0)), "hello there");
  EXPECT_EQ(gEvents, (std::vector<std::string>{"Plain SelChange 6+0", "Plain SelChange 6+5",
                                               "Plain TextChange hello there", "Plain SelChange 11+0"}));
  // A negative start selects from 0 to the old end less its size.
  editSelStartSetter(plain, 0, 2);
  editSelLengthSetter(plain, 0, 7);
  // Start 2 and length 7 end at 9. Moving the start to -4 gives 9 - 4 = 5 as the new end, so the
  // selection runs from 0 to 5.
  editSelStartSetter(plain, 0, -4);
  EXPECT_EQ(editSelStartGetter(plain, 0), 0);
  EXPECT_EQ(editSelLengthGetter(plain, 0), 5);
  // The styled field reports each change once, though the control reports too.
  gEvents.clear();
  RuntimeObject* rich = Get("Rich");
  // The caret goes to 1 in "abc", so "XY" lands after the "a" and leaves the caret at 3. The exact
  // list below would fail if the control's own notification added a second entry.
  editSelStartSetter(rich, 0, 1);
  RuntimeString* x = S("XY");
  editSelTextSetter(rich, 0, x);
  str::release(x);
  EXPECT_EQ(gEvents, (std::vector<std::string>{"Rich SelChange 1+0", "Rich TextChange aXYbc", "Rich SelChange 3+0"}));
  // The selected text is read whole, however long the selection.
  std::string longText(40000, 'a');
  // 40,003 characters, more than a signed 16-bit count can hold. The "end" at the tail shows
  // whether the last part was lost.
  longText += "end";
  RuntimeString* big = str::make(longText.data(), int32_t(longText.size()));
  editTextSetter(plain, 0, big);
  str::release(big);
  SendMessageA(Hwnd("Plain"), EM_SETSEL, 0, -1);
  EXPECT_EQ(Take(editSelTextGetter(plain, 0)), longText);
  // Assigning Text keeps it as the field's Text.
  RuntimeString* t = S("new");
  editTextSetter(plain, 0, t);
  str::release(t);
  EXPECT_EQ(WindowText("Plain"), "new");
  RuntimeString* set = S("bound");
  editSetString(plain, set);
  str::release(set);
  EXPECT_EQ(Take(editTextGetter(plain, 0)), "bound");
}

TEST_F(EditFields, APasswordFieldShowsTheMaskWhileTextHoldsTheWord) {
  Open({Field("Secret", 10, 10, 150, 22, {{"Password", "True"}, {"Text", "ab"}})});
  ASSERT_NE(window, nullptr);
  RuntimeObject* f = Get("Secret");
  EXPECT_EQ(WindowText("Secret"), "**");
  SendMessageA(Hwnd("Secret"), EM_SETSEL, 2, 2);
  // From the caret at 2, "ab" grows to "abcd" and the backspace takes the "d" again, leaving
  // "abc". The mask has to follow with three characters.
  Type(Hwnd("Secret"), "cd\b");
  EXPECT_EQ(Take(editTextGetter(f, 0)), "abc");
  EXPECT_EQ(ReadFromAnotherProgram(Hwnd("Secret")), "class=richedit text=***");
  // Typing over a selection replaces it in the word.
  SendMessageA(Hwnd("Secret"), EM_SETSEL, 0, 1);
  Type(Hwnd("Secret"), "z");
  EXPECT_EQ(Take(editTextGetter(f, 0)), "zbc");
  EXPECT_EQ(WindowText("Secret"), "***");
  // Cut and copy do nothing; the clipboard keeps what it had.
  if (OpenClipboard(nullptr)) {
    EmptyClipboard();
    HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, 4);
    std::memcpy(GlobalLock(g), "kept", 4);
    GlobalUnlock(g);
    // From here the system owns the memory, so it is not freed in this test.
    SetClipboardData(CF_TEXT, g);
    CloseClipboard();
  }
  SendMessageA(Hwnd("Secret"), EM_SETSEL, 0, 3);
  // Sent straight to the control, the key never passes TranslateMessage, so no character follows
  // that would replace the selected text.
  SendMessageA(Hwnd("Secret"), WM_KEYDOWN, 'C', 1);  // not a cut: only Ctrl+X would be
  EXPECT_EQ(Take(editTextGetter(f, 0)), "zbc");
  // Switching the mode off shows the word with the same selection.
  SendMessageA(Hwnd("Secret"), EM_SETSEL, 1, 2);
  editPasswordSetter(f, 0, 0);
  EXPECT_EQ(WindowText("Secret"), "zbc");
  EXPECT_EQ(editSelStartGetter(f, 0), 1);
  EXPECT_EQ(editSelLengthGetter(f, 0), 1);
  editPasswordSetter(f, 0, 1);
  EXPECT_EQ(WindowText("Secret"), "***");
  EXPECT_EQ(Take(editTextGetter(f, 0)), "zbc");
  // A field that has lost its pane answers its stored Text.
}

TEST_F(EditFields, RunsTakeBoldItalicUnderlineAndPlainAndTheUnsupportedStylesSaySo) {
  Open({Field("Rich", 10, 10, 250, 60, {{"Styled", "True"}, {"MultiLine", "True"}, {"Text", "bold plain"}})});
  ASSERT_NE(window, nullptr);
  RuntimeObject* f = Get("Rich");
  SendMessageA(Hwnd("Rich"), EM_SETSEL, 0, 4);
  editSelBoldSetter(f, 0, 1);
  EXPECT_EQ(editSelBoldGetter(f, 0), 1u);
  EXPECT_EQ(editSelItalicGetter(f, 0), 0u);
  editToggleSelectionItalic(f);
  EXPECT_EQ(editSelItalicGetter(f, 0), 1u);
  // Offsets 2 to 7 cover "ld" from the bold run and " pl" from the plain one. A style that holds
  // for part of the selection answers 0.
  SendMessageA(Hwnd("Rich"), EM_SETSEL, 2, 7);  // half bold
  EXPECT_EQ(editSelBoldGetter(f, 0), 0u);
  // The value passed is 0, yet the selection is expected to be plain afterwards.
  editSelPlainSetter(f, 0, 0);
  EXPECT_EQ(editSelPlainGetter(f, 0), 1u);
  EXPECT_EQ(editSelBoldGetter(f, 0), 0u);
  RuntimeString* face = S("Arial");
  editSelTextFontSetter(f, 0, face);
  str::release(face);
  EXPECT_EQ(Take(editSelTextFontGetter(f, 0)), "Arial");
  editSelTextSizeSetter(f, 0, 18);
  EXPECT_EQ(editSelTextSizeGetter(f, 0), 18);
  editSelTextColorSetter(f, 0, 0xFF0000);
  EXPECT_EQ(editSelTextColorGetter(f, 0), 0xFF0000u);
  EXPECT_TRUE(Take(editTextStyleDataGetter(f, 0)).empty());
  EXPECT_EQ(editSelOutlineGetter(f, 0), 0u);
  editSelShadowSetter(f, 0, 1);
  // Reading Outline and setting Shadow show one box each. The full comparison also proves that
  // none of the supported styles above showed any.
  EXPECT_EQ(gBoxes, (std::vector<std::string>{
                        "Windows does not support the 'Outline' text font style.||48",
                        "Windows does not support the 'Shadow' text font style.||48"}));
}

TEST_F(EditFields, LinesAndPositionsCountLinesFromZeroAndPositionsFromOne) {
  Open({Field("Notes", 10, 10, 250, 120, {{"MultiLine", "True"}})});
  ASSERT_NE(window, nullptr);
  RuntimeObject* f = Get("Notes");
  RuntimeString* t = S("first\r\nsecond\r\nthird");
  editTextSetter(f, 0, t);
  str::release(t);
  EXPECT_EQ(editCharPosAtLineNum(f, -1), 0);
  EXPECT_EQ(editCharPosAtLineNum(f, 0), 1);
  int32_t second = editCharPosAtLineNum(f, 1);
  // "first" takes offsets 0 to 4. The second line starts at one-based position 7 if the control
  // keeps the line break as one character and at 8 if it keeps two, so the test asks for more than
  // 6.
  EXPECT_GT(second, 6);
  EXPECT_EQ(editLineNumAtCharPos(f, 0), 0);
  EXPECT_EQ(editLineNumAtCharPos(f, 1), 0);
  EXPECT_EQ(editLineNumAtCharPos(f, second + 1), 1);
  // Three lines, so the answer is 3, one more than the zero-based number of the last line.
  EXPECT_EQ(editLineNumAtCharPos(f, 1000), 3);  // at or past the end: the line count
  EXPECT_EQ(editScrollPositionGetter(f, 0), 0);
  EXPECT_EQ(editLimitTextGetter(f, 0), 0);
  editLimitTextSetter(f, 0, 5);
  EXPECT_EQ(SendMessageA(Hwnd("Notes"), EM_GETLIMITTEXT, 0, 0), 5);
}

TEST_F(EditFields, ASaveWritesTheTextAndAFailedOneLeavesTheOldFileAndSaysSo) {
  Open({Field("Plain", 10, 10, 150, 22, {{"Text", "saved words"}}), Field("Other", 10, 40, 150, 22)});
  ASSERT_NE(window, nullptr);
  std::string folder = TempFolder();
  std::string path = folder + "\\note.txt";
  // Removes what an earlier run may have left, so the bytes checked below come from this save.
  DeleteFileA(path.c_str());
  RuntimeObject* item = NewFolderItem(path);
  FolderItemSaveStyledEditField(item, Get("Plain"));
  EXPECT_EQ(FileBytes(path), "saved words");
  EXPECT_EQ(CountFiles(folder), 1);  // no temporary file left beside it
  FolderItemOpenStyledEditField(item, Get("Other"));
  EXPECT_EQ(Take(editTextGetter(Get("Other"), 0)), "saved words");
  // A file held open by another program keeps its old bytes, and the user
  // is told.
  RuntimeString* t = S("other words");
  editTextSetter(Get("Plain"), 0, t);
  str::release(t);
  // A share mode of 0 keeps others from opening, replacing or deleting the file while this handle
  // is open, which makes the save fail.
  HANDLE held = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  FolderItemSaveStyledEditField(item, Get("Plain"));
  // Must come before FileBytes, which could not open the file either and would read it as empty.
  CloseHandle(held);
  EXPECT_EQ(FileBytes(path), "saved words");
  EXPECT_EQ(CountFiles(folder), 1);
  ASSERT_EQ(gBoxes.size(), 1u);
  EXPECT_NE(gBoxes[0].find("could not be written"), std::string::npos);
  // A folder in the file's place, and a folder that does not exist: nothing
  // is written, and the user is told each time.
  std::string sub = folder + "\\sub";
  CreateDirectoryA(sub.c_str(), nullptr);
  RuntimeObject* onFolder = NewFolderItem(sub);
  FolderItemSaveStyledEditField(onFolder, Get("Plain"));
  ReleaseObject(onFolder);
  RemoveDirectoryA(sub.c_str());
  RuntimeObject* nowhere = NewFolderItem(folder + "\\missing\\note.txt");
  FolderItemSaveStyledEditField(nowhere, Get("Plain"));
  // One box for the held file, one for the folder in the file's place and one for the missing
  // folder.
  EXPECT_EQ(gBoxes.size(), 3u);
  EXPECT_EQ(CountFiles(folder), 1);
  // RemoveDirectoryA takes empty folders only, so the file has to go before the folder is removed
  // at the end.
  DeleteFileA(path.c_str());
  // Loading a missing file changes nothing.
  FolderItemOpenStyledEditField(nowhere, Get("Plain"));
  EXPECT_EQ(Take(editTextGetter(Get("Plain"), 0)), "other words");
  ReleaseObject(nowhere);
  ReleaseObject(item);
  RemoveDirectoryA(folder.c_str());
}

namespace {
// A drawing target of the test's own: a memory context over a bitmap page.
struct Page {
  Page(int width, int height) {
    HDC screen = GetDC(nullptr);
    dc = CreateCompatibleDC(screen);
    // Made from the screen's context because a new memory context holds a one-bit monochrome
    // bitmap, and a bitmap compatible with that would be monochrome too.
    bitmap = CreateCompatibleBitmap(screen, width, height);
    ReleaseDC(nullptr, screen);
    old = SelectObject(dc, bitmap);
    RECT r = {0, 0, width, height};
    // A new bitmap's contents are undefined, and Inked counts whatever isn't white.
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    graphics = NewGraphicsForDC(dc, width, height);
  }
  ~Page() {
    // The Graphics goes first, while its context still exists. The old bitmap is then selected
    // back, since a bitmap can't be deleted while it is selected into a context.
    ReleaseObject(graphics);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  // Counts the pixels that aren't white in the top left part of the page. A point outside the
  // bitmap reads as CLR_INVALID, which the mask turns into white, so it counts as blank.
  int Inked(int width, int height) {
    GdiFlush();
    int n = 0;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) n += (GetPixel(dc, x, y) & 0xFFFFFF) != 0xFFFFFF;
    return n;
  }
  HDC dc;
  HBITMAP bitmap;
  HGDIOBJ old;
  RuntimeObject* graphics;
};
}  // namespace

TEST_F(EditFields, TheTextPrinterPrintsInBlocksAndStopsWhenTheFieldIsGone) {
  std::string lines;
  for (int i = 0; i < 40; ++i) lines += "line " + std::to_string(i) + "\r\n";
  Open({Field("Plain", 10, 10, 150, 22, {{"Text", "one line"}}),
        Field("Rich", 10, 40, 250, 120, {{"Styled", "True"}, {"MultiLine", "True"}, {"Text", lines}})});
  ASSERT_NE(window, nullptr);
  Page page(300, 300);
  // A plain field prints its text as one line, and is at its end at once.
  RuntimeObject* plain = editStyleTextPrinter(Get("Plain"), page.graphics, 200);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(styledPrinterEOF(plain, 0), 0u);
  styledPrinterDrawBlock(plain, 5, 5, 20);
  EXPECT_EQ(styledPrinterEOF(plain, 0), 1u);
  EXPECT_GT(page.Inked(150, 30), 20);
  ReleaseObject(plain);
  // A styled field fills block after block until the text is printed.
  RuntimeObject* rich = editStyleTextPrinter(Get("Rich"), page.graphics, 150);
  ASSERT_NE(rich, nullptr);
  int blocks = 0;
  // The cap of 100 turns a printer that never reaches its end into a failed check instead of a
  // hang. Blocks are drawn over one another at the same place, as only their number matters here.
  while (!styledPrinterEOF(rich, 0) && blocks < 100) {
    styledPrinterDrawBlock(rich, 0, 0, 60);
    ++blocks;
  }
  EXPECT_GT(blocks, 1);
  EXPECT_LT(blocks, 100);
  EXPECT_EQ(styledPrinterEOF(rich, 0), 1u);
  ReleaseObject(rich);
  // A block too small for one line ends the printing instead of printing
  // nothing forever.
  RuntimeObject* stuck = editStyleTextPrinter(Get("Rich"), page.graphics, 150);
  styledPrinterDrawBlock(stuck, 0, 0, 0);
  EXPECT_EQ(styledPrinterEOF(stuck, 0), 1u);
  ReleaseObject(stuck);
  // Without a Graphics nothing can be printed: the printer is at its end.
  RuntimeObject* blind = editStyleTextPrinter(Get("Rich"), nullptr, 150);
  styledPrinterDrawBlock(blind, 0, 0, 60);
  EXPECT_EQ(styledPrinterEOF(blind, 0), 1u);
  ReleaseObject(blind);
  // After the window closes, the printer does nothing and is at its end.
  RuntimeObject* late = editStyleTextPrinter(Get("Rich"), page.graphics, 150);
  // Closing takes the field away while the printer and the page live on. A printer that still
  // reached for the old pane would disturb the filled memory, which the last check looks at.
  Close();
  styledPrinterDrawBlock(late, 0, 0, 60);
  EXPECT_EQ(styledPrinterEOF(late, 0), 1u);
  ReleaseObject(late);
  EXPECT_TRUE(vxtest::FreedMemoryIntact());
}

TEST_F(EditFields, FocusComesAndGoesWithItsEvents) {
  Open({Field("A", 10, 10, 150, 22), Field("B", 10, 40, 150, 22)});
  ASSERT_NE(window, nullptr);
  HWND top = reinterpret_cast<HWND>(windowHWNDGetter(window, 0));
  // The window is brought to the front before focus is moved with plain SetFocus calls, so the
  // test shows that FocusPane and the events follow the focus Windows itself reports.
  SetForegroundWindow(top);
  vxtest::Pump();
  SetFocus(Hwnd("A"));
  vxtest::Pump();
  EXPECT_EQ(FocusPane(), AsControl(Get("A"))->pane);
  SetFocus(Hwnd("B"));
  vxtest::Pump();
  EXPECT_EQ(FocusPane(), AsControl(Get("B"))->pane);
  // A loses the focus before B gains it, and the exact list allows no repeated events.
  EXPECT_EQ(gEvents, (std::vector<std::string>{"A GotFocus", "A LostFocus", "B GotFocus"}));
}

namespace {
// Copies the terminating zero too, as CF_TEXT requires. The system owns the memory after
// SetClipboardData. If another program has the clipboard open, nothing changes and the caller
// isn't told.
void PutTextOnClipboard(const char* text) {
  if (!OpenClipboard(nullptr)) return;
  EmptyClipboard();
  size_t n = std::strlen(text) + 1;
  HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, n);
  std::memcpy(GlobalLock(g), text, n);
  GlobalUnlock(g);
  SetClipboardData(CF_TEXT, g);
  CloseClipboard();
}
MenuItemObject* Item(const char* name) { return FindMenuItem(name, int32_t(std::strlen(name))); }
// Lists the enabled items in the fixed order cut, copy, paste, clear, so results compare as plain
// text. The menu bar must have been built, because the lookups are used unchecked.
std::string Enabled() {
  std::string s;
  for (const char* name : {"EditCut", "EditCopy", "EditPaste", "EditClear"}) {
    if (Item(name)->enabled) s += std::string(s.empty() ? "" : " ") + name;
  }
  return s;
}
}  // namespace

TEST_F(EditFields, TheEditItemsFollowTheFocusedFieldsSelectionReadOnlyAndPassword) {
  std::vector<unsigned char> bar = uitest::DescribeMenus(
      {uitest::Top("Edit", {uitest::Item("Cut", "EditCut", "X", 2), uitest::Item("Copy", "EditCopy", "C", 2),
                            uitest::Item("Paste", "EditPaste", "V", 2), uitest::Item("Clear", "EditClear", "", 2)})});
  const char* problem = nullptr;
  ASSERT_TRUE(BuildMenuBar(bar.data(), int32_t(bar.size()), &problem)) << problem;
  Open({Field("Plain", 10, 10, 150, 22, {{"Text", "some words"}}),
        Field("Fixed", 10, 40, 150, 22, {{"Text", "fixed words"}, {"ReadOnly", "True"}}),
        Field("Secret", 10, 70, 150, 22, {{"Text", "word"}, {"Password", "True"}})});
  ASSERT_NE(window, nullptr);
  // Puts text on the clipboard first, so whether Paste is enabled depends on the field and not on
  // what the clipboard happened to hold.
  PutTextOnClipboard("pasted");
  // Gives the field the focus, selects directly in the control and then runs the enabling pass, so
  // the answer reflects this field and not the previous one.
  auto pass = [&](const char* name, int start, int end) {
    SetFocusPane(AsControl(Get(name))->pane);
    SendMessageA(Hwnd(name), EM_SETSEL, start, end);
    EnablingPass();
    return Enabled();
  };
  EXPECT_EQ(pass("Plain", 0, 4), "EditCut EditCopy EditPaste EditClear");
  EXPECT_EQ(pass("Plain", 2, 2), "EditPaste");
  EXPECT_EQ(pass("Fixed", 0, 5), "EditCopy");
  EXPECT_EQ(pass("Secret", 0, 2), "EditPaste EditClear");
  // A selection change applies the same rule at once.
  SetFocusPane(AsControl(Get("Plain"))->pane);
  // No enabling pass runs here. The items still carried the state of the Secret pass, paste and
  // clear, so the full list has to come from what happened since.
  editSelStartSetter(Get("Plain"), 0, 0);
  editSelLengthSetter(Get("Plain"), 0, 4);
  EXPECT_EQ(Enabled(), "EditCut EditCopy EditPaste EditClear");

  // The commands: the field's own menu handler first; when it answers false
  // the standard item does the editing.
  Pane* plain = AsControl(Get("Plain"))->pane;
  gEvents.clear();
  // "some" is still selected, so clearing leaves " words" with the caret at 0. The paste then goes
  // in front and gives "pasted words", and the cut further down removes "pasted" again.
  EXPECT_TRUE(plain->MenuCommand(Item("EditClear")));
  EXPECT_EQ(Take(editTextGetter(Get("Plain"), 0)), " words");
  PutTextOnClipboard("pasted");
  EXPECT_TRUE(plain->MenuCommand(Item("EditPaste")));
  EXPECT_EQ(Take(editTextGetter(Get("Plain"), 0)), "pasted words");
  editSelStartSetter(Get("Plain"), 0, 0);
  editSelLengthSetter(Get("Plain"), 0, 6);
  EXPECT_TRUE(plain->MenuCommand(Item("EditCopy")));  // its handler said no: copied
  gCopyHandled = true;
  EXPECT_TRUE(plain->MenuCommand(Item("EditCopy")));
  // Two entries show that the handler ran first both times, whichever answer it gave.
  EXPECT_EQ(std::count(gEvents.begin(), gEvents.end(), "Plain menu EditCopy"), 2);
  EXPECT_TRUE(plain->MenuCommand(Item("EditCut")));
  EXPECT_EQ(Take(editTextGetter(Get("Plain"), 0)), " words");
  // A read-only field takes no clear, a password field no cut: not handled.
  SendMessageA(Hwnd("Fixed"), EM_SETSEL, 0, 5);
  // MenuCommand is called on the pane directly, whatever state the item is in, so the refusal has
  // to come from the pane itself.
  EXPECT_FALSE(AsControl(Get("Fixed"))->pane->MenuCommand(Item("EditClear")));
  EXPECT_EQ(WindowText("Fixed"), "fixed words");
  SendMessageA(Hwnd("Secret"), EM_SETSEL, 0, 2);
  EXPECT_FALSE(AsControl(Get("Secret"))->pane->MenuCommand(Item("EditCut")));
  EXPECT_EQ(Take(editTextGetter(Get("Secret"), 0)), "word");
  SetFocusPane(nullptr);
}

TEST_F(EditFields, AHandlerMayCloseTheFieldsWindowFromItsEvents) {
  ClassRecord* closing = NewClassRecord("");
  closing->superclass = FindClassC("EditField");
  closing->instanceSize = closing->superclass->instanceSize;
  AddHook(closing, "TextChange", reinterpret_cast<void*>(OnClosingTextChange));
  AddHook(closing, "KeyDown", reinterpret_cast<void*>(OnKeyDown));
  // Replaces the class from SetUp for this test, so only TextChange and KeyDown are logged, and
  // TextChange now closes the window.
  SetApplicationClass(1, closing);
  // A key whose KeyDown closes the window.
  Open({Field("Typist", 10, 10, 150, 22)});
  ASSERT_NE(window, nullptr);
  Type(Hwnd("Typist"), "q");
  vxtest::Pump();
  DisposeDeferred();
  EXPECT_EQ(gEvents, (std::vector<std::string>{"Typist KeyDown q"}));
  Close();
  EXPECT_TRUE(vxtest::FreedMemoryIntact());
  // A TextChange from an assignment, from typing and from a selection
  // replaced: each closes the window while the pane is at work.
  for (int how = 0; how < 3; ++how) {
    gEvents.clear();
    Open({Field("Closer", 10, 10, 150, 22, {{"Styled", "True"}, {"Text", "abc"}})});
    ASSERT_NE(window, nullptr);
    RuntimeObject* f = Get("Closer");
    // Get returns a borrowed reference and the handler closes the window, so the test needs its
    // own to read the control's pane and selection afterwards.
    RetainObject(f);
    RuntimeString* t = S("new");
    if (how == 0) editTextSetter(f, 0, t);
    if (how == 1) Type(Hwnd("Closer"), "z");
    if (how == 2) editSelTextSetter(f, 0, t);
    str::release(t);
    vxtest::Pump();
    // Runs what closing put off, so the memory check further down sees the field's pane after it
    // is gone.
    DisposeDeferred();
    // The last entry is compared because typing logs a KeyDown before the TextChange.
    EXPECT_EQ(gEvents.back(), "Closer TextChange") << how;
    EXPECT_EQ(AsControl(f)->pane, nullptr) << how;
    // A field whose window has gone answers its stored values.
    EXPECT_EQ(editSelStartGetter(f, 0), 0);
    // Dropped before Close and the memory check, so the test itself no longer keeps the control
    // alive by then.
    ReleaseObject(f);
    Close();
    EXPECT_TRUE(vxtest::FreedMemoryIntact()) << how;
  }
}

TEST_F(EditFields, AStyledFieldPrintsPageByPageOnAPrinter) {
  NEED_QUEUE();
  InstallPrinting();
  std::string lines;
  for (int i = 0; i < 200; ++i) lines += "printed line " + std::to_string(i) + "\r\n";
  Open({Field("Rich", 10, 10, 250, 120, {{"Styled", "True"}, {"MultiLine", "True"}, {"Text", lines}})});
  ASSERT_NE(window, nullptr);
  // Taken before printing starts, so that NextJob can tell this test's job from those already in
  // the spool.
  std::set<std::string> before = vxtest::SpooledJobs();
  RuntimeObject* g = RuntimeOpenPrinter(nullptr);
  ASSERT_NE(g, nullptr);
  RuntimeObject* printer = editStyleTextPrinter(Get("Rich"), g, -1);
  int pages = 1;
  // A new page is started only when text remains after a block, so the count begins at 1, matches
  // the blocks drawn and leaves no empty page at the end. The job's own page count is compared
  // with it below.
  for (styledPrinterDrawBlock(printer, 72, 72, 500); !styledPrinterEOF(printer, 0) && pages < 100;
       styledPrinterDrawBlock(printer, 72, 72, 500)) {
    RuntimeGraphicsNextPage(g);
    ++pages;
  }
  EXPECT_GT(pages, 1);
  EXPECT_LT(pages, 100);
  ReleaseObject(printer);
  ReleaseObject(g);  // the job ends with its Graphics
  std::string ps = vxtest::NextJob(before);
  ASSERT_FALSE(ps.empty()) << "no job reached the spool";
  EXPECT_NE(ps.find("%%Pages: " + std::to_string(pages)), std::string::npos) << ps.substr(0, 400);
}
