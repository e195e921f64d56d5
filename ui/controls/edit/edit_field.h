// The EditField and StyledTextPrinter classes and the routines compiled code
// calls on them (accessors take (object, parameter[, value])).
#pragma once
#include <cstdint>

#include "runtime/objects/object_layout.h"

namespace vx {
namespace ui {

// A control class registrar: EditField, then StyledTextPrinter.
void RegisterEditFieldClass();
void RegisterStyledTextPrinterClass();
bool IsEditField(RuntimeObject* o);

}  // namespace ui

// The layer: registers the classes once Window and the controls exist.
void InstallEditField();

}  // namespace vx

extern "C" {
RuntimeString* editTextGetter(RuntimeObject* o, int32_t);
void editTextSetter(RuntimeObject* o, int32_t, RuntimeString* v);
void editSetString(RuntimeObject* o, RuntimeString* v);
RuntimeString* editTextStyleDataGetter(RuntimeObject* o, int32_t);
void editSetTextAndStyle(RuntimeObject* o, RuntimeString* text, RuntimeString* style);
uint32_t editBorderGetter(RuntimeObject* o, int32_t);
void editBorderSetter(RuntimeObject* o, int32_t, uint32_t v);
uint32_t editMultiLineGetter(RuntimeObject* o, int32_t);
void editMultiLineSetter(RuntimeObject* o, int32_t, uint32_t v);
uint32_t editScrollBarGetter(RuntimeObject* o, int32_t);
void editScrollBarSetter(RuntimeObject* o, int32_t, uint32_t v);
RuntimeString* editTextFontGetter(RuntimeObject* o, int32_t);
void editTextFontSetter(RuntimeObject* o, int32_t, RuntimeString* v);
int32_t editTextSizeGetter(RuntimeObject* o, int32_t);
void editTextSizeSetter(RuntimeObject* o, int32_t, int32_t v);
uint32_t editBoldGetter(RuntimeObject* o, int32_t);
void editBoldSetter(RuntimeObject* o, int32_t, uint32_t v);
uint32_t editItalicGetter(RuntimeObject* o, int32_t);
void editItalicSetter(RuntimeObject* o, int32_t, uint32_t v);
uint32_t editUnderlineGetter(RuntimeObject* o, int32_t);
void editUnderlineSetter(RuntimeObject* o, int32_t, uint32_t v);
uint32_t editReadOnlyGetter(RuntimeObject* o, int32_t);
void editReadOnlySetter(RuntimeObject* o, int32_t, uint32_t v);
uint32_t editPasswordGetter(RuntimeObject* o, int32_t);
void editPasswordSetter(RuntimeObject* o, int32_t, uint32_t v);
int32_t editLimitTextGetter(RuntimeObject* o, int32_t);
void editLimitTextSetter(RuntimeObject* o, int32_t, int32_t v);
void editBackColorSetter(RuntimeObject* o, int32_t, uint32_t v);
void editTextColorSetter(RuntimeObject* o, int32_t, uint32_t v);
int32_t editSelStartGetter(RuntimeObject* o, int32_t);
void editSelStartSetter(RuntimeObject* o, int32_t, int32_t v);
int32_t editSelLengthGetter(RuntimeObject* o, int32_t);
void editSelLengthSetter(RuntimeObject* o, int32_t, int32_t v);
RuntimeString* editSelTextGetter(RuntimeObject* o, int32_t);
void editSelTextSetter(RuntimeObject* o, int32_t, RuntimeString* v);
uint32_t editSelBoldGetter(RuntimeObject* o, int32_t);
void editSelBoldSetter(RuntimeObject* o, int32_t, uint32_t v);
uint32_t editSelItalicGetter(RuntimeObject* o, int32_t);
void editSelItalicSetter(RuntimeObject* o, int32_t, uint32_t v);
uint32_t editSelUnderlineGetter(RuntimeObject* o, int32_t);
void editSelUnderlineSetter(RuntimeObject* o, int32_t, uint32_t v);
uint32_t editSelPlainGetter(RuntimeObject* o, int32_t);
void editSelPlainSetter(RuntimeObject* o, int32_t, uint32_t v);
RuntimeString* editSelTextFontGetter(RuntimeObject* o, int32_t);
void editSelTextFontSetter(RuntimeObject* o, int32_t, RuntimeString* v);
int32_t editSelTextSizeGetter(RuntimeObject* o, int32_t);
void editSelTextSizeSetter(RuntimeObject* o, int32_t, int32_t v);
uint32_t editSelTextColorGetter(RuntimeObject* o, int32_t);
void editSelTextColorSetter(RuntimeObject* o, int32_t, uint32_t v);
uint32_t editSelOutlineGetter(RuntimeObject* o, int32_t);
void editSelOutlineSetter(RuntimeObject* o, int32_t, uint32_t v);
uint32_t editSelShadowGetter(RuntimeObject* o, int32_t);
void editSelShadowSetter(RuntimeObject* o, int32_t, uint32_t v);
uint32_t editSelCondenseGetter(RuntimeObject* o, int32_t);
void editSelCondenseSetter(RuntimeObject* o, int32_t, uint32_t v);
uint32_t editSelExtendGetter(RuntimeObject* o, int32_t);
void editSelExtendSetter(RuntimeObject* o, int32_t, uint32_t v);
void editToggleSelectionBold(RuntimeObject* o);
void editToggleSelectionItalic(RuntimeObject* o);
void editToggleSelectionUnderline(RuntimeObject* o);
void editToggleSelectionShadow(RuntimeObject* o);
void editToggleSelectionOutline(RuntimeObject* o);
void editToggleSelectionCondense(RuntimeObject* o);
void editToggleSelectionExtend(RuntimeObject* o);
int32_t editScrollPositionGetter(RuntimeObject* o, int32_t);
void editScrollPositionSetter(RuntimeObject* o, int32_t, int32_t v);
int32_t editLineNumAtCharPos(RuntimeObject* o, int32_t v);
int32_t editCharPosAtLineNum(RuntimeObject* o, int32_t v);
RuntimeObject* editStyleTextPrinter(RuntimeObject* o, RuntimeObject* graphics, int32_t width);
void FolderItemOpenStyledEditField(RuntimeObject* item, RuntimeObject* field);
void FolderItemSaveStyledEditField(RuntimeObject* item, RuntimeObject* field);
void styledPrinterDrawBlock(RuntimeObject* printer, int32_t x, int32_t y, int32_t height);
uint32_t styledPrinterEOF(RuntimeObject* printer, int32_t);
void styledPrinterWidthSetter(RuntimeObject* printer, int32_t, int32_t v);
}
