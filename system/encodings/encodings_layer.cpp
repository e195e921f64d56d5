// The text-encoding layer: TextEncoding's property table and TextConverter's
// methods "convert" and "clear", attached to the built-in classes once.
#include "system/encodings/encodings_layer.h"

#include "runtime/objects/class_records.h"
#include "runtime/objects/properties.h"
#include "runtime/startup/startup.h"
#include "system/encodings/text_encoding.h"

namespace vx {

namespace {
// Hooks native routines into the runtime's TextEncoding and TextConverter classes.
// InstallTextEncodings registers the built-in classes, looks both up, then attaches the property
// table to one and the methods to the other. The flag is set as the last step, so a finished
// installation is not repeated.
bool gInstalled = false;

// All read-only (flag 0x1).
const PropertyEntry kEncodingProperties[] = {
    {0x1, "base", &kIntegerType, reinterpret_cast<PropertyGetter>(&textEncodingBaseGetter), nullptr, 0},
    {0x1, "variant", &kIntegerType, reinterpret_cast<PropertyGetter>(&textEncodingVariantGetter), nullptr, 0},
    {0x1, "format", &kIntegerType, reinterpret_cast<PropertyGetter>(&textEncodingFormatGetter), nullptr, 0},
    {0x1, "internetName", &kStringType, reinterpret_cast<PropertyGetter>(&textEncodingInternetName), nullptr, 0},
};

// The name string made here is released once AppendMethod returns, so this function keeps no
// reference of its own.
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
  ClassRecord* encoding = FindClassC("TextEncoding");
  if (!converter || !encoding) return;
  AttachPropertyTable(encoding, kEncodingProperties, sizeof kEncodingProperties / sizeof kEncodingProperties[0]);
  addMethod(converter, "convert", reinterpret_cast<CodeAddress>(&textConverterConvert));
  addMethod(converter, "clear", reinterpret_cast<CodeAddress>(&textConverterClear));
  gInstalled = true;
}

}  // namespace vx
