// The Socket object's layout and its connection: the socket, its notification
// window and connect timer, the send and receive buffers, the pending events
// and the error code; the process-wide list of connections.
#pragma once
#include <winsock2.h>
#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "net/sockets/byte_queue.h"
#include "runtime/objects/object_layout.h"

namespace vx {
namespace net {

struct SocketConnection;

// Compiled code reads Address and Port at their offsets.
struct SocketObject {
  RuntimeObject header;
  SocketConnection* connection;  // owned; replaced by socketClose
  RuntimeString* address;        // host name or dotted address to connect to
  int32_t port;                  // to connect to or listen on
};
constexpr uint32_t kSocketInstanceSize = 36;
static_assert(sizeof(SocketObject) == kSocketInstanceSize, "Socket instance size");
static_assert(offsetof(SocketObject, connection) == 24, "Socket: connection");
static_assert(offsetof(SocketObject, address) == 28, "Socket: Address");
static_assert(offsetof(SocketObject, port) == 32, "Socket: Port");

inline SocketObject* AsSocket(RuntimeObject* o) { return reinterpret_cast<SocketObject*>(o); }

// LastErrorCode values.
enum SocketError : int32_t {
  kSocketErrorLibrary = 100,  // the library did not load, or no socket could be made
  kSocketErrorConnect = 101,  // name, connect, 30-second timer, bind, listen, accept
  kSocketErrorSend = 102,     // sending failed, or the peer closed the connection
  kSocketErrorReceive = 104,
};

// Bits of the event mask socketGetEvents hands out.
enum SocketEventBit : int32_t { kEventConnected = 1, kEventData = 4, kEventSendEmptied = 8 };

// What the receive buffer holds at most. At the bound the layer stops taking
// bytes from the network until the application reads, so TCP's flow control
// holds the peer instead of the engine's memory growing.
constexpr size_t kReceiveBound = 1024 * 1024;
// A receive offers at most this much room, and at first kFirstReceiveRoom.
constexpr size_t kReceiveBlock = 256 * 1024;
constexpr size_t kFirstReceiveRoom = 4 * 1024;

constexpr uint32_t kConnectTimeoutMs = 30000;
// Test seam: the connect timer's length in milliseconds (0 restores 30 s).
void SetConnectTimeoutForTests(uint32_t ms);

struct HostLookup;
struct WindowSlot;

struct SocketConnection {
  int32_t lastErrorCode = 0;
  SocketConnection* next = nullptr;  // process-wide list, newest first
  RuntimeObject* owner = nullptr;    // the Socket
  SOCKET handle = INVALID_SOCKET;
  sockaddr_in address = {};          // connect or bind
  sockaddr_in peer = {};             // filled by accept
  int peerLength = sizeof(sockaddr_in);
  ByteQueue received;  // received and not yet read
  ByteQueue unsent;    // written and not yet sent
  uint8_t pendingData = 0, pendingConnected = 0, pendingSendComplete = 0, pendingError = 0;
  uint8_t sentSomething = 0;
  uint8_t connected = 0;
  HWND window = nullptr;
  WindowSlot* windowSlot = nullptr;  // what the window's per-window data points at
  // Connecting: the connect has neither completed nor failed by the
  // deadline (a tick count), which the process-wide connect timer watches.
  uint8_t awaitingConnect = 0;
  DWORD connectDeadline = 0;
  int32_t eventMask = 0;
  RuntimeString* remoteAddress = nullptr;
  // The socket may have bytes waiting: set by the notifications, cleared
  // when a receive has taken all that waited, so the loop's poll asks only then.
  uint8_t readable = 0;
  // The peer closed: once the socket is read to its end the close is
  // recorded, and the receive buffer survives it.
  uint8_t peerClosed = 0;
  // Receiving stopped at the bound; taking bytes out resumes it.
  uint8_t receiveHeld = 0;
  size_t receiveRoom = kFirstReceiveRoom;  // what the next receive offers
  HostLookup* lookup = nullptr;  // a name being resolved on a worker thread
};

// A new connection at the head of the list / unlinked, closed and freed.
SocketConnection* NewConnection(RuntimeObject* owner);
void DestroyConnection(SocketConnection* c);
SocketConnection* FirstConnection();

// Loads and starts the library once per process; false when that failed.
bool EnsureSocketLibrary();
bool SocketLibraryLoaded();

void Connect(SocketConnection* c, RuntimeString* address, int32_t port);
void Listen(SocketConnection* c, int32_t port);
// Appends to the send buffer and sends once; an empty write only sends.
void Write(SocketConnection* c, const void* bytes, size_t n);
// Takes what is waiting into the receive buffer, up to its bound; when the
// peer has closed and everything is taken, records the close (code 102) and
// keeps the buffer.
void Receive(SocketConnection* c);
// Removes up to n bytes from the front of the receive buffer (a new string).
RuntimeString* TakeReceived(SocketConnection* c, size_t n);
RuntimeString* PeekReceived(SocketConnection* c);
// This connection's own local address, dotted; empty without a socket.
RuntimeString* LocalAddress(SocketConnection* c);

}  // namespace net
}  // namespace vx
