// TextEncoding and TextConverter: encodings numbered by base, variant and
// format, mapped to Windows code pages, and converters between two of them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/strings/string.h"
#include "runtime/objects/object_layout.h"

namespace vx {
namespace encodings {

struct TextEncodingObject {
  RuntimeObject header;
  uint32_t base;
  uint32_t variant;
  uint32_t format;
  uint32_t reserved[2];
};
static_assert(sizeof(TextEncodingObject) == 44, "TextEncoding instance size");
static_assert(offsetof(TextEncodingObject, base) == 24, "TextEncoding: base");
static_assert(offsetof(TextEncodingObject, variant) == 28, "TextEncoding: variant");
static_assert(offsetof(TextEncodingObject, format) == 32, "TextEncoding: format");

struct TextConverterObject {
  RuntimeObject header;
  uint32_t sourceCodePage;
  uint32_t destinationCodePage;
  uint32_t reserved;
};
static_assert(sizeof(TextConverterObject) == 36, "TextConverter instance size");
static_assert(offsetof(TextConverterObject, sourceCodePage) == 24, "TextConverter: source");
static_assert(offsetof(TextConverterObject, destinationCodePage) == 28, "TextConverter: destination");

// The runtime's own numbers for the two Japanese encodings it converts itself.
constexpr uint32_t kEucJp = 900000;
constexpr uint32_t kIso2022Jp = 900001;
constexpr uint32_t kShiftJis = 932;
constexpr uint32_t kUtf16 = 1200;

// The code page of an encoding (0 for none), and whether it is usable.
uint32_t CodePageOf(uint32_t base, uint32_t format);
bool CodePageIsValid(uint32_t codePage);

// The conversion of a converter, on counted bytes.
std::string Convert(uint32_t source, uint32_t destination, const unsigned char* p, size_t n);

// The OS side (code_page_*.cpp): code page text to UTF-16 code units and back
// (false when the system cannot convert); whether the system has the page.
bool PlatformToUtf16(uint32_t codePage, const unsigned char* p, size_t n, std::u16string* out);
bool PlatformFromUtf16(uint32_t codePage, const std::u16string& text, std::string* out);
bool PlatformIsValidCodePage(uint32_t codePage);

}  // namespace encodings
}  // namespace vx

extern "C" {
RuntimeObject* getTextEncoding(int32_t base, int32_t variant, int32_t format);
int32_t textEncodingBaseGetter(RuntimeObject* encoding, int32_t parameter);
int32_t textEncodingVariantGetter(RuntimeObject* encoding, int32_t parameter);
int32_t textEncodingFormatGetter(RuntimeObject* encoding, int32_t parameter);
RuntimeString* textEncodingInternetName(RuntimeObject* encoding, int32_t parameter);
RuntimeObject* getInternetTextEncoding(RuntimeString* name);
RuntimeObject* getFontTextEncoding(RuntimeString* name);
RuntimeObject* getTextConverter(RuntimeObject* source, RuntimeObject* destination);
RuntimeString* textConverterConvert(RuntimeObject* converter, RuntimeString* text);
void textConverterClear(RuntimeObject* converter);
RuntimeObject* guessJapaneseEncoding(RuntimeString* text);
}
