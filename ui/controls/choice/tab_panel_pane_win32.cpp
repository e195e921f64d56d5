// Tab panels: tabs from the definition, a 1-based Value, and the pages shown
// by the container.
#include "ui/controls/choice/choice_panes.h"

#include <commctrl.h>

#include "ui/controls/rules/tab_pages.h"
#include "ui/controls/rules/text_rows.h"

namespace vx {
namespace ui {

// Builds a tab control from a text definition and keeps the panes lying on it in step with the
// selected tab. A user's click arrives through Notify and a program's change through SetValue;
// both end in ChangeSequence, which updates the pages before it tells the relay, so a handler
// already finds the new page showing. Construction itself runs no change sequence.
TabPanelPane::TabPanelPane(WindowPane* window, int32_t tabPanelIndex, const Rect16& bounds, const char* definition,
                           int32_t definitionLength, ControlRelay* relay, const FontRequest* font)
    : NativeControlPane(window, tabPanelIndex, bounds, 0, (EnsureCommonControls(), WC_TABCONTROLA), "", nullptr,
                        true),
      relay_(relay) {
  if (font) SetFont(font->face, font->size, font->bold, font->italic, font->underline);
  else if (Handle()) SendMessageA(Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(DefaultControlFont()), FALSE);
  // The tabs go in without drawing each; the control is drawn once after.
  if (Handle()) SendMessageA(Handle(), WM_SETREDRAW, FALSE, 0);
  SplitRows(definition, definitionLength,
            [](const char* s, int32_t n, void* c) {
              HWND h = static_cast<TabPanelPane*>(c)->Handle();
              if (!h) return;
              // The piece is copied because its length is given separately and the tab control
              // needs null-terminated text.
              std::string text(s, n);
              TCITEMA item = {};
              item.mask = TCIF_TEXT;
              item.pszText = &text[0];
              // The present count is the index after the last tab, so tabs keep the order of the
              // definition.
              LRESULT at = SendMessageA(h, TCM_GETITEMCOUNT, 0, 0);
              SendMessageA(h, TCM_INSERTITEMA, at, reinterpret_cast<LPARAM>(&item));
            },
            this);
  if (Handle()) {
    SendMessageA(Handle(), WM_SETREDRAW, TRUE, 0);
    // Turning drawing on again does not repaint what was held back.
    InvalidateRect(Handle(), nullptr, TRUE);
  }
}

bool TabPanelPane::Notify(NMHDR* header) {
  if (header->code != static_cast<UINT>(TCN_SELCHANGE)) return false;
  ChangeSequence();
  return true;
}

// TCM_GETCURSEL gives -1 when no tab is selected, so the result is then 0, as it is without a
// window.
int32_t TabPanelPane::Value() const {
  return Handle() ? static_cast<int32_t>(SendMessageA(Handle(), TCM_GETCURSEL, 0, 0)) + 1 : 0;
}

void TabPanelPane::SetValue(int32_t value) {
  if (Handle()) SendMessageA(Handle(), TCM_SETCURSEL, value - 1, 0);
  ChangeSequence();
}

void TabPanelPane::UpdatePages() {
  if (!Window()) return;
  int32_t value = Value();
  for (Pane* p = Window()->FirstPane(); p; p = p->Next()) {
    // Membership is decided by bounds, not by parent window, so every pane of the window is looked
    // at.
    if (p == this || !OnTabPanel(p->Bounds(), Bounds())) continue;
    bool shown = ShownOnPage(p->TabPanelIndex(), value);
    if (p->ShownByContainer() != shown) p->SetShownByContainer(shown);
  }
}

void TabPanelPane::ChangeSequence() {
  UpdatePages();
  if (relay_) relay_->Changed();
}

void TabPanelPane::SetFont(RuntimeString* face, int32_t size, bool bold, bool italic, bool underline) {
  font_.Apply(Handle(), face, size, bold, italic, underline);
}

}  // namespace ui
}  // namespace vx
