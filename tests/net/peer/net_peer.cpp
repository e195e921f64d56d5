// The socket tests' peer: a plain blocking Winsock program run beside the
// test. It prints the port it listens on (or the one it was told) on its first
// line, then plays one part:
//   echo            accepts one client and sends back every byte until the client closes
//   send-close N    accepts one client, sends N pattern bytes, then closes first
//   flood MB        accepts one client and sends MB megabytes of pattern, however slowly taken
//   closed-port     prints a port nobody listens on and ends
//   no-accept       listens with the smallest backlog and never accepts, for 20 s
//   connect PORT    connects to 127.0.0.1:PORT, sends "hello", echoes until closed
// Pattern byte i is (i * 7 + i / 65536) & 0xFF.
#include <winsock2.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "tests/net/peer/loopback.h"

namespace {
unsigned char PatternByte(unsigned long long i) { return static_cast<unsigned char>((i * 7 + i / 65536) & 0xFF); }

void SayPort(int port) {
  std::printf("%d\n", port);
  std::fflush(stdout);
}

SOCKET AcceptOne(SOCKET listening) {
  SOCKET c = accept(listening, nullptr, nullptr);
  closesocket(listening);
  return c;
}

bool SendPattern(SOCKET c, unsigned long long total) {
  std::vector<char> buffer(64 * 1024);
  for (unsigned long long sent = 0; sent < total;) {
    size_t n = total - sent < buffer.size() ? static_cast<size_t>(total - sent) : buffer.size();
    for (size_t k = 0; k < n; ++k) buffer[k] = static_cast<char>(PatternByte(sent + k));
    for (size_t off = 0; off < n;) {
      int m = send(c, buffer.data() + off, static_cast<int>(n - off), 0);
      if (m <= 0) return false;
      off += static_cast<size_t>(m);
    }
    sent += n;
  }
  return true;
}
}  // namespace

int main(int argc, char** argv) {
  WSADATA data;
  WSAStartup(MAKEWORD(2, 2), &data);
  const char* part = argc > 1 ? argv[1] : "";
  int port = 0;
  if (std::strcmp(part, "closed-port") == 0) {
    closesocket(loopback::Listen(&port, 1));
    SayPort(port);
    return 0;
  }
  if (std::strcmp(part, "no-accept") == 0) {
    SOCKET s = loopback::Listen(&port, 0);
    SayPort(port);
    Sleep(20000);
    closesocket(s);
    return 0;
  }
  if (std::strcmp(part, "connect") == 0 && argc > 2) {
    port = std::atoi(argv[2]);
    SayPort(port);
    SOCKET c = loopback::Connect(port);
    if (c == INVALID_SOCKET) return 1;
    send(c, "hello", 5, 0);
    loopback::EchoUntilClosed(c);
    closesocket(c);
    return 0;
  }
  SOCKET listening = loopback::Listen(&port, 1);
  SayPort(port);
  SOCKET c = AcceptOne(listening);
  if (c == INVALID_SOCKET) return 1;
  if (std::strcmp(part, "echo") == 0) {
    loopback::EchoUntilClosed(c);
  } else if (std::strcmp(part, "send-close") == 0 && argc > 2) {
    SendPattern(c, std::strtoull(argv[2], nullptr, 10));
  } else if (std::strcmp(part, "flood") == 0 && argc > 2) {
    SendPattern(c, std::strtoull(argv[2], nullptr, 10) * 1024 * 1024);
  }
  shutdown(c, SD_SEND);
  closesocket(c);
  return 0;
}
