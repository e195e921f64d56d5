// The value routines of the plug-in interface: strings and objects by
// reference, an object's interface routines by name, and the picture
// descriptions this runtime does not build.
#include <cstring>

#include "base/strings/string.h"
#include "plugins/registry/plugin_registry.h"
#include "runtime/objects/objects.h"

using namespace vx;

extern "C" {

RuntimeString* VOXABuildString(const char* text) { return text ? str::makeC(text) : nullptr; }
void VOXALockString(RuntimeString* s) { str::retain(s); }
void VOXAUnlockString(RuntimeString* s) { str::release(s); }
void VOXALockObject(RuntimeObject* o) { RetainObject(o); }
void VOXAUnlockObject(RuntimeObject* o) { ReleaseObject(o); }

CodeAddress GetInterfaceRoutine(RuntimeObject* object, const char* interfaceName, const char* routineName) {
  if (!object || !interfaceName || !routineName) return nullptr;
  ClassRecord* iface = plugins::FindAnyClass(interfaceName, int32_t(std::strlen(interfaceName)));
  if (!iface || !iface->isInterface) return nullptr;
  uint32_t slot = 0;
  for (const MethodNode* m = iface->methodList; m && !slot; m = m->next) {
    if (str::compareFolded(str::text(m->name), str::length(m->name), routineName, int32_t(std::strlen(routineName))) == 0) {
      slot = m->slot;
    }
  }
  if (!slot) return nullptr;
  for (const ClassRecord* c = object->cls; c; c = c->superclass) {
    for (const InterfaceEntry* e = c->interfaceList; e; e = e->next) {
      if (e->interfaceClass == iface && slot < e->tableLength) return e->table[slot];
    }
  }
  return nullptr;
}

// This runtime keeps no picture descriptions: none can be made from one, and
// there is no cache to clear.
RuntimeObject* VOXABuildPictureFromPictureDescription(const void*) { return nullptr; }
void VOXAPictureClearCache(RuntimeObject*) {}

}  // extern "C"
