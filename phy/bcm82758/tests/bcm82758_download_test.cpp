// Init and the firmware bring-up steps.
#include "bcm82752_ucode_d028.h"
#include "bcm82758_fixture.h"
#include "bcm82758_ucode_d017.h"

namespace bcm82758_test {
namespace {

TEST_F(Bcm82758, InitEnablesAlarmsResetsAndDisablesTheTransmitter) {
  dev_ephy_obj* obj = port();
  // 1.9000 starts at 0x0100 and is written once as 0x0124, keeping the preset bit; 1.9002 gets 0,
  // 1.0000 the reset bit 0x8000 and 1.0009 the value 0x0001.
  kit.bus.set(phy(obj), 1, 0x9000, 0x0100);
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::init), 0u);
  EXPECT_EQ(writes(obj, 1, 0x9002), std::vector<u16>{0});
  EXPECT_EQ(writes(obj, 1, 0x9000), std::vector<u16>{0x0124});
  EXPECT_EQ(writes(obj, 1, 0x0000), std::vector<u16>{0x8000});
  EXPECT_EQ(writes(obj, 1, 0x0009), std::vector<u16>{0x0001});
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "BCM82758: silent roll checkpoint"));

  // A failed write of 1.9002 ends init with 4 and the interrupt trace.
  kit.bus.fail_writes(phy(obj), 1, 0x9002);
  EXPECT_EQ(dev_ephy_init(obj), 4u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "BCM82758: Failed to enable Interrupts"));
}

TEST_F(Bcm82758, DownloadSendsTheImageThePhyIdentifierSelects) {
  struct Row {
    u16 id_high, id_low;
    const unsigned char* image;
    const char* trace;
  } rows[] = {{0xAE02, 0x5250, bcm82752_ucode_d028, "BCM82758:PHY Id(0xae025250) arr_size: 61440"},
              {0xAE02, 0x5251, bcm82758_ucode_d017, "BCM82758:PHY Id = 0xae025251 arr_size: 61440"}};
  u8 addr = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.trace);
    dev_ephy_obj* obj = port({.addr = addr++});
    kit.bus.set(phy(obj), 1, 0x0002, r.id_high);
    kit.bus.set(phy(obj), 1, 0x0003, r.id_low);
    u32 unused = 0;
    ASSERT_EQ(kit.call(obj, &ephy_callin_table::set_feature, u32{EPHY_FEAT_UCODE_DOWNLOAD}, &unused), 0u);
    std::vector<u16> sent = writes(obj, 1, 0xCA12);
    // 1.CA12 receives 0x8000, then 0x7800, which is 30720, the image's word count, then 30720
    // words of two image bytes each, the first byte high: 2 + 30720 = 30722 writes.
    ASSERT_EQ(sent.size(), 30722u);
    EXPECT_EQ(sent[0], 0x8000);
    EXPECT_EQ(sent[1], 0x7800);
    for (size_t i = 0; i < 30720; ++i) {
      ASSERT_EQ(sent[i + 2], (r.image[2 * i] << 8) | r.image[2 * i + 1]) << i;
    }
    EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, r.trace));
  }
  dev_ephy_obj* obj = port({.addr = 5});
  kit.bus.fail_reads(phy(obj), 1, 0x0002);
  // A failed read of the identifier 1.0002 returns 4 even with a null data pointer; 0x8000 is
  // already written by then, so that header word goes out before the identifier is read.
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::set_feature, u32{EPHY_FEAT_UCODE_DOWNLOAD}, nullptr), 4u);
  EXPECT_EQ(writes(obj, 1, 0xCA12), std::vector<u16>{0x8000}) << "no image word after a failed id read";
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "BCM82758 : Phy_id read failed"));
}

TEST_F(Bcm82758, BroadcastGroupWritesItsFourPhysFromTheTop) {
  struct Row {
    u32 base;
    std::vector<u8> addrs;
    u16 value;
  } rows[] = {{0, {3, 2, 1, 0}, 0x0002}, {4, {7, 6, 5, 4}, 0x0012}, {2, {}, 0}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.base);
    dev_ephy_obj* obj = port({.addr = 9, .mdio_asic = 2, .bcast_base_addr = r.base});
    kit.bus.clear_log();
    EXPECT_EQ(kit.call(obj, &ephy_callin_table::set_feature, u32{EPHY_FEAT_BCAST_MODE}, nullptr), 0u);
    std::vector<u8> reached;
    for (const phykit::MdioAccess& a : kit.bus.log()) {
      if (a.reg != 0xC8FE) continue;
      EXPECT_TRUE(a.write);
      // Each group write goes through the transceiver path on the port's ASIC.
      EXPECT_EQ(a.via, phykit::Via::Xcvr);
      EXPECT_EQ(a.asic, 2);
      EXPECT_EQ(a.value, r.value);
      reached.push_back(a.phy.addr);
    }
    EXPECT_EQ(reached, r.addrs);
  }
  dev_ephy_obj* obj = port({.addr = 10, .bcast_base_addr = 4});
  // A failed write to address 6 ends the walk with 4: address 7 was written, 5 and 4 are never
  // reached.
  kit.bus.fail_writes({kBus, 6}, 1, 0xC8FE);
  EXPECT_EQ(dev_ephy_set_bcast_mode(obj), 4u);
  EXPECT_TRUE(kit.bus.writes_of({kBus, 5}, 1, 0xC8FE).empty());
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "BCM82758: QSGMII Write Op Error"));
}

