// vxdesc: window and menu bar descriptions between their readable source
// form and the description an image carries.
//   vxdesc compile in.vxw -o out.bin               the window description bytes
//   vxdesc asm in.vxw --symbol NAME -o out.S       an assembler data file defining NAME
//   vxdesc dump in.bin                             the readable form of a window description
//   vxdesc menu-compile in.vxm -o out.bin          the menu bar description bytes
//   vxdesc menu-asm in.vxm --symbol NAME -o out.S  an assembler file defining the
//                                                  menu bar project item NAME (kind 2)
//   vxdesc menu-dump in.bin                        the readable form of a menu bar description
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/windows/menu_source.h"
#include "tools/windows/window_source.h"

namespace {
int Usage() {
  std::cerr << "usage: vxdesc compile IN.vxw -o OUT.bin | vxdesc asm IN.vxw --symbol NAME -o OUT.S | vxdesc dump IN.bin\n"
               "       vxdesc menu-compile IN.vxm -o OUT.bin | vxdesc menu-asm IN.vxm --symbol NAME -o OUT.S |"
               " vxdesc menu-dump IN.bin\n";
  return 2;
}

bool ReadFile(const std::string& path, std::string* out) {
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    std::cerr << "vxdesc: cannot read " << path << "\n";
    return false;
  }
  std::stringstream s;
  s << f.rdbuf();
  *out = s.str();
  return true;
}

// The readable source of either kind, encoded.
bool Encode(const std::string& path, bool menu, std::vector<unsigned char>* bytes) {
  std::string text, error;
  if (!ReadFile(path, &text)) return false;
  bool ok;
  if (menu) {
    std::vector<vxtools::MenuSource> m;
    ok = vxtools::ParseMenuSource(text, &m, &error);
    if (ok) *bytes = vxtools::EncodeMenuDescription(m);
  } else {
    vxtools::WindowSource w;
    ok = vxtools::ParseWindowSource(text, &w, &error);
    if (ok) *bytes = vxtools::EncodeWindowDescription(w);
    if (ok) {
      for (const std::string& warning : vxtools::CheckPropertyNames(w)) {
        std::cerr << path << ": warning: " << warning << "\n";
      }
    }
  }
  if (!ok) std::cerr << path << ": " << error << "\n";
  return ok;
}

void WriteBytes(std::ostream& f, const std::vector<unsigned char>& d) {
  for (size_t i = 0; i < d.size(); ++i) {
    f << (i % 16 == 0 ? "  .byte " : ",") << static_cast<unsigned>(d[i]);
    if (i % 16 == 15 || i + 1 == d.size()) f << "\n";
  }
}
}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> a(argv + 1, argv + argc);
  if (a.size() < 2) return Usage();
  std::string out, symbol;
  for (size_t i = 2; i + 1 < a.size(); ++i) {
    if (a[i] == "-o") out = a[i + 1];
    if (a[i] == "--symbol") symbol = a[i + 1];
  }
  if (a[0] == "dump" || a[0] == "menu-dump") {
    std::string text, error;
    if (!ReadFile(a[1], &text)) return 1;
    std::vector<unsigned char> bytes(text.begin(), text.end());
    bool ok;
    std::string readable;
    if (a[0] == "dump") {
      vxtools::WindowSource w;
      ok = vxtools::DecodeWindowDescription(bytes, &w, &error);
      if (ok) readable = vxtools::FormatWindowSource(w);
    } else {
      std::vector<vxtools::MenuSource> m;
      ok = vxtools::DecodeMenuDescription(bytes, &m, &error);
      if (ok) readable = vxtools::FormatMenuSource(m);
    }
    if (!ok) {
      std::cerr << a[1] << ": damaged description: " << error << "\n";
      return 1;
    }
    std::cout << readable;
    return 0;
  }
  bool menu = a[0] == "menu-compile" || a[0] == "menu-asm";
  bool assembler = a[0] == "asm" || a[0] == "menu-asm";
  if (!(menu || a[0] == "compile" || a[0] == "asm") || out.empty() || (assembler && symbol.empty())) return Usage();
  std::vector<unsigned char> d;
  if (!Encode(a[1], menu, &d)) return 1;
  std::ofstream f(out, std::ios::binary);
  if (!assembler) {
    f.write(reinterpret_cast<const char*>(d.data()), static_cast<std::streamsize>(d.size()));
  } else {
    f << "# Made by vxdesc from " << a[1] << "\n  .data\n  .balign 4\n  .globl _" << symbol << "\n_" << symbol << ":\n";
    if (menu) f << "  .long 2, " << d.size() << "  # a menu bar project item: its kind and byte length\n";
    WriteBytes(f, d);
  }
  if (!f) {
    std::cerr << "vxdesc: cannot write " << out << "\n";
    return 1;
  }
  return 0;
}
