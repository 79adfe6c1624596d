// The feature dispatchers: constant answers, cable diagnostics with its cache
// and restore, PRBS, the status report, interface mode, port bounce, the
// firmware check and the routes to download and eye plot.
#include <stdarg.h>

#include "m88x3340_fixture.h"

namespace m88x3340_test {
namespace {

// get and set drive the port made by at() through the chip's feature dispatchers. link() makes the
// T-unit answer at the given speed bits for every later read.
class M88x3340Features : public M88x3340Port {
 protected:
  dev_ephy_status get(u32 id, void* data) { return call(obj, &T::get_feature, id, data); }
  dev_ephy_status set(u32 id, void* data) { return call(obj, &T::set_feature, id, data); }
  // The T-unit at these speed bits, link up or down, for every later read.
  void link(u16 bits, bool up) { mtdtest::answer("mtdIsBaseTUp", 5, 0, {bits, up ? 1u : 0u}, 0); }
};

TEST_F(M88x3340Features, ConstantAnswersAndUnknownIds) {
  at(kId3340Rev3);
  struct Row {
    u32 id;
    u32 answer;
  };
  // On identifier 0x09A3, ids 3 and 63 answer 1 and ids 20, 21 and 35 answer 0. Each writes over
  // the preset 9.
  for (const Row& r : {Row{3, 1}, Row{20, 0}, Row{21, 0}, Row{35, 0}, Row{63, 1}}) {
    u32 v = 9;
    EXPECT_EQ(get(r.id, &v), 0u) << r.id;
    EXPECT_EQ(v, r.answer) << r.id;
  }
  at(kId3340);
  u32 v = 9;
  EXPECT_EQ(get(63, &v), 0u);
  EXPECT_EQ(v, 0u) << "0x09AC is not revision 3";
  // Unknown get id 4 gives 3, and a null data pointer gives 2. Set ids 22, 38 and 141 accept null
  // and return 0, while unknown set id 5 gives 3.
  EXPECT_EQ(get(4, &v), 3u);
  EXPECT_EQ(get(63, nullptr), 2u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Invalid args in get_feature"));
  for (u32 id : {22u, 38u, 141u}) EXPECT_EQ(set(id, nullptr), 0u) << id;
  EXPECT_EQ(set(5, &v), 3u);
  EXPECT_EQ(set(7, nullptr), 2u) << "line loopback needs its word";
  // Changes the identifier register after at() stored the old one. get 142 detects the type again
  // and answers 0 in a single byte.
  kit.bus.set(p, 1, 0x0003, 0x0BC1);
  u8 first = 9;
  EXPECT_EQ(get(142, &first), 0u);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(ctx(obj)->phy_type, u32{MRVL_PHY_88x3540}) << "detected again";
}

TEST_F(M88x3340Features, RoutesAndTheWarmGuard) {
  at(kId3340);
  // Set 24 routes to the firmware download, and set 23 to the library load. Set 135 with 1 selects
  // a host image; with no image given, the next download fails with 4, and 135 with 0 deselects
  // it.
  EXPECT_EQ(set(24, nullptr), 0u);
  EXPECT_EQ(mtdtest::calls_of("mtdParallelMdioRamDownload").size(), 1u);
  u32 image = 1;
  EXPECT_EQ(set(135, &image), 0u);
  EXPECT_EQ(ctx(obj)->ucode_patch, 1u);
  EXPECT_EQ(set(24, nullptr), 4u) << "a host image selected but never given";
  image = 0;
  EXPECT_EQ(set(135, &image), 0u);
  ctx(obj)->mtd.loaded = 0;
  EXPECT_EQ(set(23, nullptr), 0u);
  EXPECT_EQ(ctx(obj)->mtd.loaded, 1u);
  // While warm the guard answers the download without the chip.
  EXPECT_EQ(call(obj, &T::warm_init), 0u);
  mtd_test_reset();
  EXPECT_EQ(set(24, nullptr), 0u);
  EXPECT_TRUE(mtdtest::calls().empty());
}

// Cable diagnostics: the start switches DTE and energy detection off, the
// first result read may find the test running, a second such read gives up
// and restores; a finished test is cached.
TEST_F(M88x3340Features, CableTestLifecycle) {
  at(kId3540);
  // Seeds both detection registers on: 1.0xC034 at 0x0090 loses bit 7 (0x0010), and 3.0x8000 at
  // 0x0360 loses bits 8 and 9 (0x0060). Changing them brings one software reset.
  link(0x0040, false);
  kit.bus.set(p, 1, 0xC034, 0x0090);
  kit.bus.set(p, 3, 0x8000, 0x0360);
  EXPECT_EQ(set(4, nullptr), 0u);
  EXPECT_EQ(kit.bus.get(p, 1, 0xC034), 0x0010);
  EXPECT_EQ(kit.bus.get(p, 3, 0x8000), 0x0060);
  EXPECT_EQ(mtdtest::args(mtdtest::calls_of("mtdRun_CableDiagnostics").at(0)), (std::vector<u32>{1, 0}));
  EXPECT_EQ(mtdtest::calls_of("mtdSoftwareReset").size(), 1u);

  ephy_tdr_result result{};
  // Two reads answer not done. The first reports every pair as status 2 and returns 0. The second
  // returns 4 and writes back 0x0090 and 0x0360.
  mtdtest::answer("mtdGet_CableDiagnostics_Status", 5, 0, {0}, 2);
  EXPECT_EQ(get(5, &result), 0u);
  for (const ephy_tdr_pair& pair : result.pair) EXPECT_EQ(pair.status, 2u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ANY, "TDR test still ongoing port 5"));
  EXPECT_EQ(get(5, &result), 4u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Maxed out the number of times"));
  EXPECT_EQ(kit.bus.get(p, 1, 0xC034), 0x0090) << "restored";
  EXPECT_EQ(kit.bus.get(p, 3, 0x8000), 0x0360);

  // A new start; done at the first read.
  EXPECT_EQ(set(4, nullptr), 0u);
  // The four library codes 1, 2, 3 and 9 map to statuses 4, 6, 7 and 2, and lengths 10 to 40 pass
  // through. With the link down, every remote pair is 5.
  mtdtest::answer("mtdGet_CableDiagnostics_Status", 5, 0, {1});
  mtdtest::answer("mtdGet_CableDiagnostics_Results", 5, 0, {1, 2, 3, 9, 10, 20, 30, 40});
  EXPECT_EQ(get(5, &result), 0u);
  const u32 statuses[] = {4, 6, 7, 2};
  for (u32 i = 0; i < 4; ++i) {
    EXPECT_EQ(result.pair[i].status, statuses[i]) << i;
    EXPECT_EQ(result.pair[i].length, 10 * (i + 1));
    EXPECT_EQ(result.pair[i].remote_pair, 5u) << "link was down";
    EXPECT_EQ(result.pair[i].length_unit, 2u);
    EXPECT_EQ(result.pair[i].accuracy, 10);
  }
  EXPECT_EQ(kit.bus.get(p, 1, 0xC034), 0x0090);
  mtd_test_reset();
  // Restores the loaded word after the reset. The finished result then comes back from the cache
  // with no library call.
  ctx(obj)->mtd.loaded = 1;
  ephy_tdr_result again{};
  EXPECT_EQ(get(5, &again), 0u);
  EXPECT_TRUE(mtdtest::calls().empty()) << "answered from the cache";
  EXPECT_EQ(again.pair[1].status, 6u);
}

TEST_F(M88x3340Features, CableTestSpeedsAndRemotePairs) {
  // At 10M or 100M no test runs.
  at(kId3540);
  // Speed bits 0x0008 skip the test entirely: no run and no write to 1.0xC034.
  link(0x0008, true);
  EXPECT_EQ(set(4, nullptr), 0u);
  EXPECT_TRUE(mtdtest::calls_of("mtdRun_CableDiagnostics").empty());
  EXPECT_TRUE(kit.bus.writes_of(p, 1, 0xC034).empty());

  struct Row {
    u16 bits;
    u16 mmd, reg;
    u16 mdix;
    std::vector<u32> pairs;
  };
  // The low two bits of the MDIX register decide the remote pairs; the register is seeded
  // 0xFFFC|mdix so only they vary. 0 swaps both pairs (1,0,3,2), bit 0 keeps the first pair
  // straight, bit 1 the second. Speed bits 0x0020 and 0x0010 read 3.0x8182; 0x0040, 0x0800 and
  // 0x1000 read 1.0xC032.
  const Row rows[] = {
      {0x0020, 3, 0x8182, 0, {1, 0, 3, 2}}, {0x0020, 3, 0x8182, 1, {0, 1, 3, 2}},
      {0x0020, 3, 0x8182, 2, {1, 0, 2, 3}}, {0x0010, 3, 0x8182, 3, {0, 1, 2, 3}},
      {0x0040, 1, 0xC032, 0, {1, 0, 3, 2}}, {0x0800, 1, 0xC032, 2, {1, 0, 2, 3}},
      {0x1000, 1, 0xC032, 3, {0, 1, 2, 3}},
  };
  for (const Row& r : rows) {
    at(kId3540);
    link(r.bits, true);
    kit.bus.set(p, r.mmd, r.reg, static_cast<u16>(0xFFFC | r.mdix));
    EXPECT_EQ(set(4, nullptr), 0u);
    mtdtest::answer("mtdGet_CableDiagnostics_Status", 5, 0, {1});
    ephy_tdr_result result{};
    EXPECT_EQ(get(5, &result), 0u);
    for (u32 i = 0; i < 4; ++i)
      EXPECT_EQ(result.pair[i].remote_pair, r.pairs[i]) << std::hex << r.bits << " " << i;
    // Destroying the object and clearing slot 5 lets the next at() attach lpn 5 again.
    kit.destroy(obj);
    mrvl3340_ephy[5] = nullptr;
  }
  // Both detections already off: no reset around the test.
  at(kId3540);
  link(0x0040, true);
  // With both detection registers already 0, nothing is changed, so no reset is needed. A failed
  // run then returns 4.
  kit.bus.set(p, 1, 0xC034, 0);
  kit.bus.set(p, 3, 0x8000, 0);
  EXPECT_EQ(set(4, nullptr), 0u);
  EXPECT_TRUE(mtdtest::calls_of("mtdSoftwareReset").empty());
  mtdtest::fail("mtdRun_CableDiagnostics");
  EXPECT_EQ(set(4, nullptr), 4u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ANY, "hence NOOP after TDR test"));
}

TEST_F(M88x3340Features, PrbsPatternsAndModes) {
  at(kId3540);
  struct Row {
    u32 pattern, enable, mode;
    u16 before, after;
  };
  // Each row is pattern, enable and mode, with 4.0xF030 before and after. The upper byte is kept
  // in every row. Disabling pattern 11 only clears bits 4 and 5: 0x003F becomes 0x000F.
  const Row rows[] = {
      {0, 1, 0, 0xFF00, 0xFF21},  {1, 1, 1, 0xFF00, 0xFF12},  {2, 1, 2, 0xFF00, 0xFF38},
      {3, 1, 3, 0xFF3F, 0xFF00},  {5, 1, 0, 0x0000, 0x0025},  {6, 1, 0, 0x0000, 0x0023},
      {7, 1, 0, 0x0000, 0x0027},  {8, 1, 0, 0x0000, 0x0020},  {10, 1, 0, 0x0000, 0x0026},
      {11, 1, 0, 0x0000, 0x0029}, {11, 0, 0, 0x003F, 0x000F},
  };
  for (const Row& r : rows) {
    kit.bus.set(p, 4, 0xF030, r.before);
    ephy_prbs_req req{r.pattern, r.enable, r.mode, 0, nullptr};
    EXPECT_EQ(get(49, &req), 0u);
    EXPECT_EQ(kit.bus.get(p, 4, 0xF030), r.after) << r.pattern << "/" << r.mode;
  }
  // Patterns 4, 9 and 12 write nothing and reset no counter, yet still return 0.
  for (u32 pattern : {4u, 9u, 12u}) {
    kit.bus.clear_log();
    mtd_test_reset();
    ctx(obj)->mtd.loaded = 1;
    ephy_prbs_req req{pattern, 1, 0, 0, nullptr};
    EXPECT_EQ(get(49, &req), 0u);
    EXPECT_TRUE(kit.bus.writes_of(p, 4, 0xF030).empty()) << pattern;
    EXPECT_TRUE(mtdtest::calls_of("mtdPRBSCounterReset").empty());
  }
  u32 result = 9;
  // The fourth field asks for a check into result. Counts of 100, 100 and 3 give 1, and the count
  // read is made with argument 4. A failed read gives 0 with status 0.
  ephy_prbs_req check{0, 1, 1, 1, &result};
  mtdtest::answer("mtdGetPRBSCounts", 5, 0, {100, 100, 3});
  EXPECT_EQ(get(49, &check), 0u);
  EXPECT_EQ(result, 1u);
  EXPECT_EQ(mtdtest::args(mtdtest::calls_of("mtdGetPRBSCounts").at(0)), std::vector<u32>{4});
  mtdtest::fail("mtdGetPRBSCounts");
  kit.bus.clear_log();
  EXPECT_EQ(get(49, &check), 0u);
  EXPECT_EQ(result, 0u) << "a failed check reads as no errors";
  EXPECT_TRUE(kit.bus.writes_of(p, 4, 0xF030).empty()) << "nothing configured";
}

int g_print_calls = 0;
std::string g_shown;
// A print callback for the status report. It appends each formatted piece (at most 255 characters)
// to g_shown and returns the running number of calls.
int record(ephy_show_req*, const char* format, ...) {
  char text[256];
  va_list ap;
  va_start(ap, format);
  vsnprintf(text, sizeof text, format, ap);
  va_end(ap);
  g_shown += text;
  return ++g_print_calls;
}

TEST_F(M88x3340Features, StatusReport) {
  at(kId3340);
  // Seeds the auto-negotiation control word, the PCS control word and 3.0x8000 that the report
  // reads. With link bits 0x0040 up, the report shows 10000M.
  kit.bus.set(p, 7, 0x0000, 0x1200);
  kit.bus.set(p, 3, 0x0000, 0x4000);
  kit.bus.set(p, 3, 0x8000, 0x0040);
  link(0x0040, true);
  g_shown.clear();
  ephy_show_req req{record};
  EXPECT_EQ(get(58, &req), 0u);
  EXPECT_EQ(g_shown,
            "\n\nPhy Configuration :\n------------------\n"
            "\nAutoNeg         : Enabled\nDuplex          : Full\nLoopback        : Enabled"
            "\nAutoneg Restart : In progress"
            "\n\nPhy Status :\n-----------\n\nPhy Link status    : LinkUp\nAuto neg status    : Completed"
            "\nSpeed              : 10000M\nMDIX status        : ON");
  // A report without a print callback returns 4. A failed read of 3.0x8000 also returns 4.
  ephy_show_req none{nullptr};
  EXPECT_EQ(get(58, &none), 4u);
  kit.bus.fail_reads(p, 3, 0x8000);
  EXPECT_EQ(get(58, &req), 4u);
}

TEST_F(M88x3340Features, HostInterfaceModeByChip) {
  struct Row {
    u16 id;
    std::vector<u32> mac_args;
    bool autoneg;
  };
  // Mode 1 on 0x09A3 sets the MAC interface with arguments 4 and 3. On 0x0BC1 the arguments are 0
  // and 4, followed by one USXGMII auto-negotiation. 0x09AC calls neither, so a failing MAC call
  // still returns 0 there.
  for (const Row& r : {Row{kId3340Rev3, {4, 1, 0, 0, 3, 4, 1, 1}, false},
                       Row{kId3540, {0, 1, 0, 0, 4, 4, 1, 1}, true}, Row{kId3340, {}, false}}) {
    at(r.id);
    mtd_test_reset();
    ctx(obj)->mtd.loaded = 1;
    u32 mode = 1;
    EXPECT_EQ(set(33, &mode), 0u);
    const auto calls = mtdtest::calls_of("mtdSetMacInterfaceControl");
    EXPECT_EQ(calls.empty() ? std::vector<u32>{} : mtdtest::args(calls[0]), r.mac_args);
    EXPECT_EQ(mtdtest::calls_of("mtdUSXGMIIAutoNeg").size(), r.autoneg ? 1u : 0u);
    mtdtest::fail("mtdSetMacInterfaceControl");
    EXPECT_EQ(set(33, &mode), r.mac_args.empty() ? 0u : 4u);
    kit.destroy(obj);
    mrvl3340_ephy[5] = nullptr;
  }
}

TEST_F(M88x3340Features, PortBounceByKind) {
  struct Row {
    u32 kind;
    u16 speed_status;
    u16 f001;
    const char* complaint;
  };
  // Kind 8 writes 0x8004 into 31.0xF001 and expects speed status 5; kind 11 writes 0x8007 and
  // expects 7. A mismatch is only traced, and the status stays 0.
  for (const Row& r : {Row{8, 5, 0x8004, nullptr}, Row{11, 7, 0x8007, nullptr},
                       Row{8, 7, 0x8004, "Incorrect speed for sgmii during port bounce 7"},
                       Row{11, 5, 0x8007, "Incorrect speed for usxgmii during port bounce 5"}}) {
    at(kId3540);
    kit.bus.set(p, 31, 0xF001, 0x0003);
    kit.bus.set(p, 31, 0xF045, 0x0001);
    kit.bus.set(p, 7, 0x800F, r.speed_status);
    vtlog_clear();
    const u64 slept = kit.clock.slept_us();
    u32 kind = r.kind;
    EXPECT_EQ(set(64, &kind), 0u);
    EXPECT_EQ(kit.bus.get(p, 31, 0xF001), r.f001);
    // 31.0xF045 is pulsed 0x0011 then 0x0001, and the whole bounce sleeps 600 ms.
    EXPECT_EQ(kit.bus.writes_of(p, 31, 0xF045), (std::vector<u16>{0x0011, 0x0001}));
    EXPECT_EQ(kit.clock.slept_us() - slept, 600000u);
    if (r.complaint) {
      EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, r.complaint));
    }
    kit.destroy(obj);
    mrvl3340_ephy[5] = nullptr;
  }
  at(kId3540);
  // Only a failed SerDes auto re-init turns the bounce into 4.
  mtdtest::fail("mtdRerunSerdesAutoInitUseAutoMode");
  u32 kind = 8;
  EXPECT_EQ(set(64, &kind), 4u);
}

