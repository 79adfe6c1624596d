// The ASIC-global steps over the fake driver: the core-clock speed code, the
// global SerDes set-up's driver calls in order (each failing in turn), the
// LED, temperature and profile entry points.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "dev_asic.h"
#include "global_setup_calls.h"
#include "platformapi.h"
#include "port_fixture.h"
#include "rudiru_serdes.h"
#include "ztime_test.h"

namespace {

class Global : public PortObjects {
 protected:
  void SetUp() override {
    PortObjects::SetUp();
    // The test clock is installed from zero, so slept time can be counted per test.
    ztime_test_install(0);
  }
  void TearDown() override {
    ztime_test_uninstall();
    PortObjects::TearDown();
  }
  // Builds a config with only the ASIC number and the profile pointer set; every other field is
  // zero.
  static dev_asic_cfg record(u32 asic, const u32* profile) {
    dev_asic_cfg cfg{};
    cfg.asic = asic;
    cfg.profile = profile;
    return cfg;
  }
};

TEST_F(Global, SpeedCodeByCoreClock) {
  struct row {
    u32 mhz;
    bool written;
    u32 code;
  };
  // Only 250, 375 and 500 MHz have a speed code; 300 MHz writes nothing but still returns 0.
  const row rows[] = {{250, true, 2}, {375, true, 0}, {500, true, 1}, {300, false, 0}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.mhz);
    fake_tev::reset();
    answer("tev_get_asic_core_freq_in_mhz", 0, [&](const fake_tev::call& c) { *c.out<u32>(1) = r.mhz; });
    EXPECT_EQ(dev_asic_speed_config_wa(1), 0u);
    const auto writes = fake_tev::calls("tev_asic_tre_device_control_set_speed_config");
    ASSERT_EQ(writes.size(), r.written ? 1u : 0u);
    if (r.written) {
      // The write carries the ASIC number and then the code.
      EXPECT_EQ(writes[0].args, (std::vector<u64>{1, r.code}));
    }
  }
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "NOTICE:ASIC speed Work around success for asic 1 frequency 500"));
}

TEST_F(Global, SpeedCodeFailuresAreMapped) {
  // A failing frequency read is reported as a bad argument, and no speed write follows.
  answer("tev_get_asic_core_freq_in_mhz", 4);
  EXPECT_EQ(dev_asic_speed_config_wa(2), DEV_PORT_BAD_ARGUMENT);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error:TEV get asic frequency failed for ASIC 2"));
  EXPECT_TRUE(fake_tev::calls("tev_asic_tre_device_control_set_speed_config").empty());
  answer("tev_get_asic_core_freq_in_mhz", 0, [](const fake_tev::call& c) { *c.out<u32>(1) = 375; });
  // Driver status 64 is returned as 6, the same mapping the set-up and temperature tests expect.
  answer("tev_asic_tre_device_control_set_speed_config", 64);
  EXPECT_EQ(dev_asic_speed_config_wa(2), 6u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error:ASIC speed Work around failed for asic 2 frequency 375"));
}

TEST_F(Global, GlobalSetUpCallsByProfile) {
  struct row {
    bool null_profile;
    u32 profile;
    bool nug_select;
    bool tables_selected;  // the profile's tables chosen at the end
  };
  // A null profile is traced as invalid but the set-up still succeeds without tables; profile 8
  // selects no tables, and only profile 12 adds the nug select call.
  const row rows[] = {
      {true, 0, false, false}, {false, 6, false, true}, {false, 8, false, false}, {false, 12, true, true}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.profile);
    fresh();
    // The clock is installed again after fresh(), so each row's sleep count starts from zero.
    ztime_test_install(0);
    const dev_asic_cfg cfg = record(1, r.null_profile ? nullptr : &r.profile);
    EXPECT_EQ(dev_asic_global_serdes_init(&cfg), 0u);
    std::vector<std::string> expected = kGlobalSetUpCalls;
    if (r.nug_select) expected.push_back("tev_nug_serdes_select");
    EXPECT_EQ(fake_tev::names(), expected);
    EXPECT_EQ(init_si_params != nullptr, r.tables_selected);
    EXPECT_EQ(vtlog_count(VTLOG_ERROR, "Error:Global serdes init: serdes profile invalid"),
              r.null_profile ? 1u : 0u);
    // Two macros, each with a one-microsecond hold, are asserted and then released.
    EXPECT_EQ(ztime_test_slept_us(), 4u) << "a microsecond between assert and release of each macro";
  }
  // After the loop the recorded calls are those of the profile 12 row, the only row that makes the
  // nug select call.
  const auto resets = fake_tev::calls("tev_nif_serdes_reset");
  // The same reset call first asserts (last argument 1) and then releases (last argument 0).
  EXPECT_EQ(resets[0].args, (std::vector<u64>{1, 0, 0, 1}));
  EXPECT_EQ(resets[1].args, (std::vector<u64>{1, 0, 0, 0}));
  EXPECT_EQ(fake_tev::calls("tev_sif_serdes_control_sli_to_serdes")[0].record<u32>(3), 255u);
  EXPECT_EQ(fake_tev::calls("tev_sif_serdes_control_sli_new_mode")[0].args.back(), 1u);
  EXPECT_EQ(fake_tev::calls("tev_nug_serdes_select")[0].args, (std::vector<u64>{1, 0, 0, 2, 1}));
}

