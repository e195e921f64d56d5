// The vxdb shell: reading statements, running them, printing rows as an
// aligned table or as CSV, and the dot-commands.
#include "db/tool/vxdb_shell.h"

#include <sys/stat.h>
#include <unistd.h>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "db/check/integrity_check.h"
#include "db/query/executor.h"
#include "db/query/value_rules.h"
#include "db/sql/sql_parser.h"
#include "db/sql/sql_tokenizer.h"
#include "db/tables/db_cursor.h"
#include "db/tables/table_inserter.h"
#include "db/tool/csv_reader.h"

#ifdef VXDB_LINE_EDITING
#include <editline/readline.h>
#endif

namespace vx {
namespace db {

// The words of a column type in CREATE TABLE; nil for a type code no table
// should hold.
const char* ColumnTypeName(uint8_t type) {
  // A new type code needs its word here: without one Schema prints the column as varchar, and the
  // statement would recreate it with another type.
  switch (type) {
    case kTypeSmallInt: return "smallint";
    case kTypeInteger: return "integer";
    case kTypeText: return "varchar";
    case kTypeFloat: return "float";
    case kTypeDouble: return "double";
    case kTypeDate: return "date";
    case kTypeTime: return "time";
    case kTypeTimestamp: return "timestamp";
    case kTypeBoolean: return "boolean";
    case kTypeLongText: return "long varchar";
    case kTypeLongBinary: return "long varbinary";
    default: return nullptr;
  }
}

// Tries growing precision until the text reads back as the same value: 6 to 9 digits for a float,
// 15 to 17 for a double. The double sum 0.1 + 0.2 fails at 15 and 16 digits, which both give 0.3,
// and comes out as 0.30000000000000004. A NaN equals nothing, itself included, so it runs to the
// last precision.
std::string ExactNumber(double v, bool single) {
  char buf[64];
  for (int digits = single ? 6 : 15; digits <= (single ? 9 : 17); ++digits) {
    std::snprintf(buf, sizeof buf, "%.*g", digits, v);
    // A float's text only has to round to the same float: 0.1f passes at 6 digits as 0.1, although
    // the double 0.1 is a different number.
    if (single ? std::strtof(buf, nullptr) == static_cast<float>(v) : std::strtod(buf, nullptr) == v) break;
  }
  return buf;
}

// NULL becomes an empty field and the empty text a pair of quotes, the distinction ReadCsvRecord
// keeps in CsvCell::quoted, so an import can tell the two apart.
std::string CsvField(const std::string& s, bool null) {
  if (null) return std::string();
  // The length 5 brings the NUL into the set; built from the literal alone, the string would end
  // before it.
  if (!s.empty() && s.find_first_of(std::string(",\"\r\n\0", 5)) == std::string::npos) return s;
  std::string q = "\"";
  // Each quote is doubled: a"b is written as "a""b".
  for (char c : s) q += c == '"' ? std::string("\"\"") : std::string(1, c);
  return q + "\"";
}

namespace {

const char kHelp[] =
    "Statements end with \";\" and may span lines. Dot-commands:\n"
    "  .tables             the tables\n"
    "  .schema [TABLE]     CREATE TABLE statements\n"
    "  .dump [TABLE]       the tables and rows as statements that recreate them\n"
    "  .csv TABLE [FILE]   a table's rows as CSV, to FILE or the output\n"
    "  .import FILE TABLE  rows from CSV whose first line names the columns\n"
    "                      (a table that does not exist is made, of varchar columns)\n"
    "  .read FILE          run the statements of a file\n"
    "  .begin              start a batch: the statements up to .commit are one\n"
    "                      transaction (.rollback undoes them; an error too)\n"
    "  .commit, .rollback  end the batch\n"
    "  .mode csv|table     how rows are printed\n"
    "  .headers on|off     whether a header line comes first\n"
    "  .check              verify every tree of the file\n"
    "  .help               this text\n"
    "  .quit               leave\n";


// A value for people: numbers as written, booleans true/false; *null for
// NULL. exact: numbers in the shortest text that reads back to the same bits.
std::string Shown(const query::ValueView& v, bool* null, bool exact = false) {
  *null = v.type == kTypeNull;
  char buf[64];
  switch (v.type) {
    case kTypeNull: return std::string();
    // A boolean without bytes shows as false; the length is tested first so that bytes[0] is not
    // read then.
    case kTypeBoolean: return v.length && v.bytes[0] ? "true" : "false";
    case kTypeFloat: {
      float f;
      // Copied out rather than cast, because a plain byte pointer need not be aligned for a float.
      std::memcpy(&f, v.bytes, 4);
      if (exact) return ExactNumber(f, true);
      std::snprintf(buf, sizeof buf, "%.7g", double(f));
      return buf;
    }
    case kTypeDouble: {
      double d;
      std::memcpy(&d, v.bytes, 8);
      if (exact) return ExactNumber(d, false);
      // Fifteen digits hide binary rounding from the reader: the sum 0.1 + 0.2 shows as 0.3 here,
      // where exact gives 0.30000000000000004.
      std::snprintf(buf, sizeof buf, "%.15g", d);
      return buf;
    }
    default: return query::ValueText(v);
  }
}

// Bytes a text file or a script line does not carry as they are.
bool NeedsHex(const std::string& s) {
  // The char must be unsigned: where plain char is signed, bytes from 0x80 up would compare as
  // negative and send all UTF-8 text beyond ASCII to hex. A CR does need hex; tab and line feed do
  // not.
  for (unsigned char c : s)
    if ((c < 0x20 && c != '\t' && c != '\n') || c == 0x7F) return true;
  return false;
}

// A text literal of the dialect: quoted, or X'hex' for bytes text cannot hold.
std::string Quoted(const std::string& s) {
  if (NeedsHex(s)) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string q = "X'";
    // High half first, then low: "a" followed by a CR becomes X'610D'.
    for (unsigned char c : s) q += std::string{kHex[c >> 4], kHex[c & 15]};
    return q + "'";
  }
  std::string q = "'";
  // A quote inside is doubled, so it's becomes 'it''s'. StatementEnd copes with the doubling when
  // such a statement is read back.
  for (char c : s) q += c == '\'' ? std::string("''") : std::string(1, c);
  return q + "'";
}

// Written by length, not as a C string, so a NUL inside a value does not cut it short.
void Put(FILE* out, const std::string& s) { std::fwrite(s.data(), 1, s.size(), out); }

// A name goes into brackets when it is no identifier, and also when it holds a blank, whatever
// IsIdentifier says of it.
std::string Name(const std::string& s) {
  return sql::IsIdentifier(s) && s.find(' ') == std::string::npos ? s : "[" + s + "]";
}

// Where lines come from: a file read by bytes (NULs kept), a text, or the
// terminal through the line editor.
class LineSource {
 public:
  virtual ~LineSource() = default;
  // The next line with its "\n" (none on a last line without one); false at the end.
  virtual bool Next(const char* prompt, std::string* line) = 0;
};

// Borrows the stream: whoever opened it closes it, as Read does after its script has run.
class FileLines final : public LineSource {
 public:
  FileLines(FILE* in, bool prompt) : in_(in), prompt_(prompt) {}
  bool Next(const char* prompt, std::string* line) override {
    if (prompt_) {
      std::fputs(prompt, stdout);
      std::fflush(stdout);
    }
    line->clear();
    int c;
    while ((c = std::getc(in_)) != EOF) {
      line->push_back(static_cast<char>(c));
      if (c == '\n') break;
    }
    // An empty buffer can only mean the end of the input, since an empty line still carries its
    // line feed.
    return !line->empty();
  }

