// Exported operations and data of the driver core (libtev_<variant>).
#pragma once
#include <stdio.h>

#include "kel_intr.h"
#include "tev/import.h"
#include "tev_event.h"
#include "tev_print.h"

// ---- Status names ----
// One name per status of tev_status.h and "ERR_ASIC_SW_MAX" past the last flag.
#define TEV_ERR_STR_COUNT 25
#ifdef __cplusplus
extern "C" {
#endif
TEV_API_DATA const char* const tev_err_str[TEV_ERR_STR_COUNT];
#ifdef __cplusplus
}
#endif
TEV_API const char* tev_err_string(u32 status);

// ---- Driver and device creation, the access layer's set-up wrappers, raw
// access and the simulator population ----
TEV_API tev_status tev_asic_driver_create(void);
TEV_API tev_status tev_kel_instantiate(u32 asic, u32 a1, u32 id1, u32 id2, uintptr_t reg_window);
TEV_API tev_status tev_sim_prepopulate(void);
TEV_API tev_status tev_sim_postpopulate(void);
TEV_API u32 tev_asic_get_mmap_size(void);
TEV_API u32 tev_asic_get_sram_mmap_size(void);
TEV_API tev_status tev_config_sram_va(u32 asic, uintptr_t sram_va);
TEV_API tev_status tev_asic_device_ba_adjust(u32 asic, u32 x, u32 adjust);
TEV_API tev_status tev_set_on_asic_cpu_access(u32 asic, u8 value);
TEV_API tev_status tev_asic_init_dma_mem(u64 bus, uintptr_t virt, u64 alt_bus);
TEV_API tev_status tev_get_asic_num_cores(u32 asic, u8* cores);
TEV_API tev_status tev_get_active_pcie_interface(u32 asic, u8* interface);
TEV_API u32 tev_get_num_asics(u32 asic);
TEV_API u32 tev_read_raw(u32 asic, u32 address);
TEV_API u32 tev_write_raw(u32 asic, u32 address, u32 value);
TEV_API tev_status tev_is_on_asic_cpu_access_mode(u32 asic, u8* on);
TEV_API tev_status tev_set_on_asic_cpu_pci_access(u32 asic, u8 value);
TEV_API tev_status tev_is_on_asic_cpu_pci_access_mode(u32 asic, u8* on);
TEV_API tev_status tev_set_active_pcie_interface(u32 asic, u8 interface);
TEV_API tev_status tev_set_controller_mode(u32 asic, const u8 flags[4]);
TEV_API u32 tev_ap_port_to_fifo_offset(u32 asic, u32 port);
TEV_API tev_status tev_asic_set_stub_mode(u32 asic);
TEV_API tev_status tev_asic_workarounds(u32 asic);
TEV_API tev_status tev_asic_forward_ready(u32 asic);

// ---- Bring-up: pre-initialisation, memory and TCAM fills, core clock,
// post-initialisation, identity and instance-library names ----
#ifdef __cplusplus
extern "C" {
#endif
TEV_API_DATA u8 tev_print_enabled;
TEV_API_DATA u8 tev_platform_error_enabled;
TEV_API_DATA u8 tev_platform_notice_enabled;
TEV_API_DATA u8 tev_platform_debug_enabled;
TEV_API_DATA u8 tev_platform_qc_error_enabled;
#ifdef __cplusplus
}
#endif
TEV_API tev_status tev_pre_init(u32 asic, u32 skip_memory, u32 init_nru);
TEV_API tev_status tev_mem_init(u32 asic);
TEV_API tev_status _tev_mem_pre_asic_init(u32 asic);
TEV_API tev_status _tev_mem_asic_init(u32 asic);
TEV_API tev_status tev_tcam_mem_init(u32 asic);
TEV_API tev_status _tev_tcam_mem_pre_asic_init(u32 asic);
TEV_API tev_status _tev_tcam_mem_asic_init(u32 asic);
TEV_API tev_status tev_asic_clock_freq_adjust(u32 asic, u32 clock_hz);
TEV_API tev_status tev_asic_get_frequency(u32 asic, u32 x, u64* frequency);
TEV_API tev_status tev_post_init(u32 asic);
TEV_API tev_status tev_misc_set_bubble_insert(u32 asic);
TEV_API u32 tev_get_asic_family_version(u32 asic);
TEV_API const char* tev_get_asic_family(u32 asic);
TEV_API u32 tev_is_later_than_zemra1dot0(u32 asic);
TEV_API u32 tev_is_cpu_connected(u32 asic, u32 index);
TEV_API tev_status tev_get_common_capability_list(u8* capabilities);
TEV_API tev_status tev_get_shfwd_script_info(u32* ver_xml, void* script);
TEV_API tev_status tev_get_flex_afd_lib_name(void* name);
TEV_API tev_status tev_get_flex_tev_lib_name(void* name);

