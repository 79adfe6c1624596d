// The POST flags from ROM-monitor variables and the board.
#include <cstring>
#include <deque>
#include <optional>

#include "olvd_fixture.h"
#include "olvd_kit_board.h"
#include "pardo.h"

namespace {

// Test fixture for the POST flag tests: board() installs a board table and set() writes
// ROM-monitor variables. The tables are kept in a deque, so each table already added stays at its
// address when a later board() call adds another.
class PostTest : public OlvdTest {
 protected:
  // This switch: board 300 with 48 ports and the MBIST mode given.
  void board(u32 mbist_mode) {
    olvd_kit::boards& b = tables_.emplace_back();
    b.add(300, 1, 48, mbist_mode);
    b.install(300);
  }
  std::deque<olvd_kit::boards> tables_;  // one set per board() call
  // std::nullopt passes nullptr, so the variable is absent. An empty string is passed as a present
  // but empty value, which the tables below treat differently from absent.
  static void set(const char* name, std::optional<const char*> value) {
    pardo_test_set_monvar(name, value ? *value : nullptr);
  }
};

// The flag values before any initialisation: POST and its loopback are skipped, MACsec and PHY are
// off, and there is no per-port flag array.
TEST_F(PostTest, FlagsAtLoad) {
  EXPECT_EQ(fed_post_skipped, 1);
  EXPECT_EQ(fed_post_phy_enable, 0u);
  EXPECT_EQ(post_loopback_skipped, 1);
  EXPECT_EQ(post_macsec, 0u);
  EXPECT_EQ(post_run_per_lpn, nullptr);
  EXPECT_EQ(fed_olvd_post_debug_flags, 0);
  EXPECT_EQ(running_brenn_post, 0);
}

// The rows show two different rules. The loopback skip is cleared only by a value that reads as a
// nonzero number ("0x1", "7"); "0", "lots" and "" leave it at 1. MACsec turns on for any non-empty
// value, including "0" and "yes", but stays off when the variable is absent or "".
TEST_F(PostTest, InitReadsTheLoopbackAndMacsecRequests) {
  struct Row {
    std::optional<const char*> loopback, macsec;
    u8 loopback_skipped;
    u32 macsec_on;
  };
  const Row rows[] = {
      {"0x1", std::nullopt, 0, 0}, {"0", "", 1, 0},   {std::nullopt, "1", 1, 1},
      {"lots", "0", 1, 1},         {"", "yes", 1, 1}, {"7", std::nullopt, 0, 0},
  };
  for (const Row& r : rows) {
    // Each row starts over with its own board table, so flags and variables from the previous row
    // do not carry over.
    reset();
    board(0);
    set("TEST_PACKET_LOOPBACK", r.loopback);
    set("MACSEC_POST", r.macsec);
    // Row label for failure messages; an absent variable is printed as "(absent)".
    const std::string row =
        std::string(r.loopback.value_or("(absent)")) + " / " + r.macsec.value_or("(absent)");
    ASSERT_EQ(tolv_fed_init_olvd_post(), 1u) << row;
    EXPECT_EQ(post_loopback_skipped, r.loopback_skipped) << row;
    EXPECT_EQ(post_macsec, r.macsec_on) << row;
    EXPECT_EQ(fed_olvd_post_debug_flags, 1) << row;
  }
}

TEST_F(PostTest, InitGivesOneZeroFlagPerPortAndPortZero) {
  board(0);
  ASSERT_EQ(tolv_fed_init_olvd_post(), 1u);
  ASSERT_NE(post_run_per_lpn, nullptr);
  // 49 bytes: one flag per port 1 to 48, plus index 0, so a port number indexes the array
  // directly.
  const u8 zeros[49] = {};
  EXPECT_EQ(std::memcmp(post_run_per_lpn, zeros, sizeof zeros), 0);
  EXPECT_TRUE(vtlog_traced(VTLOG_ANY, "num of lpn:48"));
  EXPECT_STREQ(vtlog_module_name(fed_olvd_vtlog_mod_id), "olvd");
  // Exactly one tracked allocation is live, and it is the flag array.
  EXPECT_EQ(selva_test_live_count(), 1);
  // Marks the last flag, so the next check can show that re-initialisation gives a zeroed array. A
  // live count still at 1 shows that the first array was freed.
  post_run_per_lpn[48] = 1;
  // A second initialisation gives fresh flags and frees the first ones.
  ASSERT_EQ(tolv_fed_init_olvd_post(), 1u);
  EXPECT_EQ(post_run_per_lpn[48], 0);
  EXPECT_EQ(selva_test_live_count(), 1);
}

TEST_F(PostTest, InitFailsWhenTheFlagsCannotBeAllocated) {
  board(0);
  // Makes the flag array's allocation fail. Initialisation then returns 0, leaves the pointer null
  // and traces the error.
  selva_test_fail_tag("post_run_per_lpn", 1);
  EXPECT_EQ(tolv_fed_init_olvd_post(), 0u);
  EXPECT_EQ(post_run_per_lpn, nullptr);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Failed to initiallize per lpn flag, malloc failed !"));
}

TEST_F(PostTest, InitEndsTheProcessWhenItsTraceModuleCannotRegister) {
  board(0);
  vtlog_test_fail_module_register("olvd", 1);
  // EXPECT_DEATH runs the call in a child process and expects it to die with "assertion failed" in
  // its output.
  EXPECT_DEATH(tolv_fed_init_olvd_post(), "assertion failed");
}

// Worked cases: SKIP_POST "0x1" gives skipped 1, while "junk" reads as 0 and so runs the POST.
// OLVD_MBIT "1" overrides SKIP_POST "1" only on a board with MBIST mode 2. With mode 0 the skip
// flag keeps its default.
TEST_F(PostTest, DecisionFromSkipPhyAndMbistRequests) {
  struct Row {
    std::optional<const char*> skip, phy, mbit;
    u32 mbist_mode;
    u8 skipped;
    u32 phy_on;
  };
  const Row rows[] = {
      {std::nullopt, std::nullopt, std::nullopt, 0, 1, 0},  // nothing asked: POST skipped
      {"0", std::nullopt, std::nullopt, 0, 0, 0},
      {"0x1", "1", std::nullopt, 0, 1, 1},
      {"junk", "0", std::nullopt, 0, 0, 0},        // no number reads as 0
      {std::nullopt, std::nullopt, "1", 0, 1, 0},  // no MBIST on this board: unchanged
      {"1", std::nullopt, "1", 2, 0, 0},           // the MBIST request runs the POST
      {"1", std::nullopt, "0", 2, 1, 0},
      {"0", std::nullopt, "", 2, 0, 0},  // empty: no value
  };
  for (const Row& r : rows) {
    reset();
    board(r.mbist_mode);
    set("SKIP_POST", r.skip);
    set("POST_PHY", r.phy);
    set("OLVD_MBIT", r.mbit);
    const std::string row = std::string(r.skip.value_or("-")) + "/" + r.phy.value_or("-") + "/" +
                            r.mbit.value_or("-") + " mode " + std::to_string(r.mbist_mode);
    tolv_fed_get_post_skipped();
    EXPECT_EQ(fed_post_skipped, r.skipped) << row;
    EXPECT_EQ(fed_post_phy_enable, r.phy_on) << row;
    // Only a present, non-empty OLVD_MBIT is written back, once and to "0", even on a board with
    // MBIST mode 0. An MBIST request therefore holds for one start only.
    const bool mbit_has_value = r.mbit && **r.mbit;
    EXPECT_EQ(pardo_test_setmonvar_calls("OLVD_MBIT"), mbit_has_value ? 1u : 0u) << row;
    if (mbit_has_value) {
      char value[8];
      EXPECT_EQ(pardo_getmonvar("OLVD_MBIT", value, sizeof value), 1) << row;
      EXPECT_STREQ(value, "0") << row << ": the request holds for one start";
    }
  }
}

// POST_PHY can only switch the PHY flag on: a later "0" leaves it at 1.
TEST_F(PostTest, PhyRequestIsNeverWithdrawnHere) {
  board(0);
  set("POST_PHY", "1");
  tolv_fed_get_post_skipped();
  set("POST_PHY", "0");
  tolv_fed_get_post_skipped();
  EXPECT_EQ(fed_post_phy_enable, 1u);
}

}  // namespace