TEST_F(Global, PortSelectionsWrittenWhenFlagged) {
  const u32 profile = 8;
  dev_asic_cfg cfg = record(0, &profile);
  cfg.tx_sli_port_sel[0] = 0x11, cfg.tx_sli_port_sel[1] = 0x22;
  cfg.rx_sli_port_sel[0] = 0x33, cfg.rx_sli_port_sel[1] = 0x44;
  cfg.sel_tx = cfg.sel_rx = 1;
  using words = std::array<u32, 2>;
  words tx{}, rx{};
  // Both words of the selection as the driver sees them at the call.
  answer("tev_sif_serdes_control_sel_tx_sli_port", 0, [&](const fake_tev::call& c) {
    // The argument points at both selection words; they are read inside the answer, while the call
    // is made.
    tx = {c.out<u32>(3)[0], c.out<u32>(3)[1]};
  });
  answer("tev_sif_serdes_control_sel_rx_sli_port", 0, [&](const fake_tev::call& c) {
    rx = {c.out<u32>(3)[0], c.out<u32>(3)[1]};
  });
  EXPECT_EQ(dev_asic_global_serdes_init(&cfg), 0u);
  EXPECT_EQ(tx, (words{0x11, 0x22}));
  EXPECT_EQ(rx, (words{0x33, 0x44}));
  EXPECT_EQ(fake_tev::calls("tev_sif_serdes_control_sel_tx_sli_port").at(0).args.back(), 1u) << "written";
  const std::vector<std::string> names = fake_tev::names();
  // The port selections are written right after the SLI steering calls, at positions 10 and 11 of
  // the sequence.
  EXPECT_EQ(names[10], "tev_sif_serdes_control_sel_tx_sli_port") << "after the SLI steering";
  EXPECT_EQ(names[11], "tev_sif_serdes_control_sel_rx_sli_port");
}

TEST_F(Global, EachGlobalStepFailingEndsTheSetUp) {
  const u32 profile = 12;
  std::vector<std::string> steps = kGlobalSetUpCalls;
  steps.push_back("tev_nug_serdes_select");
  for (size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(steps[i]);
    fresh();
    // A call name can occur more than once in the sequence; the earlier occurrences are let
    // through, so the failure hits this one.
    const size_t earlier = std::count(steps.begin(), steps.begin() + static_cast<long>(i), steps[i]);
    fake_tev::skip(steps[i], static_cast<unsigned>(earlier));
    answer(steps[i], 64);
    const dev_asic_cfg cfg = record(3, &profile);
    EXPECT_EQ(dev_asic_global_serdes_init(&cfg), 6u);
    // The calls stop at the failing step, with that step included.
    EXPECT_EQ(fake_tev::names(),
              std::vector<std::string>(steps.begin(), steps.begin() + static_cast<long>(i) + 1));
    // Some steps trace the ecode and others a failure for the ASIC; in either case there is
    // exactly one error trace.
    EXPECT_EQ(
        vtlog_count(VTLOG_ERROR, "for ASIC 3, ecode 64") + vtlog_count(VTLOG_ERROR, "Failed for asic 3"), 1u);
    EXPECT_EQ(init_si_params, nullptr) << "the profile is not initialised after a failure";
  }
}

