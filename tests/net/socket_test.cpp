// Sockets against a real peer on the loopback interface, through the routines
// as compiled code calls them: exact bytes both ways, the peer closing first,
// a refused connection, a name that does not resolve, a listening socket, the
// local address of each socket, and a peer that floods an application that is
// not reading.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "net/net_layer.h"
#include "net/sockets/socket_class.h"
#include "net/sockets/socket_connection.h"
#include "net/sockets/socket_library_win32.h"
#include "net/sockets/socket_plugin.h"
#include "runtime/objects/objects.h"
#include "tests/net/net_harness.h"

extern "C" {
void stringSetter(RuntimeObject* object, int32_t offset, RuntimeString* value);
}

using namespace nettest;

namespace {

struct SocketTest : ::testing::Test {
  void SetUp() override { vx::InstallNet(); }
  void TearDown() override {
    for (RuntimeObject* o : made) vx::ReleaseObject(o);
  }
  // A Socket of the recording subclass aimed at 127.0.0.1 (or host) and port.
  RuntimeObject* NewSocket(Recorder* r, int port, const std::string& host = "127.0.0.1") {
    RuntimeObject* o = NewRecordingObject("Socket", r);
    stringSetter(o, 28, Arg(host));
    vx::net::AsSocket(o)->port = port;
    made.push_back(o);
    return o;
  }
  std::vector<RuntimeObject*> made;
};

std::string Pattern(size_t n, uint64_t from = 0) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>(PatternByte(from + i));
  return s;
}

// Must run first: nothing before it has used a socket in this process.
TEST_F(SocketTest, TheLibraryIsLoadedOnlyWhenASocketConnects) {
  Recorder r;
  RuntimeObject* s = NewSocket(&r, 1);
  EXPECT_EQ(GetModuleHandleA("wsock32.dll"), nullptr);
  EXPECT_EQ(socketPPPStatus(s, 0), 0);
  socketPPPConnect(s);
  socketPPPDisconnect(s);
  EXPECT_EQ(GetModuleHandleA("wsock32.dll"), nullptr);
  // A library that does not load: code 100, and Error at the next poll.
  vx::net::SetSocketLibraryName("no-such-socket-library.dll");
  SocketConnect(s);
  EXPECT_EQ(socketLastErrorCode(s, 0), vx::net::kSocketErrorLibrary);
  socketPoll(s);
  EXPECT_EQ(r.events, "Error;");
  vx::net::SetSocketLibraryName(nullptr);
  Peer peer("closed-port");
  vx::net::AsSocket(s)->port = peer.Port();
  SocketConnect(s);
  EXPECT_NE(GetModuleHandleA("wsock32.dll"), nullptr);
}

TEST_F(SocketTest, EchoesEveryByteValueExactly) {
  Peer peer("echo");
  Recorder r;
  RuntimeObject* s = NewSocket(&r, peer.Port());
  std::string sent;
  for (int round = 0; round < 3; ++round) {
    for (int b = 0; b < 256; ++b) sent += static_cast<char>(b);
  }
  SocketConnect(s);
  // Written before the connection completes: kept and sent once it can be.
  SocketWrite(s, Arg(sent));
  ASSERT_TRUE(PumpUntil([&] { return vx::net::AsSocket(s)->connection->received.size() >= sent.size(); }));
  EXPECT_EQ(Take(socketLookahead(s, 0)), sent);  // looking does not take
  EXPECT_EQ(Take(socketRead(s, 0)), "");
  EXPECT_EQ(Take(socketRead(s, 10)), sent.substr(0, 10));
  EXPECT_EQ(Take(vx::net::PluginSocketRead(s, 5)), sent.substr(10, 5));
  EXPECT_EQ(Take(vx::net::PluginSocketLookahead(s)), sent.substr(15));
  EXPECT_EQ(Take(socketRead(s, 1 << 30)), sent.substr(15));
  EXPECT_EQ(Take(SocketReadAll(s)), "");
  SocketWrite(s, Arg("tail"));
  ASSERT_TRUE(PumpUntil([&] { return vx::net::AsSocket(s)->connection->received.size() >= 4; }));
  EXPECT_EQ(Take(vx::net::PluginSocketReadAll(s)), "tail");
  EXPECT_EQ(r.events.find("Error"), std::string::npos) << r.events;
  EXPECT_EQ(r.events.substr(0, 10), "Connected;") << r.events;
  EXPECT_NE(r.events.find("SendComplete;"), std::string::npos) << r.events;
  EXPECT_NE(r.events.find("DataAvailable;"), std::string::npos) << r.events;
  EXPECT_EQ(socketLastErrorCode(s, 0), 0);
  EXPECT_EQ(Take(socketRemoteAddressGetter(s, 0)), "");  // made by SocketConnect
  // The mask was set on connect, on data and when the send buffer emptied.
  EXPECT_EQ(socketGetEvents(s), vx::net::kEventConnected | vx::net::kEventData | vx::net::kEventSendEmptied);
  EXPECT_EQ(socketGetEvents(s), 0);
}

