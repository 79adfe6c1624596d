// SPAN sessions: the kept session bitmaps and the mask table, LE kind
// enables, LE bits, destinations, copy bits, skip and rewrite indexes.
#include "selva_test.h"
#include "tev_field_fixture.h"

namespace {

// Fixture for the SPAN session tests. selva_test_reset runs after the base bring-up and again
// before the base teardown, so each test starts from the reset state and leaves that state behind.
class Span : public FieldBringUp {
 protected:
  void SetUp() override {
    FieldBringUp::SetUp();
    selva_test_reset();
  }
  void TearDown() override {
    selva_test_reset();
    FieldBringUp::TearDown();
  }
  // Reads the mask-table entry for session mask m, where bit s of m stands for session s. Mask 0
  // holds no session and is never checked.
  static u32 mask_entry(u32 m) { return word(reg::IgrSpanSessionMapAd, m); }
};

// Setting one session's bitmap rewrites only the masks that contain that session. Each one becomes
// the OR of the kept words of the sessions in the mask, with no hardware read: session 0 touches
// the 128 odd masks, and session 7 touches masks 128..255.
TEST_F(Span, SessionRewritesExactlyItsMasksFromKeptWords) {
  // Two rows are built. Row 0 is used until the session-7 pass, which shows that each pass reads
  // only its own row's kept words.
  ASSERT_EQ(tev_span_init_session_replication_bitmap(2), ERR_ASIC_SW_OK);
  watch();
  // Session 0 gets 0x101 with both bit arguments zero. Every odd mask becomes 0x101, every even
  // one stays 0, and the writes go in ascending order 1, 3, 5, ..., 255.
  ASSERT_EQ(tev_span_set_replication_bitmap(0, 0, 0, 0, 0x101, 0, 0), ERR_ASIC_SW_OK);
  ASSERT_EQ(kelfault::writes().size(), 128u);
  for (u32 k = 0; k < 128; ++k) EXPECT_EQ(kelfault::writes()[k].entry, 2 * k + 1);
  EXPECT_EQ(kelfault::calls("asic_reg_read") + kelfault::calls("asic_reg_field_read"), 0u)
      << "no hardware read";
  for (u32 m = 1; m < 256; ++m) EXPECT_EQ(mask_entry(m), m & 1 ? 0x101u : 0u) << m;

  // Session 1 gets 0x002. Masks with bit 1 but not bit 0 (2, 6, 10, 254) read 0x002, and those
  // with both bits (3, 7, 11, 255) read 0x101 | 0x002 = 0x103. Sessions 2..7 are still zero, so
  // the higher bits of 6 or 254 add nothing.
  ASSERT_EQ(tev_span_set_replication_bitmap(0, 0, 0, 1, 0x002, 0, 0), ERR_ASIC_SW_OK);
  for (u32 m : {2u, 6u, 10u, 254u}) EXPECT_EQ(mask_entry(m), 0x002u) << m;
  for (u32 m : {3u, 7u, 11u, 255u}) EXPECT_EQ(mask_entry(m), 0x103u) << m;

  // Bits 2 and 4 come from their own arguments.
  ASSERT_EQ(tev_span_set_replication_bitmap(0, 0, 0, 2, 0x1FF, 1, 0), ERR_ASIC_SW_OK);
  // 0x1FF with the bit-2 argument 1 and the bit-4 argument 0 keeps bit 2 and clears bit 4. Mask 4,
  // which holds session 2 alone, reads 0x1FF & ~0x10 = 0x1EF.
  EXPECT_EQ(mask_entry(4), 0x1EFu);
  ASSERT_EQ(tev_span_set_replication_bitmap(0, 0, 0, 2, 0, 0, 3), ERR_ASIC_SW_OK);
  // With value 0 the bits come only from the arguments: the nonzero bit-4 argument 3 gives 0x010,
  // and the bit-2 argument 0 leaves bit 2 clear.
  EXPECT_EQ(mask_entry(4), 0x010u);

  // Session 7 of the other row: masks 128..255 only, from that row's words.
  watch();
  // Row 1 holds only session 7 = 0x080, so mask 255 is rewritten as 0x080 and loses row 0's
  // sessions. Mask 127 lacks bit 7, is not rewritten, and keeps row 0's OR 0x101 | 0x002 | 0x010 =
  // 0x113.
  ASSERT_EQ(tev_span_set_replication_bitmap(0, 0, 1, 7, 0x080, 0, 0), ERR_ASIC_SW_OK);
  ASSERT_EQ(kelfault::writes().size(), 128u);
  for (u32 k = 0; k < 128; ++k) EXPECT_EQ(kelfault::writes()[k].entry, 128 + k);
  EXPECT_EQ(mask_entry(255), 0x080u);
  EXPECT_EQ(mask_entry(127), 0x113u);

  // The first failing write ends the pass.
  watch();
  // Failing the third mask-table write makes the call return that status, with three writes logged
  // and none after, so later masks keep their old contents.
  kelfault::fail_nth("asic_reg_write", reg::IgrSpanSessionMapAd, 3, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_span_set_replication_bitmap(0, 0, 0, 0, 0x1, 0, 0), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(kelfault::writes().size(), 3u);

  // Show reads the mask table from hardware, so failing its second read makes show return the read
  // status.
  ASSERT_EQ(tev_span_show_replication_bitmap(0, 0, 5), ERR_ASIC_SW_OK);
  kelfault::fail_nth("asic_reg_read", reg::IgrSpanSessionMapAd, 2, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_span_show_replication_bitmap(0, 0, 5), ERR_ASIC_HW_DEVICE_ACCESS);
}

// The host's row and session are checked against the table: before any
// initialisation, past the rows built, past the eight sessions.
TEST_F(Span, RowsSessionsAndAllocation) {
  watch();
  // Before any table is built even row 0 is out of bounds, and nothing is written.
  EXPECT_EQ(tev_span_set_replication_bitmap(0, 0, 0, 0, 1, 0, 0), ERR_ASIC_SW_PARAM_OUT_OF_BOUND)
      << "no table";
  ASSERT_EQ(tev_span_init_session_replication_bitmap(3), ERR_ASIC_SW_OK);
  // With three rows built, rows 0..2 and sessions 0..7 are valid. Row 3 and session 8 are out of
  // bounds, ASIC 1 is an invalid parameter, and show keeps the same session limit. None of these
  // writes a register.
  EXPECT_EQ(tev_span_set_replication_bitmap(0, 0, 3, 0, 1, 0, 0), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(tev_span_set_replication_bitmap(0, 0, 0, 8, 1, 0, 0), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(tev_span_set_replication_bitmap(1, 0, 0, 0, 1, 0, 0), ERR_ASIC_SW_INVALID_PARAM) << "no ASIC 1";
  EXPECT_EQ(tev_span_show_replication_bitmap(0, 0, 8), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(writes_logged(), 0u);

  // Building again replaces the table without keeping the old one.
  const long live = selva_test_live_count();
  // Rebuilding with the same row count frees the old table as the new one is allocated, so the
  // live allocation count does not change.
  ASSERT_EQ(tev_span_init_session_replication_bitmap(3), ERR_ASIC_SW_OK);
  EXPECT_EQ(selva_test_live_count(), live);
  // Building zero rows drops the live count by four and leaves no row 0 to set.
  ASSERT_EQ(tev_span_init_session_replication_bitmap(0), ERR_ASIC_SW_OK);
  EXPECT_EQ(selva_test_live_count(), live - 4);
  EXPECT_EQ(tev_span_set_replication_bitmap(0, 0, 0, 0, 1, 0, 0), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);

  // The row pointers cannot be had: 1, and the old table stays.
  ASSERT_EQ(tev_span_init_session_replication_bitmap(2), ERR_ASIC_SW_OK);
  selva_test_fail_tag("BYTE", 1);
  EXPECT_EQ(tev_span_init_session_replication_bitmap(4), ERR_ASIC_SW_NULL_PARAM);
  // Row 1 exists only in the earlier two-row table, so accepting it shows that table survived the
  // failed build.
  EXPECT_EQ(tev_span_set_replication_bitmap(0, 0, 1, 0, 1, 0, 0), ERR_ASIC_SW_OK);
  // The second row cannot be had: 1; the first row is usable, the second refused.
  selva_test_fail_tag("int32*", 2);
  // Failing the second "int32*" allocation also returns the null-param status, but this time the
  // old table is not what remains: row 0 is accepted, while row 1, which the two-row table had, is
  // refused.
  EXPECT_EQ(tev_span_init_session_replication_bitmap(4), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(tev_span_set_replication_bitmap(0, 0, 0, 0, 1, 0, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev_span_set_replication_bitmap(0, 0, 1, 0, 1, 0, 0), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
}

TEST_F(Span, KindEnablesAndLeBits) {
  // Each row pairs a kind and direction (ingress 1 for the Ile tables, 0 for the Ele tables) with
  // its enable field, its LE bitmap field and the last LE index that table accepts.
  struct row {
    u32 kind;
    u32 ingress;
    kel_field_ref enable;
    kel_field_ref ssbm;
    u32 le;
  };
  const row rows[] = {
      {0, 1, fld::IleLabelSpanSessionEnableConfig_portEnb, fld::IlePortLeSpanBitMapTable_ssbm, 255},
      {1, 1, fld::IleLabelSpanSessionEnableConfig_vlanEnb, fld::IleVlanLeSpanBitMapTable_ssbm, 4095},
      {2, 1, fld::IleLabelSpanSessionEnableConfig_l3ifEnb, fld::IleL3ifLeSpanBitMapTable_ssbm, 1023},
      {3, 1, fld::IleLabelSpanSessionEnableConfig_clientEnb, fld::IleClientLeSpanBitMapTable_ssbm, 2047},
      {4, 1, fld::IleLabelSpanSessionEnableConfig_groupEnb, fld::IleGroupLeSpanBitMapTable_ssbm, 511},
      {0, 0, fld::EleLabelSpanSessionEnableConfig_portEnb, fld::ElePortLeSpanBitMapTable_ssbm, 255},
      {1, 0, fld::EleLabelSpanSessionEnableConfig_vlanEnb, fld::EleVlanLeSpanBitMapTable_ssbm, 4095},
      {2, 0, fld::EleLabelSpanSessionEnableConfig_l3ifEnb, fld::EleL3ifLeSpanBitMapTable_ssbm, 1023},
      {3, 0, fld::EleLabelSpanSessionEnableConfig_clientEnb, fld::EleClientLeSpanBitMapTable_ssbm, 2047},
      {4, 0, fld::EleLabelSpanSessionEnableConfig_groupEnb, fld::EleGroupLeSpanBitMapTable_ssbm, 511},
  };
  for (const row& r : rows) {
    // Enabling session 7 for a kind sets entry 7 of that kind's enable field in the chosen
    // direction.
    ASSERT_EQ(tev_span_session_enable_config(0, 0, 7, r.kind, r.ingress, 1), ERR_ASIC_SW_OK);
    EXPECT_EQ(get(r.enable, 7), 1u) << r.kind << "/" << r.ingress;
    // The LE entry starts at 0x81 so the update can be seen to keep the other sessions' bits.
    put(r.ssbm, 0x81, r.le);
    // Setting session 3 ORs bit 3 into the entry: 0x81 | 0x08 = 0x89. Clearing session 7
    // afterwards gives 0x89 & ~0x80 = 0x09.
    ASSERT_EQ(tev_span_set_le_index(0, 3, r.kind, r.ingress, 1, r.le), ERR_ASIC_SW_OK);
    EXPECT_EQ(get(r.ssbm, r.le), 0x89u) << r.kind << "/" << r.ingress;
    ASSERT_EQ(tev_span_set_le_index(0, 7, r.kind, r.ingress, 0, r.le), ERR_ASIC_SW_OK);
    EXPECT_EQ(get(r.ssbm, r.le), 0x09u);
  }
  watch();
  // Kind 5 has no table and is refused by both calls, and LE index 0xFFFF lies past every kind's
  // table. None of these writes anything.
  EXPECT_EQ(tev_span_session_enable_config(0, 0, 0, 5, 1, 1), ERR_ASIC_SW_INVALID_PARAM);
  EXPECT_EQ(tev_span_set_le_index(0, 0, 5, 1, 1, 0), ERR_ASIC_SW_INVALID_PARAM);
  EXPECT_EQ(tev_span_set_le_index(0, 0, 0, 1, 1, 0xFFFF), ERR_ASIC_SW_PARAM_OUT_OF_BOUND) << "not every LE";
  EXPECT_EQ(writes_logged(), 0u);
  // The LE update reads its field before writing, so a failed read of the group table returns that
  // status and nothing is written.
  kelfault::fail_nth("asic_reg_field_read", reg::IleGroupLeSpanBitMapTable, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_span_set_le_index(0, 1, 4, 1, 1, 0), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(writes_logged(), 0u);

  // The flow-span mask goes whole to the ingress register for 1 and to the egress register for 0.
  ASSERT_EQ(tev_span_set_flow_span(0, 0, 1, 0xA5), ERR_ASIC_SW_OK);
  ASSERT_EQ(tev_span_set_flow_span(0, 0, 0, 0x5A), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::IgrNonFspanSessionMask_nonFspanSessionBitMask), 0xA5u);
  EXPECT_EQ(get(fld::EgrNonFspanSessionMask_nonFspanSessionBitMask), 0x5Au);
}

TEST_F(Span, DestinationsAndSessionSettings) {
  // Entry 2 starts with 0x10 in the low map and 0x20 in the high map so merges and clears can be
  // traced.
  put(fld::AqmRepSpanPortMap_portMapLow, 0x10, 2);
  put(fld::AqmRepSpanPortMap_portMapHi, 0x20, 2);
  span_dest_ports p{0x3, 0xFFFF, 0xFF};
  // With a nonzero RCP map only the RCP field is written: the low map stays 0x10 although the
  // record carries 0xFFFF.
  ASSERT_EQ(tev_span_set_dest_port(0, 0, 2, &p, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::AqmRepSpanPortMap_rcpPortMap, 2), 0x3u);
  EXPECT_EQ(get(fld::AqmRepSpanPortMap_portMapLow, 2), 0x10u) << "RCP ports alone";
  p = {0, 0xFFFFFFFFFFFull, 0x1};
  // With the RCP map zero and the last argument 1, the maps are ORed in: low 0x10 | 0xFFFFFFFFFFF,
  // high 0x20 | 0x1 = 0x21.
  ASSERT_EQ(tev_span_set_dest_port(0, 0, 2, &p, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::AqmRepSpanPortMap_portMapLow, 2), 0xFFFFFFFFFFFull);
  EXPECT_EQ(get(fld::AqmRepSpanPortMap_portMapHi, 2), 0x21u);
  p = {0, 0xFFFFFFFFFF0ull, 0x20};
  // The last argument 0 clears the given bits: low 0xFFFFFFFFFFF & ~0xFFFFFFFFFF0 = 0xF and high
  // 0x21 & ~0x20 = 0x1. The RCP map set earlier stays 0x3.
  ASSERT_EQ(tev_span_set_dest_port(0, 0, 2, &p, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::AqmRepSpanPortMap_portMapLow, 2), 0xFull);
  EXPECT_EQ(get(fld::AqmRepSpanPortMap_portMapHi, 2), 0x1u);
  EXPECT_EQ(get(fld::AqmRepSpanPortMap_rcpPortMap, 2), 0x3u);

  // present starts at 9 to show that a zero answer is written, not left. Entry 5 has no port bits
  // until 0x80 is put in its high map.
  u8 present = 9;
  ASSERT_EQ(tev_span_is_dest_port_present(0, 0, 5, &present), ERR_ASIC_SW_OK);
  EXPECT_EQ(present, 0);
  put(fld::AqmRepSpanPortMap_portMapHi, 0x80, 5);
  ASSERT_EQ(tev_span_is_dest_port_present(0, 0, 5, &present), ERR_ASIC_SW_OK);
  EXPECT_EQ(present, 1);
  EXPECT_EQ(tev_span_is_dest_port_present(0, 0, 5, nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(tev_span_set_dest_port(0, 0, 5, nullptr, 1), ERR_ASIC_SW_NULL_PARAM);

  // The strip field is all ones to show that copy changes never reach it.
  put(fld::SifCopyStripControl_spanStrip, 0xFF);
  // Copy bits change one session at a time: 7 on, 0 on, 7 off leaves 0x01.
  ASSERT_EQ(tev_span_set_SifCopyStripControl(0, 0, 7, 1), ERR_ASIC_SW_OK);
  ASSERT_EQ(tev_span_set_SifCopyStripControl(0, 0, 0, 1), ERR_ASIC_SW_OK);
  ASSERT_EQ(tev_span_set_SifCopyStripControl(0, 0, 7, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::SifCopyStripControl_spanCopy0), 0x01u);
  EXPECT_EQ(get(fld::SifCopyStripControl_spanStrip), 0xFFu);
  // Session 8 has no bit in the copy field and is refused with the width status, not as out of
  // bounds.
  EXPECT_EQ(tev_span_set_SifCopyStripControl(0, 0, 8, 1), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);

  ASSERT_EQ(tev_span_set_egr_config_set_span_skip_index(0, 0, 0xAB), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::EgrConfig_spanSkipIdIndex), 0xABu);
  // The rewrite index takes the full 0xFFFF for session 7, while session 8 is out of bounds.
  ASSERT_EQ(tev_span_eqc_rewrite_index_config(0, 0, 7, 0xFFFF), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::EqcSpanSessionRewriteIndex_value, 7), 0xFFFFu);
  EXPECT_EQ(tev_span_eqc_rewrite_index_config(0, 0, 8, 1), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
}

}  // namespace
