// CPU and out-of-band descriptor queues: entry accessors, queue bit rule,
// free entries, FIFO and ring set-ups, resets, interrupt clears, the
// out-of-band extras and the worker count.
#include <thread>

#include "selva.h"
#include "spq_fixture.h"

namespace {

using namespace spq_test;

using SpqQueues = SpqTest;

// For each family, direction and accessor, the last queue's register takes the written value and
// returns a poked one. The internal flag alone picks between the internal and external register
// for rdptr, wrptr and num_entries.
TEST_F(SpqQueues, EntryAccessorsReachTheQueueEntryOfTheirRegister) {
  struct row {
    const char* op;
    rw_fn fn;
    u32 internal;
    // Member pointer into family_regs, so one row names its register for either direction through
    // fam.dir[dir].*reg.
    u16 family_regs::*reg;
  };
  for (const family& fam : kFamilies) {
    const row rows[] = {{"rdptr int", fam.rdptr, 1, &family_regs::int_rd},
                        {"rdptr ext", fam.rdptr, 0, &family_regs::ext_rd},
                        {"wrptr int", fam.wrptr, 1, &family_regs::int_wr},
                        {"wrptr ext", fam.wrptr, 0, &family_regs::ext_wr},
                        {"entries int", fam.num_entries, 1, &family_regs::int_num},
                        {"entries ext", fam.num_entries, 0, &family_regs::ext_num},
                        {"prefetch", fam.pre_rdptr, 1, &family_regs::prefetch}};
    for (u32 dir : {0u, 1u}) {
      // Uses the last valid queue, so an accessor that ignores the queue or misplaces the bound
      // misses the register.
      const u32 q = fam.dir[dir].queues - 1;
      for (const row& r : rows) {
        const u16 reg_id = fam.dir[dir].*r.reg;
        u32 v = 0x1A5;
        EXPECT_EQ(r.fn(0, 0, q, dir, r.internal, &v, 1), ERR_ASIC_SW_OK) << fam.name << " " << r.op;
        EXPECT_EQ(word(reg_id, q), 0x1A5u) << fam.name << " " << r.op << " dir " << dir;
        // poke goes around the driver, so the following read must really come from the register.
        poke(reg_id, q, 0, 0x77);
        EXPECT_EQ(r.fn(0, 0, q, dir, r.internal, &v, 0), ERR_ASIC_SW_OK);
        EXPECT_EQ(v, 0x77u) << fam.name << " " << r.op;
        EXPECT_EQ(r.fn(0, 0, q, dir, r.internal, nullptr, 1), ERR_ASIC_SW_NULL_PARAM);
      }
      u32 v = 0x2C0;
      // The read-pointer update has its own operation, without the internal flag, and lands in
      // int_upd.
      EXPECT_EQ(fam.upd_rdptr(0, 0, q, dir, &v, 1), ERR_ASIC_SW_OK);
      EXPECT_EQ(word(fam.dir[dir].int_upd, q), 0x2C0u) << fam.name;
    }
  }
}

// The queue count itself, 0xFFFF and descriptor index 0x1FFFE are refused as out of bound before
// any field write. The empty simulator shows nothing was stored.
TEST_F(SpqQueues, QueueNumbersPastTheTableAreRefusedAndTheWildcardWritesNothing) {
  for (const family& fam : kFamilies) {
    u32 v = 5;
    // Reset per family, so the write-call count covers only this family's calls.
    kelfault::reset();
    EXPECT_EQ(fam.rdptr(0, 0, fam.dir[0].queues, 0, 0, &v, 1), ERR_ASIC_SW_PARAM_OUT_OF_BOUND) << fam.name;
    EXPECT_EQ(fam.wrptr(0, 0, 0xFFFF, 0, 1, &v, 1), ERR_ASIC_SW_PARAM_OUT_OF_BOUND) << fam.name;
    u32 addr[2] = {1, 2};
    EXPECT_EQ(fam.start_addr(0, 0, 0xFFFF, 1, 0, addr, 1), ERR_ASIC_SW_PARAM_OUT_OF_BOUND) << fam.name;
    u32 image[4] = {1, 2, 3, 4};
    EXPECT_EQ(fam.desc_entry(0, 0, 0x1FFFE, 0, image, 1), ERR_ASIC_SW_PARAM_OUT_OF_BOUND) << fam.name;
    EXPECT_EQ(kelfault::calls("asic_reg_field_write"), 0u);
    EXPECT_TRUE(zemsim_test::words().empty()) << fam.name;
  }
}

// The external start is an address spread over words 0 and 1 of the entry. The internal start is
// one slot word.
TEST_F(SpqQueues, StartAddressInternalAsSlotExternalAsFortyBitBusAddress) {
  for (const family& fam : kFamilies) {
    for (u32 dir : {0u, 1u}) {
      const family_regs& r = fam.dir[dir];
      u32 addr[2] = {0x87654321, 0x9A};
      EXPECT_EQ(fam.start_addr(0, 0, 1, dir, 0, addr, 1), ERR_ASIC_SW_OK);
      EXPECT_EQ(start_of(r.ext_start, 1), 0x9A87654321u) << fam.name;
      u32 back[2] = {0, 0};
      EXPECT_EQ(fam.start_addr(0, 0, 1, dir, 0, back, 0), ERR_ASIC_SW_OK);
      EXPECT_EQ(back[0], 0x87654321u);
      EXPECT_EQ(back[1], 0x9Au);

      // The second element, 7, is not stored. A later read clears it to 0 even when the buffer
      // held 0xEE.
      u32 slot[2] = {0x40, 7};
      EXPECT_EQ(fam.start_addr(0, 0, 1, dir, 1, slot, 1), ERR_ASIC_SW_OK);
      EXPECT_EQ(word(r.int_start, 1), 0x40u) << fam.name;
      u32 read[2] = {0, 0xEE};
      EXPECT_EQ(fam.start_addr(0, 0, 1, dir, 1, read, 0), ERR_ASIC_SW_OK);
      EXPECT_EQ(read[0], 0x40u);
      EXPECT_EQ(read[1], 0u) << "an internal start has no high word";
      EXPECT_EQ(fam.start_addr(0, 0, 1, dir, 1, nullptr, 0), ERR_ASIC_SW_NULL_PARAM);
    }
  }
}

// Descriptor index 7 lands in the four words of memory entry 3, and index 6 reads back the same
// words, so indexes 2n and 2n+1 share entry n.
TEST_F(SpqQueues, DescriptorEntryIsTheSlotPairOfItsMemory) {
  for (const family& fam : kFamilies) {
    for (u32 dir : {0u, 1u}) {
      const u16 mem = fam.dir[dir].mem;
      u32 image[4] = {0x11, 0x22, 0x33, 0x44};
      EXPECT_EQ(fam.desc_entry(0, 0, 7, dir, image, 1), ERR_ASIC_SW_OK);
      for (u32 w = 0; w < 4; ++w) EXPECT_EQ(word(mem, 3, w), image[w]) << fam.name << " word " << w;
      u32 back[4] = {};
      EXPECT_EQ(fam.desc_entry(0, 0, 6, dir, back, 0), ERR_ASIC_SW_OK);
      EXPECT_EQ(std::vector<u32>(back, back + 4), std::vector<u32>(image, image + 4));
      EXPECT_EQ(fam.desc_entry(0, 0, 6, dir, nullptr, 0), ERR_ASIC_SW_NULL_PARAM);
    }
  }
}

// Queue 0xFFFFFFFF sets or clears all 32 bits, and queue 31 sets the top bit (0x1 becomes
// 0x80000001). Clearing queue 2 takes 0xF to 0xB, while queues 32 and 40 change nothing.
TEST_F(SpqQueues, QueueBitRuleOfEnableAndLocal) {
  const struct {
    u32 before, queue, on, after;
  } rows[] = {{0x00000000, 0xFFFFFFFF, 1, 0xFFFFFFFF}, {0x12345678, 0xFFFFFFFF, 0, 0},
              {0x00000001, 31, 1, 0x80000001},         {0x0000000F, 2, 0, 0x0000000B},
              {0x0000000F, 40, 1, 0x0000000F},         {0x0000000F, 32, 0, 0x0000000F}};
  for (const family& fam : kFamilies) {
    for (u32 dir : {0u, 1u}) {
      for (const auto& r : rows) {
        for (auto [fn, reg_id] :
             {std::pair{fam.enable, fam.dir[dir].enable}, std::pair{fam.local, fam.dir[dir].local}}) {
          poke(reg_id, 0, 0, r.before);
          // Reset after the poke, so the count covers only the call under test.
          kelfault::reset();
          EXPECT_EQ(fn(0, 0, r.queue, dir, r.on), ERR_ASIC_SW_OK);
          EXPECT_EQ(word(reg_id), r.after) << fam.name << " dir " << dir << " queue " << r.queue;
          EXPECT_EQ(kelfault::calls("asic_reg_write", reg_id), 1u) << "written back whatever the queue";
        }
      }
    }
  }
}

// Enable is a read-modify-write. When the read fails, its error is returned and no write follows,
// so the other queues' bits survive.
TEST_F(SpqQueues, FailedReadOfAQueueBitRegisterWritesNothing) {
  for (const family& fam : kFamilies) {
    poke(fam.dir[1].enable, 0, 0, 0x3);
    kelfault::reset();
    kelfault::fail_nth("asic_reg_read", fam.dir[1].enable, 1, ERR_ASIC_HW_DEVICE_ACCESS);
    EXPECT_EQ(fam.enable(0, 0, 0, 1, 0), ERR_ASIC_HW_DEVICE_ACCESS) << fam.name;
    EXPECT_EQ(word(fam.dir[1].enable), 0x3u) << "the other queues keep their enables";
    EXPECT_TRUE(written().empty());
  }
}

// Enabling an out-of-band punt queue copies the resulting enable word into the punt interrupt
// mask. The preset mask 0x1 becomes 0x4, not 0x5.
TEST_F(SpqQueues, OutOfBandPuntEnableAlsoUnmasksTheInterrupt) {
  const family& oob = kFamilies[1];
  poke(reg::SpqOobA2PDescQueueIntMask, 0, 0, 0x1);
  poke(reg::SpqOobP2ADescQueueIntMask, 0, 0, 0x0);
  EXPECT_EQ(tev_spq_oob_queue_enable(0, 0, 2, 0, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(word(oob.dir[0].enable), 0x4u);
  EXPECT_EQ(word(reg::SpqOobA2PDescQueueIntMask), 0x4u) << "the mask becomes the enables";
  EXPECT_EQ(tev_spq_oob_queue_enable(0, 0, 1, 1, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(word(reg::SpqOobP2ADescQueueIntMask), 0u) << "inject queues leave their mask";
  // Both writes are made and reported.
  kelfault::fail_nth("asic_reg_write", oob.dir[0].enable, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  // The enable register still holds 0x4 after its failed write, yet the mask receives the computed
  // 0x4|0x1 = 0x5. The mask is therefore written from the new value, not from the register.
  EXPECT_EQ(tev_spq_oob_queue_enable(0, 0, 0, 0, 1), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(word(reg::SpqOobA2PDescQueueIntMask), 0x5u);
  // The CPU family has no such link.
  poke(reg::SpqCpuA2PDescQueueIntMask, 0, 0, 0);
  EXPECT_EQ(tev_spq_cpu_queue_enable(0, 0, 3, 0, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(word(reg::SpqCpuA2PDescQueueIntMask), 0u);
}

// A read returns the queue's bit masked in place (0x20 for queue 5, 0x80000000 for queue 31), not
// shifted to 0 or 1. Queue 32 reads 0 and changes nothing. Unlike enable, the all-ones queue with
// value 1 leaves the register at 0.
TEST_F(SpqQueues, DescriptorTypeBitInPlace) {
  const struct {
    u32 before, queue;
    u32 read;
    u32 write, after;
  } rows[] = {{0x20, 5, 0x20, 0, 0x00},
              {0x00, 5, 0, 1, 0x20},
              {0xFFFFFFFF, 31, 0x80000000, 0, 0x7FFFFFFF},
              {0xFFFFFFFF, 32, 0, 0, 0xFFFFFFFF},
              {0x0, 0xFFFFFFFF, 0, 1, 0x0}};
  for (const family& fam : kFamilies) {
    // Only the punt direction's type register is checked.
    const u16 type = fam.dir[0].type;
    for (const auto& r : rows) {
      poke(type, 0, 0, r.before);
      u32 v = 0xAB;
      EXPECT_EQ(fam.desc_type(0, 0, r.queue, 0, &v, 0), ERR_ASIC_SW_OK);
      EXPECT_EQ(v, r.read) << fam.name << " queue " << r.queue;
      v = r.write;
      EXPECT_EQ(fam.desc_type(0, 0, r.queue, 0, &v, 1), ERR_ASIC_SW_OK);
      EXPECT_EQ(word(type), r.after) << fam.name << " queue " << r.queue;
    }
    EXPECT_EQ(fam.desc_type(0, 0, 0, 0, nullptr, 0), ERR_ASIC_SW_NULL_PARAM);
  }
}

// Each row fits free = entries - used - 1, where used is the read-to-write gap in descriptors
// taken modulo the ring. External pointers count bytes, so a gap of 0x100/16 or 0x80/8 gives 16
// used and 64-16-1 = 47 free. Internal pointers count slots: 0x60 to 0x68 is 4 descriptors and 11
// free. With the writer 8 slots behind, 16-8 = 8 are used and 7 free. Zero entries gives 0.
TEST_F(SpqQueues, FreeEntriesKeepOneEntryEmpty) {
  const struct {
    u32 short_desc, internal, entries, rd, wr, free;
  } rows[] = {
      {0, 0, 64, 0x1000, 0x1000, 63},  // empty ring
      {0, 0, 64, 0x1010, 0x1000, 0},   // write pointer one descriptor behind the read pointer: full
      {0, 0, 0, 0x1000, 0x1000, 0},    // no ring
      {0, 0, 64, 0x1000, 0x1100, 47},  // 16 descriptors in use
      {1, 0, 64, 0x1000, 0x1080, 47},  // 8-byte descriptors
      {0, 1, 16, 0x60, 0x68, 11},      // internal: 2 slots per descriptor
      {1, 1, 16, 0x68, 0x60, 7},       // internal, 8-byte descriptors, write pointer behind
  };
  for (const family& fam : kFamilies) {
    for (const auto& r : rows) {
      const family_regs& regs = fam.dir[1];
      // Queue 1 of the inject direction. The internal flag picks which pointer pair the driver
      // must read.
      poke(r.internal ? regs.int_rd : regs.ext_rd, 1, 0, r.rd);
      poke(r.internal ? regs.int_wr : regs.ext_wr, 1, 0, r.wr);
      u32 free = 0xDEAD;
      EXPECT_EQ(fam.free_entries(0, 0, 1, 1, r.short_desc, r.entries, r.internal, &free), ERR_ASIC_SW_OK);
      EXPECT_EQ(free, r.free) << fam.name << " rd " << r.rd << " wr " << r.wr << " entries " << r.entries;
    }
  }
}

// A failed pointer read is reported as a device error whatever its own code (here out of bound),
// and the output is set to 0.
TEST_F(SpqQueues, FreeEntriesFailedPointerReadIsADeviceError) {
  for (const family& fam : kFamilies) {
    for (u16 reg_id : {fam.dir[0].ext_rd, fam.dir[0].ext_wr}) {
      kelfault::reset();
      kelfault::fail_nth("asic_reg_read", reg_id, 1, ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
      u32 free = 0xDEAD;
      EXPECT_EQ(fam.free_entries(0, 0, 0, 0, 0, 64, 0, &free), ERR_ASIC_HW_DEVICE_ACCESS) << fam.name;
      EXPECT_EQ(free, 0u);
    }
    EXPECT_EQ(fam.free_entries(0, 0, 0, 0, 0, 64, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
  }
}

TEST_F(SpqQueues, InternalFifoSetUp) {
  for (const family& fam : kFamilies) {
    for (u32 dir : {0u, 1u}) {
      const family_regs& r = fam.dir[dir];
      // base = q << 5, so each queue owns 32 slots, 16 entries of 2 slots. For CPU queue 31 that
      // is 992, matching tev_spq_int_get_base_addr(31).
      const u32 q = r.queues - 1, base = q << 5;
      poke(r.type, 0, 0, 0xFFFFFFFF);
      poke(r.prefetch, q, 0, 0x1234);
      EXPECT_EQ(fam.int_fifo(0, 0, q, dir), ERR_ASIC_SW_OK) << fam.name;
      EXPECT_EQ(word(r.int_start, q), base);
      EXPECT_EQ(word(r.int_upd, q), base);
      EXPECT_EQ(word(r.int_num, q), 16u);
      EXPECT_EQ(word(r.int_rd, q), base);
      EXPECT_EQ(word(r.int_wr, q), base);
      EXPECT_EQ(word(r.type), ~(1u << q)) << "16-byte descriptors";
      // Only the CPU FIFOs move their prefetch pointer along.
      EXPECT_EQ(word(r.prefetch, q), fam.name == std::string("cpu") ? base : 0x1234u) << fam.name;
    }
  }
}

// Internal set-up writes start, update pointer and entry count in that order. The failed third
// write ends the run and still shows in written(), and the injected code comes back as a device
// error.
TEST_F(SpqQueues, SetUpStopsAtTheFirstFailedStepWithADeviceError) {
  for (const family& fam : kFamilies) {
    const family_regs& r = fam.dir[0];
    kelfault::reset();
    kelfault::fail_nth("asic_reg_write", r.int_num, 1, ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
    EXPECT_EQ(fam.int_fifo(0, 0, 1, 0), ERR_ASIC_HW_DEVICE_ACCESS) << fam.name;
    EXPECT_EQ(written(), (std::vector<u16>{r.int_start, r.int_upd, r.int_num})) << fam.name;

    kelfault::reset();
    kelfault::fail_nth("asic_reg_read", r.type, 1, ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
    // External set-up writes its entry count before reading the type register, so a failed type
    // read leaves only that one write.
    EXPECT_EQ(fam.ext_fifo(0, 0, 1, 0, 64, 0x41001000), ERR_ASIC_HW_DEVICE_ACCESS) << fam.name;
    EXPECT_EQ(written(), (std::vector<u16>{r.ext_num})) << fam.name;
  }
}

// A 256-entry ring at 0x5A87654321 gets its start split over two words. Its read, write and
// prefetch pointers get 0x14321, the start's low 17 bits, so the ring begins empty. Only queue 1's
// type bit is cleared (0x3 becomes 0x1), and enable and local stay as they were.
TEST_F(SpqQueues, ExternalRingSetUpStartsEmptyAndLeavesTheQueueBits) {
  for (const family& fam : kFamilies) {
    for (u32 dir : {0u, 1u}) {
      const family_regs& r = fam.dir[dir];
      poke(r.enable, 0, 0, 0x3);
      poke(r.local, 0, 0, 0x3);
      poke(r.type, 0, 0, 0x3);
      EXPECT_EQ(fam.ext_fifo(0, 0, 1, dir, 256, 0x5A'8765'4321), ERR_ASIC_SW_OK) << fam.name;
      EXPECT_EQ(start_of(r.ext_start, 1), 0x5A87654321u);
      EXPECT_EQ(word(r.ext_num, 1), 256u);
      for (u16 p : {r.ext_rd, r.ext_wr, r.prefetch}) EXPECT_EQ(word(p, 1), 0x14321u) << fam.name;
      EXPECT_EQ(word(r.type), 0x1u) << "16-byte descriptors";
      EXPECT_EQ(word(r.enable), 0x3u);
      EXPECT_EQ(word(r.local), 0x3u);
    }
  }
}

// Each queue's external registers and internal start are preset to 0x100+q. Reset clears every
// punt enable and every inject enable except queues 1-4 (0b11110). It zeroes start, read and write
// pointers of every queue not kept.
TEST_F(SpqQueues, CpuResetLeavesInjectQueuesOneToFourRunning) {
  const family& cpu = kFamilies[0];
  for (u32 dir : {0u, 1u}) {
    const family_regs& r = cpu.dir[dir];
    poke(r.enable, 0, 0, dir == 0 ? 0xFFFFFFFF : 0xFFFF);
    for (u32 q = 0; q < r.queues; ++q)
      for (u16 reg_id : {r.ext_start, r.ext_num, r.ext_rd, r.ext_wr, r.int_start})
        poke(reg_id, q, 0, 0x100 + q);
  }
  // Every write to the punt entry count fails, so those counts keep their preset values, and the
  // reset still returns OK.
  kelfault::fail_always("asic_reg_write", reg::SpqCpuA2PExtDescNumEntries, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_spq_cpu_fifos_reset(0, 0, 0), ERR_ASIC_SW_OK) << "failures are not reported";
  EXPECT_EQ(word(reg::SpqCpuA2PDescQueueEnable), 0u);
  EXPECT_EQ(word(reg::SpqCpuP2ADescQueueEnable), 0b11110u);
  for (u32 dir : {0u, 1u}) {
    const family_regs& r = cpu.dir[dir];
    for (u32 q = 0; q < r.queues; ++q) {
      // Mirrors the inject enable mask 0b11110 that the reset leaves.
      const bool kept = dir == 1 && q >= 1 && q <= 4;
      const u32 zeroed = kept ? 0x100 + q : 0;
      EXPECT_EQ(start_of(r.ext_start, q), zeroed) << dir << "/" << q;
      EXPECT_EQ(word(r.ext_rd, q), zeroed) << dir << "/" << q;
      EXPECT_EQ(word(r.ext_wr, q), zeroed) << dir << "/" << q;
      EXPECT_EQ(word(r.ext_num, q), dir == 0 || kept ? 0x100 + q : 0) << dir << "/" << q;
      EXPECT_EQ(word(r.int_start, q), 0x100 + q) << "the internal registers are not the ones asked for";
    }
  }
}

// The expected order is punt enable, punt mask, then each punt queue's internal start, count, read
// and write in queue order. The inject enable and its two queues follow the same way.
TEST_F(SpqQueues, OutOfBandResetZeroesEveryQueueInOrder) {
  const family& oob = kFamilies[1];
  poke(reg::SpqOobA2PDescQueueIntMask, 0, 0, 0xF);
  poke(reg::SpqOobA2PDescQueueEnable, 0, 0, 0xF);
  poke(reg::SpqOobP2ADescQueueEnable, 0, 0, 0x3);
  EXPECT_EQ(tev_spq_oob_fifos_reset(0, 0, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(word(reg::SpqOobA2PDescQueueIntMask), 0u);
  std::vector<u16> expected{reg::SpqOobA2PDescQueueEnable, reg::SpqOobA2PDescQueueIntMask};
  for (u32 dir : {0u, 1u}) {
    if (dir == 1) expected.push_back(reg::SpqOobP2ADescQueueEnable);
    const family_regs& r = oob.dir[dir];
    for (u32 q = 0; q < r.queues; ++q)
      expected.insert(expected.end(), {r.int_start, r.int_num, r.int_rd, r.int_wr});
  }
  EXPECT_EQ(written(), expected);
  EXPECT_TRUE(zemsim_test::words().empty()) << "every word written is 0";
}

// Each register receives all ones in the listed order. A failure on the second is returned, the
// later ones are still written, and written() lists the failed attempt too.
TEST_F(SpqQueues, InterruptClearsWriteAllOnesInOrder) {
  const struct {
    tev_status (*clear)(u32);
    std::vector<u16> regs;
  } rows[] = {
      {tev_spq_cpu_clear_intr_reg,
       {reg::SpqCpuA2PDescQueueInt, reg::SpqCpuP2ADescQueueInt, reg::SpqExceptionInterruptA9,
        reg::SpqExceptionInterruptA10, reg::SpqExceptionInterruptA11, reg::SpqExceptionInterruptB9,
        reg::SpqExceptionInterruptB10, reg::SpqExceptionInterruptB0, reg::SpqExceptionInterruptCount9}},
      {tev_spq_oob_clear_intr_reg, {reg::SpqOobA2PDescQueueInt,        reg::SpqOobP2ADescQueueInt,
                                    reg::SpqExceptionInterruptA6,      reg::SpqExceptionInterruptA7,
                                    reg::SpqExceptionInterruptA8,      reg::SpqExceptionInterruptB6,
                                    reg::SpqExceptionInterruptB7,      reg::SpqExceptionInterruptB8,
                                    reg::SpqExceptionInterruptCount6,  reg::SpqExceptionInterruptCount7,
                                    reg::SpqExceptionInterruptCount8,  reg::SpqExceptionInterruptA15,
                                    reg::SpqExceptionInterruptA16,     reg::SpqExceptionInterruptA17,
                                    reg::SpqExceptionInterruptB15,     reg::SpqExceptionInterruptB16,
                                    reg::SpqExceptionInterruptB17,     reg::SpqExceptionInterruptCount15,
                                    reg::SpqExceptionInterruptCount16, reg::SpqExceptionInterruptCount17}},
  };
  for (const auto& r : rows) {
    kelfault::reset();
    zemsim_test::reset();
    kelfault::fail_nth("asic_reg_write", r.regs[1], 1, ERR_ASIC_HW_DEVICE_ACCESS);
    EXPECT_EQ(r.clear(0), ERR_ASIC_HW_DEVICE_ACCESS) << "a failure is reported, the rest still cleared";
    EXPECT_EQ(written(), r.regs);
    for (u16 reg_id : r.regs) {
      // The register whose write failed is skipped because it keeps its old contents.
      if (reg_id == r.regs[1]) continue;
      EXPECT_EQ(word(reg_id), 0xFFFFFFFFu) << geometry(reg_id).name;
    }
  }
}

TEST_F(SpqQueues, DescriptorMemoryClears) {
  for (u16 mem : {reg::SpqOobA2PTxDescMem, reg::SpqOobP2ARxDescMem, reg::SpqCpuA2PTxDescMem}) poison(mem);
  // The CPU clear leaves the CPU punt memory poisoned; the out-of-band clear zeroes both of its
  // memories.
  EXPECT_EQ(tev_spq_cpu_clear_desc_mem(0, 0), ERR_ASIC_SW_OK);
  EXPECT_TRUE(still_poisoned(reg::SpqCpuA2PTxDescMem)) << "the CPU memories are not the driver's to clear";
  EXPECT_EQ(tev_spq_oob_clear_desc_mem(0, 0), ERR_ASIC_SW_OK);
  EXPECT_TRUE(corners_hold(reg::SpqOobA2PTxDescMem, 0));
  EXPECT_TRUE(corners_hold(reg::SpqOobP2ARxDescMem, 0));
}

// descopmode with argument 0 sets the punt field and with 7 the inject field, each to 2 whatever
// the argument. eop/sop accepts 9 and refuses 16, so its field is 4 bits wide.
TEST_F(SpqQueues, TransferControlFields) {
  const struct {
    const char* op;
    tev_status (*fn)(u32, u32, u32);
    u32 arg;
    kel_field_ref field;
    u32 value;
  } rows[] = {
      {"cpu loopback", tev_spq_cpu_loopback_enable, 1, fld::SpqCpuA2PXfrControl_engineLoopback, 1},
      {"cpu eop/sop", tev_spq_cpu_eop_sop_enable, 9, fld::SpqCpuP2AXfrControl_eopSopIdleClk, 9},
      {"oob loopback", tev_spq_oob_loopback_enable, 1, fld::SpqOobA2PXfrControl_engineLoopback, 1},
      {"oob eop/sop", tev_spq_oob_eop_sop_enable, 5, fld::SpqOobP2AXfrControl_eopSopIdleClk, 5},
      {"oob punt mode", tev_spq_oob_xfrcontrol_descopmode, 0, fld::SpqOobA2PXfrControl_descOpMode, 2},
      {"oob inject mode", tev_spq_oob_xfrcontrol_descopmode, 7, fld::SpqOobP2AXfrControl_descOpMode, 2},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(r.fn(0, 0, r.arg), ERR_ASIC_SW_OK) << r.op;
    EXPECT_EQ(field(r.field), r.value) << r.op;
  }
  EXPECT_EQ(tev_spq_cpu_eop_sop_enable(0, 0, 16), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
}

TEST_F(SpqQueues, ScratchAndConstants) {
  u32 v = 0xC0FFEE;
  // Queue 9 and the other arguments still land in the single scratch word.
  EXPECT_EQ(tev_spq_cpu_queue_scratch(0, 0, 9, 1, 0, &v, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(word(reg::SpqScratch), 0xC0FFEEu);
  EXPECT_EQ(tev_spq_cpu_queue_scratch(0, 0, 0, 0, 0, nullptr, 0), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(tev_spq_int_get_num_entries(), 16u);
  EXPECT_EQ(tev_spq_oob_int_get_num_entries(), 16u);
  // An internal base is the index times 32 slots: 31*32 = 992 and 0x8000000*32 = 0x100000000,
  // which needs the 64-bit result.
  EXPECT_EQ(tev_spq_int_get_base_addr(31), 992u);
  EXPECT_EQ(tev_spq_oob_int_get_base_addr(0x8000000), u64{0x100000000});
  EXPECT_EQ(tev_spq_get_desc_type(), 0u);
  EXPECT_EQ(tev_spq_oob_get_desc_type(), 0u);
}

// A write builds the word from zero, with credit in the low 20 bits and rate above: 0x123 << 20 |
// 0xABCDE = 0x123ABCDE. Credit 0x100000 = 1 << 20 is refused before any write. Reading 0x00500007
// gives credit 7 and rate 5.
TEST_F(SpqQueues, IngressShaperWrittenFromZeroAndReadWhole) {
  u32 credit = 0xABCDE, rate = 0x123;
  EXPECT_EQ(tev_spq_oob_ingress_shaper_rw(0, 0, &credit, &rate, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(word(reg::SpqOobP2AIngressShaper), 0x123ABCDEu);
  poke(reg::SpqOobP2AIngressShaper, 0, 0, 0x00500007);
  EXPECT_EQ(tev_spq_oob_ingress_shaper_rw(0, 0, &credit, &rate, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(credit, 0x00007u);
  EXPECT_EQ(rate, 0x005u);
  u32 wide = 0x100000;
  EXPECT_EQ(tev_spq_oob_ingress_shaper_rw(0, 0, &wide, &rate, 1), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(word(reg::SpqOobP2AIngressShaper), 0x00500007u) << "nothing written";
  kelfault::fail_nth("asic_reg_read", reg::SpqOobP2AIngressShaper, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  credit = rate = 77;
  // A failed read leaves both outputs as they were.
  EXPECT_EQ(tev_spq_oob_ingress_shaper_rw(0, 0, &credit, &rate, 0), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(credit, 77u);
  EXPECT_EQ(rate, 77u);
  EXPECT_EQ(tev_spq_oob_ingress_shaper_rw(0, 0, nullptr, &rate, 0), ERR_ASIC_SW_NULL_PARAM);
}

// The stall getter returns the status field and the enable getter the whole punt enable word. On a
// failed read, both set their output to 0 before returning the error.
TEST_F(SpqQueues, OutOfBandPuntStatusGetters) {
  const struct {
    u32 stall_word, enables;
    u8 stalled;
  } rows[] = {{0, 0x5, 0}, {1, 0xF, 1}};
  for (const auto& r : rows) {
    poke(reg::SpqOobA2PTxFifoStatus, 0, 0, r.stall_word);
    poke(reg::SpqOobA2PDescQueueEnable, 0, 0, r.enables);
    u8 stalled = 9;
    u32 mask = 9;
    EXPECT_EQ(tev_get_oob_a2p_fifo_stall_status(0, 0, &stalled), ERR_ASIC_SW_OK);
    EXPECT_EQ(stalled, r.stalled);
    EXPECT_EQ(tev_get_oob_a2p_queue_enable(0, 0, &mask), ERR_ASIC_SW_OK);
    EXPECT_EQ(mask, r.enables);
  }
  kelfault::fail_always("asic_reg_read", reg::SpqOobA2PDescQueueEnable, ERR_ASIC_HW_DEVICE_ACCESS);
  kelfault::fail_always("asic_reg_field_read", reg::SpqOobA2PTxFifoStatus, ERR_ASIC_HW_DEVICE_ACCESS);
  u8 stalled = 9;
  u32 mask = 9;
  EXPECT_EQ(tev_get_oob_a2p_fifo_stall_status(0, 0, &stalled), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(stalled, 0);
  EXPECT_EQ(tev_get_oob_a2p_queue_enable(0, 0, &mask), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(mask, 0u);
  EXPECT_EQ(tev_get_oob_a2p_fifo_stall_status(0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(tev_get_oob_a2p_queue_enable(0, 0, nullptr), ERR_ASIC_SW_NULL_PARAM);
}

// Value 1 sets both enable words and the punt interrupt mask to all ones. With the inject write
// failing, clearing still clears the punt enable and returns the failure. After reset_for_tests
// there is no ASIC, and the call returns OK.
TEST_F(SpqQueues, AllOutOfBandQueuesOfEveryAsicAndCore) {
  poke(reg::SpqOobA2PDescQueueEnable, 0, 0, 0x1);
  EXPECT_EQ(tev_all_spq_oob_queues_enable(1), ERR_ASIC_SW_OK);
  EXPECT_EQ(word(reg::SpqOobA2PDescQueueEnable), 0xFFFFFFFFu);
  EXPECT_EQ(word(reg::SpqOobP2ADescQueueEnable), 0xFFFFFFFFu);
  EXPECT_EQ(word(reg::SpqOobA2PDescQueueIntMask), 0xFFFFFFFFu);
  kelfault::fail_nth("asic_reg_write", reg::SpqOobP2ADescQueueEnable, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_all_spq_oob_queues_enable(0), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(word(reg::SpqOobA2PDescQueueEnable), 0u);
  kel::reset_for_tests();
  EXPECT_EQ(tev_all_spq_oob_queues_enable(1), ERR_ASIC_SW_OK) << "no ASIC, nothing to do";
}

// A credit write puts opcode 1, queue id and credits into one register. Refused values still
// return OK, and credits keep 5000 after 1 << 20, so nothing was written.
TEST_F(SpqQueues, SchedulerForwardsReportNothing) {
  EXPECT_EQ(tev_esm_cpu_buffer_size_wr(0, 0, 3, 0x7F), ERR_ASIC_SW_OK);
  EXPECT_EQ(field(fld::EsmCpuBufferSize_bufferSize, 3), 0x7Fu);
  EXPECT_EQ(tev_esm_cpu_mtu_size_wr(0, 0, 4, 0x40), ERR_ASIC_SW_OK);
  EXPECT_EQ(field(fld::EsmCpuMtuSize_mtu, 4), 0x40u);
  EXPECT_EQ(tev_esm_cpu_credit_wr(0, 0, 9, 5000), ERR_ASIC_SW_OK);
  EXPECT_EQ(field(fld::EsmCpuCreditUpdate_opcode), 1u);
  EXPECT_EQ(field(fld::EsmCpuCreditUpdate_queueId), 9u);
  EXPECT_EQ(field(fld::EsmCpuCreditUpdate_credits), 5000u);
  EXPECT_EQ(tev_esm_cpu_buffer_size_wr(0, 0, 3, 0x100), ERR_ASIC_SW_OK) << "a refused size is not reported";
  EXPECT_EQ(tev_esm_cpu_credit_wr(0, 0, 9, 1u << 20), ERR_ASIC_SW_OK);
  EXPECT_EQ(field(fld::EsmCpuCreditUpdate_credits), 5000u);
}

TEST_F(SpqQueues, ExceptionDumpIsTheAccessLayersText) {
  char* text = nullptr;
  poke(reg::SpqExceptionInterruptA9, 0, 0, 0x5);
  // The text names the register and its value. The caller owns the buffer and frees it with
  // __selva_free.
  EXPECT_EQ(tev_spq_cpu_dump_exception_reg(0, 0, "SpqExceptionInterruptA9", &text), ERR_ASIC_SW_OK);
  ASSERT_NE(text, nullptr);
  EXPECT_NE(std::string(text).find("SpqExceptionInterruptA9"), std::string::npos);
  EXPECT_NE(std::string(text).find("0x5"), std::string::npos);
  __selva_free(text, SELVA_SITE);
}

// ---- The out-of-band worker count ----

struct SpqWorkers : SpqTest {};

// Each row restarts the count at 100 and expects 100 + (incrementers - decrementers) * rounds. For
// example, 3 and 1 over 2000 rounds give 4100. An update lost under contention breaks the
// equality.
TEST_F(SpqWorkers, ConcurrentChangesLoseNoUpdate) {
  const struct {
    int incrementers, decrementers, rounds;
  } rows[] = {{0, 4, 3000}, {2, 2, 3000}, {3, 1, 2000}};
  for (const auto& r : rows) {
    tev_oob_set_worker_count(0, 0, 100);
    std::vector<std::thread> threads;
    for (int t = 0; t < r.incrementers; ++t)
      threads.emplace_back([n = r.rounds] {
        for (int i = 0; i < n; ++i) tev_oob_increment_processing_workers();
      });
    for (int t = 0; t < r.decrementers; ++t)
      threads.emplace_back([n = r.rounds] {
        for (int i = 0; i < n; ++i) EXPECT_EQ(tev_oob_decrement_processing_workers(), ERR_ASIC_SW_OK);
      });
    for (auto& t : threads) t.join();
    EXPECT_EQ(oob_worker_count, 100 + (r.incrementers - r.decrementers) * r.rounds);
  }
}

}  // namespace
