// The plug-in registry: loaded plug-ins, their classes, global methods and
// constants, class linking and the members deferred imports bind to.
#include "plugins/registry/plugin_registry.h"

#include <cstring>

#include "base/memory/assertion.h"
#include "base/memory/memory.h"
#include "base/strings/string.h"
#include "db/classes/database/data_sources.h"
#include "runtime/objects/class_records.h"
#include "runtime/objects/objects.h"
#include "runtime/objects/properties.h"
#include "runtime/startup/startup.h"

namespace vx {
namespace plugins {

namespace {

struct PluginClass {
  PluginClass* next;
  ClassRecord* cls;
  ClassDefinition* definition;
  const ExportEntry* exports;  // of the plug-in that registered it
};

LoadedPlugin* gPlugins = nullptr;
LoadedPlugin* gCurrent = nullptr;
PluginClass* gClasses = nullptr;  // newest first
PluginMethod* gMethods = nullptr;
ClassRecord* (*gFindControl)(const char* name, int32_t length) = nullptr;

int32_t Length(const char* s) { return s ? int32_t(std::strlen(s)) : 0; }

bool NamesEqual(const RuntimeString* a, const char* name, int32_t length) {
  return str::compareFolded(str::text(a), str::length(a), name, length) == 0;
}

ClassRecord* FindClassForDeclarations(const char* name, int32_t length) { return FindAnyClass(name, length); }

}  // namespace

CodeAddress ExportFunction(const ExportEntry* exports, uint32_t index) {
  // The table has no count: an index is trusted as the plug-in's own code is.
  return exports ? exports[index].function : nullptr;
}

namespace {

// The standard field accessors by type; the parameter is the field's byte
// offset in the object.
PropertyGetter StandardGetter(const void* type) {
  if (type == &kStringType) return reinterpret_cast<PropertyGetter>(stringGetter);
  if (type == &kBooleanType) return [](RuntimeObject* o, int32_t offset) -> uint32_t {
    return o ? reinterpret_cast<uint8_t*>(o)[offset] : 0;
  };
  if (*static_cast<const uint32_t*>(type) == kClassRecordKind) return reinterpret_cast<PropertyGetter>(objGetter);
  return [](RuntimeObject* o, int32_t offset) -> uint32_t {
    uint32_t v = 0;
    if (o) std::memcpy(&v, reinterpret_cast<char*>(o) + offset, 4);
    return v;
  };
}

PropertySetter StandardSetter(const void* type) {
  if (type == &kStringType) return reinterpret_cast<PropertySetter>(stringSetter);
  if (type == &kBooleanType) return [](RuntimeObject* o, int32_t offset, uint32_t v) {
    if (o) reinterpret_cast<uint8_t*>(o)[offset] = uint8_t(v != 0);
  };
  if (*static_cast<const uint32_t*>(type) == kClassRecordKind) return reinterpret_cast<PropertySetter>(objSetter);
  return [](RuntimeObject* o, int32_t offset, uint32_t v) {
    if (o) std::memcpy(reinterpret_cast<char*>(o) + offset, &v, 4);
  };
}

}  // namespace

void AddPropertyDefinitions(ClassRecord* cls, const PropertyDefinition* defs, uint32_t count, uint32_t dataOffset,
                            InvalidatingSetter invalidating) {
  if (!defs || count == 0) return;
  PropertyEntry* table = static_cast<PropertyEntry*>(NewRecord(int32_t(count * sizeof(PropertyEntry))));
  int32_t used = 0;
  for (uint32_t i = 0; i < count; ++i) {
    const PropertyDefinition& d = defs[i];
    if (!d.name || !d.type) continue;
    const void* type = FindDeclaredType(d.type, Length(d.type), FindClassForDeclarations);
    if (!type) continue;
    PropertyEntry& e = table[used++];
    e.flags = d.flags;
    e.name = d.name;
    e.type = type;
    e.parameter = int32_t(dataOffset + d.fieldOffset);
    e.getter = uintptr_t(d.getter) == kStandardAccessor ? StandardGetter(type)
                                                         : reinterpret_cast<PropertyGetter>(d.getter);
    e.setter = reinterpret_cast<PropertySetter>(d.setter);
    if (uintptr_t(d.setter) == kStandardAccessor) {
      e.setter = (invalidating && (d.flags & 1)) ? invalidating(type) : StandardSetter(type);
    }
  }
  AttachPropertyTable(cls, table, used);
}

void AddMethodDefinitions(ClassRecord* cls, const MethodDefinition* defs, uint32_t count) {
  for (uint32_t i = 0; defs && i < count; ++i) {
    Declaration d;
    if (!ParseDeclaration(defs[i].declaration, FindClassForDeclarations, &d)) continue;
    MethodNode* m = AppendMethod(cls, d.name, defs[i].function);
    m->wrapperRoutine = defs[i].setter;
    ReleaseDeclaration(&d);
  }
}

namespace {

// The value part of a constant: the text after the first "=", spaces trimmed.
RuntimeString* ConstantValueText(const char* declaration) {
  const char* eq = std::strchr(declaration, '=');
  if (!eq) return nullptr;
  const char* b = eq + 1;
  while (*b == ' ' || *b == '\t') ++b;
  const char* e = b + std::strlen(b);
  while (e > b && (e[-1] == ' ' || e[-1] == '\t')) --e;
  return str::make(b, int32_t(e - b));
}

}  // namespace

void AddConstants(ConstantDefinition* defs, uint32_t count) {
  for (uint32_t i = 0; defs && i < count; ++i) {
    Declaration d;
    if (!ParseDeclaration(defs[i].declaration, FindClassForDeclarations, &d)) continue;
    PluginConstant* c = static_cast<PluginConstant*>(NewRecord(sizeof(PluginConstant)));
    c->declaration = d;
    c->valueText = ConstantValueText(defs[i].declaration);
    defs[i].registered = c;
  }
}

void AddEventInstanceDefinitions(ClassRecord* cls, const EventInstanceDefinition* defs, uint32_t count,
                                 const ExportEntry* exports) {
  for (uint32_t i = 0; defs && i < count; ++i) {
    CodeAddress code = ExportFunction(exports, defs[i].exportIndex);
    if (!defs[i].eventName || !code) continue;
    RuntimeString* name = str::makeC(defs[i].eventName);
    PrependHook(cls, name, code, 0);
    str::release(name);
  }
}

void AddInterfaceNames(ClassRecord* cls, const char* names) {
  if (!names) return;
  for (const char* p = names; *p;) {
    const char* end = std::strchr(p, ',');
    int32_t n = end ? int32_t(end - p) : Length(p);
    const char* b = p;
    while (n > 0 && *b == ' ') ++b, --n;
    while (n > 0 && b[n - 1] == ' ') --n;
    ClassRecord* iface = n > 0 ? FindAnyClass(b, n) : nullptr;
    if (iface && iface->isInterface) PrependInterface(cls, iface);
    if (!end) break;
    p = end + 1;
  }
}

namespace {

void AddMembers(ClassRecord* cls, ClassDefinition* d, uint32_t dataOffset) {
  AddPropertyDefinitions(cls, d->properties, d->propertyCount, dataOffset, nullptr);
  AddMethodDefinitions(cls, d->methods, d->methodCount);
  AddConstants(d->constants, d->constantCount);
}

const MethodNode* FindMethod(const ClassRecord* cls, const char* name, int32_t length) {
  for (; cls; cls = cls->superclass) {
    for (const MethodNode* m = cls->methodList; m; m = m->next) {
      if (NamesEqual(m->name, name, length)) return m;
    }
  }
  return nullptr;
}

}  // namespace

LoadedPlugin* BeginPlugin() {
  LoadedPlugin* p = static_cast<LoadedPlugin*>(NewRecord(sizeof(LoadedPlugin)));
  p->next = gPlugins;
  p->exports = nullptr;
  p->version = 1;
  p->socketUser = 0;
  gPlugins = p;
  gCurrent = p;
  return p;
}
void EndPlugin() { gCurrent = nullptr; }
LoadedPlugin* CurrentPlugin() { return gCurrent; }
LoadedPlugin* PluginList() { return gPlugins; }

ClassRecord* FindPluginClass(const char* name, int32_t length) {
  for (PluginClass* c = gClasses; c; c = c->next) {
    if (NamesEqual(c->cls->name, name, length)) return c->cls;
  }
  return nullptr;
}

void SetPluginControlFinder(ClassRecord* (*find)(const char* name, int32_t length)) { gFindControl = find; }

ClassRecord* FindAnyClass(const char* name, int32_t length) {
  if (ClassRecord* c = FindClass(name, length)) return c;
  if (gFindControl) {
    if (ClassRecord* c = gFindControl(name, length)) return c;
  }
  return FindPluginClass(name, length);
}

const PluginMethod* FindGlobalMethod(const char* name, int32_t length) {
  for (const PluginMethod* m = gMethods; m; m = m->next) {
    if (NamesEqual(m->declaration.name, name, length)) return m;
  }
  return nullptr;
}

void LinkPluginClasses() {
  for (PluginClass* pc = gClasses; pc; pc = pc->next) {
    ClassDefinition* d = pc->definition;
    ClassRecord* cls = pc->cls;
    ClassRecord* super = nullptr;
    if (d->superclassName && *d->superclassName) super = FindAnyClass(d->superclassName, Length(d->superclassName));
    if (super == cls) super = nullptr;
    uint32_t offset = super ? super->instanceSize : uint32_t(sizeof(RuntimeObject));
    cls->superclass = super;
    cls->instanceSize = offset + d->dataSize;
    d->dataOffset = offset;
    AddMembers(cls, d, offset);
    AddEventInstanceDefinitions(cls, d->eventInstances, d->eventInstanceCount, pc->exports);
    AddInterfaceNames(cls, d->interfaces);
    LinkClassTables(cls);
  }
}

void* DeferredMemberAddress(const char* name) {
  char kind = name[0];
  if (kind != 'M' && kind != 'W' && kind != 'G' && kind != 'S') {
    ReportAssertion(kAssertConsistency, "RuntimeMain", __LINE__);
    return nullptr;
  }
  const char* member = name + 1;
  const char* bang = std::strchr(member, '!');
  if (!bang) {
    if (kind != 'M' && kind != 'W') return nullptr;
    const PluginMethod* m = FindGlobalMethod(member, Length(member));
    if (!m) return nullptr;
    return kind == 'M' ? m->function : m->setter;
  }
  ClassRecord* cls = FindAnyClass(member, int32_t(bang - member));
  if (!cls) {
    ReportAssertion(kAssertConsistency, "RuntimeMain", __LINE__);
    return nullptr;
  }
  const char* memberName = bang + 1;
  if (kind == 'M' || kind == 'W') {
    const MethodNode* m = FindMethod(cls, memberName, Length(memberName));
    if (!m) return nullptr;
    return kind == 'M' ? m->routine : m->wrapperRoutine;
  }
  const PropertyEntry* p = FindProperty(cls, memberName, Length(memberName));
  if (!p) return nullptr;
  return kind == 'G' ? reinterpret_cast<void*>(p->getter) : reinterpret_cast<void*>(p->setter);
}

void ResetPluginRegistry() {
  gPlugins = nullptr;
  gCurrent = nullptr;
  gClasses = nullptr;
  gMethods = nullptr;
}

}  // namespace plugins
}  // namespace vx

