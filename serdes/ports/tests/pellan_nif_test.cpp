// The NIF SerDes bring-up of libserdes_ORVEN over the fake driver and a
// board of the board configuration: the table population, the bring-up's
// order and its failures, the speed change and the SI tables.
#include <algorithm>
#include <cstring>
#include <filesystem>

#include "bsp_board_config.h"
#include "pellan_fixture.h"
#include "tolv_config.h"
#include "tolv_config_test.h"

namespace {

constexpr u16 kBoard = 29472;  // its port's SI table for port-speed codes 4 and 7, else the default

const pellan_si_entry kEnd = {PELLAN_SI_END_REG, 0, 0, PELLAN_SI_END};
// Each record holds a register, a value and a mask. The value is written ANDed with its mask, for
// example 0xFF & 0x0F = 0x0F, at the register plus the lane's 0x800 offset.
const pellan_si_entry kPortSi[] = {{0x100, 0xFF, 0x0F, 0}, {0x200, 0x30, 0xF0, 1}, {0x7FF, 1, 1, 0}, kEnd};
const pellan_si_entry kDefaultSi[] = {{0x300, 5, 7, 0}, kEnd};

// One board port: serdes index, NIF MAC index, ASIC number and port mode.
struct Port {
  u8 serdes, mac, asic;
  u32 mode;
};

class PellanNif : public Pellan {
 protected:
  void TearDown() override {
    tolv_config_test_reset();
    Pellan::TearDown();
  }
  // This board with the ports given (none: a board with no record).
  void board(std::vector<Port> ports, u8 asics = 1) {
    // ports_ and boards_ are members because the installed tables keep pointers into them for the
    // rest of the test.
    ports_.assign(ports.size(), bsp_port_config{});
    for (size_t i = 0; i < ports.size(); ++i) {
      std::memset(&ports_[i], 0, sizeof ports_[i]);
      // Logical port numbers start at 1 in board order, which is why the traces name the second
      // row "lpn 2".
      ports_[i].lpn = static_cast<u8>(i + 1);
      ports_[i].serdes_idx = ports[i].serdes;
      ports_[i].nif_mac_idx = ports[i].mac;
      ports_[i].asic_num = ports[i].asic;
      ports_[i].mode = ports[i].mode;
      ports_[i].serdes_reg_tbl = kPortSi;
    }
    std::memset(boards_, 0, sizeof boards_);
    boards_[0].board_id = kBoard;
    boards_[0].num_asics = asics;
    boards_[0].num_ports = static_cast<u8>(ports.size());
    boards_[0].ports = ports_.data();
    boards_[0].default_serdes_reg_tbl = kDefaultSi;
    boards_[1].board_id = BSP_BOARD_ID_END;
    end_.board_id = BSP_BOARD_ID_END;
    card_.card_type = BSP_PTP_CARD_TYPE_END;
    // Only the first board record is real; every other table holds just its end marker.
    const tolv_test_tables tables = {boards_, 2, &end_, 1, &end_, 1, &card_, 1};
    tolv_config_test_use_tables(&tables);
    tolv_config_set_my_board_id(kBoard);
  }
  void no_board() {
    // The tables are installed, but the board id is moved off kBoard so that no record matches.
    board({});
    tolv_config_set_my_board_id(kBoard + 1);
  }
  static u32 speed(u32 asic, u32 serdes) {
    // A serdes index splits into quad (index >> 2) and lane (index & 3): serdes 6 is quad 1, lane
    // 2.
    return pellan_speed_si_tbl[asic].quad[serdes >> 2].speed[serdes & 3];
  }
  static const pellan_si_entry* si(u32 asic, u32 serdes) {
    return pellan_speed_si_tbl[asic].quad[serdes >> 2].si[serdes & 3];
  }
  // The lane acknowledges the rate change when it is requested and dropped.
  static void lane_acknowledges() {
    // One acknowledge read is queued for raising the rate change and one for dropping it.
    for (int i = 0; i < 2; ++i) reads("tev_nif_serdes_get_ln_state_chng_rdy_per_lane", 1);
  }
  std::vector<bsp_port_config> ports_;
  bsp_board_config boards_[2];
  bsp_board_config end_{};
  ptp_lc_desc card_{};
};

TEST_F(PellanNif, PopulationSkipsBadLanesAndLetsTheLaterPortWin) {
  // Rows are {serdes, MAC, ASIC, mode}. Serdes 10 and MAC 255 are skipped with a trace, and two
  // ports on serdes 6 of ASIC 1 let the later mode-2 port set code 1.
  board(
      {{0, 0, 0, 2}, {10, 1, 0, 2}, {1, 255, 0, 2}, {5, 2, 1, 11}, {6, 3, 1, 7}, {6, 4, 1, 2}, {7, 5, 0, 9}},
      2);
  EXPECT_EQ(pellan_populate_serdes_speed_and_si_tbl(), 0);
  // The ASIC count comes from the board record (2), not from the ports.
  EXPECT_EQ(max_asic_num, 2u);
  EXPECT_EQ(speed(0, 0), 1u);
  EXPECT_EQ(si(0, 0), kPortSi) << "port-speed code 4 takes the port's table";
  EXPECT_EQ(speed(0, 7), 4u);
  EXPECT_EQ(si(0, 7), kDefaultSi) << "port-speed code 8 takes the board default";
  EXPECT_EQ(speed(0, 1), 0u) << "the port without a MAC is not entered";
  EXPECT_EQ(speed(1, 5), 3u);
  EXPECT_EQ(si(1, 5), kPortSi) << "port-speed code 7 takes the port's table";
  EXPECT_EQ(speed(1, 6), 1u) << "the later port wins";
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "failed lpn 2,  serdes 10"));
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error:Pellan_populate_serdes_speed_tbl failed lpn 3,  mac 255"));
}

