// Port modes and tuning: the mode words by module type, the microcontroller
// handshakes and their bounded waits, SFP power, the 10G test and the tuning walk.
#include "bcm84324_fixture.h"

namespace bcm84324_test {
namespace {

using bcm84324::ctx;

// Each row gets its own MDIO address so the per-device write logs stay apart. The request register
// starts at 0x0085, and the expected 0xC841 sequence is that value with bit 7 dropped, then the
// mode word carrying bit 7, then the same word without it. For the first row that is 0x0005,
// 0xC884, then 0xC804.
TEST_F(Bcm84324, FortyGigModeWritesTheLaneWordTwiceAndTheClassWordOfTheRecord) {
  struct Row {
    u32 arg;
    u32 record_type;
    u16 lane_word;
    u16 mode_word;
  } rows[] = {
      {255, 255, 0x018F, 0xC884},  // class 0xC800 OR the low nibble 5, forced to 0b0100 with bit 7
      {256, 256, 0x018F, 0x2884},  // in no class row
      {253, 254, 0x01BF, 0x8884},  // lane word from the argument, class word from the record
      {258, 258, 0x018F, 0x2A84}, {318, 318, 0x018F, 0x8884},
  };
  u8 addr = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.arg);
    dev_ephy_obj* obj = port({.addr = addr++, .module_type = r.record_type});
    set(obj, 0xC841, 0x0085);
    echoing_microcontroller(obj);
    // A non-zero retry count lets the test see the 40G call put it back to 0.
    ctx(obj)->cr4_retry_count = 7;
    EXPECT_EQ(dev_ephy_set_40g_mode(obj, r.arg), 0u);
    // The lane word follows the argument, not the record: argument 253 with record 254 gives
    // 0x01BF, every other row 0x018F, and it is written twice.
    EXPECT_EQ(writes(obj, 0xCA86), (std::vector<u16>{r.lane_word, r.lane_word}));
    std::vector<u16> words = writes(obj, 0xC841);
    ASSERT_EQ(words.size(), 3u);
    EXPECT_EQ(words[0], 0x0005) << "request bit dropped first";
    EXPECT_EQ(words[1], r.mode_word);
    EXPECT_EQ(words[2], r.mode_word & ~0x0080);
    EXPECT_EQ(kit.bus.reads_of(phy(obj), 1, 0xC843), 1u) << "echoed at once";
    // The context takes the argument's module type, so the third row leaves 253 although its
    // record holds 254.
    EXPECT_EQ(ctx(obj)->module_type, r.arg);
    EXPECT_EQ(ctx(obj)->cr4_retry_count, 0);
    EXPECT_EQ(kit.bus.bank(phy(obj)).side, 0) << "line side afterwards";
  }
}

// The expected 0xC841 writes are the preset 0x00FF with bit 7 cleared (0x007F), then the record's
// word with bit 7 set, then the bare word. Rows marked dwdm also expect one write that clears bit
// 8 of 0xC840, turning 0xFFFF into 0xFEFF. The last row shows that argument 0 with record 115
// still yields 0xD802, while the context stores 0.
TEST_F(Bcm84324, TenGigModeTakesItsWordFromThePortRecord) {
  struct Row {
    u32 arg;
    u32 record_type;
    u16 word;
    bool dwdm;
  } rows[] = {{115, 115, 0xD802, false}, {160, 160, 0xD802, true},  {199, 199, 0xD802, true},
              {361, 361, 0x8802, true},  {200, 200, 0x8802, false}, {103, 103, 0x9A02, false},
              {112, 112, 0x9A02, false}, {113, 113, 0x8A02, false}, {0, 115, 0xD802, false}};
  u8 addr = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.record_type);
    dev_ephy_obj* obj = port({.addr = addr++, .module_type = r.record_type});
    set(obj, 0xC841, 0x00FF);
    set(obj, 0xC840, 0xFFFF);
    echoing_microcontroller(obj);
    EXPECT_EQ(dev_ephy_set_10g_mode(obj, r.arg), 0u);
    // For record 115 this is 0x007F, 0xD882, 0xD802.
    EXPECT_EQ(writes(obj, 0xC841), (std::vector<u16>{0x007F, static_cast<u16>(r.word | 0x80), r.word}));
    EXPECT_EQ(ctx(obj)->module_type, r.arg);
    EXPECT_EQ(writes(obj, 0xC840), r.dwdm ? std::vector<u16>{0xFEFF} : std::vector<u16>{});
  }
}

