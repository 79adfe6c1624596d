// Whole bring-up sequences in the order a port-object library runs them: quad
// MCU load and start, band gap, PLL, then a lane's transmitter and receiver.
#include "etp_fixture.h"
#include "lane_bringup.h"

namespace {

// Three independent simulations, one each for the quad, the band gap and the PLL. Their handles go
// separately to the bring-up routine.
struct BringUpTest : ::testing::Test {
  etpsim::QuadSim quad;
  etpsim::BlockSim bgr;
  etpsim::BlockSim pll;
  void SetUp() override { etpsim::reset_hooks(); }
};

TEST_F(BringUpTest, QuadMcuLoadAndStart) {
  std::vector<u8> image(4096);
  for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<u8>(i);
  etp_module_handle* h = quad.handle();
  // The MCU shows ready only once it runs.
  quad.poke(0x1403C, 0);
  // The ready bit appears only when all three run bits, 0x403, are set in run control, modelling
  // an MCU that reports ready only while it runs.
  quad.on_write[0x14F00] = [this](u32 v) { quad.poke(0x1403C, (v & 0x403) == 0x403 ? 0x8 : 0); };

  ASSERT_EQ(etp_mbmain_init(h), 0u);
  ASSERT_EQ(etp_sys_enable_serdes_mcu(h, 0), 0u);
  // Stopped, the MCU reports status 134; once started, it reports 0.
  EXPECT_EQ(etp_sys_get_serdes_mcu_status(h), 134u);
  ASSERT_EQ(etp_sys_download_binary_fw(h, image.data(), static_cast<u32>(image.size())), 0u);
  ASSERT_EQ(etp_sys_enable_serdes_mcu(h, 1), 0u);
  EXPECT_EQ(etp_sys_get_serdes_mcu_status(h), 0u);
  u32 version[3] = {};
  EXPECT_EQ(etp_sys_get_firmware_version(h, version), 0u);
  EXPECT_EQ(version[1], 2u);
  // Image byte i is i mod 256 and is written as host-order words. On a little-endian host, bytes
  // FC FD FE FF at offset 0xFFC read back as 0xFFFEFDFC.
  EXPECT_EQ(quad.peek(0xFFC), 0xFFFEFDFCu);
  EXPECT_TRUE(quad.violations.empty());
}

TEST_F(BringUpTest, LaneComesUpOverBandGapAndPll) {
  EXPECT_EQ(etpbench::bring_up_lane(bgr.handle(), pll.handle(), quad.handle(), 0, 4), 0u);
  EXPECT_EQ(pll.peek(0x4438) & 1, 1u);
  EXPECT_EQ(pll.peek(0x400A4), bgr.bias_code);
  // Transmitter reset, set-up, PRBS off, enable; receiver reset and set-up.
  std::vector<std::pair<u8, u8>> commands;
  // Each pair is the module and command taken from the first two bytes of a request.
  for (const auto& r : quad.requests) commands.emplace_back(r[0], r[1]);
  EXPECT_EQ(commands, (std::vector<std::pair<u8, u8>>{{4, 1}, {5, 1}, {4, 4}, {4, 9}, {3, 1}, {5, 2}}));
  EXPECT_TRUE(quad.violations.empty());
}

TEST_F(BringUpTest, LockOutcomesReachTheCaller) {
  struct Row {
    const char* what;
    bool bgr_stuck;
    u32 lock_capable;
    u32 result;
  };
  // Lock capability is a per-channel mask: 0x2 locks only the other channel and still fails for
  // channel 0, while 0x1 succeeds.
  const Row rows[] = {
      {"band gap never starts", true, 0x7, ETP_STS_BGR_SEQ_NOT_DONE},
      {"PLL never locks", false, 0x0, ETP_STS_PLL_NOT_LOCKED},
      {"other channel locks only", false, 0x2, ETP_STS_PLL_NOT_LOCKED},
      {"locks", false, 0x1, 0},
  };
  for (const Row& row : rows) {
    // Every row gets fresh simulations, so no state carries over from an earlier row.
    etpsim::QuadSim q;
    etpsim::BlockSim b, p;
    b.never_done = row.bgr_stuck;
    p.lock_capable = row.lock_capable;
    EXPECT_EQ(etpbench::bring_up_lane(b.handle(), p.handle(), q.handle(), 0, 4), row.result) << row.what;
    if (row.result != 0) {
      // A failed band gap or PLL must stop bring-up before any lane message is sent.
      EXPECT_TRUE(q.requests.empty()) << "no lane set-up after " << row.what;
    }
  }
}

}  // namespace
