// Windows bitmap files read and written without a device: a file's headers are
// checked against its size and sane limits, and its pixels are put in the one
// packed form the runtime keeps (a 40-byte header, the colour masks of
// bit-field files, a full palette, uncompressed rows). Both builds fuzz it.
#pragma once
#include <cstddef>
#include <cstdint>

namespace vx {

// No side of a picture read from a file is longer, and no file's pixels take
// more bytes: a hostile header cannot ask for a huge allocation.
constexpr int32_t kBmpMaxSide = 32767;
constexpr int64_t kBmpMaxPixelBytes = int64_t(256) << 20;

constexpr int32_t kBmpFileHeaderSize = 14;
constexpr int32_t kBmpInfoHeaderSize = 40;

// Where the parts of a checked file are, and the packed form it becomes.
struct BmpLayout {
  int32_t width = 0;
  int32_t height = 0;          // negative for top-down rows, as in the file
  int32_t bits = 0;            // 1, 4, 8, 16, 24 or 32
  uint32_t compression = 0;    // of the file: 0 plain, 1 RLE8, 2 RLE4, 3 bit fields
  int32_t rowBytes = 0;        // of the uncompressed rows
  int32_t paletteEntries = 0;  // of the packed form: 2^bits up to 8 bits, else 0
  // In the file.
  uint32_t headerSize = 0;     // 12, 40, 52, 56, 108 or 124
  uint32_t paletteOffset = 0;  // from the file's start
  int32_t filePaletteEntries = 0;
  uint32_t masksOffset = 0;    // the three bit-field masks, or 0
  uint32_t pixelOffset = 0;
  uint32_t pixelBytes = 0;     // the compressed stream, or the rows
  int32_t xPerMeter = 2834, yPerMeter = 2834;
  // The packed form.
  int32_t packedHeaderBytes = 0;  // 40, or 52 with the masks
  int32_t imageBytes = 0;         // rowBytes * |height|
  // The header, masks and palette; the rows follow them.
  int32_t InfoSize() const { return packedHeaderBytes + paletteEntries * 4; }
  int32_t PackedSize() const { return InfoSize() + imageBytes; }
  bool Compressed() const { return compression == 1 || compression == 2; }
};

// Checks a whole file held in memory. False for anything that is not a
// bitmap this reader takes whole: a wrong tag, unknown header, depth or
// compression, sizes past the limits, or parts that lie outside the file.
bool CheckBmpFile(const uint8_t* file, size_t size, BmpLayout* layout);
// The same with only the file's first `have` bytes held, of fileSize: the
// headers, masks and palette must be among them; the rows need only lie in
// the file. A compressed stream must then be read whole before its rows
// are expanded.
bool CheckBmpHead(const uint8_t* head, size_t have, size_t fileSize, BmpLayout* layout);

// Writes the packed form of a checked file into out (layout.PackedSize()
// bytes). Compressed rows are expanded; a stream that ends early or runs
// past the picture leaves the rest at palette index 0.
void WritePackedBitmap(const uint8_t* file, size_t size, const BmpLayout& layout, uint8_t* out);

// Writes only the rows (imageBytes), expanded when compressed, from a file
// held in memory at least up to its pixels' end.
void WritePackedRows(const uint8_t* file, const BmpLayout& layout, uint8_t* rows);
// Writes only the packed form's header, masks and palette (InfoSize bytes),
// from a file whose first bytes are checked.
void WritePackedHeader(const uint8_t* file, const BmpLayout& layout, uint8_t* out);

// The palette bytes a packed bitmap of this depth carries when its header
// gives no count: 8 at 1 bit, 16 at 2, 64 at 4, 1024 at 8, else 0.
int32_t PackedPaletteBytes(int32_t bits);

// Checks a packed bitmap (header, palette, rows) the runtime is handed and
// answers its parts; the same limits as for files. False when it is not one.
bool CheckPackedBitmap(const uint8_t* packed, size_t size, BmpLayout* layout);

// The 14-byte file header written before a packed bitmap of this layout:
// "BM", the file size, two zero words, the pixel offset.
void WriteBmpFileHeader(const BmpLayout& packed, uint8_t out[kBmpFileHeaderSize]);

}  // namespace vx
