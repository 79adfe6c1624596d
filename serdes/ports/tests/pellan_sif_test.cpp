// The ORVEN stack-interface SerDes over the fake driver, pellan register
// spaces behind the windows and a virtual clock: the SIF configuration
// command and its bring-up, the stack-interface hard reset and the SIF
// object's command slot.
#include "pellan_sif.h"

#include <algorithm>
#include <filesystem>

#include "dev_port_orven_sif.h"
#include "dev_port_stack.h"
#include "pellan_fixture.h"
#include "pellan_windows.h"
#include "platformapi.h"
#include "platformapi_test.h"

namespace {

// Module number under which the window model files SIF accesses; sif_writes, peek and poke below
// all key on it, so a write that went through the NIF window would show up as a mismatch here.
constexpr u32 kSif = PELLAN_SIF;

class PellanSif : public Pellan {
 protected:
  void SetUp() override {
    Pellan::SetUp();
    pellanwin::clear();
    platformapi_test_reset();
  }
  void TearDown() override {
    // TheCommonHardResetReachesThisOne points asic_handle at a local array; it is nulled here so
    // no later case sees a pointer into a finished test's stack.
    asic_handle = nullptr;
    pellanwin::clear();
    platformapi_test_reset();
    Pellan::TearDown();
  }
  // Calls the configuration entry point directly, without a SIF object; the status word is a local
  // that is thrown away, so only the returned result is checked.
  static u32 configure(u8 asic) {
    dev_port_sif_serdes_req in{0, &asic};
    u32 status = 0;
    dev_port_cmd_req req{DEV_PORT_CMD_SIF_SERDES_CONFIG, &in, &status};
    return dev_port_sif_config_serdes(&req);
  }
  // The reading 3 sets the ready bits of quad 0 and quad 1, so the bring-up treats both quads as
  // running; the poll test below shows that with 1 only quad 0 counts.
  static void quads_ready() { reads("tev_sif_serdes_get_cm0_state_chng_rdy_all_quad", 3); }
  // The masks written to all 24 PMA channels (channel 255), transmit and
  // receive, in order.
  static std::vector<std::pair<std::string, u32>> pma_pulses() {
    std::vector<std::pair<std::string, u32>> out;
    for (const fake_tev::call& c : fake_tev::calls())
      if (c.name == "tev_sif_serdes_pma_tx_reset" || c.name == "tev_sif_serdes_pma_rx_reset") {
        // Every pulse must target channel 255, all channels, and argument 4 must be 1; the mask is
        // taken from what argument 3 recorded.
        EXPECT_EQ(c.args[2], 255u);
        EXPECT_EQ(c.args[4], 1u);
        out.emplace_back(c.name, c.record<u32>(3));
      }
    return out;
  }
};

// What the lanes of a running SIF get: bit 7 of 0x26D0, then the SI table.
std::vector<std::tuple<u32, u32, u32>> expected_lane_writes() {
  // Two quads of four lanes with a lane stride of 0x800, four writes per lane and 32 in all; for
  // example quad 1 lane 3 gets 0x26D0 + 3 × 0x800 = 0x3ED0. The order matters because the vectors
  // are compared whole.
  std::vector<std::tuple<u32, u32, u32>> out;
  for (u32 q = 0; q < 2; ++q)
    for (u32 l = 0; l < 4; ++l) {
      out.emplace_back(q, 0x26D0 + l * 0x800, 0x80);
      out.emplace_back(q, 0x23A6 + l * 0x800, 6);
      out.emplace_back(q, 0x23A4 + l * 0x800, 0);
      out.emplace_back(q, 0x23A2 + l * 0x800, 0);
    }
  return out;
}
std::vector<std::tuple<u32, u32, u32>> sif_writes() {
  // Keeps only the window's writes, as (quad, offset, value), and flags any write that went to
  // another module.
  std::vector<std::tuple<u32, u32, u32>> out;
  for (const pellanwin::access& a : pellanwin::writes()) {
    EXPECT_EQ(a.module, kSif);
    out.emplace_back(a.quad, a.offset, a.value);
  }
  return out;
}

TEST_F(PellanSif, RunningQuadsGetNoFirmwareNorResetsYetEveryLaneIsSetUp) {
  quads_ready();
  std::vector<u64> pulses;
  // One scripted answer for each transmit reset call, the hold and the release, and each records
  // the virtual time so the gap between them can be measured.
  for (int i = 0; i < 2; ++i)
    answer("tev_sif_serdes_pma_tx_reset", 0, [&](const fake_tev::call&) { pulses.push_back(clock.now()); });
  EXPECT_EQ(configure(0), 0u) << vtlog_dump();
  for (const char* op : {"tev_sif_serdes_set_pmld_mode", "tev_sif_serdes_set_pmld_data",
                         "tev_sif_serdes_register_reset", "tev_sif_serdes_phy_core_reset_all_quad",
                         "tev_sif_serdes_set_cpu_reset_i_all_quad", "tev_sif_serdes_common_apb_reset"})
    EXPECT_TRUE(fake_tev::calls(op).empty()) << op;
  EXPECT_EQ(sif_writes(), expected_lane_writes());
  const auto released = fake_tev::calls("tev_sif_serdes_set_ln_rst_n_all_lane");
  ASSERT_EQ(released.size(), 1u);
  // 0xFF releases all eight lanes, four on each of the two quads.
  EXPECT_EQ(released[0].args[3], 0xFFu);
  // Five reads of lane receive-ready: nothing ever answers ready, yet the configuration still
  // returns 0 after waiting.
  EXPECT_EQ(fake_tev::calls("tev_sif_serdes_get_ln_rx_rdy_all_lane").size(), 5u) << "waited, not ready";
  // All channels held for 5 ms, then released.
  const std::vector<std::pair<std::string, u32>> held_then_released = {
      {"tev_sif_serdes_pma_tx_reset", 0xFFFFFF},
      {"tev_sif_serdes_pma_rx_reset", 0xFFFFFF},
      {"tev_sif_serdes_pma_tx_reset", 0},
      {"tev_sif_serdes_pma_rx_reset", 0}};
  EXPECT_EQ(pma_pulses(), held_then_released);
  ASSERT_EQ(pulses.size(), 2u);
  // The clock counts microseconds, so 5000 is the 5 ms hold between the two pulses.
  EXPECT_EQ(pulses[1] - pulses[0], 5000u);
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "SERDES PROGRAMMING COMPLETED for ASIC 0"));
}

