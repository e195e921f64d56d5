// The integrity walk: every tree from the catalog down, each node's kind,
// bounds and key order, uniform leaf depth, well-formed records, and that
// every page of the file belongs to exactly one tree; and what only the whole
// file shows: header, length, the id counter against ids in use, blobs and
// tables that records name.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "db/tables/engine_database.h"

namespace vx {
namespace db {

struct IntegrityReport {
  std::vector<std::string> problems;  // empty when the file is sound
  uint32_t trees = 0;
  uint32_t pages = 0;
  uint32_t liveItems = 0;
  uint32_t deadItems = 0;
  bool Sound() const { return problems.empty(); }
};

// Trees of the schema are checked in their key order; others (the blob tree,
// trees no table names) for structure only.
IntegrityReport CheckIntegrity(EngineDatabase* db);

}  // namespace db
}  // namespace vx
