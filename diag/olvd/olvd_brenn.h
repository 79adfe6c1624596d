// The brenn port tests: what the operation table points at.
#pragma once
#include "olvd_internal.h"

namespace olvd {

// Port commands of a brenn port's MAC object (and, for the lane tuning
// status, of its SerDes object).
namespace brenn_cmds {
enum brenn_cmd : u32 {
  CMD_TX_ENABLE_GET = 4,
  CMD_TX_ENABLE_SET = 5,
  CMD_RX_ENABLE_GET = 6,
  CMD_RX_ENABLE_SET = 7,
  CMD_LANE_TUNE_STATUS = 11,  // u32 status, 0: done
  CMD_RX_PCS_LOGIC_RESET = 45,
  CMD_WRKARND_RQD = 69,  // stores one byte
  CMD_INSERT_WRKARND = 70,
  CMD_OLVD_LOOPBACK = 100,
  CMD_EPF_FILL_EN = 125,
  CMD_UPD_RX_EN = 131,
  CMD_REMOVE_WRKARND = 143,
};
}  // namespace brenn_cmds
using namespace brenn_cmds;

// One port command's answer (rv) and status word (rr).
struct cmd_result {
  u32 rv = 0;
  u32 rr = 0;
  bool ok() const { return rv == 0 && rr == 0; }
};
// Sends a command to a port object; without the port-object library in the
// process every command fails.
cmd_result port_command(void* obj, u32 code, void* value);
cmd_result send_value(void* obj, u32 code, u32 value);

void brenn_restore_pma_rate(u32 lpn, u32 asic_inst, u32 asic_port, u32 mac_port, u32 skip, u32 rate);
u32 brenn_mac_loopback(u64 if_id, u32 count, u32 timeout);
u32 brenn_phy_loopback(u64 if_id, u32 count, u32 timeout, u32 wait);
u32 brenn_clean_phy_loopback();

void reset_brenn();
void reset_brenn_phy();

}  // namespace olvd
