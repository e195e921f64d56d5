// Runtime objects: creation, destruction, reference counts and the live-object list.
#include "runtime/objects/objects.h"

#include <cstring>

#include "base/memory/assertion.h"
#include "base/memory/memory.h"
#include "base/platform/platform.h"
#include "base/strings/string.h"
#include "runtime/exceptions/exceptions.h"
#include "runtime/objects/class_records.h"
#include "runtime/objects/class_table.h"

namespace vx {

namespace {
// Manages the life of runtime objects and answers the lookups compiled code makes on them.
// Creation allocates a zeroed block, runs constructors and links the object into a doubly linked
// live list; the release that takes the count from 1 to 0 runs destructors, unlinks the object and
// frees it. List changes happen under the global lock, while constructors and destructors run
// outside it. Type tests and the hook, interface and event lookups walk the superclass chain from
// the object's class. The extern "C" functions wrap these operations, turning class indexes into
// records through the class table.
RuntimeObject* gLiveHead = nullptr;
RuntimeObject* gDebugInstance = nullptr;

// Creation and destruction both compute the size here, so the free matches the allocation; a
// class's instanceSize must therefore not change while instances exist. A size of 26 becomes 28,
// and anything under 24 becomes 24.
int32_t AllocationSize(const ClassRecord* cls) {
  uint32_t size = cls->instanceSize < sizeof(RuntimeObject) ? sizeof(RuntimeObject) : cls->instanceSize;
  return static_cast<int32_t>((size + 3) / 4 * 4);
}

// Recurses to the root before calling anything, so a constructor can rely on its superclass part
// being ready. Each constructor receives the record that declares it, not the object's own class.
void RunConstructors(RuntimeObject* object, ClassRecord* cls) {
  if (!cls) return;
  RunConstructors(object, cls->superclass);
  if (cls->constructor) cls->constructor(object, cls);
}

void Destroy(RuntimeObject* object) {
  // Destructors may take and drop references; the count of 1 keeps them from
  // destroying the object a second time.
  object->refCount = 1;
  for (ClassRecord* c = object->cls; c; c = c->superclass) {
    if (c->destructor) c->destructor(object, c);
  }
  // Taken while the object is still readable, since the size comes from its class record.
  int32_t size = AllocationSize(object->cls);
  GlobalLockHolder lock;  // one hold for the unlink and the free
  // A nil previous link marks the newest object, so the list head must move instead of a
  // neighbour's link.
  if (object->previous) object->previous->next = object->next;
  else gLiveHead = object->next;
  if (object->next) object->next->previous = object->previous;
  SmallFreeLocked(object, size);
}

bool HasConstructors(const ClassRecord* cls) {
  for (; cls; cls = cls->superclass) {
    if (cls->constructor) return true;
  }
  return false;
}

// The caller must hold the global lock.
void InsertLiveLocked(RuntimeObject* object) {
  object->previous = nullptr;
  object->next = gLiveHead;
  if (gLiveHead) gLiveHead->previous = object;
  gLiveHead = object;
}

bool NamesEqual(const char* a, const RuntimeString* b) {
  return str::compareFolded(a, static_cast<int32_t>(std::strlen(a)), str::text(b), str::length(b)) == 0;
}

// The n-th live object other than self, newest first.
RuntimeObject* DebugObjectAt(RuntimeObject* self, int32_t n) {
  if (n < 0) return nullptr;
  for (RuntimeObject* o = gLiveHead; o; o = o->next) {
    // Skipping self uses up no index: with the list A, self, B, an n of 1 gives B.
    if (o == self) continue;
    if (n-- == 0) return o;
  }
  return nullptr;
}
}  // namespace

RuntimeObject* CreateInstance(ClassRecord* cls) {
  int32_t size = AllocationSize(cls);
  bool constructed = HasConstructors(cls);
  RuntimeObject* object;
  {
    // Without constructors nothing can tell the insertion from the allocation,
    // so one hold of the lock does both.
    GlobalLockHolder lock;
    object = static_cast<RuntimeObject*>(SmallAllocateLocked(size));
    if (object) {
      // Fields start as zero, so a setter called from a constructor reads nil as the old value and
      // not leftover memory.
      std::memset(object, 0, static_cast<size_t>(size));
      object->refCount = 1;
      object->cls = cls;
      if (!constructed) InsertLiveLocked(object);
    }
  }
  if (!object) OutOfMemory();  // outside the lock: it releases the drawing state
  if (constructed) {
    RunConstructors(object, cls);  // application code: never under the lock
    GlobalLockHolder lock;
    // Linked only now, so list walks on other threads do not meet a half-constructed object.
    InsertLiveLocked(object);
  }
  return object;
}

void RetainObject(RuntimeObject* object) {
  // Relaxed order is enough for an increment: the caller already has a valid reference, and
  // nothing else is published by it.
  if (object) __atomic_add_fetch(&object->refCount, 1, __ATOMIC_RELAXED);
}

void ReleaseObject(RuntimeObject* object) {
  if (!object) return;
  // A failed exchange reloads count and the loop tests it again. On success count still holds the
  // value before the decrement, so 2 stores 1 and leaves the object alive, while 1 stores 0 and
  // destroys it. Testing for zero inside the loop keeps the count from wrapping to its maximum.
  uint32_t count = __atomic_load_n(&object->refCount, __ATOMIC_RELAXED);
  do {
    if (count == 0) {
      ReportAssertion(4, "objects", 404);
      return;
    }
  } while (!__atomic_compare_exchange_n(&object->refCount, &count, count - 1, true, __ATOMIC_ACQ_REL,
                                        __ATOMIC_RELAXED));
  if (count == 1) Destroy(object);
}

RuntimeObject* LiveObjectHead() { return gLiveHead; }

int32_t LiveObjectCount() {
  GlobalLockHolder lock;
  int32_t n = 0;
  for (RuntimeObject* o = gLiveHead; o; o = o->next) ++n;
  return n;
}

bool ObjectIsa(const RuntimeObject* object, const ClassRecord* target) {
  if (!object || !target) return false;
  // Interfaces are not part of the superclass chain, so they need their own test.
  if (target->isInterface) return ClassImplements(object->cls, target);
  return ClassInheritsFrom(object->cls, target);
}

// Walks from the object's class towards the declaring class, letting each later match replace the
// earlier one. If Base declares the event and both Mid and its subclass Leaf implement it, a Leaf
// object first finds Leaf's entry, then Mid's, and stops at Base with Mid's. ownClass is then
// false, because the entry is not in Leaf.
HookEntry* FindEventHandler(const RuntimeObject* object, const EventDescriptor* event, bool* ownClass) {
  bool own = false;
  if (ownClass) *ownClass = false;
  if (!object) return nullptr;
  if (!event) {
    ReportAssertion(4, "objects", 5398);
    return nullptr;
  }
  HookEntry* found = nullptr;
  for (const ClassRecord* c = object->cls; c; c = c->superclass) {
    bool declares = false;
    // Events are identified by descriptor address, not by name. A different event of the same name
    // hides this one from subclasses, so entries found below it belong to that other event and are
    // discarded.
    for (const EventDescriptor* d = c->eventList; d; d = d->next) {
      if (d == event) declares = true;
      else if (str::compareFoldedC(d->name, event->name) == 0) found = nullptr;
    }
    // A class that implements an event consumes it for its subclasses, so the
    // implementation nearest the declaring class wins; the declaring class's own
    // entry (default behaviour) counts only when no subclass implements it.
    if (declares && found) break;
    for (HookEntry* h = c->hookList; h; h = h->next) {
      if (NamesEqual(event->name, h->name)) {
        found = h;
        own = (c == object->cls);
      }
    }
    if (declares) break;
    if (!c->superclass) found = nullptr;  // the declaring class is not in the chain
  }
  if (ownClass) *ownClass = found && own;
  return found;
}

HookEntry* FindEventHandlerByName(const RuntimeObject* object, const char* eventName) {
  if (!object) return nullptr;
  for (const ClassRecord* c = object->cls; c; c = c->superclass) {
    if (const EventDescriptor* d = FindDeclaredEvent(c, eventName)) return FindEventHandler(object, d, nullptr);
  }
  return nullptr;
}

}  // namespace vx

