// RCP manager: RMU free lists, agents, buffer pools, service transitions,
// engine weights and thresholds, the AQM settings of the RCP path, and the
// reassembly engine's queues, thresholds and time-outs.
#include <cstring>
#include <vector>

#include "queueing/qim_fixture.h"

namespace {

class Rcp : public Qim {};

// ---- RMU start-up ----

TEST_F(Rcp, FreeListsLinkEveryEntryToTheNext) {
  // All ones in entry 510 show below that the init rewrites whole entries.
  poke(reg::RmuCentralizedFreelistTable, 510, 0, 0xFFFFFFFF);
  EXPECT_EQ(tev_dp_init_rmu_centralized_free_list_table(0), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev_dp_init_rmu_agent_free_list_table(0), ERR_ASIC_SW_OK);
  // Each entry links to the next. The last entry, 511, points back to 0 and closes the ring. The
  // last argument of the RMU accessors used later in this test selects the direction: 1 writes and
  // 0 reads.
  const struct { u32 entry, next; } rows[] = {{0, 1}, {200, 201}, {510, 511}, {511, 0}};
  for (const auto& r : rows) {
    EXPECT_EQ(get(fld::RmuCentralizedFreelistTable_nextpointer, r.entry), r.next) << r.entry;
    EXPECT_EQ(get(fld::RmuAgentFreelistTable_nextpointer, r.entry), r.next) << r.entry;
    EXPECT_EQ(get(fld::RmuCentralizedFreelistTable_eop, r.entry), 0u) << r.entry;
  }
  // Whole entries: the rest of the centralized entry is cleared.
  u32 img[1] = {0};
  // The expected word for entry 510 is just the pointer 511 in an otherwise zero word, so the
  // all-ones poke must be gone.
  place(fld::RmuCentralizedFreelistTable_nextpointer, 511, img);
  EXPECT_EQ(word(reg::RmuCentralizedFreelistTable, 510), img[0]);
  // The reorder list is the agent list.
  watch();
  EXPECT_EQ(tev_dp_init_rmu_reorder_free_list_table(0), ERR_ASIC_SW_OK);
  // The reorder init makes no register access at all.
  EXPECT_EQ(accesses_logged(), 0u);
  u32 next = 77;
  // Writing through the reorder accessor lands in the agent table's pointer for entry 9. Reading
  // the agent list back returns the same 77.
  EXPECT_EQ(tev_rcpm_asic_rmu_reorder_freelist_table(0, 0, 9, &next, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::RmuAgentFreelistTable_nextpointer, 9), 77u);
  next = 0;
  EXPECT_EQ(tev_rcpm_asic_rmu_agent_freelist_table(0, 0, 9, &next, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(next, 77u);
}

TEST_F(Rcp, FreeListsOfOneOrNoEntry) {
  using init = tev_status (*)(u32);
  const struct {
    init op;
    u16 reg;
    kel_field_ref next;
  } lists[] = {{tev_dp_init_rmu_centralized_free_list_table, reg::RmuCentralizedFreelistTable,
                fld::RmuCentralizedFreelistTable_nextpointer},
               {tev_dp_init_rmu_agent_free_list_table, reg::RmuAgentFreelistTable,
                fld::RmuAgentFreelistTable_nextpointer}};
  for (const auto& l : lists) {
    SCOPED_TRACE(l.reg);
    // 0x3FF in entry 0 shows that a one-entry list is rewritten to point at itself.
    poke(l.reg, 0, 0, 0x3FF);
    kelfault::set_entries(l.reg, 1);
    EXPECT_EQ(l.op(0), ERR_ASIC_SW_OK);
    EXPECT_EQ(get(l.next, 0), 0u);
    watch();
    // With zero entries the init still succeeds and writes nothing.
    kelfault::set_entries(l.reg, 0);
    EXPECT_EQ(l.op(0), ERR_ASIC_SW_OK);
    EXPECT_EQ(writes_logged(), 0u);
    // A failed entry count is returned as the error, with no write made.
    kelfault::fail_nth("asic_get_reg_num_entries", l.reg, 1, ERR_ASIC_SW_REG_INVALID);
    EXPECT_EQ(l.op(0), ERR_ASIC_SW_REG_INVALID);
    EXPECT_EQ(writes_logged(), 0u);
    // Clears the injected counts and failures so they do not carry into the next list.
    kelfault::reset();
  }
}

TEST_F(Rcp, AgentPoolAndTransitionDefaults) {
  // Entry 63 gets decapDtls 1 and next id 40, and entry 0 gets engine 3. The transition init
  // clears the last two and keeps decapDtls.
  put(fld::RmuServiceTransitionTable_decapDtls, 1, 63);
  put(fld::RmuServiceTransitionTable_nextServiceId, 40, 63);
  put(fld::RmuServiceTransitionTable_destinationEngine, 3, 0);
  EXPECT_EQ(tev_dp_init_rmu_agent_config(0), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev_dp_init_rmu_buffer_pool_config(0), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev_dp_init_rmu_service_transition_table(0), ERR_ASIC_SW_OK);
  const struct {
    kel_field_ref f;
    u32 want;
  } rows[] = {{fld::RmuAgentConfig_bufPool, 0},
              {fld::RmuAgentConfig_bypassEn, 1},
              {fld::RmuAgentConfig_fillEn, 1},
              {fld::RmuAgentConfig_drainEn, 1},
              {fld::RmuAgentConfig_rreLoadThreshold, 20},
              {fld::RmuAgentConfig_secLoadThreshold, 20},
              {fld::RmuAgentConfig_edeLoadThreshold, 20},
              {fld::RmuBufferPoolConfig_bufPoolFcMask, 0xF},
              {fld::RmuBufferPoolConfig_bufPoolFcThreshold, 240},
              {fld::RmuBufferPoolConfig_bufPoolSize, 255}};
  // Agents and buffer pools 0 to 3 must all hold the same defaults.
  for (const auto& r : rows)
    for (u32 e = 0; e < 4; ++e)
      EXPECT_EQ(get(r.f, e), r.want) << r.f.reg << "/" << r.f.index << " entry " << e;
  EXPECT_EQ(get(fld::RmuServiceTransitionTable_nextServiceId, 63), 0u);
  EXPECT_EQ(get(fld::RmuServiceTransitionTable_destinationEngine, 0), 0u);
  EXPECT_EQ(get(fld::RmuServiceTransitionTable_decapDtls, 63), 1u);
}

TEST_F(Rcp, StateTablesAreCleared) {
  const u16 tables[] = {reg::RmuEnqueueStateTable, reg::RmuDequeueStateTable, reg::RreFragmentBuffer};
  for (u16 t : tables) poison(t);
  EXPECT_EQ(tev_rcpm_asic_init_tables(0), ERR_ASIC_SW_OK);
  // Each state table, poisoned first, is checked with corners_hold against 0 after the init.
  for (u16 t : tables) EXPECT_TRUE(corners_hold(t, 0));
}

// ---- Agents, pools, weights, thresholds, TTL ----

using agent_op = tev_status (*)(u32, u32, rmu_agent_params*, u32, u32);
// One per-member agent accessor, the field it drives, and the value it must take from the shared
// record.
struct agent_row {
  agent_op op;
  kel_field_ref f;
  u32 value;
};
// The three thresholds, 0x7FF, 0x7FE and 0x7FD, are distinct, so an accessor that reads the wrong
// member is caught.
const agent_row kAgentRows[] = {
    {tev_rcpm_asic_pa_buf_pool_config, fld::RmuAgentConfig_bufPool, 3},
    {tev_rcpm_asic_pa_bypass_en_config, fld::RmuAgentConfig_bypassEn, 1},
    {tev_rcpm_asic_pa_rre_load_threshold_config, fld::RmuAgentConfig_rreLoadThreshold, 0x7FF},
    {tev_rcpm_asic_pa_sec_load_threshold_config, fld::RmuAgentConfig_secLoadThreshold, 0x7FE},
    {tev_rcpm_asic_pa_drain_en_config, fld::RmuAgentConfig_drainEn, 1},
    {tev_rcpm_asic_pa_fill_en_config, fld::RmuAgentConfig_fillEn, 1},
    {tev_rcpm_asic_pa_ede_load_threshold_config, fld::RmuAgentConfig_edeLoadThreshold, 0x7FD}};

TEST_F(Rcp, AgentFieldsByMember) {
  const rmu_agent_params p{.buf_pool = 3,
                           .bypass_en = 1,
                           .rre_load_threshold = 0x7FF,
                           .sec_load_threshold = 0x7FE,
                           .drain_en = 1,
                           .fill_en = 1,
                           .ede_load_threshold = 0x7FD};
  for (const agent_row& r : kAgentRows) {
    SCOPED_TRACE(r.f.index);
    rmu_agent_params in = p;
    // The arguments are the record, agent 3, and 1 to write. Agent 2 staying 0 shows only the
    // addressed entry changes.
    EXPECT_EQ(r.op(0, 0, &in, 3, 1), ERR_ASIC_SW_OK);
    EXPECT_EQ(get(r.f, 3), r.value);
    EXPECT_EQ(get(r.f, 2), 0u);
    // Agent 4 is refused for both write and read, so there are four agents, 0 to 3.
    EXPECT_EQ(r.op(0, 0, &in, 4, 1), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
    EXPECT_EQ(r.op(0, 0, &in, 4, 0), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
    EXPECT_EQ(r.op(0, 0, nullptr, 3, 0), ERR_ASIC_SW_NULL_PARAM);
  }
  rmu_agent_params out{};
  // Reading each of the seven accessors into one zeroed record rebuilds p exactly, so together
  // they cover every member.
  for (const agent_row& r : kAgentRows) EXPECT_EQ(r.op(0, 0, &out, 3, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(std::memcmp(&out, &p, sizeof p), 0);
}

// The pool is written by a read-modify-write of the agent's entry.
TEST_F(Rcp, AgentPoolWriteKeepsTheEntry) {
  // A threshold seeded in agent 1 checks that the pool write keeps the rest of the entry.
  put(fld::RmuAgentConfig_secLoadThreshold, 0x123, 1);
  rmu_agent_params p{};
  p.buf_pool = 2;
  EXPECT_EQ(tev_rcpm_asic_pa_buf_pool_config(0, 0, &p, 1, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::RmuAgentConfig_bufPool, 1), 2u);
  EXPECT_EQ(get(fld::RmuAgentConfig_secLoadThreshold, 1), 0x123u);
  p.buf_pool = 4;
  // Pool 3 was accepted earlier and 4 is refused, so the pool field is two bits wide. The entry
  // keeps pool 2 and the seeded threshold.
  EXPECT_EQ(tev_rcpm_asic_pa_buf_pool_config(0, 0, &p, 1, 1), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(get(fld::RmuAgentConfig_bufPool, 1), 2u);
  EXPECT_EQ(get(fld::RmuAgentConfig_secLoadThreshold, 1), 0x123u);
  // A failed read writes nothing back.
  p.buf_pool = 1;
  watch();
  kelfault::fail_nth("asic_reg_read", reg::RmuAgentConfig, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_rcpm_asic_pa_buf_pool_config(0, 0, &p, 1, 1), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(writes_logged(), 0u);
}

TEST_F(Rcp, BufferPoolRecord) {
  // Sizes up to 0x400 are accepted, and 0x800 is refused below.
  rmu_buf_pool_params p{.fc_mask = 0xA, .fc_threshold = 0x7FF, .size = 0x400};
  EXPECT_EQ(tev_rcpm_asic_bufpool_config(0, 0, &p, 3, 1), ERR_ASIC_SW_OK);
  rmu_buf_pool_params back{};
  EXPECT_EQ(tev_rcpm_asic_bufpool_config(0, 0, &back, 3, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(back.fc_mask, 0xAu);
  EXPECT_EQ(back.fc_threshold, 0x7FFu);
  EXPECT_EQ(back.size, 0x400u);
  p.size = 0x800;
  watch();
  EXPECT_EQ(tev_rcpm_asic_bufpool_config(0, 0, &p, 3, 1), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  // Pool 0xFFFF is out of bound. Neither refusal, width or range, writes anything.
  EXPECT_EQ(tev_rcpm_asic_bufpool_config(0, 0, &p, 0xFFFF, 1), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(writes_logged(), 0u);
  EXPECT_EQ(tev_rcpm_asic_bufpool_config(0, 0, nullptr, 3, 0), ERR_ASIC_SW_NULL_PARAM);
}

TEST_F(Rcp, TtlReadsEntryZeroAndWritesAllFour) {
  u32 ttl = 5;
  EXPECT_EQ(tev_rcpm_asic_ttl_config(0, 0, &ttl, 1), ERR_ASIC_SW_OK);
  // One write stores the value in all four entries.
  for (u32 e = 0; e < 4; ++e) EXPECT_EQ(get(fld::RmuTtlConfig_ttlInit, e), 5u) << e;
  put(fld::RmuTtlConfig_ttlInit, 3, 0);
  put(fld::RmuTtlConfig_ttlInit, 6, 1);
  // The read returns entry 0's value, 3, even though entry 1 holds 6.
  EXPECT_EQ(tev_rcpm_asic_ttl_config(0, 0, &ttl, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(ttl, 3u);
  EXPECT_EQ(tev_rcpm_asic_ttl_config(0, 0, nullptr, 0), ERR_ASIC_SW_NULL_PARAM);
}

TEST_F(Rcp, EngineWeightsKeepTheWaitTimers) {
  using op = tev_status (*)(u32, u32, u32*, u32);
  const struct {
    op weights;
    kel_field_ref weight, timer;
  } engines[] = {{tev_rcpm_asic_rre_wrr_weight, fld::RmuRreWrrInfo_weight, fld::RmuRreWrrInfo_waitTimer},
                 {tev_rcpm_asic_sec_wrr_weight, fld::RmuSecWrrInfo_weight, fld::RmuSecWrrInfo_waitTimer},
                 {tev_rcpm_asic_ede_wrr_weight, fld::RmuEdeWrrInfo_weight, fld::RmuEdeWrrInfo_waitTimer}};
  for (const auto& e : engines) {
    SCOPED_TRACE(e.weight.reg);
    // The wait timer in entry 2 is seeded to check that writing the weights keeps it.
    put(e.timer, 0xCAFE, 2);
    u32 w[4] = {10, 20, 30, 40};
    EXPECT_EQ(e.weights(0, 0, w, 1), ERR_ASIC_SW_OK);
    for (u32 i = 0; i < 4; ++i) EXPECT_EQ(get(e.weight, i), w[i]);
    EXPECT_EQ(get(e.timer, 2), 0xCAFEu);
    u32 back[4] = {};
    EXPECT_EQ(e.weights(0, 0, back, 0), ERR_ASIC_SW_OK);
    EXPECT_EQ(std::memcmp(back, w, sizeof w), 0);
    // A weight too wide is refused alone; the others are written.
    u32 wide[4] = {1, 256, 3, 4};
    // 256 is too wide for the weight. Entry 1 keeps 20 while entry 3 gets 4, and the width error
    // is what the call returns.
    EXPECT_EQ(e.weights(0, 0, wide, 1), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
    EXPECT_EQ(get(e.weight, 1), 20u);
    EXPECT_EQ(get(e.weight, 3), 4u);
    EXPECT_EQ(e.weights(0, 0, nullptr, 0), ERR_ASIC_SW_NULL_PARAM);
  }
  u32 n = 0;
  // Each engine table reports four entries, matching the four weights written above. The service
  // transition table has 64.
  for (auto count : {tev_get_num_entries_reassembly_engine, tev_get_num_entries_security_checksum_engine,
                     tev_get_num_entries_egress_data_engine}) {
    EXPECT_EQ(count(0, &n), ERR_ASIC_SW_OK);
    EXPECT_EQ(n, 4u);
  }
  EXPECT_EQ(tev_get_num_entries_service_transition_table(0, &n), ERR_ASIC_SW_OK);
  EXPECT_EQ(n, 64u);
}

TEST_F(Rcp, SingleFieldAccessors) {
  using op = tev_status (*)(u32, u32, u32*, u32);
  const struct {
    op access;
    kel_field_ref f;
    u32 max;
  } rows[] = {{tev_rcpm_asic_init_common_buf_pool_info, fld::RmuCommonBufferPoolInfo_commonPool, 7},
              {tev_rcpm_asic_rre_neg_wait_timer, fld::RmuRreWrrMaxNegTimer_wrrMaxNegValue, ~0u},
              {tev_rcpm_asic_sec_neg_wait_timer, fld::RmuSecWrrMaxNegTimer_wrrMaxNegValue, ~0u},
              {tev_rcpm_asic_ede_neg_wait_timer, fld::RmuEdeWrrMaxNegTimer_wrrMaxNegValue, ~0u},
              {tev_rcpm_asic_rmu_rre_enq_fifo_threshold, fld::RmuRreEnqFifoThreshold_rreEnqFifoThreshold, 31},
              {tev_rcpm_asic_rmu_sec_enq_fifo_threshold, fld::RmuSecEnqFifoThreshold_secEnqFifoThreshold, 31},
              {tev_rcpm_asic_rre_fc_threshold, fld::RmuRreFcThreshold_rreFcThreshold, 0x7FF},
              {tev_rcpm_asic_sec_fc_threshold, fld::RmuSecFcThreshold_secFcThreshold, 0x7FF},
              {tev_rcpm_asic_rre_free_rcid_queue_init_done_status,
               fld::RreFreeRcidQueueInitDoneStatus_freeRcidQueueInitDone, 1},
              {tev_rcpm_asic_rre_free_frag_buf_queue_init_done_status,
               fld::RreFreeFragBufQueueInitDoneStatus_freeFragBufQueueInitDone, 1}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.f.reg);
    // Writing max and reading it back checks the full width of each field.
    u32 v = r.max;
    EXPECT_EQ(r.access(0, 0, &v, 1), ERR_ASIC_SW_OK);
    EXPECT_EQ(get(r.f), r.max);
    v = 0;
    EXPECT_EQ(r.access(0, 0, &v, 0), ERR_ASIC_SW_OK);
    EXPECT_EQ(v, r.max);
    // For the 32-bit timers max + 1 wraps to 0, so the too-wide check is skipped for them.
    if (r.max != ~0u) {
      v = r.max + 1;
      EXPECT_EQ(r.access(0, 0, &v, 1), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
    }
    EXPECT_EQ(r.access(0, 0, nullptr, 1), ERR_ASIC_SW_NULL_PARAM);
  }
  watch();
  EXPECT_EQ(tev_rcpm_asic_rmu_sec_deq_fifo_threshold(0, 0, nullptr, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(accesses_logged(), 0u);
}

// ---- Service transitions ----

std::vector<rmu_service_transition> transitions(u32 n) {
  // Entry i gets checksum protocol i % 4, next id 63 - i and decrypt-only i % 2, with the other
  // members fixed. For entry 63 that gives next id 0 and decrypt-only 1, and for entry 2 protocol
  // 2.
  std::vector<rmu_service_transition> t(n);
  for (u32 i = 0; i < n; ++i)
    t[i] = {.rmu_chksum_protocol = static_cast<u8>(i % 4),
            .invoke_rmu_chksum = 1,
            .decap_dtls = 1,
            .sec_chksum_or_rre_frag_protocol = 2,
            .next_service_id = static_cast<u8>(63 - i),
            .sec_treatment = 3,
            .destination_engine = 1,
            .decrypt_only = static_cast<u8>(i % 2)};
  return t;
}

TEST_F(Rcp, ServiceTransitionsWriteAndReadEveryServiceId) {
  std::vector<rmu_service_transition> t = transitions(64);
  EXPECT_EQ(tev_rcpm_asic_stl_config(0, 0, t.data(), 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::RmuServiceTransitionTable_nextServiceId, 63), 0u);
  EXPECT_EQ(get(fld::RmuServiceTransitionTable_decryptOnly, 63), 1u);
  EXPECT_EQ(get(fld::RmuServiceTransitionTable_rmuChksumProtocol, 2), 2u);
  std::vector<rmu_service_transition> back(64);
  EXPECT_EQ(tev_rcpm_asic_stl_config(0, 0, back.data(), 0), ERR_ASIC_SW_OK);
  // All 64 records must read back byte for byte as written.
  EXPECT_EQ(std::memcmp(back.data(), t.data(), 64 * sizeof t[0]), 0);
  EXPECT_EQ(tev_rcpm_asic_stl_config(0, 0, nullptr, 0), ERR_ASIC_SW_NULL_PARAM);
}

TEST_F(Rcp, ServiceTransitionWriteStopsAtTheFirstRefusal) {
  std::vector<rmu_service_transition> t = transitions(64);
  // Next id 64 is too wide, where 63 is the largest the table takes.
  t[3].next_service_id = 64;
  watch();
  EXPECT_EQ(tev_rcpm_asic_stl_config(0, 0, t.data(), 1), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  const std::vector<std::pair<u16, u32>> want = {{reg::RmuServiceTransitionTable, 0},
                                                 {reg::RmuServiceTransitionTable, 1},
                                                 {reg::RmuServiceTransitionTable, 2}};
  // Records are checked one at a time as they are written. Entries 0 to 2 are written and the run
  // stops at 3.
  EXPECT_EQ(entry_writes(), want);
  // A failed write of one service id ends the run after it.
  t[3].next_service_id = 5;
  watch();
  kelfault::fail_nth("asic_reg_write", reg::RmuServiceTransitionTable, 2, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_rcpm_asic_stl_config(0, 0, t.data(), 1), ERR_ASIC_HW_DEVICE_ACCESS);
  // With the second write failing, two entry writes are logged and none after.
  EXPECT_EQ(entry_writes().size(), 2u);
}

// Every service id is read; the answer is the last one's.
TEST_F(Rcp, ServiceTransitionReadAnswersForTheLastServiceId) {
  std::vector<rmu_service_transition> t = transitions(64);
  ASSERT_EQ(tev_rcpm_asic_stl_config(0, 0, t.data(), 1), ERR_ASIC_SW_OK);
  std::vector<rmu_service_transition> back(64);
  std::memset(back.data(), 0xEE, 64 * sizeof back[0]);
  // Failing the sixth read leaves record 5 at 0xEE, but the call still returns success because the
  // later reads succeed.
  kelfault::fail_nth("asic_reg_read", reg::RmuServiceTransitionTable, 6, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_rcpm_asic_stl_config(0, 0, back.data(), 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(back[5].next_service_id, 0xEEu);
  EXPECT_EQ(back[63].next_service_id, 0u);
  kelfault::fail_nth("asic_reg_read", reg::RmuServiceTransitionTable, 64, ERR_ASIC_HW_DEVICE_ACCESS);
  // Failing read 64, the last one, makes the call return the error.
  EXPECT_EQ(tev_rcpm_asic_stl_config(0, 0, back.data(), 0), ERR_ASIC_HW_DEVICE_ACCESS);
  // 128 reads over the two calls: every one of the 64 ids is read each time, even after a failure.
  EXPECT_EQ(kelfault::calls("asic_reg_read", reg::RmuServiceTransitionTable), 128u);
}

// ---- AQM settings of the RCP path ----

TEST_F(Rcp, AqmPortSettingsByAqmPort) {
  // AQM port 85 lands in entry 57 and port 51 in entry 51.
  const struct { u32 port, entry; } rows[] = {{85, 57}, {51, 51}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.port);
    // The global port number is seeded to show the write keeps it.
    put(fld::AqmRepPortInfo_globalPortNumber, 0x321, r.entry);
    rcp_rep_port_info info{};
    info.afd_en = 1;
    info.qos_map_sel = 5;
    EXPECT_EQ(tev_rcpm_asic_aqm_rep_port_info(0, 0, r.port, &info, 1), ERR_ASIC_SW_OK);
    EXPECT_EQ(get(fld::AqmRepPortInfo_afdEn, r.entry), 1u);
    EXPECT_EQ(get(fld::AqmRepPortInfo_qosMapSel, r.entry), 5u);
    EXPECT_EQ(get(fld::AqmRepPortInfo_globalPortNumber, r.entry), 0x321u);
    rcp_rep_port_info back;
    std::memset(&back, 0xEE, sizeof back);
    EXPECT_EQ(tev_rcpm_asic_aqm_rep_port_info(0, 0, r.port, &back, 0), ERR_ASIC_SW_OK);
    EXPECT_EQ(back.afd_en, 1u);
    EXPECT_EQ(back.qos_map_sel, 5u);
    // The read fills only the named members, and unused0 keeps the fill byte.
    EXPECT_EQ(back.unused0, 0xEEu);
    // 5 was accepted and 8 is refused as too wide.
    info.qos_map_sel = 8;
    watch();
    EXPECT_EQ(tev_rcpm_asic_aqm_rep_port_info(0, 0, r.port, &info, 1), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
    EXPECT_EQ(writes_logged(), 0u);
  }
  // Port 79 is not converted: entry 79 lies past the 64 AQM ports.
  rcp_rep_port_info info{};
  watch();
  EXPECT_EQ(tev_rcpm_asic_aqm_rep_port_info(0, 0, 79, &info, 1), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(writes_logged(), 0u);
  EXPECT_EQ(tev_rcpm_asic_aqm_rep_port_info(0, 0, 85, nullptr, 0), ERR_ASIC_SW_NULL_PARAM);
}

TEST_F(Rcp, FairDropRecords) {
  // The parameter map by instance and entry; the fast indexes are cleared.
  put(fld::AqmAfdRcpParaMapTable_fastUpIndex, 1, 7);
  rcp_afd_para_map map{.a2_index = 3, .a1_index = 2, .avg_arr_factor_index = 1, .vq_ref_index = 7};
  EXPECT_EQ(tev_rcpm_asic_aqm_afd_rcp_para_map_table(0, 0, 3, 7, &map, 1), ERR_ASIC_SW_OK);
  // Worked: vq_ref 7 gives 0x700, average factor 1 gives 0x10, a2 3 gives 0xC and a1 2 gives 0x2,
  // for 0x71E. The seeded fast-up index of 1 is gone from the word.
  EXPECT_EQ(word(reg::AqmAfdRcpParaMapTable, 7, 0, 0, 3), 0x700u | 1u << 4 | 3u << 2 | 2u);
  rcp_afd_para_map back{};
  EXPECT_EQ(tev_rcpm_asic_aqm_afd_rcp_para_map_table(0, 0, 3, 7, &back, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(std::memcmp(&back, &map, sizeof map), 0);
  watch();
  // Instance 0xFFFF and entry 0xFFFF are each refused before any write.
  EXPECT_EQ(tev_rcpm_asic_aqm_afd_rcp_para_map_table(0, 0, 0xFFFF, 7, &map, 1),
            ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(tev_rcpm_asic_aqm_afd_rcp_para_map_table(0, 0, 3, 0xFFFF, &map, 1),
            ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(writes_logged(), 0u);

  rcp_vq_ref_profile q{.q_ref_per = 31, .q_ref = 0xFFFFF};
  EXPECT_EQ(tev_rcpm_asic_aqm_afd_rcp_vQ_profile(0, 0, 7, &q, 1), ERR_ASIC_SW_OK);
  rcp_vq_ref_profile qb{};
  EXPECT_EQ(tev_rcpm_asic_aqm_afd_rcp_vQ_profile(0, 0, 7, &qb, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(qb.q_ref_per, 31u);
  EXPECT_EQ(qb.q_ref, 0xFFFFFu);

  rcp_trap_control t{.cnt_thres = 0xFFFFFF,
                     .t_min = 0xFFFF,
                     .sample_mask = 31,
                     .sample_prob = 0x1234,
                     .flow_bw_factor = 17,
                     .recycle_factor = 5};
  EXPECT_EQ(tev_rcpm_asic_aqm_afd_rcp_trap_control(0, 0, 3, &t, 1), ERR_ASIC_SW_OK);
  rcp_trap_control tb{};
  EXPECT_EQ(tev_rcpm_asic_aqm_afd_rcp_trap_control(0, 0, 3, &tb, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(tb.cnt_thres, t.cnt_thres);
  EXPECT_EQ(tb.t_min, t.t_min);
  EXPECT_EQ(tb.sample_mask, t.sample_mask);
  EXPECT_EQ(tb.sample_prob, t.sample_prob);
  EXPECT_EQ(tb.flow_bw_factor, t.flow_bw_factor);
  EXPECT_EQ(tb.recycle_factor, t.recycle_factor);
  // A recycle factor of 5 fits and 8 does not, and the refused call writes nothing.
  t.recycle_factor = 8;
  watch();
  EXPECT_EQ(tev_rcpm_asic_aqm_afd_rcp_trap_control(0, 0, 3, &t, 1), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(writes_logged(), 0u);
  // Instance 4 is out of bound even for a read.
  EXPECT_EQ(tev_rcpm_asic_aqm_afd_rcp_trap_control(0, 0, 4, &tb, 0), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
}

// ---- Reassembly engine ----

TEST_F(Rcp, FreeQueuesHoldTheirOwnNumbers) {
  EXPECT_EQ(tev_dp_init_rre_free_rcid_queue(0), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev_dp_init_rre_free_frag_buf_queue(0), ERR_ASIC_SW_OK);
  // Queue entry i must hold i for all 256 entries of both queues.
  for (u32 i = 0; i < 256; ++i) {
    EXPECT_EQ(word(reg::RreFreeRcidQueue, i), i);
    EXPECT_EQ(word(reg::RreFreeFragBufQueue, i), i);
  }
  watch();
  // With a count of zero the init succeeds and writes nothing.
  kelfault::set_entries(reg::RreFreeRcidQueue, 0);
  EXPECT_EQ(tev_dp_init_rre_free_rcid_queue(0), ERR_ASIC_SW_OK);
  EXPECT_EQ(writes_logged(), 0u);
}

TEST_F(Rcp, StartUpStatusThresholdsAndTimeTable) {
  // plant() seeds status values: a frag-buffer count of 7 and an rcid empty flag of 1.
  plant(fld::RreFreeFragBufQueueStatus_freeFragBufQueueCount, 7);
  plant(fld::RreFreeRcidQueueStatus_freeRcidQueueEmpty, 1);
  poke(reg::RreRcidTimeTable, 255, 0, 0xFFFFFFFF);
  EXPECT_EQ(tev_dp_init_rre_free_rcid_queue_status(0), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev_dp_init_rre_free_frag_buf_queue_status(0), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev_dp_init_rre_rcid_time_table(0), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev_dp_init_rre_resource_threshold(0), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev_dp_set_rre_free_rcid_queue_init_done(0, 0, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev_dp_set_rre_free_frag_buf_queue_init_done(0, 0, 1), ERR_ASIC_SW_OK);
  put(fld::RreErrorSkipIdConfig_rreErrorSkipId, 9);
  EXPECT_EQ(tev_dp_init_rre_error_skip_id_conig(0), ERR_ASIC_SW_OK);
  const struct {
    kel_field_ref f;
    u32 want;
  } rows[] = {{fld::RreFreeRcidQueueStatus_freeRcidQueueEmpty, 0},
              {fld::RreFreeRcidQueueStatus_freeRcidQueueFull, 1},
              {fld::RreFreeRcidQueueStatus_freeRcidQueueCount, 255},
              {fld::RreFreeFragBufQueueStatus_freeFragBufQueueEmpty, 0},
              {fld::RreFreeFragBufQueueStatus_freeFragBufQueueFull, 1},
              {fld::RreFreeFragBufQueueStatus_freeFragBufQueueCount, 7},
              {fld::RreResourceThreshold_RcidThreshold, 255},
              {fld::RreResourceThreshold_FbThreshold, 255},
              {fld::RreFreeRcidQueueInitDoneStatus_freeRcidQueueInitDone, 1},
              {fld::RreFreeFragBufQueueInitDoneStatus_freeFragBufQueueInitDone, 1},
              {fld::RreErrorSkipIdConfig_rreErrorSkipId, 0}};
  for (const auto& r : rows) EXPECT_EQ(get(r.f), r.want) << r.f.reg << "/" << r.f.index;
  // Entry 255, poked to all ones, is cleared by the time-table init.
  EXPECT_EQ(word(reg::RreRcidTimeTable, 255), 0u);
}

TEST_F(Rcp, TiersAndTimeOutsByFlag) {
  const struct {
    u32 flag;
    rre_rcid_thresholds tiers;
    u16 timeout;
  } rows[] = {{1, {32, 48, 16, 24, 272, 296}, 150},
              {0, {64, 96, 32, 48, 224, 256}, 30},
              {7, {32, 48, 16, 24, 272, 296}, 150}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.flag);
    EXPECT_EQ(tev_dp_init_rre_rcid_threshold_config(0, 0, r.flag), ERR_ASIC_SW_OK);
    rre_rcid_thresholds tiers{};
    EXPECT_EQ(tev_rcpm_asic_rre_rcid_threshold_config(0, 0, &tiers, 0), ERR_ASIC_SW_OK);
    EXPECT_EQ(std::memcmp(&tiers, &r.tiers, sizeof tiers), 0);
    EXPECT_EQ(tev_dp_init_rre_timeout_config(0, 0, r.flag), ERR_ASIC_SW_OK);
    rre_timeouts t{};
    EXPECT_EQ(tev_rcpm_asic_rre_timeout(0, 0, &t, 0), ERR_ASIC_SW_OK);
    EXPECT_EQ(t.ipv4, r.timeout);
    EXPECT_EQ(t.ipv6, r.timeout);
    EXPECT_EQ(t.capwap, r.timeout);
    EXPECT_EQ(get(fld::RreTimeOutConfig_rreTimeOutUnitCycleCnt), 625000u);
  }
  // Only the last tier, 512, is too wide, yet nothing is written.
  rre_rcid_thresholds wide{1, 2, 3, 4, 5, 512};
  watch();
  EXPECT_EQ(tev_rcpm_asic_rre_rcid_threshold_config(0, 0, &wide, 1), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(writes_logged(), 0u);
}

TEST_F(Rcp, TimeOutWritesKeepTheUnit) {
  // The unit count is seeded to 12345 to check the time-out write keeps it.
  put(fld::RreTimeOutConfig_rreTimeOutUnitCycleCnt, 12345);
  rre_timeouts t{.ipv4 = 1, .ipv6 = 2, .capwap = 0x3FFF};
  EXPECT_EQ(tev_rcpm_asic_rre_timeout(0, 0, &t, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::RreTimeOutConfig_ipv4TimeOut), 1u);
  EXPECT_EQ(get(fld::RreTimeOutConfig_ipv6TimeOut), 2u);
  EXPECT_EQ(get(fld::RreTimeOutConfig_capwapTimeOut), 0x3FFFu);
  EXPECT_EQ(get(fld::RreTimeOutConfig_rreTimeOutUnitCycleCnt), 12345u);
  // 0x3FFF fits and 0x4000 is refused, so each time-out field takes fourteen bits.
  t.ipv6 = 0x4000;
  watch();
  EXPECT_EQ(tev_rcpm_asic_rre_timeout(0, 0, &t, 1), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(writes_logged(), 0u);
  // Watch-list time-outs: each lands in its own member.
  rre_timeouts w{.ipv4 = 11, .ipv6 = 22, .capwap = 33};
  EXPECT_EQ(tev_rcpm_asic_rre_watch_list_timeout(0, 0, &w, 1), ERR_ASIC_SW_OK);
  rre_timeouts wb{};
  EXPECT_EQ(tev_rcpm_asic_rre_watch_list_timeout(0, 0, &wb, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(wb.ipv4, 11u);
  EXPECT_EQ(wb.ipv6, 22u);
  EXPECT_EQ(wb.capwap, 33u);
  EXPECT_EQ(tev_rcpm_asic_rre_timeout(0, 0, nullptr, 0), ERR_ASIC_SW_NULL_PARAM);
  watch();
  kelfault::fail_nth("asic_reg_read", reg::RreTimeOutConfig, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  // The time-out write reads the register first, and a failed read writes nothing.
  EXPECT_EQ(tev_rcpm_asic_rre_timeout(0, 0, &w, 1), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(writes_logged(), 0u);
}

TEST_F(Rcp, QueueStatusWritesKeepPointersAndEmptyFlag) {
  using op = tev_status (*)(u32, u32, rre_queue_status*, u32);
  const struct {
    op access;
    kel_field_ref count, full, empty, rd, wr;
  } queues[] = {
      {tev_rcpm_asic_rre_free_rcid_queue_status, fld::RreFreeRcidQueueStatus_freeRcidQueueCount,
       fld::RreFreeRcidQueueStatus_freeRcidQueueFull, fld::RreFreeRcidQueueStatus_freeRcidQueueEmpty,
       fld::RreFreeRcidQueueStatus_freeRcidQueueReadPtr, fld::RreFreeRcidQueueStatus_freeRcidQueueWritePtr},
      {tev_rcpm_asic_rre_free_frag_buf_queue_status, fld::RreFreeFragBufQueueStatus_freeFragBufQueueCount,
       fld::RreFreeFragBufQueueStatus_freeFragBufQueueFull,
       fld::RreFreeFragBufQueueStatus_freeFragBufQueueEmpty,
       fld::RreFreeFragBufQueueStatus_freeFragBufQueueReadPtr,
       fld::RreFreeFragBufQueueStatus_freeFragBufQueueWritePtr}};
  for (const auto& q : queues) {
    SCOPED_TRACE(q.count.reg);
    // The empty flag and both pointers are planted, and the status write must keep them.
    plant(q.empty, 1);
    plant(q.rd, 0x12);
    plant(q.wr, 0x34);
    rre_queue_status s{.count = 200, .full = 1};
    EXPECT_EQ(q.access(0, 0, &s, 1), ERR_ASIC_SW_OK);
    EXPECT_EQ(get(q.count), 200u);
    EXPECT_EQ(get(q.full), 1u);
    EXPECT_EQ(get(q.empty), 1u);
    EXPECT_EQ(get(q.rd), 0x12u);
    EXPECT_EQ(get(q.wr), 0x34u);
    rre_queue_status back{};
    EXPECT_EQ(q.access(0, 0, &back, 0), ERR_ASIC_SW_OK);
    EXPECT_EQ(back.count, 200u);
    EXPECT_EQ(back.full, 1u);
    // 256 is refused for the count and nothing is written.
    s.count = 256;
    watch();
    EXPECT_EQ(q.access(0, 0, &s, 1), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
    EXPECT_EQ(writes_logged(), 0u);
    EXPECT_EQ(q.access(0, 0, nullptr, 1), ERR_ASIC_SW_NULL_PARAM);
  }
}

TEST_F(Rcp, ExceptionHandlingBits) {
  const struct {
    rre_exception_handling h;
    kel_field_ref set;
  } rows[] = {{{.capwap = 1, .ipv6 = 0, .ipv4 = 0},
               fld::RreExceptionPktHandlingConfig_capwapExceptionPktHandlingConfig},
              {{.capwap = 0, .ipv6 = 1, .ipv4 = 0},
               fld::RreExceptionPktHandlingConfig_ipv6ExceptionPktHandlingConfig},
              {{.capwap = 0, .ipv6 = 0, .ipv4 = 1},
               fld::RreExceptionPktHandlingConfig_ipv4ExceptionPktHandlingConfig}};
  for (const auto& r : rows) {
    // Each row sets one bit and clears the other two.
    rre_exception_handling h = r.h;
    EXPECT_EQ(tev_rcpm_asic_rre_exception_pkt_handling_config(0, 0, &h, 1), ERR_ASIC_SW_OK);
    EXPECT_EQ(get(r.set), 1u);
    rre_exception_handling back{9, 9, 9};
    EXPECT_EQ(tev_rcpm_asic_rre_exception_pkt_handling_config(0, 0, &back, 0), ERR_ASIC_SW_OK);
    // The read overwrites all three members of the 9-filled record. Matching the row shows each
    // write also cleared the bits set by the row before.
    EXPECT_EQ(std::memcmp(&back, &r.h, sizeof back), 0);
  }
  rre_exception_handling wide{.capwap = 2, .ipv6 = 0, .ipv4 = 0};
  // 2 does not fit the one-bit fields.
  EXPECT_EQ(tev_rcpm_asic_rre_exception_pkt_handling_config(0, 0, &wide, 1), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(tev_rcpm_asic_rre_exception_pkt_handling_config(0, 0, nullptr, 0), ERR_ASIC_SW_NULL_PARAM);
}

}  // namespace
