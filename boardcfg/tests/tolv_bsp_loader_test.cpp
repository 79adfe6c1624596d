// Loading of the board-support libraries by name: the stand-in libraries of
// platform/bsp_boards and the broken ones of this folder, found on the library
// search path.
#include <cstdlib>
#include <thread>
#include <vector>

#include "board_fixture.h"
#include "tolv_internal.h"

namespace {

class BspLoader : public BoardTest {
 protected:
  // Each load traces one NOTICE naming the library, so this count is the number of times that
  // library was loaded.
  static size_t loads(const char* name) {
    return vtlog_count(VTLOG_NOTICE, std::string("BSP - library ") + name);
  }
};

// Subtypes 94 to 96 load libostra_bsp.so, 41 and 42 load the two brenn libraries, and 0, 30 and 43
// load libtolv_bsp.so. Every library gives board 37 the same model string, and board 832 is found
// only with the ostra library.
TEST_F(BspLoader, SubtypeSelectsTheLibrary) {
  struct Row {
    int subtype;
    const char* library;
    u16 family_board;  // a board only that library has, or 0
  } rows[] = {
      {0, "libtolv_bsp.so", 0},     {94, "libostra_bsp.so", 832},  {95, "libostra_bsp.so", 832},
      {96, "libostra_bsp.so", 832}, {41, "libbrenn1_bsp.so", 786}, {42, "libbrenn2_bsp.so", 17170},
      {43, "libtolv_bsp.so", 0},    {30, "libtolv_bsp.so", 0},
  };
  for (const Row& r : rows) {
    // Each row must start without loaded tables, so that its subtype triggers a fresh load.
    reset_board_state();
    syshw_test_set_fp_board_subtype(r.subtype);
    EXPECT_STREQ(tolv_config_get_board_model_string(37), "ZS-VK-48P-4X") << r.subtype;
    EXPECT_EQ(loads(r.library), 1u) << r.subtype << "\n" << vtlog_dump();
    if (r.family_board) {
      EXPECT_NE(tolv_config_lookup_board(r.family_board), nullptr) << r.subtype;
    }
    EXPECT_EQ(tolv_config_lookup_board(832) != nullptr, r.family_board == 832) << r.subtype;
  }
}

TEST_F(BspLoader, LoadsOnceAtTheFirstLookup) {
  // Setting the id loads nothing. The first lookup loads the library once, and the later three
  // reuse it, including test board 0x8010 and the 255 fallback for 999.
  tolv_config_set_my_board_id(37);
  EXPECT_EQ(loads("libtolv_bsp.so"), 0u);
  EXPECT_EQ(tolv_config_get_num_ports(37), 52u);
  EXPECT_EQ(tolv_config_get_num_ports(12), 12u);
  EXPECT_EQ(tolv_config_get_num_ports(0x8010), 4u);
  EXPECT_EQ(tolv_config_get_num_ports(999), 255u);
  EXPECT_EQ(loads("libtolv_bsp.so"), 1u);
  EXPECT_NE(tolv_config_bsp_array, nullptr);
  EXPECT_NE(tolv_test_board_config_bsp_array, nullptr);
  EXPECT_EQ(tolv_ptp_lc_desc_array, nullptr);              // not a centralised board
  EXPECT_EQ(tolv_halden_board_config_bsp_array, nullptr);  // not a HALDEN system
}

TEST_F(BspLoader, TwoThreadsAtTheFirstLookupLoadOnce) {
  // Twenty rounds give the two threads repeated chances to meet at the first lookup. Both must get
  // the same record, and only one load may be traced.
  for (int round = 0; round < 20; ++round) {
    reset_board_state();
    const bsp_board_config* seen[2] = {};
    std::vector<std::thread> threads;
    // Each thread writes only its own slot of seen.
    for (int t = 0; t < 2; ++t) threads.emplace_back([&seen, t] { seen[t] = tolv_config_lookup_board(37); });
    for (std::thread& th : threads) th.join();
    ASSERT_NE(seen[0], nullptr);
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_EQ(loads("libtolv_bsp.so"), 1u) << vtlog_dump();
  }
}

TEST_F(BspLoader, HaldenSystemsUseTheHaldenTable) {
  // With a HALDEN model number, board 37 reports the HL model and board 128 is not found. The
  // provisioned count of 1 comes from the HALDEN table.
  pardo_test_set_monvar("MODEL_NUM", "HL-VK-48P-4X");
  EXPECT_STREQ(tolv_config_get_board_model_string(37), "HL-VK-48P-4X");
  EXPECT_EQ(tolv_config_lookup_board(128), nullptr);  // only in the normal table
  EXPECT_EQ(tolv_config_get_prov_count(37), 1u);
}

TEST_F(BspLoader, CentralisedBoardsLoadThePtpTableWithTheBoards) {
  // Subtype 30 is centralised, so the PTP table arrives with the first board load and no second
  // load happens.
  syshw_test_set_fp_board_subtype(30);
  EXPECT_EQ(tolv_config_is_centralized(), 1u);
  ASSERT_NE(tolv_config_lookup_board(37), nullptr);
  const ptp_lc_desc* card = tolv_config_find_ptp_lc_desc(3194);
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->card_type, 3194u);
  EXPECT_EQ(loads("libtolv_bsp.so"), 1u);
}

