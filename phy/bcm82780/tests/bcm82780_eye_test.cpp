// The eye scan: count decoding, row labels, a scripted scan against the
// golden diagram, a microcontroller that never answers, and a diagram
// written over a longer old one.
#include <fstream>
#include <sstream>

#include "bcm82780_fixture.h"
#include "zos_test.h"

namespace bcm82780_test {
namespace {

using bcm82780::eye_count;
using bcm82780::eye_label;

// Each row pairs a count byte with the count eye_count must decode from it. 0xFF gives the largest
// value here, 15 shifted left by 28.
TEST(Bcm82780Eye, CountBytesDecode) {
  struct Row {
    u8 byte;
    u32 count;
  } rows[] = {{0x00, 0}, {0x12, 262144}, {0x34, 1179648}, {0x01, 2}, {0x20, 1}, {0x03, 8}, {0xFF, 15u << 28}};
  for (const Row& r : rows) EXPECT_EQ(eye_count(r.byte), r.count) << int{r.byte};
}

// Rows cover both signs of y and nonzero var16 and scale. y of 0 gives 0 mV, and y = -1 or 31 with
// both at 0 gives -4 or 151 mV, the labels that ErrorFreeCentreRowShowsTheGrid looks for.
TEST(Bcm82780Eye, RowLabels) {
  struct Row {
    int y;
    u8 var16;
    u16 scale;
    int mv;
  } rows[] = {{31, 0, 0, 151}, {25, 0, 0, 90}, {-1, 0, 0, -4},  {0, 0, 0, 0},     {28, 0, 0, 122},
              {31, 0, 3, 252}, {24, 1, 0, 86}, {31, 5, 0, 154}, {-31, 5, 2, -256}};
  for (const Row& r : rows) EXPECT_EQ(eye_label(r.y, r.var16, r.scale), r.mv) << r.y;
}

// A SerDes microcontroller that takes every command at once: the fetch
// answers a deterministic pattern, the eye open near the centre.
class Bcm82780EyeScan : public Bcm82780 {
 protected:
  // Every lane's 1.D00D starts at 0x0080. After each command write, the handler puts the answer
  // into 1.D00E of the same bank and restores 0x0080. That lets the next readiness poll pass,
  // whereas reads of 0 never do, as NeverReadyEndsAfterLane0Header shows.
  void SetUp() override {
    // The scan writes /tmp/eye_diagram inside the fake root, so the directory must exist first.
    root.make_dirs("/tmp");
    obj = port({.addr = 2});
    Phy p = phy(obj);
    for (u16 lane = 0; lane < 4; ++lane) kit.bus.set(p, 1, 0xD00D, 0x0080, Bank{0, lane});
    kit.bus.on_write(p, 1, 0xD00D, [this, p](const phykit::MdioAccess& a) {
      u16 data = 0;
      // The low byte of the written word picks the command, and any other command answers 0.
      switch (a.value & 0xFF) {
        case 10:
          data = 0x0003;
          break;  // counts ready
        case 18:
          // fetches counts every command 18, even when clean, so it measures how many words the
          // scan asked for.
          data = clean ? 0 : fetch(fetches);
          ++fetches;
          break;
        case 8:
          data = 0;
          break;  // variable 16
        default:
          break;
      }
      kit.bus.set(p, 1, 0xD00E, data, a.bank);
      kit.bus.set(p, 1, 0xD00D, 0x0080, a.bank);
    });
  }
  // Maps the n-th fetch to a lane, a row and a column pair: 32 fetches per row, and 63 rows per
  // lane running from y = 31 down to -31.
  static u16 fetch(u32 n) {
    const int lane = static_cast<int>(n / (63 * 32));
    const int y = 31 - static_cast<int>(n / 32 % 63);
    const int x = static_cast<int>(n % 32);
    auto byte = [&](int pos) -> u8 {
      int d = std::abs(pos - 31) + std::abs(y) + lane;
      // Bytes within distance 24 of the centre are 0, which makes the open eye; farther out, the
      // value grows by 7 per step modulo 256. Example: fetch 0 is lane 0, y = 31, x = 0. Column 0
      // has d = 62 and byte (38 * 7) & 0xFF = 10; column 1 has d = 61 and byte 3; so the word is
      // 0x0A03.
      return d < 24 ? 0 : static_cast<u8>(((d - 24) * 7) & 0xFF);
    };
    return static_cast<u16>((byte(2 * x) << 8) | byte(2 * x + 1));
  }
  std::string diagram() const { return root.read_file("/tmp/eye_diagram"); }

