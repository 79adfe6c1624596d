// Exception lists and checks: CSV register and block exceptions, shadow
// exemptions, the counter tables and the all-ones clear.
#include "kel_fixture.h"
#include "selva_test.h"

namespace {

using ExcTest = KelTest;

TEST_F(ExcTest, CsvRegisterListHoldsTheVariantsRegisters) {
  u32 listed = 0;
  for (u32 id = 0; id <= 0xFFFF; ++id) listed += asic_reg_csv_exception_check(static_cast<u16>(id));
  EXPECT_EQ(listed, variant_is("ORVEN") ? 402u : 397u);

  const struct {
    u16 reg_id;
    u32 listed;
  } rows[] = {
      {reg::AqmAfdAcceptBobData, 1},  // first of the list
      {reg::TreRamInst0, 1},          // last of the list
      {reg::SpqDpuA2PDescQueueInt, 1},
      {reg::TrePxc0Lvl0HalvoTlaStatusReg, 1},  // named by every variant, held by VN alone
      {reg::SupDeviceId, 0},                   // the dumps add it back through their white list
      {reg::AqmAfdDropStats, 0},
      {0, 0},
      {REG_ID_END, 0},
      {reg::SifOciSerdesAccAddrReg, variant_is("ORVEN") ? 1u : 0u},
      {reg::SifOciSerdesStatus1, variant_is("ORVEN") ? 1u : 0u},
  };
  for (const auto& r : rows) EXPECT_EQ(asic_reg_csv_exception_check(r.reg_id), r.listed) << r.reg_id;
}

TEST_F(ExcTest, CsvBlockCheckNamesWholeBlocksAndSaysSo) {
  const struct {
    const char* name;
    u32 listed;
  } rows[] = {{"Sup", 1},  {"A53", 1}, {"Urt", 1}, {"Tre", 1}, {"sup", 0},
              {"Supx", 0}, {"Su", 0},  {"Aqm", 0}, {"", 0},    {nullptr, 0}};
  for (const auto& r : rows) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(asic_tla_csv_exception_check(r.name), r.listed) << (r.name ? r.name : "null");
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, r.listed ? "\nSkipping " + std::string(r.name) : "") << (r.name ? r.name : "null");
  }
}

TEST_F(ExcTest, NoRegisterIsExemptFromShadowingAndNoMemoryHasHoles) {
  for (u32 id = 0; id <= REG_ID_END; ++id)
    EXPECT_EQ(asic_shadow_check_exception(static_cast<u16>(id)), 0u) << id;
  EXPECT_EQ(asic_zemra_get_exc_list_size(), 0u);
}

TEST_F(ExcTest, CounterTablesPerGroup) {
  EXPECT_EQ(asic_exc_infra_init(0, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(asic_exc_infra_init(0, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(asic_exc_infra_init(0, 1), ERR_ASIC_SW_OK);  // again: a fresh table
  EXPECT_EQ(asic_exc_infra_init(0, 2), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(asic_exc_infra_init(4, 0), ERR_ASIC_SW_DEVICE_INVALID);
  selva_test_reset();
  selva_test_fail_tag("u32", 1);
  EXPECT_EQ(asic_exc_infra_init(0, 0), ERR_ASIC_SW_MEM_ALLOC_FAILED);
  selva_test_reset();
}

TEST_F(ExcTest, ClearAllWritesOnesToTheSelectedEntries) {
  // Entries of 8 bytes: every entry of instance 1 of block instance 0.
  ASSERT_EQ(asic_exp_reg_clear_all(0, 0, 0, 1, KEL_WILDCARD_ENTRY, reg::TstTable), ERR_ASIC_SW_OK);
  for (u32 e = 0; e < 3; ++e) {
    EXPECT_EQ(sim(addr(reg::TstTable, 0, 1, e)), 0xFFFFFFFFu) << e;
    EXPECT_EQ(sim(addr(reg::TstTable, 0, 1, e) + 4), 0xFFFFFFFFu) << e;
    EXPECT_EQ(sim(addr(reg::TstTable, 0, 0, e)), 0u) << e;
    EXPECT_EQ(sim(addr(reg::TstTable, 1, 1, e)), 0u) << e;
  }
  EXPECT_EQ(asic_exp_reg_clear_all(0, 0, 0, 0, 0, 0), ERR_ASIC_SW_REG_INVALID);
  // A rejected selection is the caller's to avoid: the write is not reported.
  EXPECT_EQ(asic_exp_reg_clear_all(0, 0, 9, 0, 0, reg::TstTable), ERR_ASIC_SW_OK);
  selva_test_reset();
  selva_test_fail_tag("BYTE", 1);
  EXPECT_EQ(asic_exp_reg_clear_all(0, 0, 0, 0, 0, reg::TstTable), ERR_ASIC_SW_MEM_ALLOC_FAILED);
  selva_test_reset();
}

}  // namespace
