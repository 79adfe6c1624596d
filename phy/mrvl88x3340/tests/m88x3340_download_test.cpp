// Firmware download into a group and port initialisation.
#include "m88x3340_fixture.h"
#include "mrvl88x3340_ucode_v0310.h"
#include "mrvl88x3540_ucode_v0A0D0000.h"
#include "selva_test.h"

namespace m88x3340_test {
namespace {

// Folds the bytes with the 32-bit FNV-1a offset basis and prime, so a whole firmware image can be
// compared as the one number that stands in the digest slot of the recorded download arguments.
u32 digest(const u8* image, u32 size) {
  u32 h = 2166136261u;
  for (u32 i = 0; i < size; ++i) h = (h ^ image[i]) * 16777619u;
  return h;
}

// (size, port count, digest, ports...) of the one download made.
std::vector<u32> download_args() {
  // Exactly one download is expected. With none, the EXPECT fails and an empty vector comes back,
  // so the caller's comparison fails too instead of indexing an empty list.
  const auto calls = mtdtest::calls_of("mtdParallelMdioRamDownload");
  EXPECT_EQ(calls.size(), 1u);
  return calls.empty() ? std::vector<u32>{} : mtdtest::args(calls[0]);
}
// Keeps call order and repeats, so a port polled ten times appears ten times, which
// ApplicationStartPolls relies on.
std::vector<u32> ports_of(const char* op) {
  std::vector<u32> out;
  for (const mtd_test_call& c : mtdtest::calls_of(op)) out.push_back(c.port);
  return out;
}

using M88x3340Download = M88x3340;

// Six ports of group 1 are attached out of order, plus lpn 4 in group 2. Caller lpn 1 downloads to
// 1, 3, 5 and 7: its group's four lowest lpns in ascending order, whatever the attach order. 9, 11
// and the other group's 4 are left out.
TEST_F(M88x3340Download, TheFourLowestPortsOfTheCallersGroup) {
  for (u32 lpn : {9u, 3u, 7u, 5u, 11u}) port(lpn);
  port(4, kId3340, 2);  // another group
  dev_ephy_obj* caller = port(1);
  // init loads the library. The reset then empties the call log, so only the download's calls are
  // checked.
  ASSERT_EQ(call(caller, &T::init), 0u) << "loads the library";
  mtd_test_reset();
  EXPECT_EQ(dev_ephy_dwld_uCode(caller), 0u);
  const u32 image = digest(mrvl88x3340_ucode_v0310, mrvl88x3340_ucode_v0310_len);
  EXPECT_EQ(download_args(), (std::vector<u32>{195056, 4, image, 1, 3, 5, 7}));
  EXPECT_EQ(ports_of("mtdPutPhyInMdioDownloadMode"), (std::vector<u32>{1, 3, 5, 7}));
  EXPECT_EQ(ports_of("mtdDidPhyAppCodeStart"), (std::vector<u32>{1, 3, 5, 7}));
  // Every library call except the version reads goes through the caller's mtd record, even those
  // aimed at ports 3, 5 and 7.
  for (const mtd_test_call& c : mtdtest::calls()) {
    if (std::string(c.op) != "mtdGetFirmwareVersion") {
      EXPECT_EQ(c.dev, &ctx(caller)->mtd) << c.op;
    }
  }
  // Index 1 is the second version read, for port 3 in the 1, 3, 5, 7 order. It uses port 3's own
  // record.
  EXPECT_EQ(mtdtest::calls_of("mtdGetFirmwareVersion").at(1).dev, &ctx(mrvl3340_ephy[3])->mtd)
      << "the version through the port's own record";
  EXPECT_TRUE(vtlog_traced(VTLOG_ANY, "num_of_ports 4: uCode Update"));
  EXPECT_TRUE(vtlog_traced(VTLOG_ANY, "dev_ephy_dwld_uCode:Successfull code for lpn  1"));
}

// With no host image, the 88X3540 image is picked from the detected type: 279618 bytes to one
// port. Once ucode_patch is set, the host's 3-byte buffer is sent in its place.
TEST_F(M88x3340Download, ImageByTypeOrFromTheHost) {
  dev_ephy_obj* obj = loaded_port(2, kId3540);
  EXPECT_EQ(dev_ephy_dwld_uCode(obj), 0u);
  const u32 image = digest(mrvl88x3540_ucode_v0A0D0000, mrvl88x3540_ucode_v0A0D0000_len);
  EXPECT_EQ(download_args(), (std::vector<u32>{279618, 1, image, 2}));

  mtd_test_reset();
  // Sets the loaded word again after the reset, before the second download.
  ctx(obj)->mtd.loaded = 1;
  const u8 host_image[] = {0xDE, 0xAD, 0xBE};
  ctx(obj)->ucode_patch = 1;
  ctx(obj)->ucode_image = host_image;
  ctx(obj)->ucode_len = sizeof host_image;
  EXPECT_EQ(dev_ephy_dwld_uCode(obj), 0u);
  EXPECT_EQ(download_args(), (std::vector<u32>{3, 1, digest(host_image, 3), 2}));

  // Selected but empty: refused before any PHY is touched.
  mtd_test_reset();
  ctx(obj)->ucode_image = nullptr;
  ctx(obj)->ucode_len = 0;
  // 4 comes back and the log stays empty, so the check comes before any PHY is put in download
  // mode.
  EXPECT_EQ(dev_ephy_dwld_uCode(obj), 4u);
  EXPECT_TRUE(mtdtest::calls().empty());
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "host uCode image selected but empty"));
}

