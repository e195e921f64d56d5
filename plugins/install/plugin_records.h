// The plug-in records an application image carries in its data section: the
// walk over their list, every length and link checked against the section, and
// the file names that may be written.
#pragma once
#include <cstdint>

namespace vx {
namespace plugins {

// One record as the image lays it out (all little-endian words).
struct EmbeddedPluginHeader {
  uint32_t next;      // address of the next record, 0 for the last
  uint32_t length;    // bytes from offset 8 to the end of the record
  uint32_t reserved;  // not read
  uint8_t nameLength;
};
constexpr uint32_t kEmbeddedNameOffset = 13;
// The words after the link and length: the reserved word and the name length.
constexpr uint32_t kLengthOverhead = 5;

// A record checked whole: its name and its DLL bytes, inside the section.
struct PluginRecord {
  const char* name;
  uint32_t nameLength;
  const unsigned char* bytes;
  uint32_t byteCount;
};

enum class RecordFault { None, Outside, BadLength, Loop };

// Walks the list from first. For each record in order, calls take(record,
// context) once the record is whole inside [section, section + sectionSize)
// and its name is safe (records with other names are passed over); stops at
// the first damaged one and returns its fault (what came before it has been
// taken). A list longer than the section could hold is a loop.
RecordFault WalkPluginRecords(uintptr_t first, uintptr_t section, uint32_t sectionSize,
                              void (*take)(const PluginRecord& record, void* context), void* context);

// A name that may be written as a file of the plug-in folder: 1 to 255 bytes,
// no path separator, drive colon, control character or "..", not "." and no
// name the system reserves for devices (CON, NUL, COM1 ...).
bool PluginFileNameIsSafe(const char* name, uint32_t length);

// The words of a fault for the loader's kind of message.
const char* RecordFaultText(RecordFault fault);

}  // namespace plugins
}  // namespace vx
