// MACsec secure associations and the FIPS test block: key install with the
// hash-subkey derivation, SA resets and release, packet numbers, the
// threshold readers and the FIPS register accessors.
#include <cstring>

#include "macsec_fixture.h"

namespace {

class MacsecSa : public Macsec {
 protected:
  // The FIPS block of an engine "computes" R: a write of go puts R into the
  // hash result, as the hardware would.
  void play_fips(u8 tla, const u32 (&r)[4]) {
    // The hook watches writes to this engine's MscFipsExe; a value with bit 0 set fills the four
    // hash-result words with r, which the key install then copies into the subkey table.
    zemsim_test::on_write(addr(reg::MscFipsExe, tla), [this, tla, r](u32, u32 value, u32) {
      if (value & 1)
        for (u32 w = 0; w < 4; ++w) poke(reg::MscFipsHashResult, 0, w, r[w], tla);
      return value;
    });
  }
  // Every word differs, so each value can be traced to the word of the SA entry it lands in.
  static macsec_key_info key() {
    macsec_key_info k{};
    k.aes256Mode = 1;
    k.bypass = 1;
    k.inUse = 1;
    k.portSakIdx = 9;
    k.confOffset = 30;
    k.defaultSciHi = 0x00112233;
    k.defaultSciLo = 0x44550001;
    for (u32 i = 0; i < 8; ++i) k.cipherKey[i] = 0xC0DE0000 + i;
    for (u32 i = 0; i < 4; ++i) k.block[i] = 0xB10C0000 + i;
    k.ssciXorSaltHi = 0x5A17;
    k.saltMid = 0x5A18;
    k.saltLo = 0x5A19;
    return k;
  }
};

TEST_F(MacsecSa, KeyInstallReachesOnlyTheDirectionsEngine) {
  const u32 r[4] = {0xAAAA0000, 0xAAAA0001, 0xAAAA0002, 0xAAAA0003};
  // Only the egress block answers with r; the ingress block has no hook and returns zeros later.
  play_fips(kEg, r);
  put(fld::MscSakAd_confOffset, 7, 7, kEg);
  put(fld::MscSakAd_xpnMode, 1, 7, kEg);
  // The subkey entry is filled with ones, so a partly written entry would show.
  fill(reg::MscHashSubkeyTable, 7, kEg, 0xFFFFFFFF);
  const macsec_key_info k = key();
  watch();
  // Direction 0 sends every write to the egress engine; the SA entry is written first and the
  // subkey entry last.
  EXPECT_EQ(tev_macsec_add_key_info(0, 0, 3, 7, 0, &k), ERR_ASIC_SW_OK);
  for (const auto& w : kelfault::writes()) EXPECT_EQ(w.tla, kEg) << w.reg;
  EXPECT_EQ(kelfault::writes().front(), wrote(reg::MscSakAd, kEg, 7));
  EXPECT_EQ(kelfault::writes().back(), wrote(reg::MscHashSubkeyTable, kEg, 7));
  const std::vector<u32> sa = entry(reg::MscSakAd, 7, kEg);
  // Word 2 keeps the planted confOffset 7 rather than the record's 30, holds portSakIdx 9 shifted
  // by 8, and leaves the planted xpnMode in place.
  EXPECT_EQ(sa[2], (1u << 28) | (1u << 20) | (1u << 16) | (9u << 8) | 7u)
      << "aes256Mode, confOffset, xpnMode kept";
  // Words 3 to 15 take the salts, the default SCI and the eight cipher-key words, in the record's
  // order.
  EXPECT_EQ(std::vector<u32>(sa.begin() + 3, sa.begin() + 16),
            (std::vector<u32>{0x5A17, 0x5A18, 0x5A19, 0x00112233, 0x44550001, 0xC0DE0000, 0xC0DE0001,
                              0xC0DE0002, 0xC0DE0003, 0xC0DE0004, 0xC0DE0005, 0xC0DE0006, 0xC0DE0007}));
  // The subkey entry is the record's block followed by the four words the FIPS block returned.
  EXPECT_EQ(entry(reg::MscHashSubkeyTable, 7, kEg),
            (std::vector<u32>{0xB10C0000, 0xB10C0001, 0xB10C0002, 0xB10C0003, 0xAAAA0000, 0xAAAA0001,
                              0xAAAA0002, 0xAAAA0003}));
  // The FIPS block is loaded with the record's block as both hash subkey and input block, plus the
  // cipher key and AES-256 mode.
  EXPECT_EQ(get(fld::MscFipsCtl_aes256Mode, 0, kEg), 1u);
  EXPECT_EQ(entry(reg::MscFipsHashSubkey, 0, kEg), std::vector<u32>(k.block, k.block + 4));
  EXPECT_EQ(entry(reg::MscFipsInputBlock, 0, kEg), std::vector<u32>(k.block, k.block + 4));
  EXPECT_EQ(entry(reg::MscFipsCipherKey, 0, kEg), std::vector<u32>(k.cipherKey, k.cipherKey + 8));
  // The ingress SA entry stays all zero.
  EXPECT_EQ(entry(reg::MscSakAd, 7, kIn), std::vector<u32>(16, 0));
  // The block returning zeros still leaves the first value from the record.
  zemsim_test::on_write(addr(reg::MscFipsExe, kIn), nullptr);
  // Direction 1 targets the ingress engine.
  EXPECT_EQ(tev_macsec_add_key_info(0, 0, 3, 7, 1, &k), ERR_ASIC_SW_OK);
  EXPECT_EQ(entry(reg::MscHashSubkeyTable, 7, kIn),
            (std::vector<u32>{0xB10C0000, 0xB10C0001, 0xB10C0002, 0xB10C0003, 0, 0, 0, 0}));
  EXPECT_EQ(tev_macsec_add_key_info(0, 0, 3, 7, 1, nullptr), ERR_ASIC_SW_NULL_PARAM);
}

TEST_F(MacsecSa, KeyInstallFailures) {
  const macsec_key_info k = key();
  const struct {
    const char* op;
    u16 reg;
    tev_status status;
    bool sa_written;
  } rows[] = {
      {"asic_reg_read", reg::MscSakAd, ERR_ASIC_HW_DEVICE_ACCESS, false},
      {"asic_reg_field_write", reg::MscFipsExe, ERR_ASIC_HW_DEVICE_ACCESS, true},
      {"asic_reg_read", reg::MscFipsHashResult, ERR_ASIC_HW_DEVICE_ACCESS, true},
      {"asic_reg_write", reg::MscFipsCipherKey, ERR_ASIC_HW_DEVICE_ACCESS, true},
  };
  // Failing the SA read stops before any SA write, while failures in the FIPS steps come after the
  // SA entry was written once. In no row is the subkey table written, since it is the final step.
  for (const auto& r : rows) {
    SCOPED_TRACE(r.reg);
    watch();
    kelfault::fail_nth(r.op, r.reg, 1, r.status);
    EXPECT_EQ(tev_macsec_add_key_info(0, 0, 0, 4, 0, &k), r.status);
    EXPECT_EQ(kelfault::calls("asic_reg_write", reg::MscSakAd), r.sa_written ? 1u : 0u);
    EXPECT_EQ(kelfault::calls("asic_reg_write", reg::MscHashSubkeyTable), 0u);
  }
  // A field value too wide is reported after the entry is written.
  macsec_key_info wide = k;
  // portSakIdx 64 is too wide for its field. The error comes only after the SA entry is written,
  // and no FIPS or subkey register is written.
  wide.portSakIdx = 64;
  watch();
  EXPECT_EQ(tev_macsec_add_key_info(0, 0, 0, 4, 0, &wide), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(kelfault::written_regs(), std::vector<u16>{reg::MscSakAd});
}

TEST_F(MacsecSa, ResetsFreesAndCounterClears) {
  using W = std::vector<kelfault::entry_write>;
  // Each row names an operation, its direction (1 ingress, 0 egress) and the exact writes for SA
  // 6: the SA entries at index 6, SakStats at 2 × 6 and 2 × 6 + 1, and the ingress SA stats at 4 ×
  // 6 through 4 × 6 + 3.
  const struct {
    const char* name;
    tev_status (*op)(u32 sa, u32 direction);
    u32 direction;
    W writes;
  } rows[] = {
      {"init ingress", [](u32 sa, u32 d) { return tev_macsec_init_adj_resource(0, 0, sa, d); }, 1,
       W{wrote(reg::MscSakAd, kIn, 6), wrote(reg::MscHashSubkeyTable, kIn, 6),
         wrote(reg::MscPktNumTable, kIn, 6), wrote(reg::MscSakStats, kIn, 12),
         wrote(reg::MscSakStats, kIn, 13), wrote(reg::MscIngSakReplayTable, kIn, 6),
         wrote(reg::MscIngSakStats, kIn, 24), wrote(reg::MscIngSakStats, kIn, 25),
         wrote(reg::MscIngSakStats, kIn, 26), wrote(reg::MscIngSakStats, kIn, 27)}},
      {"init egress", [](u32 sa, u32 d) { return tev_macsec_init_adj_resource(0, 0, sa, d); }, 0,
       W{wrote(reg::MscEgrTciAnTable, kEg, 6)}},
      {"free ingress", [](u32 sa, u32 d) { return tev_macsec_adj_free_resource(0, 0, 0, sa, d); }, 1,
       W{wrote(reg::MscSakAd, kIn, 6), wrote(reg::MscHashSubkeyTable, kIn, 6),
         wrote(reg::MscPktNumTable, kIn, 6), wrote(reg::MscSakStats, kIn, 12),
         wrote(reg::MscSakStats, kIn, 13), wrote(reg::MscIngSakReplayTable, kIn, 6),
         wrote(reg::MscIngSakStats, kIn, 24), wrote(reg::MscIngSakStats, kIn, 25),
         wrote(reg::MscIngSakStats, kIn, 26), wrote(reg::MscIngSakStats, kIn, 27)}},
      {"free egress", [](u32 sa, u32 d) { return tev_macsec_adj_free_resource(0, 0, 0, sa, d); }, 0,
       W{wrote(reg::MscSakAd, kEg, 6), wrote(reg::MscHashSubkeyTable, kEg, 6),
         wrote(reg::MscPktNumTable, kEg, 6), wrote(reg::MscSakStats, kEg, 12),
         wrote(reg::MscSakStats, kEg, 13), wrote(reg::MscEgrTciAnTable, kEg, 6)}},
      {"clear ingress", [](u32 sa, u32 d) { return tev_macsec_clear_sak_stats(0, 0, sa, 0, d); }, 1,
       W{wrote(reg::MscSakStats, kIn, 12), wrote(reg::MscSakStats, kIn, 13),
         wrote(reg::MscIngSakStats, kIn, 24), wrote(reg::MscIngSakStats, kIn, 25),
         wrote(reg::MscIngSakStats, kIn, 26), wrote(reg::MscIngSakStats, kIn, 27)}},
      {"clear egress", [](u32 sa, u32 d) { return tev_macsec_clear_sak_stats(0, 0, sa, 0, d); }, 0,
       W{wrote(reg::MscSakStats, kEg, 12), wrote(reg::MscSakStats, kEg, 13)}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    // Entries start filled with 0x5EED, so the zeroing of each one is visible.
    for (const auto& w : r.writes) fill(w.reg, w.entry, w.tla, 0x5EED);
    watch();
    EXPECT_EQ(r.op(6, r.direction), ERR_ASIC_SW_OK);
    // The writes must match in both content and order.
    EXPECT_EQ(kelfault::writes(), r.writes);
    for (const auto& w : r.writes)
      EXPECT_EQ(entry(w.reg, w.entry, w.tla), std::vector<u32>(words(w.reg), 0)) << w.reg;
    // The first failing write ends the operation.
    watch();
    // Failing the first listed write makes the operation stop after that single attempt.
    kelfault::fail_nth("asic_reg_write", r.writes.front().reg, 1, ERR_ASIC_HW_DEVICE_ACCESS);
    EXPECT_EQ(r.op(6, r.direction), ERR_ASIC_HW_DEVICE_ACCESS);
    EXPECT_EQ(kelfault::writes().size(), 1u);
    // An SA whose counter entries would wrap round onto another SA's.
    watch();
    // In 32 bits, 4 × 0x80000003 wraps to 12 and 2 × 0x80000003 to 6, which are SA 3's counter
    // entries, so the SA is refused before any write.
    EXPECT_EQ(r.op(0x80000003, r.direction), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
    EXPECT_EQ(zemsim_test::logged_writes().size(), 0u);
  }
  // Reset and release write both SA counter entries before testing them.
  for (auto op : {+[] { return tev_macsec_init_adj_resource(0, 0, 6, 1); },
                  +[] { return tev_macsec_adj_free_resource(0, 0, 0, 6, 0); }}) {
    // The unary plus turns each captureless lambda into a plain function pointer so both fit one
    // list. Failing the first SakStats write still leaves two SakStats writes made, with SakStats
    // the last register touched.
    watch();
    kelfault::fail_nth("asic_reg_write", reg::MscSakStats, 1, ERR_ASIC_HW_DEVICE_ACCESS);
    EXPECT_EQ(op(), ERR_ASIC_HW_DEVICE_ACCESS);
    EXPECT_EQ(kelfault::written_regs().back(), reg::MscSakStats);
    EXPECT_EQ(kelfault::calls("asic_reg_write", reg::MscSakStats), 2u);
  }
}

TEST_F(MacsecSa, XpnRaisesOnly) {
  const struct {
    u32 hi, lo;  // register
    u32 req_hi, req_lo;
    bool written;
  } rows[] = {
      {0x1, 0x0, 0x0, 0x5, false}, {0x0, 0x5, 0x1, 0x0, true},
      {0x0, 0x5, 0x0, 0x5, false}, {0x0, 0xFFFFFFFF, 0x0, 0xFFFFFFFE, false},
      {0x7, 0x4, 0x7, 0x5, true},
  };
  // The request hi:lo is written only when it is above the current value, comparing hi first. A
  // current 1:0 beats a request of 0:5. Equal values, and 0:0xFFFFFFFE against 0:0xFFFFFFFF, are
  // left alone. 7:5 above 7:4 is written.
  for (const auto& r : rows) {
    SCOPED_TRACE(r.req_lo);
    put(fld::MscPktNumTable_nextPnHi, r.hi, 11, kEg);
    put(fld::MscPktNumTable_nextPn, r.lo, 11, kEg);
    watch();
    // The call takes the low half before the high half.
    EXPECT_EQ(tev_macsec_update_xpn(0, 0, 0, 0, r.req_lo, r.req_hi, 11), ERR_ASIC_SW_OK);
    EXPECT_EQ(writes_logged() != 0, r.written);
    EXPECT_EQ(get(fld::MscPktNumTable_nextPnHi, 11, kEg), r.written ? r.req_hi : r.hi);
    EXPECT_EQ(get(fld::MscPktNumTable_nextPn, 11, kEg), r.written ? r.req_lo : r.lo);
  }
  watch();
  // Failing the second field read returns the error with nothing written, so both halves are read
  // before any compare or write.
  kelfault::fail_nth("asic_reg_field_read", reg::MscPktNumTable, 2, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_macsec_update_xpn(0, 0, 0, 0, 1, 9, 11), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(writes_logged(), 0u);
}

TEST_F(MacsecSa, NextPacketNumbers) {
  const struct {
    tev_status (*op)(u32, u32, u32, u32, macsec_sa_next_pn*);
    u8 tla;
  } rows[] = {{tev_macsec_get_tx_sa_next_pn, kEg}, {tev_macsec_get_rx_sa_next_pn, kIn}};
  for (const auto& r : rows) {
    SCOPED_TRACE(unsigned{r.tla});
    put(fld::MscSakAd_defaultSciHi, 0x01020304, 20, r.tla);
    put(fld::MscSakAd_defaultSciLo, 0x0A0B0C0D, 20, r.tla);
    put(fld::MscPktNumTable_nextPn, 0x77, 20, r.tla);
    // The an field is planted on the engine under test, 2 on egress and 3 on ingress, so each
    // getter shows it reads its own engine.
    put(fld::MscEgrTciAnTable_an, 2 + r.tla, 20, r.tla);
    macsec_sa_next_pn out{};
    EXPECT_EQ(r.op(0, 0, 20, 0, &out), ERR_ASIC_SW_OK);
    // The SCI is defaultSciHi in the upper 32 bits over defaultSciLo.
    EXPECT_EQ(out.sci, 0x010203040A0B0C0Dull);
    EXPECT_EQ(out.nextPn, 0x77u);
    EXPECT_EQ(out.an, 2u + r.tla);
    // With the second SakAd field read failing, out.sci keeps its 1, so the output is filled only
    // after the reads succeed.
    macsec_sa_next_pn untouched{1, 2, 3};
    kelfault::fail_nth("asic_reg_field_read", reg::MscSakAd, 2, ERR_ASIC_HW_DEVICE_ACCESS);
    EXPECT_EQ(r.op(0, 0, 20, 0, &untouched), ERR_ASIC_HW_DEVICE_ACCESS);
    EXPECT_EQ(untouched.sci, 1u);
    EXPECT_EQ(r.op(0, 0, 20, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
  }
  // The receive setter writes the ingress replay entry's lowest packet number, and the egress
  // engine's entry stays 0.
  EXPECT_EQ(tev_macsec_set_rx_sa_next_pn(0, 0, 0, 20, 0x1234), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::MscIngSakReplayTable_lowestPn, 20, kIn), 0x1234u);
  EXPECT_EQ(get(fld::MscIngSakReplayTable_lowestPn, 20, kEg), 0u);
}

TEST_F(MacsecSa, ThresholdReaders) {
  u32 met = 0;
  // The last argument picks the engine instance; met reads 0 while nothing is raised.
  EXPECT_EQ(tev_get_msc_interrupt_status(0, 0, &met, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(met, 0u);
  met = 5;
  EXPECT_EQ(tev_get_msc_interrupt_status(0, 0, &met, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(met, 5u) << "never cleared here";
  // The flag is planted on instance 0 only, so it shows when the last argument is 0 and not when
  // it is 1.
  plant(fld::MscExceptionInterruptA0_mscPnThreshMet, 1);  // instance 0 only
  met = 0;
  EXPECT_EQ(tev_get_msc_interrupt_status(0, 0, &met, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(met, 0u);
  EXPECT_EQ(tev_get_msc_interrupt_status(0, 0, &met, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(met, 1u);

  // All words zero: nothing reported, nothing written.
  u16 sas[32] = {};
  // With every notify word zero, count and met are left as given and no register is written.
  u8 count = 9;
  met = 7;
  watch();
  EXPECT_EQ(tev_get_msc_pn_threshold(0, 0, &met, sas, &count, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(count, 9);
  EXPECT_EQ(met, 7u);
  EXPECT_EQ(writes_logged(), 0u);
  // Only the first non-empty word is served and written back.
  put(fld::MscPnNotify_met, 0x11, 2, kEg);
  put(fld::MscPnNotify_met, 0x80000000, 3, kEg);
  watch();
  EXPECT_EQ(tev_get_msc_pn_threshold(0, 0, &met, sas, &count, 1), ERR_ASIC_SW_OK);
  // Only word 2 is served: two SAs and met 1, while word 3 is left for a later call.
  EXPECT_EQ(count, 2);
  EXPECT_EQ(met, 1u);
  EXPECT_EQ(sas[0], 64);
  EXPECT_EQ(sas[1], 68);
  const u32 word2 = addr(reg::MscPnNotify, kEg, 0, 2);
  // The one register write sends word 2's bits, 0x11, back to word 2.
  for (const auto& w : zemsim_test::logged_writes()) EXPECT_EQ(w, zemsim_test::write(word2, 0x11));
  EXPECT_NE(writes_logged(), 0u);
  // Failing the second notify read returns the error.
  kelfault::fail_nth("asic_reg_field_read", reg::MscPnNotify, 2, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_get_msc_pn_threshold(0, 0, &met, sas, &count, 1), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_get_msc_pn_threshold(0, 0, &met, nullptr, &count, 1), ERR_ASIC_SW_NULL_PARAM);
}

class MacsecFips : public Macsec {};

TEST_F(MacsecFips, ControlBytesMaskedToTheirFields) {
  // Each 0xFF byte is cut to its field: aes256Mode, encryptEn and aesUnit keep 1, and hashUnit
  // keeps 3. Instance 1 is the egress engine, so the ingress word stays 0.
  const macsec_fips_ctl ctl{0xFF, 0xFF, 0xFF, 0xFF};
  EXPECT_EQ(tev_macsec_write_MscFipsCtl(0, 0, 1, &ctl), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::MscFipsCtl_aes256Mode, 0, kEg), 1u);
  EXPECT_EQ(get(fld::MscFipsCtl_encryptEn, 0, kEg), 1u);
  EXPECT_EQ(get(fld::MscFipsCtl_hashUnit, 0, kEg), 3u);
  EXPECT_EQ(get(fld::MscFipsCtl_aesUnit, 0, kEg), 1u);
  EXPECT_EQ(word(reg::MscFipsCtl, 0, 0, kIn), 0u);
  EXPECT_EQ(tev_macsec_write_MscFipsCtl(0, 0, 1, nullptr), ERR_ASIC_SW_NULL_PARAM);
}

TEST_F(MacsecFips, WordWritersAndReaders) {
  const u32 data[8] = {0xD0, 0xD1, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6, 0xD7};
  const struct {
    tev_status (*write)(u32, u32, u32, const u32*);
    u16 reg;
    std::vector<u32> image;  // the register after writing data
  } rows[] = {
      {tev_macsec_write_MscFipsCipherKey,
       reg::MscFipsCipherKey,
       {0xD0, 0xD1, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6, 0xD7}},
      {tev_macsec_write_MscFipsCounterBlock, reg::MscFipsCounterBlock, {0x99, 0xD1, 0xD2, 0xD3}},
      {tev_macsec_write_MscFipsCounter, reg::MscFipsCounter, {0xD0}},
      {tev_macsec_write_MscFipsInputBlock, reg::MscFipsInputBlock, {0xD0, 0xD1, 0xD2, 0xD3}},
      {tev_macsec_write_MscFipsHashSubkey, reg::MscFipsHashSubkey, {0xD0, 0xD1, 0xD2, 0xD3}},
      {tev_macsec_write_MscFipsHashResult, reg::MscFipsHashResult, {0xD0, 0xD1, 0xD2, 0xD3}},
  };
  // Instance 0 writes the ingress copy while the egress copy stays zero. The counter block takes
  // data only into words 1 to 3, leaving the planted 0x99 in word 0, and the counter takes a
  // single word.
  for (const auto& r : rows) {
    SCOPED_TRACE(r.reg);
    poke(r.reg, 0, 0, 0x99, kIn);  // word 0 of the counter block has no field
    EXPECT_EQ(r.write(0, 0, 0, data), ERR_ASIC_SW_OK);
    EXPECT_EQ(entry(r.reg, 0, kIn), r.image);
    EXPECT_EQ(entry(r.reg, 0, kEg), std::vector<u32>(r.image.size(), 0));
    watch();
    // Failing the register's read stops the writer before any write, so each writer reads the
    // entry before writing it.
    kelfault::fail_nth("asic_reg_read", r.reg, 1, ERR_ASIC_HW_DEVICE_ACCESS);
    EXPECT_EQ(r.write(0, 0, 1, data), ERR_ASIC_HW_DEVICE_ACCESS);
    EXPECT_EQ(writes_logged(), 0u);
    EXPECT_EQ(r.write(0, 0, 1, nullptr), ERR_ASIC_SW_NULL_PARAM);
  }
  const u32 pad = 16;
  // 16 does not fit the pad field, so the writer returns FIELD_VAL_EXC_WIDTH.
  EXPECT_EQ(tev_macsec_write_MscFipsInputBlockPad(0, 0, 0, &pad), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  const u32 go = 1;
  EXPECT_EQ(tev_macsec_write_MscFipsExe(0, 0, 1, &go), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::MscFipsExe_go, 0, kEg), 1u);

  const struct {
    tev_status (*read)(u32, u32, u32, u32*);
    u16 reg;
  } readers[] = {{tev_macsec_read_MscFipsHashResult, reg::MscFipsHashResult},
                 {tev_macsec_read_MscFipsInputBlock, reg::MscFipsInputBlock}};
  for (const auto& r : readers) {
    SCOPED_TRACE(r.reg);
    for (u32 w = 0; w < 4; ++w) poke(r.reg, 0, w, 0xE0 + w, kEg);
    u32 out[4] = {};
    // The reader copies the four words of the egress entry in order.
    EXPECT_EQ(r.read(0, 0, 1, out), ERR_ASIC_SW_OK);
    EXPECT_EQ(std::vector<u32>(out, out + 4), (std::vector<u32>{0xE0, 0xE1, 0xE2, 0xE3}));
    // A failed read still fills the words (from a zero image) and reports the failure.
    kelfault::fail_nth("asic_reg_read", r.reg, 1, ERR_ASIC_HW_DEVICE_ACCESS);
    EXPECT_EQ(r.read(0, 0, 1, out), ERR_ASIC_HW_DEVICE_ACCESS);
    EXPECT_EQ(std::vector<u32>(out, out + 4), std::vector<u32>(4, 0));
  }
}

}  // namespace
