// Records of CSV text (RFC 4180) read one at a time, for the shell's .import.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

namespace vx {
namespace db {

struct CsvCell {
  std::string text;
  bool quoted = false;  // "" is the empty text, an empty unquoted field none
};

// One record: fields split by ",", quoted fields may hold ",", '"' doubled
// and line breaks; records end in CR LF or LF. False at the end of the
// input; *bad says why a record is malformed (then the rest is not read).
// *line counts the lines read. A record longer than kCsvRecordLimit bytes
// is malformed, so hostile input cannot take unbounded memory.
constexpr size_t kCsvRecordLimit = size_t(64) << 20;
bool ReadCsvRecord(FILE* in, std::vector<CsvCell>* record, long* line, std::string* bad);

}  // namespace db
}  // namespace vx
