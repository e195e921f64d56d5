// MDI mode: one frame window carries the menu bar and an MDI client; document
// windows of frame kinds 0, 6 and 8 become its children (ui/panes creates
// them), dialogs and floating windows stay top-level windows it owns.
// Closing the frame is quitting the application.
#pragma once
#include <cstdint>

struct RuntimeString;

namespace vx {

void InstallMdi();

namespace ui {
extern const char kMdiFrameClassName[];  // "VX_MDIFRAME"
// Enters MDI mode (once): registers the two classes and opens the frame,
// titled so, with the menu bar. Width and height are the frame's.
void StartMdiMode(RuntimeString* title, int32_t width, int32_t height);
}  // namespace ui
}  // namespace vx
