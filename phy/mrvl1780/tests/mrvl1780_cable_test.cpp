// Cable diagnostics of the 88E1780: DSP lengths at 1000M and 100M, the TDR
// test's life and its results.
#include <cstring>
#include <deque>

#include "mrvl1780_fixture.h"

namespace mrvl1780_test {
namespace {

// Adds to the Mrvl1780 fixture a scripted DSP behind page-255 register 16, plus helpers for the
// TDR set_feature and get_feature calls.
class Mrvl1780Cable : public Mrvl1780 {
 protected:
  void SetUp() override {
    Mrvl1780::SetUp();
    // The DSP completes at once and reports the next scripted sample.
    kit.bus.on_write(p, c22_page(255), 16, [this](const phykit::MdioAccess& a) {
      selects.push_back(a.value);
      if (!dsp_alive) return;
      set(255, 16, static_cast<u16>(a.value | 0x8000));
      u16 sample = samples.empty() ? 0 : samples.front();
      if (!samples.empty()) samples.pop_front();
      set(255, 18, sample);
    });
  }
  // The driver keeps its DSP record for the life of the process; the test's
  // objects do not outlive the test.
  void TearDown() override { release_cable_info(obj); }
  // Frees the record and nulls the pointer, so a call for an object without a record, or a second
  // call, does nothing more.
  static void release_cable_info(dev_ephy_obj* o) {
    if (ctx(o)->cable_info) dev_free(ctx(o)->cable_info);
    ctx(o)->cable_info = nullptr;
  }
  // Link up at a speed code (1 10M, 2 100M, 3 1000M) or down.
  void link(bool up, u32 speed = 3) {
    // Register 17 value per speed code, matching get_speed's decode: bit 11 means resolved, and
    // bits 15..14 are 0 for 10M, 1 for 100M and 2 for 1000M. Register 17 is written even for a
    // down link, then with the default code 3.
    static constexpr u16 kResolved[] = {0, 0x0800, 0x4800, 0x8800};
    set(0, 1, up ? 0x0004 : 0x0000);
    set(0, 17, kResolved[speed]);
  }
  dev_ephy_status test() {
    u32 unused = 0;
    // The start takes a word that it does not use.
    return call(&T::set_feature, u32{setf_tdr_test}, static_cast<void*>(&unused));
  }
  dev_ephy_status result(ephy_tdr_result* r) {
    return call(&T::get_feature, u32{getf_tdr_result}, static_cast<void*>(r));
  }
  // length_unit is always expected to be 2.
  void expect_pair(const ephy_tdr_pair& pair, u32 remote, u32 status, u16 length, u16 accuracy) {
    EXPECT_EQ(pair.remote_pair, remote);
    EXPECT_EQ(pair.status, status);
    EXPECT_EQ(pair.length_unit, 2u);
    EXPECT_EQ(pair.length, length);
    EXPECT_EQ(pair.accuracy, accuracy);
  }

