// CPU-port policers (parameters, burst, maximum credit, software refresh,
// hardware refresh rate, CPU traffic-index high part) and storm-control policers.
#include "plc_fixture.h"

namespace {

using F = kel_field_ref;
// Short names for the statuses these tests expect.
constexpr tev_status OK = ERR_ASIC_SW_OK, OOB = ERR_ASIC_SW_PARAM_OUT_OF_BOUND,
                     WIDE = ERR_ASIC_SW_FIELD_VAL_EXC_WIDTH, NUL = ERR_ASIC_SW_NULL_PARAM,
                     FAULT = ERR_ASIC_HW_DEVICE_ACCESS;
// CPP(name) names a field of the AqmCppPolicerControlStatus entry.
#define CPP(name) fld::AqmCppPolicerControlStatus_##name

TEST_F(Plc, CpuPortPolicerParametersAreWrittenWhole) {
  const struct {
    cpp_policer_params p;
    tev_status status;
    u64 refresh;  // as written
  } rows[] = {
      {{1, 1, 0xFFFFFFF, 1, 0xFFFFF, 0x1234567}, OK, 0xFFFFF},
      // A refresh credit of 21 bits is refused, the entry written with it 0.
      {{0, 1, 5, 0, 0x100000, 9}, WIDE, 0},
  };
  // The register is poisoned before each row. Every field of entry 31 must then hold the given
  // value, while entry 0 keeps the poison, so only the chosen queue's entry is written.
  for (const auto& r : rows) {
    poison(reg::AqmCppPolicerControlStatus);
    EXPECT_EQ(tev_qim_program_cpp_policer_params(0, 0, 31, &r.p), r.status);
    EXPECT_EQ(get(CPP(mode), 31), r.p.mode);
    EXPECT_EQ(get(CPP(swPolicer), 31), r.p.sw_policer);
    EXPECT_EQ(get(CPP(currentCredit), 31), r.p.current_credit);
    EXPECT_EQ(get(CPP(swRefresh), 31), r.p.sw_refresh);
    EXPECT_EQ(get(CPP(refreshCredit), 31), r.refresh);
    EXPECT_EQ(get(CPP(maxCredit), 31), r.p.max_credit);
    EXPECT_EQ(word(reg::AqmCppPolicerControlStatus, 0), 0xA5A5A5A5u);  // another queue
  }
  const cpp_policer_params p{};
  EXPECT_EQ(tev_qim_program_cpp_policer_params(0, 0, 0, nullptr), NUL);
  watch();
  // Queue 32 is the first one out of bound, and the all-ones value is refused as well. Neither
  // call writes anything.
  EXPECT_EQ(tev_qim_program_cpp_policer_params(0, 0, 32, &p), OOB);
  EXPECT_EQ(tev_qim_program_cpp_policer_params(0, 0, 0xFFFFFFFF, &p), OOB);  // never every queue
  EXPECT_EQ(writes_logged(), 0u);
}

TEST_F(Plc, CpuPortPolicerBurstRateAndRefresh) {
  const cpp_policer_params p{1, 1, 10, 1, 0x777, 20};
  ASSERT_EQ(tev_qim_program_cpp_policer_params(0, 0, 4, &p), OK);
  // The burst sets both current and maximum credit to 5000. Every other field keeps what the
  // params call wrote, so the entry is read and merged.
  EXPECT_EQ(tev_qim_program_cpp_policer_burst(0, 0, 4, 5000), OK);
  EXPECT_EQ(get(CPP(currentCredit), 4), 5000u);
  EXPECT_EQ(get(CPP(maxCredit), 4), 5000u);
  EXPECT_EQ(get(CPP(mode), 4), 1u);
  EXPECT_EQ(get(CPP(swPolicer), 4), 1u);
  EXPECT_EQ(get(CPP(swRefresh), 4), 1u);
  EXPECT_EQ(get(CPP(refreshCredit), 4), 0x777u);
  kelfault::fail_nth("asic_reg_read", reg::AqmCppPolicerControlStatus, 1, FAULT);
  // When the read fails, the maximum credit stays at 5000.
  EXPECT_EQ(tev_qim_program_cpp_policer_burst(0, 0, 4, 1), FAULT);
  EXPECT_EQ(get(CPP(maxCredit), 4), 5000u);

  u32 rate = 7;
  EXPECT_EQ(tev_qim_get_cpp_policer_rate(0, 0, 4, &rate), OK);
  EXPECT_EQ(rate, 5000u);
  rate = 7;
  // An out-of-bound queue leaves the output at 7.
  EXPECT_EQ(tev_qim_get_cpp_policer_rate(0, 0, 32, &rate), OOB);
  EXPECT_EQ(rate, 7u);
  EXPECT_EQ(tev_qim_get_cpp_policer_rate(0, 0, 4, nullptr), NUL);

  // Software refresh: 0 refused with 1, the field kept; above 1 refused by the field.
  watch();
  EXPECT_EQ(tev_qim_program_cpp_policer_sw_refresh_param(0, 0, 4, 0), NUL);
  EXPECT_EQ(accesses_logged(), 0u);
  EXPECT_EQ(get(CPP(swRefresh), 4), 1u);
  EXPECT_EQ(tev_qim_program_cpp_policer_sw_refresh_param(0, 0, 5, 1), OK);
  EXPECT_EQ(get(CPP(swRefresh), 5), 1u);
  EXPECT_EQ(tev_qim_program_cpp_policer_sw_refresh_param(0, 0, 6, 2), WIDE);

  // 0xBEEF fits and reads back whole, while 0x10000, one bit past 16, is refused.
  EXPECT_EQ(tev_aqm_cpp_hw_policer_refresh_interval(0, 0, 0xBEEF), OK);
  u32 r = 0;
  EXPECT_EQ(tev_aqm_get_hw_policer_refresh_rate(0, 0, &r), OK);
  EXPECT_EQ(r, 0xBEEFu);
  EXPECT_EQ(tev_aqm_get_hw_policer_refresh_rate(0, 0, nullptr), NUL);
  EXPECT_EQ(tev_aqm_cpp_hw_policer_refresh_interval(0, 0, 0x10000), WIDE);
}

TEST_F(Plc, CpuTrafficIndexHighPartOfEveryLabel) {
  // Entries 0, 100 and 255 get a nonzero ctiHi, and entry 100 also gets a queueCpu value that must
  // survive.
  for (u32 e : {0u, 100u, 255u}) put(fld::AqmRepQosTable_ctiHi, 7, e);
  put(fld::AqmRepQosTable_queueCpu, 5, 100);
  watch();
  EXPECT_EQ(tev_qim_init_cpu_ctihi_field(0), OK);
  // One field write per entry, 256 in all, clearing only ctiHi.
  EXPECT_EQ(kelfault::calls("asic_reg_field_write", reg::AqmRepQosTable), 256u);
  for (u32 e : {0u, 100u, 255u}) EXPECT_EQ(get(fld::AqmRepQosTable_ctiHi, e), 0u);
  EXPECT_EQ(get(fld::AqmRepQosTable_queueCpu, 100), 5u);
  put(fld::AqmRepQosTable_ctiHi, 7, 3);
  // When the third write fails, the call returns the fault and entry 3 keeps its 7, so it stops at
  // the failure.
  kelfault::fail_nth("asic_reg_field_write", reg::AqmRepQosTable, 3, FAULT);
  EXPECT_EQ(tev_qim_init_cpu_ctihi_field(0), FAULT);
  EXPECT_EQ(get(fld::AqmRepQosTable_ctiHi, 3), 7u);
}

TEST_F(Plc, StormControlAccessors) {
#define STORM(table, name) fld::IgrStormControlPolicer##table##_##name
  u8 group = 0x55;
  // A final argument of 1 writes the group and 0 reads it back into group.
  EXPECT_EQ(tev_storm_control_policer_port_select_table_access(0, 0, 255, &group, 1), OK);
  EXPECT_EQ(get(STORM(PerPortSelectTable, stormControlPolicerGroup), 255), 0x55u);
  group = 0;
  EXPECT_EQ(tev_storm_control_policer_port_select_table_access(0, 0, 255, &group, 0), OK);
  EXPECT_EQ(group, 0x55);

  // Two-field accessors: both accesses, refresh first, the OR of the two.
  u32 refresh = 0xABCDEF, max = 0x123456;
  watch();
  EXPECT_EQ(tev_storm_control_policer_profile_table_access(0, 0, 63, &refresh, &max, 1), OK);
  const auto writes = zemsim_test::logged_writes();
  // The two fields are written separately. Refresh credit in word 1, at entry + 4, goes before max
  // credit in word 0.
  ASSERT_EQ(writes.size(), 2u);
  const u32 entry = addr(reg::IgrStormControlPolicerProfileTable, 0, 0, 63);
  EXPECT_EQ(writes[0].address, entry + 4);  // refreshCredit, word 1
  EXPECT_EQ(writes[1].address, entry);      // maxCredit, word 0
  EXPECT_EQ(get(STORM(ProfileTable, refreshCredit), 63), 0xABCDEFu);
  EXPECT_EQ(get(STORM(ProfileTable, maxCredit), 63), 0x123456u);
  refresh = max = 0;
  EXPECT_EQ(tev_storm_control_policer_profile_table_access(0, 0, 63, &refresh, &max, 0), OK);
  EXPECT_EQ(refresh, 0xABCDEFu);
  EXPECT_EQ(max, 0x123456u);
  kelfault::fail_nth("asic_reg_field_read", reg::IgrStormControlPolicerProfileTable, 1, FAULT);
  max = 0;
  // The first read fails, yet max is still read back, and the first error is the one returned.
  EXPECT_EQ(tev_storm_control_policer_profile_table_access(0, 0, 63, &refresh, &max, 0), FAULT);
  EXPECT_EQ(max, 0x123456u);  // the second access still made
  // A null refresh pointer is refused, and the stored max credit stays.
  EXPECT_EQ(tev_storm_control_policer_profile_table_access(0, 0, 63, nullptr, &max, 1), NUL);
  EXPECT_EQ(get(STORM(ProfileTable, maxCredit), 63), 0x123456u);

  u16 ri = 33, mi = 63;
  EXPECT_EQ(tev_storm_control_policer_refresh_credit_index_access(0, 0, 287, &ri, &mi, 1), OK);
  EXPECT_EQ(get(STORM(CreditTable, refreshCreditIndex), 287), 33u);
  EXPECT_EQ(get(STORM(CreditTable, maxCreditIndex), 287), 63u);
  // 63 fits the max-credit index and 64 does not.
  mi = 64;
  EXPECT_EQ(tev_storm_control_policer_refresh_credit_index_access(0, 0, 287, &ri, &mi, 1), WIDE);

  u8 mode = 1;
  EXPECT_EQ(tev_storm_control_policer_mode_access(0, 0, 7, &mode, 1), OK);
  u32 credit = 0xFFFFFF;
  EXPECT_EQ(tev_storm_control_policer_current_credit_access(0, 0, 7, &credit, 1), OK);
  // The enable is read back through the is-enabled query. Mode and current credit land in the same
  // credit-table entry 7.
  EXPECT_EQ(tev_storm_control_policer_enable(0, 0, 7, 1), OK);
  u8 enabled = 0;
  EXPECT_EQ(tev_is_storm_control_policer_enabled(0, 0, 7, &enabled), OK);
  EXPECT_EQ(enabled, 1);
  EXPECT_EQ(get(STORM(CreditTable, policerMode), 7), 1u);
  EXPECT_EQ(get(STORM(CreditTable, currentCredit), 7), 0xFFFFFFu);
  EXPECT_EQ(tev_is_storm_control_policer_enabled(0, 0, 7, nullptr), NUL);

  u32 interval = 0x800000;
  // The interval and the refresh enable share the one RefreshInterval register.
  EXPECT_EQ(tev_storm_control_policer_refresh_interval_access(0, 0, &interval, 1), OK);
  EXPECT_EQ(tev_storm_control_policer_refresh_enable(0, 0, 1), OK);
  EXPECT_EQ(get(STORM(RefreshInterval, refreshInterval)), 0x800000u);
  EXPECT_EQ(get(STORM(RefreshInterval, refreshEn)), 1u);

  // Entries past the tables, and the every-entry wildcard, are refused.
  watch();
  // Entry 287 was accepted above and 288 is refused. The all-ones wildcard is refused by both the
  // enable and the port-select access, with nothing written.
  EXPECT_EQ(tev_storm_control_policer_enable(0, 0, 288, 1), OOB);
  EXPECT_EQ(tev_storm_control_policer_enable(0, 0, 0xFFFFFFFF, 1), OOB);
  EXPECT_EQ(tev_storm_control_policer_port_select_table_access(0, 0, 0xFFFFFFFF, &group, 1), OOB);
  EXPECT_EQ(writes_logged(), 0u);
#undef STORM
}

}  // namespace
