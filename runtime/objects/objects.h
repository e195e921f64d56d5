// Runtime objects: creation and destruction, reference counting, the live-object
// list, type tests and casts, virtual, interface and event-handler lookup, the
// generic field accessors and the debugging routines.
//
// Reference counts are changed with interlocked operations and the live-object
// list under the global lock: Thread objects run application code on other
// threads, and a release there must not free an object another thread still
// holds. Compiled code never touches a count inline; it goes through
// RuntimeLockObject / RuntimeUnlockObject.
#pragma once
#include <cstdint>

#include "runtime/objects/object_layout.h"

namespace vx {

// Allocates the instance (size rounded up to 4, zeroed), runs the constructors
// root class first and puts it at the head of the live-object list. Count 1.
RuntimeObject* CreateInstance(ClassRecord* cls);

void RetainObject(RuntimeObject* object);
// Destroys the object (destructors most derived first) when the count reaches 0.
void ReleaseObject(RuntimeObject* object);

RuntimeObject* LiveObjectHead();
int32_t LiveObjectCount();

// The type test of RuntimeObjectIsa against a class record (interfaces included).
bool ObjectIsa(const RuntimeObject* object, const ClassRecord* target);

// The hook entry implementing the event for the object: the implementation
// nearest to the class that declared it. ownClass tells whether the entry is
// in the object's own class. Nil when there is none.
HookEntry* FindEventHandler(const RuntimeObject* object, const EventDescriptor* event, bool* ownClass);
// The same by event name, for the event as declared by the nearest class in the
// object's chain that declares it.
HookEntry* FindEventHandlerByName(const RuntimeObject* object, const char* eventName);

}  // namespace vx

extern "C" {
RuntimeObject* RuntimeNewObject(int32_t classIndex);
RuntimeObject* RuntimeLockObject(RuntimeObject* object);
void RuntimeUnlockObject(RuntimeObject* object);
void RuntimeNilObject();
uint32_t RuntimeObjectIsa(RuntimeObject* object, int32_t classIndex);
void RuntimeCheckCast(RuntimeObject* object, int32_t classIndex);
CodeAddress FindVTableCode(RuntimeObject* object, uint32_t slot);
CodeAddress FindInterfaceVTableCode(RuntimeObject* object, uint32_t slot, int32_t interfaceClassIndex);
CodeAddress RuntimeFindHookCode(RuntimeObject* object, uint32_t eventId);
CodeAddress GetEventInstance(RuntimeObject* object, EventDescriptor* event);
CodeAddress GetEventInstancePPC(RuntimeObject* object, EventDescriptor* event);
RuntimeObject* RuntimeProjectObject(int32_t number);
RuntimeString* stringGetter(RuntimeObject* object, int32_t offset);
void stringSetter(RuntimeObject* object, int32_t offset, RuntimeString* value);
RuntimeObject* objGetter(RuntimeObject* object, int32_t offset);
void objSetter(RuntimeObject* object, int32_t offset, RuntimeObject* value);
RuntimeObject* RuntimeDebugInstance();
int32_t RuntimeDebugObjectCount(RuntimeObject* self);
uint32_t RuntimeDebugObjectID(RuntimeObject* self, int32_t n);
RuntimeString* RuntimeDebugObjectClass(RuntimeObject* self, int32_t n);
uint32_t RuntimeDebugObjectRefs(RuntimeObject* self, int32_t n);
}
