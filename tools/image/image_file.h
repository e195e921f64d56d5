// An application image as the tools hold it: the four sections, written back
// to back, each as a 4-byte little-endian length and its bytes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace vxtools {

struct ImageFile {
  std::vector<uint8_t> section[4];  // code, import stream, data, relocation stream
};

std::vector<uint8_t> SerializeImage(const ImageFile& image);
// Parses the image at offset of bytes; false with the reason when cut short.
bool ParseImage(const std::vector<uint8_t>& bytes, size_t offset, ImageFile* image, std::string* error);

bool ReadFileBytes(const std::string& path, std::vector<uint8_t>* bytes, std::string* error);
bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error);

}  // namespace vxtools
