// MoviePlayer: showing a movie (its controller and the settings it is made
// with), the action filter that queues events, their delivery, and idle time.
#include "media/movies/movie_player.h"

#include "media/movies/movie_library.h"
#include "media/movies/movie_object.h"
#include "runtime/loop/event_loop.h"
#include "runtime/objects/objects.h"
#include "ui/controls/classes/control_classes.h"
#include "ui/windows/window_routines.h"

namespace vx {

namespace {
// Each shown movie has a Shown record that ties a player to its library movie and controller; Show
// links it into gShown and Unshow removes it. When the library reports an action, Filter just
// queues an event kind in the record. Deliver runs the handlers later, once the library call has
// returned: after Play, after Stop and at each idle step. The idle task is registered while the
// list has records. The values here index the name table in Deliver.
enum EventKind : int32_t { kNoEvent = 0, kPlayEvent = 1, kStopEvent = 2, kSizeEvent = 3 };

// The queue is a ring of 16 kinds, with head the oldest and count the number waiting. The player
// is not retained, so its destructor has to remove the record; the movie is disposed of with the
// record only if ownsMovie is set.
struct Shown {
  Shown* next;
  bool ownsMovie;
  void* movie;
  void* controller;
  MoviePlayerObject* player;
  int32_t queue[16];
  int32_t head, count;
  int32_t lastQueued;
};
Shown* gShown = nullptr;

class MovieIdle final : public IdleTask {
 public:
  void Run() override { MoviesIdle(); }
};
MovieIdle gIdle;
bool gIdleRegistered = false;

ClassRecord* gPlayerClass = nullptr;

MoviePlayerObject* AsPlayer(RuntimeObject* o) {
  if (o == nullptr || gPlayerClass == nullptr || !ObjectIsa(o, gPlayerClass)) return nullptr;
  return reinterpret_cast<MoviePlayerObject*>(o);
}

// Actions 8 (play at a rate) and 55 (preroll and play) give Play for a rate
// other than 0 and Stop for 0; 26 gives ControllerSizeChanged. The action
// goes on to the library either way.
void Filter(void* context, int32_t action, intptr_t parameter) {
  Shown* s = static_cast<Shown*>(context);
  int32_t kind = kNoEvent;
  if (action == 8 || action == 55) kind = parameter != 0 ? kPlayEvent : kStopEvent;
  else if (action == 26) kind = kSizeEvent;
  // A kind equal to the last one queued is dropped, so two play actions at different nonzero rates
  // give one Play. A full queue drops the new event and keeps the older ones.
  if (kind == kNoEvent || kind == s->lastQueued || s->count == 16) return;
  // The slot wraps around: with head 14 and count 3 the event goes to 17 % 16 = 1.
  s->queue[(s->head + s->count) % 16] = kind;
  ++s->count;
  s->lastQueued = kind;
}

// Does nothing to the list when the player has no record, so it can be called at any time.
void Unshow(MoviePlayerObject* p) {
  for (Shown** at = &gShown; *at; at = &(*at)->next) {
    Shown* s = *at;
    if (s->player != p) continue;
    *at = s->next;
    MovieLibrary* lib = CurrentMovieLibrary();
    // The controller goes before its movie and before the record, since it was made on that movie
    // and its filter has the record as context.
    if (s->controller) lib->DisposeController(s->controller);
    if (s->ownsMovie) lib->DisposeMovie(s->movie);
    delete s;
    break;
  }
  p->shown = nullptr;
  if (gShown == nullptr && gIdleRegistered) {
    UnregisterIdleTask(&gIdle);
    gIdleRegistered = false;
  }
}

// The player must have no record yet, which mediaMovieSetter ensures by calling Unshow first.
// Without a movie or a library the player simply stays unshown.
void Show(MoviePlayerObject* p) {
  MovieObject* m = AsMovie(p->movie);
  MovieLibrary* lib = CurrentMovieLibrary();
  if (m == nullptr || !lib->Available()) return;
  bool owned = false;
  void* movie = LoadMovie(m, &owned);
  if (movie == nullptr) return;
  // The record is complete and linked before the controller is made, because Filter gets it as
  // context and may run during the calls below.
  Shown* s = new Shown{gShown, owned, movie, nullptr, p, {}, 0, 0, kNoEvent};
  gShown = s;
  p->shown = s;
  int32_t flags = p->controller == 0 ? 9 : p->controller == 1 ? 13 : 1;
  s->controller = lib->NewController(movie, flags, &Filter, s);
  if (s->controller) {
    // The bits are inverted: each one is set for a part that is switched off. With a border but no
    // step buttons and no speaker the value is 0 | 2 | 4 = 6.
    lib->Action(s->controller, 38, (p->border ? 0 : 1) | (p->hasStep ? 0 : 2) | (p->speaker ? 0 : 4));
    lib->Action(s->controller, 52, 0);
    // SetFlag can only store these flags while nothing is shown, so they are passed on here.
    if (p->looping) lib->Action(s->controller, 21, 1);
    if (p->palindrome) lib->Action(s->controller, 23, 1);
  }
  if (!gIdleRegistered) {
    RegisterIdleTask(&gIdle);
    gIdleRegistered = true;
  }
}

Shown* ShownOf(MoviePlayerObject* p) { return p ? static_cast<Shown*>(p->shown) : nullptr; }

// Handlers may replace the movie or close the window: the record is found
// again before every event.
void Deliver(MoviePlayerObject* p) {
  static const char* const kNames[] = {nullptr, "Play", "Stop", "ControllerSizeChanged"};
  RuntimeObject* o = &p->control.header;
  // Keeps the player alive through the loop even if a handler drops the last other reference to
  // it.
  RetainObject(o);
  for (Shown* s = ShownOf(p); s && s->count > 0; s = ShownOf(p)) {
    int32_t kind = s->queue[s->head];
    // The event leaves the queue before its handler runs, so a handler that calls Play or Stop,
    // and so Deliver again, does not get it twice. An event without a handler is used up as well.
    s->head = (s->head + 1) % 16;
    --s->count;
    HookEntry* h = FindEventHandlerByName(o, kNames[kind]);
    if (h && h->routine) reinterpret_cast<void (*)(RuntimeObject*)>(h->routine)(o);
  }
  ReleaseObject(o);
}

void PlayerDestructor(RuntimeObject* o, ClassRecord*) {
  MoviePlayerObject* p = reinterpret_cast<MoviePlayerObject*>(o);
  // The controller must be gone before the Movie is released, as that may dispose of the library
  // movie it uses.
  Unshow(p);
  if (p->movie) ReleaseObject(p->movie);
  p->movie = nullptr;
}

void SetFlag(RuntimeObject* o, uint8_t MoviePlayerObject::*field, int32_t action, uint32_t value) {
  MoviePlayerObject* p = AsPlayer(o);
  if (p == nullptr) return;
  // Only the low byte counts, and any nonzero one is stored as 1: 2 becomes 1, while 0x100 becomes
  // 0.
  uint8_t v = (value & 0xFF) ? 1 : 0;
  if (p->*field == v) return;
  p->*field = v;
  if (Shown* s = ShownOf(p)) {
    if (s->controller) CurrentMovieLibrary()->Action(s->controller, action, v);
  }
}

int32_t ControllerSize(RuntimeObject* o, bool width) {
  Shown* s = ShownOf(AsPlayer(o));
  if (s == nullptr || s->controller == nullptr) return 0;
  int32_t w = 0, h = 0;
  CurrentMovieLibrary()->BoundsSize(s->controller, &w, &h);
  return width ? w : h;
}

// The names must match those in Deliver, which finds handlers by name, and the number of entries
// is passed to the registration as 3.
EventTableEntry gPlayerEvents[] = {
    {0, "Play", nullptr, nullptr, 0, nullptr},
    {0, "Stop", nullptr, nullptr, 0, nullptr},
    {0, "ControllerSizeChanged", nullptr, nullptr, 0, nullptr},
};
const PropertyEntry gPlayerProperties[] = {
    {0, "Controller", &kIntegerType, G(paneIntGetter), S(paneIntSetter), int32_t(offsetof(MoviePlayerObject, controller))},
    {0, "Looping", &kBooleanType, G(paneBoolGetter), S(mediaControllerLoopingSetter),
     int32_t(offsetof(MoviePlayerObject, looping))},
    {0, "Palindrome", &kBooleanType, G(paneBoolGetter), S(mediaControllerPalindromeSetter),
     int32_t(offsetof(MoviePlayerObject, palindrome))},
    {0, "AutoResize", &kBooleanType, G(paneBoolGetter), S(paneBoolSetter), int32_t(offsetof(MoviePlayerObject, autoResize))},
    {0, "Border", &kBooleanType, G(paneBoolGetter), S(paneBoolSetter), int32_t(offsetof(MoviePlayerObject, border))},
    {0, "Speaker", &kBooleanType, G(paneBoolGetter), S(paneBoolSetter), int32_t(offsetof(MoviePlayerObject, speaker))},
    {0, "HasStep", &kBooleanType, G(paneBoolGetter), S(paneBoolSetter), int32_t(offsetof(MoviePlayerObject, hasStep))},
    {0, "Movie", nullptr, G(paneObjGetter), S(mediaMovieSetter), int32_t(offsetof(MoviePlayerObject, movie))},
    {0x1, "ControllerWidth", &kIntegerType, G(mediaControllerWidthGetter), nullptr, 0},
    {0x1, "ControllerHeight", &kIntegerType, G(mediaControllerHeightGetter), nullptr, 0},
    {0x1, "QTMovieController", &kIntegerType, G(mediaMovieControllerGetter), nullptr, 0},
};
}  // namespace

void RegisterMoviePlayerClass() {
  gPlayerClass = ui::RegisterControlClass("MoviePlayer", nullptr, sizeof(MoviePlayerObject), gPlayerEvents, 3,
                                          gPlayerProperties, int32_t(sizeof gPlayerProperties / sizeof gPlayerProperties[0]),
                                          nullptr, PlayerDestructor);
}

void MoviesIdle() {
  // Each shown movie once, by player, since delivery may change the list.
  for (Shown* s = gShown; s;) {
    MoviePlayerObject* p = s->player;
    if (s->controller) CurrentMovieLibrary()->Idle(s->controller);
    Deliver(p);
    // A handler may have removed the record or the player, so p is now only compared as an
    // address. If no record matches, next stays nil and this pass ends.
    Shown* next = nullptr;
    for (Shown* t = gShown; t; t = t->next) {
      if (t->player == p) next = t->next;
    }
    s = next;
  }
}

}  // namespace vx

