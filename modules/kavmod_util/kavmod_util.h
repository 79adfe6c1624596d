// libkavmod_util: the module utilities of the modular chassis. I2C adapters and
// client devices, the supervisor's CPLD and the slots' PCI paths; IDPROM
// reading (line cards, local and remote supervisor, the inventory cache);
// voltage margining of a card's supply rails and voltage readings; the
// environmental sensors of a card; the failure-log constants of the platform.
#pragma once
#include <stddef.h>

#include "kavmod_portmap.h"
#include "kavmod_sup.h"
#include "zemra_types.h"

#ifdef __cplusplus
extern "C" {
#endif

// ---- I2C, CPLD and PCI access -------------------------------------------------

// CPLD driver requests ("/dev/cpld").
#define KAVMOD_CPLD_VERSION 0x80147A81u     // kavmod_cpld_version out
#define KAVMOD_CPLD_SUP_STATUS 0x80057A85u  // kavmod_cpld_sup_status out
#define KAVMOD_CPLD_REG_RDWR 0x7ADFu        // kavmod_cpld_reg_req in/out
#define KAVMOD_CPLD_REMOTE_SCRATCH 0x7ADDu  // kavmod_remote_sup_info out
#define KAVMOD_CPLD_VM_REQUEST 0x40107AB0u  // kavmod_vm_request in (see kavmodslot_util.h)

typedef struct kavmod_cpld_version {
  u32 word[3];
  u32 board_subtype;
  u32 reserved;
} kavmod_cpld_version;

typedef struct kavmod_cpld_sup_status {
  u8 bytes[4];
  u8 sup_slot;  // this supervisor's slot number
} kavmod_cpld_sup_status;

// A board-CPLD register access.
typedef struct kavmod_cpld_reg_req {
  u8 reg_id;
  u8 op;  // 1 write, 0 read
  u8 pad[2];
  u32 offset;
  u64 value;  // written on a write, returned on a read
} kavmod_cpld_reg_req;

// What the remote supervisor's CPLD scratch registers hold of its IDPROM.
typedef struct kavmod_remote_sup_info {
  char product_id[20];  // not NUL-terminated when 20 long
  u8 ctrl_type[2];      // big-endian
  u8 hw_ver[2];         // big-endian
  char serial[11];
  u8 pad0[5];
  u8 cpld_ver[4];
  u8 reserved[16];
} kavmod_remote_sup_info;

#ifdef __cplusplus
static_assert(sizeof(kavmod_cpld_version) == 20 && offsetof(kavmod_cpld_version, board_subtype) == 12,
              "CPLD version");
static_assert(sizeof(kavmod_cpld_sup_status) == 5 && offsetof(kavmod_cpld_sup_status, sup_slot) == 4,
              "card status");
static_assert(sizeof(kavmod_cpld_reg_req) == 16 && offsetof(kavmod_cpld_reg_req, offset) == 4 &&
                  offsetof(kavmod_cpld_reg_req, value) == 8,
              "register request");
static_assert(sizeof(kavmod_remote_sup_info) == 60 && offsetof(kavmod_remote_sup_info, ctrl_type) == 20 &&
                  offsetof(kavmod_remote_sup_info, hw_ver) == 22 &&
                  offsetof(kavmod_remote_sup_info, serial) == 24 &&
                  offsetof(kavmod_remote_sup_info, cpld_ver) == 40,
              "remote supervisor record");
#endif

// Devices of a slot in the bus table.
enum kavmod_i2c_device {
  KAVMOD_DEV_SECURE_ELEMENT = 0,
  KAVMOD_DEV_HOTSWAP = 1,
  KAVMOD_DEV_GPIO_EXPANDER = 2,
  KAVMOD_DEV_POWER_SUPPLY = 3,
  KAVMOD_DEV_CHASSIS = 4,
  KAVMOD_DEV_VOLTAGE_MONITOR = 5,
  KAVMOD_DEV_TEMP_18 = 6,
  KAVMOD_DEV_TEMP_4C = 7,
  KAVMOD_DEV_VOLTAGE_MONITOR_5D = 8,
  KAVMOD_DEV_VOLTAGE_MONITOR_5E = 9,
};

// The Linux adapter serving a board bus (also stored in *adapter), 255 when none.
u8 kavmodlib_get_i2c_adapter_num(u32 bus, u8* adapter);
u8 cm_platform_get_i2c_adapter_num(u32 bus, u8* adapter);
// Bus and address of a device of a physical slot; both 0xFFFFFFFF when there is none.
void kavmodlib_get_bus_addr(u32 slot, u32 bay, u32* bus, u32* addr, u32 device);
void vormgr_platform_get_bus_addr(u32 slot, u32 bay, u32* bus, u32* addr, u32 device);
// Client devices through sysfs: 0, 22 no bus or adapter, 9 file not opened,
// 6 (add) or 19 (remove, delete) short write.
int kavmodlib_add_i2c_dev(u32 slot, u32 bay, u32 device);
int kavmodlib_remove_i2c_dev(u32 slot, u32 bay, u32 device);
int kavmodlib_delete_i2c_dev(u32 addr, u32 bus);
// The ioctl's result, or errno when "/dev/cpld" cannot be opened.
int kavmodlib_cpld_reg_rdwr(kavmod_cpld_reg_req* req);
int kavmodlib_remote_cpld_read_scratch_reg(kavmod_remote_sup_info* info);
// Board-CPLD registers of a supervisor slot: 0, the CPLD's error, or 22 for a
// slot without them (a line card). A failed read leaves *value 0.
int kavmodlib_write_kavmod_belvak_gpio(u32 slot, u32 subslot, u8 reg_id, u32 offset, u32 value_lo,
                                       u32 value_hi);
int kavmodlib_read_kavmod_belvak_gpio(u32 slot, u32 subslot, u8 reg_id, u32 offset, u64* value);
// 0, or 22 on failure or a null output.
int kavmod_get_sup_type(u32* board_subtype);
int kavmod_get_sup_slotnum(u16* slot);
// The sysfs PCI device path of a physical slot, or null.
const char* kavmod_get_pci_dev_path(u32 slot);
// The line-card bus of a physical slot (also stored in *bus), 0 when none.
u8 kavmodlib_get_bus_id(u32 slot, u8* bus);
const char* kavmod_get_rmt_sup_pcie_switch_dir_start(void);
int kavmodlib_pcie_clk_config(void);

// ---- IDPROM reading -------------------------------------------------------------

#define KAVMOD_IDPROM_FIELD_CTRL_TYPE 0x40u
#define KAVMOD_IDPROM_FIELD_HW_VER 0x41u
#define KAVMOD_IDPROM_FIELD_PRODUCT_ID 0xCBu
#define KAVMOD_IDPROM_FIELD_SERIAL 0xC1u
#define KAVMOD_PID_SIZE 80u

// Statuses: 0, 19 card absent or shut down, 22 no bus or adapter, 14 the card
// stays silent, 12 no memory, else the secure element's status.
int kavmodlib_read_kavmod_idprom(u32 slot, u32 bay, void* buf, u32 len);
int kavmodlib_read_mirl2_mainboard_idprom(void* buf, u32 len);
int kavmodlib_read_sup_idprom(void* buf, u32 len);
int kavmodlib_read_sc_idprom(u32 bus, u32 addr, void* buf, u32 len);
u32 kavmodlib_is_fake_idprom_set(void);
int kavmodlib_write_lc_idprom(void);
int kavmodlib_dump_lc_idprom(u32 slot, u32 bay);
int kavmodlib_dump_sup_idprom(void);
// 1 when the slot's inventory object was read, 0 on failure.
u32 kavmodlib_read_cache_spa_idprom(u32 chassis, u32 slot, void* buf, u32 len);
// 1 on success, 0 on failure. pid holds KAVMOD_PID_SIZE bytes; at most 79
// bytes of the product id are fetched, and it is cut at its first blank.
u32 kavmodlib_get_proptree_spa_type(u32 slot, u16* spa_type);
u32 kavmodlib_get_proptree_spa_hw_rev(u32 slot, u16* hw_rev);
u32 kavmodlib_get_proptree_pid(u32 slot, char* pid, u32 len);
u32 kavmodlib_get_local_sup_proptree_spa_type(u16* spa_type);

// ---- Voltage margining ------------------------------------------------------------

// Text buffers of the voltage readers hold at least this many bytes.
#define KAVMOD_VM_TEXT_SIZE 64u

// One supply rail of a card.
typedef struct kavmod_vm_rail {
  char name[20];
  u32 dev_type;
  u32 bus;
  u16 addr;
  u8 page;  // 255: no page
  u8 reserved;
  s16 margin_high;
  s16 margin_low;
  u16 margin_high_cmd;
  u16 margin_low_cmd;
} kavmod_vm_rail;
#ifdef __cplusplus
static_assert(sizeof(kavmod_vm_rail) == 40 && offsetof(kavmod_vm_rail, addr) == 28 &&
                  offsetof(kavmod_vm_rail, margin_high) == 32 &&
                  offsetof(kavmod_vm_rail, margin_low_cmd) == 38,
              "rail record");
#endif

// 1 when every request went through, 0 otherwise.
u32 kavmod_set_voltage_margin(u32 slot, u8 operation);
// 1 when a reading was written into text, 0 otherwise (text then holds the error).
u32 kavmod_get_voltage_margin(int channel, u32 slot, char* text, u32 second);
u32 kavmod_adm1266_get_voltage_margin(int channel, u32 slot, char* text);
u32 is_adm1266_not_auto_refreshing(u32 bus, u32 addr);
u32 kavmod_vm_get_channels(u32 slot, int bay);
u32 kavmod_vm_get_no_of_sensors(u32 slot, int bay);
u32 kavmod_vm_get_max34461_no_of_channel(u32 slot, int bay);
u32 kavmod_vm_get_dev_type(u32 slot, int bay, u32 unused, u32 second);
u32 kavmod_vm_get_scaled_values(u32 device, u32* value);

// ---- Environmental sensors -----------------------------------------------------------

typedef struct kavmod_sensor_info {
  u8 inlet_bus;
  u8 outlet_bus;
  u8 inlet_addr;
  u8 outlet_addr;
  u16 inlet_upper;
  u16 outlet_upper;
  u16 inlet_lower;
  u16 outlet_lower;
  u8 volt_bus;
  u8 volt_addr;
  u8 volt_channels;
  u8 hotswap_bus;
  u8 hotswap_addr;
  u8 volt1_bus;
  u8 volt1_addr;
  u8 volt1_channels;  // 0: no second voltage monitor
} kavmod_sensor_info;
#ifdef __cplusplus
static_assert(sizeof(kavmod_sensor_info) == 20 && offsetof(kavmod_sensor_info, volt_bus) == 12 &&
                  offsetof(kavmod_sensor_info, volt1_channels) == 19,
              "sensor record");
#endif

extern char shut_sensor_name[16];
int kavmod_get_sensor_values(const void* idprom, u32 len, u32 slot, kavmod_sensor_info* info, u32 card_type);
void kavmod_set_sensor_values(kavmod_sensor_info* info, u32 card_type);
void kavmod_get_temp_threshold_values(u32 sensor, const kavmod_sensor_info* info, u16* lower, u16* upper);
void kavmod_get_temp_reg_index(u32 card_type, u32 unused, u8* index);
void kavmod_get_bus_addr(const char* name, u32* addr, u32 card_type);
// out: bus, address.
void kavmod_get_sup_hotswap_i2c_addr(u8* out);
// out: the first eight fields of kavmod_sensor_info.
void kavmod_get_sup_temp_i2c_addr(kavmod_sensor_info* out);
// out: bus, address, channels.
void kavmod_get_sup_volt_i2c_addr(u8* out);
// out: bus (left), address.
void kavmod_get_lc_hotswap_i2c_addr(u8* out);
int kavmod_remove_sensors(const kavmod_sensor_info* info);

// ---- Failure-log constants and platform queries ------------------------------------

u32 kavmodlib_wymlog_get_max_ports(void);
u32 kavmodlib_wymlog_total_file_size(void);
u32 kavmodlib_wymlog_hist_file_size(void);
u32 kavmodlib_wymlog_get_poe_normal_range_low(void);
u32 kavmodlib_wymlog_get_poe_normal_range_high(void);
u32 kavmodlib_wymlog_polling_freq(void);
u32 kavmodlib_wymlog_get_poe_value_divisor(void);
// name holds at least KAVMOD_PORT_NAME_SIZE bytes.
#define KAVMOD_PORT_NAME_SIZE 40u
int kavmodlib_wymlog_get_sensor_name(u32 chassis, u32 port, u32 card_type, u32 slot, u32 unused, char* name);
u32 kavmod_get_serdes_profile(u32 spa_type);
u32 kavmod_is_dpp_supported(u32 spa_type);

#ifdef __cplusplus
}
#endif