using namespace vx;
using namespace vx::plugins;

extern "C" {

void RegisterPluginVersion(int32_t version) {
  if (gCurrent) gCurrent->version = version;
}

void RegisterPluginExports(const void* exports) {
  if (gCurrent) gCurrent->exports = static_cast<const ExportEntry*>(exports);
}

void PluginRegisterClass(const void* definition) {
  ClassDefinition* d = static_cast<ClassDefinition*>(const_cast<void*>(definition));
  if (!gCurrent || gCurrent->version < 3 || !d || !d->name || !*d->name) return;
  if (FindAnyClass(d->name, Length(d->name))) return;
  ClassRecord* cls = NewClassRecord(d->name);
  cls->constructor = d->constructor;
  cls->destructor = d->destructor;
  PluginClass* pc = static_cast<PluginClass*>(NewRecord(sizeof(PluginClass)));
  pc->cls = cls;
  pc->definition = d;
  pc->exports = gCurrent->exports;
  pc->next = gClasses;
  gClasses = pc;
}

void PluginRegisterClassExtension(const void* definition) {
  ClassDefinition* d = static_cast<ClassDefinition*>(const_cast<void*>(definition));
  if (!gCurrent || gCurrent->version < 3 || !d || !d->name) return;
  ClassRecord* cls = FindAnyClass(d->name, Length(d->name));
  if (!cls) return;
  // An extension adds no data of its own: standard accessors read the fields
  // of the class's instance from its start.
  AddMembers(cls, d, 0);
}

void PluginRegisterMethod(const void* definition) {
  if (!gCurrent || !definition) return;
  PluginMethod m{};
  const char* declaration;
  if (gCurrent->version == 1) {
    const IndexedMethodDefinition* d = static_cast<const IndexedMethodDefinition*>(definition);
    m.function = ExportFunction(gCurrent->exports, d->exportIndex);
    declaration = d->declaration;
  } else if (gCurrent->version >= 3) {
    const MethodDefinition* d = static_cast<const MethodDefinition*>(definition);
    m.function = d->function;
    m.setter = d->setter;
    declaration = d->declaration;
  } else {
    return;
  }
  if (!ParseDeclaration(declaration, FindClassForDeclarations, &m.declaration)) return;
  PluginMethod* node = static_cast<PluginMethod*>(NewRecord(sizeof(PluginMethod)));
  *node = m;
  node->next = gMethods;
  gMethods = node;
}

void RegisterDataSource(const char* kind, const void* opener) {
  if (!kind || !opener) return;
  RuntimeString* name = str::makeC(kind);
  db::AddDataSource(name, reinterpret_cast<db::DataSourceOpener>(const_cast<void*>(opener)));
  str::release(name);
}

// Accepted for plug-ins that announce data-source interfaces at design time;
// the runtime keeps nothing of them.
void RegisterDataSourceInterface() {}
void DesignAddDataSource() {}

void PluginMarkSocketUsage() {
  if (gCurrent) gCurrent->socketUser = 1;
}

RuntimeString* PluginInterpretConstantValue(RuntimeString* value) {
  str::retain(value);
  return value;
}

RuntimeObject* PluginNewInstance(const char* className) {
  ClassRecord* cls = className ? FindAnyClass(className, Length(className)) : nullptr;
  return cls ? CreateInstance(cls) : nullptr;
}

RuntimeString* PluginDefaultControlFont() { return str::makeC("System"); }
RuntimeString* PluginDefaultControlCaption() { return str::makeC("Untitled"); }
int32_t PluginDefaultControlFontSize() { return 12; }
double VOXAGetVXVersion() { return 3.0; }
uint32_t VOXAinRuntime() { return RuntimeIsRunning() ? 1 : 0; }

}  // extern "C"
