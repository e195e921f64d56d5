// Pictures drawn into and drawn out, checked by pixel in off-screen bitmaps:
// a new picture is white, drawing through its Graphics lands in it, and
// DrawPicture copies it at an offset, scaled, in part, and without its white
// pixels when Transparent is not 0.
#include <gtest/gtest.h>

#include "graphics/pictures/picture_object.h"
#include "runtime/entry/entry_table.h"
#include "runtime/objects/objects.h"
#include "tests/graphics/canvas_fixture.h"

namespace {

using vxtest::OffscreenCanvas;

constexpr uint32_t kWhite = 0xFFFFFF, kBlack = 0x000000, kRed = 0xFF0000, kBlue = 0x0000FF, kGreen = 0x00FF00;
// Stands for an argument the caller left out. It is a marker of its own because zero and negative
// sizes are real inputs that draw nothing, whereas a call with this in all six trailing places
// draws the whole picture at its own size.
constexpr int32_t kNotGiven = -10000;

// A picture held for one test, with its Graphics.
class TestPicture {
 public:
  // Pictures are installed before the first one is made. The Graphics getter returns null for a
  // picture with a zero side or an unsupported depth, so g() can be null in a test.
  TestPicture(int32_t width, int32_t height, int32_t bits) {
    vx::InstallPictures();
    picture_ = newPicture(width, height, bits);
    graphics_ = pictureGraphicsGetter(picture_, 0);
  }
  // Each pointer holds one reference. The checks cover a picture that never had a Graphics and one
  // already given up by Forget.
  ~TestPicture() {
    if (graphics_) vx::ReleaseObject(graphics_);
    if (picture_) vx::ReleaseObject(picture_);
  }
  RuntimeObject* p() { return picture_; }
  RuntimeObject* g() { return graphics_; }
  // Works through the picture's own Graphics, and leaves its fore colour changed for whatever is
  // drawn next.
  void Fill(uint32_t color, int32_t x, int32_t y, int32_t w, int32_t h) {
    graphicsForeColorSetter(graphics_, 0, color);
    RuntimeGraphicsFillRect(graphics_, x, y, w, h);
  }
  // Gives up the picture but keeps the Graphics alive. Clearing the pointer stops the destructor
  // from releasing the picture a second time.
  void Forget() {
    vx::ReleaseObject(picture_);
    picture_ = nullptr;
  }

