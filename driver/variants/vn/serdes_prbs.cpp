// NIF SerDes PRBS test registers and the channel-register window of VN, for
// SerDes test and bring-up tools. Every write reads the register first and
// writes it back whole, without a lock. Any failure is 2; a read hands its
// value back only when everything worked.
#include <algorithm>
#include <iterator>

#include "regdb_families.h"
#include "tev_api.h"
#include "tev_kit.h"

namespace {

using tev::on_fail;

// Channel registers the window serves, by number.
constexpr u32 kServedChannelRegisters[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                                           16, 17, 19, 21, 39, 40, 41, 47, 50, 51, 52, 53, 54, 59, 60, 61,
                                           63, 64, 65, 66, 69, 70, 72, 75, 77, 81, 82, 85, 91, 92};
static_assert(std::size(kServedChannelRegisters) == 46);

bool served(u32 number) {
  return std::find(std::begin(kServedChannelRegisters), std::end(kServedChannelRegisters), number) !=
         std::end(kServedChannelRegisters);
}

// A PRBS field through a one-byte value: written as given (a value too wide
// for the field leaves the register as read, still written back); a read
// gives 1 only when the field holds 1.
tev_status prbs_access(u32 asic, const kel_field_ref& f, u8* value, u32 write) {
  if (!value) return ERR_ASIC_SW_NULL_PARAM;
  return tev::read_first_flag(asic, f, {}, value, write, on_fail::or_all, tev::any_failure_is_2);
}

}  // namespace

extern "C" {

tev_status tev_nif_serdes_prbs_control(u32 asic, u32, u32, u8* value, u32 write) {
  return prbs_access(asic, fld::NifSerdesPrbsControl_controlField, value, write);
}
tev_status tev_nif_serdes_prbs_lane(u32 asic, u32, u32, u8* value, u32 write) {
  return prbs_access(asic, fld::NifSerdesPrbsLane_enableField, value, write);
}
tev_status tev_nif_serdes_prbs_macrosel(u32 asic, u32, u32, u8* value, u32 write) {
  return prbs_access(asic, fld::NifSerdesPrbsMacroSel_selMod, value, write);
}
tev_status tev_nif_serdes_prbs_other(u32 asic, u32, u32, u8* value, u32 write) {
  return prbs_access(asic, fld::NifSerdesPrbsOther_enableField, value, write);
}
tev_status tev_nif_serdes_prbs_rx_or_tx_bar(u32 asic, u32, u32, u8* value, u32 write) {
  return prbs_access(asic, fld::NifSerdesPrbsRxOrTxBar_pickRx, value, write);
}
// Read only: a write is refused by the field set.
tev_status tev_nif_serdes_prbs_status(u32 asic, u32, u32, u8* value, u32 write) {
  return prbs_access(asic, fld::NifSerdesPrbsStatus_statusField, value, write);
}

// The whole 512-byte window is read; a number the window does not serve
// writes nothing.
tev_status tev_nif_serdes_channel_register(u32 asic, u32, u32, u32* value, u32 number, u32 write) {
  if (!value) return ERR_ASIC_SW_NULL_PARAM;
  const bool known = served(number);
  const kel_field_ref f = fld::NifSerdesChannelRegisters_NifSerdesChannelRegister_N[known ? number : 0];
  return tev::read_first(
      asic, reg::NifSerdesChannelRegisters, f, {}, value, write,
      {.policy = on_fail::stop, .fold = tev::any_failure_is_2, .after_read = {known, ERR_ASIC_SW_PARAM}});
}

}  // extern "C"
