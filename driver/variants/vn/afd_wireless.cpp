// Wireless approximate fair drop of VN: the access-point, radio, SSID and
// client stages (parameter maps, rate and weight profiles, working values),
// the rate-table (RT) policers of SSIDs, multicast groups and radios (credit
// profiles, profile maps, current credits, counters) and the initial state.
// Every access is at core 0, TLA 0, instance 0. A radio's entry in the stage 1
// tables is 4 x AP + radio; an RT policer's entry in the credit and counter
// tables is 2 x object + tier.
//
// Reads whose entry comes from the caller are checked against the table
// first (the access layer's field reads are not), so none leaves its table.
#include <iterator>

#include "regdb_families.h"
#include "tev_api.h"
#include "tev_kit.h"
#include "tev_record.h"

namespace {

using tev::on_fail;

constexpr u64 kRadiosPerAp = 4;
constexpr u64 kTiers = 2;
constexpr u32 kTrafficClasses = 6;

// An RT policer kind names the object's tables and the tier at once.
struct rt_kind {
  kel_field_ref max_index;      // of the profile map, per object
  kel_field_ref refresh_index;  // of the profile map
  kel_field_ref credit;         // current credit, per object and tier
  kel_field_ref enable;
  u16 stats;  // counters, per object and tier
  u32 tier;
};
#define F(name) fld::AqmAfdWireless##name
constexpr rt_kind kRtKinds[] = {
    {F(SsidPolicerProfileMapTable_rt1MaxCreditIndex), F(SsidPolicerProfileMapTable_rt1RefreshCreditIndex),
     F(SsidPolicerCurrentCreditTable_currentCredit), F(SsidPolicerCurrentCreditTable_policerEn),
     reg::AqmAfdWirelessSsidPolicerStats, 0},
    {F(SsidPolicerProfileMapTable_rt2MaxCreditIndex), F(SsidPolicerProfileMapTable_rt2RefreshCreditIndex),
     F(SsidPolicerCurrentCreditTable_currentCredit), F(SsidPolicerCurrentCreditTable_policerEn),
     reg::AqmAfdWirelessSsidPolicerStats, 1},
    {F(MultPolicerProfileMapTable_rt1MaxCreditIndex), F(MultPolicerProfileMapTable_rt1RefreshCreditIndex),
     F(MultPolicerCurrentCreditTable_currentCredit), F(MultPolicerCurrentCreditTable_policerEn),
     reg::AqmAfdWirelessMultPolicerStats, 0},
    {F(MultPolicerProfileMapTable_rt2MaxCreditIndex), F(MultPolicerProfileMapTable_rt2RefreshCreditIndex),
     F(MultPolicerCurrentCreditTable_currentCredit), F(MultPolicerCurrentCreditTable_policerEn),
     reg::AqmAfdWirelessMultPolicerStats, 1},
    {F(RadioPolicerProfileMapTable_rt1MaxCreditIndex), F(RadioPolicerProfileMapTable_rt1RefreshCreditIndex),
     F(RadioPolicerCurrentCreditTable_currentCredit), F(RadioPolicerCurrentCreditTable_policerEn),
     reg::AqmAfdWirelessRadioPolicerStats, 0},
    {F(RadioPolicerProfileMapTable_rt2MaxCreditIndex), F(RadioPolicerProfileMapTable_rt2RefreshCreditIndex),
     F(RadioPolicerCurrentCreditTable_currentCredit), F(RadioPolicerCurrentCreditTable_policerEn),
     reg::AqmAfdWirelessRadioPolicerStats, 1},
};
#undef F

// The kind's row, or null for a kind past the table.
const rt_kind* rt_kind_of(u32 kind) { return kind < std::size(kRtKinds) ? &kRtKinds[kind] : nullptr; }
// The kind's row when it counts in the given counter table, else null.
const rt_kind* rt_kind_in(u32 kind, u16 stats) {
  const rt_kind* k = rt_kind_of(kind);
  return k && k->stats == stats ? k : nullptr;
}

// Credit profile fields by selector: 0 the maximum credit, 1 the refresh credit.
constexpr kel_field_ref kRateFields[] = {fld::AqmAfdWirelessPolicerProfileTable_maxCredit,
                                         fld::AqmAfdWirelessPolicerProfileTable_refreshCredit};

// The counter readers look for a second counter 4096 entries on, where VN's
// counter tables have ended: that counter stays 0.
constexpr u64 kSecondCounters = 4096;

tev_status write_field(u32 asic, const kel_field_ref& f, u64 entry, u32 value) {
  u32 e = 0;
  if (tev_status st = tev::computed_entry(entry, &e)) return st;
  return tev::field_write(asic, f, {.entry = e}, value);
}
template <typename T>
tev_status read_field(u32 asic, const kel_field_ref& f, u64 entry, T* out) {
  u32 e = 0;
  if (tev_status st = tev::computed_entry(entry, &e)) return st;
  return tev::field_read_in_table(asic, f, {.entry = e}, out);
}
// A counter the table may not hold: read when its entry lies in the table,
// else left as it is with nothing read.
tev_status read_if_held(u32 asic, const kel_field_ref& f, u64 entry, u64* out) {
  u32 entries = 0;
  if (tev_status st = asic_get_reg_num_entries(asic, f.reg, &entries)) return st;
  return entry < entries ? tev::field_read(asic, f, {.entry = static_cast<u32>(entry)}, out) : ERR_ASIC_SW_OK;
}
// Both tier entries of an object lie in the table.
tev_status object_in_table(u32 asic, u16 reg_id, u64 object) {
  u32 entries = 0;
  if (tev_status st = asic_get_reg_num_entries(asic, reg_id, &entries)) return st;
  return kTiers * object + 1 < entries ? ERR_ASIC_SW_OK : ERR_ASIC_SW_PARAM_OUT_OF_BOUND;
}

u64 radio_entry(u32 ap, u32 radio) { return kRadiosPerAp * ap + radio; }
u64 tier_entry(u32 object, const rt_kind& k) { return kTiers * object + k.tier; }

// The credit entry of a policer written whole: enable bit and credit.
tev_status write_credit(u32 asic, u32 index, const rt_kind& k, u32 enable, u32 credit) {
  u32 e = 0;
  if (tev_status st = tev::computed_entry(tier_entry(index, k), &e)) return st;
  const tev::field_value fields[] = {{k.enable, enable}, {k.credit, credit}};
  return tev::write_from_zero(asic, k.credit.reg, {.entry = e}, fields, on_fail::or_all);
}

// Both tier entries of an object's counters zeroed, the second only after the first.
tev_status clear_tiers(u32 asic, u16 stats, u32 object) {
  u32 last = 0;
  if (tev_status st = tev::computed_entry(kTiers * object + 1, &last)) return st;
  return tev::zero_entries(asic, stats, last - 1, last + 1, on_fail::stop, [](u32 k, tev::at* c) {
    c->entry = k;
    return ERR_ASIC_SW_OK;
  });
}

// Counter outputs start at 0 whatever happens next.
bool zero_outputs(u64* a, u64* b) {
  if (!a || !b) return false;
  *a = 0;
  *b = 0;
  return true;
}

// A pair of working values: the entry is read (a failure is returned), then
// both fields got into out[0] and out[1]; the OR of the two gets.
tev_status read_pair(u32 asic, u16 reg_id, u64 entry, const kel_field_ref& first, const kel_field_ref& second,
                     u32 out[2]) {
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  u32 e = 0;
  if (tev_status st = tev::computed_entry(entry, &e)) return st;
  const tev::record_field rows[] = {{first, 4, 0}, {second, 4, 4}};
  return tev::read_record(asic, reg_id, {.entry = e}, out, rows, on_fail::stop);
}

// Initial state: one field write each, the first failure ends it.
struct init_step {
  kel_field_ref field;
  u32 value;
  tev::at where;
};
constexpr init_step kInit[] = {
    {fld::AqmAfdWirelessSsidPolicerStatControl_ssidRadioOffset1, 0, {}},
    {fld::AqmAfdWirelessSsidPolicerStatControl_acceptStat0, 1, {}},
    {fld::AqmAfdApPortWorkingParaTable_mFairC, 32000, tev::kEveryEntry},
    {fld::AqmAfdWirelessStage2WorkingParaTable_mFairC, 8000, tev::kEveryEntry},
    {fld::AqmAfdWiredStage1WorkingParaTable_mFairC, 0, tev::kEveryEntry},
    {fld::AqmAfdWirelessStage1WorkingParaTable_mFairC, 16000, tev::kEveryEntry},
    {fld::AqmAfdWiredStage1ParaMapTable_normWeight, 0, tev::kEveryEntry},
    {fld::AqmAfdWirelessStage1ParaMapTable_normWeight, 16, tev::kEveryEntry},
    {fld::AqmAfdWiredStage2ParaMapTable_normWeight, 16, tev::kEveryEntry},
    {fld::AqmAfdWirelessStage2ParaMapTable_normWeight, 16, tev::kEveryEntry},
};
// Client 0 by default: a wireless client of SSID group 0 behind AP 0, on its
// first radio (the client map's radio field holds radios 0 to 3).
constexpr afd_client_map kDefaultClientMap{.wired = 0, .ssidGroup = 0, .radio = 0, .ap = 0};

}  // namespace

