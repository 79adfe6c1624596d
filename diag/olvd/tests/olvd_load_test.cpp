// The host's view: each variant's access layer and driver, then libfedolvd,
// loaded by name into the global scope. The library binds the host's services
// in this program and the driver's operations weakly; an orlith board's
// scratch-register test then runs the driver's test on the simulator, and the
// orlith PMA-rate restore and MAC loopback write VK's registers of the port.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "fed_olvd.h"
#include "fed_olvd_port_ctx.h"
#include "host_loader.h"
#include "kel_api.h"
#include "olvd_kit.h"
#include "regdb_ids.h"
#include "syshw_test.h"
#include "tev_api.h"
#include "xcvr_test.h"

namespace {

class OlvdLoad : public ::testing::TestWithParam<const char*> {};

TEST_P(OlvdLoad, OrlithScratchTestRunsTheDriversTestOnTheSimulator) {
  host::variant_libs libs;
  ASSERT_TRUE(libs.load(ZEMRA_LIB_DIR, GetParam())) << libs.error;
  auto driver_create = libs.fn<decltype(&tev_asic_driver_create)>("tev_asic_driver_create");
  auto device_create = libs.fn<decltype(&asic_device_create)>("asic_device_create");
  ASSERT_TRUE(driver_create && device_create);
  ASSERT_EQ(driver_create(), ERR_ASIC_SW_OK);
  ASSERT_EQ(device_create(0, 0, 0, 0, 0, host::device_id_of(GetParam()), ASIC_ACCESS_SIM), ERR_ASIC_SW_OK);

  void* olvd = dlopen(ZEMRA_LIB_DIR "/libfedolvd.so", RTLD_NOW | RTLD_GLOBAL);
  ASSERT_NE(olvd, nullptr) << dlerror();
  auto feature_init = libs.fn<decltype(&fed_olvd_feature_init)>("fed_olvd_feature_init");
  auto scratch_test =
      libs.fn<decltype(&tolv_zemra_asic_scratch_reg_test)>("tolv_zemra_asic_scratch_reg_test");
  auto supported = libs.fn<decltype(&fed_olvd_is_supported)>("fed_olvd_is_supported");
  ASSERT_TRUE(feature_init && scratch_test && supported);

  syshw_test_reset();
  syshw_test_set_fp_board_subtype(19);
  olvd_kit::reset();
  EXPECT_EQ(feature_init(), 0u);
  EXPECT_EQ(olvd_kit::call_names(), std::vector<std::string>{"aal_cpp_install_olvd_entries"})
      << "the punt entries are installed by this program's host services";
  EXPECT_EQ(supported(), 1u);
  EXPECT_EQ(scratch_test(), 1u) << "every scratch register of the simulated ASIC held its pattern";
}

INSTANTIATE_TEST_SUITE_P(Variants, OlvdLoad, ::testing::Values("VK", "ORVEN", "VN"));

// ---- The orlith MAC tests over VK's driver on the simulator ----

namespace vk {

constexpr u32 kLpn = 1;  // the host's default answer
constexpr u32 kMacPort = 3;
constexpr u32 kMacIndex = 5;

host::variant_libs g_libs;

template <class F>
F fn(const char* name) {
  return g_libs.fn<F>(name);
}

// The simulator's field of one entry, as the host's access layer reads it.
u32 field(const kel_field_ref& f, u32 entry) {
  u32 v = 0xEEEEEEEE;
  EXPECT_EQ(fn<decltype(&asic_reg_field_read)>("asic_reg_field_read")(0, 0, 0, 0, entry, f.reg, f.index, f.id,
                                                                      4, &v),
            ERR_ASIC_SW_OK);
  return v;
}
void set_field(const kel_field_ref& f, u32 entry, u32 v) {
  ASSERT_EQ(fn<decltype(&asic_reg_field_write)>("asic_reg_field_write")(0, 0, 0, 0, entry, f.reg, f.index,
                                                                        f.id, 4, &v),
            ERR_ASIC_SW_OK);
}

// Every transceiver port command succeeds without touching the MAC.
u32 command_ok(void*, void*, u32 code, void* value) {
  if (code == 26) *static_cast<u8*>(value) = 0;
  if (code == 53) *static_cast<u32*>(value) = 1;  // the EPF fills: no workaround
  return 0;
}
constexpr xcvr_port_backend kXcvr = {command_ok, nullptr, nullptr, nullptr, nullptr, nullptr};

// VK's driver and device on the simulator, libfedolvd with the orlith table;
// the libraries stay loaded for the suite (its own process).
class OlvdVkDriver : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(g_libs.load(ZEMRA_LIB_DIR, "VK")) << g_libs.error;
    ASSERT_EQ(fn<decltype(&tev_asic_driver_create)>("tev_asic_driver_create")(), ERR_ASIC_SW_OK);
    ASSERT_EQ(fn<decltype(&asic_device_create)>("asic_device_create")(0, 0, 0, 0, 0, host::device_id_of("VK"),
                                                                      ASIC_ACCESS_SIM),
              ERR_ASIC_SW_OK);
    ASSERT_NE(dlopen(ZEMRA_LIB_DIR "/libfedolvd.so", RTLD_NOW | RTLD_GLOBAL), nullptr) << dlerror();
    syshw_test_reset();
    syshw_test_set_fp_board_subtype(19);
    ASSERT_EQ(fn<decltype(&fed_olvd_feature_init)>("fed_olvd_feature_init")(), 0u);
  }
  void SetUp() override {
    olvd_kit::reset();
    asic_port_obj_.mac_obj = &mac_obj_;
    ctx_.lpn = kLpn;
    ctx_.asic_port_obj = &asic_port_obj_;
    ctx_.mac_port = kMacPort;
    ctx_.mac_index = kMacIndex;
    virtual_port_context[kLpn].port_ctx = &ctx_;
    xcvr_test_set_port_backend(&kXcvr, nullptr);
  }
  void TearDown() override { xcvr_test_set_port_backend(nullptr, nullptr); }

