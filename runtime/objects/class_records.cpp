// Class records, their lists and the class registry.
#include "runtime/objects/class_records.h"

#include <cstring>

#include "base/memory/assertion.h"
#include "base/memory/memory.h"
#include "base/strings/string.h"
#include "runtime/objects/name_map.h"

namespace vx {

namespace {
ClassRecord* gClassList = nullptr;
// Compared with the number stamped in each record to tell whether it was visited in the current
// pass. New records carry 0, and the first pass raises this to 1.
uint32_t gLinkGeneration = 0;
NameMap* gRegistry = nullptr;

NameMap* Registry() {
  if (!gRegistry) gRegistry = NewNameMap();
  return gRegistry;
}

int32_t CountMethods(const ClassRecord* cls) {
  int32_t n = 0;
  for (const MethodNode* m = cls->methodList; m; m = m->next) ++n;
  return n;
}

// Searches the class itself before its superclasses, so an override is found ahead of the
// inherited method. Names are matched by the folded comparison.
const MethodNode* FindImplementation(const ClassRecord* cls, const RuntimeString* name) {
  for (const ClassRecord* c = cls; c; c = c->superclass) {
    for (const MethodNode* m = c->methodList; m; m = m->next) {
      if (str::compareFolded(m->name, name) == 0) return m;
    }
  }
  return nullptr;
}

bool LinkClass(ClassRecord* cls) {
  if (cls->isInterface || cls->linkGeneration == gLinkGeneration) return true;
  // Stamped before the work, so a class already reached through a subclass is skipped when the
  // list walk comes to it.
  cls->linkGeneration = gLinkGeneration;
  for (InterfaceEntry* e = cls->interfaceList; e; e = e->next) {
    // A repeated pass replaces the tables, so an address of an old table must not be kept across
    // LinkClassList.
    if (e->table) MemFree(e->table);
    e->table = nullptr;
    e->tableLength = 0;
    const ClassRecord* iface = e->interfaceClass;
    if (!iface) continue;
    // Slots start at 1, hence the extra entry: an interface with 3 methods gets 4 entries, with
    // slots 1 to 3 filled and entry 0 left nil.
    uint32_t length = static_cast<uint32_t>(CountMethods(iface)) + 1;
    e->table = static_cast<CodeAddress*>(MemAllocate(length * sizeof(CodeAddress), false));
    std::memset(e->table, 0, length * sizeof(CodeAddress));
    e->tableLength = length;
    for (const MethodNode* m = iface->methodList; m; m = m->next) {
      const MethodNode* impl = FindImplementation(cls, m->name);
      if (!impl) {
        ReportAssertion(2, "objects", 2305);
        return false;
      }
      if (m->slot < length) e->table[m->slot] = impl->routine;
    }
  }
  // Links the superclass straight away if this pass has not reached it. Built-in classes do not do
  // this; their superclasses are reached by the walk over the class list.
  if (!cls->builtIn && cls->superclass && cls->superclass->linkGeneration != gLinkGeneration) {
    return LinkClass(cls->superclass);
  }
  return true;
}
}  // namespace

bool LinkClassTables(ClassRecord* cls) {
  cls->linkGeneration = gLinkGeneration + 1;
  return LinkClass(cls);
}

ClassRecord* NewClassRecord(const char* name) {
  ClassRecord* cls = static_cast<ClassRecord*>(NewRecord(sizeof(ClassRecord)));
  // NewRecord does not clear its memory, and the list heads must be nil before anything is added.
  std::memset(cls, 0, sizeof *cls);
  cls->kind = kClassRecordKind;
  cls->instanceSize = sizeof(RuntimeObject);
  cls->marker = -1;
  if (name && *name) cls->name = str::makeC(name);
  cls->nextClass = gClassList;
  gClassList = cls;
  return cls;
}

void SetClassName(ClassRecord* cls, RuntimeString* name) { str::assign(&cls->name, name); }

ClassRecord* ClassListHead() { return gClassList; }
uint32_t LinkGeneration() { return gLinkGeneration; }

// The node holds its own reference to the name. Walking to the tail keeps the order of the calls,
// which for an interface decides the slot numbers.
MethodNode* AppendMethod(ClassRecord* cls, RuntimeString* name, CodeAddress routine) {
  MethodNode* m = static_cast<MethodNode*>(NewRecord(sizeof(MethodNode)));
  std::memset(m, 0, sizeof *m);
  str::retain(name);
  m->name = name;
  m->routine = routine;
  MethodNode** tail = &cls->methodList;
  while (*tail) tail = &(*tail)->next;
  *tail = m;
  return m;
}

HookEntry* PrependHook(ClassRecord* cls, RuntimeString* name, CodeAddress routine, uint32_t eventId) {
  HookEntry* h = static_cast<HookEntry*>(NewRecord(sizeof(HookEntry)));
  str::retain(name);
  h->name = name;
  h->routine = routine;
  h->eventId = eventId;
  // The newest hook comes first, so a walk from the head meets it before older ones.
  h->next = cls->hookList;
  cls->hookList = h;
  return h;
}

MenuHandlerEntry* PrependMenuHandler(ClassRecord* cls, RuntimeString* itemName, CodeAddress routine) {
  MenuHandlerEntry* h = static_cast<MenuHandlerEntry*>(NewRecord(sizeof(MenuHandlerEntry)));
  str::retain(itemName);
  h->itemName = itemName;
  h->routine = routine;
  h->next = cls->menuHandlerList;
  cls->menuHandlerList = h;
  return h;
}

InterfaceEntry* PrependInterface(ClassRecord* cls, ClassRecord* interfaceClass) {
  InterfaceEntry* e = static_cast<InterfaceEntry*>(NewRecord(sizeof(InterfaceEntry)));
  std::memset(e, 0, sizeof *e);
  e->interfaceClass = interfaceClass;
  e->next = cls->interfaceList;
  cls->interfaceList = e;
  return e;
}

void AttachEventTable(ClassRecord* cls, EventTableEntry* table, int32_t count) {
  // Starts at the present end of the list, so a second table is added behind the first. The
  // descriptors take over the table's name pointers without retaining them.
  EventDescriptor** tail = &cls->eventList;
  while (*tail) tail = &(*tail)->next;
  for (int32_t i = 0; i < count; ++i) {
    EventDescriptor* d = static_cast<EventDescriptor*>(NewRecord(sizeof(EventDescriptor)));
    d->next = nullptr;
    d->name = table[i].name;
    d->parameters = table[i].parameters;
    d->result = table[i].result;
    table[i].descriptor = d;
    *tail = d;
    tail = &d->next;
  }
}

EventDescriptor* FindDeclaredEvent(const ClassRecord* cls, const char* name) {
  for (EventDescriptor* d = cls ? cls->eventList : nullptr; d; d = d->next) {
    if (str::compareFoldedC(d->name, name) == 0) return d;
  }
  return nullptr;
}

// Works in two passes because LinkClass reads the slots of interfaces that may stand later in the
// list; all numbering must be finished before the first table is filled.
bool LinkClassList() {
  for (ClassRecord* c = gClassList; c; c = c->nextClass) {
    uint32_t slot = 1;
    for (MethodNode* m = c->methodList; m; m = m->next) {
      if (c->isInterface) {
        m->flags |= kMethodIsInterface;
        m->slot = slot++;
      } else {
        m->flags &= ~kMethodIsInterface;
        m->slot = 0;
      }
    }
  }
  // Makes every stamp from earlier passes out of date, so tables are rebuilt even for classes
  // linked before.
  ++gLinkGeneration;
  for (ClassRecord* c = gClassList; c; c = c->nextClass) {
    if (!LinkClass(c)) {
      ReportAssertion(4, "objects", 5630);
      return false;
    }
  }
  return true;
}

// The name is the key, so it has to be set before this call; a later SetClassName does not
// register the class again.
void RegisterClass(ClassRecord* cls) { NameMapInsert(Registry(), cls->name, cls); }

ClassRecord* FindClass(const void* name, int32_t length) {
  return static_cast<ClassRecord*>(NameMapFind(Registry(), name, length));
}

ClassRecord* FindClassC(const char* name) { return static_cast<ClassRecord*>(NameMapFindC(Registry(), name)); }

ClassRecord* AttachBuiltInClass(const char* name, uint32_t instanceSize, ObjectRoutine destructor) {
  ClassRecord* cls = FindClassC(name);
  if (cls == nullptr) {
    cls = NewClassRecord(name);
    cls->builtIn = 1;
    RegisterClass(cls);
  }
  cls->instanceSize = instanceSize;
  cls->destructor = destructor;
  return cls;
}

bool ClassInheritsFrom(const ClassRecord* cls, const ClassRecord* ancestor) {
  for (const ClassRecord* c = cls; c; c = c->superclass) {
    if (c == ancestor) return true;
  }
  return false;
}

// Compares record addresses, not names, and looks at the interfaces listed by each class in the
// chain. Superclasses of a listed interface are not searched.
bool ClassImplements(const ClassRecord* cls, const ClassRecord* interfaceClass) {
  for (const ClassRecord* c = cls; c; c = c->superclass) {
    for (const InterfaceEntry* e = c->interfaceList; e; e = e->next) {
      if (e->interfaceClass == interfaceClass) return true;
    }
  }
  return false;
}

}  // namespace vx
