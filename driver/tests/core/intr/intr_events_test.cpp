// Miscellaneous and block exception events: GPIO pins, software interrupts,
// stack-interface, NIF, packet-buffer and MACsec causes, their acknowledges
// and callbacks; the host's interrupt thread on a fired GPIO node.
#include <atomic>
#include <thread>

#include "intr_fixture.h"

namespace {

using namespace intr_test;

class IntrEvents : public IntrTest {
 protected:
  // GPIO pin causes as the ASIC shows them, and the summary.
  static void raise_pins(std::initializer_list<u32> pins) {
    // Pin p lands in word 3 - p / 32 at bit p % 32, so word 3 holds pins 0 to 31 and word 0 pins
    // 96 to 127. For example, pin 70 goes to word 1, bit 6. Each word is read and ORed, so pins
    // raised earlier stay set.
    for (u32 p : pins) {
      const u32 w = 3 - p / 32;
      poke(reg::BspConsolidatedIntGpio, 0, w, word(reg::BspConsolidatedIntGpio, 0, w) | (1u << (p % 32)));
    }
    // The summary is set after the pin words, so a parse that reads the summary first finds the
    // causes already in place.
    set_field(fld::TrePxc0MiscIoIntStatusReg_gpioSumInt, 1);
  }
  // The four cause words in register order, the highest pins first.
  static std::vector<u32> gpio_cause() {
    std::vector<u32> w;
    for (u32 i = 0; i < 4; ++i) w.push_back(word(reg::BspConsolidatedIntGpio, 0, i));
    return w;
  }
  // The count of field writes that reach the register holding f.
  static u32 writes_of(const kel_field_ref& f) { return kelfault::calls("asic_reg_field_write", f.reg); }
};

TEST_F(IntrEvents, GpioPinsAreListedHighWordFirstAndAcknowledged) {
  ASSERT_EQ(asic_register_event_handler(TEV_EVENT_GPIO, record<3>), ERR_ASIC_SW_OK);
  enable_pin(3);
  enable_pin(70);
  // Pin 5 is raised but not enabled, so it is left out of both the report and the acknowledge.
  raise_pins({3, 70, 5});
  set_field(fld::TrePxc0MiscIoIntStatusMaskReg_gpioSumIntMask, 1);
  zemsim_test::enable_log();
  EXPECT_EQ(misc_parse_events(0, nullptr), ERR_ASIC_SW_OK);
  // The list comes out as {70, 3}: word 1 (pin 70) is read before word 3 (pin 3).
  EXPECT_EQ(events().events(), (std::vector<event>{{3, 0, 0, {70, 3}, -1, true}}));
  // The acknowledge names exactly the reported pins.
  std::vector<u32> ack;
  for (const auto& a : zemsim_test::logged_writes())
    if (a.address >= addr(reg::BspConsolidatedIntGpio) && a.address < addr(reg::BspConsolidatedIntGpio) + 16)
      ack.push_back(a.value);
  // Word 1 is acknowledged with bit 6 (pin 70) and word 3 with 0x8 (pin 3); words 0 and 2 get 0.
  EXPECT_EQ(ack, (std::vector<u32>{0, 1u << 6, 0, 0x8}));
  EXPECT_EQ(get_field(fld::TrePxc0MiscIoIntStatusReg_gpioSumInt), 1u) << "summary written 1 to clear";
  // The GPIO interrupt stays off until the host turns it on again.
  EXPECT_EQ(get_field(fld::TrePxc0MiscIoIntStatusMaskReg_gpioSumIntMask), 0u);
  EXPECT_EQ(word(reg::BspConsolidatedIntGpioMaskReg, 0, 3), 0u);
}

TEST_F(IntrEvents, GpioSummaryWithoutEnabledPinReArmsTwice) {
  ASSERT_EQ(asic_register_event_handler(TEV_EVENT_GPIO, record<3>), ERR_ASIC_SW_OK);
  enable_pin(4);
  // Pin 3 is raised while only pin 4 is enabled, so the summary names a cause that no enabled pin
  // explains.
  raise_pins({3});
  EXPECT_EQ(misc_parse_events(0, nullptr), ERR_ASIC_SW_OK);
  EXPECT_TRUE(events().events().empty());
  EXPECT_EQ(get_field(fld::TrePxc0MiscIoIntStatusMaskReg_gpioSumIntMask), 1u) << "turned on again";
  // The pin mask word 3 holds bit 4, pin 4's enable, again.
  EXPECT_EQ(word(reg::BspConsolidatedIntGpioMaskReg, 0, 3), 1u << 4);
  // The vector group's intsent register is written twice on this path.
  EXPECT_EQ(writes_of(fld::TrePxc0MiscIoVecGrpDisReg_intsent), 2u);
}

TEST_F(IntrEvents, MiscClearIsLeftToTheApplicationWhenItAsks) {
  set_field(fld::TrePxc0MiscIoVecGrpDisReg_intsent, 1);
  // While the application asks to clear, the parse leaves intsent at 1; after the request is
  // withdrawn, the next parse clears it.
  ASSERT_EQ(tev_clear_misc_intr_by_app(1), 1);
  EXPECT_EQ(misc_parse_events(0, nullptr), ERR_ASIC_SW_OK);
  EXPECT_EQ(get_field(fld::TrePxc0MiscIoVecGrpDisReg_intsent), 1u);
  tev_clear_misc_intr_by_app(0);
  EXPECT_EQ(misc_parse_events(0, nullptr), ERR_ASIC_SW_OK);
  EXPECT_EQ(get_field(fld::TrePxc0MiscIoVecGrpDisReg_intsent), 0u);
}

TEST_F(IntrEvents, SoftwareInterruptsAreTakenBack) {
  ASSERT_EQ(asic_register_event_handler(TEV_EVENT_SW_INTR, record<4>), ERR_ASIC_SW_OK);
  // Only the B and C software-interrupt registers are raised; A stays quiet.
  for (const auto& [sent, req] :
       {std::pair{fld::TrePxc0MSIfromSwIntBReqVecReg_swintsent, fld::TrePxc0MSIfromSwIntBReqVecReg_swintreq},
        std::pair{fld::TrePxc0MSIfromSwIntCReqVecReg_swintsent,
                  fld::TrePxc0MSIfromSwIntCReqVecReg_swintreq}}) {
    set_field(sent, 1);
    set_field(req, 1);
  }
  set_field(fld::TrePxc0MSIfromSwIntCReqVecReg_swintvector, 6);
  EXPECT_EQ(misc_parse_events(0, nullptr), ERR_ASIC_SW_OK);
  // The list {1, 2} names the two raised requests, B and C.
  EXPECT_EQ(events().events(), (std::vector<event>{{4, 0, 0, {1, 2}, -1, true}}));
  EXPECT_EQ(get_field(fld::TrePxc0MSIfromSwIntBReqVecReg_swintsent), 0u);
  EXPECT_EQ(get_field(fld::TrePxc0MSIfromSwIntCReqVecReg_swintreq), 0u);
  // The sent and request fields are cleared by field writes: the vector field of the same register
  // still reads 6.
  EXPECT_EQ(get_field(fld::TrePxc0MSIfromSwIntCReqVecReg_swintvector), 6u) << "the rest of the register kept";
  EXPECT_EQ(kelfault::calls("asic_reg_write", reg::TrePxc0MSIfromSwIntAReqVecReg), 0u);
}

TEST_F(IntrEvents, NifServesOnlyTheFirstPendingCause) {
  ASSERT_EQ(asic_register_event_handler(TEV_EVENT_NIF_LINK_STATE, record<10>), ERR_ASIC_SW_OK);
  ASSERT_EQ(asic_register_event_handler(TEV_EVENT_NIF_EGR_FCS, record<12>), ERR_ASIC_SW_OK);
  // Summary bits 4 and 8 point at cause registers A4 and A8.
  poke(reg::NifExceptionInterruptA, 0, 0, (1u << 4) | (1u << 8));
  // A4 0b1101 masked by enable 0b0101 leaves bits 0 and 2, hence the list {0, 2}. A8 is also
  // pending and enabled, yet class 12 gets no call.
  poke(reg::NifExceptionInterruptA4, 0, 0, 0b1101);
  poke(reg::NifExceptionIntEnableB4, 0, 0, 0b0101);
  poke(reg::NifExceptionInterruptA8, 0, 0, 0b1);
  poke(reg::NifExceptionIntEnableB8, 0, 0, 0b1);
  EXPECT_EQ(nif_parse_events(0, nullptr), ERR_ASIC_SW_OK);
  EXPECT_EQ(events().events(), (std::vector<event>{{10, 0, 0, {0, 2}, -1, true}}));
  EXPECT_EQ(reg_word(reg::NifExceptionInterruptA4), 0b1101u) << "nothing acknowledged";
}

TEST_F(IntrEvents, RacLinkChangeAcknowledgesOnlyWhatWasReported) {
  ASSERT_EQ(asic_register_event_handler(TEV_EVENT_SIF_RAC_LINK, record<8>), ERR_ASIC_SW_OK);
  // Two summary bits are set, but only the RAC1 link change has a cause under it.
  set_field(fld::SifExceptionInterruptA_interrupt4, 1);
  set_field(fld::SifExceptionInterruptA_interrupt8, 1);
  set_field(fld::SifExceptionInterruptA4_sifRac1LinkOkChange, 1);
  zemsim_test::enable_log();
  u8 level = 0;
  EXPECT_EQ(sif_parse_events(0, &level), ERR_ASIC_SW_OK);
  EXPECT_EQ(events().events(), (std::vector<event>{{8, 0, 0, {1}, -1, true}}));
  u32 rac1 = 0, summary = 0;
  place(fld::SifExceptionInterruptA4_sifRac1LinkOkChange, 1, &rac1);
  place(fld::SifExceptionInterruptA_interrupt4, 1, &summary);
  // The cause register is acknowledged with the RAC1 bit before the summary, and the summary only
  // with interrupt4; interrupt8 is not written.
  EXPECT_TRUE(
      zemsim_test::log_has_in_order({zemsim_test::write(addr(reg::SifExceptionInterruptA4), rac1),
                                     zemsim_test::write(addr(reg::SifExceptionInterruptA), summary)}));
  // A null level pointer is refused.
  EXPECT_EQ(sif_parse_events(0, nullptr), ERR_ASIC_SW_NULL_PARAM);
}

TEST_F(IntrEvents, SifClearCoversEveryCore) {
  // Two cores: the clear writes A8 once for each core, in core order.
  kelfault::set_cores(2, ERR_ASIC_SW_OK);
  tev_clear_sif_interrupt(0);
  std::vector<u8> cores;
  for (const auto& w : kelfault::writes())
    if (w.reg == reg::SifExceptionInterruptA8) cores.push_back(w.core);
  EXPECT_EQ(cores, (std::vector<u8>{0, 1}));
}

TEST_F(IntrEvents, PbcHeadInvalidLeavesTheCausesForTheClears) {
  ASSERT_EQ(asic_register_event_handler(TEV_EVENT_PBC_HEAD_INVALID, record<14>), ERR_ASIC_SW_OK);
  set_field(fld::PbcExceptionInterruptA_interrupt0, 1);
  set_field(fld::PbcExceptionInterruptA0_pbcEnqHeadInvalid, 1);
  u8 level = 0;
  EXPECT_EQ(pbc_parse_events(0, &level), ERR_ASIC_SW_OK);
  // Class 14 gets no event data, and the enqueue cause stays set for a later clear.
  EXPECT_EQ(events().events(), (std::vector<event>{{14, 0, 0, {}, -1, false}}));
  EXPECT_EQ(get_field(fld::PbcExceptionInterruptA0_pbcEnqHeadInvalid), 1u);
  u32 enq = 9, deq = 9;
  // With the summary zeroed, both outputs come back 0 (from 9), though the enqueue cause still
  // reads 1.
  poke(reg::PbcExceptionInterruptA, 0, 0, 0);
  EXPECT_EQ(tev_get_pbc_head_invalid(0, 0, &enq, &deq), ERR_ASIC_SW_OK);
  EXPECT_EQ(enq + deq, 0u);
}

// The level-0 demultiplexer names only the stack-interface cause: the NIF,
// packet-buffer and MACsec parse functions are registered but reached only
// by a direct call.
TEST_F(IntrEvents, LevelZeroInterruptReachesOnlyTheStackInterface) {
  ASSERT_EQ(tev_register_intr_sif_blt_done(0, 0, record<7>), ERR_ASIC_SW_OK);
  ASSERT_EQ(tev_register_intr_pbc_head_invalid(0, 0, record<14>), ERR_ASIC_SW_OK);
  ASSERT_EQ(tev_register_intr_nif(0, 0, record<9>), ERR_ASIC_SW_OK);
  set_field(fld::SifExceptionInterruptA8_sifBallotDone, 1);
  set_field(fld::PbcExceptionInterruptA_interrupt0, 1);
  set_field(fld::PbcExceptionInterruptA0_pbcDeqHeadInvalid, 1);
  poke(reg::NifExceptionInterruptA, 0, 0, 1u << 3);
  poke(reg::NifExceptionInterruptA3, 0, 0, 0b100);
  poke(reg::NifExceptionIntEnableB3, 0, 0, 0b100);
  // Only the level-0 summary and core-0 status bit 1 are raised before the node fires.
  zemsim_test::poke(addr(reg::SupLevel0IntStatusSummary), 1);
  zemsim_test::poke(addr(reg::SupLevel0Core0IntStatus1), 1);
  kernel->fire(node_of(ASIC_INTR_GROUP_TLA_L0));
  EXPECT_EQ(tev_zmra_event_wait(), ERR_ASIC_SW_OK);
  // The wait delivers just the stack-interface ballot-done event; the PBC and NIF causes stay
  // pending.
  EXPECT_EQ(events().events(), (std::vector<event>{{7, 0, 0, {}, -1, false}}));
  u8 level = 0;
  EXPECT_EQ(pbc_parse_events(0, &level), ERR_ASIC_SW_OK);
  // Direct calls then report the PBC event, and the NIF list {2} from A3 0b100 under enable 0b100.
  EXPECT_EQ(nif_parse_events(0, nullptr), ERR_ASIC_SW_OK);
  EXPECT_EQ(
      events().events(),
      (std::vector<event>{{7, 0, 0, {}, -1, false}, {14, 0, 0, {}, -1, false}, {9, 0, 0, {2}, -1, true}}));
}

class IntrMacsec : public IntrEvents {
 protected:
  static constexpr u8 kInstance = 1;
  void SetUp() override {
    IntrEvents::SetUp();
    ASSERT_EQ(asic_register_event_handler(TEV_EVENT_MACSEC_PN_THR, record<13>), ERR_ASIC_SW_OK);
    // 512 SA entries over 72 ports. The expected ports below equal the SA number divided by 7, the
    // whole part of 512 / 72.
    kelfault::set_entries(reg::MscSakAd, 512);
    kelfault::set_entries(reg::MscPortCtl, 72);
    // The threshold cause is set in instance 1, the instance notify_sas writes.
    set_field(fld::MscExceptionInterruptA0_mscPnThreshMet, 1, 0, kInstance);
  }
  static void notify_sas(u32 bits) { poke(reg::MscPnNotify, 0, 0, bits, kInstance); }
};

TEST_F(IntrMacsec, EachSaIsReportedWithItsPort) {
  // SAs 0, 7 and 20 give 0 / 7, 7 / 7 and 20 / 7, that is ports 0, 1 and 2.
  notify_sas((1u << 0) | (1u << 7) | (1u << 20));
  u8 level = 0;
  EXPECT_EQ(macsec_parse_events(0, &level), ERR_ASIC_SW_OK);
  EXPECT_EQ(events().events(),
            (std::vector<event>{{13, 0, 0, {}, 0, true}, {13, 0, 0, {}, 1, true}, {13, 0, 0, {}, 2, true}}));
  EXPECT_EQ(get_field(fld::MscExceptionInterruptA0_mscPnThreshMet, 0, kInstance), 1u) << "written 1 to clear";
}

TEST_F(IntrMacsec, CallbackRefusalEndsTheReport) {
  notify_sas(0b11);
  callback_result() = 0x77;
  u8 level = 0;
  // The first callback answers 0x77: that status is returned, and the second SA gets no call.
  EXPECT_EQ(macsec_parse_events(0, &level), 0x77u);
  EXPECT_EQ(events().events().size(), 1u);
}

TEST_F(IntrMacsec, FewerSaEntriesThanPortsReportNothing) {
  // 10 / 72 is 0 SAs per port: the parse returns 0xFFFFFFFF and calls nothing.
  kelfault::set_entries(reg::MscSakAd, 10);
  notify_sas(0b1);
  u8 level = 0;
  EXPECT_EQ(macsec_parse_events(0, &level), 0xFFFFFFFFu);
  EXPECT_TRUE(events().events().empty());
}

// The host's interrupt thread waits on the group nodes; a fired GPIO node
// reaches the class-3 callback once.
TEST_F(IntrEvents, InterruptThreadDeliversAFiredGpioPinOnce) {
  enable_pin(3);
  ASSERT_EQ(tev_register_intr_gpio(0, 0, record<3>), ERR_ASIC_SW_OK);
  // Write-one-to-clear causes: the acknowledges quiet the summary, and with it the node.
  const std::string node = node_of(ASIC_INTR_GROUP_MISC);
  // Word 3 (offset 12) and the summary behave as write-one-to-clear. The summary write also clears
  // the node, so the thread does not wake again for the same cause.
  zemsim_test::on_write(addr(reg::BspConsolidatedIntGpio) + 12,
                        [](uint32_t, uint32_t value, uint32_t old) { return old & ~value; });
  zemsim_test::on_write(addr(reg::TrePxc0MiscIoIntStatusReg), [node](uint32_t, uint32_t value, uint32_t old) {
    zos_test::clear(node);
    return old & ~value;
  });
  raise_pins({3});
  std::atomic<bool> stop{false};
  std::thread interrupt_thread([&] {
    while (!stop.load())
      if (tev_zmra_event_wait() != ERR_ASIC_SW_OK) break;
  });
  kernel->fire(node);
  // Waits up to 10 seconds for the one event.
  const bool delivered = events().wait_for(1);
  stop = true;
  // A second fire wakes the thread blocked in the wait, so it sees stop and leaves; without it,
  // join could hang.
  kernel->fire(node);
  interrupt_thread.join();
  EXPECT_TRUE(delivered);
  // The event is checked after the join, so no later delivery could have been missed.
  EXPECT_EQ(events().events(), (std::vector<event>{{3, 0, 0, {3}, -1, true}}));
}

}  // namespace
