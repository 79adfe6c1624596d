// The pellan SerDes core over the fake driver: the firmware file and its
// parse, the register windows, the reset lines and the readiness polls.
#include <filesystem>

#include "pellan_fixture.h"

namespace {

// A firmware file's text and the bytes its parse is expected to give.
struct FirmwareRow {
  const char* file;
  std::vector<u8> bytes;
};

TEST_F(Pellan, FirmwareLinesGiveTheirBytes) {
  const FirmwareRow rows[] = {
      {"12 34 56\n", {0x12, 0x34, 0x56}},
      {"123456\n", {0x12, 0x45}},  // digits 3 and 6 complete the bytes unseen
      {"@0100\n12 ab\n", {0x12, 0xAB}},
      {"\n12 34\n", {0x12, 0x34}},
      {"12 34\n56", {0x12, 0x34}},  // no final line feed: the last byte is dropped
      {"", {}},
      {"1\n2 3\n", {0x23}},  // each line starts a byte of its own; blanks between digits are skipped
  };
  for (const FirmwareRow& row : rows) {
    fresh();
    root.write_file(kFirmware, row.file);
    // size and stream start at values that the read must overwrite.
    u32 size = 99;
    u8* stream = nullptr;
    ASSERT_EQ(pellan_serdes_read_firmware(&size, &stream), 0) << row.file;
    EXPECT_EQ(std::vector<u8>(stream, stream + size), row.bytes) << row.file;
    // The read-once flag is set after every successful parse, including the empty file.
    EXPECT_EQ(pellan_serdes_fw_read, 1u);
  }
}

TEST_F(Pellan, FirmwareIsReadOncePerProcess) {
  root.write_file(kFirmware, "12 34\n");
  u32 size = 0;
  u8* first = nullptr;
  ASSERT_EQ(pellan_serdes_read_firmware(&size, &first), 0);
  // With the file gone, the cached buffer is still returned: the same pointer and the same 2
  // bytes.
  std::filesystem::remove(root.path(kFirmware));
  u8* again = nullptr;
  EXPECT_EQ(pellan_serdes_read_firmware(&size, &again), 0);
  EXPECT_EQ(again, first);
  EXPECT_EQ(size, 2u);
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "Pellan fw file already read"));
}

TEST_F(Pellan, MissingFirmwareIsTriedAgain) {
  setenv("SW_TARVO_BASE", "/base", 1);
  u32 size = 0;
  u8* stream = nullptr;
  // The path is SW_TARVO_BASE followed by the firmware name. A missing file answers -1 and leaves
  // the flag at 0, so a later call reads again.
  EXPECT_EQ(pellan_serdes_read_firmware(&size, &stream), -1);
  EXPECT_TRUE(vtlog_traced(
      VTLOG_ERROR, "Error:Serdes fw file not found at /base/usr/lykos/conf/Pellans_X11c_fw_orven.verilog"));
  EXPECT_EQ(pellan_serdes_fw_read, 0u);
  root.write_file(std::string("/base") + kFirmware, "ab\n");
  EXPECT_EQ(pellan_serdes_read_firmware(&size, &stream), 0);
  EXPECT_EQ(size, 1u);
  EXPECT_EQ(stream[0], 0xAB);
}

// A tools base too long for the path buffer is not cut to another file's
// name: the firmware counts as missing.
TEST_F(Pellan, FirmwareUnderAnOverLongBaseIsMissing) {
  // A 241-character base overflows the path buffer. A file is placed at the cut-off path to prove
  // it is not opened.
  const std::string base = "/" + std::string(240, 'b');
  root.write_file(base + "/usr/lykos/con", "ab\n");  // the path cut to its buffer
  setenv("SW_TARVO_BASE", base.c_str(), 1);
  u32 size = 0;
  u8* stream = nullptr;
  EXPECT_EQ(pellan_serdes_read_firmware(&size, &stream), -1);
  EXPECT_EQ(pellan_serdes_fw_read, 0u);
}

