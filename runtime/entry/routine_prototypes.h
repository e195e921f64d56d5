// Every built routine of the entry-point table, declared with the prototype
// its table line gives. The build puts this in front of every source of the
// runtime library, so a definition or declaration that differs from its line
// does not compile.
#pragma once
#include <cstdint>

struct RuntimeString;
struct RuntimeObject;
struct ArrayDescriptor;
struct EventDescriptor;
struct DBCursorDefinition;
struct DBEngineDefinition;
namespace vx {
struct MemoryBlock;
}
using BooleanArray = vx::MemoryBlock;
using CodeAddress = void*;

// The raising routines never return; that must be said where they are first
// declared.
extern "C" [[noreturn]] void RuntimeRaiseException(RuntimeObject* exception);
extern "C" [[noreturn]] void RuntimeReraiseException(RuntimeObject* exception);

#define VX_FAMILY(title)
// A line without its prototype declares nothing here; the header for
// applications refuses it by name.
#define VX_DECLARE_ROUTINE(name, ret, params) extern "C" ret name params;
#define VX_BUILT(name, ...) __VA_OPT__(VX_DECLARE_ROUTINE(name, __VA_ARGS__))
#define VX_MISSING(name)
#include "runtime/entry/entry_points.def"
#undef VX_FAMILY
#undef VX_BUILT
#undef VX_DECLARE_ROUTINE
#undef VX_MISSING
