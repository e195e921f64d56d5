// Probes the MDI image from outside as a user meets it: the frame start-up
// opened (640 by 480, titled with the application's name, with the menu bar),
// its client, the document window inside it and the dialog it owns; then
// closes the frame twice: the document refuses the first quit, so everything
// stays open, and allows the second. Prints the trace.log of its handlers.
#include <windows.h>

#include <cstdio>
#include <string>

#include "app_driver.h"

namespace {
using driver::Fail;

void Settle() { Sleep(300); }
void Check(bool ok, const char* what) { std::printf("%s %s\n", what, ok ? "ok" : "WRONG"); }
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Fail("usage: mdi_driver APP.exe");
  driver::RunningApp app;
  if (!driver::StartInFreshFolder(argv[1], "vxmdi", &app)) return Fail("the application did not start");
  HWND frame = nullptr, dialog = nullptr;
  for (int waited = 0; waited < 20000 && !(frame && dialog); waited += 20) {
    frame = FindWindowA("VX_MDIFRAME", "Mdi Probe");
    dialog = FindWindowA("VXWindow", "Mdi Dialog");
    if (!(frame && dialog)) Sleep(20);
  }
  if (!frame) return Fail("no MDI frame titled Mdi Probe");
  if (!dialog) return Fail("no dialog titled Mdi Dialog");
  Settle();
  RECT r;
  GetWindowRect(frame, &r);
  Check(r.right - r.left == 640 && r.bottom - r.top == 480 && IsWindowVisible(frame), "frame 640x480");
  Check(GetMenu(frame) != nullptr, "frame menu bar");
  HWND client = FindWindowExA(frame, nullptr, "MDIClient", nullptr);
  Check(client != nullptr && IsWindowVisible(client), "client");
  HWND document = client ? FindWindowExA(client, nullptr, "VX_MDICHILD", "Mdi Document") : nullptr;
  RECT c = {};
  if (document) GetClientRect(document, &c);
  Check(document && IsWindowVisible(document) && c.right == 240 && c.bottom == 150, "document child 240x150");
  Check(GetWindow(dialog, GW_OWNER) == frame && !(GetWindowLongA(dialog, GWL_STYLE) & WS_CHILD), "dialog owned by the frame");
  PostMessageA(frame, WM_CLOSE, 0, 0);
  Settle();
  Check(IsWindow(frame) && IsWindow(document) && IsWindow(dialog), "refused quit keeps everything open");
  PostMessageA(frame, WM_CLOSE, 0, 0);
  return driver::EndAndPrintTrace(&app, "the application did not end after the second quit");
}
