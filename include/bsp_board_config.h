// Board records of the board-support libraries: the board record, the FRU slot
// and FRU type records, the PTP line-card descriptor and the sub-records the
// board configuration reads (ASIC, stacking, PHY driver groups, environment,
// PoE, LEDs, PTP).
// The board-support libraries build these tables and the board configuration
// only reads them, so the layout is a binary interface: every field, gap and
// width below is fixed on the 32-bit ARM target (little-endian, natural
// alignment, 4-byte pointers), and the asserts at the end hold it there.
//
// Sub-records the board configuration only hands out by address are named by
// incomplete types.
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

// Sub-records the board configuration only hands out by address; their
// layout belongs to the code that reads them.
struct bsp_nif_debug_port_config;
struct bsp_i2c_device_info;
struct bsp_sif_serdes_access_ch;
struct bsp_sif_serdes_si;
struct bsp_sif_serdes_channel_reg;
struct bsp_mphy_gpio_map;

// ---- ASIC resources ---------------------------------------------------------

// Attribute record of a context; the three values belong to the
// forwarding-engine software.
typedef struct bsp_context_attr {
  uint16_t value_0;
  uint16_t value_2;
  uint8_t reserved_4[8];
  uint16_t value_12;
  uint8_t reserved_14[6];
} bsp_context_attr;

typedef struct bsp_context_record {
  const bsp_context_attr* priority;  // the priority context
  uint32_t num_other;
  const bsp_context_attr* other;  // num_other entries
} bsp_context_record;

typedef struct bsp_context_group {
  uint32_t asic_num;
  uint32_t reserved_4[2];
  const bsp_context_record* contexts;
  uint32_t reserved_16;
} bsp_context_group;

typedef struct bsp_macsec_caps {
  uint8_t max_cipher_suite;
  uint8_t max_num_txsc;
  uint8_t max_num_txsa;
  uint8_t max_num_rxsc;
  uint8_t max_num_rxsa;
} bsp_macsec_caps;

// Packet descriptor queue.
typedef struct bsp_pdq_entry {
  uint8_t lqnum;
  uint8_t reserved_1[3];
  uint8_t application;
  uint8_t reserved_5[3];
  uint8_t use;
  uint8_t reserved_9[3];
  uint8_t direction;
  uint8_t reserved_13[3];
  uint32_t buffers;
} bsp_pdq_entry;

typedef struct bsp_pdq_config {
  uint8_t count;
  uint8_t reserved_1[3];
  const bsp_pdq_entry* entries;
} bsp_pdq_config;

typedef struct bsp_internal_if_entry {
  uint8_t asic_num;
  uint8_t port_num;
  uint8_t reserved_2[2];
  uint32_t type;
  uint8_t num_queues;
  uint8_t reserved_9[3];
} bsp_internal_if_entry;

typedef struct bsp_internal_if {
  uint8_t count;
  uint8_t reserved_1[3];
  const bsp_internal_if_entry* entries;
} bsp_internal_if;

// One client's share of a static time-wheel entry.
typedef struct bsp_static_tw_client {
  uint8_t slots;
  uint8_t reserved_1[3];
  uint32_t data;
} bsp_static_tw_client;

// Static time-wheel entry; the table has no count, the caller indexes it.
typedef struct bsp_static_timewheel {
  bsp_static_tw_client epf0;
  bsp_static_tw_client epf1;
  bsp_static_tw_client epf_enq;
  bsp_static_tw_client esm;
  bsp_static_tw_client pbc;
} bsp_static_timewheel;

typedef struct bsp_nru_burst_threshold_entry {
  uint8_t asic;
  uint8_t nif_id;
  uint8_t burst_size_request;
  uint8_t burst_threshold;
} bsp_nru_burst_threshold_entry;

typedef struct bsp_nru_burst_threshold {
  uint8_t count;
  uint8_t reserved_1[3];
  const bsp_nru_burst_threshold_entry* entries;
} bsp_nru_burst_threshold;

// Energy-efficient-Ethernet settings of the board.
typedef struct bsp_eee_config {
  uint32_t asic_eee_mode;
  uint32_t phy_eee_mode;
} bsp_eee_config;

// ---- PHY driver groups ----------------------------------------------------------

// One PHY driver library of a group and what it can do.
typedef struct bsp_phy_driver_config {
  uint8_t gen_type;
  uint8_t reserved_1[3];
  uint32_t phy_mode;
  uint8_t id1;
  uint8_t id2;
  uint16_t mod_type;
  char path[80];  // file name of the PHY driver library
  uint32_t unload_required;
  uint32_t ucode_start_from_phyaddr_zero;
  uint32_t duplex_capability;
  uint32_t mdix_capability;
  uint8_t speed_capability;
  uint8_t reserved_109;
  uint8_t macsec_capable;
  uint8_t reserved_111;
  uint32_t eee_capable;
  uint8_t reserved_116[80];  // the PHY driver's own settings
  uint32_t downshift_capable;
  uint32_t autonegmode_capable;
  uint32_t asic_eee_mode;
  uint32_t phy_eee_mode;
  uint8_t is_mac_autoneg;
  uint8_t is_tbi_mode;
  uint8_t reserved_214[2];
  uint32_t serdes_mode;
  uint32_t mdio_param;
  const void* serdes_reg_tbl;  // layout belongs to the port-object libraries
  uint8_t static_ipg;
  uint8_t reserved_229[3];
  uint32_t autoneg_wa;
} bsp_phy_driver_config;

