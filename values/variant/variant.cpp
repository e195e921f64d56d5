// Variant: construction, inspection and the conversions. A Variant never
// changes after it is made. Text and number conversions are the language's
// own: StringVal and StringStr.
#include <cstring>

#include "base/strings/string.h"
#include "runtime/exceptions/exceptions.h"
#include "runtime/objects/class_records.h"
#include "runtime/objects/objects.h"
#include "values/numbers/numbers.h"
#include "values/variant/value_classes.h"
#include "values/variant/value_objects.h"

namespace vx {
namespace {

// Sets only the type; the caller must then store the value member that belongs to it, as later
// reads pick the member by type. Going through ValueClass attaches the destructor on first use, so
// a Variant made before the install routine ran still releases what it holds.
VariantObject* Make(uint32_t type) {
  VariantObject* v = reinterpret_cast<VariantObject*>(CreateInstance(ValueClass(ValueClassKind::Variant)));
  v->type = type;
  return v;
}

// The header is the first member, so this is the same address that Need casts back.
RuntimeObject* Out(VariantObject* v) { return &v->header; }

// A nil reference where a value is needed raises NilObjectException.
VariantObject* Need(RuntimeObject* o) {
  if (!o) RaiseBuiltInException(BuiltInException::NilObject);
  return reinterpret_cast<VariantObject*>(o);
}

// Being noreturn, it lets the default branches below end without a return value.
[[noreturn]] void Mismatch() { RaiseBuiltInException(BuiltInException::TypeMismatch); }

}  // namespace

// Only the string and object types own a reference; for the others the value bits are no pointer
// and must not be released. Type 0 matches neither, so a repeated call would release nothing.
void DestroyVariant(RuntimeObject* object, ClassRecord*) {
  VariantObject* v = reinterpret_cast<VariantObject*>(object);
  if (v->type == kVariantString) {
    str::release(v->value.string);
  } else if (v->type == kVariantObject && v->value.object) {
    ReleaseObject(v->value.object);
  }
  v->type = 0;
}

}  // namespace vx

using namespace vx;

extern "C" {

RuntimeObject* intToVariant(int32_t n) {
  VariantObject* v = Make(kVariantInteger);
  v->value.integer = n;
  return Out(v);
}

RuntimeObject* doubleToVariant(double d) {
  VariantObject* v = Make(kVariantDouble);
  v->value.real = d;
  return Out(v);
}

RuntimeObject* stringToVariant(RuntimeString* s) {
  VariantObject* v = Make(kVariantString);
  str::retain(s);
  v->value.string = s;
  return Out(v);
}

RuntimeObject* objectToVariant(RuntimeObject* o) {
  VariantObject* v = Make(kVariantObject);
  // A nil object keeps the type kVariantObject, so IsNull answers 0 for it.
  if (o) RetainObject(o);
  v->value.object = o;
  return Out(v);
}

RuntimeObject* booleanToVariant(int32_t b) {
  VariantObject* v = Make(kVariantBoolean);
  // Only the low byte counts: 0x101 is stored as 1, 0x100 as 0.
  v->value.integer = (b & 0xFF) != 0;
  return Out(v);
}

RuntimeObject* getNilVariant() { return Out(Make(kVariantNull)); }

// A nil reference gives 0 instead of raising, distinct from the 1 of a Null Variant; IsNumeric and
// IsNull therefore answer 0 for nil.
int32_t VarType(RuntimeObject* v) { return v ? int32_t(reinterpret_cast<VariantObject*>(v)->type) : 0; }

int32_t IsNumeric(RuntimeObject* v) {
  int32_t t = VarType(v);
  // Goes by type alone: a string Variant holding "12" is not numeric, though variantToInt converts
  // it.
  return t == kVariantInteger || t == kVariantDouble;
}

int32_t IsNull(RuntimeObject* v) { return VarType(v) == kVariantNull; }

// Doubles become Integers as compiled code's own conversion makes them:
// truncated, and 0x80000000 outside the 32-bit range or for NaN.
int32_t variantToInt(RuntimeObject* o) {
  VariantObject* v = Need(o);
  switch (v->type) {
    case kVariantInteger: return v->value.integer;
    case kVariantDouble: return FPToInt(v->value.real);
    // Text passes through a Double, so it follows the same truncation and range rule.
    case kVariantString: return FPToInt(StringVal(v->value.string));
    case kVariantBoolean: return v->value.integer ? 1 : 0;
    // Null and object Variants end here.
    default: Mismatch();
  }
}

double variantToDouble(RuntimeObject* o) {
  VariantObject* v = Need(o);
  switch (v->type) {
    case kVariantInteger: return v->value.integer;
    case kVariantDouble: return v->value.real;
    case kVariantString: return StringVal(v->value.string);
    case kVariantBoolean: return v->value.integer ? 1.0 : 0.0;
    default: Mismatch();
  }
}

int32_t variantToBoolean(RuntimeObject* o) {
  VariantObject* v = Need(o);
  switch (v->type) {
    case kVariantInteger: return v->value.integer != 0;
    case kVariantDouble: return !(v->value.real == 0.0);  // NaN counts as true
    case kVariantString: {
      RuntimeString* s = v->value.string;
      // No number parsing: the text "2" gives false, while the Integer 2 gives true.
      return str::compareFolded(str::text(s), str::length(s), "true", 4) == 0 ||
             str::compareFolded(str::text(s), str::length(s), "1", 1) == 0;
    }
    case kVariantBoolean: return v->value.integer != 0;
    default: Mismatch();
  }
}

RuntimeString* variantToString(RuntimeObject* o) {
  VariantObject* v = Need(o);
  switch (v->type) {
    case kVariantInteger: return str::textFromInteger(v->value.integer);
    case kVariantDouble: return StringStr(v->value.real);
    case kVariantString:
      // The caller gets its own reference to the shared string, which stays valid after the
      // Variant is destroyed.
      str::retain(v->value.string);
      return v->value.string;
    case kVariantBoolean: return str::makeC(v->value.integer ? "True" : "False");
    default: Mismatch();
  }
}

RuntimeObject* variantToObject(RuntimeObject* o) {
  VariantObject* v = Need(o);
  // Nothing converts to an object: a Null Variant raises too, while an object Variant holding nil
  // returns nil.
  if (v->type != kVariantObject) Mismatch();
  if (v->value.object) RetainObject(v->value.object);
  return v->value.object;
}

}  // extern "C"
