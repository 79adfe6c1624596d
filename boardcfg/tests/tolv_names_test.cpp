// Board model codes, SNMP identity, stack family names, module names and
// product ids, module PHY register tables and the SDM template file.
#include <string>

#include "board_fixture.h"

namespace tolv_names_test {

// kBoard exists only in tests that add it, and kUnknown is never added. kEnterprise fills the
// seventh sub-identifier of every OID built here.
constexpr u16 kBoard = 0x25;
constexpr u16 kUnknown = 0x1234;
constexpr u32 kEnterprise = 32473;

class Names : public BoardTest {};

// The rows sit on and just outside the bounds of each id range, so a shifted bound fails a
// specific row. An id that falls in no range yields 0.
TEST_F(Names, BoardModelCodesAtTheEdgesOfTheirRanges) {
  struct Row {
    u32 board;
    u32 code;
  } rows[] = {
      {48, 0},     {49, 1},     {52, 1},      {53, 3},     {54, 3},     {55, 1},     {56, 1},    {57, 0},
      {8240, 0},   {8241, 1},   {8245, 3},    {8246, 3},   {8248, 1},   {8249, 0},   {20560, 0}, {20561, 4},
      {20569, 4},  {20570, 0},  {20642, 4},   {20644, 0},  {20646, 4},  {24656, 5},  {24667, 0}, {24671, 5},
      {28785, 5},  {20608, 6},  {20611, 6},   {20612, 0},  {24672, 7},  {24681, 0},  {28768, 7}, {28776, 0},
      {28777, 0},  {28783, 7},  {61536, 7},   {61538, 0},  {61550, 7},  {24690, 8},  {24698, 8}, {36976, 9},
      {37008, 9},  {37014, 9},  {57426, 10},  {57427, 0},  {57434, 10}, {28754, 11}, {28763, 0}, {28767, 11},
      {61522, 12}, {61530, 12}, {28786, 13},  {28794, 13}, {170, 14},   {173, 14},   {174, 0},   {37037, 14},
      {0, 0},      {0xFFFF, 0}, {0x10031, 1},  // only the low 16 bits count
  };
  for (const Row& r : rows) EXPECT_EQ(tolv_config_get_board_model(r.board), r.code) << r.board;
}

TEST_F(Names, SnmpIdentityAndItsInvalidValues) {
  static const u32 kOid[] = {1, 3, 6, 1, 4, 1, kEnterprise, 1, 37};
  static const u32 kArch[] = {1, 3, 6, 1, 4, 1, kEnterprise, 20, 2};
  bsp_board_config& b = add_board(kBoard);
  b.snmp_oid = kOid;
  b.snmp_architecture_oid = kArch;
  b.snmp_oid_len = 9;
  b.snmp_chassis_type = 501;
  b.snmp_card_type = 602;
  b.snmp_vendor_modid = 37;
  b.snmp_stack_id = 4;
  install();

  const u32* oid = nullptr;
  u32 length = 0;
  // The call returns the length and hands back the board's own array, which is compared by
  // address.
  EXPECT_EQ(tolv_config_get_snmp_oid(kBoard, &oid, &length), 9u);
  EXPECT_EQ(oid, kOid);
  EXPECT_EQ(length, 9u);
  // The architecture OID has no length of its own, so it reports the same snmp_oid_len of 9.
  EXPECT_EQ(tolv_config_get_snmp_architecture_id(kBoard, &oid, &length), 9u);
  EXPECT_EQ(oid, kArch);
  // Without a record both outputs are cleared.
  EXPECT_EQ(tolv_config_get_snmp_oid(kUnknown, &oid, &length), 0u);
  EXPECT_EQ(oid, nullptr);
  EXPECT_EQ(length, 0u);
  // Null output pointers are accepted, and the length is still returned.
  EXPECT_EQ(tolv_config_get_snmp_architecture_id(kBoard, nullptr, nullptr), 9u);

  struct Row {
    u32 (*read)(u32);
    u32 value;
  } rows[] = {{tolv_config_get_snmp_chassis_type, 501},
              {tolv_config_get_snmp_card_type, 602},
              {tolv_config_get_snmp_vendor_modid, 37},
              {tolv_config_get_snmp_stack_id, 4}};
  // Every scalar SNMP field falls back to 255 for an unknown board.
  for (const Row& r : rows) {
    EXPECT_EQ(r.read(kBoard), r.value);
    EXPECT_EQ(r.read(kUnknown), 255u);
  }
}

// Boards whose architecture OID ends in the given sub-identifier.
class StackNames : public BoardTest {
 protected:
  // Sets the architecture OID together with the shared OID length, the pair that the stack-name
  // lookup reads.
  void add_family_board(u16 id, const u32* arch, u32 len) {
    bsp_board_config& b = add_board(id);
    b.snmp_architecture_oid = arch;
    b.snmp_oid_len = len;
  }
};

TEST_F(StackNames, FamilyByTheLastSubIdentifierOfTheArchitectureOid) {
  // The arrays are static because the installed records keep these pointers for the rest of the
  // test.
  static u32 arch[11][9];
  for (u32 i = 0; i < 11; ++i) {
    // Board 0x100 + i gets an OID ending in i + 1. So board 0x100 maps to the first name, 0x109
    // (ending in 10) to the last, and 0x10A (ending in 11) to none.
    const u32 oid[9] = {1, 3, 6, 1, 4, 1, kEnterprise, 20, i + 1};
    std::copy(oid, oid + 9, arch[i]);
    add_family_board(static_cast<u16>(0x100 + i), arch[i], 9);
  }
  // This has the same leading sub-identifiers as family 1 but ten of them, so only the length
  // differs.
  static const u32 kLong[10] = {1, 3, 6, 1, 4, 1, kEnterprise, 20, 1, 1};
  add_family_board(0x200, kLong, 10);
  // A zero length and a null OID each give no name.
  add_family_board(0x201, arch[0], 0);
  add_family_board(0x202, nullptr, 9);
  install();
  const char* names[] = {"ZS-STACK-VK48", "ZS-STACK-VK24", "ZS-STACK-OR", "ZS-STACK-VN", "ZS-STACK-OS",
                         "ZS-STACK-BR1",  "ZS-STACK-BR2",  "ZS-STACK-IL", "ZS-STACK-DV", "ZS-STACK-TL"};
  for (u32 i = 0; i < 10; ++i) {
    EXPECT_STREQ(tolv_config_get_stack_name(0x100 + i), names[i]) << i;
    EXPECT_STREQ(tolv_config_get_snmp_stack_name(0x100 + i), names[i]) << i;
  }
  EXPECT_EQ(tolv_config_get_stack_name(0x10A), nullptr);  // no such family
  EXPECT_EQ(tolv_config_get_stack_name(0x200), nullptr);  // longer than the stored OIDs
  EXPECT_EQ(tolv_config_get_stack_name(0x201), nullptr);
  EXPECT_EQ(tolv_config_get_stack_name(0x202), nullptr);
  EXPECT_EQ(tolv_config_get_stack_name(kUnknown), nullptr);

  // The farrowen boards are one family whatever the board asked about.
  tolv_config_set_my_board_id(836);
  // 0x103's OID ends in 4, which alone would give names[3], but having board 836 as the current
  // board overrides that.
  EXPECT_STREQ(tolv_config_get_stack_name(0x103), "ZS-STACK-FR");
  // The override still needs a usable OID, and board 0x201 has length 0.
  EXPECT_EQ(tolv_config_get_stack_name(0x201), nullptr);
}

TEST_F(StackNames, CustomerSystemsHaveTheirOwnFamilyButNeedAnOid) {
  static const u32 kArch[9] = {1, 3, 6, 1, 4, 1, kEnterprise, 20, 3};
  // The model number set as a monitor variable, together with a halden board, selects the customer
  // family name.
  pardo_test_set_monvar("MODEL_NUM", "HL-OR-12Q");
  bsp_board_config& b = add_halden_board(kBoard);
  b.snmp_architecture_oid = kArch;
  b.snmp_oid_len = 9;
  // This board gets the OID pointer but keeps length 0, so it has no name even inside the customer
  // family.
  add_halden_board(kBoard + 1).snmp_architecture_oid = kArch;
  install();
  EXPECT_STREQ(tolv_config_get_stack_name(kBoard), "HL-STACK");
  EXPECT_EQ(tolv_config_get_stack_name(kBoard + 1), nullptr);
}

// Each row sets the current board and expects only the last two of the five sub-identifiers to be
// overwritten with the row's pair. Several ids share one pair.
TEST_F(Names, FixedModuleVendorTypeWritesTheLastTwoSubIdentifiers) {
  struct Row {
    u16 board;
    u32 hi, lo;
  } rows[] = {{30, 98, 1},  {29, 98, 2},     {14, 98, 3},  {16398, 98, 3},  {13, 98, 4},    {16397, 98, 4},
              {19, 98, 5},  {25, 98, 6},     {20, 98, 7},  {26, 98, 8},     {16, 98, 9},    {22, 98, 10},
              {17, 98, 11}, {23, 98, 12},    {4, 98, 13},  {4100, 98, 13},  {8196, 98, 13}, {16388, 98, 13},
              {2, 98, 14},  {8194, 98, 14},  {3, 98, 15},  {16387, 98, 15}, {1, 98, 16},    {4097, 98, 16},
              {5, 98, 17},  {16389, 98, 17}, {15, 98, 18}, {16399, 98, 18}, {12, 99, 2},    {16396, 99, 2},
              {6, 99, 3},   {16390, 99, 3}};
  for (const Row& r : rows) {
    tolv_config_set_my_board_id(r.board);
    // The array is seeded 1 to 5 so an untouched position can be detected; oid[2] must stay 3.
    u32 oid[5] = {1, 2, 3, 4, 5};
    tolv_get_fixed_module_vendor_oid(oid, 5);
    EXPECT_EQ(oid[2], 3u) << r.board;
    EXPECT_EQ(oid[3], r.hi) << r.board;
    EXPECT_EQ(oid[4], r.lo) << r.board;
  }
  // Board 18 appears in no row and leaves the OID as it was.
  tolv_config_set_my_board_id(18);
  u32 oid[3] = {7, 8, 9};
  tolv_get_fixed_module_vendor_oid(oid, 3);
  EXPECT_EQ(oid[1], 8u);
  EXPECT_EQ(oid[2], 9u);

  // An OID too short for the two sub-identifiers is refused, not written
  // before its start.
  tolv_config_set_my_board_id(30);
  u32 guarded[3] = {7, 8, 9};
  tolv_get_fixed_module_vendor_oid(&guarded[1], 1);
  tolv_get_fixed_module_vendor_oid(&guarded[1], 0);
  tolv_get_fixed_module_vendor_oid(nullptr, 5);
  EXPECT_EQ(guarded[0], 7u);
  EXPECT_EQ(guarded[1], 8u);
  // With length 2, the writes land on guarded[1] and guarded[2], the last two of the given span,
  // and guarded[0] before it stays 7.
  tolv_get_fixed_module_vendor_oid(&guarded[1], 2);
  EXPECT_EQ(guarded[0], 7u);
  EXPECT_EQ(guarded[1], 98u);
  EXPECT_EQ(guarded[2], 1u);
}

// Ids 240 to 287 come in pairs per port: the even id is the 4x10G break-out and the odd id is
// 1x40G, with port = (id - 240) / 2 + 1, so 258 and 259 are port 10. Ids 512 to 519 work the same
// way for 25G and 100G, so 518 gives port 4. The ids just outside each range give Unknown.
TEST_F(Names, ModuleNamesAndBreakOutCablePositions) {
  struct Row {
    u32 fru;
    const char* name;
  } rows[] = {{8, "4x10G"},
              {808, "4x10G"},
              {9, "2x1G 2x10G"},
              {10, "4x1G"},
              {807, "4x1G"},
              {11, "Varnholt"},
              {44, "2x40G"},
              {48, "2x40G"},
              {826, "2x40G"},
              {45, "8x10G"},
              {47, "8x10G"},
              {60, "8x10G"},
              {57, "8x25G"},
              {123, "8x25G"},
              {58, "2x100G"},
              {59, "4x40G"},
              {74, "xMGig"},
              {77, "2x25G"},
              {809, "2x25G"},
              {124, "8x10G-MGig"},
              {125, "2x100G/40G"},
              {126, "4x100G/40G"},
              {240, "BC:4x10G Port1"},
              {241, "1x40G Port1"},
              {258, "BC:4x10G Port10"},
              {259, "1x40G Port10"},
              {286, "BC:4x10G Port24"},
              {287, "1x40G Port24"},
              {512, "BC:4x25G Port1"},
              {513, "1x100G Port1"},
              {518, "BC:4x25G Port4"},
              {519, "1x100G Port4"},
              {239, "Unknown"},
              {288, "Unknown"},
              {511, "Unknown"},
              {520, "Unknown"},
              {0, "Unknown"},
              {12, "Unknown"}};
  for (const Row& r : rows) EXPECT_STREQ(tolv_get_fru_name(r.fru), r.name) << r.fru;
}

// The module's product id takes a prefix from the board's product id. "QR-ZS-" needs six
// characters, so max_len 5 falls back to the plain name. "ZS-7120" needs seven, so max_len 6 falls
// back and 7 matches. A null or empty board id also gives the plain name.
TEST_F(Names, ModuleProductIdsByTheBoardsProductId) {
  struct Row {
    u32 fru;
    const char* board_pid;
    u32 max_len;
    const char* pid;
  } rows[] = {
      {44, "QR-ZS-VK48", 32, "QR-ZS-NM-2Q"},
      {45, "QR-ZS-VK48", 32, "QR-ZS-NM-8X"},
      {44, "ZS-7120-48P", 32, "ZS-7120-NM-2Q"},
      {45, "ZS-7120-48P", 32, "ZS-7120-NM-8X"},
      {44, "ZS-VK-48P-4X", 32, "ZS-NM-2Q"},
      {45, nullptr, 32, "ZS-NM-8X"},
      // Only the first max_len characters of the board's id are read.
      {44, "QR-ZS-VK48", 5, "ZS-NM-2Q"},
      {44, "ZS-7120-48P", 6, "ZS-NM-2Q"},
      {44, "ZS-7120-48P", 7, "ZS-7120-NM-2Q"},
      {47, "QR-ZS-VK48", 32, "ZS-NM-8X-B"},
      {48, nullptr, 0, "ZS-NM-2Q-B"},
      {74, "", 32, "ZS-NM-MGIG"},
      {77, "", 32, "ZS-NM-2Y"},
      {123, "", 32, "ZS-NM-8Y"},
      {124, "", 32, "ZS-NM-8X-MG"},
      {125, "", 32, "ZS-NM-2C"},
      {126, "", 32, "ZS-NM-4C"},
      {8, "QR-ZS-VK48", 32, "Unknown PID"},
      {808, "", 32, "Unknown PID"},
  };
  for (const Row& r : rows)
    EXPECT_STREQ(tolv_get_fru_pid_string(r.fru, r.board_pid, r.max_len), r.pid) << r.fru << " " << r.max_len;

  // The board's id need not be terminated within max_len.
  const char unterminated[6] = {'Q', 'R', '-', 'Z', 'S', '-'};
  EXPECT_STREQ(tolv_get_fru_pid_string(44, unterminated, 6), "QR-ZS-NM-2Q");

  // This lookup ignores the board and has its own table, so module 47, which has a product id
  // above, is unknown here.
  EXPECT_STREQ(tolv_get_quorra_fru_pid_string(8), "QR-ZS-NM-4X");
  EXPECT_STREQ(tolv_get_quorra_fru_pid_string(44), "QR-ZS-NM-2Q");
  EXPECT_STREQ(tolv_get_quorra_fru_pid_string(45), "QR-ZS-NM-8X");
  EXPECT_STREQ(tolv_get_quorra_fru_pid_string(47), "Unknown PID");

  // The base id must match in full; a prefix of a known id gives UNKNOWN, and so does null.
  EXPECT_STREQ(tolv_get_feb_pid_for_base_pid(nullptr), "UNKNOWN");
  EXPECT_STREQ(tolv_get_feb_pid_for_base_pid("ZS-VK-48P-4X"), "ZS-FEB-VK48");
  EXPECT_STREQ(tolv_get_feb_pid_for_base_pid("ZS-VN-8T-4X"), "ZS-FEB-VN8");
  EXPECT_STREQ(tolv_get_feb_pid_for_base_pid("ZS-VK-48P"), "UNKNOWN");  // exact comparison
}

TEST_F(Names, BrennModuleProductIdsFillTwelveBytes) {
  struct Row {
    u32 fru;
    const char* pid;
  } rows[] = {{807, "ZS-BRNM-4G0"},
              {808, "ZS-BRNM-4X0"},
              {809, "ZS-BRNM-2Y0"},
              {826, "ZS-BRNM-2Q0"},
              {8, "Unknown PID"}};
  for (const Row& r : rows) {
    // The buffer has thirteen bytes filled with '#', so any write beyond the twelve-byte id shows
    // in buf[12].
    char buf[13];
    std::memset(buf, '#', sizeof buf);
    u32 head = tolv_get_brenn_fru_pid_string(r.fru, buf);
    EXPECT_STREQ(buf, r.pid);
    EXPECT_EQ(buf[12], '#') << "wrote past the 12 bytes";
    // The return value is the id's first four bytes read as a u32 in host byte order.
    u32 expected;
    std::memcpy(&expected, r.pid, sizeof expected);
    EXPECT_EQ(head, expected);
  }
  EXPECT_EQ(tolv_get_brenn_fru_pid_string(807, nullptr), 0u);
}

TEST_F(Names, ModulePhyRegisterTables) {
  struct Row {
    u32 fru;
    const char* table;
  } rows[] = {{8, "fru_gramble_phy_reg_tbl_ver_1"},     {9, "fru_teskov_10g_phy_reg_tbl_ver_1"},
              {10, "fru_muirel_phy_tbl_ver_1"},         {44, "fru_quorm_pirn_phy_reg_tbl_ver_1"},
              {45, "fru_quorm_pirn_phy_reg_tbl_ver_1"}, {74, "fru_ostvik_phy_tbl_ver_1"},
              {77, "fru_yssen_phy_tbl_ver_1"}};
  // Success returns 0 and failure returns 1. Modules 44 and 45 share one table.
  for (const Row& r : rows) {
    char buf[64] = "x";
    EXPECT_EQ(tolv_phy_fru_get_ver_str(r.fru, buf, sizeof buf), 0u);
    EXPECT_STREQ(buf, r.table);
  }
  char buf[64] = "untouched";
  // An unknown module leaves the buffer as it was.
  EXPECT_EQ(tolv_phy_fru_get_ver_str(47, buf, sizeof buf), 1u);
  EXPECT_STREQ(buf, "untouched");
  // A buffer too small for the name is a failure, not a truncated name.
  char small[8];
  // A name that does not fit leaves an empty string rather than a truncated one.
  // "fru_gramble_phy_reg_tbl_ver_1" needs 30 bytes with its terminator, against 8.
  EXPECT_EQ(tolv_phy_fru_get_ver_str(8, small, sizeof small), 1u);
  EXPECT_STREQ(small, "");
  EXPECT_EQ(tolv_phy_fru_get_ver_str(8, nullptr, 64), 1u);
}

class SdmTemplate : public BoardTest {};

TEST_F(SdmTemplate, CopiesTheCurrentBoardsFileName) {
  static const bsp_sdm_template_file kFile = {"sdm_template_vk48.xml"};
  static const bsp_sdm_template_file kNoFile = {nullptr};
  add_board(kBoard).sdm_template_file = &kFile;
  add_board(kBoard + 1);
  add_board(kBoard + 2).sdm_template_file = &kNoFile;
  install();

  // In the cases shown, the first argument does not pick the board; only the current board counts.
  // So 0 fails while no current board is set, and 99 succeeds once kBoard is current. The call
  // returns 1 after copying and 0 otherwise.
  char buf[TOLV_SDM_TEMPLATE_FILE_SIZE] = "old";
  EXPECT_EQ(tolv_config_get_sdm_template_file(0, buf), 0u);
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "Error in getting board config"));

  tolv_config_set_my_board_id(kBoard);
  EXPECT_EQ(tolv_config_get_sdm_template_file(99, buf), 1u);
  EXPECT_STREQ(buf, "sdm_template_vk48.xml");

  vtlog_clear();
  tolv_config_set_my_board_id(kBoard + 1);
  EXPECT_EQ(tolv_config_get_sdm_template_file(0, buf), 0u);
  // A board without a template block returns 0 and logs a notice.
  EXPECT_TRUE(vtlog_traced(VTLOG_NOTICE, "sdm info not present for board_id"));

  vtlog_clear();
  tolv_config_set_my_board_id(kBoard + 2);
  // A block whose name is null returns 0 without logging and leaves the earlier name in buf.
  EXPECT_EQ(tolv_config_get_sdm_template_file(0, buf), 0u);
  EXPECT_EQ(vtlog_count(VTLOG_ANY, ""), 0u);
  EXPECT_STREQ(buf, "sdm_template_vk48.xml");
}