 private:
  RuntimeObject* picture_ = nullptr;
  RuntimeObject* graphics_ = nullptr;
};

void Draw(RuntimeObject* g, RuntimeObject* p, int32_t x, int32_t y, int32_t w = kNotGiven, int32_t h = kNotGiven,
          int32_t sx = kNotGiven, int32_t sy = kNotGiven, int32_t sw = kNotGiven, int32_t sh = kNotGiven) {
  RuntimeGraphicsDrawPicture(g, p, x, y, w, h, sx, sy, sw, sh);
}

TEST(Pictures, SizeDepthAndTransparentOfANewPicture) {
  TestPicture a(10, 12, 32), b(10, 10, 2), c(3, 3, 8);
  EXPECT_EQ(pictureWidthGetter(a.p(), 0), 10);
  EXPECT_EQ(pictureHeightGetter(a.p(), 0), 12);
  // The depth asked for is not always the one kept: 32 becomes 24 and 2 becomes 4, while 8 stays
  // 8.
  EXPECT_EQ(vx::PictureImageDepth(a.p()), 24);
  EXPECT_EQ(vx::PictureImageDepth(b.p()), 4);
  EXPECT_EQ(vx::PictureImageDepth(c.p()), 8);
  EXPECT_EQ(pictureTransparentGetter(a.p(), 0), 0);
  // Uses 7 rather than 1 to show that the number itself is kept, not just whether it is zero.
  pictureTransparentSetter(a.p(), 0, 7);
  EXPECT_EQ(pictureTransparentGetter(a.p(), 0), 7);
  EXPECT_EQ(graphicsWidthGetter(a.g(), 0), 10);
  EXPECT_EQ(graphicsHeightGetter(a.g(), 0), 12);
}

TEST(Pictures, TheGraphicsIsOneObjectWithANewReferenceEachTime) {
  TestPicture pic(4, 4, 24);
  RuntimeObject* again = pictureGraphicsGetter(pic.p(), 0);
  EXPECT_EQ(again, pic.g());
  // Read while the second reference is still held, so the release must lower it by exactly one.
  // The fixture's own reference keeps the object valid for the last check.
  uint32_t refs = again->refCount;
  vx::ReleaseObject(again);
  EXPECT_EQ(pic.g()->refCount, refs - 1);
}

TEST(Pictures, ANewPictureDrawsWhiteAtEveryDepth) {
  for (int32_t bits : {1, 2, 4, 8, 16, 24, 32}) {
    OffscreenCanvas c(16, 16);
    c.Clear(kBlack);
    TestPicture pic(10, 10, bits);
    Draw(c.g(), pic.p(), 0, 0);
    // The canvas was cleared to black, so the 100 white pixels can only come from the 10 by 10
    // picture.
    EXPECT_EQ(c.Count(kWhite), 100) << bits;
  }
}

TEST(Pictures, DrawingThroughItsGraphicsThenAtAnOffset) {
  TestPicture pic(10, 10, 24);
  pic.Fill(kRed, 2, 2, 3, 3);
  OffscreenCanvas c(32, 32);
  Draw(c.g(), pic.p(), 5, 6);
  EXPECT_EQ(c.Count(kRed), 9);
  // The fill covers 2 to 4 both ways. Drawn at (5, 6) it lands on x 7 to 9 and y 8 to 10, so these
  // two are its opposite corners and (10, 11) is the first white pixel diagonally past it.
  EXPECT_EQ(c.At(7, 8), kRed);
  EXPECT_EQ(c.At(9, 10), kRed);
  EXPECT_EQ(c.At(10, 11), kWhite);
  EXPECT_EQ(graphicsPixelGetter(pic.g(), 3, 3), kRed);
}

TEST(Pictures, ScaledToTheDestination) {
  TestPicture pic(4, 4, 24);
  pic.Fill(kRed, 0, 0, 2, 4);  // the left half
  OffscreenCanvas c(32, 32);
  c.Clear(kBlue);
  // Each source pixel becomes 2 by 2. The red half fills x 1 to 4 and the white half x 5 to 8,
  // each 4 by 8, which gives 32 pixels.
  Draw(c.g(), pic.p(), 1, 1, 8, 8, 0, 0, 4, 4);
  EXPECT_EQ(c.Count(kRed), 32);
  EXPECT_EQ(c.Count(kWhite), 32);
  // The box takes in what is not blue and its edges are inclusive, so 8 pixels starting at 1 end
  // at 8.
  RECT r = c.Extent(kBlue);
  EXPECT_EQ(r.left, 1);
  EXPECT_EQ(r.top, 1);
  EXPECT_EQ(r.right, 8);
  EXPECT_EQ(r.bottom, 8);
  EXPECT_EQ(c.At(4, 4), kRed);
  EXPECT_EQ(c.At(5, 4), kWhite);
}

TEST(Pictures, ALargerDestinationCopiesUnscaledAndOnlyThePicture) {
  TestPicture pic(10, 10, 24);
  pic.Fill(kRed, 0, 0, 10, 10);
  OffscreenCanvas c(64, 64);
  // Only the destination size is given. With no source size to scale from, the 10 by 10 picture is
  // copied as it is and the rest of the 40 by 40 area stays untouched.
  Draw(c.g(), pic.p(), 0, 0, 40, 40);
  EXPECT_EQ(c.Count(kRed), 100);
  RECT r = c.Extent(kWhite);
  EXPECT_EQ(r.right, 9);
  EXPECT_EQ(r.bottom, 9);
}

TEST(Pictures, ASourcePartlyOutsideDrawsOnlyWhatThePictureHas) {
  TestPicture pic(10, 10, 24);
  pic.Fill(kRed, 0, 0, 10, 10);
  OffscreenCanvas right(32, 32), left(32, 32);
  right.Clear(kBlue);
  left.Clear(kBlue);
  // The source asks for 5 to 14 but the picture ends at 9, so 5 by 5 pixels arrive, unstretched,
  // at 0 to 4.
  Draw(right.g(), pic.p(), 0, 0, 10, 10, 5, 5, 10, 10);
  EXPECT_EQ(right.Count(kRed), 25);
  RECT r = right.Extent(kBlue);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.right, 4);
  EXPECT_EQ(r.bottom, 4);
  // Source columns -3 to -1 do not exist. The columns that do keep their place, so drawing starts
  // at x 3 and 7 columns of 10 rows give 70.
  Draw(left.g(), pic.p(), 0, 0, 10, 10, -3, 0, 10, 10);
  EXPECT_EQ(left.Count(kRed), 70);
  r = left.Extent(kBlue);
  EXPECT_EQ(r.left, 3);
  EXPECT_EQ(r.right, 9);
}

