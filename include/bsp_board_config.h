// Board records of the board-support libraries: the board record, the FRU slot
// and FRU type records, the PTP line-card descriptor and the sub-records the
// board configuration reads (stacking, ASIC configuration, stack cable tables).
// The board-support libraries build these tables and the board configuration
// only reads them, so the layout is a binary interface: every field, gap and
// width below is fixed on the 32-bit ARM target (little-endian, natural
// alignment, 4-byte pointers), and the asserts at the end hold it there.
//
// Sub-records whose layout belongs to readers not built yet are named by
// incomplete types; their readers complete them here.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "bsp_port_config.h"

#ifdef __cplusplus
extern "C" {
#endif

// Board id of the record that ends every board table.
#define BSP_BOARD_ID_END 0xFFFFu
// Card type of the descriptor that ends the PTP line-card table.
#define BSP_PTP_CARD_TYPE_END 0xFFFFu
// Stack-port orientation marking the ASIC that owns the stack port.
#define BSP_STACK_PORT_OWNER 253u

// Sub-records laid out by their own readers.
struct bsp_context_group;
struct bsp_nif_debug_port_config;
struct bsp_phy_driver_group;
struct bsp_static_timewheel;
struct bsp_pdq_config;
struct bsp_mcu_poe_config;
struct bsp_internal_if;
struct bsp_led_config;
struct bsp_front_led_config;
struct bsp_temp_sensor_config;
struct bsp_fan_config;
struct bsp_eee_config;
struct bsp_volt_rail_config;
struct bsp_fan_table_config;
struct bsp_fan_curve_config;
struct bsp_ucsds_config;
struct bsp_tvsense_config;
struct bsp_fep_config;
struct bsp_fep_signal_config;
struct bsp_platform_manager_config;
struct bsp_serdes_lane_tbl;
struct bsp_i2c_device_info;
struct bsp_sif_serdes_access_ch;
struct bsp_macsec_caps;
struct bsp_ptp_config;
struct bsp_sdm_template_file;
struct bsp_sif_serdes_si;
struct bsp_sif_serdes_channel_reg;
struct bsp_reset_object;
struct bsp_serdes_reg_tbl;
struct bsp_repeater_access;
struct bsp_console_config;
struct bsp_mphy_gpio_map;
struct bsp_nru_burst_threshold;
struct bsp_alarm_config;

// One I2C bus's timing: three u16, the last the SDA hold time.
typedef struct bsp_i2c_timing {
  uint16_t scl_high;
  uint16_t scl_low;
  uint16_t sda_hold;
} bsp_i2c_timing;

// Clock block of the ASIC configuration.
typedef struct bsp_asic_clock_config {
  uint8_t reserved_0[28];
  uint16_t core_freq;  // ASIC core frequency
  uint8_t reserved_30[2];
} bsp_asic_clock_config;

// ASIC configuration block. Board-support libraries may append more; the host
// reads the rest through the pointer it is handed.
typedef struct bsp_asic_config {
  uint32_t reserved_0;
  const bsp_asic_clock_config* clock;
  uint8_t asic_type;  // ASIC type code of the family member
  uint8_t reserved_9[3];
} bsp_asic_config;

// Per-ASIC entry of the stack configuration.
typedef struct bsp_stack_entry {
  uint8_t asic_num;
  uint8_t stack_port1_orientation;  // BSP_STACK_PORT_OWNER: owns stack port 1
  uint8_t stack_port2_orientation;  // BSP_STACK_PORT_OWNER: owns stack port 2
  uint8_t reserved_3;
  uint32_t sm_use;          // readers take its low byte
  uint8_t xconnect_rac[8];  // indexed by RAC number
  uint32_t pma_control[6];
  uint32_t invert0_pma_control[6];
  uint32_t sif_serdes_applied;
} bsp_stack_entry;

// Stacking and stack-interface (SIF) block.
typedef struct bsp_stack_config {
  uint8_t num_entries;
  uint8_t max_racs_to_enable;
  uint8_t hybrid_cbl_tx_lane_settings[4];
  uint8_t pure_cbl_tx_lane_settings[4];
  uint8_t reserved_10[6];
  bsp_stack_entry* entries;  // num_entries entries
  uint32_t lowest_sdp;       // readers take its low byte
  uint8_t sif_mode;
  uint8_t invert0_pma_control_present;
  uint8_t reserved_26[2];
  uint32_t sif_serdes_speed;  // 0 stands for 10000000
  uint32_t sif_fec_supported;
  uint8_t num_fec_cores;
  uint8_t num_lane_blocks_per_fec;
  uint8_t reserved_38[2];
  uint32_t east_for_fec_base;
  uint8_t max_racs_to_enable_in_serdes;
  uint8_t reserved_45[3];
  uint32_t sif_skip_linkedlist_spill_wa;
} bsp_stack_config;

// Stack compatibility block.
typedef struct bsp_stack_compat {
  uint32_t default_level;  // low byte: the scale level
  uint32_t reserved_4;
  uint32_t mixed_stacking_mask_lo;
  uint32_t mixed_stacking_mask_hi;
} bsp_stack_compat;

// Stack cable signal-integrity entry; key 0 ends the array. The bytes after the
// key belong to the SerDes code that uses them.
typedef struct bsp_sif_cable_si_entry {
  uint32_t cable;
  uint8_t si[8];
} bsp_sif_cable_si_entry;

// Per-stack-port signal-integrity update (stack ports 0 and 1).
typedef struct bsp_sif_cable_si_update {
  uint8_t si[8];
} bsp_sif_cable_si_update;

typedef struct bsp_sif_cable_serdes_si {
  const bsp_sif_cable_si_entry* entries;
  const bsp_sif_cable_si_update* updates;  // two entries
} bsp_sif_cable_serdes_si;

// FRU type a FRU slot accepts.
typedef struct bsp_fru_type_config {
  uint16_t fru_id;
  uint8_t led_hotswappable;
  uint8_t olvd_csr_support;
  uint8_t num_ports;
  uint8_t reserved_5[3];
  bsp_port_config* ports;  // num_ports entries, indexed from 0
  uint32_t reserved_12;
  uint8_t sfp_type_40g;
  uint8_t reserved_17[3];
  uint32_t phy_enable_delay;
  uint32_t reserved_24;
} bsp_fru_type_config;

// FRU (field-replaceable uplink module) slot. The descriptors are stored in the
// order detection, common 8, eeprom, common 1 to 7.
typedef struct bsp_fru_module_config {
  uint8_t num_fru_types;
  uint8_t reserved_1[3];
  const bsp_fru_type_config* fru_types;
  device_access_desc detection;
  device_access_desc common_8;
  device_access_desc eeprom;
  device_access_desc common_1;
  device_access_desc common_2;
  device_access_desc common_3;
  device_access_desc common_4;
  device_access_desc common_5;
  device_access_desc common_6;
  device_access_desc common_7;
} bsp_fru_module_config;

// PTP line-card descriptor; card type BSP_PTP_CARD_TYPE_END ends the table.
typedef struct ptp_lc_desc {
  uint32_t card_type;
  uint32_t hw_class;  // 0 or 1
  uint16_t reserved_8[2];
  const struct bsp_ptp_config* ptp_config;
  uint32_t reserved_16;
} ptp_lc_desc;

// One board. A board table is an array of these ending with a record whose
// board id is BSP_BOARD_ID_END.
typedef struct bsp_board_config {
  uint16_t board_id;
  uint8_t major_revision;
  uint8_t minor_revision;
  uint8_t reserved_4;
  uint8_t board_version;
  uint8_t board_priority;
  char model_string[30];
  char cpu_string[10];
  char help_string[81];
  uint32_t num_context_groups;
  const struct bsp_context_group* context_groups;
  const uint32_t* snmp_oid;  // snmp_oid_len sub-identifiers
  uint32_t snmp_oid_len;
  uint32_t snmp_chassis_type;
  uint32_t snmp_card_type;
  uint32_t snmp_vendor_modid;
  uint32_t snmp_stack_id;
  const uint32_t* snmp_architecture_oid;  // snmp_oid_len sub-identifiers
  uint8_t num_asics;
  uint8_t reserved_165[3];
  uint32_t asic_vmemlen;
  char asic_cfg_loc[80];
  uint8_t num_ports;
  char asic_ip_driver_path[80];
  char sys_fpga_drv_path[80];
  char sys_i2c_drv_path[80];
  char sys_gpio_expander_drv_path[80];
  char back_panel_led_drv_path[80];
  uint8_t num_fru_module_slots;
  uint8_t num_phy_driver_groups;
  bsp_fru_module_config* fru_module_slots;
  bsp_port_config* ports;  // port n is ports[n - 1]
  const bsp_asic_config* asic_config;
  const struct bsp_nif_debug_port_config* nif_internal_debug_port_cfg;
  const struct bsp_phy_driver_group* phy_driver_groups;
  const bsp_i2c_timing* i2c_timing;
  uint32_t max_switches_in_stack;
  uint8_t pre_keswin_stacking_not_supported;
  uint8_t reserved_685[3];
  uint32_t mcu_supported;
  uint8_t timewheel_config_supported;
  uint8_t static_timewheel_supported;
  uint8_t reserved_694[2];
  const struct bsp_static_timewheel* static_timewheel;
  uint32_t unified_re_msg_supported;
  uint8_t delayed_link_status;
  uint8_t incremental_xcvr_poll_required;
  uint8_t usb_console_supported;
  uint8_t serdes_supported;
  uint8_t wdt_supported;
  uint8_t hbl_wireless_only_supported;
  uint8_t reserved_710[2];
  uint32_t cpu_type;
  uint32_t fpga_type;
  const bsp_stack_config* stack_config;
  const bsp_stack_compat* stack_compat;
  const struct bsp_pdq_config* pdq;
  const struct bsp_mcu_poe_config* mcu_poe;
  const struct bsp_internal_if* internal_ifs;
  const struct bsp_led_config* led;
  const struct bsp_front_led_config* front_led;
  uint32_t beacon_btn_signal;
  uint32_t mode_btn_signal;
  uint32_t reserved_756;
  const struct bsp_temp_sensor_config* temp_sensors;
  const struct bsp_fan_config* fans;
  const struct bsp_eee_config* eee;
  const uint32_t* cpu_arch;
  const uint32_t* post_mbist;
  const struct bsp_volt_rail_config* volt_rails;
  uint32_t debug_mgr_asic_info;
  uint16_t default_socket_queue_depth;
  uint16_t critical_socket_queue_depth;
  const struct bsp_fan_table_config* fan_table;
  const struct bsp_fan_curve_config* fan_curve;
  const struct bsp_ucsds_config* ucsds;
  const struct bsp_tvsense_config* tvsense;
  uint32_t thermal_register_values;
  uint8_t use_fake_temp;
  uint8_t reserved_813[3];
  uint32_t asic_workaround;
  uint32_t asic_sup_mdio_config;
  uint8_t express_setup_supported;
  uint8_t reserved_825[3];
  uint32_t olvd_mbist_config;
  const struct bsp_fep_config* fep;
  const struct bsp_fep_signal_config* fep_signal;
  const struct bsp_platform_manager_config* platform_manager;
  const void* reserved_844;
  uint32_t mdc_freq_select;                              // readers take its low byte
  const struct bsp_serdes_lane_tbl* serdes_lane_tbl[8];  // index below num_asics
  uint8_t all_uplink_ports_fixed;
  uint8_t csr_nif_drain_workaround;
  uint8_t csr_nif_errorcounter_workaround;
  uint8_t csr_epf_slottable_workaround;
  uint8_t force_epf_slottable_workaround;
  uint8_t csr_skip_classic_or_cr_workarounds;
  uint8_t reserved_890[2];
  const uint8_t* breakout_lpn;  // indexed by break-out index - 1
  uint8_t fss_supported;
  uint8_t downshift_supported;
  uint8_t autonegmode_supported;
  uint8_t deepbuffer_supported;
  const struct bsp_i2c_device_info* i2c_device_info;
  uint32_t total_i2c_busses;
  const uint32_t* secureboot_support;  // first word: the flag
  const struct bsp_sif_serdes_access_ch* sif_serdes_access_ch_tbl;
  uint8_t eee_workaround_reqd;
  uint8_t eee_status_workaround_reqd;
  uint8_t reserved_918[2];
  const struct bsp_macsec_caps* macsec_caps;
  const uint32_t* nat_supported;  // first word: the flag
  const struct bsp_ptp_config* ptp;
  const struct bsp_sdm_template_file* sdm_template_file;
  const struct bsp_sif_serdes_si* sif_serdes_si_tbl;
  const struct bsp_sif_serdes_channel_reg* sif_serdes_channel_reg_tbl;
  uint8_t reserved_944[80];
  const struct bsp_reset_object* reset_objects;
  const struct bsp_serdes_reg_tbl* default_serdes_reg_tbl;
  const struct bsp_repeater_access* repeater_access;
  const bsp_sif_cable_serdes_si* sif_cable_serdes_si;
  const struct bsp_console_config* console;
  char misc_drv_path[80];
  uint8_t mcntxt_support;
  uint8_t reserved_1125[3];
  uint32_t sfp_pre_power_on_delay;
  const struct bsp_mphy_gpio_map* mphy_gpio_map;
  uint8_t pelor_based_thermal_init_supported;
  uint8_t reserved_1137[3];
  uint32_t version_warning_required;
  const struct bsp_nru_burst_threshold* nru_burst_thresholds;
  const struct bsp_alarm_config* alarms;
  uint8_t num_i2c_adap;
  uint8_t reserved_1153[3];
  uint32_t serdes_init_required;
  uint8_t board_serdes_profile;
  uint8_t num_dims;  // 0 reads as 1
  uint8_t reserved_1162[2];
  uint32_t aux_pwr_signal;  // 0: none
  uint32_t i2c_ctrl_rst_required;
  uint32_t fpga_rst_required;
} bsp_board_config;

// What a board-support library exports: each getter writes its table's entry
// count (the terminating entry included) and returns the first entry.
typedef bsp_board_config* (*tolv_bsp_board_getter)(uint32_t* count);
typedef ptp_lc_desc* (*tolv_bsp_ptp_getter)(uint32_t* count);

#ifdef __cplusplus
}
#define BSP_BOARD_LAYOUT_ASSERT(cond, what) static_assert(cond, what)
#else
#define BSP_BOARD_LAYOUT_ASSERT(cond, what) _Static_assert(cond, what)
#endif

