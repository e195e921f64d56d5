// Records of table leaves and the order-preserving keys built from them.
#include "db/tables/record_format.h"

#include <cstring>

#include "db/storage/format.h"

namespace vx {
namespace db {

// Turns record payloads into byte keys whose plain byte order is the sort order of the values, so
// trees can compare them without knowing types. FieldReader steps through a payload, FindField
// picks one column from it, and WriteKeyComponent encodes that field; RecordKey joins the
// components into a key, while CompareRecordKey compares them one at a time against a finished
// key. Both must encode alike, which is why they share WriteKeyComponent. The append functions
// build the layout that FieldReader parses.
const uint8_t kCollation[256] = {
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F,
    0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F,
    0x20, 0x22, 0x23, 0x28, 0x29, 0x2A, 0x2B, 0x2C, 0x2F, 0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36,
    0x37, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x40, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46,
    0x47, 0x48, 0x58, 0x5A, 0x5E, 0x60, 0x6A, 0x6E, 0x70, 0x72, 0x7D, 0x7F, 0x81, 0x83, 0x85, 0x89,
    0x99, 0x9B, 0x9D, 0x9F, 0xA2, 0xA4, 0xAE, 0xB0, 0xB2, 0xB4, 0xB8, 0xBA, 0xBB, 0xBC, 0xBD, 0xBE,
    0xBF, 0x4F, 0x59, 0x5C, 0x5F, 0x65, 0x6B, 0x6F, 0x71, 0x77, 0x7E, 0x80, 0x82, 0x84, 0x87, 0x90,
    0x9A, 0x9C, 0x9E, 0xA0, 0xA3, 0xA9, 0xAF, 0xB1, 0xB3, 0xB5, 0xB9, 0xC0, 0xC1, 0xC2, 0xC3, 0xC4,
    0x4C, 0x4E, 0x5B, 0x61, 0x86, 0x8D, 0xA8, 0x50, 0x51, 0x52, 0x53, 0x54, 0x55, 0x5D, 0x66, 0x67,
    0x68, 0x69, 0x79, 0x7A, 0x7B, 0x7C, 0x88, 0x91, 0x92, 0x93, 0x94, 0x95, 0xAA, 0xAB, 0xAC, 0xAD,
    0xC5, 0xC6, 0xC7, 0xC8, 0xC9, 0xCA, 0xCB, 0xA1, 0xCC, 0xCD, 0xCE, 0xCF, 0xD0, 0xD1, 0x56, 0x8F,
    0xD2, 0xD3, 0xD4, 0xD5, 0xD6, 0xD7, 0xD8, 0xD9, 0xDA, 0xDB, 0xDC, 0xDD, 0xDE, 0xDF, 0x57, 0x96,
    0xE0, 0xE1, 0xE2, 0xE3, 0xE4, 0xE5, 0xE6, 0x24, 0x25, 0xE7, 0x21, 0x4A, 0x4D, 0x8E, 0x97, 0x98,
    0xE8, 0xE9, 0x26, 0x27, 0x2D, 0x2E, 0xEA, 0xEB, 0xB6, 0xB7, 0xEC, 0xED, 0xEE, 0xEF, 0x6C, 0x6D,
    0xF0, 0xF1, 0xF2, 0xF3, 0xF4, 0x4B, 0x63, 0x49, 0x64, 0x62, 0x73, 0x75, 0x76, 0x74, 0x8A, 0x8C,
    0xF5, 0x8B, 0xA5, 0xA7, 0xA6, 0x78, 0xF6, 0xF7, 0xF8, 0xF9, 0xFA, 0xFB, 0xFC, 0xFD, 0xFE, 0xFF,
};

namespace {
// Bytes of a stored value of fixed size; -1 for variable (text) or unknown.
int32_t FixedSize(uint8_t type) {
  switch (type) {
    case kTypeSmallInt: return 2;
    case kTypeInteger: case kTypeFloat: case kTypeLongText: case kTypeLongBinary: return 4;
    case kTypeDouble: return 8;
    case kTypeDate: case kTypeTime: return 6;
    case kTypeBoolean: return 1;
    // A type without a known size cannot be stepped over, so Next treats the whole record as
    // damaged.
    default: return -1;
  }
}
}  // namespace

// Moves at_ only after a field has passed its bounds checks, and once damaged_ is set each later
// call fails too. The field's value points into the payload, so it lasts only as long as those
// bytes do.
bool FieldReader::Next(Field* f) {
  if (damaged_ || at_ >= end_) return false;
  if (end_ - at_ < 2) return damaged_ = true, false;
  f->column = at_[0];
  f->type = at_[1];
  const uint8_t* v = at_ + 2;
  int32_t size = FixedSize(f->type);
  if (f->type == kTypeText || f->type == kTypeBlobData) {
    if (end_ - v < 4) return damaged_ = true, false;
    uint32_t n = Get32(v);
    v += 4;
    // The comparison is unsigned, so a huge length word is rejected before it is cast to a signed
    // size.
    if (n > uint32_t(end_ - v)) return damaged_ = true, false;
    size = static_cast<int32_t>(n);
  } else if (size < 0 || size > end_ - v) {
    return damaged_ = true, false;
  }
  f->value = v;
  f->size = size;
  at_ = v + size;
  return true;
}

// The first field with the column id wins and the bytes after it go unread, so a match says
// nothing about the rest of the record. *damaged is written only when there is no match, so
// callers set it to false first.
bool FindField(const uint8_t* payload, int32_t length, uint8_t column, Field* f, bool* damaged) {
  FieldReader r(payload, length);
  Field x;
  while (r.Next(&x)) {
    if (x.column == column) {
      *f = x;
      return true;
    }
  }
  if (damaged) *damaged = r.Damaged();
  return false;
}

bool RecordIsWellFormed(const uint8_t* payload, int32_t length) {
  FieldReader r(payload, length);
  Field x;
  // Next returns false both at the end and on damage, so the walk has to finish before Damaged()
  // is asked.
  while (r.Next(&x)) {
  }
  return !r.Damaged();
}

namespace {
// Writes a field's key component to out (room for 2 + its size, at least 9
// bytes); its length, or -1 for a type code without a key form.
int32_t WriteKeyComponent(uint8_t* out, const Field* f) {
  // NULL is the single byte 0 and each present value starts with 1, so NULLs sort first.
  if (!f) {
    out[0] = 0;
    return 1;
  }
  const uint8_t* v = f->value;
  switch (f->type) {
    case kTypeSmallInt:
    case kTypeInteger:
    case kTypeLongText:
    case kTypeLongBinary:
      out[0] = 1;
      // Flipping the sign bit puts negatives below positives in unsigned byte order: a small
      // integer -1, stored FF FF, becomes 7F FF, and 1, stored 00 01, becomes 80 01.
      out[1] = static_cast<uint8_t>(v[0] ^ 0x80);
      std::memcpy(out + 2, v + 1, static_cast<size_t>(f->size - 1));
      return f->size + 1;
    case kTypeText:
    case kTypeBlobData:
      out[0] = 1;
      for (int32_t i = 0; i < f->size; ++i) out[1 + i] = kCollation[v[i]];
      // The closing 0 makes a shorter text sort before a longer one that starts with it, whatever
      // component of the next column follows.
      out[1 + f->size] = 0;
      return f->size + 2;
    case kTypeFloat:
    case kTypeDouble: {
      // A float is taken most significant byte first, a double least
      // significant first; both orders are part of the file format.
      int32_t n = f->size;
      uint8_t* b = out + 1;
      for (int32_t i = 0; i < n; ++i) b[i] = f->type == kTypeFloat ? v[i] : v[n - 1 - i];
      // A negative number has all its bits inverted, because a larger magnitude must sort lower; a
      // positive one only gets its top bit set. As doubles, 1.0 goes from 3F F0 to BF F0 and -1.0
      // from BF F0 to 40 0F, so -1.0 comes first.
      if (b[0] & 0x80) {
        for (int32_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(~b[i]);
      } else {
        b[0] ^= 0x80;
      }
      out[0] = 1;
      return n + 1;
    }
    case kTypeDate:
    case kTypeTime:
    case kTypeBoolean:
      out[0] = 1;
      std::memcpy(out + 1, v, static_cast<size_t>(f->size));
      return f->size + 1;
    default:
      return -1;
  }
}
}  // namespace

bool AppendKeyComponent(std::vector<uint8_t>* key, const Field* f) {
  size_t at = key->size();
  // Grows the key by more than any component needs, then cuts it back to the length written. For a
  // type without a key form the key returns to its old length.
  key->resize(at + 2 + size_t(f ? f->size : 0) + 8);
  int32_t n = WriteKeyComponent(key->data() + at, f);
  key->resize(n < 0 ? at : at + size_t(n));
  return n >= 0;
}

// On false the key may hold the components of earlier columns, so callers must not use it.
bool RecordKey(const uint8_t* payload, int32_t length, const uint8_t* columns, int32_t count,
               std::vector<uint8_t>* key) {
  key->clear();
  if (length < 4) return false;
  if (count == 0) {
    key->insert(key->end(), payload, payload + 4);
    return true;
  }
  for (int32_t i = 0; i < count; ++i) {
    Field f;
    bool damaged = false;
    if (FindField(payload, length, columns[i], &f, &damaged)) {
      if (!AppendKeyComponent(key, &f)) return false;
    } else {
      // A missing column counts as NULL only if the record was read to its end undamaged.
      if (damaged) return false;
      AppendKeyComponent(key, nullptr);
    }
  }
  return true;
}

void CatalogKey(const uint8_t* name, int32_t length, std::vector<uint8_t>* key) {
  key->clear();
  key->push_back(1);
  key->push_back(1);
  for (int32_t i = 0; i < length; ++i) key->push_back(kCollation[name[i]]);
  key->push_back(0);
}

// Writes no length word, so the size must be the fixed one of the type, or the value must already
// begin with its length.
void AppendField(std::vector<uint8_t>* record, uint8_t column, uint8_t type, const void* value, int32_t size) {
  record->push_back(column);
  record->push_back(type);
  const uint8_t* v = static_cast<const uint8_t*>(value);
  record->insert(record->end(), v, v + size);
}

void AppendTextField(std::vector<uint8_t>* record, uint8_t column, uint8_t type, const void* text, int32_t size) {
  record->push_back(column);
  record->push_back(type);
  uint8_t n[4];
  Put32(n, static_cast<uint32_t>(size));
  record->insert(record->end(), n, n + 4);
  const uint8_t* v = static_cast<const uint8_t*>(text);
  // An empty text still has its length word, so it reads back as a present field of size 0, not as
  // NULL.
  if (size > 0) record->insert(record->end(), v, v + size);
}

int CompareRecordKey(const uint8_t* payload, int32_t length, const uint8_t* columns, int32_t count,
                     const uint8_t* key, int32_t keyLength, std::vector<uint8_t>* scratch, bool* ok) {
  *ok = length >= 4;
  if (!*ok) return 0;
  if (count == 0) return CompareKeys(payload, 4, key, keyLength);
  uint8_t small[80];
  int32_t at = 0;
  for (int32_t i = 0; i < count; ++i) {
    Field f;
    bool damaged = false;
    bool present = FindField(payload, length, columns[i], &f, &damaged);
    if (damaged) {
      *ok = false;
      return 0;
    }
    uint8_t* out = small;
    // Values of up to 70 bytes are encoded on the stack; longer ones use the caller's scratch
    // buffer, which keeps its capacity between calls.
    if (present && f.size + 10 > int32_t(sizeof small)) {
      scratch->resize(size_t(f.size) + 10);
      out = scratch->data();
    }
    int32_t n = WriteKeyComponent(out, present ? &f : nullptr);
    if (n < 0) {
      *ok = false;
      return 0;
    }
    int32_t rest = keyLength - at;
    int32_t m = n < rest ? n : rest;
    int c = m > 0 ? std::memcmp(out, key + at, static_cast<size_t>(m)) : 0;
    // The first differing component decides, so later columns are not even looked up.
    if (c != 0) return c < 0 ? -1 : 1;
    if (n > rest) return 1;  // the key ends inside this component
    at += n;
  }
  // With all components equal, leftover key bytes make the record's key a proper prefix, which
  // sorts first.
  return at < keyLength ? -1 : 0;
}

// Bytes compare as unsigned, and when one key is a prefix of the other the shorter sorts first.
int CompareKeys(const uint8_t* a, int32_t alen, const uint8_t* b, int32_t blen) {
  int32_t n = alen < blen ? alen : blen;
  int c = n > 0 ? std::memcmp(a, b, static_cast<size_t>(n)) : 0;
  if (c != 0) return c < 0 ? -1 : 1;
  return alen < blen ? -1 : alen > blen ? 1 : 0;
}

}  // namespace db
}  // namespace vx
