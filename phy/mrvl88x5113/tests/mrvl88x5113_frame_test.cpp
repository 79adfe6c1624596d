// Frame: register access with retry and warm answers, write suppression, the
// driver and firmware start, init, warm init and destroy.
#include "mrvl88x5113_fixture.h"
#include "sbus_master_0x101C_1064_0245_rom.h"
#include "serdes_0x1064_0245_rom.h"

namespace m88x5113_test {
namespace {

// While warm, four lane status registers are answered with 0x0090 and no bus access, whereas
// 3.0xF201 is still read from the bus. Cold reads of every row reach the bus.
TEST_F(Mrvl88x5113, WarmStartAnswersTheLaneStatusWordsWithoutAnAccess) {
  dev_ephy_obj* obj = port();
  struct Row {
    u16 mmd, reg;
    bool canned;
  } rows[] = {
      {3, 0xF200, true}, {1, 0xF280, true}, {31, 0xF300, true}, {3, 0xF380, true}, {3, 0xF201, false}};
  kit.bus.set(kPhy, 3, 0xF200, 0x1234);
  for (bool warm : {false, true}) {
    obj->warm_init_done = warm;
    for (const Row& r : rows) {
      SCOPED_TRACE(testing::Message() << warm << " " << r.mmd << "." << std::hex << r.reg);
      kit.bus.clear_log();
      kit.bus.set(kPhy, r.mmd, r.reg, 0x0001);
      u16 value = 0;
      ASSERT_EQ(kit.call(obj, &ephy_callin_table::read_reg, 0u, u32{r.mmd}, 0u, u32{r.reg}, &value), EPHY_OK);
      // A canned answer is expected only when warm and the row is listed.
      const bool canned = warm && r.canned;
      EXPECT_EQ(value, canned ? 0x0090 : 0x0001);
      EXPECT_EQ(kit.bus.access_count(), canned ? 0u : 1u);
    }
  }
}

// Eleven failures and then a success give 12 reads with 11 sleeps of 100 µs, 1100 µs in all.
// Twelve failures give EPHY_FAIL, a zeroed value and an error trace naming the MMD and register.
TEST_F(Mrvl88x5113, ReadsAreTriedTwelveTimesAHundredMicrosecondsApart) {
  dev_ephy_obj* obj = port();
  kit.bus.set(kPhy, 1, 0x0002, 0x0141);
  kit.bus.fail_reads(kPhy, 1, 0x0002, 11);
  const u64 slept = kit.clock.slept_us();
  u16 value = 0;
  EXPECT_EQ(m88x5113::read(obj, 1, 0x0002, "PMA_ID0_REG", &value), EPHY_OK);
  EXPECT_EQ(value, 0x0141);
  EXPECT_EQ(kit.bus.reads_of(kPhy, 1, 0x0002), 12u);
  EXPECT_EQ(kit.clock.slept_us() - slept, 1100u);

  kit.bus.clear_log();
  kit.bus.fail_reads(kPhy, 1, 0x0002, 12);
  EXPECT_EQ(m88x5113::read(obj, 1, 0x0002, "PMA_ID0_REG", &value), EPHY_FAIL);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(kit.bus.reads_of(kPhy, 1, 0x0002), 12u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Hw Read Error D:1 R:0x0002(2)"));
}

TEST_F(Mrvl88x5113, WritesAreMadeOnceAndSkippedWhileSuppressed) {
  dev_ephy_obj* obj = port();
  // A single failing write makes feature 46 fail after exactly one write attempt.
  kit.bus.fail_writes(kPhy, 31, 0xF432, 1);
  u32 on = 1;
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::set_feature, 46u, static_cast<void*>(&on)), EPHY_FAIL);
  EXPECT_EQ(writes(), 1u) << "not retried";

  // With suppression set, both features report OK while no write reaches the bus.
  ctx(obj).writes_suppressed = 1;
  kit.bus.clear_log();
  u32 type = 1;
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::set_feature, 46u, static_cast<void*>(&on)), EPHY_OK);
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::set_feature, 6u, static_cast<void*>(&type)), EPHY_OK);
  EXPECT_EQ(writes(), 0u);
  // The library's own writes go through the same callback.
  EXPECT_EQ(mxdHwXmdioWrite(&ctx(obj).mxd_dev, 0, 3, 0x1234, 5), MXD_OK);
  EXPECT_EQ(writes(), 0u);
}

TEST_F(Mrvl88x5113, FirmwareStartPassesTheBuiltInImagesAsLittleEndianWords) {
  dev_ephy_obj* obj = kit.attach({.bus = kBus, .addr = kAddr});
  ASSERT_EQ(kit.call(obj, &ephy_callin_table::set_feature, 24u, static_cast<void*>(nullptr)), EPHY_OK);
  auto init = calls("mxdInitDriver");
  ASSERT_EQ(init.size(), 1u);
  // Arguments 4 and 6 carry the image lengths in 16-bit words.
  EXPECT_EQ(init[0][4], 13191u);
  EXPECT_EQ(init[0][6], 12217u);
  const struct {
    u32 which;
    const unsigned char* image;
    u32 words;
  } images[] = {{0, _binary_sbus_master_0x101C_1064_0245_rom_start, 13191},
                {1, _binary_serdes_0x1064_0245_rom_start, 12217}};
  for (const auto& im : images) {
    const u16* words = nullptr;
    ASSERT_EQ(mxd_test_image(im.which, &words), im.words);
    for (u32 i : {0u, 1u, im.words - 1}) {
      // Each word is built little-endian, low byte first, which is checked at the first, second
      // and last word.
      EXPECT_EQ(words[i], im.image[2 * i] | (im.image[2 * i + 1] << 8)) << im.which << " word " << i;
    }
  }
  EXPECT_EQ(ctx(obj).mxd_dev.host_context, obj);
  u32 verified = 0;
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::get_feature, 25u, static_cast<void*>(&verified)), EPHY_OK);
  EXPECT_EQ(verified, 1u);
}

