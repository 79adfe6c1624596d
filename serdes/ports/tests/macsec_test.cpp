// The MACsec object: conversions into the driver's records, the one-time
// table initialisation and the commands.
#include <cstring>

#include "dev_port_macsec.h"
#include "port_fixture.h"
#include "tev/ports.h"

namespace {

// Checks the MACsec port object: request structs converted into the driver's key, lookup and port
// records, the start sequence that sets up every SA once per engine, and the numbered commands
// with their failure and bad-argument results. SetUp readies one MACsec object from a
// configuration built with kCore and kAsic, and TearDown cleans it up, so each test commands the
// same object. answer() scripts driver results, and the tests compare recorded call arguments and
// records field by field.
class Macsec : public PortObjects {
 protected:
  // Every driver call and log line in these tests carries ASIC 1 and core 0.
  static constexpr u32 kAsic = 1, kCore = 0;
  void* obj = nullptr;
  void SetUp() override {
    PortObjects::SetUp();
    obj = ready(DEV_PORT_TYPE_MACSEC, dev_port_macsec_cfg{9, 7, 8, 0x100 | kCore, 0x200 | kAsic});
  }
  void TearDown() override {
    cleanup(obj);
    PortObjects::TearDown();
  }
  // Writes 1 through argument 2 of the ICV-insertion query; start treats that answer as an engine
  // already set up.
  static u32 icv_off(const fake_tev::call& c) { return *c.out<u32>(2) = 1; }
};

// Every field of a request carries its own byte, so a field read from the
// wrong place shows.
TEST_F(Macsec, KeyRequestConvertsFieldByField) {
  dev_port_macsec_key_req req{};
  req.aes256 = 1;
  req.port_sa_index = 0x12;
  req.handed_on = 0x13;
  req.bypass = 0x14;
  req.sci_lo = 0x15151515;
  req.sci_hi = 0x16161616;
  for (u32 i = 0; i < 8; ++i) req.key[i] = 0x20 + i;
  for (u32 i = 0; i < 8; ++i) req.subkey[i] = 0x30 + i;
  req.sa_index = 0x41;
  req.port = 0x42;
  // Code 4 is sent as direction 1 and code 3 as direction 0, and only bypass differs between them.
  for (u32 dir : {1u, 0u}) {
    fake_tev::reset();
    EXPECT_EQ(command(obj, dir ? 4 : 3, &req), DEV_PORT_OK);
    const fake_tev::call c = fake_tev::calls("tev_macsec_add_key_info").at(0);
    EXPECT_EQ(c.args[0], kAsic);
    EXPECT_EQ(c.args[2], 0x42u);
    EXPECT_EQ(c.args[3], 0x41u);
    EXPECT_EQ(c.args[4], dir);
    const macsec_key_info k = c.record<macsec_key_info>(5);
    EXPECT_EQ(k.aes256Mode, 1);
    EXPECT_EQ(k.bypass, dir ? 0x14 : 0) << "bypass is for ingress only";
    EXPECT_EQ(k.inUse, 1);
    EXPECT_EQ(k.portSakIdx, 0x12);
    EXPECT_EQ(k.confOffset, 0x13);
    EXPECT_EQ(k.defaultSciHi, 0x16161616u);
    EXPECT_EQ(k.defaultSciLo, 0x15151515u);
    for (u32 i = 0; i < 8; ++i) EXPECT_EQ(k.cipherKey[i], 0x20 + i);
    // The eight subkey words split in two: 0x30 to 0x33 go into block and 0x34 to 0x37 into
    // reserved.
    for (u32 i = 0; i < 4; ++i) EXPECT_EQ(k.block[i], 0x30 + i);
    for (u32 i = 0; i < 4; ++i) EXPECT_EQ(k.reserved[i], 0x34 + i);
    EXPECT_EQ(k.ssciXorSaltHi | k.saltMid | k.saltLo, 0u);
  }
}

TEST_F(Macsec, EgressLookupConverts) {
  dev_port_macsec_tx_req req{};
  req.port_sa_index = 0x11;
  req.next_pn = 0x12;
  req.tci = 0x13;
  req.an = 0x14;
  req.tci_write = 0x15;
  req.aes256 = 0x16;
  req.conf_offset = 0x17;
  req.tci_flags = 0x18;
  req.sa_index = 0x19;
  // 0x31A reaches portIdx as 0x1A, its low byte, while the debug line prints the full value as
  // 794.
  req.asic_port = 0x31A;
  EXPECT_EQ(command(obj, 7, &req), DEV_PORT_OK);
  const fake_tev::call c = fake_tev::calls("tev_macsec_add_tx_lookup_info").at(0);
  EXPECT_EQ(c.args[2], 0x19u);
  const macsec_tx_lookup_info t = c.record<macsec_tx_lookup_info>(3);
  EXPECT_EQ(t.portIdx, 0x1A) << "low byte of the ASIC port";
  EXPECT_EQ(t.portSakIdx, 0x11);
  // The request's next_pn of 0x12 is not used: nextPn is 1 with its high word 0, though the debug
  // line prints 18. tci_write 0x15 likewise becomes 1.
  EXPECT_EQ(t.nextPn, 1u);
  EXPECT_EQ(t.nextPnHi, 0u);
  EXPECT_EQ(t.replacePktTciAn, 1);
  EXPECT_EQ(t.tci, 0x13);
  EXPECT_EQ(t.an, 0x14);
  EXPECT_EQ(t.tciWrite, 1);
  EXPECT_EQ(t.aes256Mode, 0x16);
  EXPECT_EQ(t.confOffset, 0x17);
  EXPECT_EQ(t.tciFlags, 0x18u);
  EXPECT_EQ(t.xpnMode, 0u);
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG,
                           "DBG:in add_tx_lookup: asic no 1 core 0 asic_port 794 sak id 25 portSakIdx 17 "
                           "nextPn 18 an 20 tci_write 21 256Mode 22conf_offset 23"));
}

