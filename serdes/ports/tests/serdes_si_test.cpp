// Lane signal-integrity parameters: numberings, lane mapping, the profile's
// default tables and their updates, board parameter tables.
#include <gtest/gtest.h>

#include <vector>

#include "port_fixture.h"
#include "rudiru_serdes.h"
#include "sd_kit.h"

namespace {

using SiParams = PortObjects;

// Expected lane mapping; 255 for both quad and quad lane marks a lane with no quad.
struct map_row {
  u32 profile, intf;
  u16 lane;
  u32 kind;
  u8 quad, quad_lane;
};
const map_row kMaps[] = {
    {6, DEV_SERDES_NIF, 5, ETP_ID_NIF, 1, 2},     {9, DEV_SERDES_NIF, 0, ETP_ID_NIF, 0, 3},
    {1, DEV_SERDES_NIF, 5, ETP_ID_NIF, 255, 255},  // no NIF quads on profile 1
    {9, DEV_SERDES_SIF, 5, ETP_ID_SIF, 1, 1},     {6, DEV_SERDES_SIF, 5, ETP_ID_SIF, 255, 255},
    {12, DEV_SERDES_SLI, 9, ETP_ID_SLI, 2, 2},    {12, DEV_SERDES_SLI, 6, ETP_ID_SLI, 1, 2},
    {9, DEV_SERDES_SLI, 6, ETP_ID_SLI, 255, 255}, {9, DEV_SERDES_OCI, 6, ETP_ID_OCI, 0, 2},
    {9, 6, 6, ETP_ID_INVALID, 255, 255},
};

// The call answers 0 even for lanes with no quad and for unknown interface 6, which gives
// ETP_ID_INVALID. It also accepts null output pointers.
TEST_F(SiParams, LanesMapOntoQuadsByInterfaceAndProfile) {
  for (const map_row& r : kMaps) {
    SCOPED_TRACE(testing::Message() << "profile " << r.profile << " intf " << r.intf << " lane " << r.lane);
    u32 kind = 99;
    u8 quad = 255, quad_lane = 255, pll = 255;
    EXPECT_EQ(get_vendor_lane_params(r.profile, r.intf, 0, 0, r.lane, &kind, &quad, &quad_lane, &pll), 0u);
    EXPECT_EQ(kind, r.kind);
    EXPECT_EQ(quad, r.quad);
    EXPECT_EQ(quad_lane, r.quad_lane);
  }
  EXPECT_EQ(get_vendor_lane_params(9, DEV_SERDES_NIF, 0, 0, 0, nullptr, nullptr, nullptr, nullptr), 0u);
}

// Port speed maps to kit speed, e.g. 5 to 9, 1 to 10 and 20 to 21; port speed 2 has none (-1).
// Interfaces 0 to 6 map to kinds and module types, and 6 is invalid and traced.
TEST_F(SiParams, SpeedAndInterfaceNumberings) {
  const std::vector<std::pair<u32, s32>> speeds = {{1, 10}, {5, 9},  {10, 8},  {11, 0},  {20, 21},
                                                   {25, 4}, {31, 2}, {53, 12}, {56, 14}, {2, -1}};
  for (const auto& [port, kit] : speeds) EXPECT_EQ(get_vendor_speed_params(port), kit) << port;
  const std::vector<u32> kinds = {ETP_ID_NIF, ETP_ID_SIF, ETP_ID_RMT,    ETP_ID_DPP,
                                  ETP_ID_OCI, ETP_ID_SLI, ETP_ID_INVALID};
  const std::vector<u32> modules = {0, 4, 1, 5, 3, 2, 255};
  for (u32 intf = 0; intf < 7; ++intf) {
    EXPECT_EQ(dev_serdes_get_etp_id(intf), kinds[intf]);
    EXPECT_EQ(dev_serdes_get_module_type(intf), modules[intf]);
  }
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Failed to get module_type: invalid etp_id_type 6"));
  // DPP is supported for 11 but not for 1, RMT is supported for 1, and NIF is not supported for 4.
  EXPECT_EQ(dev_serdes_is_etp_id_type_supported(11, ETP_ID_DPP), 1u);
  EXPECT_EQ(dev_serdes_is_etp_id_type_supported(1, ETP_ID_DPP), 0u);
  EXPECT_EQ(dev_serdes_is_etp_id_type_supported(1, ETP_ID_RMT), 1u);
  EXPECT_EQ(dev_serdes_is_etp_id_type_supported(4, ETP_ID_NIF), 0u);
}

// The five taps of an entry: pre2, pre1, main, post1, post2.
std::vector<s16> taps(const rudiru_si_tx_entry* e) {
  return {e->field[3], e->field[5], e->field[8], e->field[6], e->field[7]};
}

// The getters take port speeds: port 10 is kit 8, port 11 kit 0 and port 31 kit 2. With no
// profile, the training getter leaves out.speed at 7 and profile 5 answers 2. Profile 12 sets stub
// mode; profile 11 sets the platform flag and leaves stub mode on.
TEST_F(SiParams, ProfileSelectsTablesAndFlags) {
  EXPECT_EQ(rudiru_get_default_si_tx_param(10), nullptr);  // no profile yet
  rudiru_si_tx_entry out{7, {}};
  dev_serdes_vendor_get_rx_training_params(&out, 0, 10);
  EXPECT_EQ(out.speed, 7);
  EXPECT_EQ(rudiru_serdes_profile_init(5), 2u);
  EXPECT_EQ(init_si_params, nullptr);

  ASSERT_EQ(rudiru_serdes_profile_init(9), 0u);
  EXPECT_EQ(norvane_rudiru_serdes_get_profile(), 9u);
  EXPECT_EQ(taps(rudiru_get_default_si_tx_param(10)), (std::vector<s16>{0, 0, 80, -20, 0}));
  EXPECT_EQ(rudiru_get_default_si_tx_param(2), nullptr);   // no kit speed
  EXPECT_EQ(rudiru_get_default_si_rx_param(11), nullptr);  // empty RX table
  const rudiru_graycode_precode_entry* gc = rudiru_get_default_graycode_precode_param(11, DEV_SERDES_SIF);
  ASSERT_NE(gc, nullptr);
  EXPECT_EQ(gc->kind, 2);
  EXPECT_EQ(stub_mode, 0);

  ASSERT_EQ(rudiru_serdes_profile_init(12), 0u);
  EXPECT_EQ(stub_mode, 1);
  EXPECT_EQ(taps(rudiru_get_default_si_tx_param(31)), (std::vector<s16>{0, -22, 78, 0, 0}));
  EXPECT_EQ(rudiru_get_default_si_rx_param(11)->term_opt, 3);
  ASSERT_EQ(rudiru_serdes_profile_init(11), 0u);
  EXPECT_EQ(is_plat_tambrel, 1);
  EXPECT_EQ(stub_mode, 1);                               // never cleared
  dev_serdes_vendor_get_rx_training_params(&out, 0, 5);  // no row: the end entry
  EXPECT_EQ(out.speed, -1);
}

// The update turns port speed 10 into kit speed 8 in e.speed. It writes all of e's taps, zeros
// included, into profile 9's row.
TEST_F(SiParams, UpdatesRewriteTheProfilesTxTable) {
  rudiru_serdes_profile_init(9);
  rudiru_si_tx_entry e{};
  e.field[8] = 60;
  e.field[6] = -10;
  EXPECT_EQ(dev_serdes_vendor_update_si_params_ext(9, 0, 0, 10, &e), 0u);
  EXPECT_EQ(e.speed, 8);
  EXPECT_EQ(taps(rudiru_get_default_si_tx_param(10)), (std::vector<s16>{0, 0, 60, -10, 0}));
  // Profile 14 updates the table its lanes read; 12 (the table of 6) and 6 change nothing.
  rudiru_serdes_profile_init(14);
  dev_serdes_vendor_update_si_params_ext(14, 0, 0, 10, &e);
  EXPECT_EQ(taps(rudiru_get_default_si_tx_param(10)), (std::vector<s16>{0, 0, 60, -10, 0}));
  rudiru_serdes_profile_init(12);
  dev_serdes_vendor_update_si_params_ext(12, 0, 0, 10, &e);
  dev_serdes_vendor_update_si_params_ext(6, 0, 0, 10, &e);
  EXPECT_EQ(taps(rudiru_get_default_si_tx_param(10)), (std::vector<s16>{0, -14, 86, 0, 0}));
}

// After an all-zero update, the reset drops the tables; a fresh profile 9 reads the original taps
// again.
TEST_F(SiParams, TheResetPutsTheTablesBack) {
  rudiru_serdes_profile_init(9);
  rudiru_si_tx_entry e{};
  dev_serdes_vendor_update_si_params_ext(9, 0, 0, 10, &e);
  dp::reset_for_tests();
  EXPECT_EQ(init_si_params, nullptr);
  rudiru_serdes_profile_init(9);
  EXPECT_EQ(taps(rudiru_get_default_si_tx_param(10)), (std::vector<s16>{0, 0, 80, -20, 0}));
}

// Each pair becomes a row with the value second and the code last; a row with code 255 ends the
// table.
std::vector<dev_port_serdes_port_data> board(std::vector<std::pair<u32, u32>> code_values) {
  std::vector<dev_port_serdes_port_data> t;
  for (auto [code, value] : code_values) t.push_back({0, value, 0, code});
  t.push_back({0, 0, 0, 255});
  return t;
}

// On profile 9 the bit 0x8000 marks a negative value, so 0x8005 gives pre2 -5. Codes 19 and 145
// give main and afe_rcode_min. Codes 165, 164 and 172 give ODT range, attenuation and sh current.
// Pre1 has no row and stays not given, and code 77 is traced as unused.
TEST_F(SiParams, BoardTablesFillTheLaneRecord) {
  const auto t =
      board({{93, 0x8005}, {19, 60}, {145, 7}, {160, 0}, {163, 2}, {165, 9}, {164, 1}, {172, 3}, {77, 1}});
  dev_port_si_params si;
  dev_port_init_si_params(&si);
  dev_port_convert_serdes_port_data_to_si_params(9, t.data(), &si);
  EXPECT_EQ(si.pre2, -5);
  EXPECT_EQ(si.main, 60);
  EXPECT_EQ(si.pre1, static_cast<s32>(sd::kNotGiven));
  EXPECT_EQ(si.afe_rcode_min, 7);
  EXPECT_EQ((std::vector<int>{si.tx_graycode_en, si.tx_precode_en, si.rx_graycode_en, si.rx_precode_en}),
            (std::vector<int>{0, 0, 1, 1}));
  EXPECT_EQ((std::vector<s32>{si.rx_odt_range, si.rx_odt_atten, si.rx_sh_curr}), (std::vector<s32>{9, 1, 3}));
  EXPECT_EQ(si.w14.status, 0u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Tx param (77) unused"));
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "dev port si params serdes status 0 pre2 -5"));

