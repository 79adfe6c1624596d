// The ORVEN MAC port object's commands over the fake driver and a virtual
// clock: every code on a NIF (SGMII) and a NUG (XFI) port as calls of the
// fake driver, and the commands with steps of their own.
#include <cstring>
#include <set>

#include "dev_port_mac_cmd.h"
#include "orven_nif_fixture.h"

namespace {

using namespace orven;  // the mode codes and the record's fields by name

// Tests dev_port_command on linked ORVEN MAC records. For each request code it checks which fake
// driver calls are made, what lands in the caller's status word and which record fields change.
// OrvenMacCommand builds a port from a mode, speed, profile and lane, and sends requests with the
// status word preset to kUntouched, so a word the command never wrote stays visible.
// OrvenMacCommandCodes sweeps codes 0 to 255 against kCodeCases and kKeptCases, skipping the codes
// in kOwnStepCodes, which the later tests cover one by one. Those later tests script the fake
// driver's answers before each send and are grouped as settings, resets, drains, the AQM drain
// workaround, LEDs and the scratch register test.
constexpr u32 kUntouched = 0xEEEEu;  // a status word the command left alone
constexpr u32 kFakeStatus = 0x44;    // raw 0x44, mapped 7
constexpr u32 kMac = 37;             // NUG 1, MAC 5
constexpr u32 kLane = 11;            // NUG 1, lane 3
constexpr u32 kValue = 0x203;        // the word at in; its first byte is the flag, 3

class OrvenMacCommand : public OrvenPort {
 protected:
  // With the default lane kLane, the NIF lane calls show 11 and the NUG calls show NUG 1 lane 3; a
  // test that needs another lane passes it here, as the path reset test does with 9.
  dev_port_orven_mac_rec& linked(u32 mode, u32 speed = 0, u32 profile = 0, u32 lane = kLane) {
    port_cfg c{mode, kMac, lane};
    c.speed = speed;
    c.profile = profile;
    return port(c);
  }
  // Sends the request; the status word starts as kUntouched.
  u32 send(dev_port_orven_mac_rec& m, u32 code, void* in) {
    // 0xEEEE matches none of the statuses the tests expect (0, 2, 7, 0x11, 0x44), so an untouched
    // word is told apart; one reset test even expects statuses ORed onto it.
    out = kUntouched;
    dev_port_cmd_req req{code, in, &out};
    // The call's own return is separate from the status word: commands that refuse their input
    // still return 0 here and report 2 through `out`.
    return dev_port_command(&m, &req);
  }
  // Sends the value as the first word of a zeroed input buffer.
  u32 send(dev_port_orven_mac_rec& m, u32 code, u32 value) {
    // Zeroing makes any word after the first read as 0; with kValue 0x203 the first word is 515,
    // which the driver calls show as *515, and commands reading only the first byte show *3.
    std::memset(buf, 0, sizeof buf);
    buf[0] = value;
    return send(m, code, buf);
  }
  static names said() { return fake_steps::written(); }
  // The traces since the last clear but the entry trace.
  static names texts() {
    // The entry trace is dropped by a prefix test, rfind(..., 0) == 0, so comparisons see only the
    // command's own traces.
    names t;
    for (const VtlogRecord& r : vtlog_records())
      if (std::string(r.text).rfind("DBG:dev port mac cmd", 0) != 0) t.push_back(r.text);
    return t;
  }
  u32 out = kUntouched;
  // Serves as both the request input and the place where read-back answers land; tests check
  // buf[0] after link, sync and drain queries.
  u32 buf[128] = {};
};

// ---------------------------------------------------------------------------
// Every code

// Codes whose commands have steps of their own (tested below).
const std::set<u32> kOwnStepCodes = {9,   13,  28,  69,  70,  71,  73,  101, 118, 120,
                                     123, 126, 127, 128, 133, 143, 152, 159, 160};

// A command with one driver call on the NIF and the NUG port: the call and
// the status word when the driver answers 0x44; "" for no call. A null
// `nug` means the same as the NIF port.
struct code_case {
  u32 code;
  // The formatted call expected on the SGMII port; an empty string means no driver call at all.
  const char* nif;
  // The status word afterwards: 0x44 when the raw driver status is passed through, 7 when it is
  // mapped, 2 for a refusal, 0 when the word is cleared without a call.
  u32 nif_out;
  // Left null to reuse the NIF expectations on the XFI port; an empty string with nug_out 2 means
  // the NUG side refuses without calling.
  const char* nug = nullptr;
  u32 nug_out = 0;
};
// For code 3 on the NUG port the value 515 exceeds the 8 to 263 IPG range, so no call is made and
// the word becomes 2; codes 93 to 97 and 105 to 111 make no call but clear the word to 0.
const code_case kCodeCases[] = {
    {0, "nif_mac_max_mtu(0,37,*515,0)", 0x44},
    {1, "nif_mac_max_mtu(0,37,*515,1)", 0x44},
    {2, "nif_mac_transmit_ipg(0,37,*515,0,0)", 7, "nug_mac_transmit_ipg(1,3,0,*0,0)", 7},
    {3, "nif_mac_transmit_ipg(0,37,*515,1,0)", 7, "", 2},  // the NUG takes IPGs of 8 to 263
    {4, "nif_mac_tx_enable(0,37,*515,0)", 7, "nug_get_mac_control_txenable(1,5,10,*515)", 7},
    {5, "nif_mac_tx_enable(0,37,*515,1)", 0x44, "nug_mac_ctrl_txen(1,5,1)", 7},
    {6, "nif_mac_rx_enable(0,37,*515,0)", 7, "nug_get_mac_control_rxenable(1,5,10,*515)", 7},
    {7, "nif_mac_rx_enable(0,37,*515,1)", 0x44, "nug_mac_ctrl_rxen(1,5,1)", 7},
    {8, "nif_autoneg_enable(0,37,*0,0,0)", 0x44},
    {10, "nif_autoneg_duplex_mode(0,37,*515,0,0)", 0x44},
    {11, "nif_autoneg_duplex_change_routine(0,37,11,4615,*515,1,0)", 7},
    {12, "nif_autoneg_speed(0,37,*515,0,0)", 0x44},
    {14, "nif_mac_tx_stats0(0,37,*0)", 7},
    {15, "nif_mac_rx_stats0(0,37,*0)", 7},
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
    {30, "", 2, "nug_mac_ctrl_txen(1,5,1)", 7},  // the NUG operation refuses NIF modes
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
    {74, "nif_port_eee_set_config(37,1)", 7},
    {75, "nif_port_eee_get_capability(37,*0)", 0x44},
    {76, "nif_port_eee_get_status(37,*515)", 0x44},
    {77, "nif_port_eee_get_statistics(37,*515)", 0x44},
    {78, "nif_set_rx_portmap_to_nru(0,37,515)", 0x44},
    {79, "nif_mac_get_cpe_status(0,37,*0)", 7},
    {84, "nif_mac_epf_info_set_fill_enable(0,4615,3)", 0x44},
    {93, "", 0},
    {94, "", 0},
    {95, "", 0},
    {96, "", 0},
    {97, "", 0},
    {98, "", 2, "nug_lane_assert_reset(1,3,0)", 7},
    {100, "nif_mac_olvdframe_loopback(0,37,*3,1)", 0x44, "nug_mac_olvdframe_loopback(0,37,*3,1)", 7},
    {104, "olvd_nif_get_mac_stats(0,37,*515)", 7},
    {105, "", 0},
    {106, "", 0},
    {107, "", 0},
    {108, "", 0},
    {109, "", 0},
    {110, "", 0},
    {111, "", 0},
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
    {191, "nif_autoneg_control_set_hw_autoneg_nopause_nofdx(0,37)", 0x44},
    {200, "nif_autonegstatus_rx_conf(0,37,*1,0,0)", 0x44},
};

// The record fields a command refreshes (everything else stays as it was).
struct kept_case {
  u32 code;
  // When true, the field change is expected only for the SGMII run; for code 2 the XFI run must
  // leave ipg as it was.
  bool nif_only;
  // Applied to the copy of the record taken before the send, so it lists exactly the fields the
  // command may write.
  void (*apply)(dev_port_orven_mac_rec& m);
};
// Code 0 stores kValue (515) in mtu and code 24 stores the first byte, 3, in pause_tx; codes 93 to
// 97 set rx_cfg_a or rx_cfg_b to fixed values although they make no driver call.
const kept_case kKeptCases[] = {
    {0, false, [](dev_port_orven_mac_rec& m) { m.mtu = kValue; }},
    {2, true, [](dev_port_orven_mac_rec& m) { m.ipg = kValue; }},
    {8, false, [](dev_port_orven_mac_rec& m) { m.autoneg = 0; }},  // the byte read (the fake leaves it)
    {10, false, [](dev_port_orven_mac_rec& m) { m.hdr.ident[ORVEN_MAC_DUPLEX] = kValue; }},
    {12, false, [](dev_port_orven_mac_rec& m) { m.hdr.ident[ORVEN_MAC_SPEED] = kValue; }},
    {24, false, [](dev_port_orven_mac_rec& m) { m.pause_tx = 3; }},
    {26, false, [](dev_port_orven_mac_rec& m) { m.rx_pause_mode = kValue; }},
    {93, false, [](dev_port_orven_mac_rec& m) { m.rx_cfg_a = 0; }},
    {94, false, [](dev_port_orven_mac_rec& m) { m.rx_cfg_a = 1; }},
    {95, false, [](dev_port_orven_mac_rec& m) { m.rx_cfg_b = 0; }},
    {96, false, [](dev_port_orven_mac_rec& m) { m.rx_cfg_b = 1; }},
    {97, false, [](dev_port_orven_mac_rec& m) { m.rx_cfg_b = 2; }},
};

class OrvenMacCommandCodes : public OrvenMacCommand {
 protected:
  // Runs the code with its driver call answering 0x44 and checks the call,
  // the status word, the answer and the record.
  void check(u32 code, u32 mode, const std::string& call, u32 expected_out, bool nif) {
    // Each check starts from a fresh fixture, so the call list and traces hold only this code's
    // run.
    fresh();
    dev_port_orven_mac_rec& m = linked(mode);
    // Preset to a non-zero value so that a command writing autoneg, as code 8 does with the byte
    // it reads, shows up as a change to 0.
    m.autoneg = 9;
    // Copied after the preset and before the send; the byte comparison below then fails on any
    // field the command wrote that kKeptCases does not list.
    dev_port_orven_mac_rec want = m;
    for (const kept_case& k : kKeptCases)
      if (k.code == code && (nif || !k.nif_only)) k.apply(want);
    fake_steps::answer(call, kFakeStatus);
    // Every swept code, including unknown ones, is expected to return 0 from the call itself.
    EXPECT_EQ(send(m, code, kValue), 0u);
    EXPECT_EQ(said(), call.empty() ? names{} : names{call});
    EXPECT_EQ(out, expected_out);
    EXPECT_EQ(std::memcmp(&m, &want, sizeof m), 0) << "record changed";
  }
};

TEST_F(OrvenMacCommandCodes, EveryCodeOnANifAndANugPort) {
  // 256 codes are swept on both port kinds; codes with their own steps are skipped and tested
  // further down.
  for (u32 code = 0; code < 256; ++code) {
    if (kOwnStepCodes.count(code)) continue;
    SCOPED_TRACE(code);
    const code_case* c = nullptr;
    // A plain linear search; each code appears at most once in the table, so at most one case
    // matches.
    for (const code_case& r : kCodeCases)
      if (r.code == code) c = &r;
    if (c) {
      check(code, kSgmii, c->nif, c->nif_out, true);
      // On the XFI port the NUG call and status are expected when given, otherwise the NIF ones.
      check(code, kXfi, c->nug ? c->nug : c->nif, c->nug ? c->nug_out : c->nif_out, false);
    } else {
      // The module I2C codes (91, 92, 148, 196 to 198) among them.
      check(code, kSgmii, "", kUntouched, true);
      check(code, kXfi, "", kUntouched, false);
    }
  }
}

TEST_F(OrvenMacCommandCodes, EveryRequestIsTracedOnEntry) {
  dev_port_orven_mac_rec& m = linked(kXfi);
  // 500 lies outside the swept range, yet the request is still traced on entry with the port's
  // identifiers and the word left alone.
  EXPECT_EQ(send(m, 500, 0u), 0u);
  EXPECT_EQ(out, kUntouched);
  EXPECT_TRUE(vtlog_traced(
      VTLOG_DEBUG, "DBG:dev port mac cmd 500 for asic 0 core 0 mac 37 serdes 11 context 4615 portmode 10"));
}

TEST_F(OrvenMacCommandCodes, ANullObjectOrAMissingPartnerIsRefusedWithTheStatusWordLeft) {
  // Code 0 reads its input, but these refusals happen before any input is looked at.
  dev_port_cmd_req req{0, buf, &out};
  // The refusal of a null object comes back as the call's own return of 2, not through the status
  // word.
  EXPECT_EQ(dev_port_mac_ft.command(nullptr, &req), 2u);
  // A MAC record initialised directly rather than through linked() has no SerDes partner, which
  // the command refuses the same way.
  void* lone = create(DEV_PORT_TYPE_MAC);
  dev_port_mac_cfg cfg = mac_cfg({kSgmii, kMac, kLane});
  ASSERT_EQ(dev_port_init(lone, &cfg), DEV_PORT_OK);
  EXPECT_EQ(dev_port_command(lone, &req), 2u);
  EXPECT_EQ(out, kUntouched);
  // Neither refusal reaches the driver.
  EXPECT_TRUE(calls().empty());
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error:dev port mac cmd dev_port_mac is null"));
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error:dev port mac cmd dev_port_serdes is null"));
}

// A command that reads its input answers 2 without it and makes no access.
TEST_F(OrvenMacCommandCodes, ANullInputGivesTwoWithoutAccess) {
  dev_port_orven_mac_rec& m = linked(kSgmii);
  // Each of these codes reads its input buffer, so a null input gives status 2 while the call
  // itself still returns 0.
  for (u32 code : {0u, 1u, 9u, 13u, 14u, 54u, 69u, 120u, 126u, 127u, 160u}) {
    SCOPED_TRACE(code);
    EXPECT_EQ(send(m, code, nullptr), 0u);
    EXPECT_EQ(out, 2u);
  }
  EXPECT_TRUE(calls().empty());
}

// ---------------------------------------------------------------------------
// Settings

TEST_F(OrvenMacCommand, AutonegTurnedOffSoftResetsTheMacWhoseStatusAnswers) {
  dev_port_orven_mac_rec& m = linked(kSgmii);
  // Only the enable and the soft reset are scripted; the status word ends with the soft reset's
  // raw 0x11, not the enable's 0x44.
  fake_tev::script("tev_nif_autoneg_enable", {kFakeStatus, {}});
  fake_tev::script("tev_nif_mac_soft_reset", {0x11, {}});
  send(m, 9, 0u);
  EXPECT_EQ(said(), (names{"nif_autoneg_enable(0,37,*0,1,0)", "nif_mac_soft_reset(0,37,1)"}));
  EXPECT_EQ(out, 0x11u);
  // Logs are cleared so the next comparison shows only the second send's calls.
  logs_fresh();
  // With autoneg left on (input 1), only the enable call is made and no soft reset follows.
  send(m, 9, 1u);
  EXPECT_EQ(said(), names{"nif_autoneg_enable(0,37,*1,1,0)"});
}

TEST_F(OrvenMacCommand, NifSpeedCodesThenReceiveOnWhoseStatusAnswers) {
  // Host speeds 4, 5 and 6 map to the same hardware codes as 0, 1 and 2; for example host 5 is
  // written as *1; host 3 is rejected in the next test.
  const struct { u32 host, hw; } kSpeeds[] = {{0, 0}, {1, 1}, {2, 2}, {4, 0}, {5, 1}, {6, 2}};
  dev_port_orven_mac_rec& m = linked(kSgmii);
  for (const auto& s : kSpeeds) {
    SCOPED_TRACE(s.host);
    logs_fresh();
    fake_tev::script("tev_nif_autoneg_speed", {kFakeStatus, {}});
    send(m, 13, s.host);
    EXPECT_EQ(said(),
              (names{"nif_autoneg_speed(0,37,*" + std::to_string(s.hw) + ",1,0)", "nif_mac_rx_en(0,37,1)"}));
    // The speed call's 0x44 is overwritten: the word reports the receive enable, which is not
    // scripted here and answers 0.
    EXPECT_EQ(out, 0u) << "receive's status";
    // The record keeps the host code, not the hardware code.
    EXPECT_EQ(speed(m), s.host);
  }
}

TEST_F(OrvenMacCommand, AnUnknownNifSpeedWritesNoSpeedButStillTurnsReceiveOn) {
  dev_port_orven_mac_rec& m = linked(kSgmii);
  fake_tev::script("tev_nif_mac_rx_en", {kFakeStatus, {}});
  // Speed 3 is invalid, so no speed call is made; the receive enable still runs, and its raw 0x44
  // reaches the word unmapped.
  send(m, 13, 3u);
  EXPECT_EQ(said(), names{"nif_mac_rx_en(0,37,1)"});
  EXPECT_EQ(out, kFakeStatus);
  // The invalid speed is still stored in the record.
  EXPECT_EQ(speed(m), 3u);
  EXPECT_EQ(texts(), names{"Error:dev_port mac_autoneg_speed_set invalid speed 3 asic 0 core 0 port 37"});
}

TEST_F(OrvenMacCommand, LinkStateOfTheNifAndOfTheNugLane) {
  dev_port_orven_mac_rec& nif = linked(kSgmii);
  // The NIF link status byte is scripted to read 1 with driver status 0x44, which reaches the word
  // unmapped.
  reads<u8>("nif_autonegstatus_link_status", 4, 1, kFakeStatus);
  send(nif, 28, 0u);
  EXPECT_EQ(buf[0], 1u);
  EXPECT_EQ(nif.link_state, 1u);
  EXPECT_EQ(out, kFakeStatus);

  dev_port_orven_mac_rec& nug = linked(kXfi);
  // On the NUG port the lane link-up read comes back as 5, yet the command reports 1 in both
  // buf[0] and link_state.
  reads<u8>("nug_get_mac_lane_linkup", 4, 5);
  send(nug, 28, 0u);
  EXPECT_EQ(said(), names{"nug_get_mac_lane_linkup(1,5,*0)"});
  EXPECT_EQ(buf[0], 1u);
  EXPECT_EQ(nug.link_state, 1u);
  // With no read scripted, the input 7 is overwritten by 0 and the record's link state drops to 0.
  send(nug, 28, 7u);
  EXPECT_EQ(buf[0], 0u);
  EXPECT_EQ(nug.link_state, 0u);
}

TEST_F(OrvenMacCommand, SyncStateOfANugPortIsOneWhenTheLaneIsDown) {
  dev_port_orven_mac_rec& m = linked(kXfi);
  // With the lane link-up read not scripted, the NUG sync state comes back as 1 and the status as
  // 0; a link-up read of 1 then gives 0.
  send(m, 123, 7u);
  EXPECT_EQ(buf[0], 1u);
  EXPECT_EQ(out, 0u);
  reads<u8>("nug_get_mac_lane_linkup", 4, 1);
  send(m, 123, 7u);
  EXPECT_EQ(buf[0], 0u);
  dev_port_orven_mac_rec& nif = linked(kSgmii);
  // On the NIF port the sync status is read directly and its raw 0x44 status is passed through.
  reads<u8>("nif_mac_status_sync", 4, 1, kFakeStatus);
  send(nif, 123, 0u);
  EXPECT_EQ(buf[0], 1u);
  EXPECT_EQ(out, kFakeStatus);
}

// Code 118: CPE-status modes only; a fault on a mode-11 port takes its link down.
TEST_F(OrvenMacCommand, CpePortStatusTakesTheLinkOfAFaultyMode11PortDown) {
  // Each row gives the mode, the fault word the CPE read returns, the link state afterwards, the
  // expected call and the status word.
  const struct {
    u32 mode, fault, link_after;
    const char* call;
    u32 out;
  } kCases[] = {
      {kXfi11, 2, 0, "nif_mac_get_port_cpe_status(37,*0)", 0},
      {kXfi11, 0, 1, "nif_mac_get_port_cpe_status(37,*0)", 0},
      {kXfi, 2, 1, "nif_mac_get_port_cpe_status(37,*0)", 0},
      {kSxi4, 2, 1, "nif_mac_get_port_cpe_status(37,*0)", 0},
      {kSgmii, 2, 1, nullptr, kUntouched},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.mode);
    dev_port_orven_mac_rec& m = linked(c.mode);
    // Link starts up so that only the mode-11 row with fault 2 is seen to take it down.
    m.link_state = 1;
    reads<u32>("nif_mac_get_port_cpe_status", 3, c.fault);
    send(m, 118, 9u);
    EXPECT_EQ(said(), c.call ? names{c.call} : names{});
    EXPECT_EQ(out, c.out);
    // Ports that read the CPE status put the fault word into buf[0]; the SGMII port leaves the
    // input 9.
    EXPECT_EQ(buf[0], c.call ? c.fault : 9u);
    EXPECT_EQ(m.link_state, c.link_after);
    fresh();
  }
}

