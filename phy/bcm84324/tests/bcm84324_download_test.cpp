// Init, soft reset and the microcode download steps.
#include "bcm84324_fixture.h"
#include "bcm84324_ucode_v28.h"

namespace bcm84324_test {
namespace {

using bcm84324::ctx;

TEST_F(Bcm84324, InitResetsTheChipAndLeavesTheSystemSideSelected) {
  dev_ephy_obj* obj = port();
  for (phykit::Bank b : {kLine, kSystem}) {
    set(obj, 0xC066, 0xFFFF, b);
    set(obj, 0xC0B1, 0xFFFF, b);
  }
  set(obj, 0xCA10, 0x00FF);
  // Init writes 0x8000 once to 1.0000 and clears bit 2 of 1.CA10 (0x00FF to 0x00FB). It clears
  // 0x0780 of 1.C066 and 0x0007 of 1.C0B1 on both sides, and ends with the system side selected.
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::init), 0u);
  EXPECT_EQ(writes(obj, 0x0000), std::vector<u16>{0x8000});
  EXPECT_EQ(get(obj, 0xCA10), 0x00FB) << "the microcontroller leaves reset";
  EXPECT_EQ(writes(obj, 0xC808), (std::vector<u16>{0x0180, 0x0180}));
  EXPECT_EQ(writes(obj, 0xC80E), std::vector<u16>{0x0003});
  EXPECT_EQ(writes(obj, 0xCA86), std::vector<u16>{0x000F});
  for (phykit::Bank b : {kLine, kSystem}) {
    EXPECT_EQ(get(obj, 0xC066, b), 0xF87F) << "bits 7-10 cleared on side " << b.side;
    EXPECT_EQ(get(obj, 0xC0B1, b), 0xFFF8) << "bits 0-2 cleared on side " << b.side;
  }
  EXPECT_EQ(get(obj, 0xCA18), 0xFF00);
  EXPECT_EQ(get(obj, 0xC841, kSystem), 0x8A82);
  EXPECT_EQ(kit.bus.bank(phy(obj)).side, 1);
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "BCM84324: silent roll checkpoint"));
  EXPECT_GE(kit.clock.slept_us(), 502000u) << "500 ms reset and 2 ms after it";
}

TEST_F(Bcm84324, SoftResetNeedsTheRecordsAndDoesNothingWhileWarm) {
  dev_ephy_obj* bare = port({.with_desc = false});
  kit.bus.clear_log();
  // Without the descriptor, init answers 4 and logs both errors before any bus access.
  EXPECT_EQ(kit.call(bare, &ephy_callin_table::init), 4u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Soft Reset: context is NULL"));
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "BCM84324: Failed to PHY reset"));
  EXPECT_TRUE(kit.bus.log().empty());

  dev_ephy_obj* obj = port({.addr = 2});
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::warm_init), 0u);
  EXPECT_EQ(obj->warm_init_done, 1u);
  kit.bus.clear_log();
  // Once warm_init_done is set, soft_reset answers 0 and touches nothing.
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::soft_reset), 0u);
  EXPECT_TRUE(kit.bus.log().empty());
}

TEST_F(Bcm84324, DownloadStreamsTheImageHighByteFirstAndStopsAtAFailedWord) {
  dev_ephy_obj* obj = port();
  EXPECT_EQ(bcm84324::dwld_ucode(obj), 0u);
  std::vector<u16> sent = writes(obj, 0xCA12);
  // The stream on 1.CA12 is 0x8000, then 0x7800 (30720, the word count), then 30720 image words.
  // Each word is built big-endian: image[2i] << 8 | image[2i + 1].
  ASSERT_EQ(sent.size(), 30722u);
  EXPECT_EQ(sent[0], 0x8000);
  EXPECT_EQ(sent[1], 0x7800);
  const unsigned char* image = _binary_bcm84324_ucode_v28_start;
  for (size_t i = 0; i < 30720; ++i) ASSERT_EQ(sent[i + 2], (image[2 * i] << 8) | image[2 * i + 1]) << i;
  // 10 + 10 + 30720 * 10 + 20 = 307,240 µs, one 10 µs pause per word.
  EXPECT_EQ(kit.clock.slept_us(), 10u + 10u + 30720u * 10u + 20u);

  for (size_t k : {size_t{0}, size_t{1234}, size_t{30719}}) {
    SCOPED_TRACE(k);
    kit.bus.clear_log();
    vtlog_capture_clear();
    kit.bus.fail_nth(4 + k);  // side select, command, count, then word k
    EXPECT_EQ(bcm84324::dwld_ucode(obj), 4u);
    // Only the two header words and the k words before the failed one appear as writes, and the
    // failed access is the last in the log.
    EXPECT_EQ(writes(obj, 0xCA12).size(), 2 + k) << "no word after the failed one";
    EXPECT_EQ(kit.bus.log().back().failed, true);
    EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "DOM: WRITE MSG_IN_REG FAILED"));
  }
}

