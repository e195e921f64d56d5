// Movies: the class, opening them through the movie library, the movies of
// the application image, and their sizes.
#include "media/movies/movie_object.h"

#include <string>

#include "base/strings/string.h"
#include "files/folderitem/folder_item.h"
#include "media/movies/movie_library.h"
#include "runtime/objects/class_records.h"
#include "runtime/objects/objects.h"
#include "runtime/startup/startup.h"

namespace vx {

namespace {
// Movie objects reach their library movie in two ways. Files and URLs are opened at once, and the
// object holds the handle until MovieDestructor disposes of it; a pool item holds just its entry
// number, and LoadMovie loads a fresh movie at each request. Calls go through CurrentMovieLibrary,
// so a library set by SetMovieLibrary is used from the next call on. A handle must therefore be
// disposed of under the library that made it.
ClassRecord* gMovieClass = nullptr;
MovieLibrary* gLibrary = nullptr;

// Stands in when no library is set, so callers need no nil check on the library itself.
class NoMovieLibrary final : public MovieLibrary {
 public:
  bool Available() override { return false; }
  void* OpenFile(const char*) override { return nullptr; }
  void* OpenURL(const char*) override { return nullptr; }
  void* LoadPoolEntry(int32_t) override { return nullptr; }
  void DisposeMovie(void*) override {}
  void BoxSize(void*, bool, int32_t* w, int32_t* h) override { *w = *h = 0; }
  void* NewController(void*, int32_t, MovieActionFilter, void*) override { return nullptr; }
  void DisposeController(void*) override {}
  void Action(void*, int32_t, intptr_t) override {}
  void Idle(void*) override {}
  void BoundsSize(void*, int32_t* w, int32_t* h) override { *w = *h = 0; }
};

void MovieDestructor(RuntimeObject* o, ClassRecord*) {
  MovieObject* m = reinterpret_cast<MovieObject*>(o);
  if (m->movie) CurrentMovieLibrary()->DisposeMovie(m->movie);
  m->movie = nullptr;
}

// Takes ownership of movie: if no instance can be created, the movie is disposed of here and the
// caller has nothing to clean up.
RuntimeObject* NewMovie(int32_t poolEntry, void* movie) {
  InstallMovies();
  RuntimeObject* o = CreateInstance(gMovieClass);
  if (o == nullptr) {
    if (movie) CurrentMovieLibrary()->DisposeMovie(movie);
    return nullptr;
  }
  MovieObject* m = reinterpret_cast<MovieObject*>(o);
  m->poolEntry = poolEntry;
  m->movie = movie;
  return o;
}

// Project item kind 3: the pool entry number; the movie is loaded when asked.
bool MovieItem(const uint32_t* words, uint32_t wordCount, RuntimeObject** made) {
  if (wordCount < 1) return false;
  *made = NewMovie(int32_t(words[0]), nullptr);
  return *made != nullptr;
}

// Measuring a pool movie loads it, reads its box and disposes of it again, so each size request
// costs a load. Anything that is not a Movie, or cannot be loaded, measures 0.
int32_t Size(RuntimeObject* o, bool identity, bool width) {
  MovieObject* m = AsMovie(o);
  if (m == nullptr || !CurrentMovieLibrary()->Available()) return 0;
  bool owned = false;
  void* movie = LoadMovie(m, &owned);
  if (movie == nullptr) return 0;
  int32_t w = 0, h = 0;
  CurrentMovieLibrary()->BoxSize(movie, identity, &w, &h);
  if (owned) CurrentMovieLibrary()->DisposeMovie(movie);
  return width ? w : h;
}
}  // namespace

MovieLibrary* CurrentMovieLibrary() {
  static NoMovieLibrary none;
  return gLibrary ? gLibrary : &none;
}
void SetMovieLibrary(MovieLibrary* library) { gLibrary = library; }

void InstallMovies() {
  // NewMovie calls this each time, so the class and the item builder are set up just once.
  if (gMovieClass) return;
  gMovieClass = AttachBuiltInClass("Movie", sizeof(MovieObject), &MovieDestructor);
  SetProjectItemBuilder(3, &MovieItem);
}

MovieObject* AsMovie(RuntimeObject* o) {
  if (o == nullptr || gMovieClass == nullptr || !ObjectIsa(o, gMovieClass)) return nullptr;
  return reinterpret_cast<MovieObject*>(o);
}

void* LoadMovie(MovieObject* m, bool* owned) {
  *owned = false;
  if (m->movie) return m->movie;
  // Entry 0 means the object has no pool movie, the value NewMovie gets for files and URLs.
  if (m->poolEntry == 0) return nullptr;
  void* movie = CurrentMovieLibrary()->LoadPoolEntry(m->poolEntry);
  *owned = movie != nullptr;
  return movie;
}

}  // namespace vx

extern "C" {

RuntimeObject* FolderItemOpenMovie(RuntimeObject* f) {
  if (f == nullptr || !vx::CurrentMovieLibrary()->Available()) return nullptr;
  void* movie = vx::CurrentMovieLibrary()->OpenFile(vx::FolderItemPath(f).c_str());
  return movie ? vx::NewMovie(0, movie) : nullptr;
}

RuntimeObject* openURLMovie(RuntimeString* url) {
  if (url == nullptr || !vx::CurrentMovieLibrary()->Available()) return nullptr;
  // The copy gives the library a zero-terminated string of exactly the text's length.
  std::string text(vx::str::text(url), size_t(vx::str::length(url)));
  void* movie = vx::CurrentMovieLibrary()->OpenURL(text.c_str());
  return movie ? vx::NewMovie(0, movie) : nullptr;
}

// The first flag picks the matrix (false for the movie's own, true for identity), the second picks
// width over height.
int32_t movieWidthGetter(RuntimeObject* m, int32_t) { return vx::Size(m, false, true); }
int32_t movieHeightGetter(RuntimeObject* m, int32_t) { return vx::Size(m, false, false); }
int32_t movieBaseWidthGetter(RuntimeObject* m, int32_t) { return vx::Size(m, true, true); }
int32_t movieBaseHeightGetter(RuntimeObject* m, int32_t) { return vx::Size(m, true, false); }

}
