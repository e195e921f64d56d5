// The DragItem class: the items of a drag the application starts (text) or of
// data dropped onto a window (text and files), with their positions.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "runtime/objects/object_layout.h"

namespace vx {
namespace ui {

// Lists of records, newest first, each naming the item index it belongs to.
struct DragItemRecord {
  DragItemRecord* next;
  int32_t index;
  int16_t top, left, bottom, right;
};
static_assert(sizeof(DragItemRecord) == 16, "drag item record size");
struct DragDataRecord {
  DragDataRecord* next;
  int32_t index;
  char type[4];        // "TEXT"
  int32_t byteCount;   // the bytes follow, then a zero byte
};
static_assert(sizeof(DragDataRecord) == 16, "drag data record size");
struct DragFileRecord {
  DragFileRecord* next;
  int32_t index;
  RuntimeString* path;
};
static_assert(sizeof(DragFileRecord) == 12, "drag file record size");

struct DragItemObject {
  RuntimeObject header;
  uint32_t reserved;          // 24
  uint8_t holdsDrop;          // 28: filled from a drop
  uint8_t pad[3];
  int32_t current;            // 32: the current item index
  int32_t left, top, right, bottom;  // 36: the drag rectangle
  DragItemRecord* items;      // 52
  DragDataRecord* data;       // 56
  DragFileRecord* files;      // 60
  RuntimeObject* mouseCursor; // 64: MouseCursor, a generic object property
  uint32_t reserved2;         // 68
};
static_assert(sizeof(DragItemObject) == 72, "DragItem size");
static_assert(offsetof(DragItemObject, holdsDrop) == 28, "DragItem: holds drop");
static_assert(offsetof(DragItemObject, current) == 32, "DragItem: current index");
static_assert(offsetof(DragItemObject, left) == 36, "DragItem: drag rectangle");
static_assert(offsetof(DragItemObject, items) == 52, "DragItem: items");
static_assert(offsetof(DragItemObject, files) == 60, "DragItem: files");
static_assert(offsetof(DragItemObject, mouseCursor) == 64, "DragItem: MouseCursor");

inline DragItemObject* AsDragItem(RuntimeObject* o) { return reinterpret_cast<DragItemObject*>(o); }

// A new DragItem with current index 0 and the drag rectangle (one reference).
RuntimeObject* NewDragItem(int32_t left, int32_t top, int32_t right, int32_t bottom);
// What a drop fills in: item i at a point, its text or its file; each sets
// the holds-drop flag.
void AddDropPoint(RuntimeObject* item, int32_t index, int32_t x, int32_t y);
void SetDropText(RuntimeObject* item, int32_t index, const char* bytes, int32_t length);
void AddDropFile(RuntimeObject* item, int32_t index, const std::string& path);
// The text stored for an index; nil when there is none.
const DragDataRecord* DragText(RuntimeObject* item, int32_t index);
bool DragItemHoldsAnything(RuntimeObject* item);

}  // namespace ui

// Attaches the DragItem behaviour (its destructor) to the built-in class.
void InstallDragItems();

}  // namespace vx