  std::deque<u16> samples;
  std::vector<u16> selects;  // writes of the DSP select register
  bool dsp_alive = true;
};

// Each row scripts forty readings, and the expected length follows only the middle twenty: in the
// row with 0, 80 and 900, the outliers drop out and 80 at gain 0 gives 38 metres. The gain comes
// from page-252 register 23.
TEST_F(Mrvl1780Cable, GainTablesAt1000M) {
  struct Row {
    u16 gain;
    u16 low, middle, high;  // the ten lowest, middle twenty and ten highest readings
    u16 metres;
  } rows[] = {
      {0, 48, 48, 48, 0},   {0, 111, 111, 111, 63}, {0, 0, 80, 900, 38},
      {1, 19, 19, 19, 14},  {1, 82, 82, 82, 130},   {2, 10, 50, 99, 104},
      {3, 60, 60, 60, 130}, {7, 60, 60, 60, 130},   {0x00F9, 20, 20, 20, 14},  // the gain is bits 0 to 2 only
  };
  link(true, 3);
  set(5, 21, 0x0010);  // A and B crossed, C and D straight
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "gain " << r.gain << " middle " << r.middle);
    // The highest readings first: the sort finds the middle twenty.
    samples.clear();
    for (u32 i = 0; i < 10; ++i) samples.push_back(r.high);
    for (u32 i = 0; i < 20; ++i) samples.push_back(r.middle);
    for (u32 i = 0; i < 10; ++i) samples.push_back(r.low);
    set(252, 23, r.gain);
    EXPECT_EQ(test(), EPHY_OK);
    ephy_tdr_result got{};
    EXPECT_EQ(result(&got), EPHY_OK);
    expect_pair(got.pair[0], 0, EPHY_TDR_OK, r.metres, 10);
    expect_pair(got.pair[1], 1, EPHY_TDR_OK, r.metres, 10);
    expect_pair(got.pair[2], 3, EPHY_TDR_OK, r.metres, 10);
    expect_pair(got.pair[3], 2, EPHY_TDR_OK, r.metres, 10);
  }
  // Forty select writes for each of the nine rows.
  EXPECT_EQ(selects.size(), 40u * 9);
  // The selects cycle over 0x1118..0x111B, one per reading, so the fifth write wraps back to
  // 0x1118.
  EXPECT_EQ(std::vector<u16>(selects.begin(), selects.begin() + 5),
            (std::vector<u16>{0x1118, 0x1119, 0x111A, 0x111B, 0x1118}));
  // Pins entries of the exported tables: index 40 of the gain-2 table is 130 metres, and the
  // gain-1 reading range holds 62 values.
  EXPECT_EQ(cable_length_look_up_table_gain_2[40], 130);
  EXPECT_EQ(CABLE_LEN_READING_MAX_GAIN_1 - CABLE_LEN_READING_MIN_GAIN_1 + 1, 62);
}

// When the DSP never completes, the driver polls fifty times with 100 ms between polls (49 sleeps)
// and then fails; the stored result shows pair A not finished with length_unit 0.
TEST_F(Mrvl1780Cable, ADspThatNeverCompletesFailsAfterFiftyPolls) {
  link(true, 3);
  dsp_alive = false;
  u64 slept = kit.clock.slept_us();
  EXPECT_EQ(test(), EPHY_FAIL);
  EXPECT_EQ(kit.bus.reads_of(p, c22_page(255), 16), 50u);
  EXPECT_EQ(kit.clock.slept_us() - slept, 49u * 100000);
  ephy_tdr_result got{};
  EXPECT_EQ(result(&got), EPHY_OK);
  EXPECT_EQ(got.pair[0].status, EPHY_TDR_NOT_FINISHED);
  EXPECT_EQ(got.pair[0].length_unit, 0u);
}

// At 100M there are ten readings: the two zeros and the two large values lie outside the six equal
// ones, and the expected length changes only with gain and average. The select depends on mode and
// status: mode 0x0060 gives 0x1119 with status 0x4800 but 0x1118 with 0x4840. Pairs C and D come
// from TDR status word 0x9421, not from the DSP.
TEST_F(Mrvl1780Cable, FormulaAt100MAndTheIdlePairsFromTdr) {
  struct Row {
    u16 gain;
    u16 average;
    u16 mode;    // register 16 crossover bits
    u16 status;  // register 17
    u16 select;
    u16 length;
  } rows[] = {
      {2, 100, 0x0000, 0x4800, 0x1119, 165},  {0, 10, 0x0020, 0x4800, 0x1118, 65432},
      {1, 1000, 0x0060, 0x4800, 0x1119, 328}, {1, 1000, 0x0060, 0x4840, 0x1118, 328},
      {5, 40, 0x0040, 0x4800, 0x1118, 130},   {0, 0, 0x0000, 0x4800, 0x1119, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "gain " << r.gain << " average " << r.average << " mode " << r.mode);
    link(true, 2);
    set(0, 17, r.status);
    set(0, 16, r.mode);
    set(252, 23, r.gain);
    set(7, 20, 0x9421);
    samples = {0, 0, r.average, r.average, r.average, r.average, r.average, r.average, 9000, 8000};
    selects.clear();
    EXPECT_EQ(test(), EPHY_OK);
    ASSERT_EQ(selects.size(), 10u);
    EXPECT_EQ(selects[0], r.select);
    ephy_tdr_result got{};
    EXPECT_EQ(result(&got), EPHY_OK);
    EXPECT_EQ(got.pair[0].length, r.length);
    EXPECT_EQ(got.pair[1].length, r.length);
    EXPECT_EQ(got.pair[0].status, EPHY_TDR_OK);
    expect_pair(got.pair[2], 3, EPHY_TDR_INTER_SHORT, 0, 10);
    expect_pair(got.pair[3], 2, EPHY_TDR_NOT_FINISHED, 0, 10);
    EXPECT_EQ(ctx(obj)->tdr_in_progress, 1u) << "the TDR test stays marked";
  }
  // At least one of the rows makes the driver trace its failed MDIX status read.
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Getting mdix status is failed"));
  // A DSP that never completes: length 4 on pairs A and B.
  dsp_alive = false;
  // A start at 100M still answers EPHY_OK when the DSP never completes.
  EXPECT_EQ(test(), EPHY_OK);
  ephy_tdr_result got{};
  EXPECT_EQ(result(&got), EPHY_OK);
  EXPECT_EQ(got.pair[0].length, 4);
  EXPECT_EQ(got.pair[1].status, EPHY_TDR_OK);
  EXPECT_EQ(got.pair[3].status, EPHY_TDR_NOT_FINISHED);
}

