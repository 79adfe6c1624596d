// Feature callins: the dispatchers against the firmware state, line loopback,
// polarity, USXGMII, the printed configuration, the cable diagnostic, link
// energy and active monitoring.
#include <stdarg.h>
#include <stdio.h>

#include "bcm84888_fixture.h"

namespace bcm84888_test {
namespace {

using bcm84888::ctx;
using T = ephy_callin_table;

// get and set go straight to the chip's callins and skip the guard that the call helper passes
// through; the warm cases below depend on that difference.
class Bcm84888Feature : public Bcm84888Port {
 protected:
  dev_ephy_status get(u32 id, void* arg) { return obj->chip_callins->get_feature(obj, id, arg); }
  dev_ephy_status set(u32 id, void* arg) { return obj->chip_callins->set_feature(obj, id, arg); }
};

// ucode_status 4 marks the firmware as not running. Results read as they come back: 0 OK, 2 bad
// argument, 3 unsupported, 4 failure. An answer of 9 means the argument was left untouched.
TEST_F(Bcm84888Feature, EveryIdAnswersAsTabledBeforeTheFirmwareRuns) {
  ctx(obj)->ucode_status = 4;
  struct Row {
    bool set;
    u32 id;
    dev_ephy_status result;
    u32 answer;  // the u32 written, for the get ids that write one
  } rows[] = {
      {false, 3, 0, 1},  {false, 5, 4, 9},  {false, 13, 0, 0}, {false, 14, 0, 0},  {false, 20, 0, 0},
      {false, 21, 0, 0}, {false, 25, 4, 9}, {false, 30, 0, 1}, {false, 34, 3, 0},  {false, 35, 0, 1},
      {false, 36, 4, 9}, {false, 7, 3, 9},  {false, 4, 3, 9},  {false, 141, 3, 9}, {false, 999, 3, 9},
      {true, 4, 4, 9},   {true, 7, 4, 9},   {true, 8, 0, 9},   {true, 9, 0, 9},    {true, 10, 4, 9},
      {true, 23, 0, 9},  {true, 33, 4, 9},  {true, 37, 4, 9},  {true, 38, 4, 9},   {true, 141, 0, 9},
      {true, 5, 3, 9},   {true, 22, 3, 9},  {true, 36, 3, 9},  {true, 39, 3, 9},   {true, 142, 3, 9},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << (r.set ? "set " : "get ") << r.id);
    vtlog_clear();
    u32 arg[8] = {9, 9, 9, 9, 9, 9, 9, 9};
    if (r.set && (r.id == 7 || r.id == 10 || r.id == 33)) arg[0] = 1;
    EXPECT_EQ(r.set ? set(r.id, arg) : get(r.id, arg), r.result);
    if (!r.set) {
      EXPECT_EQ(arg[0], r.answer);
    }
    // Id 34 answers 3 with its own not-implemented trace in place of the unsupported one.
    if (!r.set && r.id == 34) {
      EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "Gi1/0/5 getf_get_debug_logs not implement"));
    }
    if (r.result == 3 && r.id != 34) {
      EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, std::string(r.set ? "set_feature " : "get_feature ") +
                                                std::to_string(r.id) + " unsupported"));
    }
    // A firmware failure leaves two error traces: the callin's "ucode fail 4" and the dispatcher's
    // "failed 4".
    if (r.result == 4) {
      EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "ucode fail 4"));
      EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "failed 4"));
    }
  }
  // No row in the table reaches the bus, not even the ids that answer 0.
  EXPECT_TRUE(kit.bus.log().empty());
  // 142 writes one zero byte; 135 works without the firmware.
  u8 bytes[2] = {7, 7};
  // A two-byte buffer shows that id 142 writes exactly one byte.
  EXPECT_EQ(get(142, bytes), EPHY_OK);
  EXPECT_EQ(bytes[0], 0);
  EXPECT_EQ(bytes[1], 7);
  u32 flag = 0;
  EXPECT_EQ(set(135, &flag), EPHY_OK);
}

