// Reading and writing picture files: bitmap files read whole and checked,
// saves that replace a file only with a complete one, the save paths.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>

#include "graphics/pictures/images/picture_image.h"
#include "runtime/objects/object_layout.h"

namespace vx {

// A packed-bitmap image read from a bitmap file; nil for a file that cannot
// be read or fails the checks.
PictureImage* ReadBmpFile(const char* path);
// The image of a file: bitmap files by their ".bmp" extension, other files
// through the image codecs (index from 1 for files of several images).
PictureImage* LoadPictureImage(const std::string& path, int32_t index);
// Writes a then b to a temporary file in path's folder and moves it over
// path only once it is complete and flushed; false (and path as it was) on
// any failure.
bool WriteFileReplacing(const std::string& path, const void* a, size_t na, const void* b, size_t nb);
bool WriteBmpFile(const std::string& path, HGLOBAL packed);
// The path a save of f writes, with the extension checked (PathWithExtension);
// f takes the new path when one was added.
std::string SavePathOf(RuntimeObject* f, const char* extensions, const char* defaultExtension);

}  // namespace vx

extern "C" {
RuntimeObject* FolderItemOpenImage(RuntimeObject* f);
int32_t FolderItemSaveAsPicture(RuntimeObject* f, RuntimeObject* p);
int32_t FolderItemSaveAsJPEG(RuntimeObject* f, RuntimeObject* p);
int32_t exportPicture(RuntimeObject* p);
}
