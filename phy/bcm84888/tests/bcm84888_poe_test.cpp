// PoE callins: switching with the ten-poll delay and the settling wait, the
// loopback re-arm, detection and the 10BASE-T threshold fix.
#include "bcm84888_fixture.h"

namespace bcm84888_test {
namespace {

using bcm84888::ctx;
using T = ephy_callin_table;

class Bcm84888Poe : public Bcm84888Port {
 protected:
  // Advancing the clock keeps poe_on_time 0 from being confused with a time the clock has already
  // reached.
  void SetUp() override {
    Bcm84888Port::SetUp();
    kit.clock.advance(5'000'000);  // the framework's clock is not at zero
  }
  // status is preset to 7 so that every answer, including 0, must really be written; the expected
  // result is checked here.
  u32 poll(dev_ephy_status expected = EPHY_OK) {
    u32 status = 7;
    EXPECT_EQ(call(obj, &T::get_poe_status, &status), expected);
    return status;
  }
  // PoE applied on, settling wait over.
  void applied_on() {
    bcm84888_context* c = ctx(obj);
    c->poe_state = c->poe_request = 1;
    c->poe_on_time = 0;
    c->poe_delay = 0;
  }
  // Places the four command data words at kCmdStatus + 1 to kCmdStatus + 4, where the driver reads
  // a command's answers.
  void answers(u16 d1, u16 d2, u16 d3, u16 d4) {
    const u16 words[] = {d1, d2, d3, d4};
    for (u16 k = 1; k <= 4; ++k) kit.bus.set(p, kDevVendor, static_cast<u16>(kCmdStatus + k), words[k - 1]);
  }
};

TEST_F(Bcm84888Poe, SwitchingOffWaitsTenPollsAndSwitchingOnIsAtOnce) {
  applied_on();
  // DATA1 0 means the detection reports no PoE device.
  kit.bus.set(p, kDevVendor, 0x4038, 0);  // detection: not a PoE port
  // PoE is already applied on, so switching it on again sends nothing.
  EXPECT_EQ(call(obj, &T::set_poe, 1u), EPHY_OK);
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "Gi1/0/5 set_poe ON skipped"));
  EXPECT_TRUE(commands(obj).empty());

  // Switching off only arms the ten-poll delay: polls 1 to 9 send nothing, and the tenth sends
  // 0x8037 with the single data word 0, restarts autoneg and clears poe_state.
  EXPECT_EQ(call(obj, &T::set_poe, 0u), EPHY_OK);
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "Gi1/0/5 set_poe OFF delayed"));
  for (int i = 1; i <= 9; ++i) {
    poll();
    EXPECT_TRUE(commands(obj).empty()) << "poll " << i;
  }
  kit.bus.clear_log();
  EXPECT_EQ(poll(), 0u);
  EXPECT_EQ(commands(obj), std::vector<u16>{0x8037});
  EXPECT_EQ(data(obj, 1), std::vector<u16>{0});
  EXPECT_TRUE(data(obj, 2).empty()) << "one data word";
  EXPECT_EQ(kit.bus.get(p, 7, 0xFFE0) & 0x0200, 0x0200) << "autoneg restarted";
  EXPECT_EQ(ctx(obj)->poe_state, 0u);

  // On: the command at once, then "waiting" until more than 1000 ms have passed.
  kit.bus.clear_log();
  // Switching on sends 0x8037 at once with data words 1, 3 and 4 set to 1, 1 and 0.
  EXPECT_EQ(call(obj, &T::set_poe, 1u), EPHY_OK);
  EXPECT_EQ(commands(obj), std::vector<u16>{0x8037});
  EXPECT_EQ(data(obj, 1), std::vector<u16>{1});
  EXPECT_EQ(data(obj, 3), std::vector<u16>{1});
  EXPECT_EQ(data(obj, 4), std::vector<u16>{0});
  answers(1, 1, 0, 1);
  // Exactly 1 000 000 us after the switch the poll still answers "waiting" with 0, because more
  // than 1000 ms must have passed; 1000 us later the detection answers are used and give 1.
  kit.clock.advance(1'000'000);
  kit.bus.clear_log();
  EXPECT_EQ(poll(), 0u);
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "Gi1/0/5 get_poe_status PoE waiting..."));
  EXPECT_TRUE(commands(obj).empty());
  kit.clock.advance(1'000);
  EXPECT_EQ(poll(), 1u);
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "PoE wait ended"));
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "Gi1/0/5 get_poe_status PoE"));

  // A later set_poe matching the applied state cancels a pending switch-off.
  EXPECT_EQ(call(obj, &T::set_poe, 0u), EPHY_OK);
  EXPECT_EQ(call(obj, &T::set_poe, 1u), EPHY_OK);
  EXPECT_EQ(ctx(obj)->poe_delay, 0u);
}

