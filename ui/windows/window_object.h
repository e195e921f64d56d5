// The instance layouts of the built-in Window and Control classes. Compiled
// applications subclass them and place their own fields after these, so every
// offset is pinned below; kWindowInstanceSize and kControlInstanceSize are the
// instance sizes the class records carry.
#pragma once
#include <cstddef>
#include <cstdint>

#include "runtime/objects/object_layout.h"

namespace vx {
// Describes how window and control instances lie in memory, as plain structs that both begin with
// the RuntimeObject header. Because of that shared start, AsWindow and AsControl can turn a
// general object pointer into the specific one with a cast. The two link to each other through
// panes: a window points to its WindowPane, and a control points to its own Pane, the pane of its
// window and the Window object. The property tables address several of these fields by byte
// offset, so the static_asserts guard those numbers too.
struct NameMap;
namespace ui {

// Rectangles are four signed 16-bit values: top, left, bottom, right.
struct Rect16 {
  // Top comes before left, unlike the Win32 RECT, so brace initialisers must follow this order.
  // Width is right minus left: {20, 10, 220, 310} is 300 wide and 200 high.
  int16_t top, left, bottom, right;
};
static_assert(sizeof(Rect16) == 8, "rectangle layout");

class Pane;
class WindowPane;
struct ControlTemplate;

// The destructor releases the strings, backdrop, graphics, mouseCursor and the values in members,
// so whoever stores into those fields must hand over a counted reference.
struct WindowObject {
  RuntimeObject header;
  uint8_t visible, closeBox, growIcon, zoomIcon;  // 24
  WindowPane* pane;                               // 28: nil while not open
  RuntimeObject* graphics;                        // 32: its one Graphics, made on first request
  Rect16 bounds;                                  // 36: client area, screen coordinates
  Rect16 lastBounds;                              // 44: as last seen by resizing
  // Filled when full-screen mode is switched on and read when it is switched off.
  Rect16 fullScreenBounds;                        // 52: before full-screen mode
  RuntimeString* title;                           // 60
  RuntimeObject* backdrop;                        // 64: Picture
  // Holds four bytes so that frame stays at 72.
  uint32_t reservedWord;                          // 68
  int32_t frame;                                  // 72
  int32_t placement;                              // 76
  uint32_t backColor;                             // 80: 0x00RRGGBB
  // Two bytes each, at 84, 86, 88 and 90; these are the offsets the MinWidth to MaxHeight
  // properties pass to paneShortGetter.
  int16_t minWidth, minHeight, maxWidth, maxHeight;  // 84
  RuntimeObject* mouseCursor;                     // 92
  RuntimeString* balloonHelp;                     // 96
  // With pad these are four bytes, which puts the next pointer at 104 without hidden padding.
  uint8_t hasBackColor, menuBarVisible, fullScreen, pad;  // 100
  RuntimeString* floaterProcess;                  // 104
  int32_t macProcId;                              // 108
  NameMap* members;                               // 112: the member dictionary
  ControlTemplate* templates;                     // 116: newest first
};
// The last pointer starts at 116 and takes 4 bytes, giving 120.
constexpr uint32_t kWindowInstanceSize = 120;
// This and the offsets below hold only where pointers are 4 bytes, so a 64-bit build stops here
// instead of running with shifted fields.
static_assert(sizeof(WindowObject) == kWindowInstanceSize, "Window instance size");
static_assert(offsetof(WindowObject, visible) == 24, "Window: Visible");
static_assert(offsetof(WindowObject, pane) == 28, "Window: pane");
static_assert(offsetof(WindowObject, graphics) == 32, "Window: Graphics");
static_assert(offsetof(WindowObject, bounds) == 36, "Window: bounds");
static_assert(offsetof(WindowObject, lastBounds) == 44, "Window: last bounds");
static_assert(offsetof(WindowObject, fullScreenBounds) == 52, "Window: full-screen bounds");
static_assert(offsetof(WindowObject, title) == 60, "Window: Title");
static_assert(offsetof(WindowObject, backdrop) == 64, "Window: Backdrop");
static_assert(offsetof(WindowObject, frame) == 72, "Window: Frame");
static_assert(offsetof(WindowObject, placement) == 76, "Window: Placement");
static_assert(offsetof(WindowObject, backColor) == 80, "Window: BackColor");
static_assert(offsetof(WindowObject, minWidth) == 84, "Window: MinWidth");
static_assert(offsetof(WindowObject, maxHeight) == 90, "Window: MaxHeight");
static_assert(offsetof(WindowObject, mouseCursor) == 92, "Window: MouseCursor");
static_assert(offsetof(WindowObject, balloonHelp) == 96, "Window: BalloonHelp");
static_assert(offsetof(WindowObject, hasBackColor) == 100, "Window: HasBackColor");
static_assert(offsetof(WindowObject, fullScreen) == 102, "Window: FullScreen");
static_assert(offsetof(WindowObject, floaterProcess) == 104, "Window: FloaterProcess");
static_assert(offsetof(WindowObject, macProcId) == 108, "Window: MacProcId");
static_assert(offsetof(WindowObject, members) == 112, "Window: members");
static_assert(offsetof(WindowObject, templates) == 116, "Window: templates");

// The array index of a control that is not in a control array.
constexpr int32_t kNoIndex = INT32_MIN;

// The destructor releases name, both help strings and mouseCursor, but neither windowObject nor
// enclosingCanvas.
struct ControlObject {
  RuntimeObject header;        // header.window holds the Window object
  uint32_t reserved;           // 24
  Pane* pane;                  // 28: nil until CreatePane ran
  RuntimeString* name;         // 32
  int32_t index;               // 36: kNoIndex outside arrays
  int32_t tabPanelIndex;       // 40
  // Six single bytes at 44 to 49. SetControlFlag stores 0 or 1 in such fields.
  uint8_t visible, enabled, autoDeactivate, mouseInside, created, cloned;  // 44
  uint8_t lockLeft, lockTop, lockRight, lockBottom;                        // 50
  // Starts at 54, which suits 16-bit members, and ends at 62; the compiler then adds two bytes so
  // that windowPane lands on 64.
  Rect16 bounds;               // 54: window coordinates
  WindowPane* windowPane;      // 64
  RuntimeObject* windowObject; // 68
  RuntimeObject* mouseCursor;  // 72
  RuntimeString* balloonHelp;  // 76
  RuntimeString* disabledBalloonHelp;  // 80
  RuntimeObject* enclosingCanvas;      // 84
};
// The pointer at 84 plus its 4 bytes gives 88.
constexpr uint32_t kControlInstanceSize = 88;
static_assert(sizeof(ControlObject) == kControlInstanceSize, "Control instance size");
static_assert(offsetof(ControlObject, pane) == 28, "Control: pane");
static_assert(offsetof(ControlObject, name) == 32, "Control: Name");
static_assert(offsetof(ControlObject, index) == 36, "Control: Index");
static_assert(offsetof(ControlObject, tabPanelIndex) == 40, "Control: TabPanelIndex");
static_assert(offsetof(ControlObject, visible) == 44, "Control: Visible");
static_assert(offsetof(ControlObject, enabled) == 45, "Control: Enabled");
static_assert(offsetof(ControlObject, autoDeactivate) == 46, "Control: AutoDeactivate");
static_assert(offsetof(ControlObject, mouseInside) == 47, "Control: mouse inside");
static_assert(offsetof(ControlObject, created) == 48, "Control: created");
static_assert(offsetof(ControlObject, cloned) == 49, "Control: cloned");
static_assert(offsetof(ControlObject, lockLeft) == 50, "Control: LockLeft");
static_assert(offsetof(ControlObject, lockBottom) == 53, "Control: LockBottom");
static_assert(offsetof(ControlObject, bounds) == 54, "Control: bounds");
static_assert(offsetof(ControlObject, windowPane) == 64, "Control: window pane");
static_assert(offsetof(ControlObject, windowObject) == 68, "Control: Window");
static_assert(offsetof(ControlObject, mouseCursor) == 72, "Control: MouseCursor");
static_assert(offsetof(ControlObject, balloonHelp) == 76, "Control: BalloonHelp");
static_assert(offsetof(ControlObject, disabledBalloonHelp) == 80, "Control: DisabledBalloonHelp");
static_assert(offsetof(ControlObject, enclosingCanvas) == 84, "Control: enclosing Canvas");

// The cast checks nothing. Callers must know the class already, for example through
// IsWindowObject, or they read unrelated memory as window fields.
inline WindowObject* AsWindow(RuntimeObject* o) { return reinterpret_cast<WindowObject*>(o); }
inline ControlObject* AsControl(RuntimeObject* o) { return reinterpret_cast<ControlObject*>(o); }

}  // namespace ui
}  // namespace vx
