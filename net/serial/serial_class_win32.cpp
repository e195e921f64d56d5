// The Serial and SerialPort class records, their property tables, the loop's
// poll and the runtime entries of the family.
#include "net/serial/serial_class.h"

#include <cstdio>
#include <vector>

#include "base/strings/string.h"
#include "net/serial/serial_object.h"
#include "runtime/objects/class_records.h"
#include "runtime/objects/objects.h"
#include "runtime/objects/properties.h"
#include "ui/dispatch/fire.h"

#undef RegisterClass

namespace vx {
namespace net {

namespace {
// PollAllSerialPorts fires entry 0 by position, so DataAvailable must stay first.
EventTableEntry gSerialEvents[] = {{0, "DataAvailable", nullptr, nullptr, 0, nullptr}};
// Null until RegisterSerialClasses runs; getSerialPort answers nil until then.
ClassRecord* gSerialPortClass = nullptr;

// The member pointer is a template argument, so each property gets a plain function of its own for
// the table. The value is sign-extended: a stored -1 reads back as -1, not 65535.
template <int16_t SerialObject::*Field>
uint32_t ShortGetter(RuntimeObject* o, int32_t) {
  return static_cast<uint32_t>(static_cast<int32_t>(AsSerial(o)->*Field));
}
// Keeps the low 16 bits, so 65537 is stored as 1. The device is not touched here: an open port
// takes new line settings at serialReset, a closed one when it opens.
template <int16_t SerialObject::*Field>
void ShortSetter(RuntimeObject* o, int32_t, uint32_t v) {
  AsSerial(o)->*Field = static_cast<int16_t>(v);
}
template <uint8_t SerialObject::*Field>
uint32_t FlagGetter(RuntimeObject* o, int32_t) {
  return AsSerial(o)->*Field ? 1 : 0;
}
// The low byte alone decides: 256 stores false.
template <uint8_t SerialObject::*Field>
void FlagSetter(RuntimeObject* o, int32_t, uint32_t v) {
  AsSerial(o)->*Field = (v & 0xFF) != 0;
}
// The caller gets a reference of its own, so the string outlives a later read or poll that
// replaces the lookahead.
uint32_t LookaheadGetter(RuntimeObject* o, int32_t) {
  RuntimeString* s = AsSerial(o)->lookahead;
  str::retain(s);
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(s));
}
uint32_t HandleGetter(RuntimeObject* o, int32_t) { return static_cast<uint32_t>(AsSerial(o)->driverHandle); }
uint32_t SerialPortGetter(RuntimeObject* o, int32_t) {
  RuntimeObject* p = AsSerial(o)->serialPort;
  if (p) RetainObject(p);
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p));
}
// The new port is retained before the old one is released, so assigning the port already held
// cannot destroy it in between.
void SerialPortSetter(RuntimeObject* o, int32_t, uint32_t v) {
  RuntimeObject* p = reinterpret_cast<RuntimeObject*>(static_cast<uintptr_t>(v));
  if (p) RetainObject(p);
  if (AsSerial(o)->serialPort) ReleaseObject(AsSerial(o)->serialPort);
  AsSerial(o)->serialPort = p;
}

template <RuntimeString* SerialPortObject::*Field>
uint32_t PortStringGetter(RuntimeObject* o, int32_t) {
  RuntimeString* s = AsSerialPort(o)->*Field;
  str::retain(s);
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(s));
}
template <int32_t SerialPortObject::*Field>
uint32_t PortIntegerGetter(RuntimeObject* o, int32_t) {
  return static_cast<uint32_t>(AsSerialPort(o)->*Field);
}

const PropertyEntry gSerialPortProperties[] = {
    {0, "Name", &kStringType, PortStringGetter<&SerialPortObject::name>, nullptr, 0},
    {0, "InputDriverName", &kStringType, PortStringGetter<&SerialPortObject::inputDriverName>, nullptr, 0},
    {0, "OutputDriverName", &kStringType, PortStringGetter<&SerialPortObject::outputDriverName>, nullptr, 0},
    {0, "RatedSpeed", &kIntegerType, PortIntegerGetter<&SerialPortObject::ratedSpeed>, nullptr, 0},
    {0, "MaximumSpeed", &kIntegerType, PortIntegerGetter<&SerialPortObject::maximumSpeed>, nullptr, 0},
};

