// PTP clock and system time: bring-up, capture and read, set, drift, offset
// and the internal SYNC pulse, observed in the timer control register.
#include <string>

#include "ports/ports_fixture.h"
#include "tev_variant.h"

namespace {

namespace timer {
// Short names for the fields of the TrePtpAsicTimerControlStatus register that the tests read,
// plant and compare; each is a kel_field_ref whose reg and index also locate the field's geometry.
constexpr auto captureSystemTime = fld::TrePtpAsicTimerControlStatus_captureSystemTime;
constexpr auto driftNs = fld::TrePtpAsicTimerControlStatus_driftAdjustNanoseconds;
constexpr auto driftSubNs = fld::TrePtpAsicTimerControlStatus_driftAdjustSubNanoseconds;
constexpr auto execute = fld::TrePtpAsicTimerControlStatus_execute;
constexpr auto executeWithoutSync = fld::TrePtpAsicTimerControlStatus_executeWithoutSync;
constexpr auto generateSyncBarPulse = fld::TrePtpAsicTimerControlStatus_generateSyncBarPulse;
constexpr auto syncCount = fld::TrePtpAsicTimerControlStatus_internalSyncBarAssertionCount;
constexpr auto loadDriftAdjust = fld::TrePtpAsicTimerControlStatus_loadDriftAdjust;
constexpr auto makeOffsetAdjust = fld::TrePtpAsicTimerControlStatus_makeOffsetAdjust;
constexpr auto offsetNs = fld::TrePtpAsicTimerControlStatus_offsetAdjustNanoseconds;
constexpr auto offsetSubNs = fld::TrePtpAsicTimerControlStatus_offsetAdjustSubNanoseconds;
constexpr auto runOffNative = fld::TrePtpAsicTimerControlStatus_runSystemTimeOffNativeClock;
constexpr auto setSystemTime = fld::TrePtpAsicTimerControlStatus_setSystemTime;
constexpr auto timeNs = fld::TrePtpAsicTimerControlStatus_systemTimeToSetNanoseconds;
constexpr auto timeSubNs = fld::TrePtpAsicTimerControlStatus_systemTimeToSetSubNanoseconds;
constexpr auto useInternalSync = fld::TrePtpAsicTimerControlStatus_useInternalSyncBar;
constexpr auto usePosedge = fld::TrePtpAsicTimerControlStatus_usePosedgeOfSyncBar;
}  // namespace timer

class PtpClock : public Ports {
 protected:
  // Printing is turned back off before the base teardown, so a test that enables it, like the
  // drift print check, does not carry it into later tests.
  void TearDown() override {
    tev_print_enabled = 0;
    Ports::TearDown();
  }
  // Sums the fault shim's counts for all six register and field access operations, so a test can
  // pin the exact number of device accesses a call made after watch().
  static unsigned accesses() {
    unsigned n = 0;
    for (const char* op : {"asic_reg_read", "asic_reg_write", "asic_reg_field_set", "asic_reg_field_read",
                           "asic_reg_field_write", "asic_reg_field_get"})
      n += kelfault::calls(op);
    return n;
  }
  // The words written to the control word of the one-bit fields, in order.
  static std::vector<u32> flag_word_writes() {
    // Byte address of the 32-bit word holding the execute flag: the register's base plus 4 times
    // that field's word offset; the logged writes at that address give the successive flag words.
    const u32 a = addr(reg::TrePtpAsicTimerControlStatus) +
                  4 * geometry(reg::TrePtpAsicTimerControlStatus).fields[timer::execute.index].word_offset;
    std::vector<u32> out;
    for (const ZemsimAccess& w : zemsim_test::logged_writes())
      if (w.address == a) out.push_back(w.value);
    return out;
  }
  // Mask of the field's start bit, which is the whole field only for one-bit flags such as execute
  // and executeWithoutSync.
  static u32 bit_of(const kel_field_ref& f) { return 1u << geometry(f.reg).fields[f.index].sbp; }
};

TEST_F(PtpClock, BringUpBySourceAndSync) {
  const struct { u32 source, sync; } rows[] = {{0, 1}, {5, 0}};
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << "source " << row.source << " sync " << row.sync);
    zemsim_test::reset();
    // A time, an offset and I/O settings left from before.
    put(timer::timeNs, 0x123456789ull);
    put(timer::timeSubNs, 5);
    put(timer::offsetNs, 77);
    put(timer::offsetSubNs, 6);
    put(fld::TreIoCtrlReg_ptpNcpFlexTimerSoftReset, 1);
    const ptp_clock_config cfg{row.source, row.sync, 0xAA, 0xBB, 0x2DFDC1C35ull, 77};
    watch();
    EXPECT_EQ(tev_ptp_clk_init(0, &cfg), ERR_ASIC_SW_OK);
    // One field set more where the flexible timer's soft reset is set too.
    EXPECT_EQ(accesses(), 46u + tev_variant_ptp_flex_timer_soft_reset);
    // Source 0 makes init ignore the PTP clock inputs and run the system time off the native
    // clock; any other source, 5 here, clears both.
    const u32 native = row.source == 0 ? 1 : 0;
    EXPECT_EQ(get(fld::TreIoCtrlReg_ptpIgnorePtpClkInputs), native);
    EXPECT_EQ(get(fld::TreIoCtrlReg_ptpClk_outEn), 1u);
    EXPECT_EQ(get(fld::TreIoCtrlReg_ptpNcpFlexTimerSoftReset), tev_variant_ptp_flex_timer_soft_reset);
    const struct {
      kel_field_ref f;
      u64 v;
    } timer_state[] = {
        {timer::runOffNative, native},
        {timer::syncCount, 1},
        {timer::captureSystemTime, 0},
        {timer::driftNs, cfg.drift_ns},
        {timer::driftSubNs, 77},
        {timer::loadDriftAdjust, 0},
        {timer::setSystemTime, 0},
        {timer::makeOffsetAdjust, 1},
        {timer::timeNs, 0},
        {timer::timeSubNs, 0},
        {timer::offsetNs, 0},
        {timer::offsetSubNs, 0},
        {timer::useInternalSync, row.sync},
        {timer::generateSyncBarPulse, row.sync},
        {timer::usePosedge, 1},
        {timer::execute, 1},
        {timer::executeWithoutSync, 0},
    };
    for (const auto& s : timer_state) EXPECT_EQ(get(s.f), s.v) << s.f.index;
    // Four stages, each applied by its pulse.
    EXPECT_EQ(kelfault::calls("asic_reg_field_write", reg::TrePtpAsicTimerControlStatus), 16u);
  }
}