TEST_F(PellanNif, PopulationEndsAtAnAsicOrModeItCannotTake) {
  struct Row {
    Port bad;
    const char* trace;
  };
  // Each bad row stops the population at that port with -1. Ports before it stay entered, and the
  // port after it does not.
  const Row rows[] = {{{2, 1, 255, 2}, "failed asic_num ff"},
                      {{2, 1, 1, 2}, "failed asic_num 1"},  // the board counts one ASIC
                      {{2, 1, 0, 255}, "failed port_mode ff"}};
  for (const Row& r : rows) {
    fresh();
    board({{0, 0, 0, 2}, r.bad, {3, 2, 0, 2}});
    EXPECT_EQ(pellan_populate_serdes_speed_and_si_tbl(), -1) << r.trace;
    EXPECT_EQ(speed(0, 0), 1u) << r.trace;
    EXPECT_EQ(speed(0, 3), 0u) << r.trace << ": later ports are left out";
    EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, r.trace));
  }
}

TEST_F(PellanNif, BoardWithoutARecordIsAnsweredAndBuiltByTheNextCall) {
  no_board();
  // Without a matching record, each init retries the population and answers 2 before any driver
  // call. That is why the error is traced twice.
  EXPECT_EQ(dev_serdes_vendor_init(0, 0, 0, 0), 2u);
  EXPECT_EQ(dev_serdes_vendor_init(0, 0, 0, 0), 2u);
  EXPECT_EQ(vtlog_count(VTLOG_ERROR, "Error:Pellans serdes tbl init nif failed -1"), 2u);
  EXPECT_TRUE(fake_tev::calls().empty());
  EXPECT_EQ(asic_ready[0], 0u);
  // The record has come: the table is built and the ASIC brought up.
  root.write_file(kFirmware, "12 34\n");
  board({{2, 0, 0, 2}});
  EXPECT_EQ(dev_serdes_vendor_init(0, 0, 0, 0), 0u) << vtlog_dump();
  EXPECT_EQ(speed(0, 2), 1u);
  EXPECT_EQ(asic_ready[0], 1u);
  EXPECT_FALSE(fake_tev::calls("tev_nif_serdes_set_pmld_data").empty());
}

TEST_F(PellanNif, TableAllocationFailureIsAPopulationFailure) {
  board({{0, 0, 0, 2}});
  // The first allocation tagged "BYTE" fails, so the ASIC count stays 0 and a later speed change
  // is refused.
  selva_test_fail_tag("BYTE", 1);
  EXPECT_EQ(pellan_populate_serdes_speed_and_si_tbl(), -1);
  EXPECT_EQ(max_asic_num, 0u);
  EXPECT_EQ(dev_serdes_vendor_update_speed_and_si_params(0, 0, 1, 0, 2, 0), 2u);
}

