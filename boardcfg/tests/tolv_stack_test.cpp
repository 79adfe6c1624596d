// Stack configuration block, stack compatibility and the stack SerDes tables.
#include <cstring>

#include "board_fixture.h"

namespace tolv_stack_test {

constexpr u16 kBoard = 0x25;  // with a stack block
constexpr u16 kBare = 0x26;   // record without any stack data
constexpr u16 kUnknown = 0x1234;

// kBoard gets a three-entry stack block and a compat record; kBare only gets max_switches_in_stack
// 1. install() runs in SetUp, and the tests then edit stack_, entries_ and compat_ in place, which
// the readers see.
class Stacking : public BoardTest {
 protected:
  void SetUp() override {
    // Zeroing leaves every field not named below at 0, including invert0_pma_control_present,
    // which one test sets later.
    std::memset(entries_, 0, sizeof entries_);
    std::memset(&stack_, 0, sizeof stack_);
    // As the tests read them, the fields are: ASIC number, port 1 orientation, port 2 orientation,
    // a field left 0, sm use, eight cross-connect RACs, the PMA control block, the invert0 PMA
    // control block and the serdes-applied value. Here sm use 0x1FF reads back as 0xFF, its low
    // byte only.
    entries_[0] = {4, 0, BSP_STACK_PORT_OWNER, 0, 0x1FF, {1, 2, 3, 4, 5, 6, 7, 8}, {}, {}, 11};
    // Entries 1 and 2 mark port 1 as owner, so entry 1 is the lowest owner of port 1. Entries 0
    // and 1 mark port 2, so entry 0 owns it.
    entries_[1] = {5, BSP_STACK_PORT_OWNER, BSP_STACK_PORT_OWNER, 0, 0x102, {9, 10}, {}, {}, 22};
    entries_[2] = {6, BSP_STACK_PORT_OWNER, 0, 0, 3, {}, {}, {}, 33};
    stack_.num_entries = 3;
    stack_.max_racs_to_enable = 6;
    // There are four lane bytes per cable kind, read back one per lane.
    std::memcpy(stack_.hybrid_cbl_tx_lane_settings, "\x11\x12\x13\x14", 4);
    std::memcpy(stack_.pure_cbl_tx_lane_settings, "\x21\x22\x23\x24", 4);
    stack_.entries = entries_;
    // tolv_config_lowest_sdp_supported answers 0x103 as 3.
    stack_.lowest_sdp = 0x103;
    stack_.sif_mode = 2;
    // A stored speed of 0 is answered as 10000000; a non-zero speed is handed on unchanged.
    stack_.sif_serdes_speed = 0;
    stack_.sif_fec_supported = 1;
    stack_.num_fec_cores = 2;
    stack_.num_lane_blocks_per_fec = 4;
    stack_.east_for_fec_base = 100;
    stack_.max_racs_to_enable_in_serdes = 5;
    stack_.sif_skip_linkedlist_spill_wa = 7;
    compat_ = {0, 0, 0x80000005, 0};

    bsp_board_config& b = add_board(kBoard);
    b.stack_config = &stack_;
    b.stack_compat = &compat_;
    // With 9 switches, stacking is supported. kBare's 1 reads as unsupported, and 0 trips an
    // assertion.
    b.max_switches_in_stack = 9;
    b.pre_keswin_stacking_not_supported = 1;
    bsp_board_config& bare = add_board(kBare);
    bare.max_switches_in_stack = 1;
    install();
  }

