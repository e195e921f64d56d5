/* The controls example: opens the window of controls.vxw. The button counts
   its clicks in the static text, the slider drives the progress bar, and the
   timer bounces a ball across the canvas, which draws it in its Paint, with
   a picture read from the bitmap file beside the application. The menu bar
   of controls.vxm counts a click too (Ctrl+K), pauses the ball (Ctrl+P) and
   changes its speed (Ctrl+Shft+F, F5). */
#include "vx_runtime.h"

extern const unsigned char controls_description[];

/* MenuItem's Checked: a Boolean field at offset 62. */
#define MENU_ITEM_CHECKED(item) (((unsigned char*)(item))[62])

VX_STRING(count_name, "Count");
VX_STRING(progress_name, "Progress");
VX_STRING(sketch_name, "Sketch");
VX_STRING(clicks_text, "Clicks: ");
VX_STRING(canvas_text, "A canvas drawing through Graphics");
VX_STRING(picture_file, "picture.bmp");
VX_STRING(file_count_name, "FileCount");
VX_STRING(ball_pause_name, "BallPause");
VX_STRING(ball_faster_name, "BallFaster");
VX_STRING(ball_slower_name, "BallSlower");

static RuntimeObject* the_window;
static RuntimeObject* the_picture; /* nil when the file is missing */
static int clicks;
static int ball_x = 10, ball_step = 3, paused;

/* Finds a control by name and returns a borrowed pointer: callers must not unlock it, and
   the_window must be set before the first call. */
static RuntimeObject* control(RuntimeString* name) {
  RuntimeObject* c = RuntimeControlReference(the_window, name);
  RuntimeUnlockObject(c); /* the window keeps it */
  return c;
}

/* Both strings made here are unlocked once the caption is set; clicks_text is static and is not.
   The third click shows "Clicks: 3". */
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
  if (the_picture) RuntimeGraphicsDrawPicture(g, the_picture, 218, 8, -10000, -10000, -10000, -10000, -10000, -10000);
  graphicsForeColorSetter(g, 0, 0xE02020);
  RuntimeGraphicsFillOval(g, ball_x, 50, 40, 40);
  graphicsForeColorSetter(g, 0, 0x000080);
  RuntimeGraphicsDrawString(g, &canvas_text, 8, 120, 0);
}

/* Before a menu opens: what applies now is enabled (the rest stays greyed). */
static void enable(RuntimeString* name, int on, int checked) {
  RuntimeObject* item = RuntimeMenuReference(name);
  if (!item) return;
  if (on) RuntimeEnableMenu(item);
  MENU_ITEM_CHECKED(item) = (unsigned char)checked;
  RuntimeUnlockObject(item);
}

void window_enable_menu_items(RuntimeObject* window) {
  int speed = ball_step < 0 ? -ball_step : ball_step;
  enable(&file_count_name, 1, 0);
  enable(&ball_pause_name, 1, paused);
  enable(&ball_faster_name, !paused && speed < 12, 0);
  enable(&ball_slower_name, !paused && speed > 1, 0);
}

int file_count(RuntimeObject* window) {
  go_action(0);
  return 1;
}

int ball_pause(RuntimeObject* window) {
  paused = !paused;
  return 1;
}

int ball_faster(RuntimeObject* window) {
  ball_step += ball_step < 0 ? -1 : 1;
  return 1;
}

int ball_slower(RuntimeObject* window) {
  ball_step -= ball_step < 0 ? -1 : 1;
  return 1;
}

void clock_action(RuntimeObject* timer) {
  if (paused) return;
  ball_x += ball_step;
  if (ball_x < 0 || ball_x > 250) ball_step = -ball_step;
  RuntimeControlRefresh(control(&sketch_name));
}

void vx_main(void) {
  RuntimeObject* file;
  RuntimeInit(vx_application);
  file = RuntimeGetFolderItem(&picture_file);
  the_picture = FolderItemOpenImage(file);
  RuntimeUnlockObject(file);
  RuntimeUnlockObject(RuntimeCreateWindow(controls_description, &the_window));
  RuntimeRun();
}
