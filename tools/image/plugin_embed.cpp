// Plug-in records appended to an image's data section.
#include "tools/image/plugin_embed.h"

#include <cstring>

#include "runtime/loader/image_format.h"

namespace vxtools {

namespace {

constexpr char kMarker[8] = {'V', 'X', 'P', 'L', 'U', 'G', 'S', 0};
constexpr uint64_t kMaxData = 64u << 20;

// Where the relocation stream leaves its cursor (it may not reach the end).
uint32_t RelocationCursor(const std::vector<uint8_t>& stream) {
  uint32_t cursor = 0;
  for (size_t i = 0; i + 1 < stream.size(); i += 2) {
    vx::image::RelocationWord r = vx::image::DecodeRelocation(uint16_t(stream[i] | stream[i + 1] << 8));
    if (r.kind == vx::image::RelocationWord::Skip) cursor += r.amount;
    else if (r.kind != vx::image::RelocationWord::Ignored) cursor += 4 * r.amount;
  }
  return cursor;
}

void AddRelocation(std::vector<uint8_t>& stream, uint32_t& cursor, uint32_t at) {
  auto word = [&](uint16_t w) {
    stream.push_back(uint8_t(w));
    stream.push_back(uint8_t(w >> 8));
  };
  while (cursor < at) {
    uint32_t n = at - cursor < vx::image::kMaxSkip ? at - cursor : vx::image::kMaxSkip;
    word(uint16_t(vx::image::kSkipWord | (n - 1)));
    cursor += n;
  }
  word(uint16_t(vx::image::kDataRunWord));
  cursor += 4;
}

bool PlainName(const std::string& n) {
  if (n.empty() || n.size() > 255 || n == "." || n.find("..") != std::string::npos) return false;
  for (unsigned char c : n) {
    if (c < 32 || std::strchr("\\/:*?\"<>|", c)) return false;
  }
  return n.back() != '.' && n.back() != ' ';
}

}  // namespace

bool EmbedPlugins(ImageFile* image, const std::vector<PluginFile>& plugins, std::string* error) {
  if (plugins.empty()) return true;
  std::vector<uint8_t>& data = image->section[vx::image::kData];
  long slot = -1;
  for (size_t at = 0; at + 12 <= data.size(); at += 4) {
    if (std::memcmp(&data[at], kMarker, 8) != 0) continue;
    if (slot >= 0) {
      *error = "the image has more than one plug-in list (VX_PLUGIN_LIST)";
      return false;
    }
    slot = long(at);
  }
  if (slot < 0) {
    *error = "the image has no plug-in list for the plug-ins (define one with VX_PLUGIN_LIST, vxapp.h)";
    return false;
  }
  std::vector<uint8_t>& relocations = image->section[vx::image::kRelocations];
  if (relocations.size() % 2) relocations.pop_back();
  uint32_t cursor = RelocationCursor(relocations);
  while (data.size() % 4) data.push_back(0);
  uint32_t first = uint32_t(data.size());
  for (size_t i = 0; i < plugins.size(); ++i) {
    const PluginFile& p = plugins[i];
    if (!PlainName(p.name)) {
      *error = "plug-in file name \"" + p.name + "\" is not a plain file name of 1 to 255 bytes";
      return false;
    }
    uint64_t length = 5 + p.name.size() + p.bytes.size();
    if (data.size() + 8 + length + 3 > kMaxData) {
      *error = "the plug-ins would make the data section longer than 64 MiB";
      return false;
    }
    uint32_t at = uint32_t(data.size());
    data.resize(at + 13);
    uint32_t next = 0;
    if (i + 1 < plugins.size()) next = uint32_t((at + 8 + length + 3) / 4 * 4);
    vx::image::WriteU32(&data[at], next);
    vx::image::WriteU32(&data[at + 4], uint32_t(length));
    data[at + 12] = uint8_t(p.name.size());
    data.insert(data.end(), p.name.begin(), p.name.end());
    data.insert(data.end(), p.bytes.begin(), p.bytes.end());
    while (data.size() % 4) data.push_back(0);
    // The last record's 0 link stays 0: only real links are relocated.
    if (next) AddRelocation(relocations, cursor, at);
  }
  vx::image::WriteU32(&data[slot + 8], first - uint32_t(slot));
  return true;
}

}  // namespace vxtools
