// The kit's record codec: rows of (field, width, member) under each failure
// discipline, observed as simulator words and access counts.
#include "tev_record.h"

#include <gtest/gtest.h>

#include "kel_fault.h"
#include "tev_bringup_fixture.h"

namespace {

using tev::on_fail;

class Record : public BringUp {
 protected:
  void SetUp() override {
    BringUp::SetUp();
    kelfault::reset();
  }
  void TearDown() override {
    kelfault::reset();
    BringUp::TearDown();
  }
};

// Members of every width the codec moves.
struct rec {
  u8 small;
  u16 mid;
  u32 word;
  u64 wide;
};
// HshGmr: two 40-bit fields; OftMABCfgReg: 20 and 4 bits.
constexpr tev::record_field kGmr[] = {TEV_RECORD_FIELD(rec, wide, fld::HshGmr_gmrBit0),
                                      TEV_RECORD_FIELD(rec, word, fld::HshGmr_gmrBit1)};
constexpr tev::record_field kCfg[] = {TEV_RECORD_FIELD(rec, small, fld::OftMABCfgReg_sripBM),
                                      TEV_RECORD_FIELD(rec, mid, fld::OftMABCfgReg_indexBase)};

TEST_F(Record, MembersTravelInTheirOwnWidth) {
  const rec in{0x9, 0xBEEF, 0x12345678, 0xAB87654321ull};
  ASSERT_EQ(tev::write_record(0, reg::HshGmr, {.entry = 2}, &in, kGmr, on_fail::stop), ERR_ASIC_SW_OK);
  EXPECT_EQ(word(reg::HshGmr, 2, 0), 0xABu);
  EXPECT_EQ(word(reg::HshGmr, 2, 1), 0x87654321u);
  EXPECT_EQ(word(reg::HshGmr, 2, 3), 0x12345678u);
  rec out{};
  ASSERT_EQ(tev::read_record(0, reg::HshGmr, {.entry = 2}, &out, kGmr, on_fail::stop), ERR_ASIC_SW_OK);
  EXPECT_EQ(out.wide, in.wide);
  EXPECT_EQ(out.word, in.word);
  ASSERT_EQ(tev::write_fields(0, {.entry = 5}, &in, kCfg, on_fail::or_all), ERR_ASIC_SW_OK);
  EXPECT_EQ(word(reg::OftMABCfgReg, 5), 0x9u << 20 | 0xBEEF);
  ASSERT_EQ(tev::read_fields(0, {.entry = 5}, &out, kCfg, on_fail::stop), ERR_ASIC_SW_OK);
  EXPECT_EQ(out.small, 0x9);
  EXPECT_EQ(out.mid, 0xBEEF);
}

// A set that fails: stop writes nothing, or_all writes the entry without it.
TEST_F(Record, WriteDisciplines) {
  const rec in{0x10, 0x1, 0, 0};  // sripBM is 4 bits wide
  struct row {
    on_fail policy;
    unsigned writes;
    u32 word;
  } rows[] = {{on_fail::stop, 0, 0xFFFFFFFF}, {on_fail::or_all, 1, 0x1}};
  for (const row& r : rows) {
    kelfault::reset();
    poke(reg::OftMABCfgReg, 0, 0, 0xFFFFFFFF);
    EXPECT_EQ(tev::write_record(0, reg::OftMABCfgReg, {}, &in, kCfg, r.policy),
              ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
    EXPECT_EQ(kelfault::calls("asic_reg_write", reg::OftMABCfgReg), r.writes);
    EXPECT_EQ(word(reg::OftMABCfgReg), r.word);
  }
}

// A failed read: stop leaves the record, or_all gets from a zeroed image.
TEST_F(Record, ReadDisciplines) {
  poke(reg::OftMABCfgReg, 0, 0, 0x5u << 20 | 0x77);
  struct row {
    on_fail policy;
    u8 small;
    u16 mid;
  } rows[] = {{on_fail::stop, 0xEE, 0xEEEE}, {on_fail::or_all, 0, 0}};
  for (const row& r : rows) {
    kelfault::reset();
    kelfault::fail_nth("asic_reg_read", reg::OftMABCfgReg, 1, ERR_ASIC_HW_DEVICE_ACCESS);
    rec out{0xEE, 0xEEEE, 0, 0};
    EXPECT_EQ(tev::read_record(0, reg::OftMABCfgReg, {}, &out, kCfg, r.policy), ERR_ASIC_HW_DEVICE_ACCESS);
    EXPECT_EQ(out.small, r.small);
    EXPECT_EQ(out.mid, r.mid);
  }
  // Field by field: stop ends at the first failure, or_all makes every read.
  for (on_fail policy : {on_fail::stop, on_fail::or_all}) {
    kelfault::reset();
    kelfault::fail_nth("asic_reg_field_read", reg::OftMABCfgReg, 1, ERR_ASIC_HW_DEVICE_ACCESS);
    rec out{0xEE, 0xEEEE, 0, 0};
    EXPECT_EQ(tev::read_fields(0, {}, &out, kCfg, policy), ERR_ASIC_HW_DEVICE_ACCESS);
    EXPECT_EQ(out.small, 0xEE) << "a failed read stores nothing";
    EXPECT_EQ(out.mid, policy == on_fail::stop ? 0xEEEE : 0x77);
  }
}

// The accessor: a null record first, then a write from zero (nothing written
// after a failed set) or a read (the record untouched after a failed read).
TEST_F(Record, TheRecordAccessorReadsOrWritesByItsFlag) {
  rec in{0x3, 0x1234, 0, 0};
  ASSERT_EQ(tev::access_record(0, reg::OftMABCfgReg, {.entry = 1}, &in, kCfg, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(word(reg::OftMABCfgReg, 1), 0x3u << 20 | 0x1234);
  rec out{};
  ASSERT_EQ(tev::access_record(0, reg::OftMABCfgReg, {.entry = 1}, &out, kCfg, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(out.small, 0x3);
  EXPECT_EQ(out.mid, 0x1234);
  kelfault::reset();
  EXPECT_EQ(tev::access_record(0, reg::OftMABCfgReg, {}, nullptr, kCfg, 1), ERR_ASIC_SW_NULL_PARAM);
  rec wide{0x10, 0, 0, 0};
  EXPECT_EQ(tev::access_record(0, reg::OftMABCfgReg, {.entry = 1}, &wide, kCfg, 1),
            ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH);
  EXPECT_EQ(kelfault::calls("asic_reg_write"), 0u);
  kelfault::fail_nth("asic_reg_read", reg::OftMABCfgReg, 1, ERR_ASIC_HW_DEVICE_ACCESS);
  rec kept{0xEE, 0xEEEE, 0, 0};
  EXPECT_EQ(tev::access_record(0, reg::OftMABCfgReg, {.entry = 1}, &kept, kCfg, 0),
            ERR_ASIC_HW_DEVICE_ACCESS);
  EXPECT_EQ(kept.small, 0xEE);
  EXPECT_EQ(kept.mid, 0xEEEE);
}

// Word rows: word k of a run of u32 to the k-th field of a generated family row.
TEST_F(Record, WordRowsMoveARunOfWords) {
  struct word_field {
    kel_field_ref field;
  };
  static constexpr word_field fields[] = {
      {fld::HshTableLeft_hshWord0}, {fld::HshTableLeft_hshWord1}, {fld::HshTableLeft_hshWord2}};
  constexpr auto rows = tev::word_rows(fields);
  static_assert(rows[2].offset == 8 && rows[2].bytes == 4);
  const u32 in[3] = {0x11, 0x22, 0x33};
  ASSERT_EQ(
      tev::write_record(0, reg::HshTableLeft, {.entry = 4}, in, rows.data(), rows.size(), on_fail::stop),
      ERR_ASIC_SW_OK);
  u32 out[3] = {};
  ASSERT_EQ(
      tev::read_record(0, reg::HshTableLeft, {.entry = 4}, out, rows.data(), rows.size(), on_fail::stop),
      ERR_ASIC_SW_OK);
  EXPECT_EQ(out[0], 0x11u);
  EXPECT_EQ(out[2], 0x33u);
}

}  // namespace
