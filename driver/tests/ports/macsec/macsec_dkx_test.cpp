// MACsec on stacking-link ports: port enable and disable, transmit and
// receive channels with the FIPS derivation in its order.
#include "macsec_fixture.h"

namespace {

// Fixture that adds a key-record builder and a FIPS hook driving the two-pass derivation.
class MacsecDkx : public Macsec {
 protected:
  // Builds an in-use AES-256 key for the given port SA index, with cipher key words 0xC0DE0000 + i
  // and salt 0x5A, so the SA entry words can be recognised.
  static macsec_key_info key(u8 port_sa) {
    macsec_key_info k{};
    k.aes256Mode = 1;
    k.inUse = 1;
    k.portSakIdx = port_sa;
    k.confOffset = 0;
    k.defaultSciHi = 0x1;
    k.defaultSciLo = 0x2;
    for (u32 i = 0; i < 8; ++i) k.cipherKey[i] = 0xC0DE0000 + i;
    k.saltLo = 0x5A;
    return k;
  }
  // The block "computes": go after a zero input gives H in the input block,
  // go with H loaded gives R in the hash result.
  void play_fips(u8 tla) {
    // The hook sees each write of that instance's execute register. Writes with bit 0 clear pass
    // through, and a go write fills four words; the written value is returned unchanged either
    // way.
    zemsim_test::on_write(addr(reg::MscFipsExe, tla), [this, tla](u32, u32 value, u32) {
      if (!(value & 1)) return value;
      // Input-block word 0 tells the two go writes apart: it is zero before the first go and
      // 0x4400 after it.
      const bool second = word(reg::MscFipsInputBlock, 0, 0, tla) != 0;
      for (u32 w = 0; w < 4; ++w)
        poke(second ? reg::MscFipsHashResult : reg::MscFipsInputBlock, 0, w, (second ? 0x8800 : 0x4400) + w,
             tla);
      return value;
    });
  }
};

TEST_F(MacsecDkx, PortEnableKeepsTheEgressDescriptorIndex) {
  // Port 3's egress descriptor SA index is preset to 9, so the enable can be seen to keep it and
  // copy it back into cfg over the 1 passed in.
  put(fld::MscPortCtl_descPortSakIdx, 9, 3, kEg);
  macsec_port_config cfg{};
  cfg.descPortSakIdx = 1;
  cfg.replayWindow = 4;
  const macsec_desc_ctl desc{0x00F0, 0x000F};
  const macsec_desc_version ver{0x1, 0x2, 0x8};
  EXPECT_EQ(tev_macsec_dkx_port_enable(0, 0, 3, &cfg, &desc, &ver, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(cfg.descPortSakIdx, 9u);
  EXPECT_EQ(get(fld::MscPortCtl_descPortSakIdx, 3, kEg), 9u);
  // With last argument 0 the egress engine is written, and port 3 is bit 3 of portEnable0: 0x8.
  EXPECT_EQ(get(fld::MscCtl_portEnable0, 0, kEg), 0x8u);
  EXPECT_EQ(get(fld::MscCtl_mscEnable, 0, kEg), 1u);
  // The descriptor control word packs the first value in the high half: 0x00F0 << 16 | 0x000F.
  EXPECT_EQ(word(reg::MscDescCtl, 0, 0, kEg), 0x00F0000Fu);
  // The version entry is a zero word followed by the record's three values.
  EXPECT_EQ(entry(reg::MscDescVersion, 0, kEg), (std::vector<u32>{0, 0x1, 0x2, 0x8}));
  EXPECT_EQ(get(fld::RweMacsecPortConfig_modePort, 3), 1u);
  // Port 64: bit 0 of portEnable2; disabling it clears just that bit in both engines.
  put(fld::MscCtl_portEnable2, 0x80, 0, kIn);
  put(fld::MscCtl_portEnable1, 0xFFFFFFFF, 0, kIn);
  // The last argument 1 reaches the ingress engine, where bit 0 is ORed into the preset 0x80.
  EXPECT_EQ(tev_macsec_dkx_port_enable(0, 0, 64, &cfg, &desc, &ver, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::MscCtl_portEnable2, 0, kIn), 0x81u);
  put(fld::MscCtl_portEnable2, 0xFF, 0, kEg);
  // Disabling clears only bit 0 in each engine (ingress 0x81 to 0x80, egress 0xFF to 0xFE), leaves
  // the other enable words alone and sets port 64's RWE mode to 0.
  EXPECT_EQ(tev_macsec_dkx_port_disable(0, 0, 64), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::MscCtl_portEnable2, 0, kIn), 0x80u);
  EXPECT_EQ(get(fld::MscCtl_portEnable2, 0, kEg), 0xFEu);
  EXPECT_EQ(get(fld::MscCtl_portEnable1, 0, kIn), 0xFFFFFFFFu);
  EXPECT_EQ(get(fld::MscCtl_portEnable0, 0, kEg), 0x8u);
  EXPECT_EQ(get(fld::RweMacsecPortConfig_modePort, 64), 0u);
  // Descriptor values too wide: both written, the failure reported, no RWE mode.
  const macsec_desc_version wide{0x100, 0, 0};
  watch();
  EXPECT_EQ(tev_macsec_dkx_port_enable(0, 0, 5, &cfg, &desc, &wide, 1), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(kelfault::calls("asic_reg_write", reg::MscDescVersion), 1u);
  EXPECT_EQ(kelfault::calls("asic_reg_write", reg::RweMacsecPortConfig), 0u);
  EXPECT_EQ(tev_macsec_dkx_port_enable(0, 0, 5, &cfg, nullptr, &ver, 1), ERR_ASIC_SW_NULL_PARAM);
}

TEST_F(MacsecDkx, TransmitChannel) {
  // On the egress instance the derivation yields H = 0x4400..0x4403 and R = 0x8800..0x8803.
  play_fips(kEg);
  // Entry 10 is filled with ones so the SA words can be seen to be built from zero, not merged.
  fill(reg::MscSakAd, 10, kEg, 0xFFFFFFFF);
  const macsec_key_info k = key(2);
  watch();
  EXPECT_EQ(tev_macsec_dkx_program_tx_channel(0, 0, 3, 10, &k, 0), ERR_ASIC_SW_OK);
  // The BCAM entry links SA 10 to port 3 and port SA 2, and port 3's descriptor index follows the
  // key's port SA index.
  EXPECT_EQ(get(fld::MscEgrSakBcam_portIdx, 10, kEg), 3u);
  EXPECT_EQ(get(fld::MscEgrSakBcam_portSakIdx, 10, kEg), 2u);
  EXPECT_EQ(get(fld::MscPortCtl_descPortSakIdx, 3, kEg), 2u);
  const std::vector<u32> sa = entry(reg::MscSakAd, 10, kEg);
  EXPECT_EQ(sa[2], (1u << 28) | (1u << 24) | (1u << 16) | (2u << 8)) << "built from zero, XPN on";
  EXPECT_EQ(sa[5], 0x5Au);
  EXPECT_EQ(sa[8], 0xC0DE0000u);
  // The hash subkey entry holds H in its first four words and R in the last four.
  EXPECT_EQ(entry(reg::MscHashSubkeyTable, 10, kEg),
            (std::vector<u32>{0x4400, 0x4401, 0x4402, 0x4403, 0x8800, 0x8801, 0x8802, 0x8803}));
  EXPECT_EQ(entry(reg::MscPktNumTable, 10, kEg), (std::vector<u32>{0, 1}));
  // The FIPS block is loaded, started and read in this order.
  std::vector<u16> fips;
  // With the table writes removed, only the FIPS register order remains; the control register is
  // written once per pass.
  for (u16 r : kelfault::written_regs())
    if (r != reg::MscSakAd && r != reg::MscHashSubkeyTable && r != reg::MscPktNumTable &&
        r != reg::MscEgrSakBcam)
      fips.push_back(r);
  EXPECT_EQ(fips, (std::vector<u16>{reg::MscFipsCtl, reg::MscFipsCipherKey, reg::MscFipsCounterBlock,
                                    reg::MscFipsCounter, reg::MscFipsInputBlock, reg::MscFipsInputBlockPad,
                                    reg::MscFipsCtl, reg::MscFipsInputBlock, reg::MscFipsHashSubkey,
                                    reg::MscFipsHashResult}));
  EXPECT_EQ(kelfault::calls("asic_reg_field_write", reg::MscFipsExe), 2u);
  // A failed derivation leaves the SA entry written and stops there.
  watch();
  // Failing the first go returns that status. The SA entry was already the first write and the
  // BCAM entry is never written, so the SA entry comes before the derivation and the BCAM after
  // it.
  kelfault::fail_nth("asic_reg_field_write", reg::MscFipsExe, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_macsec_dkx_program_tx_channel(0, 0, 3, 10, &k, 0), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(kelfault::written_regs().front(), reg::MscSakAd);
  EXPECT_EQ(kelfault::calls("asic_reg_write", reg::MscEgrSakBcam), 0u);
  EXPECT_EQ(tev_macsec_dkx_program_tx_channel(0, 0, 3, 10, nullptr, 0), ERR_ASIC_SW_NULL_PARAM);
}

TEST_F(MacsecDkx, ReceiveChannelMatch) {
  play_fips(kIn);
  const macsec_key_info k = key(1);
  macsec_dkx_rx_match m{};
  m.an = 1;
  m.anMask = 3;
  // Words 8..15 of a TCAM entry hold match values and words 0..7 the value XORed with its mask. AN
  // 1 lands in word 10 and 1 ^ 3 = 2 in word 2.
  EXPECT_EQ(tev_macsec_dkx_program_rx_channel(0, 0, 0, 20, &k, &m, 1), ERR_ASIC_SW_OK);
  std::vector<u32> want(16, 0);
  want[2] = 0x2;
  want[10] = 0x1;
  EXPECT_EQ(entry(reg::MscIngSakTcam, 20, kIn), want);
  EXPECT_EQ(entry(reg::MscIngSakReplayTable, 20, kIn), (std::vector<u32>{0, 1}));
  // The receive path also sets the replay entry to {0, 1} and XPN mode in ingress SA entry 20.
  EXPECT_EQ(get(fld::MscSakAd_xpnMode, 20, kIn), 1u);
  // Words 0 and 1 and the high bits of word 2 keep their value and mask; the
  // MAC words come from the record.
  poke(reg::MscIngSakTcam, 21, 0, 0xF0, kIn);
  poke(reg::MscIngSakTcam, 21, 8, 0x0F, kIn);
  poke(reg::MscIngSakTcam, 21, 2, 0xFFFF8000, kIn);
  m = macsec_dkx_rx_match{};
  m.port = 70;
  m.portMask = 0x7F;
  m.macSaLo = 0x1234;
  m.macSaLoMask = 0xFFFF;
  m.macDaHi = 0xABCD;
  m.macDaHiMask = 0xFFFF;
  // Port 70 sits at bit 8 of word 10. Word 2 keeps 0xFFFF8000 and takes (0x46 ^ 0x7F) << 8 =
  // 0x3900. SA low and DA high pack into word 12 as 0x1234ABCD, and the full masks make word 4 its
  // complement.
  EXPECT_EQ(tev_macsec_dkx_program_rx_channel(0, 0, 0, 21, &k, &m, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(word(reg::MscIngSakTcam, 21, 0, kIn), 0xF0u);
  EXPECT_EQ(word(reg::MscIngSakTcam, 21, 8, kIn), 0x0Fu);
  EXPECT_EQ(word(reg::MscIngSakTcam, 21, 10, kIn), 70u << 8);
  EXPECT_EQ(word(reg::MscIngSakTcam, 21, 2, kIn), 0xFFFF8000u | ((70u ^ 0x7F) << 8));
  EXPECT_EQ(word(reg::MscIngSakTcam, 21, 12, kIn), 0x1234ABCDu);
  EXPECT_EQ(word(reg::MscIngSakTcam, 21, 4, kIn), ~0x1234ABCDu) << "compared bits";
  EXPECT_EQ(tev_macsec_dkx_program_rx_channel(0, 0, 0, 21, &k, nullptr, 1), ERR_ASIC_SW_NULL_PARAM);
}

}  // namespace
