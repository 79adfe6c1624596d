// Quad and PLL bring-up and the vendor initialisation of each interface over
// the bridge's quad, PLL and band-gap models, put behind this program's own
// window functions (no driver): what each model received, the traces, the
// firmware file and the SerDes lock.
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dev_asic.h"
#include "dev_asic_entry.h"
#include "dev_port_stack.h"
#include "dp_kit.h"
#include "etp.h"
#include "fake_tev.h"
#include "global_setup_calls.h"
#include "rudiru_serdes.h"
#include "sd_kit.h"
#include "serdes_bridge.h"
#include "tev/ports.h"
#include "tev/serdes_apb_word.h"
#include "tev/stacking.h"
#include "tolv_config.h"
#include "vtlog_capture.h"
#include "zemravk_ip.h"
#include "zos_test.h"
#include "ztime_test.h"

namespace {

using serdes_bridge::window;
// The bridge every window function forwards to. SetUp points it at the fixture's bridge,
// AsicBringUp::fresh points it at a new one, and TearDown clears it, so a window call made outside
// a test would dereference null.
serdes_bridge::bridge* g_bridge = nullptr;

// The address word the driver builds for an access of a window.
u32 address_word(u32 instance, u32 bandgap, u32 pll, u32 subsel, u32 offset) {
  using namespace serdes_apb;
  // The offset is masked to its field and the instance is shifted above it. The flags and the
  // sub-select are then ORed on top, so a PLL access of any instance other than kSubselInstance is
  // just offset, instance and kPllFlag.
  u32 w = (offset & kOffsetMask) | (instance << kInstanceShift);
  if (pll) w |= kPllFlag;
  if (bandgap) w |= kBandgapFlag;
  // The sub-select field goes in only for kSubselInstance and never on a band-gap access. Its
  // shift depends on whether the access is a PLL access or a quad access.
  if (instance == kSubselInstance && !bandgap) w |= subsel << (pll ? kPllSubselShift : kQuadSubselShift);
  return w;
}
// A read is a bridge access with the write flag false and value 0. The status is always OK, so
// even a read that reaches no model answers success with whatever the bridge returns.
tev_status window_read(window w, u32 asic, u32 instance, u32 bandgap, u32 pll, u32 sub, u32 offset,
                       u32* value) {
  *value = g_bridge->access(asic, w, address_word(instance, bandgap, pll, sub, offset), false, 0);
  return ERR_ASIC_SW_OK;
}
// DPP models live here, not in the bridge. Each is made on first access and keyed by whether the
// access is a band-gap one plus the instance. SetUp clears the map, and TableDriven::dpp_sequences
// walks it.
std::map<std::pair<bool, u32>, std::unique_ptr<etpsim::BlockSim>> g_dpp;  // (band-gap, instance)
etpsim::BlockSim* dpp_block(u32 instance, u32 bandgap, u32 pll) {
  // An access with neither flag reaches no model, so a read answers 0 and a write is dropped.
  if (!bandgap && !pll) return nullptr;
  // The pll value is not part of the key. A band-gap access with pll set lands in the band-gap
  // slot, while PLL instance 0 and band-gap instance 0 get different models.
  auto& slot = g_dpp[{bandgap != 0, instance}];
  if (!slot) slot = std::make_unique<etpsim::BlockSim>(ETP_ID_DPP);
  return slot.get();
}
tev_status window_write(window w, u32 asic, u32 instance, u32 bandgap, u32 pll, u32 sub, u32 offset,
                        u32 value) {
  // A write is the same access with the write flag set, and the bridge's answer is dropped.
  g_bridge->access(asic, w, address_word(instance, bandgap, pll, sub, offset), true, value);
  return ERR_ASIC_SW_OK;
}

}  // namespace

extern "C" {
// The C entry points the driver links against. Each window's read and write pass their short
// arguments on in the order asic, instance, band-gap, PLL, sub-select, offset, value.
tev_status tev_apb_nw_read(u32 a, u32 i, u32 b, u32 p, u32 s, u32 o, u32* v) {
  return window_read(window::nif, a, i, b, p, s, o, v);
}
tev_status tev_apb_nw_write(u32 a, u32 i, u32 b, u32 p, u32 s, u32 o, u32 v) {
  return window_write(window::nif, a, i, b, p, s, o, v);
}
tev_status tev_apb_sif_read(u32 a, u32 i, u32 b, u32 p, u32 s, u32 o, u32* v) {
  return window_read(window::sif, a, i, b, p, s, o, v);
}
tev_status tev_apb_sif_write(u32 a, u32 i, u32 b, u32 p, u32 s, u32 o, u32 v) {
  return window_write(window::sif, a, i, b, p, s, o, v);
}
tev_status tev_apb_oci_read(u32 a, u32 i, u32 b, u32 p, u32 s, u32 o, u32* v) {
  return window_read(window::oci, a, i, b, p, s, o, v);
}
tev_status tev_apb_oci_write(u32 a, u32 i, u32 b, u32 p, u32 s, u32 o, u32 v) {
  return window_write(window::oci, a, i, b, p, s, o, v);
}
// The DPP window: this program's band-gap and PLL models by (block, instance).
tev_status tev_apb_dpp_read(u32, u32, u32, u32 instance, u32 bandgap, u32 pll, u32, u32 offset, u32* value) {
  // The three leading arguments and the sub-select are not used. The access goes to this program's
  // DPP model instead of the bridge.
  etpsim::BlockSim* m = dpp_block(instance, bandgap, pll);
  *value = 0;
  // reg_read fills the value only when a model exists, so the zero set just above is the answer
  // otherwise.
  if (m) m->callbacks().reg_read(m->handle(), offset, value);
  return ERR_ASIC_SW_OK;
}
tev_status tev_apb_dpp_write(u32, u32, u32, u32 instance, u32 bandgap, u32 pll, u32, u32 offset, u32 value) {
  // A write with neither flag set makes no model and is dropped.
  if (etpsim::BlockSim* m = dpp_block(instance, bandgap, pll))
    m->callbacks().reg_write(m->handle(), offset, value);
  return ERR_ASIC_SW_OK;
}
// Every semaphore request is granted at once with token 1, and freeing always succeeds, so the
// code under test never waits.
tev_status tev_sli_semaphore_get(u32, u32* token, u32, u32, u32) {
  *token = 1;
  return ERR_ASIC_SW_OK;
}
tev_status tev_sli_semaphore_free(u32, u32) { return ERR_ASIC_SW_OK; }
// Channel resets succeed without reaching any model.
tev_status tev_nif_serdes_channel_reset(u32, u32, u32, u32, u32, u32) { return ERR_ASIC_SW_OK; }
}  // extern "C"

