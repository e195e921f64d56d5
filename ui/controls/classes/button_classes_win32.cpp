// The PushButton, CheckBox, RadioButton and GroupBox classes: their panes,
// events, properties and routines.
#include <string>

#include "base/strings/string.h"
#include "runtime/objects/objects.h"
#include "ui/controls/buttons/button_panes.h"
#include "ui/controls/classes/control_classes.h"
#include "ui/dispatch/keyboard_routing.h"
#include "ui/windows/window_routines.h"

namespace vx {
namespace ui {

namespace {
// Connects the runtime's button objects with their panes. An object keeps its caption, font and
// state in its own fields, so properties can be set before a pane exists; the create functions
// build the pane from these fields, and later setters update both. Clicks travel back from the
// pane through the object's relay to a handler here, which fires the Action event. The event
// tables are shared by registration, which receives them, and by the handlers, which read the
// descriptor from them. RegisterButtonClasses has to run before keyboard routing can reach the
// push buttons through the functions installed here.
EventTableEntry gPushButtonEvents[] = {{0, "Action", nullptr, nullptr, 0, nullptr}};
EventTableEntry gCheckBoxEvents[] = {{0, "Action", nullptr, nullptr, 0, nullptr}};
EventTableEntry gRadioEvents[] = {{0, "Action", nullptr, nullptr, 0, nullptr}};

// The copy is made by length and owns its characters, so c_str() on the result lasts to the end of
// the calling expression.
std::string Text(RuntimeString* s) { return std::string(str::text(s), static_cast<size_t>(str::length(s))); }

template <typename T>
ButtonPane* ButtonOf(RuntimeObject* o) {
  return static_cast<ButtonPane*>(C(o)->pane);
}
// Does nothing before the pane exists; the create functions call it again once the pane is stored,
// so a font set early is not lost.
template <typename T>
void ApplyFont(RuntimeObject* o) {
  T* b = As<T>(o);
  if (ButtonPane* p = ButtonOf<T>(o)) {
    p->SetFont(b->font.face, b->font.size, b->font.bold, b->font.italic, b->font.underline);
  }
}

// The relay is made on first use and found again through the field afterwards. The object owns it,
// and its destructor deletes it. The cast relies on the field being filled here with an
// ObjectRelay.
ObjectRelay* RelayFor(RuntimeObject* o, ControlRelay** field) {
  if (!*field) *field = new ObjectRelay(o);
  return static_cast<ObjectRelay*>(*field);
}

// Push buttons.
void PushButtonClicked(RuntimeObject* o) { FireAndCheck(o, gPushButtonEvents[0].descriptor); }

// The order matters: the relay has its handler before the pane can call it, and the font comes
// last because ApplyFont finds the pane through control.pane.
void CreatePushButtonPane(RuntimeObject* o) {
  PushButtonObject* b = As<PushButtonObject>(o);
  ObjectRelay* relay = RelayFor(o, &b->relay);
  relay->clicked = PushButtonClicked;
  PushButtonPane* p = new PushButtonPane(b->control.windowPane, b->control.tabPanelIndex, b->control.bounds,
                                         Text(b->caption).c_str(), relay);
  // SetDefault and SetCancel only store flags in the pane; the look of the button is changed
  // separately by ShowAsDefault.
  p->SetDefault(b->isDefault);
  p->SetCancel(b->cancel);
  p->ShowAsDefault(b->isDefault);
  p->AttachControl(o);
  b->control.pane = p;
  ApplyFont<PushButtonObject>(o);
}

void PushButtonDestructor(RuntimeObject* o, ClassRecord*) {
  PushButtonObject* b = As<PushButtonObject>(o);
  str::release(b->caption);
  ReleaseFontDescription(&b->font);
  delete b->relay;
  b->relay = nullptr;
}

// Check boxes: every change of state runs the action sequence.
void CheckBoxChanged(RuntimeObject* o) {
  CheckBoxObject* c = As<CheckBoxObject>(o);
  // The state is copied from the pane before the checks below, so the Value property is right even
  // when no event is fired.
  if (CheckBoxPane* p = static_cast<CheckBoxPane*>(c->control.pane)) c->value = p->Value();
  // A handler that changes its own check box gets here again with inAction set: the new value is
  // kept, but the Action event does not nest.
  if (c->inAction || !ControlLive(o)) return;
  c->inAction = 1;
  // The handler may drop the last other reference to the object; this one keeps it alive until
  // inAction has been cleared.
  RetainObject(o);
  FireAndCheck(o, gCheckBoxEvents[0].descriptor);
  c->inAction = 0;
  ReleaseObject(o);
}

void CreateCheckBoxPane(RuntimeObject* o) {
  CheckBoxObject* c = As<CheckBoxObject>(o);
  ObjectRelay* relay = RelayFor(o, &c->relay);
  relay->clicked = CheckBoxChanged;
  // The pane's constructor sets the initial check mark directly with BM_SETCHECK and not through
  // SetValue, so creating a checked box fires no Action event.
  CheckBoxPane* p = new CheckBoxPane(c->control.windowPane, c->control.tabPanelIndex, c->control.bounds,
                                     Text(c->caption).c_str(), c->value != 0, relay);
  p->AttachControl(o);
  c->control.pane = p;
  ApplyFont<CheckBoxObject>(o);
}

void CheckBoxDestructor(RuntimeObject* o, ClassRecord*) {
  CheckBoxObject* c = As<CheckBoxObject>(o);
  str::release(c->caption);
  ReleaseFontDescription(&c->font);
  delete c->relay;
  c->relay = nullptr;
}

// Radio buttons.
void RadioChecked(RuntimeObject* o) {
  RadioButtonObject* r = As<RadioButtonObject>(o);
  // The pane reports a click only after it has checked itself and asked the others of its group to
  // uncheck. The value is therefore known to be 1, and the handler finds the others already
  // cleared.
  r->value = 1;
  if (r->inAction || !ControlLive(o)) return;
  r->inAction = 1;
  // As with check boxes, the object must outlive its handler so that inAction can be reset.
  RetainObject(o);
  FireAndCheck(o, gRadioEvents[0].descriptor);
  r->inAction = 0;
  ReleaseObject(o);
}
// Losing the check mark only updates the field; no event is fired. When a click moves the mark
// from one radio button to another, only the newly checked one gets an Action event.
void RadioUnchecked(RuntimeObject* o) { As<RadioButtonObject>(o)->value = 0; }

// Radio buttons need both relay handlers: without the unclicked one, a button cleared by its group
// would still report a Value of true.
void CreateRadioPane(RuntimeObject* o) {
  RadioButtonObject* r = As<RadioButtonObject>(o);
  ObjectRelay* relay = RelayFor(o, &r->relay);
  relay->clicked = RadioChecked;
  relay->unclicked = RadioUnchecked;
  RadioButtonPane* p = new RadioButtonPane(r->control.windowPane, r->control.tabPanelIndex, r->control.bounds,
                                           Text(r->caption).c_str(), r->value != 0, relay);
  p->AttachControl(o);
  r->control.pane = p;
  ApplyFont<RadioButtonObject>(o);
}

void RadioDestructor(RuntimeObject* o, ClassRecord*) {
  RadioButtonObject* r = As<RadioButtonObject>(o);
  str::release(r->caption);
  ReleaseFontDescription(&r->font);
  delete r->relay;
  r->relay = nullptr;
}

// Group boxes.
void ApplyGroupFont(RuntimeObject* o) {
  GroupBoxObject* g = As<GroupBoxObject>(o);
  if (GroupBoxPane* p = static_cast<GroupBoxPane*>(g->control.pane)) {
    p->SetFont(g->font.face, g->font.size, g->font.bold, g->font.italic, g->font.underline);
  }
}

// There is no relay here, since a group box reports no clicks of its own.
void CreateGroupPane(RuntimeObject* o) {
  GroupBoxObject* g = As<GroupBoxObject>(o);
  GroupBoxPane* p =
      new GroupBoxPane(g->control.windowPane, g->control.tabPanelIndex, g->control.bounds, Text(g->caption).c_str());
  p->AttachControl(o);
  g->control.pane = p;
  ApplyGroupFont(o);
}

void GroupDestructor(RuntimeObject* o, ClassRecord*) {
  GroupBoxObject* g = As<GroupBoxObject>(o);
  str::release(g->caption);
  ReleaseFontDescription(&g->font);
}

// The field is assigned first and the pane is given the text from it, so a caption set before the
// pane exists is used at its creation. Only for objects whose pane is a ButtonPane; group boxes
// have their own setter.
void SetCaptionField(RuntimeString** field, RuntimeString* v, RuntimeObject* o) {
  str::assign(field, v);
  if (ButtonPane* p = static_cast<ButtonPane*>(C(o)->pane)) p->SetCaption(Text(*field).c_str());
}
}  // namespace

}  // namespace ui
}  // namespace vx