extern "C" {

// ---- RT policers ----

tev_status tev_qim_afd_rt_policer_set_rate(u32 asic, u32, u32 profile, u32 which, u32 value) {
  if (which >= std::size(kRateFields)) return ERR_ASIC_SW_INVALID_PARAM;
  return write_field(asic, kRateFields[which], profile, value);
}
tev_status tev_qim_afd_rt_policer_get_rate(u32 asic, u32, u32 profile, u32 which, u32* value) {
  if (!value) return ERR_ASIC_SW_NULL_PARAM;
  if (which >= std::size(kRateFields)) return ERR_ASIC_SW_INVALID_PARAM;
  return read_field(asic, kRateFields[which], profile, value);
}

// rec[0] the maximum-credit profile, rec[1] the refresh-credit profile; both
// written, the refresh first.
tev_status tev_qim_afd_rt_policer_set_map(u32 asic, u32, u32 index, u32 kind, u32 rec[2]) {
  if (!rec) return ERR_ASIC_SW_NULL_PARAM;
  const rt_kind* k = rt_kind_of(kind);
  if (!k) return ERR_ASIC_SW_INVALID_PARAM;
  return write_field(asic, k->refresh_index, index, rec[1]) | write_field(asic, k->max_index, index, rec[0]);
}
tev_status tev_qim_afd_rt_policer_get_map(u32 asic, u32, u32 index, u32 kind, u32 rec[2]) {
  if (!rec) return ERR_ASIC_SW_NULL_PARAM;
  const rt_kind* k = rt_kind_of(kind);
  if (!k) return ERR_ASIC_SW_INVALID_PARAM;
  return read_field(asic, k->refresh_index, index, &rec[1]) | read_field(asic, k->max_index, index, &rec[0]);
}

tev_status tev_qim_afd_rt_policer_enable(u32 asic, u32, u32 index, u32 kind, u32 credit) {
  const rt_kind* k = rt_kind_of(kind);
  if (!k) return ERR_ASIC_SW_INVALID_PARAM;
  return write_credit(asic, index, *k, 1, credit);
}
tev_status tev_qim_afd_rt_policer_disable(u32 asic, u32, u32 index, u32 kind) {
  const rt_kind* k = rt_kind_of(kind);
  if (!k) return ERR_ASIC_SW_INVALID_PARAM;
  return write_credit(asic, index, *k, 0, 0);
}

tev_status tev_qim_afd_clear_ssid_rt_counters(u32 asic, u32, u32 ssid) {
  return clear_tiers(asic, reg::AqmAfdWirelessSsidPolicerStats, ssid);
}
tev_status tev_qim_afd_clear_radio_rt_counters(u32 asic, u32, u32 radio) {
  return clear_tiers(asic, reg::AqmAfdWirelessRadioPolicerStats, radio);
}
tev_status tev_qim_afd_clear_multi_rt_counters(u32 asic, u32, u32 group) {
  return clear_tiers(asic, reg::AqmAfdWirelessMultPolicerStats, group);
}

// Frames accepted and dropped by a multicast group's policer (kinds 2 and 3).
tev_status tev_qim_afd_get_multi_rt_counters(u32 asic, u32, u32 group, u32 kind, u64* accepted,
                                             u64* dropped) {
  if (!zero_outputs(accepted, dropped)) return ERR_ASIC_SW_NULL_PARAM;
  const rt_kind* k = rt_kind_in(kind, reg::AqmAfdWirelessMultPolicerStats);
  if (!k) return ERR_ASIC_SW_INVALID_PARAM;
  const u64 e = tier_entry(group, *k);
  if (tev_status st = read_field(asic, fld::AqmAfdWirelessMultPolicerStats_acceptFrameCount, e, accepted))
    return st;
  return read_field(asic, fld::AqmAfdWirelessMultPolicerStats_dropFrameCount, e, dropped);
}

// Frames of an SSID's policer (kinds 0 and 1); an SSID whose entries lie past
// the table is refused first.
tev_status tev_qim_afd_get_ssid_rt_counters(u32 asic, u32, u32 ssid, u32 kind, u64* first, u64* second) {
  if (!zero_outputs(first, second)) return ERR_ASIC_SW_NULL_PARAM;
  if (tev_status st = object_in_table(asic, reg::AqmAfdWirelessSsidPolicerStats, ssid)) return st;
  const rt_kind* k = rt_kind_in(kind, reg::AqmAfdWirelessSsidPolicerStats);
  if (!k) return ERR_ASIC_SW_INVALID_PARAM;
  const u64 e = tier_entry(ssid, *k);
  const kel_field_ref frames = fld::AqmAfdWirelessSsidPolicerStats_countFrame;
  if (tev_status st = read_field(asic, frames, e, first)) return st;
  return read_if_held(asic, frames, e + kSecondCounters, second);
}

// Frames of a radio's policer (kinds 4 and 5) at the entry a x b.
tev_status tev_qim_afd_get_radio_rt_counters(u32 asic, u32, u32 a, u32 b, u32 kind, u64* first, u64* second) {
  if (!zero_outputs(first, second)) return ERR_ASIC_SW_NULL_PARAM;
  const rt_kind* k = rt_kind_in(kind, reg::AqmAfdWirelessRadioPolicerStats);
  if (!k) return ERR_ASIC_SW_INVALID_PARAM;
  const u64 e = u64{a} * b + k->tier;
  const kel_field_ref frames = fld::AqmAfdWirelessRadioPolicerStats_countFrame;
  if (tev_status st = read_field(asic, frames, e, first)) return st;
  return read_if_held(asic, frames, e + kSecondCounters, second);
}

// ---- Stage parameters ----

tev_status tev_qim_afd_ap_set_maxrate(u32 asic, u32, u32 profile, u32 rate) {
  return write_field(asic, fld::AqmAfdWirelessStage0MmaxProfileTable_mMax, profile, rate);
}
tev_status tev_qim_afd_ap_set_maxrate_index(u32 asic, u32, u32 ap, u32 index) {
  return write_field(asic, fld::AqmAfdWirelessStage0ParaMapTable_mMaxIndex, ap, index);
}
tev_status tev_qim_afd_ap_set_weight_index(u32 asic, u32, u32 ap, u32 index) {
  return write_field(asic, fld::AqmAfdWirelessStage0ParaMapTable_wIndex, ap, index);
}
tev_status tev_qim_afd_ap_set_normweight(u32 asic, u32, u32 ap, u32 weight) {
  return write_field(asic, fld::AqmAfdWirelessStage0ParaMapTable_normWeight, ap, weight);
}

tev_status tev_qim_afd_radio_set_maxrate_index(u32 asic, u32, u32 ap, u32 radio, u32 index) {
  return write_field(asic, fld::AqmAfdWirelessStage1ParaMapTable_mMaxIndex, radio_entry(ap, radio), index);
}
tev_status tev_qim_afd_radio_set_weight_index(u32 asic, u32, u32 ap, u32 radio, u32 index) {
  return write_field(asic, fld::AqmAfdWirelessStage1ParaMapTable_wIndex, radio_entry(ap, radio), index);
}
tev_status tev_qim_afd_radio_set_normweight(u32 asic, u32, u32 ap, u32 radio, u32 weight) {
  return write_field(asic, fld::AqmAfdWirelessStage1ParaMapTable_normWeight, radio_entry(ap, radio), weight);
}
// Both division-factor indexes of the radio's entry; the entry is written even
// after a refused index, which keeps its value.
tev_status tev_qim_afd_radio_set_profile_parameters(u32 asic, u32, u32 ap, u32 radio, u32* value) {
  if (!value) return ERR_ASIC_SW_NULL_PARAM;
  u32 e = 0;
  if (tev_status st = tev::computed_entry(radio_entry(ap, radio), &e)) return st;
  const tev::field_value indexes[] = {{fld::AqmAfdWirelessStage1ParaMapTable_b2Index, *value},
                                      {fld::AqmAfdWirelessStage1ParaMapTable_b1Index, *value}};
  return tev::modify(asic, reg::AqmAfdWirelessStage1ParaMapTable, {.entry = e}, indexes, on_fail::or_all);
}

tev_status tev_qim_afd_ssid_set_maxrate_index(u32 asic, u32, u32 ssid, u32 index) {
  return write_field(asic, fld::AqmAfdWirelessStage2ParaMapTable_mMaxIndex, ssid, index);
}
// A weight of 0 would take the SSID out of the share: it is written as 1.
tev_status tev_qim_afd_ssid_set_normweight(u32 asic, u32, u32 ssid, u32 weight) {
  return write_field(asic, fld::AqmAfdWirelessStage2ParaMapTable_normWeight, ssid, weight ? weight : 1);
}
// Both division-factor indexes of the SSID's entry; only the read and the
// write are reported (a refused index keeps its value unreported).
tev_status tev_qim_afd_ssid_set_profile_parameters(u32 asic, u32, u32 ssid, u32* value) {
  if (!value) return ERR_ASIC_SW_NULL_PARAM;
  u32 e = 0;
  if (tev_status st = tev::computed_entry(ssid, &e)) return st;
  const tev::field_value indexes[] = {{fld::AqmAfdWirelessStage2ParaMapTable_c2Index, *value},
                                      {fld::AqmAfdWirelessStage2ParaMapTable_c1Index, *value}};
  return tev::modify(asic, reg::AqmAfdWirelessStage2ParaMapTable, {.entry = e}, indexes, tev::write_whatever);
}

tev_status tev_qim_afd_client_set_maxrate(u32 asic, u32, u32 profile, u32 rate) {
  return write_field(asic, fld::AqmAfdStage3MmaxProfileTable_mMax, profile, rate);
}
tev_status tev_qim_afd_client_set_maxrate_index(u32 asic, u32, u32 client, u32 index) {
  return write_field(asic, fld::AqmAfdStage3ParaMapTable_mMaxIndex, client, index);
}

// ---- Getters ----

// The AP's profiles: every read made, the OR of the four.
tev_status tev_qim_afd_get_ap_params(u32 asic, u32, u32 ap, afd_ap_params* out) {
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  u32 rate_index = 0, weight_index = 0;
  tev_status st = read_field(asic, fld::AqmAfdWirelessStage0ParaMapTable_mMaxIndex, ap, &rate_index);
  st |= read_field(asic, fld::AqmAfdWirelessStage0ParaMapTable_wIndex, ap, &weight_index);
  st |= read_field(asic, fld::AqmAfdWirelessStage0MmaxProfileTable_mMax, rate_index, &out->maxRate);
  return st | read_field(asic, fld::AqmAfdStage0WeightProfile_weight, weight_index, &out->weight);
}
tev_status tev_qim_afd_get_ap_working_params(u32 asic, u32, u32 ap, u32 out[2]) {
  return read_pair(asic, reg::AqmAfdWirelessStage0WorkingParaTable, ap,
                   fld::AqmAfdWirelessStage0WorkingParaTable_mFairC,
                   fld::AqmAfdWirelessStage0WorkingParaTable_mNew, out);
}

// The radio's profiles: the first failing read ends it.
tev_status tev_qim_afd_get_radio_params(u32 asic, u32, u32 ap, u32 radio, afd_radio_params* out) {
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  const u64 e = radio_entry(ap, radio);
  u32 rate_index = 0, weight_index = 0;
  if (tev_status st = read_field(asic, fld::AqmAfdWirelessStage1ParaMapTable_mMaxIndex, e, &rate_index))
    return st;
  if (tev_status st = read_field(asic, fld::AqmAfdWirelessStage1ParaMapTable_wIndex, e, &weight_index))
    return st;
  if (tev_status st = read_field(asic, fld::AqmAfdStage1MmaxProfileTable_mMax, rate_index, &out->maxRate))
    return st;
  return read_field(asic, fld::AqmAfdStage1WeightProfile_weight, weight_index, &out->weight);
}
tev_status tev_qim_afd_get_radio_working_params(u32 asic, u32, u32 ap, u32 radio, u32 out[2]) {
  return read_pair(asic, reg::AqmAfdWirelessStage1WorkingParaTable, radio_entry(ap, radio),
                   fld::AqmAfdWirelessStage1WorkingParaTable_mFairC,
                   fld::AqmAfdWirelessStage1WorkingParaTable_mNew, out);
}

// out[0] the SSID's maximum rate, out[1] its normalised weight; the first
// failing read ends it.
tev_status tev_qim_afd_get_ssid_params(u32 asic, u32, u32 ssid, u32 out[2]) {
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  u32 rate_index = 0;
  if (tev_status st = read_field(asic, fld::AqmAfdWirelessStage2ParaMapTable_mMaxIndex, ssid, &rate_index))
    return st;
  if (tev_status st = read_field(asic, fld::AqmAfdStage2MmaxProfileTable_mMax, rate_index, &out[0]))
    return st;
  return read_field(asic, fld::AqmAfdWirelessStage2ParaMapTable_normWeight, ssid, &out[1]);
}
tev_status tev_qim_afd_get_ssid_working_params(u32 asic, u32, u32 ssid, u32 out[2]) {
  return read_pair(asic, reg::AqmAfdWirelessStage2WorkingParaTable, ssid,
                   fld::AqmAfdWirelessStage2WorkingParaTable_mFairC,
                   fld::AqmAfdWirelessStage2WorkingParaTable_mNew, out);
}

// The client's index is read before the rate is refused for a null output.
tev_status tev_qim_afd_get_client_params(u32 asic, u32, u32 client, u32* rate) {
  u32 rate_index = 0;
  if (tev_status st = read_field(asic, fld::AqmAfdStage3ParaMapTable_mMaxIndex, client, &rate_index))
    return st;
  if (!rate) return ERR_ASIC_SW_NULL_PARAM;
  return read_field(asic, fld::AqmAfdStage3MmaxProfileTable_mMax, rate_index, rate);
}
// out[0] the class's old value, out[1] its new one; a class past the six is
// refused once the entry is read.
tev_status tev_qim_afd_get_client_working_params(u32 asic, u32, u32 client, u32 traffic_class, u32 out[2]) {
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  tev::image_of<reg::AqmAfdStage3WorkingParaTable> img;
  if (tev_status st = tev::reg_read(asic, reg::AqmAfdStage3WorkingParaTable, {.entry = client}, img.w))
    return st;
  if (traffic_class >= kTrafficClasses) return ERR_ASIC_SW_PARAM_OUT_OF_BOUND;
  return tev::field_get(asic, fld::AqmAfdStage3WorkingParaTable_mOldN[traffic_class], img.w, &out[0]) |
         tev::field_get(asic, fld::AqmAfdStage3WorkingParaTable_mNewN[traffic_class], img.w, &out[1]);
}

// ---- Profile counts ----

tev_status tev_get_num_aqm_rt_profile(u32 asic, u32* count) {
  return tev::entry_count(asic, reg::AqmAfdWirelessPolicerProfileTable, count);
}
tev_status tev_get_num_aqm_ap_rate_profile(u32 asic, u32* count) {
  return tev::entry_count(asic, reg::AqmAfdWirelessStage0MmaxProfileTable, count);
}
tev_status tev_get_num_aqm_client_rate_profile(u32 asic, u32* count) {
  return tev::entry_count(asic, reg::AqmAfdStage3MmaxProfileTable, count);
}

// ---- Initial state ----

tev_status tev_qim_afd_asic_init(u32 asic, u32 core, u32 default_map) {
  const tev_status st = tev::each(kInit, on_fail::stop, [asic](const init_step& s) {
    return tev::field_write(asic, s.field, s.where, s.value);
  });
  if (st != ERR_ASIC_SW_OK) return st;
  if (!default_map) return ERR_ASIC_SW_OK;
  return tev_qim_afd_client_set_map(asic, core, 0, &kDefaultClientMap);
}

}  // extern "C"
