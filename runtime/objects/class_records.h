// Class records: construction, their lists, the class list, the class registry
// (a name map from class name to record) and the linking of interface tables.
#pragma once
#include <cstdint>

#include "runtime/objects/object_layout.h"

namespace vx {

// A new record (kind 3, instance size 24, marker -1, everything else zero),
// put at the head of the class list. It lives until the process ends.
ClassRecord* NewClassRecord(const char* name);
void SetClassName(ClassRecord* cls, RuntimeString* name);

ClassRecord* ClassListHead();
uint32_t LinkGeneration();

// List building, in the orders start-up uses: methods are appended, hooks, menu
// handlers and interfaces prepended.
MethodNode* AppendMethod(ClassRecord* cls, RuntimeString* name, CodeAddress routine);
HookEntry* PrependHook(ClassRecord* cls, RuntimeString* name, CodeAddress routine, uint32_t eventId);
MenuHandlerEntry* PrependMenuHandler(ClassRecord* cls, RuntimeString* itemName, CodeAddress routine);
InterfaceEntry* PrependInterface(ClassRecord* cls, ClassRecord* interfaceClass);

// Turns a static event table into the class's event list (table order) and
// writes each descriptor's address back into its entry.
void AttachEventTable(ClassRecord* cls, EventTableEntry* table, int32_t count);
// The descriptor of the event the class itself declares under that name, or nil.
EventDescriptor* FindDeclaredEvent(const ClassRecord* cls, const char* name);

// Numbers interface methods, bumps the link generation and builds every
// class's interface tables. A method no class in the chain implements is
// reported and fails the pass.
bool LinkClassList();
// Builds one class's interface tables now, whatever its link generation: for a
// class made after the class list was linked.
bool LinkClassTables(ClassRecord* cls);

// The class registry. Registering a name that is present replaces the record.
void RegisterClass(ClassRecord* cls);
ClassRecord* FindClass(const void* name, int32_t length);
ClassRecord* FindClassC(const char* name);
// The built-in class of that name, made and registered when absent, given
// its instance size and destructor: how a layer attaches its behaviour.
ClassRecord* AttachBuiltInClass(const char* name, uint32_t instanceSize, ObjectRoutine destructor);

// Identity walk up the superclass chain (cls itself included).
bool ClassInheritsFrom(const ClassRecord* cls, const ClassRecord* ancestor);
// True when cls or one of its superclasses lists the interface.
bool ClassImplements(const ClassRecord* cls, const ClassRecord* interfaceClass);

}  // namespace vx
