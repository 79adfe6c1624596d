// Exported operations of the approximate fair drop (AFD): port level, wireless
// and wired hierarchy, flat AFD and recirculation-port AFD.
#pragma once
#include <stddef.h>

#include "tev/import.h"

#ifdef __cplusplus
extern "C" {
#endif

// ---- Approximate fair drop (AFD): port level, wireless and wired hierarchy ----

// A queue-reference profile: the AFD port, flat AFD and RCP profiles alike.
typedef struct afd_qref {
  // qRefPer sits at offset 0 and qRef at 4, with no padding between them; the static_assert at the
  // end of the file fails the C++ build if either field moves or the record grows past 8 bytes.
  u32 qRefPer;
  u32 qRef;
} afd_qref;
// flat_afd_qref and rcp_vqref are the same type as afd_qref, not copies. A change to afd_qref
// therefore changes the flat AFD and RCP profile records too, and one record value can be passed
// to any of the three qref profile setters.
typedef afd_qref flat_afd_qref;
typedef afd_qref rcp_vqref;

// A client's place in the wireless hierarchy; radio and ap only for a wireless client.
typedef struct afd_client_map {
  // wired is one byte, but ssidGroup is held at offset 4, so bytes 1 to 3 are padding that a host
  // filling the record by offset must skip.
  u8 wired;
  u32 ssidGroup;
  // radio sits at offset 8 and ap at 12, which gives the 16-byte record the static_asserts check.
  u32 radio;
  u32 ap;
} afd_client_map;

// Filled through the out pointer of tev_qim_afd_get_radio_params: two u32 words, 8 bytes, the same
// shape as afd_ap_params.
typedef struct afd_radio_params {
  u32 maxRate;
  u32 weight;
} afd_radio_params;

// The maximum rate is left as the caller put it where the library has no AP
// rate profiles.
typedef struct afd_ap_params {
  u32 maxRate;
  u32 weight;
} afd_ap_params;

// Port level (port modes at the port's AQM port).
TEV_API tev_status tev_qim_afd_set_portmode(u32 asic, u32 core, u32 port, u32 port_type, u32 uplink_wired,
                                            u32 afd_en, u32 flat_afd_en);
// The a1 and a2 calls take only a profile number, while the fast-up and fast-down calls below also
// take a value for that profile.
TEV_API tev_status tev_qim_afd_port_a1_parameters(u32 asic, u32 core, u32 profile);
TEV_API tev_status tev_qim_afd_port_a2_parameters(u32 asic, u32 core, u32 profile);
TEV_API tev_status tev_qim_afd_port_fastup_parameters(u32 asic, u32 core, u32 profile, u32 value);
TEV_API tev_status tev_qim_afd_port_fastdown_parameters(u32 asic, u32 core, u32 profile, u32 value);
// No word count is passed with profile, so the callee fixes how many u32 words it reads through
// it, and the caller's array must be at least that long.
TEV_API tev_status tev_qim_afd_port_set_profile_parameters(u32 asic, u32 core, u32 port, const u32* profile);
// value is a u8, so an argument above 255 is reduced modulo 256 by the C conversion at the call;
// for example, 300 arrives as 44.
TEV_API tev_status tev_qim_set_afd_scale_factor(u32 asic, u32 core, u32 port, u8 value);
TEV_API tev_status tev_qim_set_afd_qref_index(u32 asic, u32 core, u32 port, u32 value);
TEV_API tev_status tev_qim_set_afd_qref_profile(u32 asic, u32 core, u32 profile, const afd_qref* rec);
// Takes neither ASIC nor core, so the limit it reports cannot vary between them, unlike the
// profile count below, which is asked per ASIC.
TEV_API tev_status tev_qim_afd_get_qref_limit(u32* out);
TEV_API tev_status tev_get_num_aqm_qref_profile(u32 asic, u32* out);

// Wireless levels.
TEV_API tev_status tev_qim_afd_ap_set_weight(u32 asic, u32 core, u32 profile, u32 value);
TEV_API tev_status tev_qim_afd_radio_set_maxrate(u32 asic, u32 core, u32 profile, u32 value);
TEV_API tev_status tev_qim_afd_radio_set_weight(u32 asic, u32 core, u32 profile, u32 value);
TEV_API tev_status tev_qim_afd_radio_b1_parameters(u32 asic, u32 core, u32 profile, u32 value);
TEV_API tev_status tev_qim_afd_radio_b2_parameters(u32 asic, u32 core, u32 profile, u32 value);
TEV_API tev_status tev_qim_afd_ssid_set_maxrate(u32 asic, u32 core, u32 profile, u32 value);
TEV_API tev_status tev_qim_afd_ssid_c1_parameters(u32 asic, u32 core, u32 profile, u32 value);
TEV_API tev_status tev_qim_afd_ssid_c2_parameters(u32 asic, u32 core, u32 profile, u32 value);
// The AP's or radio's profiles where the library has their parameter maps,
// else profile 0 of each table whatever the AP and radio.
TEV_API tev_status tev_qim_afd_get_radio_params(u32 asic, u32 core, u32 ap, u32 radio, afd_radio_params* out);
TEV_API tev_status tev_qim_afd_get_ap_params(u32 asic, u32 core, u32 ap, afd_ap_params* out);
// The map record is passed by const pointer and must keep the 16-byte layout checked at the end of
// this file.
TEV_API tev_status tev_qim_afd_client_set_map(u32 asic, u32 core, u32 client, const afd_client_map* map);
TEV_API tev_status tev_get_num_aqm_ap_weight_profile(u32 asic, u32* out);
TEV_API tev_status tev_get_num_aqm_radio_rate_profile(u32 asic, u32* out);
TEV_API tev_status tev_get_num_aqm_radio_weight_profile(u32 asic, u32* out);
TEV_API tev_status tev_get_num_aqm_ssid_rate_profile(u32 asic, u32* out);

// Wired levels.
TEV_API tev_status tev_qim_afd_group_set_profile_parameters(u32 asic, u32 core, u32 unused, u32 group,
                                                            const u32* profile);
TEV_API tev_status tev_qim_afd_group_set_weight_index(u32 asic, u32 core, u32 group, u32 value);
TEV_API tev_status tev_qim_afd_group_set_normweight(u32 asic, u32 core, u32 group, u32 value);
TEV_API tev_status tev_qim_afd_group_set_maxrate_index(u32 asic, u32 core, u32 group, u32 value);
TEV_API tev_status tev_qim_afd_wired_client_set_maxrate(u32 asic, u32 core, u32 profile, u32 value);
TEV_API tev_status tev_qim_afd_wired_client_set_maxrate_index(u32 asic, u32 core, u32 client, u32 value);
TEV_API tev_status tev_qim_afd_wired_client_set_normweight(u32 asic, u32 core, u32 client, u32 value);
// The wired client map takes a plain SSID group number, not the afd_client_map record that the
// wireless setter takes.
TEV_API tev_status tev_qim_afd_wired_client_set_map(u32 asic, u32 core, u32 client, u32 ssid_group);

// Counters and initial state.
TEV_API tev_status tev_qim_afd_get_client_counters(u32 asic, u32 core, u32 client, u64* accept, u64* drop);
TEV_API tev_status tev_qim_afd_get_wired_stats(u32 asic, u32 core, u32 group, u32 unused, u64* accept,
                                               u64* drop);
TEV_API tev_status tev_qim_afd_clear_client_counters(u32 asic, u32 core, u32 client);
// Takes only the ASIC: no core or client argument narrows it, unlike
// tev_qim_afd_clear_client_counters.
TEV_API tev_status tev_qim_afd_clear_all_client_counters(u32 asic);
TEV_API tev_status tev_qim_afd_asic_init(u32 asic, u32 core, u32 default_map);

// Wireless fair drop of the tables only some databases hold: stage
// parameters, working values, rate-table policer counters and profile counts.
// A library without them answers 0 and touches nothing. Parameter pairs: [0]
// the maximum rate (clients: mOld; working values: mFairC), [1] the weight
// (working values: mNew).
TEV_API tev_status tev_qim_afd_ap_set_maxrate(u32 asic, u32 core, u32 profile, u32 rate);
TEV_API tev_status tev_qim_afd_ap_set_maxrate_index(u32 asic, u32 core, u32 ap, u32 index);
TEV_API tev_status tev_qim_afd_ap_set_weight_index(u32 asic, u32 core, u32 ap, u32 index);
TEV_API tev_status tev_qim_afd_ap_set_normweight(u32 asic, u32 core, u32 ap, u32 weight);
// A u32 out[2] parameter is an ordinary pointer in C, so its length is not checked and the caller
// must supply room for two words; the same holds for every out[2] in this group.
TEV_API tev_status tev_qim_afd_get_ap_working_params(u32 asic, u32 core, u32 ap, u32 out[2]);
TEV_API tev_status tev_qim_afd_radio_set_maxrate_index(u32 asic, u32 core, u32 ap, u32 radio, u32 index);
TEV_API tev_status tev_qim_afd_radio_set_weight_index(u32 asic, u32 core, u32 ap, u32 radio, u32 index);
TEV_API tev_status tev_qim_afd_radio_set_normweight(u32 asic, u32 core, u32 ap, u32 radio, u32 weight);
// value is a non-const pointer here, unlike the const profile arrays of the port and group
// setters, so the declaration does not promise to leave it unchanged.
TEV_API tev_status tev_qim_afd_radio_set_profile_parameters(u32 asic, u32 core, u32 ap, u32 radio,
                                                            u32* value);
TEV_API tev_status tev_qim_afd_get_radio_working_params(u32 asic, u32 core, u32 ap, u32 radio, u32 out[2]);
TEV_API tev_status tev_qim_afd_ssid_set_maxrate_index(u32 asic, u32 core, u32 ssid, u32 index);
TEV_API tev_status tev_qim_afd_ssid_set_normweight(u32 asic, u32 core, u32 ssid, u32 weight);
TEV_API tev_status tev_qim_afd_ssid_set_profile_parameters(u32 asic, u32 core, u32 ssid, u32* value);
TEV_API tev_status tev_qim_afd_get_ssid_params(u32 asic, u32 core, u32 ssid, u32 out[2]);
TEV_API tev_status tev_qim_afd_get_ssid_working_params(u32 asic, u32 core, u32 ssid, u32 out[2]);
TEV_API tev_status tev_qim_afd_client_set_maxrate(u32 asic, u32 core, u32 profile, u32 rate);
TEV_API tev_status tev_qim_afd_client_set_maxrate_index(u32 asic, u32 core, u32 client, u32 index);
// Returns a single rate word rather than the two-word pair that the working-parameter getters
// fill.
TEV_API tev_status tev_qim_afd_get_client_params(u32 asic, u32 core, u32 client, u32* rate);
TEV_API tev_status tev_qim_afd_get_client_working_params(u32 asic, u32 core, u32 client, u32 traffic_class,
                                                         u32 out[2]);
TEV_API tev_status tev_qim_afd_get_pg_table(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
// Rate-table policer kinds: 0 SSID first tier, 1 SSID second tier, 2 and 3
// multicast group, 4 and 5 radio.
TEV_API tev_status tev_qim_afd_get_ssid_rt_counters(u32 asic, u32 core, u32 ssid, u32 kind, u64* first,
                                                    u64* second);
TEV_API tev_status tev_qim_afd_get_radio_rt_counters(u32 asic, u32 core, u32 a, u32 b, u32 kind, u64* first,
                                                     u64* second);
// The multicast getter names its outputs accepted and dropped, in that order, where the SSID and
// radio getters use first and second.
TEV_API tev_status tev_qim_afd_get_multi_rt_counters(u32 asic, u32 core, u32 group, u32 kind, u64* accepted,
                                                     u64* dropped);
TEV_API tev_status tev_qim_afd_clear_ssid_rt_counters(u32 asic, u32 core, u32 ssid);
TEV_API tev_status tev_qim_afd_clear_radio_rt_counters(u32 asic, u32 core, u32 radio);
TEV_API tev_status tev_qim_afd_clear_multi_rt_counters(u32 asic, u32 core, u32 group);
TEV_API tev_status tev_get_num_aqm_rt_profile(u32 asic, u32* count);
TEV_API tev_status tev_get_num_aqm_ap_rate_profile(u32 asic, u32* count);
TEV_API tev_status tev_get_num_aqm_client_rate_profile(u32 asic, u32* count);

// ---- Flat AFD: four flat queues per AFD port, eight classes per flat queue ----

typedef struct flat_afd_queue_stats {
  // Four u64 counters at offsets 0, 8, 16 and 24, 32 bytes in all; this is the same member order
  // as cpp_bin_counters, though the two are distinct types.
  u64 acceptBytes;
  u64 dropBytes;
  u64 acceptFrames;
  u64 dropFrames;
} flat_afd_queue_stats;

// In the setter mapped_queue comes before flat_queue, while the getter below takes flat_queue and
// returns mapped_queue; both are u32, so swapping them compiles without warning.
TEV_API tev_status tev_qim_afd_flat_set_port_queue_map(u32 asic, u32 core, u32 port, u32 mapped_queue,
                                                       u32 flat_queue, u8 valid);
TEV_API tev_status tev_qim_afd_flat_get_port_queue_map(u32 asic, u32 core, u32 port, u32 flat_queue,
                                                       u32* mapped_queue, u8* valid);
TEV_API tev_status tev_qim_afd_disable_flat_afd_mapping(u32 asic, u32 core, u32 port);
TEV_API tev_status tev_qim_afd_enable_flat_afd(u32 asic, u32 core, u32 port, u32 value);
TEV_API tev_status tev_qim_afd_set_flat_afd_queue_interval(u32 asic, u32 core, u32 port, u32 flat_queue,
                                                           u32 n);
// Takes one flat_queue_entry index instead of the port and flat queue pair that the other flat AFD
// setters use.
TEV_API tev_status tev_qim_set_flat_afd_qref_index(u32 asic, u32 core, u32 flat_queue_entry, u32 value);
TEV_API tev_status tev_qim_afd_reset_flat_afd_qlen(u32 asic, u32 core, u32 port, u32 flat_queue);
// With four flat queues per AFD port and eight classes per flat queue, each port has 32
// norm-weight slots; flat_queue 3, class 7 is the last.
TEV_API tev_status tev_qim_afd_set_flat_afd_norm_weight(u32 asic, u32 core, u32 port, u32 flat_queue,
                                                        u32 flat_class, u32 value);
TEV_API tev_status tev_qim_afd_get_flat_afd_norm_weight(u32 asic, u32 core, u32 port, u32 flat_queue,
                                                        u32 flat_class, u32* out);
TEV_API tev_status tev_qim_afd_set_flat_afd_class_interval(u32 asic, u32 core, u32 port, u32 flat_queue,
                                                           u32 flat_class, u32 n);
TEV_API tev_status tev_qim_set_flat_afd_qref_profile(u32 asic, u32 core, u32 profile,
                                                     const flat_afd_qref* rec);
TEV_API tev_status tev_get_num_aqm_flat_afd_qref_profile(u32 asic, u32* out);
TEV_API tev_status tev_qim_aqm_init_flat_afd_max(u32 asic);
// flat_class_entry is a single index over flat classes, and the record it fills is the 32-byte
// flat_afd_queue_stats checked below.
TEV_API tev_status tev_qim_get_flat_afd_queue_stats(u32 asic, u32 core, u32 flat_class_entry,
                                                    flat_afd_queue_stats* out);
TEV_API tev_status tev_qim_clear_flat_afd_queue_stats(u32 asic, u32 core, u32 flat_class_entry);
// The counter widths and the drop offset are asked per ASIC, with no core argument.
TEV_API tev_status tev_qim_get_flat_afd_stats_byte_width(u32 asic, u32* out);
TEV_API tev_status tev_qim_get_flat_afd_stats_frame_width(u32 asic, u32* out);
TEV_API tev_status tev_qim_get_flat_afd_stats_drop_offset(u32 asic, u32* out);
// Operations this ASIC answers without hardware work (0 for any arguments).
TEV_API tev_status tev_qim_aqm_queue_flat_afd_enable(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_qim_aqm_queue_flat_afd_disable(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_qim_aqm_queue_get_flat_afd_disable(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_qim_queue_get_offload_flat_afd_stats_info(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);

// ---- Recirculation-port AFD and the AFD label tables ----
// Instance arguments are taken modulo 65536.

TEV_API tev_status tev_qim_afd_set_rcp_parameters(u32 asic, u32 core, u32 entry, u32 cnt_thres, u32 t_min,
                                                  u32 sample_mask, u32 sample_prob, u32 flow_bw_factor,
                                                  u32 recycle_factor);
TEV_API tev_status tev_qim_afd_set_rcp_flow_weight(u32 asic, u32 core, u32 weight_index, u32 entry,
                                                   u32 weight);
// Because instance is taken modulo 65536, instance 65536 addresses instance 0 and 65537 addresses
// instance 1.
TEV_API tev_status tev_qim_afd_get_rcp_ele_table(u32 asic, u32 core, u32 entry, u32 instance, u32* flow_key,
                                                 u32* valid);
// drop comes before accept here, the reverse of the client and wired counter getters, and bytes is
// an input placed after the two outputs.
TEV_API tev_status tev_qim_afd_get_rcp_ele_stats(u32 asic, u32 core, u32 instance, u32 group, u32 flow_index,
                                                 u64* drop, u64* accept, u32 bytes);
// rcp_vqref is afd_qref, so RCP profiles use the same 8-byte record as the port and flat AFD qref
// setters.
TEV_API tev_status tev_qim_set_afd_rcp_qref_profile(u32 asic, u32 core, u32 profile, const rcp_vqref* rec);
TEV_API tev_status tev_qim_set_afd_rcp_qref_index(u32 asic, u32 core, u32 instance, u32 entry, u32 value);
TEV_API tev_status tev_get_num_aqm_rcp_qref_profile(u32 asic, u32* out);
TEV_API tev_status tev_qim_afd_program_flow_hash_table(u32 asic, u32 core, u32 instance, u32 entry,
                                                       u32 local_port, u32 afd_label, u32 hash_flow_id);
// The IGR label selections, for ASICs 0 to asics - 1.
TEV_API tev_status tev_qim_afd_init_th_igr_table(u32 asics);
// Unlike the table initialisers around it, this one addresses a single entry of one core rather
// than a count of ASICs.
TEV_API tev_status tev_qim_afd_init_igrPg_client_table(u32 asic, u32 core, u32 entry);
// Takes an ASIC count named asics rather than one ASIC number, like the IGR table initialiser
// above, where a count of 2 means ASICs 0 and 1.
TEV_API tev_status tev_qim_afd_init_th_igrPg_client_table(u32 asics);
TEV_API tev_status tev_qim_afd_init_th_wired_igrPg_client_table(u32 asics);

#ifdef __cplusplus
}  // extern "C"
#endif

// Layouts the host shares (natural alignment on the 32-bit target).
#ifdef __cplusplus
static_assert(sizeof(afd_qref) == 8 && offsetof(afd_qref, qRef) == 4);
// These asserts are compiled only in C++, so a C build of this header uses the same layouts
// without the checks.
static_assert(sizeof(afd_client_map) == 16 && offsetof(afd_client_map, ssidGroup) == 4 &&
              offsetof(afd_client_map, ap) == 12);
static_assert(sizeof(afd_radio_params) == 8 && sizeof(afd_ap_params) == 8);
static_assert(sizeof(flat_afd_queue_stats) == 32 && offsetof(flat_afd_queue_stats, dropFrames) == 24);
#endif
