// Fuzzes the image decoders with whole images (four length-prefixed sections):
// the import stream, call-site chains, fix-ups, deferred binding and the
// relocation stream, each section in a heap block of exactly its size so that
// any read or write outside a section is caught; then the loader's own reading
// and preparation of the same bytes.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/memory/memory.h"
#include "runtime/loader/image_format.h"
#include "runtime/loader/image_linker.h"
#include "runtime/loader/image_loader.h"

namespace img = vx::image;

namespace {

// Libraries whose names start with an even byte exist; their routines of odd
// length exist.
void* Open(const char* name) { return (name[0] & 1) ? nullptr : reinterpret_cast<void*>(0x10000); }
void* Find(void*, const char* routine) {
  return (std::strlen(routine) & 1) ? reinterpret_cast<void*>(0x20000) : nullptr;
}
void* Lookup(const char* name) { return (name[0] & 1) ? reinterpret_cast<void*>(0x30000) : nullptr; }

bool Split(const uint8_t* data, size_t size, std::vector<uint8_t> (&section)[4]) {
  size_t p = 0;
  for (auto& s : section) {
    if (size - p < 4) return false;
    uint32_t n = img::ReadU32(data + p);
    p += 4;
    if (n > size - p) return false;
    s.assign(data + p, data + p + n);
    p += n;
  }
  return true;
}

void LinkInHeapBlocks(std::vector<uint8_t> (&s)[4]) {
  uint32_t named = 0, nameBytes = 0;
  vx::LinkMessage m;
  if (!vx::CountNamedImports(s[img::kImports].data(), uint32_t(s[img::kImports].size()), &named, &nameBytes, &m)) {
    return;
  }
  std::vector<uint8_t> code = s[img::kCode];
  std::vector<uint8_t> claimed(img::ClaimBitmapSize(uint32_t(code.size())), 0);
  std::vector<uint8_t> stubs(named * vx::kStubSize);
  std::vector<char> names(nameBytes);
  std::vector<uint8_t>& data = s[img::kData];
  vx::ImageLink link{};
  link.code = {code.data(), uint32_t(code.size()), 0x400000, claimed.data()};
  link.stubs = stubs.data();
  link.stubBase = 0x400000 + uint32_t(code.size());
  link.stubCapacity = named;
  link.names = names.data();
  link.dataBase = 0x800000;
  if (vx::LinkImports(link, s[img::kImports].data(), uint32_t(s[img::kImports].size()), {&Open, &Find}, &m)) {
    link.code.claimed = nullptr;
    vx::BindDeferredImports(link, &Lookup);
    img::RelocationError e;
    img::Relocate(data.data(), uint32_t(data.size()), s[img::kRelocations].data(),
                  uint32_t(s[img::kRelocations].size()), 0x400000, 0x800000, &e);
  }
  vx::ReleaseLinkLists(link);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> s[4];
  if (Split(data, size, s)) LinkInHeapBlocks(s);
  // The loader's own path: the engine's section reader over a file, then
  // preparation of what it read.
  static char path[64];
  if (!path[0]) std::snprintf(path, sizeof path, "/tmp/vx_fuzz_loader_%d.img", int(getpid()));
  if (FILE* f = std::fopen(path, "wb")) {
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  vx::ImageSections sections;
  vx::LinkMessage readMessage;
  bool read = vx::ReadAppendedImage(path, 0, &sections, &readMessage);
  std::remove(path);
  if (!read) return 0;
  vx::LoadedImage image;
  vx::LinkMessage m;
  vx::PrepareImage(sections, {&Open, &Find}, &image, &m);
  vx::ReleaseImage(image);
  return 0;
}
