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
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "db/check/integrity_check.h"
#include "db/query/executor.h"
#include "db/query/value_rules.h"
#include "db/sql/sql_tokenizer.h"
#include "db/tables/db_cursor.h"

namespace vx {
namespace db {

// The words of a column type in CREATE TABLE; nil for a type code no table
// should hold.
const char* ColumnTypeName(uint8_t type) {
  // The strings are literals, so callers may keep the pointer. They test for null: Schema writes
  // "varchar" in its place.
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

namespace {

const char kHelp[] =
    "Statements end with \";\" and may span lines. Dot-commands:\n"
    "  .tables             the tables\n"
    "  .schema [TABLE]     CREATE TABLE statements\n"
    "  .dump [TABLE]       the tables and rows as statements that recreate them\n"
    "  .csv TABLE [FILE]   a table's rows as CSV, to FILE or the output\n"
    "  .check              verify every tree of the file\n"
    "  .help               this text\n"
    "  .quit               leave\n";


// A value for people: numbers as written, booleans true/false; *null for NULL.
std::string Shown(const query::ValueView& v, bool* null) {
  *null = v.type == kTypeNull;
  // The longest outputs of %.7g and %.15g fit in 64 bytes with plenty of room.
  char buf[64];
  switch (v.type) {
    case kTypeNull: return std::string();
    // The length is tested before the byte is read, so a boolean of length zero reads as false.
    case kTypeBoolean: return v.length && v.bytes[0] ? "true" : "false";
    case kTypeFloat: {
      float f;
      // Copied out byte by byte because v.bytes need not be aligned for a float.
      std::memcpy(&f, v.bytes, 4);
      // Seven digits hide the binary rounding: the float nearest 0.1 prints as 0.1, where nine
      // digits would give 0.100000001.
      std::snprintf(buf, sizeof buf, "%.7g", double(f));
      return buf;
    }
    case kTypeDouble: {
      double d;
      std::memcpy(&d, v.bytes, 8);
      // Fifteen digits for the same reason: 0.1 + 0.2 prints as 0.3 and not as
      // 0.30000000000000004.
      std::snprintf(buf, sizeof buf, "%.15g", d);
      return buf;
    }
    default: return query::ValueText(v);
  }
}

// Quotes a field only if it holds a comma, a quote, CR or LF, and doubles the quotes inside: a"b
// becomes "a""b", while plain text passes unchanged.
std::string Csv(const std::string& s) {
  if (s.find_first_of(",\"\r\n") == std::string::npos) return s;
  std::string q = "\"";
  for (char c : s) q += c == '"' ? std::string("\"\"") : std::string(1, c);
  return q + "\"";
}

// Makes a string literal by doubling apostrophes: O'Brien becomes 'O''Brien'. StatementEnd copes
// with the doubled form, since the first one closes the string and the second reopens it.
std::string Quoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("''") : std::string(1, c);
  return q + "'";
}

// Brackets a name that cannot stand bare, so a table called Order Lines is written [Order Lines].
// Blanks are tested separately, whatever IsIdentifier says of them.
std::string Name(const std::string& s) {
  return sql::IsIdentifier(s) && s.find(' ') == std::string::npos ? s : "[" + s + "]";
}

// Runs statements and dot-commands on a database it borrows: RunShell opens, closes and deletes
// it. Run sends each text to Dot or Statement, and Script feeds Run from a stream. Errors go
// through Report, whose failed_ mark is never cleared.
class Shell {
 public:
  Shell(EngineDatabase* db, bool csv, bool keepGoing, bool interactive)
      : db_(db), csv_(csv), keepGoing_(keepGoing), interactive_(interactive) {}
  // One statement or dot-command; false after an error.
  bool Run(const std::string& text);
  int Script(FILE* in);
  bool failed() const { return failed_; }

 private:
  // Returns false so that a caller can report and fail in one return statement.
  bool Report(int32_t code, const std::string& message) {
    std::fprintf(stderr, "error %d: %s\n", int(code), message.c_str());
    failed_ = true;
    return false;
  }
  bool Statement(const std::string& text);
  bool Print(query::RowCursor* rows, FILE* out, bool csv);
  bool Dot(const std::string& line);
  bool Schema(const TableSchema* t);
  bool Dump(const TableSchema* t);

  EngineDatabase* db_;
  // csv_ shapes the output of statements; the .csv command asks Print for CSV whatever it holds.
  bool csv_, keepGoing_, interactive_;
  bool failed_ = false;
  // Set by .quit, which returns true like any successful command, so Script has to look here to
  // know it should stop.
  bool quit_ = false;
};

// Prints what the cursor yields, reading it to its end in either format. Only then is the cursor's
// error looked at, because NextRow gives false both after the last row and on a failure.
bool Shell::Print(query::RowCursor* rows, FILE* out, bool csv) {
  const int32_t n = rows->ColumnCount();
  std::vector<std::string> header;
  for (int32_t i = 0; i < n; ++i) header.push_back(rows->ColumnName(i));
  if (csv) {
    for (int32_t i = 0; i < n; ++i) std::fprintf(out, "%s%s", i ? "," : "", Csv(header[size_t(i)]).c_str());
    std::fprintf(out, "\r\n");
    while (rows->NextRow()) {
      for (int32_t i = 0; i < n; ++i) {
        bool null;
        // The null flag is ignored here: Shown returns an empty string for NULL, so it becomes an
        // empty field, the same as empty text.
        std::fprintf(out, "%s%s", i ? "," : "", Csv(Shown(rows->Value(i), &null)).c_str());
      }
      std::fprintf(out, "\r\n");
    }
  } else {
    // The table is aligned over all its rows, so they are gathered first.
    std::vector<std::vector<std::string>> cells;
    std::vector<size_t> width;
    // Widths start from the headers, so a result without rows still gets a proper heading and
    // rule.
    for (const std::string& h : header) width.push_back(h.size());
    while (rows->NextRow()) {
      std::vector<std::string> row;
      for (int32_t i = 0; i < n; ++i) {
        bool null;
        std::string s = Shown(rows->Value(i), &null);
        // NULL is spelled out before the width is taken, so its four characters count towards the
        // column.
        row.push_back(null ? "NULL" : s);
        width[size_t(i)] = std::max(width[size_t(i)], row.back().size());
      }
      cells.push_back(std::move(row));
    }
    auto line = [&](const std::vector<std::string>& r) {
      std::string s;
      for (size_t i = 0; i < r.size(); ++i) {
        if (i) s += " | ";
        s += r[i];
        // The last column gets no padding, which avoids trailing blanks. The subtraction cannot
        // wrap, as width is the largest size over the header and all rows. With widths 2 and 5,
        // the cells 7 and ab give "7  | ab".
        if (i + 1 < r.size()) s.append(width[i] - r[i].size(), ' ');
      }
      std::fprintf(out, "%s\n", s.c_str());
    };
    line(header);
    std::string rule;
    // The joint is as wide as the " | " of the rows, so the plus stands under the bar: widths 2
    // and 5 give "---+------".
    for (size_t i = 0; i < width.size(); ++i) rule += (i ? "-+-" : "") + std::string(width[i], '-');
    std::fprintf(out, "%s\n", rule.c_str());
    for (const auto& r : cells) line(r);
    // The count is for a person at the prompt; piped output holds just the table.
    if (interactive_) std::fprintf(out, "(%u row%s)\n", unsigned(cells.size()), cells.size() == 1 ? "" : "s");
  }
  if (rows->Error()) return Report(rows->Error().code, rows->Error().message);
  return true;
}

// One statement, atomic: it is committed when it succeeds and rolled back
// when it fails, so a failed statement leaves nothing behind.
bool Shell::Statement(const std::string& text) {
  // Stays null when the statement yields no rows, hence the test before printing.
  std::unique_ptr<query::RowCursor> rows;
  sql::SqlError e = query::RunStatement(db_, text, &rows);
  bool ok = !e;
  if (e) Report(e.code, e.message);
  // Rows are fetched while they are printed, so a query can still fail here, after some output.
  // That counts as a failed statement and leads to the rollback.
  if (ok && rows) ok = Print(rows.get(), stdout, csv_);
  // The cursor is released first, so that none is left open when the transaction ends below.
  rows.reset();
  if (!ok) {
    db_->Rollback();
    return false;
  }
  if (!db_->Commit()) return Report(db_->ErrorCode(), db_->ErrorMessage());
  return true;
}

bool Shell::Schema(const TableSchema* t) {
  std::vector<const ColumnSchema*> cols;
  for (const ColumnSchema& c : t->columns) cols.push_back(&c);
  // Columns are listed by id, not in the order the schema holds them. The pointers refer into
  // t->columns, so the schema must not change while they are in use.
  std::sort(cols.begin(), cols.end(), [](const ColumnSchema* a, const ColumnSchema* b) { return a->id < b->id; });
  std::string s = "CREATE TABLE " + Name(t->name) + " (";
  for (size_t i = 0; i < cols.size(); ++i) {
    // A type code without a name is written as varchar, so that the statement keeps a type in each
    // column.
    s += (i ? ", " : "") + Name(cols[i]->name) + " " + (ColumnTypeName(cols[i]->type) ? ColumnTypeName(cols[i]->type) : "varchar");
    if (!cols[i]->nullable) s += " NOT NULL";
  }
  if (!t->primaryKey.empty()) {
    s += ", PRIMARY KEY (";
    // primaryKey holds column ids in key order, so the names are looked up in that order: ids 3
    // and 1 list column 3 first.
    for (size_t k = 0; k < t->primaryKey.size(); ++k)
      for (const ColumnSchema* c : cols)
        if (c->id == t->primaryKey[k]) s += (k ? ", " : "") + Name(c->name);
    s += ")";
  }
  std::printf("%s);\n", s.c_str());
  return true;
}

// Writes the CREATE TABLE first, since the INSERT lines need the table. Each INSERT names its
// columns, because the NULL ones are left out: a row with a = 1, b NULL and c = x gives (a, c)
// VALUES ('1', 'x'). Numbers are quoted like text.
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
      std::string s = Shown(v, &null);
      if (null) continue;  // the dialect has no NULL literal: a missing column is NULL
      names += (names.empty() ? "" : ", ") + Name(c->Column(i).name);
      values += (values.empty() ? "" : ", ") + Quoted(s);
    }
    if (names.empty()) std::printf("-- a row with every column NULL cannot be written as a statement\n");
    else std::printf("INSERT INTO %s (%s) VALUES (%s);\n", Name(t->name).c_str(), names.c_str(), values.c_str());
  }
  // The row loop ends alike at the last row and on a read failure; the error code tells them
  // apart.
  bool ok = db_->ErrorCode() == 0;
  delete c;
  return ok || Report(db_->ErrorCode(), db_->ErrorMessage());
}

