// The NotePlayer control: a control without a pane that owns a channel of
// the shared MIDI output while its object lives.
#include "media/notes/note_player.h"

#include "media/notes/midi_output.h"
#include "runtime/objects/class_records.h"
#include "runtime/objects/objects.h"
#include "ui/controls/classes/control_classes.h"
#include "ui/windows/window_classes.h"
#include "ui/windows/window_routines.h"

namespace vx {

namespace {
// The constructor claims a channel and the destructor gives it back, so each player sends on its
// own channel for as long as it lives. Both routines check hasChannel first, and a player without
// one stays silent. Objects of other classes are ignored.
NotePlayerObject* AsNotePlayer(RuntimeObject* o) {
  // The lookup runs once and its result is kept, even nil, so the class must be registered before
  // the first call.
  static ClassRecord* cls = FindClassC("NotePlayer");
  if (o == nullptr || cls == nullptr || !ObjectIsa(o, cls)) return nullptr;
  return reinterpret_cast<NotePlayerObject*>(o);
}

const PropertyEntry gNotePlayerProperties[] = {
    {0, "Instrument", &kIntegerType, G(paneIntGetter), S(notePlayerInstrumentSetter),
     int32_t(offsetof(NotePlayerObject, instrument))},
};

void NotePlayerConstructor(RuntimeObject* o, ClassRecord*) {
  NotePlayerObject* p = reinterpret_cast<NotePlayerObject*>(o);
  int32_t channel = -1;
  NotePlayerCreated(&channel);
  p->hasChannel = channel >= 0;
  // Without a channel the field reads 0, which is also a real channel; hasChannel tells the two
  // apart.
  p->channel = channel >= 0 ? channel : 0;
}

void NotePlayerDestructor(RuntimeObject* o, ClassRecord*) {
  NotePlayerObject* p = reinterpret_cast<NotePlayerObject*>(o);
  // Passing -1 avoids freeing channel 0 while another player holds it.
  NotePlayerDestroyed(p->hasChannel ? p->channel : -1);
  p->hasChannel = 0;
}
}  // namespace

void RegisterNotePlayerClass() {
  ClassRecord* cls = ui::RegisterControlClass("NotePlayer", ui::ControlClass(), sizeof(NotePlayerObject), nullptr,
                                              0, gNotePlayerProperties, 1, nullptr, NotePlayerDestructor);
  cls->constructor = NotePlayerConstructor;
}

}  // namespace vx

extern "C" {

void notePlayerPlayNote(RuntimeObject* o, int32_t note, int32_t velocity) {
  vx::NotePlayerObject* p = vx::AsNotePlayer(o);
  if (p && p->hasChannel) vx::SendMidi(vx::NoteWord(p->channel, note, velocity));
}

// The value is kept even when the player has no channel to send it on.
void notePlayerInstrumentSetter(RuntimeObject* o, int32_t, int32_t value) {
  vx::NotePlayerObject* p = vx::AsNotePlayer(o);
  // Setting the current value again sends nothing.
  if (p == nullptr || p->instrument == value) return;
  p->instrument = value;
  if (p->hasChannel) vx::SendMidi(vx::ProgramWord(p->channel, value));
}

}
