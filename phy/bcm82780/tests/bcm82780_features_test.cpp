// The feature callins: constant answers, module update routing, line
// loopback, 10G mode and the microcode download steps.
#include "bcm82780_fixture.h"
#include "bcm82780_ucode_d028.h"

namespace bcm82780_test {
namespace {

using bcm82780::ctx;

class Bcm82780Features : public Bcm82780 {
 protected:
  template <typename T>
  dev_ephy_status get(dev_ephy_obj* obj, u32 id, T* answer) {
    // The answer buffer goes in as void*, so the callin alone decides how many bytes to write.
    return kit.call(obj, &ephy_callin_table::get_feature, id, static_cast<void*>(answer));
  }
  // Check words of a PHY address that loaded the microcode.
  void good_phy(u8 addr, u16 signature_reg) {
    kit.bus.script({kBus, addr}, 1, 0xCA13, {0x4321, 0x0300});
    kit.bus.set({kBus, addr}, 1, signature_reg, 0x600D);
  }
};

TEST_F(Bcm82780Features, ConstantAnswersHaveTheirWidths) {
  dev_ephy_obj* obj = port();
  struct Row {
    u32 id;
    size_t width;
    u32 value;
  } rows[] = {{13, 4, 0}, {30, 4, 0}, {17, 1, 1}, {19, 1, 0}, {18, 2, 0xFFFF}, {20, 4, 1}, {21, 4, 1}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.id);
    u8 answer[8];
    memset(answer, 0xAA, sizeof answer);
    EXPECT_EQ(get(obj, r.id, answer), 0u);
    u32 value = 0;
    memcpy(&value, answer, r.width);
    EXPECT_EQ(value, r.value);
    EXPECT_EQ(answer[r.width], 0xAA) << "nothing written past the answer";
  }
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "BCM82780:Post Config Required:1"));
  u32 untouched = 77;
  // An unknown id returns status 3 and leaves the answer untouched. None of these queries touches
  // the bus.
  EXPECT_EQ(get(obj, 99, &untouched), 3u);
  EXPECT_EQ(untouched, 77u);
  EXPECT_EQ(kit.bus.access_count(), 0u);
}

TEST_F(Bcm82780Features, ModuleUpdateBringsUpListedModulesAndRecordsTheRest) {
  struct Row {
    u32 type;
    bool with_rec;
    dev_ephy_status status;
    bool brought_up;
  } rows[] = {
      {253, true, 0, true},   {318, true, 0, true},  {254, true, 0, true}, {254, false, 2, false},
      {360, false, 2, false}, {257, true, 0, false}, {1, true, 0, false},  {276, true, 0, true},
  };
  u8 addr = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.type << " record " << r.with_rec);
    // acking_port echoes each mode word into 1.C843, which bring-up waits for.
    dev_ephy_obj* obj = acking_port({.addr = addr++, .with_rec = r.with_rec});
    kit.bus.clear_log();
    EXPECT_EQ(set_feature(obj, EPHY_FEAT_MODULE_UPDATE, r.type), r.status);
    EXPECT_EQ(ctx(obj)->module_type, r.type) << "the type is kept whatever happens";
    EXPECT_EQ(ctx(obj)->bringup_done, r.brought_up ? 1u : 0u);
    if (!r.brought_up) {
      EXPECT_EQ(kit.bus.access_count(), 0u) << "no access";
    }
  }
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "module_update: null context"));
}

