// The VN MAC object's command slot over the fake driver and the virtual
// clock: every code on a GE and an XFI port, the object fields the Get
// commands keep, and the codes with steps of their own.
#include <gtest/gtest.h>

#include <map>

#include "dev_port_mac_cmd.h"
#include "tev/queueing.h"
#include "vn_fixture.h"

namespace {

using Args = std::vector<u64>;
// expect_args skips any row position that holds P, so the table can leave addresses out and still
// check the argument count.
constexpr u64 P = ~0ull;  // a pointer argument: not compared
// These values reappear in driver arguments: ASIC 1 comes from kHandle1, and kLane, 0x10007,
// prints as 65543 in the port-info trace.
constexpr u32 kAsic = 1, kCore = 3, kMac = 2, kLane = 0x10007, kContext = 9;
// Codes that write nothing leave this value, which is how the tests tell them apart from an OK.
constexpr u32 kKept = 0x5A5A;      // the status word as the caller sets it
constexpr u32 kFakeStatus = 0x44;  // not a status dev_port_ret_code knows: mapped, 7

// Builds MAC port objects on the fake driver and links each to a one-lane SERDES partner unless
// asked not to. TearDown destroys every object it made.
class VnMacCmd : public VnPorts {
 protected:
  // Objects keep the address of this field, so setting it to 0 after creation makes their next
  // command fail the ASIC lookup.
  u32 handle = kHandle1;
  // The partner's profile points here, so a test must set it before calling mac().
  u32 profile = 0;
  std::vector<void*> objects;
  void* mac(u32 mode, bool linked = true) {
    void* obj = create(DEV_PORT_TYPE_MAC, reinterpret_cast<uintptr_t>(&handle));
    dev_port_mac_cfg cfg{};
    cfg.word[1] = kMac;
    cfg.word[8] = mode;
    // Word 9 holds 0x303, yet driver calls receive core 3. The 9 in word 19 appears as the fourth
    // argument of the EPF FIFO calls.
    cfg.word[9] = 0x300 | kCore;
    cfg.word[18] = kLane;
    cfg.word[19] = kContext;
    EXPECT_EQ(dev_port_init(obj, &cfg), DEV_PORT_OK);
    objects.push_back(obj);
    // Without a partner the command slot has no SERDES to read, which SlotChecksBeforeAnyAccess
    // relies on.
    if (!linked) return obj;
    void* partner = create(DEV_PORT_TYPE_SERDES, reinterpret_cast<uintptr_t>(&handle));
    objects.push_back(partner);
    dev_port_serdes_cfg scfg{};
    scfg.word4 = 1;  // one lane
    scfg.lane = &kLane;
    scfg.profile = &profile;
    EXPECT_EQ(dev_port_init(partner, &scfg), DEV_PORT_OK);
    dev_port_mac_serdes_link(obj, partner);
    // Clears the calls made while creating and linking, so each test sees only its own commands'
    // calls.
    fake_tev::reset();
    return obj;
  }
  void TearDown() override {
    for (void* o : objects) cleanup(o);
    VnPorts::TearDown();
  }
  // The slot's answer and the status word after it.
  struct result {
    u32 slot, word;
  };
  // The status word starts at kKept, so a command that never writes it leaves 0x5A5A for the
  // caller to see.
  static result run(void* obj, u32 code, void* in, u32 word = kKept) {
    const u32 slot = command(obj, code, in, &word);
    return {slot, word};
  }
  static void expect_args(const fake_tev::call& c, const Args& want, const std::string& what) {
    // This ASSERT ends only the helper, so a count mismatch skips the per-argument checks while
    // the calling test carries on.
    ASSERT_EQ(c.args.size(), want.size()) << what;
    for (size_t i = 0; i < want.size(); ++i)
      if (want[i] != P) {
        EXPECT_EQ(c.args[i], want[i]) << what << " argument " << i;
      }
  }
  // Reads the object's fields by casting the opaque pointer that create returned.
  static const vn::mac_obj& rec(void* obj) { return *static_cast<vn::mac_obj*>(obj); }
};

// The first driver call of each code, on a GE (SGMII) and an XFI port, with
// the status word when that call answers 0x44: 0x44 where the code gives the
// driver's status, 7 where it maps it. The input holds in32 = 1 and a second
// word 1.
struct code_row {
  u32 code;
  const char* ge;   // "" no call, word kept
  const char* xfi;  // null: as on GE
  // Expected arguments of that first call; an empty list compares the name only.
  Args args;
  // Expected status word after that call answers 0x44.
  u32 word;
};
// With R the word carries the driver's 0x44 unchanged; with M the code maps it to
// DEV_PORT_DRIVER_FAILED.
constexpr u32 R = kFakeStatus, M = DEV_PORT_DRIVER_FAILED;
// The pairs 4/5, 6/7 and 8/9 pass a fixed 0 or 1 rather than the input. Code 120 packs the two
// input words 1 and 1 into 0x100000001. Codes missing here, such as 31 to 40, make no call and
// keep kKept.
const code_row kCodes[] = {
    {0, "tev_nif_mac_max_mtu", nullptr, {1, 3, 0, 2, P, 0}, R},
    {1, "tev_nif_mac_set_max_mtu", nullptr, {1, 3, 2, 1}, M},
    {2, "tev_nif_mac_transmit_ipg", nullptr, {1, 3, 0, 2, P, 0, 0}, R},
    {3, "tev_nif_mac_control_port_set_IPG_SGMII", "tev_nif_mac_control_port_set_IPG_XFI", {1, 3, 2}, M},
    {4, "tev_nif_mac_tx_enable", nullptr, {1, 3, 0, 2, P, 0}, R},
    {5, "tev_nif_mac_tx_enable", nullptr, {1, 3, 0, 2, P, 1}, R},
    {6, "tev_nif_mac_rx_enable", nullptr, {1, 3, 0, 2, P, 0}, R},
    {7, "tev_nif_mac_rx_enable", nullptr, {1, 3, 0, 2, P, 1}, R},
    {8, "tev_nif_autoneg_enable", nullptr, {1, 3, 0, 2, P, 0, 0}, R},
    {9, "tev_nif_autoneg_enable", nullptr, {1, 3, 0, 2, P, 1, 0}, R},
    {10, "tev_nif_autoneg_duplex_mode", nullptr, {1, 3, 0, 2, P, 0, 0}, R},
    {11, "tev_nif_mac_autoneg_control_set_duplex", nullptr, {1, 3, 2, 1}, M},
    {12, "tev_nif_autoneg_speed", nullptr, {1, 3, 0, 2, P, 0, 0}, R},
    {13, "tev_nif_mac_autoneg_control_set_speed", nullptr, {1, 3, 2, 1}, M},
    {14, "tev_nif_mac_tx_stats", nullptr, {1, 3, 0, 2, P}, M},
    {15, "tev_nif_mac_rx_stats", nullptr, {1, 3, 0, 2, P}, M},
    {16, "tev_nif_pma_rate", nullptr, {1, 3, 0, 2, P, 0, 0}, R},
    {17, "tev_nif_pma_rate", nullptr, {1, 3, 0, 2, P, 1, 0}, R},
    {18, "tev_nif_pma_tx_reset", nullptr, {1, 3, 0, 2, P, 1, 0}, R},
    {19, "tev_nif_pma_rx_reset", nullptr, {1, 3, 0, 2, P, 1, 0}, R},
    {20, "tev_nif_pma_far_end_loopback", nullptr, {1, 3, 0, 2, P, 1, 0}, R},
    {21, "tev_nif_pcs_far_end_loopback", nullptr, {1, 3, 0, 2, P, 1, 0}, R},
    {22, "tev_nif_mac_near_end_loopback", nullptr, {1, 3, 0, 2, P, 1, 0}, R},
    {23, "tev_nif_pcs_near_end_loopback", nullptr, {1, 3, 0, 2, P, 1, 0}, R},
    {24, "tev_nif_pause_tx_enable", nullptr, {1, 3, 0, 2, P, 0, 0}, R},
    {25, "tev_nif_set_tx_pause_generator_mode", nullptr, {1, 3, 0, 2, 1}, M},
    {26, "tev_nif_pause_rx_enable", nullptr, {1, 3, 0, 2, P, 0, 0}, R},
    {27, "tev_nif_set_rx_pause_reaction_mode", nullptr, {1, 3, 0, 2, 1}, M},
    {28, "tev_nif_autonegstatus_link_status", nullptr, {1, 3, 0, 2, P, 0, 0}, R},
    {29, "tev_nif_mackvrn_enadis_txrx", nullptr, {1, 3, 2, 2, 1}, R},
    {30, "tev_nif_mackvrn_enadis_txrx", nullptr, {1, 3, 2, 1, 2}, R},
    {41, "tev_nif_kvrn_top_rx_mac_logic_reset", nullptr, {1, 3, 2, P, 1, 0}, R},
    {42, "tev_nif_kvrn_top_rx_mac_slave_reset", nullptr, {1, 3, 2, P, 1, 0}, R},
    {43, "tev_nif_kvrn_top_tx_mac_logic_reset", nullptr, {1, 3, 2, P, 1, 0}, R},
    {44, "tev_nif_kvrn_top_tx_mac_slave_reset", nullptr, {1, 3, 2, P, 1, 0}, R},
    {45, "tev_nif_kvrn_top_rx_pcs_logic_reset", nullptr, {1, 3, 2, P, 1, 0}, R},
    {46, "tev_nif_kvrn_top_rx_pcs_slave_reset", nullptr, {1, 3, 2, P, 1, 0}, R},
    {47, "tev_nif_kvrn_top_tx_pcs_logic_reset", nullptr, {1, 3, 2, P, 1, 0}, R},
    {48, "tev_nif_kvrn_top_tx_pcs_slave_reset", nullptr, {1, 3, 2, P, 1, 0}, R},
    {49, "tev_nif_kvrn_mac_rx1_port_rx_preamble_sel", nullptr, {1, 3, 2, P, 1, 0}, R},
    {50, "tev_nif_kvrn_mac_tx1_port_tx_preamble_sel", nullptr, {1, 3, 2, P, 1}, R},
    {51, "tev_nif_kvrn_mac_tx1_port_tx_crc_overwrite", nullptr, {1, 3, 2, P, 1}, R},
    {52, "tev_nif_kvrn_mac_tx1_port_tx_tua_write_thrshld", nullptr, {1, 3, 2, P, 1, 0}, R},
    {53, "tev_nif_kvrn_soft_reset", nullptr, {1, 3, 0, 2, P, 1, 0}, R},
    {54, "tev_nif_port_reset_control", nullptr, {1, 3, 0, 2, P, 1}, R},
    {59, "tev_nif_kvrn_top_reg_file_autoneg", nullptr, {1, 2, 3, P, 1}, M},
    {60, "tev_nif_kvrn_mac_rx1_port_rx_crc_sel", nullptr, {1, 3, 2, P, 1}, R},
    {61, "tev_nif_extramac_pch_enable", nullptr, {1, 3, 0, 2, P, 1}, R},
    {68, "tev_nif_mac_set_epf_nif_port_fifo_depth_size", nullptr, {1, 3, 0, 9, 1}, M},
    {69, "", nullptr, {}, DEV_PORT_OK},
    {70, "tev_nif_mac_epf_nif_port_check_fifo_depth_status_zero", nullptr, {1, 3, 0, 2, 9}, M},
    {71,
     "tev_nif_mac_epf_fifo_force_drain_enable_ge_port",
     "tev_nif_mac_epf_fifo_force_drain_enable_kvrn_port",
     {1, 3, 0, 2, 9, 0},
     M},
    {72, "tev_nif_autoneg_control_set_autoneg", nullptr, {1, 3, 0, 2}, M},
    {73, "tev_nif_port_eee_speed_1g_set_timers", nullptr, {1, 3, 2, P}, M},
    {74, "tev_nif_port_eee_set_config", nullptr, {1, 3, 2, 1}, M},
    {75, "tev_nif_port_eee_get_capability", nullptr, {1, 3, 2, P}, R},
    {76, "tev_nif_port_eee_get_status", nullptr, {1, 3, 2, P}, R},
    {77, "tev_nif_port_eee_get_statistics", nullptr, {1, 3, 2, P}, R},
    {79, "tev_nif_mac_get_cpe_status", nullptr, {1, 3, 0, kLane, P}, M},
    {84, "tev_nif_mac_epf_info_set_fill_enable", nullptr, {1, 3, 0, 9, 1}, R},
    {100, "tev_nif_mac_olvdframe_loopback", nullptr, {1, 3, 0, 2, P, 1}, R},
    {101, "tev_olvd_frame_match", nullptr, {1, 3, P}, R},
    {104, "tev_olvd_nif_get_mac_stats", nullptr, {1, 3, 0, 2, P}, M},
    {112, "tev_nif_get_global_control", nullptr, {1, 3, 0, 2, P}, R},
    {113, "tev_nif_get_autoneg_control", nullptr, {1, 3, 0, 2, P}, R},
    {114, "tev_nif_get_autoneg_status", nullptr, {1, 3, 0, 2, P}, R},
    {115, "tev_nif_get_mac_control", nullptr, {1, 3, 0, 2, P}, R},
    {116, "tev_nif_get_mac_status", nullptr, {1, 3, 0, 2, P}, R},
    {117, "tev_nif_get_pma_control", nullptr, {1, 3, 0, 2, P}, R},
    {118, "", "tev_nif_mac_get_port_cpe_status", {1, 3, kLane, P}, R},
    {120, "tev_nif_cfg_pause_timer", nullptr, {1, 3, 0, 2, 0x100000001ull}, M},
    {123, "tev_nif_mac_status_sync", nullptr, {1, 3, 0, 2, P, 0, 0}, R},
    {124, "tev_nif_autoneg_tbi_mode", nullptr, {1, 3, 0, 2, P, 1, 0}, R},
    {125, "tev_nif_mac_epf_info_get_fill_enable", nullptr, {1, 3, 0, 9, P}, R},
    {126, "tev_bsp_led_control_common", nullptr, {1, 1, 0, 0, 1, 0}, M},
    {127, "tev_nif_scratch_reg_access", nullptr, {1, 0, 0, 2, 0, P, 1}, M},
    {128, "tev_nif_mac_path_reset", "tev_nif_kvrn_mac_path_reset", {}, M},
    {131, "tev_nif_mackvrn_enadis_txrx", nullptr, {1, 3, 2, 2, 1}, R},
    {143,
     "tev_nif_mac_epf_fifo_force_drain_enable_ge_port",
     "tev_nif_mac_epf_fifo_force_drain_enable_kvrn_port",
     {1, 3, 0, 2, 9, 1},
     M},
    {151, "tev_nif_kvrn_top_set_link_timer", nullptr, {1, 3, 0, 0, 0, 1}, M},
    {152, "tev_nif_autoneg_restart", nullptr, {1, 3, 0, 2, P, 1, 0}, DEV_PORT_OK},  // the last pulse's 0
    {159, "tev_nif_mac_epf_info_set_fill_enable", nullptr, {1, 3, 0, 9, 1}, M},
    {160, "tev_drain_egress_port_fifo", nullptr, {1, 3, 1, 2, 9, 0, 0, 1, 1}, R},
    {162, "tev_qim_get_igr_stats", nullptr, {1, 3, P}, M},
    {163, "tev_qim_get_egr_stats", nullptr, {1, 3, P}, M},
    {164, "tev_qim_get_egress_queue_stats", nullptr, {1, 3, 0, P}, M},
    {175, "tev_nif_mac_epf_nif_port_get_fifo_depth_status", nullptr, {1, 3, 0, 9, P}, M},
    {200, "tev_nif_autonegstatus_rx_conf", nullptr, {1, 3, 0, 2, P, 0, 0}, R},
};

// Walks every code from 0 to 255 on each mode. Listed codes must make their first call with the
// listed arguments and leave the listed word; all others must touch neither the driver nor the
// word.
TEST_F(VnMacCmd, EveryCodeOnAGeAndAnXfiPort) {
  std::map<u32, const code_row*> rows;
  for (const code_row& r : kCodes) rows[r.code] = &r;
  for (u32 mode : {vn::kModeSgmii, vn::kModeXfi}) {
    const bool xfi = mode == vn::kModeXfi;
    void* obj = mac(mode);
    for (u32 code = 0; code < 256; ++code) {
      const std::string what = "mode " + std::to_string(mode) + " code " + std::to_string(code);
      // The first two words are 1 and the rest 0; code 120 reads the pair as one 64-bit value,
      // 0x100000001.
      alignas(8) u32 in[256] = {1, 1};
      // Reset for each code, so calls and answers set for the previous code cannot leak into this
      // one.
      fake_tev::reset();
      const auto it = rows.find(code);
      if (it == rows.end()) {
        const result r = run(obj, code, in);
        EXPECT_EQ(r.word, kKept) << what;
        EXPECT_EQ(r.slot, kKept) << what;
        EXPECT_TRUE(fake_tev::calls().empty()) << what;
        continue;
      }
      const code_row& row = *it->second;
      // XFI uses its own operation where the row names one, otherwise the GE one.
      const std::string op = xfi && row.xfi ? row.xfi : row.ge;
      // Only the named operation is told to answer 0x44; any later calls of the code are left as
      // the fake sets them.
      if (!op.empty()) answer(op, kFakeStatus);
      const result r = run(obj, code, in);
      EXPECT_EQ(r.slot, r.word) << what << ": the slot answers the status word";
      if (op.empty()) {
        EXPECT_TRUE(fake_tev::calls().empty()) << what;
        // Code 69 makes no call yet writes DEV_PORT_OK, while code 118 on GE leaves kKept.
        EXPECT_EQ(r.word, code == 69 ? u32{DEV_PORT_OK} : kKept) << what;
        continue;
      }
      const auto calls = fake_tev::calls();
      ASSERT_FALSE(calls.empty()) << what;
      EXPECT_EQ(calls[0].name, op) << what;
      if (!row.args.empty()) expect_args(calls[0], row.args, what);
      EXPECT_EQ(r.word, row.word) << what;
    }
  }
}

TEST_F(VnMacCmd, GetCommandsKeepWhatTheyRead) {
  void* obj = mac(vn::kModeXfi);
  const struct {
    u32 code;
    const char* op;
    size_t out;
    u32 value;
  } rows[] = {
      {0, "tev_nif_mac_max_mtu", 4, 1518},
      {2, "tev_nif_mac_transmit_ipg", 4, 12},
      {8, "tev_nif_autoneg_enable", 4, 1},
      {12, "tev_nif_autoneg_speed", 4, 2},
      {24, "tev_nif_pause_tx_enable", 4, 1},
      {26, "tev_nif_pause_rx_enable", 4, 3},
      {28, "tev_nif_autonegstatus_link_status", 4, 1},
      {16, "tev_nif_pma_rate", 4, 6},
  };
  for (const auto& r : rows) {
    // These three operations return a single byte, so the callback writes a u8; the rest get a
    // full u32.
    const bool byte = std::string(r.op) == "tev_nif_autoneg_enable" ||
                      std::string(r.op) == "tev_nif_pause_tx_enable" ||
                      std::string(r.op) == "tev_nif_autonegstatus_link_status";
    const u32 v = r.value;
    // The callback fills the operation's fifth argument, the output pointer, and the fake answers
    // 0.
    answer(r.op, 0, [byte, v, out = r.out](const fake_tev::call& c) {
      if (byte)
        *c.out<u8>(out) = static_cast<u8>(v);
      else
        *c.out<u32>(out) = v;
    });
    u32 in = 0;
    EXPECT_EQ(run(obj, r.code, &in).word, 0u) << r.code;
    EXPECT_EQ(in, r.value) << r.code << ": handed back as a word";
  }
  const vn::mac_obj& m = rec(obj);
  EXPECT_EQ(m.mtu, 1518u);
  EXPECT_EQ(m.ipg, 12u);
  EXPECT_EQ(m.autoneg, 1u);
  // The speed read, 2, is stored at hdr.ident[5].
  EXPECT_EQ(m.hdr.ident[5], 2u) << "speed";
  EXPECT_EQ(m.pause_tx, 1u);
  EXPECT_EQ(m.rx_pause_mode, 3u);
  EXPECT_EQ(m.link_state, 1u);
  // The rate read, 6, does not reach mode(), which still reads back the XFI mode.
  EXPECT_EQ(m.mode(), vn::kModeXfi) << "the PMA rate read leaves the port-object mode alone";
}

TEST_F(VnMacCmd, SlotChecksBeforeAnyAccess) {
  void* lone = mac(vn::kModeXfi, false);
  u32 in = 1;
  EXPECT_EQ(run(lone, 5, &in).word, kKept) << "no partner: nothing written";
  // With no status word, the same lone object answers DEV_PORT_BAD_ARGUMENT through the slot's
  // return value and logs the missing partner.
  EXPECT_EQ(command(lone, 5, &in, nullptr), DEV_PORT_BAD_ARGUMENT);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error:dev port mac cmd dev_port_serdes is null"));

  void* obj = mac(vn::kModeXfi);
  EXPECT_EQ(command(obj, 5, &in, nullptr), DEV_PORT_BAD_ARGUMENT) << "no status word: no dereference";
  // For code 5, a null input is refused through both the word and the slot. Codes 69, 79 and 33
  // below each answer it differently.
  const result null_in = run(obj, 5, nullptr);
  EXPECT_EQ(null_in.word, DEV_PORT_BAD_ARGUMENT);
  EXPECT_EQ(null_in.slot, DEV_PORT_BAD_ARGUMENT);
  EXPECT_EQ(run(obj, 69, nullptr).word, DEV_PORT_DRIVER_FAILED) << "69 keeps its own answer";
  // Code 79 also logs the port-info line, where SerDes Id 65543 is kLane printed in decimal.
  EXPECT_EQ(run(obj, 79, nullptr).word, DEV_PORT_BAD_ARGUMENT);
  EXPECT_EQ(run(obj, 33, nullptr).word, kKept);
  EXPECT_TRUE(fake_tev::calls().empty());
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG,
                           "INFO:Port Info: ASIC Num: 1, Core Id: 3, MAC Id: 2, SerDes Id 65543, cmd: 79"));

  handle = 0;  // no ASIC behind the handle
  // Here in doubles as the status word. The lookup fails before the word is written, so it keeps
  // 1.
  EXPECT_EQ(command(obj, 5, &in, &in), DEV_PORT_ASIC_LOOKUP);
  EXPECT_EQ(in, 1u);
}

