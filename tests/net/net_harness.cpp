// The communications tests' harness: the peer process, the loop pump and the
// recording subclasses.
#include "tests/net/net_harness.h"

#include <psapi.h>

#include <cstdlib>
#include <map>

#include "runtime/objects/class_records.h"
#include "runtime/objects/objects.h"

#undef RegisterClass

namespace nettest {

namespace {
// Recorders are borrowed, not owned, so each must outlive the last event its object can raise.
// Record looks them up here because a hook receives only the object.
std::map<RuntimeObject*, Recorder*> gRecorders;
// One subclass per class name, kept for the whole run, so its hooks are added once however many
// objects are made.
std::map<std::string, ClassRecord*> gSubclasses;

// Without a separator, npos + 1 wraps to 0 and the bare file name remains.
std::string PeerPath() {
  char self[MAX_PATH];
  GetModuleFileNameA(nullptr, self, sizeof self);
  std::string path(self);
  return path.substr(0, path.find_last_of("\\/") + 1) + "net_peer.exe";
}

// Each Name yields its own plain function, which lets a hook taking only the object know which
// event fired.
template <const char* Name>
void Record(RuntimeObject* o) {
  auto it = gRecorders.find(o);
  if (it == gRecorders.end()) return;
  Recorder* r = it->second;
  // Logged before onEvent runs, so the action already sees its own event in the log.
  r->events += std::string(Name) + ";";
  if (r->onEvent) r->onEvent(o, Name);
}
constexpr char kConnected[] = "Connected";
constexpr char kDataAvailable[] = "DataAvailable";
constexpr char kError[] = "Error";
constexpr char kSendComplete[] = "SendComplete";

void AddHook(ClassRecord* cls, const char* name, void (*routine)(RuntimeObject*)) {
  RuntimeString* s = vx::str::makeC(name);
  vx::PrependHook(cls, s, reinterpret_cast<void*>(routine), 0);
  vx::str::release(s);
}

// Drops the entry as the object dies, since its address may be reused.
void Forget(RuntimeObject* o, ClassRecord*) { gRecorders.erase(o); }
}  // namespace

Peer::Peer(const std::string& arguments) {
  SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, TRUE};
  HANDLE readEnd = nullptr, writeEnd = nullptr;
  CreatePipe(&readEnd, &writeEnd, &sa, 0);
  // The peer inherits only the write end; the read end stays private to the test.
  SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdOutput = writeEnd;
  si.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  std::string command = "\"" + PeerPath() + "\" " + arguments;
  if (CreateProcessA(nullptr, &command[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &process_)) {
    std::string line;
    char c;
    DWORD got;
    while (ReadFile(readEnd, &c, 1, &got, nullptr) && got == 1 && c != '\n') line += c;
    // atoi stops at the carriage return that text-mode output puts before the newline.
    port_ = std::atoi(line.c_str());
  }
  CloseHandle(writeEnd);
  CloseHandle(readEnd);
}

Peer::~Peer() {
  // The handle stays null when CreateProcessA failed.
  if (!process_.hProcess) return;
  // A peer still serving a connection the test is done with is ended.
  if (WaitForSingleObject(process_.hProcess, 100) != WAIT_OBJECT_0) TerminateProcess(process_.hProcess, 2);
  CloseHandle(process_.hProcess);
  CloseHandle(process_.hThread);
}

int Peer::Wait(DWORD ms) {
  if (!process_.hProcess || WaitForSingleObject(process_.hProcess, ms) != WAIT_OBJECT_0) return -1;
  DWORD code = 0;
  GetExitCodeProcess(process_.hProcess, &code);
  return static_cast<int>(code);
}

bool PumpUntil(const std::function<bool()>& done, DWORD ms) {
  DWORD start = GetTickCount();
  while (!done()) {
    // Unsigned subtraction survives the tick counter's wrap: from 0xFFFFFFF0 to 0x10 is 32 ms.
    if (GetTickCount() - start > ms) return false;
    // The 10 ms cap gets done() and the deadline rechecked even when no message arrives.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    vx::RunLoopPass();
  }
  return true;
}

RuntimeObject* NewRecordingObject(const char* className, Recorder* recorder) {
  // A reference into the map: assigning cls below fills the cache, while an unknown class leaves
  // null and is looked up again next time.
  ClassRecord*& cls = gSubclasses[className];
  if (!cls) {
    ClassRecord* base = vx::FindClassC(className);
    if (!base) return nullptr;
    cls = vx::NewClassRecord("");
    cls->superclass = base;
    cls->instanceSize = base->instanceSize;
    cls->destructor = Forget;
    AddHook(cls, "Connected", Record<kConnected>);
    AddHook(cls, "DataAvailable", Record<kDataAvailable>);
    AddHook(cls, "Error", Record<kError>);
    AddHook(cls, "SendComplete", Record<kSendComplete>);
  }
  RuntimeObject* o = vx::CreateInstance(cls);
  gRecorders[o] = recorder;
  return o;
}

size_t PrivateBytes() {
  PROCESS_MEMORY_COUNTERS_EX counters = {};
  counters.cb = sizeof counters;
  GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                          sizeof counters);
  return counters.PrivateUsage;
}

}  // namespace nettest
