// Egress scheduler start-up tables, clock adjustment, PBC maps and context ids.
#include "queueing/egress_fixture.h"

namespace {

using EsmInit = Egress;

// The first call must succeed and leave two words per entry across all 16 entries. Then one run
// has its second write failing, and a last run has the entry count failing.
TEST_F(EsmInit, MaximumNegativeTable) {
  EXPECT_EQ(tev_dp_esm_init_maxnegval(0), ERR_ASIC_SW_OK);
  const s32 limit[16] = {-442368, -884736, -3538944, -7077888, -16384,  -442368, -442368, -442368,
                         -442368, -442368, -442368,  -442368,  -442368, -442368, -442368, -442368};
  for (u32 e = 0; e < 16; ++e) {
    // Word 1 holds the per-entry limit from the table, while word 0 is -16384 for every entry.
    // Both are compared as the two's-complement u32 pattern of the signed value.
    EXPECT_EQ(word(reg::EsmMaxNegVal, e, 1), static_cast<u32>(limit[e])) << e;
    EXPECT_EQ(word(reg::EsmMaxNegVal, e, 0), static_cast<u32>(-16384)) << e;
  }
  // Every entry is written after a failure.
  watch();
  // Only the second write to this register fails, yet 16 writes are counted. The routine keeps
  // writing the remaining entries and reports the error once the loop is done.
  kelfault::fail_nth("asic_reg_write", reg::EsmMaxNegVal, 2, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_dp_esm_init_maxnegval(0), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(kelfault::calls("asic_reg_write", reg::EsmMaxNegVal), 16u);
  // When the entry count cannot be read, that status is returned unchanged.
  kelfault::fail_nth("asic_get_reg_num_entries", reg::EsmMaxNegVal, 1, ERR_ASIC_SW_REG_INVALID);
  EXPECT_EQ(tev_dp_esm_init_maxnegval(0), ERR_ASIC_SW_REG_INVALID);
}

TEST_F(EsmInit, WholeTableFills) {
  // Each row gives an init routine, one field it programs, and the value every entry of that field
  // must then hold. The wait-time and dequeue-control routines appear twice because one call
  // programs several fields.
  const struct {
    const char* name;
    tev_status (*init)(u32);
    kel_field_ref field;
    u64 value;
  } rows[] = {
      {"wait time 0", tev_dp_esm_init_netqueuewaittime, fld::EsmNetQueueWaitTime0_waitTime0, 0},
      {"wait time 7", tev_dp_esm_init_netqueuewaittime, fld::EsmNetQueueWaitTime7_waitTime7, 0},
      {"byte adjust", tev_dp_esm_init_queuebyteadjtable, fld::EsmQueueByteAdjTable_queueByteAdjust, 0},
      {"time stamp", tev_dp_esm_init_queuetimestamp, fld::EsmQueueTimeStamp_timeStamp, 0},
      {"cpu credits", tev_dp_esm_init_esmcpucredits, fld::EsmCpuCredits_credits, 20},
      {"queue enable", tev_dp_esm_init_esmdequeuecontrol, fld::EsmDequeueControl_queueEnable, 0xFF},
      {"preempt status", tev_dp_esm_init_esmdequeuecontrol, fld::EsmDequeueControl_queuePreemptStatus, 0},
      {"cos map 0", tev_dp_esm_init_esmcospausemap, fld::EsmCosPauseMap_cosmap0, 1},
      {"cos map 5", tev_dp_esm_init_esmcospausemap, fld::EsmCosPauseMap_cosmap5, 32},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    // With the register poisoned first, only values the routine writes can pass. Checking entry
    // entries(reg) - 1 as well as entry 0 shows the fill reaches the end of the table, whatever
    // its size.
    poison(r.field.reg);
    EXPECT_EQ(r.init(0), ERR_ASIC_SW_OK);
    EXPECT_EQ(get(r.field, 0), r.value);
    EXPECT_EQ(get(r.field, entries(r.field.reg) - 1), r.value);
  }
  // The map is built from zero: each word holds four classes and nothing else.
  EXPECT_EQ(word(reg::EsmCosPauseMap, 51, 1), 0x08040201u);
  EXPECT_EQ(word(reg::EsmCosPauseMap, 51, 0), 0x80402010u);
  // The eight wait-time writes are all made.
  watch();
  // The first wait-time write fails, and the call returns that error. The count of 8 is taken over
  // every register, not one, so the other wait-time writes still happen after the failure.
  kelfault::fail_nth("asic_reg_field_write", reg::EsmNetQueueWaitTime0, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_dp_esm_init_netqueuewaittime(0), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(kelfault::calls("asic_reg_field_write"), 8u);
}

TEST_F(EsmInit, RateLimitersOffForTheCpuPorts) {
  EXPECT_EQ(tev_dp_esm_init_EsmPortRateLimiter(0), ERR_ASIC_SW_OK);
  for (u32 e = 0; e < 88; ++e)
    EXPECT_EQ(get(fld::EsmPortRateLimiter_enableRateLimit, e), e >= 80 && e <= 83 ? 0u : 1u) << e;
  watch();
  // With the first write to this register failing, five writes to it are still counted, so a
  // failure does not end the routine early.
  kelfault::fail_nth("asic_reg_field_write", reg::EsmPortRateLimiter, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_dp_esm_init_EsmPortRateLimiter(0), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(kelfault::calls("asic_reg_field_write", reg::EsmPortRateLimiter), 5u);
}

TEST_F(EsmInit, ClockAdjustment) {
  // clockMult, clockDiv, weightMult by index; the EPF's three-bit weight
  // factor takes 1000 MHz as 2 x 4 and has no form for 1125 MHz.
  const struct {
    // Each row gives the ESM values expected for one index, then the EPF call's status and its
    // expected clockMult and weightMult.
    u32 index;
    u64 mult, div, weight;
    tev_status epf_st;
    u64 epf_mult, epf_weight;
  } rows[] = {
      {0, 1, 1, 1, ERR_ASIC_SW_OK, 1, 1}, {1, 0, 1, 3, ERR_ASIC_SW_OK, 0, 3},
      {2, 2, 1, 1, ERR_ASIC_SW_OK, 2, 1}, {3, 0, 1, 5, ERR_ASIC_SW_OK, 0, 5},
      {4, 1, 1, 3, ERR_ASIC_SW_OK, 1, 3}, {5, 0, 1, 7, ERR_ASIC_SW_OK, 0, 7},
      {6, 0, 1, 8, ERR_ASIC_SW_OK, 1, 4}, {7, 0, 1, 9, ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH, 1, 4},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.index);
    // The ESM form accepts all eight indices and writes the row's three fields. clockDiv is 1 in
    // every row.
    EXPECT_EQ(tev_dp_esm_init_esmclockfreqadjust(0, 0, r.index), ERR_ASIC_SW_OK);
    EXPECT_EQ(get(fld::EsmClockFreqAdjust_clockMult), r.mult);
    EXPECT_EQ(get(fld::EsmClockFreqAdjust_clockDiv), r.div);
    EXPECT_EQ(get(fld::EsmClockFreqAdjust_weightMult), r.weight);
    // For indices 0 to 5 the EPF values equal the ESM ones. At 6 the EPF form writes mult 1 and
    // weight 4 where the ESM form has 0 and 8, and at 7 it returns a width error.
    EXPECT_EQ(tev_dp_epf_init_epfclockfreqadjust(0, 0, 0, r.index), r.epf_st);
    // Index 7 leaves the register as index 6 set it.
    EXPECT_EQ(get(fld::EpfClockFreqAdjust_clockMult), r.epf_mult);
    // EPF clockDiv reads 1 at every index, including 7, which fails and so leaves the 1 written at
    // index 6.
    EXPECT_EQ(get(fld::EpfClockFreqAdjust_clockDiv), 1u);
    EXPECT_EQ(get(fld::EpfClockFreqAdjust_weightMult), r.epf_weight);
  }
  watch();
  // Index 8 is past the eight rows and both forms reject it. No write is logged after watch(), so
  // the index is checked before any register is touched.
  EXPECT_EQ(tev_dp_esm_init_esmclockfreqadjust(0, 0, 8), ERR_ASIC_SW_INVALID_PARAM);
  EXPECT_EQ(tev_dp_epf_init_epfclockfreqadjust(0, 0, 0, 8), ERR_ASIC_SW_INVALID_PARAM);
  EXPECT_EQ(writes_logged(), 0u);
}

TEST_F(EsmInit, FlowControlMapsAndContextIds) {
  EXPECT_EQ(tev_dp_esm_set_pbc_port_flowctrl_rmap(0, 0, 65, 3), ERR_ASIC_SW_OK);
  // Port 65 sets 2 in the upper field, which fits 1 << (65 - 64).
  EXPECT_EQ(get(fld::EsmPbcFlowControlRMap_rMapUpperNetworkPort, 3), 2u);
  // Port 0 sets 1 in the lower field and leaves the upper field's bit alone.
  EXPECT_EQ(tev_dp_esm_set_pbc_port_flowctrl_rmap(0, 0, 0, 3), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::EsmPbcFlowControlRMap_rMapLowerNetworkPort, 3), 1u);
  // Resetting port 5 twice leaves its bit as it was.
  for (int i = 0; i < 2; ++i) EXPECT_EQ(tev_dp_esm_reset_pbc_port_flowctrl_rmap(0, 0, 5, 3), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::EsmPbcFlowControlRMap_rMapLowerNetworkPort, 3), 1u);
  // Resetting port 0 clears exactly the bit set at port 0, taking the lower field back to 0.
  EXPECT_EQ(tev_dp_esm_reset_pbc_port_flowctrl_rmap(0, 0, 0, 3), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::EsmPbcFlowControlRMap_rMapLowerNetworkPort, 3), 0u);
  // By the same mapping, port 72 needs bit 8 (72 - 64), past the upper field's width, so the set
  // is refused.
  EXPECT_EQ(tev_dp_esm_set_pbc_port_flowctrl_rmap(0, 0, 72, 3), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);

