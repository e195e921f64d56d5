/* Every declaration form of vx_classes.h in one image: an interface, a class
   implementing it with a constructor, methods, a menu handler and a virtual
   method table, an instance project item, an Application subclass with an
   Open handler, and the settings. vx_main reports what the runtime built. */
#include "vx_runtime.h"

/* The names follow vx$X, library, $, routine. Both routines are __stdcall, as 32-bit Windows
   declares them; another convention would leave the stack unbalanced after the call. */
extern void* __stdcall vx$Xkernel32$GetStdHandle(unsigned long which);
extern int __stdcall vx$Xkernel32$WriteFile(void* file, const void* bytes, unsigned long count,
                                            unsigned long* written, void* overlapped);

/* Counts the length by hand, with no C library, and writes the bytes to standard output, which is
   handle number -11. The text goes out as it is, so callers supply their own newline. */
static void say(const char* text) {
  unsigned n = 0;
  while (text[n]) ++n;
  unsigned long written = 0;
  vx$Xkernel32$WriteFile(vx$Xkernel32$GetStdHandle((unsigned long)-11), text, n, &written, 0);
}

/* The header has to come first, so that a Widget pointer also serves as a RuntimeObject pointer. */
typedef struct Widget {
  RuntimeObject header;
  unsigned mark;
} Widget;

/* Leaves a mark that widget_greet checks, proving that the constructor ran on the same object the
   method receives. */
static void widget_constructor(Widget* w, ClassRecord* cls) { w->mark = 0x1234; }
static void widget_greet(Widget* w) { say(w->mark == 0x1234 ? "greet through the interface\n" : "greet: no mark\n"); }
static void widget_slot0(Widget* w) { say("slot 0\n"); }
static void widget_slot1(Widget* w) { say("slot 1\n"); }
static void widget_menu(Widget* w) { say("menu\n"); }
static void app_open(RuntimeObject* app) { say("Open\n"); }

/* Filled in by the runtime through widget_item; it stays null if no instance was made. */
static RuntimeObject* the_widget;

VX_STRING(application_name, "Application");
VX_STRING(greeter_name, "Greeter");
VX_STRING(greet_name, "Greet");
VX_STRING(widget_name, "Widget");
VX_STRING(item_name, "FileOpen");
VX_STRING(app_name, "CApp");
VX_STRING(open_event, "Open");

VX_NAMED_CLASS(application_entry, &application_name);            /* 0 */
VX_INTERFACE(greeter_entry, &greeter_name, (&greet_name));       /* 1 */
/* Classes are referred to by their position in the VX_APPLICATION list: (1) is Greeter, -1 means
   no parent, and the 0 in app_entry below is Application. Reordering that list means changing
   these numbers. */
VX_CLASS(widget_entry, sizeof(Widget), &widget_name, -1,          /* 2 */
         widget_constructor, 0, (1), (VX_METHOD(&greet_name, widget_greet)), (),
         (VX_MENU_HANDLER(&item_name, widget_menu)), (widget_slot0, widget_slot1));
VX_CLASS(app_entry, VX_SIZE_Application, &app_name, 0, 0, 0, (), (),  /* 3 */
         (VX_HOOK(&open_event, app_open, 1)), (), ());
VX_INSTANCE_ITEM(widget_item, 2, &the_widget);
VX_SETTINGS(settings, 0, "C classes", "An exception of class %1 was not handled.");
VX_APPLICATION((&application_entry, &greeter_entry, &widget_entry, &app_entry), (&widget_item, &settings));

void vx_main(void) {
  /* Must come first, since the_widget is read right after it. */
  RuntimeInit(vx_application);
  if (!the_widget) {
    say("no instance item\n");
    return;
  }
  say(RuntimeObjectIsa(the_widget, 1) ? "a Widget is a Greeter\n" : "not a Greeter\n");
  /* Interface 1 is Greeter, and its only method, Greet, is asked for as 1, while the virtual slots
     below count from 0. */
  void (*greet)(RuntimeObject*) = (void (*)(RuntimeObject*))FindInterfaceVTableCode(the_widget, 1, 1);
  if (greet) greet(the_widget);
  for (unsigned slot = 0; slot < 2; ++slot) {
    void (*method)(RuntimeObject*) = (void (*)(RuntimeObject*))FindVTableCode(the_widget, slot);
    if (method) method(the_widget);
  }
  RuntimeRun();
  say("done\n");
}
