// What both offload directions set up alike: a ring's buffers from the pool,
// the CPU descriptor queue of the ring (a FIFO of 32 eight-byte descriptors in
// the SPQ's own descriptor memory), and the ring's clock-interrupt timer.
#include <iterator>

#include "m3_internal.h"
#include "tev_kit.h"

namespace {

// Queue q's bit in entry 0 of a queue-bit register, set or cleared; a failed
// read writes nothing.
tev_status queue_bit(u32 asic, u16 reg_id, u32 q, bool on) {
  // The mask is u32, so q must be below 32; kA2PQueues, with 32 queues, uses every bit.
  return tev::switch_bits(asic, reg_id, {}, u32{1} << q, on);
}

}  // namespace

namespace m3 {

// 16 inject queues of kSlots descriptors each: queue 15's FIFO starts at slot 480.
const queue_regs kP2AQueues = {
    reg::SpqCpuP2ADescQueueEnable,   reg::SpqCpuP2ADescQueueType,   reg::SpqCpuP2ADescQueueLocal,
    reg::SpqCpuP2AIntDescNumEntries, reg::SpqCpuP2AIntDescStartPtr, reg::SpqCpuP2AIntDescUpdRdPtr,
    reg::SpqCpuP2AIntDescRdPtr,      reg::SpqCpuP2AIntDescWrPtr,    16};
// 32 punt queues: queue 31's FIFO starts at slot 992.
const queue_regs kA2PQueues = {
    reg::SpqCpuA2PDescQueueEnable,   reg::SpqCpuA2PDescQueueType,   reg::SpqCpuA2PDescQueueLocal,
    reg::SpqCpuA2PIntDescNumEntries, reg::SpqCpuA2PIntDescStartPtr, reg::SpqCpuA2PIntDescUpdRdPtr,
    reg::SpqCpuA2PIntDescRdPtr,      reg::SpqCpuA2PIntDescWrPtr,    32};

tev_status setup_local_queue(u32 asic, const queue_regs& regs, u32 q, u32 handed_over,
                             queue_step before_enable) {
  tev_status st = queue_bit(asic, regs.enable, q, false);
  st |= queue_bit(asic, regs.type, q, true);  // eight-byte descriptors
  st |= queue_bit(asic, regs.local, q, true);
  // Example: q = 2 gives first = 64; with receive offload's handed_over of 31, the write pointer
  // becomes 95, one slot short of the 32-slot FIFO.
  const u32 first = q * kSlots;
  st |= tev::first_word_write(asic, regs.num_entries, {.entry = q}, kSlots);
  st |= tev::first_word_write(asic, regs.start, {.entry = q}, first);
  st |= tev::first_word_write(asic, regs.upd_rd_ptr, {.entry = q}, first);
  st |= tev::first_word_write(asic, regs.rd_ptr, {.entry = q}, first);
  st |= tev::first_word_write(asic, regs.wr_ptr, {.entry = q}, first + handed_over);
  if (before_enable) st |= before_enable(asic, q);
  return st | queue_bit(asic, regs.enable, q, true);
}

tev_status carve_ring_buffers(u32 asic, const pool_window& pool, u32 size, const ring_desc_words& ring) {
  const u32 cursor = read(asic, pool.cursor);
  // The product is taken in u64 so it cannot wrap, and the pool may end exactly at its end: in the
  // receive pool of 8192 bytes, 32 buffers of 256 bytes fit exactly from the pool's start, while
  // 32 of 512 (16384 bytes) are refused.
  if (!inside(cursor, u64{kSlots} * size, pool.first, pool.end)) return ERR_ASIC_SW_PARAM_OUT_OF_BOUND;
  writer w{asic};
  // The writer goes on after a failed write, so the descriptor is still written and each failure
  // is ORed into w.st.
  w(pool.cursor, cursor + kSlots * size);
  // Five words, matching the 20-byte descriptor of either direction; the third is the word that
  // the static_assert places at offset 8 in both.
  const u32 words[] = {cursor, size, ring.third, ring.table, 0};
  for (u32 i = 0; i < std::size(words); ++i) w(ring.address + 4 * i, words[i]);
  return w.st;
}

tev_status program_timer(u32 asic, u32 entry, u32 part_sel, u32 base_count) {
  const tev::field_value timer[] = {{fld::BspClkIntControlReg_modeSel, u32{1}},
                                    {fld::BspClkIntControlReg_partSel, part_sel},
                                    {fld::BspClkIntControlReg_baseCount, base_count}};
  return tev::write_from_zero(asic, reg::BspClkIntControlReg, {.entry = entry}, timer, tev::on_fail::stop);
}

tev_status enable_timer(u32 asic, u32 entry, bool on) {
  return tev::field_write(asic, fld::BspClkIntControlReg_enableInt, {.entry = entry}, u8{on ? u8{1} : u8{0}});
}

tev_status enable_ring_timers(u32 asic, u32 count, u32 rings, u32 first_entry, bool on) {
  tev_status st = ERR_ASIC_SW_OK;
  // Example: count = 3 with rings = 1 enables only first_entry, and the return then adds
  // ERR_ASIC_SW_PARAM_OUT_OF_BOUND.
  for (u32 i = 0; i < count && i < rings; ++i) st |= enable_timer(asic, first_entry + i, on);
  return count > rings ? st | ERR_ASIC_SW_PARAM_OUT_OF_BOUND : st;
}

}  // namespace m3