TEST_F(Pellan, FirmwareAllocationFailureIsTriedAgain) {
  root.write_file(kFirmware, "12\n");
  // This fails one allocation under the BYTE tag. The first read answers -1, and the retry
  // succeeds.
  selva_test_fail_tag("BYTE", 1);
  u32 size = 0;
  u8* stream = nullptr;
  EXPECT_EQ(pellan_serdes_read_firmware(&size, &stream), -1);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error:Malloc failure for firmware"));
  EXPECT_EQ(pellan_serdes_read_firmware(&size, &stream), 0);
}

// The address word carries the quad above a 15-bit offset: 2 << 15 | 0x26D0 = 0x126D0. The driver
// call's first argument is the ASIC, 1.
TEST_F(Pellan, WindowWritesTheAddressWordThenTheData) {
  EXPECT_EQ(pellans_reg_write(PELLAN_NIF, 1, 0, 2, 0x26D0, 0x55), 0u);
  EXPECT_EQ(nif_window_writes(), (std::vector<std::pair<u32, u32>>{{0x126D0, 0x55}}));
  EXPECT_EQ(fake_tev::calls().at(0).args.at(0), 1u);
  // Offsets keep 15 bits; the SIF window has its own registers.
  fake_tev::reset();
  u32 v = 7;
  reads("tev_read_SifSerdesAccCtlReg", 0x1234);
  EXPECT_EQ(pellans_reg_read(PELLAN_SIF, 0, 0, 1, 0xF8001, &v), 0u);
  EXPECT_EQ(v, 0x1234u);
  ASSERT_EQ(fake_tev::calls().size(), 2u);
  EXPECT_EQ(fake_tev::calls()[0].name, "tev_write_SifSerdesAccAddrReg");
  // SIF offset 0xF8001 keeps its low 15 bits, 0x0001, and quad 1 adds 0x8000, giving 0x8001.
  EXPECT_EQ(fake_tev::calls()[0].args[2], 0x8001u);
}

TEST_F(Pellan, FailedAddressStepReachesNoData) {
  answer("tev_write_NifSerdesAccAddrReg", 2);
  // A failed address write stops both the write and the read before their data step. The read's
  // output keeps 7.
  EXPECT_EQ(pellans_reg_write(PELLAN_NIF, 0, 0, 0, 0x10, 1), 2u);
  answer("tev_write_NifSerdesAccAddrReg", 2);
  u32 v = 7;
  EXPECT_EQ(pellans_reg_read(PELLAN_NIF, 0, 0, 0, 0x10, &v), 2u);
  EXPECT_EQ(v, 7u);
  EXPECT_EQ(fake_tev::names(),
            (std::vector<std::string>{"tev_write_NifSerdesAccAddrReg", "tev_write_NifSerdesAccAddrReg"}));
  EXPECT_TRUE(vtlog_traced(
      VTLOG_ERROR, "Error:Pellans nif_reg_write: failed loading address, asic 0 core 0, quad 0, reg 10"));
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error: Pellan nif_reg_read: failed loading address"));
}

TEST_F(Pellan, QuadsBeyondTheInterfaceAndOtherModulesReachNothing) {
  u32 v = 7;
  // NIF has quads 0 to 2 and SIF has 0 to 1. Beyond those, the call answers invalid-parameter
  // before any driver call.
  EXPECT_EQ(pellans_reg_write(PELLAN_NIF, 0, 0, 3, 0x10, 1), u32{ERR_ASIC_SW_INVALID_PARAM});
  EXPECT_EQ(pellans_reg_read(PELLAN_SIF, 0, 0, 2, 0x10, &v), u32{ERR_ASIC_SW_INVALID_PARAM});
  EXPECT_EQ(v, 7u);
  // A module other than NIF or SIF answers 0 and reads 0 without touching the driver.
  EXPECT_EQ(pellans_reg_write(2, 0, 0, 0, 0x10, 1), 0u);
  EXPECT_EQ(pellans_reg_read(2, 0, 0, 0, 0x10, &v), 0u);
  EXPECT_EQ(v, 0u);
  EXPECT_TRUE(fake_tev::calls().empty());
}

