// Installing the plug-ins an image carries: each DLL is written into a folder
// of the application's own (never a system folder), or found there already
// with exactly the record's bytes, loaded by its full path and its
// VOXAPluginMain called with the routine resolver.
#pragma once
#include <cstdint>

#include "plugins/install/plugin_records.h"

namespace vx {
namespace plugins {

// The operating system's part. Paths are full paths.
struct InstallSeam {
  // The application's private plug-in folder, created if needed; false when
  // there is none. `tag` names this image's plug-ins (a hash of their bytes).
  bool (*folder)(uint32_t tag, char* path, uint32_t size);
  // Makes path hold exactly bytes: an existing file with other bytes is
  // replaced. False when the file could not be made so.
  bool (*place)(const char* path, const unsigned char* bytes, uint32_t count);
  // Loads the file at exactly path (nil if it does not load or the system
  // gave another module for it) and finds a routine in it.
  void* (*load)(const char* path);
  void* (*find)(void* module, const char* routine);
};

// The seam of the product build.
const InstallSeam& WindowsInstallSeam();

// Remembers the list (Win32InstallPlugins); 0 means none.
void SetEmbeddedPluginList(uintptr_t first);
uintptr_t EmbeddedPluginList();

using PluginEntry = void (*)(void* (*resolver)(const char* name));

// Installs the remembered list against the data section. The whole list is
// checked first: a damaged record gives its fault and nothing is installed; a record
// whose name is not a plain file name is refused and nothing is written for
// it. An image without plug-ins touches no file. Returns how many plug-ins
// ran their entry.
int32_t InstallEmbeddedPlugins(const InstallSeam& os, uintptr_t section, uint32_t sectionSize, RecordFault* fault);

// The resolver plug-ins receive: the entry-point table by name.
void* ResolveRoutine(const char* name);

}  // namespace plugins
}  // namespace vx
