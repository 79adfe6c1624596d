// The CPU and out-of-band descriptor queues of the SPQ block: the host's
// pointer, size, descriptor and free-entry operations on each queue, the set-up
// of a queue as an internal FIFO or an external ring, the resets and interrupt
// clears, the out-of-band enables and shaper, the out-of-band worker count's
// decrement, and the CPU-buffer forwards to the egress scheduler. Both families
// run on the one table of register sets (spq_regs.h); the exported operations
// only name their family.
#include <initializer_list>
#include <iterator>

#include "spq_regs.h"

namespace tev::spq {

// Any nonzero `on` sets the masked bits and zero clears them; the register is addressed with a
// default position, so this touches only registers that have a single word set rather than
// per-queue entries.
tev_status set_bits(u32 asic, u16 reg_id, u32 mask, u32 on) {
  return switch_bits(asic, reg_id, {}, mask, on != 0);
}

}  // namespace tev::spq

namespace {

using namespace tev;
using namespace tev::spq;

// Two descriptor slots per entry of a descriptor memory.
constexpr u32 kSlotsPerEntryShift = 1;
// The out-of-band transfer mode the host runs the queues in.
constexpr u32 kOobDescOpMode = 2;
// The credit-update opcode of a CPU queue's credits.
constexpr u8 kCreditSetOpcode = 1;

// A whole 4-byte entry of one queue, read into or written from *value.
tev_status entry_rw(u32 asic, u16 reg_id, u32 q, u32* value, u32 write) {
  // Checked before the queue number is validated, so a null pointer answers the null-parameter
  // status even for a bad queue.
  if (!value) return ERR_ASIC_SW_NULL_PARAM;
  // The queue number is checked as one entry before any access, and a refusal is returned
  // unchanged; every pointer, size and scratch accessor below relies on this check.
  if (tev_status st = check({one_entry(q)})) return st;
  const at c{.entry = q};
  // The queue number is the register entry, and the whole entry moves through *value in either
  // direction.
  return write ? reg_write(asic, reg_id, c, value) : reg_read(asic, reg_id, c, value);
}

// Only the register id is kept, because entry_rw moves whole entries and never needs the field
// position.
u16 pick(u32 internal, const kel_field_ref& int_reg, const kel_field_ref& ext_reg) {
  return internal ? int_reg.reg : ext_reg.reg;
}

tev_status desc_rdptr(family f, u32 asic, u32 q, u32 dir, u32 internal, u32* value, u32 write) {
  // regs(f, dir) selects the register set of one family and direction; every accessor below starts
  // from it.
  const queue_regs& r = regs(f, dir);
  return entry_rw(asic, pick(internal, r.int_rd, r.ext.rd), q, value, write);
}
tev_status desc_wrptr(family f, u32 asic, u32 q, u32 dir, u32 internal, u32* value, u32 write) {
  const queue_regs& r = regs(f, dir);
  return entry_rw(asic, pick(internal, r.int_wr, r.ext.wr), q, value, write);
}
tev_status num_entries(family f, u32 asic, u32 q, u32 dir, u32 internal, u32* value, u32 write) {
  const queue_regs& r = regs(f, dir);
  return entry_rw(asic, pick(internal, r.int_num, r.ext.num), q, value, write);
}
// The update pointer exists only for internal FIFOs, so there is no internal/external choice here.
tev_status upd_rdptr(family f, u32 asic, u32 q, u32 dir, u32* value, u32 write) {
  return entry_rw(asic, regs(f, dir).int_upd_rd.reg, q, value, write);
}
// The prefetch pointer has one register for both queue kinds; the exported pre_rdptr operation
// takes an internal flag but drops it.
tev_status pre_rdptr(family f, u32 asic, u32 q, u32 dir, u32* value, u32 write) {
  return entry_rw(asic, regs(f, dir).prefetch.reg, q, value, write);
}

// addr: {low word, high word}. The internal start is a slot number in the low word.
tev_status start_addr(family f, u32 asic, u32 q, u32 dir, u32 internal, u32 addr[2], u32 write) {
  // Rejected before the internal and external paths split, so neither path dereferences a null
  // address.
  if (!addr) return ERR_ASIC_SW_NULL_PARAM;
  const queue_regs& r = regs(f, dir);
  if (internal) {
    // An internal write uses only the low word; whatever is in addr[1] is ignored.
    if (write) return entry_rw(asic, r.int_start.reg, q, &addr[0], 1);
    // The high word is zeroed before the read, so the caller gets a clean pair even though the
    // register holds only the slot.
    addr[1] = 0;
    return entry_rw(asic, r.int_start.reg, q, &addr[0], 0);
  }
  // The external path uses field accessors rather than entry_rw, so it repeats the queue check
  // itself.
  if (tev_status st = check({one_entry(q)})) return st;
  const at c{.entry = q};
  // Both halves are attempted whatever the other returns, and their statuses are or-ed, so a
  // nonzero result may come with one half already written.
  if (write)
    return field_write(asic, r.ext.start_hi, c, addr[1]) | field_write(asic, r.ext.start_lo, c, addr[0]);
  return field_read(asic, r.ext.start_hi, c, &addr[1]) | field_read(asic, r.ext.start_lo, c, &addr[0]);
}

tev_status queue_enable(family f, u32 asic, u32 q, u32 dir, u32 enable) {
  const queue_regs& r = regs(f, dir);
  u32 word = 0;
  bool read = false;
  // A read-modify-write of the enable word: the callback sets or clears the queue_mask(q) bits and
  // keeps a copy of the word it produced.
  const tev_status st = modify(asic, r.ext.enable.reg, {}, on_fail::stop, [&](u32* w) -> tev_status {
    read = true;
    word = w[0] = with_bits(w[0], queue_mask(q), enable);
    return ERR_ASIC_SW_OK;
  });
  // If the callback never ran, the enable word was not read, and the interrupt mask below is left
  // untouched.
  if (!read) return st;
  // An enabled out-of-band punt queue raises its interrupt too, from the word written.
  if (f == oob && direction_of(dir) == a2p) return st | first_word_write(asic, r.intr_mask, {}, word);
  return st;
}

tev_status queue_local(family f, u32 asic, u32 q, u32 dir, u32 set) {
  // The local register takes the same queue_mask(q) bits as the enable register, set or cleared by
  // `set`.
  return set_bits(asic, regs(f, dir).local, queue_mask(q), set);
}

// A read answers the queue's bit in place; a write sets or clears it.
tev_status desc_type(family f, u32 asic, u32 q, u32 dir, u32* value, u32 write) {
  // Checked for reads and writes alike, since a write also takes its bit value from *value.
  if (!value) return ERR_ASIC_SW_NULL_PARAM;
  const u16 type = regs(f, dir).type;
  if (write) return set_bits(asic, type, queue_bit(q), *value);
  u32 word = 0;
  // On a failed read *value is left as it was.
  if (tev_status st = first_word_read(asic, type, {}, &word)) return st;
  *value = word & queue_bit(q);
  return ERR_ASIC_SW_OK;
}

// Pointer distance of one descriptor, as a shift: slots inside, bytes outside.
constexpr u32 descriptor_shift(u32 internal, u32 short_desc) {
  // Internal pointers count slots: a short descriptor is one slot (shift 0) and a long one two
  // (shift 1). External pointers count bytes: 8 bytes (shift 3) and 16 bytes (shift 4).
  return internal ? (short_desc ? 0 : 1) : (short_desc ? 3 : 4);
}

// One entry always stays empty, so that a full ring differs from an empty one.
tev_status free_entries(family f, u32 asic, u32 q, u32 dir, u32 short_desc, u32 entries, u32 internal,
                        u32* out) {
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  *out = 0;
  u32 rd = 0, wr = 0;
  // Either pointer read failing yields the device-access status, whatever status the read itself
  // gave.
  if (desc_rdptr(f, asic, q, dir, internal, &rd, 0) != ERR_ASIC_SW_OK ||
      desc_wrptr(f, asic, q, dir, internal, &wr, 0) != ERR_ASIC_SW_OK)
    return ERR_ASIC_HW_DEVICE_ACCESS;
  const u32 s = descriptor_shift(internal, short_desc);
  // With the write pointer behind, the gap up to the read pointer is free; otherwise the used span
  // is taken from the size. Example, external long descriptors (shift 4), 64 entries: rd 0x100, wr
  // 0x180 gives 64 - 8 = 56, so 55 free; rd 0x180, wr 0x100 gives 8, so 7 free; rd == wr gives 63
  // free.
  const u32 n = wr < rd ? (rd - wr) >> s : entries - ((wr - rd) >> s);
  *out = n ? n - 1 : 0;
  return ERR_ASIC_SW_OK;
}

tev_status desc_entry_rw(family f, u32 asic, u32 slot, u32 dir, u32 image[4], u32 write) {
  if (!image) return ERR_ASIC_SW_NULL_PARAM;
  // Two slots share one memory entry: slots 4 and 5 both map to entry 2, and the 4-word image
  // holds both of them, so writing one slot rewrites its neighbour as well.
  const u32 entry = slot >> kSlotsPerEntryShift;
  if (tev_status st = check({one_entry(entry)})) return st;
  const u16 mem = regs(f, dir).desc_mem;
  return write ? reg_write(asic, mem, {.entry = entry}, image) : reg_read(asic, mem, {.entry = entry}, image);
}

// One write of a queue set-up: an entry accessor and the value it writes.
struct setup_step {
  // Each accessor takes the value by pointer, so set_up passes the address of the step's own copy.
  tev_status (*write)(family, u32 asic, u32 q, u32 dir, u32* value);
  u32 value;
};
constexpr setup_step step(tev_status (*write)(family, u32, u32, u32, u32*), u32 value) {
  return {write, value};
}

// Set-up steps run in order; the first that fails ends the set-up with 0x80.
tev_status set_up(family f, u32 asic, u32 q, u32 dir, std::initializer_list<setup_step> steps) {
  // Each step is taken by copy, so &s.value points into that copy. Any nonzero status collapses to
  // the device-access status, the later steps are not run, and the earlier writes stay.
  for (setup_step s : steps)
    if (s.write(f, asic, q, dir, &s.value) != ERR_ASIC_SW_OK) return ERR_ASIC_HW_DEVICE_ACCESS;
  return ERR_ASIC_SW_OK;
}

tev_status write_int_start(family f, u32 asic, u32 q, u32 dir, u32* value) {
  // The internal start is a single slot number, so it is wrapped into a {slot, 0} pair for
  // start_addr.
  u32 slot[2] = {*value, 0};
  return start_addr(f, asic, q, dir, 1, slot, 1);
}
// The internal flag is a template argument, so each adapter has the exact pointer type setup_step
// stores.
template <u32 Internal>
tev_status write_entries(family f, u32 asic, u32 q, u32 dir, u32* value) {
  return num_entries(f, asic, q, dir, Internal, value, 1);
}
template <u32 Internal>
tev_status write_rdptr(family f, u32 asic, u32 q, u32 dir, u32* value) {
  return desc_rdptr(f, asic, q, dir, Internal, value, 1);
}
template <u32 Internal>
tev_status write_wrptr(family f, u32 asic, u32 q, u32 dir, u32* value) {
  return desc_wrptr(f, asic, q, dir, Internal, value, 1);
}
tev_status write_upd_rdptr(family f, u32 asic, u32 q, u32 dir, u32* value) {
  return upd_rdptr(f, asic, q, dir, value, 1);
}
tev_status write_prefetch(family f, u32 asic, u32 q, u32 dir, u32* value) {
  return pre_rdptr(f, asic, q, dir, value, 1);
}
tev_status write_type(family f, u32 asic, u32 q, u32 dir, u32* value) {
  return desc_type(f, asic, q, dir, value, 1);
}
// The out-of-band FIFOs keep their prefetch pointer.
tev_status write_cpu_prefetch(family f, u32 asic, u32 q, u32 dir, u32* value) {
  // For the out-of-band family this step answers OK without any access.
  return f == cpu ? write_prefetch(f, asic, q, dir, value) : ERR_ASIC_SW_OK;
}

// 16-byte descriptors from the FIFO's first slot, every pointer there.
tev_status int_fifo_config(family f, u32 asic, u32 q, u32 dir) {
  // fifo_base(q) is the FIFO's first slot. It becomes the start, the update pointer, the read and
  // write pointers and, for the CPU family only, the prefetch pointer. The size is always
  // kFifoEntries, and writing type 0 clears the queue's type bit.
  const u32 base = fifo_base(q);
  return set_up(f, asic, q, dir,
                {step(write_int_start, base), step(write_upd_rdptr, base),
                 step(write_entries<1>, kFifoEntries), step(write_type, 0), step(write_rdptr<1>, base),
                 step(write_wrptr<1>, base), step(write_cpu_prefetch, base)});
}

// The ring starts empty: every pointer on its first descriptor. The queue's
// local, enable and interrupt bits stay as they are.
tev_status ext_fifo_config(family f, u32 asic, u32 q, u32 dir, u32 entries, u64 bus) {
  // The 64-bit bus address is split into the {low, high} pair start_addr expects.
  u32 start[2] = {static_cast<u32>(bus), static_cast<u32>(bus >> 32)};
  // The start is written outside set_up because it takes two words, but a failure here gives the
  // same device-access status as a failed step.
  if (start_addr(f, asic, q, dir, 0, start, 1) != ERR_ASIC_SW_OK) return ERR_ASIC_HW_DEVICE_ACCESS;
  // The pointers take only the low start bits kept by kRingPtrMask, so a ring whose start has
  // other low bits set does not point exactly at its start.
  const u32 p = start[0] & kRingPtrMask;
  return set_up(f, asic, q, dir,
                {step(write_entries<0>, entries), step(write_type, 0), step(write_rdptr<0>, p),
                 step(write_wrptr<0>, p), step(write_prefetch, p)});
}

// Start, size and both pointers of a queue zeroed; the statuses are not kept.
void zero_queue(family f, u32 asic, u32 q, u32 dir, u32 internal) {
  // Each accessor takes a pointer, so the zeros are held in local arrays.
  u32 start[2] = {0, 0}, zero[3] = {0, 0, 0};
  start_addr(f, asic, q, dir, internal, start, 1);
  num_entries(f, asic, q, dir, internal, &zero[0], 1);
  desc_rdptr(f, asic, q, dir, internal, &zero[1], 1);
  desc_wrptr(f, asic, q, dir, internal, &zero[2], 1);
}

// Every queue of a direction disabled, then zeroed one by one.
void reset_direction(family f, u32 asic, u32 dir, u32 internal) {
  // The whole direction is disabled before any queue is zeroed, so no queue is still enabled while
  // its start, size and pointers are cleared; the status of the disable is dropped as well.
  queue_enable(f, asic, kEveryQueue, dir, 0);
  for (u32 q = 0; q < regs(f, dir).queues; ++q) zero_queue(f, asic, q, dir, internal);
}

// Registers of a direction's interrupts, cleared by writing all ones.
constexpr u16 kCpuInterrupts[] = {
    reg::SpqCpuA2PDescQueueInt,    reg::SpqCpuP2ADescQueueInt,    reg::SpqExceptionInterruptA9,
    reg::SpqExceptionInterruptA10, reg::SpqExceptionInterruptA11, reg::SpqExceptionInterruptB9,
    reg::SpqExceptionInterruptB10, reg::SpqExceptionInterruptB0,  reg::SpqExceptionInterruptCount9,
};
// The out-of-band list has twenty registers against the CPU list's nine, and both are written in
// array order.
constexpr u16 kOobInterrupts[] = {
    reg::SpqOobA2PDescQueueInt,        reg::SpqOobP2ADescQueueInt,        reg::SpqExceptionInterruptA6,
    reg::SpqExceptionInterruptA7,      reg::SpqExceptionInterruptA8,      reg::SpqExceptionInterruptB6,
    reg::SpqExceptionInterruptB7,      reg::SpqExceptionInterruptB8,      reg::SpqExceptionInterruptCount6,
    reg::SpqExceptionInterruptCount7,  reg::SpqExceptionInterruptCount8,  reg::SpqExceptionInterruptA15,
    reg::SpqExceptionInterruptA16,     reg::SpqExceptionInterruptA17,     reg::SpqExceptionInterruptB15,
    reg::SpqExceptionInterruptB16,     reg::SpqExceptionInterruptB17,     reg::SpqExceptionInterruptCount15,
    reg::SpqExceptionInterruptCount16, reg::SpqExceptionInterruptCount17,
};

template <size_t N>
tev_status clear_interrupts(u32 asic, const u16 (&regs)[N]) {
  static constexpr u32 kAllOnes = ~u32{0};
  // on_fail::or_all writes every register even after a failure and or-s their statuses together,
  // while all ones go into each register's first word.
  return each(regs, on_fail::or_all, [asic](u16 r) { return first_word_write(asic, r, {}, kAllOnes); });
}

// Writes a field of a register that has no entries, addressed with the default position.
tev_status field_to(u32 asic, const kel_field_ref& f, u32 value) { return field_write(asic, f, {}, value); }

}  // namespace

