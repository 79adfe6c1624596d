// Loopback requests to the I/O-module process through the property store:
// the object of a slot under the fake root, the other side answering from the
// virtual clock.
#include <cstring>
#include <string>

#include "olvd_fixture.h"
#include "proptree.h"
#include "ztime_test.h"

namespace {

// Each slot's object is the directory kStore/olvd/<slot>/, with one file per property.
constexpr const char* kStore = "/tmp/cc/proptree";
// Passed to fed_olvd_proptree_init when the store is opened.
constexpr unsigned kWyncote = 30;

class HandshakeTest : public OlvdTest {
 protected:
  // Every test starts with slot 3 planted and the store open.
  HandshakeTest() { open_store(); }

  void open_store() {
    plant(3);
    ASSERT_EQ(fed_olvd_proptree_init(kWyncote), 1u);
    ASSERT_NE(fed_olvd_proptree_ctx, nullptr);
  }
  // The object of a slot with every property the diagnostics write or read.
  void plant(unsigned slot) {
    // Each property must exist as a file for its write to succeed. Removing one is how the tests
    // below make a write fail.
    for (const char* p : {"olvd_loop_ready", "olvd_loop_level", "olvd_port_num"})
      root_.write_file(path(slot, p), "");
  }
  static std::string path(unsigned slot, const std::string& property) {
    return std::string(kStore) + "/olvd/" + std::to_string(slot) + "/" + property;
  }
  // Returns the raw bytes, so terminating NULs written by the code are kept and compared.
  std::string value(unsigned slot, const std::string& property) const {
    return root_.read_file(path(slot, property));
  }
  static std::string text(const char* s, size_t n) { return std::string(s, n); }
  // The port number is stored as its four raw bytes in host byte order.
  static std::string port_bytes(s32 lpn) { return std::string(reinterpret_cast<const char*>(&lpn), 4); }
  // The I/O-module process writes answer at the first sleep of the poll.
  void answer_at_first_sleep(const std::string& answer, unsigned slot = 3) {
    // The answer is captured by value because the callback runs later, during the poll.
    clock_.at(0, [this, answer, slot] { root_.write_file(path(slot, "olvd_loop_ready"), answer); });
  }

  VirtualClock clock_;
};

TEST_F(HandshakeTest, OnlyFiveCharactersOfReadyAnswer) {
  struct Row {
    std::string answer;
    u32 result;
    uint64_t sleeps;
  };
  // Only the first five characters are compared, so "READY\0" and "READYX" pass after one sleep,
  // while "READ" and "ready" fail after all 1000 polls.
  const Row rows[] = {{"READY", 1, 1},   {std::string("READY\0", 6), 1, 1},
                      {"READYX", 1, 1},  {"NOTREADY", 0, 1000},
                      {"READ", 0, 1000}, {"ready", 0, 1000}};
  for (const Row& r : rows) {
    ztime_test_install(0);
    answer_at_first_sleep(r.answer);
    EXPECT_EQ(tolv_fed_olvd_setup_proptree_loopback_mireth(3, 5, 1), r.result) << r.answer;
    EXPECT_EQ(clock_.sleeps(), r.sleeps) << r.answer;
  }
}

TEST_F(HandshakeTest, WyncoteRequestWritesTheObjectAndWaitsForTheAnswer) {
  plant(12);
  answer_at_first_sleep("READY", 12);
  EXPECT_EQ(tolv_fed_olvd_setup_proptree_loopback(12, 7, 2), 1u);
  // Level 2 is written as "STAT" without a terminator.
  EXPECT_EQ(value(12, "olvd_loop_level"), "STAT") << "every level goes with four bytes";
  EXPECT_EQ(value(12, "olvd_port_num"), port_bytes(7));
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "FED-OLVD: Fed --> LINQD STATS loopback: Slot: 12, LPN: 7"));
  EXPECT_TRUE(
      vtlog_traced(VTLOG_DEBUG, "FED-OLVD: proptree_property_get_string Loopback setup READY matched"));
  // One sleep of 1000 µs passes before the answer is seen.
  EXPECT_EQ(clock_.now(), 1000u);
}

