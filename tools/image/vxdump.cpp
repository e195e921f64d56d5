// vxdump: prints an application image (an image file, or a packed executable
// whose locator resource points at one): its sections, imports with their
// call-site counts, data fix-ups and relocation runs. It reads the image with
// the engine's own decoders and reports damage the way the loader would see it.
//   vxdump app.img | app.exe
#include <cstdio>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "tools/image/image_dump.h"
#include "tools/image/image_file.h"

static int Run(int argc, char** argv) {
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
  return vxtools::DumpImageBytes(bytes, argv[1], stdout, stderr);
}

// The tools read outside input: whatever goes wrong ends with a message and
// status 1, never an abort.
int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "vxdump: out of memory (is an input damaged?)\n");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vxdump: %s\n", e.what());
  }
  return 1;
}
