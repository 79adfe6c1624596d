// Diagnostics: the eye-scan primitives and cells, a whole scan against a
// golden diagram, the register dump.
#include <cmath>
#include <fstream>
#include <sstream>

#include "bcm84324_fixture.h"
#include "zos_test.h"

namespace bcm84324_test {
namespace {

TEST(Bcm84324Eye, CellCharactersAndRowPrefixes) {
  struct Cell {
    u32 count;
    char c;
  } cells[] = {{0, '.'}, {0x80000000u, '.'}, {0x80000001u, '1'}, {1, '8'}, {0x7FFFFFFF, '2'}, {1000, '5'}};
  // A count of 0 or exactly 0x80000000 gives '.'. Otherwise the character follows the count: 1
  // gives '8', 1000 gives '5', 0x7FFFFFFF gives '2', and 0x80000001 gives '1'.
  for (const Cell& c : cells) EXPECT_EQ(bcm84324::eye_cell(c.count), c.c) << std::hex << c.count;
  struct Prefix {
    int v;
    const char* text;
  } prefixes[] = {{-20, "voff = -20:  "}, {-5, "voff =  -5:  "}, {5, "voff =  +5:  "},
                  {20, "voff = +20:  "},  {0, "voff =  +0:  "},  {-30, "voff = -30:  "}};
  for (const Prefix& p : prefixes) {
    char out[32];
    // The prefix is always 13 characters: the sign is always printed and the magnitude is
    // right-aligned in two columns, so 0 prints "+0" and -5 prints " -5".
    EXPECT_EQ(bcm84324::eye_row_prefix(p.v, out, sizeof(out)), 13);
    EXPECT_STREQ(out, p.text);
  }
  // The log10 in scope here is expected to answer -14 for 0, where the standard one gives negative
  // infinity.
  EXPECT_EQ(log10(0.0), -14.0);
  EXPECT_DOUBLE_EQ(log10(1000.0), 3.0);
}

// The DSC microcode behind 1.C20E: a command written into bits 3:0 runs at
// once, clears them and sets the ready bit 7; command 6 with argument 2
// answers the next byte of the error count of the point set by commands 2 and 3.
class Bcm84324Dsc : public Bcm84324 {
 protected:
  void SetUp() override {
    obj = port();
    // Every write to 1.C20E on this port runs through command(), so each command gets its answer
    // at once.
    kit.bus.on_write(phy(obj), 1, 0xC20E, [this](const phykit::MdioAccess& a) { command(a); });
  }
  void command(const phykit::MdioAccess& a) {
    const u16 cmd = a.value & 0x000F;
    if (cmd == 0) return;
    // The argument is the high byte read as signed, so 0xFD03 is command 3 with -3.
    const auto arg = static_cast<s8>(a.value >> 8);
    u16 answer = a.value & 0xFF00;
    if (cmd == 2) h = arg;
    if (cmd == 3) v = arg;
    if (cmd == 6 && arg == 2) {
      // The count for the point (h, v) is handed out one byte per command-6 call, least
      // significant first. byte cycles 0 to 3, so four calls rebuild one 32-bit count.
      answer = static_cast<u16>(((errors(h, v) >> (8 * byte)) & 0xFF) << 8);
      byte = (byte + 1) % 4;
    }
    commands.push_back({cmd, arg});
    // Ready, the command nibble cleared.
    kit.bus.set(phy(obj), 1, 0xC20E, static_cast<u16>(answer | 0x0080), a.bank);
  }
  // An eye open where |h| < 12 and |v| < 6, closing outwards.
  static u32 errors(int h, int v) {
    if (std::abs(h) < 12 && std::abs(v) < 6) return 0;
    // Far points answer with bit 31 set. In between, h = 20 and v = 10 give 20 * 10 * 1000 + 1 =
    // 200001.
    if (std::abs(h) > 27) return 0x80000005u;
    return static_cast<u32>(std::abs(h) * std::abs(v) * 1000 + 1);
  }
  struct Cmd {
    u16 cmd;
    int arg;
  };
  // h and v hold the last offsets set by commands 2 and 3, byte is the next byte of the count to
  // hand out, and commands records each nonzero command in order.
  dev_ephy_obj* obj = nullptr;
  int h = 0;
  int v = 0;
  int byte = 0;
  std::vector<Cmd> commands;
};

TEST_F(Bcm84324Dsc, OffsetCommandsAndTheErrorCountPrimitives) {
  // -3 passed as u32 reaches the chip as argument -3, leaving 0xFD in the high byte of 1.C20E.
  EXPECT_EQ(BCM84324_EyeScan_Offset(obj, static_cast<u32>(-3), 3), 0u);
  EXPECT_EQ(v, -3);
  EXPECT_EQ(get(obj, 0xC20E) >> 8, 0xFD);
  // A command whose ready bit never sets: eight reads, still 0.
  dev_ephy_obj* idle = port({.addr = 7});
  kit.bus.clear_log();
  EXPECT_EQ(BCM84324_EyeScan_Offset(idle, 1, 6), 0u);
  EXPECT_EQ(kit.bus.reads_of(phy(idle), 1, 0xC20E), 5u + 8u) << "five read-modify-writes, eight polls";
  kit.bus.fail_writes(phy(idle), 1, 0xC20E);
  // A failing write of 1.C20E makes the offset call answer 4.
  EXPECT_EQ(BCM84324_EyeScan_Offset(idle, 1, 6), 4u);

  // The count adds to what it is given, least significant byte first.
  h = 20;
  v = 10;
  u32 count = 5;
  // The count is added to the caller's value: 5 + errors(20, 10) = 5 + 200001 = 200006. A null
  // pointer answers 4.
  EXPECT_EQ(BCM84324_EyeScan_ReadLiveLinkDiag(obj, &count), 0u);
  EXPECT_EQ(count, 5u + errors(20, 10));
  EXPECT_EQ(BCM84324_EyeScan_ReadLiveLinkDiag(obj, nullptr), 4u);

  set(obj, 0xC21C, 35 << 10);
  set(obj, 0xC219, 0x8000);
  // 35 << 10 in 1.C21C reads back as 35, and bit 15 of 1.C219 reads as threshold select 1.
  EXPECT_EQ(BCM84324_EyeScan_ReadP1EyeDiag(obj), 35u);
  EXPECT_EQ(BCM84324_EyeScan_ReadP1ThreshSel(obj), 1u);
  EXPECT_DOUBLE_EQ(BCM84324_EyeScan_ComputeP1Lvl(obj), -12.5);
  set(obj, 0xC21C, 3 << 10);
  set(obj, 0xC219, 0);
  EXPECT_DOUBLE_EQ(BCM84324_EyeScan_ComputeP1Lvl(obj), 2 / 40.0 * 150);
  set(obj, 0xC20E, 0x1240);
  // 1.C20E = 0x1240 gives supplement info 0x12 from the high byte and error-found 1 from the low
  // byte 0x40.
  EXPECT_EQ(BCM84324_EyeScan_GetSupplementInfo(obj), 0x12u);
  EXPECT_EQ(BCM84324_EyeScan_ErrorFound(obj), 1u);
  kit.bus.fail_reads(phy(obj), 1, 0xC21C, 1);
  // A failed read yields 4, which cannot be told apart from a P1 code of 4.
  EXPECT_EQ(BCM84324_EyeScan_ReadP1EyeDiag(obj), 4u) << "a failed read reads as 4";
  EXPECT_EQ(p1_mapped[2], 3);
  EXPECT_EQ(p1_threshold[23], 24);
  EXPECT_EQ(p1_threshold[31], 40);
}

std::string slurp(const std::string& path) {
  // Reads the whole file in binary mode; a file that cannot be opened gives an empty string.
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The fake root gives /tmp a 9000-byte diagram. The golden one is 4 * 77 + 61 * 76 = 4944 bytes,
// so the old file must be truncated and not just overwritten.
TEST_F(Bcm84324Dsc, ScanWritesTheGoldenDiagramAndRestoresTheReceiver) {
  ZosFakeRoot root;
  root.make_dirs("/tmp");
  // An older, longer diagram is replaced whole.
  root.write_file("/tmp/eye_diagram", std::string(9000, 'x'));
  set(obj, 0xC21C, 35 << 10);  // P1 code before the scan: bit 5 the sign, index 3
  set(obj, 0xC20D, 0x0004);
  u32 unused = 0;
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::get_feature, u32{EPHY_FEAT_EYE_SCAN}, &unused), 0u);
  const std::string golden = slurp(std::string(ZEMRA_SOURCE_DIR) + "/phy/bcm84324/tests/eye_golden.txt");
  const std::string written = root.read_file("/tmp/eye_diagram");
  EXPECT_EQ(written, golden);
  EXPECT_EQ(written.size(), 4 * 77 + 61 * 76u) << "four ruler lines and 61 rows of 76 bytes";
  // Horizontal offset 0, then the vertical offset the receiver had (-p1_mapped[3]).
  ASSERT_GE(commands.size(), 2u);
  EXPECT_EQ(commands[commands.size() - 2].cmd, 2);
  EXPECT_EQ(commands[commands.size() - 2].arg, 0);
  EXPECT_EQ(commands.back().cmd, 3);
  EXPECT_EQ(commands.back().arg, -2);
  EXPECT_EQ(get(obj, 0xC20D), 0x0004) << "diagnostics and live-link mode off";
  EXPECT_EQ(kit.bus.bank(phy(obj)).side, 0);
  // 3721 = 61 * 61 points at 2 ms each, plus 100 ms, puts the minimum sleep at 7,542,000 µs.
  EXPECT_GE(kit.clock.slept_us(), 100000u + 3721u * 2000u);
}

TEST_F(Bcm84324Dsc, AScanThatCannotOpenItsFileStillRunsAndAFailureEndsIt) {
  ZosFakeRoot root;  // no /tmp: the open fails
  u32 unused = 0;
  // The first read of 1.C203 fails, which ends the scan before any 1.C223 read. get_feature still
  // answers 0 and leaves local_console_fd at -1.
  kit.bus.fail_reads(phy(obj), 1, 0xC203, 1);
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::get_feature, u32{EPHY_FEAT_EYE_SCAN}, &unused), 0u);
  EXPECT_EQ(local_console_fd, -1);
  EXPECT_EQ(kit.bus.reads_of(phy(obj), 1, 0xC223), 0u) << "ended at the first point";
  // A failing 1.C20D write is logged as the live-link mode failure, yet the callin still answers
  // 0.
  kit.bus.fail_writes(phy(obj), 1, 0xC20D, 1);
  EXPECT_EQ(kit.call(obj, &ephy_callin_table::get_feature, u32{EPHY_FEAT_EYE_SCAN}, &unused), 0u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "BCM84324: failed to set live link mode"));
}

