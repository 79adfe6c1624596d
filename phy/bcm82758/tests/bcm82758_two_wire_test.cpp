// The module two-wire access: set-up, waits, polls and the length bound.
#include "bcm82758_fixture.h"
#include "two_wire_checks.h"

namespace bcm82758_test {
namespace {

// Each test gets one attached port whose fake two-wire master is enabled before any transfer.
class Bcm82758TwoWire : public Bcm82758 {
 protected:
  void SetUp() override {
    obj = port();
    phykit::enable_two_wire_master(kit, phy(obj));
  }
  phykit::TwoWireMaster& master() { return kit.bus.two_wire(phy(obj)); }
  dev_ephy_status transfer(bool write, u32 dev, u32 offset, u32 length, u8* buffer) {
    return phykit::module_transfer(kit, obj, write, dev, offset, length, buffer);
  }
  dev_ephy_obj* obj = nullptr;
};

TEST_F(Bcm82758TwoWire, TransfersWaitByLengthAndMoveTheBytes) {
  phykit::expect_transfers_by_length(kit, obj, phy(obj), 0xA3);  // 0xA3 is used as 0xA2
}

TEST_F(Bcm82758TwoWire, DeviceAddressKeepsTheLowByteAndDropsBitZero) {
  kit.bus.set(phy(obj), 1, 0x8005, 0x1155);
  u8 byte = 0;
  EXPECT_EQ(dev_ephy_i2c_config(obj, 0xA3, 0x7F, 1, &byte), 0u);
  EXPECT_EQ(kit.bus.get(phy(obj), 1, 0x8005), 0xA255);
  EXPECT_EQ(kit.bus.get(phy(obj), 1, 0x8004), 0x8007);
  EXPECT_EQ(kit.bus.get(phy(obj), 1, 0x8003), 0x007F);
  EXPECT_EQ(kit.bus.get(phy(obj), 1, 0x8002), 1);
}

// When the master stays busy for 499 reads, the next poll sees it idle and the transfer succeeds.
// At 500 busy reads it fails with 4 and the flashing-failed trace, for reads and writes alike.
TEST_F(Bcm82758TwoWire, MasterIdleAtTheLastPollSucceedsAndStillBusyFails) {
  struct Row {
    bool write;
    int busy_reads;
    dev_ephy_status status;
  } rows[] = {{false, 499, 0}, {false, 500, 4}, {true, 499, 0}, {true, 500, 4}};
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.write << " " << r.busy_reads);
    vtlog_capture_clear();
    master().set_busy_reads(r.busy_reads);
    u8 buffer[2] = {};
    EXPECT_EQ(transfer(r.write, 0xA0, 0, 2, buffer), r.status);
    EXPECT_EQ(vtlog_traced(VTLOG_ERROR, "BCM82758: 2-Wire flashing failed."), r.status != 0);
    // The busy count and the enabled 1.8000 value are restored so that each row starts from an
    // idle, enabled master.
    master().set_busy_reads(0);
    kit.bus.set(phy(obj), 1, 0x8000, 0x8000);
  }
}

// A null buffer, a length of 257 or 0x10000, and 0xFFFFFFFF through the wrapper are each refused
// with 4 before any MDIO access. Exactly 256 bytes passes.
TEST_F(Bcm82758TwoWire, RefusesNullBuffersAndLengthsBeyondOnePage) {
  u8 buffer[300] = {};
  kit.bus.clear_log();
  EXPECT_EQ(transfer(false, 0xA0, 0, 4, nullptr), 4u);
  EXPECT_EQ(transfer(true, 0xA0, 0, 257, buffer), 4u);
  EXPECT_EQ(transfer(false, 0xA0, 0, 0x10000, buffer), 4u);
  EXPECT_EQ(dev_ephy_i2c_config_wrapper(obj, 0xA0, 0, 0xFFFFFFFF, buffer), 4u);
  EXPECT_EQ(kit.bus.access_count(), 0u);
  EXPECT_EQ(transfer(false, 0xA0, 0, 256, buffer), 0u) << "a whole page is fine";
}

// With 1.8000 at 0, config first writes 0x8000 to enable the master, and 100 ms of sleep go with
// it. With 1.8000 then stuck at 0x8008, the controller reset reads it 20 times and writes 0x0400
// and then 0x0000 to 1.8207. It fails with 4 and the "first timedout" trace.
TEST_F(Bcm82758TwoWire, DisabledMasterIsEnabledAndResetTimesOutAfterTwentyPolls) {
  kit.bus.set(phy(obj), 1, 0x8000, 0x0000);
  u8 byte = 0;
  u64 slept = kit.clock.slept_us();
  EXPECT_EQ(dev_ephy_i2c_config(obj, 0xA0, 0, 1, &byte), 0u);
  EXPECT_EQ(writes(obj, 1, 0x8000).front(), 0x8000);
  EXPECT_EQ(kit.clock.slept_us() - slept, 100000u);

  kit.bus.on_read(phy(obj), 1, 0x8000, [](const phykit::MdioAccess&) { return std::optional<u16>{0x8008}; });
  kit.bus.clear_log();
  EXPECT_EQ(dev_ephy_i2c_controller_reset(obj), 4u);
  EXPECT_EQ(kit.bus.reads_of(phy(obj), 1, 0x8000), 20u);
  EXPECT_EQ(writes(obj, 1, 0x8207), (std::vector<u16>{0x0400, 0x0000}));
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "first timedout"));
}

}  // namespace
}  // namespace bcm82758_test
