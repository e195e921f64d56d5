// The resource pool: numbered resources (cursors, movies, plug-in resources)
// appended after the image, or in the loose file "data3.dat". Entries have no
// length; each reader knows the size of what it reads.
#pragma once
#include <cstdint>

#include "base/bytestream/os_file.h"

namespace vx {

// The open file that holds the pool and the absolute position of entry number
// (from 1). False for numbers below 1 or above the count, when the application
// has no pool, or when the pool file cannot be opened or read. The file is
// opened on first use and stays open; callers seek it and read, never close it.
bool FindPoolEntry(int32_t number, OsFile* file, uint32_t* position);

// For tests: where the pool is (as the locator gives it) and the executable's
// path; forgets an open pool file.
void SetPoolLocation(uint32_t poolOffset, const char* executablePath);

}  // namespace vx