TEST_F(PellanSif, QuadPollSaysReadyOnlyWhenBothQuadsAre) {
  // With reading 1 only quad 0 is ready, so the poll answers 0 and logs quad 1 as not set.
  reads("tev_sif_serdes_get_cm0_state_chng_rdy_all_quad", 1);
  u32 ready = 0;
  EXPECT_EQ(pellan_orven_serdes_get_quad_cm0_state_chng_rdy_status(0, kSif, &ready), 0u);
  EXPECT_EQ(ready, 0u);
  EXPECT_TRUE(
      vtlog_traced(VTLOG_NOTICE, "NOTICE:Serdes sif init: asic_num 0 quad 1 cm0_state_chng_rdy not set"));
}

TEST_F(PellanSif, StoppedQuadsAreResetAndLoadedBeforeTheirCpusRun) {
  // Without quads_ready the quads read as stopped, which takes the reset-and-download path; the
  // hex words 12 and 34 reach the driver as 18 and 52.
  root.write_file(kFirmware, "12 34\n");
  EXPECT_EQ(configure(0), 0u) << vtlog_dump();
  const Calls calls = calls_after_tla("tev_sif_serdes_");
  // Position of the first call whose name and argument match the string; the comparisons below
  // check their order.
  const auto at = [&](const std::string& c) {
    return std::find(calls.begin(), calls.end(), c) - calls.begin();
  };
  // The CPUs are held and the transmitters enabled before the first data word, the last data word
  // goes before the CPUs are released, and that release comes before the lanes are released.
  EXPECT_LT(at("tev_sif_serdes_set_cpu_reset_i_all_quad 1"), at("tev_sif_serdes_set_pmld_data 18"));
  EXPECT_LT(at("tev_sif_serdes_set_ln_ctrl_tx_en_all_lane 255"), at("tev_sif_serdes_set_pmld_data 18"));
  EXPECT_LT(at("tev_sif_serdes_set_pmld_data 52"), at("tev_sif_serdes_set_cpu_reset_i_all_quad 0"));
  EXPECT_LT(at("tev_sif_serdes_set_cpu_reset_i_all_quad 0"), at("tev_sif_serdes_set_ln_rst_n_all_lane 255"));
  EXPECT_EQ(sif_writes(), expected_lane_writes());
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "NOTICE:Success Pellans sif fw downloaded asic:0"));
  EXPECT_TRUE(
      vtlog_traced(VTLOG_ERROR, "Error:SIF: Pellans serdes init for asic 0 core 0 sucessful, status 0"));
  // The CPUs get a second to start before the second readiness poll.
  EXPECT_GE(clock.slept_us(), 1000000u);
}

