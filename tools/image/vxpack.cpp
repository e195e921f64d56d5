// vxpack: makes a finished application from the engine and an image.
//   vxpack --engine vxengine.exe --image app.img [--pool-entry FILE]... [--plugin FILE.dll]... -o app.exe
//   vxpack --image app.img [--pool-entry FILE]... [--plugin FILE.dll]... --loose DIR
// The first form appends the image (and the resource pool, when entries are
// given) to a copy of the engine and fills its locator resource; the second
// writes the loose files code1.dat ... data2.dat (and data3.dat). Each
// --plugin DLL is embedded in the image's data section as a plug-in record,
// in the order given, under its file name.
#include <sys/stat.h>

#include <cstdio>
#include <exception>
#include <new>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/loader/image_format.h"
#include "tools/image/image_file.h"
#include "tools/image/pe_resource.h"
#include "tools/image/plugin_embed.h"

namespace {

int Fail(const std::string& what) {
  std::fprintf(stderr, "vxpack: %s\n", what.c_str());
  return 1;
}

// count, then each entry's offset from the end of the offset table, big-endian.
std::vector<uint8_t> BuildPool(const std::vector<std::vector<uint8_t>>& entries) {
  std::vector<uint8_t> out;
  auto be = [&](uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(uint8_t(v >> s));
  };
  be(uint32_t(entries.size()));
  uint32_t offset = 0;
  for (const auto& e : entries) {
    be(offset);
    offset += uint32_t(e.size());
  }
  for (const auto& e : entries) out.insert(out.end(), e.begin(), e.end());
  return out;
}

}  // namespace

static int Run(int argc, char** argv) {
  std::string engine, imagePath, output, loose, error;
  std::vector<std::vector<uint8_t>> poolEntries;
  std::vector<vxtools::PluginFile> plugins;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (i + 1 >= argc) return Fail("option " + a + " needs a value");
    std::string v = argv[++i];
    if (a == "--engine") engine = v;
    else if (a == "--image") imagePath = v;
    else if (a == "-o") output = v;
    else if (a == "--loose") loose = v;
    else if (a == "--pool-entry") {
      std::vector<uint8_t> e;
      if (!vxtools::ReadFileBytes(v, &e, &error)) return Fail(error);
      poolEntries.push_back(std::move(e));
    } else if (a == "--plugin") {
      vxtools::PluginFile p;
      size_t slash = v.find_last_of("/\\");
      p.name = slash == std::string::npos ? v : v.substr(slash + 1);
      if (!vxtools::ReadFileBytes(v, &p.bytes, &error)) return Fail(error);
      plugins.push_back(std::move(p));
    } else {
      return Fail("unknown option " + a);
    }
  }
  if (imagePath.empty() || (output.empty() == loose.empty()) || (!output.empty() && engine.empty())) {
    std::fprintf(stderr,
                 "usage: vxpack --engine vxengine.exe --image app.img [--pool-entry FILE]... [--plugin FILE.dll]... -o app.exe\n"
                 "       vxpack --image app.img [--pool-entry FILE]... [--plugin FILE.dll]... --loose DIR\n");
    return 2;
  }
  std::vector<uint8_t> imageBytes;
  vxtools::ImageFile image;
  if (!vxtools::ReadFileBytes(imagePath, &imageBytes, &error)) return Fail(error);
  if (!vxtools::ParseImage(imageBytes, 0, &image, &error)) return Fail(imagePath + ": " + error);
  if (!vxtools::EmbedPlugins(&image, plugins, &error)) return Fail(imagePath + ": " + error);
  bool hasPool = !poolEntries.empty();

  if (!loose.empty()) {
    for (int s = 0; s < 4; ++s) {
      if (!vxtools::WriteFileBytes(loose + "/" + vx::image::kSectionFile[s], image.section[s], &error)) return Fail(error);
    }
    if (hasPool && !vxtools::WriteFileBytes(loose + "/" + vx::image::kPoolFile, BuildPool(poolEntries), &error)) {
      return Fail(error);
    }
    return 0;
  }

  std::vector<uint8_t> out;
  if (!vxtools::ReadFileBytes(engine, &out, &error)) return Fail(error);
  uint32_t at, size;
  if (!vxtools::FindPeResource(out, "PICKLE", vx::image::kLocatorId, &at, &size, &error)) return Fail(engine + ": " + error);
  if (size < vx::image::kLocatorSize || std::memcmp(&out[at], "PICK", 4) != 0) {
    return Fail(engine + ": the locator resource is already filled (an application, not the engine)");
  }
  std::vector<uint8_t> serialized = vxtools::SerializeImage(image);
  uint32_t imageOffset = uint32_t(out.size());
  out.insert(out.end(), serialized.begin(), serialized.end());
  uint32_t poolOffset = vx::image::kNoPool;
  if (hasPool) {
    poolOffset = uint32_t(out.size());
    std::vector<uint8_t> pool = BuildPool(poolEntries);
    out.insert(out.end(), pool.begin(), pool.end());
  }
  vx::image::WriteU32(&out[at], imageOffset);
  vx::image::WriteU32(&out[at + 4], poolOffset);
  if (!vxtools::WriteFileBytes(output, out, &error)) return Fail(error);
  chmod(output.c_str(), 0755);
  return 0;
}

// The tools read outside input: whatever goes wrong ends with a message and
// status 1, never an abort.
int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "vxpack: out of memory (is an input damaged?)\n");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vxpack: %s\n", e.what());
  }
  return 1;
}