// Splits the line into words and runs the command named by the first. False means an error that
// Report has already printed.
bool Shell::Dot(const std::string& line) {
  // Words split at blanks; a table name with blanks may be written in brackets.
  std::vector<std::string> words;
  // Starts at 1 to skip the dot. The line ".csv [Order Lines] out.csv" gives the words csv, Order
  // Lines and out.csv.
  for (size_t i = 1; i < line.size();) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size()) break;
    size_t end = line[i] == '[' ? line.find(']', i) : line.find_first_of(" \t", i);
    // Without a closing bracket or a further blank, the word runs to the end of the line.
    if (end == std::string::npos) end = line.size();
    words.push_back(line[i] == '[' ? line.substr(i + 1, end - i - 1) : line.substr(i, end - i));
    // Steps over the closing bracket, if there is one, so it does not begin the next word.
    i = end + (line[i] == '[' && end < line.size() ? 1 : 0);
  }
  if (words.empty()) return Report(1, "unknown command: " + line);
  const std::string& cmd = words[0];
  // Looks a table up and reports an unknown one itself, so callers just test for null. A table
  // marked gone counts as unknown.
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
    bool ok = true;
    if (words.size() > 1) {
      const TableSchema* t = table(words[1]);
      return t && (cmd == "schema" ? Schema(t) : Dump(t));
    }
    // The call stands to the left of "&& ok", so the remaining tables are still written after one
    // fails.
    for (const TableSchema* t : db_->Tables())
      if (!t->gone) ok = (cmd == "schema" ? Schema(t) : Dump(t)) && ok;
    return ok;
  }
  if (cmd == "csv") {
    if (words.size() < 2) return Report(1, "usage: .csv TABLE [FILE]");
    // Checked before the output is opened, so a mistyped table name neither creates nor empties a
    // file.
    if (!table(words[1])) return false;
    FILE* out = words.size() > 2 ? std::fopen(words[2].c_str(), "wb") : stdout;
    if (!out) return Report(1, "cannot create " + words[2]);
    std::unique_ptr<query::RowCursor> rows;
    sql::SqlError e = query::RunStatement(db_, "select * from " + Name(words[1]), &rows);
    bool ok = e ? Report(e.code, e.message) : Print(rows.get(), out, true);
    rows.reset();
    // Buffered output may reach the disk only at fclose, so its result is checked as well.
    // Standard output stays open for later statements.
    if (out != stdout && std::fclose(out) != 0) ok = Report(1, "cannot write " + words[2]);
    return ok;
  }
  if (cmd == "check") {
    IntegrityReport r = CheckIntegrity(db_);
    for (const std::string& p : r.problems) std::printf("problem: %s\n", p.c_str());
    std::printf("%u trees, %u pages, %u live items, %u dead items: %s\n", unsigned(r.trees), unsigned(r.pages),
                unsigned(r.liveItems), unsigned(r.deadItems), r.Sound() ? "sound" : "DAMAGED");
    // Damage goes through Report too, which makes the shell's exit status 1.
    return r.Sound() || Report(kErrFileDamaged, "The database file is damaged");
  }
  return Report(1, "unknown command: ." + cmd + " (.help lists them)");
}

