// MACsec engine: instances and sizes, port frame checks, port enables and
// disables, ICV insertion and the queue manager's default tables.
#include "macsec_fixture.h"

namespace {

// Fixture for the MACsec engine calls; it adds nothing to the shared MACsec fixture.
class MacsecEngine : public Macsec {};

TEST_F(MacsecEngine, InstancesSizesAndFixedAnswers) {
  // The last argument picks the instance: 0 gives 1 and 1 gives 0.
  EXPECT_EQ(tev_macsec_get_msc_inst_id(0, 3, 0, 0), 1u);
  EXPECT_EQ(tev_macsec_get_msc_inst_id(0, 3, 0, 1), 0u);
  u8 lo = 9, hi = 9;
  // For argument 0 the lowest and highest TLA instance are both 1.
  tev_macsec_get_min_max_msc_tla_inst_id(&lo, &hi, 0);
  EXPECT_EQ(lo, 1);
  EXPECT_EQ(hi, 1);
  u32 n = 0;
  // The entry and port limits are the entry counts of the SA table and the port control table.
  EXPECT_EQ(tev_get_macsec_max_entries(0, &n), ERR_ASIC_SW_OK);
  EXPECT_EQ(n, geometry(reg::MscSakAd).numEntries);
  EXPECT_EQ(tev_get_macsec_max_ports(&n), ERR_ASIC_SW_OK);
  EXPECT_EQ(n, geometry(reg::MscPortCtl).numEntries);
  EXPECT_EQ(tev_get_macsec_max_ports(nullptr), ERR_ASIC_SW_NULL_PARAM);
  // A failed entry-count query passes its status through and leaves n unchanged.
  kelfault::fail_nth("asic_get_reg_num_entries", reg::MscPortCtl, 1, ERR_ASIC_SW_REG_INVALID);
  n = 7;
  EXPECT_EQ(tev_get_macsec_max_ports(&n), ERR_ASIC_SW_REG_INVALID);
  EXPECT_EQ(n, 7u) << "written only on success";

  macsec_port_capability cap{};
  u32 supported = 0;
  EXPECT_EQ(tev_macsec_get_port_capability(&cap, &supported), ERR_ASIC_SW_OK);
  // The seventeen capability words are fixed answers, not read from hardware.
  const u32 want[17] = {1, 1, 1, 1, 1, 1, 0, 4, 255, 0xFFFFFFFF, 16, 8, 8, 16, 16, 1, 1};
  EXPECT_TRUE(std::equal(std::begin(want), std::end(want), cap.word));
  EXPECT_EQ(supported, 1u);
  EXPECT_EQ(tev_macsec_get_port_capability(nullptr, &supported), ERR_ASIC_SW_NULL_PARAM);
  u32 mode = 5;
  EXPECT_EQ(tev_macsec_supervisor_mode(&mode), ERR_ASIC_SW_OK);
  EXPECT_EQ(mode, 0u);
  EXPECT_EQ(tev_macsec_is_fss_macsec_supported(&supported), ERR_ASIC_SW_OK);
  EXPECT_EQ(supported, kVariant == variant::VN ? 0u : 1u) << "no front-side-stacking MACsec in VN";
  watch();
  // Both answers come without any register access: the device enable succeeds and the platform
  // query reports the feature unsupported.
  EXPECT_EQ(tev_macsec_get_dev_enable(0, 0, 0, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev_macsec_platform_sup(0, 0, 0, 0), ERR_ASIC_SW_UNSUPPORTED_FEATURE);
  EXPECT_EQ(accesses_logged(), 0u);
}

// Ingress takes all fourteen checks; egress six, the other eight keep their
// register values; the replay window goes to the same instance either way.
TEST_F(MacsecEngine, PortConfigurationPerDirection) {
  // Only the replay window 0x40 and descriptor index 5 are nonzero; every check is 0, so each
  // written check field shows as cleared bits in the all-ones start word.
  const macsec_port_config cfg{.replayWindow = 0x40,
                               .validateFramesStrict = 0,
                               .validateFramesCheck = 0,
                               .replayProtect = 0,
                               .descPortSakIdx = 5,
                               .descTciE = 0,
                               .descPresent = 0,
                               .macSecHdrIdx = 0,
                               .e1C0Bypass = 0,
                               .inE0C1Check = 0,
                               .inSlGt47Check = 0,
                               .inPn0Check = 0,
                               .inV1Check = 0,
                               .inSc1Scb1Check = 0,
                               .inSc1Es1Check = 0};
  // The two expected words differ only in their low twelve bits, 0xC80 against 0xFFF: ingress
  // clears check bits that egress leaves at one.
  const struct {
    macsec_direction direction;
    u8 inst;
    u32 word;  // MscPortCtl entry 9 after the write, from all ones
  } rows[] = {
      {1, kIn, 0x0EC5CC80},  // bits outside the fields kept
      {0, kEg, 0x0EC5CFFF},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.direction);
    // Entry 9 of both engines starts at 0x3FFFFFFF so a write to the wrong engine would show.
    poke(reg::MscPortCtl, 9, 0, 0x3FFFFFFF, r.inst);
    poke(reg::MscPortCtl, 9, 0, 0x3FFFFFFF, r.inst ^ 1);
    macsec_port_config c = cfg;
    EXPECT_EQ(tev_macsec_config_port(0, 0, 9, &c, r.direction), ERR_ASIC_SW_OK);
    EXPECT_EQ(word(reg::MscPortCtl, 9, 0, r.inst), r.word);
    EXPECT_EQ(get(fld::MscIngPortReplayTable_replayWindow, 9, r.inst), 0x40u);
    EXPECT_EQ(word(reg::MscPortCtl, 9, 0, r.inst ^ 1), 0x3FFFFFFFu) << "the other engine untouched";
    // A value too wide for its field: nothing is written, in either direction.
    c.descPortSakIdx = 64;
    watch();
    EXPECT_EQ(tev_macsec_config_port(0, 0, 9, &c, r.direction), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
    EXPECT_EQ(kelfault::calls("asic_reg_write") + kelfault::calls("asic_reg_field_write"), 0u);
    EXPECT_EQ(tev_macsec_config_port(0, 0, 9, nullptr, r.direction), ERR_ASIC_SW_NULL_PARAM);
    // The port entry is read before it is written, so a failed read returns its status with no
    // write made.
    kelfault::fail_nth("asic_reg_read", reg::MscPortCtl, 1, ERR_ASIC_HW_DEVICE_ACCESS);
    EXPECT_EQ(tev_macsec_config_port(0, 0, 9, &c, r.direction), ERR_ASIC_HW_DEVICE_ACCESS);
    EXPECT_EQ(kelfault::calls("asic_reg_write") + kelfault::calls("asic_reg_field_write"), 0u);
  }
}

TEST_F(MacsecEngine, PortEnableOrsBitsIntoOneEngine) {
  // Ingress starts with 0x5 and 0x81 so the new bits can be seen to be ORed in.
  put(fld::MscCtl_portEnable0, 0x5, 0, kIn);
  put(fld::MscCtl_portEnable2, 0x81, 0, kIn);
  const macsec_port_enable_bits bits{
      .mscEnable = 1, .portEnable2Bits = 0x40, .portEnable1Bits = 0, .portEnable0Bits = 0};
  watch();
  // Direction 1 reaches the ingress engine: 0x81 | 0x40 = 0xC1, portEnable0 keeps 0x5, and RWE
  // port 70 gets 2.
  EXPECT_EQ(tev_macsec_port_enable(0, 0, 1, &bits, 70), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::MscCtl_portEnable2, 0, kIn), 0xC1u);
  EXPECT_EQ(get(fld::MscCtl_portEnable0, 0, kIn), 0x5u);
  EXPECT_EQ(get(fld::MscCtl_mscEnable, 0, kIn), 1u);
  EXPECT_EQ(entry(reg::MscCtl, 0, kEg), std::vector<u32>(4, 0)) << "egress engine untouched";
  EXPECT_EQ(word(reg::RweMacsecPortConfig, 70), 2u);
  // Exactly two entry writes happen, in order: ingress MscCtl entry 0, then RWE entry 70. The
  // mscEnable bit is set by a separate single field write.
  EXPECT_EQ(kelfault::writes(), (std::vector<kelfault::entry_write>{wrote(reg::MscCtl, kIn, 0),
                                                                    wrote(reg::RweMacsecPortConfig, 0, 70)}));
  EXPECT_EQ(kelfault::calls("asic_reg_field_write", reg::MscCtl), 1u) << "mscEnable written once more";
  // Direction 0 reaches the egress engine.
  const macsec_port_enable_bits low{
      .mscEnable = 1, .portEnable2Bits = 0, .portEnable1Bits = 0x100, .portEnable0Bits = 0x8};
  // Direction 0 reaches the egress engine, which started at zero, so the bits appear as given.
  EXPECT_EQ(tev_macsec_port_enable(0, 0, 0, &low, 40), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::MscCtl_portEnable1, 0, kEg), 0x100u);
  EXPECT_EQ(get(fld::MscCtl_portEnable0, 0, kEg), 0x8u);
  // Failures end the sequence.
  for (const char* op : {"asic_reg_read", "asic_reg_write", "asic_reg_field_write"}) {
    SCOPED_TRACE(op);
    watch();
    // Any failed MscCtl read, write or field write ends the call before the RWE port mode is
    // written.
    kelfault::fail_nth(op, reg::MscCtl, 1, ERR_ASIC_HW_DEVICE_ACCESS);
    EXPECT_EQ(tev_macsec_port_enable(0, 0, 1, &bits, 70), ERR_ASIC_HW_DEVICE_ACCESS);
    EXPECT_EQ(kelfault::calls("asic_reg_write", reg::RweMacsecPortConfig), 0u);
  }
  EXPECT_EQ(tev_macsec_port_enable(0, 0, 1, nullptr, 70), ERR_ASIC_SW_NULL_PARAM);
}