// ---- Register shadow wrappers: turn the access layer's shadow on per ASIC or
// for every ASIC (statuses ORed, no early stop) ----
TEV_API tev_status tev_shadow_infra_en(u32 asic);
TEV_API tev_status tev_shadow_infra_en_all(void);
TEV_API tev_status tev_shadow_infra_init_all(void);

// ---- Print sink of the show and dump operations, and the text dumps on it ----
TEV_API u32 tev_printf_str_init(tev_printf_str* buf, char* storage, u32 size, u32 growable);
TEV_API void tev_printf_str_uninit(tev_printf_str* buf);
TEV_API int tev_printf(u32 mode, void* sink, const char* format, ...) __attribute__((format(printf, 3, 4)));
TEV_API void tev_get_interrupts_data(u32 mode, void* sink);
// *text: a heap block the caller frees with __selva_free.
TEV_API tev_status tev_get_tla_exception_data(u32 asic, u32 unused1, u32 unused2, char** text);

// ---- Identity and capability queries (the identity is ASIC 0's) ----
TEV_API u32 tev_get_asic_version(void);
TEV_API u32 tev_get_asic_device_version(u32 asic);
TEV_API tev_status tev_get_zemra_vid(u32 asic, u32* vid);
TEV_API tev_status tev_get_tla_id_from_asic_port(u32 port, u8* tla);
TEV_API tev_status tev_get_max_data_indexes(u32* count);
TEV_API tev_status tev_dpp_get_bytes(void);
TEV_API u32 tev_is_core_to_core_switching_capable(u32 asic);
TEV_API u32 tev_cpu_is_core_switching_capable(u32 asic);
TEV_API u32 tev_asic_is_qav_capable(u32 asic);
TEV_API u32 tev_is_weight_adj_needed(u32 asic);
TEV_API u32 tev_is_macsec_supported_asic_variant(void);

// ---- Core clock queries and the speed configuration ----
TEV_API tev_status tev_asic_tre_device_control_set_speed_config(u32 asic, u32 value);
TEV_API tev_status tev_get_asic_core_freq_in_mhz(u32 asic, u32* mhz);
// Clock code 0..8 for 250..1250 MHz in steps of 125; 9 for any other clock.
TEV_API u32 tev_get_asic_freq(u32 asic);

// ---- Die temperature ----
// One step of the sensor command table: operation, 0, operands a and b.
typedef struct temp_seq_step {
  u32 op;
  u32 reserved;
  u32 a;
  u32 b;
} temp_seq_step;
// The JTAG instruction that selects one sensor.
typedef struct temp_sensor_ir {
  u32 instruction;
  u32 reserved;
} temp_sensor_ir;
#define TEV_TEMP_SEQ_STEPS 27
#define TEV_TEMP_SENSORS 5
#ifdef __cplusplus
extern "C" {
#endif
TEV_API_DATA const temp_seq_step zemvk_temp_seq[TEV_TEMP_SEQ_STEPS];
#ifdef __cplusplus
}
#endif
#ifdef __cplusplus
extern "C" {
#endif
TEV_API_DATA const temp_sensor_ir zemvk_temp_sensor_ir[TEV_TEMP_SENSORS];
#ifdef __cplusplus
}
#endif
// One step of the VN die-temperature command table: kind and its 64-bit value.
typedef struct temp_seq_step64 {
  u32 kind;
  u64 value;
} temp_seq_step64;
#define TEV_TEMP_SEQ64_STEPS 74
#ifdef __cplusplus
extern "C" {
#endif
TEV_API_DATA const temp_seq_step64 zemv_temp_seq[TEV_TEMP_SEQ64_STEPS];
#ifdef __cplusplus
}
#endif
// Degrees Celsius of sensor 0..4 (two's complement when negative).
TEV_API tev_status tev_asic_temp_get(u32 asic, u32 sensor, u32* temperature);

