// The movie routines plug-ins call: the movie a Movie holds (none for a
// movie of the application image) and entering the movie layer, which says
// whether a movie library is there.
#include <gtest/gtest.h>

#include "media/movies/movie_library.h"
#include "media/movies/movie_object.h"
#include "base/strings/string.h"
#include "runtime/objects/objects.h"
#include "tests/media/fake_devices.h"

extern "C" {
void* getMovieMovie(RuntimeObject* movie);
uint32_t VOXAenterMovies();
RuntimeObject* openURLMovie(RuntimeString* url);
}

namespace {

TEST(PluginMovies, TheMovieLayersHandles) {
  vx::InstallMovies();
  vx::SetMovieLibrary(nullptr);
  EXPECT_EQ(VOXAenterMovies(), 0u);  // this platform has no movie library
  EXPECT_EQ(getMovieMovie(nullptr), nullptr);
  mediatest::FakeMovies fake;
  vx::SetMovieLibrary(&fake);
  EXPECT_EQ(VOXAenterMovies(), 1u);
  RuntimeString* url = vx::str::makeC("http://127.0.0.1/a.mov");
  RuntimeObject* m = openURLMovie(url);
  vx::str::release(url);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(getMovieMovie(m), vx::AsMovie(m)->movie);
  EXPECT_NE(getMovieMovie(m), nullptr);
  vx::ReleaseObject(m);
  vx::SetMovieLibrary(nullptr);
}

}  // namespace
