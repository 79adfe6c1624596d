// ASIC resource settings: context groups, MACsec capacities, descriptor
// queues, internal interfaces, time wheel, burst thresholds, queue depths and
// work-around switches.
#include "board_fixture.h"

namespace tolv_resources_test {

// Checks the ASIC resource getters against board records built through the BoardTest fixture. Each
// test adds records with add_board, fills only the fields it needs, calls install, and then reads
// the values back by board id. Three ids recur: a fully described board, a bare record with
// nothing set, and an id that is never added. Every getter is therefore checked for its value, for
// its result when the field is empty, and for its result when the board is unknown. vtlog counts
// tell silent refusals apart from logged ones.
constexpr u16 kBoard = 0x125;
constexpr u16 kBare = 0x126;
// Never added, so every lookup by it fails, and traces print it in hex as 1234.
constexpr u16 kUnknown = 0x1234;

class Resources : public BoardTest {
 protected:
  // Builds two context groups. Group 0 has a priority context and two other contexts. Group 1
  // points at a record with neither, and drives the refusal cases.
  void SetUp() override {
    priority_ = {2, 3, {}, 12, {}};
    other_[0] = {20, 21, {}, 22, {}};
    other_[1] = {30, 31, {}, 32, {}};
    contexts_ = {&priority_, 2, other_};
    no_contexts_ = {nullptr, 0, nullptr};
    groups_[0] = {1, {}, &contexts_, 0};
    groups_[1] = {2, {}, &no_contexts_, 0};
    bsp_board_config& b = add_board(kBoard);
    b.num_context_groups = 2;
    b.context_groups = groups_;
    add_board(kBare);
  }
  // These are members because the installed board keeps pointers into them, and locals of SetUp
  // would be gone once the test body runs.
  bsp_context_attr priority_;
  bsp_context_attr other_[2];
  bsp_context_record contexts_, no_contexts_;
  bsp_context_group groups_[2];
};

TEST_F(Resources, ContextGroupsAndTheirAttributes) {
  install();
  EXPECT_EQ(tolv_config_get_num_of_context_group(kBoard), 2u);
  // The bare board has no groups and reports 255, not 0.
  EXPECT_EQ(tolv_config_get_num_of_context_group(kBare), 255u);  // none
  // The group getter returns the address of the record's num_context_groups field, not of the
  // groups array.
  EXPECT_EQ(tolv_config_get_context_group(kBoard), &tolv_config_lookup_board(kBoard)->num_context_groups);
  EXPECT_EQ(tolv_config_get_context_group(kBare), nullptr);
  EXPECT_EQ(tolv_config_get_context_group_asic_num(kBoard, 1), 2u);
  EXPECT_EQ(tolv_config_get_context_group_num_other_ctxt(kBoard, 0), 2u);
  EXPECT_EQ(tolv_config_get_context_group_num_other_ctxt(kBoard, 1), 0u);
  u16 a = 0, b = 0, c = 0;
  // The first two outputs come back swapped. priority_ holds {2, 3, ..., 12} and the getter yields
  // a = 3, b = 2, c = 12. 241 is what a successful read returns here.
  EXPECT_EQ(tolv_config_get_context_group_priority_ctxt_attr(kBoard, 0, &a, &b, &c), 241u);
  EXPECT_EQ(a, 3);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(c, 12);
  // Other context 1 of group 0 is other_[1] = {30, 31, ..., 32}, read back as 31, 30, 32 by the
  // same swap.
  EXPECT_EQ(tolv_config_get_context_group_other_ctxt_attr(kBoard, 0, 1, &a, &b, &c), 241u);
  EXPECT_EQ(a, 31);
  EXPECT_EQ(b, 30);
  EXPECT_EQ(c, 32);
  EXPECT_EQ(vtlog_count(VTLOG_ANY, ""), 0u);

  // Groups and other contexts beyond their counts are refused, as are groups
  // without a priority context and missing outputs.
  a = b = c = 9;
  // Group index 2 equals the count of two and is refused.
  EXPECT_EQ(tolv_config_get_context_group_asic_num(kBoard, 2), 255u);
  EXPECT_EQ(tolv_config_get_context_group_other_ctxt_attr(kBoard, 0, 2, &a, &b, &c), 255u);
  EXPECT_EQ(tolv_config_get_context_group_other_ctxt_attr(kBoard, 1, 0, &a, &b, &c), 255u);
  EXPECT_EQ(tolv_config_get_context_group_priority_ctxt_attr(kBoard, 1, &a, &b, &c), 255u);
  EXPECT_EQ(tolv_config_get_context_group_priority_ctxt_attr(kBoard, 2, &a, &b, &c), 255u);
  EXPECT_EQ(tolv_config_get_context_group_priority_ctxt_attr(kBoard, 0, &a, nullptr, &c), 255u);
  // No refused call wrote anything, so all three outputs keep their 9s and sum to 27. This
  // includes the call with a null second pointer, which does not write a or c either.
  EXPECT_EQ(a + b + c, 27);
  EXPECT_EQ(tolv_config_get_context_group_asic_num(kBare, 0), 255u);
  EXPECT_EQ(vtlog_count(VTLOG_ANY, ""), 0u) << "no trace for a board without groups";

  EXPECT_EQ(tolv_config_get_num_of_context_group(kUnknown), 255u);
  EXPECT_EQ(tolv_config_get_context_group_num_other_ctxt(kUnknown, 0), 255u);
  // Each unknown-board call leaves one error trace, so the two calls above count 2.
  EXPECT_EQ(vtlog_count(VTLOG_ERROR, " NULL board specific config for board id 1234"), 2u);
  // The priority getter logs a different message for the same failure.
  EXPECT_EQ(tolv_config_get_context_group_priority_ctxt_attr(kUnknown, 0, &a, &b, &c), 255u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "NULL bsp config for board id 1234"));
}

