// The port objects whose code the host supplies (types 2, 6, 7, 8, 12 to 15,
// 17 and 21), as the demo host makes them: objects of the port-object layout
// whose operations do nothing and succeed (the FEC objects answer as the
// stacking FEC model of sif_fec.h does). Tests script a creation failure
// and read back what was created and which operations ran, in order.
#pragma once
#include <vector>

#include "dev_port.h"

namespace port_host {

enum class op : u8 {
  create,
  init,
  cleanup,
  start,
  stop,
  register_callback,
  command,
  intr_enable,
  intr_disable
};

struct call {
  op what;
  u32 type;   // the port type of the creator or object
  void* obj;  // the object (null for a failed creation)
  u32 code;   // command code; 0 for other operations
  bool operator==(const call&) const = default;
};

// The next creation of that type fails (status 1, handle not written).
void fail_next_create(u32 type);
// The status the next operation of that kind (on any host object) returns.
void script(op what, u32 status);
std::vector<call> calls();
// Forgets calls and scripted answers.
void reset();

}  // namespace port_host
