// The stack interface end to end: libserdes_VK loaded the way the host loads
// it, over the real driver on the register simulator with quad models behind
// the SIF window, the board-support library's stacking board, the library's
// own SIF objects and the host's FEC model.
#include <string>
#include <vector>

#include "bridged_ports.h"
#include "dev_port_stack.h"
#include "etp.h"
#include "port_creators.h"
#include "sif_fec.h"
#include "tev/stacking.h"

namespace {

using serdes_bridge::window;

// The stacking board of the family library the front-panel subtype selects:
// SerDes class 9 (SIF quads 1 and 2), two RACs (eight SIF ports), two FECs.
constexpr int kOstraSubtype = 94;
constexpr u16 kStackingBoard = 832;

class StackInterface : public BridgedPorts {
 protected:
  void SetUp() override {
    BridgedPorts::SetUp();
    port_host::reset();
    fec_host::reset();
    fn<void (*)(int)>("syshw_test_set_fp_board_subtype")(kOstraSubtype);
    fn<void (*)(u16)>("tolv_config_set_my_board_id")(kStackingBoard);
  }
  template <typename T>
  static T& data(const char* name) {
    return *static_cast<T*>(dlsym(serdes, name));
  }
  // The PMA reset bit of every SIF channel.
  static std::vector<u32> pma_resets(decltype(&tev_sif_serdes_pma_rx_reset) reset) {
    std::vector<u32> bits;
    for (u32 ch = 0; ch < 24; ++ch) {
      u32 bit = 9;
      EXPECT_EQ(reset(0, 0, ch, &bit, 0), ERR_ASIC_SW_OK);
      bits.push_back(bit);
    }
    return bits;
  }
};

TEST_F(StackInterface, SetUpConfigurationAndSupervision) {
  ASSERT_EQ(fn<decltype(&zmra_serdes_init_dev_objects)>("zmra_serdes_init_dev_objects")(1), 0)
      << vtlog_dump();
  void** sif = data<void**>("dev_sif");
  void** fec = data<void**>("dev_fec");
  for (u32 p = 0; p < 8; ++p)
    EXPECT_EQ(static_cast<dev_port_obj*>(sif[p])->ft, &data<const dev_port_ft>("dev_port_sif_ft"));
  ASSERT_NE(fec, nullptr);
  const std::vector<dev_port_fec_cfg> configs = fec_host::configs();
  ASSERT_EQ(configs.size(), 2u);
  EXPECT_EQ(configs[1].index, 1u);
  EXPECT_EQ(configs[1].lane_blocks, 4u);
  EXPECT_EQ(configs[1].east_flags, 16u + 4) << "the board's FEC east flags";

  // The SIF SerDes configuration through the first object: lanes 4 to 11 on
  // SIF quads 1 and 2, then every channel's PMA resets released.
  etpsim::QuadSim& q1 = br->quad(0, window::sif, 1, ETP_ID_SIF);
  etpsim::QuadSim& q2 = br->quad(0, window::sif, 2, ETP_ID_SIF);
  auto tx_reset = fn<decltype(&tev_sif_serdes_pma_tx_reset)>("tev_sif_serdes_pma_tx_reset");
  auto rx_reset = fn<decltype(&tev_sif_serdes_pma_rx_reset)>("tev_sif_serdes_pma_rx_reset");
  u32 all = 0xFFFFFF;
  ASSERT_EQ(tx_reset(0, 0, 255, &all, 1), ERR_ASIC_SW_OK);
  ASSERT_EQ(rx_reset(0, 0, 255, &all, 1), ERR_ASIC_SW_OK);
  const u8 asic = 0;
  EXPECT_EQ(fn<decltype(&zmra_sif_serdes_seq_update)>("zmra_sif_serdes_seq_update")(&asic, 3), 0);
  for (etpsim::QuadSim* q : {&q1, &q2}) {
    std::vector<u8> lanes;
    for (const std::vector<u8>& r : q->requests_for(5, 1)) lanes.push_back(r[2]);
    EXPECT_EQ(lanes, (std::vector<u8>{0, 1, 2, 3})) << "transmit set-up of each quad lane";
    EXPECT_EQ(q->requests_for(5, 2).size(), 4u) << "and its receive set-up";
  }
  EXPECT_EQ(pma_resets(tx_reset), std::vector<u32>(24, 0));
  EXPECT_EQ(pma_resets(rx_reset), std::vector<u32>(24, 0));
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "SERDES PROGRAMMING COMPLETED for ASIC 0"));

  // Supervision: the SIF objects answer 2 to the lane commands.
  vtlog_clear();
  fn<decltype(&zmra_serdes_sif_exec_retune)>("zmra_serdes_sif_exec_retune")(0, 0, 1);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error:Get lane tune status failed. rtn code 2"));
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "NOTICE:Sif Port 1 tune and prbs error = 2"));
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "NOTICE:---Sif Port 1 wait dfe status failed = 2"));
  // Check and tune: with the skip flag and east FEC 0 out of sync port 1 takes
  // part; at this speed its mask stays 0, so nothing is tuned.
  u8 syncok[6] = {0, 1, 1, 1, 1, 1};
  auto sync = [](u8*, u8*, u32, u8* flags) {
    for (int i = 0; i < 6; ++i) flags[i] = 1;
  };
  EXPECT_EQ(fn<decltype(&zmra_serdes_sif_check_and_tune)>("zmra_serdes_sif_check_and_tune")(sync, syncok, 1),
            1u);
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "NOTICE:Sif Port1 Tune status is SUCCESS"));
  // The FEC status of both sides: four lanes a side down are too few to ask
  // for a retune, the channels are not measured at this speed and no FEC
  // counted an uncorrectable error: the links pass.
  vtlog_clear();
  EXPECT_EQ(fn<decltype(&check_rxreinit_internal)>("check_rxreinit_internal")(0, syncok), 0u);
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "no tuning or rx-reinit needed")) << vtlog_dump();
  std::vector<fec_host::call> counters;
  for (const fec_host::call& c : fec_host::calls())
    if (c.what == fec_host::op::get_uncorr_cnt) counters.push_back(c);
  EXPECT_EQ(counters.size(), 4u) << "two FECs, two directions";
}

}  // namespace
