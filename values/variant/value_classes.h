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

}  // namespace vx
