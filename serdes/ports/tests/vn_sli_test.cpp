// The stack-link port objects of libserdes_VN over the fake driver: the SLI
// MAC object's start, re-enable and commands, the SLI SerDes object's start
// and commands.
#include <gtest/gtest.h>

#include "sli_ports_vn.h"
#include "tev/queueing_stats.h"
#include "vn_fixture.h"

namespace {

using Names = std::vector<std::string>;

// Base of both SLI fixtures: objects are made through `made`, so each one is cleaned up when its
// test ends.
class VnSli : public VnPorts {
 protected:
  u32 handle = kHandle1;
  std::vector<void*> objects;
  // Creates an object of `type`, expects its init with `cfg` to succeed, and records it so that
  // TearDown can clean it up.
  void* made(u32 type, void* cfg) {
    void* obj = create(type, reinterpret_cast<uintptr_t>(&handle));
    EXPECT_EQ(dev_port_init(obj, cfg), DEV_PORT_OK);
    objects.push_back(obj);
    return obj;
  }
  // The objects are cleaned up before the base teardown runs, because cleanup may still call into
  // the fake driver.
  void TearDown() override {
    for (void* o : objects) cleanup(o);
    VnPorts::TearDown();
  }
  // A start whose step `op` fails with `status`: its result, the calls made
  // up to and with it, and the error it traces (none when null).
  struct failing_step {
    const char* op;
    u32 status, result;
    size_t calls;
    const char* message;
  };
  // Runs one start per row on the same object. The fake driver and the log are reset first, so
  // `names()` counts only the calls of that start and the message check sees only that start's
  // trace.
  template <size_t N>
  static void expect_failures(void* obj, const failing_step (&rows)[N]) {
    for (const failing_step& r : rows) {
      fake_tev::reset();
      vtlog_clear();
      fail(r.op, r.status);
      EXPECT_EQ(dev_port_start(obj), r.result) << r.op;
      EXPECT_EQ(names().size(), r.calls) << r.op;
      if (r.message) {
        EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, r.message));
      }
    }
  }
  // The arguments of the only call of an operation.
  static std::vector<u64> args_of(const std::string& op) {
    const auto c = fake_tev::calls(op);
    EXPECT_EQ(c.size(), 1u) << op;
    return c.empty() ? std::vector<u64>{} : c[0].args;
  }
};

// ---------------------------------------------------------------------------
// SLI MAC object

class VnSliMac : public VnSli {
 protected:
  // MAC port 3 on SerDes lane 9, core 1.
  void* mac(u32 mac_port = 3) {
    // The values are chosen to show what init keeps: only the low byte of `core` (0x201 gives 1),
    // `kept_byte` cut to 0xFF, and `kept[4]` landing in `hdr.ident[6]`.
    vn::sli_mac_cfg cfg{};
    cfg.mac_port = mac_port;
    cfg.core = 0x201;
    cfg.kept[4] = 77;
    cfg.kept_byte = 0x1FF;
    cfg.serdes_port = 9;
    return made(DEV_PORT_TYPE_SLI_MAC, &cfg);
  }
  // Makes the fake local-fault check answer status 0 and write `fault` through the call's fourth
  // argument.
  static void local_fault(u8 fault) {
    answer("tev_sli_check_port_local_fault", 0, [fault](const fake_tev::call& c) { *c.out<u8>(3) = fault; });
  }
};

// A null object is refused by both init and cleanup, and each refusal traces the same error, so
// the message is counted twice.
TEST_F(VnSliMac, InitKeepsTheWordsOfTheRecord) {
  const auto& m = *static_cast<vn::sli_mac_obj*>(mac());
  EXPECT_EQ(m.hdr.ft, &dev_port_sli_mac_ft);
  EXPECT_EQ(m.mac_port(), 3u);
  EXPECT_EQ(m.core(), 1u) << "low byte";
  EXPECT_EQ(m.hdr.ident[6], 77u) << "init word 6";
  EXPECT_EQ(m.serdes_port, 9u);
  EXPECT_EQ(m.kept, 0xFFu);
  EXPECT_EQ(dev_port_sli_mac_ft.init(nullptr, nullptr), DEV_PORT_BAD_ARGUMENT);
  EXPECT_EQ(dev_port_sli_mac_ft.cleanup(nullptr), DEV_PORT_BAD_ARGUMENT);
  EXPECT_EQ(vtlog_count(VTLOG_ERROR, "Error:SLI MAC object is NULL - returns status = 2"), 2u);
}

