// CPU-port policers of the AQM block, one credit bucket per CPU queue: their
// parameters, burst, maximum credit and software refresh, the hardware refresh
// rate of the family, and the CPU traffic-index high part of every QoS label.
#include "tev_api.h"
#include "tev_kit.h"

namespace {

using tev::on_fail;

#define CPP(name) fld::AqmCppPolicerControlStatus_##name
// What tev_qim_init_cpu_ctihi_field gives every QoS label: the high part of
// the CPU traffic index starts at 0; the host sets it per label.
constexpr u32 kCtiHiStart = 0;

// A queue number on the every-entry wildcard is refused rather than written
// to every queue.
tev::at queue_at(u32 queue, tev_status* st) {
  u32 entry = 0;
  *st = tev::computed_entry(queue, &entry);
  return {.entry = entry};
}

}  // namespace

extern "C" {

// Written from zero whatever the settings returned: a value too wide for its
// field leaves that field 0 and is reported.
tev_status tev_qim_program_cpp_policer_params(u32 asic, u32, u32 queue, const cpp_policer_params* params) {
  if (!params) return ERR_ASIC_SW_NULL_PARAM;
  tev_status st = ERR_ASIC_SW_OK;
  const tev::at at = queue_at(queue, &st);
  if (st) return st;
  const tev::field_value fields[] = {
      {CPP(mode), params->mode},
      {CPP(swPolicer), params->sw_policer},
      {CPP(currentCredit), params->current_credit},
      {CPP(swRefresh), params->sw_refresh},
      {CPP(refreshCredit), params->refresh_credit},
      {CPP(maxCredit), params->max_credit},
  };
  return tev::write_from_zero(asic, reg::AqmCppPolicerControlStatus, at, fields, on_fail::or_all);
}

// Current and maximum credit to the burst; the other fields keep their values.
tev_status tev_qim_program_cpp_policer_burst(u32 asic, u32, u32 queue, u32 burst) {
  const tev::field_value fields[] = {{CPP(currentCredit), burst}, {CPP(maxCredit), burst}};
  return tev::modify(asic, reg::AqmCppPolicerControlStatus, {.entry = queue}, fields, on_fail::or_all);
}

// The maximum credit (the policer's rate as the host sees it).
tev_status tev_qim_get_cpp_policer_rate(u32 asic, u32, u32 queue, u32* max_credit) {
  if (!max_credit) return ERR_ASIC_SW_NULL_PARAM;
  tev::image_of<reg::AqmCppPolicerControlStatus> img;
  if (tev_status st = tev::reg_read(asic, reg::AqmCppPolicerControlStatus, {.entry = queue}, img.w))
    return st;
  return tev::field_get(asic, CPP(maxCredit), img.w, max_credit);
}

// Software refresh can be turned on here, not off: 0 is refused.
tev_status tev_qim_program_cpp_policer_sw_refresh_param(u32 asic, u32, u32 queue, u32 value) {
  if (!value) return ERR_ASIC_SW_NULL_PARAM;
  tev_status st = ERR_ASIC_SW_OK;
  const tev::at at = queue_at(queue, &st);
  if (st) return st;
  return tev::field_write(asic, CPP(swRefresh), at, value);
}

tev_status tev_aqm_get_hw_policer_refresh_rate(u32 asic, u32, u32* rate) {
  if (!rate) return ERR_ASIC_SW_NULL_PARAM;
  return tev::field_read(asic, fld::AqmCppHwPolicerRefreshInterval_policerRefreshRate, {}, rate);
}
tev_status tev_aqm_cpp_hw_policer_refresh_interval(u32 asic, u32, u32 rate) {
  return tev::field_write(asic, fld::AqmCppHwPolicerRefreshInterval_policerRefreshRate, {}, rate);
}

// Every QoS label's entry, from 0 up; the first failing write ends the walk.
tev_status tev_qim_init_cpu_ctihi_field(u32 asic) {
  u32 labels = 0;
  if (tev_status st = tev_get_num_aqm_qoslabel(asic, &labels)) return st;
  for (u32 i = 0; i < labels; ++i)
    if (tev_status st = tev::field_write(asic, fld::AqmRepQosTable_ctiHi, {.entry = i}, kCtiHiStart))
      return st;
  return ERR_ASIC_SW_OK;
}

}  // extern "C"
