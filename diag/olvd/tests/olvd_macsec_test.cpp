// The MACsec loopback test: its start, its timer callbacks on the virtual
// clock and the result they send.
#include <atomic>
#include <thread>

#include "olvd_request_fixture.h"

namespace {

using olvd_kit::call;

// MacsecTest adds a virtual clock to RequestTest, so timer callbacks run only as a test advances
// it. Each check reads the security-service calls and the asynchronous result codes that the run
// left in the kit's call log.
class MacsecTest : public RequestTest {
 protected:
  // The event context gets a fixed non-null value for each test. The row loop in EndingsOfTheTest
  // sets it again after its resets.
  MacsecTest() { fed_evctx = reinterpret_cast<void*>(0x7000); }
  static constexpr u64 kIf = 0x1000;

  // The host's security-service calls, in order, as (name, args after if_id).
  static std::vector<call> security_calls() {
    std::vector<call> out;
    // Each call is copied so that its if_id can be erased without changing the kit's log. Every
    // setup and clean call must have received kIf first.
    for (call c : olvd_kit::calls())
      if (c.name == "fed_macsec_test_setup" || c.name == "fed_macsec_test_clean") {
        EXPECT_EQ(c.args[0], kIf);
        c.args.erase(c.args.begin());
        out.push_back(c);
      }
    return out;
  }
  // The asynchronous results' codes.
  std::vector<u32> codes() const {
    std::vector<u32> out;
    // Only the result code is kept: 2 for a pass, 1 for a failure. Message ids and test ids are
    // checked where a test needs them.
    for (const olvd_comm_sent& m : events_sent()) out.push_back(m.test_result);
    return out;
  }
  // These build expected entries with the arguments after if_id. A full pass is setup(1,1),
  // clean(0), setup(2,0), clean(1): the final flag is set only on the last clean.
  static call setup(u32 configuration, u32 flag) { return {"fed_macsec_test_setup", {configuration, flag}}; }
  static call clean(u32 final_clean) { return {"fed_macsec_test_clean", {final_clean}}; }