// ---- Board-support GPIO pins and LEDs (the core argument is not used) ----
TEV_API tev_status tev_bsp_gpio_set_pin_direction(u32 asic, u8 core, u32 pin, u32 output);
TEV_API tev_status tev_bsp_gpio_get_pin_data(u32 asic, u8 core, u32 pin, u32* value);
TEV_API tev_status tev_bsp_gpio_set_output_pin_data(u32 asic, u8 core, u32 pin, const u32* value);
TEV_API tev_status tev_bsp_gpio_set_interrupt_pin(u32 asic, u8 core, u32 pin, u8 level, u8 fall, u8 rise);
TEV_API tev_status tev_bsp_gpio_set_freq_value(u32 asic, u8 core, u32 pin, const u32* value);
TEV_API tev_status tev_bsp_gpio_set_pwm_value(u32 asic, u8 core, u32 pin, const u32* value);
TEV_API tev_status tev_get_num_inst_gpio(u32 asic, u32* count);
// Clears a pin's interrupt status. No driver defines it: the host process
// supplies it to the port-object libraries (0 for success, else a driver status).
ZEMRA_EXTERN_C __attribute__((weak)) tev_status tev_bsp_gpio_clear_int_status(u32 asic, u32 pin);
TEV_API tev_status tev_bsp_led_control_common(u32 asic, u32 led, u32 element, u32 state, u32 blink,
                                              u32 period);
TEV_API tev_status tev_bsp_led_control_green(u32 asic, u32 led, u32 select, u32 period);
TEV_API tev_status tev_bsp_led_control_amber(u32 asic, u32 led, u32 select, u32 period);
TEV_API tev_status tev_bsp_led_control_off(u32 asic, u32 led, u32 mode, u32 period);
TEV_API tev_status tev_bsp_led_global_init(u32 asic, u32 unused1, u32 clock_count, u32 unused2,
                                           u32 shift_interval);

// ---- I2C pins of controllers 0..11: captures return the level (0 on any failure) ----
TEV_API u32 tev_i2c_remap_clk_input(u32 asic, u32 channel, u32* level);
TEV_API u32 tev_i2c_remap_data_input(u32 asic, u32 channel, u32* level);
TEV_API tev_status tev_i2c_remap_clk_override(u32 asic, u32 channel, const u32* value);
TEV_API tev_status tev_i2c_remap_data_override(u32 asic, u32 channel, const u32* value);
TEV_API tev_status tev_i2c_remap_ip_reset(u32 asic, u32 channel, const u32* value);

// ---- Register debug by name and the counter dumps ----
// The drop counters of the ASIC, ended by REG_ID_END.
#define TEV_DROP_REGISTERS 50
#ifdef __cplusplus
extern "C" {
#endif
TEV_API_DATA const u16 drop_register_id[TEV_DROP_REGISTERS + 1];
#ifdef __cplusplus
}
#endif
TEV_API void tev_show_cnf_counters(u32 mode, tev_printf_str* buf);
// *text (with to_text): a heap block the caller frees with __selva_free.
TEV_API tev_status tev_reg_fields_print(u32 asic, u8 core, u8 tla, u16 inst, u32 entry, const char* name,
                                        u32 to_text, char** text);
TEV_API tev_status tev_reg_fields_non_zero_print(u32 asic, u8 core, const char* name, char** text,
                                                 u32 by_field);
TEV_API tev_status tev_reg_clear_all(u32 asic, u8 core, const char* name);
TEV_API tev_status tev_reg_write(u32 asic, u8 core, u8 tla, u16 inst, u32 entry, const char* name, u32 word,
                                 u32 value);
TEV_API tev_status tev_reg_fields_write(u32 asic, u8 core, u8 tla, u16 inst, u32 entry, const char* name,
                                        const char* field, u64 value);
TEV_API tev_status tev_generate_map_csv(u32 asic, const char* path);
// Names are looked up cut to 29 characters.
TEV_API tev_status tev_get_reg_id(const char* name, u16* id);
// asic 255: every ASIC. The files are written anew.
TEV_API tev_status tev_reg_fields_list_print(u32 asic, const char* path, const u16* list);
TEV_API tev_status tev_generate_drop_all(u32 asic, const char* path);
TEV_API tev_status tev_get_detail_counters_for_tla(u32 asic, const char* block, const char* path);
TEV_API tev_status tev_get_drop_counters_for_tla(u32 asic, const char* block, const char* path);
TEV_API tev_status tev_get_stats_counters_for_tla(u32 asic, const char* block, const char* path);

