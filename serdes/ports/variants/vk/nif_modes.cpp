/*
 * Holds one row of port-mode rules per host port-mode code, plus one shared row for every code
 * without one; mode_of is the only way in. Each row names its buffer slice values from a small set
 * of named rows, so modes can share them.
 */
#include "nif_modes.h"

#include <iterator>

namespace nif {
namespace {

constexpr buffer_row kBufCaui{8, 11, 0, 1, 8, 0};
// USGMII ports use this same row as OSGMII.
constexpr buffer_row kBufOsgmii{1, 14, 2, 1, 2, 1};
constexpr buffer_row kBufQsgmii{1, 14, 3, 1, 2, 1};
constexpr buffer_row kBufSgmii{1, 14, 0, 1, 2, 1};
constexpr buffer_row kBufXlaui{4, 11, 0, 4, 6, 0};
constexpr buffer_row kBufSxi{1, 15, 1, 1, 2, 1};
constexpr buffer_row kBufOther{1, 11, 0, 1, 2, 0};

// XFI and XFI-11 share these flags; their rows differ only in the NUG auto-negotiation step.
constexpr u16 kXfiFlags = kKvrn | kNugConfigured | kStopDrains | kRxEnableByMac;

// Columns follow mode_row's fields in order. Skip example for SXI-4 (modulus 4, keep 1): MAC port
// 5 gives 5 % 4 = 1 and does the SerDes work, while port 6 skips it.
constexpr mode_row kRows[] = {
    {kCaui, true, kKvrn | kRateEachLane | kRxEnableByLane, 4, 1, 1, 10, 25, nug_an::none, 0, 0, kBufCaui},
    {kOsgmii, true, kGe | kStopReleasesPma | kStopSoftReset, 1, 1, 1, kNoNugMode, 10, nug_an::none, 0, 0,
     kBufOsgmii},
    {kQsgmii, true, kGe | kStopAutoneg | kStopSoftReset, 1, 1, 1, kNoNugMode, 5, nug_an::none, 0, 0,
     kBufQsgmii},
    {kSgmii, true, kGe | kStopReleasesPma | kStopAutoneg, 1, 1, 1, kNoNugMode, 1, nug_an::none, 0, 0,
     kBufSgmii},
    {kXfi, true, kXfiFlags, 1, 1, 1, 0, 11, nug_an::on_mac, 0, 0, kBufOther},
    {kXfi11, true, kXfiFlags, 1, 1, 1, 0, 11, nug_an::xfi, 0, 0, kBufOther},
    {kXlaui, true, kKvrn | kNugConfigured | kRateEachLane | kStopDrains | kRxEnableByLane, 4, 4, 4, 6, 11,
     nug_an::off_pcs, 0, 0, kBufXlaui},
    {kUsgmii, true, kGe | kStopReleasesPma | kStopAutoneg | kStopSoftReset, 1, 1, 1, kNoNugMode, 10,
     nug_an::none, 0, 0, kBufOsgmii},
    {kXlaui2, true, kRateEachLane, 2, 1, 2, 7, 20, nug_an::none, 0, 0, kBufOther},
    {k25g, true, kKvrn | kNugConfigured | kStopDrains | kRxEnableByMac, 1, 1, 1, 3, 25, nug_an::off_pcs_mac,
     0, 0, kBufOther},
    {kSxi2, true, kKvrn | kNugConfigured | kRxEnableByMac, 1, 1, 1, 1, 11, nug_an::on_mac, 2, 0, kBufSxi},
    {kSxi4, true, kKvrn | kNugConfigured | kStopDrains | kRxEnableByMac, 1, 1, 1, 2, 11, nug_an::on_mac, 4, 1,
     kBufSxi},
    {kDxi2, true, 0, 1, 1, 1, 4, 20, nug_an::none, 0, 0, kBufOther},
    {kDxi4, true, 0, 1, 1, 1, 5, 20, nug_an::none, 0, 0, kBufOther},
};
// Without a rate, set_pma_rate answers DEV_PORT_OK for these codes and touches no lane.
constexpr mode_row kOther{0, false, 0, 1, 1, 1, kNoNugMode, 10, nug_an::none, 0, 0, kBufOther};

}  // namespace

const mode_row& mode_of(u32 code) { return pm::row_of(kRows, code, kOther); }

}  // namespace nif
