// A socket connection's life: connecting (with its name lookup on a worker
// thread and its 30-second deadline), listening and accepting one peer, sending
// and receiving through the buffers, the notifications of its window, and
// recording failures.
#include <cstdio>
#include <cstring>

#include "base/strings/string.h"
#include "net/sockets/socket_connection.h"
#include "net/sockets/socket_library_win32.h"

namespace vx {
namespace net {

// A name resolution on a worker thread, so a slow lookup never stops the
// event loop. Shared by the worker and the connection; the last to let go
// frees it. The worker tells the connection's window when it is done.
struct HostLookup {
  volatile LONG references;
  volatile LONG done;
  HWND window;
  bool found;
  uint32_t address;  // network byte order
  char name[1];      // the rest of the allocation
};

// What a notification window's per-window data points at: the connection it
// serves, none while the window is kept for the next one.
struct WindowSlot {
  HWND window;
  SocketConnection* connection;
  UINT notification;  // the message number of this connection's notifications
};

namespace {
SocketConnection* gConnections = nullptr;
uint32_t gConnectTimeoutMs = kConnectTimeoutMs;

// Event masks asked of the library: read, write, connect and close for a
// connection; accept as well for a listening socket.
constexpr long kConnectionEvents = FD_READ | FD_WRITE | FD_CONNECT | FD_CLOSE;
constexpr long kListeningEvents = kConnectionEvents | FD_ACCEPT;
static_assert(kConnectionEvents == 51 && kListeningEvents == 59, "the notification masks");

uint16_t NetworkOrder(int32_t port) {
  uint16_t p = static_cast<uint16_t>(port);
  return static_cast<uint16_t>((p >> 8) | (p << 8));
}

RuntimeString* Dotted(uint32_t networkAddress) {
  const unsigned char* b = reinterpret_cast<const unsigned char*>(&networkAddress);
  char text[16];
  std::snprintf(text, sizeof text, "%u.%u.%u.%u", b[0], b[1], b[2], b[3]);
  return str::makeC(text);
}

// Notification windows of closed connections, kept for the next ones:
// making a window costs far more than a connection's other set-up. Its
// per-window data points at its slot (WindowSlot), so changing hands costs no
// system call; notifications still queued for the last connection carry its
// message number and are passed over.
WindowSlot* gIdleSlots[8];
int gIdleSlotCount = 0;

void ReleaseWindow(WindowSlot* slot) {
  slot->connection = nullptr;
  if (gIdleSlotCount < static_cast<int>(sizeof gIdleSlots / sizeof gIdleSlots[0])) {
    gIdleSlots[gIdleSlotCount++] = slot;
  } else {
    DestroyWindow(slot->window);
    delete slot;
  }
}

void DropLookup(HostLookup* l) {
  if (InterlockedDecrement(&l->references) == 0) HeapFree(GetProcessHeap(), 0, l);
}

DWORD WINAPI ResolveOnWorker(void* parameter) {
  HostLookup* l = static_cast<HostLookup*>(parameter);
  hostent* h = Sockets().gethostbyname(l->name);
  if (h && h->h_addrtype == AF_INET && h->h_length == 4 && h->h_addr_list && h->h_addr_list[0]) {
    std::memcpy(&l->address, h->h_addr_list[0], 4);
    l->found = true;
  }
  InterlockedExchange(&l->done, 1);
  PostMessageA(l->window, kSocketLookupDone, 0, 0);
  DropLookup(l);
  return 0;
}

// Closes the socket, the timer and the window, ends any lookup and empties
// the send buffer; the receive buffer too unless it is kept.
void CloseConnection(SocketConnection* c, bool keepReceived) {
  c->unsent.Clear();
  if (!keepReceived) c->received.Clear();
  if (c->lookup) {
    DropLookup(c->lookup);
    c->lookup = nullptr;
  }
  if (c->handle != INVALID_SOCKET) {
    Sockets().closesocket(c->handle);
    c->handle = INVALID_SOCKET;
  }
  if (c->window) {
    ReleaseWindow(c->windowSlot);
    c->window = nullptr;
    c->windowSlot = nullptr;
  }
  c->awaitingConnect = 0;
  c->connected = 0;
  c->peerClosed = 0;
  c->readable = 0;
  c->receiveHeld = 0;
}

// One process-wide thread timer watches the deadlines of the connections
// still connecting. It is left running when a connect completes and, when it
// fires, moves on to the next deadline or stops, so a run of short
// connections sets it about once in 30 seconds instead of twice each.
UINT_PTR gDeadlineTimer = 0;
DWORD gDeadlineTimerDue = 0;

bool Before(DWORD a, DWORD b) { return static_cast<int32_t>(a - b) < 0; }

void CALLBACK ConnectDeadlinePassed(HWND, UINT, UINT_PTR, DWORD);

void WatchDeadline(DWORD deadline) {
  if (gDeadlineTimer && !Before(deadline, gDeadlineTimerDue)) return;
  if (gDeadlineTimer) KillTimer(nullptr, gDeadlineTimer);
  DWORD now = GetTickCount();
  UINT ms = Before(now, deadline) ? deadline - now : 0;
  gDeadlineTimer = SetTimer(nullptr, 0, ms, ConnectDeadlinePassed);
  gDeadlineTimerDue = deadline;
}

void RecordFailure(SocketConnection* c, int32_t code);

void CALLBACK ConnectDeadlinePassed(HWND, UINT, UINT_PTR, DWORD) {
  KillTimer(nullptr, gDeadlineTimer);
  gDeadlineTimer = 0;
  DWORD now = GetTickCount();
  bool waiting = false;
  DWORD next = 0;
  // Recording a failure closes a connection but never unlinks it.
  for (SocketConnection* c = gConnections; c; c = c->next) {
    if (!c->awaitingConnect) continue;
    if (Before(now, c->connectDeadline)) {
      if (!waiting || Before(c->connectDeadline, next)) next = c->connectDeadline;
      waiting = true;
      continue;
    }
    // No answer within the time allowed.
    c->awaitingConnect = 0;
    if (c->handle != INVALID_SOCKET) RecordFailure(c, kSocketErrorConnect);
  }
  if (waiting) WatchDeadline(next);
}

void ResetForNewAttempt(SocketConnection* c) {
  CloseConnection(c, false);
  c->pendingData = c->pendingConnected = c->pendingSendComplete = c->pendingError = 0;
  c->sentSomething = 0;
  c->eventMask = 0;
  str::release(c->remoteAddress);
  c->remoteAddress = nullptr;
}

void RecordFailure(SocketConnection* c, int32_t code) {
  c->lastErrorCode = code;
  c->pendingError = 1;
  CloseConnection(c, false);
}

// The peer closed and everything it sent is in the receive buffer: the
// connection ends with code 102, and what the application has not read yet
// stays readable.
void FinishPeerClose(SocketConnection* c) {
  c->lastErrorCode = kSocketErrorSend;
  c->pendingError = 1;
  CloseConnection(c, true);
}

bool MakeWindow(SocketConnection* c) {
  WindowSlot* slot = gIdleSlotCount > 0 ? gIdleSlots[--gIdleSlotCount] : nullptr;
  if (!slot) {
    // A message-only window: never shown, so the system makes no display
    // window for it.
    HWND window = CreateWindowExA(0, kSocketWindowClass, "", 0, 0, 0, 1, 1, HWND_MESSAGE, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    if (!window) return false;
    slot = new WindowSlot{window, nullptr, kSocketNotificationFirst};
    SetWindowLongA(window, 0, static_cast<LONG>(reinterpret_cast<LONG_PTR>(slot)));
  } else if (slot->notification < kSocketNotificationLast) {
    ++slot->notification;
  } else {
    // Numbers come round again only after thousands of connections: what
    // could still be queued under them is removed.
    slot->notification = kSocketNotificationFirst;
    MSG m;
    while (PeekMessageA(&m, slot->window, kSocketNotificationFirst, kSocketNotificationLast, PM_REMOVE)) {
    }
  }
  slot->connection = c;
  c->windowSlot = slot;
  c->window = slot->window;
  return true;
}

void StartConnect(SocketConnection* c) {
  const SocketLibrary& w = Sockets();
  if (w.connect(c->handle, reinterpret_cast<const sockaddr*>(&c->address), sizeof c->address) != 0 &&
      w.WSAGetLastError() != WSAEWOULDBLOCK) {
    RecordFailure(c, kSocketErrorConnect);
  }
}

void Accept(SocketConnection* c) {
  const SocketLibrary& w = Sockets();
  c->awaitingConnect = 0;
  c->peerLength = sizeof c->peer;
  SOCKET s = w.accept(c->handle, reinterpret_cast<sockaddr*>(&c->peer), &c->peerLength);
  if (s == INVALID_SOCKET) {
    RecordFailure(c, kSocketErrorConnect);
    return;
  }
  w.closesocket(c->handle);
  c->handle = s;
  w.WSAAsyncSelect(s, c->window, c->windowSlot->notification, kConnectionEvents);
  c->eventMask |= kEventConnected;
  c->connected = 1;
  c->pendingConnected = 1;
  RuntimeString* text = Dotted(c->peer.sin_addr.s_addr);
  str::assign(&c->remoteAddress, text);
  str::release(text);
}

void Notified(SocketConnection* c, SOCKET s, LPARAM lParam) {
  if (s != c->handle) return;  // left over from a socket closed since
  int event = WSAGETSELECTEVENT(lParam);
  int error = WSAGETSELECTERROR(lParam);
  switch (event) {
    case FD_CONNECT:
      c->awaitingConnect = 0;
      // A refused or unreachable peer is reported here with its error.
      if (error) {
        RecordFailure(c, kSocketErrorConnect);
        return;
      }
      c->connected = 1;
      c->pendingConnected = 1;
      c->eventMask |= kEventConnected;
      Write(c, nullptr, 0);
      return;
    case FD_WRITE:
      Write(c, nullptr, 0);
      return;
    case FD_CLOSE:
      // A connection the peer reset has nothing more to read.
      if (error) {
        FinishPeerClose(c);
        return;
      }
      // What the peer sent before it closed is read first.
      c->peerClosed = 1;
      c->readable = 1;
      Receive(c);
      return;
    case FD_READ:
      c->readable = 1;
      Receive(c);
      return;
    case FD_ACCEPT:
      Accept(c);
      return;
  }
}

void LookupDone(SocketConnection* c) {
  HostLookup* l = c->lookup;
  if (!l || !l->done) return;
  c->lookup = nullptr;
  bool found = l->found;
  uint32_t address = l->address;
  DropLookup(l);
  if (!found) {
    RecordFailure(c, kSocketErrorConnect);
    return;
  }
  c->address.sin_addr.s_addr = address;
  StartConnect(c);
}

// What connecting and listening begin with: the library, a clean
// connection, a new TCP socket and the address record's family and port. On
// failure the code is recorded and false returned.
bool BeginAttempt(SocketConnection* c, int32_t port) {
  c->eventMask = 0;
  if (!EnsureSocketLibrary()) {
    c->lastErrorCode = kSocketErrorLibrary;
    c->pendingError = 1;
    return false;
  }
  ResetForNewAttempt(c);
  c->handle = Sockets().socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (c->handle == INVALID_SOCKET) {
    RecordFailure(c, kSocketErrorLibrary);
    return false;
  }
  c->address = sockaddr_in{};
  c->address.sin_family = AF_INET;
  c->address.sin_port = NetworkOrder(port);
  return true;
}

bool StartLookup(SocketConnection* c, const char* name, size_t length) {
  HostLookup* l = static_cast<HostLookup*>(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, sizeof(HostLookup) + length));
  if (!l) return false;
  std::memcpy(l->name, name, length);
  l->references = 2;
  l->window = c->window;
  c->lookup = l;
  HANDLE worker = CreateThread(nullptr, 64 * 1024, ResolveOnWorker, l, 0, nullptr);
  if (!worker) {
    c->lookup = nullptr;
    HeapFree(GetProcessHeap(), 0, l);
    return false;
  }
  CloseHandle(worker);
  return true;
}
}  // namespace

SocketConnection* NewConnection(RuntimeObject* owner) {
  SocketConnection* c = new SocketConnection;
  c->owner = owner;
  c->next = gConnections;
  gConnections = c;
  return c;
}

void DestroyConnection(SocketConnection* c) {
  if (!c) return;
  for (SocketConnection** p = &gConnections; *p; p = &(*p)->next) {
    if (*p == c) {
      *p = c->next;
      break;
    }
  }
  if (SocketLibraryLoaded()) CloseConnection(c, false);
  str::release(c->remoteAddress);
  delete c;
}

SocketConnection* FirstConnection() { return gConnections; }

void SetConnectTimeoutForTests(uint32_t ms) { gConnectTimeoutMs = ms ? ms : kConnectTimeoutMs; }

void Connect(SocketConnection* c, RuntimeString* address, int32_t port) {
  if (!BeginAttempt(c, port)) return;
  const SocketLibrary& w = Sockets();
  const char* host = str::text(address);
  size_t hostLength = static_cast<size_t>(str::length(address));
  // A name with a NUL in it would resolve as its first part.
  bool clean = std::memchr(host, 0, hostLength) == nullptr;
  unsigned long numeric = clean ? w.inet_addr(host) : INADDR_NONE;
  if (!MakeWindow(c)) {
    RecordFailure(c, kSocketErrorLibrary);
    return;
  }
  w.WSAAsyncSelect(c->handle, c->window, c->windowSlot->notification, kConnectionEvents);
  c->awaitingConnect = 1;
  c->connectDeadline = GetTickCount() + gConnectTimeoutMs;
  WatchDeadline(c->connectDeadline);
  if (numeric != INADDR_NONE || (clean && std::strcmp(host, "255.255.255.255") == 0)) {
    c->address.sin_addr.s_addr = numeric;
    StartConnect(c);
    return;
  }
  if (!clean || hostLength == 0 || !StartLookup(c, host, hostLength)) RecordFailure(c, kSocketErrorConnect);
}

void Listen(SocketConnection* c, int32_t port) {
  if (!BeginAttempt(c, port)) return;
  const SocketLibrary& w = Sockets();
  c->address.sin_addr.s_addr = INADDR_ANY;
  if (w.bind(c->handle, reinterpret_cast<const sockaddr*>(&c->address), sizeof c->address) != 0) {
    RecordFailure(c, kSocketErrorConnect);
    return;
  }
  if (!MakeWindow(c)) {
    RecordFailure(c, kSocketErrorLibrary);
    return;
  }
  w.WSAAsyncSelect(c->handle, c->window, c->windowSlot->notification, kListeningEvents);
  if (w.listen(c->handle, 1) != 0) RecordFailure(c, kSocketErrorConnect);
}

void Write(SocketConnection* c, const void* bytes, size_t n) {
  c->unsent.Append(bytes, n);
  if (c->handle == INVALID_SOCKET || c->unsent.empty() || !c->connected) return;
  const SocketLibrary& w = Sockets();
  size_t chunk = c->unsent.size() > 0x7FFFFFFF ? 0x7FFFFFFF : c->unsent.size();
  int sent = w.send(c->handle, reinterpret_cast<const char*>(c->unsent.data()), static_cast<int>(chunk), 0);
  if (sent > 0) {
    c->sentSomething = 1;
    c->unsent.Consume(static_cast<size_t>(sent));
    if (c->unsent.empty()) {
      c->eventMask |= kEventSendEmptied;
      c->pendingSendComplete = 1;
    }
  } else if (sent == SOCKET_ERROR && w.WSAGetLastError() != WSAEWOULDBLOCK) {
    RecordFailure(c, kSocketErrorSend);
  }
}

void Receive(SocketConnection* c) {
  if (c->handle == INVALID_SOCKET || !c->connected) return;
  const SocketLibrary& w = Sockets();
  // What is waiting, up to the bound. Under Wine a receive costs with the room
  // it is offered, so the room starts small and doubles, up to kReceiveBlock,
  // while receives fill it; a receive that does not fill it took everything
  // that waited, which spares asking the library how much waits.
  for (;;) {
    size_t buffered = c->received.size();
    if (buffered >= kReceiveBound) {
      c->receiveHeld = 1;
      return;
    }
    size_t n = kReceiveBound - buffered;
    if (n > c->receiveRoom) n = c->receiveRoom;
    char* into = reinterpret_cast<char*>(c->received.Reserve(n));
    if (!into) {
      c->receiveHeld = 1;
      return;
    }
    int got = w.recv(c->handle, into, static_cast<int>(n), 0);
    if (got == SOCKET_ERROR) {
      c->received.Commit(0);
      if (w.WSAGetLastError() == WSAEWOULDBLOCK) c->readable = 0;
      else RecordFailure(c, kSocketErrorReceive);
      return;
    }
    c->received.Commit(static_cast<size_t>(got));
    if (got == 0) {
      // Everything the peer sent before it closed is in the buffer.
      FinishPeerClose(c);
      return;
    }
    c->pendingData = 1;
    c->eventMask |= kEventData;
    if (static_cast<size_t>(got) < n) {
      // All that waited is taken: the library tells of the next bytes, unless
      // the peer has closed, which only an empty socket shows.
      if (!c->peerClosed) {
        c->readable = 0;
        return;
      }
    } else if (n == c->receiveRoom && c->receiveRoom < kReceiveBlock) {
      c->receiveRoom *= 2;
    }
  }
}

RuntimeString* TakeReceived(SocketConnection* c, size_t n) {
  size_t available = c->received.size();
  if (n > available) n = available;
  if (n == 0) return nullptr;
  RuntimeString* s = str::make(c->received.data(), static_cast<int32_t>(n));
  c->received.Consume(n);
  // Receiving stopped at the bound resumes through the window: the loop may
  // be waiting for a message, and the library tells nothing new until the
  // socket is read again.
  if (c->receiveHeld && c->received.size() < kReceiveBound) {
    c->receiveHeld = 0;
    if (c->window) PostMessageA(c->window, kSocketResumeReceive, 0, 0);
  }
  return s;
}

RuntimeString* PeekReceived(SocketConnection* c) {
  return str::make(c->received.data(), static_cast<int32_t>(c->received.size()));
}

RuntimeString* LocalAddress(SocketConnection* c) {
  if (!c || c->handle == INVALID_SOCKET) return nullptr;
  sockaddr_in local = {};
  int length = sizeof local;
  if (Sockets().getsockname(c->handle, reinterpret_cast<sockaddr*>(&local), &length) != 0) return nullptr;
  return Dotted(local.sin_addr.s_addr);
}

LRESULT CALLBACK SocketWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowSlot* slot = reinterpret_cast<WindowSlot*>(static_cast<LONG_PTR>(GetWindowLongA(window, 0)));
  SocketConnection* c = slot ? slot->connection : nullptr;
  if (message >= kSocketNotificationFirst && message <= kSocketNotificationLast) {
    // Another number is left over from the window's last connection.
    if (c && message == slot->notification) Notified(c, static_cast<SOCKET>(wParam), lParam);
    return 0;
  }
  if (c) {
    switch (message) {
      case kSocketResumeReceive:
        c->readable = 1;
        Receive(c);
        return 0;
      case kSocketLookupDone:
        LookupDone(c);
        return 0;
    }
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace net
}  // namespace vx
