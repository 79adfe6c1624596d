// Egress port FIFO block (EPF), dequeue side: the per-context shapers (from
// the host's record or from a data-path speed code), the weighted round robin
// of the recirculation FIFOs, the module configuration, the NIF dequeue slot
// table with its dynamic access, the 40G mode field and the start-up values.
#include <iterator>

#include "tev_api.h"
#include "tev_kit.h"

namespace {

using tev::on_fail;

// ---------------------------------------------------------------------------
// Shapers

// The 4-bit speed encoding of the host's record: speeds up to 10 as they are,
// 11 to 40 as 11, 41 and above as 12; 25 also brings its own step and weight.
constexpr u32 kSpeed25 = 25;
constexpr u32 kSpeedTo40 = 11;
constexpr u32 kSpeedAbove40 = 12;
constexpr u32 kSpeed25Step = 250;
constexpr u32 kSpeed25Weight = 400;

void normalise(epf_shaper_params& p) {
  if (p.portSpeed == kSpeed25) {
    p.shapingStep = kSpeed25Step;
    p.weight = kSpeed25Weight;
  }
  if (p.portSpeed > 40)
    p.portSpeed = kSpeedAbove40;
  else if (p.portSpeed > 10)
    p.portSpeed = kSpeedTo40;
}

struct shaper_row {
  u32 port_speed;
  u32 shaping_step;
  u32 weight;
};
// By dp_speed_code. Codes 11 to 14 (25G, 40G, 100G, 50G) take the encoding of
// the host's record: the rates themselves do not fit the 4-bit speed field.
constexpr shaper_row kShaperBySpeedCode[] = {
    {1, 255, 25500},
    {1, 255, 2550},
    {1, 255, 2550},
    {1, 255, 255},
    {2, 255, 255},
    {1, 255, 255},
    {5, 255, 510},
    {5, 255, 510},
    {5, 255, 255},
    {10, 255, 255},
    {10, 255, 255},
    {kSpeedTo40, 255, 255},
    {kSpeedTo40, 255, 255},
    {kSpeedAbove40, 255, 255},
    {kSpeedAbove40, 255, 255},
};

// ---------------------------------------------------------------------------
// Module configuration and start-up values

constexpr u32 kWrrWeight = 20;
constexpr u32 kShaperMaxNegValue = 0xFFFF8000;  // -32768

// Every entry of a whole-table write takes the image's first word.
constexpr u32 kPrpExtractFieldInsert[] = {0x1D82, 0x30BF7};

}  // namespace

