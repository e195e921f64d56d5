// The Clipboard class: text, pictures, registered formats and their
// availability on the Windows clipboard. Each operation opens the clipboard and closes it
// before it returns, so other programs can always copy and paste.
#include <windows.h>

#include <cstddef>
#include <cstring>

#include "base/strings/string.h"
#include "graphics/pictures/picture_object.h"
#include "runtime/objects/class_records.h"
#include "runtime/objects/objects.h"
#include "runtime/objects/properties.h"
#include "runtime/startup/startup.h"
#include "ui/clipboard/clipboard_access.h"

namespace vx {
namespace ui {

namespace {
// The instance after the header: whether this object has the clipboard open
// (only during one of its operations) and whether it has emptied it once.
struct ClipboardObject {
  RuntimeObject header;
  uint8_t opened;   // 24
  uint8_t emptied;  // 25
  uint8_t pad[6];
};
static_assert(sizeof(ClipboardObject) == 32, "Clipboard size");
static_assert(offsetof(ClipboardObject, opened) == 24, "Clipboard: opened");
static_assert(offsetof(ClipboardObject, emptied) == 25, "Clipboard: emptied");

ClipboardObject* Of(RuntimeObject* o) { return reinterpret_cast<ClipboardObject*>(o); }

// The clipboard for the length of one operation.
class Open {
 public:
  explicit Open(RuntimeObject* o) : object_(o ? Of(o) : nullptr) {
    ok_ = object_ && OpenClipboardBriefly();
    if (ok_) object_->opened = 1;
  }
  ~Open() {
    if (!ok_) return;
    object_->opened = 0;
    CloseClipboard();
  }
  Open(const Open&) = delete;
  Open& operator=(const Open&) = delete;
  explicit operator bool() const { return ok_; }
  // Writers of text and named data empty the clipboard the first time this
  // object writes; later writes add formats.
  void EmptyOnce() {
    if (object_->emptied) return;
    EmptyClipboard();
    object_->emptied = 1;
  }

 private:
  ClipboardObject* object_;
  bool ok_ = false;
};

UINT FormatNamed(RuntimeString* name) {
  return str::length(name) ? RegisterClipboardFormatA(str::text(name)) : 0;
}

void PutText(RuntimeObject* o, UINT format, RuntimeString* text) {
  if (!format) return;
  Open clip(o);
  if (!clip) return;
  clip.EmptyOnce();
  PutTextBlock(format, str::text(text), str::length(text));
}

RuntimeString* TakeText(RuntimeObject* o, UINT format) {
  if (!format) return nullptr;
  Open clip(o);
  return clip ? ReadTextBlock(format) : nullptr;
}

// A foreign bitmap is checked against its block before a picture is made of it.
RuntimeObject* TakePicture(RuntimeObject* o) {
  Open clip(o);
  if (!clip) return nullptr;
  HANDLE h = GetClipboardData(CF_DIB);
  if (!h) return nullptr;
  SIZE_T size = GlobalSize(h);
  const void* packed = GlobalLock(h);
  if (!packed) return nullptr;
  RuntimeObject* picture = NewPictureFromPackedBitmap(packed, size);
  GlobalUnlock(h);
  return picture;
}

// Adds the picture's packed bitmap; a picture does not empty the clipboard.
void PutPicture(RuntimeObject* o, RuntimeObject* picture) {
  HGLOBAL block = PicturePackedBitmap(picture);
  if (!block) return;
  Open clip(o);
  if (!clip || !SetClipboardData(CF_DIB, block)) GlobalFree(block);
}

bool Available(RuntimeObject* o, UINT format) { return format && o && IsClipboardFormatAvailable(format); }

void ClipboardDestructor(RuntimeObject* o, ClassRecord*) {
  if (Of(o)->opened) CloseClipboard();
  Of(o)->opened = 0;
}
}  // namespace

}  // namespace ui
}  // namespace vx

using namespace vx;
using namespace vx::ui;

extern "C" {
RuntimeString* clipboardTextGetter(RuntimeObject* o, int32_t) { return TakeText(o, CF_TEXT); }
void clipboardTextSetter(RuntimeObject* o, int32_t, RuntimeString* text) { PutText(o, CF_TEXT, text); }
void clipboardSetText(RuntimeObject* o, RuntimeString* text) { PutText(o, CF_TEXT, text); }
// Every operation closes the clipboard before it returns, so there is only
// something to close here while one of this object's operations runs.
void clipboardClose(RuntimeObject* o) {
  if (!o || !Of(o)->opened) return;
  Of(o)->opened = 0;
  CloseClipboard();
}
uint32_t clipboardTextAvailable(RuntimeObject* o) { return Available(o, CF_TEXT); }
uint32_t clipboardMacDataAvailable(RuntimeObject* o, RuntimeString* macType) {
  return Available(o, FormatNamed(macType));
}
RuntimeString* clipboardMacData(RuntimeObject* o, RuntimeString* macType) { return TakeText(o, FormatNamed(macType)); }
void clipboardAddMacData(RuntimeObject* o, RuntimeString* data, RuntimeString* macType) {
  PutText(o, FormatNamed(macType), data);
}
uint32_t clipboardPictureAvailable(RuntimeObject* o) { return Available(o, CF_DIB); }
RuntimeObject* clipboardPictureGetter(RuntimeObject* o, int32_t) { return TakePicture(o); }
void clipboardPictureSetter(RuntimeObject* o, int32_t, RuntimeObject* picture) { PutPicture(o, picture); }
}

namespace vx {

namespace {
const PropertyEntry gClipboardProperties[] = {
    {0, "Text", &kStringType, reinterpret_cast<PropertyGetter>(reinterpret_cast<void*>(clipboardTextGetter)),
     reinterpret_cast<PropertySetter>(reinterpret_cast<void*>(clipboardTextSetter)), 0},
};
}  // namespace

void InstallClipboard() {
  RegisterBuiltInClasses();
  ClassRecord* cls = FindClassC("Clipboard");
  if (!cls || cls->destructor) return;
  cls->destructor = ui::ClipboardDestructor;
  AttachPropertyTable(cls, gClipboardProperties, 1);
}

}  // namespace vx
