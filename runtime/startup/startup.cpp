// Start-up: RuntimeInit in its fixed order, and the services the layers fill.
#include "runtime/startup/startup.h"

#include "base/memory/assertion.h"
#include "base/platform/platform.h"
#include "base/strings/string.h"
#include "runtime/exceptions/exceptions.h"
#include "runtime/loader/image_loader.h"
#include "runtime/loop/event_loop.h"
#include "runtime/loop/event_loop_os.h"
#include "runtime/objects/class_records.h"
#include "runtime/objects/objects.h"
#include "runtime/startup/startup_settings.h"

namespace vx {

namespace {
// RuntimeInit drives everything here: it runs the optional steps whose pointers are set in the
// shared service table, so layers must fill that table beforehand. Built-in classes are registered
// before the descriptor is read, because its entries look classes up by name. The settings arrive
// with the project items, so the MDI frame can open only after BuildProjectItems. The application
// object comes last and receives its opening events.
StartupServices gStartServices = {};
RuntimeObject* gApplicationObject = nullptr;
bool gRunning = false;

void* NoPluginMember(const char*) { return nullptr; }

// The caption of the runtime's message boxes: the application title in MDI
// mode, "Message" otherwise.
const char* MessageCaption() { return MdiMode() ? str::text(ApplicationTitle()) : nullptr; }

// Consumes the reference to the problem text. Exit cleanups run before the process ends, and
// control does not return to RuntimeInit.
[[noreturn]] void EndStartup(RuntimeString* problem) {
  ShowMessage(str::text(problem));
  str::release(problem);
  RunExitCleanups();
  PlatformExitProcess(0);
}
}  // namespace

StartupServices& StartServices() { return gStartServices; }

RuntimeObject* ApplicationObject() { return gApplicationObject; }
bool RuntimeIsRunning() { return gRunning; }

void StartApplicationObject() {
  ClassRecord* cls = ChosenApplicationClass();
  // A descriptor that yields no application class still gets an object, made from the built-in
  // class.
  gApplicationObject = CreateInstance(cls ? cls : ApplicationClassRecord());
  SendApplicationEvent("Open");
  if (MdiMode()) SendApplicationEvent("Activate");
  SendApplicationEvent("NewDocument");
}

void ResetStartupState() {
  ReleaseObject(gApplicationObject);
  gApplicationObject = nullptr;
}

}  // namespace vx

using namespace vx;

extern "C" void RuntimeInit(const void* applicationDescriptor) {
  StartupServices& s = gStartServices;
  gRunning = true;
  // The function is handed over rather than its result, since the MDI flag and title have not been
  // read yet.
  SetMessageCaption(MessageCaption);
  if (s.registerWindowClasses) s.registerWindowClasses();
  LoopOleInitialize();
  if (s.setUpSystemColours) s.setUpSystemColours();
  RegisterBuiltInClasses();
  if (s.registerControlClasses) s.registerControlClasses();
  if (s.installPlugins) s.installPlugins();
  FixStackLimit();
  ResolveDeferredImports(s.pluginMemberLookup ? s.pluginMemberLookup : NoPluginMember);
  RuntimeString* problem = nullptr;
  if (!BuildApplicationClasses(applicationDescriptor, &problem)) EndStartup(problem);
  if (!BuildProjectItems(applicationDescriptor, &problem)) EndStartup(problem);
  if (MdiMode() && s.openMdiFrame) s.openMdiFrame(ApplicationTitle(), 640, 480);
  StartApplicationObject();
}
