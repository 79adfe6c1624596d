// Start-up, table choice, dispatchers and the test-in-progress flag.
#include <string>

#include "olvd_fixture.h"
#include "proptree.h"

namespace {

using VftTest = OlvdTest;

// Runs a table getter into a local pointer and returns what it wrote. The test fails unless the
// getter answers 1. The returned pointer is what the table checks compare with fed_olvd_vft.
olvd_ops* table_of(u32 (*getter)(olvd_ops**)) {
  olvd_ops* t = nullptr;
  EXPECT_EQ(getter(&t), 1u);
  return t;
}

TEST_F(VftTest, StartUpChoosesTheTableBySubtypeAndVtypeAndOpensTheStoreWhereNeeded) {
  struct Row {
    int subtype, vtype;
    u32 (*getter)(olvd_ops**);
    bool store;
  };
  // With vtype 0 the subtype picks the table, and subtype 97 gets the stub. Any nonzero vtype in
  // these rows gets the stub too. The store follows the subtype alone: row {30, 2} has the stub
  // table but still opens the store.
  const Row rows[] = {
      {19, 0, fed_olvd_get_orlith_vft, false}, {30, 0, fed_olvd_get_wyncote_vft, true},
      {79, 0, fed_olvd_get_wyncote_vft, true}, {99, 0, fed_olvd_get_wyncote_vft, true},
      {41, 0, fed_olvd_get_brenn_vft, false},  {42, 0, fed_olvd_get_brenn_vft, false},
      {94, 0, fed_olvd_get_brenn_vft, false},  {95, 0, fed_olvd_get_brenn_vft, false},
      {96, 0, fed_olvd_get_brenn_vft, false},  {53, 0, fed_olvd_get_mireth_vft, true},
      {54, 0, fed_olvd_get_mireth_vft, true},  {55, 0, fed_olvd_get_mireth_vft, true},
      {60, 0, fed_olvd_get_mireth_vft, true},  {71, 0, fed_olvd_get_mireth_vft, true},
      {97, 0, fed_olvd_get_stub_vft, false},   {19, 1, fed_olvd_get_stub_vft, false},
      {30, 2, fed_olvd_get_stub_vft, true},
  };
  for (const Row& r : rows) {
    // Each row starts from a clean fixture, then makes the store root so that the store-opening
    // subtypes can succeed.
    reset();
    root_.make_dirs("/tmp/cc/proptree");
    syshw_test_set_fp_board_subtype(r.subtype);
    syshw_test_set_board_vtype(r.vtype);
    // The entry install is scripted to answer 7 so the test can show that start-up returns exactly
    // that answer.
    olvd_kit::script("aal_cpp_install_olvd_entries", {.ret = 7});
    const std::string row = "subtype " + std::to_string(r.subtype) + " vtype " + std::to_string(r.vtype);
    EXPECT_EQ(fed_olvd_feature_init(), 7u) << row << ": the punt entries' answer";
    EXPECT_EQ(fed_olvd_vft, table_of(r.getter)) << row;
    EXPECT_EQ(fed_olvd_proptree_ctx != nullptr, r.store) << row;
    // Each row expects one host call, the entry install, with the destination MAC and its mask
    // passed as words.
    const olvd_kit::call install{"aal_cpp_install_olvd_entries",
                                 {olvd_kit::word(olvd_dst_mac), olvd_kit::word(olvd_mac_mask)}};
    EXPECT_EQ(olvd_kit::calls(), std::vector<olvd_kit::call>{install}) << row;
  }
}

TEST_F(VftTest, StoreFailureIsTracedAndStartUpGoesOn) {
  // Subtype 53 opens the store, but /tmp/cc/proptree is never made here, so the open fails.
  syshw_test_set_fp_board_subtype(53);  // no store root under "/"
  EXPECT_EQ(fed_olvd_feature_init(), 0u);
  EXPECT_EQ(fed_olvd_proptree_ctx, nullptr);
  // The table is still chosen and the entries still installed even though the store could not
  // open.
  EXPECT_EQ(fed_olvd_vft, table_of(fed_olvd_get_mireth_vft));
  EXPECT_TRUE(
      vtlog_traced(VTLOG_ERROR, "FED-OLVD: failed to initialize proptree, Error No such file or directory"));
  EXPECT_EQ(host_calls(), std::vector<std::string>{"aal_cpp_install_olvd_entries"});
  // On its own, the store init answers 0 for a store subtype whose root is missing, and 1 for
  // subtype 19, which needs none.
  EXPECT_EQ(fed_olvd_proptree_init(53), 0u);
  EXPECT_EQ(fed_olvd_proptree_init(19), 1u) << "a board without the handshake needs no store";
}

// Before start-up every dispatcher answers its default and calls nothing.
TEST_F(VftTest, DispatchersAnswerDefaultsBeforeStartUp) {
  // No table is set, so each dispatcher below takes its null-table path.
  ASSERT_EQ(fed_olvd_vft, nullptr);
  EXPECT_EQ(tolv_fed_post_run_loopback_test(1, 0, 0, nullptr, 1, 1), 0u);
  // restore_pma_rate returns nothing; it is checked only through the empty host-call log at the
  // end.
  restore_pma_rate(1, 0, 0, 0, 0, 3);
  EXPECT_EQ(tolv_fed_olvd_run_mac_loopback_test(1, 1, 1), 0u);
  EXPECT_EQ(tolv_fed_olvd_run_phy_loopback_test(1, 1, 1, 1), 0u);
  EXPECT_EQ(tolv_fed_olvd_clean_phy_loopback_test(), 0u);
  EXPECT_EQ(tolv_zemra_asic_scratch_reg_test(), 0u);
  EXPECT_EQ(fed_olvd_is_supported(), 0u);
  fed_olvd_send_registration();
  fed_olvd_packet_received(olvd_packet, sizeof olvd_packet);
  EXPECT_EQ(tolv_fed_olvd_run_tx_monitoring_test(1, 1, 1), 0u);
  EXPECT_EQ(tolv_fed_olvd_run_consistency_check_l2m_test(3), 0u);
  EXPECT_EQ(tolv_fed_olvd_run_consistency_check_l3m_test(3), 0u);
  EXPECT_TRUE(host_calls().empty());
}

TEST_F(VftTest, GetterWithoutPointerLeavesTheTableAlone) {
  // A real table (orlith) is chosen first, so a getter that wrote through a null pointer, or
  // replaced the table, would show as a change of fed_olvd_vft.
  ASSERT_EQ(fed_olvd_vft_init(19, 0), 1u);
  olvd_ops* chosen = fed_olvd_vft;
  for (auto getter : {fed_olvd_get_brenn_vft, fed_olvd_get_orlith_vft, fed_olvd_get_wyncote_vft,
                      fed_olvd_get_mireth_vft, fed_olvd_get_stub_vft})
    EXPECT_EQ(getter(nullptr), 0u);
  EXPECT_EQ(fed_olvd_vft, chosen);
}

// The driver's scratch-register test answers 0 for sound registers: the slot
// reports 1 (passed), anything else 0.
TEST_F(VftTest, DriverMemoryTestPassesOnZero) {
  // Orlith (19) and brenn (41) both map the slot onto the driver's tev_olvd_mem_test and invert
  // its sense. ERR_ASIC_SW_OK gives 1 and a parameter error gives 0.
  for (int subtype : {19, 41}) {
    ASSERT_EQ(fed_olvd_vft_init(subtype, 0), 1u);
    olvd_kit::script("tev_olvd_mem_test", {.ret = ERR_ASIC_SW_OK});
    EXPECT_EQ(tolv_zemra_asic_scratch_reg_test(), 1u) << subtype;
    olvd_kit::script("tev_olvd_mem_test", {.ret = ERR_ASIC_SW_PARAM});
    EXPECT_EQ(tolv_zemra_asic_scratch_reg_test(), 0u) << subtype;
  }
  // Two subtypes times two calls: four driver calls, so no answer was reused.
  EXPECT_EQ(olvd_kit::calls("tev_olvd_mem_test").size(), 4u);
}

TEST_F(VftTest, StubTablePassesTestsUntouchedButThePhyLoopbackAndRunsNoDiagnostics) {
  // Vtype 1 selects the stub table. Its phy loopback fails with 0, its consistency checks and
  // support query answer 0, and the other tests pass with 1.
  ASSERT_EQ(fed_olvd_vft_init(19, 1), 1u);
  EXPECT_EQ(fed_olvd_is_supported(), 0u);
  fed_olvd_send_registration();
  EXPECT_EQ(tolv_fed_post_run_loopback_test(1, 0, 0, nullptr, 1, 1), 1u);
  EXPECT_EQ(tolv_fed_olvd_run_mac_loopback_test(1, 1, 1), 1u);
  EXPECT_EQ(tolv_fed_olvd_run_phy_loopback_test(1, 1, 1, 0), 0u) << "failed, never started";
  EXPECT_EQ(tolv_fed_olvd_clean_phy_loopback_test(), 1u);
  EXPECT_EQ(tolv_fed_olvd_run_tx_monitoring_test(1, 1, 1), 1u);
  EXPECT_EQ(tolv_zemra_asic_scratch_reg_test(), 1u);
  EXPECT_EQ(tolv_fed_olvd_run_consistency_check_l2m_test(3), 0u);
  EXPECT_EQ(tolv_fed_olvd_run_consistency_check_l3m_test(3), 0u);
  EXPECT_TRUE(host_calls().empty()) << "nothing reaches the host or the driver";
}

TEST_F(VftTest, PlatformSlotsOfFixedAnswer) {
  // Per subtype, the constant answers of slots that ignore their arguments.
  struct Row {
    int subtype;
    u32 post_loopback, scratch, clean, tx_monitoring;
  };
  // Brenn and orlith agree: the post loopback, clean-up and TX monitoring give 0, and the scratch
  // test gives 1.
  const Row rows[] = {{41, 0, 1, 0, 0}, {19, 0, 1, 0, 0}};
  for (const Row& r : rows) {
    ASSERT_EQ(fed_olvd_vft_init(r.subtype, 0), 1u);
    EXPECT_EQ(fed_olvd_is_supported(), 1u) << r.subtype;
    EXPECT_EQ(tolv_fed_post_run_loopback_test(1, 0, 0, nullptr, 1, 1), r.post_loopback) << r.subtype;
    EXPECT_EQ(tolv_zemra_asic_scratch_reg_test(), r.scratch) << r.subtype;
    EXPECT_EQ(tolv_fed_olvd_clean_phy_loopback_test(), r.clean) << r.subtype;
    EXPECT_EQ(tolv_fed_olvd_run_tx_monitoring_test(1, 1, 1), r.tx_monitoring) << r.subtype << ": empty slot";
  }
}

TEST_F(VftTest, ConsistencyChecksAreTheHostsAndTracedOnMireth) {
  ASSERT_EQ(fed_olvd_vft_init(41, 0), 1u);
  olvd_kit::script("fed_olvd_run_consistency_check_test", {.ret = 0});
  EXPECT_EQ(tolv_fed_olvd_run_consistency_check_l2m_test(5), 0u);
  EXPECT_EQ(tolv_fed_olvd_run_consistency_check_l3m_test(6), 1u);
  // Brenn forwards the checks without tracing; mireth (60) below traces each cck_id.
  EXPECT_EQ(vtlog_records().size(), 0u);
  ASSERT_EQ(fed_olvd_vft_init(60, 0), 1u);
  EXPECT_EQ(tolv_fed_olvd_run_consistency_check_l2m_test(7), 1u);
  EXPECT_EQ(tolv_fed_olvd_run_consistency_check_l3m_test(8), 1u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ANY, "L2M consistency check for cck_id 7"));
  EXPECT_TRUE(vtlog_traced(VTLOG_ANY, "L3M consistency check for cck_id 8"));
  // Both L2M and L3M go through the same host function with only the cck id as argument, in call
  // order.
  const std::vector<olvd_kit::call> expected = {{"fed_olvd_run_consistency_check_test", {5}},
                                                {"fed_olvd_run_consistency_check_test", {6}},
                                                {"fed_olvd_run_consistency_check_test", {7}},
                                                {"fed_olvd_run_consistency_check_test", {8}}};
  EXPECT_EQ(olvd_kit::calls(), expected);
}

