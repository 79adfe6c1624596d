// A whole VK switch brought up on a memory-mapped ASIC: pre-initialisation,
// clock, post-initialisation, the ASIC's SerDes (profile 8) and every port of
// the 24-port board to its MAC stop, beside a plain loop making as many
// fenced word accesses as the same bring-up makes on a simulated twin.
//
// Memory answers no SerDes mailbox: the six SerDes window operations are
// defined again here; they make the driver's two accesses (address word, then
// data) and then hand the access to quad models. The CCI semaphore's word
// holds a grant. The clock is virtual; between iterations (paused) the
// port-object library's once-only set-ups are reset so that they run again.
#include <benchmark/benchmark.h>

#include <atomic>
#include <deque>
#include <memory>
#include <string>

#include "dev_asic.h"
#include "dev_asic_entry.h"
#include "dev_port.h"
#include "dp_kit.h"
#include "fake_mdio.h"
#include "serdes_bridge.h"
#include "switch_models.h"
#include "switch_phys.h"
#include "switch_ports.h"
#include "switch_variants.h"
#include "tev/serdes_apb_word.h"
#include "tev_mapped_asic.h"
#include "tolv_config.h"
#include "zemravk_ip.h"
#include "zos_test.h"
#include "ztime_test.h"

namespace {

using serdes_bridge::window;

constexpr u32 kMappedAsic = 0;
constexpr u32 kBoard = 827;
constexpr u32 kProfile = 8;
constexpr u32 kCoreClockHz = 375000000;
constexpr u32 kGrant = 0x00010A01;  // a CCI semaphore token

std::unique_ptr<serdes_bridge::bridge> g_bridge;

struct apb_window {
  window which;
  u16 address, data;
};
constexpr apb_window kNif{window::nif, reg::NifSerdesAccAddrReg, reg::NifSerdesAccCtlReg};
constexpr apb_window kSif{window::sif, reg::SifSerdesAccAddrReg, reg::SifSerdesAccCtlReg};
constexpr apb_window kOci{window::oci, reg::SifOciSerdesAccAddrReg, reg::SifOciSerdesAccCtlReg};

// The address word as the driver composes it.
u32 address_word(u32 instance, u32 bandgap, u32 pll, u32 subsel, u32 offset) {
  using namespace serdes_apb;
  instance &= 3;
  const u32 word = instance << kInstanceShift | (offset & kOffsetMask);
  const u32 sub = instance == kSubselInstance ? subsel & 7 : 0;
  if (bandgap) return word | kBandgapFlag;
  if (pll) return word | kPllFlag | sub << kPllSubselShift;
  return word | sub << kQuadSubselShift;
}
u32 oci_word(u32 bandgap, u32 pll, u32 offset) {
  using namespace serdes_apb;
  return (bandgap ? kBandgapFlag : pll ? kPllFlag : 0) | (offset & kOffsetMask);
}

// The driver's two accesses, then the model's answer.
tev_status window_access(u32 asic, const apb_window& w, u32 word, bool write, u32* value) {
  if (!value) return ERR_ASIC_SW_NULL_PARAM;
  u32 data = write ? *value : 0;
  tev_status st = asic_reg_write(asic, 0, 0, 0, 0, w.address, &word);
  st |= write ? asic_reg_write(asic, 0, 0, 0, 0, w.data, &data)
              : asic_reg_read(asic, 0, 0, 0, 0, w.data, &data);
  const u32 answer = g_bridge->access(asic, w.which, word, write, data);
  if (!write) *value = answer;
  return st;
}

}  // namespace

