// The trace messages of the board configuration. Unlike other libraries, the
// whole library shares one message table: its message numbers are fixed (log
// readers in the field know them), so each row carries its number. Messages
// without an established number take numbers from 100 on.
#pragma once
#include "vtlog.h"

#define TOLV_CONFIG_MESSAGES(X)                                                                            \
  X(TOLV_MSG_SIF_ACCESS_CH_NO_BSP, 59, " NULL board specific config for board id %x")                      \
  X(TOLV_MSG_SIF_APPLIED_INVALID, 60, " Invalid stack config for board id %x")                             \
  X(TOLV_MSG_SIF_SI_NO_BSP, 85, " NULL board specific config for board id %x")                             \
  X(TOLV_MSG_CABLE_SI_NO_BSP, 86, " NULL board specific config for board id %x")                           \
  X(TOLV_MSG_CABLE_SI_NO_CABLE_CFG, 87, " NULL stack interface cable config for board id %x")              \
  X(TOLV_MSG_CABLE_SI_NO_ENTRIES, 88, " NULL Stack InterFace (sif) cable SI for board id %x")              \
  X(TOLV_MSG_CABLE_UPDATE_NO_BSP, 89, " NULL board specific config for board id %x")                       \
  X(TOLV_MSG_CABLE_UPDATE_NO_CABLE_CFG, 90, " NULL stack interface cable config for board id %x")          \
  X(TOLV_MSG_CABLE_UPDATE_NO_UPDATES, 91, " NULL stack interface cable update for board id %x")            \
  X(TOLV_MSG_CABLE_UPDATE_BAD_PORT, 92, " invalid stack port %d for board id %x")                          \
  X(TOLV_MSG_SIF_CHANNEL_REG_NO_BSP, 93, " NULL board specific config for board id %x")                    \
  X(TOLV_MSG_BOARD_ID_CHANGED, 100, "%s: board id changed from %d to %d ")                                 \
  X(TOLV_MSG_CMDLINE_OPEN_FAILED, 101, "%s: Failed open")                                                  \
  X(TOLV_MSG_CMDLINE_READ_FAILED, 102, "%s: fgets fail")                                                   \
  X(TOLV_MSG_CMDLINE_NO_BOARD_ID, 103, "%s: Cant find FullBoardId")                                        \
  X(TOLV_MSG_BSP_LINK_FAILED, 104, "Error - library %s could not be linked. Reason %s")                    \
  X(TOLV_MSG_BSP_LINKED, 105, "BSP - library %s is linked")                                                \
  X(TOLV_MSG_BSP_SYMBOL_FAILED, 106, "Error - symbol %s could not be resolved. Reason %s")                 \
  X(TOLV_MSG_PTP_NO_TABLE, 107, "PTP:tolv_ptp_lc_desc_array is null")                                      \
  X(TOLV_MSG_PROPTREE_NO_CONTEXT, 108, "Couldn't Get proptree context get_hw_ver\n")                       \
  X(TOLV_MSG_PROPTREE_GET_FAILED, 109, "get_hw_ver: proptree_property_get_string returned %d")             \
  X(TOLV_MSG_HW_VERSION, 110, "fed: HW version is %d")                                                     \
  X(TOLV_MSG_NULL_BSP_CONFIG, 111, "NULL board specific config for board id %x")                           \
  X(TOLV_MSG_NO_ASIC_TYPE, 112, "Error in getting asic type in board specific package config")             \
  X(TOLV_MSG_NO_ASIC_CONFIG, 113, "Asic_config not present for older board_id's")                          \
  X(TOLV_MSG_NO_BSP_CONFIG, 114, "Error in getting board specific config")                                 \
  X(TOLV_MSG_DMAMMAP_OPEN_FAILED, 115, "tolv:/dev/dmammap open failed. errno=%d (%s)")                     \
  X(TOLV_MSG_DMAMMAP_IOCTL_FAILED, 116, "tolv:ioctl for zmra address failed.ret=0x%x errno=%d (%s)")       \
  X(TOLV_MSG_DMAMMAP_REOPEN_FAILED, 117, "tolv:Device /dev/dmammap open failed. ret=0x%x errno=%d (%s)\n") \
  X(TOLV_MSG_DMAMMAP_MMAP_FAILED, 118, "tolv:mmap asic failed.errno=%d (%s)\n")                            \
  X(TOLV_MSG_DMAMMAP_OUTSIDE_WINDOW, 119,                                                                  \
    "tolv:zmra address offset 0x%x is not a word inside the mapped window of 0x%x bytes")

#define TOLV_MSG_ENUM_(name, number, text) name = number,
enum tolv_msg : unsigned { TOLV_CONFIG_MESSAGES(TOLV_MSG_ENUM_) };
#undef TOLV_MSG_ENUM_

// The library's message table (texts indexed by message number).
extern const vtlog_msg_table tolv_config_msgs;