TEST_F(VnSliMac, StartSetsRateTurnsTheMacOffAndHoldsTheLogicResets) {
  void* obj = mac();
  EXPECT_EQ(dev_port_start(obj), DEV_PORT_OK);
  // This is the order start follows when no step fails: PMA rate on the SerDes lane, receive and
  // transmit off, SIF mode, the two logic resets, then GE mode.
  EXPECT_EQ(names(), (Names{"tev_sli_set_pma_rate", "tev_sli_kvrn_mac_rx_en", "tev_sli_kvrn_mac_tx_en",
                            "tev_sli_sifcontrol_enable", "tev_sli_kvrn_tx_logic_reset",
                            "tev_sli_kvrn_rx_logic_reset", "tev_sli_kvrn_top_port_ge_mode"}));
  EXPECT_EQ(args_of("tev_sli_set_pma_rate"), (std::vector<u64>{1, 1, 9})) << "the SerDes lane";
  EXPECT_EQ(args_of("tev_sli_kvrn_mac_tx_en"), (std::vector<u64>{1, 1, 3, 0}));
  EXPECT_EQ(args_of("tev_sli_kvrn_rx_logic_reset"), (std::vector<u64>{1, 1, 3, 1}));
  EXPECT_EQ(args_of("tev_sli_kvrn_top_port_ge_mode"), (std::vector<u64>{1, 1, 3, 0}));
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "DBG:SLI MAC Start: asic 1, core 1, SerDes Port 9, MAC Port 3 \n"));
}

// The rows map driver status 4 to result 2, 0x40 to 6 and 1 to 7. A failing step is the last call
// made; for example, the receive-enable row stops after 3 calls.
TEST_F(VnSliMac, StartEndsAtTheFirstFailingStep) {
  const failing_step rows[] = {
      {"tev_sli_set_pma_rate", 4, 2, 1, "Error:Set Pma Rate: Failed for port 3 asic 1 core 1, "},
      {"tev_sli_kvrn_mac_rx_en", 0x40, 6, 3, "Error:Disable RxEn/TXEN: Failed for port 3"},
      {"tev_sli_sifcontrol_enable", 1, 7, 4, "Error:Set SLI mode for SIF Block Failed for port 3"},
      {"tev_sli_kvrn_rx_logic_reset", 4, 2, 6, "Error:Assert SLI logic reset Failed for port 3"},
      {"tev_sli_kvrn_top_port_ge_mode", 4, 2, 7, "Error:Set GE mode : Failed for port 3"},
  };
  void* obj = mac();
  expect_failures(obj, rows);
  fake_tev::reset();
  // The transmit logic reset is the only step whose failure does not end start: start still
  // answers OK.
  fail("tev_sli_kvrn_tx_logic_reset", 4);
  EXPECT_EQ(dev_port_start(obj), DEV_PORT_OK) << "the transmit reset's answer is not used";
}

// When a local fault is reported, stop returns OK after the fault check alone and makes no enable
// call.
TEST_F(VnSliMac, StopWithALocalFaultLeavesTheMacOff) {
  void* obj = mac();
  local_fault(1);
  EXPECT_EQ(dev_port_stop(obj), DEV_PORT_OK);
  EXPECT_EQ(names(), Names{"tev_sli_check_port_local_fault"});
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error:local fault , port 3 disable rx/tx"));
}

