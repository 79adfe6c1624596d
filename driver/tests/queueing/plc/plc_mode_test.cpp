// Policer selection by logical entity: entity setters, the offset check,
// default priorities, map table, key builders and the null-policer start state.
#include "plc_fixture.h"

namespace {

using F = kel_field_ref;
// The same status aliases as the other policer tests.
constexpr tev_status OK = ERR_ASIC_SW_OK, OOB = ERR_ASIC_SW_PARAM_OUT_OF_BOUND,
                     INV = ERR_ASIC_SW_INVALID_PARAM, WIDE = ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH,
                     NUL = ERR_ASIC_SW_NULL_PARAM, FAULT = ERR_ASIC_HW_DEVICE_ACCESS;

// Kinds 0 to 4 and 6 each reach a table. Vlan (1) and l3if (2) share the Vl table, with l3if
// entity e landing on entry 5119 - e: l3if 0 is entry 5119 and l3if 5119 is entry 0. The base call
// passes ingress 0 and egress 1, so only the egress base is set.
TEST_F(Plc, EntitySettersReachTheKindsTableAndEntry) {
  const struct {
    const char* what;
    u32 kind, entity;
    F ingress_priority, egress_base, ingress_map;
    u32 entry;
  } rows[] = {
      {"port", 0, 255, fld::PlcModePortTable_IngressPriority, fld::PlcModePortTable_EgressPlcIndexBase,
       fld::PlcModePortTable_IngressMapSel, 255},
      {"vlan", 1, 7, fld::PlcModeVlTable_IngressPriority, fld::PlcModeVlTable_EgressPlcIndexBase,
       fld::PlcModeVlTable_IngressMapSel, 7},
      {"l3if 0", 2, 0, fld::PlcModeVlTable_IngressPriority, fld::PlcModeVlTable_EgressPlcIndexBase,
       fld::PlcModeVlTable_IngressMapSel, 5119},
      {"l3if 5119", 2, 5119, fld::PlcModeVlTable_IngressPriority, fld::PlcModeVlTable_EgressPlcIndexBase,
       fld::PlcModeVlTable_IngressMapSel, 0},
      {"group", 3, 511, fld::PlcModeGroupTable_IngressPriority, fld::PlcModeGroupTable_EgressPlcIndexBase,
       fld::PlcModeGroupTable_IngressMapSel, 511},
      {"client", 4, 2047, fld::PlcModeClientTable_IngressPriority, fld::PlcModeClientTable_EgressPlcIndexBase,
       fld::PlcModeClientTable_IngressMapSel, 2047},
      {"port-vlan", 6, 3, fld::PlcModePvTable_IngressPriority, fld::PlcModePvTable_EgressPlcIndexBase,
       fld::PlcModePvTable_IngressMapSel, 3},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    zemsim_test::reset();
    // A fifth argument of 1 picks the ingress field. 15, 32767 and 63 are accepted, and the next
    // values up are refused in the test below.
    EXPECT_EQ(tev_qim_plc_le_set_priority(0, 0, r.kind, r.entity, 1, 15), OK);
    EXPECT_EQ(tev_qim_plc_le_set_policer_base(0, 0, r.kind, r.entity, 0, 1, 32767), OK);
    EXPECT_EQ(tev_qim_plc_le_set_mapsel(0, 0, r.kind, r.entity, 1, 63), OK);
    EXPECT_EQ(get(r.ingress_priority, r.entry), 15u);
    EXPECT_EQ(get(r.egress_base, r.entry), 32767u);
    EXPECT_EQ(get(r.ingress_map, r.entry), 63u);
  }
}

TEST_F(Plc, EntitySetterChecksAndDirections) {
  // Refused before any access: CG and unknown kinds, values past their ranges.
  const struct {
    const char* what;
    tev_status (*op)();
  } refused[] = {
      {"kind 5 priority", [] { return tev_qim_plc_le_set_priority(0, 0, 5, 0, 1, 1); }},
      {"kind 7 mapsel", [] { return tev_qim_plc_le_set_mapsel(0, 0, 7, 0, 1, 1); }},
      {"kind 5 base", [] { return tev_qim_plc_le_set_policer_base(0, 0, 5, 0, 1, 1, 1); }},
      {"priority 16", [] { return tev_qim_plc_le_set_priority(0, 0, 0, 0, 1, 16); }},
      {"mapsel 64", [] { return tev_qim_plc_le_set_mapsel(0, 0, 0, 0, 0, 64); }},
      {"base 32768", [] { return tev_qim_plc_le_set_policer_base(0, 0, 0, 0, 1, 1, 32768); }},
  };
  // Kinds 5 and 7, priority 16, mapsel 64 and base 32768 all return INV without even a read.
  for (const auto& r : refused) {
    watch();
    EXPECT_EQ(r.op(), INV) << r.what;
    EXPECT_EQ(accesses_logged(), 0u) << r.what;
  }
  // Both directions off: nothing; egress alone: the egress field alone.
  watch();
  EXPECT_EQ(tev_qim_plc_le_set_policer_base(0, 0, 0, 9, 0, 0, 100), OK);
  EXPECT_EQ(accesses_logged(), 0u);
  EXPECT_EQ(tev_qim_plc_le_set_policer_base(0, 0, 0, 9, 0, 1, 100), OK);
  EXPECT_EQ(get(fld::PlcModePortTable_EgressPlcIndexBase, 9), 100u);
  EXPECT_EQ(get(fld::PlcModePortTable_IngressPlcIndexBase, 9), 0u);
  EXPECT_EQ(tev_qim_plc_le_set_policer_base(0, 0, 0, 9, 1, 1, 200), OK);
  EXPECT_EQ(get(fld::PlcModePortTable_IngressPlcIndexBase, 9), 200u);
  EXPECT_EQ(get(fld::PlcModePortTable_EgressPlcIndexBase, 9), 200u);
  // A failed ingress write ends it.
  kelfault::fail_nth("asic_reg_field_write", reg::PlcModePortTable, 1, FAULT);
  // Ingress is written first; when that write fails the call stops, and egress keeps 200.
  EXPECT_EQ(tev_qim_plc_le_set_policer_base(0, 0, 0, 9, 1, 1, 300), FAULT);
  EXPECT_EQ(get(fld::PlcModePortTable_EgressPlcIndexBase, 9), 200u);
  // Egress priority and map select; entities past the table or on the wildcard.
  EXPECT_EQ(tev_qim_plc_le_set_priority(0, 0, 6, 4, 0, 9), OK);
  EXPECT_EQ(get(fld::PlcModePvTable_EgressPriority, 4), 9u);
  EXPECT_EQ(tev_qim_plc_le_set_mapsel(0, 0, 6, 4, 0, 33), OK);
  EXPECT_EQ(get(fld::PlcModePvTable_EgressMapSel, 4), 33u);
  watch();
  // Port entity 256 is past the table and the wildcard is refused too, both before any write.
  EXPECT_EQ(tev_qim_plc_le_set_priority(0, 0, 0, 256, 1, 1), OOB);
  EXPECT_EQ(tev_qim_plc_le_set_priority(0, 0, 0, 0xFFFFFFFF, 1, 1), OOB);
  EXPECT_EQ(writes_logged(), 0u);
}

// The call only checks its arguments. Kinds 0 and 2 with flag 0 and an offset of at most 63 pass.
// Flag 1 gives INV for kinds 0, 2 and 4, and so does offset 64.
TEST_F(Plc, TheOffsetOperationNeverWrites) {
  const struct {
    u32 kind, flag, offset;
    tev_status status;
  } rows[] = {{0, 0, 5, OK}, {2, 0, 63, OK}, {0, 1, 5, INV}, {4, 1, 5, INV}, {2, 1, 5, INV}, {2, 0, 64, INV}};
  for (const auto& r : rows) {
    watch();
    EXPECT_EQ(tev_qim_plc_le_set_offset(0, 0, r.kind, 1, r.flag, r.offset), r.status);
    EXPECT_EQ(writes_logged(), 0u);
  }
  // For kind 2 with flag 1, the Vl table's entry count is queried before the refusal, so a failing
  // query turns the INV into FAULT.
  kelfault::fail_nth("asic_get_reg_num_entries", reg::PlcModeVlTable, 1, FAULT);
  EXPECT_EQ(tev_qim_plc_le_set_offset(0, 0, 2, 1, 1, 5), FAULT);

  u32 count = 9;
  EXPECT_EQ(tev_qim_get_num_plc_mode_vlanL3if(0, &count), OK);
  // 5120 entries, matching l3if entities 0 to 5119; count starts at 9 so the overwrite shows.
  EXPECT_EQ(count, 5120u);
  EXPECT_EQ(tev_qim_get_num_plc_mode_vlanL3if(0, nullptr), NUL);
}

TEST_F(Plc, DefaultPrioritiesAndTheMapTable) {
  const F fields[] = {
      fld::PlcModeDefaultPriority_PortLePriority,    fld::PlcModeDefaultPriority_VlanLePriority,
      fld::PlcModeDefaultPriority_L3ifLePriority,    fld::PlcModeDefaultPriority_GroupPriority,
      fld::PlcModeDefaultPriority_ClientLePriority,  fld::PlcModeDefaultPriority_CgPriority,
      fld::PlcModeDefaultPriority_PortVlanLePriority};
  // Each kind writes only its own default field, and the others stay at the reset 0.
  for (u32 kind = 0; kind < 7; ++kind) {
    zemsim_test::reset();
    EXPECT_EQ(tev_qim_set_plc_default_priority(0, 0, kind, kind + 1), OK) << kind;
    for (u32 k = 0; k < 7; ++k) EXPECT_EQ(get(fields[k]), k == kind ? kind + 1 : 0u) << kind << " " << k;
  }
  EXPECT_EQ(tev_qim_set_plc_default_priority(0, 0, 7, 1), INV);
  EXPECT_EQ(tev_qim_set_plc_default_priority(0, 0, 0, 8), WIDE);  // 3-bit defaults

  // The map table entry is the first index times 8 plus the second: 2*8+3 = 19, and 2047*8+7 =
  // 16383, the last entry. A first index of 2048 is refused.
  EXPECT_EQ(tev_qim_program_plc_maptable(0, 0, 2, 3, 0x7F), OK);
  EXPECT_EQ(word(reg::PlcMapTable, 19), 0x7Fu);
  EXPECT_EQ(tev_qim_program_plc_maptable(0, 0, 2047, 7, 1), OK);
  EXPECT_EQ(word(reg::PlcMapTable, 16383), 1u);
  watch();
  EXPECT_EQ(tev_qim_program_plc_maptable(0, 0, 2048, 0, 1), OOB);
  EXPECT_EQ(tev_qim_program_plc_maptable(0, 0, 0x1FFFFFFF, 0xFFFFFFF7, 1),
            OOB);  // would land on the wildcard
  EXPECT_EQ(writes_logged(), 0u);
}

TEST_F(Plc, KeyBuildersAndTheNullPolicerStartState) {
  // Poisoned first so that words the builders do not write keep the poison.
  poison(reg::PlcQosKeyBuilder);
  EXPECT_EQ(tev_qim_program_plc_dscp_keybuilder(0), OK);
  EXPECT_EQ(tev_qim_program_plc_cos_keybuilder(0), OK);
  // Each builder writes one whole word, packed from values shifted by 6, 3 and 0.
  EXPECT_EQ(word(reg::PlcQosKeyBuilder, 0), (0u << 6) | (2u << 3) | 2u);
  EXPECT_EQ(word(reg::PlcQosKeyBuilder, 1), (8u << 6) | (5u << 3) | 5u);
  EXPECT_EQ(word(reg::PlcQosKeyBuilder, 3), 0xA5A5A5A5u);  // entries 2 and 3 are not written

  for (u16 t : {reg::PlcModePortTable, reg::PlcModePvTable, reg::PlcModeVlTable, reg::PlcModeClientTable,
                reg::PlcModeGroupTable, reg::PlcMapTable, reg::PlcModeCgTable})
    poison(t);
  // The init writes every entry of each mode table from zero. Bases take 16896, the null policer
  // reported below; priorities take 15 and map selects 0. Every map table word takes 127, the null
  // policer offset.
  EXPECT_EQ(tev_qim_program_mf_policer_init(0), OK);
  const struct {
    const char* what;
    u16 reg;
    F in_base, eg_base, in_pri, eg_pri, in_map, eg_map;
  } tables[] = {
#define ROW(T)                   \
  {#T,                           \
   reg::T,                       \
   fld::T##_IngressPlcIndexBase, \
   fld::T##_EgressPlcIndexBase,  \
   fld::T##_IngressPriority,     \
   fld::T##_EgressPriority,      \
   fld::T##_IngressMapSel,       \
   fld::T##_EgressMapSel}
      ROW(PlcModePortTable),   ROW(PlcModePvTable),    ROW(PlcModeVlTable),
      ROW(PlcModeClientTable), ROW(PlcModeGroupTable),
#undef ROW
  };
  for (const auto& t : tables) {
    SCOPED_TRACE(t.what);
    // Checks the first entry and the last one the database reports for each table.
    const u32 last = Plc::entries_of(t.reg) - 1;
    for (u32 e : {0u, last}) {
      EXPECT_EQ(get(t.in_base, e), 16896u);
      EXPECT_EQ(get(t.eg_base, e), 16896u);
      EXPECT_EQ(get(t.in_pri, e), 15u);
      EXPECT_EQ(get(t.eg_pri, e), 15u);
      EXPECT_EQ(get(t.in_map, e), 0u);
      EXPECT_EQ(get(t.eg_map, e), 0u);
    }
  }
  EXPECT_EQ(get(fld::PlcModeClientTable_IngressCgLabel, 2047), 0u);
  EXPECT_EQ(get(fld::PlcModeGroupTable_EgressCgLabel, 0), 0u);
  // Word 3 of port entry 0 no longer holds poison.
  EXPECT_EQ(word(reg::PlcModePortTable, 0, 3), 0u);  // the rest of an entry from zero
  for (u32 e : {0u, 8191u, 16383u}) EXPECT_EQ(word(reg::PlcMapTable, e), 127u);
  for (u32 e : {0u, 511u}) {
    EXPECT_EQ(get(fld::PlcModeCgTable_IngressPriority, e), 15u);
    EXPECT_EQ(get(fld::PlcModeCgTable_EgressPriority, e), 15u);
    EXPECT_EQ(get(fld::PlcModeCgTable_IngressCgOffset, e), 0u);
    EXPECT_EQ(get(fld::PlcModeCgTable_EgressCgOffset, e), 0u);
  }
  // The first failing table ends it; the ones before keep their new contents.
  poison(reg::PlcModeVlTable);
  poison(reg::PlcModeCgTable);
  kelfault::fail_nth("asic_reg_write", reg::PlcModeVlTable, 1, FAULT);
  // With the first Vl table write failing, the call returns FAULT and never reaches the Cg table,
  // which stays poisoned.
  EXPECT_EQ(tev_qim_program_mf_policer_init(0), FAULT);
  EXPECT_TRUE(still_poisoned(reg::PlcModeCgTable));

  EXPECT_EQ(tev_qim_get_null_policer(), 16896u);
  EXPECT_EQ(tev_qim_get_null_policer_offset(), 127u);
}

}  // namespace