 private:
  FILE* in_;
  bool prompt_;
};

// Keeps a reference to the text, not a copy, so the string must outlive this object and stay
// unchanged while it is read.
class TextLines final : public LineSource {
 public:
  explicit TextLines(const std::string& text) : text_(text) {}
  bool Next(const char*, std::string* line) override {
    if (at_ >= text_.size()) return false;
    size_t end = text_.find('\n', at_);
    // One past the line feed, which thus stays in the line: "a\nb" gives "a\n" and then "b".
    end = end == std::string::npos ? text_.size() : end + 1;
    *line = text_.substr(at_, end - at_);
    at_ = end;
    return true;
  }

 private:
  const std::string& text_;
  size_t at_ = 0;
};

#ifdef VXDB_LINE_EDITING
// The prompt with line editing and a history kept in ~/.vxdb_history.
class EditedLines final : public LineSource {
 public:
  EditedLines() {
    // Without HOME the name stays empty, and neither the constructor nor the destructor touches a
    // history file.
    const char* home = std::getenv("HOME");
    if (home && *home) history_ = std::string(home) + "/.vxdb_history";
    using_history();
    if (!history_.empty()) read_history(history_.c_str());
  }
  ~EditedLines() override {
    if (!history_.empty()) write_history(history_.c_str());
  }
  bool Next(const char* prompt, std::string* line) override {
    // readline returns nil at the end of the input, else a string from malloc without its line
    // feed. The line feed is put back so that the words on two lines of one statement do not run
    // together, and the string is freed here.
    char* l = readline(prompt);
    if (!l) return false;
    if (*l) add_history(l);
    *line = std::string(l) + "\n";
    std::free(l);
    return true;
  }