// Each engine keeps its own enables when a port is turned off.
TEST_F(MacsecEngine, PortDisableMasksEachEngine) {
  // Each engine gets different enables so the masking can be traced per engine. Port 3 starts in
  // RWE mode 2.
  put(fld::MscCtl_mscEnable, 1, 0, kEg);
  put(fld::MscCtl_portEnable0, 0x9, 0, kIn);
  put(fld::MscCtl_portEnable0, 0x6, 0, kEg);
  put(fld::MscCtl_portEnable2, 0x3, 0, kEg);
  put(fld::RweMacsecPortConfig_modePort, 2, 3);
  const macsec_port_enable_bits masks{
      .mscEnable = 0, .portEnable2Bits = 0xFF, .portEnable1Bits = kAllOnes, .portEnable0Bits = ~0x8u};
  // ANDing ~0x8 turns ingress 0x9 into 0x1, while egress 0x6 has no bit 3 to lose. A mscEnable
  // mask of 0 leaves the egress enable at 1, and port 3's RWE mode becomes 0.
  EXPECT_EQ(tev_macsec_port_disable(0, 0, &masks, 3), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::MscCtl_portEnable0, 0, kIn), 0x1u);
  EXPECT_EQ(get(fld::MscCtl_portEnable0, 0, kEg), 0x6u) << "egress enables kept";
  EXPECT_EQ(get(fld::MscCtl_portEnable2, 0, kEg), 0x3u);
  EXPECT_EQ(get(fld::MscCtl_mscEnable, 0, kEg), 1u);
  EXPECT_EQ(get(fld::RweMacsecPortConfig_modePort, 3), 0u);
  watch();
  // Failing the second MscCtl write returns that status before the RWE entry is written.
  kelfault::fail_nth("asic_reg_write", reg::MscCtl, 2, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_macsec_port_disable(0, 0, &masks, 3), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(kelfault::calls("asic_reg_write", reg::RweMacsecPortConfig), 0u);
  EXPECT_EQ(tev_macsec_port_disable(0, 0, nullptr, 3), ERR_ASIC_SW_NULL_PARAM);
}

