// The TextEncoding and TextConverter routines and guessJapaneseEncoding.
#include "system/encodings/text_encoding.h"

#include "runtime/objects/class_records.h"
#include "runtime/objects/objects.h"
#include "runtime/startup/startup.h"
#include "system/encodings/japanese.h"

namespace vx {
namespace encodings {
namespace {
// Creates the encoding and converter objects and serves their properties and methods. Instances
// are made by class name after the built-in classes are registered, and a class that is not found
// yields null, which the callers pass on. getTextConverter reduces two encodings to code pages and
// stores just those numbers, so a converter does not depend on the encoding objects afterwards.
// textConverterConvert then hands the pages and the counted bytes to Convert.
RuntimeObject* newInstance(const char* className) {
  RegisterBuiltInClasses();
  ClassRecord* cls = FindClassC(className);
  return cls ? CreateInstance(cls) : nullptr;
}

TextEncodingObject* asEncoding(RuntimeObject* o) { return reinterpret_cast<TextEncodingObject*>(o); }
}  // namespace
}  // namespace encodings
}  // namespace vx

using namespace vx::encodings;

extern "C" {

RuntimeObject* getTextEncoding(int32_t base, int32_t variant, int32_t format) {
  RuntimeObject* o = newInstance("TextEncoding");
  if (!o) return nullptr;
  TextEncodingObject* e = asEncoding(o);
  // The numbers are stored without a check, and the getters cast them back, so a negative argument
  // reads back unchanged.
  e->base = static_cast<uint32_t>(base);
  e->variant = static_cast<uint32_t>(variant);
  e->format = static_cast<uint32_t>(format);
  return o;
}

// A null encoding reads as 0, which cannot be told from a stored 0; the variant and format getters
// do the same.
int32_t textEncodingBaseGetter(RuntimeObject* encoding, int32_t) {
  return encoding ? static_cast<int32_t>(asEncoding(encoding)->base) : 0;
}

int32_t textEncodingVariantGetter(RuntimeObject* encoding, int32_t) {
  return encoding ? static_cast<int32_t>(asEncoding(encoding)->variant) : 0;
}

int32_t textEncodingFormatGetter(RuntimeObject* encoding, int32_t) {
  return encoding ? static_cast<int32_t>(asEncoding(encoding)->format) : 0;
}

// The receiver is not looked at, so the internetName property is null for every encoding.
RuntimeString* textEncodingInternetName(RuntimeObject*, int32_t) { return nullptr; }

// No encoding is known by an internet or a font name.
RuntimeObject* getInternetTextEncoding(RuntimeString*) { return nullptr; }
RuntimeObject* getFontTextEncoding(RuntimeString*) { return nullptr; }

// Made when both encodings map to usable code pages, when both map to the
// same page, or when both are Japanese.
RuntimeObject* getTextConverter(RuntimeObject* source, RuntimeObject* destination) {
  if (!source || !destination) return nullptr;
  // The variant plays no part: encodings that differ only there get the same code page.
  const uint32_t s = CodePageOf(asEncoding(source)->base, asEncoding(source)->format);
  const uint32_t d = CodePageOf(asEncoding(destination)->base, asEncoding(destination)->format);
  auto japanese = [](uint32_t cp) { return cp == kShiftJis || cp == kEucJp || cp == kIso2022Jp; };
  // The second test excludes 0, so two encodings without a code page do not count as a match. The
  // third admits a pair such as 900000 and 932 whatever CodePageIsValid says of them.
  const bool made = (CodePageIsValid(s) && CodePageIsValid(d)) || (s == d && s != 0) || (japanese(s) && japanese(d));
  if (!made) return nullptr;
  RuntimeObject* o = newInstance("TextConverter");
  if (!o) return nullptr;
  TextConverterObject* c = reinterpret_cast<TextConverterObject*>(o);
  c->sourceCodePage = s;
  c->destinationCodePage = d;
  return o;
}

RuntimeString* textConverterConvert(RuntimeObject* converter, RuntimeString* text) {
  if (!converter || !text) return nullptr;
  const TextConverterObject* c = reinterpret_cast<const TextConverterObject*>(converter);
  // With equal pages the bytes are not converted or checked. This also serves a page that
  // getTextConverter accepted merely because both sides were the same.
  if (c->sourceCodePage == c->destinationCodePage) return vx::str::handOut(text);
  std::string out = Convert(c->sourceCodePage, c->destinationCodePage,
                            reinterpret_cast<const unsigned char*>(vx::str::text(text)),
                            static_cast<size_t>(vx::str::length(text)));
  // The byte count is passed explicitly because converted text, UTF-16 for instance, can contain
  // zero bytes.
  return vx::str::make(out.data(), static_cast<int32_t>(out.size()));
}

// A converter keeps no state between conversions.
void textConverterClear(RuntimeObject*) {}

RuntimeObject* guessJapaneseEncoding(RuntimeString* text) {
  switch (GuessJapanese(reinterpret_cast<const unsigned char*>(vx::str::text(text)),
                        static_cast<size_t>(vx::str::length(text)))) {
    case JapaneseGuess::kIso2022JpNew:
    case JapaneseGuess::kIso2022JpOld:
    case JapaneseGuess::kIso2022JpNec:
      // The three escape styles the guess tells apart share one encoding, so the caller cannot see
      // which was found.
      return getTextEncoding(0x820, 0, 0);
    case JapaneseGuess::kEucJp:
      return getTextEncoding(0x920, 0, 0);
    case JapaneseGuess::kShiftJis:
      return getTextEncoding(0xA01, 0, 0);
    default:
      // Undecided and ambiguous texts both end here, so callers must expect null, plain ASCII
      // being the simplest case.
      return nullptr;
  }
}

}  // extern "C"
