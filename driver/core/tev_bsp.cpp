// Board-support block: general-purpose pins (direction, level, interrupts,
// PWM) and the LED controller, whose per-LED control structures make LEDs
// steady or blinking by hardware. Every access is at core 0, TLA 0,
// instance 0; a pin or an LED is the entry.
#include "tev_api.h"
#include "tev_kit.h"

namespace {

tev::at pin_at(u32 pin) { return {.entry = pin}; }

// ---- LEDs

// Modes of one LED element.
enum led_mode : u32 {
  kLedOff = 0,
  kLedOn = 1,
  kLedBlink = 2,
};

// The blink count of a period: its half, in units of 16 counts.
constexpr u32 kBlinkCountMask = 0x1FFF0;
u32 blink_count(u32 period) { return period ? (period >> 1) & kBlinkCountMask : 0; }

// One mode write of an LED update.
struct led_write {
  kel_field_ref element;
  u32 mode;
};
constexpr kel_field_ref kElement0 = fld::BspLedControlStructure_modeSelLed0_0;
constexpr kel_field_ref kElement1 = fld::BspLedControlStructure_modeSelLed1_0;

tev_status out_en(u32 asic, u32 on) { return tev::field_write(asic, fld::BspLedOutEn_OutEn, {}, on); }

// Every LED update: the controller's outputs enabled around it, the blink
// count and loop set first. Only the mode writes and the closing write count
// toward the result; the opening writes are fire-and-forget.
tev_status led_update(u32 asic, u32 led, u32 period, std::initializer_list<led_write> modes) {
  const tev::at c = pin_at(led);
  out_en(asic, 1);
  tev::field_write(asic, fld::BspLedControlStructure_initialCount_0, c, blink_count(period));
  tev::field_write(asic, fld::BspLedControlStructure_loopEnable_0, c, u32{1});
  tev_status st = tev::each(modes, tev::on_fail::or_all,
                            [&](const led_write& w) { return tev::field_write(asic, w.element, c, w.mode); });
  return st | out_en(asic, 0);
}

// One colour of a two-element LED lit steady (the other element off, or
// blinking when a period is given) or, unselected, the other way round.
tev_status led_colour(u32 asic, u32 led, u32 select, u32 period, const kel_field_ref& mine,
                      const kel_field_ref& other) {
  const u32 lit = period ? kLedBlink : kLedOff;
  if (select) return led_update(asic, led, period, {{mine, kLedOn}, {other, lit}});
  return led_update(asic, led, period, {{other, kLedOff}, {mine, period ? kLedBlink : kLedOn}});
}

}  // namespace

