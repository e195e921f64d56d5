// Mixed DrawLine, FillRect and DrawString calls through a Graphics against the
// same GDI calls made directly on the same off-screen device context: a pen or
// brush per primitive, the text in the same font, colour and alignment.
#include <windows.h>

#include "base/strings/string.h"
#include "bench/bench.h"
#include "graphics/port/graphics_object.h"
#include "runtime/objects/objects.h"

namespace {

// Of these calls 33,334 draw lines, 33,333 fill rectangles and 33,333 draw text, since i % 3 picks
// the primitive.
constexpr int kCalls = 100000;
constexpr int kWidth = 400, kHeight = 300;
// RGB keeps red in the low byte, so this value is 0x804020.
constexpr COLORREF kRef = RGB(0x20, 0x40, 0x80);  // Color 0x204080 in device order

// Owns a memory context and the 32-bit DIB section selected into it.
struct Offscreen {
  HDC dc;
  HBITMAP bitmap;
  HGDIOBJ old;
  Offscreen() {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = kWidth;
    // A negative height makes the rows run top-down.
    info.bmiHeader.biHeight = -kHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    dc = CreateCompatibleDC(nullptr);
    bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    old = SelectObject(dc, bitmap);
  }
  ~Offscreen() {
    // The bitmap has to leave the context first: GDI does not delete a bitmap that is still
    // selected.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
};

void ThroughGraphics(RuntimeObject* g, RuntimeString* text) {
  for (int i = 0; i < kCalls; ++i) {
    // x stays below 300 and y below 250, so lines end at most at (339, 279), inside the 400 x 300
    // bitmap. Both sides must use the same formula to draw at the same places.
    int x = i % 300, y = (i * 7) % 250;
    switch (i % 3) {
      case 0: RuntimeGraphicsDrawLine(g, x, y, x + 40, y + 30); break;
      case 1: RuntimeGraphicsFillRect(g, x, y, 20, 15); break;
      default: RuntimeGraphicsDrawString(g, text, x, y + 20, 0); break;
    }
  }
  // GDI batches calls per thread; flushing here charges the queued drawing to this run.
  GdiFlush();
}

void DirectGdi(HDC dc, HFONT font, const char* text, int length) {
  HGDIOBJ oldFont = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  for (int i = 0; i < kCalls; ++i) {
    int x = i % 300, y = (i * 7) % 250;
    switch (i % 3) {
      case 0: {
        HPEN pen = CreatePen(PS_SOLID, 1, kRef);
        HGDIOBJ old = SelectObject(dc, pen);
        MoveToEx(dc, x, y, nullptr);
        // LineTo leaves out its end point, so aiming at (x + 41, y + 31) makes (x + 40, y + 30)
        // the last pixel drawn.
        LineTo(dc, x + 41, y + 31);
        SelectObject(dc, old);
        DeleteObject(pen);
        break;
      }
      case 1: {
        HBRUSH brush = CreateSolidBrush(kRef);
        RECT r{x, y, x + 20, y + 15};
        FillRect(dc, &r, brush);
        DeleteObject(brush);
        break;
      }
      default: {
        COLORREF oldColor = SetTextColor(dc, kRef);
        // With TA_BASELINE, y + 20 is the baseline of the text, not its top.
        UINT oldAlign = SetTextAlign(dc, TA_BASELINE | TA_LEFT | TA_NOUPDATECP);
        TextOutA(dc, x, y + 20, text, length);
        SetTextAlign(dc, oldAlign);
        SetTextColor(dc, oldColor);
        break;
      }
    }
  }
  // Deselects the caller's font, which main can then delete.
  SelectObject(dc, oldFont);
  GdiFlush();
}

}  // namespace

int main() {
  vx::InstallGraphics();
  Offscreen ours, peer;
  const char kText[] = "Hello, canvas";
  RuntimeString* text = vx::str::makeC(kText);
  RuntimeObject* g = vx::NewGraphicsForDC(ours.dc, kWidth, kHeight);
  graphicsForeColorSetter(g, 0, 0x204080);
  graphicsTextFontSetter(g, 0, vx::str::Ref(vx::str::makeC("Arial")).get());
  LOGFONTA lf{};
  // A negative height asks for a character height of 12 units, without internal leading.
  lf.lfHeight = -12;
  lf.lfWeight = 400;
  lf.lfCharSet = DEFAULT_CHARSET;
  lstrcpyA(lf.lfFaceName, "Arial");
  HFONT font = CreateFontIndirectA(&lf);

  double t = bench::Time([&] { ThroughGraphics(g, text); });
  double p = bench::Time([&] { DirectGdi(peer.dc, font, kText, int(sizeof kText - 1)); });
  bench::Report("graphics: 100k mixed DrawLine/FillRect/DrawString", t, "direct GDI", p);

  DeleteObject(font);
  // Released while the context it draws on still exists; ours is destroyed only when main returns.
  vx::ReleaseObject(g);
  vx::str::release(text);
  return 0;
}
