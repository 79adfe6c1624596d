// Exported operations of the ingress scheduler (ISM): port speeds, super port
// groups and flow-control maps.
#pragma once
#include <stddef.h>

#include "tev/import.h"

#ifdef __cplusplus
extern "C" {
#endif

// ---- Ingress scheduler (ISM): port speeds, super port groups, flow-control maps ----

// One port group of a super port group's list.
typedef struct ism_spg_port_group {
  u32 portGroup;
  u32 reserved;   // the host's; not read here
  u32 speedGbps;  // the port group's speed in Gbit/s
} ism_spg_port_group;

// One super port group: count entries at groups.
typedef struct ism_spg_desc {
  u8 reserved;  // the host's; not read here
  u8 count;
  const ism_spg_port_group* groups;
} ism_spg_desc;

// SPG 0 (A) then SPG 1 (B).
typedef struct ism_spg_layout {
  ism_spg_desc spg[2];
} ism_spg_layout;

typedef struct ism_portgroup_profile {
  u8 numPorts;
  u8 startPortNumber;
  u8 enablePortGroup;
  u16 maxDequeueRate;
} ism_portgroup_profile;

typedef struct ism_throttle_config {
  u8 pqbMode;
  u8 enableThrottling;
  u8 pauseRate[4];
} ism_throttle_config;

TEV_API u32 tev_qim_ism_get_spg_size(u32 asic);
// The port-group table's entry count, 0 when it cannot be asked.
TEV_API u32 tev_qim_ism_spg_get_portgroup_size(u32 asic, u32 a1, u32 a2, u32 a3, u32 a4);
TEV_API u32 tev_qim_ism_pg_get_max_deq_rate_def(u32 asic);
// A null result gives 0x4.
TEV_API tev_status tev_qim_ism_pg_get_max_deq_rate(u32 rate, u32* out);
// 2500 Mbit/s runs at the 5000 code with weight 40; a speed without a code programs code 0.
TEV_API tev_status tev_qim_ism_set_port_speed(u32 asic, u32 core, u32 port, u32 mbps);
TEV_API tev_status tev_qim_ism_set_speed(u32 asic, u32 core, u32 port, u32 ignored, u32 code);
TEV_API tev_status tev_qim_ism_profile_type(u32 asic, u32 core, u32 port, u32 type);
TEV_API tev_status tev_set_ism_port_profile_priority(u32 asic, u32 core, u32 port);
TEV_API tev_status tev_qim_ism_throttle_ena_port(u32 asic, u32 core, u32 port, u32 enable);
TEV_API tev_status tev_qim_ism_set_portgroup_profile(u32 asic, u32 core, u32 group,
                                                     const ism_portgroup_profile* profile);
// Rewrites the ISM wheel whole from the two lists (spg_count must be 2); a
// list with a count but no entries is refused with 0x4 before any access.
TEV_API tev_status tev_qim_ism_spg_config(u32 asic, u32 core, const ism_spg_layout* cfg, u32 spg_count);
TEV_API tev_status tev_qim_ism_spg_adj_frame_len(u32 asic, u32 core, u32 mhz);
TEV_API tev_status tev_qim_ism_throttle_set(u32 asic, u32 core, const ism_throttle_config* config);
TEV_API tev_status tev_qim_set_ism_pbc_port_context_id(u32 asic, u32 core, u32 port, u32 id);
TEV_API tev_status tev_qim_get_ism_pbc_port_context_id(u32 asic, u32 core, u32 port, u8* id);
// Reset flips the port's bit (it clears a bit the set put there).
TEV_API tev_status tev_qim_set_ism_pbc_port_flowctrl_rmap(u32 asic, u32 core, u32 port, u32 fifo);
TEV_API tev_status tev_qim_reset_ism_pbc_port_flowctrl_rmap(u32 asic, u32 core, u32 port, u32 fifo);
TEV_API tev_status tev_qim_set_ism_pbc_rcp_flowctrl_rmap(u32 asic, u32 core, u32 rcp_port, u32 fifo);
TEV_API tev_status tev_qim_reset_ism_pbc_rcp_flowctrl_rmap(u32 asic, u32 core, u32 rcp_port, u32 fifo);
TEV_API tev_status tev_qim_set_ism_pbc_cpu_flowctrl_rmap(u32 asic, u32 core, u32 fifo);
TEV_API tev_status tev_qim_reset_ism_pbc_cpu_flowctrl_rmap(u32 asic, u32 core, u32 fifo);
TEV_API tev_status tev_qim_get_port_ism_fctrl_state(u32 asic, u32 core, u32 port, u16* state);
// Operations this ASIC answers without hardware work (0 for any arguments).
TEV_API tev_status tev_qim_print_port_scheduler(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_get_num_entries_egress_sched_module_netprofile_table(u32 asic, u32 core, u32 a2,
                                                                            u32 a3, u32 a4);

#ifdef __cplusplus
static_assert(sizeof(ism_spg_port_group) == 12);
// The layout holds pointers: its size follows the target's pointer width.
static_assert(sizeof(ism_spg_desc) == 2 * sizeof(void*) && offsetof(ism_spg_desc, count) == 1 &&
              offsetof(ism_spg_desc, groups) == sizeof(void*));
static_assert(sizeof(ism_spg_layout) == 4 * sizeof(void*));
static_assert(sizeof(ism_portgroup_profile) == 6 && offsetof(ism_portgroup_profile, maxDequeueRate) == 4);
static_assert(sizeof(ism_throttle_config) == 6);
#endif

#ifdef __cplusplus
}  // extern "C"
#endif
