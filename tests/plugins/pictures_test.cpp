// The picture routines plug-ins call: a Picture from a device-independent
// bitmap in a global block (freed when asked), the size under a held image,
// and a picture drawn whole into a plug-in's device context.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>

#include "graphics/pictures/picture_object.h"
#include "runtime/objects/objects.h"

extern "C" {
RuntimeObject* VOXABuildPictureFromDIB(void* dib, uint32_t freeIt);
void lockPictureDescription(RuntimeObject* picture, void* description);
void unlockPictureDescription(RuntimeObject* picture);
void drawPicturePrimitive(void* dc, RuntimeObject* picture, const void* rectangle, uint32_t transparent);
RuntimeObject* VOXABuildPictureFromPictureDescription(const void* description);
}

namespace vx {
void InstallGraphics();
}

namespace {

// A packed 2 by 2 bitmap, 24 bits, bottom-up: red, green / blue, white.
HGLOBAL TwoByTwo() {
  const size_t rowBytes = 8;
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, sizeof(BITMAPINFOHEADER) + 2 * rowBytes);
  auto* p = static_cast<uint8_t*>(GlobalLock(h));
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = 2;
  header.biHeight = 2;
  header.biPlanes = 1;
  header.biBitCount = 24;
  std::memcpy(p, &header, sizeof header);
  uint8_t* rows = p + sizeof header;
  const uint8_t bottom[8] = {0xFF, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0};   // blue, white (BGR)
  const uint8_t top[8] = {0, 0, 0xFF, 0, 0xFF, 0, 0, 0};            // red, green
  std::memcpy(rows, bottom, 8);
  std::memcpy(rows + rowBytes, top, 8);
  GlobalUnlock(h);
  return h;
}

TEST(PluginPictures, ABitmapBecomesAPictureThatDrawsWhole) {
  vx::InstallGraphics();
  vx::InstallPictures();
  EXPECT_EQ(VOXABuildPictureFromDIB(nullptr, 1), nullptr);
  EXPECT_EQ(VOXABuildPictureFromPictureDescription(nullptr), nullptr);
  HGLOBAL kept = TwoByTwo();
  RuntimeObject* p = VOXABuildPictureFromDIB(kept, 0);
  ASSERT_NE(p, nullptr);
  EXPECT_NE(GlobalSize(kept), 0u);  // not freed when not asked
  GlobalFree(kept);
  vx::ReleaseObject(p);
  p = VOXABuildPictureFromDIB(TwoByTwo(), 1);
  ASSERT_NE(p, nullptr);

  int32_t d[4] = {9, 9, 9, 9};
  lockPictureDescription(p, d);
  EXPECT_EQ(d[0], 0);
  EXPECT_EQ(d[1], 0);
  EXPECT_EQ(d[2], 2);
  EXPECT_EQ(d[3], 2);
  unlockPictureDescription(p);

  // Drawn scaled into a 4 by 4 rectangle at (2, 2) of a memory context.
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), 8, -8, 1, 32, BI_RGB};
  void* bits = nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP target = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(dc, target);
  PatBlt(dc, 0, 0, 8, 8, BLACKNESS);
  const int16_t rect[4] = {2, 2, 6, 6};  // top, left, bottom, right
  drawPicturePrimitive(dc, p, rect, 0);
  GdiFlush();
  EXPECT_EQ(GetPixel(dc, 2, 2), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dc, 5, 2), RGB(0, 255, 0));
  EXPECT_EQ(GetPixel(dc, 2, 5), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(dc, 5, 5), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(dc, 1, 1), RGB(0, 0, 0));  // nothing outside the rectangle
  EXPECT_EQ(GetPixel(dc, 6, 6), RGB(0, 0, 0));
  drawPicturePrimitive(nullptr, p, rect, 0);     // nothing for a nil context
  SelectObject(dc, old);
  DeleteObject(target);
  DeleteDC(dc);
  vx::ReleaseObject(p);
}

}  // namespace
