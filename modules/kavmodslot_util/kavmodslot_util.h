// libkavmodslot_util: slot identity, slot state and card types of the modular
// chassis (the `kavmodslot_` family) and of the six-slot second chassis (the
// `mirmodslot_` family). Queries never report errors: a failure answers 0, 255
// or -1 and leaves a trace record; setters answer 0 or an error number (22 for
// a missing argument).
#pragma once
#include <stddef.h>

#include "zemra_types.h"

#ifdef __cplusplus
extern "C" {
#endif

// Card-status record of the CPLD driver ("/dev/cpld", KAVMOD_CPLD_CARD_STATUS):
// byte 1 lower supervisor present, byte 3 upper supervisor present, byte
// 12 + 4 * (s - 1) a card present in physical slot s (1 to 10).
#define KAVMOD_CPLD_CARD_STATUS 0x80337AC5u
typedef struct kavmod_card_status {
  u8 bytes[51];
} kavmod_card_status;

// The second chassis' card-status record (KAVMOD_CPLD_MIR_CARD_STATUS): byte 8
// lower supervisor present, byte 10 upper supervisor present, byte 29 + s a
// card present in physical slot s (1 to 18).
#define KAVMOD_CPLD_MIR_CARD_STATUS 0x80307AC5u
typedef struct mirmod_card_status {
  u8 bytes[48];
} mirmod_card_status;

// The second chassis' supervisor-state record (KAVMOD_CPLD_MIR_SUP_STATE):
// byte 6 non-zero on the active supervisor.
#define KAVMOD_CPLD_MIR_SUP_STATE 0x800F7AD0u
typedef struct mirmod_sup_state {
  u8 bytes[15];
} mirmod_sup_state;

// Other requests of the CPLD driver.
#define KAVMOD_CPLD_LC_SHUTDOWN 0x7A8Bu      // u16: slot - 1 in, 1 out when shut down
#define KAVMOD_CPLD_PSEUDO_OIR 0x7ADEu       // u32 status word out
#define KAVMOD_CPLD_STDBY_POWER_ON 0x7AE4u   // by value: bit (logical slot)
#define KAVMOD_CPLD_STDBY_POWER_OFF 0x7AE5u  // by value: bit (logical slot)
#define KAVMOD_CPLD_SPOE_STATUS 0x40027ADAu  // kavmod_spoe_req: state out
#define KAVMOD_CPLD_SPOE_SET 0x40027AD9u     // kavmod_spoe_req: 1 enable, 0 disable

// Always-on PoE request of one slot.
typedef struct kavmod_spoe_req {
  u8 state;
  u8 slot;
} kavmod_spoe_req;

#ifdef __cplusplus
static_assert(sizeof(kavmod_card_status) == 51 && sizeof(mirmod_card_status) == 48 &&
                  sizeof(mirmod_sup_state) == 15 && sizeof(kavmod_spoe_req) == 2 &&
                  offsetof(kavmod_spoe_req, slot) == 1,
              "CPLD records");
#endif

// Chassis identity and slot numbering.
u32 kavmodslot_get_chassis_id(void);
u32 kavmodslot_get_chassis_type(void);
u32 kavmodslot_get_chassis_controller_type(void);
u32 kavmodslot_get_chassis_version(void);
u32 kavmodslot_is_platform_tambrel(void);
u32 kavmodslot_is_platform_wyncote(void);
u32 kavmodslot_is_platform_tobel(void);
u32 kavmodslot_get_max_slots(void);
u32 kavmodslot_get_max_stack_slots(void);
u32 kavmodslot_get_ft_slot(void);
u32 kavmodslot_get_local_rp_slot(void);
u32 kavmodslot_get_peer_rp_slot(void);
u32 kavmodslot_get_my_sup_physical_slot(void);
u32 kavmodslot_get_remote_sup_physical_slot(void);
u32 kavmodslot_is_my_sup_physical_slot(u32 slot);
u32 kavmodslot_is_remote_sup_physical_slot(u32 slot);
u32 kavmodslot_is_sup_physical_slot(u32 slot);
u32 kavmodslot_get_active_physical_sup(void);
u32 kavmodslot_get_standby_physical_sup(void);
u32 kavmodslot_is_upper_sup_active(void);
u32 kavmodslot_is_lower_sup_present(void);
u32 kavmodslot_is_upper_sup_present(void);
u32 kavmodslot_is_peer_rp_present(void);
u32 kavmodslot_is_rpr_mode(void);
u32 kavmodslot_get_ics_slot(void);
int kavmodslot_get_physical_to_logical_slot(int slot);
u32 kavmodslot_get_rp_slot_from_pslot(int slot, u8* rp_slot);
int kavmodslot_get_sup_pslot_from_rp_slot(u32 rp_slot);
int kavmodslot_mireth_get_sup_pslot_from_rp_slot(u32 rp_slot);
u32 kavmodslot_mod_has_uplinks(u32 slot, u32 subslot);
int kavmodslot_get_fp_port_from_logical_port(int port);
int kavmodslot_get_logical_port_from_fp_port(int port);
u32 kavmodslot_is_kr_port(u32 slot, u32 port, u32 kr_port);

// Line-card and supervisor state.
extern u32 kavmodslot_en_lc_shutdown;
u32 kavmodslot_is_lc_present(u32 slot);
u32 kavmodslot_is_lc_shutdown(u32 slot);
u32 kavmodslot_get_pseudo_oir_status(void);
int kavmodslot_lc_stdby_power_ctrl(u32 slot, u32 on);
u32 kavmodslot_get_lc_spoe_status(u32 slot);
int kavmodslot_set_lc_spoe_status(u32 slot, u32 enable);
int kavmodslot_set_hw_faulty(u32 slot);
int kavmodslot_clear_hw_faulty(u32 slot);
u32 kavmodslot_is_hw_faulty(u32 slot);
int kavmodslot_set_mmap_failed(u32 slot);
int kavmodslot_clear_mmap_failed(u32 slot);
u32 kavmodslot_check_mmap_failed(u32 slot);
int kavmodslot_create_unsupported_lc(u32 slot);
int kavmodslot_clear_unsupported_lc(u32 slot);
u32 kavmodslot_is_unsupported_lc(u32 slot);
u32 kavmodslot_is_lc_cfg_shutdown(u32 slot);
u32 kavmodslot_is_lc_in_fpga_upgrade(u32 slot);
u32 kavmodslot_is_lc_ovra_goingdown(void);
u32 kavmodslot_is_lc_quiet_death(void);
// buf holds at least 41 bytes.
int kavmodslot_get_sboot1_version(u32 slot, char* buf);
u32 kavmodslot_is_spa_intf_ready(u32 slot);
u32 kavmodslot_ignore_pmap_updt_is_set(u32 slot);
int kavmodslot_update_prop_pwr_state(u32 slot, const char* state);
int kavmod_proptree_oper_state_prop_set(u32 kind, u32 slot, u32 subslot, const char* state, u32 force);
void kavmodslot_set_skip_asic_access(u32 flag);
u32 kavmodslot_get_skip_asic_access(void);

// Card types, supervisor compatibility and reset reasons.
u32 kavmodslot_is_spa_type_wyncote(u32 type);
u32 kavmodslot_is_spa_type_wyncoteXL25(u32 type);
u32 kavmodslot_is_spa_type_tobel(u32 type);
u32 kavmodslot_is_spa_type_dunsk48_classic(u32 type, u32 hw_rev);
u32 kavmodslot_is_spa_type_restricted(u32 type);
u32 kavmodslot_poe_supported(u32 type);
u32 kavmodslot_is_spa_type_supported(u32 type);
u32 kavmodslot_get_spa_ctrlr_type(u32 slot);
int kavmodslot_sup_compatibility_proptree_set(const char* state);
// buf holds 64 bytes.
int kavmodslot_sup_compatibility_proptree_get(char* buf);
// Cuts both texts at their first blank (the product id).
int kavmodslot_sup_compatibility_check(char* active_pid, char* standby_pid);
u32 kavmodslot_is_sup_incompatible(void);
u32 kavmodslot_get_reset_reason(u32 cause_bits);
// buf holds at least 34 bytes.
void kavmodslot_get_reset_reason_str(u32 code, char* buf);
void kavmodslot_convert_millivolt_to_volt(s32* value);

// Line-card FPGA window and SPI flash.
u32 kavmod_get_sorvik_mmap_size(void);
void kavmod_set_lc_sorvik_base_addr(void* base);
void* kavmod_get_lc_sorvik_base_addr(void);
void kavmod_fpga_sorvik_mmap(u32 slot);
void kavmod_fpga_sorvik_unmap(void);
u32 kavmod_lc_sorvik_reg_rd(u32 offset);
void kavmod_lc_sorvik_reg_wr(u32 offset, u32 value);
u32 kavmod_sorvik_system_ready(void);
u32 kavmod_sorvik_get_version(void);
u32 kavmod_sorvik_get_poe_pcie_offset(void);
// len at most 1024 bytes (the FPGA's data buffer); whole 32-bit words move.
u32 kavmod_sorvik_spi_read(u32 addr, void* buf, u32 len);
u32 kavmod_sorvik_spi_write(u32 addr, const void* buf, u32 len);
u32 kavmod_sorvik_spi_image_upgrade(const char* path, u32 start);
u32 kavmod_sorvik_fabric_spi_image_upgrade(void);
u32 kavmod_sorvik_fabric_get_ver_from_file(void);

// PoE controller and PoE microcontroller of the mapped card.
extern u32 sorvik_m3_img_upgrade_retry;
void kavmod_sorvik_pse_hotswap_enable(void);
void kavmod_sorvik_pse_toggle(void);
void kavmod_sorvik_m3_reset(u32 poe_firmware);
u32 kavmod_sorvik_m3_fenwirk_running(void);
void kavmod_sorvik_m3_upgrade_start(void);
void kavmod_sorvik_m3_upgrade_to_golden_img(void);
u32 kavmod_sorvik_m3_check_upgrade_success(void);
u32 kavmod_sorvik_pse_upgrade_image(void);
// 1 after a successful attempt, 0 when every attempt failed.
u32 kavmod_sorvik_m3_upgrade_image(u32 golden);
void kavmod_sorvik_poe_init(u32 slot);

// Voltage-margining requests over the mapped card's I2C master.
#define KAVMOD_VM_DEV_TYPE_8 8u
#define KAVMOD_VM_DEV_TYPE_9 9u
typedef struct kavmod_vm_request {
  u32 dev_type;
  u32 bus;
  u16 addr;
  u8 operation;  // PMBus OPERATION; 0x80 nominal
  u8 page;       // 255: no pages
  u16 margin;    // 0: no margin write
  u8 margin_cmd;
} kavmod_vm_request;
// One transfer of the I2C master: type 1 read byte, 2 write byte, 4 write word,
// 5 and 6 block transfers.
typedef struct sorvik_i2c_xfer_rec {
  u32 type;
  u8 cmd;
  u8 pad0;
  u16 len;
  u8 bus;
  u8 pad1;
  u16 addr;
  void* data;
} sorvik_i2c_xfer_rec;
#ifdef __cplusplus
static_assert(sizeof(kavmod_vm_request) == 16 && offsetof(kavmod_vm_request, addr) == 8 &&
                  offsetof(kavmod_vm_request, margin) == 12 && offsetof(kavmod_vm_request, margin_cmd) == 14,
              "margining request");
static_assert(sizeof(void*) != 4 ||
                  (sizeof(sorvik_i2c_xfer_rec) == 16 && offsetof(sorvik_i2c_xfer_rec, bus) == 8 &&
                   offsetof(sorvik_i2c_xfer_rec, addr) == 10 && offsetof(sorvik_i2c_xfer_rec, data) == 12),
              "transfer record");
#endif
// 0, -14 (a transfer timed out or a step failed) or -16 (the FPGA never got ready).
int kavmod_vm_set_sorvik_request(const kavmod_vm_request* req);
// dir 0 write, 1 read.
int sorvik_i2c_xfer(sorvik_i2c_xfer_rec* xfer, u32 dir);

// On-board failure logging.
typedef struct wymlog_msg_def wymlog_msg_def;
extern const char wymlogfac_VERDOS[];
extern const wymlog_msg_def* const wymlog_fac_VERDOS_head;
// The chain's closing all-zero record.
extern const wymlog_msg_def wymlogmsg_VERDOS_PLATFORM_START_def;
u32 kavmod_wymlog_errmssg_app_init(const char* process, u32 slot);
void kavmod_wymlog_errmssg_app_disable(void);
u32 kavmod_wymlog_get_errmssg_app_init_status(void);
// index 0 to 18 of the platform messages.
u32 kavmod_wymlog_logger(u32 index, const char* text);
u32 kavmod_wymlog_env_app_init(const char* process, u32 slot);
void kavmod_wymlog_env_app_disable(void);
u32 kavmod_wymlog_get_env_app_init_status(void);
// inventory: the card's inventory record (version id at byte 0, product id at
// 4, top assembly number at 25, serial number at 38, firmware version at 50).
u32 kavmod_wymlog_env_app_logger(u32 slot, const char* name, const void* inventory, u8 value);
int kavmod_log_wymlog_cli_event(const char* command, const char* name);
u32 kavmodlib_get_wymlog_storage_device_init_override_status(void);
void kavmodlib_set_wymlog_storage_device_init_override_status(u32 flag);
int kavmodlib_wymlog_get_subslot_num(u32 slot);

// The six-slot second chassis.
u32 mirmodslot_get_chassis_id(void);
u32 mirmodslot_get_max_slots(void);
u32 mirmodslot_get_local_rp_slot(void);
u32 mirmodslot_get_peer_rp_slot(void);
u32 mirmodslot_get_my_sup_physical_slot(void);
u32 mirmodslot_get_remote_sup_physical_slot(void);
u32 mirmodslot_is_my_sup_physical_slot(u32 slot);
u32 mirmodslot_is_remote_sup_physical_slot(u32 slot);
u32 mirmodslot_is_sup_physical_slot(u32 slot);
u32 mirmodslot_is_sup_slot(u32 slot, u32 subslot);
u32 mirmodslot_mod_has_uplinks(u32 slot, u32 subslot);
u32 mirmodslot_get_active_physical_sup(void);
int mirmodslot_get_physical_to_logical_slot(int slot);
u32 mirmodslot_get_rp_slot_from_pslot(int slot, u8* rp_slot);
int mirmodslot_get_sup_pslot_from_rp_slot(u32 rp_slot);
u32 mirmodslot_is_lower_sup_present(void);
u32 mirmodslot_is_upper_sup_present(void);
u32 mirmodslot_is_peer_rp_present(void);
u32 mirmodslot_is_lc_present(u32 slot);
u32 mirmodslot_get_spa_revison(void);
void mirmodslot_check_sup_upper_slot(void);
int mirmodslot_read_airdam_sensor(u32* value);
u32 mirmod_get_cpld_reset_reason(const char* reason);
// buf holds at least 31 bytes.
void mirmodslot_get_reset_reason_str(u32 code, char* buf);
// buf holds at least 20 bytes.
void mirmodslot_get_cmcc_reset_reason_str(u32 code, char* buf);
void mirmodslot_convert_millivolt_to_volt(s32* value);
u32 mirmodslot_get_hw_ver(u32 slot);
void mirmod_vormgr_util_pci_remove_standby_greslin_device(void);
void mirmod_vormgr_util_standby_greslin_pcie_bus_rescan(void);
u32 mirmodlib_get_wymlog_storage_device_init_override_status(void);

#ifdef __cplusplus
}
#endif
