// The two kinds of network port of the VK boards brought up the way the host
// does it (MAC start, SerDes start, MAC stop), by libserdes_VK over the real
// driver on the register simulator, with quad models behind the SerDes
// windows: an XFI uplink on NIF lane 8 (NUG 1, MAC port 32) and a QSGMII
// port on lane 0 (MAC port 0). (XFI mode 10 asks the NUG for receive
// preamble select 2, which the one-bit field refuses: its NUG start fails.)
#include "bridged_ports.h"
#include "case_objects.h"
#include "dev_port_nif.h"
#include "etp.h"
#include "nif_lane_checks.h"
#include "rudiru_serdes.h"
#include "tev/ports.h"

namespace {

using serdes_bridge::window;

constexpr u32 kProfile = 6;

class NifPortsOnSim : public LaneChecks<BridgedPorts> {
 protected:
  void TearDown() override {
    objects_.cleanup();
    LaneChecks::TearDown();
  }
  void* create(u32 type) { return objects_.create(type); }
  // The MAC and SerDes objects of a port, initialised and linked.
  std::pair<void*, void*> port(u32 mode, u32 lane, u32 mac_port) {
    lane_ = lane;
    dev_port_mac_cfg mcfg{};
    mcfg.word[1] = mac_port;
    mcfg.word[8] = mode;
    dev_port_serdes_cfg scfg{};
    scfg.lane = &lane_;
    scfg.port_mode = mode;
    scfg.profile = &profile_;
    void* mac = create(DEV_PORT_TYPE_MAC);
    void* sd = create(DEV_PORT_TYPE_SERDES);
    auto init = fn<decltype(&dev_port_init)>("dev_port_init");
    EXPECT_EQ(init(mac, &mcfg), DEV_PORT_OK);
    EXPECT_EQ(init(sd, &scfg), DEV_PORT_OK);
    fn<decltype(&dev_port_mac_serdes_link)>("dev_port_mac_serdes_link")(mac, sd);
    return {mac, sd};
  }
  // Brought up in the host's order; each step answers 0. The NUG lane
  // resets of data lane 0 of the NUG after each step.
  std::vector<std::vector<u32>> bring_up(std::pair<void*, void*> p, u32 nug) {
    std::vector<std::vector<u32>> resets;
    EXPECT_EQ(fn<decltype(&dev_port_start)>("dev_port_start")(p.first), DEV_PORT_OK) << vtlog_dump();
    resets.push_back(lane_resets(nug));
    EXPECT_EQ(fn<decltype(&dev_port_start)>("dev_port_start")(p.second), DEV_PORT_OK) << vtlog_dump();
    resets.push_back(lane_resets(nug));
    EXPECT_EQ(fn<decltype(&dev_port_stop)>("dev_port_stop")(p.first), DEV_PORT_OK) << vtlog_dump();
    resets.push_back(lane_resets(nug));
    return resets;
  }
  // Lane 0's bit of the MAC, PCS and PMA transmit and receive resets of the
  // NUG (its block instance).
  std::vector<u32> lane_resets(u32 nug) {
    return nug_lane_resets(fn<decltype(&asic_reg_field_read)>("asic_reg_field_read"), nug, 1);
  }
  // The quad model of a NIF lane.
  etpsim::QuadSim& quad_of(u32 lane) {
    u32 kind = 0;
    u8 quad = 0, quad_lane = 0, pll = 0;
    fn<decltype(&get_vendor_lane_params)>("get_vendor_lane_params")(
        kProfile, DEV_SERDES_NIF, 0, 0, static_cast<u16>(lane), &kind, &quad, &quad_lane, &pll);
    return br->quad(0, window::nif, quad, ETP_ID_NIF);
  }
  CaseObjects objects_{fn<CaseObjects::create_fn>("dev_port_create"),
                       fn<CaseObjects::cleanup_fn>("dev_port_cleanup")};
  u32 lane_ = 0, profile_ = kProfile;
};

TEST_F(NifPortsOnSim, XfiUplinkComesUpOnItsNug) {
  etpsim::QuadSim& q = quad_of(8);
  // MAC start holds the lane in reset, SerDes start releases transmit and
  // MAC stop receive.
  EXPECT_EQ(bring_up(port(11, 8, 32), 1),
            (std::vector<std::vector<u32>>{
                {1, 1, 1, 1, 1, 1}, {0, 0, 0, 1, 1, 1}, {0, 0, 0, 0, 0, 0}}));  // XFI (mode 11)
  EXPECT_EQ(pma_rate(8), 4u);                                                   // XFI
  const mac_enables on = nug_enables(1, 0);
  EXPECT_EQ(on.tx, 1u);
  EXPECT_EQ(on.rx, 1u);
  EXPECT_FALSE(q.requests.empty());
  EXPECT_TRUE(q.violations.empty());
  EXPECT_TRUE(br->unrouted.empty());
}

TEST_F(NifPortsOnSim, QsgmiiPortComesUpOnTheGeMac) {
  etpsim::QuadSim& q = quad_of(0);
  bring_up(port(5, 0, 0), 0);
  EXPECT_EQ(pma_rate(0), 2u);  // QSGMII
  const mac_enables on = ge_enables(0);
  EXPECT_EQ(on.tx, 1u);
  EXPECT_EQ(on.rx, 1u);
  EXPECT_FALSE(q.requests.empty());
  EXPECT_TRUE(q.violations.empty());
}

}  // namespace
