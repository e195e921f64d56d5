// What an edit field decides without a window: the control's styles from the
// field's properties, selections moved by SelStart and SelLength, the masked
// text of password mode, line and position answers, and the twips rectangle a
// styled block prints into.
#pragma once
#include <cstdint>
#include <string>

namespace vx {
namespace ui {

struct EditStyles {
  uint32_t style;
  uint32_t exStyle;
  uint32_t eventMask;  // 0: none is set
};
// Single-line ES_AUTOHSCROLL; multi-line WS_VSCROLL | ES_NOHIDESEL |
// ES_AUTOVSCROLL | ES_MULTILINE; WS_EX_CLIENTEDGE with a border; a styled
// field asks for ENM_CHANGE | ENM_SELCHANGE.
EditStyles EditStylesFor(bool multiLine, bool border, bool styled);

// A selection as start and end character positions (start <= end, both >= 0).
struct EditRange {
  int32_t start, end;
};
// SelStart = v: from v keeping the length; a negative v selects from 0 to the
// old end minus |v| (0 when that is negative).
EditRange SelectionForStart(EditRange current, int32_t v);
// SelLength = n: from the start to start + n (never before position 0).
EditRange SelectionForLength(EditRange current, int32_t n);

// Password mode shows every character of code 32 or more as the mask.
std::string MaskedText(const std::string& text, char mask);

// CharPosAtLineNum (positions from 1, lines from 0).
int32_t CharPosAtLine(int32_t line, int32_t lineCount, int32_t lineIndex, int32_t textLength);
// LineNumAtCharPos: lineFromChar(v - 1) is asked only when v is inside the text.
bool LineAtCharPosNeedsControl(int32_t v, int32_t textLength);
int32_t LineAtCharPosWithoutControl(int32_t v, int32_t lineCount);

// The twips rectangle a styled block prints into on a page of the given
// device resolution; width or height -1 runs to the page's edge.
struct TwipsRect {
  int32_t left, top, right, bottom;
  int32_t pageRight, pageBottom;
};
TwipsRect BlockRectangle(int32_t x, int32_t y, int32_t width, int32_t height, int32_t horzRes, int32_t vertRes,
                         int32_t logPixelsX, int32_t logPixelsY);

}  // namespace ui
}  // namespace vx
