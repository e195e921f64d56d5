// A test heap for use-after-free: every block given back is filled with 0xDD
// and kept out of reuse, so a freed pane's table pointer and links read as
// garbage at once, and a later write into one is found by FreedMemoryIntact.
#pragma once

namespace vxtest {

// True while no byte of a block freed since the last call changed. Blocks
// checked are then given back to the system.
bool FreedMemoryIntact();

}  // namespace vxtest