// A null argument gives 2, with the callin's own text plus the dispatcher's "failed 2"; id 142 has
// only the dispatcher's text. No row touches the bus.
TEST_F(Bcm84888Feature, MissingArgumentsAnswerTwo) {
  struct Row {
    bool set;
    u32 id;
    const char* text;
  } rows[] = {
      {true, 7, "Gi1/0/5 setf_line_loopback invalid arg"},
      {true, 10, "Gi1/0/5 setf_polarity_workaround invalid arg"},
      {true, 33, "Gi1/0/5 setf_enable_usxgmii invalid arg"},
      {true, 37, "Gi1/0/5 setf_enable_active_monitoring invalid arg"},
      {false, 3, "Gi1/0/5 getf_is_tdr_supported invalid arg"},
      {false, 5, "Gi1/0/5 getf tdr results invalid arg"},
      {false, 36, "Gi1/0/5 getf_link_energy_status invalid arg"},
      {false, 142, "get_feature 142 failed 2"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.id);
    vtlog_clear();
    EXPECT_EQ(r.set ? set(r.id, nullptr) : get(r.id, nullptr), EPHY_BAD_ARG);
    EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, r.text));
    EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "failed 2"));
  }
  EXPECT_TRUE(kit.bus.log().empty());
  // A null object is caught before any port name is known, so its text names no port.
  EXPECT_EQ(obj->chip_callins->get_feature(nullptr, 3, nullptr), EPHY_BAD_ARG);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "BCM84888: get_feature invalid arg"));
}

// Loopback is bit 14 of 3.0000 (0x2040 to 0x6040); the 0x4110 writes show the select going to MAC
// (0x2004) and then back to LINE (0x0001).
TEST_F(Bcm84888Feature, LineLoopbackBetweenMacAndLineSelect) {
  u32 on = 1;
  kit.bus.set(p, 3, 0x0000, 0x2040);
  EXPECT_EQ(set(setf_line_loopback, &on), EPHY_OK);
  EXPECT_EQ(kit.bus.get(p, 3, 0x0000), 0x6040);
  EXPECT_EQ(kit.bus.writes_of(p, kDevVendor, 0x4110), (std::vector<u16>{0x2004, 0x0001}));
  // The final select LINE fails: the bit stays written and the select's result is the answer.
  on = 0;
  // The hook arms one failing 0x4110 write only once the loopback bit is written, so only the
  // closing LINE select fails.
  kit.bus.on_write(p, 3, 0x0000,
                   [this](const phykit::MdioAccess&) { kit.bus.fail_writes(p, kDevVendor, 0x4110, 1); });
  EXPECT_EQ(set(setf_line_loopback, &on), EPHY_FAIL);
  // The cleared bit stays in place, and "failed 4" shows the select's EPHY_FAIL is passed up as 4.
  EXPECT_EQ(kit.bus.get(p, 3, 0x0000), 0x2040);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Gi1/0/5 setf_line_loopback select LINE fail"));
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Gi1/0/5 set_feature 7 failed 4"));
  // While warm the guard answers 7 without reaching the driver.
  obj->warm_init_done = 1;
  vtlog_clear();
  EXPECT_EQ(call(obj, &T::set_feature, u32{setf_line_loopback}, &on), EPHY_OK);
  EXPECT_FALSE(vtlog_has(VTLOG_ANY, "setf_line_loopback"));
}

// obj sits at odd address 1 and even at address 2: switching on puts 1 in data word 1 for the odd
// address and in word 2 for the even one, while off leaves all three words 0.
TEST_F(Bcm84888Feature, PolarityByPairPositionAndUsxgmii) {
  dev_ephy_obj* even = port(6, 2);
  ready(even);
  struct Row {
    dev_ephy_obj* obj;
    u32 on;
    std::vector<u16> words;
  } rows[] = {{obj, 1, {1, 0, 0}}, {even, 1, {0, 1, 0}}, {obj, 0, {0, 0, 0}}};
  for (const Row& r : rows) {
    kit.bus.clear_log();
    u32 on = r.on;
    EXPECT_EQ(r.obj->chip_callins->set_feature(r.obj, setf_polarity_workaround, &on), EPHY_OK);
    EXPECT_EQ(commands(r.obj), std::vector<u16>{0x802E});
    EXPECT_EQ((std::vector<u16>{data(r.obj, 1).at(0), data(r.obj, 2).at(0), data(r.obj, 3).at(0)}), r.words);
  }
  // Warm: the guard lets id 10 through and the driver itself does nothing.
  obj->warm_init_done = 1;
  // While warm, the guard passes id 10 on; the driver traces the request but makes no bus access.
  kit.bus.clear_log();
  u32 on = 1;
  EXPECT_EQ(call(obj, &T::set_feature, u32{setf_polarity_workaround}, &on), EPHY_OK);
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "Gi1/0/5 setf_polarity_workaround ON"));
  EXPECT_TRUE(kit.bus.log().empty());

  kit.bus.clear_log();
  on = 0;
  EXPECT_EQ(set(setf_enable_usxgmii, &on), EPHY_OK);
  EXPECT_EQ(commands(obj), std::vector<u16>{0x8026});
  EXPECT_EQ(data(obj, 1), std::vector<u16>{0});
  EXPECT_EQ(data(obj, 2), std::vector<u16>{0});
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "Gi1/0/5 setf_enable_usxgmii OFF"));
}