namespace {
// The PLL whose initialisation fails (the kit's own never does).
struct failing_pll {
  // on switches the override, and kind and instance pick the one module whose init is reported as
  // failed.
  bool on;
  u32 kind, instance;
} g_failing_pll{};
// Counts PLL inits of DPP modules, failed ones included. SetUp resets it to zero.
unsigned g_dpp_pll_inits = 0;
}  // namespace

// Interposes on the library's etp_pll_init. The real one is found with dlsym(RTLD_NEXT) on the
// first call and always runs first, so the model still receives the full init sequence even when
// this function then reports a failure.
extern "C" u32 etp_pll_init(etp_module_handle* h, u32 bias_code) {
  static const auto real =
      reinterpret_cast<u32 (*)(etp_module_handle*, u32)>(dlsym(RTLD_NEXT, "etp_pll_init"));
  // A null handle yields no module info, so it is neither counted nor failed, though it is still
  // passed to the real init.
  const auto* info = h ? static_cast<const rudiru_module_info*>(h->user_info) : nullptr;
  const u32 st = real(h, bias_code);
  if (info && info->kind == ETP_ID_DPP) ++g_dpp_pll_inits;
  // Only the matched module's status is replaced, and every other module keeps the real one.
  if (g_failing_pll.on && info && info->kind == g_failing_pll.kind &&
      info->instance == g_failing_pll.instance)
    return ETP_STS_PLL_NOT_LOCKED;
  return st;
}

namespace {

// Offsets of the MCU's run control and status registers in a quad model.
constexpr u32 kMcuRunControl = 0x14F00;
constexpr u32 kMcuStatus = 0x1403C;
// Writes below this offset are taken as firmware download, which is how downloaded() tells image
// words from control writes.
constexpr u32 kFirmwareEnd = 0x10000;  // MCU memory the download writes below
// The path the vendor init reads the firmware from, unless SW_TARVO_BASE puts a prefix before it.
// Tests write the file under their ZosFakeRoot.
constexpr char kFirmwarePath[] = "/usr/lykos/conf/zemravk_ip.bin";

// Every test starts from reset process state, clock and traces, with models of ASIC 0's fixed
// interfaces behind the bridge.
class Bringup : public ::testing::Test {
 protected:
  ZosFakeRoot root;
  // The bridge is built with a callback answering 0 for every call.
  serdes_bridge::bridge br{[](u32, u16) { return 0u; }};

  // Table tests call SetUp again for each row, so it must reset every global the window functions
  // and the PLL override use.
  void SetUp() override {
    dp::reset_for_tests();
    vtlog_clear();
    // Cleared so the firmware path has no prefix unless a test sets one.
    unsetenv("SW_TARVO_BASE");
    // The lock directory is made under /tmp (see expect_lock_free), so /tmp must exist in the
    // root.
    root.make_dirs("/tmp");
    // Installs the test time source, whose sleeps ztime_test_slept_us totals.
    ztime_test_install(0);
    etpsim::clear_clock_and_output();
    // g_bridge is set before the models are made and before any driver call.
    g_bridge = &br;
    g_failing_pll = {};
    g_dpp.clear();
    g_dpp_pll_inits = 0;
    fixed_models(br, 0);
  }
  // The fixed interfaces' band-gaps, PLLs, NIF and OCI quads of the ASIC (an
  // access reaches only a model made before it).
  static void fixed_models(serdes_bridge::bridge& b, u32 asic) {
    // One band-gap on each side, both at instance 0.
    b.bgr(asic, window::nif, 0, ETP_ID_NIF);
    b.bgr(asic, window::sif, 0, ETP_ID_SIF);
    // Three NIF PLLs and quads, two SIF PLLs, one OCI PLL and one OCI quad. SIF quads are not made
    // here, so each test that needs them makes them with the kind it wants.
    for (u32 i = 0; i < 3; ++i)
      b.pll(asic, window::nif, i, ETP_ID_NIF), b.quad(asic, window::nif, i, ETP_ID_NIF);
    for (u32 i = 0; i < 2; ++i) b.pll(asic, window::sif, i, ETP_ID_SIF);
    b.pll(asic, window::oci, 0, ETP_ID_OCI);
    b.quad(asic, window::oci, 0, ETP_ID_OCI);
  }
  // g_bridge is cleared before the time source is removed and the process state reset.
  void TearDown() override {
    g_bridge = nullptr;
    ztime_test_uninstall();
    dp::reset_for_tests();
  }
  void write_firmware() const {
    // Writes the whole image with its exact length.
    root.write_file(kFirmwarePath, std::string(reinterpret_cast<const char*>(zemravk_ip), zemravk_ip_len));
  }
  // Used both to make a model of ASIC 0 and to reach one already made.
  etpsim::QuadSim& quad(window w, u32 instance, u32 kind) { return br.quad(0, w, instance, kind); }
  static etp_module_handle* quad_handle(u32 kind, u32 quad) {
    // The module handle of a quad as the vendor code looks it up, by kind and quad number.
    return norvane_rudiru_get_module_handle(kind, RUDIRU_MOD_QUAD, quad, 0, 0);
  }
  // Words the download wrote into the quad's MCU memory.
  static std::vector<etpsim::Access> downloaded(const etpsim::QuadSim& q) {
    // Keeps the writes in the order the model logged them, so front() and back() are the first and
    // last image words.
    std::vector<etpsim::Access> out;
    for (const etpsim::Access& a : q.writes())
      if (a.off < kFirmwareEnd) out.push_back(a);
    return out;
  }
  // Reads word k of the image in host byte order, so k = 1 reads bytes 4 to 7. memcpy avoids an
  // unaligned read of the byte array.
  static u32 image_word(u32 k) {
    u32 w = 0;
    std::memcpy(&w, zemravk_ip + 4 * k, 4);
    return w;
  }
  // Every access of a model since it was made.
  size_t accesses(etpsim::RegSim& m) const { return m.log.size(); }
  // The lock of the ASIC is free: the process mutex and the lock file.
  void expect_lock_free(u32 asic) const {
    // trylock succeeds only if no thread holds the mutex. A failed ASSERT here ends only this
    // helper, not the calling test.
    ASSERT_EQ(pthread_mutex_trylock(&etp_serdes_lock), 0) << "process mutex held";
    // Released at once so the check itself leaves the mutex free.
    pthread_mutex_unlock(&etp_serdes_lock);
    // One lock file per ASIC, named after its number; ASIC 1's is serdes_asic_key_1.
    const std::string file = root.path("/tmp/serdes_asic_key_dir/serdes_asic_key_" + std::to_string(asic));
    const int fd = open(file.c_str(), O_RDWR);
    ASSERT_GE(fd, 0) << "the lock file was made";
    // A new descriptor carries its own flock, so this non-blocking exclusive lock fails while
    // another open description still holds the file. Closing the descriptor drops the lock taken
    // here.
    EXPECT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0) << "lock file held";
    close(fd);
  }
};

