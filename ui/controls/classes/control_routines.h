// The routines compiled code calls on the simple controls: their property
// accessors, as the entry-point table binds them.
#pragma once
#include <cstdint>

#include "runtime/objects/object_layout.h"

// The five font accessors of one class prefix.
#define VX_DECLARE_FONT_ACCESSORS(prefix)                                    \
  RuntimeString* prefix##TextFontGetter(RuntimeObject* o, int32_t parameter); \
  void prefix##TextFontSetter(RuntimeObject* o, int32_t parameter, RuntimeString* v); \
  int32_t prefix##TextSizeGetter(RuntimeObject* o, int32_t parameter);        \
  void prefix##TextSizeSetter(RuntimeObject* o, int32_t parameter, int32_t v); \
  uint32_t prefix##BoldGetter(RuntimeObject* o, int32_t parameter);           \
  void prefix##BoldSetter(RuntimeObject* o, int32_t parameter, uint32_t v);    \
  uint32_t prefix##ItalicGetter(RuntimeObject* o, int32_t parameter);         \
  void prefix##ItalicSetter(RuntimeObject* o, int32_t parameter, uint32_t v);  \
  uint32_t prefix##UnderlineGetter(RuntimeObject* o, int32_t parameter);      \
  void prefix##UnderlineSetter(RuntimeObject* o, int32_t parameter, uint32_t v);

extern "C" {
// Declares, with C linkage, the property getters and setters of the controls. Each one takes the
// object and an int32_t parameter, which some accessors ignore and others use as the byte offset
// of a field, so one function can serve several properties. Booleans travel as integers rather
// than bool. The static text, line, canvas, progress and scroller setters store into the object
// first and then bring its pane up to date if it has one, so they also work before the pane
// exists. Each macro line here expands to ten functions, such as pushButtonBoldGetter.
VX_DECLARE_FONT_ACCESSORS(pushButton)
VX_DECLARE_FONT_ACCESSORS(checkBox)
VX_DECLARE_FONT_ACCESSORS(radio)
VX_DECLARE_FONT_ACCESSORS(group)
VX_DECLARE_FONT_ACCESSORS(popup)

RuntimeString* pushButtonTitleGetter(RuntimeObject* o, int32_t parameter);
void pushButtonTitleSetter(RuntimeObject* o, int32_t parameter, RuntimeString* v);
RuntimeString* checkBoxTitleGetter(RuntimeObject* o, int32_t parameter);
void checkBoxTitleSetter(RuntimeObject* o, int32_t parameter, RuntimeString* v);
RuntimeString* radioTitleGetter(RuntimeObject* o, int32_t parameter);
void radioTitleSetter(RuntimeObject* o, int32_t parameter, RuntimeString* v);
RuntimeString* groupCaptionGetter(RuntimeObject* o, int32_t parameter);
void groupCaptionSetter(RuntimeObject* o, int32_t parameter, RuntimeString* v);
uint32_t pushButtonDefaultGetter(RuntimeObject* o, int32_t parameter);
void pushButtonDefaultSetter(RuntimeObject* o, int32_t parameter, uint32_t v);
uint32_t pushButtonCancelGetter(RuntimeObject* o, int32_t parameter);
void pushButtonCancelSetter(RuntimeObject* o, int32_t parameter, uint32_t v);
uint32_t checkBoxValueGetter(RuntimeObject* o, int32_t parameter);
void checkBoxValueSetter(RuntimeObject* o, int32_t parameter, uint32_t v);
uint32_t radioValueGetter(RuntimeObject* o, int32_t parameter);
void radioValueSetter(RuntimeObject* o, int32_t parameter, uint32_t v);

int32_t RuntimePopupCountGetter(RuntimeObject* o, int32_t parameter);
int32_t RuntimePopupSelectionGetter(RuntimeObject* o, int32_t parameter);
void RuntimePopupSelectionSetter(RuntimeObject* o, int32_t parameter, int32_t index);
RuntimeString* popupTextGetter(RuntimeObject* o, int32_t parameter);
int32_t tabPanelValueGetter(RuntimeObject* o, int32_t parameter);
void tabPanelValueSetter(RuntimeObject* o, int32_t parameter, int32_t v);

// Static text declares setters only, because its property table reads the fields through the
// general getters by offset.
void staticCaptionSetter(RuntimeObject* o, int32_t parameter, RuntimeString* v);
// The value is cut to 16 bits when stored, so 65537 becomes 1.
void staticTextAlignSetter(RuntimeObject* o, int32_t parameter, int32_t v);
void staticTextFontSetter(RuntimeObject* o, int32_t parameter, RuntimeString* v);
// Only the low 24 bits of the colour are kept.
void staticTextColorSetter(RuntimeObject* o, int32_t parameter, uint32_t v);
void staticTextSizeSetter(RuntimeObject* o, int32_t parameter, int32_t v);
// The parameter is the offset of the Boolean field (Bold, Italic, Underline).
void staticAttributeSetter(RuntimeObject* o, int32_t offset, uint32_t v);
// The parameter is the offset of the end field (X1, Y1, X2, Y2).
void linePosSetter(RuntimeObject* o, int32_t offset, int32_t v);
// Returns null while the canvas has no pane, so callers must allow for that. There is no setter to
// match.
RuntimeObject* canvasGraphicsGetter(RuntimeObject* o, int32_t parameter);
// The canvas holds its own reference to the picture; null removes the backdrop.
void canvasBackdropSetter(RuntimeObject* o, int32_t parameter, RuntimeObject* v);
int32_t progressValueGetter(RuntimeObject* o, int32_t parameter);
void progressValueSetter(RuntimeObject* o, int32_t parameter, int32_t v);
int32_t progressMaximumGetter(RuntimeObject* o, int32_t parameter);
// Sends the stored value to the pane again after the new maximum.
void progressMaximumSetter(RuntimeObject* o, int32_t parameter, int32_t v);

// The parameter is the offset of the scroller's field (Value, Minimum, ...).
int32_t scrollerPropGetter(RuntimeObject* o, int32_t offset);
// LiveScroll also comes through here, as an int32_t of which only the low byte counts. An offset
// that matches none of the scroller's fields changes nothing.
void scrollerPropSetter(RuntimeObject* o, int32_t offset, int32_t v);
}