using namespace vx;
using namespace vx::ui;

VX_FONT_ACCESSORS(pushButton, PushButtonObject, font, ApplyFont<PushButtonObject>)
VX_FONT_ACCESSORS(checkBox, CheckBoxObject, font, ApplyFont<CheckBoxObject>)
VX_FONT_ACCESSORS(radio, RadioButtonObject, font, ApplyFont<RadioButtonObject>)
VX_FONT_ACCESSORS(group, GroupBoxObject, font, ApplyGroupFont)

extern "C" {
RuntimeString* pushButtonTitleGetter(RuntimeObject* o, int32_t) {
  // The caller receives a reference of its own, so the returned string stays valid when the
  // caption is replaced later.
  str::retain(As<PushButtonObject>(o)->caption);
  return As<PushButtonObject>(o)->caption;
}
void pushButtonTitleSetter(RuntimeObject* o, int32_t, RuntimeString* v) {
  SetCaptionField(&As<PushButtonObject>(o)->caption, v, o);
}
RuntimeString* checkBoxTitleGetter(RuntimeObject* o, int32_t) {
  str::retain(As<CheckBoxObject>(o)->caption);
  return As<CheckBoxObject>(o)->caption;
}
void checkBoxTitleSetter(RuntimeObject* o, int32_t, RuntimeString* v) {
  SetCaptionField(&As<CheckBoxObject>(o)->caption, v, o);
}
RuntimeString* radioTitleGetter(RuntimeObject* o, int32_t) {
  str::retain(As<RadioButtonObject>(o)->caption);
  return As<RadioButtonObject>(o)->caption;
}
void radioTitleSetter(RuntimeObject* o, int32_t, RuntimeString* v) {
  SetCaptionField(&As<RadioButtonObject>(o)->caption, v, o);
}
RuntimeString* groupCaptionGetter(RuntimeObject* o, int32_t) {
  str::retain(As<GroupBoxObject>(o)->caption);
  return As<GroupBoxObject>(o)->caption;
}
void groupCaptionSetter(RuntimeObject* o, int32_t, RuntimeString* v) {
  GroupBoxObject* g = As<GroupBoxObject>(o);
  str::assign(&g->caption, v);
  if (GroupBoxPane* p = static_cast<GroupBoxPane*>(g->control.pane)) p->SetCaption(Text(g->caption).c_str());
}

uint32_t pushButtonDefaultGetter(RuntimeObject* o, int32_t) { return As<PushButtonObject>(o)->isDefault; }
void pushButtonDefaultSetter(RuntimeObject* o, int32_t, uint32_t v) {
  PushButtonObject* b = As<PushButtonObject>(o);
  // Only the low byte of a Boolean argument counts: 0x01 gives true, while 0x100 gives false.
  b->isDefault = (v & 0xFF) != 0;
  if (PushButtonPane* p = static_cast<PushButtonPane*>(b->control.pane)) {
    // The flag is what marks the button as the window's Default button; the second call changes
    // only how it looks.
    p->SetDefault(b->isDefault);
    p->ShowAsDefault(b->isDefault);
  }
}
uint32_t pushButtonCancelGetter(RuntimeObject* o, int32_t) { return As<PushButtonObject>(o)->cancel; }
void pushButtonCancelSetter(RuntimeObject* o, int32_t, uint32_t v) {
  PushButtonObject* b = As<PushButtonObject>(o);
  b->cancel = (v & 0xFF) != 0;
  if (PushButtonPane* p = static_cast<PushButtonPane*>(b->control.pane)) p->SetCancel(b->cancel);
}
// The routines that run events through a pane hold it meanwhile: a handler
// may close the window.
void pushButtonPush(RuntimeObject* o) {
  // A null object and an object without a pane both end with p null, and then nothing is pushed.
  PushButtonPane* p = o ? static_cast<PushButtonPane*>(C(o)->pane) : nullptr;
  PaneInUse use(p);
  if (p) p->Push();
}

uint32_t checkBoxValueGetter(RuntimeObject* o, int32_t) { return As<CheckBoxObject>(o)->value ? 1 : 0; }
void checkBoxValueSetter(RuntimeObject* o, int32_t, uint32_t v) {
  CheckBoxObject* c = As<CheckBoxObject>(o);
  // Stored before the pane is told, so that without a pane the value is ready for
  // CreateCheckBoxPane. With one, CheckBoxChanged reads the state back from the control.
  c->value = (v & 0xFF) != 0;
  // With a pane, every assignment (also of the present value) runs the action sequence.
  CheckBoxPane* p = static_cast<CheckBoxPane*>(c->control.pane);
  PaneInUse use(p);
  if (p) p->SetValue(c->value != 0);
}
uint32_t radioValueGetter(RuntimeObject* o, int32_t) { return As<RadioButtonObject>(o)->value ? 1 : 0; }
void radioValueSetter(RuntimeObject* o, int32_t, uint32_t v) {
  RadioButtonObject* r = As<RadioButtonObject>(o);
  bool on = (v & 0xFF) != 0;
  RadioButtonPane* p = static_cast<RadioButtonPane*>(r->control.pane);
  PaneInUse use(p);
  // With a pane the field is left to the relay handlers, which set it as the check marks change.
  // Without one only this field is stored, and the other radio buttons of the group are not
  // touched.
  if (p) p->SetValue(on);
  else r->value = on;
}
}

