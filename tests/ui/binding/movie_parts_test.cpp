// A movie player's bound parts: "getPlayAction" and "getStopAction" make
// action receivers that play and stop the player, reached through the
// player's getBoundPart as a binding record reaches them.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base/strings/string.h"
#include "media/movies/movie_object.h"
#include "media/movies/movie_player.h"
#include "media/sound/sound_object.h"
#include "runtime/binding/binding_interfaces.h"
#include "runtime/entry/routine_prototypes.h"
#include "runtime/objects/class_records.h"
#include "runtime/objects/objects.h"
#include "tests/media/fake_devices.h"
#include "tests/media/player_subclass.h"
#include "ui/windows/window_classes.h"

namespace vx {
// Plays and stops a movie player through its bound parts, with a fake movie library in place of
// real playback. The player is an instance of a subclass whose Play and Stop handlers write to a
// shared log, so the log shows that performing an action reached the player. Reference counts
// taken before and after show that each part keeps the player alive just as long as the part
// itself lives.
void InstallWindows();
void InstallControls();
void InstallMediaControls();
void InstallBinding();
}

namespace {
std::vector<std::string> gEvents;
void OnPlay(RuntimeObject*) { gEvents.push_back("Play"); }
void OnStop(RuntimeObject*) { gEvents.push_back("Stop"); }

// The name string is released here, but the part is handed to the caller, who has to release it.
// An unknown name gives null.
RuntimeObject* Part(RuntimeObject* player, const char* name) {
  RuntimeString* s = vx::str::makeC(name);
  RuntimeObject* part = vx::bind::GetBoundPart(player, s);
  vx::str::release(s);
  return part;
}
}  // namespace

TEST(MovieParts, PlayAndStopPartsPlayAndStopThePlayer) {
  vx::InstallMedia();
  vx::InstallWindows();
  vx::InstallControls();
  vx::InstallMediaControls();
  vx::InstallBinding();
  vx::ui::RegisterWindowAndControlClasses();
  mediatest::FakeMovies fake;
  vx::SetMovieLibrary(&fake);
  ClassRecord* mine = mediatest::PlayerSubclass(OnPlay, OnStop);
  ASSERT_NE(mine, nullptr);
  RuntimeObject* p = vx::CreateInstance(mine);
  RuntimeObject* movie = vx::CreateInstance(vx::FindClassC("Movie"));
  reinterpret_cast<vx::MovieObject*>(movie)->poolEntry = 7;
  mediaMovieSetter(p, 0, movie);
  ASSERT_TRUE(vx::Implements(p, vx::Interface::BindingPartInterface));
  RuntimeObject* play = Part(p, "getPlayAction");
  // Spelled in capitals to show that the part is found whatever the case of its name.
  RuntimeObject* stop = Part(p, "GETSTOPACTION");
  ASSERT_NE(play, nullptr);
  ASSERT_NE(stop, nullptr);
  EXPECT_EQ(std::string(vx::str::text(play->cls->name)), "MoviePlayerAction");
  EXPECT_EQ(Part(p, "getPauseAction"), nullptr);
  // The test's own reference plus one for each of the two parts; the refused pause name left none
  // behind.
  EXPECT_EQ(p->refCount, 3u);  // each part holds the player
  vx::bind::PerformAction(play);
  vx::bind::PerformAction(stop);
  EXPECT_EQ(gEvents, (std::vector<std::string>{"Play", "Stop"}));
  vx::ReleaseObject(play);
  vx::ReleaseObject(stop);
  // Back to the test's own reference, so the release that follows is the player's last.
  EXPECT_EQ(p->refCount, 1u);
  vx::ReleaseObject(p);
  vx::ReleaseObject(movie);
  // The fake is a local of this test, so the library pointer is cleared before it goes out of
  // scope.
  vx::SetMovieLibrary(nullptr);
}
