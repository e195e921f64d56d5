// What the simple control classes share: registering a class with its event
// and property tables and its CreatePane hook, the relay that turns a pane's
// notifications into the control's events, and the font description accessors.
#pragma once
#include <cstdint>

#include "runtime/objects/object_layout.h"
#include "runtime/objects/properties.h"
#include "ui/controls/classes/control_objects.h"
#include "ui/controls/control_relay.h"
#include "ui/windows/window_object.h"

namespace vx {
namespace ui {

using CreatePaneRoutine = void (*)(RuntimeObject* control);

// A built-in class under `super` (RectControl when nil) with its tables; the
// event descriptors are filled into `events`.
ClassRecord* RegisterControlClass(const char* name, ClassRecord* super, uint32_t instanceSize,
                                  EventTableEntry* events, int32_t eventCount, const PropertyEntry* properties,
                                  int32_t propertyCount, CreatePaneRoutine createPane, ObjectRoutine destructor);
// The same with the superclass as given: nil makes a class of its own.
ClassRecord* RegisterBuiltInClass(const char* name, ClassRecord* super, uint32_t instanceSize,
                                  EventTableEntry* events, int32_t eventCount, const PropertyEntry* properties,
                                  int32_t propertyCount, CreatePaneRoutine createPane, ObjectRoutine destructor);

// The relay a control's pane calls: each callback gets the control object.
class ObjectRelay : public ControlRelay {
 public:
  explicit ObjectRelay(RuntimeObject* control) : control_(control) {}
  void Clicked() override {
    if (clicked) clicked(control_);
  }
  void Unclicked() override {
    if (unclicked) unclicked(control_);
  }
  void Changed() override {
    if (changed) changed(control_);
  }
  void ValueChanged(int32_t v) override {
    if (valueChanged) valueChanged(control_, v);
  }
  void Paint(RuntimeObject* g) override {
    if (paint) paint(control_, g);
  }
  bool MouseDown(int32_t x, int32_t y) override { return mouseDown && mouseDown(control_, x, y); }
  void MouseDrag(int32_t x, int32_t y) override {
    if (mouseDrag) mouseDrag(control_, x, y);
  }
  void MouseUp(int32_t x, int32_t y) override {
    if (mouseUp) mouseUp(control_, x, y);
  }
  void (*clicked)(RuntimeObject*) = nullptr;
  void (*unclicked)(RuntimeObject*) = nullptr;
  void (*changed)(RuntimeObject*) = nullptr;
  void (*valueChanged)(RuntimeObject*, int32_t) = nullptr;
  void (*paint)(RuntimeObject*, RuntimeObject*) = nullptr;
  bool (*mouseDown)(RuntimeObject*, int32_t, int32_t) = nullptr;
  void (*mouseDrag)(RuntimeObject*, int32_t, int32_t) = nullptr;
  void (*mouseUp)(RuntimeObject*, int32_t, int32_t) = nullptr;

 private:
  RuntimeObject* control_;
};

// The control's window exists and is not closing, and the control has a pane.
bool ControlLive(RuntimeObject* control);
// Fires the event with the control kept alive for the call; false when the
// control or its window went away meanwhile.
bool FireAndCheck(RuntimeObject* control, const EventDescriptor* event);

inline ControlObject* C(RuntimeObject* o) { return reinterpret_cast<ControlObject*>(o); }
template <typename T>
T* As(RuntimeObject* o) {
  return reinterpret_cast<T*>(o);
}

void ReleaseFontDescription(FontDescription* f);

// Registers every simple control class (a control class registrar).
void RegisterSimpleControlClasses();
void RegisterButtonClasses();
void RegisterDisplayClasses();
void RegisterChoiceClasses();
void RegisterRangeClasses();
void RegisterTimerClass();

}  // namespace ui
}  // namespace vx

// The five font accessors of a class whose font description lies at `field`
// in its object type; `apply` sends the font to the pane (when there is one).
#define VX_FONT_ACCESSORS(prefix, Type, field, apply)                                                  \
  extern "C" RuntimeString* prefix##TextFontGetter(RuntimeObject* o, int32_t) {                        \
    RuntimeString* s = vx::ui::As<Type>(o)->field.face;                                                \
    vx::str::retain(s);                                                                                \
    return s;                                                                                          \
  }                                                                                                    \
  extern "C" void prefix##TextFontSetter(RuntimeObject* o, int32_t, RuntimeString* v) {                \
    vx::str::assign(&vx::ui::As<Type>(o)->field.face, v);                                              \
    apply(o);                                                                                          \
  }                                                                                                    \
  extern "C" int32_t prefix##TextSizeGetter(RuntimeObject* o, int32_t) { return vx::ui::As<Type>(o)->field.size; } \
  extern "C" void prefix##TextSizeSetter(RuntimeObject* o, int32_t, int32_t v) {                       \
    vx::ui::As<Type>(o)->field.size = static_cast<int16_t>(v);                                         \
    apply(o);                                                                                          \
  }                                                                                                    \
  extern "C" uint32_t prefix##BoldGetter(RuntimeObject* o, int32_t) { return vx::ui::As<Type>(o)->field.bold; } \
  extern "C" void prefix##BoldSetter(RuntimeObject* o, int32_t, uint32_t v) {                          \
    vx::ui::As<Type>(o)->field.bold = (v & 0xFF) != 0;                                                 \
    apply(o);                                                                                          \
  }                                                                                                    \
  extern "C" uint32_t prefix##ItalicGetter(RuntimeObject* o, int32_t) { return vx::ui::As<Type>(o)->field.italic; } \
  extern "C" void prefix##ItalicSetter(RuntimeObject* o, int32_t, uint32_t v) {                        \
    vx::ui::As<Type>(o)->field.italic = (v & 0xFF) != 0;                                               \
    apply(o);                                                                                          \
  }                                                                                                    \
  extern "C" uint32_t prefix##UnderlineGetter(RuntimeObject* o, int32_t) {                             \
    return vx::ui::As<Type>(o)->field.underline;                                                       \
  }                                                                                                    \
  extern "C" void prefix##UnderlineSetter(RuntimeObject* o, int32_t, uint32_t v) {                     \
    vx::ui::As<Type>(o)->field.underline = (v & 0xFF) != 0;                                            \
    apply(o);                                                                                          \
  }

// The property table rows of those accessors.
#define VX_FONT_PROPERTIES(prefix)                                                                       \
  {0, "TextFont", &kStringType, G(prefix##TextFontGetter), S(prefix##TextFontSetter), 0},                \
  {0, "TextSize", &kIntegerType, G(prefix##TextSizeGetter), S(prefix##TextSizeSetter), 0},               \
  {0, "Bold", &kBooleanType, G(prefix##BoldGetter), S(prefix##BoldSetter), 0},                           \
  {0, "Italic", &kBooleanType, G(prefix##ItalicGetter), S(prefix##ItalicSetter), 0},                     \
  {0, "Underline", &kBooleanType, G(prefix##UnderlineGetter), S(prefix##UnderlineSetter), 0}

#define G(f) reinterpret_cast<vx::PropertyGetter>(reinterpret_cast<void*>(f))
#define S(f) reinterpret_cast<vx::PropertySetter>(reinterpret_cast<void*>(f))