// Declared ahead so that Printer's req can be initialised with it.
int record(ephy_show_req* req, const char* format, ...);
// req is the first member, which lets record turn the ephy_show_req it receives back into its
// Printer.
struct Printer {
  ephy_show_req req{record};
  std::string text;
  int calls = 0;
};
int record(ephy_show_req* req, const char* format, ...) {
  auto* printer = reinterpret_cast<Printer*>(req);
  char buf[256];
  va_list ap;
  va_start(ap, format);
  // Output past 255 characters is cut, but n is still the full length vsnprintf wanted. Each call
  // is counted so the test can check how many prints a show makes.
  int n = vsnprintf(buf, sizeof(buf), format, ap);
  va_end(ap);
  printer->text += buf;
  ++printer->calls;
  return n;
}

// Bit 12 of 7.0000 (0x1000) prints AutoNeg Enabled and the restart Complete, and link(true, 6)
// gives LinkUp at 10000M; this output takes 14 print calls.
TEST_F(Bcm84888Feature, ShowPrintsTheConfigurationAndStatus) {
  kit.bus.set(p, 7, 0x0000, 0x1000);
  kit.bus.set(p, 7, 0xFFE4, 0x01E1);
  kit.bus.set(p, 7, 0xFFE9, 0x0600);
  link(true, 6);
  Printer printer;
  EXPECT_EQ(get(getf_show_phy, &printer.req), EPHY_OK);
  EXPECT_EQ(printer.text,
            "\n\nPhy Configuration :\n------------------\n"
            "\nAutoNeg         : Enabled"
            "\nDuplex          : Half"
            "\nLoopback        : Disabled"
            "\nAutoneg Restart : Complete"
            "\nSpeed      : 100BASE-TX"
            "\nTx/Rx Power  : Down"  // powered: the callin answered 1
            "\n\nPhy Status :\n-----------\n"
            "\nPhy Link status    : LinkUp"
            "\nAuto neg status    : Completed"
            "\nSpeed              : 10000M"
            "\nMDIX status        : ON");
  EXPECT_EQ(printer.calls, 14);

  // 2.5G alone prints as "25GBASE-T"; an isolated, looped port with the restart pending.
  kit.bus.set(p, 7, 0x0000, 0x0200);
  kit.bus.set(p, 7, 0xFFE4, 0x0001);
  kit.bus.set(p, 7, 0xFFE9, 0x0000);
  kit.bus.set(p, 7, 0x0020, 0x0080);
  kit.bus.set(p, 7, 0xFFE0, 0x4000);
  kit.bus.set(p, 7, 0xFFF0, 0x4000);
  kit.bus.set(p, kDevVendor, 0x401A, 0x8000);
  link(false, 0);
  Printer second;
  EXPECT_EQ(get(getf_show_phy, &second.req), EPHY_OK);
  EXPECT_EQ(second.text,
            "\n\nPhy Configuration :\n------------------\n"
            "\nAutoNeg         : Disabled"
            "\nDuplex          : Full"
            "\nLoopback        : Enabled"
            "\nAutoneg Restart : In progress"
            "\nSpeed      : 25GBASE-T"
            "\nTx/Rx Power  : Up"  // super isolate: the callin answered 0
            "\n\nPhy Status :\n-----------\n"
            "\nPhy Link status    : LinkDown"
            "\nAuto neg status    : Not Completed"
            "\nSpeed              : Un-Configured"
            "\nMDIX status        : OFF");

  // A request without a print function, a null request and a failed 7.FFF0 read each fail the
  // show.
  ephy_show_req no_print{nullptr};
  EXPECT_EQ(get(getf_show_phy, &no_print), EPHY_FAIL);
  EXPECT_EQ(get(getf_show_phy, nullptr), EPHY_FAIL);
  kit.bus.fail_reads(p, 7, 0xFFF0);
  Printer failing;
  EXPECT_EQ(get(getf_show_phy, &failing.req), EPHY_FAIL);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "DOM: MDIO_READ PHY_EXT_CONTROL FAILED"));
}

