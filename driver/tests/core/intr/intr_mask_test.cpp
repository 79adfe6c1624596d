// Interrupt source masks: which mask entry each mode and operation writes,
// the GPIO mask image, ranges and the GIC filter, the block exception enables.
#include <functional>

#include "intr_fixture.h"

namespace {

using namespace intr_test;

// Reads mask registers back as plain vectors, so one expectation can compare a whole mask entry or
// the exact set of entries that were written.
class IntrMask : public IntrTest {
 protected:
  // Returns the four words of one entry of the consolidated GPIO mask, word 0 first. High pins sit
  // in the low-numbered words: pin 0 is bit 0 of word 3 and pin 70 is bit 6 of word 1.
  static std::vector<u32> gpio_mask(u32 entry) {
    std::vector<u32> w;
    for (u32 i = 0; i < 4; ++i) w.push_back(word(reg::BspConsolidatedIntGpioMaskReg, entry, i));
    return w;
  }
  // Entries of a queue mask register that hold a non-zero word.
  static std::vector<u32> written_entries(u16 reg_id) {
    std::vector<u32> out;
    // Walks every entry the geometry declares, so an unexpected written entry also shows up and
    // fails the comparison. An entry written with zero cannot be told apart from one left
    // untouched.
    for (u32 e = 0; e < geometry(reg_id).numEntries; ++e)
      if (reg_word(reg_id, e)) out.push_back(e);
    return out;
  }
};

// Each row restarts the simulated ASIC, then sets the mode and the workaround flag. The host
// without the workaround writes entry 0, and the embedded CPU writes entry 3 for tx and offload.
// The workaround writes entries 0 and 7, and out-of-band tx on the embedded CPU stays on entry 0.
TEST_F(IntrMask, QueueMasksGoToTheEntryOfTheModeAndTheWorkaround) {
  // entries holds the mask entries expected to be non-zero, in ascending order, because
  // written_entries reports them in that order.
  const struct {
    const char* what;
    std::function<tev_status()> op;
    u16 enable, mask;
    bool embedded, workaround;
    std::vector<u32> entries;
  } rows[] = {
      {"tx host",
       [] { return tev_intr_enable_mask_packet_tx(0, 0); },
       reg::SpqCpuA2PDescQueueEnable,
       reg::SpqCpuA2PDescQueueIntMask,
       false,
       false,
       {0}},
      {"tx embedded",
       [] { return tev_intr_enable_mask_packet_tx(0, 0); },
       reg::SpqCpuA2PDescQueueEnable,
       reg::SpqCpuA2PDescQueueIntMask,
       true,
       false,
       {3}},
      {"rx workaround",
       [] { return tev_intr_enable_mask_packet_rx(0, 0); },
       reg::SpqCpuP2ADescQueueEnable,
       reg::SpqCpuP2ADescQueueIntMask,
       false,
       true,
       {0, 7}},
      {"offload embedded",
       [] { return tev_intr_enable_mask_offload(0); },
       reg::CdeOffloadTxA2PDescQueueEnable,
       reg::CdeOffloadTxA2PDescQueueIntMask,
       true,
       false,
       {3}},
      {"offload workaround",
       [] { return tev_intr_enable_mask_offload(0); },
       reg::CdeOffloadTxA2PDescQueueEnable,
       reg::CdeOffloadTxA2PDescQueueIntMask,
       false,
       true,
       {0, 7}},
      {"oob embedded",
       [] { return tev_intr_enable_mask_oob_tx(0); },
       reg::SpqOobA2PDescQueueEnable,
       reg::SpqOobA2PDescQueueIntMask,
       true,
       false,
       {0}},
  };
  for (const auto& r : rows) {
    start(ASIC_ACCESS_SIM);
    if (r.embedded) on_cpu();
    workaround_on() = r.workaround;
    // Queues 0 and 1 are enabled (0x3) so that the mask word written is non-zero. With no queue
    // enabled, a written entry would read as zero and written_entries would not list it.
    poke(r.enable, 0, 0, 0x3);
    EXPECT_EQ(r.op(), ERR_ASIC_SW_OK) << r.what;
    EXPECT_EQ(written_entries(r.mask), r.entries) << r.what;
  }
}

// With enables 0x1F1F the getter reports only bit 0. After clearing bit 0 (0x1F1E) it reports 0,
// although the other queues are still enabled.
TEST_F(IntrMask, OffloadMaskKeepsOnlyCoreZeroLearningQueue) {
  poke(reg::CdeOffloadTxA2PDescQueueEnable, 0, 0, 0x1F1F);
  u32 mask = 0;
  EXPECT_EQ(tev_intr_get_mask_offload(0, &mask), ERR_ASIC_SW_OK);
  EXPECT_EQ(mask, 1u);
  poke(reg::CdeOffloadTxA2PDescQueueEnable, 0, 0, 0x1F1E);
  EXPECT_EQ(tev_intr_get_mask_offload(0, &mask), ERR_ASIC_SW_OK);
  EXPECT_EQ(mask, 0u);
}

// Two bad ranges are tried: first above last (5, 7), and last equal to the pin count, which is one
// past the highest pin. Neither may read BspGpioReg or write anything. Note that the call takes
// last before first.
TEST_F(IntrMask, GpioRangesAreCheckedBeforeAnyPinIsRead) {
  u32 pins = 0;
  ASSERT_EQ(tev_get_num_inst_gpio(0, &pins), ERR_ASIC_SW_OK);
  enable_pin(3);
  const struct {
    u32 last, first;
    tev_status status;
  } rows[] = {{5, 7, ERR_ASIC_SW_PARAM_OUT_OF_BOUND}, {pins, 0, ERR_ASIC_SW_PARAM_OUT_OF_BOUND}};
  for (const auto& r : rows) {
    // Counters and the write log are cleared per row, so the zero checks cover only this row's
    // call.
    kelfault::reset();
    EXPECT_EQ(tev_intr_enable_mask_gpio_range(0, r.last, r.first), r.status) << r.last << "," << r.first;
    EXPECT_EQ(kelfault::calls("asic_reg_field_read", reg::BspGpioReg), 0u);
    EXPECT_TRUE(kelfault::writes().empty());
  }
  // Pin 4 is enabled but lies outside the range 3..3, so only bit 3 (0x8) of word 3 is set in
  // entry 0.
  enable_pin(4);
  EXPECT_EQ(tev_intr_enable_mask_gpio_range(0, 3, 3), ERR_ASIC_SW_OK);
  EXPECT_EQ(gpio_mask(0), (std::vector<u32>{0, 0, 0, 0x8}));
}

// Pins 0 and 31 land in word 3 as 0x80000001, and pin 70 lands in word 1 as bit 6. Pin 32
// (enabled), pin 40 (fall edge) and pin 41 (level) give bits 0, 8 and 9 of word 2, which is 0x301.
// So any of the three enables puts a pin in the image.
TEST_F(IntrMask, GpioImagePlacesHighPinsInTheFirstWord) {
  for (u32 pin : {0u, 31u, 32u, 70u}) enable_pin(pin);
  set_field(fld::BspGpioReg_interruptFallEdgeEn, 1, 40);
  set_field(fld::BspGpioReg_interruptLevelEn, 1, 41);
  u32 mask[4] = {};
  EXPECT_EQ(tev_intr_get_mask_gpio(0, mask), ERR_ASIC_SW_OK);
  EXPECT_EQ(std::vector<u32>(mask, mask + 4), (std::vector<u32>{0, 1u << 6, 0x301, 0x80000001}));
  EXPECT_EQ(tev_intr_enable_mask_gpio(0), ERR_ASIC_SW_OK);
  // The host entry 0 receives exactly the image the getter returned.
  EXPECT_EQ(gpio_mask(0), std::vector<u32>(mask, mask + 4));
}

// Entry 2 is the embedded CPU's entry. The GIC mask passed in filters the enabled pins before they
// are written there. gic[0] covers pins 0-31 and lands in word 3, and gic[1] lands in word 2.
TEST_F(IntrMask, EmbeddedCpuServesOnlyThePinsItsGicPasses) {
  on_cpu();
  for (u32 pin : {3u, 5u, 40u}) enable_pin(pin);
  const u32 none[4] = {};
  ASSERT_EQ(tev_set_gic_gpio_mask(0, none), ERR_ASIC_SW_OK);
  // 0xFF is planted in word 3 beforehand, so reading back all zeros proves the call wrote the
  // entry and did not skip it.
  poke(reg::BspConsolidatedIntGpioMaskReg, 2, 3, 0xFF);
  EXPECT_EQ(tev_intr_enable_mask_gpio(0), ERR_ASIC_SW_OK);
  EXPECT_EQ(gpio_mask(2), (std::vector<u32>{0, 0, 0, 0}));
  const u32 gic[4] = {0x8, 0x100, 0, 0};
  ASSERT_EQ(tev_set_gic_gpio_mask(0, gic), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev_intr_enable_mask_gpio(0), ERR_ASIC_SW_OK);
  // Pin 3 passes gic[0] = 0x8, and pin 40 passes gic[1] = 0x100 as bit 8 of word 2. Pin 5 (0x20)
  // is enabled but not in the GIC mask, so it is dropped.
  EXPECT_EQ(gpio_mask(2), (std::vector<u32>{0, 0, 0x100, 0x8}));
  EXPECT_EQ(gpio_mask(0), (std::vector<u32>{0, 0, 0, 0})) << "the host's entry is not touched";
}

// With the workaround, enabling on interface 0 sets Pxc0's summary mask and writes pin 2 (0x4)
// into both entry 0 and entry 3.
TEST_F(IntrMask, GpioSwitchFollowsModeAndInterface) {
  enable_pin(2);
  workaround_on() = true;
  EXPECT_EQ(tev_enable_gpio_intr(0, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(get_field(fld::TrePxc0MiscIoIntStatusMaskReg_gpioSumIntMask), 1u);
  EXPECT_EQ(gpio_mask(0), (std::vector<u32>{0, 0, 0, 0x4}));
  EXPECT_EQ(gpio_mask(3), (std::vector<u32>{0, 0, 0, 0x4})) << "workaround entry";

  // After the active interface becomes 1, disabling writes only Pxc1's summary field; Pxc0 keeps
  // the 1 from the first part.
  ASSERT_EQ(tev_set_active_pcie_interface(0, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev_enable_gpio_intr(0, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(get_field(fld::TrePxc1MiscIoIntStatusMaskReg_gpioSumIntMask), 0u);
  EXPECT_EQ(get_field(fld::TrePxc0MiscIoIntStatusMaskReg_gpioSumIntMask), 1u);
  EXPECT_EQ(gpio_mask(0), (std::vector<u32>{0, 0, 0, 0}));

  start(ASIC_ACCESS_SIM);
  on_cpu();
  poke(reg::BspConsolidatedIntGpioMaskReg, 2, 3, 0xFF);
  // The summary field is set to 1 first, so if it still reads 1 after disabling, the embedded CPU
  // path did not write it. Entry 2 is still cleared.
  set_field(fld::TrePxc0MiscIoIntStatusMaskReg_gpioSumIntMask, 1);
  kelfault::reset();
  EXPECT_EQ(tev_enable_gpio_intr(0, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(get_field(fld::TrePxc0MiscIoIntStatusMaskReg_gpioSumIntMask), 1u) << "no summary write";
  EXPECT_EQ(gpio_mask(2), (std::vector<u32>{0, 0, 0, 0}));
}

TEST_F(IntrMask, PbcOnAFurtherCoreStopsBeforeTheSummaryMask) {
  // The call reports an invalid parameter, yet the block enable and both head-invalid enables read
  // back as 1. The level-0 summary mask bit for the block stays 0, so the call stops between those
  // steps.
  EXPECT_EQ(tev_intr_enable_mask_tla_pbc_head_invalid_v2(0, 1, 1), ERR_ASIC_SW_INVALID_PARAM);
  EXPECT_EQ(get_field(fld::PbcExceptionInterruptEnableA_enable0), 1u);
  EXPECT_EQ(get_field(fld::PbcExceptionIntEnableA0_pbcDeqHeadInvalid), 1u);
  EXPECT_EQ(get_field(fld::PbcExceptionIntEnableA0_pbcEnqHeadInvalid), 1u);
  EXPECT_EQ(get_field(fld::SupLevel0Core0Mask0GroupA_Pbc), 0u);
  kelfault::fail_always("asic_reg_write", reg::PbcExceptionIntEnableA0, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_intr_enable_mask_tla_pbc_head_invalid_v2(0, 1, 1), ERR_ASIC_SW_INVALID_PARAM)
      << "the writes' status is dropped";
}

TEST_F(IntrMask, WorkaroundCopiesSummaryMasksToGroupD) {
  workaround_on() = true;
  // Bit 31 is planted in the group A word, so equal words show that the whole word is copied to
  // group D, not just the Sif field.
  poke(reg::SupLevel0Core0Mask1GroupA, 0, 0, 0x80000000);
  EXPECT_EQ(tev_intr_enable_mask_tla_sif_blt(0, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(reg_word(reg::SupLevel0Core0Mask1GroupD), reg_word(reg::SupLevel0Core0Mask1GroupA));
  EXPECT_EQ(get_field(fld::SupLevel0Core0Mask1GroupD_Sif), 1u);
  EXPECT_EQ(tev_intr_enable_mask_msc_pn_thr(0, 0, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(get_field(fld::SupLevel0Core0Mask1GroupD_MscEgress), 1u);
  workaround_on() = false;
  // Without the workaround, group D's Sif field is cleared and then checked to stay 0 after the
  // same call.
  set_field(fld::SupLevel0Core0Mask1GroupD_Sif, 0);
  EXPECT_EQ(tev_intr_enable_mask_tla_sif_blt(0, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(get_field(fld::SupLevel0Core0Mask1GroupD_Sif), 0u);
}

TEST_F(IntrMask, SifLinkStatusSetsBothRacsInOneWrite) {
  EXPECT_EQ(tev_intr_enable_mask_tla_sif_link_status(0, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(get_field(fld::SifExceptionIntEnableA4_sifRac0LinkOkChange), 1u);
  EXPECT_EQ(get_field(fld::SifExceptionIntEnableA4_sifRac1LinkOkChange), 1u);
  EXPECT_EQ(get_field(fld::SifExceptionInterruptEnableA_enable4), 1u);
  // Both RAC link fields must arrive in a single write to the A4 enable register.
  EXPECT_EQ(kelfault::calls("asic_reg_write", reg::SifExceptionIntEnableA4), 1u);
}

TEST_F(IntrMask, DisableAllWritesOnlyUnderTheWorkaround) {
  // Without the workaround there is no register write or field write at all. With it, both the
  // Pxc0 misc group and the Pxc1 cpu queue group get their message-disable bit.
  EXPECT_EQ(tev_intr_disable_all(0), ERR_ASIC_SW_OK);
  EXPECT_TRUE(kelfault::writes().empty());
  EXPECT_EQ(kelfault::calls("asic_reg_field_write"), 0u);
  workaround_on() = true;
  tev_intr_disable_all(0);
  EXPECT_EQ(get_field(fld::TrePxc0MiscIoVecGrpDisReg_intgrpdismsi), 1u);
  EXPECT_EQ(get_field(fld::TrePxc1SpqCpuIntAVecGrpDisReg_intgrpdismsi), 1u);
}

}  // namespace
