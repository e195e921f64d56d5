// The application image loader: finds the image (appended to the executable
// through its locator resource, or the loose files beside it), reads its four
// sections, links and relocates it and calls its entry routine.
//
// A damaged image is reported in a message box and nothing of it runs; the
// loader never reads or writes outside a section and never jumps to an
// address outside the code section.
#pragma once
#include <cstdint>

#include "runtime/loader/image_format.h"
#include "runtime/loader/image_linker.h"

namespace vx {

// The four sections as read, each in its own heap block (nil when empty).
struct ImageSections {
  unsigned char* bytes[image::kSectionCount];
  uint32_t length[image::kSectionCount];
};
void FreeImageSections(ImageSections& sections);

// Reads the sections appended to the file at path from offset on.
bool ReadAppendedImage(const char* path, uint32_t offset, ImageSections* sections, LinkMessage* message);
// Reads the loose files "code1.dat" ... "data2.dat" of the current directory.
bool ReadLooseImage(ImageSections* sections, LinkMessage* message);

// A linked and relocated image, ready to run.
struct LoadedImage {
  unsigned char* codeMemory;  // the code section, then the reporter stubs
  uint32_t codeMemorySize;
  unsigned char* data;
  uint32_t dataLength;
  uint32_t entry;             // checked to lie inside the code section
  ImageLink link;
};

// Links and relocates; takes over the sections' blocks (the code is moved into
// code memory, the streams freed) whether it succeeds or not. The code memory
// is left writable.
bool PrepareImage(ImageSections& sections, const LibrarySeam& os, LoadedImage* image, LinkMessage* message);

// Gives back what PrepareImage made (for images that will not run).
void ReleaseImage(LoadedImage& image);

// The whole loader, as the executable's entry runs it. Returns false when the
// image could not be loaded (its message has been shown); otherwise it returns
// when the entry routine does.
bool RunApplicationImage();

// Binds the deferred imports of the running image to lookup(name), or to a
// missing-routine reporter where that gives 0. Called once by start-up after
// the plug-ins registered; the code is writable only during the call, so
// lookup must not run application code.
void ResolveDeferredImports(void* (*lookup)(const char* name));

// The locator's pool offset as the loader read it (0 before it ran).
uint32_t ImagePoolOffset();

}  // namespace vx
