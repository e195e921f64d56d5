// The NotePlayer control's instance and routines.
#pragma once
#include <cstddef>
#include <cstdint>

#include "runtime/entry/routine_prototypes.h"
#include "ui/windows/window_object.h"

namespace vx {

struct NotePlayerObject {
  ui::ControlObject control;
  int32_t channel;     // 88: the MIDI channel owned
  int32_t instrument;  // 92: the last program set
  uint8_t hasChannel;  // 96
  uint8_t pad[3];
};
static_assert(sizeof(NotePlayerObject) == 100, "NotePlayer instance size");
static_assert(offsetof(NotePlayerObject, channel) == 88, "NotePlayer: channel");
static_assert(offsetof(NotePlayerObject, instrument) == 92, "NotePlayer: Instrument");
static_assert(offsetof(NotePlayerObject, hasChannel) == 96, "NotePlayer: has channel");

void RegisterNotePlayerClass();

}  // namespace vx