TEST_F(Resources, MacsecCapacitiesByByte) {
  // The fields are, in order, cipher suite, TxSC, TxSA, RxSC and RxSA, and each getter returns
  // exactly one of them.
  static const bsp_macsec_caps kCaps = {1, 2, 3, 4, 5};
  add_board(kBoard + 2).macsec_caps = &kCaps;
  install();
  struct Row {
    u32 (*read)(u32);
    u32 value;
  } rows[] = {{tolv_config_get_max_cipher_suite, 1},
              {tolv_config_get_max_num_txsc, 2},
              {tolv_config_get_max_num_txsa, 3},
              {tolv_config_get_max_num_rxsc, 4},
              {tolv_config_get_max_num_rxsa, 5}};
  for (const Row& r : rows) {
    EXPECT_EQ(r.read(kBoard + 2), r.value);
    // Clearing here makes the count below cover only the two failing reads. The bare board (no
    // macsec_caps) and the unknown id both log the same error and return 255.
    vtlog_clear();
    EXPECT_EQ(r.read(kBare), 255u);
    EXPECT_EQ(r.read(kUnknown), 255u);
    EXPECT_EQ(vtlog_count(VTLOG_ERROR, "Error in getting board specific config"), 2u);
  }
}

TEST_F(Resources, CountedTablesAnswerBelowTheirCounts) {
  // Entry fields, in order, are lqnum, application, use, direction and buffers, and the {} members
  // stay zero.
  static const bsp_pdq_entry kPdq[] = {{5, {}, 6, {}, 7, {}, 8, {}, 1000},
                                       {9, {}, 10, {}, 11, {}, 12, {}, 2000}};
  static const bsp_pdq_config kPdqs = {2, {}, kPdq};
  static const bsp_internal_if_entry kIfs[] = {{1, 17, {}, 3, 8, {}}};
  static const bsp_internal_if kIfTable = {1, {}, kIfs};
  // Burst entries hold ASIC, NIF id, burst size request and threshold.
  static const bsp_nru_burst_threshold_entry kBursts[] = {{0, 1, 2, 3}, {1, 4, 5, 6}};
  static const bsp_nru_burst_threshold kBurstTable = {2, {}, kBursts};
  bsp_board_config& b = add_board(kBoard + 2);
  b.pdq = &kPdqs;
  b.internal_ifs = &kIfTable;
  b.nru_burst_thresholds = &kBurstTable;
  install();
  u32 id = kBoard + 2;
  struct Row {
    const char* name;
    u32 (*read)(u32, u32);
    // entry is the index read and value its expected result. invalid is the refusal value, and
    // last is the table's count, the first index that must be refused.
    u32 entry, value, invalid, last;
  } rows[] = {
      {"lqnum", tolv_config_get_pdq_lqnum, 1, 9, 255, 2},
      {"application", tolv_config_get_pdq_application, 1, 10, 255, 2},
      {"use", tolv_config_get_pdq_use, 0, 7, 255, 2},
      {"direction", tolv_config_get_pdq_direction, 1, 12, 255, 2},
      {"buffers", tolv_config_get_pdq_buffers, 1, 2000, 0, 2},
      {"if asic", tolv_config_get_internal_if_asic_num, 0, 1, 255, 1},
      {"if port", tolv_config_get_internal_if_port_num, 0, 17, 255, 1},
      {"if type", tolv_config_get_internal_if_type, 0, 3, 255, 1},
      {"if queues", tolv_config_get_internal_if_num_queues, 0, 8, 255, 1},
      {"burst asic", tolv_config_nif_get_burst_threshold_nru_asic, 1, 1, 0, 2},
      {"burst nif", tolv_config_nif_get_burst_threshold_nru_nif_id, 1, 4, 0, 2},
      {"burst size", tolv_config_nif_get_burst_threshold_nru_burst_size_request, 0, 2, 0, 2},
      {"burst threshold", tolv_config_nif_get_burst_threshold_nru_burst_threshold, 1, 6, 0, 2},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(r.read(id, r.entry), r.value) << r.name;
    // The index equal to the count is refused, so valid entries run from 0 to count - 1.
    EXPECT_EQ(r.read(id, r.last), r.invalid) << r.name << ": entry at the count";
    // Refusal values differ by getter: 255 for most, but 0 for PDQ buffers and for every burst
    // field.
    EXPECT_EQ(r.read(kBare, 0), r.invalid) << r.name;
    EXPECT_EQ(r.read(kUnknown, 0), r.invalid) << r.name;
  }
  EXPECT_EQ(tolv_config_get_num_pdq(id), 2u);
  EXPECT_EQ(tolv_config_get_num_pdq(kBare), 255u);
  EXPECT_EQ(tolv_config_get_num_internal_ifs(id), 1u);
  EXPECT_EQ(tolv_config_get_num_internal_ifs(kBare), 255u);
  EXPECT_EQ(tolv_config_nif_get_num_burst_threshold_nru(id), 2u);
  // A board without the burst table counts 0, whereas the PDQ and interface counts give 255.
  EXPECT_EQ(tolv_config_nif_get_num_burst_threshold_nru(kBare), 0u);
}