  bsp_stack_entry entries_[3];
  bsp_stack_config stack_;
  bsp_stack_compat compat_;
};

// Each reader is checked three ways: with the block, on kBare (a record without a block) and on
// kUnknown (no record). The two invalid values differ per reader.
TEST_F(Stacking, BlockValuesAndTheirInvalidValues) {
  struct Row {
    const char* name;
    u32 (*read)(u32);
    u32 value, no_block, no_record;
  } rows[] = {
      {"entries", tolv_config_get_stackcfg_num_entries, 3, 0, 255},
      {"racs", tolv_config_get_stackcfg_max_racs_to_enable, 6, 255, 255},
      {"sif mode", tolv_config_get_sif_mode, 2, 255, 255},
      {"fec cores", tolv_config_get_num_fec_cores, 2, 255, 255},
      {"spill wa", tolv_config_is_sif_skip_linkedlist_spill_wa, 7, 0, 0},
      {"port1 asic", tolv_config_get_stack_port1_asic, 1, 255, 255},
      {"port2 asic", tolv_config_get_stack_port2_asic, 0, 255, 255},
      {"speed", tolv_config_get_sif_serdes_speed, 10000000, 255, 255},
      {"fec", tolv_config_is_sif_fec_supported, 1, 0, 0},
      {"lane blocks", tolv_config_get_num_lane_blocks_per_fec, 4, 255, 255},
      {"racs in serdes", tolv_config_get_stackcfg_max_racs_to_enable_in_serdes, 5, 255, 255},
      {"lowest sdp", tolv_config_lowest_sdp_supported, 3, 0, 0},
      {"max switches", tolv_config_max_switches_in_stack, 9, 1, 0},
      {"stacking", tolv_config_is_stacking_supported, 1, 0, 0},
      {"pre keswin", tolv_config_is_pre_keswin_stacking_not_supported, 1, 0, 0},
  };
  // Several readers answer 0 rather than 255 when data is missing: the entry count, spill wa,
  // lowest sdp, fec and the flags. Max switches answers kBare's own 1, since that value sits in
  // the record, outside the block.
  for (const Row& r : rows) {
    EXPECT_EQ(r.read(kBoard), r.value) << r.name;
    EXPECT_EQ(r.read(kBare), r.no_block) << r.name;
    EXPECT_EQ(r.read(kUnknown), r.no_record) << r.name;
  }
  // None of these readers traces an error that names a board id, not even for kUnknown.
  EXPECT_EQ(vtlog_count(VTLOG_ERROR, "board id"), 0u) << vtlog_dump();
}

TEST_F(Stacking, StoredSpeedIsHandedOn) {
  stack_.sif_serdes_speed = 12500000;
  EXPECT_EQ(tolv_config_get_sif_serdes_speed(kBoard), 12500000u);
}

// Entry readers take an entry index and answer 255 once it reaches num_entries, and also when
// there is no block or no record.
TEST_F(Stacking, EntryValuesStopAtTheEntryCount) {
  struct Row {
    const char* name;
    u32 (*read)(u32, u32);
    u32 values[3];
  } rows[] = {
      {"asic", tolv_config_get_stack_asic_num, {4, 5, 6}},
      {"sm use", tolv_config_get_stack_sm_use, {0xFF, 2, 3}},
      {"port1 orientation", tolv_config_get_stack_port1_orientation, {0, 253, 253}},
      {"port2 orientation", tolv_config_get_stack_port2_orientation, {253, 253, 0}},
  };
  // An owner mark reads back as 253. sm use keeps only its low byte, so 0x1FF gives 0xFF and 0x102
  // gives 2.
  for (const Row& r : rows) {
    for (u32 i = 0; i < 3; ++i) EXPECT_EQ(r.read(kBoard, i), r.values[i]) << r.name << i;
    EXPECT_EQ(r.read(kBoard, 3), 255u) << r.name;
    EXPECT_EQ(r.read(kBare, 0), 255u) << r.name;
    EXPECT_EQ(r.read(kUnknown, 0), 255u) << r.name;
  }
}

// The index runs over entries × cores × lane blocks. Each value is east_for_fec_base plus
// num_lane_blocks_per_fec times the index, so index 3 gives 100 + 4 * 3 = 112.
TEST_F(Stacking, EastForFecCoversEveryLaneBlock) {
  stack_.num_entries = 1;  // 1 entry x 2 cores x 4 lane blocks
  for (u32 i = 0; i < 8; ++i) EXPECT_EQ(tolv_config_get_is_east_for_fec(kBoard, i), 100 + 4 * i) << i;
  // Index 8 is past the 1 × 2 × 4 = 8 slots and answers 0, as do kBare and kUnknown.
  EXPECT_EQ(tolv_config_get_is_east_for_fec(kBoard, 8), 0u);
  EXPECT_EQ(tolv_config_get_is_east_for_fec(kBare, 0), 0u);
  EXPECT_EQ(tolv_config_get_is_east_for_fec(kUnknown, 0), 0u);
}

// The arguments are entry and RAC slot. Slots run 0 to 7 within each entry, so entry 1 slot 1 is
// that entry's second value, 10. Slot 8 and entry 3 (past num_entries 3) answer 255.
TEST_F(Stacking, CrossConnectRacWithinTheBlock) {
  EXPECT_EQ(tolv_config_get_stackcfg_xconnect_rac(kBoard, 0, 0), 1u);
  EXPECT_EQ(tolv_config_get_stackcfg_xconnect_rac(kBoard, 0, 7), 8u);
  EXPECT_EQ(tolv_config_get_stackcfg_xconnect_rac(kBoard, 1, 1), 10u);
  EXPECT_EQ(tolv_config_get_stackcfg_xconnect_rac(kBoard, 0, 8), 255u);
  EXPECT_EQ(tolv_config_get_stackcfg_xconnect_rac(kBoard, 3, 0), 255u);
  EXPECT_EQ(tolv_config_get_stackcfg_xconnect_rac(kBare, 0, 0), 255u);
  EXPECT_EQ(tolv_config_get_stackcfg_xconnect_rac(kUnknown, 0, 0), 255u);
}

// The readers return the address of the entry's block inside entries_. The invert0 block is
// offered only while invert0_pma_control_present is set.
TEST_F(Stacking, PmaControlBlocksByAddress) {
  EXPECT_EQ(tolv_config_get_sif_pma_control_register_for_rac(kBoard, 1), entries_[1].pma_control);
  EXPECT_EQ(tolv_config_get_sif_pma_control_register_for_rac(kBoard, 3), nullptr);
  EXPECT_EQ(tolv_config_get_sif_pma_control_register_for_rac(kBare, 0), nullptr);
  EXPECT_EQ(tolv_config_get_sif_invert0_pma_control_for_rac(kBoard, 1), nullptr);  // flag clear
  stack_.invert0_pma_control_present = 1;
  EXPECT_EQ(tolv_config_get_sif_invert0_pma_control_for_rac(kBoard, 2), entries_[2].invert0_pma_control);
  EXPECT_EQ(tolv_config_get_sif_invert0_pma_control_for_rac(kBoard, 3), nullptr);
  EXPECT_EQ(tolv_config_get_sif_invert0_pma_control_for_rac(kBare, 0), nullptr);
  // kBare and bad indexes give nullptr without a trace. Only a missing record is traced, once per
  // call.
  EXPECT_EQ(vtlog_count(VTLOG_ERROR, "board id"), 0u);
  EXPECT_EQ(tolv_config_get_sif_pma_control_register_for_rac(kUnknown, 0), nullptr);
  EXPECT_EQ(tolv_config_get_sif_invert0_pma_control_for_rac(kUnknown, 0), nullptr);
  // Traces print board ids in hex without a prefix, so 0x1234 appears as 1234.
  EXPECT_EQ(vtlog_count(VTLOG_ERROR, "NULL board specific config for board id 1234"), 2u);
}

// Lanes 0 to 3 give the stored bytes 0x11 + lane and 0x21 + lane.
TEST_F(Stacking, TxLaneSettingsOfTheFourLanes) {
  for (u32 lane = 0; lane < 4; ++lane) {
    EXPECT_EQ(tolv_config_get_stackcfg_hybrid_cbl_tx_lane_settings(kBoard, lane), 0x11 + lane);
    EXPECT_EQ(tolv_config_get_stackcfg_pure_cbl_tx_lane_settings(kBoard, lane), 0x21 + lane);
  }
  for (u32 board : {u32{kBoard}, u32{kBare}, u32{kUnknown}}) {
    // Lane 4 is the first invalid lane for kBoard; the other two boards fail on lane 0 already.
    u32 lane = board == kBoard ? 4 : 0;
    EXPECT_EQ(tolv_config_get_stackcfg_hybrid_cbl_tx_lane_settings(board, lane), 255u) << board;
    EXPECT_EQ(tolv_config_get_stackcfg_pure_cbl_tx_lane_settings(board, lane), 255u) << board;
  }
}

// The core index selects an entry, so core 2 gives entry 2's last value, 33. An out-of-range core,
// a missing block and a missing record each trace the same error once, leading space included.
TEST_F(Stacking, SerdesAppliedPerCoreTracesEveryInvalidCase) {
  EXPECT_EQ(tolv_config_is_sif_serdes_applied_for_core(kBoard, 2), 33u);
  EXPECT_EQ(vtlog_count(VTLOG_ERROR, "Invalid stack config"), 0u);
  EXPECT_EQ(tolv_config_is_sif_serdes_applied_for_core(kBoard, 3), 255u);
  EXPECT_EQ(tolv_config_is_sif_serdes_applied_for_core(kBare, 0), 255u);
  EXPECT_EQ(tolv_config_is_sif_serdes_applied_for_core(kUnknown, 0), 255u);
  EXPECT_EQ(vtlog_count(VTLOG_ERROR, " Invalid stack config for board id 25"), 1u);
  EXPECT_EQ(vtlog_count(VTLOG_ERROR, " Invalid stack config for board id 26"), 1u);
  EXPECT_EQ(vtlog_count(VTLOG_ERROR, " Invalid stack config for board id 1234"), 1u);
}

// The owner readers scan entries from 0 up to num_entries and answer the index of the first owner
// mark, not its ASIC number.
TEST_F(Stacking, OwnerOfAStackPortIsTheLowestMarkedEntry) {
  entries_[0].stack_port1_orientation = BSP_STACK_PORT_OWNER;
  EXPECT_EQ(tolv_config_get_stack_port1_asic(kBoard), 0u);
  for (bsp_stack_entry& e : entries_) e.stack_port2_orientation = 0;
  EXPECT_EQ(tolv_config_get_stack_port2_asic(kBoard), 255u);
  // Marks left in the entries are ignored once num_entries is 0.
  stack_.num_entries = 0;
  EXPECT_EQ(tolv_config_get_stack_port1_asic(kBoard), 255u);
}

// Level x is supported when it is at least the board's lowest SDP. With no board id, or with no
// block, the lowest level is 0, so level 0 passes.
TEST_F(Stacking, SdpSupportOnTheCurrentBoard) {
  EXPECT_EQ(tolv_config_is_sdp_supported(0), 1u);  // no board id: level 0
  tolv_config_set_my_board_id(kBare);
  EXPECT_EQ(tolv_config_is_sdp_supported(0), 1u);
  tolv_config_set_my_board_id(kBoard);
  EXPECT_EQ(tolv_config_is_sdp_supported(2), 0u);
  EXPECT_EQ(tolv_config_is_sdp_supported(3), 1u);
  EXPECT_EQ(tolv_config_is_sdp_supported(4), 1u);
}

// The mask is read for the board set by tolv_config_set_my_board_id. Without one, or on kBare,
// which has no compat record, the answer is 0.
TEST_F(Stacking, MixedStackingMaskBits) {
  EXPECT_EQ(tolv_config_is_my_mixed_stacking_supported(0), 0u);  // no board id
  tolv_config_set_my_board_id(kBoard);
  struct Row {
    u32 lo, hi, x, supported;
  } rows[] = {
      {0x5, 0, 0, 1},
      {0x5, 0, 1, 0},
      {0x5, 0, 2, 1},
      {0x80000000, 0, 31, 1},
      {0, 1, 31, 1},
      {0, 0, 31, 0},
      {0xFFFFFFFF, 0xFFFFFFFF, 32, 0},
      {0xFFFFFFFF, 0, 33, 0},
      {0x40000000, 1, 30, 1},
  };
  // By the rows: 0x5 allows x 0 and 2 but not 1; at x 31, either lo bit 31 or hi bit 0 gives 1; x
  // 32 and 33 give 0 even with every bit set.
  for (const Row& r : rows) {
    compat_.mixed_stacking_mask_lo = r.lo;
    compat_.mixed_stacking_mask_hi = r.hi;
    EXPECT_EQ(tolv_config_is_my_mixed_stacking_supported(r.x), r.supported)
        << r.lo << "/" << r.hi << " " << r.x;
  }
  tolv_config_set_my_board_id(kBare);
  EXPECT_EQ(tolv_config_is_my_mixed_stacking_supported(0), 0u);
}

// Tests that expect the process to die get their own suite name.
class StackingDeath : public Stacking {};

// With max_switches_in_stack at 0, both readers fail an assertion on that field instead of
// answering a value.
TEST_F(StackingDeath, ZeroMaxSwitchesBreaksTheBoardContract) {
  tolv_config_lookup_board(kBoard)->max_switches_in_stack = 0;
  EXPECT_DEATH(tolv_config_max_switches_in_stack(kBoard),
               "assertion failed: bsp->max_switches_in_stack at "
               "platforms/darnel/tolv/libraries/config/src/tolv_config_api:10753");
  EXPECT_DEATH(tolv_config_is_stacking_supported(kBoard), "bsp->max_switches_in_stack");
}

// ---- Stack SerDes tables -----------------------------------------------------------

class StackSerdesTables : public BoardTest {
 protected:
  // kBoard's three SerDes table pointers aim at distinct words of words_. Its cable record holds
  // keyed signal-integrity entries and one update per stack port. kBare has none of these.
  void SetUp() override {
    bsp_board_config& b = add_board(kBoard);
    // The tests only compare these pointers by address; they give each table a known, distinct
    // address.
    b.sif_serdes_access_ch_tbl = reinterpret_cast<const bsp_sif_serdes_access_ch*>(words_);
    b.sif_serdes_si_tbl = reinterpret_cast<const bsp_sif_serdes_si*>(words_ + 1);
    b.sif_serdes_channel_reg_tbl = reinterpret_cast<const bsp_sif_serdes_channel_reg*>(words_ + 2);
    b.sif_cable_serdes_si = &cable_;
    add_board(kBare);
    install();
  }
  u32 words_[3] = {};
  // Key 3 appears twice, so a lookup must stop at the first match. The last entry carries key 0.
  bsp_sif_cable_si_entry cable_si_[4] = {{1, {0xA}}, {3, {0xB}}, {3, {0xC}}, {0, {}}};
  const u32 lanes_[3] = {0, 1, 0xDEADBEEF};
  // Update 0 holds lanes_ in its first slot and update 1 in its second, so the updates of the two
  // stack ports differ.
  bsp_sif_cable_si_update updates_[2] = {{{lanes_, nullptr}}, {{nullptr, lanes_}}};
  bsp_sif_cable_serdes_si cable_ = {cable_si_, updates_};
};

// kBare's null tables answer nullptr without a trace. Only kUnknown traces, one record per reader,
// and the record's index identifies that reader's trace point.
TEST_F(StackSerdesTables, RecordTablesTraceOnlyAMissingRecord) {
  EXPECT_EQ(static_cast<const void*>(tolv_config_get_sif_serdes_access_ch_tbl(kBoard)), words_);
  EXPECT_EQ(static_cast<const void*>(tolv_config_get_sif_serdes_si_tbl(kBoard)), words_ + 1);
  EXPECT_EQ(static_cast<const void*>(tolv_config_get_sif_serdes_channel_reg_tbl(kBoard)), words_ + 2);
  EXPECT_EQ(tolv_config_get_sif_serdes_access_ch_tbl(kBare), nullptr);
  EXPECT_EQ(tolv_config_get_sif_serdes_si_tbl(kBare), nullptr);
  EXPECT_EQ(tolv_config_get_sif_serdes_channel_reg_tbl(kBare), nullptr);
  EXPECT_EQ(vtlog_count(VTLOG_ERROR, "board id"), 0u);

  struct Row {
    const void* (*read)(u32);
    unsigned number;
  } rows[] = {
      {[](u32 b) -> const void* { return tolv_config_get_sif_serdes_access_ch_tbl(b); }, 59},
      {[](u32 b) -> const void* { return tolv_config_get_sif_serdes_si_tbl(b); }, 85},
      {[](u32 b) -> const void* { return tolv_config_get_sif_serdes_channel_reg_tbl(b); }, 93},
  };
  for (const Row& r : rows) {
    // Cleared per row so that records holds only this reader's trace.
    vtlog_clear();
    EXPECT_EQ(r.read(kUnknown), nullptr);
    std::vector<VtlogRecord> records = vtlog_records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].index, r.number);
    EXPECT_EQ(records[0].level, VTLOG_ERROR);
    EXPECT_EQ(records[0].text, " NULL board specific config for board id 1234");
  }
}