TEST_F(Pellan, ModifyWritesTheMaskedValueOnlyAfterARead) {
  reads("tev_read_NifSerdesAccCtlReg", 0x1FF0F);
  // The read is 0x1FF0F and both the mask and the value are 0x100F0. The written data is 0x0FFFF:
  // the masked bits set, within 16 bits.
  EXPECT_EQ(pellan_serdes_reg_modify(PELLAN_NIF, 0, 0, 1, 0x26D0, 0x100F0, 0x100F0), 0u);
  EXPECT_EQ(nif_window_writes(), (std::vector<std::pair<u32, u32>>{{0x8000 | 0x26D0, 0x0FFFF}}));
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "Pellan Serdes Reg Modify addess is 26d0 and value is ffff"));
  fake_tev::reset();
  reads("tev_read_NifSerdesAccCtlReg", 0, 0x40);
  // A read that fails with 0x40 returns 0x40 and writes nothing back.
  EXPECT_EQ(pellan_serdes_reg_modify(PELLAN_NIF, 0, 0, 1, 0x26D0, 0x80, 0x80), 0x40u);
  EXPECT_TRUE(nif_window_writes().empty()) << "a failed read is not written back over";
}

TEST_F(Pellan, QuadAndLaneOfAnIndex) {
  struct Row {
    u32 module, index, quad, lane;
  };
  // Lanes are four per quad. NIF index 9 is quad 2 lane 1, and SIF index 7 is quad 1 lane 3.
  // Indices beyond a module's lanes give quad 0xFFFF and lane 255.
  const Row rows[] = {{PELLAN_NIF, 9, 2, 1},
                      {PELLAN_NIF, 10, 0xFFFF, 255},
                      {PELLAN_SIF, 7, 1, 3},
                      {PELLAN_SIF, 8, 0xFFFF, 255},
                      {2, 0, 0xFFFF, 255}};
  for (const Row& r : rows) {
    u32 lane = 0;
    EXPECT_EQ(pellan_orven_get_quad_id(r.module, r.index, &lane), r.quad) << r.module << " " << r.index;
    EXPECT_EQ(lane, r.lane);
  }
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error:Pellans get quad_id failed serdes 0"));
  EXPECT_EQ(get_nif_quad_index_from_quad_add(2), 2u);
  EXPECT_EQ(get_nif_quad_index_from_quad_add(5), 3u);
}

// Expected calls of a per-lane NIF setter for each of the ten NIF lanes, each with the same value.
Calls nif_lanes(const char* name, u32 value) {
  Calls out;
  for (u32 g = 0; g < 10; ++g)
    out.push_back(std::string(name) + " " + std::to_string(g) + " " + std::to_string(value));
  return out;
}

