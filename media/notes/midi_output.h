// The MIDI output note players share: one open device while any player
// exists, sixteen channels handed out lowest first, and the short messages
// (status | data1 << 8 | data2 << 16) the players send. The system's device
// is MIDI output device 0; where the machine has none, opening fails and the
// players stay silent. Tests put a fake device in its place.
#pragma once
#include <cstdint>

namespace vx {

class MidiDevice {
 public:
  virtual ~MidiDevice() = default;
  virtual bool Open() = 0;
  virtual void Send(uint32_t word) = 0;
  virtual void Close() = 0;
};
MidiDevice* SystemMidiDevice();
// nil restores the system's device.
void SetMidiDevice(MidiDevice* device);

// A new player: the device opens for the first one; *channel is the lowest
// free of the sixteen, or -1 when the device is closed or all are taken.
void NotePlayerCreated(int32_t* channel);
// The player's channel (or -1) is freed; the last player closes the device.
void NotePlayerDestroyed(int32_t channel);
int32_t NotePlayersAlive();

uint32_t NoteWord(int32_t channel, int32_t note, int32_t velocity);  // note-off for velocity 0
uint32_t ProgramWord(int32_t channel, int32_t program);
// Sends a word on the open device (nothing when it is closed).
void SendMidi(uint32_t word);

}  // namespace vx