TEST_F(Bcm82780Features, LineLoopbackAndTenGigMode) {
  dev_ephy_obj* obj = acking_port();
  kit.bus.set(phy(obj), 1, 0x0000, 0x2040);
  // Any nonzero value sets bit 0 of 1.0000, so 0x2040 becomes 0x2041; 0 clears it again.
  EXPECT_EQ(set_feature(obj, EPHY_FEAT_LINE_LOOPBACK, u32{5}), 0u);
  EXPECT_EQ(writes(obj, 1, 0x0000), std::vector<u16>{0x2041});
  EXPECT_EQ(set_feature(obj, EPHY_FEAT_LINE_LOOPBACK, u32{0}), 0u);
  EXPECT_EQ(kit.bus.get(phy(obj), 1, 0x0000), 0x2040);

  kit.bus.clear_log();
  // A value of 0 makes three writes. It writes 1 to 1.C712, then a final mode word of 0x0882 with
  // 0x80 added, then a PMA reset that ORs 0x8000 into 0x2040.
  EXPECT_EQ(set_feature(obj, EPHY_FEAT_40G_MODE, u8{0}), 0u);
  EXPECT_EQ(writes(obj, 1, 0xC712), std::vector<u16>{1});
  EXPECT_EQ(writes(obj, 1, 0xC8D8).back(), 0x0882 | 0x80);
  EXPECT_EQ(writes(obj, 1, 0x0000), std::vector<u16>{0xA040}) << "PMA reset";

  kit.bus.clear_log();
  EXPECT_EQ(set_feature(obj, EPHY_FEAT_40G_MODE, u8{1}), 0u);
  // A value of 1 writes 0x8802 and then 0x8884 to the mode word.
  EXPECT_EQ(writes(obj, 1, 0xC8D8), (std::vector<u16>{0x8802, 0x8884}));

  // Any nonzero value is stored as 1.
  EXPECT_EQ(set_feature(obj, EPHY_FEAT_AUTONEG_FLAG, u32{9}), 0u);
  EXPECT_EQ(ctx(obj)->autoneg_enabled, 1);
  EXPECT_EQ(set_feature(obj, 200, u32{1}), 0u) << "unlisted ids answer 0";
}

TEST_F(Bcm82780Features, PolarityFeatureAnswers0EvenWhenTheWriteFails) {
  dev_ephy_obj* obj = port();
  kit.bus.fail_writes(phy(obj), 1, 0xD0D3);
  // A failed write of 1.D0D3 still answers 0, but the polarity is not recorded.
  EXPECT_EQ(set_feature(obj, EPHY_FEAT_POLARITY, u32{0x1008}), 0u);
  EXPECT_EQ(ctx(obj)->polarity, 0u) << "nothing recorded";
}

TEST_F(Bcm82780Features, PreparationListensInBroadcastAndStartEndsIt) {
  dev_ephy_obj* obj = port({.addr = 9});
  kit.bus.set(phy(obj), 1, 0xC848, 0xFFFF);
  kit.bus.set(phy(obj), 1, 0xCA10, 0x0010);
  EXPECT_EQ(set_feature(obj, EPHY_FEAT_UCODE_DOWNLOAD_CONFIG), 0u);
  EXPECT_EQ(writes(obj, 1, 0xC8FE), std::vector<u16>{1});
  // Broadcast mode goes on at all eight addresses 0..7 of the bus, not only at this port's address
  // 9.
  for (u8 a = 0; a < 8; ++a)
    EXPECT_EQ(kit.bus.writes_of({kBus, a}, 1, 0xC8FE), std::vector<u16>{1}) << int{a};
  // 1.CA10 gets bit 0x0004 set and then cleared, and 1.FFD0 is pulsed 1 then 0. 1.C848 goes from
  // 0xFFFF to 0x5FFF.
  EXPECT_EQ(writes(obj, 1, 0xCA10), (std::vector<u16>{0x0014, 0x0010}));
  EXPECT_EQ(writes(obj, 1, 0xFFD0), (std::vector<u16>{1, 0}));
  EXPECT_EQ(writes(obj, 1, 0xC848), std::vector<u16>{0x5FFF});

  kit.bus.set(phy(obj), 1, 0xFFD1, 0x1234);
  u32 answer = 0;
  EXPECT_EQ(get(obj, EPHY_FEAT_UCODE_START, &answer), 0u);
  EXPECT_EQ(answer, 1u);
  // Start answers 1, clears bit 0x1000 of 1.FFD1 (0x1234 becomes 0x0234), and turns broadcast off
  // again.
  EXPECT_EQ(writes(obj, 1, 0xFFD1), std::vector<u16>{0x0234});
  EXPECT_EQ(kit.bus.get({kBus, 7}, 1, 0xC8FE), 0) << "broadcast off again";

  // A broadcast write that fails on the bus ends the switch there, quietly.
  kit.bus.fail_writes({kBus, 3}, 1, 0xC8FE);
  kit.bus.clear_log();
  // The preparation still answers 0 after the failed broadcast write.
  EXPECT_EQ(set_feature(obj, EPHY_FEAT_UCODE_DOWNLOAD_CONFIG), 0u);
  EXPECT_EQ(kit.bus.writes_of({kBus, 2}, 1, 0xC8FE), std::vector<u16>{1});
  EXPECT_TRUE(kit.bus.writes_of({kBus, 4}, 1, 0xC8FE).empty())
      << "the addresses after the failure are not reached";
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "BCM82780: Write Op Error"));
}

