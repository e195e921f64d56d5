// CountFields and NthField.
#include "values/text/string_functions.h"
#include "values/text/string_search.h"
#include "values/text/text_locale.h"

namespace {
using vx::text::TextSearch;

// On a single-byte system the field search ignores case only when the
// separator has a letter with two cases.
TextSearch::Mode fieldMode(RuntimeString* separator) {
  // The separator must not be null here; StringNthField has already returned for a null one before
  // it asks for the mode.
  const vx::text::LocaleTables& t = vx::text::Locale();
  if (t.dbcs) return TextSearch::kIgnoreCase;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(vx::str::text(separator));
  for (int32_t i = 0, n = vx::str::length(separator); i < n; ++i)
    if (t.upper[p[i]] != t.lower[p[i]]) return TextSearch::kIgnoreCase;
  return TextSearch::kExact;
}
}  // namespace

extern "C" {

// The count starts at one and each separator adds one, so empty fields count too: "a,b,,c" has 4.
// Each search resumes past the whole separator, so matches never overlap.
int32_t StringCountFields(RuntimeString* s, RuntimeString* separator) {
  if (!s) return 0;
  if (!separator) return 1;
  TextSearch search(s, separator, TextSearch::kIgnoreCase);
  int32_t count = 1;
  for (int32_t at = search.Next(0); at >= 0; at = search.Next(at + search.findLength())) ++count;
  return count;
}

// Steps over n - 1 separators, then takes the bytes up to the next one. For "a,b,,c" and n = 3,
// begin moves from 0 to 2 to 4; the next separator is at 4 too, so the field has length 0.
RuntimeString* StringNthField(RuntimeString* s, RuntimeString* separator, int32_t n) {
  if (!s || n < 1) return nullptr;
  if (!separator) return n == 1 ? vx::str::handOut(s) : nullptr;
  TextSearch search(s, separator, fieldMode(separator));
  const int32_t m = search.findLength();
  int32_t begin = 0;
  for (int32_t k = 1; k < n; ++k) {
    int32_t at = search.Next(begin);
    if (at < 0) return nullptr;
    begin = at + m;
  }
  int32_t end = search.Next(begin);
  // The last field has no separator after it and runs to the end of the text.
  if (end < 0) end = vx::str::length(s);
  return vx::str::mid(s, begin, end - begin);
}

}  // extern "C"
