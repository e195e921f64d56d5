// RuntimeViewWindow: the WindowPane of a window made from a window
// description. It turns the framework's operations into the Window's and its
// controls' events: mouse down and capture, mouse tracking with MouseEnter,
// MouseMove and MouseExit, the lock rules on resize, size limits, activation,
// CancelClose and the close sequence.
#pragma once
#include "ui/panes/pane.h"

namespace vx {
namespace ui {

class RuntimeViewWindow : public WindowPane {
 public:
  // Holds one reference to the Window object and stores itself in it.
  RuntimeViewWindow(RuntimeObject* window, RuntimeObject** variable, int frameKind);
  ~RuntimeViewWindow() override;

  bool MouseDown(int x, int y, int modifiers) override;
  void MouseDrag(int x, int y) override;
  void MouseMove(int x, int y) override;
  void MouseUp(int x, int y) override;
  void Activate() override;
  void Deactivate() override;
  bool AdjustCursor(int x, int y) override;
  void Paint(HDC dc) override;
  void MouseEntered() override;
  void MouseLeft() override;
  void Moved() override;
  void Resized() override;
  void ReportSizeLimits(SizeLimits* limits) override;
  void CloseRequested() override;
  bool WindowKeyDown(int virtualKey, int modifiers) override;
  bool Closing() const override { return closing_; }
  bool HidesTaskbar() const override;
  void Close() override;  // runs the close sequence without asking CancelClose

  RuntimeObject* WindowObjectRef() const { return window_; }
  RuntimeViewWindow* NextView() const { return nextView_; }
  // Keeps a control's object alive until the window closes (a replaced clone
  // whose pane is still in the window).
  void KeepUntilClose(RuntimeObject* control);

 private:
  void ApplyMenuBarVisible();
  RuntimeObject* window_;
  bool closing_ = false;
  bool captured_ = false;
  bool sizeReported_ = false;  // the first size report, of the size made with, came
  RuntimeObject** variable_;
  RuntimeViewWindow* nextView_ = nullptr;
  RuntimeObject** kept_ = nullptr;
  int32_t keptCount_ = 0;
};

RuntimeViewWindow* FirstViewWindow();
int32_t OpenViewWindowCount();
// The view window of a Window object (nil when it is not open).
RuntimeViewWindow* ViewOf(RuntimeObject* window);
// CancelClose then close; false when the window stays open.
bool RequestClose(RuntimeViewWindow* w);

}  // namespace ui
}  // namespace vx
