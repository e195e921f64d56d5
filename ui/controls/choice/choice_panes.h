// Pop-up menus (a drop-down list "COMBOBOX"), contextual menus (a Win32
// pop-up menu, not a pane) and tab panels ("SysTabControl32") with their pages.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>

#include "ui/controls/control_font.h"
#include "ui/controls/control_relay.h"
#include "ui/panes/pane.h"

namespace vx {
namespace ui {

// The drop-down list's height below the selection field. Windows takes the
// height a drop-down list box is created or moved with as that of the field
// and the open list together, and sizes the field itself from its font; so the
// window is always given the field's height plus this, whatever the control's
// Height, at creation and at every move or resize.
constexpr int32_t kDropDownListHeight = 200;

class PopupMenuPane : public NativeControlPane {
 public:
  PopupMenuPane(WindowPane* window, int32_t tabPanelIndex, const Rect16& bounds, ControlRelay* relay);
  ~PopupMenuPane() override;
  bool CommandNotification(int code) override;  // CBN_SELCHANGE
  void SetBounds(const Rect16& r, bool redraw) override;
  // Rows are 0-based; callers check them against RowCount first.
  void AddRows(const char* initialValue, int32_t length);  // split at carriage returns
  void AddRow(const char* text);
  void AddSeparator() { AddRow("-"); }
  void InsertRow(int32_t row, const char* text);
  void RemoveRow(int32_t row);
  void DeleteAllRows();
  int32_t RowCount() const;
  std::string Row(int32_t row) const;
  void SetRow(int32_t row, const char* text);  // keeps the row's tag
  RuntimeObject* RowTag(int32_t row) const;    // borrowed
  void SetRowTag(int32_t row, RuntimeObject* tag);  // keeps a reference
  int32_t ListIndex() const;  // -1: none
  // CB_SETCURSEL, then the change sequence.
  void SetListIndex(int32_t index);
  std::string Text() const;  // of the selected row, empty when none
  void SetFont(RuntimeString* face, int32_t size, bool bold, bool italic, bool underline);

 private:
  void ChangeSequence();
  int32_t FieldHeight() const;
  ControlRelay* relay_;
  bool inChange_ = false;
  ControlFont font_;
};

// Command numbers: rows from 4000 up, separators 5.
constexpr int32_t kFirstMenuRowCommand = 4000;
constexpr int32_t kMenuSeparatorCommand = 5;
// TrackPopupMenu flags: return the command and send no notification, so the
// chosen row never also reaches the menu dispatcher as a WM_COMMAND.
constexpr UINT kContextualMenuFlags = TPM_RETURNCMD | TPM_NONOTIFY;
static_assert(kContextualMenuFlags == 0x180, "contextual menu flags");

class ContextualMenu {
 public:
  ~ContextualMenu() { Reset(); }
  void Reset();  // destroys the menu; numbering starts again
  void AddRow(const char* text);
  void AddSeparator();
  // Shows the menu at (x, y) in screen coordinates owned by `owner`; true
  // with the chosen row's text when one was chosen.
  bool Open(HWND owner, int32_t x, int32_t y, std::string* chosen);
  HMENU Menu() const { return menu_; }

 private:
  HMENU menu_ = nullptr;
  int32_t next_ = kFirstMenuRowCommand;
};

class TabPanelPane : public NativeControlPane {
 public:
  // The font (without one, the default control font) goes in before the
  // tabs, so they are laid out once.
  TabPanelPane(WindowPane* window, int32_t tabPanelIndex, const Rect16& bounds, const char* definition,
               int32_t definitionLength, ControlRelay* relay, const FontRequest* font = nullptr);
  bool Notify(NMHDR* header) override;  // TCN_SELCHANGE
  int32_t Value() const;  // 1 for the first tab
  // TCM_SETCURSEL with value - 1, then the change sequence.
  void SetValue(int32_t value);
  // Shows exactly the controls inside the panel whose TabPanelIndex is Value.
  void UpdatePages();
  void SetFont(RuntimeString* face, int32_t size, bool bold, bool italic, bool underline);

 private:
  void ChangeSequence();
  ControlRelay* relay_;
  ControlFont font_;
};

}  // namespace ui
}  // namespace vx
