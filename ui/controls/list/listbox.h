// The Listbox: installing its class, and telling a Listbox object apart.
#pragma once
#include "runtime/objects/object_layout.h"

namespace vx {
void InstallListbox();
namespace ui {
void RegisterListboxClass();
bool IsListbox(RuntimeObject* o);
}  // namespace ui
}  // namespace vx