TEST_F(VnMacCmd, IpgOfAModeOfNoGroup) {
  // Mode 7 gets no IPG operation: the set makes no call and logs an error, yet it still answers
  // DEV_PORT_OK.
  void* obj = mac(7);
  EXPECT_EQ(run(obj, 3, nullptr).word, DEV_PORT_OK);
  EXPECT_TRUE(fake_tev::calls().empty());
  EXPECT_TRUE(
      vtlog_traced(VTLOG_ERROR, "Error:IPG: Port Mode 7 is not supported ASIC 1, Core 3, MAC Port 2"));
  void* ge = mac(vn::kModeSgmii);
  // The SGMII mode shows as Port Mode 8 in the trace, and its status 4 maps to
  // DEV_PORT_BAD_ARGUMENT.
  answer("tev_nif_mac_control_port_set_IPG_SGMII", 4);
  EXPECT_EQ(run(ge, 3, nullptr).word, DEV_PORT_BAD_ARGUMENT);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR,
                           "Error:TEV NIF MAC IPG Set failed for ASIC 1, Core 3, MAC Port 2, Port Mode 8"));
}

TEST_F(VnMacCmd, ValuesTheCommandsWrite) {
  void* obj = mac(vn::kModeXfi);
  u32 in = 9;
  // Code 59 writes its mode into the record at argument 3. An input of 9 becomes 1, while 3 passes
  // through.
  run(obj, 59, &in);
  ASSERT_EQ(fake_tev::calls().size(), 1u);
  EXPECT_EQ(fake_tev::calls()[0].record<u32>(3), 1u) << "9 is no autonegotiation mode: 1";
  fake_tev::reset();
  in = 3;
  run(obj, 59, &in);
  EXPECT_EQ(fake_tev::calls()[0].record<u32>(3), 3u);

  fake_tev::reset();
  in = 8;
  // Code 73 takes the input as a speed: 1 uses the 1G timers, 3 and 7 both use the 10G timers, and
  // 8 is refused without a call.
  EXPECT_EQ(run(obj, 73, &in).word, DEV_PORT_BAD_ARGUMENT);
  EXPECT_TRUE(fake_tev::calls().empty());
  for (u32 speed : {3u, 7u}) {
    in = speed;
    EXPECT_EQ(run(obj, 73, &in).word, DEV_PORT_OK);
  }
  const auto tens = fake_tev::calls("tev_nif_port_eee_speed_10g_set_timers");
  ASSERT_EQ(tens.size(), 2u);
  // The 10G timer record sent for speed 3.
  const auto timers = tens[0].record<nif_eee_timers>(3);
  EXPECT_EQ(timers.lpiMinimumTime, 256);
  EXPECT_EQ(timers.lpiActivateWaitTime, 256);
  EXPECT_EQ(timers.lpiDeactivateWaitTime, 2048);

  fake_tev::reset();
  in = 1;
  // Code 101 with 1 sends a filled match and mask; with 0 the mask is cleared.
  run(obj, 101, &in);
  in = 0;
  run(obj, 101, &in);
  const auto match = fake_tev::calls("tev_olvd_frame_match");
  EXPECT_EQ(match[0].record<olvd_frame_match_cfg>(2).match, 0xF0E0D0F0E0D00000ull);
  EXPECT_EQ(match[0].record<olvd_frame_match_cfg>(2).mask, 0xFFFFFFFF00000000ull);
  EXPECT_EQ(match[1].record<olvd_frame_match_cfg>(2).mask, 0u);

  fake_tev::reset();
  u32 pair[2] = {5, 6};
  // Code 54 reads the first word of the pair and hands the driver a record that holds 5, at an
  // address other than pair's.
  run(obj, 54, pair);
  EXPECT_EQ(fake_tev::calls()[0].record<u32>(4), 5u);
  EXPECT_NE(fake_tev::calls()[0].args[4], reinterpret_cast<uintptr_t>(pair)) << "a copy";
}