TEST_F(SocketTest, AMegabyteEachWayArrivesInOrder) {
  Peer peer("echo");
  Recorder r;
  std::string got;
  r.onEvent = [&](RuntimeObject* o, const std::string& e) {
    if (e == "DataAvailable") got += Take(SocketReadAll(o));
  };
  RuntimeObject* s = NewSocket(&r, peer.Port());
  const std::string sent = Pattern(1024 * 1024);
  SocketConnect(s);
  // In pieces of several sizes, as an application writes.
  for (size_t at = 0, piece = 1; at < sent.size(); at += piece, piece = piece * 3 % 65521 + 1) {
    SocketWrite(s, Arg(sent.substr(at, piece)));
  }
  ASSERT_TRUE(PumpUntil([&] { return got.size() >= sent.size(); })) << got.size();
  EXPECT_TRUE(got == sent);
  EXPECT_EQ(r.events.find("Error"), std::string::npos);
}

TEST_F(SocketTest, APeerThatClosesFirstLeavesItsDataReadable) {
  Peer peer("send-close 300000");
  Recorder r;
  RuntimeObject* s = NewSocket(&r, peer.Port());
  SocketConnect(s);
  ASSERT_TRUE(PumpUntil([&] { return r.events.find("Error;") != std::string::npos; }));
  EXPECT_EQ(socketLastErrorCode(s, 0), vx::net::kSocketErrorSend);
  // Everything the peer sent before it closed is still there after the event.
  EXPECT_TRUE(Take(SocketReadAll(s)) == Pattern(300000));
  PumpUntil([] { return false; }, 100);
  EXPECT_EQ(r.events.find("Error;"), r.events.rfind("Error;")) << "one Error event: " << r.events;
  socketClose(s);
  EXPECT_EQ(socketLastErrorCode(s, 0), 0);
}

TEST_F(SocketTest, FailuresToConnectGiveCode101) {
  Peer closed("closed-port");
  struct Case {
    const char* what;
    std::string host;
  } cases[] = {{"a refused connection", "127.0.0.1"}, {"a name that does not resolve", "no-such-host.invalid"}};
  for (const Case& c : cases) {
    Recorder r;
    RuntimeObject* s = NewSocket(&r, closed.Port(), c.host);
    SocketConnect(s);
    ASSERT_TRUE(PumpUntil([&] { return !r.events.empty(); })) << c.what;
    PumpUntil([] { return false; }, 100);
    EXPECT_EQ(r.events, "Error;") << c.what;
    EXPECT_EQ(socketLastErrorCode(s, 0), vx::net::kSocketErrorConnect) << c.what;
  }
}

// A kept notification window serves the next connection, often with the
// socket handle of the last one: a notification still queued for the last
// connection (its peer's close) must not reach the new one, and a
// connect deadline that has passed must not fail a connection that completed.
TEST_F(SocketTest, ANewConnectionHearsNothingMeantForTheLastOne) {
  Peer closing("send-close 0");
  Peer echo("echo");
  Recorder r;
  RuntimeObject* s = NewSocket(&r, closing.Port());
  vx::net::SetConnectTimeoutForTests(300);
  SocketConnect(s);
  ASSERT_TRUE(PumpUntil([&] { return r.events.find("Connected;") != std::string::npos; })) << r.events;
  Sleep(300);  // the peer's close is told to the window meanwhile
  socketClose(s);
  r.events.clear();
  vx::net::AsSocket(s)->port = echo.Port();
  SocketConnect(s);
  vx::net::SetConnectTimeoutForTests(0);
  SocketWrite(s, Arg("ping"));
  ASSERT_TRUE(PumpUntil([&] {
    return vx::net::AsSocket(s)->connection->received.size() >= 4 || r.events.find("Error") != std::string::npos;
  })) << r.events;
  PumpUntil([] { return false; }, 600);
  EXPECT_EQ(r.events.substr(0, 10), "Connected;") << r.events;
  EXPECT_EQ(r.events.find("Error"), std::string::npos) << r.events;
  EXPECT_EQ(socketLastErrorCode(s, 0), 0);
  EXPECT_EQ(Take(SocketReadAll(s)), "ping");
}

