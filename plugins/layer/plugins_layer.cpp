// The plug-in layer: installation inside start-up, the deferred-import member
// lookup and Win32InstallPlugins, which hands the image's list over.
#include <cstdio>

#include "base/memory/assertion.h"
#include "base/platform/platform.h"
#include "plugins/controls/control_definition.h"
#include "plugins/install/plugin_install.h"
#include "plugins/registry/plugin_registry.h"
#include "runtime/loader/image_bounds.h"
#include "runtime/startup/startup.h"

namespace vx {

namespace {

void Install() {
  const SectionBounds& data = DataSection();
  plugins::RecordFault fault;
  plugins::InstallEmbeddedPlugins(plugins::WindowsInstallSeam(), data.begin, data.size, &fault);
  if (fault == plugins::RecordFault::None) return;
  char text[256];
  std::snprintf(text, sizeof text, "The application could not be started because its data section is damaged: %s.",
                plugins::RecordFaultText(fault));
  ShowMessage(text);
  PlatformExitProcess(0);
}

}  // namespace

void InstallPlugins() {
  StartupServices& s = StartServices();
  s.installPlugins = Install;
  s.pluginMemberLookup = plugins::DeferredMemberAddress;
  s.findPluginClass = [](const char* name, int32_t length) {
    ClassRecord* c = plugins::FindPluginControl(name, length);
    return c ? c : plugins::FindPluginClass(name, length);
  };
  plugins::SetPluginControlFinder(plugins::FindPluginControl);
}

}  // namespace vx

extern "C" void Win32InstallPlugins(const void* first) {
  vx::plugins::SetEmbeddedPluginList(reinterpret_cast<uintptr_t>(first));
}
