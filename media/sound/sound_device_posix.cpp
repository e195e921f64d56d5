// The host build has no sound output: its device says so and plays nothing.
#include "media/sound/sound_device.h"

namespace vx {

namespace {
class NoSoundDevice final : public SoundDevice {
 public:
  bool Available() override { return false; }
  void* MakeBuffer(const uint8_t*, uint32_t) override { return nullptr; }
  void PlayBuffer(void*, bool) override {}
  void StopBuffer(void*) override {}
  bool BufferPlaying(void*) override { return false; }
  void ReleaseBuffer(void*) override {}
  void PlayFile(const char*, bool) override {}
  void StopFiles() override {}
};
}  // namespace

SoundDevice* SystemSoundDevice() {
  static NoSoundDevice device;
  return &device;
}

}  // namespace vx
