// The menu routines compiled code calls (cdecl). Items handed out carry one
// reference for the caller.
#pragma once
#include <cstdint>

#include "runtime/objects/object_layout.h"

extern "C" {
RuntimeObject* RuntimeMenuReference(RuntimeString* name);
RuntimeObject* RuntimeMenuArrayReference(RuntimeString* name, int32_t index);
RuntimeObject* RuntimeCloneMenu(RuntimeString* name);
void RuntimeCloseMenuItem(RuntimeObject* item);
void RuntimeEnableMenu(RuntimeObject* item);
void enableMenuItems();
RuntimeString* menuItemTextGetter(RuntimeObject* item, int32_t parameter);
void menuItemTextSetter(RuntimeObject* item, int32_t parameter, RuntimeString* text);
void menuItemCommandKeySetter(RuntimeObject* item, int32_t parameter, RuntimeString* key);
void contextualMenuResetContent(RuntimeObject* menu);
void contextualMenuAddRow(RuntimeObject* menu, RuntimeString* text);
void contextualMenuAddSeparator(RuntimeObject* menu);
void contextualMenuOpen(RuntimeObject* menu);
uint32_t IsCMMClick();
}