// Keys 1 and 3 find their first entries. Keys 2 and 0 find none, and these misses trace nothing.
TEST_F(StackSerdesTables, CableSignalIntegrityByCableKey) {
  EXPECT_EQ(tolv_config_get_sif_cable_serdes_si_tbl(kBoard, 1), &cable_si_[0]);
  EXPECT_EQ(tolv_config_get_sif_cable_serdes_si_tbl(kBoard, 3), &cable_si_[1]);
  EXPECT_EQ(tolv_config_get_sif_cable_serdes_si_tbl(kBoard, 2), nullptr);
  EXPECT_EQ(tolv_config_get_sif_cable_serdes_si_tbl(kBoard, 0), nullptr);
  EXPECT_EQ(vtlog_count(VTLOG_ANY, "board id"), 0u);
}

// Stack ports 0 and 1 pick their own update. Port 2 is traced as invalid for board 25.
TEST_F(StackSerdesTables, CableUpdatesOfTheTwoStackPorts) {
  EXPECT_EQ(tolv_config_get_sif_cable_serdes_si_update(kBoard, 0), &updates_[0]);
  EXPECT_EQ(tolv_config_get_sif_cable_serdes_si_update(kBoard, 1), &updates_[1]);
  EXPECT_EQ(tolv_config_get_sif_cable_serdes_si_update(kBoard, 2), nullptr);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, " invalid stack port 2 for board id 25"));
}

