// The module two-wire access: set-up, waits, polls and the length bound.
#include "bcm82758_fixture.h"

namespace bcm82758_test {
namespace {

class Bcm82758TwoWire : public Bcm82758 {
 protected:
  void SetUp() override {
    obj = port();
    kit.bus.set(phy(obj), 1, 0x8000, 0x8000);  // master enabled, idle
  }
  phykit::TwoWireMaster& master() { return kit.bus.two_wire(phy(obj)); }
  dev_ephy_status transfer(bool write, u32 dev, u32 offset, u32 length, u8* buffer) {
    return write ? kit.call(obj, &ephy_callin_table::i2c_write, dev, offset, length, buffer)
                 : kit.call(obj, &ephy_callin_table::i2c_read, dev, offset, length, buffer);
  }
  dev_ephy_obj* obj = nullptr;
};

TEST_F(Bcm82758TwoWire, TransfersWaitByLengthAndMoveTheBytes) {
  struct Row {
    bool write;
    u32 length;
    u64 first_wait_us;
  } rows[] = {{false, 8, 2600}, {true, 8, 1400}, {false, 0, 1000}, {true, 0, 1000}};
  for (u8 i = 0; i < 32; ++i) master().memory(0xA2)[0x10 + i] = static_cast<u8>(0x40 + i);
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.write << " " << r.length);
    u8 buffer[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    u8 before[8];
    memcpy(before, buffer, sizeof(buffer));
    size_t transfers = master().transfers().size();
    u64 slept = kit.clock.slept_us();
    EXPECT_EQ(transfer(r.write, 0xA3, 0x10, r.length, buffer), 0u);
    EXPECT_EQ(kit.clock.slept_us() - slept, r.first_wait_us) << "idle at the first status read";
    ASSERT_EQ(master().transfers().size(), transfers + 1) << "the master starts even for length 0";
    const phykit::TwoWireMaster::Transfer& t = master().transfers().back();
    EXPECT_EQ(t.device, 0xA2);
    EXPECT_EQ(t.offset, 0x10);
    EXPECT_EQ(t.length, r.length);
    EXPECT_EQ(t.to_module, r.write);
    if (!r.write && r.length == 8) {
      for (u8 i = 0; i < 8; ++i) EXPECT_EQ(buffer[i], 0x40 + i);
    } else if (!r.write) {
      EXPECT_EQ(memcmp(buffer, before, sizeof(buffer)), 0) << "nothing stored";
    }
  }
  EXPECT_EQ(master().memory(0xA2)[0x10], 1) << "the 8-byte write reached the module";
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
    master().set_busy_reads(0);
    kit.bus.set(phy(obj), 1, 0x8000, 0x8000);
  }
}

TEST_F(Bcm82758TwoWire, RefusesNullBuffersAndLengthsBeyondOnePage) {
  u8 buffer[300] = {};
  kit.bus.clear_log();
  EXPECT_EQ(transfer(false, 0xA0, 0, 4, nullptr), 4u);
  EXPECT_EQ(transfer(true, 0xA0, 0, 257, buffer), 2u);
  EXPECT_EQ(transfer(false, 0xA0, 0, 0x10000, buffer), 2u);
  EXPECT_EQ(dev_ephy_i2c_config_wrapper(obj, 0xA0, 0, 0xFFFFFFFF, buffer), 2u);
  EXPECT_EQ(kit.bus.access_count(), 0u);
  EXPECT_EQ(transfer(false, 0xA0, 0, 256, buffer), 0u) << "a whole page is fine";
}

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