TEST_F(HandshakeTest, UnansweredWyncoteRequestForcesTheObjectBack) {
  // With no answer, the poll runs 1000 sleeps of 1000 µs (1 s). The object is then forced back to
  // "NOTREADY" and "NONE", both with their terminators, while the port keeps 5.
  EXPECT_EQ(tolv_fed_olvd_setup_proptree_loopback(3, 5, 0), 0u);
  EXPECT_EQ(clock_.sleeps(), 1000u);
  EXPECT_EQ(clock_.slept_us(), 1000000u);
  EXPECT_EQ(value(3, "olvd_loop_ready"), text("NOTREADY", 9));
  EXPECT_EQ(value(3, "olvd_loop_level"), text("NONE", 5));
  EXPECT_EQ(value(3, "olvd_port_num"), port_bytes(5));
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "FED-OLVD:loopback setup failed, status from proptree: NOTREADY"));
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "FED-OLVD:Force loopback cleanup on Slot: 3, LPN: 5"));
  EXPECT_TRUE(
      vtlog_traced(VTLOG_NOTICE, "Flush any old set loopback request sent to LINQD on Slot: 3, LPN: 5"));
}

TEST_F(HandshakeTest, UnansweredMirethRequestLeavesTheRequestInPlace) {
  // The mireth poll sleeps 5000 µs each time: 1000 × 5000 = 5 s. Level 1 is "PHY" with its
  // terminator, and a time-out only logs at debug level, with no forced cleanup.
  EXPECT_EQ(tolv_fed_olvd_setup_proptree_loopback_mireth(3, 5, 1), 0u);
  EXPECT_EQ(clock_.sleeps(), 1000u);
  EXPECT_EQ(clock_.slept_us(), 5000000u);
  EXPECT_EQ(value(3, "olvd_loop_level"), text("PHY", 4));
  EXPECT_EQ(value(3, "olvd_port_num"), port_bytes(5));
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "OLVD:loopback setup failed,status from proptree: NOTREADY"));
  EXPECT_FALSE(vtlog_has(VTLOG_ERROR, "Force loopback cleanup"));
}

TEST_F(HandshakeTest, UnknownLevelsAreRefusedAfterNotReady) {
  struct Row {
    u32 (*request)(u32, u32, u32);
    u32 level;
  };
  // Level 3 (first variant) and level 2 (mireth) are refused after "NOTREADY" is written. Level
  // and port are left untouched, and no poll starts.
  for (const Row& r : {Row{tolv_fed_olvd_setup_proptree_loopback, 3},
                       Row{tolv_fed_olvd_setup_proptree_loopback_mireth, 2}}) {
    root_.write_file(path(3, "olvd_loop_level"), "old");
    vtlog_clear();
    EXPECT_EQ(r.request(3, 5, r.level), 0u);
    EXPECT_EQ(value(3, "olvd_loop_ready"), text("NOTREADY", 9));
    EXPECT_EQ(value(3, "olvd_loop_level"), "old");
    EXPECT_EQ(value(3, "olvd_port_num"), "");
    EXPECT_TRUE(vtlog_traced(
        VTLOG_ERROR, "FED-OLVD: proptree_property_set Unknown request type " + std::to_string(r.level)));
    EXPECT_EQ(clock_.sleeps(), 0u);
  }
}

