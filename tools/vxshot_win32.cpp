// vxshot: a screenshot of the display a packed application runs on, written
// as a PNG. A Win32 program run under the same Wine prefix and display:
//   vxshot OUT.png [--after MS]
// It waits MS milliseconds (default 1000), copies the screen into a DIB and
// writes it with stored (uncompressed) deflate blocks, so it needs no library.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {
// Captures the primary screen and builds the whole PNG in memory before the output file is opened,
// so a failed capture creates no file. main gathers rows of RGB bytes, Stored wraps them as zlib
// data, and Chunk frames each piece with its length and checksum. The PNG words and the zlib
// checksum are big-endian, which Be32 supplies. Crc fills its table on first use and inverts the
// value on entry and exit, so a result can be passed back in to continue over more bytes.
uint32_t Crc(const unsigned char* p, size_t n, uint32_t crc = 0) {
  static uint32_t table[256];
  // Entry 0 is zero even in a finished table, so entry 1 tells whether it was built.
  if (!table[1]) {
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      table[i] = c;
    }
  }
  crc = ~crc;
  for (size_t i = 0; i < n; ++i) crc = table[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

void Be32(std::vector<unsigned char>& v, uint32_t x) {
  for (int s = 24; s >= 0; s -= 8) v.push_back(static_cast<unsigned char>(x >> s));
}

void Chunk(std::vector<unsigned char>& png, const char* type, const std::vector<unsigned char>& data) {
  // The length counts the data alone, while the checksum also covers the four type letters, so
  // start is taken between the two.
  Be32(png, static_cast<uint32_t>(data.size()));
  size_t start = png.size();
  png.insert(png.end(), type, type + 4);
  png.insert(png.end(), data.begin(), data.end());
  Be32(png, Crc(&png[start], png.size() - start));
}

// A zlib stream of stored blocks.
std::vector<unsigned char> Stored(const std::vector<unsigned char>& raw) {
  std::vector<unsigned char> z = {0x78, 0x01};
  uint32_t a = 1, b = 0;
  for (unsigned char c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  size_t at = 0;
  // Runs at least once, so empty input still gets its final block. The length field has 16 bits:
  // 70000 bytes give a block of 65535 and a final one of 4465.
  do {
    size_t n = raw.size() - at > 65535 ? 65535 : raw.size() - at;
    z.push_back(at + n == raw.size() ? 1 : 0);
    z.push_back(static_cast<unsigned char>(n));
    z.push_back(static_cast<unsigned char>(n >> 8));
    // The length is repeated inverted: 4465 is 0x1171, written 71 11 8E EE.
    z.push_back(static_cast<unsigned char>(~n));
    z.push_back(static_cast<unsigned char>(~n >> 8));
    z.insert(z.end(), raw.begin() + static_cast<long>(at), raw.begin() + static_cast<long>(at + n));
    at += n;
  } while (at < raw.size());
  Be32(z, (b << 16) | a);
  return z;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: vxshot OUT.png [--after MS]\n");
    return 2;
  }
  int after = 1000;
  for (int i = 2; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--after") == 0) after = std::atoi(argv[i + 1]);
  }
  if (after > 0) Sleep(static_cast<DWORD>(after));
  int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
  HDC screen = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  BITMAPINFO bi = {};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = w;
  bi.bmiHeader.biHeight = -h;  // top row first
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!dib || !bits) {
    std::fprintf(stderr, "vxshot: no bitmap for the screen\n");
    return 1;
  }
  HGDIOBJ old = SelectObject(mem, dib);
  BitBlt(mem, 0, 0, w, h, screen, 0, 0, SRCCOPY);
  // GDI may batch drawing, so the copy has to be finished before the bits are read directly.
  GdiFlush();
  std::vector<unsigned char> raw;
  raw.reserve(static_cast<size_t>(h) * (1 + 3 * static_cast<size_t>(w)));
  const unsigned char* p = static_cast<const unsigned char*>(bits);
  for (int y = 0; y < h; ++y) {
    // A PNG row starts with its filter type; 0 means the bytes are unfiltered.
    raw.push_back(0);
    for (int x = 0; x < w; ++x) {
      // Rows of 32-bit pixels need no padding, so one index runs through the whole bitmap. A pixel
      // lies in memory as blue, green, red.
      const unsigned char* px = p + (static_cast<size_t>(y) * w + x) * 4;
      raw.push_back(px[2]);
      raw.push_back(px[1]);
      raw.push_back(px[0]);
    }
  }
  SelectObject(mem, old);
  DeleteObject(dib);
  DeleteDC(mem);
  ReleaseDC(nullptr, screen);
  std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<unsigned char> header;
  Be32(header, static_cast<uint32_t>(w));
  Be32(header, static_cast<uint32_t>(h));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB
  Chunk(png, "IHDR", header);
  Chunk(png, "IDAT", Stored(raw));
  Chunk(png, "IEND", {});
  FILE* f = std::fopen(argv[1], "wb");
  if (!f || std::fwrite(png.data(), 1, png.size(), f) != png.size()) {
    std::fprintf(stderr, "vxshot: cannot write %s\n", argv[1]);
    return 1;
  }
  std::fclose(f);
  std::printf("vxshot: %dx%d screenshot in %s\n", w, h, argv[1]);
  return 0;
}
