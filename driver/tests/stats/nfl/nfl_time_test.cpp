// Flow timestamps: the time AD completed from the global time, the offload
// table, and the clears of runs of time-AD entries.
#include "nfl_fixture.h"

namespace {

// Each test runs init() after the base set-up, so the time tables and the global time register are
// ready before any timestamp is read.
class NflTime : public Nfl {
 protected:
  void SetUp() override {
    Nfl::SetUp();
    init();
  }
  // Writes the 64-bit global time; the assertion stops the calling test if the write fails.
  static void set_time(u64 t) { ASSERT_EQ(tev_nfl_rw_global_time_reg(0, 0, 1, &t), ERR_ASIC_SW_OK); }
  // A time-AD word: first seen (20 bits), last seen (6 bits) and the flags.
  static u32 time_ad(u32 first, u32 last, u32 too_old_first = 0, u32 too_old_last = 0) {
    // Bits 26 and 27 stay clear; too_old_first is bit 28 and too_old_last is bit 29.
    return first | last << 20 | too_old_first << 28 | too_old_last << 29;
  }
};

// The top bit of a returned 64-bit time carries the too-old flag.
constexpr u64 kTooOld = u64{1} << 63;

// The base is the global time shifted right by 11 with its low 20 bits cleared. First seen is base
// | first; last seen is base + (last << 14), so last 5 at 0x123456789 gives 0x200000 + 0x14000 =
// 0x214000. A stored value above the current low 20 bits belongs to the period before: at
// 0x300010, first 0xFFFF0 gives 0x2FFFF0, and last 0x3F gives 0x200000 + 0xFC000 = 0x2FC000. At
// 0x10 there is no earlier period, so the base stays 0.
TEST_F(NflTime, TimeAdIsCompletedFromTheGlobalTime) {
  const struct {
    u64 global;
    u32 ad;
    u32 flat, area, entry;
    u64 first, last;
  } rows[] = {
      // G >> 11 = 0x24_68AC: base 0x20_0000.
      {0x123456789, time_ad(0xABC, 5), 0, 0, 0, 0x200ABC, 0x214000},
      {0x123456789, time_ad(0xABC, 5, 1, 0), 16640, 5, 0, kTooOld | 0x200ABC, 0x214000},
      {0x123456789, time_ad(0, 0, 0, 1), 16895, 5, 255, 0x200000, kTooOld | 0x200000},
      {0x123456789, time_ad(0x46000, 0x11), 4096 + 9, 1, 9, 0x246000, 0x244000},
      // Times stored just before the low 20 bits wrapped belong to the period before.
      {u64{0x300010} << 11, time_ad(0xFFFF0, 0x3F), 16384, 4, 0, 0x2FFFF0, 0x2FC000},
      // Nothing came before the first period.
      {u64{0x10} << 11, time_ad(0xFFFF0, 0), 12288, 3, 0, 0xFFFF0, 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.flat);
    set_time(r.global);
    // Each row plants its word in the area and entry that its flat index maps to.
    poke(area(r.area).time, r.entry, 0, r.ad);
    u64 first = 0, last = 0;
    EXPECT_EQ(tev_nfl_read_nfl_timestamp_table(0, 0, r.flat, &first, &last), ERR_ASIC_SW_OK);
    EXPECT_EQ(first, r.first);
    EXPECT_EQ(last, r.last);
  }
}

// When only the global time read fails, the times are still filled from base 0 (0xABC and 5 << 14
// = 0x14000), and the failure is returned.
TEST_F(NflTime, AFailedGlobalTimeReadGivesBaseZeroAndIsReturned) {
  set_time(0x123456789);
  poke(reg::NflFlowTableBank0TimeAd, 3, 0, time_ad(0xABC, 5));
  kelfault::fail_nth("asic_reg_field_read", reg::NflGlobalTime, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  u64 first = 0, last = 0;
  EXPECT_EQ(tev_nfl_read_nfl_timestamp_table(0, 0, 3, &first, &last), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(first, 0xABCu);
  EXPECT_EQ(last, 0x14000u);
  // A failed entry read writes nothing.
  kelfault::fail_nth("asic_reg_read", reg::NflFlowTableBank0TimeAd, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  first = last = 7;
  EXPECT_EQ(tev_nfl_read_nfl_timestamp_table(0, 0, 3, &first, &last), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(first, 7u);
  // 16896 is past the last area, and a null output is refused.
  EXPECT_EQ(tev_nfl_read_nfl_timestamp_table(0, 0, 16896, &first, &last), ERR_ASIC_SW_INVALID_PARAM);
  EXPECT_EQ(tev_nfl_read_nfl_timestamp_table(0, 0, 0, nullptr, &last), ERR_ASIC_SW_NULL_PARAM);
}

// Each offload entry holds two 64-bit times in four words, high word first. Bit 31 of the first
// time's high word becomes the too-old bit 63: 0x80000012 followed by 0x34567890 gives kTooOld |
// 0x12_34567890. The last time's high word, 0x7FFFFFFF, has bit 31 clear.
TEST_F(NflTime, OffloadTableGivesTheFullTimes) {
  const u16 egress = area(5).offload;
  poke(egress, 0, 0, 0x80000012);
  poke(egress, 0, 1, 0x34567890);
  poke(egress, 0, 2, 0x7FFFFFFF);
  poke(egress, 0, 3, 0xFFFFFFFE);
  u64 first = 0, last = 0;
  EXPECT_EQ(tev_nfl_read_nfl_offload_timestamp_table(0, 0, 16640, &first, &last), ERR_ASIC_SW_OK);
  EXPECT_EQ(first, kTooOld | u64{0x12} << 32 | 0x34567890);
  EXPECT_EQ(last, u64{0x7FFFFFFF} << 32 | 0xFFFFFFFE);
  // Flat index 4100 reads area 1 entry 4, where only the low word of the first time is planted, so
  // first is 42.
  poke(area(1).offload, 4, 1, 42);
  EXPECT_EQ(tev_nfl_read_nfl_offload_timestamp_table(0, 0, 4100, &first, &last), ERR_ASIC_SW_OK);
  EXPECT_EQ(first, 42u);
  EXPECT_EQ(tev_nfl_read_nfl_offload_timestamp_table(0, 0, 16896, &first, &last), ERR_ASIC_SW_INVALID_PARAM);
}

using clear_fn = tev_status (*)(u32, u32, u32, u32);

// Each row clears count entries from first and records which entries were written. A count of 0
// writes nothing. A run past the end writes up to the last entry (4095 for bank 3, 255 for the
// ingress overflow table) and then returns out of bound, while 0xFFFF is refused outright as past
// bank 0. A start of 0xFFFFFFF0 with count 0x20 also writes nothing and returns OK.
TEST_F(NflTime, ClearsOfRunsOfEntries) {
  const struct {
    clear_fn clear;
    u16 reg;
    u32 first, count;
    tev_status st;
    std::vector<u32> written;
  } rows[] = {
      {tev_nfl_clear_nfl_flow_table_bank0_time_ad, reg::NflFlowTableBank0TimeAd, 5, 0, 0, {}},
      {tev_nfl_clear_nfl_flow_table_bank1_time_ad, reg::NflFlowTableBank1TimeAd, 0xFFFFFFF0, 0x20, 0, {}},
      {tev_nfl_clear_nfl_flow_table_bank2_time_ad, reg::NflFlowTableBank2TimeAd, 10, 3, 0, {10, 11, 12}},
      {tev_nfl_clear_nfl_flow_table_bank3_time_ad,
       reg::NflFlowTableBank3TimeAd,
       4094,
       4,
       ERR_ASIC_SW_PARAM_OUT_OF_BOUND,
       {4094, 4095}},
      {tev_nfl_clear_nfl_flow_table_ingress_ovf_time_ad,
       reg::NflFlowTableIngressOvfTimeAd,
       254,
       4,
       ERR_ASIC_SW_PARAM_OUT_OF_BOUND,
       {254, 255}},
      {tev_nfl_clear_nfl_flow_table_egress_ovf_time_ad, reg::NflFlowTableEgressOvfTimeAd, 0, 2, 0, {0, 1}},
      // The every-entry wildcard is an entry past the table here: nothing is cleared.
      {tev_nfl_clear_nfl_flow_table_bank0_time_ad,
       reg::NflFlowTableBank0TimeAd,
       0xFFFF,
       1,
       ERR_ASIC_SW_PARAM_OUT_OF_BOUND,
       {}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << r.reg << " " << r.first << "+" << r.count);
    // Poisoning the table first lets still_poisoned show that a row with no expected writes left
    // every entry alone.
    poison(r.reg);
    watch();
    EXPECT_EQ(r.clear(0, 0, r.first, r.count), r.st);
    std::vector<u32> written;
    // Every logged write must hit the row's own table, and the written entries, in order, must
    // equal the expected list.
    for (const kelfault::entry_write& w : kelfault::writes()) {
      EXPECT_EQ(w.reg, r.reg);
      written.push_back(w.entry);
    }
    EXPECT_EQ(written, r.written);
    if (r.written.empty()) {
      EXPECT_TRUE(still_poisoned(r.reg));
    }
  }
}

// A failed first write does not stop a bank clear: all three writes are made and the failure is
// returned. The overflow clear stops at its first failed write, so only one write is made.
TEST_F(NflTime, BankClearsCarryOnAndOverflowClearsStop) {
  watch();
  kelfault::fail_nth("asic_reg_write", reg::NflFlowTableBank1TimeAd, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_nfl_clear_nfl_flow_table_bank1_time_ad(0, 0, 0, 3), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(kelfault::writes().size(), 3u);
  // Clears the first injected failure and the write log before the second case.
  kelfault::reset();
  kelfault::fail_nth("asic_reg_write", reg::NflFlowTableIngressOvfTimeAd, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_nfl_clear_nfl_flow_table_ingress_ovf_time_ad(0, 0, 0, 3), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(kelfault::writes().size(), 1u);
}

}  // namespace
