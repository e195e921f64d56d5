// The Clipboard class against another program on the same display: what the
// application puts there the other program reads byte for byte, what the
// other program puts the application reads (a block without a terminating
// zero within its size), registered formats, and the clipboard is free for
// the other program whenever the application is not in one of its calls.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>

#include "base/strings/string.h"
#include "graphics/pictures/picture_object.h"
#include "runtime/entry/routine_prototypes.h"
#include "runtime/objects/class_records.h"
#include "runtime/objects/objects.h"
#include "tests/ui/clipboard/peer_process.h"

using namespace vx;

namespace vx {
void InstallClipboard();
}


namespace {
using peertest::Holder;
using peertest::Peer;

std::string Hex(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string h;
  for (unsigned char c : bytes) {
    h += digits[c >> 4];
    h += digits[c & 15];
  }
  return h;
}
std::string Take(RuntimeString* s) {
  std::string t(str::text(s), static_cast<size_t>(str::length(s)));
  str::release(s);
  return t;
}
RuntimeString* S(const std::string& t) { return str::make(t.data(), static_cast<int32_t>(t.size())); }

struct ClipboardTest : ::testing::Test {
  void SetUp() override {
    InstallClipboard();
    clipboard = CreateInstance(FindClassC("Clipboard"));
  }
  void TearDown() override { ReleaseObject(clipboard); }
  RuntimeObject* clipboard = nullptr;
};

// Every byte value but zero, and more than 255 of them.
std::string AllBytes() {
  std::string t;
  for (int round = 0; round < 2; ++round) {
    for (int c = 1; c < 256; ++c) t += static_cast<char>(c);
  }
  return t;
}
}  // namespace

TEST_F(ClipboardTest, TextTheApplicationPutsIsReadByAnotherProgramByteForByte) {
  const std::string text = AllBytes();
  RuntimeString* s = S(text);
  clipboardTextSetter(clipboard, 0, s);
  str::release(s);
  EXPECT_EQ(Peer("read text"), "data " + Hex(text) + "00");
  // SetText is the same as setting Text; the empty text is one zero byte.
  clipboardSetText(clipboard, nullptr);
  EXPECT_EQ(Peer("read text"), "data 00");
  EXPECT_EQ(Take(clipboardTextGetter(clipboard, 0)), "");
}

TEST_F(ClipboardTest, TextAnotherProgramPutsIsReadByTheApplication) {
  const std::string text = "Copied elsewhere: \xe9t\xe9 \x80\xff";
  ASSERT_EQ(Peer("write text " + Hex(text)), "put " + std::to_string(text.size()));
  EXPECT_EQ(clipboardTextAvailable(clipboard), 1u);
  EXPECT_EQ(Take(clipboardTextGetter(clipboard, 0)), text);
  EXPECT_EQ(clipboardPictureAvailable(clipboard), 0u);
}

TEST_F(ClipboardTest, ABlockWithoutATerminatingZeroIsReadWithinItsSize) {
  // A registered format's block is handed over as it is.
  const std::string data(4000, 'x');
  ASSERT_EQ(Peer("raw vxrt.test.data " + Hex(data)), "put 4000");
  ASSERT_EQ(Peer("read vxrt.test.data"), "data " + Hex(data));
  RuntimeString* type = S("vxrt.test.data");
  EXPECT_EQ(Take(clipboardMacData(clipboard, type)), data);
  // Binary data stops at its first zero byte.
  ASSERT_EQ(Peer("raw vxrt.test.data " + Hex(std::string("ab\0cd", 5))), "put 5");
  EXPECT_EQ(Take(clipboardMacData(clipboard, type)), "ab");
  str::release(type);
  // Text without a zero: what is read is the block's text and never more
  // than the block holds (the system may end a text block with a zero itself).
  const std::string text(4000, 't');
  ASSERT_EQ(Peer("raw text " + Hex(text)), "put 4000");
  std::string block = Peer("read text");
  std::string read = Take(clipboardTextGetter(clipboard, 0));
  EXPECT_GE(read.size(), text.size() - 1);
  EXPECT_EQ(read, text.substr(0, read.size()));
  EXPECT_LE(read.size() * 2 + 5, block.size()) << "more read than the block holds";
}