// Tells a dot-command from a statement by its first non-blank character. Blank text succeeds
// without doing anything.
bool Shell::Run(const std::string& text) {
  size_t start = text.find_first_not_of(" \t\r\n");
  if (start == std::string::npos) return true;
  if (text[start] == '.') {
    // The line end is cut off because Dot splits at blanks and tabs only; a newline would
    // otherwise stick to the last word, such as a file name.
    std::string line = text.substr(start);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' ')) line.pop_back();
    return Dot(line);
  }
  return Statement(text);
}

// Where a statement ends: a ";" outside quotes and brackets. Returns the
// position after it, or npos.
size_t StatementEnd(const std::string& s, size_t from, char* open) {
  // *open holds the character that closes the current quote or bracket, or 0, and outlives the
  // call, so a string may span lines. In a';';b the first semicolon is inside quotes, and the
  // result is 5, just after the second.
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

// Gathers lines in pending until a statement is complete, then runs it. Outside a prompt the first
// error ends the script with 1, unless keepGoing_ is set; then the rest runs and failed_ still
// makes the result 1.
int Shell::Script(FILE* in) {
  std::string pending;
  char open = 0;
  // How much of pending has been searched already; together with open it lets the search resume
  // where it stopped.
  size_t scanned = 0;
  char buf[4096];
  for (;;) {
    if (interactive_) {
      std::fputs(pending.find_first_not_of(" \t\r\n") == std::string::npos ? "vxdb> " : "  ...> ", stdout);
      std::fflush(stdout);
    }
    std::string line;
    bool got = false;
    // A line longer than the buffer arrives in pieces, joined here up to its newline. A last line
    // without a newline is kept as well.
    while (std::fgets(buf, sizeof buf, in)) {
      got = true;
      line += buf;
      if (!line.empty() && line.back() == '\n') break;
    }
    if (!got) break;
    // A dot starts a command only between statements; inside an unfinished one the line belongs to
    // the statement.
    if (pending.find_first_not_of(" \t\r\n") == std::string::npos) {
      pending.clear();
      scanned = 0;
      size_t lead = line.find_first_not_of(" \t\r\n");
      if (lead != std::string::npos && line[lead] == '.') {
        if (!Run(line) && !keepGoing_ && !interactive_) return 1;
        if (quit_) break;
        continue;
      }
    }
    pending += line;
    size_t end;
    // One line can complete several statements, run here in turn. What follows a semicolon starts
    // afresh, so scanned and open are reset before the next search.
    while ((end = StatementEnd(pending, scanned, &open)) != std::string::npos) {
      std::string statement = pending.substr(0, end);
      pending.erase(0, end);
      scanned = 0;
      open = 0;
      if (!Run(statement) && !keepGoing_ && !interactive_) return 1;
    }
    scanned = pending.size();
  }
  // A last statement without its ";" still runs.
  if (!quit_ && pending.find_first_not_of(" \t\r\n") != std::string::npos && !Run(pending) && !keepGoing_ &&
      !interactive_)
    return 1;
  return failed_ ? 1 : 0;
}

// Any failure of stat counts as absent, and a folder counts as existing.
bool Exists(const char* path) {
  struct stat st;
  return ::stat(path, &st) == 0;
}

}  // namespace

