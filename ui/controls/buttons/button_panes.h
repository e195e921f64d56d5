// The panes of push buttons, check boxes and radio buttons (an outer
// "VX_Pane" placed by the container rule, holding the standard "BUTTON" as
// its only inner pane) and of group boxes (a "BUTTON" that holds controls).
#pragma once
#include <windows.h>

#include <cstdint>

#include "ui/controls/control_font.h"
#include "ui/controls/control_relay.h"
#include "ui/panes/pane.h"

namespace vx {
namespace ui {

class ButtonPane;

// The standard control inside a button pane; its notifications go to the outer pane.
class InnerButtonPane : public NativeControlPane {
 public:
  InnerButtonPane(ButtonPane* outer, DWORD style, const char* caption);
  bool CommandNotification(int code) override;

 private:
  ButtonPane* outer_;
};

class ButtonPane : public CustomPane {
 public:
  ButtonPane(WindowPane* window, int32_t tabPanelIndex, const Rect16& bounds, DWORD buttonStyle,
             const char* caption, ControlRelay* relay);
  HWND Button() const { return inner_ ? inner_->Handle() : nullptr; }
  InnerButtonPane* Inner() const { return inner_; }
  void SetCaption(const char* caption);
  void SetFont(RuntimeString* face, int32_t size, bool bold, bool italic, bool underline);
  void SetBounds(const Rect16& r, bool redraw) override;
  void SetEnabled(bool enabled, bool redraw) override;
  bool AcceptsFocus() const override { return true; }
  void FocusGained() override;
  virtual void Clicked() = 0;  // BN_CLICKED
  virtual void FocusNotified();  // BN_SETFOCUS

 protected:
  ControlRelay* relay_;

 private:
  InnerButtonPane* inner_ = nullptr;
  ControlFont font_;
};

class PushButtonPane : public ButtonPane {
 public:
  PushButtonPane(WindowPane* window, int32_t tabPanelIndex, const Rect16& bounds, const char* caption,
                 ControlRelay* relay);
  void Clicked() override { Push(); }
  // BN_CLICKED, Push and the Return and Escape keys: only while enabled.
  void Push();
  void SetDefault(bool on) { default_ = on; }
  void SetCancel(bool on) { cancel_ = on; }
  bool IsDefault() const { return default_; }
  bool IsCancel() const { return cancel_; }
  // Looks like the default button or not; sends BM_SETSTYLE only on a change.
  void ShowAsDefault(bool on);
  void FocusGained() override;
  void FocusLost() override;
  // The look of every push button of the window: the focused pane when it is
  // a push button, else the window's Default button, looks like the default.
  static void UpdateDefaultLooks(WindowPane* window);
  // The window's Default and Cancel buttons (showing and enabled), or nil.
  static PushButtonPane* DefaultOf(WindowPane* window);
  static PushButtonPane* CancelOf(WindowPane* window);

 private:
  bool default_ = false, cancel_ = false;
};

class CheckBoxPane : public ButtonPane {
 public:
  CheckBoxPane(WindowPane* window, int32_t tabPanelIndex, const Rect16& bounds, const char* caption, bool value,
               ControlRelay* relay);
  // The control does not toggle by itself: a click sets the other state.
  void Clicked() override;
  bool Value() const;
  // Every change of state, also to the present one, tells the relay.
  void SetValue(bool on);
};

class RadioButtonPane : public ButtonPane {
 public:
  RadioButtonPane(WindowPane* window, int32_t tabPanelIndex, const Rect16& bounds, const char* caption, bool value,
                  ControlRelay* relay);
  void Clicked() override { SetValue(true); }
  bool Value() const;
  // True checks this one and unchecks the others of its group; false only
  // unchecks this one.
  void SetValue(bool on);
  // Asked by a radio button of the group that was checked.
  void UncheckForGroup();
};

// A group box: contains the controls created inside it after it, and passes
// their notifications on, as the window would.
class GroupBoxPane : public NativeControlPane {
 public:
  GroupBoxPane(WindowPane* window, int32_t tabPanelIndex, const Rect16& bounds, const char* caption);
  bool IsGroupBox() const override { return true; }
  LRESULT SubclassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) override;
  void SetCaption(const char* caption);
  void SetFont(RuntimeString* face, int32_t size, bool bold, bool italic, bool underline);

 private:
  ControlFont font_;
};

}  // namespace ui
}  // namespace vx