TEST_F(ClipboardTest, RegisteredFormatsGoBothWays) {
  RuntimeString* type = S("vxrt.test.format");
  RuntimeString* data = S("payload \x01\x02");
  clipboardAddMacData(clipboard, data, type);
  EXPECT_EQ(Peer("read vxrt.test.format"), "data " + Hex("payload \x01\x02") + "00");
  EXPECT_EQ(clipboardMacDataAvailable(clipboard, type), 1u);
  RuntimeString* other = S("vxrt.other.format");
  EXPECT_EQ(clipboardMacDataAvailable(clipboard, other), 0u);
  EXPECT_EQ(Take(clipboardMacData(clipboard, other)), "");
  ASSERT_EQ(Peer("write vxrt.other.format " + Hex("from the peer")), "put 13");
  EXPECT_EQ(Take(clipboardMacData(clipboard, other)), "from the peer");
  // A format without a name is no format.
  EXPECT_EQ(clipboardMacDataAvailable(clipboard, nullptr), 0u);
  clipboardAddMacData(clipboard, data, nullptr);
  EXPECT_EQ(Take(clipboardMacData(clipboard, other)), "from the peer");
  str::release(other);
  str::release(data);
  str::release(type);
}

TEST_F(ClipboardTest, OneObjectEmptiesTheClipboardOnceAnotherEmptiesItAgain) {
  RuntimeString* type = S("vxrt.test.format");
  RuntimeString* first = S("first");
  RuntimeString* second = S("second");
  clipboardTextSetter(clipboard, 0, first);
  clipboardAddMacData(clipboard, second, type);
  // Through one object the second write adds a format; the text stays.
  EXPECT_EQ(Peer("read text"), "data " + Hex("first") + "00");
  EXPECT_EQ(Peer("read vxrt.test.format"), "data " + Hex("second") + "00");
  clipboardTextSetter(clipboard, 0, second);  // the last text wins
  EXPECT_EQ(Peer("read text"), "data " + Hex("second") + "00");
  RuntimeObject* another = CreateInstance(FindClassC("Clipboard"));
  clipboardSetText(another, first);
  EXPECT_EQ(Peer("read vxrt.test.format"), "none");
  EXPECT_EQ(Peer("read text"), "data " + Hex("first") + "00");
  ReleaseObject(another);
  str::release(second);
  str::release(first);
  str::release(type);
}

TEST_F(ClipboardTest, TheOtherProgramCanOpenTheClipboardWhileTheApplicationIdles) {
  RuntimeString* text = S("held?");
  clipboardTextSetter(clipboard, 0, text);
  EXPECT_EQ(Peer("open"), "opened");
  EXPECT_EQ(Take(clipboardTextGetter(clipboard, 0)), "held?");
  EXPECT_EQ(clipboardTextAvailable(clipboard), 1u);
  EXPECT_EQ(Peer("open"), "opened");
  clipboardClose(clipboard);  // nothing is open: nothing to do
  EXPECT_EQ(Peer("open"), "opened");
  str::release(text);
}

TEST_F(ClipboardTest, WhileAnotherProgramHoldsTheClipboardReadersAreEmptyAndWritersDoNothing) {
  RuntimeString* text = S("kept");
  clipboardTextSetter(clipboard, 0, text);
  Holder holder;
  ASSERT_EQ(holder.Start(), "holding");
  EXPECT_EQ(Take(clipboardTextGetter(clipboard, 0)), "");
  RuntimeString* lost = S("lost");
  clipboardTextSetter(clipboard, 0, lost);
  holder.Stop();
  EXPECT_EQ(Take(clipboardTextGetter(clipboard, 0)), "kept");
  str::release(lost);
  str::release(text);
}

