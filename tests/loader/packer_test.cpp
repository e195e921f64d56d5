// What vxpack writes, read back by the engine: the loose files through the
// loader's reader, the resource pool through the pool lookup, and (product
// build) the locator resource of a packed application.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/bytestream/os_file.h"
#include "runtime/loader/image_format.h"
#include "runtime/loader/image_loader.h"
#include "runtime/loader/image_pool.h"
#include "tools/image/image_file.h"
#include "tools/image/pe_resource.h"

namespace img = vx::image;

namespace {

using Bytes = std::vector<unsigned char>;

Bytes ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Gives the entry's text, or a word in brackets that tells a failed lookup from a failed read. The
// pool lookup returns only a position, so the caller has to know the size; a short read shortens
// the text.
std::string EntryText(int32_t number, size_t size) {
  vx::OsFile f;
  uint32_t position;
  if (!vx::FindPoolEntry(number, &f, &position)) return "(none)";
  std::string text(size, '\0');
  int32_t got = 0;
  if (!vx::OsSeek(f, position) || !vx::OsRead(f, &text[0], int32_t(size), &got)) return "(unreadable)";
  text.resize(size_t(got));
  return text;
}

TEST(Packer, LooseFilesAndPoolReadBack) {
  vxtools::ImageFile expected;
  std::string error;
  // The expected sections come from the tools' own parser, so the engine's reader is checked
  // against separate code.
  ASSERT_TRUE(vxtools::ParseImage(ReadBytes(VX_BASIC_IMAGE), 0, &expected, &error)) << error;

  char previous[512];
  ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
  // The loose files are opened by bare name, so the test has to stand in their folder. No fatal
  // check may come before the change back: it would return early and leave later tests in the
  // wrong folder. That is why the result is kept in a variable and checked afterwards.
  ASSERT_EQ(chdir(VX_LOOSE_DIR), 0);
  vx::ImageSections s;
  vx::LinkMessage m;
  bool read = vx::ReadLooseImage(&s, &m);
  vx::SetPoolLocation(0, "");  // "data3.dat" of the current folder
  std::string first = EntryText(1, 20), second = EntryText(2, 6), third = EntryText(3, 1);
  vx::SetPoolLocation(0, "");  // closes it before we leave the folder
  ASSERT_EQ(chdir(previous), 0);

  ASSERT_TRUE(read) << m.text;
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(Bytes(s.bytes[i], s.bytes[i] + s.length[i]), expected.section[i]) << img::kSectionFile[i];
  }
  vx::FreeImageSections(s);
  EXPECT_EQ(first, "the first pool entry");
  EXPECT_EQ(second, "SECOND");
  // The pool has two entries, so number 3 must fail in the lookup itself and not in the read.
  EXPECT_EQ(third, "(none)");
}

#ifdef VX_WIN32
TEST(Packer, PackedApplicationLocatesImageAndPool) {
  Bytes exe = ReadBytes(VX_POOL_APP);
  uint32_t at, size;
  std::string error;
  ASSERT_TRUE(vxtools::FindPeResource(exe, "PICKLE", img::kLocatorId, &at, &size, &error)) << error;
  img::Locator l = img::ParseLocator(&exe[at], size);
  // An offset of 0 means that no image is attached, which is what the bare engine gives at the end
  // of this test.
  ASSERT_NE(l.imageOffset, 0u);
  vxtools::ImageFile packed, expected;
  ASSERT_TRUE(vxtools::ParseImage(exe, l.imageOffset, &packed, &error)) << error;
  ASSERT_TRUE(vxtools::ParseImage(ReadBytes(VX_BASIC_IMAGE), 0, &expected, &error)) << error;
  for (int i = 0; i < 4; ++i) EXPECT_EQ(packed.section[i], expected.section[i]) << i;
  // The pool follows the image with no gap, so its offset is the image's offset plus the size of
  // the image as serialized.
  EXPECT_EQ(l.poolOffset, l.imageOffset + vxtools::SerializeImage(expected).size());

  vx::SetPoolLocation(l.poolOffset, VX_POOL_APP);
  EXPECT_EQ(EntryText(1, 20), "the first pool entry");
  EXPECT_EQ(EntryText(2, 6), "SECOND");
  vx::SetPoolLocation(0, "");

  // The engine itself still holds the placeholder.
  Bytes engine = ReadBytes(VX_ENGINE_EXE);
  ASSERT_TRUE(vxtools::FindPeResource(engine, "PICKLE", img::kLocatorId, &at, &size, &error)) << error;
  EXPECT_EQ(img::ParseLocator(&engine[at], size).imageOffset, 0u);
  // The placeholder is text, and ParseLocator must answer offset 0 for it instead of taking its
  // letters for numbers.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&engine[at]), 4), "PICK");
}
#endif

}  // namespace
