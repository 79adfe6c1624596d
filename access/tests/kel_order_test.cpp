// Order and count of the simulator accesses the register paths make.
#include "kel_fixture.h"

namespace {

using zemsim_test::read;
using zemsim_test::write;

class OrderTest : public KelTest {
 protected:
  void SetUp() override {
    KelTest::SetUp();
    zemsim_test::enable_log();
  }
};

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
  const u32 a = addr(reg::AqmAfdDropStats, 0, 0, 2);
  u64 v = 0;
  ASSERT_EQ(asic_reg_field_read(0, 0, 0, 0, 2, reg::AqmAfdDropStats, fld::AqmAfdDropStats_dropByteCnt.index,
                                fld::AqmAfdDropStats_dropByteCnt.id, 8, &v),
            ERR_ASIC_SW_OK);
  EXPECT_TRUE(zemsim_test::log_is({read(a + 4, 0), read(a, 0)}));
}

TEST_F(OrderTest, FieldWriteIsOneReadModifyWritePerWordAndEntry) {
  zemsim_test::poke(addr(reg::TstNibbles), 0xABCD1234);
  const u32 v = 0x5;
  ASSERT_EQ(asic_reg_field_write(0, 0, 0, 0, 0xFFFF, reg::TstNibbles, fld::TstNibbles_nibB.index,
                                 fld::TstNibbles_nibB.id, 4, &v),
            ERR_ASIC_SW_OK);
  const u32 a = addr(reg::TstNibbles);
  EXPECT_TRUE(zemsim_test::log_is({read(a, 0xABCD1234), write(a, 0xABC51234)}));

  // A 64-bit field replaces both words, and reads each before writing it.
  zemsim_test::clear_log();
  const u64 big = 0x0102030405060708ull;
  ASSERT_EQ(asic_reg_field_write(0, 0, 0, 0, 0, reg::TstWide, fld::TstWide_big.index, fld::TstWide_big.id, 8, &big),
            ERR_ASIC_SW_OK);
  const u32 w = addr(reg::TstWide);
  EXPECT_TRUE(
      zemsim_test::log_is({read(w + 4, 0), write(w + 4, 0x05060708), read(w, 0), write(w, 0x01020304)}));
}

TEST_F(OrderTest, FailureMessagesNameTheRegister) {
  EXPECT_EQ(kel_test::describe_address(addr(reg::TstTable, 1, 1, 2) + 4),
            "TstTable[core 0, tla 1, inst 1, entry 2] word 1");
  EXPECT_EQ(kel_test::describe_address(0x2F000000), "");
}

}  // namespace
