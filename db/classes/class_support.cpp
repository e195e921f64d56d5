// The class records of the database classes and string texts.
#include "db/classes/class_support.h"

#include "base/strings/string.h"
#include "runtime/objects/class_records.h"

namespace vx {
namespace db {

ClassRecord* MakeDatabaseClass(const char* name, uint32_t instanceSize, ObjectRoutine destructor, bool secondFlag) {
  ClassRecord* cls = NewClassRecord(name);
  cls->instanceSize = instanceSize;
  cls->builtIn = 1;
  cls->secondFlag = secondFlag ? 1 : 0;
  cls->destructor = destructor;
  RegisterClass(cls);
  return cls;
}

std::string TextOf(const RuntimeString* s) {
  return std::string(str::text(s) ? str::text(s) : "", size_t(str::length(s)));
}

}  // namespace db
}  // namespace vx
