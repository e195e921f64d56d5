// The plug-in benchmarks, under Wine:
//   plugins_startup: an application carrying twenty plug-ins, from process
//     start to its exit right after start-up (each DLL checked or written in
//     its folder, loaded and registered), against a bare program that loads
//     the same twenty DLLs with LoadLibrary and calls each entry.
//   plugins_startup_share: the same application with its twenty plug-ins
//     against itself packed without them: what the plug-ins add to the
//     engine's own start-up.
//   plugins_bound_call: 1,000,000 calls of a plug-in's global method through
//     the application's bound import, against as many direct calls of the
//     same DLL function (both timed inside the application, one run).
#include <windows.h>

#include <cstdio>
#include <string>

#include "bench/bench.h"

namespace {

std::string Here() {
  char path[MAX_PATH];
  GetModuleFileNameA(nullptr, path, sizeof path);
  std::string p = path;
  return p.substr(0, p.find_last_of('\\'));
}

// Runs the command line to its end; its standard output.
std::string Run(const std::string& command, bool* ok) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE read, write;
  CreatePipe(&read, &write, &inherit, 1 << 16);
  SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOA si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdOutput = write;
  si.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION pi{};
  std::string line = command;
  *ok = CreateProcessA(nullptr, &line[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi) != 0;
  CloseHandle(write);
  std::string out;
  char buffer[512];
  DWORD got;
  while (ReadFile(read, buffer, sizeof buffer, &got, nullptr) && got) out.append(buffer, got);
  CloseHandle(read);
  if (*ok) {
    WaitForSingleObject(pi.hProcess, INFINITE);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
  }
  return out;
}

// The application's plug-in folder: where its first run wrote the DLLs.
std::string PluginFolder() {
  char local[MAX_PATH];
  if (!GetEnvironmentVariableA("LOCALAPPDATA", local, sizeof local)) return "";
  std::string root = std::string(local) + "\\vxrt\\plugins\\";
  WIN32_FIND_DATAA f;
  std::string newest;
  FILETIME newestTime{};
  HANDLE h = FindFirstFileA((root + "plugin_bench_app-*").c_str(), &f);
  if (h == INVALID_HANDLE_VALUE) return "";
  do {
    if (CompareFileTime(&f.ftLastWriteTime, &newestTime) >= 0) {
      newestTime = f.ftLastWriteTime;
      newest = root + f.cFileName;
    }
  } while (FindNextFileA(h, &f));
  FindClose(h);
  return newest;
}

}  // namespace

int main() {
  std::string app = "\"" + Here() + "\\plugin_bench_app.exe\"";
  bool ok;
  // Settled first: the first run writes the DLLs; every timed run finds them.
  Run(app + " start", &ok);
  std::string folder = PluginFolder();
  if (!ok || folder.empty()) {
    std::printf("bench: the plug-in application did not run\n");
    return 1;
  }
  std::string bare = "\"" + Here() + "\\bare_loader.exe\" \"" + folder + "\"";
  double ours = bench::Time([&] { Run(app + " start", &ok); });
  double theirs = bench::Time([&] { Run(bare, &ok); });
  bench::Report("plugins_startup_20", ours, "LoadLibrary", theirs);
  std::string plain = "\"" + Here() + "\\plugin_bench_plain.exe\" start";
  double engineAlone = bench::Time([&] { Run(plain, &ok); });
  bench::Report("plugins_startup_share", ours, "no plug-ins", engineAlone);

  std::string out = Run(app + " calls", &ok);
  unsigned long long imported = 0, direct = 0, sum = 0;
  if (std::sscanf(out.c_str(), "calls %llu %llu %llu", &imported, &direct, &sum) != 3 || sum != 2000000) {
    std::printf("bench: the calls run printed \"%s\"\n", out.c_str());
    return 1;
  }
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  bench::Report("plugins_bound_call_1M", double(imported) / frequency.QuadPart, "direct call",
                double(direct) / frequency.QuadPart);
  return 0;
}
