// The DragItem class: its item, text and file lists and the members
// applications read a drop through.
#include "ui/dragdrop/drag_item.h"

#include <cstring>

#include "base/memory/memory.h"
#include "base/strings/string.h"
#include "files/folderitem/folder_item.h"
#include "runtime/objects/class_records.h"
#include "runtime/objects/objects.h"
#include "runtime/startup/startup.h"

namespace vx {
namespace ui {

namespace {
// Keeps a drag's points, texts and files in three linked lists on the DragItem object and serves
// them through the C entry points at the end. New records go in at the head, and the getters look
// for the record whose index equals the object's current index, which DragItemNextItem moves on.
// The holdsDrop flag opens the position and folder item getters, while the text getter works
// without it. InstallDragItems must run before an instance is made, since it finds the class and
// sets the destructor that frees the lists; NewDragItem calls it itself.
ClassRecord* gDragItemClass = nullptr;

// When two records share an index the newer one is found, since it stands nearer the head.
const DragItemRecord* ItemAt(const DragItemObject* d, int32_t index) {
  for (const DragItemRecord* r = d->items; r; r = r->next) {
    if (r->index == index) return r;
  }
  return nullptr;
}
const DragFileRecord* FileAt(const DragItemObject* d, int32_t index) {
  for (const DragFileRecord* r = d->files; r; r = r->next) {
    if (r->index == index) return r;
  }
  return nullptr;
}

// Keeps at most one TEXT record per index by removing the old one first. The bytes must not point
// into that old record, because it is freed before they are copied.
void StoreText(DragItemObject* d, int32_t index, const char* bytes, int32_t length) {
  // Walking by the address of the link lets the first record and a later one be unlinked in the
  // same way.
  for (DragDataRecord** at = &d->data; *at; at = &(*at)->next) {
    if ((*at)->index != index || std::memcmp((*at)->type, "TEXT", 4) != 0) continue;
    DragDataRecord* old = *at;
    *at = old->next;
    MemFree(old);
    break;
  }
  if (length < 0) length = 0;
  // Header, text and closing zero share one block: five bytes of text take 16 + 5 + 1 = 22 bytes.
  DragDataRecord* r = static_cast<DragDataRecord*>(MemAllocate(sizeof(DragDataRecord) + size_t(length) + 1, false));
  r->index = index;
  std::memcpy(r->type, "TEXT", 4);
  r->byteCount = length;
  char* text = reinterpret_cast<char*>(r + 1);
  if (length) std::memcpy(text, bytes, size_t(length));
  // The closing zero is not part of byteCount.
  text[length] = 0;
  r->next = d->data;
  d->data = r;
}

// Takes its own reference to the path, so the caller still releases its own. A record already
// there for the index is not replaced: it stays in the list behind the new one until the object is
// destroyed.
void AddFile(DragItemObject* d, int32_t index, RuntimeString* path) {
  DragFileRecord* r = static_cast<DragFileRecord*>(MemAllocate(sizeof(DragFileRecord), false));
  r->index = index;
  r->path = path;
  str::retain(path);
  r->next = d->files;
  d->files = r;
}

void DragItemDestructor(RuntimeObject* o, ClassRecord*) {
  DragItemObject* d = AsDragItem(o);
  while (DragItemRecord* r = d->items) {
    // The head is moved on before the record is freed, as its next link cannot be read afterwards.
    d->items = r->next;
    MemFree(r);
  }
  while (DragDataRecord* r = d->data) {
    d->data = r->next;
    MemFree(r);
  }
  while (DragFileRecord* r = d->files) {
    d->files = r->next;
    str::release(r->path);
    MemFree(r);
  }
  RuntimeObject* cursor = d->mouseCursor;
  // The field is cleared before the release, so code that runs during the release cannot reach the
  // cursor through this object.
  d->mouseCursor = nullptr;
  ReleaseObject(cursor);
}

// Points are stored in 16 bits, so a coordinate outside that range is held at the nearest limit
// instead of wrapping: 40000 becomes 32767.
int16_t Clamp16(int32_t v) { return static_cast<int16_t>(v < -32768 ? -32768 : v > 32767 ? 32767 : v); }
}  // namespace

RuntimeObject* NewDragItem(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  InstallDragItems();
  RuntimeObject* o = CreateInstance(gDragItemClass);
  DragItemObject* d = AsDragItem(o);
  d->left = left;
  d->top = top;
  d->right = right;
  d->bottom = bottom;
  return o;
}

void AddDropPoint(RuntimeObject* item, int32_t index, int32_t x, int32_t y) {
  DragItemObject* d = AsDragItem(item);
  DragItemRecord* r = static_cast<DragItemRecord*>(MemAllocate(sizeof(DragItemRecord), false));
  r->index = index;
  // A drop point is a rectangle with equal edges, so its width and height read as 0.
  r->left = r->right = Clamp16(x);
  r->top = r->bottom = Clamp16(y);
  r->next = d->items;
  d->items = r;
  d->holdsDrop = 1;
}

void SetDropText(RuntimeObject* item, int32_t index, const char* bytes, int32_t length) {
  StoreText(AsDragItem(item), index, bytes, length);
  // The flag is set here and not in StoreText, because the text setter uses StoreText too and must
  // not mark the item as a drop.
  AsDragItem(item)->holdsDrop = 1;
}

void AddDropFile(RuntimeObject* item, int32_t index, const std::string& path) {
  RuntimeString* s = str::make(path.data(), static_cast<int32_t>(path.size()));
  AddFile(AsDragItem(item), index, s);
  // Drops the reference from str::make; the record holds its own from AddFile.
  str::release(s);
  AsDragItem(item)->holdsDrop = 1;
}

// The record belongs to the item. The pointer goes stale when the text for that index is stored
// again or the item is destroyed.
const DragDataRecord* DragText(RuntimeObject* item, int32_t index) {
  for (const DragDataRecord* r = AsDragItem(item)->data; r; r = r->next) {
    if (r->index == index && std::memcmp(r->type, "TEXT", 4) == 0) return r;
  }
  return nullptr;
}

// Looks at the lists and not at holdsDrop, so text stored through the setter counts as well.
bool DragItemHoldsAnything(RuntimeObject* item) {
  DragItemObject* d = AsDragItem(item);
  return d->items || d->data || d->files;
}

}  // namespace ui

void InstallDragItems() {
  // A class already found means the work is done, so repeated calls cost nothing.
  if (ui::gDragItemClass) return;
  RegisterBuiltInClasses();
  ui::gDragItemClass = FindClassC("DragItem");
  ui::gDragItemClass->destructor = ui::DragItemDestructor;
}

}  // namespace vx

