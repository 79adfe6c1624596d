// Stack-port mode configuration: the lane map of a port, its RS-FEC options,
// alignment markers and transmit gearbox per port mode; the stop that takes it
// back; the single-lane rate map and the receive PCS timers.
#include <iterator>

#include "slg_internal.h"

namespace {

using tev::on_fail;

// What the configuration writes for one port mode and FEC setting.
struct mode_values {
  u32 mode;
  bool fec;
  u32 rs_fec_lane0;  // receive and transmit, written only with FEC
  u32 cwm_freq;      // written only with FEC
  u32 half_width_serdes;
  u32 am_freq;  // alignment marker, per PMA lane
  u32 am_en;
  u32 marker_enable;  // transmit VL marker, per data lane
  u32 marker_max_idle;
  u32 marker_ins_size;
  u32 ber_timer;
};
constexpr mode_values kModeValues[] = {
    // mode fec  rs-fec  cwm     half  am-freq am-en marker idle   ins ber-timer
    {0, false, 84, 168960, 1, 16384, 0, 0, 8191, 8, 125000},
    {0, true, 84, 168960, 1, 16384, 0, 0, 8191, 8, 125000},
    {2, false, 84, 168960, 1, 40962, 0, 0, 20479, 4, 62500},
    {2, true, 84, 168960, 1, 40962, 1, 1, 20479, 4, 62500},
    {7, false, 9475, 43520, 0, 20480, 1, 0, 8191, 8, 833300},
    {7, true, 9475, 43520, 0, 20480, 1, 0, 10239, 8, 833300},
    {10, false, 18693, 87040, 0, 16384, 1, 0, 8191, 8, 416700},
    {10, true, 18693, 87040, 0, 16384, 1, 0, 8191, 8, 416700},
};
// The same in every mode.
constexpr u32 kMarkerMinIpg = 11;
constexpr u32 kGbxLowFill = 22;
constexpr u32 kIgnoreLowFillOnIdle = 0;
constexpr u32 kMiiBwDenominator = 16;

const mode_values* values_of(u32 mode, bool fec) {
  for (const mode_values& v : kModeValues)
    if (v.mode == mode && v.fec == fec) return &v;
  return nullptr;
}

// The port's lanes as the configuration and the stop walk them: PMA lanes
// lane, lane + 1, ... and data lanes d, d + 1, ... from its first data lane d.
struct port_walk {
  u32 lane;
  u32 first_data;
  u32 pma_count;
  u32 data_count;
};
tev_status walk_of(u32 mode, u32 lane, port_walk* w) {
  u16 d = 0, pma = 0;
  if (tev_status st = _tev_slg_get_data_lane(mode, lane, &d)) return st;
  if (tev_status st = _tev_slg_get_num_of_pma_lane(mode, &pma)) return st;
  *w = {lane, d, pma, pma == 1 ? 1u : 4u};
  return ERR_ASIC_SW_OK;
}
bool pma_ok(u64 p) { return tev::lanes::pma_ok(slg::kBlock, p); }
bool data_ok(u64 d) { return tev::lanes::data_ok(slg::kBlock, d); }

// One field write of an instance, ORed into st.
using writer = tev::or_writer;

// ---------------------------------------------------------------------------
// Lane map of tev_slg_config_for_port_modes. A lane past the instance ends the
// walk with ERR_ASIC_SW_PARAM_OUT_OF_BOUND; the lanes written so far stay.

// The one-lane modes name the mode before the FEC enable, the others after it.
using tev::lanes::order;

void map_pma_lane(writer& w, u32 p, u32 mode, u32 fec, const u32* dst, u32 n_dst,
                  order o = order::fec_first) {
  tev::lanes::map_pma_lane(slg::kBlock, w, p, mode, fec, dst, n_dst, o);
}
void map_data_lane(writer& w, u32 d, u32 mode, u32 fec, u32 p, order o = order::fec_first) {
  tev::lanes::map_data_lane(slg::kBlock, w, d, mode, fec, p, o);
}

// The statuses of the writes go into w; the result is whether the walk ran out of lanes.
tev_status map_port(writer& w, const port_walk& port, u32 mode, u32 fec) {
  const u32 d = port.first_data;
  const u32 lane = port.lane;
  switch (mode) {
    case 7:  // two PMA lanes, each carrying two data lanes
      for (u32 i = 0; i < 2; ++i) {
        const u64 p = u64{lane} + i;
        const u32 d0 = d + 2 * i;
        if (!pma_ok(p) || !data_ok(d0 + 1)) return ERR_ASIC_SW_PARAM_OUT_OF_BOUND;
        const u32 dst[] = {d0, d0 + 1};
        map_pma_lane(w, p, mode, fec, dst, 2);
        for (u32 dd : dst) map_data_lane(w, dd, mode, fec, p);
      }
      return ERR_ASIC_SW_OK;
    case 10:  // four PMA lanes, one data lane each
      for (u32 i = 0; i < 4; ++i) {
        const u64 p = u64{lane} + i;
        const u32 di = d + i;
        if (!pma_ok(p) || !data_ok(di)) return ERR_ASIC_SW_PARAM_OUT_OF_BOUND;
        map_data_lane(w, di, mode, fec, p);
        const u32 dst[] = {di, di, di, di};
        map_pma_lane(w, p, mode, fec, dst, 4);
      }
      return ERR_ASIC_SW_OK;
    default: {  // one PMA lane, one data lane
      const u32 dst[] = {d};
      map_pma_lane(w, lane, mode, fec, dst, 1, order::mode_first);
      map_data_lane(w, d, mode, fec, lane, order::mode_first);
      return ERR_ASIC_SW_OK;
    }
  }
}

// How the stop walks a port, per port mode the lane maps take: its data lanes
// off, then the lane map cleared; mode 10 clears each PMA lane with its data lane.
constexpr tev::lanes::stop_shape kStopShapes[] = {
    {1, 1, 1},        // 0
    {1, 1, 1},        // 1
    {1, 1, 1},        // 2
    {1, 1, 1},        // 3
    {},               // 4: refused
    {},               // 5: refused
    {},               // 6: refused
    {4, 2, 2},        // 7
    {},               // 8: refused
    {},               // 9: refused
    {4, 4, 4, true},  // 10
};

constexpr u32 kStackModes[] = {0, 2, 7, 10};
bool stack_mode(u32 mode) {
  for (u32 m : kStackModes)
    if (m == mode) return true;
  return false;
}

// Receive PCS BER timer per mode.
struct ber_row {
  u32 mode;
  u32 timer;
};
constexpr ber_row kReceiveBerTimers[] = {{0, 125000}, {7, 1250000}, {10, 500000}};
constexpr u32 kHiBerMax10ge = 97;

}  // namespace

