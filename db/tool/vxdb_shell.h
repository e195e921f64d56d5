// The vxdb shell: statements of the dialect on one database file, from a
// prompt, a script on standard input or one -c statement, with dot-commands.
#pragma once
#include <cstdint>

namespace vx {
namespace db {

// argv[1] is the file; options: -c SQL, --csv, --keep-going. Exit status 0,
// or 1 after an error (reported as "error <code>: <message>" on stderr).
int RunShell(int argc, char** argv);

// The words of a column type in CREATE TABLE; nil for a type code no table
// should hold.
const char* ColumnTypeName(uint8_t type);

}  // namespace db
}  // namespace vx
