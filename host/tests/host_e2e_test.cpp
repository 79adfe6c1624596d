// The VK switch brought up end to end the way the demo brings it up: the
// libraries loaded as the host loads them, the ASIC, its SerDes, every network
// port and every copper PHY, on the simulator with quad models and a fake MDIO
// bus. Each case is a process of its own (the libraries keep their state).
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "abort_traces.h"
#include "bsp_gpio.h"
#include "ephy_api.h"
#include "etp.h"
#include "fake_mdio.h"
#include "host_loader.h"
#include "kel_api.h"
#include "pellan_fw_placeholder.h"
#include "pellan_model.h"
#include "port_creators.h"
#include "regdb_families.h"
#include "rudiru_serdes.h"
#include "selva_test.h"
#include "serdes_bridge.h"
#include "sim_answers.h"
#include "tev/ports.h"
#include "tolv_config.h"
#include "vk_switch.h"
#include "vtlog_capture.h"
#include "zemravk_ip.h"
#include "zemsim_test.h"

namespace {

using serdes_bridge::window;

constexpr u32 kQsgmii = 5;
constexpr u32 kPmaRateQsgmii = 2, kPmaRateXfi = 4;
constexpr u32 kCopperPorts = 24, kPorts = 28;
constexpr u32 kMcuStatus = etpsim::mbox::kUplinkStatus, kMcuReady = etpsim::mbox::kUpMcuReady;
constexpr u32 kDevPortTypeFec = 17;

// Faults the end-to-end table injects. This program's definitions stand
// before the loaded libraries' for every library of the process: each
// forwards to the real function and fails the one access the row names.
struct injected {
  std::string refused_library;        // dlopen of a name ending so fails
  bool gpio_init_fails = false;       // the GPIO objects' first table allocation fails
  u32 phy_attach_fails_lpn = 0;       // the PHY object of that port refuses its attach
  u32 phy_attach_answer = EPHY_FAIL;  // with this status
  int stats_fail_mac = -1;            // the transmit statistics read of that MAC port fails
  int link_fail_mac = -1;             // the link status read of that MAC port fails
  int link_word_mac = -1;             // the link status read of that MAC port passes with link_word
  u8 link_word = 0;
  bool sif_rx_reset_write_fails = false;
  // A PMA reset release (value 0) that answers success and never reaches the
  // register: the SIF receive resets, the NIF receive reset of that lane.
  bool sif_rx_release_lost = false;
  int nif_rx_release_lost_lane = -1;
  int field_get_fails_reg = -1;                  // asic_reg_field_get of that register id fails
  int get_addr_fails_reg = -1;                   // asic_reg_get_addr of that register id fails
  tev_status oci_reset_answer = ERR_ASIC_SW_OK;  // tev_oci_serdes_reset answers this, writing nothing
};
injected g_inject;

// Undefined dynamic symbols of a shared library file.
std::vector<std::string> undefined_symbols(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::vector<std::string> names;
  if (bytes.size() < sizeof(ElfW(Ehdr))) return names;
  const auto* eh = reinterpret_cast<const ElfW(Ehdr)*>(bytes.data());
  const auto* sh = reinterpret_cast<const ElfW(Shdr)*>(bytes.data() + eh->e_shoff);
  for (unsigned i = 0; i < eh->e_shnum; ++i) {
    if (sh[i].sh_type != SHT_DYNSYM) continue;
    const auto* syms = reinterpret_cast<const ElfW(Sym)*>(bytes.data() + sh[i].sh_offset);
    const char* strtab = bytes.data() + sh[sh[i].sh_link].sh_offset;
    for (size_t k = 0; k < sh[i].sh_size / sizeof(ElfW(Sym)); ++k)
      if (syms[k].st_shndx == SHN_UNDEF && syms[k].st_name) names.emplace_back(strtab + syms[k].st_name);
  }
  return names;
}

// Symbols the toolchain declares weak for optional run-time support.
bool toolchain_optional(const std::string& name) {
  return name.rfind("_ITM_", 0) == 0 || name == "__gmon_start__";
}

class E2e : public ::testing::Test {
 protected:
  void SetUp() override {
    out_ = open_memstream(&text_, &size_);
    make(options());
    vtlog_clear();
    gpio_host::reset();
    port_host::reset();
  }
  void TearDown() override {
    sw_.reset();
    fclose(out_);
    free(text_);
  }
  std::string printed() {
    fflush(out_);
    return std::string(text_, size_);
  }
  // The demo's options, printing into this fixture.
  vk_switch::options options() const {
    vk_switch::options o;
    o.lib_dir = ZEMRA_LIB_DIR;
    o.zero_fill = false;
    o.out = out_;
    return o;
  }
  void make(const vk_switch::options& o) {
    sw_.reset();
    sw_ = std::make_unique<vk_switch::bring_up>(o);
  }
  template <typename F>
  F fn(const char* name) {
    F f = reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
    EXPECT_NE(f, nullptr) << name;
    return f;
  }
  // Whether the quad's MCU memory holds the whole firmware image (the NIF
  // quads are loaded twice: the SerDes objects' init reruns their vendor init).
  static bool loaded(etpsim::QuadSim& q) {
    if (q.writes().empty()) return false;
    for (u32 i = 0; i < zemravk_ip_len / 4; ++i) {
      u32 word = 0;
      std::memcpy(&word, zemravk_ip + 4 * i, sizeof word);
      if (q.peek(4 * i) != word) return false;
    }
    return true;
  }
  etpsim::QuadSim& nif_quad_of(u32 lane) {
    u32 kind = 0;
    u8 quad = 0, quad_lane = 0, pll = 0;
    fn<decltype(&get_vendor_lane_params)>("get_vendor_lane_params")(
        8, DEV_SERDES_NIF, 0, 0, static_cast<u16>(lane), &kind, &quad, &quad_lane, &pll);
    return sw_->bridge().quad(0, window::nif, quad, ETP_ID_NIF);
  }

