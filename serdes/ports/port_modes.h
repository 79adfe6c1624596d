// The host's network-port mode codes, the same in every variant, the NUG
// coordinates of SerDes lanes and MAC ports, and the PMA rate of a mode.
// Each variant's mode rows say what a mode does in that variant; the codes
// and the lane arithmetic they are read with live here once.
#pragma once
#include "dp_kit.h"
#include "tev/ports.h"

namespace pm {

// Port-mode codes as the host hands them in a port's init words.
enum port_mode : u32 {
  kOsmii = 0,
  kCaui = 3,
  kOsgmii = 4,
  kQsgmii = 5,
  kSgmii = 8,
  kXfi = 10,
  kXfi11 = 11,
  kXlaui = 13,
  kUsgmii = 14,
  kXlaui2 = 15,
  k25g = 16,
  kSxi2 = 17,
  kSxi4 = 18,
  kDxi2 = 19,
  kDxi4 = 20,
};

// A mode row's NUG mode for a mode the NUG does not run.
constexpr s8 kNoNugMode = -1;
// Speed code with its own NUG auto-negotiation and multi-gig handling.
constexpr u32 kSpeed62 = 62;

// NUG coordinates of a SerDes lane (eight lanes a NUG) and of a MAC port
// (32 MAC lanes a NUG).
constexpr u32 nug_of_lane(u32 lane) { return (lane >> 3) & 0xff; }
constexpr u32 lane_in_nug(u32 lane) { return lane & 7; }
constexpr u32 nug_of_port(u32 port) { return (port >> 5) & 0xff; }
constexpr u32 mac_lane_of(u32 port) { return port & 31; }

// A variant's row of a mode code (rows with a `code`), or the row of the
// codes without one.
template <typename Row, size_t N>
const Row& row_of(const Row (&rows)[N], u32 code, const Row& other) {
  for (const Row& r : rows)
    if (r.code == code) return r;
  return other;
}

// Sets the PMA rate of a mode on a lane; a failure is traced with the port
// the message names and its port status returned. 0 for a mode without one.
u32 set_pma_rate(u32 code, u32 asic, u32 core, u32 lane, u32 message_port);

}  // namespace pm
