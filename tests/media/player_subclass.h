// A MoviePlayer subclass of a test's own whose Play and Stop events run the
// given routines.
#pragma once
#include <utility>

#include "base/strings/string.h"
#include "runtime/objects/class_records.h"

namespace mediatest {

inline ClassRecord* PlayerSubclass(void (*onPlay)(RuntimeObject*), void (*onStop)(RuntimeObject*)) {
  ClassRecord* player = vx::FindClassC("MoviePlayer");
  if (!player) return nullptr;
  ClassRecord* mine = vx::NewClassRecord("");
  mine->superclass = player;
  mine->instanceSize = player->instanceSize;
  for (auto [name, routine] : {std::pair<const char*, void*>{"Play", reinterpret_cast<void*>(onPlay)},
                               {"Stop", reinterpret_cast<void*>(onStop)}}) {
    RuntimeString* s = vx::str::makeC(name);
    vx::PrependHook(mine, s, routine, 0);
    vx::str::release(s);
  }
  return mine;
}

}  // namespace mediatest
