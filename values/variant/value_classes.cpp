// The layer of the value classes: finds the built-in records of Variant,
// Collection and ObjectCursor and attaches their behaviour once.
#include "values/variant/value_classes.h"

#include "runtime/objects/class_records.h"
#include "runtime/startup/startup.h"
#include "values/variant/value_objects.h"

namespace vx {
namespace {
ClassRecord* gClasses[3];
}

void InstallValueClasses() {
  if (gClasses[0]) return;
  RegisterBuiltInClasses();
  ClassRecord* variant = FindClassC("Variant");
  ClassRecord* collection = FindClassC("Collection");
  ClassRecord* cursor = FindClassC("ObjectCursor");
  variant->destructor = DestroyVariant;
  collection->destructor = DestroyCollection;
  cursor->constructor = ConstructObjectCursor;
  cursor->destructor = DestroyObjectCursor;
  AttachObjectCursorMembers(cursor);
  gClasses[1] = collection;
  gClasses[2] = cursor;
  gClasses[0] = variant;
}

ClassRecord* ValueClass(ValueClassKind kind) {
  if (!gClasses[0]) InstallValueClasses();
  return gClasses[static_cast<int>(kind)];
}

}  // namespace vx
