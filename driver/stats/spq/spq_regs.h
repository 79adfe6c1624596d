// The register sets of the descriptor-queue families of the SPQ and CDE DMA
// blocks: one row per family and direction, built from the family's register
// prefix, so the queue operations and the ring set-ups name what differs by
// row and never repeat a sequence per family.
#pragma once

#include "tev_api.h"
#include "tev_kit.h"

namespace tev::spq {

// The registers of a family's external descriptor rings (one entry per queue)
// and the family's queue-enable bits (entry 0, bit q per queue).
struct ring_regs {
  kel_field_ref start_lo;  // ExtDescStartAddr: bits 0 to 31 of the ring's bus address
  kel_field_ref start_hi;  //   and bits 32 to 39
  kel_field_ref num;       // ExtDescNumEntries: descriptors in the ring
  kel_field_ref rd;        // ExtDescRdPtr, ExtDescWrPtr: low 17 bits of a descriptor's bus address
  kel_field_ref wr;
  kel_field_ref enable;  // DescQueueEnable
};

// Everything the CPU-path operations reach of one queue family in one direction.
struct queue_regs {
  ring_regs ext;
  kel_field_ref prefetch;  // ExtDescPrefetchRdPtr
  // The internal FIFO, in 8-byte descriptor slots of the direction's memory.
  kel_field_ref int_start;
  kel_field_ref int_num;
  kel_field_ref int_rd;
  kel_field_ref int_wr;
  kel_field_ref int_upd_rd;
  // Queue bit registers (entry 0, bit q per queue).
  u16 local;
  u16 type;
  u16 intr;
  u16 intr_mask;
  u16 desc_mem;  // 16-byte entries of two descriptor slots
  u16 xfr;       // XfrControl
  u32 queues;
};

#define TEV_SPQ_RING_REGS(P)                                                                              \
  ::tev::spq::ring_regs {                                                                                 \
    fld::P##ExtDescStartAddr_startAddr0to31, fld::P##ExtDescStartAddr_startAddr32to63,                    \
        fld::P##ExtDescNumEntries_numEntries, fld::P##ExtDescRdPtr_rdPtrLo, fld::P##ExtDescWrPtr_wrPtrLo, \
        fld::P##DescQueueEnable_queue                                                                     \
  }
#define TEV_SPQ_QUEUE_REGS(P, MEM, QUEUES)                                                                  \
  ::tev::spq::queue_regs {                                                                                  \
    TEV_SPQ_RING_REGS(P), fld::P##ExtDescPrefetchRdPtr_rdPtrLo, fld::P##IntDescStartPtr_startAddr,          \
        fld::P##IntDescNumEntries_numEntries, fld::P##IntDescRdPtr_rdPtr, fld::P##IntDescWrPtr_wrPtr,       \
        fld::P##IntDescUpdRdPtr_rdPtr, reg::P##DescQueueLocal, reg::P##DescQueueType, reg::P##DescQueueInt, \
        reg::P##DescQueueIntMask, reg::P##MEM, reg::P##XfrControl, QUEUES                                   \
  }

enum family : u8 { cpu, oob };
enum direction : u8 { a2p, p2a };

// [family][direction]
inline constexpr queue_regs kQueues[2][2] = {
    {TEV_SPQ_QUEUE_REGS(SpqCpuA2P, TxDescMem, 32), TEV_SPQ_QUEUE_REGS(SpqCpuP2A, RxDescMem, 16)},
    {TEV_SPQ_QUEUE_REGS(SpqOobA2P, TxDescMem, 4), TEV_SPQ_QUEUE_REGS(SpqOobP2A, RxDescMem, 2)},
};

// A direction word of the host: 0 is the punt direction, any other value the inject one.
constexpr direction direction_of(u32 dir) { return dir == 0 ? a2p : p2a; }
inline const queue_regs& regs(family f, u32 dir) { return kQueues[f][direction_of(dir)]; }

// Internal FIFOs: 16 entries from descriptor slot q << 5.
constexpr u32 kFifoEntries = 16;
constexpr u32 kFifoSlotShift = 5;
constexpr u32 fifo_base(u32 q) { return q << kFifoSlotShift; }
// External ring pointers carry the low 17 bits of a descriptor's bus address.
constexpr u32 kRingPtrMask = 0x1FFFF;

// The queue number that stands for every queue of a queue bit register.
constexpr u32 kEveryQueue = 0xFFFFFFFF;

// Queue q's bit of a 32-bit queue register; no bit for a queue past it.
constexpr u32 queue_bit(u32 q) { return q < 32 ? u32{1} << q : 0; }

// The bits a queue number names in a queue bit register: its own bit, or all
// 32 for kEveryQueue.
constexpr u32 queue_mask(u32 q) { return q == kEveryQueue ? ~u32{0} : queue_bit(q); }
constexpr u32 with_bits(u32 word, u32 mask, u32 on) { return on ? word | mask : word & ~mask; }

// Sets (on) or clears the bits of mask in a whole queue bit register (entry 0):
// the register is read and written back, even when mask is empty; a failed
// read writes nothing and is returned.
tev_status set_bits(u32 asic, u16 reg_id, u32 mask, u32 on);

}  // namespace tev::spq
