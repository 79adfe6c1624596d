// Security engine: packet-format checks, flex selects, TCAM entries, counter
// widths and the ICV-insertion state.
#include "ports/ports_fixture.h"
#include "ports/sec/sec_internal.h"

namespace {

// Fixture for the security engine's table helpers. has_tcams gates the TCAM tests on whether the
// egress TCAM exists.
class SecTables : public Ports {
 protected:
  static bool has_tcams() { return has(reg::SecEgressTcam); }
};

TEST_F(SecTables, PacketFormatChecks) {
  // The check register spans several words; all ones beforehand lets the all-zero configuration
  // prove that every word is rebuilt.
  const u32 words = this->words(reg::SecPacketFormatCheckControl);
  for (u32 w = 0; w < words; ++w) poke(reg::SecPacketFormatCheckControl, 0, w, 0xFFFFFFFF);
  sec_packet_format_check checks{};
  EXPECT_EQ(_tev_sec_packet_format_check_set(0, &checks), ERR_ASIC_SW_OK);
  for (u32 w = 0; w < words; ++w) EXPECT_EQ(word(reg::SecPacketFormatCheckControl, 0, w), 0u) << w;

  // Element d * 24 + c * 4 + i reaches the field of its check, direction and instance.
  const struct {
    u32 element;
    kel_field_ref field;
  } rows[] = {
      {0, fld::SecPacketFormatCheckControl_l2HeaderCheckDisableOutbound0},
      {7, fld::SecPacketFormatCheckControl_l3HeaderCheckDisableOutbound3},
      {13, fld::SecPacketFormatCheckControl_l4PayLoadCheckDisableOutbound1},
      {23, fld::SecPacketFormatCheckControl_l4OffsetCheckDisableOutbound3},
      {24, fld::SecPacketFormatCheckControl_l2HeaderCheckDisableInbound0},
      {34, fld::SecPacketFormatCheckControl_l4HeaderCheckDisableInbound2},
      {42, fld::SecPacketFormatCheckControl_l3OffsetCheckDisableInbound2},
      {47, fld::SecPacketFormatCheckControl_l4OffsetCheckDisableInbound3},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.element);
    // Reset for each row, so exactly one element is set.
    checks = {};
    checks.disable[r.element] = 1;
    EXPECT_EQ(_tev_sec_packet_format_check_set(0, &checks), ERR_ASIC_SW_OK);
    EXPECT_EQ(get(r.field), 1u);
    // The single set bit is the whole register.
    u32 ones = 0;
    // Sums the set bits over all words: a flag must not reach a second field.
    for (u32 w = 0; w < words; ++w) ones += __builtin_popcount(word(reg::SecPacketFormatCheckControl, 0, w));
    EXPECT_EQ(ones, 1u);
  }
  // A flag past its field's width is ORed into the result; the image is still written.
  checks = {};
  // A 2 does not fit a one-bit field. The call reports the width error but still writes the image,
  // with element 25 set.
  checks.disable[24] = 2;
  checks.disable[25] = 1;
  EXPECT_EQ(_tev_sec_packet_format_check_set(0, &checks), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(get(fld::SecPacketFormatCheckControl_l2HeaderCheckDisableInbound1), 1u);
  // A null argument is refused before any register access.
  watch();
  EXPECT_EQ(_tev_sec_packet_format_check_set(0, nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(accesses_logged(), 0u);
}

TEST_F(SecTables, FlexSelects) {
  // All ones beforehand. The mask check below shows that every bit above the 18 select bits ends
  // at 0.
  poke(reg::SecFdFlexFields, 0, 0, 0xFFFFFFFF);
  EXPECT_EQ(_tev_sec_fd_flex_fields_set(0, &sec::kFlexSelects), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::SecFdFlexFields_wanMacSecOffsetByteSelect), 3u);
  EXPECT_EQ(get(fld::SecFdFlexFields_wanMacSecOffsetWordSelect), 0u);
  EXPECT_EQ(get(fld::SecFdFlexFields_backTrackByteSectagByteSelect), 4u);
  EXPECT_EQ(get(fld::SecFdFlexFields_backTrackByteSectagWordSelect), 3u);
  EXPECT_EQ(get(fld::SecFdFlexFields_subPortByteSelect), 1u);
  EXPECT_EQ(get(fld::SecFdFlexFields_subPortWordSelect), 0u);
  EXPECT_EQ(word(reg::SecFdFlexFields) & ~0x3FFFFu, 0u) << "built from zero";
  EXPECT_EQ(_tev_sec_fd_flex_fields_set(0, nullptr), ERR_ASIC_SW_NULL_PARAM);
}

TEST_F(SecTables, TcamEntriesMatchOneKey) {
  if (!has_tcams()) {
    // Without the TCAMs the write reports REG_INVALID before any entry is considered.
    EXPECT_EQ(_tev_sec_egress_tcam_write(0, 1, 0x12, 0x805), ERR_ASIC_SW_REG_INVALID);
    GTEST_SKIP() << "the security TCAMs are absent";
  }
  // Entry 2047 is the last egress entry; 2048 is refused below.
  EXPECT_EQ(_tev_sec_egress_tcam_write(0, 2047, 0x12, 0x805), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::SecEgressTcam_subPortIdY, 2047), 0x12u);
  // X is the complement of Y within the field: 0x12 in 8 bits gives 0xED, and 0x005 in 11 bits
  // gives 0x7FA.
  EXPECT_EQ(get(fld::SecEgressTcam_subPortIdX, 2047), 0xEDu);
  EXPECT_EQ(get(fld::SecEgressTcam_portSakIdxY, 2047), 0x005u);
  EXPECT_EQ(get(fld::SecEgressTcam_portSakIdxX, 2047), 0x7FAu);

  // Each row gives the Y and X words expected for each 32-bit half of the SCI; the high half comes
  // from the upper 32 bits.
  const struct {
    u64 sci;
    u32 lo_y, lo_x, hi_y, hi_x;
  } rows[] = {
      {0, 0xFFFFFFFF, 0, 0xFFFFFFFF, 0},
      {(u64{1} << 32) | 2, 2, ~2u, 1, ~1u},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.sci);
    // All eight words of the entry start at all ones, so the zero word 0 proves the entry is built
    // from zero.
    for (u32 w = 0; w < 8; ++w) poke(reg::SecIngressTcam, 511, w, 0xFFFFFFFF);
    EXPECT_EQ(_tev_sec_ingress_tcam_write(0, 511, 0x123, r.sci), ERR_ASIC_SW_OK);
    EXPECT_EQ(get(fld::SecIngressTcam_subPortIdY, 511), 0x123u);
    // 0x123 in the 11-bit ingress sub-port field has the complement 0x6DC.
    EXPECT_EQ(get(fld::SecIngressTcam_subPortIdX, 511), 0x6DCu);
    EXPECT_EQ(get(fld::SecIngressTcam_sciLoY, 511), r.lo_y);
    EXPECT_EQ(get(fld::SecIngressTcam_sciLoX, 511), r.lo_x);
    EXPECT_EQ(get(fld::SecIngressTcam_sciHiY, 511), r.hi_y);
    EXPECT_EQ(get(fld::SecIngressTcam_sciHiX, 511), r.hi_x);
    EXPECT_EQ(word(reg::SecIngressTcam, 511, 0), 0u) << "built from zero";
  }
  // Past the table, or the every-entry number: refused, nothing written.
  watch();
  EXPECT_EQ(_tev_sec_egress_tcam_write(0, 2048, 1, 1), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(_tev_sec_egress_tcam_write(0, 0xFFFFFFFFu, 1, 1), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(_tev_sec_ingress_tcam_write(0, 0xFFFFFFFFu, 1, 1), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(writes_logged(), 0u);
}

TEST_F(SecTables, CounterWidths) {
  tev_status (*const ops[])(u32, u8*) = {
      tev_SecStatisticsTable_getcount0_size, tev_SecStatisticsTable_getcount1_size,
      tev_SecStatisticsTable_getcount2_size, tev_SecStatisticsTable_getcount3_size,
      tev_SecStatisticsTable_getcount4_size, tev_SecStatisticsTable_getcount5_size,
      tev_SecStatisticsTable_getcount6_size, tev_SecStatisticsTable_getcount7_size,
  };
  const u8 vk[] = {25, 25, 25, 25, 25, 24, 38, 44};
  for (size_t n = 0; n < std::size(ops); ++n) {
    SCOPED_TRACE(n);
    // 0xEE is a sentinel: a call that returned OK without storing would fail the VK comparison.
    u8 bits = 0xEE;
    EXPECT_EQ(ops[n](0, &bits), ERR_ASIC_SW_OK);
    // The bit widths are checked only on VK; the other variants need only return OK.
    if (kVariant == variant::VK) {
      EXPECT_EQ(bits, vk[n]);
    }
    EXPECT_EQ(ops[n](0, nullptr), ERR_ASIC_SW_NULL_PARAM);
  }
}

TEST_F(SecTables, IcvInsertionState) {
  // The flag is 1 only when both the EPF word and the RWE adjustment are 1.
  const struct {
    const char* name;
    u32 epf_word, adjust;
    u16 failing_reg;
    tev_status status;
    u32 on;
  } rows[] = {
      {"both set", 1, 1, 0, ERR_ASIC_SW_OK, 1},
      {"adjustment off", 1, 0, 0, ERR_ASIC_SW_OK, 0},
      {"EPF off", 0, 1, 0, ERR_ASIC_SW_OK, 0},
      {"EPF read fails: nothing stored", 1, 1, reg::EpfDisableICVInsertion, ERR_ASIC_HW_DEVICE_ACCESS, 0xEE},
      {"RWE read fails: the EPF word stays", 1, 0, reg::RweConfig, ERR_ASIC_HW_DEVICE_ACCESS, 1},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    poke(reg::EpfDisableICVInsertion, 0, 0, r.epf_word);
    // put after poke, because the adjustment lives in a different register from the EPF word.
    put(fld::RweConfig_adjustForIcvDisable, r.adjust);
    // Clears any armed failure from the previous row.
    kelfault::reset();
    if (r.failing_reg == reg::EpfDisableICVInsertion)
      kelfault::fail_nth("asic_reg_read", r.failing_reg, 1, ERR_ASIC_HW_DEVICE_ACCESS);
    if (r.failing_reg == reg::RweConfig)
      kelfault::fail_nth("asic_reg_field_read", r.failing_reg, 1, ERR_ASIC_HW_DEVICE_ACCESS);
    u32 on = 0xEE;
    EXPECT_EQ(tev_macsec_get_epf_disable_icv_insertion(0, 0, &on), r.status);
    EXPECT_EQ(on, r.on);
  }
  EXPECT_EQ(tev_macsec_get_epf_disable_icv_insertion(0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
  watch();
  // The bypass enable succeeds without any register access.
  EXPECT_EQ(tev_macsec_set_msc_bypass_enable(), ERR_ASIC_SW_OK);
  EXPECT_EQ(accesses_logged(), 0u);
}

}  // namespace
