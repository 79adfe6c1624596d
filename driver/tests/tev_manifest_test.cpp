// A variant manifest that drops, stubs and replaces (manifest_fixture/): the
// library built from it exports what the manifest says, its stubs return their
// rows' statuses (in place of the blocks' rows of the same names), and its
// replaced operation runs the variant's body, both in the shared library a
// host loads and in the archive the unit tests link.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "tev_api.h"

namespace {

class ManifestFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    lib_ = dlopen(TEV_FIXTURE_LIB, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib_, nullptr) << dlerror();
  }
  void TearDown() override {
    if (lib_) dlclose(lib_);
  }
  void* symbol(const char* name) const { return dlsym(lib_, name); }
  tev_status call(const char* name, u32 asic) const {
    auto op = reinterpret_cast<tev_status (*)(u32)>(symbol(name));
    EXPECT_NE(op, nullptr) << name;
    return op ? op(asic) : ~0u;
  }
  void* lib_ = nullptr;
};

TEST_F(ManifestFixture, ExportsItsBlocksLessTheDroppedNames) {
  struct Row {
    const char* name;
    bool exported;
  };
  const Row rows[] = {
      {"tev_pre_init", true},                // core
      {"tev_sif_copystrip_control", true},   // stacking
      {"tev_nif_nru_init", false},           // ports: not one of its blocks
      {"tev_qim_iqs_asic_init", false},      // queueing: not one of its blocks
      {"tev_get_flex_afd_lib_name", false},  // dropped
      {"tev_get_flex_tev_lib_name", false},  // dropped
      {"tev_get_common_capability_list", true},
      {"tev_nif_mac_tx_en", true},       // ports, but in the fixture's own list
      {"tev_nif_mac_tx_enable", false},  // ports: the own list names only the one
  };
  for (const Row& r : rows) EXPECT_EQ(symbol(r.name) != nullptr, r.exported) << r.name;
}

TEST_F(ManifestFixture, StubsReturnTheirRowsStatus) {
  EXPECT_EQ(call("tev_asic_set_stub_mode", 0), ERR_ASIC_SW_UNSUPPORTED_FEATURE);
  EXPECT_EQ(call("tev_asic_workarounds", 1), ERR_ASIC_SW_TEST_SUCCESS);
  EXPECT_EQ(call("tev_asic_forward_ready", 2), ERR_ASIC_DRIVER_UNINITIALIZED);
}

// The blocks' stub rows reach the variant where its manifest names none of
// them, with their rows' answers.
TEST_F(ManifestFixture, BlockStubRowsAnswerWhereTheManifestNamesNone) {
  auto stop = reinterpret_cast<tev_status (*)(void)>(symbol("tev_quiet_check_stop_traffic"));
  ASSERT_NE(stop, nullptr);
  EXPECT_EQ(stop(), ERR_ASIC_SW_UNSUPPORTED_FEATURE);
  u32 value = 7;
  auto scratch = reinterpret_cast<tev_status (*)(u32, u32, u32, u32*, u32)>(symbol("tev_sif_scratch_access"));
  ASSERT_NE(scratch, nullptr);
  EXPECT_EQ(scratch(0, 0, 0, &value, 0), ERR_ASIC_SW_OK);
  EXPECT_EQ(value, 7u) << "a stub leaves what it is given";
}

constexpr tev_status kFixtureBody = ERR_ASIC_SW_TEST_SUCCESS | ERR_ASIC_SW_TEST_FAILED;

TEST_F(ManifestFixture, ReplacedOperationRunsTheVariantsBody) {
  auto op = reinterpret_cast<tev_status (*)(void)>(symbol("tev_sim_postpopulate"));
  ASSERT_NE(op, nullptr);
  EXPECT_EQ(op(), kFixtureBody);
}

TEST(ManifestFixtureArchive, ReplacedOperationRunsTheVariantsBody) {
  EXPECT_EQ(tev_sim_postpopulate(), kFixtureBody);
  EXPECT_EQ(tev_asic_workarounds(0), ERR_ASIC_SW_TEST_SUCCESS);
  EXPECT_EQ(tev_asic_set_stub_mode(0), ERR_ASIC_SW_UNSUPPORTED_FEATURE)
      << "the manifest's row, not the block's";
  EXPECT_EQ(tev_quiet_check_stop_traffic(), ERR_ASIC_SW_UNSUPPORTED_FEATURE) << "the block's row";
}

}  // namespace
