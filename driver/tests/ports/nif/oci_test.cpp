// OCI ports: frame header, slowdown mask, control set-up, port maps, soft reset.
#include "ports/ports_fixture.h"

namespace {

using zemsim_test::write;

// Every field gets a distinct nonzero value except selfNtwrkPortRangeCore1En, so a test can see
// which entry received the configuration and that nothing reached the others; a binding of 2 fits
// its field, while 4 is refused further down.
oci_control_config full_config() {
  oci_control_config c{};
  c.ociFrameDA = 0x0000112233445566ull;
  c.ociFrameSA = 0x0000AABBCCDDEEFFull;
  c.fwdOciSourceMacNum = 9;
  c.ociEn = 1;
  c.ociNifBinding = 2;
  c.ociOnDemandTransmitEn = 1;
  c.ociSelfNtwrkPortRangeEndCore0 = 47;
  c.ociSelfNtwrkPortRangeEndCore1 = 40;
  c.ociSelfNtwrkPortRangeStartCore0 = 1;
  c.ociSelfNtwrkPortRangeStartCore1 = 2;
  c.rxOciMergeEn = 1;
  c.selfNtwrkPortRangeCore0En = 1;
  c.selfNtwrkPortRangeCore1En = 0;
  c.txOciConfig = 3;
  c.txOciFrameType = 5;
  c.txOciPeriodicTimer = 0xBEEF;
  c.core0PortNumRangeStart = 3;
  c.core0PortNumRangeEnd = 100;
  c.core1PortNumRangeStart = 4;
  c.core1PortNumRangeEnd = 127;
  return c;
}

class Oci : public Ports {};

// Ports 54 to 57 select control entries 0 to 3, and any other port, such as 60 or 0, selects entry
// 0. Only that entry and the squelch bit of its port (54 plus the entry) are written; the frame
// addresses sit in single registers and are written for every port.
TEST_F(Oci, ControlConfigAddressesTheOciIndex) {
  const struct {
    u32 port;
    u32 entry;
  } rows[] = {{54, 0}, {56, 2}, {57, 3}, {60, 0}, {0, 0}};
  const oci_control_config c = full_config();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.port);
    // Cleared per row so an entry written by an earlier row cannot pass for this row's entry.
    zemsim_test::reset();
    ASSERT_EQ(tev_nif_oci_control_config(0, 1, row.port, &c), ERR_ASIC_SW_OK);
    EXPECT_EQ(get(fld::NifOciFrameDA_ociFrameDA), c.ociFrameDA);
    EXPECT_EQ(get(fld::NifOciFrameSA_ociFrameSA), c.ociFrameSA);
    for (u32 e = 0; e < 4; ++e) {
      const bool mine = e == row.entry;
      EXPECT_EQ(get(fld::NifOciControl_ociNifBinding, e), mine ? 2u : 0u) << e;
      EXPECT_EQ(get(fld::NifOciControl_txOciPeriodicTimer, e), mine ? 0xBEEFu : 0u) << e;
      EXPECT_EQ(get(fld::NifOciControl_fwdOciSourceMacNum, e), mine ? 9u : 0u) << e;
      EXPECT_EQ(get(fld::NifOciMoreControl_core0PortNumRangeEnd, e), mine ? 100u : 0u) << e;
      EXPECT_EQ(get(fld::NifOciMoreControl_core1PortNumRangeEnd, e), mine ? 127u : 0u) << e;
      EXPECT_EQ(get(fld::NifRxPortMap_squelchEn, 54 + e), mine ? 1u : 0u) << e;
    }
  }
}

// coreEnable of entry 100 is set beforehand to show that filling the map writes only the rxPortNum
// field of each entry. The rows sample the map: entries 0 and 47 hold their own number, 48 holds
// 0, 100 holds 4 and the last entry, 191, holds 47.
TEST_F(Oci, ControlConfigFillsTheCore0PortMap) {
  put(fld::NifOciPortMapForCore0_coreEnable, 1, 100);
  const oci_control_config c = full_config();
  ASSERT_EQ(tev_nif_oci_control_config(0, 0, 55, &c), ERR_ASIC_SW_OK);
  const struct {
    u32 entry;
    u64 port;
  } rows[] = {{0, 0}, {47, 47}, {48, 0}, {100, 4}, {191, 47}};
  for (const auto& row : rows)
    EXPECT_EQ(get(fld::NifOciPortMapForCore0_rxPortNum, row.entry), row.port) << row.entry;
  EXPECT_EQ(get(fld::NifOciPortMapForCore0_coreEnable, 100), 1u) << "kept";
}