TEST_F(PellanNif, BringUpRunsOnceInOrder) {
  root.write_file(kFirmware, "12 34\n");
  board({{2, 0, 0, 2}, {5, 1, 0, 9}});
  EXPECT_EQ(dev_serdes_vendor_init(6, 0, 0, 0), 0u) << vtlog_dump();
  const Calls calls = calls_after_tla("tev_nif_serdes_set_");
  // CPUs held before the firmware and released after it.
  const auto at = [&](const std::string& c) {
    return std::find(calls.begin(), calls.end(), c) - calls.begin();
  };
  // The CPU reset is held before the download mode is set, and released only after the last
  // firmware data write.
  EXPECT_LT(at("tev_nif_serdes_set_cpu_reset_per_quad 2 1"), at("tev_nif_serdes_set_pmld_mode"));
  EXPECT_LT(at("tev_nif_serdes_set_pmld_data 52"), at("tev_nif_serdes_set_cpu_reset_per_quad 0 0"));
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "tev_nif_serdes_set_ln_ctrl_tx_en_per_lane 2 1"), 1);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "tev_nif_serdes_set_ln_ctrl_tx_en_per_lane 5 1"), 1);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "tev_nif_serdes_set_ln_ctrl_rate_per_lane 5 1"), 1)
      << "code 4";
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "tev_nif_serdes_set_ln_rst_n_per_lane 9 1"), 1);
  // Bit 7 of 0x26D0 on all twelve lanes, then the SI table of the code-1 lane.
  std::vector<std::pair<u32, u32>> expected;
  // The expected window writes are bit 7 of 0x26D0 for every lane of quads 0–2, with the address
  // word carrying the quad in bits 15 and up. Serdes 2 (quad 0, lane 2, mode 2) gets its port SI
  // records right after its own 0x26D0 write. The mode-9 lane's default table is not written.
  for (u32 q = 0; q < 3; ++q)
    for (u32 l = 0; l < 4; ++l) {
      expected.emplace_back(q << 15 | (0x26D0 + l * 0x800), 0x80);
      if (q == 0 && l == 2)
        for (const pellan_si_entry& e : {kPortSi[0], kPortSi[1], kPortSi[2]})
          expected.emplace_back(e.reg + 2 * 0x800, e.value & e.mask);
    }
  EXPECT_EQ(nif_window_writes(), expected);
  EXPECT_EQ(asic_ready[0], 1u);
  EXPECT_TRUE(
      vtlog_traced(VTLOG_ERROR, "Error:NIF: Pellans serdes init for asic 0 core 0 sucessful, status 0"));
  // Fixed sleeps of 2.201 s and a poll delay before every status read.
  u64 reads = 0;
  for (const fake_tev::call& c : fake_tev::calls())
    if (c.name.find("_get_") != std::string::npos) ++reads;
  // The sleeps total a fixed 2.201 s plus 1 ms for each status read; for example, 10 reads would
  // give 2211000 us.
  EXPECT_EQ(clock.slept_us(), 2201000u + 1000u * reads);
  fake_tev::reset();
  // The ASIC is already marked ready, so a second init makes no driver call at all.
  EXPECT_EQ(dev_serdes_vendor_init(6, 0, 0, 0), 0u);
  EXPECT_TRUE(fake_tev::calls().empty());
}

