// The lane engine shared by the network-port (NUG) and stack-port (SLG)
// blocks. An instance's PMA lanes feed its data lanes through per-lane routing
// fields (PMA mode, FEC enable, destinations), every sublayer's lane reset is a
// vector with one bit per lane, and a port is the run of data lanes its lane
// map gives. The machine is written here once; each block describes itself as
// a lane_block (lane counts, lane map, routing and MAC enable families) and
// keeps its own mode rows and reset orders as tables.
#pragma once
#include "tev_kit.h"

namespace tev::lanes {

// Every register of a lane block is an entry of the instance's TLA.
inline at in(u32 inst) { return {.tla = tla_of(inst)}; }

// The data lanes of a port as its lane map hands them out.
struct port_lanes {
  u16 count = 0;
  const u16* lane = nullptr;
};
using data_lanes_fn = tev_status (*)(u32 mode, u32 lane, u16* count, const u16** lanes);

// What a block is made of. Families are indexed by PMA lane p or data lane d.
struct lane_block {
  u32 pma_lanes;
  u32 data_lanes;
  // Width of the lane reset vectors. A block that gives one skips a lane past
  // it (a set changes nothing); 0 has such a lane refused by the access layer.
  u32 vector_width;
  data_lanes_fn data_lanes_of;
  // Routing.
  const kel_field_ref* pma_fec_en;
  const kel_field_ref* pma_mode;
  const kel_field_ref* const* dst_data_lane;  // dst_data_lane[k][p], k 0 to 3
  const kel_field_ref* data_fec_en;
  const kel_field_ref* port_mode;
  const kel_field_ref* dst_pma_lane;
  // MAC enables.
  const kel_field_ref* mac_txen;
  const kel_field_ref* mac_rxen;
  // MAC receive and transmit settings per data lane.
  const kel_field_ref* rx_crc_sel;
  const kel_field_ref* rx_prem_sel;
  const kel_field_ref* rx_low_power_idle;
  const kel_field_ref* tx_crc_overwrite;
  const kel_field_ref* tx_crc_check;
  const kel_field_ref* tx_prem_sel;
  const kel_field_ref* tx_term_on_link_fault;
  // Alignment markers per PMA lane; transmit markers, BER timer and transmit
  // gearbox per data lane.
  const kel_field_ref* am_freq;
  const kel_field_ref* am_en;
  const kel_field_ref* marker_enable;
  const kel_field_ref* marker_max_idle;
  const kel_field_ref* marker_min_ipg;
  const kel_field_ref* marker_ins_size;
  const kel_field_ref* ber_timer;
  const kel_field_ref* gbx_low_fill;
  const kel_field_ref* lpi_en;  // receive PCS low-power idle
  // The FC-FEC resets are released in this mode alone. A refused release
  // still reads the field; report_refused_read ORs that read's status in.
  u32 fc_fec_mode;
  bool report_refused_read;
};

inline bool data_ok(const lane_block& b, u64 d) { return d < b.data_lanes; }
inline bool pma_ok(const lane_block& b, u64 p) { return p < b.pma_lanes; }

inline tev_status lanes_of(const lane_block& b, u32 mode, u32 lane, port_lanes* p) {
  return b.data_lanes_of(mode, lane, &p->count, &p->lane);
}

// ---------------------------------------------------------------------------
// Lane vectors

inline u64 lane_bit(const lane_block& b, u64 n) {
  return b.vector_width ? bit_within(n, b.vector_width) : bit(n);
}
// Lanes first to first + n - 1.
inline u64 span_mask(const lane_block& b, u64 first, u32 n) {
  u64 mask = 0;
  for (u32 i = 0; i < n; ++i) mask |= lane_bit(b, first + i);
  return mask;
}
inline u64 port_mask(const lane_block& b, const port_lanes& p) {
  return lanes_mask(p.lane, p.count, b.vector_width ? b.vector_width : 64);
}

inline tev_status set_lanes(u32 asic, u32 inst, const kel_field_ref& f, u64 mask, u32 flag) {
  return switch_bits(asic, f, in(inst), mask, flag != 0);
}

// A reset request that is refused still reads the field, as the release
// sequence of the hardware does; nothing is written.
inline tev_status read_then_refuse(const lane_block& b, u32 asic, u32 inst, const kel_field_ref& f) {
  u32 v = 0;
  const tev_status read = field_read(asic, f, in(inst), &v);
  return (b.report_refused_read ? read : ERR_ASIC_SW_OK) | ERR_ASIC_SW_INVALID_PARAM;
}

// A reset of the port's data lanes; a port the lane map refuses is refused
// before any access.
inline tev_status data_lanes_reset(const lane_block& b, u32 asic, u32 inst, u32 lane, u32 mode, u32 flag,
                                   const kel_field_ref& f) {
  port_lanes p;
  if (tev_status st = lanes_of(b, mode, lane, &p)) return st;
  return set_lanes(asic, inst, f, port_mask(b, p), flag);
}

// The FC-FEC serves one mode: its reset may be set in every mode and released
// only in that one.
inline tev_status fc_fec_reset(const lane_block& b, u32 asic, u32 inst, u32 lane, u32 mode, u32 flag,
                               const kel_field_ref& f) {
  if (!flag && mode != b.fc_fec_mode) return read_then_refuse(b, asic, inst, f);
  return set_lanes(asic, inst, f, lane_bit(b, lane), flag);
}

// ---------------------------------------------------------------------------
// Walking a port's data lanes

// What a data lane past the instance does to a walk: it ends it, or is
// skipped with ERR_ASIC_SW_INVALID_PARAM, or is skipped silently.
enum class past_lane : u8 { stop, skip, ignore };
// Whether a walk reports the status of its last lane or the OR of all.
enum class outcome : u8 { last, or_all };

// Runs step(d) on each data lane of the port, in order.
template <typename Step>
tev_status each_data_lane(const lane_block& b, const port_lanes& p, past_lane past, outcome r, Step&& step) {
  tev_status st = ERR_ASIC_SW_OK;
  const auto take = [&](tev_status s) { st = r == outcome::last ? s : st | s; };
  for (u16 i = 0; i < p.count; ++i) {
    const u16 d = p.lane[i];
    if (!data_ok(b, d)) {
      if (past == past_lane::ignore) continue;
      take(ERR_ASIC_SW_INVALID_PARAM);
      if (past == past_lane::stop) return st;
      continue;
    }
    take(step(d));
  }
  return st;
}

// One field of one data lane; a lane past the instance is refused.
template <typename T>
tev_status lane_write(const lane_block& b, u32 asic, u32 inst, const kel_field_ref* family, u32 d, T value) {
  if (!data_ok(b, d)) return ERR_ASIC_SW_INVALID_PARAM;
  return field_write(asic, family[d], in(inst), value);
}
// One field of one data lane, 0 when the read fails; a lane past the instance
// gives `past` and leaves *out alone.
template <typename T>
tev_status lane_read(const lane_block& b, u32 asic, u32 inst, const kel_field_ref* family, u32 d, T* out,
                     tev_status past) {
  if (!data_ok(b, d)) return past;
  return read_or_zero(asic, family[d], in(inst), out);
}

// The MAC settings of one data lane: every write is made, the result is their OR.
inline tev_status receive_mac_lane(const lane_block& b, u32 asic, u32 inst, u32 d, u32 crc_sel,
                                   u32 prem_sel) {
  or_writer w{asic, in(inst)};
  w(b.rx_crc_sel[d], crc_sel);
  w(b.rx_prem_sel[d], prem_sel);
  w(b.rx_low_power_idle[d], 1);
  return w.st;
}
inline tev_status transmit_mac_lane(const lane_block& b, u32 asic, u32 inst, u32 d, u32 prem_sel,
                                    u32 crc_overwrite, u32 crc_check) {
  or_writer w{asic, in(inst)};
  w(b.tx_crc_overwrite[d], u32{crc_overwrite != 0});
  w(b.tx_crc_check[d], u32{crc_check != 0});
  w(b.tx_prem_sel[d], prem_sel);
  w(b.tx_term_on_link_fault[d], 0);
  return w.st;
}

// The receive PCS of a port's data lanes: BER timer set, low-power idle on.
// A data lane past the instance ends the walk.
inline tev_status receive_pcs_lanes(const lane_block& b, u32 asic, u32 inst, const port_lanes& p,
                                    u32 ber_timer, outcome r) {
  return each_data_lane(b, p, past_lane::stop, r, [&](u16 d) {
    or_writer w{asic, in(inst)};
    w(b.ber_timer[d], ber_timer);
    w(b.lpi_en[d], 1);
    return w.st;
  });
}

// ---------------------------------------------------------------------------
// Routing

// Whether a lane's mode is written before its FEC enable or after it.
enum class order : u8 { fec_first, mode_first };

inline void map_pma_lane(const lane_block& b, or_writer& w, u32 p, u32 mode, u32 fec, const u32* dst,
                         u32 n_dst, order o = order::fec_first) {
  if (o == order::mode_first) w(b.pma_mode[p], mode);
  w(b.pma_fec_en[p], fec);
  if (o == order::fec_first) w(b.pma_mode[p], mode);
  for (u32 k = 0; k < n_dst; ++k) w(b.dst_data_lane[k][p], dst[k]);
}
inline void map_data_lane(const lane_block& b, or_writer& w, u32 d, u32 mode, u32 fec, u32 p,
                          order o = order::fec_first) {
  if (o == order::mode_first) w(b.port_mode[d], mode);
  w(b.data_fec_en[d], fec);
  if (o == order::fec_first) w(b.port_mode[d], mode);
  w(b.dst_pma_lane[d], p);
}

// Routing fields of a lane back to 0; a lane past the instance is skipped.
inline void clear_pma_lane(const lane_block& b, or_writer& w, u64 p, u32 n_dst) {
  if (!pma_ok(b, p)) return;
  constexpr u32 kZeros[4] = {};
  map_pma_lane(b, w, static_cast<u32>(p), 0, 0, kZeros, n_dst);
}
inline void clear_data_lane(const lane_block& b, or_writer& w, u64 d) {
  if (data_ok(b, d)) map_data_lane(b, w, static_cast<u32>(d), 0, 0, 0);
}

// The rate map of a single PMA lane: its mode and destinations, then each data
// lane's mode and source. A data lane past the instance ends the map with
// ERR_ASIC_SW_PARAM_OUT_OF_BOUND; the lanes written so far stay.
inline tev_status rate_mode_map(const lane_block& b, u32 asic, u32 inst, u32 lane, u32 mode) {
  port_lanes p;
  if (tev_status st = lanes_of(b, mode, lane, &p)) return st;
  or_writer w{asic, in(inst)};
  w(b.pma_mode[lane], mode);
  for (u32 k = 0; k < p.count && k < 4; ++k) w(b.dst_data_lane[k][lane], u32{p.lane[k]});
  for (u16 i = 0; i < p.count; ++i) {
    const u16 d = p.lane[i];
    if (!data_ok(b, d)) return w.st | ERR_ASIC_SW_PARAM_OUT_OF_BOUND;
    w(b.port_mode[d], mode);
    w(b.dst_pma_lane[d], lane);
  }
  return w.st;
}

// ---------------------------------------------------------------------------
// Per-mode lane settings

inline void alignment_markers(const lane_block& b, or_writer& w, u64 p, u32 period, u32 enable) {
  w(b.am_freq[p], period);
  w(b.am_en[p], enable);
}

// What a port mode sets on each of its data lanes.
struct lane_markers {
  u32 marker_enable;
  u32 marker_max_idle;
  u32 marker_min_ipg;
  u32 marker_ins_size;
  u32 ber_timer;
  u32 gbx_low_fill;
};
inline void data_lane_markers(const lane_block& b, or_writer& w, u64 d, const lane_markers& m) {
  w(b.marker_enable[d], m.marker_enable);
  w(b.marker_max_idle[d], m.marker_max_idle);
  w(b.marker_min_ipg[d], m.marker_min_ipg);
  w(b.marker_ins_size[d], m.marker_ins_size);
  w(b.ber_timer[d], m.ber_timer);
  w(b.gbx_low_fill[d], m.gbx_low_fill);
}

// ---------------------------------------------------------------------------
// Stop

// How a stop walks a port: data lanes turned off and cleared from the first
// one, PMA lanes cleared from the port's first with their destinations, the
// two clears one after the other or lane by lane.
struct stop_shape {
  u32 data_lanes;
  u32 pma_lanes;     // 0: no routing cleared
  u32 destinations;  // per PMA lane
  bool lane_by_lane = false;
};
using assert_reset_fn = tev_status (*)(u32 asic, u32 core, u32 inst, u32 lane, u32 mode);

// MAC off, every lane reset asserted, routing cleared; lanes past the
// instance are skipped.
inline tev_status stop(const lane_block& b, u32 asic, u32 core, u32 inst, u32 lane, u32 mode, u32 first_data,
                       const stop_shape& s, assert_reset_fn assert_reset) {
  or_writer w{asic, in(inst)};
  for (u32 i = 0; i < s.data_lanes; ++i) {
    const u64 d = u64{first_data} + i;
    if (!data_ok(b, d)) continue;
    w(b.mac_txen[d], 0);
    w(b.mac_rxen[d], 0);
  }
  w.st |= assert_reset(asic, core, inst, lane, mode);
  if (s.lane_by_lane) {
    for (u32 i = 0; i < s.pma_lanes; ++i) {
      clear_pma_lane(b, w, u64{lane} + i, s.destinations);
      clear_data_lane(b, w, u64{first_data} + i);
    }
    return w.st;
  }
  if (!s.pma_lanes) return w.st;
  for (u32 i = 0; i < s.pma_lanes; ++i) clear_pma_lane(b, w, u64{lane} + i, s.destinations);
  for (u32 i = 0; i < s.data_lanes; ++i) clear_data_lane(b, w, u64{first_data} + i);
  return w.st;
}

}  // namespace tev::lanes
