// Aggregate policers: programming in the three modes, markdown and drop
// setters, read-back, counters and their clear, QoS-label tables and maps,
// statistics export.
#include "plc_fixture.h"

namespace {

using F = kel_field_ref;
// Short aliases for the status codes the rows below expect: success, out of bound, invalid, too
// wide for a field, null pointer and a device access fault.
constexpr tev_status OK = ERR_ASIC_SW_OK, OOB = ERR_ASIC_SW_PARAM_OUT_OF_BOUND,
                     INV = ERR_ASIC_SW_INVALID_PARAM, WIDE = ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH,
                     NUL = ERR_ASIC_SW_NULL_PARAM, FAULT = ERR_ASIC_HW_DEVICE_ACCESS;
// Pastes the name into a field family indexed by half, so AG(rate)[1] is the rate field of half 1
// of an aggregate entry, and each entry holds two halves.
#define AG(name) fld::PlcConfigTableAG_##name##N

using program_fn = tev_status (*)(u32, u32, u32, const plc_ag_params*);

// What one half of an entry holds.
struct half_fields {
  // One value per field of a half, in the order half() reads them and expect_half() compares them.
  u64 burst, rate, type, color, aware, length, drop, select;
};
// Reads the eight fields of half h straight from the simulated table rather than through the
// driver's read-back, so the tests see what was really written.
half_fields half(u32 entry, u32 h) {
  return {Plc::get(AG(burstSize)[h], entry),   Plc::get(AG(rate)[h], entry),
          Plc::get(AG(policerType)[h], entry), Plc::get(AG(pktColor)[h], entry),
          Plc::get(AG(colorAware)[h], entry),  Plc::get(AG(length)[h], entry),
          Plc::get(AG(drop)[h], entry),        Plc::get(AG(qosTableSelect)[h], entry)};
}
// Compares field by field so a failure names both the field and the half.
void expect_half(u32 entry, u32 h, const half_fields& want) {
  const half_fields got = half(entry, h);
  EXPECT_EQ(got.burst, want.burst) << "half " << h;
  EXPECT_EQ(got.rate, want.rate) << "half " << h;
  EXPECT_EQ(got.type, want.type) << "half " << h;
  EXPECT_EQ(got.color, want.color) << "half " << h;
  EXPECT_EQ(got.aware, want.aware) << "half " << h;
  EXPECT_EQ(got.length, want.length) << "half " << h;
  EXPECT_EQ(got.drop, want.drop) << "half " << h;
  EXPECT_EQ(got.select, want.select) << "half " << h;
}
// Every field of entry e set to something the programming must overwrite or keep.
void plant_entry(u32 e) {
  // Both halves get values that differ from zero and from anything the rows program. Only
  // qosTableSelect differs between the halves (5 and 6), so a write that lands on the wrong half
  // shows.
  for (u32 h = 0; h < 2; ++h) {
    Plc::put(AG(burstSize)[h], 0x1234, e);
    Plc::put(AG(rate)[h], 0x777, e);
    Plc::put(AG(policerType)[h], 3, e);
    Plc::put(AG(pktColor)[h], 3, e);
    Plc::put(AG(colorAware)[h], 1, e);
    Plc::put(AG(length)[h], 1, e);
    Plc::put(AG(drop)[h], 1, e);
    Plc::put(AG(qosTableSelect)[h], 5 + h, e);
  }
}
// What half() returns for halves 0 and 1 of an entry just after plant_entry.
constexpr half_fields kPlanted0{0x1234, 0x777, 3, 3, 1, 1, 1, 5}, kPlanted1{0x1234, 0x777, 3, 3, 1, 1, 1, 6};

// cbs becomes 64-byte units rounded up and held at 0x3FFFF. For example, 65 bytes give (65+63)/64
// = 2 units, and 16777152 bytes are exactly 0x3FFFF units. 16777153 or 0xFFFFFFFF bytes would need
// more and also come out as 0x3FFFF. Policer 6 is even, so the two-colour form writes half 0 of
// entry 3.
TEST_F(Plc, BurstIsRoundedUpToWhole64ByteUnitsAndClamped) {
  const struct {
    u32 bytes, units;
  } rows[] = {
      {0, 0}, {1, 1}, {64, 1}, {65, 2}, {16777152, 0x3FFFF}, {16777153, 0x3FFFF}, {0xFFFFFFFF, 0x3FFFF}};
  for (const auto& r : rows) {
    const plc_ag_params p{.cir = 1, .pir = 2, .cbs = r.bytes, .pbs = 0, .drop_a = 0, .drop_b = 0};
    // ASSERT ends the row on failure, so a stale burst is never compared.
    ASSERT_EQ(tev_qim_program_agg_1r2c_policer(0, 0, 6, &p), OK) << r.bytes;
    EXPECT_EQ(get(AG(burstSize)[0], 3), r.units) << r.bytes;
  }
  // The reported step is the same 64 bytes the rounding above uses.
  EXPECT_EQ(tev_qim_burst_byte_step_increment(), 64u);
}

// cbs 640 and pbs 1280 are 10 and 20 units. Both three-colour forms take all of entry 3 whichever
// of its policers, 6 or 7, is named. Every mode writes type, colour, aware, length and drop over
// the planted values but leaves qosTableSelect at its planted 5 and 6. In the single-rate row both
// halves take cir 100, and the second half takes the pbs burst.
TEST_F(Plc, EachModeProgramsItsHalvesAndKeepsTheRest) {
  const plc_ag_params p{.cir = 100, .pir = 200, .cbs = 640, .pbs = 1280, .drop_a = 1, .drop_b = 0};
  const struct {
    const char* what;
    program_fn op;
    u32 policer;
    half_fields h0, h1;
  } rows[] = {
      // Two-rate: half 1 committed (cbs, cir), half 0 peak (pbs, pir), colour aware.
      {"2r3c via 6",
       tev_qim_program_agg_2r3c_policer,
       6,
       {20, 200, 2, 0, 1, 0, 0, 5},
       {10, 100, 2, 1, 1, 0, 1, 6}},
      {"2r3c via 7",
       tev_qim_program_agg_2r3c_policer,
       7,
       {20, 200, 2, 0, 1, 0, 0, 5},
       {10, 100, 2, 1, 1, 0, 1, 6}},
      // Single-rate three-colour: half 0 committed; drop_a lands on the violate half 1.
      {"1r3c via 6",
       tev_qim_program_agg_1r3c_policer,
       6,
       {10, 100, 1, 1, 0, 0, 0, 5},
       {20, 100, 1, 0, 0, 0, 1, 6}},
      // Two-colour: the policer's own half alone.
      {"1r2c 6", tev_qim_program_agg_1r2c_policer, 6, {10, 100, 0, 1, 0, 0, 1, 5}, kPlanted1},
      {"1r2c 7", tev_qim_program_agg_1r2c_policer, 7, kPlanted0, {10, 100, 0, 1, 0, 0, 1, 6}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    // Each row starts from a fresh table and then plants entry 3, so the fields a mode keeps show
    // as planted values.
    zemsim_test::reset();
    plant_entry(3);
    EXPECT_EQ(r.op(0, 0, r.policer, &p), OK);
    expect_half(3, 0, r.h0);
    expect_half(3, 1, r.h1);
  }
}

// A cir or pir of 32768 does not fit a rate field, and a drop_b of 2 does not fit a drop field.
// Every row must fail with WIDE.
TEST_F(Plc, AValueTooWideForItsFieldWritesNothing) {
  const plc_ag_params wide_rate{.cir = 32768, .pir = 1, .cbs = 64, .pbs = 64, .drop_a = 0, .drop_b = 0};
  const plc_ag_params wide_peak{.cir = 1, .pir = 32768, .cbs = 64, .pbs = 64, .drop_a = 0, .drop_b = 0};
  const plc_ag_params wide_drop{.cir = 1, .pir = 1, .cbs = 64, .pbs = 64, .drop_a = 0, .drop_b = 2};
  const struct {
    program_fn op;
    const plc_ag_params* p;
  } rows[] = {{tev_qim_program_agg_2r3c_policer, &wide_rate},
              {tev_qim_program_agg_2r3c_policer, &wide_peak},
              {tev_qim_program_agg_1r3c_policer, &wide_rate},
              {tev_qim_program_agg_1r3c_policer, &wide_drop},
              {tev_qim_program_agg_1r2c_policer, &wide_rate}};
  for (const auto& r : rows) {
    plant_entry(3);
    // Restarts the access log, so writes_logged counts only the call below.
    watch();
    EXPECT_EQ(r.op(0, 0, 7, r.p), WIDE);
    EXPECT_EQ(writes_logged(), 0u);
    // Both halves still hold the planted values, so every width check comes before the first field
    // write.
    expect_half(3, 0, kPlanted0);
    expect_half(3, 1, kPlanted1);
  }
  for (program_fn op : {tev_qim_program_agg_2r3c_policer, tev_qim_program_agg_1r3c_policer,
                        tev_qim_program_agg_1r2c_policer}) {
    watch();
    // A null parameter block is refused before any read, not only before writes.
    EXPECT_EQ(op(0, 0, 0, nullptr), NUL);
    EXPECT_EQ(accesses_logged(), 0u);
    EXPECT_EQ(op(0, 0, 2048, &wide_drop), OOB);  // past the 1,024 pairs
  }
}

// Entry 4 holds policers 8 and 9. The two-colour setters follow the policer's parity. The
// three-colour setters pick a fixed half whichever policer of the pair is named: for single-rate,
// exceed is half 0 and violate is half 1; for two-rate it is the reverse, matching the half that
// holds the committed bucket.
TEST_F(Plc, MarkdownAndDropSettersAddressTheirHalf) {
  using setter = tev_status (*)(u32, u32, u32, u32);
  using dropper = tev_status (*)(u32, u32, u32);
  const struct {
    const char* what;
    setter markdown;
    dropper drop;
    u32 policer, half;
  } rows[] = {
      {"1r2c even", tev_qim_ag_plc_1r2c_set_exceed_markdown, tev_qim_ag_plc_1r2c_set_exceed_drop, 8, 0},
      {"1r2c odd", tev_qim_ag_plc_1r2c_set_exceed_markdown, tev_qim_ag_plc_1r2c_set_exceed_drop, 9, 1},
      {"1r3c exceed", tev_qim_ag_plc_1r3c_set_exceed_markdown, tev_qim_ag_plc_1r3c_set_exceed_drop, 9, 0},
      {"1r3c violate", tev_qim_ag_plc_1r3c_set_violate_markdown, tev_qim_ag_plc_1r3c_set_violate_drop, 8, 1},
      {"2r3c exceed", tev_qim_ag_plc_2r3c_set_exceed_markdown, tev_qim_ag_plc_2r3c_set_exceed_drop, 8, 1},
      {"2r3c violate", tev_qim_ag_plc_2r3c_set_violate_markdown, tev_qim_ag_plc_2r3c_set_violate_drop, 9, 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    zemsim_test::reset();
    // Markdown writes the table index 7 into qosTableSelect and the drop setter sets drop to 1,
    // while the other half must stay at the reset 0.
    EXPECT_EQ(r.markdown(0, 0, r.policer, 7), OK);
    EXPECT_EQ(r.drop(0, 0, r.policer), OK);
    EXPECT_EQ(get(AG(qosTableSelect)[r.half], 4), 7u);
    EXPECT_EQ(get(AG(drop)[r.half], 4), 1u);
    EXPECT_EQ(get(AG(qosTableSelect)[1 - r.half], 4), 0u);
    EXPECT_EQ(get(AG(drop)[1 - r.half], 4), 0u);
    // Table index 8 is too wide, and the 7 written before stays.
    EXPECT_EQ(r.markdown(0, 0, r.policer, 8), WIDE);
    EXPECT_EQ(get(AG(qosTableSelect)[r.half], 4), 7u);
  }
}

// cbs 65 gives 2 units and pbs 16777153 clamps to 0x3FFFF. The markdown of 3 goes to the exceed
// half, which is half 1.
TEST_F(Plc, ConfigurationReadBack) {
  const plc_ag_params p{.cir = 300, .pir = 400, .cbs = 65, .pbs = 16777153, .drop_a = 0, .drop_b = 1};
  ASSERT_EQ(tev_qim_program_agg_2r3c_policer(0, 0, 4, &p), OK);
  ASSERT_EQ(tev_qim_ag_plc_2r3c_set_exceed_markdown(0, 0, 4, 3), OK);
  plc_ag_config c{};
  // Reading through policer 5 returns the pair that was programmed through policer 4.
  EXPECT_EQ(tev_qim_get_2r3c_agg_policer_config(0, 0, 99, 5, &c), OK);
  // half[0] is half 1 (committed), half[1] half 0 (peak); the type is not read back.
  EXPECT_EQ(c.half[0].burst_units, 2u);
  EXPECT_EQ(c.half[0].rate, 300u);
  EXPECT_EQ(c.half[0].pkt_color, 1);
  EXPECT_EQ(c.half[0].color_aware, 1);
  EXPECT_EQ(c.half[0].length, 0);
  EXPECT_EQ(c.half[0].drop, 0);
  EXPECT_EQ(c.half[0].qos_table_select, 3);
  EXPECT_EQ(c.half[1].burst_units, 0x3FFFFu);
  EXPECT_EQ(c.half[1].rate, 400u);
  EXPECT_EQ(c.half[1].pkt_color, 0);
  EXPECT_EQ(c.half[1].drop, 1);
  EXPECT_EQ(c.half[1].qos_table_select, 0);

  // The single-half form fills half[0] alone, with the policer's own half.
  const plc_ag_params q{.cir = 5, .pir = 0, .cbs = 128, .pbs = 0, .drop_a = 1, .drop_b = 0};
  // Policer 11 is half 1 of entry 5, and cbs 128 is 2 units.
  ASSERT_EQ(tev_qim_program_agg_1r2c_policer(0, 0, 11, &q), OK);
  ASSERT_EQ(tev_qim_ag_plc_1r2c_set_exceed_markdown(0, 0, 11, 6), OK);
  plc_ag_config one{};
  // A value no field read produces, so the check below shows half[1] is left alone.
  one.half[1].rate = 0xEEEE;
  EXPECT_EQ(tev_qim_get_1r2c_agg_policer_config(0, 0, 0, 11, &one), OK);
  EXPECT_EQ(one.half[0].burst_units, 2u);
  EXPECT_EQ(one.half[0].rate, 5u);
  EXPECT_EQ(one.half[0].pkt_color, 1);
  EXPECT_EQ(one.half[0].drop, 1);
  EXPECT_EQ(one.half[0].qos_table_select, 6);
  EXPECT_EQ(one.half[1].rate, 0xEEEEu);

  // Null output records are refused by both the three-colour and the two-colour reads.
  EXPECT_EQ(tev_qim_get_1r3c_agg_policer_config(0, 0, 0, 0, nullptr), NUL);
  EXPECT_EQ(tev_qim_get_1r2c_agg_policer_config(0, 0, 0, 0, nullptr), NUL);
}

// Pair 3 holds policers 6 and 7. The three-colour forms fill counters 1, 2, 4, 5 and 6 from the in
// green, in yellow, out-0 green, out-0 yellow and out-1 red fields. The two-colour form fills
// counters 1, 4 and 5 only. For the even policer these come from the green, green and red fields;
// for the odd policer, from the yellow, yellow and not-green fields. Counters 0 and 3 are never
// written.
TEST_F(Plc, CountersByForm) {
  // Distinct counts in the three byte-counter tables of pair 3.
  put(fld::PlcInColorStatsTableAG_inColorGreen, 11, 3);
  put(fld::PlcInColorStatsTableAG_inColorYellow, 12, 3);
  put(fld::PlcOutColor0StatsTableAG_outColorGreen, 21, 3);
  put(fld::PlcOutColor0StatsTableAG_outColorYellow, 22, 3);
  put(fld::PlcOutColor1StatsTableAG_outColorRed, 31, 3);
  put(fld::PlcOutColor1StatsTableAG_outColorNotGreen, 32, 3);
  using stats_fn = tev_status (*)(u32, u32, u32, u32, plc_ag_stats*);
  constexpr u64 M = 0xABCD;  // marker of a counter not written
  const struct {
    const char* what;
    stats_fn op;
    u32 policer;
    u64 want[7];
  } rows[] = {
      {"pair 1r3c", tev_qim_get_1r3c_agg_policer_stats, 6, {M, 11, 12, M, 21, 22, 31}},
      {"pair 2r3c", tev_qim_get_2r3c_agg_policer_stats, 7, {M, 11, 12, M, 21, 22, 31}},
      {"1r2c even", tev_qim_get_1r2c_agg_policer_stats, 6, {M, 11, M, M, 21, 31, M}},
      {"1r2c odd", tev_qim_get_1r2c_agg_policer_stats, 7, {M, 12, M, M, 22, 32, M}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    plc_ag_stats s;
    // Every counter starts at the marker, so the slots a form does not fill stay visible.
    for (u64& c : s.counter) c = M;
    EXPECT_EQ(r.op(0, 0, 0, r.policer, &s), OK);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(s.counter[i], r.want[i]) << i;
    // A failure on the last table read leaves the record untouched.
    for (u64& c : s.counter) c = M;
    // With the out-1 table read failing, the call returns FAULT and stores none of the counters it
    // already read, so every value is read before any is stored.
    kelfault::fail_nth("asic_reg_read", reg::PlcOutColor1StatsTableAG, 1, FAULT);
    EXPECT_EQ(r.op(0, 0, 0, r.policer, &s), FAULT);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(s.counter[i], M) << i;
    kelfault::reset();
    // A null record is refused.
    EXPECT_EQ(r.op(0, 0, 0, r.policer, nullptr), NUL);
  }
}

// Clearing works on whole pairs. First 3 with count 2 clears pair 1 alone, and first 0 with count
// 3 clears pairs 0 and 1. Each of the three byte tables loses both words of a cleared pair. A
// count of 0 clears nothing. A range running past pair 1023 clears up to it and then returns OOB.
TEST_F(Plc, ClearZeroesTheByteCountersOfWholePairs) {
  const u16 tables[] = {reg::PlcInColorStatsTableAG, reg::PlcOutColor0StatsTableAG,
                        reg::PlcOutColor1StatsTableAG};
  const struct {
    u32 first, count;
    tev_status status;
    std::vector<u32> cleared;
  } rows[] = {
      {3, 2, OK, {1}},
      {0, 3, OK, {0, 1}},
      {5, 0, OK, {}},
      {2046, 4, OOB, {1023}},  // the pairs end at the table's end
      {0xFFFFFFFF, 0xFFFFFFFF, OOB, {}},
  };
  const u32 probes[] = {0, 1, 2, 3, 1023};
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << "first " << r.first << " count " << r.count);
    for (u16 t : tables)
      for (u32 e : probes) poke(t, e, 0, 0x55, 0), poke(t, e, 1, 0x66, 0);
    poke(reg::PlcInColorStatsFramesTableAG, 1, 0, 0x77);
    EXPECT_EQ(tev_qim_clear_ag_policer_stats(0, 0, r.first, r.count), r.status);
    for (u16 t : tables)
      for (u32 e : probes) {
        const bool cleared = std::find(r.cleared.begin(), r.cleared.end(), e) != r.cleared.end();
        EXPECT_EQ(word(t, e, 0), cleared ? 0u : 0x55u) << t << " entry " << e;
        EXPECT_EQ(word(t, e, 1), cleared ? 0u : 0x66u) << t << " entry " << e;
      }
    EXPECT_EQ(word(reg::PlcInColorStatsFramesTableAG, 1, 0), 0x77u);  // frames not cleared
  }
  // Every write is made: a failed one is reported with the rest done.
  kelfault::fail_nth("asic_reg_write", reg::PlcInColorStatsTableAG, 1, FAULT);
  // Set after the failing write is armed, so the zero below proves the out-1 table is still
  // cleared after the in-colour write fails.
  poke(reg::PlcOutColor1StatsTableAG, 0, 0, 0x55);
  EXPECT_EQ(tev_qim_clear_ag_policer_stats(0, 0, 0, 1), FAULT);
  EXPECT_EQ(word(reg::PlcOutColor1StatsTableAG, 0, 0), 0u);
}

// Each colour has tables 0 to 7 of labels 0 to 255. The setter writes one label of the named
// table, table 6 at the same label stays 0, and the getter returns what was written.
TEST_F(Plc, AggregateQosLabelTablesAndMaps) {
  using set_fn = tev_status (*)(u32, u32, u32, u32, u32);
  using get_fn = tev_status (*)(u32, u32, u32, u32, u8*);
  const struct {
    set_fn set;
    get_fn get;
    const F* family;
  } colours[] = {
      {tev_qim_ag_plc_set_green_qoslabel_table, tev_qim_ag_plc_get_green_qoslabel_table,
       fld::PlcQosTableAG_greenLabelN},
      {tev_qim_ag_plc_set_yellow_qoslabel_table, tev_qim_ag_plc_get_yellow_qoslabel_table,
       fld::PlcQosTableAG_yellowLabelN},
      {tev_qim_ag_plc_set_red_qoslabel_table, tev_qim_ag_plc_get_red_qoslabel_table,
       fld::PlcQosTableAG_redLabelN},
  };
  for (const auto& c : colours) {
    EXPECT_EQ(c.set(0, 0, 7, 200, 0xA5), OK);
    EXPECT_EQ(get(c.family[7], 200), 0xA5u);
    EXPECT_EQ(get(c.family[6], 200), 0u);
    u8 v = 0;
    EXPECT_EQ(c.get(0, 0, 7, 200, &v), OK);
    EXPECT_EQ(v, 0xA5);
    watch();
    // Table 8 and labels past 255, the wildcard among them, are refused before any write.
    EXPECT_EQ(c.set(0, 0, 8, 200, 1), OOB);
    EXPECT_EQ(c.set(0, 0, 0, 0xFFFFFFFF, 1), OOB);  // the every-entry wildcard
    EXPECT_EQ(c.set(0, 0, 0, 256, 1), OOB);
    EXPECT_EQ(writes_logged(), 0u);
    // A label value of 256 does not fit its field.
    EXPECT_EQ(c.set(0, 0, 0, 1, 256), WIDE);
    // The null pointer is reported ahead of the out-of-range table 8.
    EXPECT_EQ(c.get(0, 0, 8, 1, nullptr), NUL);
    EXPECT_EQ(c.get(0, 0, 8, 1, &v), OOB);
  }

  using map_fn = tev_status (*)(u32, u32, const u32*);
  // Each markdown map fills table 0 of its colour, label i taking map[i].
  const struct {
    map_fn op;
    F table0;
  } maps[] = {{tev_qim_set_green_plc_markdown_map, fld::PlcQosTableAG_greenLabelN[0]},
              {tev_qim_set_yellow_plc_markdown_map, fld::PlcQosTableAG_yellowLabelN[0]},
              {tev_qim_set_red_plc_markdown_map, fld::PlcQosTableAG_redLabelN[0]}};
  u32 map[256];
  // Reversed values, so label i holds 255 - i and a write at the wrong label shows.
  for (u32 i = 0; i < 256; ++i) map[i] = 255 - i;
  for (const auto& m : maps) {
    zemsim_test::reset();
    EXPECT_EQ(m.op(0, 0, map), OK);
    for (u32 i : {0u, 17u, 255u}) EXPECT_EQ(get(m.table0, i), 255 - i);
    // The first failing write ends the walk: later labels keep their values.
    zemsim_test::reset();
    // The fifth field write fails: label 3 already holds 255 - 3 = 252, while labels 5 and 200
    // keep the reset 0.
    kelfault::fail_nth("asic_reg_field_write", reg::PlcQosTableAG, 5, FAULT);
    EXPECT_EQ(m.op(0, 0, map), FAULT);
    EXPECT_EQ(get(m.table0, 3), 252u);
    EXPECT_EQ(get(m.table0, 5), 0u);
    EXPECT_EQ(get(m.table0, 200), 0u);
    kelfault::reset();
    // A null map is refused.
    EXPECT_EQ(m.op(0, 0, nullptr), NUL);
  }
}

// Each of sources 0 to 5 reports a reserved value of 0 and two widths of 32. Each also reports a
// counter table base and its readout register, in the order of the two arrays, both checked
// against addr() of the database.
TEST_F(Plc, StatisticsExportWidthsAndAddresses) {
  const u16 tables[] = {reg::PlcOutColor0StatsTableAG,       reg::PlcOutColor1StatsTableAG,
                        reg::PlcInColorStatsTableAG,         reg::PlcOutColor0StatsFramesTableAG,
                        reg::PlcOutColor1StatsFramesTableAG, reg::PlcInColorStatsFramesTableAG};
  const u16 readouts[] = {reg::PlcOutColor0StatsAGBobData,       reg::PlcOutColor1StatsAGBobData,
                          reg::PlcInColorStatsAGBobData,         reg::PlcOutColor0StatsFramesAGBobData,
                          reg::PlcOutColor1StatsFramesAGBobData, reg::PlcInColorStatsFramesAGBobData};
  for (u32 s = 0; s < 6; ++s) {
    SCOPED_TRACE(s);
    // reserved starts at 9 so that its overwrite with 0 shows.
    u32 reserved = 9, a = 0, b = 0;
    EXPECT_EQ(tev_qim_policer_get_stats_counters_info(0, 0, &reserved, &a, &b, s), OK);
    EXPECT_EQ(reserved, 0u);
    EXPECT_EQ(a, 32u);
    EXPECT_EQ(b, 32u);
    u32 readout = 0, table = 0;
    EXPECT_EQ(tev_qim_policer_get_stats_src_base_and_bob_addr(0, 0, &readout, &table, s), OK);
    EXPECT_EQ(table, addr(tables[s]));
    EXPECT_EQ(readout, addr(readouts[s]));
  }
  u32 x = 0;
  EXPECT_EQ(tev_qim_policer_get_stats_counters_info(0, 0, &x, &x, &x, 6), INV);
  EXPECT_EQ(tev_qim_policer_get_stats_counters_info(0, 0, &x, &x, nullptr, 0), NUL);
  // Source 6 is reported as INV even with both pointers null, so the source is checked before the
  // pointers.
  EXPECT_EQ(tev_qim_policer_get_stats_src_base_and_bob_addr(0, 0, nullptr, nullptr, 6), INV);
  EXPECT_EQ(tev_qim_policer_get_stats_src_base_and_bob_addr(0, 0, &x, nullptr, 0), NUL);
  // A second argument of 255 is refused as out of bound.
  EXPECT_EQ(tev_qim_policer_get_stats_src_base_and_bob_addr(0, 255, &x, &x, 0), OOB);
  EXPECT_EQ(tev_qim_program_ag_tat_table(0, 0, 0, 0), OK);
}

}  // namespace
