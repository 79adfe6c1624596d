// Compute units: lane counts of the multi-lane writers, the single units with
// their data-in selects, the record writers' failure rules, result selects,
// cap-map field positions and compressor slices, in both directions.
#include "tev/lookup.h"
#include "tev_field_fixture.h"

namespace {

// Tests of the compute-unit writers, built on the field bring-up fixture, with a helper that marks
// words a writer leaves alone.
class FemVcu : public FieldBringUp {
 protected:
  // This is a pattern no written value in these tests equals, so an unwritten lane reads back as
  // exactly this.
  static constexpr u32 kStale = 0xA5A5A5A5;
  // Every word of the entry stale.
  static void stale(u16 reg_id, u32 entry) {
    // words(reg_id) gives the entry's word count, so every word of the entry is marked, not just
    // the first.
    for (u32 w = 0; w < words(reg_id); ++w) poke(reg_id, entry, w, kStale);
  }
};

TEST_F(FemVcu, QuadAcuHonoursTheLaneCount) {
  const struct {
    s32 lanes;
    u32 written;  // lanes whose mask and value were written (bit k: lane k)
  } rows[] = {{-1, 0x1}, {0, 0x1}, {1, 0x1}, {2, 0x3}, {3, 0xF}, {4, 0xF}, {9, 0xF}};
  for (u32 dir : {0u, 1u}) {
    const u16 r = dir ? reg::EppQuadAcu : reg::IppQuadAcu;
    const kel_field_ref mask[] = {dir ? fld::EppQuadAcu_pMask0 : fld::IppQuadAcu_pMask0,
                                  dir ? fld::EppQuadAcu_pMask1 : fld::IppQuadAcu_pMask1,
                                  dir ? fld::EppQuadAcu_pMask2 : fld::IppQuadAcu_pMask2,
                                  dir ? fld::EppQuadAcu_pMask3 : fld::IppQuadAcu_pMask3};
    const kel_field_ref value[] = {dir ? fld::EppQuadAcu_value0 : fld::IppQuadAcu_value0,
                                   dir ? fld::EppQuadAcu_value1 : fld::IppQuadAcu_value1,
                                   dir ? fld::EppQuadAcu_value2 : fld::IppQuadAcu_value2,
                                   dir ? fld::EppQuadAcu_value3 : fld::IppQuadAcu_value3};
    for (const auto& row : rows) {
      // The entry is marked before each row, so lanes a row skips show kStale rather than an
      // earlier row's values.
      stale(r, 15);
      // Values are 0x10 + k and masks 0x20 + k, so each lane's fields are told apart; the fifth
      // member, 5, lands in outputSel.
      const vcu_qacu_config rec{{0x10, 0x11, 0x12, 0x13}, {0x20, 0x21, 0x22, 0x23}, 1, 2, 5, row.lanes};
      EXPECT_EQ(tev_write_hw_qacu(0, 0, dir, 15, &rec), ERR_ASIC_SW_OK);
      for (u32 k = 0; k < 4; ++k) {
        const bool set = row.written & (1u << k);
        EXPECT_EQ(get(mask[k], 15), set ? 0x20 + k : kStale)
            << dir << " lanes " << row.lanes << " lane " << k;
        EXPECT_EQ(get(value[k], 15), set ? 0x10 + k : kStale)
            << dir << " lanes " << row.lanes << " lane " << k;
      }
      EXPECT_EQ(get(dir ? fld::EppQuadAcu_outputSel : fld::IppQuadAcu_outputSel, 15), 5u);
    }
  }
}

TEST_F(FemVcu, LcuAndDualLaneCounts) {
  const kel_field_ref qmask[] = {fld::IppQuadLcu_pMask0, fld::IppQuadLcu_pMask1, fld::IppQuadLcu_pMask2,
                                 fld::IppQuadLcu_pMask3};
  const struct {
    s32 lanes;
    u32 written;
  } rows[] = {{-3, 0x0}, {0, 0x0}, {1, 0x1}, {3, 0x7}, {5, 0xF}};
  for (const auto& row : rows) {
    // Fields are zeroed each row; with every mask input 1, a mask reads 1 only if this row wrote
    // it.
    put(fld::IppQuadLcu_compProfSel, 0, 3);
    for (const kel_field_ref& m : qmask) put(m, 0, 3);
    const vcu_qlcu_config rec{{1, 1, 1, 1}, 1, 2, 3, row.lanes};
    EXPECT_EQ(tev_write_hw_qlcu(0, 0, 0, 3, &rec), ERR_ASIC_SW_OK);
    EXPECT_EQ(get(fld::IppQuadLcu_compProfSel, 3), 1u);
    EXPECT_EQ(get(fld::IppQuadLcu_lcuModeSel, 3), 2u);
    for (u32 k = 0; k < 4; ++k)
      EXPECT_EQ(get(qmask[k], 3), (row.written >> k) & 1u) << row.lanes << " lane " << k;
  }
  // Dual ACU: lane 1 from a count of 2; the egress table.
  stale(reg::EppDualAcu, 1);
  // A count of 1 writes lane 0 only, so value1 stays kStale; a count of 2 adds lane 1, giving
  // pMask1 = 10.
  vcu_dacu_config d{{7, 8}, {9, 10}, 0, 1, 2, 1};
  EXPECT_EQ(tev_write_hw_dacu(0, 0, 1, 1, &d), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::EppDualAcu_value0, 1), 7u);
  EXPECT_EQ(get(fld::EppDualAcu_value1, 1), kStale);
  d.numLanes = 2;
  EXPECT_EQ(tev_write_hw_dacu(0, 0, 1, 1, &d), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::EppDualAcu_pMask1, 1), 10u);
  // The dual LCU never goes past its second lane.
  const vcu_dlcu_config l{{1, 1}, 0, 1, 3, 4};
  // Count 4 exceeds the dual LCU's two lanes; lane 1 is written and no error is returned.
  EXPECT_EQ(tev_write_hw_dlcu(0, 0, 0, 2, &l), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::IppDualLcu_pMask1, 2), 1u);
  EXPECT_EQ(tev_write_hw_dlcu(0, 0, 0, 2, nullptr), ERR_ASIC_SW_NULL_PARAM);
}

