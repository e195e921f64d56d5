// Serial ports for real: COM1 is a pseudo-terminal whose other side is the
// peer in serial_pty_test.py, which starts one case at a time (each case names
// the part the peer plays). The routines are called as compiled code calls
// them; the peer checks the line settings it sees.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <string>

#include "net/net_layer.h"
#include "net/serial/serial_class.h"
#include "net/serial/serial_object.h"
#include "runtime/objects/objects.h"
#include "tests/net/net_harness.h"

extern "C" void objSetter(RuntimeObject* object, int32_t offset, RuntimeObject* value);

using namespace nettest;
using vx::net::AsSerial;
using vx::net::AsSerialPort;

namespace {

struct SerialTest : ::testing::Test {
  void SetUp() override { vx::InstallNet(); }
  void TearDown() override {
    for (RuntimeObject* o : made) vx::ReleaseObject(o);
  }
  RuntimeObject* NewSerial(Recorder* r, int16_t baud, int16_t stop) {
    RuntimeObject* o = NewRecordingObject("Serial", r);
    AsSerial(o)->baud = baud;
    AsSerial(o)->bits = 3;
    AsSerial(o)->stop = stop;
    AsSerial(o)->parity = 0;
    AsSerial(o)->port = 0;
    made.push_back(o);
    return o;
  }
  std::vector<RuntimeObject*> made;
};

std::string AllByteValues() {
  std::string s;
  for (int b = 0; b < 256; ++b) s += static_cast<char>(b);
  return s;
}

// Peer: echo. Two openings with different settings, each sending every byte
// value and reading it back; the peer records the line settings of each.
TEST_F(SerialTest, BytesPassBothWaysAtTheSettingsAsked) {
  struct Case {
    int16_t baud, stop;
  } cases[] = {{8, 2}, {-1, 0}};  // 9600 with two stop bits; out of the table: 57600, one
  for (const Case& c : cases) {
    Recorder r;
    std::string got;
    r.onEvent = [&](RuntimeObject* o, const std::string& e) {
      if (e == "DataAvailable") got += Take(serialReadAll(o));
    };
    RuntimeObject* s = NewSerial(&r, c.baud, c.stop);
    // Writing opens a closed port first.
    ASSERT_TRUE(serialWrite(s, Arg(AllByteValues())) & 0xFF);
    EXPECT_EQ(AsSerial(s)->open, 1);
    EXPECT_NE(AsSerial(s)->driverHandle, -1);
    ASSERT_TRUE(PumpUntil([&] { return got.size() >= 256; }, 10000)) << got.size();
    EXPECT_TRUE(got == AllByteValues());
    EXPECT_NE(r.events.find("DataAvailable;"), std::string::npos);
    serialClose(s);
    EXPECT_EQ(AsSerial(s)->driverHandle, -1);
    EXPECT_EQ(AsSerial(s)->open, 0);
  }
}

// Peer: echo. Reads through serialRead and the buffer's edges.
TEST_F(SerialTest, ReadsTakeFromTheFrontOfLookahead) {
  Recorder r;
  RuntimeObject* s = NewSerial(&r, 13, 0);
  ASSERT_TRUE(serialOpen(s) & 0xFF);
  ASSERT_TRUE(serialOpen(s) & 0xFF);  // already open
  ASSERT_TRUE(serialWrite(s, Arg("0123456789")) & 0xFF);
  ASSERT_TRUE(PumpUntil([&] { return vx::str::length(AsSerial(s)->lookahead) >= 10; }, 10000));
  EXPECT_EQ(Take(serialRead(s, 0)), "");
  EXPECT_EQ(Take(serialRead(s, 3)), "012");
  EXPECT_EQ(Take(serialRead(s, 100)), "3456789");
  ASSERT_TRUE(serialWrite(s, Arg("abc")) & 0xFF);
  ASSERT_TRUE(PumpUntil([&] { return vx::str::length(AsSerial(s)->lookahead) >= 3; }, 10000));
  serialFlush(s);
  EXPECT_EQ(AsSerial(s)->lookahead, nullptr);
}

// Peer: echo. Only device names open; a SerialPort names its device.
TEST_F(SerialTest, ASerialPortOpensItsDeviceAndPathsAreRefused) {
  EXPECT_EQ(getSerialPortCount(), 4);
  EXPECT_EQ(getSerialPort(4), nullptr);
  EXPECT_EQ(getSerialPort(-1), nullptr);
  RuntimeObject* first = getSerialPort(0);
  ASSERT_NE(first, nullptr);
  made.push_back(first);
  EXPECT_EQ(std::string(vx::str::text(AsSerialPort(first)->inputDriverName)), "COM1");
  EXPECT_EQ(AsSerialPort(first)->maximumSpeed, 115200);
  Recorder r;
  RuntimeObject* s = NewSerial(&r, 13, 0);
  AsSerial(s)->port = 3;  // ignored once a SerialPort is assigned
  objSetter(s, 52, first);
  EXPECT_TRUE(serialOpen(s) & 0xFF);
  serialClose(s);
  for (const char* path : {"\\\\.\\COM1", "..\\COM1", "C:\\windows\\win.ini", "COM1:", "/dev/ptmx", ""}) {
    RuntimeObject* port = getSerialPort(0);
    vx::str::release(AsSerialPort(port)->inputDriverName);
    AsSerialPort(port)->inputDriverName = vx::str::makeC(path);
    objSetter(s, 52, port);
    vx::ReleaseObject(port);
    EXPECT_FALSE(serialOpen(s) & 0xFF) << path;
    EXPECT_FALSE(serialWrite(s, Arg("x")) & 0xFF) << path;
  }
}

// Asks the window a message every 50 ms from another thread, allowing a second
// for each answer.
struct Probe {
  HWND window;
  std::atomic<int> asked{0}, answered{0};
  std::atomic<bool> stop{false};
};
DWORD WINAPI AskWindow(void* p) {
  Probe* probe = static_cast<Probe*>(p);
  while (!probe->stop) {
    DWORD_PTR result;
    ++probe->asked;
    if (SendMessageTimeoutA(probe->window, WM_NULL, 0, 0, SMTO_NORMAL, 1000, &result)) ++probe->answered;
    Sleep(50);
  }
  return 0;
}

// Peer: flood. The peer never stops sending: the window still answers within a
// second, whether the application reads or not, and Lookahead stays bounded.
TEST_F(SerialTest, AFloodingPeerDoesNotFreezeTheWindow) {
  WNDCLASSA wc = {};
  wc.lpfnWndProc = DefWindowProcA;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "SerialProbeWindow";
  RegisterClassA(&wc);
  HWND window = CreateWindowA("SerialProbeWindow", "probe", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(window, nullptr);
  Recorder r;
  bool reading = false;
  size_t taken = 0;
  int32_t largest = 0;
  r.onEvent = [&](RuntimeObject* o, const std::string& e) {
    int32_t n = vx::str::length(AsSerial(o)->lookahead);
    if (n > largest) largest = n;
    if (e == "DataAvailable" && reading) taken += Take(serialReadAll(o)).size();
  };
  RuntimeObject* s = NewSerial(&r, 13, 0);
  ASSERT_TRUE(serialOpen(s) & 0xFF);
  Probe probe;
  probe.window = window;
  HANDLE thread = CreateThread(nullptr, 0, AskWindow, &probe, 0, nullptr);
  for (bool read : {false, true}) {
    reading = read;
    // What arrived unread was announced before: the application takes it first.
    if (read) taken += Take(serialReadAll(s)).size();
    DWORD start = GetTickCount();
    // The loop itself, as RuntimeRun runs it.
    while (GetTickCount() - start < 1500) vx::RunLoopPass();
  }
  probe.stop = true;
  // The question in flight is still answered while the probe ends.
  while (MsgWaitForMultipleObjects(1, &thread, FALSE, 5000, QS_ALLINPUT) == WAIT_OBJECT_0 + 1) {
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
  }
  CloseHandle(thread);
  EXPECT_GT(probe.asked.load(), 10);
  EXPECT_EQ(probe.answered.load(), probe.asked.load()) << "the window did not answer within a second";
  EXPECT_LE(largest, vx::net::kSerialLookaheadBound);
  EXPECT_GT(taken, 0u);
  DestroyWindow(window);
}

// Peer: stall. The peer takes nothing: once the line's buffers are full a
// write gives up and reports it, instead of holding the application.
TEST_F(SerialTest, AWriteToAPeerThatStopsReadingTimesOut) {
  Recorder r;
  RuntimeObject* s = NewSerial(&r, 13, 0);
  ASSERT_TRUE(serialOpen(s) & 0xFF);
  std::string block(1024 * 1024, 'x');
  EXPECT_FALSE(serialWrite(s, Arg(block)) & 0xFF);
  serialClose(s);
}

}  // namespace
