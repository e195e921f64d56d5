// Finding and filling a resource inside a PE executable file.
#include "tools/image/pe_resource.h"

namespace vxtools {

namespace {

// Out-of-range reads yield 0, so offsets taken from the file can be followed before they are
// checked.
struct Reader {
  const std::vector<uint8_t>& f;
  bool Fits(uint64_t at, uint64_t n) const { return at <= f.size() && n <= f.size() - at; }
  uint16_t U16(uint64_t at) const { return Fits(at, 2) ? uint16_t(f[at] | f[at + 1] << 8) : 0; }
  uint32_t U32(uint64_t at) const {
    return Fits(at, 4) ? uint32_t(f[at]) | uint32_t(f[at + 1]) << 8 | uint32_t(f[at + 2]) << 16 | uint32_t(f[at + 3]) << 24
                       : 0;
  }
};

}  // namespace

bool FindPeResource(const std::vector<uint8_t>& file, const std::string& type, uint32_t id, uint32_t* offset,
                    uint32_t* size, std::string* error) {
  Reader r{file};
  if (!r.Fits(0, 64) || file[0] != 'M' || file[1] != 'Z') {
    *error = "not a Windows executable";
    return false;
  }
  uint32_t pe = r.U32(0x3C);
  if (!r.Fits(pe, 24) || r.U32(pe) != 0x00004550) {
    *error = "not a PE executable";
    return false;
  }
  uint32_t sections = r.U16(pe + 6);
  uint32_t optionalSize = r.U16(pe + 20);
  uint64_t optional = pe + 24;
  // 0x10B marks the 32-bit optional header: 96 bytes, then 8-byte directories. The resource
  // directory is the third, so 120 bytes are needed.
  if (r.U16(optional) != 0x10B || optionalSize < 96 + 3 * 8) {
    *error = "not a 32-bit PE executable with a resource directory";
    return false;
  }
  uint32_t resourceRva = r.U32(optional + 96 + 2 * 8);
  uint64_t table = optional + optionalSize;
  auto fileOffset = [&](uint32_t rva, uint64_t* out) {
    for (uint32_t i = 0; i < sections; ++i) {
      uint64_t h = table + 40ull * i;
      uint32_t va = r.U32(h + 12), vsize = r.U32(h + 8), rawSize = r.U32(h + 16), raw = r.U32(h + 20);
      uint32_t extent = vsize > rawSize ? vsize : rawSize;
      // With va 0x3000 and raw 0x1200, rva 0x3010 maps to 0x1210.
      if (rva >= va && rva - va < extent) {
        *out = uint64_t(raw) + (rva - va);
        return true;
      }
    }
    return false;
  };
  uint64_t root;
  if (resourceRva == 0 || !fileOffset(resourceRva, &root)) {
    *error = "the executable has no resources";
    return false;
  }
  // One directory level: the entry whose name (or id) matches; its offset.
  auto findEntry = [&](uint64_t dir, bool byName, uint32_t wantId, uint32_t* found) {
    uint32_t named = r.U16(dir + 12), ids = r.U16(dir + 14);
    for (uint32_t k = 0; k < named + ids; ++k) {
      uint64_t e = dir + 16 + 8ull * k;
      uint32_t name = r.U32(e), target = r.U32(e + 4);
      bool match = false;
      if (byName && (name & 0x80000000u)) {
        uint64_t s = root + (name & 0x7FFFFFFFu);
        uint32_t n = r.U16(s);
        match = n == type.size();
        for (uint32_t c = 0; match && c < n; ++c) {
          uint16_t ch = r.U16(s + 2 + 2 * c);
          // Lower-case letters in type also match stored capitals: 'a' is 97 and accepts 65. The
          // reverse does not hold.
          match = (ch == uint8_t(type[c])) ||
                  (ch < 128 && type[c] >= 'a' && type[c] <= 'z' && ch == uint16_t(type[c] - 32));
        }
      } else if (!byName && !(name & 0x80000000u)) {
        // An id of ~0u takes the first numbered entry, as the language search wants.
        match = wantId == ~0u || name == wantId;
      }
      if (match) {
        *found = target;
        return true;
      }
    }
    return false;
  };
  uint32_t t, n, l;
  // The high bit marks a subdirectory: type and id must lead to one, the language to a data entry.
  // Offsets count from root.
  if (!findEntry(root, true, 0, &t) || !(t & 0x80000000u) ||
      !findEntry(root + (t & 0x7FFFFFFFu), false, id, &n) || !(n & 0x80000000u) ||
      !findEntry(root + (n & 0x7FFFFFFFu), false, ~0u, &l) || (l & 0x80000000u)) {
    *error = "the executable has no " + type + " resource " + std::to_string(id);
    return false;
  }
  uint64_t dataEntry = root + l;
  uint64_t at;
  if (!r.Fits(dataEntry, 16) || !fileOffset(r.U32(dataEntry), &at) || !r.Fits(at, r.U32(dataEntry + 4))) {
    *error = "the " + type + " resource lies outside the file";
    return false;
  }
  *offset = uint32_t(at);
  *size = r.U32(dataEntry + 4);
  return true;
}

}  // namespace vxtools