TEST_F(OrvenMacCommand, PauseTimerByLinkSpeed) {
  dev_port_orven_mac_rec& m = linked(kSgmii);
  // Code 120 takes an 8-byte speed in bit/s; memcpy places it in the buffer's first two words.
  // 2500000000 becomes 2500 in the timer call.
  const u64 speed = 2500000000ull;
  std::memcpy(buf, &speed, sizeof speed);
  send(m, 120, buf);
  EXPECT_EQ(said(), names{"nif_nru_update_pause_timer_control(0,37,2500,1)"});
  EXPECT_EQ(out, 0u);
  logs_fresh();
  const u64 odd = 2000000000ull;
  std::memcpy(buf, &odd, sizeof odd);
  // 2000000000 is not a supported speed: there is no call, the status is 2 and the raw speed
  // appears in the error trace.
  send(m, 120, buf);
  EXPECT_TRUE(calls().empty());
  EXPECT_EQ(out, 2u);
  EXPECT_EQ(texts(),
            names{"Error:NIF cfg_pause_timer unsupported speed: asic 0 core 0 port 37 speed 2000000000"});
}

TEST_F(OrvenMacCommand, PauseTimerIs1000OnNifPortsAndTheValueElsewhere) {
  // On the USGMII port the timer is 1000 whatever the input; the SXI2 port passes the input 77
  // through.
  send(linked(kUsgmii), 133, 77u);
  EXPECT_EQ(said(), names{"nif_nru_update_pause_timer_control(0,37,1000,1)"});
  send(linked(kSxi2), 133, 77u);
  EXPECT_EQ(said(), names{"nif_nru_update_pause_timer_control(0,37,77,1)"});
}