TEST_F(Bcm82758, DownloadPreparationPutsTheBusInLowPowerButThisPhy) {
  dev_ephy_obj* obj = port({.addr = 2});
  // Eight PHYs on the bus start at 0x2040 in 1.0000; all but this port's address 2 end at 0x2840,
  // with 0x0800 set.
  for (u8 a = 0; a < 8; ++a) kit.bus.set({kBus, a}, 1, 0x0000, 0x2040);
  kit.bus.set(phy(obj), 1, 0xC848, 0xFFFF);
  ASSERT_EQ(kit.call(obj, &ephy_callin_table::set_feature, u32{EPHY_FEAT_UCODE_DOWNLOAD_CONFIG}, nullptr),
            0u);
  for (u8 a = 0; a < 8; ++a) {
    EXPECT_EQ(kit.bus.get({kBus, a}, 1, 0x0000), a == 2 ? 0x2040 : 0x2840) << int(a);
  }
  // 1.C848 loses 0xA000, 1.CA10 gets 0x0004 then 0, 1.FFD0 gets 1 then 0, and 1.FFD1 ends at
  // 0x1000, the bit the start step clears.
  EXPECT_EQ(kit.bus.get(phy(obj), 1, 0xC848), 0x5FFF);
  EXPECT_EQ(writes(obj, 1, 0xCA10), (std::vector<u16>{0x0004, 0x0000}));
  EXPECT_EQ(writes(obj, 1, 0xFFD0), (std::vector<u16>{1, 0}));
  EXPECT_EQ(kit.bus.get(phy(obj), 1, 0xFFD1), 0x1000);

  // A failed read of another PHY's 1.0000 stops the preparation with 4.
  kit.bus.fail_reads({kBus, 5}, 1, 0x0000);
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::set_feature, u32{EPHY_FEAT_UCODE_DOWNLOAD_CONFIG}, nullptr),
            4u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "BCM82758: Read Op Error"));
}

TEST_F(Bcm82758, VerificationAndCheckCompareTheHandshakeAndSignature) {
  struct Row {
    u32 id;
    std::vector<u16> msg_out;
    u16 signature;
    dev_ephy_status status;
    const char* trace;
  } rows[] = {
      {EPHY_FEAT_UCODE_VERIFY, {0x4321, 0x0300}, 0x600D, 0, "BCM82758:Microcode download :1"},
      {EPHY_FEAT_UCODE_CHECK, {0x4321, 0x0300}, 0x600D, 0, "Success:uCode load passed MGT micro exp:0x4321"},
      {EPHY_FEAT_UCODE_VERIFY,
       {0x4321, 0x4321},
       0x600D,
       4,
       "checksum for MGT micro should be 0x0300 read:0x4321"},
      {EPHY_FEAT_UCODE_CHECK, {0x1234}, 0x600D, 4, "uCode load failed MGT micro exp:0x4321 read:0x1234"},
      {EPHY_FEAT_UCODE_VERIFY, {0x4321, 0x0300}, 0x0BAD, 4, "uCode load failed exp:0x4321 read:0x bad"},
  };
  u8 addr = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.trace);
    vtlog_capture_clear();
    dev_ephy_obj* obj = port({.addr = addr++});
    Phy p = phy(obj);
    // 1.CA13 answers the scripted words in order: verify wants 0x4321 then the checksum 0x0300,
    // check wants only 0x4321, and both want the signature 0x600D.
    kit.bus.script(p, 1, 0xCA13, r.msg_out);
    // Verify reads the signature from 1.CA1C, check from 1.FFF3.
    kit.bus.set(p, 1, r.id == EPHY_FEAT_UCODE_CHECK ? 0xFFF3 : 0xCA1C, r.signature);
    u32 result = 9;
    EXPECT_EQ(kit.call(obj, &ephy_callin_table::get_feature, r.id, &result), r.status);
    // The output becomes 1 only on success; a failure leaves the caller's 9 and also logs the
    // common verification error.
    EXPECT_EQ(result, r.status == 0 ? 1u : 9u);
    EXPECT_TRUE(vtlog_traced(r.status == 0 ? VTLOG_DEBUG : VTLOG_ERROR, r.trace));
    if (r.status != 0) {
      EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "uCode download verification error"));
    }
  }
}

TEST_F(Bcm82758, PostConfigAndStartSetTheirRegisters) {
  dev_ephy_obj* obj = port();
  // Flag 1 then 0 writes 1 then 0 to 1.C8FE, while 1.0009 gets 1 both times.
  for (u32 flag : {1u, 0u}) {
    EXPECT_EQ(kit.call(obj, &ephy_callin_table::set_feature, u32{EPHY_FEAT_POST_CONFIG}, &flag), 0u);
  }
  EXPECT_EQ(writes(obj, 1, 0xC8FE), (std::vector<u16>{1, 0}));
  EXPECT_EQ(writes(obj, 1, 0x0009), (std::vector<u16>{1, 1}));
  kit.bus.set(phy(obj), 1, 0xFFD1, 0x1234);
  u32 started = 0;
  // Start reports 1 and clears 0x1000 in 1.FFD1, 0x1234 becoming 0x0234, the bit download
  // preparation set.
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::get_feature, u32{EPHY_FEAT_UCODE_START}, &started), 0u);
  EXPECT_EQ(started, 1u);
  EXPECT_EQ(kit.bus.get(phy(obj), 1, 0xFFD1), 0x0234);
  // Both requirement queries answer 1.
  for (u32 id : {EPHY_FEAT_POST_CONFIG_REQUIRED, EPHY_FEAT_RESET_CONFIG_REQUIRED}) {
    u32 needed = 0;
    EXPECT_EQ(kit.call(obj, &ephy_callin_table::get_feature, id, &needed), 0u);
    EXPECT_EQ(needed, 1u);
  }
}

}  // namespace
}  // namespace bcm82758_test
