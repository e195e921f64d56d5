/* Writing a plug-in DLL in C: the records a plug-in hands the runtime and the
   routines it looks up. A plug-in exports
       void VOXAPluginMain(VxResolver resolve);
   which the runtime calls once at start-up with the routine resolver: every
   runtime routine the plug-in calls, the registration entries included, is
   found through it by name (case ignored; 0 when there is none). Records
   are read in place and kept for the whole run: make them static. Build with
       i686-w64-mingw32-gcc -shared -O2 -o widget.dll widget.c
   and embed with `vxpack --plugin widget.dll` (tools/README.md). */
#ifndef VX_PLUGIN_H
#define VX_PLUGIN_H

#include "vxapp.h"

typedef struct RuntimeObject RuntimeObject;
typedef void* (*VxResolver)(const char* name);

/* An entry of the exports table: the second word is a function. */
typedef struct VxExport {
  unsigned long unused1;
  void* function;
  unsigned long unused2;
} VxExport;

#define VX_STANDARD_ACCESSOR ((void*)-1)  /* the runtime's field getter or setter */

typedef struct VxPropertyDefinition {
  const char* group;  /* not read */
  const char* name;
  const char* type;   /* "Integer", "Boolean", "Single", "Double", "String", "Color" or a class name */
  unsigned long flags;
  void* getter;       /* a function (object, parameter), 0, or VX_STANDARD_ACCESSOR */
  void* setter;       /* a function (object, parameter, value), 0, or VX_STANDARD_ACCESSOR */
  unsigned long fieldOffset;  /* in the plug-in's data area */
  unsigned long unused[3];
} VxPropertyDefinition;

typedef struct VxMethodDefinition {
  void* function;
  void* setter;             /* the assignment form, or 0 */
  const char* declaration;  /* "Name(x As Integer, ByRef s As String) As Double" */
} VxMethodDefinition;

/* Plug-ins that declare version 1 register methods by exports-table index. */
typedef struct VxIndexedMethodDefinition {
  unsigned long exportIndex;
  const char* declaration;
} VxIndexedMethodDefinition;

typedef struct VxConstantDefinition {
  const char* declaration;  /* "Name As Type = value" */
  const void* registered;   /* written by the runtime */
} VxConstantDefinition;

typedef struct VxEventInstanceDefinition {
  const char* eventName;
  unsigned long exportIndex;
} VxEventInstanceDefinition;

/* Registered with version 3 or more (RegisterPluginVersion). */
typedef struct VxClassDefinition {
  unsigned long unused;
  const char* name;
  const char* superclassName;  /* 0 or "" for none */
  unsigned long dataSize;
  unsigned long dataOffset;    /* written by the runtime: where the data area starts in an object */
  void (*constructor)(RuntimeObject* self);
  void (*destructor)(RuntimeObject* self);
  const VxPropertyDefinition* properties;
  unsigned long propertyCount;
  const VxMethodDefinition* methods;
  unsigned long methodCount;
  VxConstantDefinition* constants;
  unsigned long constantCount;
  const VxEventInstanceDefinition* eventInstances;
  unsigned long eventInstanceCount;
  const char* interfaces;      /* "A,B", 0 or "" */
} VxClassDefinition;

/* Controls. The behaviour table: the runtime's calls of a control, each
   with the control object first; 0 for none. Coordinates are the control's. */
typedef struct VxBehaviour {
  void (*constructor)(RuntimeObject* self);
  void (*destructor)(RuntimeObject* self);
  void (*redraw)(RuntimeObject* self, RuntimeObject* graphics);
  unsigned (*mouseDown)(RuntimeObject* self, int x, int y, int modifiers);  /* 1: track the mouse */
  void (*mouseDrag)(RuntimeObject* self, int x, int y);
  void (*mouseUp)(RuntimeObject* self, int x, int y);
  void (*gainedFocus)(RuntimeObject* self);
  void (*lostFocus)(RuntimeObject* self);
  unsigned (*keyDown)(RuntimeObject* self, int character, int keyCode, int modifiers);  /* 1: handled */
  void (*open)(RuntimeObject* self);
  void (*close)(RuntimeObject* self);
  void (*idle)(RuntimeObject* self);
  void (*drawInto)(RuntimeObject* self, RuntimeObject* graphics);
  void (*notification)(RuntimeObject* self);
} VxBehaviour;

/* An event a control declares; raise it with GetEventInstance(self,
   registered) and a call of the handler it gives (when not 0). */
typedef struct VxEventDeclarationSlot {
  const char* declaration;  /* "Clicked(times As Integer)" */
  void* registered;         /* written by the runtime */
} VxEventDeclarationSlot;

#define VX_INVALIDATES 1      /* property flag: the standard setter redraws the control */
#define VX_CONTROL_FOCUSABLE 1
#define VX_CONTROL_NO_WINDOW 4

/* Version 3 or 4 (4 adds event instances and interfaces). A control's data
   starts at byte 92 of its object; the runtime writes 92 into dataOffset. */
typedef struct VxControlDefinition {
  unsigned long version;
  const char* name;
  unsigned long dataSize;
  unsigned long flags;  /* VX_CONTROL_FOCUSABLE, VX_CONTROL_NO_WINDOW */
  unsigned long designPictures[2];
  unsigned long defaultWidth, defaultHeight;
  const VxPropertyDefinition* properties;
  unsigned long propertyCount;
  const VxMethodDefinition* methods;
  unsigned long methodCount;
  VxEventDeclarationSlot* events;
  unsigned long eventCount;
  const VxBehaviour* behaviour;
  unsigned long dataOffset;
  const VxEventInstanceDefinition* eventInstances;
  unsigned long eventInstanceCount;
  const char* interfaces;
} VxControlDefinition;

_Static_assert(sizeof(VxBehaviour) == 56, "behaviour table size");
_Static_assert(sizeof(VxControlDefinition) == 76, "control definition size");
_Static_assert(sizeof(VxPropertyDefinition) == 40, "property definition size");
_Static_assert(sizeof(VxMethodDefinition) == 12, "method definition size");
_Static_assert(sizeof(VxClassDefinition) == 64, "class definition size");

#endif
