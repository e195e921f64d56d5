// Registering the simple control classes, and the helpers they share.
#include "ui/controls/classes/control_classes.h"

#include "base/strings/string.h"
#include "runtime/objects/class_records.h"
#include "runtime/objects/objects.h"
#include "ui/controls/timers/timer_list.h"
#include "ui/dispatch/fire.h"
#include "ui/panes/pane.h"
#include "ui/windows/window_classes.h"
#include "ui/windows/window_hooks.h"
// After the class registry, whose RegisterClass the Win32 headers would rename.
#include "graphics/pictures/picture_object.h"

// The Win32 headers map RegisterClass to RegisterClassA; here it is the class table's.
#undef RegisterClass

namespace vx {
namespace ui {

// A null superclass becomes RectControl here, so RectControlClass must have a class to give when
// the registrars run.
ClassRecord* RegisterControlClass(const char* name, ClassRecord* super, uint32_t instanceSize,
                                  EventTableEntry* events, int32_t eventCount, const PropertyEntry* properties,
                                  int32_t propertyCount, CreatePaneRoutine createPane, ObjectRoutine destructor) {
  return RegisterBuiltInClass(name, super ? super : RectControlClass(), instanceSize, events, eventCount, properties,
                              propertyCount, createPane, destructor);
}

// Fills a new record and registers it last, once its tables and hook are in place. A count of zero
// skips that table, so its pointer may then be null.
ClassRecord* RegisterBuiltInClass(const char* name, ClassRecord* super, uint32_t instanceSize,
                                  EventTableEntry* events, int32_t eventCount, const PropertyEntry* properties,
                                  int32_t propertyCount, CreatePaneRoutine createPane, ObjectRoutine destructor) {
  ClassRecord* cls = NewClassRecord(name);
  cls->superclass = super;
  cls->instanceSize = instanceSize;
  cls->builtIn = 1;
  cls->destructor = destructor;
  if (eventCount) AttachEventTable(cls, events, eventCount);
  if (propertyCount) AttachPropertyTable(cls, properties, propertyCount);
  if (createPane) {
    RuntimeString* hook = str::makeC("CreatePane");
    // The pane routine becomes an ordinary hook named CreatePane. The name string made here is
    // released once the hook is in.
    PrependHook(cls, hook, reinterpret_cast<CodeAddress>(createPane), 0);
    str::release(hook);
  }
  RegisterClass(cls);
  return cls;
}

bool ControlLive(RuntimeObject* control) {
  ControlObject* c = C(control);
  // The order matters: windowPane is tested before it is asked whether it is closing.
  return c->pane && c->windowPane && !c->windowPane->Closing();
}

bool FireAndCheck(RuntimeObject* control, const EventDescriptor* event) {
  RetainObject(control);
  Fire(control, event);
  // The count includes the hold taken above. A control with one reference goes to 2; if the
  // handler drops the other, 1 is left and the answer is false. This must be read before the
  // release, which may destroy the object.
  bool live = control->refCount > 1 && ControlLive(control);
  ReleaseObject(control);
  return live;
}

// The description lies inside the control object, so only its string is released.
void ReleaseFontDescription(FontDescription* f) {
  str::release(f->face);
  f->face = nullptr;
}

void RegisterSimpleControlClasses() {
  RegisterButtonClasses();
  RegisterDisplayClasses();
  RegisterChoiceClasses();
  RegisterRangeClasses();
  RegisterTimerClass();
}

}  // namespace ui

namespace {
void DrawWindowBackdrop(ui::WindowPane*, HDC dc, RuntimeObject* picture) { DrawPictureAt(dc, picture, 0, 0); }
}  // namespace

void InstallControls() {
  ui::WindowHooks().drawBackdrop = DrawWindowBackdrop;
  // The registrar is only handed over here; the classes are made when it is called.
  ui::AddControlClassRegistrar(ui::RegisterSimpleControlClasses);
  ui::InstallTimerServices();
}

}  // namespace vx