// PHY slots name their group by group_type.
typedef struct bsp_phy_driver_group {
  uint32_t group_type;
  uint8_t num_drivers;
  uint8_t reserved_5[3];
  const bsp_phy_driver_config* drivers;
} bsp_phy_driver_group;

// ---- Environment --------------------------------------------------------------

typedef struct bsp_temp_sensor {
  uint32_t sensor_id;
  uint32_t data;
} bsp_temp_sensor;

typedef struct bsp_temp_sensor_config {
  uint8_t count;
  uint8_t reserved_1[3];
  const bsp_temp_sensor* sensors;
} bsp_temp_sensor_config;

// Fans of the boards that list them on their own (the others count them in
// the PoE block).
typedef struct bsp_fan_config {
  uint8_t num_fans;
  uint8_t reserved_1[3];
  const device_access_desc* gpio;  // one per fan
  const uint32_t* led;             // one per fan
} bsp_fan_config;

// Hot-spot fan curve: its type and 24 constants.
typedef struct bsp_hotspot_curve {
  uint32_t fan_curve_hotspot_type;
  float delta_hspt_a_cold, delta_hspt_b_cold, delta_hspt_d_cold;
  float hspt_a_hot, hspt_b_hot, hspt_d_hot;
  float inlet_cold, inlet_hot;
  float m1, x1, c2, c3;
  float ms, xs, ys;
  float ma, xa, ya;
  float mb, xb, yb;
  float md, xd, yd;
} bsp_hotspot_curve;

// Normal and alternative fan speed entries; poe_load is the PoE load the
// entry applies from.
typedef struct bsp_fan_speed_entry {
  int16_t tamb_lo;
  int16_t tamb_hi;
  uint8_t duty_cycle;
  uint8_t reserved_5[3];
  uint32_t poe_load;
  uint32_t fan_rpm;
} bsp_fan_speed_entry;

typedef struct bsp_fan_reference_entry {
  uint8_t reference_dutycycle;
  uint8_t reference_offset;
} bsp_fan_reference_entry;

typedef struct bsp_fan_speed_table {
  const bsp_fan_speed_entry* normal;
  const bsp_fan_speed_entry* alt;
  const bsp_fan_reference_entry* reference;
  uint8_t num_normal;
  uint8_t num_alt;
  uint8_t num_reference;
  uint8_t reserved_15;
  uint32_t min_poe_load;  // 0: not set
  uint32_t max_poe_load;  // 0: not set
  uint8_t normal_fancurve_dep_on_poe;
  uint8_t alt_fancurve_dep_on_poe;
  uint8_t reserved_26[2];
} bsp_fan_speed_table;

// Fan control and thermal block.
typedef struct bsp_fan_table_config {
  uint32_t thermal_feature_access_type;
  const bsp_hotspot_curve* hotspot_curve;
  const bsp_fan_speed_table* fan_speed_table;
  uint8_t fan_table_supported;
  uint8_t reserved_13;
  uint16_t max_zemra_temp;
  uint16_t min_zemra_temp;
  uint8_t reserved_18[2];
} bsp_fan_table_config;

typedef struct bsp_fan_curve_config {
  uint32_t fan_inlet_cold;
  uint32_t fan_pwm_cold;
  uint32_t fan_mmult;
  uint32_t fan_mdiv;
  uint32_t fan_xconst;
  uint32_t fan_yconst;
} bsp_fan_curve_config;

typedef struct bsp_ucsds_config {
  uint32_t ucsds_m;
  uint32_t ucsds_y;
} bsp_ucsds_config;

// Raw sensor register value and a second word in, temperature out.
typedef uint32_t (*bsp_temp_conversion_fn)(uint32_t raw, uint32_t arg);

typedef struct bsp_tvsense_config {
  uint32_t tvsense_status_reg_access_type;
  bsp_temp_conversion_fn convert;
} bsp_tvsense_config;

// A voltage rail as the margining code sees it (board rails and the rail of a
// FRU module type share this head).
typedef struct bsp_volt_rail {
  const char* name;
  uint8_t pm_bus;
  uint8_t dev_addr;
  uint8_t v_max;
  int8_t v_min;
  uint8_t page;
  uint8_t reserved_9[3];
  uint32_t v_scaled;
  uint8_t marginable;
  uint8_t reserved_17[3];
} bsp_volt_rail;

typedef struct bsp_volt_rail_entry {
  bsp_volt_rail rail;
  uint32_t attrib;
  uint32_t adm_monitor;
  uint32_t access_type;
  uint32_t io_expander;  // non-zero: margined through an I/O expander
  uint32_t chip_info;    // non-zero: margined through a chip controller
  uint8_t num_chip;
  uint8_t reserved_41[3];
  uint32_t chip_value;
  uint32_t vm_low[9];
  uint32_t vm_high[9];
  uint8_t set_margin;
  uint8_t reserved_121[3];
} bsp_volt_rail_entry;