// A failure of the MAC-control step is only traced, and stop goes on. Of the later steps, the
// switch-link step's status decides the result (0x40 gives DEV_PORT_ACCESS_FLAG below).
TEST_F(VnSliMac, StopEnablesThePortAndAnswersTheSwitchLinkStepOnly) {
  void* obj = mac();
  local_fault(0);
  fail("tev_sli_mac_control_en", 4);
  EXPECT_EQ(dev_port_stop(obj), DEV_PORT_OK);
  EXPECT_EQ(names(),
            (Names{"tev_sli_check_port_local_fault", "tev_sli_mac_control_en", "tev_sli_kvrn_mac_tx_en",
                   "tev_sli_kvrn_mac_rx_en", "tev_sli_switchlink_control_tx_rx_en"}));
  EXPECT_EQ(args_of("tev_sli_kvrn_mac_rx_en"), (std::vector<u64>{1, 1, 3, 1}));
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error:Enable SliMacControl Related Field Failed for port 3 asic 1"));
  EXPECT_TRUE(
      vtlog_traced(VTLOG_ERROR, "Error:Enable  SliKvrnMacrx1portRegfile Rxen/Txen: Failed for port 3"));

  fake_tev::reset();
  fail("tev_sli_switchlink_control_tx_rx_en", 0x40);
  EXPECT_EQ(dev_port_stop(obj), DEV_PORT_ACCESS_FLAG);

  fake_tev::reset();
  // A failing fault check ends stop after one call, with DEV_PORT_DRIVER_FAILED rather than a
  // mapped driver status.
  fail("tev_sli_check_port_local_fault", 1);
  EXPECT_EQ(dev_port_stop(obj), DEV_PORT_DRIVER_FAILED);
  EXPECT_EQ(names().size(), 1u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error:Failed to get link status for asic 1 core 1, port 3"));
}

// The ASIC version is looked up before any driver call, so a failed lookup leaves the fake call
// list empty.
TEST_F(VnSliMac, StopWithoutTheAsicVersionAnswers3) {
  void* obj = mac();
  platformapi_test_fail("platform_get_asic_version", 1);
  EXPECT_EQ(dev_port_stop(obj), DEV_PORT_ASIC_LOOKUP);
  EXPECT_TRUE(fake_tev::calls().empty());
}

// The switch-link status 4 becomes DEV_PORT_BAD_ARGUMENT and is also written to the status word as
// 2.
TEST_F(VnSliMac, Command72IsTheReenable) {
  void* obj = mac();
  local_fault(0);
  fail("tev_sli_switchlink_control_tx_rx_en", 4);
  u32 word = 99;
  EXPECT_EQ(command(obj, 72, nullptr, &word), DEV_PORT_BAD_ARGUMENT);
  EXPECT_EQ(word, 2u);
  EXPECT_TRUE(
      vtlog_traced(VTLOG_DEBUG, "DBG:sli mac reenable: asic_num 1 core 1  mac_port 3, serdes_port 9 \n"));
}

// Command 102 leaves in `in` the two bits of the fault word at 2×port. For example, port 3 and
// word 0xC0 give 0xC0>>6 = 3, and port 15 and word 0x80000000 give 2. Port 16 lies past the word
// and gives 0. Driver status 0x40 gives result 6 while `in` still gets its bits.
TEST_F(VnSliMac, Command102LeavesThePortsTwoFaultBits) {
  // (MAC port, link-fault word, driver status, input word after, result)
  const struct {
    u32 mac, status_word, driver, after, result;
  } rows[] = {{3, 0xC0, 0, 3, 0},        {3, 0x30, 0, 0, 0},        {0, 0xFFFFFFF2, 0, 2, 0},
              {15, 0x80000000, 0, 2, 0}, {16, 0xFFFFFFFF, 0, 0, 0}, {3, 0x40, 0x40, 1, 6}};
  for (const auto& r : rows) {
    void* obj = mac(r.mac);
    const u32 word = r.status_word;
    answer("tev_sli_check_kvrn_cpe_status", r.driver,
           [word](const fake_tev::call& c) { *c.out<u32>(3) = word; });
    u32 in = 0, out = 99;
    EXPECT_EQ(command(obj, 102, &in, &out), r.result) << r.mac << ' ' << r.status_word;
    EXPECT_EQ(in, r.after) << r.mac << ' ' << r.status_word;
    EXPECT_EQ(out, r.result);
  }
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG,
                           "INFO:Get SliKvrnCpeStatus: asic_num 1 core 1  mac_port 3, serdes_port 9, "
                           "cpe_status c0 \n"));
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error:SliKvrnCpeStatus Failed for port 3 asic 1 core 1"));
}

