// RuntimeCreateWindow and the control references: building a Window, its
// controls and their panes from a window description, the member dictionary,
// control arrays and clones.
#include <cstring>
#include <vector>

#include "base/memory/assertion.h"
#include "base/memory/memory.h"
#include "base/platform/platform.h"
#include "base/strings/string.h"
#include "runtime/binding/binding_interfaces.h"
#include "runtime/loader/image_bounds.h"
#include "runtime/loop/event_loop.h"
#include "runtime/objects/class_records.h"
#include "runtime/objects/class_table.h"
#include "runtime/objects/name_map.h"
#include "runtime/objects/objects.h"
#include "runtime/objects/properties.h"
#include "ui/descriptions/description_reader.h"
#include "ui/dispatch/fire.h"
#include "ui/panes/pane_state.h"
#include "ui/windows/control_templates.h"
#include "ui/windows/view_window.h"
#include "ui/windows/window_classes.h"
#include "ui/windows/window_hooks.h"
#include "ui/windows/window_routines.h"

namespace vx {
namespace ui {

namespace {
struct FrameChoice {
  int kind;
  int placement;
};
// The Frame property's value to a frame kind and its default placement.
constexpr FrameChoice kFrameChoices[8] = {{8, 4}, {3, 2}, {2, 2}, {1, 0}, {4, 2}, {5, 2}, {6, 4}, {9, 0}};

// The problem text is cut so that the full stop and the closing zero still fit into the 256 bytes.
[[noreturn]] void EndWithDamage(const char* problem) {
  char text[256];
  const char* head = "The application could not be loaded because a window description is damaged: ";
  size_t n = std::strlen(head), m = std::strlen(problem);
  if (m > sizeof text - n - 2) m = sizeof text - n - 2;
  std::memcpy(text, head, n);
  std::memcpy(text + n, problem, m);
  text[n + m] = '.';
  text[n + m + 1] = 0;
  ShowMessage(text);
  RunExitCleanups();
  PlatformExitProcess(0);
}

// A class index that names no class is a programming error of the image.
RuntimeObject* NewObjectOfIndex(int32_t index) {
  ClassRecord* cls = ApplicationClass(index);
  if (!cls) {
    ReportAssertion(kAssertConsistency, "RuntimeMain", 1480);
    return nullptr;
  }
  // The caller owns the reference that comes with the new object.
  return CreateInstance(cls);
}

bool IsName(RuntimeString* s, const char* name) {
  return str::compareFolded(str::text(s), str::length(s), name, static_cast<int32_t>(std::strlen(name))) == 0;
}

// Both callers run this before the first property is set. An object that is no control gets only
// its window link; for a control, the pane stays nil until CreatePaneOf.
void PrepareControl(RuntimeObject* o, RuntimeObject* window, WindowPane* pane, bool cloned) {
  o->window = window;
  if (!IsControlObject(o)) return;
  ControlObject* c = AsControl(o);
  c->created = 1;
  c->cloned = cloned;
  c->mouseInside = 0;
  c->pane = nullptr;
  c->windowPane = pane;
  c->windowObject = window;
}

// The canvases already in the dictionary, in its order, are kept aside while
// a window is read, so each control looks at them only.
RuntimeObject* FindEnclosingCanvas(const std::vector<RuntimeObject*>& canvases, RuntimeObject* o) {
  // The last match wins, not the smallest: when two canvases both contain the control, the one
  // read later is taken. Touching edges count as inside.
  RuntimeObject* found = nullptr;
  const Rect16& b = AsControl(o)->bounds;
  for (RuntimeObject* m : canvases) {
    const Rect16& cb = AsControl(m)->bounds;
    if (b.left >= cb.left && b.top >= cb.top && b.right <= cb.right && b.bottom <= cb.bottom) found = m;
  }
  return found;
}

// CreatePane, then the pane gets the control's design-time state.
void CreatePaneOf(RuntimeObject* o) {
  // The handler of this event is what fills c->pane; if it leaves it nil, there is nothing to give
  // the state to.
  Fire(o, ControlEvents().createPane);
  ControlObject* c = AsControl(o);
  if (!c->pane) return;
  Pane* p = c->pane;
  p->SetTabPanelIndex(c->tabPanelIndex);
  if (!c->visible) p->Command(kCommandHide);
  if (!c->enabled) p->Command(kCommandDisable);
  p->SetBalloonHelp(c->balloonHelp, c->disabledBalloonHelp);
  p->SetAutoDeactivate(c->autoDeactivate != 0);
  if (!p->Control()) p->AttachControl(o);
}

// Takes over the caller's reference to o. A new object under a known key goes into the existing
// node, so it keeps the old member's place in the order in which panes are made and Open events
// fire.
void AddMember(WindowObject* w, RuntimeString* key, RuntimeObject* o) {
  if (!w->members) w->members = NewNameMap();
  NameMapNode* old = NameMapFindNode(w->members, str::text(key), str::length(key));
  if (old && old->value != o) {
    RuntimeObject* replaced = static_cast<RuntimeObject*>(old->value);
    old->value = o;
    // A replaced control's pane may still be in the window: it stays alive
    // until the window closes.
    RuntimeViewWindow* v = static_cast<RuntimeViewWindow*>(w->pane);
    if (v && IsControlObject(replaced) && AsControl(replaced)->pane) v->KeepUntilClose(replaced);
    else ReleaseObject(replaced);
    return;
  }
  NameMapInsert(w->members, key, o);
}

// Turns each described control into an object, a template for later clones and a dictionary
// member. No pane is made here; that waits until all members exist.
void ReadControls(RuntimeViewWindow* view, RuntimeObject* window, WindowDescription& d) {
  WindowObject* w = AsWindow(window);
  std::vector<RuntimeObject*> canvases;
  for (int32_t i = 0; i < d.controlCount; ++i) {
    DescriptionControl& dc = d.controls[i];
    RuntimeObject* o = NewObjectOfIndex(dc.classIndex);
    if (!o) continue;
    PrepareControl(o, window, view, false);
    RuntimeString* name = nullptr;
    int32_t index = kNoIndex;
    TemplatePair* pairs = dc.pairCount
        ? static_cast<TemplatePair*>(MemAllocate(sizeof(TemplatePair) * static_cast<size_t>(dc.pairCount), false))
        : nullptr;
    for (int32_t k = 0; k < dc.pairCount; ++k) {
      DescriptionPair& p = dc.pairs[k];
      pairs[k] = {p.name, p.value};
      // The template keeps these strings after FreeWindowDescription has run, so it needs its own
      // references.
      str::retain(p.name);
      str::retain(p.value);
      // Index and Name are picked out for the member key, yet still set as properties like the
      // others.
      if (IsName(p.name, "Index")) index = IntegerFromText(str::text(p.value), str::length(p.value));
      else if (IsName(p.name, "Name")) str::assign(&name, p.value);
      SetPropertyFromText(o, p.name, p.value);
    }
    ControlTemplate* t = NewControlTemplate(pairs, dc.pairCount);
    // The first control of a name supplies the template. For three controls named Item with Index
    // 0, 1 and 2, the template keeps index 0 and the pairs of the first; the other two are
    // dropped.
    if (FindControlTemplate(w, name)) {
      DeleteControlTemplate(t);
    } else {
      str::assign(&t->name, name);
      t->index = index;
      t->cls = o->cls;
      t->next = w->templates;
      w->templates = t;
    }
    // Needs the bounds, so it comes after the properties. A canvas joins the list only further
    // down and so cannot enclose itself, and a control described before its canvas does not find
    // it.
    if (IsControlObject(o)) AsControl(o)->enclosingCanvas = FindEnclosingCanvas(canvases, o);
    RuntimeString* key = MemberKey(name, index);
    bool replaces = w->members && NameMapFind(w->members, key);
    AddMember(w, key, o);
    if (IsControlObject(o) && IsCanvasObject(o) && !replaces) canvases.push_back(o);
    str::release(key);
    str::release(name);
  }
}

// The bindings join members once all have panes and before their Open
// events. A part name replaces the member by the part its getBoundPart
// hands out for that name alone; a member, part or binder that cannot be
// resolved skips the record.
void MakeBindings(WindowObject* w, WindowDescription& d) {
  for (int32_t i = 0; i < d.bindingCount && w->pane; ++i) {
    DescriptionBinding& b = d.bindings[i];
    RuntimeObject* source = MemberAt(w, b.source);
    if (!source) continue;
    // Holding a reference here lets a member and a part be released the same way at the end, and
    // keeps the source alive while handlers run.
    RetainObject(source);
    if (str::length(b.sourcePart)) {
      RuntimeObject* part = bind::GetBoundPart(source, b.sourcePart);
      ReleaseObject(source);
      source = part;
      if (!source) continue;
    }
    RuntimeObject* target = MemberAt(w, b.target);
    if (target) RetainObject(target);
    if (target && str::length(b.targetPart)) {
      RuntimeObject* part = bind::GetBoundPart(target, b.targetPart);
      ReleaseObject(target);
      target = part;
    }
    // A binder class index that names no class skips the record without a message.
    ClassRecord* binderClass = target ? ApplicationClass(b.binderClass) : nullptr;
    if (binderClass) {
      RuntimeObject* binder = CreateInstance(binderClass);
      bind::Bind(binder, source, target);
      // Drops only the reference of the creation; the binder lives on only if another one was
      // taken during Bind.
      ReleaseObject(binder);
    }
    ReleaseObject(target);
    ReleaseObject(source);
  }
}
}  // namespace

}  // namespace ui
}  // namespace vx

