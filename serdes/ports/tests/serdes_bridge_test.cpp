// The SerDes bridge: libserdes_VK loaded the way the host loads it, over the
// real driver on the register simulator, with quad models behind the
// driver's SerDes windows.
#include "serdes_bridge.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "bridged_ports.h"
#include "dev_asic.h"
#include "dev_asic_entry.h"
#include "etp.h"
#include "regdb_ids.h"
#include "rudiru_serdes.h"
#include "vtlog_capture.h"
#include "zemravk_ip.h"
#include "zemsim_test.h"
#include "zos_test.h"
#include "ztime_test.h"

namespace {

using serdes_bridge::block;
using serdes_bridge::window;

using Bridge = BridgedPorts;

using window_op = tev_status (*)(u32, u32, u32, u32, u32, u32, u32);
using window_read = tev_status (*)(u32, u32, u32, u32, u32, u32, u32*);

// One module behind a window: the driver's write and read entries, the instance and sub-unit, and
// which model kind should answer.
struct route_row {
  window w;
  const char *write, *read;
  u32 instance, sub;
  block what;
};
// NIF rows cover two instances, sub-units 5 and 6 and all three block kinds; SIF and OCI rows each
// cover a quad and one PLL or BGR.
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
    // Fetching the row's model here also creates it ahead of the accesses below.
    etpsim::RegSim& m =
        r.what == block::quad  ? static_cast<etpsim::RegSim&>(br->quad(0, r.w, r.instance, 0, r.sub))
        : r.what == block::pll ? static_cast<etpsim::RegSim&>(br->pll(0, r.w, r.instance, 0, r.sub))
                               : static_cast<etpsim::RegSim&>(br->bgr(0, r.w, r.instance, 0));
    m.clear_log();
    // The band-gap flag is 1 only for BGR rows and the PLL flag only for PLL rows.
    const u32 bandgap = r.what == block::bgr, pll = r.what == block::pll;
    EXPECT_EQ(fn<window_op>(r.write)(0, r.instance, bandgap, pll, r.sub, 0x6000, 0x1234), ERR_ASIC_SW_OK);
    // The value is poked straight into the model, so reading 0x77 back proves the read reached it,
    // and a log holding exactly this write and read proves no other model took them.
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
  // The address word carries the instance from bit 19 up: (2 << 19) | 0x10 is 0x100010, instance
  // 2, offset 0x10.
  EXPECT_EQ(br->access(0, window::nif, (2u << 19) | 0x10, false, 0), 9u);
  // The SIF window has no instance-2 quad, so the read answers 0 and the word is recorded as
  // unrouted.
  EXPECT_EQ(br->access(0, window::sif, (2u << 19) | 0x10, false, 0), 0u);
  EXPECT_EQ(br->unrouted, (std::vector<u32>{(2u << 19) | 0x10}));
}

TEST_F(Bridge, NifLaneSetUpRunsThroughTheDriver) {
  // The NIF instance-1 model receives the mailbox requests of the lane set-up.
  etpsim::QuadSim& q = br->quad(0, window::nif, 1, ETP_ID_NIF);
  auto lane_init = fn<decltype(&dev_serdes_vendor_lane_init_ext)>("dev_serdes_vendor_lane_init_ext");
  EXPECT_EQ(lane_init(9, 0, 0, 5, 5, 0, DEV_SERDES_NIF, 2, nullptr), 0u) << vtlog_dump();
  std::vector<std::pair<u8, u8>> commands;
  // Only the first two bytes of each request are compared.
  for (const std::vector<u8>& r : q.requests) commands.emplace_back(r[0], r[1]);
  EXPECT_EQ(commands, (std::vector<std::pair<u8, u8>>{
                          {4, 1}, {5, 1}, {4, 4}, {4, 9}, {3, 1}, {3, 14}, {3, 17}, {3, 21}, {5, 2}}));
  // The model found no protocol violations in the requests.
  EXPECT_TRUE(q.violations.empty());
  EXPECT_TRUE(br->unrouted.empty());
  EXPECT_GT(ztime_test_slept_us(), 10000u) << "the receive set-up's wait on the shared clock";
}

