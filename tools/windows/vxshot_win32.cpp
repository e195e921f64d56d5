// vxshot: a screenshot of the display a packed application runs on, written
// as a PNG. A Win32 program run under the same Wine prefix and display:
//   vxshot OUT.png [--after MS] [--window TITLE]
// It waits MS milliseconds (default 1000), copies the screen (or, with
// --window TITLE, the window of that title) into a DIB and writes it with its
// own small deflate coder, so it needs no library.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {
// Captures the screen, or the visible part of one window, and builds a compressed PNG in memory
// before opening the output file. main clips the rectangle, copies it and gathers RGB rows;
// Deflate turns them into literals and back references, and Chunk frames the result. PutSymbol,
// PutLength and PutDistance choose the codes, and all of them write through one BitWriter. That
// writer holds an unfinished byte, so nothing else may be appended to the stream until it is
// flushed.
uint32_t Crc(const unsigned char* p, size_t n, uint32_t crc = 0) {
  static uint32_t table[256];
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
  Be32(png, static_cast<uint32_t>(data.size()));
  size_t start = png.size();
  png.insert(png.end(), type, type + 4);
  png.insert(png.end(), data.begin(), data.end());
  Be32(png, Crc(&png[start], png.size() - start));
}

// Writes bits least significant first, as deflate does.
class BitWriter {
 public:
  explicit BitWriter(std::vector<unsigned char>& out) : out_(out) {}
  // Fills byte_ from its lowest free bit and hands it on when eight bits are in. Put(1, 1) and
  // then Put(1, 2) leave byte_ at 3 with three bits used. A count of 0 writes nothing, which codes
  // without extra bits rely on.
  void Put(uint32_t bits, int count) {
    for (int i = 0; i < count; ++i) {
      if ((bits >> i) & 1) byte_ |= static_cast<unsigned char>(1u << used_);
      if (++used_ == 8) Flush();
    }
  }
  // Huffman codes go most significant bit first.
  void PutCode(uint32_t code, int length) {
    for (int i = length - 1; i >= 0; --i) Put((code >> i) & 1, 1);
  }
  // Pads a partial byte with zero bits at the top; on a byte boundary it adds nothing.
  void Flush() {
    if (!used_) return;
    out_.push_back(byte_);
    byte_ = 0;
    used_ = 0;
  }

 private:
  std::vector<unsigned char>& out_;
  unsigned char byte_ = 0;
  int used_ = 0;
};

// The fixed Huffman code of a literal or length symbol.
void PutSymbol(BitWriter& w, int sym) {
  // The four ranges have different code lengths. The byte 65 becomes 0x71 in 8 bits, and the end
  // symbol 256 becomes seven zero bits.
  if (sym < 144) w.PutCode(0x30 + sym, 8);
  else if (sym < 256) w.PutCode(0x190 + sym - 144, 9);
  else if (sym < 280) w.PutCode(sym - 256, 7);
  else w.PutCode(0xC0 + sym - 280, 8);
}

// Picks the largest base not above the length and writes the remainder as extra bits. Length 20
// takes base 19 at index 12: symbol 269, then 1 in two bits. The length must be 3 to 258, since a
// smaller one would run the search off the front of the table.
void PutLength(BitWriter& w, int length) {
  static const int base[] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27, 31,
                             35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
  static const int extra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
  int i = 28;
  while (base[i] > length) --i;
  PutSymbol(w, 257 + i);
  w.Put(static_cast<uint32_t>(length - base[i]), extra[i]);
}