TEST_F(OrvenMacCommand, EeeTimersByTheSpeedClass) {
  dev_port_orven_mac_rec& m = linked(kSgmii);
  // Codes 0 to 7 are accepted and 8 is refused with 2 and no call.
  for (u32 code = 0; code <= 8; ++code) {
    SCOPED_TRACE(code);
    logs_fresh();
    send(m, 73, code);
    if (code > 7) {
      EXPECT_TRUE(calls().empty());
      EXPECT_EQ(out, 2u);
      continue;
    }
    // Only 3 and 7 select the 10G timers; every other accepted code uses the 1G set.
    const std::string op =
        code == 3 || code == 7 ? "nif_port_eee_speed_10g_set_timers" : "nif_port_eee_speed_1g_set_timers";
    ASSERT_EQ(calls(), names{op});
    // The timer record is the call's fourth argument (index 3); all eight codes expect the same
    // values 256, 256 and 2048.
    const auto timers = fake_tev::calls("tev_" + op).at(0).record<nif_eee_timers>(3);
    const nif_eee_timers want{256, 256, 2048};
    EXPECT_EQ(std::memcmp(&timers, &want, sizeof want), 0);
    EXPECT_EQ(out, 0u);
  }
}

TEST_F(OrvenMacCommand, TbiModeIsKeptOffOnBrennBoards) {
  // On a Brenn profile the requested TBI flag 1 is replaced by 0 and traced; profile 14 passes the
  // 1 through.
  send(linked(kSgmii, 0, kProfileBrenn), 124, 1u);
  EXPECT_EQ(said(), names{"nif_autoneg_tbi_mode(0,37,*0,1,0)"});
  EXPECT_EQ(texts(), names{"DBG:Brenn TBI mode=0 asic port 37"});
  send(linked(kSgmii, 0, 14), 124, 1u);
  EXPECT_EQ(said(), names{"nif_autoneg_tbi_mode(0,37,*1,1,0)"});
}