using namespace vx;
using namespace vx::ui;

// Reads the description, creates the window and its pane, then the controls, their panes, the
// bindings and last the Open events, controls before window. Handlers may close the window on the
// way, so w->pane is tested again between the steps; the creation reference keeps w readable until
// the end.
extern "C" RuntimeObject* RuntimeCreateWindow(const void* description, RuntimeObject** variable) {
  RegisterWindowAndControlClasses();
  uint32_t available = 0xFFFFFFFFu;
  const SectionBounds& data = DataSection();
  if (data.size) {
    uintptr_t at = reinterpret_cast<uintptr_t>(description);
    // Limits the reader to the data section: a description 256 bytes before its end gets 256, one
    // outside gets 0. Without a known section there is no limit.
    available = data.Contains(at, 0) ? static_cast<uint32_t>(data.End() - at) : 0;
  }
  WindowDescription d;
  const char* problem = nullptr;
  if (!ReadWindowDescription(description, available, &d, &problem)) EndWithDamage(problem);

  RuntimeObject* window = NewObjectOfIndex(d.classIndex);
  if (!window || !IsWindowObject(window)) {
    if (window) ReleaseObject(window);
    FreeWindowDescription(&d);
    if (variable) *variable = nullptr;
    return nullptr;
  }
  WindowObject* w = AsWindow(window);
  // The variable gets its own reference before properties are set and events fire, so code run by
  // them can already reach the window through it.
  if (variable) {
    RetainObject(window);
    ReleaseObject(*variable);
    *variable = window;
  }
  bool fullScreen = false;
  for (int32_t i = 0; i < d.pairCount; ++i) {
    SetPropertyFromText(window, d.pairs[i].name, d.pairs[i].value);
    if (IsName(d.pairs[i].name, "FullScreen")) {
      fullScreen = str::compareFoldedC(str::text(d.pairs[i].value), "True") == 0;
    }
  }
  // A Frame value outside the table is taken as the document frame.
  int32_t frame = w->frame >= 0 && w->frame <= 7 ? w->frame : 0;
  FrameChoice choice = kFrameChoices[frame];
  // A placement of 0 means the frame decides: Frame 1 picks the entry {3, 2}, so the kind is 3 and
  // the placement 2.
  int32_t placement = w->placement ? w->placement : choice.placement;
  ApplyPlacement(placement, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), &w->bounds);
  w->lastBounds = w->bounds;
  w->fullScreenBounds = w->bounds;

  RuntimeViewWindow* view = new RuntimeViewWindow(window, variable, choice.kind);
  if (w->visible && view->Handle()) ShowWindow(view->Handle(), SW_SHOWNA);

  ReadControls(view, window, d);
  // Handlers may add members (clones) as these run: they join at the end.
  for (NameMapNode* n = w->members ? w->members->first : nullptr; n; n = n->nextInOrder) {
    RuntimeObject* o = static_cast<RuntimeObject*>(n->value);
    if (IsControlObject(o)) CreatePaneOf(o);
    // A handler that closed the window has taken the dictionary with it; leaving here avoids
    // reading the next node from it.
    if (!w->members) break;
  }
  if (w->pane && WindowHooks().windowBuilt) WindowHooks().windowBuilt(w->pane);
  if (w->pane && w->hasBackColor) view->SetBackColour(w->backColor);
  if (w->pane) w->pane->SetBalloonHelp(w->balloonHelp, nullptr);
  MakeBindings(w, d);
  // Open fires only after all panes and bindings have been made, so a handler can use the controls
  // that come after its own.
  for (NameMapNode* n = w->members ? w->members->first : nullptr; n && w->pane; n = n->nextInOrder) {
    RuntimeObject* o = static_cast<RuntimeObject*>(n->value);
    if (IsControlObject(o)) Fire(o, ControlEvents().open);
    if (!w->members) break;  // the window closed from the handler
  }
  if (w->pane) {
    if (view->Handle()) InvalidateRect(view->Handle(), nullptr, TRUE);
    Fire(window, WindowEvents().open);
  }
  // Full screen is only noted while the properties are read and applied here, once the window is
  // built and its Open event has run.
  if (w->pane && fullScreen) windowFullScreenSetter(window, 0, 1);
  FreeWindowDescription(&d);
  // The window was closed during the build. The variable's reference is dropped only if it still
  // points to this window; the creation reference goes in either case, and the caller gets nil.
  if (!w->pane) {
    if (variable && *variable == window) {
      *variable = nullptr;
      ReleaseObject(window);
    }
    ReleaseObject(window);
    return nullptr;
  }
  return window;  // the reference of its creation is the caller's
}