  ZosFakeRoot root;
  dev_ephy_obj* obj = nullptr;
  u32 fetches = 0;
  bool clean = false;
};

// Reads a golden file byte for byte from BCM82780_TEST_DIR.
std::string golden(const char* name) {
  std::ifstream in(std::string(BCM82780_TEST_DIR) + "/" + name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST_F(Bcm82780EyeScan, ScriptedScanMatchesTheGoldenDiagram) {
  u32 unused = 0;
  EXPECT_EQ(
      kit.call(obj, &ephy_callin_table::get_feature, u32{EPHY_FEAT_EYE_SCAN}, static_cast<void*>(&unused)),
      0u);
  // 4 lanes × 63 rows × 32 words gives 8064 fetches.
  EXPECT_EQ(fetches, 4u * 63 * 32);
  std::string text = diagram();
  std::string want = golden("bcm82780_eye_golden.txt");
  if (text != want) {
    std::ofstream("bcm82780_eye_golden.txt.new", std::ios::binary) << text;  // for review
  }
  EXPECT_EQ(text, want);
  EXPECT_EQ(local_console_fd, -1) << "closed";
  // After the scan, the bus bank's lane is back at 0.
  EXPECT_EQ(kit.bus.bank(phy(obj)).lane, 0);
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "EYE SCAN     END"));
}

TEST_F(Bcm82780EyeScan, ErrorFreeCentreRowShowsTheGrid) {
  clean = true;
  EXPECT_EQ(dev_ephy_get_eyescan(obj), 0u);
  std::string row = "     0mV : ";
  // Column x gets '+' when x - 31 is a multiple of 5. For example, x = 1 gives -30 and a '+',
  // while x = 0 gives -31 and a '-'.
  for (int x = 0; x < 63; ++x) row += (x - 31) % 5 == 0 ? '+' : '-';
  std::string text = diagram();
  // Each row sits between "\n\r" sequences on both sides.
  EXPECT_NE(text.find("\n\r" + row + "\n\r"), std::string::npos);
  EXPECT_NE(text.find("    -4mV : "), std::string::npos);
  EXPECT_NE(text.find("   151mV : "), std::string::npos);
  EXPECT_NE(text.find("Lane 3\n"), std::string::npos);
}

TEST_F(Bcm82780EyeScan, NeverReadyEndsAfterLane0Header) {
  // Readiness reads of 0 never pass, so the scan stops after the lane 0 header and legend.
  kit.bus.on_read(phy(obj), 1, 0xD00D, [](const phykit::MdioAccess&) { return std::optional<u16>(0); });
  EXPECT_EQ(dev_ephy_get_eyescan(obj), 0u);
  std::string text = diagram();
  // rfind from position 0 checks that the text starts with this prefix.
  EXPECT_EQ(text.rfind("Lane 0\n\n\r\n Each character N", 0), 0u) << text;
  EXPECT_EQ(text.find("Lane 1"), std::string::npos);
  EXPECT_EQ(text.find("mV :"), std::string::npos);
  EXPECT_EQ(fetches, 0u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "DSC ready for command is not working"));
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Timeout polling in bcm82780_dsc_wait_ready"));
  // Start command: two readiness waits at most, each with one bounded
  // diagnostic command inside; the end command the same.
  EXPECT_LT(kit.bus.reads_of(phy(obj), 1, 0xD00D), 1000u);
}

TEST_F(Bcm82780EyeScan, ANewDiagramReplacesALongerOldOneWhole) {
  kit.bus.on_read(phy(obj), 1, 0xD00D, [](const phykit::MdioAccess&) { return std::optional<u16>(0); });
  EXPECT_EQ(dev_ephy_get_eyescan(obj), 0u);
  const std::string fresh = diagram();
  ASSERT_FALSE(fresh.empty());
  // The old file is four times longer and all 'X', so any byte left past the new end would break
  // the comparison.
  root.write_file("/tmp/eye_diagram", std::string(fresh.size() * 4, 'X'));
  EXPECT_EQ(dev_ephy_get_eyescan(obj), 0u);
  EXPECT_EQ(diagram(), fresh) << "no tail of the older diagram";
}

TEST_F(Bcm82780EyeScan, DiagnosticsTraceOnlyWithTheDebugSwitch) {
  // Every read of 1.D00D answers 0x0400.
  kit.bus.on_read(phy(obj), 1, 0xD00D, [](const phykit::MdioAccess&) { return std::optional<u16>(0x0400); });
  for (u32 on : {0u, 1u}) {
    SCOPED_TRACE(on);
    vtlog_clear();
    // The debug switch is global, and it is reset to 0 afterwards so later tests see no extra
    // traces.
    bcm82EyeDebug = on;
    EXPECT_EQ(bcm82780::dsc_wait_ready(1, obj), 0u);
    EXPECT_EQ(vtlog_has(VTLOG_ANY, "Uc DSC GP UC Req: 1"), on == 1);
  }
  bcm82EyeDebug = 0;
}

}  // namespace
}  // namespace bcm82780_test
