// Order and count of the simulator accesses the register paths make.
#include "kel_fixture.h"

namespace {

using zemsim_test::read;
using zemsim_test::write;

// Turns the simulator access log on only after the base fixture's setup, so the log of each test
// begins with the accesses of the register call under test.
class OrderTest : public KelTest {
 protected:
  void SetUp() override {
    KelTest::SetUp();
    zemsim_test::enable_log();
  }
};

// Core 0 and tla 0 are fixed and instance and entry are both 0xFFFF. The expected log has
// instances as the outer loop and entries as the inner loop, and each entry writes word 0 and then
// word 1: 2 instances x 3 entries x 2 words gives 12 writes.
TEST_F(OrderTest, WildcardWriteWalksInstancesThenEntries) {
  const u32 image[2] = {0x11, 0x22};
  ASSERT_EQ(asic_reg_write(0, 0, 0, 0xFFFF, 0xFFFF, reg::TstTable, image), ERR_ASIC_SW_OK);
  std::vector<ZemsimAccess> expected;
  for (u16 inst = 0; inst < 2; ++inst) {
    for (u32 e = 0; e < 3; ++e) {
      const u32 a = addr(reg::TstTable, 0, inst, e);
      expected.push_back(write(a, 0x11));
      expected.push_back(write(a + 4, 0x22));
    }
  }
  EXPECT_TRUE(zemsim_test::log_is(expected));
}

TEST_F(OrderTest, WideFieldReadTouchesOnlyItsTwoWords) {
  // The address of word 0 of entry 2. The field's low 32 bits sit at a + 4 and its top 4 bits at
  // a.
  const u32 a = addr(reg::AqmAfdDropStats, 0, 0, 2);
  u64 v = 0;
  ASSERT_EQ(asic_reg_field_read(0, 0, 0, 0, 2, reg::AqmAfdDropStats, fld::AqmAfdDropStats_dropByteCnt.index,
                                fld::AqmAfdDropStats_dropByteCnt.id, 8, &v),
            ERR_ASIC_SW_OK);
  // The word holding the low bits is read first and the word holding the high bits second. No
  // other word of the entry appears in the log.
  EXPECT_TRUE(zemsim_test::log_is({read(a + 4, 0), read(a, 0)}));
}

TEST_F(OrderTest, FieldWriteIsOneReadModifyWritePerWordAndEntry) {
  // Presets the word, so the read in the expected log returns this value.
  zemsim_test::poke(addr(reg::TstNibbles), 0xABCD1234);
  const u32 v = 0x5;
  // The entry is the wildcard 0xFFFF, yet the expected log holds a single read and write pair,
  // because TstNibbles has only one entry to walk.
  ASSERT_EQ(asic_reg_field_write(0, 0, 0, 0, 0xFFFF, reg::TstNibbles, fld::TstNibbles_nibB.index,
                                 fld::TstNibbles_nibB.id, 4, &v),
            ERR_ASIC_SW_OK);
  const u32 a = addr(reg::TstNibbles);
  // nibB covers bits 16..19: 0xABCD1234 with that nibble cleared is 0xABC01234, and OR-ing in 5 <<
  // 16 gives 0xABC51234.
  EXPECT_TRUE(zemsim_test::log_is({read(a, 0xABCD1234), write(a, 0xABC51234)}));

  // A 64-bit field replaces both words, and reads each before writing it.
  zemsim_test::clear_log();
  // The low half 0x05060708 goes to word 1 (w + 4) and the high half 0x01020304 to word 0. Word 1
  // is handled first, the same order the wide read uses.
  const u64 big = 0x0102030405060708ull;
  ASSERT_EQ(
      asic_reg_field_write(0, 0, 0, 0, 0, reg::TstWide, fld::TstWide_big.index, fld::TstWide_big.id, 8, &big),
      ERR_ASIC_SW_OK);
  const u32 w = addr(reg::TstWide);
  EXPECT_TRUE(
      zemsim_test::log_is({read(w + 4, 0), write(w + 4, 0x05060708), read(w, 0), write(w, 0x01020304)}));
}

// Wildcards of a field write walk block instances, then instances, then
// entries, each ascending, with one read-modify-write per entry.
TEST_F(OrderTest, WildcardFieldWriteWalksTlaThenInstanceThenEntry) {
  const u32 v = 0x77;
  // Core and tla take 255 as their wildcard, while instance and entry take 0xFFFF. Only one core
  // exists, so the walk covers core 0. The lo field lives in word 1, so only a + 4 is touched.
  ASSERT_EQ(asic_reg_field_write(0, 255, 255, 0xFFFF, 0xFFFF, reg::TstTable, fld::TstTable_lo.index,
                                 fld::TstTable_lo.id, 4, &v),
            ERR_ASIC_SW_OK);
  std::vector<ZemsimAccess> expected;
  for (u8 tla = 0; tla < 2; ++tla) {
    for (u16 inst = 0; inst < 2; ++inst) {
      for (u32 e = 0; e < 3; ++e) {
        const u32 a = addr(reg::TstTable, tla, inst, e) + 4;
        expected.push_back(read(a, 0));
        expected.push_back(write(a, 0x77));
      }
    }
  }
  EXPECT_TRUE(zemsim_test::log_is(expected));
}

// A field read reports a bad value size only after it has read the words.
TEST_F(OrderTest, FieldReadWithBadSizeReadsFirstAndWritesNothing) {
  const u32 a = addr(reg::AqmAfdDropStats, 0, 0, 1);
  zemsim_test::poke(a + 4, 0x12345678);
  u64 out = 0xEEEE;
  // A size of 3 bytes cannot hold the 36-bit field. Both words are still read first, the call then
  // returns INVALID_PARAM, and the output keeps its old value 0xEEEE.
  EXPECT_EQ(asic_reg_field_read(0, 0, 0, 0, 1, reg::AqmAfdDropStats, fld::AqmAfdDropStats_dropByteCnt.index,
                                fld::AqmAfdDropStats_dropByteCnt.id, 3, &out),
            ERR_ASIC_SW_INVALID_PARAM);
  EXPECT_EQ(out, 0xEEEEu);
  EXPECT_TRUE(zemsim_test::log_is({read(a + 4, 0x12345678), read(a, 0)}));
}

TEST_F(OrderTest, FailureMessagesNameTheRegister) {
  // The word offset 4 maps to "word 1". An address that lies in no register describes as an empty
  // string.
  EXPECT_EQ(kel_test::describe_address(addr(reg::TstTable, 1, 1, 2) + 4),
            "TstTable[core 0, tla 1, inst 1, entry 2] word 1");
  EXPECT_EQ(kel_test::describe_address(0x2F000000), "");
}

}  // namespace
