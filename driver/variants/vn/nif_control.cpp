// The NIF operations this ASIC builds its own way: the global control with
// its local loopback mask and transmit FIFO read settings, the MAC control
// record (the transmit FIFO remap lives in the MAC control), the XLAUI rate
// with the KVRN top-file mode, the one 24-bit CPE link-fault field of the twelve
// KVRN MAC ports, the NIF-to-NRU lane selection, the start-up defaults, the
// one pause-timer register, and the I2C controller resets kept beside the
// clock output-enable overrides. Every access is at core 0, TLA 0.
#include <iterator>

#include "ports/nif/nif_variant.h"
#include "tev_api.h"
#include "tev_kit.h"

namespace {

using tev::field_value;
using tev::on_fail;

#define VN_NIF_MSGS(X)                                                                                \
  X(MSG_XLAUI_RATE_FAILED, "tev_nif_set_pma_rate_XLAUI: pmaRateFailed for port %d asic %d core %d, ") \
  X(MSG_XLAUI_MODE_FAILED, "tev_nif_kvrn_top_port_ge_mode_XLAUIFailed for port %d asic %d core %d, ")
VTLOG_MESSAGES(vn_nif_msgs, VN_NIF_MSGS)

// ---------------------------------------------------------------------------
// Global control

// The record's flags and their fields, in record order.
struct global_flag {
  u8& (*byte)(nif_global_control_flags& f);
  kel_field_ref field;
};
const global_flag kGlobalFlags[] = {
    {[](nif_global_control_flags& f) -> u8& { return f.disableSupCrcChk; },
     fld::NifGlobalControl_disableSupCrcChk},
    {[](nif_global_control_flags& f) -> u8& { return f.txFifoRdThresholdEn; },
     fld::NifGlobalControl_txFifoRdThresholdEn},
    {[](nif_global_control_flags& f) -> u8& { return f.txFifoRdPrefill4En; },
     fld::NifGlobalControl_txFifoRdPrefill4En},
    {[](nif_global_control_flags& f) -> u8& { return f.macNum12Limit; }, fld::NifGlobalControl_macNum12Limit},
};
constexpr kel_field_ref kLocalLoopback = fld::NifGlobalControl_localLpbkEn;

// One global-control field: written from *value, or read into it (0 when the
// read failed).
tev_status global_field(u32 asic, const kel_field_ref& f, u32* value, u32 write) {
  if (!value) return ERR_ASIC_SW_NULL_PARAM;
  return write ? tev::field_write(asic, f, {}, *value) : tev::read_or_zero(asic, f, {}, value);
}

// Bit n of a 32-bit port mask; a port from 32 on has none.
constexpr u64 port_bit(u32 port) { return tev::bit_within(port, 32); }

// ---------------------------------------------------------------------------
// XLAUI rate and the top-file mode that goes with it

constexpr u32 kXlauiPmaRate = 5;
constexpr u32 kXlauiGeMode = 4;

// ---------------------------------------------------------------------------
// CPE link-fault states: two bits per KVRN MAC port in one field.

constexpr kel_field_ref kLinkFaults = fld::NifKvrnCpeStatus_linkFaultStatus;
// Port 12 is taken although its bits lie past the field: it reads state 0.
constexpr u32 kLastCpePort = 12;
constexpr u32 kCpeStates = 4;

// The port's state; 0 when the read failed (the read's status is returned).
tev_status cpe_state(u32 asic, u32 port, u32* state) {
  u64 faults = 0;
  const tev_status st = tev::field_read(asic, kLinkFaults, {}, &faults);
  *state = static_cast<u32>(faults >> (2 * port)) & (kCpeStates - 1);
  return st;
}

// ---------------------------------------------------------------------------
// Pause-timer quanta by clock-frequency index; 5 and 6 name no clock.

constexpr u32 kPauseQuanta[] = {32, 48, 64, 80, 96, 0, 0, 144};

// ---------------------------------------------------------------------------
// I2C controller resets, channel n's field in name order.

constexpr kel_field_ref kI2cResets[] = {
    fld::BspI2cClkOutEnOverride_i2cIpReset_0,  fld::BspI2cClkOutEnOverride_i2cIpReset_1,
    fld::BspI2cClkOutEnOverride_i2cIpReset_2,  fld::BspI2cClkOutEnOverride_i2cIpReset_3,
    fld::BspI2cClkOutEnOverride_i2cIpReset_4,  fld::BspI2cClkOutEnOverride_i2cIpReset_5,
    fld::BspI2cClkOutEnOverride_i2cIpReset_6,  fld::BspI2cClkOutEnOverride_i2cIpReset_7,
    fld::BspI2cClkOutEnOverride_i2cIpReset_8,  fld::BspI2cClkOutEnOverride_i2cIpReset_9,
    fld::BspI2cClkOutEnOverride_i2cIpReset_10, fld::BspI2cClkOutEnOverride_i2cIpReset_11,
};

}  // namespace