// The map is all 5 when the link is down or the speed is not configured. Otherwise swap bit 0
// straightens pairs 0 and 1 and bit 1 straightens pairs 2 and 3, as swap 0 gives {1,0,3,2} and
// swap 3 gives {0,1,2,3}. At speed fields 4 and 2 the value comes from the DSP tap, and a tap of
// 0x0003 also leaves all 5.
TEST_F(Bcm84888Feature, CableTestRecordsThePairMapWhileTheLinkIsUp) {
  struct Row {
    const char* what;
    bool up;
    u16 field;
    u16 swap;  // 1.0082, or the DSP tap at 1000M/100M
    std::vector<u16> map;
  } rows[] = {
      {"10G swap 0", true, 6, 0, {1, 0, 3, 2}},
      {"5G swap 1", true, 3, 1, {0, 1, 3, 2}},
      {"2.5G swap 2", true, 1, 2, {1, 0, 2, 3}},
      {"10G swap 3", true, 6, 3, {0, 1, 2, 3}},
      {"1000M tap known, bits 0", true, 4, 0x0020, {0, 1, 2, 3}},
      {"100M tap known, bits 2", true, 2, 0x0022, {0, 1, 3, 2}},
      {"1000M tap unknown", true, 4, 0x0003, {5, 5, 5, 5}},
      {"speed not configured", true, 0, 0, {5, 5, 5, 5}},
      {"link down", false, 6, 0, {5, 5, 5, 5}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    link(r.up, r.field);
    // Both sources get the same value; the speed field decides which one is read.
    kit.bus.set(p, 1, 0x0082, r.swap);
    kit.bus.set(p, 7, 0xFFF5, r.swap);
    kit.bus.set(p, kDevVendor, 0x4006, 0x0001);
    kit.bus.clear_log();
    EXPECT_EQ(set(setf_tdr_test, nullptr), EPHY_OK);
    // Starting the run sets bits 15 and 10 of 0x4006 and keeps bit 0 (0x0001 to 0x8401).
    EXPECT_EQ(kit.bus.get(p, kDevVendor, 0x4006), 0x8401) << "started";
    ephy_tdr_result result{};
    // With 0x4006 at 0, getf_tdr_result reports results instead of answering in progress, as
    // 0x0800 does below.
    kit.bus.set(p, kDevVendor, 0x4006, 0x0000);
    kit.bus.set(p, 1, 0xA896, 0x0000);
    EXPECT_EQ(get(getf_tdr_result, &result), EPHY_OK);
    std::vector<u16> map;
    for (const ephy_tdr_pair& pair : result.pair) map.push_back(static_cast<u16>(pair.remote_pair));
    EXPECT_EQ(map, r.map);
    const bool dsp = r.up && (r.field == 4 || r.field == 2);
    // The DSP window opens and closes around the tap read.
    EXPECT_EQ(kit.bus.writes_of(p, 7, 0xFFF8),
              dsp ? (std::vector<u16>{0x0007, 0x0807, 0x0007, 0x0007}) : std::vector<u16>{});
    EXPECT_EQ(kit.bus.writes_of(p, 7, 0xFFF7), dsp ? std::vector<u16>{0x0005} : std::vector<u16>{});
  }
  // A failed swap read stops the test before the run is started.
  link(true, 6);
  kit.bus.fail_reads(p, 1, 0x0082);
  kit.bus.set(p, kDevVendor, 0x4006, 0x0000);
  // The failed 1.0082 read ends the call before the run starts, so 0x4006 stays 0.
  EXPECT_EQ(set(setf_tdr_test, nullptr), EPHY_FAIL);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Gi1/0/5 Set remote pair  failed in TDR test"));
  EXPECT_EQ(kit.bus.get(p, kDevVendor, 0x4006), 0x0000);
}

// Each nibble of 1.A896 is one pair's verdict, with pair 0 in the top nibble: 0x1234 gives
// statuses 4, 6, 7 and 11 to pairs 0 to 3. Lengths from 1.A897 onward are read only for pairs with
// a nonzero status, hence 4, 0 and 1 reads.
TEST_F(Bcm84888Feature, CableResultVerdictsAndLengths) {
  struct Row {
    u16 verdicts;
    std::vector<u32> status;
    size_t length_reads;
  } rows[] = {
      {0x1234, {4, 6, 7, 11}, 4},
      {0x095F, {0, 0, 0, 0}, 0},
      {0x2090, {6, 0, 0, 0}, 1},
  };
  for (u16 i = 0; i < 4; ++i) kit.bus.set(p, 1, static_cast<u16>(0xA897 + i), static_cast<u16>(100 + i));
  for (const Row& r : rows) {
    SCOPED_TRACE(r.verdicts);
    kit.bus.set(p, 1, 0xA896, r.verdicts);
    kit.bus.clear_log();
    ephy_tdr_result result{};
    EXPECT_EQ(get(getf_tdr_result, &result), EPHY_OK);
    size_t reads = 0;
    for (u16 i = 0; i < 4; ++i) {
      const ephy_tdr_pair& pair = result.pair[i];
      EXPECT_EQ(pair.status, r.status[i]) << i;
      EXPECT_EQ(pair.length_unit, 2u);
      EXPECT_EQ(pair.accuracy, 10);
      reads += kit.bus.reads_of(p, 1, static_cast<u16>(0xA897 + i));
      if (r.status[i] != 0) {
        EXPECT_EQ(pair.length, 100 + i);
      }
    }
    EXPECT_EQ(reads, r.length_reads);
  }
  // The traces name pair 3 of 0x1234 and pairs 1 and 3 of 0x095F, whose 9 and F nibbles map to
  // status 0.
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "Gi1/0/5 getf_tdr_result pair 3 INTER SHORT"));
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "Gi1/0/5 getf_tdr_result pair 1 BUSY"));
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "Gi1/0/5 getf_tdr_result pair 3 INVALID"));

  // In progress: every status 2, nothing else touched.
  kit.bus.set(p, kDevVendor, 0x4006, 0x0800);
  ephy_tdr_result running{};
  running.pair[0].length = 55;
  running.pair[2].remote_pair = 3;
  EXPECT_EQ(get(getf_tdr_result, &running), EPHY_OK);
  for (const ephy_tdr_pair& pair : running.pair) EXPECT_EQ(pair.status, 2u);
  EXPECT_EQ(running.pair[0].length, 55);
  EXPECT_EQ(running.pair[2].remote_pair, 3u);
  EXPECT_EQ(running.pair[1].length_unit, 0u);
}

