// A test cut short by the runtime's own exit (code 0, as after an unhandled
// exception) must be reported as failed: registered WILL_FAIL, so the suite
// passes only while the harness counts it as a failure.
#include <gtest/gtest.h>

#include "base/platform/platform.h"

TEST(Harness, AProcessEndedInATestIsNoPass) { vx::PlatformExitProcess(0); }
