// Network-port lane engine (NUG): MAC enables, receive PCS and MAC settings,
// transmit MAC settings and inter-packet gaps of a port's data lanes, the
// diagnostic-frame loopback, link state, auto-negotiation control and the
// software link speed.
#include "nug_internal.h"

namespace {

using tev::lanes::outcome;
using tev::lanes::past_lane;

// Runs lane_op(d) on every data lane of the port in order. A port the lane map
// does not know gives `refused` before any access; a data lane past the
// instance ends the walk with ERR_ASIC_SW_INVALID_PARAM (the lanes before it
// stay written). Otherwise the status of the last lane: the port object
// checks the lane that completes the port.
template <typename LaneOp>
tev_status each_lane(u32 mode, u32 serdes, tev_status refused, LaneOp&& lane_op) {
  nug::port_lanes p;
  if (nug::lanes_of(mode, serdes, &p)) return refused;
  return tev::lanes::each_data_lane(nug::kBlock, p, past_lane::stop, outcome::last, lane_op);
}

// One field of one data lane given directly; a lane past the instance is refused.
template <typename T>
tev_status lane_write(u32 asic, u32 inst, const kel_field_ref* family, u32 lane, T value) {
  return tev::lanes::lane_write(nug::kBlock, asic, inst, family, lane, value);
}
tev_status lane_read(u32 asic, u32 inst, const kel_field_ref* family, u32 lane, u32* out) {
  if (!out) return ERR_ASIC_SW_INVALID_PARAM;
  return tev::lanes::lane_read(nug::kBlock, asic, inst, family, lane, out, ERR_ASIC_SW_INVALID_PARAM);
}

// Receive PCS bit-error-rate timer per port mode (modes the lane map knows);
// the 25G mode sets the high-BER limit instead.
constexpr u32 kBerTimer[] = {125000, 125000, 125000, 0, 62500, 125000, 1250000, 1250000, 0, 0, 500000};
constexpr u32 k25gMode = 3;
constexpr u32 kHiBerMax10ge = 97;

}  // namespace

