// Packet transmit offload on M3 core 3: the control block, ring allocation,
// the buffer pool, descriptors and inject queue, ring and slot timers, stored
// packets, start and stop. The test plays the firmware on the word store.
#include <cstring>

#include "m3_fixture.h"

namespace {

using namespace m3;

// Transmit fixture with up to four rings. Its timer entries are 10 + ring index.
class M3Tx : public M3Test {
 protected:
  void SetUp() override {
    M3Test::SetUp();
    timer_answers();
  }
  // infra_init, then one ring per id with the buffer size; their indexes.
  std::vector<u8> rings(std::initializer_list<u32> ids, u32 size = 256) {
    // EXPECT rather than ASSERT, because GoogleTest's ASSERT macros can only return from functions
    // that return void.
    EXPECT_EQ(tev_pkt_ofld_infra_init(0), ERR_ASIC_SW_OK);
    std::vector<u8> out;
    for (u32 id : ids) {
      u8 index = 0xFF;
      EXPECT_EQ(tev_pkt_ofld_alloc_ring(0, id, &index), ERR_ASIC_SW_OK) << id;
      EXPECT_EQ(tev_pkt_ofld_init_packet_buffers(0, size, index), ERR_ASIC_SW_OK) << id;
      EXPECT_EQ(tev_pkt_ofld_init_ring_desc(0, index), ERR_ASIC_SW_OK) << id;
      out.push_back(index);
    }
    return out;
  }
  // Reads the word at byte offset `field` of ring r's descriptor in the control block.
  static u32 ring_word(u32 r, size_t field) { return sram(tx::ring_field(r, field)); }
  // The count of stored packets in ring r. add_packet_buffer writes it last to publish a packet.
  static u32 queued(u32 r) { return ring_word(r, offsetof(tx_ring_desc, queued)); }
};

TEST_F(M3Tx, InfraInitWritesTheHeaderInOrderAndZeroesTheTime) {
  // Pre-fills the eight header words so that the zero writes are seen replacing them.
  for (u32 a = kTxBase; a < kTxBase + 32; a += 4) set_sram(a, 0x5A5A5A5A);
  set_field(fld::TrePtpNcpTimerControlStatus_setSystemTime, 1);
  zemsim_test::enable_log();
  EXPECT_EQ(tev_pkt_ofld_infra_init(0), ERR_ASIC_SW_OK);
  // The same marker goes at offsets 0 and 28 around five zero words. The pool cursor starts 2048
  // bytes into the block.
  EXPECT_EQ(
      sram_writes(),
      (std::vector<ZemsimAccess>{
          zemsim_test::write(kTxBase + 0, 0x90FF10AD), zemsim_test::write(kTxBase + 4, 0),
          zemsim_test::write(kTxBase + 8, 0), zemsim_test::write(kTxBase + 12, 0),
          zemsim_test::write(kTxBase + 16, 0), zemsim_test::write(kTxBase + 20, 0),
          zemsim_test::write(kTxBase + 24, kTxBase + 2048), zemsim_test::write(kTxBase + 28, 0x90FF10AD)}));
  EXPECT_FALSE(writes_to(addr(reg::TrePtpNcpTimerControlStatus)).empty()) << "the system time is reset";
  // Resetting the system time leaves setSystemTime cleared.
  EXPECT_EQ(field(fld::TrePtpNcpTimerControlStatus_setSystemTime), 0u);
}

TEST_F(M3Tx, RingsAreAllocatedInOrderUpToFourWithoutRepeats) {
  ASSERT_EQ(tev_pkt_ofld_infra_init(0), ERR_ASIC_SW_OK);
  const struct {
    u32 id;
    tev_status status;
    u8 index;
  } rows[] = {{3, 0, 0}, {5, 0, 1}, {3, 4, 0xFF}, {7, 0, 2}, {9, 0, 3}, {11, 4, 0xFF}};
  for (const auto& r : rows) {
    u8 index = 0xFF;
    EXPECT_EQ(tev_pkt_ofld_alloc_ring(0, r.id, &index), r.status) << r.id;
    EXPECT_EQ(index, r.index) << r.id;
  }
  EXPECT_EQ(sram(tx::kRings), 4u);
  for (u32 i = 0; i < 4; ++i) EXPECT_EQ(sram(tx::ring_id(i)), 3 + 2 * i);
  // A null index pointer is refused with its own status.
  EXPECT_EQ(tev_pkt_ofld_alloc_ring(0, 13, nullptr), ERR_ASIC_SW_NULL_PARAM);
}

TEST_F(M3Tx, AFailedCountReadAllocatesNothing) {
  ASSERT_EQ(tev_pkt_ofld_infra_init(0), ERR_ASIC_SW_OK);
  kelfault::fail_nth("asic_read_raw", 0, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  zemsim_test::enable_log();
  u8 index = 0xFF;
  // When the ring count cannot be read, the call is refused and no ring is written.
  EXPECT_EQ(tev_pkt_ofld_alloc_ring(0, 3, &index), ERR_ASIC_SW_INVALID_PARAM);
  EXPECT_TRUE(sram_writes().empty());
}

// Buffers are carved from the pool in allocation order; a ring that would
// leave the core's 64 KiB window is refused and the pool stays as it was.
TEST_F(M3Tx, PoolIsCarvedInOrderAndKeptInTheWindow) {
  ASSERT_EQ(tev_pkt_ofld_infra_init(0), ERR_ASIC_SW_OK);
  const struct {
    u32 size, r;
    tev_status status;
    u32 pool;
  } rows[] = {{512, 0, 0, kTxBase + 2048},  {100, 1, 0x400, 0},           {512, 4, 8, 0},
              {512, 1, 0, kTxBase + 18432}, {512, 2, 0, kTxBase + 34816}, {512, 3, 8, 0},
              {256, 3, 0, kTxBase + 51200}, {128, 3, 0, kTxBase + 59392}};
  for (const auto& row : rows) {
    // The cursor before the call is where the ring's buffers must start.
    const u32 cursor = sram(tx::kPoolCursor);
    zemsim_test::enable_log();
    zemsim_test::clear_log();
    EXPECT_EQ(tev_pkt_ofld_init_packet_buffers(0, row.size, row.r), row.status) << row.size << "/" << row.r;
    if (row.status != ERR_ASIC_SW_OK) {
      EXPECT_TRUE(sram_writes().empty()) << row.size << "/" << row.r;
      continue;
    }
    EXPECT_EQ(cursor, row.pool);
    EXPECT_EQ(sram(tx::kPoolCursor), row.pool + 32 * row.size);
    // The cursor write comes first. Then the ring's pool start, buffer size, 0, a descriptor table
    // at 1024 + 256 × r, and 0.
    EXPECT_EQ(sram_writes(), (std::vector<ZemsimAccess>{
                                 zemsim_test::write(tx::kPoolCursor, row.pool + 32 * row.size),
                                 zemsim_test::write(tx::ring(row.r) + 0, row.pool),
                                 zemsim_test::write(tx::ring(row.r) + 4, row.size),
                                 zemsim_test::write(tx::ring(row.r) + 8, 0),
                                 zemsim_test::write(tx::ring(row.r) + 12, kTxBase + 1024 + 256 * row.r),
                                 zemsim_test::write(tx::ring(row.r) + 16, 0)}));
  }
}

TEST_F(M3Tx, RingDescriptorsPointAtTheBuffersAndTheInjectQueueStartsEmpty) {
  ASSERT_EQ(tev_pkt_ofld_infra_init(0), ERR_ASIC_SW_OK);
  u8 r = 0;
  ASSERT_EQ(tev_pkt_ofld_alloc_ring(0, 2, &r), ERR_ASIC_SW_OK);
  ASSERT_EQ(tev_pkt_ofld_alloc_ring(0, 5, &r), ERR_ASIC_SW_OK);
  ASSERT_EQ(tev_pkt_ofld_init_packet_buffers(0, 128, 0), ERR_ASIC_SW_OK);
  ASSERT_EQ(tev_pkt_ofld_init_packet_buffers(0, 256, 1), ERR_ASIC_SW_OK);
  // Queue 2's bit is set beforehand to show it is kept.
  poke(reg::SpqCpuP2ADescQueueEnable, 0, 0, 0x4);  // queue 2 runs already
  const u32 enable = addr(reg::SpqCpuP2ADescQueueEnable);
  zemsim_test::enable_log();
  kelfault::reset();
  EXPECT_EQ(tev_pkt_ofld_init_ring_desc(0, 1), ERR_ASIC_SW_OK);
  // Ring 1's 256-byte buffers begin after ring 0's 32 × 128 bytes.
  const u32 pool = kTxBase + 2048 + 32 * 128;
  for (u32 s = 0; s < 32; ++s) {
    EXPECT_EQ(sram(tx::desc_table(1) + 8 * s), 0x60000000u) << s;
    EXPECT_EQ(sram(tx::desc_table(1) + 8 * s + 4), pool + 256 * s) << s;
  }
  // Queue 5: off first, on last, the other queues' bits kept.
  EXPECT_EQ(writes_to(enable), (std::vector<u32>{0x4, 0x24}));
  const std::vector<u16> regs = kelfault::written_regs();
  ASSERT_FALSE(regs.empty());
  EXPECT_EQ(regs.front(), reg::SpqCpuP2ADescQueueEnable);
  EXPECT_EQ(regs.back(), reg::SpqCpuP2ADescQueueEnable);
  EXPECT_EQ(word(reg::SpqCpuP2ADescQueueType) & 0x20, 0x20u);
  EXPECT_EQ(word(reg::SpqCpuP2ADescQueueLocal) & 0x20, 0x20u);
  EXPECT_EQ(word(reg::SpqCpuP2AIntDescNumEntries, 5), 32u);
  // Queue 5 owns entries from 32 × 5 = 160. All four pointers start there, so the inject queue is
  // empty.
  for (u16 p : {reg::SpqCpuP2AIntDescStartPtr, reg::SpqCpuP2AIntDescUpdRdPtr, reg::SpqCpuP2AIntDescRdPtr,
                reg::SpqCpuP2AIntDescWrPtr})
    EXPECT_EQ(word(p, 5), 160u) << geometry(p).name;
}

// A ring whose descriptor was never set up, a queue past the inject queues or
// a ring index past the four is refused before any write.
TEST_F(M3Tx, RingDescriptorsOfARingNotSetUpAreRefused) {
  ASSERT_EQ(tev_pkt_ofld_infra_init(0), ERR_ASIC_SW_OK);
  u8 r = 0;
  ASSERT_EQ(tev_pkt_ofld_alloc_ring(0, 4, &r), ERR_ASIC_SW_OK);
  ASSERT_EQ(tev_pkt_ofld_alloc_ring(0, 16, &r), ERR_ASIC_SW_OK);
  ASSERT_EQ(tev_pkt_ofld_init_packet_buffers(0, 128, 1), ERR_ASIC_SW_OK);
  const struct {
    u32 r;
    tev_status status;
  } rows[] = {{0, ERR_ASIC_SW_UNEXPECTED_CONFIG},
              {1, ERR_ASIC_SW_PARAM_OUT_OF_BOUND},
              {4, ERR_ASIC_SW_PARAM_OUT_OF_BOUND}};
  for (const auto& row : rows) {
    zemsim_test::enable_log();
    zemsim_test::clear_log();
    kelfault::reset();
    EXPECT_EQ(tev_pkt_ofld_init_ring_desc(0, row.r), row.status) << row.r;
    EXPECT_TRUE(zemsim_test::logged_writes().empty()) << row.r;
  }
}

TEST_F(M3Tx, RingTimerPeriodsAndSlotTimerReset) {
  const struct {
    u32 r;
    u16 period;
    tev_status status;
    u32 part_sel, base;
  } rows[] = {{0, 1, 0, 15, 49},     {1, 3, 0, 15, 147}, {2, 1000, 0, 26, 24}, {3, 30000, 0, 30, 45},
              {3, 60999, 0, 30, 45}, {0, 2, 0, 30, 45},  {1, 0, 8, 0, 0},      {2, 61000, 8, 0, 0}};
  for (const auto& row : rows) {
    start(ASIC_ACCESS_SIM);
    // Entry 10 + r starts on with partSel 7. Success must turn it off, while a refused period
    // leaves both values.
    set_field(fld::BspClkIntControlReg_enableInt, 1, 10 + row.r);  // left on from before
    set_field(fld::BspClkIntControlReg_partSel, 7, 10 + row.r);
    // Every slot timer starts at 0x00320032. All 32 read 0x00010001 afterwards, even when the
    // period is refused.
    for (u32 s = 0; s < 32; ++s) set_sram(tx::slot_timer(row.r, s), 0x00320032);
    EXPECT_EQ(tev_pkt_ofld_init_timer(0, row.r, row.period), row.status) << row.period;
    for (u32 s = 0; s < 32; ++s)
      EXPECT_EQ(sram(tx::slot_timer(row.r, s)), 0x00010001u) << row.period << "/" << s;
    const u32 entry = 10 + row.r;
    if (row.status == ERR_ASIC_SW_OK) {
      EXPECT_EQ(field(fld::BspClkIntControlReg_partSel, entry), row.part_sel) << row.period;
      EXPECT_EQ(field(fld::BspClkIntControlReg_baseCount, entry), row.base) << row.period;
      EXPECT_EQ(field(fld::BspClkIntControlReg_modeSel, entry), 1u) << row.period;
      EXPECT_EQ(field(fld::BspClkIntControlReg_enableInt, entry), 0u) << row.period;
    } else {
      EXPECT_EQ(field(fld::BspClkIntControlReg_partSel, entry), 7u) << row.period << ": entry left as it was";
      EXPECT_EQ(field(fld::BspClkIntControlReg_enableInt, entry), 1u) << row.period;
    }
  }
}

TEST_F(M3Tx, RingTimerOfARingPastTheFourWritesNothing) {
  zemsim_test::enable_log();
  // A ring past the four is refused before any write, slot timers included.
  EXPECT_EQ(tev_pkt_ofld_init_timer(0, 4, 3), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_TRUE(zemsim_test::logged_writes().empty());
}

// A packet of any length is stored whole: the last partial word carries its
// bytes, and the buffer is read no further than the length (the sanitizer
// build sees an over-read of the exactly sized buffer).
TEST_F(M3Tx, PacketIsStoredWholeAndPublishedLast) {
  const std::vector<u8> ring = rings({6}, 128);
  const u32 pool = sram(tx::ring_field(ring[0], offsetof(tx_ring_desc, pool)));
  // Lengths cover a partial last word (62), whole words (64), a single byte, an empty packet and a
  // full 128-byte buffer. Packet n goes to slot n.
  const u32 rows[] = {62, 64, 1, 0, 128};
  for (u32 n = 0; n < std::size(rows); ++n) {
    const u32 length = rows[n];
    std::vector<u8> bytes(length);
    for (u32 i = 0; i < length; ++i) bytes[i] = static_cast<u8>(0xA0 + i);
    const u32 buffer = pool + 128 * n;
    // Pre-fills the buffer so that any word written past the packet shows.
    for (u32 w = 0; w < 32; ++w) set_sram(buffer + 4 * w, 0xEEEEEEEE);
    zemsim_test::enable_log();
    zemsim_test::clear_log();
    EXPECT_EQ(tev_pkt_ofld_add_packet_buffer(0, 6, reinterpret_cast<const u32*>(bytes.data()), length, 250),
              ERR_ASIC_SW_OK)
        << length;
    // The descriptor's control word carries the length shifted by 4. For 62 that is 0x70000000 |
    // 0x3E0.
    EXPECT_EQ(sram(tx::desc_table(ring[0]) + 8 * n), 0x70000000u | length << 4) << length;
    const u32 words = (length + 3) / 4;
    for (u32 w = 0; w < words; ++w) {
      u32 expected = 0;
      // A partial last word holds the packet's remaining bytes in memory order with zeros above.
      // For 62 bytes, word 15 takes 2 bytes.
      std::memcpy(&expected, bytes.data() + 4 * w, std::min(4u, length - 4 * w));
      EXPECT_EQ(sram(buffer + 4 * w), expected) << length << " word " << w;
    }
    // At 128 bytes all 32 words are packet, so no word after it can be checked.
    if (words < 32) {
      EXPECT_EQ(sram(buffer + 4 * words), 0xEEEEEEEEu) << length << ": nothing past the packet";
    }
    // The slot timer gets the packet's value in both halves: 250 | 250 << 16.
    EXPECT_EQ(sram(tx::slot_timer(ring[0], n)), 250u | 250u << 16) << length;
    const std::vector<ZemsimAccess> w = sram_writes();
    ASSERT_FALSE(w.empty());
    // The last SRAM write raises queued to n + 1, which publishes the packet.
    EXPECT_EQ(w.back(), zemsim_test::write(tx::ring_field(ring[0], offsetof(tx_ring_desc, queued)), n + 1))
        << length;
  }
}

TEST_F(M3Tx, PacketsTheRingCannotTakeStoreNothing) {
  const std::vector<u8> ring = rings({6}, 128);
  const u32 data[64] = {};
  const struct {
    const char* name;
    u32 id, length, queued;
    const u32* data;
    tev_status status;
  } rows[] = {{"unknown ring", 7, 60, 0, data, ERR_ASIC_SW_INVALID_PARAM},
              {"longer than a buffer", 6, 129, 0, data, ERR_ASIC_SW_PARAM_OUT_OF_BOUND},
              {"ring full", 6, 60, 31, data, ERR_ASIC_SW_PARAM_OUT_OF_BOUND},
              {"no data", 6, 60, 0, nullptr, ERR_ASIC_SW_NULL_PARAM}};
  for (const auto& row : rows) {
    // Presets the queued count for the ring-full row and restores 0 for the others.
    set_sram(tx::ring_field(ring[0], offsetof(tx_ring_desc, queued)), row.queued);
    zemsim_test::enable_log();
    zemsim_test::clear_log();
    EXPECT_EQ(tev_pkt_ofld_add_packet_buffer(0, row.id, row.data, row.length, 9), row.status) << row.name;
    EXPECT_TRUE(sram_writes().empty()) << row.name;
  }
}

// A write that failed before the publish leaves the slot unpublished.
TEST_F(M3Tx, AFailedWriteLeavesThePacketUnpublished) {
  const std::vector<u8> ring = rings({6}, 128);
  const u32 data[4] = {1, 2, 3, 4};
  // A 12-byte packet takes six writes: the control word, three data words, the slot timer, and
  // then the queued count.
  for (unsigned nth : {1u, 3u, 5u}) {  // the control word, a data word, the slot timer
    kelfault::reset();
    fail_raw_write(nth);
    EXPECT_EQ(tev_pkt_ofld_add_packet_buffer(0, 6, data, 12, 9), ERR_ASIC_HW_DEVICE_ACCESS) << nth;
    EXPECT_EQ(queued(ring[0]), 0u) << nth;
  }
  kelfault::reset();
  // The failing publish never lands, so queued stays 0.
  fail_raw_write(6);  // the publish itself
  EXPECT_EQ(tev_pkt_ofld_add_packet_buffer(0, 6, data, 12, 9), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(queued(ring[0]), 0u);
}

TEST_F(M3Tx, FlushDropsEveryStoredPacket) {
  const std::vector<u8> ring = rings({6, 8}, 128);
  const u32 data[4] = {};
  // Id 8 is the second ring, ring[1], so its count rises to 3.
  for (int i = 0; i < 3; ++i) ASSERT_EQ(tev_pkt_ofld_add_packet_buffer(0, 8, data, 16, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(queued(ring[1]), 3u);
  EXPECT_EQ(tev_pkt_tx_ofld_flush_packet_q(0, 8), ERR_ASIC_SW_OK);
  EXPECT_EQ(queued(ring[1]), 0u);
  // Id 9 names no ring.
  EXPECT_EQ(tev_pkt_tx_ofld_flush_packet_q(0, 9), ERR_ASIC_SW_INVALID_PARAM);
}

TEST_F(M3Tx, SlotAndRingTimersByRingId) {
  const std::vector<u8> ring = rings({6, 8}, 128);
  const struct {
    const char* name;
    tev_status (*op)(u32 id);
    tev_status status;
    u32 timer_word, enable;
  } rows[] = {
      {"start slot 4", [](u32 id) { return tev_pkt_tx_ofld_start_pkt_timer(0, 4, id, 700); }, 0,
       700 | 700 << 16, 0},
      {"stop slot 4", [](u32 id) { return tev_pkt_tx_ofld_stop_pkt_timer(0, 4, id); }, 0, 0, 0},
      {"start ring", [](u32 id) { return tev_pkt_tx_ofld_start_q_timer(0, id); }, 0, 0, 1},
      {"stop ring", [](u32 id) { return tev_pkt_tx_ofld_stop_q_timer(0, id); }, 0, 0, 0},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(row.op(8), row.status) << row.name;
    EXPECT_EQ(sram(tx::slot_timer(ring[1], 4)), row.timer_word) << row.name;
    // The ring timer is entry 10 + ring index. The other ring's entry must stay off throughout.
    EXPECT_EQ(field(fld::BspClkIntControlReg_enableInt, 10 + ring[1]), row.enable) << row.name;
    EXPECT_EQ(field(fld::BspClkIntControlReg_enableInt, 10 + ring[0]), 0u) << row.name;
    zemsim_test::enable_log();
    zemsim_test::clear_log();
    EXPECT_EQ(row.op(7), ERR_ASIC_SW_INVALID_PARAM) << row.name << ": unknown ring";
    // An unknown id is refused without any write.
    EXPECT_TRUE(zemsim_test::logged_writes().empty()) << row.name;
  }
  zemsim_test::enable_log();
  zemsim_test::clear_log();
  EXPECT_EQ(tev_pkt_tx_ofld_start_pkt_timer(0, 32, 8, 5), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(tev_pkt_tx_ofld_stop_pkt_timer(0, 32, 8), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_TRUE(zemsim_test::logged_writes().empty()) << "a slot past the 32 writes nothing";
}

TEST_F(M3Tx, StartRestartsCore3AndEnablesEveryRingTimer) {
  rings({6, 8});
  set_field(fld::TreResetControl_islandM3Core3Reset, 1);
  EXPECT_EQ(tev_pkt_ofld_start_tx(0), ERR_ASIC_SW_OK);
  EXPECT_EQ(field(fld::TreResetControl_islandM3Core3Reset), 0u);
  // Two rings are set up, so only entries 10 and 11 are enabled; 12 and 13 stay off.
  for (u32 e = 10; e < 14; ++e)
    EXPECT_EQ(field(fld::BspClkIntControlReg_enableInt, e), e < 12 ? 1u : 0u) << e;
  EXPECT_EQ(pkt_tx_ofld_is_running(), 1u);
  // A ring count no control block can hold touches no entry past the four.
  set_sram(tx::kRings, 0xFACEFACE);
  zemsim_test::enable_log();
  EXPECT_EQ(tev_pkt_ofld_start_tx(0), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_TRUE(writes_to(addr(reg::BspClkIntControlReg, 0, 0, 14)).empty());
}

TEST_F(M3Tx, StopOnlyWhereTransmitRuns) {
  // Core 3's reset field, the transmit marker and ring count, and timer entry kTxTimerEntry.
  stops_only_where_running({fld::TreResetControl_islandM3Core3Reset, tx::kMarker, tx::kRings, kTxTimerEntry,
                            tev_pkt_ofld_stop_tx});
}

TEST_F(M3Tx, StopReportsAFailedMarkerWrite) {
  rings({6});
  set_field(fld::TreResetControl_islandM3Core3Reset, 0);
  // The first raw write is the marker. It fails, so the error is returned and the marker still
  // reads running.
  fail_raw_write(1);
  EXPECT_EQ(tev_pkt_ofld_stop_tx(0), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(sram(tx::kMarker), kMarkerRunning);
}

}  // namespace
