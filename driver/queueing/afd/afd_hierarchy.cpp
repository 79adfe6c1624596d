// Approximate fair drop (AFD) of the egress AQM: the AFD port level (modes,
// division factors, fast-converge steps, queue reference), the wireless
// hierarchy (access point, radio, SSID group, client map) and the wired one
// (client group, client), their counters and their initial state.
#include "queueing/aqm/aqm_internal.h"
#include "regdb_families.h"
#include "tev_api.h"
#include "tev_kit.h"
#include "tev_record.h"
#include "tev_variant.h"

namespace {

using tev::on_fail;

// Wireless client counters follow the 4096 wired entries of the counter tables.
constexpr u64 kWirelessClientCounters = 4096;
// The wired group counters are every eighth entry.
constexpr u64 kWiredGroupStride = 8;

// Writes one field of the given entry; used for every single-field setter below.
tev_status write_field(u32 asic, const kel_field_ref& f, u32 entry, u32 value) {
  return tev::field_write(asic, f, {.entry = entry}, value);
}

// Same member-to-field tie as the flat version, against the non-flat profile table.
constexpr tev::record_field kQrefProfile[] = {
    TEV_RECORD_FIELD(afd_qref, qRefPer, fld::AqmAfdQueueRefProfile_qRefPer),
    TEV_RECORD_FIELD(afd_qref, qRef, fld::AqmAfdQueueRefProfile_qRef),
};

// The default map of client 0: a wireless client of SSID group 0 behind AP 0,
// on its first radio.
constexpr afd_client_map kDefaultClientMap{.wired = 0, .ssidGroup = 0, .radio = 0, .ap = 0};

// Writes the shared all-zero image over the whole entry.
tev_status zero_entry(u32 asic, u16 reg_id, u32 entry) {
  return tev::reg_write(asic, reg_id, {.entry = entry}, tev::zero_image.w);
}
// Both counter entries of a client (or every entry): the drop side only after the accept side.
tev_status clear_counters(u32 asic, u32 entry) {
  // A failed accept clear returns at once, so the drop counters are then left untouched.
  if (tev_status st = zero_entry(asic, reg::AqmAfdAcceptStats, entry)) return st;
  return zero_entry(asic, reg::AqmAfdDropStats, entry);
}

// Initial state, each step ending the initialisation when it fails.
tev_status ssid_stat_control(u32 asic) {
  // These control fields sit at the default location, with no entry given.
  const tev::field_value control[] = {{fld::AqmAfdWirelessSsidPolicerStatControl_ssidRadioOffset1, 0},
                                      {fld::AqmAfdWirelessSsidPolicerStatControl_acceptStat0, 1}};
  return tev::field_writes(asic, {}, control, on_fail::stop);
}
tev_status working_state(u32 asic) {
  // Each of the four fields is written in every entry of its table; AP ports start at mFairC
  // 32000, wired groups at 0.
  const tev::field_value state[] = {
      {fld::AqmAfdApPortWorkingParaTable_mFairC, 32000},
      {fld::AqmAfdWiredStage1WorkingParaTable_mFairC, 0},
      {fld::AqmAfdWiredStage1ParaMapTable_normWeight, 0},
      {fld::AqmAfdWiredStage2ParaMapTable_normWeight, 0},
  };
  return tev::field_writes(asic, tev::kEveryEntry, state, on_fail::stop);
}
// ssid_stat_control runs before working_state.
constexpr tev::step_fn kAfdInit[] = {ssid_stat_control, working_state};

}  // namespace

