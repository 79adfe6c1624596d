// Online-diagnostics hooks: the frame matcher, the frame and unicast counters
// of a port, and the scratch-register test.
#include "tev_field_fixture.h"
#include "tev_stats_memories.h"

namespace {

// Exercises the online-diagnostics entry points against the simulated field store of FieldBringUp:
// the three frame-matcher setters, the per-port MAC counter getter and the scratch-register test.
// Counters are planted at port kPort and read back into a structure pre-filled with kMarker, so
// any field the getter leaves alone still shows the marker. kelfault makes a chosen register read
// or write fail, and watch() comes before each call whose accesses are counted. The scratch test
// also counts sleeps through the ztime test counters and forces a mismatch through a simulator
// read hook.
constexpr u32 kPort = 9;
// Fills every output field before a read; it differs from each planted counter, so a field still
// holding it was not written by the getter.
constexpr u64 kMarker = 0x5A5A5A5A5A5A5A5Aull;

class Olvd : public FieldBringUp {
 protected:
  // The counters as they arrive: widths 32, 36 and 64 bits, above 2^32 where
  // they can be (the unsplit memories count frames in 32 bits).
  static u64 frames(u64 v) { return kVariant == variant::VN ? v & 0xFFFFFFFF : v; }
  // Plants one value per counter at port kPort: the 32-bit frame counts at their top (0xFFFFFFFF)
  // and with the high bit set (0x80000001), the unicast frame counts above 2^32 where the memory
  // keeps them, and the byte counts as full 64-bit values.
  static void plant_counters() {
    const auto at = [](const kel_field_ref& f, u64 v) { plant(tev::stats_field(f), v, kPort); };
    at(fld::NifTxPortStatusGroupStatsCore0_olvdFramesDropped, 0xFFFFFFFF);
    at(fld::NifTxPortStatusGroupStatsCore0_olvdFramesTruncated, 7);
    at(fld::NifTxPortStatusGroupStatsCore0_olvdFramesSuccessful, 0x80000001);
    // On VN frames() cuts 0x900000001 to 0x1, the part a 32-bit memory holds; on other variants
    // the full value is planted and expected back.
    at(fld::NifRxPortStatusGroupStats0_rxUnicastFrames, frames(0x900000001ull));
    at(fld::NifRxByteDestinationGroupStats0_rxUnicastBytes, 0x0123456789ABCDEFull);
    at(fld::NifTxFrameDestinationGroupStats0_txUnicastFrames, frames(0xF00000002ull));
    at(fld::NifTxByteDestinationGroupStats0_txUnicastBytes, 0xFEDCBA9876543210ull);
  }
  // The output before each read: all seven counters set to kMarker.
  static olvd_mac_stats marked() { return {{kMarker, kMarker, kMarker}, kMarker, kMarker, kMarker, kMarker}; }
};

// Each row is one setter; the control row passes an extra argument 7. All three must write shift,
// match and mask alike and refuse the same inputs.
TEST_F(Olvd, MatcherWritesAllThreeFields) {
  const struct {
    const char* name;
    tev_status (*op)(u32, const olvd_frame_match_cfg*);
  } rows[] = {
      {"match", [](u32 a, const olvd_frame_match_cfg* c) { return tev_olvd_frame_match(a, 0, c); }},
      {"control",
       [](u32 a, const olvd_frame_match_cfg* c) { return tev_olvd_frame_match_control(a, 0, 7, c); }},
      {"mask config",
       [](u32 a, const olvd_frame_match_cfg* c) { return tev_olvd_frame_match_mask_config(a, 0, c); }},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    // A shift of 33 fits in six bits (at most 63), so the call succeeds and the shift field holds
    // it.
    const olvd_frame_match_cfg cfg{33, 0x0123456789ABCDEFull, 0xFFFF0000FFFF0000ull};
    EXPECT_EQ(r.op(0, &cfg), ERR_ASIC_SW_OK);
    EXPECT_EQ(get(fld::NifOlvdFrameControl_olvdFrameShift), 33u);
    EXPECT_EQ(get(fld::NifOlvdFrameControl_olvdFrameMatch), cfg.match);
    EXPECT_EQ(get(fld::NifOlvdFrameControl_olvdFrameMask), cfg.mask);
    // A shift past six bits is refused; match and mask are still written.
    const olvd_frame_match_cfg wide{64, 0x1111, 0x2222};
    // 64 needs seven bits. The shift field still reads 33 from the call before, which shows the
    // refused value never reached it.
    EXPECT_EQ(r.op(0, &wide), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
    EXPECT_EQ(get(fld::NifOlvdFrameControl_olvdFrameShift), 33u);
    EXPECT_EQ(get(fld::NifOlvdFrameControl_olvdFrameMatch), 0x1111u);
    EXPECT_EQ(get(fld::NifOlvdFrameControl_olvdFrameMask), 0x2222u);
    watch();
    // The null check comes before any register access, which the zero access count after watch()
    // confirms.
    EXPECT_EQ(r.op(0, nullptr), ERR_ASIC_SW_NULL_PARAM);
    EXPECT_EQ(accesses_logged(), 0u);
  }
}

// Each row plants nothing new; the counters from plant_counters stay in place and only the failure
// injected and the port change.
TEST_F(Olvd, PortCounters) {
  plant_counters();
  const olvd_mac_stats all{{0xFFFFFFFF, 7, 0x80000001},
                           frames(0x900000001ull),
                           0x0123456789ABCDEFull,
                           frames(0xF00000002ull),
                           0xFEDCBA9876543210ull};
  // Expected when only the rx bytes read fails: every other field as in all, rxUnicastBytes
  // keeping the marker, with the failure status returned.
  olvd_mac_stats six = all;
  six.rxUnicastBytes = kMarker;
  const struct {
    const char* name;
    u32 port;
    u16 failing_reg;  // its first field read fails; 0: none
    tev_status status;
    olvd_mac_stats after;
  } rows[] = {
      {"every counter", kPort, 0, ERR_ASIC_SW_OK, all},
      {"a failed bytes read leaves six filled", kPort,
       tev::stats_memory(reg::NifRxByteDestinationGroupStats0), ERR_ASIC_HW_DEVICE_ACCESS, six},
      {"a failed frame count reads nothing more", kPort,
       tev::stats_memory(reg::NifTxPortStatusGroupStatsCore0), ERR_ASIC_HW_DEVICE_ACCESS,
       [&] {
         // The failed first field read leaves framesDropped at the marker; the other two frame
         // counts are still read, while every unicast field keeps the marker because nothing past
         // that group is read.
         olvd_mac_stats s = marked();
         s.frames.framesTruncated = 7;
         s.frames.framesSuccessful = 0x80000001;
         return s;
       }()},
      {"a port past the counters reads nothing", 116, 0, ERR_ASIC_SW_PARAM_OUT_OF_BOUND, marked()},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    watch();
    // Makes the first field read of that register return the device-access error; rows with 0
    // inject nothing.
    if (r.failing_reg) kelfault::fail_nth("asic_reg_field_read", r.failing_reg, 1, ERR_ASIC_HW_DEVICE_ACCESS);
    // A fresh marked structure per row, so fields kept from an earlier row cannot pass for
    // untouched.
    olvd_mac_stats s = marked();
    EXPECT_EQ(tev_olvd_nif_get_mac_stats(0, 0, 0, r.port, &s), r.status);
    EXPECT_EQ(s.frames.framesDropped, r.after.frames.framesDropped);
    EXPECT_EQ(s.frames.framesTruncated, r.after.frames.framesTruncated);
    EXPECT_EQ(s.frames.framesSuccessful, r.after.frames.framesSuccessful);
    EXPECT_EQ(s.rxUnicastFrames, r.after.rxUnicastFrames);
    EXPECT_EQ(s.rxUnicastBytes, r.after.rxUnicastBytes);
    EXPECT_EQ(s.txUnicastFrames, r.after.txUnicastFrames);
    EXPECT_EQ(s.txUnicastBytes, r.after.txUnicastBytes);
    // The getter only reads, on success and on each failure.
    EXPECT_EQ(writes_logged(), 0u);
  }
  // Both getters refuse a null output before reading.
  EXPECT_EQ(tev_olvd_get_frame_stats(0, 0, kPort, nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(tev_olvd_nif_get_mac_stats(0, 0, 0, kPort, nullptr), ERR_ASIC_SW_NULL_PARAM);
}

TEST_F(Olvd, ScratchRegisterTest) {
  // Derived counts follow from kTested: 35 writes, 35 reads, 35 sleeps and 35 × 1000 µs = 35000 µs
  // slept.
  constexpr unsigned kTested = 35;  // 34 blocks, the first twice
  watch();
  const u64 sleeps = ztime_test_sleep_count(), slept = ztime_test_slept_us();
  EXPECT_EQ(tev_olvd_mem_test(), ERR_ASIC_SW_OK);
  EXPECT_EQ(kelfault::calls("asic_reg_write"), kTested);
  EXPECT_EQ(kelfault::calls("asic_reg_write", reg::AseScratch), 2u);
  EXPECT_EQ(kelfault::calls("asic_reg_read"), kTested);
  // One sleep per block between its write and its read back, measured as the difference from the
  // counters taken before the call.
  EXPECT_EQ(ztime_test_sleep_count() - sleeps, kTested);
  EXPECT_EQ(ztime_test_slept_us() - slept, kTested * 1000u);
  EXPECT_EQ(word(reg::XfcScratch), 0xABCDu) << "the pattern is left in place";

  // A scratch register that reads back otherwise ends the test with 0x2.
  zemsim_test::on_read(addr(reg::NifScratch), [](u32, u32) { return 0xABCEu; });
  watch();
  EXPECT_EQ(tev_olvd_mem_test(), ERR_ASIC_SW_PARAM);
  // OFT's scratch register would come after NIF's, so no write to it shows the test stops at the
  // first mismatch.
  EXPECT_EQ(kelfault::calls("asic_reg_write", reg::OftScratch), 0u) << "nothing after the mismatch";

  // A failed write ends it with its status, before its read.
  watch();
  // The first write to the EGR scratch register fails with the device-access error.
  kelfault::fail_nth("asic_reg_write", reg::EgrScratch, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_olvd_mem_test(), ERR_ASIC_HW_DEVICE_ACCESS);
  // No read of the failed register and no write to the next block's: the status is returned at
  // once.
  EXPECT_EQ(kelfault::calls("asic_reg_read", reg::EgrScratch), 0u);
  EXPECT_EQ(kelfault::calls("asic_reg_write", reg::EleScratch), 0u);

  // No ASIC: nothing to test.
  kel::reset_for_tests();
  watch();
  // With no ASIC the test reports success without any register access.
  EXPECT_EQ(tev_olvd_mem_test(), ERR_ASIC_SW_OK);
  EXPECT_EQ(accesses_logged(), 0u);
}

}  // namespace
