// Command request of the generic port API, which the PHY drivers and the
// diagnostics send to port objects through dev_port_command.
#pragma once
#include "zemra_types.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct dev_port_cmd_req {
  u32 code;      // dev_port_cmd
  void* input;   // a value or a record, per code
  void* output;  // per code, often a status word
} dev_port_cmd_req;

// Command codes the PHY drivers send to a port's MAC object.
enum {
  DEV_PORT_CMD_MODULE_I2C_CLK_OVERRIDE = 196,
  DEV_PORT_CMD_MODULE_I2C_IP_RESET = 198,
};

// Calls the command operation of the object's port function table. Bound by
// name in the loading process; the object is not tested.
u32 dev_port_command(void* port_obj, dev_port_cmd_req* req);

#ifdef __cplusplus
}
#endif