// Linking puts the object on the list that PollAllSerialPorts walks; the list holds no reference,
// so the destructor has to unlink it.
void SerialConstructor(RuntimeObject* o, ClassRecord*) {
  AsSerial(o)->driverHandle = -1;
  LinkSerial(AsSerial(o));
}
// Closing also drops the unread bytes and ends this port's share in the wake timer. Unlinking must
// happen before the memory goes, or the next poll would follow a dead pointer.
void SerialDestructor(RuntimeObject* o, ClassRecord*) {
  SerialObject* s = AsSerial(o);
  CloseSerial(s);
  UnlinkSerial(s);
  if (s->serialPort) ReleaseObject(s->serialPort);
  s->serialPort = nullptr;
}
void SerialPortDestructor(RuntimeObject* o, ClassRecord*) {
  SerialPortObject* p = AsSerialPort(o);
  str::release(p->name);
  str::release(p->inputDriverName);
  str::release(p->outputDriverName);
  p->name = p->inputDriverName = p->outputDriverName = nullptr;
}

// Removes up to n bytes from the front and passes their ownership to the caller. When n covers the
// whole buffer the string itself is handed over uncopied. Otherwise, with 10 bytes buffered and n
// = 4, front gets 4 and rest 6; both are copied before the old string they come from is released.
RuntimeString* TakeFront(SerialObject* s, int32_t n) {
  int32_t buffered = str::length(s->lookahead);
  if (n >= buffered) {
    RuntimeString* all = s->lookahead;
    s->lookahead = nullptr;
    return all;
  }
  RuntimeString* front = str::make(str::text(s->lookahead), n);
  RuntimeString* rest = str::make(str::text(s->lookahead) + n, buffered - n);
  str::release(s->lookahead);
  s->lookahead = rest;
  return front;
}
}  // namespace

// SerialPort is created first because the Serial table names its record as the type of the
// SerialPort property.
void RegisterSerialClasses() {
  gSerialPortClass = NewClassRecord("SerialPort");
  gSerialPortClass->instanceSize = kSerialPortInstanceSize;
  gSerialPortClass->builtIn = 1;
  gSerialPortClass->destructor = SerialPortDestructor;
  AttachPropertyTable(gSerialPortClass, gSerialPortProperties,
                      sizeof gSerialPortProperties / sizeof gSerialPortProperties[0]);
  RegisterClass(gSerialPortClass);

  // Being local, the table is filled on the first call, after gSerialPortClass is set; at
  // namespace scope it would capture a null type.
  static const PropertyEntry serialProperties[] = {
      {0, "Baud", &kIntegerType, ShortGetter<&SerialObject::baud>, ShortSetter<&SerialObject::baud>, 0},
      {0, "Bits", &kIntegerType, ShortGetter<&SerialObject::bits>, ShortSetter<&SerialObject::bits>, 0},
      {0, "Stop", &kIntegerType, ShortGetter<&SerialObject::stop>, ShortSetter<&SerialObject::stop>, 0},
      {0, "Parity", &kIntegerType, ShortGetter<&SerialObject::parity>, ShortSetter<&SerialObject::parity>, 0},
      {0, "Port", &kIntegerType, ShortGetter<&SerialObject::port>, ShortSetter<&SerialObject::port>, 0},
      {0, "XON", &kBooleanType, FlagGetter<&SerialObject::xon>, FlagSetter<&SerialObject::xon>, 0},
      {0, "CTS", &kBooleanType, FlagGetter<&SerialObject::cts>, FlagSetter<&SerialObject::cts>, 0},
      {0, "DTR", &kBooleanType, FlagGetter<&SerialObject::dtr>, FlagSetter<&SerialObject::dtr>, 0},
      {0, "Lookahead", &kStringType, LookaheadGetter, nullptr, 0},
      {0, "SerialPort", gSerialPortClass, SerialPortGetter, SerialPortSetter, 0},
      {0, "Win32DriverHandle", &kIntegerType, HandleGetter, nullptr, 0},
  };
  ClassRecord* serial = NewClassRecord("Serial");
  serial->instanceSize = kSerialInstanceSize;
  serial->builtIn = 1;
  serial->constructor = SerialConstructor;
  serial->destructor = SerialDestructor;
  AttachEventTable(serial, gSerialEvents, 1);
  AttachPropertyTable(serial, serialProperties, sizeof serialProperties / sizeof serialProperties[0]);
  RegisterClass(serial);
}

