// Stack SerDes GPIO pins on the board-support GPIO block: one BspGpioReg entry
// per pin, at core 0. These operations pass the access layer's flags on.
#include <iterator>

#include "sif_access.h"
#include "tev_record.h"

namespace {

// The pin record's words, in field order.
#define PIN(member) TEV_RECORD_FIELD(sif_serdes_gpio_pin, member, fld::BspGpioReg_##member)
constexpr tev::record_field kPinFields[] = {
    PIN(inputData),           PIN(interruptFallEdgeEn), PIN(interruptLevelEn),
    PIN(interruptRiseEdgeEn), PIN(outputData),          PIN(outputEn),
    PIN(pwmCountLimitVal),
};
#undef PIN
static_assert(std::size(kPinFields) * sizeof(u32) == sizeof(sif_serdes_gpio_pin));

// Write mode: read-modify-write of the pin's register (the image goes back even
// when the store was refused, as for the read-only input level); read mode: the
// field, stored only when it was read.
tev_status pin_field(u32 asic, u32 pin, const kel_field_ref& f, u32* value, u32 write) {
  if (!value) return ERR_ASIC_SW_NULL_PARAM;
  const tev::at c{.entry = pin};
  if (!write) return tev::field_read(asic, f, c, value);
  return tev::read_first(asic, f, c, value, write, tev::on_fail::or_all);
}

}  // namespace

extern "C" {

tev_status tev_sif_serdes_bsp_gpio_input_data(u32 asic, u32, u32 pin, u32* value, u32 write) {
  return pin_field(asic, pin, fld::BspGpioReg_inputData, value, write);
}
tev_status tev_sif_serdes_bsp_gpio_output_en(u32 asic, u32, u32 pin, u32* value, u32 write) {
  return pin_field(asic, pin, fld::BspGpioReg_outputEn, value, write);
}
tev_status tev_sif_serdes_bsp_gpio_output_data(u32 asic, u32, u32 pin, u32* value, u32 write) {
  return pin_field(asic, pin, fld::BspGpioReg_outputData, value, write);
}

// The input level (word 0) is never written; the other six fields are stored
// in field order and the image is written even when a store was refused.
tev_status tev_sif_serdes_bsp_gpio_reg(u32 asic, u32, u32 pin, sif_serdes_gpio_pin* record, u32 write) {
  if (!record) return ERR_ASIC_SW_NULL_PARAM;
  const tev::at c{.entry = pin};
  if (!write) return tev::read_record(asic, reg::BspGpioReg, c, record, kPinFields, tev::on_fail::stop);
  return tev::modify(asic, reg::BspGpioReg, c, record, kPinFields + 1, std::size(kPinFields) - 1,
                     tev::on_fail::or_all);
}

}  // extern "C"