// A start with the link down turns off DTE detect (register 26 bit 8) and energy detect (register
// 16 bits 9..8), resets register 0 (0x1140 becomes 0x9140) and writes 0xB500 to page-7 register
// 21. A set_poe during the test does not turn DTE detect back on.
TEST_F(Mrvl1780Cable, TdrLifecycleWithTheLinkDown) {
  link(false);
  set(0, 26, 0x0100);  // DTE detect on
  set(0, 16, 0x0300);  // energy detect on
  set(0, 0, 0x1140);
  EXPECT_EQ(test(), EPHY_OK);
  EXPECT_EQ(get(0, 26), 0x0000);
  EXPECT_EQ(get(0, 16), 0x0000);
  EXPECT_EQ(get(0, 0), 0x9140);
  EXPECT_EQ(get(7, 21), 0xB500);
  EXPECT_EQ(ctx(obj)->tdr_in_progress, 1u);
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "MRV1780: Cable diagnostic test started for port 5"));
  set(0, 26, 0x0000);
  EXPECT_EQ(call(&T::set_poe, 1u), EPHY_OK);
  EXPECT_EQ(get(0, 26), 0x0000) << "DTE detect left off during the test";

  // Still running at the first read: 0 with every pair not finished.
  set(7, 21, 0xB500 | 0x0800);
  ephy_tdr_result got{};
  EXPECT_EQ(result(&got), EPHY_OK);
  for (const ephy_tdr_pair& pr : got.pair) EXPECT_EQ(pr.status, EPHY_TDR_NOT_FINISHED);
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "MRV1780: TDR test still ongoing port 5"));
  // Finished at the second.
  set(7, 21, 0x3500);
  set(7, 20, 0x9421);
  // Lengths 10, 20, 30 and 40 go in page-7 registers 16..19, and the status nibbles of 0x9421,
  // lowest first, give OK, open, inter-short and not finished. Register 0 is put back to 0x1140,
  // so 0x9140 afterwards shows a new reset at the finish.
  for (u16 i = 0; i < 4; ++i) set(7, 16 + i, static_cast<u16>(10 * (i + 1)));
  set(0, 0, 0x1140);
  EXPECT_EQ(result(&got), EPHY_OK);
  const u32 statuses[] = {EPHY_TDR_OK, EPHY_TDR_OPEN, EPHY_TDR_INTER_SHORT, EPHY_TDR_NOT_FINISHED};
  for (u32 i = 0; i < 4; ++i) expect_pair(got.pair[i], 5, statuses[i], static_cast<u16>(10 * (i + 1)), 1);
  EXPECT_EQ(get(0, 26), 0x0100) << "DTE detect back on";
  EXPECT_EQ(get(0, 16), 0x0300) << "energy detect back on";
  EXPECT_EQ(get(0, 0), 0x9140) << "reset after the restore";
  EXPECT_EQ(ctx(obj)->tdr_in_progress, 0u);
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "MRV1780: TDR test done for port 5"));

  // Fault nibbles 1 and 5 (no verdict).
  set(7, 20, 0x0051);
  // Nibble 1 reads as OK and nibble 5 as no verdict; a result read after the finish still decodes
  // the registers.
  EXPECT_EQ(result(&got), EPHY_OK);
  EXPECT_EQ(got.pair[0].status, EPHY_TDR_OK);
  EXPECT_EQ(got.pair[1].status, EPHY_TDR_NO_VERDICT);
}

