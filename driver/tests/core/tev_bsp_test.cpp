// Board-support GPIO pins and LEDs, observed in the simulator's words and its
// ordered access log.
#include <functional>

#include "tev_kit.h"
#include "tev_shim_fixture.h"

namespace {

// Adds helpers that read or write one field of one GPIO pin's register and that gather one LED's
// four control fields into a single comparable value, on top of the inherited field helper.
class Bsp : public ShimmedBringUp {
 protected:
  static u32 gpio(const kel_field_ref& f, u32 pin) { return field(f, pin); }
  // Writes through tev::field_write on ASIC 0 with the pin as entry; because ASSERT_EQ sits in a
  // void helper, a failure returns only from this helper, not from the calling test.
  static void set_gpio(const kel_field_ref& f, u32 pin, u32 v) {
    ASSERT_EQ(tev::field_write(0, f, {.entry = pin}, v), ERR_ASIC_SW_OK);
  }
  struct led_state {
    u32 count, loop, mode0, mode1;
    // The defaulted equality lets EXPECT_EQ compare count, loop and both modes in one check and
    // print all four on a mismatch.
    bool operator==(const led_state&) const = default;
  };
  // Reads entry n of each _0 control field, so led(9) is LED 9's state as the driver last left it.
  static led_state led(u32 n) {
    return {field(fld::BspLedControlStructure_initialCount_0, n),
            field(fld::BspLedControlStructure_loopEnable_0, n),
            field(fld::BspLedControlStructure_modeSelLed0_0, n),
            field(fld::BspLedControlStructure_modeSelLed1_0, n)};
  }
};

// Runs each row's driver call and then checks the field it should have set. The rows share pin
// state and run in order, so a later row sees what earlier rows left behind.
TEST_F(Bsp, GpioOperationsOnPinRegisters) {
  // The values live in this scope because the lambdas capture them by reference and pass their
  // addresses; they must outlive every call through rows.
  const u32 one = 1, limit = 0x3FFF, duty = 77;
  const struct {
    const char* what;
    std::function<tev_status()> op;
    kel_field_ref f;
    u32 pin;
    u32 expect;
  } rows[] = {
      {"direction out", [] { return tev_bsp_gpio_set_pin_direction(0, 0, 71, 5); }, fld::BspGpioReg_outputEn,
       71, 1},
      {"drive high", [&] { return tev_bsp_gpio_set_output_pin_data(0, 0, 71, &one); },
       fld::BspGpioReg_outputData, 71, 1},
      {"direction in", [] { return tev_bsp_gpio_set_pin_direction(0, 0, 71, 0); }, fld::BspGpioReg_outputEn,
       71, 0},
      {"interrupts", [] { return tev_bsp_gpio_set_interrupt_pin(0, 9, 3, 1, 0, 1); },
       fld::BspGpioReg_interruptRiseEdgeEn, 3, 1},
      {"period", [&] { return tev_bsp_gpio_set_freq_value(0, 0, 4, &limit); },
       fld::BspGpioReg_pwmCountLimitVal, 4, 0x3FFF},
      {"duty", [&] { return tev_bsp_gpio_set_pwm_value(0, 0, 63, &duty); },
       fld::BspGpioPwmReg_pwmThresholdVal, 63, 77},
  };
  // Seeds pin 71's count limit before any driver call, so the later check can show the direction
  // and data calls kept this unrelated field.
  set_gpio(fld::BspGpioReg_pwmCountLimitVal, 71, 0x155);
  // "drive high" runs while pin 71 is an output and "direction in" then clears output enable; the
  // driven level written earlier survives that, as the outputData check below shows.
  for (const auto& r : rows) {
    EXPECT_EQ(r.op(), ERR_ASIC_SW_OK) << r.what;
    EXPECT_EQ(gpio(r.f, r.pin), r.expect) << r.what;
  }
  // Read-modify-writes keep the rest of the pin's register.
  EXPECT_EQ(gpio(fld::BspGpioReg_pwmCountLimitVal, 71), 0x155u);
  EXPECT_EQ(gpio(fld::BspGpioReg_outputData, 71), 1u);
  // The interrupt row also set the level enable and left fall-edge off on pin 3, beside the
  // rise-edge enable the row itself checked.
  EXPECT_EQ(gpio(fld::BspGpioReg_interruptLevelEn, 3), 1u);
  EXPECT_EQ(gpio(fld::BspGpioReg_interruptFallEdgeEn, 3), 0u);
  // Values a field cannot hold, and pins that do not exist.
  const u32 too_long = 0x4000;
  // 0x4000 is one past 0x3FFF, the largest period the table stored, and is refused for exceeding
  // the field's width.
  EXPECT_EQ(tev_bsp_gpio_set_freq_value(0, 0, 4, &too_long), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  // A flag value of 2 does not fit its field, and the next check shows the failing call wrote none
  // of the pin's interrupt enables.
  EXPECT_EQ(tev_bsp_gpio_set_interrupt_pin(0, 0, 3, 2, 1, 1), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(gpio(fld::BspGpioReg_interruptFallEdgeEn, 3), 0u) << "nothing written after a failed set";
  // Pin 72 is out of bound; the instance count of 72 makes the valid pins 0 to 71.
  EXPECT_EQ(tev_bsp_gpio_set_pin_direction(0, 0, 72, 1), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  u32 count = 0;
  EXPECT_EQ(tev_get_num_inst_gpio(0, &count), ERR_ASIC_SW_OK);
  EXPECT_EQ(count, 72u);
}

// Shows that reading a pin reports its driven outputData while output enable is set and its
// inputData otherwise.
TEST_F(Bsp, PinLevelDependsOnDirection) {
  // Pin 5 drives 1 throughout, so each row shows which field the read took its level from.
  set_gpio(fld::BspGpioReg_outputData, 5, 1);
  const struct {
    u32 output_en, input;
    u32 level;
  } rows[] = {{1, 0, 1}, {0, 0, 0}, {0, 1, 1}};
  for (const auto& r : rows) {
    set_gpio(fld::BspGpioReg_outputEn, 5, r.output_en);
    // Builds the pin's raw word from its current contents, sets inputData in that copy, and pokes
    // the whole word back, so the outputEn just written stays as it is.
    u32 img[1] = {word(reg::BspGpioReg, 5)};
    place(fld::BspGpioReg_inputData, r.input, img);
    poke(reg::BspGpioReg, 5, 0, img[0]);
    // Preset to 9 so a call that returns OK without storing a level would fail the check.
    u32 level = 9;
    EXPECT_EQ(tev_bsp_gpio_get_pin_data(0, 0, 5, &level), ERR_ASIC_SW_OK);
    EXPECT_EQ(level, r.level) << r.output_en << r.input;
  }
  // An input pin's driven level is left alone.
  const u32 zero = 0;
  // The last row left pin 5 as an input; writing 0 still returns OK but the driven level stays 1.
  EXPECT_EQ(tev_bsp_gpio_set_output_pin_data(0, 0, 5, &zero), ERR_ASIC_SW_OK);
  EXPECT_EQ(gpio(fld::BspGpioReg_outputData, 5), 1u);
  // A failed read leaves the output as it was.
  kelfault::fail_always("asic_reg_read", reg::BspGpioReg, ERR_ASIC_HW_DEVICE_ACCESS);
  u32 level = 9;
  EXPECT_EQ(tev_bsp_gpio_get_pin_data(0, 0, 5, &level), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(level, 9u);
}

// Each row drives LED 9 and lists the expected {count, loop, mode0, mode1}. Rows run in order, so
// a field a call does not write keeps its previous row's value.
TEST_F(Bsp, LedModes) {
  const struct {
    const char* what;
    std::function<tev_status()> op;
    led_state expect;
  } rows[] = {
      {"common steady", [] { return tev_bsp_led_control_common(0, 9, 0, 3, 0, 0); }, {0, 1, 3, 0}},
      {"common blink, no period", [] { return tev_bsp_led_control_common(0, 9, 0, 1, 1, 0); }, {0, 1, 0, 0}},
      {"common blink", [] { return tev_bsp_led_control_common(0, 9, 1, 1, 1, 1000); }, {496, 1, 0, 2}},
      {"common element 2", [] { return tev_bsp_led_control_common(0, 9, 2, 1, 0, 32); }, {16, 1, 0, 2}},
      {"green", [] { return tev_bsp_led_control_green(0, 9, 1, 0); }, {0, 1, 1, 0}},
      {"green, amber blinks", [] { return tev_bsp_led_control_green(0, 9, 1, 64); }, {32, 1, 1, 2}},
      {"green off", [] { return tev_bsp_led_control_green(0, 9, 0, 0); }, {0, 1, 1, 0}},
      {"green off, blinks", [] { return tev_bsp_led_control_green(0, 9, 0, 64); }, {32, 1, 2, 0}},
      {"amber", [] { return tev_bsp_led_control_amber(0, 9, 1, 0); }, {0, 1, 0, 1}},
      {"amber, green blinks", [] { return tev_bsp_led_control_amber(0, 9, 1, 64); }, {32, 1, 2, 1}},
      {"amber off", [] { return tev_bsp_led_control_amber(0, 9, 0, 0); }, {0, 1, 0, 1}},
      {"off", [] { return tev_bsp_led_control_off(0, 9, 3, 0); }, {0, 1, 3, 3}},
  };
  // Besides the row's own fields, every call must leave the LED output enable at 0 once it
  // returns.
  for (const auto& r : rows) {
    EXPECT_EQ(r.op(), ERR_ASIC_SW_OK) << r.what;
    EXPECT_EQ(led(9), r.expect) << r.what;
    EXPECT_EQ(field(fld::BspLedOutEn_OutEn), 0u) << r.what;
  }
  // A period too long for the count keeps the old count; only the mode
  // writes and the closing write count toward the result.
  EXPECT_EQ(tev_bsp_led_control_common(0, 9, 0, 1, 1, 0x4000), ERR_ASIC_SW_OK);
  // Count stays 0 because the period does not fit, and mode1 stays 3 from the "off" row, yet the
  // call still reports OK.
  EXPECT_EQ(led(9), (led_state{0, 1, 2, 3}));
  // A mode of 4 does not fit the mode field and is reported as a width error.
  EXPECT_EQ(tev_bsp_led_control_common(0, 9, 0, 4, 0, 0), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  // LED 128 is refused as out of bound.
  EXPECT_EQ(tev_bsp_led_control_off(0, 128, 1, 0), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
}

// Filters the write log down to the LED output enable and LED 7's control entry; the six writes
// expected are output enable set to 1, four control writes, then output enable cleared.
TEST_F(Bsp, LedUpdateIsFramedByOutputEnable) {
  zemsim_test::enable_log();
  ASSERT_EQ(tev_bsp_led_control_green(0, 7, 1, 1000), ERR_ASIC_SW_OK);
  const u32 out_en = addr(reg::BspLedOutEn), ctl = addr(reg::BspLedControlStructure, 0, 0, 7);
  std::vector<std::pair<u32, u32>> writes;
  for (const ZemsimAccess& a : zemsim_test::logged_writes())
    if (a.address == out_en || a.address == ctl) writes.emplace_back(a.address, a.value);
  ASSERT_EQ(writes.size(), 6u);
  EXPECT_EQ(writes.front(), std::make_pair(out_en, 1u));
  EXPECT_EQ(writes.back(), std::make_pair(out_en, 0u));
  // Every write between the two output-enable writes lands on the control entry, so the update
  // stays framed by them.
  for (size_t i = 1; i < 5; ++i) EXPECT_EQ(writes[i].first, ctl) << i;
  // The count, then the loop, then the modes.
  EXPECT_EQ(writes[1].second, 496u);
  EXPECT_EQ(writes[2].second, 496u | 1u << 13);
}

// Fails the first output-enable write and the first control write; the call still reports OK and
// still sets both modes, so those opening writes do not count toward its status.
TEST_F(Bsp, LedFrameIgnoresItsOpeningWrites) {
  kelfault::fail_nth("asic_reg_field_write", reg::BspLedOutEn, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  kelfault::fail_nth("asic_reg_field_write", reg::BspLedControlStructure, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_bsp_led_control_off(0, 1, 2, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(led(1), (led_state{0, 1, 2, 2}));
  // Failing the second output-enable write, the one that closes the frame, does reach the caller.
  kelfault::fail_nth("asic_reg_field_write", reg::BspLedOutEn, 2, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_bsp_led_control_off(0, 1, 2, 0), ERR_ASIC_HW_DEVICE_ACCESS);
}

TEST_F(Bsp, LedGlobalInitialisationInOrder) {
  // The control structure is poisoned and the blinker enable preset to 0x1234, so the corner
  // checks below can pass only if initialisation rewrote them.
  poison(reg::BspLedControlStructure);
  poke(reg::BspLedBlinkerLedEnable, 0, 0, 0x1234);
  zemsim_test::enable_log();
  ASSERT_EQ(tev_bsp_led_global_init(0, 0, 0x100, 0, 0x20), ERR_ASIC_SW_OK);
  EXPECT_TRUE(corners_hold(reg::BspLedControlStructure, 0));
  EXPECT_TRUE(corners_hold(reg::BspLedPwmThreshold, 0xFFFFFFFF));
  EXPECT_TRUE(corners_hold(reg::BspLedBlinkerLedEnable, 0xFFFFFFFF));
  EXPECT_EQ(field(fld::BspLedBlinkerOutClockCount_clockOutFreqCount), 0x100u);
  EXPECT_EQ(field(fld::BspLedShiftChainIntervalCount_shiftInterval), 0x20u);
  EXPECT_EQ(field(fld::BspLedOutEn_OutEn), 0u);

  // The order of first writes per register.
  const u16 order[] = {reg::BspLedOutEn,
                       reg::BspLedPwmThreshold,
                       reg::BspLedBlinkerLedEnable,
                       reg::BspLedBlinkerOutClockCount,
                       reg::BspLedShiftChainIntervalCount,
                       reg::BspLedControlStructure};
  // Appends a register each time a write falls inside its address range, from its base to base
  // plus entries times words times 4 bytes, unless it equals the last one appended. The result is
  // a sequence of runs, which is why the blinker enable and output enable show up a second time.
  std::vector<u16> seen;
  for (const ZemsimAccess& a : zemsim_test::logged_writes())
    for (u16 r : order)
      if (a.address >= addr(r) && a.address < addr(r) + geometry(r).numEntries * words(r) * 4 &&
          (seen.empty() || seen.back() != r))
        seen.push_back(r);
  EXPECT_EQ(seen,
            (std::vector<u16>{reg::BspLedOutEn, reg::BspLedPwmThreshold, reg::BspLedBlinkerLedEnable,
                              reg::BspLedBlinkerOutClockCount, reg::BspLedShiftChainIntervalCount,
                              reg::BspLedControlStructure, reg::BspLedBlinkerLedEnable, reg::BspLedOutEn}));
  // Every step is made; their statuses are ORed.
  kelfault::fail_nth("asic_reg_write", reg::BspLedBlinkerLedEnable, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  // One failed blinker-enable write makes init return the device error, yet output enable still
  // ends at 0, so the steps after the failure still ran.
  EXPECT_EQ(tev_bsp_led_global_init(0, 0, 0x100, 0, 0x20), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(field(fld::BspLedOutEn_OutEn), 0u);
}

}  // namespace
