// A control's font description turned into a GDI font from the shared font
// cache and sent to a standard control with WM_SETFONT.
#pragma once
#include <windows.h>

#include <cstdint>

struct RuntimeString;

namespace vx {
namespace ui {

// A font as a control's properties describe it.
struct FontRequest {
  RuntimeString* face;
  int32_t size;
  bool bold, italic, underline;
};

class ControlFont {
 public:
  ~ControlFont();
  // face nil or empty keeps the system's control font. Sends the font (redrawn
  // from the second time on); the first is sent even when no font can be made
  // for the description (then the default control font), as the panes that
  // use this make their control without one.
  void Apply(HWND control, RuntimeString* face, int32_t size, bool bold, bool italic, bool underline);
  HFONT Font() const { return font_; }

 private:
  HFONT font_ = nullptr;
  bool sent_ = false;  // a font was sent to the control
};

}  // namespace ui
}  // namespace vx