TEST(Pictures, ZeroOrNegativeSizesDrawNothing) {
  TestPicture pic(10, 10, 24);
  OffscreenCanvas c(32, 32);
  c.Clear(kBlue);
  Draw(c.g(), pic.p(), 5, 5, 0, 10);
  Draw(c.g(), pic.p(), 5, 5, 10, -4);
  // A negative width is not taken as a mirrored rectangle reaching back from x 20 to x 10. The
  // picture is white on blue, so any pixel drawn would be counted.
  Draw(c.g(), pic.p(), 20, 5, -10, 10);
  Draw(c.g(), pic.p(), 5, 5, 10, 10, 0, 0, -5, 10);
  EXPECT_EQ(c.CountNot(kBlue), 0);
}

TEST(Pictures, APictureOfNoSizeHasNoPixelsAndNoGraphics) {
  OffscreenCanvas c(16, 16);
  c.Clear(kBlue);
  // A size below 0 is taken as 0; the other side keeps its size.
  for (auto size : {std::pair<int32_t, int32_t>{0, 10}, {10, 0}, {-5, -5}, {10, -10}}) {
    TestPicture pic(size.first, size.second, 24);
    EXPECT_EQ(pic.g(), nullptr);
    EXPECT_EQ(pictureWidthGetter(pic.p(), 0), size.first < 0 ? 0 : size.first);
    EXPECT_EQ(pictureHeightGetter(pic.p(), 0), size.second < 0 ? 0 : size.second);
    // Drawing such a picture must be harmless too. The canvas is shared by all the cases and
    // checked once at the end.
    Draw(c.g(), pic.p(), 0, 0, 10, 10, 0, 0, 10, 10);
  }
  TestPicture odd(4, 4, 3);  // a depth no bitmap has
  EXPECT_EQ(odd.g(), nullptr);
  EXPECT_EQ(pictureWidthGetter(odd.p(), 0), 4);
  Draw(c.g(), odd.p(), 0, 0);
  EXPECT_EQ(c.CountNot(kBlue), 0);
}

TEST(Pictures, TransparentLeavesWhiteOut) {
  TestPicture pic(10, 10, 24);
  pic.Fill(kRed, 2, 2, 3, 3);
  OffscreenCanvas opaque(16, 16), clear(16, 16);
  opaque.Clear(kBlue);
  clear.Clear(kBlue);
  Draw(opaque.g(), pic.p(), 0, 0);
  // 100 pixels less the 9 red ones. With Transparent set, those 91 keep the canvas's blue instead.
  EXPECT_EQ(opaque.Count(kWhite), 91);
  pictureTransparentSetter(pic.p(), 0, 1);
  Draw(clear.g(), pic.p(), 0, 0);
  EXPECT_EQ(clear.Count(kRed), 9);
  EXPECT_EQ(clear.Count(kWhite), 0);
  EXPECT_EQ(clear.Count(kBlue), 256 - 9);
  EXPECT_EQ(clear.At(3, 3), kRed);
}

