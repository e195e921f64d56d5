// The encodings of the byte-stream layer, and their reading of damaged input.
#include <gtest/gtest.h>

#include <vector>

#include "base/bytestream/stream_codec.h"
#include "base/memory/memory.h"
#include "base/strings/string.h"

using namespace vx;

namespace {
// Pins the bytes the stream codec writes for compact integers, counted strings, fixed-width
// integers and lines, and checks that reading gives the values back. Tests write into a
// MemoryStream, whose contents are copied out for comparison or read again. Writing leaves the
// position at the end, so a test that reads the same stream first sets it to 0. Damaged input
// comes from a byte array under a ReadOnlyMemoryStream, where a read must return false and stay
// within the data.
std::vector<uint8_t> Bytes(MemoryStream& m) {
  return std::vector<uint8_t>(m.Data(), m.Data() + m.GetLength());
}
}  // namespace

// The first byte holds a continuation bit (0x80), a sign bit (0x40) and the low six bits of the
// magnitude; later bytes add seven bits each, lowest first. So 8191 = 63 + 127 * 64 is BF 7F, and
// 8192 needs a third byte. INT32_MIN goes out as magnitude 2^31 (0x10 << 27) with the sign bit
// clear.
TEST(Compact, GoldenBytes) {
  struct Case {
    int32_t value;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {0, {0x00}},
      {63, {0x3F}},
      {64, {0x80, 0x01}},
      {-1, {0x41}},
      {-63, {0x7F}},
      {-64, {0xC0, 0x01}},
      {8191, {0xBF, 0x7F}},
      {8192, {0x80, 0x80, 0x01}},
      {134217727, {0xBF, 0xFF, 0xFF, 0x7F}},
      {134217728, {0x80, 0x80, 0x80, 0x80, 0x01}},
      {INT32_MAX, {0xBF, 0xFF, 0xFF, 0xFF, 0x0F}},
      {INT32_MIN + 1, {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}},
      {INT32_MIN, {0x80, 0x80, 0x80, 0x80, 0x10}},
  };
  for (const Case& c : cases) {
    MemoryStream m;
    ASSERT_TRUE(WriteCompact(m, c.value));
    EXPECT_EQ(Bytes(m), c.bytes) << c.value;
    ReadOnlyMemoryStream r(c.bytes.data(), static_cast<int32_t>(c.bytes.size()));
    int32_t back = 12345;
    ASSERT_TRUE(ReadCompact(r, &back)) << c.value;
    EXPECT_EQ(back, c.value);
    EXPECT_TRUE(r.AtEnd());
  }
}

TEST(Compact, RoundTripsAcrossTheRange) {
  MemoryStream m;
  std::vector<int32_t> values;
  // The 64-bit counter lets the last step of 458650 pass INT32_MAX without overflow and so end the
  // loop.
  for (int64_t v = INT32_MIN; v <= INT32_MAX; v += 65521 * 7 + 3) values.push_back(static_cast<int32_t>(v));
  for (int32_t v : values) ASSERT_TRUE(WriteCompact(m, v));
  m.SetPosition(0);
  for (int32_t v : values) {
    int32_t back;
    ASSERT_TRUE(ReadCompact(m, &back));
    ASSERT_EQ(back, v);
  }
}

TEST(Compact, DamagedInputFails) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"empty", {}},
      {"continuation at the end", {0x80}},
      {"four continuations then nothing", {0x80, 0x80, 0x80, 0x80}},
      {"a sixth byte", {0x80, 0x80, 0x80, 0x80, 0x80, 0x01}},
  };
  for (const Case& c : cases) {
    ReadOnlyMemoryStream r(c.bytes.data(), static_cast<int32_t>(c.bytes.size()));
    int32_t v;
    EXPECT_FALSE(ReadCompact(r, &v)) << c.what;
    // Five bytes carry 6 + 4 * 7 = 34 bits, enough for 32, so reading stops there even if the
    // fifth has its continuation bit set.
    EXPECT_LE(r.GetPosition(), 5) << "reads at most five bytes: " << c.what;
  }
}

