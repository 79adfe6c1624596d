// MACsec counters and configuration shows: what is read, what is printed
// while the print flag is set, and that no key material reaches the console.
#include <string>

#include "macsec_fixture.h"

namespace {

// Fixture for the MACsec counter and show tests; it adds a teardown that turns printing off and a
// helper that captures what a call prints.
class MacsecStats : public Macsec {
 protected:
  // Clearing the print flag before the base teardown keeps a test that stops part way from leaving
  // printing on for the tests that follow.
  void TearDown() override {
    tev_print_enabled = 0;
    Macsec::TearDown();
  }
  // Runs op with stdout captured, checks its status against want (success unless told otherwise)
  // and returns the captured text; EXPECT_EQ rather than ASSERT_EQ, so the text comes back even
  // when the status is wrong.
  template <typename Op>
  static std::string printed(Op&& op, tev_status want = ERR_ASIC_SW_OK) {
    testing::internal::CaptureStdout();
    const tev_status st = op();
    std::string text = testing::internal::GetCapturedStdout();
    EXPECT_EQ(st, want);
    return text;
  }
};

// For SA 3 the ingress SA counters sit at entries 4*3+0..3 = 12..15 of MscIngSakStats, and the SA
// stats pair at entries 2*3 = 6 and 7 of MscSakStats.
TEST_F(MacsecStats, SaThenScReaderFillTheRecord) {
  const u32 sa = 3;
  for (u32 k = 0; k < 4; ++k) put(fld::MscIngSakStats_pktCount, 0x10 + k, 4 * sa + k, kIn);
  // 0x3FFFFFF and 0xFFFFFFFF are large values chosen to show that a full-width count survives the
  // read unchanged.
  put(fld::MscSakStats_pktCount, 0x3FFFFFF, 2 * sa, kIn);
  put(fld::MscSakStats_byteCount, 0xFFFFFFFF, 2 * sa, kIn);
  put(fld::MscSakStats_pktCount, 0x21, 2 * sa + 1, kIn);
  put(fld::MscSakStats_byteCount, 0x22, 2 * sa + 1, kIn);
  macsec_rx_sa_stats s;
  // Filling the record with 0xEE makes any field the reader leaves unwritten stand out in the
  // checks below.
  std::memset(&s, 0xEE, sizeof s);
  tev_print_enabled = 1;
  const std::string text = printed([&] { return tev_macsec_get_rx_sa_stats(0, 0, 0, sa, &s); });
  EXPECT_EQ(s.inPktsDelayed, 0x10u);
  EXPECT_EQ(s.inPktsOk, 0x11u);
  EXPECT_EQ(s.inPktsNotValid, 0x12u);
  EXPECT_EQ(s.inPktsInvalid, 0x13u);
  // The two packet fields read 0 here, not 0xEE, so the SA reader zeroes the record before filling
  // it.
  EXPECT_EQ(s.inPktsNotUsingSa, 0u);
  EXPECT_EQ(s.inPktsUnusedSa, 0u);
  // After the SA read, the octet fields already hold the byteCounts of entries 6 and 7, yet the SA
  // print shows only the four ingress counters.
  EXPECT_EQ(s.inOctetsDecrypted, 0xFFFFFFFFull);
  EXPECT_EQ(s.inOctetsValidated, 0x22u);
  EXPECT_EQ(text,
            "\n-----------------\nInPktsDelayed :\npktCount : 0x10\n"
            "\n-----------------\nInPktsOk :\npktCount : 0x11\n"
            "\n-----------------\nInPktsNotValid :\npktCount : 0x12\n"
            "\n-----------------\nInPktsInvalid :\npktCount : 0x13\n");
  // The SC reader works on the same record: it takes the pktCount of entries 6 and 7 and prints
  // the four SC blocks in the order NotUsingSa, Decrypted, UnusedSA, Validated.
  const std::string sc = printed([&] { return tev_macsec_get_rx_sc_stats(0, 0, 0, sa, &s); });
  EXPECT_EQ(s.inPktsNotUsingSa, 0x3FFFFFFu);
  EXPECT_EQ(s.inPktsUnusedSa, 0x21u);
  EXPECT_EQ(sc,
            "\n-----------------\nInPktsNotUsingSa :\npktCount : 0x3FFFFFF\n"
            "\n-----------------\nInOctetsDecrypted :\nbyteCount : 0xFFFFFFFF\n"
            "\n-----------------\nInPktsUnusedSA :\npktCount : 0x21\n"
            "\n-----------------\nInOctetsValidated :\nbyteCount : 0x22\n");
  // Print flag off: same record, nothing printed.
  tev_print_enabled = 0;
  // Egress values: pktCount at entry 6 and byteCount at entry 7 of the egress engine, for the same
  // SA 3.
  put(fld::MscSakStats_pktCount, 7, 2 * sa, kEg);
  put(fld::MscSakStats_byteCount, 8, 2 * sa + 1, kEg);
  macsec_tx_sa_stats a{}, b{};
  // With the flag off, the transmit SC read prints nothing but still fills the record.
  EXPECT_EQ(printed([&] { return tev_macsec_get_tx_sc_stats(0, 0, 0, sa, &a); }), "");
  EXPECT_EQ(tev_macsec_get_tx_sa_stats(0, 0, 0, sa, &b), ERR_ASIC_SW_OK);
  EXPECT_EQ(a.outPktsEncrypted, 7u);
  EXPECT_EQ(a.outOctetsProtected, 8u);
  // For egress, the SA reader and the SC reader give byte-identical records.
  EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
  // The second field read of MscIngSakStats fails, so only the first counter is read before the
  // error comes back.
  kelfault::fail_nth("asic_reg_field_read", reg::MscIngSakStats, 2, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_macsec_get_rx_sa_stats(0, 0, 0, sa, &s), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(s.inPktsDelayed, 0x10u);
  // inPktsOk is 0 rather than its earlier 0x11 because the reader zeroes the record before the
  // read that fails.
  EXPECT_EQ(s.inPktsOk, 0u) << "zeroed first, then the failure";
}

// For port 6 the shared port counters sit at entries 3*6+0..2 = 18..20 in both engines, and the
// ingress-only pair at entries 12 and 13.
TEST_F(MacsecStats, PortCountersAndClears) {
  const u32 port = 6;
  for (u32 k = 0; k < 3; ++k) {
    put(fld::MscPortStats_pktCountLo, 0x100 + k, 3 * port + k, kIn);
    put(fld::MscPortStats_pktCountLo, 0x200 + k, 3 * port + k, kEg);
  }
  put(fld::MscIngPortStats_pktCountLo, 0x300, 2 * port, kIn);
  put(fld::MscIngPortStats_pktCountLo, 0xFFFFFFFF, 2 * port + 1, kIn);
  macsec_port_stats s;
  // Every slot starts at 0xABCD, so the slots the reader never writes (0 and 5) can be told apart
  // from real counts.
  for (u64& v : s.slot) v = 0xABCD;
  EXPECT_EQ(tev_macsec_get_global_stats(0, 0, port, &s), ERR_ASIC_SW_OK);
  // Layout traced: slots 1 and 2 hold ingress entries 18 and 19, slot 3 holds ingress-port entry
  // 13 (0xFFFFFFFF) ahead of slot 4 with entry 12 (0x300), slot 6 holds ingress entry 20, and
  // slots 7 to 9 hold egress entries 18 to 20.
  EXPECT_EQ(std::vector<u64>(s.slot, s.slot + 10),
            (std::vector<u64>{0xABCD, 0x100, 0x101, 0xFFFFFFFF, 0x300, 0xABCD, 0x102, 0x200, 0x201, 0x202}));
  using W = std::vector<kelfault::entry_write>;
  // Each row pairs a direction with the exact writes a clear must make: direction 0 clears the
  // three egress entries, and direction 1 clears the three ingress entries plus the two
  // ingress-port entries.
  const struct {
    u32 direction;
    W writes;
  } rows[] = {
      {0, W{wrote(reg::MscPortStats, kEg, 18), wrote(reg::MscPortStats, kEg, 19),
            wrote(reg::MscPortStats, kEg, 20)}},
      {1, W{wrote(reg::MscPortStats, kIn, 18), wrote(reg::MscPortStats, kIn, 19),
            wrote(reg::MscPortStats, kIn, 20), wrote(reg::MscIngPortStats, kIn, 12),
            wrote(reg::MscIngPortStats, kIn, 13)}},
  };
  for (const auto& r : rows) {
    watch();
    EXPECT_EQ(tev_macsec_clear_port_stats(0, 0, port, r.direction), ERR_ASIC_SW_OK);
    // Vector equality checks both the set of writes and their order.
    EXPECT_EQ(kelfault::writes(), r.writes);
  }
  // After the ingress clear, the 0xFFFFFFFF put in entry 13 reads back as zero.
  EXPECT_EQ(get(fld::MscIngPortStats_pktCountLo, 2 * port + 1, kIn), 0u);
  EXPECT_EQ(tev_macsec_get_global_stats(0, 0, port, nullptr), ERR_ASIC_SW_NULL_PARAM);
}

TEST_F(MacsecStats, IngressShowGolden) {
  // Values are spread over the control, port, TCAM, replay and SA tables so that each block of the
  // show has something other than zero to print.
  put(fld::MscCtl_mscEnable, 1, 0, kIn);
  // Port 40 prints as 0x28 in the header and in the port block.
  put(fld::MscCtl_portEnable1, 1u << 8, 0, kIn);  // port 40
  put(fld::MscPortCtl_validateFramesStrict, 1, 40, kIn);
  put(fld::MscPortCtl_descPortSakIdx, 5, 40, kIn);
  put(fld::MscIngPortReplayTable_replayWindow, 0x20, 40, kIn);
  // The TCAM print derives value = Y and mask = X | Y: sciLo X 0xFFFFFFFF with Y 0 prints value 0
  // and mask 0xFFFFFFFF, and portIdx X 0x7A with Y 0x05 prints value 0x5 and mask 0x7F.
  put(fld::MscIngSakTcam_sciLo_X, 0xFFFFFFFF, 9, kIn);
  put(fld::MscIngSakTcam_portIdx_X, 0x7A, 9, kIn);
  put(fld::MscIngSakTcam_portIdx_Y, 0x05, 9, kIn);
  put(fld::MscIngSakReplayTable_lowestPn, 0x31, 9, kIn);
  put(fld::MscPktNumTable_nextPn, 0x32, 9, kIn);
  put(fld::MscSakAd_inUse, 1, 9, kIn);
  put(fld::MscSakAd_defaultSciLo, 0x5C1, 9, kIn);
  // Words 8 to 15 of SA entry 9 hold distinct values, so any key word that leaked would show up in
  // the text.
  for (u32 w = 8; w < 16; ++w) poke(reg::MscSakAd, 9, w, 0x6B657900 + w, kIn);  // key words
  // The hash subkey words get distinct values too; in the golden text they appear only as
  // asterisks.
  for (u32 w = 0; w < 8; ++w) poke(reg::MscHashSubkeyTable, 9, w, 0x68736B00 + w, kIn);
  tev_print_enabled = 1;
  const std::string text = printed([] { return tev_macsec_ingress_cfg_show(0, 0, 40, 9); });
  // The golden text is compared whole, spacing and label spelling included, so any change to a
  // print format must be made here as well.
  const std::string want =
      "\nAsic Port Id : 0x28\nAsic Num     : 0x0"
      "\nMSCCTL_IDX :\nasic_num    : 0x0\nportEnable2 : 0x0\nportEnable1 : 0x100\nportEnable0 : 0x0\n"
      "mscEnable   : 0x1\n"
      "\nReading  MSCPORTCTL_IDX :\nasic_num       : 0x0\nport_index     : 0x28\ninSc1Es1Check  : 0x0\n"
      "inSc1Scb1Check : 0x0\ninV1Check      : 0x0\ninPn0Check     : 0x0\ninSlGt47Check  : 0x0\n"
      "inE0C1Check    : 0x0\ne1C0Bypass     : 0x0\nmacSecHdrIdx   : 0x0\ndescPresent    : 0x0\n"
      "descTciE       : 0x0\ndescPortSakIdx : 0x5\nreplayProtect  : 0x0\nvalidateFramesCheck : 0x0\n"
      "validateFrameStrict : 0x1\n"
      "MscIngPortReplayTable replayWindow : 0x20\n"
      "\n MEM_MSCINGSAKTCAM_IDX :\nasic_num : 0x0\nindex : 0x9\n"
      "sciLo_X       : 0xFFFFFFFF\t sciLo_Y      : 0x0\nsciLo_value   : 0x0\t sciLo_mask   : 0xFFFFFFFF\n"
      "sciHi_X       : 0x0\t sciHi_Y      : 0x0\nsciHi_value   : 0x0\t sciHi_mask   : 0x0\n"
      "macDaLo_X     : 0x0\t macDaLo_Y    : 0x0\nmacDaLo_value : 0x0\t macDaLo_mask : 0x0\n"
      "macDaHi_X     : 0x0\t macDaHi_Y    : 0x0\nmacDaHi_value : 0x0\t macDaHi_mask : 0x0\n"
      "macSaLo_X     : 0x0\t macSaLo_Y    : 0x0\nmacSaLo_value : 0x0\t macSaLo_mask : 0x0\n"
      "macSaHi_X     : 0x0\t macSaHi_Y    : 0x0\nmacSaHi_value : 0x0\t macSaHi_mask : 0x0\n"
      "an_X          : 0x0\n an_Y         : 0x0\nan_value      : 0x0\n an_mask      : 0x0\n"
      "tci_X         : 0x0\n tci_Y        : 0x0\ntci_value     : 0x0\n tci_mask     : 0x0\n"
      "portIdx_X     : 0x7A\n portIdx_Y    : 0x5\nportIdx_value : 0x5\n portIdx_mask : 0x7F\n"
      "MscIngSakReplayTable LowestPn : 0x31\n"
      "\n MscPktNumTable nextPn : 0x32"
      " MEM_MSCSAKAD_IDX Ingress Tcam:\nasic_num : 0x0\nbcam_index  : 0x9\n"
      "cipherKey7  : ********\ncipherKey6  : ********\ncipherKey5  : ********\ncipherKey4  : ********\n"
      "cipherKey3  : ********\ncipherKey2  : ********\ncipherKey1  : ********\ncipherKey0  : ********\n"
      "defaultSciLo: 0x5C1\ndefaultSciHi: 0x0\nconfOffset  : 0x0\nportSakIdx  : 0x0\ninUse       : 0x1\n"
      "bypass      : 0x0\naes256Mode  : 0x0\n"
      " MEM_MSCHASHSUBKEYTABLE_IDX :\nasic_num     : 0x0\nindex        : 0x9\n"
      "hashSubkey23 : ********\nhashSubkey22 : ********\nhashSubkey21 : ********\nhashSubkey20 : ********\n"
      "hashSubkey13 : ********\nhashSubkey12 : ********\nhashSubkey11 : ********\nhashSubKey10 : ********\n";
  EXPECT_EQ(text, want);
  // A failing block ends the show; the blocks before stay printed.
  kelfault::fail_nth("asic_reg_read", reg::MscIngSakTcam, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  // The first TCAM register read fails, so the show returns that error in place of success.
  const std::string cut =
      printed([] { return tev_macsec_ingress_cfg_show(0, 0, 40, 9); }, ERR_ASIC_HW_DEVICE_ACCESS);
  // The cut text must equal the golden text up to, but not including, the TCAM block header.
  EXPECT_EQ(cut, want.substr(0, want.find("\n MEM_MSCINGSAKTCAM_IDX")));
  tev_print_enabled = 0;
  // With the flag off the show prints nothing and still returns success.
  EXPECT_EQ(printed([] { return tev_macsec_ingress_cfg_show(0, 0, 40, 9); }), "");
}

// The egress show reads the egress engine throughout, its SA entry included,
// and answers for every SA index.
TEST_F(MacsecStats, EgressShowReadsTheEgressEngine) {
  // Index 300 prints as 0x12C in each egress block.
  const u32 index = 300;  // beyond the port tables
  put(fld::MscEgrSakBcam_portIdx, 3, index, kEg);
  put(fld::MscEgrSakBcam_portSakIdx, 2, index, kEg);
  put(fld::MscEgrTciAnTable_tci, 0x2C, index, kEg);
  put(fld::MscPktNumTable_nextPn, 0x44, index, kEg);
  // Egress and ingress SA entries get different portSakIdx values (2 and 7), so the printed 0x2
  // shows which engine the SA block came from.
  put(fld::MscSakAd_portSakIdx, 2, index, kEg);
  put(fld::MscSakAd_portSakIdx, 7, index, kIn);
  // Key words go into both engines, so a key leak through either would be caught.
  for (u8 t : {kIn, kEg})
    for (u32 w = 8; w < 16; ++w) poke(reg::MscSakAd, index, w, 0x6B657900 + w, t);
  tev_print_enabled = 1;
  const std::string text = printed([&] { return tev_macsec_egress_cfg_show(0, 0, 3, index); });
  EXPECT_NE(
      text.find(
          " MEM_MSCEGRSAKBCAM_IDX :\nasic_num : 0x0\nbcam_index : 0x12C\nportSakIdx: 0x2\nportIdx : 0x3\n"),
      std::string::npos);
  EXPECT_NE(text.find(" MEM_MSCEGRTCIANTABLE_IDX :\nasic_num : 0x0\nbcam_index : 0x12C\nan: 0x0\ntci : 0x2C\n"
                      "replacePktTciAn : 0x0\n"),
            std::string::npos);
  EXPECT_NE(text.find("MEM_MSCPKTNUMTABLE_IDX:\nasic_num : 0x0\nbcam_index : 0x12C\nnextPn : 0x44\n"),
            std::string::npos);
  EXPECT_NE(text.find("portSakIdx  : 0x2\n"), std::string::npos) << "the egress SA";
  // The search strings are the hex prefix shared by every poked key word, in upper and lower case;
  // finding neither means no key word was printed.
  EXPECT_EQ(text.find("6B6579"), std::string::npos);
  EXPECT_EQ(text.find("6b6579"), std::string::npos);
  // The show must read RweMacsecPortConfig through neither the register reader nor the field
  // reader.
  EXPECT_EQ(kelfault::calls("asic_reg_read", reg::RweMacsecPortConfig) +
                kelfault::calls("asic_reg_field_read", reg::RweMacsecPortConfig),
            0u);
}

}  // namespace
