// The queueing capability records of VN and the ESM port limits they carry:
// the AQM record reports the wireless fair-drop tables, and the port limits
// and defaults follow the widths of VN's port-profile fields.
#include "queueing/qim/qim_variant.h"
#include "tev_api.h"
#include "tev_kit.h"

namespace {

// Access points, radios, SSIDs and clients.
constexpr qim::caps::wireless_tables kWireless{
    {reg::AqmAfdWirelessStage0ParaMapTable, reg::AqmAfdWirelessStage1ParaMapTable,
     reg::AqmAfdWirelessStage2ParaMapTable, reg::AqmAfdStage3ParaMapTable}};

}  // namespace

extern "C" {

tev_status tev_qim_get_aqm_capability_info(aqm_capability_info* out, u32, u32, u32) {
  return qim::caps::fill_aqm(out, kWireless);
}

// VN's record carries no flag byte.
tev_status tev_qim_get_esm_capability_info(esm_capability_info* info, u32, u32) {
  return qim::caps::fill_esm(info, false);
}

// The largest step and weight the port-profile fields hold; only the weight
// query's status is returned.
tev_status tev_qim_esm_get_port_shaper_max_params(u32 asic, u32* max_step, u32* max_weight) {
  if (!max_step || !max_weight) return ERR_ASIC_SW_NULL_PARAM;
  tev::field_max(asic, fld::EsmPortProfile_step, max_step);
  return tev::field_max(asic, fld::EsmPortProfile_weight, max_weight);
}
// The defaults come from the step field's width, the weight's included: the
// largest step, and one below it. A failed width query leaves them unwritten.
tev_status tev_qim_esm_get_port_step_default(u32 asic, u32* step) {
  return tev::field_max(asic, fld::EsmPortProfile_step, step);
}
tev_status tev_qim_esm_get_port_weight_default(u32 asic, u32* weight) {
  u32 largest_step = 0;
  if (!weight) return ERR_ASIC_SW_NULL_PARAM;
  if (tev_status st = tev::field_max(asic, fld::EsmPortProfile_step, &largest_step)) return st;
  *weight = largest_step - 1;
  return ERR_ASIC_SW_OK;
}

}  // extern "C"
