// Aggregate policers of the policer block: programming in the three metering
// modes, markdown and drop selection per half, configuration and counter
// read-back, counter clear, the aggregate QoS-label tables and where a
// statistics collector finds the counter tables.
#include <iterator>

#include "plc_internal.h"

namespace {

using tev::on_fail;

// Policer p is half p & 1 of entry p >> 1.
constexpr u32 entry_of(u32 policer) { return policer >> 1; }
constexpr u32 half_of(u32 policer) { return policer & 1; }

#define AG(name) fld::PlcConfigTableAG_##name##N
constexpr u32 kBurstStep = 64;
constexpr u32 kMaxBurstUnits = 0x3FFFF;  // the 18-bit burstSize

// Bytes to 64-byte units, rounded up and clamped to the field.
u32 burst_units(u32 bytes) {
  const u32 units = bytes / kBurstStep + (bytes % kBurstStep != 0);
  return units >= kMaxBurstUnits ? kMaxBurstUnits : units;
}

// One half of a programming mode.
struct half_row {
  bool own_half;  // the policer's own half (two-colour mode), else `half`
  u32 half;
  u32 plc_ag_params::*burst;
  u32 plc_ag_params::*rate;
  u32 type, color, aware;
  u8 plc_ag_params::*drop;
};
// In programming order. The committed bucket (cbs) is the half with pktColor 1;
// the drop flags follow the halves, not the buckets (drop_a is half 1).
constexpr half_row k2r3c[] = {
    {false, 1, &plc_ag_params::cbs, &plc_ag_params::cir, 2, 1, 1, &plc_ag_params::drop_a},
    {false, 0, &plc_ag_params::pbs, &plc_ag_params::pir, 2, 0, 1, &plc_ag_params::drop_b},
};
constexpr half_row k1r3c[] = {
    {false, 1, &plc_ag_params::pbs, &plc_ag_params::cir, 1, 0, 0, &plc_ag_params::drop_a},
    {false, 0, &plc_ag_params::cbs, &plc_ag_params::cir, 1, 1, 0, &plc_ag_params::drop_b},
};
constexpr half_row k1r2c[] = {
    {true, 0, &plc_ag_params::cbs, &plc_ag_params::cir, 0, 1, 0, &plc_ag_params::drop_a},
};

// Read-modify-write of the pair's entry: the other fields (markdown selects,
// the other half in the two-colour mode) keep their values; nothing is
// written when a value does not fit its field.
template <size_t N>
tev_status program(u32 asic, u32 policer, const plc_ag_params* p, const half_row (&rows)[N]) {
  if (!p) return ERR_ASIC_SW_NULL_PARAM;
  constexpr size_t kPerHalf = 7;
  tev::field_value fields[N * kPerHalf];
  size_t n = 0;
  for (const half_row& r : rows) {
    const u32 h = r.own_half ? half_of(policer) : r.half;
    fields[n++] = {AG(burstSize)[h], burst_units(p->*r.burst)};
    fields[n++] = {AG(policerType)[h], r.type};
    fields[n++] = {AG(pktColor)[h], r.color};
    fields[n++] = {AG(colorAware)[h], r.aware};
    fields[n++] = {AG(length)[h], 0};
    fields[n++] = {AG(drop)[h], p->*r.drop};
    fields[n++] = {AG(rate)[h], p->*r.rate};
  }
  return tev::modify(asic, reg::PlcConfigTableAG, {.entry = entry_of(policer)}, fields, n, on_fail::stop);
}

// Markdown table or drop of one half: a single-field write.
tev_status set_half(u32 asic, const kel_field_ref* family, u32 half, u32 policer, u32 value) {
  return tev::field_write(asic, family[half], {.entry = entry_of(policer)}, value);
}

// One half of the entry image into a half record (all but the markdown select).
tev_status get_half(u32 asic, const tev::image_of<reg::PlcConfigTableAG>& img, u32 h,
                    plc_ag_half_config* out) {
  return tev::field_get(asic, AG(burstSize)[h], img.w, &out->burst_units) |
         tev::field_get(asic, AG(rate)[h], img.w, &out->rate) |
         tev::field_get(asic, AG(pktColor)[h], img.w, &out->pkt_color) |
         tev::field_get(asic, AG(colorAware)[h], img.w, &out->color_aware) |
         tev::field_get(asic, AG(length)[h], img.w, &out->length) |
         tev::field_get(asic, AG(drop)[h], img.w, &out->drop);
}
tev_status read_half(u32 asic, u32 policer, u32 h, plc_ag_half_config* out) {
  tev::image_of<reg::PlcConfigTableAG> img;
  if (tev_status st = tev::reg_read(asic, reg::PlcConfigTableAG, {.entry = entry_of(policer)}, img.w))
    return st;
  return get_half(asic, img, h, out);
}
tev_status read_select(u32 asic, u32 policer, u32 h, plc_ag_half_config* out) {
  return tev::field_read(asic, AG(qosTableSelect)[h], {.entry = entry_of(policer)}, &out->qos_table_select);
}

// Pair form: half 1 into half[0], half 0 into half[1].
tev_status pair_config(u32 asic, u32 policer, plc_ag_config* out) {
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  tev_status st = read_half(asic, policer, 1, &out->half[0]);
  if (st) return st;
  if ((st = read_half(asic, policer, 0, &out->half[1]))) return st;
  if ((st = read_select(asic, policer, 1, &out->half[0]))) return st;
  return read_select(asic, policer, 0, &out->half[1]);
}

// The three byte-counter tables of a pair, as read.
struct pair_counters {
  u64 in_green, in_yellow, out_green, out_yellow, out_red, out_not_green;
};
tev_status read_counters(u32 asic, u32 policer, pair_counters* c) {
  const struct {
    u16 reg;
    kel_field_ref a, b;
    u64 pair_counters::*to_a;
    u64 pair_counters::*to_b;
  } tables[] = {
      {reg::PlcInColorStatsTableAG, fld::PlcInColorStatsTableAG_inColorGreen,
       fld::PlcInColorStatsTableAG_inColorYellow, &pair_counters::in_green, &pair_counters::in_yellow},
      {reg::PlcOutColor0StatsTableAG, fld::PlcOutColor0StatsTableAG_outColorGreen,
       fld::PlcOutColor0StatsTableAG_outColorYellow, &pair_counters::out_green, &pair_counters::out_yellow},
      {reg::PlcOutColor1StatsTableAG, fld::PlcOutColor1StatsTableAG_outColorRed,
       fld::PlcOutColor1StatsTableAG_outColorNotGreen, &pair_counters::out_red,
       &pair_counters::out_not_green},
  };
  for (const auto& t : tables) {
    tev::entry_image img(t.reg);
    if (tev_status st = tev::reg_read(asic, t.reg, {.entry = entry_of(policer)}, img.w)) return st;
    if (tev_status st = tev::field_get(asic, t.a, img.w, &(c->*t.to_a))) return st;
    if (tev_status st = tev::field_get(asic, t.b, img.w, &(c->*t.to_b))) return st;
  }
  return ERR_ASIC_SW_OK;
}

// Counters 1, 2, 4, 5 and 6 of the pair.
tev_status pair_stats(u32 asic, u32 policer, plc_ag_stats* out) {
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  pair_counters c{};
  if (tev_status st = read_counters(asic, policer, &c)) return st;
  out->counter[1] = c.in_green;
  out->counter[2] = c.in_yellow;
  out->counter[4] = c.out_green;
  out->counter[5] = c.out_yellow;
  out->counter[6] = c.out_red;
  return ERR_ASIC_SW_OK;
}
// Counter tables by statistics source, with the fields whose widths are reported.
struct stats_source {
  u16 table, readout;
  kel_field_ref a, b;
};
const stats_source kSources[] = {
    {reg::PlcOutColor0StatsTableAG, reg::PlcOutColor0StatsAGBobData,
     fld::PlcOutColor0StatsTableAG_outColorGreen, fld::PlcOutColor0StatsTableAG_outColorYellow},
    {reg::PlcOutColor1StatsTableAG, reg::PlcOutColor1StatsAGBobData,
     fld::PlcOutColor1StatsTableAG_outColorRed, fld::PlcOutColor1StatsTableAG_outColorNotGreen},
    {reg::PlcInColorStatsTableAG, reg::PlcInColorStatsAGBobData, fld::PlcInColorStatsTableAG_inColorGreen,
     fld::PlcInColorStatsTableAG_inColorYellow},
    {reg::PlcOutColor0StatsFramesTableAG, reg::PlcOutColor0StatsFramesAGBobData,
     fld::PlcOutColor0StatsFramesTableAG_outColorGreen, fld::PlcOutColor0StatsFramesTableAG_outColorYellow},
    {reg::PlcOutColor1StatsFramesTableAG, reg::PlcOutColor1StatsFramesAGBobData,
     fld::PlcOutColor1StatsFramesTableAG_outColorRed, fld::PlcOutColor1StatsFramesTableAG_outColorNotGreen},
    {reg::PlcInColorStatsFramesTableAG, reg::PlcInColorStatsFramesAGBobData,
     fld::PlcInColorStatsFramesTableAG_inColorGreen, fld::PlcInColorStatsFramesTableAG_inColorYellow},
};

}  // namespace