TEST_F(Global, NullRecordIsRefused) {
  EXPECT_EQ(dev_asic_global_serdes_init(nullptr), DEV_PORT_BAD_ARGUMENT);
  EXPECT_EQ(dev_asic_serdes_clk_init(nullptr), DEV_PORT_BAD_ARGUMENT);
  EXPECT_TRUE(fake_tev::calls().empty());
}

// The platform's base handle resolves to ASIC 0, which the driver receives next to the two LED
// arguments 7 and 9.
TEST_F(Global, LedInitOnTheHandlesAsic) {
  EXPECT_EQ(dev_asic_led_global_init(PLATFORM_ASIC_HANDLE_BASE, 7, 9), 0u);
  EXPECT_EQ(fake_tev::calls("tev_bsp_led_global_init").at(0).args, (std::vector<u64>{0, 0, 7, 0, 9}));
  answer("tev_bsp_led_global_init", 4);
  EXPECT_EQ(dev_asic_led_global_init(PLATFORM_ASIC_HANDLE_BASE, 7, 9), 22u);
  // A value that is not a handle fails the lookup before the driver is called, which leaves the
  // call count at two.
  EXPECT_EQ(dev_asic_led_global_init(5, 7, 9), DEV_PORT_ASIC_LOOKUP) << "not a handle";
  EXPECT_EQ(fake_tev::calls("tev_bsp_led_global_init").size(), 2u);
}

TEST_F(Global, TemperatureBySensor) {
  u32 t = 0;
  answer("tev_asic_temp_get", 0, [](const fake_tev::call& c) { *c.out<u32>(2) = 41; });
  EXPECT_EQ(dev_asic_read_zemra_temp_by_sensorid(1, 4, &t), 0u);
  EXPECT_EQ(t, 41u);
  answer("tev_asic_temp_get", 64);
  EXPECT_EQ(dev_asic_read_zemra_temp_by_sensorid(1, 0, &t), 6u);
  // Sensor 5 and a null output are refused before the driver is called, so only two temperature
  // calls are recorded.
  EXPECT_EQ(dev_asic_read_zemra_temp_by_sensorid(1, 5, &t), DEV_PORT_BAD_ARGUMENT);
  EXPECT_EQ(dev_asic_read_zemra_temp_by_sensorid(1, 0, nullptr), DEV_PORT_BAD_ARGUMENT);
  EXPECT_EQ(fake_tev::calls("tev_asic_temp_get").size(), 2u);
}

TEST_F(Global, ProfileInitExtSelectsTheTables) {
  // Profile 5 is refused and leaves the tables unselected; profile 6 selects them and sets
  // stub_mode to 1.
  EXPECT_EQ(dev_serdes_profile_init_ext(5, 0), DEV_PORT_BAD_ARGUMENT);
  EXPECT_EQ(init_si_params, nullptr);
  EXPECT_EQ(dev_serdes_profile_init_ext(6, 0), 0u);
  EXPECT_NE(init_si_params, nullptr);
  EXPECT_EQ(stub_mode, 1u);
  const u32 profile = 6;
  dev_asic_cfg cfg = record(0, &profile);
  dev_asic_serdes_spawn_debug_thread(cfg);  // outside the I/O-module process: nothing starts
  cfg.profile = nullptr;
  dev_asic_serdes_spawn_debug_thread(cfg);
}

}  // namespace
