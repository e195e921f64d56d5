// The FolderItem routines of the entry-point table (cdecl; borrowed arguments,
// results carry one reference). Property accessors take (object, parameter)
// and setters (object, parameter, value); Boolean arguments are read from the
// low byte of their slot.
#pragma once
#include <cstdint>

#include "runtime/objects/object_layout.h"

extern "C" {
// Path alone (both builds).
RuntimeString* fileAbsolutePathGetter(RuntimeObject* self, int32_t);
RuntimeString* fileNameGetter(RuntimeObject* self, int32_t);
RuntimeObject* folderParentGetter(RuntimeObject* self, int32_t);
RuntimeObject* FolderChild(RuntimeObject* self, RuntimeString* name);
RuntimeObject* FolderTrueChild(RuntimeObject* self, RuntimeString* name);
int32_t fileCountGetter(RuntimeObject* self, int32_t);
RuntimeObject* FolderItemItem(RuntimeObject* self, int32_t index);
RuntimeObject* FolderItemTrueItem(RuntimeObject* self, int32_t index);
RuntimeString* fileTypeGetter(RuntimeObject* self, int32_t);
int32_t fileRFSizeGetter(RuntimeObject*, int32_t);
uint32_t fileAliasGetter(RuntimeObject*, int32_t);
RuntimeString* fileMacTypeGetter(RuntimeObject*, int32_t);
void fileMacTypeSetter(RuntimeObject*, int32_t, RuntimeString*);
RuntimeString* fileMacCreatorGetter(RuntimeObject*, int32_t);
void fileMacCreatorSetter(RuntimeObject*, int32_t, RuntimeString*);
RuntimeObject* folderFindFolder(RuntimeObject*, int32_t);
RuntimeObject* FolderItemFromPath(const char* path);
RuntimeString* VOXApathFromFolderItem(RuntimeObject* item);

// The file system (the product only).
RuntimeObject* RuntimeGetFolderItem(RuntimeString* name);
RuntimeObject* RuntimeGetTrueFolderItem(RuntimeString* name);
void fileNameSetter(RuntimeObject* self, int32_t, RuntimeString* name);
int32_t fileSizeGetter(RuntimeObject* self, int32_t);
uint32_t fileExistsGetter(RuntimeObject* self, int32_t);
uint32_t fileDirectoryGetter(RuntimeObject* self, int32_t);
uint32_t fileLockedGetter(RuntimeObject* self, int32_t);
void fileLockedSetter(RuntimeObject* self, int32_t, int32_t locked);
uint32_t fileVisibleGetter(RuntimeObject* self, int32_t);
void fileVisibleSetter(RuntimeObject* self, int32_t, int32_t visible);
RuntimeObject* folderGetCreation(RuntimeObject* self, int32_t);
RuntimeObject* folderGetModified(RuntimeObject* self, int32_t);
void folderSetCreation(RuntimeObject* self, int32_t, RuntimeObject* date);
void folderSetModified(RuntimeObject* self, int32_t, RuntimeObject* date);
void FolderItemDelete(RuntimeObject* self);
void FolderItemCreateAsFolder(RuntimeObject* self);
void FolderItemLaunch(RuntimeObject* self);
void FolderItemCopyFileTo(RuntimeObject* self, RuntimeObject* destination);
void FolderItemMoveFileTo(RuntimeObject* self, RuntimeObject* destination);
RuntimeObject* getAppleMenuFolder();
RuntimeObject* getControlPanelsFolder();
RuntimeObject* getDesktopFolder();
RuntimeObject* getStartupItemsFolder();
RuntimeObject* getShutdownItemsFolder();
RuntimeObject* getFontsFolder();
RuntimeObject* getTrashFolder();
RuntimeObject* getPreferencesFolder();
RuntimeObject* getSystemFolder();
RuntimeObject* getExtensionsFolder();
RuntimeObject* getTemporaryItemsFolder();
RuntimeObject* getTemporaryFolderItem();
int32_t getVolumeCount();
RuntimeObject* getVolume(int32_t index);
RuntimeObject* RuntimeGetOpenFolderItem(RuntimeString* filter);
RuntimeObject* RuntimeGetSaveFolderItem(RuntimeString* filter, RuntimeString* defaultName);
}