// The expected calls show the value each reset hands the driver, which is not always the value
// passed in. For example, SIF lane reset 0 becomes 255 and 1 becomes 0.
TEST_F(Pellan, ResetsHandTheDriverTheirRulesValue) {
  using op = tev_status (*)(u32, u32, u32);
  struct Row {
    const char* what;
    op reset;
    u32 module, value;
    Calls calls;
  };
  const Row rows[] = {
      {"cpu nif",
       pellan_orven_cpu_reset,
       PELLAN_NIF,
       1,
       {"tev_nif_serdes_set_cpu_reset_per_quad 0 1", "tev_nif_serdes_set_cpu_reset_per_quad 1 1",
        "tev_nif_serdes_set_cpu_reset_per_quad 2 1"}},
      {"cpu sif", pellan_orven_cpu_reset, PELLAN_SIF, 2, {"tev_sif_serdes_set_cpu_reset_i_all_quad 0"}},
      {"registers nif",
       pellan_orven_serdes_register_reset,
       PELLAN_NIF,
       2,
       {"tev_nif_serdes_register_reset 1"}},
      {"core sif",
       pellan_orven_serdes_core_assert,
       PELLAN_SIF,
       0,
       {"tev_sif_serdes_phy_core_reset_all_quad 0"}},
      {"rxclk nif", pellan_orven_serdes_rxclk_enable, PELLAN_NIF, 2, {"tev_nif_serdes_set_rxclk_fix_en 0"}},
      {"apb cpu nif",
       pellan_orven_serdes_apb_cpu_reset,
       PELLAN_NIF,
       0,
       {"tev_nif_serdes_set_cpu_reset_per_quad 0 0", "tev_nif_serdes_set_apb_reset_n_per_quad 0 1",
        "tev_nif_serdes_set_cpu_reset_per_quad 1 0", "tev_nif_serdes_set_apb_reset_n_per_quad 1 1",
        "tev_nif_serdes_set_cpu_reset_per_quad 2 0", "tev_nif_serdes_set_apb_reset_n_per_quad 2 1",
        "tev_nif_serdes_common_apb_reset 0"}},
      {"apb cpu sif",
       pellan_orven_serdes_apb_cpu_reset,
       PELLAN_SIF,
       1,
       {"tev_sif_serdes_set_cpu_reset_i_all_quad 1", "tev_sif_serdes_set_apb_reset_n_i_all_quad 1",
        "tev_sif_serdes_common_apb_reset 1"}},
      {"cmu nif",
       pellan_orven_serdes_cmu_rst_n_assert,
       PELLAN_NIF,
       1,
       {"tev_nif_serdes_set_cmu_rst_n_per_quad 0 0", "tev_nif_serdes_set_cmu_rst_n_per_quad 1 0",
        "tev_nif_serdes_set_cmu_rst_n_per_quad 2 0"}},
      {"cmu sif",
       pellan_orven_serdes_cmu_rst_n_assert,
       PELLAN_SIF,
       0,
       {"tev_sif_serdes_set_cm0_rst_n_i_all_quad 1"}},
      {"lanes nif", pellan_orven_serdes_lane_reset_assert, PELLAN_NIF, 0,
       nif_lanes("tev_nif_serdes_set_ln_rst_n_per_lane", 1)},
      {"lanes sif released",
       pellan_orven_serdes_lane_reset_assert,
       PELLAN_SIF,
       0,
       {"tev_sif_serdes_set_ln_rst_n_all_lane 255"}},
      {"lanes sif held",
       pellan_orven_serdes_lane_reset_assert,
       PELLAN_SIF,
       1,
       {"tev_sif_serdes_set_ln_rst_n_all_lane 0"}},
  };
  for (const Row& r : rows) {
    fresh();
    EXPECT_EQ(r.reset(3, r.module, r.value), 0u) << r.what;
    EXPECT_EQ(calls_after_tla(), r.calls) << r.what;
    // Every driver call must carry the ASIC passed in, 3.
    for (const fake_tev::call& c : fake_tev::calls()) EXPECT_EQ(c.args.at(0), 3u) << r.what;
    fresh();
    // Module 2 makes no driver call and traces one error naming it.
    EXPECT_EQ(r.reset(3, 2, r.value), 0u) << r.what;
    EXPECT_TRUE(fake_tev::calls().empty()) << r.what;
    EXPECT_EQ(vtlog_count(VTLOG_ERROR, "module_type 2"), 1u) << r.what;
  }
}