// A binding of 4 does not fit its field, so the call returns the width error after the two address
// writes and before any write to the control, range, port-map or receive-map registers; entry 100
// of the map stays 0 where a valid set-up writes 4.
TEST_F(Oci, ValueWiderThanItsFieldStopsAfterTheAddresses) {
  oci_control_config c = full_config();
  c.ociNifBinding = 4;
  EXPECT_EQ(tev_nif_oci_control_config(0, 0, 56, &c), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(get(fld::NifOciFrameDA_ociFrameDA), c.ociFrameDA);
  EXPECT_EQ(get(fld::NifOciFrameSA_ociFrameSA), c.ociFrameSA);
  for (u16 r : {reg::NifOciControl, reg::NifOciMoreControl, reg::NifOciPortMapForCore0, reg::NifRxPortMap})
    EXPECT_EQ(kelfault::calls("asic_reg_write", r) + kelfault::calls("asic_reg_field_write", r), 0u) << r;
  EXPECT_EQ(get(fld::NifOciPortMapForCore0_rxPortNum, 100), 0u);
}

TEST_F(Oci, ControlConfigFailures) {
  const oci_control_config c = full_config();
  watch();
  EXPECT_EQ(tev_nif_oci_control_config(0, 0, 54, nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(accesses_logged(), 0u);

  // Both address writes are made; a failure of either ends the set-up there.
  watch();
  // The first destination-address write fails: the source-address write still runs once, the
  // control register is never written, and the destination failure is returned.
  kelfault::fail_nth("asic_reg_field_write", reg::NifOciFrameDA, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_nif_oci_control_config(0, 0, 54, &c), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(kelfault::calls("asic_reg_field_write", reg::NifOciFrameSA), 1u);
  EXPECT_EQ(kelfault::calls("asic_reg_write", reg::NifOciControl), 0u);

  // The port map is written even when the range entry failed, then the set-up stops.
  watch();
  kelfault::fail_nth("asic_reg_write", reg::NifOciMoreControl, 1, ERR_ASIC_SW_PARAM);
  kelfault::fail_nth("asic_reg_field_write", reg::NifOciPortMapForCore0, 5, ERR_ASIC_HW_DEVICE_ACCESS);
  // Statuses combine by bitwise OR: the range failure and the fifth map-entry failure both appear
  // in the result, the map loop still covers all 192 entries, and the receive port map is then
  // skipped.
  EXPECT_EQ(tev_nif_oci_control_config(0, 0, 54, &c), ERR_ASIC_SW_PARAM | ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(kelfault::calls("asic_reg_field_write", reg::NifOciPortMapForCore0), 192u);
  EXPECT_EQ(kelfault::calls("asic_reg_field_write", reg::NifRxPortMap), 0u);

  // A map whose size cannot be read: that status in place of the loop's.
  watch();
  // The map's entry count cannot be read, so no map entry is written and that read's status is
  // returned.
  kelfault::fail_nth("asic_get_reg_num_entries", reg::NifOciPortMapForCore0, 1, ERR_ASIC_SW_REG_INVALID);
  EXPECT_EQ(tev_nif_oci_control_config(0, 0, 54, &c), ERR_ASIC_SW_REG_INVALID);
  EXPECT_EQ(kelfault::calls("asic_reg_field_write", reg::NifOciPortMapForCore0), 0u);
}

TEST_F(Oci, HeaderMaskAndFifoMaps) {
  // With the fourth and fifth arguments 0 the word holds only 0x3000000; the fourth argument lands
  // at bit 16 and the fifth in the low 16 bits.
  EXPECT_EQ(tev_nif_oci_frame_header_fields(0, 0, 48, 0, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(word(reg::NifOciFrameHeaderFields), 0x3000000u);
  EXPECT_EQ(tev_nif_oci_frame_header_fields(0, 0, 48, 2, 0x88B5), ERR_ASIC_SW_OK);
  EXPECT_EQ(word(reg::NifOciFrameHeaderFields), 0x3000000u | 2u << 16 | 0x88B5u);
  // A version that does not fit stays 0; the rest is written.
  EXPECT_EQ(tev_nif_oci_frame_header_fields(0, 0, 48, 16, 0x88B5), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(word(reg::NifOciFrameHeaderFields), 0x3000000u | 0x88B5u);

  // All-ones in both masks fill the 48-bit slowdown field; a third argument of 0x10000 needs 17
  // bits and is refused.
  EXPECT_EQ(tev_nif_oci_switchlinks_en(0, 0, 0xFFFFFFFF, 0xFFFF), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::NifOciFrameSwitchlinksEn_ntwrkPortSlowdownEn), 0xFFFFFFFFFFFFull);
  EXPECT_EQ(tev_nif_oci_switchlinks_en(0, 0, 0, 0x10000), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);

  // Both port-map operations make the same single write: entry 56 of NifTxAqmPortMap with the
  // value unchanged.
  for (auto op : {tev_nif_oci_tx_aqm_portmap_set, tev_nif_oci_tx_portmap_set}) {
    zemsim_test::reset();
    EXPECT_EQ(op(0, 0, 56, 0x2A), ERR_ASIC_SW_OK);
    EXPECT_EQ(zemsim_test::words(),
              (std::vector<std::pair<u32, u32>>{{addr(reg::NifTxAqmPortMap, 0, 0, 56), 0x2A}}));
  }
}

TEST_F(Oci, SoftResetPulses) {
  const u32 a = addr(reg::NifPortResetControl);
  const u32 oci_bits = 0xF << 23;  // ociPortReset in word 0
  // 0x12345 has no bit in 23 to 26, so keep stays 0x12345 and shows that bits outside the reset
  // field are written back as read.
  const u32 keep = 0x12345 & ~oci_bits;
  // One port: the others' bits as read, its own set then cleared.
  poke(reg::NifPortResetControl, 0, 0, keep | 0xD << 23);
  watch();
  // Port 55 is bit 24: with 0xD planted the pulse writes 0xD | 0x2 = 0xF, then clears only that
  // bit, back to 0xD.
  EXPECT_EQ(tev_nif_mac_oci_soft_reset(0, 0, 0, 55, 1), ERR_ASIC_SW_OK);
  EXPECT_TRUE(zemsim_test::log_has_in_order({write(a, keep | 0xF << 23), write(a, keep | 0xD << 23)}));
  // Ports outside 54 to 57 stand for port 54; all four: 0xF then 0.
  poke(reg::NifPortResetControl, 0, 0, keep | 0x2 << 23);
  // Port 70 counts as port 54, bit 23: 0x2 becomes 0x3 and then 0x2 again, so the word ends as it
  // began.
  EXPECT_EQ(tev_nif_mac_oci_soft_reset(0, 0, 0, 70, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(word(reg::NifPortResetControl), keep | 0x2 << 23);
  watch();
  // With the last argument 0 all four bits are pulsed whatever the port: 0xF, then 0, the kept
  // bits unchanged.
  EXPECT_EQ(tev_nif_mac_oci_soft_reset(0, 0, 0, 55, 0), ERR_ASIC_SW_OK);
  EXPECT_TRUE(zemsim_test::log_has_in_order({write(a, keep | 0xF << 23), write(a, keep)}));
}

// Each failure ends the reset with one error-level trace naming port 56 as port 2 of core 1.
// writes counts the field writes made, the failing one included: a failed read makes none. With
// the last argument 0 a first-write failure is traced with a different text from the single-port
// one.
TEST_F(Oci, SoftResetFailuresAreTraced) {
  const struct {
    u32 single;
    const char* op;
    unsigned nth;
    unsigned writes;  // field writes made
    const char* text;
  } rows[] = {
      {1, "asic_reg_field_read", 1, 0, "TEV OCI: read portResetFailed for port 2 asic 0 core 1, "},
      {1, "asic_reg_field_write", 1, 1, "TEV OCI: write 1 << portResetFailed for port 2 asic 0 core 1, "},
      {1, "asic_reg_field_write", 2, 2, "TEV OCI: write 1 << portResetFailed for port 2 asic 0 core 1, "},
      {0, "asic_reg_field_write", 1, 1,
       "TEV OCI: write ZEMRA_VK_NIF_OCI_PORT_RESETFailed for port 2 asic 0 core 1, "},
      {0, "asic_reg_field_write", 2, 2, "TEV OCI: write 1 << portResetFailed for port 2 asic 0 core 1, "},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    vtlog_clear();
    watch();
    kelfault::fail_nth(row.op, reg::NifPortResetControl, row.nth, ERR_ASIC_HW_DEVICE_ACCESS);
    EXPECT_EQ(tev_nif_mac_oci_soft_reset(0, 1, 0, 56, row.single), ERR_ASIC_HW_DEVICE_ACCESS);
    EXPECT_EQ(kelfault::calls("asic_reg_field_write", reg::NifPortResetControl), row.writes);
    const auto records = vtlog_records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].text, row.text);
    EXPECT_EQ(records[0].level, VTLOG_ERROR);
  }
}

}  // namespace