typedef struct bsp_volt_rail_config {
  uint8_t count;
  uint8_t reserved_1[3];
  const bsp_volt_rail_entry* rails;
} bsp_volt_rail_config;

// Power-supply wattage record.
typedef struct bsp_fep_wattage {
  uint32_t supported_fep_watts;
  uint16_t total_supported_fep_watts;
  uint8_t reserved_6[2];
} bsp_fep_wattage;

// One group of power-supply descriptors; each names its power supply in its
// instance byte.
typedef struct bsp_fep_group {
  uint8_t count;
  uint8_t reserved_1[3];
  const device_access_desc* descs;
  uint32_t reserved_8;
} bsp_fep_group;

// Front-end power-supply block: five descriptor groups of 24 bytes each; the
// first group's leading words hold the block-wide settings.
typedef struct bsp_fep_config {
  uint32_t fep_feature_access_type;
  const char* fixed_pid;  // fixed power-supply product id, "" when none
  const bsp_fep_wattage* wattage;
  bsp_fep_group eeprom;
  uint32_t reserved_24[3];
  bsp_fep_group pmbus;
  uint32_t reserved_48[3];
  bsp_fep_group signal;
  uint32_t reserved_72[3];
  bsp_fep_group i2c_mux;
  uint32_t reserved_96[3];
  bsp_fep_group loadshed;
} bsp_fep_config;

typedef struct bsp_fep_signal_pair {
  uint32_t key;
  uint32_t value;
} bsp_fep_signal_pair;

// Power-supply signal table, indexed by signal group; no count.
typedef struct bsp_fep_signal_config {
  uint8_t reserved_0;
  uint8_t count;
  uint8_t reserved_2[10];
  const bsp_fep_signal_pair* pairs;
} bsp_fep_signal_config;

typedef struct bsp_alarm_item {
  uint8_t id;
  uint8_t reserved_1[3];
  uint32_t data;
} bsp_alarm_item;

typedef struct bsp_alarm_group {
  uint32_t key;
  uint8_t count;
  uint8_t reserved_5[3];
  const bsp_alarm_item* items;
} bsp_alarm_group;

typedef struct bsp_alarm_config {
  uint8_t count;
  uint8_t reserved_1[3];
  const bsp_alarm_group* groups;
} bsp_alarm_config;

// Console block: five descriptors.
typedef struct bsp_console_config {
  device_access_desc desc[5];
} bsp_console_config;

// Reset object table entry; the table has no count.
typedef struct bsp_reset_object {
  uint32_t object_type;
  device_access_desc desc;
} bsp_reset_object;

typedef struct bsp_platform_manager_config {
  uint32_t thermal_supported;
  uint32_t fep_supported;
  uint32_t beacon_led_supported;
  uint32_t multi_airflow_fan_supported;
} bsp_platform_manager_config;

// Repeater access record, copied whole to the host.
typedef struct bsp_repeater_access {
  uint32_t value_0;
  uint32_t value_4;
  uint32_t value_8;
  uint8_t value_12;
  uint8_t reserved_13[3];
  uint32_t value_16;
  uint32_t value_20;
  uint32_t value_24;
  uint32_t value_28;
} bsp_repeater_access;

// ---- PoE and MCUs ------------------------------------------------------------------

// A PoE microcontroller and the ports it serves; its I2C access in desc.
typedef struct bsp_mcu_config {
  uint32_t hw_type;
  uint8_t reserved_4;
  uint8_t num_ports;
  uint8_t start_port;  // first port served
  uint8_t reserved_7;
  device_access_desc desc;
  uint32_t reserved_44;
} bsp_mcu_config;

typedef struct bsp_mcu_state {
  uint8_t verify_i2c_state;
  uint8_t reserved_1[3];
  uint32_t state_type;
  union {
    uint8_t gpio_port;
    uint32_t fpga_reg_offset;  // when the state lives in an FPGA
  };
  uint32_t fpga_reg_mask;
} bsp_mcu_state;

#define BSP_MCU_UCODE_IMAGE_NAME_SIZE 64

// MCU firmware record. The board configuration may rewrite the image name.
typedef struct bsp_mcu_ucode {
  uint8_t reserved_0[80];
  uint32_t system_type;
  uint8_t device_id;
  uint8_t device_rev;
  char image_name[BSP_MCU_UCODE_IMAGE_NAME_SIZE];
} bsp_mcu_ucode;

// PoE and MCU block.
typedef struct bsp_poe_config {
  uint8_t num_mcus;
  uint8_t reserved_1[3];
  const bsp_mcu_config* mcus;
  uint32_t ilp_supported;
  uint8_t sensing_supported;
  uint8_t policing_supported;
  uint8_t reserved_14[2];
  uint32_t vpow_supported;
  uint32_t vpowplus_supported;
  uint32_t fast_poe_supported;
  uint32_t stkpwr_supported;
  uint8_t rps_supported;
  uint8_t reserved_33[3];
  uint8_t num_fans;
  uint8_t skip_set_fan_speed;
  uint8_t reserved_38[6];
  uint32_t min_pwr_required;
  uint8_t ilp_num_ports;
  uint8_t reserved_49[3];
  const uint8_t* poe_port_to_lpn;  // entry p - 1: port number of PoE port p
  const bsp_mcu_state* mcu_state;
  bsp_mcu_ucode* mcu_ucode;
  uint32_t max_poe_pwr_limit;
} bsp_poe_config;

