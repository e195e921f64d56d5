// The Movie class: a movie from a file, a URL or the application image's
// resource pool (project items of kind 3), and its sizes.
#pragma once
#include <cstddef>
#include <cstdint>

#include "runtime/entry/routine_prototypes.h"
#include "runtime/objects/object_layout.h"

namespace vx {

struct MovieObject {
  RuntimeObject header;
  int32_t poolEntry;  // for movies of the application image, else 0
  void* movie;        // the library's movie (files and URLs), else nil
  uint32_t reserved[2];
};
static_assert(sizeof(MovieObject) == 40, "Movie instance size");
static_assert(offsetof(MovieObject, poolEntry) == 24, "Movie: pool entry");
static_assert(offsetof(MovieObject, movie) == 28, "Movie: movie");

MovieObject* AsMovie(RuntimeObject* o);
// The library's movie for m: the one it holds, or a pool movie loaded now
// (*owned set: the caller disposes of it). nil when it cannot be had.
void* LoadMovie(MovieObject* m, bool* owned);
void InstallMovies();

}  // namespace vx

