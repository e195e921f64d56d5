// The panes that show rather than take input: static text, the four shapes,
// canvases and progress bars.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>

#include "runtime/loop/event_loop.h"
#include "ui/controls/control_relay.h"
#include "ui/panes/pane.h"

struct RuntimeString;

namespace vx {
namespace ui {

// Drawn by the runtime: lines broken at CR, LF or CR LF on their own baselines
// (never wrapped), or word-wrapped with MultiLine. Grey while disabled.
class StaticTextPane : public CustomPane {
 public:
  StaticTextPane(WindowPane* window, int32_t tabPanelIndex, const Rect16& bounds);
  ~StaticTextPane() override;
  void Draw(HDC dc) override;
  void SetText(const char* text, int32_t length);
  void SetAlign(int32_t align);      // 0 left, 1 centred, 2 right
  void SetTextColor(uint32_t rgb);   // 0x00RRGGBB
  void SetFont(RuntimeString* face, int32_t size, bool bold, bool italic, bool underline);
  void SetMultiLine(bool on);
  // All of the above at once, redrawn once; not redrawn when the pane's
  // window was just made and has not been painted yet.
  void SetLooks(const char* text, int32_t length, int32_t align, uint32_t rgb, bool multiLine, RuntimeString* face,
                int32_t size, bool bold, bool italic, bool underline, bool redraw = true);
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
  int32_t align_ = 0;
  uint32_t color_ = 0;
  bool multiLine_ = false;
  HFONT font_ = nullptr;
};

// The colour of disabled static text.
constexpr uint32_t kDisabledTextColor = 0x808080;

// Shapes draw through a Graphics on their own rectangle.
class ShapePane : public CustomPane {
 public:
  ShapePane(WindowPane* window, int32_t tabPanelIndex, const Rect16& bounds);
  void Draw(HDC dc) override;
  int32_t borderWidth = 1;
  uint32_t fillColor = 0xFFFFFF, borderColor = 0;  // 0x00RRGGBB

 protected:
  virtual void DrawShape(RuntimeObject* graphics) = 0;
};

class LinePane : public ShapePane {
 public:
  // The pane's bounds are those of the two end points, one pixel wider and taller.
  LinePane(WindowPane* window, int32_t tabPanelIndex, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
  static Rect16 BoundsOf(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
  void SetEnds(int32_t x1, int32_t y1, int32_t x2, int32_t y2);  // moves the pane

 protected:
  void DrawShape(RuntimeObject* graphics) override;

 private:
  int32_t x1_, y1_, x2_, y2_;
};

class RectanglePane : public ShapePane {
 public:
  using ShapePane::ShapePane;
  uint32_t topLeftColor = 0, bottomRightColor = 0;

 protected:
  void DrawShape(RuntimeObject* graphics) override;
};

class OvalPane : public ShapePane {
 public:
  using ShapePane::ShapePane;

 protected:
  void DrawShape(RuntimeObject* graphics) override;
};

class RoundRectanglePane : public ShapePane {
 public:
  using ShapePane::ShapePane;
  int32_t ovalWidth = 10, ovalHeight = 10;

 protected:
  void DrawShape(RuntimeObject* graphics) override;
};

// A canvas: transparent when its class has no Paint handler; drawing hands a
// new Graphics for the canvas to the relay's Paint. Graphics() is the one kept
// for code that draws outside Paint.
class CanvasPane : public CustomPane {
 public:
  CanvasPane(WindowPane* window, int32_t tabPanelIndex, const Rect16& bounds, bool hasPaint, ControlRelay* relay);
  ~CanvasPane() override;
  void Draw(HDC dc) override;
  // Only while enabled; a taken click makes the canvas the mouse-capture pane.
  bool MouseDown(int x, int y, int modifiers) override;
  void MouseDrag(int x, int y) override;
  void MouseUp(int x, int y) override;
  // A new reference to the kept Graphics (made on first use).
  RuntimeObject* Graphics();
  // Draws the backdrop picture before Paint (nil: none); set by the picture layer.
  void (*drawBackdrop)(CanvasPane* pane, HDC dc) = nullptr;

 private:
  ControlRelay* relay_;
  RuntimeObject* graphics_ = nullptr;
};

class ProgressBarPane;

// The moving block of an indeterminate progress bar, laid over the bar.
class ProgressOverlayPane : public CustomPane, public IdleTask {
 public:
  explicit ProgressOverlayPane(ProgressBarPane* bar);
  ~ProgressOverlayPane() override;
  void Draw(HDC dc) override;
  void Run() override;  // one step
  int32_t BlockPosition() const { return position_; }

 private:
  ProgressBarPane* bar_;
  int32_t position_ = 0, step_ = 1;
};

class ProgressBarPane : public NativeControlPane {
 public:
  ProgressBarPane(WindowPane* window, int32_t tabPanelIndex, const Rect16& bounds, int32_t value, int32_t maximum);
  ~ProgressBarPane() override;
  bool MouseDown(int x, int y, int modifiers) override { return false; }
  // The full 32-bit range: 0 to maximum. 0 or less is indeterminate.
  void SetMaximum(int32_t maximum);
  void SetValue(int32_t value);
  int32_t Value() const;
  ProgressOverlayPane* Overlay() const { return overlay_; }

 private:
  friend class ProgressOverlayPane;
  ProgressOverlayPane* overlay_ = nullptr;
};

}  // namespace ui
}  // namespace vx
