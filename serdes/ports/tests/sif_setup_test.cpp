// Stack-interface set-up over the fake driver and the host's FEC objects:
// the SIF port count, the high-speed flag, the tables and objects the set-up
// makes, its failures and the SIF hard resets.
#include <string>
#include <vector>

#include "platformapi.h"
#include "platformapi_test.h"
#include "selva_test.h"
#include "sif_fixture.h"

namespace {

using calls_t = std::vector<std::string>;

// Every test starts with one core per ASIC queued before its body runs.
class SifSetup : public SifTest {
 protected:
  void SetUp() override {
    SifTest::SetUp();
    answer_cores(1);
  }
  // Every later core-count query answers n.
  static void answer_cores(u8 n) {
    // Queues eight answers with status 0, each writing n as the call's u8 output at position 1; a
    // test that needs more set-ups queues them again.
    for (int i = 0; i < 8; ++i)
      fake_tev::script("tev_get_asic_num_cores", {0, [n](const fake_tev::call& c) { *c.out<u8>(1) = n; }});
  }
  // The SerDes speed a SIF object was given (its own field after the header).
  static u32 speed_of(void* sif) {
    // This holds only for objects that the set-up made with dev_port_sif_ft, not for the fixture's
    // fakes, whose header is followed by an index.
    return reinterpret_cast<const u32*>(static_cast<dev_port_obj*>(sif) + 1)[0];
  }
};

// The count is four SIF ports times the larger of the two RAC values. So 3 and 6 give 4 × 6 = 24,
// 2 and 2 give 8, and 0 and 0 give 0. A value of 255 in either field gives -1.
TEST_F(SifSetup, PortCountFromTheLargerRacMaximum) {
  // (stacking RACs, RACs in the SerDes, port count)
  const s32 rows[][3] = {{255, 255, -1}, {255, 3, -1}, {2, 255, -1}, {3, 6, 24},
                         {6, 3, 24},     {2, 2, 8},    {0, 0, 0}};
  for (const auto& r : rows) {
    stack_board::board().racs = static_cast<u32>(r[0]);
    stack_board::board().racs_in_serdes = static_cast<u32>(r[1]);
    EXPECT_EQ(zmra_serdes_get_sif_port_ct(), r[2]) << r[0] << " " << r[1];
  }
  // The same -1 makes the whole set-up fail with a traced error.
  stack_board::board().racs = 255;
  EXPECT_EQ(zmra_serdes_init_dev_objects(1), -1);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error:Failed to get total sif ports"));
}

// The flag is 1 only on an ostrel board whose variable reads 1, written as "1" or "0x1", and the
// speed is then 22500000 whatever the board gives. Without the flag the board's speed is used, but
// a board speed of 0, and the 25000000 row, end at 10000000.
TEST_F(SifSetup, SpeedFromTheBoardAndTheHighSpeedVariable) {
  // (ostrel board, "STACK_HIGH_SPEED" or null when missing, board speed, flag, SIF speed)
  struct Row {
    u32 ostrel;
    const char* var;
    u32 board_speed;
    u8 flag;
    u32 speed;
  } rows[] = {
      {0, "1", 15000000, 0, 15000000},     {1, "1", 0, 1, 22500000},
      {1, "0x1", 15000000, 1, 22500000},   {1, "2", 15000000, 0, 15000000},
      {1, nullptr, 15000000, 0, 15000000}, {1, nullptr, 0, 0, 10000000},
      {0, nullptr, 25000000, 0, 10000000},
  };
  stack_board::board().racs = stack_board::board().racs_in_serdes = 1;  // four SIF ports
  // Without stacking FEC, each set-up makes only SIF objects.
  stack_board::board().fec_supported = 0;
  for (const Row& r : rows) {
    // Drops the previous row's objects and re-queues the core answers, so each row runs a full
    // set-up.
    dp::reset_for_tests();
    answer_cores(1);
    stack_board::board().ostrel = r.ostrel;
    stack_board::board().sif_speed = r.board_speed;
    pardo_test_set_monvar("STACK_HIGH_SPEED", r.var);
    ASSERT_EQ(zmra_serdes_init_dev_objects(1), 0);
    EXPECT_EQ(zmra_serdes_sif_is_high_speed(), r.flag) << r.ostrel << " " << (r.var ? r.var : "missing");
    EXPECT_EQ(speed_of(dev_sif[0]), r.speed) << r.ostrel << " " << (r.var ? r.var : "missing");
  }
  // Computed once per process.
  const unsigned reads = pardo_test_getmonvar_calls("STACK_HIGH_SPEED");
  pardo_test_set_monvar("STACK_HIGH_SPEED", "1");
  EXPECT_EQ(zmra_serdes_sif_is_high_speed(), 0);
  EXPECT_EQ(pardo_test_getmonvar_calls("STACK_HIGH_SPEED"), reads);
}

// Two FEC cores on each of two ASICs give four FEC objects. FEC i belongs to ASIC i / 2 and gets
// east flags 100 + 4i, so FEC 3 gets 112.
TEST_F(SifSetup, TwoAsicsWithFecObjectsInOrder) {
  platformapi_test_set_asic_count(2);
  stack_board::board().racs = stack_board::board().racs_in_serdes = 1;  // four SIF ports
  stack_board::board().fec_cores = 2;
  ASSERT_EQ(zmra_serdes_init_dev_objects(2), 0);
  for (u32 asic = 0; asic < 2; ++asic) {
    EXPECT_EQ(asic_handle[asic], PLATFORM_ASIC_HANDLE_BASE + asic);
    for (u32 p = 0; p < 4; ++p) {
      // ASIC a's port p sits at dev_sif[a * 4 + p], and its user value is the address of that
      // ASIC's handle slot.
      const dev_port_obj& sif = *static_cast<dev_port_obj*>(dev_sif[asic * 4 + p]);
      EXPECT_EQ(sif.ft, &dev_port_sif_ft);
      EXPECT_EQ(sif.ident[0], p) << "SIF port";
      EXPECT_EQ(sif.ident[2], 4u) << "count";
      EXPECT_EQ(sif.user, reinterpret_cast<uintptr_t>(&asic_handle[asic]));
    }
  }
  // The FEC objects: created, initialised and started one after the other.
  std::vector<port_host::call> fec_calls;
  for (const port_host::call& c : port_host::calls())
    if (c.type == DEV_PORT_TYPE_FEC) fec_calls.push_back(c);
  // Four FECs with create, init and start each give 12 calls. Each FEC must finish all three
  // before the next is created, and the creation order must match dev_fec.
  ASSERT_EQ(fec_calls.size(), 12u);
  for (u32 i = 0; i < 4; ++i) {
    EXPECT_EQ(fec_calls[3 * i].what, port_host::op::create);
    EXPECT_EQ(fec_calls[3 * i + 1].what, port_host::op::init);
    EXPECT_EQ(fec_calls[3 * i + 2].what, port_host::op::start);
    EXPECT_EQ(fec_calls[3 * i].obj, dev_fec[i]);
  }
  const std::vector<dev_port_fec_cfg> configs = fec_host::configs();
  ASSERT_EQ(configs.size(), 4u);
  for (u32 i = 0; i < 4; ++i) {
    EXPECT_EQ(configs[i].index, i);
    EXPECT_EQ(configs[i].asic, i / 2);
    EXPECT_EQ(configs[i].lane_blocks, 4u);
    EXPECT_EQ(configs[i].east_flags, 100 + 4 * i);
  }
  // A second set-up makes nothing.
  const size_t made = port_host::calls().size();
  vtlog_clear();
  EXPECT_EQ(zmra_serdes_init_dev_objects(2), 0);
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "DBG:sif_serdes dev_objects already created and initialized."));
  EXPECT_EQ(port_host::calls().size(), made);
}

