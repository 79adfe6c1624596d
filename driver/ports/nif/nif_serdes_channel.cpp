// NIF SerDes channel registers by number: the 128 registers of the selected
// channel are the 128 one-word fields of NifSerdesChannelRegisters, which only
// some SerDes macros have (elsewhere the access layer refuses the register).
#include <iterator>

#include "nif_internal.h"
#include "tev_kit.h"

namespace {

// Register number n is field NifSerdesChannelRegister_<n>; the field list is in
// name order, so the number is not the field's index.
#define CH(n) fld::NifSerdesChannelRegisters_NifSerdesChannelRegister_##n
#define CH10(d) \
  CH(d##0), CH(d##1), CH(d##2), CH(d##3), CH(d##4), CH(d##5), CH(d##6), CH(d##7), CH(d##8), CH(d##9)
constexpr kel_field_ref kChannelRegisters[] = {
    CH(0),    CH(1),   CH(2),   CH(3),   CH(4),   CH(5),   CH(6),   CH(7),   CH(8),   CH(9),
    CH10(1),  CH10(2), CH10(3), CH10(4), CH10(5), CH10(6), CH10(7), CH10(8), CH10(9), CH10(10),
    CH10(11), CH(120), CH(121), CH(122), CH(123), CH(124), CH(125), CH(126), CH(127)};
#undef CH10
#undef CH
static_assert(std::size(kChannelRegisters) == 128);

const kel_field_ref* channel_register(const serdes_channel_reg_request* request) {
  return request && request->number < std::size(kChannelRegisters) ? &kChannelRegisters[request->number]
                                                                   : nullptr;
}

}  // namespace

extern "C" {

// Only the mask's bits change; a failed read writes nothing.
tev_status _tev_nif_serdes_channel_register_write(u32 asic, const serdes_channel_reg_request* request) {
  const kel_field_ref* f = channel_register(request);
  if (!f) return ERR_ASIC_SW_INVALID_PARAM;
  return tev::modify(asic, *f, {}, [&](u64 old) {
    return static_cast<u32>((request->value & request->mask) | (old & ~request->mask));
  });
}

tev_status _tev_nif_serdes_channel_register_get(u32 asic, const serdes_channel_reg_request* request,
                                                u32* out) {
  const kel_field_ref* f = channel_register(request);
  if (!f) return ERR_ASIC_SW_INVALID_PARAM;
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  return tev::field_read(asic, *f, {}, out);
}

}  // extern "C"