TEST_F(SocketTest, AConnectionNotAnsweredInTimeGivesCode101) {
  // The peer's queue takes one connection; the next one's handshake is not
  // answered while the peer does not accept.
  Peer peer("no-accept");
  Recorder first, second;
  RuntimeObject* queued = NewSocket(&first, peer.Port());
  SocketConnect(queued);
  ASSERT_TRUE(PumpUntil([&] { return !first.events.empty(); }));
  ASSERT_EQ(first.events, "Connected;");
  vx::net::SetConnectTimeoutForTests(500);
  RuntimeObject* waiting = NewSocket(&second, peer.Port());
  SocketConnect(waiting);
  vx::net::SetConnectTimeoutForTests(0);
  ASSERT_TRUE(PumpUntil([&] { return !second.events.empty(); }, 10000));
  EXPECT_EQ(second.events, "Error;");
  EXPECT_EQ(socketLastErrorCode(waiting, 0), vx::net::kSocketErrorConnect);
}

TEST_F(SocketTest, ANameIsResolvedWithoutHoldingTheLoop) {
  Peer peer("echo");
  Recorder r;
  RuntimeObject* s = NewSocket(&r, peer.Port(), "localhost");
  SocketConnect(s);
  // The lookup runs on a worker: the call returns with it under way.
  EXPECT_NE(vx::net::AsSocket(s)->connection->lookup, nullptr);
  SocketWrite(s, Arg("ping"));
  ASSERT_TRUE(PumpUntil([&] { return vx::net::AsSocket(s)->connection->received.size() >= 4; })) << r.events;
  EXPECT_EQ(Take(SocketReadAll(s)), "ping");
}

TEST_F(SocketTest, AListeningSocketAcceptsOnePeer) {
  Peer probe("closed-port");  // a port free on this machine
  Recorder r;
  RuntimeObject* s = NewSocket(&r, probe.Port());
  SocketListen(s);
  Peer peer("connect " + std::to_string(probe.Port()));
  ASSERT_TRUE(PumpUntil([&] { return vx::net::AsSocket(s)->connection->received.size() >= 5; })) << r.events;
  EXPECT_EQ(r.events.substr(0, 10), "Connected;");
  EXPECT_EQ(Take(socketRemoteAddressGetter(s, 0)), "127.0.0.1");
  EXPECT_EQ(Take(socketLocalAddressGetter(s, 0)), "127.0.0.1");
  EXPECT_EQ(Take(SocketReadAll(s)), "hello");
  SocketWrite(s, Arg("back"));
  ASSERT_TRUE(PumpUntil([&] { return vx::net::AsSocket(s)->connection->received.size() >= 4; }));
  EXPECT_EQ(Take(SocketReadAll(s)), "back");
}

TEST_F(SocketTest, LocalAddressIsTheSocketsOwn) {
  Peer peer("echo");
  Recorder idleEvents, connectedEvents;
  RuntimeObject* idle = NewSocket(&idleEvents, peer.Port());
  RuntimeObject* connected = NewSocket(&connectedEvents, peer.Port());  // the newer one
  SocketConnect(connected);
  ASSERT_TRUE(PumpUntil([&] { return connectedEvents.events.find("Connected;") != std::string::npos; }));
  EXPECT_EQ(Take(socketLocalAddressGetter(connected, 0)), "127.0.0.1");
  EXPECT_EQ(Take(socketLocalAddressGetter(idle, 0)), "");
}

TEST_F(SocketTest, AFloodingPeerIsHeldAtTheReceiveBound) {
  const uint64_t total = 64ull * 1024 * 1024;
  Peer peer("flood 64");
  Recorder r;
  RuntimeObject* s = NewSocket(&r, peer.Port());
  size_t before = PrivateBytes();
  SocketConnect(s);
  auto buffered = [&] { return vx::net::AsSocket(s)->connection->received.size(); };
  // The application does not read: the buffer fills to its bound and stays there.
  ASSERT_TRUE(PumpUntil([&] { return buffered() >= vx::net::kReceiveBound; }));
  PumpUntil([] { return false; }, 1000);
  EXPECT_EQ(buffered(), vx::net::kReceiveBound);
  EXPECT_LT(PrivateBytes(), before + 16 * 1024 * 1024) << "the engine's memory grew with the flood";
  // Reading lets the rest through, in order.
  uint64_t at = 0;
  bool same = true;
  auto readAll = [&](RuntimeObject* o) {
    std::string got = Take(SocketReadAll(o));
    for (size_t i = 0; i < got.size() && same; ++i) same = static_cast<unsigned char>(got[i]) == PatternByte(at + i);
    at += got.size();
  };
  r.onEvent = [&](RuntimeObject* o, const std::string& e) {
    if (e == "DataAvailable") readAll(o);
  };
  readAll(s);  // what was announced before; the rest comes with new events
  ASSERT_TRUE(PumpUntil([&] { return at >= total; }, 120000)) << at;
  EXPECT_TRUE(same);
  EXPECT_EQ(at, total);
}

}  // namespace
