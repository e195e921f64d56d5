// Firing events on runtime objects: find the handler nearest to the class that
// declared the event (looked up at every firing, so classes added at run time
// take part at once) and call it with the object and the event's arguments.
// A missing handler is no error: the event is skipped and a Boolean result
// counts as false.
#pragma once
#include <cstdint>

#include "runtime/objects/object_layout.h"

namespace vx {
namespace ui {

bool HasHandler(RuntimeObject* object, const EventDescriptor* event);
void Fire(RuntimeObject* object, const EventDescriptor* event);
// Only the low byte of a Boolean result counts.
bool FireBool(RuntimeObject* object, const EventDescriptor* event);
void FireXY(RuntimeObject* object, const EventDescriptor* event, int32_t x, int32_t y);
void FireInt(RuntimeObject* object, const EventDescriptor* event, int32_t value);
bool FireBoolInt(RuntimeObject* object, const EventDescriptor* event, int32_t value);
bool FireBoolXY(RuntimeObject* object, const EventDescriptor* event, int32_t x, int32_t y);
// The string is owned by the caller for the duration of the call.
bool FireBoolString(RuntimeObject* object, const EventDescriptor* event, RuntimeString* text);
void FireObject(RuntimeObject* object, const EventDescriptor* event, RuntimeObject* argument);
bool FireBoolObjectInt(RuntimeObject* object, const EventDescriptor* event, RuntimeObject* argument, int32_t value);

}  // namespace ui
}  // namespace vx
