// A drag the application starts: the data object that offers the item's
// text, its format enumerator and the drop source, and DragItemDrag.
#include <windows.h>

#include <ole2.h>

#include "base/strings/string.h"
#include "runtime/objects/objects.h"
#include "ui/clipboard/clipboard_access.h"
#include "ui/dragdrop/drag_item.h"

namespace vx {
namespace ui {

namespace {
// The reference counting every object here shares.
template <typename Interface>
class Counted : public Interface {
 public:
  // Release deletes through this class, so the destructor must be virtual for DragData to give up
  // its item. It is declared after the interface's own methods, so their order for COM callers is
  // unchanged.
  virtual ~Counted() = default;
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
  ULONG STDMETHODCALLTYPE Release() override {
    // The new count is kept in a local because the member is gone once the object is deleted.
    ULONG n = --refs_;
    if (!n) delete this;
    return n;
  }

 protected:
  // Serves the QueryInterface of each class here, which passes its own interface id. A successful
  // answer adds a reference that the asker must release; any other id gets a null pointer.
  HRESULT Answer(REFIID id, REFIID own, void** out) {
    if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, own)) {
      *out = static_cast<Interface*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }

 private:
  // A new object starts with one reference, which belongs to whoever created it.
  ULONG refs_ = 1;
};

const FORMATETC kText = {CF_TEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};

// Enumerates kText count_ times; DragData passes 1 when there is text and 0 when there is none.
class TextFormats : public Counted<IEnumFORMATETC> {
 public:
  explicit TextFormats(ULONG count, ULONG at = 0) : count_(count), at_(at) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override { return Answer(id, IID_IEnumFORMATETC, out); }
  HRESULT STDMETHODCALLTYPE Next(ULONG wanted, FORMATETC* out, ULONG* fetched) override {
    ULONG n = 0;
    while (n < wanted && at_ < count_) {
      out[n++] = kText;
      ++at_;
    }
    if (fetched) *fetched = n;
    // Fewer formats than wanted gives S_FALSE. With one format left and two wanted, one is
    // written, *fetched is 1 and the result is S_FALSE.
    return n == wanted ? S_OK : S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE Skip(ULONG n) override {
    at_ = at_ + n > count_ ? count_ : at_ + n;
    return at_ < count_ ? S_OK : S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE Reset() override {
    at_ = 0;
    return S_OK;
  }
  // The copy starts at the same position, then moves on independently.
  HRESULT STDMETHODCALLTYPE Clone(IEnumFORMATETC** out) override {
    *out = new TextFormats(count_, at_);
    return S_OK;
  }

 private:
  ULONG count_, at_;
};

// Offers CF_TEXT on global memory while the item's current entry has text;
// it keeps the DragItem alive until OLE lets it go.
class DragData : public Counted<IDataObject> {
 public:
  explicit DragData(RuntimeObject* item) : item_(item) { RetainObject(item); }
  ~DragData() override { ReleaseObject(item_); }
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override { return Answer(id, IID_IDataObject, out); }
  HRESULT STDMETHODCALLTYPE GetData(FORMATETC* f, STGMEDIUM* medium) override {
    const DragDataRecord* text = Text();
    // The tymed field is a set of bits, so a request that lists global memory among other media is
    // accepted. The medium is not touched on a refusal.
    if (!f || f->cfFormat != CF_TEXT || !(f->tymed & TYMED_HGLOBAL) || !text) return E_NOTIMPL;
    HGLOBAL h = NewTextBlock(reinterpret_cast<const char*>(text + 1), text->byteCount, GMEM_MOVEABLE | GMEM_ZEROINIT);
    if (!h) return E_OUTOFMEMORY;
    medium->tymed = TYMED_HGLOBAL;
    medium->hGlobal = h;
    // With no release object given, the receiver frees the memory block itself through
    // ReleaseStgMedium.
    medium->pUnkForRelease = nullptr;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* f) override {
    return f && f->cfFormat == CF_TEXT && Text() ? S_OK : DV_E_FORMATETC;
  }
  HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override {
    // COM callers expect a null ptd here even when the call is not implemented.
    if (out) out->ptd = nullptr;
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** out) override {
    if (direction != DATADIR_GET) {
      *out = nullptr;
      return E_NOTIMPL;
    }
    *out = new TextFormats(Text() ? 1 : 0);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
    return OLE_E_ADVISENOTSUPPORTED;
  }
  HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

 private:
  // Looked up at each request, so the answer follows the item's current index and no record
  // pointer is kept between calls.
  const DragDataRecord* Text() const { return DragText(item_, AsDragItem(item_)->current); }
  RuntimeObject* item_;
};

class DropSource : public Counted<IDropSource> {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override { return Answer(id, IID_IDropSource, out); }
  HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escape, DWORD keys) override {
    // Escape is tested first, so it cancels even if the buttons are released at the same moment.
    // The drop happens once both the left and the right button are up.
    if (escape) return DRAGDROP_S_CANCEL;
    if (!(keys & (MK_LBUTTON | MK_RBUTTON))) return DRAGDROP_S_DROP;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }
};
}  // namespace

}  // namespace ui
}  // namespace vx

using namespace vx::ui;

extern "C" int32_t DragItemDrag(RuntimeObject* item) {
  if (!item) return 0;
  DragData* data = new DragData(item);
  DropSource* source = new DropSource();
  DWORD effect = DROPEFFECT_NONE;
  // Runs its own loop and returns after the drop or the cancel. Only copying is allowed, so a
  // target cannot ask for a move.
  HRESULT result = DoDragDrop(data, source, DROPEFFECT_COPY, &effect);
  source->Release();
  // The creator's reference is released instead of deleting the object, since a target may still
  // hold the data.
  data->Release();
  return static_cast<int32_t>(result);
}
