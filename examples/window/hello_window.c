/* The window example: opens the window of hello_window.vxw; each click on it
   changes its title, and closing it ends the application. */
#include "vxapp.h"
#include "vx_classes.h"

extern const unsigned char hello_description[];
RuntimeObject* RuntimeCreateWindow(const void* description, RuntimeObject** variable);
void windowTitleSetter(RuntimeObject* window, int parameter, RuntimeString* title);

VX_STRING(clicked, "You clicked the window: click again");
VX_STRING(again, "Clicked again: once more?");

static RuntimeObject* the_window;
static int clicks;

int hello_window_mouse_down(RuntimeObject* window, int x, int y) {
  windowTitleSetter(window, 0, ++clicks % 2 ? &clicked : &again);
  return 0;
}

void vx_main(void) {
  RuntimeInit(vx_application);
  RuntimeUnlockObject(RuntimeCreateWindow(hello_description, &the_window));
  RuntimeRun();
}
