// The instance layouts of the simple control classes, after the 88 bytes of
// Control and RectControl. Compiled applications subclass them and place their
// own fields after these, so every offset is pinned.
#pragma once
#include <cstddef>
#include <cstdint>

#include "runtime/binding/receiver_list.h"
#include "runtime/objects/object_layout.h"
#include "ui/windows/window_object.h"

namespace vx {
namespace ui {

// The layouts hold only pointers to the relay, so this declaration is enough and its header isn't
// needed.
class ControlRelay;

// The font block shared by the controls that use VX_FONT_ACCESSORS. The face takes bytes 0 to 3,
// size 4 and 5, the three styles 6 to 8, and the padding fills it up to 12. The face is a counted
// string that ReleaseFontDescription lets go.
struct FontDescription {
  RuntimeString* face;  // "System" by default in descriptions
  // The TextSize setter narrows its 32-bit value to fit, so 70000 would be stored as 4464.
  int16_t size;
  uint8_t bold, italic, underline;
  uint8_t pad[3];
};
// These checks stop the build when a field moves. The sizes hold only with 4-byte pointers, so the
// layouts belong to a 32-bit build.
static_assert(sizeof(FontDescription) == 12, "font description size");
static_assert(offsetof(FontDescription, size) == 4, "font description: size");
static_assert(offsetof(FontDescription, bold) == 6, "font description: bold");
static_assert(offsetof(FontDescription, underline) == 8, "font description: underline");

// The caption and relay take 88 to 95 and the font 96 to 107. Two flags and two bytes of padding
// then bring the receiver pointer to 112.
struct PushButtonObject {
  ControlObject control;
  RuntimeString* caption;     // 88
  ControlRelay* relay;        // 92
  FontDescription font;       // 96
  uint8_t isDefault, cancel;  // 108
  uint8_t pad[2];
  // Head of a list; null means that nothing is bound.
  ReceiverNode* actionReceivers;  // 112: data binding
};
static_assert(sizeof(PushButtonObject) == 116, "PushButton size");
static_assert(offsetof(PushButtonObject, relay) == 92, "PushButton: relay");
static_assert(offsetof(PushButtonObject, font) == 96, "PushButton: font");
static_assert(offsetof(PushButtonObject, isDefault) == 108, "PushButton: Default");
static_assert(offsetof(PushButtonObject, cancel) == 109, "PushButton: Cancel");
static_assert(offsetof(PushButtonObject, actionReceivers) == 112, "PushButton: action receivers");

// Agrees with RadioButtonObject up to byte 111. From 112 on they differ, because the check box has
// a data receiver list first.
struct CheckBoxObject {
  ControlObject control;
  RuntimeString* caption;  // 88
  ControlRelay* relay;     // 92
  FontDescription font;    // 96
  uint8_t value, inAction; // 108
  uint8_t pad[2];
  ReceiverNode* dataReceivers;       // 112
  ReceiverNode* checkedReceivers;    // 116
  ReceiverNode* uncheckedReceivers;  // 120
};
static_assert(sizeof(CheckBoxObject) == 124, "CheckBox size");
static_assert(offsetof(CheckBoxObject, value) == 108, "CheckBox: Value");
static_assert(offsetof(CheckBoxObject, inAction) == 109, "CheckBox: in action");
static_assert(offsetof(CheckBoxObject, uncheckedReceivers) == 120, "CheckBox: unchecked receivers");

// Byte 112 holds checkedReceivers here but dataReceivers in CheckBoxObject, so code for one must
// not read the receiver lists through the other's type.
struct RadioButtonObject {
  ControlObject control;
  RuntimeString* caption;  // 88
  ControlRelay* relay;     // 92
  FontDescription font;    // 96
  uint8_t value, inAction; // 108
  uint8_t pad[2];
  ReceiverNode* checkedReceivers;    // 112
  ReceiverNode* uncheckedReceivers;  // 116
};
static_assert(sizeof(RadioButtonObject) == 120, "RadioButton size");
static_assert(offsetof(RadioButtonObject, value) == 108, "RadioButton: Value");
static_assert(offsetof(RadioButtonObject, checkedReceivers) == 112, "RadioButton: checked receivers");

// Keeps its font in separate fields, with the styles before the size. That differs from
// FontDescription, so VX_FONT_ACCESSORS can't be used on it.
struct StaticTextObject {
  ControlObject control;
  RuntimeString* textFont;         // 88
  uint8_t bold, italic, underline; // 92
  // Brings the three style bytes up to four, so that textSize starts at 96.
  uint8_t pad;
  int16_t textSize;                // 96
  int16_t pad2;
  RuntimeString* text;             // 100: Caption is the same field
  int16_t textAlign;               // 104
  int16_t pad3;
  uint32_t textColor;              // 108
  uint8_t multiLine;               // 112
  uint8_t pad4[3];
};
static_assert(sizeof(StaticTextObject) == 116, "StaticText size");
static_assert(offsetof(StaticTextObject, bold) == 92, "StaticText: Bold");
static_assert(offsetof(StaticTextObject, textSize) == 96, "StaticText: TextSize");
static_assert(offsetof(StaticTextObject, text) == 100, "StaticText: Text");
static_assert(offsetof(StaticTextObject, textAlign) == 104, "StaticText: TextAlign");
static_assert(offsetof(StaticTextObject, textColor) == 108, "StaticText: TextColor");
static_assert(offsetof(StaticTextObject, multiLine) == 112, "StaticText: MultiLine");

// The font comes first here and the caption after it: 88 plus the 12 bytes of the description
// gives 100. PushButton has them the other way round.
struct GroupBoxObject {
  ControlObject control;
  FontDescription font;    // 88
  RuntimeString* caption;  // 100
};
static_assert(sizeof(GroupBoxObject) == 104, "GroupBox size");
static_assert(offsetof(GroupBoxObject, caption) == 100, "GroupBox: Caption");

struct LineObject {
  ControlObject control;
  // Both x values come before both y values, so x2 is at 92 and y1 at 96. Reading these as two x,
  // y pairs would mix up the ends.
  int32_t x1, x2, y1, y2;  // 88
  int16_t borderWidth;     // 104
  int16_t pad;
  uint32_t lineColor;      // 108
};
static_assert(sizeof(LineObject) == 112, "Line size");
static_assert(offsetof(LineObject, y2) == 100, "Line: Y2");
static_assert(offsetof(LineObject, borderWidth) == 104, "Line: BorderWidth");
static_assert(offsetof(LineObject, lineColor) == 108, "Line: LineColor");

// Three 4-byte colours fill 88 to 99, which puts the border width at 100. Oval has two colours and
// its width at 96.
struct RectangleObject {
  ControlObject control;
  uint32_t fillColor, topLeftColor, bottomRightColor;  // 88
  int16_t borderWidth;                                 // 100
  int16_t pad;
};
static_assert(sizeof(RectangleObject) == 104, "Rectangle size");
static_assert(offsetof(RectangleObject, borderWidth) == 100, "Rectangle: BorderWidth");

struct OvalObject {
  ControlObject control;
  uint32_t fillColor, borderColor;  // 88
  int16_t borderWidth;              // 96
  int16_t pad;
};
static_assert(sizeof(OvalObject) == 100, "Oval size");
static_assert(offsetof(OvalObject, borderWidth) == 96, "Oval: BorderWidth");

// Matches OvalObject up to the border width at 96. The corner sizes follow in steps of two bytes,
// at 98 and 100, and the padding ends the object on a multiple of four.
struct RoundRectangleObject {
  ControlObject control;
  uint32_t fillColor, borderColor;             // 88
  int16_t borderWidth, ovalWidth, ovalHeight;  // 96
  int16_t pad;
};
static_assert(sizeof(RoundRectangleObject) == 104, "RoundRectangle size");
static_assert(offsetof(RoundRectangleObject, ovalWidth) == 98, "RoundRectangle: OvalWidth");
static_assert(offsetof(RoundRectangleObject, ovalHeight) == 100, "RoundRectangle: OvalHeight");

// There is no font or caption here, so the relay sits at 96, four bytes further on than in the
// button types.
struct CanvasObject {
  ControlObject control;
  RuntimeObject* backdrop;  // 88: Picture
  RuntimeObject* graphics;  // 92: the kept Graphics (the pane holds it)
  ControlRelay* relay;      // 96
};
static_assert(sizeof(CanvasObject) == 100, "Canvas size");
static_assert(offsetof(CanvasObject, backdrop) == 88, "Canvas: Backdrop");
static_assert(offsetof(CanvasObject, relay) == 96, "Canvas: relay");

// The font fills 88 to 99, the text and selection follow at 100 and 104, and the flag with its
// padding brings the receiver list to 112.
struct PopupMenuObject {
  ControlObject control;
  FontDescription font;         // 88
  RuntimeString* initialValue;  // 100: released after use
  // Also what ListIndex reads back while there is no pane.
  int32_t listIndex;            // 104: applied at creation unless -1
  // Nonzero while PopupChanged is running its event and notifying receivers; a nested change
  // report returns at once.
  uint8_t inChange;             // 108
  uint8_t pad[3];
  ReceiverNode* dataReceivers;  // 112
  ControlRelay* relay;          // 116
};
static_assert(sizeof(PopupMenuObject) == 120, "PopupMenu size");
static_assert(offsetof(PopupMenuObject, initialValue) == 100, "PopupMenu: InitialValue");
static_assert(offsetof(PopupMenuObject, listIndex) == 104, "PopupMenu: ListIndex");
static_assert(offsetof(PopupMenuObject, relay) == 116, "PopupMenu: relay");

// Two 4-byte numbers after the 88 shared bytes make 96. It holds no relay, font or strings.
struct ProgressBarObject {
  ControlObject control;
  int32_t value, maximum;  // 88
};
static_assert(sizeof(ProgressBarObject) == 96, "ProgressBar size");
static_assert(offsetof(ProgressBarObject, maximum) == 92, "ProgressBar: Maximum");

// One layout serves both classes, so moving a field here changes both. Five 4-byte numbers fill 88
// to 107, with value at 92 between the two limits.
struct ScrollerObject {  // Slider and ScrollBar
  ControlObject control;
  int32_t minimum, value, maximum, lineStep, pageStep;  // 88
  uint8_t liveScroll;                                   // 108
  uint8_t pad[3];
  int32_t lastReported;                                 // 112
  ControlRelay* relay;                                  // 116
};
static_assert(sizeof(ScrollerObject) == 120, "Slider and ScrollBar size");
static_assert(offsetof(ScrollerObject, value) == 92, "scroller: Value");
static_assert(offsetof(ScrollerObject, pageStep) == 104, "scroller: PageStep");
static_assert(offsetof(ScrollerObject, liveScroll) == 108, "scroller: LiveScroll");
static_assert(offsetof(ScrollerObject, lastReported) == 112, "scroller: last reported");

// The definition string comes first and pushes the font to 92, where the popup has it at 88. The
// accessor macros take the field's name, so the same macros serve both types.
struct TabPanelObject {
  ControlObject control;
  // Read when the pane is built; setting it later changes this field and leaves the existing tabs
  // as they are.
  RuntimeString* tabDefinition;  // 88: used once at creation
  FontDescription font;          // 92
  ControlRelay* relay;           // 104
  int32_t facing;                // 108: stored only
  uint8_t smallTabs;             // 112: stored only
  uint8_t pad[3];
};
static_assert(sizeof(TabPanelObject) == 116, "TabPanel size");
static_assert(offsetof(TabPanelObject, font) == 92, "TabPanel: font");
static_assert(offsetof(TabPanelObject, relay) == 104, "TabPanel: relay");

}  // namespace ui
}  // namespace vx