TEST_F(OrvenMacCommand, DiagnosticFrameMatchRecordOnAndOff) {
  dev_port_orven_mac_rec& m = linked(kSgmii);
  const u32 on[6] = {0, 0, 0xe0d00000, 0xf0e0d0f0, 0, 0xffffffff};
  for (u32 flag : {1u, 0u}) {
    logs_fresh();
    send(m, 101, flag);
    ASSERT_EQ(calls(), names{"olvd_frame_match"});
    const auto r = fake_tev::calls("tev_olvd_frame_match").at(0).record<olvd_frame_match_cfg>(2);
    // With the flag set, match is on[3] in the high half and on[2] in the low half, giving
    // 0xf0e0d0f0e0d00000; mask is 0xffffffff00000000; clearing the flag zeroes all three fields.
    EXPECT_EQ(r.shift, flag ? on[0] : 0u);
    EXPECT_EQ(r.match, flag ? (u64{on[3]} << 32 | on[2]) : 0u);
    EXPECT_EQ(r.mask, flag ? (u64{on[5]} << 32 | on[4]) : 0u);
  }
}

// ---------------------------------------------------------------------------
// Resets

TEST_F(OrvenMacCommand, PathResetOfANugPortWithZeroLeavesTheLaneInResetAndTheMacOff) {
  dev_port_orven_mac_rec& m = linked(kSxi2);
  fake_tev::script("tev_nug_mac_ctrl_txen", {kFakeStatus, {}});
  // Input 0 asserts the lane reset and turns the MAC off in both directions, with no deassert and
  // no SerDes restart.
  send(m, 128, 0u);
  EXPECT_EQ(said(),
            (names{"nug_lane_assert_reset(1,3,1)", "nug_mac_ctrl_txen(1,5,0)", "nug_mac_ctrl_rxen(1,5,0)"}));
  // Each mapped status is ORed into the word: 0xEEEE | 7 gives 0xEEEF.
  EXPECT_EQ(out, kUntouched | 7) << "mapped statuses ORed into the word as left";
  EXPECT_TRUE(PellanCalls::log().empty()) << "no SerDes restart";
}

