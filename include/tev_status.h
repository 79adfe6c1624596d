// Status word shared by the access layer and the drivers: 0 is success,
// otherwise the OR of single-bit flags from every access an operation made.
#pragma once
#include "zemra_types.h"

typedef u32 tev_status;

// Every status flag, in bit order after success: X(name, value). The enum below
// and the driver's table of names (tev_err_str) are both made from this list.
// clang-format off
#define TEV_STATUS_LIST(X)                        \
  X(ERR_ASIC_SW_OK,                    0x0)       \
  X(ERR_ASIC_SW_NULL_PARAM,            0x1)       \
  X(ERR_ASIC_SW_PARAM,                 0x2)       \
  X(ERR_ASIC_SW_INVALID_PARAM,         0x4)       \
  X(ERR_ASIC_SW_PARAM_OUT_OF_BOUND,    0x8)       \
  X(ERR_ASIC_SW_REG_INVALID,           0x10)      \
  X(ERR_ASIC_SW_FIELD_INVALID,         0x20)      \
  X(ERR_ASIC_SW_ACCESS_FLAG,           0x40)      \
  X(ERR_ASIC_HW_DEVICE_ACCESS,         0x80)      \
  X(ERR_ASIC_HW_REG_INVALID,           0x100)     \
  X(ERR_ASIC_SW_DEVICE_INVALID,        0x200)     \
  X(ERR_ASIC_SW_UNEXPECTED_CONFIG,     0x400)     \
  X(ERR_ASIC_SW_UNSUPPORTED_FEATURE,   0x800)     \
  X(ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH,   0x1000)    \
  X(ERR_ASIC_SW_MEM_ALLOC_FAILED,      0x2000)    \
  X(ERR_ASIC_SW_RETRY_CNT_EXCEEDED,    0x4000)    \
  X(ERR_ASIC_KERNEL_ERROR,             0x8000)    \
  X(ERR_ASIC_SW_TEST_FAILED,           0x10000)   \
  X(ERR_ASIC_SW_TEST_SUCCESS,          0x20000)   \
  X(ERR_ASIC_UCODE_VALIDITY_FAIL,      0x40000)   \
  X(ERR_ASIC_UCODE_LOAD_FAILED,        0x80000)   \
  X(ERR_ASIC_DRIVER_UNINITIALIZED,     0x100000)  \
  X(ERR_ASIC_SW_RESOURCE_ALLOC_FAILED, 0x200000)  \
  X(ERR_ASIC_REG_RANGE_NO_MATCH,       0x400000)
// clang-format on

#define TEV_STATUS_ENUM_(name, value) name = value,
#define TEV_STATUS_ONE_(name, value) +1
enum : u32 { TEV_STATUS_LIST(TEV_STATUS_ENUM_) };
// Number of entries of the list (success and every flag).
enum : u32 { TEV_STATUS_COUNT = 0 TEV_STATUS_LIST(TEV_STATUS_ONE_) };
#undef TEV_STATUS_ENUM_
#undef TEV_STATUS_ONE_
