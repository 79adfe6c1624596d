// Packet buffer free lists, thresholds, static configuration and figures.
#include <cstring>
#include <string>
#include <vector>

#include "queueing/egress_fixture.h"

namespace {

using PbcBuffers = Egress;

TEST_F(PbcBuffers, FreeListsStartAndReadiness) {
  const struct {
    const char* name;
    tev_status (*init)(u32);
    u16 reg;
  } rows[] = {{"free list", tev_qim_pbc_free_list_init, reg::PbcFreeListInit},
              {"retrieval", tev_qim_pbc_retrieval_counter_table_init, reg::PbcRetrievalCountTableInit}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    // The word is poisoned with high bits set. Reading back exactly 63 shows each init writes the
    // whole word to the six low bits, the same mask that _tev_get_pbc_free_list_segment_mask
    // returns.
    poke(r.reg, 0, 0, 0xFFFFFF00);
    EXPECT_EQ(r.init(0), ERR_ASIC_SW_OK);
    EXPECT_EQ(word(r.reg), 63u);
  }
  // Ready only once the hardware has cleared every segment's bit.
  u8 ready = 7;
  // While any segment bit remains, even bit 5 or bit 0 alone, ready keeps its earlier 7 and is not
  // written.
  for (u32 left : {0x20u, 0x1u}) {
    poke(reg::PbcFreeListInit, 0, 0, left);
    EXPECT_EQ(tev_qim_get_pbc_free_list_ready_status(0, 0, &ready), ERR_ASIC_SW_OK);
    EXPECT_EQ(ready, 7u);
  }
  poke(reg::PbcFreeListInit, 0, 0, 0);
  EXPECT_EQ(tev_qim_get_pbc_free_list_ready_status(0, 0, &ready), ERR_ASIC_SW_OK);
  EXPECT_EQ(ready, 1u);
  ready = 7;
  // A failed read also leaves ready at 7.
  kelfault::fail_nth("asic_reg_read", reg::PbcFreeListInit, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_qim_get_pbc_free_list_ready_status(0, 0, &ready), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(ready, 7u);
  EXPECT_EQ(tev_qim_get_pbc_free_list_ready_status(0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);

  // Any nonzero argument, here 5, enables all six segments, and 0 disables all of them.
  EXPECT_EQ(tev_qim_pbc_free_list_enable(0, 0, 5), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::PbcFreeListEnable_enableSegment), 63u);
  EXPECT_EQ(tev_qim_pbc_free_list_enable(0, 0, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::PbcFreeListEnable_enableSegment), 0u);
  u32 mask = 0;
  EXPECT_EQ(_tev_get_pbc_free_list_segment_mask(0, &mask), ERR_ASIC_SW_OK);
  EXPECT_EQ(mask, 63u);
}

TEST_F(PbcBuffers, StaticConfiguration) {
  poison(reg::PbcIqsStallThresholdRegister);
  // The wheel size is set beforehand and must survive, so PesControl is read and merged while its
  // other fields are set.
  put(fld::PbcPesControl_timeWheelSize, 100);
  EXPECT_EQ(tev_pbc_static_config(0), ERR_ASIC_SW_OK);
  EXPECT_EQ(word(reg::PbcIqsSlowDownThresholdRegister), 8u << 8 | 8u);
  EXPECT_EQ(word(reg::PbcIqsStallThresholdRegister, 0), 12u << 8 | 12u);
  // Only entry 0 of the twelve stall thresholds.
  EXPECT_EQ(word(reg::PbcIqsStallThresholdRegister, 11), 0xA5A5A5A5u);
  EXPECT_EQ(get(fld::PbcPesControl_pbcEsEnable), 1u);
  EXPECT_EQ(get(fld::PbcPesControl_slotCredits), 24u);
  EXPECT_EQ(get(fld::PbcPesControl_explicitHoleRate), 3u);
  EXPECT_EQ(get(fld::PbcPesControl_timeWheelSize), 100u);
  EXPECT_EQ(get(fld::PbcCommonBuffersConfig_commonLimit), 3328u);
  // The thresholds word packs the IQS and SQS limits as two 16-bit halves, both 2496.
  EXPECT_EQ(word(reg::PbcCommonBuffersThresholds), 2496u | 2496u << 16);
  EXPECT_EQ(get(fld::PbcTemporaryBuffersConfig_tempLimit), 3072u);

  pbc_buffer_thresholds t;
  // The 0xEE fill shows that the getter writes only the four limits, since unused1 stays 0xEEEE.
  std::memset(&t, 0xEE, sizeof t);
  EXPECT_EQ(tev_pbc_get_internal_buffer_thresholds(0, 0, &t), ERR_ASIC_SW_OK);
  EXPECT_EQ(t.commonLimit, 3328u);
  EXPECT_EQ(t.iqsLimit, 2496u);
  EXPECT_EQ(t.sqsLimit, 2496u);
  EXPECT_EQ(t.tempLimit, 3072u);
  EXPECT_EQ(t.unused1, 0xEEEEu);
  EXPECT_EQ(tev_pbc_get_internal_buffer_thresholds(0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
}

TEST_F(PbcBuffers, StaticConfigurationFailures) {
  const struct {
    const char* op;
    u16 reg;
    u16 last_written;       // the last whole entry written
    unsigned common_limit;  // writes of the common limit
  } rows[] = {
      {"asic_reg_write", reg::PbcIqsSlowDownThresholdRegister, reg::PbcIqsSlowDownThresholdRegister, 0},
      {"asic_reg_read", reg::PbcPesControl, reg::PbcIqsStallThresholdRegister, 0},
      // The PES-control write is answered after the common limit and the read that follow it.
      {"asic_reg_write", reg::PbcPesControl, reg::PbcPesControl, 1},
      {"asic_reg_read", reg::PbcCommonBuffersThresholds, reg::PbcPesControl, 1},
      {"asic_reg_write", reg::PbcCommonBuffersThresholds, reg::PbcCommonBuffersThresholds, 1},
  };
  // Failing one access at a time pins down the order. The slow-down write comes first, then the
  // stall write, then the PesControl read, and the common limit is set before the PesControl write
  // and the thresholds read and write. The temporary limit is never reached. The first row shows
  // that written_regs also lists the write that failed.
  for (const auto& r : rows) {
    SCOPED_TRACE(std::string(r.op) + " " + std::to_string(r.reg));
    watch();
    kelfault::fail_nth(r.op, r.reg, 1, ERR_ASIC_HW_DEVICE_ACCESS);
    EXPECT_EQ(tev_pbc_static_config(0), ERR_ASIC_HW_DEVICE_ACCESS);
    const std::vector<u16> regs = kelfault::written_regs();
    ASSERT_FALSE(regs.empty());
    EXPECT_EQ(regs.back(), r.last_written);
    EXPECT_EQ(kelfault::calls("asic_reg_field_write", reg::PbcTemporaryBuffersConfig), 0u);
    EXPECT_EQ(kelfault::calls("asic_reg_field_write", reg::PbcCommonBuffersConfig), r.common_limit);
  }
}

TEST_F(PbcBuffers, PortGroupThresholdsSlotsAndHoleRate) {
  EXPECT_EQ(tev_qim_pbc_pes_port_group_thres_config(0), ERR_ASIC_SW_OK);
  // Groups 57..60 get 74048 and the other 60 of the 64 groups get 81936.
  for (u32 g = 0; g < 64; ++g)
    EXPECT_EQ(word(reg::PbcPesPortGroupThresh, g), g >= 57 && g <= 60 ? 74048u : 81936u) << g;

  put(fld::PbcPesControl_explicitHoleRate, 1);
  // An argument of 4 leaves the hole rate at its 1 but still sets the slot credits to 17. An
  // argument of 2 then does set the rate.
  EXPECT_EQ(tev_dp_pbc_set_holerate_slotcredit(0, 0, 4, 17), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::PbcPesControl_explicitHoleRate), 1u);
  EXPECT_EQ(get(fld::PbcPesControl_slotCredits), 17u);
  EXPECT_EQ(tev_dp_pbc_set_holerate_slotcredit(0, 0, 2, 3), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::PbcPesControl_explicitHoleRate), 2u);

  EXPECT_EQ(tev_qim_pbc_slottable_depth(0, 0, 127), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::PbcIdsSlotTableDepthConfig_pbcIdsSlotTableDepth), 127u);
  // Entry 127 is the last slot-table entry accepted, and 128 is out of bound.
  EXPECT_EQ(tev_qim_pbc_slottable_entry(0, 0, 127, 15), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::PbcIdsSlotTableMap_slotSwitchLinkNum, 127), 15u);
  EXPECT_EQ(tev_qim_pbc_slottable_entry(0, 0, 128, 1), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
}

TEST_F(PbcBuffers, FiguresAndCapability) {
  const struct {
    tev_status (*get)(u32*);
    u32 value;
  } figures[] = {{tev_qim_get_pbc_ingress_min, 1536}, {tev_qim_get_pbc_ingress_max, 2560},
                 {tev_qim_get_pbc_stack_min, 3328},   {tev_qim_get_pbc_stack_max, 2560},
                 {tev_qim_get_pbc_common, 3328},      {tev_qim_get_pbc_temp, 3072},
                 {tev_qim_get_pbc_egress_hard, 0}};
  // Each figure is a fixed value, and each getter refuses a null pointer.
  for (const auto& f : figures) {
    u32 v = 9;
    EXPECT_EQ(f.get(&v), ERR_ASIC_SW_OK);
    EXPECT_EQ(v, f.value);
    EXPECT_EQ(f.get(nullptr), ERR_ASIC_SW_NULL_PARAM);
  }
  u32 v = 0;
  EXPECT_EQ(tev_qim_get_pbc_egress_soft(0, &v), ERR_ASIC_SW_OK);
  EXPECT_EQ(v, 13312u);

  pbc_capability_info info;
  std::memset(&info, 0xEE, sizeof info);
  EXPECT_EQ(tev_qim_get_pbc_capability_info(&info), ERR_ASIC_SW_OK);
  // The last word is 128 on VN and 192 otherwise.
  const u32 want[10] = {85, 8, 72, 56, 57, 60, 57, 0, 0, vn() ? 128u : 192u};
  for (u32 i = 0; i < 10; ++i) EXPECT_EQ(info.word[i], want[i]) << i;
  std::memset(&info, 0xEE, sizeof info);
  // When the PesTimeWheel entry count fails, word 8 has already been written as 0 and word 9 keeps
  // the fill, so word 9 comes from that count.
  kelfault::fail_nth("asic_get_reg_num_entries", reg::PbcPesTimeWheel, 1, ERR_ASIC_SW_REG_INVALID);
  EXPECT_EQ(tev_qim_get_pbc_capability_info(&info), ERR_ASIC_SW_REG_INVALID);
  EXPECT_EQ(info.word[8], 0u);
  EXPECT_EQ(info.word[9], 0xEEEEEEEEu);
  // When the PesPortThresh count fails, words 0 and 1 keep the fill, so that query runs before
  // either is written.
  kelfault::fail_nth("asic_get_reg_num_entries", reg::PbcPesPortThresh, 1, ERR_ASIC_SW_REG_INVALID);
  std::memset(&info, 0xEE, sizeof info);
  EXPECT_EQ(tev_qim_get_pbc_capability_info(&info), ERR_ASIC_SW_REG_INVALID);
  EXPECT_EQ(info.word[0], 0xEEEEEEEEu);
  EXPECT_EQ(info.word[1], 0xEEEEEEEEu);
  EXPECT_EQ(tev_qim_get_pbc_capability_info(nullptr), ERR_ASIC_SW_NULL_PARAM);

  using stub = tev_status (*)(u32, u32, u32, u32, u32);
  const stub zero[] = {tev_qim_pbc_pelor_init,           tev_dp_pbc_wka_throttle_enable,
                       tev_dp_pbc_init_PbcPesPortThresh, tev_dp_pbc_init_PbcConfig,
                       tev_dp_pbc_init_PbcRepSpanIndex,  tev_qim_pbc_pes_port_map_config};
  watch();
  // Every stub returns OK whatever its arguments and makes no register access.
  for (stub s : zero) EXPECT_EQ(s(0, 1, 2, 3, 4), ERR_ASIC_SW_OK);
  EXPECT_EQ(accesses_logged(), 0u);
}

}  // namespace
