// The serial device: opening it by its device name, the line settings through
// GetCommState/SetCommState, the time-outs, writing and the bounded poll; the
// list of Serial objects and the timer that wakes the event loop while a port
// is open.
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "base/strings/string.h"
#include "net/serial/serial_object.h"

namespace vx {
namespace net {

namespace {
const uint32_t kBaudRates[] = {300,  600,   1200,  1800,  2400,  3600,  4800,
                               7200, 9600, 14400, 19200, 28800, 38400, 57600};
SerialObject* gSerials = nullptr;
UINT_PTR gWakeTimer = 0;
int32_t gOpenCount = 0;

HANDLE HandleOf(const SerialObject* s) {
  return reinterpret_cast<HANDLE>(static_cast<intptr_t>(s->driverHandle));
}

// While a port is open the loop must not sleep in its wait for messages
// with bytes arriving: a thread timer wakes it for the poll.
void PortOpened() {
  if (gOpenCount++ == 0) gWakeTimer = SetTimer(nullptr, 0, 16, nullptr);
}
void PortClosed() {
  if (--gOpenCount == 0 && gWakeTimer) {
    KillTimer(nullptr, gWakeTimer);
    gWakeTimer = 0;
  }
}

bool SetTimeouts(SerialObject* s) {
  COMMTIMEOUTS t = {};
  // A read returns at once with whatever has arrived.
  t.ReadIntervalTimeout = MAXDWORD;
  // Writes go in blocks; a block may take twice the time its bytes need at
  // the set speed (ten bit times a byte), and a second more.
  t.WriteTotalTimeoutMultiplier = 0;
  t.WriteTotalTimeoutConstant = kSerialWriteGraceMs + 20000u * kSerialWriteBlock / BaudRateOf(s->baud);
  return SetCommTimeouts(HandleOf(s), &t) != 0;
}
}  // namespace

uint32_t BaudRateOf(int16_t index) {
  return index >= 0 && index < int16_t(sizeof kBaudRates / sizeof kBaudRates[0]) ? kBaudRates[index] : 57600;
}
uint8_t DataBitsOf(int16_t index) { return index >= 0 && index <= 3 ? uint8_t(5 + index) : 8; }
uint8_t StopBitsOf(int16_t index) {
  return index == 1 ? ONE5STOPBITS : index == 2 ? TWOSTOPBITS : ONESTOPBIT;
}
uint8_t ParityOf(int16_t index) { return index == 1 ? ODDPARITY : index == 2 ? EVENPARITY : NOPARITY; }

bool IsDeviceName(const char* name, int32_t length) {
  if (length < 1 || length > 32) return false;
  for (int32_t i = 0; i < length; ++i) {
    char c = name[i];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

bool OpenSerial(SerialObject* s) {
  if (s->open) return true;
  char name[40];
  if (s->serialPort) {
    RuntimeString* driver = AsSerialPort(s->serialPort)->inputDriverName;
    if (!IsDeviceName(str::text(driver), str::length(driver))) return false;
    std::snprintf(name, sizeof name, "\\\\.\\%s", str::text(driver));
  } else {
    std::snprintf(name, sizeof name, "\\\\.\\COM%d", s->port + 1);
  }
  HANDLE h = CreateFileA(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  s->driverHandle = static_cast<int32_t>(reinterpret_cast<intptr_t>(h));
  s->open = 1;
  PortOpened();
  ApplySettings(s);
  SetTimeouts(s);
  return true;
}

bool ApplySettings(SerialObject* s) {
  if (!s->open) return false;
  DCB dcb = {};
  dcb.DCBlength = sizeof dcb;
  if (!GetCommState(HandleOf(s), &dcb)) return false;
  // Flow control and the rest stay as the device had them.
  dcb.BaudRate = BaudRateOf(s->baud);
  dcb.ByteSize = DataBitsOf(s->bits);
  dcb.StopBits = StopBitsOf(s->stop);
  dcb.Parity = ParityOf(s->parity);
  dcb.fParity = dcb.Parity != NOPARITY;
  bool ok = SetCommState(HandleOf(s), &dcb) != 0;
  SetTimeouts(s);  // the write time-out follows the speed
  return ok;
}

void CloseSerial(SerialObject* s) {
  str::release(s->lookahead);
  s->lookahead = nullptr;
  if (s->open) {
    CloseHandle(HandleOf(s));
    s->open = 0;
    PortClosed();
  }
  s->driverHandle = -1;
}

bool WriteSerial(SerialObject* s, const void* bytes, int32_t n) {
  if (!OpenSerial(s)) return false;
  if (n <= 0) return true;
  const char* from = static_cast<const char*>(bytes);
  for (int32_t at = 0; at < n;) {
    DWORD block = static_cast<DWORD>(n - at < kSerialWriteBlock ? n - at : kSerialWriteBlock);
    DWORD written = 0;
    // A block cut short by its time-out ends the write as failed: the other
    // side stopped taking bytes.
    if (!WriteFile(HandleOf(s), from + at, block, &written, nullptr) || written != block) return false;
    at += static_cast<int32_t>(block);
  }
  return true;
}

int32_t PollSerial(SerialObject* s) {
  if (!s->open) return 0;
  int32_t buffered = str::length(s->lookahead);
  int32_t room = kSerialLookaheadBound - buffered;
  if (room <= 0) return 0;
  static char block[kSerialReadsPerPoll * 1024];
  int32_t taken = 0;
  for (int32_t i = 0; i < kSerialReadsPerPoll && taken < room; ++i) {
    DWORD want = static_cast<DWORD>(room - taken < 1024 ? room - taken : 1024);
    DWORD got = 0;
    if (!ReadFile(HandleOf(s), block + taken, want, &got, nullptr) || got == 0) break;
    taken += static_cast<int32_t>(got);
  }
  if (taken == 0) return 0;
  RuntimeString* joined = str::make(nullptr, buffered + taken);
  if (!joined) return 0;
  unsigned char* into = str::writableByte(&joined, 0);
  if (buffered) std::memcpy(into, str::text(s->lookahead), static_cast<size_t>(buffered));
  std::memcpy(into + buffered, block, static_cast<size_t>(taken));
  str::release(s->lookahead);
  s->lookahead = joined;
  s->dataArrived = 1;
  s->unannounced = 1;
  return taken;
}

void LinkSerial(SerialObject* s) {
  s->next = gSerials;
  gSerials = s;
}

void UnlinkSerial(SerialObject* s) {
  for (SerialObject** p = &gSerials; *p; p = &(*p)->next) {
    if (*p == s) {
      *p = s->next;
      break;
    }
  }
  s->next = nullptr;
}

SerialObject* FirstSerial() { return gSerials; }

}  // namespace net
}  // namespace vx
