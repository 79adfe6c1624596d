/*
 * Implements the shared nif start and stop steps. Each step wraps one or two driver calls and
 * passes the driver status through step(), which traces the step's message with port, ASIC and
 * core on failure and maps the status to a port status. Steps with two calls return at the first
 * nonzero answer, so the second call runs only after the first succeeds.
 */
#include "nif_mac_steps.h"

#include "port_modes.h"
#include "tev/ports.h"
#include "tev/queueing.h"

namespace nif_mac {
namespace {

#define NIF_MAC_MSGS(X)                                                                           \
  X(MSG_START_NULL, "Error:dev port mac nif start dev_port_mac is null")                          \
  X(MSG_START_NO_SERDES, "Error:dev port mac nif start dev_port_serdes is null")                  \
  X(MSG_STOP_NULL, "Error:dev port reenable mac dev_port_mac is null")                            \
  X(MSG_STOP_NO_SERDES, "Error:dev port reenable mac dev_port_serdes is null")                    \
  X(MSG_TX_PMA, "Error:tev_nif_mac_tx_reset: txPmaRst Failed for port %d asic %d core %d")        \
  X(MSG_RX_PMA, "Error:tev_nif_mac_rx_reset: rxPmaRst Failed for port %d asic %d core %d")        \
  X(MSG_SOFT_RESET, "Error:tev_nif_mac_soft_reset: portReset Failed for port %d asic %d core %d") \
  X(MSG_TX_EN, "Error:tev_nif_mac_tx_en: transmitEn:Disable Failed for port %d asic %d core %d")  \
  X(MSG_RX_EN, "Error:tev_nif_mac_rx_en: receiveEn:Disable Failed for port %d asic %d core %d")   \
  X(MSG_SELECT, "Error:tev_nug_serdes_select: Failed for port %d asic %d core %d")                \
  X(MSG_IPG, "Error:tev_nif_set_transmit_ipg: transmit_ipg Failed for port %d asic %d core %d")   \
  X(MSG_EPF_DEPTH, "Error:Set tev_ nif_set_epf_nif_fifo_depth Failed for port %d asic %d core %d")
VTLOG_MESSAGES(nif_mac_msgs, NIF_MAC_MSGS)

constexpr u32 kUsgmiiIpg = 12;
constexpr u32 kUsgmiiFifoDepth = 8;

// A step's result: the port status of the driver's answer, with `failed` traced if the call
// failed.
u32 step(tev_status st, unsigned failed, u32 port, u32 asic, u32 core) {
  return dp::mapped(st, nif_mac_msgs, failed, port, asic, core);
}

}  // namespace

void* partner(void* obj, op which) {
  const bool start = which == op::start;
  // A null object gets the start or stop message for a missing MAC object, and no partner.
  if (!obj) {
    dp::trace(nif_mac_msgs, start ? MSG_START_NULL : MSG_STOP_NULL);
    return nullptr;
  }
  // The object's `partner` field, read as a dev_port_obj; a null partner is traced but still
  // returned.
  dev_port_obj* s = dp::as<dev_port_obj>(obj).partner;
  if (!s) dp::trace(nif_mac_msgs, start ? MSG_START_NO_SERDES : MSG_STOP_NO_SERDES);
  return s;
}

u32 pma_resets(u32 asic, u32 core, u32 lane, u32 value) {
  if (u32 st = step(tev_nif_pma_control_tx_reset(asic, core, 0, lane, value), MSG_TX_PMA, lane, asic, core))
    return st;
  return step(tev_nif_pma_control_rx_reset(asic, core, 0, lane, value), MSG_RX_PMA, lane, asic, core);
}

u32 soft_reset(u32 asic, u32 core, u32 mac) {
  return step(tev_nif_mac_soft_reset(asic, core, 0, mac, 1), MSG_SOFT_RESET, mac, asic, core);
}

u32 enables(u32 asic, u32 core, u32 mac, u32 tx, u32 rx) {
  if (u32 st = step(tev_nif_mac_tx_en(asic, core, 0, mac, tx), MSG_TX_EN, mac, asic, core)) return st;
  return step(tev_nif_mac_rx_en(asic, core, 0, mac, rx), MSG_RX_EN, mac, asic, core);
}

u32 select_lane(u32 asic, u32 core, u32 lane) {
  // The lane is split into its NUG instance and its lane within that NUG; the final 1 selects the
  // lane.
  const tev_status st = tev_nug_serdes_select(asic, core, pm::nug_of_lane(lane), pm::lane_in_nug(lane), 1);
  return step(st, MSG_SELECT, lane, asic, core);
}

u32 usgmii_ipg_and_depth(u32 asic, u32 core, u32 mac, u32 epf_context) {
  if (u32 st = step(tev_nif_set_transmit_ipg(asic, core, 0, mac, kUsgmiiIpg), MSG_IPG, mac, asic, core))
    return st;
  // Only the low byte of the EPF context names the FIFO, and it is also the port in the failure
  // message.
  const u32 context = epf_context & 0xff;
  // Kept in a local because the driver takes the depth by pointer, with 1 selecting a write.
  u32 depth = kUsgmiiFifoDepth;
  return step(tev_epf_nif_fifo_depth_size(asic, core, context, &depth, 1), MSG_EPF_DEPTH, context, asic,
              core);
}

}  // namespace nif_mac
