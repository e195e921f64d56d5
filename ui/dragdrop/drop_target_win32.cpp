// The drop target every window registers: which offers it takes, where in
// the window they land, and the DragItem each drop is delivered as, through
// the event loop's drop queue, to the control or window under the point.
#include <windows.h>

#include <ole2.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "base/strings/string.h"
#include "files/paths/file_types.h"
#include "runtime/loop/event_loop.h"
#include "runtime/objects/objects.h"
#include "ui/clipboard/clipboard_access.h"
#include "ui/dragdrop/drag_item.h"
#include "ui/dragdrop/drop_lists.h"
#include "ui/panes/pane.h"
#include "ui/windows/view_window.h"
#include "ui/windows/window_classes.h"
#include "ui/windows/window_hooks.h"

namespace vx {
namespace ui {

namespace {
// What the data object offers, read once per drag.
struct Offer {
  bool text = false;
  std::string textBytes;
  std::vector<std::string> files;  // every dropped path, whole
};

std::string ReadGlobalText(HGLOBAL h) {
  RuntimeString* s = TextOfBlock(h);
  std::string text(str::text(s), static_cast<size_t>(str::length(s)));
  str::release(s);
  return text;
}

std::vector<std::string> DroppedFiles(HDROP drop) {
  std::vector<std::string> paths;
  UINT count = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    UINT length = DragQueryFileA(drop, i, nullptr, 0);
    std::string path(length + 1, '\0');
    UINT got = DragQueryFileA(drop, i, &path[0], length + 1);
    path.resize(got);
    paths.push_back(path);
  }
  return paths;
}

Offer ReadOffer(IDataObject* data) {
  Offer offer;
  IEnumFORMATETC* formats = nullptr;
  if (FAILED(data->EnumFormatEtc(DATADIR_GET, &formats)) || !formats) return offer;
  FORMATETC f;
  ULONG fetched = 0;
  while (formats->Next(1, &f, &fetched) == S_OK && fetched == 1) {
    if (f.ptd) CoTaskMemFree(f.ptd);
    if (f.cfFormat != CF_TEXT && f.cfFormat != CF_HDROP) continue;
    FORMATETC want = {f.cfFormat, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM medium = {};
    if (FAILED(data->GetData(&want, &medium))) continue;
    if (medium.tymed == TYMED_HGLOBAL && medium.hGlobal) {
      if (f.cfFormat == CF_TEXT && !offer.text) {
        offer.text = true;
        offer.textBytes = ReadGlobalText(medium.hGlobal);
      } else if (f.cfFormat == CF_HDROP && offer.files.empty()) {
        offer.files = DroppedFiles(static_cast<HDROP>(medium.hGlobal));
      }
    }
    ReleaseStgMedium(&medium);
  }
  formats->Release();
  return offer;
}

bool HasName(const std::vector<std::string>& list, const char* name) {
  for (const std::string& n : list) {
    if (str::compareFoldedC(n.c_str(), name) == 0) return true;
  }
  return false;
}

bool TakesFile(const DropLists* lists, const std::string& path) {
  if (!lists) return false;
  for (const std::string& type : lists->fileTypes) {
    if (FileTypeNamedMatches(type, path)) return true;
  }
  return false;
}

bool TakesOffer(const Pane* pane, const Offer& offer) {
  const DropLists* lists = DropListsOf(pane);
  if (!lists) return false;
  if (offer.text && HasName(lists->dataTypes, "TEXT")) return true;
  for (const std::string& path : offer.files) {
    if (TakesFile(lists, path)) return true;
  }
  return false;
}

// Every pane of the window (nested ones included), the window's own first.
template <typename F>
void ForEachPane(Pane* p, F visit) {
  for (; p; p = p->Next()) {
    visit(p);
    ForEachPane(p->FirstInner(), visit);
  }
}

// The accepting control or window at a point of the window's client area:
// of the controls that contain the point and take the offer, the smallest
// (the innermost); else the window when it takes it.
Pane* TargetAt(WindowPane* window, const Offer& offer, POINT client) {
  Pane* best = nullptr;
  int bestArea = 0;
  ForEachPane(window->FirstPane(), [&](Pane* p) {
    if (!p->Control() || !p->Showing() || !p->Contains(client.x, client.y) || !TakesOffer(p, offer)) return;
    const Rect16& b = p->Bounds();
    int area = (b.right - b.left) * (b.bottom - b.top);
    if (!best || area < bestArea) {
      best = p;
      bestArea = area;
    }
  });
  if (best) return best;
  return TakesOffer(window, offer) ? window : nullptr;
}

// Whether some pane of the window takes this dropped file.
bool SomePaneTakes(WindowPane* window, const std::string& path) {
  bool taken = TakesFile(DropListsOf(window), path);
  ForEachPane(window->FirstPane(), [&](Pane* p) { taken = taken || TakesFile(DropListsOf(p), path); });
  return taken;
}

POINT ClientPoint(WindowPane* window, POINTL screen) {
  POINT p = {screen.x, screen.y};
  if (window->Handle()) ScreenToClient(window->Handle(), &p);
  return p;
}

// Dropped files are only read: the source must never take a drop for a move
// (it would delete them). Text is copied when the source allows it.
DWORD EffectFor(const Offer& offer, DWORD allowed) {
  if (allowed & DROPEFFECT_COPY) return DROPEFFECT_COPY;
  if (offer.files.empty() && (allowed & DROPEFFECT_MOVE)) return DROPEFFECT_MOVE;
  return DROPEFFECT_NONE;
}

class WindowDropTarget final : public IDropTarget {
 public:
  explicit WindowDropTarget(WindowPane* window) : window_(window) {}
  virtual ~WindowDropTarget() = default;
  void Forget() { window_ = nullptr; }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override {
    if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IDropTarget)) {
      *out = static_cast<IDropTarget*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
  ULONG STDMETHODCALLTYPE Release() override {
    ULONG n = --refs_;
    if (!n) delete this;
    return n;
  }

  HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD, POINTL pt, DWORD* effect) override {
    offer_ = data ? ReadOffer(data) : Offer();
    return Answer(pt, effect);
  }
  HRESULT STDMETHODCALLTYPE DragOver(DWORD, POINTL pt, DWORD* effect) override { return Answer(pt, effect); }
  HRESULT STDMETHODCALLTYPE DragLeave() override {
    accepting_ = false;
    offer_ = Offer();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD, POINTL pt, DWORD* effect) override {
    offer_ = data ? ReadOffer(data) : Offer();
    DWORD allowed = *effect;
    Pane* target = window_ ? TargetAt(window_, offer_, ClientPoint(window_, pt)) : nullptr;
    *effect = target ? EffectFor(offer_, allowed) : DROPEFFECT_NONE;
    accepting_ = false;
    if (!target || *effect == DROPEFFECT_NONE) return S_FALSE;
    Deliver(target, ClientPoint(window_, pt));
    offer_ = Offer();
    return S_OK;
  }

 private:
  HRESULT Answer(POINTL pt, DWORD* effect) {
    DWORD allowed = *effect;
    accepting_ = window_ && TargetAt(window_, offer_, ClientPoint(window_, pt)) && EffectFor(offer_, allowed);
    *effect = accepting_ ? EffectFor(offer_, allowed) : DROPEFFECT_NONE;
    return accepting_ ? S_OK : S_FALSE;
  }

  // A new DragItem filled from the offer goes once to the target's DropObject.
  void Deliver(Pane* target, POINT at) {
    RuntimeObject* item = NewDragItem(0, 0, 0, 0);
    if (offer_.text) {
      SetDropText(item, 0, offer_.textBytes.data(), static_cast<int32_t>(offer_.textBytes.size()));
      AddDropPoint(item, 0, at.x, at.y);
    }
    for (size_t i = 0; i < offer_.files.size(); ++i) {
      if (!SomePaneTakes(window_, offer_.files[i])) continue;
      AddDropFile(item, static_cast<int32_t>(i), offer_.files[i]);
      AddDropPoint(item, static_cast<int32_t>(i), at.x, at.y);
    }
    RuntimeViewWindow* view = dynamic_cast<RuntimeViewWindow*>(window_);
    if (!DragItemHoldsAnything(item) || !view) {
      ReleaseObject(item);
      return;
    }
    RuntimeObject* control = target == window_ ? nullptr : target->Control();
    QueueDrop(view->WindowObjectRef(), control, item);  // the queue takes the item's reference
  }

  ULONG refs_ = 1;
  WindowPane* window_;
  bool accepting_ = false;
  Offer offer_;
};

struct Registered {
  WindowPane* window;
  WindowDropTarget* target;
};
std::vector<Registered>& Targets() {
  static std::vector<Registered> targets;
  return targets;
}

void Register(WindowPane* window) {
  if (!window->Handle()) return;
  WindowDropTarget* target = new WindowDropTarget(window);
  if (SUCCEEDED(RegisterDragDrop(window->Handle(), target))) Targets().push_back({window, target});
  else target->Release();
}

void Revoke(WindowPane* window) {
  auto& targets = Targets();
  for (auto at = targets.begin(); at != targets.end(); ++at) {
    if (at->window != window) continue;
    if (window->Handle()) RevokeDragDrop(window->Handle());
    at->target->Forget();
    at->target->Release();
    targets.erase(at);
    break;
  }
  ForgetDropLists(window);
}
}  // namespace

}  // namespace ui

void InstallDragAndDrop() {
  InstallDragItems();
  ui::WindowHooks().windowOpened = ui::Register;
  ui::WindowHooks().windowClosing = ui::Revoke;
}

}  // namespace vx
