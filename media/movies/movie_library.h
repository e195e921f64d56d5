// The movie library Movie and MoviePlayer work through: opening movies,
// their boxes, controllers with their actions, action filter, idle time and
// bounds. This platform has no movie library, so the system's answers "not
// available" and movies cannot be opened; tests put a fake in its place that
// records the calls and runs the filter for each action as a library would.
#pragma once
#include <cstdint>

namespace vx {

// Called by the library for every controller action, before it acts.
using MovieActionFilter = void (*)(void* context, int32_t action, intptr_t parameter);

class MovieLibrary {
 public:
  virtual ~MovieLibrary() = default;
  virtual bool Available() = 0;
  virtual void* OpenFile(const char* path) = 0;  // nil when it cannot
  virtual void* OpenURL(const char* url) = 0;
  virtual void* LoadPoolEntry(int32_t entry) = 0;
  virtual void DisposeMovie(void* movie) = 0;
  // The movie box's size, under the movie's matrix or the identity matrix.
  virtual void BoxSize(void* movie, bool identity, int32_t* width, int32_t* height) = 0;
  virtual void* NewController(void* movie, int32_t creationFlags, MovieActionFilter filter, void* context) = 0;
  virtual void DisposeController(void* controller) = 0;
  virtual void Action(void* controller, int32_t action, intptr_t parameter) = 0;
  virtual void Idle(void* controller) = 0;
  virtual void BoundsSize(void* controller, int32_t* width, int32_t* height) = 0;
};

MovieLibrary* CurrentMovieLibrary();
// nil restores the system's (which is not available here).
void SetMovieLibrary(MovieLibrary* library);

}  // namespace vx
