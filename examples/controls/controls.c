/* The controls example: opens the window of controls.vxw. The button counts
   its clicks in the static text, the slider drives the progress bar, and the
   timer bounces a ball across the canvas, which draws it in its Paint. */
#include "vx_runtime.h"

extern const unsigned char controls_description[];

VX_STRING(count_name, "Count");
VX_STRING(progress_name, "Progress");
VX_STRING(sketch_name, "Sketch");
VX_STRING(clicks_text, "Clicks: ");
VX_STRING(canvas_text, "A canvas drawing through Graphics");

static RuntimeObject* the_window;
static int clicks;
static int ball_x = 10, ball_step = 3;

static RuntimeObject* control(RuntimeString* name) {
  RuntimeObject* c = RuntimeControlReference(the_window, name);
  RuntimeUnlockObject(c); /* the window keeps it */
  return c;
}

void go_action(RuntimeObject* button) {
  RuntimeString* n = StringStr(++clicks);
  RuntimeString* t = RuntimeAddString(&clicks_text, n);
  staticCaptionSetter(control(&count_name), 0, t);
  RuntimeUnlockString(t);
  RuntimeUnlockString(n);
}

void level_changed(RuntimeObject* slider) {
  progressValueSetter(control(&progress_name), 0, scrollerPropGetter(slider, 92));
}

void sketch_paint(RuntimeObject* canvas, RuntimeObject* g) {
  int x;
  graphicsForeColorSetter(g, 0, 0xF0F0FF);
  RuntimeGraphicsFillRect(g, 0, 0, 290, 134);
  graphicsForeColorSetter(g, 0, 0xC0C0E0);
  for (x = 0; x < 290; x += 20) RuntimeGraphicsDrawLine(g, x, 0, x, 133);
  graphicsForeColorSetter(g, 0, 0xE02020);
  RuntimeGraphicsFillOval(g, ball_x, 50, 40, 40);
  graphicsForeColorSetter(g, 0, 0x000080);
  RuntimeGraphicsDrawString(g, &canvas_text, 8, 120, 0);
}

void clock_action(RuntimeObject* timer) {
  ball_x += ball_step;
  if (ball_x < 0 || ball_x > 250) ball_step = -ball_step;
  RuntimeControlRefresh(control(&sketch_name));
}

void vx_main(void) {
  RuntimeInit(vx_application);
  RuntimeUnlockObject(RuntimeCreateWindow(controls_description, &the_window));
  RuntimeRun();
}
