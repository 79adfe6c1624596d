// Stack SerDes over quad models (lane_quads.h): the SIF SerDes configuration
// of an ASIC and the SLI SerDes object's lane list and lane bring-up.
#include <functional>
#include <string>
#include <vector>

#include "dev_port_stack.h"
#include "devobj_test.h"
#include "etp.h"
#include "lane_quads.h"
#include "tev/stacking.h"
#include "tolv_config.h"

namespace {

using namespace lane_quads;

// The SIF PMA resets written: (receive, channel, value).
struct pma_write {
  bool rx;
  u32 channel, value;
  bool operator==(const pma_write&) const = default;
};
std::vector<pma_write> g_pma;
tev_status g_rx_reset_status = ERR_ASIC_SW_OK;

const cmd kTxSetup{5, 1}, kRxSetup{5, 2};

class StackSerdes : public Lanes {
 protected:
  const u16 board = this_board_id;
  void SetUp() override {
    Lanes::SetUp();
    g_pma.clear();
    g_rx_reset_status = ERR_ASIC_SW_OK;
    tolv_config_set_my_board_id(832);  // SerDes board class 9: SIF quads 1 and 2
  }
  void TearDown() override {
    this_board_id = board;
    devobj_test_reset();
    Lanes::TearDown();
  }
  static u32 configure(u32 mode, const u8* asic) {
    dev_port_sif_serdes_req in{mode, asic};
    dev_port_cmd_req req{DEV_PORT_CMD_SIF_SERDES_CONFIG, &in, nullptr};
    return dev_port_sif_config_serdes(&req);
  }
  // A created and initialised SLI SerDes object.
  static void* sli(dev_port_sli_serdes_cfg cfg) {
    void* obj = nullptr;
    const dev_port_create_req req{DEV_PORT_TYPE_SLI_SERDES, 0};
    EXPECT_EQ(dev_port_create(&obj, &req), DEV_PORT_OK);
    EXPECT_EQ(dev_port_init(obj, &cfg), DEV_PORT_OK);
    return obj;
  }
};

TEST_F(StackSerdes, SifConfigurationGoesPastAFailedLane) {
  etpsim::QuadSim& q1 = quad(0, sif, 1, ETP_ID_SIF);
  etpsim::QuadSim& q2 = quad(0, sif, 2, ETP_ID_SIF);
  // Lane 6 (quad 1, quad lane 2) refuses its receive set-up.
  q1.script(5, 2, etpsim::Answer::with_status(0));
  q1.script(5, 2, etpsim::Answer::with_status(0));
  q1.script(5, 2, etpsim::Answer::with_status(5));
  const u8 asic = 0;
  // The vendor initialisation here has no firmware file and no PLLs (-1),
  // answered as the port status of a failed step.
  EXPECT_EQ(configure(3, &asic), DEV_PORT_DRIVER_FAILED);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error:SIF serdes lane init failed for Lane 6, ASIC 0, status 5"));
  for (etpsim::QuadSim* q : {&q1, &q2}) {
    EXPECT_EQ(q->requests_for(5, 1).size(), 4u) << "every lane's transmit set-up";
    EXPECT_EQ(q->requests_for(5, 2).size(), 4u) << "and its receive set-up";
  }
  // Transmit resets of all 24 channels before the receive set-ups, receive resets after them.
  ASSERT_EQ(g_pma.size(), 48u);
  for (u32 i = 0; i < 48; ++i) EXPECT_EQ(g_pma[i], (pma_write{i >= 24, i % 24, 0})) << i;
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "SERDES PROGRAMMING COMPLETED for ASIC 0"));
  EXPECT_EQ(vtlog_count(VTLOG_NOTICE, "SIF rx tuning failed"), 0u) << vtlog_dump();

  // A null record is refused.
  EXPECT_EQ(configure(3, nullptr), DEV_PORT_BAD_ARGUMENT);
  EXPECT_EQ(dev_port_sif_config_serdes(nullptr), DEV_PORT_BAD_ARGUMENT);
}

// The vendor initialisation's raw status (no PLLs here) is traced as it
// came and answered as a port status, as is every local failure ORed on top
// of it (each failure alone: SerDes bring-up tests).
TEST_F(StackSerdes, SifConfigurationTracesTheVendorStatusAndAnswersAPortStatus) {
  etpsim::QuadSim& q1 = quad(0, sif, 1, ETP_ID_SIF);
  quad(0, sif, 2, ETP_ID_SIF);
  root.write_file("/usr/lykos/conf/zemravk_ip.bin", std::string(8, '\x5A'));
  const u8 asic = 0;
  EXPECT_EQ(configure(3, &asic), DEV_PORT_DRIVER_FAILED);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error:SIF serdes vendor init  failed for ASIC 0, status "))
      << vtlog_dump();
  q1.script(5, 2, etpsim::Answer::with_status(5));
  g_rx_reset_status = ERR_ASIC_SW_INVALID_PARAM;
  EXPECT_EQ(configure(3, &asic), DEV_PORT_DRIVER_FAILED) << vtlog_dump();
}