TEST_F(Bcm82780Features, StreamSends30722WordsHighByteFirst) {
  dev_ephy_obj* obj = port();
  ASSERT_EQ(set_feature(obj, EPHY_FEAT_UCODE_DOWNLOAD), 0u);
  std::vector<u16> sent = writes(obj, 1, 0xCA12);
  // Two header words, 0x8000 and 0x7800, come first. Then come 30720 data words, each built from
  // two bytes of the table, high byte first.
  ASSERT_EQ(sent.size(), 30722u);
  EXPECT_EQ(sent[0], 0x8000);
  EXPECT_EQ(sent[1], 0x7800);
  for (size_t i = 0; i < 30720; ++i) {
    ASSERT_EQ(sent[i + 2], (bcm82780_ucode_d028[2 * i] << 8) | bcm82780_ucode_d028[2 * i + 1]) << i;
  }
  dev_ephy_obj* failing = port({.addr = 1});
  // The 100th bus access fails, so the callin returns 4 and stops before 100 words reach 1.CA12.
  kit.bus.fail_nth(100);
  EXPECT_EQ(set_feature(failing, EPHY_FEAT_UCODE_DOWNLOAD), 4u);
  EXPECT_LT(writes(failing, 1, 0xCA12).size(), 100u) << "the stream stops at the failed word";
}

TEST_F(Bcm82780Features, VerifyStopsAtTheFirstBadAddressAndCheckSkipsOddOnes) {
  dev_ephy_obj* obj = port({.addr = 0});
  for (u8 a = 0; a < 3; ++a) good_phy(a, 0xCA1C);
  // Address 3 reads 0x4320 instead of 0x4321. Verification stops there with status 4 and answer 0,
  // and addresses 4..7 are never read.
  kit.bus.script({kBus, 3}, 1, 0xCA13, {0x4320});
  u32 answer = 0;
  EXPECT_EQ(get(obj, EPHY_FEAT_UCODE_VERIFY, &answer), 4u);
  EXPECT_EQ(answer, 0u);
  for (u8 a = 4; a < 8; ++a) EXPECT_EQ(kit.bus.reads_of({kBus, a}, 1, 0xCA13), 0u) << int{a};
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "BCM82780:uCode load failed MGT micro exp:0x4321 read:0x4320"));
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "BCM82780:uCode download verification error"));

  // The earlier run used up the scripted reads, so every address is scripted again.
  for (u8 a = 0; a < 8; ++a) good_phy(a, 0xCA1C);
  EXPECT_EQ(get(obj, EPHY_FEAT_UCODE_VERIFY, &answer), 0u);
  EXPECT_EQ(answer, 1u);

  // The check reads the even addresses only, with 1.FFF3 as signature.
  answer = 0;
  kit.bus.clear_log();
  for (u8 a = 0; a < 8; a += 2) good_phy(a, 0xFFF3);
  for (u8 a = 1; a < 8; a += 2) kit.bus.set_absent({kBus, a});
  EXPECT_EQ(get(obj, EPHY_FEAT_UCODE_CHECK, &answer), 0u);
  EXPECT_EQ(answer, 1u);
  // Odd addresses are marked absent, yet nothing fails, because the check never reads them.
  for (u8 a = 1; a < 8; a += 2) EXPECT_EQ(kit.bus.reads_of({kBus, a}, 1, 0xCA13), 0u);
  // Address 4 now holds a wrong signature. 1.CA13 is scripted again because the previous check
  // used up its values.
  kit.bus.set({kBus, 4}, 1, 0xFFF3, 0x0BAD);
  for (u8 a = 0; a < 8; a += 2) kit.bus.script({kBus, a}, 1, 0xCA13, {0x4321, 0x0300});
  EXPECT_EQ(get(obj, EPHY_FEAT_UCODE_CHECK, &answer), 4u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "BCM82780:uCode load failed exp:0x600D read:0x bad"));
}

}  // namespace
}  // namespace bcm82780_test
