// The declarations plug-ins give their methods, events and constants:
//   name [ "(" [ parameter { "," parameter } ] ")" ] [ "As" type ]
//   parameter = [ "ByVal" | "Const" | "ByRef" ] name "As" type
// Keywords and type names compare without regard to case; a class type must
// name a class that exists. Tokens after the result type are not examined.
#pragma once
#include <cstdint>

#include "runtime/objects/object_layout.h"

namespace vx {
namespace plugins {

// A type of a declaration: a property type descriptor of the built-in types
// ("Integer", "Boolean", "Color", "String", "Double", "Single") or a class
// record. Both start with a kind word (0, or kClassRecordKind).
using DeclaredType = const void*;

struct DeclaredParameter {
  DeclaredType type;
  uint8_t byReference;
};

struct Declaration {
  RuntimeString* name;
  RuntimeString* parameterText;   // between the parentheses, nil for none
  RuntimeString* resultTypeName;  // nil without "As"
  DeclaredType resultType;        // nil without "As"
  int32_t parameterCount;
  DeclaredParameter* parameters;  // kept for the life of the process
};

using ClassFinder = ClassRecord* (*)(const char* name, int32_t length);

// Parses text (NUL-terminated). False, with nothing kept, when the
// declaration does not fit the grammar.
bool ParseDeclaration(const char* text, ClassFinder findClass, Declaration* out);

// Gives back the strings of a declaration that is not kept.
void ReleaseDeclaration(Declaration* d);

// The built-in type of that name, or a class found by findClass; nil if none.
DeclaredType FindDeclaredType(const char* name, int32_t length, ClassFinder findClass);

}  // namespace plugins
}  // namespace vx
