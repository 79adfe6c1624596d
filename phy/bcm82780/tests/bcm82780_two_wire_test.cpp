// The module's two-wire memory through the PHY's master.
#include "bcm82780_fixture.h"

namespace bcm82780_test {
namespace {

// Tests the BCM82780 module two-wire path: reads and writes through the i2c callins into module
// memory held by the bus's two-wire master, argument limits rejected before any bus access, one
// restart of a read that stays busy, and the master reset plus single retry around set-up. rd and
// wr call the i2c_read and i2c_write slots of the port's callin table through the kit. Every check
// goes by the MDIO writes logged for the PHY and by the master's transfer log.
class Bcm82780TwoWire : public Bcm82780 {
 protected:
  dev_ephy_status rd(dev_ephy_obj* obj, u32 dev, u32 offset, u32 length, u8* buffer) {
    return kit.call(obj, &ephy_callin_table::i2c_read, dev, offset, length, buffer);
  }
  dev_ephy_status wr(dev_ephy_obj* obj, u32 dev, u32 offset, u32 length, u8* buffer) {
    return kit.call(obj, &ephy_callin_table::i2c_write, dev, offset, length, buffer);
  }
};

TEST_F(Bcm82780TwoWire, ReadAndWriteMoveModuleBytesAndIgnoreAddressBit0) {
  dev_ephy_obj* obj = port();
  phykit::TwoWireMaster& tw = kit.bus.two_wire(phy(obj));
  auto& mem = tw.memory(0xA0);
  // Bytes 0x10 to 0x17 hold 0x30 to 0x37, so a 4-byte read at 0x12 must yield 0x32 to 0x35.
  for (int i = 0; i < 8; ++i) mem[0x10 + i] = static_cast<u8>(0x30 + i);
  // 0xA1 must behave as 0xA0. The transfer logs device 0xA0, and the high byte of 1.8005 holds
  // 0xA0 for both addresses.
  for (u32 dev : {0xA0u, 0xA1u}) {
    SCOPED_TRACE(dev);
    u8 buffer[4] = {};
    ASSERT_EQ(rd(obj, dev, 0x12, 4, buffer), 0u);
    EXPECT_EQ(std::vector<u8>(buffer, buffer + 4), (std::vector<u8>{0x32, 0x33, 0x34, 0x35}));
    EXPECT_EQ(tw.transfers().back().device, 0xA0);
    EXPECT_EQ(kit.bus.get(phy(obj), 1, 0x8005) >> 8, 0xA0);
  }
  u8 out[3] = {7, 8, 9};
  ASSERT_EQ(wr(obj, 0xA1, 0x40, 3, out), 0u);
  EXPECT_EQ(mem[0x40], 7);
  EXPECT_EQ(mem[0x42], 9);
  EXPECT_TRUE(tw.transfers().back().to_module);
  // After a write, the last word written to 1.8004 is 0x8007.
  EXPECT_EQ(kit.bus.writes_of(phy(obj), 1, 0x8004).back(), 0x8007);
  // The master starts switched off here, so the first word written to 1.8000 must be 0x8000.
  EXPECT_EQ(writes(obj, 1, 0x8000).front(), 0x8000) << "a master found off is switched on first";
}

TEST_F(Bcm82780TwoWire, CountZeroTouchesNoDataAndBadArgumentsReachNothing) {
  dev_ephy_obj* obj = port();
  u8 buffer[2] = {0x5A, 0x5A};
  // Length 0 returns 0 and leaves the buffer untouched, and it still writes 0 to 1.8002.
  ASSERT_EQ(rd(obj, 0xA0, 0, 0, buffer), 0u);
  EXPECT_EQ(buffer[0], 0x5A);
  EXPECT_EQ(writes(obj, 1, 0x8002).back(), 0);
  ASSERT_EQ(wr(obj, 0xA0, 0, 0, buffer), 0u);
  // A zero-length write never writes 1.8007.
  EXPECT_TRUE(writes(obj, 1, 0x8007).empty());

  kit.bus.clear_log();
  // 257 is one past the 256-byte limit. 0x10000 and 300 also exceed it, and null buffers fail too.
  // Each case returns 4.
  EXPECT_EQ(rd(obj, 0xA0, 0, 257, buffer), 4u);
  EXPECT_EQ(wr(obj, 0xA0, 0, 0x10000, buffer), 4u);
  EXPECT_EQ(bcm82780_dev_ephy_i2c_config(obj, 0xA0, 0, 300, buffer), 4u);
  EXPECT_EQ(rd(obj, 0xA0, 0, 1, nullptr), 4u);
  EXPECT_EQ(bcm82780_dev_ephy_i2c_config_wrapper(obj, 0xA0, 0, 1, nullptr), 4u);
  // Because the log was cleared first, zero accesses proves every rejection happened before the
  // bus was touched.
  EXPECT_EQ(kit.bus.access_count(), 0u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "BCM82780: two-wire length 257 beyond 256"));
}

TEST_F(Bcm82780TwoWire, ReadStuckWithBit3IsRestartedOnce) {
  dev_ephy_obj* obj = port();
  phykit::TwoWireMaster& tw = kit.bus.two_wire(phy(obj));
  tw.memory(0xA0)[0] = 0x77;
  // 260 busy reads keep the first start from finishing. The hook on 1.8207 cuts that to 2 when the
  // master is reset, so the restarted read completes.
  tw.set_busy_reads(260);
  kit.bus.on_write(phy(obj), 1, 0x8207, [&tw](const phykit::MdioAccess&) { tw.set_busy_reads(2); });
  u8 byte = 0;
  ASSERT_EQ(rd(obj, 0xA0, 0, 1, &byte), 0u) << vtlog_dump();
  EXPECT_EQ(byte, 0x77);
  EXPECT_EQ(tw.transfers().size(), 2u) << "started twice";
  // The reset writes 0x0400 to 1.8207 and then 0x0000, exactly once.
  EXPECT_EQ(writes(obj, 1, 0x8207), (std::vector<u16>{0x0400, 0x0000})) << "one master reset";
  EXPECT_EQ(vtlog_count(VTLOG_ERROR, "I2C Controller RESET regData : 0x"), 1u);

  // A master that never goes idle fails the read.
  tw.set_busy_reads(10000);
  // With the hook removed, a reset no longer shortens the busy period. 10000 busy reads outlast
  // the restart as well, so the read returns 4.
  kit.bus.on_write(phy(obj), 1, 0x8207, nullptr);
  EXPECT_EQ(rd(obj, 0xA0, 0, 1, &byte), 4u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "BCM82780: 2-Wire flashing failed."));
}