TEST_F(HandshakeTest, RemovalWaitsForTheAnswerWithoutForcing) {
  answer_at_first_sleep("READY");
  // The READY answer comes at the first sleep. Each cleanup first writes "NOTREADY", which is why
  // the READY left by this call does not answer the next one.
  EXPECT_EQ(tolv_fed_olvd_cleanup_proptree_loopback(3, 5), 1u);
  EXPECT_EQ(value(3, "olvd_port_num"), port_bytes(5));
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG,
                           "FED-OLVD: loopback cleanup PASS, status from proptree: READY Slot: 3, LPN: 5"));
  EXPECT_EQ(tolv_fed_olvd_cleanup_proptree_loopback(3, 6), 0u);
  EXPECT_TRUE(vtlog_traced(
      VTLOG_ERROR, "FED-OLVD: loopback cleanup failed, status from proptree: NOTREADY Slot: 3, LPN: 6"));
  // A cleanup that times out forces the level back to "NONE" with its terminator.
  EXPECT_EQ(value(3, "olvd_loop_level"), text("NONE", 5));
  EXPECT_EQ(tolv_fed_olvd_cleanup_proptree_loopback_mireth(3, 6), 0u);
  // Total sleep time: 1 sleep of 1000 µs, then 1000 × 1000 µs, then 1000 × 5000 µs.
  EXPECT_EQ(clock_.slept_us(), 1000u + 1000000u + 5000000u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "FED-OLVD: loopback cleanup failed, status from proptree: NOTREADY"));
}

TEST_F(HandshakeTest, FailedReadsCountAsNotReady) {
  // A read that fails counts as not ready and is logged on every poll: 1000 errors.
  ZosFailure reads(path(3, "olvd_loop_ready"), EIO, ZosOp::Read);
  EXPECT_EQ(tolv_fed_olvd_cleanup_proptree_loopback(3, 5), 0u);
  EXPECT_EQ(vtlog_count(VTLOG_ERROR, "FED-OLVD: proptree_property_get_string "), 1000u);
}

TEST_F(HandshakeTest, FailedWritesEndTheRequest) {
  struct Row {
    const char* missing;
    const char* trace;
  };
  const Row rows[] = {
      {"olvd_loop_ready",
       "FED-OLVD: proptree_property_set property set ERROR for PROPTREE_PROPERTY_OLVD_LOOP_READY"},
      {"olvd_loop_level",
       "FED-OLVD: proptree_property_set property set ERROR for PROPTREE_PROPERTY_OLVD_LOOP_LEVEL"},
      {"olvd_port_num",
       "FED-OLVD: proptree_property_set property set ERROR for PROPTREE_PROPERTY_OLVD_PORTNUM"},
  };
  // plant(4) recreates the files for each row. The write to the one removed property fails, and
  // the request ends before any sleep, for setup and cleanup alike.
  for (const Row& r : rows) {
    plant(4);
    std::filesystem::remove(root_.path(path(4, r.missing)));
    vtlog_clear();
    EXPECT_EQ(tolv_fed_olvd_setup_proptree_loopback(4, 1, 0), 0u) << r.missing;
    EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, r.trace));
    EXPECT_EQ(tolv_fed_olvd_cleanup_proptree_loopback_mireth(4, 1), 0u) << r.missing;
    EXPECT_EQ(clock_.sleeps(), 0u);
  }
}

// The forced reset after a time-out tries every write even when one fails.
TEST_F(HandshakeTest, ForcedResetTriesEveryWrite) {
  // The file is removed at the first sleep, so the initial writes succeed. After the time-out the
  // forced level write fails, yet the forced port write still runs.
  clock_.at(0, [this] { std::filesystem::remove(root_.path(path(3, "olvd_loop_level"))); });
  EXPECT_EQ(tolv_fed_olvd_setup_proptree_loopback(3, 9, 1), 0u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR,
                           "FED-OLVD: proptree_property_force ERROR for PROPTREE_PROPERTY_OLVD_LOOP_LEVEL"));
  EXPECT_EQ(value(3, "olvd_port_num"), port_bytes(9));
}

