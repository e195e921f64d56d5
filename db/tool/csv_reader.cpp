// Reading CSV records by bytes: a NUL is a byte like any other.
#include "db/tool/csv_reader.h"

namespace vx {
namespace db {

// Splits one CSV record off the stream byte by byte, so a quoted field may run over several lines.
// A malformed record also returns true, with *bad set, so the caller passes *bad empty and tests
// it after each call. False means that the input ended before the first byte of a record.
bool ReadCsvRecord(FILE* in, std::vector<CsvCell>* record, long* line, std::string* bad) {
  record->clear();
  int c = std::getc(in);
  if (c == EOF) return false;
  record->emplace_back();
  size_t size = 0;
  auto add = [&](CsvCell& cell, int b) {
    if (++size > kCsvRecordLimit) return false;
    cell.text.push_back(static_cast<char>(b));
    return true;
  };
  for (;;) {
    CsvCell& cell = record->back();
    if (c == '"' && cell.text.empty() && !cell.quoted) {
      cell.quoted = true;
      for (;;) {
        c = std::getc(in);
        if (c == EOF) {
          *bad = "a quoted field is not closed";
          return true;
        }
        if (c == '\n') ++*line;
        if (c == '"') {
          // The byte after a quote decides: a second quote stands for one quote in the text, so
          // "a""b" gives a"b, and anything else ends the quoted part.
          c = std::getc(in);
          if (c != '"') break;
        }
        if (!add(cell, c)) {
          *bad = "a record longer than 64 MB";
          return true;
        }
      }
      if (c == '\r') c = std::getc(in);
      if (c != ',' && c != '\n' && c != EOF) {
        *bad = "text after a closing quote";
        return true;
      }
    }
    if (c == EOF || c == '\n') {
      ++*line;
      return true;
    }
    if (c == '\r') {
      int next = std::getc(in);
      if (next == '\n' || next == EOF) {
        ++*line;
        return true;
      }
      std::ungetc(next, in);
    }
    if (c == ',') {
      record->emplace_back();
    } else if (!add(record->back(), c)) {
      *bad = "a record longer than 64 MB";
      return true;
    }
    c = std::getc(in);
  }
}

}  // namespace db
}  // namespace vx
