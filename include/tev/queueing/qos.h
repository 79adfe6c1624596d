// Exported operations of the QoS classification tables, the QoS-label tables of
// the queue systems and the exception registers of the queueing blocks.
#pragma once
#include <stddef.h>

#include "tev/import.h"

// ---- QoS classification tables, exception registers and the RCP manager
// (RMU, engine arbitration, AQM settings of the RCP path, reassembly engine) ----

// Trust parameters of a logical entity's IPP QoS mode entry.
typedef struct le_trust_params {
  // Three bytes with no padding, as the static_assert below requires. use_le_default sits at byte
  // 2.
  u8 fallback_profile_label;
  u8 qos_label;
  u8 use_le_default;
} le_trust_params;

// Default priorities by kind of logical entity.
typedef struct le_default_priorities {
  // One default priority byte per kind of logical entity, in this order, with client at byte 3.
  // Both the IPP and the EPP default-priority setters take this record.
  u8 port;
  u8 vlan;
  u8 l3if;
  u8 client;
} le_default_priorities;

// One associated-data entry of the trust classifier.
typedef struct qos_npt_trust_params {
  // Four 32-bit words, 16 bytes, with phf_position at byte 12.
  u32 sub_table;
  u32 phf_mask;
  u32 phf_shift;
  u32 phf_position;  // bit position in the header; 0 to 400
} qos_npt_trust_params;

// A base and a size, 8 bytes. This is the record tev_qim_set_ipp_mutation_subtable takes.
typedef struct qos_subtable_params {
  u32 base;
  u32 size;
} qos_subtable_params;

// The sixteen 4-bit codes of one fallback profile.
typedef struct qos_fallback_profile {
  // Each 4-bit code takes a full 32-bit slot, so the profile is 64 bytes rather than 8.
  u32 npt[16];
} qos_fallback_profile;

// Sizes of the QoS classification resources, as the host reads them.
typedef struct qos_misc_capability {
  // word fills bytes 0 to 43. After that come flag at 44, untouched at 45, debug_tcam_words at 46
  // and half at 48. Two padding bytes at 50 and 51 align tail to byte 52, for 64 bytes in all.
  u32 word[11];
  u8 flag;
  u8 untouched;  // left as the caller put it
  u16 debug_tcam_words;
  u16 half;
  u32 tail[3];
} qos_misc_capability;