// ---- Health check (quiet check) ----
// Probe descriptor row: one field of a register and what an idle ASIC shows
// there. A table ends with a row whose register id is REG_ID_END; a field id of
// 0xFFFFFFFF (index 0xFFFF) marks an optional role as absent.
typedef struct qc_field_row {
  u32 reg_id;
  u32 field_id;
  u16 field_index;
  u32 expected;
} qc_field_row;
typedef struct qc_field_row_long {
  u32 reg_id;
  u32 field_id;
  u16 field_index;
  u64 expected;
} qc_field_row_long;
// One 64-bit NIF exception register and the bits of it that are compared.
typedef struct qc_nif_exception_row {
  u32 reg_id;
  u64 mask;
} qc_nif_exception_row;
#define QC_NO_FIELD 0xFFFFFFFFu
#define QC_NO_FIELD_INDEX 0xFFFFu

#if defined(__cplusplus) && __SIZEOF_POINTER__ == 4
#include <cstddef>
static_assert(sizeof(qc_field_row) == 16 && offsetof(qc_field_row, field_index) == 8 &&
              offsetof(qc_field_row, expected) == 12);
static_assert(sizeof(qc_field_row_long) == 24 && offsetof(qc_field_row_long, field_index) == 8 &&
              offsetof(qc_field_row_long, expected) == 16);
static_assert(sizeof(qc_nif_exception_row) == 16 && offsetof(qc_nif_exception_row, mask) == 8);
static_assert(sizeof(temp_seq_step64) == 16 && offsetof(temp_seq_step64, value) == 8);
#endif

#ifdef __cplusplus
extern "C" {
#endif
// Mismatches found since the last tev_qc_init_api.
TEV_API_DATA u32 qc_error_total;
// The health-check log while a run holds it open, else null.
TEV_API_DATA FILE* gfptr;
// Values saved by tev_asic_qc_stop_traffic, [asic][core][tla][entry]; null
// while no stop is pending.
TEV_API_DATA u32**** g_spq_rx_ctrl;
TEV_API_DATA u32**** g_nif_rx_ctrl;
#ifdef __cplusplus
}
#endif

TEV_API tev_status tev_qc_init_api(void);
// Compares (value ^ expected) & mask; a mismatch sets *mismatch, counts in
// qc_error_total and writes the formatted message to the open log. Always 0.
TEV_API tev_status tev_qc_entry_check(const u32* asic, u32* mismatch, u64 value, u64 expected, u64 mask,
                                      const char* format, ...) __attribute__((format(printf, 6, 7)));

// Register probes: every coordinate of the register on one core (geometry of
// ASIC 0); the status is the OR of the access statuses, *count the number of
// mismatches (written only when the probe ends normally).
TEV_API tev_status tev_qc_reg_read_exception(const u32* asic, u32 core, u32 tla, u16 reg_id, u32 expected,
                                             u32* count);
TEV_API tev_status tev_qc_reg_read_exception_with_mask(const u32* asic, u32 core, u32 tla, u16 reg_id,
                                                       u32 expected, u32 mask, u32* count);
TEV_API tev_status tev_qc_reg_read_exception_with_mask_long(const u32* asic, u32 core, u32 tla, u16 reg_id,
                                                            u32 expected, u64 mask, u32* count);
TEV_API tev_status tev_qc_reg_fields(const u32* asic, u32 core, u16 reg_id, u32* count,
                                     const qc_field_row* rows);
TEV_API tev_status tev_qc_reg_fields_long(const u32* asic, u32 core, u16 reg_id, u32* count,
                                          const qc_field_row_long* rows);
TEV_API tev_status tev_qc_two_reg_field(const u32* asic, u32 core, u32 unused, u16 reg_id, u32* count,
                                        const qc_field_row* rows);
TEV_API tev_status tev_qc_rwe_summary_counter(const u32* asic, u32 core, u32 unused, u32* count,
                                              const qc_field_row* rows);
TEV_API tev_status tev_qc_fps_counters(const u32* asic, u32 core, u32 unused, u32 split, u32 unused2,
                                       u32* count, const qc_field_row* rows);

