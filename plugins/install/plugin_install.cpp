// The install sequence of embedded plug-ins and the routine resolver.
#include "plugins/install/plugin_install.h"

#include <cstdio>
#include <cstring>

#include "plugins/registry/plugin_registry.h"
#include "runtime/entry/entry_table.h"

namespace vx {
namespace plugins {

namespace {

uintptr_t gFirst = 0;

struct Installing {
  const InstallSeam* os;
  uint32_t tag;
  bool haveFolder;
  char folder[1024];
  int32_t ran;
};

void HashRecord(const PluginRecord& r, void* context) {
  uint32_t& h = *static_cast<uint32_t*>(context);
  auto mix = [&h](const unsigned char* p, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i) h = (h ^ p[i]) * 16777619u;
  };
  mix(reinterpret_cast<const unsigned char*>(r.name), r.nameLength);
  mix(r.bytes, r.byteCount);
}

void InstallOne(const PluginRecord& r, void* context) {
  Installing& in = *static_cast<Installing*>(context);
  // The folder is made with the first file that goes into it.
  if (!in.haveFolder && !in.os->folder(in.tag, in.folder, sizeof in.folder)) return;
  in.haveFolder = true;
  char path[1024 + 2 + 256];
  std::snprintf(path, sizeof path, "%s\\%.*s", in.folder, int(r.nameLength), r.name);
  if (!in.os->place(path, r.bytes, r.byteCount)) return;
  void* module = in.os->load(path);
  if (!module) return;
  PluginEntry entry = reinterpret_cast<PluginEntry>(in.os->find(module, "VOXAPluginMain"));
  if (!entry) return;
  BeginPlugin();
  entry(ResolveRoutine);
  EndPlugin();
  ++in.ran;
}

}  // namespace

void SetEmbeddedPluginList(uintptr_t first) { gFirst = first; }
uintptr_t EmbeddedPluginList() { return gFirst; }

void* ResolveRoutine(const char* name) { return name ? LookupRuntimeRoutine(name) : nullptr; }

int32_t InstallEmbeddedPlugins(const InstallSeam& os, uintptr_t section, uint32_t sectionSize, RecordFault* fault) {
  *fault = RecordFault::None;
  if (gFirst == 0) return 0;
  // The whole list is checked before any file is touched.
  uint32_t tag = 2166136261u;
  *fault = WalkPluginRecords(gFirst, section, sectionSize, HashRecord, &tag);
  if (*fault != RecordFault::None) return 0;
  Installing in{&os, tag, false, {}, 0};
  WalkPluginRecords(gFirst, section, sectionSize, InstallOne, &in);
  LinkPluginClasses();
  return in.ran;
}

}  // namespace plugins
}  // namespace vx