#ifdef __cplusplus
extern "C" {
#endif

// QoS mode entries of the logical entities, one family per kind.
TEV_API tev_status tev_qim_set_ipp_port_le_trust_params(u32 asic, u32 core, u32 entity,
                                                        const le_trust_params* params);
// Reads back into the same record the setter above takes.
TEV_API tev_status tev_qim_get_ipp_port_le_trust_params(u32 asic, u32 core, u32 entity,
                                                        le_trust_params* params);
// Set and get come in pairs. Each getter returns its value through a pointer rather than as the
// result.
TEV_API tev_status tev_qim_set_ipp_port_le_mutation_table_index(u32 asic, u32 core, u32 entity, u32 index);
TEV_API tev_status tev_qim_get_ipp_port_le_mutation_table_index(u32 asic, u32 core, u32 entity, u32* index);
TEV_API tev_status tev_qim_set_ipp_port_le_qos_priority(u32 asic, u32 core, u32 entity, u32 priority);
TEV_API tev_status tev_qim_get_ipp_port_le_qos_priority(u32 asic, u32 core, u32 entity, u32* priority);
// The egress (EPP) side of each family has a QoS priority and a mutation-table index but no trust
// parameters.
TEV_API tev_status tev_qim_set_epp_port_le_qos_priority(u32 asic, u32 core, u32 entity, u32 priority);
TEV_API tev_status tev_qim_get_epp_port_le_qos_priority(u32 asic, u32 core, u32 entity, u32* priority);
TEV_API tev_status tev_qim_set_epp_port_le_mutation_table_index(u32 asic, u32 core, u32 entity, u32 index);
TEV_API tev_status tev_qim_get_epp_port_le_mutation_table_index(u32 asic, u32 core, u32 entity, u32* index);
// The port-VLAN family has the same five set/get pairs as the port family, on its own entity
// numbering.
TEV_API tev_status tev_qim_set_ipp_portvlan_le_trust_params(u32 asic, u32 core, u32 entity,
                                                            const le_trust_params* params);
TEV_API tev_status tev_qim_get_ipp_portvlan_le_trust_params(u32 asic, u32 core, u32 entity,
                                                            le_trust_params* params);
TEV_API tev_status tev_qim_set_ipp_portvlan_le_mutation_table_index(u32 asic, u32 core, u32 entity,
                                                                    u32 index);
TEV_API tev_status tev_qim_get_ipp_portvlan_le_mutation_table_index(u32 asic, u32 core, u32 entity,
                                                                    u32* index);
TEV_API tev_status tev_qim_set_ipp_portvlan_le_qos_priority(u32 asic, u32 core, u32 entity, u32 priority);
TEV_API tev_status tev_qim_get_ipp_portvlan_le_qos_priority(u32 asic, u32 core, u32 entity, u32* priority);
TEV_API tev_status tev_qim_set_epp_portvlan_le_qos_priority(u32 asic, u32 core, u32 entity, u32 priority);
TEV_API tev_status tev_qim_get_epp_portvlan_le_qos_priority(u32 asic, u32 core, u32 entity, u32* priority);
TEV_API tev_status tev_qim_set_epp_portvlan_le_mutation_table_index(u32 asic, u32 core, u32 entity,
                                                                    u32 index);
TEV_API tev_status tev_qim_get_epp_portvlan_le_mutation_table_index(u32 asic, u32 core, u32 entity,
                                                                    u32* index);
// The VLAN/L3-interface family follows the same pattern. tev_get_num_ipp_vlanl3if below reports
// its entity count.
TEV_API tev_status tev_qim_set_ipp_vlanl3if_le_trust_params(u32 asic, u32 core, u32 entity,
                                                            const le_trust_params* params);
TEV_API tev_status tev_qim_get_ipp_vlanl3if_le_trust_params(u32 asic, u32 core, u32 entity,
                                                            le_trust_params* params);
TEV_API tev_status tev_qim_set_ipp_vlanl3if_le_mutation_table_index(u32 asic, u32 core, u32 entity,
                                                                    u32 index);
TEV_API tev_status tev_qim_get_ipp_vlanl3if_le_mutation_table_index(u32 asic, u32 core, u32 entity,
                                                                    u32* index);
TEV_API tev_status tev_qim_set_ipp_vlanl3if_le_qos_priority(u32 asic, u32 core, u32 entity, u32 priority);
TEV_API tev_status tev_qim_get_ipp_vlanl3if_le_qos_priority(u32 asic, u32 core, u32 entity, u32* priority);
TEV_API tev_status tev_qim_set_epp_vlanl3if_le_qos_priority(u32 asic, u32 core, u32 entity, u32 priority);
TEV_API tev_status tev_qim_get_epp_vlanl3if_le_qos_priority(u32 asic, u32 core, u32 entity, u32* priority);
TEV_API tev_status tev_qim_set_epp_vlanl3if_le_mutation_table_index(u32 asic, u32 core, u32 entity,
                                                                    u32 index);
TEV_API tev_status tev_qim_get_epp_vlanl3if_le_mutation_table_index(u32 asic, u32 core, u32 entity,
                                                                    u32* index);
// The client family follows the same pattern as well.
TEV_API tev_status tev_qim_set_ipp_client_le_trust_params(u32 asic, u32 core, u32 entity,
                                                          const le_trust_params* params);
TEV_API tev_status tev_qim_get_ipp_client_le_trust_params(u32 asic, u32 core, u32 entity,
                                                          le_trust_params* params);
TEV_API tev_status tev_qim_set_ipp_client_le_mutation_table_index(u32 asic, u32 core, u32 entity, u32 index);
TEV_API tev_status tev_qim_get_ipp_client_le_mutation_table_index(u32 asic, u32 core, u32 entity, u32* index);
TEV_API tev_status tev_qim_set_ipp_client_le_qos_priority(u32 asic, u32 core, u32 entity, u32 priority);
TEV_API tev_status tev_qim_get_ipp_client_le_qos_priority(u32 asic, u32 core, u32 entity, u32* priority);
TEV_API tev_status tev_qim_set_epp_client_le_qos_priority(u32 asic, u32 core, u32 entity, u32 priority);
TEV_API tev_status tev_qim_get_epp_client_le_qos_priority(u32 asic, u32 core, u32 entity, u32* priority);
TEV_API tev_status tev_qim_set_epp_client_le_mutation_table_index(u32 asic, u32 core, u32 entity, u32 index);
TEV_API tev_status tev_qim_get_epp_client_le_mutation_table_index(u32 asic, u32 core, u32 entity, u32* index);

// Sets all four kinds at once from one record. The record has no field for port-VLAN entities.
TEV_API tev_status tev_qim_le_set_ipp_default_priority(u32 asic, u32 core, const le_default_priorities* prio);
TEV_API tev_status tev_qim_le_set_epp_default_priority(u32 asic, u32 core, const le_default_priorities* prio);
// Takes one priority value for the given ASIC and core.
TEV_API tev_status tev_qim_le_qos_priority_init(u32 asic, u32 core, u32 priority);
// The count comes back through count, not as the result.
TEV_API tev_status tev_get_num_ipp_vlanl3if(u32 asic, u32* count);
// Pairs an entry index with a QoS label.
TEV_API tev_status tev_qim_set_qoslabel_map(u32 asic, u32 core, u32 entry, u32 label);
// Gives a mutation entry's label through label.
TEV_API tev_status tev_qim_get_ipp_mutation_entry(u32 asic, u32 core, u32 entry, u32* label);
TEV_API tev_status tev_qim_set_trust_table(u32 asic, u32 core, u32 entry, const qos_npt_trust_params* params);
TEV_API tev_status tev_qim_set_ipp_mutation_subtable(u32 asic, u32 core, u32 entry,
                                                     const qos_subtable_params* params);
// Takes a single key bit per entry instead of a key record.
TEV_API tev_status tev_qim_set_ipp_tcam_table_entry(u32 asic, u32 core, u32 entry, u32 key_bit);
// Takes only the ASIC, with no core or entry range.
TEV_API tev_status tev_qim_ipp_invalidate_tcam_entries(u32 asic);
TEV_API tev_status tev_qim_set_ipp_fallback_table_entry(u32 asic, u32 core, u32 entry,
                                                        const qos_fallback_profile* profile);
// Sets a default CoS per port.
TEV_API tev_status tev_qim_le_set_default_cos(u32 asic, u32 core, u32 port, u32 cos);

// The exception registers of the queueing blocks, by index, and the list of
// their names (124 and a null end, the same in every variant).
#define TEV_QOS_EXCEPT_REGISTERS 124
// 125 pointers: names at indexes 0 to 123, then a null end, so a reader can stop at the null
// without knowing the count.
TEV_API_DATA const char* const tev_qos_except_registers[TEV_QOS_EXCEPT_REGISTERS + 1];
// Reports the register count through count.
TEV_API tev_status tev_get_num_entries_qos_except_regs(u32 asic, u32* count);
// The text comes back through text. per_field is passed straight through with the index.
TEV_API tev_status tev_qim_show_qos_except_regs(u32 asic, u32 core, u32 index, char** text, u32 per_field);
// Clears one register, selected by the same index as the name list.
TEV_API tev_status tev_qim_clear_qos_except_regs(u32 asic, u32 core, u32 index);
// Fills the 64-byte qos_misc_capability record declared above.
TEV_API tev_status tev_qim_get_misc_capability_info(qos_misc_capability* info);

// QoS-label tables: setters take {threshold class, queue}; readers give
// {stack queue, stack class, CPU queue, CPU class}.
TEV_API tev_status tev_qim_set_iqs_stack_qoslabel_table(u32 asic, u32 core, u32 label, const u32 v[2]);
// The only QoS-label setter here that takes no core argument.
TEV_API tev_status tev_qim_set_iqm_qoslabel_table(u32 asic, u32 label, const u32 v[2]);
TEV_API tev_status tev_qim_set_iqs_cpu_qoslabel_table(u32 asic, u32 core, u32 label, const u32 v[2]);
TEV_API tev_status tev_qim_set_sqs_stack_qoslabel_table(u32 asic, u32 core, u32 label, const u32 v[2]);
// Each stack and CPU setter of the stack queue system has an enqfc twin with the same arguments.
TEV_API tev_status tev_qim_set_sqs_enqfc_stack_qoslabel_table(u32 asic, u32 core, u32 label, const u32 v[2]);
TEV_API tev_status tev_qim_set_sqs_cpu_qoslabel_table(u32 asic, u32 core, u32 label, const u32 v[2]);
TEV_API tev_status tev_qim_set_sqs_enqfc_cpu_qoslabel_table(u32 asic, u32 core, u32 label, const u32 v[2]);
// Fills four bytes in the reader order given above.
TEV_API tev_status tev_qim_show_iqs_qoslabel_table(u32 asic, u32 core, u32 label, u8 out[4]);
TEV_API tev_status tev_qim_show_sqs_qoslabel_table(u32 asic, u32 core, u32 label, u8 out[4]);
TEV_API tev_status tev_qim_get_sqs_qoslabel_table_entry(u32 asic, u32 core, u32 label, u8 out[4]);
// Same signature and output order as the show readers.
TEV_API tev_status _tev_qim_get_iqs_qoslabel_lkp_table_rd(u32 asic, u32 core, u32 label, u8 out[4]);
// Takes no output argument, unlike the readers above it.
TEV_API tev_status tev_qim_show_sqs_qoslabel_entry(u32 asic, u32 core, u32 label);
TEV_API tev_status tev_get_num_iqm_qoslabel(u32 asic, u32* count);
TEV_API tev_status tev_get_num_entries_iqs_qos_lookup_table(u32 asic, u32* count);
TEV_API tev_status tev_get_num_entries_sqs_qos_lookup_table(u32 asic, u32* count);
// These three take no arguments at all.
TEV_API tev_status tev_qim_set_sqs_core_data_qoslabel_table(void);
TEV_API tev_status tev_qim_set_sqs_core_cpu_qoslabel_table(void);
TEV_API tev_status tev_qim_get_num_qos_labels(void);

#ifdef __cplusplus
}  // extern "C"
#endif

#if defined(__cplusplus) && __SIZEOF_POINTER__ == 4
// Checked only in C++ builds with 4-byte pointers; other builds leave these layouts unchecked.
static_assert(sizeof(le_trust_params) == 3 && offsetof(le_trust_params, use_le_default) == 2);
// Four one-byte fields, so client is at byte 3 and there is no padding.
static_assert(sizeof(le_default_priorities) == 4 && offsetof(le_default_priorities, client) == 3);
// Four u32 words give 16 bytes, with phf_position last at 12.
static_assert(sizeof(qos_npt_trust_params) == 16 && offsetof(qos_npt_trust_params, phf_position) == 12);
static_assert(sizeof(qos_subtable_params) == 8 && sizeof(qos_fallback_profile) == 64);
// The padding at bytes 50 and 51 is what puts tail at 52 and the total at 64. Changing half's
// width moves tail.
static_assert(sizeof(qos_misc_capability) == 64 && offsetof(qos_misc_capability, flag) == 44 &&
              offsetof(qos_misc_capability, debug_tcam_words) == 46 &&
              offsetof(qos_misc_capability, half) == 48 && offsetof(qos_misc_capability, tail) == 52);
#endif
