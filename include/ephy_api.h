// The PHY driver contract, shared by the host and every PHY driver library:
// creation record, host port descriptor and port record, the PHY device
// object, the host access operations, the callin tables, the feature ids and
// the records that travel with them, and the SerDes tuning record.
//
// The byte offsets asserted below are those of the 32-bit target.
#pragma once
#include <pthread.h>
#include <stddef.h>
#include <stdint.h>

#include "dev_base_obj.h"
#include "zemra_types.h"

#ifdef __cplusplus
#define EPHY_LAYOUT_ASSERT(cond, what) static_assert(cond, what)
extern "C" {
#else
#define EPHY_LAYOUT_ASSERT(cond, what) _Static_assert(cond, what)
#endif

#if UINTPTR_MAX == 0xFFFFFFFFu
#define EPHY_ASSERT32(cond, what) EPHY_LAYOUT_ASSERT(cond, what)
#else
#define EPHY_ASSERT32(cond, what)
#endif

// Result of every callin and hook.
typedef u32 dev_ephy_status;
enum {
  EPHY_OK = 0,
  EPHY_BAD_ARG = 2,
  EPHY_NOT_SUPPORTED = 3,
  EPHY_FAIL = 4,
  EPHY_NOTHING_DONE = 5,
};

// Speed codes of get_speed and set_speed.
enum {
  EPHY_SPEED_UNCONFIGURED = -1,
  EPHY_SPEED_NONE = 0,
  EPHY_SPEED_10M = 1,
  EPHY_SPEED_100M = 2,
  EPHY_SPEED_1000M = 3,
  EPHY_SPEED_10000M = 4,
  EPHY_SPEED_2500M = 8,
  EPHY_SPEED_5000M = 9,
  EPHY_SPEED_40G = 10,
  EPHY_SPEED_25G = 41,
};

// Duplex codes.
enum { EPHY_DUPLEX_HALF = 1, EPHY_DUPLEX_FULL = 2 };

struct dev_ephy_obj;
struct ephy_access_ops;
struct ephy_callin_table;

// The host's record reached through port_objs: word 14 is the port's MAC
// port object, the target of dev_port_command.
typedef struct ephy_port_objs {
  void* objs[14];
  void* mac_port_obj;
} ephy_port_objs;
EPHY_ASSERT32(offsetof(ephy_port_objs, mac_port_obj) == 56, "MAC port object is word 14");

// Host port record (host memory, read only). Words not named here belong to
// the host.
typedef struct ephy_port_rec {
  u32 lpn;  // word 0: logical port number
  u32 asic_num;
  u32 word2;
  ephy_port_objs* port_objs;  // word 3
  u32 intf_kind;              // word 4
  u32 port_attr;              // word 5
  u32 intf_mode;              // word 6
  u32 words7_69[63];
  u32 module_type;  // word 70: type code of the plugged module
  u32 words71_240[170];
  u32 qsfp_master_led;  // word 241: breakout-master LED pattern / lane transmitter switch
  u32 module_update;    // word 242: flag of the module-update request
  u32 words243_256[14];
  u32 word257;
} ephy_port_rec;
EPHY_ASSERT32(offsetof(ephy_port_rec, port_objs) == 12, "port_objs is word 3");
EPHY_ASSERT32(offsetof(ephy_port_rec, intf_kind) == 16, "intf_kind is word 4");
EPHY_ASSERT32(offsetof(ephy_port_rec, module_type) == 280, "module_type is word 70");
EPHY_ASSERT32(offsetof(ephy_port_rec, qsfp_master_led) == 964, "word 241");
EPHY_ASSERT32(offsetof(ephy_port_rec, module_update) == 968, "word 242");
EPHY_ASSERT32(offsetof(ephy_port_rec, word257) == 1028, "word 257");

// Host port descriptor (host memory, read only). Bytes not named here belong
// to the host. Where two names are given they are one field named by two
// generations of drivers.
typedef struct ephy_port_desc {
  u8 port_index;  // index of the port inside a multi-port PHY
  u8 bytes1_7[7];
  u8 phy_port;  // byte 8: the PHY's MDIO address
  u8 bytes9_31[23];
  union {
    u8 mdio_asic;  // byte 32: ASIC whose MDIO master drives the bus
    u8 mdio_ctrl;
  };
  u8 bytes33_39[7];
  u8 mdio_port;  // byte 40: MDIO bus number
  u8 bytes41_43[3];
  union {
    u32 bcast_base_addr;  // byte 44: PHY address at the base of the group
    u32 phy_addr;
  };
  u8 bytes48_87[40];
  ephy_port_rec* port_rec;  // byte 88
  u8 mdio_bus;              // byte 92: ports of equal value form one download group
  u8 bytes93_99[7];
  u32 port_flags;     // byte 100
  u32 pd_serdes_idx;  // byte 104: key into the driver's tuning records
} ephy_port_desc;
EPHY_ASSERT32(offsetof(ephy_port_desc, phy_port) == 8, "PHY port");
EPHY_ASSERT32(offsetof(ephy_port_desc, mdio_asic) == 32, "MDIO ASIC");
EPHY_ASSERT32(offsetof(ephy_port_desc, mdio_port) == 40, "MDIO port");
EPHY_ASSERT32(offsetof(ephy_port_desc, bcast_base_addr) == 44, "broadcast base address");
EPHY_ASSERT32(offsetof(ephy_port_desc, port_rec) == 88, "port record");
EPHY_ASSERT32(offsetof(ephy_port_desc, mdio_bus) == 92, "MDIO bus");
EPHY_ASSERT32(offsetof(ephy_port_desc, port_flags) == 100, "port flags");
EPHY_ASSERT32(offsetof(ephy_port_desc, pd_serdes_idx) == 104, "SerDes index");
EPHY_ASSERT32(sizeof(ephy_port_desc) == 108, "descriptor size");

// Creation record (built and owned by the host, read only during create).
typedef struct dev_ephy_create_args {
  u32 id;
  ephy_port_desc* port_desc;
  u32 word2;
  const struct ephy_access_ops* access_ops;
  const char* name;  // 16 readable bytes
  u8 phy_num;        // per-PHY number
  u8 mac_autoneg;    // MAC autoneg flag
  u8 pad[2];
} dev_ephy_create_args;
typedef dev_ephy_create_args ephy_create_args;
EPHY_ASSERT32(offsetof(dev_ephy_create_args, port_desc) == 4, "descriptor");
EPHY_ASSERT32(offsetof(dev_ephy_create_args, access_ops) == 12, "access operations");
EPHY_ASSERT32(offsetof(dev_ephy_create_args, name) == 16, "name");
EPHY_ASSERT32(offsetof(dev_ephy_create_args, phy_num) == 20, "per-PHY number");
EPHY_ASSERT32(offsetof(dev_ephy_create_args, mac_autoneg) == 21, "MAC autoneg flag");
EPHY_ASSERT32(sizeof(dev_ephy_create_args) == 24, "creation record size");

// PHY device object.
typedef struct dev_ephy_obj {
  dev_base_obj base;
  void* drv_context;
  const struct ephy_callin_table* callins;
  const struct ephy_access_ops* access_ops;
  pthread_mutex_t io_lock;
  const struct ephy_callin_table* chip_callins;
  u32 warm_init_done;
} dev_ephy_obj;
EPHY_ASSERT32(offsetof(dev_ephy_obj, drv_context) == 172, "private context");
EPHY_ASSERT32(offsetof(dev_ephy_obj, callins) == 176, "callin table");
EPHY_ASSERT32(offsetof(dev_ephy_obj, access_ops) == 180, "access operations");
EPHY_ASSERT32(offsetof(dev_ephy_obj, io_lock) == 184, "I/O lock");
EPHY_ASSERT32(offsetof(dev_ephy_obj, chip_callins) == 208, "chip callin table");
EPHY_ASSERT32(offsetof(dev_ephy_obj, warm_init_done) == 212, "warm-init flag");
EPHY_ASSERT32(sizeof(dev_ephy_obj) == 216, "object size");

// Register request of access slots 0 and 1.
typedef struct ephy_reg_req {
  u16 devad;  // clause-45 MMD, or the page for clause-22 PHYs
  u16 reg;
  u16 value;  // filled by a read, supplied for a write
} ephy_reg_req;
EPHY_LAYOUT_ASSERT(sizeof(ephy_reg_req) == 6, "register request");

// Host access operations: one function pointer per slot, the object first.
typedef u32 (*ephy_hw_fn)(dev_ephy_obj* obj);
typedef u32 (*ephy_hw_word_fn)(dev_ephy_obj* obj, u32 value);
typedef u32 (*ephy_hw_out_fn)(dev_ephy_obj* obj, u32* out);
typedef struct ephy_access_ops {
  u32 (*ephy_hw_reg_read)(dev_ephy_obj* obj, u32 clause45, ephy_reg_req* req);               // 0
  u32 (*ephy_hw_reg_write)(dev_ephy_obj* obj, u32 clause45, ephy_reg_req* req);              // 1
  u32 (*ephy_hw_module_eeprom_read)(dev_ephy_obj* obj, u8* buffer, u32 offset, u32 length);  // 2
  void* slot3_6[4];
  ephy_hw_out_fn ephy_hw_get_switchside_link_status;  // 7
  void* slot8_12[5];
  ephy_hw_word_fn ephy_hw_set_switchside_autoneg;  // 13
  void* slot14;
  ephy_hw_fn ephy_hw_restart_switchside_autoneg;  // 15
  void* slot16_21[6];
  ephy_hw_word_fn ephy_hw_set_module_power;              // 22
  ephy_hw_word_fn hw_set_switchside_sfp_tx_enable;       // 23
  ephy_hw_out_fn ephy_hw_get_switchside_rx_los;          // 24
  ephy_hw_out_fn ephy_hw_get_switchside_is_sfp_present;  // 25
  void* slot26;
  ephy_hw_out_fn ephy_hw_get_switchside_mac_sync;  // 27
  void* slot28;
  u32 (*ephy_hw_get_switchside_capability)(dev_ephy_obj* obj, u32 what, u32* answer);  // 29
  ephy_hw_fn ephy_hw_phy_gpio_init;                                                    // 30
  ephy_hw_word_fn hw_qsf28_reinit;                                                     // 31
  void* slot32_33[2];
  ephy_hw_fn ephy_hw_reset_switchside_autoneg;      // 34
  ephy_hw_out_fn ephy_hw_get_switchside_rx_config;  // 35
} ephy_access_ops;
EPHY_ASSERT32(offsetof(ephy_access_ops, ephy_hw_get_switchside_link_status) == 7 * 4, "slot 7");
EPHY_ASSERT32(offsetof(ephy_access_ops, ephy_hw_set_switchside_autoneg) == 13 * 4, "slot 13");
EPHY_ASSERT32(offsetof(ephy_access_ops, ephy_hw_restart_switchside_autoneg) == 15 * 4, "slot 15");
EPHY_ASSERT32(offsetof(ephy_access_ops, ephy_hw_set_module_power) == 22 * 4, "slot 22");
EPHY_ASSERT32(offsetof(ephy_access_ops, ephy_hw_get_switchside_mac_sync) == 27 * 4, "slot 27");
EPHY_ASSERT32(offsetof(ephy_access_ops, ephy_hw_get_switchside_capability) == 29 * 4, "slot 29");
EPHY_ASSERT32(offsetof(ephy_access_ops, hw_qsf28_reinit) == 31 * 4, "slot 31");
EPHY_ASSERT32(offsetof(ephy_access_ops, ephy_hw_reset_switchside_autoneg) == 34 * 4, "slot 34");
EPHY_ASSERT32(sizeof(ephy_access_ops) == 36 * 4, "36 slots");

// Capability questions of access slot 29.
enum { EPHY_SWITCHSIDE_CAP_MODULE_PRESENCE = 1, EPHY_SWITCHSIDE_CAP_AUTONEG_LINK = 2 };

// Information record of get_phy_info.
typedef struct ephy_phy_info {
  u32 word0;  // not written by the drivers
  u32 one_a;  // set to 1
  u32 one_b;  // set to 1
  char text[40];
} ephy_phy_info;
EPHY_LAYOUT_ASSERT(offsetof(ephy_phy_info, text) == 12, "chip text");

// SerDes tuning record of the drivers' per-board tables.
typedef struct pd_serdes_entry {
  u16 devad;  // device address or page; 0 ends the list
  u16 reg;    // 0 ends the list
  u16 value;
  u16 mask;
} pd_serdes_entry;
#define PD_SERDES_ENTRIES 20
typedef struct pd_serdes_record {
  u32 pd_serdes_idx;
  pd_serdes_entry entries[PD_SERDES_ENTRIES];
} pd_serdes_record;
EPHY_LAYOUT_ASSERT(sizeof(pd_serdes_record) == 164, "tuning record");

// Records of the feature ids and of the EEE callins.
struct ephy_eee_capability;
struct ephy_eee_settings;

// The 53-slot callin table. Arguments after the object as each slot takes them.
typedef struct ephy_callin_table {
  dev_ephy_status (*init)(dev_ephy_obj* obj);                                                          // 0
  dev_ephy_status (*get_autoneg)(dev_ephy_obj* obj, u32* enabled);                                     // 1
  dev_ephy_status (*set_autoneg)(dev_ephy_obj* obj, u32 enable);                                       // 2
  dev_ephy_status (*get_phy_id)(dev_ephy_obj* obj, u32* id);                                           // 3
  dev_ephy_status (*get_phy_info)(dev_ephy_obj* obj, ephy_phy_info* info);                             // 4
  dev_ephy_status (*get_feature)(dev_ephy_obj* obj, u32 feature, void* data);                          // 5
  dev_ephy_status (*set_feature)(dev_ephy_obj* obj, u32 feature, void* data);                          // 6
  dev_ephy_status (*set_jumbo)(dev_ephy_obj* obj, u32 value);                                          // 7
  dev_ephy_status (*enable_link)(dev_ephy_obj* obj);                                                   // 8
  dev_ephy_status (*disable_link)(dev_ephy_obj* obj);                                                  // 9
  dev_ephy_status (*set_loopback)(dev_ephy_obj* obj, u32 enable);                                      // 10
  dev_ephy_status (*set_auto_MDIX)(dev_ephy_obj* obj, u32 value);                                      // 11
  dev_ephy_status (*enable_interrupt)(dev_ephy_obj* obj, u32 value);                                   // 12
  dev_ephy_status (*disable_interrupt)(dev_ephy_obj* obj, u32 value);                                  // 13
  dev_ephy_status (*get_interrupt_status)(dev_ephy_obj* obj, u32* pending);                            // 14
  dev_ephy_status (*get_speed)(dev_ephy_obj* obj, u32* speed);                                         // 15
  dev_ephy_status (*set_speed)(dev_ephy_obj* obj, u32 speed);                                          // 16
  dev_ephy_status (*set_auto_speed_duplex)(dev_ephy_obj* obj, u32 mask);                               // 17
  dev_ephy_status (*get_duplex)(dev_ephy_obj* obj, u32* duplex);                                       // 18
  dev_ephy_status (*set_duplex)(dev_ephy_obj* obj, u32 duplex);                                        // 19
  dev_ephy_status (*get_flowcontrol)(dev_ephy_obj* obj, u8* flowcontrol);                              // 20
  dev_ephy_status (*set_flowcontrol)(dev_ephy_obj* obj, u32 value);                                    // 21
  dev_ephy_status (*get_link_status)(dev_ephy_obj* obj, u32* link);                                    // 22
  dev_ephy_status (*set_poe)(dev_ephy_obj* obj, u32 value);                                            // 23
  dev_ephy_status (*get_poe_status)(dev_ephy_obj* obj, u32* status);                                   // 24
  dev_ephy_status (*set_poe_status_drop_hysterisis)(dev_ephy_obj* obj, u32 value);                     // 25
  dev_ephy_status (*get_eee_status)(dev_ephy_obj* obj, u32* status);                                   // 26
  dev_ephy_status (*get_eee_counter)(dev_ephy_obj* obj, u16* counter);                                 // 27
  dev_ephy_status (*get_eee_capability)(dev_ephy_obj* obj, struct ephy_eee_capability* capability);    // 28
  dev_ephy_status (*set_eee_settings)(dev_ephy_obj* obj, struct ephy_eee_settings* settings);          // 29
  dev_ephy_status (*get_dmi_capability)(dev_ephy_obj* obj, u8* capability);                            // 30
  dev_ephy_status (*get_dmi_data)(dev_ephy_obj* obj, u16* data, u32 w2, u32 w3);                       // 31
  dev_ephy_status (*get_pluggable_presence)(dev_ephy_obj* obj, u32* present);                          // 32
  dev_ephy_status (*soft_reset)(dev_ephy_obj* obj);                                                    // 33
  dev_ephy_status (*restart_autoneg)(dev_ephy_obj* obj);                                               // 34
  dev_ephy_status (*i2c_read)(dev_ephy_obj* obj, u32 devaddr, u32 offset, u32 length, u8* buffer);     // 35
  dev_ephy_status (*i2c_write)(dev_ephy_obj* obj, u32 devaddr, u32 offset, u32 length, u8* buffer);    // 36
  dev_ephy_status (*set_led_mode)(dev_ephy_obj* obj, u32 led, u32 mode);                               // 37
  dev_ephy_status (*modify_led_settings)(dev_ephy_obj* obj, u32 w1, u32 w2, u32 w3);                   // 38
  dev_ephy_status (*set_led_polarity)(dev_ephy_obj* obj, u32 w1, u32 w2);                              // 39
  dev_ephy_status (*set_cutthrough)(dev_ephy_obj* obj, u32 value);                                     // 40
  dev_ephy_status (*read_reg)(dev_ephy_obj* obj, u32 mode, u32 devad, u32 page, u32 reg, u16* value);  // 41
  dev_ephy_status (*write_reg)(dev_ephy_obj* obj, u32 mode, u32 devad, u32 page, u32 reg, u32 value);  // 42
  dev_ephy_status (*get_phy_data)(dev_ephy_obj* obj, u32* count, void** names, void** regs,
                                  void** values);                                             // 43
  dev_ephy_status (*get_phy_power_status)(dev_ephy_obj* obj, u32* powered);                   // 44
  dev_ephy_status (*set_downshift)(dev_ephy_obj* obj, u32 value);                             // 45
  dev_ephy_status (*get_downshift_status)(dev_ephy_obj* obj, u32* status);                    // 46
  dev_ephy_status (*reserved_47)(dev_ephy_obj* obj, u32 value);                               // 47
  dev_ephy_status (*reserved_48)(dev_ephy_obj* obj, u32 w1, u32 w2, u32 w3, u32 w4, u32 w5);  // 48
  dev_ephy_status (*get_fec)(dev_ephy_obj* obj, u32* fec);                                    // 49
  dev_ephy_status (*set_fec)(dev_ephy_obj* obj, u32 fec);                                     // 50
  dev_ephy_status (*warm_init)(dev_ephy_obj* obj);                                            // 51
  dev_ephy_status (*vexo_skip)(dev_ephy_obj* obj, u32 reg, u32* skip);                        // 52
} ephy_callin_table;

// Slot index and name of every callin, in table order.
// clang-format off
#define EPHY_CALLIN_SLOTS(X)            \
  X(0, init)                            \
  X(1, get_autoneg)                     \
  X(2, set_autoneg)                     \
  X(3, get_phy_id)                      \
  X(4, get_phy_info)                    \
  X(5, get_feature)                     \
  X(6, set_feature)                     \
  X(7, set_jumbo)                       \
  X(8, enable_link)                     \
  X(9, disable_link)                    \
  X(10, set_loopback)                   \
  X(11, set_auto_MDIX)                  \
  X(12, enable_interrupt)               \
  X(13, disable_interrupt)              \
  X(14, get_interrupt_status)           \
  X(15, get_speed)                      \
  X(16, set_speed)                      \
  X(17, set_auto_speed_duplex)          \
  X(18, get_duplex)                     \
  X(19, set_duplex)                     \
  X(20, get_flowcontrol)                \
  X(21, set_flowcontrol)                \
  X(22, get_link_status)                \
  X(23, set_poe)                        \
  X(24, get_poe_status)                 \
  X(25, set_poe_status_drop_hysterisis) \
  X(26, get_eee_status)                 \
  X(27, get_eee_counter)                \
  X(28, get_eee_capability)             \
  X(29, set_eee_settings)               \
  X(30, get_dmi_capability)             \
  X(31, get_dmi_data)                   \
  X(32, get_pluggable_presence)         \
  X(33, soft_reset)                     \
  X(34, restart_autoneg)                \
  X(35, i2c_read)                       \
  X(36, i2c_write)                      \
  X(37, set_led_mode)                   \
  X(38, modify_led_settings)            \
  X(39, set_led_polarity)               \
  X(40, set_cutthrough)                 \
  X(41, read_reg)                       \
  X(42, write_reg)                      \
  X(43, get_phy_data)                   \
  X(44, get_phy_power_status)           \
  X(45, set_downshift)                  \
  X(46, get_downshift_status)           \
  X(47, reserved_47)                    \
  X(48, reserved_48)                    \
  X(49, get_fec)                        \
  X(50, set_fec)                        \
  X(51, warm_init)                      \
  X(52, vexo_skip)
// clang-format on

#define EPHY_CALLIN_COUNT 53
#define EPHY_DO_NOTHING_SLOTS 45  // slots 0 to 44 of the do-nothing table
#define EPHY_PTP_CALLIN_COUNT 16
#define EPHY_MACSEC_CALLIN_COUNT 69

#define EPHY_SLOT_OFFSET_ASSERT_(index, name) \
  EPHY_LAYOUT_ASSERT(offsetof(ephy_callin_table, name) == (index) * sizeof(void*), #name);
EPHY_CALLIN_SLOTS(EPHY_SLOT_OFFSET_ASSERT_)
EPHY_LAYOUT_ASSERT(sizeof(ephy_callin_table) == EPHY_CALLIN_COUNT * sizeof(void*), "53 slots");

// The PTP and MACsec callin tables: no driver defines their operations.
typedef dev_ephy_status (*ephy_any_fn)(void);
typedef struct ephy_ptp_callin_table {
  ephy_any_fn slot[EPHY_PTP_CALLIN_COUNT];
} ephy_ptp_callin_table;
typedef struct ephy_macsec_callin_table {
  ephy_any_fn slot[EPHY_MACSEC_CALLIN_COUNT];
} ephy_macsec_callin_table;

// Feature ids of get_feature (slot 5) and set_feature (slot 6): one numbering
// for every driver. Where drivers name an id differently, each name is kept.
enum ephy_feature_id {
  EPHY_FEAT_DIAG_PATTERN_ON = 1,
  setf_prbs_enable = 1,
  EPHY_FEAT_DIAG_PATTERN_OFF = 2,
  setf_prbs_disable = 2,
  getf_is_tdr_supported = 3,
  setf_tdr_test = 4,
  getf_tdr_result = 5,
  EPHY_FEAT_MODULE_UPDATE = 6,
  setf_module_update = 6,
  EPHY_FEAT_LINE_LOOPBACK = 7,
  getf_line_loopback = 7,
  setf_line_loopback = 7,
  EPHY_FEAT_MODULE_POWER = 8,
  setf_module_setf_power_state = 8,
  setf_xover_loopback = 9,
  EPHY_FEAT_POLARITY = 10,
  setf_polarity_workaround = 10,
  EPHY_FEAT_MII_SW_RESET_NEEDED = 13,
  getf_mii_sw_reset_needed = 13,
  getf_mii_lnk_dwn_notify_needed = 14,
  getf_reserved_15 = 15,
  setf_cu_ctrl3_delay = 15,
  EPHY_FEAT_ADJUST_TX_EMPHASIS = 16,
  setf_reserved_16 = 16,
  EPHY_FEAT_17 = 17,
  EPHY_FEAT_18 = 18,
  EPHY_FEAT_19 = 19,
  EPHY_FEAT_POST_CONFIG_REQUIRED = 20,
  getf_post_config_dwld_required = 20,
  EPHY_FEAT_RESET_CONFIG_REQUIRED = 21,
  getf_reset_config_dwld_required = 21,
  EPHY_FEAT_POST_CONFIG = 22,
  setf_post_config = 22,
  EPHY_FEAT_UCODE_DOWNLOAD_CONFIG = 23,
  setf_config_dwld_ucode = 23,
  EPHY_FEAT_UCODE_DOWNLOAD = 24,
  setf_dwld_ucode = 24,
  EPHY_FEAT_UCODE_VERIFY = 25,
  getf_verify_ucode_dwld = 25,
  EPHY_FEAT_BCAST_MODE = 26,
  setf_broadcast_mode = 26,
  EPHY_FEAT_40G_MODE = 27,
  setf_reserved_27 = 27,
  setf_reserved_28 = 28,
  setf_eee_ctrl = 29,
  EPHY_FEAT_SEC_UCODE_DWLD_NOT_NEEDED = 30,
  getf_sec_ucode_dwld_not_needed = 30,
  EPHY_FEAT_UCODE_CHECK = 31,
  EPHY_FEAT_UCODE_START = 32,
  setf_enable_usxgmii = 33,
  getf_get_debug_logs = 34,
  getf_is_active_monitoring_suported = 35,
  getf_link_energy_status = 36,
  setf_enable_active_monitoring = 37,
  setf_reset_active_monitoring = 38,
  getf_reserved_39 = 39,
  setf_rx_sdt = 40,
  setf_xtalk_wa = 41,
  getf_reserved_42 = 42,
  setf_radiation_wa = 42,
  getf_reserved_43 = 43,
  setf_serdes_mdio_addr = 44,
  setf_module_tx_enable = 46,
  EPHY_FEAT_PRBS = 49,
  getf_prbs = 49,
  EPHY_FEAT_REMOTE_LOOPBACK = 50,
  EPHY_FEAT_AUTONEG_ENABLED = 51,
  getf_fec_type = 55,
  setf_fec_type = 55,
  EPHY_FEAT_AUTONEG_FLAG = 56,
  getf_reserved_57 = 57,
  setf_pll_wa = 57,
  getf_show_phy = 58,
  getf_sfp_present = 59,
  setf_module_power_reg = 60,
  setf_fru_gpio = 61,
  EPHY_FEAT_FRU_TYPE = 62,
  setf_fru_type = 62,
  getf_reserved_63 = 63,
  setf_port_bounce = 64,
  EPHY_FEAT_EYE_SCAN = 66,
  getf_eye_plot = 66,
  getf_rx_taps = 67,
  EPHY_FEAT_RX_ALARM = 68,
  getf_prbs_counters = 68,
  EPHY_FEAT_RX_ALARM_CLEAR = 69,
  setf_prbs_counter_reset = 69,
  EPHY_FEAT_1G_REPEATER = 112,
  setf_mac_an = 130,
  EPHY_FEAT_131 = 131,
  setf_select_ucode_image = 135,
  setf_reserved_141 = 141,
  getf_reserved_142 = 142,
  getf_reserved_162 = 162,
  EPHY_FEAT_MAC_AN_STATUS = 164,
  getf_tap_setting = 166,
};

// Command record of get ids 49 and 50 in the 10G/40G drivers: the words at
// bytes 32 and 36 carry the parameters.
typedef struct ephy_feat_cmd_req {
  u32 words[8];
  u32 param1;  // byte 32
  u32 param2;  // byte 36
} ephy_feat_cmd_req;
EPHY_LAYOUT_ASSERT(offsetof(ephy_feat_cmd_req, param1) == 32, "first parameter");

// Cable-diagnostic result (get id 5): local pairs A to D.
typedef struct ephy_tdr_pair {
  u32 remote_pair;  // 0 to 3, 5 when not known
  u32 status;       // ephy_tdr_status
  u32 length_unit;  // 2 when a length is reported
  u16 length;
  u16 accuracy;
} ephy_tdr_pair;
typedef struct ephy_tdr_result {
  ephy_tdr_pair pair[4];
} ephy_tdr_result;
EPHY_LAYOUT_ASSERT(sizeof(ephy_tdr_pair) == 16, "TDR pair");
enum ephy_tdr_status {
  EPHY_TDR_NO_VERDICT = 0,
  EPHY_TDR_NOT_FINISHED = 2,
  EPHY_TDR_OK = 4,
  EPHY_TDR_OPEN = 6,
  EPHY_TDR_INTRA_SHORT = 7,
  EPHY_TDR_INTER_SHORT = 11,
};
enum { EPHY_TDR_REMOTE_UNKNOWN = 5, EPHY_TDR_LENGTH_REPORTED = 2 };

// Status-display request (get id 58): the drivers call print once for every
// piece of text.
typedef struct ephy_show_req {
  int (*print)(struct ephy_show_req* req, const char* format, ...);
} ephy_show_req;

// EEE masks: bit 0 100BASE-TX, 1 1000BASE-T, 2 10GBASE-T, 3 1000BASE-KX,
// 4 10GBASE-KX4, 5 10GBASE-KR, 6 2.5GBASE-T, 7 5GBASE-T.
typedef struct ephy_eee_capability {
  u32 capability;
  u32 local_advert;
  u32 partner_advert;
} ephy_eee_capability;
typedef struct ephy_eee_settings {
  u32 word0;
  u32 eee_mask;
} ephy_eee_settings;

// PRBS request (get id 49 of the copper and 88-series drivers).
typedef struct ephy_prbs_req {
  u32 pattern;
  u32 enable;
  u32 mode;  // 0 generator, 1 checker, 2 both
  u32 check;
  u32* result;
} ephy_prbs_req;
EPHY_ASSERT32(sizeof(ephy_prbs_req) == 20, "PRBS request");

// Transmit tap query (get id 166): the key of a SerDes settings entry in, the
// taps of its first value out.
typedef struct ephy_tap_req {
  u32 key;
  u32 tap_a;  // bits 11 to 15
  u32 tap_b;  // bits 5 to 10
  u32 tap_c;  // bits 0 to 4
} ephy_tap_req;
EPHY_LAYOUT_ASSERT(sizeof(ephy_tap_req) == 16, "tap request");

// Active-monitoring record (set id 37).
typedef struct ephy_active_mon {
  u16 call_count;
  u32 speed;
} ephy_active_mon;
EPHY_LAYOUT_ASSERT(offsetof(ephy_active_mon, speed) == 4, "active-monitoring speed");

// Exported by every driver library.
dev_ephy_obj* dev_ephy_create(const dev_ephy_create_args* args);
dev_ephy_status dev_ephy_do_nothing(void);
dev_ephy_status dev_macsec_do_nothing(void);
extern const ephy_callin_table ephy_do_nothing_callins;
extern const ephy_ptp_callin_table ephy_ptp_do_nothing_callins;
extern const ephy_macsec_callin_table macsec_do_nothing_callins;

#ifdef __cplusplus
}
#endif
