// The application class table and the project-object table.
#include "runtime/objects/class_table.h"

#include <cstring>

#include "base/memory/memory.h"
#include "runtime/objects/objects.h"

namespace vx {

namespace {
// Keeps two global pointer arrays, each replaced as a whole by its reset function and then filled
// slot by slot. Stores made before the first reset are ignored, because the bounds checks still
// see a count of zero. Class records are held as bare pointers, while the project table owns a
// reference on each object and gives it up on reset or replacement.
ClassRecord** gClasses = nullptr;
int32_t gClassCount = 0;
RuntimeObject** gProjectObjects = nullptr;
int32_t gProjectCount = 0;
}  // namespace

void ResetApplicationClassTable(int32_t count) {
  MemFree(gClasses);
  gClasses = nullptr;
  gClassCount = 0;
  if (count <= 0) return;
  gClasses = static_cast<ClassRecord**>(MemAllocate(static_cast<size_t>(count) * sizeof(ClassRecord*), false));
  std::memset(gClasses, 0, static_cast<size_t>(count) * sizeof(ClassRecord*));
  gClassCount = count;
}

void SetApplicationClass(int32_t index, ClassRecord* cls) {
  if (index >= 0 && index < gClassCount) gClasses[index] = cls;
}

int32_t ApplicationClassCount() { return gClassCount; }

ClassRecord* ApplicationClass(int32_t index) {
  if (index < 0 || index >= gClassCount) return nullptr;
  return gClasses[index];
}

void ResetProjectObjectTable(int32_t count) {
  for (int32_t i = 1; i <= gProjectCount; ++i) ReleaseObject(gProjectObjects[i]);
  MemFree(gProjectObjects);
  gProjectObjects = nullptr;
  gProjectCount = 0;
  if (count <= 0) return;
  // The extra slot lets the item number index directly: a count of 3 allocates 4 slots and uses 1
  // to 3.
  size_t bytes = (static_cast<size_t>(count) + 1) * sizeof(RuntimeObject*);
  gProjectObjects = static_cast<RuntimeObject**>(MemAllocate(bytes, false));
  std::memset(gProjectObjects, 0, bytes);
  gProjectCount = count;
}

void SetProjectObject(int32_t number, RuntimeObject* object) {
  if (number < 1 || number > gProjectCount) return;
  // Retained before the old object is released, so storing the object a slot already holds cannot
  // drop its last reference.
  RetainObject(object);
  ReleaseObject(gProjectObjects[number]);
  gProjectObjects[number] = object;
}

RuntimeObject* ProjectObject(int32_t number) {
  if (number < 1 || number > gProjectCount) return nullptr;
  return gProjectObjects[number];
}

}  // namespace vx
