// ObjectCursor: a list of objects filled lazily from the application's
// NextObject event; every fetched object is kept for reading by position.
// Once the event gives nil (or has no handler) the cursor stays done.
#include "base/strings/string.h"
#include "runtime/objects/class_records.h"
#include "runtime/objects/objects.h"
#include "values/arrays/vector.h"
#include "values/variant/value_classes.h"
#include "values/variant/value_objects.h"

namespace vx {
namespace {

EventTableEntry gCursorEvents[] = {
    {0, "NextObject", nullptr, "Object", 0, nullptr},
};

inline ObjectCursorObject* Cursor(RuntimeObject* o) { return reinterpret_cast<ObjectCursorObject*>(o); }

// The next object from the event, with one reference for the caller, or nil
// (the cursor is then done).
RuntimeObject* Fetch(ObjectCursorObject* c) {
  if (c->done) return nullptr;
  HookEntry* handler = FindEventHandlerByName(&c->header, "NextObject");
  RuntimeObject* next = nullptr;
  if (handler && handler->routine) {
    using NextObjectHandler = RuntimeObject* (*)(RuntimeObject*);
    next = reinterpret_cast<NextObjectHandler>(handler->routine)(&c->header);
  }
  if (!next) {
    c->done = 1;
    return nullptr;
  }
  RetainObject(next);
  if (!VectorAppend(c->fetched, uint32_t(reinterpret_cast<uintptr_t>(next)))) OutOfMemory();
  return next;
}

void AddMethod(ClassRecord* cls, const char* name, CodeAddress routine) {
  RuntimeString* s = str::makeC(name);
  AppendMethod(cls, s, routine);
  str::release(s);
}

}  // namespace

void ConstructObjectCursor(RuntimeObject* object, ClassRecord*) {
  Cursor(object)->fetched = NewVector();
  Cursor(object)->done = 0;
}

void DestroyObjectCursor(RuntimeObject* object, ClassRecord*) {
  ObjectCursorObject* c = Cursor(object);
  if (!c->fetched) return;
  RuntimeObject** items = VectorData<RuntimeObject*>(c->fetched);
  for (int32_t k = 0; k < c->fetched->count; ++k) ReleaseObject(items[k]);
  DisposeVector(c->fetched);
  c->fetched = nullptr;
}

void AttachObjectCursorMembers(ClassRecord* cls) {
  AttachEventTable(cls, gCursorEvents, 1);
  AddMethod(cls, "NextObject", reinterpret_cast<CodeAddress>(&ObjectCursorNextObject));
  AddMethod(cls, "GetItem", reinterpret_cast<CodeAddress>(&ObjectCursorGetItem));
}

}  // namespace vx

using namespace vx;

extern "C" {

RuntimeObject* ObjectCursorNextObject(RuntimeObject* cursor) {
  if (!cursor) RuntimeNilObject();
  return Fetch(Cursor(cursor));
}

RuntimeObject* ObjectCursorGetItem(RuntimeObject* cursor, int32_t position) {
  if (!cursor) RuntimeNilObject();
  ObjectCursorObject* c = Cursor(cursor);
  if (position < 1) return nullptr;
  while (position > c->fetched->count) {
    RuntimeObject* next = Fetch(c);
    if (!next) return nullptr;
    ReleaseObject(next);
  }
  RuntimeObject* item = VectorData<RuntimeObject*>(c->fetched)[position - 1];
  RetainObject(item);
  return item;
}

int32_t ObjectCursorCount(RuntimeObject* cursor) {
  if (!cursor) RuntimeNilObject();
  ObjectCursorObject* c = Cursor(cursor);
  while (!c->done) {
    RuntimeObject* next = Fetch(c);
    if (next) ReleaseObject(next);
  }
  return c->fetched->count;
}

}  // extern "C"
