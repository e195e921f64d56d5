// Long values in the tree "sys$blob": chunks of at most 4000 bytes, and index
// records of at most 500 (row id, length) pairs when a value needs several.
#pragma once
#include <cstdint>
#include <vector>

#include "db/storage/database_file.h"

namespace vx {
namespace db {

constexpr int32_t kBlobChunk = 4000;
constexpr int32_t kBlobIndexPairs = 500;

bool WriteBlob(DatabaseFile* db, uint32_t blobTree, const uint8_t* bytes, int32_t n, uint32_t* id);
// False when the blob is missing or its chain is damaged.
bool ReadBlob(DatabaseFile* db, uint32_t blobTree, uint32_t id, std::vector<uint8_t>* out);
bool DeleteBlob(DatabaseFile* db, uint32_t blobTree, uint32_t id);

}  // namespace db
}  // namespace vx