// Works like PutLength for distances 1 to 32768, but its codes are plain 5-bit numbers. Distance
// 100 takes base 97 at index 13 and leaves a remainder of 3.
void PutDistance(BitWriter& w, int distance) {
  static const int base[] = {1, 2, 3, 4, 5, 7, 9, 13, 17, 25, 33, 49, 65, 97, 129, 193,
                             257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
  int i = 29;
  while (base[i] > distance) --i;
  w.PutCode(static_cast<uint32_t>(i), 5);
  // From index 4 on, every second code gains an extra bit; index 13 has five, enough for 97 to
  // 128.
  w.Put(static_cast<uint32_t>(distance - base[i]), i < 4 ? 0 : i / 2 - 1);
}

// A zlib stream of one fixed-Huffman block, with matches found by a hash of
// three bytes (screens are mostly flat colour: long runs compress well).
std::vector<unsigned char> Deflate(const std::vector<unsigned char>& raw) {
  std::vector<unsigned char> z = {0x78, 0x01};
  BitWriter w(z);
  w.Put(1, 1);  // the last block
  w.Put(1, 2);  // fixed Huffman codes
  const size_t n = raw.size();
  // Holds the latest position for each hash value, or -1. There is no chain of older positions, so
  // one candidate is tried per step.
  std::vector<int32_t> head(1 << 15, -1);
  // Reads three bytes, so callers must make sure that i + 2 is below n. The mask keeps the result
  // inside head.
  auto hash = [&](size_t i) { return ((raw[i] << 10) ^ (raw[i + 1] << 5) ^ raw[i + 2]) & 0x7FFF; };
  size_t i = 0;
  while (i < n) {
    int best = 0, distance = 0;
    if (i + 2 < n) {
      int h = hash(i);
      // Read before the slot is overwritten, or the position would find itself at distance 0.
      int32_t candidate = head[h];
      head[h] = static_cast<int32_t>(i);
      if (candidate >= 0 && i - static_cast<size_t>(candidate) <= 32768) {
        // A match may run into the bytes it is producing. Ten equal bytes become one literal and
        // then length 9 at distance 1.
        size_t limit = n - i < 258 ? n - i : 258;
        size_t k = 0;
        while (k < limit && raw[static_cast<size_t>(candidate) + k] == raw[i + k]) ++k;
        // Different bytes can share a hash, so the comparison decides; fewer than three equal
        // bytes have no length code.
        if (k >= 3) {
          best = static_cast<int>(k);
          distance = static_cast<int>(i - static_cast<size_t>(candidate));
        }
      }
    }
    if (best) {
      PutLength(w, best);
      PutDistance(w, distance);
      // Positions inside the match are entered too, so later data can refer to them. Position i is
      // already in the table.
      for (size_t k = 1; k < static_cast<size_t>(best) && i + k + 2 < n; ++k) head[hash(i + k)] = static_cast<int32_t>(i + k);
      i += static_cast<size_t>(best);
    } else {
      PutSymbol(w, raw[i]);
      ++i;
    }
  }
  PutSymbol(w, 256);
  // The checksum after the block has to start on a byte boundary.
  w.Flush();
  uint32_t a = 1, b = 0;
  for (unsigned char c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  Be32(z, (b << 16) | a);
  return z;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: vxshot OUT.png [--after MS] [--window TITLE]\n");
    return 2;
  }
  int after = 1000;
  const char* title = nullptr;
  for (int i = 2; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--after") == 0) after = std::atoi(argv[i + 1]);
    if (std::strcmp(argv[i], "--window") == 0) title = argv[i + 1];
  }
  if (after > 0) Sleep(static_cast<DWORD>(after));
  int x0 = 0, y0 = 0, w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
  if (title) {
    // A null class name leaves the title alone to decide. The search follows the wait, so a window
    // opened meanwhile is found.
    HWND window = FindWindowA(nullptr, title);
    RECT r;
    if (!window || !GetWindowRect(window, &r)) {
      std::fprintf(stderr, "vxshot: no window titled %s\n", title);
      return 1;
    }
    x0 = r.left < 0 ? 0 : r.left;
    y0 = r.top < 0 ? 0 : r.top;
    // w and h still hold the screen size on the right-hand side, and the origin is already
    // clipped. On a screen 1024 wide, a window from -10 to 200 gives x0 = 0 and w = 200; one from
    // 1100 to 1300 gives -76 and is refused below.
    w = (r.right < w ? r.right : w) - x0;
    h = (r.bottom < h ? r.bottom : h) - y0;
    if (w <= 0 || h <= 0) {
      std::fprintf(stderr, "vxshot: the window is off the screen\n");
      return 1;
    }
  }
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
  // The source is the screen and not the window, so whatever covers the window is in the picture
  // as well.
  BitBlt(mem, 0, 0, w, h, screen, x0, y0, SRCCOPY);
  GdiFlush();
  std::vector<unsigned char> raw;
  raw.reserve(static_cast<size_t>(h) * (1 + 3 * static_cast<size_t>(w)));
  const unsigned char* p = static_cast<const unsigned char*>(bits);
  for (int y = 0; y < h; ++y) {
    raw.push_back(0);
    for (int x = 0; x < w; ++x) {
      const unsigned char* px = p + (static_cast<size_t>(y) * w + x) * 4;
      raw.push_back(px[2]);
      raw.push_back(px[1]);
      raw.push_back(px[0]);
    }
  }
  // A bitmap cannot be deleted properly while it is selected into a device context.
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
  Chunk(png, "IDAT", Deflate(raw));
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
