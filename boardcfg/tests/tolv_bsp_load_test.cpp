// Board identity, brand, command-line override, board lookup and provisioned
// boards over tables the tests build, and PTP line-card lookup.
#include <string>

#include "board_fixture.h"
#include "tolv_internal.h"

namespace tolv_bsp_load_test {

class BoardIdentity : public BoardTest {};

// Before any id is set the getter reads 0xFFFF, so lookups through this_board_id find nothing and
// the asic count falls back to 255. Setting 0 after 0x25 leaves 0x25 in place.
TEST_F(BoardIdentity, BoardIdIsUnsetUntilTheHostSetsOneAndZeroIsIgnored) {
  add_board(0x25, 4).num_asics = 1;
  install();
  EXPECT_EQ(tolv_config_get_my_board_id(), 0xFFFF);
  EXPECT_EQ(tolv_config_lookup_board(this_board_id), nullptr);
  EXPECT_EQ(tolv_config_get_num_asics(this_board_id), 255u);

  tolv_config_set_my_board_id(0x25);
  tolv_config_set_my_board_id(0);
  EXPECT_EQ(tolv_config_get_my_board_id(), 0x25);
  EXPECT_EQ(tolv_config_get_num_asics(this_board_id), 1u);
}

// Listed ids move to 0xF003 or 0xF004 and others, such as 5 or 37, stay as they are. Each call
// traces exactly one NOTICE giving both ids in decimal, even when the id does not change.
TEST_F(BoardIdentity, CosimForcingMapsOntoTheTwoCosimBoardsAndTracesEveryCall) {
  struct Row {
    u16 before, after;
  } rows[] = {
      {3, 0xF003},     {4, 0xF003},     {16, 0xF003},     {18, 0xF003},   {16387, 0xF003}, {16388, 0xF003},
      {16398, 0xF003}, {8231, 0xF003},  {1, 0xF004},      {2, 0xF004},    {22, 0xF004},    {24, 0xF004},
      {16385, 0xF004}, {16386, 0xF004}, {16397, 0xF004},  {8229, 0xF004}, {5, 5},          {19, 19},
      {21, 21},        {37, 37},        {0xFFFF, 0xFFFF},
  };
  for (const Row& r : rows) {
    // Without the reset, each row would start from the previous row's forced id and would also see
    // its trace.
    reset_board_state();
    // The 0xFFFF row leaves the id unset, so its trace reads "from 65535 to 65535".
    if (r.before != 0xFFFF) tolv_config_set_my_board_id(r.before);
    tolv_config_force_cosim_board_id();
    EXPECT_EQ(tolv_config_get_my_board_id(), r.after) << r.before;
    // The trailing space ends the number, so an expected "to 5 " cannot also match "to 55".
    std::string text =
        "CONFIG: board id changed from " + std::to_string(r.before) + " to " + std::to_string(r.after) + " ";
    EXPECT_EQ(vtlog_count(VTLOG_NOTICE, text), 1u) << vtlog_dump();
  }
}

TEST_F(BoardIdentity, NormalizedAndExtendedBoardIds) {
  // 0xF123 comes back as 0x123, with the top hex digit dropped.
  EXPECT_EQ(tolv_config_get_normalized_boardid(0xF123), 0x123);
  // Rows sit on both sides of each extended range: for example 37007 and 37015 are not extended,
  // while 37008 and 37014 are. 0x8010 has bit 15 set and is still not extended.
  struct Row {
    u16 id;
    u32 extended;
  } rows[] = {
      {37007, 0}, {37008, 1}, {37014, 1}, {37015, 0}, {37033, 0}, {37034, 1}, {37037, 1},  {57426, 1},
      {57425, 0}, {57433, 1}, {57434, 1}, {61522, 1}, {61529, 1}, {61530, 1}, {61536, 1},  {61537, 1},
      {61538, 0}, {61540, 1}, {61541, 1}, {61546, 1}, {61550, 1}, {61551, 0}, {0x8010, 0}, {37, 0},
  };
  for (const Row& r : rows) EXPECT_EQ(tolv_config_is_extended_board_id(r.id), r.extended) << r.id;
}

// ---- Kernel command line -------------------------------------------------------------

class CommandLine : public BoardTest {
 protected:
  // The override code reads the kernel command line from /proc/cmdline under root_.
  void plant(const std::string& line) { root_.write_file("/proc/cmdline", line); }
};

// 4660 is 0x1234. Its low byte, 0x34, matches the asked id 0x0034, so that id becomes 0x1234,
// while 0x0035 keeps its own value.
TEST_F(CommandLine, FullBoardIdReplacesIdsWithTheSameLowByte) {
  plant("console=ttyS0 FullBoardId=4660 quiet\n");
  add_board(0x1234, 1).num_asics = 2;
  add_board(0x0035, 1).num_asics = 3;
  install();
  EXPECT_EQ(tolv_config_get_true_boardid(0x0034), 0x1234);
  EXPECT_EQ(tolv_config_get_true_boardid(0x0035), 0x0035);
  EXPECT_EQ(tolv_config_get_num_asics(0x0034), 2u);  // searched as 0x1234
  EXPECT_EQ(tolv_config_get_num_asics(0x0035), 3u);
}

// Every row must leave 0x0034 unchanged. 52 is below 256, and text, a bare key and an overflowing
// number yield no value. 70196 (0x11234) and -60876 would both reduce to 0x1234 in sixteen bits,
// but both are refused.
TEST_F(CommandLine, ValuesThatGiveNoOverride) {
  struct Row {
    const char* line;
    const char* trace;  // expected trace, or "" for none
    int level;
  } rows[] = {
      {"FullBoardId=52\n", "", VTLOG_ANY},  // below 256: ignored
      {"root=/dev/sda quiet\n", "CONFIG: Cant find FullBoardId", VTLOG_NOTICE},
      {"FullBoardId=abc\n", "", VTLOG_ANY},
      {"FullBoardId\n", "", VTLOG_ANY},
      {"FullBoardId=99999999999999999999\n", "", VTLOG_ANY},
      {"FullBoardId=70196\n", "", VTLOG_ANY},  // would wrap to 0x1234
      {"FullBoardId=-60876\n", "", VTLOG_ANY},
      {"", "CONFIG: fgets fail", VTLOG_ERROR},
  };
  for (const Row& r : rows) {
    // The command line is read only once per state, so without the reset every row would see the
    // first row's line.
    reset_board_state();
    plant(r.line);
    EXPECT_EQ(tolv_config_get_true_boardid(0x0034), 0x0034) << r.line;
    if (*r.trace) {
      EXPECT_TRUE(vtlog_traced(r.level, r.trace)) << r.line;
    }
  }
}

// The 600 filler characters push the key past the 511 characters that are read, so the key is
// reported missing.
TEST_F(CommandLine, TooLongALineLosesAKeyBeyondTheFirst511Characters) {
  plant(std::string(600, 'x') + " FullBoardId=4660\n");
  EXPECT_EQ(tolv_config_get_true_boardid(0x34), 0x34);
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "Cant find FullBoardId"));
}