TEST_F(BspLoader, FirstPtpLookupOfAnotherBoardReloadsOnceAndFindsNoTable) {
  // On a non-centralised board, the first PTP lookup loads the library a second time, finds no
  // table and traces an error. Later PTP lookups only repeat the error, and board lookups keep
  // working.
  ASSERT_NE(tolv_config_lookup_board(37), nullptr);
  EXPECT_EQ(tolv_config_find_ptp_lc_desc(3194), nullptr);
  EXPECT_EQ(loads("libtolv_bsp.so"), 2u);
  EXPECT_EQ(vtlog_count(VTLOG_ERROR, "PTP:tolv_ptp_lc_desc_array is null"), 1u);
  EXPECT_EQ(tolv_config_find_ptp_lc_desc(3194), nullptr);
  EXPECT_EQ(loads("libtolv_bsp.so"), 2u);
  EXPECT_EQ(vtlog_count(VTLOG_ERROR, "PTP:tolv_ptp_lc_desc_array is null"), 2u);
  EXPECT_NE(tolv_config_lookup_board(37), nullptr);  // the tables are still there
}

TEST_F(BspLoader, CentralisedAnswerIsAskedAfresh) {
  struct Row {
    int subtype;
    u32 centralized;
  } rows[] = {{30, 1}, {53, 1}, {54, 1}, {55, 1}, {71, 1}, {31, 0}, {0, 0}, {94, 0}};
  for (const Row& r : rows) {
    // Each call queries the subtype again, so the eight rows make eight queries.
    syshw_test_set_fp_board_subtype(r.subtype);
    EXPECT_EQ(tolv_config_is_centralized(), r.centralized) << r.subtype;
  }
  EXPECT_EQ(syshw_test_fp_board_subtype_queries(), 8u);
}

// ---- The process ends when the board-support library cannot be used -------------------------------

class BspLoaderDeath : public BspLoader {
 protected:
  // The trace library echoes records to stderr where the death test reads them.
  static void lookup_with_traces_on_stderr() {
    // This runs inside the death-test statement, so only the process that dies gets the variable.
    setenv("VTLOG_STDERR", "1", 1);
    tolv_config_lookup_board(37);
  }
};

TEST_F(BspLoaderDeath, MissingLibrary) {
  tolv_config_test_set_bsp_name("libbspt_none.so");
  EXPECT_DEATH(lookup_with_traces_on_stderr(),
               "ERROR Error - library libbspt_none.so could not be linked. Reason .*");
}

TEST_F(BspLoaderDeath, LibraryThatCannotBeLinked) {
  tolv_config_test_set_bsp_name("libbspt_broken.so");
  EXPECT_DEATH(lookup_with_traces_on_stderr(),
               "library libbspt_broken.so could not be linked. Reason .*undefined");
}

TEST_F(BspLoaderDeath, MissingBoardGetter) {
  tolv_config_test_set_bsp_name("libbspt_min.so");
  EXPECT_DEATH(lookup_with_traces_on_stderr(),
               "ERROR Error - symbol tolv_get_board_config could not be resolved");
}

// libbspt_noopt.so has no tolv_get_ptp_lc_desc or tolv_get_halden_board_config. Lacking one is
// fatal only where it is needed, here on centralised subtype 71.
TEST_F(BspLoaderDeath, MissingPtpGetterOnACentralisedBoard) {
  tolv_config_test_set_bsp_name("libbspt_noopt.so");
  syshw_test_set_fp_board_subtype(71);
  EXPECT_DEATH(lookup_with_traces_on_stderr(), "symbol tolv_get_ptp_lc_desc could not be resolved");
}

TEST_F(BspLoaderDeath, MissingHaldenGetterOnAHaldenSystem) {
  tolv_config_test_set_bsp_name("libbspt_noopt.so");
  pardo_test_set_monvar("MODEL_NUM", "HL-VN-8T-4X");
  EXPECT_DEATH(lookup_with_traces_on_stderr(), "symbol tolv_get_halden_board_config could not be resolved");
}

TEST_F(BspLoader, LibraryWithTheMandatoryGettersServesOtherSystems) {
  // On a system that needs neither getter, the same library loads once without ending the process.
  // It has no board 37.
  tolv_config_test_set_bsp_name("libbspt_noopt.so");
  EXPECT_EQ(tolv_config_lookup_board(37), nullptr);
  EXPECT_EQ(loads("libbspt_noopt.so"), 1u);
}

}  // namespace