TEST_F(OrvenMacCommand, PathResetOfANugPortWithOneRestartsThePartnerThenReleases) {
  // Lane 9 is passed so that the partner restart runs for NUG 1 lane 1.
  dev_port_orven_mac_rec& m = linked(kSxi2, 0, 0, 9);  // NUG 1, lane 1
  fake_tev::script("tev_nug_lane_deassert_reset", {kFakeStatus, {}});
  send(m, 128, 1u);
  const names all = calls();
  ASSERT_GE(all.size(), 6u);
  EXPECT_EQ(names(all.begin(), all.begin() + 3),
            (names{"nug_lane_assert_reset", "nug_mac_ctrl_txen", "nug_mac_ctrl_rxen"}));
  // After the SerDes start's own steps, the lane reset is released and transmit and receive are
  // turned back on.
  EXPECT_EQ(names(all.end() - 3, all.end()),
            (names{"nug_lane_deassert_reset", "nug_mac_ctrl_txen", "nug_mac_ctrl_rxen"}));
  EXPECT_GT(all.size(), 6u) << "the SerDes start's own steps in between";
  ASSERT_FALSE(PellanCalls::log().empty());
  EXPECT_EQ(PellanCalls::log().front().rfind("update_speed", 0), 0u);
  // The second transmit call's fifth argument is 1, so the MAC is enabled again at the end.
  EXPECT_EQ(args("nug_mac_ctrl_txen", 1)[4], 1u);
  // The deassert is scripted to 0x44, yet the word holds the restart's 0.
  EXPECT_EQ(out, 0u) << "the SerDes start's answer; the releases are not reported";
}

TEST_F(OrvenMacCommand, PathResetOnNifModes) {
  // 0, 5, 8: the NIF MAC path reset, unreported; 4, 14 and modes above 17: nothing.
  for (u32 mode : {kSgmii, kQsgmii}) {
    dev_port_orven_mac_rec& m = linked(mode);
    fake_tev::script("tev_nif_mac_path_reset", {kFakeStatus, {}});
    send(m, 128, 1u);
    EXPECT_EQ(said(), names{"nif_mac_path_reset(0,37,*1)"});
    // The NIF path reset's 0x44 is not reported; the word stays as kUntouched.
    EXPECT_EQ(out, kUntouched);
  }
  for (u32 mode : {kOsgmii, kUsgmii, kSxi4, kDxi4}) {
    // These modes make no call at all for a path reset.
    send(linked(mode), 128, 1u);
    EXPECT_TRUE(calls().empty()) << mode;
    EXPECT_EQ(out, kUntouched);
  }
}