// FIFO and free-list probes (rows in the roles of each probe).
TEV_API tev_status tev_qc_fifo_info(const u32* asic, u32 core, u16 reg_id, u32* count,
                                    const qc_field_row* rows);
TEV_API tev_status tev_qc_fifo_info_with_mask(const u32* asic, u32 core, u16 reg_id, u32 mask, u32* count,
                                              const qc_field_row* rows);
TEV_API tev_status tev_qc_fifo_info_ext(const u32* asic, u32 core, u16 reg_id, u32* count,
                                        const qc_field_row* rows);
TEV_API tev_status tev_qc_fifo_status(const u32* asic, u32 core, u32 tla, u16 reg_id, u32* count,
                                      const qc_field_row* rows);
TEV_API tev_status tev_qc_rre_fifo_status(const u32* asic, u32 core, u32 tla, u16 reg_id, u32* count,
                                          const qc_field_row* rows);
TEV_API tev_status tev_qc_free_queue_status(const u32* asic, u32 core, u8 tla, u16 reg_id, u32* count,
                                            const qc_field_row* rows);
TEV_API tev_status tev_qc_buffer_list(const u32* asic, u32 core, u32 unused, u16 list_reg_id,
                                      u16 config_reg_id, u32* count, const qc_field_row* rows);
TEV_API tev_status tev_qc_pbc_buffer_list(const u32* asic, u32 core, u32 unused, u16 reg_id, u32* count,
                                          const qc_field_row* rows);

// Block checks: the block's probes and its exception list; the OR of the
// statuses, *count the sum of the mismatches. Rows: operation, block.
// clang-format off
#define TEV_QC_BLOCK_CHECKS(X)     \
  X(tev_asic_nif_quiet_check, nif) \
  X(tev_asic_msc_quiet_check, msc) \
  X(tev_asic_aqm_quiet_check, aqm) \
  X(tev_asic_esm_quiet_check, esm) \
  X(tev_asic_sec_quiet_check, sec) \
  X(tev_asic_sup_quiet_check, sup) \
  X(tev_asic_ase_quiet_check, ase) \
  X(tev_asic_epp_quiet_check, epp) \
  X(tev_asic_frw_quiet_check, frw) \
  X(tev_asic_fse_quiet_check, fse) \
  X(tev_asic_ipp_quiet_check, ipp) \
  X(tev_asic_nfl_quiet_check, nfl) \
  X(tev_asic_plc_quiet_check, plc) \
  X(tev_asic_taq_quiet_check, taq) \
  X(tev_asic_tlq_quiet_check, tlq) \
  X(tev_asic_xba_quiet_check, xba) \
  X(tev_asic_xbf_quiet_check, xbf) \
  X(tev_asic_ile_quiet_check, ile) \
  X(tev_asic_egr_quiet_check, egr) \
  X(tev_asic_ele_quiet_check, ele) \
  X(tev_asic_rwe_quiet_check, rwe) \
  X(tev_asic_hsh_quiet_check, hsh) \
  X(tev_asic_ism_quiet_check, ism) \
  X(tev_asic_oft_quiet_check, oft) \
  X(tev_asic_tfq_quiet_check, tfq) \
  X(tev_asic_tsq_quiet_check, tsq) \
  X(tev_asic_fpe_quiet_check, fpe) \
  X(tev_asic_epf_quiet_check, epf) \
  X(tev_asic_eqc_quiet_check, eqc) \
  X(tev_asic_fps_quiet_check, fps) \
  X(tev_asic_igr_quiet_check, igr) \
  X(tev_asic_ipf_quiet_check, ipf) \
  X(tev_asic_iqm_quiet_check, iqm) \
  X(tev_asic_pbc_quiet_check, pbc) \
  X(tev_asic_rmu_quiet_check, rmu) \
  X(tev_asic_rre_quiet_check, rre) \
  X(tev_asic_sqs_quiet_check, sqs) \
  X(tev_asic_cmm_quiet_check, cmm) \
  X(tev_asic_sif_quiet_check, sif) \
  X(tev_asic_sli_quiet_check, sli)
// clang-format on
#define TEV_QC_DECLARE_CHECK(name, b) TEV_API tev_status name(u32 asic, u32 core, u32 tla, u32* count);
TEV_QC_BLOCK_CHECKS(TEV_QC_DECLARE_CHECK)
#undef TEV_QC_DECLARE_CHECK

