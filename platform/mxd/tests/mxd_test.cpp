#include "mxd_test.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

namespace {

// Registers behind the callbacks, keyed by (MMD, register).
std::map<std::pair<u16, u16>, u16> g_regs;
// Makes every fake_write fail, so calls that write through the callbacks report MXD_FAIL.
bool g_fail_writes = false;

MXD_STATUS fake_read(MXD_DEV_PTR, u16, u16 mmd, u16 reg, u16* value) {
  *value = g_regs[{mmd, reg}];
  return MXD_OK;
}

MXD_STATUS fake_write(MXD_DEV_PTR, u16, u16 mmd, u16 reg, u16 value) {
  if (g_fail_writes) return MXD_FAIL;
  g_regs[{mmd, reg}] = value;
  return MXD_OK;
}

class Mxd : public ::testing::Test {
 protected:
  Mxd() {
    // Resetting in the constructor keeps each test clear of the previous test's log, failures and
    // answers.
    mxd_test_reset();
    g_regs.clear();
    g_fail_writes = false;
  }
  MXD_STATUS start(const u16* bus, u32 bus_words, const u16* serdes, u32 serdes_words) {
    return mxdInitDriver(fake_read, fake_write, 5, nullptr, 0, bus, bus_words, serdes, serdes_words, &host,
                         &dev);
  }
  mxd_device dev{};
  int host = 0;
};

TEST_F(Mxd, DownloadKeepsTheCallbacksAndVerifies) {
  const u16 bus[] = {1, 2, 3};
  const u16 serdes[] = {7, 8};
  ASSERT_EQ(start(bus, 3, serdes, 2), MXD_OK);
  EXPECT_EQ(dev.host_context, &host);
  EXPECT_EQ(dev.fw_verified, 1u);
  EXPECT_EQ(dev.bus_master_words, 3u);
  EXPECT_EQ((g_regs[{MXD_DRIVER_MMD, MXD_DRIVER_REG}]), 1);
  const u16* words = nullptr;
  ASSERT_EQ(mxd_test_image(1, &words), 2u);
  EXPECT_EQ(words[1], 8);
}

TEST_F(Mxd, AttachWithoutImagesLeavesVerificationAlone) {
  ASSERT_EQ(start(nullptr, 0, nullptr, 0), MXD_OK);
  // Without images fw_verified keeps the record's initial 0; with verification off, a real
  // download also leaves 0.
  EXPECT_EQ(dev.fw_verified, 0u);
  mxd_test_set_verify(0);
  const u16 img[] = {1};
  ASSERT_EQ(start(img, 1, img, 1), MXD_OK);
  EXPECT_EQ(dev.fw_verified, 0u);
}

TEST_F(Mxd, ModeSelectionGoesThroughTheCallbacks) {
  ASSERT_EQ(start(nullptr, 0, nullptr, 0), MXD_OK);
  u16 result = 9, mode = 0;
  ASSERT_EQ(mxdSetFixedModeSelection(&dev, 5, 0, 41, 1, &result), MXD_OK);
  EXPECT_EQ(result, 0);
  ASSERT_EQ(mxdGetFixedModeSelection(&dev, 5, 0, &mode), MXD_OK);
  EXPECT_EQ(mode, 41);
  g_fail_writes = true;
  // The failed write of mode 4 makes the setter fail.
  EXPECT_EQ(mxdSetFixedModeSelection(&dev, 5, 0, 4, 1, &result), MXD_FAIL);
  EXPECT_EQ(mxdUnloadDriver(&dev), MXD_OK);
  // After the unload the record is no longer attached, so even a raw read fails.
  EXPECT_EQ(mxdHwXmdioRead(&dev, 5, 3, 0xF000, &mode), MXD_FAIL);
}

TEST_F(Mxd, ScriptedFailuresAndTheCallLog) {
  ASSERT_EQ(start(nullptr, 0, nullptr, 0), MXD_OK);
  mxd_test_fail("mxdSetTxPolarity", 7, 1);
  // Status 7 answers once without doing anything; the next call runs normally.
  EXPECT_EQ(mxdSetTxPolarity(&dev, 5, 4, 2, 1, 1), 7u);
  EXPECT_EQ(mxdSetTxPolarity(&dev, 5, 4, 2, 1, 1), MXD_OK);
  const mxd_test_call* last = mxd_test_call_at(mxd_test_call_count() - 1);
  ASSERT_NE(last, nullptr);
  EXPECT_STREQ(last->fn, "mxdSetTxPolarity");
  // Five value arguments follow the record; args[2] is the lane, 2.
  EXPECT_EQ(last->argc, 5u);
  EXPECT_EQ(last->args[2], 2u);
}

TEST(MxdField, SetRegFieldToWord) {
  struct Row {
    u16 word, field, offset, length, out;
  };
  const Row rows[] = {{0x0000, 1, 5, 1, 0x0020},
                      {0xFFFF, 0, 4, 1, 0xFFEF},
                      {0x1234, 0xF, 8, 4, 0x1F34},
                      {0x0000, 0x3, 14, 2, 0xC000},
                      {0xABCD, 0xFF, 0, 4, 0xABCF}};
  for (const Row& r : rows) {
    u16 out = 0;
    ASSERT_EQ(mxdHwSetRegFieldToWord(r.word, r.field, r.offset, r.length, &out), MXD_OK);
    EXPECT_EQ(out, r.out) << std::hex << r.word;
  }
  u16 out = 0;
  // Offset 15 plus length 2 runs past bit 15.
  EXPECT_EQ(mxdHwSetRegFieldToWord(0, 1, 15, 2, &out), MXD_FAIL);
}

}  // namespace
