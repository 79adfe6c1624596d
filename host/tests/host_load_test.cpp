// Loads the access layer and the driver of each variant the way the host does
// and checks that the driver's weak imports bind to the access layer.
#include <gtest/gtest.h>

#include "host_loader.h"
#include "kel_api.h"
#include "regdb_ids.h"
#include "tev_api.h"

namespace {

class HostLoad : public ::testing::TestWithParam<const char*> {};

TEST_P(HostLoad, DriverReachesTheAccessLayerThroughWeakImports) {
  host::variant_libs libs;
  // load finds the variant's access layer and driver under the build's library directory; when it
  // fails, libs.error carries the reason and the test stops before any symbol is looked up.
  ASSERT_TRUE(libs.load(ZEMRA_LIB_DIR, GetParam())) << libs.error;
  // Each symbol is looked up by name and typed from its header declaration, so the calls below use
  // the declared signatures; a lookup that fails trips the combined assertion.
  auto driver_create = libs.fn<decltype(&tev_asic_driver_create)>("tev_asic_driver_create");
  auto device_create = libs.fn<decltype(&asic_device_create)>("asic_device_create");
  auto num_asics = libs.fn<decltype(&tev_get_num_asics)>("tev_get_num_asics");
  auto write_raw = libs.fn<decltype(&tev_write_raw)>("tev_write_raw");
  auto read_raw = libs.fn<decltype(&tev_read_raw)>("tev_read_raw");
  auto err_string = libs.fn<decltype(&tev_err_string)>("tev_err_string");
  ASSERT_TRUE(driver_create && device_create && num_asics && write_raw && read_raw && err_string);

  // The driver has to exist before any device; the count is checked at zero first so that the
  // later count of one can only come from the access layer's device_create.
  ASSERT_EQ(driver_create(), ERR_ASIC_SW_OK);
  EXPECT_EQ(num_asics(0), 0u);
  // Device 0 is created on the simulated access path, using the device id that host::device_id_of
  // derives from the variant name.
  ASSERT_EQ(device_create(0, 0, 0, 0, 0, host::device_id_of(GetParam()), ASIC_ACCESS_SIM), ERR_ASIC_SW_OK);
  EXPECT_EQ(num_asics(0), 1u) << "the driver counts the device the access layer created";
  // A raw write and then a raw read of the same address on device 0 must give back the value that
  // was written.
  EXPECT_EQ(write_raw(0, 0x2E000000, 0x000103C2), 0u);
  EXPECT_EQ(read_raw(0, 0x2E000000), 0x000103C2u);
  // Device 3 was never created, so this read fails and returns the marker value in place of data.
  EXPECT_EQ(read_raw(3, 0x2E000000), 0xFACEFACEu) << "a failed raw read is told by its marker";
  EXPECT_STREQ(err_string(0x4014), "ERR_ASIC_SW_RETRY_CNT_EXCEEDED");
}

// Each variant name runs the whole test against its own pair of libraries.
INSTANTIATE_TEST_SUITE_P(Variants, HostLoad, ::testing::Values("VK", "ORVEN", "VN"));

// The host's address map inverts the access layer's arithmetic for every
// word of an entry and refuses addresses between registers.
TEST(HostCnfMap, MapsAddressesBackToCoordinates) {
  host::variant_libs libs;
  ASSERT_TRUE(libs.load(ZEMRA_LIB_DIR, "VK")) << libs.error;
  auto get_addr = libs.fn<decltype(&asic_reg_get_addr)>("asic_reg_get_addr");
  auto entries = libs.fn<decltype(&asic_get_reg_num_entries)>("asic_get_reg_num_entries");
  u32 n = 0;
  ASSERT_EQ(entries(0, reg::AqmAfdDropStats, &n), ERR_ASIC_SW_OK);
  // At least four entries are needed so that entry 3 exists.
  ASSERT_GT(n, 3u);
  u32 a = 0;
  ASSERT_EQ(get_addr(0, 0, 0, 0, 3, reg::AqmAfdDropStats, &a), ERR_ASIC_SW_OK);
  u16 reg_id = 0, inst = 0, word = 0;
  u8 core = 9, tla = 9;
  u32 entry = 0;
  // a + 8 is the third 4-byte word (word 2) of entry 3. core and tla start at 9, so a mapper that
  // never wrote them would fail the zero checks.
  ASSERT_EQ(asic_cnf_map_5tuple(a + 8, &reg_id, &core, &tla, &inst, &entry, &word), 0u);
  EXPECT_EQ(reg_id, reg::AqmAfdDropStats);
  EXPECT_EQ(core, 0);
  EXPECT_EQ(tla, 0);
  EXPECT_EQ(inst, 0);
  EXPECT_EQ(entry, 3u);
  EXPECT_EQ(word, 2);
  EXPECT_NE(asic_cnf_map_5tuple(0x2F000000, &reg_id, &core, &tla, &inst, &entry, &word), 0u)
      << "no register lies in the gap above the common window";
}

// Every register of the variant maps back: the first and the last word of its
// first and of its last entry (last block instance, last instance).
TEST(HostCnfMap, EveryRegisterMapsBackFromItsFirstAndLastEntry) {
  host::variant_libs libs;
  ASSERT_TRUE(libs.load(ZEMRA_LIB_DIR, "VK")) << libs.error;
  auto get_addr = libs.fn<decltype(&asic_reg_get_addr)>("asic_reg_get_addr");
  auto num_entries = libs.fn<decltype(&asic_get_reg_num_entries)>("asic_get_reg_num_entries");
  auto num_inst = libs.fn<decltype(&asic_get_reg_num_inst)>("asic_get_reg_num_inst");
  auto num_tlas = libs.fn<decltype(&asic_get_tla_num_inst)>("asic_get_tla_num_inst");
  auto size = libs.fn<decltype(&asic_reg_get_size)>("asic_reg_get_size");
  ASSERT_TRUE(get_addr && num_entries && num_inst && num_tlas && size);
  unsigned checked = 0;
  // A register whose entry count cannot be read is skipped and is not counted.
  for (u32 id = 1; id < REG_ID_END; ++id) {
    const u16 reg_id = static_cast<u16>(id);
    u32 entries = 0;
    u16 inst = 0, tlas = 0;
    if (num_entries(0, reg_id, &entries) != ERR_ASIC_SW_OK) continue;
    ASSERT_EQ(num_inst(0, reg_id, &inst), ERR_ASIC_SW_OK);
    ASSERT_EQ(num_tlas(0, reg_id, &tlas), ERR_ASIC_SW_OK);
    // The size is in bytes, so a 12-byte register has words 0 to 2 and last_word is 2.
    const u16 last_word = static_cast<u16>(size(0, reg_id) / 4 - 1);
    // There are two probe points: the first word of the first entry, and the last word of the last
    // entry in the last TLA and the last instance.
    const struct {
      u8 tla;
      u16 inst;
      u32 entry;
      u16 word;
    } points[] = {{0, 0, 0, 0},
                  {static_cast<u8>(tlas - 1), static_cast<u16>(inst - 1), entries - 1, last_word}};
    for (const auto& p : points) {
      u32 a = 0;
      ASSERT_EQ(get_addr(0, 0, p.tla, p.inst, p.entry, reg_id, &a), ERR_ASIC_SW_OK);
      u16 got_reg = 0, got_inst = 0, got_word = 0;
      u8 got_core = 9, got_tla = 0;
      u32 got_entry = 0;
      // Words are 4 bytes apart, so word w of an entry lies at a + 4w.
      ASSERT_EQ(asic_cnf_map_5tuple(a + 4u * p.word, &got_reg, &got_core, &got_tla, &got_inst, &got_entry,
                                    &got_word),
                0u)
          << id;
      EXPECT_EQ(got_reg, reg_id);
      EXPECT_EQ(got_core, 0);
      EXPECT_EQ(got_tla, p.tla) << id;
      EXPECT_EQ(got_inst, p.inst) << id;
      EXPECT_EQ(got_entry, p.entry) << id;
      EXPECT_EQ(got_word, p.word) << id;
    }
    ++checked;
  }
  // This keeps the loop from passing while it skips almost every register.
  EXPECT_GT(checked, 1000u);
}

}  // namespace
