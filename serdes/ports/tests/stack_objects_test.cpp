// Stack-side port objects over the fake driver: the SLG lane group of an SLI
// MAC object, the SLI MAC's start and commands, the SIF SerDes object's
// commands and the RAC group's show.
#include <string>
#include <vector>

#include "dev_port_stack.h"
#include "platformapi.h"
#include "port_fixture.h"
#include "tev/queueing_stats.h"
#include "uicon_test.h"
#include "ztime_test.h"

namespace {

using calls_t = std::vector<std::string>;

// Adds to the port fixture a handle word whose address, not value, is given to create, so writing
// handle_word after creation changes the ASIC an existing object resolves.
class StackObjects : public PortObjects {
 protected:
  u32 handle_word = PLATFORM_ASIC_HANDLE_BASE;  // ASIC 0
  void SetUp() override {
    PortObjects::SetUp();
    uicon_test_reset();
  }
  // The lane group's answers: its PMA lane count and master MAC.
  static void lane_group(u16 lanes, u16 master = 0) {
    answer("_tev_slg_get_num_of_pma_lane", 0, [lanes](const fake_tev::call& c) { *c.out<u16>(1) = lanes; });
    answer("tev_slg_get_master_mac_id", 0, [master](const fake_tev::call& c) { *c.out<u16>(2) = master; });
  }
  // Creates and initialises an SLI MAC with serdes port 9. The lane group answers 0 lanes and the
  // given master during init, and the driver record is then cleared, so tests see only the calls
  // of the step they run.
  void* sli_mac(u32 mode, u32 pma_lane, u32 mac_port, u16 master = 0) {
    // Must be answered before init: init takes the master MAC from the lane group, as ident[0]
    // becoming 16 instead of the record's 99 shows in SliMacStartMode23FromPmaLane4.
    lane_group(0, master);
    void* obj = create(DEV_PORT_TYPE_SLI_MAC, reinterpret_cast<uintptr_t>(&handle_word));
    dev_port_sli_mac_cfg cfg{};
    cfg.mac_port = mac_port;
    cfg.port_mode = mode;
    cfg.serdes_port = 9;
    cfg.pma_lane = pma_lane;
    EXPECT_EQ(dev_port_init(obj, &cfg), DEV_PORT_OK);
    fake_tev::reset();
    return obj;
  }
  // Argument i of every recorded op call, in call order; at() throws when a call has fewer
  // arguments, so a short call fails the test instead of reading past its list.
  static std::vector<u64> arg_of(const std::string& op, size_t i) {
    std::vector<u64> out;
    for (const fake_tev::call& c : fake_tev::calls(op)) out.push_back(c.args.at(i));
    return out;
  }
};

TEST_F(StackObjects, SlgStartPerPortMode) {
  const std::string rate11 = "tev_sli_set_pma_rate", rate22 = "tev_sli_set_pma_rate_60G_2",
                    rate23 = "tev_sli_set_pma_rate_120G_4";
  // Each row pairs a port mode and PMA lane with the lane count the group answers, the expected
  // SLG mode argument, the rate call used and the PMA reset values.
  struct Row {
    u32 mode, pma_lane;
    u16 lanes;
    u64 slg_mode;
    std::string rate;
    // Mode 11 has one lane, so its per-lane reset writes 1 and the extra trailing reset writes 0;
    // modes 22 and 23 write 1 once per lane and nothing after.
    std::vector<u64> pma_resets;  // values written, in order: the FEC modes keep theirs asserted
  } rows[] = {
      {11, 5, 1, 0, rate11, {1, 0}},
      {22, 2, 2, 7, rate22, {1, 1}},
      {23, 4, 4, 10, rate23, {1, 1, 1, 1}},
  };
  for (const Row& r : rows) {
    void* obj = sli_mac(r.mode, r.pma_lane, 0);
    vtlog_clear();
    lane_group(r.lanes);
    EXPECT_EQ(dev_port_slg_start(obj), DEV_PORT_OK) << r.mode;
    calls_t want = {"tev_slg_kvrn_soft_reset", "_tev_slg_get_num_of_pma_lane", "tev_slg_lane_assert_reset"};
    // The list grows with the lane count: mode 23 with four lanes expects four PMA resets, four
    // SerDes selects and four rate calls.
    want.insert(want.end(), r.lanes, "tev_sli_pma_reset_ctrl");
    want.insert(want.end(), r.lanes, "tev_slg_serdes_select");
    want.push_back("tev_slg_config_for_port_modes");
    want.insert(want.end(), r.lanes, r.rate);
    if (r.mode == 11) want.push_back("tev_sli_pma_reset_ctrl");
    EXPECT_EQ(fake_tev::names(), want) << r.mode;
    EXPECT_EQ(arg_of("tev_sli_pma_reset_ctrl", 3), r.pma_resets) << r.mode;
    // The instance is pma_lane / 4: lanes 5, 2 and 4 give instances 1, 0 and 1.
    EXPECT_EQ(arg_of("tev_slg_lane_assert_reset", 2), std::vector<u64>{r.pma_lane / 4}) << "SLG instance";
    EXPECT_EQ(arg_of("tev_slg_lane_assert_reset", 4), std::vector<u64>{r.slg_mode}) << r.mode;
    // The comparison turns into 0 or 1: mode 11 expects FEC off (0), modes 22 and 23 expect it on
    // (1).
    EXPECT_EQ(arg_of("tev_slg_config_for_port_modes", 5), std::vector<u64>{r.mode != 11}) << "FEC";
    EXPECT_EQ(arg_of(r.rate, 2).front(), r.pma_lane);
    EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "NOTICE:SLG start DONE"));
    cleanup(obj);
  }
}