int RunShell(int argc, char** argv) {
  const char* path = nullptr;
  const char* command = nullptr;
  bool csv = false, keepGoing = false;
  // The file and the options may come in any order. A second plain word, an unknown option or a -c
  // with nothing after it ends in the usage message.
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--csv") csv = true;
    else if (a == "--keep-going") keepGoing = true;
    else if (a == "-c" && i + 1 < argc) command = argv[++i];
    else if (!path && (a.empty() || a[0] != '-')) path = argv[i];
    else {
      std::fprintf(stderr, "usage: vxdb FILE [-c SQL] [--csv] [--keep-going]\n");
      return 2;
    }
  }
  if (!path) {
    std::fprintf(stderr, "usage: vxdb FILE [-c SQL] [--csv] [--keep-going]\n");
    return 2;
  }
  DbFault fault = DbFault::kNone;
  // A new file becomes a new database; an existing one must be a sound
  // database, else it is refused and left as it is.
  const bool existed = Exists(path);
  // Opened for writing, since statements may change the file.
  EngineDatabase* db = existed ? EngineDatabase::Open(OsDbStorage(), path, &fault)
                               : EngineDatabase::Create(OsDbStorage(), path, &fault);
  if (!db) {
    const char* why = fault == DbFault::kDamaged       ? "not a database file, or damaged"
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
  // CSV lines end in CR LF as written; the C library must not add a CR.
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  // Prompts, the row count and carrying on after errors apply only when a person types; piped
  // input is treated as a script.
  const bool interactive = !command && isatty(0);
  Shell shell(db, csv, keepGoing, interactive);
  int rc;
  if (command) {
    // The -c text goes to Run whole, without Script's splitting at semicolons; it may also be a
    // dot-command.
    rc = shell.Run(command) ? 0 : 1;
  } else {
    if (interactive) std::printf("vxdb: %s. Statements end with \";\"; .help lists the commands.\n", path);
    rc = shell.Script(stdin);
  }
  // A failed close makes the exit status 1 even if the statements succeeded. The object is still
  // needed for the message, so it is deleted afterwards.
  if (!db->Close()) {
    std::fprintf(stderr, "error %d: %s\n", int(db->ErrorCode()), db->ErrorMessage().c_str());
    rc = 1;
  }
  delete db;
  return rc;
}

}  // namespace db
}  // namespace vx
