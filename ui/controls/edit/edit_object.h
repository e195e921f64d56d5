// The EditField instance layout after the 88 bytes of Control and
// RectControl. Compiled applications subclass it and place their own fields
// after these, so every offset is pinned.
#pragma once
#include <cstddef>
#include <cstdint>

#include "runtime/objects/object_layout.h"
#include "ui/controls/classes/control_objects.h"
#include "ui/windows/window_object.h"

namespace vx {
namespace ui {

class EditNotifier;

struct EditFieldObject {
  ControlObject control;
  FontDescription font;               // 88: TextFont, TextSize, Bold, Italic, Underline
  EditNotifier* notifier;             // 100
  uint8_t border, multiLine, scrollBar, readOnly;  // 104
  RuntimeString* text;                // 108: design text, then the last text assigned
  int32_t limitText;                  // 112: 0 is the control's default
  uint32_t backColor, textColor;      // 116: 0x00RRGGBB
  uint8_t suppressTextChange;         // 124: while TextChange runs and while the pane is made
  uint8_t suppressSelChange;          // 125
  uint8_t password, styled;           // 126
  uint8_t acceptTabs, liveUpdate, useFocusRing;  // 128: stored only
  uint8_t pad2;
};
static_assert(sizeof(EditFieldObject) == 132, "EditField size");
static_assert(offsetof(EditFieldObject, font) + offsetof(FontDescription, face) == 88, "EditField: TextFont");
static_assert(offsetof(EditFieldObject, font) + offsetof(FontDescription, size) == 92, "EditField: TextSize");
static_assert(offsetof(EditFieldObject, font) + offsetof(FontDescription, bold) == 94, "EditField: Bold");
static_assert(offsetof(EditFieldObject, font) + offsetof(FontDescription, underline) == 96, "EditField: Underline");
static_assert(offsetof(EditFieldObject, notifier) == 100, "EditField: notifier");
static_assert(offsetof(EditFieldObject, border) == 104, "EditField: Border");
static_assert(offsetof(EditFieldObject, multiLine) == 105, "EditField: MultiLine");
static_assert(offsetof(EditFieldObject, scrollBar) == 106, "EditField: ScrollBar");
static_assert(offsetof(EditFieldObject, readOnly) == 107, "EditField: ReadOnly");
static_assert(offsetof(EditFieldObject, text) == 108, "EditField: Text");
static_assert(offsetof(EditFieldObject, limitText) == 112, "EditField: LimitText");
static_assert(offsetof(EditFieldObject, backColor) == 116, "EditField: BackColor");
static_assert(offsetof(EditFieldObject, textColor) == 120, "EditField: TextColor");
static_assert(offsetof(EditFieldObject, suppressTextChange) == 124, "EditField: suppress TextChange");
static_assert(offsetof(EditFieldObject, suppressSelChange) == 125, "EditField: suppress SelChange");
static_assert(offsetof(EditFieldObject, password) == 126, "EditField: Password");
static_assert(offsetof(EditFieldObject, styled) == 127, "EditField: Styled");
static_assert(offsetof(EditFieldObject, acceptTabs) == 128, "EditField: AcceptTabs");
static_assert(offsetof(EditFieldObject, liveUpdate) == 129, "EditField: LiveUpdate");
static_assert(offsetof(EditFieldObject, useFocusRing) == 130, "EditField: UseFocusRing");

class EditPane;

// StyledTextPrinter: prints a field's text in blocks into a Graphics.
struct StyledPrinterObject {
  RuntimeObject header;
  RuntimeObject* graphics;  // 24: one reference held
  int32_t width;            // 28
  int32_t position;         // 32: the next character to print
  EditPane* pane;           // 36: nil once the field's pane is gone
  uint8_t started;          // 40: 1 from creation
  uint8_t eof;              // 41
  uint8_t pad[2];
  StyledPrinterObject* nextOfPane;  // 44: the pane's printers, so it can detach them
};
static_assert(sizeof(StyledPrinterObject) == 48, "StyledTextPrinter size");
static_assert(offsetof(StyledPrinterObject, graphics) == 24, "StyledTextPrinter: Graphics");
static_assert(offsetof(StyledPrinterObject, width) == 28, "StyledTextPrinter: Width");
static_assert(offsetof(StyledPrinterObject, position) == 32, "StyledTextPrinter: position");
static_assert(offsetof(StyledPrinterObject, pane) == 36, "StyledTextPrinter: pane");
static_assert(offsetof(StyledPrinterObject, started) == 40, "StyledTextPrinter: started");
static_assert(offsetof(StyledPrinterObject, eof) == 41, "StyledTextPrinter: EOF");

}  // namespace ui
}  // namespace vx
