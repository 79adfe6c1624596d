// Micro-flow policers of the policer block: profiles, profile selection,
// counters and their clear, the micro-flow QoS-label tables; and what the
// whole block shares: owner priority, refresh interval, time increment, QoS
// frame counters and the capability record.
#include "plc_internal.h"
#include "tev_variant.h"

namespace {

using tev::on_fail;

#define MF(name) fld::PlcConfigTableMF_##name
constexpr u32 kNullPolicer = 0x4200;  // one past the 16,896 micro-flow policers
constexpr u32 kQosFrameLabels = 256;
constexpr u32 kFrameHighMask = 0x1F;  // bits 36 to 32 of a 37-bit frame counter

// One 37-bit frame counter of an entry image: [0] bits 31 to 0, [1] bits 36 to 32.
tev_status frame_counter(u32 asic, const u32* img, const kel_field_ref& low, const kel_field_ref& high,
                         u32 out[2]) {
  u32 lo = 0, hi = 0;
  const tev_status st = tev::field_get(asic, high, img, &hi) | tev::field_get(asic, low, img, &lo);
  if (st) return st;
  out[0] = lo;
  out[1] = hi & kFrameHighMask;
  return ERR_ASIC_SW_OK;
}

}  // namespace

extern "C" {

// ---------------------------------------------------------------------------
// Profiles

// Profile numbers on the every-entry wildcard are refused by every writer here
// rather than written to every profile.

// Built from zero: the burst is truncated to whole 64-byte units and the
// markdown select starts at table 0; nothing is written when a value does not fit.
tev_status tev_qim_program_mf_policer_params(u32 asic, u32, u32 profile, const plc_mf_config* config) {
  if (!config) return ERR_ASIC_SW_NULL_PARAM;
  u32 entry = 0;
  if (tev_status st = tev::computed_entry(profile, &entry)) return st;
  const tev::field_value fields[] = {
      {MF(burstSize), config->burst >> 6},
      {MF(chainingMode), config->chaining_mode},
      {MF(qosLabelSource), config->qos_label_source},
      {MF(length), config->length},
      {MF(ignoreLabel), config->ignore_label},
      {MF(drop), config->drop},
      {MF(rate), config->rate},
  };
  return tev::write_from_zero(asic, reg::PlcConfigTableMF, {.entry = entry}, fields, on_fail::stop);
}

tev_status tev_qim_get_mf_policer_config(u32 asic, u32, u32 profile, plc_mf_config* out) {
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  tev::image_of<reg::PlcConfigTableMF> img;
  if (tev_status st = tev::reg_read(asic, reg::PlcConfigTableMF, {.entry = profile}, img.w)) return st;
  return tev::field_get(asic, MF(burstSize), img.w, &out->burst) |
         tev::field_get(asic, MF(chainingMode), img.w, &out->chaining_mode) |
         tev::field_get(asic, MF(qosLabelSource), img.w, &out->qos_label_source) |
         tev::field_get(asic, MF(length), img.w, &out->length) |
         tev::field_get(asic, MF(ignoreLabel), img.w, &out->ignore_label) |
         tev::field_get(asic, MF(drop), img.w, &out->drop) |
         tev::field_get(asic, MF(rate), img.w, &out->rate);
}

// A markdown table instead of dropping: the select, then drop cleared.
tev_status tev_qim_mf_plc_set_markdown_index(u32 asic, u32, u32 profile, u32 table) {
  u32 entry = 0;
  if (tev_status st = tev::computed_entry(profile, &entry)) return st;
  const tev::field_value fields[] = {{MF(qosTableSelect), table}, {MF(drop), 0}};
  return tev::field_writes(asic, {.entry = entry}, fields, on_fail::stop);
}
tev_status tev_qim_mf_plc_set_drop(u32 asic, u32, u32 profile) {
  u32 entry = 0;
  if (tev_status st = tev::computed_entry(profile, &entry)) return st;
  return tev::field_write(asic, MF(drop), {.entry = entry}, 1);
}

// The whole entry of the policer (its profile in the low 8 bits). A policer on
// the every-entry wildcard is refused rather than written to every entry.
tev_status tev_qim_program_plc_mfprofileselecttable(u32 asic, u32, u32 policer, u32 value) {
  u32 entry = 0;
  if (tev_status st = tev::computed_entry(policer, &entry)) return st;
  return tev::word_write<reg::PlcMfProfileSelectTable>(asic, {.entry = entry}, value);
}

// ---------------------------------------------------------------------------
// Counters

tev_status tev_qim_get_mf_policer_stats(u32 asic, u32, u32 policer, plc_mf_stats* out) {
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  tev::image_of<reg::PlcColorStatsTableMF> img;
  if (tev_status st = tev::reg_read(asic, reg::PlcColorStatsTableMF, {.entry = policer}, img.w)) return st;
  const tev_status st = tev::field_get(asic, fld::PlcColorStatsTableMF_inProfile, img.w, &out->in_profile) |
                        tev::field_get(asic, fld::PlcColorStatsTableMF_outProfile, img.w, &out->out_profile);
  out->valid = 1;
  return st;
}

// Policers past the main table continue in the overflow table; one past both
// ends the clear with ERR_ASIC_SW_INVALID_PARAM.
tev_status tev_qim_clear_mf_policer_stats(u32 asic, u32, u32 first_policer, u32 count) {
  u32 main = 0, overflow = 0;
  if (tev_status st = asic_get_reg_num_entries(asic, reg::PlcColorStatsTableMF, &main)) return st;
  if (tev_status st = asic_get_reg_num_entries(asic, reg::PlcColorStatsTableOvfMF, &overflow)) return st;
  tev_status st = ERR_ASIC_SW_OK;
  for (u64 i = first_policer; i < u64{first_policer} + count; ++i) {
    if (i < main) {
      st |=
          tev::reg_write(asic, reg::PlcColorStatsTableMF, {.entry = static_cast<u32>(i)}, tev::zero_image.w);
    } else if (i - main < overflow) {
      st |= tev::reg_write(asic, reg::PlcColorStatsTableOvfMF, {.entry = static_cast<u32>(i - main)},
                           tev::zero_image.w);
    } else {
      return ERR_ASIC_SW_INVALID_PARAM;
    }
  }
  return st;
}

// ---------------------------------------------------------------------------
// QoS-label tables: green is in profile, red out of profile.

tev_status tev_qim_mf_plc_set_green_qoslabel_table(u32 asic, u32, u32 table, u32 label, u32 value) {
  return plc::set_label(asic, fld::PlcQosTableMF_inProfileLabelN, table, label, value);
}
tev_status tev_qim_mf_plc_set_red_qoslabel_table(u32 asic, u32, u32 table, u32 label, u32 value) {
  return plc::set_label(asic, fld::PlcQosTableMF_outOfProfileLabelN, table, label, value);
}
tev_status tev_qim_mf_plc_get_green_qoslabel_table(u32 asic, u32, u32 table, u32 label, u8* value) {
  return plc::get_label(asic, fld::PlcQosTableMF_inProfileLabelN, table, label, value);
}
tev_status tev_qim_mf_plc_get_red_qoslabel_table(u32 asic, u32, u32 table, u32 label, u8* value) {
  return plc::get_label(asic, fld::PlcQosTableMF_outOfProfileLabelN, table, label, value);
}
tev_status tev_qim_set_in_profile_mf_plc_markdown_map(u32 asic, u32, const u32* map) {
  return plc::set_map(asic, fld::PlcQosTableMF_inProfileLabelN[0], map);
}
tev_status tev_qim_set_out_profile_mf_plc_markdown_map(u32 asic, u32, const u32* map) {
  return plc::set_map(asic, fld::PlcQosTableMF_outOfProfileLabelN[0], map);
}

// ---------------------------------------------------------------------------
// Block settings

tev_status tev_qim_program_mf_owner_priority(u32 asic) {
  return tev::field_write(asic, fld::PlcConfig_microFlowOwnerPriority, {}, 0);
}

// Profile 1 takes its label from the packet.
tev_status tev_qim_afd_mf_plc_init(u32 asic) {
  if (tev_status st = tev_qim_program_mf_owner_priority(asic)) return st;
  return tev::field_write(asic, MF(qosLabelSource), {.entry = 1}, 1);
}

// Aggregate and micro-flow policers always share the interval.
tev_status tev_qim_plc_set_refresh_interval(u32 asic, u32, u32 interval) {
  if (tev_status st = tev::field_write(asic, fld::PlcRefreshIntervalAG_refreshInterval, {}, interval))
    return st;
  return tev::field_write(asic, fld::PlcRefreshIntervalMF_refreshInterval, {}, interval);
}

tev_status tev_qim_plc_set_current_time_incr(u32 asic, u32, u32 increment) {
  return tev::field_write(asic, fld::PlcCurrentTimeIncr_currentTimeIncr, {}, increment);
}

// ---------------------------------------------------------------------------
// QoS frame counters

tev_status tev_qim_get_policer_stats_summary(u32 asic, u32, u32 label, u32 tx[2], u32 rx[2]) {
  if (!tx || !rx) return ERR_ASIC_SW_NULL_PARAM;
  tev::image_of<reg::PlcQosFrameStats> img;
  if (tev_status st = tev::reg_read(asic, reg::PlcQosFrameStats, {.entry = label}, img.w)) return st;
  if (tev_status st = frame_counter(asic, img.w, fld::PlcQosFrameStats_rxQosFrameStat31_0,
                                    fld::PlcQosFrameStats_rxQosFrameStat36_32, rx))
    return st;
  return frame_counter(asic, img.w, fld::PlcQosFrameStats_txQosFrameStat31_0,
                       fld::PlcQosFrameStats_txQosFrameStat36_32, tx);
}

// Reads every label's counters and shows nothing.
tev_status tev_qim_show_policer_stats_summary(u32 asic) {
  for (u32 label = 0; label < kQosFrameLabels; ++label) {
    u32 tx[2], rx[2];
    if (tev_status st = tev_qim_get_policer_stats_summary(asic, 0, label, tx, rx)) return st;
  }
  return ERR_ASIC_SW_OK;
}

tev_status tev_qim_clear_all_policer_stats(u32 asic) {
  return tev::reg_write(asic, reg::PlcQosFrameStats, tev::kEveryEntry, tev::zero_image.w);
}

// ---------------------------------------------------------------------------
// Capability record, from the register geometry of ASIC 0

tev_status tev_qim_get_plc_capability_info(plc_capability* out) {
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  constexpr u32 kAsic = 0;
  u32 n = 0;
  if (tev_status st = asic_get_reg_num_entries(kAsic, reg::PlcConfigTableAG, &n)) return st;
  out->word[0] = 2 * n;  // two aggregate policers per entry
  const u16 counted[] = {reg::PlcTatTableMF, reg::PlcTatTableOvfMF, reg::PlcConfigTableMF};
  for (u32 i = 0; i < 3; ++i)
    if (tev_status st = asic_get_reg_num_entries(kAsic, counted[i], &out->word[1 + i])) return st;
  u32 maps = 0, labels = 0;
  if (tev_status st = asic_get_reg_num_entries(kAsic, reg::PlcMapTable, &maps)) return st;
  if (tev_status st = asic_get_reg_num_entries(kAsic, reg::PlcQosTableMF, &labels)) return st;
  if (!labels) return ERR_ASIC_SW_UNEXPECTED_CONFIG;
  out->word[4] = maps / labels;
  out->word[5] = 0x7800;
  out->word[6] = 0;
  out->word[7] = 0xFFFFC0;  // the largest aggregate burst in bytes
  out->word[8] = kNullPolicer;
  out->word[9] = 0x7FFF;
  out->flag1 = 1;
  return ERR_ASIC_SW_OK;
}

// ---------------------------------------------------------------------------
// Operations the VN library gives hardware work (REPLACE in its manifest).

}  // extern "C"