// With 1.000A at 1, energy is answered without touching 7.FFF7. At 0, 7.FFF7 is written with
// 0xAF42 and bit 7 of 7.FFF5 decides. Traces appear only when the state changes, so the four rows
// give one ON and one OFF.
TEST_F(Bcm84888Feature, LinkEnergyTracesOnlyChanges) {
  struct Row {
    u16 pma;
    u16 op_mode;
    u32 energy;
    bool expansion;
  } rows[] = {{1, 0, 1, false}, {1, 0, 1, false}, {0, 0x0080, 1, true}, {0, 0x0000, 0, true}};
  kit.bus.set(p, 7, 0xFFF7, 0xA123);
  for (const Row& r : rows) {
    kit.bus.set(p, 1, 0x000A, r.pma);
    kit.bus.set(p, 7, 0xFFF5, r.op_mode);
    kit.bus.clear_log();
    u32 energy = 9;
    EXPECT_EQ(get(getf_link_energy_status, &energy), EPHY_OK);
    EXPECT_EQ(energy, r.energy);
    EXPECT_EQ(kit.bus.writes_of(p, 7, 0xFFF7), r.expansion ? std::vector<u16>{0xAF42} : std::vector<u16>{});
    kit.bus.set(p, 7, 0xFFF7, 0xA123);
  }
  EXPECT_EQ(vtlog_count(VTLOG_DEBUG, "Gi1/0/5 getf_link_energy_status ON"), 1u);
  EXPECT_EQ(vtlog_count(VTLOG_DEBUG, "Gi1/0/5 getf_link_energy_status OFF"), 1u);
  // A failed read answers the previous state.
  kit.bus.set(p, 1, 0x000A, 1);
  kit.bus.fail_reads(p, 1, 0x000A);
  u32 energy = 9;
  EXPECT_EQ(get(getf_link_energy_status, &energy), EPHY_FAIL);
  EXPECT_EQ(energy, 0u);
}

