// Exported operations of the egress scheduler (ESM): queue and port profiles,
// speeds, credits, throttling, start-up tables and PBC flow-control maps.
#pragma once
#include <stddef.h>

#include "tev/import.h"
#include "tev/queueing/qim.h"

#ifdef __cplusplus
extern "C" {
#endif

// ---- Egress scheduler (ESM): queue profiles ----
// ESM port 0 has a queue-profile register of its own; network ports 1 to 79
// and CPU ports 0 to 3 (entries 80 to 83) one register per queue index; the
// four RCP ports eight entries each of the RCP queue-profile register.

// One queue's (or one port's) scheduling parameters; words 4 and 5 are the
// host's and no operation touches them.
typedef struct esm_sched_params {
  // The record is seven u32 words, 28 bytes: weight at 0, step 4, priority 8, maxNegIdx 12, the
  // two host words at 16 and 20, and profileType at 24. It has no sharpedWeight member, so no call
  // taking this record can supply one.
  u32 weight;
  u32 step;
  u32 priority;
  u32 maxNegIdx;
  u32 unused4;
  u32 unused5;
  u32 profileType;
} esm_sched_params;

typedef struct esm_queue_profile {
  // Mixed widths bring padding. profileType is a u8 at 0, followed by one pad byte. step is a u16
  // at 2, weight a u32 at 4, and priority a u8 at 8, followed by one pad byte. maxNegIdx is a u16
  // at 10 and sharpedWeight a u32 at 12, for 16 bytes in all.
  u8 profileType;
  u16 step;
  u32 weight;
  // Several fields are narrower than their esm_sched_params counterparts. profileType and priority
  // hold 0 to 255 and step and maxNegIdx hold 0 to 65535, so larger values cannot appear in this
  // record.
  u8 priority;
  u16 maxNegIdx;
  u32 sharpedWeight;
} esm_queue_profile;

typedef struct esm_hs_queue_profile {
  // Six u16 words make 12 bytes with no padding, in an order of their own: sharpedWeight first,
  // weight last. Copying by position from esm_queue_profile mismatches fields. Every field, weight
  // included, is capped at 65535.
  u16 sharpedWeight;
  u16 maxNegIdx;
  u16 profileType;
  u16 priority;
  u16 step;
  u16 weight;
} esm_hs_queue_profile;

// Programming a queue builds its entry from zero: its sharpedWeight becomes 0.
TEV_API tev_status tev_qim_esm_schedule_net_queue(u32 asic, u32 core, u32 port, u32 queue,
                                                  const esm_sched_params* params);
// port is a u8 here but a u32 in the scheduling call above. A value is reduced modulo 256 at the
// call, so 300 arrives as 44. Network ports 1 to 79 fit unchanged.
TEV_API tev_status tev_qim_esm_get_net_queue_sched(u32 asic, u32 core, u8 port, u32 queue,
                                                   esm_sched_params* params);
// four, like eight below, is a plain pointer. The compiler checks no record count, so the array
// must hold every esm_sched_params the call reads.
TEV_API tev_status tev_qim_esm_schedule_vp_queues_even(u32 asic, u32 core, u32 port,
                                                       const esm_sched_params* four);
TEV_API tev_status tev_qim_esm_schedule_vp_queues_odd(u32 asic, u32 core, u32 port,
                                                      const esm_sched_params* four);
TEV_API tev_status tev_qim_esm_schedule_queues(u32 asic, u32 core, u32 port, const esm_sched_params* eight);
TEV_API tev_status tev_qim_esm_set_queue_weight(u32 asic, u32 core, u32 port, u32 queue, u32 weight);
TEV_API tev_status tev_qim_esm_is_queue_shaped(u32 asic, u32 core, u32 port, u32 queue, u8* shaped);
TEV_API tev_status tev_qim_get_esm_net_queue_profile(u32 asic, u32 core, u32 port, u32 queue,
                                                     esm_queue_profile* profile);
// ignored takes the place the other queue calls give to port, and queue comes fourth. The record
// is the all-u16 esm_hs_queue_profile, not esm_queue_profile.
TEV_API tev_status tev_qim_esm_set_high_speed_port_queue_profile(u32 asic, u32 core, u32 ignored, u32 queue,
                                                                 const esm_hs_queue_profile* profile);
TEV_API tev_status tev_qim_esm_get_high_speed_port_queue_profile(u32 asic, u32 core, u32 ignored, u32 queue,
                                                                 esm_hs_queue_profile* profile);
// From the numbering above, cpu_port 0 to 3 corresponds to entries 80 to 83, that is 80 plus
// cpu_port. For example, cpu_port 2 gives entry 82.
TEV_API tev_status tev_qim_esm_schedule_cpu_queue(u32 asic, u32 core, u32 cpu_port, u32 queue,
                                                  const esm_sched_params* params);
TEV_API tev_status tev_qim_esm_get_cpu_queue_sched(u32 asic, u32 core, u32 cpu_port, u32 queue,
                                                   esm_sched_params* params);
TEV_API tev_status tev_qim_esm_schedule_rcp_queue(u32 asic, u32 core, u32 rcp_port, u32 queue,
                                                  const esm_sched_params* params);
TEV_API tev_status tev_qim_esm_get_rcp_queue_sched(u32 asic, u32 core, u32 rcp_port, u32 queue,
                                                   esm_sched_params* params);
// entry indexes the RCP queue-profile register directly, with ignored where a port would go. Four
// RCP ports at eight entries each make 32 entries.
TEV_API tev_status tev_qim_get_esm_rcp_queue_profile(u32 asic, u32 core, u32 ignored, u32 entry,
                                                     esm_queue_profile* profile);
TEV_API tev_status tev_qim_esm_get_queue_shaper_max_params(u32 asic, u32* max_step, u32* max_weight,
                                                           u32* max_sharped_weight);
TEV_API tev_status tev_qim_esm_get_port_shaper_max_params(u32 asic, u32* max_step, u32* max_weight);
TEV_API tev_status tev_qim_esm_get_port_step_default(u32 asic, u32* step);
TEV_API tev_status tev_qim_esm_get_port_weight_default(u32 asic, u32* weight);
// It returns a plain u32 rather than a tev_status and takes no asic, so its answer cannot differ
// from one ASIC to another.
TEV_API u32 tev_is_sharped_weight_present(void);
// The setter takes an entry with neither core nor port, while the getter below takes core,
// rcp_port and queue. Setting and reading back the same queue therefore use different addressing.
TEV_API tev_status tev_dp_esm_schedule_rcp_queue(u32 asic, u32 entry, const esm_sched_params* params);
TEV_API tev_status tev_dp_esm_get_rcp_queue_scheduling_params(u32 asic, u32 core, u32 rcp_port, u32 queue,
                                                              esm_sched_params* params);
// The data-path layer does not program network queues (the queue-manager
// operations above do): queues 0 to 7 answer 0x800 with an "SDK:" trace.
TEV_API tev_status tev_dp_esm_schedule_net_queue(u32 asic, u32 core, u32 port, u32 queue,
                                                 const esm_sched_params* params);
TEV_API tev_status tev_dp_esm_get_net_queue_scheduling_params(u32 asic, u32 core, u32 port, u32 queue,
                                                              esm_sched_params* params);
TEV_API tev_status tev_dp_esm_schedule_vp_queues_even(u32 asic, u32 core, u32 port,
                                                      const esm_sched_params* four);
TEV_API tev_status tev_dp_esm_schedule_vp_queues_odd(u32 asic, u32 core, u32 port,
                                                     const esm_sched_params* four);
TEV_API tev_status tev_dp_esm_schedule_queues(u32 asic, u32 core, u32 port, const esm_sched_params* eight);

// ---- Egress scheduler: ports, speeds, credits and throttling ----

typedef struct esm_cpu_credit_update {
  // opcode is a u8 at 0 and queueId a u8 at 1, followed by two pad bytes, with credits a u32 at 4,
  // 8 bytes in all. queueId holds only 0 to 255, while the buffer and MTU calls below take a u32
  // queue.
  u8 opcode;
  u8 queueId;
  u32 credits;
} esm_cpu_credit_update;

typedef struct esm_throttle_params {
  // enable is at 0, netShareWeight at 1 and rcpShareWeight at 2. pauseRate[0] to [3] occupy 3 to
  // 6, then comes one pad byte at 7, and limit[0] to [3] occupy 8 to 23, 24 bytes in all. The
  // share weights and pause rates are bytes, 0 to 255 each.
  u8 enable;
  u8 netShareWeight;
  u8 rcpShareWeight;
  u8 pauseRate[4];
  u32 limit[4];
} esm_throttle_params;

// tev_qim_esm_schedule_net_port, listed below among the operations answered without hardware work,
// is a different call from this one despite the similar name.
TEV_API tev_status tev_qim_esm_schedule_nw_port(u32 asic, u32 core, u32 port, const esm_sched_params* params);
TEV_API tev_status tev_qim_esm_schedule_cpu_port(u32 asic, u32 core, u32 cpu_port,
                                                 const esm_sched_params* params);
// Same leading arguments as tev_qim_esm_schedule_nw_port. The record pointer here is writable, not
// const.
TEV_API tev_status tev_qim_esm_get_nw_port_sched(u32 asic, u32 core, u32 port, esm_sched_params* params);
TEV_API tev_status tev_qim_esm_get_cpu_port_sched(u32 asic, u32 core, u32 cpu_port, esm_sched_params* params);
TEV_API tev_status tev_qim_esm_schedule_rcp_port(u32 asic, u32 core, u32 rcp_port,
                                                 const esm_sched_params* params);
TEV_API tev_status tev_qim_esm_get_rcp_port_sched(u32 asic, u32 core, u32 rcp_port, esm_sched_params* params);
// Built from zero: the port's link speed, IPG and enables become 0.
TEV_API tev_status tev_dp_esm_schedule_port(u32 asic, u32 port, const esm_sched_params* params);
// Code 11 (25G) takes the 40G link speed, the fastest the 4-bit field holds.
TEV_API tev_status tev_dp_esm_set_speed(u32 asic, u32 core, u32 port, u32 ignored, dp_speed_code speed);
TEV_API tev_status tev_dp_esm_set_cpu_port_speed(u32 asic, u32 core, u32 port, u32 ignored,
                                                 dp_speed_code speed);
// There is no ignored word here, so rcp_port follows core and speed comes fourth. The CPU and
// network speed calls above carry an extra word.
TEV_API tev_status tev_dp_esm_rcp_ports_set_speed(u32 asic, u32 core, u32 rcp_port, dp_speed_code speed);
// ignored precedes port here. The data, CPU and RCP variants below take the port straight after
// core.
TEV_API tev_status tev_qim_get_pg_linkspeed(u32 asic, u32 core, u32 ignored, u32 port, u32* link_speed);
TEV_API tev_status tev_qim_get_data_pg_linkspeed(u32 asic, u32 core, u32 port, u32* link_speed);
TEV_API tev_status tev_qim_get_cpu_pg_linkspeed(u32 asic, u32 core, u32 cpu_port, u32* link_speed);
TEV_API tev_status tev_qim_get_rcp_pg_linkspeed(u32 asic, u32 core, u32 rcp_port, u32* link_speed);
// The speed here is an unsigned u32 in Mbps. The BCN port-speed call takes a signed s32 instead.
TEV_API tev_status tev_qim_esm_wlc_set_linkspeed(u32 asic, u32 core, u32 ignored, u32 mbps);
TEV_API tev_status tev_dp_set_esm_port_rate_limiter_holdout(u32 asic, u32 core, u32 port,
                                                            dp_speed_code speed);
// Unlike tev_qim_esm_throttle_set, this call names a port and a u32 flag rather than taking a
// whole esm_throttle_params, which carries its own enable byte.
TEV_API tev_status tev_qim_esm_throttle_enable(u32 asic, u32 core, u32 port, u32 on);
TEV_API tev_status tev_qim_esm_throttle_set(u32 asic, u32 core, const esm_throttle_params* params);
// Reading back takes no core, while tev_qim_esm_throttle_set takes one. The record names only the
// ASIC.
TEV_API tev_status tev_qim_esm_get_throttle_param(u32 asic, esm_throttle_params* params);
// CPU queues (also the CPU packet path's way to the scheduler).
TEV_API tev_status tev_dp_esm_update_cpu_credits(u32 asic, u32 core, const esm_cpu_credit_update* update);
// Sends opcode 2; returns 0 whatever the update returned.
TEV_API tev_status tev_esm_cpu_credit_update(u32 asic, u32 core, u8 queue, u32 credits);
TEV_API tev_status tev_dp_esm_set_cpu_buffer_size(u32 asic, u32 core, u32 queue, u32 size);
TEV_API tev_status tev_dp_esm_set_cpu_mtu_size(u32 asic, u32 core, u32 queue, u32 mtu);
TEV_API tev_status tev_qim_get_esm_capability_info(esm_capability_info* info, u32 ignored, u32 ignored2);
// The answer comes back as a single byte for the ASIC, with no port or core argument.
TEV_API tev_status _tev_qim_esm_is_high_speed_nw_port(u32 asic, u8* is_high_speed);
// Operations this ASIC answers without hardware work (0 for any arguments).
TEV_API tev_status tev_qim_esm_schedule_net_port(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_qim_esm_get_net_port_scheduling_params(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_qim_esm_schedule_iap_port(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_qim_esm_get_iap_port_sched(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_qim_esm_schedule_iap_queue(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_qim_esm_get_iap_queue_sched(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_qim_esm_rcp_rate_config(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_qim_esm_enable_qav(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_qim_esm_enable_port_qav(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_qim_esm_enable_wireless_mode(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_qim_enable_collapsed_cpuq_support(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
// This is one of the no-work operations. tev_dp_esm_schedule_port above is the port call that
// takes a record.
TEV_API tev_status tev_dp_esm_schedule_net_port(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_dp_esm_set_esm_port_adjusted_frame_length(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_dp_esm_set_esmspecqueuerate(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_dp_esm_set_omit_fcpbc_laterstages(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status _tev_qim_esm_is_stub_mode(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status _tev_qim_e_get_esm_mode(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status _tev_qim_esm_get_slice_info(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status _tev_qim_is_esm_high_speed_port(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);

#ifdef __cplusplus
// These checks run only in C++ translation units. C code compiles the same records unchecked.
static_assert(sizeof(esm_sched_params) == 28 && offsetof(esm_sched_params, profileType) == 24);
static_assert(sizeof(esm_queue_profile) == 16 && offsetof(esm_queue_profile, priority) == 8 &&
              offsetof(esm_queue_profile, maxNegIdx) == 10 &&
              offsetof(esm_queue_profile, sharpedWeight) == 12);
static_assert(sizeof(esm_hs_queue_profile) == 12);
static_assert(sizeof(esm_cpu_credit_update) == 8 && offsetof(esm_cpu_credit_update, credits) == 4);
static_assert(sizeof(esm_throttle_params) == 24 && offsetof(esm_throttle_params, limit) == 8);
#endif

// ---- Egress scheduler: start-up tables, clock adjustment, PBC flow-control maps ----

TEV_API tev_status tev_dp_esm_init_maxnegval(u32 asic);
// Like its neighbours, this start-up step takes the ASIC alone, with no core or index.
TEV_API tev_status tev_dp_esm_init_netqueuewaittime(u32 asic);
TEV_API tev_status tev_dp_esm_init_queuebyteadjtable(u32 asic);
TEV_API tev_status tev_dp_esm_init_queuetimestamp(u32 asic);
TEV_API tev_status tev_dp_esm_init_esmcpucredits(u32 asic);
TEV_API tev_status tev_dp_esm_init_EsmPortRateLimiter(u32 asic);
TEV_API tev_status tev_dp_esm_init_esmdequeuecontrol(u32 asic);
TEV_API tev_status tev_dp_esm_init_esmcospausemap(u32 asic);
// Core-clock index 0 to 7 (250 to 1125 MHz in steps of 125).
TEV_API tev_status tev_dp_esm_init_esmclockfreqadjust(u32 asic, u32 core, u32 index);
// The EPF weight factor has three bits: 1000 MHz is written as clockMult 1 with
// weightMult 4; 1125 MHz has no exact form and is refused with 0x1000, the
// register untouched.
TEV_API tev_status tev_dp_epf_init_epfclockfreqadjust(u32 asic, u32 core, u32 ignored, u32 index);
TEV_API tev_status tev_dp_esm_set_pbc_port_flowctrl_rmap(u32 asic, u32 core, u32 port, u32 fifo);
TEV_API tev_status tev_dp_esm_reset_pbc_port_flowctrl_rmap(u32 asic, u32 core, u32 port, u32 fifo);
// The CPU variants of the flow-control map take no port, only core and fifo.
TEV_API tev_status tev_dp_esm_set_pbc_cpu_flowctrl_rmap(u32 asic, u32 core, u32 fifo);
TEV_API tev_status tev_dp_esm_reset_pbc_cpu_flowctrl_rmap(u32 asic, u32 core, u32 fifo);
// RCP ports are numbered 88 to 91.
TEV_API tev_status tev_dp_esm_set_pbc_rcp_flowctrl_rmap(u32 asic, u32 core, u32 rcp_port, u32 fifo);
// RCP ports 88 to 91 use entries 80 to 83.
TEV_API tev_status tev_dp_esm_set_pbc_port_context_id(u32 asic, u32 core, u32 port, u32 id);
TEV_API tev_status tev_dp_esm_set_pbc_cpu_port_context_id(u32 asic, u32 core, u32 entry, u32 id);
// The count comes back with no asic argument at all.
TEV_API tev_status _tev_dp_esm_get_pbc_fifos(u32* count);
// Operations this ASIC answers without hardware work (0 for any arguments).
TEV_API tev_status tev_dp_esm_init_portbyteadjtable(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_dp_esm_init_porttimestamp(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_dp_esm_init_netportwaittime(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_dp_esm_init_esmtimewheel(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_dp_esm_init_esmportprofile(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_dp_esm_init_esmportgroupprofile(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_dp_esm_init_esmrcppgpeakrate(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_dp_esm_init_esmnewfeatureenable(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);

#ifdef __cplusplus
}  // extern "C"
#endif