extern "C" {

// A failed read hands back an all-zero record with its status.
tev_status tev_nif_mac_get_global_control(u32 asic, u32, u32, nif_mac_global_control* rec) {
  if (!rec) return ERR_ASIC_SW_NULL_PARAM;
  *rec = nif_mac_global_control{};
  tev::image_of<reg::NifGlobalControl> img;
  if (tev_status st = tev::reg_read(asic, reg::NifGlobalControl, {}, img.w)) return st;
  tev_status st = ERR_ASIC_SW_OK;
  for (const global_flag& g : kGlobalFlags) {
    u32 v = 0;
    st |= tev::field_get(asic, g.field, img.w, &v);
    g.byte(rec->flags) = v ? 1 : 0;
  }
  return st | tev::field_get(asic, kLocalLoopback, img.w, &rec->localLpbkEn);
}

// A value too wide for its field leaves the field as it was and is not
// reported: the result is the read's or the write's.
tev_status tev_nif_mac_set_global_control(u32 asic, u32, u32, const nif_mac_global_control* rec) {
  if (!rec) return ERR_ASIC_SW_NULL_PARAM;
  nif_global_control_flags flags = rec->flags;
  return tev::modify(asic, reg::NifGlobalControl, {}, tev::write_whatever, [&](u32* img) -> tev_status {
    tev_status st = ERR_ASIC_SW_OK;
    for (const global_flag& g : kGlobalFlags) st |= tev::field_set(asic, g.field, g.byte(flags), img);
    return st | tev::field_set(asic, kLocalLoopback, rec->localLpbkEn, img);
  });
}

tev_status tev_nif_mac_set_local_lpbk(u32 asic, u32, u32 port, u32 enable) {
  return tev::switch_bits(asic, kLocalLoopback, {}, port_bit(port), enable != 0);
}

tev_status tev_nif_global_control_txFifoRdThresholdEn(u32 asic, u32, u32, u32* value, u32 write) {
  return global_field(asic, fld::NifGlobalControl_txFifoRdThresholdEn, value, write);
}
tev_status tev_nif_global_control_txFifoRdPrefill4En(u32 asic, u32, u32, u32* value, u32 write) {
  return global_field(asic, fld::NifGlobalControl_txFifoRdPrefill4En, value, write);
}
tev_status tev_nif_global_control_macNum12Limit(u32 asic, u32, u32, u32* value, u32 write) {
  return global_field(asic, fld::NifGlobalControl_macNum12Limit, value, write);
}

// One read-modify-write of the port's MAC control.
tev_status tev_nif_set_mac_control(u32 asic, u32, u32, u32 port, const nif_mac_control_settings* s) {
  if (!s) return ERR_ASIC_SW_NULL_PARAM;
  const field_value fields[] = {{fld::NifMacControl_txFifoNumRemap, s->txFifoNumRemap},
                                {fld::NifMacControl_striderDeferMode, s->striderDeferMode},
                                {fld::NifMacControl_transmitEn, s->transmitEn},
                                {fld::NifMacControl_receiveEn, s->receiveEn}};
  return tev::modify(asic, reg::NifMacControl, {.entry = port}, fields, on_fail::or_all);
}

// The mode follows only a rate that was written.
tev_status tev_nif_set_pma_rate_XLAUI(u32 asic, u32 core, u32, u32 port) {
  if (tev_status st =
          tev::traced(tev::field_write(asic, fld::NifPmaControl_pmaRate, {.entry = port}, kXlauiPmaRate),
                      vn_nif_msgs, MSG_XLAUI_RATE_FAILED, port, asic, core))
    return st;
  return tev::traced(tev_nif_kvrn_top_port_ge_mode(asic, core, port, kXlauiGeMode), vn_nif_msgs,
                     MSG_XLAUI_MODE_FAILED, port, asic, core);
}

// The state is stored whatever the read returned (0 after a failed read).
tev_status tev_nif_mac_get_port_cpe_status(u32 asic, u32, u32 port, u32* status) {
  if (tev_status st = tev::check(
          {{status != nullptr, ERR_ASIC_SW_NULL_PARAM}, {port <= kLastCpePort, ERR_ASIC_SW_INVALID_PARAM}}))
    return st;
  return cpe_state(asic, port, status);
}

// A failed read leaves the record all zero.
tev_status tev_nif_mac_get_cpe_status(u32 asic, u32, u32, u32 port, nif_cpe_status_record* record) {
  if (!record || port > kLastCpePort) return ERR_ASIC_SW_INVALID_PARAM;
  *record = nif_cpe_status_record{};
  u32 state = 0;
  if (tev_status st = cpe_state(asic, port, &state)) return st;
  record->flag[state] = 1;
  return ERR_ASIC_SW_OK;
}

// Every port's state at once, whichever port is named.
tev_status tev_nif_get_kvrncpe_status(u32 asic, u32, u32, u32, u32* out) {
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  return tev::field_read(asic, kLinkFaults, {}, out);
}

tev_status tev_nif_mac_set_nif_nru_cfg_ctrl(u32 asic, u32, u32, u32 port, u32 enable) {
  return tev::switch_bits(asic, fld::NifNruConfigControl_nifConnectLaneSel, {}, port_bit(port), enable != 0);
}

// The lane selection comes by value: the read form only reports whether the
// field could be read.
tev_status tev_nif_nru_control_config(u32 asic, u32, u32, u32 value, u32 write) {
  if (value == 0) return ERR_ASIC_SW_NULL_PARAM;
  const kel_field_ref f = fld::NifNruConfigControl_nifConnectLaneSel;
  if (write) return tev::field_write(asic, f, {}, value);
  u32 lanes = 0;
  return tev::field_read(asic, f, {}, &lanes);
}

// Every global setting is written whatever the others answered (the 12-MAC
// limit only when asked for); the context number only after all of them worked.
tev_status tev_nif_asic_init(u32 asic, u32, u32 mac12) {
  tev::or_writer w{asic, {}};
  w(fld::NifGlobalControl_disableSupCrcChk, 1);
  w(fld::NifGlobalControl_txFifoRdPrefill4En, 1);
  w(fld::NifGlobalControl_txFifoRdThresholdEn, 1);
  if (mac12) w(fld::NifGlobalControl_macNum12Limit, 1);
  if (w.st != ERR_ASIC_SW_OK) return w.st;
  return tev::field_write(asic, fld::NifSupContextNum_txSupContextNum, {}, nif::kSupContextNum);
}

// One register paces every port: built from zero, the full speed at twice
// the quanta of the 40G and 100G speeds.
tev_status tev_qim_nif_pause_timer_control_init(u32 asic, u32, u32 clock) {
  const u32 quanta = clock < std::size(kPauseQuanta) ? kPauseQuanta[clock] : 0;
  if (quanta == 0) return ERR_ASIC_SW_INVALID_PARAM;
  const field_value speeds[] = {{fld::NifPauseTimerControl_pauseQuantaTimerSpeedCG, quanta},
                                {fld::NifPauseTimerControl_pauseQuantaTimerSpeedXLG, quanta},
                                {fld::NifPauseTimerControl_pauseQuantaTimerSpeed, 2 * quanta}};
  return tev::write_from_zero(asic, reg::NifPauseTimerControl, {}, speeds, on_fail::or_all);
}

// The value is taken before the channel is looked at; a channel without a
// controller is left alone and answered 0.
tev_status tev_i2c_remap_ip_reset(u32 asic, u32 channel, const u32* value) {
  if (!value) return ERR_ASIC_SW_NULL_PARAM;
  const u32 v = *value;
  if (channel >= std::size(kI2cResets)) return ERR_ASIC_SW_OK;
  return tev::field_write(asic, kI2cResets[channel], {}, v);
}

}  // extern "C"
