// A second Win32 program on the same display for the clipboard and drop
// tests: it reads and writes the clipboard as any other program does, and
// prints what it finds, one line per command.
//   read FORMAT            "data <hex>" of the block up to its size, or "none"
//   write FORMAT HEX       empties the clipboard and puts the bytes and a zero
//   raw FORMAT HEX         empties the clipboard and puts exactly the bytes
//   open                   "opened" when the clipboard can be opened now, else "busy"
//   hold                   opens the clipboard, prints "holding" and keeps it
//                          open until a line comes on standard input
//   drag X Y PATH...       puts the paths on the clipboard as dropped files and
//                          drags them with DoDragDrop to the screen point X, Y;
//                          prints "effect E result R"
// FORMAT is "text", "dib" or the name of a registered format.
#include <windows.h>

#include <ole2.h>
#include <shlobj.h>

#include <cstdio>
#include <cstdlib>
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

// Lets go of the mouse at once: the drop happens where the pointer is.
class DropAtOnce : public IDropSource {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override {
    if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IDropSource)) {
      *out = this;
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escape, DWORD) override {
    return escape ? DRAGDROP_S_CANCEL : DRAGDROP_S_DROP;
  }
  HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }
};

int Drag(int x, int y, int count, char** paths) {
  std::string list;
  for (int i = 0; i < count; ++i) list.append(paths[i]).push_back('\0');
  list.push_back('\0');
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DROPFILES) + list.size());
  DROPFILES* files = static_cast<DROPFILES*>(GlobalLock(h));
  files->pFiles = sizeof(DROPFILES);
  std::memcpy(reinterpret_cast<char*>(files) + sizeof(DROPFILES), list.data(), list.size());
  GlobalUnlock(h);
  OleInitialize(nullptr);
  if (!OpenNow()) return std::printf("busy\n"), 1;
  EmptyClipboard();
  SetClipboardData(CF_HDROP, h);
  CloseClipboard();
  IDataObject* data = nullptr;
  if (FAILED(OleGetClipboard(&data))) return std::printf("no data object\n"), 1;
  SetCursorPos(x, y);
  DropAtOnce source;
  DWORD effect = 0;
  HRESULT r = DoDragDrop(data, &source, DROPEFFECT_COPY | DROPEFFECT_MOVE, &effect);
  std::printf("effect %lu result %lx\n", static_cast<unsigned long>(effect), static_cast<unsigned long>(r));
  data->Release();
  OleUninitialize();
  return 0;
}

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
  if (command == "drag" && argc >= 4) return Drag(std::atoi(argv[2]), std::atoi(argv[3]), argc - 4, argv + 4);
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
