// Reads arbitrary bytes as the application's settings (whose file-type list
// comes from the image) and matches a path and a dialog filter against the
// types read: nothing crashes, and every filter item is a name, a NUL, a
// pattern and a NUL, closed by two more NULs.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "files/paths/file_types.h"
#include "runtime/startup/startup_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The first byte says where the settings end and the names begin.
  if (size < 1) return 0;
  size_t cut = 1 + (size > 1 ? data[0] % size : 0);
  if (cut > size) cut = size;
  vx::ResetApplicationSettings();
  vx::ReadApplicationSettings(data + 1, static_cast<int32_t>(cut - 1));
  std::string names(reinterpret_cast<const char*>(data + cut), size - cut);

  (void)vx::FileTypeNameFor(names);
  std::string filter, ext;
  vx::BuildDialogFilter(names, &filter, &ext);
  if (filter.size() < 2 || filter[filter.size() - 1] != '\0' || filter[filter.size() - 2] != '\0') std::abort();
  size_t nuls = 0;
  for (char c : filter) nuls += c == '\0';
  if (nuls % 2 != 0) std::abort();
  if (ext.find('\0') != std::string::npos) std::abort();  // a NUL would end the extension early
  vx::ResetApplicationSettings();
  return 0;
}
