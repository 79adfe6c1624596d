// Event wait and dispatch: the wait over the group nodes, the dispatch order,
// the TLA level-0 summary, and the interrupt switches.
#include <atomic>
#include <thread>

#include "kel_intr_fixture.h"

namespace {

using namespace intr_test;

// The variant's level-0 TLA status and vector-group registers, and the bits
// of the field intsent in the latter.
struct tla_level0 {
  // Register ids that differ by variant.
  u16 status, vec_grp;
  // VK and ORVEN keep intsent in the low 16 bits; the other variants keep it in the high 16.
  u32 intsent_bits;
};
tla_level0 variant_tla() {
  if (variant_is("VK"))
    return {reg::TrePxc0Lvl0HalvoVKTlaStatusReg, reg::TrePxc0Lvl0HalvoVKVecGrpDisReg, 0xFFFF};
  if (variant_is("ORVEN"))
    return {reg::TrePxc0Lvl0HalvoOVTlaStatusReg, reg::TrePxc0Lvl0HalvoOVVecGrpDisReg, 0xFFFF};
  return {reg::TrePxc0Lvl0HalvoTlaStatusReg, reg::TrePxc0Lvl0HalvoVecGrpDisReg, 0xFFFF0000};
}

struct EventWaitTest : IntrTest {
  // The level-0 summary as the ASIC would show a pending stack-interface cause.
  void raise_tla(u32 group_a, u32 sif) {
    zemsim_test::poke(addr(reg::SupLevel0IntStatusSummary), group_a);
    zemsim_test::poke(addr(reg::SupLevel0Core0IntStatus1), sif);
  }
};

TEST_F(EventWaitTest, WaitWithoutAnyNodeFailsAtOnce) {
  EXPECT_EQ(asic_event_wait(), ERR_ASIC_KERNEL_ERROR);
  // A vector without a map row opens no node either.
  ASSERT_EQ(asic_register_intr_handler(0, 0, 98, 0, record<1>), ERR_ASIC_SW_OK);
  EXPECT_EQ(asic_event_wait(), ERR_ASIC_KERNEL_ERROR);
  EXPECT_TRUE(handler_log().calls().empty());
}

// The groups fire in one order but are dispatched by device, then by group: vector 95 maps to
// group 0, 97 to group 1 and 102 to group 6.
TEST_F(EventWaitTest, ReadyGroupsAreDispatchedOnceInDeviceAndGroupOrder) {
  add_device(1);
  ASSERT_EQ(asic_register_intr_handler(0, 0, 95, 0, record<0>), ERR_ASIC_SW_OK);
  ASSERT_EQ(asic_register_intr_handler(0, 0, 102, 0, record<6>), ERR_ASIC_SW_OK);
  ASSERT_EQ(asic_register_intr_handler(1, 0, 97, 0, record<1>), ERR_ASIC_SW_OK);
  kernel->fire(node_of(1, 1));
  kernel->fire(node_of(6, 0));
  kernel->fire(node_of(0, 0));
  EXPECT_EQ(asic_event_wait(), ERR_ASIC_SW_OK);
  EXPECT_EQ(handler_log().calls(), (std::vector<call>{{0, 0, -1}, {6, 0, -1}, {1, 1, -1}}));
}

// After asic_intr_init, the earlier registration no longer reaches record<1>, yet the wait still
// succeeds.
TEST_F(EventWaitTest, ReadyGroupWithoutHandlerIsConsumedSilently) {
  ASSERT_EQ(asic_register_intr_handler(0, 0, 97, 0, record<1>), ERR_ASIC_SW_OK);
  ASSERT_EQ(asic_intr_init(), ERR_ASIC_SW_OK);
  kernel->fire(node_of(1, 0));
  EXPECT_EQ(asic_event_wait(), ERR_ASIC_SW_OK);
  EXPECT_TRUE(handler_log().calls().empty());
}

// The held wait leaves the fired node pending, so the next wait dispatches it exactly once.
TEST_F(EventWaitTest, ConvergenceHoldsDispatchUntilCleared) {
  ASSERT_EQ(asic_register_intr_handler(0, 0, 95, 0, record<0>), ERR_ASIC_SW_OK);
  kernel->fire(node_of(0, 0));
  EXPECT_EQ(asic_set_vexo_converge_in_progress(1), ERR_ASIC_SW_OK);
  EXPECT_EQ(asic_event_wait(), ERR_ASIC_SW_OK);
  EXPECT_TRUE(handler_log().calls().empty());
  EXPECT_EQ(asic_set_vexo_converge_in_progress(0), ERR_ASIC_SW_OK);
  EXPECT_EQ(asic_event_wait(), ERR_ASIC_SW_OK);
  EXPECT_EQ(handler_log().calls(), (std::vector<call>{{0, 0, -1}}));
}

TEST_F(EventWaitTest, FailedSelectIsAKernelError) {
  ASSERT_EQ(asic_register_intr_handler(0, 0, 95, 0, record<0>), ERR_ASIC_SW_OK);
  kernel->fire(node_of(0, 0));
  // While this object lives, select on that node fails with EBADF.
  ZosFailure bad_select(node_of(0, 0), EBADF, ZosOp::Select);
  EXPECT_EQ(asic_event_wait(), ERR_ASIC_KERNEL_ERROR);
  EXPECT_TRUE(handler_log().calls().empty());
}

TEST_F(EventWaitTest, StackInterfaceCauseReachesItsHandlerThenTheSummaryIsCleared) {
  const tla_level0 tla = variant_tla();
  ASSERT_EQ(asic_register_intr_handler(0, 0, 90, 0, record<90>), ERR_ASIC_SW_OK);
  // The driver also registers level-0 sources the summary never reports.
  ASSERT_EQ(asic_register_intr_handler(0, 0, 63, 0, record<63>), ERR_ASIC_SW_OK);
  ASSERT_EQ(asic_register_intr_handler(0, 0, 60, 0, record<60>), ERR_ASIC_SW_OK);
  raise_tla(1, 1);
  // All ones here make the later clearing of the intsent bits visible.
  zemsim_test::poke(addr(tla.vec_grp), 0xFFFFFFFF);
  kernel->fire(node_of(4, 0));
  // Logging starts after setup, so the expected sequence begins with the summary read.
  zemsim_test::enable_log();
  EXPECT_EQ(asic_event_wait(), ERR_ASIC_SW_OK);
  EXPECT_EQ(handler_log().calls(), (std::vector<call>{{90, 0, 0}}));
  // The summary is read, then the status register gets asicstatus alone and
  // intsent is cleared.
  using zemsim_test::read, zemsim_test::write;
  EXPECT_EQ(zemsim_test::log_mismatch(
                {read(addr(reg::SupLevel0IntStatusSummary), 1), read(addr(reg::SupLevel0Core0IntStatus1), 1),
                 write(addr(tla.status), 1), read(addr(tla.vec_grp), 0xFFFFFFFF),
                 write(addr(tla.vec_grp), 0xFFFFFFFF & ~tla.intsent_bits)},
                true),
            "");
}

// A zero summary calls no source, yet the status still gets 1 and intsent is still cleared.
TEST_F(EventWaitTest, QuietSummaryCallsNoSourceButStillClears) {
  const tla_level0 tla = variant_tla();
  ASSERT_EQ(asic_register_intr_handler(0, 0, 90, 0, record<90>), ERR_ASIC_SW_OK);
  raise_tla(0, 1);
  zemsim_test::poke(addr(tla.vec_grp), 0xFFFFFFFF);
  EXPECT_EQ(asic_process_intr_tla_level0(0, 0), ERR_ASIC_SW_OK);
  EXPECT_TRUE(handler_log().calls().empty());
  EXPECT_EQ(sim(addr(tla.status)), 1u);
  EXPECT_EQ(sim(addr(tla.vec_grp)), 0xFFFFFFFF & ~tla.intsent_bits);
}

TEST_F(EventWaitTest, DemultiplexerReportsOnlyTheStackInterface) {
  asic_tla_l0_list l0{}, l1{};
  // Presetting 5 shows that the call resets both counts.
  l0.count = l1.count = 5;
  raise_tla(1, 0);
  EXPECT_EQ(asic_demux_tla_l0_summary_intr(0, &l0, &l1), ERR_ASIC_SW_OK);
  EXPECT_EQ(l0.count, 0);
  EXPECT_EQ(l1.count, 0);
  raise_tla(1, 1);
  EXPECT_EQ(asic_demux_tla_l0_summary_intr(0, &l0, &l1), ERR_ASIC_SW_OK);
  ASSERT_EQ(l0.count, 1);
  EXPECT_EQ(l0.vectors[0], 90);
  EXPECT_EQ(l1.count, 0);
  EXPECT_EQ(asic_demux_tla_l0_summary_intr(0, nullptr, &l1), ERR_ASIC_SW_NULL_PARAM);
  // A device that cannot be accessed shows in the status.
  EXPECT_EQ(asic_demux_tla_l0_summary_intr(7, &l0, &l1), ERR_ASIC_SW_DEVICE_INVALID);
}

// Both counts are zeroed even though the call is unsupported, and level 1 stays unsupported after
// asic_exc_infra_init.
TEST_F(EventWaitTest, LevelOneSummaryIsUnsupported) {
  asic_tla_l1_list l0{}, l1{};
  l0.count = l1.count = 3;
  EXPECT_EQ(asic_demux_tla_l1_summary_intr(0, &l0, &l1), ERR_ASIC_SW_UNSUPPORTED_FEATURE);
  EXPECT_EQ(l0.count, 0);
  EXPECT_EQ(l1.count, 0);
  EXPECT_EQ(asic_clear_tla_l1_interrupt(0), ERR_ASIC_SW_UNSUPPORTED_FEATURE);
  EXPECT_EQ(asic_exc_infra_init(0, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(asic_process_intr_tla_level1(0, 0), ERR_ASIC_SW_UNSUPPORTED_FEATURE);
  EXPECT_TRUE(handler_log().calls().empty());
}

TEST_F(EventWaitTest, MiscInterruptByApplicationFlagIsStored) {
  EXPECT_EQ(asic_get_clear_misc_intr_by_app(), 0);
  // The setter returns the value it stores.
  EXPECT_EQ(asic_clear_misc_intr_by_app(1), 1);
  EXPECT_EQ(asic_get_clear_misc_intr_by_app(), 1);
  EXPECT_EQ(asic_clear_misc_intr_by_app(0), 0);
  EXPECT_EQ(asic_get_clear_misc_intr_by_app(), 0);
}

TEST_F(EventWaitTest, GicGpioMasks) {
  u32 mask[4] = {};
  ASSERT_EQ(asic_get_gic_gpio_mask(0, mask), ERR_ASIC_SW_OK);
  for (u32 w : mask) EXPECT_EQ(w, 0xFFFFFFFFu);
  const u32 set[4] = {1, 2, 3, 0x80000000};
  EXPECT_EQ(asic_set_gic_gpio_mask(0, set), ERR_ASIC_SW_OK);
  ASSERT_EQ(asic_get_gic_gpio_mask(0, mask), ERR_ASIC_SW_OK);
  EXPECT_TRUE(std::equal(mask, mask + 4, set));
  // Reset zeroes every mask word rather than reopening the masks to 0xFFFFFFFF.
  EXPECT_EQ(asic_reset_gic_gpio_mask(0), ERR_ASIC_SW_OK);
  ASSERT_EQ(asic_get_gic_gpio_mask(0, mask), ERR_ASIC_SW_OK);
  for (u32 w : mask) EXPECT_EQ(w, 0u);

  const u32 count = asic_get_num_asics();
  EXPECT_EQ(asic_set_gic_gpio_mask(count, set), ERR_ASIC_SW_DEVICE_INVALID);
  EXPECT_EQ(asic_get_gic_gpio_mask(count, mask), ERR_ASIC_SW_DEVICE_INVALID);
  EXPECT_EQ(asic_reset_gic_gpio_mask(count), ERR_ASIC_SW_DEVICE_INVALID);
  EXPECT_EQ(asic_set_gic_gpio_mask(0, nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(asic_get_gic_gpio_mask(0, nullptr), ERR_ASIC_SW_NULL_PARAM);
}

TEST_F(EventWaitTest, OperationsThatDoNothing) {
  EXPECT_EQ(asic_mem_err_reboot_trigger_check(), ERR_ASIC_SW_OK);
  testing::internal::CaptureStdout();
  asic_show_intr_profile_stats();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  // The message appears only when the print gate is set.
  kel_print_enabled = 1;
  testing::internal::CaptureStdout();
  asic_show_intr_profile_stats();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Functionality not enabled.\n");
}

// The host's interrupt thread: loops in the wait while the start-up thread
// fires interrupts. Device 1's GPIO parse function holds the thread the first
// time, so that device 0's groups all fire while the thread is busy.
class InterruptThreadTest : public EventWaitTest {
 protected:
  // These are static because parse functions are passed as plain function pointers and reach the
  // gate through them. The gate is shared by the test thread and the interrupt thread.
  static inline std::mutex gate_mutex;
  static inline std::condition_variable gate_cv;
  static inline bool gate_entered = false, gate_open = false;

  // Parse functions of the kind the driver registers: record, then clear the
  // cause, which lets the kernel driver's node go quiet.
  template <int Who, u32 Group>
  static u32 parse(u32 asic, void*) {
    handler_log().add({Who, asic, -1});
    if (asic == 1) hold_at_gate();
    zos_test::clear(node_of(Group, asic));
    return 0;
  }
  static u32 tla_source(u32 asic, void* level) {
    handler_log().add({90, asic, *static_cast<u8*>(level)});
    return 0;
  }
  // Only the first caller waits; later callers return at once. The wait is bounded to 10 seconds,
  // so a gate never opened cannot hang the test.
  static void hold_at_gate() {
    std::unique_lock<std::mutex> l(gate_mutex);
    if (gate_entered) return;
    gate_entered = true;
    gate_cv.notify_all();
    gate_cv.wait_for(l, std::chrono::seconds(10), [] { return gate_open; });
  }
  static void open_gate() {
    std::lock_guard<std::mutex> g(gate_mutex);
    gate_open = true;
    gate_cv.notify_all();
  }
  static bool wait_gate_entered() {
    std::unique_lock<std::mutex> l(gate_mutex);
    return gate_cv.wait_for(l, std::chrono::seconds(10), [] { return gate_entered; });
  }

  void SetUp() override {
    EventWaitTest::SetUp();
    // The statics outlive each test, so they are reset here.
    gate_entered = gate_open = false;
  }
};

TEST_F(InterruptThreadTest, EachParseFunctionIsCalledOnceInGroupOrder) {
  add_device(1);
  ASSERT_EQ(asic_register_intr_handler(0, 0, 95, 0, parse<0, 0>), ERR_ASIC_SW_OK);
  ASSERT_EQ(asic_register_intr_handler(0, 0, 97, 0, parse<1, 1>), ERR_ASIC_SW_OK);
  ASSERT_EQ(asic_register_intr_handler(0, 0, 90, 0, tla_source), ERR_ASIC_SW_OK);
  ASSERT_EQ(asic_register_intr_handler(0, 0, 102, 0, parse<6, 6>), ERR_ASIC_SW_OK);
  ASSERT_EQ(asic_register_intr_handler(1, 0, 102, 0, parse<6, 6>), ERR_ASIC_SW_OK);
  // Clearing the level-0 summary is what quiets the group-4 node.
  zemsim_test::on_write(addr(variant_tla().status), [](uint32_t, uint32_t value, uint32_t) {
    zos_test::clear(node_of(4, 0));
    return value;
  });
  raise_tla(1, 1);

  std::atomic<bool> stop{false};
  // The thread stops on the stop flag or on the first failed wait.
  std::thread interrupt_thread([&] {
    while (!stop.load()) {
      if (asic_event_wait() != ERR_ASIC_SW_OK) break;
    }
  });
  // Whatever happens below, the thread is woken and joined.
  const auto finish = [&] {
    stop = true;
    open_gate();
    // Firing a node wakes a wait that is in progress, so the thread sees the stop flag and can be
    // joined.
    kernel->fire(node_of(6, 1));
    interrupt_thread.join();
  };

  // Firing device 1 first parks the thread inside its parse function; device 0's groups then fire,
  // in reverse order, while it is busy.
  kernel->fire(node_of(6, 1));
  if (!wait_gate_entered()) {
    finish();
    FAIL() << "the interrupt thread did not dispatch device 1";
  }
  for (u32 group : {6u, 4u, 1u, 0u}) kernel->fire(node_of(group, 0));
  open_gate();
  const auto device0_calls = [](const std::vector<call>& calls) {
    std::vector<call> out;
    for (const call& c : calls)
      if (c.asic == 0) out.push_back(c);
    return out;
  };
  const bool all_four =
      handler_log().wait_until([&](const std::vector<call>& c) { return device0_calls(c).size() >= 4; });
  // The thread is joined before the assertion, so a failure does not leave it running.
  finish();
  ASSERT_TRUE(all_four) << "device 0's interrupts were not all dispatched";
  // Device 1's calls, including those caused by the finishing fire, are filtered out. Device 0's
  // calls must come once each, in group order 0, 1, 4 (vector 90 at level 0), then 6.
  EXPECT_EQ(device0_calls(handler_log().calls()),
            (std::vector<call>{{0, 0, -1}, {1, 0, -1}, {90, 0, 0}, {6, 0, -1}}));
}

}  // namespace
