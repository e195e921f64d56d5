// The runtime routines of windows, panes and control references that compiled
// code calls. Property accessors take (object, parameter[, value]) as every
// property table entry does; the parameter of windowPos and ctlPos selects
// Left (0), Top (1), Width (2) or Height (3).
#pragma once
#include <cstdint>

#include "runtime/objects/object_layout.h"

extern "C" {
// description is untyped, so the compiler accepts any pointer here and the caller has to get its
// layout right. variable is the address of an object pointer, which lets the routine fill in the
// caller's variable as well as return an object.
RuntimeObject* RuntimeCreateWindow(const void* description, RuntimeObject** variable);
RuntimeObject* RuntimeControlReference(RuntimeObject* window, RuntimeString* name);
RuntimeObject* RuntimeControlFetch(RuntimeObject* window, RuntimeString* name);
// Takes an index besides the name, since one name stands for several controls in a control array.
// The lookups around it take only window and name.
RuntimeObject* RuntimeControlArrayItemReference(RuntimeObject* window, RuntimeString* name, int32_t index);
RuntimeObject* RuntimeCloneControlReference(RuntimeObject* window, RuntimeString* name);
void RuntimeShowWindow(RuntimeObject* window);
void RuntimeHideWindow(RuntimeObject* window);
void RuntimeShowModal(RuntimeObject* window);
void RuntimeCloseWindow(RuntimeObject* window);
void RuntimeSetFocus(RuntimeObject* control);
// Takes a window where RuntimeSetFocus takes a control. Both are plain RuntimeObject pointers, so
// the compiler does not notice when the two are mixed up; the same holds for formRefresh and
// RuntimeControlRefresh.
void formSetFocus(RuntimeObject* window);
void clearFocus(RuntimeObject* window);
void RuntimeControlRefresh(RuntimeObject* control);
// The rectangle is given as a corner and a size, not as two corners: left 10 and width 100 reach
// to 110, so a caller holding right and bottom edges has to subtract first.
void RuntimeControlRefreshRect(RuntimeObject* control, int32_t left, int32_t top, int32_t width, int32_t height);
void formRefresh(RuntimeObject* window);
void formRefreshRect(RuntimeObject* window, int32_t left, int32_t top, int32_t width, int32_t height);
int32_t getWindowCount();
RuntimeObject* getWindow(int32_t index);
int32_t windowControlCountGetter(RuntimeObject* window, int32_t parameter);
// index picks a control, whereas the second argument of windowControlCountGetter is the property
// parameter. Both are int32_t, so the types do not tell them apart.
RuntimeObject* windowControl(RuntimeObject* window, int32_t index);

// Accessors keep p even where a property has no use for it, because a table entry is called with a
// fixed argument list. Booleans travel as whole uint32_t words, in and out.
uint32_t WindowVisibleGetter(RuntimeObject* w, int32_t p);
void WindowVisibleSetter(RuntimeObject* w, int32_t p, uint32_t v);
RuntimeString* windowTitleGetter(RuntimeObject* w, int32_t p);
void windowTitleSetter(RuntimeObject* w, int32_t p, RuntimeString* v);
uint32_t windowMenusVisibleGetter(RuntimeObject* w, int32_t p);
void windowMenusVisibleSetter(RuntimeObject* w, int32_t p, uint32_t v);
uint32_t windowFullScreenGetter(RuntimeObject* w, int32_t p);
void windowFullScreenSetter(RuntimeObject* w, int32_t p, uint32_t v);
int32_t windowPosGetter(RuntimeObject* w, int32_t p);
// One routine serves four properties: p = 2 with v = 300 sets the width to 300, and p = 0 with the
// same v sets the left edge.
void windowPosSetter(RuntimeObject* w, int32_t p, int32_t v);
int32_t windowPlacementGetter(RuntimeObject* w, int32_t p);
void windowPlacementSetter(RuntimeObject* w, int32_t p, int32_t v);
uint32_t windowCloseBoxGetter(RuntimeObject* w, int32_t p);
void windowCloseBoxSetter(RuntimeObject* w, int32_t p, uint32_t v);
uint32_t windowGrowIconGetter(RuntimeObject* w, int32_t p);
void windowGrowIconSetter(RuntimeObject* w, int32_t p, uint32_t v);
uint32_t windowZoomIconGetter(RuntimeObject* w, int32_t p);
void windowZoomIconSetter(RuntimeObject* w, int32_t p, uint32_t v);
int32_t windowFrameGetter(RuntimeObject* w, int32_t p);
void windowFrameSetter(RuntimeObject* w, int32_t p, int32_t v);
RuntimeObject* windowBackdropGetter(RuntimeObject* w, int32_t p);
void windowBackdropSetter(RuntimeObject* w, int32_t p, RuntimeObject* v);
uint32_t windowBackColorGetter(RuntimeObject* w, int32_t p);
void windowBackColorSetter(RuntimeObject* w, int32_t p, uint32_t v);
uint32_t windowHasBackColorGetter(RuntimeObject* w, int32_t p);
void windowHasBackColorSetter(RuntimeObject* w, int32_t p, uint32_t v);
void windowBalloonHelpSetter(RuntimeObject* w, int32_t p, RuntimeString* v);
void formMouseCursorSetter(RuntimeObject* w, int32_t p, RuntimeObject* v);
int32_t windowMouseXGetter(RuntimeObject* w, int32_t p);
int32_t windowMouseYGetter(RuntimeObject* w, int32_t p);
int32_t windowHWNDGetter(RuntimeObject* w, int32_t p);
int32_t windowWindowPtrGetter(RuntimeObject* w, int32_t p);
int32_t getterWinHWND(RuntimeObject* w, int32_t p);

uint32_t controlVisibleGetter(RuntimeObject* c, int32_t p);
void ControlVisibleSetter(RuntimeObject* c, int32_t p, uint32_t v);
uint32_t controlEnabledGetter(RuntimeObject* c, int32_t p);
void controlEnabledSetter(RuntimeObject* c, int32_t p, uint32_t v);
// Each edge has its own getter and setter here, unlike ctlPos, where p tells the four properties
// apart.
uint32_t controlLockLeftGetter(RuntimeObject* c, int32_t p);
uint32_t controlLockTopGetter(RuntimeObject* c, int32_t p);
uint32_t controlLockRightGetter(RuntimeObject* c, int32_t p);
uint32_t controlLockBottomGetter(RuntimeObject* c, int32_t p);
void controlLockLeftSetter(RuntimeObject* c, int32_t p, uint32_t v);
void controlLockTopSetter(RuntimeObject* c, int32_t p, uint32_t v);
void controlLockRightSetter(RuntimeObject* c, int32_t p, uint32_t v);
void controlLockBottomSetter(RuntimeObject* c, int32_t p, uint32_t v);
uint32_t controlAutoDeactivateGetter(RuntimeObject* c, int32_t p);
void controlAutoDeactivateSetter(RuntimeObject* c, int32_t p, uint32_t v);
void controlBalloonHelpSetter(RuntimeObject* c, int32_t p, RuntimeString* v);
void controlDisabledBalloonHelpSetter(RuntimeObject* c, int32_t p, RuntimeString* v);
void controlMouseCursorSetter(RuntimeObject* c, int32_t p, RuntimeObject* v);
int32_t controlMouseXGetter(RuntimeObject* c, int32_t p);
int32_t controlMouseYGetter(RuntimeObject* c, int32_t p);
RuntimeObject* controlWindowGetter(RuntimeObject* c, int32_t p);
int32_t controlMacControlHandleGetter(RuntimeObject* c, int32_t p);
int32_t ctlPosGetter(RuntimeObject* c, int32_t p);
void ctlPosSetter(RuntimeObject* c, int32_t p, int32_t v);

// Shape accessors: bits 0..9 of the parameter are the field's byte position in
// the object.
RuntimeString* paneStringGetter(RuntimeObject* o, int32_t p);
// The byte position is p & 0x3FF, so these accessors reach offsets 0 to 1023; p = 0x424 addresses
// offset 0x24, or 36. The position bits say nothing of the field's type, which follows from the
// routine chosen, so table entry and object layout must agree.
void paneStringSetter(RuntimeObject* o, int32_t p, RuntimeString* v);
uint32_t paneBoolGetter(RuntimeObject* o, int32_t p);
void paneBoolSetter(RuntimeObject* o, int32_t p, uint32_t v);
int32_t paneIntGetter(RuntimeObject* o, int32_t p);
void paneIntSetter(RuntimeObject* o, int32_t p, int32_t v);
RuntimeObject* paneObjGetter(RuntimeObject* o, int32_t p);
void paneObjSetter(RuntimeObject* o, int32_t p, RuntimeObject* v);
int32_t paneShortGetter(RuntimeObject* o, int32_t p);
void paneShortSetter(RuntimeObject* o, int32_t p, int32_t v);
// p carries the byte position here too, so moving a field in the object layout means changing the
// table entries that use these setters as well.
void intInvalidateSetter(RuntimeObject* o, int32_t p, int32_t v);
void boolInvalidateSetter(RuntimeObject* o, int32_t p, uint32_t v);
void stringInvalidateSetter(RuntimeObject* o, int32_t p, RuntimeString* v);
void objInvalidateSetter(RuntimeObject* o, int32_t p, RuntimeObject* v);
}
