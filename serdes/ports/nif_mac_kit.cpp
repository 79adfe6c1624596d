/*
 * Implements the two MAC-port procedures every variant shares: the guarded auto-negotiation set-up
 * and the MAC buffer setting of one slice. set_autoneg may first call guard_on. When the MAC
 * reports sync, guard_on saves the EPF fill enable in a fill_guard, turns fill off and loops the
 * PCS back. After the driver's auto-negotiation call, the loopback is undone and the saved enable
 * is written back. Every failure after saving returns through fill_guard::fail, which writes the
 * enable back too. set_mac_buffer writes the receive WRR weight, then walks kSliceSteps in order
 * and stops at the first failure.
 */
#include "nif_mac_kit.h"

namespace dp {
namespace {

// Each X(id, text) gives a message id and its format; the arguments passed to trace must follow
// the order of the text's %d fields.
#define MAC_KIT_MSGS(X)                                                                                      \
  X(MSG_GUARD_FAILED, "Error:tev_nif_loopback:  Enable pcsNearEndFailed for port %d asic %d core %d")        \
  X(MSG_LOOPBACK_OFF, "Error:tev_nif_loopback: Disable pcsNearEndFailed for port %d asic %d core %d")        \
  X(MSG_FILL_BACK, "Error:tev_epf_info: set fillEnFailed for port %d asic %d core %d")                       \
  X(MSG_BUF, "Error:mac_nif_buf_ctrl: nif_mac_buf config Failed for port %d asic %d core %d rc %d")          \
  X(MSG_BUF_SLICE,                                                                                           \
    "Error:mac_nif_buf_ctrl: NifExtraMacBufSliceContorl Failed for port %d serdes %d core %d")               \
  X(MSG_BUF_HI_ALARM,                                                                                        \
    "Error:mac_nif_buf_ctrl: NifExtraMacBufSliceCtrl2 Failed for port %d serdes %d core %d")                 \
  X(MSG_BUF_LO_ALARM, "Error:nif_buf_ctrl: NifExtraMacBufSliceCtrl2 Failed for port %d serdes %d core %d")   \
  X(MSG_BUF_CRC4, "Error:mac_nif_buf_ctrl: NifExtrMacBufSliceCtl4 Failed for port %d serdes %d core %d")     \
  X(MSG_BUF_CRC5, "Error:mac_nif_buf_ctrl: NifExtrMacBufSliceCtl5 Failed for port %d serdes %d core %d")     \
  X(MSG_BUF_LO_START, "Error:mac_nif_buf_ctrl: NifMacBufLoStartThresh Failed for port %d serdes %d core %d") \
  X(MSG_BUF_HI_START, "Error:mac_nif_buf_ctrl: NifMacBufHiStartThresh Failed for port %d serdes %d core %d") \
  X(MSG_BUF_TDM, "Error:mac_nif_buf_ctrl: NifMacBufSliceContorl Failed for port %d serdes %d core %d")
VTLOG_MESSAGES(mac_kit_msgs, MAC_KIT_MSGS)

template <typename... Args>
void trace_ref(msg_ref m, Args... args) {
  // A msg_ref with a null table traces nothing, so a caller can leave one of its messages out.
  if (m.table) trace(*m.table, m.id, args...);
}

// The CRC weight of slices 0 to 5 goes to the fourth control at the slice's own index; slices 6
// and up go to the fifth control at slice − 6, so slice 8 writes index 2 of the fifth control.
constexpr u32 kCtl4Slices = 6;  // slices 6 and above are weighted in the fifth control

using slice_op = tev_status (*)(u32 asic, u32 core, u32 reserved, u32 reserved2, u32 value, u32 slice);
struct slice_step {
  slice_op op;  // null: the CRC weight, by the slice's control
  // Picks the byte of mac_buffer_values the step writes: both alarm thresholds share `alarm` and
  // both start thresholds share `start_thr`.
  u8 mac_buffer_values::*value;
  // Message id traced when the step fails; the CRC entry's 0 is never traced, since kCrcLow or
  // kCrcHigh replaces that entry.
  unsigned failed;
};
// The order here is the order of the writes; because the loop stops at the first failure, a slice
// keeps every earlier write.
const slice_step kSliceSteps[] = {
    {tev_nif_set_extra_mac_buf_slice_ctrl, &mac_buffer_values::slice_ctrl, MSG_BUF_SLICE},
    {tev_nif_set_mac_buf_ctrl2_hi_alm_thr, &mac_buffer_values::alarm, MSG_BUF_HI_ALARM},
    {tev_nif_set_mac_buf_ctrl2_lo_alm_thr, &mac_buffer_values::alarm, MSG_BUF_LO_ALARM},
    {nullptr, &mac_buffer_values::crc_wrr, 0},
    {tev_nif_set_mac_buf_lo_start_thr, &mac_buffer_values::start_thr, MSG_BUF_LO_START},
    {tev_nif_set_mac_buf_hi_start_thr, &mac_buffer_values::start_thr, MSG_BUF_HI_START},
    {tev_nif_set_mac_buf_tx_rd_tdm_mode, &mac_buffer_values::tdm, MSG_BUF_TDM},
};
// These two stand in for the null entry, chosen by slice number against kCtl4Slices.
const slice_step kCrcLow{tev_nif_set_mac_buf_ctrl4_crc_wrr_weight, &mac_buffer_values::crc_wrr, MSG_BUF_CRC4};
const slice_step kCrcHigh{tev_nif_set_mac_buf_ctrl5_crc_wrr_weight, &mac_buffer_values::crc_wrr,
                          MSG_BUF_CRC5};

}  // namespace

namespace {

tev_status pcs_loopback(const autoneg_port& p, u8 on) {
  // The on/off value is passed by address, with 1 selecting a write.
  return tev_nif_pcs_near_end_loopback(p.asic, p.core, 0, p.lane, &on, 1, 0);
}

u32 guard_on(const autoneg_port& p, fill_guard& fill, msg_ref on) {
  // Starting at 1 means a sync read that leaves the byte untouched still turns the guard on; the
  // read's status is kept and ORed into st below.
  u8 sync = 1;
  tev_status st = tev_nif_mac_status_sync(p.asic, p.core, 0, p.mac, &sync, 0, 0);
  // Out of sync, nothing is saved, so set_autoneg later skips the loopback and fill undo.
  if (!sync) return DEV_PORT_OK;
  trace_ref(on, p.asic, p.mac, u32{sync});
  // Marked saved before the reads, so any failure from here on writes the fill enable back through
  // fill.fail.
  fill.saved = true;
  // Statuses are ORed, so all three calls run even after one fails, and any nonzero status fails
  // the guard.
  st |= tev_nif_mac_epf_info_get_fill_enable(p.asic, p.core, 0, p.epf_context, &fill.value);
  st |= tev_nif_mac_epf_info_set_fill_enable(p.asic, p.core, 0, p.epf_context, 0);
  st |= pcs_loopback(p, 1);
  if (st == ERR_ASIC_SW_OK) return DEV_PORT_OK;
  trace(mac_kit_msgs, MSG_GUARD_FAILED, p.lane, p.asic, p.core);
  return fill.fail(st);
}

}  // namespace

u32 set_autoneg(const autoneg_port& p, bool guard, msg_ref guard_on_msg, msg_ref failed) {
  fill_guard fill{p.asic, p.core, p.epf_context};
  // A nonzero answer from guard_on has already restored the fill enable, so it is returned as is.
  if (guard)
    if (u32 st = guard_on(p, fill, guard_on_msg)) return st;
  if (tev_status st = tev_nif_autoneg_control_set_autoneg(p.asic, p.core, 0, p.mac)) {
    trace_ref(failed, p.asic, p.core, p.mac, p.port_mode);
    // Writes the saved fill enable back first, but only if the guard saved it.
    return fill.fail(st);
  }
  // Without the guard, or with the MAC out of sync, there is no loopback or fill enable to undo.
  if (!fill.saved) return DEV_PORT_OK;
  if (tev_status st = pcs_loopback(p, 0)) {
    trace(mac_kit_msgs, MSG_LOOPBACK_OFF, p.lane, p.asic, p.core);
    return fill.fail(st);
  }
  // A failed write-back is only traced; the set-up still answers success.
  if (fill.restore() != ERR_ASIC_SW_OK) trace(mac_kit_msgs, MSG_FILL_BACK, p.lane, p.asic, p.core);
  return DEV_PORT_OK;
}

u32 set_mac_buffer(u32 asic, u32 core, u32 mac, u32 slice, const mac_buffer_values& v, msg_ref wrr_failed) {
  // Widened into a u32 because the driver takes the weight by pointer; the 1 selects a write.
  u32 wrr = v.rx_wrr;
  const tev_status wrr_st = tev_nif_mac_rx_wrr_weight(asic, core, 0, mac, &wrr, 1);
  if (wrr_st != ERR_ASIC_SW_OK) trace_ref(wrr_failed, mac, asic, slice, 0);
  // A WRR failure makes st nonzero, so the loop below writes no slice step.
  u32 st = dev_port_ret_code(wrr_st);
  for (const slice_step& s : kSliceSteps) {
    if (st != DEV_PORT_OK) break;
    // Only the CRC entry has no op, so only it can pick the fifth control.
    const bool high = !s.op && slice >= kCtl4Slices;
    const slice_step& use = s.op ? s : (high ? kCrcHigh : kCrcLow);
    const u32 at = high ? slice - kCtl4Slices : slice;
    // dp::mapped traces the step's message with slice, ASIC and core on failure and answers the
    // port status.
    st = mapped(use.op(asic, core, 0, 0, v.*use.value, at), mac_kit_msgs, use.failed, slice, asic, core);
  }
  if (st != DEV_PORT_OK) trace(mac_kit_msgs, MSG_BUF, mac, asic, core, st);
  return st;
}

}  // namespace dp
