// The application image format's decoders.
#include "runtime/loader/image_format.h"

#include <cstring>

namespace vx {
namespace image {

// Indexed by Section, as is kSectionTitle, so both lists must keep the order of that enum.
const char* const kSectionFile[kSectionCount] = {"code1.dat", "code2.dat", "data1.dat", "data2.dat"};
const char kPoolFile[] = "data3.dat";
const char* const kSectionTitle[kSectionCount] = {"code section", "import stream", "data section",
                                                  "relocation stream"};

Locator ParseLocator(const unsigned char* bytes, uint32_t size) {
  Locator l{0, 0};
  if (bytes == nullptr || size < kLocatorSize || std::memcmp(bytes, "PICK", 4) == 0) return l;
  l.imageOffset = ReadU32(bytes);
  l.poolOffset = ReadU32(bytes + 4);
  return l;
}

bool ImportReader::Next(ImportRecord* r) {
  while (pos_ < n_) {
    uint8_t op = p_[pos_];
    if (op == kOpDataFixup) {
      // The break leaves pos_ on the opcode, so the test after the loop sees unread bytes and
      // Position() names the cut record.
      if (n_ - pos_ < 5) break;
      r->kind = ImportRecord::Fixup;
      r->at = pos_;
      r->value = ReadU32(p_ + pos_ + 1);
      r->name = nullptr;
      r->nameLength = 0;
      pos_ += 5;
      return true;
    }
    if (op == kOpNamedImport) {
      if (n_ - pos_ < 6) break;
      uint32_t nameLength = p_[pos_ + 5];
      if (n_ - pos_ - 6 < nameLength) break;
      r->kind = ImportRecord::Named;
      r->at = pos_;
      r->value = ReadU32(p_ + pos_ + 1);
      r->name = reinterpret_cast<const char*>(p_ + pos_ + 6);
      r->nameLength = nameLength;
      pos_ += 6 + nameLength;
      return true;
    }
    ++pos_;  // padding
  }
  if (pos_ < n_) damaged_ = true;  // a record cut short by the end of the stream
  return false;
}

ImportKind ClassifyImport(const char* name, uint32_t length) {
  if (length == 0 || name[0] != '!') return ImportKind::Runtime;
  if (length >= 2 && name[1] == 'X') return ImportKind::Library;
  return ImportKind::Deferred;
}

bool SplitLibraryImport(const char* name, uint32_t length, const char** library,
                        uint32_t* libraryLength, const char** routine, uint32_t* routineLength) {
  if (length < 2) return false;
  // The search starts at index 2, past the "!X". For "!Xab!cd", length 7, the bang is at 4:
  // library "ab" of 2 bytes, routine "cd" of 7 - 4 - 1 = 2.
  const void* bang = std::memchr(name + 2, '!', length - 2);
  if (bang == nullptr) return false;
  uint32_t split = uint32_t(static_cast<const char*>(bang) - name);
  *library = name + 2;
  *libraryLength = split - 2;
  *routine = name + split + 1;
  *routineLength = length - split - 1;
  return *libraryLength > 0 && *routineLength > 0;
}

namespace {

// Claims the 4 bytes at offset; false when any of them was claimed before.
// Their 4 bits lie within two bitmap bytes.
bool Claim(unsigned char* claimed, uint32_t offset) {
  unsigned char* p = claimed + (offset >> 3);
  uint32_t bits = uint32_t(p[0]) | uint32_t(p[1]) << 8;
  // Offset 13 gives byte 1 and shift 5: mask 0x1E0, that is bits 5 to 7 of this byte and bit 0 of
  // the next.
  uint32_t mask = 0xFu << (offset & 7);
  if (bits & mask) return false;
  bits |= mask;
  p[0] = uint8_t(bits);
  p[1] = uint8_t(bits >> 8);
  return true;
}

SiteError CheckSite(uint32_t length, unsigned char* claimed, uint32_t offset) {
  if (length < 4 || offset > length - 4) return SiteError::Outside;
  if (!Claim(claimed, offset)) return SiteError::Reused;
  return SiteError::None;
}

}  // namespace

SiteError BindChain(CodeImage& code, uint32_t head, uint32_t target, uint32_t* badSite) {
  // An unpatched site holds the offset of the next one and 0 ends the chain, so offset 0 can't be
  // a call site. Each pass claims four fresh bytes, which bounds the loop.
  for (uint32_t site = head; site != 0;) {
    SiteError e = CheckSite(code.length, code.claimed, site);
    if (e != SiteError::None) {
      *badSite = site;
      return e;
    }
    unsigned char* p = code.bytes + site;
    uint32_t next = ReadU32(p);
    // The link was read first because this overwrites it. A rel32 counts from the end of its
    // field: base 0x1000, site 0x10 and target 0x2000 store 0x2000 - 0x1014 = 0xFEC.
    WriteU32(p, target - (code.base + site + 4));
    site = next;
  }
  return SiteError::None;
}

SiteError ApplyFixup(CodeImage& code, uint32_t offset, uint32_t dataBase) {
  SiteError e = CheckSite(code.length, code.claimed, offset);
  if (e != SiteError::None) return e;
  unsigned char* p = code.bytes + offset;
  WriteU32(p, ReadU32(p) + dataBase);
  return SiteError::None;
}

SiteError CountChain(const unsigned char* bytes, uint32_t length, unsigned char* claimed,
                     uint32_t head, uint32_t* count, uint32_t* badSite) {
  *count = 0;
  for (uint32_t site = head; site != 0;) {
    SiteError e = CheckSite(length, claimed, site);
    if (e != SiteError::None) {
      *badSite = site;
      return e;
    }
    ++*count;
    site = ReadU32(bytes + site);
  }
  return SiteError::None;
}

RelocationWord DecodeRelocation(uint16_t w) {
  // The low bits hold the amount less one: 0x8003 skips 4 bytes, 0x4601 is a code run of 2 words.
  if ((w & 0xF000) == kSkipWord) return {RelocationWord::Skip, uint32_t(w & 0x0FFF) + 1};
  uint16_t top = w & 0xFE00;
  if (top == kCodeRunWord || top == kCodeRunWordAlt) return {RelocationWord::CodeRun, uint32_t(w & 0x01FF) + 1};
  if (top == kDataRunWord) return {RelocationWord::DataRun, uint32_t(w & 0x01FF) + 1};
  return {RelocationWord::Ignored, 0};
}

bool Relocate(unsigned char* data, uint32_t dataLength, const unsigned char* stream,
              uint32_t streamLength, uint32_t codeBase, uint32_t dataBase, RelocationError* error) {
  uint32_t cursor = 0;
  uint32_t words = streamLength / 2;
  for (uint32_t i = 0; i < words; ++i) {
    uint16_t w = uint16_t(stream[2 * i] | stream[2 * i + 1] << 8);
    RelocationWord r = DecodeRelocation(w);
    switch (r.kind) {
      case RelocationWord::Skip:
        // cursor never exceeds dataLength, so the subtraction can't wrap.
        if (r.amount > dataLength - cursor) {
          *error = {i, cursor};
          return false;
        }
        cursor += r.amount;
        break;
      case RelocationWord::CodeRun:
      case RelocationWord::DataRun: {
        // The whole run is checked before its first write, and 4 * 512 can't overflow. Earlier
        // runs stay applied on failure.
        if (dataLength - cursor < 4 * r.amount) {
          *error = {i, cursor};
          return false;
        }
        uint32_t base = r.kind == RelocationWord::CodeRun ? codeBase : dataBase;
        for (uint32_t k = 0; k < r.amount; ++k, cursor += 4) {
          WriteU32(data + cursor, ReadU32(data + cursor) + base);
        }
        break;
      }
      case RelocationWord::Ignored:
        break;
    }
  }
  return true;
}

}  // namespace image
}  // namespace vx