TEST_F(Resources, StaticTimeWheelClientsOfAnEntry) {
  // Each entry holds five clients as {slots, ..., data}. Entry 1 has slots 6, 7, 8, 9 and 11, and
  // entry 0 has data 10 to 50.
  static const bsp_static_timewheel kTw[2] = {
      {{1, {}, 10}, {2, {}, 20}, {3, {}, 30}, {4, {}, 40}, {5, {}, 50}},
      {{6, {}, 60}, {7, {}, 70}, {8, {}, 80}, {9, {}, 90}, {11, {}, 110}},
  };
  add_board(kBoard + 2).static_timewheel = kTw;
  install();
  u32 (*slots[5])(u32, u32) = {tolv_config_get_static_tw_epf0_slots, tolv_config_get_static_tw_epf1_slots,
                               tolv_config_get_static_tw_epf_enq_slots, tolv_config_get_static_tw_esm_slots,
                               tolv_config_get_static_tw_pbc_slots};
  u32 (*data[5])(u32, u32) = {tolv_config_get_static_tw_epf0_data, tolv_config_get_static_tw_epf1_data,
                              tolv_config_get_static_tw_epf_enq_data, tolv_config_get_static_tw_esm_data,
                              tolv_config_get_static_tw_pbc_data};
  const u32 entry1_slots[5] = {6, 7, 8, 9, 11};
  for (u32 c = 0; c < 5; ++c) {
    EXPECT_EQ(slots[c](kBoard + 2, 1), entry1_slots[c]) << c;
    // Client c of entry 0 holds data 10 * (c + 1). For example, client 2 (epf_enq) gives 30.
    EXPECT_EQ(data[c](kBoard + 2, 0), 10 * (c + 1)) << c;
    // A missing table and an unknown board both read as 0.
    EXPECT_EQ(slots[c](kBare, 0), 0u);
    EXPECT_EQ(data[c](kUnknown, 0), 0u);
  }
}

