// Loopback sockets: 100 MB sent and echoed in 64 KB exchanges, and 1,000
// cycles of connect, send 1 KB, receive it back and close; through Socket and
// the event loop (waiting for messages as an application with a window does)
// against a bare client with blocking send and recv. Both talk to the same
// echo server, a thread of this process.
#include <winsock2.h>
#include <windows.h>

#include <string>
#include <vector>

#include "base/strings/string.h"
#include "bench/bench.h"
#include "net/net_layer.h"
#include "net/sockets/socket_class.h"
#include "net/sockets/socket_connection.h"
#include "runtime/loop/event_loop.h"
#include "runtime/objects/class_records.h"
#include "runtime/objects/objects.h"
#include "tests/net/peer/loopback.h"

#undef RegisterClass

extern "C" void stringSetter(RuntimeObject* object, int32_t offset, RuntimeString* value);

namespace {

constexpr size_t kChunk = 64 * 1024;
constexpr size_t kTotal = 100u * 1024 * 1024;
constexpr int kCycles = 1000;
constexpr size_t kSmall = 1024;

// The echo server: accepts connections one after another and echoes each
// until its client closes.
DWORD WINAPI EchoServer(void* p) {
  SOCKET listening = reinterpret_cast<SOCKET>(p);
  for (;;) {
    SOCKET c = accept(listening, nullptr, nullptr);
    if (c == INVALID_SOCKET) return 0;
    loopback::EchoUntilClosed(c);
    closesocket(c);
  }
}

int StartEchoServer() {
  int port = 0;
  SOCKET s = loopback::Listen(&port, 16);
  CloseHandle(CreateThread(nullptr, 0, EchoServer, reinterpret_cast<void*>(s), 0, nullptr));
  return port;
}

bool BareExchange(SOCKET c, const char* out, char* in, size_t n) {
  for (size_t off = 0; off < n;) {
    int m = send(c, out + off, static_cast<int>(n - off), 0);
    if (m <= 0) return false;
    off += static_cast<size_t>(m);
  }
  for (size_t off = 0; off < n;) {
    int m = recv(c, in + off, static_cast<int>(n - off), 0);
    if (m <= 0) return false;
    off += static_cast<size_t>(m);
  }
  return true;
}

// The runtime side: a Socket subclass whose handlers drive the exchanges.
struct Exchange {
  RuntimeString* chunk = nullptr;
  size_t chunkSize = 0;
  size_t received = 0;   // of the current exchange
  size_t remaining = 0;  // exchanges still to start
  uint64_t checksum = 0;
  bool closeEach = false;  // the cycle benchmark: a new connection for each exchange
  bool done = false;
  bool failed = false;
  int port = 0;
} gExchange;

void StartConnection(RuntimeObject* o) {
  vx::net::AsSocket(o)->port = gExchange.port;
  SocketConnect(o);
}

void OnConnected(RuntimeObject* o) { SocketWrite(o, gExchange.chunk); }
void OnError(RuntimeObject*) {
  gExchange.failed = true;
  gExchange.done = true;
}
void OnData(RuntimeObject* o) {
  RuntimeString* got = SocketReadAll(o);
  int32_t n = vx::str::length(got);
  gExchange.received += static_cast<size_t>(n);
  // As the bare side: the last byte of each exchange, however many reads it took.
  bool whole = gExchange.received >= gExchange.chunkSize;
  if (whole) gExchange.checksum += static_cast<unsigned char>(vx::str::text(got)[n - 1]);
  vx::str::release(got);
  if (!whole) return;
  gExchange.received = 0;
  if (--gExchange.remaining == 0) {
    gExchange.done = true;
    return;
  }
  if (gExchange.closeEach) {
    socketClose(o);
    StartConnection(o);
  } else {
    SocketWrite(o, gExchange.chunk);
  }
}

ClassRecord* BenchSocketClass() {
  static ClassRecord* cls = nullptr;
  if (cls) return cls;
  vx::InstallNet();
  cls = vx::NewClassRecord("");
  cls->superclass = vx::FindClassC("Socket");
  cls->instanceSize = cls->superclass->instanceSize;
  struct Hook {
    const char* name;
    void (*routine)(RuntimeObject*);
  } hooks[] = {{"Connected", OnConnected}, {"DataAvailable", OnData}, {"Error", OnError}};
  for (const Hook& h : hooks) {
    RuntimeString* s = vx::str::makeC(h.name);
    vx::PrependHook(cls, s, reinterpret_cast<void*>(h.routine), 0);
    vx::str::release(s);
  }
  return cls;
}

int32_t OneWindowOpen() { return 1; }

uint64_t ThroughRuntime(int port, size_t chunkSize, size_t exchanges, bool closeEach) {
  std::string bytes(chunkSize, '\0');
  for (size_t i = 0; i < chunkSize; ++i) bytes[i] = static_cast<char>(i * 7);
  vx::str::release(gExchange.chunk);
  gExchange = Exchange();
  gExchange.chunk = vx::str::make(bytes.data(), static_cast<int32_t>(chunkSize));
  gExchange.chunkSize = chunkSize;
  gExchange.remaining = exchanges;
  gExchange.closeEach = closeEach;
  gExchange.port = port;
  RuntimeObject* o = vx::CreateInstance(BenchSocketClass());
  RuntimeString* host = vx::str::makeC("127.0.0.1");
  stringSetter(o, 28, host);
  vx::str::release(host);
  StartConnection(o);
  while (!gExchange.done) vx::RunLoopPass();
  vx::ReleaseObject(o);
  if (gExchange.failed) std::printf("bench win32 sockets: the runtime's side failed\n");
  return gExchange.checksum;
}

uint64_t Bare(int port, size_t chunkSize, size_t exchanges, bool closeEach) {
  std::vector<char> out(chunkSize), in(chunkSize);
  for (size_t i = 0; i < chunkSize; ++i) out[i] = static_cast<char>(i * 7);
  uint64_t checksum = 0;
  SOCKET c = loopback::Connect(port);
  for (size_t k = 0; k < exchanges; ++k) {
    if (!BareExchange(c, out.data(), in.data(), chunkSize)) std::printf("bench win32 sockets: the bare side failed\n");
    checksum += static_cast<unsigned char>(in[chunkSize - 1]);
    if (closeEach) {
      closesocket(c);
      if (k + 1 < exchanges) c = loopback::Connect(port);
    }
  }
  if (!closeEach) closesocket(c);
  return checksum;
}

}  // namespace

