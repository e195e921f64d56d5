// The sound device the Sound class plays through: buffers of embedded 8-bit
// mono samples at 22050 per second, and sound files played by the system.
// The system's device is DirectSound and the multimedia sound routines; where
// the machine has no output device it says so (Available) and plays nothing.
// Tests put a fake in its place that records what it is asked to do.
#pragma once
#include <cstdint>

namespace vx {

class SoundDevice {
 public:
  virtual ~SoundDevice() = default;
  virtual bool Available() = 0;
  // A buffer holding the samples; nil when none can be made (no device, 0
  // bytes, a failed lock).
  virtual void* MakeBuffer(const uint8_t* samples, uint32_t count) = 0;
  virtual void PlayBuffer(void* buffer, bool looping) = 0;
  virtual void StopBuffer(void* buffer) = 0;
  virtual bool BufferPlaying(void* buffer) = 0;
  virtual void ReleaseBuffer(void* buffer) = 0;
  // Files play one at a time, asynchronously; stopping silences any of them.
  virtual void PlayFile(const char* path, bool looping) = 0;
  virtual void StopFiles() = 0;
  // At shutdown: the device object is let go (once).
  virtual void Shutdown() {}
};

// The device in use: the system's unless a test set another (nil restores it).
SoundDevice* CurrentSoundDevice();
void SetSoundDevice(SoundDevice* device);
SoundDevice* SystemSoundDevice();

}  // namespace vx
