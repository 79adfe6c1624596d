// The NUG port operations whose steps every variant with NUG ports shares;
// the variant's nug::kPorts says what differs. The operations address a
// port by SerDes lane (NUG lane >> 3, lane & 7) or by MAC port.
#include "nug_ports.h"

#include <iterator>

#include "dev_port_nif.h"

namespace nug {
namespace {

#define NUG_PORT_MSGS(X)                                                                     \
  X(MSG_BAD_MODE, "Error:dev_port_nug: invalid port_mode %d ")                               \
  X(MSG_SXI4_SKIP, "NOTICE:SXI4 : skip port  mac_id %d port_mode %d")                        \
  X(MSG_RX_UNSUPPORTED,                                                                      \
    "Error:Set nug_rx_enable: Port Mode%d is not supported for asic%d, core%d, asic port%d") \
  X(MSG_TX_UNSUPPORTED,                                                                      \
    "Error:Set nug_tx_enable: Port Mode%d is not supported for asic%d, core%d, asic port%d")
VTLOG_MESSAGES(nug_port_msgs, NUG_PORT_MSGS)

// The driver holds the transmit IPG minus 8 in an 8-bit field.
constexpr u32 kIpgOffset = 8;
constexpr u32 kIpgMax = kIpgOffset + 255;
// Auto-negotiation values above 3 mean 1.
constexpr u32 kAnMax = 3;
// The hardware auto-negotiation mode that takes a software link speed.
constexpr u32 kSwSpeedMode = 2;

// A setting of the port's lane by SerDes lane, in the port's NUG mode: 2 for
// a port mode without one, else the port status of the driver's answer.
template <typename Op>
u32 by_lane(u32 port_mode, u32 lane, Op op) {
  u32 mode = 0;
  if (!mode_of(port_mode, mode)) return DEV_PORT_BAD_ARGUMENT;
  return dev_port_ret_code(op(pm::nug_of_lane(lane), pm::lane_in_nug(lane), mode));
}

// Receive or transmit enable of a port as its mode addresses it.
u32 set_enable(u32 asic, u32 core, u32 port, u32 lane, u32 port_mode, u32 enable, bool receive) {
  const u32 on = enable ? 1 : 0;
  switch (kPorts.enables(port_mode)) {
    case enable_by::mac_lane: {
      const u32 inst = pm::nug_of_port(port), mac_lane = pm::mac_lane_of(port);
      return dev_port_ret_code(receive ? tev_nug_mac_ctrl_rxen(asic, core, inst, mac_lane, on)
                                       : tev_nug_mac_ctrl_txen(asic, core, inst, mac_lane, on));
    }
    case enable_by::nug_lane: {
      const u32 inst = pm::nug_of_lane(lane), in_nug = pm::lane_in_nug(lane),
                mode = static_cast<u32>(kPorts.nug_mode(port_mode));
      return dev_port_ret_code(receive ? tev_nug_mac_control_rxenable(asic, core, inst, in_nug, mode, on)
                                       : tev_nug_mac_control_txenable(asic, core, inst, in_nug, mode, on));
    }
    case enable_by::none:
      break;
  }
  dp::trace(nug_port_msgs, receive ? MSG_RX_UNSUPPORTED : MSG_TX_UNSUPPORTED, port_mode, asic, core, port);
  return DEV_PORT_BAD_ARGUMENT;
}

}  // namespace

bool mode_of(u32 port_mode, u32& mode) {
  u16 m = 0;
  if (dev_port_nug_port_mode(port_mode, &m) != DEV_PORT_OK) return false;
  mode = m;
  return true;
}

}  // namespace nug

