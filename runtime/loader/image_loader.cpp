// The application image loader: finding, reading, linking and entering the image.
#include "runtime/loader/image_loader.h"

#include "runtime/loader/image_bounds.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "base/memory/memory.h"
#include "base/platform/platform.h"
#include "runtime/loader/image_os.h"

namespace vx {

namespace {

// The running image: its code and data live until the process ends.
LoadedImage gImage;
// Stored as soon as the locator is parsed, before any section is read, so it does not depend on
// the load succeeding.
uint32_t gPoolOffset = 0;

// Room for the code and its stubs, rounded to whole 16-byte stub slots.
constexpr uint32_t kMaxCodeLength = 0x40000000u;


void ShowLoaderMessage(const LinkMessage& m) {
  // Owned by no window and captioned "Message": nothing of the application
  // exists yet to name it.
  PlatformMessageBox(nullptr, m.text, "Message", 64);
}

// Addresses in the image are 32-bit words, so a wider pointer keeps only its low 32 bits here.
uint32_t Address(const void* p) { return uint32_t(reinterpret_cast<uintptr_t>(p)); }

}  // namespace

// Each stage runs only while ok holds, and the clean-up at the end is reached on every path. After
// a failure, out may still own code memory, data and link lists, which ReleaseImage gives back.
bool PrepareImage(ImageSections& s, const LibrarySeam& os, LoadedImage* out, LinkMessage* m) {
  std::memset(out, 0, sizeof *out);
  uint32_t codeLength = s.length[image::kCode];
  uint32_t dataLength = s.length[image::kData];
  uint32_t named = 0, nameBytes = 0;
  bool ok = true;
  if (dataLength < image::kMinDataLength) {
    FormatLinkMessage(m, "The application could not be loaded because its data section is damaged: it is shorter than %u bytes.",
        image::kMinDataLength);
    ok = false;
  } else if (codeLength > kMaxCodeLength) {
    FormatLinkMessage(m, "The application could not be loaded because its code section is damaged: it is too long.");
    ok = false;
  } else {
    ok = CountNamedImports(s.bytes[image::kImports], s.length[image::kImports], &named, &nameBytes, m);
  }

  // Rounds the code up to whole stub slots: 100 bytes of code take 112. With 3 named imports and
  // 20 name bytes the block is 112 + 48 + 20 = 180 bytes. The cap on codeLength keeps the rounding
  // from wrapping.
  uint32_t codeRoom = (codeLength + kStubSize - 1) / kStubSize * kStubSize;
  uint32_t size = codeRoom + named * kStubSize + nameBytes;
  unsigned char* claimed = nullptr;
  if (ok) {
    // An image with no code and no named imports would ask for zero bytes, which the system
    // allocators refuse, so one slot is requested.
    out->codeMemorySize = size ? size : kStubSize;
    out->codeMemory = CodeMemoryAllocate(out->codeMemorySize);
    claimed = static_cast<unsigned char*>(MemAllocate(image::ClaimBitmapSize(codeLength), true));
    if (out->codeMemory == nullptr || claimed == nullptr) {
      FormatLinkMessage(m, "The application could not be loaded because there is not enough memory for its code section.");
      ok = false;
    }
  }
  if (ok) {
    if (codeLength) std::memcpy(out->codeMemory, s.bytes[image::kCode], codeLength);
    std::memset(claimed, 0, image::ClaimBitmapSize(codeLength));
    out->data = s.bytes[image::kData];
    out->dataLength = dataLength;
    // The data block now belongs to out. Without this, FreeImageSections below would free memory
    // the image still uses.
    s.bytes[image::kData] = nullptr;

    ImageLink& link = out->link;
    link.code = {out->codeMemory, codeLength, Address(out->codeMemory), claimed};
    // Stubs start at the rounded end of the code and names follow the last slot. With code at
    // 0x10000, 100 bytes long, and 3 imports, stubs lie at 0x10070 and names at 0x100A0.
    link.stubs = out->codeMemory + codeRoom;
    link.stubBase = Address(out->codeMemory) + codeRoom;
    link.stubCapacity = named;
    link.names = reinterpret_cast<char*>(link.stubs + named * kStubSize);
    link.dataBase = Address(out->data);
    ok = LinkImports(link, s.bytes[image::kImports], s.length[image::kImports], os, m);
  }
  if (ok) {
    image::RelocationError e;
    if (!image::Relocate(out->data, dataLength, s.bytes[image::kRelocations], s.length[image::kRelocations],
                         out->link.code.base, out->link.dataBase, &e)) {
      FormatLinkMessage(m,
          "The application could not be loaded because its relocation stream is damaged: word %u reaches past the "
          "end of the data section (at data offset %u).",
          e.wordIndex, e.cursor);
      ok = false;
    }
  }
  if (ok) {
    // Read after relocation, because the check below compares the word with the absolute code
    // base.
    out->entry = image::ReadU32(out->data + image::kEntryWord);
    // The unsigned subtraction tests both ends at once: an entry below the base wraps to a huge
    // value and fails. Empty code rejects every entry.
    if (out->entry - out->link.code.base >= codeLength) {
      FormatLinkMessage(m, "The application could not be loaded because its data section is damaged: the entry routine lies "
             "outside the code section.");
      ok = false;
    }
  }
  MemFree(claimed);
  // The bitmap serves linking only, so the link must not keep a pointer to the freed block.
  out->link.code.claimed = nullptr;
  FreeImageSections(s);
  return ok;
}

void ReleaseImage(LoadedImage& image) {
  ReleaseLinkLists(image.link);
  if (image.codeMemory) CodeMemoryFree(image.codeMemory, image.codeMemorySize);
  MemFree(image.data);
  std::memset(&image, 0, sizeof image);
}

bool RunApplicationImage() {
  LinkMessage m;
  unsigned char raw[image::kLocatorSize];
  uint32_t rawSize = 0;
  bool found = ReadImageLocator(raw, sizeof raw, &rawSize);
  image::Locator locator = image::ParseLocator(found ? raw : nullptr, rawSize);
  gPoolOffset = locator.poolOffset;

  ImageSections sections;
  bool ok;
  // An image offset of zero selects the loose files.
  if (locator.imageOffset != 0) {
    char path[512];
    if (!OwnExecutablePath(path, sizeof path)) {
      FormatLinkMessage(&m, "The application could not be loaded because the name of its file is too long.");
      ok = false;
    } else {
      ok = ReadAppendedImage(path, locator.imageOffset, &sections, &m);
    }
  } else {
    ok = ReadLooseImage(&sections, &m);
  }
  if (ok) ok = PrepareImage(sections, SystemLibraries(), &gImage, &m);
  // Comes after all linking and relocation, since the code cannot be patched once it is
  // executable.
  if (ok && !CodeMemoryProtect(gImage.codeMemory, gImage.codeMemorySize, true)) {
    FormatLinkMessage(&m, "The application could not be loaded because its code could not be made executable.");
    ok = false;
  }
  if (!ok) {
    ShowLoaderMessage(m);
    return false;
  }
  // Start-up checks descriptor pointers and the exception walk return
  // addresses against these.
  SetImageSections(gImage.codeMemory, gImage.link.code.length, gImage.data, gImage.dataLength);
  reinterpret_cast<void (*)()>(uintptr_t(gImage.entry))();
  return true;
}

void ResolveDeferredImports(void* (*lookup)(const char* name)) {
  // With nothing queued the code's protection is never touched.
  if (gImage.link.deferred == nullptr) return;
  // Never writable and executable at once: application code is not running
  // while start-up binds.
  if (!CodeMemoryProtect(gImage.codeMemory, gImage.codeMemorySize, false)) {
    PlatformFatalExit("The application's code could not be made writable to bind its plug-in imports.");
  }
  BindDeferredImports(gImage.link, lookup);
  if (!CodeMemoryProtect(gImage.codeMemory, gImage.codeMemorySize, true)) {
    PlatformFatalExit("The application's code could not be made executable again.");
  }
}

uint32_t ImagePoolOffset() { return gPoolOffset; }

}  // namespace vx
