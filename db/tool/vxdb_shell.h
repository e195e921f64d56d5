// The vxdb shell: statements of the dialect on one database file, from a
// prompt, a script on standard input or one -c statement, with dot-commands.
#pragma once
#include <cstdint>
#include <string>

namespace vx {
namespace db {

// argv[1] is the file; options: -c SQL, --csv, --batch, --keep-going. Exit
// status 0, or 1 after an error (reported as "error <code>: <message>" on stderr).
int RunShell(int argc, char** argv);

// The shortest text of a number that reads back to the same bits (single:
// as a float).
std::string ExactNumber(double v, bool single);
// A CSV field: NULL empty, the empty text "", quoted when it holds a
// separator, a quote, a line break or a NUL; bytes otherwise as they are.
std::string CsvField(const std::string& value, bool null);

// The words of a column type in CREATE TABLE; nil for a type code no table
// should hold.
const char* ColumnTypeName(uint8_t type);

}  // namespace db
}  // namespace vx
