// Devices for the media tests that record what they are asked to do, one line
// a call, and play nothing.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "media/movies/movie_library.h"
#include "media/notes/midi_output.h"
#include "media/sound/sound_device.h"

namespace mediatest {

class FakeSound final : public vx::SoundDevice {
 public:
  std::vector<std::string> calls;
  bool playing = false;
  bool Available() override { return true; }
  void* MakeBuffer(const uint8_t* samples, uint32_t count) override {
    calls.push_back("buffer " + std::to_string(count));
    return count ? &buffer_ : nullptr;
  }
  void PlayBuffer(void*, bool looping) override {
    calls.push_back(looping ? "play looping" : "play");
    playing = true;
  }
  void StopBuffer(void*) override {
    calls.push_back("stop");
    playing = false;
  }
  bool BufferPlaying(void*) override { return playing; }
  void ReleaseBuffer(void*) override { calls.push_back("release"); }
  void PlayFile(const char* path, bool looping) override {
    calls.push_back(std::string(looping ? "file looping " : "file ") + path);
  }
  void StopFiles() override { calls.push_back("stop files"); }

 private:
  int buffer_ = 0;
};

class FakeMidi final : public vx::MidiDevice {
 public:
  std::vector<uint32_t> words;
  int opens = 0, closes = 0;
  bool openable = true;
  bool Open() override {
    ++opens;
    return openable;
  }
  void Send(uint32_t word) override { words.push_back(word); }
  void Close() override { ++closes; }
};

class FakeMovies final : public vx::MovieLibrary {
 public:
  std::vector<std::string> calls;
  bool Available() override { return true; }
  void* OpenFile(const char*) override { return &movie_; }
  void* OpenURL(const char*) override { return &movie_; }
  void* LoadPoolEntry(int32_t entry) override {
    calls.push_back("load " + std::to_string(entry));
    return &movie_;
  }
  void DisposeMovie(void*) override { calls.push_back("dispose movie"); }
  void BoxSize(void*, bool identity, int32_t* w, int32_t* h) override {
    *w = identity ? 320 : 640;
    *h = identity ? 240 : 480;
  }
  void* NewController(void*, int32_t flags, vx::MovieActionFilter filter, void* context) override {
    calls.push_back("controller " + std::to_string(flags));
    filter_ = filter;
    context_ = context;
    return &controller_;
  }
  void DisposeController(void*) override { calls.push_back("dispose controller"); }
  void Action(void*, int32_t action, intptr_t parameter) override {
    calls.push_back("action " + std::to_string(action) + " " + std::to_string(parameter));
    if (filter_) filter_(context_, action, parameter);
  }
  void Idle(void*) override { ++idles; }
  void BoundsSize(void*, int32_t* w, int32_t* h) override {
    *w = 640;
    *h = 16;
  }
  int idles = 0;

 private:
  int movie_ = 0, controller_ = 0;
  vx::MovieActionFilter filter_ = nullptr;
  void* context_ = nullptr;
};

}  // namespace mediatest