// A SIF the configuration could not bring up or reset is answered with the
// failure (the command still pulses the PMA resets); once the fault is
// cleared the next configuration downloads and answers 0.
TEST_F(PellanSif, LocalFailuresAreAnsweredAndTriedAgain) {
  // result is not the driver status passed through: status 4 and a missing file give 2, and 0x40
  // gives 6. held means the common APB reset is never reached.
  struct Row {
    const char* what;
    const char* failing;  // a driver call that fails, or none
    u32 status;
    bool no_file;
    u32 result;
    bool held;  // the quad CPUs stay held
  };
  const Row rows[] = {{"missing firmware file", nullptr, 0, true, 2, true},
                      {"quad download", "tev_sif_serdes_set_pmld_data", 4, false, 2, true},
                      {"register access", "tev_sif_serdes_set_pmld_mode", 0x40, false, 6, true},
                      {"PMA reset write", "tev_sif_serdes_pma_rx_reset", 0x40, false, 6, false}};
  // Each row starts fresh, injects its fault, then configures again without the fault to show the
  // failure left the SIF marked as not running.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    fresh();
    pellanwin::clear();
    if (r.failing) answer(r.failing, r.status);
    if (r.no_file)
      std::filesystem::remove(root.path(kFirmware));
    else
      root.write_file(kFirmware, "12 34\n");
    EXPECT_EQ(configure(0), r.result) << vtlog_dump();
    // In the last row the download has finished and the CPUs are released before the receive PMA
    // reset fails, yet the answer is still 6.
    EXPECT_EQ(fake_tev::calls("tev_sif_serdes_common_apb_reset").empty(), r.held);
    // All four PMA pulses are issued even after a failure.
    EXPECT_EQ(pma_pulses().size(), 4u) << "the command goes on";
    EXPECT_EQ(vtlog_traced(VTLOG_ERROR, "Error:SIF: Pellan FW download FAILED for asic 0"), r.held);
    EXPECT_EQ(vtlog_traced(VTLOG_ERROR, "Error:Pellans sif fw dwld: fw file read failed"), r.no_file);
    // Drops the scripted failure and the call log, so the retry's counts start from zero.
    fake_tev::reset();
    root.write_file(kFirmware, "12 34\n");
    EXPECT_EQ(configure(0), 0u) << vtlog_dump();
    // Both words are downloaded again, so the failed attempt did not count as a load.
    EXPECT_EQ(fake_tev::calls("tev_sif_serdes_set_pmld_data").size(), 2u);
    EXPECT_FALSE(fake_tev::calls("tev_sif_serdes_common_apb_reset").empty());
  }
}

TEST_F(PellanSif, RunningSifIsAnsweredByTheReceiveValidWait) {
  quads_ready();
  // 0x40 is 64, the ecode the trace reports; the answer is the access flag, not the raw status.
  answer("tev_sif_serdes_get_ln_stat_rxvalid_all_lane", 0x40);
  EXPECT_EQ(configure(0), u32{DEV_PORT_ACCESS_FLAG}) << "the receive-valid wait's status";
  EXPECT_EQ(pma_pulses().size(), 4u);
  EXPECT_FALSE(vtlog_traced(VTLOG_ERROR, "vendor init failed"));
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error:SIF Failed to obtain serdes status for ASIC 0 ecode 64"));
}

TEST_F(PellanSif, ConfigurationWithoutRequestOrAsicTouchesNothing) {
  // A null request, and then a request whose ASIC pointer is null, are both refused before any
  // driver or window access.
  EXPECT_EQ(dev_port_sif_config_serdes(nullptr), u32{DEV_PORT_BAD_ARGUMENT});
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error:dev_port_sif_config_serdes: invalid parameter, op "));
  dev_port_sif_serdes_req in{0, nullptr};
  dev_port_cmd_req req{DEV_PORT_CMD_SIF_SERDES_CONFIG, &in, nullptr};
  EXPECT_EQ(dev_port_sif_config_serdes(&req), u32{DEV_PORT_BAD_ARGUMENT});
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "serdes update arg paramater invalid"));
  EXPECT_TRUE(fake_tev::calls().empty());
  EXPECT_TRUE(pellanwin::accesses().empty());
}

