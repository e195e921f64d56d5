// The event loop's seam to the operating system: the message queue, the tick
// count, OLE and the command line. event_loop_win32.cpp is the product's side;
// the host build has no message queue (event_loop_posix.cpp).
#pragma once
#include <cstdint>

struct RuntimeString;

namespace vx {

// Room for one Windows MSG.
struct LoopMessage {
  uint32_t words[8];
};

enum class MessageResult { Message, None, Quit };
MessageResult LoopWaitMessage(LoopMessage* message);  // GetMessageA
MessageResult LoopPollMessage(LoopMessage* message);  // PeekMessageA with removal
// TranslateMDISysAccel with the MDI client window when there is one (it may
// consume the message), else TranslateMessage and DispatchMessageA.
void LoopDispatchMessage(LoopMessage* message, void* mdiClient);
uint32_t LoopTickCount();  // milliseconds
bool LoopOleInitialize();
void LoopOleUninitialize();
RuntimeString* LoopCommandLine();  // a new reference

}  // namespace vx
