// The network-port modes of libserdes_VK: one row per host port-mode code,
// read by the MAC object's start and stop, the NUG lane control and the NIF
// SerDes object. Every rule that depends on the port mode lives in a row.
#pragma once
#include "dp_kit.h"
#include "nif_mac_kit.h"
#include "port_modes.h"

namespace nif {

// The port-mode codes the rows name.
using enum pm::port_mode;

enum mode_flag : u16 {
  kGe = 1u << 0,             // the NIF GE MAC (OSGMII, QSGMII, SGMII, USGMII)
  kKvrn = 1u << 1,           // the NUG's multi-gig MAC
  kNugConfigured = 1u << 2,  // NUG start configures the port (else it answers 2)
  kRateEachLane = 1u << 3,   // start sets the rate on each of its lanes
  kStopReleasesPma = 1u << 4,
  kStopAutoneg = 1u << 5,
  kStopSoftReset = 1u << 6,
  kStopDrains = 1u << 7,      // NUG stop ends with the transmit-buffer drain
  kRxEnableByMac = 1u << 8,   // NUG receive and transmit enables by MAC lane
  kRxEnableByLane = 1u << 9,  // by SerDes lane
};

// The NUG auto-negotiation and receive set-up at the end of NUG start.
enum class nug_an : u8 { none, on_mac, off_pcs, off_pcs_mac, xfi };

// MAC buffer slice values of stop.
using buffer_row = dp::mac_buffer_values;

using pm::kNoNugMode;

struct mode_row {
  u32 code;
  bool rate;  // start sets the mode's PMA rate
  u16 flags;
  u8 lanes;       // lanes of start and of the SerDes set-up
  u8 stop_lanes;  // lanes of the MAC stop
  u8 nug_lanes;   // lanes of NUG stop
  s8 nug_mode;
  u8 speed_code;  // port speed code of the lane set-up
  nug_an an;
  u8 skip_modulus;  // MAC ports whose number mod this is not skip_keep skip SerDes work
  u8 skip_keep;
  buffer_row buffer;
  bool has(u16 flag) const { return (flags & flag) != 0; }
  // The port's SerDes and NUG work is done by another MAC port of the group.
  bool skips(u32 mac_port) const { return skip_modulus && mac_port % skip_modulus != skip_keep; }
};

// The row of a port-mode code; codes without a row share one (no rate, one lane).
const mode_row& mode_of(u32 code);

// Sets the row's PMA rate on a lane; a failure is traced with the port the
// message names and its port status returned. 0 for a row without rate.
inline u32 set_pma_rate(const mode_row& row, u32 asic, u32 core, u32 lane, u32 message_port) {
  return row.rate ? pm::set_pma_rate(row.code, asic, core, lane, message_port) : u32{DEV_PORT_OK};
}

}  // namespace nif