extern "C" {

// ---------------------------------------------------------------------------
// Programming, markdown and drop

tev_status tev_qim_program_agg_2r3c_policer(u32 asic, u32, u32 policer, const plc_ag_params* params) {
  return program(asic, policer, params, k2r3c);
}
tev_status tev_qim_program_agg_1r3c_policer(u32 asic, u32, u32 policer, const plc_ag_params* params) {
  return program(asic, policer, params, k1r3c);
}
tev_status tev_qim_program_agg_1r2c_policer(u32 asic, u32, u32 policer, const plc_ag_params* params) {
  return program(asic, policer, params, k1r2c);
}

// Exceed is the committed half: half 1 in the two-rate mode, half 0 in the
// single-rate three-colour mode; violate the other; two-colour the policer's own.
tev_status tev_qim_ag_plc_1r2c_set_exceed_markdown(u32 asic, u32, u32 policer, u32 table) {
  return set_half(asic, AG(qosTableSelect), half_of(policer), policer, table);
}
tev_status tev_qim_ag_plc_1r3c_set_exceed_markdown(u32 asic, u32, u32 policer, u32 table) {
  return set_half(asic, AG(qosTableSelect), 0, policer, table);
}
tev_status tev_qim_ag_plc_1r3c_set_violate_markdown(u32 asic, u32, u32 policer, u32 table) {
  return set_half(asic, AG(qosTableSelect), 1, policer, table);
}
tev_status tev_qim_ag_plc_2r3c_set_exceed_markdown(u32 asic, u32, u32 policer, u32 table) {
  return set_half(asic, AG(qosTableSelect), 1, policer, table);
}
tev_status tev_qim_ag_plc_2r3c_set_violate_markdown(u32 asic, u32, u32 policer, u32 table) {
  return set_half(asic, AG(qosTableSelect), 0, policer, table);
}
tev_status tev_qim_ag_plc_1r2c_set_exceed_drop(u32 asic, u32, u32 policer) {
  return set_half(asic, AG(drop), half_of(policer), policer, 1);
}
tev_status tev_qim_ag_plc_1r3c_set_exceed_drop(u32 asic, u32, u32 policer) {
  return set_half(asic, AG(drop), 0, policer, 1);
}
tev_status tev_qim_ag_plc_1r3c_set_violate_drop(u32 asic, u32, u32 policer) {
  return set_half(asic, AG(drop), 1, policer, 1);
}
tev_status tev_qim_ag_plc_2r3c_set_exceed_drop(u32 asic, u32, u32 policer) {
  return set_half(asic, AG(drop), 1, policer, 1);
}
tev_status tev_qim_ag_plc_2r3c_set_violate_drop(u32 asic, u32, u32 policer) {
  return set_half(asic, AG(drop), 0, policer, 1);
}

// ---------------------------------------------------------------------------
// Read-back

// The policer's own half into half[0].
tev_status tev_qim_get_1r2c_agg_policer_config(u32 asic, u32, u32, u32 policer, plc_ag_config* out) {
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  if (tev_status st = read_half(asic, policer, half_of(policer), &out->half[0])) return st;
  return read_select(asic, policer, half_of(policer), &out->half[0]);
}
tev_status tev_qim_get_1r3c_agg_policer_config(u32 asic, u32, u32, u32 policer, plc_ag_config* out) {
  return pair_config(asic, policer, out);
}
tev_status tev_qim_get_2r3c_agg_policer_config(u32 asic, u32, u32, u32 policer, plc_ag_config* out) {
  return pair_config(asic, policer, out);
}

// Counters 1, 4 and 5 of the policer's own half: green, green and red for an
// even policer, yellow, yellow and not-green for an odd one.
tev_status tev_qim_get_1r2c_agg_policer_stats(u32 asic, u32, u32, u32 policer, plc_ag_stats* out) {
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  pair_counters c{};
  if (tev_status st = read_counters(asic, policer, &c)) return st;
  const bool odd = half_of(policer) != 0;
  out->counter[1] = odd ? c.in_yellow : c.in_green;
  out->counter[4] = odd ? c.out_yellow : c.out_green;
  out->counter[5] = odd ? c.out_not_green : c.out_red;
  return ERR_ASIC_SW_OK;
}
tev_status tev_qim_get_1r3c_agg_policer_stats(u32 asic, u32, u32, u32 policer, plc_ag_stats* out) {
  return pair_stats(asic, policer, out);
}
tev_status tev_qim_get_2r3c_agg_policer_stats(u32 asic, u32, u32, u32 policer, plc_ag_stats* out) {
  return pair_stats(asic, policer, out);
}

// The byte counters of the ceil(count / 2) pairs from first_policer's pair.
// The pairs stop at the end of the tables (every later write would be refused
// the same way), so neither a wrapped entry nor the every-entry wildcard is
// ever written.
tev_status tev_qim_clear_ag_policer_stats(u32 asic, u32, u32 first_policer, u32 count) {
  constexpr u16 kTables[] = {reg::PlcInColorStatsTableAG, reg::PlcOutColor0StatsTableAG,
                             reg::PlcOutColor1StatsTableAG};
  if (!count) return ERR_ASIC_SW_OK;
  u32 pairs = 0;
  if (tev_status st = asic_get_reg_num_entries(asic, reg::PlcInColorStatsTableAG, &pairs)) return st;
  tev_status st = ERR_ASIC_SW_OK;
  for (u64 k = 0; k < count; k += 2) {
    const u64 e = u64{entry_of(first_policer)} + k / 2;
    if (e >= pairs) return st | ERR_ASIC_SW_PARAM_OUT_OF_BOUND;
    for (u16 t : kTables) st |= tev::reg_write(asic, t, {.entry = static_cast<u32>(e)}, tev::zero_image.w);
  }
  return st;
}

// ---------------------------------------------------------------------------
// QoS-label tables

tev_status tev_qim_ag_plc_set_green_qoslabel_table(u32 asic, u32, u32 table, u32 label, u32 value) {
  return plc::set_label(asic, fld::PlcQosTableAG_greenLabelN, table, label, value);
}
tev_status tev_qim_ag_plc_set_yellow_qoslabel_table(u32 asic, u32, u32 table, u32 label, u32 value) {
  return plc::set_label(asic, fld::PlcQosTableAG_yellowLabelN, table, label, value);
}
tev_status tev_qim_ag_plc_set_red_qoslabel_table(u32 asic, u32, u32 table, u32 label, u32 value) {
  return plc::set_label(asic, fld::PlcQosTableAG_redLabelN, table, label, value);
}
tev_status tev_qim_ag_plc_get_green_qoslabel_table(u32 asic, u32, u32 table, u32 label, u8* value) {
  return plc::get_label(asic, fld::PlcQosTableAG_greenLabelN, table, label, value);
}
tev_status tev_qim_ag_plc_get_yellow_qoslabel_table(u32 asic, u32, u32 table, u32 label, u8* value) {
  return plc::get_label(asic, fld::PlcQosTableAG_yellowLabelN, table, label, value);
}
tev_status tev_qim_ag_plc_get_red_qoslabel_table(u32 asic, u32, u32 table, u32 label, u8* value) {
  return plc::get_label(asic, fld::PlcQosTableAG_redLabelN, table, label, value);
}
tev_status tev_qim_set_green_plc_markdown_map(u32 asic, u32, const u32* map) {
  return plc::set_map(asic, fld::PlcQosTableAG_greenLabelN[0], map);
}
tev_status tev_qim_set_yellow_plc_markdown_map(u32 asic, u32, const u32* map) {
  return plc::set_map(asic, fld::PlcQosTableAG_yellowLabelN[0], map);
}
tev_status tev_qim_set_red_plc_markdown_map(u32 asic, u32, const u32* map) {
  return plc::set_map(asic, fld::PlcQosTableAG_redLabelN[0], map);
}

// ---------------------------------------------------------------------------
// Statistics export

tev_status tev_qim_policer_get_stats_counters_info(u32 asic, u32, u32* reserved, u32* width_a, u32* width_b,
                                                   u32 source) {
  if (!reserved || !width_a || !width_b) return ERR_ASIC_SW_NULL_PARAM;
  if (source >= std::size(kSources)) return ERR_ASIC_SW_INVALID_PARAM;
  *reserved = 0;
  if (tev_status st = tev::field_width_bits(asic, kSources[source].a, width_a)) return st;
  return tev::field_width_bits(asic, kSources[source].b, width_b);
}

// The core is passed on; a core number on or past the every-core wildcard is refused.
tev_status tev_qim_policer_get_stats_src_base_and_bob_addr(u32 asic, u32 core, u32* readout_addr,
                                                           u32* table_addr, u32 source) {
  if (source >= std::size(kSources)) return ERR_ASIC_SW_INVALID_PARAM;
  if (!readout_addr || !table_addr) return ERR_ASIC_SW_NULL_PARAM;
  if (core >= KEL_WILDCARD_CORE) return ERR_ASIC_SW_PARAM_OUT_OF_BOUND;
  const u8 c = static_cast<u8>(core);
  if (tev_status st = asic_reg_get_addr(asic, c, 0, 0, 0, kSources[source].table, table_addr)) return st;
  return asic_reg_get_addr(asic, c, 0, 0, 0, kSources[source].readout, readout_addr);
}

u32 tev_qim_burst_byte_step_increment(void) { return kBurstStep; }

}  // extern "C"