// The layout binds on 32-bit targets only; a 64-bit host build widens the
// pointers and moves what follows them.
#define BSP_BOARD_AT(type, field, off) \
  BSP_BOARD_LAYOUT_ASSERT(sizeof(void*) != 4 || offsetof(type, field) == (off), #type "." #field " offset")
#define BSP_BOARD_SIZE(type, size) \
  BSP_BOARD_LAYOUT_ASSERT(sizeof(void*) != 4 || sizeof(type) == (size), #type " size")

BSP_BOARD_SIZE(bsp_i2c_timing, 6);
BSP_BOARD_AT(bsp_i2c_timing, sda_hold, 4);

BSP_BOARD_AT(bsp_asic_clock_config, core_freq, 28);
BSP_BOARD_AT(bsp_asic_config, clock, 4);
BSP_BOARD_AT(bsp_asic_config, asic_type, 8);

BSP_BOARD_SIZE(bsp_stack_entry, 68);
BSP_BOARD_AT(bsp_stack_entry, asic_num, 0);
BSP_BOARD_AT(bsp_stack_entry, stack_port1_orientation, 1);
BSP_BOARD_AT(bsp_stack_entry, stack_port2_orientation, 2);
BSP_BOARD_AT(bsp_stack_entry, sm_use, 4);
BSP_BOARD_AT(bsp_stack_entry, xconnect_rac, 8);
BSP_BOARD_AT(bsp_stack_entry, pma_control, 16);
BSP_BOARD_AT(bsp_stack_entry, invert0_pma_control, 40);
BSP_BOARD_AT(bsp_stack_entry, sif_serdes_applied, 64);

BSP_BOARD_AT(bsp_stack_config, num_entries, 0);
BSP_BOARD_AT(bsp_stack_config, max_racs_to_enable, 1);
BSP_BOARD_AT(bsp_stack_config, hybrid_cbl_tx_lane_settings, 2);
BSP_BOARD_AT(bsp_stack_config, pure_cbl_tx_lane_settings, 6);
BSP_BOARD_AT(bsp_stack_config, entries, 16);
BSP_BOARD_AT(bsp_stack_config, lowest_sdp, 20);
BSP_BOARD_AT(bsp_stack_config, sif_mode, 24);
BSP_BOARD_AT(bsp_stack_config, invert0_pma_control_present, 25);
BSP_BOARD_AT(bsp_stack_config, sif_serdes_speed, 28);
BSP_BOARD_AT(bsp_stack_config, sif_fec_supported, 32);
BSP_BOARD_AT(bsp_stack_config, num_fec_cores, 36);
BSP_BOARD_AT(bsp_stack_config, num_lane_blocks_per_fec, 37);
BSP_BOARD_AT(bsp_stack_config, east_for_fec_base, 40);
BSP_BOARD_AT(bsp_stack_config, max_racs_to_enable_in_serdes, 44);
BSP_BOARD_AT(bsp_stack_config, sif_skip_linkedlist_spill_wa, 48);

BSP_BOARD_AT(bsp_stack_compat, default_level, 0);
BSP_BOARD_AT(bsp_stack_compat, mixed_stacking_mask_lo, 8);
BSP_BOARD_AT(bsp_stack_compat, mixed_stacking_mask_hi, 12);

BSP_BOARD_SIZE(bsp_sif_cable_si_entry, 12);
BSP_BOARD_SIZE(bsp_sif_cable_si_update, 8);
BSP_BOARD_AT(bsp_sif_cable_serdes_si, entries, 0);
BSP_BOARD_AT(bsp_sif_cable_serdes_si, updates, 4);

BSP_BOARD_SIZE(bsp_fru_type_config, 28);
BSP_BOARD_AT(bsp_fru_type_config, fru_id, 0);
BSP_BOARD_AT(bsp_fru_type_config, led_hotswappable, 2);
BSP_BOARD_AT(bsp_fru_type_config, olvd_csr_support, 3);
BSP_BOARD_AT(bsp_fru_type_config, num_ports, 4);
BSP_BOARD_AT(bsp_fru_type_config, ports, 8);
BSP_BOARD_AT(bsp_fru_type_config, sfp_type_40g, 16);
BSP_BOARD_AT(bsp_fru_type_config, phy_enable_delay, 20);

BSP_BOARD_SIZE(bsp_fru_module_config, 368);
BSP_BOARD_AT(bsp_fru_module_config, num_fru_types, 0);
BSP_BOARD_AT(bsp_fru_module_config, fru_types, 4);
BSP_BOARD_AT(bsp_fru_module_config, detection, 8);
BSP_BOARD_AT(bsp_fru_module_config, common_8, 44);
BSP_BOARD_AT(bsp_fru_module_config, eeprom, 80);
BSP_BOARD_AT(bsp_fru_module_config, common_1, 116);
BSP_BOARD_AT(bsp_fru_module_config, common_2, 152);
BSP_BOARD_AT(bsp_fru_module_config, common_3, 188);
BSP_BOARD_AT(bsp_fru_module_config, common_4, 224);
BSP_BOARD_AT(bsp_fru_module_config, common_5, 260);
BSP_BOARD_AT(bsp_fru_module_config, common_6, 296);
BSP_BOARD_AT(bsp_fru_module_config, common_7, 332);

BSP_BOARD_SIZE(ptp_lc_desc, 20);
BSP_BOARD_AT(ptp_lc_desc, card_type, 0);
BSP_BOARD_AT(ptp_lc_desc, hw_class, 4);
BSP_BOARD_AT(ptp_lc_desc, ptp_config, 12);
BSP_BOARD_AT(ptp_lc_desc, reserved_16, 16);

BSP_BOARD_SIZE(bsp_board_config, 1176);
BSP_BOARD_AT(bsp_board_config, board_id, 0);
BSP_BOARD_AT(bsp_board_config, major_revision, 2);
BSP_BOARD_AT(bsp_board_config, minor_revision, 3);
BSP_BOARD_AT(bsp_board_config, board_version, 5);
BSP_BOARD_AT(bsp_board_config, board_priority, 6);
BSP_BOARD_AT(bsp_board_config, model_string, 7);
BSP_BOARD_AT(bsp_board_config, cpu_string, 37);
BSP_BOARD_AT(bsp_board_config, help_string, 47);
BSP_BOARD_AT(bsp_board_config, num_context_groups, 128);
BSP_BOARD_AT(bsp_board_config, context_groups, 132);
BSP_BOARD_AT(bsp_board_config, snmp_oid, 136);
BSP_BOARD_AT(bsp_board_config, snmp_oid_len, 140);
BSP_BOARD_AT(bsp_board_config, snmp_chassis_type, 144);
BSP_BOARD_AT(bsp_board_config, snmp_card_type, 148);
BSP_BOARD_AT(bsp_board_config, snmp_vendor_modid, 152);
BSP_BOARD_AT(bsp_board_config, snmp_stack_id, 156);
BSP_BOARD_AT(bsp_board_config, snmp_architecture_oid, 160);
BSP_BOARD_AT(bsp_board_config, num_asics, 164);
BSP_BOARD_AT(bsp_board_config, asic_vmemlen, 168);
BSP_BOARD_AT(bsp_board_config, asic_cfg_loc, 172);
BSP_BOARD_AT(bsp_board_config, num_ports, 252);
BSP_BOARD_AT(bsp_board_config, asic_ip_driver_path, 253);
BSP_BOARD_AT(bsp_board_config, sys_fpga_drv_path, 333);
BSP_BOARD_AT(bsp_board_config, sys_i2c_drv_path, 413);
BSP_BOARD_AT(bsp_board_config, sys_gpio_expander_drv_path, 493);
BSP_BOARD_AT(bsp_board_config, back_panel_led_drv_path, 573);
BSP_BOARD_AT(bsp_board_config, num_fru_module_slots, 653);
BSP_BOARD_AT(bsp_board_config, num_phy_driver_groups, 654);
BSP_BOARD_AT(bsp_board_config, fru_module_slots, 656);
BSP_BOARD_AT(bsp_board_config, ports, 660);
BSP_BOARD_AT(bsp_board_config, asic_config, 664);
BSP_BOARD_AT(bsp_board_config, nif_internal_debug_port_cfg, 668);
BSP_BOARD_AT(bsp_board_config, phy_driver_groups, 672);
BSP_BOARD_AT(bsp_board_config, i2c_timing, 676);
BSP_BOARD_AT(bsp_board_config, max_switches_in_stack, 680);
BSP_BOARD_AT(bsp_board_config, pre_keswin_stacking_not_supported, 684);
BSP_BOARD_AT(bsp_board_config, mcu_supported, 688);
BSP_BOARD_AT(bsp_board_config, timewheel_config_supported, 692);
BSP_BOARD_AT(bsp_board_config, static_timewheel_supported, 693);
BSP_BOARD_AT(bsp_board_config, static_timewheel, 696);
BSP_BOARD_AT(bsp_board_config, unified_re_msg_supported, 700);
BSP_BOARD_AT(bsp_board_config, delayed_link_status, 704);
BSP_BOARD_AT(bsp_board_config, incremental_xcvr_poll_required, 705);
BSP_BOARD_AT(bsp_board_config, usb_console_supported, 706);
BSP_BOARD_AT(bsp_board_config, serdes_supported, 707);
BSP_BOARD_AT(bsp_board_config, wdt_supported, 708);
BSP_BOARD_AT(bsp_board_config, hbl_wireless_only_supported, 709);
BSP_BOARD_AT(bsp_board_config, cpu_type, 712);
BSP_BOARD_AT(bsp_board_config, fpga_type, 716);
BSP_BOARD_AT(bsp_board_config, stack_config, 720);
BSP_BOARD_AT(bsp_board_config, stack_compat, 724);
BSP_BOARD_AT(bsp_board_config, pdq, 728);
BSP_BOARD_AT(bsp_board_config, mcu_poe, 732);
BSP_BOARD_AT(bsp_board_config, internal_ifs, 736);
BSP_BOARD_AT(bsp_board_config, led, 740);
BSP_BOARD_AT(bsp_board_config, front_led, 744);
BSP_BOARD_AT(bsp_board_config, beacon_btn_signal, 748);
BSP_BOARD_AT(bsp_board_config, mode_btn_signal, 752);
BSP_BOARD_AT(bsp_board_config, temp_sensors, 760);
BSP_BOARD_AT(bsp_board_config, fans, 764);
BSP_BOARD_AT(bsp_board_config, eee, 768);
BSP_BOARD_AT(bsp_board_config, cpu_arch, 772);
BSP_BOARD_AT(bsp_board_config, post_mbist, 776);
BSP_BOARD_AT(bsp_board_config, volt_rails, 780);
BSP_BOARD_AT(bsp_board_config, debug_mgr_asic_info, 784);
BSP_BOARD_AT(bsp_board_config, default_socket_queue_depth, 788);
BSP_BOARD_AT(bsp_board_config, critical_socket_queue_depth, 790);
BSP_BOARD_AT(bsp_board_config, fan_table, 792);
BSP_BOARD_AT(bsp_board_config, fan_curve, 796);
BSP_BOARD_AT(bsp_board_config, ucsds, 800);
BSP_BOARD_AT(bsp_board_config, tvsense, 804);
BSP_BOARD_AT(bsp_board_config, thermal_register_values, 808);
BSP_BOARD_AT(bsp_board_config, use_fake_temp, 812);
BSP_BOARD_AT(bsp_board_config, asic_workaround, 816);
BSP_BOARD_AT(bsp_board_config, asic_sup_mdio_config, 820);
BSP_BOARD_AT(bsp_board_config, express_setup_supported, 824);
BSP_BOARD_AT(bsp_board_config, olvd_mbist_config, 828);
BSP_BOARD_AT(bsp_board_config, fep, 832);
BSP_BOARD_AT(bsp_board_config, fep_signal, 836);
BSP_BOARD_AT(bsp_board_config, platform_manager, 840);
BSP_BOARD_AT(bsp_board_config, mdc_freq_select, 848);
BSP_BOARD_AT(bsp_board_config, serdes_lane_tbl, 852);
BSP_BOARD_AT(bsp_board_config, all_uplink_ports_fixed, 884);
BSP_BOARD_AT(bsp_board_config, csr_nif_drain_workaround, 885);
BSP_BOARD_AT(bsp_board_config, csr_nif_errorcounter_workaround, 886);
BSP_BOARD_AT(bsp_board_config, csr_epf_slottable_workaround, 887);
BSP_BOARD_AT(bsp_board_config, force_epf_slottable_workaround, 888);
BSP_BOARD_AT(bsp_board_config, csr_skip_classic_or_cr_workarounds, 889);
BSP_BOARD_AT(bsp_board_config, breakout_lpn, 892);
BSP_BOARD_AT(bsp_board_config, fss_supported, 896);
BSP_BOARD_AT(bsp_board_config, downshift_supported, 897);
BSP_BOARD_AT(bsp_board_config, autonegmode_supported, 898);
BSP_BOARD_AT(bsp_board_config, deepbuffer_supported, 899);
BSP_BOARD_AT(bsp_board_config, i2c_device_info, 900);
BSP_BOARD_AT(bsp_board_config, total_i2c_busses, 904);
BSP_BOARD_AT(bsp_board_config, secureboot_support, 908);
BSP_BOARD_AT(bsp_board_config, sif_serdes_access_ch_tbl, 912);
BSP_BOARD_AT(bsp_board_config, eee_workaround_reqd, 916);
BSP_BOARD_AT(bsp_board_config, eee_status_workaround_reqd, 917);
BSP_BOARD_AT(bsp_board_config, macsec_caps, 920);
BSP_BOARD_AT(bsp_board_config, nat_supported, 924);
BSP_BOARD_AT(bsp_board_config, ptp, 928);
BSP_BOARD_AT(bsp_board_config, sdm_template_file, 932);
BSP_BOARD_AT(bsp_board_config, sif_serdes_si_tbl, 936);
BSP_BOARD_AT(bsp_board_config, sif_serdes_channel_reg_tbl, 940);
BSP_BOARD_AT(bsp_board_config, reserved_944, 944);
BSP_BOARD_AT(bsp_board_config, reset_objects, 1024);
BSP_BOARD_AT(bsp_board_config, default_serdes_reg_tbl, 1028);
BSP_BOARD_AT(bsp_board_config, repeater_access, 1032);
BSP_BOARD_AT(bsp_board_config, sif_cable_serdes_si, 1036);
BSP_BOARD_AT(bsp_board_config, console, 1040);
BSP_BOARD_AT(bsp_board_config, misc_drv_path, 1044);
BSP_BOARD_AT(bsp_board_config, mcntxt_support, 1124);
BSP_BOARD_AT(bsp_board_config, sfp_pre_power_on_delay, 1128);
BSP_BOARD_AT(bsp_board_config, mphy_gpio_map, 1132);
BSP_BOARD_AT(bsp_board_config, pelor_based_thermal_init_supported, 1136);
BSP_BOARD_AT(bsp_board_config, version_warning_required, 1140);
BSP_BOARD_AT(bsp_board_config, nru_burst_thresholds, 1144);
BSP_BOARD_AT(bsp_board_config, alarms, 1148);
BSP_BOARD_AT(bsp_board_config, num_i2c_adap, 1152);
BSP_BOARD_AT(bsp_board_config, serdes_init_required, 1156);
BSP_BOARD_AT(bsp_board_config, board_serdes_profile, 1160);
BSP_BOARD_AT(bsp_board_config, num_dims, 1161);
BSP_BOARD_AT(bsp_board_config, aux_pwr_signal, 1164);
BSP_BOARD_AT(bsp_board_config, i2c_ctrl_rst_required, 1168);
BSP_BOARD_AT(bsp_board_config, fpga_rst_required, 1172);

#undef BSP_BOARD_AT
#undef BSP_BOARD_SIZE
#undef BSP_BOARD_LAYOUT_ASSERT
