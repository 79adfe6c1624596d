// NIF pause control: the pause-quantum timer table, the timer and pause
// initialisations, the enables, the per-CoS pause counts and the device query.
#include <cmath>

#include "ports/ports_fixture.h"
#include "tev_stats_memories.h"

namespace {

// Shared helpers for the pause tests. core_clock sets the core clock that the pause-timer routines
// below read back. factor and timer read one port's entry of NifPauseTimerControl, so each test
// can check the increment factor and timer speed the driver chose.
class NifPause : public Ports {
 protected:
  // VN paces every port from one register without a factor field.
  static bool paced_per_port() { return kVariant != variant::VN; }
  // The field holds the clock in thousands of MHz. For example, 625 MHz is stored as 625000, and
  // that is the value the timer table is keyed on.
  static void core_clock(u32 mhz) { put(fld::TreAsicClkFreqInfoReg_clkFreqInfo, u64{mhz} * 1000); }
  static u64 factor(u32 port) { return get(fld::NifPauseTimerControl_pauseQuantaIncrFactor, port); }
  static u64 timer(u32 port) { return get(fld::NifPauseTimerControl_pauseQuantaTimerSpeed, port); }
};

// For each clock, the driver accepts only the speeds listed for it. It sets the factor to 5 at
// 40000 Mb/s and above, and to 1 below that. The timer is then mhz*512*factor/speed, rounded.
TEST_F(NifPause, TimerUpdateCoversEveryPairOfTheTable) {
  if (!paced_per_port()) GTEST_SKIP() << "one pacing register";
  // Slower clocks accept fewer speeds. At 250 MHz the list stops at 5000 Mb/s, while 625 MHz and
  // above reach 100000 Mb/s. The next test relies on that ceiling.
  const struct {
    u32 mhz;
    std::vector<u64> speeds;
  } clocks[] = {
      {250, {10, 100, 1000, 2500, 5000}},
      {375, {10, 100, 1000, 2500, 5000, 10000, 40000}},
      {500, {10, 100, 1000, 2500, 5000, 10000, 25000, 40000, 50000}},
      {625, {10, 100, 1000, 2500, 5000, 10000, 25000, 40000, 50000, 100000}},
      {750, {10, 100, 1000, 2500, 5000, 10000, 25000, 40000, 50000, 100000}},
      {875, {10, 100, 1000, 2500, 5000, 10000, 25000, 40000, 50000, 100000}},
      {1000, {10, 100, 1000, 2500, 5000, 10000, 25000, 40000, 50000, 100000}},
      {1125, {10, 100, 1000, 2500, 5000, 10000, 25000, 40000, 50000, 100000}},
  };
  // Port 9 is an arbitrary entry. Every row writes the same entry, so each call must overwrite
  // both fields of the previous one.
  constexpr u32 kPort = 9;
  for (const auto& c : clocks) {
    core_clock(c.mhz);
    for (u64 s : c.speeds) {
      SCOPED_TRACE(testing::Message() << c.mhz << " MHz " << s << " Mb/s");
      // The switch to factor 5 keeps the timer above a handful of ticks at high speed. For
      // example, 375 MHz at 40000 Mb/s gives 960000/40000 = 24 rather than 4.8.
      const u32 i = s >= 40000 ? 5 : 1;
      // llround rounds halves away from zero. For example, 750 MHz at 2500 Mb/s is 384000/2500 =
      // 153.6, which becomes 154. At 1125 MHz and 100000 Mb/s, 2880000/100000 = 28.8 becomes 29.
      const u64 want = std::llround(static_cast<double>(c.mhz) * 512 * i / static_cast<double>(s));
      // The trailing 1 asks the routine to write the entry. With 0 it only validates, as the next
      // test shows.
      ASSERT_EQ(tev_nif_nru_update_pause_timer_control(0, 0, 0, kPort, s, 1), ERR_ASIC_SW_OK);
      EXPECT_EQ(factor(kPort), i);
      EXPECT_EQ(timer(kPort), want);
    }
  }
  // The rows the table is known by.
  const struct {
    u32 mhz;
    u64 speed;
    u64 factor, timer;
  } telling[] = {{1125, 10, 1, 57600}, {1000, 1000, 1, 512},  {750, 2500, 1, 154}, {625, 25000, 1, 13},
                 {375, 40000, 5, 24},  {1125, 100000, 5, 29}, {250, 5000, 1, 26},  {625, 1000, 1, 320}};
  // These fixed expectations catch an error that the formula above would share with the driver.
  // For example, 1125 MHz at 10 Mb/s must give 57600, and 625 MHz at 1000 Mb/s must give 320.
  for (const auto& t : telling) {
    core_clock(t.mhz);
    ASSERT_EQ(tev_nif_nru_update_pause_timer_control(0, 0, 0, kPort, t.speed, 1), ERR_ASIC_SW_OK);
    EXPECT_EQ(factor(kPort), t.factor) << t.mhz << " " << t.speed;
    EXPECT_EQ(timer(kPort), t.timer) << t.mhz << " " << t.speed;
  }
}

// Each row runs on port 3 and expects no register writes. The first two rows ask for a speed above
// that clock's ceiling. The third uses 600 MHz, a clock missing from the table. The last two have
// the write flag cleared: a valid pair still returns OK, while an unlisted speed such as 1001 is
// still refused.
TEST_F(NifPause, TimerUpdateRefusalsAndTheWriteFlag) {
  if (kVariant == variant::VN) GTEST_SKIP() << "a stub on VN (its own tests)";
  const struct {
    u32 mhz;
    u64 speed;
    u32 write;
    tev_status status;
  } rows[] = {{250, 10000, 1, ERR_ASIC_SW_INVALID_PARAM},
              {500, 100000, 1, ERR_ASIC_SW_INVALID_PARAM},
              {600, 1000, 1, ERR_ASIC_SW_INVALID_PARAM},
              {625, 1000, 0, ERR_ASIC_SW_OK},
              {625, 1001, 0, ERR_ASIC_SW_INVALID_PARAM}};
  for (const auto& r : rows) {
    core_clock(r.mhz);
    // watch() is called before each call so that writes_logged counts only that call's writes.
    // This holds even for the row that returns OK.
    watch();
    EXPECT_EQ(tev_nif_nru_update_pause_timer_control(0, 0, 0, 3, r.speed, r.write), r.status)
        << r.mhz << " " << r.speed;
    EXPECT_EQ(writes_logged(), 0u);
  }
}

// Clock index k gives every = 128 + 64*k and first = every/2. For example, index 3 gives 320 and
// 160, and index 7 gives 576 and 288. Indexes 5, 6 and 8 are refused.
TEST_F(NifPause, TimerInitialisationByClock) {
  if (!paced_per_port()) GTEST_SKIP() << "one pacing register";
  const struct {
    u32 clock;
    u32 first, every;
  } rows[] = {{0, 64, 128}, {1, 96, 192}, {2, 128, 256}, {3, 160, 320}, {4, 192, 384}, {7, 288, 576}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.clock);
    watch();
    ASSERT_EQ(tev_qim_nif_pause_timer_control_init(0, 0, r.clock), ERR_ASIC_SW_OK);
    // Entry 0 is written first with the raw word `first` and a factor of 0. After the call,
    // entries 0 and 53 both hold factor 1 and timer `every`, so entry 0 is rewritten later in the
    // same call.
    const auto logged = zemsim_test::logged_writes();
    ASSERT_FALSE(logged.empty());
    EXPECT_EQ(logged[0].address, addr(reg::NifPauseTimerControl));
    EXPECT_EQ(logged[0].value, r.first) << "entry 0 first, factor 0";
    for (u32 port : {0u, 53u}) {
      EXPECT_EQ(factor(port), 1u);
      EXPECT_EQ(timer(port), r.every);
    }
  }
  // The refused indexes write nothing. The per-port table is therefore left as the last accepted
  // row set it.
  for (u32 clock : {5u, 6u, 8u}) {
    watch();
    EXPECT_EQ(tev_qim_nif_pause_timer_control_init(0, 0, clock), ERR_ASIC_SW_INVALID_PARAM) << clock;
    EXPECT_EQ(writes_logged(), 0u);
  }
  // The NRU variant is checked only for its limit: 7 is accepted and 8 is refused.
  EXPECT_EQ(tev_qim_nru_pause_timer_control_init(0, 0, 7), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev_qim_nru_pause_timer_control_init(0, 0, 8), ERR_ASIC_SW_INVALID_PARAM);
}