int main() {
  WSADATA data;
  WSAStartup(MAKEWORD(2, 2), &data);
  int port = StartEchoServer();
  // As in an application with a window open: the loop waits for messages.
  vx::LoopServices().openDescriptionWindows = OneWindowOpen;
  struct Figure {
    const char* name;
    size_t chunk, exchanges;
    bool closeEach;
  } figures[] = {{"sockets 100 MB echoed in 64 KB exchanges", kChunk, kTotal / kChunk, false},
                 {"sockets 1,000 connect, 1 KB echoed, close", kSmall, kCycles, true}};
  for (const Figure& f : figures) {
    // The two sides take turns, so a busy moment of the machine weighs on both.
    double ours = 1e30, bare = 1e30;
    uint64_t a = 0, b = 0;
    for (int run = 0; run < 5; ++run) {
      double t = bench::Time([&] { a = ThroughRuntime(port, f.chunk, f.exchanges, f.closeEach); }, 1);
      if (t < ours) ours = t;
      t = bench::Time([&] { b = Bare(port, f.chunk, f.exchanges, f.closeEach); }, 1);
      if (t < bare) bare = t;
    }
    bench::Keep(a);
    bench::Keep(b);
    if (a != b) std::printf("bench win32 %s: the two sides received different bytes\n", f.name);
    bench::Report(f.name, ours, "blocking Winsock", bare);
  }
  return 0;
}
