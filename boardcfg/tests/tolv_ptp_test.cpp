// PTP settings of the board and of line-card types, PTP capability of ports,
// and the latencies ports and line cards add by speed.
#include "board_fixture.h"

namespace tolv_ptp_test {

constexpr u16 kBoard = 0x25;  // 37: no PTP behind driver-group type 7
constexpr u16 kNoPtp = 0x30;
constexpr u16 kUnknown = 0x1234;

// Speed codes in latency-record order and the latency each port carries.
constexpr u32 kSpeeds[] = {2, 4, 16, 32, 8, 128, 64, 256};

// Boards kBoard and 81 share one PTP settings block. On each, port 1 is NIF, port 2 is NIF with
// PTP disabled, and ports 3 and 4 are plain. Board kNoPtp has no settings block.
class Ptp : public BoardTest {
 protected:
  void SetUp() override {
    std::memset(&ptp_, 0, sizeof ptp_);
    ptp_.ptp_supported = 1;
    ptp_.ts_read_timer_value[0] = 100;
    ptp_.ts_read_timer_value[1] = 7;
    ptp_.ptp_data_swap_required = 1;
    ptp_.port_ptp_capable = 5;
    for (u16 id : {kBoard, u16{81}}) {
      bsp_board_config& b = add_board(id, 4);
      b.ptp = &ptp_;
      b.ports[0].nif = 1;
      b.ports[1].nif = 1;
      b.ports[1].ptp_disabled = 1;
      // Slot 0 of port 1 gets latencies 100 to 107, one per speed code. Slot 1 holds 999 so that a
      // read from the wrong slot would show.
      for (u16 i = 0; i < 8; ++i) b.ports[0].phy_slot_0.latency[i] = static_cast<u16>(100 + i);
      b.ports[0].phy_slot_1.latency[0] = 999;
    }
    add_board(kNoPtp, 2).ports[0].nif = 1;
  }
  bsp_ptp_config ptp_;
};

TEST_F(Ptp, BoardSettingsOfTheCurrentBoardWithTheirTraces) {
  install();
  // The buffer is preset to 1 so the test can check that failed reads leave it alone.
  u32 timer[2] = {1, 1};
  EXPECT_EQ(tolv_config_is_ptp_supported(), 0u);
  EXPECT_EQ(tolv_config_is_ptp_data_swap_required(), 0u);
  EXPECT_EQ(tolv_config_get_ptp_ts_read_timer_value(0, timer), 0u);
  EXPECT_EQ(timer[0], 1u);
  // No board id yet: each traces its own message with 0.
  std::vector<unsigned> indexes;
  for (const VtlogRecord& r : vtlog_records()) {
    indexes.push_back(r.index);
    EXPECT_EQ(r.text, " board id is not configured 0");
    EXPECT_EQ(r.level, VTLOG_ERROR);
  }
  // Each reader traces its own index: 74, 76 and 80 with no board id, and 75, 77 and 81 when the
  // board has no settings.
  EXPECT_EQ(indexes, (std::vector<unsigned>{74, 76, 80}));

  vtlog_clear();
  tolv_config_set_my_board_id(kNoPtp);
  EXPECT_EQ(tolv_config_is_ptp_supported(), 0u);
  EXPECT_EQ(tolv_config_is_ptp_data_swap_required(), 0u);
  EXPECT_EQ(tolv_config_get_ptp_ts_read_timer_value(0, timer), 0u);
  indexes.clear();
  for (const VtlogRecord& r : vtlog_records()) {
    indexes.push_back(r.index);
    EXPECT_EQ(r.text, "Error in getting board specific config");
  }
  EXPECT_EQ(indexes, (std::vector<unsigned>{75, 77, 81}));

  vtlog_clear();
  tolv_config_set_my_board_id(kBoard);
  EXPECT_EQ(tolv_config_is_ptp_supported(), 1u);
  EXPECT_EQ(tolv_config_is_ptp_data_swap_required(), 1u);
  // On success the reader fills both timer words and returns 1. A null buffer returns 0 even on a
  // board with settings.
  EXPECT_EQ(tolv_config_get_ptp_ts_read_timer_value(0xFFFF, timer), 1u);
  EXPECT_EQ(timer[0], 100u);
  EXPECT_EQ(timer[1], 7u);
  EXPECT_EQ(tolv_config_get_ptp_ts_read_timer_value(0, nullptr), 0u);
  EXPECT_EQ(vtlog_count(VTLOG_ANY, ""), 0u);

  // Switching to a board id that has no record makes the reads fail again, with the settings error
  // traced.
  tolv_config_set_my_board_id(kUnknown);
  EXPECT_EQ(tolv_config_is_ptp_supported(), 0u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error in getting board specific config"));
}

// The current-board reader answers 1 for any NIF port, ignoring the disabled flag. The board-id
// reader gives 0 for a disabled NIF port. Non-NIF and out-of-range ports get the board's default,
// 5.
TEST_F(Ptp, PortCapability) {
  install();
  tolv_config_set_my_board_id(kBoard);
  EXPECT_EQ(tolv_config_is_port_ptp_capable(1), 1u);  // NIF port
  EXPECT_EQ(tolv_config_is_port_ptp_capable(2), 1u);  // NIF port, disabled flag not consulted
  EXPECT_EQ(tolv_config_is_port_ptp_capable(3), 5u);  // the board's default
  EXPECT_EQ(tolv_config_is_port_ptp_capable(9), 5u);
  EXPECT_EQ(tolv_config_is_boardid_port_ptp_capable(kBoard, 1), 1u);
  EXPECT_EQ(tolv_config_is_boardid_port_ptp_capable(kBoard, 2), 0u);  // disabled
  EXPECT_EQ(tolv_config_is_boardid_port_ptp_capable(kBoard, 3), 5u);
  EXPECT_EQ(tolv_config_is_boardid_port_ptp_capable(kBoard, 0), 5u);
  EXPECT_EQ(tolv_config_is_boardid_port_ptp_capable(kBoard, 5), 5u);
  EXPECT_EQ(vtlog_count(VTLOG_ANY, ""), 0u);

  // Both board-id failures trace index 72. The current-board reader, failing on kNoPtp, traces 73.
  EXPECT_EQ(tolv_config_is_boardid_port_ptp_capable(kNoPtp, 1), 0u);
  EXPECT_EQ(vtlog_records().back().index, 72u);
  EXPECT_EQ(tolv_config_is_boardid_port_ptp_capable(kUnknown, 1), 0u);
  EXPECT_EQ(vtlog_records().back().index, 72u);
  tolv_config_set_my_board_id(kNoPtp);
  EXPECT_EQ(tolv_config_is_port_ptp_capable(1), 0u);
  EXPECT_EQ(vtlog_records().back().index, 73u);
}

// The arguments are (unused here, board, port, speed code, slot); the first argument is 7 in one
// call and 0 in others with the same results. Speed codes outside kSpeeds, slot 1, and ports 0 or
// 5 give 0. An unknown board gives 255.
TEST_F(Ptp, PhyLatencyBySpeedCodeFromSlotZero) {
  install();
  for (u32 i = 0; i < 8; ++i)
    EXPECT_EQ(tolv_config_get_phy_port_latency(7, kBoard, 1, kSpeeds[i], 0), 100 + i) << kSpeeds[i];
  for (u32 speed : {0u, 1u, 22u, 62u, 512u})
    EXPECT_EQ(tolv_config_get_phy_port_latency(0, kBoard, 1, speed, 0), 0u);
  EXPECT_EQ(tolv_config_get_phy_port_latency(0, kBoard, 1, 2, 1), 0u);  // only slot 0
  EXPECT_EQ(tolv_config_get_phy_port_latency(0, kBoard, 5, 2, 0), 0u);
  EXPECT_EQ(tolv_config_get_phy_port_latency(0, kBoard, 0, 2, 0), 0u);
  EXPECT_EQ(tolv_config_get_phy_port_latency(0, kUnknown, 1, 2, 0), 255u);
}

TEST_F(Ptp, AllowedOnPortByTheBoardsPhyDriverGroups) {
  install();
  // Without a board id, or without a usable record, the answer is still 1; only the trace index,
  // 28 or 29, tells these cases apart.
  EXPECT_EQ(tolv_config_is_ptp_allowed_on_port(1), 1u);
  EXPECT_EQ(vtlog_records().back().index, 28u);
  tolv_config_set_my_board_id(kNoPtp);
  EXPECT_EQ(tolv_config_is_ptp_allowed_on_port(1), 1u);
  EXPECT_EQ(vtlog_records().back().index, 29u);
  tolv_config_set_my_board_id(kUnknown);
  EXPECT_EQ(tolv_config_is_ptp_allowed_on_port(1), 1u);
  EXPECT_EQ(vtlog_records().back().index, 29u);

  struct Row {
    u16 board;
    u32 group_type;
    u32 allowed;
  } rows[] = {{kBoard, 7, 0}, {kBoard, 8, 1}, {kBoard, 10, 1}, {kBoard, 255, 1}, {81, 6, 1},  {81, 7, 0},
              {81, 8, 1},     {81, 9, 1},     {81, 10, 0},     {81, 11, 0},      {81, 12, 1}, {81, 255, 1}};
  for (const Row& r : rows) {
    tolv_config_set_my_board_id(r.board);
    // Port 3's group type is changed in the installed record before each check. Ports 0 and 5 lie
    // outside the four entries and are always allowed.
    tolv_config_lookup_board(r.board)->ports[2].phy_slot_0.phy_driver_group_type = r.group_type;
    EXPECT_EQ(tolv_config_is_ptp_allowed_on_port(3), r.allowed) << r.board << " type " << r.group_type;
    EXPECT_EQ(tolv_config_is_ptp_allowed_on_port(0), 1u);
    EXPECT_EQ(tolv_config_is_ptp_allowed_on_port(5), 1u);
  }
}

// Every board of the two rule lists answers by its driver-group types; the
// neighbours, in neither list, allow PTP behind any type.
TEST_F(Ptp, AllowedOnPortRuleListsBoardByBoard) {
  install();
  struct Row {
    u16 board;
    u32 behind_type7, behind_type10;
  } rows[] = {
      {37, 0, 1},    {39, 0, 1},    {49, 0, 1},    {52, 0, 1},    {55, 0, 1},    {56, 0, 1},    {144, 0, 1},
      {148, 0, 1},   {8229, 0, 1},  {8231, 0, 1},  {8241, 0, 1},  {8244, 0, 1},  {8247, 0, 1},  {8248, 0, 1},
      {37008, 0, 1}, {37012, 0, 1}, {81, 0, 0},    {82, 0, 0},    {89, 0, 0},    {90, 0, 0},    {114, 0, 0},
      {121, 0, 0},   {122, 0, 0},   {162, 0, 0},   {20561, 0, 0}, {20562, 0, 0}, {20569, 0, 0}, {20642, 0, 0},
      {24658, 0, 0}, {24690, 0, 0}, {24697, 0, 0}, {28754, 0, 0}, {28761, 0, 0}, {28762, 0, 0}, {28786, 0, 0},
      {28793, 0, 0}, {28794, 0, 0}, {57426, 0, 0}, {57433, 0, 0}, {57434, 0, 0}, {61522, 0, 0}, {61529, 0, 0},
      {61530, 0, 0}, {38, 1, 1},    {53, 1, 1},    {83, 1, 1},    {113, 1, 1},   {143, 1, 1},   {149, 1, 1},
      {163, 1, 1},   {8230, 1, 1},  {8245, 1, 1},  {20563, 1, 1}, {24659, 1, 1}, {28763, 1, 1}, {28785, 1, 1},
      {37013, 1, 1},
  };
  for (const Row& r : rows) {
    // The static arrays keep the installed records at fixed addresses. Each row zeroes them again
    // because they keep the previous row's contents.
    static bsp_port_config ports[2];
    std::memset(ports, 0, sizeof ports);
    ports[0].phy_slot_0.phy_driver_group_type = 7;
    ports[1].phy_slot_0.phy_driver_group_type = 10;
    static bsp_board_config records[2];
    // Each row installs a two-record table, this board plus the end marker, with the other tables
    // left empty.
    records[0] = make_board(r.board);
    records[0].ptp = &ptp_;
    records[0].num_ports = 2;
    records[0].ports = ports;
    records[1] = make_board(BSP_BOARD_ID_END);
    tolv_test_tables tables = {records, 2, nullptr, 0, nullptr, 0, nullptr, 0};
    tolv_config_test_use_tables(&tables);
    tolv_config_set_my_board_id(r.board);
    EXPECT_EQ(tolv_config_is_ptp_allowed_on_port(1), r.behind_type7) << r.board;
    EXPECT_EQ(tolv_config_is_ptp_allowed_on_port(2), r.behind_type10) << r.board;
  }
  // No row, refused or allowed, may trace an error.
  EXPECT_EQ(vtlog_count(VTLOG_ERROR, ""), 0u) << vtlog_dump();
}

// Line cards: card 3194 with four ports of latencies, card 3000 without
// settings, card 3001 without a latency table.
class PtpLineCards : public BoardTest {
 protected:
  // Card 3194 gets settings and four latency records, where record n's latency[i] is 1000 * (n +
  // 1) + i. Card 3001 gets settings only, and card 3000 gets neither.
  void SetUp() override {
    std::memset(&card_ptp_, 0, sizeof card_ptp_);
    card_ptp_.ptp_supported = 1;
    card_ptp_.ts_read_timer_value[0] = 300;
    card_ptp_.ts_read_timer_value[1] = 2;
    card_ptp_.ptp_data_swap_required = 1;
    card_ptp_.use_internal_sync = 1;
    card_ptp_.max_ofld_mon_cnt = 16;
    for (u16 n = 0; n < 4; ++n)
      for (u16 i = 0; i < 8; ++i) latencies_[n].latency.latency[i] = static_cast<u16>(1000 * (n + 1) + i);
    add_card(3194, 0);
    add_card(3000, 0);
    add_card(3001, 0);
  }
  // The install is done first, and the cards are then patched in the order they were added, so
  // 3194 is entry 0 and 3001 is entry 2. Traces from the install are dropped.
  void install_cards() {
    install();
    ptp_lc_desc* cards = tolv_ptp_lc_desc_array;
    cards[0].ptp_config = &card_ptp_;
    cards[0].port_latencies = latencies_;
    cards[2].ptp_config = &card_ptp_;
    vtlog_clear();
  }
  bsp_ptp_config card_ptp_;
  bsp_ptp_port_latency latencies_[4];
};

TEST_F(PtpLineCards, SettingsOfACardType) {
  install_cards();
  EXPECT_EQ(tolv_config_cf_is_ptp_supported(3194), 1u);
  EXPECT_EQ(tolv_config_spa_use_internal_sync(3194), 1u);
  EXPECT_EQ(tolv_config_spa_is_ptp_data_swap_required(3194), 1u);
  EXPECT_EQ(fed_ptp_mireth_get_max_ofld_mon_cnt(3194), 16u);
  u32 timer[2] = {};
  EXPECT_EQ(tolv_config_spa_get_ptp_ts_read_timer_value(3194, timer), 1u);
  EXPECT_EQ(timer[0], 300u);
  EXPECT_EQ(timer[1], 2u);
  EXPECT_EQ(vtlog_count(VTLOG_ANY, ""), 0u);

  struct Row {
    u32 (*read)(u32);
    unsigned message;
  } rows[] = {{tolv_config_cf_is_ptp_supported, 19},
              {tolv_config_spa_use_internal_sync, 20},
              {tolv_config_spa_is_ptp_data_swap_required, 21},
              {fed_ptp_mireth_get_max_ofld_mon_cnt, 22}};
  // A card with no settings (3000) and an unknown card (4000) both return 0 and trace the same
  // message, at each reader's own index, 19 to 22.
  for (const Row& r : rows) {
    for (u32 card : {3000u, 4000u}) {
      vtlog_clear();
      EXPECT_EQ(r.read(card), 0u);
      ASSERT_FALSE(vtlog_records().empty());
      EXPECT_EQ(vtlog_records().back().index, r.message);
      EXPECT_EQ(vtlog_records().back().text, "Error in getting ptp_config");
    }
  }
  vtlog_clear();
  // The timer reader traces a different message, and a null buffer returns 0 even on 3194.
  EXPECT_EQ(tolv_config_spa_get_ptp_ts_read_timer_value(3000, timer), 0u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error in getting bsp_config"));
  EXPECT_EQ(tolv_config_spa_get_ptp_ts_read_timer_value(3194, nullptr), 0u);
}

TEST_F(PtpLineCards, LatencyOfACardPortBySpeed) {
  install_cards();
  // Port 3, 40G: the u16 at byte 4 + 12 of the third 20-byte entry.
  EXPECT_EQ(ptp_get_latency_from_spa_type(3194, 0, 3, 64), 3006u);
  // The second argument does not change the result: with 9 here, port 1 still reads 1000 + i for
  // speed code kSpeeds[i].
  for (u32 i = 0; i < 8; ++i) EXPECT_EQ(ptp_get_latency_from_spa_type(3194, 9, 1, kSpeeds[i]), 1000 + i);
  // Port 4 at speed 256 reads the last value of the fourth record, 4007.
  EXPECT_EQ(ptp_get_latency_from_spa_type(3194, 0, 4, 256), 4007u);
  // Port 0, speed code 22, and a card without latency records all give 0 without a trace. Only an
  // unknown card traces.
  EXPECT_EQ(ptp_get_latency_from_spa_type(3194, 0, 0, 64), 0u);
  EXPECT_EQ(ptp_get_latency_from_spa_type(3194, 0, 1, 22), 0u);
  EXPECT_EQ(ptp_get_latency_from_spa_type(3001, 0, 1, 64), 0u);  // no latency table
  EXPECT_EQ(vtlog_count(VTLOG_ANY, ""), 0u);
  EXPECT_EQ(ptp_get_latency_from_spa_type(4000, 0, 1, 64), 0u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "PTP: this_spa_lc_desc is NULL"));
}

}  // namespace tolv_ptp_test