TEST_F(VnSliMac, Command158SetsTheCreditCountOfTheInputsPort) {
  void* obj = mac();
  // Only the low 16 bits, 0x2345 (9029), are passed as the port. The trace reports that value in
  // decimal.
  u32 in = 0x12345;  // the first u16 is the port
  u32 out = 99;
  fail("tev_sli_set_pbc_sli_credit_count", 4);
  EXPECT_EQ(command(obj, 158, &in, &out), DEV_PORT_BAD_ARGUMENT);
  EXPECT_EQ(out, 2u);
  EXPECT_EQ(args_of("tev_sli_set_pbc_sli_credit_count"), (std::vector<u64>{1, 1, 0x2345}));
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error:PbcSliCreditCount Failed for port 9029 asic 1 core 1"));
}

TEST_F(VnSliMac, Command165Copies96CountersOfTheZeroedRecord) {
  void* obj = mac();
  // The fake checks that the record handed to the driver is zeroed, then fills 97 counters so that
  // the copy's length can be seen.
  answer("tev_qim_get_sli_port_stats", 0, [](const fake_tev::call& c) {
    EXPECT_EQ(c.record<sli_port_stats>(3).counters[5], 0u) << "zeroed before the read";
    for (u64 i = 0; i < 97; ++i) c.out<sli_port_stats>(3)->counters[i] = 1000 + i;
  });
  // Every entry starts at 7, so an entry the command does not copy keeps that value.
  std::vector<u64> stats(97, 7);
  // The index 0x305 is passed to the driver as its low byte, 5.
  dev_port_sli_stats_req req{{0, 0}, 0x305, stats.data()};
  u32 out = 99;
  EXPECT_EQ(command(obj, 165, &req, &out), DEV_PORT_OK);
  EXPECT_EQ(out, 0u);
  EXPECT_EQ(fake_tev::calls("tev_qim_get_sli_port_stats")[0].args[2], 5u) << "the index's low byte";
  EXPECT_EQ(stats[0], 1000u);
  EXPECT_EQ(stats[95], 1095u);
  EXPECT_EQ(stats[96], 7u) << "the record's last counter is not copied";
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "INFO:Get SliportStats: asic_num 1 core 1 lc_sup_num 5\n"));
}

