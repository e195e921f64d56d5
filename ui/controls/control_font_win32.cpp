// Control fonts from the font cache, and loading the common controls.
#include "ui/controls/control_font.h"

#include <commctrl.h>

#include "base/strings/string.h"
#include "graphics/text/font_cache.h"
#include "ui/controls/control_relay.h"
#include "ui/panes/pane.h"

namespace vx {
namespace ui {

ControlFont::~ControlFont() { ReleaseFont(font_); }

void ControlFont::Apply(HWND control, RuntimeString* face, int32_t size, bool bold, bool italic, bool underline) {
  HFONT next = AcquireFont(face, size, bold, italic, underline);
  // The first font is applied as the control is made, before its first paint:
  // redrawing then would only paint it twice.
  BOOL redraw = sent_ ? TRUE : FALSE;
  // A control made without a font (the pane waits for this one) that cannot
  // have it gets the default control font instead.
  HFONT sent = next ? next : sent_ ? nullptr : DefaultControlFont();
  if (control && sent) {
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(sent), redraw);
    sent_ = true;
  }
  ReleaseFont(font_);
  font_ = next;
}

void EnsureCommonControls() {
  static bool loaded = false;
  if (loaded) return;
  INITCOMMONCONTROLSEX init = {sizeof init, ICC_PROGRESS_CLASS | ICC_BAR_CLASSES | ICC_TAB_CLASSES};
  InitCommonControlsEx(&init);
  loaded = true;
}

}  // namespace ui
}  // namespace vx
