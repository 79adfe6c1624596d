#include "nif_modes.h"

#include <iterator>

namespace nif {
namespace {

#define RATE_MSGS(X)                                                                                  \
  X(MSG_NONE, "")                                                                                     \
  X(MSG_CAUI, "Error:tev_nif_set_pma_rate_CAUI: pmaRate Failed for port %d asic %d core %d")          \
  X(MSG_OSGMII, "Error:tev_nif_set_pma_rate_OSGMII: pmaRate Failed for port %d asic %d core %d")      \
  X(MSG_QSGMII, "Error:tev_nif_set_pma_rate_QSGMII: pmaRate Failed for port %d asic %d core %d")      \
  X(MSG_SGMII, "Error:tev_nif_set_pma_rate_SGMII: pmaRate Failed for port %d asic %d core %d")        \
  X(MSG_XFI, "Error:tev_nif_set_pma_rate_XFI: pmaRate Failed for port %d asic %d core %d")            \
  X(MSG_XLAUI, "Error:tev_nif_set_pma_rate_XLAUI: pmaRate Failed for port %d asic %d core %d")        \
  X(MSG_USGMII, "Error:tev_nif_set_pma_rate_USGMII: pmaRate Failed for port %d asic %d core %d")      \
  X(MSG_XLAUI2, "Error:tev_nif_set_pma_rate_XLAUI_2_40G: pmaRate Failed for port %d asic %d core %d") \
  X(MSG_25G, "Error:tev_nif_set_pma_rate_25G: pmaRate Failed for port %d asic %d core %d")            \
  X(MSG_SXI2, "Error:tev_nif_set_pma_rate_SXI2: pmaRate Failed for port %d asic %d core %d")          \
  X(MSG_SXI4, "Error:tev_nif_set_pma_rate_SXI4: pmaRate Failed for port %d asic %d core %d")          \
  X(MSG_DXI2, "Error:tev_nif_set_pma_rate_DXI2: pmaRate Failed for port %d asic %d core %d")          \
  X(MSG_DXI4, "Error:tev_nif_set_pma_rate_DXI4: pmaRate Failed for port %d asic %d core %d")
VTLOG_MESSAGES(rate_msgs, RATE_MSGS)

constexpr buffer_row kBufCaui{8, 11, 0, 1, 8, 0};
constexpr buffer_row kBufOsgmii{1, 14, 2, 1, 2, 1};
constexpr buffer_row kBufQsgmii{1, 14, 3, 1, 2, 1};
constexpr buffer_row kBufSgmii{1, 14, 0, 1, 2, 1};
constexpr buffer_row kBufXlaui{4, 11, 0, 4, 6, 0};
constexpr buffer_row kBufSxi{1, 15, 1, 1, 2, 1};
constexpr buffer_row kBufOther{1, 11, 0, 1, 2, 0};

constexpr u16 kXfiFlags = kKvrn | kNugConfigured | kStopDrains | kRxEnableByMac;

// The row and the message of its rate.
struct row_entry {
  mode_row row;
  unsigned rate_msg;
};
constexpr row_entry kRows[] = {
    {{kCaui, tev_nif_set_pma_rate_CAUI, kKvrn | kRateEachLane | kRxEnableByLane, 4, 1, 1, 10, 25,
      nug_an::none, 0, 0, kBufCaui},
     MSG_CAUI},
    {{kOsgmii, tev_nif_set_pma_rate_OSGMII, kGe | kStopReleasesPma | kStopSoftReset, 1, 1, 1, kNoNugMode, 10,
      nug_an::none, 0, 0, kBufOsgmii},
     MSG_OSGMII},
    {{kQsgmii, tev_nif_set_pma_rate_QSGMII, kGe | kStopAutoneg | kStopSoftReset, 1, 1, 1, kNoNugMode, 5,
      nug_an::none, 0, 0, kBufQsgmii},
     MSG_QSGMII},
    {{kSgmii, tev_nif_set_pma_rate_SGMII, kGe | kStopReleasesPma | kStopAutoneg, 1, 1, 1, kNoNugMode, 1,
      nug_an::none, 0, 0, kBufSgmii},
     MSG_SGMII},
    {{kXfi, tev_nif_set_pma_rate_XFI, kXfiFlags, 1, 1, 1, 0, 11, nug_an::on_mac, 0, 0, kBufOther}, MSG_XFI},
    {{kXfi11, tev_nif_set_pma_rate_XFI, kXfiFlags, 1, 1, 1, 0, 11, nug_an::xfi, 0, 0, kBufOther}, MSG_XFI},
    {{kXlaui, tev_nif_set_pma_rate_XLAUI,
      kKvrn | kNugConfigured | kRateEachLane | kStopDrains | kRxEnableByLane, 4, 4, 4, 6, 11, nug_an::off_pcs,
      0, 0, kBufXlaui},
     MSG_XLAUI},
    {{kUsgmii, tev_nif_set_pma_rate_USGMII, kGe | kStopReleasesPma | kStopAutoneg | kStopSoftReset, 1, 1, 1,
      kNoNugMode, 10, nug_an::none, 0, 0, kBufOsgmii},
     MSG_USGMII},
    {{kXlaui2, tev_nif_set_pma_rate_XLAUI_2_40G, kRateEachLane, 2, 1, 2, 7, 20, nug_an::none, 0, 0,
      kBufOther},
     MSG_XLAUI2},
    {{k25g, tev_nif_set_pma_rate_25G, kKvrn | kNugConfigured | kStopDrains | kRxEnableByMac, 1, 1, 1, 3, 25,
      nug_an::off_pcs_mac, 0, 0, kBufOther},
     MSG_25G},
    {{kSxi2, tev_nif_set_pma_rate_SXI2, kKvrn | kNugConfigured | kRxEnableByMac, 1, 1, 1, 1, 11,
      nug_an::on_mac, 2, 0, kBufSxi},
     MSG_SXI2},
    {{kSxi4, tev_nif_set_pma_rate_SXI4, kKvrn | kNugConfigured | kStopDrains | kRxEnableByMac, 1, 1, 1, 2, 11,
      nug_an::on_mac, 4, 1, kBufSxi},
     MSG_SXI4},
    {{kDxi2, tev_nif_set_pma_rate_DXI2, 0, 1, 1, 1, 4, 20, nug_an::none, 0, 0, kBufOther}, MSG_DXI2},
    {{kDxi4, tev_nif_set_pma_rate_DXI4, 0, 1, 1, 1, 5, 20, nug_an::none, 0, 0, kBufOther}, MSG_DXI4},
};
constexpr row_entry kOther{{0, nullptr, 0, 1, 1, 1, kNoNugMode, 10, nug_an::none, 0, 0, kBufOther}, MSG_NONE};

const row_entry& entry_of(u32 code) {
  for (const row_entry& e : kRows)
    if (e.row.code == code) return e;
  return kOther;
}

}  // namespace

const mode_row& mode_of(u32 code) { return entry_of(code).row; }

u32 set_pma_rate(const mode_row& row, u32 asic, u32 core, u32 lane, u32 message_port) {
  if (!row.rate) return DEV_PORT_OK;
  return dp::mapped(row.rate(asic, core, 0, lane), rate_msgs, entry_of(row.code).rate_msg, message_port, asic,
                    core);
}

}  // namespace nif
