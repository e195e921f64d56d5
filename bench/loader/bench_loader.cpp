// Linking and relocating an image, against reading its bytes from the file.
//   loader_link: a synthetic image of 5,000 imports and 100,000 call sites
//     (and 16,384 relocated data words), linked and relocated in memory.
//   loader_first_instruction: the example application, from reading its file
//     to the moment its entry routine would be called.
// The peer in both is reading the same image bytes from the (cached) file.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/memory/memory.h"
#include "bench/bench.h"
#include "runtime/entry/entry_table.h"
#include "runtime/loader/image_format.h"
#include "runtime/loader/image_loader.h"
#include "runtime/loader/image_os.h"

namespace img = vx::image;

namespace {

using Bytes = std::vector<unsigned char>;

void* Open(const char*) { return reinterpret_cast<void*>(0x10000); }
void* Find(void*, const char*) { return reinterpret_cast<void*>(0x20000); }

void PutU32(Bytes& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}

// Code of 100,000 calls (5 bytes each), 20 per import, interleaved so that the
// chains jump all over the code, as real call sites do.
Bytes SyntheticImage() {
  const uint32_t imports = 5000, sites = 100000;
  Bytes code(sites * 5 + 16, 0x90), stream, data(8 + 16384 * 4 * 2, 0), relocations;
  std::vector<uint32_t> last(imports, 0), head(imports, 0);
  for (uint32_t s = 0; s < sites; ++s) {
    uint32_t import = s % imports, site = 16 + 5 * s + 1;
    code[site - 1] = 0xE8;
    if (last[import]) img::WriteU32(&code[last[import]], site);
    else head[import] = site;
    last[import] = site;
    img::WriteU32(&code[site], 0);
  }
  for (uint32_t i = 0; i < imports; ++i) {
    std::string name = i < uint32_t(vx::kEntryCount) ? vx::kEntryTable[i].name
                                                     : "!Xlibrary" + std::to_string(i % 8) + "!Routine" + std::to_string(i);
    stream.push_back(img::kOpNamedImport);
    PutU32(stream, head[i]);
    stream.push_back(uint8_t(name.size()));
    stream.insert(stream.end(), name.begin(), name.end());
  }
  img::WriteU32(&data[0], 0);
  auto word = [&](uint16_t w) {
    relocations.push_back(uint8_t(w));
    relocations.push_back(uint8_t(w >> 8));
  };
  word(img::kCodeRunWord);
  word(img::kDataRunWord);
  for (int k = 0; k < 16384 / 512; ++k) {  // runs of 512 words with 2,048-byte gaps
    word(uint16_t(img::kDataRunWord | 511));
    word(uint16_t(img::kSkipWord | 2047));
  }
  Bytes file;
  for (const Bytes* s : {&code, &stream, &data, &relocations}) {
    PutU32(file, uint32_t(s->size()));
    file.insert(file.end(), s->begin(), s->end());
  }
  return file;
}

bool ReadSections(const char* path, vx::ImageSections* s) {
  vx::LinkMessage m;
  if (vx::ReadAppendedImage(path, 0, s, &m)) return true;
  std::fprintf(stderr, "bench loader: %s\n", m.text);
  return false;
}

double TimeRead(const char* path) {
  return bench::Time([&] {
    vx::ImageSections s;
    if (ReadSections(path, &s)) vx::FreeImageSections(s);
  });
}

// Best of five: the sections are read before each timed run.
double TimeLink(const char* path, bool protect) {
  double best = 1e30;
  for (int run = 0; run < 5; ++run) {
    vx::ImageSections s;
    if (!ReadSections(path, &s)) return 0;
    vx::LoadedImage image;
    vx::LinkMessage m;
    double t = bench::Time(
        [&] {
          if (!vx::PrepareImage(s, {&Open, &Find}, &image, &m)) std::fprintf(stderr, "bench loader: %s\n", m.text);
          if (protect) vx::CodeMemoryProtect(image.codeMemory, image.codeMemorySize, true);
        },
        1);
    bench::Keep(image.entry);
    vx::ReleaseImage(image);
    if (t < best) best = t;
  }
  return best;
}

// Reading and preparing together, as the engine does before the first
// instruction of the entry routine.
double TimeToEntry(const char* path) {
  return bench::Time([&] {
    vx::ImageSections s;
    vx::LoadedImage image;
    vx::LinkMessage m;
    if (ReadSections(path, &s) && vx::PrepareImage(s, {&Open, &Find}, &image, &m)) {
      vx::CodeMemoryProtect(image.codeMemory, image.codeMemorySize, true);
    }
    bench::Keep(image.entry);
    vx::ReleaseImage(image);
  });
}

}  // namespace

int main() {
  const char* path = "bench_loader_synthetic.img";
  Bytes file = SyntheticImage();
  if (FILE* f = std::fopen(path, "wb")) {
    std::fwrite(file.data(), 1, file.size(), f);
    std::fclose(f);
  }
  TimeRead(path);  // warm the cache
  bench::Report("loader_link", TimeLink(path, false), "file read", TimeRead(path));
  std::remove(path);

  TimeRead(VX_EXAMPLE_IMAGE);
  bench::Report("loader_first_instruction", TimeToEntry(VX_EXAMPLE_IMAGE), "file read", TimeRead(VX_EXAMPLE_IMAGE));
  return 0;
}