TEST_F(Bringup, QuadReadyAtTheThirdPoll) {
  etpsim::QuadSim& q = quad(window::nif, 1, ETP_ID_NIF);
  int polls = 0;
  // The status hook clears bit 3 on the first two reads and returns the model's value from the
  // third, so the quad answers ready at the third poll.
  q.on_read[kMcuStatus] = [&](u32 v) { return ++polls >= 3 ? v : v & ~8u; };
  EXPECT_EQ(norvane_rudiru_quad_init(quad_handle(ETP_ID_NIF, 1), zemravk_ip, zemravk_ip_len), 0);
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "Quad 1 MCU ready count 997"));
  const std::vector<etpsim::Access> image = downloaded(q);
  // One write per 32-bit word. The first word goes to offset 0 and the last to zemravk_ip_len - 4.
  ASSERT_EQ(image.size(), zemravk_ip_len / 4);
  EXPECT_EQ(image.front(), etpsim::W(0, image_word(0)));
  EXPECT_EQ(image.back().off, zemravk_ip_len - 4);
  // The firmware version is read exactly once.
  EXPECT_EQ(q.requests_for(5, 9).size(), 1u) << "firmware version read";
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "sdk version major 0 minor 9 patch 43"));
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "fw version major 1 minor 2 patch 772"));
  // Two not-ready answers, each followed by a one-millisecond sleep, give 2 ms in total.
  EXPECT_EQ(ztime_test_slept_us() / 1000, 2u) << "a millisecond after each negative answer";
}

TEST_F(Bringup, QuadNeverReadyStillReportsItsVersion) {
  etpsim::QuadSim& q = quad(window::sif, 2, ETP_ID_SIF);
  // Every status read has bit 3 cleared, so the quad never answers ready.
  q.on_read[kMcuStatus] = [](u32 v) { return v & ~8u; };
  EXPECT_EQ(norvane_rudiru_quad_init(quad_handle(ETP_ID_SIF, 2), zemravk_ip, zemravk_ip_len),
            ETP_STS_MCU_NOT_READY);
  EXPECT_EQ(ztime_test_slept_us() / 1000, 1000u) << "1000 polls a millisecond apart";
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR,
                           "Quad init for quad 2 failed with status 134 at MCU get_status try count -1"));
  // The version is still read after polling gives up.
  EXPECT_EQ(q.requests_for(5, 9).size(), 1u);
}

TEST_F(Bringup, QuadWithoutImageKeepsItsMemory) {
  etpsim::QuadSim& q = quad(window::oci, 0, ETP_ID_OCI);
  // A null image with a nonzero length downloads nothing, yet the MCU is still stopped and
  // restarted.
  EXPECT_EQ(norvane_rudiru_quad_init(quad_handle(ETP_ID_OCI, 0), nullptr, 100), 0);
  EXPECT_TRUE(downloaded(q).empty());
  const std::vector<u32> run = q.writes_to(kMcuRunControl);
  ASSERT_FALSE(run.empty());
  // Only the last run-control write is checked against the mask.
  EXPECT_EQ(run.back() & 0x403u, 0x403u) << "disabled, then enabled again";
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "Download Serdes Firmware"));
}

TEST_F(Bringup, NifPllFailureStopsTheLoopAndIsNotRetried) {
  // Only NIF PLL 1 fails, and the real init still runs on it.
  g_failing_pll = {true, ETP_ID_NIF, 1};
  // Made here so that PLL 2's accesses are counted from zero.
  etpsim::BlockSim& pll2 = br.pll(0, window::nif, 2, ETP_ID_NIF);
  // The PLL loop stops at PLL 1 and answers 1, so PLL 2 is never reached.
  EXPECT_EQ(norvane_rudiru_serdes_nif_pll_init(0), 1u);
  EXPECT_EQ(accesses(pll2), 0u) << "PLL 2 not initialised";

  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "Rudiru PLL Init Failure"));
  // The band-gap access count after the failed run, used to show that later calls do not start the
  // band-gap again.
  const size_t before = accesses(br.bgr(0, window::nif, 0, ETP_ID_NIF));
  // The second call answers 0 without retrying PLL 1. The SIF init, which brings the NIF side up
  // first, also finds that side done.
  EXPECT_EQ(norvane_rudiru_serdes_nif_pll_init(0), 0u);
  EXPECT_EQ(norvane_rudiru_serdes_sif_pll_init(0), 0u) << "the SIF PLLs do not retry the NIF ones";
  EXPECT_EQ(accesses(br.bgr(0, window::nif, 0, ETP_ID_NIF)), before);
  EXPECT_EQ(accesses(pll2), 0u);
}

