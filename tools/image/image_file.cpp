// An application image as the tools hold it, read and written whole.
#include "tools/image/image_file.h"

#include <fstream>
#include <iterator>

#include "runtime/loader/image_format.h"

namespace vxtools {

std::vector<uint8_t> SerializeImage(const ImageFile& image) {
  std::vector<uint8_t> out;
  for (const auto& s : image.section) {
    uint8_t n[4];
    vx::image::WriteU32(n, uint32_t(s.size()));
    out.insert(out.end(), n, n + 4);
    out.insert(out.end(), s.begin(), s.end());
  }
  return out;
}

bool ParseImage(const std::vector<uint8_t>& bytes, size_t offset, ImageFile* image, std::string* error) {
  size_t p = offset;
  for (int i = 0; i < 4; ++i) {
    // The offset comes from the caller and may lie past the end; testing that first keeps the
    // subtraction from wrapping.
    if (p > bytes.size() || bytes.size() - p < 4) {
      *error = std::string("the file ends before the length of the ") + vx::image::kSectionTitle[i];
      return false;
    }
    uint32_t n = vx::image::ReadU32(&bytes[p]);
    p += 4;
    if (n > bytes.size() - p) {
      *error = std::string("the ") + vx::image::kSectionTitle[i] + " is longer than the rest of the file";
      return false;
    }
    // Sections already read stay in *image when a later one fails; bytes after the fourth are
    // ignored.
    image->section[i].assign(bytes.begin() + p, bytes.begin() + p + n);
    p += n;
  }
  return true;
}

bool ReadFileBytes(const std::string& path, std::vector<uint8_t>* bytes, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = path + ": cannot be opened";
    return false;
  }
  bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  if (!out) {
    *error = path + ": cannot be written";
    return false;
  }
  return true;
}

}  // namespace vxtools
