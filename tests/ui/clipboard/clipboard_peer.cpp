// A second Win32 program on the same display for the clipboard and drop
// tests: it reads and writes the clipboard as any other program does, and
// prints what it finds, one line per command.
//   read FORMAT            "data <hex>" of the block up to its size, or "none"
//   write FORMAT HEX       empties the clipboard and puts the bytes and a zero
//   raw FORMAT HEX         empties the clipboard and puts exactly the bytes
//   open                   "opened" when the clipboard can be opened now, else "busy"
//   hold                   opens the clipboard, prints "holding" and keeps it
//                          open until a line comes on standard input
// FORMAT is "text", "dib" or the name of a registered format.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {
UINT Format(const char* name) {
  if (!std::strcmp(name, "text")) return CF_TEXT;
  if (!std::strcmp(name, "dib")) return CF_DIB;
  return RegisterClipboardFormatA(name);
}
std::vector<unsigned char> FromHex(const char* hex) {
  std::vector<unsigned char> b;
  for (size_t i = 0; hex[i] && hex[i + 1]; i += 2) {
    unsigned v = 0;
    std::sscanf(hex + i, "%2x", &v);
    b.push_back(static_cast<unsigned char>(v));
  }
  return b;
}
bool OpenNow() {
  for (int i = 0; i < 50; ++i) {
    if (OpenClipboard(nullptr)) return true;
    Sleep(10);
  }
  return false;
}
int Put(UINT format, const std::vector<unsigned char>& bytes, bool zero) {
  if (!OpenNow()) return std::printf("busy\n"), 1;
  EmptyClipboard();
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, bytes.size() + (zero ? 1 : 0));
  unsigned char* p = static_cast<unsigned char*>(GlobalLock(h));
  if (!bytes.empty()) std::memcpy(p, bytes.data(), bytes.size());
  if (zero) p[bytes.size()] = 0;
  GlobalUnlock(h);
  bool ok = SetClipboardData(format, h) != nullptr;
  CloseClipboard();
  std::printf(ok ? "put %u\n" : "refused\n", static_cast<unsigned>(bytes.size()));
  return ok ? 0 : 1;
}
}  // namespace

// A window of its own to open the clipboard with, as an editor does: the
// clipboard then counts as another program's while it is open.
HWND OwnWindow() { return CreateWindowA("STATIC", "clipboard peer", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr); }

int main(int argc, char** argv) {
  if (argc < 2) return std::printf("usage\n"), 2;
  std::string command = argv[1];
  if (command == "open") {
    bool ok = OpenClipboard(OwnWindow()) != 0;
    if (ok) CloseClipboard();
    std::printf(ok ? "opened\n" : "busy\n");
    return 0;
  }
  if (command == "hold") {
    if (!OpenClipboard(OwnWindow())) return std::printf("busy\n"), 1;
    std::printf("holding\n");
    std::fflush(stdout);
    char line[16];
    std::fgets(line, sizeof line, stdin);
    CloseClipboard();
    return 0;
  }
  if (argc < 3) return std::printf("usage\n"), 2;
  UINT format = Format(argv[2]);
  if (command == "read") {
    if (!OpenNow()) return std::printf("busy\n"), 1;
    HANDLE h = GetClipboardData(format);
    if (!h) {
      CloseClipboard();
      return std::printf("none\n"), 0;
    }
    SIZE_T n = GlobalSize(h);
    const unsigned char* p = static_cast<const unsigned char*>(GlobalLock(h));
    std::printf("data ");
    for (SIZE_T i = 0; i < n; ++i) std::printf("%02x", p[i]);
    std::printf("\n");
    GlobalUnlock(h);
    CloseClipboard();
    return 0;
  }
  if (argc < 4) return std::printf("usage\n"), 2;
  if (command == "write") return Put(format, FromHex(argv[3]), true);
  if (command == "raw") return Put(format, FromHex(argv[3]), false);
  return std::printf("usage\n"), 2;
}