  // RCP ports count from 88: port 90 gives 1 << 2 = 4. Port 92 would give 1 << 4 = 16, too wide
  // for the field.
  EXPECT_EQ(tev_dp_esm_set_pbc_rcp_flowctrl_rmap(0, 0, 90, 3), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::EsmPbcFlowControlRMap_rMapRcpPort, 3), 4u);
  EXPECT_EQ(tev_dp_esm_set_pbc_rcp_flowctrl_rmap(0, 0, 92, 3), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  // Below 88 the shift count wraps past 32: no bit.
  EXPECT_EQ(tev_dp_esm_set_pbc_rcp_flowctrl_rmap(0, 0, 87, 3), ERR_ASIC_SW_OK);
  // The 4 from port 90 is still there after the set at 87, so a set ORs its bit into the field
  // rather than replacing it.
  EXPECT_EQ(get(fld::EsmPbcFlowControlRMap_rMapRcpPort, 3), 4u);
  // The CPU form takes no port: set writes 1 and reset writes 0 to rMapCpuPort of the given entry.
  EXPECT_EQ(tev_dp_esm_set_pbc_cpu_flowctrl_rmap(0, 0, 3), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::EsmPbcFlowControlRMap_rMapCpuPort, 3), 1u);
  EXPECT_EQ(tev_dp_esm_reset_pbc_cpu_flowctrl_rmap(0, 0, 3), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::EsmPbcFlowControlRMap_rMapCpuPort, 3), 0u);

  // Ports 88 to 91 land on entries 80 to 83 (port minus 8), while port 84 keeps entry 84. The id
  // 40 + port % 8 differs per port, so each row's check cannot pass on an earlier row's value.
  const struct { u32 port, entry; } ids[] = {{89, 81}, {88, 80}, {91, 83}, {84, 84}};
  for (const auto& r : ids) {
    EXPECT_EQ(tev_dp_esm_set_pbc_port_context_id(0, 0, r.port, 40 + r.port % 8), ERR_ASIC_SW_OK) << r.port;
    EXPECT_EQ(get(fld::EsmPbcPortContextIdMap_contextId, r.entry), 40 + r.port % 8) << r.port;
  }
  // Other ports keep their own entry: past the 85 entries the access layer refuses them.
  EXPECT_EQ(tev_dp_esm_set_pbc_port_context_id(0, 0, 87, 1), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(tev_dp_esm_set_pbc_port_context_id(0, 0, 92, 1), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  // A context id of 64 is too wide while 63 is written, so the field holds at most 63.
  EXPECT_EQ(tev_dp_esm_set_pbc_cpu_port_context_id(0, 0, 82, 64), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(tev_dp_esm_set_pbc_cpu_port_context_id(0, 0, 82, 63), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::EsmPbcPortContextIdMap_contextId, 82), 63u);
  u32 n = 0;
  // The FIFO count comes back as 64 through the pointer.
  EXPECT_EQ(_tev_dp_esm_get_pbc_fifos(&n), ERR_ASIC_SW_OK);
  EXPECT_EQ(n, 64u);
}

TEST_F(EsmInit, StubsTouchNothing) {
  using stub = tev_status (*)(u32, u32, u32, u32, u32);
  // All eight share one five-argument signature. Each returns OK, and no register access is
  // logged, reads included.
  const stub zero[] = {tev_dp_esm_init_portbyteadjtable, tev_dp_esm_init_porttimestamp,
                       tev_dp_esm_init_netportwaittime,  tev_dp_esm_init_esmtimewheel,
                       tev_dp_esm_init_esmportprofile,   tev_dp_esm_init_esmportgroupprofile,
                       tev_dp_esm_init_esmrcppgpeakrate, tev_dp_esm_init_esmnewfeatureenable};
  watch();
  for (stub s : zero) EXPECT_EQ(s(0, 1, 2, 3, 4), ERR_ASIC_SW_OK);
  EXPECT_EQ(accesses_logged(), 0u);
}

}  // namespace
