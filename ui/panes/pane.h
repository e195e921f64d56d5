// The pane framework: the runtime's object for everything shown in a window.
// A WindowPane owns one top-level Win32 window (class "VXWindow"); every
// control placed in it is a Pane that owns a child window (a standard control,
// or a child of class "VX_Pane") or none at all (drawn by the window).
//
// How a control pane kind plugs in:
//  - Derive from CustomPane (drawn by the runtime: override Draw, MouseDown,
//    MouseDrag, MouseUp, KeyDown, ...) or from NativeControlPane (a standard
//    control: pass its class name and style; override CommandNotification,
//    Notify, HorizontalScroll, VerticalScroll or DrawItem to turn its
//    notifications into events), or from Pane itself for a pane with no window.
//  - Create it from the control class's built-in "CreatePane" hook with
//    `new MyPane(ControlWindowPane(control), control->tabPanelIndex,
//    control->bounds, ...)`, then `pane->AttachControl(control)` and store it in
//    control->pane (ui/windows/control_class.h has a helper doing all three).
//  - Fire the control's events with vx::ui::Fire* (ui/dispatch/fire.h); after a
//    handler returns, stop when window()->Closing() is true.
//  - The window owns its panes: they are deleted when it has closed and no
//    use of it is left (PaneInUse, below). A routine of the pane's that fires
//    an event from outside a window message holds a PaneInUse itself. A pane
//    that wants the keyboard answers true from AcceptsFocus and handles KeyDown.
// Rectangles are in the coordinates of the top-level window's client area.
#pragma once
#include <windows.h>

#include <cstdint>

#include "ui/windows/window_object.h"

namespace vx {
namespace ui {

// Mouse modifiers passed to the mouse and key operations.
constexpr int kModControl = 0x1000;
constexpr int kModShift = 0x200;

// Pane commands.
enum PaneCommand : int {
  kCommandEnable = 5,
  kCommandDisable = 6,
  kCommandShow = 7,
  kCommandHide = 8,
  kCommandActivate = 1000,
  kCommandDeactivate = 1001,
};

struct SizeLimits {
  int32_t minWidth, minHeight, maxWidth, maxHeight;
};

class WindowPane;

class Pane {
 public:
  // Creates the child window (when className is not empty) in the window or,
  // when container is given, inside the container pane. Appends the pane to
  // the window's (or container's) pane list. exStyle is given to the window
  // as it is made (changing it after would be a style change cycle);
  // madeHeight, when not 0, is the height it is made with (a combo box's
  // includes its drop-down list).
  Pane(WindowPane* window, int32_t tabPanelIndex, const Rect16& bounds, DWORD style, const char* className,
       const char* title, Pane* container = nullptr, DWORD exStyle = 0, int32_t madeHeight = 0);

  // The operations, in their fixed order.
  virtual ~Pane();  // destroy: removes the pane from its list, destroys the window
  virtual void GetBounds(Rect16* r) const { *r = bounds_; }
  virtual bool MouseDown(int x, int y, int modifiers);
  virtual bool RightMouseDown(int x, int y, int modifiers);
  virtual void MouseDrag(int x, int y) {}
  virtual void MouseMove(int x, int y) {}
  virtual void MouseUp(int x, int y) {}
  virtual void Activate() {}
  virtual void Deactivate() {}
  virtual void FocusLost() {}
  virtual void FocusGained();
  virtual void SetBounds(const Rect16& r, bool redraw);
  virtual bool KeyDown(int keyCode, int second, int modifiers) { return false; }
  virtual void Command(int code);
  virtual bool AdjustCursor(int x, int y);
  virtual void Invalidate();
  virtual void EnableMenuItems() {}
  virtual bool MenuCommand(void* menuItem) { return false; }
  virtual void Close();  // tears down the pane's Win32 window
  virtual void SetEnabled(bool enabled, bool redraw);
  virtual void SetVisible(bool visible);
  virtual void SetShownByContainer(bool shown);
  // After the listed operations: drawing, the focus and the key routing.
  virtual void Draw(HDC dc) {}
  virtual bool AcceptsFocus() const { return false; }
  virtual void FocusFromKeyboard() {}
  virtual bool IsGroupBox() const { return false; }
  // The focus pane's share of every loop pass (a caret, a live update).
  virtual void Idle() {}
  // The use count of a pane without a window (a WindowPane) fell to 0.
  virtual void LastUseEnded() {}
  // A turn of the mouse wheel (delta in WHEEL_DELTA units, positive away from
  // the user) over the pane or while it has the focus, at a point in window
  // coordinates. False: not handled, and the window offers it on.
  virtual bool MouseWheel(int x, int y, int delta, int modifiers) { return false; }

