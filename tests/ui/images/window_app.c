/* The window image: opens the window of probe_window.vxw and runs the loop;
   every handler writes its event to trace.log with lineTrace. CancelClose
   refuses the first close and allows the second. */
#include "vx_runtime.h"
#include "trace_line.h"

/* Each handler passes one short line to trace, some building it first in a stack buffer, so the
   log keeps the order of events. vx_main creates the window and stays in RuntimeRun until the loop
   ends, and only then writes its own last line. */
extern const unsigned char probe_window[];

static RuntimeObject* the_window;
static int closes_asked;

/* Returns the position after the last digit and writes no terminator, so the caller can go on
   appending. */
static char* put_number(char* p, int v) {
  char digits[12];
  int n = 0;
  if (v < 0) {
    *p++ = '-';
    v = -v;
  }
  /* Runs at least once, so 0 gives "0". Digits come out lowest first: 305 is stored as 5, 0, 3 and
     copied back in reverse. */
  do {
    digits[n++] = (char)('0' + v % 10);
    v /= 10;
  } while (v);
  while (n) *p++ = digits[--n];
  return p;
}

static void trace_xy(const char* what, int x, int y) {
  char line[64];
  char* p = line;
  for (const char* w = what; *w; ++w) *p++ = *w;
  *p++ = ' ';
  p = put_number(p, x);
  *p++ = ',';
  p = put_number(p, y);
  *p = 0;
  trace(line);
}

/* The control's Name field (offset 32) as text. */
static void trace_control(RuntimeObject* control, const char* what) {
  RuntimeString* name = *(RuntimeString**)((char*)control + 32);
  char line[64];
  char* p = line;
  /* A control without a name gives a line that starts with the space. */
  const char* n = name ? StringGetCString(name) : "";
  while (*n) *p++ = *n++;
  *p++ = ' ';
  for (const char* w = what; *w; ++w) *p++ = *w;
  *p = 0;
  trace(line);
}

void probe_control_open(RuntimeObject* c) { trace_control(c, "Open"); }
void probe_control_close(RuntimeObject* c) { trace_control(c, "Close"); }
void probe_window_open(RuntimeObject* w) { trace("Window Open"); }
void probe_window_close(RuntimeObject* w) { trace("Window Close"); }
int probe_window_cancel_close(RuntimeObject* w) {
  trace("Window CancelClose");
  /* Nonzero refuses: the count reaches 1 on the first call, 2 on the next. */
  return ++closes_asked == 1;
}
int probe_window_mouse_down(RuntimeObject* w, int x, int y) {
  trace_xy("MouseDown", x, y);
  return 1;
}
void probe_window_mouse_drag(RuntimeObject* w, int x, int y) { trace_xy("MouseDrag", x, y); }
void probe_window_mouse_up(RuntimeObject* w, int x, int y) { trace_xy("MouseUp", x, y); }
int probe_window_key_down(RuntimeObject* w, RuntimeString* key) {
  char line[16] = "KeyDown ";
  /* "KeyDown " fills indexes 0 to 7, so the key's first byte goes to 8. */
  line[8] = key ? StringGetCString(key)[0] : '?';
  line[9] = 0;
  trace(line);
  return 1;
}
void probe_window_resized(RuntimeObject* w) { trace("Resized"); }

void vx_main(void) {
  RuntimeInit(vx_application);
  RuntimeObject* w = RuntimeCreateWindow(probe_window, &the_window);
  RuntimeUnlockObject(w);
  RuntimeRun();
  trace("run returned");
}
