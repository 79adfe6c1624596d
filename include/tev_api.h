// Exported operations of the ASIC driver libraries (libtev_<variant>).
#pragma once
#include "tev_print.h"
#include "tev_status.h"

#define TEV_ERR_STR_COUNT 25

#ifdef __cplusplus
extern "C" {
#endif

extern const char* const tev_err_str[TEV_ERR_STR_COUNT];
const char* tev_err_string(u32 status);

tev_status tev_asic_driver_create(void);
tev_status tev_kel_instantiate(u32 asic, u32 a1, u32 id1, u32 id2, uintptr_t reg_window);
tev_status tev_sim_prepopulate(void);
tev_status tev_sim_postpopulate(void);
u32 tev_asic_get_mmap_size(void);
u32 tev_asic_get_sram_mmap_size(void);
tev_status tev_config_sram_va(u32 asic, uintptr_t sram_va);
tev_status tev_asic_device_ba_adjust(u32 asic, u32 x, u32 adjust);
tev_status tev_set_on_asic_cpu_access(u32 asic, u8 value);
tev_status tev_asic_init_dma_mem(u64 bus, uintptr_t virt, u64 alt_bus);
tev_status tev_get_asic_num_cores(u32 asic, u8* cores);
tev_status tev_get_active_pcie_interface(u32 asic, u8* interface);
u32 tev_get_num_asics(u32 asic);
u32 tev_read_raw(u32 asic, u32 address);
u32 tev_write_raw(u32 asic, u32 address, u32 value);
tev_status tev_is_on_asic_cpu_access_mode(u32 asic, u8* on);
tev_status tev_set_on_asic_cpu_pci_access(u32 asic, u8 value);
tev_status tev_is_on_asic_cpu_pci_access_mode(u32 asic, u8* on);
tev_status tev_set_active_pcie_interface(u32 asic, u8 interface);
tev_status tev_set_controller_mode(u32 asic, const u8 flags[4]);
u32 tev_ap_port_to_fifo_offset(u32 asic, u32 port);
tev_status tev_asic_set_stub_mode(u32 asic);
tev_status tev_asic_workarounds(u32 asic);
tev_status tev_asic_forward_ready(u32 asic);

// ---- Bring-up: pre-initialisation, memory and TCAM fills, core clock,
// post-initialisation, identity and instance-library names ----
extern u8 tev_print_enabled;
extern u8 tev_platform_error_enabled;
extern u8 tev_platform_notice_enabled;
extern u8 tev_platform_debug_enabled;
extern u8 tev_platform_qc_error_enabled;
tev_status tev_pre_init(u32 asic, u32 skip_memory, u32 init_nru);
tev_status tev_mem_init(u32 asic);
tev_status _tev_mem_pre_asic_init(u32 asic);
tev_status _tev_mem_asic_init(u32 asic);
tev_status tev_tcam_mem_init(u32 asic);
tev_status _tev_tcam_mem_pre_asic_init(u32 asic);
tev_status _tev_tcam_mem_asic_init(u32 asic);
tev_status tev_asic_clock_freq_adjust(u32 asic, u32 clock_hz);
tev_status tev_asic_get_frequency(u32 asic, u32 x, u64* frequency);
tev_status tev_post_init(u32 asic);
tev_status tev_misc_set_bubble_insert(u32 asic);
u32 tev_get_asic_family_version(u32 asic);
const char* tev_get_asic_family(u32 asic);
u32 tev_is_later_than_zemra1dot0(u32 asic);
u32 tev_is_cpu_connected(u32 asic, u32 index);
tev_status tev_get_common_capability_list(u8* capabilities);
tev_status tev_get_shfwd_script_info(u32* ver_xml, void* script);
tev_status tev_get_flex_afd_lib_name(void* name);
tev_status tev_get_flex_tev_lib_name(void* name);
// Their neighbours' steps of the bring-up.
tev_status tev_nif_nru_init(u32 asic);
tev_status tev_qim_iqs_asic_init(u32 asic);
tev_status tev_qim_sli_stats_init(u32 asic);
tev_status tev_sif_copystrip_control(u32 asic);

// Register shadow wrappers: turn the access layer's shadow on per ASIC or for
// every ASIC (statuses ORed, no early stop).
tev_status tev_shadow_infra_en(u32 asic);
tev_status tev_shadow_infra_en_all(void);
tev_status tev_shadow_infra_init_all(void);

// ---- Print sink of the show and dump operations, and the text dumps on it ----
u32 tev_printf_str_init(tev_printf_str* buf, char* storage, u32 size, u32 growable);
void tev_printf_str_uninit(tev_printf_str* buf);
int tev_printf(u32 mode, void* sink, const char* format, ...) __attribute__((format(printf, 3, 4)));
void tev_get_interrupts_data(u32 mode, void* sink);
// *text: a heap block the caller frees with __selva_free.
tev_status tev_get_tla_exception_data(u32 asic, u32 unused1, u32 unused2, char** text);

// ---- Identity and capability queries (the identity is ASIC 0's) ----
u32 tev_get_asic_version(void);
u32 tev_get_asic_device_version(u32 asic);
tev_status tev_get_zemra_vid(u32 asic, u32* vid);
tev_status tev_get_tla_id_from_asic_port(u32 port, u8* tla);
tev_status tev_get_max_data_indexes(u32* count);
tev_status tev_dpp_get_bytes(void);
u32 tev_is_core_to_core_switching_capable(u32 asic);
u32 tev_cpu_is_core_switching_capable(u32 asic);
u32 tev_asic_is_qav_capable(u32 asic);
u32 tev_is_weight_adj_needed(u32 asic);
u32 tev_is_macsec_supported_asic_variant(void);

// ---- Core clock queries and the speed configuration ----
tev_status tev_asic_tre_device_control_set_speed_config(u32 asic, u32 value);
tev_status tev_get_asic_core_freq_in_mhz(u32 asic, u32* mhz);
// Clock code 0..8 for 250..1250 MHz in steps of 125; 9 for any other clock.
u32 tev_get_asic_freq(u32 asic);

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
extern const temp_seq_step zemvk_temp_seq[TEV_TEMP_SEQ_STEPS];
extern const temp_sensor_ir zemvk_temp_sensor_ir[TEV_TEMP_SENSORS];
// Degrees Celsius of sensor 0..4 (two's complement when negative).
tev_status tev_asic_temp_get(u32 asic, u32 sensor, u32* temperature);

// ---- Board-support GPIO pins and LEDs (the core argument is not used) ----
tev_status tev_bsp_gpio_set_pin_direction(u32 asic, u8 core, u32 pin, u32 output);
tev_status tev_bsp_gpio_get_pin_data(u32 asic, u8 core, u32 pin, u32* value);
tev_status tev_bsp_gpio_set_output_pin_data(u32 asic, u8 core, u32 pin, const u32* value);
tev_status tev_bsp_gpio_set_interrupt_pin(u32 asic, u8 core, u32 pin, u8 level, u8 fall, u8 rise);
tev_status tev_bsp_gpio_set_freq_value(u32 asic, u8 core, u32 pin, const u32* value);
tev_status tev_bsp_gpio_set_pwm_value(u32 asic, u8 core, u32 pin, const u32* value);
tev_status tev_get_num_inst_gpio(u32 asic, u32* count);
tev_status tev_bsp_led_control_common(u32 asic, u32 led, u32 element, u32 state, u32 blink, u32 period);
tev_status tev_bsp_led_control_green(u32 asic, u32 led, u32 select, u32 period);
tev_status tev_bsp_led_control_amber(u32 asic, u32 led, u32 select, u32 period);
tev_status tev_bsp_led_control_off(u32 asic, u32 led, u32 mode, u32 period);
tev_status tev_bsp_led_global_init(u32 asic, u32 unused1, u32 clock_count, u32 unused2, u32 shift_interval);

// ---- I2C pins of controllers 0..11: captures return the level (0 on any failure) ----
u32 tev_i2c_remap_clk_input(u32 asic, u32 channel, u32* level);
u32 tev_i2c_remap_data_input(u32 asic, u32 channel, u32* level);
tev_status tev_i2c_remap_clk_override(u32 asic, u32 channel, const u32* value);
tev_status tev_i2c_remap_data_override(u32 asic, u32 channel, const u32* value);
tev_status tev_i2c_remap_ip_reset(u32 asic, u32 channel, const u32* value);

// ---- Register debug by name and the counter dumps ----
// The drop counters of the ASIC, ended by REG_ID_END.
#define TEV_DROP_REGISTERS 50
extern const u16 drop_register_id[TEV_DROP_REGISTERS + 1];
void tev_show_cnf_counters(u32 mode, tev_printf_str* buf);
// *text (with to_text): a heap block the caller frees with __selva_free.
tev_status tev_reg_fields_print(u32 asic, u8 core, u8 tla, u16 inst, u32 entry, const char* name, u32 to_text,
                                char** text);
tev_status tev_reg_fields_non_zero_print(u32 asic, u8 core, const char* name, char** text, u32 by_field);
tev_status tev_reg_clear_all(u32 asic, u8 core, const char* name);
tev_status tev_reg_write(u32 asic, u8 core, u8 tla, u16 inst, u32 entry, const char* name, u32 word, u32 value);
tev_status tev_reg_fields_write(u32 asic, u8 core, u8 tla, u16 inst, u32 entry, const char* name, const char* field,
                                u64 value);
tev_status tev_generate_map_csv(u32 asic, const char* path);
// Names are looked up cut to 29 characters.
tev_status tev_get_reg_id(const char* name, u16* id);
// asic 255: every ASIC. The files are written anew.
tev_status tev_reg_fields_list_print(u32 asic, const char* path, const u16* list);
tev_status tev_generate_drop_all(u32 asic, const char* path);
tev_status tev_get_detail_counters_for_tla(u32 asic, const char* block, const char* path);
tev_status tev_get_drop_counters_for_tla(u32 asic, const char* block, const char* path);
tev_status tev_get_stats_counters_for_tla(u32 asic, const char* block, const char* path);
// ---- Network ports ----

// SerDes APB register windows: an address word, then the data register. The
// flags are booleans; the OCI window has instance 0 only.
tev_status tev_apb_nw_read(u32 asic, u32 instance, u32 bandgap, u32 pll, u32 subsel, u32 offset, u32* value);
tev_status tev_apb_nw_write(u32 asic, u32 instance, u32 bandgap, u32 pll, u32 subsel, u32 offset, u32 value);
tev_status tev_apb_sif_read(u32 asic, u32 instance, u32 bandgap, u32 pll, u32 subsel, u32 offset, u32* value);
tev_status tev_apb_sif_write(u32 asic, u32 instance, u32 bandgap, u32 pll, u32 subsel, u32 offset, u32 value);
tev_status tev_apb_oci_read(u32 asic, u32 instance, u32 bandgap, u32 pll, u32 subsel, u32 offset, u32* value);
tev_status tev_apb_oci_write(u32 asic, u32 instance, u32 bandgap, u32 pll, u32 subsel, u32 offset, u32 value);

// NIF and OCI SerDes resets (active low), status vectors and interrupt causes.
tev_status tev_nif_serdes_reset(u32 asic, u32 core, u32 ignored, u32 assert_reset);
tev_status tev_oci_serdes_reset(u32 asic, u32 core, u32 ignored, u32 assert_reset);
tev_status tev_nif_serdes_channel_reset(u32 asic, u32 core, u32 ignored, u32 quad, u32 channel, u32 assert_reset);
tev_status tev_nif_serdes_apb_int_reset(u32 asic, u32 core, u32 ignored, u32 value);
tev_status tev_nif_serdes_status_training_failure(u32 asic, u32 core, u32 ignored, u32 channel, u16* out);
tev_status tev_nif_serdes_status_training_complete(u32 asic, u32 core, u32 ignored, u32 channel, u16* out);
tev_status tev_nif_serdes_status_autoneg_complete(u32 asic, u32 core, u32 ignored, u32 channel, u16* out);
tev_status tev_nif_serdes_status_signal_detect(u32 asic, u32 core, u32 ignored, u32 channel, u16* out);
tev_status tev_nif_serdes_status_los(u32 asic, u32 core, u32 ignored, u32 channel, u16* out);
tev_status tev_nif_serdes_interrupts(u32 asic, u32 core, u32 ignored, u32 data[2], u32 write);
tev_status tev_nif_serdes_lane_training_complete(u32 asic, u32 core, u32 ignored, u32 channel, u8* value, u32 write);
tev_status tev_nif_serdes_lane_autoneg_complete(u32 asic, u32 core, u32 ignored, u32 channel, u8* value, u32 write);
tev_status tev_nif_serdes_mailbox_interrupt_complete(u32 asic, u32 core, u32 ignored, u32 mailbox, u8* value,
                                                     u32 write);

// OCI ports (network ports 54 to 57): frame header, slowdown mask, control,
// transmit-FIFO map and soft reset.
typedef struct oci_control_config {
  u64 ociFrameDA;  // 48-bit MAC addresses
  u64 ociFrameSA;
  u8 fwdOciSourceMacNum;
  u8 ociEn;
  u8 ociNifBinding;
  u8 ociOnDemandTransmitEn;
  u8 ociSelfNtwrkPortRangeEndCore0;
  u8 ociSelfNtwrkPortRangeEndCore1;
  u8 ociSelfNtwrkPortRangeStartCore0;
  u8 ociSelfNtwrkPortRangeStartCore1;
  u8 rxOciMergeEn;
  u8 selfNtwrkPortRangeCore0En;
  u8 selfNtwrkPortRangeCore1En;
  u8 txOciConfig;
  u8 txOciFrameType;
  u32 txOciPeriodicTimer;
  u8 core0PortNumRangeStart;
  u8 core0PortNumRangeEnd;
  u8 core1PortNumRangeStart;
  u8 core1PortNumRangeEnd;
} oci_control_config;
tev_status tev_nif_oci_frame_header_fields(u32 asic, u32 core, u32 length, u32 version, u32 ether_type);
tev_status tev_nif_oci_switchlinks_en(u32 asic, u32 core, u32 mask_low, u32 mask_high);
tev_status tev_nif_oci_tx_aqm_portmap_set(u32 asic, u32 core, u32 port, u32 fifo);
tev_status tev_nif_oci_tx_portmap_set(u32 asic, u32 core, u32 port, u32 fifo);
tev_status tev_nif_oci_control_config(u32 asic, u32 core, u32 oci_port, const oci_control_config* config);
tev_status tev_nif_mac_oci_soft_reset(u32 asic, u32 core, u32 ignored, u32 oci_port, u32 single);

// NIF SerDes channel registers 0 to 127 of the selected channel (internal).
typedef struct serdes_channel_reg_request {
  u32 number;
  u32 value;
  u32 mask;
} serdes_channel_reg_request;

// NIF MAC control. Property operations: a non-zero write flag writes *value,
// else the field is read into it; any failure is folded into one status.
tev_status tev_nif_mac_soft_reset(u32 asic, u32 core, u32 reserved, u32 port, u32 one_port);
tev_status tev_nif_mac_rx_en(u32 asic, u32 core, u32 reserved, u32 port, u32 enable);
tev_status tev_nif_mac_tx_rx_en(u32 asic, u32 core, u32 port, u32 enable);
tev_status tev_nif_mac_tx_enable(u32 asic, u32 core, u32 reserved, u32 port, u32* value, u32 write);
tev_status tev_nif_mac_rx_enable(u32 asic, u32 core, u32 reserved, u32 port, u32* value, u32 write);
tev_status tev_nif_mac_max_mtu(u32 asic, u32 core, u32 reserved, u32 port, u32* value, u32 write);
tev_status tev_nif_set_mac_mtu(u32 asic, u32 core, u32 reserved, u32 port, u32* value, u32 write, u32 ignored);
tev_status tev_nif_mac_rx_wrr_weight(u32 asic, u32 core, u32 reserved, u32 port, u32* value, u32 write);
tev_status tev_nif_mac_olvdframe_loopback(u32 asic, u32 core, u32 reserved, u32 port, u8* value, u32 write);
tev_status tev_nif_mac_set_near_end_loopback(u32 asic, u32 core, u32 reserved, u32 port, u32 value);
tev_status tev_nif_set_rx_pause_reaction_mode(u32 asic, u32 core, u32 reserved, u32 port, u32 value);
tev_status tev_nif_port_eee_get_capability(u32 asic, u32 core, u32 port, u8* capable);
// Operations this ASIC answers without hardware work (0 for any arguments).
tev_status tev_nif_mackvrn_enadis_txrx(u32 asic, u32 core, u32 port, u32 direction, u32 on);
tev_status tev_nif_set_mac_max_mtu_portspeed(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
tev_status tev_nif_rx_portmap_init(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
tev_status tev_mac_fec_config(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
tev_status tev_nif_set_sli_default_settings(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
tev_status tev_nif_get_mac_offset(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
tev_status tev_nif_tx_portmap_endis(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
tev_status tev_nif_tx_contextmap_endis(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);
tev_status tev_nif_set_tx_contextmap_only(u32 asic, u32 core, u32 a2, u32 a3, u32 a4);

// NIF MAC buffer slices (0 to 11), receive burst thresholds and port FIFO controls.
tev_status tev_nif_set_extra_mac_buf_slice_ctrl(u32 asic, u32 core, u32 reserved, u32 reserved2, u32 value, u32 slice);
tev_status tev_nif_set_mac_buf_ctrl2_hi_alm_thr(u32 asic, u32 core, u32 reserved, u32 reserved2, u32 value, u32 slice);
tev_status tev_nif_set_mac_buf_ctrl2_lo_alm_thr(u32 asic, u32 core, u32 reserved, u32 reserved2, u32 value, u32 slice);
tev_status tev_nif_set_mac_buf_ctrl4_crc_wrr_weight(u32 asic, u32 core, u32 reserved, u32 reserved2, u32 value,
                                                    u32 slice);
tev_status tev_nif_set_mac_buf_ctrl5_crc_wrr_weight(u32 asic, u32 core, u32 reserved, u32 reserved2, u32 value,
                                                    u32 slice);
tev_status tev_nif_set_mac_buf_lo_start_thr(u32 asic, u32 core, u32 reserved, u32 reserved2, u32 value, u32 slice);
tev_status tev_nif_set_mac_buf_hi_start_thr(u32 asic, u32 core, u32 reserved, u32 reserved2, u32 value, u32 slice);
tev_status tev_nif_set_mac_buf_tx_rd_tdm_mode(u32 asic, u32 core, u32 reserved, u32 reserved2, u32 value, u32 slice);
tev_status tev_nif_set_mac_buf_rx_rd_tdm_mode(u32 asic, u32 core, u32 reserved, u32 reserved2, u32 value, u32 slice);
tev_status tev_nif_rx_kvrn_buffer_threshold_config(u32 asic, u32 core, u32 reserved, u32 port, u32 speed,
                                                   u32 zero);
tev_status tev_nif_port_set_nif_id_burst_threshold(u32 asic, u32 core, u32 port, u16 burst_size_request,
                                                   u16 burst_threshold);
tev_status tev_nif_mac_epf_nif_port_get_fifo_depth_status(u32 asic, u32 core, u32 reserved, u32 fifo, u32* status);
tev_status tev_nif_mac_epf_info_set_fill_enable(u32 asic, u32 core, u32 reserved, u32 fifo, u32 value);
tev_status tev_nif_mac_epf_info_get_fill_enable(u32 asic, u32 core, u32 reserved, u32 fifo, u8* on);
tev_status tev_nif_ge_set_tx_drain_enable(u32 asic, u32 core, u32 reserved, u32 port, u32 enable);

#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
#include <cstddef>
// The records as the 32-bit ARM host lays them out.
#define TEV_AT(type, field, off) \
  static_assert(sizeof(void*) != 4 || offsetof(type, field) == (off), #type "." #field " offset")
#define TEV_SIZE(type, size) static_assert(sizeof(void*) != 4 || sizeof(type) == (size), #type " size")
TEV_SIZE(oci_control_config, 40);
TEV_AT(oci_control_config, ociFrameSA, 8);
TEV_AT(oci_control_config, fwdOciSourceMacNum, 16);
TEV_AT(oci_control_config, txOciFrameType, 28);
TEV_AT(oci_control_config, txOciPeriodicTimer, 32);
TEV_AT(oci_control_config, core0PortNumRangeStart, 36);
TEV_AT(oci_control_config, core1PortNumRangeEnd, 39);
TEV_SIZE(serdes_channel_reg_request, 12);
TEV_AT(serdes_channel_reg_request, mask, 8);
#undef TEV_AT
#undef TEV_SIZE
#endif