// The status word holds each result in turn: restart, fault pulse on, 100 us,
// fault pulse off.
TEST_F(OrvenMacCommand, AutonegRestartPulsesTheExceptionFault) {
  dev_port_orven_mac_rec& m = linked(kSgmii);
  std::vector<u32> seen;
  std::vector<u64> at;
  // Records the status word and the virtual time at each exception-fault call, so the test can see
  // the word between the steps.
  const auto look = [&](const fake_tev::call&) {
    seen.push_back(out);
    at.push_back(clock.now());
  };
  fake_tev::script("tev_nif_autoneg_restart", {kFakeStatus, {}});
  fake_tev::script("tev_nif_exception_fault4", {0x22, look});
  fake_tev::script("tev_nif_exception_fault4", {0x11, look});
  send(m, 152, 1u);
  EXPECT_EQ(said(), (names{"nif_autoneg_restart(0,37,*1,1,0)", "nif_exception_fault4(0,37,*1,1)",
                           "nif_exception_fault4(0,37,*0,1)"}));
  // At the first fault call the word holds the restart's raw 0x44; at the second it holds the
  // first fault call's 0x22.
  EXPECT_EQ(seen, (std::vector<u32>{kFakeStatus, 0x22}));
  EXPECT_EQ(at[1] - at[0], 100u);
  // The word ends with the last fault call's raw 0x11.
  EXPECT_EQ(out, 0x11u);
}

// ---------------------------------------------------------------------------
// Drains

TEST_F(OrvenMacCommand, DrainQueryAlwaysAnswersNeeded) {
  dev_port_orven_mac_rec& m = linked(kXfi);
  // Code 69 answers 1 in buf[0] without any driver access and only traces the answer.
  send(m, 69, 0u);
  EXPECT_EQ(buf[0], 1u);
  EXPECT_EQ(out, 0u);
  EXPECT_TRUE(calls().empty());
  EXPECT_EQ(texts(), names{"DBG:Drain enable workaround required for asic0, core0, asic port37"});
}

TEST_F(OrvenMacCommand, TransceiverInsertionByMode) {
  // On the QSGMII port insertion checks the FIFO depth and turns the fill on.
  send(linked(kQsgmii), 70, 0u);
  EXPECT_EQ(said(), (names{"nif_mac_epf_nif_port_check_fifo_depth_status_zero(0,37,4615)",
                           "nif_mac_epf_info_set_fill_enable(0,4615,1)"}));
  EXPECT_EQ(out, 0u);
  dev_port_orven_mac_rec& sgmii = linked(kSgmii);
  // On the SGMII port the TX buffer drain is switched off first; after the depth check fails with
  // 0x44, mapped to 7, the fill enable still runs and both error traces are expected.
  fail("nif_mac_epf_nif_port_check_fifo_depth_status_zero", 0, kFakeStatus);
  send(sgmii, 70, 0u);
  EXPECT_EQ(said(), (names{"nif_mackvrn_enadis_txbuffer_drain(0,37,0)",
                           "nif_mac_epf_nif_port_check_fifo_depth_status_zero(0,37,4615)",
                           "nif_mac_epf_info_set_fill_enable(0,4615,1)"}));
  EXPECT_EQ(out, 7u);
  EXPECT_EQ(
      texts(),
      (names{"Error:TEV EPF NIF failed to check fifo depth status after xcvr insertion! asic0, core0, asic "
             "port37",
             "Error:TEV EPF failed to set fill enable after xcvr insertion! asic0, core0, asic port37"}));
  // A NUG port's drain ended: its driver status as it comes.
  dev_port_orven_mac_rec& nug = linked(kSxi2);
  // On the SXI2 port the fill enable's raw 0x44 is the final word, unmapped.
  fail("nif_mac_epf_info_set_fill_enable", 0, kFakeStatus);
  send(nug, 70, 0u);
  EXPECT_EQ(calls().back(), "nif_mac_epf_info_set_fill_enable");
  EXPECT_EQ(out, kFakeStatus);
}

TEST_F(OrvenMacCommand, ForcedDrainByModeGroupAndTheSpeed62Refill) {
  // GE group: the GE forced drain with the flag, mapped.
  dev_port_orven_mac_rec& ge = linked(kSgmii);
  // The GE forced drain carries the input flag; its failure maps 0x44 to 7 after a debug trace of
  // the mode.
  fail("nif_mac_epf_fifo_force_drain_enable_ge_port", 0, kFakeStatus);
  send(ge, 71, 1u);
  EXPECT_EQ(said(), names{"nif_mac_epf_fifo_force_drain_enable_ge_port(0,37,4615,1)"});
  EXPECT_EQ(out, 7u);
  EXPECT_EQ(texts(), (names{"DBG:Executing GE drain enable for asic0, core0, asic port37, portmode 8",
                            "Error:TEV EPF NIF GE draining failed for asic0, core0, asic port37"}));
  // NUG group: the NUG drain started; mode 11 at speed 62 ends it afterwards too.
  send(linked(kXfi11, kSpeed62), 143, 0u);
  EXPECT_EQ(calls(),
            (names{"nif_mac_epf_info_set_fill_enable", "nif_mackvrn_enadis_txbuffer_drain",
                   "nif_mac_epf_nif_port_get_fifo_depth_status", "nif_mac_epf_nif_port_get_fifo_depth_status",
                   "nif_mackvrn_enadis_txbuffer_drain", "nif_mac_epf_info_set_fill_enable"}));
  EXPECT_EQ(out, 0u);
  // Modes without a drain: 2, and the speed-62 refill all the same.
  for (u32 mode : {kXlaui, kDxi2}) {
    // Code 71 on modes with no drain gives 2, yet the speed-62 refill sequence still runs.
    send(linked(mode, kSpeed62), 71, 0u);
    EXPECT_EQ(out, 2u);
    EXPECT_EQ(calls(), (names{"nif_mac_epf_nif_port_get_fifo_depth_status",
                              "nif_mackvrn_enadis_txbuffer_drain", "nif_mac_epf_info_set_fill_enable"}))
        << mode;
    EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error:TEV EPF NIF draining: Port Mode" + std::to_string(mode) +
                                              " is not supported for asic0, core0, asic port37"));
  }
}

