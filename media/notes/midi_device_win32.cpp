// MIDI output device 0 through the multimedia routines.
#include <windows.h>

#include <mmsystem.h>

#include "media/notes/midi_output.h"

namespace vx {

namespace {
// Opens the output without a callback and passes it packed short messages. Open must succeed
// before Send or Close, because both use the handle it stores in out_.
class SystemMidi final : public MidiDevice {
 public:
  bool Open() override { return midiOutOpen(&out_, 0, 0, 0, CALLBACK_NULL) == MMSYSERR_NOERROR; }
  void Send(uint32_t word) override { midiOutShortMsg(out_, word); }
  void Close() override {
    midiOutClose(out_);
    out_ = nullptr;
  }

 private:
  HMIDIOUT out_ = nullptr;
};
}  // namespace

MidiDevice* SystemMidiDevice() {
  static SystemMidi device;
  return &device;
}

}  // namespace vx
