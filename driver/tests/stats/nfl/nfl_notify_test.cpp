// New-flow notification: the level-2 summary, the level-1, level-0 and
// overflow passes with their clears and callbacks, and the bit test.
#include <vector>

#include "nfl_fixture.h"

namespace {

// One callback as record_flow saw it. clears_before is the number of clear-engine starts already
// logged, which tells whether the callback came before or after the clear of its word.
struct flow_call {
  u32 asic, core, index, flat, ingress;
  size_t clears_before;  // clear-engine starts logged when the call came
  bool operator==(const flow_call&) const = default;
};
// record_flow gets no context argument, so its calls are gathered here. SetUp empties the list.
std::vector<flow_call> g_calls;
u32 g_go_address = 0;

// Counts the writes of 1 to the go register since the last watch(), that is, the clear-engine
// starts.
size_t go_writes() {
  size_t n = 0;
  for (const ZemsimAccess& a : zemsim_test::logged_writes())
    if (a.address == g_go_address && a.value == 1) ++n;
  return n;
}
tev_status record_flow(u32 asic, u32 core, u32 index, u32 flat, u32 ingress) {
  g_calls.push_back({asic, core, index, flat, ingress, go_writes()});
  return 0x55;  // ignored
}

class NflNotify : public Nfl {
 protected:
  // The go hook makes each clear finish at once, so the busy wait ends on its first read. Both
  // callback slots get record_flow, and watch() comes last so the logs hold none of init's writes.
  void SetUp() override {
    Nfl::SetUp();
    g_calls.clear();
    g_go_address = addr(reg::NflNewFlowClearExecute);
    // The engine takes each clear at once: go reads back 0.
    zemsim_test::on_write(g_go_address, [](u32, u32, u32) { return 0u; });
    init();
    ASSERT_EQ(tev_nfl_register_cb(0, record_flow), ERR_ASIC_SW_OK);
    ASSERT_EQ(tev_nfl_register_cb(1, record_flow), ERR_ASIC_SW_OK);
    watch();
  }
  // The clear requests in order: {lvl0Addr, lvl0Data} at each go write.
  static std::vector<std::pair<u32, u32>> clears() {
    std::vector<std::pair<u32, u32>> out;
    const u32 ctl = addr(reg::NflNewFlowClearCtl);
    u32 a = 0, d = 0;
    for (const ZemsimAccess& w : zemsim_test::logged_writes()) {
      if (w.address == ctl) a = w.value;
      if (w.address == ctl + 4) d = w.value;
      if (w.address == g_go_address && w.value == 1) out.push_back({a, d});
    }
    return out;
  }
};

// Worked: bank 1 entry 3 bit 0 is flat 1 × 4096 + 3 × 32 + 0 = 4192, and bit 31 is 4223. The clear
// address is bank × 128 + entry, with the word as read as its data. clears_before 1 shows every
// callback came after the single clear, and index equals flat for the banks.
TEST_F(NflNotify, LevelZeroPassClearsThenCallsBack) {
  const struct {
    u32 bank, entry, bits;
    std::vector<std::pair<u32, u32>> flows;  // flat index, ingress
  } rows[] = {{1, 3, 0x80000001, {{4192, 1}, {4223, 1}}},
              {2, 0, 1, {{8192, 0}}},
              {0, 127, 0x80000000, {{4095, 1}}},
              {3, 5, 0, {}}};
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << "bank " << r.bank << " entry " << r.entry);
    g_calls.clear();
    poke(bank(r.bank).lvl0, r.entry, 0, r.bits);
    watch();
    EXPECT_EQ(tev_nfl_read_lvl0_bank_reg(0, 7, r.bank, r.entry), ERR_ASIC_SW_OK);
    // Even an empty word is cleared.
    EXPECT_EQ(clears(), (std::vector<std::pair<u32, u32>>{{r.bank * 128 + r.entry, r.bits}}));
    std::vector<flow_call> want;
    for (auto [flat, ingress] : r.flows) want.push_back({0, 7, flat, flat, ingress, 1});
    EXPECT_EQ(g_calls, want);
  }
}

