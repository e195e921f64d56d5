// Reading what a window shows: the pixel of the screen at a point of its
// client area, and a Color as the device gives it back.
#pragma once
#include <windows.h>

#include <cstdint>

namespace uitest {

inline COLORREF Device(uint32_t rgb) { return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

inline COLORREF ScreenPixel(HWND h, int x, int y) {
  POINT p = {x, y};
  ClientToScreen(h, &p);
  HDC screen = GetDC(nullptr);
  COLORREF c = GetPixel(screen, p.x, p.y);
  ReleaseDC(nullptr, screen);
  return c;
}

}  // namespace uitest
