// Exported operations of the AQM: buffer sizing, queue and port profiles,
// replication tables, start-up defaults, statistics and CPU-port policer bins.
#pragma once
#include <stddef.h>

#include "tev/import.h"
#include "tev/queueing/qim.h"

#ifdef __cplusplus
extern "C" {
#endif

// ---- AQM: buffer sizing, queue and port profiles ----
// Egress queues: network port p (0 to 63) owns queues 8p to 8p+7, the CPU port
// 64 queues 512 to 543. The per-port AQM tables are indexed by AQM port: ports
// 80 to 91 become 52 to 63, other numbers stay.

typedef struct aqm_queue_alloc {
  // Five u32 words end at offset 20, dtsEn sits at 20, and three padding bytes round the record to
  // 24, as the assert below checks.
  u32 qHardMaxIndex;
  u32 qSoftMaxIndex;
  u32 portQSoftMinFactor;
  u32 globalQSoftMinFactor;
  u32 portSoftEndIndex;
  // The read-back record aqm_queue_dts_profile holds the same names in narrower fields, u8 indexes
  // and u16 factors, so an index above 255 could not be represented there.
  u8 dtsEn;
} aqm_queue_alloc;

// Set through tev_qim_set_port_alloc, which takes an AQM port: network port 85 is passed as AQM
// port 57, and port 40 as 40.
typedef struct aqm_port_alloc {
  // portSoftStartIndex is a u32 here but a u8 in aqm_port_info, which can hold only 0 to 255.
  u32 portSoftStartIndex;
  u32 drainFastEn;
} aqm_port_alloc;

typedef struct aqm_qeb_params {
  u32 minQebIndex;
  u32 maxQebIndex;
} aqm_qeb_params;

// maxThresFactor comes before minThresFactor here, the reverse of aqm_queue_red_profile, so
// copying fields by position between the two records would swap them.
typedef struct aqm_red_class_thresholds {
  u32 mpdWeight;
  u32 maxThresFactor;
  u32 minThresFactor;
} aqm_red_class_thresholds;

// Class profile indexes of drop classes 0 to 2; words 0 and 1 are not read.
typedef struct aqm_queue_class_map {
  // classProfileIndex0 is held at offset 8, after the two unread words, so those words must stay
  // in place even though nothing reads them.
  u32 word0;
  u32 word1;
  u32 classProfileIndex0;
  u32 classProfileIndex1;
  u32 classProfileIndex2;
} aqm_queue_class_map;

// globalPortNumber (a u16) and four u8 fields fill bytes 0 to 5, bytes 6 and 7 pad portSoftStart
// to offset 8, and flatAfdEn at 12 is followed by three padding bytes, for a size of 16.
typedef struct aqm_port_info {
  u16 globalPortNumber;
  u8 afdEn;
  u8 qosMapSel;
  u8 drainFastEn;
  u8 portSoftStartIndex;
  u32 portSoftStart;
  u8 flatAfdEn;
} aqm_port_info;

// Drop class 2 has no maximum factor.
typedef struct aqm_queue_red_profile {
  // The five u8 fields fill bytes 0 to 4, and three padding bytes align mpdWeight0 to 8. Each
  // class then takes 8 bytes (u32 weight, u16 min, u16 max), so class 1 starts at 16 and class 2
  // at 24.
  u8 bcnEn;
  u8 wredEn;
  u8 classProfileIndex0;
  u8 classProfileIndex1;
  u8 classProfileIndex2;
  u32 mpdWeight0;
  u16 minThresFactor0;
  u16 maxThresFactor0;
  u32 mpdWeight1;
  u16 minThresFactor1;
  u16 maxThresFactor1;
  u32 mpdWeight2;
  // minThresFactor2 at 28 is followed by two padding bytes, taking the record to 32.
  u16 minThresFactor2;
} aqm_queue_red_profile;

// The two words between queueSoftMax and portSoftEnd are the host's own: the
// read-back leaves them as they are.
typedef struct aqm_queue_dts_profile {
  // dtsEn and the two u8 indexes fill bytes 0 to 2, and one padding byte puts portQSoftMinFactor
  // at 4. portSoftEndIndex at 8 is then padded so that queueHardMax falls at 12.
  u8 dtsEn;
  u8 qHardMaxIndex;
  u8 qSoftMaxIndex;
  u16 portQSoftMinFactor;
  u16 globalQSoftMinFactor;
  u8 portSoftEndIndex;
  u32 queueHardMax;
  u32 queueSoftMax;
  // hostWord0 and hostWord1 sit at 20 and 24, between queueSoftMax at 16 and portSoftEnd at 28.
  u32 hostWord0;
  u32 hostWord1;
  u32 portSoftEnd;
} aqm_queue_dts_profile;

// hardLimit and globalHardCnt are u16, each followed by two padding bytes, so softLimit is at 4,
// globalSoftCnt at 8 and globalHardCnt at 12, in a 16-byte record.
typedef struct aqm_buffer_config {
  u16 hardLimit;
  u32 softLimit;
  u32 globalSoftCnt;
  u16 globalHardCnt;
} aqm_buffer_config;

// Buffer sizing (no hardware): out points at {buffers, soft maximum}.
TEV_API tev_status _tev_get_network_buf_values(u32 speed, u32 unused1, u32 unused2, u32 out[2]);
TEV_API tev_status _tev_get_wless_buf_values(u32 speed, u32 out[2]);
// Unlike the two calls above, these write one u32 through out, take kind and wireless as inputs,
// and carry trailing unused slots: two for buffers, three for the soft maximum.
TEV_API tev_status tev_get_port_buffers(u32 speed, u32* out, u32 kind, u32 wireless, u32 unused1,
                                        u32 unused2);
TEV_API tev_status tev_get_port_softmax(u32 speed, u32* out, u32 kind, u32 wireless, u32 unused1, u32 unused2,
                                        u32 unused3);

// Profiles and global limits.
TEV_API tev_status tev_qim_set_qsoftmax_profile(u32 asic, u32 core, u32 profile, u32 value);
TEV_API tev_status tev_qim_set_hardmax_profile(u32 asic, u32 core, u32 profile, u32 value);
TEV_API tev_status tev_qim_set_portsoftstart_profile(u32 asic, u32 core, u32 profile, u32 value);
TEV_API tev_status tev_qim_set_portsoftend_profile(u32 asic, u32 core, u32 profile, u32 value);
TEV_API tev_status tev_qim_set_minqeb_profile(u32 asic, u32 core, u32 profile, u32 value);
TEV_API tev_status tev_qim_set_maxqeb_profile(u32 asic, u32 core, u32 profile, u32 value);
// enable is a u8, so the DTS and WRED enables take a byte where the profile setters take a u32.
TEV_API tev_status tev_qim_enable_dts_queue(u32 asic, u32 core, u32 queue, u8 enable);
TEV_API tev_status tev_qim_enable_wred_queue(u32 asic, u32 core, u32 queue, u8 enable);
TEV_API tev_status tev_qim_set_wred_avg_divide(u32 asic, u32 core, u32 queue, u32 value);
TEV_API tev_status tev_qim_reset_wred_avg_buffercnt(u32 asic, u32 core, u32 queue);
TEV_API tev_status tev_qim_set_globalhardlimit(u32 asic, u32 core, u32 value);
TEV_API tev_status tev_qim_set_globalsoftlimit(u32 asic, u32 core, u32 value);
TEV_API tev_status tev_qim_set_globalsoftstart(u32 asic, u32 core, u32 value);

// A queue's and a port's profile pointers.
TEV_API tev_status tev_qim_set_queue_alloc(u32 asic, u32 core, u32 queue, const aqm_queue_alloc* rec);
// aqm_port uses the AQM port numbering, so ports 80 to 91 are passed as 52 to 63 (subtract 28).
TEV_API tev_status tev_qim_set_port_alloc(u32 asic, u32 core, u32 aqm_port, const aqm_port_alloc* rec);
TEV_API tev_status tev_qim_set_qeb_params(u32 asic, u32 core, u32 queue, const aqm_qeb_params* rec);
TEV_API tev_status tev_qim_set_queue_threshold_profile(u32 asic, u32 core, u32 queue,
                                                       const aqm_queue_class_map* rec);
// drop_class runs 0 to 2, matching the three class profile indexes that a queue's
// aqm_queue_class_map holds.
TEV_API tev_status tev_qim_set_threshold_profile(u32 asic, u32 core, u32 drop_class, u32 profile,
                                                 const aqm_red_class_thresholds* rec);

// Read-back.
TEV_API tev_status tev_qim_get_aqm_port_info(u32 asic, u32 core, u32 port, aqm_port_info* out);
TEV_API tev_status tev_qim_get_aqm_queue_red_profile(u32 asic, u32 core, u32 queue,
                                                     aqm_queue_red_profile* out);
TEV_API tev_status tev_qim_get_aqm_queue_dts_profile(u32 asic, u32 core, u32 queue,
                                                     aqm_queue_dts_profile* out);
TEV_API tev_status tev_qim_get_aqm_buffer_config(u32 asic, u32 core, aqm_buffer_config* out);
// The buffer count comes back as a u32 here and as a u64 from the current-count getter below.
TEV_API tev_status tev_qim_get_queue_buffer_count(u32 asic, u32 core, u32 queue, u32* out);
TEV_API tev_status tev_qim_get_egress_queue_cur_buffer_count(u32 asic, u32 core, u32 queue, u64* out);
TEV_API tev_status tev_qim_aqm_get_queue_mem_linked_list(u32 asic, u32 core, u32 entry, u32* out);
// value is a const pointer with no length, so the callee alone sets how many words are read.
TEV_API tev_status tev_qim_aqm_set_queue_mem_linked_list(u32 asic, u32 core, u32 entry, const u32* value);

// Port soft-buffer high-water monitors 0 to 7.
TEV_API tev_status tev_qim_port_set_soft_buf_monitor(u32 asic, u32 core, u32 monitor, u32 port);
TEV_API tev_status tev_qim_port_get_soft_buf_high_water_mark(u32 asic, u32 core, u32 monitor, u32* high_mark,
                                                             u32* port_num, u8* mon_en);
TEV_API tev_status tev_qim_port_clear_soft_buf_monitor(u32 asic, u32 core, u32 monitor);

// Table sizes and field maxima.
TEV_API tev_status tev_get_num_aqm_queue(u32 asic, u32* out);
TEV_API tev_status tev_get_num_aqm_portinfo(u32 asic, u32* out);
TEV_API tev_status tev_get_num_aqm_dts_queue_softmin_profile(u32 asic, u32* out);
TEV_API tev_status tev_get_num_aqm_dts_global_softmin_profile(u32 asic, u32* out);
TEV_API tev_status tev_get_num_aqm_dts_queue_softmax_profile(u32 asic, u32* out);
TEV_API tev_status tev_get_num_aqm_dts_queue_hardmax_profile(u32 asic, u32* out);
TEV_API tev_status tev_get_num_aqm_dts_port_softstart_profile(u32 asic, u32* out);
TEV_API tev_status tev_get_num_aqm_dts_port_softend_profile(u32 asic, u32* out);
TEV_API tev_status tev_get_num_aqm_qebmin_profile(u32 asic, u32* out);
TEV_API tev_status tev_get_num_aqm_qebmax_profile(u32 asic, u32* out);
TEV_API tev_status tev_get_num_aqm_queue_class_profile(u32 asic, u32* out);
TEV_API tev_status tev_get_max_aqm_qebmin(u32 asic, u32* out);
TEV_API tev_status tev_get_max_aqm_qebmax(u32 asic, u32* out);
TEV_API tev_status tev_qim_get_aqm_dts_max_portsoftend(u32 unused, u32* out);
// The number of queues of a network port (8): a number, not a status.
TEV_API u32 tev_qim_get_aqm_num_port_queues(void);
TEV_API tev_status tev_qim_aqm_get_physical_queue_range(u32 port, u32* first, u32* last, u32* count);
// Operations this ASIC answers without hardware work (0 for any arguments).
TEV_API tev_status tev_qim_enable_controller_mode(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_qim_aqm_controller_config(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_qim_set_portsoftmin_profile(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_qim_set_globalqmin_profile(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_qim_set_buffer_sharing_control(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_qim_get_buffer_sharing_control(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);

// ---- AQM replication: port information, private VLANs, QoS maps ----

// A QoS map row: label 0 to 63 of a port group (data map), or the entry
// number of the CPU table in group.
typedef struct aqm_rep_qos_entry {
  // Labels 0 to 63 give 64 data-map rows per port group; virtualQueue, the fifth word, is at
  // offset 16 in this 20-byte record.
  u32 label;
  u32 queue;
  u32 thresClass;
  u32 group;
  u32 virtualQueue;
} aqm_rep_qos_entry;

// The leading u32 is named unused but keeps noReplicationMin at offset 4 and noReplicationMax at
// 6.
typedef struct aqm_mcast_special_index {
  u32 unused;
  u16 noReplicationMin;
  u16 noReplicationMax;
} aqm_mcast_special_index;

// Port-argument operations address the port's AQM port.
TEV_API tev_status tev_aqm_rep_portinfo_set_pvlan(u32 asic, u32 core, u32 port, const u32* value);
TEV_API tev_status tev_aqm_rep_portinfo_get_pvlan(u32 asic, u32 core, u32 port, u32* out);
TEV_API tev_status tev_aqm_rep_portinfo_set_groupmask(u32 asic, u32 core, u32 port, const u64* value);
TEV_API tev_status tev_aqm_rep_portinfo_get_groupmask(u32 asic, u32 core, u32 port, u64* out);
// gpn and mask_bits are separate const pointers for the same AQM port, and the getter returns both
// through two pointers in the same order.
TEV_API tev_status tev_aqm_rep_portinfo_set_gpn(u32 asic, u32 core, u32 port, const u32* gpn,
                                                const u32* mask_bits);
TEV_API tev_status tev_aqm_rep_portinfo_get_gpn(u32 asic, u32 core, u32 port, u32* gpn, u32* mask_bits);
TEV_API tev_status tev_qim_aqm_set_bypassEcMatch(u32 asic, u32 core, u32 port, u32 selector, u32 value);
// Entry-argument operations address the entry they are given.
TEV_API tev_status tev_qim_set_port_dejavu_enable(u32 asic, u32 core, u32 entry, u8 value);
// The dejavu enable and disable calls take only the ASIC, with no core or entry, while
// tev_qim_set_port_dejavu_enable sets one entry.
TEV_API tev_status tev_set_aqm_rep_port_dejavu_enable(u32 asic);
TEV_API tev_status tev_set_aqm_rep_port_dejavu_disable(u32 asic);
TEV_API tev_status tev_qim_set_qos_map_select(u32 asic, u32 core, u32 entry, u32 value);
TEV_API tev_status tev_set_aqm_rep_pvlan_table(u32 asic, u32 core, u32 entry, u32 bit, u32 set);
TEV_API tev_status tev_set_aqm_mcast_special_index(u32 asic, u32 core, const aqm_mcast_special_index* rec);
// The data and CPU QoS setters take no row index: the label and group inside rec pick the row, so
// both must be filled.
TEV_API tev_status tev_qim_set_egress_data_repqostable(u32 asic, u32 core, const aqm_rep_qos_entry* rec);
TEV_API tev_status tev_qim_set_egress_cpu_repqostable(u32 asic, u32 core, const aqm_rep_qos_entry* rec);
// Takes label and group as arguments and returns the other three fields of aqm_rep_qos_entry
// through separate pointers.
TEV_API tev_status tev_get_aqm_rep_qos_queue_map(u32 asic, u32 core, u32 label, u32 group, u32* queue,
                                                 u32* thres_class, u32* virtual_queue);
TEV_API tev_status tev_get_num_aqm_qoslabel(u32 asic, u32* out);
// Operations this ASIC answers without hardware work (0 for any arguments).
TEV_API tev_status tev_qim_show_aqm_repqos_table(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_qim_zemra_show_aqmrepqos_entry(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_qim_zemra_print_qos_map_sel(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_get_num_entries_aqm_qos_lookup_table(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);

// ---- AQM start-up defaults and update intervals ----
// The clock index k (0 to 7) stands for a core clock of 250 + 125 k MHz.
TEV_API tev_status tev_dp_aqm_afd_update_interval_init(u32 asic, u32 core, u32 clock_index);
TEV_API tev_status tev_dp_aqm_afd_flat_update_interval_init(u32 asic, u32 core, u32 clock_index);
TEV_API tev_status tev_dp_aqm_dts_scan_interval_init(u32 asic, u32 core, u32 clock_index);
TEV_API tev_status tev_dp_aqm_afd_wless_refresh_interval_init(u32 asic, u32 core, u32 clock_index);
// These start-up calls take only the ASIC; core is not an argument.
TEV_API tev_status tev_qim_aqm_core_init(u32 asic);
TEV_API tev_status tev_aqm_lc_oci_init(u32 asic);
TEV_API tev_status tev_aqm_lc_dts_init(u32 asic);
TEV_API tev_status tev_aqm_lc_set_busy_qmap_profile(u32 asic, u32 core, u32 mode);
TEV_API tev_status tev_dp_aqm_rep_span_enqueue_ind_init(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);

// ---- AQM statistics, CPU-port policer bins and the AQM capability record ----

// Bytes, then frames: accept and drop of drop classes 0 to 2, out-of-soft-buffer
// and max-QEB drops; then the queue's buffer count.
typedef struct aqm_queue_stats {
  // Eight byte counters sit at offsets 0 to 56, then eight frame counters in the same order from
  // 64, then queueBufCnt at 128: 17 words, 136 bytes.
  u64 acceptByteCnt0;
  u64 dropByteCnt0;
  u64 acceptByteCnt1;
  u64 dropByteCnt1;
  u64 acceptByteCnt2;
  u64 dropByteCnt2;
  u64 outOfSoftBufDropByteCnt;
  u64 maxQebDropByteCnt;
  u64 acceptFrameCnt0;
  u64 dropFrameCnt0;
  u64 acceptFrameCnt1;
  u64 dropFrameCnt1;
  u64 acceptFrameCnt2;
  u64 dropFrameCnt2;
  u64 outOfSoftBufDropFrameCnt;
  u64 maxQebDropFrameCnt;
  u64 queueBufCnt;
} aqm_queue_stats;

// Broadcast early weighted-tail drops by port class; members 4 to 7 are not filled.
typedef struct aqm_ewtd_counters {
  // port[4] and unused[4] take 64 bytes, so otherNetworkPorts is at 64 and the six class counters
  // end with cpuPortsCopies at 104, 112 bytes in all. The byte and frame getters fill this same
  // record.
  u64 port[4];
  u64 unused[4];
  u64 otherNetworkPorts;
  u64 otherNetworkPortsCopies;
  u64 rcpPorts;
  u64 rcpPortsCopies;
  u64 cpuPorts;
  u64 cpuPortsCopies;
} aqm_ewtd_counters;

typedef struct cpp_bin_counters {
  u64 acceptBytes;
  u64 dropBytes;
  u64 acceptFrames;
  u64 dropFrames;
} cpp_bin_counters;

typedef struct cpp_queue_drops {
  u64 dropBytes;
  u64 dropFrames;
} cpp_queue_drops;

// bin and enable fill bytes 0 and 1, two padding bytes follow, and virtualBin is at offset 4.
typedef struct cpp_virtual_bin {
  u8 bin;  // 0 to 2
  u8 enable;
  u32 virtualBin;
} cpp_virtual_bin;

TEV_API tev_status tev_qim_get_egress_queue_stats(u32 asic, u32 core, u32 queue, aqm_queue_stats* out);
TEV_API tev_status tev_qim_clear_egress_queue_stats(u32 asic, u32 core, u32 queue);
TEV_API tev_status tev_qim_clear_all_egress_queue_stats(u32 asic);
// out is a bare u32 pointer with no length, so the declaration does not say how many words are
// written.
TEV_API tev_status tev_qim_get_egress_port_stats(u32 asic, u32 core, u32 aqm_port, u32* out);
TEV_API tev_status tev_qim_clear_egress_port_stats(u32 asic, u32 core, u32 aqm_port);
TEV_API tev_status tev_qim_get_aqm_bcast_ewtd_byte_counters(u32 asic, u32 core, aqm_ewtd_counters* out);
TEV_API tev_status tev_qim_get_aqm_bcast_ewtd_frame_counters(u32 asic, u32 core, aqm_ewtd_counters* out);
TEV_API tev_status tev_get_aqm_byte_counter_width(u32 asic, u32* out);
TEV_API tev_status tev_get_aqm_frame_counter_width(u32 asic, u32* out);
// Takes no ASIC, so the answer is the same whichever ASIC the caller has in mind.
TEV_API tev_status tev_get_aqm_byte_frame_cntr_support(u32* out);
TEV_API tev_status tev_read_aqm_cpp_bypass(u32 asic, u32 core, u32* out);
TEV_API tev_status tev_write_aqm_cpp_bypass(u32 asic, u32 core, u32 value);
TEV_API tev_status tev_program_aqm_cpp_virtual_bin_index(u32 asic, u32 core, u32 entry,
                                                         const cpp_virtual_bin* bin);
TEV_API tev_status tev_qim_show_cpp_virtual_bin_counters(u32 asic, u32 core, u32 entry,
                                                         cpp_bin_counters* out);
TEV_API tev_status tev_qim_clear_cpp_virtual_bin_counters(u32 asic, u32 core, u32 entry);
TEV_API tev_status tev_qim_show_cpp_virtual_bin_queue_counters(u32 asic, u32 core, u32 entry,
                                                               cpp_queue_drops* out);
TEV_API tev_status tev_qim_clear_cpp_virtual_bin_queue_counters(u32 asic, u32 core, u32 entry);
TEV_API tev_status tev_get_num_aqm_cpu_queue(u32 asic, u32* out);
// The refresh period is asked with no ASIC or core.
TEV_API tev_status tev_qim_get_cpp_hw_refresh_ms(u32* out);
// The three trailing unused slots must still be passed after out.
TEV_API tev_status tev_qim_get_aqm_capability_info(aqm_capability_info* out, u32 unused1, u32 unused2,
                                                   u32 unused3);
// Operations this ASIC answers without hardware work (0 for any arguments).
TEV_API tev_status tev_qim_get_aqm_stat_config(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_qim_aqm_stat_config(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
TEV_API tev_status tev_qim_queue_get_offload_red_stats_info(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);

#ifdef __cplusplus
}  // extern "C"
#endif

// Layouts the host shares (natural alignment on the 32-bit target).
#ifdef __cplusplus
static_assert(sizeof(aqm_queue_alloc) == 24 && offsetof(aqm_queue_alloc, dtsEn) == 20);
static_assert(sizeof(aqm_port_alloc) == 8 && sizeof(aqm_qeb_params) == 8);
static_assert(sizeof(aqm_red_class_thresholds) == 12 &&
              offsetof(aqm_red_class_thresholds, minThresFactor) == 8);
static_assert(sizeof(aqm_queue_class_map) == 20 && offsetof(aqm_queue_class_map, classProfileIndex0) == 8);
static_assert(sizeof(aqm_port_info) == 16 && offsetof(aqm_port_info, portSoftStartIndex) == 5 &&
              offsetof(aqm_port_info, portSoftStart) == 8 && offsetof(aqm_port_info, flatAfdEn) == 12);
static_assert(sizeof(aqm_queue_red_profile) == 32 && offsetof(aqm_queue_red_profile, mpdWeight0) == 8 &&
              offsetof(aqm_queue_red_profile, maxThresFactor0) == 14 &&
              offsetof(aqm_queue_red_profile, mpdWeight1) == 16 &&
              offsetof(aqm_queue_red_profile, mpdWeight2) == 24 &&
              offsetof(aqm_queue_red_profile, minThresFactor2) == 28);
static_assert(sizeof(aqm_queue_dts_profile) == 32 &&
              offsetof(aqm_queue_dts_profile, portQSoftMinFactor) == 4 &&
              offsetof(aqm_queue_dts_profile, portSoftEndIndex) == 8 &&
              offsetof(aqm_queue_dts_profile, queueHardMax) == 12 &&
              offsetof(aqm_queue_dts_profile, portSoftEnd) == 28);
static_assert(sizeof(aqm_buffer_config) == 16 && offsetof(aqm_buffer_config, softLimit) == 4 &&
              offsetof(aqm_buffer_config, globalHardCnt) == 12);
static_assert(sizeof(aqm_rep_qos_entry) == 20 && offsetof(aqm_rep_qos_entry, virtualQueue) == 16);
static_assert(sizeof(aqm_mcast_special_index) == 8 &&
              offsetof(aqm_mcast_special_index, noReplicationMax) == 6);
static_assert(sizeof(aqm_queue_stats) == 136 && offsetof(aqm_queue_stats, acceptFrameCnt0) == 64 &&
              offsetof(aqm_queue_stats, queueBufCnt) == 128);
static_assert(sizeof(aqm_ewtd_counters) == 112 && offsetof(aqm_ewtd_counters, otherNetworkPorts) == 64 &&
              offsetof(aqm_ewtd_counters, cpuPortsCopies) == 104);
static_assert(sizeof(cpp_bin_counters) == 32 && sizeof(cpp_queue_drops) == 16);
static_assert(sizeof(cpp_virtual_bin) == 8 && offsetof(cpp_virtual_bin, virtualBin) == 4);
#endif