TEST_F(Pellan, NifCpuResetStopsAtTheFailingQuadOthersMakeEveryCall) {
  fake_tev::skip("tev_nif_serdes_set_cpu_reset_per_quad", 1);
  answer("tev_nif_serdes_set_cpu_reset_per_quad", 2);
  // The first quad is skipped and the second fails, so the NIF CPU reset stops after two calls and
  // returns that quad's 2.
  EXPECT_EQ(pellan_orven_cpu_reset(0, PELLAN_NIF, 1), 2u);
  EXPECT_EQ(fake_tev::calls().size(), 2u);
  EXPECT_TRUE(
      vtlog_traced(VTLOG_ERROR, "Error:Pellans nif failed to set cpu_reset for asic 0 quad 1 value 1"));
  fresh();
  fake_tev::skip("tev_nif_serdes_set_cmu_rst_n_per_quad", 1);
  answer("tev_nif_serdes_set_cmu_rst_n_per_quad", 2);
  answer("tev_nif_serdes_set_cmu_rst_n_per_quad", 0x40);
  // The CMU reset makes all three calls regardless. It combines the failures: 2 | 0x40 = 0x42.
  EXPECT_EQ(pellan_orven_serdes_cmu_rst_n_assert(0, PELLAN_NIF, 0), 0x42u);
  EXPECT_EQ(fake_tev::calls().size(), 3u);
  fresh();
  answer("tev_nif_serdes_register_reset", 2);
  EXPECT_EQ(pellan_orven_serdes_register_reset(0, PELLAN_NIF, 0), 2u);
  EXPECT_TRUE(
      vtlog_traced(VTLOG_ERROR, "Error:Pellans nif failed to remove reset  serdes regisers for asic 0"));
}

TEST_F(Pellan, PollsSleepBeforeEveryReadUntilReady) {
  // The first read, 0x1FF, lacks lane 9. The second fails with 2. The third is ready: 0x3FF covers
  // lanes 0 to 9. That makes three sleeps of 300 µs each, 900 µs.
  pellanDelay = 300;
  reads("tev_nif_serdes_get_ln_rx_rdy_all_lane", 0x1FF);
  reads("tev_nif_serdes_get_ln_rx_rdy_all_lane", 0, 2);
  reads("tev_nif_serdes_get_ln_rx_rdy_all_lane", 0x3FF);  // bits 10 and 11 are not expected
  // The failed read's 2 is kept as the result even though the poll goes on to ready.
  EXPECT_EQ(pellan_orven_serdes_wait_for_ln_rx_rdy(0, PELLAN_NIF), 2u) << "a failed read counts but goes on";
  EXPECT_EQ(fake_tev::calls().size(), 3u);
  EXPECT_EQ(clock.sleeps(), 3u);
  EXPECT_EQ(clock.slept_us(), 900u);
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "NOTICE:Serdes Init: asic_num 0 ln_rx_rdy is set retry 3"));
  // The SIF quad poll is ready at 3 and says so through the pointer.
  fresh();
  // A read of 3 counts as all SIF quads ready.
  reads("tev_sif_serdes_get_cm0_state_chng_rdy_all_quad", 3);
  u32 ready = 0;
  EXPECT_EQ(pellan_orven_serdes_get_quad_cm0_state_chng_rdy_status(0, PELLAN_SIF, &ready), 0u);
  EXPECT_EQ(ready, 1u);
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "cm0_state_chng_rdy set for all quad retry 5"));
}

TEST_F(Pellan, PollsRunningOutTraceWhatIsNotReady) {
  reads("tev_nif_serdes_get_cm0_rst_per_quad", 1);  // quad 0 ready at once, 1 and 2 never
  EXPECT_EQ(pellan_orven_serdes_get_quad_cm0_ok_status(0, PELLAN_NIF), 0u);
  // 11 reads are one for quad 0, which is ready at once, and five for each of quads 1 and 2.
  EXPECT_EQ(fake_tev::calls().size(), 11u);
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "asic_num 0 quad 0 cm0_ok is set retry 5"));
  EXPECT_EQ(vtlog_count(VTLOG_NOTICE, "cm0_ok is not set"), 2u);
  fresh();
  // 0xF5 has bits 1 and 3 clear, so two SIF lanes are traced as not ready.
  for (int i = 0; i < 5; ++i) reads("tev_sif_serdes_get_ln_tx_rdy_all_lane", 0xF5);
  EXPECT_EQ(pellan_orven_serdes_wait_for_ln_tx_rdy(0, PELLAN_SIF), 0u);
  EXPECT_EQ(vtlog_count(VTLOG_NOTICE, "ln_tx_rdy not set"), 2u);
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "asic_num 0 lane 3 ln_tx_rdy not set"));
}

