// Inputs of the ORVEN SIF SerDes object's commands (libserdes_ORVEN).
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "dev_base_obj.h"
#include "zemra_types.h"

#ifdef __cplusplus
extern "C" {
#endif

// One SerDes-internal register of a lane: its offset and the value to write
// (command 194) or the word that receives the value read (command 195).
typedef struct dev_port_serdes_reg_arg {
  u32 reg;
  u32* value;
} dev_port_serdes_reg_arg;

// Input of the SIF commands 176, 189, 194 and 195.
typedef struct dev_port_sif_cmd_arg {
  u8 asic;
  u8 stack_port;  // 1 or 2
  u8 lane;        // 0 to 3 within the stack port's quad
  u8 unused;
  void* target;  // 176 file-name buffer, 189 SI output (24 words), 194/195 dev_port_serdes_reg_arg
} dev_port_sif_cmd_arg;

// SIF command codes beside those of dev_port_stack.h.
enum { DEV_PORT_CMD_SIF_SI_VALUES = 189 };

#if UINTPTR_MAX == 0xFFFFFFFFu
DEVOBJ_LAYOUT_ASSERT(sizeof(dev_port_serdes_reg_arg) == 8, "SerDes register argument");
DEVOBJ_LAYOUT_ASSERT(sizeof(dev_port_sif_cmd_arg) == 8 && offsetof(dev_port_sif_cmd_arg, target) == 4,
                     "SIF command argument");
#endif

#ifdef __cplusplus
}
#endif