 private:
  std::string history_;
};
#endif

class Shell {
 public:
  Shell(EngineDatabase* db, bool csv, bool keepGoing, bool interactive)
      : db_(db), csv_(csv), keepGoing_(keepGoing), interactive_(interactive) {}
  // One statement or dot-command; false after an error.
  bool Run(const std::string& text);
  // The statements and dot-commands of a source; 1 after an error.
  int Script(LineSource* in);
  bool failed() const { return failed_; }
  // --batch: everything up to the end is one transaction.
  void BeginBatch() { batch_ = true; }
  // At the end: a batch still open is committed when asked (--batch), else
  // rolled back, so that only what .commit ended is kept.
  bool EndBatch(bool commit);

 private:
  // Returns false so that a caller can report and return in one step. It rolls nothing back: an
  // error given through Report alone leaves an open batch standing, while Failed ends it.
  bool Report(int32_t code, const std::string& message) {
    std::fprintf(stderr, "error %d: %s\n", int(code), message.c_str());
    failed_ = true;
    return false;
  }
  bool Failed(int32_t code, const std::string& message);
  bool Finish();
  bool Statement(const std::string& text);
  bool Print(query::RowCursor* rows, FILE* out, bool csv);
  bool Dot(const std::string& line);
  bool Schema(const TableSchema* t);
  bool Dump(const TableSchema* t);
  bool Import(const std::string& file, const std::string& table);
  bool Read(const std::string& file);

