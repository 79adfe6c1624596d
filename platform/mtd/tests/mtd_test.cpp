// The PHY API stand-in: loading over the caller's callbacks, register effects
// through them, scripted answers and the call log.
#include "mtd_test.h"

#include <gtest/gtest.h>

#include <map>
#include <tuple>
#include <vector>

namespace {

// Registers per (port, MMD, register); ports in `absent` fail every access.
std::map<std::tuple<u16, u16, u16>, u16> g_regs;
// Ports listed here make read_cb and write_cb return 1 without touching g_regs, which is how a
// test makes a PHY unreachable.
std::vector<u16> g_absent;
// Every millisecond count passed to wait_cb, in call order, so a test can check that mtdWait
// reaches the caller's wait callback.
std::vector<u32> g_waits;

bool absent(u16 port) {
  for (u16 p : g_absent) {
    if (p == port) return true;
  }
  return false;
}
u32 read_cb(mtd_dev*, u16 port, u16 mmd, u16 reg, u16* value) {
  if (absent(port)) return 1;
  *value = g_regs[{port, mmd, reg}];
  return 0;
}
u32 write_cb(mtd_dev*, u16 port, u16 mmd, u16 reg, u16 value) {
  if (absent(port)) return 1;
  g_regs[{port, mmd, reg}] = value;
  return 0;
}
u32 wait_cb(mtd_dev*, u32 ms) {
  g_waits.push_back(ms);
  return 0;
}

class Mtd : public ::testing::Test {
 protected:
  // Clears the seam and the three fakes so nothing scripted, logged, written or marked absent
  // leaks from one test into the next.
  void SetUp() override {
    mtd_test_reset();
    g_regs.clear();
    g_absent.clear();
    g_waits.clear();
  }
  u32 load(mtd_dev* d, u16 port) {
    u16 err = 0;
    return mtdLoadDriver(read_cb, write_cb, wait_cb, port, 1, d, &err);
  }
  mtd_dev dev{};
};

TEST_F(Mtd, LoadKeepsCallbacksAndSetsTheLoadedWord) {
  EXPECT_EQ(load(&dev, 5), 0u);
  EXPECT_EQ(dev.loaded, 1u);
  EXPECT_EQ(dev.read_mdio, &read_cb);
  EXPECT_EQ(mtdWait(&dev, 7), 0u);
  EXPECT_EQ(g_waits, std::vector<u32>{7});

  mtd_dev unreachable{};
  g_absent.push_back(6);
  EXPECT_EQ(load(&unreachable, 6), 1u) << "the identity read fails";
  EXPECT_EQ(unreachable.loaded, 0u);
  EXPECT_EQ(mtdSoftwareReset(&unreachable, 6, 1000), 1u) << "an unloaded record is refused";

  mtd_dev odd{};
  // The load's single output is the loaded word it leaves, so scripting 0 gives a successful load
  // whose record stays unloaded.
  mtdtest::answer("mtdLoadDriver", 7, 0, {0});
  EXPECT_EQ(load(&odd, 7), 0u);
  EXPECT_EQ(odd.loaded, 0u) << "a scripted loaded word";
}

TEST_F(Mtd, RegisterEffectsGoThroughTheCallbacks) {
  ASSERT_EQ(load(&dev, 3), 0u);
  g_regs[{4, 1, 0}] = 0x2040;
  // 0x2040 becomes 0x2840 here (bit 0x0800 set), removal brings it back, and the reset then sets
  // bit 0x8000, giving 0xA040.
  EXPECT_EQ(mtdPutTunitInLowPowerMode(&dev, 4), 0u);
  EXPECT_EQ((g_regs[{4, 1, 0}]), 0x2840);
  EXPECT_EQ(mtdRemovePhyLowPowerMode(&dev, 4), 0u);
  EXPECT_EQ((g_regs[{4, 1, 0}]), 0x2040);
  EXPECT_EQ(mtdSoftwareReset(&dev, 4, 1000), 0u);
  EXPECT_EQ((g_regs[{4, 1, 0}]), 0xA040) << "port 4 through port 3's record";
  g_absent.push_back(4);
  EXPECT_EQ(mtdRemoveTunitLowPowerMode(&dev, 4), 1u);
}

TEST_F(Mtd, ScriptedAnswersByPortThenAnyPort) {
  ASSERT_EQ(load(&dev, 1), 0u);
  // A times of 0 makes this any-port answer serve every call; port 2's own answers are used first
  // while they last.
  mtdtest::answer("mtdIsBaseTUp", MTD_TEST_ANY_PORT, 0, {0x40, 1}, 0);
  mtdtest::answer("mtdIsBaseTUp", 2, 0, {0x20, 0}, 1);
  mtdtest::answer("mtdIsBaseTUp", 2, 1, {}, 1);
  u16 speed = 9, up = 9;
  struct Row {
    u16 port;
    u32 result;
    u16 speed, up;
  };
  // Port 2's first call takes {0x20, 0}, its second takes result 1 with zero outputs, and its
  // third falls back to the any-port {0x40, 1}, which port 1 also gets.
  const Row rows[] = {{2, 0, 0x20, 0}, {2, 1, 0, 0}, {2, 0, 0x40, 1}, {1, 0, 0x40, 1}};
  for (const Row& r : rows) {
    EXPECT_EQ(mtdIsBaseTUp(&dev, r.port, &speed, &up), r.result);
    EXPECT_EQ(speed, r.speed);
    EXPECT_EQ(up, r.up);
  }
  // A null output fails with 1 even though the any-port answer would give 0.
  EXPECT_EQ(mtdIsBaseTUp(&dev, 1, nullptr, &up), 1u) << "null output";
  u8 status[4];
  u16 length[4];
  // Flattened outputs: statuses 1, 2, 3, 9 then lengths 10, 20, 30, 40.
  mtdtest::answer("mtdGet_CableDiagnostics_Results", 1, 0, {1, 2, 3, 9, 10, 20, 30, 40});
  EXPECT_EQ(mtdGet_CableDiagnostics_Results(&dev, 1, status, length), 0u);
  EXPECT_EQ(status[3], 9);
  EXPECT_EQ(length[0], 10);
  EXPECT_EQ(length[3], 40);
}

TEST_F(Mtd, DownloadLogsItsImageAndStartsItsPorts) {
  ASSERT_EQ(load(&dev, 1), 0u);
  const u8 image[] = {1, 2, 3};
  const u16 ports[] = {1, 2};
  u16 errors[32] = {};
  u16 err = 0;
  ASSERT_EQ(mtdParallelMdioRamDownload(&dev, image, 3, ports, 2, errors, &err), 0u);
  const auto calls = mtdtest::calls_of("mtdParallelMdioRamDownload");
  ASSERT_EQ(calls.size(), 1u);
  // 32-bit FNV-1a over the image bytes with its standard offset basis and prime, the digest the
  // download logs.
  u32 h = 2166136261u;
  for (u8 b : image) h = (h ^ b) * 16777619u;
  // Logged inputs: size 3, port count 2, the digest, then ports 1 and 2.
  EXPECT_EQ(mtdtest::args(calls[0]), (std::vector<u32>{3, 2, h, 1, 2}));
  u16 started = 0;
  EXPECT_EQ(mtdDidPhyAppCodeStart(&dev, 2, &started), 0u);
  EXPECT_EQ(started, 1);
  EXPECT_EQ(mtdDidPhyAppCodeStart(&dev, 3, &started), 0u);
  EXPECT_EQ(started, 0) << "not downloaded";

  g_absent.push_back(2);
  EXPECT_EQ(mtdParallelMdioRamDownload(&dev, image, 3, ports, 2, errors, &err), 1u);
  EXPECT_EQ(err, 1);
}

TEST_F(Mtd, EyeStatisticsFromTheSeam) {
  ASSERT_EQ(load(&dev, 1), 0u);
  std::vector<u32> upper(MTD_EYE_ROWS * MTD_EYE_COLUMNS, 0), lower(upper.size(), 0);
  upper[5] = 11;
  // The seam arrays are flat and row-major: index 25 * MTD_EYE_COLUMNS + 127 lands at lo[25][127],
  // and index 5 at up[0][5].
  lower[MTD_EYE_COLUMNS * 25 + 127] = 22;
  mtd_test_set_eye(upper.data(), lower.data());
  static u32 up[MTD_EYE_ROWS][MTD_EYE_COLUMNS], lo[MTD_EYE_ROWS][MTD_EYE_COLUMNS];
  u16 w = 0, h = 0, a = 0;
  EXPECT_EQ(mtdGetSerdesEyeStatistics(&dev, 1, 0, up, lo, &w, &h, &a), 0u);
  EXPECT_EQ(up[0][5], 11u);
  EXPECT_EQ(lo[25][127], 22u);
  // Only the third argument, 0, is logged: the device, the port and all outputs are left out.
  EXPECT_EQ(mtdtest::args(mtdtest::calls_of("mtdGetSerdesEyeStatistics")[0]), std::vector<u32>{0});
}

}  // namespace