TEST_F(MacsecEngine, IcvInsertionAndRweMode) {
  // The register starts at 1; writing 0 stores 0 and still sets the RWE adjust flag.
  poke(reg::EpfDisableICVInsertion, 0, 0, 1);
  EXPECT_EQ(tev_macsec_set_epf_disable_icv_insertion(0, 0, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(word(reg::EpfDisableICVInsertion), 0u);
  EXPECT_EQ(get(fld::RweConfig_adjustForIcvDisable), 1u) << "set for value 0 too";
  watch();
  // A failed ICV register write returns at once, so the RWE config field is never written.
  kelfault::fail_nth("asic_reg_write", reg::EpfDisableICVInsertion, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_macsec_set_epf_disable_icv_insertion(0, 0, 1), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(kelfault::calls("asic_reg_field_write"), 0u);
  EXPECT_EQ(tev_macsec_Rwe_config_port(0, 0, 71, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(word(reg::RweMacsecPortConfig, 71), 1u);
  // The entry count itself is out of bounds; the last valid port is count - 1.
  EXPECT_EQ(tev_macsec_Rwe_config_port(0, 0, geometry(reg::RweMacsecPortConfig).numEntries, 1),
            ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
}

TEST_F(MacsecEngine, QueueManagerDefaultsReachEveryEngine) {
  EXPECT_EQ(tev_qim_config_msc_port_ctl_config(0), ERR_ASIC_SW_OK);
  // corners_hold checks the table's corner entries in every engine for the given default word.
  EXPECT_TRUE(corners_hold(reg::MscPortCtl, 0x3100003F));
  EXPECT_EQ(tev_qim_config_msc_egr_tci_an_table(0), ERR_ASIC_SW_OK);
  EXPECT_TRUE(corners_hold(reg::MscEgrTciAnTable, 0x10C));
  EXPECT_EQ(tev_qim_config_msc_port_replay_table(0), ERR_ASIC_SW_OK);
  EXPECT_TRUE(corners_hold(reg::MscIngPortReplayTable, 1));
  // The SAK replay table is poisoned with 0 first, so the defaults can be seen written: word 1
  // becomes 1 and word 0 becomes 0.
  poison(reg::MscIngSakReplayTable, 0);
  EXPECT_EQ(tev_qim_config_msc_sak_replay_table(0), ERR_ASIC_SW_OK);
  corners(reg::MscIngSakReplayTable, [&](u8 t, u16, u32 e) {
    EXPECT_EQ(word(reg::MscIngSakReplayTable, e, 1, t), 1u);
    EXPECT_EQ(word(reg::MscIngSakReplayTable, e, 0, t), 0u);
  });
  watch();
  EXPECT_EQ(tev_qim_config_msc_pkt_num_table(0), ERR_ASIC_SW_OK);
  // The packet-number default covers the whole table with a single field write.
  EXPECT_EQ(kelfault::calls("asic_reg_field_write"), 1u) << "one write for the whole table";
  corners(reg::MscPktNumTable, [&](u8 t, u16, u32 e) { EXPECT_EQ(word(reg::MscPktNumTable, e, 1, t), 1u); });
  // The enable is set in both the ingress and egress engines.
  EXPECT_EQ(tev_qim_set_msc_enable(0), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::MscCtl_mscEnable, 0, kIn), 1u);
  EXPECT_EQ(get(fld::MscCtl_mscEnable, 0, kEg), 1u);
  // A failed entry does not stop the others.
  poison(reg::MscPortCtl, 0);
  // After the first write fails, egress entry 0 keeps the poisoned 0 while the last entry still
  // gets the default, so the loop runs on and returns the failure at the end.
  kelfault::fail_nth("asic_reg_write", reg::MscPortCtl, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_qim_config_msc_port_ctl_config(0), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(word(reg::MscPortCtl, 0, 0, kEg), 0u) << "entry 0 failed";
  EXPECT_EQ(word(reg::MscPortCtl, geometry(reg::MscPortCtl).numEntries - 1, 0, kEg), 0x3100003Fu);
  // The third field write fails, yet the count of field writes equals the table's entry count, so
  // every later entry is still written.
  kelfault::fail_nth("asic_reg_field_write", reg::MscIngPortReplayTable, 3, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_qim_config_msc_port_replay_table(0), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(kelfault::calls("asic_reg_field_write", reg::MscIngPortReplayTable),
            geometry(reg::MscIngPortReplayTable).numEntries)
      << "every entry written after the failure";
}

}  // namespace