  EngineDatabase* db_;
  bool csv_, keepGoing_, interactive_;
  bool headers_ = true;
  // While set, Finish commits nothing, so the flag has to be cleared before the commit that ends a
  // batch.
  bool batch_ = false;
  // Never cleared: after one failure Script ends with 1, even when later statements succeed.
  bool failed_ = false;
  bool quit_ = false;
  int reading_ = 0;  // depth of .read
};

// A failure: the statement's changes go, and in a batch the whole batch.
bool Shell::Failed(int32_t code, const std::string& message) {
  // Code 0 means that the message is already out: Statement passes it after Report or Print has
  // shown the error.
  if (code) Report(code, message);
  failed_ = true;
  db_->Rollback();
  if (batch_) {
    std::fprintf(stderr, "vxdb: the batch was rolled back\n");
    batch_ = false;
  }
  return false;
}

// The end of a statement that succeeded: committed, unless a batch is open.
bool Shell::Finish() {
  if (batch_) return true;
  if (!db_->Commit()) return Failed(db_->ErrorCode(), db_->ErrorMessage());
  return true;
}

bool Shell::EndBatch(bool commit) {
  if (!batch_) return true;
  // Cleared first, because Finish would otherwise take the batch for open and return without
  // committing.
  batch_ = false;
  if (commit) return Finish();
  db_->Rollback();
  std::fprintf(stderr, "vxdb: the batch was not ended with .commit; it was rolled back\n");
  return false;
}

// Reads the cursor once, front to back. A read error shows only after the loops, in Error(), so
// rows written before it stay in the output although the call returns false.
bool Shell::Print(query::RowCursor* rows, FILE* out, bool csv) {
  const int32_t n = rows->ColumnCount();
  std::vector<std::string> header;
  for (int32_t i = 0; i < n; ++i) header.push_back(rows->ColumnName(i));
  unsigned long count = 0;
  if (csv) {
    std::string line;
    if (headers_) {
      for (int32_t i = 0; i < n; ++i) line += (i ? "," : "") + CsvField(header[size_t(i)], false);
      Put(out, line + "\r\n");
    }
    while (rows->NextRow()) {
      line.clear();
      for (int32_t i = 0; i < n; ++i) {
        bool null;
        // CSV takes the exact form, so that a number read back from it has the same bits; the
        // aligned table takes the shorter one.
        std::string v = Shown(rows->Value(i), &null, true);
        line += (i ? "," : "") + CsvField(v, null);
      }
      Put(out, line + "\r\n");
    }
  } else {
    // Aligned on the first rows; the rest stream past in bounded memory (a
    // longer value there only pushes its line out).
    const size_t kAlignedRows = 500;
    std::vector<std::vector<std::string>> first;
    std::vector<size_t> width(size_t(n), 0);
    if (headers_)
      for (int32_t i = 0; i < n; ++i) width[size_t(i)] = header[size_t(i)].size();
    auto take = [&]() {
      std::vector<std::string> row;
      for (int32_t i = 0; i < n; ++i) {
        bool null;
        std::string s = Shown(rows->Value(i), &null);
        row.push_back(null ? "NULL" : s);
      }
      return row;
    };
    bool more = true;
    // The size is tested first: with 500 rows held, NextRow is not called and row 501 is left for
    // the loop below. In that case more stays true; it turns false only when NextRow has said
    // there are no more rows, and then it is not called again.
    while (first.size() < kAlignedRows && (more = rows->NextRow())) {
      first.push_back(take());
      for (size_t i = 0; i < size_t(n); ++i) width[i] = std::max(width[i], first.back()[i].size());
    }
    auto line = [&](const std::vector<std::string>& r) {
      std::string s;
      for (size_t i = 0; i < r.size(); ++i) {
        if (i) s += " | ";
        s += r[i];
        // The last column is not padded, so lines do not end in blanks. The size test also keeps
        // the unsigned subtraction from wrapping when a later row holds a value wider than its
        // column.
        if (i + 1 < r.size() && r[i].size() < width[i]) s.append(width[i] - r[i].size(), ' ');
      }
      Put(out, s + "\n");
    };
    if (headers_) {
      line(header);
      std::string rule;
      // Widths 2 and 5 give --, -+- and -----, so each + stands under the bar of the header line.
      for (size_t i = 0; i < width.size(); ++i) rule += (i ? "-+-" : "") + std::string(width[i], '-');
      Put(out, rule + "\n");
    }
    for (const auto& r : first) line(r);
    count = first.size();
    // The held rows are given back before the rest stream past.
    first.clear();
    first.shrink_to_fit();
    while (more && rows->NextRow()) {
      line(take());
      ++count;
    }
    if (interactive_) std::fprintf(out, "(%lu row%s)\n", count, count == 1 ? "" : "s");
  }
  if (rows->Error()) return Report(rows->Error().code, rows->Error().message);
  return true;
}

// One statement, atomic: it is committed when it succeeds and rolled back
// when it fails, so a failed statement leaves nothing behind (in a batch,
// the batch is committed at its end, and rolled back whole on a failure).
bool Shell::Statement(const std::string& text) {
  {
    // What the dialect parses but does not run is said, not passed over.
    sql::Statement parsed;
    // The text is parsed here only to learn whether it is of an ignored kind. One that does not
    // parse goes on to RunStatement below. An ignored one returns true: it is no failure, does not
    // stop a script and commits nothing.
    sql::Tokenizer words(text);
    std::string first = words.Next();
    if (!first.empty() && first != ";" && !sql::Parse(text, &parsed) && parsed.kind == sql::StatementKind::kIgnored) {
      std::string what = first, second = words.Next();
      if (!second.empty() && second != ";") what += " " + second;
      std::fprintf(stderr, "vxdb: not run: the dialect ignores statements that begin \"%s\"\n", what.c_str());
      return true;
    }
  }
  std::unique_ptr<query::RowCursor> rows;
  sql::SqlError e = query::RunStatement(db_, text, &rows);
  bool ok = !e;
  if (e) Report(e.code, e.message);
  if (ok && rows) ok = Print(rows.get(), stdout, csv_);
  // The cursor is released before Failed or Finish ends the transaction, so no reader is left open
  // across a rollback or commit.
  rows.reset();
  if (!ok) return Failed(0, std::string());
  return Finish();
}

bool Shell::Schema(const TableSchema* t) {
  std::vector<const ColumnSchema*> cols;
  for (const ColumnSchema& c : t->columns) cols.push_back(&c);
  // Sorted by id, because the order in which the table holds its columns need not be that of their
  // ids.
  std::sort(cols.begin(), cols.end(), [](const ColumnSchema* a, const ColumnSchema* b) { return a->id < b->id; });
  std::string s = "CREATE TABLE " + Name(t->name) + " (";
  for (size_t i = 0; i < cols.size(); ++i) {
    s += (i ? ", " : "") + Name(cols[i]->name) + " " + (ColumnTypeName(cols[i]->type) ? ColumnTypeName(cols[i]->type) : "varchar");
    if (!cols[i]->nullable) s += " NOT NULL";
  }
  if (!t->primaryKey.empty()) {
    s += ", PRIMARY KEY (";
    // primaryKey holds column ids in key order, so the outer loop follows the key and the inner
    // one finds the name. With the ids 0 for a, 1 for b and 2 for c, the key {2, 0} prints as
    // PRIMARY KEY (c, a).
    for (size_t k = 0; k < t->primaryKey.size(); ++k)
      for (const ColumnSchema* c : cols)
        if (c->id == t->primaryKey[k]) s += (k ? ", " : "") + Name(c->name);
    s += ")";
  }
  std::printf("%s);\n", s.c_str());
  return true;
}

// Writes the CREATE TABLE statement, then one INSERT for each row. Every value goes out as a text
// literal, numbers included: a row of 1 and it's gives VALUES ('1', 'it''s').
bool Shell::Dump(const TableSchema* t) {
  Schema(t);
  DbCursor* c = db_->OpenTable(t->name.c_str());
  if (!c) return Report(db_->ErrorCode(), db_->ErrorMessage());
  while (c->NextRow()) {
    std::string names, values;
    for (int32_t i = 0; i < c->ColumnCount(); ++i) {
      query::ValueView v;
      c->ColumnValue(i, &v.bytes, &v.type, &v.length);
      bool null;
      std::string s = Shown(v, &null, true);
      if (null) continue;  // the dialect has no NULL literal: a missing column is NULL
      names += (names.empty() ? "" : ", ") + Name(c->Column(i).name);
      values += (values.empty() ? "" : ", ") + Quoted(s);
    }
    if (names.empty()) std::printf("-- a row with every column NULL cannot be written as a statement\n");
    else Put(stdout, "INSERT INTO " + Name(t->name) + " (" + names + ") VALUES (" + values + ");\n");
  }
  // NextRow returns false at the end of the rows and on a read error alike; the error code tells
  // the two apart.
  bool ok = db_->ErrorCode() == 0;
  delete c;
  return ok || Report(db_->ErrorCode(), db_->ErrorMessage());
}

// Rows from CSV, its first line naming the columns: an empty field is NULL,
// a quoted one text (so "" is the empty text). One transaction: an error
// leaves the table as it was.
bool Shell::Import(const std::string& file, const std::string& table) {
  FILE* in = std::fopen(file.c_str(), "rb");
  // Errors up to the header line go through Report, not Failed: nothing has been changed yet, so
  // an open batch is kept.
  if (!in) return Report(1, "cannot open " + file);
  std::vector<CsvCell> record;
  long line = 1, at = 1;
  std::string bad;
  if (!ReadCsvRecord(in, &record, &line, &bad) || !bad.empty()) {
    std::fclose(in);
    return Report(1, file + ": " + (bad.empty() ? "no header line naming the columns" : "line 1: " + bad));
  }
  std::vector<std::string> columns;
  for (const CsvCell& c : record) columns.push_back(c.text);
  bool ok = true;
  if (!db_->FindTable(table.c_str())) {
    std::vector<ColumnSpec> specs;
    for (const std::string& c : columns) specs.push_back(ColumnSpec{c, kTypeText, true});
    ok = db_->CreateTable(table.c_str(), specs, nullptr, 0);
  }
  std::unique_ptr<TableInserter> inserter;
  if (ok) {
    inserter.reset(new TableInserter(db_, table.c_str(), columns));
    ok = inserter->Ready();
  }
  std::string where;
  std::vector<BoundValue> values(columns.size());
  while (ok && (at = line, ReadCsvRecord(in, &record, &line, &bad))) {
    if (!bad.empty()) {
      where = file + ": line " + std::to_string(at) + ": " + bad;
      break;
    }
    // A line holding just "" has its cell marked as quoted, so it is not blank and counts as a row
    // with the empty text.
    if (record.size() == 1 && record[0].text.empty() && !record[0].quoted) continue;  // a blank line
    // A short record is refused rather than filled up with NULL, and a long one rather than cut.
    if (record.size() != columns.size()) {
      where = file + ": line " + std::to_string(at) + ": " + std::to_string(record.size()) + " fields where the header names " +
              std::to_string(columns.size());
      break;
    }
    for (size_t i = 0; i < record.size(); ++i) {
      const CsvCell& c = record[i];
      values[i] = c.text.empty() && !c.quoted ? BoundValue()
                                              : BoundValue::Text(c.text.data(), static_cast<int32_t>(c.text.size()));
    }
    ok = inserter->Insert(values.data(), static_cast<int32_t>(values.size()));
    if (!ok) where = file + ": line " + std::to_string(at);
  }
  std::fclose(in);
  // The inserter and the tree handle it holds are let go before the transaction ends in Failed or
  // Finish.
  inserter.reset();
  // With ok still true the fault lies in the CSV and was found here, so the database has no error
  // of its own and the code is 1. With ok false the database's error is shown, and 1 is used only
  // when it recorded none.
  if (!where.empty() && ok) return Failed(1, where + "; nothing was imported");
  if (!ok) {
    if (!where.empty()) std::fprintf(stderr, "vxdb: %s: nothing was imported\n", where.c_str());
    return Failed(db_->ErrorCode() ? db_->ErrorCode() : 1, db_->ErrorCode() ? db_->ErrorMessage() : "the import failed");
  }
  // In a batch this commits nothing: the rows wait for the batch's end, and a later failure takes
  // them back as well.
  return Finish();
}

bool Shell::Read(const std::string& file) {
  // Up to sixteen files may be open inside one another. The limit ends a file that reads itself,
  // directly or through another.
  if (reading_ >= 16) return Report(1, ".read nests too deep at " + file);
  FILE* in = std::fopen(file.c_str(), "rb");
  if (!in) return Report(1, "cannot open " + file);
  FileLines lines(in, false);
  bool wasInteractive = interactive_;
  // Must come before the call, because Script settles on entry whether it stops at an error. Even
  // when read from the prompt, a file then stops at its first error unless --keep-going is set,
  // and prints no row counts.
  interactive_ = false;
  ++reading_;
  int rc = Script(&lines);
  --reading_;
  interactive_ = wasInteractive;
  std::fclose(in);
  return rc == 0;
}

// Most errors here go through Report and leave an open batch alone. Import, Finish and the
// statements of a file run by .read can end in Failed, which rolls the batch back.
bool Shell::Dot(const std::string& line) {
  // Words split at blanks; a table name with blanks may be written in brackets.
  std::vector<std::string> words;
  // Starts behind the dot: .import f.csv [my table] gives the words import, f.csv and my table.
  for (size_t i = 1; i < line.size();) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size()) break;
    size_t end = line[i] == '[' ? line.find(']', i) : line.find_first_of(" \t", i);
    // A bracket that is not closed takes in the rest of the line.
    if (end == std::string::npos) end = line.size();
    words.push_back(line[i] == '[' ? line.substr(i + 1, end - i - 1) : line.substr(i, end - i));
    // On the right-hand side i is still the start of the word; the 1 steps over the closing
    // bracket.
    i = end + (line[i] == '[' && end < line.size() ? 1 : 0);
  }
  if (words.empty()) return Report(1, "unknown command: " + line);
  const std::string& cmd = words[0];
  // Reports an unknown table itself, so a caller that gets nil only has to return false.
  auto table = [&](const std::string& name) -> const TableSchema* {
    const TableSchema* t = db_->FindTable(name.c_str());
    if (!t || t->gone) {
      Report(kErrBadInput, "Unknown table " + name);
      return nullptr;
    }
    return t;
  };
  if (cmd == "quit" || cmd == "exit") {
    quit_ = true;
    return true;
  }
  if (cmd == "help") {
    std::printf("%s", kHelp);
    return true;
  }
  if (cmd == "tables") {
    for (const TableSchema* t : db_->Tables())
      if (!t->gone) std::printf("%s\n", t->name.c_str());
    return true;
  }
  if (cmd == "schema" || cmd == "dump") {
    // ok stands last in the && below, so each table is still printed after an earlier one has
    // failed.
    bool ok = true;
    if (words.size() > 1) {
      const TableSchema* t = table(words[1]);
      return t && (cmd == "schema" ? Schema(t) : Dump(t));
    }
    for (const TableSchema* t : db_->Tables())
      if (!t->gone) ok = (cmd == "schema" ? Schema(t) : Dump(t)) && ok;
    return ok;
  }
  if (cmd == "csv") {
    if (words.size() < 2) return Report(1, "usage: .csv TABLE [FILE]");
    // Looked up before the file is opened: "wb" empties an existing file, and a mistyped table
    // name must not cost the user its contents.
    if (!table(words[1])) return false;
    FILE* out = words.size() > 2 ? std::fopen(words[2].c_str(), "wb") : stdout;
    if (!out) return Report(1, "cannot create " + words[2]);
    std::unique_ptr<query::RowCursor> rows;
    sql::SqlError e = query::RunStatement(db_, "select * from " + Name(words[1]), &rows);
    bool ok = e ? Report(e.code, e.message) : Print(rows.get(), out, true);
    rows.reset();
    // Buffered bytes may reach the disk only at fclose, so a full disk can show up here first.
    // Standard output stays open for the commands that follow.
    if (out != stdout && std::fclose(out) != 0) ok = Report(1, "cannot write " + words[2]);
    return ok;
  }
  if (cmd == "import") {
    if (words.size() != 3) return Report(1, "usage: .import FILE TABLE");
    return Import(words[1], words[2]);
  }
  if (cmd == "read") {
    if (words.size() != 2) return Report(1, "usage: .read FILE");
    return Read(words[1]);
  }
  if (cmd == "begin") {
    if (batch_) return Report(1, "a batch is already open (.commit or .rollback ends it)");
    // Commits whatever is still pending, so that a .rollback of the new batch undoes nothing from
    // before it.
    if (!Finish()) return false;
    batch_ = true;
    return true;
  }
  if (cmd == "commit" || cmd == "rollback") {
    if (!batch_) return Report(1, "no batch is open (.begin starts one)");
    // Cleared before Finish, which commits only when no batch is open.
    batch_ = false;
    if (cmd == "commit") return Finish();
    db_->Rollback();
    return true;
  }
  if (cmd == "mode") {
    if (words.size() != 2 || (words[1] != "csv" && words[1] != "table")) return Report(1, "usage: .mode csv|table");
    csv_ = words[1] == "csv";
    return true;
  }
  if (cmd == "headers") {
    if (words.size() != 2 || (words[1] != "on" && words[1] != "off")) return Report(1, "usage: .headers on|off");
    headers_ = words[1] == "on";
    return true;
  }
  if (cmd == "check") {
    IntegrityReport r = CheckIntegrity(db_);
    for (const std::string& p : r.problems) std::printf("problem: %s\n", p.c_str());
    std::printf("%u trees, %u pages, %u live items, %u dead items: %s\n", unsigned(r.trees), unsigned(r.pages),
                unsigned(r.liveItems), unsigned(r.deadItems), r.Sound() ? "sound" : "DAMAGED");
    // Report sets failed_, so a script that finds damage ends with exit code 1.
    return r.Sound() || Report(kErrFileDamaged, "The database file is damaged");
  }
  return Report(1, "unknown command: ." + cmd + " (.help lists them)");
}

