/* An application written in C: its class, event handler, settings and
   descriptor are declared with vx_classes.h. Its Open handler builds a string
   with the runtime's routines, does 64-bit arithmetic (the compiler's helper
   routines come from libgcc.a), and calls greet_catch_nil (greet_app.S), which
   catches the NilObjectException that using a nil object raises; it writes
   the greeting upper-cased to a text file and reads it back. With no
   window open, RuntimeRun returns after one pass and the application ends.
   Build it from anywhere with
       ./vx app -o greet.exe greet.c greet_app.S */
#include "vx_runtime.h"

extern void* __stdcall vx$Xkernel32$GetStdHandle(unsigned long which);
extern int __stdcall vx$Xkernel32$WriteFile(void* file, const void* bytes, unsigned long count,
                                            unsigned long* written, void* overlapped);

/* Assembler: catches (as a RuntimeException) what a use of a nil object raises. */
RuntimeObject* greet_catch_nil(void);

/* The application's subclass of Application: its fields follow Application's. */
typedef struct GreetApp {
  RuntimeObject header;
  unsigned char application[VX_SIZE_Application - sizeof(RuntimeObject)];
  unsigned opened;
} GreetApp;

VX_STRING(application_name, "Application");
VX_STRING(runtime_exception_name, "RuntimeException");
VX_STRING(greet_app_name, "GreetApp");
VX_STRING(open_event, "Open");
VX_STRING(hello, "Hello, ");
VX_STRING(world, "world, from C.");
VX_STRING(file_name, "greet.txt");

static void say(const char* text, unsigned length) {
  unsigned long written = 0;
  vx$Xkernel32$WriteFile(vx$Xkernel32$GetStdHandle((unsigned long)-11), text, length, &written, 0);
}

static void say_string(RuntimeString* s) {
  if (s) say(StringGetCString(s), s->length);
}

/* Decimal digits of a 64-bit number: 64-bit division and remainder. */
static volatile unsigned long long ten = 10;
static void say_number(unsigned long long n) {
  char digits[24];
  int i = sizeof digits;
  do {
    digits[--i] = (char)('0' + n % ten);
    n /= ten;
  } while (n);
  say(digits + i, sizeof digits - i);
}

static void greet_open(GreetApp* app) {
  RuntimeString* text = RuntimeAddString(&hello, &world);
  say_string(text);
  say("\r\n", 2);

  say("2^40 + 7 is ", 12);
  say_number((1ULL << 40) + 7);
  say("\r\n", 2);

  /* Through the streams: a file of the temporary folder, written and read. */
  RuntimeObject* folder = getTemporaryItemsFolder();
  RuntimeObject* file = FolderChild(folder, &file_name);
  RuntimeObject* out = FolderItemCreateTextFile(file);
  RuntimeString* shout = StringUCase(text);
  TextOutputStreamWriteLine(out, shout);
  TextOutputStreamClose(out);
  RuntimeObject* in = FolderItemOpenTextFile(file);
  RuntimeString* line = TextInputStreamReadLine(in);
  RuntimeString* word = StringLeft(line, 5);
  say("read back: ", 11);
  say_string(word);
  say("\r\n", 2);
  TextInputStreamClose(in);
  FolderItemDelete(file);
  RuntimeUnlockString(word);
  RuntimeUnlockString(line);
  RuntimeUnlockString(shout);
  RuntimeUnlockObject(in);
  RuntimeUnlockObject(out);
  RuntimeUnlockObject(file);
  RuntimeUnlockObject(folder);

  RuntimeObject* caught = greet_catch_nil();
  say("caught a ", 9);
  say_string(caught ? caught->cls->name : 0);
  say("\r\n", 2);
  RuntimeUnlockObject(caught);
  RuntimeUnlockString(text);
  app->opened = 1;
}

VX_NAMED_CLASS(application_entry, &application_name);              /* class index 0 */
VX_NAMED_CLASS(runtime_exception_entry, &runtime_exception_name);  /* class index 1 */
VX_CLASS(greet_app_entry, sizeof(GreetApp), &greet_app_name, 0,     /* class index 2 */
         0, 0, (), (), (VX_HOOK(&open_event, greet_open, 1)), (), ());
VX_SETTINGS(settings, 0, "Greet", "An exception of class %1 was not handled.");
VX_APPLICATION((&application_entry, &runtime_exception_entry, &greet_app_entry), (&settings));

void vx_main(void) {
  RuntimeInit(vx_application);
  RuntimeRun();
  say("done\r\n", 6);
}
