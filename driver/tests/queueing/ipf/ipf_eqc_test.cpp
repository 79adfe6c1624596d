// Ingress port FIFOs and egress queue-context start-up.
#include <cstring>

#include "queueing/egress_fixture.h"

namespace {

using IpfEqc = Egress;

// Each row pairs a speed code with the status and speed group it should give: 3 maps to group 0, 8
// and 9 to 1, 12 to 2 and 13 to 3, while 10 and 0 are refused as out of bound, so their group
// column is never checked.
TEST_F(IpfEqc, FifoConfigBySpeedGroup) {
  const struct {
    dp_speed_code code;
    tev_status st;
    u64 group;
  } rows[] = {
      {3, ERR_ASIC_SW_OK, 0},
      {8, ERR_ASIC_SW_OK, 1},
      {9, ERR_ASIC_SW_OK, 1},
      {12, ERR_ASIC_SW_OK, 2},
      {13, ERR_ASIC_SW_OK, 3},
      {10, ERR_ASIC_SW_PARAM_OUT_OF_BOUND, 0},
      {0, ERR_ASIC_SW_PARAM_OUT_OF_BOUND, 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.code);
    // Poisoning entry 57 makes any field the call leaves alone stand out, and clrOverflow is set
    // to 1 first so the later check shows it still reads 1 after the configuration.
    poison(reg::IpfContextInfo);
    put(fld::IpfContextInfo_clrOverflow, 1, 57);
    watch();
    // The first four numbers come back through tev_dp_get_ipf_info as startPtr 10, endPtr 200,
    // readPtr 11 and writePtr 12, so their order here is start, end, read, write; the fifth member
    // is the speed code under test.
    const ipf_fifo_params p{10, 200, 11, 12, r.code};
    EXPECT_EQ(tev_dp_ipf_fifo_config(0, 0, 0, 57, &p), r.st);
    // A refused speed code must leave the log that watch() just reset empty, so the code is
    // checked before any register write.
    if (r.st != ERR_ASIC_SW_OK) {
      EXPECT_EQ(writes_logged(), 0u);
      continue;
    }
    EXPECT_EQ(get(fld::IpfContextInfo_speedGroup, 57), r.group);
    EXPECT_EQ(get(fld::IpfContextInfo_fillEn, 57), 1u);
    EXPECT_EQ(get(fld::IpfContextInfo_drainEn, 57), 1u);
    EXPECT_EQ(get(fld::IpfContextInfo_clrOverflow, 57), 1u);
    ipf_info back{};
    EXPECT_EQ(tev_dp_get_ipf_info(0, 0, 0, 57, &back), ERR_ASIC_SW_OK);
    EXPECT_EQ(back.startPtr, 10u);
    EXPECT_EQ(back.endPtr, 200u);
    EXPECT_EQ(back.readPtr, 11u);
    EXPECT_EQ(back.writePtr, 12u);
  }
  // A start pointer of 4096 does not fit its field, giving a width error on context 1; on context
  // 58 the same parameters give out of bound instead, so the context index, where 57 is the last
  // one accepted above, is checked before the field widths, and neither call writes.
  const ipf_fifo_params wide{4096, 0, 0, 0, 3};
  watch();
  EXPECT_EQ(tev_dp_ipf_fifo_config(0, 0, 0, 1, &wide), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(tev_dp_ipf_fifo_config(0, 0, 0, 58, &wide), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(writes_logged(), 0u);
  // Both the setter and the reader refuse a null parameter pointer.
  EXPECT_EQ(tev_dp_ipf_fifo_config(0, 0, 0, 1, nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(tev_dp_get_ipf_info(0, 0, 0, 1, nullptr), ERR_ASIC_SW_NULL_PARAM);
}

TEST_F(IpfEqc, EnablesAndPorts) {
  EXPECT_EQ(tev_qim_ipf_fifo_enable(0, 0, 0, 3, 1), ERR_ASIC_SW_OK);
  // Enabling the FIFO with 1 sets both low bits of word 4 of context 3, so it reads 3.
  EXPECT_EQ(word(reg::IpfContextInfo, 3, 4), 3u);
  EXPECT_EQ(tev_dp_ipf_enable_context(0, 0, 0, 3, 0), ERR_ASIC_SW_OK);
  // Disabling the context with 0 clears only bit 0, so the word drops from 3 to 2.
  EXPECT_EQ(word(reg::IpfContextInfo, 3, 4), 2u);
  // Both enables are written after a failure.
  kelfault::fail_nth("asic_reg_field_write", reg::IpfContextInfo, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  // The first field write is made to fail, yet the call returns that error while the word still
  // ends at 0, with the other bit cleared too.
  EXPECT_EQ(tev_qim_ipf_fifo_enable(0, 0, 0, 3, 0), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(word(reg::IpfContextInfo, 3, 4), 0u);

  // Two entry points set the same descPresent field of port 53; port 54 is refused, so 53 is the
  // last port accepted.
  EXPECT_EQ(tev_dp_ipf_port_set_descriptor_present(0, 0, 53, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::IpfPortInfo_descPresent, 53), 1u);
  EXPECT_EQ(tev_set_ipf_port_info_desc_present(0, 0, 53, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::IpfPortInfo_descPresent, 53), 0u);
  EXPECT_EQ(tev_set_ipf_port_info_desc_present(0, 0, 54, 1), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
}

TEST_F(IpfEqc, WeightedRoundRobin) {
  ipf_wrr_params p{};
  // The default parameters from tev_dp_get_ipf_wrr_info_param are written unchanged, giving
  // weightNif 18, weightRcp 238 and the wide threshold and timer values checked below.
  EXPECT_EQ(tev_dp_get_ipf_wrr_info_param(0, &p), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev_dp_ipf_set_wrr_info(0, 0, 0, &p), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::IpfWrrInfo_weightNif), 18u);
  EXPECT_EQ(get(fld::IpfWrrInfo_weightRcp), 238u);
  EXPECT_EQ(get(fld::IpfWrrInfo_rcpLagStallThreshold0), 0x1FFFF8000u);
  EXPECT_EQ(get(fld::IpfWrrInfo_rcpLagStallThreshold3), 0x1FF000000u);
  EXPECT_EQ(get(fld::IpfWrrInfo_maxNegWaitTimer), 0x180000000u);
  // An enable value of 5 lands as 1 in the ipfWrrEnable field.
  EXPECT_EQ(tev_dp_ipf_wrr_info_enable(0, 0, 0, 5), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::IpfWrrInfo_ipfWrrEnable), 1u);
  // The first failing write ends the programming.
  p.weightRcp = 256;
  p.weightNif = 1;
  watch();
  // Only two field writes are made: weightNif stores 1 first, then weightRcp 256 is refused
  // because it does not fit its field.
  EXPECT_EQ(tev_dp_ipf_set_wrr_info(0, 0, 0, &p), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(kelfault::calls("asic_reg_field_write"), 2u);
  EXPECT_EQ(get(fld::IpfWrrInfo_weightNif), 1u);
  EXPECT_EQ(tev_dp_ipf_set_wrr_info(0, 0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(tev_dp_get_ipf_wrr_info_param(0, nullptr), ERR_ASIC_SW_NULL_PARAM);
}

TEST_F(IpfEqc, StaticConfigStopsAtTheFirstFailure) {
  // The static configuration sets bit 31 of the bubble-insert word together with 116, and packs
  // 448 in the low half of the segment word with 8 from bit 16.
  EXPECT_EQ(tev_dp_ipf_static_config(0), ERR_ASIC_SW_OK);
  EXPECT_EQ(word(reg::IpfBubbleInsert), 1u << 31 | 116u);
  EXPECT_EQ(word(reg::IpfSegment), 448u | 8u << 16);
  // Known values poked into the segment and memory-protection registers show whether the second
  // run reaches them: since the bubble-insert write fails and both keep 0 and 1, that write comes
  // before theirs.
  poke(reg::IpfSegment, 0, 0, 0);
  poke(reg::IpfMemProtCtl, 0, 0, 1);
  kelfault::fail_nth("asic_reg_write", reg::IpfBubbleInsert, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_dp_ipf_static_config(0), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(word(reg::IpfSegment), 0u);
  EXPECT_EQ(word(reg::IpfMemProtCtl), 1u);
}

TEST_F(IpfEqc, CapabilityReadyAndStubs) {
  ipf_capability_info info;
  // Filling the structure with 0xEE shows which words the call writes; word 13 keeps 0xEEEEEEEE,
  // so it is never set, while the other fifteen match the table.
  std::memset(&info, 0xEE, sizeof info);
  EXPECT_EQ(tev_qim_get_ipf_capability_info(&info), ERR_ASIC_SW_OK);
  const u32 want[16] = {0, 51, 56, 57, 0, 52, 53, 52, 1, 1, 28, 56, 56, 0xEEEEEEEE, 56, 57};
  for (u32 i = 0; i < 16; ++i) EXPECT_EQ(info.word[i], want[i]) << i;
  EXPECT_EQ(tev_qim_get_ipf_capability_info(nullptr), ERR_ASIC_SW_NULL_PARAM);
  u8 ready = 0;
  // The linked-list ready status reads 1 with no earlier setup in this test.
  EXPECT_EQ(tev_dp_get_ipf_linked_list_ready_status(0, 0, 0, &ready), ERR_ASIC_SW_OK);
  EXPECT_EQ(ready, 1u);

  using stub = tev_status (*)(u32, u32, u32, u32, u32);
  const stub zero[] = {tev_dp_ipf_wka_throttle_enable,
                       tev_qim_set_ipf_parsing_config,
                       tev_qim_enable_ipf_slowdown,
                       tev_qim_set_ipf_mpls_cos_mapping_table,
                       tev_qim_set_ipf_ip_cos_mapping_table,
                       tev_qim_set_ipf_dot1q_cos_mapping_table,
                       tev_qim_set_ipf_fd_cos_mapping_table,
                       tev_qim_set_ipf_cos_priority,
                       tev_qim_get_ipf_network_arb_stats,
                       tev_qim_get_ipf_drop_stats,
                       tev_qim_get_ipf_rcp_arb_stats,
                       tev_qim_get_ipf_drop_thresh_drop_stats,
                       tev_qim_get_ipf_parsing_config,
                       tev_qim_get_ipf_ip_cos_mapping_table,
                       tev_qim_get_ipf_mpls_cos_mapping_table,
                       tev_qim_get_ipf_dot1q_cos_mapping_table,
                       tev_qim_get_ipf_fd_cos_mapping_table,
                       tev_qim_get_ipf_cos_priority,
                       tev_qim_set_ipf_baf_info,
                       tev_qim_set_ipf_fifo_config_global_mode,
                       tev_qim_set_ipf_fifo_config_isolation_mode,
                       tev_qim_set_ipf_config_global_mode,
                       tev_qim_set_ipf_config_isolation_mode,
                       tev_qim_get_ipf_config_mode,
                       tev_qim_clear_ipf_global_stats,
                       tev_qim_clear_ipf_rcp_stats,
                       tev_qim_clear_ipf_network_arb_stats};
  watch();
  // Each stub returns success for arbitrary arguments and touches no register, as the access log
  // stays empty.
  for (stub s : zero) EXPECT_EQ(s(0, 1, 2, 3, 4), ERR_ASIC_SW_OK);
  EXPECT_EQ(accesses_logged(), 0u);
}

TEST_F(IpfEqc, QueueEntryBufferTableIsOneRing) {
  EXPECT_EQ(tev_dp_init_eqc_qeb_entry_table(0), ERR_ASIC_SW_OK);
  const u32 n = entries(reg::EqcQebEntryTable);
  ASSERT_EQ(n, 12288u);
  // Entry i holds i + 1 and the last entry, 12287, holds 0, so the 12288 entries chain into a
  // single ring.
  EXPECT_EQ(word(reg::EqcQebEntryTable, 0), 1u);
  EXPECT_EQ(word(reg::EqcQebEntryTable, 12286), 12287u);
  EXPECT_EQ(word(reg::EqcQebEntryTable, 12287), 0u);
  // Every entry is written after a failure; a table of one points to itself.
  watch();
  kelfault::fail_nth("asic_reg_write", reg::EqcQebEntryTable, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_dp_init_eqc_qeb_entry_table(0), ERR_ASIC_HW_DEVICE_ACCESS);
  // With the first write failing, the call still makes all n writes and returns the error.
  EXPECT_EQ(kelfault::calls("asic_reg_write", reg::EqcQebEntryTable), n);
  // Entry 0 is poked to 5 so its rewrite to 0 is visible once the table shrinks to one entry; with
  // zero entries the call succeeds without any write.
  poke(reg::EqcQebEntryTable, 0, 0, 5);
  kelfault::set_entries(reg::EqcQebEntryTable, 1);
  EXPECT_EQ(tev_dp_init_eqc_qeb_entry_table(0), ERR_ASIC_SW_OK);
  EXPECT_EQ(word(reg::EqcQebEntryTable, 0), 0u);
  watch();
  kelfault::set_entries(reg::EqcQebEntryTable, 0);
  EXPECT_EQ(tev_dp_init_eqc_qeb_entry_table(0), ERR_ASIC_SW_OK);
  EXPECT_EQ(writes_logged(), 0u);
}

TEST_F(IpfEqc, RewriteIndexTablesAndModule) {
  EXPECT_EQ(tev_dp_init_eqc_rewrite_index_list_table(0), ERR_ASIC_SW_OK);
  // Entry i holds 2i in word 1 and 2i + 1 with bit 17 set in word 0: entry 5 gives 10 and 11, and
  // the last entry, 32767, gives 65534 and 65535.
  EXPECT_EQ(word(reg::EqcRewriteIndexListTable, 5, 1), 10u);
  EXPECT_EQ(word(reg::EqcRewriteIndexListTable, 5, 0), 11u | 1u << 17);
  EXPECT_EQ(word(reg::EqcRewriteIndexListTable, 32767, 1), 65534u);
  EXPECT_EQ(word(reg::EqcRewriteIndexListTable, 32767, 0), 65535u | 1u << 17);

  EXPECT_EQ(tev_dp_init_eqc_span_session_rewrite_index(0), ERR_ASIC_SW_OK);
  // Span session s, for s from 0 to 7, gets 0xE000 + s.
  for (u32 s = 0; s < 8; ++s) EXPECT_EQ(word(reg::EqcSpanSessionRewriteIndex, s), 0xE000u + s) << s;
  watch();
  kelfault::fail_nth("asic_reg_field_write", reg::EqcSpanSessionRewriteIndex, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_dp_init_eqc_span_session_rewrite_index(0), ERR_ASIC_HW_DEVICE_ACCESS);
  // A failing first field write does not stop the loop: all eight sessions are still written and
  // the error is returned.
  EXPECT_EQ(kelfault::calls("asic_reg_field_write", reg::EqcSpanSessionRewriteIndex), 8u);

  EXPECT_EQ(tev_dp_init_eqc_span_rep_check_addr(0), ERR_ASIC_SW_OK);
  EXPECT_EQ(word(reg::EqcSpanRepCheckAddr), 14u);
  // The init field is set to 1 first so the check shows the linked-list initialisation clears it
  // back to 0.
  put(fld::EqcLinkListInit_init, 1);
  EXPECT_EQ(tev_dp_init_eqc_linklist(0), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::EqcLinkListInit_init), 0u);
  // bubbleRefreshPer is preset so the result 1 | 0x1234 << 8 shows the start writes bit 0 and
  // keeps that field of the queue-config word.
  put(fld::EqcQueueConfig_bubbleRefreshPer, 0x1234);
  EXPECT_EQ(tev_dp_start_stop_eqc(0, 0, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(word(reg::EqcQueueConfig), 1u | 0x1234u << 8);
}

}  // namespace
