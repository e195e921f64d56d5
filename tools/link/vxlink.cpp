// vxlink: links i386 COFF objects into an application image.
//   vxlink -o app.img [--strict] [--entry NAME] [--descriptor NAME] a.o b.o ... [lib.a ...]
// Archives (such as the cross compiler's libgcc.a) give the members that
// define what the objects leave undefined.
// --strict: the warnings (imports the runtime lacks or has not built) are errors.
#include <cstdio>
#include <exception>
#include <new>
#include <cstring>
#include <string>
#include <vector>

#include "tools/link/archive.h"
#include "tools/link/linker.h"

static int Run(int argc, char** argv) {
  std::string output;
  vxtools::LinkOptions options;
  std::vector<vxtools::CoffObject> objects, members;
  std::string error;
  bool strict = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--strict") {
      strict = true;
    } else if ((a == "-o" || a == "--entry" || a == "--descriptor") && i + 1 < argc) {
      std::string v = argv[++i];
      (a == "-o" ? output : a == "--entry" ? options.entry : options.descriptor) = v;
    } else if (!a.empty() && a[0] == '-') {
      std::fprintf(stderr, "vxlink: unknown option %s\n", a.c_str());
      return 2;
    } else if (a.size() > 2 && a.compare(a.size() - 2, 2, ".a") == 0) {
      if (!vxtools::ReadArchive(a, &members, &error)) {
        std::fprintf(stderr, "vxlink: %s\n", error.c_str());
        return 1;
      }
    } else {
      vxtools::CoffObject o;
      if (!vxtools::ReadCoffObject(a, &o, &error)) {
        std::fprintf(stderr, "vxlink: %s\n", error.c_str());
        return 1;
      }
      objects.push_back(std::move(o));
    }
  }
  if (output.empty() || objects.empty()) {
    std::fprintf(stderr, "usage: vxlink -o app.img [--strict] [--entry NAME] [--descriptor NAME] objects... [archives.a...]\n");
    return 2;
  }
  vxtools::AddNeededMembers(&objects, members);
  vxtools::ImageFile image;
  std::vector<std::string> warnings;
  if (!vxtools::LinkObjects(objects, options, &image, &warnings, &error)) {
    std::fprintf(stderr, "vxlink: %s\n", error.c_str());
    return 1;
  }
  for (const std::string& w : warnings) std::fprintf(stderr, "vxlink: %s: %s\n", strict ? "error" : "warning", w.c_str());
  if (strict && !warnings.empty()) return 1;
  if (!vxtools::WriteFileBytes(output, vxtools::SerializeImage(image), &error)) {
    std::fprintf(stderr, "vxlink: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

// The tools read outside input: whatever goes wrong ends with a message and
// status 1, never an abort.
int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "vxlink: out of memory (is an input damaged?)\n");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vxlink: %s\n", e.what());
  }
  return 1;
}