// Traffic stop and restart around the checks (every ASIC), exception clearing.
TEV_API tev_status tev_asic_qc_stop_traffic(void);
TEV_API tev_status tev_asic_qc_start_traffic(void);
TEV_API tev_status tev_qc_clear_exceptions(u32 asic, u32 core, u16 reg_id);
TEV_API tev_status tev_asic_qc_clear_exceptions(u32 asic, u32 core);

// The run: every block check of the table in order, the log
// "/flash/asic_health_check_<asic><core>.log" written anew.
TEV_API tev_status tev_asic_quiet_checks(u32 asic, u32 core, u32* count, u32 skip);
TEV_API tev_status tev_quiet_check_get_status(u8* pass);
TEV_API tev_status tev_quiet_check_stop_traffic(void);
TEV_API tev_status tev_quiet_check_start_traffic(void);
TEV_API tev_status tev_quiet_check_clear_exceptions(u32 unused);

// ---- Online-diagnostics hooks ----
// Matcher of diagnostic frames: a 64-bit pattern and mask applied at a bit shift.
typedef struct olvd_frame_match_cfg {
  u16 shift;  // 6 bits
  u64 match;
  u64 mask;
} olvd_frame_match_cfg;
// Diagnostic frames of one port.
typedef struct olvd_frame_stats {
  u64 framesDropped;
  u64 framesTruncated;
  u64 framesSuccessful;
} olvd_frame_stats;
// The diagnostic frames of one port, then its unicast counters.
typedef struct olvd_mac_stats {
  olvd_frame_stats frames;
  u64 rxUnicastFrames;
  u64 rxUnicastBytes;
  u64 txUnicastFrames;
  u64 txUnicastBytes;
} olvd_mac_stats;

// The three matcher writes are all made; the result is their OR.
TEV_API tev_status tev_olvd_frame_match(u32 asic, u32 core, const olvd_frame_match_cfg* cfg);
TEV_API tev_status tev_olvd_frame_match_control(u32 asic, u32 core, u32 ignored,
                                                const olvd_frame_match_cfg* cfg);
TEV_API tev_status tev_olvd_frame_match_mask_config(u32 asic, u32 core, const olvd_frame_match_cfg* cfg);
// Each counter read straight into the record (kept where its read failed).
TEV_API tev_status tev_olvd_get_frame_stats(u32 asic, u32 core, u32 port, olvd_frame_stats* stats);
// The frame counts first (a failure ends it), then the four unicast counters.
TEV_API tev_status tev_olvd_nif_get_mac_stats(u32 asic, u32 core, u32 ignored, u32 port,
                                              olvd_mac_stats* stats);
// Writes 0xABCD over the scratch register of every block of every ASIC and
// reads it back, 1 ms apart; 0x2 on the first mismatch. Arguments are ignored.
TEV_API tev_status tev_olvd_mem_test(void);

#if defined(__cplusplus) && __SIZEOF_POINTER__ == 4
static_assert(sizeof(olvd_frame_match_cfg) == 24 && offsetof(olvd_frame_match_cfg, match) == 8 &&
              offsetof(olvd_frame_match_cfg, mask) == 16);
static_assert(sizeof(olvd_frame_stats) == 24);
static_assert(sizeof(olvd_mac_stats) == 56 && offsetof(olvd_mac_stats, rxUnicastFrames) == 24);
#endif

