// Linking a loaded image: imports bound, data relocated.
#include "runtime/loader/image_linker.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "base/memory/memory.h"
#include "base/strings/string.h"
#include "runtime/entry/entry_table.h"

extern "C" void VxReportMissingImport(const char* name) { vx::ReportMissingRoutine(name); }

namespace vx {

using image::ImportRecord;
using image::SiteError;

void FormatLinkMessage(LinkMessage* m, const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vsnprintf(m->text, sizeof m->text, format, args);
  va_end(args);
}

namespace {

constexpr char kCannotLoad[] = "The application could not be loaded because ";
constexpr char kImportsDamaged[] = "its import stream is damaged: ";

void Say(LinkMessage* m, const char* format, ...) __attribute__((format(printf, 2, 3)));
void Say(LinkMessage* m, const char* format, ...) {
  // n is the prefix's length and the detail is written over its terminator; the buffer must be
  // longer than the prefix, or the remaining size would wrap.
  int n = std::snprintf(m->text, sizeof m->text, "%s", kCannotLoad);
  va_list args;
  va_start(args, format);
  std::vsnprintf(m->text + n, sizeof m->text - size_t(n), format, args);
  va_end(args);
}

void SayCutShort(LinkMessage* m, uint32_t at) {
  Say(m, "%sa record is cut short at byte %u.", kImportsDamaged, at);
}

void SayChainDamage(LinkMessage* m, SiteError e, const ImportRecord& r, uint32_t site) {
  if (e == SiteError::Outside) {
    Say(m, "%sthe calls of %.*s lead outside the code section (offset %u).", kImportsDamaged,
        int(r.nameLength), r.name, site);
  } else {
    Say(m, "%sthe calls of %.*s loop or reuse a patched place (offset %u).", kImportsDamaged,
        int(r.nameLength), r.name, site);
  }
}

// A zero-terminated copy of a name part; parts are at most 255 bytes.
struct NameText {
  char text[image::kMaxNameLength + 1];
  NameText(const char* p, uint32_t n) {
    std::memcpy(text, p, n);
    text[n] = 0;
  }
};

// FNV-1a over folded bytes, so spellings that differ only in folding hash alike and OpenLibrary
// can find them.
uint32_t FoldedHash(const char* name, uint32_t length) {
  uint32_t h = 2166136261u;
  for (uint32_t i = 0; i < length; ++i) h = (h ^ str::kFoldTable[static_cast<unsigned char>(name[i])]) * 16777619u;
  return h;
}

void* OpenLibrary(ImageLink& link, const char* name, uint32_t length, const LibrarySeam& os) {
  uint32_t hash = FoldedHash(name, length);
  for (LoadedLibrary* l = link.libraries; l != nullptr; l = l->next) {
    if (l->foldedHash == hash &&
        str::compareFolded(str::text(l->name), str::length(l->name), name, int32_t(length)) == 0) {
      return l->module;
    }
  }
  NameText text(name, length);
  void* module = os.open(text.text);
  if (module == nullptr) return nullptr;
  LoadedLibrary* node = static_cast<LoadedLibrary*>(NewRecord(sizeof(LoadedLibrary)));
  // The node owns this copy of the name until ReleaseLinkLists; the module handle isn't closed
  // there.
  node->name = str::make(name, int32_t(length));
  node->module = module;
  node->foldedHash = hash;
  node->next = link.libraries;
  link.libraries = node;
  return module;
}

bool BindNamed(ImageLink& link, const ImportRecord& r, const LibrarySeam& os, LinkMessage* m) {
  uint32_t target = 0;
  switch (image::ClassifyImport(r.name, r.nameLength)) {
    case image::ImportKind::Runtime: {
      // Chain head 0 means no call sites, so no stub is spent.
      if (r.value == 0) return true;
      int32_t slot = FindEntrySlot(r.name, r.nameLength);
      target = slot >= 0 ? uint32_t(reinterpret_cast<uintptr_t>(kEntryTable[slot].routine))
                         : MakeMissingStub(link, r.name, r.nameLength);
      break;
    }
    case image::ImportKind::Library: {
      const char* library;
      const char* routine;
      uint32_t libraryLength, routineLength;
      if (!image::SplitLibraryImport(r.name, r.nameLength, &library, &libraryLength, &routine, &routineLength)) {
        Say(m, "%sthe import %.*s names no routine of a shared library.", kImportsDamaged, int(r.nameLength),
            r.name);
        return false;
      }
      void* module = OpenLibrary(link, library, libraryLength, os);
      if (module == nullptr) {
        Say(m, "a necessary shared library %.*s could not be found.", int(libraryLength), library);
        return false;
      }
      NameText routineText(routine, routineLength);
      void* address = os.find(module, routineText.text);
      if (address == nullptr) {
        Say(m, "the routine %.*s could not be found in the shared library %.*s.", int(routineLength), routine,
            int(libraryLength), library);
        return false;
      }
      target = uint32_t(reinterpret_cast<uintptr_t>(address));
      break;
    }
    case image::ImportKind::Deferred: {
      // Checked and claimed now, so nothing else patches its sites before
      // start-up binds it.
      uint32_t count, site;
      // Counting checks and claims the sites but leaves the links in place for PatchCheckedChain
      // to follow.
      SiteError e = image::CountChain(link.code.bytes, link.code.length, link.code.claimed, r.value, &count, &site);
      if (e != SiteError::None) {
        SayChainDamage(m, e, r, site);
        return false;
      }
      DeferredImport* node = static_cast<DeferredImport*>(NewRecord(sizeof(DeferredImport)));
      // Drops the leading "!": "!abc" of length 4 is queued as "abc" of length 3, the name the
      // lookup gets.
      node->name = str::make(r.name + 1, int32_t(r.nameLength) - 1);
      node->chainHead = r.value;
      node->next = link.deferred;
      link.deferred = node;
      return true;
    }
  }
  uint32_t site;
  SiteError e = image::BindChain(link.code, r.value, target, &site);
  if (e != SiteError::None) {
    SayChainDamage(m, e, r, site);
    return false;
  }
  return true;
}

// Patches a chain whose sites were checked and claimed when it was queued.
void PatchCheckedChain(ImageLink& link, uint32_t head, uint32_t target) {
  // No checks are needed: CountChain followed these same links, and the claims kept later fix-ups
  // and chains from overwriting them. The next link must be read before the displacement replaces
  // it.
  for (uint32_t site = head; site != 0;) {
    unsigned char* p = link.code.bytes + site;
    uint32_t next = image::ReadU32(p);
    image::WriteU32(p, target - (link.code.base + site + 4));
    site = next;
  }
}

}  // namespace

bool CountNamedImports(const unsigned char* stream, uint32_t length, uint32_t* count, uint32_t* nameBytes,
                       LinkMessage* message) {
  image::ImportReader reader(stream, length);
  ImportRecord r;
  *count = 0;
  *nameBytes = 0;
  while (reader.Next(&r)) {
    if (r.kind == ImportRecord::Named) {
      // Counts each named import whether or not it will need a stub, so the totals are an upper
      // bound: "abc" and "!foo" give 2 imports and 4 + 5 = 9 name bytes.
      ++*count;
      *nameBytes += r.nameLength + 1;
    }
  }
  if (reader.Damaged()) {
    SayCutShort(message, reader.Position());
    return false;
  }
  return true;
}

bool LinkImports(ImageLink& link, const unsigned char* stream, uint32_t length, const LibrarySeam& os,
                 LinkMessage* message) {
  image::ImportReader reader(stream, length);
  ImportRecord r;
  while (reader.Next(&r)) {
    if (r.kind == ImportRecord::Fixup) {
      // Fix-ups and call chains claim bytes in the same bitmap, so an overlap is caught whichever
      // comes first in the stream.
      SiteError e = image::ApplyFixup(link.code, r.value, link.dataBase);
      if (e == SiteError::Outside) {
        Say(message, "%sthe data fix-up at byte %u lies outside the code section (offset %u).", kImportsDamaged,
            r.at, r.value);
        return false;
      }
      if (e == SiteError::Reused) {
        Say(message, "%sthe data fix-up at byte %u reuses a patched place (offset %u).", kImportsDamaged, r.at,
            r.value);
        return false;
      }
    } else if (!BindNamed(link, r, os, message)) {
      return false;
    }
  }
  if (reader.Damaged()) {
    SayCutShort(message, reader.Position());
    return false;
  }
  return true;
}

void BindDeferredImports(ImageLink& link, void* (*lookup)(const char* name)) {
  // Each node is unlinked before use, so the queue ends empty and a second call does nothing. A
  // null lookup sends every queued import to a stub.
  while (DeferredImport* node = link.deferred) {
    link.deferred = node->next;
    void* routine = lookup ? lookup(str::text(node->name)) : nullptr;
    uint32_t target = routine ? uint32_t(reinterpret_cast<uintptr_t>(routine))
                              : MakeMissingStub(link, str::text(node->name), uint32_t(str::length(node->name)));
    PatchCheckedChain(link, node->chainHead, target);
    // Released last, since both the lookup and the stub read the text from this string.
    str::release(node->name);
    DeleteRecord(node);
  }
}

void ReleaseLinkLists(ImageLink& link) {
  while (LoadedLibrary* l = link.libraries) {
    link.libraries = l->next;
    str::release(l->name);
    DeleteRecord(l);
  }
  // Imports still queued are dropped unbound, so BindDeferredImports must come before this if
  // their calls are to work.
  while (DeferredImport* d = link.deferred) {
    link.deferred = d->next;
    str::release(d->name);
    DeleteRecord(d);
  }
}

uint32_t MakeMissingStub(ImageLink& link, const char* name, uint32_t length) {
  // Room for one stub and one name per import was counted beforehand.
  char* copy = link.names + link.namesUsed;
  link.namesUsed += length + 1;
  std::memcpy(copy, name, length);
  copy[length] = 0;
  uint32_t offset = kStubSize * link.stubsUsed++;
  unsigned char* s = link.stubs + offset;
  // Stubs are written through link.stubs but run at stubBase, so displacements and the returned
  // address use the latter.
  uint32_t at = link.stubBase + offset;
  uint32_t reporter = uint32_t(reinterpret_cast<uintptr_t>(&VxReportMissingImport));
  s[0] = 0x68;  // push imm32
  // The code holds the copy's address itself, so the names area must not move or be freed while
  // the stub can run. It can't point at the caller's text, which BindDeferredImports releases.
  image::WriteU32(s + 1, uint32_t(reinterpret_cast<uintptr_t>(copy)));
  s[5] = 0xE8;  // call rel32
  // The call's operand fills bytes 6 to 9, so the displacement counts from at + 10: at 0x5000 and
  // reporter 0x9000 give 0x9000 - 0x500A = 0x3FF6.
  image::WriteU32(s + 6, reporter - (at + 10));
  std::memset(s + 10, 0xCC, kStubSize - 10);  // int3: the reporter never returns
  return at;
}

}  // namespace vx
