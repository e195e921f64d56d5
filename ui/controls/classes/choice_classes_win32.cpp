// The PopupMenu and TabPanel classes: their panes, events, properties and
// the row routines compiled code calls.
#include "runtime/exceptions/exceptions.h"
#include <string>

#include "base/strings/string.h"
#include "runtime/binding/receiver_list.h"
#include "runtime/objects/objects.h"
#include "ui/binding/bound_objects.h"
#include "ui/controls/choice/choice_panes.h"
#include "ui/controls/classes/control_classes.h"
#include "ui/dispatch/fire.h"
#include "ui/panes/pane.h"
#include "ui/windows/window_hooks.h"

namespace vx {
namespace ui {

namespace {
// Registration fills the descriptor of this entry in, so the table can't be const. PopupChanged
// fires entry 0 by index, so Change has to stay first if events are added.
EventTableEntry gPopupEvents[] = {{0, "Change", nullptr, nullptr, 0, nullptr}};
EventTableEntry gTabPanelEvents[] = {{0, "Change", nullptr, nullptr, 0, nullptr}};

// The compiler deduces N from the array itself, so the counts given to registration follow the
// tables. A pointer in place of an array doesn't compile.
template <typename T, size_t N>
constexpr int32_t Count(const T (&)[N]) {
  return static_cast<int32_t>(N);
}
// Copies by stored length, so a zero byte inside the string doesn't end the copy here.
std::string Text(RuntimeString* s) { return std::string(str::text(s), static_cast<size_t>(str::length(s))); }

// Null means either no object or a control whose pane doesn't exist, and callers treat the two
// alike. The cast has no run-time check, so the object must be a PopupMenu.
PopupMenuPane* PopupOf(RuntimeObject* o) { return o ? static_cast<PopupMenuPane*>(C(o)->pane) : nullptr; }

// Row numbers outside 0 to ListCount - 1 raise OutOfBoundsException.
PopupMenuPane* CheckedRow(RuntimeObject* o, int32_t row) {
  PopupMenuPane* p = PopupOf(o);
  // A control without a pane raises as well. With three rows, row 2 passes and row 3 raises.
  // Callers use the result without a null test, so they count on the raise not returning.
  if (!p || row < 0 || row >= p->RowCount()) RaiseBuiltInException(BuiltInException::OutOfBounds);
  return p;
}

// The popup's relay calls this when the pane reports a change. If a Change handler sets ListIndex
// and the pane reports again, the nested call finds inChange at 1 and returns, so the event
// doesn't recurse.
void PopupChanged(RuntimeObject* o) {
  PopupMenuObject* m = As<PopupMenuObject>(o);
  if (m->inChange || !ControlLive(o)) return;
  m->inChange = 1;
  // This hold outlasts the one inside FireAndCheck. Without it the handler could drop the last
  // reference, and clearing inChange below would write to a freed object.
  RetainObject(o);
  // Bound data receivers hear of the change after the event, and only if the control and its
  // window survived it.
  if (FireAndCheck(o, gPopupEvents[0].descriptor)) NotifyData(&m->dataReceivers, o, ControlLive);
  m->inChange = 0;
  ReleaseObject(o);
}

// With no pane this does nothing. The font setters have already stored the value in the object,
// and CreatePopupPane calls this again once the pane exists.
void ApplyPopupFont(RuntimeObject* o) {
  PopupMenuObject* m = As<PopupMenuObject>(o);
  if (PopupMenuPane* p = PopupOf(o)) p->SetFont(m->font.face, m->font.size, m->font.bold, m->font.italic, m->font.underline);
}

void CreatePopupPane(RuntimeObject* o) {
  PopupMenuObject* m = As<PopupMenuObject>(o);
  // An existing relay is kept, so running the hook again doesn't leak one. The callback is set
  // either way.
  if (!m->relay) m->relay = new ObjectRelay(o);
  static_cast<ObjectRelay*>(m->relay)->changed = PopupChanged;
  PopupMenuPane* p = new PopupMenuPane(m->control.windowPane, m->control.tabPanelIndex, m->control.bounds, m->relay);
  p->AttachControl(o);
  // The field must be set before ApplyPopupFont, which finds the pane through it and would
  // otherwise skip the font.
  m->control.pane = p;
  // The rows, when there are any, go in without drawing each; the control is
  // drawn once after.
  bool rows = str::length(m->initialValue) > 0;
  // Redrawing stays off while the font and rows go in. The same condition turns it back on below,
  // so the two tests must stay in step.
  if (rows && p->Handle()) SendMessageA(p->Handle(), WM_SETREDRAW, FALSE, 0);
  ApplyPopupFont(o);
  p->AddRows(str::text(m->initialValue), str::length(m->initialValue));
  if (rows && p->Handle()) {
    SendMessageA(p->Handle(), WM_SETREDRAW, TRUE, 0);
    // Turning redraw on doesn't itself repaint what changed meanwhile, so the whole control is
    // marked for painting, background included.
    InvalidateRect(p->Handle(), nullptr, TRUE);
  }
  str::release(m->initialValue);
  // The text is used up here. InitialValue reads back as null afterwards until it is assigned
  // again.
  m->initialValue = nullptr;
  // The selection comes after the rows because it refers to one of them. The constructor's -1
  // skips the call.
  if (m->listIndex != -1) p->SetListIndex(m->listIndex);
}

void PopupDestructor(RuntimeObject* o, ClassRecord*) {
  PopupMenuObject* m = As<PopupMenuObject>(o);
  ReleasePopupBindings(o);
  str::release(m->initialValue);
  m->initialValue = nullptr;
  ReleaseFontDescription(&m->font);
  // The pane was given this same pointer, so it must make no more reports once the destructor has
  // run.
  delete m->relay;
  m->relay = nullptr;
}

// Tab panels.
TabPanelPane* TabsOf(RuntimeObject* o) { return o ? static_cast<TabPanelPane*>(C(o)->pane) : nullptr; }

// Nothing here touches the object after the event, so no extra hold is needed and the result can
// be ignored.
void TabChanged(RuntimeObject* o) {
  if (!ControlLive(o)) return;
  FireAndCheck(o, gTabPanelEvents[0].descriptor);
}

void ApplyTabFont(RuntimeObject* o) {
  TabPanelObject* t = As<TabPanelObject>(o);
  if (TabPanelPane* p = TabsOf(o)) p->SetFont(t->font.face, t->font.size, t->font.bold, t->font.italic, t->font.underline);
}

void CreateTabPanelPane(RuntimeObject* o) {
  TabPanelObject* t = As<TabPanelObject>(o);
  if (!t->relay) t->relay = new ObjectRelay(o);
  static_cast<ObjectRelay*>(t->relay)->changed = TabChanged;
  // Unlike the popup, the tab panel gets its font through the pane's constructor. The request is a
  // local, so its address is good only until this function returns.
  FontRequest font = {t->font.face, t->font.size, t->font.bold != 0, t->font.italic != 0, t->font.underline != 0};
  TabPanelPane* p = new TabPanelPane(t->control.windowPane, t->control.tabPanelIndex, t->control.bounds,
                                     str::text(t->tabDefinition), str::length(t->tabDefinition), t->relay, &font);
  p->AttachControl(o);
  t->control.pane = p;
}

void TabPanelDestructor(RuntimeObject* o, ClassRecord*) {
  TabPanelObject* t = As<TabPanelObject>(o);
  str::release(t->tabDefinition);
  ReleaseFontDescription(&t->font);
  delete t->relay;
  t->relay = nullptr;
}

// Once every pane of a window exists, each tab panel shows its first page.
void UpdateTabPages(WindowPane* window) {
  // Walks the window's pane list and picks out tab panels by their run-time type; other panes fail
  // the cast and are passed over.
  for (Pane* p = window->FirstPane(); p; p = p->Next()) {
    if (TabPanelPane* t = dynamic_cast<TabPanelPane*>(p)) t->UpdatePages();
  }
}
}  // namespace

}  // namespace ui
}  // namespace vx

