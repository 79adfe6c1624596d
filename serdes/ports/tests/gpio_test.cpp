// The GPIO object: PHY table, callbacks run in registration order by the
// interrupt handler, and the clear of the pin's interrupt status.
#include <vector>

#include "dev_port_gpio.h"
#include "pardo.h"
#include "port_fixture.h"

namespace {

// Gives each test one ready GPIO object for pin 5 on ASIC 1, with a PHY table of 4 entries, and
// clears the callback log.
class Gpio : public PortObjects {
 protected:
  // These two values reappear in the expected trace text "GPIO 5 ASIC 1" and in each recorded host
  // clear.
  static constexpr u8 kPin = 5, kAsic = 1;
  void* gpio = nullptr;
  void SetUp() override {
    PortObjects::SetUp();
    // PhysAttachAtTheirIndexWithinTheTable checks that the object keeps 0xAB from the 0x1AB given
    // here, and that it has 4 table entries.
    gpio = ready(DEV_PORT_TYPE_GPIO, dev_port_gpio_cfg{kPin, 4, {}, 0x1AB, kAsic});
    // ran is static and shared by all tests, so it is emptied after the object is ready.
    ran.clear();
  }
  void TearDown() override {
    cleanup(gpio);
    PortObjects::TearDown();
  }
  // Static so that note, a plain callback function without captures, can append to it.
  static inline std::vector<uintptr_t> ran;
  // Records its argument; only argument 3 returns non-zero (3), which the failing-callback test
  // relies on.
  static u32 note(void* arg) {
    ran.push_back(reinterpret_cast<uintptr_t>(arg));
    return reinterpret_cast<uintptr_t>(arg) == 3 ? 3 : 0;
  }
  static void* arg(uintptr_t v) { return reinterpret_cast<void*>(v); }
};

// Argument 2 is registered with flag 0 and never runs. Two interrupts each run callbacks 1 and 4
// in registration order, giving {1, 4, 1, 4}, one pin clear per interrupt, and 2 × 2 = 4 debug
// traces.
TEST_F(Gpio, EnabledCallbacksRunInOrderOnEveryInterruptThenThePinIsCleared) {
  EXPECT_EQ(dev_port_gpio_register_intrpt_cbfn(gpio, note, arg(1), 1), DEV_PORT_OK);
  EXPECT_EQ(dev_port_gpio_register_intrpt_cbfn(gpio, note, arg(2), 0), DEV_PORT_OK);
  EXPECT_EQ(dev_port_gpio_register_intrpt_cbfn(gpio, note, arg(4), 1), DEV_PORT_OK);
  EXPECT_EQ(dev_port_gpio_interrupt_handler(gpio), DEV_PORT_OK);
  EXPECT_EQ(dev_port_gpio_interrupt_handler(gpio), DEV_PORT_OK);
  EXPECT_EQ(ran, (std::vector<uintptr_t>{1, 4, 1, 4}));
  EXPECT_EQ(gpio_host::calls(), (std::vector<gpio_host::call>{{kAsic, kPin}, {kAsic, kPin}}));
  EXPECT_EQ(vtlog_count(VTLOG_DEBUG, "INFO:Handled callback function for GPIO 5 ASIC 1"), 4u);
}

// Callback 3 returns 3; the handler still answers OK and runs callback 1 after it.
TEST_F(Gpio, AFailingCallbackIsTracedAndTheOthersStillRun) {
  dev_port_gpio_register_intrpt_cbfn(gpio, note, arg(3), 1);
  dev_port_gpio_register_intrpt_cbfn(gpio, note, arg(1), 1);
  EXPECT_EQ(dev_port_gpio_interrupt_handler(gpio), DEV_PORT_OK);
  EXPECT_EQ(ran, (std::vector<uintptr_t>{3, 1}));
  EXPECT_TRUE(vtlog_traced(
      VTLOG_ERROR,
      "Error:dev port gpio intrpt handler failed!Callback fn returned non-zero for GPIO 5 ASIC 1!"));
}

TEST_F(Gpio, TheClearsStatusIsMapped) {
  // Each pair is the status scripted for the host clear and the handler's expected answer.
  const u32 rows[][2] = {{0, 0}, {4, 2}, {64, 6}, {0x80, 7}};
  for (const auto& r : rows) {
    gpio_host::script(r[0]);
    EXPECT_EQ(dev_port_gpio_interrupt_handler(gpio), r[1]) << "no callbacks: the pin is still cleared";
  }
  // One clear per handler call, even with no callbacks registered.
  EXPECT_EQ(gpio_host::calls().size(), 4u);
}

TEST_F(Gpio, NullObjects) {
  // A null object gives DEV_PORT_NOTHING_DONE from registration but DEV_PORT_BAD_ARGUMENT from the
  // handler.
  EXPECT_EQ(dev_port_gpio_register_intrpt_cbfn(nullptr, note, nullptr, 1), DEV_PORT_NOTHING_DONE);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error:dev port gpio reg cb failed! dev_gpio NULL!"));
  EXPECT_EQ(dev_port_gpio_interrupt_handler(nullptr), DEV_PORT_BAD_ARGUMENT);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error:dev port gpio intrpt handler failed! dev_gpio NULL!"));
  EXPECT_TRUE(gpio_host::calls().empty());
}

TEST_F(Gpio, RecordAllocationFailureQueuesNothing) {
  selva_test_fail_tag("BYTE", 1);
  EXPECT_EQ(dev_port_gpio_register_intrpt_cbfn(gpio, note, arg(1), 1), DEV_PORT_NO_MEMORY);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error:dev port gpio reg cb failed!, node malloc failed!"));
  dev_port_gpio_interrupt_handler(gpio);
  EXPECT_TRUE(ran.empty());
}

// The 100 registrations fill the queue. Because the live count is unchanged after the refused
// 101st, its record was released.
TEST_F(Gpio, AFullQueueRefusesAndReleasesTheRecord) {
  for (int i = 0; i < 100; ++i)
    ASSERT_EQ(dev_port_gpio_register_intrpt_cbfn(gpio, note, arg(1), 0), DEV_PORT_OK);
  const long live = selva_test_live_count();
  EXPECT_EQ(dev_port_gpio_register_intrpt_cbfn(gpio, note, arg(1), 1), DEV_PORT_NO_MEMORY);
  EXPECT_EQ(selva_test_live_count(), live);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error:dev port gpio reg cb failed!, queue full!"));
}

TEST_F(Gpio, PhysAttachAtTheirIndexWithinTheTable) {
  int phy_a = 0, phy_b = 0;
  dev_port_gpio_attach_req req{0x42, 2, {}, gpio};
  dev_port_gpio_attach_phy_obj(&phy_a, &req);
  req = {0x43, 4, {}, gpio};
  dev_port_gpio_attach_phy(&phy_b, &req);
  EXPECT_TRUE(
      vtlog_traced(VTLOG_ERROR, "Error:dev port gpio attach phy failed! index 4, table of 4 entries"));
  // Mirrors the object's layout field by field; it must track the object's field order, or these
  // reads go wrong.
  struct gpio_view {
    dev_port_obj hdr;
    u8 pin, kept, asic, entries;
    pardo_queue q;
    dev_port_gpio_phy* phys;
  };
  const gpio_view& v = *static_cast<gpio_view*>(gpio);
  EXPECT_EQ(v.hdr.ident[0], kPin);
  EXPECT_EQ(v.kept, 0xAB);
  for (u32 i = 0; i < 4; ++i) {
    EXPECT_EQ(v.phys[i].value, i == 2 ? 0x42 : 0) << i;
    EXPECT_EQ(v.phys[i].phy, i == 2 ? &phy_a : nullptr) << i;
  }
}

// Init fails on a "BYTE*" allocation. The object then refuses registration and handling, and it
// makes no host call.
TEST_F(Gpio, AnObjectWhoseInitFailedTakesNoCallbacksAndHandlesNothing) {
  void* obj = create(DEV_PORT_TYPE_GPIO);
  selva_test_fail_tag("BYTE*", 1);
  dev_port_gpio_cfg cfg{kPin, 4, {}, 0, kAsic};
  EXPECT_EQ(dev_port_init(obj, &cfg), DEV_PORT_NO_MEMORY);
  EXPECT_EQ(dev_port_gpio_register_intrpt_cbfn(obj, note, arg(1), 1), DEV_PORT_NOTHING_DONE);
  EXPECT_EQ(dev_port_gpio_interrupt_handler(obj), DEV_PORT_BAD_ARGUMENT);
  EXPECT_TRUE(gpio_host::calls().empty());
  cleanup(obj);
}

// before includes the object itself. Init twice plus two callbacks adds 3 (one table, two
// records), so the second init does not keep the first table. After cleanup, all of these and the
// object are gone: before − 1.
TEST_F(Gpio, CleanupReleasesWhatTheObjectAllocated) {
  void* obj = create(DEV_PORT_TYPE_GPIO);
  const long before = selva_test_live_count();
  dev_port_gpio_cfg cfg{kPin, 4, {}, 0, kAsic};
  ASSERT_EQ(dev_port_init(obj, &cfg), DEV_PORT_OK);
  ASSERT_EQ(dev_port_init(obj, &cfg), DEV_PORT_OK) << "a second init starts over";
  dev_port_gpio_register_intrpt_cbfn(obj, note, arg(1), 1);
  dev_port_gpio_register_intrpt_cbfn(obj, note, arg(2), 1);
  EXPECT_EQ(selva_test_live_count(), before + 3);
  EXPECT_EQ(dev_port_cleanup(&obj), DEV_PORT_OK);
  EXPECT_EQ(obj, nullptr);
  EXPECT_EQ(selva_test_live_count(), before - 1) << "table, callbacks and the record itself";
}

}  // namespace