TEST_F(VnSliMac, Command165WithoutARecordReadsAndCopiesNothing) {
  void* obj = mac();
  // With a null destination the driver read still happens once. The missing pointer is traced, and
  // the driver's status 0x40 gives result 6.
  fail("tev_qim_get_sli_port_stats", 0x40);
  dev_port_sli_stats_req req{{0, 0}, 2, nullptr};
  u32 out = 99;
  EXPECT_EQ(command(obj, 165, &req, &out), DEV_PORT_ACCESS_FLAG);
  EXPECT_EQ(out, 6u);
  EXPECT_EQ(count("tev_qim_get_sli_port_stats"), 1u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error:SLI port pointers are NULL to copy stats"));
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error:SliPortStats Failed for  asic 1 core 1 lc_sup_num 2"));
}

// The object and input checks come before any driver call. An unknown code returns the caller's
// status word unchanged, and without a status word it returns DEV_PORT_BAD_ARGUMENT.
TEST_F(VnSliMac, StatusWordAndInputAreTestedBeforeUse) {
  void* obj = mac();
  u32 word = 41;
  EXPECT_EQ(command(obj, 50, nullptr, &word), 41u) << "another code answers the caller's word";
  EXPECT_EQ(word, 41u);
  EXPECT_EQ(command(obj, 50), DEV_PORT_BAD_ARGUMENT) << "no status word";
  local_fault(1);
  EXPECT_EQ(command(obj, 72), DEV_PORT_OK) << "a command runs without a status word";
  fake_tev::reset();
  // Commands 102, 158 and 165 need input, so a null input is refused, with 2 in the status word
  // and no driver call.
  for (u32 code : {102u, 158u, 165u})
    EXPECT_EQ(command(obj, code, nullptr, &word), DEV_PORT_BAD_ARGUMENT) << code;
  EXPECT_EQ(word, 2u);
  EXPECT_TRUE(fake_tev::calls().empty());
  EXPECT_EQ(dev_port_sli_mac_ft.command(obj, nullptr), DEV_PORT_BAD_ARGUMENT);
  // A handle that resolves to no ASIC makes both command and start answer DEV_PORT_ASIC_LOOKUP.
  handle = PLATFORM_ASIC_HANDLE_BASE + 7;
  EXPECT_EQ(command(obj, 72, nullptr, &word), DEV_PORT_ASIC_LOOKUP);
  EXPECT_EQ(dev_port_start(obj), DEV_PORT_ASIC_LOOKUP);
}

// ---------------------------------------------------------------------------
// SLI SerDes object

class VnSliSerdes : public VnSli {
 protected:
  // The config carries this lane by pointer, and init refuses a null pointer.
  u32 lane = 6;
  // Lane `lane`, core 1, MAC port 4, mode 21.
  void* serdes() {
    // Init copies the config into `hdr.ident` in the order lane, core's low byte, port kind, port
    // type, speed, port mode, word9. `word6` becomes the MAC port.
    dev_port_serdes_cfg cfg{};
    cfg.port_type = 31;
    cfg.core = 0x101;
    cfg.port_kind = 33;
    cfg.word4 = 1;
    cfg.lane = &lane;
    cfg.word6 = 4;
    cfg.speed = 37;
    cfg.port_mode = 38;
    cfg.word9 = 21;
    return made(DEV_PORT_TYPE_SLI_SERDES, &cfg);
  }
};

TEST_F(VnSliSerdes, CreatorTracesAndInitKeepsTheRecordsWords) {
  const auto& s = *static_cast<vn::sli_serdes_obj*>(serdes());
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "DBG:dev_port_sli_serdes_create SUCCESS: \n"));
  EXPECT_EQ(s.hdr.ft, &dev_port_sli_serdes_ft);
  EXPECT_EQ((std::vector<u32>(s.hdr.ident, s.hdr.ident + 7)), (std::vector<u32>{6, 1, 33, 31, 37, 38, 21}));
  EXPECT_EQ(s.mac_port, 4u);
  EXPECT_EQ(s.si_override, nullptr);

  dev_port_serdes_cfg cfg{};
  // A `word4` other than 1 is refused with no error trace. A null lane is refused afterwards.
  cfg.word4 = 2;
  cfg.lane = &lane;
  void* other = create(DEV_PORT_TYPE_SLI_SERDES);
  objects.push_back(other);
  vtlog_clear();
  EXPECT_EQ(dev_port_init(other, &cfg), DEV_PORT_BAD_ARGUMENT);
  EXPECT_FALSE(vtlog_has(VTLOG_ERROR, "SLI SERDES")) << "no trace for the lane count";
  cfg.word4 = 1;
  cfg.lane = nullptr;
  EXPECT_EQ(dev_port_init(other, &cfg), DEV_PORT_BAD_ARGUMENT);
  EXPECT_EQ(dev_port_sli_serdes_ft.init(nullptr, &cfg), DEV_PORT_BAD_ARGUMENT);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error:SLI SERDES object is NULL - returns status = 2"));
  EXPECT_EQ(dev_port_sli_serdes_ft.cleanup(nullptr), DEV_PORT_BAD_ARGUMENT);
  EXPECT_TRUE(
      vtlog_traced(VTLOG_ERROR, "Error:dev_port_sli_serdes_cleanup: SLI serdes object is NULL, status 2\n"));
}

