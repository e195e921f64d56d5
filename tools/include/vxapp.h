/* Application code in C: the string record of the runtime and string
   literals in the form the runtime expects of an image, and the spelling of
   imports that C cannot write directly. The runtime's routines are declared
   in vx_runtime.h, which includes this header.

   Imports: a call of a runtime routine is an import by its name (cdecl). A shared-library routine is declared with the name
   vx$X<library>$<routine>, which the linker turns into "!X<library>!<routine>":
       __declspec(dllimport) is NOT used; declare
       extern int __stdcall vx$Xuser32$MessageBoxA(void*, const char*, const char*, unsigned);
   and deferred plug-in members likewise: vx$M<class>$<method> is
   "!M<class>!<method>".

   Compile with the mingw C compiler and VX_APP_CFLAGS (tools/CMakeLists.txt):
   freestanding, no unwind tables, no stack probes. */
#ifndef VXAPP_H
#define VXAPP_H

typedef struct RuntimeString {
  unsigned refCount;
  unsigned char* buffer;   /* [length byte][text][0] */
  unsigned bufferSize;
  unsigned length;         /* at least 1: the empty string is the null pointer */
} RuntimeString;

_Static_assert(sizeof(RuntimeString) == 16, "string record size");

/* A string literal: reference count 1 (the image keeps it for ever), its buffer
   in the data section, buffer size equal to the length. */
#define VX_STRING(name, literal)                                                   \
  _Static_assert(sizeof(literal) > 1, "the empty string is the null pointer");      \
  static struct {                                                                   \
    unsigned char lengthByte;                                                       \
    char text[sizeof(literal)];                                                     \
  } name##_buffer = {sizeof(literal) - 1 < 256 ? sizeof(literal) - 1 : 255, literal}; \
  static RuntimeString name = {1, (unsigned char*)&name##_buffer, sizeof(literal) - 1, sizeof(literal) - 1}

/* The plug-in DLLs of the application: `vxpack --plugin x.dll` embeds each
   as a plug-in record and makes the list below lead to the first. Define it
   once, outside any function, and hand it to the runtime before RuntimeInit:
       VX_PLUGIN_LIST(plugins);
       ...
       if (vx_plugin_records(&plugins)) Win32InstallPlugins(vx_plugin_records(&plugins));
   Without --plugin the list stays empty and nothing is installed. */
typedef struct VxPluginList {
  char marker[8];        /* "VXPLUGS": how vxpack finds the list */
  unsigned long offset;  /* from the list to the first record; 0 for none */
} VxPluginList;
#define VX_PLUGIN_LIST(name) VxPluginList name = {"VXPLUGS", 0}
static inline const void* vx_plugin_records(const VxPluginList* list) {
  /* vxpack writes the word after compilation: read it as memory. */
  unsigned long offset = *(const volatile unsigned long*)&list->offset;
  return offset ? (const char*)list + offset : 0;
}

#endif
