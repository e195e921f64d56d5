// Reads CSV records from the input as .import does: malformed text must give
// a reason, never a crash or a hang, and every byte read lands in at most one
// field.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "db/tool/csv_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  FILE* in = fmemopen(const_cast<uint8_t*>(data), size, "rb");
  if (!in) return 0;
  std::vector<vx::db::CsvCell> record;
  long line = 1, lastLine = 0;
  std::string bad;
  size_t bytes = 0;
  while (vx::db::ReadCsvRecord(in, &record, &line, &bad) && bad.empty()) {
    if (record.empty() || line <= lastLine) std::abort();  // a record has a field; lines go forward
    lastLine = line;
    for (const vx::db::CsvCell& c : record) bytes += c.text.size();
  }
  if (bytes > size) std::abort();
  std::fclose(in);
  return 0;
}
