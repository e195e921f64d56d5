// The Windows socket library, loaded by name the first time a socket connects
// or listens, and its routines, looked up by name in the order of the table.
#pragma once
#include <winsock2.h>
#include <windows.h>

namespace vx {
namespace net {

struct SocketLibrary {
  int(WSAAPI* WSAStartup)(WORD version, LPWSADATA data);
  int(WSAAPI* WSACleanup)();
  SOCKET(WSAAPI* socket)(int family, int type, int protocol);
  int(WSAAPI* closesocket)(SOCKET s);
  unsigned long(WSAAPI* inet_addr)(const char* text);
  int(WSAAPI* connect)(SOCKET s, const sockaddr* address, int length);
  int(WSAAPI* bind)(SOCKET s, const sockaddr* address, int length);
  int(WSAAPI* send)(SOCKET s, const char* bytes, int n, int flags);
  int(WSAAPI* recv)(SOCKET s, char* bytes, int n, int flags);
  int(WSAAPI* ioctlsocket)(SOCKET s, long command, u_long* argument);
  hostent*(WSAAPI* gethostbyname)(const char* name);
  int(WSAAPI* WSAAsyncSelect)(SOCKET s, HWND window, u_int message, long events);
  int(WSAAPI* WSAGetLastError)();
  SOCKET(WSAAPI* accept)(SOCKET s, sockaddr* address, int* length);
  int(WSAAPI* listen)(SOCKET s, int backlog);
  int(WSAAPI* getsockname)(SOCKET s, sockaddr* address, int* length);
};
static_assert(sizeof(SocketLibrary) == 16 * sizeof(void*), "the socket library table has sixteen routines");

// Valid once EnsureSocketLibrary succeeded.
const SocketLibrary& Sockets();

// The notification window class and its messages.
constexpr const char* kSocketWindowClass = "VXSocketClass";
constexpr UINT kSocketResumeReceive = WM_USER + 1;  // the application made room in the receive buffer
constexpr UINT kSocketLookupDone = WM_USER + 2;     // the worker resolved (or failed to resolve) the name
// Socket notifications (wParam the socket, lParam event | error << 16) come
// as a message number of this range: a kept window takes the next number for
// each connection it serves, so notifications still queued for its last
// connection are told apart without emptying the queue.
constexpr UINT kSocketNotificationFirst = WM_USER + 16;
constexpr UINT kSocketNotificationLast = 0x7FFF;
LRESULT CALLBACK SocketWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Test seam: the library file's name (nil restores "wsock32.dll"); it only
// matters before the first load.
void SetSocketLibraryName(const char* name);

}  // namespace net
}  // namespace vx