using namespace vx;

extern "C" {

// An index outside the table is reported as an assertion, whereas an empty slot quietly gives nil.
RuntimeObject* RuntimeNewObject(int32_t classIndex) {
  if (classIndex < 0 || classIndex >= ApplicationClassCount()) {
    ReportAssertion(4, "RuntimeMain", 1038);
    return nullptr;
  }
  ClassRecord* cls = ApplicationClass(classIndex);
  return cls ? CreateInstance(cls) : nullptr;
}

RuntimeObject* RuntimeLockObject(RuntimeObject* object) {
  RetainObject(object);
  return object;
}

void RuntimeUnlockObject(RuntimeObject* object) { ReleaseObject(object); }

void RuntimeNilObject() { RaiseBuiltInException(BuiltInException::NilObject); }

uint32_t RuntimeObjectIsa(RuntimeObject* object, int32_t classIndex) {
  return ObjectIsa(object, ApplicationClass(classIndex));
}

void RuntimeCheckCast(RuntimeObject* object, int32_t classIndex) {
  // Nil may be cast to any class. For other objects an unknown class index fails the type test and
  // raises the exception.
  if (!object || ObjectIsa(object, ApplicationClass(classIndex))) return;
  RaiseBuiltInException(BuiltInException::IllegalCast);
}

// Looks only in the object's own class, without a walk up the chain, so a class's table has to
// include its inherited slots.
CodeAddress FindVTableCode(RuntimeObject* object, uint32_t slot) {
  if (!object || !object->cls->vtable || slot >= object->cls->vtableCount) return nullptr;
  return object->cls->vtable[slot];
}

CodeAddress FindInterfaceVTableCode(RuntimeObject* object, uint32_t slot, int32_t interfaceClassIndex) {
  ClassRecord* iface = ApplicationClass(interfaceClassIndex);
  if (!object || !iface) return nullptr;
  for (const ClassRecord* c = object->cls; c; c = c->superclass) {
    for (const InterfaceEntry* e = c->interfaceList; e; e = e->next) {
      if (e->interfaceClass != iface) continue;
      // The first entry for the interface decides, even if its table lacks the slot; superclasses
      // are not tried after it.
      return (e->table && slot < e->tableLength) ? e->table[slot] : nullptr;
    }
  }
  return nullptr;
}

// The match nearest the object's own class wins, the reverse of FindEventHandler, and ids are
// compared instead of names.
CodeAddress RuntimeFindHookCode(RuntimeObject* object, uint32_t eventId) {
  if (!object) return nullptr;
  for (const ClassRecord* c = object->cls; c; c = c->superclass) {
    for (const HookEntry* h = c->hookList; h; h = h->next) {
      if (h->eventId == eventId) return h->routine;
    }
  }
  return nullptr;
}

CodeAddress GetEventInstance(RuntimeObject* object, EventDescriptor* event) {
  if (!object || !event) return nullptr;
  HookEntry* h = FindEventHandler(object, event, nullptr);
  return h ? h->routine : nullptr;
}

CodeAddress GetEventInstancePPC(RuntimeObject*, EventDescriptor*) { return nullptr; }

RuntimeObject* RuntimeProjectObject(int32_t number) {
  RuntimeObject* o = ProjectObject(number);
  // The table lends its reference, so the caller is given one of its own to release.
  RetainObject(o);
  return o;
}

// The offset counts bytes from the start of the object, header included, so instance variables
// begin at 24. The returned string carries a reference for the caller.
RuntimeString* stringGetter(RuntimeObject* object, int32_t offset) {
  if (!object) return nullptr;
  RuntimeString* s;
  std::memcpy(&s, reinterpret_cast<char*>(object) + offset, sizeof s);
  str::retain(s);
  return s;
}

void stringSetter(RuntimeObject* object, int32_t offset, RuntimeString* value) {
  if (!object) return;
  // Retained before the old value is released, so assigning a field its current string cannot free
  // it.
  str::retain(value);
  RuntimeString* old;
  char* field = reinterpret_cast<char*>(object) + offset;
  std::memcpy(&old, field, sizeof old);
  std::memcpy(field, &value, sizeof value);
  str::release(old);
}

RuntimeObject* objGetter(RuntimeObject* object, int32_t offset) {
  if (!object) return nullptr;
  RuntimeObject* o;
  std::memcpy(&o, reinterpret_cast<char*>(object) + offset, sizeof o);
  RetainObject(o);
  return o;
}

void objSetter(RuntimeObject* object, int32_t offset, RuntimeObject* value) {
  if (!object) return;
  // Taken first for the same reason as in stringSetter: value may be the object already in the
  // field.
  RetainObject(value);
  RuntimeObject* old;
  char* field = reinterpret_cast<char*>(object) + offset;
  std::memcpy(&old, field, sizeof old);
  std::memcpy(field, &value, sizeof value);
  // Released after the store, so a destructor it runs never sees the old value.
  ReleaseObject(old);
}

RuntimeObject* RuntimeDebugInstance() {
  if (gDebugInstance) {
    RetainObject(gDebugInstance);
    return gDebugInstance;
  }
  ClassRecord* cls = FindClassC("Runtime");
  if (!cls) return nullptr;
  // The runtime keeps the creation reference for the life of the process; the
  // caller gets one of its own to release.
  gDebugInstance = CreateInstance(cls);
  // On the first call the count goes from 1 to 2; when the caller releases its reference, the kept
  // one remains.
  RetainObject(gDebugInstance);
  return gDebugInstance;
}

int32_t RuntimeDebugObjectCount(RuntimeObject* self) {
  GlobalLockHolder lock;
  int32_t n = 0;
  for (RuntimeObject* o = gLiveHead; o; o = o->next) {
    if (o != self) ++n;
  }
  return n;
}

// The id is derived from the address, so it stays the same while the object lives, although n
// shifts as newer objects come and go. Zero means there is no such object.
uint32_t RuntimeDebugObjectID(RuntimeObject* self, int32_t n) {
  GlobalLockHolder lock;
  RuntimeObject* o = DebugObjectAt(self, n);
  return o ? static_cast<uint32_t>(reinterpret_cast<uintptr_t>(o)) ^ 0x15C7A3u : 0;
}

RuntimeString* RuntimeDebugObjectClass(RuntimeObject* self, int32_t n) {
  GlobalLockHolder lock;
  RuntimeObject* o = DebugObjectAt(self, n);
  for (const ClassRecord* c = o ? o->cls : nullptr; c; c = c->superclass) {
    // Unnamed classes are passed over in favour of the nearest named ancestor. The name is
    // retained for the caller.
    if (str::length(c->name) > 0) {
      str::retain(c->name);
      return c->name;
    }
  }
  return nullptr;
}

uint32_t RuntimeDebugObjectRefs(RuntimeObject* self, int32_t n) {
  GlobalLockHolder lock;
  RuntimeObject* o = DebugObjectAt(self, n);
  return o ? o->refCount : 0;
}

}  // extern "C"