TEST(Pictures, TransparentScaledAndAtEveryDepth) {
  for (int32_t bits : {1, 4, 8, 16, 24}) {
    TestPicture pic(8, 8, bits);
    // Black, because a picture of 1 bit has room for only two colours. Doubled in size, the 2 by 2
    // square covers 4 to 7 both ways, which is 16 pixels.
    pic.Fill(kBlack, 0, 0, 2, 2);
    pictureTransparentSetter(pic.p(), 0, 1);
    OffscreenCanvas c(32, 32);
    c.Clear(kBlue);
    Draw(c.g(), pic.p(), 4, 4, 16, 16, 0, 0, 8, 8);
    EXPECT_EQ(c.Count(kBlack), 16) << bits;
    EXPECT_EQ(c.Count(kBlue), 32 * 32 - 16) << bits;
    EXPECT_EQ(c.At(4, 4), kBlack) << bits;
    EXPECT_EQ(c.At(7, 7), kBlack) << bits;
  }
}

TEST(Pictures, TransparentWithRowsThatEndInPadding) {
  for (int32_t bits : {1, 4, 8, 16, 24}) {
    // With rows rounded up to 4 bytes, a width of 13 leaves padding at every depth here: 39 bytes
    // become 40 at 24 bits, 13 become 16 at 8 bits.
    TestPicture pic(13, 5, bits);
    // Touches the last two columns, 11 and 12, in rows 1 to 3. A mask with the wrong row length
    // would shift or lose these pixels.
    pic.Fill(kBlack, 11, 1, 2, 3);
    pictureTransparentSetter(pic.p(), 0, 1);
    OffscreenCanvas c(16, 8);
    c.Clear(kBlue);
    Draw(c.g(), pic.p(), 0, 0);
    EXPECT_EQ(c.Count(kBlack), 6) << bits;
    EXPECT_EQ(c.At(12, 3), kBlack) << bits;
    EXPECT_EQ(c.At(10, 2), kBlue) << bits;
    EXPECT_EQ(c.At(12, 4), kBlue) << bits;
  }
}

TEST(Pictures, DrawingIntoThePictureAgainRebuildsItsMask) {
  TestPicture pic(10, 10, 24);
  pictureTransparentSetter(pic.p(), 0, 1);
  pic.Fill(kRed, 0, 0, 2, 2);
  OffscreenCanvas c(16, 16);
  c.Clear(kBlue);
  Draw(c.g(), pic.p(), 0, 0);
  EXPECT_EQ(c.Count(kRed), 4);
  // The first draw has already needed a mask in which these pixels were white. If that mask were
  // kept, the green square would be left out of the next draw.
  pic.Fill(kGreen, 5, 5, 2, 2);
  Draw(c.g(), pic.p(), 0, 0);
  EXPECT_EQ(c.Count(kGreen), 4);
  // Drawn into again without another target in between.
  pic.Fill(kGreen, 0, 5, 1, 1);
  // Drawing the picture into itself needs a mask while its own Graphics stays in use, so the fill
  // that follows comes with no change of target. The mask must still be renewed, or the pixel at
  // (8, 0) would be missing and the count would be 5, not 4 + 1 + 1.
  Draw(pic.g(), pic.p(), 0, 0);
  pic.Fill(kGreen, 8, 0, 1, 1);
  Draw(c.g(), pic.p(), 0, 0);
  EXPECT_EQ(c.Count(kGreen), 6);
}