TEST_F(VnMacCmd, PathResetByMode) {
  u32 in = 1;
  // Code 128 picks the operation by mode. XFI omits the 0 that SGMII passes before the MAC id.
  run(mac(vn::kModeXfi), 128, &in);
  expect_args(fake_tev::calls("tev_nif_kvrn_mac_path_reset").at(0), {1, 3, 2, P}, "XFI");
  run(mac(vn::kModeSgmii), 128, &in);
  expect_args(fake_tev::calls("tev_nif_mac_path_reset").at(0), {1, 3, 0, 2, P}, "SGMII");
  EXPECT_EQ(run(mac(vn::kModeUsgmii), 128, &in).word, kKept) << "above 13: nothing";
  EXPECT_EQ(run(mac(vn::kModeQsgmii), 128, &in).word, kKept);
  EXPECT_TRUE(fake_tev::calls().empty());
}

TEST_F(VnMacCmd, TbiModeStaysOffOnProfile13) {
  // Profile 13 on the partner makes the TBI record 0 even though the input is 1.
  profile = 13;
  void* obj = mac(vn::kModeSgmii);
  u32 in = 1;
  run(obj, 124, &in);
  EXPECT_EQ(fake_tev::calls()[0].record<u8>(4), 0u);
}

TEST_F(VnMacCmd, ForcedDrainOfAModeOfNoGroup) {
  void* obj = mac(7);
  u32 in = 1;
  // Both drain codes refuse mode 7 with DEV_PORT_BAD_ARGUMENT and make no call.
  EXPECT_EQ(run(obj, 71, &in).word, DEV_PORT_BAD_ARGUMENT);
  EXPECT_TRUE(
      vtlog_traced(VTLOG_ERROR, "draining: Port Mode7 is not supported for asic1, core3, asic port2"));
  EXPECT_EQ(run(obj, 143, &in).word, DEV_PORT_BAD_ARGUMENT);
  EXPECT_TRUE(fake_tev::calls().empty());
  void* ge = mac(vn::kModeSgmii);
  // On SGMII, code 143 answers OK and logs the GE drain.
  EXPECT_EQ(run(ge, 143, &in).word, DEV_PORT_OK);
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "DBG:Executing GE drain enable for asic1, core3, asic port2"));
  handle = 0;
  // Code 71 also fails on the ASIC lookup, even on a mode it supports.
  EXPECT_EQ(command(ge, 71, &in, &in), DEV_PORT_ASIC_LOOKUP);
}