// 0xC843 is preset to 0x1234, which no handshake echoes, so every operation polls to its limit and
// still answers 0 with a "timeout 1" trace. Each row's sleep total is the sum written beside it;
// for 10G that is 3 × 100 ms + 1 s + 10 × 200 ms = 3.3 s.
TEST_F(Bcm84324, HandshakesThatNeverEchoSucceedAfterBoundedPolls) {
  struct Row {
    const char* what;
    std::function<dev_ephy_status(dev_ephy_obj*)> op;
    size_t polls;
    u64 slept_us;
    const char* trace;
  } rows[] = {
      {"10G", [](dev_ephy_obj* o) { return dev_ephy_set_10g_mode(o, 115); }, 10,
       100000 * 3 + 1000000 + 10 * 200000, "timeout 1, lpn 9"},
      {"40G", [](dev_ephy_obj* o) { return dev_ephy_set_40g_mode(o, 254); }, 1000,
       1000 + 100000 + 10000 + 1000 * 10000 + 50000, "timeout 1, lpn 9"},
      {"command", [](dev_ephy_obj* o) { return bcm84324::uc_command(o, 0x0882); }, 1010,
       2 * 100000 + 1000 * 100000 + 10 * 100000, "timeout 1, i 1000  lpn 9"},
  };
  u8 addr = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    dev_ephy_obj* obj = port({.lpn = 9, .addr = addr++, .module_type = 115});
    set(obj, 0xC843, 0x1234);
    u64 before = kit.clock.slept_us();
    EXPECT_EQ(r.op(obj), 0u);
    EXPECT_EQ(kit.bus.reads_of(phy(obj), 1, 0xC843), r.polls);
    EXPECT_EQ(kit.clock.slept_us() - before, r.slept_us);
    EXPECT_TRUE(vtlog_traced(VTLOG_ANY, r.trace));
  }
}

// With the acknowledge bit already set, the command goes out as 0x0000, then 0x0882, then 0x0802
// with bit 7 cleared, and 0xC843 is read twice.
TEST_F(Bcm84324, CommandHandshakeWaitsForTheAcknowledgeThenTheEcho) {
  dev_ephy_obj* obj = port({.lpn = 4});
  set(obj, 0xC841, 0x0080);
  echoing_microcontroller(obj);
  // Acknowledged at once; the echo is the word with bit 7 dropped, written last.
  EXPECT_EQ(bcm84324::uc_command(obj, 0x0882), 0u);
  EXPECT_EQ(writes(obj, 0xC841), (std::vector<u16>{0x0000, 0x0882, 0x0802}));
  EXPECT_EQ(kit.bus.reads_of(phy(obj), 1, 0xC843), 2u);
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "c841 regData 802, read back from c843 882 timeout 0, lpn 4"));

  // A port without its record is refused with status 4 before any register access, as the empty
  // bus log below shows.
  dev_ephy_obj* bare = port({.addr = 2, .with_rec = false});
  kit.bus.clear_log();
  EXPECT_EQ(bcm84324::uc_command(bare, 0x0882), 4u);
  EXPECT_TRUE(kit.bus.log().empty());
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "c841: context is NULL"));
}

// Leaving 40G writes 1 to 0xC712 and, once the handshake succeeds, writes 0x8000 to register 0.
TEST_F(Bcm84324, LeavingFortyGigResetsThePmaOnlyAfterTheHandshake) {
  dev_ephy_obj* obj = port();
  echoing_microcontroller(obj);
  EXPECT_EQ(dev_ephy_unset_40g_mode(obj, 254), 0u);
  EXPECT_EQ(writes(obj, 0xC712), std::vector<u16>{1});
  EXPECT_EQ(writes(obj, 0x0000), std::vector<u16>{0x8000});

  // Without a record the 0xC712 write still happens, but the call answers 4 and no reset follows.
  dev_ephy_obj* bare = port({.addr = 2, .with_rec = false});
  EXPECT_EQ(dev_ephy_unset_40g_mode(bare, 254), 4u);
  EXPECT_EQ(writes(bare, 0xC712), std::vector<u16>{1}) << "written before the handshake checks";
  EXPECT_TRUE(writes(bare, 0x0000).empty());
  // A port without its descriptor makes both mode setters answer 4, each with its own context-null
  // trace.
  dev_ephy_obj* no_desc = port({.addr = 3, .with_desc = false});
  EXPECT_EQ(dev_ephy_set_40g_mode(no_desc, 254), 4u);
  EXPECT_EQ(dev_ephy_set_10g_mode(no_desc, 115), 4u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Setting 40g mode: context is NULL"));
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Setting 10g mode: context is NULL"));
}

// The first write to 0x0009 fails once, so the call returns 4 and leaves sfp_power_on at 0. The
// second call runs the whole sequence, clearing bit 0 (0x0003 to 0x0002) and setting 0xC8E4 to
// 0x0400. After that, a direct enable makes no bus access.
TEST_F(Bcm84324, SfpPowerEnableRunsOnceAndOnlyWhenItSucceeds) {
  dev_ephy_obj* obj = port();
  set(obj, 0x0009, 0x0003);
  kit.bus.fail_writes(phy(obj), 1, 0x0009, 1);
  EXPECT_EQ(dev_ephy_set10GigMode(obj), 4u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "BCM84324: Failed to enable sfp pwr"));
  EXPECT_EQ(ctx(obj)->sfp_power_on, 0);
  EXPECT_EQ(dev_ephy_set10GigMode(obj), 0u) << "the whole sequence again";
  EXPECT_EQ(get(obj, 0x0009), 0x0002);
  EXPECT_EQ(get(obj, 0xC8E4), 0x0400);
  kit.bus.clear_log();
  EXPECT_EQ(bcm84324::sfp_power_enable(obj), 0u);
  EXPECT_TRUE(kit.bus.log().empty());
}

