// The statements of the dialect, parsed from tokens; conditions.
#include "db/sql/sql_parser.h"

#include <utility>

#include "db/sql/sql_tokenizer.h"

namespace vx {
namespace sql {
namespace {

// Parses one statement by recursive descent over a single token stream. Run picks a method by the
// first word; that method takes tokens in order, fills the Statement and sets its kind only when
// the whole text has been accepted. Optional parts are tried by taking a token and putting it back
// if it doesn't fit. Fail keeps the error and returns false, so a failure passes straight up
// through the callers. A first word that no branch knows is no error.
class Parser {
 public:
  explicit Parser(const std::string& text) : tokens_(text) {}
  SqlError Run(Statement* out);
  SqlError RunSelect(Statement* out) {
    if (Select(&out->query)) out->kind = StatementKind::kSelect;
    return error_;
  }

 private:
  bool Fail(int32_t code, std::string message) {
    // The first error stays: it is the one nearest the cause, and later calls don't replace it.
    if (!error_) {
      error_.code = code;
      error_.message = std::move(message);
    }
    return false;
  }
  // Takes the next token when it is the keyword; otherwise leaves it.
  bool Accept(const char* keyword) {
    std::string t = tokens_.Next();
    if (IsWord(t, keyword)) return true;
    tokens_.PutBack(std::move(t));
    return false;
  }
  bool Expect(const char* keyword, int32_t code, const char* message) {
    // Unlike Accept, this doesn't put a wrong token back; the parse has failed by then.
    return IsWord(tokens_.Next(), keyword) || Fail(code, message);
  }
  bool ExpectEnd();
  bool Value(std::string* out);
  bool ColumnType(bool inAlter, ColumnDef* def);
  bool ColumnDefinition(bool inAlter, ColumnDef* def);
  bool CreateTable(Statement* s);
  bool AlterTable(Statement* s);
  bool Insert(Statement* s);
  bool Update(Statement* s);
  bool Delete(Statement* s);
  bool ParseCondition(int depth, std::unique_ptr<Condition>* out);
  bool ColumnReference(const std::string& first, const char* badColumn, ColumnRef* ref);
  bool Select(Query* q);