namespace vx {
namespace ui {

namespace {
const PropertyEntry gPushButtonProperties[] = {
    {0, "Caption", &kStringType, G(pushButtonTitleGetter), S(pushButtonTitleSetter), 0},
    {0, "Default", &kBooleanType, G(pushButtonDefaultGetter), S(pushButtonDefaultSetter), 0},
    {0, "Cancel", &kBooleanType, G(pushButtonCancelGetter), S(pushButtonCancelSetter), 0},
    VX_FONT_PROPERTIES(pushButton),
};
// Value and State share the same accessors, so they are two names for one state, and setting
// either runs the action sequence.
const PropertyEntry gCheckBoxProperties[] = {
    {0, "Caption", &kStringType, G(checkBoxTitleGetter), S(checkBoxTitleSetter), 0},
    {0, "Value", &kBooleanType, G(checkBoxValueGetter), S(checkBoxValueSetter), 0},
    {0, "State", &kBooleanType, G(checkBoxValueGetter), S(checkBoxValueSetter), 0},
    VX_FONT_PROPERTIES(checkBox),
};
const PropertyEntry gRadioProperties[] = {
    {0, "Caption", &kStringType, G(radioTitleGetter), S(radioTitleSetter), 0},
    {0, "Value", &kBooleanType, G(radioValueGetter), S(radioValueSetter), 0},
    VX_FONT_PROPERTIES(radio),
};
const PropertyEntry gGroupProperties[] = {
    {0, "Caption", &kStringType, G(groupCaptionGetter), S(groupCaptionSetter), 0},
    VX_FONT_PROPERTIES(group),
};
// Takes the length from the array's type, so entries added to a table are counted without further
// change. Passing a pointer instead of an array does not compile.
template <typename T, size_t N>
constexpr int32_t Count(const T (&)[N]) {
  return static_cast<int32_t>(N);
}
}  // namespace

namespace {
// Return and Escape of the keyboard routing reach the push buttons.
Pane* DefaultButton(WindowPane* window) { return PushButtonPane::DefaultOf(window); }
Pane* CancelButton(WindowPane* window) { return PushButtonPane::CancelOf(window); }
bool IsPushButton(Pane* pane) { return dynamic_cast<PushButtonPane*>(pane) != nullptr; }
// The cast is checked because routing hands over a plain Pane; a pane of another kind is ignored.
void PushPane(Pane* pane) {
  if (PushButtonPane* b = dynamic_cast<PushButtonPane*>(pane)) b->Push();
}
}  // namespace

// The routing functions are installed together with the classes, so the keyboard code can find,
// recognise and push buttons while handling them only as Pane pointers.
void RegisterButtonClasses() {
  KeyRouting().defaultButton = DefaultButton;
  KeyRouting().cancelButton = CancelButton;
  KeyRouting().isPushButton = IsPushButton;
  KeyRouting().push = PushPane;
  RegisterControlClass("PushButton", nullptr, sizeof(PushButtonObject), gPushButtonEvents, Count(gPushButtonEvents),
                       gPushButtonProperties, Count(gPushButtonProperties), CreatePushButtonPane,
                       PushButtonDestructor);
  RegisterControlClass("CheckBox", nullptr, sizeof(CheckBoxObject), gCheckBoxEvents, Count(gCheckBoxEvents),
                       gCheckBoxProperties, Count(gCheckBoxProperties), CreateCheckBoxPane, CheckBoxDestructor);
  RegisterControlClass("RadioButton", nullptr, sizeof(RadioButtonObject), gRadioEvents, Count(gRadioEvents),
                       gRadioProperties, Count(gRadioProperties), CreateRadioPane, RadioDestructor);
  // A group box has no events, so it registers a null table with a count of 0.
  RegisterControlClass("GroupBox", nullptr, sizeof(GroupBoxObject), nullptr, 0, gGroupProperties,
                       Count(gGroupProperties), CreateGroupPane, GroupDestructor);
}

}  // namespace ui
}  // namespace vx