// With its table slot cleared, port 6 of group 3 finds no group members. The download still runs
// with port count 0 and no ports, and nothing is polled.
TEST_F(M88x3340Download, CallerOutsideTheTableDownloadsItsNeighbours) {
  dev_ephy_obj* far = loaded_port(6, kId3340, 3);
  mrvl3340_ephy[6] = nullptr;  // as a port whose lpn is beyond the table
  EXPECT_EQ(dev_ephy_dwld_uCode(far), 0u) << "an empty list still downloads";
  // The digest over 195056 bytes equals the full 88X3340 image digest from the first test, since
  // that is the image length.
  EXPECT_EQ(download_args(), (std::vector<u32>{195056, 0, digest(mrvl88x3340_ucode_v0310, 195056)}));
  EXPECT_TRUE(mtdtest::calls_of("mtdDidPhyAppCodeStart").empty());

  mtd_test_reset();
  // Once lpns 8 and 10 of group 3 are in the table, the far caller downloads to them and polls
  // them, though it is not in the list itself.
  port(8, kId3340, 3);
  port(10, kId3340, 3);
  EXPECT_EQ(dev_ephy_dwld_uCode(far), 0u);
  EXPECT_EQ(ports_of("mtdDidPhyAppCodeStart"), (std::vector<u32>{8, 10}));
}

TEST_F(M88x3340Download, ApplicationStartPolls) {
  struct Row {
    u32 start_poll;  // 0: never
    dev_ephy_status result;
    std::vector<u32> polled;
  };
  // Row 1: port 1 answers not started on nine polls and started on the tenth, then port 2 is
  // polled once; 11 polls take 11 ms. Row 2: port 1 never starts. After ten polls the status is 4,
  // and port 2 is never polled.
  const Row rows[] = {
      {10, 0, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2}},
      {0, 4, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
  };
  for (const Row& r : rows) {
    mtd_test_reset();
    // Each row attaches ports 1 and 2 again, so the previous row's table entries are cleared
    // first.
    std::fill(std::begin(mrvl3340_ephy), std::end(mrvl3340_ephy), nullptr);
    dev_ephy_obj* caller = loaded_port(1);
    port(2);
    // The first answer covers port 1's first nine polls with 0. The second, with count 0, answers
    // every later poll of port 1.
    mtdtest::answer("mtdDidPhyAppCodeStart", 1, 0, {0}, 9);
    mtdtest::answer("mtdDidPhyAppCodeStart", 1, 0, {r.start_poll ? 1u : 0u}, 0);
    const u64 slept = kit.clock.slept_us();
    EXPECT_EQ(dev_ephy_dwld_uCode(caller), r.result);
    EXPECT_EQ(ports_of("mtdDidPhyAppCodeStart"), r.polled) << "later ports are not polled after a failure";
    EXPECT_EQ(kit.clock.slept_us() - slept, r.polled.size() * 1000u) << "1 ms before each poll";
    EXPECT_EQ(vtlog_count(VTLOG_ERROR, "lpn 1: uCode download failed"), r.result ? 1u : 0u);
    vtlog_clear();
  }
}

