// The feature callins: answer widths, unlisted ids, module-update routing,
// line and remote loopback, PRBS, receive alarm and 40G mode.
#include <cstring>

#include "bcm84324_fixture.h"

namespace bcm84324_test {
namespace {

using bcm84324::ctx;

// Each row pairs a feature id with the status get_feature returns and the exact bytes it writes.
// The eight-byte buffer, prefilled with 0xEE, shows how far each answer reaches: id 17 writes one
// byte, id 18 writes two, and most other ids write four. Ids 7, 165, 0 and 100 return status 3 and
// leave all eight bytes as they were.
TEST_F(Bcm84324, GetFeatureAnswersWithTheWidthOfItsId) {
  dev_ephy_obj* obj = port();
  struct Row {
    u32 id;
    dev_ephy_status status;
    // An empty vector means the call must leave every byte of the buffer at its guard value.
    std::vector<u8> bytes;  // the answer as written; guard bytes 0xEE beyond it
  } rows[] = {
      {8, 0, {1, 0, 0, 0}},
      {13, 0, {0, 0, 0, 0}},
      {17, 0, {1}},
      {18, 0, {0xFF, 0xFF}},
      {19, 0, {0}},
      {20, 0, {0, 0, 0, 0}},
      {21, 0, {1, 0, 0, 0}},
      {30, 0, {1, 0, 0, 0}},
      {51, 0, {1, 0, 0, 0}},
      {164, 0, {1, 0, 0, 0}},
      {7, 3, {}},
      {165, 3, {}},
      {0, 3, {}},
      {100, 3, {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.id);
    u8 buffer[8];
    // The buffer is refilled on every row, so a byte written for an earlier id cannot pass as an
    // untouched guard byte.
    std::memset(buffer, 0xEE, sizeof(buffer));
    // The log is cleared per row, so the empty-log check after the call covers this id alone. It
    // proves that answering any id, listed or not, makes no register access.
    kit.bus.clear_log();
    EXPECT_EQ(kit.call(obj, &ephy_callin_table::get_feature, r.id, buffer), r.status);
    for (size_t i = 0; i < sizeof(buffer); ++i) {
      // Bytes past the row's answer must still read 0xEE. The index is streamed so that a failure
      // names the byte.
      EXPECT_EQ(buffer[i], i < r.bytes.size() ? r.bytes[i] : 0xEE) << i;
    }
    EXPECT_TRUE(kit.bus.log().empty());
  }
  // This is checked once after the loop, so it only proves that some call in the table traced this
  // notice.
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "BCM84324:MAC AN Status :1 "));
}

// Each of these ids, including 50, returns 0 for an input of 1 and makes no bus access, so an
// unhandled id is accepted without effect rather than refused.
TEST_F(Bcm84324, SetFeatureIgnoresIdsItDoesNotHandle) {
  dev_ephy_obj* obj = port();
  kit.bus.clear_log();
  u32 input = 1;
  for (u32 id : {0u, 3u, 113u, 200u, 50u}) {
    EXPECT_EQ(kit.call(obj, &ephy_callin_table::set_feature, id, &input), 0u) << id;
  }
  EXPECT_TRUE(kit.bus.log().empty());
}

// Module update picks its init path from the module type, and for type 276 from the record's
// module_update word. Each row's expected trace text names the path taken. After every update the
// context holds the new type and module_ready is 1.
TEST_F(Bcm84324, ModuleUpdateRoutesByTheClassOfTheType) {
  struct Row {
    u32 type;
    u32 word242;
    bool warm;
    const char* route;
  } rows[] = {
      {105, 0, false, "uknown module type 105"},
      {276, 1, false, "calling sfp_plus_init"},
      {276, 0, false, "calling qsfp_plus_init, mod_type276"},
      {115, 0, false, "calling sfp_plus_init"},
      {253, 0, false, "calling qsfp_plus_init, mod_type253"},
  };
  // Each row gets a fresh port at the next address, so the rows do not share a context or a
  // microcontroller hook.
  u8 addr = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.route);
    vtlog_capture_clear();
    dev_ephy_obj* obj = port({.addr = addr++, .module_type = r.type});
    // The init paths wait on command acknowledgements in 1.C843, and this makes the fake chip give
    // them.
    echoing_microcontroller(obj);
    // Reads of the module EEPROM by the init paths see 256 zero bytes.
    kit.host.module_eeprom().assign(256, 0);
    // The two 276 rows differ only in this word: 1 takes the SFP+ path and 0 takes the QSFP+ path.
    ephy::port_rec(obj)->module_update = r.word242;
    u32 input = r.type;
    EXPECT_EQ(kit.call(obj, &ephy_callin_table::set_feature, u32{EPHY_FEAT_MODULE_UPDATE}, &input), 0u);
    EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, r.route));
    EXPECT_EQ(ctx(obj)->module_type, r.type);
    EXPECT_EQ(ctx(obj)->module_ready, 1u);
  }
  // The 1G repeater bring-up: command 0x83 to the microcontroller.
  dev_ephy_obj* repeater = port({.addr = 20, .module_type = 105});
  echoing_microcontroller(repeater);
  u32 type = 105;
  EXPECT_EQ(kit.call(repeater, &ephy_callin_table::set_feature, u32{EPHY_FEAT_MODULE_UPDATE}, &type), 0u);
  std::vector<u16> words = writes(repeater, 0xC841);
  // The 0x0083 command only has to appear among the words written to 1.C841, not necessarily last.
  EXPECT_NE(std::find(words.begin(), words.end(), 0x0083), words.end());
  // While warm only the type is kept.
  dev_ephy_obj* warm = port({.addr = 21});
  // Setting the flag by hand marks the port as warm without running warm_init.
  warm->warm_init_done = 1;
  kit.bus.clear_log();
  // This reuses type 105 from the repeater call.
  EXPECT_EQ(kit.call(warm, &ephy_callin_table::set_feature, u32{EPHY_FEAT_MODULE_UPDATE}, &type), 0u);
  EXPECT_EQ(ctx(warm)->module_type, 105);
  // While warm, the update stores the type but makes no MDIO access at all.
  EXPECT_TRUE(kit.bus.log().empty());
  // Types decided by the record need the record.
  dev_ephy_obj* bare = port({.addr = 22, .with_rec = false});
  type = 254;
  // Type 254 on a port attached without a record returns status 2, and nothing else is checked for
  // it.
  EXPECT_EQ(kit.call(bare, &ephy_callin_table::set_feature, u32{EPHY_FEAT_MODULE_UPDATE}, &type), 2u);
}

