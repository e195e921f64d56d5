// The shared MIDI output: the device, the channel table and the messages.
#include "media/notes/midi_output.h"

namespace vx {

namespace {
// Counts the living players and marks the channels they hold. Creation and destruction must pair
// up, since the count decides when the device opens and closes. After a failed open, further
// players get no channel until the count has returned to 0.
MidiDevice* gDevice = nullptr;
bool gOpen = false;
int32_t gPlayers = 0;
bool gTaken[16] = {};

MidiDevice* Device() { return gDevice ? gDevice : SystemMidiDevice(); }
}  // namespace

void SetMidiDevice(MidiDevice* device) { gDevice = device; }

void NotePlayerCreated(int32_t* channel) {
  *channel = -1;
  if (gPlayers == 0) gOpen = Device()->Open();
  ++gPlayers;
  if (!gOpen) return;
  for (int32_t c = 0; c < 16; ++c) {
    if (!gTaken[c]) {
      gTaken[c] = true;
      *channel = c;
      return;
    }
  }
}

void NotePlayerDestroyed(int32_t channel) {
  if (channel >= 0 && channel < 16) gTaken[channel] = false;
  if (gPlayers > 0) --gPlayers;
  if (gPlayers == 0 && gOpen) {
    Device()->Close();
    gOpen = false;
  }
}

int32_t NotePlayersAlive() { return gPlayers; }

// Channel 2, note 60, velocity 100 gives 0x92 | 0x3C00 | 0x640000 = 0x643C92; velocity 0 gives
// 0x403C82, a note-off with release velocity 64.
uint32_t NoteWord(int32_t channel, int32_t note, int32_t velocity) {
  uint32_t status = uint32_t(velocity != 0 ? 0x90 : 0x80) + uint32_t(channel);
  uint32_t second = velocity != 0 ? uint32_t(velocity) & 0xFF : 64;
  return status | ((uint32_t(note) & 0xFF) << 8) | (second << 16);
}

uint32_t ProgramWord(int32_t channel, int32_t program) {
  return (0xC0u + uint32_t(channel)) | ((uint32_t(program) & 0xFF) << 8);
}

void SendMidi(uint32_t word) {
  if (gOpen) Device()->Send(word);
}

}  // namespace vx
