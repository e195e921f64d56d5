// The product's side of the event loop's seam: the Windows message queue.
#include <windows.h>
#include <ole2.h>

#include "base/strings/string.h"
#include "runtime/loop/event_loop_os.h"

namespace vx {

static_assert(sizeof(MSG) <= sizeof(LoopMessage), "a MSG fits a loop message");

MessageResult LoopWaitMessage(LoopMessage* message) {
  MSG* msg = reinterpret_cast<MSG*>(message);
  BOOL got = GetMessageA(msg, nullptr, 0, 0);
  if (got == 0) return MessageResult::Quit;
  // GetMessageA gives -1 on an error: the MSG then holds nothing to dispatch, so the caller gets
  // None.
  return got < 0 ? MessageResult::None : MessageResult::Message;
}

MessageResult LoopPollMessage(LoopMessage* message) {
  MSG* msg = reinterpret_cast<MSG*>(message);
  if (!PeekMessageA(msg, nullptr, 0, 0, PM_REMOVE)) return MessageResult::None;
  // Unlike GetMessageA, PeekMessageA also returns nonzero for WM_QUIT, so the message itself must
  // be checked.
  return msg->message == WM_QUIT ? MessageResult::Quit : MessageResult::Message;
}

void LoopDispatchMessage(LoopMessage* message, void* mdiClient) {
  MSG* msg = reinterpret_cast<MSG*>(message);
  if (mdiClient && TranslateMDISysAccel(static_cast<HWND>(mdiClient), msg)) return;
  TranslateMessage(msg);
  DispatchMessageA(msg);
}

uint32_t LoopTickCount() { return GetTickCount(); }

bool LoopOleInitialize() { return SUCCEEDED(OleInitialize(nullptr)); }
void LoopOleUninitialize() { OleUninitialize(); }

RuntimeString* LoopCommandLine() { return str::makeC(GetCommandLineA()); }

}  // namespace vx