TEST_F(HandshakeTest, WithoutStoreEveryOperationRefuses) {
  // reset() drops the context. All five functions then log the null context (count 5) and leave
  // the store unwritten.
  reset();
  ASSERT_EQ(fed_olvd_proptree_ctx, nullptr);
  u32 word = 7;
  u64 wide = 7;
  EXPECT_EQ(tolv_fed_olvd_setup_proptree_loopback(3, 1, 0), 0u);
  EXPECT_EQ(tolv_fed_olvd_cleanup_proptree_loopback(3, 1), 0u);
  EXPECT_EQ(tolv_fed_olvd_setup_proptree_loopback_mireth(3, 1, 0), 0u);
  EXPECT_EQ(tolv_fed_olvd_cleanup_proptree_loopback_mireth(3, 1), 0u);
  EXPECT_EQ(olvd::olvd_proptree_get_loop_stats(&word, &word, &word, &wide, &wide, &wide, &wide, 3), 0u);
  EXPECT_EQ(vtlog_count(VTLOG_ERROR, "FED-OLVD: proptree context is NULL. "), 5u);
  EXPECT_EQ(value(3, "olvd_loop_ready"), "");
}

TEST_F(HandshakeTest, CounterSnapshotStopsAtTheFirstFailedRead) {
  auto u32_bytes = [](u32 v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
  auto u64_bytes = [](u64 v) { return std::string(reinterpret_cast<const char*>(&v), 8); };
  // The success property is not planted, so the snapshot reads dropped and truncated, fails at
  // success, and still returns 1. The later outputs keep their 99s.
  root_.write_file(path(3, "olvd_loop_stats_dropped"), u32_bytes(1));
  root_.write_file(path(3, "olvd_loop_stats_truncated"), u32_bytes(2));
  root_.write_file(path(3, "olvd_loop_stats_rxbyte"), u64_bytes(4));
  root_.write_file(path(3, "olvd_loop_stats_rxframe"), u64_bytes(5));
  root_.write_file(path(3, "olvd_loop_stats_txbyte"), u64_bytes(6));
  root_.write_file(path(3, "olvd_loop_stats_txframe"), u64_bytes(0x100000007ull));
  u32 dropped = 0, truncated = 0, success = 99;
  u64 rxbyte = 99, rxframe = 99, txbyte = 99, txframe = 99;
  EXPECT_EQ(olvd::olvd_proptree_get_loop_stats(&dropped, &truncated, &success, &rxbyte, &rxframe, &txbyte,
                                               &txframe, 3),
            1u);
  EXPECT_EQ(std::vector<u64>({dropped, truncated, success, rxbyte, rxframe, txbyte, txframe}),
            std::vector<u64>({1, 2, 99, 99, 99, 99, 99}));
  EXPECT_TRUE(
      vtlog_traced(VTLOG_ERROR, "FED-OLVD: failed to get success counters, Error No such file or directory"));

  // With every file present, all seven values are read. The tx frame count above 32 bits is kept
  // whole and logged as 4294967303.
  root_.write_file(path(3, "olvd_loop_stats_success"), u32_bytes(3));
  EXPECT_EQ(olvd::olvd_proptree_get_loop_stats(&dropped, &truncated, &success, &rxbyte, &rxframe, &txbyte,
                                               &txframe, 3),
            1u);
  EXPECT_EQ(std::vector<u64>({dropped, truncated, success, rxbyte, rxframe, txbyte, txframe}),
            std::vector<u64>({1, 2, 3, 4, 5, 6, 0x100000007ull}));
  EXPECT_TRUE(
      vtlog_traced(VTLOG_DEBUG,
                   "FED-OLVD: SLOT: 3, drop_cntr: 1, truncated_cntr: 2, success_cntr: 3, rx_byte_cntr: 4, "
                   "rx_frames_cntr: 5tx_byte_cntr: 6, tx_frames_cntr: 4294967303"));
  // A five-byte file is too short for the eight-byte counter. The read fails with "Invalid
  // argument", yet the function still returns 1.
  root_.write_file(path(3, "olvd_loop_stats_txframe"), "short");
  EXPECT_EQ(olvd::olvd_proptree_get_loop_stats(&dropped, &truncated, &success, &rxbyte, &rxframe, &txbyte,
                                               &txframe, 3),
            1u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Failed get olvd tx frame counters,Invalid argument"));
}

}  // namespace
