// Sliders ("msctls_trackbar32") and scroll bars ("SCROLLBAR"): a range, a
// value read back after every change, and ValueChanged when it moved.
#pragma once
#include <windows.h>

#include <cstdint>

#include "ui/controls/control_relay.h"
#include "ui/panes/pane.h"

namespace vx {
namespace ui {

class RangePane : public NativeControlPane {
 public:
  RangePane(WindowPane* window, int32_t tabPanelIndex, const Rect16& bounds, DWORD style, const char* className,
            ControlRelay* relay, Pane* container = nullptr);
  virtual int32_t Minimum() const = 0;
  virtual int32_t Maximum() const = 0;
  virtual int32_t Value() const = 0;
  virtual void SetMinimum(int32_t v) = 0;
  virtual void SetMaximum(int32_t v) = 0;
  virtual void SetValue(int32_t v) = 0;
  // The values the control is made with. A scroll bar sets them without
  // drawing (its new window is drawn whole by its first paint); a trackbar
  // places its thumb only for a change that is drawn, so a slider draws them.
  void SetDesignValues(int32_t minimum, int32_t maximum, int32_t value) {
    redraw_ = false;
    SetMinimum(minimum);
    SetMaximum(maximum);
    SetValue(value);
    redraw_ = true;
  }
  // The relay starts listening from the present value.
  void SetRelay(ControlRelay* relay) {
    relay_ = relay;
    lastReported_ = Value();
  }
  int32_t lineStep = 1, pageStep = 10;
  bool liveScroll = false;

 protected:
  // Reads the value back and reports it when it differs from the last one.
  void Report();
  ControlRelay* relay_;
  int32_t lastReported_ = 0;
  bool redraw_ = true;  // a change is drawn
};

class SliderPane : public RangePane {
 public:
  // TBS_NOTICKS when wider than tall, TBS_VERT | TBS_NOTICKS otherwise.
  SliderPane(WindowPane* window, int32_t tabPanelIndex, const Rect16& bounds, ControlRelay* relay);
  int32_t Minimum() const override;
  int32_t Maximum() const override;
  int32_t Value() const override;
  void SetMinimum(int32_t v) override;
  void SetMaximum(int32_t v) override;
  void SetValue(int32_t v) override;
  bool HorizontalScroll(int code) override { return Scrolled(code); }
  bool VerticalScroll(int code) override { return Scrolled(code); }

 private:
  bool Scrolled(int code);
};

class ScrollBarPane : public RangePane {
 public:
  // SBS_HORZ when wider than tall, SBS_VERT otherwise; inside the container
  // pane when one is given (a list's own scroll bar).
  ScrollBarPane(WindowPane* window, int32_t tabPanelIndex, const Rect16& bounds, ControlRelay* relay,
                Pane* container = nullptr);
  int32_t Minimum() const override;
  int32_t Maximum() const override;
  int32_t Value() const override;
  void SetMinimum(int32_t v) override;
  void SetMaximum(int32_t v) override;
  void SetValue(int32_t v) override;
  bool HorizontalScroll(int code) override { return Scrolled(code); }
  bool VerticalScroll(int code) override { return Scrolled(code); }

 private:
  bool Scrolled(int code);
  void Redraw();
};

}  // namespace ui
}  // namespace vx