// A port counts as 10G when bits 13 and 6 are set and bit 3 is clear. So 0x2040 and 0xFFF7 pass,
// 0x2048 fails on bit 3 and 0x0040 lacks bit 13.
TEST_F(Bcm84324, TenGigTestNeedsBothSpeedBitsAndBitThreeClear) {
  dev_ephy_obj* obj = port();
  struct Row {
    u16 control;
    u32 is_10g;
  } rows[] = {{0x2040, 1}, {0x2048, 0}, {0x0040, 0}, {0xFFF7, 1}};
  for (const Row& r : rows) {
    set(obj, 0x0000, r.control);
    // Preset to 9 so an output the call never wrote would show.
    u32 is_10g = 9;
    EXPECT_EQ(bcm84324::is_port_10g_mode(obj, &is_10g), 0u);
    EXPECT_EQ(is_10g, r.is_10g) << std::hex << r.control;
  }
}

TEST_F(Bcm84324, TuningWalkChoosesTheRecordAndKeepsTheBitsOutsideTheMask) {
  // The tuning table must hold 25 records. Index 17 writes nothing, while index 12 uses record 0,
  // whose entries write 0xD0A5, 0xD111 and 0xD110 in turn.
  EXPECT_EQ(ephy_bcm84324_tbl_sz, 25u);
  dev_ephy_obj* obj = port();
  // Index 17 has a record without entries; 12 has none and falls back to record 0.
  kit.bus.clear_log();
  EXPECT_EQ(bcm84324::apply_pd_serdes(obj, ephy_bcm84324_tbl_sz, 17), 0u);
  EXPECT_TRUE(kit.bus.log().empty());
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "Table 19"));
  EXPECT_EQ(bcm84324::apply_pd_serdes(obj, ephy_bcm84324_tbl_sz, 12), 0u);
  EXPECT_EQ(writes(obj, 0xD0A5), std::vector<u16>{0x0000});
  EXPECT_EQ(writes(obj, 0xD111), std::vector<u16>{0x003C});
  EXPECT_EQ(writes(obj, 0xD110), std::vector<u16>{0x0000});

  // Module type 0 counts as 10G (line record N+100), 50 as 1G (N+200).
  struct Row {
    u16 module_type;
    u16 line_c065;
  } rows[] = {{0, 0xEFFF}, {50, 0x7808}, {100, 0xEFFF}};
  u8 addr = 1;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.module_type);
    dev_ephy_obj* p = port({.addr = addr++, .pd_serdes_idx = 10});
    ctx(p)->module_type = r.module_type;
    // Every tuning register on both sides starts at 0xFFFF, so each cleared bit shows a field a
    // record wrote. System record 10 leaves 0xD7FF, meaning it cleared bits 13 and 11 inside
    // 15:11.
    for (phykit::Bank b : {kLine, kSystem}) {
      for (u16 reg : {0xC065, 0xC066, 0xC067}) set(p, reg, 0xFFFF, b);
    }
    EXPECT_EQ(dev_ephy_apply_tx_emphasis(p), 0u);
    EXPECT_EQ(get(p, 0xC066, kSystem), 0xD7FF) << "system record 10: bits 15:11 only";
    // The line-side value depends on the module type: 0 and 100 both give 0xEFFF, while 50 gives
    // 0x7808.
    EXPECT_EQ(get(p, 0xC065, kLine), r.line_c065);
    if (r.module_type != 50) {
      EXPECT_EQ(get(p, 0xC067, kLine), 0xFF68) << "record 110 keeps bit 3 and the high byte";
    }
    // The walk must end with the bank switched back to the line side.
    EXPECT_EQ(kit.bus.bank(phy(p)).side, 0);
  }

  // With 0xD111 writes failing, the walk from record 0 answers 4, and the 0xD110 log still holds
  // only the one write from the index-12 walk.
  kit.bus.fail_writes(phy(obj), 1, 0xD111);
  EXPECT_EQ(bcm84324::apply_pd_serdes(obj, ephy_bcm84324_tbl_sz, 0), 4u);
  EXPECT_EQ(writes(obj, 0xD110), std::vector<u16>{0x0000}) << "nothing after the failed entry";
}

}  // namespace
}  // namespace bcm84324_test
