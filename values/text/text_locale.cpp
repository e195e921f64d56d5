// The locale tables: built once from the OS, or replaced by a test.
#include "values/text/text_locale.h"

#include <atomic>
#include <cstring>
#include <initializer_list>

#include "base/platform/platform.h"

namespace vx {
namespace text {

namespace {
LocaleTables gLoaded;
// Threads may ask for the tables first at the same time: they are built once,
// under the runtime's lock, and published through this flag.
std::atomic<bool> gLoadedReady{false};
const LocaleTables* gOverride = nullptr;

void walk(unsigned char* p, int32_t n, const unsigned char* table) {
  const LocaleTables& t = Locale();
  const unsigned char* end = p + n;
  while (p < end) {
    int32_t len = CharLength(t, p, end);
    if (len == 1) *p = table[*p];
    p += len;
  }
}
}  // namespace

void FillWesternLocale(LocaleTables* t) {
  std::memset(t, 0, sizeof *t);
  for (int c = 0; c < 256; ++c) {
    t->upper[c] = static_cast<unsigned char>(c);
    t->lower[c] = static_cast<unsigned char>(c);
  }
  // Windows Latin 1: ASCII, the Latin-1 letters and the few in 0x80-0x9F.
  auto pair = [t](int up, int low) {
    t->upper[low] = static_cast<unsigned char>(up);
    t->lower[up] = static_cast<unsigned char>(low);
  };
  for (int c = 'A'; c <= 'Z'; ++c) pair(c, c + 32);
  for (int c = 0xC0; c <= 0xDE; ++c)
    if (c != 0xD7) pair(c, c + 32);
  pair(0x8A, 0x9A);
  pair(0x8C, 0x9C);
  pair(0x8E, 0x9E);
  pair(0x9F, 0xFF);
  for (int c : {0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x20, 0xA0}) t->space[c] = true;
  std::strcpy(t->decimal, ".");
  std::strcpy(t->thousands, ",");
}

const LocaleTables& Locale() {
  if (gOverride) return *gOverride;
  if (!gLoadedReady.load(std::memory_order_acquire)) {
    GlobalLockHolder hold;
    if (!gLoadedReady.load(std::memory_order_relaxed)) {
      PlatformLoadLocale(&gLoaded);
      gLoadedReady.store(true, std::memory_order_release);
    }
  }
  return gLoaded;
}

void SetLocaleForTesting(const LocaleTables* tables) { gOverride = tables; }

// The system's own conversion, unless a test gave tables.
void UpperInPlace(unsigned char* p, int32_t n) {
  if (gOverride) {
    walk(p, n, gOverride->upper);
    return;
  }
  PlatformUpperInPlace(p, n);
}

void LowerInPlace(unsigned char* p, int32_t n) {
  if (gOverride) {
    walk(p, n, gOverride->lower);
    return;
  }
  PlatformLowerInPlace(p, n);
}

int CompareLocale(const char* a, int32_t na, const char* b, int32_t nb) {
  if (gOverride) {
    // Tables given by a test: order by the bytes.
    int32_t n = na < nb ? na : nb;
    int r = std::memcmp(a, b, static_cast<size_t>(n));
    if (r != 0) return r < 0 ? -1 : 1;
    return na < nb ? -1 : (na > nb ? 1 : 0);
  }
  return PlatformCompareLocale(a, na, b, nb);
}

}  // namespace text
}  // namespace vx
