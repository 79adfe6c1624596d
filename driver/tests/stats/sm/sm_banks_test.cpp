// Statistics banks: the counter index space and bank geometry, bank memories
// and addresses, the Y and Z control halves, exception counters, alignment
// FIFO enables, counter sources by number and by name, and the engine
// statistics selects.
#include <cstring>
#include <string>
#include <vector>

#include "kel_fault.h"
#include "regdb_families.h"
#include "tev_field_fixture.h"

namespace {

using SmBanks = FieldBringUp;

// Banks 0 to 5 hold 1024 entries, 6 to 20 hold 2048 and 21 to 23 hold 4096, 49152 in all; the
// value is divided by the divisor first. For example, 36863 is 34816 (the start of bank 20) plus
// 2047, and 12288 over 2 is 6144, the first entry of bank 6.
TEST_F(SmBanks, CounterIndexToBankAndOffset) {
  // Marks an output the call must leave unwritten.
  constexpr u32 kUntouched = 0xABCD;
  const struct {
    u64 value;
    u32 divisor;
    tev_status status;
    u32 bank, offset;
  } rows[] = {
      {0, 1, 0, 0, 0},
      {1023, 1, 0, 0, 1023},
      {6143, 1, 0, 5, 1023},
      {6144, 1, 0, 6, 0},
      {12288, 2, 0, 6, 0},
      {36863, 1, 0, 20, 2047},
      {36864, 1, 0, 21, 0},
      {49151, 1, 0, 23, 4095},
      {49152, 1, ERR_ASIC_SW_INVALID_PARAM, kUntouched, kUntouched},
      {(u64{1} << 32) + 2049, 1, 0, 2, 1},  // the quotient's low 32 bits
      {98303, 2, 0, 23, 4095},
      {98304, 2, ERR_ASIC_SW_INVALID_PARAM, kUntouched, kUntouched},
      // No quotient without a divisor: refused, nothing stored.
      {6144, 0, ERR_ASIC_SW_INVALID_PARAM, kUntouched, kUntouched},
  };
  for (const auto& r : rows) {
    u32 bank = kUntouched, offset = kUntouched;
    EXPECT_EQ(tev_sm_get_bank_and_in_bank_offset(r.value, r.divisor, &bank, &offset), r.status) << r.value;
    EXPECT_EQ(bank, r.bank) << r.value;
    EXPECT_EQ(offset, r.offset) << r.value;
  }
  u32 out = 0;
  EXPECT_EQ(tev_sm_get_bank_and_in_bank_offset(5, 1, nullptr, &out), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(tev_sm_get_bank_and_in_bank_offset(5, 1, &out, nullptr), ERR_ASIC_SW_NULL_PARAM);
  // With no divisor and no outputs the divisor is reported, so it is checked before the pointers.
  EXPECT_EQ(tev_sm_get_bank_and_in_bank_offset(5, 0, nullptr, nullptr), ERR_ASIC_SW_INVALID_PARAM);
}

// Entry offsets grow by 16 bytes an entry: bank 6 starts at 6 × 1024 × 16 = 98304 and bank 7 at
// 98304 + 2048 × 16 = 131072; a bank past 23 has no name, no entries and offset 0.
TEST_F(SmBanks, BankNamesSizesAndOffsets) {
  const struct {
    u32 bank;
    const char* name;
    u32 entries;
    u64 offset;
  } rows[] = {{0, "2K_0", 1024, 0},       {5, "2K_5", 1024, 81920},    {6, "4K_0", 2048, 98304},
              {7, "4K_1", 2048, 131072},  {20, "4K_14", 2048, 557056}, {21, "8K_0", 4096, 589824},
              {23, "8K_2", 4096, 720896}, {24, nullptr, 0, 0},         {0xFFFFFFFF, nullptr, 0, 0}};
  for (const auto& r : rows) {
    const char* name = tev_sm_get_stats_bank_name(r.bank);
    EXPECT_EQ(name ? std::string(name) : "(null)", r.name ? std::string(r.name) : "(null)") << r.bank;
    EXPECT_EQ(tev_sm_get_stats_bank_num_entries(r.bank), r.entries) << r.bank;
    EXPECT_EQ(tev_sm_get_stats_bank_entry_offset(r.bank), r.offset) << r.bank;
  }
  // The offset of bank 23 plus its 4096 entries of 16 bytes: 720896 + 65536 = 0xC0000.
  EXPECT_EQ(tev_sm_get_total_stats_bank_entry_size(), 0xC0000u);
  EXPECT_EQ(tev_sm_get_counter_size(), 8u);
  // 0x18000 is 98304, twice the 49152 physical entries, as each physical bank holds two logical
  // ones.
  EXPECT_EQ(tev_sm_get_max_stats_handle(), 0x18000u);
  // Logical banks 46 and 47 share physical bank 23.
  EXPECT_EQ(tev_sm_logical_to_physical_bank(47), 23u);
  EXPECT_EQ(tev_sm_logical_to_physical_bank(46), 23u);
  EXPECT_EQ(tev_get_sm_adjust_srip(0), 1u);
  EXPECT_EQ(tev_get_sm_adjust_srip(3), 0u);

  u8 bytes = 0, frames = 0, halves = 0;
  EXPECT_EQ(tev_sm_get_byte_counter_size(&bytes), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev_sm_get_frame_counter_size(&frames), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev_sm_get_num_logical_banks_per_physical_bank(&halves), ERR_ASIC_SW_OK);
  EXPECT_EQ(bytes, 32);
  EXPECT_EQ(frames, 26);
  EXPECT_EQ(halves, 2);
  sm_cap_attr_list caps{};
  EXPECT_EQ(tev_get_sm_cap_attr_list(&caps), ERR_ASIC_SW_OK);
  EXPECT_EQ(std::vector<u32>(caps.value, caps.value + 4), (std::vector<u32>{2, 256, 256, 17}));
  EXPECT_EQ(caps.flag, 1);
  EXPECT_EQ(caps.option, 0);
  // Every getter refuses a null output.
  for (tev_status st :
       {tev_sm_get_byte_counter_size(nullptr), tev_sm_get_frame_counter_size(nullptr),
        tev_sm_get_num_logical_banks_per_physical_bank(nullptr), tev_get_sm_cap_attr_list(nullptr)})
    EXPECT_EQ(st, ERR_ASIC_SW_NULL_PARAM);
}

// The counts come from the register database, so a failed entry-count lookup is passed back.
TEST_F(SmBanks, BankCountsFromTheDatabase) {
  u32 physical = 0, logical = 0, racs = 99;
  EXPECT_EQ(tev_sm_get_num_physical_banks(0, &physical), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev_sm_get_num_logical_banks(0, &logical), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev_sm_get_rsc_sif_num_racs(0, &racs), ERR_ASIC_SW_OK);
  EXPECT_EQ(physical, 24u);
  EXPECT_EQ(logical, 48u);
  EXPECT_EQ(racs, 2u);
  for (tev_status st : {tev_sm_get_num_physical_banks(0, nullptr), tev_sm_get_num_logical_banks(0, nullptr),
                        tev_sm_get_rsc_sif_num_racs(0, nullptr)})
    EXPECT_EQ(st, ERR_ASIC_SW_NULL_PARAM);
  // The lookups differ on failure: the logical count is left at its preset 7, while the RAC count
  // is zeroed.
  kelfault::fail_always("asic_get_reg_num_entries", reg::IgrStatisticsBankControl, ERR_ASIC_SW_REG_INVALID);
  logical = 7;
  EXPECT_EQ(tev_sm_get_num_logical_banks(0, &logical), ERR_ASIC_SW_REG_INVALID);
  EXPECT_EQ(logical, 7u);
  kelfault::fail_always("asic_get_reg_num_entries", reg::SifRacInfo, ERR_ASIC_SW_REG_INVALID);
  EXPECT_EQ(tev_sm_get_rsc_sif_num_racs(0, &racs), ERR_ASIC_SW_REG_INVALID);
  EXPECT_EQ(racs, 0u);
}

// Bank b's memory group and instance, as the geometry gives them.
struct bank_memory {
  // Register id of the bank's memory group.
  u16 reg;
  // Index of the bank within its group.
  u16 inst;
  // The frame counter and the frames-or-bytes counter of an entry.
  kel_field_ref frames, frames_or_bytes;
};
// Banks 0 to 5 are group A, 6 to 20 group B and 21 onward group C, each numbered from the group's
// first bank: bank 16 is instance 10 of B. Bank 24 lands in C as instance 3; the callers use it
// only where no write is expected.
bank_memory memory_of(u32 bank) {
  if (bank < 6)
    return {reg::IgrStatisticsBankA, static_cast<u16>(bank), fld::IgrStatisticsBankA_framesSramBits,
            fld::IgrStatisticsBankA_framesOrBytesSramBits};
  if (bank < 21)
    return {reg::IgrStatisticsBankB, static_cast<u16>(bank - 6), fld::IgrStatisticsBankB_framesSramBits,
            fld::IgrStatisticsBankB_framesOrBytesSramBits};
  return {reg::IgrStatisticsBankC, static_cast<u16>(bank - 21), fld::IgrStatisticsBankC_framesSramBits,
          fld::IgrStatisticsBankC_framesOrBytesSramBits};
}

// Every entry from first to last gets the value in its frames-or-bytes counter and, if it fits the
// 26-bit frame counter, in its frame counter too; otherwise the frame counter reads back 0. A
// first past last writes nothing and succeeds.
TEST_F(SmBanks, BankMemoryWritesEveryEntryOfTheRangeInItsInstance) {
  const struct {
    u32 bank, first, last, value;
    tev_status status;
    u32 written;  // entries written, from first
    u64 frames;   // what a written entry holds
  } rows[] = {
      {7, 3, 3, 0x1234, 0, 1, 0x1234},
      {0, 10, 12, 0x3FFFFFF, 0, 3, 0x3FFFFFF},
      {22, 4094, 4095, 1, 0, 2, 1},
      // Too wide for the frame counter: the entry still gets the other one.
      {13, 0, 1, 0x4000000, ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH, 2, 0},
      {5, 9, 8, 1, 0, 0, 0},
      {24, 0, 0, 1, ERR_ASIC_SW_INVALID_PARAM, 0, 0},
      // A range past the bank: the entries inside it written, the rest refused
      // at once (a last entry of 0xFFFFFFFF walked one by one would not end).
      {2, 1022, 0xFFFFFFFF, 5, ERR_ASIC_SW_PARAM_OUT_OF_BOUND, 2, 5},
      {21, 4096, 0x10000, 5, ERR_ASIC_SW_PARAM_OUT_OF_BOUND, 0, 0},
  };
  for (const auto& r : rows) {
    // A fresh simulator and fault log for each row, so the write list holds this call's writes
    // alone.
    start(ASIC_ACCESS_SIM);
    kelfault::reset();
    EXPECT_EQ(tev_sm_write_asic(0, 0, r.bank, r.first, r.last, r.value), r.status)
        << r.bank << "/" << r.first;
    const bank_memory m = memory_of(r.bank);
    const auto writes = kelfault::writes();
    ASSERT_EQ(writes.size(), r.written) << r.bank << "/" << r.first;
    for (u32 k = 0; k < r.written; ++k) {
      // Writes come one whole entry at a time, in ascending entry order, to the bank's own
      // instance.
      EXPECT_EQ(writes[k], (kelfault::entry_write{m.reg, 0, 0, m.inst, r.first + k}));
      u64 frames = 99, fob = 99;
      // Reading back checks both counters of each written entry.
      EXPECT_EQ(tev_sm_read_asic(0, 0, r.bank, r.first + k, &frames, &fob), ERR_ASIC_SW_OK);
      EXPECT_EQ(frames, r.frames) << r.bank << "/" << r.first + k;
      EXPECT_EQ(fob, r.value) << r.bank << "/" << r.first + k;
    }
  }
}

TEST_F(SmBanks, BankMemoryReadGivesEitherCounter) {
  const bank_memory m = memory_of(9);
  plant(m.frames, 0x2ABCDEF, 0);  // entry 0 of instance 0: plant() knows no instance
  const bank_memory b0 = memory_of(6);
  // Entry 17 of bank 6 gets a different value in each counter, so swapped outputs would show.
  plant(b0.frames, 0x2ABCDEF, 17);
  plant(b0.frames_or_bytes, 0xFEDCBA98, 17);
  u64 frames = 1, fob = 1;
  EXPECT_EQ(tev_sm_read_asic(0, 0, 6, 17, &frames, &fob), ERR_ASIC_SW_OK);
  EXPECT_EQ(frames, 0x2ABCDEFu);
  EXPECT_EQ(fob, 0xFEDCBA98u);
  frames = 1;
  // Either output may be null; the other is still filled.
  EXPECT_EQ(tev_sm_read_asic(0, 0, 6, 17, &frames, nullptr), ERR_ASIC_SW_OK);
  EXPECT_EQ(frames, 0x2ABCDEFu);
  fob = 1;
  EXPECT_EQ(tev_sm_read_asic(0, 0, 6, 17, nullptr, &fob), ERR_ASIC_SW_OK);
  EXPECT_EQ(fob, 0xFEDCBA98u);
  // Bank 9 is instance 3 of its group: its entry 0 is not instance 0's.
  EXPECT_EQ(tev_sm_read_asic(0, 0, 9, 0, &frames, &fob), ERR_ASIC_SW_OK);
  EXPECT_EQ(frames, 0u);

  frames = fob = 1;
  // A bank past 23 is refused, and entry 2048 is one past bank 6's 2048 entries.
  EXPECT_EQ(tev_sm_read_asic(0, 0, 24, 0, &frames, &fob), ERR_ASIC_SW_INVALID_PARAM);
  EXPECT_EQ(tev_sm_read_asic(0, 0, 6, 2048, &frames, &fob), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  // A failed register read leaves both outputs at 1.
  kelfault::fail_nth("asic_reg_read", b0.reg, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_sm_read_asic(0, 0, 6, 17, &frames, &fob), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(frames, 1u);
  EXPECT_EQ(fob, 1u);
}

// Every instance and entry of the three groups zeroed; the result is the last
// write's alone (callers have relied on it).
TEST_F(SmBanks, CounterBankInitZeroesTheThreeGroups) {
  // A nonzero value in bank 21's last entry, so the read below shows that the init reached it.
  plant(memory_of(21).frames_or_bytes, 77, 4095);
  kelfault::reset();
  // Three writes, one per group in order A, B, C, each to every instance and entry at once.
  EXPECT_EQ(tev_sm_init_cp_bank(0), ERR_ASIC_SW_OK);
  const std::vector<u16> want = {reg::IgrStatisticsBankA, reg::IgrStatisticsBankB, reg::IgrStatisticsBankC};
  EXPECT_EQ(kelfault::written_regs(), want);
  for (const auto& w : kelfault::writes()) {
    EXPECT_EQ(w.inst, KEL_WILDCARD_INST);
    EXPECT_EQ(w.entry, KEL_WILDCARD_ENTRY);
  }
  u64 fob = 1;
  EXPECT_EQ(tev_sm_read_asic(0, 0, 21, 4095, nullptr, &fob), ERR_ASIC_SW_OK);
  EXPECT_EQ(fob, 0u);

  // Group A or B failing still gives OK; group C failing gives 0x80.
  const struct {
    u16 failing;
    tev_status status;
  } rows[] = {{reg::IgrStatisticsBankA, 0}, {reg::IgrStatisticsBankB, 0}, {reg::IgrStatisticsBankC, 0x80}};
  for (const auto& r : rows) {
    kelfault::reset();
    kelfault::fail_nth("asic_reg_write", r.failing, 1, ERR_ASIC_HW_DEVICE_ACCESS);
    EXPECT_EQ(tev_sm_init_cp_bank(0), r.status) << r.failing;
    // All three writes are still made after a failure.
    EXPECT_EQ(kelfault::writes().size(), 3u);
  }
}

// The bank address is the group memory at the bank's instance, and the BoB address is that
// instance's BoB data register; bank 16, instance 10 of B, gives BoB data register 10 of B.
TEST_F(SmBanks, BankAndBobAddresses) {
  const struct {
    u32 bank;
    u16 memory, inst, bob;
  } rows[] = {{0, reg::IgrStatisticsBankA, 0, reg::IgrStatisticsBankBoBsANBobData[0]},
              {5, reg::IgrStatisticsBankA, 5, reg::IgrStatisticsBankBoBsANBobData[5]},
              {6, reg::IgrStatisticsBankB, 0, reg::IgrStatisticsBankBoBsBNBobData[0]},
              {16, reg::IgrStatisticsBankB, 10, reg::IgrStatisticsBankBoBsBNBobData[10]},
              {20, reg::IgrStatisticsBankB, 14, reg::IgrStatisticsBankBoBsBNBobData[14]},
              {21, reg::IgrStatisticsBankC, 0, reg::IgrStatisticsBankBoBsCNBobData[0]},
              {23, reg::IgrStatisticsBankC, 2, reg::IgrStatisticsBankBoBsCNBobData[2]}};
  for (const auto& r : rows) {
    u32 bank_addr = 0, bob_addr = 0, both_bank = 0, both_bob = 0;
    EXPECT_EQ(tev_sm_igr_get_stats_bank_addr(0, 0, r.bank, &bank_addr), ERR_ASIC_SW_OK);
    EXPECT_EQ(tev_sm_igr_get_bob_data_addr(0, 0, r.bank, &bob_addr), ERR_ASIC_SW_OK);
    // The combined call must give the same two addresses as the separate ones.
    EXPECT_EQ(tev_sm_igr_get_stats_bank_and_bob_addr(0, 0, r.bank, &both_bank, &both_bob), ERR_ASIC_SW_OK);
    EXPECT_EQ(bank_addr, addr(r.memory, 0, r.inst)) << r.bank;
    EXPECT_EQ(bob_addr, addr(r.bob)) << r.bank;
    EXPECT_EQ(both_bank, bank_addr) << r.bank;
    EXPECT_EQ(both_bob, bob_addr) << r.bank;
  }
  u32 a = 5, b = 6;
  EXPECT_EQ(tev_sm_igr_get_stats_bank_addr(0, 0, 24, &a), ERR_ASIC_SW_INVALID_PARAM);
  EXPECT_EQ(tev_sm_igr_get_bob_data_addr(0, 0, 24, &a), ERR_ASIC_SW_INVALID_PARAM);
  // With a bad bank and a null output, the null output is reported first.
  EXPECT_EQ(tev_sm_igr_get_bob_data_addr(0, 0, 24, nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(tev_sm_igr_get_stats_bank_addr(0, 0, 3, nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(tev_sm_igr_get_stats_bank_and_bob_addr(0, 0, 24, &a, &b), ERR_ASIC_SW_INVALID_PARAM);
  // The BoB lookup's failure is not reported.
  EXPECT_EQ(tev_sm_igr_get_stats_bank_and_bob_addr(0, 0, 3, &a, nullptr), ERR_ASIC_SW_OK);
  // The bank address is stored even though the BoB half had no output.
  EXPECT_EQ(a, addr(reg::IgrStatisticsBankA, 0, 3));
}

// ---- Control halves ----

sm_igr_bank_control sample_control() {
  // The second member of each half has no control field: writes drop it and reads leave it as it
  // was, which is why 0xEE never shows up in hardware.
  sm_igr_bank_control rec{};
  rec.y = {1, 0xEE, 2, 3, 4, 5, 6, 7, 0x1234};
  rec.z = {11, 0xEE, 12, 13, 14, 15, 16, 17, 0x5678};
  return rec;
}

// Shorthand for the bank control register's fields.
#define CPB(f) fld::IgrStatisticsBankControl_##f

// A halves value of 1 selects Y, 2 selects Z and 3 both. A Y write stores all eight Y fields,
// while a Z write stores only the Z base address; 0 writes nothing.
TEST_F(SmBanks, ControlHalvesWrittenYWholeZByItsBaseAddress) {
  const struct {
    u32 halves;
    std::vector<std::pair<kel_field_ref, u64>> fields;  // every other field stays 0
  } rows[] = {
      {1,
       {{CPB(bankEnableY), 1},
        {CPB(l3CountY), 2},
        {CPB(ingressCountY), 3},
        {CPB(indexShiftY), 4},
        {CPB(lookupSourceY), 5},
        {CPB(onlyFramesY), 6},
        {CPB(matchIndexBankSizeY), 7},
        {CPB(matchIndexBankBaseAddressMsbY), 0x1234}}},
      {2, {{CPB(matchIndexBankBaseAddressMsbZ), 0x5678}}},
      {0, {}},
  };
  const kel_field_ref all[] = {CPB(bankEnableY),
                               CPB(bankEnableZ),
                               CPB(l3CountY),
                               CPB(l3CountZ),
                               CPB(ingressCountY),
                               CPB(ingressCountZ),
                               CPB(indexShiftY),
                               CPB(indexShiftZ),
                               CPB(lookupSourceY),
                               CPB(lookupSourceZ),
                               CPB(onlyFramesY),
                               CPB(onlyFramesZ),
                               CPB(matchIndexBankSizeY),
                               CPB(matchIndexBankSizeZ),
                               CPB(matchIndexBankBaseAddressMsbY),
                               CPB(matchIndexBankBaseAddressMsbZ)};
  for (const auto& r : rows) {
    start(ASIC_ACCESS_SIM);
    sm_igr_bank_control rec = sample_control();
    // Entry 9, and the last argument 1 asks for a write.
    EXPECT_EQ(tev_sm_igr_cpb_access(0, 0, 9, &rec, r.halves, 1), ERR_ASIC_SW_OK) << r.halves;
    for (const kel_field_ref& f : all) {
      u64 want = 0;
      // The expected value is found by field index; a field not listed must stay 0.
      for (const auto& [g, v] : r.fields)
        if (g.index == f.index) want = v;
      // All sixteen fields are checked, so a write to the wrong half shows.
      EXPECT_EQ(get(f, 9), want) << r.halves << " field " << f.index;
    }
  }
}

TEST_F(SmBanks, ControlHalvesReadYWholeZWithoutItsMatchIndexSizeAndBase) {
  sm_igr_bank_control written = sample_control();
  // Y goes in through the access call, while Z is put field by field, since a Z write stores only
  // its base address.
  ASSERT_EQ(tev_sm_igr_cpb_access(0, 0, 4, &written, 1, 1), ERR_ASIC_SW_OK);
  const std::pair<kel_field_ref, u64> z[] = {
      {CPB(bankEnableZ), 11},         {CPB(l3CountZ), 12},
      {CPB(ingressCountZ), 13},       {CPB(indexShiftZ), 14},
      {CPB(lookupSourceZ), 15},       {CPB(onlyFramesZ), 16},
      {CPB(matchIndexBankSizeZ), 17}, {CPB(matchIndexBankBaseAddressMsbZ), 0x5678}};
  for (const auto& [f, v] : z) put(f, v, 4);

  // A Z read fills every member except the match index bank size and base, which keep 0x99 and
  // 0x9999; a Y read fills all but the second member.
  const struct {
    u32 halves;
    sm_igr_bank_half y, z;  // what the record holds after the read
  } rows[] = {
      {1, {1, 0x99, 2, 3, 4, 5, 6, 7, 0x1234}, {0x99, 0x99, 0x99, 0x99, 0x99, 0x99, 0x99, 0x99, 0x9999}},
      {2,
       {0x99, 0x99, 0x99, 0x99, 0x99, 0x99, 0x99, 0x99, 0x9999},
       {11, 0x99, 12, 13, 14, 15, 16, 0x99, 0x9999}},
      {3, {1, 0x99, 2, 3, 4, 5, 6, 7, 0x1234}, {11, 0x99, 12, 13, 14, 15, 16, 0x99, 0x9999}},
  };
  for (const auto& r : rows) {
    // Every member is preset to 0x99 (base 0x9999), so a member the read skips keeps it.
    sm_igr_bank_control rec;
    rec.y = rec.z = {0x99, 0x99, 0x99, 0x99, 0x99, 0x99, 0x99, 0x99, 0x9999};
    EXPECT_EQ(tev_sm_igr_cpb_access(0, 0, 4, &rec, r.halves, 0), ERR_ASIC_SW_OK);
    EXPECT_EQ(std::memcmp(&rec.y, &r.y, sizeof rec.y), 0) << r.halves;
    EXPECT_EQ(std::memcmp(&rec.z, &r.z, sizeof rec.z), 0) << r.halves;
  }
}

TEST_F(SmBanks, ControlHalvesReportBothSidesFailures) {
  // Both halves asked: a failed Y read is reported with the Z side's result,
  // and the Z half is still read.
  put(CPB(l3CountZ), 12, 8);
  sm_igr_bank_control rec{};
  kelfault::fail_nth("asic_reg_read", reg::IgrStatisticsBankControl, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_sm_igr_cpb_access(0, 0, 8, &rec, 3, 0), ERR_ASIC_HW_DEVICE_ACCESS);
  // Z's l3 count comes back as the 12 put at entry 8.
  EXPECT_EQ(rec.z.l3_count, 12);
  kelfault::reset();
  kelfault::fail_nth("asic_reg_read", reg::IgrStatisticsBankControl, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  // The second read, Z's, fails too, and the status is the two failures ORed.
  kelfault::fail_nth("asic_reg_read", reg::IgrStatisticsBankControl, 1,
                     ERR_ASIC_SW_ACCESS_FLAG);  // the one after
  EXPECT_EQ(tev_sm_igr_cpb_access(0, 0, 8, &rec, 3, 0), ERR_ASIC_HW_DEVICE_ACCESS | ERR_ASIC_SW_ACCESS_FLAG);

  // A write whose read failed writes nothing over the entry; the other half goes on.
  kelfault::reset();
  // Each half is read before it is written. Y's read fails, so only Z's write is made, keeping the
  // l3 count 12 and adding base 0x5678.
  kelfault::fail_nth("asic_reg_read", reg::IgrStatisticsBankControl, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  rec = sample_control();
  EXPECT_EQ(tev_sm_igr_cpb_access(0, 0, 8, &rec, 3, 1), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(kelfault::writes().size(), 1u);
  EXPECT_EQ(get(CPB(bankEnableY), 8), 0u);
  EXPECT_EQ(get(CPB(l3CountZ), 8), 12u);
  EXPECT_EQ(get(CPB(matchIndexBankBaseAddressMsbZ), 8), 0x5678u);

  // A null record or a bank past 23 is refused.
  EXPECT_EQ(tev_sm_igr_cpb_access(0, 0, 8, nullptr, 3, 1), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(tev_sm_igr_cpb_access(0, 0, 24, &rec, 3, 1), ERR_ASIC_SW_INVALID_PARAM);
}

// The update sets bank_enable to the argument in both halves of the record and in hardware, and
// writes no other field: the record keeps its l3 count 2 and hardware its 3.
TEST_F(SmBanks, ControlUpdateSetsBothBankEnables) {
  put(CPB(l3CountY), 3, 2);
  for (u8 enable : {u8{1}, u8{0}}) {
    sm_igr_bank_control rec = sample_control();
    EXPECT_EQ(tev_sm_igr_stats_bank_control_update(0, 0, 2, &rec, enable), ERR_ASIC_SW_OK);
    EXPECT_EQ(rec.y.bank_enable, enable);
    EXPECT_EQ(rec.z.bank_enable, enable);
    EXPECT_EQ(rec.y.l3_count, 2);
    EXPECT_EQ(get(CPB(bankEnableY), 2), enable);
    EXPECT_EQ(get(CPB(bankEnableZ), 2), enable);
    EXPECT_EQ(get(CPB(l3CountY), 2), 3u);
  }
  sm_igr_bank_control rec{};
  EXPECT_EQ(tev_sm_igr_stats_bank_control_update(0, 0, 2, nullptr, 1), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(tev_sm_igr_stats_bank_control_update(0, 0, 24, &rec, 1), ERR_ASIC_SW_INVALID_PARAM);
  kelfault::reset();
  // A failed control read stops the update before any write.
  kelfault::fail_nth("asic_reg_read", reg::IgrStatisticsBankControl, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_sm_igr_stats_bank_control_update(0, 0, 2, &rec, 0), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_TRUE(kelfault::writes().empty());
  EXPECT_EQ(get(CPB(l3CountY), 2), 3u);
}

#undef CPB

// ---- Exception counters and alignment FIFOs ----

TEST_F(SmBanks, ExceptionCountersByEntry) {
  using access_fn = tev_status (*)(u32, u32, u32, u64*, u32);
  // Ingress counters are 35 bits wide and egress 34, each with 32 entries; the widest value goes
  // into entry 31 and comes back out unchanged.
  const struct {
    access_fn op;
    kel_field_ref f;
    u64 widest;
  } rows[] = {
      {tev_sm_igr_ec_access, fld::IgrStatisticsBankExceptionCounter_exceptionCount, (u64{1} << 35) - 1},
      {tev_sm_egr_ec_access, fld::EgrStatisticsExceptionCounter_exceptionCount, (u64{1} << 34) - 1}};
  for (const auto& r : rows) {
    u64 v = r.widest;
    EXPECT_EQ(r.op(0, 0, 31, &v, 1), ERR_ASIC_SW_OK);
    EXPECT_EQ(get(r.f, 31), r.widest);
    v = 0;
    EXPECT_EQ(r.op(0, 0, 31, &v, 0), ERR_ASIC_SW_OK);
    EXPECT_EQ(v, r.widest);
    v = r.widest + 1;
    // One past the widest value is refused for its width.
    EXPECT_EQ(r.op(0, 0, 3, &v, 1), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
    // Past the 32 entries, both ways.
    v = 1;
    EXPECT_EQ(r.op(0, 0, 32, &v, 1), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
    EXPECT_EQ(r.op(0, 0, 32, &v, 0), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
    // The refused read leaves the value as it was.
    EXPECT_EQ(v, 1u);
    EXPECT_EQ(r.op(0, 0, 0, nullptr, 0), ERR_ASIC_SW_NULL_PARAM);
  }
}

// A null flag pointer does nothing; any flag, even 0, enables both the A and B policer FIFO
// fields.
TEST_F(SmBanks, PolicerAlignmentFifosEnabledByAnyFlag) {
  watch();
  EXPECT_EQ(tev_sm_stats_alignment_fifo_enable_policer(0, 0, nullptr), ERR_ASIC_SW_OK);
  EXPECT_EQ(writes_logged(), 0u);
  const u8 off = 0;
  EXPECT_EQ(tev_sm_stats_alignment_fifo_enable_policer(0, 0, &off), ERR_ASIC_SW_OK);
  EXPECT_EQ(get(fld::IgrStatisticsAlignmentFifoEnables_enableInPlc0A), 1u);
  EXPECT_EQ(get(fld::IgrStatisticsAlignmentFifoEnables_enableInPlc0B), 1u);
  kelfault::reset();
  // With the first field write failing, the second is still made and the failure is returned.
  kelfault::fail_nth("asic_reg_field_write", reg::IgrStatisticsAlignmentFifoEnables, 1,
                     ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(tev_sm_stats_alignment_fifo_enable_policer(0, 0, &off), ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(kelfault::calls("asic_reg_field_write", reg::IgrStatisticsAlignmentFifoEnables), 2u);
  watch();
  // The ASE call with the same flag touches no register.
  EXPECT_EQ(tev_sm_stats_alignment_fifo_enable_ase(0, 0, &off), ERR_ASIC_SW_OK);
  EXPECT_EQ(accesses_logged(), 0u);
}

// ---- Counter sources ----

TEST_F(SmBanks, SourceNamesByNumber) {
  // Sources 0 to 15 are BiASE engine n/4 port n%4 (6 is engine 1 port 2), 16 to 31 InASE and 32 to
  // 43 BiFSE. Numbers 80 to 127 and 176 upward have no name, and 128 to 175 are remote LB00 to
  // LB47. Names compare exactly, doubled spaces included.
  const struct {
    u32 source;
    const char* name;
  } rows[] = {{0, "BiASE 0 port 0"},
              {6, "BiASE 1 port 2"},
              {15, "BiASE 3 port 3"},
              {16, "InASE 0 port 0"},
              {17, "InASE 0 port 1"},
              {31, "InASE 3 port 3"},
              {32, "BiFSE 0 port 0"},
              {43, "BiFSE 2 port 3"},
              {44, "Ingress Port LE"},
              {55, "Egress Group LE"},
              {56, "Ingress Policer  0"},
              {59, "Egress Policer  1"},
              {62, "LV2 ECR"},
              {63, "Ingress PSV 0"},
              {74, "Egress PSV 5"},
              {77, "Resolved Mcast Source Index"},
              {79, "EGR PRP Index"},
              {80, nullptr},
              {127, nullptr},
              {128, "Remote LB00"},
              {137, "Remote LB09"},
              {138, "Remote LB10"},
              {175, "Remote LB47"},
              {176, nullptr},
              {0xFFFFFFFF, nullptr}};
  for (const auto& r : rows) {
    const char* name = tev_sm_get_stats_source_name(r.source);
    EXPECT_EQ(name ? std::string(name) : "(null)", r.name ? std::string(r.name) : "(null)") << r.source;
  }
}

// The mask picks a port by its bit. ASE engines 0 to 3 give BiASE sources and 4 to 7 InASE, so
// engine 4 mask 2 is port 1, source 17; FSE engine 1 mask 4 is 32 + 4 + 2 = 38. An engine out of
// range, no bit or two bits give 176. For ASE, bits above the low four are not counted (0x104 is
// port 2), while FSE answers 176 for 0x101 and 16.
TEST_F(SmBanks, EnginePortSources) {
  const struct {
    bool ase;
    u32 engine, mask, source;
  } rows[] = {{true, 0, 1, 0},        {true, 3, 8, 15},   {true, 4, 2, 17},  {true, 7, 8, 31},
              {true, 4, 3, 176},      {true, 8, 1, 176},  {true, 1, 0, 176}, {true, 1, 0x104, 6},
              {false, 0, 1, 32},      {false, 2, 8, 43},  {false, 1, 4, 38}, {false, 3, 1, 176},
              {false, 0, 0x101, 176}, {false, 0, 16, 176}};
  for (const auto& r : rows)
    EXPECT_EQ(r.ase ? tev_sm_get_ase_cp_src(r.engine, r.mask) : tev_sm_get_fse_cp_src(r.engine, r.mask),
              r.source)
        << r.ase << " " << r.engine << "/" << r.mask;
}

// Engine names are found inside a longer string: stats.ASE3_2.bank gives 3 × 4 + 2 = 14, and where
// ASE and FSE both appear the ASE source is given. The other names must match whole and in case.
// An unknown name still succeeds, with 176.
TEST_F(SmBanks, SourcesByConfigurationName) {
  const struct {
    const char* name;
    u32 source;
  } rows[] = {{"ASE0_0", 0},        {"stats.ASE3_2.bank", 14},
              {"ASE4_1", 17},       {"xASE7_3", 31},
              {"FSE0_0", 32},       {"FSE2_3", 43},
              {"FSE0_0+ASE0_0", 0}, {"ASE8_0", 176},
              {"FSE3_0", 176},      {"inPortLe", 44},
              {"inPsv1", 64},       {"egPsv3", 72},
              {"pg", 75},           {"l3MulticastIx", 77},
              {"inPsv1 ", 176},     {"inpsv1", 176},
              {"inPsv0", 176},      {"", 176}};
  for (const auto& r : rows) {
    u32 source = 1234;
    EXPECT_EQ(tev_get_cp_src_for_string(r.name, &source), ERR_ASIC_SW_OK) << r.name;
    EXPECT_EQ(source, r.source) << r.name;
  }
  // A null name or output is refused, and the source is left at 1234.
  u32 source = 1234;
  EXPECT_EQ(tev_get_cp_src_for_string(nullptr, &source), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(tev_get_cp_src_for_string("pg", nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(source, 1234u);
}

// Banks 0 to 22 get their default sources and slot 23 is left as it was; bank 15's default, 56, is
// the first ingress policer.
TEST_F(SmBanks, DefaultSourceOfEachBank) {
  const u32 want[23] = {65, 71, 44, 50, 45, 51, 47, 53, 48, 54, 49, 55,
                        76, 46, 61, 56, 57, 58, 59, 64, 77, 52, 62};
  u32 sources[24];
  std::fill(std::begin(sources), std::end(sources), 999u);
  EXPECT_EQ(tev_get_cp_src_for_bank(sources), ERR_ASIC_SW_OK);
  EXPECT_EQ(std::vector<u32>(sources, sources + 23), std::vector<u32>(want, want + 23));
  EXPECT_EQ(sources[23], 999u);
  EXPECT_EQ(std::string(tev_sm_get_stats_source_name(sources[15])), "Ingress Policer  0");
  EXPECT_EQ(tev_get_cp_src_for_bank(nullptr), ERR_ASIC_SW_NULL_PARAM);
  // The tev_sm_ form of the call also succeeds on the same array.
  EXPECT_EQ(tev_sm_get_cp_src_for_bank(sources), ERR_ASIC_SW_OK);
}

// Each engine select or enable writes what the lookup engines' own operation
// writes, with the port before the engine.
TEST_F(SmBanks, EngineStatisticsSelectsForwardToTheLookupEngines) {
  using forward_fn = tev_status (*)(u32 asic, u32 core, u32 engine, u32 port, u32 value);
  const struct {
    const char* name;
    forward_fn ours, theirs;
    u32 engine, port, value;
  } rows[] = {
      {"ase sel",
       [](u32 a, u32 c, u32 e, u32 p, u32 v) { return tev_sm_set_ase_control_stats_sel(a, c, e, p, u8(v)); },
       [](u32 a, u32 c, u32 e, u32 p, u32 v) { return tev_htm_write_xba_stats_sel(a, c, p, e, u8(v)); }, 2, 1,
       3},
      {"ase en", tev_sm_set_ase_control_stats_en,
       [](u32 a, u32 c, u32 e, u32 p, u32 v) { return tev_htm_write_xba_stats_en(a, c, p, e, u8(v)); }, 1, 3,
       1},
      {"fse sel", tev_sm_set_fse_control_stats_sel,
       [](u32 a, u32 c, u32 e, u32 p, u32 v) { return tev_htm_write_xbf_statssel(a, c, p, e, v); }, 2, 1, 2},
      {"fse en", tev_sm_set_fse_control_stats_en,
       [](u32 a, u32 c, u32 e, u32 p, u32 v) { return tev_htm_write_xbf_statsen(a, c, p, e, u8(v)); }, 0, 2,
       1},
  };
  for (const auto& r : rows) {
    start(ASIC_ACCESS_SIM);
    watch();
    // The lookup engine's own call runs first on a fresh simulator and its writes are kept; then
    // the statistics call runs on another fresh one, and the status and write log must match.
    const tev_status theirs = r.theirs(0, 0, r.engine, r.port, r.value);
    const auto want = zemsim_test::logged_writes();
    start(ASIC_ACCESS_SIM);
    watch();
    EXPECT_EQ(r.ours(0, 0, r.engine, r.port, r.value), theirs) << r.name;
    EXPECT_EQ(zemsim_test::logged_writes(), want) << r.name;
    // An empty log on both sides would pass the match, so the forwarded call must write something.
    EXPECT_FALSE(want.empty()) << r.name;
  }
}

}  // namespace
