// The menu bar description reader.
#include "ui/menus/menu_description.h"

#include "base/bytestream/stream.h"
#include "base/bytestream/stream_codec.h"
#include "base/strings/string.h"

namespace vx {
namespace ui {

namespace {
// The smallest record: a one-byte compact integer for each of the kind,
// index and class, a one-byte length for each of the five strings, the two
// bytes of flag and has-submenu.
constexpr int32_t kSmallestRecord = 10;

// Record turns either of these index values into kNotInArray (INT32_MIN), so later code has a
// single value to test for.
constexpr int32_t kIndexAliases[] = {static_cast<int32_t>(0x80000010u), static_cast<int32_t>(0x80100000u)};

class Reader {
 public:
  Reader(const void* bytes, int32_t length) : in_(bytes, length), length_(length) {}

  // The limit is checked before the caller resizes its vector, so a damaged count cannot ask for a
  // huge allocation. With 35 bytes left, 35 / 10 accepts a count of 3 and refuses 4; dividing also
  // avoids the overflow that n * 10 could have.
  bool Count(int32_t* n) {
    if (!ReadCompact(in_, n) || *n < 0) return false;
    return *n <= (length_ - Position()) / kSmallestRecord;
  }

  // Fields are read strictly in stream order. A failure part-way leaves the strings already read
  // in *r, for ReadMenuDescription to release.
  bool Record(MenuRecord* r, bool topLevel, int depth) {
    uint8_t flag = 0, submenu = 0;
    if (!ReadCompact(in_, &r->kind) || !ReadCountedString(in_, &r->text) || !ReadCountedString(in_, &r->name) ||
        !ReadCompact(in_, &r->index) || !ReadCountedString(in_, &r->commandKey) ||
        !ReadCountedString(in_, &r->balloonHelp) || !ReadCountedString(in_, &r->disabledBalloonHelp) ||
        !ReadU8(in_, &flag) || !ReadU8(in_, &submenu) || !ReadCompact(in_, &r->classIndex)) {
      return false;
    }
    for (int32_t alias : kIndexAliases) {
      if (r->index == alias) r->index = kNotInArray;
    }
    // A top-level record's submenu byte is read but has no effect, since its items always follow;
    // an item has a nested count only when the byte is non-zero.
    r->hasSubmenu = !topLevel && submenu != 0;
    if (topLevel || r->hasSubmenu) return Items(&r->items, depth + 1);
    return true;
  }

  bool Items(std::vector<MenuRecord>* items, int depth) {
    // Top-level records are read at depth 0, so their items arrive here with 1 and the deepest
    // accepted list has depth 32.
    if (depth > kMaxMenuDepth) return false;
    int32_t n = 0;
    if (!Count(&n)) return false;
    items->resize(static_cast<size_t>(n));
    for (MenuRecord& r : *items) {
      if (!Record(&r, false, depth)) return false;
    }
    return true;
  }

 private:
  int32_t Position() { return in_.GetPosition(); }
  ReadOnlyMemoryStream in_;
  int32_t length_;
};

// Recurses through FreeMenuDescription into the nested items. MenuRecord has no destructor that
// would do this.
void FreeRecord(MenuRecord* r) {
  str::release(r->text);
  str::release(r->name);
  str::release(r->commandKey);
  str::release(r->balloonHelp);
  str::release(r->disabledBalloonHelp);
  r->text = r->name = r->commandKey = r->balloonHelp = r->disabledBalloonHelp = nullptr;
  FreeMenuDescription(&r->items);
}
}  // namespace

bool ReadMenuDescription(const void* bytes, int32_t length, std::vector<MenuRecord>* out, const char** problem) {
  // clear() releases no strings, so a vector that still owns some must go through
  // FreeMenuDescription first.
  out->clear();
  Reader in(bytes, length < 0 ? 0 : length);
  int32_t n = 0;
  bool ok = in.Count(&n);
  if (ok) {
    out->resize(static_cast<size_t>(n));
    for (MenuRecord& r : *out) {
      if (!(ok = in.Record(&r, true, 0))) break;
    }
  }
  if (!ok) {
    FreeMenuDescription(out);
    *problem = "The menu bar description is damaged.";
  }
  return ok;
}

void FreeMenuDescription(std::vector<MenuRecord>* records) {
  for (MenuRecord& r : *records) FreeRecord(&r);
  records->clear();
}

}  // namespace ui
}  // namespace vx
