// The board SerDes settings, the 88X3540 equaliser sequence and the eye plot.
#include <filesystem>

#include "eye_text.h"
#include "m88x3340_fixture.h"
#include "zos_test.h"

namespace m88x3340_test {
namespace {

using M88x3340Serdes = M88x3340;

// A two-record table drives the SerDes update. Key 16 has two MMD 3 entries, and key 2 has four
// entries whose third entry is on MMD 0.
TEST_F(M88x3340Serdes, SettingsRecordByKeyElseTheFirst) {
  pd_serdes_record table[2] = {
      {16, {{3, 0x0029, 0x0400, 0xFFFF}, {3, 0x002A, 0x0400, 0xFFFF}}},
      {2, {{4, 0x0100, 0x0050, 0x00F0}, {4, 0x0101, 0x1, 0x1}, {0, 0x0102, 1, 1}, {4, 0x0103, 1, 1}}},
  };
  struct Row {
    u32 key, count;
    std::vector<W> expected;
  };
  // With key 2 and count 2 the second record is chosen. Its first entry puts 0x0050 under mask
  // 0x00F0 into 0xAAAA, giving 0xAA5A, and the walk ends at the MMD 0 entry, so 0x0103 is never
  // written. Keys 16, 0 and 9, and a count of 0, all fall back to the first record, whose 0xFFFF
  // masks write the plain values.
  const Row rows[] = {
      {2, 2, {{4, 0x0100, 0xAA5A}, {4, 0x0101, 0x0001}}},  // masked; stops at the MMD 0 entry
      {16, 2, {{3, 0x0029, 0x0400}, {3, 0x002A, 0x0400}}},
      {0, 2, {{3, 0x0029, 0x0400}, {3, 0x002A, 0x0400}}},  // key 0: the first record all the same
      {9, 2, {{3, 0x0029, 0x0400}, {3, 0x002A, 0x0400}}},
      {2, 0, {{3, 0x0029, 0x0400}, {3, 0x002A, 0x0400}}},  // no count: the first record
  };
  dev_ephy_obj* obj = port(3);
  for (const Row& r : rows) {
    // Both registers are reseeded each row so the masked writes start from known values, and the
    // log is cleared so only this call's writes are compared.
    kit.bus.set(phy(obj), 4, 0x0100, 0xAAAA);
    kit.bus.set(phy(obj), 3, 0x0029, 0x1234);
    kit.bus.clear_log();
    EXPECT_EQ(dev_ephy_mrvl88x3340_pd_serdes_update(obj, 0, table, r.count, r.key), 0u);
    EXPECT_EQ(writes(obj), r.expected) << r.key << "/" << r.count;
  }
  // The library's own settings table holds one record, keyed 16.
  EXPECT_EQ(ephy_mrvl88x3340_tbl_sz, 1u);
  EXPECT_EQ(mrvl88x3340_serdes[0].pd_serdes_idx, 16u);

  // A null table returns 4 and traces an error without touching the bus.
  EXPECT_EQ(dev_ephy_mrvl88x3340_pd_serdes_update(obj, 0, nullptr, 1, 16), 4u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "serdes update - NULL Ptr for Table"));
  kit.bus.clear_log();
  // A single failed read of 3.0x0029 returns 4 before any write, so the second entry is not
  // written either.
  kit.bus.fail_reads(phy(obj), 3, 0x0029, 1);
  EXPECT_EQ(dev_ephy_mrvl88x3340_pd_serdes_update(obj, 0, table, 2, 16), 4u);
  EXPECT_TRUE(writes(obj).empty()) << "stops at the failed read";
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "MDIO_READ 0x0029 FAILED"));
  // A failed write of 3.0x0029 also returns 4 and stops before 3.0x002A.
  kit.bus.fail_writes(phy(obj), 3, 0x0029, 1);
  EXPECT_EQ(dev_ephy_mrvl88x3340_pd_serdes_update(obj, 0, table, 2, 16), 4u);
  EXPECT_EQ(kit.bus.writes_of(phy(obj), 3, 0x002A).size(), 0u);
}

// The equaliser sequence on MMD 31 (window 0xF0AB to 0xF0AE), each block
// followed by 100 ms.
TEST_F(M88x3340Serdes, EqualiserSequenceOfBothLanes) {
  dev_ephy_obj* obj = port(3, kId3540);
  // Lane 0 makes twelve writes in the window. Lane 1 differs only in the third write, which is
  // 0x2404 instead of 0x0404.
  const std::vector<W> lane0 = {
      {31, 0xF0AB, 1},      {31, 0xF0AC, 0x28C5}, {31, 0xF0AD, 0x0404}, {31, 0xF0AE, 0x0224},
      {31, 0xF0AB, 0},      {31, 0xF0AC, 0x098D}, {31, 0xF0AB, 1},      {31, 0xF0AC, 0x098D},
      {31, 0xF0AD, 0x20E0}, {31, 0xF0AE, 0xF000}, {31, 0xF0AB, 0},      {31, 0xF0AC, 0x098D},
  };
  for (u32 lane : {0u, 1u}) {
    kit.bus.clear_log();
    const u64 slept = kit.clock.slept_us();
    EXPECT_EQ(dev_ephy_mrvl88x3540_pd_serdes_update(obj, lane), 0u);
    std::vector<W> expected = lane0;
    if (lane == 1) expected[2].value = 0x2404;
    EXPECT_EQ(writes(obj), expected) << lane;
    // Each call reads 0xF0AD twice and sleeps 300000 us in all, that is three 100 ms waits.
    EXPECT_EQ(kit.bus.reads_of(phy(obj), 31, 0xF0AD), 2u);
    EXPECT_EQ(kit.clock.slept_us() - slept, 300000u);
  }
  // Failed accesses are traced and the sequence goes on, reads counting as 0.
  kit.bus.set_absent(phy(obj));
  kit.bus.clear_log();
  vtlog_clear();
  EXPECT_EQ(dev_ephy_mrvl88x3540_pd_serdes_update(obj, 0), 0u);
  EXPECT_EQ(kit.bus.log().size(), 16u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ANY, "Read back serdes data for lane 0: 0 0"));
}

