// Fixtures of the configuration-cache and shadow tests: the test database's
// own raw-address map (what a host supplies), and the host's set-up order.
#pragma once
#include <vector>

#include "kel_cnf.h"
#include "kel_fixture.h"
#include "kel_shadow.h"
#include "selva_test.h"
#include "zemsim_test.h"
#include "ztime_test.h"

// Calls made to asic_cnf_map_5tuple (defined in kel_cnf_test.cpp over the test
// database) since the fixture started.
extern unsigned raw_map_calls;

class CnfTest : public KelTest {
 protected:
  void SetUp() override {
    KelTest::SetUp();
    zemsim_test::reset();
    selva_test_reset();
    raw_map_calls = 0;
  }
  void TearDown() override {
    selva_test_reset();
    KelTest::TearDown();
    zemsim_test::reset();
  }

  // The host's order: enable each device, driver-wide set-up, then per device.
  static void build_cache(u32 asic = 0) {
    ASSERT_EQ(asic_cnf_infra_en(asic), ERR_ASIC_SW_OK);
    ASSERT_EQ(asic_cnf_common_infra_init(), ERR_ASIC_SW_OK);
    ASSERT_EQ(asic_cnf_infra_init(asic), ERR_ASIC_SW_OK);
  }
  static void start_caching(u32 asic = 0) {
    build_cache(asic);
    ASSERT_EQ(asic_cnf_start_caching(asic), ERR_ASIC_SW_OK);
  }

  static std::vector<u32> read_entry(u16 reg_id, u8 tla = 0, u16 inst = 0, u32 entry = 0) {
    std::vector<u32> image(reg_list[reg_id]->entryInc / 4);
    EXPECT_EQ(asic_reg_read(0, 0, tla, inst, entry, reg_id, image.data()), ERR_ASIC_SW_OK);
    return image;
  }

  // The simulator's log of every word an entry write puts on the hardware.
  static std::vector<ZemsimAccess> entry_writes(u16 reg_id, u8 tla, u16 inst, u32 entry,
                                                const std::vector<u32>& image) {
    std::vector<ZemsimAccess> out;
    for (u32 w = 0; w < image.size(); ++w)
      out.push_back(zemsim_test::write(addr(reg_id, tla, inst, entry) + 4 * w, image[w]));
    return out;
  }

  VirtualClock clock_;
};