TEST(CountedString, RoundTrip) {
  MemoryStream m;
  str::Ref hello(str::makeC("hello"));
  std::string big(300, 'q');
  str::Ref longer(str::make(big.data(), 300));
  ASSERT_TRUE(WriteCountedString(m, hello.get()));
  ASSERT_TRUE(WriteCountedString(m, nullptr));
  ASSERT_TRUE(WriteCountedString(m, longer.get()));
  std::vector<uint8_t> b = Bytes(m);
  EXPECT_EQ(b[0], 5);
  // The null string is a lone zero length, at index 6 after the length byte and five letters of
  // "hello".
  EXPECT_EQ(b[6], 0);
  EXPECT_EQ(b[7], 0xAC);  // 300 = 44 + 4 * 64
  EXPECT_EQ(b[8], 0x04);
  m.SetPosition(0);
  RuntimeString* s;
  ASSERT_TRUE(ReadCountedString(m, &s));
  EXPECT_STREQ(str::text(s), "hello");
  // The caller owns the string it read and releases it.
  str::release(s);
  ASSERT_TRUE(ReadCountedString(m, &s));
  EXPECT_EQ(s, nullptr);
  ASSERT_TRUE(ReadCountedString(m, &s));
  EXPECT_EQ(str::length(s), 300);
  str::release(s);
  EXPECT_TRUE(m.AtEnd());
}

TEST(CountedString, ZeroOrNegativeLengthReadsEmptyAndConsumesOnlyTheLength) {
  const uint8_t bytes[] = {0x00, 0x41, 'x', 'y'};  // 0, then -1, then two bytes
  ReadOnlyMemoryStream r(bytes, 4);
  // A non-null start value shows that a zero length really stores null.
  RuntimeString* s = reinterpret_cast<RuntimeString*>(1);
  ASSERT_TRUE(ReadCountedString(r, &s));
  EXPECT_EQ(s, nullptr);
  ASSERT_TRUE(ReadCountedString(r, &s));
  EXPECT_EQ(s, nullptr);
  EXPECT_EQ(r.GetPosition(), 2);
}

TEST(CountedString, LengthBeyondTheDataFailsBeforeAllocating) {
  // Claims 2 GB with three bytes left: no allocation, no read past the end.
  const uint8_t bytes[] = {0xBF, 0xFF, 0xFF, 0xFF, 0x0F, 'a', 'b', 'c'};
  ReadOnlyMemoryStream r(bytes, sizeof bytes);
  int32_t used = RuntimeDebugMemoryUsed();
  RuntimeString* s;
  EXPECT_FALSE(ReadCountedString(r, &s));
  // s had no start value, so the failing read must store null itself.
  EXPECT_EQ(s, nullptr);
  EXPECT_EQ(RuntimeDebugMemoryUsed(), used);
  const uint8_t shortBy1[] = {0x04, 'a', 'b', 'c'};
  ReadOnlyMemoryStream r2(shortBy1, sizeof shortBy1);
  EXPECT_FALSE(ReadCountedString(r2, &s));
}

TEST(FixedWidth, LittleEndianAndShortReadsFail) {
  MemoryStream m;
  ASSERT_TRUE(WriteU8(m, 0xAB));
  ASSERT_TRUE(WriteU16(m, 0x1234));
  ASSERT_TRUE(WriteU32(m, 0xDEADBEEF));
  EXPECT_EQ(Bytes(m), (std::vector<uint8_t>{0xAB, 0x34, 0x12, 0xEF, 0xBE, 0xAD, 0xDE}));
  m.SetPosition(0);
  uint8_t a;
  int16_t b;
  int32_t c;
  ASSERT_TRUE(ReadU8(m, &a));
  ASSERT_TRUE(ReadI16(m, &b));
  ASSERT_TRUE(ReadI32(m, &c));
  EXPECT_EQ(a, 0xAB);
  EXPECT_EQ(b, 0x1234);
  // The top bit is set, so c is negative and is compared as unsigned.
  EXPECT_EQ(static_cast<uint32_t>(c), 0xDEADBEEFu);
  const uint8_t three[] = {1, 2, 3};
  ReadOnlyMemoryStream r(three, 3);
  uint32_t u;
  EXPECT_FALSE(ReadU32(r, &u));
}

TEST(LineWriter, EndsEachLineWithOneCarriageReturn) {
  MemoryStream m;
  str::Ref line(str::makeC("12 used in heap1"));
  ASSERT_TRUE(WriteLine(m, line.get()));
  // A null string writes an empty line, just the carriage return.
  ASSERT_TRUE(WriteLine(m, nullptr));
  std::vector<uint8_t> b = Bytes(m);
  std::string text(b.begin(), b.end());
  EXPECT_EQ(text, "12 used in heap1\r\r");
}