TEST_F(M88x3340Download, FailuresBeforeAndInTheLibraryDownload) {
  // lpn 97 is outside the table, so the library load fails. Status 4 comes back before any
  // download.
  dev_ephy_obj* far = port(97);
  EXPECT_EQ(dev_ephy_dwld_uCode(far), 4u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Failed to load drv for port 97"));
  EXPECT_TRUE(mtdtest::calls_of("mtdParallelMdioRamDownload").empty());

  dev_ephy_obj* obj = loaded_port(4);
  // The download returns failure with error code 0x33, which the trace prints in hex as 33. No
  // application-start poll follows.
  mtdtest::answer("mtdParallelMdioRamDownload", MTD_TEST_ANY_PORT, 1, {0x33});
  EXPECT_EQ(dev_ephy_dwld_uCode(obj), 4u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "LPN 4: uCode Update returned fail, ErrorCode 33"));
  EXPECT_TRUE(mtdtest::calls_of("mtdDidPhyAppCodeStart").empty());

  mtd_test_reset();
  // Makes the first allocation fail. Status 4 comes back with no library call, as the "Malloc
  // failed" trace confirms.
  selva_test_fail_nth(1);
  EXPECT_EQ(dev_ephy_dwld_uCode(obj), 4u);
  selva_test_reset();
  EXPECT_TRUE(mtdtest::calls().empty()) << "no PHY touched";
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Malloc failed"));
}

// init of the 88X3340: revision C fix-ups, interrupts, copper mode, low
// power off, DTE detection, soft reset, SerDes settings.
TEST_F(M88x3340, InitOf88x3340ByRevision) {
  struct Row {
    u16 id;
    bool fix_ups;
  };
  // Only identifier 0x09AC gets the three fix-up writes before the common sequence; 0x09A3 starts
  // directly at the interrupt write.
  for (const Row& r : {Row{kId3340, true}, Row{kId3340Rev3, false}}) {
    mtd_test_reset();
    std::fill(std::begin(mrvl3340_ephy), std::end(mrvl3340_ephy), nullptr);
    dev_ephy_obj* obj = port(5, r.id, kBus, {.pd_serdes_idx = 7});
    const Phy p = phy(obj);
    // Seeds the registers that init reads and writes back. For example, 1.0x0000 at 0x2840 is
    // written as 0x2040 (bit 11 cleared) and then as 0xA040 (bit 15 added).
    kit.bus.set(p, 1, 0x0000, 0x2840);
    kit.bus.set(p, 4, 0xF100, 0x0100);
    kit.bus.set(p, 1, 0xC000, 0x0013);
    kit.bus.set(p, 1, 0xC040, 0x0001);
    kit.bus.set(p, 1, 0xC034, 0x0010);
    kit.bus.set(p, 1, 0xC027, 0x0101);
    // Set before init to show that init clears dte_off back to 0.
    ctx(obj)->dte_off = 1;
    kit.bus.clear_log();
    EXPECT_EQ(call(obj, &T::init), 0u);
    std::vector<W> expected;
    if (r.fix_ups) expected = {{4, 0xF100, 0x0101}, {1, 0xC000, 0x0027}, {1, 0xC040, 0x0007}};
    const std::vector<W> rest = {{3, 0x8010, 0xFFFF}, {1, 0x0000, 0x2040}, {1, 0xC034, 0x0080},
                                 {1, 0x0000, 0xA040}, {1, 0xC027, 0x0000}, {3, 0x0029, 0x0400},
                                 {3, 0x002A, 0x0400}};
    expected.insert(expected.end(), rest.begin(), rest.end());
    EXPECT_EQ(writes(obj), expected) << std::hex << r.id;
    EXPECT_EQ(ctx(obj)->pma_id2, r.id);
    EXPECT_EQ(ctx(obj)->dte_off, 0);
    EXPECT_EQ(mtdtest::args(mtdtest::calls_of("mtdSetCunitTopConfig").at(0)),
              (std::vector<u32>{0, 0, 3, 0, 0, 1, 0}));
    EXPECT_EQ(mtdtest::calls_of("mtdGetCunitTopConfig").size(), 1u);
    EXPECT_TRUE(vtlog_traced(VTLOG_ANY, "T-unit is ready for port 5"));
    EXPECT_TRUE(vtlog_traced(VTLOG_ANY, "Port 5 init done successfully"));
    vtlog_clear();
  }
}