  void AttachControl(RuntimeObject* control);  // once; a second time is an assertion failure
  RuntimeObject* Control() const { return control_; }
  WindowPane* Window() const { return window_; }
  Pane* Container() const { return container_; }
  HWND Handle() const { return hwnd_; }
  const Rect16& Bounds() const { return bounds_; }
  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  bool Visible() const { return visible_ != 0; }
  bool ShownByContainer() const { return shown_ != 0; }
  bool Enabled() const { return enabled_ != 0; }
  bool Showing() const { return visible_ && shown_; }
  bool Contains(int x, int y) const {
    return x >= bounds_.left && x < bounds_.right && y >= bounds_.top && y < bounds_.bottom;
  }
  int32_t TabPanelIndex() const { return tabPanelIndex_; }
  void SetTabPanelIndex(int32_t i) { tabPanelIndex_ = i; }
  void SetAutoDeactivate(bool on) { autoDeactivate_ = on; }
  void SetPaintingSuppressed(bool on) { paintingSuppressed_ = on; }
  bool PaintingSuppressed() const { return paintingSuppressed_ != 0; }
  void SetBalloonHelp(RuntimeString* help, RuntimeString* disabledHelp);
  HDC PaintDC() const { return paintDC_; }
  void SetPaintDC(HDC dc) { paintDC_ = dc; }

  // The pane list of a window or a container.
  Pane* Next() const { return next_; }
  Pane* Previous() const { return previous_; }
  Pane* FirstInner() const { return firstInner_; }
  Pane* LastInner() const;

  // Use count: positive while code of the framework that may run application
  // code is working with the pane. A use counts for the pane's window too, and
  // no pane of a window is deleted while the window's count is positive: a
  // window closed from a handler takes its Win32 windows down at once and
  // deletes its panes when the last use ends. After Unuse the pane may be gone.
  void Use();
  void Unuse();
  int32_t UseCount() const { return useCount_; }

  // The pane of a window handle: window long 0 of "VXWindow", "VX_Pane" and
  // "VX_MDICHILD" windows, else the "VXInstance" property.
  static Pane* FromHandle(HWND hwnd);

 // Stores the bounds without moving anything.
  void SetBoundsField(const Rect16& r);

  // After its Win32 window went with the top-level window: the pane and those
  // inside it hold no handle, capture, focus or hover any more.
  void ForgetHandles();

 protected:
  void SetHandle(HWND h) { hwnd_ = h; }
  HWND CreateChildWindow(DWORD style, const char* className, const char* title, DWORD exStyle, int32_t madeHeight);
  // Converts window coordinates to the client coordinates of a parent window.
  POINT ToClientOf(HWND parent, int x, int y) const;

 private:
  friend class WindowPane;
  void LinkInto(Pane** first);
  void Unlink();