extern "C" {

// ---- Port level ----

// The first failing write ends it: the later mode bits keep their values.
tev_status tev_qim_afd_set_portmode(u32 asic, u32, u32 port, u32 port_type, u32 uplink_wired, u32 afd_en,
                                    u32 flat_afd_en) {
  // Writes run in this order, so a failing afdEn write leaves port type, uplink and flat enable
  // unchanged.
  const tev::field_value modes[] = {
      {fld::AqmRepPortInfo_afdEn, afd_en},
      {fld::AqmRepPortInfo_afdPortType, port_type},
      {fld::AqmRepPortInfo_afdUplinkWiredPort, uplink_wired},
      {fld::AqmRepPortInfo_flatAfdEn, flat_afd_en},
  };
  return tev::field_writes(asic, {.entry = _tev_convert_port_no_to_aqm_port(port)}, modes, on_fail::stop);
}
// The division factors a1 and a2 are always 1.
tev_status tev_qim_afd_port_a1_parameters(u32 asic, u32, u32 profile) {
  // Profile names the entry of the division factor profile table.
  return write_field(asic, fld::AqmAfdPortDivFactorProfile_a1, profile, 1);
}
tev_status tev_qim_afd_port_a2_parameters(u32 asic, u32, u32 profile) {
  return write_field(asic, fld::AqmAfdPortDivFactorProfile_a2, profile, 1);
}
// Fast-up and fast-down steps are written as given to the fast-converge profile.
tev_status tev_qim_afd_port_fastup_parameters(u32 asic, u32, u32 profile, u32 value) {
  return write_field(asic, fld::AqmAfdFastConvergeProfile_fastUp, profile, value);
}
tev_status tev_qim_afd_port_fastdown_parameters(u32 asic, u32, u32 profile, u32 value) {
  return write_field(asic, fld::AqmAfdFastConvergeProfile_fastDown, profile, value);
}
// The one profile number is written to all four index fields; the port is used as the entry
// directly, without AQM port conversion.
tev_status tev_qim_afd_port_set_profile_parameters(u32 asic, u32, u32 port, const u32* profile) {
  if (!profile) return ERR_ASIC_SW_NULL_PARAM;
  const tev::field_value indexes[] = {
      {fld::AqmAfdApPortParaMapTable_a2Index, *profile},
      {fld::AqmAfdApPortParaMapTable_a1Index, *profile},
      {fld::AqmAfdApPortParaMapTable_fastDownIndex, *profile},
      {fld::AqmAfdApPortParaMapTable_fastUpIndex, *profile},
  };
  return tev::modify(asic, reg::AqmAfdApPortParaMapTable, {.entry = port}, indexes, on_fail::stop);
}
// The scaling factor is taken as u8 and written to the AP/port parameter entry.
tev_status tev_qim_set_afd_scale_factor(u32 asic, u32, u32 port, u8 value) {
  return tev::field_write(asic, fld::AqmAfdApPortParaMapTable_cwcScalingFactor, {.entry = port}, value);
}
tev_status tev_qim_set_afd_qref_index(u32 asic, u32, u32 port, u32 value) {
  return write_field(asic, fld::AqmAfdApPortParaMapTable_qRefIndex, port, value);
}
tev_status tev_qim_set_afd_qref_profile(u32 asic, u32, u32 profile, const afd_qref* rec) {
  if (!rec) return ERR_ASIC_SW_NULL_PARAM;
  return tev::write_record(asic, reg::AqmAfdQueueRefProfile, {.entry = profile}, rec, kQrefProfile,
                           on_fail::stop);
}
// The queue reference is narrower in some variants: the limit is ASIC 0's.
tev_status tev_qim_afd_get_qref_limit(u32* out) {
  // No ASIC is taken; the maximum of the qRef field is asked of ASIC 0.
  return tev::field_max(0, fld::AqmAfdQueueRefProfile_qRef, out);
}
tev_status tev_get_num_aqm_qref_profile(u32 asic, u32* out) {
  return tev::entry_count(asic, reg::AqmAfdQueueRefProfile, out);
}

// ---- Wireless levels ----

tev_status tev_qim_afd_ap_set_weight(u32 asic, u32, u32 profile, u32 value) {
  // AP settings go to the Stage0 tables, radio settings to Stage1, SSID settings to Stage2.
  return write_field(asic, fld::AqmAfdStage0WeightProfile_weight, profile, value);
}
tev_status tev_qim_afd_radio_set_maxrate(u32 asic, u32, u32 profile, u32 value) {
  return write_field(asic, fld::AqmAfdStage1MmaxProfileTable_mMax, profile, value);
}
tev_status tev_qim_afd_radio_set_weight(u32 asic, u32, u32 profile, u32 value) {
  return write_field(asic, fld::AqmAfdStage1WeightProfile_weight, profile, value);
}
tev_status tev_qim_afd_radio_b1_parameters(u32 asic, u32, u32 profile, u32 value) {
  return write_field(asic, fld::AqmAfdStage1DivFactorProfile_b1, profile, value);
}
tev_status tev_qim_afd_radio_b2_parameters(u32 asic, u32, u32 profile, u32 value) {
  return write_field(asic, fld::AqmAfdStage1DivFactorProfile_b2, profile, value);
}
tev_status tev_qim_afd_ssid_set_maxrate(u32 asic, u32, u32 profile, u32 value) {
  return write_field(asic, fld::AqmAfdStage2MmaxProfileTable_mMax, profile, value);
}
tev_status tev_qim_afd_ssid_c1_parameters(u32 asic, u32, u32 profile, u32 value) {
  return write_field(asic, fld::AqmAfdStage2DivFactorProfile_c1, profile, value);
}
tev_status tev_qim_afd_ssid_c2_parameters(u32 asic, u32, u32 profile, u32 value) {
  return write_field(asic, fld::AqmAfdStage2DivFactorProfile_c2, profile, value);
}
// Profile 0 of each table.
TEV_REPLACEABLE tev_status tev_qim_afd_get_radio_params(u32 asic, u32, u32, u32, afd_radio_params* out) {
  // maxRate is stored before the weight read, so a failing weight read still leaves maxRate
  // written.
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  if (tev_status st = tev::field_read(asic, fld::AqmAfdStage1MmaxProfileTable_mMax, {}, &out->maxRate))
    return st;
  return tev::field_read(asic, fld::AqmAfdStage1WeightProfile_weight, {}, &out->weight);
}
// The AP and profile arguments are unused; profile 0 is read.
TEV_REPLACEABLE tev_status tev_qim_afd_get_ap_params(u32 asic, u32, u32, afd_ap_params* out) {
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  return tev::field_read(asic, fld::AqmAfdStage0WeightProfile_weight, {}, &out->weight);
}

// A wired client keeps its radio and AP; the entry is written even after a refused field.
tev_status tev_qim_afd_client_set_map(u32 asic, u32, u32 client, const afd_client_map* map) {
  // A wired map fills two fields (ssidGroup, wiredClient), a wireless one four, with radio and ap
  // between them.
  if (!map) return ERR_ASIC_SW_NULL_PARAM;
  tev::field_value fields[4];
  size_t n = 0;
  fields[n++] = {fld::AqmRepClientMapTable_ssidGroup, map->ssidGroup};
  if (!map->wired) {
    fields[n++] = {fld::AqmRepClientMapTable_radio, map->radio};
    fields[n++] = {fld::AqmRepClientMapTable_ap, map->ap};
  }
  // The wired flag is reduced to 0 or 1 before it is written.
  fields[n++] = {fld::AqmRepClientMapTable_wiredClient, u32{map->wired != 0}};
  return tev::modify(asic, reg::AqmRepClientMapTable, {.entry = client}, fields, n, on_fail::or_all);
}

// Entry counts of the profile tables, for sizing the profile numbers callers may pass.
tev_status tev_get_num_aqm_ap_weight_profile(u32 asic, u32* out) {
  return tev::entry_count(asic, reg::AqmAfdStage0WeightProfile, out);
}
tev_status tev_get_num_aqm_radio_rate_profile(u32 asic, u32* out) {
  return tev::entry_count(asic, reg::AqmAfdStage1MmaxProfileTable, out);
}
tev_status tev_get_num_aqm_radio_weight_profile(u32 asic, u32* out) {
  return tev::entry_count(asic, reg::AqmAfdStage1WeightProfile, out);
}
tev_status tev_get_num_aqm_ssid_rate_profile(u32 asic, u32* out) {
  return tev::entry_count(asic, reg::AqmAfdStage2MmaxProfileTable, out);
}

// ---- Wired levels ----

tev_status tev_qim_afd_group_set_profile_parameters(u32 asic, u32, u32, u32 group, const u32* profile) {
  // The unnamed u32 is not used; the one profile number goes to both the b2 and b1 index of the
  // group.
  if (!profile) return ERR_ASIC_SW_NULL_PARAM;
  const tev::field_value indexes[] = {{fld::AqmAfdWiredStage1ParaMapTable_b2Index, *profile},
                                      {fld::AqmAfdWiredStage1ParaMapTable_b1Index, *profile}};
  return tev::modify(asic, reg::AqmAfdWiredStage1ParaMapTable, {.entry = group}, indexes, on_fail::or_all);
}
// Group settings go to the wired Stage1 table; the client ones below go to wired Stage2.
tev_status tev_qim_afd_group_set_weight_index(u32 asic, u32, u32 group, u32 value) {
  return write_field(asic, fld::AqmAfdWiredStage1ParaMapTable_wIndex, group, value);
}
tev_status tev_qim_afd_group_set_normweight(u32 asic, u32, u32 group, u32 value) {
  return write_field(asic, fld::AqmAfdWiredStage1ParaMapTable_normWeight, group, value);
}
tev_status tev_qim_afd_group_set_maxrate_index(u32 asic, u32, u32 group, u32 value) {
  return write_field(asic, fld::AqmAfdWiredStage1ParaMapTable_mMaxIndex, group, value);
}
// A wired client's maximum rate lives in the SSID-group rate profiles.
tev_status tev_qim_afd_wired_client_set_maxrate(u32 asic, u32, u32 profile, u32 value) {
  return write_field(asic, fld::AqmAfdStage2MmaxProfileTable_mMax, profile, value);
}
tev_status tev_qim_afd_wired_client_set_maxrate_index(u32 asic, u32, u32 client, u32 value) {
  // Client picks a rate profile by index; the profile's value is written by
  // tev_qim_afd_wired_client_set_maxrate.
  return write_field(asic, fld::AqmAfdWiredStage2ParaMapTable_mMaxIndex, client, value);
}
tev_status tev_qim_afd_wired_client_set_normweight(u32 asic, u32, u32 client, u32 value) {
  return write_field(asic, fld::AqmAfdWiredStage2ParaMapTable_normWeight, client, value);
}
// The client's AP keeps its value.
tev_status tev_qim_afd_wired_client_set_map(u32 asic, u32, u32 client, u32 ssid_group) {
  // The radio is forced to 0 here, unlike tev_qim_afd_client_set_map, which leaves a wired
  // client's radio as it was.
  const tev::field_value map[] = {{fld::AqmRepClientMapTable_wiredClient, 1},
                                  {fld::AqmRepClientMapTable_radio, 0},
                                  {fld::AqmRepClientMapTable_ssidGroup, ssid_group}};
  return tev::modify(asic, reg::AqmRepClientMapTable, {.entry = client}, map, on_fail::or_all);
}

// ---- Counters and initial state ----

tev_status tev_qim_afd_get_client_counters(u32 asic, u32, u32 client, u64* accept, u64* drop) {
  // Client 10 reads counter entry 4106; a failed accept read returns before the drop read.
  if (!accept || !drop) return ERR_ASIC_SW_NULL_PARAM;
  u32 e = 0;
  if (tev_status st = tev::computed_entry(kWirelessClientCounters + client, &e)) return st;
  if (tev_status st = tev::field_read(asic, fld::AqmAfdAcceptStats_acceptFrameCnt, {.entry = e}, accept))
    return st;
  return tev::field_read(asic, fld::AqmAfdDropStats_dropFrameCnt, {.entry = e}, drop);
}
// Group 3 reads entry 24; both reads run and their statuses are ORed; the last u32 is unused.
tev_status tev_qim_afd_get_wired_stats(u32 asic, u32, u32 group, u32, u64* accept, u64* drop) {
  if (!accept || !drop) return ERR_ASIC_SW_NULL_PARAM;
  u32 e = 0;
  if (tev_status st = tev::computed_entry(u64{group} * kWiredGroupStride, &e)) return st;
  return tev::field_read(asic, fld::AqmAfdAcceptStats_acceptFrameCnt, {.entry = e}, accept) |
         tev::field_read(asic, fld::AqmAfdDropStats_dropFrameCnt, {.entry = e}, drop);
}
// Same entry as tev_qim_afd_get_client_counters, so client 10 clears entry 4106 in both tables.
tev_status tev_qim_afd_clear_client_counters(u32 asic, u32, u32 client) {
  u32 e = 0;
  if (tev_status st = tev::computed_entry(kWirelessClientCounters + client, &e)) return st;
  return clear_counters(asic, e);
}
// Zeroes every entry of the accept table, then of the drop table.
tev_status tev_qim_afd_clear_all_client_counters(u32 asic) { return clear_counters(asic, tev::kAllEntries); }

// A failing step returns before the client map; a nonzero default_map then writes
// kDefaultClientMap to client 0, passing the core through.
TEV_REPLACEABLE tev_status tev_qim_afd_asic_init(u32 asic, u32 core, u32 default_map) {
  if (tev_status st = tev::run_steps(asic, kAfdInit, on_fail::stop)) return st;
  if (!default_map) return ERR_ASIC_SW_OK;
  return tev_qim_afd_client_set_map(asic, core, 0, &kDefaultClientMap);
}

}  // extern "C"
