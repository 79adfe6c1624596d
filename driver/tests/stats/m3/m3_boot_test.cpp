// M3 cores: SRAM windows, hold in reset, firmware load and start, the restarts
// that report nothing, the PTP system time reset and the transmit running check.
#include "m3_fixture.h"
#include "stats/m3/m3_internal.h"

namespace {

using M3Boot = M3Test;

// Cores 0–3 get windows 0x10000 apart from 0x28500000. An out-of-range core returns status 4 and
// still writes core 0's base over the 7.
TEST_F(M3Boot, SramWindowByCore) {
  const struct {
    u32 core, base;
    tev_status status;
  } rows[] = {{0, 0x28500000, 0}, {1, 0x28510000, 0}, {2, 0x28520000, 0},
              {3, 0x28530000, 0}, {4, 0x28500000, 4}, {0xFFFFFFFF, 0x28500000, 4}};
  for (const auto& r : rows) {
    u32 base = 7;
    EXPECT_EQ(_tev_m3_get_sram_ba(0, r.core, &base), r.status) << r.core;
    EXPECT_EQ(base, r.base) << r.core;
  }
  // A null output is refused.
  EXPECT_EQ(_tev_m3_get_sram_ba(0, 1, nullptr), ERR_ASIC_SW_NULL_PARAM);
  // The packet offload lookup returns core 3, and the receive offload lookup returns core 1 for
  // argument 5.
  EXPECT_EQ(_tev_pkt_offload_get_core(0), 3u);
  EXPECT_EQ(_tev_pkt_rx_ofld_get_core(5), 1u);
}

TEST_F(M3Boot, HoldResetSetsTheBootOptionAndHoldsOnlyThatCore) {
  for (u32 core : {0u, 1u, 2u, 3u, 4u}) {
    // Each core starts from a fresh simulated device, so only that core's hold is seen.
    start(ASIC_ACCESS_SIM);
    // Core 4 is refused, yet the boot option still reads 1 and no core is held, so the option is
    // written before the core check.
    const tev_status want = core < 4 ? ERR_ASIC_SW_OK : ERR_ASIC_SW_INVALID_PARAM;
    EXPECT_EQ(m3_core_hold_reset(0, core), want) << core;
    EXPECT_EQ(field(fld::TreBootOptionReg_bootoption), 1u) << core;
    for (u32 c = 0; c < 4; ++c)
      EXPECT_EQ(field(fld::TreResetControl_islandM3CoreNReset[c]), c == core ? 1u : 0u) << core << "/" << c;
  }
}

TEST_F(M3Boot, HoldResetReportsAFailedWrite) {
  // Only the first write to the reset register fails.
  kelfault::fail_nth("asic_reg_field_write", reg::TreResetControl, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(m3_core_hold_reset(0, 1), ERR_ASIC_HW_DEVICE_ACCESS);
  // The boot option was already written when the reset write failed.
  EXPECT_EQ(field(fld::TreBootOptionReg_bootoption), 1u);
}

// The host's image lands in the core's program window while the core is held,
// and the core is released afterwards.
TEST_F(M3Boot, LoadImageHoldsLoadsAndStarts) {
  // Host memory covers the 0xC0000 offset plus four 0x40000 program windows, so core c's window
  // starts at byte 0xC0000 + c × 0x40000.
  std::vector<u32> sram_memory((0xC0000 + 4 * 0x40000) / 4, 0);
  // Points the driver's SRAM access at this vector.
  ASSERT_EQ(asic_config_sram_va(0, reinterpret_cast<uintptr_t>(sram_memory.data())), ERR_ASIC_SW_OK);
  const u32 image[] = {0x11111111, 0x22222222, 0x33333333};
  const struct {
    u32 core;
    const u32* image;
    u32 length;
    tev_status status;
    bool loaded;
  } rows[] = {{3, image, 12, 0, true},
              {1, image, 8, 0, true},
              {1, nullptr, 8, ERR_ASIC_SW_NULL_PARAM, false},
              {3, image, 6, ERR_ASIC_UCODE_VALIDITY_FAIL, false}};
  for (const auto& r : rows) {
    std::fill(sram_memory.begin(), sram_memory.end(), 0);
    // Every row starts with the core released, so the log shows its own hold and release.
    set_field(fld::TreResetControl_islandM3CoreNReset[r.core], 0);
    zemsim_test::enable_log();
    zemsim_test::clear_log();
    // 12 bytes copy three words and 8 bytes copy two. A length of 6, not a multiple of 4, fails
    // validation, and a null image is refused; in both cases nothing is copied.
    EXPECT_EQ(tev_pkt_ofld_load_uCode_image(0, r.core, r.image, r.length), r.status)
        << r.core << "/" << r.length;
    const u32* window = &sram_memory[(0xC0000 + r.core * 0x40000) / 4];
    if (r.loaded) {
      for (u32 i = 0; i < r.length / 4; ++i) EXPECT_EQ(window[i], image[i]) << r.core << " word " << i;
    }
    // The first word is checked even on failure, to show that nothing was copied.
    EXPECT_EQ(window[0], r.loaded ? image[0] : 0u);
    // Held in reset, then released whatever the load reported.
    const u32 bit = mask(fld::TreResetControl_islandM3CoreNReset[r.core]);
    const std::vector<u32> resets = writes_to(addr(reg::TreResetControl));
    // Exactly two reset writes: the first holds the core and the second releases it.
    ASSERT_EQ(resets.size(), 2u) << r.core;
    EXPECT_EQ(resets[0] & bit, bit);
    EXPECT_EQ(resets[1] & bit, 0u);
  }
  // The vector is freed at the end of the test, so the driver's SRAM address is set back to 0.
  ASSERT_EQ(asic_config_sram_va(0, 0), ERR_ASIC_SW_OK);
}

// The restarts report nothing, even when every register access fails; the
// transmit core's restart releases core 3 although no image was loaded.
TEST_F(M3Boot, RestartsReportNothing) {
  // The init releases core 3 from a planted hold and sets the boot option.
  set_field(fld::TreResetControl_islandM3Core3Reset, 1);
  EXPECT_EQ(tev_pkt_ofld_m3_init(0), ERR_ASIC_SW_OK);
  EXPECT_EQ(field(fld::TreResetControl_islandM3Core3Reset), 0u);
  EXPECT_EQ(field(fld::TreBootOptionReg_bootoption), 1u);

  // Booting core 1 releases its planted hold.
  set_field(fld::TreResetControl_islandM3Core1Reset, 1);
  EXPECT_EQ(tev_poe_app_m3_handle_boot(0, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(field(fld::TreResetControl_islandM3Core1Reset), 0u);

  // From here every register access fails, yet all four calls still return success.
  kelfault::fail_always(nullptr, 0, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_pkt_ofld_m3_init(0), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev_poe_app_m3_handle_boot(0, 9), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev_offload_m3_init(0), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev_offload_m3_reset(), ERR_ASIC_SW_OK);
}

TEST_F(M3Boot, OffloadEngineInitSetsTheBootOptionOnly) {
  zemsim_test::enable_log();
  EXPECT_EQ(tev_offload_m3_init(0), ERR_ASIC_SW_OK);
  EXPECT_EQ(field(fld::TreBootOptionReg_bootoption), 1u);
  // The init makes exactly one register write.
  EXPECT_EQ(zemsim_test::logged_writes().size(), 1u);
}

// The timer clears execute once it has taken the command; the set command is
// then taken back after 500 microseconds.
TEST_F(M3Boot, PtpSystemTimeResetSetsZeroAndWaitsForExecute) {
  // The timer is simulated by a write hook that clears the execute bit.
  const u32 control = addr(reg::TrePtpNcpTimerControlStatus);
  const u32 execute = mask(fld::TrePtpNcpTimerControlStatus_execute);
  const struct {
    const char* name;
    bool timer_answers;
    tev_status status;
  } rows[] = {{"answered", true, ERR_ASIC_SW_OK}, {"never answered", false, ERR_ASIC_SW_RETRY_CNT_EXCEEDED}};
  for (const auto& r : rows) {
    start(ASIC_ACCESS_SIM);
    // Stale time to set, left from an earlier command.
    poke(reg::TrePtpNcpTimerControlStatus, 0, 1, 0x1234);
    poke(reg::TrePtpNcpTimerControlStatus, 0, 2, 0x5678);
    poke(reg::TrePtpNcpTimerControlStatus, 0, 3, 0x9ABC);
    // Only in the answered row does the hook clear execute from each value written to the control
    // register.
    if (r.timer_answers) zemsim_test::on_write(control, [execute](u32, u32 v, u32) { return v & ~execute; });
    const u64 before = clock.now();
    EXPECT_EQ(m3_ptp_system_time_reset(0), r.status) << r.name;
    // Both rows wait at least 500 µs.
    EXPECT_GE(clock.now() - before, 500u) << r.name;
    if (!r.timer_answers) {
      EXPECT_LE(clock.now() - before, 100000u) << r.name << ": the wait is bounded";
    }
    // The set command is taken back, while the native-clock and no-sync bits stay set.
    EXPECT_EQ(field(fld::TrePtpNcpTimerControlStatus_setSystemTime), 0u) << r.name;
    EXPECT_EQ(field(fld::TrePtpNcpTimerControlStatus_runSystemTimeOffNativeClock), 1u) << r.name;
    EXPECT_EQ(field(fld::TrePtpNcpTimerControlStatus_executeWithoutSync), 1u) << r.name;
    for (u32 w = 1; w < 4; ++w) EXPECT_EQ(word(reg::TrePtpNcpTimerControlStatus, 0, w), 0u) << r.name << w;
    // Removes the hook so that it does not carry into the next row.
    zemsim_test::on_write(control, {});
  }
}

// The whole-register write carries the set command: all of it at once.
TEST_F(M3Boot, PtpSystemTimeResetWritesTheCommandWhole) {
  const u32 control = addr(reg::TrePtpNcpTimerControlStatus);
  std::vector<u32> commands;
  // Every value written to the control register is recorded, and execute is cleared so that the
  // reset completes.
  zemsim_test::on_write(control, [&](u32, u32 v, u32) {
    commands.push_back(v);
    return v & ~mask(fld::TrePtpNcpTimerControlStatus_execute);
  });
  ASSERT_EQ(m3_ptp_system_time_reset(0), ERR_ASIC_SW_OK);
  const u32 command = mask(fld::TrePtpNcpTimerControlStatus_executeWithoutSync) |
                      mask(fld::TrePtpNcpTimerControlStatus_execute) |
                      mask(fld::TrePtpNcpTimerControlStatus_setSystemTime) |
                      mask(fld::TrePtpNcpTimerControlStatus_runSystemTimeOffNativeClock);
  // The four command bits must appear together in exactly one write.
  EXPECT_EQ(std::count(commands.begin(), commands.end(), command), 1) << ::testing::PrintToString(commands);
}

TEST_F(M3Boot, PtpSystemTimeResetReportsFailures) {
  const struct {
    const char* op;
    tev_status status;
  } rows[] = {{"asic_reg_read", ERR_ASIC_HW_DEVICE_ACCESS},
              {"asic_reg_field_write", ERR_ASIC_HW_DEVICE_ACCESS}};
  for (const auto& r : rows) {
    start(ASIC_ACCESS_SIM);
    kelfault::reset();
    // The hook lets the reset complete, so only the planted failure decides the status.
    zemsim_test::on_write(addr(reg::TrePtpNcpTimerControlStatus), [](u32, u32 v, u32) {
      return v & ~mask(fld::TrePtpNcpTimerControlStatus_execute);
    });
    kelfault::fail_nth(r.op, reg::TrePtpNcpTimerControlStatus, 1, r.status);
    // The result may carry other bits as well, so only the planted error's bits are required.
    EXPECT_EQ(m3_ptp_system_time_reset(0) & r.status, r.status) << r.op;
    // Whichever access fails, setSystemTime ends at 0.
    EXPECT_EQ(field(fld::TrePtpNcpTimerControlStatus_setSystemTime), 0u) << r.op;
  }
}

TEST_F(M3Boot, TransmitRunsWhileCore3IsReleasedAndTheMarkerSaysSo) {
  const struct {
    bool held;
    u32 marker;
    bool fail_reset_read;
    u32 running;
  } rows[] = {{false, 0x90FF10AD, false, 1},
              {true, 0x90FF10AD, false, 0},
              {false, 0xDEADBEEF, false, 0},
              {false, 0, false, 0},
              {false, 0x90FF10AD, true, 0}};
  for (const auto& r : rows) {
    start(ASIC_ACCESS_SIM);
    kelfault::reset();
    // Holds or releases core 3 and plants the marker word at the transmit base.
    core_state(3, r.held, m3::kTxBase, r.marker);
    if (r.fail_reset_read)
      kelfault::fail_nth("asic_reg_field_read", reg::TreResetControl, 1, ERR_ASIC_HW_DEVICE_ACCESS);
    // Only a released core with the expected marker counts as running. A held core, another
    // marker, a zero marker or a failed read of the reset register all give 0.
    EXPECT_EQ(pkt_tx_ofld_is_running(), r.running)
        << r.held << "/" << std::hex << r.marker << "/" << r.fail_reset_read;
  }
}

}  // namespace
