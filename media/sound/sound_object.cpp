// Sounds: the class record, playing and stopping through the device, the
// wave check of OpenAsSound and the embedded sounds of the application image.
#include "media/sound/sound_object.h"

#include <string>

#include "base/bytestream/stream.h"
#include "base/strings/string.h"
#include "files/folderitem/folder_item.h"
#include "media/movies/movie_object.h"
#include "media/sound/sound_device.h"
#include "media/sound/wave_check.h"
#include "runtime/loop/event_loop.h"
#include "runtime/objects/class_records.h"
#include "runtime/objects/objects.h"
#include "runtime/startup/startup.h"

namespace vx {

namespace {
ClassRecord* gSoundClass = nullptr;
SoundDevice* gDevice = nullptr;

SoundObject* AsSound(RuntimeObject* o) {
  if (o == nullptr || gSoundClass == nullptr || !ObjectIsa(o, gSoundClass)) return nullptr;
  return reinterpret_cast<SoundObject*>(o);
}

void SoundDestructor(RuntimeObject* o, ClassRecord*) {
  SoundObject* s = reinterpret_cast<SoundObject*>(o);
  if (s->buffer) {
    CurrentSoundDevice()->StopBuffer(s->buffer);
    CurrentSoundDevice()->ReleaseBuffer(s->buffer);
    s->buffer = nullptr;
  }
  if (s->file) ReleaseObject(s->file);
  s->file = nullptr;
}

void Play(RuntimeObject* o, bool looping) {
  SoundObject* s = AsSound(o);
  if (s == nullptr) return;
  SoundDevice* d = CurrentSoundDevice();
  if (s->file) {
    d->PlayFile(FolderItemPath(s->file).c_str(), looping);
    return;
  }
  if (s->buffer == nullptr && s->samples) s->buffer = d->MakeBuffer(s->samples, s->byteCount);
  if (s->buffer) d->PlayBuffer(s->buffer, looping);
}

// Project item kind 6: the byte count, then the samples.
bool SoundItem(const uint32_t* words, uint32_t wordCount, RuntimeObject** made) {
  if (wordCount < 1 || words[0] > (wordCount - 1) * 4) return false;
  *made = NewEmbeddedSound(reinterpret_cast<const uint8_t*>(words + 1), words[0]);
  return *made != nullptr;
}

void ReleaseSound() { CurrentSoundDevice()->Shutdown(); }

void AddMethod(ClassRecord* cls, const char* name, CodeAddress routine) {
  RuntimeString* s = str::makeC(name);
  AppendMethod(cls, s, routine);
  str::release(s);
}
}  // namespace

SoundDevice* CurrentSoundDevice() { return gDevice ? gDevice : SystemSoundDevice(); }
void SetSoundDevice(SoundDevice* device) { gDevice = device; }

void InstallMedia() {
  if (gSoundClass) return;
  RegisterBuiltInClasses();
  ClassRecord* cls = AttachBuiltInClass("Sound", sizeof(SoundObject), &SoundDestructor);
  AddMethod(cls, "Play", reinterpret_cast<CodeAddress>(&soundPlay));
  AddMethod(cls, "Stop", reinterpret_cast<CodeAddress>(&soundStop));
  AddMethod(cls, "PlayLooping", reinterpret_cast<CodeAddress>(&soundPlayLooping));
  AddMethod(cls, "IsPlaying", reinterpret_cast<CodeAddress>(&soundIsPlaying));
  gSoundClass = cls;
  SetProjectItemBuilder(6, &SoundItem);
  LoopServices().releaseSound = &ReleaseSound;
  InstallMovies();
}

RuntimeObject* NewEmbeddedSound(const uint8_t* samples, uint32_t count) {
  InstallMedia();
  RuntimeObject* o = CreateInstance(gSoundClass);
  if (o == nullptr) return nullptr;
  SoundObject* s = reinterpret_cast<SoundObject*>(o);
  s->samples = samples;
  s->byteCount = count;
  return o;
}

}  // namespace vx

extern "C" {

void soundPlay(RuntimeObject* s) { vx::Play(s, false); }
void soundPlayLooping(RuntimeObject* s) { vx::Play(s, true); }

// Without a buffer this silences whatever file sound is playing.
void soundStop(RuntimeObject* o) {
  vx::SoundObject* s = vx::AsSound(o);
  if (s == nullptr) return;
  if (s->buffer) vx::CurrentSoundDevice()->StopBuffer(s->buffer);
  else vx::CurrentSoundDevice()->StopFiles();
}

// A sound from a file has no buffer, so it answers false even while it plays.
uint32_t soundIsPlaying(RuntimeObject* o) {
  vx::SoundObject* s = vx::AsSound(o);
  return s && s->buffer && vx::CurrentSoundDevice()->BufferPlaying(s->buffer) ? 1 : 0;
}

// Only a wave file of a format a device plays gives a Sound; any other file
// (one that merely starts with "RIFF" included) answers nil, as a missing one.
RuntimeObject* FolderItemOpenSound(RuntimeObject* f) {
  if (f == nullptr) return nullptr;
  vx::InstallMedia();
  std::string path = vx::FolderItemPath(f);
  vx::FileStream* in = vx::FileStream::Open(path.c_str(), vx::FileStream::kReadOnly);
  if (in == nullptr) return nullptr;
  bool playable = vx::IsPlayableWave(in);
  in->Close();
  delete in;
  if (!playable) return nullptr;
  RuntimeObject* o = vx::CreateInstance(vx::gSoundClass);
  if (o == nullptr) return nullptr;
  vx::RetainObject(f);
  reinterpret_cast<vx::SoundObject*>(o)->file = f;
  return o;
}

}