  VirtualClock clock_;
};

TEST_F(MacsecTest, PassInBothPhasesCleansBetweenAndPasses) {
  // handle(30, 9, 0) sends a request for test 9 with message id 30. Nothing is sent at once,
  // because the result comes from the timer callbacks.
  handle(30, 9, 0);
  EXPECT_TRUE(sent().empty());
  // The clock counts microseconds, so this is ten seconds. Both phases finish, with one
  // logical-entity lookup per phase.
  clock_.advance(10000000);
  EXPECT_EQ(security_calls(), (std::vector<call>{setup(1, 1), clean(0), setup(2, 0), clean(1)}));
  EXPECT_EQ(codes(), std::vector<u32>{2});
  EXPECT_EQ(events_sent()[0].msg_id, 30u);
  EXPECT_EQ(olvd_kit::calls("fed_ifm_get_le").size(), 2u);
  for (const call& c : olvd_kit::calls("fed_ifm_is_port_active")) EXPECT_EQ(c.args, std::vector<u64>{1});
}

TEST_F(MacsecTest, ThreeFailedLoopbacksFailWithoutTheSecondConfiguration) {
  // With phy at 0, every packet loopback fails. After three failures the first configuration is
  // cleaned with the final flag, and setup(2,0) never happens.
  answers().phy = 0;
  // A return of 1 means the test started and its timer is armed. Rows with a refused first setup,
  // or with failed arming, return 0.
  ASSERT_EQ(tolv_fed_macsec_test(kIf), 1u);
  clock_.advance(10000000);
  EXPECT_EQ(security_calls(), (std::vector<call>{setup(1, 1), clean(1)}));
  EXPECT_EQ(codes(), std::vector<u32>{1});
}

TEST_F(MacsecTest, SlowSetupWaitsTwoSecondsThenOne) {
  // The first setup answers 1 and is then used up. The first lookup comes at exactly 2,000,000 µs
  // and the second 1,000,000 µs later; each is checked one microsecond before and at the deadline.
  olvd_kit::script("fed_macsec_test_setup", {.ret = 1});
  ASSERT_EQ(tolv_fed_macsec_test(kIf), 1u);
  clock_.advance(1999999);
  EXPECT_TRUE(olvd_kit::calls("fed_ifm_get_le").empty());
  clock_.advance(1);
  EXPECT_EQ(olvd_kit::calls("fed_ifm_get_le").size(), 1u);
  clock_.advance(999999);
  EXPECT_EQ(olvd_kit::calls("fed_ifm_get_le").size(), 1u);
  clock_.advance(1);
  EXPECT_EQ(olvd_kit::calls("fed_ifm_get_le").size(), 2u);
  EXPECT_EQ(codes(), std::vector<u32>{2});
}

TEST_F(MacsecTest, MissingLogicalEntityRearmsNineTimesThenFails) {
  // Every lookup answers 1, so the callback re-arms. After 60 s there are ten lookups and ten
  // timers, the test fails, and no frame is ever sent.
  olvd_kit::set_default("fed_ifm_get_le", {.ret = 1});
  ASSERT_EQ(tolv_fed_macsec_test(kIf), 1u);
  clock_.advance(60000000);
  EXPECT_EQ(olvd_kit::calls("fed_ifm_get_le").size(), 10u);
  EXPECT_EQ(ev_test_timers_set(), 10u) << "the start and nine re-arms";
  EXPECT_EQ(clock_.now(), 60000000u);
  EXPECT_EQ(security_calls(), (std::vector<call>{setup(1, 1), clean(1)}));
  EXPECT_EQ(codes(), std::vector<u32>{1});
  EXPECT_TRUE(olvd_kit::calls("tolv_olvd_packet_loopback_test").empty());
}

TEST_F(MacsecTest, EndingsOfTheTest) {
  struct Row {
    const char* name;
    std::function<void()> setup;
    u32 started;
    std::vector<call> security;
    std::vector<u32> codes;
  };
  // A row's expected values are read after 20 s. A row that fails after the first phase cleans
  // once, with the final flag.
  const Row rows[] = {
      {"inactive port fails",
       [] { olvd_kit::set_default("fed_ifm_is_port_active", {.ret = 0}); },
       1,
       {setup(1, 1), clean(1)},
       {1}},
      {"loopback not testing the port fails", [] { answers().phy = 2; }, 1, {setup(1, 1), clean(1)}, {1}},
      {"loopback failing with an error number fails",
       [] { answers().phy = 5; },
       1,
       {setup(1, 1), clean(1)},
       {1}},
      {"second setup refused keeps the first pass",
       [] {
         // The second setup is refused. The first phase's pass is kept, the final clean still
         // runs, and code 2 is sent.
         olvd_kit::script("fed_macsec_test_setup", {.ret = 0});
         olvd_kit::script("fed_macsec_test_setup", {.ret = u64(-1)});
       },
       1,
       {setup(1, 1), clean(0), setup(2, 0), clean(1)},
       {2}},
      {"first setup refused: no timer",
       [] { olvd_kit::script("fed_macsec_test_setup", {.ret = 5}); },
       0,
       {setup(1, 1)},
       {}},
      {"re-arming fails: failed at once",
       [] {
         // Inside the failing lookup, the next set_timer is made to fail, so the re-arm fails and
         // the test fails at once.
         olvd_kit::on("fed_ifm_get_le", [](const call&, olvd_kit::answer& a) {
           a.ret = 1;
           ev_test_fail_set_timer(EBUSY);
         });
       },
       1,
       {setup(1, 1), clean(1)},
       {1}},
      {"arming fails: not started, the configuration cleaned",
       [] { ev_test_fail_set_timer(EBUSY); },
       0,
       {setup(1, 1), clean(1)},
       {}},
  };
  for (const Row& r : rows) {
    // The rows share one fixture, so the kit, timers, log, events and answers are cleared for each
    // row. Without this, earlier rows' calls would appear in later comparisons.
    olvd_kit::reset();
    ev_test_reset();
    vtlog_clear();
    keep_events();
    answers() = {};
    fed_evctx = reinterpret_cast<void*>(0x7000);
    r.setup();
    const u32 started = tolv_fed_macsec_test(kIf);
    clock_.advance(20000000);
    EXPECT_EQ(started, r.started) << r.name;
    EXPECT_EQ(security_calls(), r.security) << r.name;
    EXPECT_EQ(codes(), r.codes) << r.name;
  }
  // The log is cleared for each row, so only the last row, whose arming fails, can have traced
  // this.
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Failed to start macsec timer"));
}

// The callbacks run on the thread that drives the event loop while the
// request thread goes on handling requests: every late result carries the
// ids of one request, never a message id of one and the test id of another.
TEST_F(MacsecTest, CallbacksRunOnTheEventLoopThread) {
  std::atomic<bool> done{false};
  // The loop thread advances test time in 250 ms steps while requests go on. A final 30 s lets
  // every pending timer finish before the checks.
  std::thread loop([&done] {
    while (!done.load()) ztime_test_advance(250000);
    ztime_test_advance(30000000);
  });
  // MACsec requests use ids 100–139 and test-3 requests use ids 200–239. The check below depends
  // on these ranges not overlapping.
  for (u32 round = 0; round < 40; ++round) {
    handle(100 + round, 9, 0);
    handle(200 + round, 3);
  }
  done.store(true);
  loop.join();
  const std::vector<olvd_comm_sent> late = events_sent();
  EXPECT_FALSE(late.empty());
  for (const olvd_comm_sent& m : late) {
    EXPECT_EQ(m.test_id, m.msg_id < 200 ? 9u : 3u) << m.msg_id;
    EXPECT_EQ(m.test_result, 2u);
  }
  EXPECT_EQ(tolv_fed_olvd_checkif_test_in_progress(), 0);
}

}  // namespace
