// vxdump's reading of an image or a packed executable, and its report.
#include "tools/image/image_dump.h"

#include <cstring>
#include <string>

#include "runtime/loader/image_format.h"
#include "tools/image/image_file.h"
#include "tools/image/pe_resource.h"

namespace vxtools {

namespace {

namespace img = vx::image;

// Prints the whole report even when it meets damage: each check only sets status to 1 and reading
// goes on, so one run shows all the problems it can find.
int DumpSections(const vxtools::ImageFile& image, FILE* out) {
  int status = 0;
  for (int s = 0; s < 4; ++s) std::fprintf(out, "%-18s %u bytes\n", img::kSectionTitle[s], unsigned(image.section[s].size()));
  const std::vector<uint8_t>& code = image.section[img::kCode];
  const std::vector<uint8_t>& data = image.section[img::kData];
  // Data too short to hold these two words is not read; their lines are simply left out.
  if (data.size() >= img::kMinDataLength) {
    std::fprintf(out, "entry routine      code offset 0x%x\n", img::ReadU32(&data[img::kEntryWord]));
    std::fprintf(out, "descriptor         data offset 0x%x\n", img::ReadU32(&data[img::kDescriptorWord]));
  }

  // One bitmap serves all the import chains, so a call site reached from two imports is noticed as
  // well as a chain that loops. The extra byte keeps the buffer non-empty even for an empty code
  // section.
  std::vector<uint8_t> claimed(img::ClaimBitmapSize(uint32_t(code.size())) + 1, 0);
  const std::vector<uint8_t>& imports = image.section[img::kImports];
  img::ImportReader reader(imports.data(), uint32_t(imports.size()));
  img::ImportRecord r;
  std::vector<uint32_t> fixups;
  std::fprintf(out, "imports\n");
  while (reader.Next(&r)) {
    // Fix-ups share the record stream with the imports. They are set aside here and reported
    // together once the import list is complete.
    if (r.kind == img::ImportRecord::Fixup) {
      fixups.push_back(r.value);
      continue;
    }
    uint32_t count = 0, bad = 0;
    img::SiteError e = img::CountChain(code.data(), uint32_t(code.size()), claimed.data(), r.value, &count, &bad);
    const char* kind = img::ClassifyImport(r.name, r.nameLength) == img::ImportKind::Runtime   ? "runtime"
                       : img::ClassifyImport(r.name, r.nameLength) == img::ImportKind::Library ? "library"
                                                                                               : "deferred";
    // The name is printed by its stored length, so it does not need a terminating zero.
    std::fprintf(out, "  %-8s %.*s: %u call site%s", kind, int(r.nameLength), r.name, count, count == 1 ? "" : "s");
    if (e != img::SiteError::None) {
      std::fprintf(out, " (DAMAGED: %s at code offset 0x%x)", e == img::SiteError::Outside ? "outside the code" : "loops or reuses a site", bad);
      status = 1;
    }
    std::fprintf(out, "\n");
  }
  // Next also returns false when a record is cut short; Damaged tells that apart from the normal
  // end.
  if (reader.Damaged()) {
    std::fprintf(out, "  DAMAGED: a record is cut short at byte %u\n", reader.Position());
    status = 1;
  }
  std::fprintf(out, "data fix-ups: %u\n", unsigned(fixups.size()));
  for (uint32_t f : fixups) {
    // A fix-up needs four bytes inside the code: with 10 bytes the last valid offset is 6. The
    // size is tested first because the unsigned subtraction would wrap for shorter code.
    bool inside = code.size() >= 4 && f <= code.size() - 4;
    std::fprintf(out, "  code offset 0x%x%s\n", f, inside ? "" : " (DAMAGED: outside the code)");
    if (!inside) status = 1;
  }

  std::fprintf(out, "relocations\n");
  const std::vector<uint8_t>& rel = image.section[img::kRelocations];
  // The 64-bit cursor keeps the sum of many runs from wrapping round and passing the bounds
  // checks.
  uint64_t cursor = 0;
  for (size_t i = 0; i + 1 < rel.size(); i += 2) {
    // Words are stored low byte first: the bytes 0x34 0x12 give 0x1234.
    uint16_t w = uint16_t(rel[i] | rel[i + 1] << 8);
    img::RelocationWord d = img::DecodeRelocation(w);
    switch (d.kind) {
      case img::RelocationWord::Skip:
        cursor += d.amount;
        break;
      case img::RelocationWord::CodeRun:
      case img::RelocationWord::DataRun:
        std::fprintf(out, "  data offset 0x%llx: %u word%s + %s base%s\n", (unsigned long long)cursor, d.amount,
                    d.amount == 1 ? "" : "s", d.kind == img::RelocationWord::CodeRun ? "code" : "data",
                    cursor + 4ull * d.amount > data.size() ? " (DAMAGED: past the data section)" : "");
        // A run covers four bytes per word: 3 words at 0x10 end at 0x1C, which is too far for a
        // data section of 0x1A bytes. The cursor moves on even then, so the later offsets are
        // still reported.
        if (cursor + 4ull * d.amount > data.size()) status = 1;
        cursor += 4ull * d.amount;
        break;
      case img::RelocationWord::Ignored:
        std::fprintf(out, "  word %u: 0x%04x ignored\n", unsigned(i / 2), w);
        break;
    }
  }
  std::fprintf(out, "  cursor ends at data offset 0x%llx of 0x%x\n", (unsigned long long)cursor, unsigned(data.size()));
  return status;
}

}  // namespace

int DumpImageBytes(const std::vector<uint8_t>& bytes, const char* name, FILE* out, FILE* err) {
  std::string error;
  size_t offset = 0;
  // The "MZ" signature marks an executable, whose locator resource gives the image's offset. Any
  // other input is read as an image that starts at byte 0.
  if (bytes.size() >= 2 && bytes[0] == 'M' && bytes[1] == 'Z') {
    uint32_t at, size;
    if (!vxtools::FindPeResource(bytes, "PICKLE", img::kLocatorId, &at, &size, &error)) {
      std::fprintf(err, "vxdump: %s: %s\n", name, error.c_str());
      return 1;
    }
    img::Locator l = img::ParseLocator(&bytes[at], size);
    // An executable without an appended image is a valid case, so the status is 0.
    if (l.imageOffset == 0) {
      std::fprintf(out, "no image appended: the engine reads the loose files\n");
      return 0;
    }
    offset = l.imageOffset;
    std::fprintf(out, "image at file offset 0x%x, resource pool %s\n", l.imageOffset,
                l.poolOffset == img::kNoPool ? "none" : l.poolOffset == 0 ? "in data3.dat" : "appended");
  }
  vxtools::ImageFile image;
  // The parser gets the whole file together with the offset, so nothing is copied out of a packed
  // executable first.
  if (!vxtools::ParseImage(bytes, offset, &image, &error)) {
    std::fprintf(err, "vxdump: %s: %s\n", name, error.c_str());
    return 1;
  }
  return DumpSections(image, out);
}

}  // namespace vxtools