TEST_F(StackSerdes, SifTuningThatNeverCompletesIsANotice) {
  etpsim::QuadSim& q1 = quad(0, sif, 1, ETP_ID_SIF);
  quad(0, sif, 2, ETP_ID_SIF);
  etp_sif_max_rx_setup_wait = 3;
  // Lane 4's firmware status word: tuning in progress.
  for (int i = 0; i < 3; ++i) q1.script(5, 4, etpsim::Answer::with_words({8}));
  const u8 asic = 0;
  configure(3, &asic);
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, " SIF rx tuning failed for lane 4"));
  EXPECT_EQ(vtlog_count(VTLOG_NOTICE, "SIF rx tuning failed"), 1u);
  etp_sif_max_rx_setup_wait = 0;
  vtlog_clear();
  configure(3, &asic);
  EXPECT_EQ(vtlog_count(VTLOG_NOTICE, "SIF rx tuning failed"), 8u) << "no poll at all";
}

TEST_F(StackSerdes, SliLaneListFromTheHost) {
  etpsim::QuadSim& q = quad(0, sif, 0, ETP_ID_SLI);
  const u32 lanes[] = {1, 2, 3};
  const u32 profile = 12;
  // (count given, lanes set up at start)
  const std::pair<u32, std::vector<u8>> rows[] = {{3, {1, 2, 3}}, {12, {1}}, {0, {0}}};
  for (const auto& [count, kept] : rows) {
    dev_port_sli_serdes_cfg cfg{};
    cfg.lane_count = count;
    cfg.lanes = lanes;
    cfg.port_mode = 11;
    cfg.profile = &profile;
    void* obj = sli(cfg);
    q.requests.clear();
    EXPECT_EQ(dev_port_start(obj), DEV_PORT_OK) << count;
    std::vector<u8> set_up;
    for (const std::vector<u8>& r : q.requests_for(5, 1)) set_up.push_back(r[2]);
    EXPECT_EQ(set_up, kept) << count;
    dev_port_cleanup(&obj);  // releases the list too: the sanitizer sees no leak
  }
  // No room for the list: 1.
  void* obj = nullptr;
  const dev_port_create_req req{DEV_PORT_TYPE_SLI_SERDES, 0};
  dev_port_create(&obj, &req);
  dev_malloc = [](size_t) -> void* { return nullptr; };
  dev_port_sli_serdes_cfg cfg{};
  cfg.lane_count = 2;
  cfg.lanes = lanes;
  EXPECT_EQ(dev_port_init(obj, &cfg), DEV_PORT_NO_MEMORY);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "returns status 1"));
  devobj_test_reset();
  dev_port_cleanup(&obj);
}

TEST_F(StackSerdes, SliStartSetsUpEveryLaneThenWaitsForTuning) {
  etpsim::QuadSim& q = quad(0, sif, 0, ETP_ID_SLI);
  const u32 lanes[] = {1, 2};
  const u32 profile = 12;
  dev_port_sli_serdes_cfg cfg{};
  cfg.lane_count = 2;
  cfg.lanes = lanes;
  cfg.port_mode = 11;
  cfg.profile = &profile;
  void* obj = sli(cfg);
  q.script(5, 4, etpsim::Answer::with_words({8}));  // lane 1 tunes at the second poll
  EXPECT_EQ(dev_port_start(obj), DEV_PORT_OK);
  std::vector<u8> setups;
  for (const std::vector<u8>& r : q.requests)
    if (r[0] == 5 && (r[1] == 1 || r[1] == 2)) setups.push_back(r[2]);
  EXPECT_EQ(setups, (std::vector<u8>{1, 1, 2, 2})) << "transmit, then receive, lane by lane";
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "NOTICE:SLI rx tuning Success for lane 1"));
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE,
                           "NOTICE:SLI SERDES PROGRAMMING COMPLETED for ASIC 0 serdes_idx 1 retry_cnt 2"));
  dev_port_cleanup(&obj);
  // A lane above 11 is refused.
  const u32 far[] = {12};
  cfg.lane_count = 1;
  cfg.lanes = far;
  obj = sli(cfg);
  EXPECT_EQ(dev_port_start(obj), DEV_PORT_BAD_ARGUMENT);
  dev_port_cleanup(&obj);
}

TEST_F(StackSerdes, SliBoardTableReachesTheLanesAtStart) {
  etpsim::QuadSim& q = quad(0, sif, 0, ETP_ID_SLI);
  const u32 lanes[] = {1, 2};
  const u32 profile = 12;
  dev_port_sli_serdes_cfg cfg{};
  cfg.lane_count = 2;
  cfg.lanes = lanes;
  cfg.port_mode = 22;
  cfg.profile = &profile;
  void* obj = sli(cfg);
  const dev_port_serdes_port_data table[] = {{0, 60, 0, 19}, {0, 0, 0, 255}};  // main tap 60
  dev_port_cmd_req req{81, const_cast<dev_port_serdes_port_data*>(table), nullptr};
  EXPECT_EQ(dev_port_command(obj, &req), DEV_PORT_OK);
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "serdes_idx 1 portmode 22 raw_lane_speed 31 profile 12"));
  EXPECT_EQ(dev_port_start(obj), DEV_PORT_OK);
  EXPECT_EQ(tx_taps(q).at(2), 60) << "the stored table's main tap";
  req.code = 12;
  EXPECT_EQ(dev_port_command(obj, &req), DEV_PORT_BAD_ARGUMENT);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "unsupported command 12"));
  dev_port_cleanup(&obj);
}

}  // namespace

extern "C" {
tev_status tev_sif_serdes_pma_tx_reset(u32, u32, u32 channel, u32* value, u32) {
  g_pma.push_back({false, channel, *value});
  return ERR_ASIC_SW_OK;
}
tev_status tev_sif_serdes_pma_rx_reset(u32, u32, u32 channel, u32* value, u32) {
  g_pma.push_back({true, channel, *value});
  return g_rx_reset_status;
}
}
