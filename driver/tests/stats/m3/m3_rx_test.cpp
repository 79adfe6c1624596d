// Packet receive offload on M3 core 1: the control block, the ring with its
// buffers, descriptors and punt queue, the timer, the feature and its six port
// slots, status changes, the interrupt acknowledge log, start and stop. The
// test plays the firmware on the word store.
#include "m3_fixture.h"

namespace {

using namespace m3;

constexpr u32 kFeature = 0x121;  // compared by its low byte
constexpr u32 kQueue = 12;

// Receive fixture. SetUp makes the PTP timer clear its execute bit on every write, so the driver's
// timer commands find the command taken.
class M3Rx : public M3Test {
 protected:
  void SetUp() override {
    M3Test::SetUp();
    // start() restarts the simulator and drops this hook, so tests that call start again install
    // it once more afterwards.
    timer_answers();
  }
  // One ring serving kQueue with the feature bound.
  void ring(u32 size = 256) {
    // ASIC 0 with GPIO pin 9. The pin's fields are the ones checked at entry 9 in the set-up test.
    ASSERT_EQ(tev_pkt_rx_ofld_infra_init(0, 9), ERR_ASIC_SW_OK);
    u8 r = 0xFF;
    // The first ring allocated always gets index 0, the only index receive offload has.
    ASSERT_EQ(tev_pkt_rx_ofld_alloc_ring(0, kQueue, &r), ERR_ASIC_SW_OK);
    ASSERT_EQ(r, 0);
    // Buffers must come before the descriptors: init_ring_desc refuses a ring without buffers with
    // ERR_ASIC_SW_UNEXPECTED_CONFIG.
    ASSERT_EQ(tev_pkt_rx_ofld_init_packet_buffers(0, size, 0), ERR_ASIC_SW_OK);
    ASSERT_EQ(tev_pkt_rx_ofld_init_ring_desc(0, 0), ERR_ASIC_SW_OK);
    ASSERT_EQ(tev_pkt_rx_ofld_init_ring_ctx(0, 0), ERR_ASIC_SW_OK);
    // Binds with parameter 77. The feature entry then reads {kFeature, 77, 0, 0, 0, 1, 0, 0}.
    ASSERT_EQ(tev_pkt_rx_ofld_bind_feature_to_ring(0, kFeature, 0, 77), ERR_ASIC_SW_OK);
  }
  // Ports 100, 101, ... in slots 0, 1, ...
  void ports(u32 n) {
    // Each port goes in with argument 1 and the values 10+i and 20+i. Its slot then reads {100+i,
    // 1, 1, 10+i, 0, 20+i, 0, 0}, whose second word is the state.
    for (u32 i = 0; i < n; ++i)
      ASSERT_EQ(tev_pkt_rx_ofld_add_port(0, kFeature, 100 + i, 1, 10 + i, 20 + i), 0u);
  }
  // `field` is a byte offset into the slot, such as offsetof(rx_port_slot, state). It is added to
  // the slot's base address in SRAM.
  static u32 slot(u32 s, size_t field) { return sram(rx::slot(0, s) + static_cast<u32>(field)); }
  static void set_slot(u32 s, size_t field, u32 v) { set_sram(rx::slot(0, s) + static_cast<u32>(field), v); }
  static u32 feature(size_t field) { return sram(rx::feature(0) + static_cast<u32>(field)); }
  static void set_feature(size_t field, u32 v) { set_sram(rx::feature(0) + static_cast<u32>(field), v); }
  // Fills every word of all kRxPorts slots with a nonzero pattern. A later slots_clear() then
  // shows whether the driver zeroed them.
  static void poison_slots() {
    for (u32 a = rx::slot(0, 0); a < rx::slot(0, kRxPorts); a += 4) set_sram(a, 0x5A5A5A5A);
  }
  // True only if every word of every slot reads 0.
  static bool slots_clear() {
    for (u32 a = rx::slot(0, 0); a < rx::slot(0, kRxPorts); a += 4)
      if (sram(a) != 0) return false;
    return true;
  }
};

// Runs once with transmit offload held and once with it running. Both rows expect the same five
// header writes and the same GPIO set-up. Only the PTP time base reset depends on the row.
TEST_F(M3Rx, InfraInitResetsTheBlockAndArmsTheGpioPin) {
  const struct { bool tx_runs; } rows[] = {{false}, {true}};
  for (const auto& row : rows) {
    // A fresh simulator for each row, so the hook goes in again.
    start(ASIC_ACCESS_SIM);
    timer_answers();
    // Core 3 runs transmit offload. Its marker reads running in both rows, so only its reset field
    // tells the driver whether transmit runs.
    core_state(3, !row.tx_runs, kTxBase, kMarkerRunning);
    // Pre-fills the five header words so that the zero writes visibly replace earlier contents.
    for (u32 a = kRxBase; a < kRxBase + 20; a += 4) set_sram(a, 0x5A5A5A5A);
    zemsim_test::enable_log();
    EXPECT_EQ(tev_pkt_rx_ofld_infra_init(0, 9), ERR_ASIC_SW_OK);
    // Exactly these five writes land in the cores' SRAM windows, in this order. The same marker
    // word goes at offsets 0 and 16, and offset 12 becomes the pool cursor, 1280 bytes into the
    // block.
    EXPECT_EQ(sram_writes(),
              (std::vector<ZemsimAccess>{
                  zemsim_test::write(kRxBase + 0, 0xDEADBEEF), zemsim_test::write(kRxBase + 4, 0),
                  zemsim_test::write(kRxBase + 8, 0), zemsim_test::write(kRxBase + 12, kRxBase + 1280),
                  zemsim_test::write(kRxBase + 16, 0xDEADBEEF)}));
    EXPECT_EQ(writes_to(addr(reg::TrePtpNcpTimerControlStatus)).empty(), row.tx_runs)
        << "the shared time base is reset only while transmit offload does not run";
    // Pin 9 ends up as an output that interrupts on a falling edge only.
    EXPECT_EQ(field(fld::BspGpioMuxEnableReg_sdCardEnable), 1u);
    EXPECT_EQ(field(fld::BspGpioReg_outputEn, 9), 1u);
    EXPECT_EQ(field(fld::BspGpioReg_interruptFallEdgeEn, 9), 1u);
    EXPECT_EQ(field(fld::BspGpioReg_interruptRiseEdgeEn, 9), 0u);
    EXPECT_EQ(field(fld::BspGpioReg_interruptLevelEn, 9), 0u);
  }
}

// The PTP time base is shared by the ASICs' offload: every ASIC's receive
// set-up asks whether transmit offload runs on ASIC 0, never on itself.
TEST_F(M3Rx, InfraInitAsksTransmitOffloadOfAsicZero) {
  // ASIC 1's registers and SRAM lie at this offset in the word store, as timer1 below computes.
  constexpr uintptr_t kWindow1 = 0x80000000u;
  const struct {
    bool tx0_runs, tx1_runs, time_reset;
  } rows[] = {{true, false, false}, {false, true, true}, {false, false, true}};
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << row.tx0_runs << row.tx1_runs);
    start(ASIC_ACCESS_SIM);
    ASSERT_EQ(asic_device_create(1, 0, 0, 0, kWindow1, tev_variant_device_id, ASIC_ACCESS_SIM),
              ERR_ASIC_SW_OK);
    const u32 timer1 = static_cast<u32>(kWindow1) + addr(reg::TrePtpNcpTimerControlStatus);
    // ASIC 1 needs its own answering timer, since timer_answers() only covers ASIC 0's address.
    zemsim_test::on_write(
        timer1, [](u32, u32 v, u32) { return v & ~mask(fld::TrePtpNcpTimerControlStatus_execute); });
    for (u32 asic : {0u, 1u}) {
      const bool runs = asic ? row.tx1_runs : row.tx0_runs;
      // 0 takes core 3 out of reset (running) and 1 holds it, with the marker written as running
      // either way.
      ASSERT_EQ(tev::field_write(asic, fld::TreResetControl_islandM3Core3Reset, {}, u16(runs ? 0 : 1)), 0u);
      ASSERT_EQ(tev_write_raw(asic, kTxBase, kMarkerRunning), 0u);
    }
    zemsim_test::enable_log();
    // Set-up runs on ASIC 1, but the row outcome follows ASIC 0's transmit state.
    EXPECT_EQ(tev_pkt_rx_ofld_infra_init(1, 9), ERR_ASIC_SW_OK);
    EXPECT_EQ(writes_to(timer1).empty(), !row.time_reset);
  }
}

