// Plain blocking Winsock on the loopback interface, for the socket tests'
// peer and the sockets benchmark: a listening socket on a port the system
// picks, a connection to a port, and echoing a connection until it closes.
#pragma once
#include <winsock2.h>

#include <vector>

namespace loopback {

inline SOCKET Listen(int* port, int backlog) {
  SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in a = {};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  int len = sizeof a;
  getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
  *port = ntohs(a.sin_port);
  listen(s, backlog);
  return s;
}

// INVALID_SOCKET when the connection is refused.
inline SOCKET Connect(int port) {
  SOCKET c = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in a = {};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<u_short>(port));
  if (connect(c, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    closesocket(c);
    return INVALID_SOCKET;
  }
  return c;
}

inline void EchoUntilClosed(SOCKET c) {
  std::vector<char> buffer(256 * 1024);
  for (;;) {
    int n = recv(c, buffer.data(), static_cast<int>(buffer.size()), 0);
    if (n <= 0) return;
    for (int off = 0; off < n;) {
      int m = send(c, buffer.data() + off, n - off, 0);
      if (m <= 0) return;
      off += m;
    }
  }
}

}  // namespace loopback
