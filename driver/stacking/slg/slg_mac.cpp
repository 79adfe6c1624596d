// Stack-port MAC control: transmit and receive enables, CRC and preamble
// handling, the transmit IPG stretch, multi-gig hardware autoneg and the
// software link speed of an SLG port's data lanes, and the lane-up status.
#include "slg_internal.h"

namespace {

using tev::on_fail;

// Calls step(d) on each data lane of the port, ascending, and ORs the results.
// A data lane past the instance ends the walk with ERR_ASIC_SW_INVALID_PARAM
// (the lanes already written stay written) unless skip_bad_lanes: then it is
// skipped with that status ORed in and the walk goes on.
template <typename Step>
tev_status each_data_lane(u32 mode, u32 lane, bool skip_bad_lanes, Step&& step) {
  slg::port_lanes p;
  if (tev_status st = slg::data_lanes_of(mode, lane, &p)) return st;
  using tev::lanes::past_lane;
  return tev::lanes::each_data_lane(slg::kBlock, p, skip_bad_lanes ? past_lane::skip : past_lane::stop,
                                    tev::lanes::outcome::or_all, step);
}

// One field of each data lane of the port.
tev_status port_field(u32 asic, u32 inst, u32 lane, u32 mode, const kel_field_ref (&f)[slg::kDataLanes],
                      u32 value) {
  return each_data_lane(mode, lane, false,
                        [&](u16 d) { return tev::field_write(asic, f[d], slg::in(inst), value); });
}

// One field of one data lane.
tev_status lane_field(u32 asic, u32 inst, u32 d, const kel_field_ref (&f)[slg::kDataLanes], u32 value) {
  return tev::lanes::lane_write(slg::kBlock, asic, inst, f, d, value);
}

// Reads one field of a data lane into *out; *out is 0 for a lane past the
// instance (status bad_lane) and after a failed read.
tev_status read_lane(u32 asic, u32 inst, u32 d, const kel_field_ref (&f)[slg::kDataLanes], u32* out,
                     tev_status bad_lane) {
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  *out = 0;
  return tev::lanes::lane_read(slg::kBlock, asic, inst, f, d, out, bad_lane);
}

constexpr u32 kMaxReceivePremSel = 1;
constexpr u32 kMaxReceiveCrcSel = 2;
constexpr u32 kMaxTransmitPremSel = 2;

}  // namespace

extern "C" {

tev_status tev_slg_mac_control_txenable(u32 asic, u32, u32 inst, u32 lane, u32 mode, u32 flag) {
  return port_field(asic, inst, lane, mode, slg::mactx::txen, flag);
}
tev_status tev_slg_mac_control_rxenable(u32 asic, u32, u32 inst, u32 lane, u32 mode, u32 flag) {
  return port_field(asic, inst, lane, mode, slg::macrx::en, flag);
}
tev_status tev_slg_mac_ctrl_txen(u32 asic, u32, u32 inst, u32 data_lane, u32 flag) {
  return lane_field(asic, inst, data_lane, slg::mactx::txen, flag);
}
tev_status tev_slg_mac_ctrl_rxen(u32 asic, u32, u32 inst, u32 data_lane, u32 flag) {
  return lane_field(asic, inst, data_lane, slg::macrx::en, flag);
}

tev_status tev_slg_receive_mac_config(u32 asic, u32, u32 inst, u32 lane, u32 prem_sel, u32 crc_sel,
                                      u32 mode) {
  if (prem_sel > kMaxReceivePremSel || crc_sel > kMaxReceiveCrcSel) return ERR_ASIC_SW_INVALID_PARAM;
  return each_data_lane(mode, lane, false, [&](u16 d) {
    return tev::lanes::receive_mac_lane(slg::kBlock, asic, inst, d, crc_sel, prem_sel);
  });
}

tev_status tev_slg_transmit_mac_config(u32 asic, u32, u32 inst, u32 lane, u32 prem_sel, u32 crc_overwrite,
                                       u32 crc_check, u32 mode) {
  if (prem_sel > kMaxTransmitPremSel) return ERR_ASIC_SW_INVALID_PARAM;
  return each_data_lane(mode, lane, false, [&](u16 d) {
    return tev::lanes::transmit_mac_lane(slg::kBlock, asic, inst, d, prem_sel, crc_overwrite, crc_check);
  });
}

// Write: the stretch is enabled before its value is set, on each data lane.
// Read: the value of the port's first data lane.
tev_status tev_slg_mac_transmit_ipg(u32 asic, u32, u32 inst, u32 lane, u32 mode, u32* ipg, u32 write) {
  if (!ipg) return ERR_ASIC_SW_NULL_PARAM;
  if (write)
    return each_data_lane(mode, lane, false, [&](u16 d) {
      const tev::field_value stretch[] = {{slg::mactx::ipg_stretch_en[d], 1},
                                          {slg::mactx::ipg_stretch[d], *ipg}};
      return tev::field_writes(asic, slg::in(inst), stretch, on_fail::or_all);
    });
  slg::port_lanes p;
  if (tev_status st = slg::data_lanes_of(mode, lane, &p)) return st;
  return read_lane(asic, inst, p.lane[0], slg::mactx::ipg_stretch, ipg, ERR_ASIC_SW_INVALID_PARAM);
}

tev_status tev_slg_get_mac_lane_linkup(u32 asic, u32, u32 inst, u32 data_lane, u32* up) {
  return read_lane(asic, inst, data_lane, slg::pcs::lane_up, up, ERR_ASIC_SW_INVALID_PARAM);
}

// A data lane past the instance is skipped and the walk goes on.
tev_status tev_slg_mac_set_hw_autoneg(u32 asic, u32, u32 inst, u32 lane, u32 enable, u32 mode) {
  return each_data_lane(mode, lane, true, [&](u16 d) {
    return tev::field_write(asic, slg::mgig::an_ctl[d], slg::in(inst), enable);
  });
}

// A data lane past the instance reads as 0 and succeeds.
tev_status tev_slg_mac_get_hw_autoneg(u32 asic, u32, u32 inst, u32 data_lane, u32* value) {
  return read_lane(asic, inst, data_lane, slg::mgig::an_ctl, value, ERR_ASIC_SW_OK);
}

// A data lane past the instance writes nothing and succeeds.
tev_status tev_slg_mac_set_sw_link_speed(u32 asic, u32, u32 inst, u32 data_lane, u32 speed) {
  if (!tev::lanes::data_ok(slg::kBlock, data_lane)) return ERR_ASIC_SW_OK;
  return tev::field_write(asic, slg::mgig::sw_link_speed[data_lane], slg::in(inst), speed);
}

}  // extern "C"