// The fixture's core answers are dropped so that two cores are reported. Each core gets its own
// four SIF objects, with entry i being port i % 4 of core i / 4, while the FEC configurations stay
// at two for the single ASIC.
TEST_F(SifSetup, TwoCoresGetSifObjectsEachAndOneFecSetPerAsic) {
  fake_tev::reset();
  answer_cores(2);
  stack_board::board().racs = stack_board::board().racs_in_serdes = 1;
  stack_board::board().fec_cores = 2;
  ASSERT_EQ(zmra_serdes_init_dev_objects(1), 0);
  for (u32 i = 0; i < 8; ++i) {
    const dev_port_obj& sif = *static_cast<dev_port_obj*>(dev_sif[i]);
    EXPECT_EQ(sif.ident[0], i % 4) << "SIF port";
    EXPECT_EQ(sif.ident[1], i / 4) << "core";
  }
  const std::vector<dev_port_fec_cfg> configs = fec_host::configs();
  ASSERT_EQ(configs.size(), 2u) << "the FEC table holds one set per ASIC";
  EXPECT_EQ(configs[1].index, 1u);
}

// Interfaces 0, 3 and 7 are refused with result 0 and an error trace. Interface 7 has no name, so
// its trace reads "app()".
TEST_F(SifSetup, RefusedInterfacesThenASetUp) {
  stack_board::board().racs = stack_board::board().racs_in_serdes = 1;
  stack_board::board().fec_supported = 0;
  // (interface, its name in the trace)
  const std::pair<u32, std::string> rows[] = {
      {0, "ZMSRD_APPLIF_NONE"}, {3, "ZMSRD_APPLIF_NIF_DNLNK1G_PASIC"}, {7, "()"}};
  for (const auto& [appl_if, name] : rows) {
    vtlog_clear();
    EXPECT_EQ(zmra_serdes_init_dev_objects(appl_if), 0) << appl_if;
    const std::string shown = name == "()" ? "app() not supported" : "app(" + name + ") not supported";
    EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, shown)) << appl_if;
  }
  EXPECT_EQ(dev_sif[0], nullptr) << "no object made";
  EXPECT_EQ(dev_fec, nullptr) << "a board without stacking FEC has no FEC table";
  // Interface 1 then makes the SIF objects, still without FEC objects.
  EXPECT_EQ(zmra_serdes_init_dev_objects(1), 0);
  EXPECT_NE(dev_sif[0], nullptr);
  EXPECT_TRUE(port_host::calls().empty()) << "no FEC object";
}

