#include "nif_mac_kit.h"

namespace dp {
namespace {

constexpr u32 kCtl4Slices = 6;  // slices 6 and above are weighted in the fifth control

using slice_op = tev_status (*)(u32 asic, u32 core, u32 reserved, u32 reserved2, u32 value, u32 slice);
struct slice_step {
  slice_op op;  // null: the CRC weight, by the slice's control
  u8 mac_buffer_values::*value;
  unsigned mac_buffer_msgs::*failed;
};
const slice_step kSliceSteps[] = {
    {tev_nif_set_extra_mac_buf_slice_ctrl, &mac_buffer_values::slice_ctrl, &mac_buffer_msgs::slice_ctrl},
    {tev_nif_set_mac_buf_ctrl2_hi_alm_thr, &mac_buffer_values::alarm, &mac_buffer_msgs::hi_alarm},
    {tev_nif_set_mac_buf_ctrl2_lo_alm_thr, &mac_buffer_values::alarm, &mac_buffer_msgs::lo_alarm},
    {nullptr, &mac_buffer_values::crc_wrr, nullptr},
    {tev_nif_set_mac_buf_lo_start_thr, &mac_buffer_values::start_thr, &mac_buffer_msgs::lo_start},
    {tev_nif_set_mac_buf_hi_start_thr, &mac_buffer_values::start_thr, &mac_buffer_msgs::hi_start},
    {tev_nif_set_mac_buf_tx_rd_tdm_mode, &mac_buffer_values::tdm, &mac_buffer_msgs::tdm},
};
const slice_step kCrcLow{tev_nif_set_mac_buf_ctrl4_crc_wrr_weight, &mac_buffer_values::crc_wrr,
                         &mac_buffer_msgs::crc_low};
const slice_step kCrcHigh{tev_nif_set_mac_buf_ctrl5_crc_wrr_weight, &mac_buffer_values::crc_wrr,
                          &mac_buffer_msgs::crc_high};

}  // namespace

namespace {

tev_status pcs_loopback(const autoneg_port& p, u8 on) {
  return tev_nif_pcs_near_end_loopback(p.asic, p.core, 0, p.lane, &on, 1, 0);
}

u32 guard_on(const autoneg_port& p, fill_guard& fill, const autoneg_msgs& msgs) {
  u8 sync = 1;
  tev_status st = tev_nif_mac_status_sync(p.asic, p.core, 0, p.mac, &sync, 0, 0);
  if (!sync) return DEV_PORT_OK;
  if (msgs.guard_on != autoneg_msgs::kNone) trace(msgs.table, msgs.guard_on, p.asic, p.mac, u32{sync});
  fill.saved = true;
  st |= tev_nif_mac_epf_info_get_fill_enable(p.asic, p.core, 0, p.epf_context, &fill.value);
  st |= tev_nif_mac_epf_info_set_fill_enable(p.asic, p.core, 0, p.epf_context, 0);
  st |= pcs_loopback(p, 1);
  if (st == ERR_ASIC_SW_OK) return DEV_PORT_OK;
  trace(msgs.table, msgs.guard_failed, p.lane, p.asic, p.core);
  return fill.fail(st);
}

}  // namespace

u32 set_autoneg(const autoneg_port& p, bool guard, const autoneg_msgs& msgs) {
  fill_guard fill{p.asic, p.core, p.epf_context};
  if (guard)
    if (u32 st = guard_on(p, fill, msgs)) return st;
  if (tev_status st = tev_nif_autoneg_control_set_autoneg(p.asic, p.core, 0, p.mac)) {
    trace(msgs.table, msgs.autoneg, p.asic, p.core, p.mac, p.port_mode);
    return fill.fail(st);
  }
  if (!fill.saved) return DEV_PORT_OK;
  if (tev_status st = pcs_loopback(p, 0)) {
    trace(msgs.table, msgs.loopback_off, p.lane, p.asic, p.core);
    return fill.fail(st);
  }
  if (fill.restore() != ERR_ASIC_SW_OK) trace(msgs.table, msgs.fill_back, p.lane, p.asic, p.core);
  return DEV_PORT_OK;
}

u32 set_mac_buffer(u32 asic, u32 core, u32 mac, u32 slice, const mac_buffer_values& v,
                   const mac_buffer_msgs& msgs) {
  u32 wrr = v.rx_wrr;
  u32 st = mapped(tev_nif_mac_rx_wrr_weight(asic, core, 0, mac, &wrr, 1), msgs.table, msgs.wrr, mac, asic,
                  slice, 0);
  for (const slice_step& s : kSliceSteps) {
    if (st != DEV_PORT_OK) break;
    const bool high = !s.op && slice >= kCtl4Slices;
    const slice_step& use = s.op ? s : (high ? kCrcHigh : kCrcLow);
    const u32 at = high ? slice - kCtl4Slices : slice;
    st = mapped(use.op(asic, core, 0, 0, v.*use.value, at), msgs.table, msgs.*use.failed, slice, asic, core);
  }
  if (st != DEV_PORT_OK) trace(msgs.table, msgs.summary, mac, asic, core, st);
  return st;
}

}  // namespace dp
