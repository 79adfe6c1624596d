// What the network-port objects of libserdes_VK share: their records seen
// from the MAC object, the partner's fields the MAC operations read, and the
// profile sets that change their behaviour.
#pragma once
#include "dev_port_nif.h"
#include "nif_modes.h"
#include "sd_kit.h"

namespace nif {

constexpr u32 kOciPortKind = 2;
using pm::kSpeed62;

// Profile sets (a profile is a bit number).
enum : u32 {
  kBoardTableProfiles = 0xc300,  // 8, 9, 14, 15: SI values from the board's port tables
  kSgmiiWaProfiles = 0x4100,     // 8, 14: MAC receive left off, SGMII link workarounds
  kScramblerProfiles = 0x600,    // 9, 10: QSGMII scrambler
  kOwnAutonegProfiles = 0xc700,  // 8, 9, 10, 14, 15: XFI auto-negotiation left as set
};

inline dev_port_mac_rec& mac_of(void* obj) { return dp::as<dev_port_mac_rec>(obj); }
inline dev_port_serdes_rec& serdes_of(void* obj) { return dp::as<dev_port_serdes_rec>(obj); }
// The MAC object's partner, null until linked.
inline dev_port_serdes_rec* partner_of(dev_port_mac_rec& m) {
  return reinterpret_cast<dev_port_serdes_rec*>(m.hdr.partner);
}
inline bool is_oci(const dev_port_mac_rec& m) { return m.port_kind == kOciPortKind; }

// NUG coordinates of a SerDes lane and of a MAC port.
using pm::lane_in_nug;
using pm::mac_lane_of;
using pm::nug_of_lane;
using pm::nug_of_port;

}  // namespace nif

namespace nif {

// The SerDes bring-up the SerDes object calls: the vendor initialisation of
// an interface, the core-clock setting, a lane's set-up and its tuning
// status. Tests put their own in place; nullptr puts the library's back.
struct serdes_calls {
  u32 (*vendor_init)(u32 profile, u32 asic, u32 intf);
  u32 (*speed_config)(u32 asic);
  u32 (*lane_init)(u32 profile, u32 asic, u32 core, u16 lane, u32 port_speed, u32 unused, u32 intf,
                   u32 direction, dev_port_si_params* si);
  u32 (*tune_status)(u32 profile, u32 asic, u32 core, u32 lane, u32 intf);
};
void set_serdes_calls_for_tests(const serdes_calls* calls);

}  // namespace nif