TEST_F(Resources, QueueDepthsWorkaroundsAndEee) {
  static const bsp_eee_config kEee = {3, 2};
  bsp_board_config& b = add_board(kBoard + 2);
  b.default_socket_queue_depth = 128;
  b.critical_socket_queue_depth = 512;
  b.debug_mgr_asic_info = 0x77;
  b.eee = &kEee;
  b.csr_nif_drain_workaround = 1;
  b.csr_nif_errorcounter_workaround = 2;
  b.csr_epf_slottable_workaround = 3;
  b.force_epf_slottable_workaround = 4;
  b.csr_skip_classic_or_cr_workarounds = 5;
  install();
  struct Row {
    u32 (*read)(u32);
    u32 value, bare, unknown;
  } rows[] = {
      {tolv_config_get_default_socket_queue_depth, 128, 0, 64},
      {tolv_config_get_critical_socket_queue_depth, 512, 0, 256},
      {tolv_config_get_debug_mgr_asic_info, 0x77, 0, 0},
      {tolv_config_get_asic_eee_mode, 3, 0, 0},
      {tolv_config_csr_nif_drain_workaround, 1, 0, 0},
      {tolv_config_csr_nif_errorcounter_workaround, 2, 0, 0},
      {tolv_config_csr_epf_slottable_workaround, 3, 0, 0},
      {tolv_config_force_epf_slottable_workaround, 4, 0, 0},
      {tolv_config_csr_skip_classic_or_cr_workarounds, 5, 0, 0},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(r.read(kBoard + 2), r.value);
    EXPECT_EQ(r.read(kBare), r.bare);
    EXPECT_EQ(r.read(kUnknown), r.unknown);
  }
}

TEST_F(Resources, InternalSyncOfTheCurrentBoardsPtpBlock) {
  static const bsp_ptp_config kPtp = {1, 0, {0, 0}, 0, 1, 0, 0, {}};
  add_board(kBoard + 2).ptp = &kPtp;
  install();
  // The getter reads the current board rather than an argument. Before set_my_board_id the id is
  // 0, so the call logs that and returns 0.
  EXPECT_EQ(tolv_config_use_internal_sync(), 0u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, " board id is not configured 0"));
  vtlog_clear();
  tolv_config_set_my_board_id(kBare);
  EXPECT_EQ(tolv_config_use_internal_sync(), 0u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error in getting board specific config"));
  vtlog_clear();
  tolv_config_set_my_board_id(kBoard + 2);
  // The PTP record's first field is 1, and a successful read logs nothing.
  EXPECT_EQ(tolv_config_use_internal_sync(), 1u);
  EXPECT_EQ(vtlog_count(VTLOG_ANY, ""), 0u);
}

}  // namespace tolv_resources_test