TEST_F(OrvenMacCommand, FillOnOnlyWhenTheSecondWordIsSet) {
  dev_port_orven_mac_rec& m = linked(kSgmii);
  // The command is expected to pass 52, the low byte of this 0x1234, rather than the request's
  // first word 7.
  m.epf_context = 0x1234;
  // Second word 0: no call and the word untouched; only a set second word turns the fill on.
  dev_port_mac_fill_req req{7, 0};
  send(m, 159, &req);
  EXPECT_TRUE(calls().empty());
  EXPECT_EQ(out, kUntouched);
  req.enable = 1;
  fail("nif_mac_epf_info_set_fill_enable", 0, kFakeStatus);
  send(m, 159, &req);
  EXPECT_EQ(said(), names{"nif_mac_epf_info_set_fill_enable(0,52,1)"});
  EXPECT_EQ(out, 7u);
  // eCode68 is the raw status 0x44 in decimal, while the status word holds the mapped 7.
  EXPECT_EQ(texts(), names{"Error:TEV EPF failed to set fill enable: asic0, core0, context52, eCode68"});
}

class DrainWorkaround : public OrvenMacCommand {
 protected:
  // The drain query answers `needed` for the given number of rounds, then 0.
  void needed_for(unsigned rounds) {
    // Scripts the drain-needed read to answer 1 once per round; later queries are not scripted.
    for (unsigned i = 0; i < rounds; ++i) reads<u32>("qim_aqm_drain_needed", 5, 1);
  }
  u32 count(const std::string& op) { return static_cast<u32>(fake_tev::calls("tev_" + op).size()); }
  // Port 12 appears in the AQM calls and traces; the second word reaches the forced drain as its
  // fill argument.
  dev_port_mac_drain_req req{12, 1};
};

TEST_F(DrainWorkaround, NotNeeded) {
  send(linked(kSgmii), 160, &req);
  // When no drain is needed, AQM fill is disabled, queried once, re-enabled and the EPF fill
  // turned on.
  EXPECT_EQ(said(), (names{"enable_disable_aqm_fillen_per_port(12,0)", "qim_aqm_drain_needed(12,0,4615,*0)",
                           "enable_disable_aqm_fillen_per_port(12,1)",
                           "nif_mac_epf_info_set_fill_enable(0,4615,1)"}));
  EXPECT_EQ(out, 0u);
  EXPECT_EQ(texts(),
            names{"DBG:VK-drain-wrkarnd: Drain workaround Not needed, asic 0 core 0 port 12 mac 37"});
}

TEST_F(DrainWorkaround, NeededForThreeRoundsOnAGeAndANugPort) {
  const struct {
    u32 mode;
    const char* drain;
  } kCases[] = {{kSgmii, "nif_mac_epf_fifo_force_drain_enable_ge_port"},
                {kXfi, "nif_mac_epf_fifo_force_drain_enable_kvrn_port"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.mode);
    dev_port_orven_mac_rec& m = linked(c.mode);
    needed_for(3);
    send(m, 160, &req);
    // Three rounds answering 1 and a fourth answering 0 give four queries and three forced drains.
    EXPECT_EQ(count("qim_aqm_drain_needed"), 4u);
    EXPECT_EQ(count(c.drain), 3u);
    EXPECT_EQ(args(c.drain, 2)[5], 1u) << "the fill flag";
    // The query's word starts clear each round (the driver only sets it).
    for (const fake_tev::call& q : fake_tev::calls("tev_qim_aqm_drain_needed"))
      EXPECT_EQ(q.record<u32>(5), 0u);
    EXPECT_EQ(calls().back(), "nif_mac_epf_info_set_fill_enable");
    EXPECT_EQ(out, 0u);
    fresh();
  }
}

TEST_F(DrainWorkaround, NeverDrainedStopsAfter1000RoundsWithZero) {
  dev_port_orven_mac_rec& m = linked(kSgmii);
  // One more answer than the limit is scripted; the loop stops at 1000 queries and 1000 drains.
  needed_for(1001);
  send(m, 160, &req);
  EXPECT_EQ(count("qim_aqm_drain_needed"), 1000u);
  EXPECT_EQ(count("nif_mac_epf_fifo_force_drain_enable_ge_port"), 1000u);
  EXPECT_EQ(count("enable_disable_aqm_fillen_per_port"), 2u);
  // Even giving up undrained ends with status 0, after AQM is toggled off and back on once.
  EXPECT_EQ(out, 0u);
}

TEST_F(DrainWorkaround, AFailingAqmDisableEndsItWithNothingReenabled) {
  dev_port_orven_mac_rec& m = linked(kSgmii);
  // A failing AQM disable stops the sequence at once; its 0x44 maps to 7 while the trace shows rc
  // 68.
  fail("enable_disable_aqm_fillen_per_port", 0, kFakeStatus);
  send(m, 160, &req);
  EXPECT_EQ(said(), names{"enable_disable_aqm_fillen_per_port(12,0)"});
  EXPECT_EQ(out, 7u);
  EXPECT_EQ(texts(), names{"Error:VK-drain-wrkarnd: Failed to disable AQM, asic 0 core 0 port 12 rc 68"});
}

