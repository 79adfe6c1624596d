// Egress AQM start-up: the update intervals of its periodic engines (AFD fair
// rate, flat AFD, DTS scan, wireless policer refresh) from the host's clock
// index, the broadcast early-drop threshold, and the line-card defaults of the
// dynamic-threshold profiles and busy-queue maps.
#include <iterator>

#include "regdb_families.h"
#include "tev_api.h"
#include "tev_kit.h"

namespace {

using tev::on_fail;

// Interval values of the engines by clock index k (core clock 250 + 125 k MHz).
// AFD: clock x 100 / 16 up to 625 MHz, clock x 100 / 32 above; flat AFD:
// clock x 2; DTS scan: clock x 8 / 25; wireless refresh: clock x 0.651.
struct interval_row {
  u32 afd;
  u32 flat_afd;
  u32 dts_scan;
  u32 wireless_refresh;
};
constexpr interval_row kIntervals[] = {
    {1562, 500, 80, 162},   {2343, 750, 120, 244},  {3125, 1000, 160, 325}, {3906, 1250, 200, 406},
    {2343, 1500, 240, 488}, {2734, 1750, 280, 569}, {3125, 2000, 320, 651}, {3515, 2250, 360, 732},
};

// Sets the interval fields of the register to the engine's value for the
// clock index and turns the engine on. The register is read before the index
// is tested, and written only when every field took its value.
template <size_t N>
tev_status interval_init(u32 asic, u32 k, const kel_field_ref (&interval)[N], u32 interval_row::*value,
                         const kel_field_ref& enable) {
  return tev::modify(asic, enable.reg, {}, tev::on_fail::stop, [&](u32* img) -> tev_status {
    if (k >= std::size(kIntervals)) return ERR_ASIC_SW_INVALID_PARAM;
    tev::field_value fields[N + 1];
    for (size_t i = 0; i < N; ++i) fields[i] = {interval[i], kIntervals[k].*value};
    fields[N] = {enable, 1};
    return tev::fields_set(asic, fields, img);
  });
}

// Line-card DTS defaults: every queue on the profiles 0 below, every queue closed for enqueue.
tev_status dts_profiles(u32 asic) {
  const tev::field_value profiles[] = {
      {fld::AqmQueueHardMaxProfileTable_queueHardMax, 74},
      {fld::AqmDtsQueueSoftMaxProfileTable_queueSoftMax, 111},
      {fld::AqmDtsPortSoftStartProfileTable_portSoftStart, 166},
      {fld::AqmDtsPortQueueSoftEndProfileTable_portSoftEnd, 222},
  };
  return tev::field_writes(asic, tev::kEveryEntry, profiles, on_fail::or_all);
}
tev_status dts_queue_alloc(u32 asic) {
  const tev::field_value alloc[] = {{fld::AqmDtsQueueAllocTable_dtsEn, 1},
                                    {fld::AqmDtsQueueAllocTable_portQSoftMinFactor, 21},
                                    {fld::AqmDtsQueueAllocTable_globalQSoftMinFactor, 10}};
  return tev::write_from_zero(asic, reg::AqmDtsQueueAllocTable, tev::kEveryEntry, alloc, on_fail::or_all);
}
tev_status dts_global_limits(u32 asic) {
  const tev::field_value limits[] = {{fld::AqmDtsGlobalSoftStart_softStart, 4460},
                                     {fld::AqmDtsGlobalSoftLimit_softLimit, 5576},
                                     {fld::AqmGlobalHardLimit_hardLimit, 7104}};
  return tev::field_writes(asic, {}, limits, on_fail::or_all);
}
tev_status red_max_factors(u32 asic) {
  const tev::field_value factors[] = {{fld::AqmRedQueueClassProfileTable_maxThresFactor0, 64},
                                      {fld::AqmRedQueueClassProfileTable_maxThresFactor1, 64}};
  return tev::field_writes(asic, tev::kEveryEntry, factors, on_fail::or_all);
}
tev_status queues_closed(u32 asic) {
  return tev::field_write(asic, fld::AqmRepQueueFillEnableTable_fillEn, tev::kEveryEntry, 0);
}
constexpr tev::step_fn kDtsDefaults[] = {dts_profiles, dts_queue_alloc, dts_global_limits, red_max_factors,
                                         queues_closed};

}  // namespace

