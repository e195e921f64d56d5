/* The C side of the core image: the application class's routines, output,
   and the scenario picked by the first word after the program name. */
#include "vx_runtime.h"

extern void* __stdcall vx$Xkernel32$GetStdHandle(unsigned long which);
extern int __stdcall vx$Xkernel32$WriteFile(void* file, const void* bytes, unsigned long count,
                                            unsigned long* written, void* overlapped);

RuntimeObject* core_three_down(void);
RuntimeObject* core_by_interface(void);
RuntimeObject* core_past_operation7(void);
RuntimeObject* core_stack_overflow(void);
void core_raise_unhandled(int classIndex);

static unsigned length_of(const char* s) {
  unsigned n = 0;
  while (s[n]) ++n;
  return n;
}

static void say(const char* text) {
  unsigned long written = 0;
  /* -11 is STD_OUTPUT_HANDLE, so the text goes to standard output. */
  void* out = vx$Xkernel32$GetStdHandle((unsigned long)-11);
  /* WriteFile needs somewhere to put the written count when no overlapped structure is passed; the
     count itself is not used. */
  vx$Xkernel32$WriteFile(out, text, length_of(text), &written, 0);
  vx$Xkernel32$WriteFile(out, "\n", 1, &written, 0);
}

static void say_caught(const char* what, RuntimeObject* e) {
  unsigned long written = 0;
  void* out = vx$Xkernel32$GetStdHandle((unsigned long)-11);
  vx$Xkernel32$WriteFile(out, what, length_of(what), &written, 0);
  vx$Xkernel32$WriteFile(out, " caught ", 8, &written, 0);
  /* 0x1234 is a plain number that can arrive in place of an object, so it is ruled out before
     e->cls is read. */
  if (e && (unsigned)e != 0x1234 && e->cls->name) {
    vx$Xkernel32$WriteFile(out, StringGetCString(e->cls->name), e->cls->name->length, &written, 0);
  } else {
    vx$Xkernel32$WriteFile(out, "nothing", 7, &written, 0);
  }
  vx$Xkernel32$WriteFile(out, "\n", 1, &written, 0);
}

/* Matches a whole word: "stack" accepts "stack" and "stack x" but not "stacks". A shorter text
   ends the loop at its terminating zero, so nothing past it is read. */
static int starts_with(const char* text, const char* word) {
  unsigned i = 0;
  for (; word[i]; ++i) {
    if (text[i] != word[i]) return 0;
  }
  return text[i] == 0 || text[i] == ' ';
}

/* The first word after the program name. */
static const char* scenario(RuntimeString* line) {
  const char* p = StringGetCString(line);
  int quoted = 0;
  /* A space inside quotes does not end the program name: "C:\my app\core.exe" three gives three.
     Without an argument the result is the empty text at the end of the line. */
  for (; *p; ++p) {
    if (*p == '"') quoted = !quoted;
    if (*p == ' ' && !quoted) break;
  }
  while (*p == ' ') ++p;
  return p;
}

void core_app_constructor(RuntimeObject* self, void* cls) { say("constructor"); }
void core_app_open(RuntimeObject* app) { say("Open"); }
void core_app_new_document(RuntimeObject* app) { say("NewDocument"); }
void core_app_close(RuntimeObject* app) { say("Close"); }

void vx_main(void) {
  RuntimeInit(vx_application);
  say("init returned");
  RuntimeString* line = win32getCommandLine();
  const char* which = scenario(line);
  if (starts_with(which, "startup")) {
    RuntimeObject* app = getAppObject();
    say(app && app->cls->name && app->cls->name->length == 7 ? "application object CoreApp" : "no CoreApp");
    RuntimeUnlockObject(app);
    RuntimeRun();
    say("run returned");
  } else if (starts_with(which, "three")) {
    /* Taken before the raise and compared only after e is released, so the exception object itself
       must be given back too. */
    int before = RuntimeDebugMemoryUsed();
    RuntimeObject* e = core_three_down();
    say_caught("three frames up", e);
    RuntimeUnlockObject(e);
    say(RuntimeDebugMemoryUsed() == before ? "memory balanced" : "memory NOT balanced");
  } else if (starts_with(which, "interface")) {
    RuntimeObject* e = core_by_interface();
    say_caught("interface handler", e);
    /* Read before the release below, while e should be the only reference left. */
    say(e && e->refCount == 1 ? "one reference" : "wrong reference count");
    RuntimeUnlockObject(e);
  } else if (starts_with(which, "operation7")) {
    RuntimeObject* e = core_past_operation7();
    say_caught("outer handler", e);
    /* 0x1234 has no reference count to drop. */
    if ((unsigned)e != 0x1234) RuntimeUnlockObject(e);
  } else if (starts_with(which, "stack")) {
    RuntimeObject* e = core_stack_overflow();
    say_caught("stack check", e);
    RuntimeUnlockObject(e);
  } else if (starts_with(which, "unhandled")) {
    core_raise_unhandled(7);
    /* Printed only if the raise returns. */
    say("after raise");
  } else if (starts_with(which, "quit")) {
    ApplicationQuit();
    /* Printed only if the quit returns. */
    say("after quit");
  }
  /* which points into the buffer of line, so line is released after the last comparison. */
  RuntimeUnlockString(line);
}