// Each local failure of the bring-up is answered with its status, the quad
// CPUs stay held, and the next call after the fault is cleared brings the
// ASIC up whole.
TEST_F(PellanNif, LocalFailuresAreAnsweredAndTriedAgain) {
  struct Row {
    const char* what;
    const char* failing;  // a driver call that fails, or none
    u32 status;
    bool no_file, no_record;
    u32 result;
  };
  // A failed mode write (0x40) answers 6, and every other local fault answers 2. The CPUs stay in
  // reset and the ASIC is not marked ready, so the same call after the fault is cleared runs the
  // whole bring-up again.
  const Row rows[] = {{"register access", "tev_nif_serdes_set_pmld_mode", 0x40, false, false, 6},
                      {"quad download", "tev_nif_serdes_set_pmld_data", 4, false, false, 2},
                      {"missing firmware file", nullptr, 0, true, false, 2},
                      {"board without a record", nullptr, 0, false, true, 2}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    fresh();
    if (r.failing) answer(r.failing, r.status);
    if (r.no_file)
      std::filesystem::remove(root.path(kFirmware));
    else
      root.write_file(kFirmware, "12 34\n");
    if (r.no_record)
      no_board();
    else
      board({});
    EXPECT_EQ(dev_serdes_vendor_init(0, 0, 0, 0), r.result);
    // The download-failure trace appears for every fault except a missing board record, which
    // stops the call before the download.
    EXPECT_EQ(vtlog_traced(VTLOG_ERROR, "Error:NIF: Pellan FW download FAILED for asic 0"), !r.no_record);
    EXPECT_TRUE(fake_tev::calls("tev_nif_serdes_common_apb_reset").empty()) << "CPUs held";
    EXPECT_EQ(asic_ready[0], 0u);
    // The fault cleared, the next call runs the bring-up again.
    fake_tev::reset();
    root.write_file(kFirmware, "12 34\n");
    board({});
    EXPECT_EQ(dev_serdes_vendor_init(0, 0, 0, 0), 0u) << vtlog_dump();
    EXPECT_EQ(fake_tev::calls("tev_nif_serdes_set_pmld_data").size(), 2u);
    EXPECT_FALSE(fake_tev::calls("tev_nif_serdes_common_apb_reset").empty());
    EXPECT_EQ(asic_ready[0], 1u);
  }
}

TEST_F(PellanNif, EmptyFirmwareDownloadsNothingAndSucceeds) {
  root.write_file(kFirmware, "");
  board({});
  EXPECT_EQ(dev_serdes_vendor_init(0, 0, 0, 0), 0u);
  // An empty firmware file still sets the download mode once but writes no data, and counts as a
  // success.
  EXPECT_EQ(fake_tev::calls("tev_nif_serdes_set_pmld_mode").size(), 1u);
  EXPECT_TRUE(fake_tev::calls("tev_nif_serdes_set_pmld_data").empty());
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "NOTICE:Success Pellans nif fw downloaded asic:0"));
}

TEST_F(PellanNif, BringUpRefusesAsicsWithoutARecord) {
  root.write_file(kFirmware, "");
  board({}, 8);
  // ASIC 6 is refused with a trace, and on a one-ASIC board ASIC 1 is refused with no driver call
  // and no ready mark.
  EXPECT_EQ(dev_serdes_vendor_init(0, 6, 0, 0), 2u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error:Pellans serdes init nif: no asic_num 6 on this board"));
  fresh();
  board({}, 1);
  EXPECT_EQ(dev_serdes_vendor_init(0, 1, 0, 0), 2u);
  EXPECT_TRUE(fake_tev::calls().empty());
  EXPECT_EQ(asic_ready[1], 0u);
}

TEST_F(PellanNif, SpeedChangeDecidesByOldCodeAndSpeed) {
  struct Row {
    u32 old, speed, code;
    bool reprogram;
    u32 port_speed;
  };
  // Rows are {old code, speed, new code, reprogram, port-speed}. Only the moves from code 4 to
  // code 1 (speed 1) and from 1 to 4 (speed 11) reprogram the lane. In every other row the stored
  // code is either replaced or kept, and no driver call is made.
  const Row rows[] = {{4, 1, 1, true, 4},   {3, 1, 1, false, 4},  {1, 1, 1, false, 4},  {1, 11, 4, true, 8},
                      {4, 11, 4, false, 8}, {3, 11, 3, false, 8}, {1, 10, 1, false, 7}, {4, 2, 4, false, 8}};
  for (const Row& r : rows) {
    fresh();
    board({}, 2);
    ASSERT_EQ(pellan_populate_serdes_speed_and_si_tbl(), 0);
    // The old code is planted directly in the table for ASIC 1, serdes 6 (quad 1, lane 2).
    pellan_speed_si_tbl[1].quad[1].speed[2] = r.old;
    lane_acknowledges();
    const std::string what = std::to_string(r.old) + " x " + std::to_string(r.speed);
    EXPECT_EQ(dev_serdes_vendor_update_speed_and_si_params(1, 0, r.speed, 6, 2, 0), 0u) << what;
    EXPECT_EQ(speed(1, 6), r.code) << what;
    // A reprogram pulls the lane reset low and then high, two calls; no reprogram means none.
    EXPECT_EQ(fake_tev::calls("tev_nif_serdes_set_ln_rst_n_per_lane").size(), r.reprogram ? 2u : 0u) << what;
    EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "port_speed " + std::to_string(r.port_speed) + " port_mode 2"))
        << what;
    if (!r.reprogram) {
      EXPECT_TRUE(fake_tev::calls().empty()) << what;
    }
  }
}