TEST_F(Bridge, SliLanesUseTheSifWindowUnderTheSemaphore) {
  etpsim::QuadSim& q = br->quad(0, window::sif, 0, ETP_ID_SLI);
  auto lane_init = fn<decltype(&dev_serdes_vendor_lane_init_ext)>("dev_serdes_vendor_lane_init_ext");
  // SLI lanes use the SIF window's quad of instance 0.
  EXPECT_EQ(lane_init(12, 0, 0, 1, 11, 0, DEV_SERDES_SLI, 1, nullptr), 0u) << vtlog_dump();
  EXPECT_EQ(q.requests_for(5, 1).size(), 1u);
  // Any grant shows the SIF accesses made for SLI are guarded by the semaphore.
  EXPECT_GT(br->semaphore_grants, 0u);
  EXPECT_EQ(br->semaphore_grants, br->semaphore_frees) << "every access frees what it took";
}

// The host's road of one ASIC over the real driver: the global set-up, then
// the clock and quad bring-up of the SLI, NIF and OCI interfaces. Each road
// runs in a process of its own (the bring-up keeps process-wide state).
class Road : public Bridge {
 protected:
  static constexpr u32 kFirmwareEnd = 0x10000;  // MCU memory the download writes below

  void SetUp() override {
    Bridge::SetUp();
    unsetenv("SW_TARVO_BASE");
    // Writes the image linked into the test where the bring-up reads its firmware.
    root.write_file("/usr/lykos/conf/zemravk_ip.bin",
                    std::string(reinterpret_cast<const char*>(zemravk_ip), zemravk_ip_len));
    // Every band-gap and PLL of the fixed interfaces, and the NIF and OCI
    // quads (an access reaches only a model made before it).
    br->bgr(0, window::nif, 0, ETP_ID_NIF);
    br->bgr(0, window::sif, 0, ETP_ID_SIF);
    // Three NIF PLLs and quads, two SIF PLLs, one OCI PLL and quad; SIF quads are left to each
    // test, which makes them with the kind its profile needs.
    for (u32 i = 0; i < 3; ++i)
      br->pll(0, window::nif, i, ETP_ID_NIF), br->quad(0, window::nif, i, ETP_ID_NIF);
    for (u32 i = 0; i < 2; ++i) br->pll(0, window::sif, i, ETP_ID_SIF);
    br->pll(0, window::oci, 0, ETP_ID_OCI);
    br->quad(0, window::oci, 0, ETP_ID_OCI);
  }
  // The host's ASIC bring-up.
  u32 bring_up(u32 profile) {
    dev_asic_cfg cfg{};
    // The profile goes by pointer, and the init is run for ASIC 0.
    cfg.profile = &profile;
    return fn<decltype(&dev_asic_global_init)>("dev_asic_global_init")(0, &cfg);
  }
  // Whether the quad's MCU memory holds the whole image.
  static bool loaded(etpsim::QuadSim& q) {
    size_t words = 0;
    // Counts writes below kFirmwareEnd, so a rewritten word counts twice; together with the
    // first-word check, an image of N bytes needs exactly N / 4 such writes.
    for (const etpsim::Access& a : q.writes())
      if (a.off < kFirmwareEnd) ++words;
    u32 first = 0;
    std::memcpy(&first, zemravk_ip, 4);
    return words == zemravk_ip_len / 4 && q.peek(0) == first;
  }
  // The position of the first trace holding the text, or -1.
  static long trace_at(std::string_view text) {
    const std::vector<VtlogRecord> records = vtlog_records();
    for (size_t i = 0; i < records.size(); ++i)
      if (records[i].text.find(text) != std::string::npos) return static_cast<long>(i);
    return -1;
  }
  // After bring-up both the library's process mutex and the ASIC 0 lock file must be free: a
  // trylock succeeds and is undone, and a non-blocking exclusive flock succeeds.
  void expect_locks_free() {
    auto* mutex = static_cast<pthread_mutex_t*>(dlsym(serdes, "etp_serdes_lock"));
    ASSERT_NE(mutex, nullptr);
    ASSERT_EQ(pthread_mutex_trylock(mutex), 0) << "process mutex held";
    pthread_mutex_unlock(mutex);
    const int fd = open(root.path("/tmp/serdes_asic_key_dir/serdes_asic_key_0").c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0) << "lock file held";
    close(fd);
  }
  // The power sequence values the PLL model recorded, in order.
  std::vector<u32> sequences(window w, u32 pll, u32 kind) { return br->pll(0, w, pll, kind).sequences; }
};