using namespace vx;
using namespace vx::ui;

// Each line defines ten extern "C" accessors. They must follow the apply routines they call and
// precede the property tables that name them.
VX_FONT_ACCESSORS(popup, PopupMenuObject, font, ApplyPopupFont)
VX_FONT_ACCESSORS(tabPanel, TabPanelObject, font, ApplyTabFont)

extern "C" {
// The row routines that don't go through CheckedRow do nothing without a pane. Rows added before
// creation are therefore not kept; InitialValue carries those.
void RuntimePopupEmpty(RuntimeObject* o) {
  if (PopupMenuPane* p = PopupOf(o)) p->DeleteAllRows();
}
void RuntimePopupAddRow(RuntimeObject* o, RuntimeString* text) {
  // The converted text lives only to the end of this statement.
  if (PopupMenuPane* p = PopupOf(o)) p->AddRow(Text(text).c_str());
}
void RuntimePopupAddSeparator(RuntimeObject* o) {
  if (PopupMenuPane* p = PopupOf(o)) p->AddSeparator();
}
// The row number goes to the pane without CheckedRow's test, so a number equal to ListCount isn't
// refused here.
void RuntimePopupInsertRow(RuntimeObject* o, int32_t row, RuntimeString* text) {
  if (PopupMenuPane* p = PopupOf(o)) p->InsertRow(row, Text(text).c_str());
}
void RuntimePopupRemoveRow(RuntimeObject* o, int32_t row) { CheckedRow(o, row)->RemoveRow(row); }
RuntimeString* RuntimePopupGetRow(RuntimeObject* o, int32_t row) {
  std::string s = CheckedRow(o, row)->Row(row);
  return str::make(s.data(), static_cast<int32_t>(s.size()));
}
void RuntimePopupSetRow(RuntimeObject* o, int32_t row, RuntimeString* text) {
  CheckedRow(o, row)->SetRow(row, Text(text).c_str());
}
RuntimeObject* RuntimePopupGetRowTag(RuntimeObject* o, int32_t row) {
  RuntimeObject* tag = CheckedRow(o, row)->RowTag(row);
  // The caller gets a reference of its own, which stays good if the row is removed later. A row
  // without a tag gives null.
  if (tag) RetainObject(tag);
  return tag;
}
void RuntimePopupSetRowTag(RuntimeObject* o, int32_t row, RuntimeObject* tag) {
  CheckedRow(o, row)->SetRowTag(row, tag);
}
RuntimeObject* getPopupRowTag(RuntimeObject* o, int32_t row) { return RuntimePopupGetRowTag(o, row); }
void setPopupRowTag(RuntimeObject* o, int32_t row, RuntimeObject* tag) { RuntimePopupSetRowTag(o, row, tag); }
int32_t RuntimePopupCountGetter(RuntimeObject* o, int32_t) {
  PopupMenuPane* p = PopupOf(o);
  return p ? p->RowCount() : 0;
}
// The pane's answer wins because PopupChanged doesn't update listIndex, so the field can lag
// behind the user's choice.
int32_t RuntimePopupSelectionGetter(RuntimeObject* o, int32_t) {
  PopupMenuPane* p = PopupOf(o);
  return p ? p->ListIndex() : As<PopupMenuObject>(o)->listIndex;
}
void RuntimePopupSelectionSetter(RuntimeObject* o, int32_t, int32_t index) {
  // Stored even without a pane, so that CreatePopupPane can apply it later.
  As<PopupMenuObject>(o)->listIndex = index;
  PopupMenuPane* p = PopupOf(o);
  // Must be declared before the call below so that it still covers the pane while Change runs.
  PaneInUse use(p);  // Change may close the window
  if (p) p->SetListIndex(index);
}
RuntimeString* popupTextGetter(RuntimeObject* o, int32_t) {
  PopupMenuPane* p = PopupOf(o);
  std::string s = p ? p->Text() : std::string();
  return str::make(s.data(), static_cast<int32_t>(s.size()));
}
RuntimeString* RuntimePopupGetString(RuntimeObject* o) { return popupTextGetter(o, 0); }

// The object has no field for the value, so without a pane the setter keeps nothing and this
// answers 1.
int32_t tabPanelValueGetter(RuntimeObject* o, int32_t) {
  TabPanelPane* p = TabsOf(o);
  return p ? p->Value() : 1;
}
void tabPanelValueSetter(RuntimeObject* o, int32_t, int32_t v) {
  TabPanelPane* p = TabsOf(o);
  PaneInUse use(p);  // the change sequence may close the window
  if (p) p->SetValue(v);
}
}

