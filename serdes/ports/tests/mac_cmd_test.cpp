// The MAC port object's command operation: object checks, the register
// commands of every code on a GE and a KVRN port as calls of the fake driver,
// the setting commands, the codes that do nothing, and the per-mode cases.
#include <set>

#include "mac_cmd_fixture.h"

namespace {

// NIF calls in the expected texts carry 37 itself as the port, while NUG calls carry its NUG and
// data lane, as in "nug_mac_ctrl_txen(1,5,1)".
constexpr u32 kPort = 37;  // NUG 1, data lane 5
// Lane-addressed NIF calls carry 11, as in "nif_pma_rate(0,11,...)", while NUG lane calls carry
// NUG 1 and lane 3.
constexpr u32 kLane = 11;  // NUG 1, lane 3
// 0x1207 is 4615 in decimal, which is how it shows in the entry trace and in the EPF calls' first
// argument.
constexpr u32 kContext = 0x1207;
// 0x203 is 515 in decimal, so a call that is handed the whole word is written "*515" and one
// handed only the flag byte is written "*3".
constexpr u32 kValue = 0x203;  // the word at in; its first byte is the flag, 3

// Codes whose commands have logic of their own (tested beside their code).
const std::set<u32> kLogicCodes = {13,  14,  15,  28,  69,  70,  71,  73,  74,  79,  100, 101, 118,
                                   120, 123, 126, 127, 128, 133, 143, 152, 159, 160, 196, 198};

// A register command on an SGMII (GE) and an XFI (KVRN) port: the driver call
// and the out word when the driver answers 0x44; "" for no call. A null
// `kvrn` means the same as the GE port.
struct reg_case {
  // The command code sent to both ports.
  u32 code;
  const char* ge;
  // Expected out word on the GE port: 0x44 passes the driver's status through raw, 7 is its mapped
  // form, and 2 or kUntouched go with an empty call.
  u32 ge_out;
  const char* kvrn = nullptr;
  // Read only when kvrn is set; otherwise the GE expectation is reused for the XFI port.
  u32 kvrn_out = 0;
};
// For example, code 3 calls nif_mac_transmit_ipg on the GE port but makes no call on the XFI port
// and answers 2, while code 30 does the reverse. Codes 148 and 197 make no call on either port and
// leave the out word alone.
const reg_case kRegisterCases[] = {
    {0, "nif_mac_max_mtu(0,37,*515,0)", 0x44},
    {1, "nif_mac_max_mtu(0,37,*515,1)", 0x44},
    {2, "nif_mac_transmit_ipg(0,37,*515,0,0)", 7, "nug_mac_transmit_ipg(1,3,0,*0,0)", 7},
    {3, "nif_mac_transmit_ipg(0,37,*515,1,0)", 7, "", 2},  // the NUG takes IPGs of 8 to 263
    {4, "nif_mac_tx_enable(0,37,*515,0)", 7, "nug_get_mac_control_txenable(1,5,10,*515)", 7},
    {5, "nif_mac_tx_enable(0,37,*515,1)", 0x44, "nug_mac_ctrl_txen(1,5,1)", 7},
    {6, "nif_mac_rx_enable(0,37,*515,0)", 7, "nug_get_mac_control_rxenable(1,5,10,*515)", 7},
    {7, "nif_mac_rx_enable(0,37,*515,1)", 0x44, "nug_mac_ctrl_rxen(1,5,1)", 7},
    {8, "nif_autoneg_enable(0,37,*0,0,0)", 0x44},
    {9, "nif_autoneg_enable(0,37,*3,1,0)", 0x44},
    {10, "nif_autoneg_duplex_mode(0,37,*515,0,0)", 0x44},
    {11, "nif_autoneg_duplex_change_routine(0,37,11,4615,*515,1,0)", 7},
    {12, "nif_autoneg_speed(0,37,*515,0,0)", 0x44},
    {16, "nif_pma_rate(0,11,*515,0,0)", 0x44},
    {17, "nif_pma_rate(0,11,*515,1,0)", 0x44},
    {18, "nif_pma_tx_reset(0,11,*3,1,0)", 0x44},
    {19, "nif_pma_rx_reset(0,11,*3,1,0)", 0x44},
    {20, "nif_pma_far_end_loopback(0,11,*3,1,0)", 0x44},
    {21, "nif_pcs_far_end_loopback(0,37,*3,1,0)", 0x44},
    {22, "nif_mac_near_end_loopback(0,37,*3,1,0)", 0x44},
    {23, "nif_pcs_near_end_loopback(0,11,*3,1,0)", 0x44},
    {24, "nif_pause_tx_enable(0,37,*3,0,0)", 0x44},
    {25, "nif_set_tx_pause_generator_mode(0,37,515)", 0x44},
    {26, "nif_pause_rx_enable(0,37,*515,0,0)", 0x44},
    {27, "nif_set_rx_pause_reaction_mode(0,37,515)", 0x44},
    {29, "nif_mac_rx_en(0,37,515)", 0x44, "nug_mac_ctrl_rxen(1,5,1)", 7},
    {30, "", 2, "nug_mac_ctrl_txen(1,5,1)", 7},
    {31, "nif_ge_set_tx_drain_enable(0,37,1)", 0x44},
    {32, "nif_mackvrn_enadis_txbuffer_drain(0,37,515)", 0x44},
    {33, "nif_mac_set_nif_nru_cfg_ctrl(0,37,3)", 0x44},
    {35, "nif_mac_set_local_lpbk(37,1)", 0x44},
    {41, "nif_kvrn_top_rx_mac_logic_reset(37,*3,1,0)", 0x44},
    {42, "nif_kvrn_top_rx_mac_slave_reset(37,*3,1,0)", 0x44},
    {43, "nif_kvrn_top_tx_mac_logic_reset(37,*3,1,0)", 0x44},
    {44, "nif_kvrn_top_tx_mac_slave_reset(37,*3,1,0)", 0x44},
    {45, "nif_kvrn_top_rx_pcs_logic_reset(37,*3,1,0)", 0x44, "nug_pcs_rx_lane_reset(1,3,0,0)", 0x44},
    {46, "nif_kvrn_top_rx_pcs_slave_reset(37,*3,1,0)", 0x44},
    {47, "nif_kvrn_top_tx_pcs_logic_reset(37,*3,1,0)", 0x44},
    {48, "nif_kvrn_top_tx_pcs_slave_reset(37,*3,1,0)", 0x44},
    {49, "nif_kvrn_mac_rx1_port_rx_preamble_sel(11,*515,1,0)", 0x44},
    {50, "nif_kvrn_mac_tx1_port_tx_preamble_sel(11,*515,1)", 0x44},
    {51, "nif_kvrn_mac_tx1_port_tx_crc_overwrite(11,*3,1)", 0x44},
    {52, "nif_kvrn_mac_tx1_port_tx_tua_write_thrshld(11,*515,1,0)", 0x44},
    {53, "nif_kvrn_soft_reset(0,37,*3,1,0)", 0x44},
    {54, "nif_port_reset_control(0,37,*515,1)", 0x44},
    {59, "", 2, "nug_mac_set_hw_autoneg(1,3,1,0)", 7},
    {60, "nif_kvrn_mac_rx1_port_rx_crc_sel(11,*515,1)", 0x44},
    {61, "nif_extramac_pch_enable(0,37,*515,1)", 0x44},
    {68, "epf_nif_fifo_depth_size(4615,*515,1)", 0x44},
    {75, "nif_port_eee_get_capability(37,*0)", 0x44},
    {76, "nif_port_eee_get_status(37,*515)", 0x44},
    {77, "nif_port_eee_get_statistics(37,*515)", 0x44},
    {78, "nif_set_rx_portmap_to_nru(0,37,515)", 0x44},
    {84, "nif_mac_epf_info_set_fill_enable(0,4615,3)", 0x44},
    {98, "", 2, "nug_lane_assert_reset(1,3,0)", 7},
    {104, "olvd_nif_get_mac_stats(0,37,*515)", 7},
    {112, "nif_get_global_control(0,37,*515)", 0x44},
    {113, "nif_get_autoneg_control(0,37,*515)", 0x44},
    {114, "nif_get_autoneg_status(0,37,*515)", 0x44},
    {115, "nif_get_mac_control(0,37,*515)", 0x44},
    {116, "nif_get_mac_status(0,37,*515)", 0x44},
    {117, "nif_get_pma_control(0,37,*515)", 0x44},
    {119, "nif_kvrn_ena_dis_tsa_low_fill(37,3)", 0x44},
    {124, "nif_autoneg_tbi_mode(0,37,*3,1,0)", 0x44},
    {125, "nif_mac_epf_info_get_fill_enable(0,4615,*3)", 0x44},
    {131, "nif_mac_rx_en(0,37,515)", 0x44, "nug_mac_ctrl_rxen(1,5,1)", 7},
    {134, "", 2, "nug_mac_get_mgig_hw_autoneg(1,3,0,*0)", 7},
    {148, "", kUntouched},
    {191, "nif_autoneg_control_set_hw_autoneg_nopause_nofdx(0,37)", 0x44},
    {197, "", kUntouched},
    {200, "nif_autonegstatus_rx_conf(0,37,*1,0,0)", 0x44},
};

// The record fields a command refreshes (everything else stays as it was).
struct kept_case {
  u32 code;
  // When set, the change is expected only in the GE run of check, because check passes ge=false
  // for the XFI port.
  bool ge_only;
  // Applies the expected change to the copy of the record taken before the command.
  void (*apply)(dev_port_mac_rec& m);
};
// Code 24 stores 3, the flag byte of kValue, whereas code 0 stores the whole 515. Code 8 stores 0,
// which replaces the 9 that port_of presets.
const kept_case kKeptCases[] = {
    {0, false, [](dev_port_mac_rec& m) { m.max_mtu = kValue; }},
    {2, true, [](dev_port_mac_rec& m) { m.tx_ipg = kValue; }},
    {8, false,
     [](dev_port_mac_rec& m) { m.autoneg = 0; }},  // the byte read (the fake leaves it as it starts)
    {24, false, [](dev_port_mac_rec& m) { m.tx_pause_mode = 3; }},
    {26, false, [](dev_port_mac_rec& m) { m.rx_pause_mode = kValue; }},
    {197, false, [](dev_port_mac_rec& m) { m.port_mode = kValue; }},
};

// The setting commands: the byte of the NUG MAC settings and its value.
struct setting_case {
  // `byte` indexes nug_settings, and `value` is what the command must leave there.
  u32 code, byte, value;
};
// Codes 91 and 92 write values 1 and 0 to byte 0, and codes 109 to 111 step byte 3 through 0, 1
// and 2.
const setting_case kSettingCases[] = {
    {91, 0, 1},  {92, 0, 0},  {93, 1, 0},  {94, 1, 1},  {95, 2, 0},  {96, 2, 1},  {97, 2, 2},
    {105, 4, 1}, {106, 4, 0}, {107, 5, 1}, {108, 5, 0}, {109, 3, 0}, {110, 3, 1}, {111, 3, 2},
};

class MacCommandCodes : public MacCommand {
 protected:
  // Creates a linked port with profile 5 and presets autoneg and settings bytes 0, 3, 4 and 5 to
  // values the commands do not write, so the record comparison catches any store the tables do not
  // expect.
  dev_port_mac_rec& port_of(u32 mode) {
    dev_port_mac_rec& m = linked(mode, kPort, kLane, 5);
    m.autoneg = 9;
    m.nug_settings[0] = m.nug_settings[3] = m.nug_settings[4] = m.nug_settings[5] = 7;
    return m;
  }
  // Runs the code with every driver call answering 0x44 and checks the
  // call, the out word, the answer and the record.
  void check(u32 code, u32 mode, const std::string& call, u32 expected_out, bool ge) {
    fresh();
    dev_port_mac_rec& m = port_of(mode);
    // Copied before the command runs, so it holds the record as the command found it plus the
    // changes listed in the tables.
    dev_port_mac_rec want = m;
    for (const kept_case& k : kKeptCases)
      if (k.code == code && (ge || !k.ge_only)) k.apply(want);
    for (const setting_case& s : kSettingCases)
      if (s.code == code) want.nug_settings[s.byte] = static_cast<u8>(s.value);
    // Only the expected call is scripted. An empty name means the command must make no call at
    // all.
    fake_steps::answer(call, kFakeStatus);
    // The command's own return is 0 for every code here, and the driver's status reaches the
    // caller only through the out word.
    EXPECT_EQ(send(m, code, kValue), 0u);
    // Exactly one call or none: an extra or reordered call fails the comparison.
    EXPECT_EQ(said(), call.empty() ? names{} : names{call});
    EXPECT_EQ(out, expected_out);
    // A byte-wise compare of the whole record, so any field the command touches outside kKeptCases
    // and kSettingCases fails the test.
    EXPECT_EQ(std::memcmp(&m, &want, sizeof m), 0) << "record changed";
  }
};

TEST_F(MacCommandCodes, EveryCodeOnAGeAndAKvrnPort) {
  for (u32 code = 0; code < 256; ++code) {
    // Codes with their own logic are skipped here and are tested in their own cases.
    if (kLogicCodes.count(code)) continue;
    SCOPED_TRACE(code);
    const reg_case* reg = nullptr;
    // Codes are unique within each table, so at most one entry matches.
    for (const reg_case& r : kRegisterCases)
      if (r.code == code) reg = &r;
    const setting_case* setting = nullptr;
    for (const setting_case& s : kSettingCases)
      if (s.code == code) setting = &s;
    if (reg) {
      check(code, nif::kSgmii, reg->ge, reg->ge_out, true);
      // Code 0 has no kvrn entry, so the XFI port expects the same nif_mac_max_mtu call and 0x44.
      // Code 2 has one, so the XFI port expects the NUG call and 7.
      check(code, nif::kXfi, reg->kvrn ? reg->kvrn : reg->ge, reg->kvrn ? reg->kvrn_out : reg->ge_out, false);
    } else {
      // Setting commands answer 0 without a call; every other code does nothing.
      const u32 expected = setting ? 0 : kUntouched;
      check(code, nif::kSgmii, "", expected, true);
      check(code, nif::kXfi, "", expected, false);
    }
  }
}

TEST_F(MacCommandCodes, EveryRequestIsTracedOnEntry) {
  dev_port_mac_rec& m = linked(nif::kXfi, kPort, kLane, 5);
  m.epf_context = kContext;
  // 500 is above every tabled code: the command answers 0 and leaves the out word alone, yet it is
  // still traced. The trace shows the context as 4615 and the XFI mode as portmode 10.
  EXPECT_EQ(send(m, 500, 0u), 0u);
  EXPECT_EQ(out, kUntouched);
  EXPECT_EQ(texts(),
            names{"DBG:dev port mac cmd 500 for asic 0 core 0 mac 37 serdes 11 context 4615 portmode 10"});
}

TEST_F(MacCommandCodes, ANullObjectOrAMissingPartnerIsRefused) {
  dev_port_cmd_req req{0, &word, &out};
  // The function table's entry is called directly with a null object, since dev_port_command would
  // need a handle.
  EXPECT_EQ(dev_port_mac_ft.command(nullptr, &req), 2u);
  // Created and attached but never linked to a SerDes object, so the command has no partner.
  void* lone = create(DEV_PORT_TYPE_MAC);
  dev_attach(lone, 0, 0, 0);
  EXPECT_EQ(dev_port_command(lone, &req), 2u);
  EXPECT_EQ(out, kUntouched);
  EXPECT_TRUE(fake_tev::calls().empty());
  // One error trace for each refusal, in the order of the two calls, and neither one traces an
  // entry line.
  EXPECT_EQ(texts(), (names{"Error:dev port mac cmd dev_port_mac is null",
                            "Error:dev port mac cmd dev_port_serdes is null"}));
}

// A command that reads its value or buffer from in answers 2 without it and
// makes no access; those that do not read in run.
TEST_F(MacCommandCodes, ANullInGivesTwoWithoutAccess) {
  dev_port_mac_rec& m = linked(nif::kXfi, kPort, kLane, 5);
  // Codes 13, 28, 71, 120 and 126 have logic of their own but refuse a null in in the same way.
  for (u32 code : {0u, 1u, 9u, 13u, 28u, 71u, 120u, 126u, 197u}) {
    SCOPED_TRACE(code);
    fake_tev::reset();
    // The null goes through the void* overload, so the out word starts as kUntouched and the 2
    // shows that the command wrote it.
    EXPECT_EQ(send(m, code, nullptr), 0u);
    EXPECT_EQ(out, 2u);
    EXPECT_TRUE(fake_tev::calls().empty());
  }
  // Code 197 would store the in word into port_mode, so the mode must still be XFI.
  EXPECT_EQ(m.port_mode, nif::kXfi);
  EXPECT_EQ(send(m, 191, nullptr), 0u);
  EXPECT_EQ(said(), names{"nif_autoneg_control_set_hw_autoneg_nopause_nofdx(0,37)"});
  // Code 91 takes its value from the table, not from in, so it still sets byte 0 to 1.
  EXPECT_EQ(send(m, 91, nullptr), 0u);
  EXPECT_EQ(out, 0u);
  EXPECT_EQ(m.nug_settings[0], 1u);
  // Without an out word nothing runs.
  dev_port_cmd_req req{1, &word, nullptr};
  fake_tev::reset();
  EXPECT_EQ(dev_port_command(&m, &req), 2u);
  EXPECT_TRUE(fake_tev::calls().empty());
}

// Port-mode rules of single codes.
TEST_F(MacCommandCodes, TransmitAndReceiveEnableReadsRefuseModesWithoutAMac) {
  for (u32 mode : {u32{nif::kXlaui2}, u32{nif::kDxi2}, u32{nif::kDxi4}}) {
    fresh();
    dev_port_mac_rec& m = linked(mode, kPort, kLane, 5);
    EXPECT_EQ(send(m, 4, 0u), 0u);
    EXPECT_EQ(out, 2u);
    EXPECT_EQ(send(m, 6, 0u), 0u);
    EXPECT_EQ(out, 2u);
    EXPECT_TRUE(fake_tev::calls().empty());
    // The expected text runs "Port Mode" straight into the number, with no space, as the trace is
    // written.
    const std::string tail =
        " Port Mode" + std::to_string(mode) + " is not supported for asic0, core0, asic port37";
    EXPECT_EQ(texts(),
              (names{"DBG:dev port mac cmd 4 for asic 0 core 0 mac 37 serdes 11 context 4615 portmode " +
                         std::to_string(mode),
                     "Error:Get mac_tx_enable:" + tail,
                     "DBG:dev port mac cmd 6 for asic 0 core 0 mac 37 serdes 11 context 4615 portmode " +
                         std::to_string(mode),
                     "Error:Get mac_rx_enable:" + tail}));
  }
  fresh();
  dev_port_mac_rec& none = linked(0, kPort, kLane, 5);
  send(none, 4, 0u);
  // Mode 0 is not refused: the read goes to the driver, handed the value 0 that was sent.
  EXPECT_EQ(said(), names{"nif_mac_tx_enable(0,37,*0,0)"});
}

TEST_F(MacCommandCodes, ReceiveEnableOfAnOciPortAddressesFourTimesTheLane) {
  dev_port_mac_rec& m = linked(nif::kQsgmii, 55, 13, 5, nif::kOciPortKind);
  send(m, 29, 1u);
  // The OCI port's call addresses port 52, which is four times its lane 13, rather than its MAC
  // port 55.
  EXPECT_EQ(said(), names{"nif_mac_rx_en(0,52,1)"});
}

TEST_F(MacCommandCodes, PcsReceiveResetsNeedANugMode) {
  dev_port_mac_rec& m = linked(0, kPort, kLane, 5);
  // Mode 0 is not a NUG mode, so code 45 makes no call and leaves the out word alone, unlike the
  // GE and XFI rows in kRegisterCases.
  EXPECT_EQ(send(m, 45, 1u), 0u);
  EXPECT_EQ(out, kUntouched);
  EXPECT_TRUE(fake_tev::calls().empty());
}

TEST_F(MacCommandCodes, UsgmiiFifoDepthIsAlwaysEight) {
  dev_port_mac_rec& m = linked(nif::kUsgmii, kPort, kLane, 5);
  // The 3 sent is ignored, and the driver is handed 8.
  send(m, 68, 3u);
  EXPECT_EQ(said(), names{"epf_nif_fifo_depth_size(4615,*8,1)"});
}

TEST_F(MacCommandCodes, TbiModeStaysOffOnBoardsWithTheSgmiiWorkarounds) {
  for (u32 profile : {8u, 14u}) {
    fresh();
    dev_port_mac_rec& m = linked(nif::kSgmii, kPort, kLane, profile);
    send(m, 124, 1u);
    // With profile 5, code 124 hands the driver the flag byte 3, but on these two profiles it
    // hands 0 and says so in a debug trace.
    EXPECT_EQ(said(), names{"nif_autoneg_tbi_mode(0,37,*0,1,0)"});
    EXPECT_EQ(texts().back(), "DBG:Brenn TBI mode=0 asic port 37");
  }
}

TEST_F(MacCommandCodes, FortyGigOverTwoLanesStopsItsNugPortOnly) {
  dev_port_mac_rec& m = linked(nif::kXlaui2, kPort, kLane, 5);
  fake_tev::script("tev_nug_stop", {kFakeStatus, {}});
  send(m, 148, 0u);
  // The call addresses NUG 1 and lane 3, which is kLane's lane within its NUG.
  EXPECT_EQ(said(), names{"nug_stop(1,3,7)"});
  // The scripted 0x44 comes back mapped to 7.
  EXPECT_EQ(out, 7u);
  // Mode 0 and four-lane XLAUI make no call and leave the out word alone, which matches code 148's
  // row in kRegisterCases.
  for (u32 mode : {0u, u32{nif::kXlaui}}) {
    fresh();
    dev_port_mac_rec& other = linked(mode, kPort, kLane, 5);
    send(other, 148, 0u);
    EXPECT_EQ(out, kUntouched);
    EXPECT_TRUE(fake_tev::calls().empty());
  }
}

}  // namespace