bool Shell::Run(const std::string& text) {
  size_t start = text.find_first_not_of(" \t\r\n");
  if (start == std::string::npos) return true;
  if (text[start] == '.') {
    // The line end is trimmed so that a script with CR LF lines does not leave a CR on the last
    // word, where .quit would no longer match.
    std::string line = text.substr(start);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' ')) line.pop_back();
    return Dot(line);
  }
  return Statement(text);
}

// Where a statement ends: a ";" outside quotes and brackets. Returns the
// position after it, or npos.
size_t StatementEnd(const std::string& s, size_t from, char* open) {
  // *open holds the character that closes the current quote or bracket, or 0, and lives on between
  // calls because a text may span lines. A doubled quote closes and opens again at once, which
  // changes nothing. In 'a;b'; the first semicolon is skipped and the result is 6.
  for (size_t i = from; i < s.size(); ++i) {
    char c = s[i];
    if (*open) {
      if (c == *open) *open = 0;
    } else if (c == '\'') {
      *open = '\'';
    } else if (c == '[') {
      *open = ']';
    } else if (c == ';') {
      return i + 1;
    }
  }
  return std::string::npos;
}

// Gathers lines in pending until StatementEnd finds a whole statement, runs it and keeps the rest.
// Several statements may share a line, and one may span many.
int Shell::Script(LineSource* in) {
  std::string pending;
  char open = 0;
  size_t scanned = 0;
  const bool stopAtError = !keepGoing_ && !interactive_;
  for (;;) {
    std::string line;
    if (!in->Next(pending.find_first_not_of(" \t\r\n") == std::string::npos ? "vxdb> " : "  ...> ", &line)) break;
    if (pending.find_first_not_of(" \t\r\n") == std::string::npos) {
      pending.clear();
      scanned = 0;
      size_t lead = line.find_first_not_of(" \t\r\n");
      // Dot-commands are looked for only when no statement is under way; a line starting with a
      // dot inside a statement belongs to that statement.
      if (lead != std::string::npos && line[lead] == '.') {
        if (!Run(line) && stopAtError) return 1;
        if (quit_) break;
        continue;
      }
    }
    pending += line;
    size_t end;
    while ((end = StatementEnd(pending, scanned, &open)) != std::string::npos) {
      std::string statement = pending.substr(0, end);
      pending.erase(0, end);
      // What is left now starts a new statement, so it is scanned from its beginning with no quote
      // open.
      scanned = 0;
      open = 0;
      if (!Run(statement) && stopAtError) return 1;
    }
    // The next search starts at the new line; open carries the quote state over, so a long
    // statement is not scanned again for every line added.
    scanned = pending.size();
  }
  // A last statement without its ";" still runs.
  if (!quit_ && pending.find_first_not_of(" \t\r\n") != std::string::npos && !Run(pending) && stopAtError) return 1;
  // With --keep-going or at a prompt the script runs on after errors, and this is where they still
  // reach the exit code.
  return failed_ ? 1 : 0;
}

