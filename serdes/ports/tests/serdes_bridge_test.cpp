// The SerDes bridge: libserdes_VK loaded the way the host loads it, over the
// real driver on the register simulator, with quad models behind the
// driver's SerDes windows.
#include "serdes_bridge.h"

#include "bridged_ports.h"
#include "etp.h"
#include "regdb_ids.h"
#include "rudiru_serdes.h"
#include "vtlog_capture.h"
#include "zemsim_test.h"
#include "zos_test.h"
#include "ztime_test.h"

namespace {

using serdes_bridge::block;
using serdes_bridge::window;

using Bridge = BridgedPorts;

using window_op = tev_status (*)(u32, u32, u32, u32, u32, u32, u32);
using window_read = tev_status (*)(u32, u32, u32, u32, u32, u32, u32*);

struct route_row {
  window w;
  const char *write, *read;
  u32 instance, sub;
  block what;
};
const route_row kRoutes[] = {
    {window::nif, "tev_apb_nw_write", "tev_apb_nw_read", 2, 0, block::quad},
    {window::nif, "tev_apb_nw_write", "tev_apb_nw_read", 3, 5, block::quad},
    {window::nif, "tev_apb_nw_write", "tev_apb_nw_read", 3, 6, block::pll},
    {window::nif, "tev_apb_nw_write", "tev_apb_nw_read", 1, 0, block::bgr},
    {window::sif, "tev_apb_sif_write", "tev_apb_sif_read", 1, 0, block::quad},
    {window::sif, "tev_apb_sif_write", "tev_apb_sif_read", 0, 0, block::pll},
    {window::oci, "tev_apb_oci_write", "tev_apb_oci_read", 0, 0, block::quad},
    {window::oci, "tev_apb_oci_write", "tev_apb_oci_read", 0, 0, block::bgr},
};

TEST_F(Bridge, EachWindowAndFlagReachesItsModel) {
  for (const route_row& r : kRoutes) {
    SCOPED_TRACE(r.write);
    etpsim::RegSim& m =
        r.what == block::quad  ? static_cast<etpsim::RegSim&>(br->quad(0, r.w, r.instance, 0, r.sub))
        : r.what == block::pll ? static_cast<etpsim::RegSim&>(br->pll(0, r.w, r.instance, 0, r.sub))
                               : static_cast<etpsim::RegSim&>(br->bgr(0, r.w, r.instance, 0));
    m.clear_log();
    const u32 bandgap = r.what == block::bgr, pll = r.what == block::pll;
    EXPECT_EQ(fn<window_op>(r.write)(0, r.instance, bandgap, pll, r.sub, 0x6000, 0x1234), ERR_ASIC_SW_OK);
    m.poke(0x6004, 0x77);
    u32 v = 0;
    EXPECT_EQ(fn<window_read>(r.read)(0, r.instance, bandgap, pll, r.sub, 0x6004, &v), ERR_ASIC_SW_OK);
    EXPECT_EQ(v, 0x77u);
    EXPECT_EQ(m.log, (std::vector<etpsim::Access>{etpsim::W(0x6000, 0x1234), etpsim::R(0x6004, 0x77)}));
  }
  EXPECT_TRUE(br->unrouted.empty());
  // The window-level entry: the same module by its address word.
  etpsim::QuadSim& q = br->quad(0, window::nif, 2, 0);
  q.poke(0x10, 9);
  EXPECT_EQ(br->access(0, window::nif, (2u << 19) | 0x10, false, 0), 9u);
  EXPECT_EQ(br->access(0, window::sif, (2u << 19) | 0x10, false, 0), 0u);
  EXPECT_EQ(br->unrouted, (std::vector<u32>{(2u << 19) | 0x10}));
}

TEST_F(Bridge, NifLaneSetUpRunsThroughTheDriver) {
  etpsim::QuadSim& q = br->quad(0, window::nif, 1, ETP_ID_NIF);
  auto lane_init = fn<decltype(&dev_serdes_vendor_lane_init_ext)>("dev_serdes_vendor_lane_init_ext");
  EXPECT_EQ(lane_init(9, 0, 0, 5, 5, 0, DEV_SERDES_NIF, 2, nullptr), 0u) << vtlog_dump();
  std::vector<std::pair<u8, u8>> commands;
  for (const std::vector<u8>& r : q.requests) commands.emplace_back(r[0], r[1]);
  EXPECT_EQ(commands, (std::vector<std::pair<u8, u8>>{
                          {4, 1}, {5, 1}, {4, 4}, {4, 9}, {3, 1}, {3, 14}, {3, 17}, {3, 21}, {5, 2}}));
  EXPECT_TRUE(q.violations.empty());
  EXPECT_TRUE(br->unrouted.empty());
  EXPECT_GT(ztime_test_slept_us(), 10000u) << "the receive set-up's wait on the shared clock";
}

TEST_F(Bridge, SliLanesUseTheSifWindowUnderTheSemaphore) {
  etpsim::QuadSim& q = br->quad(0, window::sif, 0, ETP_ID_SLI);
  auto lane_init = fn<decltype(&dev_serdes_vendor_lane_init_ext)>("dev_serdes_vendor_lane_init_ext");
  EXPECT_EQ(lane_init(12, 0, 0, 1, 11, 0, DEV_SERDES_SLI, 1, nullptr), 0u) << vtlog_dump();
  EXPECT_EQ(q.requests_for(5, 1).size(), 1u);
  EXPECT_GT(br->semaphore_grants, 0u);
  EXPECT_EQ(br->semaphore_grants, br->semaphore_frees) << "every access frees what it took";
}

}  // namespace