// Receive offload keeps one ring. get_ring fails before any alloc. A second alloc for queue 13 is
// refused and leaves index at 0xFF. The count word stays 1 with kQueue as the ring's id.
TEST_F(M3Rx, OneRingAtMost) {
  ASSERT_EQ(tev_pkt_rx_ofld_infra_init(0, 9), ERR_ASIC_SW_OK);
  u8 index = 0xFF;
  EXPECT_EQ(tev_pkt_rx_ofld_get_ring(0, kQueue, &index), ERR_ASIC_SW_INVALID_PARAM);
  EXPECT_EQ(tev_pkt_rx_ofld_alloc_ring(0, kQueue, &index), ERR_ASIC_SW_OK);
  EXPECT_EQ(index, 0);
  index = 0xFF;
  EXPECT_EQ(tev_pkt_rx_ofld_alloc_ring(0, 13, &index), ERR_ASIC_SW_INVALID_PARAM);
  EXPECT_EQ(index, 0xFF);
  EXPECT_EQ(tev_pkt_rx_ofld_get_ring(0, kQueue, &index), ERR_ASIC_SW_OK);
  EXPECT_EQ(index, 0);
  EXPECT_EQ(tev_pkt_rx_ofld_get_ring(0, 13, &index), ERR_ASIC_SW_INVALID_PARAM);
  EXPECT_EQ(sram(rx::kRings), 1u);
  EXPECT_EQ(sram(rx::ring_id(0)), kQueue);
}

