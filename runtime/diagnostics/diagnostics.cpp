// debugDumpObjects and lineTrace.
#include "runtime/diagnostics/diagnostics.h"

#include <cstdio>

#include "base/bytestream/stream.h"
#include "base/bytestream/stream_codec.h"
#include "base/memory/memory.h"
#include "base/strings/string.h"
#include "runtime/loop/event_loop.h"
#include "runtime/objects/objects.h"

namespace vx {

namespace {
FileStream* gTrace = nullptr;
bool gTraceStarted = false;  // the file was started afresh in this process

void DestroyTrace(void* item) {
  FileStream* f = static_cast<FileStream*>(item);
  if (f == gTrace) gTrace = nullptr;
  f->Close();
  delete f;
}

void WriteNumberLine(Stream& s, int32_t n, const char* tail) {
  char line[64];
  int length = std::snprintf(line, sizeof line, "%ld%s", static_cast<long>(n), tail);
  WriteLine(s, line, length);
}
}  // namespace

void CloseLineTrace() {
  gTraceStarted = false;
  if (!gTrace) return;
  FileStream* f = gTrace;
  UnregisterExitCleanup(f);
  DestroyTrace(f);
}

}  // namespace vx

using namespace vx;

extern "C" void debugDumpObjects(RuntimeString* path) {
  RuntimeString* copy = str::make(str::text(path), str::length(path));  // a C text for the file layer
  FileStream* f = path ? FileStream::Create(str::text(copy)) : nullptr;
  str::release(copy);
  if (!f) return;
  WriteNumberLine(*f, RuntimeDebugMemoryUsed(), " used in heap1");
  WriteNumberLine(*f, LiveObjectCount(), " objects");
  for (RuntimeObject* o = LiveObjectHead(); o; o = o->next) {
    const ClassRecord* cls = o->cls;
    while (cls && str::length(cls->name) == 0) cls = cls->superclass;
    if (cls) WriteLine(*f, cls->name);
    else WriteLine(*f, "<Unnamed object class>", 22);
  }
  f->Close();
  delete f;
}

extern "C" void lineTrace(RuntimeString* text) {
  if (!gTrace) {
    // A run starts the file afresh once; a line traced after the exit
    // cleanups closed it is appended, not allowed to wipe the run's trace.
    if (gTraceStarted) {
      gTrace = FileStream::Open("trace.log", FileStream::kReadWrite);
      if (gTrace) gTrace->SetPosition(gTrace->GetLength());
    }
    if (!gTrace) gTrace = FileStream::Create("trace.log");
    if (!gTrace) return;
    gTraceStarted = true;
    RegisterExitCleanup(gTrace, DestroyTrace);
  }
  WriteLine(*gTrace, text);
}
