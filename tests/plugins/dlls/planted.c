/* A DLL planted beside the application under a plug-in's name: if anything
   ever loads it, it leaves a file saying so in the current folder. */
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  (void)instance;
  (void)reserved;
  if (reason == DLL_PROCESS_ATTACH) {
    HANDLE f = CreateFileA("planted-dll-was-loaded", GENERIC_WRITE, 0, 0, CREATE_ALWAYS, 0, 0);
    if (f != INVALID_HANDLE_VALUE) CloseHandle(f);
  }
  return TRUE;
}

__declspec(dllexport) void VOXAPluginMain(void* resolver) { (void)resolver; }