TEST_F(Mrvl88x5113, FirmwareStartFailures) {
  dev_ephy_obj* obj = kit.attach({.bus = kBus, .addr = kAddr});
  // The library's failure is passed on as 1.
  mxd_test_fail("mxdInitDriver", 3, 1);
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::set_feature, 24u, static_cast<void*>(nullptr)), 1u);
  u32 verified = 0;
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::get_feature, 25u, static_cast<void*>(&verified)), EPHY_FAIL);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "uCode download verification error"));

  // Host images selected but none given: refused before the library is called.
  mxd_test_reset();
  u32 host = 1;
  // Feature 135 selects host-supplied images.
  ASSERT_EQ(kit.call(obj, &ephy_callin_table::set_feature, 135u, static_cast<void*>(&host)), EPHY_OK);
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::set_feature, 24u, static_cast<void*>(nullptr)), EPHY_FAIL);
  EXPECT_TRUE(calls("mxdInitDriver").empty());

  // Host images: a word for every four bytes.
  static const u8 bus[18] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
  static const u8 serdes[8] = {0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF, 0x11, 0x22};
  ctx(obj).host_bus_image = bus;
  ctx(obj).host_bus_len = sizeof(bus);
  ctx(obj).host_serdes_image = serdes;
  ctx(obj).host_serdes_len = sizeof(serdes);
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::set_feature, 24u, static_cast<void*>(nullptr)), EPHY_OK);
  const u16* words = nullptr;
  ASSERT_EQ(mxd_test_image(0, &words), 4u);
  EXPECT_EQ(words[3], 0x0807);
  ASSERT_EQ(mxd_test_image(1, &words), 2u);
  EXPECT_EQ(words[1], 0xDDCC);
}

TEST_F(Mrvl88x5113, InitSelectsModeFortyEightAndPowersTheHostSideDown) {
  dev_ephy_obj* obj = port();
  // Host call 30 answers 1, which logs a GPIO init error, yet init still succeeds with mode 48,
  // bit 0x40 set and link down.
  kit.host.answer(30, 1);
  ctx(obj).writes_suppressed = 1;
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::init), EPHY_OK);
  EXPECT_EQ(ctx(obj).writes_suppressed, 0u);
  EXPECT_EQ(kit.host.calls_of(30).size(), 1u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "ephy init failed on phy gpio init"));
  EXPECT_EQ(last_mode(), 48u);
  EXPECT_EQ(kit.bus.get(kPhy, 31, 0xF003) & 0x40, 0x40);
  u32 up = 1;
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::get_link_status, &up), EPHY_OK);
  EXPECT_EQ(up, 0u);

  // A failed mode selection makes init fail.
  mxd_test_fail("mxdSetFixedModeSelection", 1, 1);
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::init), EPHY_FAIL);
}

// Warm init starts the driver once without a bus-master image and makes no writes. A later feature
// 24 does not start it again.
TEST_F(Mrvl88x5113, WarmInitAttachesWithoutDownloadOrWrites) {
  dev_ephy_obj* obj = port();
  mxd_test_reset();
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::warm_init), EPHY_OK);
  EXPECT_EQ(obj->warm_init_done, 1u);
  EXPECT_EQ(writes(), 0u);
  EXPECT_EQ(ctx(obj).writes_suppressed, 0u);
  auto init = calls("mxdInitDriver");
  ASSERT_EQ(init.size(), 1u);
  EXPECT_EQ(init[0][3], 0u) << "no bus-master image";
  // The guard keeps the download away while warm.
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::set_feature, 24u, static_cast<void*>(nullptr)), EPHY_OK);
  EXPECT_EQ(calls("mxdInitDriver").size(), 1u);

  mxd_test_fail("mxdInitDriver", 1, 1);
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::warm_init), EPHY_FAIL);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Warm driver initilization failed"));
}

// A null handle and a pointer to null both do nothing. A real handle unloads the library once and
// is set to null.
TEST_F(Mrvl88x5113, DestroyUnloadsTheLibraryAndIgnoresNullHandles) {
  m88x5113_destroy(nullptr);
  void* empty = nullptr;
  m88x5113_destroy(&empty);
  EXPECT_TRUE(calls("mxdUnloadDriver").empty());
  dev_ephy_obj* obj = port();
  kit.forget(obj);
  void* handle = obj;
  m88x5113_destroy(&handle);
  EXPECT_EQ(handle, nullptr);
  EXPECT_EQ(calls("mxdUnloadDriver").size(), 1u);
}

// A missing descriptor yields null. Defaults are autoneg 1 and FEC wish 3, which mode_25g resolves
// per copper type, and mdio_port takes the bus number.
TEST_F(Mrvl88x5113, CreationRefusesAMissingDescriptorAndFillsTheContext) {
  EXPECT_EQ(dev_ephy_create(nullptr), nullptr);
  EXPECT_EQ(kit.create({.with_desc = false}), nullptr);
  dev_ephy_obj* obj = kit.create({.bus = kBus, .port_flags = 0x40, .phy_num = 3});
  ASSERT_NE(obj, nullptr);
  const m88x5113_context& c = ctx(obj);
  EXPECT_EQ(c.autoneg, 1u);
  EXPECT_EQ(c.fec, 3u);
  EXPECT_EQ(c.mdio_port, kBus);
  EXPECT_EQ(c.port_flags, 0x40u);
  EXPECT_EQ(c.phy_num, 3);
  EXPECT_EQ(obj->base.type, 2u);
}

}  // namespace
}  // namespace m88x5113_test
