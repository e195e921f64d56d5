// The system services of the window layer's product: the MouseCursor class and
// the cursors of project items, the keyboard and system objects.
#pragma once

namespace vx {
void InstallSystemServices();
}