// A dispatcher hands its arguments to the slot unchanged and its result back.
u64 g_seen[6];
TEST_F(VftTest, DispatchersForwardArgumentsAndResults) {
  // Static, so the table that fed_olvd_vft points to outlives the test body. The slots not set
  // here stay null.
  static olvd_ops recording{};
  recording.post_run_loopback_test = [](u64 if_id, u32 asic, u32 port, void* le, u32 count,
                                        u32 timeout) -> u32 {
    const u64 seen[6] = {if_id, asic, port, olvd_kit::word(le), count, timeout};
    std::copy(std::begin(seen), std::end(seen), g_seen);
    return 9;
  };
  recording.run_phy_loopback_test = [](u64 if_id, u32 count, u32 timeout, u32 wait) -> u32 {
    const u64 seen[4] = {if_id, count, timeout, wait};
    std::copy(std::begin(seen), std::end(seen), g_seen);
    return 2;
  };
  // Installed directly rather than through a getter, so only the two slots assigned above are
  // filled.
  fed_olvd_vft = &recording;
  // 0x1234567890 needs more than 32 bits, so this shows that if_id reaches the slot at its full
  // width.
  EXPECT_EQ(tolv_fed_post_run_loopback_test(0x1234567890ull, 1, 2, reinterpret_cast<void*>(0x40), 5, 6), 9u);
  EXPECT_EQ(std::vector<u64>(g_seen, g_seen + 6), (std::vector<u64>{0x1234567890ull, 1, 2, 0x40, 5, 6}));
  EXPECT_EQ(tolv_fed_olvd_run_phy_loopback_test(0x77, 10, 20, 1), 2u);
  EXPECT_EQ(std::vector<u64>(g_seen, g_seen + 4), (std::vector<u64>{0x77, 10, 20, 1}));
  EXPECT_EQ(tolv_fed_olvd_run_mac_loopback_test(1, 1, 1), 0u) << "an empty slot answers the default";
}

TEST_F(VftTest, TestInProgressFlagHoldsTheLastValue) {
  // The flag starts at 0 in each fixture, and set returns the value it stored.
  EXPECT_EQ(tolv_fed_olvd_checkif_test_in_progress(), 0);
  EXPECT_EQ(tolv_fed_olvd_set_test_in_progress(17), 17);
  EXPECT_EQ(tolv_fed_olvd_checkif_test_in_progress(), 17);
  EXPECT_EQ(tolv_fed_olvd_set_test_in_progress(0), 0);
  EXPECT_EQ(tolv_fed_olvd_checkif_test_in_progress(), 0);
}

TEST_F(VftTest, TraceModuleRegistersOrEndsTheProcess) {
  fed_olvd_vtlog_mod_register();
  EXPECT_NE(fed_olvd_vtlog_mod_id, 0);
  EXPECT_STREQ(vtlog_module_name(fed_olvd_vtlog_mod_id), "olvd");
  // Makes the next registration of "olvd" fail with 3; the register call must then die on its
  // assertion.
  vtlog_test_fail_module_register("olvd", 3);
  EXPECT_DEATH(fed_olvd_vtlog_mod_register(), "assertion failed");
}

}  // namespace