TEST_F(FemVcu, MultiLaneWritersWriteNothingAfterAFailedRead) {
  const vcu_qacu_config q{{1, 2, 3, 4}, {5, 6, 7, 8}, 0, 0, 0, 4};
  const vcu_dlcu_config l{{1, 0}, 0, 0, 0, 2};
  watch();
  // Entry 0xFFFF is refused as out of bound by all three writers before any write.
  EXPECT_EQ(tev_write_hw_qacu(0, 0, 0, 0xFFFF, &q), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(tev_write_qacu_config(0, 0, 0, q, 0xFFFF), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(tev_write_dlcu_config(0, 0, 1, l, 0xFFFF), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(writes_logged(), 0u) << "the every-entry wildcard is never written";
  // A set that fails still writes the entry with the other fields.
  vcu_dlcu_config wide{{1, 1}, 2, 1, 3, 2};
  EXPECT_EQ(tev_write_dlcu_config(0, 0, 0, wide, 4), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(get(fld::IppDualLcu_outputSel, 4), 3u);
  EXPECT_EQ(get(fld::IppDualLcu_compProfSel, 4), 0u);
}

TEST_F(FemVcu, ConfigWritersAndReaders) {
  // The record writers set every lane whatever the lane count; readers get them back.
  const vcu_qacu_config q{{1, 2, 3, 4}, {5, 6, 7, 8}, 1, 3, 7, 0};
  EXPECT_EQ(tev_write_qacu_config(0, 0, 1, q, 15), ERR_ASIC_SW_OK);
  vcu_qacu_config qb{};
  EXPECT_EQ(tev_read_qacu_config(0, 0, 1, &qb, 15), ERR_ASIC_SW_OK);
  EXPECT_EQ(qb.value[3], 4u);
  EXPECT_EQ(qb.pMask[2], 7u);
  EXPECT_EQ(qb.acuModeSel, 3);
  EXPECT_EQ(qb.outputSel, 7);
  // With a lane count of 0, lane 3's mask 1 and lane 1's 0 are both stored, so the count is
  // ignored here.
  const vcu_qlcu_config ql{{1, 0, 1, 1}, 1, 2, 3, 0};
  EXPECT_EQ(tev_write_qlcu_config(0, 0, 0, ql, 15), ERR_ASIC_SW_OK);
  vcu_qlcu_config qlb{};
  EXPECT_EQ(tev_read_qlcu_config(0, 0, 0, &qlb, 15), ERR_ASIC_SW_OK);
  EXPECT_EQ(qlb.pMask[3], 1u);
  EXPECT_EQ(qlb.pMask[1], 0u);
  EXPECT_EQ(qlb.lcuModeSel, 2);
  const vcu_dacu_config d{{11, 12}, {13, 14}, 1, 1, 4, 0};
  EXPECT_EQ(tev_write_dacu_config(0, 0, 0, d, 31), ERR_ASIC_SW_OK);
  vcu_dacu_config db{};
  EXPECT_EQ(tev_read_dacu_config(0, 0, 0, &db, 31), ERR_ASIC_SW_OK);
  EXPECT_EQ(db.value[1], 12u);
  EXPECT_EQ(db.pMask[0], 13u);
  EXPECT_EQ(tev_read_dlcu_config(0, 0, 0, nullptr, 1), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(tev_read_qlcu_config(0, 0, 0, nullptr, 1), ERR_ASIC_SW_NULL_PARAM);

  // The single ACU writer refuses to write after a failed set; the single LCU writes anyway.
  stale(reg::IppSingleAcu, 2);
  watch();
  // The 2 is what overflows in both records; ok uses 1 in that place and succeeds.
  const vcu_sacu_config sa{0x1234, 0x5678, 2, 1, 0};
  EXPECT_EQ(tev_write_sacu_config(0, 0, 0, &sa, 2), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(writes_logged(), 0u);
  const vcu_slcu_config sl{0x5678, 2, 1, 0};
  EXPECT_EQ(tev_write_slcu_config(0, 0, 0, sl, 2), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(get(fld::IppSingleLcu_pMask, 2), 0x5678u);
  EXPECT_EQ(get(fld::IppSingleLcu_compProfSel, 2), 0u);
  const vcu_sacu_config ok{0x1234, 0x5678, 1, 3, 0};
  EXPECT_EQ(tev_write_sacu_config(0, 0, 1, &ok, 2), ERR_ASIC_SW_OK);
  vcu_sacu_config sb{};
  sb.dataInMuxSel = 0x77;
  EXPECT_EQ(tev_read_sacu_config(0, 0, 1, &sb, 2), ERR_ASIC_SW_OK);
  EXPECT_EQ(sb.value, 0x1234u);
  EXPECT_EQ(sb.outputSel, 3);
  EXPECT_EQ(sb.dataInMuxSel, 0x77u) << "the data-in select has its own accessor";
  EXPECT_EQ(tev_write_sacu_config(0, 0, 1, nullptr, 2), ERR_ASIC_SW_NULL_PARAM);
}

TEST_F(FemVcu, SingleUnitsWriteDataInSelectAndEntryEachWhateverTheOther) {
  // The fifth member, 17, goes to the separate data-in select table at the same entry.
  const vcu_sacu_config a{0xAAAA, 0xBBBB, 1, 2, 17};
  EXPECT_EQ(tev_write_hw_sacu(0, 0, 0, 63, &a), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::IppAcuDinMuxSel_dataInMuxSel, 63), 17u);
  EXPECT_EQ(get(fld::IppSingleAcu_value, 63), 0xAAAAu);
  watch();
  // Failing the entry write still leaves the data-in select written; failing the select write
  // below still leaves pMask written. Each write is made whatever the other's result.
  kelfault::fail_nth("asic_reg_write", reg::EppSingleAcu, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_write_hw_sacu(0, 0, 1, 31, &a), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(get(fld::EppAcuDinMuxSel_dataInMuxSel, 31), 17u);
  kelfault::fail_nth("asic_reg_field_write", reg::EppLcuDinMuxSel, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  const vcu_slcu_config l{0xCCCC, 1, 1, 3};
  EXPECT_EQ(tev_write_hw_slcu(0, 0, 1, 15, &l), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(get(fld::EppSingleLcu_pMask, 15), 0xCCCCu);
  EXPECT_EQ(tev_write_hw_sacu(0, 0, 1, 31, nullptr), ERR_ASIC_SW_NULL_PARAM);

  u32 sel = 0;
  // The round trips use entry 127, with ingress for the LCU select and egress for the ACU select.
  EXPECT_EQ(tev_write_lcu_data_in_mux_sel(0, 0, 0, 9, 127), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev_read_lcu_data_in_mux_sel(0, 0, 0, &sel, 127), ERR_ASIC_SW_OK);
  EXPECT_EQ(sel, 9u);
  EXPECT_EQ(tev_write_acu_data_in_mux_sel(0, 0, 1, 30, 127), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev_read_acu_data_in_mux_sel(0, 0, 1, &sel, 127), ERR_ASIC_SW_OK);
  EXPECT_EQ(sel, 30u);
  EXPECT_EQ(tev_read_acu_data_in_mux_sel(0, 0, 1, nullptr, 127), ERR_ASIC_SW_NULL_PARAM);
}

TEST_F(FemVcu, ResultSelectAndRemap) {
  // The entry starts as all ones, so any bit kept from it would show in the word.
  poke(reg::IppAcuLcuResultMuxSel, 191, 0, 0xFFFFFFFF);
  EXPECT_EQ(tev_write_acu_lcu_output_mux_sel_config(0, 0, 0, 191, vcu_result_mux{5, 40}), ERR_ASIC_SW_OK);
  // 5 | 40 << 3 = 0x145: the first select takes bits 0-2, and the second starts at bit 3.
  EXPECT_EQ(word(reg::IppAcuLcuResultMuxSel, 191), 5u | 40u << 3) << "built from zero";
  u8 out[2] = {};
  EXPECT_EQ(tev_read_acu_lcu_output_mux_sel_config(0, 0, 0, 191, out), ERR_ASIC_SW_OK);
  EXPECT_EQ(out[0], 5);
  EXPECT_EQ(out[1], 40);
  // The egress output select is one bit narrower: refused, the entry still written.
  const u8 sel[2] = {2, 40};
  EXPECT_EQ(tev_zemra_vcu_write_hw_remap(0, 0, 1, 95, sel), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  // The word holds only the 2, so the 40 that ingress accepted in the same place is not stored
  // here.
  EXPECT_EQ(word(reg::EppAcuLcuResultMuxSel, 95), 2u);
  EXPECT_EQ(tev_zemra_vcu_write_hw_remap(0, 0, 1, 95, nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(tev_read_acu_lcu_output_mux_sel_config(0, 0, 0, 191, nullptr), ERR_ASIC_SW_NULL_PARAM);
}

TEST_F(FemVcu, CapMapFieldIndexCountsFromTheTop) {
  const struct {
    u32 dir, vcu_map;
    u16 inst;
    u32 index;
    kel_field_ref field;
    u16 at_inst;
  } rows[] = {
      {0, 1, 3, 0, fld::IppVcuCapMapTable_sel3Bit7, 0},  {0, 1, 0, 7, fld::IppVcuCapMapTable_sel3Bit0, 0},
      {0, 1, 0, 8, fld::IppVcuCapMapTable_sel2Bit3, 0},  {1, 1, 0, 11, fld::EppVcuCapMapTable_sel2Bit0, 0},
      {1, 0, 2, 11, fld::EleCapMapTable_vcuF02_0sel, 2}, {0, 0, 3, 0, fld::IleCapMapTable_vcuF03_7sel, 3},
      {0, 0, 1, 4, fld::IleCapMapTable_vcuF03_3sel, 1},
  };
  // Rows show the index counting down from the top: 0 is sel3Bit7, 7 is sel3Bit0, 8 is sel2Bit3
  // and 11 is sel2Bit0. vcu_map 1 reads back at instance 0, while vcu_map 0 reads at inst itself.
  for (const auto& r : rows) {
    watch();
    EXPECT_EQ(tev_zemra_vcu_write_hw_cm(0, 0, r.dir, r.vcu_map, r.inst, 200, r.index, 0x15), ERR_ASIC_SW_OK);
    u64 v = 0;
    EXPECT_EQ(asic_reg_field_read(0, 0, 0, r.at_inst, 200, r.field.reg, r.field.index, r.field.id, 8, &v),
              ERR_ASIC_SW_OK);
    EXPECT_EQ(v, 0x15u) << r.dir << "/" << r.vcu_map << " index " << r.index;
    // Each call makes exactly one write.
    EXPECT_EQ(writes_logged(), 1u);
  }
  // A field index past the map is refused, with no access.
  watch();
  // Index 12 is one past the twelve fields 0-11.
  EXPECT_EQ(tev_zemra_vcu_write_hw_cm(0, 0, 0, 1, 0, 200, 12, 1), ERR_ASIC_SW_PARAM);
  EXPECT_EQ(accesses_logged(), 0u);
}

TEST_F(FemVcu, CompressorSlices) {
  u32 v = 0x2A;
  // Write slice 2 of egress entry 3; the word shows it at bit 12 with nothing else set.
  EXPECT_EQ(tev_vcu_config_compress_profile(0, 0, 1, 1, 3, 2, &v), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::EppCompressorProfile_selSlice2, 3), 0x2Au);
  EXPECT_EQ(word(reg::EppCompressorProfile, 3), 0x2Au << 12);
  v = 0;
  EXPECT_EQ(tev_vcu_config_compress_profile(0, 0, 0, 1, 3, 2, &v), ERR_ASIC_SW_OK);
  EXPECT_EQ(v, 0x2Au);
  watch();
  // Ingress slice 4 is refused, and a null value is also caught, with no register access by
  // either.
  EXPECT_EQ(tev_vcu_config_compress_profile(0, 0, 1, 0, 3, 4, &v), ERR_ASIC_SW_PARAM);
  EXPECT_EQ(tev_vcu_config_compress_profile(0, 0, 1, 0, 3, 4, nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(accesses_logged(), 0u);
}

}  // namespace
