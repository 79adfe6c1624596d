// The driver kit: typed field access, the writers under each failure policy,
// zero-fills and step tables, bounded polls, guards, traces and per-ASIC state.
#include "tev_kit.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "kel_fault.h"
#include "tev_bringup_fixture.h"

namespace {

// Lists one message id with its format, in the form VTLOG_MESSAGES takes to build the
// kit_test_msgs table that tev::traced is handed below.
#define KIT_TEST_MSGS(X) X(MSG_STEP_FAILED, "kit_step: port %u asic %u failed")
VTLOG_MESSAGES(kit_test_msgs, KIT_TEST_MSGS)

using tev::on_fail;

// Faults are reset on both sides of the base fixture. That way, each test's call counters and
// armed faults start from zero.
class Kit : public BringUp {
 protected:
  void SetUp() override {
    BringUp::SetUp();
    kelfault::reset();
  }
  void TearDown() override {
    kelfault::reset();
    BringUp::TearDown();
  }
  // Counts whole-entry writes of one register only, so field writes made through other paths are
  // not included.
  static unsigned writes(u16 reg) { return kelfault::calls("asic_reg_write", reg); }
  // A table with a last entry, for the accesses that check the entry first.
  static u32 entries_of(u16 reg_id) {
    u32 n = 0;
    EXPECT_EQ(asic_get_reg_num_entries(0, reg_id, &n), ERR_ASIC_SW_OK);
    EXPECT_GT(n, 0u);
    return n;
  }
};

// SifCopyStripControl: three one-bit fields, read back after each writer.
constexpr u16 kReg = reg::SifCopyStripControl;
// The writers apply these in order. In the writer rows, the nth field set to fail is therefore
// entry nth-1 here; nth 2, for example, is stackCpuDejaVuCheck.
const tev::field_value kFields[] = {
    {fld::SifCopyStripControl_stackDataDejaVuCheck, 1},
    {fld::SifCopyStripControl_stackCpuDejaVuCheck, 1},
    {fld::SifCopyStripControl_spanStrip, 0},
};

TEST_F(Kit, ValuesTravelInTheWidthOfTheirType) {
  // A 36-bit counter keeps its top bits only when written as a u64.
  const kel_field_ref wide = fld::AqmAfdFlatClassStats_countByte;
  const u64 big = 0xA12345678ull;
  ASSERT_EQ(tev::field_write(0, wide, {.entry = 3}, big), ERR_ASIC_SW_OK);
  u64 back64 = 0;
  ASSERT_EQ(tev::field_read(0, wide, {.entry = 3}, &back64), ERR_ASIC_SW_OK);
  EXPECT_EQ(back64, big);
  u32 back32 = 0;
  // A narrower output takes the low bits and does not fail: a u32 keeps 0x12345678 of 0xA12345678.
  ASSERT_EQ(tev::field_read(0, wide, {.entry = 3}, &back32), ERR_ASIC_SW_OK);
  EXPECT_EQ(back32, 0x12345678u);
  u8 back8 = 0;
  ASSERT_EQ(tev::field_read(0, wide, {.entry = 3}, &back8), ERR_ASIC_SW_OK);
  EXPECT_EQ(back8, 0x78u);

  // Set and get on an image in each width.
  tev::image_of<reg::AqmAfdFlatClassStats> img;
  // The same width rules hold on an in-memory image. For example, a u16 get returns 0x5678.
  ASSERT_EQ(tev::field_set(0, wide, big, img.w), ERR_ASIC_SW_OK);
  u64 whole = 0;
  ASSERT_EQ(tev::field_get(0, wide, img.w, &whole), ERR_ASIC_SW_OK);
  EXPECT_EQ(whole, big);
  u16 half = 0;
  ASSERT_EQ(tev::field_get(0, wide, img.w, &half), ERR_ASIC_SW_OK);
  EXPECT_EQ(half, 0x5678u);
}

TEST_F(Kit, AFailedReadLeavesTheOutputAlone) {
  // The first field read of the register fails with 0x80. That status is passed through, and value
  // keeps its seed.
  kelfault::fail_nth("asic_reg_field_read", kReg, 1, 0x80);
  u32 value = 0x5EED;
  EXPECT_EQ(tev::field_read(0, fld::SifCopyStripControl_spanStrip, {}, &value), 0x80u);
  EXPECT_EQ(value, 0x5EEDu);
}

TEST_F(Kit, ATableReadRefusesAnEntryBeyondTheTableWithoutAccess) {
  const kel_field_ref f = fld::IqmPCngstnMap_perPortPerCoSCongstnMap;
  // The last valid entry is entries-1, and entries itself is the first one past the table.
  const u32 entries = entries_of(f.reg);
  ASSERT_EQ(tev::field_write(0, f, {.entry = entries - 1}, 0x5A), ERR_ASIC_SW_OK);
  u32 value = 0;
  EXPECT_EQ(tev::field_read_in_table(0, f, {.entry = entries - 1}, &value), ERR_ASIC_SW_OK);
  EXPECT_EQ(value, 0x5Au);
  // Clears counters so the zero-read check that follows covers only the refused call.
  kelfault::reset();
  value = 0x5EED;
  EXPECT_EQ(tev::field_read_in_table(0, f, {.entry = entries}, &value), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(value, 0x5EEDu);
  EXPECT_EQ(kelfault::calls("asic_reg_field_read"), 0u);
  // A failed count query is what the read returns.
  kelfault::fail_nth("asic_get_reg_num_entries", f.reg, 1, 0x10);
  // The count query failing means the entry cannot be checked, so no field read follows.
  EXPECT_EQ(tev::field_read_in_table(0, f, {.entry = 0}, &value), 0x10u);
  EXPECT_EQ(kelfault::calls("asic_reg_field_read"), 0u);
}

TEST_F(Kit, TheTableAccessorRefusesAnEntryBeyondTheTableBothWays) {
  const kel_field_ref f = fld::IqmPCngstnMap_perPortPerCoSCongstnMap;
  const u32 entries = entries_of(f.reg);
  u32 v = 0x5A;
  // Flag 1 writes the value and flag 0 reads into it; the same pointer type serves both.
  EXPECT_EQ(tev::access_in_table(0, f, {.entry = entries - 1}, &v, 1), ERR_ASIC_SW_OK);
  u32 back = 0;
  EXPECT_EQ(tev::access_in_table(0, f, {.entry = entries - 1}, &back, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(back, 0x5Au);
  kelfault::reset();
  EXPECT_EQ(tev::access_in_table(0, f, {.entry = entries}, &v, 1), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(tev::access_in_table(0, f, {.entry = entries}, &back, 0), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(kelfault::calls("asic_reg_field_read"), 0u);
  // A null value is refused before any entry check or access.
  EXPECT_EQ(tev::access_in_table<u32>(0, f, {}, nullptr, 0), ERR_ASIC_SW_NULL_PARAM);
}

TEST_F(Kit, AFieldModifyWritesOnlyWhatItsNextAnswers) {
  const kel_field_ref owner = fld::CciSemphForceFree_owner;
  ASSERT_EQ(tev::field_write(0, owner, {}, 0x12), ERR_ASIC_SW_OK);
  // Builds a next-value function: it answers nullopt, meaning no write, when the field already
  // holds want. Otherwise it answers want.
  const auto unless_holding = [](u64 want) {
    return [want](u64 now) -> std::optional<u64> {
      if (now == want) return std::nullopt;
      return want;
    };
  };
  // A field already holding the value is read and not written.
  kelfault::reset();
  EXPECT_EQ(tev::modify(0, owner, {}, unless_holding(0x12)), ERR_ASIC_SW_OK);
  EXPECT_EQ(kelfault::calls("asic_reg_field_read", owner.reg), 1u);
  EXPECT_EQ(kelfault::calls("asic_reg_field_write", owner.reg), 0u);
  // Another value is written after the read.
  EXPECT_EQ(tev::modify(0, owner, {}, unless_holding(0x34)), ERR_ASIC_SW_OK);
  EXPECT_EQ(kelfault::calls("asic_reg_field_write", owner.reg), 1u);
  u32 v = 0;
  ASSERT_EQ(tev::field_read(0, owner, {}, &v), ERR_ASIC_SW_OK);
  EXPECT_EQ(v, 0x34u);
}

TEST_F(Kit, AFieldModifyInTheTableRefusesAnEntryPastItWithoutAccess) {
  const kel_field_ref f = fld::IqmPCngstnMap_perPortPerCoSCongstnMap;
  const u32 entries = entries_of(f.reg);
  ASSERT_EQ(tev::field_write(0, f, {.entry = entries - 1}, 0x50), ERR_ASIC_SW_OK);
  // 0x50 | 0xA gives the 0x5A read back below.
  const auto set_bit = [](u64 v) { return v | 0xA; };
  EXPECT_EQ(tev::modify(0, f, {.entry = entries - 1}, set_bit, tev::entry_check::in_table), ERR_ASIC_SW_OK);
  u32 v = 0;
  ASSERT_EQ(tev::field_read(0, f, {.entry = entries - 1}, &v), ERR_ASIC_SW_OK);
  EXPECT_EQ(v, 0x5Au);
  kelfault::reset();
  // With in_table, an entry equal to the count and the every-entry number are both refused before
  // any read or write.
  EXPECT_EQ(tev::modify(0, f, {.entry = entries}, set_bit, tev::entry_check::in_table),
            ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(tev::modify(0, f, {.entry = tev::kAllEntries}, set_bit, tev::entry_check::in_table),
            ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(kelfault::calls("asic_reg_field_read"), 0u);
  EXPECT_EQ(kelfault::calls("asic_reg_field_write"), 0u);
}

TEST_F(Kit, TheAccessorReadsOrWritesByItsFlag) {
  u32 v = 1;
  ASSERT_EQ(tev::access(0, fld::SifCopyStripControl_spanStrip, {}, &v, 1), ERR_ASIC_SW_OK);
  u32 back = 0;
  ASSERT_EQ(tev::access(0, fld::SifCopyStripControl_spanStrip, {}, &back, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(back, 1u);
  EXPECT_EQ(tev::access<u32>(0, fld::SifCopyStripControl_spanStrip, {}, nullptr, 1), ERR_ASIC_SW_NULL_PARAM);
}

// Worked through: 0x201 with bits 1 and 2 set becomes 0x207, and clearing bits 9 and 2 leaves
// 0x003.
TEST_F(Kit, FieldBitsSetOrClearOnlyTheMask) {
  const kel_field_ref owner = fld::CciSemphForceFree_owner;  // 10 bits
  ASSERT_EQ(tev::field_write(0, owner, {}, 0x201), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev::switch_bits(0, owner, {}, tev::bit(1) | tev::bit(2), true), ERR_ASIC_SW_OK);
  u32 v = 0;
  ASSERT_EQ(tev::field_read(0, owner, {}, &v), ERR_ASIC_SW_OK);
  EXPECT_EQ(v, 0x207u);
  EXPECT_EQ(tev::switch_bits(0, owner, {}, tev::bit(9) | tev::bit(2), false), ERR_ASIC_SW_OK);
  ASSERT_EQ(tev::field_read(0, owner, {}, &v), ERR_ASIC_SW_OK);
  EXPECT_EQ(v, 0x003u);
  // A bit past the field: refused when set, nothing when cleared; a lane past
  // 63 is never folded onto a real bit.
  EXPECT_EQ(tev::switch_bits(0, owner, {}, tev::bit(10), true), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(tev::switch_bits(0, owner, {}, tev::bit(64), true), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  // Clearing a bit outside the field has nothing to clear and succeeds; the field stays 0x003.
  EXPECT_EQ(tev::switch_bits(0, owner, {}, tev::bit(0xFFFFFFFFu), false), ERR_ASIC_SW_OK);
  ASSERT_EQ(tev::field_read(0, owner, {}, &v), ERR_ASIC_SW_OK);
  EXPECT_EQ(v, 0x003u);
  // A failed read writes nothing.
  const unsigned writes_before = kelfault::calls("asic_reg_field_write", owner.reg);
  // The first field read fails, so the mask is never applied and the write count holds.
  kelfault::fail_nth("asic_reg_field_read", owner.reg, 1, 0x80);
  EXPECT_EQ(tev::switch_bits(0, owner, {}, tev::bit(5), true), 0x80u);
  EXPECT_EQ(kelfault::calls("asic_reg_field_write", owner.reg), writes_before);
}

// bit_within(n, width) gives 1 shifted by n when n is below width, and 0 otherwise. Likewise,
// lanes_mask drops each lane at or past its width.
TEST_F(Kit, LaneBitsWithinAVectorAndLaneLists) {
  EXPECT_EQ(tev::bit_within(0, 32), 0x1u);
  EXPECT_EQ(tev::bit_within(31, 32), 0x80000000u);
  EXPECT_EQ(tev::bit_within(32, 32), 0u);
  EXPECT_EQ(tev::bit_within(0xFFFFFFFFull, 64), 0u);
  constexpr u16 lanes[] = {1, 3, 31, 32, 40};
  // With width 32, lanes 32 and 40 are dropped, leaving bits 1, 3 and 31: 0x8000000A.
  EXPECT_EQ(tev::lanes_mask(lanes, 5, 32), 0x8000000Au);
  EXPECT_EQ(tev::lanes_mask(lanes, 3), 0x8000000Au);
  // The default width holds lanes 32 and 40 as well, adding 0x100000000 and 0x10000000000 to
  // 0x8000000A.
  EXPECT_EQ(tev::lanes_mask(lanes, 5), 0x1018000000Aull);
  EXPECT_EQ(tev::lanes_mask(lanes, 0), 0u);
  // An instance number on or past the every-TLA wildcard never becomes it, nor wraps.
  EXPECT_EQ(tev::tla_of(1), 1);
  EXPECT_EQ(tev::tla_of(254), 254);
  EXPECT_EQ(tev::tla_of(255), 254);
  EXPECT_EQ(tev::tla_of(256), 254);
}

TEST_F(Kit, ReadOrZeroAndTheOringWriter) {
  const kel_field_ref strip = fld::SifCopyStripControl_spanStrip;
  ASSERT_EQ(tev::field_write(0, strip, {}, 1), ERR_ASIC_SW_OK);
  u8 v = 7;
  // read_or_zero differs from field_read on failure: it zeroes the output rather than leaving it.
  EXPECT_EQ(tev::read_or_zero(0, strip, {}, &v), ERR_ASIC_SW_OK);
  EXPECT_EQ(v, 1);
  kelfault::fail_nth("asic_reg_field_read", kReg, 1, 0x80);
  EXPECT_EQ(tev::read_or_zero(0, strip, {}, &v), 0x80u);
  EXPECT_EQ(v, 0);

  // Every write is made; each call returns its own status, st their OR.
  kelfault::fail_nth("asic_reg_field_write", kReg, 1, 0x80);
  tev::or_writer w{0, {}};
  // The first write fails with the armed 0x80. The second is still made, as the read of
  // stackCpuDejaVuCheck at the end shows.
  EXPECT_EQ(w(fld::SifCopyStripControl_stackDataDejaVuCheck, 1), 0x80u);
  EXPECT_EQ(w(fld::SifCopyStripControl_stackCpuDejaVuCheck, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(w(strip, 0x100), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);  // 8 bits
  // st accumulates each call's status: 0x80 from the failed write ORed with the width refusal.
  EXPECT_EQ(w.st, 0x80u | ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  u32 cpu = 0;
  ASSERT_EQ(tev::field_read(0, fld::SifCopyStripControl_stackCpuDejaVuCheck, {}, &cpu), ERR_ASIC_SW_OK);
  EXPECT_EQ(cpu, 1u);
}

TEST_F(Kit, ResetSequencesRunEveryStepWithItsLevel) {
  struct call {
    u32 lane, mode, flag;
  };
  // The counter is static, so the captureless lambdas that convert to lane_reset_fn pointers can
  // reach it.
  static std::vector<call> calls;
  calls.clear();
  constexpr tev::lane_reset_fn ok = [](u32, u32, u32, u32 lane, u32 mode, u32 flag) -> tev_status {
    calls.push_back({lane, mode, flag});
    return ERR_ASIC_SW_OK;
  };
  constexpr tev::lane_reset_fn fails = [](u32, u32, u32, u32 lane, u32 mode, u32 flag) -> tev_status {
    calls.push_back({lane, mode, flag});
    return 0x4;
  };
  // Two steps fail with 0x4 and two succeed. The expected 0x4 with all four calls made shows the
  // run goes on past failures.
  static constexpr tev::reset_step steps[] = {{fails, tev::level::set},
                                              {ok, tev::level::clear},
                                              {fails, tev::level::given},
                                              {ok, tev::level::not_given}};
  for (u32 given : {0u, 1u, 7u}) {
    calls.clear();
    EXPECT_EQ(tev::run_resets(steps, 0, 0, 1, 3, 10, given), 0x4u);
    ASSERT_EQ(calls.size(), 4u);
    // Levels map as follows: set is 1, clear is 0, and given passes the caller's value unchanged,
    // 7 included. not_given is 1 only when given is 0.
    const u32 flags[] = {1, 0, given, given == 0};
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(calls[i].flag, flags[i]) << given << " " << i;
      EXPECT_EQ(calls[i].lane, 3u);
      EXPECT_EQ(calls[i].mode, 10u);
    }
  }
}

// Each writer under each policy, with one fault at one step.
struct writer_row {
  // Each row states the writer, its policy, the faulted access and which call of it fails, and
  // what must follow.
  const char* name;
  bool from_zero;
  tev::write_rule policy;
  const char* fail_op;  // nullptr: no fault
  unsigned nth;
  tev_status expected;
  unsigned expected_writes;  // writes asked of the access layer
  bool written;              // whether the entry changed
  bool over_read = true;     // a read-first writer's fields land over the entry read
};
// A bit none of kFields sets. A read-first writer keeps it, and a writer that builds from zero
// drops it.
constexpr u32 kStale = 0x80000000u;

class KitWriters : public Kit, public ::testing::WithParamInterface<writer_row> {};

// The expected word is rebuilt with the same field_set calls on a fresh image. The one field whose
// set was made to fail is skipped, since that set never took effect.
TEST_P(KitWriters, FollowTheirPolicy) {
  const writer_row& r = GetParam();
  poke(kReg, 0, 0, kStale);
  if (r.fail_op) kelfault::fail_nth(r.fail_op, kReg, r.nth, 0x1000);
  const tev_status st = r.from_zero ? tev::write_from_zero(0, kReg, {}, kFields, r.policy)
                                    : tev::modify(0, kReg, {}, kFields, r.policy);
  EXPECT_EQ(st, r.expected);
  EXPECT_EQ(writes(kReg), r.expected_writes);
  u32 expect = kStale;
  if (r.written) {
    // What the fields say, over the stale bit when the entry was read first.
    tev::image_of<kReg> img;
    // clear_and_go_on rows clear over_read: their failed read counts as zeroes, so the image
    // starts empty rather than from kStale.
    if (!r.from_zero && r.over_read) img.w[0] = kStale;
    for (size_t i = 0; i < std::size(kFields); ++i)
      if (!(r.fail_op && std::string(r.fail_op) == "asic_reg_field_set" && i + 1 == r.nth))
        tev::field_set(0, kFields[i], img.w);
    expect = img.w[0];
  }
  EXPECT_EQ(word(kReg), expect) << r.name;
}

// The last argument names each instance after its row, so a failure shows which writer and policy
// it came from.
INSTANTIATE_TEST_SUITE_P(
    Kit, KitWriters,
    ::testing::Values(
        writer_row{"modify", false, on_fail::stop, nullptr, 0, 0, 1, true},
        writer_row{"from_zero", true, on_fail::stop, nullptr, 0, 0, 1, true},
        // A failed read writes nothing, whatever the policy.
        writer_row{"modify_read_stop", false, on_fail::stop, "asic_reg_read", 1, 0x1000, 0, false},
        writer_row{"modify_read_or", false, on_fail::or_all, "asic_reg_read", 1, 0x1000, 0, false},
        // A failed set: stop writes nothing, or_all writes the rest.
        writer_row{"modify_set_stop", false, on_fail::stop, "asic_reg_field_set", 2, 0x1000, 0, false},
        writer_row{"modify_set_or", false, on_fail::or_all, "asic_reg_field_set", 2, 0x1000, 1, true},
        writer_row{"zero_set_stop", true, on_fail::stop, "asic_reg_field_set", 1, 0x1000, 0, false},
        writer_row{"zero_set_or", true, on_fail::or_all, "asic_reg_field_set", 1, 0x1000, 1, true},
        // A failed write is the writer's status.
        writer_row{"modify_write", false, on_fail::stop, "asic_reg_write", 1, 0x1000, 1, false},
        writer_row{"zero_write", true, on_fail::or_all, "asic_reg_write", 1, 0x1000, 1, false},
        // write_whatever writes after a refused set and reports only the accesses.
        writer_row{"modify_set_whatever", false, tev::write_whatever, "asic_reg_field_set", 2, 0, 1, true},
        writer_row{"zero_set_whatever", true, tev::write_whatever, "asic_reg_field_set", 1, 0, 1, true},
        writer_row{"modify_read_whatever", false, tev::write_whatever, "asic_reg_read", 1, 0x1000, 0, false},
        writer_row{"modify_write_whatever", false, tev::write_whatever, "asic_reg_write", 1, 0x1000, 1,
                   false},
        // clear_and_go_on takes a failed read as zeroes and writes, every status ORed.
        writer_row{"modify_read_clear", false, tev::clear_and_go_on, "asic_reg_read", 1, 0x1000, 1, true,
                   false},
        writer_row{"modify_set_clear", false, tev::clear_and_go_on, "asic_reg_field_set", 2, 0x1000, 1,
                   true}),
    [](const auto& info) { return std::string(info.param.name); });

// The mask form over several fields of one entry: one read, one write, the
// other fields as read; a failed read or a refused bit writes nothing.
TEST_F(Kit, SwitchBitsOfSeveralFieldsReadsAndWritesTheEntryOnce) {
  // spanCopy0 takes mask 0x81 and spanStrip takes 0x0F.
  const tev::field_bits bits[] = {{fld::SifCopyStripControl_spanCopy0, 0x81},
                                  {fld::SifCopyStripControl_spanStrip, 0x0F}};
  poke(kReg, 0, 0, kStale | 0x02u);
  EXPECT_EQ(tev::switch_bits(0, kReg, {}, bits, true), ERR_ASIC_SW_OK);
  EXPECT_EQ(kelfault::calls("asic_reg_read", kReg), 1u);
  EXPECT_EQ(writes(kReg), 1u);
  EXPECT_EQ(kelfault::calls("asic_reg_field_read", kReg), 0u);
  // Set over kStale|0x02: spanCopy0 becomes 0x02|0x81, which is 0x83, at bit 0, and 0x0F lands at
  // bit 18 in spanStrip. The whole entry is read once, with no per-field reads.
  EXPECT_EQ(word(kReg), kStale | 0x83u | 0x0Fu << 18);
  EXPECT_EQ(tev::switch_bits(0, kReg, {}, bits, false), ERR_ASIC_SW_OK);
  // Clearing removes only the masked bits, so the 0x02 that was there before stays.
  EXPECT_EQ(word(kReg), kStale | 0x02u);

  kelfault::fail_nth("asic_reg_read", kReg, 1, 0x80);
  EXPECT_EQ(tev::switch_bits(0, kReg, {}, bits, true), 0x80u);
  // 0x100 does not fit spanCopy0, so the mask is refused before anything is written.
  const tev::field_bits too_wide[] = {{fld::SifCopyStripControl_spanCopy0, 0x100}};
  EXPECT_EQ(tev::switch_bits(0, kReg, {}, too_wide, true), ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(word(kReg), kStale | 0x02u) << "nothing written";
}

TEST_F(Kit, ARowOfStepsStopsOrGoesOnByPolicy) {
  // Static for the same reason as in the reset test: captureless lambdas must convert to step_fn
  // pointers.
  static int ran;
  ran = 0;
  constexpr tev::step_fn steps[] = {
      [](u32) -> tev_status { return ++ran, 0x2; },
      [](u32) -> tev_status { return ++ran, 0x4; },
      [](u32) -> tev_status { return ++ran, 0; },
  };
  EXPECT_EQ(tev::run_steps(0, steps, on_fail::stop), 0x2u);
  EXPECT_EQ(ran, 1);
  ran = 0;
  // or_all runs all three steps and ORs 0x2 with 0x4, giving 0x6.
  EXPECT_EQ(tev::run_steps(0, steps, on_fail::or_all), 0x6u);
  EXPECT_EQ(ran, 3);
}

TEST_F(Kit, ZeroFillWritesEveryEntryOfEveryListedMemory) {
  constexpr u16 memories[] = {reg::IqmDtsQueueBufCounters, reg::IqmCrmArBMem};
  // Fills both memories with a known pattern, so an entry the fill missed can be told from one it
  // zeroed.
  for (u16 m : memories) poison(m);
  kelfault::fail_nth("asic_reg_write", reg::IqmDtsQueueBufCounters, 1, 0x80);
  EXPECT_EQ(tev::zero_fill(0, memories, on_fail::stop), 0x80u);
  EXPECT_EQ(writes(reg::IqmCrmArBMem), 0u) << "stop ends at the failing memory";
  EXPECT_TRUE(still_poisoned(reg::IqmCrmArBMem));

  kelfault::fail_nth("asic_reg_write", reg::IqmDtsQueueBufCounters, 1, 0x80);
  // Under or_all the fill goes on to the second memory, while the one whose write failed keeps its
  // poison.
  EXPECT_EQ(tev::zero_fill(0, memories, on_fail::or_all), 0x80u);
  EXPECT_TRUE(corners_hold(reg::IqmCrmArBMem, 0));
  EXPECT_TRUE(still_poisoned(reg::IqmDtsQueueBufCounters));
}

TEST_F(Kit, ForEveryAsicOrsEveryAsic) {
  // A second ASIC is created so the walk has two to visit.
  ASSERT_EQ(asic_device_create(1, 0, 0, 0, 0, tev_variant_device_id, ASIC_ACCESS_SIM), ERR_ASIC_SW_OK);
  std::vector<u32> seen;
  // ASIC 0 answers 0x2 and ASIC 1 answers 0x4. Their OR, 0x6, shows both were visited.
  EXPECT_EQ(tev::for_every_asic([&](u32 asic) -> tev_status {
              seen.push_back(asic);
              return asic == 0 ? 0x2 : 0x4;
            }),
            0x6u);
  EXPECT_EQ(seen, (std::vector<u32>{0, 1}));
}

TEST_F(Kit, AFieldPollEndsAtTheTryThatSeesTheValue) {
  const kel_field_ref done = fld::SifCopyStripControl_spanStrip;
  // The bit rises after the third sleep: the fourth and last try sees it.
  const u64 before = clock.sleeps();
  clock.at(clock.now() + 3, [&] { tev::field_write(0, done, {}, 1); });
  // The arguments are the value awaited, 1; the number of tries; and the sleep interval.
  tev::poll_result r = tev::poll_field(0, done, {}, 1, 4, 1);
  EXPECT_TRUE(r.done);
  EXPECT_EQ(r.status, ERR_ASIC_SW_OK);
  EXPECT_EQ(clock.sleeps() - before, 3u);

  tev::field_write(0, done, {}, 0);
  // On time-out every try is followed by a sleep, the last included, so five tries add five
  // sleeps.
  r = tev::poll_field(0, done, {}, 1, 5, 10);
  EXPECT_FALSE(r.done) << "time-out";
  EXPECT_EQ(r.status, ERR_ASIC_SW_OK);
  EXPECT_EQ(clock.sleeps() - before, 3u + 5u);

  // The read on the second try fails. Only the sleep after the first try is counted, and no sleep
  // follows the failure.
  kelfault::fail_nth("asic_reg_field_read", kReg, 2, 0x80);
  r = tev::poll_field(0, done, {}, 1, 5, 10);
  EXPECT_FALSE(r.done);
  EXPECT_EQ(r.status, 0x80u) << "a failed read ends the poll";
  EXPECT_EQ(clock.sleeps() - before, 3u + 5u + 1u);
}

TEST_F(Kit, EntryCountRefusesANullOutputBeforeAsking) {
  u32 n = 0;
  EXPECT_EQ(tev::entry_count(0, reg::EpfInfo, &n), ERR_ASIC_SW_OK);
  EXPECT_EQ(n, geometry(reg::EpfInfo).numEntries);
  kelfault::reset();
  // A null output is refused before the count is asked for, which the zero query count proves.
  EXPECT_EQ(tev::entry_count(0, reg::EpfInfo, nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(kelfault::calls("asic_get_reg_num_entries"), 0u);
  kelfault::fail_nth("asic_get_reg_num_entries", reg::EpfInfo, 1, ERR_ASIC_SW_REG_INVALID);
  EXPECT_EQ(tev::entry_count(0, reg::EpfInfo, &n), ERR_ASIC_SW_REG_INVALID);
}

TEST_F(Kit, GuardsAnswerWithTheFirstThatFails) {
  const u32* none = nullptr;
  // Guards are checked in list order and the first false one answers. The second guard fails
  // before the third, so NULL_PARAM comes back, not 0x8.
  EXPECT_EQ(tev::check({{true, 0x4}, {none != nullptr, ERR_ASIC_SW_NULL_PARAM}, {false, 0x8}}),
            ERR_ASIC_SW_NULL_PARAM);
  EXPECT_EQ(tev::check({{true, 0x4}, {true, 0x8}}), ERR_ASIC_SW_OK);
  // A caller's entry may be any entry but the every-entry number.
  EXPECT_EQ(tev::check({tev::one_entry(0)}), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev::check({tev::one_entry(0xFFFE)}), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev::check({tev::one_entry(tev::kAllEntries)}), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
}

TEST_F(Kit, AFailedStepIsTracedWithTheCallersMessage) {
  // traced hands back the status it is given in every case. It logs only when that status is a
  // failure.
  EXPECT_EQ(tev::traced(ERR_ASIC_SW_OK, kit_test_msgs, MSG_STEP_FAILED, 7u, 0u), ERR_ASIC_SW_OK);
  EXPECT_EQ(vtlog_count(VTLOG_ANY, "kit_step"), 0u);
  EXPECT_EQ(tev::traced(0x80, kit_test_msgs, MSG_STEP_FAILED, 7u, 0u), 0x80u);
  // The caller's arguments 7 and 0 fill the message's port and asic in order.
  EXPECT_TRUE(vtlog_has(VTLOG_ERROR, "kit_step: port 7 asic 0 failed"));
  // The error gate silences it.
  vtlog_clear();
  tev_platform_error_enabled = 0;
  tev::traced(0x80, kit_test_msgs, MSG_STEP_FAILED, 7u, 0u);
  EXPECT_EQ(vtlog_count(VTLOG_ANY, "kit_step"), 0u);
}

TEST_F(Kit, PerAsicStateIsBoundedAndResetForTests) {
  static tev::per_asic<u32> state;
  // Indices below kMaxAsics are valid, and kMaxAsics itself yields null rather than an element.
  ASSERT_NE(state.at(tev::kMaxAsics - 1), nullptr);
  EXPECT_EQ(state.at(tev::kMaxAsics), nullptr);
  *state.at(2) = 7;
  tev::reset_for_tests();
  // The test reset zeroes the value written at index 2.
  EXPECT_EQ(*state.at(2), 0u);
}

// A frequency set through the driver is read back as set.
TEST_F(Kit, TheClockTheHostSetIsForgottenByTheTestReset) {
  ASSERT_EQ(tev_asic_clock_freq_adjust(0, 500000000), ERR_ASIC_SW_OK);
  u64 hz = 0;
  ASSERT_EQ(tev_asic_get_frequency(0, 0, &hz), ERR_ASIC_SW_OK);
  EXPECT_EQ(hz, 500000000u);
  tev::reset_for_tests();
  ASSERT_EQ(tev_asic_get_frequency(0, 0, &hz), ERR_ASIC_SW_OK);
  // After the test reset, the frequency reads as 375000000 again, not the 500000000 set before.
  EXPECT_EQ(hz, 375000000u);
}

}  // namespace

// ---- Register images ----------------------------------------------------------

TEST_F(Kit, ImagesAreSizedByTheirRegisters) {
  static_assert(sizeof(tev::image_of<reg::SifCopyStripControl>) == 4);
  static_assert(tev::image_of<reg::AqmAfdDropStats>::words == regwords::AqmAfdDropStats);
  // An image of two registers is sized for the wider of them. Here that is SifIngressFifo, whose
  // words beat SifCopyStripControl's one.
  static_assert(tev::image_of<reg::SifCopyStripControl, reg::SifIngressFifo>::words ==
                regwords::SifIngressFifo);
  static_assert(tev::entry_words(reg::SifIngressFifo) == regwords::SifIngressFifo);
  // Register ids 0 and REG_ID_END give zero words.
  static_assert(tev::entry_words(0) == 0 && tev::entry_words(REG_ID_END) == 0);
  // NifKvrnKvrntopRegfile's image is held to exactly kLargeWords words.
  static_assert(sizeof(tev::image_of<reg::NifKvrnKvrntopRegfile>) == 4 * tev::kLargeWords);

  // Known at run time: the small buffer, or a heap block past it; either way
  // exactly the register's words, all zero.
  const u16 ids[] = {reg::SifCopyStripControl, reg::AqmAfdStage3WorkingParaTable, reg::SifIngressFifo,
                     reg::NifKvrnKvrntopRegfile};
  for (u16 id : ids) {
    // Each image must report OK, hold exactly entry_words(id) words and start with every word
    // zero.
    tev::entry_image img(id);
    ASSERT_EQ(img.status(), ERR_ASIC_SW_OK);
    EXPECT_EQ(img.words(), tev::entry_words(id)) << id;
    EXPECT_EQ(std::count(img.w, img.w + img.words(), 0u), static_cast<long>(img.words())) << id;
  }
}

TEST_F(Kit, AReadModifyWriteOfARegisterWiderThanTheSmallBufferKeepsEveryWord) {
  const u16 fifo = reg::SifIngressFifo;  // 64 words: past the small buffer
  static_assert(regwords::SifIngressFifo > tev::entry_image::kInlineWords);
  ASSERT_EQ(words(fifo), regwords::SifIngressFifo);
  poke(fifo, 5, 1, 0x1111);
  poke(fifo, 5, words(fifo) - 1, 0xABCD);
  const tev::field_value data[] = {{fld::SifIngressFifo_data, 7}};
  // modify reads the whole entry into the heap image first. Word 1 and the last word keep their
  // poked values, and only the data field changes.
  ASSERT_EQ(tev::modify(0, fifo, {.entry = 5}, data, on_fail::stop), ERR_ASIC_SW_OK);
  EXPECT_EQ(word(fifo, 5, 0), 7u);
  EXPECT_EQ(word(fifo, 5, 1), 0x1111u);
  EXPECT_EQ(word(fifo, 5, words(fifo) - 1), 0xABCDu);
  // write_from_zero starts from a clear image, so the last word's 0xABCD is replaced by 0.
  ASSERT_EQ(tev::write_from_zero(0, fifo, {.entry = 5}, data, on_fail::stop), ERR_ASIC_SW_OK);
  EXPECT_EQ(word(fifo, 5, 0), 7u);
  EXPECT_EQ(word(fifo, 5, words(fifo) - 1), 0u) << "built from zero";
}

TEST_F(Kit, OneWordRegistersReadAndWriteAsPlainWords) {
  // The register is named as a template argument, and a plain u32 moves in and out of its one
  // word.
  ASSERT_EQ(tev::word_write<kReg>(0, {}, 0x5u), ERR_ASIC_SW_OK);
  EXPECT_EQ(word(kReg), 0x5u);
  u32 v = 0;
  ASSERT_EQ(tev::word_read<kReg>(0, {}, &v), ERR_ASIC_SW_OK);
  EXPECT_EQ(v, 0x5u);
}

// ---- The read-first accessor, polls that sleep first, walks over ASICs ---------

struct read_first_row {
  // Each row gives the flag, the policy, the fold applied to failures, the faulted access and the
  // expected status, write count, value and word.
  const char* name;
  u32 write;
  on_fail policy;
  tev::folding fold;
  const char* fail_op;  // the access that fails with 0x1000, or none
  tev_status expected;
  unsigned expected_writes;
  u32 expected_value;  // *value after the call
  u32 expected_word;   // the register word after the call
};

class KitReadFirst : public Kit, public ::testing::WithParamInterface<read_first_row> {};

TEST_P(KitReadFirst, ReadsTheEntryThenGetsOrSetsByTheFlag) {
  const read_first_row& r = GetParam();
  // spanStrip is bits 18 to 25 of the entry; bit 0 is another field that must survive.
  poke(kReg, 0, 0, 0x1);
  if (r.fail_op) kelfault::fail_nth(r.fail_op, kReg, 1, 0x1000);
  u32 value = 1;
  // value starts at 1. A get overwrites it with the field, which is 0; a set writes it at bit 18,
  // giving 0x1 | 1 << 18.
  EXPECT_EQ(tev::read_first(0, fld::SifCopyStripControl_spanStrip, {}, &value, r.write, r.policy, r.fold),
            r.expected)
      << r.name;
  EXPECT_EQ(writes(kReg), r.expected_writes) << r.name;
  EXPECT_EQ(value, r.expected_value) << r.name;
  EXPECT_EQ(word(kReg), r.expected_word) << r.name;
}

// A read failure writes nothing and leaves value at 1. any_failure_is_2 turns any failed access
// into ERR_ASIC_SW_PARAM. or_all after a failed set still writes the entry as read, which is 0x1.
INSTANTIATE_TEST_SUITE_P(
    Kit, KitReadFirst,
    ::testing::Values(read_first_row{"get", 0, on_fail::stop, tev::pass_status, nullptr, ERR_ASIC_SW_OK, 0, 0,
                                     0x1},
                      read_first_row{"set", 1, on_fail::stop, tev::pass_status, nullptr, ERR_ASIC_SW_OK, 1, 1,
                                     0x1 | 1u << 18},
                      read_first_row{"failed read, get", 0, on_fail::or_all, tev::pass_status,
                                     "asic_reg_read", 0x1000, 0, 1, 0x1},
                      read_first_row{"failed read, set", 1, on_fail::or_all, tev::pass_status,
                                     "asic_reg_read", 0x1000, 0, 1, 0x1},
                      read_first_row{"failed read folded", 1, on_fail::or_all, tev::any_failure_is_2,
                                     "asic_reg_read", ERR_ASIC_SW_PARAM, 0, 1, 0x1},
                      read_first_row{"failed get folded", 0, on_fail::stop, tev::any_failure_is_2,
                                     "asic_reg_field_get", ERR_ASIC_SW_PARAM, 0, 1, 0x1},
                      read_first_row{"failed set stops", 1, on_fail::stop, tev::pass_status,
                                     "asic_reg_field_set", 0x1000, 0, 1, 0x1},
                      read_first_row{"failed set writes the entry as read", 1, on_fail::or_all,
                                     tev::pass_status, "asic_reg_field_set", 0x1000, 1, 1, 0x1},
                      read_first_row{"failed write folded", 1, on_fail::stop, tev::any_failure_is_2,
                                     "asic_reg_write", ERR_ASIC_SW_PARAM, 1, 1, 0x1}));

TEST_F(Kit, TheFlagFormReadsOneOnlyForOne) {
  const kel_field_ref f = fld::SifCopyStripControl_spanStrip;
  // The flag form answers 1 only when the field holds exactly 1, so 5 reads as 0.
  for (u32 held : {1u, 0u, 5u}) {
    poke(kReg, 0, 0, held << 18);
    u8 flag = 9;
    EXPECT_EQ(tev::read_first_flag(0, f, {}, &flag, 0, on_fail::stop), ERR_ASIC_SW_OK);
    EXPECT_EQ(flag, held == 1 ? 1 : 0) << held;
  }
  u8 flag = 7;
  // Writing passes the byte through as given: 7 lands in the field rather than being narrowed to
  // 1.
  EXPECT_EQ(tev::read_first_flag(0, f, {}, &flag, 1, on_fail::stop), ERR_ASIC_SW_OK);
  EXPECT_EQ(word(kReg), 7u << 18) << "written widened as given";
  kelfault::fail_nth("asic_reg_read", kReg, 1, 0x1000);
  flag = 9;
  // The failed read is folded to ERR_ASIC_SW_PARAM and the flag keeps its seed.
  EXPECT_EQ(tev::read_first_flag(0, f, {}, &flag, 0, on_fail::stop, tev::any_failure_is_2),
            ERR_ASIC_SW_PARAM);
  EXPECT_EQ(flag, 9);
}

TEST_F(Kit, APollCanSleepBeforeEveryTry) {
  const kel_field_ref done = fld::SifCopyStripControl_spanStrip;
  auto ready = [&](bool* d) {
    u32 v = 0;
    const tev_status st = tev::field_read(0, done, {}, &v);
    *d = v == 1;
    return st;
  };
  // Already done: one sleep, then the read that sees it.
  ASSERT_EQ(tev::field_write(0, done, {}, 1), ERR_ASIC_SW_OK);
  u64 before = clock.sleeps();
  // before_try sleeps ahead of every try, the first included, so a field already set still costs
  // one sleep.
  tev::poll_result r = tev::poll(3, 10, ready, tev::sleep_at::before_try);
  EXPECT_TRUE(r.done);
  EXPECT_EQ(clock.sleeps() - before, 1u);
  // Never done: a sleep before each of the tries, none after the last.
  ASSERT_EQ(tev::field_write(0, done, {}, 0), ERR_ASIC_SW_OK);
  before = clock.sleeps();
  r = tev::poll(3, 10, ready, tev::sleep_at::before_try);
  EXPECT_FALSE(r.done);
  EXPECT_EQ(r.status, ERR_ASIC_SW_OK);
  EXPECT_EQ(clock.sleeps() - before, 3u);
}

TEST_F(Kit, AWalkOverAsicsStopsOrGoesOnByPolicy) {
  std::vector<u32> seen;
  auto op = [&](u32 asic) -> tev_status {
    seen.push_back(asic);
    return asic == 1 ? 0x2 : asic == 2 ? 0x4 : 0;
  };
  // Stop ends at ASIC 1, whose 0x2 is returned, and ASICs 2 and 3 are never visited.
  EXPECT_EQ(tev::for_asics(4, on_fail::stop, op), 0x2u);
  EXPECT_EQ(seen, (std::vector<u32>{0, 1}));
  seen.clear();
  // or_all visits all four ASICs and ORs 0x2 with 0x4.
  EXPECT_EQ(tev::for_asics(4, on_fail::or_all, op), 0x6u);
  EXPECT_EQ(seen, (std::vector<u32>{0, 1, 2, 3}));
  // A count of zero visits nothing and answers OK.
  EXPECT_EQ(tev::for_asics(0, on_fail::stop, op), ERR_ASIC_SW_OK);
}

// ---- Read-first rules, first words of an entry ---------

struct first_read_row {
  const char* name;
  u32 write;
  tev::first_read rules;
  tev_status expected;
  unsigned expected_writes;
  u8 expected_value;  // *value after the call (it starts at 3)
  u32 expected_word;  // the register word after the call
};

class KitFirstRead : public Kit, public ::testing::WithParamInterface<first_read_row> {};

// Every row makes exactly one whole-entry read, even those where the after-read guard refuses.
TEST_P(KitFirstRead, ChecksAfterTheReadAndReadsFlags) {
  const first_read_row& r = GetParam();
  // spanStrip (bits 18 to 25) holds 4; bit 0 is another field that must survive.
  const u32 start = 0x1 | 4u << 18;
  poke(kReg, 0, 0, start);
  const unsigned reads_before = kelfault::calls("asic_reg_read", kReg);
  u8 value = 3;
  EXPECT_EQ(tev::read_first(0, kReg, fld::SifCopyStripControl_spanStrip, {}, &value, r.write, r.rules),
            r.expected)
      << r.name;
  EXPECT_EQ(kelfault::calls("asic_reg_read", kReg) - reads_before, 1u) << r.name;
  EXPECT_EQ(writes(kReg), r.expected_writes) << r.name;
  EXPECT_EQ(value, r.expected_value) << r.name;
  EXPECT_EQ(word(kReg), r.expected_word) << r.name;
}

// A guard that is always false, answering kInvalid.
constexpr tev_status kInvalid = ERR_ASIC_SW_INVALID_PARAM;
constexpr tev::guard kRefused{false, kInvalid};
// kRefusedFolded pairs the refusing guard with folding. Its row shows the guard's kInvalid comes
// back unfolded, while only failed accesses are folded.
constexpr tev::first_read kRefusedFolded{.fold = tev::any_failure_is_2, .after_read = kRefused};
constexpr u32 kAsRead = 0x1 | 4u << 18;
// A refusal leaves value at 3 and writes nothing. Without as_flag the field's 4 is handed back as
// it is. With as_flag, 4 reads as 1, unlike read_first_flag above, which answers 1 only for 1; a
// write puts the value 3 itself into the field.
INSTANTIATE_TEST_SUITE_P(
    Kit, KitFirstRead,
    ::testing::Values(
        first_read_row{"refused after the read, get", 0, {.after_read = kRefused}, kInvalid, 0, 3, kAsRead},
        first_read_row{"refused after the read, set", 1, {.after_read = kRefused}, kInvalid, 0, 3, kAsRead},
        first_read_row{"a refusal is not folded", 1, kRefusedFolded, kInvalid, 0, 3, kAsRead},
        first_read_row{"field as it is", 0, {}, ERR_ASIC_SW_OK, 0, 4, kAsRead},
        first_read_row{"field as a flag", 0, {.as_flag = true}, ERR_ASIC_SW_OK, 0, 1, kAsRead},
        first_read_row{
            "a flag writes the value itself", 1, {.as_flag = true}, ERR_ASIC_SW_OK, 1, 3, 0x1 | 3u << 18}));

TEST_F(Kit, AZeroFieldReadsAsAClearFlag) {
  poke(kReg, 0, 0, 0x1);
  u8 value = 7;
  // With as_flag, a zero field reads as 0.
  EXPECT_EQ(tev::read_first(0, kReg, fld::SifCopyStripControl_spanStrip, {}, &value, 0, {.as_flag = true}),
            ERR_ASIC_SW_OK);
  EXPECT_EQ(value, 0u);
}

TEST_F(Kit, TheFirstWordOfAnEntryIsReadAndWrittenAlone) {
  // A two-word register: a write leaves word 1 at 0, a read hands back word 0 only.
  constexpr u16 kWide = reg::NifAutoNegControl;
  static_assert(tev::entry_words(kWide) >= 2);
  poke(kWide, 2, 1, 0xAAAA);
  // The write puts 0x1234 in word 0, and word 1's poked 0xAAAA becomes 0.
  ASSERT_EQ(tev::first_word_write(0, kWide, {.entry = 2}, 0x1234u), ERR_ASIC_SW_OK);
  EXPECT_EQ(word(kWide, 2), 0x1234u);
  EXPECT_EQ(word(kWide, 2, 1), 0u);
  poke(kWide, 2, 0, 0x5678);
  u32 v = 0;
  ASSERT_EQ(tev::first_word_read(0, kWide, {.entry = 2}, &v), ERR_ASIC_SW_OK);
  EXPECT_EQ(v, 0x5678u);
  kelfault::fail_nth("asic_reg_read", kWide, 1, 0x1000);
  v = 9;
  // A failed read returns its status and leaves v at its seed.
  EXPECT_EQ(tev::first_word_read(0, kWide, {.entry = 2}, &v), 0x1000u);
  EXPECT_EQ(v, 9u);
}

TEST_F(Kit, ARunOfEntriesIsZeroedOneEntryAtATimeByPolicy) {
  constexpr u16 kTable = reg::IqmPCngstnMap;
  for (u32 e = 0; e < 4; ++e) poke(kTable, e, 0, 0xEE);
  // Entry 1 cannot be placed: nothing is written there, and stop ends the run.
  auto where = [](u32 k, tev::at* c) {
    // where places index k at entry k, and refuses index 1.
    c->entry = k;
    return k == 1 ? tev_status{ERR_ASIC_SW_PARAM_OUT_OF_BOUND} : tev_status{ERR_ASIC_SW_OK};
  };
  // Under stop, entry 0 is zeroed with the single write, the run ends at index 1, and entry 2
  // keeps 0xEE.
  EXPECT_EQ(tev::zero_entries(0, kTable, 0, 3, on_fail::stop, where), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(writes(kTable), 1u);
  EXPECT_EQ(word(kTable, 0), 0u);
  EXPECT_EQ(word(kTable, 2), 0xEEu);
  // Under or_all, entry 1 is skipped and entry 2 zeroed, while entry 3 keeps 0xEE. The arguments 0
  // and 3 therefore cover entries 0 to 2.
  EXPECT_EQ(tev::zero_entries(0, kTable, 0, 3, on_fail::or_all, where), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
  EXPECT_EQ(word(kTable, 1), 0xEEu);
  EXPECT_EQ(word(kTable, 2), 0u);
  EXPECT_EQ(word(kTable, 3), 0xEEu) << "the run ends before its end";
}

TEST_F(Kit, APollWithAnIntervalOfZeroNeverSleeps) {
  u32 tries = 0;
  auto never = [&](bool* done) {
    ++tries;
    *done = false;
    return tev_status{ERR_ASIC_SW_OK};
  };
  u64 before = clock.sleeps();
  // With before_try_if_set, an interval of 0 skips every sleep while all three tries are still
  // made.
  EXPECT_FALSE(tev::poll(3, 0, never, tev::sleep_at::before_try_if_set).done);
  EXPECT_EQ(clock.sleeps() - before, 0u);
  EXPECT_EQ(tries, 3u);
  before = clock.sleeps();
  // With an interval of 10, the same mode sleeps before each of the three tries.
  EXPECT_FALSE(tev::poll(3, 10, never, tev::sleep_at::before_try_if_set).done);
  EXPECT_EQ(clock.sleeps() - before, 3u);
}
