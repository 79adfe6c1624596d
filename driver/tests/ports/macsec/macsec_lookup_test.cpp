// MACsec lookup entries: the X/Y rule and its conversions, the CAM
// initialisation, ingress and egress installs, release and the in-use test.
#include <cstring>

#include "macsec_fixture.h"
#include "selva.h"
#include "selva_test.h"

namespace {

class MacsecLookup : public Macsec {
 protected:
  // Runs selva_test_reset before the port fixture's own teardown, as the tests here arm
  // selva_test_fail_nth and count live selva allocations.
  void TearDown() override {
    selva_test_reset();
    Macsec::TearDown();
  }
};

TEST_F(MacsecLookup, XyRuleBothWays) {
  const u32 value = 0xA5, mask = 0xF0;
  u32 x = 0, y = 0;
  // The buffers are handled as bytes, so length 4 covers one u32: 0xA5 under mask 0xF0 gives X
  // 0x55 and Y 0xA5. That is, X is value XOR mask (0xA5 ^ 0xF0) and Y is the value itself.
  EXPECT_EQ(_tev_macsec_convert_to_XY(reinterpret_cast<const u8*>(&value), reinterpret_cast<const u8*>(&mask),
                                      4, reinterpret_cast<u8*>(&x), reinterpret_cast<u8*>(&y)),
            ERR_ASIC_SW_OK);
  EXPECT_EQ(x, 0x55u);
  EXPECT_EQ(y, 0xA5u);
  u32 v = 0, m = 0;
  // Converting back yields the original pair: the mask is X XOR Y (0x55 ^ 0xA5 = 0xF0) and the
  // value is Y.
  EXPECT_EQ(_tev_macsec_convert_from_XY(&x, &y, 4, &v, &m), ERR_ASIC_SW_OK);
  EXPECT_EQ(v, 0xA5u);
  EXPECT_EQ(m, 0xF0u);
  // Length 3: one word converted, three bytes copied.
  const u8 vb[4] = {0x01, 0x02, 0x03, 0x04}, mb[4] = {0xFF, 0xFF, 0xFF, 0xFF};
  // The outputs start filled with 0xEE, so the untouched fourth byte shows that the length bounds
  // the bytes written.
  u8 xb[4] = {0xEE, 0xEE, 0xEE, 0xEE}, yb[4] = {0xEE, 0xEE, 0xEE, 0xEE};
  EXPECT_EQ(_tev_macsec_convert_to_XY(vb, mb, 3, xb, yb), ERR_ASIC_SW_OK);
  // The mask is all ones here, so each X byte is the value XOR 0xFF: 0x01 becomes 0xFE.
  EXPECT_EQ(std::vector<u8>(xb, xb + 4), (std::vector<u8>{0xFE, 0xFD, 0xFC, 0xEE}));
  EXPECT_EQ(std::vector<u8>(yb, yb + 4), (std::vector<u8>{0x01, 0x02, 0x03, 0xEE}));
  // Above 64 bytes: refused by all four, nothing touched.
  u32 big[17] = {};
  EXPECT_EQ(_tev_macsec_convert_to_XY(vb, mb, 65, xb, yb), ERR_ASIC_SW_INVALID_PARAM);
  // xb[0] still holds 0xFE from the length-3 call, so the refused call wrote nothing.
  EXPECT_EQ(xb[0], 0xFE);
  // big has 17 words, which is 68 bytes, so a 65-byte length would fit in it; the refusal comes
  // from the 64-byte limit alone.
  EXPECT_EQ(_tev_macsec_convert_from_XY(big, big, 65, big, big), ERR_ASIC_SW_INVALID_PARAM);
  // This form takes the length first and the four buffers after it.
  EXPECT_EQ(macsec_convert_from_xy(65, big, big, big, big), ERR_ASIC_SW_INVALID_PARAM);
  macsec_xy_state state{};
  state.length = 0x10041;  // low 16 bits: 65
  u32 *xs = nullptr, *ys = nullptr;
  // Only the low 16 bits of length are read, so 0x10041 counts as 65 and is refused; xs staying
  // null shows no buffer was handed out.
  EXPECT_EQ(macsec_convert_to_xy(&state, &xs, &ys), ERR_ASIC_SW_INVALID_PARAM);
  EXPECT_EQ(xs, nullptr);
}

TEST_F(MacsecLookup, ConversionBuffersAreTheCallersOrNone) {
  macsec_xy_state state{};
  // Six bytes fill word 0 and the low half of word 1, so two words of X and Y come back.
  state.length = 0x10006;  // only the low 16 bits count
  state.mode = 0;
  state.value[0] = 0x0F;
  state.mask[0] = 0xFF;
  // Byte 5 is the second byte of word 1, so its 0x80 shows as 0x8000 in x[1] on a little-endian
  // host.
  state.mask[5] = 0x80;
  // This is the baseline of outstanding selva allocations, taken before the call makes its
  // buffers.
  const long live = selva_test_live_count();
  u32 *x = nullptr, *y = nullptr;
  ASSERT_EQ(macsec_convert_to_xy(&state, &x, &y), ERR_ASIC_SW_OK);
  EXPECT_EQ(x[0], 0xF0u);  // mask AND NOT value
  EXPECT_EQ(y[0], 0x0Fu);
  EXPECT_EQ(x[1], 0x8000u);
  // X and Y are two new allocations handed to the caller, who must free both; the test does so
  // with __selva_free.
  EXPECT_EQ(selva_test_live_count(), live + 2);
  __selva_free(x, SELVA_SITE);
  __selva_free(y, SELVA_SITE);
  // nth 1 fails the first allocation. nth 2 fails the second after the first succeeded, so the
  // unchanged live count shows the first buffer is released before the error returns, and both
  // pointers stay null.
  for (unsigned nth : {1u, 2u}) {
    SCOPED_TRACE(nth);
    selva_test_fail_nth(nth);
    x = y = nullptr;
    EXPECT_EQ(macsec_convert_to_xy(&state, &x, &y), ERR_ASIC_SW_MEM_ALLOC_FAILED);
    EXPECT_EQ(x, nullptr);
    EXPECT_EQ(y, nullptr);
    EXPECT_EQ(selva_test_live_count(), live) << "nothing leaked";
    u8 xb[4], yb[4];
    selva_test_fail_nth(nth);
    // The array form allocates internally as well: failing either of its first two allocations
    // returns MEM_ALLOC_FAILED and leaves the live count at the baseline.
    EXPECT_EQ(_tev_macsec_convert_to_XY(state.value, state.mask, 4, xb, yb), ERR_ASIC_SW_MEM_ALLOC_FAILED);
    EXPECT_EQ(selva_test_live_count(), live);
  }
}

TEST_F(MacsecLookup, CamInitFreesOneIndexAndSetsTheDefaults) {
  // TCAM entry 5: an and SCI fields in use, the port bound.
  put(fld::MscIngSakTcam_an_X, 1, 5, kIn);
  put(fld::MscIngSakTcam_an_Y, 2, 5, kIn);
  put(fld::MscIngSakTcam_sciLo_X, 0x1234, 5, kIn);
  put(fld::MscIngSakTcam_portIdx_X, 0x7A, 5, kIn);
  put(fld::MscIngSakTcam_portIdx_Y, 0x05, 5, kIn);
  // These are port-enable bits on both engines, which init is expected to overwrite.
  put(fld::MscCtl_portEnable0, 0xFF, 0, kIn);
  put(fld::MscCtl_portEnable1, 0xFF, 0, kEg);
  put(fld::MscEgrSakBcam_portSakIdx, 9, 5, kEg);
  EXPECT_EQ(tev_macsec_init_cams(0, 0, 5), ERR_ASIC_SW_OK);
  // Only the port fields of the TCAM entry are reset, both halves to 127; the an and SCI fields
  // planted above keep their values.
  EXPECT_EQ(get(fld::MscIngSakTcam_portIdx_X, 5, kIn), 127u);
  EXPECT_EQ(get(fld::MscIngSakTcam_portIdx_Y, 5, kIn), 127u);
  EXPECT_EQ(get(fld::MscIngSakTcam_an_X, 5, kIn), 1u);
  EXPECT_EQ(get(fld::MscIngSakTcam_an_Y, 5, kIn), 2u);
  EXPECT_EQ(get(fld::MscIngSakTcam_sciLo_X, 5, kIn), 0x1234u);
  // The egress BCAM entry gets port 127 and portSakIdx 0, dropping the planted 9.
  EXPECT_EQ(get(fld::MscEgrSakBcam_portIdx, 5, kEg), 127u);
  EXPECT_EQ(get(fld::MscEgrSakBcam_portSakIdx, 5, kEg), 0u);
  // The whole control entry is replaced on each engine: the 0xFF port-enable bits are gone, and
  // only 0x100 in word 1 remains.
  for (u8 t : {kIn, kEg})
    EXPECT_EQ(entry(reg::MscCtl, 0, t), (std::vector<u32>{0, 0x100, 0, 0})) << unsigned{t};
  // Both egress PN notify thresholds, the XPN high one and the plain one, come out as 0xC0000000.
  EXPECT_EQ(get(fld::MscPnNotifyCtlXpn_threshHi, 0, kEg), 0xC0000000u);
  EXPECT_EQ(get(fld::MscPnNotifyCtl_thresh, 0, kEg), 0xC0000000u);
  EXPECT_EQ(get(fld::RweConfig_fdFormatCarriesMacSec), 1u);
  watch();
  // Failing the first TCAM read makes init return the error with no register written at all, so
  // that read comes before every write.
  kelfault::fail_nth("asic_reg_read", reg::MscIngSakTcam, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_macsec_init_cams(0, 0, 5), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(writes_logged(), 0u);
}

TEST_F(MacsecLookup, IngressTciInstallOnAFreshEntry) {
  ASSERT_EQ(tev_macsec_init_cams(0, 0, 12), ERR_ASIC_SW_OK);
  // The last argument of the install, 40, names this egress TCI entry; its tci 0x2C is copied into
  // rec.tci.
  put(fld::MscEgrTciAnTable_tci, 0x2C, 40, kEg);
  // These are stale values that a fresh install must clear.
  put(fld::MscIngSakTcam_macSaHi_X, 0xFFFF, 12, kIn);
  put(fld::MscIngXpnRecovTable_lowestPnBit31, 1, 12, kIn);
  macsec_rx_lookup_info rec{};
  rec.port = 5;
  rec.an = 2;
  rec.aes256Mode = 1;
  rec.xpnMode = 1;
  watch();
  EXPECT_EQ(tev_macsec_add_rx_lookup_info(0, 0, 12, 0, 0x33, &rec, 40), ERR_ASIC_SW_OK);
  EXPECT_EQ(rec.tci, 0x2Cu);
  // The low 15 bits of word 2 are those of word 10 with every bit inverted (0x05B2 ^ 0x7FFF =
  // 0x7A4D), which is what the XOR rule gives for an all-ones mask.
  EXPECT_EQ(word(reg::MscIngSakTcam, 12, 2, kIn) & 0x7FFF, 0x7A4Du);
  EXPECT_EQ(word(reg::MscIngSakTcam, 12, 10, kIn) & 0x7FFF, 0x05B2u);
  // These six words of the TCAM entry are cleared by the install.
  for (u32 w : {3u, 4u, 5u, 11u, 12u, 13u}) EXPECT_EQ(word(reg::MscIngSakTcam, 12, w, kIn), 0u) << w;
  // The TCI install sets the next packet number to 1, while the SCI install below keeps it.
  EXPECT_EQ(get(fld::MscPktNumTable_nextPn, 12, kIn), 1u);
  // The fifth argument, 0x33, becomes the replay table's lowest packet number for entry 12.
  EXPECT_EQ(get(fld::MscIngSakReplayTable_lowestPn, 12, kIn), 0x33u);
  // The planted bit 31 of the XPN recovery entry is cleared.
  EXPECT_EQ(get(fld::MscIngXpnRecovTable_lowestPnBit31, 12, kIn), 0u);
  EXPECT_EQ(get(fld::MscSakAd_aes256Mode, 12, kIn), 1u);
  EXPECT_EQ(get(fld::MscSakAd_xpnMode, 12, kIn), 1u);
  // The port goes in last, after the whole entry.
  const auto log = zemsim_test::logged_writes();
  ASSERT_GE(log.size(), 2u);
  // Addresses are the entry base plus 4 bytes per word: the second-to-last write goes to word 2
  // and the last to word 10.
  EXPECT_EQ(log[log.size() - 2].address, addr(reg::MscIngSakTcam, kIn, 0, 12) + 4 * 2);
  EXPECT_EQ(log.back().address, addr(reg::MscIngSakTcam, kIn, 0, 12) + 4 * 10);
  u8 valid = 0;
  // A completed install makes entry 12 report as in use.
  EXPECT_EQ(tev_macsec_is_lookup_info_valid(0, 0, 0, 1, 12, 2, &valid), ERR_ASIC_SW_OK);
  EXPECT_EQ(valid, 1);
  // Freed: not in use any more, and valid is left unwritten.
  EXPECT_EQ(tev_macsec_lookup_free_resource(0, 0, 0, 12, 1), ERR_ASIC_SW_OK);
  valid = 9;
  EXPECT_EQ(tev_macsec_is_lookup_info_valid(0, 0, 0, 1, 12, 2, &valid), ERR_ASIC_SW_OK);
  // Callers must preset valid, since for an entry that is not in use the call leaves it as it was.
  EXPECT_EQ(valid, 9);
  EXPECT_EQ(tev_macsec_add_rx_lookup_info(0, 0, 12, 0, 1, nullptr, 40), ERR_ASIC_SW_NULL_PARAM);
}

TEST_F(MacsecLookup, IngressSciInstallSetsThePortChecks) {
  // Port 7 starts with replay protection and PN-0 checking on, and entry 3 with packet number
  // 0x99.
  ASSERT_EQ(tev_macsec_init_cams(0, 0, 3), ERR_ASIC_SW_OK);
  put(fld::MscPortCtl_replayProtect, 1, 7, kIn);
  put(fld::MscPortCtl_inPn0Check, 1, 7, kIn);
  put(fld::MscPktNumTable_nextPn, 0x99, 3, kIn);
  macsec_rx_lookup_info rec{};
  rec.port = 7;
  rec.matchSci = 1;
  rec.confOffset = 30;
  rec.sciHi = 0x00AABBCC;
  rec.sciLo = 0xDDEE0001;
  rec.portFlags = 0x09;
  rec.xpnMode = 1;
  rec.replayWindow = 64;
  // portFlags 0x09 sets validateFramesCheck and validateFramesStrict and clears the planted
  // replayProtect and inPn0Check. The flags therefore replace the port's bits rather than add to
  // them, and the resulting values are copied back into rec.
  EXPECT_EQ(tev_macsec_add_rx_lookup_info(0, 0, 3, 0, 1, &rec, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::MscPortCtl_validateFramesCheck, 7, kIn), 1u);
  EXPECT_EQ(get(fld::MscPortCtl_validateFramesStrict, 7, kIn), 1u);
  EXPECT_EQ(get(fld::MscPortCtl_replayProtect, 7, kIn), 0u);
  EXPECT_EQ(get(fld::MscPortCtl_inPn0Check, 7, kIn), 0u);
  EXPECT_EQ(rec.validateFramesCheck, 1u);
  EXPECT_EQ(rec.replayProtect, 0u);
  // replayWindow 64 goes into the port's replay entry, number 7.
  EXPECT_EQ(get(fld::MscIngPortReplayTable_replayWindow, 7, kIn), 64u);
  EXPECT_EQ(get(fld::MscSakAd_confOffset, 3, kIn), 30u);
  EXPECT_EQ(get(fld::MscIngSakTcam_sciHi_Y, 3, kIn), 0x00AABBCCu);
  // The SCI is matched exactly: Y holds the value and X its bitwise inverse.
  EXPECT_EQ(get(fld::MscIngSakTcam_sciHi_X, 3, kIn), ~0x00AABBCCu);
  EXPECT_EQ(get(fld::MscIngSakTcam_sciLo_Y, 3, kIn), 0xDDEE0001u);
  EXPECT_EQ(get(fld::MscPktNumTable_nextPn, 3, kIn), 0x99u) << "SCI mode keeps the packet number";
  u8 valid = 0;
  EXPECT_EQ(tev_macsec_is_lookup_info_valid(0, 0, 0, 1, 3, 0, &valid), ERR_ASIC_SW_OK);
  EXPECT_EQ(valid, 0) << "a freed entry stays free";
}

TEST_F(MacsecLookup, EgressInstalls) {
  ASSERT_EQ(tev_macsec_init_cams(0, 0, 8), ERR_ASIC_SW_OK);
  // This value is planted to show that a binding install without tciWrite leaves confOffset alone.
  put(fld::MscSakAd_confOffset, 1, 8, kEg);
  macsec_tx_lookup_info bind{};
  bind.portIdx = 17;
  bind.portSakIdx = 4;
  bind.nextPn = 0x100;
  bind.nextPnHi = 0x2;
  bind.replacePktTciAn = 1;
  bind.an = 3;
  bind.aes256Mode = 1;
  bind.xpnMode = 1;
  EXPECT_EQ(tev_macsec_add_tx_lookup_info(0, 0, 8, &bind), ERR_ASIC_SW_OK);
  // The BCAM word puts the port above portSakIdx: (17 << 8) | 4 = 0x1104.
  EXPECT_EQ(word(reg::MscEgrSakBcam, 8, 0, kEg), (17u << 8) | 4u);
  // replacePktTciAn together with an 3 gives the word 0x103.
  EXPECT_EQ(word(reg::MscEgrTciAnTable, 8, 0, kEg), 0x103u);
  // The packet-number entry lists nextPnHi before nextPn.
  EXPECT_EQ(entry(reg::MscPktNumTable, 8, kEg), (std::vector<u32>{0x2, 0x100}));
  EXPECT_EQ(get(fld::MscSakAd_aes256Mode, 8, kEg), 1u);
  EXPECT_EQ(get(fld::MscSakAd_confOffset, 8, kEg), 1u) << "offset only with tciWrite";
  u8 valid = 0;
  EXPECT_EQ(tev_macsec_is_lookup_info_valid(0, 0, 0, 0, 8, 0, &valid), ERR_ASIC_SW_OK);
  EXPECT_EQ(valid, 1);

  // Tag bits from the flags; the binding is left free and the packet number alone.
  const struct {
    // Bit 0x20 of the old tci survives (0x3F becomes 0x20 with no flags), while the low five bits
    // follow the flags alone (0x13 becomes 0x04 under flags 0x08).
    u32 flags;
    u8 before, after;
  } rows[] = {{0x0F, 0x00, 0x1F}, {0x00, 0x3F, 0x20}, {0x01, 0x00, 0x03}, {0x08, 0x13, 0x04}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.flags);
    put(fld::MscEgrTciAnTable_tci, r.before, 9, kEg);
    put(fld::MscPktNumTable_nextPn, 0x55, 9, kEg);
    macsec_tx_lookup_info tag{};
    tag.portIdx = 3;
    tag.tciWrite = 1;
    tag.confOffset = 50;
    tag.tciFlags = r.flags;
    EXPECT_EQ(tev_macsec_add_tx_lookup_info(0, 0, 9, &tag), ERR_ASIC_SW_OK);
    EXPECT_EQ(tag.tci, r.after);
    EXPECT_EQ(get(fld::MscEgrTciAnTable_tci, 9, kEg), r.after);
    // The record is written back with the free values 127 and 63, which also fill the BCAM word as
    // (127 << 8) | 63.
    EXPECT_EQ(tag.portIdx, 127);
    EXPECT_EQ(tag.portSakIdx, 63);
    EXPECT_EQ(word(reg::MscEgrSakBcam, 9, 0, kEg), (127u << 8) | 63u);
    EXPECT_EQ(get(fld::MscPktNumTable_nextPn, 9, kEg), 0x55u);
    // With tciWrite set, the record's confOffset 50 is written.
    EXPECT_EQ(get(fld::MscSakAd_confOffset, 9, kEg), 50u);
  }
  // The binding and the tag entry are read before anything of the SA is
  // written, and written back tag first, binding last.
  watch();
  ASSERT_EQ(tev_macsec_add_tx_lookup_info(0, 0, 8, &bind), ERR_ASIC_SW_OK);
  EXPECT_EQ(access_steps({{'B', reg::MscEgrSakBcam, 8, kEg}, {'T', reg::MscEgrTciAnTable, 8, kEg}}),
            "rBrTwTwB");
  // Release of the egress binding.
  EXPECT_EQ(tev_macsec_lookup_free_resource(0, 0, 0, 8, 0), ERR_ASIC_SW_OK);
  // Releasing the binding leaves the same free word that a tag install writes: port 127 over
  // portSakIdx 63.
  EXPECT_EQ(word(reg::MscEgrSakBcam, 8, 0, kEg), (127u << 8) | 63u);
  // A failed read of the binding writes nothing.
  watch();
  kelfault::fail_nth("asic_reg_read", reg::MscEgrTciAnTable, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_macsec_add_tx_lookup_info(0, 0, 8, &bind), ERR_ASIC_HW_DEVICE_ACCESS);
  // The packet-number entry is written before the tag entry is read, so it is the only register
  // written when that read fails.
  EXPECT_EQ(kelfault::written_regs(), std::vector<u16>{reg::MscPktNumTable});
  // A null record is refused.
  EXPECT_EQ(tev_macsec_add_tx_lookup_info(0, 0, 8, nullptr), ERR_ASIC_SW_NULL_PARAM);
}

}  // namespace
