// The Serial and SerialPort classes, the event loop's pass over the open
// ports, and the runtime entries of the Serial port family.
#pragma once
#include <cstdint>

#include "runtime/objects/object_layout.h"

namespace vx {
namespace net {

void RegisterSerialClasses();
// Polls every open port and fires DataAvailable for those that received
// bytes since it last fired.
void PollAllSerialPorts();

}  // namespace net
}  // namespace vx

extern "C" {
uint32_t serialOpen(RuntimeObject* serial);
void serialReset(RuntimeObject* serial);
void serialClose(RuntimeObject* serial);
uint32_t serialWrite(RuntimeObject* serial, RuntimeString* data);
RuntimeString* serialRead(RuntimeObject* serial, int32_t count);
RuntimeString* serialReadAll(RuntimeObject* serial);
void serialFlush(RuntimeObject* serial);
void serialTick(RuntimeObject* serial);
void serialXmitWait(RuntimeObject* serial);
void serialLeaveDTROnClose(RuntimeObject* serial);
int32_t getSerialPortCount();
RuntimeObject* getSerialPort(int32_t index);
}
