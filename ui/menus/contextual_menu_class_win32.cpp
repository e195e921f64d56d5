// The ContextualMenu control: no pane; its rows are collected in a Win32
// pop-up menu that Open shows at the cursor, and the chosen row's text goes
// to its Action event. IsCMMClick tells a handler that the click being
// handled is the one that asks for a contextual menu (the right button).
#include <cstddef>
#include <string>

#include "base/strings/string.h"
#include "runtime/objects/objects.h"
#include "ui/controls/choice/choice_panes.h"
#include "ui/controls/classes/control_classes.h"
#include "ui/dispatch/fire.h"
#include "ui/menus/menu_routines.h"
#include "ui/panes/pane_state.h"
#include "ui/windows/window_classes.h"

namespace vx {
namespace ui {

namespace {
struct ContextualMenuObject {
  ControlObject control;
  uint8_t useCMM;         // 88: no effect on Windows
  uint8_t pad[3];
  ContextualMenu* rows;   // 92: the rows' menu and numbering, made on first use
  int32_t reserved[2];    // 96
};
static_assert(sizeof(ContextualMenuObject) == 104, "ContextualMenu instance size");
static_assert(offsetof(ContextualMenuObject, useCMM) == 88, "ContextualMenu: UseCMM");

EventTableEntry gContextualEvents[] = {{0, "Action", "item As String", nullptr, 0, nullptr}};

uint32_t UseCMMGetter(RuntimeObject* o, int32_t) { return As<ContextualMenuObject>(o)->useCMM; }
void UseCMMSetter(RuntimeObject* o, int32_t, uint32_t v) { As<ContextualMenuObject>(o)->useCMM = (v & 0xFF) != 0; }

const PropertyEntry gContextualProperties[] = {
    {0, "UseCMM", &kBooleanType, G(UseCMMGetter), S(UseCMMSetter), 0},
};

ContextualMenu* Rows(RuntimeObject* o) {
  ContextualMenuObject* m = As<ContextualMenuObject>(o);
  if (!m->rows) m->rows = new ContextualMenu;
  return m->rows;
}

void ContextualDestructor(RuntimeObject* o, ClassRecord*) {
  ContextualMenuObject* m = As<ContextualMenuObject>(o);
  delete m->rows;
  m->rows = nullptr;
}

void RegisterContextualMenuClass() {
  RegisterControlClass("ContextualMenu", ControlClass(), sizeof(ContextualMenuObject), gContextualEvents, 1,
                       gContextualProperties, 1, nullptr, ContextualDestructor);
}
}  // namespace

void InstallContextualMenus() {
  static bool added = false;
  if (!added) AddControlClassRegistrar(RegisterContextualMenuClass);
  added = true;
}

}  // namespace ui
}  // namespace vx

using namespace vx;
using namespace vx::ui;

extern "C" {

void contextualMenuResetContent(RuntimeObject* o) {
  if (o) Rows(o)->Reset();
}

void contextualMenuAddRow(RuntimeObject* o, RuntimeString* text) {
  if (o) Rows(o)->AddRow(str::text(text));
}

void contextualMenuAddSeparator(RuntimeObject* o) {
  if (o) Rows(o)->AddSeparator();
}

void contextualMenuOpen(RuntimeObject* o) {
  if (!o) return;
  WindowPane* window = ControlWindowPane(o);
  POINT at;
  GetCursorPos(&at);
  std::string chosen;
  if (!Rows(o)->Open(window ? window->Handle() : nullptr, at.x, at.y, &chosen)) return;
  RuntimeString* item = str::make(chosen.data(), static_cast<int32_t>(chosen.size()));
  RetainObject(o);
  FireBoolString(o, gContextualEvents[0].descriptor, item);
  ReleaseObject(o);
  str::release(item);
}

uint32_t IsCMMClick() {
  const MessageRecord& m = CurrentMessage();
  return Clicks().rightButton || m.message == WM_RBUTTONDOWN || m.message == WM_RBUTTONDBLCLK ? 1 : 0;
}

}  // extern "C"
