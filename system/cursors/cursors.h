// MouseCursor objects: a Windows cursor handle and whether the object owns it
// (cursors built from the application image are destroyed with the object;
// system cursors are shared).
#pragma once
#include <cstddef>
#include <cstdint>

#include "runtime/objects/object_layout.h"

namespace vx {

struct MouseCursorObject {
  RuntimeObject header;
  void* cursor;  // HCURSOR, nil for a cursor entry that could not be read
  uint32_t owned;
};
static_assert(sizeof(MouseCursorObject) == 32, "MouseCursor instance size");
static_assert(offsetof(MouseCursorObject, cursor) == 24, "MouseCursor: cursor");

// The cursor's image from a 68-byte resource pool entry (16 x 16 image bits,
// mask bits, the hot spot big-endian, vertical first) as the AND and XOR
// planes of a 32 x 32 cursor (128 bytes each). False when the entry is short.
bool CursorPlanesFromEntry(const unsigned char* entry, uint32_t size, unsigned char andPlane[128],
                           unsigned char xorPlane[128], int* hotX, int* hotY);

void RegisterMouseCursorClass();
ClassRecord* MouseCursorClass();

// The application object's MouseCursor (borrowed), nil when none is set;
// windows show it over their own cursors.
RuntimeObject* ApplicationMouseCursor();
void SetApplicationMouseCursor(RuntimeObject* cursor);  // keeps a reference

}  // namespace vx

extern "C" {
RuntimeObject* getArrowCursor();
RuntimeObject* getIBeamCursor();
RuntimeObject* getWatchCursor();
void appMouseCursorSetter(RuntimeObject* app, int32_t parameter, RuntimeObject* cursor);
}
