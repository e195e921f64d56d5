// Two diagnostic outputs compiled applications can ask for: a dump of the live
// objects and the memory in use, and a line trace appended to "trace.log" in
// the current directory. Both write lines ended by one carriage return.
#pragma once

struct RuntimeString;

namespace vx {
// Test seam: closes the trace file so the next lineTrace starts it afresh as
// a new run would.
void CloseLineTrace();
}  // namespace vx

extern "C" {
void debugDumpObjects(RuntimeString* path);
void lineTrace(RuntimeString* text);
}
