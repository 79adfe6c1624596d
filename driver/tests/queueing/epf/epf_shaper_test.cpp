// Egress port FIFO shapers, WRR, module configuration, dequeue slot table and start-up values.
#include "queueing/egress_fixture.h"

namespace {

using EpfShaper = Egress;

// The host record is normalised and written back to the caller. Speeds above 40 become 12, speeds
// 11 to 40 become 11, and 10 and below stay. Speed 25 alone also has its step and weight replaced,
// by 250 and 400.
TEST_F(EpfShaper, ShaperFromTheHostRecordNormalisesIt) {
  const struct {
    epf_shaper_params in, out;
  } rows[] = {
      {{25, 20, 10, 10}, {11, 20, 250, 400}},
      {{100, 8, 7, 6}, {12, 8, 7, 6}},
      {{41, 1, 2, 3}, {12, 1, 2, 3}},
      {{40, 1, 2, 3}, {11, 1, 2, 3}},
      {{11, 1, 2, 3}, {11, 1, 2, 3}},
      {{10, 1, 2, 3}, {10, 1, 2, 3}},
      {{0, 255, 255, 65535}, {0, 255, 255, 65535}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.in.portSpeed);
    // waitTimer is outside the record, so it must survive every write.
    put(fld::EpfShaperInfo_waitTimer, 0xABCDE, 56);
    epf_shaper_params p = r.in;
    EXPECT_EQ(tev_dp_set_epf_shaper_info(0, 0, 0, 56, &p), ERR_ASIC_SW_OK);
    EXPECT_EQ(p.portSpeed, r.out.portSpeed);
    EXPECT_EQ(p.portIFG, r.out.portIFG);
    EXPECT_EQ(p.shapingStep, r.out.shapingStep);
    EXPECT_EQ(p.weight, r.out.weight);
    EXPECT_EQ(get(fld::EpfShaperInfo_portSpeed, 56), r.out.portSpeed);
    EXPECT_EQ(get(fld::EpfShaperInfo_portIFG, 56), r.out.portIFG);
    EXPECT_EQ(get(fld::EpfShaperInfo_shapingStep, 56), r.out.shapingStep);
    EXPECT_EQ(get(fld::EpfShaperInfo_weight, 56), r.out.weight);
    EXPECT_EQ(get(fld::EpfShaperInfo_waitTimer, 56), 0xABCDEu);
  }
  // All four writes are made; a refused field keeps its value.
  epf_shaper_params wide{3, 256, 1, 2};
  EXPECT_EQ(tev_dp_set_epf_shaper_info(0, 0, 0, 56, &wide), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(get(fld::EpfShaperInfo_portIFG, 56), 255u);
  EXPECT_EQ(get(fld::EpfShaperInfo_portSpeed, 56), 3u);
  EXPECT_EQ(tev_dp_set_epf_shaper_info(0, 0, 0, 56, nullptr), ERR_ASIC_SW_NULL_PARAM);
}

// Each speed code maps to a speed, a step and a weight. Codes 0 to 2 give a weight of 25500 or
// 2550, and codes 6 and 7 give 510.
TEST_F(EpfShaper, ShaperFromASpeedCode) {
  const struct {
    dp_speed_code code;
    u32 speed, step, weight;
  } rows[] = {
      {0, 1, 255, 25500}, {1, 1, 255, 2550},  {2, 1, 255, 2550},  {3, 1, 255, 255},   {4, 2, 255, 255},
      {5, 1, 255, 255},   {6, 5, 255, 510},   {7, 5, 255, 510},   {8, 5, 255, 255},   {9, 10, 255, 255},
      {10, 10, 255, 255}, {11, 11, 255, 255}, {12, 11, 255, 255}, {13, 12, 255, 255}, {14, 12, 255, 255},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(tev_dp_set_epf_fifo_shaper(0, 0, 7, 20, r.code), ERR_ASIC_SW_OK) << r.code;
    EXPECT_EQ(get(fld::EpfShaperInfo_portSpeed, 20), r.speed) << r.code;
    EXPECT_EQ(get(fld::EpfShaperInfo_shapingStep, 20), r.step) << r.code;
    EXPECT_EQ(get(fld::EpfShaperInfo_weight, 20), r.weight) << r.code;
  }
  watch();
  // Code 15 is past the table, so the parameter status comes back before any register access.
  EXPECT_EQ(tev_dp_set_epf_fifo_shaper(0, 0, 7, 20, 15), ERR_ASIC_SW_PARAM);
  EXPECT_EQ(accesses_logged(), 0u);
  // Context 57 is past the shaper table.
  EXPECT_EQ(tev_dp_set_epf_fifo_shaper(0, 0, 7, 57, 0), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
}

TEST_F(EpfShaper, WrrAndModuleConfiguration) {
  // Entries 0 and 3 start with word 1 all ones, yet the WRR setup leaves every entry with 20 in
  // word 0 and 0 in word 1.
  for (u32 e : {0u, 3u}) poke(reg::EpfWrrInfo, e, 1, 0xFFFFFFFF);
  EXPECT_EQ(tev_dp_set_epf_wrr_info(0), ERR_ASIC_SW_OK);
  for (u32 e = 0; e < 4; ++e) {
    EXPECT_EQ(word(reg::EpfWrrInfo, e, 0), 20u) << e;
    EXPECT_EQ(word(reg::EpfWrrInfo, e, 1), 0u) << e;
  }

  // The slot-table depth set before stays; the rest takes its start values.
  poke(reg::EpfModuleConfig, 0, 1, 0xFFFFFFFF);
  poke(reg::EpfModuleConfig, 0, 3, 0x1234);
  put(fld::EpfModuleConfig_epfSlotTableDepth, 96);
  EXPECT_EQ(tev_dp_set_epf_module_config(0), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::EpfModuleConfig_epfSlotTableDepth), 96u);
  // Word 1 keeps its other preset bits, takes 96 in its low byte and has bits 16 to 19 cleared, so
  // 0xFFFFFF60 becomes 0xFFF0FF60.
  EXPECT_EQ(word(reg::EpfModuleConfig, 0, 1), (0xFFFFFF00u | 96u) & ~0xF0000u);
  EXPECT_EQ(word(reg::EpfModuleConfig, 0, 2), 0xFFFF8000u);
  // Word 3's 0x1234 is replaced by 0.
  EXPECT_EQ(word(reg::EpfModuleConfig, 0, 3), 0u);
  watch();
  // The entry is read first, so a failing read ends the call with no write made.
  kelfault::fail_nth("asic_reg_read", reg::EpfModuleConfig, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_dp_set_epf_module_config(0), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(writes_logged(), 0u);
}

TEST_F(EpfShaper, SlotTableDepthAccessors) {
  u32 depth = 99;
  // Direction 0 reads the depth, which is 0 at this point; direction 1 writes it.
  EXPECT_EQ(tev_epf_module_config_slot_table_depth(0, 0, 0, &depth, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(depth, 0u);
  depth = 192;
  EXPECT_EQ(tev_epf_module_config_slot_table_depth(0, 0, 0, &depth, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::EpfModuleConfig_epfSlotTableDepth), 192u);
  u32 got = 0;
  // The dequeue slot-table size get and set use the same depth field as the accessor.
  EXPECT_EQ(tev_dp_epf_get_deq_port_slot_table_size(0, 0, 0, 0, &got), ERR_ASIC_SW_OK);
  EXPECT_EQ(got, 192u);
  EXPECT_EQ(tev_dp_epf_set_deq_port_slot_table_size(0, 0, 0, 0, 168), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::EpfModuleConfig_epfSlotTableDepth), 168u);
  // Every failure of the accessor is 2; the single-field forms report the access layer's status.
  depth = 256;
  EXPECT_EQ(tev_epf_module_config_slot_table_depth(0, 0, 0, &depth, 1), ERR_ASIC_SW_PARAM);
  EXPECT_EQ(tev_dp_epf_set_deq_port_slot_table_size(0, 0, 0, 0, 256), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  kelfault::fail_nth("asic_reg_read", reg::EpfModuleConfig, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  depth = 7;
  // On a failed read the accessor leaves depth as it was, at 7.
  EXPECT_EQ(tev_epf_module_config_slot_table_depth(0, 0, 0, &depth, 0), ERR_ASIC_SW_PARAM);
  EXPECT_EQ(depth, 7u);
  kelfault::fail_nth("asic_reg_write", reg::EpfModuleConfig, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_epf_module_config_slot_table_depth(0, 0, 0, &depth, 1), ERR_ASIC_SW_PARAM);
  kelfault::fail_nth("asic_reg_field_read", reg::EpfModuleConfig, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  got = 5;
  // The single-field get also leaves got unchanged on failure.
  EXPECT_EQ(tev_dp_epf_get_deq_port_slot_table_size(0, 0, 0, 0, &got), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(got, 5u);
  EXPECT_EQ(tev_epf_module_config_slot_table_depth(0, 0, 0, nullptr, 0), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(tev_dp_epf_get_deq_port_slot_table_size(0, 0, 0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
  got = 5;
  // The enqueue slot-table size is 0, and it is written over the caller's 5.
  EXPECT_EQ(tev_dp_epf_get_enq_port_slot_table_size(0, 0, 0, &got), ERR_ASIC_SW_OK);
  EXPECT_EQ(got, 0u);
  EXPECT_EQ(tev_dp_epf_get_enq_port_slot_table_size(0, 0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
}

TEST_F(EpfShaper, DequeueSlotTable) {
  const u32 slots = vn() ? 168 : 192;
  // The last slot, slots − 1, takes the largest NIF port, 63. A slot index equal to slots is
  // refused, and port 64 overflows the field.
  EXPECT_EQ(tev_dp_epf_set_deq_port_slot_table_entry(0, 0, 0, 0, slots - 1, 63), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::EpfNifPortSlotTable_nifPort, slots - 1), 63u);
  EXPECT_EQ(tev_dp_epf_set_deq_port_slot_table_entry_per_cntxt(0, 0, 0, 0, 1, 9), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::EpfNifPortSlotTable_nifPort, 1), 9u);
  EXPECT_EQ(tev_dp_epf_set_deq_port_slot_table_entry(0, 0, 0, 0, slots, 1), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(tev_dp_epf_set_deq_port_slot_table_entry(0, 0, 0, 0, 0, 64), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);

  u32 slot = 5;
  // With a count of 1, the slot index is read from the pointer; with a count of 0 and no pointer,
  // slot 0 is written.
  EXPECT_EQ(tev_dp_epf_set_port_slot_table(0, 0, 0, 0, 12, &slot, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::EpfNifPortSlotTable_nifPort, 5), 12u);
  EXPECT_EQ(tev_dp_epf_set_port_slot_table(0, 0, 0, 0, 13, nullptr, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::EpfNifPortSlotTable_nifPort, 0), 13u);
  slot = slots;  // past the table: 2, not the access layer's status
  // An index past the table gives the parameter status.
  EXPECT_EQ(tev_dp_epf_set_port_slot_table(0, 0, 0, 0, 12, &slot, 1), ERR_ASIC_SW_PARAM);
  EXPECT_EQ(tev_dp_epf_set_port_slot_table(0, 0, 0, 0, 12, nullptr, 1), ERR_ASIC_SW_NULL_PARAM);

  EXPECT_EQ(tev_dp_epf_deq_slot_tbl_dyn_access_en(0, 0, 0, 0, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev_dp_epf_set_deq_slot_tbl_dyn_access_add(0, 0, 0, 0, 0xAB), ERR_ASIC_SW_OK);
  // The dynamic access enable is bit 20 of Epf40GMode, and the address sits from bit 24.
  EXPECT_EQ(word(reg::Epf40GMode), 1u << 20 | 0xABu << 24);
}

TEST_F(EpfShaper, FortyGigModeField) {
  // The 40G mode field is four bits wide: 0xF is kept and 16 is refused. The new-feature get and
  // enable read and write the same field.
  EXPECT_EQ(tev_qim_set_epf_40g_mode(0, 0, 0xF), ERR_ASIC_SW_OK);
  u32 v = 0;
  EXPECT_EQ(tev_dp_epf_get_newfeature_enable(0, 0, 0, &v), ERR_ASIC_SW_OK);
  EXPECT_EQ(v, 0xFu);
  EXPECT_EQ(tev_dp_epf_enable_newfeature(0, 0, 0, 3), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::Epf40GMode_Epf40GModeEnable), 3u);
  EXPECT_EQ(tev_qim_set_epf_40g_mode(0, 0, 16), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  // A failed read stores 0.
  kelfault::fail_nth("asic_reg_field_read", reg::Epf40GMode, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  v = 9;
  EXPECT_EQ(tev_dp_epf_get_newfeature_enable(0, 0, 0, &v), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(v, 0u);
  EXPECT_EQ(tev_dp_epf_get_newfeature_enable(0, 0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
}

TEST_F(EpfShaper, StartUpConfigAndStubs) {
  EXPECT_EQ(tev_qim_epf_startup_config(0), ERR_ASIC_SW_OK);
  // After start-up, each of the 16 entries holds 0x30BF7.
  for (u32 e = 0; e < 16; ++e) EXPECT_EQ(word(reg::EpfPrpExtractFieldInsert, e), 0x30BF7u) << e;
  // Both writes are made.
  watch();
  kelfault::fail_nth("asic_reg_write", reg::EpfPrpExtractFieldInsert, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_qim_epf_startup_config(0), ERR_ASIC_HW_DEVICE_ACCESS);
  // Even after the first write fails, a second write is made, and the failure is returned.
  EXPECT_EQ(kelfault::calls("asic_reg_write", reg::EpfPrpExtractFieldInsert), 2u);

  using stub = tev_status (*)(u32, u32, u32, u32, u32);
  const stub zero[] = {tev_dp_epf_set_deq_port_slot_table_entry_after_copy,
                       tev_dp_epf_set_enq_port_slot_table_entry,
                       tev_dp_epf_set_enq_port_slot_table_entry_after_copy,
                       tev_dp_epf_set_enq_port_slot_table_entry_per_cntxt,
                       tev_dp_epf_set_enq_port_slot_table_size,
                       tev_dp_epf_set_context_fifo_map,
                       tev_dp_epf_deq_slot_tbl_swo_en,
                       tev_dp_epf_set_deq_slot_tbl_copy,
                       tev_dp_epf_enq_slot_tbl_swo_en,
                       tev_dp_epf_enq_slot_tbl_dyn_access_en,
                       tev_dp_epf_set_enq_slot_tbl_dyn_access_add,
                       tev_dp_epf_set_port_map,
                       tev_dp_rwe_set_port_map,
                       tev_qim_reg_get_dpp_tx_bytes_max_val,
                       tev_dpp_get_utilization};
  watch();
  // Every one of these calls succeeds without touching any register.
  for (stub s : zero) EXPECT_EQ(s(0, 1, 2, 3, 4), ERR_ASIC_SW_OK);
  // The FIFO-mapping configuration reports unsupported, also without any access.
  EXPECT_EQ(tev_qim_epf_config_port_fifo_mapping(0, 1, 2, 3, 4), ERR_ASIC_SW_UNSUPPORTED_FEATURE);
  EXPECT_EQ(accesses_logged(), 0u);
}

}  // namespace