// The copper-mode setup and the T-unit status query fail in the library, which is only traced:
// init still returns 0.
TEST_F(M88x3340, InitGoesOnPastLibraryFailuresButNotRegisterOnes) {
  dev_ephy_obj* obj = loaded_port(5, kId3340Rev3);
  mtdtest::fail("mtdSetCunitTopConfig");
  mtdtest::fail("mtdIsTunitResponsive");
  EXPECT_EQ(call(obj, &T::init), 0u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Port 5 Configuring in Copper mode Failed"));
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Could not get Tunit status: port 5"));

  struct Row {
    u16 mmd, reg;
    bool read;
  };
  // A single failed register access does return 4: the identifier read, the interrupt write, or
  // the read or write of 1.0xC034. Each is made to fail once.
  for (const Row& r :
       {Row{1, 0x0003, true}, Row{3, 0x8010, false}, Row{1, 0xC034, true}, Row{1, 0xC034, false}}) {
    if (r.read) {
      kit.bus.fail_reads(phy(obj), r.mmd, r.reg, 1);
    } else {
      kit.bus.fail_writes(phy(obj), r.mmd, r.reg, 1);
    }
    EXPECT_EQ(call(obj, &T::init), 4u) << r.mmd << "." << std::hex << r.reg;
  }
  dev_ephy_obj* far = port(97);
  kit.bus.clear_log();
  // For lpn 97 the bus sees only the identifier read; the failed library load stops init before
  // any write.
  EXPECT_EQ(call(far, &T::init), 4u);
  EXPECT_EQ(kit.bus.access_count(), 1u) << "only the type detection before the failed load";
}

// The 88X3540 path: its SerDes equaliser runs for a port with a key that is
// the first of its pair.
TEST_F(M88x3340, InitOf88x3540GatedByKeyAndPortIndex) {
  struct Row {
    u32 key;
    u8 port_index;
    bool equaliser;
  };
  // Only key 5 at port_index 2 runs the equaliser, seen as 24 writes to MMD 31. Key 0, and key 5
  // at index 1, make none.
  for (const Row& r : {Row{0, 0, false}, Row{5, 1, false}, Row{5, 2, true}}) {
    mtd_test_reset();
    std::fill(std::begin(mrvl3340_ephy), std::end(mrvl3340_ephy), nullptr);
    dev_ephy_obj* obj = port(5, kId3540, kBus, {.port_index = r.port_index, .pd_serdes_idx = r.key});
    kit.bus.clear_log();
    EXPECT_EQ(call(obj, &T::init), 0u);
    size_t eq = 0;
    for (const W& w : writes(obj)) eq += w.mmd == 31;
    EXPECT_EQ(eq, r.equaliser ? 24u : 0u) << r.key << "/" << int{r.port_index};
    // Low power is still removed once on this path, but there is no software reset and no
    // interrupt write to 3.0x8010.
    EXPECT_EQ(mtdtest::calls_of("mtdRemovePhyLowPowerMode").size(), 1u);
    EXPECT_TRUE(mtdtest::calls_of("mtdSoftwareReset").empty()) << "no reset on this path";
    EXPECT_EQ(kit.bus.writes_of(phy(obj), 3, 0x8010).size(), 0u);
  }
}

}  // namespace
}  // namespace m88x3340_test