// The first lookup fails to open the absent file. Planting the file afterwards neither changes the
// answer nor traces a second open, because the first outcome is kept.
TEST_F(CommandLine, MissingFileIsTracedAndTheLineIsReadOnlyOnce) {
  EXPECT_EQ(tolv_config_get_true_boardid(0x34), 0x34);
  EXPECT_EQ(vtlog_count(VTLOG_ERROR, "CONFIG: Failed open"), 1u);
  plant("FullBoardId=4660\n");
  EXPECT_EQ(tolv_config_get_true_boardid(0x34), 0x34);
  EXPECT_EQ(vtlog_count(VTLOG_ERROR, "CONFIG: Failed open"), 1u);
}

// ---- Brand ------------------------------------------------------------------------------

class Brand : public BoardTest {};

// HL-VK-48T-4X and VK-48P make the system HALDEN. ZS-VK-48T-4X, an empty value and an unset
// variable (a null model) leave it NORVANE. Before set_brand runs, every row reads NORVANE.
TEST_F(Brand, ModelNumberInsideACustomerModelMakesTheSystemHalden) {
  struct Row {
    const char* model;  // null: variable not set
    u8 halden;
  } rows[] = {{"HL-VK-48T-4X", 1}, {"VK-48P", 1}, {"ZS-VK-48T-4X", 0}, {"", 0}, {nullptr, 0}};
  for (const Row& r : rows) {
    reset_board_state();
    pardo_test_set_monvar("MODEL_NUM", r.model);
    EXPECT_EQ(tolv_config_is_halden(), 0);
    EXPECT_STREQ(tolv_config_get_brand(), "NORVANE");
    tolv_config_set_brand();
    EXPECT_EQ(tolv_config_is_halden(), r.halden) << (r.model ? r.model : "(unset)");
    EXPECT_STREQ(tolv_config_get_brand(), r.halden ? "HALDEN" : "NORVANE");
  }
}