// Every PRBS and loopback request here returns status 0. Whether it acted shows only in the
// registers and the trace.
TEST_F(Bcm84324, PrbsAndLoopbackFeaturesAnswerZero) {
  dev_ephy_obj* obj = port();
  // One request is reused throughout: param1 carries the option and param2 the enable.
  ephy_feat_cmd_req req{};
  set(obj, 0xD0E1, 0xFFFF, kSystem);
  struct Row {
    u32 option, enable;
    std::vector<u16> d0e1;
  } rows[] = {{1, 1, {0xFFEB}}, {0, 1, {0xFFE1}}, {0, 0, {0xFFE0}}, {2, 1, {}}};
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.option << " " << r.enable);
    req.param1 = r.option;
    req.param2 = r.enable;
    kit.bus.clear_log();
    EXPECT_EQ(kit.call(obj, &ephy_callin_table::get_feature, u32{EPHY_FEAT_PRBS}, &req), 0u);
    EXPECT_EQ(writes(obj, 0xD0E1), r.d0e1);
    // The side left selected is 0 when 1.D0E1 was written, and stays 1 when option 2 wrote
    // nothing.
    EXPECT_EQ(kit.bus.bank(phy(obj)).side, r.d0e1.empty() ? 1 : 0);
    set(obj, 0xD0E1, 0xFFFF, kSystem);
  }
  set(obj, 0xC841, 0x0040, kSystem);
  // With 1.C841 holding 0x0040 on the system side, an option-1 request is refused with a trace.
  // The status is still 0 and 1.D0E1 is not written.
  kit.bus.clear_log();
  req.param1 = 1;
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::get_feature, u32{EPHY_FEAT_PRBS}, &req), 0u);
  EXPECT_TRUE(writes(obj, 0xD0E1).empty());
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, " ERR: PRBS Generate PRBS can't work in Latency mode"));

  // Remote loopback of the system side, on then off.
  for (u32 enable : {1u, 0u}) {
    req.param1 = 1;
    req.param2 = enable;
    EXPECT_EQ(kit.call(obj, &ephy_callin_table::get_feature, u32{EPHY_FEAT_REMOTE_LOOPBACK}, &req), 0u);
    // The enable is copied into 1.D0E2 on the system side, and bit 0x0080 of 1.CA18 follows it on
    // both sides.
    EXPECT_EQ(get(obj, 0xD0E2, kSystem), enable);
    EXPECT_EQ(get(obj, 0xCA18, kSystem), enable ? 0x0080 : 0);
    EXPECT_EQ(get(obj, 0xCA18, kLine), enable ? 0x0080 : 0);
  }
  // Even with the next write to 1.D0E2 failing, the callin still returns 0.
  kit.bus.fail_writes(phy(obj), 1, 0xD0E2);
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::get_feature, u32{EPHY_FEAT_REMOTE_LOOPBACK}, &req), 0u);

  u32 on = 1;
  // Line loopback goes through set_feature rather than get_feature and sets bit 0 of 1.0000 on the
  // line side.
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::set_feature, u32{EPHY_FEAT_LINE_LOOPBACK}, &on), 0u);
  EXPECT_EQ(get(obj, 0x0000) & 1, 1);
  kit.bus.fail_writes(phy(obj), 1, 0x0000);
  // Unlike remote loopback, a failed write here comes back as status 4.
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::set_feature, u32{EPHY_FEAT_LINE_LOOPBACK}, &on), 4u);
}

