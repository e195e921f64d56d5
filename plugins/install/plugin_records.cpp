// The walk over the image's plug-in records and the file-name check.
#include "plugins/install/plugin_records.h"

#include <cstring>

namespace vx {
namespace plugins {

namespace {

uint32_t ReadWord(uintptr_t at) {
  uint32_t v;
  std::memcpy(&v, reinterpret_cast<const void*>(at), 4);
  return v;
}

bool Contains(uintptr_t section, uint32_t size, uintptr_t p, uint32_t n) {
  return p >= section && n <= size && p - section <= size - n;
}

char Upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; }

// CON, PRN, AUX, NUL, COM1-9, LPT1-9, with or without an extension.
bool IsDeviceName(const char* name, uint32_t length) {
  uint32_t stem = 0;
  while (stem < length && name[stem] != '.') ++stem;
  char u[5] = {};
  if (stem < 3 || stem > 4) return false;
  for (uint32_t i = 0; i < stem; ++i) u[i] = Upper(name[i]);
  if (stem == 3) {
    return !std::strcmp(u, "CON") || !std::strcmp(u, "PRN") || !std::strcmp(u, "AUX") || !std::strcmp(u, "NUL");
  }
  return (!std::strncmp(u, "COM", 3) || !std::strncmp(u, "LPT", 3)) && u[3] >= '1' && u[3] <= '9';
}

}  // namespace

bool PluginFileNameIsSafe(const char* name, uint32_t length) {
  if (length == 0 || length > 255) return false;
  bool allDots = true;
  for (uint32_t i = 0; i < length; ++i) {
    unsigned char c = static_cast<unsigned char>(name[i]);
    if (c < 32 || c == '\\' || c == '/' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' ||
        c == '>' || c == '|') {
      return false;
    }
    if (c == '.' && i + 1 < length && name[i + 1] == '.') return false;
    if (c != '.') allDots = false;
  }
  // Windows drops trailing dots and spaces, which would name another file.
  char last = name[length - 1];
  if (allDots || last == '.' || last == ' ') return false;
  return !IsDeviceName(name, length);
}

RecordFault WalkPluginRecords(uintptr_t first, uintptr_t section, uint32_t sectionSize,
                              void (*take)(const PluginRecord& record, void* context), void* context) {
  // Each record takes at least 13 bytes, so no valid list is longer than this.
  uint32_t budget = sectionSize / kEmbeddedNameOffset + 1;
  for (uintptr_t at = first; at != 0; --budget) {
    if (budget == 0) return RecordFault::Loop;
    if (!Contains(section, sectionSize, at, kEmbeddedNameOffset)) return RecordFault::Outside;
    uint32_t length = ReadWord(at + 4);
    uint32_t n = *reinterpret_cast<const uint8_t*>(at + 12);
    if (length < kLengthOverhead + n || !Contains(section, sectionSize, at + 8, length)) {
      return RecordFault::BadLength;
    }
    PluginRecord r;
    r.name = reinterpret_cast<const char*>(at + kEmbeddedNameOffset);
    r.nameLength = n;
    r.bytes = reinterpret_cast<const unsigned char*>(at + kEmbeddedNameOffset + n);
    r.byteCount = length - kLengthOverhead - n;
    // A name that is not a plain file name is refused: nothing is written.
    if (PluginFileNameIsSafe(r.name, n)) take(r, context);
    at = ReadWord(at);
  }
  return RecordFault::None;
}

const char* RecordFaultText(RecordFault fault) {
  switch (fault) {
    case RecordFault::None: return "";
    case RecordFault::Outside: return "a plug-in record lies outside the data section";
    case RecordFault::BadLength: return "a plug-in record's length reaches past the data section";
    case RecordFault::Loop: return "the plug-in records link back on themselves";
  }
  return "";
}

}  // namespace plugins
}  // namespace vx