// A folder counts as existing too, which is what lets RunShell use this for the folder of a new
// file.
bool Exists(const char* path) {
  struct stat st;
  return ::stat(path, &st) == 0;
}

// The folder a path names a file in ("." for none).
std::string FolderOf(const std::string& path) {
  // Both kinds of slash count: a/b.db gives a, /b.db gives the root, and b.db gives the current
  // folder.
  size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

const char kUsage[] = "usage: vxdb FILE [-c SQL] [--csv] [--batch] [--keep-going]\n";

}  // namespace

// Returns 2 for bad arguments, 1 for a failure and 0 otherwise. A -c without SQL after it and a
// second plain word both fall through to the usage text.
int RunShell(int argc, char** argv) {
  const char* path = nullptr;
  const char* command = nullptr;
  bool csv = false, keepGoing = false, batch = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--csv") csv = true;
    else if (a == "--keep-going") keepGoing = true;
    else if (a == "--batch") batch = true;
    else if (a == "-c" && i + 1 < argc) command = argv[++i];
    else if (!path && (a.empty() || a[0] != '-')) path = argv[i];
    else {
      std::fputs(kUsage, stderr);
      return 2;
    }
  }
  if (!path) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  DbFault fault = DbFault::kNone;
  // A new file becomes a new database; an existing one must be a sound
  // database, else it is refused and left as it is.
  const bool existed = Exists(path);
  if (!existed && !Exists(FolderOf(path).c_str())) {
    std::fprintf(stderr, "error %d: %s: there is no folder %s\n", int(kErrFileWrite), path, FolderOf(path).c_str());
    return 1;
  }
  EngineDatabase* db = existed ? EngineDatabase::Open(OsDbStorage(), path, &fault)
                               : EngineDatabase::Create(OsDbStorage(), path, &fault);
  if (!db) {
    // Damage is tested first, whether the file is old or new; the last text covers the faults that
    // are left.
    const char* why = fault == DbFault::kDamaged       ? "not a database file, or damaged"
                      : !existed                       ? "cannot be created (is the folder writable?)"
                      : fault == DbFault::kWriteFailed ? "cannot be recovered (not writable)"
                                                       : "cannot be opened (missing, or in use)";
    std::fprintf(stderr, "error %d: %s: %s\n", int(fault == DbFault::kDamaged ? kErrFileDamaged : kErrFileWrite),
                 path, why);
    return 1;
  }
  // A damaged file is refused before anything could change it further;
  // "vxdb check FILE" and "vxdb dump FILE TABLE" still read it.
  if (existed) {
    IntegrityReport r = CheckIntegrity(db);
    if (!r.Sound()) {
      std::fprintf(stderr, "error %d: %s: the database file is damaged: %s\n", int(kErrFileDamaged), path,
                   r.problems.empty() ? "" : r.problems[0].c_str());
      delete db;  // nothing was changed: no commit
      return 1;
    }
  }