TEST_F(PtpClock, BringUpGoesOnAfterAFailureAndPrintsTheDrift) {
  const ptp_clock_config cfg{0, 0, 0, 0, 12345678901ull, 42};
  tev_print_enabled = 1;
  watch();
  // The second read of the control register fails; init returns that error but still runs the
  // stages after the drift stage.
  kelfault::fail_nth("asic_reg_read", reg::TrePtpAsicTimerControlStatus, 2, ERR_ASIC_HW_DEVICE_ACCESS);
  testing::internal::CaptureStdout();
  EXPECT_EQ(tev_ptp_clk_init(0, &cfg), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("clk source driftns 12345678901, drift 42"),
            std::string::npos);
  // The drift stage wrote nothing; the stages after it were made.
  EXPECT_EQ(get(timer::driftNs), 0u);
  EXPECT_EQ(get(timer::makeOffsetAdjust), 1u);
  EXPECT_EQ(get(timer::usePosedge), 1u);
  // Three whole-register writes reach the control register, one for each stage other than the
  // failed drift stage.
  EXPECT_EQ(kelfault::calls("asic_reg_write", reg::TrePtpAsicTimerControlStatus), 3u);
  EXPECT_EQ(tev_ptp_clk_init(0, nullptr), ERR_ASIC_SW_NULL_PARAM);
}