TEST_F(VnMacCmd, LedStateOffTheTable) {
  void* obj = mac(vn::kModeSgmii);
  // State 5 is outside the object's table, yet each sub-LED is driven first. The arguments are
  // ASIC 0 from the override, LED 4, the sub-LED index, level 6, a fifth argument of 0 and period
  // 30.
  dev_port_mac_led_req req{};
  req.led = 4;
  req.sub_led_count = 2;
  req.state = 5;
  req.blink_period = 30;
  req.level = 6;
  req.asic_override = 1;
  req.asic = 0;
  EXPECT_EQ(run(obj, 126, &req).word, DEV_PORT_BAD_ARGUMENT);
  const auto calls = fake_tev::calls("tev_bsp_led_control_common");
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].args, (Args{0, 4, 0, 6, 0, 30}));
  EXPECT_EQ(calls[1].args, (Args{0, 4, 1, 6, 0, 30}));
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Invalid LED state  led_state: 5"));
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "led_num: 4 blink_period: 30 led_state: 5"));
}

// State 3 (both sub-LEDs on) is not one of this object's states.
TEST_F(VnMacCmd, LedStateOfBothSubLedsIsRefused) {
  void* obj = mac(vn::kModeSgmii);
  dev_port_mac_led_req req{4, 2, 3, 0, 0, 0, 0, 0};  // LED 4 of two sub-LEDs, state 3
  EXPECT_EQ(run(obj, 126, &req).word, DEV_PORT_BAD_ARGUMENT);
  const auto calls = fake_tev::calls("tev_bsp_led_control_common");
  ASSERT_EQ(calls.size(), 2u);
  for (const auto& c : calls) EXPECT_EQ(c.args[4], 0u) << "only the sub-LEDs off";
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Invalid LED state  led_state: 3"));
}

