// The SQL texts of the fallbacks: INSERT, UPDATE and a query's parameter.
#include "db/classes/database/sql_fallbacks.h"

#include "base/strings/string.h"
#include "db/classes/class_support.h"

namespace vx {
namespace db {
namespace {

// What the dialect reads as one number: an optional "-", digits, and at most
// one "." between digits.
bool PlainNumber(const std::string& t) {
  // The sign is skipped only when something follows it: "-5" starts at the 5, while a lone "-" is
  // left for the loop to refuse.
  size_t i = t.size() > 1 && t[0] == '-' ? 1 : 0;
  bool digits = false, point = false;
  for (; i < t.size(); ++i) {
    if (t[i] >= '0' && t[i] <= '9') {
      digits = true;
    } else if (t[i] == '.' && digits && !point && i + 1 < t.size()) {
      // "12.5" gets here; ".5" has no digit yet, "5." has nothing after the point and "1.2.3"
      // already had one, so those three are refused.
      point = true;
    } else {
      return false;
    }
  }
  // An empty text has no digits and is refused, so it is written quoted.
  return digits;
}

bool SameTable(const std::string& a, const std::string& b) {
  return str::compareFolded(a.data(), int32_t(a.size()), b.data(), int32_t(b.size())) == 0;
}

}  // namespace

// The text it's becomes 'it''s', and an empty text becomes ''.
std::string QuotedText(const std::string& text) {
  std::string out = "'";
  for (char c : text) {
    out += c;
    if (c == '\'') out += '\'';
  }
  return out + "'";
}

bool BracketedName(const std::string& name, std::string* out) {
  // The test comes before the write, so a refused name leaves out unchanged.
  if (name.find(']') != std::string::npos) return false;
  *out = "[" + name + "]";
  return true;
}

bool InsertStatement(const std::string& table, const DBValue* values, std::string* out) {
  std::string names, texts, name;
  if (!BracketedName(table, &name)) return false;
  *out = "insert into " + name + "(";
  for (const DBValue* v = values; v; v = v->next) {
    // By now out already holds the start of the statement, so a caller must not use it after
    // false.
    if (!BracketedName(TextOf(v->column), &name)) return false;
    std::string text = TextOf(v->text);
    // Type and text must both agree: a type 3 value "-7" goes in bare, but "1e5" is quoted.
    bool number = (v->type == 3 || v->type == 7) && PlainNumber(text);
    names += (v == values ? "" : ",") + name;
    texts += (v == values ? "" : ",") + (number ? text : QuotedText(text));
  }
  *out += names + ") values (" + texts + ")";
  return true;
}

bool UpdateStatements(const std::vector<UpdateRequest>& requests, std::vector<std::string>* out) {
  struct Group {
    std::string table, condition, assignments;
  };
  std::vector<Group> groups;
  for (const UpdateRequest& r : requests) {
    // The first "!" divides the request, so "Orders!Total" gives table Orders and column Total; a
    // later "!" stays in the column name.
    size_t bang = r.tableAndColumn.find('!');
    if (bang == std::string::npos) return false;
    std::string table = r.tableAndColumn.substr(0, bang), column;
    if (!BracketedName(r.tableAndColumn.substr(bang + 1), &column)) return false;
    std::string assignment = column + " = " + QuotedText(r.value);
    Group* g = nullptr;
    // A group is added only when none matches, so at most one can be found here.
    for (Group& each : groups)
      if (SameTable(each.table, table) && each.condition == r.condition) g = &each;
    if (g) {
      g->assignments += ", " + assignment;
    } else {
      groups.push_back(Group{table, r.condition, assignment});
    }
  }
  // Clearing waits until every request is grouped, so a refusal in the loop above leaves the
  // caller's list alone.
  out->clear();
  for (size_t i = groups.size(); i-- > 0;) {
    std::string table;
    if (!BracketedName(groups[i].table, &table)) return false;
    // The condition goes in as it stands, neither quoted nor checked, so it must already be valid
    // SQL.
    out->push_back("UPDATE " + table + " SET " + groups[i].assignments + " WHERE " + groups[i].condition);
  }
  return true;
}

std::string WithParameter(const std::string& query, const std::string& parameter) {
  std::string doubled, unbracketed;
  for (char c : parameter) {
    doubled += c;
    if (c == '\'') doubled += '\'';
    if (c != ']') unbracketed += c;
  }
  std::string out;
  enum { kPlain, kText, kName } at = kPlain;
  for (size_t i = 0; i < query.size(); ++i) {
    char c = query[i];
    // Only the query is scanned, never the inserted text, so a "%1" or a quote inside the
    // parameter is not read again.
    if (c == '%' && i + 1 < query.size() && query[i + 1] == '1') {
      // With the parameter O'Neil, a bare %1 becomes 'O''Neil', one inside quotes becomes O''Neil,
      // and one inside brackets stays O'Neil.
      out += at == kText ? doubled : at == kName ? unbracketed : "'" + doubled + "'";
      ++i;
      continue;
    }
    out += c;
    if (at == kPlain && c == '\'') at = kText;
    else if (at == kPlain && c == '[') at = kName;
    else if (at == kName && c == ']') at = kPlain;
    else if (at == kText && c == '\'') {
      // A doubled quote stays in the text.
      if (i + 1 < query.size() && query[i + 1] == '\'') {
        out += '\'';
        ++i;
      } else {
        at = kPlain;
      }
    }
  }
  return out;
}

}  // namespace db
}  // namespace vx