// The captured nanosecond count is split by 10^9: 3000000123 gives 3 s and 123 ns, and ~0 gives
// 18446744073 s and 709551615 ns.
TEST_F(PtpClock, SystemClockSplitsTheCapturedCount) {
  const struct {
    u64 ns;
    u64 seconds;
    u32 nanoseconds;
  } rows[] = {
      {3000000123ull, 3, 123},
      {999999999ull, 0, 999999999},
      {~0ull, 18446744073ull, 709551615},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.ns);
    plant(fld::TrePtpAsicCapturedSystemTime_capturedSystemTimeNanoseconds, row.ns);
    plant(fld::TrePtpAsicCapturedSystemTime_capturedSystemTimeSubNanoseconds, 0xABCD);
    // The outputs start at 1, so each checked value shows that the getter wrote it.
    u64 s = 1;
    u32 ns = 1, sub = 1;
    watch();
    EXPECT_EQ(tev_ptp_get_system_clock(0, 0, 0, &s, &ns, &sub), ERR_ASIC_SW_OK);
    EXPECT_EQ(s, row.seconds);
    EXPECT_EQ(ns, row.nanoseconds);
    EXPECT_EQ(sub, 0xABCDu);
    // Without SYNC the capture is only read; no write is made.
    EXPECT_EQ(writes_logged(), 0u);
  }
  // With SYNC: the pulse first; a failed read still writes every output.
  u64 s = 1;
  u32 ns = 1, sub = 1;
  watch();
  // The first field read of the captured time fails, so seconds and nanoseconds come back 0, but
  // sub still gets the 0xABCD planted earlier and left there because no reset came between.
  kelfault::fail_nth("asic_reg_field_read", reg::TrePtpAsicCapturedSystemTime, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_ptp_get_system_clock(0, 0, 1, &s, &ns, &sub), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(s, 0u);
  EXPECT_EQ(ns, 0u);
  EXPECT_EQ(sub, 0xABCDu);
  // With SYNC the pulse is generated before the read, and useInternalSync ends at 0.
  EXPECT_EQ(get(timer::generateSyncBarPulse), 1u);
  EXPECT_EQ(get(timer::useInternalSync), 0u);
  EXPECT_EQ(tev_ptp_get_system_clock(0, 0, 0, &s, nullptr, &sub), ERR_ASIC_SW_NULL_PARAM);
}