// The result is borrowed: no reference is added, unlike in RuntimeControlReference, whose caller
// must release what it gets.
extern "C" RuntimeObject* RuntimeControlFetch(RuntimeObject* window, RuntimeString* name) {
  if (!IsWindowObject(window) || !AsWindow(window)->members) return nullptr;
  return static_cast<RuntimeObject*>(NameMapFind(AsWindow(window)->members, name));
}

extern "C" RuntimeObject* RuntimeControlReference(RuntimeObject* window, RuntimeString* name) {
  RuntimeObject* o = RuntimeControlFetch(window, name);
  RetainObject(o);
  return o;
}

extern "C" RuntimeObject* RuntimeControlArrayItemReference(RuntimeObject* window, RuntimeString* name, int32_t index) {
  RuntimeString* key = JoinedKey(name, '$', index);
  RuntimeObject* o = RuntimeControlReference(window, key);
  str::release(key);
  return o;
}

// Builds a new control from the template kept under the name, with the same steps as a described
// one. When the window has no pane, the clone becomes a member but gets neither a pane nor an Open
// event.
extern "C" RuntimeObject* RuntimeCloneControlReference(RuntimeObject* window, RuntimeString* name) {
  if (!IsWindowObject(window)) return nullptr;
  WindowObject* w = AsWindow(window);
  ControlTemplate* t = FindControlTemplate(w, name);
  if (!t || !t->cls) return nullptr;
  RuntimeString* firstKey = MemberKey(t->name, t->index);
  RuntimeObject* first = w->members ? static_cast<RuntimeObject*>(NameMapFind(w->members, firstKey)) : nullptr;
  str::release(firstKey);
  RuntimeObject* o = CreateInstance(t->cls);
  PrepareControl(o, window, w->pane, true);
  // The canvas is copied from the first control, not searched by bounds; it stays unset when that
  // control is no longer a member.
  if (IsControlObject(o) && first && IsControlObject(first)) AsControl(o)->enclosingCanvas = AsControl(first)->enclosingCanvas;
  int32_t index = kNoIndex;
  RuntimeString* key = nullptr;
  if (t->index != kNoIndex) {
    // Takes the lowest free index: with 0, 1 and 3 in use the clone becomes 2. Keys in use are
    // released, and the free one is kept for AddMember.
    for (index = 0;; ++index) {
      key = JoinedKey(t->name, '$', index);
      if (!w->members || !NameMapFind(w->members, key)) break;
      str::release(key);
    }
  } else {
    // Clones of a control without an index all share this one key, so a second clone replaces the
    // first in the dictionary, while AddMember keeps a replaced control that has a pane until the
    // window closes.
    key = JoinedKey(t->name, '*', 0);
  }
  for (int32_t k = 0; k < t->pairCount; ++k) SetPropertyFromText(o, t->pairs[k].name, t->pairs[k].value);
  // Must follow the properties, since the template's own Index pair would otherwise overwrite the
  // clone's index.
  if (IsControlObject(o)) AsControl(o)->index = index;
  AddMember(w, key, o);
  str::release(key);
  RetainObject(o);  // the caller's reference; the dictionary holds the first
  if (IsControlObject(o) && w->pane) {
    CreatePaneOf(o);
    Fire(o, ControlEvents().open);
  }
  return o;
}
