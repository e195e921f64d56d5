// The layer that attaches Date's property table to its built-in class.
#pragma once

namespace vx {
void InstallDates();
}  // namespace vx