// The buffers end before the ring context: 32 buffers of 512 bytes would run
// over it, the pending word and the log, and are refused.
TEST_F(M3Rx, BuffersStayBeforeTheRingContext) {
  // Buffers start 1280 bytes into the block, 32 per ring. For example, 32 × 256 ends at kRxBase +
  // 9472 and is taken, while 32 × 512 = 16384 is refused. A size of 100 is refused with 0x400, and
  // ring index 1 is refused.
  const struct {
    u32 size, r;
    tev_status status;
  } rows[] = {{256, 0, 0}, {128, 0, 0}, {512, 0, 8}, {100, 0, 0x400}, {256, 1, 8}};
  for (const auto& row : rows) {
    ASSERT_EQ(tev_pkt_rx_ofld_infra_init(0, 9), ERR_ASIC_SW_OK);
    zemsim_test::enable_log();
    zemsim_test::clear_log();
    EXPECT_EQ(tev_pkt_rx_ofld_init_packet_buffers(0, row.size, row.r), row.status)
        << row.size << "/" << row.r;
    if (row.status != ERR_ASIC_SW_OK) {
      // A refused call writes nothing in the SRAM windows.
      EXPECT_TRUE(sram_writes().empty()) << row.size;
      continue;
    }
    // The cursor goes first, moved past the 32 buffers: for 256 it becomes kRxBase + 1280 + 8192.
    // Then come the ring words: buffer start, buffer size, count 32, kRxBase + 1024 and 0.
    EXPECT_EQ(sram_writes(),
              (std::vector<ZemsimAccess>{
                  zemsim_test::write(rx::kPoolCursor, kRxBase + 1280 + 32 * row.size),
                  zemsim_test::write(kRxBase + 20, kRxBase + 1280),
                  zemsim_test::write(kRxBase + 24, row.size), zemsim_test::write(kRxBase + 28, 32),
                  zemsim_test::write(kRxBase + 32, kRxBase + 1024), zemsim_test::write(kRxBase + 36, 0)}));
  }
}

TEST_F(M3Rx, RingDescriptorsAndThePuntQueue) {
  // The descriptors' control word depends on the buffer size: 0x10 with 256-byte buffers and 0
  // with 128-byte ones.
  const struct { u32 size, control; } rows[] = {{256, 0x10}, {128, 0}};
  for (const auto& row : rows) {
    start(ASIC_ACCESS_SIM);
    timer_answers();
    // Queue 0's enable bit is set beforehand to show it survives. The final enable word 0x1001 is
    // that bit plus 1 << 12 for kQueue.
    poke(reg::SpqCpuA2PDescQueueEnable, 0, 0, 0x1);  // queue 0 runs already
    ring(row.size);
    for (u32 s = 0; s < 32; ++s) {
      // Buffer s lies at kRxBase + 1280 + size × s. With size 256 and s = 3 that is kRxBase +
      // 2048.
      const u32 buffer = kRxBase + 1280 + row.size * s;
      EXPECT_EQ(sram(rx::desc_table(0) + 8 * s), row.control) << row.size << "/" << s;
      EXPECT_EQ(sram(rx::desc_table(0) + 8 * s + 4), buffer) << row.size << "/" << s;
      // Descriptor memory has 16 rows per queue and two descriptors of two words per row.
      // Descriptor 5 of queue 12 is row 194, words 2 and 3.
      EXPECT_EQ(word(reg::SpqCpuA2PTxDescMem, 16 * kQueue + s / 2, 2 * (s % 2)), row.control) << s;
      EXPECT_EQ(word(reg::SpqCpuA2PTxDescMem, 16 * kQueue + s / 2, 2 * (s % 2) + 1), buffer) << s;
    }
    EXPECT_EQ(word(reg::SpqCpuA2PDescQueueEnable), 0x1001u);
    EXPECT_EQ(word(reg::SpqCpuA2PDescQueueType) & 0x1000, 0x1000u);
    EXPECT_EQ(word(reg::SpqCpuA2PDescQueueLocal) & 0x1000, 0x1000u);
    EXPECT_EQ(word(reg::SpqCpuA2PIntDescNumEntries, kQueue), 32u);
    // Queue 12 owns hardware entries 32 × 12 = 384 through 415. The read pointers start at 384,
    // and the write pointer is 384 + 31.
    EXPECT_EQ(word(reg::SpqCpuA2PIntDescStartPtr, kQueue), 384u);
    EXPECT_EQ(word(reg::SpqCpuA2PIntDescRdPtr, kQueue), 384u);
    EXPECT_EQ(word(reg::SpqCpuA2PIntDescUpdRdPtr, kQueue), 384u);
    EXPECT_EQ(word(reg::SpqCpuA2PIntDescWrPtr, kQueue), 415u) << "all 32 buffers handed over";
    EXPECT_EQ(word(reg::EsmCpuBufferSize, kQueue), 1u);
    EXPECT_EQ(word(reg::EsmCpuMtuSize, kQueue), 1u);
    EXPECT_EQ(word(reg::EsmCpuCredits, kQueue), 42u);
  }
}

