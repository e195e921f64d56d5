// The declaration grammar of plug-in members.
#include "plugins/registry/declaration.h"

#include <cstring>
#include <vector>

#include "base/memory/memory.h"
#include "base/strings/string.h"
#include "runtime/objects/properties.h"

namespace vx {
namespace plugins {

namespace {

struct Token {
  const char* at;
  int32_t length;
  bool word;  // a name; otherwise one punctuation character
};

bool IsNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsNameChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9') || c == '$' || c == '.'; }
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

class Tokens {
 public:
  explicit Tokens(const char* text) : p_(text) {}
  // False at the end of the text.
  bool Next(Token* t) {
    while (IsSpace(*p_)) ++p_;
    if (*p_ == 0) return false;
    t->at = p_;
    t->word = IsNameStart(*p_);
    if (t->word) {
      while (IsNameChar(*p_)) ++p_;
    } else {
      ++p_;
    }
    t->length = int32_t(p_ - t->at);
    return true;
  }
  const char* Here() const { return p_; }

 private:
  const char* p_;
};

bool Is(const Token& t, const char* keyword) {
  int32_t n = 0;
  while (keyword[n]) ++n;
  return t.word && str::compareFolded(t.at, t.length, keyword, n) == 0;
}
bool IsChar(const Token& t, char c) { return !t.word && *t.at == c; }

}  // namespace

DeclaredType FindDeclaredType(const char* name, int32_t length, ClassFinder findClass) {
  static const PropertyType* const kTypes[] = {&kIntegerType, &kBooleanType, &kColorType,
                                               &kStringType,  &kDoubleType,  &kSingleType};
  for (const PropertyType* t : kTypes) {
    if (str::compareFolded(name, length, t->name, int32_t(std::strlen(t->name))) == 0) return t;
  }
  return findClass ? findClass(name, length) : nullptr;
}

void ReleaseDeclaration(Declaration* d) {
  str::release(d->name);
  str::release(d->parameterText);
  str::release(d->resultTypeName);
  if (d->parameters) DeleteRecord(d->parameters);
  *d = Declaration{};
}

bool ParseDeclaration(const char* text, ClassFinder findClass, Declaration* out) {
  if (!text) return false;
  Tokens tokens(text);
  Token t;
  if (!tokens.Next(&t) || !t.word) return false;
  Token name = t;
  std::vector<DeclaredParameter> parameters;
  const char* openAt = nullptr;
  const char* closeAt = nullptr;
  bool more = tokens.Next(&t);
  if (more && IsChar(t, '(')) {
    openAt = tokens.Here();
    if (!tokens.Next(&t)) return false;
    if (!IsChar(t, ')')) {
      for (;;) {
        DeclaredParameter p{nullptr, 0};
        if (Is(t, "ByRef")) p.byReference = 1;
        if (Is(t, "ByRef") || Is(t, "ByVal") || Is(t, "Const")) {
          if (!tokens.Next(&t)) return false;
        }
        if (!t.word) return false;  // the parameter's name
        Token type;
        if (!tokens.Next(&t) || !Is(t, "As") || !tokens.Next(&type) || !type.word) return false;
        p.type = FindDeclaredType(type.at, type.length, findClass);
        if (!p.type) return false;
        parameters.push_back(p);
        if (!tokens.Next(&t)) return false;
        if (IsChar(t, ')')) break;
        if (!IsChar(t, ',') || !tokens.Next(&t)) return false;
      }
    }
    closeAt = t.at;
    more = tokens.Next(&t);
  }
  Token resultName{nullptr, 0, false};
  DeclaredType result = nullptr;
  if (more && Is(t, "As")) {
    if (!tokens.Next(&resultName) || !resultName.word) return false;
    result = FindDeclaredType(resultName.at, resultName.length, findClass);
    if (!result) return false;
  }
  out->name = str::make(name.at, name.length);
  out->parameterText = openAt ? str::make(openAt, int32_t(closeAt - openAt)) : nullptr;
  out->resultTypeName = result ? str::make(resultName.at, resultName.length) : nullptr;
  out->resultType = result;
  out->parameterCount = int32_t(parameters.size());
  out->parameters = nullptr;
  if (!parameters.empty()) {
    out->parameters = static_cast<DeclaredParameter*>(NewRecord(int32_t(parameters.size() * sizeof(DeclaredParameter))));
    for (size_t i = 0; i < parameters.size(); ++i) out->parameters[i] = parameters[i];
  }
  return true;
}

}  // namespace plugins
}  // namespace vx
