// What the communications tests share: the peer program started beside the
// test, the event loop pumped until a condition holds, and Socket and Serial
// objects of an application subclass whose handlers record their events.
#pragma once
#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

#include "base/strings/string.h"
#include "runtime/loop/event_loop.h"
#include "runtime/objects/object_layout.h"
#include "tests/files/runtime_strings.h"

namespace nettest {

using filestest::Arg;
using filestest::Take;

// Pattern byte i of the peer's streams.
inline unsigned char PatternByte(uint64_t i) { return static_cast<unsigned char>((i * 7 + i / 65536) & 0xFF); }

// The peer program, started with its part; Port() is the first line it printed.
class Peer {
 public:
  explicit Peer(const std::string& arguments);
  ~Peer();
  int Port() const { return port_; }
  // Waits for the peer to end; its exit code, or -1 if it did not end in time.
  int Wait(DWORD ms);

 private:
  PROCESS_INFORMATION process_ = {};
  int port_ = 0;
};

// Runs passes of the event loop (waiting for messages up to 10 ms at a time)
// until done() holds or ms have passed; true when it holds.
bool PumpUntil(const std::function<bool()>& done, DWORD ms = 20000);

// An application subclass of the named class whose event handlers append
// "Name;" to the object's log (Events()) and run the test's action for it.
struct Recorder {
  std::string events;
  std::function<void(RuntimeObject*, const std::string&)> onEvent;
};
RuntimeObject* NewRecordingObject(const char* className, Recorder* recorder);

// The engine process's private memory in bytes.
size_t PrivateBytes();

}  // namespace nettest
