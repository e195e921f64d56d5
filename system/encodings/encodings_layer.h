// The layer that attaches TextConverter's methods to its built-in class.
#pragma once

namespace vx {
void InstallTextEncodings();
}  // namespace vx
