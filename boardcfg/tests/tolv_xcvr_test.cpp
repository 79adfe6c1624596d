// Pluggable-module type names and media, ports that count as fibre, uplink
// types and speed-code names.
#include <string>

#include "board_fixture.h"

namespace tolv_xcvr_test {

// PortMedia builds this board's port table per test.
constexpr u16 kBoard = 0x125;

// The buffer is filled with '#' first, so a name written without its terminator is caught by the
// memchr check. The helper also expects the call to report 1.
std::string name_of(u32 type) {
  char buf[64];
  std::memset(buf, '#', sizeof buf);
  EXPECT_EQ(tolv_get_pluggable_port_name(type, buf), 1u) << type;
  EXPECT_NE(std::memchr(buf, '\0', sizeof buf), nullptr) << type;
  return buf;
}

// The rows sit on both sides of each range of known codes. An unknown code still gets the name
// unknown and a return of 1.
TEST(ModuleTypes, NamesAtTheEdgesOfTheKnownCodes) {
  struct Row {
    u32 type;
    const char* name;
  } rows[] = {
      {1, "1000BaseSX SFP"},
      {5, "1000BaseZX SFP"},
      {6, "unknown"},
      {10, "unknown"},
      {11, "CWDM-1470 SFP"},
      {51, "DWDM-3033 SFP"},
      {52, "unknown"},
      {53, "100BaseFX SFP"},
      {65, "DWDM-5332 SFP"},
      {75, "1000Base-BX40-DAI SFP"},
      {76, "unknown"},
      {100, "unknown"},
      {101, "SFP-10GBase-SR"},
      {104, "SFP-10GBase-ER"},
      {105, "unknown"},
      {127, "SFP-10G-BX40-DI"},
      {128, "unknown"},
      {159, "unknown"},
      {160, "SFP-10GBase-DWDM-6141"},
      {170, "SFP-10GBase-DWDM-5333"},
      {199, "SFP-10GBase-DWDM-3033"},
      {200, "SFP-25GBase-SR"},
      {201, "SFP-10/25GBase-LR"},
      {228, "SFP-10/25GBase-LR"},
      {212, "SFP-10/25GBase-CSR"},
      {229, "SFP-10/25GBase-CSR"},
      {231, "SFP-10/25GBase-BX-DI"},
      {232, "unknown"},
      {247, "unknown"},
      {248, "SFP 10G ER"},
      {260, "QSFP 4X10G AC1M SFP"},
      {261, "unknown"},
      {265, "unknown"},
      {266, "QSFP 4X10G AC3M SFP"},
      {284, "QSFP 40G ER4 SFP"},
      {285, "unknown"},
      {293, "unknown"},
      {294, "QSFP 40G WSP LR4 L"},
      {348, "unknown"},
      {353, "unknown"},
      {359, "QSFP28 40/100G SRBD"},
      {360, "QSFP28 40/100G SRBD"},
      {369, "unknown"},
      {390, "QSFP 100G PASSIVE LOOPBACK DMI"},
      {391, "unknown"},
      {393, "unknown"},
      {395, "SFP-H25GBase-CU1.5M"},
      {402, "SFP-10GBase-T"},
      {423, "QSFP 100G DR-S"},
      {424, "unknown"},
      {425, "unknown"},
      {426, "QSFP-DD 400G AOC1M"},
      {435, "QSFP-DD 400G AOC30M"},
      {436, "unknown"},
      {0, "unknown"},
      {65535, "unknown"},
      {0x10001, "unknown"},
  };
  // Some codes share a name: 201 and 228, 212 and 229, 359 and 360. 0x10001 is not cut down to 16
  // bits; it stays unknown.
  for (const Row& r : rows) EXPECT_EQ(name_of(r.type), r.name) << r.type;
  // Code 278 has a name of its own; the media test below judges it by the module name passed in.
  EXPECT_FALSE(name_of(278).empty());
  // A null buffer makes the call answer 0.
  EXPECT_EQ(tolv_get_pluggable_port_name(101, nullptr), 0u);
}

// Every code from 1 to 435, whether known or in a gap, must write a terminated name shorter than
// the 64-byte buffer.
TEST(ModuleTypes, EveryKnownCodeHasANameAndEveryNameFitsTheBuffer) {
  for (u32 type = 1; type <= 435; ++type) {
    std::string name = name_of(type);
    EXPECT_LT(name.size(), 64u) << type;
  }
}

// The name argument only matters for code 278. Copper codes pass nullptr and fibre codes pass a
// copper-like name, and neither changes the answer.
TEST(ModuleTypes, CopperFibreAndOtherMedia) {
  const u32 copper[] = {3,   4,   60,  113, 114, 202, 205, 213, 221, 253, 257, 260,
                        266, 269, 271, 275, 279, 295, 297, 302, 305, 330, 333, 342,
                        347, 349, 352, 354, 364, 374, 376, 380, 395, 398, 402};
  for (u32 t : copper) {
    EXPECT_EQ(tolv_port_is_pluggable_copper(t, nullptr), 1u) << t;
    EXPECT_EQ(tolv_port_is_pluggable_fiber(t), 0u) << t;
  }
  const u32 fibre[] = {0,   1,   2,   5,   59,  61,  101, 112, 115, 201, 206, 212,
                       222, 252, 254, 256, 261, 270, 276, 280, 294, 298, 306, 329,
                       334, 341, 348, 353, 363, 365, 377, 381, 399, 403, 436};
  for (u32 t : fibre) {
    EXPECT_EQ(tolv_port_is_pluggable_copper(t, "10/100BaseTX"), 0u) << t;
    EXPECT_EQ(tolv_port_is_pluggable_fiber(t), 1u) << t;
  }
  // Not identified: both.
  EXPECT_EQ(tolv_port_is_pluggable_copper(65535, nullptr), 1u);
  EXPECT_EQ(tolv_port_is_pluggable_fiber(65535), 1u);
  // The converter is copper by what is inside it, fibre always.
  EXPECT_EQ(tolv_port_is_pluggable_copper(278, "1000BaseCX SFP"), 1u);
  EXPECT_EQ(tolv_port_is_pluggable_copper(278, "SFP-10G-ACTIVE-CABLE"), 1u);
  EXPECT_EQ(tolv_port_is_pluggable_copper(278, "SFP-10GBase-SR"), 0u);
  EXPECT_EQ(tolv_port_is_pluggable_copper(278, "1000BaseCX SFP "), 0u);  // exact comparison
  // Any other name, and a null one, reads as not copper for 278.
  EXPECT_EQ(tolv_port_is_pluggable_copper(278, "SFP-10GBase-ACU7M"), 0u);
  EXPECT_EQ(tolv_port_is_pluggable_copper(278, nullptr), 0u);
  EXPECT_EQ(tolv_port_is_pluggable_fiber(278), 1u);

  // The multispeed codes are 201, 212 and 228 to 231. 0x100C9 is 201 plus 0x10000 and is rejected,
  // so the code is compared whole.
  for (u32 t : {201u, 212u, 228u, 229u, 230u, 231u}) EXPECT_EQ(tolv_port_is_pluggable_multispeed(t), 1u) << t;
  for (u32 t : {200u, 213u, 227u, 232u, 0x100C9u}) EXPECT_EQ(tolv_port_is_pluggable_multispeed(t), 0u) << t;
  // 4 and 53 report an internal PHY; 3 does not.
  EXPECT_EQ(tolv_port_is_pluggable_with_internal_phy(4), 1u);
  EXPECT_EQ(tolv_port_is_pluggable_with_internal_phy(53), 1u);
  EXPECT_EQ(tolv_port_is_pluggable_with_internal_phy(3), 0u);
  // QSFP codes run from 248 up to 435, the last known code.
  EXPECT_EQ(tolv_is_qsfp_module(247), 0u);
  EXPECT_EQ(tolv_is_qsfp_module(248), 1u);
  EXPECT_EQ(tolv_is_qsfp_module(435), 1u);
  EXPECT_EQ(tolv_is_qsfp_module(436), 0u);
}

class PortMedia : public BoardTest {
 protected:
  // Clears the shared module-name table after each test so that names set here do not reach other
  // tests.
  void TearDown() override { std::memset(xcvr_port_info, 0, sizeof xcvr_port_info); }
};

// Fixed downlinks are judged by their default description. Pluggable downlinks and uplinks are
// judged by the module name in xcvr_port_info, whose entry for port p is p - 1.
TEST_F(PortMedia, FixedDownlinksByTheirDescriptionOthersByTheirModule) {
  bsp_board_config& b = add_board(kBoard, 5);
  b.ports[0].downlink = 1;  // fixed copper downlink
  set_text(b.ports[0].def_desc, "10/100/1000BaseTX");
  b.ports[1].downlink = 1;  // fixed fibre downlink
  set_text(b.ports[1].def_desc, "100BaseFX");
  b.ports[2].downlink = 1;  // pluggable downlink
  b.ports[2].pluggable = 1;
  set_text(b.ports[2].def_desc, "10/100/1000BaseTX");
  b.ports[3].downlink = 0;  // uplink
  set_text(b.ports[3].def_desc, "10/100/1000BaseTX");
  install();
  std::strcpy(xcvr_port_info[1], "10/100/1000BaseTX");  // not consulted for a fixed downlink
  EXPECT_EQ(tolv_config_is_port_fiber(kBoard, 1), 0u);
  // Port 2's fixed description 100BaseFX makes it fibre despite the copper module name stored for
  // it.
  EXPECT_EQ(tolv_config_is_port_fiber(kBoard, 2), 1u);
  EXPECT_EQ(tolv_config_is_port_fiber(kBoard, 3), 1u);  // nothing plugged in yet: the empty name is fibre
  std::strcpy(xcvr_port_info[2], "SFP-10GBase-AOC7M");
  // Once a module name is stored, the pluggable downlink follows it.
  EXPECT_EQ(tolv_config_is_port_fiber(kBoard, 3), 0u);
  std::strcpy(xcvr_port_info[2], "SFP-10GBase-T");  // the 10GBASE-T module's own name
  EXPECT_EQ(tolv_config_is_port_fiber(kBoard, 3), 0u);
  std::strcpy(xcvr_port_info[3], "SFP-10GBase-LR");
  // The uplink on port 4 follows its module name too: the LR name is fibre, 1000BaseCX is not.
  EXPECT_EQ(tolv_config_is_port_fiber(kBoard, 4), 1u);
  std::strcpy(xcvr_port_info[3], "1000BaseCX SFP");
  EXPECT_EQ(tolv_config_is_port_fiber(kBoard, 4), 0u);
  // A name the host did not terminate is read within its entry.
  std::memset(xcvr_port_info[4], 'x', TOLV_XCVR_NAME_SIZE);
  // The 'x' bytes fill the entry with no terminator, and port 5 still reads as fibre.
  EXPECT_EQ(tolv_config_is_port_fiber(kBoard, 5), 1u);
  // Port 0, port 6 (past the five ports) and an unknown board all answer 0.
  EXPECT_EQ(tolv_config_is_port_fiber(kBoard, 0), 0u);
  EXPECT_EQ(tolv_config_is_port_fiber(kBoard, 6), 0u);
  EXPECT_EQ(tolv_config_is_port_fiber(0x1234, 1), 0u);
}

// Ports 201 and 202 are both uplinks. Only port 201 has an entry in xcvr_port_info, so ports 202
// and above read no name and count as fibre, like an empty one.
TEST_F(PortMedia, PortsBeyondTheModuleTableHaveNoModuleName) {
  bsp_board_config& b = add_board(kBoard, 255);
  b.ports[201].downlink = 0;
  b.ports[200].downlink = 0;
  install();
  std::strcpy(xcvr_port_info[200], "1000BaseCX SFP");
  EXPECT_EQ(tolv_config_is_port_fiber(kBoard, 201), 0u);
  EXPECT_EQ(tolv_config_is_port_fiber(kBoard, 202), 1u);
  EXPECT_EQ(tolv_config_is_port_fiber(kBoard, 255), 1u);
}

// Module codes outside the table (0, 11 and 810) give uplink type 0.
TEST(UplinkModules, UplinkTypesSerdesSkipAndSpeedNames) {
  struct Row {
    u32 module, type;
  } rows[] = {{8, 1},    {9, 2},    {10, 3},   {44, 5},   {45, 6},   {47, 8},   {48, 9},   {57, 13},
              {58, 14},  {59, 15},  {60, 16},  {74, 7},   {77, 10},  {123, 17}, {124, 22}, {125, 21},
              {126, 20}, {807, 11}, {808, 12}, {809, 18}, {826, 19}, {11, 0},   {0, 0},    {810, 0}};
  for (const Row& r : rows) EXPECT_EQ(tolv_config_get_uplink_type(r.module), r.type) << r.module;

  // Module 826 on these six boards skips uplink SerDes configuration. Board 805 with 826, and
  // module 808 on board 804, do not.
  for (u32 board : {804u, 806u, 25397u, 25398u, 33572u, 33574u})
    EXPECT_EQ(tolv_config_skip_config_uplink_serdes(board, 826), 1u) << board;
  EXPECT_EQ(tolv_config_skip_config_uplink_serdes(805, 826), 0u);
  EXPECT_EQ(tolv_config_skip_config_uplink_serdes(804, 808), 0u);

  // Speed codes are bits, and some combined codes have their own names: 22 is 2 + 4 + 16, 54 adds
  // 32, and 62 adds 8 more. 0, the lone bit 32 and 256 give Invalid.
  struct Speed {
    u32 code;
    const char* name;
  } speeds[] = {{1, "TOLV_PORT_SPEED_10MB"},
                {2, "TOLV_PORT_SPEED_100MB"},
                {4, "TOLV_PORT_SPEED_1GB"},
                {8, "TOLV_PORT_SPEED_10GB"},
                {16, "TOLV_PORT_SPEED_2_5GB"},
                {22, "TOLV_PORT_SPEED_TWOMGIG"},
                {54, "TOLV_PORT_SPEED_FIVEMGIG"},
                {62, "TOLV_PORT_SPEED_MGIG"},
                {64, "TOLV_PORT_SPEED_40GB"},
                {128, "TOLV_PORT_SPEED_25GB"},
                {0, "Invalid"},
                {32, "Invalid"},
                {256, "Invalid"}};
  for (const Speed& s : speeds) EXPECT_STREQ(tolw_configk_port_speed_str(s.code), s.name) << s.code;
}

}  // namespace tolv_xcvr_test