TEST_F(Bringup, SifPllInitBringsTheNifSideUpFirst) {
  // The traces print these codes in decimal: 0x33 is 51 and 0x44 is 68.
  br.bgr(0, window::nif, 0, ETP_ID_NIF).bias_code = 0x33;
  br.bgr(0, window::sif, 0, ETP_ID_SIF).bias_code = 0x44;
  EXPECT_EQ(norvane_rudiru_serdes_sif_pll_init(0), 0u) << vtlog_dump();
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "Rudiru BGR NIF Init rc=0 nif_bias_code=51"));
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "Rudiru BGR SIF Init rc=0 sif_bias_code=68"));
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "NIF Rudiru Serdes pll init done with rc=0"));
  for (u32 pll = 0; pll < 3; ++pll) EXPECT_GT(accesses(br.pll(0, window::nif, pll, ETP_ID_NIF)), 0u) << pll;
  for (u32 pll = 0; pll < 2; ++pll) EXPECT_GT(accesses(br.pll(0, window::sif, pll, ETP_ID_SIF)), 0u) << pll;
  // The band-gap access count after the SIF run, compared again after the OCI init.
  const size_t bgr = accesses(br.bgr(0, window::nif, 0, ETP_ID_NIF));
  vtlog_clear();
  EXPECT_EQ(norvane_rudiru_serdes_oci_pll_init(0), 0u);
  EXPECT_EQ(accesses(br.bgr(0, window::nif, 0, ETP_ID_NIF)), bgr) << "no second band-gap start";
  EXPECT_FALSE(vtlog_has(VTLOG_ANY, "NIF Serdes PLL init done before OCI init"));
  // The OCI PLL takes the NIF band-gap's code, 51, rather than a code of its own.
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "Rudiru OCI PLL Init: oci_biase_code 51")) << "the NIF code";
  EXPECT_GT(accesses(br.pll(0, window::oci, 0, ETP_ID_OCI)), 0u);
}

TEST_F(Bringup, NifPowerUpHoldsTenMillisecondsAndReportsTheLastPll) {
  br.pll(0, window::nif, 0, ETP_ID_NIF).never_done = true;
  // Only the last PLL's status is answered, so PLL 0's failure is lost while PLL 2's failure below
  // comes back.
  EXPECT_EQ(norvane_rudiru_serdes_pll_power_up(0, ETP_ID_NIF, 1, 8), 0u) << "PLL 0's failure is dropped";
  for (u32 pll = 0; pll < 3; ++pll)
    EXPECT_EQ(br.pll(0, window::nif, pll, ETP_ID_NIF).sequences, (std::vector<u32>{4, 1})) << pll;
  // At least 10 ms for each of three PLLs gives 30000 µs.
  EXPECT_GE(ztime_test_slept_us(), 30000u);
  br.pll(0, window::nif, 2, ETP_ID_NIF).never_done = true;
  EXPECT_EQ(norvane_rudiru_serdes_pll_power_up(0, ETP_ID_NIF, 1, 8), u32{ETP_STS_PLL_SEQ_NOT_DONE});
  // This path has no fixed PLL list for DPP, so nothing runs and it answers 0.
  EXPECT_EQ(norvane_rudiru_serdes_pll_power_up(0, ETP_ID_DPP, 0, 0), 0u) << "no fixed PLLs";
}

TEST_F(Bringup, VendorInitOfAnUnknownInterfaceTakesTheLockOnly) {
  write_firmware();
  // Interface 6 is none that this code brings up, so only the lock is taken and released.
  EXPECT_EQ(dev_serdes_vendor_init_ext(6, 0, 6), 0u);
  // Profile 5 fails with the profile check's own status.
  EXPECT_EQ(dev_serdes_vendor_init_ext(5, 0, 6), DEV_PORT_BAD_ARGUMENT) << "the profile status";
  // No access reached an address without a model.
  EXPECT_TRUE(br.unrouted.empty());
  // The firmware buffer is released again.
  EXPECT_EQ(etp_firmware_vk, nullptr);
  expect_lock_free(0);
  EXPECT_EQ(mailbox_id, 1u) << "set for profile 6";
}

// The SIF configuration of an ASIC answers a port status: each failure of
// its own steps is mapped before it joins the answer (a missing firmware
// file makes the vendor initialisation answer -1).
TEST_F(Bringup, SifConfigurationAnswersEachFailureAsAPortStatus) {
  // The board id is saved here and restored after the rows, so later tests see the original value.
  const u16 board = tolv_config_get_my_board_id();
  tolv_config_set_my_board_id(832);  // SerDes board class 9: SIF quads 1 and 2
  struct Row {
    const char* what;
    std::function<void(etpsim::QuadSim&)> fault;
    u32 answer;
  };
  // Each row either acts on SIF quad 1 or scripts one driver call. The expected answer is the port
  // status that failure maps to.
  const Row rows[] = {
      {"clean", [](etpsim::QuadSim&) {}, DEV_PORT_OK},
      {"no firmware file", [this](etpsim::QuadSim&) { std::filesystem::remove(root.path(kFirmwarePath)); },
       DEV_PORT_DRIVER_FAILED},
      {"a lane's receive set-up", [](etpsim::QuadSim& q) { q.script(5, 2, etpsim::Answer::with_status(5)); },
       DEV_PORT_DRIVER_FAILED},
      {"a transmit reset write",
       [](etpsim::QuadSim&) {
         // The scripted call answers the access-flag status, which maps to DEV_PORT_ACCESS_FLAG.
         fake_tev::script("tev_sif_serdes_pma_tx_reset", {ERR_ASIC_SW_ACCESS_FLAG, {}});
       },
       DEV_PORT_ACCESS_FLAG},
      {"a receive reset write",
       [](etpsim::QuadSim&) {
         // An invalid-parameter status from the driver maps to DEV_PORT_BAD_ARGUMENT.
         fake_tev::script("tev_sif_serdes_pma_rx_reset", {ERR_ASIC_SW_INVALID_PARAM, {}});
       },
       DEV_PORT_BAD_ARGUMENT},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    // All rows share one fixture, so each row reruns SetUp and clears the driver script. The
    // firmware file is rewritten because one row removes it.
    SetUp();
    fake_tev::reset();
    write_firmware();
    etpsim::QuadSim& q1 = quad(window::sif, 1, ETP_ID_SIF);
    // Quad 2 is made as well, so board class 9's second SIF quad has a model.
    quad(window::sif, 2, ETP_ID_SIF);
    r.fault(q1);
    const u8 asic = 0;
    // The request names one ASIC through the pointer to asic.
    dev_port_sif_serdes_req in{3, &asic};
    dev_port_cmd_req req{DEV_PORT_CMD_SIF_SERDES_CONFIG, &in, nullptr};
    EXPECT_EQ(dev_port_sif_config_serdes(&req), r.answer) << vtlog_dump();
    // The lock must be free even after a failed row.
    expect_lock_free(0);
  }
  tolv_config_set_my_board_id(board);
}