TEST_F(M3Rx, PuntQueueIsOffWhileItIsSetUp) {
  ASSERT_EQ(tev_pkt_rx_ofld_infra_init(0, 9), ERR_ASIC_SW_OK);
  u8 r = 0;
  ASSERT_EQ(tev_pkt_rx_ofld_alloc_ring(0, kQueue, &r), ERR_ASIC_SW_OK);
  ASSERT_EQ(tev_pkt_rx_ofld_init_packet_buffers(0, 256, 0), ERR_ASIC_SW_OK);
  // Clears the record of written registers, so that only init_ring_desc's writes are compared.
  kelfault::reset();
  ASSERT_EQ(tev_pkt_rx_ofld_init_ring_desc(0, 0), ERR_ASIC_SW_OK);
  std::vector<u16> regs = kelfault::written_regs();
  // Descriptor memory writes fall between the others; dropping them leaves the order of the queue
  // registers.
  regs.erase(std::remove(regs.begin(), regs.end(), reg::SpqCpuA2PTxDescMem), regs.end());
  // The enable register comes first and last, so the punt queue is off while its type, pointers
  // and ESM sizes and credits are written, and on again after.
  EXPECT_EQ(regs,
            (std::vector<u16>{reg::SpqCpuA2PDescQueueEnable, reg::SpqCpuA2PDescQueueType,
                              reg::SpqCpuA2PDescQueueLocal, reg::SpqCpuA2PIntDescNumEntries,
                              reg::SpqCpuA2PIntDescStartPtr, reg::SpqCpuA2PIntDescUpdRdPtr,
                              reg::SpqCpuA2PIntDescRdPtr, reg::SpqCpuA2PIntDescWrPtr, reg::EsmCpuBufferSize,
                              reg::EsmCpuMtuSize, reg::EsmCpuCredits, reg::SpqCpuA2PDescQueueEnable}));
}

TEST_F(M3Rx, RingDescriptorsOfARingNotSetUpAreRefused) {
  const struct {
    const char* name;
    u32 id;
    bool buffers;
    u32 r;
    tev_status status;
  } rows[] = {{"no buffers", kQueue, false, 0, ERR_ASIC_SW_UNEXPECTED_CONFIG},
              {"queue past the 32", 40, true, 0, ERR_ASIC_SW_PARAM_OUT_OF_BOUND},
              {"ring past the one", kQueue, true, 1, ERR_ASIC_SW_PARAM_OUT_OF_BOUND}};
  for (const auto& row : rows) {
    // A fresh simulator per row, since a second alloc_ring in the same set-up would be refused.
    start(ASIC_ACCESS_SIM);
    timer_answers();
    ASSERT_EQ(tev_pkt_rx_ofld_infra_init(0, 9), ERR_ASIC_SW_OK);
    u8 r = 0;
    ASSERT_EQ(tev_pkt_rx_ofld_alloc_ring(0, row.id, &r), ERR_ASIC_SW_OK);
    if (row.buffers) {
      ASSERT_EQ(tev_pkt_rx_ofld_init_packet_buffers(0, 256, 0), ERR_ASIC_SW_OK);
    }
    zemsim_test::enable_log();
    EXPECT_EQ(tev_pkt_rx_ofld_init_ring_desc(0, row.r), row.status) << row.name;
    // Checks every logged write, registers included, not only the SRAM windows.
    EXPECT_TRUE(zemsim_test::logged_writes().empty()) << row.name;
  }
}

TEST_F(M3Rx, RingTimerScalesTheBaseByThePeriod) {
  const struct {
    u32 r;
    u16 period;
    tev_status status;
    u32 part_sel, base_count;
  } rows[] = {
      {0, 1, 0, 15, 49},          {0, 3, 0, 15, 441}, {0, 1000, 0, 26, 24000}, {0, 30000, 0, 30, 1350000},
      {0, 60999, 0, 30, 2744955}, {0, 0, 8, 7, 5},    {0, 61000, 8, 7, 5},     {1, 3, 8, 7, 5}};
  for (const auto& row : rows) {
    // Entry 14 starts at partSel 7, baseCount 5, on. A refused row must leave exactly these
    // values.
    set_field(fld::BspClkIntControlReg_partSel, 7, 14);
    set_field(fld::BspClkIntControlReg_baseCount, 5, 14);
    set_field(fld::BspClkIntControlReg_enableInt, 1, 14);
    EXPECT_EQ(tev_pkt_rx_ofld_init_timer(0, row.r, row.period), row.status) << row.r << "/" << row.period;
    EXPECT_EQ(field(fld::BspClkIntControlReg_partSel, 14), row.part_sel) << row.period;
    EXPECT_EQ(field(fld::BspClkIntControlReg_baseCount, 14), row.base_count) << row.period;
    // A successful set-up leaves the timer disabled, and start enables it later. A refused one
    // keeps it on.
    EXPECT_EQ(field(fld::BspClkIntControlReg_enableInt, 14), row.status ? 1u : 0u) << row.period;
    if (!row.status) {
      EXPECT_EQ(field(fld::BspClkIntControlReg_modeSel, 14), 1u) << row.period;
    }
  }
}

