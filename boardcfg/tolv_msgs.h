// The trace messages of the board configuration. Unlike other libraries, the
// whole library shares one message table: its message numbers are fixed (log
// readers in the field know them), so each row carries its number. Messages
// without an established number take numbers from 100 on.
#pragma once
#include "vtlog.h"

// clang-format off
#define TOLV_CONFIG_MESSAGES(X)                                                                             \
  X(TOLV_MSG_NIF_DEBUG_NO_BSP, 14, "Error in getting board specific config")                                \
  X(TOLV_MSG_NIF_DEBUG_NOT_PRESENT, 15, "debug_int_asic_config not present")                                \
  X(TOLV_MSG_SPA_LATENCY_NO_CARD, 17, "PTP: this_spa_lc_desc is NULL")                                      \
  X(TOLV_MSG_SPA_PTP_SUPPORTED_NO_CFG, 19, "Error in getting ptp_config")                                   \
  X(TOLV_MSG_SPA_INTERNAL_SYNC_NO_CFG, 20, "Error in getting ptp_config")                                   \
  X(TOLV_MSG_SPA_DATA_SWAP_NO_CFG, 21, "Error in getting ptp_config")                                       \
  X(TOLV_MSG_SPA_OFLD_MON_NO_CFG, 22, "Error in getting ptp_config")                                        \
  X(TOLV_MSG_SPA_TS_TIMER_NO_CFG, 23, "Error in getting bsp_config")                                        \
  X(TOLV_MSG_DUAL_MEDIA_NO_BSP, 24, "Error in getting board specific config")                               \
  X(TOLV_MSG_DUAL_MEDIA_OFFSET_NO_BSP, 25, "Error in getting board specific config")                        \
  X(TOLV_MSG_PHY_GROUP_NO_BSP, 26, "NULL board specific pointer for board id %x")                           \
  X(TOLV_MSG_PHY_GROUP_BAD_INDEX, 27, " grp_index >= drv_grps || drv_grp_info bad: %d>=%d ")                \
  X(TOLV_MSG_PTP_ALLOWED_NO_BOARD_ID, 28, " board id is not configured %x")                                 \
  X(TOLV_MSG_PTP_ALLOWED_NO_BSP, 29, "Error in getting board specific config")                              \
  X(TOLV_MSG_FEP_EEPROM_MUX_NO_CFG, 33,                                                                     \
    "In get front-end power supply EEPROM i2c mux channel:fep_cfg is NULL")                                 \
  X(TOLV_MSG_FEP_EEPROM_MUX_NO_LIST, 34,                                                                    \
    "In get front-end power supply EEPROM i2cmux channel:fep_cfg.fep_device_access is NULL")                \
  X(TOLV_MSG_FEP_EEPROM_MUX_NO_MATCH, 35,                                                                   \
    "Returning INVALID in get front-end power supply EEPROM i2c mux channel")                               \
  X(TOLV_MSG_FEP_SIGNAL_MUX_NO_CFG, 36,                                                                     \
    "In get front-end power supply signal i2c mux channel: fep_cfg config is NULL")                         \
  X(TOLV_MSG_FEP_PMBUS_MUX_NO_CFG, 37,                                                                      \
    "In get front-end power supply PMBUS i2c mux channel:fep_cfg config is NULL")                           \
  X(TOLV_MSG_FEP_PMBUS_MUX_NO_LIST, 38,                                                                     \
    "In get front-end power supply PMBUS i2c mux channel:fep_cfg.fep_device_access is NULL")                \
  X(TOLV_MSG_FEP_PMBUS_MUX_NO_MATCH, 39,                                                                    \
    "Returning INVALID in get front-end power supply PMBUS i2c mux channel")                                \
  X(TOLV_MSG_FEP_MUX_ADDRESS_NO_CFG, 40,                                                                    \
    "In get front-end power supply i2c mux address: fep_cfg config is NULL")                                \
  X(TOLV_MSG_I2C_INFO_NO_BOARD_ID, 53, "board id is not configured %x")                                     \
  X(TOLV_MSG_I2C_INFO_NO_BSP, 54, "NULL board specofic config for board id %x")                             \
  X(TOLV_MSG_I2C_BUSSES_NO_BOARD_ID, 55, "board id is not configured %x")                                   \
  X(TOLV_MSG_I2C_BUSSES_NO_BSP, 56, "NULL board specific config for board id %x")                           \
  X(TOLV_MSG_SECUREBOOT_NO_BSP, 57, " NULL board specific config for board id %x")                          \
  X(TOLV_MSG_SKIP_FAN_SPEED_NO_BSP, 58, " NULL board specific config for board id %x")                      \
  X(TOLV_MSG_SIF_ACCESS_CH_NO_BSP, 59, " NULL board specific config for board id %x")                       \
  X(TOLV_MSG_SIF_APPLIED_INVALID, 60, " Invalid stack config for board id %x")                              \
  X(TOLV_MSG_BOARDID_PTP_CAPABLE_NO_BSP, 72, "Error in getting board specific config")                      \
  X(TOLV_MSG_PORT_PTP_CAPABLE_NO_BSP, 73, "Error in getting board specific config")                         \
  X(TOLV_MSG_PTP_SUPPORTED_NO_BOARD_ID, 74, " board id is not configured %x")                               \
  X(TOLV_MSG_PTP_SUPPORTED_NO_BSP, 75, "Error in getting board specific config")                            \
  X(TOLV_MSG_PTP_DATA_SWAP_NO_BOARD_ID, 76, " board id is not configured %x")                               \
  X(TOLV_MSG_PTP_DATA_SWAP_NO_BSP, 77, "Error in getting board specific config")                            \
  X(TOLV_MSG_PTP_TS_TIMER_NO_BOARD_ID, 80, " board id is not configured %x")                                \
  X(TOLV_MSG_PTP_TS_TIMER_NO_BSP, 81, "Error in getting board specific config")                             \
  X(TOLV_MSG_NAT_BOARD_NO_BSP, 82, "Error in getting board specific config")                                \
  X(TOLV_MSG_NAT_NO_BOARD_ID, 83, " board id is not configured %x")                                         \
  X(TOLV_MSG_NAT_NO_BSP, 84, "Error in getting board specific config")                                      \
  X(TOLV_MSG_SIF_SI_NO_BSP, 85, " NULL board specific config for board id %x")                              \
  X(TOLV_MSG_CABLE_SI_NO_BSP, 86, " NULL board specific config for board id %x")                            \
  X(TOLV_MSG_CABLE_SI_NO_CABLE_CFG, 87, " NULL stack interface cable config for board id %x")               \
  X(TOLV_MSG_CABLE_SI_NO_ENTRIES, 88, " NULL Stack InterFace (sif) cable SI for board id %x")               \
  X(TOLV_MSG_CABLE_UPDATE_NO_BSP, 89, " NULL board specific config for board id %x")                        \
  X(TOLV_MSG_CABLE_UPDATE_NO_CABLE_CFG, 90, " NULL stack interface cable config for board id %x")           \
  X(TOLV_MSG_CABLE_UPDATE_NO_UPDATES, 91, " NULL stack interface cable update for board id %x")             \
  X(TOLV_MSG_CABLE_UPDATE_BAD_PORT, 92, " invalid stack port %d for board id %x")                           \
  X(TOLV_MSG_SIF_CHANNEL_REG_NO_BSP, 93, " NULL board specific config for board id %x")                     \
  X(TOLV_MSG_REPEATER_PRESENT_NO_BSP, 95, " NULL board specific config for board id %x")                    \
  X(TOLV_MSG_REPEATER_ACCESS_NO_BSP, 96, " NULL board specific config for board id %x")                     \
  X(TOLV_MSG_BOARD_ID_CHANGED, 100, "%s: board id changed from %d to %d ")                                  \
  X(TOLV_MSG_CMDLINE_OPEN_FAILED, 101, "%s: Failed open")                                                   \
  X(TOLV_MSG_CMDLINE_READ_FAILED, 102, "%s: fgets fail")                                                    \
  X(TOLV_MSG_CMDLINE_NO_BOARD_ID, 103, "%s: Cant find FullBoardId")                                         \
  X(TOLV_MSG_BSP_LINK_FAILED, 104, "Error - library %s could not be linked. Reason %s")                     \
  X(TOLV_MSG_BSP_LINKED, 105, "BSP - library %s is linked")                                                 \
  X(TOLV_MSG_BSP_SYMBOL_FAILED, 106, "Error - symbol %s could not be resolved. Reason %s")                  \
  X(TOLV_MSG_PTP_NO_TABLE, 107, "PTP:tolv_ptp_lc_desc_array is null")                                       \
  X(TOLV_MSG_PROPTREE_NO_CONTEXT, 108, "Couldn't Get proptree context get_hw_ver\n")                        \
  X(TOLV_MSG_PROPTREE_GET_FAILED, 109, "get_hw_ver: proptree_property_get_string returned %d")              \
  X(TOLV_MSG_HW_VERSION, 110, "fed: HW version is %d")                                                      \
  X(TOLV_MSG_NULL_BSP_CONFIG, 111, "NULL board specific config for board id %x")                            \
  X(TOLV_MSG_NO_ASIC_TYPE, 112, "Error in getting asic type in board specific package config")              \
  X(TOLV_MSG_NO_ASIC_CONFIG, 113, "Asic_config not present for older board_id's")                           \
  X(TOLV_MSG_NO_BSP_CONFIG, 114, "Error in getting board specific config")                                  \
  X(TOLV_MSG_DMAMMAP_OPEN_FAILED, 115, "tolv:/dev/dmammap open failed. errno=%d (%s)")                      \
  X(TOLV_MSG_DMAMMAP_IOCTL_FAILED, 116, "tolv:ioctl for zmra address failed.ret=0x%x errno=%d (%s)")        \
  X(TOLV_MSG_DMAMMAP_REOPEN_FAILED, 117, "tolv:Device /dev/dmammap open failed. ret=0x%x errno=%d (%s)\n")  \
  X(TOLV_MSG_DMAMMAP_MMAP_FAILED, 118, "tolv:mmap asic failed.errno=%d (%s)\n")                             \
  X(TOLV_MSG_DMAMMAP_OUTSIDE_WINDOW, 119,                                                                   \
    "tolv:zmra address offset 0x%x is not a word inside the mapped window of 0x%x bytes")                   \
  X(TOLV_MSG_SDM_NO_BSP, 120, "Error in getting board config")                                              \
  X(TOLV_MSG_SDM_NOT_PRESENT, 121, "sdm info not present for board_id")                                     \
  X(TOLV_MSG_SDM_NAME_TOO_LONG, 122, "sdm template file name of board id %x is longer than %u bytes")       \
  X(TOLV_MSG_FRU_PERMIT, 123, "Fru Pid %s, res_fru_prefix %s")                                              \
  X(TOLV_MSG_FEP_COUNT_NO_CFG, 124, "In get front-end power supply get number of feps: fep_cfg is NULL")    \
  X(TOLV_MSG_FEP_COUNT_BAD_GROUP, 125, "In get front-end power supply get number of feps: invalid idx: %d") \
  X(TOLV_MSG_FEP_EEPROM_ADDR_NO_CFG, 126, "Get Front End Powersupply EEPROM address:fep_cfg is NULL")       \
  X(TOLV_MSG_FEP_EEPROM_ADDR_NO_LIST, 127, "In fep EEPROM address :fep_cfg.fep_device_access is NULL")      \
  X(TOLV_MSG_FEP_EEPROM_ADDR_NO_MATCH, 128, "returning front-end power supply eeprom address as invalid")   \
  X(TOLV_MSG_FEP_EEPROM_BUS_NO_CFG, 129, "In get front-end power supply EEPROM bus fep_cfg config is NULL") \
  X(TOLV_MSG_FEP_EEPROM_BUS_NO_LIST, 130,                                                                   \
    "In get front-end power supply EEPROM bus:fep_cfg.fep_device_access is NULL")                           \
  X(TOLV_MSG_FEP_EEPROM_BUS_NO_MATCH, 131, "Returning INVALID in get front-end power supply eeprom bus")    \
  X(TOLV_MSG_FEP_PMBUS_ADDR_NO_CFG, 132,                                                                    \
    "In get front-end power supply pmbus address: fep_cfg config is NULL")                                  \
  X(TOLV_MSG_FEP_PMBUS_ADDR_NO_LIST, 133,                                                                   \
    "In get front-end power supply pmbus address: fep_cfg.fep_device_access is NULL")                       \
  X(TOLV_MSG_FEP_PMBUS_ADDR_NO_MATCH, 134, "Returning INVALID in get front-end power supply pmbus address") \
  X(TOLV_MSG_FEP_PMBUS_BUS_NO_CFG, 135, "In get front-end pmbus bus: fep_cfg config is NULL")               \
  X(TOLV_MSG_FEP_PMBUS_BUS_NO_LIST, 136,                                                                    \
    "In get front-end power supply pmbus bus: fep_cfg.fep_device_access is NULL")                           \
  X(TOLV_MSG_FEP_PMBUS_BUS_NO_MATCH, 137, "Returning INVALID in get front-end power supply pmbus bus")      \
  X(TOLV_MSG_FEP_SIGNAL_ADDR_NO_CFG, 138,                                                                   \
    "In get front-end power supply signal address: fep_cfg config is NULL")                                 \
  X(TOLV_MSG_CONTEXT_GROUP_NO_BSP, 139, " NULL board specific config for board id %x")                      \
  X(TOLV_MSG_CONTEXT_PRIORITY_NO_BSP, 140, "NULL bsp config for board id %x")                               \
  X(TOLV_MSG_MACSEC_NO_BSP, 141, "Error in getting board specific config")                                  \
  X(TOLV_MSG_INTERNAL_SYNC_NO_BOARD_ID, 142, " board id is not configured %x")                              \
  X(TOLV_MSG_INTERNAL_SYNC_NO_BSP, 143, "Error in getting board specific config")                           \
  X(TOLV_MSG_I2C_CLOCK_BAD_BUS, 144, "I2C bus %u has no clock speed slot (%u slots)")
// clang-format on

#define TOLV_MSG_ENUM_(name, number, text) name = number,
// Each row of the table becomes one enumerator whose value is that row's fixed number. The values
// therefore have gaps (16, 18 and 30 to 32 among them) and cannot serve as a count or as a dense
// index. Rows that share a text, such as the several "Error in getting ptp_config" rows, still get
// distinct numbers, so a log can tell them apart. The language accepts two enumerators with the
// same value, so this enum does not reject a number used twice. The highest number in use is 144.
enum tolv_msg : unsigned { TOLV_CONFIG_MESSAGES(TOLV_MSG_ENUM_) };
#undef TOLV_MSG_ENUM_

// The library's message table (texts indexed by message number).
extern const vtlog_msg_table tolv_config_msgs;