TEST_F(Bringup, AsicSixIsRefused) {
  // ASIC 6 is refused before the lock or any step, so no lock directory is made and mailbox_id
  // stays 0.
  EXPECT_EQ(dev_serdes_vendor_init_ext(6, 6, DEV_SERDES_NIF), DEV_PORT_BAD_ARGUMENT);
  EXPECT_EQ(mailbox_id, 0u) << "nothing done";
  EXPECT_FALSE(root.exists("/tmp/serdes_asic_key_dir"));
  // Each PLL init answers 1 for an out-of-range ASIC and makes no access.
  EXPECT_EQ(norvane_rudiru_serdes_nif_pll_init(6), 1u);
  EXPECT_EQ(norvane_rudiru_serdes_sif_pll_init(9), 1u);
  EXPECT_EQ(norvane_rudiru_serdes_oci_pll_init(6), 1u);
  EXPECT_TRUE(br.unrouted.empty());
}

TEST_F(Bringup, MissingFirmwareStartsTheQuadsWithoutDownload) {
  std::vector<etpsim::QuadSim*> quads;
  for (u32 i = 0; i < 3; ++i) quads.push_back(&quad(window::nif, i, ETP_ID_NIF));
  // The failed file read ORs -1 into the status, giving all ones, yet every NIF quad still starts.
  EXPECT_EQ(dev_serdes_vendor_init_ext(8, 0, DEV_SERDES_NIF), 0xFFFFFFFFu) << "-1 ORed in";
  for (etpsim::QuadSim* q : quads) {
    EXPECT_TRUE(downloaded(*q).empty());
    EXPECT_FALSE(q->writes_to(kMcuRunControl).empty()) << "MCU started";
  }
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "File doesnt exist :/usr/lykos/conf/zemravk_ip.bin"));
  expect_lock_free(0);
}

TEST_F(Bringup, FirmwareUnderTheToolsBase) {
  // Only 8 bytes, two image words, are written under the base.
  root.make_dirs("/base/usr/lykos/conf");
  std::ofstream(root.path("/base/usr/lykos/conf/zemravk_ip.bin"), std::ios::binary)
      .write(reinterpret_cast<const char*>(zemravk_ip), 8);
  // The base is put before the firmware path.
  setenv("SW_TARVO_BASE", "/base", 1);
  etpsim::QuadSim& q = quad(window::oci, 0, ETP_ID_OCI);
  EXPECT_EQ(dev_serdes_vendor_init_ext(12, 0, DEV_SERDES_OCI), 0u) << vtlog_dump();
  EXPECT_EQ(downloaded(q),
            (std::vector<etpsim::Access>{etpsim::W(0, image_word(0)), etpsim::W(4, image_word(1))}));
  EXPECT_EQ(etp_firmware_vk, nullptr) << "released after the quads";
  // A base too long for the path buffer names no file.
  setenv("SW_TARVO_BASE", std::string(300, 'x').c_str(), 1);
  // With no readable file, the status has -1 ORed in, as in
  // MissingFirmwareStartsTheQuadsWithoutDownload.
  EXPECT_EQ(dev_serdes_vendor_init_ext(12, 0, DEV_SERDES_OCI), 0xFFFFFFFFu);
  unsetenv("SW_TARVO_BASE");
}

TEST_F(Bringup, SliFailureEndsTheClockInit) {
  write_firmware();
  // SIF PLL 1 never finishes its power-up, so the SIF/SLI step fails first.
  br.pll(0, window::sif, 1, ETP_ID_SIF).never_done = true;
  etpsim::QuadSim& nif = quad(window::nif, 0, ETP_ID_NIF);
  const u32 profile = 6;
  dev_asic_cfg cfg{};
  cfg.profile = &profile;
  // The profile is passed by pointer, and the ASIC stays 0 from value-initialisation.
  const u32 st = dev_asic_serdes_clk_init(&cfg);
  EXPECT_NE(st, 0u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error:SIF/SLI vendor init ext failed for ASIC 0, status " +
                                            std::to_string(static_cast<int>(st))));
  // The clock init ends at the SIF/SLI failure, so no NIF quad is accessed.
  EXPECT_EQ(accesses(nif), 0u) << "no NIF step";
  EXPECT_FALSE(vtlog_has(VTLOG_ANY, "NIF Serdes vendor init ext DONE"));
  expect_lock_free(0);
}

TEST_F(Bringup, NifFailureDoesNotStopTheOciStep) {
  write_firmware();
  // Profile 6 uses SLI-kind quads behind the SIF window.
  for (u32 i = 0; i < 3; ++i) quad(window::sif, i, ETP_ID_SLI);
  // The lane fix of NIF lane 5 (quad 1) fails at its transmit reset.
  quad(window::nif, 1, ETP_ID_NIF).script(4, 1, etpsim::Answer::with_status(5));
  etpsim::QuadSim& oci = quad(window::oci, 0, ETP_ID_OCI);
  const u32 profile = 6;
  dev_asic_cfg cfg{};
  cfg.profile = &profile;
  // The NIF step's status 5 is the answer even though the OCI step after it succeeds.
  EXPECT_EQ(dev_asic_serdes_clk_init(&cfg), 5u) << "the network side's failure " << vtlog_dump();
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error:NIF vendor init ext failed for ASIC 0, status 5"));
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "NOTICE:NIF Serdes vendor init ext DONE "));
  // The OCI quad still receives the whole image.
  EXPECT_EQ(downloaded(oci).size(), zemravk_ip_len / 4);
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "NOTICE:OCI Serdes vendor init ext DONE "));
}

