// The event firing helpers.
#include "ui/dispatch/fire.h"

#include "runtime/objects/objects.h"

namespace vx {
namespace ui {

namespace {
// Looks up an event's handler and calls its address with the object first and the event's
// arguments after it. Each firing helper and HasHandler goes through HandlerOf, which turns a null
// object, a null event and a missing entry alike into a null address, so the helpers test one
// value. The cast in each helper fixes how the handler is called, so the caller must choose the
// helper whose arguments and result match the event.
CodeAddress HandlerOf(RuntimeObject* object, const EventDescriptor* event) {
  if (!object || !event) return nullptr;
  bool own = false;
  HookEntry* h = FindEventHandler(object, event, &own);
  return h ? h->routine : nullptr;
}
}  // namespace

bool HasHandler(RuntimeObject* object, const EventDescriptor* event) { return HandlerOf(object, event) != nullptr; }

void Fire(RuntimeObject* object, const EventDescriptor* event) {
  if (CodeAddress f = HandlerOf(object, event)) reinterpret_cast<void (*)(RuntimeObject*)>(f)(object);
}

bool FireBool(RuntimeObject* object, const EventDescriptor* event) {
  CodeAddress f = HandlerOf(object, event);
  // The result is taken as 32 bits and masked, because the upper bytes may hold leftovers: 0x1201
  // counts as true and 0x1200 as false.
  return f && (reinterpret_cast<uint32_t (*)(RuntimeObject*)>(f)(object) & 0xFF) != 0;
}

void FireXY(RuntimeObject* object, const EventDescriptor* event, int32_t x, int32_t y) {
  if (CodeAddress f = HandlerOf(object, event)) {
    reinterpret_cast<void (*)(RuntimeObject*, int32_t, int32_t)>(f)(object, x, y);
  }
}

void FireInt(RuntimeObject* object, const EventDescriptor* event, int32_t value) {
  if (CodeAddress f = HandlerOf(object, event)) reinterpret_cast<void (*)(RuntimeObject*, int32_t)>(f)(object, value);
}

bool FireBoolInt(RuntimeObject* object, const EventDescriptor* event, int32_t value) {
  CodeAddress f = HandlerOf(object, event);
  // The && skips the call when no handler was found, and the answer is then false.
  return f && (reinterpret_cast<uint32_t (*)(RuntimeObject*, int32_t)>(f)(object, value) & 0xFF) != 0;
}

bool FireBoolXY(RuntimeObject* object, const EventDescriptor* event, int32_t x, int32_t y) {
  CodeAddress f = HandlerOf(object, event);
  return f && (reinterpret_cast<uint32_t (*)(RuntimeObject*, int32_t, int32_t)>(f)(object, x, y) & 0xFF) != 0;
}

bool FireBoolString(RuntimeObject* object, const EventDescriptor* event, RuntimeString* text) {
  CodeAddress f = HandlerOf(object, event);
  // The text goes to the handler as it is, with no reference taken or dropped here.
  return f && (reinterpret_cast<uint32_t (*)(RuntimeObject*, RuntimeString*)>(f)(object, text) & 0xFF) != 0;
}

void FireObject(RuntimeObject* object, const EventDescriptor* event, RuntimeObject* argument) {
  if (CodeAddress f = HandlerOf(object, event)) {
    reinterpret_cast<void (*)(RuntimeObject*, RuntimeObject*)>(f)(object, argument);
  }
}

bool FireBoolObjectInt(RuntimeObject* object, const EventDescriptor* event, RuntimeObject* argument, int32_t value) {
  CodeAddress f = HandlerOf(object, event);
  return f &&
         (reinterpret_cast<uint32_t (*)(RuntimeObject*, RuntimeObject*, int32_t)>(f)(object, argument, value) & 0xFF) != 0;
}

}  // namespace ui
}  // namespace vx