// ---- LEDs ----------------------------------------------------------------------------

typedef struct bsp_led_config {
  uint8_t reserved_0;
  uint8_t green_led_num;
  uint8_t amber_led_num;
  uint8_t reserved_3;
  uint32_t led_polarity;
  uint32_t led_mode;                         // handed to the PHY drivers
  uint32_t mode_btn_access;                  // 1: GPIO, 2: FPGA
  uint32_t bc_ports_all_up_led_state;        // 0: use 2
  uint32_t bc_ports_partially_up_led_state;  // 0: use 5
  uint8_t asic_num_leds;
  uint8_t asic_green_led_num;
  uint8_t asic_amber_led_num;
  uint8_t reserved_27;
  uint32_t asic_led_polarity;
  uint32_t reserved_32;
  uint8_t led_cntrl_asic_valid;
  uint8_t led_cntrl_asic_num;
  uint8_t asic_led_gpio;
  uint8_t asic_led_gpio_valid;
  uint64_t asic_led_shift_clk_div;
  uint64_t asic_led_interval_cnt;
} bsp_led_config;

// Access type of a front LED driven by the ASIC LED controller.
#define BSP_FRONT_LED_ASIC 9u

typedef struct bsp_front_led_asic {
  uint32_t asic_num;
  uint8_t asic_led_offset;
  uint8_t reserved_5[3];
  uint32_t subled[2];  // sub-LED ids
  uint8_t num_subled;
  uint8_t reserved_17[3];
} bsp_front_led_asic;

typedef struct bsp_front_led_entry {
  uint32_t led_id;
  uint32_t access_type;  // BSP_FRONT_LED_ASIC, or how desc is reached
  union {
    device_access_desc desc;
    bsp_front_led_asic asic;
  };
  uint32_t polarity;
} bsp_front_led_entry;

typedef struct bsp_front_led_global {
  uint32_t asic_num;
  uint32_t shift_clk_div;
  uint32_t interval_cnt;
} bsp_front_led_global;

typedef struct bsp_front_led_config {
  uint8_t count;
  uint8_t reserved_1[3];
  const bsp_front_led_entry* entries;
  const bsp_front_led_global* global;
} bsp_front_led_config;

// ---- PTP, SDM --------------------------------------------------------------------------

// PTP settings of a board or of a line-card type.
typedef struct bsp_ptp_config {
  uint32_t ptp_supported;
  uint32_t reserved_4;
  uint32_t ts_read_timer_value[2];
  uint32_t ptp_data_swap_required;
  uint32_t use_internal_sync;
  uint32_t port_ptp_capable;  // ports that are not NIF ports
  uint8_t max_ofld_mon_cnt;
  uint8_t reserved_29[3];
} bsp_ptp_config;

// Latencies by speed code, in the order 100M, 1G, 2.5G, 5G, 10G, 25G, 40G and
// speed code 256.
typedef struct bsp_ptp_latency {
  uint16_t latency[8];
} bsp_ptp_latency;

// Latency of one port of a PTP line card.
typedef struct bsp_ptp_port_latency {
  uint32_t reserved_0;
  bsp_ptp_latency latency;
} bsp_ptp_port_latency;

typedef struct bsp_sdm_template_file {
  const char* file;
} bsp_sdm_template_file;

