// The records compiled application code, plug-ins and the runtime share: the
// object header, the class record and the nodes of its lists. Every layout here
// is fixed; the static_asserts below pin it.
#pragma once
#include <cstddef>
#include <cstdint>

struct RuntimeString;
struct ClassRecord;

// The 24-byte header of every runtime object; instance variables follow.
struct RuntimeObject {
  uint32_t refCount;        // 1 at creation; destroyed when it reaches 0
  ClassRecord* cls;
  RuntimeObject* previous;  // live-object list, newer neighbour (nil for the newest)
  RuntimeObject* next;      // live-object list, older neighbour
  RuntimeObject* window;    // owning window for window members, else nil
  uint32_t reserved;        // zero
};
static_assert(sizeof(RuntimeObject) == 24, "object header size");
static_assert(offsetof(RuntimeObject, refCount) == 0, "object header: count");
static_assert(offsetof(RuntimeObject, cls) == 4, "object header: class");
static_assert(offsetof(RuntimeObject, previous) == 8, "object header: previous");
static_assert(offsetof(RuntimeObject, next) == 12, "object header: next");
static_assert(offsetof(RuntimeObject, window) == 16, "object header: window");
static_assert(offsetof(RuntimeObject, reserved) == 20, "object header: reserved");

// Constructors and destructors are called with the object and the class record
// they belong to (cdecl, as compiled code expects).
using ObjectRoutine = void (*)(RuntimeObject* object, ClassRecord* cls);
using CodeAddress = void*;

constexpr uint32_t kMethodIsInterface = 8;

struct MethodNode {
  MethodNode* next;
  RuntimeString* name;
  uint32_t flags;           // kMethodIsInterface for methods of an interface
  CodeAddress routine;
  CodeAddress wrapperRoutine;  // the plug-in "W" routine, else nil
  uint32_t slot;            // interface slot from 1; 0 for ordinary methods
};
static_assert(sizeof(MethodNode) == 24, "method node size");
static_assert(offsetof(MethodNode, flags) == 8, "method node: flags");
static_assert(offsetof(MethodNode, routine) == 12, "method node: routine");
static_assert(offsetof(MethodNode, slot) == 20, "method node: slot");

// An event implementation (application handler or built-in default behaviour).
struct HookEntry {
  HookEntry* next;
  RuntimeString* name;
  uint32_t eventId;
  CodeAddress routine;
};
static_assert(sizeof(HookEntry) == 16, "hook entry size");
static_assert(offsetof(HookEntry, eventId) == 8, "hook entry: id");
static_assert(offsetof(HookEntry, routine) == 12, "hook entry: routine");

struct MenuHandlerEntry {
  MenuHandlerEntry* next;
  RuntimeString* itemName;
  CodeAddress routine;
};
static_assert(sizeof(MenuHandlerEntry) == 12, "menu handler entry size");

struct InterfaceEntry {
  InterfaceEntry* next;
  ClassRecord* interfaceClass;
  CodeAddress* table;       // indexed by interface slot; slot 0 unused
  uint32_t tableLength;     // entries, slot 0 included
};
static_assert(sizeof(InterfaceEntry) == 16, "interface entry size");
static_assert(offsetof(InterfaceEntry, table) == 8, "interface entry: table");

// An event as declared by a class; runtime code names an event by the address
// of its descriptor.
struct EventDescriptor {
  EventDescriptor* next;
  const char* name;
  const char* parameters;  // nil for none
  const char* result;      // nil for none
};
static_assert(sizeof(EventDescriptor) == 16, "event descriptor size");

// One entry of a built-in class's static event table; `descriptor` is filled
// when the table is attached to its class record.
struct EventTableEntry {
  uint32_t flags;
  const char* name;
  const char* parameters;
  const char* result;
  uint32_t code;
  EventDescriptor* descriptor;
};
static_assert(sizeof(EventTableEntry) == 24, "event table entry size");

constexpr uint32_t kClassRecordKind = 3;

struct ClassRecord {
  uint32_t kind;                 // kClassRecordKind
  ClassRecord* superclass;
  CodeAddress* vtable;
  uint32_t linkGeneration;
  uint32_t vtableCount;
  RuntimeString* name;
  RuntimeString* alternateName;
  uint8_t builtIn;
  uint8_t secondFlag;
  ClassRecord* nextClass;        // class list, newest first
  uint32_t instanceSize;         // header included
  uint32_t windowLayerWords[3];  // owned by the window and control layer
  int32_t marker;                // -1 at creation
  uint32_t windowLayerWord;      // owned by the window and control layer
  void* propertyList;            // property nodes of the window layer
  MethodNode* methodList;
  EventDescriptor* eventList;
  HookEntry* hookList;
  MenuHandlerEntry* menuHandlerList;
  InterfaceEntry* interfaceList;
  uint8_t isInterface;
  ObjectRoutine constructor;
  ObjectRoutine destructor;
  uint8_t lateFlags[2];
  uint32_t lastWord;
};
static_assert(sizeof(ClassRecord) == 104, "class record size");
static_assert(offsetof(ClassRecord, superclass) == 4, "class record: superclass");
static_assert(offsetof(ClassRecord, vtable) == 8, "class record: vtable");
static_assert(offsetof(ClassRecord, linkGeneration) == 12, "class record: link generation");
static_assert(offsetof(ClassRecord, vtableCount) == 16, "class record: vtable count");
static_assert(offsetof(ClassRecord, name) == 20, "class record: name");
static_assert(offsetof(ClassRecord, alternateName) == 24, "class record: alternate name");
static_assert(offsetof(ClassRecord, builtIn) == 28, "class record: built-in");
static_assert(offsetof(ClassRecord, secondFlag) == 29, "class record: second flag");
static_assert(offsetof(ClassRecord, nextClass) == 32, "class record: next class");
static_assert(offsetof(ClassRecord, instanceSize) == 36, "class record: instance size");
static_assert(offsetof(ClassRecord, marker) == 52, "class record: marker");
static_assert(offsetof(ClassRecord, propertyList) == 60, "class record: properties");
static_assert(offsetof(ClassRecord, methodList) == 64, "class record: methods");
static_assert(offsetof(ClassRecord, eventList) == 68, "class record: events");
static_assert(offsetof(ClassRecord, hookList) == 72, "class record: hooks");
static_assert(offsetof(ClassRecord, menuHandlerList) == 76, "class record: menu handlers");
static_assert(offsetof(ClassRecord, interfaceList) == 80, "class record: interfaces");
static_assert(offsetof(ClassRecord, isInterface) == 84, "class record: is interface");
static_assert(offsetof(ClassRecord, constructor) == 88, "class record: constructor");
static_assert(offsetof(ClassRecord, destructor) == 92, "class record: destructor");
static_assert(offsetof(ClassRecord, lateFlags) == 96, "class record: late flags");
static_assert(offsetof(ClassRecord, lastWord) == 100, "class record: last word");