TEST_F(PtpClock, SyncPulseDropsTheStatusOfItsLastWrite) {
  watch();
  kelfault::fail_nth("asic_reg_field_write", reg::TrePtpAsicTimerControlStatus, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  // The failed field write is not reported and both flags still read 1.
  EXPECT_EQ(tev_ptp_generate_internal_SYNC_pulse(0), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(timer::useInternalSync), 1u);
  EXPECT_EQ(get(timer::generateSyncBarPulse), 1u);
  // The register write's failure is reported.
  kelfault::fail_nth("asic_reg_write", reg::TrePtpAsicTimerControlStatus, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_ptp_generate_internal_SYNC_pulse(0), ERR_ASIC_HW_DEVICE_ACCESS);
}

TEST_F(PtpClock, SystemTimeWithAndWithoutThePulse) {
  watch();
  // Time and flags go out in one whole-register write, with no field writes.
  EXPECT_EQ(tev_ptp_config_system_time(0, 0, 0x1122334455ull, 1, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(kelfault::calls("asic_reg_write"), 1u);
  EXPECT_EQ(kelfault::calls("asic_reg_field_write"), 0u);
  EXPECT_EQ(get(timer::timeNs), 0x1122334455ull);
  EXPECT_EQ(get(timer::setSystemTime), 1u);
  EXPECT_EQ(get(timer::execute), 1u);

  // The pulse: execute-without-SYNC up, execute down and up, execute-without-SYNC down.
  watch();
  EXPECT_EQ(tev_ptp_config_system_time(0, 0, 0, 0, 0), ERR_ASIC_SW_OK);
  const u32 ews = bit_of(timer::executeWithoutSync), ex = bit_of(timer::execute);
  // Five writes reach the flag word: the staging write, then the four pulse words compared below.
  const std::vector<u32> words = flag_word_writes();
  ASSERT_EQ(words.size(), 5u);
  EXPECT_EQ(std::vector<u32>(words.begin() + 1, words.end()), (std::vector<u32>{ews, ews, ews | ex, ex}));
  // A value wider than its one-bit field is refused and the entry still written.
  watch();
  // A flag value of 2 does not fit its one-bit field, so the call reports the width error, yet the
  // time entry of 9 is written anyway.
  EXPECT_EQ(tev_ptp_config_system_time(0, 0, 9, 2, 1), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(get(timer::timeNs), 9u);
}

TEST_F(PtpClock, SetSystemTimeTakesTheEnableFirst) {
  // The first argument is the enable; enabled, the call sets the four flags and loads the drift
  // fields from the last two arguments.
  EXPECT_EQ(tev_ptp_set_system_time(1, 0, 0x100000005ull, 3), ERR_ASIC_SW_OK);
  for (const auto& f : {timer::setSystemTime, timer::loadDriftAdjust, timer::execute, timer::runOffNative})
    EXPECT_EQ(get(f), 1u) << f.index;
  EXPECT_EQ(get(timer::driftNs), 0x100000005ull);
  EXPECT_EQ(get(timer::driftSubNs), 3u);
  // Disabled: the drift and the clock choice stay.
  EXPECT_EQ(tev_ptp_set_system_time(0, 0, 9, 9), ERR_ASIC_SW_OK);
  for (const auto& f : {timer::setSystemTime, timer::loadDriftAdjust, timer::execute})
    EXPECT_EQ(get(f), 0u) << f.index;
  EXPECT_EQ(get(timer::runOffNative), 1u);
  EXPECT_EQ(get(timer::driftNs), 0x100000005ull);
  EXPECT_EQ(get(timer::driftSubNs), 3u);
}

TEST_F(PtpClock, OffsetDisabledIsTheReset) {
  // Plants every flag at 1 and nonzero time, offset and drift, so the checks show which fields
  // each call clears.
  auto stale = [] {
    zemsim_test::reset();
    for (const auto& f : {timer::execute, timer::setSystemTime, timer::loadDriftAdjust,
                          timer::makeOffsetAdjust, timer::captureSystemTime})
      put(f, 1);
    put(timer::timeNs, 0xFFFFFFFFFull);
    put(timer::timeSubNs, 8);
    put(timer::offsetNs, 44);
    put(timer::offsetSubNs, 4);
    put(timer::driftNs, 12);
  };
  stale();
  watch();
  EXPECT_EQ(tev_ptp_reset_clk_config(0), ERR_ASIC_SW_OK);
  const std::vector<ZemsimAccess> reset_writes = zemsim_test::logged_writes();
  for (const auto& f : {timer::execute, timer::setSystemTime, timer::loadDriftAdjust, timer::timeNs,
                        timer::timeSubNs, timer::offsetNs, timer::offsetSubNs})
    EXPECT_EQ(get(f), 0u) << f.index;
  // The reset leaves makeOffsetAdjust, captureSystemTime and the drift untouched.
  EXPECT_EQ(get(timer::makeOffsetAdjust), 1u);
  EXPECT_EQ(get(timer::captureSystemTime), 1u);
  EXPECT_EQ(get(timer::driftNs), 12u);

  stale();
  watch();
  EXPECT_EQ(tev_ptp_config_clk_offset(0, 0, 99, 0), ERR_ASIC_SW_OK);
  // With the enable at 0 the offset of 99 is ignored, and the writes match the reset's exactly, in
  // order and value.
  EXPECT_EQ(zemsim_test::logged_writes(), reset_writes);

  // Enabled: the offset staged, then applied by the pulse.
  stale();
  watch();
  EXPECT_EQ(tev_ptp_config_clk_offset(0, 0, 0x200000001ull, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(timer::offsetNs), 0x200000001ull);
  EXPECT_EQ(get(timer::offsetSubNs), 0u);
  EXPECT_EQ(get(timer::makeOffsetAdjust), 1u);
  // Four field writes: the offset is staged, then applied by the pulse.
  EXPECT_EQ(kelfault::calls("asic_reg_field_write"), 4u);
}

TEST_F(PtpClock, SetupReadAndSyncCount) {
  EXPECT_EQ(tev_ptp_setup_clock_read(0), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(timer::execute), 1u);
  EXPECT_EQ(get(timer::captureSystemTime), 1u);
  EXPECT_EQ(tev_ptp_clock_init(0), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(timer::syncCount), 1u);
}

TEST_F(PtpClock, StubsTouchNothing) {
  watch();
  // Each stub takes five arguments and returns OK; the accesses_logged check at the end covers
  // them all.
  for (auto stub : {tev_is_ptp_supported, tev_ptp_sif_set_delay_value, tev_ptp_sif_delay_adjust_set,
                    _tev_ptp_sif_delay_adjust_set, tev_ptp_get_ingress_timestamp,
                    tev_ptp_get_adjusted_egress_timestamp, tev_ptp_stack_is_full_ring})
    EXPECT_EQ(stub(0, 1, 2, 3, 4), ERR_ASIC_SW_OK);
  u8 a = 1, b = 1, c = 1, d = 1;
  u32 e = 1, f = 1;
  EXPECT_EQ(tev_ptp_get_sif_egress_timestamp(0, 0, &a, &b, &c, &d, &e, &f), ERR_ASIC_SW_OK);
  // Every output of the egress timestamp getter is zeroed, and a null output is refused.
  EXPECT_EQ(a | b | c | d, 0);
  EXPECT_EQ(e | f, 0u);
  EXPECT_EQ(tev_ptp_get_sif_egress_timestamp(0, 0, &a, &b, &c, &d, &e, nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(accesses_logged(), 0u);
}

}  // namespace