// Each row makes both cable readers fail in a different way: no record, no cable table, or a cable
// record with null entries and updates. Each failure traces its own index, in call order.
TEST_F(StackSerdesTables, WhatIsMissingIsTraced) {
  struct Row {
    u16 board;
    bool drop_entries, drop_updates;
    unsigned si_trace, update_trace;
  } rows[] = {
      {kUnknown, false, false, 86, 89},
      {kBare, false, false, 87, 90},
      {kBoard, true, true, 88, 91},
  };
  for (const Row& r : rows) {
    // Both arrays are reset on every row, so a row's dropped arrays never carry over into the next
    // row.
    cable_.entries = r.drop_entries ? nullptr : cable_si_;
    cable_.updates = r.drop_updates ? nullptr : updates_;
    vtlog_clear();
    EXPECT_EQ(tolv_config_get_sif_cable_serdes_si_tbl(r.board, 1), nullptr);
    EXPECT_EQ(tolv_config_get_sif_cable_serdes_si_update(r.board, 0), nullptr);
    std::vector<VtlogRecord> records = vtlog_records();
    ASSERT_EQ(records.size(), 2u) << vtlog_dump();
    EXPECT_EQ(records[0].index, r.si_trace);
    EXPECT_EQ(records[1].index, r.update_trace);
    // The text carries the board id in hex, so 0x26 appears as 26.
    EXPECT_NE(records[0].text.find("board id " + std::string(r.board == kUnknown ? "1234"
                                                             : r.board == kBare  ? "26"
                                                                                 : "25")),
              std::string::npos);
  }
}

}  // namespace tolv_stack_test
