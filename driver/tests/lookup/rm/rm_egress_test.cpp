// Replication and egress tables of the resource manager.
#include "tev_field_fixture.h"

namespace {

// Adds nothing to the field fixture; the tests below use its word, get, put, poke, watch and
// write-log helpers as they stand.
class RmEgress : public FieldBringUp {};

TEST_F(RmEgress, DestinationMapsAndDmi) {
  const rm_aqm_rep_destmap_entry d{0x3FF, 0xF, 0x5EED, 0xFF, 0xFFFFFFFFFFFull, 0xFF, 1};
  // Taking the last entry from the table geometry checks the upper bound without tying the test to
  // one table size.
  const u32 last = geometry(reg::AqmRepDestMapTable).numEntries - 1;
  ASSERT_EQ(tev_rm_write_aqm_rep_destmap_table(0, 0, last, &d), ERR_ASIC_SW_OK);
  // The 44-bit low port map of all ones is split across words 3 and 2: 32 bits in word 3 and the
  // remaining 12 bits, 0xFFF, in word 2.
  const u32 want[4] = {0x13FF, 0x0FFF00FF, 0xFFF, 0xFFFFFFFF};
  for (u32 w = 0; w < 4; ++w) EXPECT_EQ(word(reg::AqmRepDestMapTable, last, w), want[w]) << w;
  rm_aqm_rep_destmap_entry back{};
  // The preset lets the test see whether the read clears a field that has no bits in the register;
  // it must stay 0x77.
  back.unused = 0x77;
  ASSERT_EQ(tev_rm_read_aqm_rep_destmap_table(0, 0, last, &back), ERR_ASIC_SW_OK);
  EXPECT_EQ(back.port_map_low, d.port_map_low);
  EXPECT_EQ(back.di_varnlink, 1u);
  EXPECT_EQ(back.unused, 0x77u);

  // The low port mask is cut to 44 ports in the caller's record; the added
  // low port map is not.
  rm_dmi_entry m{};
  m.port_mask_low = ~u64{0};
  m.add_cpu_queue_map = 0xFFFFFFFF;
  ASSERT_EQ(tev_rm_write_dmi_table(0, 0, 63, &m), ERR_ASIC_SW_OK);
  // The write changes the caller's record as well as the hardware: 64 one bits become
  // 0xFFFFFFFFFFF, which is 44 ones.
  EXPECT_EQ(m.port_mask_low, 0xFFFFFFFFFFFull);
  EXPECT_EQ(get(fld::AqmRepDestModTable_portMaskLow, 63), 0xFFFFFFFFFFFull);
  // Word 11 carries the 32-bit added CPU queue map whole.
  EXPECT_EQ(word(reg::AqmRepDestModTable, 63, 11), 0xFFFFFFFFu);
  rm_dmi_entry mb{};
  ASSERT_EQ(tev_rm_read_dmi_table(0, 0, 63, &mb), ERR_ASIC_SW_OK);
  EXPECT_EQ(mb.port_mask_low, 0xFFFFFFFFFFFull);
  // Bit 44 is one past the 44 bits the added map has; unlike the port mask, it is refused rather
  // than cut.
  m.add_port_map_low = u64{1} << 44;
  // Starts the access log, so the write count below covers only the two refused calls.
  watch();
  EXPECT_EQ(tev_rm_write_dmi_table(0, 0, 63, &m), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(tev_rm_write_dmi_table(0, 0, 63, nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(writes_logged(), 0u);
}

TEST_F(RmEgress, CpuMapVirtualBinsNpuMap) {
  const rm_aqm_cpumap_entry c{0x3F, 0x1F, 1, 3, 0x1F, 0x1E, 1, 2, 0x1D, 0x1C, 1, 1, 0x1B};
  ASSERT_EQ(tev_rm_write_aqm_rep_cpumap_table(0, 0, 1023, &c), ERR_ASIC_SW_OK);
  // The first four values pack at bits 8, 3, 2 and 0: 0x3F00 | 0xF8 | 0x4 | 0x3 gives 0x3FFF.
  EXPECT_EQ(word(reg::AqmRepCpuMapTable, 1023, 0), 0x3Fu << 8 | 0x1F << 3 | 1 << 2 | 3);
  rm_aqm_cpumap_entry cb{};
  ASSERT_EQ(tev_rm_read_aqm_rep_cpumap_table(0, 0, 1023, &cb), ERR_ASIC_SW_OK);
  // Unlike the destination map record, every field of this record comes back as it was written.
  EXPECT_EQ(0, memcmp(&cb, &c, sizeof c));

  const rm_cpp_vbin_entry v{0x1F, 1, 2, 0, 3, 1};
  ASSERT_EQ(tev_rm_write_aqm_cpp_vbin_table(0, 0, 255, &v), ERR_ASIC_SW_OK);
  // The fourth value is 0 and adds nothing; the others give 0x200000 | 0x1F0000 | 0x200 | 0x20 |
  // 3, which is 0x3F0223.
  EXPECT_EQ(word(reg::AqmCppVirtualBinTable, 255), 1u << 21 | 0x1Fu << 16 | 2u << 8 | 1u << 5 | 3u);
  rm_cpp_vbin_entry vb{};
  ASSERT_EQ(tev_rm_read_aqm_cpp_vbin_table(0, 0, 255, &vb), ERR_ASIC_SW_OK);
  EXPECT_EQ(0, memcmp(&vb, &v, sizeof v));

  watch();
  EXPECT_EQ(tev_rm_set_aqm_rep_npumap_table_cpu(0, 0, 0, 9999, 0xF), ERR_ASIC_SW_OK);
  // With the third argument 0, even index 9999 returns OK and neither a register access nor the
  // entry-count query is made.
  EXPECT_EQ(accesses_logged() + kelfault::calls("asic_get_reg_num_entries"), 0u) << "disabled: no access";
  // When the third argument is 1, the index is checked: 64 is refused and 63, used below, is
  // accepted.
  EXPECT_EQ(tev_rm_set_aqm_rep_npumap_table_cpu(0, 0, 1, 64, 0xF), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(tev_rm_stack_linkid_cfg(0, 0, 128, 1), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(writes_logged(), 0u);
  ASSERT_EQ(tev_rm_set_aqm_rep_npumap_table_cpu(0, 0, 1, 63, 0xF), ERR_ASIC_SW_OK);
  // The value 0xF for index 63 lands in bits 24..27 of word 1.
  EXPECT_EQ(word(reg::AqmRepNpuMapTable, 63, 1), 0x0F000000u);
  put(fld::EgrFrontSideStackDropTable_dropMap, 0xBEEF, 127);
  ASSERT_EQ(tev_rm_stack_linkid_cfg(0, 0, 127, 0x3F), ERR_ASIC_SW_OK);
  // The drop map set beforehand survives, so the link ID is merged into the word rather than
  // overwriting it.
  EXPECT_EQ(word(reg::EgrFrontSideStackDropTable, 127), 0x3Fu << 16 | 0xBEEF);
  // The forms that take no arguments are not supported and only report that.
  EXPECT_EQ(tev_rm_set_aqm_rep_npumap_table(), ERR_ASIC_SW_UNSUPPORTED_FEATURE);
  EXPECT_EQ(tev_rm_clear_aqm_rep_npumap_table(), ERR_ASIC_SW_UNSUPPORTED_FEATURE);
}

// The CMI number names entry (cmi >> 3) & 127 and the byte lane cmi & 7:
// lanes 0..3 in word 1, 4..7 in word 0; CPU copy at bit 0, CPU strip at 4,
// DPU strip at 5 of the lane.
TEST_F(RmEgress, SifCmiLanes) {
  struct row {
    u32 cmi;
    u32 entry;
    u32 w;
    u32 shift;
  };
  // Worked case: cmi 1026 gives entry (1026 >> 3) & 127 = 128 & 127 = 0 and lane 2, which is word
  // 1 at shift 16.
  const row rows[] = {{0, 0, 1, 0}, {7, 0, 0, 24}, {1023, 127, 0, 24}, {1026, 0, 1, 16}, {13, 1, 0, 8}};
  // Writing 1 to all four fields sets only bits 0, 4 and 5 of the lane (0x31); the fourth field
  // leaves no bit.
  const rm_sif_cmi_entry all{1, 1, 1, 1};
  for (const row& r : rows) {
    // Both words are zeroed first so that the check on the other word sees only what this write
    // did.
    poke(reg::SifCpuIndexTable, r.entry, 0, 0);
    poke(reg::SifCpuIndexTable, r.entry, 1, 0);
    ASSERT_EQ(tev_rm_write_sif_cmi_table(0, 0, r.cmi, &all), ERR_ASIC_SW_OK) << r.cmi;
    EXPECT_EQ(word(reg::SifCpuIndexTable, r.entry, r.w), 0x31u << r.shift) << r.cmi;
    EXPECT_EQ(word(reg::SifCpuIndexTable, r.entry, 1 - r.w), 0u) << r.cmi;
    // Sets bit 2 and bit 5 of the lane; only bit 5, the DPU strip, is read back, and bit 2 reaches
    // no field.
    poke(reg::SifCpuIndexTable, r.entry, r.w, 0x04u << r.shift | 0x20u << r.shift);
    // The 9s show which fields the read leaves alone.
    rm_sif_cmi_entry back{9, 9, 9, 9};
    ASSERT_EQ(tev_rm_read_sif_cmi_table(0, 0, r.cmi, &back), ERR_ASIC_SW_OK);
    EXPECT_EQ(back.cpu_strip, 0);
    EXPECT_EQ(back.cpu_copy, 0);
    EXPECT_EQ(back.dpu_strip, 1);
    EXPECT_EQ(back.unused, 9) << "the DPU copy bit is not carried";
  }
}

TEST_F(RmEgress, RedirectLabelSplitAndRewriteAllOnes) {
  rm_redirect_entry e{};
  e.type_is_data = 1;
  e.afd_label_client = 1;
  e.afd_label = 0xABC;
  e.cpu_qos_label = 0x55;
  e.dest_index = 0x1234;
  e.rewrite_index = 0x77;
  e.rewrite_index_all_ones = 1;
  ASSERT_EQ(tev_rm_write_egr_redirect_table(0, 0, 1151, &e), ERR_ASIC_SW_OK);
  // With the AFD client set, the 12-bit label is split: its low nibble 0xC goes to one field and
  // its high byte 0xAB to the field it shares with the CPU QoS label, so 0x55 is not written.
  EXPECT_EQ(get(fld::EgrRedirectTable_afdLabelLow, 1151), 0xCu);
  EXPECT_EQ(get(fld::EgrRedirectTable_cpuQosLabelOrAfdLabelHigh, 1151), 0xABu);
  // The all-ones flag writes 0xFFFF in place of the rewrite index 0x77.
  EXPECT_EQ(get(fld::EgrRedirectTable_rewriteIndex, 1151), 0xFFFFu);
  EXPECT_EQ(get(fld::EgrRedirectTable_destIndex, 1151), 0x1234u) << "data without a CMI";
  rm_redirect_entry back{};
  // Preset so that the check at the end shows the read does not fill this field.
  back.cmi_or_dpi = 0x99;
  ASSERT_EQ(tev_rm_read_egr_redirect_table(0, 0, 1151, &back), ERR_ASIC_SW_OK);
  EXPECT_EQ(back.afd_label, 0xABC);
  // For an AFD entry the shared field is reported as label bits, so the QoS label reads as 0.
  EXPECT_EQ(back.cpu_qos_label, 0);
  EXPECT_EQ(back.rewrite_index, 0xFFFFu);
  EXPECT_EQ(back.cmi_or_dpi, 0x99) << "not read back";

  // A CMI keeps the destination index out; a non-AFD entry carries the QoS label.
  e.cmi_or_dpi = 5;
  e.afd_label_client = 0;
  e.rewrite_index_all_ones = 0;
  ASSERT_EQ(tev_rm_write_egr_redirect_table(0, 0, 0, &e), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::EgrRedirectTable_cmiOrDpi, 0), 5u);
  EXPECT_EQ(get(fld::EgrRedirectTable_destIndex, 0), 0u);
  EXPECT_EQ(get(fld::EgrRedirectTable_afdLabelLow, 0), 0u);
  EXPECT_EQ(get(fld::EgrRedirectTable_rewriteIndex, 0), 0x77u);
  ASSERT_EQ(tev_rm_read_egr_redirect_table(0, 0, 0, &back), ERR_ASIC_SW_OK);
  EXPECT_EQ(back.afd_label, 0);
  EXPECT_EQ(back.cpu_qos_label, 0x55);

  // 0x10000 needs 17 bits, so the write is refused and, as the log shows, nothing is written.
  e.rewrite_index = 0x10000;
  watch();
  EXPECT_EQ(tev_rm_write_egr_redirect_table(0, 0, 0, &e), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(writes_logged(), 0u);

  const rm_sif_destmap_entry s{9, 0x7F, 1, 9, 1, 1, 1};
  // The word is filled with ones first; the result shows every bit outside the written fields
  // comes back as 0.
  poke(reg::SifDestinationIndexTable, 5, 0, 0xFFFFFFFF);
  ASSERT_EQ(tev_rm_write_sif_destmap_table(0, 0, 5, &s), ERR_ASIC_SW_OK);
  EXPECT_EQ(word(reg::SifDestinationIndexTable, 5), 0x7Fu << 8 | 0x74) << "the DPU segment written 0";
  const rm_skip_id_entry k{0xAB, 0xCD};
  ASSERT_EQ(tev_write_rm_frw_skip_id_table(0, 0, 255, &k), ERR_ASIC_SW_OK);
  // The first value goes in the high byte and the second in the low byte: 0xAB << 8 | 0xCD.
  EXPECT_EQ(word(reg::FrwSkipIdTable, 255), 0xABCDu);
  rm_skip_id_entry kb{};
  ASSERT_EQ(tev_read_rm_frw_skip_id_table(0, 0, 255, &kb), ERR_ASIC_SW_OK);
  EXPECT_EQ(kb.next_ingress_skip_id, 0xAB);
}

}  // namespace