  RuntimeObject* control_ = nullptr;
  Rect16 bounds_;
  int32_t width_ = 0, height_ = 0;
  int32_t textSize_ = 12;
  WindowPane* window_;
  Pane* container_;
  Pane* next_ = nullptr;
  Pane* previous_ = nullptr;
  Pane* firstInner_ = nullptr;
  int32_t tabPanelIndex_;
  uint8_t visible_ = 1, shown_ = 1, enabled_ = 1, autoDeactivate_ = 0, paintingSuppressed_ = 0;
  HWND hwnd_ = nullptr;
  HDC paintDC_ = nullptr;
  RuntimeString* balloonHelp_ = nullptr;
  RuntimeString* disabledBalloonHelp_ = nullptr;
  int32_t useCount_ = 0;
};

// A pane whose window is of class "VX_Pane": painted by the runtime.
class CustomPane : public Pane {
 public:
  CustomPane(WindowPane* window, int32_t tabPanelIndex, const Rect16& bounds, DWORD style = 0,
             Pane* container = nullptr, DWORD exStyle = 0);
};

// The font of standard controls that are given no font of their own.
HFONT DefaultControlFont();

// A pane whose window is a standard Windows control, subclassed so that its
// mouse downs go through the window's hit-testing first.
class NativeControlPane : public Pane {
 public:
  // A control that is given its own font as it is made passes ownFont, so it
  // is not laid out for the default control font first.
  NativeControlPane(WindowPane* window, int32_t tabPanelIndex, const Rect16& bounds, DWORD style,
                    const char* className, const char* title, Pane* container = nullptr, bool ownFont = false,
                    int32_t madeHeight = 0);
  ~NativeControlPane() override;
  // The pane of a subclassed control's handle, without a window-system call.
  static NativeControlPane* FromControlHandle(HWND hwnd);
  bool MouseDown(int x, int y, int modifiers) override;
  bool RightMouseDown(int x, int y, int modifiers) override;
  void FocusGained() override;
  // The notifications of the control's parent, by message.
  virtual bool CommandNotification(int code) { return false; }
  virtual bool Notify(NMHDR* header) { return false; }
  virtual bool HorizontalScroll(int code) { return false; }
  virtual bool VerticalScroll(int code) { return false; }
  virtual bool DrawItem(DRAWITEMSTRUCT* item) { return false; }
  virtual LRESULT SubclassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  LRESULT CallOriginal(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    return CallWindowProcA(original_, hwnd, msg, wp, lp);
  }

 private:
  WNDPROC original_ = nullptr;
};

// Frame kinds of top-level windows.
enum FrameKind : int { kFrameDocument = 0, kFrameFloating = 1, kFramePlainModal = 2, kFrameMovableModal = 3,
                       kFrameBorderModal = 4, kFrameShadowModal = 5, kFrameFixedDocument = 6,
                       kFrameToolModal = 7, kFrameDocument8 = 8, kFrameGlobalFloating = 9 };
bool FrameKindIsModal(int kind);

class WindowPane : public Pane {
 public:
  // bounds: the client area in screen coordinates. A frame kind above 9 is an
  // assertion failure and is taken as the document frame.
  WindowPane(RuntimeString* title, const Rect16& bounds, int frameKind, bool closeBox, bool growBox, bool zoomBox);
  ~WindowPane() override;

  bool MouseDown(int x, int y, int modifiers) override;
  bool RightMouseDown(int x, int y, int modifiers) override;
  void MouseUp(int x, int y) override {}
  void Activate() override;
  void Deactivate() override;
  void Command(int code) override;
  void Invalidate() override;
  void SetBounds(const Rect16& r, bool redraw) override;
  void Close() override;
  // After the operations of every pane.
  virtual void Paint(HDC dc);
  virtual void MouseEntered() {}
  virtual void MouseLeft() {}
  virtual void Moved() {}
  virtual void Resized() {}
  virtual void ReportSizeLimits(SizeLimits* limits);
  virtual void CloseRequested();
  // The frame's part of the key routing (the untranslated virtual key).
  virtual bool WindowKeyDown(int virtualKey, int modifiers) { return false; }
  virtual bool Closing() const { return false; }
  // While this window is active the taskbar is hidden (its menu bar is).
  virtual bool HidesTaskbar() const { return false; }

