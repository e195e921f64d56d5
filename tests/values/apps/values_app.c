/* Calls a sample of the string functions, the number routines, Date and the
   text encodings as compiled code does (cdecl, doubles in two slots, double
   results on the x87 stack) and writes one line per result. */
#include "vx_runtime.h"

/* Win32 functions use __stdcall, while the runtime routines below use the default convention;
   mixing them up would unbalance the stack. */
extern void* __stdcall vx$Xkernel32$GetStdHandle(unsigned long which);
extern int __stdcall vx$Xkernel32$WriteFile(void* file, const void* bytes, unsigned long count,
                                            unsigned long* written, void* overlapped);

/* Static strings, passed by address and not released by this program. */
VX_STRING(abcdef, "abcdef");
VX_STRING(hello_world, "Hello World");
VX_STRING(world_upper, "WORLD");
VX_STRING(aaa, "aaa");
VX_STRING(a, "a");
VX_STRING(aa, "aa");
VX_STRING(fields, "a,b,,c");
VX_STRING(comma, ",");
VX_STRING(mixed, "  mixed Case  ");
VX_STRING(grouped, "#,###.00");
VX_STRING(scientific, "Scientific");
VX_STRING(hex_ff, "&hFF");
VX_STRING(twelve, "  12.5abc");
/* Written as escapes, so the bytes do not depend on the encoding of this source. */
VX_STRING(sjis, "\x82\xA0");

/* Writes exactly length bytes to standard output; -11 is the Win32 number for that handle. No
   terminator is needed. */
static void say(const char* text, unsigned length) {
  unsigned long written = 0;
  vx$Xkernel32$WriteFile(vx$Xkernel32$GetStdHandle((unsigned long)-11), text, length, &written, 0);
}

/* Counts the bytes before the terminating zero; used for labels, while results carry their own
   length. */
static unsigned cLength(const char* p) {
  unsigned n = 0;
  while (p[n]) ++n;
  return n;
}

/* "label: text" and a line end; the result is released. */
static void line(const char* label, RuntimeString* result) {
  say(label, cLength(label));
  say(": ", 2);
  if (result) say(StringGetCString(result), result->length);
  say("\r\n", 2);
  RuntimeUnlockString(result);
}

/* Every number goes through StringStr, so its formatting shows in all these lines. */
static void number(const char* label, double d) { line(label, StringStr(d)); }

void vx_main(void) {
  RuntimeInit(vx_application);

  /* Shows where counting starts: "bcd" if the first character is 1, "cde" if it is 0. */
  line("mid", StringMid3(&abcdef, 2, 3));
  /* The case differs, so a match is found only if case is ignored. */
  number("instr", IntToFP(StringInStr(1, &hello_world, &world_upper)));
  /* The replacement contains the searched text; a single pass turns three letters into six and
     ends. */
  line("replaceall", StringReplaceAll(&aaa, &a, &aa));
  /* The third field is empty, so "c" is field 4 only if empty fields count. */
  line("nthfield", StringNthField(&fields, &comma, 4));
  number("countfields", IntToFP(StringCountFields(&fields, &comma)));
  /* Kept in a variable because line releases just the trimmed result; nested in the call, this
     string could not be released. */
  RuntimeString* upper = StringUCase(&mixed);
  line("trim", runTrim(upper));
  RuntimeUnlockString(upper);
  line("format", StringFormat(1234567.891, &grouped));
  line("scientific", StringFormat(1234.5, &scientific));

  number("val hex", StringVal(&hex_ff));
  /* Spaces in front and letters behind the number. */
  number("val", StringVal(&twelve));
  number("str", 0.000001);
  line("hex", RuntimeHex(-1));
  line("oct", RuntimeOct(8));
  /* Exactly halfway, so the line shows which way ties go. */
  number("round", RuntimeRound(-2.5));
  number("max", RuntimeMax(1.5, 2.5));
  number("sqrt", RuntimeSqrt(2));
  number("acos", RuntimeACos(-1));
  /* Tells cutting off (-2) from rounding (-3). */
  number("fptoint", IntToFP(FPToInt(-2.9)));
  double r = rnd();
  /* A random value differs between runs, so only the range check is printed, as 1 or 0. */
  line("rnd", r >= 0 && r < 1 ? StringStr(1) : StringStr(0));

  RuntimeObject* date = RuntimeNewObject(0);
  /* Fixes the moment, so the lines below do not depend on the clock. */
  dateTotalSecondsSetter(date, 0, 0.0);
  number("year", IntToFP(dateFieldGetter(date, 0)));
  /* Beyond December, so the month and the total seconds show how an overflowing month is carried. */
  dateFieldSetter(date, 1, 14);
  number("month", IntToFP(dateFieldGetter(date, 1)));
  number("totalseconds", dateTotalSecondsGetter(date, 0));
  line("shortdate", dateStringGetter(date, 0));
  RuntimeUnlockObject(date);

  RuntimeObject* from = getTextEncoding(0xA01, 0, 0);
  RuntimeObject* iso = getTextEncoding(0x820, 0, 0);
  RuntimeObject* utf8 = getTextEncoding(0x100, 0, 2);
  /* Both converters share the same source encoding, so one input gives two comparable outputs. */
  RuntimeObject* toIso = getTextConverter(from, iso);
  RuntimeObject* toUtf8 = getTextConverter(from, utf8);
  line("iso", textConverterConvert(toIso, &sjis));
  line("utf8", textConverterConvert(toUtf8, &sjis));
  RuntimeObject* guess = guessJapaneseEncoding(&sjis);
  /* In hexadecimal, to compare with the base numbers passed above. */
  line("guess", RuntimeHex(textEncodingBaseGetter(guess, 0)));
  /* Released in the reverse order of creation, converters before the encodings they were made
     from. */
  RuntimeUnlockObject(guess);
  RuntimeUnlockObject(toUtf8);
  RuntimeUnlockObject(toIso);
  RuntimeUnlockObject(utf8);
  RuntimeUnlockObject(iso);
  RuntimeUnlockObject(from);
}
