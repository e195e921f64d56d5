// The MouseCursor class, the system cursors, cursors from the resource pool
// (project item kind 9) and the application's cursor.
#include <windows.h>
#undef RegisterClass  // the class registry's, not the Win32 macro

#include "runtime/loader/image_pool.h"
#include "runtime/objects/class_records.h"
#include "runtime/objects/objects.h"
#include "runtime/startup/startup.h"
#include "system/cursors/cursors.h"

namespace vx {

namespace {
// Wraps Win32 cursor handles in MouseCursor objects and keeps the one set for the application.
// System cursors and project items of kind 9 meet in NewCursor, which makes sure the class is
// registered before it creates an instance. The owned flag stored there tells the destructor
// whether to destroy the handle. Setting the application's cursor stores the object, then shows
// its handle at once.
ClassRecord* gCursorClass = nullptr;
RuntimeObject* gAppCursor = nullptr;

void CursorDestructor(RuntimeObject* o, ClassRecord*) {
  MouseCursorObject* c = reinterpret_cast<MouseCursorObject*>(o);
  if (c->owned && c->cursor) DestroyCursor(static_cast<HCURSOR>(c->cursor));
  c->cursor = nullptr;
}

RuntimeObject* NewCursor(HCURSOR h, bool owned) {
  RegisterMouseCursorClass();
  RuntimeObject* o = CreateInstance(gCursorClass);
  MouseCursorObject* c = reinterpret_cast<MouseCursorObject*>(o);
  c->cursor = h;
  c->owned = owned;
  return o;
}

bool CursorItem(const uint32_t* words, uint32_t count, RuntimeObject** made) {
  if (count < 1) return false;
  unsigned char entry[68];
  OsFile f;
  uint32_t at = 0;
  int32_t got = 0;
  HCURSOR h = nullptr;
  // The steps stop at the first failure, and a read of fewer than 68 bytes counts as one; h then
  // stays null.
  if (FindPoolEntry(static_cast<int32_t>(words[0]), &f, &at) && OsSeek(f, at) && OsRead(f, entry, 68, &got) &&
      got == 68) {
    unsigned char andPlane[128], xorPlane[128];
    int hx = 0, hy = 0;
    if (CursorPlanesFromEntry(entry, 68, andPlane, xorPlane, &hx, &hy)) {
      h = CreateCursor(GetModuleHandleA(nullptr), hx, hy, 32, 32, andPlane, xorPlane);
    }
  }
  *made = NewCursor(h, h != nullptr);
  // An unreadable entry still counts as made: the item becomes a MouseCursor with a null handle
  // that is not owned.
  return true;
}
}  // namespace

void RegisterMouseCursorClass() {
  // The lookup by name is checked as well as the pointer, so a record the registry no longer
  // returns is replaced by a new one.
  if (gCursorClass && FindClassC("MouseCursor") == gCursorClass) return;
  gCursorClass = NewClassRecord("MouseCursor");
  gCursorClass->instanceSize = sizeof(MouseCursorObject);
  gCursorClass->builtIn = 1;
  gCursorClass->destructor = CursorDestructor;
  RegisterClass(gCursorClass);
  SetProjectItemBuilder(9, CursorItem);
}

ClassRecord* MouseCursorClass() { return gCursorClass; }

RuntimeObject* ApplicationMouseCursor() { return gAppCursor; }
void SetApplicationMouseCursor(RuntimeObject* cursor) {
  RetainObject(cursor);
  ReleaseObject(gAppCursor);
  gAppCursor = cursor;
}

}  // namespace vx

using namespace vx;

extern "C" RuntimeObject* getArrowCursor() { return NewCursor(LoadCursorA(nullptr, IDC_ARROW), false); }
extern "C" RuntimeObject* getIBeamCursor() { return NewCursor(LoadCursorA(nullptr, IDC_IBEAM), false); }
extern "C" RuntimeObject* getWatchCursor() { return NewCursor(LoadCursorA(nullptr, IDC_WAIT), false); }

extern "C" void appMouseCursorSetter(RuntimeObject* app, int32_t, RuntimeObject* cursor) {
  SetApplicationMouseCursor(cursor);
  HCURSOR h = cursor ? static_cast<HCURSOR>(reinterpret_cast<MouseCursorObject*>(cursor)->cursor) : nullptr;
  SetCursor(h ? h : LoadCursorA(nullptr, IDC_ARROW));
}