extern "C" {

u32 dev_port_nug_port_mode(u32 port_mode, u16* nug_mode) {
  const s8 mode = nug::kPorts.nug_mode(port_mode);
  if (mode == pm::kNoNugMode) {
    dp::trace(nug::nug_port_msgs, nug::MSG_BAD_MODE, port_mode);
    return DEV_PORT_BAD_ARGUMENT;
  }
  *nug_mode = static_cast<u16>(mode);
  return DEV_PORT_OK;
}

u32 dev_port_nug_port_skip_serdes_init(u32 port_mode, u32 mac_port) {
  if (!nug::kPorts.skips(port_mode, mac_port)) return 0;
  if (port_mode == pm::kSxi4) dp::trace(nug::nug_port_msgs, nug::MSG_SXI4_SKIP, mac_port, port_mode);
  return 1;
}

u32 dev_port_nug_assert_kvnr3a_reset(u32 asic, u32 core, u32 port_mode, u32 lane) {
  return nug::by_lane(port_mode, lane, [&](u32 inst, u32 in_nug, u32 mode) {
    return tev_nug_lane_assert_reset(asic, core, inst, in_nug, mode);
  });
}

u32 dev_port_nug_mac_ipg_get(u32 asic, u32 core, u32 port_mode, u32 lane, u32* ipg) {
  if (!ipg) return DEV_PORT_BAD_ARGUMENT;
  return nug::by_lane(port_mode, lane, [&](u32 inst, u32 in_nug, u32 mode) {
    u32 value = 0;
    const tev_status st = tev_nug_mac_transmit_ipg(asic, core, inst, in_nug, mode, &value, 0);
    if (st == ERR_ASIC_SW_OK || nug::kPorts.ipg_on_failure) *ipg = value + nug::kIpgOffset;
    return st;
  });
}

u32 dev_port_nug_mac_ipg_set(u32 asic, u32 core, u32 port_mode, u32 lane, u32 ipg) {
  if (ipg < nug::kIpgOffset || ipg > nug::kIpgMax) return DEV_PORT_BAD_ARGUMENT;
  return nug::by_lane(port_mode, lane, [&](u32 inst, u32 in_nug, u32 mode) {
    u32 value = ipg - nug::kIpgOffset;
    return tev_nug_mac_transmit_ipg(asic, core, inst, in_nug, mode, &value, 1);
  });
}

u32 dev_port_nug_autoneg_set(u32 asic, u32 core, u32 port_mode, u32 lane, u32 value) {
  const u8 an = value > nug::kAnMax ? 1 : static_cast<u8>(value);
  return nug::by_lane(port_mode, lane, [&](u32 inst, u32 in_nug, u32 mode) {
    return tev_nug_mac_set_hw_autoneg(asic, core, inst, in_nug, an, mode);
  });
}

u32 dev_port_nug_sw_speed_set(u32 asic, u32 core, u32 port_mode, u32 lane, u32 speed) {
  // Software speed codes by host speed; every other speed is 3.
  static constexpr u8 kCodes[] = {0, 1, 2, 3, 0, 1, 2, 3, 3, 3, 3, 4, 5};
  return nug::by_lane(port_mode, lane, [&](u32 inst, u32 in_nug, u32 mode) {
    u32 hw = 0;
    tev_status st = tev_nug_mac_get_mgig_hw_autoneg(asic, core, inst, in_nug, mode, &hw);
    if (st == ERR_ASIC_SW_OK && hw == nug::kSwSpeedMode) {
      const u8 code = speed < std::size(kCodes) ? kCodes[speed] : 3;
      st = tev_nug_mac_set_mgig_sw_link_speed(asic, core, inst, in_nug, code, mode);
    }
    return st;
  });
}

u32 dev_port_nug_rx_enable_set(u32 asic, u32 core, u32 mac_port, u32 lane, u32 port_mode, u32 enable) {
  return nug::set_enable(asic, core, mac_port, lane, port_mode, enable, true);
}

u32 dev_port_nug_tx_enable_set(u32 asic, u32 core, u32 mac_port, u32 lane, u32 port_mode, u32 enable) {
  return nug::set_enable(asic, core, mac_port, lane, port_mode, enable, false);
}

}  // extern "C"

const mac_cmd::nug_calls nug::kCalls = {
    dev_port_nug_port_mode,     dev_port_nug_mac_ipg_get,         dev_port_nug_mac_ipg_set,
    dev_port_nug_autoneg_set,   dev_port_nug_sw_speed_set,        dev_port_nug_rx_enable_set,
    dev_port_nug_tx_enable_set, dev_port_nug_assert_kvnr3a_reset,
};
