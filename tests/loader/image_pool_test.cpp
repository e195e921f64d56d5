// The resource pool: entries by number, appended after an image or in the
// loose file "data3.dat".
#include "runtime/loader/image_pool.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "runtime/loader/image_format.h"

namespace {

void WriteFile(const char* path, const std::vector<unsigned char>& bytes) {
  FILE* f = std::fopen(path, "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

// The shifts run 24, 16, 8, 0, so 0x01020304 is written as the bytes 01 02 03 04, most significant
// first.
void PutBigEndian(std::vector<unsigned char>& b, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) b.push_back(uint8_t(v >> s));
}

// Three entries of 68, 5 and 1 bytes after `prefix` bytes of something else.
std::vector<unsigned char> PoolFile(size_t prefix) {
  std::vector<unsigned char> b(prefix, 0xEE);
  PutBigEndian(b, 3);
  // The table gives where each entry starts, counted from the end of the table: 0, then 68, then
  // 68 + 5 = 73. The count and three offsets take 16 bytes, and one last byte brings the contents
  // to 74.
  PutBigEndian(b, 0);
  PutBigEndian(b, 68);
  PutBigEndian(b, 73);
  b.resize(b.size() + 74, 0x11);
  return b;
}

uint32_t EntryAt(int32_t number) {
  vx::OsFile f;
  uint32_t position = 0;
  return vx::FindPoolEntry(number, &f, &position) ? position : 0xFFFFFFFFu;
}

TEST(ResourcePool, AppendedEntriesByNumber) {
  const char* path = "pool_test_appended.bin";
  WriteFile(path, PoolFile(1000));
  vx::SetPoolLocation(1000, path);
  EXPECT_EQ(EntryAt(1), 1000u + 16);
  EXPECT_EQ(EntryAt(2), 1000u + 16 + 68);
  EXPECT_EQ(EntryAt(3), 1000u + 16 + 73);
  // Entry numbers start at 1, so 0 and -1 lie below the table and 4 lies past its three entries.
  for (int32_t n : {0, -1, 4}) EXPECT_EQ(EntryAt(n), 0xFFFFFFFFu) << n;
  vx::SetPoolLocation(0, "");
  std::remove(path);
}

TEST(ResourcePool, LooseFileNoPoolAndNoFile) {
  WriteFile(vx::image::kPoolFile, PoolFile(0));
  // With offset 0 the path is not used: the pool comes from the loose file, so entry 2 is found at
  // 16 + 68 = 84.
  vx::SetPoolLocation(0, "unused");
  EXPECT_EQ(EntryAt(2), 16u + 68);
  vx::SetPoolLocation(vx::image::kNoPool, "unused");
  EXPECT_EQ(EntryAt(1), 0xFFFFFFFFu);
  vx::SetPoolLocation(0, "");
  std::remove(vx::image::kPoolFile);
  EXPECT_EQ(EntryAt(1), 0xFFFFFFFFu);
  vx::SetPoolLocation(4, "no_such_pool_file.bin");
  EXPECT_EQ(EntryAt(1), 0xFFFFFFFFu);
}

TEST(ResourcePool, AnOffsetTableCutShortFails) {
  const char* path = "pool_test_short.bin";
  std::vector<unsigned char> b(4, 0xEE);
  PutBigEndian(b, 5);  // says five entries, has the offset of one
  PutBigEndian(b, 0);
  WriteFile(path, b);
  vx::SetPoolLocation(4, path);
  // The position follows from the count alone: 4 bytes of prefix, 4 of count and 5 * 4 of table
  // make 28. Entry 2 fails because its offset word is not in the file.
  EXPECT_EQ(EntryAt(1), 4u + 4 + 20);
  EXPECT_EQ(EntryAt(2), 0xFFFFFFFFu);
  vx::SetPoolLocation(0, "");
  std::remove(path);
}

}  // namespace
