// The 88X3580 library's own download, initialisation and port set-up, on the
// fake MDIO bus and the API stand-in (static form of that library).
#include "m88x3340_fixture.h"

extern "C" {
// C-linkage declarations of two 88X3580 library functions that the tests call directly.
dev_ephy_status dev_ephy_set_port_sgmii(u32 lpn);
dev_ephy_status m88x3580_quad_reset(u32 lpn);
}

namespace m88x3340_test {
namespace {

// Fixture for the 88X3580 library. board() creates kId3580 ports at the given lpns on the fake
// bus.
class M88x3580 : public M88x3340 {
 protected:
  // Ports at lpns 1 to 8; bit 14 of 31.0xF001 clears itself after a write.
  void board(std::initializer_list<u32> lpns = {1, 2, 3, 4, 5, 6, 7, 8}) {
    for (u32 lpn : lpns) {
      dev_ephy_obj* obj = port(lpn, kId3580);
      const Phy phy_of = phy(obj);
      // The write hook stores the written value with bit 14 (0x4000) cleared, so the next read
      // sees the reset finished.
      kit.bus.on_write(phy_of, 31, 0xF001, [this, phy_of](const phykit::MdioAccess& a) {
        kit.bus.set(phy_of, 31, 0xF001, static_cast<u16>(a.value & ~0x4000));
      });
    }
  }
};

// A download started from lpn 2 makes two parallel RAM downloads on the caller's device. The upper
// quad goes first, with lpns 6, 5, 8, 7 in argument slots 3 to 6, and the lower quad follows with
// 2, 1, 4, 3. The first argument is 279910.
TEST_F(M88x3580, DownloadsTheUpperQuadThenTheLower) {
  board();
  dev_ephy_obj* caller = mrvl3340_ephy[2];
  kit.bus.clear_log();
  EXPECT_EQ(dev_ephy_dwld_uCode(caller), 0u);
  const auto downloads = mtdtest::calls_of("mtdParallelMdioRamDownload");
  ASSERT_EQ(downloads.size(), 2u);
  EXPECT_EQ(std::vector<u32>(downloads[0].args + 3, downloads[0].args + 7), (std::vector<u32>{6, 5, 8, 7}));
  EXPECT_EQ(std::vector<u32>(downloads[1].args + 3, downloads[1].args + 7), (std::vector<u32>{2, 1, 4, 3}));
  EXPECT_EQ(downloads[0].args[0], 279910u);
  EXPECT_EQ(downloads[0].dev, &ctx(caller)->mtd);
  // The resets went through lpns 7 and 3; the upper quad's transmitters
  // were switched off before the lower quad's reset, and stay off.
  std::vector<std::pair<u32, W>> order;
  // Collects only the writes, in bus order, tagged with each PHY's address.
  for (const phykit::MdioAccess& a : kit.bus.log()) {
    if (a.write) order.push_back({a.phy.addr, W{a.mmd, a.reg, a.value}});
  }
  // The upper quad is reset through lpn 7. Each upper port then gets 1 in 1.0x0009 and in
  // 3.0x8109, and only after that is the lower quad reset through lpn 3.
  const std::vector<std::pair<u32, W>> expected = {
      {7, {31, 0xF001, 0x4000}}, {6, {1, 0x0009, 1}},       {6, {3, 0x8109, 1}}, {5, {1, 0x0009, 1}},
      {5, {3, 0x8109, 1}},       {8, {1, 0x0009, 1}},       {8, {3, 0x8109, 1}}, {7, {1, 0x0009, 1}},
      {7, {3, 0x8109, 1}},       {3, {31, 0xF001, 0x4000}},
  };
  EXPECT_EQ(order, expected);
  // The value 1 is still in PHY 6's 1.0x0009 when the download ends.
  EXPECT_EQ(kit.bus.get(Phy{kBus, 6}, 1, 0x0009), 1);
  EXPECT_TRUE(vtlog_traced(VTLOG_ANY, "dev_ephy_dwld_uCode:Firmware download success"));
}

// Without a port at lpn 8 the upper quad is incomplete, so the download returns 4, traces both
// errors and starts no RAM download.
TEST_F(M88x3580, AMissingPortFailsTheDownload) {
  board({1, 2, 3, 4, 5, 6, 7});
  EXPECT_EQ(dev_ephy_dwld_uCode(mrvl3340_ephy[1]), 4u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Device is not enabled port 2"));
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Firmware download failed on upper quad"));
  EXPECT_TRUE(mtdtest::calls_of("mtdParallelMdioRamDownload").empty());
}

// Bit 14 of 31.0xF001 read at most ten times, 1 ms apart, before and after
// the reset write.
TEST_F(M88x3580, QuadResetBitLimits) {
  struct Row {
    u32 busy_before;  // reads that still show bit 14 before the write
    u32 busy_after;
    dev_ephy_status result;
  };
  for (const Row& r : {Row{0, 0, 0}, Row{9, 0, 0}, Row{10, 0, 4}, Row{0, 9, 0}, Row{0, 10, 4}}) {
    // The object table is cleared each row so that port(7) creates a fresh object.
    std::fill(std::begin(mrvl3340_ephy), std::end(mrvl3340_ephy), nullptr);
    dev_ephy_obj* obj = port(7, kId3580);
    const Phy p = phy(obj);
    // Before the reset write, the script returns busy_before reads with bit 14 set and then one
    // read with the bit clear. Each write then rescripts busy_after busy reads.
    std::vector<u16> reads(r.busy_before, 0x4000);
    reads.push_back(0x0001);
    kit.bus.script(p, 31, 0xF001, reads);
    kit.bus.on_write(p, 31, 0xF001, [this, p, busy = r.busy_after](const phykit::MdioAccess&) {
      std::vector<u16> after(busy, 0x4001);
      after.push_back(0x0001);
      kit.bus.script(p, 31, 0xF001, after);
    });
    kit.bus.clear_log();
    EXPECT_EQ(m88x3580_quad_reset(7), r.result) << r.busy_before << "/" << r.busy_after;
    const size_t reads_made = kit.bus.reads_of(p, 31, 0xF001);
    // Once busy_before reaches 10 the poll gives up after ten reads and never writes. Otherwise it
    // makes busy_before+1 reads before the write and min(busy_after+1, 10) after it, so row {0,10}
    // makes 1+10 = 11 reads and returns 4.
    const size_t expected =
        r.busy_before >= 10 ? 10 : r.busy_before + 1 + std::min<u32>(r.busy_after + 1, 10);
    EXPECT_EQ(reads_made, expected) << r.busy_before << "/" << r.busy_after;
    if (r.busy_before < 10) {
      // Whenever the first poll succeeds, exactly one reset write of 0x4001 is made.
      EXPECT_EQ(kit.bus.writes_of(p, 31, 0xF001), std::vector<u16>{0x4001});
    }
    kit.destroy(obj);
  }
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "chip in reset more time"));
  // Without an object at lpn 3 the reset returns 4.
  EXPECT_EQ(m88x3580_quad_reset(3), 4u) << "no object at lpn 3";
}

// Mode 2 with kind 7 sets up the port and enables speeds, mode 2 with kind 0 sets it up without
// speeds, and mode 1 does neither.
TEST_F(M88x3580, InitSetsUpQxgmiiPorts) {
  struct Row {
    u32 mode, kind;
    bool set_up;
    bool speeds;
  };
  for (const Row& r : {Row{2, 7, true, true}, Row{2, 0, true, false}, Row{1, 7, false, false}}) {
    mtd_test_reset();
    std::fill(std::begin(mrvl3340_ephy), std::end(mrvl3340_ephy), nullptr);
    dev_ephy_obj* obj = port(4, kId3580, kBus, {.intf_kind = r.kind, .intf_mode = r.mode});
    const Phy p = phy(obj);
    // The seeded values feed the read-modify-writes: 3.0x0000 goes 0x2040, 0x6040, 0x2040, and
    // 7.0x0020 goes from 0x00FF to 0x009F.
    kit.bus.set(p, 3, 0x0000, 0x2040);
    kit.bus.set(p, 1, 0xC027, 0x0101);
    kit.bus.set(p, 7, 0x0020, 0x00FF);
    ctx(obj)->dte_off = 1;
    kit.bus.clear_log();
    // The speed query answers 0x3F, so mtdEnableSpeeds is called first with 0 and then with 0x3F,
    // each with a second argument of 1.
    mtdtest::answer("mtdGetSpeedsEnabled", 4, 0, {0x3F});
    EXPECT_EQ(call(obj, &T::init), 0u);
    std::vector<W> expected;
    if (r.set_up) {
      expected = {{31, 0xF001, 0x8044}, {7, 0x800F, 0x4003},          {1, 0x0000, 0x8040},
                  {3, 0x0000, 0x6040},  {3, 0x0000, 0x2040},          {1, 0xC027, 0x0000},
                  {7, 0x0020, 0x009F},  {1, 0x0000, 0x8040 | 0x8000}, {1, 0xC027, 0x0000},
                  {1, 0xC029, 0x0F3F}};
    }
    // The library's low-power removal comes first (1.0x0000 bit 11).
    std::vector<W> got = writes(obj);
    // Drops the library's leading 1.0x0000 write so that only the set-up writes are compared.
    if (!got.empty() && got[0].reg == 0x0000 && got[0].mmd == 1) got.erase(got.begin());
    EXPECT_EQ(got, expected) << r.mode << "/" << r.kind;
    std::vector<std::vector<u32>> enables;
    for (const mtd_test_call& c : mtdtest::calls_of("mtdEnableSpeeds")) enables.push_back(mtdtest::args(c));
    EXPECT_EQ(enables, r.speeds ? (std::vector<std::vector<u32>>{{0, 1}, {0x3F, 1}})
                                : std::vector<std::vector<u32>>{});
    if (r.speeds) {
      EXPECT_TRUE(vtlog_traced(VTLOG_ANY, "port 4: enabled speed 0x3f"));
    }
    EXPECT_EQ(ctx(obj)->dte_off, 1) << "kept";
    EXPECT_TRUE(mtdtest::calls_of("mtdSetCunitTopConfig").empty()) << "none of the 88X3340 steps";
    kit.destroy(obj);
  }
  // With no port at lpn 9, the SGMII set-up returns 4.
  EXPECT_EQ(dev_ephy_set_port_sgmii(9), 4u);
}

}  // namespace
}  // namespace m88x3340_test
