/*
 * Sets a port mode's PMA rate on a SerDes lane by looking the mode code up in a fixed table of
 * driver calls and failure messages. The first row with the code wins, and XFI and XFI11 share one
 * driver call and one message. A code without a row returns DEV_PORT_OK without touching the
 * hardware. Each driver status goes through dp::mapped with the row's message, the port to name in
 * it, the ASIC and the core.
 */
#include "port_modes.h"

namespace pm {
namespace {

// Each X entry pairs a message index with its text; the MSG_ names are the indices set_pma_rate
// hands to dp::mapped with rate_msgs.
#define RATE_MSGS(X)                                                                                  \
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

struct rate_row {
  u32 code;
  // set_pma_rate always passes 0 as the third argument and the lane as the PMA port.
  tev_status (*rate)(u32 asic, u32 core, u32 ignored, u32 pma_port);
  unsigned msg;
};
constexpr rate_row kRates[] = {
    {kCaui, tev_nif_set_pma_rate_CAUI, MSG_CAUI},
    {kOsgmii, tev_nif_set_pma_rate_OSGMII, MSG_OSGMII},
    {kQsgmii, tev_nif_set_pma_rate_QSGMII, MSG_QSGMII},
    {kSgmii, tev_nif_set_pma_rate_SGMII, MSG_SGMII},
    {kXfi, tev_nif_set_pma_rate_XFI, MSG_XFI},
    {kXfi11, tev_nif_set_pma_rate_XFI, MSG_XFI},
    {kXlaui, tev_nif_set_pma_rate_XLAUI, MSG_XLAUI},
    {kUsgmii, tev_nif_set_pma_rate_USGMII, MSG_USGMII},
    {kXlaui2, tev_nif_set_pma_rate_XLAUI_2_40G, MSG_XLAUI2},
    {k25g, tev_nif_set_pma_rate_25G, MSG_25G},
    {kSxi2, tev_nif_set_pma_rate_SXI2, MSG_SXI2},
    {kSxi4, tev_nif_set_pma_rate_SXI4, MSG_SXI4},
    {kDxi2, tev_nif_set_pma_rate_DXI2, MSG_DXI2},
    {kDxi4, tev_nif_set_pma_rate_DXI4, MSG_DXI4},
};

}  // namespace

u32 set_pma_rate(u32 code, u32 asic, u32 core, u32 lane, u32 message_port) {
  // A plain search over the rows, so the order of rows only matters if a code were listed twice.
  for (const rate_row& r : kRates)
    if (r.code == code)
      return dp::mapped(r.rate(asic, core, 0, lane), rate_msgs, r.msg, message_port, asic, core);
  return DEV_PORT_OK;
}

}  // namespace pm
