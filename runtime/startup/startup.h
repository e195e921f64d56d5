// Start-up: RuntimeInit brings the runtime up in its fixed order, turns the
// application descriptor into the application class table, creates the
// project objects, reads the settings, creates the application object and
// sends it Open. Layers that are built later take part through StartupServices;
// a field left nil means that layer is not in this build.
#pragma once
#include <cstdint>

#include "runtime/objects/object_layout.h"

namespace vx {

struct StartupServices {
  void (*registerWindowClasses)();
  void (*setUpSystemColours)();
  void (*registerControlClasses)();
  void (*installPlugins)();
  // The plug-in member lookup deferred imports are bound with; without it they
  // are bound to reporters of the missing member.
  void* (*pluginMemberLookup)(const char* name);
  // Plug-in controls and classes, for kind-1 entries the registry lacks.
  ClassRecord* (*findPluginClass)(const char* name, int32_t length);
  void (*openMdiFrame)(RuntimeString* title, int32_t width, int32_t height);
};
StartupServices& StartServices();

// Makes the project object of a project item. `words` are the item's words
// after the kind, `wordCount` how many of them lie in the data section. Returns
// the object (one reference) or nil; false when the item is damaged.
using ProjectItemBuilder = bool (*)(const uint32_t* words, uint32_t wordCount, RuntimeObject** made);
// Project item kinds whose layer is not built have no builder: their items are
// skipped and their slots stay empty.
void SetProjectItemBuilder(uint32_t kind, ProjectItemBuilder builder);

// The built-in classes that are not controls.
void RegisterBuiltInClasses();
ClassRecord* ApplicationClassRecord();  // the built-in Application class

// Builds the application class table and linking from the descriptor, then the
// project items. The descriptor is outside input: on a damaged one it returns
// false with *problem set to the message (a new reference).
bool BuildApplicationClasses(const void* descriptor, RuntimeString** problem);
bool BuildProjectItems(const void* descriptor, RuntimeString** problem);
// The application class chosen from the descriptor, nil when it has none.
ClassRecord* ChosenApplicationClass();

// Creates the application object and sends Open (and Activate in MDI mode) and
// NewDocument.
void StartApplicationObject();
RuntimeObject* ApplicationObject();  // borrowed; nil before start-up made it

bool RuntimeIsRunning();

// Test seam: forgets the application object and the chosen class.
void ResetStartupState();

}  // namespace vx

extern "C" void RuntimeInit(const void* applicationDescriptor);