TEST_F(VnMacCmd, ScratchTestMatchAndMismatchBothAnswer0) {
  void* obj = mac(vn::kModeSgmii);
  u8 req[4] = {0, 1};
  // With these two answers, the first run reads back 0xABCD and logs success. The second run reads
  // 0 and logs a mismatch, yet both runs answer DEV_PORT_OK.
  answer("tev_nif_scratch_reg_access", 0);
  answer("tev_nif_scratch_reg_access", 0, [](const fake_tev::call& c) { *c.out<u32>(5) = 0xABCD; });
  const u64 slept = clock.slept_us();
  EXPECT_EQ(run(obj, 127, req).word, DEV_PORT_OK);
  // The run waits 1000 µs in total.
  EXPECT_EQ(clock.slept_us() - slept, 1000u);
  EXPECT_EQ(fake_tev::calls()[1].args, (Args{0, 1, 0, 2, 0, fake_tev::calls()[1].args[5], 0}));
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "Success:test_pattern: abcd read_pattern: abcd"));
  EXPECT_EQ(run(obj, 127, req).word, DEV_PORT_OK);
  EXPECT_TRUE(
      vtlog_traced(VTLOG_ERROR, "Error:Dev port nif Scratch Reg Error:test_pattern: abcd read_pattern: 0"));
}