// ---- Interrupts: set-up and registration ----
// Vector groups of every created ASIC; tev_intr_init empties the handler
// tables first, tev_intr_infra_init starts the interrupt state machine after.
TEV_API tev_status tev_intr_init(u32 asic);
TEV_API tev_status tev_intr_infra_init(u32 asic);
TEV_API tev_status tev_intr_vector_init(u32 asic);
// Non-zero where the ASIC needs the interrupt workarounds (a per-variant constant).
TEV_API u32 tev_intr_wrkaround(void);
// Registration of one event class: the host's callback, the parse function of
// the class's vector and the source's unmask; every step runs, statuses ORed.
TEV_API tev_status tev_register_intr_packet_tx(u32 asic, u32 core, tev_event_handler handler);
TEV_API tev_status tev_register_intr_packet_rx(u32 asic, u32 core, tev_event_handler handler);
TEV_API tev_status tev_register_intr_l2_lrn_offload(u32 asic, u32 core, tev_event_handler handler);
TEV_API tev_status tev_register_intr_gpio(u32 asic, u32 core, tev_event_handler handler);
TEV_API tev_status tev_register_intr_sw_intr(u32 asic, u32 core, tev_event_handler handler);
TEV_API tev_status tev_register_intr_oob_tx(u32 asic, u32 core, tev_event_handler handler);
TEV_API tev_status tev_register_intr_sif_blt_done(u32 asic, u32 core, tev_event_handler handler);
TEV_API tev_status tev_register_intr_sif_rac_link_status(u32 asic, u32 core, tev_event_handler handler);
TEV_API tev_status tev_register_intr_nif(u32 asic, u32 core, tev_event_handler handler);
TEV_API tev_status tev_register_intr_macsec_pn_thr(u32 asic, u32 core, tev_event_handler handler);
TEV_API tev_status tev_register_intr_pbc_head_invalid(u32 asic, u32 core, tev_event_handler handler);
TEV_API tev_status tev_unregister_intr_gpio(u32 asic, u32 core);
// The access layer's event wait and interrupt switches, passed through.
TEV_API tev_status tev_zmra_event_wait(void);
TEV_API tev_status tev_zmra_set_vexo_converge_in_progress(u8 flag);
TEV_API u8 tev_clear_misc_intr_by_app(u8 flag);
TEV_API tev_status tev_set_gic_gpio_mask(u32 asic, const u32 mask[4]);
TEV_API tev_status tev_get_gic_gpio_mask(u32 asic, u32 mask[4]);
TEV_API tev_status tev_reset_gic_gpio_mask(u32 asic);
TEV_API tev_status tev_exc_event_poll(void);

// ---- Interrupts: source masks ----
// GPIO mask image: pin p is bit p % 32 of word 3 - p / 32.
TEV_API tev_status tev_intr_get_mask_packet_tx(u32 asic, u32* mask);
TEV_API tev_status tev_intr_get_mask_oob_tx(u32 asic, u32* mask);
TEV_API tev_status tev_intr_get_mask_offload(u32 asic, u32* mask);
TEV_API tev_status tev_intr_get_mask_gpio(u32 asic, u32 mask[4]);
TEV_API tev_status tev_intr_enable_mask_packet_tx(u32 asic, u32 core);
TEV_API tev_status tev_intr_enable_mask_packet_rx(u32 asic, u32 core);
TEV_API tev_status tev_intr_enable_mask_offload(u32 asic);
TEV_API tev_status tev_intr_enable_mask_oob_tx(u32 asic);
TEV_API tev_status tev_intr_enable_mask_gpio(u32 asic);
TEV_API tev_status tev_intr_enable_mask_gpio_range(u32 asic, u32 last, u32 first);
TEV_API tev_status tev_intr_disable_mask_gpio(u32 asic);
TEV_API tev_status tev_enable_gpio_intr(u32 asic, u8 enable);
TEV_API tev_status tev_enable_gpio_intr_range(u32 asic, u8 enable, u32 last, u32 first);
TEV_API tev_status tev_intr_enable_mask_tla_sif_blt(u32 asic, u32 core);
TEV_API tev_status tev_intr_enable_mask_tla_sif_link_status(u32 asic, u32 core);
TEV_API tev_status tev_intr_enable_mask_tla_pbc_head_invalid_v2(u32 asic, u32 core, u16 value);
TEV_API tev_status tev_intr_enable_mask_tla_pbc_head_invalid(u32 asic, u32 core);
TEV_API tev_status tev_intr_enable_mask_msc_pn_thr(u32 asic, u32 core, u32 instance);
TEV_API tev_status tev_intr_disable_all(u32 asic);