using vx::AsPlayer;

extern "C" {

void RuntimeMediaPlay(RuntimeObject* o) {
  vx::MoviePlayerObject* p = AsPlayer(o);
  vx::Shown* s = vx::ShownOf(p);
  if (s == nullptr) return;
  // Any nonzero parameter makes Filter queue a Play; Deliver then runs its handler before this
  // routine returns.
  if (s->controller) vx::CurrentMovieLibrary()->Action(s->controller, 55, 0x10000);
  vx::Deliver(p);
}

void RuntimeMediaStop(RuntimeObject* o) {
  vx::MoviePlayerObject* p = AsPlayer(o);
  vx::Shown* s = vx::ShownOf(p);
  if (s == nullptr) return;
  if (s->controller) vx::CurrentMovieLibrary()->Action(s->controller, 8, 0);
  vx::Deliver(p);
}

// Setting the same movie again rebuilds the controller.
void mediaMovieSetter(RuntimeObject* o, int32_t, RuntimeObject* movie) {
  vx::MoviePlayerObject* p = AsPlayer(o);
  if (p == nullptr) return;
  // The old controller is torn down while the player still holds the old Movie, whose library
  // movie it may be using.
  vx::Unshow(p);
  // Retaining before releasing keeps the object alive when the same movie is set again and the
  // player has the only reference.
  if (movie) vx::RetainObject(movie);
  if (p->movie) vx::ReleaseObject(p->movie);
  p->movie = movie;
  vx::Show(p);
}

int32_t mediaControllerWidthGetter(RuntimeObject* o, int32_t) { return vx::ControllerSize(o, true); }
int32_t mediaControllerHeightGetter(RuntimeObject* o, int32_t) { return vx::ControllerSize(o, false); }

int32_t mediaMovieControllerGetter(RuntimeObject* o, int32_t) {
  vx::Shown* s = vx::ShownOf(AsPlayer(o));
  return s ? int32_t(reinterpret_cast<intptr_t>(s->controller)) : 0;
}
int32_t getMoviePlayerController(RuntimeObject* o) { return mediaMovieControllerGetter(o, 0); }

void mediaControllerLoopingSetter(RuntimeObject* o, int32_t, uint32_t value) {
  vx::SetFlag(o, &vx::MoviePlayerObject::looping, 21, value);
}
void mediaControllerPalindromeSetter(RuntimeObject* o, int32_t, uint32_t value) {
  vx::SetFlag(o, &vx::MoviePlayerObject::palindrome, 23, value);
}

}
