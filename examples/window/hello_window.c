/* The window example: opens the window of hello_window.vxw and draws in its
   Paint event: a frame, a banner, three shapes and a line of text that counts
   the clicks. Each click on the window changes its title and redraws it;
   closing it ends the application. */
#include "vx_runtime.h"

extern const unsigned char hello_description[];

VX_STRING(clicked, "You clicked the window: click again");
VX_STRING(again, "Clicked again: once more?");
VX_STRING(banner, "Drawn in the window's Paint event");
VX_STRING(no_clicks, "No clicks yet");
VX_STRING(odd_clicks, "An odd number of clicks");
VX_STRING(even_clicks, "An even number of clicks");

static RuntimeObject* the_window;
/* Starts at zero, goes up in hello_window_mouse_down and is read in hello_window_paint, so the
   click count is all that passes between the two handlers. */
static int clicks;

int hello_window_mouse_down(RuntimeObject* window, int x, int y) {
  /* The count rises before the choice is made: the first click makes it 1, which is odd and gives
     clicked, and the second makes it 2 and gives again. */
  windowTitleSetter(window, 0, ++clicks % 2 ? &clicked : &again);
  /* Comes after the increment, so that the redraw shows the new count. */
  formRefresh(window);
  return 0;
}

void hello_window_paint(RuntimeObject* window, RuntimeObject* g) {
  int width = graphicsWidthGetter(g, 0), height = graphicsHeightGetter(g, 0);
  graphicsForeColorSetter(g, 0, 0x2050A0);
  RuntimeGraphicsFillRect(g, 0, 0, width, 36);
  graphicsForeColorSetter(g, 0, 0xFFFFFF);
  graphicsTextSizeSetter(g, 0, 16);
  graphicsBoldSetter(g, 0, 1);
  RuntimeGraphicsDrawString(g, &banner, 12, 24, 0);
  graphicsForeColorSetter(g, 0, 0xE04030);
  RuntimeGraphicsFillOval(g, 24, 56, 80, 80);
  graphicsForeColorSetter(g, 0, 0x30A050);
  RuntimeGraphicsFillRoundRect(g, 124, 56, 96, 80, 24, 24);
  graphicsForeColorSetter(g, 0, 0xF0B020);
  RuntimeGraphicsFillRect(g, 240, 56, 90, 80);
  graphicsForeColorSetter(g, 0, 0x303030);
  graphicsPenWidthSetter(g, 0, 2);
  RuntimeGraphicsDrawLine(g, 24, 150, width - 24, 150);
  graphicsPenWidthSetter(g, 0, 1);
  RuntimeGraphicsDrawRect(g, 0, 0, width - 1, height - 1);
  graphicsBoldSetter(g, 0, 0);
  graphicsTextSizeSetter(g, 0, 13);
  RuntimeGraphicsDrawString(g, clicks == 0 ? &no_clicks : clicks % 2 ? &odd_clicks : &even_clicks, 24, 178, 0);
}

void vx_main(void) {
  RuntimeInit(vx_application);
  /* The returned reference is given up at once, since nothing here uses it. */
  RuntimeUnlockObject(RuntimeCreateWindow(hello_description, &the_window));
  RuntimeRun();
}