  Tokenizer tokens_;
  SqlError error_;
};

bool Parser::ExpectEnd() {
  if (tokens_.AtEnd()) return true;
  return Fail(kErrSyntax, "Unexpected text after the statement: " + tokens_.Next());
}

// One value token: a quoted string loses its quotes, anything else as written.
bool Parser::Value(std::string* out) {
  std::string t = tokens_.Next();
  // An empty token is the end of the text, and "," or ")" means that the value was left out, as in
  // "values (1,,2)". A quoted empty string still has its quotes here, so it passes.
  if (t.empty() || t == "," || t == ")") return Fail(kErrSyntax, "Expecting a value");
  *out = IsQuoted(t) ? Unquote(t) : t;
  return true;
}

bool Parser::ColumnType(bool inAlter, ColumnDef* def) {
  std::string t = tokens_.Next();
  // Reads an optional "(n)". The number is checked but not kept, so "char(20)" and "char" give the
  // same definition.
  auto length = [&]() {
    std::string open = tokens_.Next();
    if (open != "(") {
      tokens_.PutBack(std::move(open));
      return true;
    }
    if (!IsIntegerToken(tokens_.Next())) return Fail(kErrInvalid, "Invalid field constraint");
    return tokens_.Next() == ")" || Fail(kErrSyntax, "Expecting ')'");
  };
  if (IsWord(t, "char") || IsWord(t, "character") || IsWord(t, "varchar")) {
    def->type = 5;
    return length();
  }
  static const struct { const char* word; int32_t code; } kPlainTypes[] = {
      {"smallint", 2}, {"integer", 3}, {"float", 6}, {"double", 7}, {"date", 8}, {"time", 9}, {"timestamp", 10},
  };
  for (const auto& p : kPlainTypes)
    if (IsWord(t, p.word)) {
      def->type = p.code;
      return true;
    }
  // Boolean and the long types are for CREATE TABLE; in ALTER TABLE they fall through to the error
  // below.
  if (!inAlter && IsWord(t, "boolean")) {
    def->type = 12;
    return true;
  }
  if (!inAlter && IsWord(t, "long")) {
    std::string u = tokens_.Next();
    if (IsWord(u, "varchar")) def->type = 15;
    else if (IsWord(u, "varbinary")) def->type = 16;
    else return Fail(kErrSyntax, "Expecting field type");
    return true;
  }
  return Fail(kErrSyntax, "Expecting field type");
}

bool Parser::ColumnDefinition(bool inAlter, ColumnDef* def) {
  // Columns accept NULL unless NOT NULL follows the type.
  def->nullable = true;
  if (!ColumnType(inAlter, def)) return false;
  if (Accept("not")) {
    if (!Expect("null", kErrSyntax, "Expecting 'NULL'")) return false;
    def->nullable = false;
  }
  return true;
}

bool Parser::CreateTable(Statement* s) {
  if (!Accept("table")) return true;  // not a CREATE TABLE: ignored
  s->table = tokens_.Next();
  if (tokens_.Next() != "(") return Fail(kErrSyntax, "Expecting '('");
  for (;;) {
    std::string t = tokens_.Next();
    // Names are looked up among the columns read so far, so the key clause must come after the
    // columns it lists.
    if (IsWord(t, "primary")) {
      if (!Expect("key", kErrSyntax, "Expecting 'KEY'")) return false;
      if (tokens_.Next() != "(") return Fail(kErrSyntax, "Expecting '('");
      for (;;) {
        std::string name = tokens_.Next();
        if (!IsIdentifier(name)) return Fail(kErrInvalid, "Invalid column name");
        size_t pos = 0;
        while (pos < s->columns.size() && !IsWord(s->columns[pos].name, name.c_str())) ++pos;
        if (pos == s->columns.size()) return Fail(kErrInvalid, "Invalid column");
        // Positions are stored in one byte, so 255 is the last one that fits; this has to be
        // checked before the cast below.
        if (pos > 255) return Fail(kErrInvalid, "Too many columns");
        if (s->primaryKey.size() >= size_t(kMaxPrimaryKey)) return Fail(kErrInvalid, "Too many primary key columns");
        s->primaryKey.push_back(static_cast<uint8_t>(pos));
        std::string sep = tokens_.Next();
        if (sep == ")") break;
        if (sep != ",") return Fail(kErrInvalid, "Expecting ',' or ')'");
      }
    } else {
      if (t.empty()) return Fail(kErrSyntax, "Expecting ',' or ')'");
      ColumnDef def;
      def.name = t;
      if (!ColumnDefinition(false, &def)) return false;
      s->columns.push_back(std::move(def));
    }
    std::string sep = tokens_.Next();
    if (sep == ")") break;
    if (sep != ",") return Fail(kErrSyntax, "Expecting ',' or ')'");
  }
  if (!ExpectEnd()) return false;
  if (s->columns.empty()) return Fail(kErrUnknownColumn, "CREATE TABLE requires at least one column defined");
  s->kind = StatementKind::kCreateTable;
  return true;
}

bool Parser::AlterTable(Statement* s) {
  // Other ALTER forms return true without setting a kind, so they cause no error and no action is
  // recorded.
  if (!Accept("table")) return true;
  s->table = tokens_.Next();
  if (!Accept("add")) return true;  // only ALTER TABLE ... ADD is a statement
  ColumnDef def;
  def.name = tokens_.Next();
  // ExpectEnd comes before the column is stored, so trailing text leaves no kind set.
  if (!ColumnDefinition(true, &def) || !ExpectEnd()) return false;
  s->columns.push_back(std::move(def));
  s->kind = StatementKind::kAddColumn;
  return true;
}

bool Parser::Insert(Statement* s) {
  if (!Expect("into", kErrSyntax, "Expecting 'INTO'")) return false;
  s->table = tokens_.Next();
  if (!IsIdentifier(s->table)) return Fail(kErrInvalid, "Invalid table name");
  if (tokens_.Next() != "(") return Fail(kErrSyntax, "Expecting '('");
  for (;;) {
    std::string name = tokens_.Next();
    if (!IsIdentifier(name)) return Fail(kErrInvalid, "Invalid column name");
    // The names come first with empty values; the second loop fills them by position, so in "(a,
    // b) values (1, 2)" b gets 2.
    s->values.push_back(Assignment{name, std::string()});
    std::string sep = tokens_.Next();
    if (sep == ")") break;
    if (sep != ",") return Fail(kErrSyntax, "Expecting ')'");
  }
  if (!Expect("values", kErrSyntax, "Expecting 'VALUES'")) return false;
  if (tokens_.Next() != "(") return Fail(kErrSyntax, "Expecting '('");
  size_t n = 0;
  for (;;) {
    std::string v;
    if (!Value(&v)) return false;
    // Catches too many values before the index below runs past the list; too few are caught after
    // the loop.
    if (n >= s->values.size()) return Fail(kErrMismatch, "Mismatched INSERT columns");
    s->values[n++].value = std::move(v);
    std::string sep = tokens_.Next();
    if (sep == ")") break;
    if (sep != ",") return Fail(kErrSyntax, "Expecting ')'");
  }
  if (n != s->values.size()) return Fail(kErrMismatch, "Mismatched INSERT columns");
  if (!ExpectEnd()) return false;
  s->kind = StatementKind::kInsert;
  return true;
}

bool Parser::Update(Statement* s) {
  s->table = tokens_.Next();
  if (!Expect("set", kErrSyntax, "Expecting 'SET'")) return false;
  for (;;) {
    Assignment a;
    a.column = tokens_.Next();
    if (!IsIdentifier(a.column)) return Fail(kErrInvalid, "Invalid column name");
    if (tokens_.Next() != "=") return Fail(kErrSyntax, "Expecting '='");
    if (!Value(&a.value)) return false;
    s->values.push_back(std::move(a));
    // A comma promises another assignment, so a trailing one fails on the missing column name.
    if (!Accept(",")) break;
  }
  // Depth counts from 1. Without a WHERE, the condition pointer stays null.
  if (Accept("where") && !ParseCondition(1, &s->where)) return false;
  if (!ExpectEnd()) return false;
  s->kind = StatementKind::kUpdate;
  return true;
}

bool Parser::Delete(Statement* s) {
  if (!Expect("from", kErrSyntax, "Expecting 'FROM'")) return false;
  s->table = tokens_.Next();
  if (Accept("where") && !ParseCondition(1, &s->where)) return false;
  if (!ExpectEnd()) return false;
  s->kind = StatementKind::kDelete;
  return true;
}

// A column reference whose first token was read: [qualifier "."] column.
bool Parser::ColumnReference(const std::string& first, const char* badColumn, ColumnRef* ref) {
  // The caller has checked the first name, so only the part after the dot is checked here. Without
  // a dot the table stays empty, and ResolveNames then searches all tables.
  if (Accept(".")) {
    ref->table = first;
    ref->column = tokens_.Next();
    if (!IsIdentifier(ref->column)) return Fail(kErrInvalid, badColumn);
  } else {
    ref->column = first;
  }
  return true;
}

// Reads one comparison, and after AND or OR calls itself for everything that follows. The tree
// therefore leans to the right, with both joiners binding alike: "a=1 and b=2 or c=3" becomes a=1
// and (b=2 or c=3). There are no parentheses in this grammar.
bool Parser::ParseCondition(int depth, std::unique_ptr<Condition>* out) {
  // Each joined comparison is one level of recursion, so the limit bounds both the number of terms
  // and the stack.
  if (depth > kMaxConditionDepth) return Fail(kErrInvalid, "Condition too long");
  auto c = std::make_unique<Condition>();
  std::string first = tokens_.Next();
  if (!IsIdentifier(first)) return Fail(kErrInvalid, "Invalid column/table identifier");
  if (!ColumnReference(first, "Invalid column/table identifier", &c->left)) return false;
  std::string op = tokens_.Next();
  static const char* const kOps[] = {"=", "<", ">", "<=", ">=", "<>"};
  bool found = false;
  for (int i = 0; i < 6; ++i)
    if (op == kOps[i]) {
      // The position in the array is the operator code, so the order of kOps must agree with the
      // kOp constants; "<>" gets 5.
      c->op = i;
      found = true;
    }
  if (!found) {
    // A failed Accept gives its token back, which lets the next branch try it. For "is not null",
    // the test for "null" returns "not", and the last branch then takes both words.
    if (IsWord(op, "like")) c->op = kOpLike;
    else if (IsWord(op, "not") && Accept("like")) c->op = kOpNotLike;
    else if (IsWord(op, "is") && Accept("null")) c->op = kOpIsNull;
    else if (IsWord(op, "is") && Accept("not") && Accept("null")) c->op = kOpIsNotNull;
    else return Fail(kErrInvalid, "Invalid operator");
  }
  // Relies on the order of the codes: the two NULL tests come after kOpNotLike and have no right
  // side.
  if (c->op <= kOpNotLike) {
    std::string r = tokens_.Next();
    if (r.empty()) return Fail(kErrSyntax, "Expecting a value");
    // Quotes decide between text and a column: 'name' is a literal, while name without quotes is a
    // column reference.
    if (IsQuoted(r)) {
      c->literal = Unquote(r);
    } else if (IsIdentifier(r)) {
      c->rightIsColumn = true;
      if (!ColumnReference(r, "Invalid column/table identifier", &c->right)) return false;
    } else {
      // Numbers stay as text here.
      c->literal = r;
    }
  }
  std::string joiner = tokens_.Next();
  int32_t conj = IsWord(joiner, "and") ? kOpAnd : IsWord(joiner, "or") ? kOpOr : -1;
  if (conj < 0) {
    // The token belongs to the caller, which may find ORDER, GROUP or the end of the statement in
    // it.
    tokens_.PutBack(std::move(joiner));
    *out = std::move(c);
    return true;
  }
  auto node = std::make_unique<Condition>();
  node->op = conj;
  // The comparison just read becomes the left child; the recursive call fills the right one.
  node->a = std::move(c);
  if (!ParseCondition(depth + 1, &node->b)) return false;
  *out = std::move(node);
  return true;
}

// Tokens that end the FROM list. Without this test, the "where" in "from t where" would be taken
// for an alias of t.
bool IsClauseWord(const std::string& t) {
  return t.empty() || t == ";" || IsWord(t, "where") || IsWord(t, "order") || IsWord(t, "group");
}

bool Parser::Select(Query* q) {
  if (!Expect("select", kErrSyntax, "Expected 'SELECT'")) return false;
  for (;;) {
    ResultItem item;
    std::string t = tokens_.Next();
    if (t == "*") {
      item.ref.column = "*";
    } else {
      if (!IsIdentifier(t)) return Fail(kErrInvalid, "Invalid column/table name");
      // The token after the name decides: "." makes it a qualifier, "(" a function, and anything
      // else is put back for the separator test below.
      std::string after = tokens_.Next();
      if (after == ".") {
        item.ref.table = t;
        item.ref.column = tokens_.Next();
        if (item.ref.column != "*" && !IsIdentifier(item.ref.column)) return Fail(kErrInvalid, "Invalid column name");
      } else if (after == "(") {
        if (IsWord(t, "count")) {
          if (tokens_.Next() != "*") return Fail(kErrInvalid, "Only COUNT(*) supported");
          item.function = kCount;
          // Marks that no column is meant; ResolveNames leaves COUNT items unbound.
          item.ref.column = "*";
        } else {
          static const struct { const char* word; int32_t code; } kFunctions[] = {
              {"avg", kAvg}, {"sum", kSum}, {"min", kMin}, {"max", kMax}};
          for (const auto& f : kFunctions)
            if (IsWord(t, f.word)) item.function = f.code;
          // Still plain means that no name in the table above matched.
          if (item.function == kPlain) return Fail(kErrInvalid, "Unsupported SELECT function");
          std::string c = tokens_.Next();
          if (!IsIdentifier(c)) return Fail(kErrInvalid, "Invalid column/table name");
          if (!ColumnReference(c, "Invalid column name", &item.ref)) return false;
        }
        if (tokens_.Next() != ")") return Fail(kErrSyntax, "Expected ')'");
      } else {
        tokens_.PutBack(std::move(after));
        item.ref.column = t;
      }
    }
    q->items.push_back(std::move(item));
    std::string sep = tokens_.Next();
    if (IsWord(sep, "from")) break;
    if (sep != ",") return Fail(kErrSyntax, "Expecting ','");
  }
  for (;;) {
    TableRef table;
    table.name = tokens_.Next();
    std::string t = tokens_.Next();
    // Whatever is neither a comma nor a clause word must be an alias, and after an alias only
    // those two may follow.
    if (t != "," && !IsClauseWord(t)) {
      if (!IsIdentifier(t)) return Fail(kErrInvalid, "Invalid table name");
      table.alias = t;
      t = tokens_.Next();
      if (t != "," && !IsClauseWord(t)) return Fail(kErrSyntax, "Expecting ','");
    }
    // With the name as the default alias, a qualifier can be checked against aliases first,
    // whether or not one was written.
    if (table.alias.empty()) table.alias = table.name;
    q->tables.push_back(std::move(table));
    if (t != ",") {
      // Handed back so that the Accept calls below can see which clause begins.
      tokens_.PutBack(std::move(t));
      break;
    }
  }
  if (Accept("where") && !ParseCondition(1, &q->where)) return false;
  if (Accept("order")) {
    if (!Expect("by", kErrSyntax, "Expecting 'BY'")) return false;
    for (;;) {
      if (q->order.size() >= size_t(kMaxOrderTerms)) return Fail(kErrInvalid, "Too many ORDER BY terms");
      OrderTerm term{-1, false, 0};
      std::string t = tokens_.Next();
      if (IsIntegerToken(t)) {
        // Cutting longer numbers to 10000 keeps std::stoi from overflowing: "99999999999" becomes
        // 10000, and ResolveNames then compares it with the count of visible columns.
        term.number = t.size() > 4 ? 10000 : std::stoi(t);
        if (term.number < 1) return Fail(kErrInvalid, "Invalid column index");
      } else if (IsIdentifier(t)) {
        // A named sort column is added as an extra hidden item, even if it is also selected. For
        // "select a from t order by b" the items are a and a hidden b, and the term's column is 1.
        ResultItem hidden;
        hidden.hidden = true;
        if (!ColumnReference(t, "Invalid column name", &hidden.ref)) return false;
        // The index must be taken before the push, when the size is still the new item's position.
        term.column = static_cast<int32_t>(q->items.size());
        q->items.push_back(std::move(hidden));
      } else {
        return Fail(kErrInvalid, q->order.empty() ? "Invalid ORDER BY column" : "Invalid column index");
      }
      if (Accept("desc")) term.descending = true;
      else Accept("asc");
      q->order.push_back(term);
      if (!Accept(",")) break;
    }
  }
  if (Accept("group")) {
    // ORDER BY is read first, so this catches the two together in that order; an ORDER BY after
    // GROUP BY is refused by ExpectEnd.
    if (!q->order.empty()) return Fail(kErrInvalid, "ORDER BY can't be used in conjunction with GROUP BY");
    if (!Expect("by", kErrSyntax, "Expecting 'BY'")) return false;
    std::string t = tokens_.Next();
    if (!IsIdentifier(t)) return Fail(kErrInvalid, "Invalid GROUP BY column");
    ResultItem hidden;
    hidden.hidden = true;
    if (!ColumnReference(t, "Invalid GROUP BY column", &hidden.ref)) return false;
    // The group column is a hidden item too, and ResolveNames moves this index after expanding
    // "*".
    q->groupItem = static_cast<int32_t>(q->items.size());
    q->items.push_back(std::move(hidden));
    // Looks without taking the token, to give a clearer message than the general one of ExpectEnd.
    if (tokens_.Peek() == ",") return Fail(kErrInvalid, "Only single GROUP BY columns currently supported");
  }
  return ExpectEnd();
}

SqlError Parser::Run(Statement* s) {
  std::string first = tokens_.Next();
  bool ok = true;
  if (IsWord(first, "select")) {
    // Select expects the keyword itself, because RunSelect calls it without reading a word first.
    tokens_.PutBack(std::move(first));
    ok = Select(&s->query);
    if (ok) s->kind = StatementKind::kSelect;
  } else if (IsWord(first, "commit") || IsWord(first, "rollback")) {
    ok = ExpectEnd();
    if (ok) s->kind = IsWord(first, "commit") ? StatementKind::kCommit : StatementKind::kRollback;
  } else if (IsWord(first, "create")) {
    ok = CreateTable(s);
  } else if (IsWord(first, "alter")) {
    ok = AlterTable(s);
  } else if (IsWord(first, "update")) {
    ok = Update(s);
  } else if (IsWord(first, "delete")) {
    ok = Delete(s);
  } else if (IsWord(first, "insert")) {
    ok = Insert(s);
  }
  // A failed parse can leave tables, columns or values half filled; the kind tells the caller not
  // to use them.
  if (!ok) s->kind = StatementKind::kIgnored;
  return error_;
}

}  // namespace

// Clears the result first, so nothing from an earlier parse remains. An empty error doesn't mean
// there is something to run: the kind has to be checked as well.
SqlError Parse(const std::string& text, Statement* out) {
  *out = Statement();
  Parser p(text);
  return p.Run(out);
}

// Accepts nothing but a SELECT: another first word is a syntax error here, while Parse lets
// unknown words pass.
SqlError ParseSelect(const std::string& text, Statement* out) {
  *out = Statement();
  Parser p(text);
  return p.RunSelect(out);
}

}  // namespace sql
}  // namespace vx