TEST_F(Macsec, IngressLookupConvertsAndWritesTheFlagsBack) {
  dev_port_macsec_rx_req req{};
  req.an = 0x11;
  req.sci[0] = 0x12;
  req.sci[1] = 0x13;
  req.handed0 = 0x14;
  req.handed1[0] = 0x15;
  req.handed1[1] = 0x16;
  req.lookup_kind = 0x17;
  req.conf_offset = 0x18;
  req.validate_strict = 0x19;
  req.validate_check = 0;
  req.replay_protect = 0x1B;
  req.replay_window = 0x1C;
  req.aes256 = 0x1D;
  req.flags = 0x100;
  req.sa_index = 0x1E;
  req.port = 0x1F;
  EXPECT_EQ(command(obj, 8, &req), DEV_PORT_OK);
  // The strict bit 0x8 and replay bit 0x2 are ORed into the existing 0x100 and written back to
  // req.
  EXPECT_EQ(req.flags, 0x100u | 0x8 | 0x2) << "strict and replay set; check's bit keeps its old value";
  const fake_tev::call c = fake_tev::calls("tev_macsec_add_rx_lookup_info").at(0);
  // The SA index appears twice in the call, in arguments 2 and 6, with 1 in arguments 3 and 4.
  EXPECT_EQ(c.args[2], 0x1Eu);
  EXPECT_EQ(c.args[3], 1u);
  EXPECT_EQ(c.args[4], 1u);
  EXPECT_EQ(c.args[6], 0x1Eu);
  const macsec_rx_lookup_info r = c.record<macsec_rx_lookup_info>(5);
  // The record's first 27 words are copied so each field's position is checked, not only its
  // value. Word 25 holds 0x10A, the same flags written back to req.
  u32 w[27];
  std::memcpy(w, &r, sizeof w);
  const u32 expected[27] = {0x1F,
                            0,
                            0,
                            0x11,
                            0,
                            0,
                            0,
                            0,
                            0x12,
                            0x13,
                            0x14,
                            0,
                            3,
                            0,
                            0,
                            0,
                            0,
                            0x15,
                            0x16,
                            /* 19: bytes 76 and 77 */ 0x1801,
                            0x19,
                            0,
                            0x1B,
                            0x1C,
                            0x1D,
                            0x10A,
                            0};
  for (u32 i = 0; i < 27; ++i) EXPECT_EQ(w[i], expected[i]) << "word " << i;
}