// A second read that still sees bit 11 set gives up with EPHY_FAIL, restores DTE detect and clears
// the in-progress flag.
TEST_F(Mrvl1780Cable, ATestStillRunningAtTheSecondReadGivesUp) {
  link(false);
  set(0, 26, 0x0100);
  EXPECT_EQ(test(), EPHY_OK);
  set(7, 21, 0x0800);  // running
  ephy_tdr_result got{};
  EXPECT_EQ(result(&got), EPHY_OK);
  EXPECT_EQ(result(&got), EPHY_FAIL);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "test done status for TDR test on port 5"));
  EXPECT_EQ(get(0, 26), 0x0100) << "restored on giving up";
  EXPECT_EQ(ctx(obj)->tdr_in_progress, 0u);
}

// The second start finds DTE and energy detect already off and records that as the user's setting,
// so the finish leaves both off.
TEST_F(Mrvl1780Cable, TwoStartsForgetWhatTheFirstSwitchedOff) {
  link(false);
  set(0, 26, 0x0100);
  set(0, 16, 0x0300);
  EXPECT_EQ(test(), EPHY_OK);
  EXPECT_EQ(test(), EPHY_OK);
  set(7, 21, 0x0000);
  ephy_tdr_result got{};
  EXPECT_EQ(result(&got), EPHY_OK);
  EXPECT_EQ(get(0, 26), 0x0000);
  EXPECT_EQ(get(0, 16), 0x0000);
  EXPECT_EQ(ctx(obj)->tdr_in_progress, 0u);
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "Port 5 DTE detect and Energy detect is disabled by user"));
}

// At a linked start the remote pairs come from page-5 register 21: at 100M with 0x0030, pairs A
// and B map to 0 and 1; at 10M with 0 they map to 1 and 0; pairs C and D get 5.
TEST_F(Mrvl1780Cable, RemotePairsOfALinkedStartAndStoredResults) {
  // A TDR start with the link up at 100M: pairs C and D unknown.
  struct Row {
    u32 speed;
    u16 xover;
    u32 remote[4];
  } rows[] = {{2, 0x0030, {0, 1, 5, 5}}, {1, 0x0000, {1, 0, 5, 5}}};
  for (const Row& r : rows) {
    link(true, r.speed);
    set(5, 21, r.xover);
    EXPECT_EQ(mrvl1780::tdr_start(obj), EPHY_OK);
    for (u32 i = 0; i < 4; ++i) EXPECT_EQ(ctx(obj)->tdr_remote_pair[i], r.remote[i]) << r.speed << " " << i;
  }
  // A null object fails the start.
  EXPECT_EQ(mrvl1780::tdr_start(nullptr), EPHY_FAIL);
  // Results at 1000M before any measurement: all zero.
  dev_ephy_obj* fresh = kit.attach({.lpn = 6, .bus = 1, .addr = 4, .name = "Gi1/0/6"});
  Phy q{1, 4};
  kit.bus.set(q, c22_page(0), 1, 0x0004);
  kit.bus.set(q, c22_page(0), 17, 0x8800);
  ephy_tdr_result got;
  memset(&got, 0xAB, sizeof got);
  EXPECT_EQ(kit.call(fresh, &T::get_feature, u32{getf_tdr_result}, static_cast<void*>(&got)), EPHY_OK);
  const ephy_tdr_result zero{};
  EXPECT_EQ(memcmp(&got, &zero, sizeof got), 0);
  // fresh is not the fixture's obj, so TearDown would not free its record.
  release_cable_info(fresh);
}

}  // namespace
}  // namespace mrvl1780_test
