// A shown test window for the control tests, a relay that logs what the panes
// tell it, and screenshots of the window's client area for pixel checks.
#pragma once
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/strings/string.h"
#include "graphics/port/graphics_object.h"
#include "runtime/objects/objects.h"
#include "ui/controls/control_relay.h"
#include "ui/panes/pane.h"
#include "ui/windows/window_routines.h"

namespace vxtest {

inline vx::ui::Rect16 R(int top, int left, int bottom, int right) {
  return vx::ui::Rect16{int16_t(top), int16_t(left), int16_t(bottom), int16_t(right)};
}

struct LogRelay : vx::ui::ControlRelay {
  explicit LogRelay(std::vector<std::string>* log, std::string name) : log_(log), name_(std::move(name)) {}
  void Clicked() override { log_->push_back(name_ + " clicked"); }
  void Unclicked() override { log_->push_back(name_ + " unclicked"); }
  void Changed() override { log_->push_back(name_ + " changed"); }
  void ValueChanged(int32_t v) override { log_->push_back(name_ + " value " + std::to_string(v)); }
  void Paint(RuntimeObject* g) override {
    log_->push_back(name_ + " paint");
    if (paint) paint(g);
  }
  void (*paint)(RuntimeObject* g) = nullptr;
  std::vector<std::string>* log_;
  std::string name_;
};

// A control of a window made from a description, by name (borrowed: the
// window keeps it), and the handle of its pane's window.
inline RuntimeObject* ControlNamed(RuntimeObject* window, const char* name) {
  RuntimeString* s = vx::str::makeC(name);
  RuntimeObject* o = RuntimeControlReference(window, s);
  vx::str::release(s);
  if (o) vx::ReleaseObject(o);
  return o;
}
inline HWND ControlHandle(RuntimeObject* window, const char* name) {
  RuntimeObject* o = ControlNamed(window, name);
  vx::ui::Pane* p = o ? vx::ui::AsControl(o)->pane : nullptr;
  return p ? p->Handle() : nullptr;
}

inline void Pump() {
  MSG m;
  while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&m);
    DispatchMessageA(&m);
  }
}

// A document window shown on the screen, topmost, away from where the other
// window tests place theirs. Test processes run side by side on one display:
// the control tests take turns through a named mutex while a window is up.
class TestWindow {
 public:
  TestWindow(int width = 400, int height = 300) {
    turn_ = CreateMutexA(nullptr, FALSE, "vxrt control tests screen");
    if (turn_) WaitForSingleObject(turn_, 60000);
    vx::InstallGraphics();
    pane_ = new vx::ui::WindowPane(nullptr, R(560, 760, 560 + height, 760 + width), 0, true, false, false);
    ShowWindow(pane_->Handle(), SW_SHOWNA);
    SetWindowPos(pane_->Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    Pump();
  }
  ~TestWindow() {
    pane_->Close();
    Pump();
    if (turn_) {
      ReleaseMutex(turn_);
      CloseHandle(turn_);
    }
  }
  vx::ui::WindowPane* operator->() { return pane_; }
  vx::ui::WindowPane* get() { return pane_; }
  // Paints everything now.
  void Refresh() {
    RedrawWindow(pane_->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Pump();
    GdiFlush();
  }

 private:
  vx::ui::WindowPane* pane_;
  HANDLE turn_ = nullptr;
};

// The client area of a window as seen on the screen, 0x00RRGGBB per pixel.
class Shot {
 public:
  Shot(HWND window, int left, int top, int width, int height) : width_(width), height_(height) {
    pixels_.assign(size_t(width) * height, 0);
    POINT o = {left, top};
    ClientToScreen(window, &o);
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bmp = CreateDIBSection(mem, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(mem, bmp);
    BitBlt(mem, 0, 0, width, height, screen, o.x, o.y, SRCCOPY);
    GdiFlush();
    const uint32_t* p = static_cast<const uint32_t*>(bits);
    for (size_t i = 0; i < pixels_.size(); ++i) pixels_[i] = p[i] & 0xFFFFFF;
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
  }
  uint32_t At(int x, int y) const { return pixels_[size_t(y) * width_ + x]; }
  int Count(uint32_t color) const {
    int n = 0;
    for (uint32_t p : pixels_) n += p == color;
    return n;
  }
  bool operator==(const Shot& o) const { return pixels_ == o.pixels_; }

 private:
  int width_, height_;
  std::vector<uint32_t> pixels_;
};

}  // namespace vxtest