// The operations both families have: the family, then its names of them.
#define TEV_SPQ_FAMILY_OPS(F, queue_desc_rdptr_op, queue_desc_wrptr_op, queue_num_entries_op,               \
                           queue_start_addr_op, queue_int_desc_upd_rdptr_op, pre_rdptr_op, queue_enable_op, \
                           queue_local_op, queue_desc_type_op, get_num_free_entries_op, desc_entry_rw_op)   \
  tev_status queue_desc_rdptr_op(u32 asic, u32, u32 q, u32 dir, u32 internal, u32* value, u32 write) {      \
    return desc_rdptr(F, asic, q, dir, internal, value, write);                                             \
  }                                                                                                         \
  tev_status queue_desc_wrptr_op(u32 asic, u32, u32 q, u32 dir, u32 internal, u32* value, u32 write) {      \
    return desc_wrptr(F, asic, q, dir, internal, value, write);                                             \
  }                                                                                                         \
  tev_status queue_num_entries_op(u32 asic, u32, u32 q, u32 dir, u32 internal, u32* value, u32 write) {     \
    return num_entries(F, asic, q, dir, internal, value, write);                                            \
  }                                                                                                         \
  tev_status queue_start_addr_op(u32 asic, u32, u32 q, u32 dir, u32 internal, u32 addr[2], u32 write) {     \
    return start_addr(F, asic, q, dir, internal, addr, write);                                              \
  }                                                                                                         \
  tev_status queue_int_desc_upd_rdptr_op(u32 asic, u32, u32 q, u32 dir, u32* value, u32 write) {            \
    return upd_rdptr(F, asic, q, dir, value, write);                                                        \
  }                                                                                                         \
  tev_status pre_rdptr_op(u32 asic, u32, u32 q, u32 dir, u32, u32* value, u32 write) {                      \
    return pre_rdptr(F, asic, q, dir, value, write);                                                        \
  }                                                                                                         \
  tev_status queue_enable_op(u32 asic, u32, u32 q, u32 dir, u32 enable) {                                   \
    return queue_enable(F, asic, q, dir, enable);                                                           \
  }                                                                                                         \
  tev_status queue_local_op(u32 asic, u32, u32 q, u32 dir, u32 set) {                                       \
    return queue_local(F, asic, q, dir, set);                                                               \
  }                                                                                                         \
  tev_status queue_desc_type_op(u32 asic, u32, u32 q, u32 dir, u32* value, u32 write) {                     \
    return desc_type(F, asic, q, dir, value, write);                                                        \
  }                                                                                                         \
  tev_status get_num_free_entries_op(u32 asic, u32, u32 q, u32 dir, u32 short_desc, u32 entries,            \
                                     u32 internal, u32* free_entries) {                                     \
    return ::free_entries(F, asic, q, dir, short_desc, entries, internal, free_entries);                    \
  }                                                                                                         \
  tev_status desc_entry_rw_op(u32 asic, u32, u32 slot, u32 dir, u32 image[4], u32 write) {                  \
    return desc_entry_rw(F, asic, slot, dir, image, write);                                                 \
  }