  FILE* out_ = nullptr;
  char* text_ = nullptr;
  size_t size_ = 0;
  std::unique_ptr<vk_switch::bring_up> sw_;
};

TEST_F(E2e, WholeSwitchComesUp) {
  ASSERT_EQ(sw_->load(), 0) << printed();
  // A host function the port-object library imports and this program lacks
  // fails here, not as a call through null.
  for (const std::string& name : undefined_symbols(ZEMRA_LIB_DIR "/libserdes_VK.so"))
    if (!toolchain_optional(name)) {
      EXPECT_NE(dlsym(RTLD_DEFAULT, name.c_str()), nullptr) << name;
    }

  ASSERT_EQ(sw_->run(), 0) << printed();
  // Profile 8: SIF quads 1 and 2 and the NIF quads loaded, then the OCI step
  // refuses the profile (answered 2, the bring-up goes on): the one expected
  // failure, counted apart.
  EXPECT_EQ(sw_->global_init_status(), 2u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Invalid profile 8 for Rudiru OCI"));
  EXPECT_EQ(sw_->failures(), 0u) << printed();
  EXPECT_EQ(sw_->exit_status(), 0) << printed();
  EXPECT_EQ(sw_->expected_failures(), 1u);
  // The stack lanes asked for the stack speed come up: no lane without a
  // kit speed, no lane-init failure.
  EXPECT_EQ(sw_->stack_lanes_up(), 8u) << printed();
  EXPECT_FALSE(vtlog_has(VTLOG_ANY, "PLL Channel not avilable"));
  EXPECT_FALSE(vtlog_has(VTLOG_ANY, "SIF serdes lane init failed"));
  serdes_bridge::bridge& br = sw_->bridge();
  EXPECT_FALSE(loaded(br.quad(0, window::sif, 0, 0)));
  for (u32 i = 1; i < 3; ++i) EXPECT_TRUE(loaded(br.quad(0, window::sif, i, 0))) << i;
  for (u32 i = 0; i < 3; ++i) EXPECT_TRUE(loaded(br.quad(0, window::nif, i, 0))) << i;

  ASSERT_EQ(sw_->ports().size(), kPorts);
  auto pma_rate = fn<decltype(&tev_nif_pma_rate)>("tev_nif_pma_rate");
  auto ge_tx = fn<decltype(&tev_nif_mac_tx_enable)>("tev_nif_mac_tx_enable");
  auto ge_rx = fn<decltype(&tev_nif_mac_rx_enable)>("tev_nif_mac_rx_enable");
  auto nug_tx = fn<decltype(&tev_nug_get_mac_control_txenable)>("tev_nug_get_mac_control_txenable");
  auto nug_rx = fn<decltype(&tev_nug_get_mac_control_rxenable)>("tev_nug_get_mac_control_rxenable");
  for (const vk_switch::port_row& p : sw_->ports()) {
    SCOPED_TRACE(p.lpn);
    EXPECT_EQ(p.status, 0u);
    EXPECT_EQ(p.link, 1) << "the MAC object's link-state command on the simulator's answer";
    EXPECT_EQ(p.tx_frames, 0) << "the statistics commands read, no traffic counted";
    EXPECT_EQ(p.rx_frames, 0);
    u32 rate = 0, tx = 0, rx = 0;
    EXPECT_EQ(pma_rate(0, 0, 0, p.lane, &rate, 0, 0), ERR_ASIC_SW_OK);
    if (p.mode == kQsgmii) {
      EXPECT_EQ(rate, kPmaRateQsgmii);
      ge_tx(0, 0, 0, p.mac_port, &tx, 0);
      ge_rx(0, 0, 0, p.mac_port, &rx, 0);
    } else {
      EXPECT_EQ(rate, kPmaRateXfi);
      nug_tx(0, 0, 1, p.mac_port % 32, 0, &tx);
      nug_rx(0, 0, 1, p.mac_port % 32, 0, &rx);
    }
    EXPECT_EQ(tx, 1u);
    // Profile 8 leaves the GE MAC's receive off (its SGMII work-around).
    EXPECT_EQ(rx, p.mode == kQsgmii ? 0u : 1u);
    etpsim::QuadSim& q = nif_quad_of(p.lane);
    EXPECT_FALSE(q.requests.empty());
    EXPECT_TRUE(q.violations.empty());
  }
  EXPECT_TRUE(br.unrouted.empty());
  EXPECT_EQ(br.semaphore_grants, br.semaphore_frees);

  // Every copper PHY identified and set up over the bus; the GPIO objects'
  // handlers cleared their pins once each.
  std::set<u8> written;
  for (const phykit::MdioAccess& a : sw_->mdio().log())
    if (a.write && !a.failed) written.insert(a.phy.addr);
  EXPECT_EQ(written.size(), kCopperPorts);
  for (u32 i = 0; i < kCopperPorts; ++i) EXPECT_EQ(sw_->ports()[i].phy_status, 0u) << i;
  EXPECT_EQ(gpio_host::calls(), (std::vector<gpio_host::call>{{0, 0}, {0, 1}, {0, 2}}));

  // The stack SerDes objects and the host's FEC objects.
  auto** sif = static_cast<void**>(dlsym(sw_->serdes_library(), "dev_sif"));
  ASSERT_NE(sif, nullptr);
  EXPECT_NE(*sif, nullptr);
  size_t fec = 0;
  for (const port_host::call& c : port_host::calls())
    if (c.what == port_host::op::create && c.type == kDevPortTypeFec) ++fec;
  EXPECT_EQ(fec, 2u) << "two FEC cores";
  const std::string text = printed();
  EXPECT_NE(text.find("ZS-VK-24P-4X"), std::string::npos);
  EXPECT_NE(text.find("port  mode"), std::string::npos) << "the closing table";
  EXPECT_NE(text.find("expected\n"), std::string::npos) << "the OCI step marked";
  EXPECT_NE(
      text.find("summary: 28 of 28 ports up, 0 ports failed, 0 PHYs failed, 8 of 8 stack lanes up, 0 step(s) "
                "failed, 1 expected failure(s)"),
      std::string::npos)
      << text;
}

TEST_F(E2e, QuadMcuNeverReadyIsPrintedAndTheBringUpGoesOn) {
  ASSERT_EQ(sw_->load(), 0) << printed();
  etpsim::QuadSim& q = sw_->bridge().quad(0, window::nif, 0, ETP_ID_NIF);
  q.on_read[kMcuStatus] = [](u32 v) { return v & ~kMcuReady; };
  ASSERT_EQ(sw_->run(), 0) << printed();
  const std::string text = printed();
  EXPECT_NE(text.find("Quad init for quad 0 failed with status 134"), std::string::npos) << text;
  EXPECT_EQ(sw_->ports().size(), kPorts) << "every port still tried";
  // The NIF's vendor initialisation answers the quad's failure and stays not
  // done, so each port's SerDes init tries it again and fails with it: no
  // port reads up and the run fails.
  for (const vk_switch::port_row& p : sw_->ports()) {
    SCOPED_TRACE(p.lpn);
    EXPECT_EQ(p.status, 134u);
    EXPECT_NE(p.link, 1);
  }
  EXPECT_GE(sw_->failures(), kPorts) << "the demo exits non-zero";
}

TEST_F(E2e, FailingPhyInitFailsItsPortAlone) {
  ASSERT_EQ(sw_->load(), 0) << printed();
  constexpr u32 kPort = 6;
  sw_->mdio().set_absent(phykit::Phy{0, kPort - 1});
  ASSERT_EQ(sw_->run(), 0) << printed();
  for (u32 i = 0; i < kCopperPorts; ++i) EXPECT_EQ(sw_->ports()[i].phy_status != 0, i + 1 == kPort) << i;
  EXPECT_NE(printed().find("libxphy_mrvl1780.so failed"), std::string::npos);
}

// A library directory of links to the built libraries but one.
std::string lib_dir_without(const std::string& left_out) {
  char dir[] = "/tmp/zemra_e2e_libsXXXXXX";
  if (!mkdtemp(dir)) return "";
  for (const auto& entry : std::filesystem::directory_iterator(ZEMRA_LIB_DIR))
    if (entry.path().filename() != left_out)
      std::filesystem::create_symlink(entry.path(), std::string(dir) / entry.path().filename());
  return dir;
}

TEST_F(E2e, MissingPhyPluginFailsItsPortsAndTheRun) {
  vk_switch::options o = options();
  o.lib_dir = lib_dir_without("libxphy_mrvl1780.so");
  ASSERT_FALSE(o.lib_dir.empty());
  make(o);
  ASSERT_EQ(sw_->load(), 0) << printed();
  ASSERT_EQ(sw_->run(), 0) << printed();
  std::filesystem::remove_all(o.lib_dir);
  for (u32 i = 0; i < kCopperPorts; ++i) {
    EXPECT_EQ(sw_->ports()[i].phy, "libxphy_mrvl1780.so") << i;
    EXPECT_NE(sw_->ports()[i].phy_status, 0u) << i;
  }
  EXPECT_EQ(sw_->failures(), kCopperPorts) << "each copper port's PHY counts";
  EXPECT_NE(printed().find("PHY driver libxphy_mrvl1780.so cannot be loaded"), std::string::npos)
      << printed();
}

TEST_F(E2e, DeviceWithoutPortObjectLibraryStops) {
  vk_switch::options o = options();
  o.device_id = 962;
  make(o);
  EXPECT_NE(sw_->load(), 0);
  EXPECT_NE(printed().find("no port-object library for device id 962"), std::string::npos) << printed();
}

}  // namespace

namespace {

// Device id 1135 names the VK port-object library; the VK driver initialises
// it as it initialises 962: the same statuses and the same number of words
// for each step, on two ASICs of one process.
TEST(E2eDeviceId, Id1135InitialisesAsId962) {
  host::variant_libs libs;
  ASSERT_TRUE(libs.load(ZEMRA_LIB_DIR, "VK")) << libs.error;
  ASSERT_EQ(libs.fn<decltype(&tev_asic_driver_create)>("tev_asic_driver_create")(), ERR_ASIC_SW_OK);
  auto create = libs.fn<decltype(&asic_device_create)>("asic_device_create");
  auto pre_init = libs.fn<decltype(&tev_pre_init)>("tev_pre_init");
  auto clock = libs.fn<decltype(&tev_asic_clock_freq_adjust)>("tev_asic_clock_freq_adjust");
  auto post_init = libs.fn<decltype(&tev_post_init)>("tev_post_init");
  struct step {
    tev_status status;
    uint64_t words;
    bool operator==(const step&) const = default;
  };
  auto bring_up = [&](u32 asic, u32 device_id) {
    EXPECT_EQ(create(asic, 0, asic, 0, host::sim_window(asic), device_id, ASIC_ACCESS_SIM), ERR_ASIC_SW_OK);
    EXPECT_EQ(host::seed_device_id(asic, device_id), ERR_ASIC_SW_OK);
    host::answer_dff_handshakes(asic);
    std::vector<step> steps;
    auto measure = [&](tev_status st, uint64_t before) {
      steps.push_back({st, zemsim_test::write_count() - before});
    };
    uint64_t before = zemsim_test::write_count();
    measure(pre_init(asic, 1, 1), before);
    before = zemsim_test::write_count();
    measure(clock(asic, 375000000), before);
    before = zemsim_test::write_count();
    measure(post_init(asic), before);
    return steps;
  };
  const std::vector<step> vk = bring_up(0, vk_switch::kDeviceId);
  EXPECT_EQ(vk, bring_up(1, host::device_id_of("VK")));
  for (const step& s : vk) EXPECT_EQ(s.status, ERR_ASIC_SW_OK);
}

}  // namespace

namespace {

// The ORVEN and VN switches on the same road: every object, the MAC
// objects' link-state and statistics commands and the SIF objects' SerDes
// configuration command.
class E2eVariant : public E2e {
 protected:
  void make(const char* variant, bool firmware = true, u32 device_id = 0) {
    vk_switch::options o = options();
    o.variant = variant;
    o.device_id = device_id;
    o.firmware = firmware;
    E2e::make(o);
  }
  static u32 field(const kel_field_ref& f, u32 entry = 0) {
    u32 v = 0xDEADBEEF;
    EXPECT_EQ(reinterpret_cast<decltype(&asic_reg_field_read)>(dlsym(RTLD_DEFAULT, "asic_reg_field_read"))(
                  0, 0, 0, 0, entry, f.reg, f.index, f.id, 4, &v),
              ERR_ASIC_SW_OK);
    return v;
  }
  u32 pma_rate(u32 lane) {
    u32 rate = 0xDEADBEEF;
    EXPECT_EQ(fn<decltype(&tev_nif_pma_rate)>("tev_nif_pma_rate")(0, 0, 0, lane, &rate, 0, 0),
              ERR_ASIC_SW_OK);
    return rate;
  }
  const vk_switch::bring_up::step_row* step_named(const std::string& prefix) {
    for (const auto& s : sw_->steps())
      if (s.name.rfind(prefix, 0) == 0) return &s;
    return nullptr;
  }
  // The link and counters as the MAC object's commands answer them.
  static void expect_link_and_counters(const vk_switch::port_row& p) {
    EXPECT_EQ(p.link, 1) << "the simulator raises the link the command reads (status " << p.link_status
                         << ")";
    EXPECT_EQ(p.tx_frames, 0) << "no traffic on the simulator (status " << p.tx_status << ")";
    EXPECT_EQ(p.rx_frames, 0) << "no traffic on the simulator (status " << p.rx_status << ")";
  }
};

constexpr u32 kOrvenPorts = 10, kVnPorts = 12, kVnCopperPorts = 8;
constexpr u32 kSgmii = 8;
constexpr u32 kDfeOn = 0x1820;

TEST_F(E2eVariant, OrvenSwitchComesUp) {
  make("ORVEN");
  ASSERT_EQ(sw_->load(), 0) << printed();
  ASSERT_EQ(sw_->run(), 0) << printed();
  EXPECT_EQ(sw_->failures(), 0u) << printed();
  EXPECT_EQ(sw_->exit_status(), 0) << printed();
  const std::string text = printed();
  EXPECT_NE(text.find("device type 1170: family member ZemraV"), std::string::npos) << text;

  // The NIF quads took the firmware once, byte for byte; every lane in use
  // runs at the quad model with its CPU out of reset.
  host::pellan_quads& nif = sw_->pellan(false);
  EXPECT_EQ(nif.pmld,
            std::vector<u32>(pellan_fw_placeholder, pellan_fw_placeholder + pellan_fw_placeholder_len));
  for (u32 q = 0; q < 3; ++q) EXPECT_FALSE(nif.cpu_held(q)) << q;

  ASSERT_EQ(sw_->ports().size(), kOrvenPorts);
  auto nug_tx = fn<decltype(&tev_nug_get_mac_control_txenable)>("tev_nug_get_mac_control_txenable");
  auto nug_rx = fn<decltype(&tev_nug_get_mac_control_rxenable)>("tev_nug_get_mac_control_rxenable");
  for (const vk_switch::port_row& p : sw_->ports()) {
    SCOPED_TRACE(p.lpn);
    EXPECT_EQ(p.status, 0u);
    EXPECT_TRUE(nif.lane_released(p.lane));
    EXPECT_EQ(pma_rate(p.lane), 4u) << "XFI";
    u32 tx = 0, rx = 0;
    EXPECT_EQ(nug_tx(0, 0, p.lane / 8, p.lane % 8, 0, &tx), ERR_ASIC_SW_OK);
    EXPECT_EQ(nug_rx(0, 0, p.lane / 8, p.lane % 8, 0, &rx), ERR_ASIC_SW_OK);
    EXPECT_EQ(tx, 1u);
    EXPECT_EQ(rx, 1u);
    expect_link_and_counters(p);
  }
  // The SIF SerDes up by command 7: both quads running, all eight lanes out
  // of reset.
  host::pellan_quads& sif = sw_->pellan(true);
  for (u32 q = 0; q < 2; ++q) EXPECT_FALSE(sif.cpu_held(q)) << q;
  for (u32 lane = 0; lane < 8; ++lane) EXPECT_TRUE(sif.lane_released(lane)) << lane;
  const auto* first_sif = step_named("SIF object 0");
  ASSERT_NE(first_sif, nullptr) << text;
  EXPECT_EQ(first_sif->status, 0u);
  EXPECT_EQ(sw_->stack_lanes_up(), 8u);
  EXPECT_NE(text.find("stack lanes 0 to 7: 8 of 8 out of reset"), std::string::npos) << text;
  EXPECT_NE(
      text.find("summary: 10 of 10 ports up, 0 ports failed, 0 PHYs failed, 8 of 8 stack lanes up, 8 of 8 "
                "SIF objects configured, 0 step(s) failed"),
      std::string::npos)
      << text;
}

TEST_F(E2eVariant, OrvenFirmwareMissingFailsTheNifAndTheBringUpGoesOn) {
  make("ORVEN", false);
  ASSERT_EQ(sw_->load(), 0) << printed();
  ASSERT_EQ(sw_->run(), 0) << printed();
  const std::string text = printed();
  EXPECT_NE(text.find("Serdes fw file not found"), std::string::npos) << text;
  EXPECT_TRUE(sw_->pellan(false).pmld.empty());
  EXPECT_EQ(sw_->ports().size(), kOrvenPorts) << "every port still tried";
  // No lane of a SerDes start without firmware leaves reset: the link
  // partner sees none, every port reads down and fails the run.
  for (const vk_switch::port_row& p : sw_->ports()) {
    SCOPED_TRACE(p.lpn);
    EXPECT_NE(p.link, 1);
  }
  EXPECT_EQ(sw_->stack_lanes_up(), 0u);
  EXPECT_GE(sw_->failures(), kOrvenPorts) << "the demo exits non-zero";
  EXPECT_NE(text.find("summary: 0 of 10 ports up, 10 ports failed"), std::string::npos) << text;
}

// The ORVEN driver's own device id names no port-object library: the
// bring-up stops after the driver steps (the demo exits 1).
TEST_F(E2eVariant, OrvenDriverDeviceIdHasNoPortObjectLibrary) {
  make("ORVEN", true, 1096);
  EXPECT_NE(sw_->load(), 0);
  EXPECT_NE(printed().find("no port-object library for device id 1096"), std::string::npos) << printed();
  EXPECT_EQ(sw_->serdes_library(), nullptr);
}

TEST_F(E2eVariant, VnSwitchComesUp) {
  make("VN");
  ASSERT_EQ(sw_->load(), 0) << printed();
  ASSERT_EQ(sw_->run(), 0) << printed();
  const std::string text = printed();
  EXPECT_EQ(sw_->global_init_status(), 0u) << text;

  ASSERT_EQ(sw_->ports().size(), kVnPorts);
  u32 rate[2] = {};
  for (const vk_switch::port_row& p : sw_->ports()) {
    SCOPED_TRACE(p.lpn);
    EXPECT_EQ(p.status, 0u);
    EXPECT_EQ(field(fld::NifMacControl_transmitEn, p.mac_port), 1u);
    EXPECT_EQ(field(fld::NifMacControl_receiveEn, p.mac_port), 1u);
    rate[p.mode == kSgmii ? 0 : 1] = pma_rate(p.lane);
    expect_link_and_counters(p);
  }
  EXPECT_NE(rate[0], rate[1]) << "SGMII and XFI rates";
  EXPECT_EQ(field(fld::NifSerdesChannelRegisters_NifSerdesChannelRegister_N[0]), kDfeOn) << "DFE on again";
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "KRDFE training acquired!")) << "the lanes trained";

