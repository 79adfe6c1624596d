// Queue-completion events: the getters' lists and acknowledges, the parse
// functions' callbacks and re-arms, the out-of-band loop and worker count.
#include <atomic>
#include <thread>

#include "intr_fixture.h"

namespace {

using namespace intr_test;

class IntrQueue : public IntrTest {
 protected:
  // The last word written to a register, from the access log.
  static std::optional<u32> last_write(u16 reg_id, u32 entry = 0) {
    // Scans the whole write log and keeps the last match, so a register written several times
    // yields its final value. The result is empty if the register was never written.
    std::optional<u32> v;
    for (const auto& a : zemsim_test::logged_writes())
      if (a.address == addr(reg_id, 0, 0, entry)) v = a.value;
    return v;
  }
};

// Queues 1 and 3 are pending (0b1010) but only queue 1 is enabled (0b0010). Only queue 1 is
// listed, and the acknowledge writes 0b0010 so queue 3 stays pending.
TEST_F(IntrQueue, CpuTxListsAndAcknowledgesOnlyEnabledPendingQueues) {
  ASSERT_EQ(asic_register_event_handler(TEV_EVENT_PACKET_TX, record<0>), ERR_ASIC_SW_OK);
  poke(reg::SpqCpuA2PDescQueueInt, 0, 0, 0b1010);
  poke(reg::SpqCpuA2PDescQueueEnable, 0, 0, 0b0010);
  set_field(fld::TrePxc0SpqCpuIntAStatusReg_spqa2pc0status, 1);
  set_field(fld::TrePxc0SpqCpuIntAVecGrpDisReg_intsent, 1);
  // Logging starts after the set-up pokes, so the value last_write finds comes from the parse
  // call.
  zemsim_test::enable_log();
  EXPECT_EQ(packet_parse_events(0, nullptr), ERR_ASIC_SW_OK);
  EXPECT_EQ(events().events(), (std::vector<event>{{0, 0, 0, {1}, -1, true}}));
  EXPECT_EQ(last_write(reg::SpqCpuA2PDescQueueInt), 0b0010u);
  EXPECT_EQ(reg_word(reg::SpqCpuA2PDescQueueIntMask), 0b0010u) << "mask entry rewritten with the enables";
  EXPECT_EQ(get_field(fld::TrePxc0SpqCpuIntAVecGrpDisReg_intsent), 1u) << "left for the host to re-arm";
}

// Queue 2 is pending (0b0100) but is outside 0b0011. No callback runs, and the group's intsent is
// cleared so the group can fire again.
TEST_F(IntrQueue, NothingEnabledPendingReArmsTheGroup) {
  ASSERT_EQ(asic_register_event_handler(TEV_EVENT_PACKET_RX, record<1>), ERR_ASIC_SW_OK);
  poke(reg::SpqCpuP2ADescQueueInt, 0, 0, 0b0100);
  poke(reg::SpqCpuP2ADescQueueIntMask, 0, 0, 0b0011);
  set_field(fld::TrePxc0SpqCpuIntAStatusReg_spqp2ac0status, 1);
  set_field(fld::TrePxc0SpqCpuIntAVecGrpDisReg_intsent, 1);
  EXPECT_EQ(packet_parse_events(0, nullptr), ERR_ASIC_SW_OK);
  EXPECT_TRUE(events().events().empty());
  EXPECT_EQ(get_field(fld::TrePxc0SpqCpuIntAVecGrpDisReg_intsent), 0u);
}

TEST_F(IntrQueue, FailedEnableReadListsNothingAndKeepsTheMask) {
  poke(reg::SpqCpuA2PDescQueueInt, 0, 0, 0b1);
  poke(reg::SpqCpuA2PDescQueueIntMask, 0, 0, 0b1);
  kelfault::fail_always("asic_reg_read", reg::SpqCpuA2PDescQueueEnable, ERR_ASIC_HW_DEVICE_ACCESS);
  tev_port_list list{};
  // count is preset to 9, so a 0 afterwards shows the getter clears the list even when the enable
  // read fails. The mask stays 0b1 because it is not rewritten on that path.
  list.count = 9;
  EXPECT_EQ(tev_get_packet_tx_complete_status(0, 0, &list), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(list.count, 0);
  EXPECT_EQ(reg_word(reg::SpqCpuA2PDescQueueIntMask), 0b1u);
  EXPECT_EQ(tev_get_packet_tx_complete_status(0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
}

// Pending bits 0 and 8 (0x101) with all queues enabled give one class-2 event with an empty queue
// list. intsent stays set while something is listed.
TEST_F(IntrQueue, OffloadDispatchGivesTheLearningBankAsSubId) {
  ASSERT_EQ(asic_register_event_handler(TEV_EVENT_L2_LRN_OFFLOAD, record<2>), ERR_ASIC_SW_OK);
  poke(reg::CdeOffloadTxA2PDescQueueInt, 0, 0, 0x101);
  poke(reg::CdeOffloadTxA2PDescQueueEnable, 0, 0, 0x1FFF);
  set_field(fld::TrePxc0CdeIntAStatusReg_cde1status, 1);
  set_field(fld::TrePxc0CdeIntAVecGrpDisReg_intsent, 1);
  EXPECT_EQ(offload_parse_events(0, nullptr), ERR_ASIC_SW_OK);
  EXPECT_EQ(events().events(), (std::vector<event>{{2, 0, 0, {}, -1, false}}));
  EXPECT_EQ(get_field(fld::TrePxc0CdeIntAVecGrpDisReg_intsent), 1u);
  // Nothing listed: the group is re-armed.
  poke(reg::CdeOffloadTxA2PDescQueueInt, 0, 0, 0);
  // With nothing pending, the intermediate dispatch is the step that clears intsent.
  EXPECT_EQ(tev_dispatch_intermediate_offload_events(0), ERR_ASIC_SW_OK);
  EXPECT_EQ(get_field(fld::TrePxc0CdeIntAVecGrpDisReg_intsent), 0u);
}

TEST_F(IntrQueue, OobLoopsWhileTheSummaryReports) {
  ASSERT_EQ(asic_register_event_handler(TEV_EVENT_OOB_RX, record<6>), ERR_ASIC_SW_OK);
  poke(reg::SpqOobP2ADescQueueInt, 0, 0, 0b10);
  poke(reg::SpqOobP2ADescQueueIntMask, 0, 0, 0b11);
  set_field(fld::TrePxc0SpqOobIntAStatusReg_spqp2ac0status, 1);
  // The first acknowledge does not take (a new completion came), the second does.
  int acks = 0;
  // The hook's return value becomes the stored value. The first acknowledge keeps the old status,
  // so the loop runs again; the second stores 0 and ends it. That gives two events for queue 1.
  zemsim_test::on_write(addr(reg::TrePxc0SpqOobIntAStatusReg),
                        [&acks](uint32_t, uint32_t, uint32_t old) { return ++acks < 2 ? old : 0; });
  set_field(fld::TrePxc0SpqOobIntAVecGrpDisReg_intsent, 1);
  EXPECT_EQ(oob_parse_events(0, nullptr), ERR_ASIC_SW_OK);
  EXPECT_EQ(events().events(), (std::vector<event>(2, {6, 0, 0, {1}, -1, true})));
  EXPECT_EQ(get_field(fld::TrePxc0SpqOobIntAVecGrpDisReg_intsent), 0u);
}

TEST_F(IntrQueue, StuckOobSummaryDoesNotHoldTheInterruptThread) {
  ASSERT_EQ(asic_register_event_handler(TEV_EVENT_OOB_TX, record<5>), ERR_ASIC_SW_OK);
  poke(reg::SpqOobA2PDescQueueInt, 0, 0, 0b1);
  poke(reg::SpqOobA2PDescQueueEnable, 0, 0, 0b1);
  set_field(fld::TrePxc0SpqOobIntAStatusReg_spqa2pc0status, 1);
  // The acknowledge does not take: the status keeps reporting.
  zemsim_test::on_write(addr(reg::TrePxc0SpqOobIntAStatusReg),
                        [](uint32_t, uint32_t, uint32_t old) { return old; });
  set_field(fld::TrePxc0SpqOobIntAVecGrpDisReg_intsent, 1);
  EXPECT_EQ(oob_parse_events(0, nullptr), ERR_ASIC_SW_OK);
  // The loop is capped at 1024 passes, one event each. After that, the group is still re-armed.
  EXPECT_EQ(events().events().size(), 1024u);
  EXPECT_EQ(get_field(fld::TrePxc0SpqOobIntAVecGrpDisReg_intsent), 0u) << "re-armed for what is left";
}

TEST_F(IntrQueue, EmbeddedCpuSummaryComesFromThePendingBits) {
  on_cpu();
  poke(reg::SpqCpuP2ADescQueueInt, 0, 0, 0x4);
  // Each output is preset to 9, so every one must be written. Pending rx queue 2 (0x4) yields rx0
  // = 1 and 0 for the others.
  u8 tx0 = 9, tx1 = 9, rx0 = 9, rx1 = 9;
  EXPECT_EQ(tev_verify_packet_summary_intr(0, &tx0, &tx1, &rx0, &rx1), ERR_ASIC_SW_OK);
  EXPECT_EQ((std::vector<int>{tx0, tx1, rx0, rx1}), (std::vector<int>{0, 0, 1, 0}));
  set_field(fld::TrePxc0CdeIntDVecGrpDisReg_intsent, 1);
  set_field(fld::TrePxc0SpqCpuIntAVecGrpDisReg_intsent, 1);
  EXPECT_EQ(tev_clear_offload_grp_intr(0), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev_clear_packet_interrupt(0), ERR_ASIC_SW_OK);
  EXPECT_EQ(get_field(fld::TrePxc0CdeIntDVecGrpDisReg_intsent), 0u);
  // On the embedded CPU, clearing the offload group clears CdeIntD's intsent. Clearing the packet
  // interrupt leaves SpqCpuIntA's intsent at 1.
  EXPECT_EQ(get_field(fld::TrePxc0SpqCpuIntAVecGrpDisReg_intsent), 1u);
}

TEST_F(IntrQueue, WorkaroundAcknowledgesTheDoneInterrupt) {
  workaround_on() = true;
  EXPECT_EQ(tev_clear_packet_interrupt(0), ERR_ASIC_SW_OK);
  EXPECT_EQ(get_field(fld::BspClkIntControlReg_enableInt), 1u);
}

TEST_F(IntrQueue, WorkerWaitGivesUpOnVirtualTimeAndReturnsZero) {
  // With two workers outstanding, the wait gives up after 10001 virtual sleeps and still returns
  // OK.
  EXPECT_EQ(tev_oob_set_worker_count(0, 0, 2), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev_oob_wait_for_workers_completion(), ERR_ASIC_SW_OK);
  EXPECT_EQ(clock.sleeps(), 10001u);
  EXPECT_EQ(tev_oob_decrement_processing_workers(), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev_oob_decrement_processing_workers(), ERR_ASIC_SW_OK);
  EXPECT_EQ(oob_worker_count, 0);
  const u64 before = clock.sleeps();
  // With the count at 0, the wait returns without a single sleep.
  EXPECT_EQ(tev_oob_wait_for_workers_completion(), ERR_ASIC_SW_OK);
  EXPECT_EQ(clock.sleeps(), before);
}

TEST_F(IntrQueue, WorkerCountLosesNoUpdateAcrossThreads) {
  constexpr int kThreads = 4, kRounds = 2000;
  tev_oob_set_worker_count(0, 0, 0);
  std::vector<std::thread> workers;
  // Each round is a net +1, so 4 threads of 2000 rounds must end at 8000. Any lost update across
  // threads changes the total.
  for (int t = 0; t < kThreads; ++t)
    workers.emplace_back([] {
      for (int i = 0; i < kRounds; ++i) {
        tev_oob_increment_processing_workers();
        tev_oob_decrement_processing_workers();
        tev_oob_increment_processing_workers();
      }
    });
  for (auto& w : workers) w.join();
  EXPECT_EQ(oob_worker_count, kThreads * kRounds);
}

}  // namespace
