// The process-wide font cache: one GDI font per distinct request (name as
// asked, size, bold, italic, underline), shared by reference count and deleted
// when the last port lets it go.
#pragma once
#include <windows.h>

#include <cstdint>

struct RuntimeString;

namespace vx {

// The font for the request, one more reference; nil if GDI makes none.
HFONT AcquireFont(RuntimeString* name, int32_t size, bool bold, bool italic, bool underline);
// Gives back one reference of a font from AcquireFont (nil is ignored).
void ReleaseFont(HFONT font);

// How many fonts the cache holds (for tests).
int32_t FontCacheCount();

}  // namespace vx