TEST_F(Bcm82780TwoWire, SetUpResetsTheMasterOnErrorBitsAndTheWrapperRetriesOnce) {
  dev_ephy_obj* obj = port();
  kit.bus.set(phy(obj), 1, 0x8000, 0x8400);  // bit 10: master error
  // Presetting 1.8207 to 0x0001 shows that the reset keeps other bits: the writes are 0x0401 and
  // then 0x0001.
  kit.bus.set(phy(obj), 1, 0x8207, 0x0001);
  u8 byte = 0;
  ASSERT_EQ(bcm82780_dev_ephy_i2c_config(obj, 0xA0, 0, 1, &byte), 0u);
  EXPECT_EQ(writes(obj, 1, 0x8207), (std::vector<u16>{0x0401, 0x0001}));

  kit.bus.clear_log();
  kit.bus.set(phy(obj), 1, 0x8000, 0x8000);
  // The next single write to 1.8004 fails. The first set-up fails, the wrapper resets the master
  // and repeats the set-up, and only the successful 0x8007 is logged.
  kit.bus.fail_writes(phy(obj), 1, 0x8004, 1);
  EXPECT_EQ(bcm82780_dev_ephy_i2c_config_wrapper(obj, 0xA0, 0, 1, &byte), 0u);
  EXPECT_EQ(writes(obj, 1, 0x8207).size(), 2u) << "reset between the two set-ups";
  EXPECT_EQ(writes(obj, 1, 0x8004), std::vector<u16>{0x8007});
  kit.bus.fail_writes(phy(obj), 1, 0x8004, 2);
  // Two failures use up the wrapper's one retry, so it returns 4.
  EXPECT_EQ(bcm82780_dev_ephy_i2c_config_wrapper(obj, 0xA0, 0, 1, &byte), 4u) << "one retry only";
}

}  // namespace
}  // namespace bcm82780_test