#ifdef _WIN32
  // CSV lines end in CR LF as written; the C library must not add a CR. A
  // script is read as it is, so that its bytes reach the statements.
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  // With -c the shell is not interactive even on a terminal, so the first error ends the run
  // unless --keep-going is set.
  const bool interactive = !command && isatty(0);
  Shell shell(db, csv, keepGoing, interactive);
  if (batch) shell.BeginBatch();
  int rc;
  if (command) {
    // A named string, because TextLines keeps a reference: a temporary made from command would be
    // gone before Script reads it.
    std::string text = command;
    TextLines lines(text);
    rc = shell.Script(&lines);
  } else if (interactive) {
    std::printf("vxdb: %s. Statements end with \";\"; .help lists the commands.\n", path);
#ifdef VXDB_LINE_EDITING
    EditedLines lines;
#else
    FileLines lines(stdin, true);
#endif
    rc = shell.Script(&lines);
  } else {
    FileLines lines(stdin, false);
    rc = shell.Script(&lines);
  }
  // Commits only a --batch run without errors. A batch left open by .begin alone is rolled back,
  // and that turns the exit code into 1.
  if (!shell.EndBatch(batch && rc == 0)) rc = 1;
  // Closing can fail as well, and the message has to be read before db is deleted.
  if (!db->Close()) {
    std::fprintf(stderr, "error %d: %s\n", int(db->ErrorCode()), db->ErrorMessage().c_str());
    rc = 1;
  }
  delete db;
  return rc;
}

}  // namespace db
}  // namespace vx
