// Exported operations of the scheduler time wheels: ESM, ISM and the PBC egress
// scheduler (PES).
#pragma once
#include <stddef.h>

#include "tev/import.h"

#ifdef __cplusplus
extern "C" {
#endif

// ---- Scheduler time wheels: ESM, ISM and PBC egress scheduler (PES) ----
// A wheel slot holds a valid bit and a port group. ESM port groups 57 and 58
// are the recirculation (RCP) and CPU port groups.

typedef struct esm_timewheel_state {
  u8 changeActive;
  u8 esmEnable;
  u8 valid;
  u8 portGroup;
  u16 size;
} esm_timewheel_state;

typedef struct esm_port_group_params {
  u32 numPorts;
  u32 startPortNumber;
  u8 enablePortGroup;
  u32 maxDequeueRate;
} esm_port_group_params;

TEV_API tev_status tev_qim_esm_enable(u32 asic, u32 core, u32 on);
TEV_API tev_status tev_dp_esm_start_stop(u32 asic, u32 core, u8 on);
TEV_API tev_status tev_dp_esm_enable_timewheel_change(u32 asic, u32 core, u32 ignored, u8 on);
TEV_API tev_status tev_dp_esm_set_timewheel_size(u32 asic, u32 core, u32 ignored, u32 size);
TEV_API tev_status tev_dp_esm_set_timewheel_valid(u32 asic, u32 core, u32 ignored, u32 slot, u8 valid);
TEV_API tev_status tev_dp_esm_set_timewheel_entry(u32 asic, u32 core, u32 ignored, u32 slot, u32 port_group);
// A slot past the wheel is refused with 0x8 and an "SDK:" trace; the control
// fields are stored before the slot is tested.
TEV_API tev_status tev_qim_get_esm_timewheel(u32 asic, u32 core, u32 ignored, u32 slot,
                                             esm_timewheel_state* state);
TEV_API tev_status _tev_esm_get_timewheel_entries(u32 asic, u32* count);
TEV_API tev_status _tev_dp_esm_get_timewheel_size(u32* count);
TEV_API tev_status tev_qim_ism_set_timewheel_size(u32 asic, u32 core, u32 size);
TEV_API tev_status tev_qim_ism_set_timewheel_entry(u32 asic, u32 core, u32 slot, u32 port_group);
TEV_API tev_status tev_dp_pbc_set_timewheel_size(u32 asic, u32 core, u32 ignored, u32 size);
TEV_API tev_status tev_dp_pbc_enable_timewheel_change(u32 asic, u32 core, u32 ignored, u8 on);
TEV_API tev_status tev_dp_pbc_set_timewheel_valid(u32 asic, u32 core, u32 ignored, u32 slot, u8 valid);
TEV_API tev_status tev_dp_pbc_set_timewheel_entry(u32 asic, u32 core, u32 ignored, u32 slot, u32 port_group);
TEV_API tev_status _tev_dp_pbc_get_timewheel_size(u32* count);
TEV_API tev_status tev_dp_esm_enable_portgroup(u32 asic, u32 core, u32 ignored, u32 group, u8 on);
TEV_API tev_status tev_dp_esm_set_nw_portgroup_profile(u32 asic, u32 core, u32 group,
                                                       const esm_port_group_params* params);
TEV_API tev_status tev_dp_esm_set_cpu_portgroup_profile(u32 asic);
TEV_API tev_status tev_dp_esm_set_rcp_portgroup_profile(u32 asic, u32 core, u32 ignored, u32 ignored2);
TEV_API tev_status tev_dp_esm_set_port_data_spec(u32 asic, u32 core, u32 ignored, u32 group, u8 on);
TEV_API tev_status tev_dp_esm_set_cpu_port_data_spec(u32 asic, u32 core, u32 group, u8 on);
TEV_API tev_status tev_dp_esm_set_rcp_port_data_spec(u32 asic, u32 core, u32 group, u8 on);
TEV_API tev_status tev_dp_esm_set_spec_max_rate(u32 asic, u32 core, u32 group, u8 rate);
TEV_API tev_status tev_dp_esm_rcp_set_spec_max_rate(u32 asic, u32 core, u32 group, u8 rate);

#ifdef __cplusplus
static_assert(sizeof(esm_timewheel_state) == 6 && offsetof(esm_timewheel_state, size) == 4);
static_assert(sizeof(esm_port_group_params) == 16 && offsetof(esm_port_group_params, maxDequeueRate) == 12);
#endif

#ifdef __cplusplus
}  // extern "C"
#endif