// Command 81 stores the override pointer, and start passes it unchanged as the last argument of
// channel init, after the fixed channel table.
TEST_F(VnSliSerdes, StartProgramsTheChannelAndEnablesTheLanesTransmitOutput) {
  serdes_reg_setting overrides[] = {{1, 0x5400, 0xFFFF, 7}, {0xDEADBEEF, 0, 0, 0}};
  void* obj = serdes();
  EXPECT_EQ(command(obj, 81, overrides), DEV_PORT_OK);
  EXPECT_EQ(dev_port_start(obj), DEV_PORT_OK);
  // DFE is turned off for channel init and back on, then both logic resets on the MAC port are
  // released, then transmit output on the lane's channel.
  EXPECT_EQ(names(), (Names{"tev_sli_serdes_dfe_disable", "tev_sli_channel_init_XFI",
                            "tev_sli_serdes_dfe_enable", "tev_sli_kvrn_rx_logic_reset",
                            "tev_sli_kvrn_tx_logic_reset", "tev_sli_sif_enable_serdes_txoe"}));
  EXPECT_EQ(args_of("tev_sli_channel_init_XFI"),
            (std::vector<u64>{1, 1, 6, reinterpret_cast<uintptr_t>(sliSerdesChannelSettings_10_3125G),
                              reinterpret_cast<uintptr_t>(overrides)}));
  EXPECT_EQ(args_of("tev_sli_kvrn_tx_logic_reset"), (std::vector<u64>{1, 1, 4, 0}))
      << "the MAC port, released";
  EXPECT_EQ(args_of("tev_sli_sif_enable_serdes_txoe"), (std::vector<u64>{1, 1, 10})) << "lane 6's channel";
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG,
                           "DBG:DEV PORT SLI SERDES START for asic 1, core 1, mac_port 4, serdes_port 6"));
}

TEST_F(VnSliSerdes, EachLaneEnablesItsChannelControlValue) {
  // Entry l is the channel-control value passed for lane l. Lanes 6 and 7 map to 10 and 11, and
  // lanes 8 to 11 map to 6 to 9.
  const u32 expected[] = {0, 1, 2, 3, 4, 5, 10, 11, 6, 7, 8, 9};
  void* obj = serdes();
  for (u32 l = 0; l < 12; ++l) {
    fake_tev::reset();
    static_cast<vn::sli_serdes_obj*>(obj)->hdr.ident[0] = l;
    EXPECT_EQ(dev_port_start(obj), DEV_PORT_OK);
    EXPECT_EQ(args_of("tev_sli_sif_enable_serdes_txoe").at(2), expected[l]) << l;
  }
  // Past the channel-control table: refused before the transmit output.
  fake_tev::reset();
  // Lane 12 lies past the 12-entry table and is refused with DEV_PORT_BAD_ARGUMENT, after the
  // earlier steps ran.
  static_cast<vn::sli_serdes_obj*>(obj)->hdr.ident[0] = 12;
  EXPECT_EQ(dev_port_start(obj), DEV_PORT_BAD_ARGUMENT);
  EXPECT_EQ(count("tev_sli_sif_enable_serdes_txoe"), 0u);
}

// A failed channel init still re-enables DFE, so DFE is not left off. Start then ends before
// either logic reset.
TEST_F(VnSliSerdes, FailingChannelInitStillTurnsTheDfeOnAndKeepsTheResets) {
  void* obj = serdes();
  fail("tev_sli_channel_init_XFI", 0x40);
  EXPECT_EQ(dev_port_start(obj), DEV_PORT_ACCESS_FLAG);
  EXPECT_EQ(names(),
            (Names{"tev_sli_serdes_dfe_disable", "tev_sli_channel_init_XFI", "tev_sli_serdes_dfe_enable"}));
  EXPECT_TRUE(
      vtlog_traced(VTLOG_ERROR, "Error:TEV SLI channel init failed for ASIC 1, Core 1, SerDes Port 6\n"));

  // The DFE steps' failures give result 2 with no error trace. The reset and transmit-output rows
  // trace with the MAC port and with the channel-control value 10 of lane 6.
  const failing_step rows[] = {
      {"tev_sli_serdes_dfe_disable", 4, 2, 1, nullptr},
      {"tev_sli_serdes_dfe_enable", 4, 2, 3, nullptr},
      {"tev_sli_kvrn_rx_logic_reset", 0x40, 6, 5,
       "Error:Deassert Kvrn logic reset failed for ASIC 1, Core 1, Mac Port 4\n"},
      {"tev_sli_sif_enable_serdes_txoe", 1, 7, 6,
       "Error:TEV SLI TXOE enable for ASIC 1, Core 1, SerDes Port 6, SifSerdesChlCtrlValue 10 \n"},
  };
  expect_failures(obj, rows);
}