extern "C" {

// ---- GPIO

tev_status tev_bsp_gpio_set_pin_direction(u32 asic, u8, u32 pin, u32 output) {
  const tev::field_value fields[] = {{fld::BspGpioReg_outputEn, output ? 1u : 0u}};
  return tev::modify(asic, reg::BspGpioReg, pin_at(pin), fields, tev::on_fail::stop);
}

// An output pin reports the level it drives, an input pin the level it senses.
tev_status tev_bsp_gpio_get_pin_data(u32 asic, u8, u32 pin, u32* value) {
  if (!value) return ERR_ASIC_SW_NULL_PARAM;
  tev::image_of<reg::BspGpioReg> img;
  if (tev_status st = tev::reg_read(asic, reg::BspGpioReg, pin_at(pin), img.w)) return st;
  u32 output = 0, level = 0;
  tev_status st = tev::field_get(asic, fld::BspGpioReg_outputEn, img.w, &output);
  st |= tev::field_get(asic, output ? fld::BspGpioReg_outputData : fld::BspGpioReg_inputData, img.w, &level);
  if (st == ERR_ASIC_SW_OK) *value = level;
  return st;
}

// An input pin keeps its output level: the call succeeds without a write.
tev_status tev_bsp_gpio_set_output_pin_data(u32 asic, u8, u32 pin, const u32* value) {
  if (!value) return ERR_ASIC_SW_NULL_PARAM;
  u32 output = 0;
  if (tev_status st = tev::field_read(asic, fld::BspGpioReg_outputEn, pin_at(pin), &output)) return st;
  if (!output) return ERR_ASIC_SW_OK;
  return tev::field_write(asic, fld::BspGpioReg_outputData, pin_at(pin), *value);
}

tev_status tev_bsp_gpio_set_interrupt_pin(u32 asic, u8, u32 pin, u8 level, u8 fall, u8 rise) {
  const tev::field_value fields[] = {{fld::BspGpioReg_interruptLevelEn, level},
                                     {fld::BspGpioReg_interruptFallEdgeEn, fall},
                                     {fld::BspGpioReg_interruptRiseEdgeEn, rise}};
  return tev::modify(asic, reg::BspGpioReg, pin_at(pin), fields, tev::on_fail::stop);
}

tev_status tev_bsp_gpio_set_freq_value(u32 asic, u8, u32 pin, const u32* value) {
  if (!value) return ERR_ASIC_SW_NULL_PARAM;
  return tev::field_write(asic, fld::BspGpioReg_pwmCountLimitVal, pin_at(pin), *value);
}

tev_status tev_bsp_gpio_set_pwm_value(u32 asic, u8, u32 pin, const u32* value) {
  if (!value) return ERR_ASIC_SW_NULL_PARAM;
  return tev::field_write(asic, fld::BspGpioPwmReg_pwmThresholdVal, pin_at(pin), *value);
}

tev_status tev_get_num_inst_gpio(u32 asic, u32* count) {
  if (!count) return ERR_ASIC_SW_NULL_PARAM;
  return asic_get_reg_num_entries(asic, reg::BspGpioReg, count);
}

// ---- LEDs

// A blinking element blinks with a period; without one it shows the state
// with its lowest bit inverted. Elements other than 0 and 1 get no mode.
tev_status tev_bsp_led_control_common(u32 asic, u32 led, u32 element, u32 state, u32 blink, u32 period) {
  const u32 mode = !blink ? state : period ? u32{kLedBlink} : state ^ 1u;
  if (element == 0) return led_update(asic, led, period, {{kElement0, mode}});
  if (element == 1) return led_update(asic, led, period, {{kElement1, mode}});
  return led_update(asic, led, period, {});
}

tev_status tev_bsp_led_control_green(u32 asic, u32 led, u32 select, u32 period) {
  return led_colour(asic, led, select, period, kElement0, kElement1);
}

tev_status tev_bsp_led_control_amber(u32 asic, u32 led, u32 select, u32 period) {
  return led_colour(asic, led, select, period, kElement1, kElement0);
}

// Both elements take the caller's mode.
tev_status tev_bsp_led_control_off(u32 asic, u32 led, u32 mode, u32 period) {
  return led_update(asic, led, period, {{kElement0, mode}, {kElement1, mode}});
}

tev_status tev_bsp_led_global_init(u32 asic, u32, u32 clock_count, u32, u32 shift_interval) {
  const tev::field_value pwm_off[] = {{fld::BspLedPwmThreshold_LedPwmThreshold, 0xFFFFFFFFu}};
  tev_status st = out_en(asic, 1);
  st |= tev::write_from_zero(asic, reg::BspLedPwmThreshold, tev::kEveryEntry, pwm_off, 1, tev::on_fail::stop);
  st |= tev::reg_write(asic, reg::BspLedBlinkerLedEnable, {}, tev::zero_image.w);
  st |= tev::field_write(asic, fld::BspLedBlinkerOutClockCount_clockOutFreqCount, {}, clock_count);
  st |= tev::field_write(asic, fld::BspLedShiftChainIntervalCount_shiftInterval, {}, shift_interval);
  st |= tev::reg_write(asic, reg::BspLedControlStructure, tev::kEveryEntry, tev::zero_image.w);
  st |= tev::field_write(asic, fld::BspLedBlinkerLedEnable_enableBits0, {}, ~u64{0});
  st |= tev::field_write(asic, fld::BspLedBlinkerLedEnable_enableBits1, {}, ~u64{0});
  return st | out_en(asic, 0);
}

}  // extern "C"