extern "C" {

// ---- Update intervals ----

tev_status tev_dp_aqm_afd_update_interval_init(u32 asic, u32, u32 clock_index) {
  const kel_field_ref interval[] = {fld::AqmAfdUpdateInterval_updateInterval2,
                                    fld::AqmAfdUpdateInterval_updateInterval3};
  return interval_init(asic, clock_index, interval, &interval_row::afd, fld::AqmAfdUpdateInterval_updateEn);
}
tev_status tev_dp_aqm_afd_flat_update_interval_init(u32 asic, u32, u32 clock_index) {
  const kel_field_ref interval[] = {fld::AqmAfdFlatUpdateInterval_updateInterval2};
  return interval_init(asic, clock_index, interval, &interval_row::flat_afd,
                       fld::AqmAfdFlatUpdateInterval_updateEn);
}
tev_status tev_dp_aqm_dts_scan_interval_init(u32 asic, u32, u32 clock_index) {
  const kel_field_ref interval[] = {fld::AqmDtsScanInterval_scanInterval2};
  return interval_init(asic, clock_index, interval, &interval_row::dts_scan, fld::AqmDtsScanInterval_scanEn);
}
// A single field write; an index past the table writes nothing.
tev_status tev_dp_aqm_afd_wless_refresh_interval_init(u32 asic, u32, u32 clock_index) {
  if (clock_index >= std::size(kIntervals)) return ERR_ASIC_SW_INVALID_PARAM;
  return tev::field_write(asic, fld::AqmAfdWirelessPolicerRefreshInterval_rt2RefreshInterval, {},
                          kIntervals[clock_index].wireless_refresh);
}

// ---- Start-up defaults ----

tev_status tev_qim_aqm_core_init(u32 asic) {
  const tev::field_value thresh[] = {{fld::AqmRepBroadcastEarlyWtdThresh_thresh, 2},
                                     {fld::AqmRepBroadcastEarlyWtdThresh_inflightAdjustment, 0}};
  return tev::field_writes(asic, {}, thresh, on_fail::or_all);
}

tev_status tev_aqm_lc_oci_init(u32 asic) {
  const tev::field_value bounds[] = {{fld::AqmRedQueueBusyThresholdSaturationProfileTable_lowerBound, 74},
                                     {fld::AqmRedQueueBusyThresholdSaturationProfileTable_upperBound, 74}};
  const tev_status st = tev::write_from_zero(asic, reg::AqmRedQueueBusyThresholdSaturationProfileTable,
                                             tev::kEveryEntry, bounds, on_fail::or_all);
  return st | tev::field_write(asic, fld::AqmRedProfileMapTable_busyGenThreshold, tev::kEveryEntry, 32);
}

// Every step runs, whatever an earlier one returned.
tev_status tev_aqm_lc_dts_init(u32 asic) { return tev::run_steps(asic, kDtsDefaults, on_fail::or_all); }

// Mode 2 maps queues 0 and 1 only; any other mode gives queue q the bit q.
tev_status tev_aqm_lc_set_busy_qmap_profile(u32 asic, u32, u32 mode) {
  constexpr auto& kMaps = fld::AqmBusyQueueMapProfile_queueNMap;
  tev::field_value maps[std::size(kMaps)];
  size_t n = 0;
  if (mode == 2) {
    maps[n++] = {kMaps[0], 3};
    maps[n++] = {kMaps[1], 252};
  } else {
    for (; n < std::size(kMaps); ++n) maps[n] = {kMaps[n], 1u << n};
  }
  return tev::write_from_zero(asic, reg::AqmBusyQueueMapProfile, tev::kEveryEntry, maps, n, on_fail::or_all);
}

}  // extern "C"
