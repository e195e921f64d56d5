// The system's sound device: DirectSound, loaded when first needed, for the
// embedded samples, and PlaySoundA for files. On a machine without an output
// device DirectSound cannot be made and no file is handed to PlaySoundA, so
// nothing plays and nothing fails loudly.
#include <windows.h>

#include <mmsystem.h>
#include <dsound.h>

#include <cstring>

#include "media/sound/sound_device.h"

namespace vx {

namespace {
using DirectSoundCreateRoutine = HRESULT(WINAPI*)(LPCGUID, LPDIRECTSOUND*, LPUNKNOWN);

class SystemDevice final : public SoundDevice {
 public:
  bool Available() override { return waveOutGetNumDevs() > 0; }

  void* MakeBuffer(const uint8_t* samples, uint32_t count) override {
    if (count == 0 || !Open()) return nullptr;
    WAVEFORMATEX format;
    std::memset(&format, 0, sizeof format);
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 1;
    format.nSamplesPerSec = 22050;
    format.nAvgBytesPerSec = 22050;
    format.nBlockAlign = 1;
    format.wBitsPerSample = 8;
    DSBUFFERDESC desc;
    std::memset(&desc, 0, sizeof desc);
    desc.dwSize = 20;
    desc.dwBufferBytes = count;
    desc.lpwfxFormat = &format;
    IDirectSoundBuffer* buffer = nullptr;
    if (FAILED(sound_->CreateSoundBuffer(&desc, &buffer, nullptr))) return nullptr;
    void *a = nullptr, *b = nullptr;
    DWORD na = 0, nb = 0;
    if (SUCCEEDED(buffer->Lock(0, count, &a, &na, &b, &nb, 0))) {
      std::memcpy(a, samples, na < count ? na : count);
      buffer->Unlock(a, na, b, nb);
    }
    return buffer;
  }
  void PlayBuffer(void* b, bool looping) override {
    static_cast<IDirectSoundBuffer*>(b)->Play(0, 0, looping ? DSBPLAY_LOOPING : 0);
  }
  void StopBuffer(void* b) override { static_cast<IDirectSoundBuffer*>(b)->Stop(); }
  bool BufferPlaying(void* b) override {
    DWORD status = 0;
    return SUCCEEDED(static_cast<IDirectSoundBuffer*>(b)->GetStatus(&status)) && (status & DSBSTATUS_PLAYING);
  }
  void ReleaseBuffer(void* b) override { static_cast<IDirectSoundBuffer*>(b)->Release(); }

  // The file is named as a file, and a file that cannot be played plays
  // nothing rather than the system's default sound.
  void PlayFile(const char* path, bool looping) override {
    if (!Available()) return;
    PlaySoundA(path, nullptr, SND_ASYNC | SND_FILENAME | SND_NODEFAULT | (looping ? SND_LOOP : 0));
  }
  void StopFiles() override {
    if (Available()) PlaySoundA(nullptr, nullptr, SND_ASYNC);
  }
  void Shutdown() override {
    if (sound_) sound_->Release();
    sound_ = nullptr;
  }

 private:
  bool Open() {
    if (sound_) return true;
    if (tried_) return false;
    tried_ = true;
    HMODULE dll = LoadLibraryA("dsound.dll");
    auto create = dll ? reinterpret_cast<DirectSoundCreateRoutine>(
                            reinterpret_cast<void*>(GetProcAddress(dll, "DirectSoundCreate")))
                      : nullptr;
    if (create == nullptr || FAILED(create(nullptr, &sound_, nullptr))) {
      sound_ = nullptr;
      return false;
    }
    sound_->SetCooperativeLevel(Window(), DSSCL_NORMAL);
    return true;
  }
  // A hidden window of its own for the cooperative level.
  HWND Window() {
    WNDCLASSA wc;
    std::memset(&wc, 0, sizeof wc);
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "VXSoundWnd";
    RegisterClassA(&wc);
    return CreateWindowExA(0, "VXSoundWnd", "", 0, -100, -100, 20, 20, nullptr, nullptr, wc.hInstance, nullptr);
  }
  IDirectSound* sound_ = nullptr;
  bool tried_ = false;
};
}  // namespace

SoundDevice* SystemSoundDevice() {
  static SystemDevice device;
  return &device;
}

}  // namespace vx
