// The application image's project items that carry media and pictures are
// built at start-up, so RuntimeProjectObject answers them: kind 6 a Sound
// over the embedded samples, kind 3 a Movie holding its pool entry, and (in
// the product) kind 1 a Picture over the stored pixels with its Transparent.
#include <gtest/gtest.h>

#include <cstring>

#include "media/movies/movie_object.h"
#include "media/sound/sound_object.h"
#include "runtime/loader/image_bounds.h"
#include "runtime/objects/class_records.h"
#include "runtime/objects/class_table.h"
#include "runtime/objects/objects.h"
#include "runtime/startup/startup.h"
#include "tests/core/image_builder.h"
#include "tests/media/fake_devices.h"
#if VX_WIN32
#include "graphics/pictures/picture_object.h"
#include "tests/graphics/canvas_fixture.h"
#endif

namespace {

struct ProjectItems : ::testing::Test {
  coretest::DataSectionBuilder data;
  void SetUp() override {
    vx::InstallMedia();
#if VX_WIN32
    vx::InstallPictures();
#endif
    vx::SetImageSections(data.data(), 4, data.data(), 65536);
  }
  void TearDown() override {
    vx::ResetProjectObjectTable(0);
    vx::ResetStartupState();
    vx::SetSoundDevice(nullptr);
  }
  // Builds a descriptor of no classes and these items, as start-up does.
  bool Build(const std::vector<uint32_t>& items) {
    std::vector<uint32_t> w = {0, uint32_t(items.size())};
    w.insert(w.end(), items.begin(), items.end());
    const void* d = reinterpret_cast<const void*>(uintptr_t(data.Words(w)));
    RuntimeString* problem = nullptr;
    return vx::BuildApplicationClasses(d, &problem) && vx::BuildProjectItems(d, &problem);
  }
};

TEST_F(ProjectItems, SoundsAndMoviesAreProjectObjects) {
  uint32_t sound = data.Words({6, 5, 0x04030201, 0x05});
  uint32_t movie = data.Words({3, 7});
  ASSERT_TRUE(Build({sound, movie}));
  RuntimeObject* s = RuntimeProjectObject(1);
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(vx::ObjectIsa(s, vx::FindClassC("Sound")));
  mediatest::FakeSound fake;
  vx::SetSoundDevice(&fake);
  soundPlay(s);
  EXPECT_EQ(fake.calls, (std::vector<std::string>{"buffer 5", "play"}));
  RuntimeObject* m = RuntimeProjectObject(2);
  ASSERT_NE(vx::AsMovie(m), nullptr);
  EXPECT_EQ(vx::AsMovie(m)->poolEntry, 7);
  vx::ReleaseObject(m);
  vx::ReleaseObject(s);
  vx::ResetProjectObjectTable(0);  // the sound's buffer goes back to the fake that made it
}

TEST_F(ProjectItems, SamplesPastTheImageAreRefused) {
  EXPECT_FALSE(Build({data.Words({6, 0x10000000, 0})}));
}

#if VX_WIN32
TEST_F(ProjectItems, StoredPicturesAreProjectObjects) {
  // 2 by 1, 16 bits: white and red; Transparent 1.
  uint32_t item = data.Words({1, 1, 16, 2, 1, 4, 0x7C007FFF});
  ASSERT_TRUE(Build({item}));
  RuntimeObject* p = RuntimePictureReference(1);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(pictureWidthGetter(p, 0), 2);
  EXPECT_EQ(pictureTransparentGetter(p, 0), 1);
  vxtest::OffscreenCanvas c(2, 1);
  c.Clear(0x0000FF);
  RuntimeGraphicsDrawPicture(c.g(), p, 0, 0, -10000, -10000, -10000, -10000, -10000, -10000);
  EXPECT_EQ(c.At(0, 0), 0x0000FFu) << "white left out";
  EXPECT_EQ(c.At(1, 0), 0xFF0000u);
  vx::ReleaseObject(p);
  EXPECT_FALSE(Build({data.Words({1, 0, 16, 100, 100, 4, 0})})) << "fewer pixels than the size needs";
  EXPECT_FALSE(Build({data.Words({1, 0, 16, 1000, 1000, 2000000, 0})})) << "pixels past the image";
}
#endif

}  // namespace
