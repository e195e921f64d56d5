// The Socket class record, its poll step and the runtime entries of the
// Socket family, with the plug-in reads beside them.
#include "net/sockets/socket_class.h"

// Before the Windows headers, which rename RegisterClass.
#include "runtime/objects/class_records.h"

#include <vector>

#include "base/strings/string.h"
#include "net/sockets/socket_connection.h"
#include "net/sockets/socket_plugin.h"
#include "runtime/objects/objects.h"
#include "runtime/objects/properties.h"
#include "ui/dispatch/fire.h"

#undef RegisterClass

namespace vx {
namespace net {

namespace {
// The rows stand in the order of the enum below, whose values index them, so a row moved alone
// would make FirePending raise another event.
EventTableEntry gSocketEvents[] = {
    {0, "Connected", nullptr, nullptr, 0, nullptr},
    {0, "DataAvailable", nullptr, nullptr, 0, nullptr},
    {0, "Error", nullptr, nullptr, 0, nullptr},
    {0, "SendComplete", nullptr, nullptr, 0, nullptr},
};
enum { kConnectedEvent, kDataAvailableEvent, kErrorEvent, kSendCompleteEvent };

// Nil for a nil object and, once the destructor has run, for a nil connection; callers test the
// result instead of the object.
SocketConnection* Of(RuntimeObject* o) { return o ? AsSocket(o)->connection : nullptr; }

// The string is retained before it is handed out, so the caller holds its own reference and a
// later change of Address cannot free it. Pointers travel as 32-bit values, which fits the 4-byte
// pointers the layout asserts.
uint32_t AddressGetter(RuntimeObject* o, int32_t) {
  RuntimeString* s = AsSocket(o)->address;
  str::retain(s);
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(s));
}
void AddressSetter(RuntimeObject* o, int32_t, uint32_t v) {
  str::assign(&AsSocket(o)->address, reinterpret_cast<RuntimeString*>(static_cast<uintptr_t>(v)));
}
uint32_t PortGetter(RuntimeObject* o, int32_t) { return static_cast<uint32_t>(AsSocket(o)->port); }
void PortSetter(RuntimeObject* o, int32_t, uint32_t v) { AsSocket(o)->port = static_cast<int32_t>(v); }

// The entries return a string pointer or an int32_t where the table's type has uint32_t; the cast
// lets them serve as getters without wrappers.
#define G(f) reinterpret_cast<PropertyGetter>(reinterpret_cast<void*>(f))
#define S(f) reinterpret_cast<PropertySetter>(reinterpret_cast<void*>(f))
const PropertyEntry gSocketProperties[] = {
    {0, "Address", &kStringType, AddressGetter, AddressSetter, 0},
    {0, "Port", &kIntegerType, PortGetter, PortSetter, 0},
    {0, "LastErrorCode", &kIntegerType, G(socketLastErrorCode), nullptr, 0},
    {0, "Lookahead", &kStringType, G(socketLookahead), nullptr, 0},
    {0, "LocalAddress", &kStringType, G(socketLocalAddressGetter), nullptr, 0},
    {0, "RemoteAddress", &kStringType, G(socketRemoteAddressGetter), nullptr, 0},
    {0, "PPPStatus", &kIntegerType, G(socketPPPStatus), nullptr, 0},
};
#undef G
#undef S

// The connection joins the process-wide list here, before any socket is opened.
void SocketConstructor(RuntimeObject* o, ClassRecord*) { AsSocket(o)->connection = NewConnection(o); }
void SocketDestructor(RuntimeObject* o, ClassRecord*) {
  SocketObject* s = AsSocket(o);
  // Destroying the connection also unlinks it, so PollAllSockets can no longer reach this object
  // through its owner pointer.
  DestroyConnection(s->connection);
  s->connection = nullptr;
  str::release(s->address);
  s->address = nullptr;
}

// Fires one pending event: the flag is cleared first, so a handler that
// polls again does not see it twice.
void FirePending(RuntimeObject* o, int event) {
  // Looked up anew for each event: if the Connected handler calls socketClose, the new connection
  // has no flags set and the later events of that poll stay silent.
  SocketConnection* c = Of(o);
  if (!c) return;
  uint8_t* flag = event == kConnectedEvent   ? &c->pendingConnected
                  : event == kErrorEvent     ? &c->pendingError
                  : event == kDataAvailableEvent ? &c->pendingData
                                             : &c->pendingSendComplete;
  if (!*flag) return;
  *flag = 0;
  // The handler may have freed c through socketClose, so nothing reads it after this call.
  ui::Fire(o, gSocketEvents[event].descriptor);
}
}  // namespace

void RegisterSocketClass() {
  ClassRecord* cls = NewClassRecord("Socket");
  cls->instanceSize = kSocketInstanceSize;
  cls->builtIn = 1;
  cls->constructor = SocketConstructor;
  cls->destructor = SocketDestructor;
  AttachEventTable(cls, gSocketEvents, sizeof gSocketEvents / sizeof gSocketEvents[0]);
  AttachPropertyTable(cls, gSocketProperties, sizeof gSocketProperties / sizeof gSocketProperties[0]);
  RegisterClass(cls);
}

void PollSocket(RuntimeObject* o) {
  if (!Of(o)) return;
  // A handler may close the socket (a new connection) or drop the last
  // reference to it: the object is held, and the connection read afresh.
  RetainObject(o);
  // Events are fired even without the library, because a failed load leaves pendingError set.
  if (SocketLibraryLoaded()) {
    // An empty write appends nothing and sends what is queued. If it fails, the connection is
    // closed and readable cleared, so the receive is skipped and Error fires in this same poll.
    Write(Of(o), nullptr, 0);
    if (Of(o)->readable) Receive(Of(o));
  }
  // If the peer sent bytes and then closed, Error fires before DataAvailable, and the handler can
  // still read those bytes because that close keeps the receive buffer.
  for (int event : {kConnectedEvent, kErrorEvent, kDataAvailableEvent, kSendCompleteEvent}) FirePending(o, event);
  ReleaseObject(o);
}

void PollAllSockets() {
  if (!SocketLibraryLoaded() || !FirstConnection()) return;
  std::vector<RuntimeObject*> owners;
  // The owners are collected and held before any handler runs: a handler that closes a socket
  // frees its list node, and following next from there would read freed memory. Sockets made
  // meanwhile wait for the next pass.
  for (SocketConnection* c = FirstConnection(); c; c = c->next) {
    RetainObject(c->owner);
    owners.push_back(c->owner);
  }
  for (RuntimeObject* o : owners) {
    PollSocket(o);
    ReleaseObject(o);
  }
}

RuntimeString* PluginSocketRead(RuntimeObject* socket, int32_t count) { return socketRead(socket, count); }
RuntimeString* PluginSocketReadAll(RuntimeObject* socket) { return SocketReadAll(socket); }
RuntimeString* PluginSocketLookahead(RuntimeObject* socket) { return socketLookahead(socket, 0); }

}  // namespace net
}  // namespace vx

