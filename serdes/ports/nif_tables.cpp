// The MAC and NIF SerDes objects' tables of the variants with the nif part,
// over the operations each defines, and the SerDes object's command slot.
#include "dev_port_nif.h"
#include "port_objects.h"

namespace dp {
namespace {

#define NIF_SERDES_MSGS(X)                                                           \
  X(MSG_CREATING, "DBG:Entering devport serdes create")                              \
  X(MSG_CREATED, "DBG:SUCCESS: devport serdes create")                               \
  X(MSG_NO_MEMORY, "Error:devport serdes create: malloc failure, returns status %d") \
  X(MSG_CLEANUP_NULL, "Error:devport serdes cleanup: dp is NULL, returns status %d") \
  X(MSG_CMD_NULL_DP, "Error:dev port serdes cmd: dp is NULL")                        \
  X(MSG_CMD_NULL_OP, "Error:dev port serdes cmd: op is NULL")
VTLOG_MESSAGES(nif_serdes_msgs, NIF_SERDES_MSGS)

u32 command_slot(void* obj, dev_port_cmd_req* req) {
  // A null object or request is refused with DEV_PORT_BAD_ARGUMENT before the command table is
  // used.
  if (!obj) {
    trace(nif_serdes_msgs, MSG_CMD_NULL_DP);
    return DEV_PORT_BAD_ARGUMENT;
  }
  if (!req) {
    trace(nif_serdes_msgs, MSG_CMD_NULL_OP);
    return DEV_PORT_BAD_ARGUMENT;
  }
  // Commands go through the SerDes object's own table kSerdes.commands.
  return dispatch(static_cast<nif_serdes_object*>(obj), req, {kSerdes.commands});
}

}  // namespace

// Trace hooks for the SerDes object's create and cleanup; the failure messages print
// DEV_PORT_NO_MEMORY or DEV_PORT_BAD_ARGUMENT as their status.
void serdes_creating() { trace(nif_serdes_msgs, MSG_CREATING); }
void serdes_no_memory() { trace(nif_serdes_msgs, MSG_NO_MEMORY, DEV_PORT_NO_MEMORY); }
void serdes_created() { trace(nif_serdes_msgs, MSG_CREATED); }
void serdes_cleanup_refused() { trace(nif_serdes_msgs, MSG_CLEANUP_NULL, DEV_PORT_BAD_ARGUMENT); }

}  // namespace dp

extern "C" {

// The MAC table is generated from kMac and its kind.
const dev_port_ft dev_port_mac_ft = dp::table_of<dp::kMac, dp::kMacKind>;

// The SerDes table is spelled out: init and start go to kSerdes, release takes the SerDes kind,
// the sixth slot is the command slot, and the remaining slots take dp::done or dp::done_cb, with
// the last null.
const dev_port_ft dev_port_serdes_ft = {[](void* obj, void* cfg) { return dp::kSerdes.init(obj, cfg); },
                                        [](void* obj) { return dp::release(obj, dp::kSerdesKind); },
                                        [](void* obj) { return dp::kSerdes.start(obj); },
                                        dp::done,
                                        dp::done_cb,
                                        dp::command_slot,
                                        dp::done,
                                        dp::done,
                                        nullptr};

}  // extern "C"
