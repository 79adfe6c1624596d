// The port-object modes of libserdes_ORVEN: one row per mode, read by the MAC
// object's start and stop, the NUG port operations and the SerDes start.
#include "orven_port.h"

namespace orven {
namespace {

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
    {kCaui, false, 0, kNoNugMode, 10, kSpeedOther, kBoardNug, kBufOther},
    {kOsgmii, true, kNif | kStopSoftReset, kNoNugMode, kNoNugMode, kSpeedOther, kBoardGe, kBufOsgmii},
    {kQsgmii, true, kNif | kSelectsLane | kStopAutoneg | kStopSoftReset, kNoNugMode, kNoNugMode, kSpeedQsgmii,
     kBoardGe, kBufQsgmii},
    {kSgmii, true, kNif | kSelectsLane | kStopAutoneg | kLoopbackGuard, kNoNugMode, kNoNugMode, kSpeedSgmii,
     kBoardSgmii, kBufSgmii},
    {kXfi, true, kXfiFlags, 0, 0, kSpeed10g, kBoardNug, kBufOther},
    // Receive selects of mode 11 only at speed 62 (the NUG start says so).
    {kXfi11, true, kXfiFlags, 0, 0, kSpeed10g, kBoardNug, kBufOther},
    {kXlaui, false, 0, kNoNugMode, 6, kSpeedOther, kBoardNug, kBufOther},
    {kUsgmii, true, kNif | kUsgmiiExtras | kStopAutoneg | kStopSoftReset, kNoNugMode, kNoNugMode, kSpeedOther,
     kBoardGe, kBufOsgmii},
    {kXlaui2, false, 0, kNoNugMode, 7, kSpeedOther, kBoardNug, kBufOther},
    {k25g, false, 0, kNoNugMode, 3, kSpeedOther, kBoardNug, kBufOther},
    {kSxi2, true, kNugConfigured | kRxMacConfig, 1, 1, kSpeed10g, kBoardNug, kBufSxi2},
    {kSxi4, true, 0, 2, 2, kSpeed10g, kBoardNug, kBufOther},
    {kDxi2, false, 0, 4, 4, kSpeedOther, kBoardNug, kBufOther},
    {kDxi4, false, 0, 5, 5, kSpeedOther, kBoardNug, kBufOther},
};
constexpr mode_row kOther{0, false, 0, kNoNugMode, kNoNugMode, kSpeedOther, kBoardNug, kBufOther};

}  // namespace

const mode_row& mode_of(u32 code) { return pm::row_of(kRows, code, kOther); }

}  // namespace orven