  // The SIF SerDes by command 7 of each SIF object.
  const auto* first_sif = step_named("SIF object 0");
  ASSERT_NE(first_sif, nullptr) << text;
  EXPECT_EQ(first_sif->status, 0u);
  EXPECT_EQ(sw_->failures(), 0u) << text;
  EXPECT_EQ(sw_->exit_status(), 0) << text;
  EXPECT_EQ(sw_->stack_lanes_up(), 8u);
  EXPECT_NE(text.find("stack lanes 0 to 7: 8 of 8 up\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("not raised"), std::string::npos) << "every link the partner raises taken: " << text;

  // Every copper PHY initialised over the fake bus.
  std::set<u8> written;
  for (const phykit::MdioAccess& a : sw_->mdio().log())
    if (a.write && !a.failed) written.insert(a.phy.addr);
  EXPECT_EQ(written.size(), kVnCopperPorts);
  for (u32 i = 0; i < kVnCopperPorts; ++i) {
    EXPECT_EQ(sw_->ports()[i].phy, "libxphy_bcm54182_brenn.so") << i;
    EXPECT_EQ(sw_->ports()[i].phy_status, 0u) << i;
  }
  EXPECT_NE(
      text.find(
          "summary: 12 of 12 ports up, 0 ports failed, 0 PHYs failed, 8 of 8 stack lanes up, 8 of 8 SIF "
          "objects configured, 0 step(s) failed"),
      std::string::npos)
      << text;
}

}  // namespace

namespace {

// A device id whose port-object library is another variant's is refused
// before any library is loaded or called.
TEST(E2eDeviceIdRefused, AnotherVariantsPortObjectLibrary) {
  struct refused {
    const char* variant;
    u32 device_id;
    const char* message;
  };
  const refused cases[] = {
      {"VN", 1135, "device id 1135 names libserdes_VK.so, not the VN variant's libserdes_VN.so: refused"},
      {"VK", 1170, "device id 1170 names libserdes_ORVEN.so, not the VK variant's libserdes_VK.so: refused"},
      {"VN", 1170, "device id 1170 names libserdes_ORVEN.so, not the VN variant's libserdes_VN.so: refused"},
  };
  for (const refused& c : cases) {
    SCOPED_TRACE(c.message);
    char* text = nullptr;
    size_t size = 0;
    FILE* out = open_memstream(&text, &size);
    const uint64_t writes = zemsim_test::write_count();
    {
      vk_switch::options o;
      o.lib_dir = ZEMRA_LIB_DIR;
      o.variant = c.variant;
      o.device_id = c.device_id;
      o.out = out;
      vk_switch::bring_up sw(o);
      EXPECT_EQ(sw.load(), 1);
      EXPECT_EQ(sw.serdes_library(), nullptr);
    }
    fclose(out);
    EXPECT_NE(std::string(text, size).find(c.message), std::string::npos) << text;
    EXPECT_EQ(zemsim_test::write_count(), writes) << "no register written";
    free(text);
  }
  EXPECT_EQ(dlsym(RTLD_DEFAULT, "tev_asic_driver_create"), nullptr) << "no driver loaded";
}

// The demo as its own process (through the emulator in a cross build): its
// exit status and what it printed (the arguments may redirect stderr).
struct demo_run {
  int exit = -1;
  std::string out;
};
demo_run run_demo(const std::string& args) {
  demo_run d;
  FILE* p = popen((std::string(ZEMRA_EMULATOR " " ZEMRA_DEMO " ") + args).c_str(), "r");
  if (!p) return d;
  char buf[512];
  while (size_t n = fread(buf, 1, sizeof buf, p)) d.out.append(buf, n);
  const int status = pclose(p);
  if (WIFEXITED(status)) d.exit = WEXITSTATUS(status);
  return d;
}

// The demo's ASIC-only mode refuses another variant's device id as the
// whole switch does, with the same message, before any library is loaded; a
// device id out of range names the range.
TEST(E2eDemo, AsicOnlyModeRefusesAnotherVariantsDeviceId) {
  struct run {
    const char* args;
    int exit;
    const char* message;
  };
  const run runs[] = {
      {"--variant VN --device-id 1135 --asics 1", 1,
       "device id 1135 names libserdes_VK.so, not the VN variant's libserdes_VN.so: refused\n"},
      {"--variant VK --device-id 1170 --asics 1", 1,
       "device id 1170 names libserdes_ORVEN.so, not the VK variant's libserdes_VK.so: refused\n"},
      {"--variant ORVEN --device-id 1135 --asics 2", 1,
       "device id 1135 names libserdes_VK.so, not the ORVEN variant's libserdes_ORVEN.so: refused\n"},
      {"--variant VN --device-id 1135", 1,
       "device id 1135 names libserdes_VK.so, not the VN variant's libserdes_VN.so: refused\n"},
      {"--device-id 65536 --asics 1", 2,
       "option --device-id: 65536 is not a device id (a number from 1 to 65535)\n"},
  };
  for (const run& r : runs) {
    SCOPED_TRACE(r.args);
    const demo_run d = run_demo(std::string(r.args) + " 2>&1");
    EXPECT_EQ(d.exit, r.exit) << d.out;
    EXPECT_NE(d.out.find(r.message), std::string::npos) << d.out;
    EXPECT_EQ(d.out.find("ASIC 0\n"), std::string::npos) << "no ASIC brought up: " << d.out;
  }
}

// Asked for its usage, the demo prints it on stdout and runs nothing.
TEST(E2eDemo, HelpPrintsTheUsage) {
  for (const char* args : {"--help", "-h", "--variant VN --help"}) {
    SCOPED_TRACE(args);
    const demo_run d = run_demo(std::string(args) + " 2>/dev/null");
    EXPECT_EQ(d.exit, 0) << d.out;
    EXPECT_EQ(d.out.rfind("usage: ", 0), 0u) << d.out;
    EXPECT_NE(d.out.find("--asics 1..4"), std::string::npos) << d.out;
    EXPECT_EQ(d.out.find("zemra demo host"), std::string::npos) << "nothing run: " << d.out;
  }
}

// XFI ports in the boards' mode 10: with receive preamble select 1 (command
// 96) before their MAC start they come up; without it the MAC object's
// preamble select 2 fails the start with 7 and the port reads down.
struct mode10_case {
  const char* variant;
  bool preamble_select;
};
class Mode10 : public E2e, public ::testing::WithParamInterface<mode10_case> {};

TEST_P(Mode10, XfiPortsByPreambleSelect) {
  vk_switch::options o = options();
  o.variant = GetParam().variant;
  o.preamble_select = GetParam().preamble_select;
  make(o);
  ASSERT_EQ(sw_->load(), 0) << printed();
  ASSERT_EQ(sw_->run(), 0) << printed();
  constexpr u32 kXfi = 10, kRegisterAccessFailed = 7;
  size_t xfi = 0;
  for (const vk_switch::port_row& p : sw_->ports()) {
    if (p.mode != kXfi) continue;
    SCOPED_TRACE(p.lpn);
    ++xfi;
    EXPECT_EQ(p.status, GetParam().preamble_select ? 0u : kRegisterAccessFailed);
    EXPECT_EQ(p.link, GetParam().preamble_select ? 1 : 0);
  }
  EXPECT_GT(xfi, 0u) << "the board runs XFI ports in mode 10";
  EXPECT_EQ(sw_->failures() == 0, GetParam().preamble_select) << printed();
  if (!GetParam().preamble_select) {
    EXPECT_NE(printed().find("\n      DBG: Error - returns status = 7\n"), std::string::npos)
        << "the library's debug line on a line of its own: " << printed();
  }
}

INSTANTIATE_TEST_SUITE_P(Variants, Mode10,
                         ::testing::Values(mode10_case{"VK", true}, mode10_case{"VK", false},
                                           mode10_case{"ORVEN", true}, mode10_case{"ORVEN", false}));

// A board configuration that cannot open its board-support library aborts;
// the host shows the trace that says why first.
TEST(E2eAbort, MissingBoardSupportLibraryPrintsItsTrace) {
  EXPECT_DEATH(
      {
        g_inject.refused_library = "libtolv_bsp.so";
        host::show_traces_on_abort();
        tolv_config_get_num_ports(vk_switch::kBoardId);
      },
      "aborted; the last error traces:\n.*library libtolv_bsp.so could not be linked");
}

// The loaded libraries' own definition of a function this program stands in for.
template <typename F>
F real(const char* name, F own) {
  for (const char* lib : {"libtev_VK.so", "libtev_ORVEN.so", "libtev_VN.so", "libdevobj.so", "libkel2_VK.so",
                          "libkel2_ORVEN.so", "libkel2_VN.so"}) {
    void* h = dlopen(lib, RTLD_NOW | RTLD_NOLOAD);
    void* f = h ? dlsym(h, name) : nullptr;
    if (h) dlclose(h);
    if (f && f != reinterpret_cast<void*>(own)) return reinterpret_cast<F>(f);
  }
  return nullptr;
}

}  // namespace

extern "C" {
u32 dev_attach(void* obj, u32 a1, u32 a2, u32 a3) {
  const auto* phy = static_cast<const dev_ephy_obj*>(obj);
  const auto* desc = phy ? static_cast<const ephy_port_desc*>(phy->base.port_desc) : nullptr;
  if (g_inject.phy_attach_fails_lpn && desc && desc->port_rec &&
      desc->port_rec->lpn == g_inject.phy_attach_fails_lpn)
    return g_inject.phy_attach_answer;
  return real("dev_attach", &dev_attach)(obj, a1, a2, a3);
}
tev_status tev_nif_mac_tx_stats0(u32 asic, u32 core, u32 ignored, u32 port, nif_mac_tx_stats* record) {
  if (static_cast<int>(port) == g_inject.stats_fail_mac) return ERR_ASIC_SW_PARAM;
  return real("tev_nif_mac_tx_stats0", &tev_nif_mac_tx_stats0)(asic, core, ignored, port, record);
}
tev_status tev_nif_autonegstatus_link_status(u32 asic, u32 core, u32 tla, u32 port, u8* value, u32 write,
                                             u32 spare) {
  if (!write && static_cast<int>(port) == g_inject.link_fail_mac) return ERR_ASIC_SW_PARAM;
  if (!write && static_cast<int>(port) == g_inject.link_word_mac) {
    *value = g_inject.link_word;
    return ERR_ASIC_SW_OK;
  }
  return real("tev_nif_autonegstatus_link_status", &tev_nif_autonegstatus_link_status)(asic, core, tla, port,
                                                                                       value, write, spare);
}
tev_status tev_sif_serdes_pma_rx_reset(u32 asic, u32 core, u32 channel, u32* value, u32 write) {
  if (write && g_inject.sif_rx_reset_write_fails) return ERR_ASIC_SW_PARAM;
  if (write && value && *value == 0 && g_inject.sif_rx_release_lost) return ERR_ASIC_SW_OK;
  return real("tev_sif_serdes_pma_rx_reset", &tev_sif_serdes_pma_rx_reset)(asic, core, channel, value, write);
}
tev_status tev_nif_pma_control_rx_reset(u32 asic, u32 core, u32 ignored, u32 pma_port, u32 value) {
  if (value == 0 && static_cast<int>(pma_port) == g_inject.nif_rx_release_lost_lane) return ERR_ASIC_SW_OK;
  return real("tev_nif_pma_control_rx_reset", &tev_nif_pma_control_rx_reset)(asic, core, ignored, pma_port,
                                                                             value);
}
tev_status tev_oci_serdes_reset(u32 asic, u32 core, u32 ignored, u32 assert_reset) {
  if (g_inject.oci_reset_answer != ERR_ASIC_SW_OK) return g_inject.oci_reset_answer;
  return real("tev_oci_serdes_reset", &tev_oci_serdes_reset)(asic, core, ignored, assert_reset);
}
tev_status asic_reg_field_get(u32 asic, u16 reg_id, u16 field_index, u32 field_id, u32 size, void* value,
                              const u32* image) {
  if (reg_id == g_inject.field_get_fails_reg) return ERR_ASIC_SW_PARAM;
  static decltype(&asic_reg_field_get) forward = nullptr;  // a frequent access: looked up once
  if (!forward) forward = real("asic_reg_field_get", &asic_reg_field_get);
  return forward(asic, reg_id, field_index, field_id, size, value, image);
}
tev_status asic_reg_get_addr(u32 asic, u8 core, u8 tla, u16 inst, u32 entry, u16 reg_id, u32* address) {
  if (reg_id == g_inject.get_addr_fails_reg) return ERR_ASIC_SW_PARAM;
  static decltype(&asic_reg_get_addr) forward = nullptr;
  if (!forward) forward = real("asic_reg_get_addr", &asic_reg_get_addr);
  return forward(asic, core, tla, inst, entry, reg_id, address);
}
}  // extern "C"

namespace {

// One fault of the end-to-end table: the variant, what is injected (before
// the bring-up loads, and once its models exist), and what the run must
// show: the ports that stay up, the stack lanes up, and a text the failing
// step prints. Where given, a function or
// table the port-object library lacks, and a text the summary line shows.
struct fault_row {
  const char* name;
  const char* variant;
  void (*before_load)();
  void (*after_load)(vk_switch::bring_up& sw);
  unsigned ports_up;
  unsigned stack_lanes_up;
  const char* shown;
  const char* absent = nullptr;
  const char* summary = nullptr;
};

void nothing() {}
void no_models(vk_switch::bring_up&) {}

const fault_row kFaults[] = {
    {"MissingPhyPlugin", "VK", [] { g_inject.refused_library = "libxphy_mrvl1780.so"; }, no_models, 4, 8,
     "PHY of port 1: no driver"},
    {"PhyAttachFails", "VK", [] { g_inject.phy_attach_fails_lpn = 6; }, no_models, 27, 8,
     "PHY of port 6 at MDIO 0.5: create 0, attach 4, init -, GPIO 0 attach -"},
    {"LinkQueryFails", "VN",
     [] { g_inject.link_fail_mac = static_cast<int>(tolv_config_get_port_nif_mac_idx(12, 3)); }, no_models,
     11, 8, "link-state query failed"},
    {"StatisticsReadFails", "VK", [] { g_inject.stats_fail_mac = 32; }, no_models, 27, 8,
     "transmit statistics read failed: command 14 answered"},
    {"GpioInitFails", "VK", [] { g_inject.gpio_init_fails = true; }, no_models, 20, 8,
     "GPIO 0 object (PHY interrupts): create 0, init 1"},
    {"StackLaneHeldInReset", "VK", nothing,
     [](vk_switch::bring_up& sw) {
       sw.bridge().quad(0, window::sif, 1, ETP_ID_SIF).script(5, 1, etpsim::Answer::with_status(3));
     },
     28, 7, "stack lanes 4 to 11: 7 of 8 up; down: 4"},
    {"SifRxResetWriteFails", "VK", [] { g_inject.sif_rx_reset_write_fails = true; }, no_models, 28, 0,
     "SIF Rx mac hard reset failed"},
    {"SifQuadFirmwareFails", "VK", nothing,
     [](vk_switch::bring_up& sw) {
       sw.bridge().quad(0, window::sif, 1, ETP_ID_SIF).on_read[kMcuStatus] = [](u32 v) {
         return v & ~kMcuReady;
       };
     },
     28, 4, "Quad init for quad 1 failed"},
    // The quad's MCU reads ready, but one word of its firmware is not the
    // image's: the quad does not run it.
    {"SifQuadFirmwareWordCorrupted", "VK", nothing,
     [](vk_switch::bring_up& sw) {
       etpsim::QuadSim& q = sw.bridge().quad(0, window::sif, 1, ETP_ID_SIF);
       constexpr u32 kWord = 0x100;
       q.on_write[kWord] = [&q](u32 v) { q.poke(kWord, v ^ 1); };
     },
     28, 4, "stack lanes 4 to 11: 4 of 8 up; down: 4 5 6 7"},
    {"LinkWordTwo", "VN",
     [] {
       g_inject.link_word_mac = static_cast<int>(tolv_config_get_port_nif_mac_idx(12, 1));
       g_inject.link_word = 2;
     },
     no_models, 11, 8, "link word 2 is not up (1): the port is not up"},
    {"PhyStepAnswersAllOnes", "VK",
     [] {
       g_inject.phy_attach_fails_lpn = 6;
       g_inject.phy_attach_answer = 0xFFFFFFFF;
     },
     no_models, 27, 8, "PHY of port 6 at MDIO 0.5: create 0, attach 4294967295, init -, GPIO 0 attach -"},
    {"StackWithoutSequenceUpdate", "VK", nothing, no_models, 28, 0,
     "stack SerDes not programmed: zmra_sif_serdes_seq_update is not in this library",
     "zmra_sif_serdes_seq_update", "0 of 8 stack lanes up, stack SerDes not programmed, "},
    {"StackWithoutSifObjects", "VN", nothing, no_models, 12, 0,
     "stack SerDes not programmed: no SIF objects: the library has no dev_sif table", "dev_sif",
     " 0 PHYs failed, 0 of 8 stack lanes up, stack SerDes not programmed, "},
    // A PMA reset release that answers success but never reaches the
    // register leaves the lanes behind it held: the SIF receive resets fail
    // every stack lane (ORVEN's SIF quads, VN's channel window, hold them up
    // all the same); lane 0's NIF receive reset fails VK's four QSGMII ports
    // on lane 0 (its quad lane took the set-up).
    {"OrvenSifRxReleaseLost", "ORVEN", [] { g_inject.sif_rx_release_lost = true; }, no_models, 10, 0,
     "stack lanes 0 to 7: 0 of 8 out of reset; in reset: 0 1 2 3 4 5 6 7"},
    {"VnSifRxReleaseLost", "VN", [] { g_inject.sif_rx_release_lost = true; }, no_models, 12, 0,
     "stack lanes 0 to 7: 0 of 8 up; down: 0 1 2 3 4 5 6 7"},
    {"VkNifRxReleaseLost", "VK", [] { g_inject.nif_rx_release_lost_lane = 0; }, no_models, 24, 8,
     "port 1 (MAC 0, lane 0, 5 QSGMII): objects linked 0, MAC start 0, SerDes start 0, MAC stop 0:"},
    // The VK global initialisation stopped at its start answers what the OCI
    // slice's refusal answers (a bad argument): only the OCI reset's word
    // shows that the global SerDes set-up never got there.
    {"GlobalInitStoppedAtItsStart", "VK", [] { g_inject.oci_reset_answer = ERR_ASIC_SW_INVALID_PARAM; },
     no_models, 28, 8,
     "not the failure this step expects: the global SerDes set-up did not take effect: "
     "TreExternalAhbRegsVendorTopPorts1.ociSerdesControlGRSTBn reads 0x0, not 0x3f",
     nullptr, " 1 step(s) failed, 0 expected failure(s)"},
    {"GlobalInitStoppedWithAnotherAnswer", "VK", [] { g_inject.oci_reset_answer = ERR_ASIC_SW_PARAM; },
     no_models, 28, 8, "not the failure this step expects: answered 7, not the OCI slice's refusal (2)",
     nullptr, " 1 step(s) failed, 0 expected failure(s)"},
    // NIF PLL 0 never locks its channel 1: the library answers only the last
    // NIF PLL's power-up, so the NIF side passes and the OCI slice refuses the
    // profile as designed; the model shows the PLL down. The lanes that
    // channel clocks (the QSGMII ports') read down, the XFI ports' channel 0
    // stays up.
    {"NifPllChannelNeverLocks", "VK", nothing,
     [](vk_switch::bring_up& sw) { sw.bridge().pll(0, window::nif, 0, ETP_ID_NIF).lock_capable = 0x1; }, 4, 8,
     "not the failure this step expects: the SLI and NIF SerDes are not up: NIF PLL 0 channel 1 not locked",
     nullptr, " 0 expected failure(s)"},
    // NIF PLL 0 loses channel 1 after the global initialisation: its next
    // power-up of that channel (the SerDes objects' rerun of the NIF
    // initialisation) never locks. The global step is the designed refusal;
    // the lanes that channel clocks read down all the same.
    {"NifPllChannelLostAfterGlobalInit", "VK", nothing,
     [](vk_switch::bring_up& sw) {
       etpsim::BlockSim& pll = sw.bridge().pll(0, window::nif, 0, ETP_ID_NIF);
       // The sequencer's command and channel-select registers.
       constexpr u32 kSeqCommand = 0x6000, kChannelSelect = 0x7FC00, kPowerUp = 1, kChannel1 = 1u << 1;
       pll.on_write[kSeqCommand] = [&pll, power_ups = 0](u32 v) mutable {
         if (v == kPowerUp && pll.peek(kChannelSelect) == kChannel1 && ++power_ups == 2)
           pll.lock_capable = 0x1;
       };
     },
     4, 8, "  expected\n", nullptr, " 24 step(s) failed, 1 expected failure(s)"},
    // The last NIF PLL never locks channel 1: the NIF side's failure is
    // answered in place of the OCI slice's refusal.
    {"NifVendorInitFails", "VK", nothing,
     [](vk_switch::bring_up& sw) { sw.bridge().pll(0, window::nif, 2, ETP_ID_NIF).lock_capable = 0x1; }, 0, 8,
     "not the failure this step expects: answered ", nullptr, " 0 expected failure(s)"},
    // SIF PLL 0 never locks: the stack lanes its channel 0 clocks read down.
    {"SifPllNeverLocks", "VK", nothing,
     [](vk_switch::bring_up& sw) { sw.bridge().pll(0, window::sif, 0, ETP_ID_SIF).lock_capable = 0; }, 28, 0,
     "not the failure this step expects: the SLI and NIF SerDes are not up: SIF PLL 0 channel 0 not locked",
     nullptr, " 0 expected failure(s)"},
};

class Faults : public E2e, public ::testing::WithParamInterface<fault_row> {};

TEST_P(Faults, EveryPortCountedTheFailingStepShownAndTheRunFails) {
  const fault_row& row = GetParam();
  row.before_load();
  vk_switch::options o = options();
  o.variant = row.variant;
  if (row.absent) o.absent = {row.absent};
  make(o);
  ASSERT_EQ(sw_->load(), 0) << printed();
  row.after_load(*sw_);
  ASSERT_EQ(sw_->run(), 0) << printed();
  const std::string text = printed();
  const size_t ports = sw_->ports().size();
  unsigned up = 0;
  for (const vk_switch::port_row& p : sw_->ports()) up += vk_switch::port_up(p);
  EXPECT_EQ(up, row.ports_up) << text;
  char summary[96];
  snprintf(summary, sizeof summary, "summary: %u of %zu ports up, %zu ports failed,", up, ports, ports - up);
  EXPECT_NE(text.find(summary), std::string::npos) << "up + failed = ports\n" << text;
  EXPECT_EQ(sw_->stack_lanes_up(), row.stack_lanes_up) << text;
  snprintf(summary, sizeof summary, " %u of 8 stack lanes up, ", row.stack_lanes_up);
  EXPECT_NE(text.find(summary), std::string::npos) << text;
  EXPECT_NE(text.find(row.shown), std::string::npos) << text;
  if (row.summary) {
    const size_t line = text.find("summary: ");
    ASSERT_NE(line, std::string::npos) << text;
    EXPECT_NE(text.substr(line, text.find('\n', line) - line).find(row.summary), std::string::npos) << text;
  }
  EXPECT_GT(sw_->failures(), 0u) << text;
  EXPECT_EQ(sw_->exit_status(), 1) << "the demo exits non-zero\n" << text;
}

INSTANTIATE_TEST_SUITE_P(E2e, Faults, ::testing::ValuesIn(kFaults),
                         [](const ::testing::TestParamInfo<fault_row>& info) { return info.param.name; });

// The simulator starts the VK stack lanes' SIF PMA resets held; a seed it
// does not take would read "released" for a lane nobody released: the
// bring-up stops with the reason (the demo exits 1).
TEST_F(E2e, HeldResetSeedNotTakenStopsTheBringUp) {
  g_inject.field_get_fails_reg = fld::SifSerdesPmaRxReset_channelReset.reg;
  EXPECT_EQ(sw_->load(), 1);
  EXPECT_NE(printed().find("the simulator did not take the held SIF PMA resets: "
                           "SifSerdesPmaRxReset.channelReset: the field reads 0x0, not 0xffffff"),
            std::string::npos)
      << printed();
}

// A SerDes window the bridge cannot place would hook address 0: the
// bring-up stops with the reason.
TEST_F(E2e, UnplacedSerdesWindowStopsTheBringUp) {
  g_inject.get_addr_fails_reg = reg::CciSemphReq;
  EXPECT_EQ(sw_->load(), 1);
  const std::string stop =
      "the SerDes windows cannot be placed: asic_reg_get_addr answered 2 for register id " +
      std::to_string(reg::CciSemphReq);
  EXPECT_NE(printed().find(stop), std::string::npos) << printed();
}

// A port object whose clean-up answers non-zero: the clean-up is printed
// with its status and counted, and the run fails.
u32 (*g_own_cleanup)(void*) = nullptr;
u32 cleanup_answering_5(void* obj) {
  g_own_cleanup(obj);  // the object is still released
  return 5;
}

TEST_F(E2e, FailingPortObjectCleanUpIsCountedAndFailsTheRun) {
  ASSERT_EQ(sw_->load(), 0) << printed();
  ASSERT_EQ(sw_->run(), 0) << printed();
  ASSERT_EQ(sw_->exit_status(), 0) << printed();
  const unsigned before = sw_->failures();
  const size_t made = sw_->port_objects().size();
  ASSERT_GT(made, 0u);
  auto* obj = static_cast<dev_port_obj*>(sw_->port_objects().front());
  static dev_port_ft refusing;
  refusing = *obj->ft;
  g_own_cleanup = refusing.cleanup;
  refusing.cleanup = cleanup_answering_5;
  obj->ft = &refusing;
  sw_->release();
  const std::string line = "  port object clean-up (dev_port_cleanup): 1 of " + std::to_string(made) +
                           " failed, the first with 5\n";
  EXPECT_NE(printed().find(line), std::string::npos) << printed();
  EXPECT_EQ(sw_->failures(), before + 1);
  EXPECT_EQ(sw_->exit_status(), 1);
}

// A DFF hook whose field access fails cannot answer the driver: the process
// ends with exit status 1 and the reason.
TEST(E2eSimHooks, DffHookWhoseFieldAccessFailsEndsTheRun) {
  EXPECT_EXIT(
      {
        host::variant_libs libs;
        if (!libs.load(ZEMRA_LIB_DIR, "VK")) std::abort();
        libs.fn<decltype(&tev_asic_driver_create)>("tev_asic_driver_create")();
        libs.fn<decltype(&asic_device_create)>("asic_device_create")(0, 0, 0, 0, host::sim_window(0),
                                                                     vk_switch::kDeviceId, ASIC_ACCESS_SIM);
        (void)host::seed_device_id(0, vk_switch::kDeviceId);
        host::answer_dff_handshakes(0);
        g_inject.field_get_fails_reg = fld::NifCfgRxDffInit_Enable.reg;
        const kel_field_ref& f = fld::NifCfgRxDffInit_Enable;
        const u32 on = 1;
        libs.fn<decltype(&asic_reg_field_write)>("asic_reg_field_write")(0, 0, 0, 0, 0, f.reg, f.index, f.id,
                                                                         sizeof on, &on);
      },
      ::testing::ExitedWithCode(1),
      "simulator hook DFF initDone: asic_reg_field_get of the Enable answered 2");
}

}  // namespace

extern "C" void* dlopen(const char* file, int mode) {
  using real_fn = void* (*)(const char*, int);
  static const auto real_dlopen = reinterpret_cast<real_fn>(dlsym(RTLD_NEXT, "dlopen"));
  const std::string_view name = file ? file : "";
  if (!g_inject.refused_library.empty() && name.ends_with(g_inject.refused_library)) return nullptr;
  void* handle = real_dlopen(file, mode);
  // The GPIO objects come up right after the PHY plug-in: their init's PHY
  // table is the next allocation of its kind.
  if (handle && g_inject.gpio_init_fails && name.ends_with("libxphy_mrvl1780.so"))
    selva_test_fail_tag("BYTE*", 1);
  return handle;
}