TEST_F(SdmTemplate, NamesLongerThanTheAgreedBufferAreRefused) {
  // The strings are static so the pointers stored in the records stay valid. fits is one character
  // short of the size, leaving room for the terminator, and too_long is exactly the size.
  static std::string fits(TOLV_SDM_TEMPLATE_FILE_SIZE - 1, 'f');
  static std::string too_long(TOLV_SDM_TEMPLATE_FILE_SIZE, 'l');
  static const bsp_sdm_template_file kFits = {fits.c_str()};
  static const bsp_sdm_template_file kTooLong = {too_long.c_str()};
  add_board(kBoard).sdm_template_file = &kFits;
  add_board(kBoard + 1).sdm_template_file = &kTooLong;
  install();

  // Eight spare '#' bytes past the agreed size reveal any write beyond it.
  char buf[TOLV_SDM_TEMPLATE_FILE_SIZE + 8];
  std::memset(buf, '#', sizeof buf);
  tolv_config_set_my_board_id(kBoard);
  EXPECT_EQ(tolv_config_get_sdm_template_file(0, buf), 1u);
  EXPECT_EQ(std::string(buf), fits);

  std::memset(buf, '#', sizeof buf);
  tolv_config_set_my_board_id(kBoard + 1);
  EXPECT_EQ(tolv_config_get_sdm_template_file(0, buf), 0u);
  // The refused name writes nothing at or past the agreed size and is logged as an error.
  EXPECT_EQ(buf[TOLV_SDM_TEMPLATE_FILE_SIZE], '#') << "wrote past the agreed size";
  EXPECT_TRUE(vtlog_traced(VTLOG_ERROR, "longer than 79 bytes"));
  // A null buffer also returns 0.
  EXPECT_EQ(tolv_config_get_sdm_template_file(0, nullptr), 0u);
}

}  // namespace tolv_names_test
