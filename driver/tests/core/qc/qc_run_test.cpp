// Health check: the run over the block table and the life of its log, and the
// host's quiet-check operations.
#include "qc_fixture.h"

namespace {

class QcRun : public Qc {};

TEST_F(QcRun, SkipCreatesAnEmptyLogAndChecksNothing) {
  root.write_file(kLog, "stale\n");
  watch();
  u32 count = 99;
  EXPECT_EQ(tev_asic_quiet_checks(0, 0, &count, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(count, 0u);
  EXPECT_TRUE(root.exists(kLog));
  EXPECT_EQ(root.read_file(kLog), "");
  EXPECT_EQ(accesses_logged(), 0u);
  EXPECT_EQ(gfptr, nullptr);
}

TEST_F(QcRun, ARunSumsItsChecksAndARerunWritesItsOwnLinesOnly) {
  poke(reg::AqmExceptionInterruptA1, 0, 0, 0x20);
  u32 count = 0;
  const tev_status st = tev_asic_quiet_checks(0, 0, &count, 0);
  const std::vector<std::string> first = lines();
  EXPECT_EQ(gfptr, nullptr);
  // The same as the checks one by one (the stack-interface and stack-link
  // checks are not in the run).
  u32 sum = 0;
  tev_status or_all = 0;
  for (auto* check : {tev_asic_nif_quiet_check, tev_asic_msc_quiet_check, tev_asic_aqm_quiet_check,
                      tev_asic_esm_quiet_check, tev_asic_sec_quiet_check, tev_asic_sup_quiet_check,
                      tev_asic_ase_quiet_check, tev_asic_epp_quiet_check, tev_asic_frw_quiet_check,
                      tev_asic_fse_quiet_check, tev_asic_ipp_quiet_check, tev_asic_nfl_quiet_check,
                      tev_asic_plc_quiet_check, tev_asic_taq_quiet_check, tev_asic_tlq_quiet_check,
                      tev_asic_xba_quiet_check, tev_asic_xbf_quiet_check, tev_asic_ile_quiet_check,
                      tev_asic_egr_quiet_check, tev_asic_ele_quiet_check, tev_asic_rwe_quiet_check,
                      tev_asic_hsh_quiet_check, tev_asic_ism_quiet_check, tev_asic_oft_quiet_check,
                      tev_asic_tfq_quiet_check, tev_asic_tsq_quiet_check, tev_asic_fpe_quiet_check,
                      tev_asic_epf_quiet_check, tev_asic_eqc_quiet_check, tev_asic_fps_quiet_check,
                      tev_asic_igr_quiet_check, tev_asic_ipf_quiet_check, tev_asic_iqm_quiet_check,
                      tev_asic_pbc_quiet_check, tev_asic_rmu_quiet_check, tev_asic_rre_quiet_check,
                      tev_asic_sqs_quiet_check, tev_asic_cmm_quiet_check}) {
    u32 n = 0;
    or_all |= check(0, 0, 255, &n);
    sum += n;
  }
  EXPECT_EQ(count, sum);
  EXPECT_EQ(st, or_all);
  // VK's NIF check names a register its database lacks.
  if (kVariant == variant::VK) {
    EXPECT_EQ(st & ERR_ASIC_SW_REG_INVALID, ERR_ASIC_SW_REG_INVALID);
  }
  const std::string aqm = "INFO: Error in quiet check : AqmExceptionInterruptA1 is set(value=0x20) " + at(0);
  EXPECT_EQ(
      std::count_if(first.begin(), first.end(), [&](const std::string& l) { return l.rfind(aqm, 0) == 0; }),
      1);

  // The rerun: its own lines only, the totals running on from where they are.
  tev_qc_init_api();
  u32 again = 0;
  tev_asic_quiet_checks(0, 0, &again, 0);
  EXPECT_EQ(again, count);
  const std::vector<std::string> second = lines();
  EXPECT_EQ(second.size(), first.size());
  tev_asic_quiet_checks(0, 0, &again, 0);
  const std::vector<std::string> third = lines();
  ASSERT_EQ(third.size(), first.size());
  if (!third.empty()) {
    EXPECT_NE(third.front(), second.front());
  }
}

TEST_F(QcRun, AsicAndCoreRunTogetherInTheFileName) {
  // ASIC 1, core 12: a device that is not there; every read fails and says so.
  u32 count = 99;
  EXPECT_NE(tev_asic_quiet_checks(1, 12, &count, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(count, 0u);
  EXPECT_FALSE(lines("/flash/asic_health_check_112.log").empty());
  // ASIC 11, core 2 writes the same file anew.
  EXPECT_EQ(tev_asic_quiet_checks(11, 2, &count, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(root.read_file("/flash/asic_health_check_112.log"), "");
}

TEST_F(QcRun, WithoutALogTheChecksStillRun) {
  // The failure ends with the case: the cases after it open the same log.
  ZosFailure unwritable_log(kLog, EACCES);
  poke(reg::AqmExceptionInterruptA1, 0, 0, 0x20);
  u32 count = 0;
  tev_asic_quiet_checks(0, 0, &count, 0);
  EXPECT_GE(count, 1u);
  EXPECT_GE(qc_error_total, count);
  EXPECT_FALSE(root.exists(kLog));
  EXPECT_EQ(gfptr, nullptr);
  EXPECT_EQ(tev_asic_quiet_checks(0, 0, nullptr, 0), ERR_ASIC_SW_NULL_PARAM);
}

// What the host calls in this library: a status stub, a stop stub, the
// forwarding start and a clear stub.
TEST_F(QcRun, HostOperations) {
  if (kVariant == variant::VN) GTEST_SKIP() << "VN runs the real operations (its own tests)";
  watch();
  u8 pass = 7;
  EXPECT_EQ(tev_quiet_check_get_status(&pass), ERR_ASIC_SW_OK);
  EXPECT_EQ(pass, 7);
  EXPECT_EQ(tev_quiet_check_stop_traffic(), ERR_ASIC_SW_UNSUPPORTED_FEATURE);
  EXPECT_EQ(tev_quiet_check_clear_exceptions(0), ERR_ASIC_SW_OK);
  EXPECT_EQ(accesses_logged(), 0u);
  ASSERT_EQ(tev_asic_qc_stop_traffic(), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev_quiet_check_start_traffic(), ERR_ASIC_SW_OK);
  EXPECT_EQ(g_nif_rx_ctrl, nullptr);
}

}  // namespace
