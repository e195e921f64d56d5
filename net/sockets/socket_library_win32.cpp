// Loading and starting the socket library once per process, and registering
// the notification window class.
#include "net/sockets/socket_library_win32.h"

#include "net/sockets/socket_connection.h"

namespace vx {
namespace net {

namespace {
const char* const kRoutineNames[] = {"WSAStartup", "WSACleanup",    "socket",         "closesocket",
                                     "inet_addr",  "connect",       "bind",           "send",
                                     "recv",       "ioctlsocket",   "gethostbyname",  "WSAAsyncSelect",
                                     "WSAGetLastError", "accept",   "listen",         "getsockname"};
static_assert(sizeof kRoutineNames / sizeof kRoutineNames[0] == 16, "one name per routine");

SocketLibrary gLibrary;
HMODULE gModule = nullptr;
bool gStarted = false;
const char* gLibraryName = "wsock32.dll";

bool Load() {
  gModule = LoadLibraryA(gLibraryName);
  if (!gModule) return false;
  FARPROC* slots = reinterpret_cast<FARPROC*>(&gLibrary);
  for (int i = 0; i < 16; ++i) {
    slots[i] = GetProcAddress(gModule, kRoutineNames[i]);
    if (!slots[i]) return false;
  }
  WNDCLASSA wc = {};
  wc.lpfnWndProc = SocketWindowProcedure;
  wc.cbWndExtra = 4;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = kSocketWindowClass;
  if (!RegisterClassA(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;
  WSADATA data;
  return gLibrary.WSAStartup(MAKEWORD(1, 1), &data) == 0;
}
}  // namespace

const SocketLibrary& Sockets() { return gLibrary; }

bool EnsureSocketLibrary() {
  // A failed load is tried again next time: the library may appear later.
  if (!gStarted) gStarted = Load();
  return gStarted;
}

bool SocketLibraryLoaded() { return gStarted; }

void SetSocketLibraryName(const char* name) { gLibraryName = name ? name : "wsock32.dll"; }

}  // namespace net
}  // namespace vx