TEST_F(DrainWorkaround, ModesWithoutADrainAnswerInvalidAfterRestoringTheFills) {
  for (u32 mode : {kXlaui, kDxi2}) {
    SCOPED_TRACE(mode);
    dev_port_orven_mac_rec& m = linked(mode);
    // One needed round on a mode with no forced drain: the AQM and EPF fills are restored before
    // the refusal.
    needed_for(1);
    send(m, 160, &req);
    EXPECT_EQ(calls(), (names{"enable_disable_aqm_fillen_per_port", "qim_aqm_drain_needed",
                              "enable_disable_aqm_fillen_per_port", "nif_mac_epf_info_set_fill_enable"}));
    // The status is the mapped invalid-parameter code.
    EXPECT_EQ(out, dev_port_ret_code(ERR_ASIC_SW_INVALID_PARAM));
    EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error:VK-drain-wrkarnd: Port Mode" + std::to_string(mode) +
                                              " is not supported for asic 0 core 0 port 12 mac 37"));
    fresh();
  }
}

// ---------------------------------------------------------------------------
// LEDs and scratch test

class Led : public OrvenMacCommand {
 protected:
  // The request's LED number 4, three sub-LEDs, period 500 and level 6 show up in every controller
  // call.
  dev_port_mac_led_req req{4, 3, 0, 2, 500, 6, 0, 0};
  // The LED controller's calls as "asic led sub level on period".
  static names leds() {
    names out;
    for (const fake_tev::call& c : fake_tev::calls("tev_bsp_led_control_common")) {
      std::string s;
      // Joins the call's arguments with single spaces.
      for (u64 a : c.args) s += (s.empty() ? "" : " ") + std::to_string(a);
      out.push_back(s);
    }
    return out;
  }
};

TEST_F(Led, EveryStateSwitchesTheSubLedsOffFirst) {
  // The three off calls, one per sub-LED, come before any on call for every state, even the
  // invalid one.
  const names off = {"0 4 0 6 0 500", "0 4 1 6 0 500", "0 4 2 6 0 500"};
  const struct {
    u32 state;
    names on;
    u32 out;
  } kStates[] = {
      {0, {}, 0},
      {1, {"0 4 2 6 1 500"}, 0},
      {3, {"0 4 0 6 1 500", "0 4 1 6 1 500"}, 0},
      {5, {}, 2},
  };
  dev_port_orven_mac_rec& m = linked(kSgmii);
  for (const auto& s : kStates) {
    SCOPED_TRACE(s.state);
    logs_fresh();
    req.state = s.state;
    send(m, 126, &req);
    EXPECT_EQ(leds(), off + s.on);
    EXPECT_EQ(out, s.out);
  }
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error:dev_port led set: Invalid LED stateled_state: 5\n"));
}

TEST_F(Led, StateThreeOrsBothResultsAndTheOtherAsicIsTaken) {
  dev_port_orven_mac_rec& m = linked(kSgmii);
  req.state = 3;
  req.asic_override = 1;
  req.asic = 1;
  // The three off calls pass unscripted; the two on calls answer 0 and 0x44.
  fake_tev::skip("tev_bsp_led_control_common", 3);
  fake_tev::script("tev_bsp_led_control_common", {0, {}});
  fake_tev::script("tev_bsp_led_control_common", {kFakeStatus, {}});
  send(m, 126, &req);
  EXPECT_EQ(leds().back(), "1 4 1 6 1 500");
  // The two on results are ORed and mapped, giving 7; with the override set, the controller gets
  // ASIC 1 instead of the port's.
  EXPECT_EQ(out, 7u);
  EXPECT_TRUE(vtlog_traced(
      VTLOG_DEBUG, "DBG:dev_port led set: led_num: 4 subled 2num_leds 3 blink_period: 500 led_state: 3\n"));
}

TEST_F(OrvenMacCommand, ScratchTestOnTheRequestsAsicAndCore) {
  dev_port_orven_mac_rec& m = linked(kSgmii);
  const dev_port_mac_scratch_req req{1, 2};
  fake_tev::script("tev_nif_scratch_reg_access", {0, {}});
  // The read-back is scripted to 0xabcd, the pattern the test writes as 43981.
  reads<u32>("nif_scratch_reg_access", 5, 0xabcd);
  send(m, 127, const_cast<dev_port_mac_scratch_req*>(&req));
  const names want = {"nif_scratch_reg_access(0,37,0,*43981,1)", "nif_scratch_reg_access(0,37,0,*0,0)"};
  EXPECT_EQ(said(), want);
  for (size_t k = 0; k < 2; ++k) {
    // Both accesses use the request's ASIC 1 and core 2, not the port's 0 and 0.
    EXPECT_EQ(args("nif_scratch_reg_access", k)[0], 1u) << "the request's ASIC";
    EXPECT_EQ(args("nif_scratch_reg_access", k)[1], 2u) << "the request's core";
  }
  EXPECT_EQ(out, 0u);
  // The command waits 1000 us between the write and the read.
  EXPECT_EQ(clock.slept_us(), 1000u);
  EXPECT_EQ(texts(), names{"DBG:Dev port Scratch Reg Test Success:test_pattern: abcd read_pattern: abcd\n"});

  logs_fresh();
  fake_tev::script("tev_nif_scratch_reg_access", {0, {}});
  // A read-back of 0x1234 differs from the pattern, but the status stays 0; only the error trace
  // reports it.
  reads<u32>("nif_scratch_reg_access", 5, 0x1234);
  send(m, 127, const_cast<dev_port_mac_scratch_req*>(&req));
  EXPECT_EQ(out, 0u) << "a mismatch is told by the trace alone";
  EXPECT_EQ(texts(), names{"Error:Dev port Scratch Reg Error:test_pattern: abcd read_pattern: 1234\n"});

  logs_fresh();
  // A failing access maps 0x44 to 7.
  fail("nif_scratch_reg_access", 1, kFakeStatus);
  send(m, 127, const_cast<dev_port_mac_scratch_req*>(&req));
  EXPECT_EQ(out, 7u);
}

}  // namespace
