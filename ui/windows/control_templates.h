// The per-window control templates (one per distinct control name, newest
// first: the (name, value) pairs a clone is made from) and the member
// dictionary keys of controls ("Name", "Name$3", "Name*0").
#pragma once
#include <cstdint>

#include "ui/windows/window_object.h"

namespace vx {
namespace ui {

struct TemplatePair {
  RuntimeString* name;
  RuntimeString* value;
};

struct ControlTemplate {
  ControlTemplate* next;
  RuntimeString* name;
  int32_t index;  // as written in the description
  ClassRecord* cls;
  TemplatePair* pairs;
  int32_t pairCount;
};

// Takes over the pairs (their references and the array).
ControlTemplate* NewControlTemplate(TemplatePair* pairs, int32_t pairCount);
void DeleteControlTemplate(ControlTemplate* t);
void FreeControlTemplates(WindowObject* w);
ControlTemplate* FindControlTemplate(const WindowObject* w, const RuntimeString* name);

// name, name + "$" + index, or name + "*" + n; new references.
RuntimeString* MemberKey(const RuntimeString* name, int32_t index);
RuntimeString* JoinedKey(const RuntimeString* name, char separator, int32_t n);

// The member at a position of the dictionary's insertion order (from 0); nil
// for a negative position or one past the end.
RuntimeObject* MemberAt(const WindowObject* w, int32_t position);
int32_t MemberCount(const WindowObject* w);

}  // namespace ui
}  // namespace vx