// ---------------------------------------------------------------------------
// Hard reset

constexpr u32 kHandle = PLATFORM_ASIC_HANDLE_BASE;

TEST_F(PellanSif, HardResetWritesTheFourStepsInOrder) {
  // The base handle resolves to ASIC 0, as the trace shows; the first three arguments of every
  // step are zero.
  EXPECT_EQ(dev_asic_sif_mac_hard_reset(kHandle, 1), 0u);
  EXPECT_EQ(fake_tev::names(),
            (std::vector<std::string>{"tev_sif_set_ds_generation_mode", "tev_sif_set_eco_config",
                                      "tev_sif_set_timing_control", "tev_sif_set_enhanced_feature_config"}));
  EXPECT_EQ(fake_tev::calls()[0].args, (std::vector<u64>{0, 0, 0}));
  EXPECT_EQ(fake_tev::calls()[1].args, (std::vector<u64>{0, 0, 0, 0x199F7FF2803EA2F1ull, 0x1FFFFF}));
  EXPECT_EQ(fake_tev::calls()[2].args, (std::vector<u64>{0, 0, 0, 0x3A, 0x3A, 0x3A, 0x3A, 0x3A}));
  EXPECT_EQ(fake_tev::calls()[3].args, (std::vector<u64>{0, 0, 0, 0x300000000000ull}));
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "SIF SERDES PROGRAMMING STARTED for ASIC 0"));
}

// Only a timing-control failure changes the answer, to the access flag; the other failures are
// only traced. Every row still runs all four steps.
TEST_F(PellanSif, HardResetAnswersOnlyItsTimingStep) {
  struct Row {
    const char* failing;
    u32 status, result;
    const char* trace;
  };
  const Row rows[] = {
      {"tev_sif_set_enhanced_feature_config", 0x40, 0,
       "Error:SIF set enhanced feature config failed for ASIC 0, status 64"},
      {"tev_sif_set_ds_generation_mode", 4, 0,
       "Error:SIF set DS generation mode failed for ASIC 0, status 4"},
      {"tev_sif_set_eco_config", 4, 0, "Error:SIF set eco config failed for ASIC 0, status 4"},
      {"tev_sif_set_timing_control", 0x40, DEV_PORT_ACCESS_FLAG,
       "Error:SIF set timing control failed for ASIC 0, status 64"},
  };
  for (const Row& r : rows) {
    fresh();
    answer(r.failing, r.status);
    EXPECT_EQ(dev_asic_sif_mac_hard_reset(kHandle, 0), r.result) << r.failing;
    EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, r.trace)) << r.failing;
    EXPECT_EQ(fake_tev::calls().size(), 4u) << "every step runs";
  }
  fresh();
  // A handle that is not a known ASIC is refused with the lookup error before any driver call.
  EXPECT_EQ(dev_asic_sif_mac_hard_reset(0x1234, 1), u32{DEV_PORT_ASIC_LOOKUP});
  EXPECT_TRUE(fake_tev::calls().empty());
}

TEST_F(PellanSif, TheCommonHardResetReachesThisOne) {
  u32 handles[1] = {kHandle};
  // The common reset finds the handle of ASIC 0 through asic_handle, which TearDown clears again.
  asic_handle = handles;
  EXPECT_EQ(zmra_serdes_sif_hard_reset(0), 0);
  // The common reset runs the four hard-reset steps but holds no PMA channel.
  EXPECT_TRUE(fake_tev::calls("tev_sif_serdes_pma_tx_reset").empty()) << "no channel held";
  ASSERT_EQ(fake_tev::calls("tev_sif_set_timing_control").size(), 1u);
  EXPECT_EQ(fake_tev::calls("tev_sif_set_timing_control")[0].args[3], 0x3Au);
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "DBG:SIF hard reset done for asic 0 status 0"));
}

// ---------------------------------------------------------------------------
// The SIF object's command slot

