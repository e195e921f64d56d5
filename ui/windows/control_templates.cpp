// Control templates and member keys.
#include "ui/windows/control_templates.h"

#include <cstdio>
#include <cstring>

#include "base/memory/memory.h"
#include "base/strings/string.h"
#include "runtime/objects/name_map.h"

namespace vx {
namespace ui {

// Builds, finds and frees the control templates chained on a window object, and makes the keys and
// walks the entries of its member dictionary. A new template owns its pairs and starts with null
// links and names for the caller to fill; deleting it releases the strings in the pairs and frees
// the array.
ControlTemplate* NewControlTemplate(TemplatePair* pairs, int32_t pairCount) {
  ControlTemplate* t = static_cast<ControlTemplate*>(NewRecord(sizeof(ControlTemplate)));
  std::memset(t, 0, sizeof *t);
  t->pairs = pairs;
  t->pairCount = pairCount;
  t->index = kNoIndex;
  return t;
}

void DeleteControlTemplate(ControlTemplate* t) {
  if (!t) return;
  for (int32_t i = 0; i < t->pairCount; ++i) {
    str::release(t->pairs[i].name);
    str::release(t->pairs[i].value);
  }
  MemFree(t->pairs);
  str::release(t->name);
  DeleteRecord(t);
}

void FreeControlTemplates(WindowObject* w) {
  while (ControlTemplate* t = w->templates) {
    // The head moves on first, because next lies in the record about to be freed.
    w->templates = t->next;
    DeleteControlTemplate(t);
  }
}

ControlTemplate* FindControlTemplate(const WindowObject* w, const RuntimeString* name) {
  for (ControlTemplate* t = w->templates; t; t = t->next) {
    if (str::compareFolded(t->name, name) == 0) return t;
  }
  return nullptr;
}

RuntimeString* JoinedKey(const RuntimeString* name, char separator, int32_t n) {
  char tail[16];
  // The longest tail is the separator and "-2147483648", 12 characters and a terminator, which
  // fits the 16 bytes.
  int length = std::snprintf(tail, sizeof tail, "%c%ld", separator, static_cast<long>(n));
  RuntimeString* t = str::make(tail, length);
  RuntimeString* key = str::concatenate(const_cast<RuntimeString*>(name), t);
  str::release(t);
  return key;
}

RuntimeString* MemberKey(const RuntimeString* name, int32_t index) {
  if (index == kNoIndex) {
    RuntimeString* s = const_cast<RuntimeString*>(name);
    // Retained so that the caller owes one release whether or not a new string was made.
    str::retain(s);
    return s;
  }
  return JoinedKey(name, '$', index);
}

RuntimeObject* MemberAt(const WindowObject* w, int32_t position) {
  if (!w->members || position < 0) return nullptr;
  // Walks the links from the start, so the cost grows with the position.
  NameMapNode* n = w->members->first;
  for (int32_t i = 0; n && i < position; ++i) n = n->nextInOrder;
  return n ? static_cast<RuntimeObject*>(n->value) : nullptr;
}

int32_t MemberCount(const WindowObject* w) {
  int32_t count = 0;
  if (w->members) {
    for (NameMapNode* n = w->members->first; n; n = n->nextInOrder) ++count;
  }
  return count;
}

}  // namespace ui
}  // namespace vx
