// The font cache: a list of records, newest first, each with its request, its
// reference count and the font made for it.
#include "graphics/text/font_cache.h"

#include <cstring>

#include "base/memory/memory.h"
#include "base/strings/string.h"
#include "graphics/text/font_names.h"
#include "runtime/startup/startup_settings.h"

namespace vx {

namespace {
// Shares GDI fonts between ports through a linked list of counted records. A request is compared
// with each record; a match gains a reference, and otherwise a font is created and its record put
// at the head. Releasing finds the record by font handle, and the last release unlinks it and
// deletes the font, so each acquire needs one matching release. The list has no lock of its own.
struct FontRecord {
  FontRecord* next;
  int32_t refCount;
  RuntimeString* requestedName;  // as asked, before mapping
  uint8_t bold, italic, underline;
  int16_t size;
  HFONT font;
};

FontRecord* gFonts = nullptr;

bool Matches(const FontRecord* r, RuntimeString* name, int16_t size, uint8_t b, uint8_t i, uint8_t u) {
  return r->size == size && r->bold == b && r->italic == i && r->underline == u &&
         str::compareFolded(r->requestedName, name) == 0;
}

HFONT CreateFor(RuntimeString* name, int16_t size, bool bold, bool italic, bool underline) {
  LOGFONTA lf;
  std::memset(&lf, 0, sizeof lf);
  lf.lfHeight = -size;  // character height, not cell height
  lf.lfWeight = bold ? 700 : 400;
  lf.lfItalic = italic;
  lf.lfUnderline = underline;
  lf.lfCharSet = CharacterSetForScript(ApplicationScriptCode());
  const char* face = MappedFaceName(str::text(name), str::length(name));
  if (face == nullptr) face = str::text(name);
  // Copies at most 31 characters; the cleared structure supplies the terminating zero.
  std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return CreateFontIndirectA(&lf);
}
}  // namespace

HFONT AcquireFont(RuntimeString* name, int32_t size, bool bold, bool italic, bool underline) {
  // Narrowed before the search, so the lookup compares the same 16-bit value that a record stores.
  int16_t size16 = int16_t(size);
  uint8_t b = bold, i = italic, u = underline;
  for (FontRecord* r = gFonts; r; r = r->next) {
    if (Matches(r, name, size16, b, i, u)) {
      ++r->refCount;
      return r->font;
    }
  }
  HFONT font = CreateFor(name, size16, bold, italic, underline);
  // A failure is not recorded, so the same request tries GDI again next time.
  if (font == nullptr) return nullptr;
  FontRecord* r = static_cast<FontRecord*>(NewRecord(sizeof(FontRecord)));
  r->next = gFonts;
  r->refCount = 1;
  r->requestedName = name;
  // The record may outlive the caller's string, so it holds its own reference until the font is
  // deleted.
  str::retain(name);
  r->bold = b;
  r->italic = i;
  r->underline = u;
  r->size = size16;
  r->font = font;
  gFonts = r;
  return font;
}

void ReleaseFont(HFONT font) {
  if (font == nullptr) return;
  // Walks the links rather than the records, so the head is unlinked in the same way as any other
  // record.
  for (FontRecord** link = &gFonts; *link; link = &(*link)->next) {
    FontRecord* r = *link;
    if (r->font != font) continue;
    if (--r->refCount == 0) {
      *link = r->next;
      DeleteObject(r->font);
      str::release(r->requestedName);
      DeleteRecord(r);
    }
    return;
  }
}

int32_t FontCacheCount() {
  int32_t n = 0;
  for (FontRecord* r = gFonts; r; r = r->next) ++n;
  return n;
}

}  // namespace vx