// Each interface's vendor initialisation answers what it could not bring up
// (a quad without firmware or whose microcontroller does not start, a PLL
// that does not power up, a firmware file that cannot be read); the next
// call, the fault cleared, answers 0.
TEST_F(Bringup, LocalFailuresOfEachInterfaceAreAnsweredAndTriedAgain) {
  using clearing = std::function<void()>;
  struct Row {
    const char* what;
    u32 profile, intf;
    std::function<clearing()> fault;  // makes the fault, gives what clears it
  };
  // Each factory returns a fault maker. Called after the row's SetUp, the maker reaches the model,
  // applies its change and returns a closure that undoes exactly that change.
  const auto mcu_never_ready = [this](window w, u32 instance, u32 kind) {
    return [=, this]() -> clearing {
      etpsim::QuadSim& q = quad(w, instance, kind);
      q.on_read[kMcuStatus] = [](u32 v) { return v & ~8u; };
      // Erasing the hook brings back the model's own status. The model must still exist when this
      // runs, and clear() runs within the same row.
      return [&q] { q.on_read.erase(kMcuStatus); };
    };
  };
  const auto pll_never_done = [this](window w, u32 instance, u32 kind) {
    return [=, this]() -> clearing {
      etpsim::BlockSim& pll = br.pll(0, w, instance, kind);
      pll.never_done = true;
      return [&pll] { pll.never_done = false; };
    };
  };
  const Row rows[] = {
      {"NIF quad MCU", 8, DEV_SERDES_NIF, mcu_never_ready(window::nif, 1, ETP_ID_NIF)},
      {"NIF PLL power-up", 8, DEV_SERDES_NIF, pll_never_done(window::nif, 2, ETP_ID_NIF)},
      {"NIF firmware file", 8, DEV_SERDES_NIF,
       [this]() -> clearing {
         // Removing the file makes the read fail. Writing the file again clears the fault.
         std::filesystem::remove(root.path(kFirmwarePath));
         return [this] { write_firmware(); };
       }},
      {"SIF quad MCU", 8, DEV_SERDES_SIF, mcu_never_ready(window::sif, 2, ETP_ID_SIF)},
      {"SIF PLL power-up", 8, DEV_SERDES_SIF, pll_never_done(window::sif, 1, ETP_ID_SIF)},
      {"OCI quad MCU", 12, DEV_SERDES_OCI, mcu_never_ready(window::oci, 0, ETP_ID_OCI)},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    // Each row starts from SetUp, the firmware file and SIF quads 1 and 2, so only the row's own
    // fault differs.
    SetUp();
    write_firmware();
    for (u32 i = 1; i <= 2; ++i) quad(window::sif, i, ETP_ID_SIF);
    const clearing clear = r.fault();
    // With the fault in place the call answers nonzero, and the lock is still released.
    EXPECT_NE(dev_serdes_vendor_init_ext(r.profile, 0, r.intf), 0u) << vtlog_dump();
    expect_lock_free(0);
    clear();
    // With the fault cleared, the same call answers 0, so no failure carries over to the next
    // call.
    EXPECT_EQ(dev_serdes_vendor_init_ext(r.profile, 0, r.intf), 0u) << vtlog_dump();
  }
}

TEST_F(Bringup, ClockInitWithoutProfileStartsNoQuad) {
  write_firmware();
  dev_asic_cfg cfg{};  // no profile: profile 0
  // The answer is the OCI step's, and the SIF PLLs are still initialised.
  EXPECT_EQ(dev_asic_serdes_clk_init(&cfg), DEV_PORT_BAD_ARGUMENT) << "the OCI step's answer";
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error:Serdes profile invalid"));
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Invalid profile 0 for Rudiru OCI"));
  for (u32 i = 0; i < 3; ++i) EXPECT_TRUE(quad(window::nif, i, ETP_ID_NIF).log.empty()) << i;
  EXPECT_TRUE(quad(window::oci, 0, ETP_ID_OCI).log.empty());
  EXPECT_GT(accesses(br.pll(0, window::sif, 1, ETP_ID_SIF)), 0u) << "the PLLs are initialised all the same";
  expect_lock_free(0);
}

// The host's bring-up of ASIC 1: core clock and global set-up over the fake
// driver, the clock and quad bring-up over fresh models of the ASIC.
class AsicBringUp : public Bringup {
 protected:
  // This fixture uses ASIC 1, so fresh makes its models rather than the base SetUp, which made
  // ASIC 0's.
  static constexpr u32 kAsic = 1;
  static constexpr size_t kImageWords = 4;  // a short firmware file keeps the downloads cheap
  // Owns ASIC 1's bridge. g_bridge points into it from fresh until TearDown clears the pointer.
  std::unique_ptr<serdes_bridge::bridge> models;

  // Process state, driver log and traces cleared; the firmware file and the
  // fixed models, with the quads behind the SIF window reporting the kind.
  void fresh(u32 sif_kind) {
    // fresh replaces the bridge, so every row's models and logs start empty.
    dp::reset_for_tests();
    fake_tev::reset();
    vtlog_clear();
    etpsim::clear_clock_and_output();
    models = std::make_unique<serdes_bridge::bridge>([](u32, u16) { return 0u; });
    g_bridge = models.get();
    fixed_models(*models, kAsic);
    // Three SIF quads of the given kind. The golden rows use SIF for profiles 0 and 8 and SLI for
    // 6 and 12.
    for (u32 i = 0; i < 3; ++i) models->quad(kAsic, window::sif, i, sif_kind);
    // Only the first kImageWords words are written, so loaded() looks for four image writes per
    // quad.
    root.write_file(kFirmwarePath, std::string(reinterpret_cast<const char*>(zemravk_ip), 4 * kImageWords));
  }
  // The driver script is cleared before the base TearDown nulls g_bridge.
  void TearDown() override {
    fake_tev::reset();
    Bringup::TearDown();
  }
  static void core_clock(u32 mhz) {
    // The frequency call succeeds and stores mhz in its output argument 1.
    fake_tev::script("tev_get_asic_core_freq_in_mhz",
                     {0, [=](const fake_tev::call& c) { *c.out<u32>(1) = mhz; }});
  }
  // The host's call; profile 0 stands for a record without a profile.
  static u32 bring_up(u32 profile) {
    dev_asic_cfg cfg{};
    cfg.asic = kAsic;
    // profile is this function's own parameter, so the pointer stays valid for the whole call.
    // Profile 0 gives a null pointer.
    cfg.profile = profile ? &profile : nullptr;
    return dev_asic_global_init(0, &cfg);
  }
  // The driver calls of a whole bring-up at 500 MHz.
  static std::vector<std::string> driver_log(u32 profile) {
    // Expected order: core frequency, speed config, the global set-up calls, then the serdes
    // select for profile 12 only.
    std::vector<std::string> log = {"tev_get_asic_core_freq_in_mhz",
                                    "tev_asic_tre_device_control_set_speed_config"};
    log.insert(log.end(), kGlobalSetUpCalls.begin(), kGlobalSetUpCalls.end());
    if (profile == 12) log.push_back("tev_nug_serdes_select");
    return log;
  }
  // The messages of the bring-up steps, in order.
  static std::vector<std::string> step_messages() {
    std::vector<std::string> out;
    for (const VtlogRecord& r : vtlog_records())
      if (r.text.starts_with("NOTICE:") || r.text.starts_with("Error:")) out.push_back(r.text);
    return out;
  }
  // The quads behind the window, by instance.
  std::vector<etpsim::QuadSim*> quads(window w) {
    std::vector<etpsim::QuadSim*> out;
    // OCI has one quad, and NIF and SIF have three each.
    for (u32 i = 0; i < (w == window::oci ? 1u : 3u); ++i) out.push_back(&models->quad(kAsic, w, i, 0));
    return out;
  }
  // The instances holding the whole image.
  std::vector<u32> loaded(window w) {
    std::vector<u32> out;
    const std::vector<etpsim::QuadSim*> qs = quads(w);
    for (u32 i = 0; i < qs.size(); ++i)
      if (downloaded(*qs[i]).size() == kImageWords) out.push_back(i);
    return out;
  }
  // Whether any quad behind the window was accessed.
  bool touched(window w) {
    for (etpsim::QuadSim* q : quads(w))
      if (!q->log.empty()) return true;
    return false;
  }
};

