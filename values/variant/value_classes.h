// The class records of the value classes, with their behaviour attached on
// first use (or by the layer's install routine at start-up).
#pragma once
#include <cstdint>

#include "runtime/objects/object_layout.h"

namespace vx {

enum class ValueClassKind { Variant, Collection, ObjectCursor };
ClassRecord* ValueClass(ValueClassKind kind);

void DestroyVariant(RuntimeObject* object, ClassRecord* cls);
void DestroyCollection(RuntimeObject* object, ClassRecord* cls);
void ConstructObjectCursor(RuntimeObject* object, ClassRecord* cls);
void DestroyObjectCursor(RuntimeObject* object, ClassRecord* cls);
void AttachObjectCursorMembers(ClassRecord* cls);

// Truncation towards zero; outside the 32-bit range (and for NaN) 0x80000000.
int32_t TruncateToInteger(double d);

}  // namespace vx