TEST_F(Road, Profile6BringsEveryQuadAndPllUp) {
  // For profile 6 the SIF quads are made with the SLI kind.
  for (u32 i = 0; i < 3; ++i) br->quad(0, window::sif, i, ETP_ID_SLI);
  EXPECT_EQ(bring_up(6), 0u) << vtlog_dump();
  for (window w : {window::nif, window::sif})
    for (u32 i = 0; i < 3; ++i) EXPECT_TRUE(loaded(br->quad(0, w, i, 0))) << static_cast<int>(w) << i;
  EXPECT_TRUE(loaded(br->quad(0, window::oci, 0, ETP_ID_OCI)));
  // Powered down and up: the SLI channel, the two NIF channels, the OCI channel.
  for (u32 i = 0; i < 2; ++i) EXPECT_EQ(sequences(window::sif, i, ETP_ID_SIF), (std::vector<u32>{4, 1}));
  for (u32 i = 0; i < 3; ++i)
    EXPECT_EQ(sequences(window::nif, i, ETP_ID_NIF), (std::vector<u32>{4, 1, 4, 1}));
  EXPECT_EQ(sequences(window::oci, 0, ETP_ID_OCI), (std::vector<u32>{4, 1}));
  const long sli = trace_at("ETP_ID_SIF power up PLL: asic 0 pll 0 speed 0"),
             nif = trace_at("Nif PLL 1 power up rc=0"),
             oci = trace_at("rudiru entry ETP_ID_OCI power up PLL");
  // Each trace must be found and appear after the previous one: SLI, then NIF, then OCI.
  EXPECT_TRUE(sli >= 0 && sli < nif && nif < oci) << sli << " " << nif << " " << oci;
  EXPECT_TRUE(br->unrouted.empty());
  EXPECT_EQ(br->semaphore_grants, br->semaphore_frees);
  // The bring-up leaves the library's mailbox_id at 1.
  EXPECT_EQ(*static_cast<u32*>(dlsym(serdes, "mailbox_id")), 1u);
  expect_locks_free();
}

TEST_F(Road, Profile8BringsTheSifAndNifSidesUpAndRefusesOci) {
  // For profile 8 the SIF quads are made with the SIF kind.
  for (u32 i = 0; i < 3; ++i) br->quad(0, window::sif, i, ETP_ID_SIF);
  EXPECT_EQ(bring_up(8), 2u) << "the OCI step refuses the profile";
  // Under profile 8 SIF quad 0 receives no image while quads 1 and 2 do.
  EXPECT_FALSE(loaded(br->quad(0, window::sif, 0, 0)));
  EXPECT_TRUE(loaded(br->quad(0, window::sif, 1, 0)));
  EXPECT_TRUE(loaded(br->quad(0, window::sif, 2, 0)));
  for (u32 i = 0; i < 3; ++i) EXPECT_TRUE(loaded(br->quad(0, window::nif, i, 0))) << i;
  for (u32 i = 0; i < 2; ++i) EXPECT_EQ(sequences(window::sif, i, ETP_ID_SIF), (std::vector<u32>{4, 1}));
  for (u32 i = 0; i < 3; ++i)
    EXPECT_EQ(sequences(window::nif, i, ETP_ID_NIF), (std::vector<u32>{4, 1, 4, 1}));
  EXPECT_TRUE(sequences(window::oci, 0, ETP_ID_OCI).empty()) << "initialised, never powered";
  EXPECT_FALSE(loaded(br->quad(0, window::oci, 0, ETP_ID_OCI)));
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Invalid profile 8 for Rudiru OCI"));
  // The OCI step's status 2 is also what bring_up returned, and the NIF/SLI clock error is logged
  // as well.
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error:OCI vendor init ext failed for ASIC 0, status 2"));
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error:ASIC NIF/SLI serdes clk Init failed for asic 0"));
  EXPECT_TRUE(br->unrouted.empty());
  // The locks are released even though the bring-up fails.
  expect_locks_free();
}

}  // namespace