// Board 37 has version 1 in the normal table and 9 in the HALDEN table, so reading 9 shows the
// first lookup fixed the brand. A later set_brand with a ZS value neither reads MODEL_NUM again
// nor changes the answer.
TEST_F(Brand, DeterminedOnceByTheFirstLookup) {
  pardo_test_set_monvar("MODEL_NUM", "HL-OR-12Q");
  add_board(37, 1).board_version = 1;
  add_halden_board(37, 1).board_version = 9;
  install();
  EXPECT_EQ(tolv_config_get_board_version(37), 9u);
  pardo_test_set_monvar("MODEL_NUM", "ZS");
  tolv_config_set_brand();
  EXPECT_EQ(tolv_config_is_halden(), 1);
  EXPECT_EQ(pardo_test_getmonvar_calls("MODEL_NUM"), 1u);
}

// ---- Lookup ---------------------------------------------------------------------------------

class Lookup : public BoardTest {};

// 0x8010 has bit 15 set and is answered from the test table (3). 37008 is 0x9090, so bit 15 is set
// too, but it is extended and is answered from the normal table (1), not from the test table's 4.
TEST_F(Lookup, TableChosenByBitFifteenAndExtendedIds) {
  add_board(37008, 1).board_version = 1;
  add_board(0x0010, 1).board_version = 2;
  add_test_board(0x8010, 1).board_version = 3;
  add_test_board(37008, 1).board_version = 4;
  install();
  EXPECT_EQ(tolv_config_get_board_version(0x8010), 3u);
  EXPECT_EQ(tolv_config_get_board_version(37008), 1u);
  EXPECT_EQ(tolv_config_get_board_version(0x0010), 2u);
  EXPECT_EQ(tolv_config_get_board_version(0x8011), 255u);
  EXPECT_EQ(tolv_config_get_board_version(0xFFFF), 255u);
}

// After set_test_board, the cached 0x25 record keeps answering 1 until a different board is asked.
// From then on both ids come from the test table.
TEST_F(Lookup, TestBoardModeAnswersFromTheCacheUntilAnotherBoardIsAsked) {
  add_board(0x25, 1).board_version = 1;
  add_board(0x26, 1).board_version = 2;
  add_test_board(0x25, 1).board_version = 11;
  add_test_board(0x26, 1).board_version = 12;
  install();
  EXPECT_EQ(tolv_config_get_board_version(0x25), 1u);
  EXPECT_EQ(tolv_config_set_test_board(), 1u);
  EXPECT_EQ(tolv_config_get_board_version(0x25), 1u);  // cached
  EXPECT_EQ(tolv_config_get_board_version(0x26), 12u);
  EXPECT_EQ(tolv_config_get_board_version(0x25), 11u);
}

// 0x10025 is cut to 0x25, which has version 7.
TEST_F(Lookup, OnlyTheLowSixteenBitsOfTheArgumentCount) {
  add_board(0x25, 1).board_version = 7;
  install();
  EXPECT_EQ(tolv_config_get_board_version(0x10025), 7u);
}

// Each table pointer is paired with a count. The count of 1 keeps board 2, at index 1, out of
// reach, and the id 0x8001 selects a table that is null.
TEST_F(Lookup, ATableWithoutItsTerminatorIsNotReadPastItsCount) {
  static bsp_board_config unterminated[2] = {make_board(1), make_board(2)};
  tolv_test_tables tables = {unterminated, 1, nullptr, 0, nullptr, 0, nullptr, 0};
  tolv_config_test_use_tables(&tables);
  EXPECT_NE(tolv_config_lookup_board(1), nullptr);
  EXPECT_EQ(tolv_config_lookup_board(2), nullptr);       // beyond the count
  EXPECT_EQ(tolv_config_lookup_board(0x8001), nullptr);  // no test table at all
}

// The count is the size of the table the id selects: three normal boards, or one test board.
// Indexes at or past that count, and the ids 0 and 0xFFFF, give 0xFFFF.
TEST_F(Lookup, ProvisionedBoardsOfTheTableTheIdSelects) {
  add_board(0x25);
  add_board(0x26);
  add_board(0x27);
  add_test_board(0x8010);
  install();
  EXPECT_EQ(tolv_config_get_prov_count(0x25), 3u);
  EXPECT_EQ(tolv_config_get_prov_count(0x8010), 1u);
  struct Row {
    u16 board;
    u32 index;
    u16 id;
  } rows[] = {
      {0x25, 0, 0x25}, {0x25, 2, 0x27},     {0x25, 3, 0xFFFF},   {0x25, 100, 0xFFFF},
      {0, 0, 0xFFFF},  {0xFFFF, 0, 0xFFFF}, {0x8010, 0, 0x8010}, {0x8010, 1, 0xFFFF},
  };
  for (const Row& r : rows)
    EXPECT_EQ(tolv_config_get_prov_board_id_from_index(r.board, r.index), r.id) << r.board << "/" << r.index;
}

