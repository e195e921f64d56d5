// The text-encoding layer: gives the built-in TextConverter class its methods
// "convert" and "clear", once.
#include "system/encodings/encodings_layer.h"

#include "runtime/objects/class_records.h"
#include "runtime/startup/startup.h"
#include "system/encodings/text_encoding.h"

namespace vx {

namespace {
bool gInstalled = false;

void addMethod(ClassRecord* cls, const char* name, CodeAddress routine) {
  RuntimeString* s = str::makeC(name);
  AppendMethod(cls, s, routine);
  str::release(s);
}
}  // namespace

void InstallTextEncodings() {
  if (gInstalled) return;
  RegisterBuiltInClasses();
  ClassRecord* converter = FindClassC("TextConverter");
  if (!converter) return;
  addMethod(converter, "convert", reinterpret_cast<CodeAddress>(&textConverterConvert));
  addMethod(converter, "clear", reinterpret_cast<CodeAddress>(&textConverterClear));
  gInstalled = true;
}

}  // namespace vx
