/* Application code in C: the object header and class record as the runtime
   lays them out, the instance sizes of the built-in classes, and the
   declarations of classes and the application descriptor. Include after
   vxapp.h (vx_runtime.h includes both). Functions that raise or catch
   are written in assembler with vx_classes.inc: C cannot place the records the
   runtime reads after calls and at function ends. */
#ifndef VX_CLASSES_H
#define VX_CLASSES_H

struct ClassRecord;

typedef struct RuntimeObject {
  unsigned refCount;
  struct ClassRecord* cls;
  struct RuntimeObject* previous;
  struct RuntimeObject* next;
  struct RuntimeObject* window;
  unsigned reserved;
} RuntimeObject;
_Static_assert(sizeof(RuntimeObject) == 24, "object header size");

/* The fields application code may read; the rest of the record is the
   runtime's. */
typedef struct ClassRecord {
  unsigned kind;
  struct ClassRecord* superclass;
  void** vtable;
  unsigned linkGeneration;
  unsigned vtableCount;
  RuntimeString* name;
} ClassRecord;

/* The instance sizes of the built-in classes: VX_SIZE_Application is 28, and
   so on (vx_builtin_classes.def). vxlink warns about an application class
   smaller than its superclass. */
enum {
#define VX_BUILTIN_CLASS(identifier, name, size) VX_SIZE_##identifier = size,
#define VX_BUILTIN_CONTROL_CLASS(identifier, name, size) VX_SIZE_##identifier = size,
#include "vx_builtin_classes.def"
#undef VX_BUILTIN_CLASS
#undef VX_BUILTIN_CONTROL_CLASS
};

/* ---- declaring classes and the application descriptor in C ----------------
   The same entries as vx_classes.inc, as static data. Lists are written in
   parentheses, () when empty; counts are worked out by the compiler.

     VX_STRING(app_name, "GreetApp");
     VX_STRING(open_event, "Open");
     VX_NAMED_CLASS(application_entry, &application_name);        class index 0
     VX_CLASS(greet_entry, VX_SIZE_Application + 8, &app_name, 0,  superclass index 0
              0, 0,                                                constructor, destructor
              (),                                                  interfaces (class indexes)
              (),                                                  methods: VX_METHOD(&name, routine)
              (VX_HOOK(&open_event, greet_open, 1)),               event handlers
              (),                                                  menu handlers: VX_MENU_HANDLER(&item, routine)
              ());                                                 virtual method table (routines)
     VX_APPLICATION((&application_entry, &greet_entry), (&settings));

   An event handler is found by its name: the runtime's events ("Open",
   "Action", ...) call the handler with the object first and the event's own
   parameters after it. The hook's number is what RuntimeFindHookCode(object,
   number) looks for: compiled code that calls an event implementation itself
   uses it; for the runtime's own events any number will do. */
typedef struct VxMethod {
  RuntimeString* name;
  void* routine;
} VxMethod;
typedef struct VxHook {
  RuntimeString* name;
  void* routine;
  unsigned id;
} VxHook;
typedef struct VxMenuHandler {
  RuntimeString* item;
  void* routine;
} VxMenuHandler;

#define VX_UNPAREN(...) __VA_ARGS__
#define VX_COUNT(type, list) (sizeof((type[]){VX_UNPAREN list}) / sizeof(type))
#define VX_METHOD(name, routine) {name, (void*)(routine)}
#define VX_HOOK(name, routine, id) {name, (void*)(routine), id}
#define VX_MENU_HANDLER(item, routine) {item, (void*)(routine)}

/* A class the runtime (or a plug-in) defines, referred to by name. */
#define VX_NAMED_CLASS(label, name)  \
  static struct {                    \
    unsigned kind;                   \
    RuntimeString* className;        \
  } label = {1, name}

