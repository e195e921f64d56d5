// A print job: the printer drawing target over the printer's device context,
// with one point a unit, started by StartDoc and ended (EndPage, EndDoc) when
// the Graphics over it goes. NextPage ends the page and starts the next; a
// GDI failure ends the job, tells the user, and later drawing does nothing.
#pragma once
#include <windows.h>

#include <cstdint>

#include "graphics/port/drawing_target.h"
#include "runtime/objects/object_layout.h"

namespace vx {

class PrinterTarget final : public DrawingTarget {
 public:
  // Starts a job named "Document" on dc, which the target then owns; nil
  // (and dc deleted) when the job cannot start.
  static PrinterTarget* Start(HDC dc);
  ~PrinterTarget() override;

  Rect16 Bounds() override { return RectFromExtent(0, 0, width_, height_); }
  int32_t Width() override { return width_; }
  int32_t Height() override { return height_; }
  HDC LendDC(uintptr_t* releaseToken) override;
  void ReturnDC(HDC, uintptr_t) override {}
  void EndPage() override;

  // The printer's context while the job runs (nil once it failed), for
  // drawing that goes around the Graphics (styled text blocks).
  HDC PrinterDC() const { return dc_; }

 private:
  explicit PrinterTarget(HDC dc) : dc_(dc) {}
  void MapPoints();
  void Fail();

  HDC dc_;
  bool inJob_ = false;  // between a successful StartPage and the job's end
  int32_t width_ = 0, height_ = 0;  // the page in points
  int32_t deviceWidth_ = 0, deviceHeight_ = 0;
};

// A printer Graphics over a started job; nil when the job could not start.
RuntimeObject* NewPrinterGraphics(HDC dc, int32_t copies, int32_t firstPage, int32_t lastPage);
// The printer target of a printer Graphics; nil for any other.
PrinterTarget* PrinterTargetOf(RuntimeObject* graphics);

}  // namespace vx
