// Egress queue fill bits, a port's queues opened and closed together, the
// drain-needed test and the egress drain of a port (with the host's NRU drains).
#include <string>

#include "nru_drain.h"
#include "queueing/qim_fixture.h"
#include "tev/queueing_drain.h"

namespace {

constexpr tev_status kHw = ERR_ASIC_HW_DEVICE_ACCESS;
constexpr u32 kPort = 4;  // queues 32 to 39: bits 0 to 7 of fill word 1
constexpr u32 kMac = 14;
constexpr u32 kContext = 7;
constexpr u32 kBusy = 0x20;  // a depth status with data in the FIFO

class EgressFill : public Qim {
 protected:
  static u32 fill_word(u32 entry) {
    return static_cast<u32>(get(fld::AqmRepQueueFillEnableTable_fillEn, entry));
  }
  static void set_fill_word(u32 entry, u32 v) { put(fld::AqmRepQueueFillEnableTable_fillEn, v, entry); }
};

TEST_F(EgressFill, OneQueueBitInItsWord) {
  const struct {
    u32 queue, enable, entry, before, after;
  } rows[] = {
      {37, 0, 1, 0xFFFFFFFF, 0xFFFFFFDF},  // closing queue 37 clears bit 5 of entry 1 only
      {37, 1, 1, 0x00000000, 0x00000020}, {37, 7, 1, 0x12340000, 0x12340020},    // any non-zero enable opens
      {0, 0, 0, 0x80000001, 0x80000000},  {543, 1, 16, 0x00000000, 0x80000000},  // the last CPU-port queue
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.queue);
    set_fill_word(r.entry, r.before);
    EXPECT_EQ(tev_qim_en_dis_egress_queues(0, 3, r.queue, r.enable), ERR_ASIC_SW_OK);
    EXPECT_EQ(fill_word(r.entry), r.after);
  }
  // A failed read writes nothing.
  set_fill_word(1, 0xFFFFFFFF);
  watch();
  kelfault::fail_nth("asic_reg_field_read", reg::AqmRepQueueFillEnableTable, 1, kHw);
  EXPECT_EQ(tev_qim_en_dis_egress_queues(0, 0, 37, 0), kHw);
  EXPECT_EQ(writes_logged(), 0u);
  EXPECT_EQ(fill_word(1), 0xFFFFFFFFu);
  // Queues past the table reach no word, nor every word.
  for (u32 queue : {544u, 0xFFFFu * 32, 0xFFFFFFFFu}) {
    SCOPED_TRACE(queue);
    watch();
    EXPECT_EQ(tev_qim_en_dis_egress_queues(0, 0, queue, 1), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
    EXPECT_EQ(accesses_logged(), 0u);
  }
}

TEST_F(EgressFill, GetterGivesTheMaskedWord) {
  set_fill_word(1, 0xFFFFFFFF);
  u32 out = 0;
  EXPECT_EQ(tev_qim_get_egress_queues_fill_en(0, 0, 37, &out), ERR_ASIC_SW_OK);
  EXPECT_EQ(out, 32u);
  set_fill_word(1, ~0x20u);
  EXPECT_EQ(tev_qim_get_egress_queues_fill_en(0, 0, 37, &out), ERR_ASIC_SW_OK);
  EXPECT_EQ(out, 0u);
  set_fill_word(16, 0x80000000);
  EXPECT_EQ(tev_qim_get_egress_queues_fill_en(0, 0, 543, &out), ERR_ASIC_SW_OK);
  EXPECT_EQ(out, 0x80000000u);
  // A failed read gives 0.
  set_fill_word(1, 0xFFFFFFFF);
  out = 7;
  kelfault::fail_nth("asic_reg_field_read", reg::AqmRepQueueFillEnableTable, 1, kHw);
  EXPECT_EQ(tev_qim_get_egress_queues_fill_en(0, 0, 37, &out), kHw);
  EXPECT_EQ(out, 0u);
  out = 7;
  EXPECT_EQ(tev_qim_get_egress_queues_fill_en(0, 0, 544, &out), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(out, 0u);
  EXPECT_EQ(tev_qim_get_egress_queues_fill_en(0, 0, 37, nullptr), ERR_ASIC_SW_NULL_PARAM);
}

TEST_F(EgressFill, CpuPortWordIsZeroMinusEnable) {
  set_fill_word(15, 0x5A5A5A5A);
  EXPECT_EQ(tev_qim_en_dis_cpu_port_egress_queues(0, 0, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(fill_word(16), 0xFFFFFFFFu);
  EXPECT_EQ(tev_qim_en_dis_cpu_port_egress_queues(0, 0, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(fill_word(16), 0u);
  EXPECT_EQ(fill_word(15), 0x5A5A5A5Au);
}

TEST_F(EgressFill, PortQueuesInOrderStoppingAtTheFirstFailure) {
  set_fill_word(1, 0xFFFFFFFF);
  EXPECT_EQ(tev_enable_disable_aqm_fillen_per_port(0, 0, kPort, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(fill_word(1), 0xFFFFFF00u);
  EXPECT_EQ(tev_enable_disable_aqm_fillen_per_port(0, 0, kPort + 1, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(fill_word(1), 0xFFFF0000u);
  EXPECT_EQ(tev_enable_disable_aqm_fillen_per_port(0, 0, kPort, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(fill_word(1), 0xFFFF00FFu);

  // The fourth queue's write fails: the first three are closed, the rest kept.
  set_fill_word(1, 0xFFFFFFFF);
  vtlog_clear();
  kelfault::fail_nth("asic_reg_field_write", reg::AqmRepQueueFillEnableTable, 4, kHw);
  EXPECT_EQ(tev_enable_disable_aqm_fillen_per_port(0, 2, kPort, 0), kHw);
  EXPECT_EQ(fill_word(1), 0xFFFFFFF8u);
  EXPECT_TRUE(vtlog_traced(
      VTLOG_ERROR, "Failed to disable queue fillen asic 0 core 2 phy_queue:35 rc " + std::to_string(kHw)));
  // A port whose queues lie past the table, or whose number would wrap, reaches nothing.
  for (u32 port : {68u, 0x20000000u}) {
    SCOPED_TRACE(port);
    watch();
    EXPECT_EQ(tev_enable_disable_aqm_fillen_per_port(0, 0, port, 0), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
    EXPECT_EQ(accesses_logged(), 0u);
  }
}

class EgressDrain : public EgressFill {
 protected:
  void SetUp() override {
    EgressFill::SetUp();
    nru_host::reset();
  }
  void TearDown() override {
    nru_host::reset();
    EgressFill::TearDown();
  }
  // The port open, its EPF filling; the FIFO and the queues empty.
  void port_open() {
    zemsim_test::reset();
    vtlog_clear();
    nru_host::reset();
    set_fill_word(1, 0xFFFFFFFF);
    put(fld::EpfInfo_fillEn, 1, kContext);
    put(fld::EpfNifPortFifoDepth_status, 0, kContext);
  }
  static void hold_in_fifo() { put(fld::EpfNifPortFifoDepth_status, kBusy, kContext); }
  static void hold_in_queue(u32 i, u32 count) {
    put(fld::AqmDtsQueueBufCounters_queueBufCnt, count, kPort * 8 + i);
  }
  // The depth status reads busy for the first n reads, then as stored.
  void busy_for_reads(u32 n) {
    reads_ = 0;
    const u32 a = addr(reg::EpfNifPortFifoDepth, 0, 0, kContext);
    zemsim_test::on_read(a, [this, n](u32, u32 v) { return ++reads_ <= n ? v | kBusy << 8 : v; });
  }
  static unsigned host_drains() {
    unsigned n = 0;
    for (const nru_host::call& c : nru_host::calls()) n += c.what != nru_host::op::is_kvrn_mode;
    return n;
  }
  u32 reads_ = 0;
};

TEST_F(EgressDrain, DrainNeededByFifoThenQueues) {
  const struct {
    const char* name;
    u32 depth;
    int queue;  // the queue holding buffers, -1: none
    u32 needed;
    unsigned count_reads;
    const char* trace;
  } rows[] = {
      {"FIFO holds data", kBusy, 2, 1, 0,
       "get nif fifo depth: tla 0 asic 0 core 1 port 4 context_id 7 fifo_depth 32 "},
      {"third queue holds buffers", 0, 2, 1, 3, "AQM BUFFER: tla 0 asic 0 core 1 port 4 queue 34 bufcnt 9"},
      {"nothing held", 0, -1, 5, 8,
       "EPF and AQM BUFFER: FALSE tla 0 asic 0 core 1 port 4 context_id 7 fifo_depth 0 queue 39 bufcnt 0"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    port_open();
    put(fld::EpfNifPortFifoDepth_status, r.depth, kContext);
    if (r.queue >= 0) hold_in_queue(r.queue, 9);
    watch();
    u32 needed = 5;  // never cleared
    EXPECT_EQ(tev_qim_aqm_drain_needed(0, 1, kPort, 0, kContext, &needed), ERR_ASIC_SW_OK);
    EXPECT_EQ(needed, r.needed);
    EXPECT_EQ(kelfault::calls("asic_reg_field_read", reg::AqmDtsQueueBufCounters), r.count_reads);
    EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, r.trace));
  }
  // Failed reads end the test with their status, *needed untouched.
  port_open();
  u32 needed = 0;
  kelfault::fail_nth("asic_reg_field_read", reg::EpfNifPortFifoDepth, 1, kHw);
  EXPECT_EQ(tev_qim_aqm_drain_needed(0, 1, kPort, 0, kContext, &needed), kHw);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR,
                           "Failed to get nif fifo depth: tla 0 asic 0 core 1 port 4 context_id 7 "
                           "fifo_depth 0 rc " +
                               std::to_string(kHw)));
  kelfault::fail_nth("asic_reg_field_read", reg::AqmDtsQueueBufCounters, 3, kHw);
  EXPECT_EQ(tev_qim_aqm_drain_needed(0, 1, kPort, 0, kContext, &needed), kHw);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR,
                           "Failed to get queue buffer: asic 0 core 1 queue 34 rc " + std::to_string(kHw)));
  EXPECT_EQ(needed, 0u);
  EXPECT_EQ(tev_qim_aqm_drain_needed(0, 1, kPort, 0, kContext, nullptr), ERR_ASIC_SW_NULL_PARAM);
}

TEST_F(EgressDrain, RefillsFollowTheCallersFlags) {
  const struct {
    u32 epf_refill, aqm_refill;
    u32 fill_word, epf_fill;
  } rows[] = {
      {0, 0, 0xFFFFFF00, 0},
      {1, 0, 0xFFFFFF00, 1},
      {0, 1, 0xFFFFFFFF, 0},
      {5, 1, 0xFFFFFFFF, 1},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << r.epf_refill << "/" << r.aqm_refill);
    port_open();
    put(fld::EpfInfo_fillEn, r.epf_fill ^ 1, kContext);
    // Already empty: one pass, no forced drain, both refills made.
    EXPECT_EQ(tev_drain_egress_port_fifo(0, 0, kPort, kMac, kContext, 1, 0, r.epf_refill, r.aqm_refill),
              ERR_ASIC_SW_OK);
    EXPECT_EQ(host_drains(), 0u);
    EXPECT_EQ(fill_word(1), r.fill_word);
    EXPECT_EQ(get(fld::EpfInfo_fillEn, kContext), r.epf_fill);
    EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "Drain workaround Not needed port:4 asic: 0 core: 0"));
  }
}

TEST_F(EgressDrain, APortThatNeverEmptiesEndsAfterOneThousandPasses) {
  port_open();
  hold_in_fifo();
  EXPECT_EQ(tev_drain_egress_port_fifo(0, 0, kPort, kMac, kContext, 1, 0, 0, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(host_drains(), 1000u);
  EXPECT_EQ(kelfault::calls("asic_reg_field_read", reg::EpfNifPortFifoDepth), 1000u);
  EXPECT_EQ(nru_host::calls().back(), (nru_host::call{nru_host::op::drain_ge_port, 0, 0, kMac, kContext}));
  EXPECT_EQ(fill_word(1), 0xFFFFFFFFu);
  EXPECT_FALSE(vtlog_has(VTLOG_DEBUG, "Drain workaround Not needed"));
}

TEST_F(EgressDrain, NruLookupPicksTheMacAndTheFlag) {
  // MAC numbers count from 12 on the NRU when the MAC limit is set.
  port_open();
  put(mac_limit(), 1);
  busy_for_reads(1);
  EXPECT_EQ(tev_drain_egress_port_fifo(0, 0, kPort, kMac, kContext, 0, 1, 1, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(nru_host::calls(),
            (std::vector<nru_host::call>{{nru_host::op::is_kvrn_mode, 0, 0, kMac - 12, 0},
                                         {nru_host::op::drain_ge_port, 0, 0, kMac - 12, kContext}}));

  // A failed lookup drains the caller's MAC on the NIF (flag 0), traced.
  port_open();
  put(mac_limit(), 1);
  put(fld::NifMacControl_receiveEn, 1, 3);
  put(fld::EpfInfo_fifoEmpty, 1, kContext);
  busy_for_reads(1);
  watch();
  EXPECT_EQ(tev_drain_egress_port_fifo(0, 0, kPort, 3, kContext, 1, 1, 1, 1), ERR_ASIC_SW_OK);
  EXPECT_TRUE(nru_host::calls().empty());
  EXPECT_TRUE(vtlog_traced(
      VTLOG_ERROR, "NOT NRU MAC for asic_port 4 mac_num 3 rc " + std::to_string(ERR_ASIC_SW_INVALID_PARAM)));
  EXPECT_GT(kelfault::calls("asic_reg_field_write", reg::NifGeTxBufferDrainEnable), 0u);
  EXPECT_EQ(get(fld::NifMacControl_receiveEn, 3), 1u);
  EXPECT_EQ(kelfault::calls("asic_reg_field_read", reg::EpfNifPortFifoDepth), 3u) << "pass, drain wait, pass";
}

TEST_F(EgressDrain, FailuresEndTheDrain) {
  // A failed close: no drain, nothing reopened, no EPF fill change.
  port_open();
  hold_in_fifo();
  put(fld::EpfInfo_fillEn, 0, kContext);
  kelfault::fail_nth("asic_reg_field_write", reg::AqmRepQueueFillEnableTable, 2, kHw);
  EXPECT_EQ(tev_drain_egress_port_fifo(0, 0, kPort, kMac, kContext, 1, 0, 1, 1), kHw);
  EXPECT_EQ(fill_word(1), 0xFFFFFFFEu);
  EXPECT_EQ(kelfault::calls("asic_reg_field_read", reg::EpfNifPortFifoDepth), 0u);
  EXPECT_TRUE(nru_host::calls().empty());
  EXPECT_EQ(get(fld::EpfInfo_fillEn, kContext), 0u);

  // A failed forced drain ends the loop with its status; the refills still run
  // and their statuses are not reported.
  port_open();
  hold_in_fifo();
  nru_host::script(nru_host::op::drain_ge_port, {ERR_ASIC_SW_INVALID_PARAM, 0});
  kelfault::fail_always("asic_reg_field_write", reg::EpfInfo, kHw);
  EXPECT_EQ(tev_drain_egress_port_fifo(0, 0, kPort, kMac, kContext, 1, 0, 0, 1), ERR_ASIC_SW_INVALID_PARAM);
  EXPECT_EQ(host_drains(), 1u);
  EXPECT_EQ(fill_word(1), 0xFFFFFFFFu);
  kelfault::reset();

  // A failed drain-needed test ends the loop with its status.
  port_open();
  kelfault::fail_nth("asic_reg_field_read", reg::AqmDtsQueueBufCounters, 1, kHw);
  EXPECT_EQ(tev_drain_egress_port_fifo(0, 0, kPort, kMac, kContext, 1, 0, 1, 0), kHw);
  EXPECT_EQ(host_drains(), 0u);
  EXPECT_EQ(fill_word(1), 0xFFFFFF00u);
  EXPECT_EQ(get(fld::EpfInfo_fillEn, kContext), 1u);
}

}  // namespace