class SifCommand : public PellanSif {
 protected:
  void SetUp() override {
    PellanSif::SetUp();
    const dev_port_create_req req{DEV_PORT_TYPE_SIF, 0};
    // The object is created and initialised, then the fake log and the traces are cleared, so each
    // case sees only its own commands.
    ASSERT_EQ(dev_port_create(&obj, &req), 0u);
    ASSERT_NE(obj, nullptr);
    dev_port_sif_cfg cfg{0, 0, 0, 4, 10000000};
    ASSERT_EQ(dev_port_init(obj, &cfg), 0u);
    fake_tev::reset();
    vtlog_clear();
  }
  void TearDown() override {
    // Cleanup runs only for an object that exists, and before the base teardown wipes the fakes.
    if (obj) dev_port_cleanup(&obj);
    PellanSif::TearDown();
  }
  u32 send(u32 code, void* input) {
    // The fixture's status word is passed as the output, so cases can check that it is never
    // written.
    dev_port_cmd_req req{code, input, &status};
    return dev_port_sif_command(obj, &req);
  }
  void* obj = nullptr;
  // Sentinel value: any write to the status word would change it.
  u32 status = 0xA5A5;
};

TEST_F(SifCommand, CodesWithoutATargetAnswerWithoutAccess) {
  struct Row {
    u32 code, result;
    const char* trace;
  };
  // Codes 3 and 6 answer 0 silently. Codes 176 and 189 trace an error about their missing input
  // but still answer 0. Code 177 is refused with 2.
  const Row rows[] = {{3, 0, nullptr},
                      {6, 0, nullptr},
                      {176, 0, "Error:Display Serdes registers: filename null"},
                      {189, 0, "Error:Display Serdes SI value: Invalid input parameter"},
                      {177, 2, "Error:dev_port_sif_command: un-supported command"}};
  for (const Row& r : rows) {
    vtlog_clear();
    dev_port_sif_cmd_arg arg{0, 1, 0, 0, nullptr};
    EXPECT_EQ(send(r.code, &arg), r.result) << r.code;
    if (r.trace) {
      EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, r.trace)) << r.code;
    }
  }
  // A null input, a null object and a null request are each refused with the bad-argument code.
  EXPECT_EQ(send(3, nullptr), u32{DEV_PORT_BAD_ARGUMENT});
  dev_port_cmd_req req{3, &status, &status};
  EXPECT_EQ(dev_port_sif_command(nullptr, &req), u32{DEV_PORT_BAD_ARGUMENT});
  EXPECT_EQ(dev_port_sif_command(obj, nullptr), u32{DEV_PORT_BAD_ARGUMENT});
  EXPECT_EQ(status, 0xA5A5u) << "the status word is never written";
  EXPECT_TRUE(pellanwin::accesses().empty());
  EXPECT_TRUE(fake_tev::calls().empty());
}

TEST_F(SifCommand, RegisterCommandsAddressTheStackPortsLane) {
  u32 value = 0x15;
  dev_port_serdes_reg_arg reg{0x23A6, &value};
  dev_port_sif_cmd_arg arg{0, 2, 3, 0, &reg};
  EXPECT_EQ(send(DEV_PORT_CMD_SIF_WRITE_REG, &arg), 0u);
  // Lands on quad 1 at 0x23A6 + 3 × 0x800 = 0x3BA6, the same lane stride the bring-up uses.
  EXPECT_EQ(pellanwin::peek(kSif, 1, 0x3BA6), 0x15u);
  pellanwin::poke(kSif, 1, 0x3BA6, 0x77);
  EXPECT_EQ(send(DEV_PORT_CMD_SIF_READ_REG, &arg), 0u);
  EXPECT_EQ(value, 0x77u);
  reg.value = nullptr;
  // A read with no place to put the value is refused and touches nothing.
  EXPECT_EQ(send(DEV_PORT_CMD_SIF_READ_REG, &arg), u32{DEV_PORT_BAD_ARGUMENT});
  EXPECT_EQ(status, 0xA5A5u);
}

TEST_F(SifCommand, ConfigurationAndSiValuesGoThroughThePellanSerdes) {
  quads_ready();
  u8 asic = 0;
  dev_port_sif_serdes_req in{0, &asic};
  EXPECT_EQ(send(DEV_PORT_CMD_SIF_SERDES_CONFIG, &in), 0u);
  EXPECT_EQ(sif_writes(), expected_lane_writes());
  // Room for 24 words; only the first two are checked, the offset and the value read from quad 1.
  u32 si[24] = {};
  dev_port_sif_cmd_arg arg{0, 2, 0, 0, si};
  EXPECT_EQ(send(DEV_PORT_CMD_SIF_SI_VALUES, &arg), 0u);
  EXPECT_EQ(si[0], 0x23A6u);
  EXPECT_EQ(si[1], 6u) << "the value the bring-up wrote on quad 1";
}

}  // namespace
