// Static text drawn by the runtime.
#include "ui/controls/display/display_panes.h"

#include "graphics/text/font_cache.h"
#include "ui/controls/rules/text_rows.h"

namespace vx {
namespace ui {

namespace {
// Paints static text straight into the device context it is given, without a native text control.
// The setters only store values and call Invalidate, so Draw is the one place where text, colour,
// alignment and font come together. Draw has two paths: DrawTextA wraps multi-line text, while
// single-line mode cuts at the breaks in the text and places each piece itself. The pane owns
// font_ and gives it back when it is replaced or when the pane is destroyed.
COLORREF ToColorRef(uint32_t rgb) { return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }
}

StaticTextPane::StaticTextPane(WindowPane* window, int32_t tabPanelIndex, const Rect16& bounds)
    : CustomPane(window, tabPanelIndex, bounds) {}

StaticTextPane::~StaticTextPane() { ReleaseFont(font_); }

void StaticTextPane::SetText(const char* text, int32_t length) {
  // A null text becomes an empty one whatever length says; otherwise exactly length bytes are
  // copied, with no search for a terminating zero.
  text_.assign(text ? text : "", text ? length : 0);
  Invalidate();
}
void StaticTextPane::SetAlign(int32_t align) {
  align_ = align;
  Invalidate();
}
void StaticTextPane::SetTextColor(uint32_t rgb) {
  color_ = rgb;
  Invalidate();
}
void StaticTextPane::SetMultiLine(bool on) {
  multiLine_ = on;
  Invalidate();
}
void StaticTextPane::SetFont(RuntimeString* face, int32_t size, bool bold, bool italic, bool underline) {
  // The new font is acquired before the old one is given up, so asking for the same font again
  // never releases it first.
  HFONT next = AcquireFont(face, size, bold, italic, underline);
  ReleaseFont(font_);
  font_ = next;
  Invalidate();
}

void StaticTextPane::SetLooks(const char* text, int32_t length, int32_t align, uint32_t rgb, bool multiLine,
                              RuntimeString* face, int32_t size, bool bold, bool italic, bool underline,
                              bool redraw) {
  text_.assign(text ? text : "", text ? length : 0);
  align_ = align;
  color_ = rgb;
  multiLine_ = multiLine;
  HFONT next = AcquireFont(face, size, bold, italic, underline);
  ReleaseFont(font_);
  font_ = next;
  if (redraw) Invalidate();
}

void StaticTextPane::Draw(HDC dc) {
  if (!Showing()) return;
  // Without a font of its own the pane draws with the system's stock GUI font.
  HGDIOBJ oldFont = SelectObject(dc, font_ ? static_cast<HGDIOBJ>(font_) : GetStockObject(DEFAULT_GUI_FONT));
  ::SetTextColor(dc, ToColorRef(Enabled() ? color_ : kDisabledTextColor));
  SetBkMode(dc, TRANSPARENT);
  const Rect16& b = Bounds();
  if (multiLine_) {
    static const UINT kFlags[3] = {DT_WORDBREAK | DT_NOPREFIX | DT_LEFT, DT_WORDBREAK | DT_NOPREFIX | DT_CENTER,
                                   DT_WORDBREAK | DT_NOPREFIX | DT_RIGHT};
    // The rectangle's bottom is 32767 rather than the pane's, so DrawTextA wraps at the pane's
    // width but does not cut the text at the pane's height.
    RECT r = {b.left, b.top, b.right, 32767};
    // DrawTextA expects top-left alignment in the device context; baseline alignment would shift
    // the text upwards.
    SetTextAlign(dc, TA_TOP | TA_LEFT);
    // An alignment outside 0 to 2 picks entry 0, left; the single-line path below treats such
    // values the same way.
    DrawTextA(dc, text_.data(), static_cast<int>(text_.size()), &r, kFlags[align_ >= 0 && align_ <= 2 ? align_ : 0]);
    SetTextAlign(dc, TA_BASELINE);
  } else {
    TEXTMETRICA m;
    GetTextMetricsA(dc, &m);
    struct Ctx {
      HDC dc;
      const Rect16* b;
      // With a top of 10, an ascent of 13 and a height of 16, the first baseline is 23 and the
      // next 39.
      int32_t align, baseline, lineHeight;
    } ctx = {dc, &b, align_, b.top + m.tmAscent, m.tmHeight};
    SetTextAlign(dc, TA_BASELINE | TA_LEFT);
    SplitLines(text_.data(), static_cast<int32_t>(text_.size()),
               [](const char* s, int32_t n, void* c) {
                 Ctx* x = static_cast<Ctx*>(c);
                 SIZE size = {0, 0};
                 GetTextExtentPoint32A(x->dc, s, n, &size);
                 int32_t left = x->b->left;
                 int32_t width = x->b->right - x->b->left;
                 if (x->align == 1) left += (width - size.cx) / 2;
                 else if (x->align == 2) left += width - size.cx;
                 TextOutA(x->dc, left, x->baseline, s, n);
                 x->baseline += x->lineHeight;
               },
               &ctx);
  }
  // The caller's font goes back in, so font_ is not still selected in dc when it is released
  // later.
  SelectObject(dc, oldFont);
}

}  // namespace ui
}  // namespace vx
