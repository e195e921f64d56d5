// Opening the clipboard briefly, and text blocks in global memory.
#include "ui/clipboard/clipboard_access.h"

#include <cstring>

#include "base/strings/string.h"

namespace vx {
namespace ui {

bool OpenClipboardBriefly() {
  // Another program holds the clipboard only while it copies or pastes.
  for (int attempt = 0; attempt < 5; ++attempt) {
    if (OpenClipboard(nullptr)) return true;
    Sleep(5);
  }
  return false;
}

HGLOBAL NewTextBlock(const char* bytes, int32_t length, UINT flags) {
  if (length < 0) length = 0;
  HGLOBAL h = GlobalAlloc(flags, static_cast<SIZE_T>(length) + 1);
  if (!h) return nullptr;
  char* p = static_cast<char*>(GlobalLock(h));
  if (!p) {
    GlobalFree(h);
    return nullptr;
  }
  if (length) std::memcpy(p, bytes, static_cast<size_t>(length));
  p[length] = 0;
  GlobalUnlock(h);
  return h;
}

bool PutTextBlock(UINT format, const char* bytes, int32_t length) {
  HGLOBAL h = NewTextBlock(bytes, length);
  if (!h) return false;
  if (SetClipboardData(format, h)) return true;
  GlobalFree(h);  // the clipboard did not take it
  return false;
}

RuntimeString* TextOfBlock(HGLOBAL block) {
  if (!block) return nullptr;
  SIZE_T size = GlobalSize(block);
  const char* p = static_cast<const char*>(GlobalLock(block));
  if (!p) return nullptr;
  const void* end = size ? std::memchr(p, 0, size) : p;
  SIZE_T n = end ? static_cast<SIZE_T>(static_cast<const char*>(end) - p) : size;
  if (n > 0x7FFFFFFF) n = 0x7FFFFFFF;
  RuntimeString* s = n ? str::make(p, static_cast<int32_t>(n)) : nullptr;
  GlobalUnlock(block);
  return s;
}

RuntimeString* ReadTextBlock(UINT format) { return TextOfBlock(GetClipboardData(format)); }

}  // namespace ui
}  // namespace vx
