// Linking a loaded image: the import stream's named imports are bound through
// their call-site chains (runtime routines from the entry-point table, routines
// of shared libraries, deferred imports set aside for start-up) and its data
// fix-ups applied. Imports that resolve to nothing are bound to small stubs that
// report the missing name when called.
#pragma once
#include <cstdint>

#include "runtime/loader/image_format.h"

struct RuntimeString;

namespace vx {

// The operating system's shared-library calls (LoadLibraryA, GetProcAddress).
struct LibrarySeam {
  void* (*open)(const char* name);
  void* (*find)(void* module, const char* routine);
};

// A shared library opened for the image's imports; kept for the process's life.
struct LoadedLibrary {
  LoadedLibrary* next;
  RuntimeString* name;  // as the import spells it
  void* module;
  uint32_t foldedHash;  // of the name, letters folded: most lookups end here
};

// An import bound only once plug-ins have registered; newest first.
struct DeferredImport {
  DeferredImport* next;
  RuntimeString* name;  // without the leading "!"
  uint32_t chainHead;
};

// A reporter stub: push <name>; call the reporter. One per import at most.
constexpr uint32_t kStubSize = 16;

struct ImageLink {
  image::CodeImage code;
  unsigned char* stubs;    // writable room right after the code
  uint32_t stubBase;       // the address stubs run at
  uint32_t stubCapacity;
  uint32_t stubsUsed;
  char* names;             // the stubs' names, after the stubs
  uint32_t namesUsed;
  uint32_t dataBase;
  LoadedLibrary* libraries;
  DeferredImport* deferred;
};

struct LinkMessage {
  char text[1024];
};

// Formats the message text (bounded to the buffer).
void FormatLinkMessage(LinkMessage* m, const char* format, ...) __attribute__((format(printf, 2, 3)));

// The structure pass over the import stream: counts the named imports and
// their name bytes, terminators included (the room stubs may need). False,
// with the message, for a stream cut short.
bool CountNamedImports(const unsigned char* stream, uint32_t length, uint32_t* count, uint32_t* nameBytes,
                       LinkMessage* message);

// Frees the library and deferred lists (the libraries stay loaded).
void ReleaseLinkLists(ImageLink& link);

// Binds the stream's records in order and stops at the first failure: a
// shared library or routine that is not there, or damage. Deferred imports are
// checked and queued on link.deferred; nothing of them is patched yet.
bool LinkImports(ImageLink& link, const unsigned char* stream, uint32_t length, const LibrarySeam& os,
                 LinkMessage* message);

// Binds every queued deferred import to lookup(name) (a stub when that is 0),
// newest first, and frees the list. The code must be writable.
void BindDeferredImports(ImageLink& link, void* (*lookup)(const char* name));

// The code address of the stub that reports name (copied into the stub room).
uint32_t MakeMissingStub(ImageLink& link, const char* name, uint32_t length);

}  // namespace vx

// What the stubs call: reports the name and ends the process.
extern "C" void VxReportMissingImport(const char* name);