/* A class of the application; super is a class index or -1. */
#define VX_CLASS(label, size, name, super, constructor, destructor, interfaces, methods, hooks, menus, vtable) \
  static struct {                                                                                         \
    unsigned kind, instanceSize;                                                                          \
    RuntimeString* className;                                                                             \
    int superIndex;                                                                                       \
    unsigned hasRoutines;                                                                                 \
    void *constructorRoutine, *destructorRoutine;                                                         \
    unsigned isInterface;                                                                                 \
    unsigned interfaceCount;                                                                              \
    int interfaceList[VX_COUNT(int, interfaces)];                                                         \
    unsigned methodCount;                                                                                 \
    VxMethod methodList[VX_COUNT(VxMethod, methods)];                                                     \
    unsigned hookCount;                                                                                   \
    VxHook hookList[VX_COUNT(VxHook, hooks)];                                                             \
    unsigned menuHandlerCount;                                                                            \
    VxMenuHandler menuHandlerList[VX_COUNT(VxMenuHandler, menus)];                                        \
    unsigned vtableCount;                                                                                 \
    void* vtableList[VX_COUNT(void*, vtable)];                                                            \
  } label = {0, size, name, super, 1, (void*)(constructor), (void*)(destructor), 0,                        \
             VX_COUNT(int, interfaces), {VX_UNPAREN interfaces},                                          \
             VX_COUNT(VxMethod, methods), {VX_UNPAREN methods},                                           \
             VX_COUNT(VxHook, hooks), {VX_UNPAREN hooks},                                                 \
             VX_COUNT(VxMenuHandler, menus), {VX_UNPAREN menus},                                          \
             VX_COUNT(void*, vtable), {VX_UNPAREN vtable}}

/* An interface: its method names only. */
#define VX_INTERFACE(label, name, methodNames)                                                            \
  static struct {                                                                                         \
    unsigned kind, instanceSize;                                                                          \
    RuntimeString* className;                                                                             \
    int superIndex;                                                                                       \
    unsigned hasRoutines, isInterface, interfaceCount, methodCount;                                       \
    RuntimeString* methodNameList[VX_COUNT(RuntimeString*, methodNames)];                                 \
    unsigned hookCount, menuHandlerCount, vtableCount;                                                    \
  } label = {0, 24, name, -1, 0, 1, 0, VX_COUNT(RuntimeString*, methodNames), {VX_UNPAREN methodNames}, 0, 0, 0}

/* The settings item with the usual string table: entries 0 to 3 empty and
   entry 4 the unhandled-exception template ("%1" is the class name); mdi 1
   opens the MDI frame captioned with the title. Template and title up to
   8,191 bytes. (The full form, with any string table, is in vx_classes.inc.) */
#define VX_COUNTED_FIELD(text) \
  struct {                     \
    unsigned char length[2];   \
    char bytes[sizeof(text) - 1]; \
  }
#define VX_COUNTED_VALUE(text) {{((sizeof(text) - 1) & 0x3F) | 0x80, (sizeof(text) - 1) >> 6}, text}
#define VX_SETTINGS(label, mdi, title, unhandledTemplate)                                          \
  static struct {                                                                                  \
    unsigned kind, list, length;                                                                   \
    struct __attribute__((packed)) {                                                               \
      unsigned char layout, ignored[4], script[4], fileTypes, stringCount, empty[4];               \
      VX_COUNTED_FIELD(unhandledTemplate) entry4;                                                  \
      unsigned char mdiFlag;                                                                       \
      VX_COUNTED_FIELD(title) titleField;                                                          \
    } bytes;                                                                                       \
  } label = {4, 0, sizeof(label.bytes),                                                            \
             {0, {0}, {0}, 0, 5, {0}, VX_COUNTED_VALUE(unhandledTemplate), mdi, VX_COUNTED_VALUE(title)}}

/* A project item that stores a new instance of the class at index into a
   variable of the application. */
#define VX_INSTANCE_ITEM(label, index, variable) \
  static struct {                                \
    unsigned kind;                               \
    int classIndex;                              \
    void* target;                                \
  } label = {5, index, variable}

/* The application descriptor: the class entries in class-index order, then
   the project items (0 for an empty one). It is the global vx_application. */
#define VX_APPLICATION(classes, items)                          \
  struct {                                                      \
    unsigned classCount;                                        \
    const void* classList[VX_COUNT(const void*, classes)];      \
    unsigned itemCount;                                         \
    const void* itemList[VX_COUNT(const void*, items)];         \
  } vx_application_record __asm__("_vx_application") = {       \
      VX_COUNT(const void*, classes), {VX_UNPAREN classes}, VX_COUNT(const void*, items), {VX_UNPAREN items}}

/* The application descriptor, for the entry routine's call of RuntimeInit. */
extern const unsigned vx_application[];

#endif
