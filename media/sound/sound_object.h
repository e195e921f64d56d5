// The Sound class: embedded samples played through buffers of the sound
// device, or a wave file played by the system; project items of kind 6.
#pragma once
#include <cstddef>
#include <cstdint>

#include "runtime/entry/routine_prototypes.h"
#include "runtime/objects/object_layout.h"

namespace vx {

struct SoundObject {
  RuntimeObject header;
  uint32_t byteCount;       // of the embedded samples
  const uint8_t* samples;   // inside the loaded image, or nil
  void* buffer;             // the device's buffer, made on first play
  RuntimeObject* file;      // the FolderItem of a sound from a file, or nil
};
static_assert(sizeof(SoundObject) == 40, "Sound instance size");
static_assert(offsetof(SoundObject, byteCount) == 24, "Sound: byte count");
static_assert(offsetof(SoundObject, samples) == 28, "Sound: samples");
static_assert(offsetof(SoundObject, buffer) == 32, "Sound: buffer");
static_assert(offsetof(SoundObject, file) == 36, "Sound: file");

// A new Sound over embedded samples (kept where they are).
RuntimeObject* NewEmbeddedSound(const uint8_t* samples, uint32_t count);

// Registers the class, the maker of kind-6 project items, the shutdown step,
// and the Movie class with its kind-3 items.
void InstallMedia();

}  // namespace vx

extern "C" {
uint32_t soundIsPlaying(RuntimeObject* s);
}