  fed_port_ctx ctx_{};
  fed_asic_port_obj asic_port_obj_{};
  int mac_obj_ = 0;
};

TEST_F(OlvdVkDriver, RestorePmaRateWritesTheRateOfTheMacPort) {
  auto restore = fn<decltype(&restore_pma_rate)>("restore_pma_rate");
  ASSERT_NE(restore, nullptr);
  const struct {
    u32 mac_port, skip, rate, expected;
  } rows[] = {
      {3, 0, 5, 5}, {12, 0, 2, 2}, {7, 1, 6, 0},  // skipped: nothing written
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.mac_port);
    restore(kLpn, 0, 40, r.mac_port, r.skip, r.rate);
    EXPECT_EQ(field(fld::NifPmaControl_pmaRate, r.mac_port), r.expected);
    EXPECT_EQ(field(fld::NifPmaControl_pmaRate, r.mac_port + 1), 0u) << "the next port keeps its rate";
  }
}

TEST_F(OlvdVkDriver, MacLoopbackEnablesTheMacIndexAndGivesItBack) {
  auto mac_test = fn<decltype(&tolv_fed_olvd_run_mac_loopback_test)>("tolv_fed_olvd_run_mac_loopback_test");
  ASSERT_NE(mac_test, nullptr);
  olvd_kit::set_default("fed_pm_is_link_up", {0, {0}});  // down: the rate is restored around the test
  set_field(fld::NifPmaControl_pmaRate, kMacPort, 4);
  set_field(fld::NifMacControl_transmitEn, kMacIndex, 1);  // already on: kept
  struct seen {
    u32 tx, rx, loopback, other_tx, other_rx;
  } during{};
  olvd_kit::on("tolv_olvd_packet_loopback_test", [&](const olvd_kit::call&, olvd_kit::answer&) {
    during = {field(fld::NifMacControl_transmitEn, kMacIndex), field(fld::NifMacControl_receiveEn, kMacIndex),
              field(fld::NifDebugControl_olvdFrameLoopback, kMacIndex),
              field(fld::NifMacControl_transmitEn, kMacPort), field(fld::NifMacControl_receiveEn, kMacPort)};
  });

  ASSERT_EQ(mac_test(0x1000, 1, 0), 1u);
  EXPECT_EQ(during.tx, 1u);
  EXPECT_EQ(during.rx, 1u);
  EXPECT_EQ(during.loopback, 1u);
  EXPECT_EQ(during.other_tx, 0u) << "the MAC port number is not the MAC's entry";
  EXPECT_EQ(during.other_rx, 0u);
  EXPECT_EQ(field(fld::NifMacControl_transmitEn, kMacIndex), 1u);
  EXPECT_EQ(field(fld::NifMacControl_receiveEn, kMacIndex), 0u) << "given back as it was";
  EXPECT_EQ(field(fld::NifDebugControl_olvdFrameLoopback, kMacIndex), 0u);
  EXPECT_EQ(field(fld::NifPmaControl_pmaRate, kMacPort), 4u);
  EXPECT_EQ(field(fld::NifPmaControl_pmaRate, kMacIndex), 0u);
}

}  // namespace vk

}  // namespace
