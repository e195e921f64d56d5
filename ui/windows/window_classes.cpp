// Registration of Window, Applet, Dialog, Control and RectControl, their event
// and property tables, and their destructors.
#include "ui/windows/window_classes.h"

#include <vector>

#include "base/strings/string.h"
#include "runtime/objects/class_records.h"
#include "runtime/objects/name_map.h"
#include "runtime/objects/objects.h"
#include "runtime/objects/properties.h"
#include "ui/windows/control_templates.h"
#include "ui/windows/window_routines.h"

namespace vx {
namespace ui {

namespace {
// Builds the class records for windows and controls and hands the runtime their event tables,
// property tables and destructors. RegisterWindowAndControlClasses does the work in a fixed order:
// Window first, then Control, whose Window property needs that record as its type, then
// RectControl, and finally the registrars queued by AddControlClassRegistrar. The records and the
// event descriptors read back from the tables stay in file-level globals, which the accessors at
// the end return and the Is...Object tests compare against. Until registration has run, the class
// accessors return nil and both event sets hold only nil descriptors.
ClassRecord* gWindow = nullptr;
ClassRecord* gControl = nullptr;
ClassRecord* gRectControl = nullptr;
WindowEventSet gWindowEvents = {};
ControlEventSet gControlEvents = {};
// A function-local static is constructed on first use, so a registrar added from another file's
// static initialiser already finds a usable vector. A plain global would depend on the order in
// which files are initialised.
std::vector<ControlClassRegistrar>& Registrars() {
  static std::vector<ControlClassRegistrar> r;
  return r;
}

// Descriptors start as nil and are read back once AttachEventTable has been given the table. The
// rows are later picked by position, 0 to 3, so a new event inserted in the middle shifts
// gControlEvents unless that list changes too.
EventTableEntry gControlTable[] = {
    {0x8, "CreatePane", nullptr, nullptr, 0, nullptr},
    {0x8, "Open", nullptr, nullptr, 0, nullptr},
    {0x8, "Close", nullptr, nullptr, 0, nullptr},
    {0x8, "DropObject", "obj As DragItem", nullptr, 0, nullptr},
};
// These three rows fill the last three members of ControlEventSet, after the four from
// gControlTable, so both tables together must keep the member order of that struct.
EventTableEntry gRectControlTable[] = {
    {0, "MouseMove", "X As Integer, Y As Integer", nullptr, 503, nullptr},
    {0, "MouseEnter", nullptr, nullptr, 504, nullptr},
    {0, "MouseExit", nullptr, nullptr, 505, nullptr},
};
// Row order must equal the member order of WindowEventSet: row 0 is open, row 7 is paint and row
// 16 is dropObject. Nothing checks this when compiling, and two swapped rows would make the window
// fire the wrong event.
EventTableEntry gWindowTable[] = {
    {0, "Open", nullptr, nullptr, 0, nullptr},
    {0, "Close", nullptr, nullptr, 0, nullptr},
    {0x8, "CancelClose", nullptr, "Boolean", 0, nullptr},
    {0, "KeyDown", "Key As String", "Boolean", 401, nullptr},
    {0, "MouseMove", "X As Integer, Y As Integer", nullptr, 503, nullptr},
    {0, "MouseEnter", nullptr, nullptr, 504, nullptr},
    {0, "MouseExit", nullptr, nullptr, 505, nullptr},
    {0, "Paint", "g As Graphics", nullptr, 0, nullptr},
    {0, "MouseDown", "X As Integer, Y As Integer", "Boolean", 501, nullptr},
    {0, "MouseDrag", "X As Integer, Y As Integer", nullptr, 506, nullptr},
    {0, "MouseUp", "X As Integer, Y As Integer", nullptr, 502, nullptr},
    {0x8, "EnableMenuItems", nullptr, nullptr, 0, nullptr},
    {0x8, "Resized", nullptr, nullptr, 0, nullptr},
    {0x8, "Moved", nullptr, nullptr, 0, nullptr},
    {0x8, "Activate", nullptr, nullptr, 0, nullptr},
    {0x8, "Deactivate", nullptr, nullptr, 0, nullptr},
    {0x8, "DropObject", "obj As DragItem", nullptr, 0, nullptr},
};

// Getters return different types, yet the table has one pointer type, so the cast goes through
// void* and drops the signature. The compiler can then no longer check that an accessor fits the
// value type in its row; that match has to be kept by hand.
#define G(f) reinterpret_cast<PropertyGetter>(reinterpret_cast<void*>(f))
#define S(f) reinterpret_cast<PropertySetter>(reinterpret_cast<void*>(f))
#define ANY_OBJECT nullptr

// The last number is passed to the accessor, and its meaning depends on which one is named. For
// windowPosGetter it selects a part: 0 left, 1 top, 2 width, 3 height. For the field accessors it
// is a byte offset in WindowObject, such as 84 for minWidth or 104 for floaterProcess, so moving a
// field means changing its row. Rows without a setter have nil in that place.
PropertyEntry gWindowProperties[] = {
    {0x8, "Visible", &kBooleanType, G(WindowVisibleGetter), S(WindowVisibleSetter), 0},
    {0x8, "Left", &kIntegerType, G(windowPosGetter), S(windowPosSetter), 0},
    {0x8, "Top", &kIntegerType, G(windowPosGetter), S(windowPosSetter), 1},
    {0x8, "Width", &kIntegerType, G(windowPosGetter), S(windowPosSetter), 2},
    {0x8, "Height", &kIntegerType, G(windowPosGetter), S(windowPosSetter), 3},
    {0x8, "Placement", &kIntegerType, G(windowPlacementGetter), S(windowPlacementSetter), 0},
    {0x8, "Title", &kStringType, G(windowTitleGetter), S(windowTitleSetter), 0},
    {0x8, "FullScreen", &kBooleanType, G(windowFullScreenGetter), S(windowFullScreenSetter), 0},
    {0x8, "MenuBarVisible", &kBooleanType, G(windowMenusVisibleGetter), S(windowMenusVisibleSetter), 0},
    {0x8, "CloseBox", &kBooleanType, G(windowCloseBoxGetter), S(windowCloseBoxSetter), 0},
    {0x8, "GrowIcon", &kBooleanType, G(windowGrowIconGetter), S(windowGrowIconSetter), 0},
    {0x8, "ZoomIcon", &kBooleanType, G(windowZoomIconGetter), S(windowZoomIconSetter), 0},
    {0x8, "Frame", &kIntegerType, G(windowFrameGetter), S(windowFrameSetter), 0},
    {0x8, "Backdrop", ANY_OBJECT, G(windowBackdropGetter), S(windowBackdropSetter), 0},
    {0x8, "HasBackColor", &kBooleanType, G(windowHasBackColorGetter), S(windowHasBackColorSetter), 0},
    {0x8, "BackColor", &kColorType, G(windowBackColorGetter), S(windowBackColorSetter), 0},
    {0x8, "BalloonHelp", &kStringType, G(stringGetter), S(windowBalloonHelpSetter), 96},
    {0x8, "MinWidth", &kIntegerType, G(paneShortGetter), S(paneShortSetter), 84},
    {0x8, "MinHeight", &kIntegerType, G(paneShortGetter), S(paneShortSetter), 86},
    {0x8, "MaxWidth", &kIntegerType, G(paneShortGetter), S(paneShortSetter), 88},
    {0x8, "MaxHeight", &kIntegerType, G(paneShortGetter), S(paneShortSetter), 90},
    {0x8, "MacProcId", &kIntegerType, G(paneIntGetter), S(paneIntSetter), 108},
    {0x8, "MouseCursor", ANY_OBJECT, G(objGetter), S(formMouseCursorSetter), 92},
    {0x1, "ControlCount", &kIntegerType, G(windowControlCountGetter), nullptr, 0},
    {0x8, "FloaterProcess", &kStringType, G(paneStringGetter), S(paneStringSetter), 104},
    {0x1, "MouseX", &kIntegerType, G(windowMouseXGetter), nullptr, 0},
    {0x1, "MouseY", &kIntegerType, G(windowMouseYGetter), nullptr, 0},
    {0x1, "MacWindowPtr", &kIntegerType, G(windowWindowPtrGetter), nullptr, 0},
    {0x1, "WinHWND", &kIntegerType, G(windowHWNDGetter), nullptr, 0},
};

// The field accessors take offsets in ControlObject here: 32 is name, 36 index, 40 tabPanelIndex,
// 72 mouseCursor, 76 and 80 the two help strings. Help and cursor have setters of their own, while
// Name and Index use the general pane setters.
PropertyEntry gControlProperties[] = {
    {0x80, "Name", &kStringType, G(paneStringGetter), S(paneStringSetter), 32},
    {0x80, "Index", &kIntegerType, G(paneIntGetter), S(paneIntSetter), 36},
    {0, "BalloonHelp", &kStringType, G(stringGetter), S(controlBalloonHelpSetter), 76},
    {0, "DisabledBalloonHelp", &kStringType, G(stringGetter), S(controlDisabledBalloonHelpSetter), 80},
    {0x41, "TabPanelIndex", &kIntegerType, G(paneIntGetter), S(paneIntSetter), 40},
    {0, "MouseCursor", ANY_OBJECT, G(objGetter), S(controlMouseCursorSetter), 72},
    {0x1, "MouseX", &kIntegerType, G(controlMouseXGetter), nullptr, 0},
    {0x1, "MouseY", &kIntegerType, G(controlMouseYGetter), nullptr, 0},
    {0x1, "Window", ANY_OBJECT, G(controlWindowGetter), nullptr, 0},
    {0x1, "MacControlHandle", &kIntegerType, G(controlMacControlHandleGetter), nullptr, 0},
};

// Position, visibility and locking start at RectControl, so a class derived directly from Control
// does not get these rows from this table. The numbers 0 to 3 choose left, top, width and height
// in ctlPosGetter and ctlPosSetter.
PropertyEntry gRectControlProperties[] = {
    {0, "Visible", &kBooleanType, G(controlVisibleGetter), S(ControlVisibleSetter), 0},
    {0, "Left", &kIntegerType, G(ctlPosGetter), S(ctlPosSetter), 0},
    {0, "Top", &kIntegerType, G(ctlPosGetter), S(ctlPosSetter), 1},
    {0, "Width", &kIntegerType, G(ctlPosGetter), S(ctlPosSetter), 2},
    {0, "Height", &kIntegerType, G(ctlPosGetter), S(ctlPosSetter), 3},
    {0, "Enabled", &kBooleanType, G(controlEnabledGetter), S(controlEnabledSetter), 0},
    {0, "AutoDeactivate", &kBooleanType, G(controlAutoDeactivateGetter), S(controlAutoDeactivateSetter), 0},
    {0, "LockLeft", &kBooleanType, G(controlLockLeftGetter), S(controlLockLeftSetter), 0},
    {0, "LockTop", &kBooleanType, G(controlLockTopGetter), S(controlLockTopSetter), 0},
    {0, "LockRight", &kBooleanType, G(controlLockRightGetter), S(controlLockRightSetter), 0},
    {0, "LockBottom", &kBooleanType, G(controlLockBottomGetter), S(controlLockBottomSetter), 0},
};
#undef G
#undef S

// Taking the array by reference lets the compiler deduce its length, so a row added to a table is
// counted automatically. Passing a pointer instead of an array does not compile.
template <size_t N>
constexpr int32_t Count(const PropertyEntry (&)[N]) { return static_cast<int32_t>(N); }
template <size_t N>
constexpr int32_t Count(const EventTableEntry (&)[N]) { return static_cast<int32_t>(N); }

// Gives back the references the instance holds in its own fields. The pane is not touched here.
void WindowDestructor(RuntimeObject* o, ClassRecord*) {
  WindowObject* w = AsWindow(o);
  str::release(w->title);
  str::release(w->balloonHelp);
  str::release(w->floaterProcess);
  ReleaseObject(w->backdrop);
  ReleaseObject(w->graphics);
  ReleaseObject(w->mouseCursor);
  if (w->members) {
    // The values are released while the nodes still exist, because DeleteNameMap comes afterwards
    // and the walk needs nextInOrder from each node.
    for (NameMapNode* n = w->members->first; n; n = n->nextInOrder) ReleaseObject(static_cast<RuntimeObject*>(n->value));
    DeleteNameMap(w->members);
    w->members = nullptr;
  }
  FreeControlTemplates(w);
}

// The windowObject and enclosingCanvas fields are not released here, so code that stored a counted
// reference in them would have to give it back itself.
void ControlDestructor(RuntimeObject* o, ClassRecord*) {
  ControlObject* c = AsControl(o);
  str::release(c->name);
  str::release(c->balloonHelp);
  str::release(c->disabledBalloonHelp);
  ReleaseObject(c->mouseCursor);
}

// The record is filled in before RegisterClass publishes it. The destructor and the tables are
// attached by the caller afterwards, through the returned pointer.
ClassRecord* Register(const char* name, ClassRecord* super, uint32_t size) {
  ClassRecord* cls = NewClassRecord(name);
  cls->superclass = super;
  cls->instanceSize = size;
  cls->builtIn = 1;
  RegisterClass(cls);
  return cls;
}

// Class records exist only at run time, so object-typed rows are written with a nil type and
// patched here by name, ignoring case. Each row with a matching name is changed.
void FillObjectTypes(PropertyEntry* table, int32_t count, const char* name, const void* type) {
  for (int32_t i = 0; i < count; ++i) {
    if (str::compareFoldedC(table[i].name, name) == 0) table[i].type = type;
  }
}
}  // namespace

// A registrar arriving after the Window class exists runs at once; an earlier one waits for
// RegisterWindowAndControlClasses. Either way it stays in the list and runs again if the classes
// are rebuilt, so it must cope with being called more than once.
void AddControlClassRegistrar(ControlClassRegistrar registrar) {
  Registrars().push_back(registrar);
  if (gWindow) registrar();
}

void RegisterWindowAndControlClasses() {
  // A non-nil gWindow is not enough: the lookup must still return that same record. If it does
  // not, all the classes are built anew and the globals are replaced.
  if (gWindow && FindClassC("Window") == gWindow) return;
  gWindow = Register("Window", nullptr, kWindowInstanceSize);
  gWindow->destructor = WindowDestructor;
  AttachEventTable(gWindow, gWindowTable, Count(gWindowTable));
  // The types are patched in before the table is attached. Picture and MouseCursor are looked up
  // at this moment, so they must be registered earlier; a nil result leaves the row the same as
  // ANY_OBJECT.
  FillObjectTypes(gWindowProperties, Count(gWindowProperties), "Backdrop", FindClassC("Picture"));
  FillObjectTypes(gWindowProperties, Count(gWindowProperties), "MouseCursor", FindClassC("MouseCursor"));
  AttachPropertyTable(gWindow, gWindowProperties, Count(gWindowProperties));
  // Applet and Dialog add no fields, so they share the instance size of Window and receive no
  // tables of their own here.
  Register("Applet", gWindow, kWindowInstanceSize);
  Register("Dialog", gWindow, kWindowInstanceSize);

  gControl = Register("Control", nullptr, kControlInstanceSize);
  gControl->destructor = ControlDestructor;
  AttachEventTable(gControl, gControlTable, Count(gControlTable));
  FillObjectTypes(gControlProperties, Count(gControlProperties), "MouseCursor", FindClassC("MouseCursor"));
  // This needs the new Window record, which is why Window is registered before Control.
  FillObjectTypes(gControlProperties, Count(gControlProperties), "Window", gWindow);
  AttachPropertyTable(gControl, gControlProperties, Count(gControlProperties));
  gRectControl = Register("RectControl", gControl, kControlInstanceSize);
  AttachEventTable(gRectControl, gRectControlTable, Count(gRectControlTable));
  AttachPropertyTable(gRectControl, gRectControlProperties, Count(gRectControlProperties));

  EventTableEntry* w = gWindowTable;
  // The descriptors are copied only after the table was attached, as they are nil before that.
  // Each index fills the struct member at the same position.
  gWindowEvents = {w[0].descriptor,  w[1].descriptor,  w[2].descriptor,  w[3].descriptor,  w[4].descriptor,
                   w[5].descriptor,  w[6].descriptor,  w[7].descriptor,  w[8].descriptor,  w[9].descriptor,
                   w[10].descriptor, w[11].descriptor, w[12].descriptor, w[13].descriptor, w[14].descriptor,
                   w[15].descriptor, w[16].descriptor};
  gControlEvents = {gControlTable[0].descriptor,     gControlTable[1].descriptor,     gControlTable[2].descriptor,
                    gControlTable[3].descriptor,     gRectControlTable[0].descriptor, gRectControlTable[1].descriptor,
                    gRectControlTable[2].descriptor};
  // Registrars come last because they look up their superclass by name, and Control and
  // RectControl must already be there to be found.
  for (ControlClassRegistrar r : Registrars()) r();
}

ClassRecord* WindowClass() { return gWindow; }
ClassRecord* ControlClass() { return gControl; }
ClassRecord* RectControlClass() { return gRectControl; }
const WindowEventSet& WindowEvents() { return gWindowEvents; }
const ControlEventSet& ControlEvents() { return gControlEvents; }

// A nil object, or a call before registration, gives false. Subclasses count as well, since the
// whole chain of superclasses is tested.
bool IsWindowObject(const RuntimeObject* o) { return o && gWindow && ClassInheritsFrom(o->cls, gWindow); }
bool IsControlObject(const RuntimeObject* o) { return o && gControl && ClassInheritsFrom(o->cls, gControl); }

bool IsCanvasObject(const RuntimeObject* o) {
  for (const ClassRecord* c = o ? o->cls : nullptr; c; c = c->superclass) {
    if (c->builtIn && str::equalsCText(c->name, "Canvas") == 0) return true;
  }
  return false;
}

}  // namespace ui
}  // namespace vx