namespace vx {
namespace ui {

namespace {
RuntimeString* InitialValueGetter(RuntimeObject* o, int32_t) {
  str::retain(As<PopupMenuObject>(o)->initialValue);
  return As<PopupMenuObject>(o)->initialValue;
}
// Only the stored text changes. A popup that already has its pane keeps its rows.
void InitialValueSetter(RuntimeObject* o, int32_t, RuntimeString* v) {
  str::assign(&As<PopupMenuObject>(o)->initialValue, v);
}
RuntimeString* TabDefinitionGetter(RuntimeObject* o, int32_t) {
  str::retain(As<TabPanelObject>(o)->tabDefinition);
  return As<TabPanelObject>(o)->tabDefinition;
}
void TabDefinitionSetter(RuntimeObject* o, int32_t, RuntimeString* v) {
  str::assign(&As<TabPanelObject>(o)->tabDefinition, v);
}
int32_t FacingGetter(RuntimeObject* o, int32_t) { return As<TabPanelObject>(o)->facing; }
void FacingSetter(RuntimeObject* o, int32_t, int32_t v) { As<TabPanelObject>(o)->facing = v; }
uint32_t SmallTabsGetter(RuntimeObject* o, int32_t) { return As<TabPanelObject>(o)->smallTabs; }
// Only the low byte counts: 0x101 stores 1, while 0x100 stores 0.
void SmallTabsSetter(RuntimeObject* o, int32_t, uint32_t v) { As<TabPanelObject>(o)->smallTabs = (v & 0xFF) != 0; }

// G and S cast the routines through void pointers, so the compiler can't catch a wrong signature;
// each must match its property's type by hand. ListCount and Text have no setter.
const PropertyEntry gPopupProperties[] = {
    {0, "InitialValue", &kStringType, G(InitialValueGetter), S(InitialValueSetter), 0},
    {0, "ListIndex", &kIntegerType, G(RuntimePopupSelectionGetter), S(RuntimePopupSelectionSetter), 0},
    {0x1, "ListCount", &kIntegerType, G(RuntimePopupCountGetter), nullptr, 0},
    {0x1, "Text", &kStringType, G(popupTextGetter), nullptr, 0},
    VX_FONT_PROPERTIES(popup),
};
const PropertyEntry gTabPanelProperties[] = {
    {0, "TabDefinition", &kStringType, G(TabDefinitionGetter), S(TabDefinitionSetter), 0},
    {0, "Value", &kIntegerType, G(tabPanelValueGetter), S(tabPanelValueSetter), 0},
    {0, "Facing", &kIntegerType, G(FacingGetter), S(FacingSetter), 0},
    {0, "SmallTabs", &kBooleanType, G(SmallTabsGetter), S(SmallTabsSetter), 0},
    VX_FONT_PROPERTIES(tabPanel),
};
}  // namespace

namespace {
// Nothing is selected at creation unless the description says so.
void PopupConstructor(RuntimeObject* o, ClassRecord*) { As<PopupMenuObject>(o)->listIndex = -1; }
}  // namespace

void RegisterChoiceClasses() {
  ClassRecord* popup = RegisterControlClass("PopupMenu", nullptr, sizeof(PopupMenuObject), gPopupEvents, Count(gPopupEvents),
                       gPopupProperties, Count(gPopupProperties), CreatePopupPane, PopupDestructor);
  // The class is already registered at this point, but the record is the same one, so objects made
  // later start with listIndex at -1.
  popup->constructor = PopupConstructor;
  RegisterControlClass("TabPanel", nullptr, sizeof(TabPanelObject), gTabPanelEvents, Count(gTabPanelEvents),
                       gTabPanelProperties, Count(gTabPanelProperties), CreateTabPanelPane, TabPanelDestructor);
  // The hook is a single slot, and this assignment replaces whatever it held.
  WindowHooks().windowBuilt = UpdateTabPages;
}

}  // namespace ui
}  // namespace vx
