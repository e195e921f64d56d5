// The MoviePlayer control: a movie shown with a controller of the movie
// library, whose actions become Play, Stop and ControllerSizeChanged events,
// delivered after Play and Stop and at each idle step.
#pragma once
#include <cstddef>
#include <cstdint>

#include "runtime/entry/routine_prototypes.h"
#include "ui/windows/window_object.h"

namespace vx {

struct MoviePlayerObject {
  ui::ControlObject control;
  int32_t controller;  // 88: 0 none, 1 badge, else the full controller
  uint8_t border, hasStep, speaker, autoResize, looping, palindrome;  // 92
  uint8_t pad[2];
  RuntimeObject* movie;  // 100
  void* shown;           // 104: the record while its movie is shown
};
static_assert(sizeof(MoviePlayerObject) == 108, "MoviePlayer instance size");
static_assert(offsetof(MoviePlayerObject, controller) == 88, "MoviePlayer: Controller");
static_assert(offsetof(MoviePlayerObject, border) == 92, "MoviePlayer: Border");
static_assert(offsetof(MoviePlayerObject, palindrome) == 97, "MoviePlayer: Palindrome");
static_assert(offsetof(MoviePlayerObject, movie) == 100, "MoviePlayer: Movie");

void RegisterMoviePlayerClass();
// Idle time for every shown controller and delivery of its events.
void MoviesIdle();

}  // namespace vx

