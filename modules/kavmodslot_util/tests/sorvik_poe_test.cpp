/*
 * Covers the M3 firmware upgrade with its retries and golden-image fallback, the wait for busy
 * MDIO masters, the firmware health poll, PoE bring-up and the PSE and M3 register controls, all
 * against the mapped fake FPGA. sorvik_m3_img_upgrade_retry is a global that the upgrade keeps
 * between calls, so each upgrade test resets it first. fpga_->upgrade_starts records each start
 * value written, and m3_resets counts M3 resets.
 */
#include "sorvik_fixture.h"

namespace {

using namespace kavmodslot::sorvik;

class SorvikPoe : public SorvikFixture {
 protected:
  void SetUp() override {
    SorvikFixture::SetUp();
    fpga_->map();
  }
};

TEST_F(SorvikPoe, UpgradeThatNeverSucceeds) {
  sorvik_m3_img_upgrade_retry = 0;
  fpga_->set_reg(kBoardReg, kSocReady);
  EXPECT_EQ(kavmod_sorvik_m3_upgrade_image(0), 0u);
  ASSERT_EQ(fpga_->upgrade_starts.size(), 4u);  // three regular attempts, then one golden
  // The value-2 bit of a start selects the golden image; it is clear in the three regular starts
  // and set in the fourth.
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(fpga_->upgrade_starts[i] & 2, 0u) << i;
  EXPECT_EQ(fpga_->upgrade_starts[3] & 2, 2u);
  // The counter ends at 4, one per start, and the M3 is reset once per attempt.
  EXPECT_EQ(sorvik_m3_img_upgrade_retry, 4u);
  EXPECT_EQ(fpga_->m3_resets, 4);
  // The counter is kept: a later call makes one attempt and gives up.
  EXPECT_EQ(kavmod_sorvik_m3_upgrade_image(0), 0u);
  EXPECT_EQ(fpga_->upgrade_starts.size(), 5u);
  EXPECT_EQ(sorvik_m3_img_upgrade_retry, 5u);
}

TEST_F(SorvikPoe, UpgradeSucceedsOnlyWithTheSystemReady) {
  struct Row {
    uint32_t golden;
    bool succeeds, soc_ready;
    uint32_t result;
    size_t attempts;
  } rows[] = {{0, true, true, 1, 1}, {1, true, true, 1, 1}, {0, true, false, 0, 4}};
  for (const Row& r : rows) {
    sorvik_m3_img_upgrade_retry = 0;
    fpga_->upgrade_starts.clear();
    // Clears the upgrade register so a golden bit from the previous row cannot carry into this
    // one.
    fpga_->set_reg(kM3UpgradeReg, 0);
    fpga_->set_reg(kBoardReg, r.soc_ready ? kSocReady : 0);
    fpga_->upgrade_succeeds = r.succeeds;
    EXPECT_EQ(kavmod_sorvik_m3_upgrade_image(r.golden), r.result);
    ASSERT_EQ(fpga_->upgrade_starts.size(), r.attempts);
    EXPECT_EQ(fpga_->upgrade_starts[0] & 2, r.golden ? 2u : 0u);  // golden selected before the first start
  }
}

TEST_F(SorvikPoe, UpgradeWaitsForBusyMasters) {
  sorvik_m3_img_upgrade_retry = 0;
  fpga_->set_reg(kBoardReg, kSocReady);
  fpga_->upgrade_succeeds = true;
  fpga_->set_reg(kMdioMasterReg, kMasterBusy);
  // The MDIO master stays busy for 5500 clock units, long enough for five waiting notices before
  // the check reports all free.
  clock_->after(5500, [this] { fpga_->set_reg(kMdioMasterReg, 0); });
  EXPECT_EQ(kavmod_sorvik_m3_upgrade_image(0), 1u);
  EXPECT_EQ(vtlog_count(VTLOG_NOTICE, "Waiting for MDIO dev to be free"), 5u);
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "All dev are free 6"));
}

TEST_F(SorvikPoe, FirmwareRunningCheck) {
  uint64_t start = clock_->now();
  EXPECT_EQ(kavmod_sorvik_m3_fenwirk_running(), 0u);
  // 200 health-counter reads, 100000 units apart, before giving up with 0.
  EXPECT_EQ(clock_->now() - start, 200u * 100000u);
  EXPECT_EQ(vtlog_count(VTLOG_DEBUG, "Read fenwirk health counter reg"), 200u);
  fpga_->health_running = true;
  EXPECT_EQ(kavmod_sorvik_m3_fenwirk_running(), 1u);
}

TEST_F(SorvikPoe, PoeBringUp) {
  tambrel(10, 0);
  // SoC not ready: only the trace.
  kavmod_sorvik_poe_init(7);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Sorvik Soc ready enable is not set"));
  // The PSE reset register is untouched and the CPLD gets no request.
  EXPECT_EQ(fpga_->reg(kPseResetReg), 0u);
  EXPECT_EQ(cpld_->requests().size(), 0u);

  // Always-on PoE off: hot-swap enabled, then PoE ready and the firmware running.
  fpga_->set_reg(kBoardReg, kSocReady | kPoeReady);
  fpga_->health_running = true;
  // The CPLD answers the SPOE status request with state 0, and init then writes 0x10 to the PSE
  // reset register.
  cpld_->on(KAVMOD_CPLD_SPOE_STATUS, [](void*) { return 0; });
  kavmod_sorvik_poe_init(7);
  EXPECT_EQ(fpga_->reg(kPseResetReg), 0x10u);
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "System is ready for POE"));

  // Always-on PoE on: the PSE keeps its state.
  fpga_->set_reg(kPseResetReg, 0);
  // State 1 leaves the PSE reset register at 0.
  cpld_->on(KAVMOD_CPLD_SPOE_STATUS, [](void* arg) {
    static_cast<kavmod_spoe_req*>(arg)->state = 1;
    return 0;
  });
  kavmod_sorvik_poe_init(7);
  EXPECT_EQ(fpga_->reg(kPseResetReg), 0u);
}

TEST_F(SorvikPoe, PseAndM3Controls) {
  fpga_->set_reg(kPseResetReg, 0x3);
  uint64_t start = clock_->now();
  kavmod_sorvik_pse_toggle();
  // The toggle takes 0x3 to 0x2, clearing bit 0, and takes 1001000 clock units.
  EXPECT_EQ(fpga_->reg(kPseResetReg), 0x2u);
  EXPECT_EQ(clock_->now() - start, 1001000u);
  kavmod_sorvik_m3_reset(1);
  EXPECT_EQ(fpga_->m3_resets, 1);
  kavmod_sorvik_m3_upgrade_to_golden_img();
  // The golden select sets the value-2 bit of the upgrade register; success is then read from its
  // value-4 bit.
  EXPECT_EQ(fpga_->reg(kM3UpgradeReg) & 2, 2u);
  EXPECT_EQ(kavmod_sorvik_m3_check_upgrade_success(), 0u);
  fpga_->set_bits(kM3UpgradeReg, 4);
  EXPECT_EQ(kavmod_sorvik_m3_check_upgrade_success(), 1u);
}

}  // namespace
