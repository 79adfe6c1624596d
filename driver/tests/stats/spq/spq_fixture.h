// Fixture of the descriptor-queue tests: a fresh driver over the simulator
// with the access shim, and the CPU and out-of-band queue operations side by
// side, so that each case runs over both families.
#pragma once
#include <string>
#include <vector>

#include "regdb_families.h"
#include "tev_kit.h"
#include "tev_shim_fixture.h"

namespace spq_test {

using rw_fn = tev_status (*)(u32, u32, u32, u32, u32, u32*, u32);
using bit_fn = tev_status (*)(u32, u32, u32, u32, u32);
using type_fn = tev_status (*)(u32, u32, u32, u32, u32*, u32);
using free_fn = tev_status (*)(u32, u32, u32, u32, u32, u32, u32, u32*);
using start_fn = tev_status (*)(u32, u32, u32, u32, u32, u32*, u32);
using entry_fn = tev_status (*)(u32, u32, u32, u32, u32*, u32);
using fifo_fn = tev_status (*)(u32, u32, u32, u32);
using ext_fn = tev_status (*)(u32, u32, u32, u32, u32, u64);

// The registers a family's operations reach, by direction (0 punt, 1 inject).
struct family_regs {
  // Register ids one direction reaches, each indexed by queue: the internal FIFO registers, the
  // external ring registers and the prefetch read pointer.
  u16 int_start, int_num, int_rd, int_wr, int_upd, ext_start, ext_num, ext_rd, ext_wr, prefetch;
  // Registers holding one bit per queue for the whole direction, plus the descriptor memory.
  u16 enable, local, type, mask, mem;
  // Queue count of the direction. Tests use queues-1 as the last valid queue and queues itself as
  // the first refused one.
  u32 queues;
};

// One queue family: its driver operations by role plus the registers of each direction, so a loop
// over kFamilies puts both families through the same expectations.
struct family {
  const char* name;
  // These four share rw_fn, whose arguments after the two leading ones are queue, direction,
  // internal flag, value pointer and write flag.
  rw_fn rdptr, wrptr, num_entries, pre_rdptr;
  start_fn start_addr;
  type_fn upd_rdptr, desc_type;
  entry_fn desc_entry;
  bit_fn enable, local;
  free_fn free_entries;
  fifo_fn int_fifo;
  ext_fn ext_fifo;
  // Indexed by direction: 0 is punt (A2P registers), 1 is inject (P2A).
  family_regs dir[2];
};

// Pastes the prefix onto each register name, so one use lists a direction's registers in
// family_regs field order. MEM picks the Tx or Rx memory and QUEUES gives the count.
#define SPQ_TEST_REGS(P, MEM, QUEUES)                                                                        \
  family_regs {                                                                                              \
    reg::P##IntDescStartPtr, reg::P##IntDescNumEntries, reg::P##IntDescRdPtr, reg::P##IntDescWrPtr,          \
        reg::P##IntDescUpdRdPtr, reg::P##ExtDescStartAddr, reg::P##ExtDescNumEntries, reg::P##ExtDescRdPtr,  \
        reg::P##ExtDescWrPtr, reg::P##ExtDescPrefetchRdPtr, reg::P##DescQueueEnable, reg::P##DescQueueLocal, \
        reg::P##DescQueueType, reg::P##DescQueueIntMask, reg::P##MEM, QUEUES                                 \
  }

// Index 0 is the CPU family and index 1 the out-of-band family; tests needing one family take it
// by index. CPU has 32 punt and 16 inject queues, out-of-band has 4 and 2.
inline const family kFamilies[] = {
    {"cpu",
     tev_spq_cpu_queue_desc_rdptr,
     tev_spq_cpu_queue_desc_wrptr,
     tev_spq_cpu_queue_num_entries,
     tev_spq_cpu_pre_rdptr,
     tev_spq_cpu_queue_start_addr,
     tev_spq_cpu_queue_int_desc_upd_rdptr,
     tev_spq_cpu_queue_desc_type,
     tev_spq_cpu_desc_entry_rw,
     tev_spq_cpu_queue_enable,
     tev_spq_cpu_queue_local,
     tev_spq_cpu_get_num_free_entries,
     tev_spq_int_fifo_config,
     tev_spq_ext_fifo_config,
     {SPQ_TEST_REGS(SpqCpuA2P, TxDescMem, 32), SPQ_TEST_REGS(SpqCpuP2A, RxDescMem, 16)}},
    {"oob",
     tev_spq_oob_queue_desc_rdptr,
     tev_spq_oob_queue_desc_wrptr,
     tev_spq_oob_queue_num_entries,
     tev_spq_oob_pre_rdptr,
     tev_spq_oob_queue_start_addr,
     tev_spq_oob_queue_int_desc_upd_rdptr,
     tev_spq_oob_queue_desc_type,
     tev_spq_oob_desc_entry_rw,
     tev_spq_oob_queue_enable,
     tev_spq_oob_queue_local,
     tev_spq_oob_get_num_free_entries,
     tev_spq_oob_int_fifo_config,
     tev_spq_oob_ext_fifo_config,
     {SPQ_TEST_REGS(SpqOobA2P, TxDescMem, 4), SPQ_TEST_REGS(SpqOobP2A, RxDescMem, 2)}},
};

class SpqTest : public ShimmedBringUp {
 protected:
  // Register ids of the whole-entry writes made since the last shim reset.
  static std::vector<u16> written() { return kelfault::written_regs(); }
  // Word 1 of entry q is the high half and word 0 the low half. For example, 0x9A and 0x87654321
  // give 0x9A87654321. The widening to u64 comes before the shift, so the high word is kept.
  static u64 start_of(u16 start_reg, u32 q) {
    return u64{word(start_reg, q, 1)} << 32 | word(start_reg, q, 0);
  }
};

}  // namespace spq_test
