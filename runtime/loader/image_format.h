// The application image format and its decoders: the locator resource, the
// four length-prefixed sections, the import stream, call-site chains, data
// fix-ups and the relocation stream.
//
// Everything here works on bytes the caller owns and checks every offset
// against the section it points into, because the image is outside input. It
// depends on nothing but the C library so the host-side image tools compile the
// same decoders the engine runs.
#pragma once
#include <cstddef>
#include <cstdint>

namespace vx {
namespace image {

// ---- the locator resource ("PICKLE" id 101 in the engine executable) --------

constexpr int kLocatorId = 101;
constexpr uint32_t kLocatorSize = 8;
constexpr uint32_t kNoPool = 0xFFFFFFFFu;  // pool offset: the application has none

struct Locator {
  uint32_t imageOffset;  // 0: no appended image, use the loose files
  uint32_t poolOffset;   // 0: "data3.dat"; kNoPool: none
};

// A resource that is absent, shorter than 8 bytes or still holds the "PICK"
// placeholder gives image offset 0 (and pool offset 0).
Locator ParseLocator(const unsigned char* bytes, uint32_t size);

// ---- the four sections -------------------------------------------------------

enum Section : int { kCode = 0, kImports = 1, kData = 2, kRelocations = 3, kSectionCount = 4 };

// "code1.dat", "code2.dat", "data1.dat", "data2.dat"; the pool's is "data3.dat".
extern const char* const kSectionFile[kSectionCount];
extern const char kPoolFile[];
// "code section", "import stream", "data section", "relocation stream".
extern const char* const kSectionTitle[kSectionCount];

// The data section starts with the entry routine (word 0) and the application
// descriptor (word 4).
constexpr uint32_t kEntryWord = 0;
constexpr uint32_t kDescriptorWord = 4;
constexpr uint32_t kMinDataLength = 8;

inline uint32_t ReadU32(const unsigned char* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline void WriteU32(unsigned char* p, uint32_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
  p[2] = uint8_t(v >> 16);
  p[3] = uint8_t(v >> 24);
}
inline uint32_t ReadU32BigEndian(const unsigned char* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// ---- the import stream ------------------------------------------------------

enum : uint8_t { kOpNamedImport = 1, kOpDataFixup = 2 };
constexpr uint32_t kMaxNameLength = 255;

struct ImportRecord {
  enum Kind { Named, Fixup } kind;
  uint32_t at;           // stream position of the opcode
  uint32_t value;        // Named: chain head; Fixup: code offset
  const char* name;      // Named: the name bytes (not terminated)
  uint32_t nameLength;
};

// Walks the records from position 0; padding bytes are skipped.
class ImportReader {
 public:
  ImportReader(const unsigned char* stream, uint32_t length) : p_(stream), n_(length) {}
  // False at the end of the stream or at a record cut short; Damaged() tells.
  bool Next(ImportRecord* record);
  bool Damaged() const { return damaged_; }
  uint32_t Position() const { return pos_; }

 private:
  const unsigned char* p_;
  uint32_t n_;
  uint32_t pos_ = 0;
  bool damaged_ = false;
};

enum class ImportKind {
  Runtime,   // no leading "!": a routine of the entry-point table
  Library,   // "!X<library>!<routine>"
  Deferred,  // "!" + anything but "X": bound later, once plug-ins registered
};
ImportKind ClassifyImport(const char* name, uint32_t length);

// Splits "!X<library>!<routine>" at the first "!" after "!X". False when there
// is no such "!" or either part is empty.
bool SplitLibraryImport(const char* name, uint32_t length, const char** library,
                        uint32_t* libraryLength, const char** routine, uint32_t* routineLength);

// ---- the code section: call-site chains and data fix-ups ---------------------

// The loaded code section while it is being bound. Every 4-byte site that is
// patched is claimed in a bitmap (one bit per code byte), so a chain that loops
// back on itself, two chains that share a site or a fix-up on a call site are
// caught before a byte is read twice: correct images never patch a byte twice.
struct CodeImage {
  unsigned char* bytes;   // writable
  uint32_t length;
  uint32_t base;          // the address the code runs at
  unsigned char* claimed; // ClaimBitmapSize(length) bytes, zero at the start
};

// One bit per code byte, and a byte to spare so a site's bits are read as a pair.
inline uint32_t ClaimBitmapSize(uint32_t codeLength) { return codeLength / 8 + 2; }

enum class SiteError { None, Outside, Reused };

// Patches every site of the chain with the rel32 displacement to target.
// On an error, *badSite is the offending code offset; sites before it are
// already patched.
SiteError BindChain(CodeImage& code, uint32_t head, uint32_t target, uint32_t* badSite);
// Adds dataBase to the code word at offset.
SiteError ApplyFixup(CodeImage& code, uint32_t offset, uint32_t dataBase);
// Counts the sites of a chain without patching (claims them all the same, so
// the counts of all chains of one image can be taken with one bitmap).
SiteError CountChain(const unsigned char* bytes, uint32_t length, unsigned char* claimed,
                     uint32_t head, uint32_t* count, uint32_t* badSite);

// ---- the relocation stream -------------------------------------------------------

struct RelocationWord {
  enum Kind { Skip, CodeRun, DataRun, Ignored } kind;
  uint32_t amount;  // Skip: bytes (1..4096); runs: words (1..512)
};
RelocationWord DecodeRelocation(uint16_t w);

enum : uint16_t { kSkipWord = 0x8000, kCodeRunWord = 0x4000, kDataRunWord = 0x4200, kCodeRunWordAlt = 0x4600 };
constexpr uint32_t kMaxSkip = 4096;
constexpr uint32_t kMaxRun = 512;

struct RelocationError {
  uint32_t wordIndex;  // which 16-bit word of the stream
  uint32_t cursor;     // data offset it applied at
};

// Applies the stream to the data section. A run that would reach past the end
// of the data section, or a skip that leaves it, is damage: nothing past the
// section is touched and false is returned with the place. An odd last byte is
// ignored.
bool Relocate(unsigned char* data, uint32_t dataLength, const unsigned char* stream,
              uint32_t streamLength, uint32_t codeBase, uint32_t dataBase, RelocationError* error);

}  // namespace image
}  // namespace vx
