// The host build has no MIDI output: opening fails.
#include "media/notes/midi_output.h"

namespace vx {

namespace {
class NoMidi final : public MidiDevice {
 public:
  bool Open() override { return false; }
  void Send(uint32_t) override {}
  void Close() override {}
};
}  // namespace

MidiDevice* SystemMidiDevice() {
  static NoMidi device;
  return &device;
}

}  // namespace vx
