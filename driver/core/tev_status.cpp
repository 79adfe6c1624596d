// Names of the status flags.
#include "tev_api.h"

extern "C" {

const char* const tev_err_str[TEV_ERR_STR_COUNT] = {
    "ERR_ASIC_SW_OK",
    "ERR_ASIC_SW_NULL_PARAM",
    "ERR_ASIC_SW_PARAM",
    "ERR_ASIC_SW_INVALID_PARAM",
    "ERR_ASIC_SW_PARAM_OUT_OF_BOUND",
    "ERR_ASIC_SW_REG_INVALID",
    "ERR_ASIC_SW_FIELD_INVALID",
    "ERR_ASIC_SW_ACCESS_FLAG",
    "ERR_ASIC_HW_DEVICE_ACCESS",
    "ERR_ASIC_HW_REG_INVALID",
    "ERR_ASIC_SW_DEVICE_INVALID",
    "ERR_ASIC_SW_UNEXPECTED_CONFIG",
    "ERR_ASIC_SW_UNSUPPORTED_FEATURE",
    "ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH",
    "ERR_ASIC_SW_MEM_ALLOC_FAILED",
    "ERR_ASIC_SW_RETRY_CNT_EXCEEDED",
    "ERR_ASIC_KERNEL_ERROR",
    "ERR_ASIC_SW_TEST_FAILED",
    "ERR_ASIC_SW_TEST_SUCCESS",
    "ERR_ASIC_UCODE_VALIDITY_FAIL",
    "ERR_ASIC_UCODE_LOAD_FAILED",
    "ERR_ASIC_DRIVER_UNINITIALIZED",
    "ERR_ASIC_SW_RESOURCE_ALLOC_FAILED",
    "ERR_ASIC_REG_RANGE_NO_MATCH",
    "ERR_ASIC_SW_MAX",
};

// Named after the highest set flag; anything from bit 23 up is "ERR_ASIC_SW_MAX".
const char* tev_err_string(u32 status) {
  u32 index = status == 0 ? 0 : 32u - static_cast<u32>(__builtin_clz(status));
  if (index > TEV_ERR_STR_COUNT - 1) index = TEV_ERR_STR_COUNT - 1;
  return tev_err_str[index];
}

}  // extern "C"