// The overflow pass calls back first, as clears_before 0 shows. Ingress entry 1 bit 2 is index 34
// and flat 16384 + 34; egress entry 1 bit 0 is index 32 and flat 16640 + 32. Ingress clears use
// address 0x200 + entry, egress clears 0x208 + entry.
TEST_F(NflNotify, OverflowPassCallsBackThenClears) {
  poke(reg::NflNewFlowNotifyIngressTable, 1, 0, 1u << 2);
  poke(reg::NflNewFlowNotifyEgressTable, 1, 0, 1u << 0);
  EXPECT_EQ(tev_nfl_read_otcam_reg(0, 2, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(g_calls, (std::vector<flow_call>{{0, 2, 34, 16418, 1, 0}, {0, 2, 32, 16672, 0, 0}}));
  EXPECT_EQ(clears(), (std::vector<std::pair<u32, u32>>{{0x201, 4}, {0x209, 1}}));
}

// With both slots empty nothing is called, yet every word is cleared, even the empty ingress word
// of entry 7.
TEST_F(NflNotify, AnEmptySlotStillClears) {
  ASSERT_EQ(tev_nfl_register_cb(0, nullptr), ERR_ASIC_SW_OK);
  ASSERT_EQ(tev_nfl_register_cb(1, nullptr), ERR_ASIC_SW_OK);
  poke(bank(0).lvl0, 0, 0, 0xF);
  poke(reg::NflNewFlowNotifyEgressTable, 7, 0, 0x10);
  EXPECT_EQ(tev_nfl_read_lvl0_bank_reg(0, 0, 0, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev_nfl_read_otcam_reg(0, 0, 7), ERR_ASIC_SW_OK);
  EXPECT_TRUE(g_calls.empty());
  EXPECT_EQ(clears(), (std::vector<std::pair<u32, u32>>{{0, 0xF}, {0x207, 0}, {0x20F, 0x10}}));
  // Only two slots.
  EXPECT_EQ(tev_nfl_register_cb(2, record_flow), ERR_ASIC_SW_INVALID_PARAM);
  EXPECT_EQ(tev_nfl_cb_table[0], nullptr);
  EXPECT_EQ(tev_nfl_cb_table[1], nullptr);
}

// Each busy read of go costs one 5 µs sleep. The wait stops at 101 sleeps, and go is written all
// the same.
TEST_F(NflNotify, ClearWaitsForABusyEngineAtMost101Times) {
  const struct {
    u32 busy_reads;  // reads of go that find it set; ~0: it stays set
    u64 sleeps;
  } rows[] = {{0, 0}, {3, 3}, {101, 101}, {~0u, 101}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.busy_reads);
    if (r.busy_reads == ~0u)
      zemsim_test::on_read(g_go_address, [](u32, u32) { return 1u; });
    else
      zemsim_test::script_reads(g_go_address, std::vector<u32>(r.busy_reads, 1));
    const u64 sleeps = clock.sleeps(), slept = clock.slept_us();
    watch();
    EXPECT_EQ(tev_nfl_read_lvl0_bank_reg(0, 0, 1, 0), ERR_ASIC_SW_OK);
    EXPECT_EQ(clock.sleeps() - sleeps, r.sleeps);
    EXPECT_EQ(clock.slept_us() - slept, 5 * r.sleeps);
    // Then the engine is started all the same.
    EXPECT_EQ(go_writes(), 1u);
    // Drops the forced reads, so the next row starts with go reading 0.
    zemsim_test::on_read(g_go_address, {});
  }
}

TEST_F(NflNotify, FailuresEndThePass) {
  poke(bank(1).lvl0, 2, 0, 0x3);
  // A failed clear: no callback, bits left for a later pass.
  kelfault::fail_nth("asic_reg_field_write", reg::NflNewFlowClearExecute, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_nfl_read_lvl0_bank_reg(0, 0, 1, 2), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_TRUE(g_calls.empty());
  EXPECT_EQ(word(bank(1).lvl0, 2), 0x3u);
  // Bad banks and entries past the notify tables touch nothing.
  watch();
  // The limits are bank below 4, level-0 entry below 128, level-1 entry below 4 and overflow entry
  // below 8. Each is checked before any access.
  EXPECT_EQ(tev_nfl_read_lvl0_bank_reg(0, 0, 4, 0), ERR_ASIC_SW_INVALID_PARAM);
  EXPECT_EQ(tev_nfl_read_lvl1_bank_reg(0, 0, 4, 0), ERR_ASIC_SW_INVALID_PARAM);
  EXPECT_EQ(tev_nfl_read_lvl0_bank_reg(0, 0, 0, 128), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(tev_nfl_read_lvl1_bank_reg(0, 0, 0, 4), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(tev_nfl_read_otcam_reg(0, 0, 8), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(accesses_logged(), 0u);
  // An overflow pass with a failed read calls nobody and clears nothing.
  poke(reg::NflNewFlowNotifyIngressTable, 0, 0, 1);
  // The ingress bit is set but the egress read fails, so both tables are read before any callback
  // or clear.
  kelfault::fail_nth("asic_reg_field_read", reg::NflNewFlowNotifyEgressTable, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_nfl_read_otcam_reg(0, 0, 0), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_TRUE(g_calls.empty());
  EXPECT_TRUE(clears().empty());
}

TEST_F(NflNotify, LevelOneRunsTheLevelZeroPassOfEachSetBit) {
  // Level-1 entry 1 bits 0 and 5 select level-0 entries 1 × 32 + 0 = 32 and 37. The flow at entry
  // 32 bit 4 is 8192 + 32 × 32 + 4. The failed second clear drops entry 37's callback, yet the
  // call reports success.
  poke(bank(2).lvl1, 1, 0, (1u << 0) | (1u << 5));
  poke(bank(2).lvl0, 32, 0, 1u << 4);
  poke(bank(2).lvl0, 37, 0, 1u << 1);
  // The second pass's clear fails: not reported.
  kelfault::fail_nth("asic_reg_field_write", reg::NflNewFlowClearExecute, 2, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_nfl_read_lvl1_bank_reg(0, 0, 2, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(g_calls, (std::vector<flow_call>{{0, 0, 8192 + 32 * 32 + 4, 8192 + 32 * 32 + 4, 0, 1}}));
  EXPECT_EQ(clears(), (std::vector<std::pair<u32, u32>>{{2 * 128 + 32, 1u << 4}}));
}

TEST_F(NflNotify, SummaryAndBitTest) {
  // Worked split of 0xA5C3B2F1: four bits per bank from the bottom (1, F, 2, B), then one byte for
  // the ingress overflow (C3) and the top byte for the egress overflow (A5).
  poke(reg::NflNewFlowNotifyLvl2, 0, 0, 0xA5C3B2F1);
  tev_nfl_lvl2_summary s{};
  EXPECT_EQ(tev_nfl_read_new_flow_notify_lvl2_reg(0, 0, &s), ERR_ASIC_SW_OK);
  EXPECT_EQ(s.bank0NewEntries1k, 0x1u);
  EXPECT_EQ(s.bank1NewEntries1k, 0xFu);
  EXPECT_EQ(s.bank2NewEntries1k, 0x2u);
  EXPECT_EQ(s.bank3NewEntries1k, 0xBu);
  EXPECT_EQ(s.inOvfNewEntries1k, 0xC3u);
  EXPECT_EQ(s.egOvfNewEntries1k, 0xA5u);
  EXPECT_EQ(tev_nfl_read_new_flow_notify_lvl2_reg(0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);

  // Flat 4100 is bank 1 entry 0 bit 4, which is set, so cleared is 0; bit 5 at 4101 is clear.
  // 16383 still needs a read, while 16384, an overflow index, is answered as cleared with no read.
  poke(bank(1).lvl0, 0, 0, 1u << 4);
  const struct {
    u32 flat;
    u8 cleared;
    size_t reads;
  } rows[] = {{4100, 0, 1}, {4101, 1, 1}, {16383, 1, 1}, {16384, 1, 0}};
  for (const auto& r : rows) {
    u8 c = 9;
    watch();
    EXPECT_EQ(tev_nfl_new_flow_notify_cleard(0, 0, &c, r.flat), ERR_ASIC_SW_OK);
    EXPECT_EQ(c, r.cleared) << r.flat;
    EXPECT_EQ(accesses_logged(), r.reads) << r.flat;
  }
  // A failed read leaves cleared at its sentinel 9.
  kelfault::fail_nth("asic_reg_field_read", bank(1).lvl0, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  u8 c = 9;
  EXPECT_EQ(tev_nfl_new_flow_notify_cleard(0, 0, &c, 4100), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(c, 9u);
}

TEST_F(NflNotify, CallbacksAreEmptiedByTheTestReset) {
  // The test reset must empty both callback slots, so a registered callback does not reach later
  // tests.
  tev::reset_for_tests();
  EXPECT_EQ(tev_nfl_cb_table[0], nullptr);
  EXPECT_EQ(tev_nfl_cb_table[1], nullptr);
}

}  // namespace