// With the full advertisement 0x01E1 in 7.FFE4, 7.0021 at 0x0060 gives 5G (9), 0x0020 alone gives
// 2.5G (8), and 7.FFEA 0x0800 with neither gives 1G (3). With none of them the speed is left alone
// but the flag is set; a partial advertisement gives 0 and clears the flag.
TEST_F(Bcm84888Feature, ActiveMonitoringPicksThePartnersSpeed) {
  struct Row {
    const char* what;
    u16 ana;
    u16 ext_status;
    u16 gig;
    u32 speed;
    u32 flag;
  } rows[] = {
      {"5G", 0x01E1, 0x0060, 0x0800, 9, 1},
      {"2.5G", 0x01E1, 0x0020, 0x0800, 8, 1},
      {"1G", 0x01E1, 0x0000, 0x0800, 3, 1},
      {"10G only: unchanged", 0x01E1, 0x0000, 0x0000, 77, 1},
      {"not everything advertised", 0x0101, 0x0040, 0x0800, 0, 0},
  };
  kit.bus.set(p, 7, 0xFFE9, 0x0200);
  kit.bus.set(p, 7, 0x0020, 0x1180);
  ephy_active_mon mon{};
  u16 calls = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    kit.bus.set(p, 7, 0xFFE4, r.ana);
    kit.bus.set(p, 7, 0x0021, r.ext_status);
    kit.bus.set(p, 7, 0xFFEA, r.gig);
    mon.speed = 77;
    kit.bus.clear_log();
    EXPECT_EQ(set(setf_enable_active_monitoring, &mon), EPHY_OK);
    EXPECT_EQ(mon.call_count, ++calls);
    EXPECT_EQ(mon.speed, r.speed);
    EXPECT_EQ(ctx(obj)->active_monitoring, r.flag);
    EXPECT_EQ(writes(obj), 0u) << "the host acts on the speed";
  }
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "Gi1/0/5 setf_enable_active_monitoring AUTO"));

  // Reset: nothing while the flag is clear, the full advertisement otherwise.
  kit.bus.clear_log();
  EXPECT_EQ(set(setf_reset_active_monitoring, nullptr), EPHY_OK);
  EXPECT_TRUE(kit.bus.log().empty());
  // With the flag set, reset adds 0x0180 to 7.FFE4 while keeping bit 0 (0x0001 to 0x0181), writes
  // 0x0200 to 7.FFE9 and 0x1180 to 7.0020, and clears the flag.
  ctx(obj)->active_monitoring = 1;
  kit.bus.set(p, 7, 0xFFE4, 0x0001);
  kit.bus.set(p, 7, 0xFFE9, 0x0000);
  kit.bus.set(p, 7, 0x0020, 0x0000);
  EXPECT_EQ(set(setf_reset_active_monitoring, nullptr), EPHY_OK);
  EXPECT_EQ(kit.bus.get(p, 7, 0xFFE4), 0x0181);
  EXPECT_EQ(kit.bus.get(p, 7, 0xFFE9), 0x0200);
  EXPECT_EQ(kit.bus.get(p, 7, 0x0020), 0x1180);
  EXPECT_EQ(ctx(obj)->active_monitoring, 0u);
}

}  // namespace
}  // namespace bcm84888_test