// The presets on entry 4 make the reset visible. Initialisation writes each entry's
// sourceAddressLsB as its own index, clears both pause modes, and keeps enableStrict64BCheck. It
// also clears the base register's mid bytes.
TEST_F(NifPause, PauseControlInitialisationNumbersEachPortsAddress) {
  put(fld::NifPauseControl_txPauseGeneratorMode, 2, 4);
  put(fld::NifPauseControl_rxPauseReactionMode, 1, 4);
  put(fld::NifPauseControl_enableStrict64BCheck, 1, 4);
  put(fld::NifSourceAddressBase_sourceAddressMidBytes, 0x12345678);
  ASSERT_EQ(tev_qim_nif_pause_control_init(0), ERR_ASIC_SW_OK);
  for (u32 e : {0u, 4u, 53u}) {
    EXPECT_EQ(get(fld::NifPauseControl_sourceAddressLsB, e), e);
    EXPECT_EQ(get(fld::NifPauseControl_txPauseGeneratorMode, e), 0u);
    EXPECT_EQ(get(fld::NifPauseControl_rxPauseReactionMode, e), 0u);
  }
  EXPECT_EQ(get(fld::NifPauseControl_enableStrict64BCheck, 4), 1u) << "other fields kept";
  EXPECT_EQ(get(fld::NifSourceAddressBase_sourceAddressMidBytes), 0u);

  // A failing read stops there: the entries before it are done, the rest untouched.
  put(fld::NifPauseControl_sourceAddressLsB, 0xAA, 10);
  // Entries 2 and 10 are preset to 0xAA, and the base register's MsByte to 0x33. This shows
  // exactly which writes the failed run reached.
  put(fld::NifPauseControl_sourceAddressLsB, 0xAA, 2);
  put(fld::NifSourceAddressBase_sourceAddressMsByte, 0x33);
  watch();
  // The fourth read of NifPauseControl fails. Entry 2 is still renumbered to 2, entry 10 keeps
  // 0xAA, and the base register keeps 0x33, so the loop returns at the failure without going on.
  kelfault::fail_nth("asic_reg_read", reg::NifPauseControl, 4, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_qim_nif_pause_control_init(0), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(get(fld::NifPauseControl_sourceAddressLsB, 2), 2u);
  EXPECT_EQ(get(fld::NifPauseControl_sourceAddressLsB, 10), 0xAAu);
  EXPECT_EQ(get(fld::NifSourceAddressBase_sourceAddressMsByte), 0x33u);
}

// Enable writes 2 for a nonzero mode (7 and 1 here) and 1 for mode 0. Disable writes 0. The
// generator-mode setter writes its mode unchanged. Each field starts at 3 so that every outcome
// differs from the preset.
TEST_F(NifPause, EnablesWriteOneOrTwoAndDisablesZero) {
  const struct {
    tev_status (*op)(u32 port, u32 mode);
    kel_field_ref field;
    u32 mode;
    u64 want;
  } rows[] = {
      {[](u32 p, u32 m) { return tev_qim_nif_rx_pause_enable(0, 0, 0, p, m); },
       fld::NifPauseControl_rxPauseReactionMode, 7, 2},
      {[](u32 p, u32 m) { return tev_qim_nif_rx_pause_enable(0, 0, 0, p, m); },
       fld::NifPauseControl_rxPauseReactionMode, 0, 1},
      {[](u32 p, u32) { return tev_qim_nif_rx_pause_disable(0, 0, 0, p); },
       fld::NifPauseControl_rxPauseReactionMode, 0, 0},
      {[](u32 p, u32 m) { return tev_qim_nif_tx_pause_enable(0, 1, p, m); },
       fld::NifPauseControl_txPauseGeneratorMode, 1, 2},
      {[](u32 p, u32 m) { return tev_qim_nif_tx_pause_enable(0, 1, p, m); },
       fld::NifPauseControl_txPauseGeneratorMode, 0, 1},
      {[](u32 p, u32) { return tev_qim_nif_tx_pause_disable(0, 1, p); },
       fld::NifPauseControl_txPauseGeneratorMode, 0, 0},
      {[](u32 p, u32 m) { return tev_nif_set_tx_pause_generator_mode(0, 0, 0, p, m); },
       fld::NifPauseControl_txPauseGeneratorMode, 3, 3},
  };
  constexpr u32 kPort = 17;
  for (const auto& r : rows) {
    put(r.field, 3, kPort);
    // sourceAddressLsB shares the entry with both mode fields. Its 0x5A must survive, which shows
    // that each op changes only its own field.
    put(fld::NifPauseControl_sourceAddressLsB, 0x5A, kPort);
    ASSERT_EQ(r.op(kPort, r.mode), ERR_ASIC_SW_OK);
    EXPECT_EQ(get(r.field, kPort), r.want);
    EXPECT_EQ(get(fld::NifPauseControl_sourceAddressLsB, kPort), 0x5Au);
  }
}

// A null output array is refused before any read. Otherwise each of the 8 CoS counts is cut to its
// low 32 bits.
TEST_F(NifPause, PauseCountsAreTheLow32BitsPerCos) {
  u32 counts[8] = {};
  EXPECT_EQ(tev_qim_get_bcn_nif_stats(0, 0, 0, 3, nullptr), ERR_ASIC_SW_NULL_PARAM);
  const kel_field_ref cos[] = {
      fld::NifTxFrameDestinationGroupStats0_txCos0PauseFrames,
      fld::NifTxFrameDestinationGroupStats0_txCos1PauseFrames,
      fld::NifTxFrameDestinationGroupStats0_txCos2PauseFrames,
      fld::NifTxFrameDestinationGroupStats0_txCos3PauseFrames,
      fld::NifTxFrameDestinationGroupStats0_txCos4PauseFrames,
      fld::NifTxFrameDestinationGroupStats0_txCos5PauseFrames,
      fld::NifTxFrameDestinationGroupStats0_txCos6PauseFrames,
      fld::NifTxFrameDestinationGroupStats0_txCos7PauseFrames,
  };
  // Above 2^32 where the memory counts in 36 bits.
  const u64 high = kVariant == variant::VN ? 0 : 1;
  // Off VN each count gets (i+1) in its upper bits. For example, CoS 2 holds 3<<32 | 102, and 102
  // must come back. On VN the upper part is 0.
  for (u32 i = 0; i < 8; ++i) put(tev::stats_field(cos[i]), (high * (i + 1) << 32) | (100 + i), 3);
  ASSERT_EQ(tev_qim_get_bcn_nif_stats(0, 0, 0, 3, counts), ERR_ASIC_SW_OK);
  for (u32 i = 0; i < 8; ++i) EXPECT_EQ(counts[i], 100 + i) << "CoS " << i;
  // The first read of the stats memory fails, and its status is returned unchanged.
  kelfault::fail_nth("asic_reg_read", tev::stats_memory(reg::NifTxFrameDestinationGroupStats0), 1,
                     ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_qim_get_bcn_nif_stats(0, 0, 0, 3, counts), ERR_ASIC_HW_DEVICE_ACCESS);
}

// Only device type 1062 with version 1 yields 1. Changing either value gives 0.
TEST_F(NifPause, CollapsedCpuQueueQuery) {
  const struct {
    u64 type, version;
    u8 want;
  } rows[] = {{1062, 1, 1}, {1062, 0, 0}, {1061, 1, 0}};
  for (const auto& r : rows) {
    plant(fld::SupDeviceId_deviceType, r.type);
    plant(fld::SupDeviceId_deviceVersion, r.version);
    // The preset 7 shows that the routine always stores 0 or 1, rather than leaving the output as
    // it was.
    u8 required = 7;
    EXPECT_EQ(tev_qim_is_collpased_cpuq_support_required(0, &required), ERR_ASIC_SW_OK);
    EXPECT_EQ(required, r.want) << r.type << "/" << r.version;
  }
  u8 required = 7;
  // A failed device-ID read is not reported. The call returns OK and stores 0.
  kelfault::fail_nth("asic_reg_read", reg::SupDeviceId, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_qim_is_collpased_cpuq_support_required(0, &required), ERR_ASIC_SW_OK);
  EXPECT_EQ(required, 0);
  EXPECT_EQ(tev_qim_is_collpased_cpuq_support_required(0, nullptr), ERR_ASIC_SW_NULL_PARAM);
}

// Both initialisations overwrite their tables with zeros. The preset on entry 5 and on entry 7,
// word 2, must read back 0. A failing first write of the debug header is returned as is.
TEST_F(NifPause, InitialisationsZeroTheirTables) {
  put(fld::NifPmaControl_pmaRate, 3, 5);
  poke(reg::NifDebugHeader, 7, 2, 0xFFFF);
  EXPECT_EQ(tev_qim_nif_pma_control_init(0), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev_qim_nif_debug_init(0), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::NifPmaControl_pmaRate, 5), 0u);
  EXPECT_EQ(word(reg::NifDebugHeader, 7, 2), 0u);
  kelfault::fail_nth("asic_reg_write", reg::NifDebugHeader, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_qim_nif_debug_init(0), ERR_ASIC_HW_DEVICE_ACCESS);
}

}  // namespace
