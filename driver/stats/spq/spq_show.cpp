// The show of ASIC 0's punt and inject path: frame counters, the punt
// interrupt state and every CPU queue's external ring pointers with the
// descriptors in use.
#include <iterator>

#include "spq_regs.h"
#include "tev_print_sink.h"

namespace {

using namespace tev;
using namespace tev::spq;

// The show looks at the first ASIC only.
constexpr u32 kAsic = 0;
constexpr u32 kDescBytesShift = 4;

// The external ring of one queue, as the queue operations read it.
struct ring_view {
  u32 start[2];  // low word, high word
  u32 entries;
  u32 rd;
  u32 wr;
  u64 start_addr() const { return u64{start[1]} << 32 | start[0]; }
};

tev_status read_ring(u32 q, u32 dir, ring_view* v) {
  return tev_spq_cpu_queue_start_addr(kAsic, 0, q, dir, 0, v->start, 0) |
         tev_spq_cpu_queue_num_entries(kAsic, 0, q, dir, 0, &v->entries, 0) |
         tev_spq_cpu_queue_desc_rdptr(kAsic, 0, q, dir, 0, &v->rd, 0) |
         tev_spq_cpu_queue_desc_wrptr(kAsic, 0, q, dir, 0, &v->wr, 0);
}

// Every ring of a direction; a failed read ends the show with the OR of the
// ring's statuses.
template <size_t N>
tev_status read_rings(u32 dir, ring_view (&rings)[N]) {
  for (u32 q = 0; q < N; ++q)
    if (tev_status st = read_ring(q, dir, &rings[q])) return st;
  return ERR_ASIC_SW_OK;
}

// Punt descriptors the CPU has not taken back yet: from the one after the
// write pointer (wrapping to the ring's start) up to the read pointer.
u32 punt_in_use(const ring_view& v) {
  const u32 base = v.start[0] & kRingPtrMask;
  const u32 next = v.wr + 16 < base + (v.entries << kDescBytesShift) ? v.wr + 16 : base;
  return v.rd < next ? v.entries + (v.rd >> kDescBytesShift) - (next >> kDescBytesShift)
                     : (v.rd - next) >> kDescBytesShift;
}

void print_ring_header(u32 mode, void* sink, const char* title) {
  tev_printf(mode, sink, "%s", title);
  tev_printf(mode, sink, "lqn  start_addr  rd_ptr  wr_ptr  max_descs  descs_inuse\n");
  tev_printf(mode, sink, "------------------------------------------------------\n");
}

void print_ring(u32 mode, void* sink, u32 q, const ring_view& v, u32 in_use) {
  tev_printf(mode, sink, "%3d  %llx  %6x  %6x  %9x  %9x\n", static_cast<int>(q),
             static_cast<unsigned long long>(v.start_addr()), v.rd, v.wr, v.entries, in_use);
}

}  // namespace

extern "C" {

tev_status tev_spq_show_punt_registers(u32 mode, void* sink) {
  if (!print_sink_open(mode, sink)) return ERR_ASIC_SW_OK;
  tev_printf(mode, sink, "\nPunject Registers:\n");
  tev_printf(mode, sink, "========================\n");

  u32 arrived = 0, departed = 0;
  tev_status st = word_read<reg::SpqCpuA2PFrameArrivalCount>(kAsic, {}, &arrived) |
                  word_read<reg::SpqCpuA2PFrameDepartureCount>(kAsic, {}, &departed);
  if (st != ERR_ASIC_SW_OK) return st;
  tev_printf(mode, sink,
             "    SpqCpuA2PFrameArrivalCount:            %u\n    SpqCpuA2PFrameDepartureCount:          %u\n",
             arrived, departed);
  st = word_read<reg::SpqCpuP2AFrameArrivalCount>(kAsic, {}, &arrived) |
       word_read<reg::SpqCpuP2AFrameDepartureCount>(kAsic, {}, &departed);
  if (st != ERR_ASIC_SW_OK) return st;
  tev_printf(mode, sink,
             "    SpqCpuP2AFrameArrivalCount:            %u\n    SpqCpuP2AFrameDepartureCount:          %u\n",
             arrived, departed);

  u32 pending = 0, mask = 0, intsent = 0, enable_int = 0;
  u8 tx0 = 0, tx1 = 0, rx0 = 0, rx1 = 0;
  st = word_read<reg::SpqCpuA2PDescQueueInt>(kAsic, {}, &pending) |
       word_read<reg::SpqCpuA2PDescQueueIntMask>(kAsic, {}, &mask) |
       field_read(kAsic, fld::TrePxc0SpqCpuIntAVecGrpDisReg_intsent, {}, &intsent) |
       tev_verify_packet_summary_intr(kAsic, &tx0, &tx1, &rx0, &rx1) |
       field_read(kAsic, fld::BspClkIntControlReg_enableInt, {}, &enable_int);
  if (st != ERR_ASIC_SW_OK) return st;
  tev_printf(mode, sink,
             "    SpqCpuA2PDescQueueInt:                 0x%08x\n"
             "    TrePxc0SpqCpuIntAStatusReg:            txC0=%d:txC1=%d:rxC0=%d:rxC1=%d\n"
             "    TrePxc0SpqCpuIntAVecGrpDisReg/intsent: %u\n"
             "    BspClkIntControlReg/enableInt:         %d\n",
             pending & mask, tx0, tx1, rx0, rx1, intsent, static_cast<int>(enable_int));

  ring_view punt[kQueues[cpu][a2p].queues] = {};
  if ((st = read_rings(a2p, punt)) != ERR_ASIC_SW_OK) return st;
  print_ring_header(mode, sink, "\nA2P Queue Pointers: \n");
  for (u32 q = 0; q < std::size(punt); ++q) print_ring(mode, sink, q, punt[q], punt_in_use(punt[q]));

  ring_view inject[kQueues[cpu][p2a].queues] = {};
  if ((st = read_rings(p2a, inject)) != ERR_ASIC_SW_OK) return st;
  print_ring_header(mode, sink, "\nP2A Queue Pointers: \n");
  for (u32 q = 0; q < std::size(inject); ++q) {
    const ring_view& v = inject[q];
    if (v.entries == 0) continue;
    u32 free = 0;
    if (tev_spq_cpu_get_num_free_entries(kAsic, 0, q, p2a, 0, v.entries, 0, &free) != ERR_ASIC_SW_OK)
      free = 0;
    print_ring(mode, sink, q, v, v.entries - free);
  }
  return ERR_ASIC_SW_OK;
}

}  // extern "C"