extern "C" {

// ---- Shapers ----

// The caller's record is normalised in place; the four writes are all made.
tev_status tev_dp_set_epf_shaper_info(u32 asic, u32, u32, u32 context, epf_shaper_params* params) {
  if (!params) return ERR_ASIC_SW_NULL_PARAM;
  normalise(*params);
  const tev::field_value shaper[] = {
      {fld::EpfShaperInfo_portIFG, params->portIFG},
      {fld::EpfShaperInfo_shapingStep, params->shapingStep},
      {fld::EpfShaperInfo_weight, params->weight},
      {fld::EpfShaperInfo_portSpeed, params->portSpeed},
  };
  return tev::field_writes(asic, {.entry = context}, shaper, on_fail::or_all);
}

// Every context of the ASIC sits on TLA instance 0, whatever the port's lookup says.
tev_status tev_dp_set_epf_fifo_shaper(u32 asic, u32, u32 asic_port, u32 context, dp_speed_code speed) {
  u8 tla = 0;
  if (tev_status st = tev_get_tla_id_from_asic_port(asic_port, &tla)) return st;
  if (speed >= std::size(kShaperBySpeedCode)) return ERR_ASIC_SW_PARAM;
  const shaper_row& row = kShaperBySpeedCode[speed];
  const tev::field_value shaper[] = {
      {fld::EpfShaperInfo_portSpeed, row.port_speed},
      {fld::EpfShaperInfo_shapingStep, row.shaping_step},
      {fld::EpfShaperInfo_weight, row.weight},
  };
  return tev::field_writes(asic, {.entry = context}, shaper, on_fail::or_all);
}

tev_status tev_dp_set_epf_wrr_info(u32 asic) {
  const tev::field_value wrr[] = {{fld::EpfWrrInfo_weight, kWrrWeight}, {fld::EpfWrrInfo_waitTimer, 0}};
  return tev::write_from_zero(asic, reg::EpfWrrInfo, tev::kEveryEntry, wrr, on_fail::or_all);
}

// ---- Module configuration ----

// The slot-table depth keeps its value.
tev_status tev_dp_set_epf_module_config(u32 asic) {
  const tev::field_value config[] = {
      {fld::EpfModuleConfig_disablePortShaper, 0},
      {fld::EpfModuleConfig_crcErrorOverride, 0},
      {fld::EpfModuleConfig_wrrMaxNegValue, 0},
      {fld::EpfModuleConfig_shaperMaxNegValue, kShaperMaxNegValue},
      {fld::EpfModuleConfig_rcpcrcErrorOverride, 0},
      {fld::EpfModuleConfig_resetFreeList, 0},
  };
  return tev::modify(asic, reg::EpfModuleConfig, {}, config, on_fail::stop);
}

tev_status tev_epf_module_config_slot_table_depth(u32 asic, u32, u32, u32* depth, u32 write) {
  if (!depth) return ERR_ASIC_SW_NULL_PARAM;
  return tev::read_first(asic, fld::EpfModuleConfig_epfSlotTableDepth, {}, depth, write, on_fail::stop,
                         tev::any_failure_is_2);
}
tev_status tev_dp_epf_get_deq_port_slot_table_size(u32 asic, u32, u32, u32, u32* depth) {
  if (!depth) return ERR_ASIC_SW_NULL_PARAM;
  return tev::field_read(asic, fld::EpfModuleConfig_epfSlotTableDepth, {}, depth);
}
tev_status tev_dp_epf_set_deq_port_slot_table_size(u32 asic, u32, u32, u32, u32 depth) {
  return tev::field_write(asic, fld::EpfModuleConfig_epfSlotTableDepth, {}, depth);
}
tev_status tev_dp_epf_get_enq_port_slot_table_size(u32, u32, u32, u32* size) {
  if (!size) return ERR_ASIC_SW_NULL_PARAM;
  *size = 0;
  return ERR_ASIC_SW_OK;
}

// ---- Dequeue slot table ----

tev_status tev_dp_epf_set_deq_port_slot_table_entry(u32 asic, u32, u32, u32, u32 slot, u32 nif_port) {
  return tev::field_write(asic, fld::EpfNifPortSlotTable_nifPort, {.entry = slot}, nif_port);
}
tev_status tev_dp_epf_set_deq_port_slot_table_entry_per_cntxt(u32 asic, u32 core, u32 a2, u32 a3, u32 slot,
                                                              u32 nif_port) {
  return tev_dp_epf_set_deq_port_slot_table_entry(asic, core, a2, a3, slot, nif_port);
}
// Without use_slot the port goes into slot 0.
tev_status tev_dp_epf_set_port_slot_table(u32 asic, u32 core, u32, u32, u32 nif_port, const u32* slot,
                                          u32 use_slot) {
  if (use_slot && !slot) return ERR_ASIC_SW_NULL_PARAM;
  return tev::any_failure_is_2(
      tev_dp_epf_set_deq_port_slot_table_entry(asic, core, 0, 0, use_slot ? *slot : 0, nif_port));
}
tev_status tev_dp_epf_deq_slot_tbl_dyn_access_en(u32 asic, u32, u32, u32, u8 on) {
  return tev::field_write(asic, fld::Epf40GMode_epfSlotTableDynamicAccessEnable, {}, on);
}
tev_status tev_dp_epf_set_deq_slot_tbl_dyn_access_add(u32 asic, u32, u32, u32, u32 address) {
  return tev::field_write(asic, fld::Epf40GMode_epfSlotTableDynamicAccessAddress, {}, address);
}

// ---- 40G mode ----

tev_status tev_dp_epf_enable_newfeature(u32 asic, u32, u32, u32 value) {
  return tev::field_write(asic, fld::Epf40GMode_Epf40GModeEnable, {}, value);
}
tev_status tev_qim_set_epf_40g_mode(u32 asic, u32, u32 value) {
  return tev::field_write(asic, fld::Epf40GMode_Epf40GModeEnable, {}, value);
}
// The value is stored whatever the read returned: 0 when it failed.
tev_status tev_dp_epf_get_newfeature_enable(u32 asic, u32, u32, u32* value) {
  if (!value) return ERR_ASIC_SW_NULL_PARAM;
  u32 on = 0;
  const tev_status st = tev::field_read(asic, fld::Epf40GMode_Epf40GModeEnable, {}, &on);
  *value = on;
  return st;
}

// ---- Start-up values ----

tev_status tev_qim_epf_startup_config(u32 asic) {
  return tev::each(kPrpExtractFieldInsert, on_fail::or_all, [asic](u32 first_word) {
    return tev::first_word_write(asic, reg::EpfPrpExtractFieldInsert, tev::kEveryEntry, first_word);
  });
}

}  // extern "C"
