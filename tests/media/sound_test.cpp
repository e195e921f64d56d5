// Sounds and movies against fake devices and against none: the calls the
// Sound class makes, which files OpenAsSound takes, the MIDI words and
// channels of note players, and Movie objects; with no device nothing
// crashes and the answers for a missing device hold.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/strings/string.h"
#include "files/folderitem/folder_item.h"
#include "media/movies/movie_object.h"
#include "media/notes/midi_output.h"
#include "media/sound/sound_object.h"
#include "runtime/objects/objects.h"
#include "tests/files/temp_folder.h"
#include "tests/media/fake_devices.h"

namespace {

using Calls = std::vector<std::string>;

struct Media : ::testing::Test {
  void SetUp() override {
    vx::InstallFolderItemClass();
    vx::InstallMedia();
  }
  void TearDown() override {
    vx::SetSoundDevice(nullptr);
    vx::SetMovieLibrary(nullptr);
  }
  std::string Write(const std::string& name, const std::string& bytes) {
    std::string path = dir / name;
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return path;
  }
  RuntimeObject* OpenSound(const std::string& path) {
    RuntimeObject* f = vx::NewFolderItem(path);
    RuntimeObject* s = FolderItemOpenSound(f);
    vx::ReleaseObject(f);
    return s;
  }
  filestest::TempFolder dir;
};

std::string Le32(uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }
std::string Le16(uint32_t v) { return std::string{char(v), char(v >> 8)}; }

// A wave file: format tag, channels, rate, bits, then `data` bytes.
std::string Wave(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, uint32_t data, bool list = false) {
  std::string fmt = Le16(tag) + Le16(channels) + Le32(rate) + Le32(rate * channels * bits / 8) +
                    Le16(channels * bits / 8) + Le16(bits);
  std::string body = "WAVE";
  if (list) body += "LIST" + Le32(3) + "abc" + std::string(1, '\0');
  body += "fmt " + Le32(16) + fmt + "data" + Le32(data) + std::string(data, '\x80');
  return "RIFF" + Le32(uint32_t(body.size())) + body;
}

TEST_F(Media, EmbeddedSoundsPlayThroughOneBufferMadeOnFirstPlay) {
  mediatest::FakeSound fake;
  vx::SetSoundDevice(&fake);
  static const uint8_t samples[100] = {};
  RuntimeObject* s = vx::NewEmbeddedSound(samples, 100);
  EXPECT_EQ(soundIsPlaying(s), 0u);
  soundPlay(s);
  EXPECT_EQ(soundIsPlaying(s), 1u);
  soundPlayLooping(s);
  soundStop(s);
  EXPECT_EQ(soundIsPlaying(s), 0u);
  vx::ReleaseObject(s);
  EXPECT_EQ(fake.calls, (Calls{"buffer 100", "play", "play looping", "stop", "stop", "release"}));

  // 0 bytes: the device makes no buffer and nothing plays.
  fake.calls.clear();
  RuntimeObject* empty = vx::NewEmbeddedSound(samples, 0);
  soundPlay(empty);
  soundStop(empty);  // no buffer: the file sounds are silenced
  vx::ReleaseObject(empty);
  EXPECT_EQ(fake.calls, (Calls{"buffer 0", "stop files"}));
}

TEST_F(Media, OpenAsSoundTakesOnlyWaveFilesADeviceCanPlay) {
  mediatest::FakeSound fake;
  vx::SetSoundDevice(&fake);
  std::string good = Write("good.wav", Wave(1, 1, 22050, 8, 10));
  RuntimeObject* s = OpenSound(good);
  ASSERT_NE(s, nullptr);
  soundPlay(s);
  soundPlayLooping(s);
  EXPECT_EQ(soundIsPlaying(s), 0u) << "a sound from a file never says it plays";
  soundStop(s);
  EXPECT_EQ(fake.calls, (Calls{"file " + good, "file looping " + good, "stop files"}));
  vx::ReleaseObject(s);
  RuntimeObject* listed = OpenSound(Write("list.wav", Wave(3, 2, 44100, 32, 8, true)));
  EXPECT_NE(listed, nullptr);
  vx::ReleaseObject(listed);

  std::string w = Wave(1, 1, 22050, 8, 10);
  std::string lying = w;
  lying.replace(40, 4, Le32(100000));  // data past the end
  const std::vector<std::string> refused = {
      "hello, not a sound",
      "RIFF" + Le32(4) + "JUNK",              // RIFF, but no wave
      "RIFF" + Le32(4) + "WAVE",              // no chunks
      Wave(2, 1, 22050, 8, 10),               // an ADPCM tag: not taken
      Wave(1, 0, 22050, 8, 10),               // no channels
      Wave(1, 1, 22050, 12, 10),              // 12 bits
      Wave(1, 1, 22050, 8, 0),                // no samples
      lying,
      w.substr(0, 30),
  };
  int n = 0;
  for (const std::string& bytes : refused) {
    EXPECT_EQ(OpenSound(Write("bad" + std::to_string(n) + ".wav", bytes)), nullptr) << n;
    ++n;
  }
  EXPECT_EQ(OpenSound(dir / "missing.wav"), nullptr);
  EXPECT_EQ(FolderItemOpenSound(nullptr), nullptr);
}

TEST_F(Media, WithoutADeviceSoundsAreSilentAndNothingFails) {
  // The system's device: none in the host build, and none on this machine.
  static const uint8_t samples[64] = {};
  RuntimeObject* s = vx::NewEmbeddedSound(samples, 64);
  soundPlay(s);
  soundPlayLooping(s);
  EXPECT_EQ(soundIsPlaying(s), 0u);
  soundStop(s);
  vx::ReleaseObject(s);
  RuntimeObject* f = OpenSound(Write("x.wav", Wave(1, 1, 22050, 8, 10)));
  ASSERT_NE(f, nullptr);
  soundPlay(f);
  soundStop(f);
  vx::ReleaseObject(f);
  soundPlay(nullptr);
  soundStop(nullptr);
}

TEST_F(Media, NotePlayersShareTheOutputAndOwnAChannelEach) {
  mediatest::FakeMidi midi;
  vx::SetMidiDevice(&midi);
  std::vector<int32_t> channels(17);
  for (int32_t& c : channels) vx::NotePlayerCreated(&c);
  EXPECT_EQ(midi.opens, 1);
  for (int32_t i = 0; i < 16; ++i) EXPECT_EQ(channels[size_t(i)], i) << "channel 9 is not skipped";
  EXPECT_EQ(channels[16], -1) << "the seventeenth player gets none";
  vx::NotePlayerDestroyed(channels[3]);
  vx::NotePlayerDestroyed(channels[16]);
  int32_t again = -2;
  vx::NotePlayerCreated(&again);
  EXPECT_EQ(again, 3);
  vx::NotePlayerDestroyed(again);
  for (int32_t i = 0; i < 16; ++i) {
    if (i != 3) vx::NotePlayerDestroyed(channels[size_t(i)]);
  }
  EXPECT_EQ(midi.closes, 1);
  EXPECT_EQ(vx::NotePlayersAlive(), 0);

  EXPECT_EQ(vx::NoteWord(2, 60, 100), 0x643C92u);
  EXPECT_EQ(vx::NoteWord(2, 60, 0), 0x403C82u) << "note-off with release velocity 64";
  EXPECT_EQ(vx::ProgramWord(15, 19), 0x13CFu);

  // A device that cannot open: players get no channel and send nothing.
  midi.openable = false;
  int32_t none = 0;
  vx::NotePlayerCreated(&none);
  EXPECT_EQ(none, -1);
  vx::SendMidi(vx::NoteWord(0, 60, 1));
  EXPECT_TRUE(midi.words.empty());
  vx::NotePlayerDestroyed(none);
  vx::SetMidiDevice(nullptr);
}

TEST_F(Media, MoviesOpenOnlyWhereAMovieLibraryIs) {
  RuntimeObject* f = vx::NewFolderItem(Write("m.mov", "moov"));
  EXPECT_EQ(FolderItemOpenMovie(f), nullptr) << "this platform has no movie library";
  RuntimeString* url = vx::str::makeC("http://127.0.0.1/m.mov");
  EXPECT_EQ(openURLMovie(url), nullptr);
  mediatest::FakeMovies fake;
  vx::SetMovieLibrary(&fake);
  RuntimeObject* m = FolderItemOpenMovie(f);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(movieWidthGetter(m, 0), 640);
  EXPECT_EQ(movieHeightGetter(m, 0), 480);
  EXPECT_EQ(movieBaseWidthGetter(m, 0), 320);
  EXPECT_EQ(movieBaseHeightGetter(m, 0), 240);
  vx::ReleaseObject(m);
  EXPECT_EQ(fake.calls, (Calls{"dispose movie"}));
  RuntimeObject* u = openURLMovie(url);
  EXPECT_NE(u, nullptr);
  vx::ReleaseObject(u);
  vx::SetMovieLibrary(nullptr);
  EXPECT_EQ(movieWidthGetter(nullptr, 0), 0);
  vx::str::release(url);
  vx::ReleaseObject(f);
}

}  // namespace
