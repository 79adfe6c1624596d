// Port LE tables, MVID mapping, special forwarding contexts, SPAN session
// bits, VLAN port tagging, GPN and FEX tables, MTU profiles, VCU map modes.
#include "tev_field_fixture.h"

namespace {

// Adds nothing to FieldBringUp.
class LemTables : public FieldBringUp {};

// Only enabled fields change; with nothing enabled the entry is read and written back once,
// unchanged.
TEST_F(LemTables, PortLeEnabledFieldsOnly) {
  for (u32 w = 0; w < 4; ++w) poke(reg::IgrPortLeTable, 200, w, 0x10000000 + w);
  igr_port_le values{}, enables{};
  watch();
  EXPECT_EQ(tev_igr_set_port_le_table(0, 0, 200, &values, &enables), ERR_ASIC_SW_OK);
  EXPECT_EQ(kelfault::writes().size(), 1u) << "written back unchanged";
  for (u32 w = 0; w < 4; ++w) EXPECT_EQ(word(reg::IgrPortLeTable, 200, w), 0x10000000u + w);
  // allowBroadcast sits at bit 3 of word 3.
  values.allowBroadcast = 1;
  enables.allowBroadcast = 1;
  EXPECT_EQ(tev_igr_set_port_le_table(0, 0, 200, &values, &enables), ERR_ASIC_SW_OK);
  for (u32 w = 0; w < 4; ++w)
    EXPECT_EQ(word(reg::IgrPortLeTable, 200, w), (0x10000000u + w) | (w == 3 ? 1u << 3 : 0u)) << w;
  // A one-bit field given 2 is refused; the other enabled fields are written.
  values = {};
  enables = {};
  values.stackPort = 2;
  enables.stackPort = 1;
  values.sourceGpnLSBs5_0 = 0x2A;
  enables.sourceGpnLSBs5_0 = 1;
  values.reserved = 0xFFFFFFFF;
  enables.reserved = 1;
  EXPECT_EQ(tev_igr_set_port_le_table(0, 0, 200, &values, &enables), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(get(fld::IgrPortLeTable_sourceGpnLSBs5_0, 200), 0x2Au);
  EXPECT_EQ(get(fld::IgrPortLeTable_stackPort, 200), 0u);
  igr_port_le got{};
  // reserved is preset to show the getter leaves it alone.
  got.reserved = 0x5EED;
  EXPECT_EQ(tev_igr_get_port_le_table(0, 0, 200, &got), ERR_ASIC_SW_OK);
  EXPECT_EQ(got.sourceGpnLSBs5_0, 0x2Au);
  EXPECT_EQ(got.allowBroadcast, 1u);
  EXPECT_EQ(got.reserved, 0x5EEDu) << "never written on a get";

  egr_port_le ev{}, ee{};
  ev.pvlanPort = 1;
  ee.pvlanPort = 1;
  // unmaskedGpnLsb has a value but no enable, so only pvlanPort, at bit 14, reaches the word.
  ev.unmaskedGpnLsb = 1;
  EXPECT_EQ(tev_egr_set_port_le_table(0, 0, 255, &ev, &ee), ERR_ASIC_SW_OK);
  EXPECT_EQ(word(reg::EgrPortLeTable, 255), 1u << 14) << "only the enabled field";
  egr_port_le eg{};
  EXPECT_EQ(tev_egr_get_port_le_table(0, 0, 255, &eg), ERR_ASIC_SW_OK);
  EXPECT_EQ(eg.pvlanPort, 1u);
  EXPECT_EQ(eg.unmaskedGpnLsb, 0u);

  watch();
  // A failed read stops the egress set before any write.
  kelfault::fail_nth("asic_reg_read", reg::EgrPortLeTable, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_egr_set_port_le_table(0, 0, 255, &ev, &ee), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_TRUE(kelfault::writes().empty()) << "no write after a failed read";
  EXPECT_EQ(tev_igr_set_port_le_table(0, 0, 256, &values, &enables), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(tev_igr_set_port_le_table(0, 0, 1, nullptr, &enables), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(tev_igr_set_port_le_table(0, 0, 1, &values, nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(tev_egr_get_port_le_table(0, 0, 1, nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_TRUE(kelfault::writes().empty());
}

TEST_F(LemTables, MvidBothWaysAndContexts) {
  // Setting an MVID writes the forward entry for VLAN 100 and the reverse entry 7 → 100; the
  // invalid form clears both.
  const mvid_entry m{0, 7};
  EXPECT_EQ(tev_lem_set_mvid(0, 0, 100, &m), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::IppMvidTable_mvid, 100), 7u);
  u16 vlan = 0;
  EXPECT_EQ(tev_egr_get_vlan_reverse_mapping(0, 0, 7, &vlan), ERR_ASIC_SW_OK);
  EXPECT_EQ(vlan, 100);
  mvid_entry back{0, 0};
  EXPECT_EQ(tev_ipp_get_mvid(0, 0, 100, &back), ERR_ASIC_SW_OK);
  EXPECT_EQ(back.mvid, 7);
  EXPECT_EQ(tev_lem_set_mvid_invalid(0, 0, 100, &m), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::IppMvidTable_mvid, 100), 0u);
  EXPECT_EQ(word(reg::EgrVlanReverseMappingTable, 7), 0u);
  // A failing forward write leaves the reverse table alone.
  watch();
  // When the forward field write fails, the reverse table is not written either.
  kelfault::fail_nth("asic_reg_field_write", reg::IppMvidTable, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_lem_set_mvid(0, 0, 100, &m), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_TRUE(kelfault::writes().empty());
  vlan = 9;
  EXPECT_EQ(tev_egr_get_vlan_reverse_mapping(0, 0, 4096, &vlan), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(vlan, 9);
  EXPECT_EQ(tev_lem_set_mvid(0, 0, 1, nullptr), ERR_ASIC_SW_NULL_PARAM);

  // An oversized rewrite index is refused, yet mode and service are still written while
  // rewriteIndex keeps its earlier value.
  const struct {
    u32 rewrite;
    u8 mode, service;
    tev_status want;
    u32 rewrite_after, mode_after, service_after;
  } rows[] = {
      {0x0123, 2, 0x21, ERR_ASIC_SW_OK, 0xF123, 2, 0x21},
      {0x10000, 1, 1, ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH, 0xF123, 1, 1},
  };
  for (const auto& r : rows) {
    const igr_special_fwd_context c{r.rewrite, r.mode, r.service};
    EXPECT_EQ(tev_set_igr_special_forwarding_context(0, 0, 15, &c), r.want);
    EXPECT_EQ(get(fld::IgrSpecialForwardingContextTable_rewriteIndex, 15), r.rewrite_after);
    EXPECT_EQ(get(fld::IgrSpecialForwardingContextTable_forwardingMode, 15), r.mode_after);
    EXPECT_EQ(get(fld::IgrSpecialForwardingContextTable_rcpServiceId, 15), r.service_after);
  }
  const igr_special_fwd_context c{1, 1, 1};
  // Context 16 is past the 16 entries.
  EXPECT_EQ(tev_set_igr_special_forwarding_context(0, 0, 16, &c), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);

  const struct {
    const char* what;
    tev_status (*query)(u32, u32*);
    u32 want;
  } counts[] = {
      {"ile port", tev_ile_get_num_port_le, 256},
      {"igr port", tev_igr_get_num_port_le, 256},
      {"vlan", _tev_igr_get_num_vlan_le, 4096},
      {"l3", _tev_igr_get_num_l3if_le, 1024},
      {"reverse", tev_egr_get_num_vlan_reverse_mapping, 4096},
      {"gpn width", tev_igr_get_width_port_le_sourceGpnLsb, 6},
      {"mtu", tev_lem_get_egr_mtu_frag_table_size, 256},
      {"rewrite bytes", tev_get_size_of_rewrite_entry, 8},
  };
  // Each count query also refuses a null output.
  for (const auto& r : counts) {
    u32 n = 0;
    EXPECT_EQ(r.query(0, &n), ERR_ASIC_SW_OK) << r.what;
    EXPECT_EQ(n, r.want) << r.what;
    EXPECT_EQ(r.query(0, nullptr), ERR_ASIC_SW_NULL_PARAM) << r.what;
  }
}

// Session numbers beyond a table's field give one of three results depending on the table: a
// field-invalid error, a too-wide error, or success with no change, as the rows list. The getter
// fails only where the set gave a field-invalid error.
TEST_F(LemTables, SpanSessionBits) {
  using set_fn = tev_status (*)(u32, u32, u32, const le_bit_flag*);
  using get_fn = tev_status (*)(u32, u32, u32, le_bit_flag*);
  const struct {
    const char* what;
    set_fn set;
    get_fn get;
    kel_field_ref ssbm;
    u32 le;
    u16 session;
    tev_status want;  // of the set with flag 1
    u32 after;        // the bitmap after it, from 0
  } rows[] = {
      {"ile port 3", tev_ile_set_port_le_span_bitmap, tev_ile_get_port_le_span_bitmap,
       fld::IlePortLeSpanBitMapTable_ssbm, 10, 3, ERR_ASIC_SW_OK, 0x08},
      {"ile port 8", tev_ile_set_port_le_span_bitmap, tev_ile_get_port_le_span_bitmap,
       fld::IlePortLeSpanBitMapTable_ssbm, 10, 8, ERR_ASIC_SW_FIELD_INVALID, 0},
      {"ele port 7", tev_ele_set_port_le_span_bitmap, tev_ele_get_port_le_span_bitmap,
       fld::ElePortLeSpanBitMapTable_ssbm, 255, 7, ERR_ASIC_SW_OK, 0x80},
      {"ile l3 8", tev_ile_set_L3If_le_span_bitmap, tev_ile_get_L3If_le_span_bitmap,
       fld::IleL3ifLeSpanBitMapTable_ssbm, 1023, 8, ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH, 0},
      {"ile l3 10", tev_ile_set_L3If_le_span_bitmap, tev_ile_get_L3If_le_span_bitmap,
       fld::IleL3ifLeSpanBitMapTable_ssbm, 5, 10, ERR_ASIC_SW_FIELD_INVALID, 0},
      {"ele l3 0", tev_ele_set_L3If_le_span_bitmap, tev_ele_get_L3If_le_span_bitmap,
       fld::EleL3ifLeSpanBitMapTable_ssbm, 5, 0, ERR_ASIC_SW_OK, 0x01},
      {"ile vlan 12", tev_ile_set_vlan_le_span_bitmap, tev_ile_get_vlan_le_span_bitmap,
       fld::IleVlanLeSpanBitMapTable_ssbm, 4095, 12, ERR_ASIC_SW_FIELD_INVALID, 0},
      {"ile vlan 5", tev_ile_set_vlan_le_span_bitmap, tev_ile_get_vlan_le_span_bitmap,
       fld::IleVlanLeSpanBitMapTable_ssbm, 4095, 5, ERR_ASIC_SW_OK, 0x20},
      {"ele vlan 12", tev_ele_set_vlan_le_span_bitmap, tev_ele_get_vlan_le_span_bitmap,
       fld::EleVlanLeSpanBitMapTable_ssbm, 1, 12, ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH, 0},
      {"ele vlan 20", tev_ele_set_vlan_le_span_bitmap, tev_ele_get_vlan_le_span_bitmap,
       fld::EleVlanLeSpanBitMapTable_ssbm, 1, 20, ERR_ASIC_SW_OK, 0},
      {"ele vlan 40", tev_ele_set_vlan_le_span_bitmap, tev_ele_get_vlan_le_span_bitmap,
       fld::EleVlanLeSpanBitMapTable_ssbm, 1, 40, ERR_ASIC_SW_OK, 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    // The bitmap starts at 0, so after the set it holds just the session's bit, such as 0x08 for
    // session 3.
    put(r.ssbm, 0, r.le);
    const le_bit_flag on{1, r.session};
    EXPECT_EQ(r.set(0, 0, r.le, &on), r.want);
    EXPECT_EQ(get(r.ssbm, r.le), r.after);
    le_bit_flag got{9, r.session};
    const tev_status get_want =
        r.want == ERR_ASIC_SW_FIELD_INVALID ? ERR_ASIC_SW_FIELD_INVALID : ERR_ASIC_SW_OK;
    EXPECT_EQ(r.get(0, 0, r.le, &got), get_want);
    if (get_want == ERR_ASIC_SW_OK) {
      EXPECT_EQ(got.flag, r.after ? 1 : 0);
    }
    // Rows that set a bit also clear it again with flag 0.
    if (r.after) {
      const le_bit_flag off{0, r.session};
      EXPECT_EQ(r.set(0, 0, r.le, &off), ERR_ASIC_SW_OK);
      EXPECT_EQ(get(r.ssbm, r.le), 0u);
    }
  }
  // Other sessions of the LE stay as they were.
  put(fld::IlePortLeSpanBitMapTable_ssbm, 0xF0, 2);
  const le_bit_flag s1{1, 1};
  EXPECT_EQ(tev_ile_set_port_le_span_bitmap(0, 0, 2, &s1), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::IlePortLeSpanBitMapTable_ssbm, 2), 0xF2u);
  // An LE past the table: no read of another memory.
  le_bit_flag far{1, 1};
  watch();
  EXPECT_EQ(tev_ile_get_port_le_span_bitmap(0, 0, 256, &far), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(tev_ele_set_vlan_le_span_bitmap(0, 0, 4096, &far), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(accesses_logged(), 0u);
  EXPECT_EQ(tev_ile_set_port_le_span_bitmap(0, 0, 1, nullptr), ERR_ASIC_SW_NULL_PARAM);
}

// The tagged field holds bits for ports 0..51; each row makes exactly one write, even the refused
// port 55 and port 70, which changes nothing. Clearing port 51 from all 52 set bits leaves (1 <<
// 51) − 1.
TEST_F(LemTables, VlanPortTagging) {
  const struct {
    u16 port;
    u8 flag;
    tev_status want;
    u64 before, after;
  } rows[] = {
      {33, 1, ERR_ASIC_SW_OK, 0, u64{1} << 33},
      {0, 1, ERR_ASIC_SW_OK, u64{1} << 51, u64{1} << 51 | 1},
      {51, 0, ERR_ASIC_SW_OK, (u64{1} << 52) - 1, (u64{1} << 51) - 1},
      {55, 1, ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH, 5, 5},
      {70, 1, ERR_ASIC_SW_OK, 5, 5},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.port);
    put(fld::FrwVlanTaggingTable_tagged, r.before, 10);
    const le_bit_flag f{r.flag, r.port};
    watch();
    EXPECT_EQ(tev_frw_set_vlan_port_tag_mode(0, 0, 10, &f), r.want);
    EXPECT_EQ(kelfault::writes().size(), 1u);
    EXPECT_EQ(get(fld::FrwVlanTaggingTable_tagged, 10), r.after);
    le_bit_flag g{9, r.port};
    EXPECT_EQ(tev_frw_get_vlan_port_tag_mode(0, 0, 10, &g), ERR_ASIC_SW_OK);
    // For ports past 51 the getter reports 0.
    EXPECT_EQ(g.flag, r.port < 52 ? (r.after >> r.port) & 1 : 0);
  }
  const le_bit_flag bad{1, 130};
  le_bit_flag bad_get{9, 130};
  watch();
  // Port 130 is refused with ERR_ASIC_SW_PARAM; no write is made, and the getter leaves the flag
  // at 9.
  EXPECT_EQ(tev_frw_set_vlan_port_tag_mode(0, 0, 10, &bad), ERR_ASIC_SW_PARAM);
  EXPECT_EQ(writes_logged(), 0u);
  EXPECT_EQ(tev_frw_get_vlan_port_tag_mode(0, 0, 10, &bad_get), ERR_ASIC_SW_PARAM);
  EXPECT_EQ(bad_get.flag, 9);
  // A failed read stops the set before any write.
  kelfault::fail_nth("asic_reg_read", reg::FrwVlanTaggingTable, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  const le_bit_flag f{1, 2};
  EXPECT_EQ(tev_frw_set_vlan_port_tag_mode(0, 0, 10, &f), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(writes_logged(), 0u);
}

TEST_F(LemTables, GpnFexAndMtuProfiles) {
  poke(reg::FrwGpnMappingTable, 255, 0, 0xFFFFFFFF);
  const u16 gpn = 0xABC, wide = 0x1000;
  EXPECT_EQ(tev_frw_set_gpn_mapping(0, 0, 255, &gpn), ERR_ASIC_SW_OK);
  // The poked ones are gone, so the entry is written from zero.
  EXPECT_EQ(word(reg::FrwGpnMappingTable, 255), 0xABCu) << "built from zero";
  u16 g = 0;
  EXPECT_EQ(tev_frw_get_gpn_mapping(0, 0, 255, &g), ERR_ASIC_SW_OK);
  EXPECT_EQ(g, 0xABC);
  // 0x1000 is past the field; the word ends as 0, not as the earlier 0xABC.
  EXPECT_EQ(tev_frw_set_gpn_mapping(0, 0, 255, &wide), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(word(reg::FrwGpnMappingTable, 255), 0u);
  const u32 domain = 63, too_wide = 64;
  EXPECT_EQ(tev_frw_set_fex_domain(0, 0, 63, &domain), ERR_ASIC_SW_OK);
  u32 d = 0;
  EXPECT_EQ(tev_frw_get_fex_domain(0, 0, 63, &d), ERR_ASIC_SW_OK);
  EXPECT_EQ(d, 63u);
  // 64 is past the domain field, and entry 64 is past the table.
  EXPECT_EQ(tev_frw_set_fex_domain(0, 0, 63, &too_wide), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  watch();
  d = 5;
  EXPECT_EQ(tev_frw_get_fex_domain(0, 0, 64, &d), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(d, 5u);
  EXPECT_EQ(accesses_logged(), 0u);

  // The first value of each pair is held in 8-byte units: 1500 / 8 = 187, which reads back as
  // 1496, while 1280 gives 160 and 9000 gives 1125, both exact. The second values read back as
  // given.
  const u16 values[6] = {1500, 1518, 1280, 1518, 9000, 9216}, all[6] = {1, 1, 1, 1, 1, 1};
  EXPECT_EQ(tev_egr_set_mtu_fragment_size(0, 0, 255, values, all), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::EgrMtuFragmentSizeTable_ipv4FragmentSize, 255), 187u);
  EXPECT_EQ(get(fld::EgrMtuFragmentSizeTable_ipv6FragmentSize, 255), 160u);
  EXPECT_EQ(get(fld::EgrMtuFragmentSizeTable_l2FragmentSize, 255), 1125u);
  u16 got[6] = {};
  EXPECT_EQ(tev_egr_get_mtu_fragment_size(0, 0, 255, got), ERR_ASIC_SW_OK);
  const u16 want[6] = {1496, 1518, 1280, 1518, 9000, 9216};
  for (u32 i = 0; i < 6; ++i) EXPECT_EQ(got[i], want[i]) << i;
  const u16 v6[6] = {0, 0, 0, 4000, 0, 0}, only_v6[6] = {0, 0, 0, 1, 0, 0};
  // With only the fourth value enabled, 4000 replaces 1518 and the other five stay as before.
  EXPECT_EQ(_tev_egr_set_mtu_fragment_size_table(0, 0, 255, v6, only_v6), ERR_ASIC_SW_OK);
  EXPECT_EQ(_tev_egr_get_mtu_fragment_size_table(0, 0, 255, got), ERR_ASIC_SW_OK);
  const u16 want_v6[6] = {1496, 1518, 1280, 4000, 9000, 9216};
  for (u32 i = 0; i < 6; ++i) EXPECT_EQ(got[i], want_v6[i]) << i;
  EXPECT_EQ(tev_egr_set_mtu_fragment_size(0, 0, 1, nullptr, all), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(tev_egr_set_mtu_fragment_size(0, 0, 1, values, nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(tev_egr_get_mtu_fragment_size(0, 0, 1, nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(tev_egr_set_mtu_fragment_size(0, 0, 256, values, all), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
}

// Each of the 32 selectors holds a 2-bit value 0..3, and bitmap n lists the selectors with value
// n. Writing (0x1, 0x3, 0, 0x80000000) gives selector 1 value 1 and selector 31 value 3; selector
// 0, in both bitmaps 0 and 1, ends as 0. The same words are written to all four entries at index
// 11, and a read of mode 0 rebuilds the bitmaps, with bitmap 0 holding every selector set to 0.
TEST_F(LemTables, VcuResolutionMapModes) {
  const struct {
    const char* what;
    tev_status (*config)(u32, u32, u32, u32, u32*);
    u16 reg;
  } rows[] = {
      {"ile", tev_ile_vcu_resolution_mapmode_config, reg::IleVcuResolutionMapModeConfig},
      {"ele", tev_ele_vcu_resolution_mapmode_config, reg::EleVcuResolutionMapModeConfig},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    u32 bitmaps[4] = {0x1, 0x3, 0, 0x80000000};
    watch();
    EXPECT_EQ(r.config(0, 0, 1, 11, bitmaps), ERR_ASIC_SW_OK);
    EXPECT_EQ(kelfault::writes(),
              (std::vector<kelfault::entry_write>{
                  {r.reg, 0, 0, 11, 0}, {r.reg, 0, 0, 11, 1}, {r.reg, 0, 0, 11, 2}, {r.reg, 0, 0, 11, 3}}));
    for (u32 e = 0; e < 4; ++e) {
      EXPECT_EQ(word(r.reg, e, 0, 0, 11), 0x4u) << "selector 1 is 1, selector 0 is 0";
      EXPECT_EQ(word(r.reg, e, 1, 0, 11), 0xC0000000u) << "selector 31 is 3";
    }
    u32 back[4] = {9, 9, 9, 9};
    EXPECT_EQ(r.config(0, 0, 0, 11, back), ERR_ASIC_SW_OK);
    EXPECT_EQ(back[0], ~(0x2u | 0x80000000u));
    EXPECT_EQ(back[1], 0x2u);
    EXPECT_EQ(back[2], 0u);
    EXPECT_EQ(back[3], 0x80000000u);
    // 12 is one past the highest index accepted.
    EXPECT_EQ(r.config(0, 0, 1, 12, bitmaps), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
    EXPECT_EQ(r.config(0, 0, 1, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
  }
}

}  // namespace