// ---- Interrupts: queue-completion events ----
#ifdef __cplusplus
extern "C" {
#endif
// Host threads busy with out-of-band completions.
TEV_API_DATA s32 oob_worker_count;
#ifdef __cplusplus
}
#endif
TEV_API tev_status tev_verify_packet_summary_intr(u32 asic, u8* tx0, u8* tx1, u8* rx0, u8* rx1);
TEV_API tev_status tev_verify_oob_summary_intr(u32 asic, u8* tx0, u8* tx1, u8* rx0, u8* rx1);
TEV_API tev_status tev_verify_offload_summary_intr(u32 asic, u8* pending);
TEV_API tev_status tev_get_packet_tx_complete_status(u32 asic, u32 queue, tev_port_list* list);
TEV_API tev_status tev_get_packet_rx_complete_status(u32 asic, u32 queue, tev_port_list* list);
TEV_API tev_status tev_get_offload_complete_status(u32 asic, u32 core, tev_port_list* list);
TEV_API tev_status tev_get_oob_tx_complete_status(u32 asic, u32 queue, tev_port_list* list);
TEV_API tev_status tev_get_oob_rx_complete_status(u32 asic, u32 queue, tev_port_list* list);
TEV_API tev_status tev_clear_packet_interrupt(u32 asic);
TEV_API tev_status tev_clear_offload_grp_intr(u32 asic);
TEV_API tev_status tev_clear_oob_interrupt(u32 asic);
TEV_API tev_status tev_clear_oob_tx_packet_interrupt(u32 asic);
// Parse functions (asic_intr_handler): the access layer calls them on the
// host's interrupt thread.
TEV_API u32 packet_parse_events(u32 asic, void* arg);
TEV_API u32 offload_parse_events(u32 asic, void* arg);
TEV_API u32 oob_parse_events(u32 asic, void* arg);
TEV_API tev_status tev_dispatch_intermediate_offload_events(u32 asic);
TEV_API tev_status tev_oob_set_worker_count(u32 unused1, u32 unused2, s32 count);
TEV_API tev_status tev_oob_increment_processing_workers(void);
TEV_API tev_status tev_oob_wait_for_workers_completion(void);

// ---- Interrupts: miscellaneous and block exception events ----
// The TLA parse functions take a pointer to the cause's summary level byte.
TEV_API u32 misc_parse_events(u32 asic, void* arg);
TEV_API tev_status tev_verify_gpio_summary_intr(u32 asic, u8* pending);
TEV_API tev_status tev_get_gpio_complete_status(u32 asic, tev_port_list* list);
TEV_API tev_status tev_get_swintr_complete_status(u32 asic, tev_port_list* list);
TEV_API tev_status tev_clear_intr_misc_grp(u32 asic);
TEV_API u32 sif_parse_events(u32 asic, void* level);
TEV_API tev_status tev_get_sif_blt_done_status(u32 asic, u32 core, u8* done);
TEV_API tev_status tev_get_sif_rac_link_status(u32 asic, u32 core, tev_port_list* list);
TEV_API tev_status tev_clear_sif_interrupt(u32 asic);
TEV_API u32 nif_parse_events(u32 asic, void* arg);
TEV_API tev_status tev_get_nif_intr_summary(u32 asic, u32 core, u8 summary[4]);
TEV_API tev_status tev_get_nif_auto_neg_complete_intr(u32 asic, u32 core, tev_port_list* list);
TEV_API tev_status tev_get_nif_link_state_change_intr(u32 asic, u32 core, tev_port_list* list);
TEV_API tev_status tev_get_nif_oam_conn_defect_intr(u32 asic, u32 core, tev_port_list* list);
TEV_API tev_status tev_get_nif_egr_frame_fcs_intr(u32 asic, u32 core, tev_port_list* list);
TEV_API u32 pbc_parse_events(u32 asic, void* level);
TEV_API tev_status tev_get_pbc_head_invalid(u32 asic, u32 core, u32* enq, u32* deq);
TEV_API tev_status tev_clear_pbc_enq_head_invalid_interrupt(u32 asic);
TEV_API tev_status tev_clear_pbc_deq_head_invalid_interrupt(u32 asic);
TEV_API u32 macsec_parse_events(u32 asic, void* level);
TEV_API tev_status tev_clear_macsec_summary_intr(u32 asic, u32 core, u32 instance);
TEV_API u32 dpu_parse_events(u32 asic, void* arg);

// ---- Interrupts: the state machine on M3 core 2 and the interrupt shows ----
TEV_API tev_status tev_intr_uCode_init(u32 asic);
TEV_API tev_status tev_intr_sm_m3_init(u32 asic);
TEV_API tev_status tev_intr_sm_m3_reset(u32 asic);
TEV_API tev_status tev_reenable_intr_m3(u32 asic);
TEV_API tev_status tev_intr_done_ack(u32 asic);
TEV_API u32 tev_get_intr_pkt_cnt(u32 asic);
TEV_API void tev_show_intr_uCode_counters(u32 mode, void* sink);
TEV_API u32 tev_show_gpio_intr_info(u32 mode, void* sink);