// Start on a null object answers 1, while command on a null object answers DEV_PORT_BAD_ARGUMENT
// (2).
TEST_F(VnSliSerdes, NullObjectStartAnswers1) {
  EXPECT_EQ(dev_port_sli_serdes_ft.start(nullptr), 1u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error:SLI SERDES object is NULL"));
  EXPECT_EQ(dev_port_sli_serdes_ft.command(nullptr, nullptr), DEV_PORT_BAD_ARGUMENT);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error:SLI SERDES object is NULL - returns status = 2"));
}

// Codes 128 to 131 only trace and return 0. Unknown code 17 returns 2, and no code writes the
// status word or calls the driver.
TEST_F(VnSliSerdes, CommandsTraceTheBringUpAndLeaveTheStatusWord) {
  void* obj = serdes();
  // (code, result, message)
  const struct {
    u32 code, result;
    const char* message;
  } rows[] = {
      {128, 0, "DBG:SLI PMA Init finished for ASIC 1, Core 1, Port 6, Port_mode 21\n"},
      {129, 0, "DBG:SLI SERDES MAC Ctrl toggle finished for ASIC 1, Core 1, Port 6\n"},
      {130, 0, "DBG:Channel Enable TXOE is successfule for ASIC 1, Core 1, Port 6\n"},
      {131, 0, "DBG:Channel Enable mac is successfule for ASIC 1, Core 1, Port 6, Port_mode 21\n"},
      {17, 2, "Error:Invalid Command Code for ASIC 1, Core 1, Port 6\n"},
  };
  for (const auto& r : rows) {
    u32 word = 55;
    EXPECT_EQ(command(obj, r.code, nullptr, &word), r.result) << r.code;
    EXPECT_EQ(word, 55u) << r.code;
    EXPECT_TRUE(vtlog_traced(VTLOG_ANY, r.message));
  }
  EXPECT_TRUE(fake_tev::calls().empty());
}

// Command 81 with null clears the stored pointer, so the next start passes 0 as channel init's
// override argument.
TEST_F(VnSliSerdes, Command81WithNullClearsTheOverride) {
  serdes_reg_setting overrides[] = {{0xDEADBEEF, 0, 0, 0}};
  void* obj = serdes();
  EXPECT_EQ(command(obj, 81, overrides), DEV_PORT_OK);
  EXPECT_EQ(static_cast<vn::sli_serdes_obj*>(obj)->si_override, overrides);
  EXPECT_EQ(command(obj, 81, nullptr), DEV_PORT_OK);
  EXPECT_EQ(dev_port_start(obj), DEV_PORT_OK);
  EXPECT_EQ(args_of("tev_sli_channel_init_XFI").at(4), 0u);
}

// The table's end marker sits at entry 34, and no earlier entry holds it. Seven entries carry a
// key other than `vn::kFixedEntry`.
TEST_F(VnSliSerdes, ChannelTableEndsAfter34Entries) {
  EXPECT_EQ(sliSerdesChannelSettings_10_3125G[34].regIdOff, vn::kTableEnd);
  for (u32 i = 0; i < 34; ++i) EXPECT_NE(sliSerdesChannelSettings_10_3125G[i].regIdOff, vn::kTableEnd) << i;
  // The override keys the host may replace.
  std::vector<u32> keyed;
  for (u32 i = 0; i < 34; ++i)
    if (sliSerdesChannelSettings_10_3125G[i].key != vn::kFixedEntry) keyed.push_back(i);
  EXPECT_EQ(keyed, (std::vector<u32>{2, 3, 4, 5, 7, 12, 25}));
}

}  // namespace
