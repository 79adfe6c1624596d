// What the network-port objects of libserdes_ORVEN share: the fields of
// their records by name, the partner links, the NUG coordinates of lanes and
// MAC ports, and one row per port-object mode holding every rule of the MAC
// start and stop, the NUG operations and the SerDes start that depends on it.
#pragma once
#include "dev_port_nif_orven.h"
#include "dp_kit.h"
#include "nif_mac_kit.h"
#include "port_modes.h"

namespace orven {

// The port-object mode codes the rows name.
using enum pm::port_mode;

constexpr u32 kOciIntf = 2;  // intf_type of a port on the OCI interface
using pm::kSpeed62;
constexpr u32 kProfileBrenn = 8;  // SerDes profile of brenn boards

enum mode_flag : u16 {
  kNif = 1u << 0,           // the NIF GE MAC (OSGMII, QSGMII, SGMII, USGMII)
  kSelectsLane = 1u << 1,   // start takes the lane for the NIF
  kUsgmiiExtras = 1u << 2,  // start: scrambler, transmit IPG and FIFO depth after the rate
  kStopAutoneg = 1u << 3,
  kLoopbackGuard = 1u << 4,  // stop guards the auto-negotiation with a PCS loopback
  kStopSoftReset = 1u << 5,
  kNugConfigured = 1u << 6,  // NUG start configures the lane (else it answers 2)
  kRxMacConfig = 1u << 7,    // NUG start sets the receive CRC and preamble selects
  kNugDrains = 1u << 8,      // NUG stop drains the port FIFO
};

using pm::kNoNugMode;

struct mode_row {
  u32 code;
  bool rate;  // start sets the mode's PMA rate
  u16 flags;
  s8 nug_mode;                   // of the NUG operations
  s8 serdes_nug_mode;            // of the SerDes start's NUG branch
  u8 speed_code;                 // of the SerDes start's speed update
  u8 board_mode;                 // board port mode handed with it
  dp::mac_buffer_values buffer;  // of the stop
  bool has(u16 flag) const { return (flags & flag) != 0; }
};

// The row of a mode; modes without a row share one (common steps only).
const mode_row& mode_of(u32 code);

// Sets the row's PMA rate on the lane; a failure is traced with the MAC port
// and its port status returned. 0 for a row without rate.
inline u32 set_pma_rate(const mode_row& row, u32 asic, u32 core, u32 lane, u32 mac_port) {
  return row.rate ? pm::set_pma_rate(row.code, asic, core, lane, mac_port) : u32{DEV_PORT_OK};
}

// Slot 5 of the MAC object's table: the port's commands.
u32 mac_command(void* obj, dev_port_cmd_req* req);

// NUG coordinates of a SerDes lane and of a MAC port.
using pm::lane_in_nug;
using pm::nug_of_lane;
using pm::nug_of_port;
constexpr u32 mac_in_nug(u32 port) { return pm::mac_lane_of(port); }

// The records' fields by name.
inline dev_port_orven_mac_rec& mac_of(void* obj) { return dp::as<dev_port_orven_mac_rec>(obj); }
inline dev_port_orven_serdes_rec& serdes_of(void* obj) { return dp::as<dev_port_orven_serdes_rec>(obj); }

inline u32 asic(const dev_port_orven_mac_rec& m) { return m.hdr.ident[ORVEN_MAC_ASIC]; }
inline u32 mac_port(const dev_port_orven_mac_rec& m) { return m.hdr.ident[ORVEN_MAC_PORT]; }
inline u32 core(const dev_port_orven_mac_rec& m) { return m.hdr.ident[ORVEN_MAC_CORE]; }
inline u32 intf_type(const dev_port_orven_mac_rec& m) { return m.hdr.ident[ORVEN_MAC_INTF_TYPE]; }
inline u32 speed(const dev_port_orven_mac_rec& m) { return m.hdr.ident[ORVEN_MAC_SPEED]; }
inline u32 mode(const dev_port_orven_mac_rec& m) { return m.hdr.ident[ORVEN_MAC_MODE]; }
inline bool on_oci(const dev_port_orven_mac_rec& m) { return intf_type(m) == kOciIntf; }

inline u32 asic(const dev_port_orven_serdes_rec& s) { return s.hdr.ident[ORVEN_SERDES_ASIC]; }
inline u32 lane(const dev_port_orven_serdes_rec& s) { return s.hdr.ident[ORVEN_SERDES_LANE]; }
inline u32 core(const dev_port_orven_serdes_rec& s) { return s.hdr.ident[ORVEN_SERDES_CORE]; }
inline u32 mode(const dev_port_orven_serdes_rec& s) { return s.hdr.ident[ORVEN_SERDES_MODE]; }

// The partners, null until linked.
inline dev_port_orven_serdes_rec* partner_of(dev_port_orven_mac_rec& m) {
  return reinterpret_cast<dev_port_orven_serdes_rec*>(m.hdr.partner);
}
inline dev_port_orven_mac_rec* partner_of(dev_port_orven_serdes_rec& s) {
  return reinterpret_cast<dev_port_orven_mac_rec*>(s.hdr.partner);
}

// What the SerDes object calls of the pellan SerDes layer: the bring-up, the
// lane's speed change, its receive-valid status and the diagnostics its
// commands serve. Tests put their own in place; nullptr puts the library's back.
struct serdes_calls {
  u32 (*vendor_init)(u32 profile, u32 asic, u32 a2, u32 a3);
  u32 (*update_speed)(u32 asic, u32 core, u32 speed, u32 serdes, u32 board_mode, u32 mac);
  tev_status (*rx_valid)(u32 asic, u32 serdes);
  u32 (*show_info)(u32 profile, u32 asic, u32 core, u32 serdes, char* file_name);
  u32 (*start_prbs)(u32 profile, u32 asic, u32 core, u32 serdes, u32 unused, u32 mode, u32 enable);
  u32 (*prbs_counters)(u32 profile, u32 asic, u32 core, u32 serdes, u32 unused, u32* result);
  u32 (*clear_prbs)(u32 profile, u32 asic, u32 core, u32 serdes);
  u32 (*si_values)(u32 profile, u32 asic, u32 core, u32 serdes, u32 unused, u32* out);
  u32 (*write_reg)(u32 profile, u32 asic, u32 core, u32 serdes, u32 reg, u32 value);
  u32 (*read_reg)(u32 profile, u32 asic, u32 core, u32 serdes, u32 reg, u32* value);
};
void set_serdes_calls_for_tests(const serdes_calls* calls);

}  // namespace orven