extern "C" {

// ---------------------------------------------------------------------------
// MAC enables

tev_status tev_nug_mac_control_txenable(u32 asic, u32, u32 inst, u32 serdes, u32 mode, u32 enable) {
  return each_lane(mode, serdes, ERR_ASIC_SW_PARAM_OUT_OF_BOUND,
                   [&](u16 d) { return tev::field_write(asic, nug::mactx::txen[d], nug::in(inst), enable); });
}
tev_status tev_nug_mac_control_rxenable(u32 asic, u32, u32 inst, u32 serdes, u32 mode, u32 enable) {
  return each_lane(mode, serdes, ERR_ASIC_SW_PARAM_OUT_OF_BOUND,
                   [&](u16 d) { return tev::field_write(asic, nug::macrx::en[d], nug::in(inst), enable); });
}
tev_status tev_nug_mac_ctrl_txen(u32 asic, u32, u32 inst, u32 lane, u32 enable) {
  return lane_write(asic, inst, nug::mactx::txen, lane, enable);
}
tev_status tev_nug_mac_ctrl_rxen(u32 asic, u32, u32 inst, u32 lane, u32 enable) {
  return lane_write(asic, inst, nug::macrx::en, lane, enable);
}
tev_status tev_nug_get_mac_control_txenable(u32 asic, u32, u32 inst, u32 lane, u32, u32* enabled) {
  return lane_read(asic, inst, nug::mactx::txen, lane, enabled);
}
tev_status tev_nug_get_mac_control_rxenable(u32 asic, u32, u32 inst, u32 lane, u32, u32* enabled) {
  return lane_read(asic, inst, nug::macrx::en, lane, enabled);
}

// ---------------------------------------------------------------------------
// Receive and transmit settings

tev_status tev_nug_receive_pcs_config(u32 asic, u32, u32 inst, u32 serdes, u32 mode) {
  nug::port_lanes p;
  if (tev_status st = nug::lanes_of(mode, serdes, &p)) return st;
  if (mode == k25gMode)
    return tev::field_write(asic, nug::pcs::hi_ber_max_10ge, nug::in(inst), kHiBerMax10ge);
  return tev::lanes::receive_pcs_lanes(nug::kBlock, asic, inst, p, kBerTimer[mode], outcome::last);
}

// crc_sel 0 or 1, prem_sel 0 to 2 (the one-bit preamble field refuses 2 itself).
tev_status tev_nug_receive_mac_config(u32 asic, u32, u32 inst, u32 serdes, u32 crc_sel, u32 prem_sel,
                                      u32 mode) {
  if (crc_sel > 1 || prem_sel > 2) return ERR_ASIC_SW_INVALID_PARAM;
  return each_lane(mode, serdes, ERR_ASIC_SW_INVALID_PARAM, [&](u16 d) {
    return tev::lanes::receive_mac_lane(nug::kBlock, asic, inst, d, crc_sel, prem_sel);
  });
}

tev_status tev_nug_transmit_mac_config(u32 asic, u32, u32 inst, u32 serdes, u32 prem_sel, u32 crc_override,
                                       u32 crc_check, u32 mode) {
  if (prem_sel > 2) return ERR_ASIC_SW_INVALID_PARAM;
  return each_lane(mode, serdes, ERR_ASIC_SW_INVALID_PARAM, [&](u16 d) {
    return tev::lanes::transmit_mac_lane(nug::kBlock, asic, inst, d, prem_sel, crc_override, crc_check);
  });
}

// The transmit gap stretch: read from the port's first data lane, written to
// every one. The port object keeps the gap as 8 to 263 and hands over gap - 8.
tev_status tev_nug_mac_transmit_ipg(u32 asic, u32, u32 inst, u32 serdes, u32 mode, u32* ipg, u32 set) {
  if (!ipg) return ERR_ASIC_SW_NULL_PARAM;
  nug::port_lanes p;
  if (tev_status st = nug::lanes_of(mode, serdes, &p)) return st;
  if (!set) return lane_read(asic, inst, nug::mactx::ipg_stretch, p.lane[0], ipg);
  return each_lane(mode, serdes, ERR_ASIC_SW_PARAM_OUT_OF_BOUND, [&](u16 d) {
    (void)tev::field_write(asic, nug::mactx::ipg_stretch_en[d], nug::in(inst), 1);
    return tev::field_write(asic, nug::mactx::ipg_stretch[d], nug::in(inst), *ipg);
  });
}

tev_status tev_nug_rx_ctrl_ipg_config(u32 asic, u32, u32 inst, u32 serdes, u32 mode, u32 value) {
  return each_lane(mode, serdes, ERR_ASIC_SW_INVALID_PARAM, [&](u16 d) {
    return tev::field_write(asic, nug::macrx::ipg_cnt[d], nug::in(inst), value);
  });
}

// The diagnostic-frame loopback lives in the NIF port's debug control, at TLA 0.
// A port number on the every-entry wildcard is refused before any access.
tev_status tev_nug_mac_olvdframe_loopback(u32 asic, u32, u32, u32 nif_port, u8* value, u32 set) {
  if (!value) return ERR_ASIC_SW_INVALID_PARAM;
  u32 entry = 0;
  if (tev_status st = tev::computed_entry(nif_port, &entry)) return st;
  const kel_field_ref& f = fld::NifDebugControl_olvdFrameLoopbackInMacBuf;
  if (set) return tev::field_write(asic, f, {.entry = entry}, *value);
  u32 v = 0;
  const tev_status st = tev::read_or_zero(asic, f, {.entry = entry}, &v);
  *value = v != 0;
  return st;
}

// ---------------------------------------------------------------------------
// Link state

tev_status tev_nug_get_mac_lane_linkup(u32 asic, u32, u32 inst, u32 lane, u8* up) {
  if (!up) return ERR_ASIC_SW_NULL_PARAM;
  *up = 0;
  if (!nug::data_ok(lane)) return ERR_ASIC_SW_INVALID_PARAM;
  return tev::read_or_zero(asic, nug::pcs::lane_up[lane], nug::in(inst), up);
}

tev_status tev_nug_get_oci_lane_linkup(u32 asic, u32 core, u32 inst, u32 serdes, u32 mode, u8* up) {
  u16 d = 0;
  if (tev_status st = _tev_nug_get_data_lane(mode, serdes, &d)) return st;
  return tev_nug_get_mac_lane_linkup(asic, core, inst, d, up);
}

tev_status tev_nug_pcs_data_reception(u32 asic, u32, u32 inst, u32 serdes, u32* up, u32 mode) {
  u16 d = 0;
  if (!up || _tev_nug_get_data_lane(mode, serdes, &d)) return ERR_ASIC_SW_INVALID_PARAM;
  return lane_read(asic, inst, nug::pcs::lane_up, d, up);
}

// The entry (0 to 19) is bounded by the access layer's coordinate check.
tev_status tev_nug_get_kvrn_pcs_status(u32 asic, u32, u32 inst, u32 entry, u8* out) {
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  return tev::read_or_zero(asic, fld::NugKvrn3aPcsStatus_kvrn3aLinkFaultStatus,
                           {.tla = tev::tla_of(inst), .entry = entry}, out);
}

// ---------------------------------------------------------------------------
// Auto-negotiation control (0 off, 1 hardware, 2 speed set by software) and
// software link speed

// A lane past the instance is skipped with ERR_ASIC_SW_INVALID_PARAM; the
// result is that of the last lane handled.
tev_status tev_nug_mac_set_hw_autoneg(u32 asic, u32, u32 inst, u32 serdes, u8 value, u32 mode) {
  nug::port_lanes p;
  if (tev_status st = nug::lanes_of(mode, serdes, &p)) return st;
  return tev::lanes::each_data_lane(nug::kBlock, p, past_lane::skip, outcome::last, [&](u16 d) {
    return tev::field_write(asic, nug::mgig::an_ctl[d], nug::in(inst), value);
  });
}

// A lane past the instance reads as off.
tev_status tev_nug_mac_get_hw_autoneg(u32 asic, u32, u32 inst, u32 lane, u32* value) {
  if (!value) return ERR_ASIC_SW_NULL_PARAM;
  *value = 0;
  if (!nug::data_ok(lane)) return ERR_ASIC_SW_OK;
  return tev::read_or_zero(asic, nug::mgig::an_ctl[lane], nug::in(inst), value);
}

tev_status tev_nug_mac_get_mgig_hw_autoneg(u32 asic, u32, u32 inst, u32 serdes, u32 mode, u32* value) {
  if (!value) return ERR_ASIC_SW_INVALID_PARAM;
  u16 d = 0;
  if (tev_status st = _tev_nug_get_data_lane(mode, serdes, &d)) return st;
  return lane_read(asic, inst, nug::mgig::an_ctl, d, value);
}

// A lane past the instance is skipped silently.
tev_status tev_nug_mac_set_sw_link_speed(u32 asic, u32, u32 inst, u32 lane, u8 speed) {
  if (!nug::data_ok(lane)) return ERR_ASIC_SW_OK;
  return tev::field_write(asic, nug::mgig::sw_link_speed[lane], nug::in(inst), speed);
}

tev_status tev_nug_mac_set_mgig_sw_link_speed(u32 asic, u32, u32 inst, u32 serdes, u8 speed, u32 mode) {
  nug::port_lanes p;
  if (tev_status st = nug::lanes_of(mode, serdes, &p)) return st;
  return tev::lanes::each_data_lane(nug::kBlock, p, past_lane::ignore, outcome::or_all, [&](u16 d) {
    return tev::field_write(asic, nug::mgig::sw_link_speed[d], nug::in(inst), speed);
  });
}

}  // extern "C"
