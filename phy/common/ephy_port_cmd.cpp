// Commands to the port's MAC object through the port-object library of the
// loading process.
#include "dev_port_cmd.h"
#include "ephy_common.h"

// Bound by name in the loading process, when it has the port-object library.
extern "C" __attribute__((weak)) u32 dev_port_command(void* port_obj, dev_port_cmd_req* req);

namespace ephy {

void* mac_port_obj(const dev_ephy_obj* obj) {
  const ephy_port_rec* rec = port_rec(obj);
  return rec && rec->port_objs ? rec->port_objs->mac_port_obj : nullptr;
}

bool mac_command(void* mac, u32 code, u32 value) {
  u32 status = 0;
  dev_port_cmd_req req{code, &value, &status};
  return dev_port_command != nullptr && dev_port_command(mac, &req) == 0;
}

}  // namespace ephy