TEST_F(Bcm84324, RegisterDumpReadsItsListsTenMillisecondsApart) {
  dev_ephy_obj* obj = port({.lpn = 12});
  kit.bus.clear_log();
  EXPECT_EQ(dump_phy_regs(obj), 0u);
  std::vector<std::pair<u16, u16>> reads;  // (mmd, reg)
  for (const phykit::MdioAccess& a : kit.bus.log()) {
    if (!a.write) reads.emplace_back(a.mmd, a.reg);
  }
  // 143 reads in all. 1.CA82 is read twice in a row (69 and 70), the line list ends at 1.D118
  // (94), and the mmd 7 list starts at 7.0000 (95). The system list ends at 1.D118 again (142).
  ASSERT_EQ(reads.size(), 143u);
  EXPECT_EQ(reads[0], (std::pair<u16, u16>{1, 0x0000}));
  EXPECT_EQ(reads[69], (std::pair<u16, u16>{1, 0xCA82}));
  EXPECT_EQ(reads[70], (std::pair<u16, u16>{1, 0xCA82}));
  EXPECT_EQ(reads[94], (std::pair<u16, u16>{1, 0xD118}));
  EXPECT_EQ(reads[95], (std::pair<u16, u16>{7, 0x0000}));
  EXPECT_EQ(reads[121], (std::pair<u16, u16>{7, 0xC12E}));
  EXPECT_EQ(reads[142], (std::pair<u16, u16>{1, 0xD118}));
  EXPECT_EQ(kit.bus.log()[kit.bus.log().size() - 2].bank.side, 1) << "the system list on the system side";
  // 10 ms per read: 143 * 10000 = 1,430,000 µs.
  EXPECT_EQ(kit.clock.slept_us(), 1430000u);
  EXPECT_EQ(kit.bus.bank(phy(obj)).side, 0);
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "BCM82358 reg dump for lpn: 12"));
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "BCM82358 reg dump fineshed"));

  // A failed read of 7.0010 makes the dump answer 4, and a port with no record answers 4 and logs
  // it.
  kit.bus.fail_reads(phy(obj), 7, 0x0010);
  EXPECT_EQ(dump_phy_regs(obj), 4u);
  dev_ephy_obj* bare = port({.addr = 3, .with_rec = false});
  EXPECT_EQ(dump_phy_regs(bare), 4u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "c841: context is NULL"));
}

}  // namespace
}  // namespace bcm84324_test
