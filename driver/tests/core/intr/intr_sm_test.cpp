// The interrupt state machine's start on M3 core 2 and the interrupt shows.
#include "intr_fixture.h"

namespace {

using namespace intr_test;

// Raw address of the eleven 32-bit counters the show reads. Word i sits at kCounters + 4 * i, in
// the order of the labels in counters_text.
constexpr u32 kCounters = 0x28520000;

class IntrSm : public IntrTest {
 protected:
  // Renders the counter show into a buffer and returns exactly the bytes used.
  std::string show_counters() {
    tev_printf_str buf{};
    EXPECT_EQ(tev_printf_str_init(&buf, nullptr, 64, 1), 1u);
    tev_show_intr_uCode_counters(TEV_PRINT_BUFFER, &buf);
    std::string text(buf.data, buf.used);
    tev_printf_str_uninit(&buf);
    return text;
  }
  // Builds the expected show text from eleven counter values. c must hold at least eleven entries.
  static std::string counters_text(const std::vector<u32>& c) {
    char text[512];
    snprintf(
        text, sizeof text,
        "\nASIC0:\nM3 Active state:   %u\nM3 core running:  %u\nPCIe Link down:   %u\nPacket cnt:       %u"
        "\nCDE cnt:          %u\nOOB cnt:          %u\nTLA L0 cnt:       %u\nTLA L1 cnt:       %u"
        "\nGPIO cnt:         %u\nBSP0 cnt:         %u\nuCode Err:        %u",
        c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8], c[9], c[10]);
    return "\nInterrupt dispatch count at M3 uCode:" + std::string(text);
  }
};

// Core 2 starts out of reset. The log must hold exactly two writes to the reset register: a
// non-zero hold, then 0 to release. Init returns OK and sets the boot option even though the load
// is refused.
TEST_F(IntrSm, StartHoldsCore2LoadsAndReleasesItEvenWhenTheLoadIsRefused) {
  set_field(fld::TreResetControl_islandM3Core2Reset, 0);
  zemsim_test::enable_log();
  // No SRAM is mapped here, so the image load is refused.
  EXPECT_EQ(tev_intr_sm_m3_init(0), ERR_ASIC_SW_OK);
  EXPECT_EQ(get_field(fld::TreBootOptionReg_bootoption), 1u);
  EXPECT_EQ(get_field(fld::TreResetControl_islandM3Core2Reset), 0u);
  // Held in reset, then released.
  std::vector<u32> reset_writes;
  for (const auto& a : zemsim_test::logged_writes())
    if (a.address == addr(reg::TreResetControl)) reset_writes.push_back(a.value);
  ASSERT_EQ(reset_writes.size(), 2u);
  EXPECT_NE(reset_writes[0], 0u);
  EXPECT_EQ(reset_writes[1], 0u);
}

TEST_F(IntrSm, EmbeddedCpuStartsNothingAndShowsZeros) {
  // Counters 100 to 110 are written before switching to the embedded CPU. So the zeros in the show
  // come from that mode, not from empty memory, and the empty log shows nothing was accessed.
  for (u32 i = 0; i < 11; ++i) ASSERT_EQ(tev_write_raw(0, kCounters + 4 * i, 100 + i), 0u);
  on_cpu();
  zemsim_test::enable_log();
  EXPECT_EQ(tev_intr_sm_m3_init(0), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev_intr_uCode_init(0), ERR_ASIC_SW_OK);
  EXPECT_TRUE(zemsim_test::log().empty());
  EXPECT_EQ(show_counters(), counters_text(std::vector<u32>(11, 0)));
}

