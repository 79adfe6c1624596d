// External descriptor rings: every punt and every inject queue of the CPU,
// DPU, out-of-band and CDE DMA families laid out as 64-descriptor rings in two
// fixed bus-address windows, and a CPU punt queue served from one of the
// access layer's packet DMA rings. Only the queue registers are programmed;
// whoever owns the rings fills the descriptors.
#include <iterator>

#include "spq_regs.h"
#include "tev_trace.h"

namespace {

using namespace tev;
using namespace tev::spq;

#define SPQ_RINGS_MSGS(X) \
  X(MSG_NO_PACKET_RING, "packet ring %u of asic %u has no bus address: punt queue left disabled")
VTLOG_MESSAGES(spq_rings_msgs, SPQ_RINGS_MSGS)

// One family of a ring window: its registers, the register whose entry count
// is its number of queues, and what its queue enable becomes.
struct window_family {
  ring_regs ring;
  u16 count_reg;
  u32 enable;
};

constexpr window_family kPuntFamilies[] = {
    {kQueues[cpu][a2p].ext, reg::SpqCpuA2PExtDescStartAddr, 0xFFFFFFFF},
    {TEV_SPQ_RING_REGS(SpqDpuA2P), reg::SpqDpuA2PExtDescNumEntries, 0xFFFFFFFF},
    {kQueues[oob][a2p].ext, reg::SpqOobA2PExtDescNumEntries, 0xF},
    {TEV_SPQ_RING_REGS(CdeDmaTxA2P), reg::CdeDmaTxA2PExtDescNumEntries, 0xFFFF},
};
constexpr window_family kInjectFamilies[] = {
    {kQueues[cpu][p2a].ext, reg::SpqCpuP2AExtDescNumEntries, 0xFFFF},
    {TEV_SPQ_RING_REGS(SpqDpuP2A), reg::SpqDpuP2AExtDescNumEntries, 0xFFFFFFFF},
    {kQueues[oob][p2a].ext, reg::SpqOobP2AExtDescNumEntries, 0x3},
    {TEV_SPQ_RING_REGS(CdeDmaRxP2A), reg::CdeDmaRxP2AExtDescNumEntries, 0xFFFF},
};

constexpr u64 kPuntWindow = 0x41001000;
constexpr u64 kInjectWindow = 0x41201000;
constexpr u32 kDescBytes = 16;
constexpr u32 kWindowRingDescs = 64;

// Lays the rings of the families out one after another from start. Punt rings
// are handed to the hardware whole but for one descriptor; inject rings start
// empty. No failure stops the walk: the result is the OR of every status.
template <size_t N>
tev_status lay_out(u32 asic, u64 start, const window_family (&families)[N], bool handed_to_hardware) {
  constexpr u64 kRingBytes = u64{kWindowRingDescs} * kDescBytes;
  const u64 write_offset = handed_to_hardware ? kRingBytes - kDescBytes : 0;
  u64 addr = start;
  tev_status st = ERR_ASIC_SW_OK;
  for (const window_family& fam : families) {
    const ring_regs& r = fam.ring;
    u16 instances = 0;
    st |= asic_get_reg_num_inst(asic, r.num.reg, &instances);
    for (u16 i = 0; i < instances; ++i) {
      u32 queues = 0;
      st |= asic_get_reg_num_entries(asic, fam.count_reg, &queues);
      for (u32 q = 0; q < queues; ++q, addr += kRingBytes) {
        const at c{.entry = q};
        const field_value ring_start[] = {{r.start_hi, static_cast<u32>(addr >> 32)},
                                          {r.start_lo, static_cast<u32>(addr)}};
        st |= field_write(asic, r.num, c, u64{kWindowRingDescs});
        st |= write_from_zero(asic, r.start_lo.reg, c, ring_start, on_fail::stop);
        st |= field_write(asic, r.rd, c, addr & kRingPtrMask);
        st |= field_write(asic, r.wr, c, (addr + write_offset) & kRingPtrMask);
      }
      st |= field_write(asic, r.enable, {}, fam.enable);
    }
  }
  return st;
}

// The access layer's packet DMA rings (its ring operations' flag).
constexpr u32 kPacketRings = 1;
constexpr u32 kPacketRingDescs = 1024;

}  // namespace

extern "C" {

tev_status tev_ofld_a2p_init(u32 asic) { return lay_out(asic, kPuntWindow, kPuntFamilies, true); }
tev_status tev_ofld_p2a_init(u32 asic) { return lay_out(asic, kInjectWindow, kInjectFamilies, false); }

// The punt queue gets its internal FIFO beside the ring, the ring's start,
// pointers (all descriptors but one handed to the hardware) and size, then
// leaves the internal memory and is enabled. A ring the access layer gives no
// bus address is not enabled: the queue would fetch descriptors at address 0.
tev_status tev_packet_ring_drv_ext_desc_config(u32 asic, u32 q) {
  const queue_regs& r = kQueues[cpu][a2p];
  if (tev_status st = check({{q < r.queues, ERR_ASIC_SW_PARAM_OUT_OF_BOUND}})) return st;
  const at c{.entry = q};
  const u64 slot = u64{q} << kFifoSlotShift;
  const field_value fifo[] = {{r.int_start, slot},
                              {r.int_rd, slot},
                              {r.int_wr, slot},
                              {r.int_upd_rd, slot},
                              {r.int_num, u64{kFifoEntries}}};
  tev_status st = field_writes(asic, c, fifo, on_fail::or_all);

  const u64 bus = asic_get_ring_desc_bus_addr(asic, kPacketRings, q);
  if (bus == 0)
    return st | traced(ERR_ASIC_SW_UNEXPECTED_CONFIG, spq_rings_msgs, MSG_NO_PACKET_RING, q, asic);
  const field_value ring_start[] = {{r.ext.start_lo, static_cast<u64>(static_cast<u32>(bus))},
                                    {r.ext.start_hi, (bus >> 32) & 0xFF}};
  st |= write_from_zero(asic, r.ext.start_lo.reg, c, ring_start, on_fail::stop);
  const u64 first = bus & kRingPtrMask;
  st |= field_write(asic, r.ext.rd, c, first);
  st |= field_write(asic, r.prefetch, c, first);
  asic_config_sw_rd_ptr(asic, kPacketRings, q, static_cast<u32>(first));
  const u64 last = bus + u64{kPacketRingDescs - 1} * kDescBytes;
  st |= field_write(asic, r.ext.wr, c, last & kRingPtrMask);
  st |= field_write(asic, r.ext.num, c, u64{kPacketRingDescs});
  st |= set_bits(asic, r.local, queue_bit(q), 0);
  st |= switch_bits(asic, r.ext.enable, {}, bit(q), true);
  return st;
}

}  // extern "C"
