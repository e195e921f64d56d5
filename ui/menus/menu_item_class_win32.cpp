// The MenuItem and QuitMenuItem classes: their events, properties and
// methods, the destructor that lets go of an item's strings, and the quit
// item's built-in EnableMenu and Action.
#include <initializer_list>

#include "base/strings/string.h"
#include "runtime/loop/event_loop.h"
#include "runtime/objects/class_records.h"
#include "runtime/objects/objects.h"
#include "runtime/objects/properties.h"
#include "ui/menus/menu_item.h"
#include "ui/menus/menu_routines.h"


namespace vx {
namespace ui {

namespace {
#define G(f) reinterpret_cast<PropertyGetter>(reinterpret_cast<void*>(f))
#define S(f) reinterpret_cast<PropertySetter>(reinterpret_cast<void*>(f))

ClassRecord* gMenuItem = nullptr;

EventTableEntry gItemEvents[] = {
    {0, "Action", nullptr, "Boolean", 0, nullptr},
    {0, "EnableMenu", nullptr, nullptr, 0, nullptr},
};
EventTableEntry gQuitEvents[] = {{0, "Action", nullptr, "Boolean", 0, nullptr}};

// Field accessors of the plain properties (the parameter is the offset).
uint32_t IntField(RuntimeObject* o, int32_t offset) {
  return *reinterpret_cast<uint32_t*>(reinterpret_cast<char*>(o) + offset);
}
uint32_t ByteField(RuntimeObject* o, int32_t offset) { return reinterpret_cast<uint8_t*>(o)[offset]; }
void SetByteField(RuntimeObject* o, int32_t offset, uint32_t v) { reinterpret_cast<uint8_t*>(o)[offset] = (v & 0xFF) != 0; }

const PropertyEntry gItemProperties[] = {
    {0, "Name", &kStringType, G(stringGetter), S(stringSetter), 24},
    {0, "Index", &kIntegerType, G(IntField), nullptr, 40},
    {0, "Tag", &kStringType, G(stringGetter), S(stringSetter), 44},
    {0, "BalloonHelp", &kStringType, G(stringGetter), S(stringSetter), 32},
    {0, "DisabledBalloonHelp", &kStringType, G(stringGetter), S(stringSetter), 36},
    {0, "Text", &kStringType, G(menuItemTextGetter), S(menuItemTextSetter), 0},
    {0, "Checked", &kBooleanType, G(ByteField), S(SetByteField), 62},
    {0, "Enabled", &kBooleanType, G(ByteField), S(SetByteField), 60},
    {0, "Visible", &kBooleanType, G(ByteField), S(SetByteField), 64},
    {0, "CommandKey", &kStringType, G(stringGetter), S(menuItemCommandKeySetter), 56},
};

void ItemDestructor(RuntimeObject* o, ClassRecord*) {
  MenuItemObject* i = AsMenuItem(o);
  for (RuntimeString** s : {&i->name, &i->text, &i->balloonHelp, &i->disabledBalloonHelp, &i->tag, &i->commandKey}) {
    str::release(*s);
    *s = nullptr;
  }
}

uint32_t QuitEnableMenu(RuntimeObject* o) {
  AsMenuItem(o)->enabled = 1;
  return 0;
}

using ActionHandler = uint32_t (*)(RuntimeObject*);

// The application's own Action of the quit item first (a plain QuitMenuItem
// finds this built-in one, which is no handler of the application's); unless
// it handled the command, the quit sequence, and the loop stops when nobody
// refused.
uint32_t QuitAction(RuntimeObject* o) {
  HookEntry* h = FindEventHandler(o, QuitMenuItemActionEvent(), nullptr);
  if (h && h->routine != reinterpret_cast<void*>(QuitAction) &&
      (reinterpret_cast<ActionHandler>(h->routine)(o) & 0xFF) != 0) {
    return 1;
  }
  if (QuitSequence()) StopLoop();
  return 1;
}

void AddMethod(ClassRecord* cls, const char* name, void* routine) {
  RuntimeString* s = str::makeC(name);
  AppendMethod(cls, s, routine);
  str::release(s);
}

void AddHook(ClassRecord* cls, const char* name, void* routine) {
  RuntimeString* s = str::makeC(name);
  PrependHook(cls, s, routine, 0);
  str::release(s);
}
}  // namespace

void SetUpMenuItemClasses() {
  if (gMenuItem) return;
  gMenuItem = FindClassC("MenuItem");
  ClassRecord* quit = FindClassC("QuitMenuItem");
  gMenuItem->destructor = ItemDestructor;
  AttachEventTable(gMenuItem, gItemEvents, 2);
  AttachPropertyTable(gMenuItem, gItemProperties, sizeof gItemProperties / sizeof gItemProperties[0]);
  AddMethod(gMenuItem, "Enable", reinterpret_cast<void*>(RuntimeEnableMenu));
  AddMethod(gMenuItem, "Close", reinterpret_cast<void*>(RuntimeCloseMenuItem));
  AttachEventTable(quit, gQuitEvents, 1);
  AddHook(quit, "EnableMenu", reinterpret_cast<void*>(QuitEnableMenu));
  AddHook(quit, "Action", reinterpret_cast<void*>(QuitAction));
}

ClassRecord* MenuItemClass() { return gMenuItem; }
EventDescriptor* MenuItemActionEvent() { return gItemEvents[0].descriptor; }
EventDescriptor* MenuItemEnableMenuEvent() { return gItemEvents[1].descriptor; }
EventDescriptor* QuitMenuItemActionEvent() { return gQuitEvents[0].descriptor; }

}  // namespace ui
}  // namespace vx
