// The communications layer: registers Socket, Serial and SerialPort and joins
// the event loop's socket and serial polls.
#include "net/net_layer.h"

#include "net/serial/serial_class.h"
#include "net/sockets/socket_class.h"
#include "runtime/loop/event_loop.h"
#include "runtime/objects/class_records.h"
#include "runtime/startup/startup.h"

namespace vx {

void InstallNet() {
  RegisterBuiltInClasses();
  if (!FindClassC("Socket")) {
    net::RegisterSocketClass();
    net::RegisterSerialClasses();
  }
  LoopServices().pollSockets = net::PollAllSockets;
  LoopServices().pollSerialPorts = net::PollAllSerialPorts;
}

}  // namespace vx
