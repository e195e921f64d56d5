// The EditField and StyledTextPrinter classes and the routines compiled code
// calls on them (accessors take (object, parameter[, value])).
#pragma once
#include <cstdint>

#include "runtime/entry/routine_prototypes.h"
#include "runtime/objects/object_layout.h"

namespace vx {
namespace ui {

// A control class registrar: EditField, then StyledTextPrinter.
void RegisterEditFieldClass();
void RegisterStyledTextPrinterClass();
bool IsEditField(RuntimeObject* o);

}  // namespace ui

// The layer: registers the classes once Window and the controls exist.
void InstallEditField();

}  // namespace vx

