// Printing for real: jobs go through Wine's PostScript driver to the private
// CUPS queue that ./vx test starts, and are read back from its spool: the
// document's title, one page per NextPage plus one, and page sizes in points
// that follow the printer's resolution. Without that queue the job tests skip
// and say why.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "base/strings/string.h"
#include "graphics/port/graphics_object.h"
#include "graphics/printing/print_dialog.h"
#include "graphics/printing/printer_job.h"
#include "graphics/printing/printer_setup.h"
#include "runtime/objects/class_records.h"
#include "runtime/objects/objects.h"
#include "tests/graphics/print_spool.h"

#undef RegisterClass

namespace {

using namespace vxtest;

RuntimeObject* NewSetup() {
  vx::InstallPrinting();
  return vx::CreateInstance(vx::FindClassC("PrinterSetup"));
}

bool Cancel(PRINTDLGA*) { return false; }

TEST(Printing, AJobHasItsTitleAndOnePagePerNextPagePlusOne) {
  NEED_QUEUE();
  vx::InstallGraphics();
  for (int pages : {1, 3}) {
    std::set<std::string> before = SpooledJobs();
    RuntimeObject* g = RuntimeOpenPrinter(nullptr);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(graphicsCopiesGetter(g, 0), 0);
    for (int p = 0; p < pages; ++p) {
      RuntimeGraphicsDrawLine(g, 0, 0, 72, 0);
      RuntimeGraphicsDrawRect(g, 72, 72, 144, 72);
      if (p + 1 < pages) RuntimeGraphicsNextPage(g);
    }
    vx::ReleaseObject(g);  // the job ends with its Graphics
    std::string ps = NextJob(before);
    ASSERT_FALSE(ps.empty()) << "no job reached the spool";
    EXPECT_NE(ps.find("%%Title: Document"), std::string::npos);
    EXPECT_NE(ps.find("%%Pages: " + std::to_string(pages)), std::string::npos) << ps.substr(0, 400);
  }
}

TEST(Printing, PageSizesAreInPointsAtThePrintersResolution) {
  NEED_QUEUE();
  RuntimeObject* s = NewSetup();
  int32_t dpiY = printerSetupInfoGetter(s, 0), dpiX = printerSetupInfoGetter(s, 1);
  EXPECT_GT(dpiX, 0);
  EXPECT_GT(dpiY, 0);
  // The setup now holds the default printer's handles; a context over them
  // reads the same capabilities the properties are made from.
  vx::PrinterSetupObject* o = vx::AsPrinterSetup(s);
  ASSERT_NE(o->devMode, nullptr);
  HDC ic = vx::PrinterContext(o->devMode, o->devNames, true);
  ASSERT_NE(ic, nullptr);
  int32_t w = GetDeviceCaps(ic, PHYSICALWIDTH), h = GetDeviceCaps(ic, PHYSICALHEIGHT);
  int32_t ox = GetDeviceCaps(ic, PHYSICALOFFSETX), oy = GetDeviceCaps(ic, PHYSICALOFFSETY);
  EXPECT_EQ(dpiX, GetDeviceCaps(ic, LOGPIXELSX));
  DeleteDC(ic);
  EXPECT_EQ(printerSetupInfoGetter(s, 8), w * 72 / dpiX);
  EXPECT_EQ(printerSetupInfoGetter(s, 9), h * 72 / dpiY);
  EXPECT_EQ(printerSetupInfoGetter(s, 2), ox * 72 / dpiX);
  EXPECT_EQ(printerSetupInfoGetter(s, 5), (h - oy) * 72 / dpiY);
  EXPECT_EQ(printerSetupInfoGetter(s, 6), 0);
  EXPECT_EQ(printerSetupInfoGetter(s, 7), 0);
  // A page is a sheet of paper: between 3 and 17 inches a side.
  EXPECT_GT(printerSetupInfoGetter(s, 8), 3 * 72);
  EXPECT_LT(printerSetupInfoGetter(s, 9), 17 * 72);
  // The Graphics of a job on that printer is the page, in points.
  RuntimeObject* g = RuntimeOpenPrinter(s);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(graphicsWidthGetter(g, 0), printerSetupInfoGetter(s, 8));
  EXPECT_EQ(graphicsHeightGetter(g, 0), printerSetupInfoGetter(s, 9));
  vx::ReleaseObject(g);
  vx::ReleaseObject(s);
}

TEST(Printing, TheDialogChoosesOrCancels) {
  NEED_QUEUE();
  RuntimeObject* s = NewSetup();
  vx::SetPrintDialogHook(&Cancel);
  EXPECT_EQ(RuntimeOpenPrinterDialog(s), nullptr);
  EXPECT_EQ(printerSetupPageSetup(s), 0u);
  EXPECT_EQ(vx::AsPrinterSetup(s)->devMode, nullptr) << "a cancelled dialog leaves the handles";
  vx::SetPrintDialogHook(nullptr);
  SetEnvironmentVariableA("VX_PRINTDIALOG", "default");
  EXPECT_EQ(printerSetupPageSetup(s), 1u);
  EXPECT_NE(vx::AsPrinterSetup(s)->devMode, nullptr);
  std::set<std::string> before = SpooledJobs();
  RuntimeObject* g = RuntimeOpenPrinterDialog(s);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(graphicsCopiesGetter(g, 0), 1);
  EXPECT_EQ(graphicsFirstPageGetter(g, 0), 0);
  EXPECT_EQ(graphicsLastPageGetter(g, 0), 0);
  vx::ReleaseObject(g);
  EXPECT_FALSE(NextJob(before).empty());
  SetEnvironmentVariableA("VX_PRINTDIALOG", "cancel");
  EXPECT_EQ(RuntimeOpenPrinterDialog(nullptr), nullptr);
  SetEnvironmentVariableA("VX_PRINTDIALOG", nullptr);
  vx::ReleaseObject(s);
}

TEST(Printing, AJobThatCannotStartIsNil) {
  vx::InstallGraphics();
  // A memory context is no printer: StartDoc fails there.
  EXPECT_EQ(vx::NewPrinterGraphics(CreateCompatibleDC(nullptr), 0, 0, 0), nullptr);
  EXPECT_EQ(vx::NewPrinterGraphics(nullptr, 0, 0, 0), nullptr);
}

TEST(Printing, SetupStringReadsEmptyAfterItWasSet) {
  RuntimeObject* s = NewSetup();
  RuntimeString* text = vx::str::makeC("orientation=landscape");
  printerSetupStringSetter(s, 0, text);
  EXPECT_EQ(printerSetupStringGetter(s, 0), nullptr);
  vx::str::release(text);
  EXPECT_EQ(printerSetupInfoGetter(nullptr, 8), 0);
  vx::ReleaseObject(s);
}

}  // namespace
