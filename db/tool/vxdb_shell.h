// The vxdb shell: statements of the dialect on one database file, from a
// prompt, a script on standard input or one -c statement, with dot-commands.
#pragma once

namespace vx {
namespace db {

// argv[1] is the file; options: -c SQL, --csv, --keep-going. Exit status 0,
// or 1 after an error (reported as "error <code>: <message>" on stderr).
int RunShell(int argc, char** argv);

}  // namespace db
}  // namespace vx