// One I2C bus's timing: three u16, the second the bus clock setting, the last
// the SDA hold time.
typedef struct bsp_i2c_timing {
  uint16_t reserved_0;
  uint16_t clock_setting;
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

// Per-stack-port signal-integrity update (stack ports 0 and 1): for each
// direction the SIF lanes the update walks, pairs {row, SIF port} ended by a
// row of 0xDEADBEEF; a null list updates no lane of that direction.
typedef struct bsp_sif_cable_si_update {
  const uint32_t* lanes[2];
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
  const bsp_volt_rail* volt_rail;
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
  const bsp_ptp_config* ptp_config;
  const bsp_ptp_port_latency* port_latencies;  // entry n - 1 for port n; no count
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
  const bsp_context_group* context_groups;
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
  const bsp_phy_driver_group* phy_driver_groups;
  const bsp_i2c_timing* i2c_timing;
  uint32_t max_switches_in_stack;
  uint8_t pre_keswin_stacking_not_supported;
  uint8_t reserved_685[3];
  uint32_t mcu_supported;
  uint8_t timewheel_config_supported;
  uint8_t static_timewheel_supported;
  uint8_t reserved_694[2];
  const bsp_static_timewheel* static_timewheel;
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
  const bsp_pdq_config* pdq;
  const bsp_poe_config* mcu_poe;
  const bsp_internal_if* internal_ifs;
  const bsp_led_config* led;
  const bsp_front_led_config* front_led;
  uint32_t beacon_btn_signal;
  uint32_t mode_btn_signal;
  uint32_t mode_btn_led_signal;
  const bsp_temp_sensor_config* temp_sensors;
  const bsp_fan_config* fans;
  const bsp_eee_config* eee;
  const uint32_t* cpu_arch;
  const uint32_t* post_mbist;
  const bsp_volt_rail_config* volt_rails;
  uint32_t debug_mgr_asic_info;
  uint16_t default_socket_queue_depth;
  uint16_t critical_socket_queue_depth;
  const bsp_fan_table_config* fan_table;
  const bsp_fan_curve_config* fan_curve;
  const bsp_ucsds_config* ucsds;
  const bsp_tvsense_config* tvsense;
  uint32_t thermal_register_values;
  uint8_t use_fake_temp;
  uint8_t reserved_813[3];
  uint32_t asic_workaround;
  uint32_t asic_sup_mdio_config;
  uint8_t express_setup_supported;
  uint8_t reserved_825[3];
  uint32_t olvd_mbist_config;
  const bsp_fep_config* fep;
  const bsp_fep_signal_config* fep_signal;
  const bsp_platform_manager_config* platform_manager;
  const void* reserved_844;
  uint32_t mdc_freq_select;            // readers take its low byte
  const uint32_t* serdes_lane_tbl[8];  // per ASIC (below num_asics), indexed by lane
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
  const bsp_macsec_caps* macsec_caps;
  const uint32_t* nat_supported;  // first word: the flag
  const bsp_ptp_config* ptp;
  const bsp_sdm_template_file* sdm_template_file;
  const struct bsp_sif_serdes_si* sif_serdes_si_tbl;
  const struct bsp_sif_serdes_channel_reg* sif_serdes_channel_reg_tbl;
  uint8_t reserved_944[80];
  const bsp_reset_object* reset_objects;
  const void* default_serdes_reg_tbl;  // layout belongs to the port-object libraries
  const bsp_repeater_access* repeater_access;
  const bsp_sif_cable_serdes_si* sif_cable_serdes_si;
  const bsp_console_config* console;
  char misc_drv_path[80];
  uint8_t mcntxt_support;
  uint8_t reserved_1125[3];
  uint32_t sfp_pre_power_on_delay;
  const struct bsp_mphy_gpio_map* mphy_gpio_map;
  uint8_t pelor_based_thermal_init_supported;
  uint8_t reserved_1137[3];
  uint32_t version_warning_required;
  const bsp_nru_burst_threshold* nru_burst_thresholds;
  const bsp_alarm_config* alarms;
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
BSP_BOARD_AT(bsp_i2c_timing, clock_setting, 2);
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
BSP_BOARD_AT(bsp_sif_cable_si_update, lanes[1], 4);
BSP_BOARD_AT(bsp_sif_cable_serdes_si, entries, 0);
BSP_BOARD_AT(bsp_sif_cable_serdes_si, updates, 4);

BSP_BOARD_SIZE(bsp_context_attr, 20);
BSP_BOARD_AT(bsp_context_attr, value_2, 2);
BSP_BOARD_AT(bsp_context_attr, value_12, 12);
BSP_BOARD_AT(bsp_context_record, num_other, 4);
BSP_BOARD_AT(bsp_context_record, other, 8);
BSP_BOARD_SIZE(bsp_context_group, 20);
BSP_BOARD_AT(bsp_context_group, contexts, 12);
BSP_BOARD_AT(bsp_macsec_caps, max_num_rxsa, 4);
BSP_BOARD_SIZE(bsp_pdq_entry, 20);
BSP_BOARD_AT(bsp_pdq_entry, application, 4);
BSP_BOARD_AT(bsp_pdq_entry, use, 8);
BSP_BOARD_AT(bsp_pdq_entry, direction, 12);
BSP_BOARD_AT(bsp_pdq_entry, buffers, 16);
BSP_BOARD_AT(bsp_pdq_config, entries, 4);
BSP_BOARD_SIZE(bsp_internal_if_entry, 12);
BSP_BOARD_AT(bsp_internal_if_entry, port_num, 1);
BSP_BOARD_AT(bsp_internal_if_entry, type, 4);
BSP_BOARD_AT(bsp_internal_if_entry, num_queues, 8);
BSP_BOARD_AT(bsp_internal_if, entries, 4);
BSP_BOARD_SIZE(bsp_static_timewheel, 40);
BSP_BOARD_AT(bsp_static_timewheel, epf1, 8);
BSP_BOARD_AT(bsp_static_timewheel, epf_enq, 16);
BSP_BOARD_AT(bsp_static_timewheel, esm, 24);
BSP_BOARD_AT(bsp_static_timewheel, pbc, 32);
BSP_BOARD_AT(bsp_static_tw_client, data, 4);
BSP_BOARD_SIZE(bsp_nru_burst_threshold_entry, 4);
BSP_BOARD_AT(bsp_nru_burst_threshold, entries, 4);
BSP_BOARD_AT(bsp_eee_config, phy_eee_mode, 4);

BSP_BOARD_SIZE(bsp_phy_driver_config, 236);
BSP_BOARD_AT(bsp_phy_driver_config, phy_mode, 4);
BSP_BOARD_AT(bsp_phy_driver_config, id1, 8);
BSP_BOARD_AT(bsp_phy_driver_config, id2, 9);
BSP_BOARD_AT(bsp_phy_driver_config, mod_type, 10);
BSP_BOARD_AT(bsp_phy_driver_config, path, 12);
BSP_BOARD_AT(bsp_phy_driver_config, unload_required, 92);
BSP_BOARD_AT(bsp_phy_driver_config, ucode_start_from_phyaddr_zero, 96);
BSP_BOARD_AT(bsp_phy_driver_config, duplex_capability, 100);
BSP_BOARD_AT(bsp_phy_driver_config, mdix_capability, 104);
BSP_BOARD_AT(bsp_phy_driver_config, speed_capability, 108);
BSP_BOARD_AT(bsp_phy_driver_config, macsec_capable, 110);
BSP_BOARD_AT(bsp_phy_driver_config, eee_capable, 112);
BSP_BOARD_AT(bsp_phy_driver_config, downshift_capable, 196);
BSP_BOARD_AT(bsp_phy_driver_config, autonegmode_capable, 200);
BSP_BOARD_AT(bsp_phy_driver_config, asic_eee_mode, 204);
BSP_BOARD_AT(bsp_phy_driver_config, phy_eee_mode, 208);
BSP_BOARD_AT(bsp_phy_driver_config, is_mac_autoneg, 212);
BSP_BOARD_AT(bsp_phy_driver_config, is_tbi_mode, 213);
BSP_BOARD_AT(bsp_phy_driver_config, serdes_mode, 216);
BSP_BOARD_AT(bsp_phy_driver_config, mdio_param, 220);
BSP_BOARD_AT(bsp_phy_driver_config, serdes_reg_tbl, 224);
BSP_BOARD_AT(bsp_phy_driver_config, static_ipg, 228);
BSP_BOARD_AT(bsp_phy_driver_config, autoneg_wa, 232);
BSP_BOARD_SIZE(bsp_phy_driver_group, 12);
BSP_BOARD_AT(bsp_phy_driver_group, num_drivers, 4);
BSP_BOARD_AT(bsp_phy_driver_group, drivers, 8);

BSP_BOARD_SIZE(bsp_temp_sensor, 8);
BSP_BOARD_AT(bsp_temp_sensor_config, sensors, 4);
BSP_BOARD_AT(bsp_fan_config, gpio, 4);
BSP_BOARD_AT(bsp_fan_config, led, 8);
BSP_BOARD_SIZE(bsp_hotspot_curve, 100);
BSP_BOARD_AT(bsp_hotspot_curve, delta_hspt_a_cold, 4);
BSP_BOARD_AT(bsp_hotspot_curve, inlet_cold, 28);
BSP_BOARD_AT(bsp_hotspot_curve, m1, 36);
BSP_BOARD_AT(bsp_hotspot_curve, ms, 52);
BSP_BOARD_AT(bsp_hotspot_curve, yd, 96);
BSP_BOARD_SIZE(bsp_fan_speed_entry, 16);
BSP_BOARD_AT(bsp_fan_speed_entry, tamb_hi, 2);
BSP_BOARD_AT(bsp_fan_speed_entry, duty_cycle, 4);
BSP_BOARD_AT(bsp_fan_speed_entry, poe_load, 8);
BSP_BOARD_AT(bsp_fan_speed_entry, fan_rpm, 12);
BSP_BOARD_SIZE(bsp_fan_reference_entry, 2);
BSP_BOARD_AT(bsp_fan_speed_table, alt, 4);
BSP_BOARD_AT(bsp_fan_speed_table, reference, 8);
BSP_BOARD_AT(bsp_fan_speed_table, num_normal, 12);
BSP_BOARD_AT(bsp_fan_speed_table, num_alt, 13);
BSP_BOARD_AT(bsp_fan_speed_table, num_reference, 14);
BSP_BOARD_AT(bsp_fan_speed_table, min_poe_load, 16);
BSP_BOARD_AT(bsp_fan_speed_table, max_poe_load, 20);
BSP_BOARD_AT(bsp_fan_speed_table, normal_fancurve_dep_on_poe, 24);
BSP_BOARD_AT(bsp_fan_speed_table, alt_fancurve_dep_on_poe, 25);
BSP_BOARD_AT(bsp_fan_table_config, hotspot_curve, 4);
BSP_BOARD_AT(bsp_fan_table_config, fan_speed_table, 8);
BSP_BOARD_AT(bsp_fan_table_config, fan_table_supported, 12);
BSP_BOARD_AT(bsp_fan_table_config, max_zemra_temp, 14);
BSP_BOARD_AT(bsp_fan_table_config, min_zemra_temp, 16);
BSP_BOARD_SIZE(bsp_fan_curve_config, 24);
BSP_BOARD_AT(bsp_ucsds_config, ucsds_y, 4);
BSP_BOARD_AT(bsp_tvsense_config, convert, 4);
BSP_BOARD_SIZE(bsp_volt_rail, 20);
BSP_BOARD_AT(bsp_volt_rail, pm_bus, 4);
BSP_BOARD_AT(bsp_volt_rail, dev_addr, 5);
BSP_BOARD_AT(bsp_volt_rail, v_max, 6);
BSP_BOARD_AT(bsp_volt_rail, v_min, 7);
BSP_BOARD_AT(bsp_volt_rail, page, 8);
BSP_BOARD_AT(bsp_volt_rail, v_scaled, 12);
BSP_BOARD_AT(bsp_volt_rail, marginable, 16);
BSP_BOARD_SIZE(bsp_volt_rail_entry, 124);
BSP_BOARD_AT(bsp_volt_rail_entry, attrib, 20);
BSP_BOARD_AT(bsp_volt_rail_entry, adm_monitor, 24);
BSP_BOARD_AT(bsp_volt_rail_entry, access_type, 28);
BSP_BOARD_AT(bsp_volt_rail_entry, io_expander, 32);
BSP_BOARD_AT(bsp_volt_rail_entry, chip_info, 36);
BSP_BOARD_AT(bsp_volt_rail_entry, num_chip, 40);
BSP_BOARD_AT(bsp_volt_rail_entry, chip_value, 44);
BSP_BOARD_AT(bsp_volt_rail_entry, vm_low, 48);
BSP_BOARD_AT(bsp_volt_rail_entry, vm_high, 84);
BSP_BOARD_AT(bsp_volt_rail_entry, set_margin, 120);
BSP_BOARD_AT(bsp_volt_rail_config, rails, 4);
BSP_BOARD_AT(bsp_fep_wattage, total_supported_fep_watts, 4);
BSP_BOARD_SIZE(bsp_fep_group, 12);
BSP_BOARD_SIZE(bsp_fep_config, 120);
BSP_BOARD_AT(bsp_fep_config, fixed_pid, 4);
BSP_BOARD_AT(bsp_fep_config, wattage, 8);
BSP_BOARD_AT(bsp_fep_config, eeprom, 12);
BSP_BOARD_AT(bsp_fep_config, eeprom.descs, 16);
BSP_BOARD_AT(bsp_fep_config, pmbus, 36);
BSP_BOARD_AT(bsp_fep_config, pmbus.descs, 40);
BSP_BOARD_AT(bsp_fep_config, signal, 60);
BSP_BOARD_AT(bsp_fep_config, signal.descs, 64);
BSP_BOARD_AT(bsp_fep_config, i2c_mux, 84);
BSP_BOARD_AT(bsp_fep_config, i2c_mux.descs, 88);
BSP_BOARD_AT(bsp_fep_config, loadshed, 108);
BSP_BOARD_AT(bsp_fep_config, loadshed.descs, 112);
BSP_BOARD_SIZE(bsp_fep_signal_config, 16);
BSP_BOARD_AT(bsp_fep_signal_config, count, 1);
BSP_BOARD_AT(bsp_fep_signal_config, pairs, 12);
BSP_BOARD_SIZE(bsp_alarm_item, 8);
BSP_BOARD_AT(bsp_alarm_item, data, 4);
BSP_BOARD_SIZE(bsp_alarm_group, 12);
BSP_BOARD_AT(bsp_alarm_group, count, 4);
BSP_BOARD_AT(bsp_alarm_group, items, 8);
BSP_BOARD_AT(bsp_alarm_config, groups, 4);
BSP_BOARD_SIZE(bsp_console_config, 180);
BSP_BOARD_SIZE(bsp_reset_object, 40);
BSP_BOARD_AT(bsp_reset_object, desc, 4);
BSP_BOARD_AT(bsp_platform_manager_config, fep_supported, 4);
BSP_BOARD_AT(bsp_platform_manager_config, beacon_led_supported, 8);
BSP_BOARD_AT(bsp_platform_manager_config, multi_airflow_fan_supported, 12);
BSP_BOARD_SIZE(bsp_repeater_access, 32);
BSP_BOARD_AT(bsp_repeater_access, value_12, 12);
BSP_BOARD_AT(bsp_repeater_access, value_16, 16);
BSP_BOARD_AT(bsp_repeater_access, value_28, 28);

BSP_BOARD_SIZE(bsp_mcu_config, 48);
BSP_BOARD_AT(bsp_mcu_config, num_ports, 5);
BSP_BOARD_AT(bsp_mcu_config, start_port, 6);
BSP_BOARD_AT(bsp_mcu_config, desc, 8);
BSP_BOARD_AT(bsp_mcu_config, desc.device_address, 17);
BSP_BOARD_AT(bsp_mcu_config, desc.is_i2c_device_mux, 18);
BSP_BOARD_AT(bsp_mcu_config, desc.i2c_bus, 20);
BSP_BOARD_AT(bsp_mcu_config, desc.i2c_channel, 21);
BSP_BOARD_AT(bsp_mcu_config, desc.i2c_addr, 22);
BSP_BOARD_SIZE(bsp_mcu_state, 16);
BSP_BOARD_AT(bsp_mcu_state, state_type, 4);
BSP_BOARD_AT(bsp_mcu_state, gpio_port, 8);
BSP_BOARD_AT(bsp_mcu_state, fpga_reg_offset, 8);
BSP_BOARD_AT(bsp_mcu_state, fpga_reg_mask, 12);
BSP_BOARD_AT(bsp_mcu_ucode, system_type, 80);
BSP_BOARD_AT(bsp_mcu_ucode, device_id, 84);
BSP_BOARD_AT(bsp_mcu_ucode, device_rev, 85);
BSP_BOARD_AT(bsp_mcu_ucode, image_name, 86);
BSP_BOARD_SIZE(bsp_poe_config, 68);
BSP_BOARD_AT(bsp_poe_config, mcus, 4);
BSP_BOARD_AT(bsp_poe_config, ilp_supported, 8);
BSP_BOARD_AT(bsp_poe_config, sensing_supported, 12);
BSP_BOARD_AT(bsp_poe_config, policing_supported, 13);
BSP_BOARD_AT(bsp_poe_config, vpow_supported, 16);
BSP_BOARD_AT(bsp_poe_config, vpowplus_supported, 20);
BSP_BOARD_AT(bsp_poe_config, fast_poe_supported, 24);
BSP_BOARD_AT(bsp_poe_config, stkpwr_supported, 28);
BSP_BOARD_AT(bsp_poe_config, rps_supported, 32);
BSP_BOARD_AT(bsp_poe_config, num_fans, 36);
BSP_BOARD_AT(bsp_poe_config, skip_set_fan_speed, 37);
BSP_BOARD_AT(bsp_poe_config, min_pwr_required, 44);
BSP_BOARD_AT(bsp_poe_config, ilp_num_ports, 48);
BSP_BOARD_AT(bsp_poe_config, poe_port_to_lpn, 52);
BSP_BOARD_AT(bsp_poe_config, mcu_state, 56);
BSP_BOARD_AT(bsp_poe_config, mcu_ucode, 60);
BSP_BOARD_AT(bsp_poe_config, max_poe_pwr_limit, 64);

BSP_BOARD_SIZE(bsp_led_config, 56);
BSP_BOARD_AT(bsp_led_config, green_led_num, 1);
BSP_BOARD_AT(bsp_led_config, amber_led_num, 2);
BSP_BOARD_AT(bsp_led_config, led_polarity, 4);
BSP_BOARD_AT(bsp_led_config, led_mode, 8);
BSP_BOARD_AT(bsp_led_config, mode_btn_access, 12);
BSP_BOARD_AT(bsp_led_config, bc_ports_all_up_led_state, 16);
BSP_BOARD_AT(bsp_led_config, bc_ports_partially_up_led_state, 20);
BSP_BOARD_AT(bsp_led_config, asic_num_leds, 24);
BSP_BOARD_AT(bsp_led_config, asic_green_led_num, 25);
BSP_BOARD_AT(bsp_led_config, asic_amber_led_num, 26);
BSP_BOARD_AT(bsp_led_config, asic_led_polarity, 28);
BSP_BOARD_AT(bsp_led_config, led_cntrl_asic_valid, 36);
BSP_BOARD_AT(bsp_led_config, led_cntrl_asic_num, 37);
BSP_BOARD_AT(bsp_led_config, asic_led_gpio, 38);
BSP_BOARD_AT(bsp_led_config, asic_led_gpio_valid, 39);
BSP_BOARD_AT(bsp_led_config, asic_led_shift_clk_div, 40);
BSP_BOARD_AT(bsp_led_config, asic_led_interval_cnt, 48);
BSP_BOARD_SIZE(bsp_front_led_entry, 48);
BSP_BOARD_AT(bsp_front_led_entry, access_type, 4);
BSP_BOARD_AT(bsp_front_led_entry, desc, 8);
BSP_BOARD_AT(bsp_front_led_entry, asic.asic_num, 8);
BSP_BOARD_AT(bsp_front_led_entry, asic.asic_led_offset, 12);
BSP_BOARD_AT(bsp_front_led_entry, asic.subled, 16);
BSP_BOARD_AT(bsp_front_led_entry, asic.num_subled, 24);
BSP_BOARD_AT(bsp_front_led_entry, polarity, 44);
BSP_BOARD_SIZE(bsp_front_led_global, 12);
BSP_BOARD_AT(bsp_front_led_config, entries, 4);
BSP_BOARD_AT(bsp_front_led_config, global, 8);

BSP_BOARD_SIZE(bsp_ptp_config, 32);
BSP_BOARD_AT(bsp_ptp_config, ts_read_timer_value, 8);
BSP_BOARD_AT(bsp_ptp_config, ptp_data_swap_required, 16);
BSP_BOARD_AT(bsp_ptp_config, use_internal_sync, 20);
BSP_BOARD_AT(bsp_ptp_config, port_ptp_capable, 24);
BSP_BOARD_AT(bsp_ptp_config, max_ofld_mon_cnt, 28);
BSP_BOARD_SIZE(bsp_ptp_latency, 16);
BSP_BOARD_SIZE(bsp_ptp_port_latency, 20);
BSP_BOARD_AT(bsp_ptp_port_latency, latency, 4);

BSP_BOARD_SIZE(bsp_fru_type_config, 28);
BSP_BOARD_AT(bsp_fru_type_config, fru_id, 0);
BSP_BOARD_AT(bsp_fru_type_config, led_hotswappable, 2);
BSP_BOARD_AT(bsp_fru_type_config, olvd_csr_support, 3);
BSP_BOARD_AT(bsp_fru_type_config, num_ports, 4);
BSP_BOARD_AT(bsp_fru_type_config, ports, 8);
BSP_BOARD_AT(bsp_fru_type_config, volt_rail, 12);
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
BSP_BOARD_AT(ptp_lc_desc, port_latencies, 16);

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
BSP_BOARD_AT(bsp_board_config, mode_btn_led_signal, 756);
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
