// Names of the status flags, made from the status list of tev_status.h.
#include "tev_api.h"

namespace {

// The table is indexed by the position of the highest set flag, so the list
// must hold success and then one flag per bit, in bit order.
#define TEV_STATUS_VALUE_(name, value) value,
constexpr u32 kValues[] = {TEV_STATUS_LIST(TEV_STATUS_VALUE_)};
#undef TEV_STATUS_VALUE_
constexpr bool flags_in_bit_order() {
  if (kValues[0] != ERR_ASIC_SW_OK) return false;
  for (u32 i = 1; i < TEV_STATUS_COUNT; ++i)
    if (kValues[i] != 1u << (i - 1)) return false;
  return true;
}
static_assert(flags_in_bit_order(), "the status list is success, then one flag per bit in bit order");
static_assert(TEV_ERR_STR_COUNT == TEV_STATUS_COUNT + 1,
              "one name per status and the name past the last flag");

}  // namespace

extern "C" {

#define TEV_STATUS_NAME_(name, value) #name,
const char* const tev_err_str[TEV_ERR_STR_COUNT] = {TEV_STATUS_LIST(TEV_STATUS_NAME_) "ERR_ASIC_SW_MAX"};
#undef TEV_STATUS_NAME_

// Named after the highest set flag; anything past the last flag is "ERR_ASIC_SW_MAX".
const char* tev_err_string(u32 status) {
  u32 index = status == 0 ? 0 : 32u - static_cast<u32>(__builtin_clz(status));
  if (index > TEV_ERR_STR_COUNT - 1) index = TEV_ERR_STR_COUNT - 1;
  return tev_err_str[index];
}

}  // extern "C"
