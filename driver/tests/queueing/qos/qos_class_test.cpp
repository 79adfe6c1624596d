// QoS classification: logical-entity QoS mode entries, default priorities, the
// trust classifier, the default CoS, the exception registers and the
// capability record.
#include <cstring>
#include <string>

#include "queueing/qim_fixture.h"
#include "regdb_families.h"
#include "selva.h"

namespace {

class QosClass : public Qim {
 protected:
  // Returns the index of a register's final valid entry, one below the count the fixture reports.
  // For a table of 5120 entries this gives 5119. The subtraction is unsigned, so a count of zero
  // yields 0xFFFFFFFF.
  static u32 last(u16 reg_id) { return entries(reg_id) - 1; }
};

// ---- The forty logical-entity operations ----

using le_set = tev_status (*)(u32, u32, u32, u32);
using le_get = tev_status (*)(u32, u32, u32, u32*);
// One logical-entity setter and getter pair, the field it must land in, and the largest value it
// accepts. The test expects max + 1 to be refused as too wide.
struct le_row {
  const char* name;
  le_set set;
  le_get get;
  kel_field_ref field;
  u32 max;
};
// Expands to four rows for kind k: ipp mutation, ipp priority, epp priority and epp mutation. K is
// the spelling used in the register and field names, and the row name stringizes k, e.g. "port ipp
// mutation". The epp mutation row is checked against the translationTableIndex field, not a
// mutation field.
#define LE_ROWS(k, K)                                                                                    \
  {#k " ipp mutation", tev_qim_set_ipp_##k##_le_mutation_table_index,                                    \
   tev_qim_get_ipp_##k##_le_mutation_table_index, fld::IppQosMode##K##_mutationTableIndex, 15},          \
      {#k " ipp priority", tev_qim_set_ipp_##k##_le_qos_priority, tev_qim_get_ipp_##k##_le_qos_priority, \
       fld::IppQosMode##K##_qosPriority, 15},                                                            \
      {#k " epp priority", tev_qim_set_epp_##k##_le_qos_priority, tev_qim_get_epp_##k##_le_qos_priority, \
       fld::EppQosMode##K##_qosPriority, 15},                                                            \
  {                                                                                                      \
#k " epp mutation", tev_qim_set_epp_##k##_le_mutation_table_index,                                   \
        tev_qim_get_epp_##k##_le_mutation_table_index, fld::EppQosMode##K##_translationTableIndex, 15    \
  }
// Four kinds of four rows each give sixteen parameter rows.
const le_row kLeRows[] = {LE_ROWS(port, Port), LE_ROWS(portvlan, PortVlan), LE_ROWS(vlanl3if, VlanL3if),
                          LE_ROWS(client, Client)};

// gtest picks up this overload to print a parameter, so failure messages name the row instead of
// dumping its bytes.
void PrintTo(const le_row& r, std::ostream* os) { *os << r.name; }

class LeField : public QosClass, public testing::WithParamInterface<le_row> {};

TEST_P(LeField, WritesAndReadsItsFieldWithinTheTable) {
  const le_row& r = GetParam();
  // end is the entry count, so end - 1 is the last valid entry and end itself is the first index
  // past the table.
  const u32 end = entries(r.field.reg);
  // The neighbouring entry and the entry's other fields stay as they were.
  poke(r.field.reg, end - 2, 0, 0xA5A5A5A5);
  // Both the target entry and its neighbour start as the pattern. A write that spills into end -
  // 2, or that clears the target's other bits, then shows up.
  poke(r.field.reg, end - 1, 0, 0xA5A5A5A5);
  EXPECT_EQ(r.set(0, 0, end - 1, r.max), ERR_ASIC_SW_OK);
  // The expected word is the same pattern with r.max placed into the field's bits. Only the field
  // may change.
  u32 img[1] = {0xA5A5A5A5};
  place(r.field, r.max, img);
  EXPECT_EQ(word(r.field.reg, end - 1), img[0]);
  EXPECT_EQ(word(r.field.reg, end - 2), 0xA5A5A5A5u);
  u32 v = 0;
  EXPECT_EQ(r.get(0, 0, end - 1, &v), ERR_ASIC_SW_OK);
  EXPECT_EQ(v, r.max);
  // With max 15, the value 16 needs a fifth bit and is refused. The next check shows the field
  // still holds 15.
  EXPECT_EQ(r.set(0, 0, end - 1, r.max + 1), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(get(r.field, end - 1), r.max);
  // Past the table, the every-entry wildcard included: refused without access.
  watch();
  // end and 0xFFFF must both be refused, for reads as well as writes.
  for (u32 e : {end, 0xFFFFu}) {
    EXPECT_EQ(r.set(0, 0, e, 1), ERR_ASIC_SW_PARAM_OUT_OF_BOUND) << e;
    EXPECT_EQ(r.get(0, 0, e, &v), ERR_ASIC_SW_PARAM_OUT_OF_BOUND) << e;
  }
  // watch() started before the loop, so zero logged writes shows both refusals come before any
  // register write.
  EXPECT_EQ(writes_logged(), 0u);
  EXPECT_EQ(r.get(0, 0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
}
// gtest test names may only hold letters, digits and underscores, so spaces become underscores.
// "port ipp mutation" becomes port_ipp_mutation.
INSTANTIATE_TEST_SUITE_P(Kinds, LeField, testing::ValuesIn(kLeRows), [](const auto& info) {
  std::string n = info.param.name;
  for (char& c : n)
    if (c == ' ') c = '_';
  return n;
});

// One trust setter and getter over an ipp QoS mode register. priority and mutation are fields the
// trust setter must leave alone.
struct trust_row {
  tev_status (*set)(u32, u32, u32, const le_trust_params*);
  tev_status (*get)(u32, u32, u32, le_trust_params*);
  u16 reg;
  kel_field_ref label, fallback, use_default, priority, mutation;
};
#define TRUST_ROW(k, K)                                                                               \
  {                                                                                                   \
    tev_qim_set_ipp_##k##_le_trust_params, tev_qim_get_ipp_##k##_le_trust_params, reg::IppQosMode##K, \
        fld::IppQosMode##K##_qosLabel, fld::IppQosMode##K##_fallbackProfileLabel,                     \
        fld::IppQosMode##K##_useLeDefault, fld::IppQosMode##K##_qosPriority,                          \
        fld::IppQosMode##K##_mutationTableIndex                                                       \
  }
const trust_row kTrustRows[] = {TRUST_ROW(port, Port), TRUST_ROW(portvlan, PortVlan),
                                TRUST_ROW(vlanl3if, VlanL3if), TRUST_ROW(client, Client)};

TEST_F(QosClass, TrustParametersKeepPriorityAndMutationIndex) {
  for (const trust_row& r : kTrustRows) {
    SCOPED_TRACE(r.reg);
    const u32 e = last(r.reg);
    // Priority 9 and mutation index 6 are seeded in the same entry so the test can check they
    // survive the trust write.
    put(r.priority, 9, e);
    put(r.mutation, 6, e);
    // 0x7F is accepted and 0x80 is refused below, so the fallback label field takes exactly seven
    // bits.
    const le_trust_params p{.fallback_profile_label = 0x7F, .qos_label = 0xAB, .use_le_default = 1};
    EXPECT_EQ(r.set(0, 0, e, &p), ERR_ASIC_SW_OK);
    EXPECT_EQ(get(r.label, e), 0xABu);
    EXPECT_EQ(get(r.fallback, e), 0x7Fu);
    EXPECT_EQ(get(r.use_default, e), 1u);
    EXPECT_EQ(get(r.priority, e), 9u);
    EXPECT_EQ(get(r.mutation, e), 6u);
    le_trust_params back{};
    EXPECT_EQ(r.get(0, 0, e, &back), ERR_ASIC_SW_OK);
    // The getter must rebuild the record byte for byte, with no member left unset.
    EXPECT_EQ(std::memcmp(&back, &p, sizeof p), 0);
    // A fallback label too wide: nothing is written.
    const le_trust_params wide{.fallback_profile_label = 0x80, .qos_label = 1, .use_le_default = 0};
    // Because watch() starts here, the writes_logged() check after the failed read below also
    // covers every refused call in between.
    watch();
    EXPECT_EQ(r.set(0, 0, e, &wide), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
    EXPECT_EQ(writes_logged(), 0u);
    // e + 1 equals the entry count, the first index past the table.
    EXPECT_EQ(r.set(0, 0, e + 1, &p), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
    EXPECT_EQ(r.get(0, 0, e + 1, &back), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
    EXPECT_EQ(r.set(0, 0, e, nullptr), ERR_ASIC_SW_NULL_PARAM);
    EXPECT_EQ(r.get(0, 0, e, nullptr), ERR_ASIC_SW_NULL_PARAM);
    // A failed read of the entry writes nothing.
    kelfault::fail_nth("asic_reg_read", r.reg, 1, ERR_ASIC_HW_DEVICE_ACCESS);
    // The setter reads the entry before writing it. Failing that first read makes it return the
    // device error with no write logged.
    EXPECT_EQ(r.set(0, 0, e, &p), ERR_ASIC_HW_DEVICE_ACCESS);
    EXPECT_EQ(writes_logged(), 0u);
  }
}

TEST_F(QosClass, DefaultPrioritiesKeepThePortVlanAndRecirculationPriorities) {
  // These three fields have no member in le_default_priorities. They are seeded with 7, 8 and 9 to
  // show the setters keep them.
  put(fld::IppQosModeDefaultPriority_PortVlanLePriority, 7);
  put(fld::IppQosModeDefaultPriority_recircPriority, 8);
  put(fld::EppQosModeDefaultPriority_PortVlanLePriority, 9);
  const le_default_priorities p{.port = 1, .vlan = 2, .l3if = 3, .client = 4};
  EXPECT_EQ(tev_qim_le_set_ipp_default_priority(0, 0, &p), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev_qim_le_set_epp_default_priority(0, 0, &p), ERR_ASIC_SW_OK);
  const struct {
    kel_field_ref f;
    u32 want;
  } rows[] = {{fld::IppQosModeDefaultPriority_PortLePriority, 1},
              {fld::IppQosModeDefaultPriority_vlanLePriority, 2},
              {fld::IppQosModeDefaultPriority_L3ifLePriority, 3},
              {fld::IppQosModeDefaultPriority_clientLePriority, 4},
              {fld::IppQosModeDefaultPriority_PortVlanLePriority, 7},
              {fld::IppQosModeDefaultPriority_recircPriority, 8},
              {fld::EppQosModeDefaultPriority_PortLePriority, 1},
              {fld::EppQosModeDefaultPriority_vlanLePriority, 2},
              {fld::EppQosModeDefaultPriority_L3ifLePriority, 3},
              {fld::EppQosModeDefaultPriority_clientLePriority, 4},
              {fld::EppQosModeDefaultPriority_PortVlanLePriority, 9}};
  // One struct feeds both the ipp and epp registers, so port through client read 1 to 4 in each.
  for (const auto& r : rows) EXPECT_EQ(get(r.f), r.want) << r.f.reg << "/" << r.f.index;
  const le_default_priorities wide{.port = 1, .vlan = 2, .l3if = 3, .client = 16};
  watch();
  EXPECT_EQ(tev_qim_le_set_ipp_default_priority(0, 0, &wide), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  // No write is made even though port, vlan and l3if are valid. Every member is checked before
  // anything is written.
  EXPECT_EQ(writes_logged(), 0u);
  EXPECT_EQ(tev_qim_le_set_epp_default_priority(0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
}

TEST_F(QosClass, PriorityInitReachesEveryEntryOfTheEightTables) {
  // A label seeded at entry 17 shows that the init writes only the priority field of each entry.
  put(fld::IppQosModeVlanL3if_qosLabel, 0x33, 17);
  EXPECT_EQ(tev_qim_le_qos_priority_init(0, 0, 11), ERR_ASIC_SW_OK);
  const kel_field_ref priorities[] = {
      fld::IppQosModePort_qosPriority,     fld::IppQosModePortVlan_qosPriority,
      fld::IppQosModeVlanL3if_qosPriority, fld::IppQosModeClient_qosPriority,
      fld::EppQosModePort_qosPriority,     fld::EppQosModePortVlan_qosPriority,
      fld::EppQosModeVlanL3if_qosPriority, fld::EppQosModeClient_qosPriority};
  for (const kel_field_ref& f : priorities) {
    // Checking the first and the last entry of each of the eight tables shows the value reaches
    // the whole table.
    EXPECT_EQ(get(f, 0), 11u) << f.reg;
    EXPECT_EQ(get(f, last(f.reg)), 11u) << f.reg;
  }
  EXPECT_EQ(get(fld::IppQosModeVlanL3if_qosLabel, 17), 0x33u);
  // Too wide: all eight writes are still made, each refused.
  watch();
  EXPECT_EQ(tev_qim_le_qos_priority_init(0, 0, 16), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  // Eight calls for eight tables means one field write covers every entry of a table. Entry 5 of
  // the epp client table still holding 11 shows the refused calls changed nothing.
  EXPECT_EQ(calls("asic_reg_field_write"), 8u);
  EXPECT_EQ(get(fld::EppQosModeClient_qosPriority, 5), 11u);
  u32 n = 0;
  EXPECT_EQ(tev_get_num_ipp_vlanl3if(0, &n), ERR_ASIC_SW_OK);
  // The same 5120 appears as capability word 7 in the last test.
  EXPECT_EQ(n, 5120u);
  EXPECT_EQ(tev_get_num_ipp_vlanl3if(0, nullptr), ERR_ASIC_SW_NULL_PARAM);
}

TEST_F(QosClass, MutationTable) {
  // Entry 2047 is accepted and 2048 refused, so the mutation table holds 2048 entries. The label
  // takes 0xFF but not 0x100, so it is eight bits wide.
  EXPECT_EQ(tev_qim_set_qoslabel_map(0, 0, 2047, 0xFF), ERR_ASIC_SW_OK);
  u32 label = 0;
  EXPECT_EQ(tev_qim_get_ipp_mutation_entry(0, 0, 2047, &label), ERR_ASIC_SW_OK);
  EXPECT_EQ(label, 0xFFu);
  EXPECT_EQ(tev_qim_set_qoslabel_map(0, 0, 2047, 0x100), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  watch();
  EXPECT_EQ(tev_qim_set_qoslabel_map(0, 0, 0xFFFF, 1), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(tev_qim_get_ipp_mutation_entry(0, 0, 2048, &label), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  // accesses_logged() counts reads as well as writes, so the two out-of-range calls touch no
  // register at all.
  EXPECT_EQ(accesses_logged(), 0u);
  EXPECT_EQ(tev_qim_get_ipp_mutation_entry(0, 0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
}

// ---- Trust classifier ----

TEST_F(QosClass, TrustTableSelectCountsBackFromPosition400) {
  // Position 0 gives select 100 and 396 gives 1, one step for every four positions back from 400.
  // 400 gives 0, and 401 is refused.
  const struct {
    u32 position;
    tev_status st;
    u32 select;
  } rows[] = {{0, ERR_ASIC_SW_OK, 100},
              {396, ERR_ASIC_SW_OK, 1},
              {400, ERR_ASIC_SW_OK, 0},
              {401, ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH, 0xA5A5A5A5}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.position);
    // The table is poisoned again for each row, so the refusal row sees the untouched pattern
    // rather than the previous row's write.
    poison(reg::IppQosNptAd);
    const qos_npt_trust_params p{.sub_table = 5, .phf_mask = 6, .phf_shift = 7, .phf_position = r.position};
    EXPECT_EQ(tev_qim_set_trust_table(0, 0, 15, &p), r.st);
    if (r.st != ERR_ASIC_SW_OK) {
      // On refusal only the raw word is compared with the poison pattern. Equality shows nothing
      // was written to entry 15.
      EXPECT_EQ(word(reg::IppQosNptAd, 15), r.select);
      continue;
    }
    EXPECT_EQ(get(fld::IppQosNptAd_QosPhfSelect, 15), r.select);
    EXPECT_EQ(get(fld::IppQosNptAd_QosNptSubTable, 15), 5u);
    EXPECT_EQ(get(fld::IppQosNptAd_QosPhfMask, 15), 6u);
    EXPECT_EQ(get(fld::IppQosNptAd_QosPhfShift, 15), 7u);
  }
  EXPECT_EQ(tev_qim_set_trust_table(0, 0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
}

TEST_F(QosClass, SubtableIsWrittenWholeOrNotAtAll) {
  poison(reg::IppQosSubTableConfig);
  const qos_subtable_params ok{.base = 15, .size = 7};
  EXPECT_EQ(tev_qim_set_ipp_mutation_subtable(0, 0, 7, &ok), ERR_ASIC_SW_OK);
  // The poisoned entry becomes exactly 0x7F, so the write replaces the whole word rather than
  // merging into the pattern. A base of 16 is then too wide.
  EXPECT_EQ(word(reg::IppQosSubTableConfig, 7), 0x7Fu);
  const qos_subtable_params wide{.base = 16, .size = 1};
  watch();
  EXPECT_EQ(tev_qim_set_ipp_mutation_subtable(0, 0, 6, &wide), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(writes_logged(), 0u);
  // Entry 7 is accepted and 8 refused, so the sub-table config has eight entries.
  EXPECT_EQ(tev_qim_set_ipp_mutation_subtable(0, 0, 8, &ok), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(tev_qim_set_ipp_mutation_subtable(0, 0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
}

TEST_F(QosClass, TcamEntryTestsOneKeyBit) {
  // Each key bit sets one bit in the three Y words. The first word holds bits 29 down to 0, and
  // the other two start at bit 31. For example, key bit 40 falls in word 1 at bit 61 - 40 = 21.
  // Key bit 94 sets nothing and is still accepted.
  const struct {
    u32 key_bit;
    u32 y[3];
  } rows[] = {{0, {1u << 29, 0, 0}},  {29, {1, 0, 0}}, {30, {0, 1u << 31, 0}}, {61, {0, 1, 0}},
              {62, {0, 0, 1u << 31}}, {93, {0, 0, 1}}, {94, {0, 0, 0}}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.key_bit);
    poison(reg::IppQosNptTcam);
    // Entry 13 is patterned so that a write spilling out of entry 14 is caught.
    poke(reg::IppQosNptTcam, 13, 0, 0xA5A5A5A5);
    EXPECT_EQ(tev_qim_set_ipp_tcam_table_entry(0, 0, 14, r.key_bit), ERR_ASIC_SW_OK);
    for (u32 w = 0; w < 3; ++w) EXPECT_EQ(word(reg::IppQosNptTcam, 14, w), 0u) << "X word " << w;
    for (u32 w = 0; w < 3; ++w) EXPECT_EQ(word(reg::IppQosNptTcam, 14, 3 + w), r.y[w]) << "Y word " << w;
    for (u32 w = 6; w < words(reg::IppQosNptTcam); ++w) EXPECT_EQ(word(reg::IppQosNptTcam, 14, w), 0u);
    EXPECT_EQ(word(reg::IppQosNptTcam, 13), 0xA5A5A5A5u);
  }
  // Entry 15 is refused, so the TCAM register has fifteen entries, 0 to 14.
  EXPECT_EQ(tev_qim_set_ipp_tcam_table_entry(0, 0, 15, 0), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  // Invalidation: every word of every entry all ones.
  EXPECT_EQ(tev_qim_ipp_invalidate_tcam_entries(0), ERR_ASIC_SW_OK);
  // After invalidation, entries 0 and 14, the first and the last, must read all ones in every
  // word.
  for (u32 e : {0u, 14u})
    for (u32 w = 0; w < words(reg::IppQosNptTcam); ++w) EXPECT_EQ(word(reg::IppQosNptTcam, e, w), ~0u);
}

TEST_F(QosClass, FallbackProfileFillsTheEntry) {
  qos_fallback_profile p{};
  // The sixteen fields get 15 down to 0, so a field written in the wrong slot shows.
  for (u32 i = 0; i < 16; ++i) p.npt[i] = 15 - i;
  EXPECT_EQ(tev_qim_set_ipp_fallback_table_entry(0, 0, 127, &p), ERR_ASIC_SW_OK);
  for (u32 i = 0; i < 16; ++i) EXPECT_EQ(get(fld::IppFallbackProfileTable_NPTN[i], 127), 15 - i) << i;
  p.npt[15] = 16;
  watch();
  // Only the sixteenth value, 16, is too wide, yet no field is written. All sixteen are checked
  // before the entry is touched.
  EXPECT_EQ(tev_qim_set_ipp_fallback_table_entry(0, 0, 127, &p), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(writes_logged(), 0u);
  p.npt[15] = 0;
  // Entry 128 is refused, so the fallback table has 128 entries.
  EXPECT_EQ(tev_qim_set_ipp_fallback_table_entry(0, 0, 128, &p), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(tev_qim_set_ipp_fallback_table_entry(0, 0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
}

TEST_F(QosClass, DefaultCosOnTheFirstFpeOnly) {
  // Seeds 2 in the nibble at entry 7, index 1, to show the setter writes index 0 only.
  put(fld::FpePortDefaultsTable_portDefaultsNibble0, 2, 7, 1);
  EXPECT_EQ(tev_qim_le_set_default_cos(0, 0, 7, 7), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::FpePortDefaultsTable_portDefaultsNibble0, 7, 0), 7u);
  EXPECT_EQ(get(fld::FpePortDefaultsTable_portDefaultsNibble0, 7, 1), 2u);
  watch();
  // CoS 8 is refused with a parameter error rather than a width error, and no register is
  // accessed. The range up to 7 is checked in software.
  EXPECT_EQ(tev_qim_le_set_default_cos(0, 0, 7, 8), ERR_ASIC_SW_PARAM);
  EXPECT_EQ(accesses_logged(), 0u);
}

// ---- Exception registers ----

TEST_F(QosClass, ExceptionListIsTheSameInEveryVariant) {
  u32 n = 0;
  // Two calls in a row must report the same count of 124.
  for (int call = 0; call < 2; ++call) {
    n = 0;
    EXPECT_EQ(tev_get_num_entries_qos_except_regs(0, &n), ERR_ASIC_SW_OK);
    EXPECT_EQ(n, 124u);
  }
  EXPECT_EQ(tev_get_num_entries_qos_except_regs(0, nullptr), ERR_ASIC_SW_NULL_PARAM);
  const struct {
    u32 index;
    const char* name;
  } rows[] = {
      {0, "IpfExceptionInterruptA0"},  {10, "EpfExceptionInterruptA0"},  {24, "NifExceptionInterruptA10"},
      {73, "SifExceptionInterruptA0"}, {86, "AqmExceptionInterruptA0"},  {91, "SqsExceptionInterruptA0"},
      {93, "PbcExceptionInterruptA0"}, {108, "IgrExceptionInterruptA0"}, {123, "IgrExceptionInterruptA15"}};
  for (const auto& r : rows) EXPECT_STREQ(tev_qos_except_registers[r.index], r.name);
  // Index 124 is null and ends the list, so the count equals the position of this terminator.
  EXPECT_EQ(tev_qos_except_registers[124], nullptr);
}

// Owns the text buffer that the show call hands back through its out parameter. It frees the
// buffer with __selva_free when the scope ends, so an ASSERT that stops the test early still
// releases it.
struct text_holder {
  char* p = nullptr;
  ~text_holder() {
    if (p) __selva_free(p, SELVA_SITE);
  }
};

TEST_F(QosClass, ShowAndClearGoThroughTheDebugServices) {
  // Register index 24 of the list gets 0x40 in word 0, and the dump must print it in the
  // name[0][0].value form.
  poke(reg::NifExceptionInterruptA10, 0, 0, 0x40);
  {
    text_holder text;
    EXPECT_EQ(tev_qim_show_qos_except_regs(0, 0, 24, &text.p, 1), ERR_ASIC_SW_OK);
    ASSERT_NE(text.p, nullptr);
    EXPECT_NE(std::string(text.p).find("NifExceptionInterruptA10[0][0].value : 0x40"), std::string::npos)
        << text.p;
  }
  // Clearing writes ones to the write-one-to-clear bits.
  EXPECT_EQ(tev_qim_clear_qos_except_regs(0, 0, 24), ERR_ASIC_SW_OK);
  // The test checks for the raw all-ones write, not for a register that reads back as cleared.
  EXPECT_EQ(word(reg::NifExceptionInterruptA10), ~0u);
  text_holder text;
  watch();
  // Index 124 is the null terminator of the name list. Show and clear both answer with a
  // null-parameter error, before any access.
  EXPECT_EQ(tev_qim_show_qos_except_regs(0, 0, 124, &text.p, 1), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(tev_qim_clear_qos_except_regs(0, 0, 124), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(tev_qim_show_qos_except_regs(0, 0, 0, nullptr, 1), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(accesses_logged(), 0u);
}

// NifExceptionInterruptA19 (index 33) is only in the VK and ORVEN databases,
// AqmExceptionInterruptA4 (index 90) only in VN.
TEST_F(QosClass, NamesTheVariantLacksFailInTheDebugServices) {
  const struct {
    u32 index;
    bool present;
  } rows[] = {{33, kVariant != variant::VN}, {90, kVariant == variant::VN}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.index);
    // A name the linked variant's database lacks makes both show and clear fail with a register
    // error.
    const tev_status want = r.present ? ERR_ASIC_SW_OK : ERR_ASIC_SW_REG_INVALID;
    text_holder text;
    // Standard output is captured and thrown away so the dump does not clutter the test log.
    testing::internal::CaptureStdout();
    EXPECT_EQ(tev_qim_show_qos_except_regs(0, 0, r.index, &text.p, 0), want);
    EXPECT_EQ(tev_qim_clear_qos_except_regs(0, 0, r.index), want);
    testing::internal::GetCapturedStdout();
  }
}

// ---- Capability ----

TEST_F(QosClass, MiscCapability) {
  qos_misc_capability c;
  // Every byte starts as 0xEE, so any member the call does not write keeps that value.
  std::memset(&c, 0xEE, sizeof c);
  EXPECT_EQ(tev_qim_get_misc_capability_info(&c), ERR_ASIC_SW_OK);
  // Words 3, 7 and 8 are 128, 5120 and 2048, the same numbers as the fallback table size, the
  // vlanl3if count and the mutation table size checked above.
  const u32 want[11] = {0, 0, 0, 128, 8, 256, 4096, 5120, 2048, 60, 8};
  for (u32 i = 0; i < 11; ++i) EXPECT_EQ(c.word[i], want[i]) << i;
  EXPECT_EQ(c.flag, 1u);
  EXPECT_EQ(c.untouched, 0xEEu);
  EXPECT_EQ(c.debug_tcam_words, 256u);
  EXPECT_EQ(c.half, 0u);
  for (u32 t : c.tail) EXPECT_EQ(t, 0u);
  // A failed count leaves words 0 to 3 stored and the rest as they were.
  std::memset(&c, 0xEE, sizeof c);
  // Failing the first count of IppQosSubTableConfig stops the call after word 3 is stored and
  // before word 4. Word 4 stays 0xEEEEEEEE.
  kelfault::fail_nth("asic_get_reg_num_entries", reg::IppQosSubTableConfig, 1, ERR_ASIC_SW_REG_INVALID);
  EXPECT_EQ(tev_qim_get_misc_capability_info(&c), ERR_ASIC_SW_REG_INVALID);
  EXPECT_EQ(c.word[3], 128u);
  EXPECT_EQ(c.word[4], 0xEEEEEEEEu);
  EXPECT_EQ(tev_qim_get_misc_capability_info(nullptr), ERR_ASIC_SW_NULL_PARAM);
}

}  // namespace