using namespace vx;
using namespace vx::ui;

extern "C" {
uint32_t DragItemTextAvailable(RuntimeObject* item) { return item && DragText(item, AsDragItem(item)->current); }
RuntimeString* dragItemTextGetter(RuntimeObject* item, int32_t) {
  const DragDataRecord* r = item ? DragText(item, AsDragItem(item)->current) : nullptr;
  // The text starts right after the record header. Empty text is answered with a null string, the
  // same as no text.
  return r && r->byteCount ? str::make(reinterpret_cast<const char*>(r + 1), r->byteCount) : nullptr;
}
void dragItemTextSetter(RuntimeObject* item, int32_t, RuntimeString* text) {
  if (item) StoreText(AsDragItem(item), AsDragItem(item)->current, str::text(text), str::length(text));
}
uint32_t DragItemFolderItemAvailable(RuntimeObject* item) {
  return item && AsDragItem(item)->holdsDrop && FileAt(AsDragItem(item), AsDragItem(item)->current);
}
RuntimeObject* dragItemFolderItemGetter(RuntimeObject* item, int32_t) {
  // This test also ensures that the FileAt lookup below finds a record.
  if (!DragItemFolderItemAvailable(item)) return nullptr;
  RuntimeString* path = FileAt(AsDragItem(item), AsDragItem(item)->current)->path;
  return NewFolderItem(std::string(str::text(path), static_cast<size_t>(str::length(path))));
}
void dragItemFolderItemSetter(RuntimeObject* item, int32_t, RuntimeObject* folderItem) {
  if (!item || !folderItem) return;
  RuntimeString* path = str::makeC(FolderItemPath(folderItem).c_str());
  AddFile(AsDragItem(item), AsDragItem(item)->current, path);
  str::release(path);
}
// Moves on only if a point record exists for the next index; texts and files do not count. With
// points 0 and 1, the first call moves to 1 and returns 1, the second returns 0 and leaves the
// index at 1.
uint32_t DragItemNextItem(RuntimeObject* item) {
  if (!item || !ItemAt(AsDragItem(item), AsDragItem(item)->current + 1)) return 0;
  AsDragItem(item)->current += 1;
  return 1;
}
int32_t dragItemDropLeft(RuntimeObject* item, int32_t) {
  const DragItemRecord* r = item && AsDragItem(item)->holdsDrop ? ItemAt(AsDragItem(item), AsDragItem(item)->current) : nullptr;
  return r ? r->left : 0;
}
int32_t dragItemDropTop(RuntimeObject* item, int32_t) {
  const DragItemRecord* r = item && AsDragItem(item)->holdsDrop ? ItemAt(AsDragItem(item), AsDragItem(item)->current) : nullptr;
  return r ? r->top : 0;
}
int32_t dragItemDropWidth(RuntimeObject* item, int32_t) {
  const DragItemRecord* r = item && AsDragItem(item)->holdsDrop ? ItemAt(AsDragItem(item), AsDragItem(item)->current) : nullptr;
  // Edges that are equal or reversed give 0, never a negative width.
  return r && r->right > r->left ? r->right - r->left : 0;
}
int32_t dragItemDropHeight(RuntimeObject* item, int32_t) {
  const DragItemRecord* r = item && AsDragItem(item)->holdsDrop ? ItemAt(AsDragItem(item), AsDragItem(item)->current) : nullptr;
  return r && r->bottom > r->top ? r->bottom - r->top : 0;
}
// Drags carry text and files only: pictures and other data are not offered.
uint32_t DragItemPictureAvailable(RuntimeObject*) { return 0; }
RuntimeObject* dragItemPictureGetter(RuntimeObject*, int32_t) { return nullptr; }
void dragItemPictureSetter(RuntimeObject*, int32_t, RuntimeObject*) {}
uint32_t DragItemMacDataAvailable(RuntimeObject*, RuntimeString*) { return 0; }
RuntimeString* DragItemGetMacData(RuntimeObject*, RuntimeString*) { return nullptr; }
void DragItemSetMacData(RuntimeObject*, RuntimeString*, RuntimeString*) {}
void DragItemSetPrivateMacData(RuntimeObject*, RuntimeString*, RuntimeString*) {}
void DragItemAddItem(RuntimeObject*, int32_t, int32_t, int32_t, int32_t) {}
}