// In loopback the switch-off is never sent. Each tenth poll re-arms poe_delay to 10 and traces the
// postponement, so two rounds give two notices.
TEST_F(Bcm84888Poe, LoopbackPostponesAndReArmsEveryTenPolls) {
  applied_on();
  ctx(obj)->loopback = 1;
  EXPECT_EQ(call(obj, &T::set_poe, 0u), EPHY_OK);
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < 10; ++i) poll();
    EXPECT_EQ(ctx(obj)->poe_delay, 10u) << "re-armed";
  }
  EXPECT_TRUE(commands(obj).empty());
  EXPECT_EQ(vtlog_count(VTLOG_NOTICE, "Gi1/0/5 update_poe OFF postponed in loopback"), 2u);
  // While the delay counts, the last detection result is answered.
  ctx(obj)->poe_detected = 1;
  EXPECT_EQ(poll(), 1u);

  ctx(obj)->poe_state = 0;
  ctx(obj)->poe_delay = 0;
  // With loopback still set, even a switch-on is postponed by arming the delay rather than sent at
  // once.
  EXPECT_EQ(call(obj, &T::set_poe, 1u), EPHY_OK);
  EXPECT_EQ(ctx(obj)->poe_delay, 10u);
  EXPECT_TRUE(commands(obj).empty());
}

// A PoE device needs DATA1, DATA2 and DATA4 all equal to 1. DATA2 is read only when DATA1 is 1;
// DATA2 0xFFFF is retried up to ten times and then fails. DATA3 1 triggers the 10BASE-T threshold
// fix.
TEST_F(Bcm84888Poe, DetectionAnswers) {
  struct Row {
    const char* what;
    u16 d1, d2, d3, d4;
    u16 d5;
    u32 status;
    dev_ephy_status result;
    std::vector<u16> commands;
    size_t data2_reads;
  } rows[] = {
      {"PoE device", 1, 1, 0, 1, 0, 1, EPHY_OK, {0x8036}, 1},
      {"DATA4 not 1", 1, 1, 0, 2, 0, 0, EPHY_OK, {0x8036}, 1},
      {"DATA1 not 1", 2, 1, 0, 1, 0, 0, EPHY_OK, {0x8036}, 0},
      {"DATA2 not 1", 1, 3, 0, 1, 0, 0, EPHY_OK, {0x8036}, 1},
      {"DATA2 never answers", 1, 0xFFFF, 0, 1, 0, 0, EPHY_FAIL, std::vector<u16>(10, 0x8036), 10},
      {"threshold fix", 1, 1, 1, 1, 0x00FF, 0, EPHY_OK, {0x8036, 0x8014, 0x8015}, 1},
      {"threshold already low", 1, 1, 1, 1, 0x007F, 0, EPHY_OK, {0x8036, 0x8014}, 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    applied_on();
    answers(r.d1, r.d2, r.d3, r.d4);
    kit.bus.set(p, kDevVendor, 0x403C, r.d5);
    kit.bus.set(p, 1, 0xE14B, 0x0001);
    kit.bus.set(p, 1, 0xE54B, 0x0003);
    kit.bus.clear_log();
    EXPECT_EQ(poll(r.result), r.status);
    EXPECT_EQ(commands(obj), r.commands);
    EXPECT_EQ(kit.bus.reads_of(p, kDevVendor, 0x4039), r.data2_reads);
    // The fix sets 1.E14B from 0x0001 to 0x0003, and leaves 1.E54B alone when it already holds
    // 0x0003.
    bool fixed = r.d3 == 1;
    EXPECT_EQ(kit.bus.get(p, 1, 0xE14B), fixed ? 0x0003 : 0x0001);
    EXPECT_TRUE(kit.bus.writes_of(p, 1, 0xE54B).empty()) << "already set";
    // The fix reads with 0x8014 and writes 0x007F with 0x8015 only when DATA5 is above that; DATA5
    // 0x007F needs no write.
    if (r.commands.size() == 3) {
      EXPECT_EQ(data(obj, 5), std::vector<u16>{0x007F});
    }
  }
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Gi1/0/5 get_poe_status retry fail"));
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "Gi1/0/5 fix_10bt_thresh sig set"));
}