extern "C" {

tev_status tev_slg_config_for_port_modes(u32 asic, u32, u32 inst, u32 lane, u32 mode, u32 fec) {
  if (!stack_mode(mode)) return ERR_ASIC_SW_INVALID_PARAM;
  port_walk port{};
  if (tev_status st = walk_of(mode, lane, &port)) return st;
  const mode_values& v = *values_of(mode, fec != 0);
  const u32 fec_en = fec != 0;

  // Lane map and RS-FEC options: a failure here ends the configuration.
  writer map{asic, slg::in(inst)};
  if (tev_status ran_out = map_port(map, port, mode, fec_en)) return map.st | ran_out;
  if (fec_en)
    for (u32 p = lane; p < lane + port.pma_count; ++p) {
      map(slg::pcs::rs_fec_rx[p], v.rs_fec_lane0);
      map(slg::pcs::cwm_freq[p], v.cwm_freq);
      map(slg::pcs::rs_fec_tx[p], v.rs_fec_lane0);
    }
  if (map.st) return map.st;

  // Instance-wide settings (the last configured port's stand for the whole
  // instance), alignment markers and transmit gearbox: every write is made.
  writer w{asic, slg::in(inst)};
  w(slg::top::half_width_serdes, v.half_width_serdes);
  w(slg::mactx::ignore_low_fill_on_idle, kIgnoreLowFillOnIdle);
  w(slg::mactx::mii_bw_denominator, kMiiBwDenominator);
  for (u32 p = lane; p < lane + port.pma_count; ++p)
    tev::lanes::alignment_markers(slg::kBlock, w, p, v.am_freq, v.am_en);
  const tev::lanes::lane_markers markers{
      .marker_enable = v.marker_enable,
      .marker_max_idle = v.marker_max_idle,
      .marker_min_ipg = kMarkerMinIpg,
      .marker_ins_size = v.marker_ins_size,
      .ber_timer = v.ber_timer,
      .gbx_low_fill = kGbxLowFill,
  };
  for (u32 d = port.first_data; d < port.first_data + port.data_count; ++d)
    tev::lanes::data_lane_markers(slg::kBlock, w, d, markers);
  return w.st;
}

// MAC off, every lane reset asserted, lane map cleared; the per-mode settings stay.
tev_status tev_slg_stop(u32 asic, u32 core, u32 inst, u32 lane, u32 mode) {
  port_walk port{};
  if (tev_status st = walk_of(mode, lane, &port)) return st;
  return tev::lanes::stop(slg::kBlock, asic, core, inst, lane, mode, port.first_data, kStopShapes[mode],
                          tev_slg_lane_assert_reset);
}

tev_status tev_slg_config_rate_mode_map(u32 asic, u32, u32 inst, u32 lane, u32 mode) {
  return tev::lanes::rate_mode_map(slg::kBlock, asic, inst, lane, mode);
}

tev_status tev_slg_receive_pcs_config(u32 asic, u32, u32 inst, u32 lane, u32 mode) {
  slg::port_lanes p;
  if (tev_status st = slg::data_lanes_of(mode, lane, &p)) return st;
  if (mode == 2) {
    writer w{asic, slg::in(inst)};
    w(slg::pcs::hi_ber_max_10ge, kHiBerMax10ge);
    return w.st;
  }
  const ber_row* ber = nullptr;
  for (const ber_row& r : kReceiveBerTimers)
    if (r.mode == mode) ber = &r;
  if (!ber) return ERR_ASIC_SW_INVALID_PARAM;  // modes 1 and 3
  return tev::lanes::receive_pcs_lanes(slg::kBlock, asic, inst, p, ber->timer, tev::lanes::outcome::or_all);
}

}  // extern "C"
