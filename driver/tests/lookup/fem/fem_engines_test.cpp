// Forwarding-engine manager: engine selectors, the XFC cross-connect, FPS key
// selection tables, learning install values, sizes and the capability record.
#include <array>
#include <cstring>

#include "tev/lookup.h"
#include "tev_field_fixture.h"

namespace {

// set_device_type writes bit 16 above the type in the low 16 bits; for example, 962 becomes
// 0x103C2.
class FemEngines : public GoldenWrites {
 protected:
  static void set_device_type(u32 type) { zemsim_test::poke(addr(reg::SupDeviceId), 1u << 16 | type); }
};

TEST_F(FemEngines, CrossConnectWritesKeyThenResultSelector) {
  using op_fn = tev_status (*)(u32, u32, u32, u32, u32, u32);
  // Each row gives the operation and its fps, result, engine and port inputs. It also gives the
  // TLA instance and the entry and value expected in the key selector and in the result selector.
  // The two "skip ingress fse" rows differ only in result (0 or 1), which moves the result entry
  // from 10 to 11. Every skip row expects key value 31 and result value 63 whatever the engine.
  const struct {
    const char* what;
    op_fn op;
    u32 fps, result, engine, port;
    u8 tla;
    u32 key_entry, key_value, result_entry, result_value;
  } rows[] = {
      {"egress connect", tev_fem_asic_write_ase_lookup_info, 17, 1, 2, 3, 1, 11, 0, 1, 0x32},
      {"ingress connect", tev_fem_asic_write_ase_lookup_info, 5, 0, 1, 2, 0, 6, 5, 10, 0x21},
      {"skip ase", tev_fem_asic_skip_ase_lookup, 20, 1, 7, 0, 1, 28, 31, 7, 63},
      {"skip ingress fse r0", tev_fem_asic_skip_fse_lookup, 5, 0, 1, 2, 0, 38, 31, 10, 63},
      {"skip ingress fse r1", tev_fem_asic_skip_fse_lookup, 5, 1, 1, 2, 0, 38, 31, 11, 63},
      {"skip egress fse", tev_fem_asic_skip_fse_lookup, 18, 0, 1, 2, 1, 22, 31, 2, 63},
  };
  for (const auto& r : rows) {
    // The log is restarted per row, so wrote() compares only that row's two writes, with the
    // key-selector write listed first.
    watch();
    EXPECT_EQ(r.op(0, 0, r.fps, r.result, r.engine, r.port), ERR_ASIC_SW_OK) << r.what;
    const std::vector<ZemsimAccess> want = {
        zemsim_test::write(addr(reg::XfcKeySelector, r.tla, 0, r.key_entry), r.key_value),
        zemsim_test::write(addr(reg::XfcResultSelector, r.tla, 0, r.result_entry), r.result_value)};
    EXPECT_TRUE(wrote(want)) << r.what;
  }
  // A failed key-selector write ends the operation before the result selector.
  watch();
  kelfault::fail_nth("asic_reg_field_write", reg::XfcKeySelector, 1, ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  // The injected status is returned unchanged by the call.
  EXPECT_EQ(tev_fem_asic_skip_ase_lookup(0, 0, 1, 0, 1, 1), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(kelfault::calls("asic_reg_field_write", reg::XfcResultSelector), 0u);
  // An engine number that would land on the every-entry wildcard is refused.
  watch();
  // Engine 0x3FFF is refused before any register access, so nothing is logged.
  EXPECT_EQ(tev_fem_asic_write_ase_lookup_info(0, 0, 0, 0, 0x3FFF, 3), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(accesses_logged(), 0u);
}

TEST_F(FemEngines, SelectorsCarryTheDetachMark) {
  using sel_fn = tev_status (*)(u32, u32, u32, u32, u32);
  // The detach flag folds into the same selector field at a different bit per register. For
  // XbaSeSel, 5 detached gives 13 (5 + 8); for XbfSeSel, 1 detached gives 3 (1 + 2). The xfr
  // variants write the same fields as their xba and xbf counterparts.
  const struct {
    sel_fn op;
    kel_field_ref field;
    u32 select, detached, want;
  } rows[] = {
      {tev_fem_asic_set_xba_ase, fld::XbaSeSel_selector, 5, 1, 13},
      {tev_fem_asic_set_xfr_ase, fld::XbaSeSel_selector, 5, 0, 5},
      {tev_fem_asic_set_xbf_fse, fld::XbfSeSel_selector, 1, 1, 3},
      {tev_fem_asic_set_xfr_fse, fld::XbfSeSel_selector, 2, 0, 2},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(r.op(0, 0, 4, r.select, r.detached), ERR_ASIC_SW_OK);
    EXPECT_EQ(get(r.field, 4), r.want);
  }
  // Select 4 does not fit the XbfSeSel field even without the detach bit, so it is refused.
  EXPECT_EQ(tev_fem_asic_set_xbf_fse(0, 0, 4, 4, 0), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
}

TEST_F(FemEngines, AseControlEntryAndSearchPort) {
  u32 rec[4] = {0x11, 0x22, 0x33, 0x44};
  // Flag 1 writes the four record words into AseControl; the loop checks each word in place.
  EXPECT_EQ(tev_fem_asic_rw_ase_control_info(0, 0, 7, 3, 1, rec), ERR_ASIC_SW_OK);
  for (u32 w = 0; w < 4; ++w) EXPECT_EQ(word(reg::AseControl, 3, w, 7), rec[w]);
  u8 sel = 0;
  // Flag 0 reads the search-port selector back from the entry written above.
  EXPECT_EQ(tev_fem_asic_rw_ase_control_searchportsel(0, 0, 7, 3, 0, &sel), ERR_ASIC_SW_OK);
  EXPECT_EQ(sel, 1);
  u32 back[4] = {};
  kelfault::fail_nth("asic_reg_read", reg::AseControl, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_fem_asic_rw_ase_control_info(0, 0, 7, 3, 0, back), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(back[0], 0u) << "a failed read leaves the record";
  // Once the one-shot failure is used up, the same read succeeds and fills the record, the last
  // word being 0x44.
  EXPECT_EQ(tev_fem_asic_rw_ase_control_info(0, 0, 7, 3, 0, back), ERR_ASIC_SW_OK);
  EXPECT_EQ(back[3], 0x44u);
  EXPECT_EQ(tev_fem_asic_rw_ase_control_info(0, 0, 7, 3, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
}

TEST_F(FemEngines, KeySelectionTables) {
  const u32 key[2] = {0x12345678, 0x9ABCDEF0};
  EXPECT_EQ(tev_write_fps_kstcam(0, 0, 24, 63, key), ERR_ASIC_SW_OK);
  u32 back[2] = {};
  EXPECT_EQ(tev_read_fps_kstcam(0, 0, 24, 63, back), ERR_ASIC_SW_OK);
  EXPECT_EQ(back[0], key[0]);
  EXPECT_EQ(back[1], key[1]);
  // Invalidating leaves the value 1 in both words of the TCAM entry.
  EXPECT_EQ(tev_invalidate_fps_kstcam(0, 0, 24, 63), ERR_ASIC_SW_OK);
  EXPECT_EQ(word(reg::FpsKeySelectionTcam, 63, 0, 24), 1u);
  EXPECT_EQ(word(reg::FpsKeySelectionTcam, 63, 1, 24), 1u);

  // The caller's image keeps the new profile index, and is written even when
  // the index does not fit.
  u32 image = 0x3;  // the two skip bits
  EXPECT_EQ(tev_write_ks_mapping_with_profile_index(0, 0, 2, 9, &image, 21), ERR_ASIC_SW_OK);
  // The profile index is placed at bit 9 of the caller's image in place: 0x3 | 21 << 9 = 0x2A03,
  // and that value is also what lands in the table.
  EXPECT_EQ(image, 0x3u | 21u << 9);
  EXPECT_EQ(word(reg::FpsKsMappingTable, 9, 0, 2), image);
  EXPECT_EQ(tev_write_ks_mapping_with_profile_index(0, 0, 2, 9, &image, 32), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  // Two writes are counted, the successful one and the refused 32, so the image still goes out
  // when the index does not fit.
  EXPECT_EQ(kelfault::calls("asic_reg_write", reg::FpsKsMappingTable), 2u);
  u8 gmr = 0;
  // Flag 0 reads gmrId (still 0); flag 1 then writes 0xA into that entry's field.
  EXPECT_EQ(tev_rw_fps_ksmapping_gmrid(0, 0, 2, 9, 0, &gmr), ERR_ASIC_SW_OK);
  EXPECT_EQ(gmr, 0);
  gmr = 0xA;
  EXPECT_EQ(tev_rw_fps_ksmapping_gmrid(0, 0, 2, 9, 1, &gmr), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::FpsKsMappingTable_gmrId, 9, 2), 0xAu);

  // The clear makes all three table-wide writes even after a failure.
  watch();
  kelfault::fail_nth("asic_reg_write", reg::FpsKeySelectionTcam, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_clear_fps_ks_tables(0, 0, 2), ERR_ASIC_HW_DEVICE_ACCESS);
  // All three table-wide writes appear with the same arguments although the first failed, and the
  // returned status is that first failure.
  const std::vector<kelfault::entry_write> want = {{reg::FpsKeySelectionTcam, 0, 2, 0, 0xFFFF},
                                                   {reg::FpsKsMappingTable, 0, 2, 0, 0xFFFF},
                                                   {reg::FpsKeyProfileTable, 0, 2, 0, 0xFFFF}};
  EXPECT_EQ(kelfault::writes(), want);
  // Entry 9 of the mapping table is already zero, even though the clear returned an error.
  EXPECT_EQ(word(reg::FpsKsMappingTable, 9, 0, 2), 0u);
  EXPECT_EQ(tev_clear_fps_ks_tables(0, 0, 2), ERR_ASIC_SW_OK);
  // After a clean clear, TCAM words hold 1, the same pattern invalidate leaves.
  EXPECT_EQ(word(reg::FpsKeySelectionTcam, 0, 1, 2), 1u);

  EXPECT_EQ(tev_fem_write_fps_lookup_skip_table(0, 0, 3, 255, 0xA5), ERR_ASIC_SW_OK);
  EXPECT_EQ(word(reg::FpsLookupSkipTable, 255, 0, 3), 0xA5u);
  // The control word is filled with ones so that disable can be seen to zero the whole word.
  poke(reg::FpsControl, 0, 0, 0xFFFF, 3);
  EXPECT_EQ(tev_fem_asic_fps_disable_fps(0, 0, 3), ERR_ASIC_SW_OK);
  EXPECT_EQ(word(reg::FpsControl, 0, 0, 3), 0u);
  EXPECT_EQ(tev_write_fps_kstcam(0, 0, 0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(tev_write_ks_mapping_with_profile_index(0, 0, 0, 0, nullptr, 1), ERR_ASIC_SW_NULL_PARAM);
}

TEST_F(FemEngines, LearningSaveDisableEnableRestores) {
  const u16 r = reg::IgrPostProcConditionalAssignment;
  // last is the register's final word index; with word 5 it shows that only word 0 is ever
  // changed.
  const u32 last = words(r) - 1;
  // Enabling before any save writes the zero values of load time.
  poke(r, 0, 0, 0x44332211);
  EXPECT_EQ(tev_fem_learning_control_l2(0, 0, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(word(r), 0x44330000u);

  poke(r, 0, 0, 0x44332211);
  poke(r, 0, 5, 0xCAFE0005);
  poke(r, 0, last, 0xCAFEFFFF);
  // The save splits word 0 by byte: 0x11 and 0x22 go to the L2 globals, 0x33 and 0x44 to the L3
  // ones.
  EXPECT_EQ(tev_fem_get_learning_control(0), ERR_ASIC_SW_OK);
  EXPECT_EQ(l2_a_enable, 0x11u);
  EXPECT_EQ(l2_b_enable, 0x22u);
  EXPECT_EQ(l3_a_enable, 0x33u);
  EXPECT_EQ(l3_b_enable, 0x44u);
  // The sequence clears L2 (0x44330000), then L3 (0). Enabling L3 restores 0x4433 from the saved
  // bytes, and enabling L2 brings back 0x2211, ending at the original 0x44332211.
  const struct {
    tev_status (*op)(u32, u32, u32);
    u32 enable, after;
  } steps[] = {
      {tev_fem_learning_control_l2, 0, 0x44330000},
      {tev_fem_learning_control_l3, 0, 0x00000000},
      {tev_fem_learning_control_l3, 1, 0x44330000},
      {tev_fem_learning_control_l2, 1, 0x44332211},
  };
  for (const auto& s : steps) {
    EXPECT_EQ(s.op(0, 0, s.enable), ERR_ASIC_SW_OK);
    EXPECT_EQ(word(r), s.after);
    EXPECT_EQ(word(r, 0, 5), 0xCAFE0005u);
    EXPECT_EQ(word(r, 0, last), 0xCAFEFFFFu);
  }
  // A failed read writes nothing and keeps the saved values.
  watch();
  // Every read fails, so both calls return the error, nothing is written, and the saved globals
  // keep their earlier values.
  kelfault::fail_always("asic_reg_read", r, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_fem_learning_control_l2(0, 0, 0), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_fem_get_learning_control(0), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_TRUE(kelfault::writes().empty());
  EXPECT_EQ(l3_b_enable, 0x44u);
}

TEST_F(FemEngines, LearningCacheReadCopiesAtMostTheKey) {
  // Word w holds w in each byte, so any copied word shows which source word it came from.
  for (u32 w = 0; w < 16; ++w) poke(reg::IgrLearningCacheBcam, 63, w, 0x01010101 * w);
  std::array<u8, 80> out;
  out.fill(0xEE);
  EXPECT_EQ(tev_fem_fps_read_learning_cache_bcam(0, 0, 63, out.data(), 80), ERR_ASIC_SW_OK);
  u32 first = 0, last = 0;
  std::memcpy(&first, out.data(), 4);
  std::memcpy(&last, out.data() + 44, 4);
  // The copy starts at word 4: byte 0 holds 0x04040404, and byte 44 is copied word 11, that is
  // source word 4 + 11 = 15. Twelve words make 48 bytes, the most copied even when 80 are asked
  // for.
  EXPECT_EQ(first, 0x04040404u);
  EXPECT_EQ(last, 0x0F0F0F0Fu);
  EXPECT_EQ(out[48], 0xEE) << "nothing past the 48 key bytes";
  // A failed read still hands over the (zeroed) bytes asked for.
  out.fill(0xEE);
  kelfault::fail_nth("asic_reg_read", reg::IgrLearningCacheBcam, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  // Only 2 bytes are asked for: those two are zeroed and byte 2 keeps 0xEE.
  EXPECT_EQ(tev_fem_fps_read_learning_cache_bcam(0, 0, 63, out.data(), 2), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[1], 0);
  EXPECT_EQ(out[2], 0xEE);
  EXPECT_EQ(tev_fem_fps_read_learning_cache_bcam(0, 0, 63, nullptr, 2), ERR_ASIC_SW_NULL_PARAM);
}

TEST_F(FemEngines, SizesAndCounts) {
  u32 n = 0;
  EXPECT_EQ(tev_get_max_size_of_rewrite_source(0, &n), ERR_ASIC_SW_OK);
  EXPECT_EQ(n, 16u);
  EXPECT_EQ(tev_get_num_of_data_index_modes(0, &n), ERR_ASIC_SW_OK);
  // The count is 1 << width, so the default 32 matches a 5-bit field.
  EXPECT_EQ(n, 32u);
  kelfault::set_field_width(reg::FrwRewriteIndexMappingTable,
                            fld::FrwRewriteIndexMappingTable_dataIndexMode.index, 32);
  EXPECT_EQ(tev_get_num_of_data_index_modes(0, &n), ERR_ASIC_SW_OK);
  // Widening the field to 32 bits gives 0 instead of a shift by the whole word.
  EXPECT_EQ(n, 0u) << "no shift by the whole word";
  EXPECT_EQ(tev_get_mini_rewriter_max_fields(&n), ERR_ASIC_SW_OK);
  EXPECT_EQ(n, 256u);
  const struct {
    tev_status (*query)(u32, u32*);
    u32 want;
  } counts[] = {{tev_get_num_entries_FpsKeySelectionTcam, 64},
                {tev_get_num_entries_FpsLookupSkipTable, 256},
                {tev_get_num_entries_IgrLearningCacheBcam, 64}};
  for (const auto& c : counts) {
    EXPECT_EQ(c.query(0, &n), ERR_ASIC_SW_OK);
    EXPECT_EQ(n, c.want);
  }
  EXPECT_EQ(tev_get_num_entries_FpsKsMappingTable(&n), ERR_ASIC_SW_OK);
  EXPECT_EQ(n, 128u);
  EXPECT_EQ(tev_fem_get_fps_ad_size(), 9u);
  // Ingress and egress FPS split between 16 and 17; bidirectional ASEs end between 3 and 4.
  EXPECT_EQ(tev_fem_is_ingress_fps(16), 1u);
  EXPECT_EQ(tev_fem_is_ingress_fps(17), 0u);
  EXPECT_EQ(tev_fem_is_bidir_ase(3), 1u);
  EXPECT_EQ(tev_fem_is_bidir_ase(4), 0u);
}

TEST_F(FemEngines, CapabilityRecordAndFamilyVersionRules) {
  fem_cap_attr cap;
  // Filling the record with 0x5A shows afterwards exactly which bytes the query writes.
  std::memset(&cap, 0x5A, sizeof cap);
  kelfault::fail_nth("asic_get_reg_num_entries", reg::FpsKeySelectionTcam, 1, ERR_ASIC_SW_REG_INVALID);
  // The entry-count query fails before anything is stored, so the record keeps its fill.
  EXPECT_EQ(tev_get_fem_cap_attr_list(&cap), ERR_ASIC_SW_REG_INVALID);
  EXPECT_EQ(cap.w0[0], 0x5A5A5A5Au) << "nothing written before the query";
  EXPECT_EQ(tev_get_fem_cap_attr_list(nullptr), ERR_ASIC_SW_NULL_PARAM);

  const struct {
    u32 device_type, rule_a, rule_b;
  } rows[] = {{849, 962, 849},    {912, 962, 849},  {962, 962, 962},    {974, 962, 962},
              {1170, 1135, 1135}, {1069, 992, 992}, {1009, 1009, 1009}, {1193, 1193, 1193}};
  for (const auto& r : rows) {
    set_device_type(r.device_type);
    EXPECT_EQ(tev_get_fem_cap_attr_list(&cap), ERR_ASIC_SW_OK);
    EXPECT_EQ(cap.w73, r.rule_a) << r.device_type;
    EXPECT_EQ(cap.w74, r.rule_b) << r.device_type;
    EXPECT_EQ(cap.w75, r.rule_b) << r.device_type;
  }
  // These checks follow the last row (1193); they are the same fixed values for any type.
  EXPECT_EQ(cap.w0[0], 94u);
  EXPECT_EQ(cap.w0[24], 9u);
  EXPECT_EQ(cap.w25_low, 1);
  EXPECT_EQ(cap.w25_rest[0], 0x5A) << "only the lowest byte";
  EXPECT_EQ(cap.w26, 64u);
  EXPECT_EQ(cap.w27[0], 127u);
  EXPECT_EQ(cap.w27[40 - 27], 2u);
  EXPECT_EQ(cap.w27[61 - 27], 0x0010000Cu);
  EXPECT_EQ(cap.w62_low, 64);
  // w62_high keeps 0x5A5A, so only the low half of that word is written, as w25 gets only its
  // lowest byte.
  EXPECT_EQ(cap.w62_high, 0x5A5A);
  EXPECT_EQ(cap.w63[4], 4u);
  EXPECT_EQ(cap.w72_low, 1);
  u8 pointer_bytes[sizeof cap.ad_one];
  std::memcpy(pointer_bytes, &cap.ad_one, sizeof pointer_bytes);
  // The AD layout pointer fields keep their fill bytes; this query never writes them.
  EXPECT_EQ(pointer_bytes[0], 0x5A) << "the host's layout pointers are not touched";
}

TEST_F(FemEngines, AdLayoutsCopiedOnlyWithEveryBuffer) {
  ad_layout_slot one[24], four[10], eight[9], sixteen[4];
  std::memset(one, 0, sizeof one);
  fem_cap_attr cap{};
  cap.ad_one = one;
  cap.ad_four = four;
  cap.ad_eight = eight;
  // With ad_sixteen still null, the call is refused before copying anything, even into the three
  // buffers that are present.
  EXPECT_EQ(tev_get_fem_cap_ad_attr_list(&cap), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(one[0].mask, 0u) << "nothing copied";
  cap.ad_sixteen = sixteen;
  // With all four set, each buffer matches its library table byte for byte over 24, 10, 9 and 4
  // slots.
  EXPECT_EQ(tev_get_fem_cap_ad_attr_list(&cap), ERR_ASIC_SW_OK);
  EXPECT_EQ(std::memcmp(one, tev_ad_taqtfq_one, sizeof one), 0);
  EXPECT_EQ(std::memcmp(four, tev_ad_taqtfq_four, sizeof four), 0);
  EXPECT_EQ(std::memcmp(eight, tev_ad_taqtfq_eight, sizeof eight), 0);
  EXPECT_EQ(std::memcmp(sixteen, tev_ad_taqtfq_sixteen, sizeof sixteen), 0);
  EXPECT_EQ(tev_get_fem_cap_ad_attr_list(nullptr), ERR_ASIC_SW_NULL_PARAM);
}

}  // namespace
