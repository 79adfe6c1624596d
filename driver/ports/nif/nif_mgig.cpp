// Multi-gig NIF settings: two port operations that act only on the silicon
// revision that needs them (device type 1069, version 2) and answer 0 without
// touching the port elsewhere, and the table of PHY speed codes.
#include <iterator>

#include "nif_internal.h"
#include "tev_kit.h"
#include "tev_trace.h"

namespace {

#define NIF_MGIG_MSGS(X)                                            \
  X(MSG_PMA_MGIG, "asic %d core %d port %d pmaPortEqualMacPort %d") \
  X(MSG_PAUSE_TIMER, "asic %d core %d port %d speed %llu cfg pause timer")
VTLOG_MESSAGES(nif_mgig_msgs, NIF_MGIG_MSGS)

constexpr u32 kMgigDeviceType = 1069;
constexpr u32 kMgigDeviceVersion = 2;

// Software negotiation result of a port by its speed in bit/s, matched exactly.
struct speed_row {
  u64 bps;
  u32 duplex;      // swDuplexMode
  u32 link_speed;  // swLinkSpeed
};
constexpr speed_row kSpeedRows[] = {
    {10'000'000, 0, 0},    {100'000'000, 0, 1},    {2'500'000'000, 1, 2},
    {5'000'000'000, 1, 3}, {10'000'000'000, 0, 3},
};
constexpr speed_row kOtherSpeed{0, 0, 2};

const speed_row& speed_row_of(u64 bps) {
  for (const speed_row& r : kSpeedRows)
    if (r.bps == bps) return r;
  return kOtherSpeed;
}

// Mb/s of each PHY speed code.
constexpr u32 phy_speed_mbps[] = {10,    100,   100,   1000,   2000,  1000,   5000,   5000,  5000,  10000,
                                  10000, 25000, 40000, 100000, 50000, 200000, 400000, 30000, 60000, 120000};
static_assert(std::size(phy_speed_mbps) == 20);

}  // namespace

extern "C" {

tev_status _tev_asic_is_mgig_silicon(u32 asic, u8* yes) {
  if (!yes) return ERR_ASIC_SW_NULL_PARAM;
  u32 img[regwords::SupDeviceId] = {};
  u32 type = 0;
  u32 version = 0;
  tev_status st = tev::reg_read(asic, reg::SupDeviceId, {}, img);
  st |= tev::field_get(asic, fld::SupDeviceId_deviceType, img, &type);
  st |= tev::field_get(asic, fld::SupDeviceId_deviceVersion, img, &version);
  *yes = st == ERR_ASIC_SW_OK && type == kMgigDeviceType && version == kMgigDeviceVersion;
  return st;
}

tev_status tev_nif_set_pma_mgig(u32 asic, u32 core, u32, u32 port) {
  u8 mgig = 0;
  if (tev_status st = _tev_asic_is_mgig_silicon(asic, &mgig)) return st;
  if (!mgig) return ERR_ASIC_SW_OK;
  const tev_status st = tev::field_write(asic, fld::NifPmaControl_pmaPortEqualMacPort, {.entry = port}, 1);
  tev::trace_debug(nif_mgig_msgs, MSG_PMA_MGIG, asic, core, port, 1u);
  return st;
}

// Software mode on, then duplex and link speed from the speed; the first
// failing write ends it.
tev_status tev_nif_cfg_pause_timer(u32 asic, u32 core, u32 reserved, u32 port, u64 speed) {
  u8 mgig = 0;
  if (tev_status st = _tev_asic_is_mgig_silicon(asic, &mgig)) return st;
  if (!mgig) return ERR_ASIC_SW_OK;
  tev::trace_debug(nif_mgig_msgs, MSG_PAUSE_TIMER, asic, core, port, static_cast<unsigned long long>(speed));
  const speed_row& row = speed_row_of(speed);
  u8 sw_mode = 1;
  u32 duplex = row.duplex;
  u32 link_speed = row.link_speed;
  if (tev_status st = tev_nif_autoneg_sw_mode(asic, core, reserved, port, &sw_mode, 1, 0)) return st;
  if (tev_status st = tev_nif_autoneg_duplex_mode(asic, core, reserved, port, &duplex, 1, 0)) return st;
  return tev_nif_autoneg_speed(asic, core, reserved, port, &link_speed, 1, 0);
}

tev_status tev_phy_speed_to_mbps(u32 code, u32* mbps) {
  if (!mbps) return ERR_ASIC_SW_NULL_PARAM;
  if (code >= std::size(phy_speed_mbps)) return ERR_ASIC_SW_INVALID_PARAM;
  *mbps = phy_speed_mbps[code];
  return ERR_ASIC_SW_OK;
}

}  // extern "C"
