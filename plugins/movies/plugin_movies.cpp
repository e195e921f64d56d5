// The movie routines of the plug-in interface: the movie a Movie holds, and
// entering the movie layer (whether a movie library is there to be used).
#include "media/movies/movie_library.h"
#include "media/movies/movie_object.h"

extern "C" {

// 0 for a movie of the application image, which the Movie does not hold.
void* getMovieMovie(RuntimeObject* movie) {
  vx::MovieObject* m = movie ? vx::AsMovie(movie) : nullptr;
  return m ? m->movie : nullptr;
}

uint32_t VOXAenterMovies() { return vx::CurrentMovieLibrary()->Available() ? 1 : 0; }

}  // extern "C"
