// The two kinds of network port of the ORVEN boards brought up the way the
// host does it (MAC start, SerDes start, MAC stop), by libserdes_ORVEN over
// the ORVEN driver on the register simulator, with the pellan quad model
// behind the NIF window, on the virtual clock: an XFI port on NIF lane 2
// (NUG 0, MAC 2) and an SGMII port on lane 5 (MAC port 5). The board is this
// program's: one ASIC whose lane 2 the board runs as SGMII and lane 5 as a
// 10G lane, so that both starts change their lane's speed.
#include "case_objects.h"
#include "dev_port_nif_orven.h"
#include "nif_lane_checks.h"
#include "pellan_quads.h"
#include "tev/ports.h"

extern "C" {
u16 tolv_config_get_my_board_id(void) { return 1; }
u32 tolv_config_get_num_asics(u32) { return 1; }
u32 tolv_config_get_num_ports(u32) { return 2; }  // numbered from 1
u32 tolv_config_get_port_serdes_idx(u32, u32 port) { return port == 1 ? 2 : 5; }
u32 tolv_config_get_port_nif_mac_idx(u32, u32 port) { return port == 1 ? 2 : 5; }
u32 tolv_config_get_port_asic_num(u32, u32) { return 0; }
u32 tolv_config_get_port_mode(u32, u32 port) { return port == 1 ? 2 : 9; }
const void* tolv_config_brennov_get_mac_port_serdes_reg_tbl(u32, u32, u32, u32, u32, u32, u32*) {
  return nullptr;
}
}

namespace {

class OrvenPortsOnSim : public LaneChecks<PellanQuadsOnSim> {
 protected:
  void SetUp() override {
    LaneChecks::SetUp();
    root.write_file(kFirmware, "12 34\n");
  }
  void TearDown() override { objects_.cleanup(); }
  void* create(u32 type) { return objects_.create(type); }
  // The port's objects, initialised (the first SerDes init brings the NIF
  // up), linked and brought up in the host's order; each step answers 0.
  void bring_up(u32 mode, u32 lane, u32 mac_port) {
    lane_ = lane;
    dev_port_mac_cfg mcfg{};
    mcfg.word[1] = mac_port;
    mcfg.word[8] = mode;
    mcfg.word[19] = lane;  // EPF context
    dev_port_serdes_cfg scfg{};
    scfg.lane = &lane_;
    scfg.port_mode = mode;
    scfg.nug_instance = lane >> 3;
    void* mac = create(DEV_PORT_TYPE_MAC);
    void* sd = create(DEV_PORT_TYPE_SERDES);
    auto init = fn<decltype(&dev_port_init)>("dev_port_init");
    auto start = fn<decltype(&dev_port_start)>("dev_port_start");
    ASSERT_EQ(init(mac, &mcfg), DEV_PORT_OK);
    ASSERT_EQ(init(sd, &scfg), DEV_PORT_OK) << vtlog_dump();
    fn<decltype(&dev_port_mac_serdes_link)>("dev_port_mac_serdes_link")(mac, sd);
    EXPECT_EQ(start(mac), DEV_PORT_OK) << vtlog_dump();
    resets.push_back(lane_resets(lane));
    EXPECT_EQ(start(sd), DEV_PORT_OK) << vtlog_dump();
    resets.push_back(lane_resets(lane));
    EXPECT_EQ(fn<decltype(&dev_port_stop)>("dev_port_stop")(mac), DEV_PORT_OK) << vtlog_dump();
    resets.push_back(lane_resets(lane));
  }
  // The lane's resets of its NUG (the lane's bits depend on the NUG mode).
  std::vector<u32> lane_resets(u32 lane) {
    return nug_lane_resets(fn<decltype(&asic_reg_field_read)>("asic_reg_field_read"), lane >> 3, ~0u);
  }
  // The lane's rate code in its SerDes lane configuration (bits 7-9).
  u32 lane_rate(u32 lane) {
    return (zemsim_test::peek(address(reg::NifOrvenSerdesPerLaneCfgN[lane])) >> 7) & 7;
  }

  CaseObjects objects_{fn<CaseObjects::create_fn>("dev_port_create"),
                       fn<CaseObjects::cleanup_fn>("dev_port_cleanup")};
  std::vector<std::vector<u32>> resets;
  u32 lane_ = 0;
};

TEST_F(OrvenPortsOnSim, XfiPortComesUpOnItsNug) {
  bring_up(11, 2, 2);
  // MAC start holds the lane in reset, SerDes start releases transmit and
  // MAC stop receive.
  EXPECT_EQ(resets,
            (std::vector<std::vector<u32>>{{1, 1, 1, 1, 1, 1}, {0, 0, 0, 1, 1, 1}, {0, 0, 0, 0, 0, 0}}));
  EXPECT_EQ(pma_rate(2), 4u);   // XFI
  EXPECT_EQ(lane_rate(2), 1u);  // the 10G row, from the board's SGMII row
  EXPECT_TRUE(quads->lane_released(2));
  const mac_enables on = nug_enables(0, 2);
  EXPECT_EQ(on.tx, 1u);
  EXPECT_EQ(on.rx, 1u);
}

TEST_F(OrvenPortsOnSim, SgmiiPortComesUpOnTheGeMacWithReceiveOff) {
  bring_up(8, 5, 5);
  EXPECT_EQ(pma_rate(5), 1u);   // SGMII
  EXPECT_EQ(lane_rate(5), 2u);  // the SGMII row, from the board's 10G row
  EXPECT_TRUE(quads->lane_released(5));
  const mac_enables on = ge_enables(5);
  EXPECT_EQ(on.tx, 1u);
  EXPECT_EQ(on.rx, 0u) << "the port's commands turn receive on";
}

}  // namespace
