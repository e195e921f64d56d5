// Builds an application settings stream for tests (bytes in the image's
// encoding: compact integers and counted strings).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "base/bytestream/stream_codec.h"
#include "runtime/startup/startup_settings.h"

namespace coretest {

// With these defaults BuildSettings gives a complete stream that has no strings, MDI off and an
// empty title.
struct SettingsFixture {
  std::vector<std::string> strings;
  bool mdi = false;
  std::string title;
  uint32_t scriptCode = 0;
};

inline void PutCompact(std::vector<unsigned char>& out, int32_t v) {
  uint8_t bytes[vx::kCompactMaxBytes];
  int n = vx::EncodeCompact(v, bytes);
  out.insert(out.end(), bytes, bytes + n);
}

// The count is the size in bytes and goes first, so the text needs no terminator and may hold zero
// bytes.
inline void PutCounted(std::vector<unsigned char>& out, const std::string& s) {
  PutCompact(out, static_cast<int32_t>(s.size()));
  out.insert(out.end(), s.begin(), s.end());
}

// The parts follow one another without offsets or tags, so their order here must match the
// reader's. The title is written even when mdi is false.
inline std::vector<unsigned char> BuildSettings(const SettingsFixture& fixture) {
  std::vector<unsigned char> out = {1, 0, 0, 0, 0};  // pane layout flag, four ignored bytes
  // High byte first: 0x01020304 goes out as 1, 2, 3, 4.
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(fixture.scriptCode >> shift));
  PutCompact(out, 0);  // no file types
  PutCompact(out, static_cast<int32_t>(fixture.strings.size()));
  for (const std::string& s : fixture.strings) PutCounted(out, s);
  out.push_back(fixture.mdi ? 1 : 0);
  PutCounted(out, fixture.title);
  return out;
}

inline const char* kUnhandledTemplate = "An exception of class %1 was not handled.\rThe application must shut down.";

inline bool UseSettings(const SettingsFixture& fixture) {
  std::vector<unsigned char> bytes = BuildSettings(fixture);
  return vx::ReadApplicationSettings(bytes.data(), static_cast<int32_t>(bytes.size()));
}

}  // namespace coretest
