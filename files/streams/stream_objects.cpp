// Creating, closing and destroying the stream objects, and the report of a
// failed write.
#include "files/streams/stream_objects.h"

#include <algorithm>
#include <vector>

#include "base/memory/assertion.h"
#include "base/strings/string.h"
#include "runtime/objects/class_records.h"
#include "runtime/objects/objects.h"
#include "runtime/startup/startup.h"

namespace vx {

namespace {
// The stream objects whose failed write was reported: their later failures are
// not reported again. A stream leaves the list when it is destroyed.
std::vector<RuntimeObject*> gReported;

bool Reported(RuntimeObject* o) { return std::find(gReported.begin(), gReported.end(), o) != gReported.end(); }

// Registration is requested on every lookup, so RegisterBuiltInClasses must remain repeatable.
ClassRecord* Class(const char* name) {
  RegisterBuiltInClasses();
  return FindClassC(name);
}

RuntimeObject* NewOwning(const char* className, FileStream* file) {
  if (!file) return nullptr;
  ClassRecord* cls = Class(className);
  RuntimeObject* o = cls ? CreateInstance(cls) : nullptr;
  if (!o) {
    CloseOwnedFile(&file);
    return nullptr;
  }
  // Every stream layout keeps its file right after the header.
  *reinterpret_cast<FileStream**>(reinterpret_cast<char*>(o) + sizeof(RuntimeObject)) = file;
  return o;
}

void Forget(RuntimeObject* o) {
  auto at = std::find(gReported.begin(), gReported.end(), o);
  if (at != gReported.end()) gReported.erase(at);
}

void DestroyTextInput(RuntimeObject* o, ClassRecord*) {
  CloseOwnedFile(&reinterpret_cast<TextInputStreamObject*>(o)->file);
  Forget(o);
}

// The object holds a reference to its delimiter, which Close leaves alone, so it is given up here.
void DestroyTextOutput(RuntimeObject* o, ClassRecord*) {
  TextOutputStreamObject* s = reinterpret_cast<TextOutputStreamObject*>(o);
  CloseOwnedFile(&s->file);
  str::release(s->delimiter);
  s->delimiter = nullptr;
  Forget(o);
}

void DestroyBinary(RuntimeObject* o, ClassRecord*) {
  CloseOwnedFile(&reinterpret_cast<BinaryStreamObject*>(o)->file);
  Forget(o);
}
}  // namespace

// These names must match the ones in InstallStreamClasses, or the new objects get no destructor
// and their files stay open when they die.
RuntimeObject* NewTextInputStream(FileStream* file) { return NewOwning("TextInputStream", file); }
RuntimeObject* NewTextOutputStream(FileStream* file) { return NewOwning("TextOutputStream", file); }
RuntimeObject* NewBinaryStream(FileStream* file) { return NewOwning("BinaryStream", file); }

void CloseOwnedFile(FileStream** file) {
  if (!*file) return;
  (*file)->Close();
  delete *file;
  *file = nullptr;
}

void ReportFailedWrite(RuntimeObject* stream) {
  if (Reported(stream)) return;
  gReported.push_back(stream);
  ShowMessage("A file could not be written: the disk may be full or the file may be read-only. "
              "Some of the data was not saved.");
}

// Must run before stream objects are destroyed; a class that is not found is skipped.
void InstallStreamClasses() {
  if (ClassRecord* c = Class("TextInputStream")) c->destructor = DestroyTextInput;
  if (ClassRecord* c = Class("TextOutputStream")) c->destructor = DestroyTextOutput;
  if (ClassRecord* c = Class("BinaryStream")) c->destructor = DestroyBinary;
}

}  // namespace vx