TEST_F(StackObjects, SlgStartStopsAtTheFirstFailure) {
  void* obj = sli_mac(23, 4, 0);
  lane_group(4);
  // The select calls after the skip answer status 1; start returns DEV_PORT_DRIVER_FAILED there
  // and the port-mode configuration that follows the selects is never called.
  fake_tev::skip("tev_slg_serdes_select", 1);
  answer("tev_slg_serdes_select", 1);
  EXPECT_EQ(dev_port_slg_start(obj), DEV_PORT_DRIVER_FAILED);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error:SLG serdes select Failed for port 5 asic 0 core 0, "));
  EXPECT_TRUE(fake_tev::calls("tev_slg_config_for_port_modes").empty());
  cleanup(obj);
  // Modes 16 to 20 complain twice about the mode.
  obj = sli_mac(17, 0, 0);
  vtlog_clear();
  EXPECT_EQ(dev_port_slg_start(obj), DEV_PORT_BAD_ARGUMENT);
  EXPECT_EQ(vtlog_count(VTLOG_ERROR, "Error:Failed to get SLG port mode: 17"), 2u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error:slg_start slg_port_mode err: 2"));
  cleanup(obj);
}

// Mode 8 stops with no driver call at all, and mode 16 is refused before any driver call.
TEST_F(StackObjects, SlgStopByPortMode) {
  void* idle = sli_mac(8, 0, 0);
  EXPECT_EQ(dev_port_slg_stop(idle), DEV_PORT_OK);
  EXPECT_TRUE(fake_tev::calls().empty()) << "mode 8 has nothing to stop";
  void* odd = sli_mac(16, 0, 0);
  EXPECT_EQ(dev_port_slg_stop(odd), DEV_PORT_BAD_ARGUMENT);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error:slg_stop slg_port_mode err: 2"));
  EXPECT_TRUE(fake_tev::calls().empty());

  void* obj = sli_mac(22, 6, 0);
  VirtualClock clock;
  // Two polls keep their default answer, the third writes 1 into out argument 4; the expected list
  // shows three polls and then the MAC receive-lane reset.
  fake_tev::skip("tev_slg_pcs_data_reception", 2);
  answer("tev_slg_pcs_data_reception", 0, [](const fake_tev::call& c) { *c.out<u32>(4) = 1; });
  EXPECT_EQ(dev_port_slg_stop(obj), DEV_PORT_OK);
  EXPECT_EQ(fake_tev::names(), (calls_t{"tev_slg_lane_deassert_reset", "tev_slg_pcs_data_reception",
                                        "tev_slg_pcs_data_reception", "tev_slg_pcs_data_reception",
                                        "tev_slg_mac_rx_lane_reset"}));
  // Mode 22 has FEC, so argument 5 of the deassert is 1.
  EXPECT_EQ(arg_of("tev_slg_lane_deassert_reset", 5), std::vector<u64>{1}) << "FEC on";
  EXPECT_TRUE(
      vtlog_traced(VTLOG_NOTICE, "NOTICE:SLG PCS link up: asic 0 core 0 slg 1 lane 2 mode 22 loop 98"));
  // One 100 us wait after each poll without reception: 2 × 100 = 200 on the virtual clock.
  EXPECT_EQ(clock.now(), 200u) << "100 us between polls";
  for (void* o : {idle, odd, obj}) cleanup(o);
}

TEST_F(StackObjects, SliMacStartMode23FromPmaLane4) {
  void* obj = sli_mac(23, 4, 99, 16);
  EXPECT_EQ(static_cast<dev_port_obj*>(obj)->ident[0], 16u) << "the master MAC replaces the record's";
  lane_group(4);
  EXPECT_EQ(dev_port_start(obj), DEV_PORT_OK);
  // Four lanes of mode 23 from master 16 enable MACs 16 to 19.
  EXPECT_EQ(arg_of("tev_sli_mac_control_en", 2), (std::vector<u64>{16, 17, 18, 19}));
  EXPECT_EQ(arg_of("tev_sli_set_mac_rx_wrr_weight", 3), std::vector<u64>{8});
  EXPECT_EQ(arg_of("tev_sli_set_mac_buf_ctrl4_crc_wrr_weight", 3), (std::vector<u64>{4, 5}));
  EXPECT_EQ(arg_of("tev_sli_set_mac_buf_ctrl5_crc_wrr_weight", 3), (std::vector<u64>{0, 1}));
  // The lane-group start runs inside the same dev_port_start, after the MAC set-up.
  EXPECT_EQ(fake_tev::calls("tev_slg_kvrn_soft_reset").size(), 1u) << "then the lane group";
  // A failed enable stops the start there.
  fake_tev::reset();
  // The enable after the skip answers 4: start returns DEV_PORT_BAD_ARGUMENT and names() holds
  // just the two enables, so nothing after the failed one runs; the trace names port 17, the
  // second MAC enabled.
  fake_tev::skip("tev_sli_mac_control_en", 1);
  answer("tev_sli_mac_control_en", 4);
  EXPECT_EQ(dev_port_start(obj), DEV_PORT_BAD_ARGUMENT);
  EXPECT_TRUE(
      vtlog_traced(VTLOG_ERROR, "Error:tev_sli_mac_control_en:Enable Failed for port 17 asic 0 core 0"));
  EXPECT_EQ(fake_tev::names().size(), 2u);
  cleanup(obj);
}

TEST_F(StackObjects, SliMacLinkFaultOfMac17) {
  void* obj = sli_mac(11, 0, 17);
  // Bits 34 and 35 of the 64-bit status: bit 35 set, 34 clear.
  answer("tev_sli_check_kvrn_cpe_status_VK", 0, [](const fake_tev::call& c) {
    // Word 1 holds bits 32 to 63: its low nibble 0x8 sets bit 35 (bit 3 of the word) and clears
    // bit 34 (bit 2).
    c.out<u32>(3)[0] = 0xFFFFFFFF;
    c.out<u32>(3)[1] = 0xFFFFFFF8;
  });
  u32 in[2] = {}, out = 99;
  EXPECT_EQ(command(obj, DEV_PORT_CMD_SLI_LINK_FAULT, in, &out), DEV_PORT_OK);
  // The command writes its answer into the caller's input words (2 and 0) and 0 into the output
  // word.
  EXPECT_EQ(in[0], 2u);
  EXPECT_EQ(in[1], 0u);
  EXPECT_EQ(out, 0u);
  // The record's MAC port 17 reaches the status read as argument 2.
  EXPECT_EQ(arg_of("tev_sli_check_kvrn_cpe_status_VK", 2), std::vector<u64>{17});
  cleanup(obj);
}

TEST_F(StackObjects, SliMacStatisticsInTheCallersOrder) {
  void* obj = sli_mac(11, 0, 3);
  // Driver counter i holds i + 1000, so each checked value shows its source: caller counter 59
  // holding 1002 came from driver counter 2.
  auto fill = [](const fake_tev::call& c) {
    for (u32 i = 0; i < DEV_PORT_SLI_STATS_COUNTERS; ++i) c.out<sli_port_stats>(3)->counters[i] = i + 1000;
  };
  answer("tev_qim_get_sli_port_stats", 0, fill);
  std::vector<u64> stats(DEV_PORT_SLI_STATS_COUNTERS, 7);
  // Port 0x105 is 261: the driver gets its low byte 5, while the failure trace below prints 261.
  dev_port_sli_stats_req req{{}, 0x105, stats.data()};
  u32 out = 99;
  EXPECT_EQ(command(obj, DEV_PORT_CMD_SLI_STATS, &req, &out), DEV_PORT_OK);
  EXPECT_EQ(arg_of("tev_qim_get_sli_port_stats", 2), std::vector<u64>{5}) << "low byte of the port";
  // (caller's counter, value: driver's counter + 1000; 7 where nothing is written)
  const std::pair<size_t, u64> rows[] = {{0, 1000},  {1, 1001},  {2, 1003},  {25, 1026}, {26, 1028},
                                         {34, 1036}, {35, 7},    {36, 1038}, {38, 1040}, {39, 1027},
                                         {40, 1041}, {58, 1059}, {59, 1002}, {60, 1060}, {96, 1096}};
  // Caller counters the mapping leaves alone keep the 7 the vector was filled with, as counter 35
  // shows.
  for (const auto& [i, v] : rows) EXPECT_EQ(stats[i], v) << i;
  EXPECT_EQ(out, 0u);
  // Without a record the driver is still read and the status written.
  answer("tev_qim_get_sli_port_stats", 1);
  req.stats = nullptr;
  EXPECT_EQ(command(obj, DEV_PORT_CMD_SLI_STATS, &req, &out), DEV_PORT_DRIVER_FAILED);
  EXPECT_EQ(out, DEV_PORT_DRIVER_FAILED);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error:SLI port pointers are NULL to copy stats"));
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error:SliPortStats Failed for  asic 0 core 0 lc_sup_num 261"));
  cleanup(obj);
}

TEST_F(StackObjects, SliMacOtherCodesAndMissingAsic) {
  void* obj = sli_mac(11, 0, 3);
  u32 in = 0, out = 77;
  // The test expects code 7 to return 77, the value out held, and DEV_PORT_BAD_ARGUMENT when there
  // is no output word.
  EXPECT_EQ(command(obj, 7, &in, &out), 77u) << "the caller's output word";
  EXPECT_EQ(command(obj, 7, &in, nullptr), DEV_PORT_BAD_ARGUMENT) << "no output word to answer from";
  // ASIC handle base + 5 fails the lookup for both the credits command and start, before any
  // driver call and with out left at 77.
  handle_word = PLATFORM_ASIC_HANDLE_BASE + 5;
  EXPECT_EQ(command(obj, DEV_PORT_CMD_SLI_CREDITS, &in, &out), DEV_PORT_ASIC_LOOKUP);
  EXPECT_EQ(dev_port_start(obj), DEV_PORT_ASIC_LOOKUP);
  EXPECT_TRUE(fake_tev::calls().empty());
  EXPECT_EQ(out, 77u);
  cleanup(obj);
}

TEST_F(StackObjects, SifCommands) {
  void* obj = create(DEV_PORT_TYPE_SIF);
  dev_port_sif_cfg cfg{0, 2, 0, 4, 10000000};
  ASSERT_EQ(dev_port_init(obj, &cfg), DEV_PORT_OK);
  u32 speed = 10000000, out = 55;
  // The speed command needs an input word; the trace text is matched with the log's own spelling.
  EXPECT_EQ(command(obj, DEV_PORT_CMD_SIF_SPEED, nullptr, &out), DEV_PORT_BAD_ARGUMENT) << "no input";
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "invalid arguement"));
  EXPECT_EQ(command(obj, DEV_PORT_CMD_SIF_SPEED, &speed, &out), DEV_PORT_OK);
  EXPECT_EQ(command(obj, DEV_PORT_CMD_SIF_SEQ, &speed, &out), DEV_PORT_OK);
  // Neither the speed nor the sequence command writes out, so it keeps 55.
  EXPECT_EQ(out, 55u);
  dev_port_sif_show_req show{0, 1, {}, nullptr};
  // The show with a null file name answers DEV_PORT_OK and only traces the error.
  EXPECT_EQ(command(obj, DEV_PORT_CMD_SIF_SHOW, &show), DEV_PORT_OK);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error:Display Serdes registers: filename null"));
  EXPECT_EQ(command(obj, 12, &speed), DEV_PORT_BAD_ARGUMENT);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error:dev_port_sif_command: un-supported command"));
  // A refused read (side 3) still stores its local word.
  u32 result = 0xABCD;
  dev_port_sif_reg_read read{0x10, &result};
  dev_port_sif_reg_req reg{0, 3, 0, 0, &read};
  // The read on side 3 is refused with DEV_PORT_BAD_ARGUMENT, yet result changes from 0xABCD to 0.
  EXPECT_EQ(command(obj, DEV_PORT_CMD_SIF_READ_REG, &reg), DEV_PORT_BAD_ARGUMENT);
  EXPECT_EQ(result, 0u);
  // A register access without its register argument, or a read with nowhere
  // to put the value: 2 with the error trace, no access.
  dev_port_sif_reg_read no_result{0x10, nullptr};
  const struct {
    u32 code;
    void* words;
  } refused[] = {{DEV_PORT_CMD_SIF_WRITE_REG, nullptr},
                 {DEV_PORT_CMD_SIF_READ_REG, nullptr},
                 {DEV_PORT_CMD_SIF_READ_REG, &no_result}};
  // Each row lacks its register argument or, for the last read, a place for the value; all answer
  // DEV_PORT_BAD_ARGUMENT and trace the command code.
  for (const auto& r : refused) {
    vtlog_clear();
    dev_port_sif_reg_req bare{0, 1, 0, 0, r.words};
    EXPECT_EQ(command(obj, r.code, &bare), DEV_PORT_BAD_ARGUMENT) << r.code;
    EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error:dev_port_sif_command: invalid register argument, command " +
                                              std::to_string(r.code)))
        << r.code;
  }
  cleanup(obj);
}