// Code 0 configures the port for ingress and then egress, enables it in both directions, then
// configures Rwe. The record carries the window 0x33, with strict and check set and replay off.
TEST_F(Macsec, ConfigureThenEnableAPort) {
  dev_port_macsec_port_req req{0x5, {}, 70, 0x33};
  EXPECT_EQ(command(obj, 0, &req), DEV_PORT_OK);
  EXPECT_EQ(fake_tev::names(), (std::vector<std::string>{"tev_macsec_config_port", "tev_macsec_config_port",
                                                         "tev_macsec_port_enable", "tev_macsec_port_enable",
                                                         "tev_macsec_Rwe_config_port"}));
  const auto cfg = fake_tev::calls()[0].record<macsec_port_config>(3);
  EXPECT_EQ(cfg.replayWindow, 0x33u);
  EXPECT_EQ(cfg.validateFramesStrict, 1u);
  EXPECT_EQ(cfg.validateFramesCheck, 1u);
  EXPECT_EQ(cfg.replayProtect, 0u);
  EXPECT_EQ(fake_tev::calls()[0].args[4], 1u) << "ingress first";
  // Enable bits come in ranges of 32 ports: port 70 lands in the third range at 70 - 64 = 6.
  const auto bits = fake_tev::calls()[2].record<macsec_port_enable_bits>(3);
  EXPECT_EQ(bits.mscEnable, 1);
  EXPECT_EQ(bits.portEnable2Bits, 1u << 6) << "port 70 is bit 6 of the third range";
  EXPECT_EQ(bits.portEnable1Bits | bits.portEnable0Bits, 0u);
}

// The third range has eight bits, ports 64 to 71, so port 80 sets no bit and the call still
// succeeds.
TEST_F(Macsec, PortsPastSeventyOneHaveNoBit) {
  EXPECT_EQ(dev_port_macsec_port_enable(kAsic, kCore, 80), DEV_PORT_OK);
  const auto bits = fake_tev::calls()[0].record<macsec_port_enable_bits>(3);
  EXPECT_EQ(bits.portEnable2Bits | bits.portEnable1Bits | bits.portEnable0Bits, 0u);
}

// The first enable succeeds and the second, egress, fails with 0x80: the result is DRIVER_FAILED,
// status 128 is logged and Rwe is never configured.
TEST_F(Macsec, EnableStopsAtTheFirstFailure) {
  answer("tev_macsec_port_enable", 0);
  answer("tev_macsec_port_enable", 0x80);
  EXPECT_EQ(dev_port_macsec_port_enable(kAsic, kCore, 3), DEV_PORT_DRIVER_FAILED);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error:EGR:Failed to enable macsec on port 3,on asic 1 status 128"));
  EXPECT_TRUE(fake_tev::calls("tev_macsec_Rwe_config_port").empty());
}

