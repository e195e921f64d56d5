// The family list, enumerated once from the screen's device context: each
// family once, in the order the system gives them, without the vertical
// ("@") variants.
#include "graphics/text/font_list.h"

#include <windows.h>

#include <cstring>

#include "base/memory/memory.h"
#include "base/strings/string.h"

namespace vx {

namespace {
// Both exported functions call Enumerate first; its first run fills gNames through the AddFamily
// callback and later runs return at once. The list keeps one reference to each name. Fonts
// installed after that first run do not appear.
RuntimeString** gNames = nullptr;
int32_t gCount = -1;  // not enumerated yet
int32_t gCapacity = 0;

bool Listed(const char* face) {
  for (int32_t i = 0; i < gCount; ++i) {
    if (str::equalsCText(gNames[i], face) == 0) return true;
  }
  return false;
}

int CALLBACK AddFamily(const LOGFONTA* lf, const TEXTMETRICA*, DWORD, LPARAM) {
  const char* face = lf->lfFaceName;
  if (face[0] == '\0' || face[0] == '@' || Listed(face)) return 1;
  if (gCount == gCapacity) {
    int32_t capacity = gCapacity ? 2 * gCapacity : 64;
    RuntimeString** grown =
        static_cast<RuntimeString**>(MemAllocate(size_t(capacity) * sizeof(RuntimeString*), true));
    // Returning 0 stops the enumeration; the names gathered so far remain as the list.
    if (grown == nullptr) return 0;
    if (gNames) {
      std::memcpy(grown, gNames, size_t(gCount) * sizeof(RuntimeString*));
      MemFree(gNames);
    }
    gNames = grown;
    gCapacity = capacity;
  }
  gNames[gCount++] = str::makeC(face);
  return 1;
}

void Enumerate() {
  if (gCount >= 0) return;
  // Zero marks the list as enumerated, even if no screen context can be had, and is the index
  // AddFamily starts from.
  gCount = 0;
  HDC screen = GetDC(nullptr);
  if (screen == nullptr) return;
  LOGFONTA lf{};
  // With an empty face name this asks for families of all character sets; a family can be reported
  // once per set, hence Listed.
  lf.lfCharSet = DEFAULT_CHARSET;
  EnumFontFamiliesExA(screen, &lf, AddFamily, 0, 0);
  ReleaseDC(nullptr, screen);
}
}  // namespace

}  // namespace vx

extern "C" {

int32_t getFontCount() {
  vx::Enumerate();
  return vx::gCount;
}

RuntimeString* getFontName(int32_t index) {
  vx::Enumerate();
  if (index < 0 || index >= vx::gCount) return nullptr;
  vx::str::retain(vx::gNames[index]);
  return vx::gNames[index];
}

}