TEST_F(StackObjects, RacGroupShowsEveryCoreAndRac) {
  void* obj = create(DEV_PORT_TYPE_RAC_GROUP);
  // Two cores and two RAC instances: four CRC reads per show.
  answer("tev_get_asic_num_cores", 0, [](const fake_tev::call& c) { *c.out<u8>(1) = 2; });
  answer("tev_get_sif_rac_instances", 0, [](const fake_tev::call& c) { *c.out<u32>(0) = 2; });
  dev_port_rac_group_cfg cfg{1, 2, 3};
  ASSERT_EQ(dev_port_init(obj, &cfg), DEV_PORT_OK);
  // Options 0 and 2 write nothing to console 4; option 1 prints the counts.
  for (u32 option : {0u, 2u}) EXPECT_EQ(dev_port_show(obj, 4, option), DEV_PORT_OK);
  EXPECT_TRUE(uicon_lines(4).empty());
  // Core 0 RAC 1 fails: its line is missing; the count word carries over.
  answer("tev_sif_rac_data_crc_error_cnt", 0, [](const fake_tev::call& c) { *c.out<u32>(4) = 0x1F; });
  // Of the four reads only the second, core 0 RAC 1, fails, so three lines remain; the first
  // column is ASIC 3 from cfg, the second the RAC.
  answer("tev_sif_rac_data_crc_error_cnt", 1);
  EXPECT_EQ(dev_port_show(obj, 4, 1), DEV_PORT_OK);
  EXPECT_EQ(uicon_lines(4),
            (std::vector<std::string>{"3   \t0  \t0x1f", "3   \t0  \t0x1f", "3   \t1  \t0x1f"}));
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error:tev_sif_rac_data_crc_error_cnt: failed for asic:3 rac:1"));
  // A failed core count: 2, the ASIC already stored.
  void* other = create(DEV_PORT_TYPE_RAC_GROUP);
  answer("tev_get_asic_num_cores", 1);
  // The core count fails after the ASIC is stored, so init returns DEV_PORT_BAD_ARGUMENT with
  // ident[0] already 3.
  EXPECT_EQ(dev_port_init(other, &cfg), DEV_PORT_BAD_ARGUMENT);
  EXPECT_EQ(static_cast<dev_port_obj*>(other)->ident[0], 3u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error:dev_port_rac_group_init: invalid core count"));
  // dev_free releases both objects directly, since the group's cleanup frees nothing.
  for (void* o : {obj, other}) dev_free(o);  // the group's cleanup releases nothing
}

TEST_F(StackObjects, CreationOutOfMemoryAndNullObjects) {
  struct Row {
    u32 type;
    const char* no_memory;  // null: the creator traces nothing
  } rows[] = {{DEV_PORT_TYPE_SLI_SERDES, "Error:dev_port_sli_create: malloc failure, returns status 1"},
              {DEV_PORT_TYPE_SIF, "Error:dev_port_sif_create: malloc failure, returns status 1"},
              {DEV_PORT_TYPE_SLI_MAC, nullptr},
              {DEV_PORT_TYPE_RAC_GROUP, nullptr}};
  for (const Row& r : rows) {
    vtlog_clear();
    selva_test_fail_nth(1);
    void* handle = reinterpret_cast<void*>(0x77);
    const dev_port_create_req req{r.type, 0};
    // With the allocation failing, create still answers DEV_PORT_OK and leaves the 0x77 handle
    // untouched, so the status alone does not show the failure.
    EXPECT_EQ(dev_port_create(&handle, &req), DEV_PORT_OK) << r.type;
    EXPECT_EQ(handle, reinterpret_cast<void*>(0x77)) << r.type;
    // The SLI SerDes and SIF creators trace exactly one error record; the SLI MAC and RAC group
    // creators trace none.
    EXPECT_EQ(vtlog_records().size(), r.no_memory ? 1u : 0u) << vtlog_dump();
    if (r.no_memory) {
      EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, r.no_memory));
    }
  }
  // A null object: SIF, SLI and SLI MAC cleanup refuse it with DEV_PORT_BAD_ARGUMENT, the RAC
  // group's answers DEV_PORT_OK, and only the SLI MAC's trace is checked.
  EXPECT_EQ(dev_port_sif_ft.cleanup(nullptr), DEV_PORT_BAD_ARGUMENT);
  EXPECT_EQ(dev_port_sli_ft.cleanup(nullptr), DEV_PORT_BAD_ARGUMENT);
  EXPECT_EQ(dev_port_sli_mac_ft.cleanup(nullptr), DEV_PORT_BAD_ARGUMENT);
  EXPECT_EQ(dev_port_rac_group_ft.cleanup(nullptr), DEV_PORT_OK);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error:SLI MAC object is NULL - returns status = 2\n"));
}

}  // namespace
