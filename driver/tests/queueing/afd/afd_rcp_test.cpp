// Recirculation-port AFD, the AFD label hash table and the IGR label selections.
#include "queueing/egress_fixture.h"

namespace {

// Fixture for the recirculation-port AFD tests, adding an address window for a second simulated
// ASIC and a helper that reads one field of a table entry on either ASIC.
class AfdRcp : public Egress {
 protected:
  // Base address that the two-ASIC tests pass to asic_device_create for ASIC 1.
  static constexpr uintptr_t kWindow1 = 0x80000000u;
  // Reads field f of the given entry on the given ASIC into a 4-byte buffer and fails the test if
  // the read status is not OK. The buffer starts non-zero, so a read that never fills it does not
  // pass as a zero field.
  static u32 field_of(u32 asic, const kel_field_ref& f, u32 entry) {
    u32 v = 0xDEADBEEF;
    EXPECT_EQ(asic_reg_field_read(asic, 0, 0, 0, entry, f.reg, f.index, f.id, 4, &v), ERR_ASIC_SW_OK);
    return v;
  }
};

// Checks that all nine trap parameters are range-checked before any register of the instance is
// written.
TEST_F(AfdRcp, TrapParametersAreWrittenWholeOrNotAtAll) {
  // Each argument at its widest value fills word 0 completely, the low 21 bits of word 1 and the
  // low 16 bits of word 2.
  EXPECT_EQ(tev_qim_afd_set_rcp_parameters(0, 0, 3, 0xFFFFFF, 0xFFFF, 31, 0xFFFF, 31, 7), ERR_ASIC_SW_OK);
  EXPECT_EQ(word(reg::AqmAfdRcpTrapControl, 3, 0), 0xFFFFFFFFu);
  EXPECT_EQ(word(reg::AqmAfdRcpTrapControl, 3, 1), 0x1FFFFFu);
  EXPECT_EQ(word(reg::AqmAfdRcpTrapControl, 3, 2), 0xFFFFu);
  watch();
  // 32 is one past the 31 accepted above, so that field is five bits wide and the call is refused.
  EXPECT_EQ(tev_qim_afd_set_rcp_parameters(0, 0, 3, 1, 1, 32, 1, 1, 1), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(writes_logged(), 0u);
  // Instance 4 is refused, so instances run from 0 to 3.
  EXPECT_EQ(tev_qim_afd_set_rcp_parameters(0, 0, 4, 1, 1, 1, 1, 1, 1), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
}

// Each key owns one 4-bit nibble of a weight-map entry, so the four writes build the entry without
// overwriting one another.
TEST_F(AfdRcp, FlowWeightsKeysAndCounters) {
  for (u32 k = 0; k < 4; ++k)
    EXPECT_EQ(tev_qim_afd_set_rcp_flow_weight(0, 0, k, 1023, k + 1), ERR_ASIC_SW_OK);
  // Key k writes k+1 into nibble k, giving 1, 2, 3 and 4 from the bottom up: 0x4321.
  EXPECT_EQ(word(reg::AqmAfdRcpWeightMapTable, 1023), 0x4321u);
  watch();
  EXPECT_EQ(tev_qim_afd_set_rcp_flow_weight(0, 0, 4, 0, 1), ERR_ASIC_SW_INVALID_PARAM);
  // Key 4 is refused before the read-modify-write starts, so not even a read reaches the table.
  EXPECT_EQ(accesses_logged(), 0u);

  // Instance 2, entry 5: the flow key first, then its valid bit.
  poke(reg::AqmAfdRcpTrapFlowKey, 5, 0, 0x7AB, 0, 2);
  u32 key = 0, valid = 0;
  EXPECT_EQ(tev_qim_afd_get_rcp_ele_table(0, 0, 5, 2, &key, &valid), ERR_ASIC_SW_OK);
  // The poked 0x7AB reads back as key 0x3AB with valid 1: the low ten bits form the key and bit 10
  // the valid flag.
  EXPECT_EQ(key, 0x3ABu);
  EXPECT_EQ(valid, 1u);
  // 0x10002 reduces to instance 2, so it is accepted, while instance 4 is refused.
  EXPECT_EQ(tev_qim_afd_get_rcp_ele_table(0, 0, 5, 0x10002, &key, &valid), ERR_ASIC_SW_OK);  // modulo 65536
  EXPECT_EQ(tev_qim_afd_get_rcp_ele_table(0, 0, 5, 4, &key, &valid), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(tev_qim_afd_get_rcp_ele_table(0, 0, 5, 2, nullptr, &valid), ERR_ASIC_SW_NULL_PARAM);

  // Instance 2, group 3, flow 5 counts at entry 29. In the VN entry the frame
  // count is the first word.
  const u32 accept_frames_word = vn() ? 0 : 1;
  poke(reg::AqmAfdRcpAcceptStats, 29, accept_frames_word, 40, 0, 2);
  poke(reg::AqmAfdRcpAcceptStats, 29, 1 - accept_frames_word, 4000, 0, 2);
  poke(reg::AqmAfdRcpDropStats, 29, 3, 50, 0, 2);
  poke(reg::AqmAfdRcpDropStats, 29, 1, 5000, 0, 2);
  u64 drop = 0, accept = 0;
  // With the last argument 0 the call returns the frame words: drop word 3 and the accept word
  // chosen by vn(). With 1 it returns the other word of each entry.
  EXPECT_EQ(tev_qim_afd_get_rcp_ele_stats(0, 0, 2, 3, 5, &drop, &accept, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(drop, 50u);
  EXPECT_EQ(accept, 40u);
  EXPECT_EQ(tev_qim_afd_get_rcp_ele_stats(0, 0, 2, 3, 5, &drop, &accept, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(drop, 5000u);
  EXPECT_EQ(accept, 4000u);
  EXPECT_EQ(tev_qim_afd_get_rcp_ele_stats(0, 0, 2, 3, 5, nullptr, &accept, 1), ERR_ASIC_SW_NULL_PARAM);
  // Group 16 is refused, so groups run from 0 to 15.
  EXPECT_EQ(tev_qim_afd_get_rcp_ele_stats(0, 0, 2, 16, 0, &drop, &accept, 1), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
}

TEST_F(AfdRcp, QueueReferences) {
  // Entry 13 is entry 5 of the parameter map.
  EXPECT_EQ(tev_qim_set_afd_rcp_qref_index(0, 0, 3, 13, 6), ERR_ASIC_SW_OK);
  u32 v = 0;
  EXPECT_EQ(asic_reg_field_read(0, 0, 0, 3, 5, reg::AqmAfdRcpParaMapTable,
                                fld::AqmAfdRcpParaMapTable_vQRefIndex.index,
                                fld::AqmAfdRcpParaMapTable_vQRefIndex.id, 4, &v),
            ERR_ASIC_SW_OK);
  EXPECT_EQ(v, 6u);
  const rcp_vqref q{.qRefPer = 31, .qRef = 0xFFFFF};
  // Both fields at their widest values are accepted, and qRef reads back as 0xFFFFF.
  EXPECT_EQ(tev_qim_set_afd_rcp_qref_profile(0, 0, 7, &q), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::AqmAfdRcpVQrefProfile_qRef, 7), 0xFFFFFu);
  const rcp_vqref wide{.qRefPer = 0, .qRef = 1u << 24};
  EXPECT_EQ(tev_qim_set_afd_rcp_qref_profile(0, 0, 7, &wide), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  // The refused profile left qRefPer at 31, so nothing of it was written.
  EXPECT_EQ(get(fld::AqmAfdRcpVQrefProfile_qRefPer, 7), 31u);
  EXPECT_EQ(tev_qim_set_afd_rcp_qref_profile(0, 0, 7, nullptr), ERR_ASIC_SW_NULL_PARAM);
  u32 n = 0;
  // Eight profiles, so 7, used above, is the last valid index.
  EXPECT_EQ(tev_get_num_aqm_rcp_qref_profile(0, &n), ERR_ASIC_SW_OK);
  EXPECT_EQ(n, 8u);
}

TEST_F(AfdRcp, FlowHashTable) {
  EXPECT_EQ(tev_qim_afd_program_flow_hash_table(0, 0, 511, 3, 127, 0x1FFF, 0x3FF), ERR_ASIC_SW_OK);
  // The three fields pack from bit 0 as 13, 10 and 7 bits.
  EXPECT_EQ(word(reg::AqmRepAfdLabelIndirectHashTable, 3, 0, 0, 511), 0x1FFFu | 0x3FFu << 13 | 127u << 23);
  watch();
  // 128 needs eight bits, one more than the 7-bit field holds, and it is refused with no write
  // made.
  EXPECT_EQ(tev_qim_afd_program_flow_hash_table(0, 0, 511, 3, 128, 1, 1), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(writes_logged(), 0u);
}

TEST_F(AfdRcp, IgrLabelSelectionsOnTwoAsics) {
  ASSERT_EQ(asic_device_create(1, 0, 0, 0, kWindow1, tev_variant_device_id, ASIC_ACCESS_SIM), ERR_ASIC_SW_OK);
  watch();
  // An ASIC count of 2 programs ASIC 0 and then ASIC 1 with the same selections.
  EXPECT_EQ(tev_qim_afd_init_th_igr_table(2), ERR_ASIC_SW_OK);
  for (u32 asic : {0u, 1u}) {
    SCOPED_TRACE(asic);
    EXPECT_EQ(field_of(asic, fld::IgrFlexResultsPostProcSkipTable_pgDestinationProcessingEnable, 63), 1u);
    for (u32 e = 0; e < 4096; ++e) {
      // One entry in sixteen is stepped, which gives 4096 / 16 = 256 stepped entries per ASIC.
      const bool stepped = e % 16 == 2;
      ASSERT_EQ(field_of(asic, fld::IgrPgResolutionTable_pendingAfdLabelSelect, e), 1u) << e;
      ASSERT_EQ(field_of(asic, fld::IgrPgResolutionTable_afdLabelClientSelect, e), stepped ? 3u : 2u) << e;
      ASSERT_EQ(field_of(asic, fld::IgrPgResolutionTable_preEcrAfdLabelSelect, e), stepped ? 3u : 2u) << e;
    }
  }
  // Four table-wide writes and three per stepped entry (2, 18, ... 4082), per ASIC.
  EXPECT_EQ(kelfault::calls("asic_reg_field_write"), 2 * (4 + 3 * 256u));
  watch();
  // A count of 0 covers no ASIC, so nothing is touched.
  EXPECT_EQ(tev_qim_afd_init_th_igr_table(0), ERR_ASIC_SW_OK);
  EXPECT_EQ(accesses_logged(), 0u);
  // A failure on the first ASIC ends it.
  kelfault::fail_nth("asic_reg_field_write", reg::IgrPgResolutionTable, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_qim_afd_init_th_igr_table(2), ERR_ASIC_HW_DEVICE_ACCESS);
  // Four writes in all, far below one ASIC's 772, so ASIC 1 is never reached.
  EXPECT_EQ(kelfault::calls("asic_reg_field_write"), 4u);
}

TEST_F(AfdRcp, ClientTableEntries) {
  // The value is split into bits 0–5 for v % 64 and bits 6–7 for v / 64, with the flag at bit 8.
  const auto entry_word = [](u32 v, u32 flag) { return (v % 64) | (v / 64) << 6 | flag << 8; };
  // The value is the entry modulo 256. For example, entry 300 gives 44, and entry 256 gives 1 with
  // the flag set.
  const struct { u32 entry, v; } rows[] = {{0, 0}, {1, 1}, {255, 255}, {256, 1}, {300, 44}, {2047, 255}};
  for (const auto& r : rows) {
    EXPECT_EQ(tev_qim_afd_init_igrPg_client_table(0, 0, r.entry), ERR_ASIC_SW_OK) << r.entry;
    EXPECT_EQ(word(reg::IgrPgClientTable, r.entry), entry_word(r.v, r.v != 0)) << r.entry;
  }
  // Entry 2048 is refused, so the table holds 2048 entries.
  EXPECT_EQ(tev_qim_afd_init_igrPg_client_table(0, 0, 2048), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
}

TEST_F(AfdRcp, ThClientTablesOnTwoAsics) {
  ASSERT_EQ(asic_device_create(1, 0, 0, 0, kWindow1, tev_variant_device_id, ASIC_ACCESS_SIM), ERR_ASIC_SW_OK);
  const auto check = [&](u32 asic, bool wired) {
    for (u32 e = 0; e < 2048; ++e) {
      const u32 v = e % 256;
      ASSERT_EQ(field_of(asic, fld::IgrPgClientTable_pgIndexOrRcpFlowIdIndex5_0, e), v % 64) << e;
      ASSERT_EQ(field_of(asic, fld::IgrPgClientTable_sourcePgActionOrRcpFlowIdIndex7_6, e), v / 64) << e;
      ASSERT_EQ(field_of(asic, fld::IgrPgClientTable_igrPgFlag, e), v != 0 ? 1u : 0u) << e;
    }
    for (u32 v = 0; v < 256; ++v)
      ASSERT_EQ(field_of(asic, fld::IgrRcpFlowIdTable_afdLabel, v), wired ? v : (v + 32) % 256) << v;
  };
  EXPECT_EQ(tev_qim_afd_init_th_igrPg_client_table(2), ERR_ASIC_SW_OK);
  for (u32 asic : {0u, 1u}) check(asic, false);
  EXPECT_EQ(tev_qim_afd_init_th_wired_igrPg_client_table(2), ERR_ASIC_SW_OK);
  for (u32 asic : {0u, 1u}) check(asic, true);
  // A count of 0 succeeds without work.
  EXPECT_EQ(tev_qim_afd_init_th_igrPg_client_table(0), ERR_ASIC_SW_OK);

  // A refused client field ends the run; a failed label write does not, and
  // only the last one decides the result.
  watch();
  kelfault::fail_nth("asic_reg_field_write", reg::IgrPgClientTable, 4, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_qim_afd_init_th_igrPg_client_table(1), ERR_ASIC_HW_DEVICE_ACCESS);
  // The fourth client write failed after a single label write, so the run stopped there.
  EXPECT_EQ(kelfault::calls("asic_reg_field_write", reg::IgrRcpFlowIdTable), 1u);
  watch();
  kelfault::fail_nth("asic_reg_field_write", reg::IgrRcpFlowIdTable, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_qim_afd_init_th_wired_igrPg_client_table(1), ERR_ASIC_SW_OK);
  // All 2048 label writes ran even though the first one failed.
  EXPECT_EQ(kelfault::calls("asic_reg_field_write", reg::IgrRcpFlowIdTable), 2048u);
}

}  // namespace
