// Records of table leaves and the order-preserving keys built from them.
// A record payload is u32 row id, then fields {u8 column id, u8 type code, value}.
#pragma once
#include <cstdint>
#include <vector>

namespace vx {
namespace db {

enum TypeCode : uint8_t {
  kTypeNull = 0,
  kTypeSmallInt = 2,
  kTypeInteger = 3,
  kTypeText = 5,
  kTypeFloat = 6,
  kTypeDouble = 7,
  kTypeDate = 8,
  kTypeTime = 9,
  kTypeTimestamp = 10,
  kTypeBoolean = 12,
  kTypeBlobData = 14,
  kTypeLongText = 15,
  kTypeLongBinary = 16,
};

// The byte -> sort weight table of text in keys.
extern const uint8_t kCollation[256];

struct Field {
  uint8_t column;
  uint8_t type;
  const uint8_t* value;  // the stored value (for text: after its length word)
  int32_t size;          // bytes at value
};

// Walks the fields of a record payload. Next returns false at the end or when
// the record is damaged (Damaged() then tells).
class FieldReader {
 public:
  FieldReader(const uint8_t* payload, int32_t length) : p_(payload), end_(payload + length), at_(payload + 4) {
    if (length < 4) damaged_ = true;
  }
  bool Next(Field* f);
  bool Damaged() const { return damaged_; }

 private:
  const uint8_t* p_;
  const uint8_t* end_;
  const uint8_t* at_;
  bool damaged_ = false;
};

// The field of a column; false when absent (NULL) or the record is damaged.
bool FindField(const uint8_t* payload, int32_t length, uint8_t column, Field* f, bool* damaged);
bool RecordIsWellFormed(const uint8_t* payload, int32_t length);

// Appends a field's key component (nil: the NULL component). False for a type
// code that has no key form.
bool AppendKeyComponent(std::vector<uint8_t>* key, const Field* f);
// The key of a record under key columns; with none, its 4-byte row id.
bool RecordKey(const uint8_t* payload, int32_t length, const uint8_t* columns, int32_t count,
               std::vector<uint8_t>* key);
// The catalog's key of a tree name: 1, 1, the collated name, 0.
void CatalogKey(const uint8_t* name, int32_t length, std::vector<uint8_t>* key);

// Appends a field to a record under construction; value as stored.
void AppendField(std::vector<uint8_t>* record, uint8_t column, uint8_t type, const void* value, int32_t size);
void AppendTextField(std::vector<uint8_t>* record, uint8_t column, uint8_t type, const void* text, int32_t size);

int CompareKeys(const uint8_t* a, int32_t alen, const uint8_t* b, int32_t blen);
// Compares a record's key with key bytes without building the whole key: -1,
// 0 or 1 as CompareKeys would give. *ok false for a damaged record.
int CompareRecordKey(const uint8_t* payload, int32_t length, const uint8_t* columns, int32_t count,
                     const uint8_t* key, int32_t keyLength, std::vector<uint8_t>* scratch, bool* ok);

}  // namespace db
}  // namespace vx