TEST(Pictures, TheDestinationFollowsAShiftedOrigin) {
  TestPicture pic(4, 4, 24);
  pic.Fill(kRed, 0, 0, 4, 4);
  OffscreenCanvas c(16, 16);
  vx::SetPortOrigin(vx::PortOf(c.g()), 2, 3);
  Draw(c.g(), pic.p(), 5, 5);
  EXPECT_EQ(c.Count(kRed), 16);
  RECT r = c.Extent(kWhite);
  // The origin is subtracted: 5 - 2 gives left 3, and 5 - 3 gives top 2.
  EXPECT_EQ(r.left, 3);
  EXPECT_EQ(r.top, 2);
}

TEST(Pictures, OnePictureDrawnIntoAnother) {
  // The depths differ on purpose, so the copy also has to convert from 24 bits to 8.
  TestPicture from(4, 4, 24), into(8, 8, 8);
  from.Fill(kBlack, 0, 0, 2, 2);
  pictureTransparentSetter(from.p(), 0, 1);
  into.Fill(kBlue, 0, 0, 8, 8);
  Draw(into.g(), from.p(), 4, 4);
  EXPECT_EQ(graphicsPixelGetter(into.g(), 4, 4), kBlack);
  EXPECT_EQ(graphicsPixelGetter(into.g(), 5, 5), kBlack);
  // This is (2, 2) in the source, which is white and so leaves the blue below it.
  EXPECT_EQ(graphicsPixelGetter(into.g(), 6, 6), kBlue);
  EXPECT_EQ(graphicsPixelGetter(into.g(), 3, 3), kBlue);
}

TEST(Pictures, ItsGraphicsOutlivingThePictureDrawsNothing) {
  TestPicture pic(10, 10, 24);
  pic.Forget();
  // The Graphics is still a valid object but has nothing to draw on, so calls do nothing and reads
  // give 0.
  RuntimeGraphicsFillRect(pic.g(), 0, 0, 5, 5);
  EXPECT_EQ(graphicsPixelGetter(pic.g(), 1, 1), 0u);
  EXPECT_EQ(graphicsWidthGetter(pic.g(), 0), 0);
}

TEST(Pictures, NilAndOtherObjectsAreIgnored) {
  OffscreenCanvas c(8, 8);
  Draw(c.g(), nullptr, 0, 0);
  Draw(c.g(), c.g(), 0, 0);  // a Graphics is not a picture
  EXPECT_EQ(c.CountNot(kWhite), 0);
  EXPECT_EQ(pictureWidthGetter(nullptr, 0), 0);
  EXPECT_EQ(pictureGraphicsGetter(c.g(), 0), nullptr);
  pictureTransparentSetter(nullptr, 0, 1);
  EXPECT_EQ(pictureTransparentGetter(nullptr, 0), 0);
  TestPicture pic(4, 4, 24);
  // There is no result to compare: the call only has to return.
  Draw(nullptr, pic.p(), 0, 0);
}

TEST(Pictures, ReachedThroughTheEntryTable) {
  // The cast must match the routine's real parameters, since the compiler cannot check a looked-up
  // address. The assertions below stop the test before a null pointer is called.
  auto make = reinterpret_cast<RuntimeObject* (*)(int32_t, int32_t, int32_t)>(vx::LookupRuntimeRoutine("newPicture"));
  auto draw = reinterpret_cast<void (*)(RuntimeObject*, RuntimeObject*, int32_t, int32_t, int32_t, int32_t, int32_t,
                                        int32_t, int32_t, int32_t)>(vx::LookupRuntimeRoutine("RuntimeGraphicsDrawPicture"));
  ASSERT_NE(make, nullptr);
  ASSERT_NE(draw, nullptr);
  vx::InstallPictures();
  RuntimeObject* p = make(3, 3, 24);
  OffscreenCanvas c(8, 8);
  c.Clear(kBlue);
  // All ten arguments are spelled out because a function pointer carries no defaults.
  draw(c.g(), p, 1, 1, kNotGiven, kNotGiven, kNotGiven, kNotGiven, kNotGiven, kNotGiven);
  EXPECT_EQ(c.Count(kWhite), 9);
  vx::ReleaseObject(p);
}

}  // namespace