extern "C" {

// Each family gets eleven C entry points. Every one drops its unnamed second argument and passes
// its family to the shared helper, and free_entries is called as ::free_entries because the
// macro's parameter of that name hides it.
TEV_SPQ_FAMILY_OPS(cpu, tev_spq_cpu_queue_desc_rdptr, tev_spq_cpu_queue_desc_wrptr,
                   tev_spq_cpu_queue_num_entries, tev_spq_cpu_queue_start_addr,
                   tev_spq_cpu_queue_int_desc_upd_rdptr, tev_spq_cpu_pre_rdptr, tev_spq_cpu_queue_enable,
                   tev_spq_cpu_queue_local, tev_spq_cpu_queue_desc_type, tev_spq_cpu_get_num_free_entries,
                   tev_spq_cpu_desc_entry_rw)
TEV_SPQ_FAMILY_OPS(oob, tev_spq_oob_queue_desc_rdptr, tev_spq_oob_queue_desc_wrptr,
                   tev_spq_oob_queue_num_entries, tev_spq_oob_queue_start_addr,
                   tev_spq_oob_queue_int_desc_upd_rdptr, tev_spq_oob_pre_rdptr, tev_spq_oob_queue_enable,
                   tev_spq_oob_queue_local, tev_spq_oob_queue_desc_type, tev_spq_oob_get_num_free_entries,
                   tev_spq_oob_desc_entry_rw)

// ---- CPU queues ----

tev_status tev_spq_cpu_queue_scratch(u32 asic, u32, u32, u32, u32, u32* value, u32 write) {
  // The scratch register is reached as entry 0 of entry_rw and ignores the four arguments in
  // between.
  return entry_rw(asic, reg::SpqScratch, 0, value, write);
}
tev_status tev_spq_cpu_loopback_enable(u32 asic, u32, u32 value) {
  return field_to(asic, fld::SpqCpuA2PXfrControl_engineLoopback, value);
}
tev_status tev_spq_cpu_eop_sop_enable(u32 asic, u32, u32 value) {
  return field_to(asic, fld::SpqCpuP2AXfrControl_eopSopIdleClk, value);
}
tev_status tev_spq_cpu_dump_exception_reg(u32 asic, u32 core, const char* reg_name, char** text) {
  // The core is narrowed to 8 bits; the register is printed for every instance and entry, and the
  // text comes back through *text.
  return asic_debug_reg_fields_print(asic, static_cast<u8>(core), 0, kAllInst, kAllEntries, reg_name, 1,
                                     text);
}
u32 tev_spq_int_get_num_entries(void) { return kFifoEntries; }
// The host's view of a FIFO base is the queue number shifted by kFifoSlotShift.
u64 tev_spq_int_get_base_addr(u32 q) { return u64{q} << kFifoSlotShift; }
tev_status tev_spq_int_fifo_config(u32 asic, u32, u32 q, u32 dir) {
  return int_fifo_config(cpu, asic, q, dir);
}
tev_status tev_spq_ext_fifo_config(u32 asic, u32, u32 q, u32 dir, u32 entries, u64 start) {
  return ext_fifo_config(cpu, asic, q, dir, entries, start);
}

// Inject queues 1 to 4 keep running through the reset, with their rings.
tev_status tev_spq_cpu_fifos_reset(u32 asic, u32, u32 internal) {
  // Only CPU P2A queues 1 to 4 are spared; every A2P queue is reset. The statuses of all these
  // writes are dropped, and the call always answers OK.
  constexpr u32 kKeptFirst = 1, kKeptLast = 4;
  reset_direction(cpu, asic, a2p, internal);
  for (u32 q = 0; q < regs(cpu, p2a).queues; ++q) {
    if (q >= kKeptFirst && q <= kKeptLast) continue;
    // Queues are disabled one at a time here rather than with kEveryQueue, so the spared queues
    // keep their enable bits.
    queue_enable(cpu, asic, q, p2a, 0);
    zero_queue(cpu, asic, q, p2a, internal);
  }
  return ERR_ASIC_SW_OK;
}
tev_status tev_spq_cpu_clear_intr_reg(u32 asic) { return clear_interrupts(asic, kCpuInterrupts); }

tev_status tev_esm_cpu_buffer_size_wr(u32 asic, u32 core, u32 q, u32 size) {
  // The egress scheduler call gives no status back here, so this always answers OK.
  tev_dp_esm_set_cpu_buffer_size(asic, core, q, size);
  return ERR_ASIC_SW_OK;
}
tev_status tev_esm_cpu_mtu_size_wr(u32 asic, u32 core, u32 q, u32 mtu) {
  tev_dp_esm_set_cpu_mtu_size(asic, core, q, mtu);
  return ERR_ASIC_SW_OK;
}
tev_status tev_esm_cpu_credit_wr(u32 asic, u32 core, u32 q, u32 credits) {
  // The queue number is narrowed to 8 bits, so queue 256 would be sent as 0.
  const esm_cpu_credit_update update{kCreditSetOpcode, static_cast<u8>(q), credits};
  tev_dp_esm_update_cpu_credits(asic, core, &update);
  return ERR_ASIC_SW_OK;
}

// ---- Out-of-band queues ----

tev_status tev_spq_oob_loopback_enable(u32 asic, u32, u32 value) {
  return field_to(asic, fld::SpqOobA2PXfrControl_engineLoopback, value);
}
tev_status tev_spq_oob_eop_sop_enable(u32 asic, u32, u32 value) {
  return field_to(asic, fld::SpqOobP2AXfrControl_eopSopIdleClk, value);
}
u32 tev_spq_oob_int_get_num_entries(void) { return kFifoEntries; }
u64 tev_spq_oob_int_get_base_addr(u32 q) { return u64{q} << kFifoSlotShift; }
tev_status tev_spq_oob_int_fifo_config(u32 asic, u32, u32 q, u32 dir) {
  return int_fifo_config(oob, asic, q, dir);
}
tev_status tev_spq_oob_ext_fifo_config(u32 asic, u32, u32 q, u32 dir, u32 entries, u64 start) {
  return ext_fifo_config(oob, asic, q, dir, entries, start);
}
tev_status tev_spq_oob_fifos_reset(u32 asic, u32, u32 internal) {
  // Unlike the CPU reset, both out-of-band directions are fully disabled and zeroed.
  reset_direction(oob, asic, a2p, internal);
  reset_direction(oob, asic, p2a, internal);
  return ERR_ASIC_SW_OK;
}
tev_status tev_spq_oob_clear_intr_reg(u32 asic) { return clear_interrupts(asic, kOobInterrupts); }
tev_status tev_spq_oob_clear_desc_mem(u32 asic, u32) {
  // Both descriptor memories are cleared whole; the second write is made even if the first fails,
  // and their statuses are or-ed.
  return reg_write(asic, regs(oob, a2p).desc_mem, kEveryEntry, zero_image.w) |
         reg_write(asic, regs(oob, p2a).desc_mem, kEveryEntry, zero_image.w);
}

tev_status tev_spq_oob_xfrcontrol_descopmode(u32 asic, u32, u32 dir) {
  const kel_field_ref mode[] = {fld::SpqOobA2PXfrControl_descOpMode, fld::SpqOobP2AXfrControl_descOpMode};
  // The array holds the A2P field first and is indexed by direction_of(dir); both fields take the
  // same mode.
  return field_to(asic, mode[direction_of(dir)], kOobDescOpMode);
}

tev_status tev_spq_oob_ingress_shaper_rw(u32 asic, u32, u32* max_credit, u32* rate, u32 write) {
  // Both pointers are checked even for a write, because a write also reads its values from them.
  if (!max_credit || !rate) return ERR_ASIC_SW_NULL_PARAM;
  const u16 shaper = reg::SpqOobP2AIngressShaper;
  if (write) {
    const field_value fields[] = {{fld::SpqOobP2AIngressShaper_maxCredit, *max_credit},
                                  {fld::SpqOobP2AIngressShaper_rate, *rate}};
    // The register is built from a zero image, so any shaper field besides these two is written as
    // 0, and on_fail::stop ends at the first failed field.
    return write_from_zero(asic, shaper, {}, fields, on_fail::stop);
  }
  u32 img[regwords::SpqOobP2AIngressShaper] = {};
  u32 credit = 0, r = 0;
  // The image is read once, and both fields are taken from that one copy.
  tev_status st = reg_read(asic, shaper, {}, img);
  if (st == ERR_ASIC_SW_OK)
    st = field_get(asic, fld::SpqOobP2AIngressShaper_maxCredit, img, &credit) |
         field_get(asic, fld::SpqOobP2AIngressShaper_rate, img, &r);
  if (st != ERR_ASIC_SW_OK) return st;
  *max_credit = credit;
  *rate = r;
  return ERR_ASIC_SW_OK;
}

tev_status tev_get_oob_a2p_fifo_stall_status(u32 asic, u32, u8* stalled) {
  if (!stalled) return ERR_ASIC_SW_NULL_PARAM;
  *stalled = 0;
  u8 stall = 0;
  const tev_status st = field_read(asic, fld::SpqOobA2PTxFifoStatus_stall, {}, &stall);
  // Any nonzero stall field becomes exactly 1.
  if (st == ERR_ASIC_SW_OK && stall) *stalled = 1;
  return st;
}

tev_status tev_get_oob_a2p_queue_enable(u32 asic, u32, u32* mask) {
  if (!mask) return ERR_ASIC_SW_NULL_PARAM;
  *mask = 0;
  u32 word = 0;
  // This is the same enable word queue_enable modifies, returned whole: one bit per queue as set
  // by queue_mask; on failure *mask stays 0.
  if (tev_status st = first_word_read(asic, regs(oob, a2p).ext.enable.reg, {}, &word)) return st;
  *mask = word;
  return ERR_ASIC_SW_OK;
}

tev_status tev_all_spq_oob_queues_enable(u32 enable) {
  return tev::for_every_asic([enable](u32 asic) {
    u8 cores = 0;
    // A failed core count is kept in st and or-ed with the rest, and the loop runs for whatever
    // count was left.
    tev_status st = tev_get_asic_num_cores(asic, &cores);
    for (u32 core = 0; core < cores; ++core)
      st |= tev_spq_oob_queue_enable(asic, core, kEveryQueue, a2p, enable) |
            tev_spq_oob_queue_enable(asic, core, kEveryQueue, p2a, enable);
    return st;
  });
}

// Host threads change the count concurrently: an atomic read-modify-write
// with full barriers on both sides, as the increment makes.
tev_status tev_oob_decrement_processing_workers(void) {
  __atomic_thread_fence(__ATOMIC_SEQ_CST);
  // The previous count is not used, and the call always answers OK.
  __atomic_fetch_sub(&oob_worker_count, 1, __ATOMIC_SEQ_CST);
  __atomic_thread_fence(__ATOMIC_SEQ_CST);
  return ERR_ASIC_SW_OK;
}

}  // extern "C"
