// The menu routines compiled code calls (cdecl). Items handed out carry one
// reference for the caller.
#pragma once
#include <cstdint>

#include "runtime/entry/routine_prototypes.h"
#include "runtime/objects/object_layout.h"

