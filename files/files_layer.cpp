// The files layer: attaches the behaviour of FolderItem and the stream
// classes to their built-in class records.
#include "files/files_layer.h"

#include "files/folderitem/folder_item.h"
#include "files/streams/stream_objects.h"

namespace vx {

void InstallFiles() {
  InstallFolderItemClass();
  InstallStreamClasses();
}

}  // namespace vx
