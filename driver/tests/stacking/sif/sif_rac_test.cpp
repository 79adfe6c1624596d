// Ring access controllers, ring multicast, messages and credits, exception
// enables with the A8 decoder and the segment buffers, and the stack SerDes
// GPIO pins.
#include "stacking/stacking_fixture.h"

namespace {

// Adds a helper that snapshots every word of one register entry, so a refused write can be checked
// word for word against the entry before it.
class SifRac : public Stacking {
 protected:
  static std::vector<u32> words_of(u16 reg_id, u32 entry = 0) {
    // words(reg_id) gives the entry width in 32-bit words; entry defaults to 0.
    std::vector<u32> w(words(reg_id));
    for (u32 i = 0; i < w.size(); ++i) w[i] = word(reg_id, entry, i);
    return w;
  }
};

using rac_accessor = tev_status (*)(u32, u32, u32, u32*, u32);

TEST_F(SifRac, ControlWholeAndByField) {
  u32 v = 0x8001;
  // The last argument selects the mode: 1 writes *v into entry rac, 0 reads entry rac into *v.
  EXPECT_EQ(tev_sif_rac_control(0, 0, 1, &v, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(word(reg::SifRacControl, 1), 0x8001u);
  EXPECT_EQ(word(reg::SifRacControl, 0), 0u);
  watch();
  v = 0;
  // Read mode copies the entry out and logs no write.
  EXPECT_EQ(tev_sif_rac_control(0, 0, 1, &v, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(v, 0x8001u);
  EXPECT_EQ(writes_logged(), 0u);
  // RAC 2 is past the table; the every-entry number does not reach both RACs.
  for (u32 rac : {2u, 0xFFFFu}) {
    v = 7;
    EXPECT_EQ(tev_sif_rac_control(0, 0, rac, &v, 1), ERR_ASIC_SW_PARAM) << rac;
    EXPECT_EQ(tev_sif_rac_control(0, 0, rac, &v, 0), ERR_ASIC_SW_PARAM) << rac;
  }
  EXPECT_EQ(word(reg::SifRacControl, 0), 0u);

  // Each row gives a field accessor, its field and the largest value it accepts. Two of the
  // accessors map to the same initRacInfoLinkedList field.
  const struct {
    rac_accessor op;
    kel_field_ref f;
    u32 max;
  } rows[] = {
      {tev_sif_rac_control_copy_en, fld::SifRacControl_copyEn, 1},
      {tev_sif_rac_control_disable_pma_checks, fld::SifRacControl_disablePmaChecks, 15},
      {tev_sif_rac_control_force_sync, fld::SifRacControl_forceSync, 1},
      {tev_sif_rac_control_green_power_disable, fld::SifRacControl_greenPowerDisable, 1},
      {tev_sif_rac_control_init_info_linked_list, fld::SifRacControl_initRacInfoLinkedList, 1},
      {tev_sif_rac_control_init_rac_info_linked_list, fld::SifRacControl_initRacInfoLinkedList, 1},
      {tev_sif_rac_control_insert_en, fld::SifRacControl_insertEn, 1},
      {tev_sif_rac_control_message_en, fld::SifRacControl_messageEn, 1},
      {tev_sif_rac_control_re_order_en, fld::SifRacControl_reOrderEn, 1},
      {tev_sif_rac_control_strip_en, fld::SifRacControl_stripEn, 1},
      {tev_sif_rac_control_to_pbc_en, fld::SifRacControl_toPbcEn, 1},
      {tev_sif_rac_control_transmit_en, fld::SifRacControl_transmitEn, 1},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.f.index);
    // Entry 0 is cleared so the check below shows the write reached only RAC 1.
    put(r.f, 0, 0);
    u32 x = r.max;
    // 0x10001 has 1 in its low 16 bits, so RAC 1 is written.
    EXPECT_EQ(r.op(0, 0, 0x10001, &x, 1), ERR_ASIC_SW_OK);  // the low 16 bits name the RAC
    EXPECT_EQ(get(r.f, 1), r.max);
    EXPECT_EQ(get(r.f, 0), 0u);
    x = 0;
    EXPECT_EQ(r.op(0, 0, 1, &x, 0), ERR_ASIC_SW_OK);
    EXPECT_EQ(x, r.max);
    const std::vector<u32> before = words_of(reg::SifRacControl, 1);
    // max + 1 is refused, and entry 1 must match its snapshot in every word.
    x = r.max + 1;
    EXPECT_EQ(r.op(0, 0, 1, &x, 1), ERR_ASIC_SW_PARAM);
    EXPECT_EQ(words_of(reg::SifRacControl, 1), before);
  }
  // A field read past the RACs is refused by the access layer.
  v = 9;
  // v keeps 9 because the refused read stores nothing.
  EXPECT_EQ(tev_sif_rac_control_copy_en(0, 0, 2, &v, 0), ERR_ASIC_SW_PARAM);
  EXPECT_EQ(v, 9u);
}

TEST_F(SifRac, Counters) {
  put(fld::SifRacDataCrcErrorCnt_count, 0xAB, 1);
  // Counters wider than 32 bits come back as two u32 words, low word first: 0xC512345678 gives
  // {0x12345678, 0xC5}.
  put(fld::SifRacInsertedCnt_count, 0xC512345678ull, 1);
  put(fld::SifRacCopiedCnt_count, 0x0100000002ull, 0);
  u32 n = 0;
  EXPECT_EQ(tev_sif_rac_data_crc_error_cnt(0, 0, 1, 0, &n), ERR_ASIC_SW_OK);
  EXPECT_EQ(n, 0xABu);
  u32 wide[2] = {};
  EXPECT_EQ(tev_sif_rac_inserted_cnt(0, 0, 1, 0, wide), ERR_ASIC_SW_OK);
  EXPECT_EQ(wide[0], 0x12345678u);
  EXPECT_EQ(wide[1], 0xC5u);
  // 0x0100000002 splits into {2, 1}.
  EXPECT_EQ(tev_sif_rac_copied_cnt(0, 0, 0, 0, wide), ERR_ASIC_SW_OK);
  EXPECT_EQ(wide[0], 2u);
  EXPECT_EQ(wide[1], 1u);
  // The access layer's flags pass on; nothing is stored on failure.
  n = 7;
  // RAC 2 is past the table. The access layer's error is returned unchanged and n keeps 7.
  EXPECT_EQ(tev_sif_rac_pcs_code_word_error_cnt(0, 0, 2, 0, &n), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(n, 7u);
  kelfault::fail_nth("asic_reg_field_read", reg::SifRacInsertedCnt, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  // The failed field read leaves wide[0] at the 2 from the previous read.
  EXPECT_EQ(tev_sif_rac_inserted_cnt(0, 0, 1, 0, wide), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(wide[0], 2u);
}

TEST_F(SifRac, StatusRecord) {
  plant(fld::SifRacStatus_active, 1, 1);
  plant(fld::SifRacStatus_pcsCodewordSync, 0xA, 1);
  plant(fld::SifRacStatus_transmitOk, 1, 1);
  sif_rac_status s{};
  // The status record is filled field by field. Fields that were not planted read 0.
  EXPECT_EQ(tev_sif_read_rac_status(0, 0, 1, &s), ERR_ASIC_SW_OK);
  EXPECT_EQ(s.active, 1u);
  EXPECT_EQ(s.pcsCodewordSync, 0xAu);
  EXPECT_EQ(s.transmitOk, 1u);
  EXPECT_EQ(s.linkOk + s.available + s.toPbcOk, 0u);
  sif_rac_status untouched;
  // The whole record is filled with 0x55 through its first field, which treats it as 16 u32 words.
  // The memcmp then proves a refused RAC leaves every byte alone.
  std::fill_n(&untouched.active, 16, 0x55u);
  const sif_rac_status copy = untouched;
  EXPECT_EQ(tev_sif_read_rac_status(0, 0, 2, &untouched), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(std::memcmp(&untouched, &copy, sizeof copy), 0);
}

TEST_F(SifRac, PmaControl) {
  // The generic setter writes its value as the whole word of the RAC's PMA control entry.
  EXPECT_EQ(tev_sif_rac_pma_control_field_set_generic(0, 0, 1, 0x00F00000), ERR_ASIC_SW_OK);
  EXPECT_EQ(word(reg::SifRacPmaControl, 1), 0x00F00000u);
  // On failure a notice trace is logged. The value argument appears in it as Field_idx, next to
  // the error code.
  EXPECT_EQ(tev_sif_rac_pma_control_field_set_generic(0, 0, 2, 1), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_TRUE(vtlog_traced(
      VTLOG_NOTICE, "Failed to set REG_WRITE_SifRacPmaControl[0][0] Rac No = 2, Field_idx = 1, eCode = 8"));

  put(fld::SifRacPmaControl_ignoreSerdesLos0, 1, 0);
  const u32 sel[4] = {3, 2, 1, 0};
  // sel[i] goes to lane select i. The ignoreSerdesLos0 field planted earlier must survive.
  EXPECT_EQ(tev_sif_rac_pma_control_set_transmit_lane_select0123(0, 0, 0, 0, sel), ERR_ASIC_SW_OK);
  for (u32 i = 0; i < 4; ++i) EXPECT_EQ(get(fld::SifRacPmaControl_transmitLaneSelectN[i], 0), sel[i]);
  EXPECT_EQ(get(fld::SifRacPmaControl_ignoreSerdesLos0, 0), 1u);
  // A refused selection does not keep the others from being written.
  const u32 wide[4] = {1, 4, 1, 1};
  // Lane 1's value 4 is too wide, so the call fails, yet lanes 0 and 3 get 1. Lane 1 keeps the 2
  // from the previous call.
  EXPECT_EQ(tev_sif_rac_pma_control_set_transmit_lane_select0123(0, 0, 0, 0, wide),
            ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(get(fld::SifRacPmaControl_transmitLaneSelect0, 0), 1u);
  EXPECT_EQ(get(fld::SifRacPmaControl_transmitLaneSelect1, 0), 2u);
  EXPECT_EQ(get(fld::SifRacPmaControl_transmitLaneSelect3, 0), 1u);

  // Field access: indexes 4 and 16 to 19 only, traced at notice level.
  tev_platform_notice_enabled = 0;
  u32 v = 3;
  // Index 19 maps to transmitLaneSelect3. The access is traced with its value, mode and error
  // code.
  EXPECT_EQ(tev_sif_rac_pma_control_field_access(0, 0, 1, 19, &v, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::SifRacPmaControl_transmitLaneSelect3, 1), 3u);
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "SifRacPmaControl_transmitLaneSelect3[0][0]=3 wr=1 eCode=0"));
  v = 0;
  EXPECT_EQ(tev_sif_rac_pma_control_field_access(0, 0, 1, 19, &v, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(v, 3u);
  watch();
  // Index 5 is refused after one read of the register and before any write. The trace names the
  // write mode.
  EXPECT_EQ(tev_sif_rac_pma_control_field_access(0, 0, 1, 5, &v, 1), ERR_ASIC_SW_INVALID_PARAM);
  EXPECT_EQ(kelfault::calls("asic_reg_read", reg::SifRacPmaControl), 1u);
  EXPECT_EQ(writes_logged(), 0u);
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "tev_sif_rac_pma_control_field_access write"));
  // Index 12 is refused in read mode as well, traced as a read.
  EXPECT_EQ(tev_sif_rac_pma_control_field_access(0, 0, 1, 12, &v, 0), ERR_ASIC_SW_INVALID_PARAM);
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "tev_sif_rac_pma_control_field_access read"));

  v = 1;
  // receiveInvert0 takes 0 or 1. The value 2 is refused with a notice trace and the field keeps 1.
  EXPECT_EQ(tev_sif_rac_pma_control_receive_invert0(0, 0, 1, &v, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::SifRacPmaControl_receiveInvert0, 1), 1u);
  v = 2;
  EXPECT_EQ(tev_sif_rac_pma_control_receive_invert0(0, 0, 1, &v, 1), ERR_ASIC_SW_INVALID_PARAM);
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "tev_sif_rac_pma_control_receive_invert0 write:0x1000"));
  EXPECT_EQ(get(fld::SifRacPmaControl_receiveInvert0, 1), 1u);
}

// ---- Ring multicast ----

TEST_F(SifRac, CopyStripControlKeepsTheOtherFields) {
  // The call zeroes spanStrip and sets both DejaVu checks to 1. Every field listed here keeps its
  // planted value.
  const struct {
    kel_field_ref f;
    u32 v;
  } kept[] = {{fld::SifCopyStripControl_allowSourceCopy, 1},
              {fld::SifCopyStripControl_almostFullThr, 9},
              {fld::SifCopyStripControl_globalToLocalIndex, 6},
              {fld::SifCopyStripControl_penultimateNodeStrip, 1},
              {fld::SifCopyStripControl_spanCopy0, 0xA5}};
  for (const auto& k : kept) put(k.f, k.v);
  put(fld::SifCopyStripControl_spanStrip, 0x77);
  EXPECT_EQ(tev_sif_copystrip_control(0), ERR_ASIC_SW_OK);
  for (const auto& k : kept) EXPECT_EQ(get(k.f), k.v) << k.f.index;
  EXPECT_EQ(get(fld::SifCopyStripControl_spanStrip), 0u);
  EXPECT_EQ(get(fld::SifCopyStripControl_stackCpuDejaVuCheck), 1u);
  EXPECT_EQ(get(fld::SifCopyStripControl_stackDataDejaVuCheck), 1u);
}

TEST_F(SifRac, DestinationVectorsAndCopyMask) {
  using vector_op = tev_status (*)(u32, u32*, u32);
  const struct {
    vector_op op;
    kel_field_ref f;
  } rows[] = {
      {tev_sif_dest_cpu_add_idx_copy_table_access, fld::SifDestCpu0AddIndexCopyTable_addVector},
      {tev_sif_dest_data_add_idx_copy_table_access, fld::SifDestData0AddIndexCopyTable_addVector},
      {tev_sif_dest_cpu_add_idx_strip_table_access, fld::SifDestCpuAddIndexStripTable_addVector},
  };
  // Each table takes a 64-bit vector as two u32 words, low first, in write mode 1. Read mode 0
  // returns the same two words.
  for (const auto& r : rows) {
    u32 v[2] = {0x89ABCDEF, 0x01234567};
    EXPECT_EQ(r.op(0, v, 1), ERR_ASIC_SW_OK);
    EXPECT_EQ(get(r.f), 0x0123456789ABCDEFull);
    u32 back[2] = {};
    EXPECT_EQ(r.op(0, back, 0), ERR_ASIC_SW_OK);
    EXPECT_EQ(back[0], v[0]);
    EXPECT_EQ(back[1], v[1]);
  }
  // Core 1 of a one-core register: nothing is touched.
  watch();
  u32 v[2] = {1, 2};
  // Core 1 of a one-core register returns OK without any write. Core 0 turns {1, 2} into
  // 0x200000001.
  EXPECT_EQ(tev_sif_dest_data_add_idx_strip_table_access(0, 1, v, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(writes_logged(), 0u);
  EXPECT_EQ(tev_sif_dest_data_add_idx_strip_table_access(0, 0, v, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::SifDestDataAddIndexStripTable_addVector), 0x200000001ull);

  tev_platform_notice_enabled = 0;
  // The 64-bit copy mask is stored whole, and the trace prints it in decimal.
  EXPECT_EQ(tev_sif_multicast_copy_table_set(0, 0, 0xFFFFFFFF00000001ull), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::SifMessageMulticastCopyTable_copyMask), 0xFFFFFFFF00000001ull);
  EXPECT_TRUE(vtlog_traced(
      VTLOG_NOTICE, "SifMessageMulticastCopyTable_copyMask [0][0]=18446744069414584321, wr=1 eCode=0"));
  kelfault::fail_nth("asic_reg_write", reg::SifMessageMulticastCopyTable, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  // A failed write is traced with the register, the value and the mode.
  EXPECT_EQ(tev_sif_multicast_copy_table_set(0, 0, 3), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "Failed REG_WRITE_SifMessageMulticastCopyTable[0][0]=3, wr=1"));
}

TEST_F(SifRac, CpuIndexGlobalMapAndLocalRange) {
  const u32 image[2] = {0x00000011, 0x00000021};
  // The same two-word image is written into every entry. Entries 0, 64 and 127 are sampled, with
  // one field expected clear.
  EXPECT_EQ(tev_set_sif_cpuindex_table(0, 0, image), ERR_ASIC_SW_OK);
  for (u32 entry : {0u, 64u, 127u}) {
    SCOPED_TRACE(entry);
    EXPECT_EQ(get(fld::SifCpuIndexTable_cpuCopy0bit0, entry), 1u);
    EXPECT_EQ(get(fld::SifCpuIndexTable_dpuStripbit0, entry), 1u);
    EXPECT_EQ(get(fld::SifCpuIndexTable_cpuCopy0bit4, entry), 1u);
    EXPECT_EQ(get(fld::SifCpuIndexTable_cpuStripbit4, entry), 1u);
    EXPECT_EQ(get(fld::SifCpuIndexTable_dpuCopy0bit0, entry), 0u);
  }
  EXPECT_EQ(tev_set_sif_cpuindex_table(0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);

  // 4095 is the last table entry and 127 the widest local port number; 128 exceeds the field.
  EXPECT_EQ(tev_set_sif_global_to_local_map(0, 0, 4095, 127), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::SifGlobalToLocalPortTable_localPortNumber, 4095), 127u);
  EXPECT_EQ(tev_set_sif_global_to_local_map(0, 0, 5, 128), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  // Past the table, and the every-entry number: refused, nothing written.
  watch();
  // Unlike the RAC accessors, the index is not cut to its low 16 bits, so 0x10005 is refused too.
  // None of the three indexes causes a write.
  for (u32 index : {4096u, 0xFFFFu, 0x10005u})
    EXPECT_EQ(tev_set_sif_global_to_local_map(0, 0, index, 1), ERR_ASIC_SW_PARAM_OUT_OF_BOUND) << index;
  EXPECT_EQ(writes_logged(), 0u);

  EXPECT_EQ(tev_set_aqmRepCmi_localRange(0, 0, 0x3FF), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::AqmRepCmiLocalRange_upperRange), 0x3FFu);
  // A failed write returns the hardware error and traces the value and error code.
  kelfault::fail_nth("asic_reg_write", reg::AqmRepCmiLocalRange, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_set_aqmRepCmi_localRange(0, 0, 1), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_TRUE(
      vtlog_traced(VTLOG_NOTICE, "Failed REG_WRITE_AqmRepCmiLocalRange [0][0] value=0x1 wr=1 eCode=128"));
}

// ---- Messages and credits ----

TEST_F(SifRac, MessageControlSetters) {
  using setter = tev_status (*)(u32, u32, u32, u32*, u32);
  const struct {
    setter op;
    kel_field_ref f;
    u32 max;
  } rows[] = {
      {tev_sif_msg_control_ringSelect, fld::SifMessageControl_ringSelect, 3},
      {tev_sif_msg_control_dropDontStall, fld::SifMessageControl_dropDontStall, 1},
      {tev_sif_msg_control_dejavucheck, fld::SifMessageControl_dejaVuCheck, 1},
      {tev_sif_msg_control_receivebroadcast, fld::SifMessageControl_receiveBroadcast, 1},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.f.index);
    u32 v = r.max;
    // These setters are write-only: mode 1 stores values up to max and refuses max + 1, leaving
    // the field as it was.
    EXPECT_EQ(r.op(0, 0, 0, &v, 1), ERR_ASIC_SW_OK);
    EXPECT_EQ(get(r.f), r.max);
    v = r.max + 1;
    EXPECT_EQ(r.op(0, 0, 0, &v, 1), ERR_ASIC_SW_PARAM);
    EXPECT_EQ(get(r.f), r.max);
    // No read mode: no access, the value left alone.
    watch();
    v = 0xEE;
    EXPECT_EQ(r.op(0, 0, 0, &v, 0), ERR_ASIC_SW_PARAM);
    EXPECT_EQ(accesses_logged(), 0u);
    EXPECT_EQ(v, 0xEEu);
  }
}

// The credit commands build the word from zero. One write is logged and the register is never
// read, so the planted 0x12345 is replaced.
TEST_F(SifRac, CreditCommandsFromZero) {
  put(fld::SifMessageCreditUpdate_credits, 0x12345);
  watch();
  EXPECT_EQ(tev_sif_message_credit_update(0, 0, 3, 0xFFFFF), ERR_ASIC_SW_OK);
  ASSERT_EQ(writes_logged(), 1u);
  EXPECT_EQ(kelfault::calls("asic_reg_read", reg::SifMessageCreditUpdate), 0u);
  EXPECT_EQ(get(fld::SifMessageCreditUpdate_opcode), 2u);
  EXPECT_EQ(get(fld::SifMessageCreditUpdate_queueId), 3u);
  EXPECT_EQ(get(fld::SifMessageCreditUpdate_credits), 0xFFFFFu);
  const u32 whole = word(reg::SifMessageCreditUpdate);
  // credit_wr uses opcode 1 rather than update's opcode 2, so the whole word changes.
  EXPECT_EQ(tev_sif_message_credit_wr(0, 0, 1, 5), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::SifMessageCreditUpdate_opcode), 1u);
  EXPECT_EQ(get(fld::SifMessageCreditUpdate_credits), 5u);
  EXPECT_NE(word(reg::SifMessageCreditUpdate), whole);

  watch();
  // Queue 4, credits of 0x100000 (one past 0xFFFFF) and a watermark of 128 are all too wide, and
  // none of them writes.
  EXPECT_EQ(tev_sif_message_credit_wr(0, 0, 4, 1), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(tev_sif_message_credit_update(0, 0, 0, 0x100000), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(tev_sif_message_tx_watermark(0, 0, 128), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(writes_logged(), 0u);
  EXPECT_EQ(tev_sif_message_tx_watermark(0, 0, 127), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::SifMessageTxWaterMark_msgTxWaterMark), 127u);

  plant(fld::SifMessageStatus_availableCredits, 0xABCDE, 3);
  u32 credits = 0;
  // Available credits come from the status entry of the given queue.
  EXPECT_EQ(tev_sif_message_credit_rd(0, 0, 3, &credits), ERR_ASIC_SW_OK);
  EXPECT_EQ(credits, 0xABCDEu);
  // A queue past the four is refused by the access layer.
  EXPECT_EQ(tev_sif_message_credit_rd(0, 0, 4, &credits), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(credits, 0xABCDEu);
}

// ---- Exceptions and segment buffers ----

TEST_F(SifRac, EnablesChangeOnlyTheirBit) {
  // All enable bits but bit 0 are written whole. Setting ballot_done then sets only bit 0, giving
  // 0x03FFFFFF.
  u32 all = 0x03FFFFFE;
  EXPECT_EQ(tev_sif_exception_interrupt_a8(0, 0, 0, &all, 1), ERR_ASIC_SW_OK);
  u32 v = 1;
  EXPECT_EQ(tev_sif_exception_interrupt_a8_ballot_done(0, 0, 0, &v, 1), ERR_ASIC_SW_OK);
  u32 back = 0;
  EXPECT_EQ(tev_sif_exception_interrupt_a8(0, 0, 0, &back, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(back, 0x03FFFFFFu);
  v = 0;
  // Clearing this enable clears only bit 22: 0x03FFFFFF becomes 0x03BFFFFF.
  EXPECT_EQ(tev_sif_exception_interrupt_a8_sif_segment_buffer_linked_list_init_done_1(0, 0, 0, &v, 1),
            ERR_ASIC_SW_OK);
  EXPECT_EQ(word(reg::SifExceptionIntEnableA8), 0x03BFFFFFu);

  v = 1;
  // The B8 speed-change enable is bit 4 alone, so the word reads 0x10.
  EXPECT_EQ(tev_sif_exception_interrupt_b8_speed_change(0, 0, 0, &v, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(word(reg::SifExceptionIntEnableB8), 0x10u);

  // Fill and drain enables are per buffer entry: buffer 1's fill leaves buffer 0 and buffer 1's
  // drain at 0. Buffer 2 is refused.
  EXPECT_EQ(tev_sif_segment_linked_list_fill_enable(0, 0, 1, &v, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::SifSegmentLinkedListBufferInfo_fillEn, 1), 1u);
  EXPECT_EQ(get(fld::SifSegmentLinkedListBufferInfo_fillEn, 0), 0u);
  EXPECT_EQ(get(fld::SifSegmentLinkedListBufferInfo_drainEn, 1), 0u);
  EXPECT_EQ(tev_sif_segment_linked_list_drain_enable(0, 0, 0, &v, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::SifSegmentLinkedListBufferInfo_drainEn, 0), 1u);
  EXPECT_EQ(tev_sif_segment_linked_list_drain_enable(0, 0, 2, &v, 1), ERR_ASIC_SW_PARAM);
}

TEST_F(SifRac, DecoderSkipsTheIllegalConfigurationAndTheReservedWords) {
  // With all 26 bits pending, every record word reads 1 except words 18 to 21, which keep the 0xEE
  // sentinel and are never written.
  poke(reg::SifExceptionInterruptA8, 0, 0, 0x03FFFFFF);
  sif_exception_a8 rec;
  std::fill_n(&rec.sifBallotDone, sizeof rec / sizeof(u32), 0xEEu);
  EXPECT_EQ(tev_sif_read_sif_exception_interrupt_a8(0, 0, 0, &rec), ERR_ASIC_SW_OK);
  const u32* w = &rec.sifBallotDone;
  for (u32 i = 0; i < 29; ++i) EXPECT_EQ(w[i], i >= 18 && i <= 21 ? 0xEEu : 1u) << i;

  // Only the ballot's illegal configuration (bit 1) and the spill of buffer 1 (bit 20) pending.
  poke(reg::SifExceptionInterruptA8, 0, 0, 0x00100002);
  std::fill_n(&rec.sifBallotDone, sizeof rec / sizeof(u32), 0xEEu);
  EXPECT_EQ(tev_sif_read_sif_exception_interrupt_a8(0, 0, 0, &rec), ERR_ASIC_SW_OK);
  for (u32 i = 0; i < 29; ++i) {
    const u32 want = i >= 18 && i <= 21 ? 0xEEu : i == 23 ? 1u : 0u;
    EXPECT_EQ(w[i], want) << i;
  }
  // Read only: the flags stay pending.
  EXPECT_EQ(word(reg::SifExceptionInterruptA8), 0x00100002u);
  kelfault::fail_nth("asic_reg_read", reg::SifExceptionInterruptA8, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  // A failed read leaves the record from the previous decode.
  EXPECT_EQ(tev_sif_read_sif_exception_interrupt_a8(0, 0, 0, &rec), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(rec.sifSegmentBuffer1LinkedListSpill, 1u);
}

// ---- GPIO pins ----

TEST_F(SifRac, GpioPins) {
  put(fld::BspGpioReg_interruptRiseEdgeEn, 1, 7);
  plant(fld::BspGpioReg_inputData, 1, 7);
  u32 v = 1;
  // The per-field GPIO writes leave the planted rise-edge enable alone.
  EXPECT_EQ(tev_sif_serdes_bsp_gpio_output_en(0, 0, 7, &v, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev_sif_serdes_bsp_gpio_output_data(0, 0, 7, &v, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::BspGpioReg_interruptRiseEdgeEn, 7), 1u);
  EXPECT_EQ(get(fld::BspGpioReg_outputEn, 7), 1u);
  EXPECT_EQ(get(fld::BspGpioReg_outputData, 7), 1u);
  v = 0;
  EXPECT_EQ(tev_sif_serdes_bsp_gpio_input_data(0, 0, 7, &v, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(v, 1u);

  // The input level is read only: refused, the pin written back unchanged.
  const u32 before = word(reg::BspGpioReg, 7);
  watch();
  v = 0;
  EXPECT_EQ(tev_sif_serdes_bsp_gpio_input_data(0, 0, 7, &v, 1), ERR_ASIC_SW_ACCESS_FLAG);
  EXPECT_EQ(writes_logged(), 1u);
  EXPECT_EQ(word(reg::BspGpioReg, 7), before);

  sif_serdes_gpio_pin pin{};
  // Read mode 0 fills the whole pin record from the entry.
  EXPECT_EQ(tev_sif_serdes_bsp_gpio_reg(0, 0, 7, &pin, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(pin.inputData, 1u);
  EXPECT_EQ(pin.interruptRiseEdgeEn, 1u);
  EXPECT_EQ(pin.outputEn, 1u);

  // A wide PWM limit is refused while the other five fields are written.
  pin = {0, 1, 1, 0, 0, 0, 0x4000};
  EXPECT_EQ(tev_sif_serdes_bsp_gpio_reg(0, 0, 7, &pin, 1), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(get(fld::BspGpioReg_interruptFallEdgeEn, 7), 1u);
  EXPECT_EQ(get(fld::BspGpioReg_interruptLevelEn, 7), 1u);
  EXPECT_EQ(get(fld::BspGpioReg_interruptRiseEdgeEn, 7), 0u);
  EXPECT_EQ(get(fld::BspGpioReg_outputEn, 7), 0u);
  EXPECT_EQ(get(fld::BspGpioReg_pwmCountLimitVal, 7), 0u);
  EXPECT_EQ(get(fld::BspGpioReg_inputData, 7), 1u);

  // Pin 72 is past the table in both the whole-pin and the per-field accessors.
  EXPECT_EQ(tev_sif_serdes_bsp_gpio_reg(0, 0, 72, &pin, 1), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(tev_sif_serdes_bsp_gpio_output_en(0, 0, 72, &v, 0), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
}

}  // namespace