TEST_F(M88x3340Features, FirmwareCheckTogglesBit11OnMgig) {
  // A successful version read answers 1. On 0x0BC1, bit 11 of 31.0xF001 is set and then cleared
  // around it (0x0803, 0x0003); 0x09AC makes no write. A failed read answers 0 with status 0.
  for (u16 id : {kId3540, kId3340}) {
    at(id);
    kit.bus.set(p, 31, 0xF001, 0x0003);
    u32 answer = 9;
    EXPECT_EQ(get(25, &answer), 0u);
    EXPECT_EQ(answer, 1u);
    const std::vector<u16> toggles = id == kId3540 ? std::vector<u16>{0x0803, 0x0003} : std::vector<u16>{};
    EXPECT_EQ(kit.bus.writes_of(p, 31, 0xF001), toggles);
    mtdtest::fail("mtdGetFirmwareVersion");
    EXPECT_EQ(get(25, &answer), 0u);
    EXPECT_EQ(answer, 0u);
    kit.destroy(obj);
    mrvl3340_ephy[5] = nullptr;
  }
}

TEST_F(M88x3340Features, LineLoopback) {
  // Interface kind 7 with the link down: turning loopback on writes 0x0A00 to 4.0xF0A1. The
  // library is called with arguments 0 and 1.
  at(kId3540, 7);
  link(0, false);
  kit.bus.set(p, 4, 0xF0A1, 0x0000);
  u32 on = 1;
  EXPECT_EQ(set(7, &on), 0u);
  EXPECT_EQ(kit.bus.get(p, 4, 0xF0A1), 0x0A00);
  EXPECT_EQ(mtdtest::args(mtdtest::calls_of("mtdSetTunitShallowLineLoopback").at(0)),
            (std::vector<u32>{0, 1}));
  mtdtest::fail("mtdSetTunitShallowLineLoopback");
  EXPECT_EQ(set(7, &on), 0u) << "a failure is traced only";
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Failed to set line loopback for port 5"));
}

}  // namespace
}  // namespace m88x3340_test
