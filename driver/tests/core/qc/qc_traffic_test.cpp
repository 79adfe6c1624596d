// Health check: traffic stop and restart with their save areas, and the
// exception clearing.
#include "qc_fixture.h"

namespace {

class QcTraffic : public Qc {
 protected:
  static u32 macs() { return entries(reg::NifMacControl); }
  // Every MAC receiving but one, and the CPU queues enabled.
  static void running(u32 off_mac) {
    for (u32 m = 0; m < macs(); ++m) put(fld::NifMacControl_receiveEn, m != off_mac, m);
    put(fld::SpqCpuP2ADescQueueEnable_queue, 0xBEEF);
  }
  static std::vector<u64> receive_enables() {
    std::vector<u64> out;
    for (u32 m = 0; m < macs(); ++m) out.push_back(get(fld::NifMacControl_receiveEn, m));
    return out;
  }
};

TEST_F(QcTraffic, StopAndStartRoundTripRestoresWhatWasThere) {
  running(5);
  const std::vector<u64> before = receive_enables();
  put(fld::NifMacControl_maxMtu, 1500, 7);
  ASSERT_EQ(tev_asic_qc_stop_traffic(), ERR_ASIC_SW_OK);
  ASSERT_NE(g_spq_rx_ctrl, nullptr);
  ASSERT_NE(g_nif_rx_ctrl, nullptr);
  EXPECT_EQ(g_nif_rx_ctrl[0][0][0][3], 1u);
  EXPECT_EQ(g_nif_rx_ctrl[0][0][0][5], 0u);
  EXPECT_EQ(receive_enables(), std::vector<u64>(macs(), 0));
  EXPECT_EQ(get(fld::SpqCpuP2ADescQueueEnable_queue), 0u);
  EXPECT_EQ(get(fld::NifMacControl_maxMtu, 7), 1500u);  // the rest of the entry kept

  ASSERT_EQ(tev_asic_qc_start_traffic(), ERR_ASIC_SW_OK);
  EXPECT_EQ(receive_enables(), before);
  EXPECT_EQ(get(fld::SpqCpuP2ADescQueueEnable_queue), 0xBEEFu);
  EXPECT_EQ(g_spq_rx_ctrl, nullptr);
  EXPECT_EQ(g_nif_rx_ctrl, nullptr);
  EXPECT_EQ(selva_test_live_count(), 0);
  // The host's start forwards.
  EXPECT_EQ(tev_quiet_check_start_traffic(), ERR_ASIC_SW_NULL_PARAM);
}

TEST_F(QcTraffic, StartWithoutAStopWritesNothing) {
  watch();
  EXPECT_EQ(tev_asic_qc_start_traffic(), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(writes_logged(), 0u);
}

// A second stop keeps the values the first one saved: a start after it
// brings the traffic back rather than leaving the zeroes of the first stop.
TEST_F(QcTraffic, ASecondStopKeepsTheFirstSavedValues) {
  running(2);
  const std::vector<u64> before = receive_enables();
  ASSERT_EQ(tev_asic_qc_stop_traffic(), ERR_ASIC_SW_OK);
  const long held = selva_test_live_count();
  put(fld::NifMacControl_receiveEn, 1, 9);  // turned on again meanwhile
  ASSERT_EQ(tev_asic_qc_stop_traffic(), ERR_ASIC_SW_OK);
  EXPECT_EQ(selva_test_live_count(), held);
  EXPECT_EQ(get(fld::NifMacControl_receiveEn, 9), 0u);
  ASSERT_EQ(tev_asic_qc_start_traffic(), ERR_ASIC_SW_OK);
  EXPECT_EQ(receive_enables(), before);
  EXPECT_EQ(selva_test_live_count(), 0);
}

TEST_F(QcTraffic, AllocationFailureAtEachLevelLeavesNothingOfThatArea) {
  // Four levels per area: SPQ takes allocations 1..4, NIF 5..8.
  for (unsigned nth = 1; nth <= 8; ++nth) {
    SCOPED_TRACE(nth);
    tev::reset_for_tests();
    selva_test_reset();
    running(1);
    watch();
    selva_test_fail_nth(nth);
    EXPECT_EQ(tev_asic_qc_stop_traffic(), ERR_ASIC_SW_MEM_ALLOC_FAILED);
    if (nth <= 4) {
      EXPECT_EQ(g_spq_rx_ctrl, nullptr);
      EXPECT_EQ(g_nif_rx_ctrl, nullptr);
      EXPECT_EQ(selva_test_live_count(), 0);
      EXPECT_EQ(writes_logged(), 0u);
    } else {
      EXPECT_NE(g_spq_rx_ctrl, nullptr);
      EXPECT_EQ(g_nif_rx_ctrl, nullptr);
      EXPECT_EQ(selva_test_live_count(), 4);
      EXPECT_EQ(get(fld::NifMacControl_receiveEn, 0), 1u);  // the NIF part wrote nothing
    }
    EXPECT_EQ(tev_asic_qc_start_traffic(), ERR_ASIC_SW_NULL_PARAM);
  }
}

TEST_F(QcTraffic, FailuresOfTheSaveAndStopPasses) {
  running(1);
  // A failed save read: the stop pass still writes zeroes, the NIF part is skipped.
  kelfault::fail_nth("asic_reg_field_read", reg::SpqCpuP2ADescQueueEnable, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_asic_qc_stop_traffic(), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(get(fld::SpqCpuP2ADescQueueEnable_queue), 0u);
  EXPECT_EQ(get(fld::NifMacControl_receiveEn, 0), 1u);
  EXPECT_EQ(g_nif_rx_ctrl, nullptr);
  // A failed restore keeps the area for another try.
  ASSERT_EQ(tev_asic_qc_stop_traffic(), ERR_ASIC_SW_OK);
  kelfault::fail_nth("asic_reg_field_write", reg::NifMacControl, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_asic_qc_start_traffic(), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(g_spq_rx_ctrl, nullptr);
  EXPECT_NE(g_nif_rx_ctrl, nullptr);
}

TEST_F(QcTraffic, ClearingWritesOnesToEveryListedRegisterOfItsCore) {
  watch();
  EXPECT_EQ(tev_qc_clear_exceptions(0, 0, reg::TsqExceptionIntEnableA0), ERR_ASIC_SW_OK);
  EXPECT_EQ(word(reg::TsqExceptionIntEnableA0), 0xFFFFFFFFu);
  // Core 1 of a one-core register: nothing written, nothing added to the status.
  watch();
  EXPECT_EQ(tev_qc_clear_exceptions(0, 1, reg::TsqExceptionIntEnableA1), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev_asic_qc_clear_exceptions(0, 1),
            kVariant == variant::VK ? ERR_ASIC_SW_OK : ERR_ASIC_SW_REG_INVALID);
  EXPECT_EQ(writes_logged(), 0u);

  tev_asic_qc_clear_exceptions(0, 0);
  const std::vector<u16> written = kelfault::written_regs();
  for (u16 r : {reg::MscExceptionInterruptA0, reg::TsqExceptionIntEnableA1, reg::SliExceptionInterruptA9,
                reg::NifExceptionInterruptA18, reg::HshExceptionInterruptA1})
    EXPECT_EQ(std::count(written.begin(), written.end(), r), has(r) ? 1 : 0) << r;
  // Lists in the clearing order: the PBC list before the IPF list.
  const auto at_reg = [&](u16 r) { return std::find(written.begin(), written.end(), r) - written.begin(); };
  EXPECT_LT(at_reg(reg::PbcExceptionInterruptA13), at_reg(reg::IpfExceptionInterruptA0));
  EXPECT_EQ(written.back(), reg::NifExceptionInterruptA18);
  EXPECT_EQ(word(reg::NifExceptionInterruptA3, 0, 1), 0xFFFFFFFFu);
}

}  // namespace