extern "C" {

tev_status tev_apb_nw_read(u32 asic, u32 instance, u32 bandgap, u32 pll, u32 subsel, u32 offset, u32* value) {
  return window_access(asic, kNif, address_word(instance, bandgap, pll, subsel, offset), false, value);
}
tev_status tev_apb_nw_write(u32 asic, u32 instance, u32 bandgap, u32 pll, u32 subsel, u32 offset, u32 value) {
  return window_access(asic, kNif, address_word(instance, bandgap, pll, subsel, offset), true, &value);
}
tev_status tev_apb_sif_read(u32 asic, u32 instance, u32 bandgap, u32 pll, u32 subsel, u32 offset,
                            u32* value) {
  return window_access(asic, kSif, address_word(instance, bandgap, pll, subsel, offset), false, value);
}
tev_status tev_apb_sif_write(u32 asic, u32 instance, u32 bandgap, u32 pll, u32 subsel, u32 offset,
                             u32 value) {
  return window_access(asic, kSif, address_word(instance, bandgap, pll, subsel, offset), true, &value);
}
tev_status tev_apb_oci_read(u32 asic, u32 instance, u32 bandgap, u32 pll, u32, u32 offset, u32* value) {
  if (instance != 0) return ERR_ASIC_SW_INVALID_PARAM;
  return window_access(asic, kOci, oci_word(bandgap, pll, offset), false, value);
}
tev_status tev_apb_oci_write(u32 asic, u32 instance, u32 bandgap, u32 pll, u32, u32 offset, u32 value) {
  if (instance != 0) return ERR_ASIC_SW_INVALID_PARAM;
  return window_access(asic, kOci, oci_word(bandgap, pll, offset), true, &value);
}

}  // extern "C"

namespace {

// Fresh models and once-only set-ups for the next bring-up.
void reset_serdes(u32 asic) {
  dp::reset_for_tests();
  g_bridge = std::make_unique<serdes_bridge::bridge>([](u32, u16) { return 0u; });
  vk_switch::make_profile8_models(*g_bridge, asic, false);
}

// The bring-up of the switch on one ASIC; the number of ports that reached
// their MAC stop.
u32 bring_up(u32 asic) {
  u32 profile = kProfile;
  tev_pre_init(asic, 0, 1);
  tev_asic_clock_freq_adjust(asic, kCoreClockHz);
  tev_post_init(asic);
  dev_asic_cfg cfg{};
  cfg.asic = asic;
  cfg.profile = &profile;
  dev_asic_global_init(asic, &cfg);  // answers 2: profile 8 has no OCI
  u32 stopped = 0;
  const u32 ports = tolv_config_get_num_ports(kBoard);
  for (u32 port = 1; port <= ports; ++port) {
    vk_switch::board_port b = vk_switch::board_port_of(kBoard, port);
    b.asic = asic;
    dev_port_mac_cfg mcfg = vk_switch::mac_cfg_of(b);
    dev_port_serdes_cfg scfg = vk_switch::serdes_cfg_of(b, &profile);
    void *mac = nullptr, *sd = nullptr;
    const dev_port_create_req mreq{DEV_PORT_TYPE_MAC, 0}, sreq{DEV_PORT_TYPE_SERDES, 0};
    if (dev_port_create(&mac, &mreq) == DEV_PORT_OK && dev_port_create(&sd, &sreq) == DEV_PORT_OK &&
        dev_port_init(mac, &mcfg) == DEV_PORT_OK && dev_port_init(sd, &scfg) == DEV_PORT_OK) {
      dev_port_mac_serdes_link(mac, sd);
      if (vk_switch::needs_preamble_select(b.mode)) {
        u32 out = 0;
        dev_port_cmd_req req{vk_switch::kPreambleSelect1, nullptr, &out};
        dev_port_command(mac, &req);
      }
      dev_port_start(mac);
      dev_port_start(sd);
      stopped += dev_port_stop(mac) == DEV_PORT_OK;
    }
    for (void** obj : {&sd, &mac})
      if (*obj) dev_port_cleanup(obj);
  }
  return stopped;
}

struct mapped_switch {
  ZosFakeRoot root;
  u8* window = nullptr;
  u64 words = 0;  // reads and writes of one bring-up, counted on the twin
  u32 ports = 0;

  mapped_switch() {
    ztime_test_install(0);
    root.write_file("/usr/lykos/conf/zemravk_ip.bin",
                    std::string(reinterpret_cast<const char*>(zemravk_ip), zemravk_ip_len));
    root.make_dirs("/tmp/serdes_asic_key_dir");
    tolv_config_set_my_board_id(kBoard);
    window = mapped_vk_asic(kMappedAsic);
    static u8* w = window;
    raise_dff_done_bits(kMappedAsic, [](u32 a) { *reinterpret_cast<volatile u32*>(w + a) = 1; });
    u32 semaphore = 0;
    asic_reg_get_addr(kMappedAsic, 0, 0, 0, 0, reg::CciSemphReq, &semaphore);
    *reinterpret_cast<volatile u32*>(window + semaphore) = kGrant;
    words = count_twin_words();
  }
  ~mapped_switch() { munmap(window, kMappedWindowBytes); }

