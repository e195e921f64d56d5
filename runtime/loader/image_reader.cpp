// Reading the image's sections from the executable or the loose files. Every
// length is checked against the file before anything is allocated for it.
#include <cstdarg>
#include <cstdio>

#include "base/bytestream/stream.h"
#include "base/memory/memory.h"
#include "runtime/loader/image_loader.h"

namespace vx {

namespace {


// The section number indexes the title table, so it must be below image::kSectionCount.
void SayDamaged(LinkMessage* m, int section, const char* what) {
  FormatLinkMessage(m, "The application could not be loaded because its %s is damaged: %s.", image::kSectionTitle[section], what);
}

// Reads length bytes into a new block; false (and no block) on a short read or
// no memory.
bool ReadBlock(Stream& in, uint32_t length, int section, unsigned char** out, LinkMessage* m) {
  *out = nullptr;
  // An empty section succeeds with a null block.
  if (length == 0) return true;
  unsigned char* p = static_cast<unsigned char*>(MemAllocate(length, true));
  if (p == nullptr) {
    FormatLinkMessage(m, "The application could not be loaded because there is not enough memory for its %s.",
        image::kSectionTitle[section]);
    return false;
  }
  int32_t got = 0;
  // A read that succeeds but delivers fewer bytes than asked counts as damage.
  if (!in.Read(p, int32_t(length), &got) || uint32_t(got) != length) {
    MemFree(p);
    SayDamaged(m, section, "the file could not be read to its end");
    return false;
  }
  *out = p;
  return true;
}

// The caller's structure may be uninitialised, so it is cleared before any failure path can free
// its pointers.
void Clear(ImageSections* s) {
  for (int i = 0; i < image::kSectionCount; ++i) {
    s->bytes[i] = nullptr;
    s->length[i] = 0;
  }
}

}  // namespace

// Nulling each pointer and length leaves the structure empty, so a block cannot be reached again
// through it.
void FreeImageSections(ImageSections& s) {
  for (int i = 0; i < image::kSectionCount; ++i) {
    MemFree(s.bytes[i]);
    s.bytes[i] = nullptr;
    s.length[i] = 0;
  }
}

// The sections follow one another in index order, each as a 4-byte length and then that many
// bytes. The first failure ends the loop, and the blocks already read are freed after the stream
// is closed.
bool ReadAppendedImage(const char* path, uint32_t offset, ImageSections* s, LinkMessage* m) {
  Clear(s);
  FileStream* in = FileStream::Open(path, FileStream::kReadOnly);
  if (in == nullptr) {
    FormatLinkMessage(m, "The application could not be loaded because its file %s could not be opened.", path);
    return false;
  }
  bool ok = true;
  int32_t fileLength = in->GetLength();
  // The negative test must come first: as an unsigned number, a failed length would look like a
  // huge file. Passing the range test also keeps the offset within int32_t.
  if (fileLength < 0 || offset > uint32_t(fileLength) || !in->SetPosition(int32_t(offset))) {
    FormatLinkMessage(m, "The application could not be loaded because its image lies beyond the end of its file.");
    ok = false;
  }
  for (int i = 0; ok && i < image::kSectionCount; ++i) {
    unsigned char word[4];
    int32_t got = 0;
    if (in->Remaining() < 4 || !in->Read(word, 4, &got) || got != 4) {
      SayDamaged(m, i, "the file ends before its length");
      ok = false;
      break;
    }
    uint32_t length = image::ReadU32(word);
    // With 100 bytes left, a stated length of 200 is refused here, before ReadBlock allocates. An
    // exact fit is accepted.
    if (length > uint32_t(in->Remaining())) {
      SayDamaged(m, i, "it is longer than the rest of the file");
      ok = false;
      break;
    }
    ok = ReadBlock(*in, length, i, &s->bytes[i], m);
    s->length[i] = length;
  }
  in->Close();
  delete in;
  if (!ok) FreeImageSections(*s);
  return ok;
}

// Here a file's whole length is the section's length, with no length word in front. A file that is
// missing fails the load even if its section would be empty.
bool ReadLooseImage(ImageSections* s, LinkMessage* m) {
  Clear(s);
  for (int i = 0; i < image::kSectionCount; ++i) {
    FileStream* in = FileStream::Open(image::kSectionFile[i], FileStream::kReadOnly);
    if (in == nullptr) {
      FormatLinkMessage(m, "The application could not be loaded because the file %s could not be opened.", image::kSectionFile[i]);
      FreeImageSections(*s);
      return false;
    }
    int32_t length = in->GetLength();
    bool ok = length >= 0 && ReadBlock(*in, uint32_t(length), i, &s->bytes[i], m);
    // A negative length skips ReadBlock, so this is the only message set in that case; other
    // failures keep the one ReadBlock wrote.
    if (length < 0) SayDamaged(m, i, "its file has no length");
    s->length[i] = ok ? uint32_t(length) : 0;
    in->Close();
    delete in;
    if (!ok) {
      FreeImageSections(*s);
      return false;
    }
  }
  return true;
}

}  // namespace vx