// The fixture creates /tmp in a fake file system root, and diagram() reads back the
// /tmp/eye_diagram file that the plot writes.
class M88x3340Eye : public M88x3340 {
 protected:
  void SetUp() override { root.make_dirs("/tmp"); }
  std::string diagram() const { return root.read_file("/tmp/eye_diagram"); }
  ZosFakeRoot root;
};

using Half = std::vector<u32>;  // MTD_EYE_ROWS x MTD_EYE_COLUMNS

// Renders the expected text from both halves with the shared eye text renderer, using MTD_EYE_ROWS
// rows per half.
std::string expected_plot(const Half& upper, const Half& lower) {
  return phykit::eye_plot_text(upper.data(), lower.data(), MTD_EYE_ROWS);
}

// With all-zero data the plot is 51 rows of 127 cells, with '|' at columns 32 and 97, and row 25
// is underscores. Each row ends in "\n\r" followed by a lead character: '_' after row 25 and ' '
// after every other row.
TEST_F(M88x3340Eye, ZeroDataPlotsTheGridOnly) {
  dev_ephy_obj* obj = loaded_port(4);
  EXPECT_EQ(m88x3340::eye_plot(obj), 0u);
  const std::string text = diagram();
  std::string blank_row(127, ' ');
  blank_row[32] = blank_row[97] = '|';
  std::string floor_row(127, '_');
  floor_row[32] = floor_row[97] = '|';
  std::string golden;
  for (u32 r = 0; r < 51; ++r) {
    const std::string& cells = r == 25 ? floor_row : blank_row;
    golden += cells + "\n\r" + (r == 25 ? "_" : " ");
  }
  EXPECT_EQ(text, golden);
  // The console descriptor is back at -1, and the statistics were fetched once, for port 4, lane
  // 0.
  EXPECT_EQ(local_console_fd, -1) << "closed";
  const auto calls = mtdtest::calls_of("mtdGetSerdesEyeStatistics");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].port, 4u);
  EXPECT_EQ(mtdtest::args(calls[0]), std::vector<u32>{0}) << "lane 0";
}

// Counts print in hexadecimal tenths of 2^20. 104857 is just under one tenth and prints "0",
// 2*2^20 is 20 tenths and prints "14", and 0xFFFFFFFF is 40959 tenths and prints "9fff". Lower row
// 24 is drawn and lower row 25 is not.
TEST_F(M88x3340Eye, CountsInTenthsOfTwoToTheTwentieth) {
  dev_ephy_obj* obj = loaded_port(4);
  Half upper(MTD_EYE_ROWS * MTD_EYE_COLUMNS, 0), lower(upper.size(), 0);
  upper[0] = 104857;                                // 0.99999 tenths: "0"
  upper[1] = 104858;                                // "1"
  upper[MTD_EYE_COLUMNS * 25 + 126] = 1048576 * 2;  // "14" on the floor row
  upper[MTD_EYE_COLUMNS * 3 + 127] = 0xFFFFFFFF;    // the last column, after "\n\r"
  lower[MTD_EYE_COLUMNS * 24 + 5] = 1048576;        // first lower row drawn
  lower[MTD_EYE_COLUMNS * 25 + 5] = 1048576;        // never drawn
  mtd_test_set_eye(upper.data(), lower.data());
  // A 100000-byte file placed at the path first checks that the new plot replaces it entirely
  // instead of overwriting its head.
  root.write_file("/tmp/eye_diagram", std::string(100000, 'X'));
  EXPECT_EQ(m88x3340::eye_plot(obj), 0u);
  EXPECT_EQ(diagram(), expected_plot(upper, lower)) << "an older, longer file replaced whole";
  EXPECT_NE(diagram().find("\n\r9fff"), std::string::npos) << "0xFFFFFFFF in the last column";
}

// A failed statistics query returns 4, leaves the console closed and traces the lpn.
TEST_F(M88x3340Eye, FailuresAnswerFour) {
  dev_ephy_obj* obj = loaded_port(4);
  mtdtest::fail("mtdGetSerdesEyeStatistics");
  EXPECT_EQ(m88x3340::eye_plot(obj), 4u);
  EXPECT_EQ(local_console_fd, -1);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "lpn 4: eye statistics failed"));

  // A link planted in the file's place is refused; its target stays.
  root.write_file("/tmp/precious", "keep");
  // A symlink at the diagram path makes the plot return 4 before any statistics call, and the
  // link's target keeps its content.
  std::filesystem::remove(root.path("/tmp/eye_diagram"));
  std::filesystem::create_symlink(root.path("/tmp/precious"), root.path("/tmp/eye_diagram"));
  mtd_test_reset();
  EXPECT_EQ(m88x3340::eye_plot(obj), 4u);
  EXPECT_EQ(root.read_file("/tmp/precious"), "keep");
  EXPECT_TRUE(mtdtest::calls().empty());
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "eye diagram file could not be opened"));
}

}  // namespace
}  // namespace m88x3340_test