// Each row makes one step fail, so the set-up returns -1 and traces that step. The failing
// allocation number picks what is lost: 1 the ASIC handles, 2 the dev_port table, 3 the FEC table;
// a FEC core count of 255 is refused.
TEST_F(SifSetup, EarlyFailuresAndARetry) {
  stack_board::board().racs = stack_board::board().racs_in_serdes = 1;
  // (what fails, its trace)
  struct Row {
    std::function<void()> fail;
    const char* trace;
  } rows[] = {
      {[] { platformapi_test_fail("platform_get_asic_count", 1); },
       "Error:Failed to get the asic count from platform api"},
      {[] {
         fake_tev::reset();
         fake_tev::script("tev_get_asic_num_cores", {1, nullptr});
       },
       "Error:tev_get_asic_num_cores: failed to get the core count"},
      {[] { selva_test_fail_nth(1); }, "Error:Failed to malloc for asic handle strucutre"},
      {[] { selva_test_fail_nth(2); }, "Error:Failed to malloc for dev_port structure"},
      {[] { selva_test_fail_nth(3); }, "Error:Failed to malloc for dev_port fec structure"},
      {[] { stack_board::board().fec_cores = 255; }, "Error:Failed to get num_fec_cores"},
  };
  for (const Row& r : rows) {
    vtlog_clear();
    answer_cores(1);
    r.fail();
    EXPECT_EQ(zmra_serdes_init_dev_objects(1), -1) << r.trace;
    EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, r.trace));
    // Restores three FEC cores so the next row fails only through its own injection.
    stack_board::board().fec_cores = 3;
  }
  // The retry allocates again (the sanitizer finds no table of the failed tries left).
  answer_cores(1);
  // The retry with three FEC cores succeeds and fills dev_fec slot 2.
  EXPECT_EQ(zmra_serdes_init_dev_objects(1), 0);
  EXPECT_NE(dev_fec[2], nullptr);
}

// The first SIF object's allocation and the first FEC creation both fail. The set-up still returns
// 0, leaves slot 0 of each table empty, traces index 0 and initialises only FEC 1.
TEST_F(SifSetup, FailedCreatorsLeaveEmptySlotsThatAreSkipped) {
  stack_board::board().racs = stack_board::board().racs_in_serdes = 1;
  stack_board::board().fec_cores = 2;
  selva_test_fail_nth(4);  // after the three tables: the first SIF object
  port_host::fail_next_create(DEV_PORT_TYPE_FEC);
  ASSERT_EQ(zmra_serdes_init_dev_objects(1), 0);
  EXPECT_EQ(dev_sif[0], nullptr);
  EXPECT_NE(dev_sif[1], nullptr);
  EXPECT_EQ(dev_fec[0], nullptr);
  EXPECT_NE(dev_fec[1], nullptr);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error:Failed to get the dev port object at index 0"));
  EXPECT_EQ(fec_host::configs().size(), 1u) << "only the FEC that exists is initialised";
  // The configuration through the first SIF object finds none.
  const u8 asic = 0;
  // The configuration goes through dev_sif[0], which is empty here, so it returns -1.
  EXPECT_EQ(zmra_sif_serdes_seq_update(&asic, 3), -1);
}

// Entry 0 answers 7 to the single configuration command. The error is traced, but the result stays
// 0 and no other entry is sent anything.
TEST_F(SifSetup, SeqUpdateSendsTheConfigurationToTheFirstObject) {
  place(1, 4, 0);
  const u8 asic = 0;
  answer_sif(DEV_PORT_CMD_SIF_SERDES_CONFIG, 7);
  EXPECT_EQ(zmra_sif_serdes_seq_update(&asic, 3), 0) << "a failed command is only traced";
  EXPECT_EQ(sent(), (std::vector<sif_command>{{0, DEV_PORT_CMD_SIF_SERDES_CONFIG, 0}}));
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error:Failed to set SIF serdes seq update"));
}

