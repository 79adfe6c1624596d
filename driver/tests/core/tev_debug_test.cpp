// Register debugging by name, the configuration-cache counters and the file
// dumps of register lists, observed in the files written and the simulator.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tev_bringup_fixture.h"
#include "tev_kit.h"

namespace {

// Gives each test its own temporary directory for dump files and removes it, with everything in
// it, before the base fixture tears down.
class Dumps : public BringUp {
 protected:
  void SetUp() override {
    BringUp::SetUp();
    char pattern[] = "/tmp/tev_dump.XXXXXX";
    // mkdtemp replaces the X's in pattern in place, so dir_ takes the name of the directory
    // actually created.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::filesystem::remove_all(dir_);
    BringUp::TearDown();
  }
  std::string path(const char* name) const { return dir_ + "/" + name; }
  // Returns the file's whole text; a file that cannot be opened reads as an empty string.
  static std::string read(const std::string& p) {
    std::ifstream in(p);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Adds a second simulated device; a failed create returns only from this helper.
  static void add_asic(u32 asic) {
    ASSERT_EQ(asic_device_create(asic, 0, 0, 0, 0, 962, ASIC_ACCESS_SIM), ERR_ASIC_SW_OK);
  }
  std::string dir_;
};

// The access layer's table of non-zero fields, as a dump of RweDropCount = 0x2a shows it.
const char kRweDump[] =
    "\n======================================================================================================"
    "\n asic | core | Register Name             | Fields                                        | value "
    "\n======================================================================================================"
    "\n  0     0      RweDropCount[0][0] "
    "\n                                           value                                         : 0x2a";

// A single-block dump replaces the file's earlier contents and writes the table with no "Asic
// number" line, ending in one newline.
TEST_F(Dumps, BlockDumpHasNoHeading) {
  ASSERT_EQ(tev::field_write(0, fld::RweDropCount_value, {}, u32{0x2A}), ERR_ASIC_SW_OK);
  const std::string p = path("rwe");
  std::filesystem::create_directories(dir_);
  std::ofstream(p) << "old contents";
  EXPECT_EQ(tev_get_drop_counters_for_tla(0, "RWE", p.c_str()), ERR_ASIC_SW_OK);
  EXPECT_EQ(read(p), std::string(kRweDump) + "\n");
}

TEST_F(Dumps, ListDumpHasAHeadingPerAsic) {
  ASSERT_EQ(tev::field_write(0, fld::RweDropCount_value, {}, u32{0x2A}), ERR_ASIC_SW_OK);
  const u16 list[] = {reg::RweDropCount, REG_ID_END};
  const std::string one = path("one"), two = path("two"), none = path("none");
  EXPECT_EQ(tev_reg_fields_list_print(0, one.c_str(), list), ERR_ASIC_SW_OK);
  EXPECT_EQ(read(one), std::string("\nAsic number : 0") + kRweDump + "\n");

  // Both devices see the same simulated window.
  add_asic(1);
  // ASIC 255 prints every created ASIC in turn, each under its own heading.
  EXPECT_EQ(tev_reg_fields_list_print(255, two.c_str(), list), ERR_ASIC_SW_OK);
  std::string asic1 = kRweDump;
  // The 10 characters replaced are "\n  0     0", so only the row's ASIC column changes to 1.
  asic1.replace(asic1.find("\n  0     0"), 10, "\n  1     0");
  EXPECT_EQ(read(two),
            std::string("\nAsic number : 0") + kRweDump + "\n" + "\nAsic number : 1" + asic1 + "\n");

  // No ASIC at all: an empty file.
  kel::reset_for_tests();
  // With no ASIC left, the list print still creates the file but writes nothing to it.
  EXPECT_EQ(tev_reg_fields_list_print(255, none.c_str(), list), ERR_ASIC_SW_OK);
  EXPECT_TRUE(std::filesystem::exists(none));
  EXPECT_EQ(read(none), "");
}

TEST_F(Dumps, UnknownBlocksAndUnwritableFiles) {
  const std::string p = path("x");
  using block_dump = tev_status (*)(u32, const char*, const char*);
  // Each block dump refuses unknown, lower-case, partial and null block names without creating the
  // file, and reports an unwritable path as a resource-allocation failure.
  for (block_dump dump :
       {tev_get_detail_counters_for_tla, tev_get_drop_counters_for_tla, tev_get_stats_counters_for_tla}) {
    // Block names match exactly, and "NULL" only ends the table.
    for (const char* block : {"aqm", "NULL", "AQ", "XYZ"}) {
      EXPECT_EQ(dump(0, block, p.c_str()), ERR_ASIC_SW_INVALID_PARAM) << block;
      EXPECT_FALSE(std::filesystem::exists(p)) << block;
    }
    EXPECT_EQ(dump(0, nullptr, p.c_str()), ERR_ASIC_SW_INVALID_PARAM);
    EXPECT_EQ(dump(0, "RWE", (dir_ + "/no/such/dir").c_str()), ERR_ASIC_SW_RESOURCE_ALLOC_FAILED);
  }
  const u16 list[] = {REG_ID_END};
  // The same unwritable path is an invalid parameter for the list print, and a null list is a null
  // parameter; neither call creates the file.
  EXPECT_EQ(tev_reg_fields_list_print(0, (dir_ + "/no/such/dir").c_str(), list), ERR_ASIC_SW_INVALID_PARAM);
  EXPECT_EQ(tev_reg_fields_list_print(0, p.c_str(), nullptr), ERR_ASIC_SW_NULL_PARAM);
  EXPECT_FALSE(std::filesystem::exists(p));
}

TEST_F(Dumps, VnOnlyRegistersAreReportedAfterTheRest) {
  // The last register of the VK detail list of AQM comes after its VN-only ones.
  ASSERT_EQ(tev::field_write(0, fld::AqmRepUnexpectedAfdLabelDrop_value, {}, u32{7}), ERR_ASIC_SW_OK);
  const std::string p = path("aqm");
  // The AQM detail dump reports REG_INVALID, yet it still writes the register set above and ends
  // the file with a newline.
  EXPECT_EQ(tev_get_detail_counters_for_tla(0, "AQM", p.c_str()), ERR_ASIC_SW_REG_INVALID);
  EXPECT_NE(read(p).find("AqmRepUnexpectedAfdLabelDrop[0][0]"), std::string::npos) << read(p);
  EXPECT_EQ(read(p).back(), '\n');
  // The drop list of the whole ASIC holds no VN-only register.
  EXPECT_EQ(tev_generate_drop_all(0, p.c_str()), ERR_ASIC_SW_OK);
  // rfind from position 0 matches only at the start, so the whole-ASIC drop dump must begin with
  // its heading.
  EXPECT_EQ(read(p).rfind("\nAsic number : 0", 0), 0u);
}

TEST_F(Dumps, CounterTablesNameTheirBlocks) {
  const std::string p = path("t");
  const struct {
    tev_status (*dump)(u32, const char*, const char*);
    const char* blocks;
  } rows[] = {
      {tev_get_detail_counters_for_tla,
       "ASE EGR EPF EQC ESM FPE FPS FSE IGR IPF MSC NFL PBC PLC RMU RRE RWE SEC SIF SQS SPQ DCM"},
      {tev_get_drop_counters_for_tla, "AQM EQC IPF PBC RRE RWE"},
      {tev_get_stats_counters_for_tla, "EGR EPF EQC IGR IPF NFL PBC PLC RRE RWE SEC SIF SQS MSC"},
  };
  for (const auto& r : rows) {
    std::istringstream blocks(r.blocks);
    // Splits the space-separated block names and expects every listed block to dump successfully.
    for (std::string b; blocks >> b;) EXPECT_EQ(r.dump(0, b.c_str(), p.c_str()), ERR_ASIC_SW_OK) << b;
  }
  // Blocks holding VN-only registers.
  EXPECT_EQ(tev_get_detail_counters_for_tla(0, "NIF", p.c_str()), ERR_ASIC_SW_REG_INVALID);
  EXPECT_EQ(tev_get_stats_counters_for_tla(0, "AQM", p.c_str()), ERR_ASIC_SW_REG_INVALID);
  EXPECT_EQ(tev_get_stats_counters_for_tla(0, "NIF", p.c_str()), ERR_ASIC_SW_REG_INVALID);
}

TEST_F(Dumps, CacheCounters) {
  const char* kHeadings = "\nCache and Flush Stats:\nCnF Memory Stats:";
  const char* kAsic = "\nASIC%d:\ncnf_cmem_alloc_sz   0\ncnf_ncmem_alloc_sz  0";
  const char* kRes = "\nASIC%d:\nnum_pio_res_stats   0\nnum_dma_res_stats   0";
  // Prints into a buffer the printer allocates itself and copies out exactly the bytes used before
  // freeing it.
  auto show = [] {
    tev_printf_str b;
    EXPECT_EQ(tev_printf_str_init(&b, nullptr, 32, 1), 1u);
    tev_show_cnf_counters(TEV_PRINT_BUFFER, &b);
    std::string text(b.data, b.used);
    tev_printf_str_uninit(&b);
    return text;
  };
  auto fmt = [](const char* f, int asic) {
    char s[128];
    snprintf(s, sizeof s, f, asic);
    return std::string(s);
  };
  add_asic(1);
  // Each created ASIC gets its own section under both the memory and the resource headings; after
  // the reset only the headings remain.
  EXPECT_EQ(show(), kHeadings + fmt(kAsic, 0) + fmt(kAsic, 1) + "\nCnF Resource Stats:" + fmt(kRes, 0) +
                        fmt(kRes, 1));
  kel::reset_for_tests();
  EXPECT_EQ(show(), std::string(kHeadings) + "\nCnF Resource Stats:");

  // Nothing lands in a buffer without room, nor without a buffer.
  char storage[4] = "abc";
  tev_printf_str full;
  // A 4-byte buffer marked full by setting used to its capacity; neither a full buffer nor a null
  // one may change used.
  ASSERT_EQ(tev_printf_str_init(&full, storage, sizeof storage, 0), 1u);
  full.used = full.capacity;
  tev_show_cnf_counters(TEV_PRINT_BUFFER, &full);
  tev_show_cnf_counters(TEV_PRINT_BUFFER, nullptr);
  EXPECT_EQ(full.used, 4u);
}

TEST_F(Dumps, RegisterAccessByName) {
  // Cut to 29 characters, a longer name may name another register.
  u16 id = 0;
  // The extra characters follow the 29th, so the lookup still lands on
  // BspConsolidatedIntGpioMaskReg.
  EXPECT_EQ(tev_get_reg_id("BspConsolidatedIntGpioMaskRegisterXXXXX", &id), ERR_ASIC_SW_OK);
  EXPECT_EQ(id, reg::BspConsolidatedIntGpioMaskReg);
  EXPECT_EQ(tev_get_reg_id("RweDropCount", &id), ERR_ASIC_SW_OK);
  EXPECT_EQ(id, reg::RweDropCount);
  EXPECT_EQ(tev_get_reg_id(nullptr, &id), ERR_ASIC_SW_NULL_PARAM);

  // A raw word write to pin 3 by register name sets that pin's outputData; the field write by name
  // then reaches pin 5's count limit.
  EXPECT_EQ(tev_reg_write(0, 0, 0, 0, 3, "BspGpioReg", 0, 0x30), ERR_ASIC_SW_OK);
  EXPECT_EQ(field(fld::BspGpioReg_outputData, 3), 1u);
  EXPECT_EQ(tev_reg_fields_write(0, 0, 0, 0, 5, "BspGpioReg", "pwmCountLimitVal", 0x123), ERR_ASIC_SW_OK);
  EXPECT_EQ(field(fld::BspGpioReg_pwmCountLimitVal, 5), 0x123u);
  // Clearing (all ones) takes every entry.
  EXPECT_EQ(tev_reg_clear_all(0, 0, "BspGpioReg"), ERR_ASIC_SW_OK);
  // Pins 0, 3 and 71 cover the first, a previously written and the last entry.
  for (u32 pin : {0u, 3u, 71u}) EXPECT_EQ(word(reg::BspGpioReg, pin), 0xFFFFFFFFu) << pin;
  // The access layer's statuses come back unchanged.
  EXPECT_EQ(tev_reg_write(0, 0, 0, 0, 0, "NoSuchRegister", 0, 1), ERR_ASIC_SW_OK);
  EXPECT_EQ(tev_reg_clear_all(0, 0, "NoSuchRegister"), ERR_ASIC_SW_REG_INVALID);
  EXPECT_EQ(tev_reg_write(0, 0, 0, 0, 72, "BspGpioReg", 0, 1), ERR_ASIC_SW_PARAM_OUT_OF_BOUND);
}

}  // namespace