TEST_F(IntrSm, CountersShowInTableOrder) {
  std::vector<u32> c;
  for (u32 i = 0; i < 11; ++i) {
    // The counters become 7, 1007, ... 10007, so each label is matched to its own word. The packet
    // count getter gives 0 without the workaround, and c[3] = 3007 with it.
    c.push_back(1000 * i + 7);
    ASSERT_EQ(tev_write_raw(0, kCounters + 4 * i, c.back()), 0u);
  }
  EXPECT_EQ(show_counters(), counters_text(c));
  EXPECT_EQ(tev_get_intr_pkt_cnt(0), 0u);
  workaround_on() = true;
  EXPECT_EQ(tev_get_intr_pkt_cnt(0), c[3]);
}

TEST_F(IntrSm, FullSinkGetsNoText) {
  char storage[16] = "untouched";
  tev_printf_str buf{};
  ASSERT_EQ(tev_printf_str_init(&buf, storage, sizeof storage, 0), 1u);
  // Marking the buffer full means the show must add nothing and must not read a single counter.
  buf.used = buf.capacity;
  kelfault::reset();
  tev_show_intr_uCode_counters(TEV_PRINT_BUFFER, &buf);
  EXPECT_EQ(buf.used, buf.capacity);
  EXPECT_EQ(kelfault::calls("asic_read_raw"), 0u) << "nothing read for a sink that takes nothing";
  // With no buffer at all, the test only requires the call to return.
  tev_show_intr_uCode_counters(TEV_PRINT_BUFFER, nullptr);
}

TEST_F(IntrSm, GpioShowListsPinsAndTheSummaryRegisters) {
  // Pin 1 gets a falling-edge enable and pin 2 a rising-edge enable, so rows 1 and 2 differ in
  // separate columns.
  set_field(fld::BspGpioReg_interruptFallEdgeEn, 1, 1);
  set_field(fld::BspGpioReg_interruptRiseEdgeEn, 1, 2);
  poke(reg::BspConsolidatedIntGpioMaskReg, 0, 3, 0x6);
  set_field(fld::TrePxc0MiscIoVecGrpDisReg_intsent, 1);
  tev_printf_str buf{};
  ASSERT_EQ(tev_printf_str_init(&buf, nullptr, 64, 1), 1u);
  EXPECT_EQ(tev_show_gpio_intr_info(TEV_PRINT_BUFFER, &buf), 1u);
  const std::string text(buf.data, buf.used);
  tev_printf_str_uninit(&buf);
  EXPECT_EQ(
      text.rfind("\n\nGPIO interrupt data\n===================\nASIC0:\nBspGpioReg fallEdgeEn levelEn "
                 "riseEdgeEn\n________________________________________\n 0         0         0      0\n 1  "
                 "       1         0      0\n 2         0         0      1",
                 0),
      0u)
      << text;
  EXPECT_NE(
      text.find(
          "\nBspConsolidatedIntGpioMaskReg 0x0 0x0 0x0 0x6\nTrePxc0MiscIoIntStatusMaskReg.gpioSumIntMask "
          "0\nBspConsolidatedIntGpio.intBitReg1 0\nTrePxc0MiscIoIntStatusReg.gpioSumInt 0\n"
          "TrePxc0MiscIoVecGrpDisReg.intsent 1"),
      std::string::npos)
      << text;
}

TEST_F(IntrSm, WorkaroundRestartsTheStateMachineAndAcknowledges) {
  // Without the workaround, re-enabling leaves the boot option at 0. With it, the boot option
  // becomes 1, and the done acknowledge sets the clock interrupt enable.
  EXPECT_EQ(tev_reenable_intr_m3(0), ERR_ASIC_SW_OK);
  EXPECT_EQ(get_field(fld::TreBootOptionReg_bootoption), 0u) << "nothing started without the workaround";
  workaround_on() = true;
  EXPECT_EQ(tev_reenable_intr_m3(0), ERR_ASIC_SW_OK);
  EXPECT_EQ(get_field(fld::TreBootOptionReg_bootoption), 1u);
  EXPECT_EQ(tev_intr_done_ack(0), ERR_ASIC_SW_OK);
  EXPECT_EQ(get_field(fld::BspClkIntControlReg_enableInt), 1u);
}

}  // namespace