// Code 1 sends masks with only this port's bit clear: port 40 is bit 8 of the second range, and
// the third range's mask covers its eight bits as 0xFF.
TEST_F(Macsec, DisableHandsTheDriverMasks) {
  u16 port = 40;
  EXPECT_EQ(command(obj, 1, &port), DEV_PORT_OK);
  const auto m = fake_tev::calls("tev_macsec_port_disable").at(0).record<macsec_port_enable_bits>(2);
  EXPECT_EQ(m.portEnable1Bits, ~(1u << 8));
  EXPECT_EQ(m.portEnable0Bits, ~0u);
  EXPECT_EQ(m.portEnable2Bits, 0xFF);
  // Driver status 4 becomes BAD_ARGUMENT here, where 0x80 elsewhere becomes DRIVER_FAILED; both
  // error lines appear.
  answer("tev_macsec_port_disable", 4);
  EXPECT_EQ(command(obj, 1, &port), DEV_PORT_BAD_ARGUMENT);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error:Err: Failed to disable macsec on port 40,on asic 1 status 4"));
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error:Failed to disable macsec on port 40,on asic 1 status 2"));
}

// Port 3 owns SAs 4 × 3 = 12 to 15, each cleared for ingress then egress, and port statistics are
// cleared twice.
TEST_F(Macsec, ClearStatsCoversThePortsFourSas) {
  u16 port = 3;
  EXPECT_EQ(command(obj, 2, &port), DEV_PORT_OK);
  std::vector<std::pair<u64, u64>> sas;  // (SA, direction)
  for (const auto& c : fake_tev::calls("tev_macsec_clear_sak_stats")) sas.push_back({c.args[2], c.args[4]});
  EXPECT_EQ(sas, (std::vector<std::pair<u64, u64>>{
                     {12, 1}, {12, 0}, {13, 1}, {13, 0}, {14, 1}, {14, 0}, {15, 1}, {15, 0}}));
  EXPECT_EQ(fake_tev::calls("tev_macsec_clear_port_stats").size(), 2u);
}

// When ICV insertion is already off, start makes only that query, logs that start was done before
// and still returns OK.
TEST_F(Macsec, StartOnAnInitialisedEngineTouchesNoTable) {
  answer("tev_macsec_get_epf_disable_icv_insertion", 0, icv_off);
  EXPECT_EQ(dev_port_start(obj), DEV_PORT_OK);
  EXPECT_EQ(fake_tev::names(), (std::vector<std::string>{"tev_macsec_get_epf_disable_icv_insertion"}));
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error:MACSEC start already done for ASIC: 1core:0"));
}

// Start queries ICV insertion, then for each of 512 SAs inits the CAMs and the adjacency for
// ingress then egress, and finally turns ICV insertion off.
TEST_F(Macsec, StartSetsUpEverySaThenTurnsIcvInsertionOff) {
  EXPECT_EQ(dev_port_start(obj), DEV_PORT_OK);
  const auto calls = fake_tev::calls();
  // 1 query + 512 × 3 SA calls + 1 final set = 1538 calls; SA 511's CAM call sits at 1 + 3 × 511.
  ASSERT_EQ(calls.size(), 1u + 512 * 3 + 1);
  EXPECT_EQ(calls[1].name, "tev_macsec_init_cams");
  EXPECT_EQ(calls[2].name, "tev_macsec_init_adj_resource");
  EXPECT_EQ(calls[2].args[3], 1u);
  EXPECT_EQ(calls[3].args[3], 0u);
  EXPECT_EQ(calls[1 + 3 * 511].args[2], 511u);
  EXPECT_EQ(calls.back().name, "tev_macsec_set_epf_disable_icv_insertion");
  EXPECT_EQ(calls.back().args[2], 1u);
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "DBG:MACSEC Init Success for ASIC: 1 core:0"));
}

TEST_F(Macsec, StartStopsAtTheFailingSa) {
  // Skipping 2 × 7 + 1 = 15 adjacency calls covers SAs 0 to 6 and SA 7 ingress, so SA 7 egress
  // fails with 64. That gives ACCESS_FLAG, CAM inits for SAs 0 to 7, and no ICV step.
  fake_tev::skip("tev_macsec_init_adj_resource", 2 * 7 + 1);
  answer("tev_macsec_init_adj_resource", 64);
  EXPECT_EQ(dev_port_start(obj), DEV_PORT_ACCESS_FLAG);
  EXPECT_EQ(fake_tev::calls("tev_macsec_init_cams").size(), 8u) << "SAs 0 to 7";
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error:MACSEC egress Init Adjs Failed for ASIC: 1core:0"));
  EXPECT_TRUE(fake_tev::calls("tev_macsec_set_epf_disable_icv_insertion").empty());
}