  // The same bring-up on a simulated twin, counting its word accesses.
  static u64 count_twin_words() {
    asic_device_create(kTwinAsic, 0, 0, 0, kTwinWindow, 962, ASIC_ACCESS_SIM);
    zemsim_test::reset();
    raise_dff_done_bits(kTwinAsic, [](u32 a) { zemsim_test::poke(static_cast<u32>(kTwinWindow + a), 1); });
    u32 semaphore = 0;
    asic_reg_get_addr(kTwinAsic, 0, 0, 0, 0, reg::CciSemphReq, &semaphore);
    zemsim_test::poke(static_cast<u32>(kTwinWindow + semaphore), kGrant);
    reset_serdes(kTwinAsic);
    zemsim_test::enable_log();
    bring_up(kTwinAsic);
    const u64 n = zemsim_test::log().size();
    zemsim_test::reset();
    asic_config_sim_mode(ASIC_ACCESS_MMAP);
    return n;
  }
};

mapped_switch& sw() {
  static mapped_switch s;
  return s;
}

void BM_switch_bring_up(benchmark::State& s) {
  mapped_switch& m = sw();
  u32 stopped = 0;
  for (auto _ : s) {
    s.PauseTiming();
    reset_serdes(kMappedAsic);
    s.ResumeTiming();
    stopped = bring_up(kMappedAsic);
    benchmark::DoNotOptimize(stopped);
  }
  if (stopped != tolv_config_get_num_ports(kBoard)) s.SkipWithError("a port did not reach its MAC stop");
  s.counters["words"] = static_cast<double>(m.words);
  s.counters["ns_per_word"] =
      benchmark::Counter(static_cast<double>(m.words) * static_cast<double>(s.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_baseline_word_stores(benchmark::State& s) {
  mapped_switch& m = sw();
  // Spread over the same window, so the stores touch as many pages.
  volatile u32* base = reinterpret_cast<volatile u32*>(m.window + 0x30000000);
  for (auto _ : s) {
    for (u64 i = 0; i < m.words; ++i) {
      base[i] = 0;
      std::atomic_thread_fence(std::memory_order_seq_cst);
    }
    benchmark::ClobberMemory();
  }
  s.counters["words"] = static_cast<double>(m.words);
  s.counters["ns_per_word"] =
      benchmark::Counter(static_cast<double>(m.words) * static_cast<double>(s.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The board's copper PHYs: created, attached and initialised by the 88E1780
// driver over the fake MDIO bus, then destroyed.
void BM_copper_phys(benchmark::State& s) {
  ztime_test_install(0);
  tolv_config_set_my_board_id(kBoard);
  phykit::FakeMdioBus bus;
  bus.page_by_register();
  vk_switch::route_phys_to(&bus);
  u32 failed = 0, phys = 0;
  for (auto _ : s) {
    std::deque<vk_switch::phy_port> ports;
    for (u32 lpn = 1; lpn <= tolv_config_get_num_ports(kBoard); ++lpn) {
      if (!tolv_config_is_port_phy_supported(kBoard, lpn, 0)) continue;
      vk_switch::phy_port& p = ports.emplace_back();
      vk_switch::layout_phy(p, kBoard, lpn, static_cast<u8>(tolv_config_get_phy_group(kBoard, lpn, 0)), bus);
      failed += vk_switch::bring_up_phy(p, dev_ephy_create).first_failure() != 0;
    }
    for (vk_switch::phy_port& p : ports) vk_switch::release_phy(p);
    phys = static_cast<u32>(ports.size());
    bus.clear_log();
  }
  vk_switch::route_phys_to(nullptr);
  if (failed) s.SkipWithError("a PHY failed its init");
  s.counters["phys"] = phys;
}

BENCHMARK(BM_switch_bring_up)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_copper_phys)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_baseline_word_stores)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
