// The application class table (class index of compiled code -> class record)
// and the project-object table (project item number from 1 -> object). Both are
// built by start-up; lookups out of range or on empty slots answer nil.
#pragma once
#include <cstdint>

#include "runtime/objects/object_layout.h"

namespace vx {

// Replaces the table with `count` empty slots.
void ResetApplicationClassTable(int32_t count);
void SetApplicationClass(int32_t index, ClassRecord* cls);
int32_t ApplicationClassCount();
ClassRecord* ApplicationClass(int32_t index);  // nil when out of range or empty

// Replaces the table with slots 1 .. count (slot 0 is never used). The table
// holds one reference on each object stored.
void ResetProjectObjectTable(int32_t count);
void SetProjectObject(int32_t number, RuntimeObject* object);
RuntimeObject* ProjectObject(int32_t number);  // borrowed; nil when out of range

}  // namespace vx