// Code 9 copies 22 words of global statistics for the port but writes 0 to words 0, 1, 10, 11, 20
// and 21.
TEST_F(Macsec, GlobalStatsReportSixWordsAsZero) {
  answer("tev_macsec_get_global_stats", 0, [](const fake_tev::call& c) {
    auto* w = c.out<u32>(3);
    for (u32 i = 0; i < 22; ++i) w[i] = 0x100 + i;
  });
  u16 port = 2;
  u32 out[22];
  EXPECT_EQ(command(obj, 9, &port, out), DEV_PORT_OK);
  for (u32 i = 0; i < 22; ++i) {
    const bool zeroed = i == 0 || i == 1 || i == 10 || i == 11 || i == 20 || i == 21;
    EXPECT_EQ(out[i], zeroed ? 0 : 0x100 + i) << i;
  }
}

// Code 11 with SA 6 and port 2 fills ten output words, the next-PN record first then the SA
// statistics. If the next-PN read fails, nothing is written and DRIVER_FAILED is returned.
TEST_F(Macsec, SaStatsAreWrittenOnlyWhenBothReadsWork) {
  answer("tev_macsec_get_tx_sa_stats", 0,
         [](const fake_tev::call& c) { c.out<macsec_tx_sa_stats>(4)->outPktsProtected = 9; });
  answer("tev_macsec_get_tx_sa_next_pn", 0,
         [](const fake_tev::call& c) { c.out<macsec_sa_next_pn>(4)->nextPn = 5; });
  dev_port_macsec_sa_req req{6, 2};
  u32 out[14];
  std::fill(std::begin(out), std::end(out), 0xEEEEEEEE);
  EXPECT_EQ(command(obj, 11, &req, out), DEV_PORT_OK);
  EXPECT_EQ(out[3], 5u) << "next PN record first";
  EXPECT_EQ(out[4], 9u) << "then the statistics";
  EXPECT_EQ(out[10], 0xEEEEEEEEu) << "ten words only";
  EXPECT_EQ(fake_tev::calls("tev_macsec_get_tx_sa_stats")[0].args[2], 2u);
  EXPECT_EQ(fake_tev::calls("tev_macsec_get_tx_sa_stats")[0].args[3], 6u);

  std::fill(std::begin(out), std::end(out), 0xEEEEEEEE);
  answer("tev_macsec_get_tx_sa_next_pn", 0x10);
  EXPECT_EQ(command(obj, 11, &req, out), DEV_PORT_DRIVER_FAILED);
  for (u32 w : out) EXPECT_EQ(w, 0xEEEEEEEEu);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error:Failed to get tx nextpn of index 6 status 16"));
}

// Code 17 takes 17 capability words: flags are the low bytes of words 0 to 6, values are words 7
// to 14, and last is the low byte of word 15. Code 18 is BAD_ARGUMENT when the variant check
// answers 0.
TEST_F(Macsec, CapabilityAndSupport) {
  answer("tev_macsec_get_port_capability", 0, [](const fake_tev::call& c) {
    auto* cap = c.out<macsec_port_capability>(0);
    for (u32 i = 0; i < 17; ++i) cap->word[i] = 0x300 + i;
  });
  dev_port_macsec_capability out{};
  EXPECT_EQ(command(obj, 17, nullptr, &out), DEV_PORT_OK);
  EXPECT_EQ(out.flag[6], 0x06);
  EXPECT_EQ(out.value[0], 0x307u);
  EXPECT_EQ(out.value[7], 0x30Eu);
  EXPECT_EQ(out.last, 0x0F);
  answer("tev_is_macsec_supported_asic_variant", 0);
  EXPECT_EQ(command(obj, 18), DEV_PORT_BAD_ARGUMENT);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error:NO MACsec support on Line Card, status=0"));
  answer("tev_is_macsec_supported_asic_variant", 1);
  EXPECT_EQ(command(obj, 18), DEV_PORT_OK);
}

