// Message boxes that a test can script. With VX_MESSAGEBOX set to "log:continue"
// or "log:quit" (or a hook installed), no box is shown: the box is written as one
// line to standard error ("vx-messagebox: style=<n> caption=<c> text=<t>", with
// line breaks shown as \n) and answered with OK ("continue") or Cancel ("quit").
// Without the setting the real box is shown (the host build has no boxes and
// always logs, answering "continue").
#pragma once

namespace vx {

enum class ScriptedAnswer { None, Continue, Quit };

// A test hook sees every box first; it returns None to fall through to the
// environment setting, else the answer to give.
using MessageBoxHook = ScriptedAnswer (*)(const char* text, const char* caption, unsigned style);
void SetMessageBoxHook(MessageBoxHook hook);

// The answer the script gives for this box (None: show it for real). Logs the
// box when it is scripted.
ScriptedAnswer ScriptMessageBox(const char* text, const char* caption, unsigned style);

// The MessageBoxA result for a scripted answer, given the box's style.
int ScriptedResult(ScriptedAnswer answer, unsigned style);

}  // namespace vx