using namespace vx;
using namespace vx::net;

extern "C" {

void SocketConnect(RuntimeObject* socket) {
  if (SocketConnection* c = Of(socket)) Connect(c, AsSocket(socket)->address, AsSocket(socket)->port);
}

void SocketListen(RuntimeObject* socket) {
  if (SocketConnection* c = Of(socket)) Listen(c, AsSocket(socket)->port);
}

// Buffers, pending events and the error code go with the old connection, while Address and Port
// stay in the object for the next attempt.
void socketClose(RuntimeObject* socket) {
  if (!Of(socket)) return;
  DestroyConnection(AsSocket(socket)->connection);
  AsSocket(socket)->connection = NewConnection(socket);
}

// Bytes written while a connect is under way stay queued and are sent once it completes; starting
// an attempt empties the queue.
void SocketWrite(RuntimeObject* socket, RuntimeString* data) {
  if (SocketConnection* c = Of(socket)) Write(c, str::text(data), static_cast<size_t>(str::length(data)));
}

RuntimeString* socketRead(RuntimeObject* socket, int32_t count) {
  SocketConnection* c = Of(socket);
  // A negative count must stop here, since as a size_t it would be huge and take the whole buffer.
  // A count of 10 with 4 bytes buffered gives 4.
  if (!c || count < 1) return nullptr;
  return TakeReceived(c, static_cast<size_t>(count));
}

RuntimeString* SocketReadAll(RuntimeObject* socket) {
  SocketConnection* c = Of(socket);
  return c ? TakeReceived(c, c->received.size()) : nullptr;
}

void socketPoll(RuntimeObject* socket) { PollSocket(socket); }

// Reading clears the mask: connected and data give 1 + 4 = 5, and the next call gives 0 unless
// something new happened. Firing events does not touch it.
int32_t socketGetEvents(RuntimeObject* socket) {
  SocketConnection* c = Of(socket);
  if (!c) return 0;
  int32_t mask = c->eventMask;
  c->eventMask = 0;
  return mask;
}

// Dial-up networking is not this runtime's: the entries only keep their shape.
void socketPPPConnect(RuntimeObject*) {}
void socketPPPDisconnect(RuntimeObject*) {}
int32_t socketPPPStatus(RuntimeObject*, int32_t) { return 0; }

int32_t socketLastErrorCode(RuntimeObject* socket, int32_t) {
  SocketConnection* c = Of(socket);
  return c ? c->lastErrorCode : 0;
}

// Consumes nothing, so unlike a read it does not resume receiving that stopped at the bound.
RuntimeString* socketLookahead(RuntimeObject* socket, int32_t) {
  SocketConnection* c = Of(socket);
  return c ? PeekReceived(c) : nullptr;
}

RuntimeString* socketLocalAddressGetter(RuntimeObject* socket, int32_t) { return LocalAddress(Of(socket)); }

RuntimeString* socketRemoteAddressGetter(RuntimeObject* socket, int32_t) {
  SocketConnection* c = Of(socket);
  if (!c) return nullptr;
  // Retained for the caller, as in AddressGetter. An accepted peer's address outlives the closing
  // of its socket and is released by the next attempt or with the connection.
  str::retain(c->remoteAddress);
  return c->remoteAddress;
}

}  // extern "C"
