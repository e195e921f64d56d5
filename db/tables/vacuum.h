// Rewrites a database file compactly: every live item of every tree copied in
// key order into a new file beside it, which replaces the file only once it
// is complete and on the disk. A crash at any point leaves one whole file.
#pragma once
#include <string>

#include "db/tables/engine_database.h"

namespace vx {
namespace db {

// False with *error saying why; the file is then as it was.
bool VacuumDatabase(DbStorage& storage, const char* path, std::string* error);

}  // namespace db
}  // namespace vx