TEST_F(Pellan, NoRetriesMakeNoReads) {
  // With zero retries the polls make no reads and no sleeps. The lane poll traces each lane it
  // expects as not set.
  pellanRetry = 0;
  EXPECT_EQ(pellan_orven_serdes_get_ln_state_chng_rdy_all_lane(0, PELLAN_NIF), 0u);
  EXPECT_EQ(vtlog_count(VTLOG_NOTICE, "ln_state_chng_rdy is not set for quad"), 12u);
  EXPECT_EQ(pellan_orven_serdes_get_quad_cm0_state_chng_rdy_status(0, PELLAN_NIF, nullptr), 0u);
  EXPECT_EQ(pellan_orven_serdes_get_cm0_state_chng_rdy_per_quad(0, PELLAN_NIF), 0u);
  EXPECT_EQ(vtlog_count(VTLOG_NOTICE, "cm0_state_chng_rdy is not set"), 3u)
      << "the status poll traces nothing";
  // The per-lane receive-valid poll instead reports retries exceeded.
  EXPECT_EQ(pellan_orven_serdes_ln_stat_rxvalid_per_lane(0, 4), u32{ERR_ASIC_SW_RETRY_CNT_EXCEEDED});
  EXPECT_TRUE(fake_tev::calls().empty());
  EXPECT_EQ(clock.sleeps(), 0u);
}

TEST_F(Pellan, LaneReceiveValidPollWatchesItsLaneOnly) {
  // Bit 8 is set but the read's status is 2. The poll traces success on lane 8 and still returns
  // the 2.
  reads("tev_nif_serdes_get_ln_stat_rxvalid_all_lane", 1u << 8, 2);
  EXPECT_EQ(pellan_orven_serdes_ln_stat_rxvalid_per_lane(0, 8), 2u);
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "ln_stat_rxvalid_per_lane is succeed retry 5lane num 8"));
  fresh();
  // Lane 10 is beyond the NIF lanes and is refused before any read.
  EXPECT_EQ(pellan_orven_serdes_ln_stat_rxvalid_per_lane(0, 10), u32{ERR_ASIC_SW_INVALID_PARAM});
  EXPECT_TRUE(fake_tev::calls().empty());
  // An unknown module, 5, is refused by the receive-valid wait but answers 0 from the
  // transmit-ready wait.
  EXPECT_EQ(pellan_orven_serdes_wait_for_ln_stat_rxvalid(0, 5), u32{ERR_ASIC_SW_REG_INVALID});
  EXPECT_EQ(pellan_orven_serdes_wait_for_ln_tx_rdy(0, 5), 0u);
}

}  // namespace

namespace {

// The stack-port creators of types 4 and 11 live in another variant's
// library: without it in the process those types are refused.
TEST_F(Pellan, StackPortTypesWithoutACreatorAreRefused) {
  for (u32 type : {u32{DEV_PORT_TYPE_SLI_SERDES}, u32{DEV_PORT_TYPE_SLI_MAC}}) {
    // The handle points at itself, so the check shows that a refused create leaves it unchanged.
    void* handle = &handle;
    const dev_port_create_req req{type, 0};
    EXPECT_EQ(dev_port_create(&handle, &req), u32{DEV_PORT_BAD_ARGUMENT}) << type;
    EXPECT_EQ(handle, &handle) << type;
  }
}

}  // namespace
