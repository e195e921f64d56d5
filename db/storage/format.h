// The database file's fixed layout: header, page and item offsets, page kinds,
// and the big-endian accessors every layer of the engine reads them with.
#pragma once
#include <cstdint>

namespace vx {
namespace db {

constexpr uint32_t kFileMagic = 0xFEEDDBDBu;
constexpr uint32_t kFileVersion = 1;
constexpr int32_t kHeaderSize = 64;
constexpr int32_t kPageSize = 8192;
constexpr int32_t kPageHeaderSize = 18;
constexpr int32_t kItemAreaSize = kPageSize - kPageHeaderSize;  // 8174 (0x1FEE)
static_assert(kItemAreaSize == 0x1FEE, "item area size");

// File header word offsets.
constexpr int kHeaderMagic = 0;
constexpr int kHeaderVersion = 4;
constexpr int kHeaderGeneration = 8;
constexpr int kHeaderTransactionFlag = 12;
constexpr int kHeaderIdCounter = 16;
constexpr int kHeaderCatalogRoot = 20;

// Page header offsets.
constexpr int kPageTag = 0;
constexpr int kPageOrigin = 4;
constexpr int kPageGeneration = 8;
constexpr int kPageNextChanged = 12;
constexpr int kPageUsed = 16;

constexpr uint32_t kCatalogLeaf = 0xBEEF0002u;
constexpr uint32_t kTableLeaf = 0xBEEF0003u;
constexpr uint32_t kInteriorNode = 0x0001BEEFu;
constexpr uint32_t kChainEnd = 0xFFFFFFFFu;

// Item: u16 length (header included), state byte, 24-bit generation, payload.
constexpr int32_t kItemHeaderSize = 6;
constexpr uint8_t kItemLive = 0x41;  // "A"
constexpr uint8_t kItemDead = 0x44;  // "D"
// Separator payload: u16 entry count, u32 child page, key bytes.
constexpr int32_t kSeparatorHeaderSize = kItemHeaderSize + 6;
// Catalog payload: u32 tree number, u32 root page, u32 name length, name.
constexpr int32_t kCatalogHeaderSize = kItemHeaderSize + 12;

inline uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }
inline uint32_t Get24(const uint8_t* p) { return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]; }
inline uint32_t Get32(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}
inline void Put16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v >> 8);
  p[1] = static_cast<uint8_t>(v);
}
inline void Put24(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v >> 16);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v);
}
inline void Put32(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v >> 24);
  p[1] = static_cast<uint8_t>(v >> 16);
  p[2] = static_cast<uint8_t>(v >> 8);
  p[3] = static_cast<uint8_t>(v);
}

inline int64_t PageOffset(uint32_t n) { return kHeaderSize + int64_t(n) * kPageSize; }

}  // namespace db
}  // namespace vx