// Works in two passes: the open ports are collected and retained first, then polled, since a
// handler that creates or destroys a Serial changes the linked list under a direct walk.
void PollAllSerialPorts() {
  std::vector<RuntimeObject*> open;
  for (SerialObject* s = FirstSerial(); s; s = s->next) {
    if (!s->open) continue;
    RetainObject(&s->header);
    open.push_back(&s->header);
  }
  // A handler may close or release any of them: each is held for its turn.
  for (RuntimeObject* o : open) {
    SerialObject* s = AsSerial(o);
    PollSerial(s);
    if (s->unannounced) {
      // Cleared before the event fires, so bytes that a poll inside the handler takes in mark the
      // port again for the next pass. An earlier serialRead or serialTick may have set the mark
      // too, so the event does not depend on this pass reading anything.
      s->unannounced = 0;
      ui::Fire(o, gSerialEvents[0].descriptor);
    }
    ReleaseObject(o);
  }
}

}  // namespace net
}  // namespace vx

using namespace vx;
using namespace vx::net;

extern "C" {

// Answers 1 for a port that is already open, without opening it again.
uint32_t serialOpen(RuntimeObject* serial) { return serial && OpenSerial(AsSerial(serial)) ? 1 : 0; }

// Pushes changed settings to an open port; on a closed one ApplySettings does nothing.
void serialReset(RuntimeObject* serial) {
  if (serial) ApplySettings(AsSerial(serial));
}

void serialClose(RuntimeObject* serial) {
  if (serial) CloseSerial(AsSerial(serial));
}

// WriteSerial opens a closed port first, so a write can succeed without serialOpen, and empty data
// gives 1 once the port is open.
uint32_t serialWrite(RuntimeObject* serial, RuntimeString* data) {
  return serial && WriteSerial(AsSerial(serial), str::text(data), str::length(data)) ? 1 : 0;
}

// Polls before looking at count, so even a count of 0 moves arrived bytes into the lookahead.
// Asking for more than is buffered gives what there is, without waiting.
RuntimeString* serialRead(RuntimeObject* serial, int32_t count) {
  if (!serial) return nullptr;
  PollSerial(AsSerial(serial));
  return count < 1 ? nullptr : TakeFront(AsSerial(serial), count);
}

// Ownership of the buffer moves to the caller, so the field is cleared without a release. Unlike
// serialRead this also resets dataArrived.
RuntimeString* serialReadAll(RuntimeObject* serial) {
  if (!serial) return nullptr;
  SerialObject* s = AsSerial(serial);
  PollSerial(s);
  s->dataArrived = 0;
  RuntimeString* all = s->lookahead;
  s->lookahead = nullptr;
  return all;
}

// The poll comes first so that bytes still waiting in the device are thrown away too, up to the
// bound of one poll.
void serialFlush(RuntimeObject* serial) {
  if (!serial) return;
  SerialObject* s = AsSerial(serial);
  PollSerial(s);
  str::release(s->lookahead);
  s->lookahead = nullptr;
}

// Fills the lookahead without firing DataAvailable; the mark it leaves lets the next loop pass do
// that.
void serialTick(RuntimeObject* serial) {
  if (serial) PollSerial(AsSerial(serial));
}

// Writes wait for their bytes already, and DTR is left as the device has it.
void serialXmitWait(RuntimeObject*) {}
void serialLeaveDTROnClose(RuntimeObject*) {}

// Must agree with the index range that getSerialPort accepts, 0 to 3.
int32_t getSerialPortCount() { return 4; }

// Describes a port by its number without asking the system whether it exists: index 0 gives
// "COM1", index 3 "COM4".
RuntimeObject* getSerialPort(int32_t index) {
  if (index < 0 || index > 3 || !gSerialPortClass) return nullptr;
  RuntimeObject* o = CreateInstance(gSerialPortClass);
  if (!o) return nullptr;
  SerialPortObject* p = AsSerialPort(o);
  char name[8];
  std::snprintf(name, sizeof name, "COM%d", index + 1);
  // Three separate strings, because SerialPortDestructor releases each field. OpenSerial builds
  // the device name from inputDriverName.
  p->name = str::makeC(name);
  p->inputDriverName = str::makeC(name);
  p->outputDriverName = str::makeC(name);
  p->ratedSpeed = p->maximumSpeed = 115200;
  return o;
}

}  // extern "C"
