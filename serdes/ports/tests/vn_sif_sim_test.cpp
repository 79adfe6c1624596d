// The SIF SerDes of a VN ASIC programmed by a SIF object's command 7 of
// libserdes_VN loaded the way the host does, over the VN driver on the
// register simulator, with a model of the SerDes channels behind the SIF
// channel-register window, on the virtual clock; and the stack-interface
// hard reset on the same registers.
#include "dev_port.h"
#include "dev_port_stack.h"
#include "regdb_families.h"
#include "vn_stack_fixture.h"

namespace {

class VnSifOnSim : public VnStackOnSim {};

Regs merged(Regs a, const Regs& b) {
  a.insert(b.begin(), b.end());
  return a;
}

TEST_F(VnSifOnSim, Command7ProgramsEveryChannelOfTheSifSerdes) {
  const std::unique_ptr<SifChannels> channels = channel_model();
  SifChannels& model = *channels;
  for (u32 lane = 0; lane < 10; ++lane) {
    set("tev_sif_serdes_pma_tx_reset", lane, 1);
    set("tev_sif_serdes_pma_rx_reset", lane, 1);
  }

  void* sif = nullptr;
  const dev_port_create_req create{DEV_PORT_TYPE_SIF, reinterpret_cast<uintptr_t>(&handle)};
  ASSERT_EQ(fn<decltype(&dev_port_create)>("dev_port_create")(&sif, &create), DEV_PORT_OK);
  dev_port_sif_cfg cfg{0, 0, 0, 1, 3};
  ASSERT_EQ(fn<decltype(&dev_port_init)>("dev_port_init")(sif, &cfg), DEV_PORT_OK);
  u8 asic = 0;
  dev_port_sif_serdes_req in{0, &asic};
  u32 status = 0x5A5A;
  dev_port_cmd_req req{DEV_PORT_CMD_SIF_SERDES_CONFIG, &in, &status};
  EXPECT_EQ(fn<decltype(&dev_port_command)>("dev_port_command")(sif, &req), DEV_PORT_OK) << vtlog_dump();
  EXPECT_EQ(status, 0x5A5Au);
  fn<decltype(&dev_port_cleanup)>("dev_port_cleanup")(&sif);

  // The clock slice, its control register 2 rewritten after the lock.
  const Regs clock_slice = {{0, 0xC481}, {1, 0x046F}, {2, 0x6358}, {3, 0x1811}, {4, 0x0069}, {5, 0x4390}};
  // Each data slice carries the transmit half of one slot and the receive
  // half of another; its KR-DFE channel ends with the DFE on.
  const Regs data_slice =
      merged({{0, 0x4500}, {1, 0x4400}, {2, 0xC0FC}, {3, 0xC000}, {4, 0x002A}, {6, 0xFC00}, {7, 0x2005}},
             {{8, 0xA00B},
              {9, 0xC000},
              {10, 0x8000},
              {11, 0xC0E0},
              {12, 0x2000},
              {16, 0x0100},
              {18, 0xC0F8},
              {20, 0xD200}});
  const Regs kr_dfe = {{0, 0x1820}, {1, 0xC2E0}, {3, 0x3478},  {4, 0x0014},
                       {5, 0x3F15}, {7, 0x0002}, {21, 0x4000}, {22, 0}};
  std::map<Selector, Regs> expected = {{{1, 0}, clock_slice}, {{1, 31}, {{9, 0xCC00}}}};
  for (u32 enc : {1, 2, 3, 4, 7, 8, 9, 10}) {
    expected[{1, enc}] = data_slice;
    expected[{0, enc}] = kr_dfe;
  }
  EXPECT_EQ(model.channels, expected) << "what each channel holds, and no other channel written";
  EXPECT_EQ(model.phase1_reads, 8u * 3u) << "each KR-DFE channel polled until phase 1";
  EXPECT_EQ(vtlog_count(VTLOG_NOTICE, "Phase1 Complete Seen for SIF SERDES lane"), 8u);
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "PLL Lock Captured for SIF Clock Slice"));
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "SERDES PROGRAMMING COMPLETED for ASIC 0"));
  EXPECT_EQ(clock.slept_us(), (40u + 1000u + 8u * 22u + 8u * 2u * 10u) * 1000u);

  // Transmit output on the lanes of the eight slots; the PMA resets released.
  for (u32 lane = 0; lane < 10; ++lane) {
    EXPECT_EQ(get("tev_sif_serdes_channel_control_txOE", lane), lane == 4 || lane == 5 ? 0u : 1u) << lane;
    EXPECT_EQ(get("tev_sif_serdes_pma_tx_reset", lane), 0u) << lane;
    EXPECT_EQ(get("tev_sif_serdes_pma_rx_reset", lane), 0u) << lane;
  }
}

TEST_F(VnSifOnSim, HardResetHoldsTheStackPmaAndCyclesTheMacro) {
  set("tev_sif_control_sli_to_serdes", 0, 1);
  set("tev_sif_serdes_macro_control_macropwrd", 0, 1);
  auto hard_reset = fn<u32 (*)(u32, u32)>("dev_asic_sif_mac_hard_reset");
  EXPECT_EQ(hard_reset(handle, 1), DEV_PORT_OK) << vtlog_dump();
  for (u32 lane = 0; lane < 24; ++lane) {
    EXPECT_EQ(get("tev_sif_serdes_pma_tx_reset", lane), 1u) << lane;
    EXPECT_EQ(get("tev_sif_serdes_pma_rx_reset", lane), 1u) << lane;
  }
  EXPECT_EQ(get("tev_sif_control_sli_to_serdes"), 0u) << "the stack SerDes taken back from the SLI";
  EXPECT_EQ(get("tev_sif_serdes_macro_control_grstb"), 1u) << "reset released last";
  EXPECT_EQ(get("tev_sif_serdes_macro_control_macropwrd"), 0u) << "powered up";
  EXPECT_EQ(hard_reset(0x1234, 1), u32{DEV_PORT_ASIC_LOOKUP});
}

}  // namespace