// With two ASICs, handle base + 1 is ASIC 1, and every step gets 1 as its first argument. The
// steps are 24 transmit PMA resets, 24 receive resets, then twelve control and FEC steps in a
// fixed order. The east FEC step fails with 1 and is traced, yet the later steps run and the
// result is DEV_PORT_OK.
TEST_F(SifSetup, HardResetRunsEveryStep) {
  platformapi_test_set_asic_count(2);
  fake_tev::script("tev_sif_set_fec_enable_east", {1, nullptr});
  EXPECT_EQ(dev_asic_sif_mac_hard_reset(PLATFORM_ASIC_HANDLE_BASE + 1, 1), DEV_PORT_OK);
  calls_t want(24, "tev_sif_serdes_pma_tx_reset");
  want.insert(want.end(), 24, "tev_sif_serdes_pma_rx_reset");
  for (const char* step :
       {"tev_sif_serdes_control_sli_to_serdes", "tev_sif_serdes_control_sli_new_mode",
        "tev_sif_serdes_control_sel_tx_sli_port", "tev_sif_serdes_control_sel_rx_sli_port",
        "tev_sif_set_fec_enable_east", "tev_sif_set_fec_enable_west", "tev_sif_set_default_err_threshold",
        "tev_sif_fec_set_default_config0", "tev_sif_set_ds_generation_mode", "tev_sif_set_eco_config",
        "tev_sif_set_timing_control", "tev_sif_set_enhanced_feature_config"})
    want.push_back(step);
  EXPECT_EQ(fake_tev::names(), want);
  for (const fake_tev::call& c : fake_tev::calls()) EXPECT_EQ(c.args[0], 1u) << c.name;
  // The value recorded at position 3 of the last receive reset is 1.
  EXPECT_EQ(fake_tev::calls("tev_sif_serdes_pma_rx_reset")[23].record<u32>(3), 1u) << "the reset value";
  EXPECT_EQ(fake_tev::calls("tev_sif_set_eco_config")[0].args[3], 0x199F7FF2803EA2F1ull);
  EXPECT_EQ(fake_tev::calls("tev_sif_set_enhanced_feature_config")[0].args[3], 0x300000000000ull);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error:SIF Disable east fec failed for ASIC 1, status 1"));
  // The last step's status is the result.
  fake_tev::reset();
  // Only the last step fails here, and its status turns the result into DEV_PORT_ACCESS_FLAG.
  fake_tev::script("tev_sif_set_enhanced_feature_config", {64, nullptr});
  EXPECT_EQ(dev_asic_sif_mac_hard_reset(PLATFORM_ASIC_HANDLE_BASE, 0), DEV_PORT_ACCESS_FLAG);
  // No ASIC number for the handle: 3, nothing touched.
  fake_tev::reset();
  // Handle base + 5 names neither of the two ASICs, so the reset stops before its first step.
  EXPECT_EQ(dev_asic_sif_mac_hard_reset(PLATFORM_ASIC_HANDLE_BASE + 5, 0), DEV_PORT_ASIC_LOOKUP);
  EXPECT_TRUE(fake_tev::calls().empty());
}

// Both ASIC-level resets return 0. The receive reset's FEC call answers 7, which is only traced.
TEST_F(SifSetup, AsicHardResetsAnswerZero) {
  stack_board::board().racs = stack_board::board().racs_in_serdes = 1;
  stack_board::board().fec_supported = 0;
  ASSERT_EQ(zmra_serdes_init_dev_objects(1), 0);
  fake_tev::reset();
  EXPECT_EQ(zmra_serdes_sif_hard_reset(0), 0);
  EXPECT_EQ(fake_tev::calls("tev_sif_serdes_pma_tx_reset")[0].record<u32>(3), 1u) << "channels held in reset";
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "DBG:SIF hard reset done for asic 0 status 0"));
  fec_host::script(fec_host::op::hard_reset_rx, {7, 0});
  EXPECT_EQ(zmra_serdes_sif_hard_reset_rx(0), 0);
  // A single call is made, with the ASIC 0 handle and zero for its other two values.
  EXPECT_EQ(fec_host::calls(),
            (std::vector<fec_host::call>{{fec_host::op::hard_reset_rx, PLATFORM_ASIC_HANDLE_BASE, 0, 0}}));
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error:Failed to  hard reset Rx for asic 0 status 7"));
}

}  // namespace