TEST_F(Macsec, QuietCodesAndBadRequests) {
  // Codes 10, 12, 19 and 199 return OK without any driver call.
  for (u32 code : {10u, 12u, 19u, 199u}) EXPECT_EQ(command(obj, code), DEV_PORT_OK) << code;
  EXPECT_TRUE(fake_tev::calls().empty());
  EXPECT_EQ(dev_port_command(obj, nullptr), DEV_PORT_BAD_ARGUMENT) << "a null request";
  // These codes need request data; without it they are BAD_ARGUMENT before reaching the driver, as
  // is code 9 without output space.
  for (u32 code : {0u, 1u, 9u, 11u, 16u}) EXPECT_EQ(command(obj, code), DEV_PORT_BAD_ARGUMENT) << code;
  u16 port = 1;
  EXPECT_EQ(command(obj, 9, &port), DEV_PORT_BAD_ARGUMENT) << "no output";
  EXPECT_EQ(dev_port_macsec_config_port(kAsic, kCore, 1, nullptr), DEV_PORT_BAD_ARGUMENT);
  EXPECT_TRUE(fake_tev::calls().empty());
}

TEST_F(Macsec, ReleasesAndLookupValidity) {
  // Code 5 frees an adjacency, with direction 1 logged as Ingress, and status 0x80 gives
  // DRIVER_FAILED. Code 6 frees a lookup, with direction 0 logged as Egress, and status 4 gives
  // BAD_ARGUMENT.
  dev_port_macsec_free_req rel{33, 1, {}, 4};
  answer("tev_macsec_adj_free_resource", 0x80);
  EXPECT_EQ(command(obj, 5, &rel), DEV_PORT_DRIVER_FAILED);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error:Err: Failed to free adj resource index 33,of Ingress"));
  rel.direction = 0;
  answer("tev_macsec_lookup_free_resource", 4);
  EXPECT_EQ(command(obj, 6, &rel), DEV_PORT_BAD_ARGUMENT);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error:Err: Failed to free lookup resource index 33 of Egress"));
  const auto c = fake_tev::calls("tev_macsec_lookup_free_resource").at(0);
  EXPECT_EQ(c.args[2], 4u);
  EXPECT_EQ(c.args[3], 33u);

  // Code 16 passes fields 4, 2 and 1 of the request, then the low byte of 0x302 as 2.
  dev_port_macsec_valid_req v{21, 1, {}, 5, 0x302};
  u8 valid = 7;
  EXPECT_EQ(command(obj, 16, &v, &valid), DEV_PORT_OK);
  const auto vc = fake_tev::calls("tev_macsec_is_lookup_info_valid").at(0);
  EXPECT_EQ(vc.args[2], 5u);
  EXPECT_EQ(vc.args[3], 1u);
  EXPECT_EQ(vc.args[4], 21u);
  EXPECT_EQ(vc.args[5], 2u) << "the low byte of the association number";
  EXPECT_EQ(valid, 7) << "left as it was when the fake reports nothing";

  // Code 15 passes the three next-PN values to the driver in request order.
  dev_port_macsec_pn_req pn{8, 9, 10};
  EXPECT_EQ(command(obj, 15, &pn), DEV_PORT_OK);
  const auto pc = fake_tev::calls("tev_macsec_set_rx_sa_next_pn").at(0);
  EXPECT_EQ(std::vector<u64>(pc.args.begin() + 2, pc.args.end()), (std::vector<u64>{8, 9, 10}));
}

}  // namespace