TEST_F(AsicBringUp, GoldenRunByProfile) {
  const std::vector<std::string> start = {"NOTICE:ASIC core frequency is 500 Mhz",
                                          "NOTICE:ASIC speed Work around success for asic 1 frequency 500"};
  const std::string no_profile = "Error:Global serdes init: serdes profile invalid",
                    clk_no_profile = "Error:Serdes profile invalid",
                    started = "NOTICE:SERDES INIT STARTED for ASIC 1\n",
                    sli = "NOTICE:SIF/SLI Serdes vendor init ext DONE ",
                    nif = "NOTICE:NIF Serdes vendor init ext DONE ",
                    oci = "NOTICE:OCI Serdes vendor init ext DONE ",
                    refused = "Error:OCI vendor init ext failed for ASIC 1, status 2\n",
                    failed = "Error:ASIC NIF/SLI serdes clk Init failed for asic 1",
                    done = "NOTICE:ASIC NIF/SLI serdes clk Init SUCCESS for asic 1";
  // Lists of the instances expected to hold the whole image.
  const std::vector<u32> none, all = {0, 1, 2}, upper = {1, 2}, first = {0};
  const struct {
    u32 profile, sif_kind, result;
    std::vector<u32> nif_quads, sif_quads, oci_quads;  // loaded with the image
    std::vector<std::string> steps;                    // after the core clock's
  } rows[] = {
      {0, ETP_ID_SIF, 2, none, none, none, {no_profile, clk_no_profile, started, sli, nif, refused, failed}},
      {6, ETP_ID_SLI, 0, all, all, first, {started, sli, nif, oci, done}},
      {8, ETP_ID_SIF, 2, all, upper, none, {started, sli, nif, refused, failed}},
      {12, ETP_ID_SLI, 0, all, all, first, {started, sli, nif, oci, done}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.profile);
    fresh(r.sif_kind);
    core_clock(500);
    // Profiles 0 and 8 answer 2 after OCI is refused with status 2. Profiles 6 and 12 complete.
    EXPECT_EQ(bring_up(r.profile), r.result) << vtlog_dump();
    // The driver calls are the same for every profile except 12, which adds the serdes select.
    EXPECT_EQ(fake_tev::names(), driver_log(r.profile));
    std::vector<std::string> steps = start;
    steps.insert(steps.end(), r.steps.begin(), r.steps.end());
    EXPECT_EQ(step_messages(), steps);
    EXPECT_EQ(loaded(window::nif), r.nif_quads);
    EXPECT_EQ(loaded(window::sif), r.sif_quads);
    EXPECT_EQ(loaded(window::oci), r.oci_quads);
    EXPECT_TRUE(models->unrouted.empty());
    expect_lock_free(kAsic);
  }
}

TEST_F(AsicBringUp, EachStepFailingEndsTheBringUp) {
  const std::string freq = "tev_get_asic_core_freq_in_mhz",
                    speed = "Error:ASIC speed config work around failed",
                    global = "Error:ASIC Global serdes Init failed",
                    clk = "Error:ASIC NIF/SLI serdes clk Init failed";
  const struct {
    std::string failing;  // the driver call answering the status, or none
    u32 driver_status;
    bool sli_pll_stuck;  // SIF PLL 1 never finishes its power-up
    u32 status;
    std::string message;
    size_t calls;  // of the whole run's driver calls, the first ones made
    bool clock_started;
  } rows[] = {
      {freq, 4, false, 2, speed, 1, false},
      {"tev_asic_tre_device_control_set_speed_config", 64, false, 6, speed, 2, false},
      {"tev_sli_mac_global_control", 64, false, 6, global, 18, false},
      {"", 0, true, ETP_STS_PLL_SEQ_NOT_DONE, clk, 18, true},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.message);
    fresh(ETP_ID_SLI);
    // When the frequency call is the one that fails, it is scripted only with its failing status.
    if (r.failing != freq) core_clock(500);
    if (!r.failing.empty()) fake_tev::script(r.failing, {r.driver_status, nullptr});
    // Set for every row, and true only in the last one.
    models->pll(kAsic, window::sif, 1, ETP_ID_SIF).never_done = r.sli_pll_stuck;
    EXPECT_EQ(bring_up(6), r.status);
    EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, r.message + " for asic 1"));
    EXPECT_FALSE(vtlog_has(VTLOG_ANY, "clk Init SUCCESS"));
    const std::vector<std::string> all = driver_log(6);
    // Only the calls made before the failure appear: 1, 2, 18 and 18 for the four rows.
    EXPECT_EQ(fake_tev::names(),
              std::vector<std::string>(all.begin(), all.begin() + static_cast<long>(r.calls)));
    EXPECT_EQ(vtlog_has(VTLOG_NOTICE, "SERDES INIT STARTED"), r.clock_started);
    // Only the PLL row starts the clock step, which reaches just the SLI quads.
    EXPECT_EQ(touched(window::sif), r.clock_started) << "SLI quads";
    EXPECT_FALSE(touched(window::nif)) << "no NIF step";
    EXPECT_FALSE(touched(window::oci)) << "no OCI step";
  }
}

