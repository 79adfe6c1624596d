// Die temperature: the JTAG command sequence, the reading's validity and its
// conversion, and failures at any step; on an ASIC with a PVT sensor block,
// its conversion, status words and calibration.
#include <array>

#include "tev_field_fixture.h"
#include "tev_kit.h"

namespace {

// Whether the linked ASIC reads its temperature from a PVT sensor block.
bool has_pvt_sensor() { return reg_list[reg::SupPvtControl] != nullptr; }

class Temperature : public ShimmedBringUp {
 protected:
  void SetUp() override {
    ShimmedBringUp::SetUp();
    if (has_pvt_sensor()) GTEST_SKIP() << "this ASIC reads a PVT sensor";
  }
  // A sensor answer: the valid flag (bit 28) and a 10-bit code (bits 29 to 38).
  static u64 answer(u32 code, bool valid = true) { return u64{code} << 29 | (valid ? u64{1} << 28 : 0); }
  // The sensor: each data shift with capture (command 0x1F) loads the next
  // answer into the read-data register; the last of a run's four counts.
  void script_answers(u64 last) {
    answers_ = {answer(1), answer(1023), answer(2), last};
    const u32 data = addr(reg::SupDftC2JdrReadData);
    zemsim_test::on_write(addr(reg::SupDftC2JdrCmdMisc), [this, data](u32, u32 value, u32) {
      if (value == 0x1F && !answers_.empty()) {
        u32 img[2] = {};
        place(fld::SupDftC2JdrReadData_dataOut, answers_.front(), img);
        answers_.erase(answers_.begin());
        zemsim_test::poke(data, img[0]);
        zemsim_test::poke(data + 4, img[1]);
      }
      return value;
    });
  }
  std::vector<u64> answers_;
};

TEST_F(Temperature, CodesConvertWithTruncationTowardZero) {
  const struct {
    u32 code;
    tev_status status;
    s32 degrees;
  } rows[] = {
      {0, ERR_ASIC_SW_OK, -62},
      {200, ERR_ASIC_SW_OK, -1},
      {300, ERR_ASIC_SW_OK, 24},
      {500, ERR_ASIC_SW_OK, 69},
      {1023, ERR_ASIC_SW_OK, 155},
      {203, ERR_ASIC_SW_OK, -1},
      {211, ERR_ASIC_SW_OK, 1},
      // 0 degrees is reported as no reading.
      {204, 0x800, 0},
      {205, 0x800, 0},
      {206, 0x800, 0},
      {207, 0x800, 0},
      {208, 0x800, 0},
      {209, 0x800, 0},
      {210, 0x800, 0},
  };
  for (const auto& r : rows) {
    script_answers(answer(r.code));
    u32 t = 0xDEAD;
    EXPECT_EQ(tev_asic_temp_get(0, 2, &t), r.status) << r.code;
    EXPECT_EQ(static_cast<s32>(t), r.degrees) << r.code;
  }
}

TEST_F(Temperature, ReadingWithoutTheValidBitIsRefused) {
  script_answers(answer(500, false));
  u32 t = 0xDEAD;
  EXPECT_EQ(tev_asic_temp_get(0, 0, &t), ERR_ASIC_SW_UNSUPPORTED_FEATURE);
  EXPECT_EQ(t, 0u);
  EXPECT_TRUE(vtlog_has(VTLOG_ERROR, "TEV ASIC TEMP: Invalid temperature data")) << vtlog_dump();
}

TEST_F(Temperature, SequenceDrivesTheControllerForTheChosenSensor) {
  script_answers(answer(500));
  zemsim_test::enable_log();
  u32 t = 0;
  const u64 start = clock.now();
  ASSERT_EQ(tev_asic_temp_get(0, 3, &t), ERR_ASIC_SW_OK);
  EXPECT_EQ(t, 69u);

  for (const ZemsimAccess& a : zemsim_test::log())
    if (a.address >= addr(reg::SupDftC2JdrReadData) && a.address < addr(reg::SupDftC2JdrReadData) + 8)
      fprintf(stderr, "LOG %d %x %x\n", (int)a.op, a.address, a.value);
  fprintf(stderr, "ADDR %x\n", addr(reg::SupDftC2JdrReadData));
  const u32 misc = addr(reg::SupDftC2JdrCmdMisc), ir = addr(reg::SupDftC2JdrCmdInstruction);
  std::vector<u32> commands, instructions;
  for (const ZemsimAccess& a : zemsim_test::logged_writes()) {
    if (a.address == misc) commands.push_back(a.value);
    if (a.address == ir) instructions.push_back(a.value);
  }
  // Reset pulse, four shifts with capture, then the controller left in reset.
  EXPECT_EQ(commands, (std::vector<u32>{0x18, 0, 0x18, 0x1F, 0x18, 0x1F, 0x18, 0x1F, 0x18, 0x1F, 0x18, 0}));
  // Every instruction row selects sensor 3, whatever instruction it carries.
  EXPECT_EQ(instructions, (std::vector<u32>{0x3D, 0x3D, 0x3D, 0x3D}));
  EXPECT_EQ(word(reg::SupDftC2JdrCmdTdrSize), 40u);
  // The last data shifted in: 1.
  EXPECT_EQ(field(fld::SupDftC2JdrWriteData_dataIn), 1u);
  // The sensor needs its time: 100 ms conversion, table sleeps and 1 ms per reset pulse and per shift.
  EXPECT_EQ(clock.now() - start, 100000u + 8 * 2 + 2 * 500u + 4 * 1000u);
  EXPECT_TRUE(vtlog_has(VTLOG_DEBUG, "raw data = 0x3e90000000 for sensor id = 3")) << vtlog_dump();
}

TEST_F(Temperature, FailureAtAnyStepClearsTheOutput) {
  const struct {
    const char* op;
    u16 reg;
    unsigned nth;
  } rows[] = {
      {"asic_reg_write", reg::SupDftC2JdrCmdMisc, 1},          // the reset pulse
      {"asic_reg_write", reg::SupDftC2JdrCmdMisc, 12},         // the final reset
      {"asic_reg_write", reg::SupDftC2JdrCmdInstruction, 3},   // an instruction
      {"asic_reg_write", reg::SupDftC2JdrCmdTdrSize, 1},       // a chain length
      {"asic_reg_field_write", reg::SupDftC2JdrWriteData, 1},  // clearing the data
      {"asic_reg_field_read", reg::SupDftC2JdrReadData, 4},    // the last capture
  };
  for (const auto& r : rows) {
    kelfault::reset();
    script_answers(answer(500));
    kelfault::fail_nth(r.op, r.reg, r.nth, ERR_ASIC_HW_DEVICE_ACCESS);
    u32 t = 0xDEAD;
    EXPECT_EQ(tev_asic_temp_get(0, 1, &t), ERR_ASIC_SW_UNSUPPORTED_FEATURE) << r.op << " " << r.nth;
    EXPECT_EQ(t, 0u) << r.op << " " << r.nth;
    zemsim_test::reset();
  }
}

TEST_F(Temperature, BadArgumentsMakeNoAccess) {
  zemsim_test::enable_log();
  u32 t = 0xDEAD;
  EXPECT_EQ(tev_asic_temp_get(0, 0, nullptr), ERR_ASIC_SW_INVALID_PARAM);
  // Sensors beyond the fifth have no instruction.
  EXPECT_EQ(tev_asic_temp_get(0, 5, &t), ERR_ASIC_SW_INVALID_PARAM);
  EXPECT_EQ(t, 0u);
  EXPECT_TRUE(zemsim_test::log().empty());
}

TEST_F(Temperature, CommandTableIsExported) {
  EXPECT_EQ(zemvk_temp_seq[19].op, 1u);
  EXPECT_EQ(zemvk_temp_seq[19].a, 100000u);
  EXPECT_EQ(zemvk_temp_seq[26].op, 4u);
  EXPECT_EQ(zemvk_temp_sensor_ir[4].instruction, 0x3Eu);
}

// ---- PVT sensor ---------------------------------------------------------------

constexpr u16 kPvtStatus[] = {reg::SupPvtStatus1, reg::SupPvtStatus2, reg::SupPvtStatus3, reg::SupPvtStatus4,
                              reg::SupPvtStatus5, reg::SupPvtStatus6, reg::SupPvtStatus7, reg::SupPvtStatus8};
// Per probe: the code at 25 degrees and the code at 85 degrees.
constexpr kel_field_ref kCode25[] = {fld::SupPvtStatus4_ts25Probe0, fld::SupPvtStatus4_ts25Probe1,
                                     fld::SupPvtStatus5_ts25Probe2, fld::SupPvtStatus5_ts25Probe3,
                                     fld::SupPvtStatus6_ts25Probe4};
constexpr kel_field_ref kCode85[] = {fld::SupPvtStatus6_ts105Probe0, fld::SupPvtStatus7_ts105Probe1,
                                     fld::SupPvtStatus7_ts105Probe2, fld::SupPvtStatus8_ts105Probe3,
                                     fld::SupPvtStatus8_ts105Probe4};
// Codes of the other probes: far from any row's, so that a wrong probe shows.
constexpr u32 kOtherProbes = 4000;
constexpr u32 kUncalibrated = 0;

class PvtTemperature : public FieldBringUp {
 protected:
  void SetUp() override {
    FieldBringUp::SetUp();
    if (!has_pvt_sensor()) GTEST_SKIP() << "no PVT sensor block";
  }
  // What the sensor shows: the conversion's code and end flag, and the
  // probe's calibration codes (kUncalibrated: every calibration word 0).
  static void show(u32 probe, u32 code, u32 c25, u32 c85, bool done = true) {
    for (u32 i = 3; i < 8; ++i) poke(kPvtStatus[i], 0, 0, 0);
    if (c25 != kUncalibrated) {
      for (u32 p = 0; p < 5; ++p) {
        plant(kCode25[p], p == probe ? c25 : kOtherProbes);
        plant(kCode85[p], p == probe ? c85 : kOtherProbes);
      }
    }
    poke(reg::SupPvtStatus1, 0, 0, 0);
    plant(fld::SupPvtStatus1_out12BitTs, code);
    plant(fld::SupPvtStatus1_eocTs, done ? 1 : 0);
  }
};

TEST_F(PvtTemperature, CodesConvertByTheProbesCalibration) {
  const struct {
    u32 probe, code, c25, c85;
    tev_status status;
    s32 degrees;
  } rows[] = {
      {0, 1800, 1500, 2100, ERR_ASIC_SW_OK, 55},
      // Below the 25-degree code the slope is steeper by 65/63.
      {0, 1437, 1500, 2100, ERR_ASIC_SW_OK, 19},
      {0, 1000, 1500, 2100, ERR_ASIC_SW_OK, -26},
      // -25.79 truncates to -25: 0 degrees, reported as no reading.
      {0, 1250, 1500, 2100, ERR_ASIC_SW_UNSUPPORTED_FEATURE, 0},
      // Probe 4 takes its codes from the sixth and eighth words.
      {4, 1300, 1000, 1600, ERR_ASIC_SW_OK, 55},
      {2, 2400, 1800, 2400, ERR_ASIC_SW_OK, 85},
      // A part never calibrated: the nominal line, without the 25 degrees.
      {1, 2552, kUncalibrated, 0, ERR_ASIC_SW_OK, 60},
      {1, 1596, kUncalibrated, 0, ERR_ASIC_SW_UNSUPPORTED_FEATURE, 0},
      {1, 1000, kUncalibrated, 0, ERR_ASIC_SW_UNSUPPORTED_FEATURE, 0},
      // Equal calibration codes give no line: the part counts as never calibrated.
      {3, 2552, 1500, 1500, ERR_ASIC_SW_OK, 60},
  };
  for (const auto& r : rows) {
    show(r.probe, r.code, r.c25, r.c85);
    u32 t = 0xDEAD;
    EXPECT_EQ(tev_asic_temp_get(0, r.probe, &t), r.status) << r.probe << " " << r.code;
    EXPECT_EQ(static_cast<s32>(t), r.degrees) << r.probe << " " << r.code;
  }
  // One calibration word of 0 is enough to fall back to the nominal line.
  show(0, 1596, 1500, 2100);
  poke(reg::SupPvtStatus5, 0, 0, 0);
  u32 t = 0xDEAD;
  EXPECT_EQ(tev_asic_temp_get(0, 0, &t), ERR_ASIC_SW_UNSUPPORTED_FEATURE);
  EXPECT_EQ(t, 0u);
}

TEST_F(PvtTemperature, AnUnfinishedConversionIsRefused) {
  show(0, 1800, 1500, 2100, false);
  u32 t = 0xDEAD;
  EXPECT_EQ(tev_asic_temp_get(0, 0, &t), ERR_ASIC_SW_UNSUPPORTED_FEATURE);
  EXPECT_EQ(t, 0u);
  EXPECT_EQ(vtlog_count(VTLOG_ERROR, "TEV ASIC TEMP: Invalid temperature data\n"), 1u) << vtlog_dump();
}

TEST_F(PvtTemperature, OneConversionOnTheChosenProbeThenTheEightStatusReads) {
  show(3, 1800, 1500, 2100);
  watch();
  const u64 start = clock.now();
  u32 t = 0;
  ASSERT_EQ(tev_asic_temp_get(0, 3, &t), ERR_ASIC_SW_OK);
  EXPECT_EQ(t, 55u);
  // Probe 3 (bits 6-9), channel enabled; converter powered down, then up with
  // the sensor enabled, a start pulse and the start bit cleared.
  const u32 control = addr(reg::SupPvtControl);
  std::vector<ZemsimAccess> expected = {
      zemsim_test::write(control, 0x300C0), zemsim_test::write(control, 0x200C2),
      zemsim_test::write(control, 0x200C3), zemsim_test::write(control, 0x200C2)};
  for (u16 r : kPvtStatus) expected.push_back(zemsim_test::read(addr(r), word(r)));
  EXPECT_EQ(zemsim_test::log(), expected);
  EXPECT_EQ(clock.now() - start, 100u + 100000u + 8u) << "settling, conversion and a pause after each read";
}

TEST_F(PvtTemperature, OnlyTheLastStatusReadCounts) {
  const struct {
    u16 reg;
    tev_status status;
    u32 degrees;
  } rows[] = {
      {reg::SupPvtStatus8, ERR_ASIC_SW_UNSUPPORTED_FEATURE, 0},
      {reg::SupPvtStatus2, ERR_ASIC_SW_OK, 55},
      {reg::SupPvtControl, ERR_ASIC_SW_OK, 55},
  };
  for (const auto& r : rows) {
    show(0, 1800, 1500, 2100);
    kelfault::reset();
    kelfault::fail_nth(nullptr, r.reg, 1, ERR_ASIC_HW_DEVICE_ACCESS);
    u32 t = 0xDEAD;
    EXPECT_EQ(tev_asic_temp_get(0, 0, &t), r.status) << r.reg;
    EXPECT_EQ(t, r.degrees) << r.reg;
  }
}

TEST_F(PvtTemperature, BadArgumentsMakeNoAccess) {
  watch();
  u32 t = 0xDEAD;
  EXPECT_EQ(tev_asic_temp_get(0, 0, nullptr), ERR_ASIC_SW_INVALID_PARAM);
  // Only five probes have calibration codes.
  EXPECT_EQ(tev_asic_temp_get(0, 5, &t), ERR_ASIC_SW_INVALID_PARAM);
  EXPECT_EQ(t, 0u);
  EXPECT_EQ(accesses_logged(), 0u);
}

}  // namespace