TEST_F(M3Rx, RingContextKeepsTheFeature) {
  set_feature(offsetof(rx_feature, id), 0x33);
  // Pre-fills the 8 context words so that the zero writes are seen replacing them.
  for (u32 a = rx::ctx(0); a < rx::ctx(0) + 32; a += 4) set_sram(a, 0x5A5A5A5A);
  zemsim_test::enable_log();
  EXPECT_EQ(tev_pkt_rx_ofld_init_ring_ctx(0, 0), ERR_ASIC_SW_OK);
  std::vector<ZemsimAccess> want;
  // The context is eight words, all 0 except the fifth, which is 1. The feature entry is not among
  // the writes.
  const u32 words[] = {0, 0, 0, 0, 1, 0, 0, 0};
  for (u32 i = 0; i < 8; ++i) want.push_back(zemsim_test::write(rx::ctx(0) + 4 * i, words[i]));
  EXPECT_EQ(sram_writes(), want);
  EXPECT_EQ(feature(offsetof(rx_feature, id)), 0x33u);
  zemsim_test::clear_log();
  // Ring 1 is refused and writes nothing in SRAM.
  EXPECT_EQ(tev_pkt_rx_ofld_init_ring_ctx(0, 1), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_TRUE(sram_writes().empty()) << "a second context would lie on the pending word and the log";
}

TEST_F(M3Rx, BindOneFeaturePerRing) {
  ring();
  // Binding sets the context's feature count to 1.
  EXPECT_EQ(sram(rx::ctx(0) + offsetof(rx_ring_ctx, features)), 1u);
  const u32 entry[] = {kFeature, 77, 0, 0, 0, 1, 0, 0};
  for (u32 i = 0; i < 8; ++i) EXPECT_EQ(sram(rx::feature(0) + 4 * i), entry[i]) << i;
  EXPECT_TRUE(slots_clear());
  // The same feature again: refused, and its slots cleared.
  poison_slots();
  // 0x21 matches kFeature by its low byte. The bind is refused, yet the feature's slots are zeroed
  // and its parameter stays 77.
  EXPECT_EQ(tev_pkt_rx_ofld_bind_feature_to_ring(0, kFeature & 0xFF, 0, 5), ERR_ASIC_SW_INVALID_PARAM);
  EXPECT_TRUE(slots_clear());
  EXPECT_EQ(feature(offsetof(rx_feature, parameter)), 77u);
  // Another feature: refused, nothing touched.
  poison_slots();
  // A different feature is refused without touching the poisoned slots or the bound id.
  EXPECT_EQ(tev_pkt_rx_ofld_bind_feature_to_ring(0, 0x22, 0, 5), ERR_ASIC_SW_INVALID_PARAM);
  EXPECT_FALSE(slots_clear());
  EXPECT_EQ(feature(offsetof(rx_feature, id)), kFeature);
  EXPECT_EQ(tev_pkt_rx_ofld_bind_feature_to_ring(0, 0x22, 1, 5), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
}

// The slot's state word publishes the port and goes last.
TEST_F(M3Rx, PortsAreAddedUpToSix) {
  ring();
  // Pre-fills slot 2's word at offset 24, which add_port must zero (want[6] is 0).
  set_slot(2, offsetof(rx_port_slot, word24), 0x5A);
  zemsim_test::enable_log();
  ports(6);
  const std::vector<ZemsimAccess> w = sram_writes();
  // Each port takes nine SRAM writes: seven slot words with the status seventh, then the feature's
  // port count, then the state word as the ninth, w[8].
  ASSERT_GE(w.size(), 9u);
  EXPECT_EQ(w[8], zemsim_test::write(rx::slot(0, 0) + 4, 1)) << "the first port's state word last";
  for (u32 s = 0; s < 6; ++s) {
    const u32 want[] = {100 + s, 1, 1, 10 + s, 0, 20 + s, 0, 0};
    for (u32 i = 0; i < 8; ++i) EXPECT_EQ(sram(rx::slot(0, s) + 4 * i), want[i]) << s << "/" << i;
  }
  EXPECT_EQ(feature(offsetof(rx_feature, ports)), 6u);
  const struct {
    u32 feature, port;
    tev_status status;
  } rows[] = {{kFeature, 106, 4}, {kFeature, 103, 4}, {0x22, 107, 4}};
  for (const auto& r : rows)
    EXPECT_EQ(tev_pkt_rx_ofld_add_port(0, r.feature, r.port, 1, 0, 0), r.status) << r.port;
  // A freed slot is taken again.
  set_slot(3, offsetof(rx_port_slot, state), 0);
  set_feature(offsetof(rx_feature, ports), 5);
  EXPECT_EQ(tev_pkt_rx_ofld_add_port(0, kFeature, 107, 4, 0, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(slot(3, offsetof(rx_port_slot, port)), 107u);
}

TEST_F(M3Rx, AFailedWriteLeavesThePortUnpublished) {
  ring();
  // Writes 1, 7 and 8 all come before the ninth, the state word, so slot 0's state stays 0 and the
  // port is never published.
  for (unsigned nth : {1u, 7u, 8u}) {  // a slot word, the status, the port count
    // Each row starts from a clean fault state before arming its own failing write.
    kelfault::reset();
    fail_raw_write(nth);
    EXPECT_EQ(tev_pkt_rx_ofld_add_port(0, kFeature, 100, 1, 0, 0), ERR_ASIC_HW_DEVICE_ACCESS) << nth;
    EXPECT_EQ(slot(0, offsetof(rx_port_slot, state)), 0u) << nth;
  }
}

// Only a port the core left deletable goes; the count never goes below zero.
TEST_F(M3Rx, DeleteNeedsTheDeletableState) {
  ring();
  ports(2);
  zemsim_test::enable_log();
  // Ports leave add_port in state 1, which is not deletable. The refusal writes nothing.
  EXPECT_EQ(tev_pkt_rx_ofld_delete_port(0, kFeature, 101), ERR_ASIC_SW_INVALID_PARAM);
  EXPECT_TRUE(sram_writes().empty());
  // State 2 marks the port deletable. Delete then sets state 3 and lowers the port count from 2 to
  // 1.
  set_slot(1, offsetof(rx_port_slot, state), 2);
  EXPECT_EQ(tev_pkt_rx_ofld_delete_port(0, kFeature, 101), ERR_ASIC_SW_OK);
  EXPECT_EQ(slot(1, offsetof(rx_port_slot, state)), 3u);
  EXPECT_EQ(feature(offsetof(rx_feature, ports)), 1u);
  set_slot(0, offsetof(rx_port_slot, state), 2);
  // The count's low byte is 0, so delete leaves the whole word at 0x300 rather than letting it
  // wrap.
  set_feature(offsetof(rx_feature, ports), 0x300);  // only the low byte counts
  EXPECT_EQ(tev_pkt_rx_ofld_delete_port(0, kFeature, 100), ERR_ASIC_SW_OK);
  EXPECT_EQ(slot(0, offsetof(rx_port_slot, state)), 3u);
  EXPECT_EQ(feature(offsetof(rx_feature, ports)), 0x300u) << "no count below zero";
  EXPECT_EQ(tev_pkt_rx_ofld_delete_port(0, kFeature, 109), ERR_ASIC_SW_INVALID_PARAM);
}

TEST_F(M3Rx, UpdateWritesTheValueAndTheState) {
  ring();
  ports(1);
  const struct {
    u32 state;
    s32 value;
    tev_status status;
    u32 arg2, slot_state;
  } rows[] = {{5, 0, 0, 20, 1}, {0, 3, 4, 20, 1}, {4, -1, 4, 20, 1},
              {5, 9, 0, 9, 1},  {4, 0, 0, 9, 4},  {6, 11, 0, 11, 6}};
  for (const auto& r : rows) {
    zemsim_test::enable_log();
    zemsim_test::clear_log();
    EXPECT_EQ(tev_pkt_rx_ofld_update_port(0, kFeature, 100, r.state, r.value), r.status)
        << r.state << "/" << r.value;
    EXPECT_EQ(slot(0, offsetof(rx_port_slot, arg2)), r.arg2) << r.state << "/" << r.value;
    EXPECT_EQ(slot(0, offsetof(rx_port_slot, state)), r.slot_state) << r.state << "/" << r.value;
    if (r.status || (r.state == 5 && r.value == 0)) {
      EXPECT_TRUE(sram_writes().empty()) << r.state << "/" << r.value;
    }
  }
  // Port 101 was never added.
  EXPECT_EQ(tev_pkt_rx_ofld_update_port(0, kFeature, 101, 4, 1), ERR_ASIC_SW_INVALID_PARAM);
}

TEST_F(M3Rx, PortRecordByPortOrBySlot) {
  ring();
  ports(3);
  // Fills slot 2 with distinct words so the order of the returned record can be checked.
  for (u32 i = 0; i < 8; ++i) set_sram(rx::slot(0, 2) + 4 * i, 0x1000 + i);
  set_slot(2, offsetof(rx_port_slot, port), 102);
  // The record comes back as the slot with its last two words swapped: 0x1007 before 0x1006.
  const u32 want[] = {102, 0x1001, 0x1002, 0x1003, 0x1004, 0x1005, 0x1007, 0x1006};
  const struct {
    u32 key, by_port;
    bool null_out;
    tev_status status;
  } rows[] = {{102, 1, false, 0}, {2, 0, false, 0}, {6, 0, false, 8}, {109, 1, false, 4}, {2, 0, true, 4}};
  for (const auto& r : rows) {
    u32 out[8] = {};
    EXPECT_EQ(tev_pkt_rx_ofld_get_port(0, kFeature, r.key, r.by_port, r.null_out ? nullptr : out), r.status)
        << r.key << "/" << r.by_port;
    if (r.status == ERR_ASIC_SW_OK) {
      EXPECT_EQ(std::vector<u32>(out, out + 8), std::vector<u32>(want, want + 8))
          << r.key << "/" << r.by_port;
    }
  }
  u32 out[8] = {};
  EXPECT_EQ(tev_pkt_rx_ofld_get_port(0, 0x22, 2, 0, out), ERR_ASIC_SW_INVALID_PARAM) << "unknown feature";
}

// The firmware reports changes with a mask bit and a status word; the host
// acknowledges what each entry of its list carries.
TEST_F(M3Rx, StatusChangesCollectedAndAcknowledged) {
  ring();
  ports(6);
  // Slot 0: A with 6; slot 1: B with 3; slot 2: A but 3; slot 3: 6 without a mask bit; slot 5: B with 3.
  set_feature(offsetof(rx_feature, mask_a), 0x05);
  set_feature(offsetof(rx_feature, mask_b), 0x22);
  const u32 statuses[] = {6, 3, 3, 6, 1, 3};
  for (u32 s = 0; s < 6; ++s) set_slot(s, offsetof(rx_port_slot, status), statuses[s]);
  u8 count = 9;
  u32 list[6][8] = {};
  ASSERT_EQ(tev_pkt_rx_ofld_get_status_changed_ports(0, kFeature, &count, list), ERR_ASIC_SW_OK);
  // Slots 0, 1 and 5 qualify, so the count is 3. The list keeps slot positions, with 0xFFFFFFFF as
  // the port of unreported slots.
  EXPECT_EQ(count, 3);
  const u32 ports_seen[] = {100, 101, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 105};
  for (u32 s = 0; s < 6; ++s) EXPECT_EQ(list[s][0], ports_seen[s]) << s;
  EXPECT_EQ(list[0][2], 6u);
  EXPECT_EQ(list[1][2], 3u);
  EXPECT_EQ(list[5][2], 3u);

  // With the last argument 0 the list is taken in slot order, as get returned it. Each reported
  // status goes up by one: 6 to 7 and 3 to 4. Unreported slots keep theirs.
  ASSERT_EQ(tev_pkt_rx_ofld_set_status_changed_ports(0, kFeature, count, list, 0), ERR_ASIC_SW_OK);
  const u32 acked[] = {7, 4, 3, 6, 1, 4};
  for (u32 s = 0; s < 6; ++s) EXPECT_EQ(slot(s, offsetof(rx_port_slot, status)), acked[s]) << s;
  // A null list is refused by both get and set, and an unknown feature by get.
  EXPECT_EQ(tev_pkt_rx_ofld_get_status_changed_ports(0, kFeature, &count, nullptr),
            ERR_ASIC_SW_INVALID_PARAM);
  EXPECT_EQ(tev_pkt_rx_ofld_set_status_changed_ports(0, kFeature, 1, nullptr, 0), ERR_ASIC_SW_INVALID_PARAM);
  EXPECT_EQ(tev_pkt_rx_ofld_get_status_changed_ports(0, 0x22, &count, list), ERR_ASIC_SW_INVALID_PARAM);
}

// By port, an entry's code goes to its port's slot even when the list is not
// in slot order.
TEST_F(M3Rx, AcknowledgeByPortTakesEachEntrysOwnCode) {
  ring();
  ports(2);
  // Both slots read 9. Seeing 4 and 7 afterwards shows that the written value is the entry's code
  // plus one, not the slot's old status plus one.
  for (u32 s = 0; s < 2; ++s) set_slot(s, offsetof(rx_port_slot, status), 9);
  u32 list[6][8];
  // Entries with port 0xFFFFFFFF are unused.
  for (auto& e : list) e[0] = 0xFFFFFFFF;
  list[0][0] = 101;
  list[0][2] = 3;
  list[1][0] = 100;
  list[1][2] = 6;
  ASSERT_EQ(tev_pkt_rx_ofld_set_status_changed_ports(0, kFeature, 2, list, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(slot(1, offsetof(rx_port_slot, status)), 4u) << "port 101 acknowledged its 3";
  EXPECT_EQ(slot(0, offsetof(rx_port_slot, status)), 7u) << "port 100 acknowledged its 6";
  list[2][0] = 109;
  list[2][2] = 6;
  // A third entry naming port 109, which has no slot, makes the whole call refused.
  EXPECT_EQ(tev_pkt_rx_ofld_set_status_changed_ports(0, kFeature, 3, list, 1), ERR_ASIC_SW_INVALID_PARAM);
}

// The count, taken as a byte, ends the walk when it reaches zero: 0 walks all six.
TEST_F(M3Rx, AcknowledgeCountBoundsTheWalk) {
  ring();
  ports(6);
  const struct {
    u32 count;
    u32 acknowledged;
  } rows[] = {{1, 1}, {2, 2}, {0, 6}, {256, 6}, {6, 6}};
  for (const auto& r : rows) {
    u32 list[6][8] = {};
    for (u32 s = 0; s < 6; ++s) {
      set_slot(s, offsetof(rx_port_slot, status), 6);
      list[s][0] = 100 + s;
      list[s][2] = 6;
    }
    ASSERT_EQ(tev_pkt_rx_ofld_set_status_changed_ports(0, kFeature, r.count, list, 0), ERR_ASIC_SW_OK);
    for (u32 s = 0; s < 6; ++s)
      EXPECT_EQ(slot(s, offsetof(rx_port_slot, status)), s < r.acknowledged ? 7u : 6u) << r.count << "/" << s;
  }
}

TEST_F(M3Rx, InterruptAcknowledgeLogsAndWrapsAtTwenty) {
  ring();
  const u32 captured = addr(reg::TrePtpNcpCapturedSystemTime);
  zemsim_test::enable_log();
  // With the pending word 0 there is nothing to acknowledge, and no SRAM write happens.
  EXPECT_EQ(tev_pkt_rx_ofld_intr_ack(0), ERR_ASIC_SW_PARAM) << "nothing pending";
  EXPECT_TRUE(sram_writes().empty());
  for (u32 n = 1; n <= 21; ++n) {
    set_sram(rx::kPending, 1);
    zemsim_test::poke(captured, n);             // nanoseconds, high word
    zemsim_test::poke(captured + 4, 1000 + n);  // nanoseconds, low word
    zemsim_test::poke(captured + 8, 7 * n);     // sub-nanoseconds
    zemsim_test::clear_log();
    ASSERT_EQ(tev_pkt_rx_ofld_intr_ack(0), ERR_ASIC_SW_OK) << n;
    // Records are 16 bytes and the log holds 20. Ack 21 gives (21 - 1) % 20 = 0 and overwrites the
    // first record.
    const u32 record = rx::kLog + 16 * ((n - 1) % 20);
    // A record holds the sequence number, the low nanosecond word, the high nanosecond word and
    // the sub-nanoseconds. Clearing the pending word comes last.
    EXPECT_EQ(sram_writes(), (std::vector<ZemsimAccess>{
                                 zemsim_test::write(record, n), zemsim_test::write(record + 4, 1000 + n),
                                 zemsim_test::write(record + 8, n), zemsim_test::write(record + 12, 7 * n),
                                 zemsim_test::write(rx::kPending, 0)}))
        << n;
  }
  EXPECT_EQ(sram(rx::kLog + 16 * 19), 20u);
  EXPECT_EQ(sram(rx::kLog), 21u);
  // Each acknowledge has the timer capture the system time, which the record then copies.
  EXPECT_EQ(field(fld::TrePtpNcpTimerControlStatus_captureSystemTime), 1u);
}

// The sequence and the log place are the process's: one ASIC's acknowledge
// continues where the other's stopped.
TEST_F(M3Rx, AcknowledgeSequenceIsSharedByTheAsics) {
  constexpr uintptr_t kWindow1 = 0x80000000u;
  ASSERT_EQ(asic_device_create(1, 0, 0, 0, kWindow1, tev_variant_device_id, ASIC_ACCESS_SIM), ERR_ASIC_SW_OK);
  // Two acks on ASIC 0, then one on ASIC 1. The third goes to ASIC 1's third record with sequence
  // 3, and ASIC 1's first record stays 0.
  for (u32 asic : {0u, 0u, 1u}) {
    ASSERT_EQ(tev_write_raw(asic, rx::kPending, 1), 0u);
    ASSERT_EQ(tev_pkt_rx_ofld_intr_ack(asic), ERR_ASIC_SW_OK);
  }
  EXPECT_EQ(tev_read_raw(1, rx::kLog + 32), 3u);
  EXPECT_EQ(tev_read_raw(1, rx::kLog), 0u);
  EXPECT_EQ(tev_read_raw(0, rx::kLog + 16), 2u);
}

TEST_F(M3Rx, AcknowledgeReportsAFailedLogWriteAndStillClearsThePending) {
  ring();
  set_sram(rx::kPending, 1);
  // The second raw write fails. The error is returned, and the pending word is still written to 0.
  fail_raw_write(2);
  EXPECT_EQ(tev_pkt_rx_ofld_intr_ack(0), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(sram(rx::kPending), 0u);
}

TEST_F(M3Rx, StartMarksAndEnablesTheTimer) {
  ring();
  EXPECT_EQ(tev_pkt_rx_ofld_start(0), ERR_ASIC_SW_OK);
  EXPECT_EQ(sram(rx::kMarker), kMarkerRunning);
  EXPECT_EQ(sram(rx::kMarkerCopy), kMarkerRunning);
  EXPECT_EQ(field(fld::BspClkIntControlReg_enableInt, 14), 1u);
  // Stop only acts on a running core, so core 1 is taken out of reset first.
  set_field(fld::TreResetControl_islandM3Core1Reset, 0);
  EXPECT_EQ(tev_pkt_rx_ofld_stop(0), ERR_ASIC_SW_OK);
  EXPECT_EQ(sram(rx::kMarker), kMarkerStopped);
  EXPECT_EQ(field(fld::BspClkIntControlReg_enableInt, 14), 0u);
}

// Core 1's reset field, the receive marker and ring count, and timer entry kRxTimerEntry.
TEST_F(M3Rx, StopOnlyWhereReceiveRuns) {
  stops_only_where_running({fld::TreResetControl_islandM3Core1Reset, rx::kMarker, rx::kRings, kRxTimerEntry,
                            tev_pkt_rx_ofld_stop});
}

}  // namespace
