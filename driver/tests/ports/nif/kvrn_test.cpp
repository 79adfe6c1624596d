// KVRN MAC resets, enables and top-file settings, NIF extra-MAC controls and
// NRU port numbers. The KVRN register files exist in the VN database only;
// elsewhere the same operations meet 0x10.
#include "ports/ports_fixture.h"
#include "regdb_families.h"

namespace {

// Fixture for the KVRN tests; each test branches on the build variant, since the KVRN register
// files exist only in the VN database.
class Kvrn : public Ports {
 protected:
  // True only when the tests are built for the VN variant.
  static bool vn() { return kVariant == variant::VN; }
};

// The eight top-file reset vectors, listed in the order the hard reset writes them; the failure
// loop in HardResetHoldsAndReleasesOnePort checks that order one write at a time.
const kel_field_ref kHardOrder[] = {
    fld::NifKvrnKvrntopRegfile_rxPcsLogicRst, fld::NifKvrnKvrntopRegfile_rxPcsSlaveRst,
    fld::NifKvrnKvrntopRegfile_rxMacLogicRst, fld::NifKvrnKvrntopRegfile_rxMacSlaveRst,
    fld::NifKvrnKvrntopRegfile_txMacLogicRst, fld::NifKvrnKvrntopRegfile_txMacSlaveRst,
    fld::NifKvrnKvrntopRegfile_txPcsLogicRst, fld::NifKvrnKvrntopRegfile_txPcsSlaveRst,
};

TEST_F(Kvrn, HardResetHoldsAndReleasesOnePort) {
  if (!vn()) {
    // Off VN, both hold and release fail; the log is cleared first so the trace checked after the
    // release comes from that call alone.
    EXPECT_EQ(tev_nif_kvrn_mac_hard_reset(0, 0, 5, 1), ERR_ASIC_SW_REG_INVALID);
    vtlog_clear();
    EXPECT_EQ(tev_nif_kvrn_mac_hard_reset(0, 1, 5, 0), ERR_ASIC_SW_REG_INVALID);
    EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, ": TxPremSel Failed for port 5 asic 0 core 1, "));
    return;
  }
  // Holding port 5 sets bit 5 (0x020) in all eight vectors; the release clears it and then writes
  // the three transmit settings for port 5.
  EXPECT_EQ(tev_nif_kvrn_mac_hard_reset(0, 0, 5, 1), ERR_ASIC_SW_OK);
  for (const auto& f : kHardOrder) EXPECT_EQ(get(f), 0x020u) << f.index;
  EXPECT_EQ(tev_nif_kvrn_mac_hard_reset(0, 0, 5, 0), ERR_ASIC_SW_OK);
  for (const auto& f : kHardOrder) EXPECT_EQ(get(f), 0u) << f.index;
  EXPECT_EQ(get(fld::NifKvrnMactx1portRegfile_TxPremSel, 5), 1u);
  EXPECT_EQ(get(fld::NifKvrnMactx1portRegfile_TxCrcOvrWr, 5), 0u);
  EXPECT_EQ(get(fld::NifKvrnMactx1portRegfile_TxTuaWrThres, 5), 8u);

  // The order: the vector whose write fails keeps its value, the others move.
  for (size_t k = 0; k < std::size(kHardOrder); ++k) {
    SCOPED_TRACE(k);
    // Every vector starts at 0x800 (port 11 held), so a vector that was written reads 0x820 (bit 5
    // ORed in), while the one whose write failed stays at 0x800.
    for (const auto& f : kHardOrder) put(f, 0x800);
    kelfault::fail_nth("asic_reg_field_write", reg::NifKvrnKvrntopRegfile, static_cast<unsigned>(k + 1),
                       ERR_ASIC_HW_DEVICE_ACCESS);
    EXPECT_EQ(tev_nif_kvrn_mac_hard_reset(0, 0, 5, 1), ERR_ASIC_HW_DEVICE_ACCESS);
    // Vectors after the failing one are written as well: the hard reset goes on past a failed
    // write and returns the error at the end.
    for (size_t i = 0; i < std::size(kHardOrder); ++i)
      EXPECT_EQ(get(kHardOrder[i]), i == k ? 0x800u : 0x820u) << i;
  }

  // On release only the transmit settings count.
  watch();
  // With every top-file read failing, the release still returns success, yet no vector is written.
  kelfault::fail_always("asic_reg_field_read", reg::NifKvrnKvrntopRegfile, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_nif_kvrn_mac_hard_reset(0, 0, 5, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(kelfault::calls("asic_reg_field_write", reg::NifKvrnKvrntopRegfile), 0u)
      << "a vector whose read failed is not written";
  kelfault::reset();
  vtlog_clear();
  // The second write to the one-port transmit file is TxCrcOvrWr; a count of exactly 2 shows that
  // TxTuaWrThres is not attempted after it fails.
  kelfault::fail_nth("asic_reg_field_write", reg::NifKvrnMactx1portRegfile, 2, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_nif_kvrn_mac_hard_reset(0, 2, 5, 0), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(kelfault::calls("asic_reg_field_write", reg::NifKvrnMactx1portRegfile), 2u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, ": TxCrcOvrWr Failed for port 5 asic 0 core 2, "));
}

// Each row pairs a per-port reset with the vectors it writes, in the order it writes them.
TEST_F(Kvrn, PerPortResetsInTheirOrders) {
  using op = tev_status (*)(u32, u32, u32, u32);
  const struct {
    const char* what;
    op reset;
    std::vector<kel_field_ref> order;
  } rows[] = {
      {"logic",
       tev_nif_kvrn_mac_logic_reset,
       {fld::NifKvrnKvrntopRegfile_rxPcsLogicRst, fld::NifKvrnKvrntopRegfile_rxMacLogicRst,
        fld::NifKvrnKvrntopRegfile_txPcsLogicRst, fld::NifKvrnKvrntopRegfile_txMacLogicRst}},
      {"rx slave",
       tev_nif_kvrn_rx_slave_reset,
       {fld::NifKvrnKvrntopRegfile_rxPcsSlaveRst, fld::NifKvrnKvrntopRegfile_rxMacSlaveRst}},
      {"rx logic",
       tev_nif_kvrn_rx_logic_reset,
       {fld::NifKvrnKvrntopRegfile_rxPcsLogicRst, fld::NifKvrnKvrntopRegfile_rxMacLogicRst}},
      {"tx slave",
       tev_nif_kvrn_tx_slave_reset,
       {fld::NifKvrnKvrntopRegfile_txMacSlaveRst, fld::NifKvrnKvrntopRegfile_txPcsSlaveRst}},
      {"tx logic",
       tev_nif_kvrn_tx_logic_reset,
       {fld::NifKvrnKvrntopRegfile_txMacLogicRst, fld::NifKvrnKvrntopRegfile_txPcsLogicRst}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    // The simulator is reset between rows so one row's vector values cannot leak into the next.
    zemsim_test::reset();
    // Ports past the twelve: nothing is touched.
    watch();
    // Only ports 0 to 11 are valid; 12 and 40 are refused before any register access.
    EXPECT_EQ(r.reset(0, 0, 12, 1), ERR_ASIC_SW_INVALID_PARAM);
    EXPECT_EQ(r.reset(0, 0, 40, 1), ERR_ASIC_SW_INVALID_PARAM);
    EXPECT_EQ(accesses_logged(), 0u);
    if (!vn()) {
      EXPECT_EQ(r.reset(0, 0, 3, 1), ERR_ASIC_SW_REG_INVALID);
      continue;
    }
    for (size_t k = 0; k < r.order.size(); ++k) {
      SCOPED_TRACE(k);
      // Starting from 0x401 (bits 0 and 10), holding port 3 ORs in bit 3 to give 0x409, while the
      // vector whose write failed stays at 0x401.
      for (const auto& f : r.order) put(f, 0x401);
      kelfault::fail_nth("asic_reg_field_write", reg::NifKvrnKvrntopRegfile, static_cast<unsigned>(k + 1),
                         ERR_ASIC_HW_DEVICE_ACCESS);
      EXPECT_EQ(r.reset(0, 0, 3, 1), ERR_ASIC_HW_DEVICE_ACCESS);
      for (size_t i = 0; i < r.order.size(); ++i) EXPECT_EQ(get(r.order[i]), i == k ? 0x401u : 0x409u) << i;
    }
    for (const auto& f : r.order) put(f, 0x409);
    // Releasing port 0 from 0x409 clears bit 0 alone, which leaves 0x408 with bits 3 and 10 still
    // held.
    EXPECT_EQ(r.reset(0, 0, 0, 0), ERR_ASIC_SW_OK);
    for (const auto& f : r.order) EXPECT_EQ(get(f), 0x408u);
  }
}

TEST_F(Kvrn, WholeVectorResets) {
  if (!vn()) {
    EXPECT_EQ(tev_nif_mac_pcs_logic_reset_all(0, 0, 1), ERR_ASIC_SW_REG_INVALID);
    EXPECT_EQ(tev_nif_mac_pcs_tx_rx_reset(0, 0, 3, 1), ERR_ASIC_SW_REG_INVALID);
    return;
  }
  // 0xFFF covers all twelve ports; the logic reset sets only the four logic vectors and leaves the
  // slave vectors at 0.
  EXPECT_EQ(tev_nif_mac_pcs_logic_reset_all(0, 0, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::NifKvrnKvrntopRegfile_rxPcsLogicRst), 0xFFFu);
  EXPECT_EQ(get(fld::NifKvrnKvrntopRegfile_rxMacLogicRst), 0xFFFu);
  EXPECT_EQ(get(fld::NifKvrnKvrntopRegfile_txMacLogicRst), 0xFFFu);
  EXPECT_EQ(get(fld::NifKvrnKvrntopRegfile_txPcsLogicRst), 0xFFFu);
  EXPECT_EQ(get(fld::NifKvrnKvrntopRegfile_rxPcsSlaveRst), 0u);
  EXPECT_EQ(tev_nif_mac_pcs_slave_reset_all(0, 0, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::NifKvrnKvrntopRegfile_txPcsSlaveRst), 0xFFFu);
  // Releasing the logic vectors leaves the slave vectors, set by the call before, at 0xFFF.
  EXPECT_EQ(tev_nif_mac_pcs_logic_reset_all(0, 0, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::NifKvrnKvrntopRegfile_rxMacLogicRst), 0u);
  EXPECT_EQ(get(fld::NifKvrnKvrntopRegfile_rxMacSlaveRst), 0xFFFu);

  // Port 7 held; (3, 1) holds port 3 alone in all eight vectors.
  for (const auto& f : kHardOrder) put(f, 0x080);
  // Port 7's bit (0x080) becomes 0x008: this call writes the port's own bit in place of the whole
  // vector, with no OR.
  EXPECT_EQ(tev_nif_mac_pcs_tx_rx_reset(0, 0, 3, 1), ERR_ASIC_SW_OK);
  for (const auto& f : kHardOrder) EXPECT_EQ(get(f), 0x008u) << f.index;
  EXPECT_EQ(tev_nif_mac_pcs_tx_rx_reset(0, 0, 3, 0), ERR_ASIC_SW_OK);
  for (const auto& f : kHardOrder) EXPECT_EQ(get(f), 0u) << f.index;
  // A SerDes port past the vectors is refused by the access layer; past 31, before any access.
  EXPECT_EQ(tev_nif_mac_pcs_tx_rx_reset(0, 0, 20, 1), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  watch();
  // The watch starts after port 20, so the zero access count covers only port 32.
  EXPECT_EQ(tev_nif_mac_pcs_tx_rx_reset(0, 0, 32, 1), ERR_ASIC_SW_INVALID_PARAM);
  EXPECT_EQ(accesses_logged(), 0u);
}

TEST_F(Kvrn, EnablesAndTheirSettings) {
  if (!vn()) {
    vtlog_clear();
    EXPECT_EQ(tev_nif_kvrn_mac_rx_en(0, 1, 2, 1), ERR_ASIC_SW_REG_INVALID);
    EXPECT_TRUE(
        vtlog_traced(VTLOG_ERROR, "NifKvrnMacrx1portRegfile Setting: Failed for port 2 asic 0 core 1, "));
    // The transmit enable is skipped; both reset writes are made.
    kelfault::reset();
    u32 on = 1;
    EXPECT_EQ(tev_nif_kvrn_mac_path_reset(0, 0, 2, &on), ERR_ASIC_SW_REG_INVALID);
    EXPECT_EQ(kelfault::calls("asic_reg_field_write", reg::NifKvrnMactx1portRegfile), 1u);
    return;
  }
  // Enable 0 writes the enable alone.
  watch();
  EXPECT_EQ(tev_nif_kvrn_mac_rx_en(0, 0, 2, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev_nif_kvrn_mac_tx_en(0, 0, 2, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(kelfault::calls("asic_reg_field_write"), 2u);

  // Value 9 is non-zero and turns both paths on; the table lists every receive and transmit field
  // that call sets for port 2, with its value.
  EXPECT_EQ(tev_nif_kvrn_mac_tx_rx_enable(0, 0, 2, 9), ERR_ASIC_SW_OK);
  const std::pair<kel_field_ref, u64> on[] = {
      {fld::NifKvrnMacrx1portRegfile_RxEn, 1},
      {fld::NifKvrnMacrx1portRegfile_RxPremSel, 1},
      {fld::NifKvrnMacrx1portRegfile_RxIpgCnt, 1},
      {fld::NifKvrnMacrx1portRegfile_RxCrcSel, 2},
      {fld::NifKvrnMactx1portRegfile_TxEn, 1},
      {fld::NifKvrnMactx1portRegfile_TxPremSel, 1},
      {fld::NifKvrnMactx1portRegfile_TxCrcOvrWr, 0},
      {fld::NifKvrnMactx1portRegfile_TxTuaWrThres, 8},
      {fld::NifKvrnMactx1portRegfile_TxIgnoreRsErr, 1},
      {fld::NifKvrnMactx1portRegfile_TxTermPktOnTsaLowFill, 1},
      {fld::NifKvrnMactx1portRegfile_TxTermPktOnUnderRunWithErr, 1},
      {fld::NifKvrnMactx1portRegfile_TxTermPktOnLinkFaultWithErr, 1},
      {fld::NifKvrnMactx1portRegfile_TxIgnoreLowFillForIdleWriteOnIdleState, 1},
      {fld::NifKvrnMactx1portRegfile_TxRuntFrmIpg, 64},
      {fld::NifKvrnMactx1portRegfile_TxTraWrThres, 5},
      {fld::NifKvrnMactx1portRegfile_TxTsaWrThres, 4},
  };
  for (const auto& [f, v] : on) EXPECT_EQ(get(f, 2), v) << f.index;

  // A failing receive side leaves the transmit side alone.
  watch();
  // The second receive write fails; all four receive writes are still attempted, and no transmit
  // write follows.
  kelfault::fail_nth("asic_reg_field_write", reg::NifKvrnMacrx1portRegfile, 2, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_nif_kvrn_mac_tx_rx_enable(0, 0, 4, 1), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(kelfault::calls("asic_reg_field_write", reg::NifKvrnMacrx1portRegfile), 4u) << "all four made";
  EXPECT_EQ(kelfault::calls("asic_reg_field_write", reg::NifKvrnMactx1portRegfile), 0u);

  // Path reset: off holds both resets, any non-zero value releases them.
  u32 value = 0;
  // Value 0 clears both enables and sets both path resets; the non-zero value 5 does the reverse.
  EXPECT_EQ(tev_nif_kvrn_mac_path_reset(0, 0, 2, &value), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::NifKvrnMacrx1portRegfile_RxEn, 2), 0u);
  EXPECT_EQ(get(fld::NifKvrnMactx1portRegfile_TxEn, 2), 0u);
  EXPECT_EQ(get(fld::NifKvrnMacrx1portRegfile_RxRst, 2), 1u);
  EXPECT_EQ(get(fld::NifKvrnMactx1portRegfile_TxRst, 2), 1u);
  value = 5;
  EXPECT_EQ(tev_nif_kvrn_mac_path_reset(0, 0, 2, &value), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::NifKvrnMacrx1portRegfile_RxEn, 2), 1u);
  EXPECT_EQ(get(fld::NifKvrnMactx1portRegfile_TxEn, 2), 1u);
  EXPECT_EQ(get(fld::NifKvrnMacrx1portRegfile_RxRst, 2), 0u);
  EXPECT_EQ(get(fld::NifKvrnMactx1portRegfile_TxRst, 2), 0u);
  EXPECT_EQ(tev_nif_kvrn_mac_path_reset(0, 0, 2, nullptr), ERR_ASIC_SW_NULL_PARAM);

  // XFI reset: every port released, then both paths on.
  for (const auto& f : kHardOrder) put(f, 0xFFF);
  // Every vector goes from 0xFFF to 0, so the XFI reset releases all twelve ports, not only port
  // 6.
  EXPECT_EQ(tev_nif_mac_tx_rx_XFI_reset(0, 0, 6), ERR_ASIC_SW_OK);
  for (const auto& f : kHardOrder) EXPECT_EQ(get(f), 0u);
  EXPECT_EQ(get(fld::NifKvrnMactx1portRegfile_TxEn, 6), 1u);
}

TEST_F(Kvrn, ReceiveEnableOfAllPortsVisitsEveryPort) {
  if (!vn()) {
    EXPECT_EQ(tev_nif_kvrn_mac_rx_en_all(0, 1), ERR_ASIC_SW_REG_INVALID);
    return;
  }
  // The first receive write (port 0) fails; ports 1 to 11 are still enabled and the call returns
  // the error.
  kelfault::fail_nth("asic_reg_field_write", reg::NifKvrnMacrx1portRegfile, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_nif_kvrn_mac_rx_en_all(0, 7), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(get(fld::NifKvrnMacrx1portRegfile_RxEn, 0), 0u) << "the failed write";
  for (u32 p = 1; p < 12; ++p) EXPECT_EQ(get(fld::NifKvrnMacrx1portRegfile_RxEn, p), 1u) << p;
  EXPECT_EQ(tev_nif_kvrn_mac_rx_en_all(0, 0), ERR_ASIC_SW_OK);
  for (u32 p = 0; p < 12; ++p) EXPECT_EQ(get(fld::NifKvrnMacrx1portRegfile_RxEn, p), 0u) << p;
}

// Both registers are read before either is written, and the MAC control is
// written last: read MAC, read extra, write extra, write MAC.
TEST_F(Kvrn, MacControlReadsBothRegistersThenWritesTheExtraOneFirst) {
  if (vn()) GTEST_SKIP() << "VN's own records (tev_vn_test)";
  // 0x55 lands in txFifoNumRemap, and the three 1s and the trailing 0 set striderDeferMode,
  // transmitEn and receiveEn as checked in MacAndGlobalControl.
  const nif_mac_control_settings s{0x55, 0, 1, 1, 0};
  watch();
  ASSERT_EQ(tev_nif_set_mac_control(0, 0, 0, 4, &s), ERR_ASIC_SW_OK);
  // Each letter stands for one register at index 4; the expected string reads as read M, read E,
  // write E, write M.
  EXPECT_EQ(access_steps({{'M', reg::NifMacControl, 4}, {'E', reg::NifExtraMacControl, 4}}), "rMrEwEwM");
}

TEST_F(Kvrn, MacAndGlobalControl) {
  if (vn()) GTEST_SKIP() << "VN's own records (tev_vn_test)";
  // maxMtu and pchEn are set beforehand so their survival shows that both registers get a
  // read-modify-write.
  put(fld::NifMacControl_maxMtu, 9000, 4);
  put(fld::NifExtraMacControl_pchEn, 1, 4);
  const nif_mac_control_settings s{0x55, 0xFF, 1, 1, 0};
  EXPECT_EQ(tev_nif_set_mac_control(0, 0, 0, 4, &s), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::NifExtraMacControl_txFifoNumRemap, 4), 0x55u);
  EXPECT_EQ(get(fld::NifMacControl_striderDeferMode, 4), 1u);
  EXPECT_EQ(get(fld::NifMacControl_transmitEn, 4), 1u);
  EXPECT_EQ(get(fld::NifMacControl_receiveEn, 4), 0u);
  EXPECT_EQ(get(fld::NifMacControl_maxMtu, 4), 9000u);
  EXPECT_EQ(get(fld::NifExtraMacControl_pchEn, 4), 1u);
  // A register whose read failed is not written; the other is.
  watch();
  // When the MAC control read fails, only the extra register is written and the error is returned.
  kelfault::fail_nth("asic_reg_read", reg::NifMacControl, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_nif_set_mac_control(0, 0, 0, 4, &s), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(kelfault::written_regs(), std::vector<u16>{reg::NifExtraMacControl});
  EXPECT_EQ(tev_nif_set_mac_control(0, 0, 0, 4, nullptr), ERR_ASIC_SW_NULL_PARAM);

  // Flag values 1 land in disableSupCrcChk and macNumLimit; the getter fills only the flags, so
  // localLpbkEn stays at the zero from got{}.
  const nif_mac_global_control on{{1, 7, 7, {1}}, 0xFFF};
  EXPECT_EQ(tev_nif_mac_set_global_control(0, 0, 0, &on), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::NifGlobalControl_disableSupCrcChk), 1u);
  EXPECT_EQ(get(fld::NifGlobalControl_macNumLimit), 1u);
  nif_mac_global_control got{};
  EXPECT_EQ(tev_nif_mac_get_global_control(0, 0, 0, &got), ERR_ASIC_SW_OK);
  EXPECT_EQ(got.flags.disableSupCrcChk, 1);
  EXPECT_EQ(got.flags.macNumLimit, 1);
  EXPECT_EQ(got.localLpbkEn, 0u) << "only the flags are touched";
  // A flag that does not fit is reported.
  const nif_mac_global_control wide{{2, 0, 0, {0}}, 0};
  // After the width error, disableSupCrcChk keeps its 1 while macNumLimit has become 0.
  EXPECT_EQ(tev_nif_mac_set_global_control(0, 0, 0, &wide), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(get(fld::NifGlobalControl_disableSupCrcChk), 1u);
  EXPECT_EQ(get(fld::NifGlobalControl_macNumLimit), 0u);
  u32 crc = 0;
  // A final argument of 1 writes the value in crc, here 0, to the field.
  EXPECT_EQ(tev_nif_global_control_disableSupCrcChk(0, 0, 0, &crc, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::NifGlobalControl_disableSupCrcChk), 0u);
}

TEST_F(Kvrn, StubsTouchNothing) {
  // Off VN, each of these calls returns success with no register access at all; some clear their
  // output (w and b go to 0), and others leave it as it was.
  watch();
  u32 w = 9;
  // The KVRN top-file, one-port and soft-reset accessors, the transmit FIFO
  // threshold and the local loopback, and what is built on them, are VN's own
  // (tested there).
  if (!vn()) {
    EXPECT_EQ(tev_nif_global_control_txFifoRdThresholdEn(0, 0, 0, &w, 0), ERR_ASIC_SW_OK);
    EXPECT_EQ(w, 0u);
    EXPECT_EQ(tev_nif_mac_set_local_lpbk(0, 0, 1, 1), ERR_ASIC_SW_OK);
    EXPECT_EQ(tev_nif_mac_kvrn_reset(0, 0, 3, 1), ERR_ASIC_SW_OK);
    EXPECT_EQ(tev_nif_mac_kvrn_logic_reset(0, 0, 3, 1), ERR_ASIC_SW_OK);
    u8 b = 9;
    EXPECT_EQ(tev_nif_kvrn_top_rx_mac_logic_reset(0, 0, 3, &b, 0, 0), ERR_ASIC_SW_OK);
    EXPECT_EQ(b, 9);
    EXPECT_EQ(tev_nif_kvrn_soft_reset(0, 0, 0, 3, &b, 0, 0), ERR_ASIC_SW_OK);
    EXPECT_EQ(b, 0);
    w = 9;
    EXPECT_EQ(tev_nif_kvrn_top_port08_ge_mode(0, 0, 0, &w, 0), ERR_ASIC_SW_OK);
    EXPECT_EQ(tev_nif_kvrn_mac_rx1_port_rx_crc_sel(0, 0, 1, &w, 0), ERR_ASIC_SW_OK);
    EXPECT_EQ(w, 9u);
    b = 4;
    EXPECT_EQ(tev_nif_kvrn_mac_get_rx_en(0, 0, 1, &b), ERR_ASIC_SW_OK);
    EXPECT_EQ(b, 4);
    EXPECT_EQ(tev_nif_mac_threshold_reset(0, 0, 1), ERR_ASIC_SW_OK);
  }
  // The replay reset makes no access on any variant.
  EXPECT_EQ(tev_replay_40g_nif_mac_logic_reset(), ERR_ASIC_SW_OK);
  EXPECT_EQ(accesses_logged(), 0u);
}

// ---------------------------------------------------------------------------
// Top-file settings and extra-MAC controls

TEST_F(Kvrn, LaneAutonegLinkTimerAndGeMode) {
  watch();
  // Port 12 is refused by the autoneg enable but accepted silently by the GE-mode setter; neither
  // touches a register.
  EXPECT_EQ(tev_nif_mac_mgig_hw_autoneg_enable(0, 0, 12), ERR_ASIC_SW_INVALID_PARAM);
  EXPECT_EQ(tev_nif_kvrn_top_port_ge_mode(0, 0, 12, 4), ERR_ASIC_SW_OK);
  EXPECT_EQ(accesses_logged(), 0u);
  // The clock frequency is an input to the link timer: with it at 500000, a timer argument of 100
  // stores 50000.
  put(fld::TreAsicClkFreqInfoReg_clkFreqInfo, 500000);
  if (!vn()) {
    EXPECT_EQ(tev_nif_mac_mgig_hw_autoneg_enable(0, 0, 10), ERR_ASIC_SW_REG_INVALID);
    EXPECT_EQ(tev_nif_kvrn_top_set_link_timer(0, 0, 0, 0, 0, 100), ERR_ASIC_SW_REG_INVALID);
    vtlog_clear();
    EXPECT_EQ(tev_nif_kvrn_top_port_ge_mode(0, 1, 3, 4), ERR_ASIC_SW_REG_INVALID);
    EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Failed for asic_num 0 core 1, port 3, value 4"));
    EXPECT_EQ(tev_nif_kvrn_ena_dis_tsa_low_fill(0, 1, 3, 1), ERR_ASIC_SW_REG_INVALID);
    EXPECT_TRUE(vtlog_traced(VTLOG_ERROR,
                             " configuring tsa low fill failed TsaLowFill 1Failed for port 3 asic 0 core 1"));
    return;
  }
  EXPECT_EQ(tev_nif_mac_mgig_hw_autoneg_enable(0, 0, 10), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::NifKvrnKvrntopRegfile_anCtlLnN[10]), 1u);
  EXPECT_EQ(get(fld::NifKvrnKvrntopRegfile_anCtlLnN[9]), 0u);
  EXPECT_EQ(tev_nif_kvrn_top_set_link_timer(0, 0, 0, 0, 0, 100), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::NifKvrnKvrntopRegfile_lnkTmr), 50000u);
  // 200 gives a value too wide for lnkTmr, and the field keeps 50000.
  EXPECT_EQ(tev_nif_kvrn_top_set_link_timer(0, 0, 0, 0, 0, 200), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(get(fld::NifKvrnKvrntopRegfile_lnkTmr), 50000u);
  watch();
  kelfault::fail_nth("asic_reg_field_read", reg::TreAsicClkFreqInfoReg, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  // If the clock read fails, nothing is written.
  EXPECT_EQ(tev_nif_kvrn_top_set_link_timer(0, 0, 0, 0, 0, 1), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(writes_logged(), 0u);

  // Each port has its own GE-mode field: port 3 goes to port03_geMode and port 11 to
  // port11_geMode.
  EXPECT_EQ(tev_nif_kvrn_top_port_ge_mode(0, 0, 3, 4), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::NifKvrnKvrntopRegfile_port03_geMode), 4u);
  EXPECT_EQ(tev_nif_kvrn_top_port_ge_mode(0, 0, 11, 8), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::NifKvrnKvrntopRegfile_port11_geMode), 8u);
  EXPECT_EQ(tev_nif_kvrn_ena_dis_tsa_low_fill(0, 0, 3, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::NifKvrnMactx1portRegfile_TxTermPktOnTsaLowFill, 3), 1u);
}

TEST_F(Kvrn, AlignmentMarkers) {
  watch();
  if (!vn()) {
    // Off VN, the three receive writes are attempted and fail, and the transmit writes are never
    // reached.
    EXPECT_EQ(tev_nif_kvrn_pcs_rx_tx_multiport_set(0), ERR_ASIC_SW_REG_INVALID);
    EXPECT_EQ(kelfault::calls("asic_reg_field_write", reg::NifKvrnPcsrxMultiportRegfile), 3u);
    EXPECT_EQ(kelfault::calls("asic_reg_field_write", reg::NifKvrnPcstxMultiportRegfile), 0u);
    return;
  }
  EXPECT_EQ(tev_nif_kvrn_pcs_rx_tx_multiport_set(0), ERR_ASIC_SW_OK);
  for (const auto& f :
       {fld::NifKvrnPcsrxMultiportRegfile_amFreq_1108, fld::NifKvrnPcsrxMultiportRegfile_amFreq_74,
        fld::NifKvrnPcsrxMultiportRegfile_amFreq_30, fld::NifKvrnPcstxMultiportRegfile_amFreqTag0,
        fld::NifKvrnPcstxMultiportRegfile_amFreqTag1, fld::NifKvrnPcstxMultiportRegfile_amFreqTag2})
    EXPECT_EQ(get(f), 0x4000u) << f.index;
}

TEST_F(Kvrn, TransmitBufferDrainBit) {
  // The drain bits for all ports sit in one wide field, one bit per port.
  const kel_field_ref f = fld::NifKvrnTxBufferDrainEnable_txDrainEnable;
  if (!vn()) {
    // Port 40 is bit 40, which is bit 8 of the high word: 0x00000001_00000F0F becomes
    // 0x00000101_00000F0F.
    put(f, 0x0000000100000F0Full);
    watch();
    EXPECT_EQ(tev_nif_mackvrn_enadis_txbuffer_drain(0, 0, 0, 40, 1), ERR_ASIC_SW_OK);
    EXPECT_EQ(get(f), 0x0000010100000F0Full) << "bit 8 of the high word";
  } else {
    put(f, 0xF0F);
  }
  watch();
  // Disabling port 3 takes two field reads and one write, and clears bit 3: 0xF0F becomes 0xF07.
  EXPECT_EQ(tev_nif_mackvrn_enadis_txbuffer_drain(0, 0, 0, 3, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(kelfault::calls("asic_reg_field_read", reg::NifKvrnTxBufferDrainEnable), 2u);
  EXPECT_EQ(kelfault::calls("asic_reg_field_write", reg::NifKvrnTxBufferDrainEnable), 1u);
  EXPECT_EQ(get(f) & 0xFFFFFFFF, 0xF07u);
  // A failed read writes nothing; a port without a bit is refused.
  watch();
  kelfault::fail_nth("asic_reg_field_read", reg::NifKvrnTxBufferDrainEnable, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_nif_mackvrn_enadis_txbuffer_drain(0, 0, 0, 3, 1), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(writes_logged(), 0u);
  // Port 64 has no bit and is refused before any access.
  EXPECT_EQ(tev_nif_mackvrn_enadis_txbuffer_drain(0, 0, 0, 64, 1), ERR_ASIC_SW_INVALID_PARAM);
  EXPECT_EQ(accesses_logged(), 0u);
}

TEST_F(Kvrn, LinkFaultWordsAndNruPorts) {
  u32 status = 0xEE;
  if (!vn()) {
    // Off VN, port 20 reads the low 32 bits of part 0, and port 35 reads part 1.
    put(fld::NifKvrnCpeStatusPart0_linkFaultStatus, 0x1234567887654321ull);
    put(fld::NifKvrnCpeStatusPart1_linkFaultStatus, 0xABCD);
    EXPECT_EQ(tev_nif_get_kvrncpe_status(0, 0, 0, 20, &status), ERR_ASIC_SW_OK);
    EXPECT_EQ(status, 0x87654321u);
    EXPECT_EQ(tev_nif_get_kvrncpe_status(0, 0, 0, 35, &status), ERR_ASIC_SW_OK);
    EXPECT_EQ(status, 0xABCDu);
  }  // VN's one field: tev_vn_test
  for (u32 port = 0; port < 16; ++port) {
    u32 nru = 0xEE;
    // Only ports 8 to 11 map to NRU ports, each as port - 4 (8 gives 4, 11 gives 7); other ports
    // are refused and leave the output untouched.
    const bool mapped = port >= 8 && port <= 11;
    EXPECT_EQ(tev_nif_mac_get_nif_nru_port(0, 0, port, &nru),
              mapped ? ERR_ASIC_SW_OK : ERR_ASIC_SW_INVALID_PARAM);
    EXPECT_EQ(nru, mapped ? port - 4 : 0xEEu) << port;
  }
}

TEST_F(Kvrn, ExtraMacAccessors) {
  using accessor = tev_status (*)(u32, u32, u32, u32, u32*, u32);
  const struct {
    accessor op;
    kel_field_ref field;
    u32 value;
  } rows[] = {
      {tev_nif_extramac_aqmStall_enable, fld::NifExtraMacControl_aqmStallEn, 1},
      {tev_nif_extramac_currTime_control, fld::NifExtraMacControl_currTimeSnapshotCtrl, 3},
      {tev_nif_extramac_pch_enable, fld::NifExtraMacControl_pchEn, 1},
      {tev_nif_extramac_pch_tx_type, fld::NifExtraMacControl_pchTxExtType, 2},
      {tev_nif_extramac_preemption_enable, fld::NifExtraMacControl_preemptionModeEn, 1},
      {tev_nif_extramac_timeBased_enable, fld::NifExtraMacControl_timeBasedSchedEn, 1},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.field.index);
    zemsim_test::reset();
    // txFifoNumRemap is preset on entry 7 so each accessor can be shown to leave the register's
    // other fields alone.
    put(fld::NifExtraMacControl_txFifoNumRemap, 0x11, 7);
    u32 v = r.value;
    // Port 0x10007 reaches entry 7, so the bits above the low ones are not part of the entry
    // index.
    EXPECT_EQ(r.op(0, 0, 0, 0x10007, &v, 1), ERR_ASIC_SW_OK);
    EXPECT_EQ(get(r.field, 7), r.value);
    EXPECT_EQ(get(fld::NifExtraMacControl_txFifoNumRemap, 7), 0x11u);
    v = 0;
    EXPECT_EQ(r.op(0, 0, 0, 7, &v, 0), ERR_ASIC_SW_OK);
    EXPECT_EQ(v, r.value);
    v = 4;  // wider than the fields
    EXPECT_EQ(r.op(0, 0, 0, 7, &v, 1), ERR_ASIC_SW_PARAM);
    EXPECT_EQ(get(r.field, 7), r.value);
    // A failed register read comes back as ERR_ASIC_SW_PARAM and leaves the output untouched at
    // 0xEE.
    kelfault::fail_nth("asic_reg_read", reg::NifExtraMacControl, 1, ERR_ASIC_HW_DEVICE_ACCESS);
    v = 0xEE;
    EXPECT_EQ(r.op(0, 0, 0, 7, &v, 0), ERR_ASIC_SW_PARAM);
    EXPECT_EQ(v, 0xEEu);
  }
}

}  // namespace