TEST_F(PellanNif, SpeedChangeReprogramsTheLaneAndAppliesItsSiTable) {
  // Mode 9 populates code 4, so speed 1 (code 1) forces a reprogram.
  board({{6, 3, 0, 9}});
  ASSERT_EQ(pellan_populate_serdes_speed_and_si_tbl(), 0);
  lane_acknowledges();
  answer("tev_nif_serdes_set_ln_ctrl_width_per_lane", 2);
  // The width write fails with 2. That status is what the call answers, yet every later step still
  // runs.
  EXPECT_EQ(dev_serdes_vendor_update_speed_and_si_params(0, 0, 1, 6, 9, 3), dev_port_ret_code(2))
      << "the failed lane write is answered";
  EXPECT_EQ(si(0, 6), kPortSi);
  EXPECT_EQ(
      calls_after_tla("tev_nif_serdes_set_ln_r"),
      (Calls{"tev_nif_serdes_set_ln_rst_n_per_lane 6 0", "tev_nif_serdes_set_ln_rate_chng_per_lane 6 1",
             "tev_nif_serdes_set_ln_rate_chng_per_lane 6 0", "tev_nif_serdes_set_ln_rst_n_per_lane 6 1"}));
  // The SI table lands on quad 1, lane 2: 1 << 15 | (0x100 + 0x1000), and so on, with values
  // already masked. The 0x26D0 bit-7 write follows.
  EXPECT_EQ(nif_window_writes(), (std::vector<std::pair<u32, u32>>{{1u << 15 | 0x1100, 0x0F},
                                                                   {1u << 15 | 0x1200, 0x30},
                                                                   {1u << 15 | 0x17FF, 1},
                                                                   {1u << 15 | (0x26D0 + 0x1000), 0x80}}));
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "update speed fail ln_state_chng_rdy not set step 4"));
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error:Err Dyn_Speed Quad:1, lane_num:2 eCode:2"));
}

