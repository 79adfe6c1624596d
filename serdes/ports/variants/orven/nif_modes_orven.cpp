// The port-object modes of libserdes_ORVEN: one row per mode, read by the MAC
// object's start and stop, the NUG port operations and the SerDes start.
#include "orven_port.h"

namespace orven {
namespace {

#define RATE_MSGS(X)                                                                             \
  X(MSG_NONE, "")                                                                                \
  X(MSG_OSGMII, "Error:tev_nif_set_pma_rate_OSGMII: pmaRate Failed for port %d asic %d core %d") \
  X(MSG_QSGMII, "Error:tev_nif_set_pma_rate_QSGMII: pmaRate Failed for port %d asic %d core %d") \
  X(MSG_SGMII, "Error:tev_nif_set_pma_rate_SGMII: pmaRate Failed for port %d asic %d core %d")   \
  X(MSG_XFI, "Error:tev_nif_set_pma_rate_XFI: pmaRate Failed for port %d asic %d core %d")       \
  X(MSG_USGMII, "Error:tev_nif_set_pma_rate_USGMII: pmaRate Failed for port %d asic %d core %d") \
  X(MSG_SXI2, "Error:tev_nif_set_pma_rate_SXI2: pmaRate Failed for port %d asic %d core %d")     \
  X(MSG_SXI4, "Error:tev_nif_set_pma_rate_SXI4: pmaRate Failed for port %d asic %d core %d")
VTLOG_MESSAGES(rate_msgs, RATE_MSGS)

// MAC buffer values of the stop: receive WRR weight, slice control, alarm
// thresholds, CRC WRR weight, start thresholds, TDM read mode.
constexpr dp::mac_buffer_values kBufOsgmii{1, 14, 2, 1, 2, 1};
constexpr dp::mac_buffer_values kBufQsgmii{1, 14, 3, 1, 2, 1};
constexpr dp::mac_buffer_values kBufSgmii{1, 14, 0, 1, 2, 1};
constexpr dp::mac_buffer_values kBufSxi2{1, 15, 1, 1, 2, 1};
constexpr dp::mac_buffer_values kBufOther{1, 11, 0, 1, 2, 0};

// Speed codes and board port modes of the SerDes start.
constexpr u8 kSpeedOther = 10, kSpeedQsgmii = 5, kSpeedSgmii = 1, kSpeed10g = 11;
constexpr u8 kBoardSgmii = 2, kBoardGe = 11, kBoardNug = 9;

constexpr u16 kXfiFlags = kNugConfigured | kRxMacConfig | kNugDrains;

constexpr mode_row kRows[] = {
    {3, nullptr, MSG_NONE, 0, kNoNugMode, 10, kSpeedOther, kBoardNug, kBufOther},
    {kOsgmii, tev_nif_set_pma_rate_OSGMII, MSG_OSGMII, kNif | kStopSoftReset, kNoNugMode, kNoNugMode,
     kSpeedOther, kBoardGe, kBufOsgmii},
    {kQsgmii, tev_nif_set_pma_rate_QSGMII, MSG_QSGMII, kNif | kSelectsLane | kStopAutoneg | kStopSoftReset,
     kNoNugMode, kNoNugMode, kSpeedQsgmii, kBoardGe, kBufQsgmii},
    {kSgmii, tev_nif_set_pma_rate_SGMII, MSG_SGMII, kNif | kSelectsLane | kStopAutoneg | kLoopbackGuard,
     kNoNugMode, kNoNugMode, kSpeedSgmii, kBoardSgmii, kBufSgmii},
    {kXfi, tev_nif_set_pma_rate_XFI, MSG_XFI, kXfiFlags, 0, 0, kSpeed10g, kBoardNug, kBufOther},
    // Receive selects of mode 11 only at speed 62 (the NUG start says so).
    {kXfi11, tev_nif_set_pma_rate_XFI, MSG_XFI, kXfiFlags, 0, 0, kSpeed10g, kBoardNug, kBufOther},
    {kXlaui, nullptr, MSG_NONE, 0, kNoNugMode, 6, kSpeedOther, kBoardNug, kBufOther},
    {kUsgmii, tev_nif_set_pma_rate_USGMII, MSG_USGMII, kNif | kUsgmiiExtras | kStopAutoneg | kStopSoftReset,
     kNoNugMode, kNoNugMode, kSpeedOther, kBoardGe, kBufOsgmii},
    {15, nullptr, MSG_NONE, 0, kNoNugMode, 7, kSpeedOther, kBoardNug, kBufOther},
    {16, nullptr, MSG_NONE, 0, kNoNugMode, 3, kSpeedOther, kBoardNug, kBufOther},
    {kSxi2, tev_nif_set_pma_rate_SXI2, MSG_SXI2, kNugConfigured | kRxMacConfig, 1, 1, kSpeed10g, kBoardNug,
     kBufSxi2},
    {kSxi4, tev_nif_set_pma_rate_SXI4, MSG_SXI4, 0, 2, 2, kSpeed10g, kBoardNug, kBufOther},
    {kDxi2, nullptr, MSG_NONE, 0, 4, 4, kSpeedOther, kBoardNug, kBufOther},
    {kDxi4, nullptr, MSG_NONE, 0, 5, 5, kSpeedOther, kBoardNug, kBufOther},
};
constexpr mode_row kOther{0, nullptr, MSG_NONE, 0, kNoNugMode, kNoNugMode, kSpeedOther, kBoardNug, kBufOther};

}  // namespace

const mode_row& mode_of(u32 code) {
  for (const mode_row& r : kRows)
    if (r.code == code) return r;
  return kOther;
}

u32 set_pma_rate(const mode_row& row, u32 asic, u32 core, u32 lane, u32 mac_port) {
  if (!row.rate) return DEV_PORT_OK;
  return dp::mapped(row.rate(asic, core, 0, lane), rate_msgs, row.rate_msg, mac_port, asic, core);
}

}  // namespace orven