TEST_F(Bcm84324, ReceiveAlarmPatternsAndFortyGigRequests) {
  dev_ephy_obj* obj = port();
  set(obj, 0xC0B0, 0x1234);
  u32 status = 0;
  // The alarm status is the raw 1.C0B0 word, and reading it leaves 1.C0B1 at 0x0007.
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::get_feature, u32{EPHY_FEAT_RX_ALARM}, &status), 0u);
  EXPECT_EQ(status, 0x1234u);
  EXPECT_EQ(get(obj, 0xC0B1), 0x0007);
  kit.bus.clear_log();
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::set_feature, u32{EPHY_FEAT_RX_ALARM_CLEAR}, nullptr), 0u);
  // Since the log was cleared just before, clearing the alarm itself reads 1.C0B0 twice.
  EXPECT_EQ(kit.bus.reads_of(phy(obj), 1, 0xC0B0), 2u);

  // Only the third word varies between the calls here. With 3, pattern on writes 0x78 to 1.C06B
  // and 0x79 to 1.C0B6; with 2, pattern off writes 0x08 to 1.C0B6.
  u32 pattern[3] = {0, 0, 3};
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::set_feature, u32{EPHY_FEAT_DIAG_PATTERN_ON}, pattern), 0u);
  EXPECT_EQ(get(obj, 0xC06B), 0x78);
  EXPECT_EQ(get(obj, 0xC0B6), 0x79);
  pattern[2] = 2;
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::set_feature, u32{EPHY_FEAT_DIAG_PATTERN_OFF}, pattern), 0u);
  EXPECT_EQ(get(obj, 0xC0B6), 0x08);

  // Parameter 0 leaves 40G mode (command 0x0882), never enters it.
  echoing_microcontroller(obj);
  u32 p = 0;
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::set_feature, u32{EPHY_FEAT_40G_MODE}, &p), 0u);
  // Leaving 40G mode writes 1 once to 1.C712 and nothing to 1.CA86.
  EXPECT_EQ(writes(obj, 0xC712), std::vector<u16>{1});
  EXPECT_TRUE(writes(obj, 0xCA86).empty());
  p = 253;
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::set_feature, u32{EPHY_FEAT_40G_MODE}, &p), 0u);
  // A non-zero parameter (253) writes 0x01BF to 1.CA86 twice.
  EXPECT_EQ(writes(obj, 0xCA86), (std::vector<u16>{0x01BF, 0x01BF}));
  u8 power_on = 1;
  kit.host.answer(22, 0);
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::set_feature, u32{EPHY_FEAT_MODULE_POWER}, &power_on), 0u);
  // The one-byte power flag reaches host call 22 as the single argument 1.
  EXPECT_EQ(kit.host.calls_of(22).at(0).args, std::vector<u32>{1});
}

// The download ids run in order: config, download, start, verify, check, post config.
TEST_F(Bcm84324, DownloadThroughTheFeatureIds) {
  dev_ephy_obj* obj = port();
  u32 unused = 0;
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::set_feature, u32{EPHY_FEAT_UCODE_DOWNLOAD_CONFIG}, &unused),
            0u);
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::set_feature, u32{EPHY_FEAT_UCODE_DOWNLOAD}, &unused), 0u);
  // Download writes 30722 words to 1.CA12.
  EXPECT_EQ(writes(obj, 0xCA12).size(), 30722u);
  u32 started = 0;
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::get_feature, u32{EPHY_FEAT_UCODE_START}, &started), 0u);
  EXPECT_EQ(started, 1u);
  // 1.CA13 returns these five words in turn, and 1.CA1C is preset to 0x600D; with both, verify and
  // check report 1.
  kit.bus.script(phy(obj), 1, 0xCA13, {0x4321, 0x0300, 0x4321, 0x0300, 0x0082});
  set(obj, 0xCA1C, 0x600D);
  u32 verified = 0;
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::get_feature, u32{EPHY_FEAT_UCODE_VERIFY}, &verified), 0u);
  EXPECT_EQ(verified, 1u);
  u32 checked = 0;
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::get_feature, u32{EPHY_FEAT_UCODE_CHECK}, &checked), 0u);
  EXPECT_EQ(checked, 1u);
  echoing_microcontroller(obj);
  u32 flag = 1;
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::set_feature, u32{EPHY_FEAT_POST_CONFIG}, &flag), 0u);
  // The post-config flag lands in 1.C8FE at address 7 on bus kBus, and the last write there is 1.
  EXPECT_EQ(kit.bus.writes_of({kBus, 7}, 1, 0xC8FE).back(), 1);
  // While warm the guard keeps the download ids away from the chip.
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::warm_init), 0u);
  kit.bus.clear_log();
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::set_feature, u32{EPHY_FEAT_UCODE_DOWNLOAD}, &unused), 0u);
  // After warm_init, the download id still returns 0 but makes no bus access.
  EXPECT_TRUE(kit.bus.log().empty());
}

}  // namespace
}  // namespace bcm84324_test