// A failure of the lane itself is answered, and every step is still tried;
// the receive and transmit ready waits depend on the link partner and are
// only traced. Once the fault is gone the lane is re-programmed with answer 0.
TEST_F(PellanNif, SpeedChangeAnswersLocalFailuresAndTracesFarEndWaits) {
  struct Row {
    const char* what;
    const char* failing;  // a driver call answering 0x40 (access flag) once, or none
    bool acknowledged;    // the lane's state-change flag sets
    u32 result;
    const char* trace;
  };
  // A 0x40 failure surfaces as eCode 64 and a missed state-change acknowledge as eCode 16384.
  // Failed or timed-out receive and transmit ready reads leave the answer at DEV_PORT_OK.
  const Row rows[] = {
      {"lane reset write", "tev_nif_serdes_set_ln_rst_n_per_lane", true, DEV_PORT_ACCESS_FLAG, "eCode:64"},
      {"rate change write", "tev_nif_serdes_set_ln_rate_chng_per_lane", true, DEV_PORT_ACCESS_FLAG,
       "eCode:64"},
      {"SI table write", "tev_write_NifSerdesAccCtlReg", true, DEV_PORT_ACCESS_FLAG, "eCode:64"},
      {"state change never ready", nullptr, false, DEV_PORT_DRIVER_FAILED, "eCode:16384"},
      {"receive ready read", "tev_nif_serdes_get_ln_rx_rdy_all_lane", true, DEV_PORT_OK, "eCode:64"},
      {"transmit ready read", "tev_nif_serdes_get_ln_tx_rdy_all_lane", true, DEV_PORT_OK, "eCode:64"},
      {"ready waits time out", nullptr, true, DEV_PORT_OK, "ln_rx_rdy is not set for quad 1 lane 2"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    fresh();
    board({{6, 3, 0, 9}});
    ASSERT_EQ(pellan_populate_serdes_speed_and_si_tbl(), 0);
    // The lane starts at code 4, so speed 1 reprograms it.
    pellan_speed_si_tbl[0].quad[1].speed[2] = 4;
    if (r.acknowledged) lane_acknowledges();
    if (r.failing) answer(r.failing, 0x40);
    EXPECT_EQ(dev_serdes_vendor_update_speed_and_si_params(0, 0, 1, 6, 9, 3), r.result) << vtlog_dump();
    EXPECT_TRUE(vtlog_traced(VTLOG_ANY, r.trace)) << vtlog_dump();
    EXPECT_EQ(r.acknowledged, !vtlog_traced(VTLOG_NOTICE, "ln_state_chng_rdy is not set for quad 1 lane 2"));
    // Every step was still tried.
    EXPECT_EQ(
        calls_after_tla("tev_nif_serdes_set_ln_r"),
        (Calls{"tev_nif_serdes_set_ln_rst_n_per_lane 6 0", "tev_nif_serdes_set_ln_rate_chng_per_lane 6 1",
               "tev_nif_serdes_set_ln_rate_chng_per_lane 6 0", "tev_nif_serdes_set_ln_rst_n_per_lane 6 1"}));
    // Three SI records plus the bit-7 write make four control writes.
    EXPECT_EQ(fake_tev::calls("tev_write_NifSerdesAccCtlReg").size(), 4u) << "the SI table and bit 7";
    EXPECT_FALSE(fake_tev::calls("tev_nif_serdes_get_ln_tx_rdy_all_lane").empty());
    // The fault cleared, the lane is re-programmed back to its former code.
    fake_tev::reset();
    vtlog_clear();
    lane_acknowledges();
    // Speed 11 moves the lane from code 1 back to 4, which is a reprogram, and this time it runs
    // without error.
    EXPECT_EQ(dev_serdes_vendor_update_speed_and_si_params(0, 0, 11, 6, 9, 3), DEV_PORT_OK) << vtlog_dump();
    EXPECT_EQ(speed(0, 6), 4u);
    EXPECT_FALSE(vtlog_traced(VTLOG_ERROR, "Dyn_Speed"));
  }
}

TEST_F(PellanNif, SpeedChangeTakesOnlyLanesOfTheBoard) {
  // Before any population every speed change answers 2.
  EXPECT_EQ(dev_serdes_vendor_update_speed_and_si_params(0, 0, 1, 0, 2, 0), 2u) << "nothing populated yet";
  board({}, 2);
  ASSERT_EQ(pellan_populate_serdes_speed_and_si_tbl(), 0);
  EXPECT_EQ(dev_serdes_vendor_update_speed_and_si_params(2, 0, 1, 0, 2, 0), 2u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error:NIF: Pellnas update speed invalid param asic_num 2"));
  // Serdes 10 has no quad and lane, so its trace shows them as 65535 and 255; serdes 9 is the last
  // lane accepted.
  EXPECT_EQ(dev_serdes_vendor_update_speed_and_si_params(1, 0, 1, 10, 2, 0), 2u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "invalid param quad_id 65535lane_num 255"));
  EXPECT_EQ(dev_serdes_vendor_update_speed_and_si_params(1, 0, 1, 9, 2, 0), 0u);
  fake_tev::reset();
  EXPECT_EQ(serdes_orven_set_nif_lane_speed(0, 0, 0, 5), u32{ERR_ASIC_SW_INVALID_PARAM}) << "no such row";
  EXPECT_TRUE(fake_tev::calls().empty());
}

TEST_F(PellanNif, SiTablesWriteValueAndMaskPerRecord) {
  const pellan_si_entry end_only[] = {kEnd};
  // A table holding only the end record writes nothing and succeeds.
  EXPECT_EQ(pellan_orven_update_si_settings(PELLAN_NIF, end_only, 0, 1, 1), 0u);
  EXPECT_TRUE(fake_tev::calls().empty());
  answer("tev_write_NifSerdesAccAddrReg", 2);  // a failed write does not stop the table
  // Quad 2, lane 1 puts the records at 2 << 15 | (reg + 0x800). The first address write fails, so
  // that record's control write is skipped. The other two are still written, and the failure's
  // status, 2, is what the call answers.
  EXPECT_EQ(pellan_orven_update_si_settings(PELLAN_NIF, kPortSi, 0, 2, 1), 2u);
  EXPECT_EQ(nif_window_writes(),
            (std::vector<std::pair<u32, u32>>{{2u << 15 | 0xA00, 0x30}, {2u << 15 | 0xFFF, 1}}));
  EXPECT_EQ(fake_tev::calls("tev_write_NifSerdesAccAddrReg").size(), 3u);
}

}  // namespace