namespace {
// A packed bitmap: a 40-byte header, then bottom-up rows of 24-bit pixels
// (blue, green, red), each padded to four bytes.
std::string PackedBitmap(int32_t width, int32_t height, size_t pixelBytes) {
  BITMAPINFOHEADER h = {};
  h.biSize = sizeof h;
  h.biWidth = width;
  h.biHeight = height;
  h.biPlanes = 1;
  h.biBitCount = 24;
  h.biCompression = BI_RGB;
  std::string b(reinterpret_cast<const char*>(&h), sizeof h);
  for (size_t i = 0; i < pixelBytes; ++i) b += static_cast<char>(i % 3 == 2 ? 0xC0 : 0x10);
  return b;
}
std::string FromHex(const std::string& hex) {
  std::string b;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) b += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return b;
}
}  // namespace

TEST_F(ClipboardTest, APictureTheApplicationPutsIsABitmapForAnotherProgram) {
  InstallPictures();
  RuntimeString* text = S("beside the picture");
  clipboardTextSetter(clipboard, 0, text);
  str::release(text);
  RuntimeObject* picture = newPicture(4, 3, 24);
  RuntimeObject* g = pictureGraphicsGetter(picture, 0);
  graphicsForeColorSetter(g, 0, 0xFF0000);
  RuntimeGraphicsFillRect(g, 0, 0, 4, 3);
  ReleaseObject(g);
  clipboardPictureSetter(clipboard, 0, picture);
  ReleaseObject(picture);
  EXPECT_EQ(clipboardPictureAvailable(clipboard), 1u);
  std::string answer = Peer("read dib");
  ASSERT_EQ(answer.substr(0, 5), "data ");
  std::string dib = FromHex(answer.substr(5));
  ASSERT_GE(dib.size(), sizeof(BITMAPINFOHEADER) + 3);
  BITMAPINFOHEADER h;
  std::memcpy(&h, dib.data(), sizeof h);
  EXPECT_EQ(h.biWidth, 4);
  EXPECT_EQ(h.biHeight < 0 ? -h.biHeight : h.biHeight, 3);
  EXPECT_EQ(h.biBitCount, 24);
  size_t pixels = h.biSize + h.biClrUsed * 4;
  ASSERT_GE(dib.size(), pixels + 3);
  EXPECT_EQ(Hex(dib.substr(pixels, 3)), "0000ff");  // red, in the bitmap's blue-green-red order
  // Setting Picture empties nothing: the text is still there.
  EXPECT_EQ(Peer("read text"), "data " + Hex("beside the picture") + "00");
}

TEST_F(ClipboardTest, ABitmapAnotherProgramPutsIsReadAsAPicture) {
  InstallPictures();
  ASSERT_EQ(Peer("raw dib " + Hex(PackedBitmap(2, 2, 16))), "put 56");
  EXPECT_EQ(clipboardPictureAvailable(clipboard), 1u);
  RuntimeObject* picture = clipboardPictureGetter(clipboard, 0);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(pictureWidthGetter(picture, 0), 2);
  EXPECT_EQ(pictureHeightGetter(picture, 0), 2);
  ReleaseObject(picture);
  ASSERT_EQ(Peer("write text " + Hex("no picture")), "put 10");
  EXPECT_EQ(clipboardPictureGetter(clipboard, 0), nullptr);
}

TEST_F(ClipboardTest, ABitmapWhoseHeaderLiesAboutItsSizeIsRefused) {
  InstallPictures();
  struct Case {
    const char* what;
    std::string block;
  };
  const Case cases[] = {
      {"rows for 4000 by 4000 pixels in a block of 56 bytes", PackedBitmap(4000, 4000, 16)},
      {"a header cut short", PackedBitmap(2, 2, 16).substr(0, 20)},
      {"one pixel row missing", PackedBitmap(2, 2, 8)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(Peer("raw dib " + Hex(c.block)), "put " + std::to_string(c.block.size()));
    EXPECT_EQ(clipboardPictureGetter(clipboard, 0), nullptr);
  }
}
