/* Application code in C: the object header and class record as the runtime
   lays them out, and the prototypes of the object, start-up, event-loop and
   exception routines. Include after vxapp.h. Functions that raise or catch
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

void RuntimeInit(const void* applicationDescriptor);
void RuntimeRun(void);
void ApplicationQuit(void);
RuntimeObject* getAppObject(void);
RuntimeString* win32getCommandLine(void);
RuntimeObject* RuntimeNewObject(int classIndex);
RuntimeObject* RuntimeLockObject(RuntimeObject* object);
void RuntimeUnlockObject(RuntimeObject* object);
int RuntimeObjectIsa(RuntimeObject* object, int classIndex);
RuntimeObject* RuntimeProjectObject(int number);
int RuntimeDebugMemoryUsed(void);

/* The application descriptor VX_APPLICATION_BEGIN defines. */
extern const unsigned vx_application[];

#endif
