// The Serial and SerialPort objects' layouts, the setting tables, and the
// device work the serial routines share: opening, configuring, writing with a
// time-out and the bounded poll.
#pragma once
#include <cstddef>
#include <cstdint>

#include "runtime/objects/object_layout.h"

namespace vx {
namespace net {

// Compiled code reads and writes the settings at their offsets.
struct SerialObject {
  RuntimeObject header;
  SerialObject* next;          // process-wide list of Serial objects
  int32_t driverHandle;        // -1 while closed
  int16_t baud, bits, stop, parity;
  int16_t port;                // 0 is "COM1"
  uint8_t xon, cts, dtr;       // stored and reported only
  uint8_t open;
  uint8_t pad[2];
  RuntimeString* lookahead;    // received and not yet read
  RuntimeObject* serialPort;   // an assigned SerialPort, or nil
  uint8_t dataArrived;
  uint8_t unannounced;         // bytes arrived since DataAvailable last fired
  uint8_t pad2[2];
};
constexpr uint32_t kSerialInstanceSize = 60;
static_assert(sizeof(SerialObject) == kSerialInstanceSize, "Serial instance size");
static_assert(offsetof(SerialObject, driverHandle) == 28, "Serial: Win32DriverHandle");
static_assert(offsetof(SerialObject, baud) == 32, "Serial: Baud");
static_assert(offsetof(SerialObject, bits) == 34, "Serial: Bits");
static_assert(offsetof(SerialObject, stop) == 36, "Serial: Stop");
static_assert(offsetof(SerialObject, parity) == 38, "Serial: Parity");
static_assert(offsetof(SerialObject, port) == 40, "Serial: Port");
static_assert(offsetof(SerialObject, xon) == 42, "Serial: XON");
static_assert(offsetof(SerialObject, dtr) == 44, "Serial: DTR");
static_assert(offsetof(SerialObject, open) == 45, "Serial: open flag");
static_assert(offsetof(SerialObject, lookahead) == 48, "Serial: Lookahead");
static_assert(offsetof(SerialObject, serialPort) == 52, "Serial: SerialPort");
static_assert(offsetof(SerialObject, dataArrived) == 56, "Serial: data arrived");

struct SerialPortObject {
  RuntimeObject header;
  RuntimeString* name;
  RuntimeString* inputDriverName;
  RuntimeString* outputDriverName;
  int32_t ratedSpeed;
  int32_t maximumSpeed;
};
constexpr uint32_t kSerialPortInstanceSize = 44;
static_assert(sizeof(SerialPortObject) == kSerialPortInstanceSize, "SerialPort instance size");
static_assert(offsetof(SerialPortObject, name) == 24, "SerialPort: Name");
static_assert(offsetof(SerialPortObject, inputDriverName) == 28, "SerialPort: InputDriverName");
static_assert(offsetof(SerialPortObject, outputDriverName) == 32, "SerialPort: OutputDriverName");
static_assert(offsetof(SerialPortObject, ratedSpeed) == 36, "SerialPort: RatedSpeed");
static_assert(offsetof(SerialPortObject, maximumSpeed) == 40, "SerialPort: MaximumSpeed");

inline SerialObject* AsSerial(RuntimeObject* o) { return reinterpret_cast<SerialObject*>(o); }
inline SerialPortObject* AsSerialPort(RuntimeObject* o) { return reinterpret_cast<SerialPortObject*>(o); }

// What Lookahead holds at most: at the bound the poll leaves further bytes in
// the device, whose driver holds the sender back.
constexpr int32_t kSerialLookaheadBound = 64 * 1024;
// One poll reads at most this many blocks of 1024 bytes, so a device that
// never stops sending cannot keep the event loop from its messages.
constexpr int32_t kSerialReadsPerPoll = 16;
// Writes go to the device in blocks of this many bytes, each of which may take
// this long beyond the time its bytes need at the set speed.
constexpr int32_t kSerialWriteBlock = 1024;
constexpr uint32_t kSerialWriteGraceMs = 1000;

// The setting tables: an index outside a table takes its last column's rule.
uint32_t BaudRateOf(int16_t index);
uint8_t DataBitsOf(int16_t index);
uint8_t StopBitsOf(int16_t index);  // ONESTOPBIT, ONE5STOPBITS or TWOSTOPBITS
uint8_t ParityOf(int16_t index);    // NOPARITY, ODDPARITY or EVENPARITY

// A device name opens only as a name of the device namespace: letters and
// digits, with no path, drive or device prefix of its own.
bool IsDeviceName(const char* name, int32_t length);

bool OpenSerial(SerialObject* s);
bool ApplySettings(SerialObject* s);
void CloseSerial(SerialObject* s);
// False when the device is closed and will not open, or the write failed or
// timed out.
bool WriteSerial(SerialObject* s, const void* bytes, int32_t n);
// Reads what arrived into Lookahead within the bounds; the count taken.
int32_t PollSerial(SerialObject* s);

void LinkSerial(SerialObject* s);
void UnlinkSerial(SerialObject* s);
SerialObject* FirstSerial();

}  // namespace net
}  // namespace vx
