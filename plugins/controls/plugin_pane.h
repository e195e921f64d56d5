// The pane of a plug-in control: a "VX_Pane" child window whose drawing,
// mouse, keys, focus, opening, closing and idle time go to the control's
// behaviour table.
#pragma once
#include "plugins/controls/control_definition.h"

namespace vx {
namespace plugins {

// The CreatePane hook of plug-in control classes.
void CreatePluginPane(RuntimeObject* control);

const BehaviourTable* ControlBehaviour(RuntimeObject* control);
const ControlDefinition* ControlDefinitionOfObject(RuntimeObject* control);

}  // namespace plugins
}  // namespace vx
