// Port table of the virtual board: eight built-in ports, extended at
// initialisation with the ports of the virtual-switch file.
#include <string.h>

#include <algorithm>

#include "vswport_internal.h"
#include "vtlog.h"

namespace {

// clang-format off
#define VSOLLEX_PORT_MSGS(X) \
  X(MSG_PORT_ENTRY, "Port i: %d lpn: %d slice: %d ifg: %d serdes_idx: %d serdes_idx_last: %d")
// clang-format on

VTLOG_MESSAGES(vsollex_port_msgs, VSOLLEX_PORT_MSGS)

// Every port of the virtual board is numbered from its entry index: one ASIC
// port, one interface, one PHY, one NIF MAC and one SerDes lane per port.
constexpr void number_port(bsp_port_config& entry, unsigned i) {
  entry.lpn = static_cast<u8>(i + 1);
  entry.asic_port_num = static_cast<u8>(i);
  entry.intf_id = static_cast<u8>(i + 1);
  entry.phy_slot_0.phy_driver_group_type = i + 1;
  entry.phy_slot_0.phynum = static_cast<u8>(i + 1);
  entry.phy_slot_0.phy_port_num = static_cast<u8>(i);  // the byte the primary-PHY test reads
  entry.phy_slot_0.phy_serdes_index = i + 1;
  entry.nif_serdes_index = i + 1;
  entry.nif_mac_idx = static_cast<u8>(i + 1);
  entry.serdes_idx = static_cast<u8>(i + 1);
  entry.context_id = static_cast<u8>(i);
}

constexpr bsp_port_config builtin_port(unsigned i) {
  bsp_port_config entry{};
  entry.speed = BSP_PORT_SPEED_10GB;
  entry.downlink = 1;
  entry.nif = 1;
  number_port(entry, i);
  entry.last_serdes_idx = static_cast<u8>(i + 1);
  return entry;
}

// Entry i (port i + 1) from the file's record of LPN i + 1, on the pattern of
// entry 0.
void fill_entry(unsigned i, const vswitch_port_cfg& record) {
  bsp_port_config& entry = vsollex_port_config[i];
  entry = vsollex_port_config[0];
  number_port(entry, i);
  // The parser keeps slices, IFGs and SerDes indexes within a byte.
  entry.slice_num = static_cast<u8>(record.asic_slice);
  entry.ifg_num = static_cast<u8>(record.asic_ifg);
  if (record.serdes_first_id >= 0) entry.serdes_idx = static_cast<u8>(record.serdes_first_id);
  if (record.serdes_last_id >= 0) entry.last_serdes_idx = static_cast<u8>(record.serdes_last_id);
  vtlog_emit(&vsollex_port_msgs, MSG_PORT_ENTRY, vswitch_vtlog_id, VTLOG_DEBUG, static_cast<int>(i),
             static_cast<int>(i + 1), entry.slice_num, entry.ifg_num, entry.serdes_idx,
             entry.last_serdes_idx);
}

}  // namespace

// Constant-initialised: the table is complete before any code of the process runs.
extern "C" {
constinit bsp_port_config vsollex_port_config[VSOLLEX_NUM_PORT_ENTRIES] = {
    builtin_port(0), builtin_port(1), builtin_port(2), builtin_port(3),
    builtin_port(4), builtin_port(5), builtin_port(6), builtin_port(7),
};
}

void vswport::extend_port_table(u8 max_ports_per_slot) {
  if (max_ports_per_slot < VSOLLEX_BUILTIN_PORTS || g_vswitch.num_ports <= VSOLLEX_BUILTIN_PORTS ||
      !g_vswitch.ports) {
    return;
  }
  // A slot of n ports has ports 1 to n: entry n - 1 is the last one it holds.
  unsigned end = std::min<unsigned>({g_vswitch.num_ports, max_ports_per_slot, VSOLLEX_NUM_PORT_ENTRIES});
  for (unsigned i = VSOLLEX_BUILTIN_PORTS; i < end; ++i) fill_entry(i, g_vswitch.ports[i + 1]);
}

void vswport::reset_port_table() {
  memset(&vsollex_port_config[VSOLLEX_BUILTIN_PORTS], 0,
         sizeof(bsp_port_config) * (VSOLLEX_NUM_PORT_ENTRIES - VSOLLEX_BUILTIN_PORTS));
}
