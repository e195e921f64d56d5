// vxdump: prints an application image (an image file, or a packed executable
// whose locator resource points at one): its sections, imports with their
// call-site counts, data fix-ups and relocation runs. It reads the image with
// the engine's own decoders and reports damage the way the loader would see it.
//   vxdump app.img | app.exe
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/loader/image_format.h"
#include "tools/image_file.h"
#include "tools/pe_resource.h"

namespace {

namespace img = vx::image;

// Walks the streams in the order the linker fills them and goes on after damage, so one run shows
// as much as possible. The result is the exit status: 1 if a call-site chain, an import record, a
// fix-up or a relocation run is damaged, else 0.
int Dump(const vxtools::ImageFile& image) {
  int status = 0;
  for (int s = 0; s < 4; ++s) std::printf("%-18s %u bytes\n", img::kSectionTitle[s], unsigned(image.section[s].size()));
  const std::vector<uint8_t>& code = image.section[img::kCode];
  const std::vector<uint8_t>& data = image.section[img::kData];
  if (data.size() >= img::kMinDataLength) {
    std::printf("entry routine      code offset 0x%x\n", img::ReadU32(&data[img::kEntryWord]));
    std::printf("descriptor         data offset 0x%x\n", img::ReadU32(&data[img::kDescriptorWord]));
  }

  // One bitmap serves all the imports, so a site reached by two different chains is noticed as
  // well as a chain that loops. The extra byte keeps the vector from being empty.
  std::vector<uint8_t> claimed(img::ClaimBitmapSize(uint32_t(code.size())) + 1, 0);
  const std::vector<uint8_t>& imports = image.section[img::kImports];
  img::ImportReader reader(imports.data(), uint32_t(imports.size()));
  img::ImportRecord r;
  std::vector<uint32_t> fixups;
  std::printf("imports\n");
  while (reader.Next(&r)) {
    if (r.kind == img::ImportRecord::Fixup) {
      // Fix-ups share the stream with the imports; they are set aside here and printed under their
      // own heading.
      fixups.push_back(r.value);
      continue;
    }
    uint32_t count = 0, bad = 0;
    img::SiteError e = img::CountChain(code.data(), uint32_t(code.size()), claimed.data(), r.value, &count, &bad);
    const char* kind = img::ClassifyImport(r.name, r.nameLength) == img::ImportKind::Runtime   ? "runtime"
                       : img::ClassifyImport(r.name, r.nameLength) == img::ImportKind::Library ? "library"
                                                                                               : "deferred";
    // The name is printed by its length, because it lies in the stream without a terminator.
    std::printf("  %-8s %.*s: %u call site%s", kind, int(r.nameLength), r.name, count, count == 1 ? "" : "s");
    if (e != img::SiteError::None) {
      std::printf(" (DAMAGED: %s at code offset 0x%x)", e == img::SiteError::Outside ? "outside the code" : "loops or reuses a site", bad);
      status = 1;
    }
    std::printf("\n");
  }
  if (reader.Damaged()) {
    std::printf("  DAMAGED: a record is cut short at byte %u\n", reader.Position());
    status = 1;
  }
  std::printf("data fix-ups: %u\n", unsigned(fixups.size()));
  for (uint32_t f : fixups) {
    // The size test comes first so that the subtraction cannot wrap. A fix-up patches four bytes:
    // in code of 10 bytes, offset 6 is the last one inside.
    bool inside = code.size() >= 4 && f <= code.size() - 4;
    std::printf("  code offset 0x%x%s\n", f, inside ? "" : " (DAMAGED: outside the code)");
    if (!inside) status = 1;
  }

  std::printf("relocations\n");
  const std::vector<uint8_t>& rel = image.section[img::kRelocations];
  uint64_t cursor = 0;
  // Stops before an odd last byte, which cannot form a word.
  for (size_t i = 0; i + 1 < rel.size(); i += 2) {
    uint16_t w = uint16_t(rel[i] | rel[i + 1] << 8);
    img::RelocationWord d = img::DecodeRelocation(w);
    switch (d.kind) {
      case img::RelocationWord::Skip:
        cursor += d.amount;
        break;
      case img::RelocationWord::CodeRun:
      case img::RelocationWord::DataRun:
        std::printf("  data offset 0x%llx: %u word%s + %s base%s\n", (unsigned long long)cursor, d.amount,
                    d.amount == 1 ? "" : "s", d.kind == img::RelocationWord::CodeRun ? "code" : "data",
                    cursor + 4ull * d.amount > data.size() ? " (DAMAGED: past the data section)" : "");
        // The amount counts four-byte words: a run of 3 at 0x20 ends at 0x2c, and is damaged if
        // the data is shorter than that. The 64-bit cursor keeps the sum from wrapping.
        if (cursor + 4ull * d.amount > data.size()) status = 1;
        cursor += 4ull * d.amount;
        break;
      // The cursor stays where it is, so later runs are not shifted.
      case img::RelocationWord::Ignored:
        std::printf("  word %u: 0x%04x ignored\n", unsigned(i / 2), w);
        break;
    }
  }
  // EncodeRelocations ends its stream exactly at the data length, so for the linker's images the
  // two numbers agree. A difference is only shown and does not change the status.
  std::printf("  cursor ends at data offset 0x%llx of 0x%x\n", (unsigned long long)cursor, unsigned(data.size()));
  return status;
}

}  // namespace

// Exit status 2 is wrong usage and 1 a file that cannot be read or parsed; otherwise Dump decides.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: vxdump app.img|app.exe\n");
    return 2;
  }
  std::vector<uint8_t> bytes;
  std::string error;
  if (!vxtools::ReadFileBytes(argv[1], &bytes, &error)) {
    std::fprintf(stderr, "vxdump: %s\n", error.c_str());
    return 1;
  }
  size_t offset = 0;
  // MZ marks an executable, where the locator resource tells the image's offset. Anything else is
  // parsed as an image from offset 0.
  if (bytes.size() >= 2 && bytes[0] == 'M' && bytes[1] == 'Z') {
    uint32_t at, size;
    if (!vxtools::FindPeResource(bytes, "PICKLE", img::kLocatorId, &at, &size, &error)) {
      std::fprintf(stderr, "vxdump: %s: %s\n", argv[1], error.c_str());
      return 1;
    }
    img::Locator l = img::ParseLocator(&bytes[at], size);
    // An executable without an appended image is a valid setup, so this ends with status 0.
    if (l.imageOffset == 0) {
      std::printf("no image appended: the engine reads the loose files\n");
      return 0;
    }
    offset = l.imageOffset;
    std::printf("image at file offset 0x%x, resource pool %s\n", l.imageOffset,
                l.poolOffset == img::kNoPool ? "none" : l.poolOffset == 0 ? "in data3.dat" : "appended");
  }
  vxtools::ImageFile image;
  if (!vxtools::ParseImage(bytes, offset, &image, &error)) {
    std::fprintf(stderr, "vxdump: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  return Dump(image);
}