// The descriptor-driven interfaces: a DPP topology of one core, one BGR and
// six PLLs, each with one channel.
class TableDriven : public Bringup {
 protected:
  // DPP's index in the descriptor's per-class arrays.
  static constexpr u32 kDppClass = 1;
  rudiru_asic_hw hw{};
  rudiru_pll_cfg_table cfg{};
  rudiru_asic_desc_t desc{};
  void SetUp() override {
    Bringup::SetUp();
    hw.num_core = 1;
    hw.bgrs[kDppClass].count = 1;
    hw.bgrs[kDppClass].bgr[0].config[2] = 1;  // reference clock direction
    rudiru_core_class_hw& c = hw.cores[0].cls[kDppClass];
    c.num_pll = RUDIRU_MAX_PLLS;
    cfg.count = RUDIRU_MAX_PLLS;
    for (u32 p = 0; p < RUDIRU_MAX_PLLS; ++p) {
      // Every PLL gets the same entry, except that the second field holds its own index.
      c.plls[p] = {1, static_cast<u8>(p), 0, 0, 1, 0};
      cfg.plls[p].channels = 1;
      // One channel per PLL at speed 4, the speed the power-up trace reports.
      cfg.plls[p].channel_speed[0] = 4;
    }
    // The table reaches the descriptor through file 0 under class 1.
    desc.files[0].pll_cfg[0][kDppClass] = &cfg;
    desc.num_asic = 1;
    desc.hw[0] = &hw;
    // asic_desc is global, so TearDown nulls it before the base TearDown.
    asic_desc = &desc;
  }
  void TearDown() override {
    asic_desc = nullptr;
    Bringup::TearDown();
  }
  size_t dpp_sequences(u32 command) const {
    size_t n = 0;
    // Counts a command across every DPP model's sequence log, band-gap and PLL models alike.
    for (const auto& [key, m] : g_dpp)
      for (u32 seq : m->sequences) n += seq == command;
    return n;
  }
};

TEST_F(TableDriven, ThirteenPairsWithoutTerminatorAreAllRun) {
  // All RUDIRU_PLL_ORDER pairs are filled and none is the {255, 255} terminator. The PLL index
  // cycles as i mod RUDIRU_MAX_PLLS, so PLLs repeat.
  for (u32 i = 0; i < RUDIRU_PLL_ORDER; ++i)
    hw.pll_order[kDppClass][i] = {0, static_cast<u8>(i % RUDIRU_MAX_PLLS)};
  EXPECT_EQ(norvane_rudiru_serdes_pll_init(0, ETP_ID_DPP), 0u) << vtlog_dump();
  // Each pair initialises once, which gives 13 inits.
  EXPECT_EQ(g_dpp_pll_inits, 13u);
  EXPECT_EQ(rudiru_asic_get_bgr_init_done(kDppClass, 0), 1u);
  // The second run finds the init done and makes no further init.
  EXPECT_EQ(norvane_rudiru_serdes_pll_init(0, ETP_ID_DPP), 0u);
  EXPECT_EQ(g_dpp_pll_inits, 13u) << "done once";
  EXPECT_EQ(norvane_rudiru_serdes_pll_power_up_all(0, ETP_ID_DPP), 0u) << vtlog_dump();
  EXPECT_EQ(dpp_sequences(4), 13u) << "one power-down per pair";
  // Each of the 13 pairs powers up once, and one more power-up comes from the band-gap start.
  EXPECT_EQ(dpp_sequences(1), 13u + 1u) << "one power-up per pair, after the band-gap start";
  EXPECT_TRUE(
      vtlog_traced(VTLOG_NOTICE, "DPP asic 0 core 0 pll_inst 0 pll_ch 0 power up end (rc 0) with speed 4"));
}

TEST_F(TableDriven, AnOrderEndingAtOnceTouchesNoPll) {
  // The first pair is the {255, 255} terminator.
  hw.pll_order[kDppClass][0] = {255, 255};
  EXPECT_EQ(norvane_rudiru_serdes_pll_init(0, ETP_ID_DPP), 0u);
  EXPECT_EQ(g_dpp_pll_inits, 0u);
  EXPECT_EQ(rudiru_asic_get_bgr_init_done(kDppClass, 0), 1u) << "the band-gap came up";
  EXPECT_EQ(norvane_rudiru_serdes_pll_power_up_all(0, ETP_ID_DPP), 0u);
  EXPECT_EQ(dpp_sequences(4), 0u);
}

TEST_F(TableDriven, AFailedRunIsRepeated) {
  hw.pll_order[kDppClass][0] = {0, 2};
  hw.pll_order[kDppClass][1] = {0, 3};
  hw.pll_order[kDppClass][2] = {255, 255};
  // Pair {0, 2} fails, and pair {0, 3} still runs.
  g_failing_pll = {true, ETP_ID_DPP, 2};
  EXPECT_EQ(norvane_rudiru_serdes_pll_init(0, ETP_ID_DPP), u32{ETP_STS_PLL_NOT_LOCKED});
  EXPECT_EQ(g_dpp_pll_inits, 2u) << "every pair tried";
  // A failed run leaves the band-gap not marked done, so the next call repeats the whole run.
  EXPECT_EQ(rudiru_asic_get_bgr_init_done(kDppClass, 0), 0u);
  g_failing_pll = {};
  EXPECT_EQ(norvane_rudiru_serdes_pll_init(0, ETP_ID_DPP), 0u);
  // The repeat runs both pairs again: 2 + 2 = 4.
  EXPECT_EQ(g_dpp_pll_inits, 4u);
  asic_desc = nullptr;
  // Without a descriptor there is no PLL order, so power-up answers 1 and traces the missing
  // order.
  EXPECT_EQ(norvane_rudiru_serdes_pll_power_up_all(0, ETP_ID_DPP), 1u) << "no order without a descriptor";
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Rudiru PLL init order is not specified for DPP asic 0"));
}

TEST_F(TableDriven, DppVendorInitOnlyForItsProfiles) {
  // Profile 6 does not support DPP, so the call answers 0 and makes no DPP model.
  EXPECT_EQ(dev_rudiru_serdes_vendor_init(6, ETP_ID_DPP, 0, nullptr, 0), 0u);
  EXPECT_TRUE(g_dpp.empty()) << "no hardware touched";
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "ETP_ID_TYPE 4 is not supported for profile 6"));
  hw.pll_order[kDppClass][0] = {0, 1};
  hw.pll_order[kDppClass][1] = {255, 255};
  // Profile 3 runs the DPP order of one pair, which gives one init.
  EXPECT_EQ(dev_rudiru_serdes_vendor_init(3, ETP_ID_DPP, 0, nullptr, 0), 0u) << vtlog_dump();
  EXPECT_EQ(g_dpp_pll_inits, 1u);
}

}  // namespace