// 32805 is 0x8025, low byte 0x25. A count of 1 rather than the test table's 2 shows the override
// is not applied.
TEST_F(Lookup, ProvisionedCountIgnoresTheCommandLineOverride) {
  root_.write_file("/proc/cmdline", "FullBoardId=32805\n");  // 0x8025
  add_board(0x25);
  add_test_board(0x8025);
  add_test_board(0x8026);
  install();
  EXPECT_EQ(tolv_config_get_prov_count(0x25), 1u);
}

// ---- PTP line cards -------------------------------------------------------------------------------

class PtpCards : public BoardTest {
 protected:
  // The cards go in this order: 0 is type 3194 class 0; 1 and 2 are type 3467 classes 0 and 1; 3
  // is type 3468 class 1. The pointer checks depend on this order.
  void SetUp() override {
    add_card(3194, 0);
    add_card(3467, 0);
    add_card(3467, 1);
    add_card(3468, 1);
    install();
  }
  ptp_lc_desc* card(size_t i) { return &tolv_ptp_lc_desc_array[i]; }
  void hw_ver(const std::string& value) { root_.write_file("/tmp/rp/proptree/idprom/hw_ver", value); }
};

// 3194 gets class 0 without touching the property store, so nothing mentioning proptree is traced.
// The unknown type 9999 gives nullptr.
TEST_F(PtpCards, CardsOutsideTheClassedRangeUseClassZero) {
  EXPECT_EQ(tolv_config_find_ptp_lc_desc(3194), card(0));
  EXPECT_EQ(tolv_config_find_ptp_lc_desc(9999), nullptr);
  EXPECT_EQ(vtlog_count(VTLOG_ANY, "proptree"), 0u);
}

// Byte 3 gives class 1 (card 2) and byte 2 gives class 0 (card 1). The character '3' is byte 51,
// which is above two, so it gives class 1. Type 3468 has no class-0 card, so class 0 falls to card
// 3.
TEST_F(PtpCards, HardwareVersionAboveTwoSelectsClassOne) {
  struct Row {
    std::string hw_ver;
    u32 card;
    size_t expected;
  } rows[] = {
      {"\x03", 3467, 2},
      {"\x02", 3467, 1},
      {"3", 3467, 2},
      {"\x02", 3468, 3},  // no class-0 descriptor: the last of the type
  };
  for (const Row& r : rows) {
    vtlog_clear();
    hw_ver(r.hw_ver);
    EXPECT_EQ(tolv_config_find_ptp_lc_desc(r.card), card(r.expected)) << r.card;
    std::string trace = "fed: HW version is " + std::to_string(static_cast<u8>(r.hw_ver[0]));
    EXPECT_TRUE(vtlog_traced(VTLOG_DEBUG, trace));
  }
}

// Without the idprom directory, no context can be opened. With the directory but no hw_ver file,
// the string read returns 2. Both cases fall back to class 0, card 1.
TEST_F(PtpCards, PropertyStoreFailuresLowerTheClassToZero) {
  EXPECT_EQ(tolv_config_find_ptp_lc_desc(3467), card(1));
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Couldn't Get proptree context get_hw_ver\n"));
  root_.make_dirs("/tmp/rp/proptree/idprom");
  EXPECT_EQ(tolv_config_find_ptp_lc_desc(3467), card(1));
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "get_hw_ver: proptree_property_get_string returned 2"));
}

// ---- Trace module ------------------------------------------------------------------------------------

TEST_F(BoardIdentity, TracesCarryTheModuleIdOnceRegistered) {
  // The first force traces with module 0. After trace_init, the record carries the registered
  // module "tolv_config" and index TOLV_MSG_BOARD_ID_CHANGED. After test_reset, lib_vtlog_init
  // yields the same module id, and the three records show the log was kept.
  tolv_config_force_cosim_board_id();
  EXPECT_EQ(tolv_config_trace_init(nullptr, nullptr, nullptr, nullptr), 0);
  tolv_config_force_cosim_board_id();
  tolv_config_test_reset();
  EXPECT_EQ(tolv_config_lib_vtlog_init(nullptr, nullptr, nullptr, nullptr), 0);
  tolv_config_force_cosim_board_id();
  std::vector<VtlogRecord> records = vtlog_records();
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].module, 0);
  EXPECT_EQ(records[1].module_name, "tolv_config");
  EXPECT_EQ(records[2].module, records[1].module);
  EXPECT_EQ(records[1].table_name, "tolv_config");
  EXPECT_EQ(records[1].index, static_cast<unsigned>(TOLV_MSG_BOARD_ID_CHANGED));
}

}  // namespace tolv_bsp_load_test