TEST_F(VnMacCmd, RestartLeavesTheLastResult) {
  void* obj = mac(vn::kModeSgmii);
  u32 in = 1;
  // The first exception pulse passes and the second fails with 0x10, which the word reports
  // unmapped.
  fail("tev_nif_exception_fault4", 0x10, 1);
  EXPECT_EQ(run(obj, 152, &in).word, 0x10u);
  const auto pulses = fake_tev::calls("tev_nif_exception_fault4");
  ASSERT_EQ(pulses.size(), 2u);
  // The pulses set the record to 1, then to 0.
  EXPECT_EQ(pulses[0].record<u8>(4), 1u);
  EXPECT_EQ(pulses[1].record<u8>(4), 0u);
}

TEST_F(VnMacCmd, StatisticsWithoutTheirBuffer) {
  void* obj = mac(vn::kModeSgmii);
  // Null buffers still answer OK; only a trace reports them.
  EXPECT_EQ(run(obj, 162, nullptr).word, DEV_PORT_OK);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error:IGR pointers are NULL to copy stats"));
  EXPECT_EQ(run(obj, 163, nullptr).word, DEV_PORT_OK);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error:EGR pointers are NULL to copy stats"));
  dev_port_mac_queue_stats_req req{{0, 0}, 5, nullptr};
  EXPECT_EQ(run(obj, 164, &req).word, DEV_PORT_OK);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error:Egress queue pointers are NULL to copy stats"));
  // The driver is still called, with queue 5 at argument 2, even though stats is null.
  EXPECT_EQ(fake_tev::calls("tev_qim_get_egress_queue_stats")[0].args[2], 5u);

  u64 counters[21];
  // Prefilled with ~0, so the check on counters[20] proves all 21 words were written; queueBufCnt
  // lands in word 16.
  std::fill(std::begin(counters), std::end(counters), ~0ull);
  req.stats = counters;
  answer("tev_qim_get_egress_queue_stats", 0,
         [](const fake_tev::call& c) { c.out<aqm_queue_stats>(3)->queueBufCnt = 77; });
  run(obj, 164, &req);
  EXPECT_EQ(counters[16], 77u);
  EXPECT_EQ(counters[20], 0u) << "all 21 words written";
  u64 five[5] = {};
  answer("tev_qim_get_igr_stats", 0, [](const fake_tev::call& c) { c.out<u64>(2)[4] = 9; });
  // The IGR copy hands the driver's fifth word back in the caller's buffer.
  run(obj, 162, five);
  EXPECT_EQ(five[4], 9u);
}

TEST_F(VnMacCmd, DrainQueryAndEgressDrain) {
  void* obj = mac(vn::kModeXfi);
  u32 in = 0;
  // Code 69 reports 1 through the input and answers OK.
  EXPECT_EQ(run(obj, 69, &in).word, DEV_PORT_OK);
  EXPECT_EQ(in, 1u);
  dev_port_mac_drain_req req{4, 0};
  // The table's all-1 input gives arguments 1,3,1,2,9,0,0,1,1. Here the request's first word, 4,
  // lands at argument 2 and its second word, 0, at argument 7.
  EXPECT_EQ(run(obj, 160, &req).word, DEV_PORT_OK);
  EXPECT_EQ(fake_tev::calls("tev_drain_egress_port_fifo")[0].args, (Args{1, 3, 4, 2, 9, 0, 0, 0, 1}));
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "DBG:DEV-API: NIF drain REM asicPort 4 fill_renabble 0"));
  u32 fill[2] = {1, 0};
  // With a second word of 0, code 159 leaves kKept, whereas the table's input of 1 made a call.
  EXPECT_EQ(run(obj, 159, fill).word, kKept) << "no fill asked";
}

}  // namespace