TEST_F(Bcm84888Poe, FailuresOfDetectionAndOfTheFix) {
  applied_on();
  // DATA3 is 1, so the fix runs, and DATA4 0 makes the poll answer 0.
  answers(1, 1, 1, 0);
  // The fix's read command fails: traced, the poll still answers 0.
  kit.bus.on_write(p, kDevVendor, kCmd, [this](const phykit::MdioAccess& a) {
    kit.bus.set(p, kDevVendor, kCmdStatus, a.value == 0x8014 ? 0x0008 : 0x0004);
  });
  EXPECT_EQ(poll(), 0u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Gi1/0/5 fix_10bt_thesh read fail"));
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Gi1/0/5 get_poe_status 10BT thresh fail"));
  EXPECT_TRUE(kit.bus.writes_of(p, 1, 0xE14B).empty());
  // The detection command fails: its result, poe_detected unchanged.
  ctx(obj)->poe_detected = 1;
  // Every command now fails, so the detection returns FAIL and the stored poe_detected keeps its
  // 1.
  kit.bus.on_write(p, kDevVendor, kCmd,
                   [this](const phykit::MdioAccess&) { kit.bus.set(p, kDevVendor, kCmdStatus, 0x0008); });
  EXPECT_EQ(poll(EPHY_FAIL), 0u);
  EXPECT_EQ(ctx(obj)->poe_detected, 1u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Gi1/0/5 get_poe_status detect fail"));
  // A failed switch-on leaves the state but still restarts autoneg.
  ctx(obj)->poe_state = ctx(obj)->poe_request = 0;
  // A failed switch-on leaves poe_state 0 but still restarts autoneg.
  EXPECT_EQ(call(obj, &T::set_poe, 1u), EPHY_FAIL);
  EXPECT_EQ(ctx(obj)->poe_state, 0u);
  EXPECT_EQ(kit.bus.get(p, 7, 0xFFE0) & 0x0200, 0x0200);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Gi1/0/5 set_poe ON fail"));
}

TEST_F(Bcm84888Poe, ArgumentsFirmwareAndHysteresis) {
  EXPECT_EQ(call(obj, &T::get_poe_status, nullptr), EPHY_BAD_ARG);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Gi1/0/5 get_poe_status invalid arg"));
  // With a null object, set_poe fails with a trace that carries no port name.
  EXPECT_EQ(obj->chip_callins->set_poe(nullptr, 1), EPHY_BAD_ARG);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "BCM84888: set_poe invalid arg"));
  EXPECT_EQ(call(obj, &T::set_poe_status_drop_hysterisis, 3u), EPHY_OK);
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "Gi1/0/5 set_poe_status_drop_hysterisis ignore"));
  // ucode_status 4 makes get_poe_status and set_poe fail without bus access, while the hysteresis
  // call still returns OK.
  ctx(obj)->ucode_status = 4;
  kit.bus.clear_log();
  EXPECT_EQ(poll(EPHY_FAIL), 0u);
  EXPECT_EQ(call(obj, &T::set_poe, 1u), EPHY_FAIL);
  EXPECT_EQ(call(obj, &T::set_poe_status_drop_hysterisis, 3u), EPHY_OK);
  EXPECT_TRUE(kit.bus.log().empty());
}

}  // namespace
}  // namespace bcm84888_test
