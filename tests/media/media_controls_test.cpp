// The media controls as applications use them: note players send their MIDI
// words on their own channel, and a movie player turns Play and Stop into
// controller actions and its Play and Stop events, once each and in order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/strings/string.h"
#include "media/movies/movie_object.h"
#include "media/movies/movie_player.h"
#include "media/notes/midi_output.h"
#include "media/notes/note_player.h"
#include "media/sound/sound_object.h"
#include "runtime/objects/class_records.h"
#include "runtime/objects/objects.h"
#include "tests/media/fake_devices.h"
#include "tests/media/player_subclass.h"
#include "ui/windows/window_classes.h"

#undef RegisterClass

namespace vx {
void InstallMediaControls();
}

namespace {

using Calls = std::vector<std::string>;
std::vector<std::string> gEvents;

void OnPlay(RuntimeObject*) { gEvents.push_back("Play"); }
void OnStop(RuntimeObject*) { gEvents.push_back("Stop"); }

void Install() {
  vx::InstallMedia();
  vx::ui::RegisterWindowAndControlClasses();
  vx::InstallMediaControls();
}

TEST(MediaControls, NotePlayersSendOnTheirChannel) {
  Install();
  mediatest::FakeMidi midi;
  vx::SetMidiDevice(&midi);
  ClassRecord* cls = vx::FindClassC("NotePlayer");
  ASSERT_NE(cls, nullptr);
  RuntimeObject* a = vx::CreateInstance(cls);
  RuntimeObject* b = vx::CreateInstance(cls);
  notePlayerPlayNote(b, 60, 100);
  notePlayerPlayNote(b, 60, 0);
  notePlayerInstrumentSetter(a, 0, 0);  // already 0: nothing sent
  notePlayerInstrumentSetter(a, 0, 5);
  notePlayerInstrumentSetter(a, 0, 5);
  EXPECT_EQ(midi.words, (std::vector<uint32_t>{0x643C91, 0x403C81, 0x05C0}));
  EXPECT_EQ(reinterpret_cast<vx::NotePlayerObject*>(a)->instrument, 5);
  vx::ReleaseObject(a);
  vx::ReleaseObject(b);
  EXPECT_EQ(midi.closes, 1);
  vx::SetMidiDevice(nullptr);
  // No MIDI device here: a player stays silent and keeps its Instrument.
  RuntimeObject* c = vx::CreateInstance(cls);
  notePlayerPlayNote(c, 60, 100);
  notePlayerInstrumentSetter(c, 0, 9);
  EXPECT_EQ(reinterpret_cast<vx::NotePlayerObject*>(c)->instrument, 9);
  vx::ReleaseObject(c);
}

TEST(MediaControls, PlayThenStopRunsEachEventOnceInOrder) {
  Install();
  mediatest::FakeMovies fake;
  vx::SetMovieLibrary(&fake);
  ClassRecord* mine = mediatest::PlayerSubclass(OnPlay, OnStop);
  ASSERT_NE(mine, nullptr);
  RuntimeObject* p = vx::CreateInstance(mine);
  vx::MoviePlayerObject* o = reinterpret_cast<vx::MoviePlayerObject*>(p);
  o->looping = 1;
  RuntimeObject* f = vx::CreateInstance(vx::FindClassC("Movie"));
  reinterpret_cast<vx::MovieObject*>(f)->poolEntry = 7;
  mediaMovieSetter(p, 0, f);
  EXPECT_NE(mediaMovieControllerGetter(p, 0), 0);
  EXPECT_EQ(mediaControllerWidthGetter(p, 0), 640);
  EXPECT_EQ(mediaControllerHeightGetter(p, 0), 16);
  RuntimeMediaPlay(p);
  RuntimeMediaStop(p);
  EXPECT_EQ(gEvents, (Calls{"Play", "Stop"}));
  mediaControllerLoopingSetter(p, 0, 1);  // unchanged: nothing sent
  mediaControllerPalindromeSetter(p, 0, 1);
  vx::MoviesIdle();
  EXPECT_EQ(fake.idles, 1);
  EXPECT_EQ(fake.calls, (Calls{"load 7", "controller 9", "action 38 7", "action 52 0", "action 21 1",
                               "action 55 65536", "action 8 0", "action 23 1"}));
  // The same movie again rebuilds the controller; the loaded pool movie goes.
  fake.calls.clear();
  mediaMovieSetter(p, 0, f);
  EXPECT_EQ(fake.calls[0], "dispose controller");
  EXPECT_EQ(fake.calls[1], "dispose movie");
  EXPECT_EQ(fake.calls[3], "controller 9");
  vx::ReleaseObject(f);
  vx::ReleaseObject(p);
  vx::SetMovieLibrary(nullptr);

  // No movie library: a player stays empty and Play does nothing.
  gEvents.clear();
  RuntimeObject* q = vx::CreateInstance(mine);
  RuntimeObject* g = vx::CreateInstance(vx::FindClassC("Movie"));
  mediaMovieSetter(q, 0, g);
  RuntimeMediaPlay(q);
  EXPECT_TRUE(gEvents.empty());
  EXPECT_EQ(mediaMovieControllerGetter(q, 0), 0);
  EXPECT_EQ(mediaControllerWidthGetter(q, 0), 0);
  vx::ReleaseObject(g);
  vx::ReleaseObject(q);
}

}  // namespace
