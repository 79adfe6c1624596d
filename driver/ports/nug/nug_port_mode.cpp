// Network-port lane engine (NUG): the per-mode constants of a port (alignment
// markers, virtual-lane markers, BER timer, transmit gearbox and FIFO), the
// routing between its PMA lanes and data lanes with its FEC choice, and the
// stop that takes a port down.
#include <iterator>

#include "nug_internal.h"

namespace {

using writer = tev::or_writer;

// What tev_nug_config_for_port_modes loads for one port mode.
struct mode_values {
  u32 am_period;
  u32 am_period_fec;  // with FEC on
  u32 am_en;          // kFec: the FEC flag
  u32 marker_enable;  // kFec: the FEC flag
  u32 marker_max_idle;
  u32 marker_max_idle_fec;
  u32 marker_min_ipg;
  u32 marker_ins_size;
  u32 ber_timer;
  u32 gbx_low_fill;
  u32 tx_cfg_overwrite;
  u32 tx_gbx_credit_threshold;
  u32 tx_fifo_credit_en;
};
constexpr u32 kFec = ~0u;
constexpr u32 kPortModes = 11;
// Modes 8 and 9 carry no port: their rows are never used.
constexpr mode_values kModeValues[kPortModes] = {
    //  am-period      am-en  marker  max-idle     ipg ins  ber-timer  gbx cfg  crd fifo
    {16400, 16400, 0, 0, 4099, 4099, 11, 4, 125000, 9, 0, 4, 1},          // 0: 10G
    {16400, 16400, 1, 1, 4099, 4099, 11, 4, 125000, 9, 1, 4, 1},          // 1: SXI2
    {16400, 16400, 1, 1, 4099, 4099, 11, 4, 125000, 9, 0, 4, 1},          // 2: SXI4
    {40962, 40962, kFec, kFec, 20479, 20479, 11, 4, 62500, 20, 1, 9, 0},  // 3: 25G
    {16400, 16000, 1, 1, 4099, 3999, 11, 4, 62500, 9, 0, 4, 1},           // 4: DXI2
    {16400, 16000, 1, 1, 4099, 3999, 11, 4, 2000000, 9, 0, 4, 1},         // 5: DXI4
    {16384, 16384, 1, 0, 8191, 8191, 11, 8, 1250000, 9, 1, 9, 0},         // 6: 40G over four lanes
    {16384, 16384, 1, 0, 8191, 8191, 11, 8, 1250000, 20, 1, 9, 0},        // 7: 40G over two lanes
    {},                                                                   // 8
    {},                                                                   // 9
    {16384, 16384, 1, 0, 8191, 8191, 11, 8, 500000, 20, 1, 9, 0},         // 10: 100G
};
bool has_port(u32 mode) { return mode < kPortModes && mode != 8 && mode != 9; }
u32 or_fec(u32 v, u32 fec) { return v == kFec ? fec : v; }

// Alignment markers and FEC codeword markers of the FEC set-ups.
constexpr u32 kAmPeriod25g = 40962;
constexpr u32 kAmPeriodFourLanes = 16384;
constexpr u32 kCwmPeriod = 168960;
constexpr u32 k25gMode = 3;
constexpr u32 k40gTwoLaneMode = 7;

// The alignment-marker and codeword-marker periods of one PMA lane.
void fec_markers(writer& w, u32 p, u32 am_period) {
  tev::lanes::alignment_markers(nug::kBlock, w, p, am_period, 1);
  w(nug::pcs::cwm_freq[p], kCwmPeriod);
}

// PMA lane p of the two-lane set-up for each data lane: pairs of data lanes
// share a PMA lane, lanes 16 to 19 of the port on SerDes 4 go to PMA lanes 4 and 5.
constexpr u16 kTwoLanePma[nug::kDataLanes] = {0, 0, 1, 1, 0, 0, 0, 0, 2, 2, 3, 3, 0, 0, 0, 0,
                                              4, 4, 5, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

// How the stop walks a port: data lanes turned off and cleared from the first
// one, PMA lanes cleared from the SerDes index and their destinations.
using tev::lanes::stop_shape;
// Per port mode; the stop reaches it only for a mode the lane map knows.
constexpr stop_shape kStopShapes[kPortModes] = {
    {1, 1, 1},  // 0: 10G
    {4, 0, 0},  // 1: SXI2
    {4, 0, 0},  // 2: SXI4
    {1, 1, 1},  // 3: 25G
    {4, 0, 0},  // 4: DXI2
    {4, 0, 0},  // 5: DXI4
    {4, 4, 4},  // 6: 40G over four lanes
    {4, 2, 2},  // 7: 40G over two lanes
    {4, 0, 0},  // 8
    {4, 0, 0},  // 9
    {4, 4, 4},  // 10: 100G
};

}  // namespace

extern "C" {

// ---------------------------------------------------------------------------
// Port-mode constants

tev_status tev_nug_config_for_port_modes(u32 asic, u32 core, u32 inst, u32 serdes, u32 mode, u32 fec,
                                         u32 am_period_override) {
  if (!has_port(mode)) return ERR_ASIC_SW_INVALID_PARAM;
  const mode_values& v = kModeValues[mode];
  const u32 fec_on = fec != 0;
  const u32 am_period = am_period_override ? am_period_override : fec_on ? v.am_period_fec : v.am_period;
  nug::port_lanes p;
  if (tev_status st = nug::lanes_of(mode, serdes, &p)) return st;

  writer w{asic, nug::in(inst)};
  // The 40G and 100G modes place markers on as many PMA lanes as they have data lanes.
  const u32 marker_lanes = mode == 6 || mode == 7 || mode == 10 ? p.count : 1;
  for (u32 i = 0; i < marker_lanes; ++i) {
    const u64 pma = u64{serdes} + i;
    if (!nug::pma_ok(pma)) return ERR_ASIC_SW_INVALID_PARAM;
    tev::lanes::alignment_markers(nug::kBlock, w, pma, am_period, or_fec(v.am_en, fec_on));
  }
  const tev::lanes::lane_markers markers{
      .marker_enable = or_fec(v.marker_enable, fec_on),
      .marker_max_idle = fec_on ? v.marker_max_idle_fec : v.marker_max_idle,
      .marker_min_ipg = v.marker_min_ipg,
      .marker_ins_size = v.marker_ins_size,
      .ber_timer = v.ber_timer,
      .gbx_low_fill = v.gbx_low_fill,
  };
  for (u16 i = 0; i < p.count; ++i) {
    const u16 d = p.lane[i];
    if (!nug::data_ok(d)) return ERR_ASIC_SW_INVALID_PARAM;
    tev::lanes::data_lane_markers(nug::kBlock, w, d, markers);
    w(nug::mgig::tx_cfg_overwrite[d], v.tx_cfg_overwrite);
    w(nug::mgig::tx_gbx_credit_threshold[d], v.tx_gbx_credit_threshold);
    w(nug::mgig::tx_fifo_credit_en[d], v.tx_fifo_credit_en);
  }
  // The 25G port ends with its FEC set-up, whose status stands for the whole.
  if (mode == k25gMode) return tev_nug_10g_25g_1_fec_mode(asic, core, inst, serdes, fec, k25gMode);
  return w.st;
}

tev_status tev_nug_config_rate_mode_map(u32 asic, u32, u32 inst, u32 serdes, u32 mode) {
  return tev::lanes::rate_mode_map(nug::kBlock, asic, inst, serdes, mode);
}

// ---------------------------------------------------------------------------
// FEC set-ups

// One PMA lane: the 25G mode takes the FC-FEC, every other mode the FEC.
// Reports the writes of the last data lane alone.
tev_status tev_nug_10g_25g_1_fec_mode(u32 asic, u32, u32 inst, u32 serdes, u32 fec, u32 mode) {
  nug::port_lanes p;
  if (tev_status st = nug::lanes_of(mode, serdes, &p)) return st;
  const bool fc_fec = mode == k25gMode;
  writer w{asic, nug::in(inst)};
  w(nug::top::pma_fec_en[serdes], 0);
  w(nug::top::pma_fcfec_en[serdes], 0);
  w(fc_fec ? nug::top::pma_fcfec_en[serdes] : nug::top::pma_fec_en[serdes], fec);
  w(nug::top::pma_mode[serdes], static_cast<u16>(mode));
  w(nug::top::dst_data_lane[0][serdes], u32{p.lane[0]});
  tev_status last = ERR_ASIC_SW_OK;
  for (u16 i = 0; i < p.count; ++i) {
    const u16 d = p.lane[i];
    if (!nug::data_ok(d)) return ERR_ASIC_SW_PARAM_OUT_OF_BOUND;
    writer lane{asic, nug::in(inst)};
    lane(nug::top::data_fec_en[d], 0);
    lane(nug::top::data_fcfec_en[d], 0);
    lane(fc_fec ? nug::top::data_fcfec_en[d] : nug::top::data_fec_en[d], fec);
    lane(nug::top::port_mode[d], static_cast<u16>(mode));
    lane(nug::top::dst_pma_lane[d], serdes);
    last = lane.st;
  }
  if (fc_fec && fec) fec_markers(w, serdes, kAmPeriod25g);
  return last;
}

// Two PMA lanes (40G over two lanes). A SerDes index without such a port has
// no data lanes to route: refused before any write. Reports the writes of the
// last data lane alone.
tev_status tev_nug_40g_2_fec_mode(u32 asic, u32, u32 inst, u32 serdes, u32 fec) {
  nug::port_lanes p;
  if (tev_status st = nug::lanes_of(k40gTwoLaneMode, serdes, &p)) return st;
  writer w{asic, nug::in(inst)};
  u16 d = p.lane[0];
  for (u32 i = 0; i < 2; ++i) {
    const u64 pma = u64{serdes} + i;
    u16 next = 0;
    if (i && _tev_nug_get_data_lane(k40gTwoLaneMode, static_cast<u32>(pma), &next) == ERR_ASIC_SW_OK)
      d = next;
    if (!nug::pma_ok(pma)) return ERR_ASIC_SW_PARAM_OUT_OF_BOUND;
    const u32 dst[] = {d, static_cast<u16>(d + 1)};
    tev::lanes::map_pma_lane(nug::kBlock, w, static_cast<u32>(pma), k40gTwoLaneMode, fec, dst, 2);
  }
  tev_status last = ERR_ASIC_SW_OK;
  for (u16 i = 0; i < p.count; ++i) {
    const u16 lane_no = p.lane[i];
    if (!nug::data_ok(lane_no)) return ERR_ASIC_SW_PARAM_OUT_OF_BOUND;
    writer lane{asic, nug::in(inst)};
    tev::lanes::map_data_lane(nug::kBlock, lane, lane_no, k40gTwoLaneMode, fec, kTwoLanePma[lane_no]);
    last = lane.st;
  }
  return last;
}

// Four PMA lanes (40G and 100G over four lanes): PMA lane s + k and the port's
// data lane k route to each other. The data lanes are the map's, as every
// other operation of the port uses them (16 to 19 for the port on SerDes 4).
// Reports the writes of the last lane alone.
tev_status tev_nug_40g_100g_4_fec_mode(u32 asic, u32, u32 inst, u32 serdes, u32 fec, u32 mode) {
  u16 first = 0;
  if (tev_status st = _tev_nug_get_data_lane(mode, serdes, &first)) return st;
  const u16 m = static_cast<u16>(mode);
  tev_status last = ERR_ASIC_SW_OK;
  for (u32 k = 0; k < 4; ++k) {
    const u64 pma = u64{serdes} + k;
    const u64 d = u64{first} + k;
    if (!nug::pma_ok(pma) || !nug::data_ok(d)) return ERR_ASIC_SW_PARAM_OUT_OF_BOUND;
    writer lane{asic, nug::in(inst)};
    lane(nug::top::data_fec_en[d], fec);
    lane(nug::top::data_fcfec_en[d], 0);
    lane(nug::top::port_mode[d], m);
    lane(nug::top::dst_pma_lane[d], static_cast<u32>(pma));
    lane(nug::top::pma_fec_en[pma], fec);
    lane(nug::top::pma_fcfec_en[pma], 0);
    lane(nug::top::pma_mode[pma], m);
    for (const kel_field_ref* dst : nug::top::dst_data_lane) lane(dst[pma], static_cast<u32>(d));
    last = lane.st;
  }
  if (fec) {
    writer w{asic, nug::in(inst)};
    for (u32 k = 0; k < 4; ++k) fec_markers(w, serdes + k, kAmPeriodFourLanes);
  }
  return last;
}

// ---------------------------------------------------------------------------
// Stop

// MAC off, every reset asserted, routing cleared. A port the lane map does not
// know has no lanes to touch: the stop then touches nothing.
tev_status tev_nug_stop(u32 asic, u32 core, u32 inst, u32 serdes, u32 mode) {
  u16 first = 0;
  if (tev_status st = _tev_nug_get_data_lane(mode, serdes, &first)) return st;
  return tev::lanes::stop(nug::kBlock, asic, core, inst, serdes, mode, first, kStopShapes[mode],
                          tev_nug_lane_assert_reset);
}

}  // extern "C"