  dev_port_init_si_params(&si);
  // Profile 6 keeps 0x8005 raw as 32773; profile 1 leaves pre2 not given.
  dev_port_convert_serdes_port_data_to_si_params(6, t.data(), &si);  // raw values
  EXPECT_EQ(si.pre2, 32773);
  dev_port_init_si_params(&si);
  dev_port_convert_serdes_port_data_to_si_params(1, t.data(), &si);  // not a board-table profile
  EXPECT_EQ(si.pre2, static_cast<s32>(sd::kNotGiven));
}

// Null inputs answer 2. Codes 93, 18, 19, 31 and 32 fill pre2, pre1, main, post1 and post2, with
// 0x8000 marking a negative. e.speed keeps 12, and code 154 is traced as unused.
TEST_F(SiParams, BoardTablesFillATxEntry) {
  EXPECT_EQ(dev_port_convert_serdes_port_data_to_params(nullptr, nullptr), 2u);
  const auto t = board({{93, 0x8002}, {18, 0x8007}, {19, 70}, {31, 0x8003}, {32, 1}, {154, 5}});
  rudiru_si_tx_entry e{12, {}};
  EXPECT_EQ(dev_port_convert_serdes_port_data_to_params(t.data(), &e), 0u);
  EXPECT_EQ(taps(&e), (std::vector<s16>{-2, -7, 70, -3, 1}));
  EXPECT_EQ(e.speed, 12);
  EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, "Tx param (154) unused"));
}

}  // namespace