TEST_F(Bcm84324, PreparationSetsTheBroadcastBitOnTheWholeBusAroundTheReset) {
  // The PHY sits at address 2 behind ASIC 3, and all eight bus addresses start with 1.C8FE =
  // 0x0010.
  dev_ephy_obj* obj = port({.addr = 2, .mdio_asic = 3});
  for (u8 a = 0; a < 8; ++a) kit.bus.set({kBus, a}, 1, 0xC8FE, 0x0010);
  set(obj, 0xC066, 0x0001);
  set(obj, 0xCA86, 0x00F0);
  set(obj, 0xC848, 0xFFFF);
  set(obj, 0xCA10, 0x0001);
  EXPECT_EQ(bcm84324::config_dwld_ucode(obj), 0u);
  // Every address ends at 0x0011, with bit 0 set. Each of the eight is read and written in two
  // rounds, giving 32 transceiver accesses, all on ASIC 3 and register 0xC8FE.
  for (u8 a = 0; a < 8; ++a) EXPECT_EQ(kit.bus.get({kBus, a}, 1, 0xC8FE), 0x0011) << int(a);
  size_t xcvr = 0;
  for (const phykit::MdioAccess& a : kit.bus.log()) {
    if (a.via != phykit::Via::Xcvr) continue;
    ++xcvr;
    EXPECT_EQ(a.asic, 3);
    EXPECT_EQ(a.reg, 0xC8FE);
  }
  EXPECT_EQ(xcvr, 32u) << "read and write of eight addresses, twice";
  EXPECT_EQ(writes(obj, 0xCA86), std::vector<u16>{0x007F});
  EXPECT_EQ(writes(obj, 0xC066), std::vector<u16>{0x0101});
  // 1.CA10 goes from 0x0001 to 0x0005 and back to 0x0001 around the single 0x8000 reset write.
  // 1.C066 gains bit 8 (0x0001 to 0x0101), and 1.C848 drops to 0x4FFF.
  EXPECT_EQ(writes(obj, 0xCA10), (std::vector<u16>{0x0005, 0x0001}));
  EXPECT_EQ(writes(obj, 0x0000), std::vector<u16>{0x8000});
  EXPECT_EQ(get(obj, 0xC848), 0x4FFF);
  EXPECT_EQ(get(obj, 0xCA85), 0x0008);
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "DOM: READ MDIO Phy reset 0x000 "));
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "DOM: WRITE MDIO Phy reset 0x0000 "));
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "Config dwld uCode SUCCESS"));

  struct Row {
    bool second_round;
    const char* trace;
  } rows[] = {{false, "BCM84324: Read Op Error"}, {true, "BCM84324: ConfigDwldUCode Read Op Failed"}};
  // Address 5 either stops answering from the start, failing the first round, or only after the
  // 1.CA10 write, failing the second. Both answer 4 and never write 1.C848. The absent flag is
  // cleared after each row.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.trace);
    dev_ephy_obj* p = port({.addr = 6});
    if (r.second_round) {
      // Address 5 stops answering once the microcontroller is held.
      kit.bus.on_write(phy(p), 1, 0xCA10, [this](const phykit::MdioAccess&) {
        kit.bus.set_absent({kBus, 5});
      });
    } else {
      kit.bus.set_absent({kBus, 5});
    }
    kit.bus.clear_log();
    EXPECT_EQ(bcm84324::config_dwld_ucode(p), 4u);
    EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, r.trace));
    EXPECT_TRUE(writes(p, 0xC848).empty());
    kit.bus.set_absent({kBus, 5}, false);
  }
}

