// ASIC-level entry points over the fake driver: what each reaches of the
// driver, the board predicates and the platform API, and what it answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dev_asic_entry.h"
#include "dp_kit.h"
#include "fake_tev.h"
#include "platformapi.h"
#include "platformapi_test.h"
#include "tolv_config.h"
#include "vtlog_capture.h"

namespace {

class AsicEntry : public ::testing::Test {
 protected:
  // Captured at construction and written back in TearDown, because tests change the board id.
  const u16 board = this_board_id;
  void SetUp() override {
    dp::reset_for_tests();
    fake_tev::reset();
    vtlog_clear();
    platformapi_test_reset();
  }
  void TearDown() override {
    this_board_id = board;
    platformapi_test_reset();
  }
};

// A null configuration answers 2 before any driver call.
TEST_F(AsicEntry, GlobalInitWithoutARecordTouchesNothing) {
  EXPECT_EQ(dev_asic_global_init(0, nullptr), 2u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error:ASIC CFG is null"));
  EXPECT_TRUE(fake_tev::calls().empty());
}

// Each of these entries answers 0 without reaching the driver.
TEST_F(AsicEntry, EmptyBlockInitialisationsAnswerZero) {
  for (u32 (*op)(u32) : {dev_asic_nif_clock_init, dev_asic_sli_clock_init, dev_asic_nif_kvrn_mac_rx_disable,
                         dev_asic_sli_kvrn_mac_txrx_disable})
    EXPECT_EQ(op(PLATFORM_ASIC_HANDLE_BASE), 0u);
  EXPECT_TRUE(fake_tev::calls().empty());
}

// The count is 5 on every board; only the channels whose clock is forced on depend on the board
// id, and boards outside the CR rows force none.
TEST_F(AsicEntry, SensorCountForcesTheI2cClocksOfCrBoards) {
  // (board id, I2C channels of ASIC 0 whose clock output is forced on)
  const struct {
    u16 board;
    std::vector<u64> channels;
  } rows[] = {
      {17178, {8, 9, 10, 11}},  // kordan-CR
      {17181, {8, 9, 10, 11}},  // kordan-CR
      {17188, {6}},             // pilvox-CR
      {17182, {}},
      {794, {}},
  };
  for (const auto& r : rows) {
    fake_tev::reset();
    tolv_config_set_my_board_id(r.board);
    fake_tev::script("tev_i2c_remap_clk_override", {4, nullptr});  // not looked at
    u8 count = 0;
    EXPECT_EQ(dev_asic_temp_get_num_sensors(0, &count), 0u) << r.board;
    EXPECT_EQ(count, 5u);
    std::vector<u64> channels;
    for (const fake_tev::call& c : fake_tev::calls("tev_i2c_remap_clk_override")) {
      EXPECT_EQ(c.args[0], 0u) << "ASIC 0";
      EXPECT_EQ(c.record<u32>(2), 1u) << "clock output on";
      channels.push_back(c.args[1]);
    }
    EXPECT_EQ(channels, r.channels) << r.board;
  }
  // A null count pointer answers 2 before any driver call, even on a board that forces clocks.
  fake_tev::reset();
  tolv_config_set_my_board_id(17178);
  EXPECT_EQ(dev_asic_temp_get_num_sensors(0, nullptr), 2u);
  EXPECT_TRUE(fake_tev::calls().empty());
}

// Handle base + 1 resolves to ASIC 1, which must be the driver's first argument. Statuses map 0→0,
// 4→2, 64→6 and anything else (here 1) to 7. The error trace appears only for a nonzero status.
TEST_F(AsicEntry, NruInitMapsTheDriverStatusOfTheHandlesAsic) {
  platformapi_test_set_asic_count(2);
  // (driver status, port status)
  const std::pair<u32, u32> rows[] = {{0, 0}, {4, 2}, {64, 6}, {1, 7}};
  for (const auto& [driver, port] : rows) {
    fake_tev::reset();
    vtlog_clear();
    fake_tev::script("tev_nif_nru_init", {driver, nullptr});
    EXPECT_EQ(dev_asic_tev_nif_nru_init(PLATFORM_ASIC_HANDLE_BASE + 1), port) << driver;
    ASSERT_EQ(fake_tev::calls("tev_nif_nru_init").size(), 1u);
    EXPECT_EQ(fake_tev::calls("tev_nif_nru_init")[0].args[0], 1u);
    EXPECT_EQ(vtlog_has(VTLOG_ERROR, "Error:TEV MEM init failed for ASIC 1 Failed"), driver != 0) << driver;
  }
  // A failed ASIC lookup answers 3 without calling the driver.
  fake_tev::reset();
  platformapi_test_fail("platform_get_asic_number", 1);
  EXPECT_EQ(dev_asic_tev_nif_nru_init(PLATFORM_ASIC_HANDLE_BASE + 1), 3u);
  EXPECT_TRUE(fake_tev::calls().empty());
}

// Ids 1 to 38 select receive getters, 39 to 95 transmit getters, and 0 and 96 are refused. Each
// getter is scripted to return 40 + id, so the width shows which one ran; for example, id 39 gives
// 79.
TEST_F(AsicEntry, CounterWidthsById) {
  // (counter id, width getter reached; empty: refused)
  const std::pair<u32, std::string> rows[] = {
      {0, ""},
      {1, "tev_sm_get_size_rx_port_unicast_bytes"},
      {38, "tev_sm_get_size_rx_port_32768_byte_frames"},
      {39, "tev_sm_get_size_tx_port_unicast_bytes"},
      {95, "tev_sm_get_size_tx_port_32768_byte_frames"},
      {96, ""},
  };
  for (const auto& [id, getter] : rows) {
    fake_tev::reset();
    vtlog_clear();
    if (!getter.empty()) fake_tev::script(getter, {40 + id, nullptr});
    const u32 width = dev_asic_read_nif_stats_width(3, id);
    if (getter.empty()) {
      EXPECT_EQ(width, 0u) << id;
      EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error:Stats type = " + std::to_string(id) + " is invalid"));
      EXPECT_TRUE(fake_tev::calls().empty()) << id;
      continue;
    }
    EXPECT_EQ(width, 40 + id) << id;
    ASSERT_EQ(fake_tev::names(), std::vector<std::string>{getter}) << id;
    EXPECT_EQ(fake_tev::calls()[0].args[0], 3u) << "the ASIC number";
  }
}

}  // namespace
