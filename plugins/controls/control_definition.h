// The control definitions plug-ins register and the behaviour table through
// which the runtime calls a plug-in control.
#pragma once
#include <cstdint>

#include "plugins/registry/plugin_registry.h"

namespace vx {
namespace plugins {

// The behaviour table: each word a function or nil; every callback takes the
// control object first.
struct BehaviourTable {
  void (*constructor)(RuntimeObject* control);
  void (*destructor)(RuntimeObject* control);
  void (*redraw)(RuntimeObject* control, RuntimeObject* graphics);
  uint32_t (*mouseDown)(RuntimeObject* control, int32_t x, int32_t y, int32_t modifiers);
  void (*mouseDrag)(RuntimeObject* control, int32_t x, int32_t y);
  void (*mouseUp)(RuntimeObject* control, int32_t x, int32_t y);
  void (*gainedFocus)(RuntimeObject* control);
  void (*lostFocus)(RuntimeObject* control);
  uint32_t (*keyDown)(RuntimeObject* control, int32_t character, int32_t keyCode, int32_t modifiers);
  void (*open)(RuntimeObject* control);
  void (*close)(RuntimeObject* control);
  void (*idle)(RuntimeObject* control);
  void (*drawInto)(RuntimeObject* control, RuntimeObject* graphics);
  void (*notification)(RuntimeObject* control);
};
static_assert(sizeof(BehaviourTable) == 56, "behaviour table size");

// An event declaration of a control: the runtime writes the registered
// event's descriptor back.
struct EventDeclaration {
  const char* declaration;
  EventDescriptor* registered;
};
static_assert(sizeof(EventDeclaration) == 8, "event declaration size");

constexpr uint32_t kControlDataOffset = 92;
constexpr uint32_t kControlFocusable = 1;   // flag bit 0
constexpr uint32_t kControlNoWindow = 4;    // flag bit 2

// The current form (version 3 or more; words 16 to 18 from version 4).
struct ControlDefinition {
  uint32_t version;
  const char* name;
  uint32_t dataSize;
  uint32_t flags;
  uint32_t designPictures[2];
  uint32_t defaultWidth, defaultHeight;
  const PropertyDefinition* properties;
  uint32_t propertyCount;
  const MethodDefinition* methods;
  uint32_t methodCount;
  EventDeclaration* events;
  uint32_t eventCount;
  const BehaviourTable* behaviour;
  uint32_t dataOffset;  // written by the runtime: 92
  const EventInstanceDefinition* eventInstances;
  uint32_t eventInstanceCount;
  const char* interfaces;
};
static_assert(sizeof(ControlDefinition) == 76, "control definition size");
static_assert(offsetof(ControlDefinition, behaviour) == 56, "control definition: behaviour");
static_assert(offsetof(ControlDefinition, dataOffset) == 60, "control definition: data offset");
static_assert(offsetof(ControlDefinition, interfaces) == 72, "control definition: interfaces");

// Version 1: short properties (group, name, type, flags, field offset) and
// methods by exports-table index.
struct ShortPropertyDefinition {
  const char* group;
  const char* name;
  const char* type;
  uint32_t flags;
  uint32_t fieldOffset;
};
static_assert(sizeof(ShortPropertyDefinition) == 20, "short property definition size");

struct ControlDefinitionV1 {
  uint32_t version;
  const char* name;
  uint32_t dataSize;
  uint32_t flags;
  uint32_t designPictures[2];
  const ShortPropertyDefinition* properties;
  uint32_t propertyCount;
  const IndexedMethodDefinition* methods;
  uint32_t methodCount;
  EventDeclaration* events;
  uint32_t eventCount;
  const BehaviourTable* behaviour;
  uint32_t dataOffset;  // written by the runtime: 92
};
static_assert(sizeof(ControlDefinitionV1) == 56, "version-1 control definition size");
static_assert(offsetof(ControlDefinitionV1, dataOffset) == 52, "version-1 control definition: data offset");

// The definition of a plug-in control class, or nil for other classes.
const ControlDefinition* ControlDefinitionOf(const ClassRecord* cls);
// Plug-in control classes by name (case ignored).
ClassRecord* FindPluginControl(const char* name, int32_t length);

}  // namespace plugins
}  // namespace vx