TEST_F(Bcm84324, VerifyAndCheckCompareTheGreetingTheChecksumAndTheSignature) {
  struct Row {
    bool check;
    std::vector<u16> msg_out;
    u16 signature;
    dev_ephy_status status;
    bool signature_read;
    const char* trace;
  } rows[] = {
      {false, {0x4321, 0x0300}, 0x600D, 0, true, "Verify uCode dwld SUCCESS"},
      {true, {0x4321, 0x0300, 0x0082}, 0x600D, 0, true, "Lower Board ID 0x328F read:0x1234"},
      {false, {0x1234}, 0x600D, 4, false, "uCode load failed MGT micro exp:0x4321 read:0x1234"},
      {true, {0x4321, 0x4321}, 0x600D, 4, false, "checksum for MGT micro should be 0x0300 read:0x4321"},
      {false, {0x4321, 0x0300}, 0x0BAD, 4, true, "uCode load failed exp:0x4321 read:0x bad"},
      {true, {0x4321, 0x0300, 0x0082}, 0x0BAD, 4, true, "uCode load failed exp:0x4321 read:0x bad"},
  };
  u8 addr = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.trace);
    vtlog_capture_clear();
    dev_ephy_obj* obj = port({.addr = addr++});
    kit.bus.script(phy(obj), 1, 0xCA13, r.msg_out);
    set(obj, 0xCA1C, r.signature);
    set(obj, 0xC802, 0x1234);
    set(obj, 0xC1F0, 28);
    u32 answer = 9;
    // 1.CA13 is scripted to answer 0x4321 first. check_ucode also needs 0x0300 next, and the
    // signature 1.CA1C is read only once those pass, with 0x600D accepted. The answer becomes 1
    // only on success and stays 9 otherwise.
    EXPECT_EQ(r.check ? bcm84324::check_ucode(obj, &answer) : bcm84324::verify_ucode(obj, &answer), r.status);
    EXPECT_EQ(answer, r.status == 0 ? 1u : 9u);
    EXPECT_TRUE(vtlog_traced(VTLOG_ANY, r.trace));
    EXPECT_EQ(kit.bus.reads_of(phy(obj), 1, 0xCA1C), r.signature_read ? 1u : 0u);
    if (r.status != 0) {
      EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "BCM84324:uCode download verification error"));
    }
  }
  dev_ephy_obj* bare = port({.addr = 9, .with_rec = false});
  u32 answer = 9;
  kit.bus.clear_log();
  // With no record, verify answers 4 and logs before any bus access.
  EXPECT_EQ(bcm84324::verify_ucode(bare, &answer), 4u);
  EXPECT_TRUE(kit.bus.log().empty());
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Verify uCode dwld: context is NULL"));
}

TEST_F(Bcm84324, StartReleasesTheMicrocontrollerAndTheRequiredStepsOnlyAnswer) {
  dev_ephy_obj* obj = port();
  set(obj, 0xFFD1, 0xFFFF);
  u32 answer = 0;
  // Start clears bit 12 of 1.FFD1 (0xFFFF to 0xEFFF) and sets the answer to 1. A failed write
  // answers 4 and logs the verification error.
  EXPECT_EQ(bcm84324::start_ucode(obj, &answer), 0u);
  EXPECT_EQ(answer, 1u);
  EXPECT_EQ(get(obj, 0xFFD1), 0xEFFF);
  kit.bus.fail_writes(phy(obj), 1, 0xFFD1);
  EXPECT_EQ(bcm84324::start_ucode(obj, &answer), 4u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "uCode download verification error"));

  kit.bus.clear_log();
  u32 post = 9;
  u32 reset = 9;
  // These two steps only answer, post 0 and reset 1, without bus access.
  EXPECT_EQ(bcm84324::post_config_required(&post), 0u);
  EXPECT_EQ(bcm84324::reset_config_required(&reset), 0u);
  EXPECT_EQ(post, 0u);
  EXPECT_EQ(reset, 1u);
  EXPECT_TRUE(kit.bus.log().empty());
}

TEST_F(Bcm84324, PostConfigurationWritesTheFlagToEveryPhyThenEntersTenGig) {
  struct Row {
    u32 flag;
    u16 value;
  } rows[] = {{5, 1}, {0, 0}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.flag);
    dev_ephy_obj* obj = port({.addr = 2, .module_type = 115});
    kit.bus.clear_log();
    echoing_microcontroller(obj);
    ctx(obj)->module_type = 254;
    // A nonzero flag writes 1 and zero writes 0 to 1.C8FE at all eight addresses, with no read
    // first. Afterwards module_type is 0 and the last 1.C841 write is 0xD802, the same word the
    // SFP+ bring-up ends with.
    EXPECT_EQ(bcm84324::set_post_config(obj, r.flag), 0u);
    for (u8 a = 0; a < 8; ++a) {
      EXPECT_EQ(kit.bus.writes_of({kBus, a}, 1, 0xC8FE), std::vector<u16>{r.value}) << int(a);
      EXPECT_EQ(kit.bus.reads_of({kBus, a}, 1, 0xC8FE), 0u) << "no read first";
    }
    EXPECT_EQ(ctx(obj)->module_type, 0) << "10G mode entered with type 0";
    EXPECT_EQ(writes(obj, 0xC841).back(), 0xD802) << "the word of the record's module";
  }
  dev_ephy_obj* obj = port({.addr = 3});
  kit.bus.fail_writes({kBus, 4}, 1, 0xC8FE);
  kit.bus.clear_log();
  // A write failure at address 4 stops before address 5 and before 10G mode, answers 4 and logs
  // both errors.
  EXPECT_EQ(bcm84324::set_post_config(obj, 1), 4u);
  EXPECT_TRUE(kit.bus.writes_of({kBus, 5}, 1, 0xC8FE).empty());
  EXPECT_TRUE(writes(obj, 0xC841).empty()) << "no 10G mode after a failure";
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "BCM84324: Write Op Error"));
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "BCM84324:Error Unable to set Broadcast mode"));
}

}  // namespace
}  // namespace bcm84324_test
