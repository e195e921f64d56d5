// What the database classes share: the making of their class records, and a
// runtime string's text as the engine's C++ side takes it.
#pragma once
#include <cstdint>
#include <string>

#include "runtime/objects/object_layout.h"

namespace vx {
namespace db {

// A built-in class record of that name, size and destructor, registered;
// secondFlag for the classes applications make themselves.
ClassRecord* MakeDatabaseClass(const char* name, uint32_t instanceSize, ObjectRoutine destructor, bool secondFlag);

std::string TextOf(const RuntimeString* s);

}  // namespace db
}  // namespace vx
