// The application settings read at start-up from the image's settings item:
// pane layout flag, script code, file-type list, the application string table,
// the MDI flag and the application title. Process-wide once read.
#pragma once
#include <cstdint>

struct RuntimeString;

namespace vx {

struct FileTypeEntry {
  RuntimeString* name;
  RuntimeString* firstCode;
  RuntimeString* secondCode;
  RuntimeString* extensions;  // ";"-separated
};

// Reads the settings stream; false when it is damaged (nothing is replaced then).
bool ReadApplicationSettings(const void* bytes, int32_t length);

// Entry n of the application string table as a new reference; nil (the empty
// string) when n is not below the count.
RuntimeString* ApplicationString(int32_t n);
int32_t ApplicationStringCount();

uint8_t PaneLayoutFlag();
uint32_t ApplicationScriptCode();
bool MdiMode();
RuntimeString* ApplicationTitle();  // borrowed
int32_t FileTypeCount();
const FileTypeEntry* FileTypeAt(int32_t index);  // nil when out of range

// Test seam: forgets the settings read so far.
void ResetApplicationSettings();

}  // namespace vx
