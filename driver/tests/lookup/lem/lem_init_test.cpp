// Logical-entity initialisation: the capability record, the clears of one LE
// (ordered writes), the table-wide presets, IGR defaults, MST and MTU presets.
#include "tev_field_fixture.h"
#include "tev_kit.h"

namespace {

// Adds nothing to FieldBringUp; the tests call watch() just before the step whose logged accesses
// they then check.
class LemInit : public FieldBringUp {};

TEST_F(LemInit, CapabilityRecord) {
  // Logging starts before both calls, so neither the null rejection nor the filled record may
  // touch a register. The register-count lookups the call makes, such as asic_get_reg_num_entries,
  // are not counted as accesses.
  watch();
  EXPECT_EQ(tev_lem_get_capability_list(nullptr), ERR_ASIC_SW_NULL_PARAM);
  lem_capability_list cap{};
  // Reserved fields are preset so the rows can prove the call leaves them alone.
  cap.reserved_5 = 0x55;
  cap.reserved_25 = 0x66;
  EXPECT_EQ(tev_lem_get_capability_list(&cap), ERR_ASIC_SW_OK);
  EXPECT_EQ(accesses_logged(), 0u);
  // Pairs of read and expected values; shared_le_top is num_shared_le − 1 (5120 − 1 = 5119), and
  // 5120 is the 4096 VLAN LEs plus the 1024 L3 LEs.
  const struct {
    const char* what;
    u32 got, want;
  } rows[] = {
      {"fixed 1", cap.fixed_1, 72},         {"group LEs", cap.num_group_le, 512},
      {"port LEs", cap.num_port_le, 256},   {"shared", cap.num_shared_le, 5120},
      {"top", cap.shared_le_top, 5119},     {"fixed 10", cap.fixed_10, 2048},
      {"VLAN LEs", cap.max_vlan_le, 4096},  {"L3 LEs", cap.max_l3if_le, 1024},
      {"top down", cap.l3if_top_down, 1},   {"fixed 14", cap.fixed_14, 1},
      {"fixed 15", cap.fixed_15, 1},        {"client hash", cap.client_hash_size, 256},
      {"fixed 17", cap.fixed_17, 0x60040},  {"fixed 18", cap.fixed_18, 0x3F0006},
      {"fixed 19", cap.fixed_19, 0x70003},  {"fixed 20", cap.fixed_20, 8},
      {"fixed 21", cap.fixed_21, 0x80200},  {"fixed 22", cap.fixed_22, 6},
      {"fixed 23", cap.fixed_23, 1},        {"valid", cap.valid, 1},
      {"reserved 5", cap.reserved_5, 0x55}, {"reserved 25", cap.reserved_25, 0x66},
  };
  // The row name goes into the failure message, so a mismatch points at its field.
  for (const auto& r : rows) EXPECT_EQ(r.got, r.want) << r.what;
  // valid is written last and only on success.
  lem_capability_list failed{};
  // valid starts at 7 so any write to it on the failing path would show.
  failed.valid = 7;
  // The first entry-count query for IppClientHashLeft fails, so the call must return that error
  // with valid untouched, while max_l3if_le, filled before that query, already holds 1024.
  kelfault::fail_nth("asic_get_reg_num_entries", reg::IppClientHashLeft, 1, ERR_ASIC_SW_REG_INVALID);
  EXPECT_EQ(tev_lem_get_capability_list(&failed), ERR_ASIC_SW_REG_INVALID);
  EXPECT_EQ(failed.valid, 7);
  EXPECT_EQ(failed.max_l3if_le, 1024u);
  u32 vlans = 0, l3 = 0;
  // The ILE query reports the same VLAN and L3 counts as the capability record.
  EXPECT_EQ(tev_ile_get_num_vlan_l3if_le(0, &vlans, &l3), ERR_ASIC_SW_OK);
  EXPECT_EQ(vlans, 4096u);
  EXPECT_EQ(l3, 1024u);
  // One null output is enough for the whole query to be refused.
  EXPECT_EQ(tev_ile_get_num_vlan_l3if_le(0, nullptr, &l3), ERR_ASIC_SW_NULL_PARAM);
}

using kelfault::entry_write;
// Builds an expected write with only register, entry and the optional tla set; the other two
// members stay 0.
entry_write at(u16 r, u32 e, u8 tla = 0) { return {r, 0, tla, 0, e}; }

// Each row lists every write one LE's clear must make, in order; the second entries of a bank pair
// are offset by the kind's count: port 3 gives 3 + 256 = 259, VLAN 0 gives 0 + 5120 = 5120 and
// group 7 gives 7 + 512 = 519.
TEST_F(LemInit, ClearsOfOneLeInOrder) {
  const struct {
    const char* what;
    tev_status (*init)(u32, u32, u32);
    u32 le;
    std::vector<entry_write> writes;
  } rows[] = {
      {"port 3",
       tev_portle_init,
       3,
       {at(reg::FpePortDefaultsTable, 3, tev::kAllTlas), at(reg::IppPortLeAd, 3), at(reg::IppPortLabel, 3),
        at(reg::IlePortLeAD, 3), at(reg::IlePortLeLabelTable, 3), at(reg::IgrPortLeTable, 3),
        at(reg::EgrPortLeTable, 3), at(reg::EppPortLabel, 3), at(reg::EppPortLeAd, 3),
        at(reg::ElePortLeAD, 3), at(reg::ElePortLeLabelTable, 3), at(reg::IlePortLeSpanBitMapTable, 3),
        at(reg::ElePortLeSpanBitMapTable, 3), at(reg::IlePortLeLabelTable, 259),
        at(reg::ElePortLeLabelTable, 259)}},
      {"vlan 0",
       tev_vlanle_init,
       0,
       {at(reg::IgrVlanLeTable, 0), at(reg::EgrVlanLeTable, 0), at(reg::FrwVlanTaggingTable, 0),
        at(reg::IleVlanLeSpanBitMapTable, 0), at(reg::EleVlanLeSpanBitMapTable, 0),
        at(reg::EgrVlanReverseMappingTable, 0), at(reg::IleVlanLeAD, 0), at(reg::EleVlanLeAD, 0),
        at(reg::IppVlanL3IfLeAd, 0), at(reg::IppVlanL3IfLabel, 0), at(reg::EppVlanL3IfLeAd, 0),
        at(reg::EppVlanL3IfLabel, 0), at(reg::IleVlanL3ifSharedLeAD, 0), at(reg::EleVlanL3ifSharedLeAD, 0),
        at(reg::IleVlanL3ifSharedLeLabelTable, 0), at(reg::EleVlanL3ifSharedLeLabelTable, 0),
        at(reg::IleVlanL3ifSharedLeLabelTable, 5120), at(reg::EleVlanL3ifSharedLeLabelTable, 5120)}},
      {"l3 0",
       tev_l3ifle_init,
       0,
       {at(reg::IgrL3IfLeTable, 0), at(reg::EgrL3IfLeTable, 0), at(reg::IleL3ifLeSpanBitMapTable, 0),
        at(reg::EleL3ifLeSpanBitMapTable, 0), at(reg::IleL3ifLeAD, 0), at(reg::EleL3ifLeAD, 0),
        at(reg::IppVlanL3IfLeAd, 5119), at(reg::IppVlanL3IfLabel, 5119), at(reg::EppVlanL3IfLeAd, 5119),
        at(reg::EppVlanL3IfLabel, 5119), at(reg::IleVlanL3ifSharedLeAD, 5119),
        at(reg::EleVlanL3ifSharedLeAD, 5119), at(reg::IleVlanL3ifSharedLeLabelTable, 5119),
        at(reg::EleVlanL3ifSharedLeLabelTable, 5119), at(reg::IleVlanL3ifSharedLeLabelTable, 10239),
        at(reg::EleVlanL3ifSharedLeLabelTable, 10239)}},
      {"client 5",
       tev_clientle_init,
       5,
       {at(reg::IppClientLeAd, 5), at(reg::IppClientLabel, 5), at(reg::EppClientLeAd, 5),
        at(reg::EppClientLabel, 5)}},
      {"group 7",
       tev_grouple_init,
       7,
       {at(reg::IleGroupLeAD, 7), at(reg::IleGroupLeLabelTable, 7), at(reg::EleGroupLeAD, 7),
        at(reg::EleGroupLeLabelTable, 7), at(reg::IleGroupLeLabelTable, 519),
        at(reg::EleGroupLeLabelTable, 519)}},
  };
  // Per row, the last expected entry is first filled with ones so the clear must visibly write
  // zeros there.
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    poke(r.writes.back().reg, r.writes.back().entry, 0, 0xFFFFFFFF);
    watch();
    EXPECT_EQ(r.init(0, 0, r.le), ERR_ASIC_SW_OK);
    // The log must match the whole list exactly, order included.
    EXPECT_EQ(kelfault::writes(), r.writes);
    // No reads are made, so every entry is written whole rather than read, changed and written
    // back.
    EXPECT_EQ(kelfault::calls("asic_reg_read"), 0u);
    EXPECT_EQ(word(r.writes.back().reg, r.writes.back().entry), 0u);
  }
  // An LE past its kind's count would reach another LE's shared or bank-1 entries.
  const struct {
    // Each LE given equals its kind's count: 256, 4096, 1024, 2048 and 512, the first value out of
    // range.
    tev_status (*init)(u32, u32, u32);
    u32 le;
  } bad[] = {{tev_portle_init, 256},
             {tev_vlanle_init, 4096},
             {tev_l3ifle_init, 1024},
             {tev_clientle_init, 2048},
             {tev_grouple_init, 512}};
  for (const auto& b : bad) {
    watch();
    // The range check comes before any write, so nothing reaches the shared or bank-1 entries.
    EXPECT_EQ(b.init(0, 0, b.le), ERR_ASIC_SW_PARAM_OUT_OF_BOUND) << b.le;
    EXPECT_TRUE(kelfault::writes().empty()) << b.le;
  }
  // A failed write does not stop the others.
  watch();
  // The first write to IppClientLabel fails; the status is returned, yet all four client writes
  // are still made and logged.
  kelfault::fail_nth("asic_reg_write", reg::IppClientLabel, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_clientle_init(0, 0, 5), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(kelfault::writes().size(), 4u);
}

// Each preset covers whole tables in one write per register, and the register order is checked
// exactly.
TEST_F(LemInit, TableWidePresets) {
  watch();
  EXPECT_EQ(tev_lem_init_ile(0), ERR_ASIC_SW_OK);
  const std::vector<u16> ile = {reg::IlePortLeLabelTable,
                                reg::IlePortLeAD,
                                reg::IleVlanL3ifSharedLeLabelTable,
                                reg::IleVlanL3ifSharedLeAD,
                                reg::IleVlanLeAD,
                                reg::IleL3ifLeAD,
                                reg::IleCapMapTable,
                                reg::IleMapModeIndexTable,
                                reg::IleGroupKeyProfilePortLeAD,
                                reg::IleGroupLeTcam,
                                reg::IleGroupLeTcamAD,
                                reg::IlePortLeSpanBitMapTable,
                                reg::IleVlanLeSpanBitMapTable,
                                reg::IleL3ifLeSpanBitMapTable,
                                reg::IleGroupLeSpanBitMapTable,
                                reg::IleClientLeSpanBitMapTable,
                                reg::IleGroupLeAD,
                                reg::IleGroupLeLabelTable};
  EXPECT_EQ(kelfault::written_regs(), ile);
  for (const entry_write& w : kelfault::writes()) {
    // Every write targets kAllEntries; only the ingress CapMap and MapModeIndex tables also use
    // kAllInst, all others instance 0.
    EXPECT_EQ(w.entry, tev::kAllEntries) << w.reg;
    EXPECT_EQ(w.inst, w.reg == reg::IleCapMapTable || w.reg == reg::IleMapModeIndexTable ? tev::kAllInst : 0)
        << w.reg;
  }
  EXPECT_EQ(kelfault::calls("asic_reg_read"), 0u);
  // After the ILE preset, both words of the group TCAM's last entry, 511, are all ones.
  EXPECT_EQ(word(reg::IleGroupLeTcam, 511, 0), 0xFFFFFFFFu);
  EXPECT_EQ(word(reg::IleGroupLeTcam, 511, 1), 0xFFFFFFFFu);
  watch();
  // The ELE list starts with EleGroupKeyProfilePortLeAD and ends with EleMstMuxTable, an order
  // different from ingress.
  EXPECT_EQ(tev_lem_init_ele(0), ERR_ASIC_SW_OK);
  const std::vector<u16> ele = {reg::EleGroupKeyProfilePortLeAD,
                                reg::ElePortLeLabelTable,
                                reg::ElePortLeAD,
                                reg::EleVlanL3ifSharedLeLabelTable,
                                reg::EleVlanL3ifSharedLeAD,
                                reg::EleVlanLeAD,
                                reg::EleL3ifLeAD,
                                reg::EleCapMapTable,
                                reg::EleMapModeIndexTable,
                                reg::EleGroupLeTcam,
                                reg::EleGroupLeTcamAD,
                                reg::ElePortLeSpanBitMapTable,
                                reg::EleVlanLeSpanBitMapTable,
                                reg::EleL3ifLeSpanBitMapTable,
                                reg::EleGroupLeSpanBitMapTable,
                                reg::EleClientLeSpanBitMapTable,
                                reg::EleGroupLeAD,
                                reg::EleGroupLeLabelTable,
                                reg::EleMstMuxTable};
  EXPECT_EQ(kelfault::written_regs(), ele);
  EXPECT_EQ(word(reg::EleGroupLeTcam, 0, 1), 0xFFFFFFFFu);
  // Only the success status is checked here.
  EXPECT_EQ(tev_flexclientindexcfg_init(0), ERR_ASIC_SW_OK);
}

// Entries 95 of the port table and 32 of the VLAN table are marked as sentinels just past the
// initialised ranges, and entry 94 is filled with ones to show it is rebuilt.
TEST_F(LemInit, IgrDefaults) {
  poke(reg::IgrPortLeTable, 95, 3, 0xA5A5A5A5);
  poke(reg::IgrVlanLeTable, 32, 0, 0xA5A5A5A5);
  poke(reg::IgrPortLeTable, 94, 0, 0xFFFFFFFF);
  watch();
  EXPECT_EQ(tev_lem_igr_le_init(0), ERR_ASIC_SW_OK);
  // 95 port entries (0..94) and 32 VLAN entries (0..31), one write each.
  EXPECT_EQ(kelfault::writes().size(), 95u + 32u);
  for (const auto& f : {fld::IgrPortLeTable_allowVlanLoadBalanceGroup, fld::IgrPortLeTable_allowBroadcast,
                        fld::IgrPortLeTable_allowMulticast, fld::IgrPortLeTable_allowUnicast,
                        fld::IgrPortLeTable_allowUnknownUnicast})
    EXPECT_EQ(get(f, 94), 1u) << f.index;
  // The ones poked into entry 94 are gone, so the entry is written from zero plus the five allow
  // bits, not merged with the old contents.
  EXPECT_EQ(get(fld::IgrPortLeTable_sourceGpnLSBs5_0, 94), 0u) << "built from zero";
  EXPECT_EQ(get(fld::IgrPortLeTable_stackPort, 94), 0u);
  EXPECT_EQ(word(reg::IgrPortLeTable, 95, 3), 0xA5A5A5A5u);
  // The last initialised VLAN entry, 31, gets load balance group 15.
  EXPECT_EQ(get(fld::IgrVlanLeTable_vlanLoadBalanceGroup, 31), 15u);
  EXPECT_EQ(word(reg::IgrVlanLeTable, 32), 0xA5A5A5A5u);
}

// Blocked presets fill the MST state with set bits, open ones with zeros; ingress state spans
// eight words per entry and egress two.
TEST_F(LemInit, MstAndMtuPresets) {
  const struct {
    const char* what;
    tev_status (*init)(u32);
    u16 region, state, tcam;
    bool blocked, ingress;
  } rows[] = {
      {"ile blocked", tev_lem_init_ile_mst, reg::IleMstRegionTable, reg::IleMstStateTable,
       reg::IleMstTcamTable, true, true},
      {"ele blocked", tev_lem_init_ele_mst, reg::EleMstRegionTable, reg::EleMstStateTable,
       reg::EleMstTcamTable, true, false},
      {"ile open", tev_vf_lem_init_ile_mst, reg::IleMstRegionTable, reg::IleMstStateTable,
       reg::IleMstTcamTable, false, true},
      {"ele open", tev_vf_lem_init_ele_mst, reg::EleMstRegionTable, reg::EleMstStateTable,
       reg::EleMstTcamTable, false, false},
  };
  // The state words the presets leave in every entry.
  const std::vector<u32> ile_blocked{0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFE0,
                                     0x000FFFFF, 0xFFFFFFFF, 0x000FFFFF, 0xFFFFFFFF};
  const std::vector<u32> ele_blocked{0x000FFFFF, 0xFFFFFFFF};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    // Region entry 4095, the table's last, is poked so the preset must clear it.
    poke(r.region, 4095, 0, 7);
    watch();
    EXPECT_EQ(r.init(0), ERR_ASIC_SW_OK);
    EXPECT_EQ(kelfault::written_regs(), (std::vector<u16>{r.region, r.state, r.tcam}));
    EXPECT_EQ(word(r.region, 4095), 0u);
    // Open presets leave eight zero words per ingress entry and two per egress entry; blocked ones
    // leave the listed patterns.
    const std::vector<u32> state = !r.blocked  ? std::vector<u32>(r.ingress ? 8 : 2, 0u)
                                   : r.ingress ? ile_blocked
                                               : ele_blocked;
    // Entries 0 and 511, the first and last, are checked word by word.
    for (u32 entry : {0u, 511u})
      for (u32 w = 0; w < state.size(); ++w)
        EXPECT_EQ(word(r.state, entry, w), state[w]) << entry << " word " << w;
    // Ports 0, 31, 32 and 51 are the ends of the low 32-bit and upper port fields.
    for (u32 port : {0u, 31u, 32u, 51u}) {
      // The flag starts at 9 so the getter must overwrite it with 0 or 1.
      le_bit_flag f{9, static_cast<u16>(port)};
      EXPECT_EQ(tev_lem_get_mst_state_forward(0, 0, 511, r.ingress, &f), ERR_ASIC_SW_OK);
      EXPECT_EQ(f.flag, r.blocked ? 1 : 0) << port;
      // Learn-block bits exist only on ingress, so the block getter is called only there.
      if (r.ingress) {
        f.flag = 9;
        EXPECT_EQ(tev_lem_get_mst_state_block(0, 0, 511, &f), ERR_ASIC_SW_OK);
        EXPECT_EQ(f.flag, r.blocked ? 1 : 0) << port;
      }
    }
    if (r.ingress) {
      // The epoch fields of state entry 7 are left at zero by every preset.
      EXPECT_EQ(get(fld::IleMstStateTable_epoch, 7), 0u);
      EXPECT_EQ(get(fld::IleMstStateTable_epochOverride, 7), 0u);
    }
    // Key 0 of the TCAM reads back with its low 20 bits set in x and y after both blocked and open
    // presets.
    mst_tcam_key k{1, 100, 0, 0};
    EXPECT_EQ((r.ingress ? tev_ile_get_mst_key : tev_ele_get_mst_key)(0, 0, 0, &k), ERR_ASIC_SW_OK);
    EXPECT_EQ(k.x, 0xFFFFFu);
    EXPECT_EQ(k.y, 0xFFFFFu);
  }
  watch();
  // The MTU preset is one write covering every entry of the fragment size table.
  EXPECT_EQ(tev_lem_egr_mtu_init(0), ERR_ASIC_SW_OK);
  EXPECT_EQ(kelfault::writes(),
            (std::vector<entry_write>{at(reg::EgrMtuFragmentSizeTable, tev::kAllEntries)}));
  for (u32 profile : {0u, 255u}) {
    // Word 0 stays 0 and words 1 to 3 each hold 0x01002416: 0x0100 is 256, which times 8 is the
    // 2048 read back, and 0x2416 is 9238.
    const u32 words[4] = {0, 0x01002416, 0x01002416, 0x01002416};
    for (u32 w = 0; w < 4; ++w)
      EXPECT_EQ(word(reg::EgrMtuFragmentSizeTable, profile, w), words[w]) << profile;
    u16 v[6] = {};
    EXPECT_EQ(tev_egr_get_mtu_fragment_size(0, 0, profile, v), ERR_ASIC_SW_OK);
    const u16 want[6] = {2048, 9238, 2048, 9238, 2048, 9238};
    for (u32 i = 0; i < 6; ++i) EXPECT_EQ(v[i], want[i]) << profile << " value " << i;
  }
}

}  // namespace