  // An MDI child's procedure takes its handle at WM_CREATE, before the
  // creation call returns.
  void AdoptHandle(HWND h) { SetHandle(h); }
  Pane* FirstPane() const { return FirstInner(); }
  Pane* FocusPane() const { return focusPane_; }
  void SetFocusPaneField(Pane* p) { focusPane_ = p; }
  WindowPane* NextWindow() const { return nextWindow_; }
  void SetNextWindow(WindowPane* next) { nextWindow_ = next; }
  int FrameKind() const { return frameKind_; }
  bool Resizable() const { return resizable_ != 0; }
  bool Active() const { return active_ != 0; }
  bool HasMenu() const { return hasMenu_; }
  void SetBackColour(uint32_t rgb);  // 0x00RRGGBB
  bool HasBackColour() const { return hasBackColour_ != 0; }
  COLORREF BackColour() const { return backColour_; }
  void EraseBackground(HDC dc);
  // Hit-testing in z-order: the pane list from its last pane backwards.
  bool DispatchMouseDown(int x, int y, int modifiers, bool right);
  // A wheel turn that the focus pane left: offered to the panes under the
  // point, topmost first.
  bool DispatchMouseWheel(int x, int y, int delta, int modifiers);
  // Screen coordinates of the client area's origin.
  POINT ClientOrigin() const;
  // Reads the client bounds (screen coordinates) from the window.
  Rect16 ReadClientBounds() const;
  // Marks the window to be shown at the next loop pass.
  void MarkToShow(bool on) { toShow_ = on; }
  bool MarkedToShow() const { return toShow_; }
  // Clears the focus, destroys the Win32 window (its children with it) and
  // deletes the panes, deepest first; while the window is in use the panes
  // are deleted when the last use ends.
  void DestroyPanes();
  bool TornDown() const { return tornDown_; }
  // Deletes the window pane now, or, while it is in use, takes it down now and
  // deletes it when the last use ends.
  void DeleteWhenUnused();
  void LastUseEnded() override;

 protected:
  void RemoveFromLists();
  // The menu bar outlives the window that carries it: it is detached before
  // the window goes and given to the next document window.
  void HandOnMenuBar();
  bool removed_ = false;

 private:
  Pane* focusPane_ = nullptr;
  WindowPane* nextWindow_ = nullptr;
  uint8_t frameKind_ = 0;
  uint8_t resizable_ = 0, active_ = 0, hasBackColour_ = 0;
  COLORREF backColour_ = 0xFFFFFF;
  bool hasMenu_ = false;
  bool toShow_ = false;
  bool tornDown_ = false;
  bool panesPending_ = false;
  bool deletePending_ = false;
};

// Holds a use of a pane (and so of its window) for a scope: every entry from
// the window system or the loop into code that may run application code.
class PaneInUse {
 public:
  explicit PaneInUse(Pane* p) : p_(p) {
    if (p_) p_->Use();
  }
  ~PaneInUse() {
    if (p_) p_->Unuse();
  }
  PaneInUse(const PaneInUse&) = delete;
  PaneInUse& operator=(const PaneInUse&) = delete;

 private:
  Pane* p_;
};

// Frame styles of a kind (the table of frame kinds).
struct FrameStyle {
  DWORD style;
  DWORD exStyle;
  bool noGrow;
  bool modal;
  bool mdiChild;
};
FrameStyle FrameStyleOf(int kind);
// The full window style: the frame's style plus the box requests.
DWORD WindowStyleFor(int kind, bool closeBox, bool growBox, bool zoomBox);

// Moves a rectangle by the initial placement rule (0..4); the screen size is
// passed in so the rule is testable.
void ApplyPlacement(int placement, int32_t screenWidth, int32_t screenHeight, Rect16* r);

// Applies the size limits to a proposed window rectangle being dragged by the
// given WMSZ_ edge. nonClientWidth/Height: the frame's non-client sizes.
void ApplySizeLimits(const SizeLimits& limits, int edge, int32_t nonClientWidth, int32_t nonClientHeight, RECT* r);

}  // namespace ui
}  // namespace vx
