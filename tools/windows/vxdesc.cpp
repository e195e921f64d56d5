// vxdesc: window descriptions between their readable source form and the
// description an image carries.
//   vxdesc compile in.vxw -o out.bin          the description bytes
//   vxdesc asm in.vxw --symbol NAME -o out.S  an assembler data file defining NAME
//   vxdesc dump in.bin                        the readable form of a description
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/windows/window_source.h"

namespace {
int Usage() {
  std::cerr << "usage: vxdesc compile IN.vxw -o OUT.bin | vxdesc asm IN.vxw --symbol NAME -o OUT.S | vxdesc dump IN.bin\n";
  return 2;
}

bool ReadFile(const std::string& path, std::string* out) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return false;
  std::stringstream s;
  s << f.rdbuf();
  *out = s.str();
  return true;
}

bool Parse(const std::string& path, vxtools::WindowSource* w) {
  std::string text, error;
  if (!ReadFile(path, &text)) {
    std::cerr << "vxdesc: cannot read " << path << "\n";
    return false;
  }
  if (!vxtools::ParseWindowSource(text, w, &error)) {
    std::cerr << path << ": " << error << "\n";
    return false;
  }
  for (const std::string& warning : vxtools::CheckPropertyNames(*w)) {
    std::cerr << path << ": warning: " << warning << "\n";
  }
  return true;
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
  if (a[0] == "dump") {
    std::string text, error;
    if (!ReadFile(a[1], &text)) {
      std::cerr << "vxdesc: cannot read " << a[1] << "\n";
      return 1;
    }
    vxtools::WindowSource w;
    if (!vxtools::DecodeWindowDescription(std::vector<unsigned char>(text.begin(), text.end()), &w, &error)) {
      std::cerr << a[1] << ": damaged description: " << error << "\n";
      return 1;
    }
    std::cout << vxtools::FormatWindowSource(w);
    return 0;
  }
  if ((a[0] != "compile" && a[0] != "asm") || out.empty() || (a[0] == "asm" && symbol.empty())) return Usage();
  vxtools::WindowSource w;
  if (!Parse(a[1], &w)) return 1;
  std::vector<unsigned char> d = vxtools::EncodeWindowDescription(w);
  std::ofstream f(out, std::ios::binary);
  if (a[0] == "compile") {
    f.write(reinterpret_cast<const char*>(d.data()), static_cast<std::streamsize>(d.size()));
  } else {
    f << "# Made by vxdesc from " << a[1] << "\n  .data\n  .balign 4\n  .globl _" << symbol << "\n_" << symbol << ":\n";
    for (size_t i = 0; i < d.size(); ++i) {
      f << (i % 16 == 0 ? "  .byte " : ",") << static_cast<unsigned>(d[i]);
      if (i % 16 == 15 || i + 1 == d.size()) f << "\n";
    }
  }
  if (!f) {
    std::cerr << "vxdesc: cannot write " << out << "\n";
    return 1;
  }
  return 0;
}
