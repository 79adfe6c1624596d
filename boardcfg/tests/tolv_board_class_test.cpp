// Board families and features: members at the edges of each range, their
// neighbours, and the low-12-bit aliases.
#include <initializer_list>
#include <vector>

#include "board_fixture.h"

namespace tolv_board_class_test {

using Predicate = u32 (*)(u32);

// A predicate, ids it must answer 1 for, and ids, mostly neighbours of range edges, it must answer
// 0 for.
struct ClassRow {
  const char* name;
  Predicate is;
  std::vector<u32> members;
  std::vector<u32> others;
};

// Adds the sixteen aliases of each low-12-bit value.
std::vector<u32> aliases(std::initializer_list<u32> low12) {
  std::vector<u32> ids;
  // Every value of the top four bits is combined with each low value, e.g. 170 gives 170, 4266,
  // 8362, and so on up to 61610.
  for (u32 v : low12)
    for (u32 top = 0; top < 16; ++top) ids.push_back((top << 12) | v);
  return ids;
}

// Families built with aliases match on the low 12 bits alone, whatever the top four bits. The
// others compare more of the id, and several of them list an alias of a member as a non-member:
// 4112 for quendor's 16, 4097 for pembrik's 1, 4208 for ostrel's 112, 4244 for context limit's
// 148. An id can belong to several families at once, e.g. 25393 is brenn, quillet, marsk and
// harlep. Sub-families such as kordan cr or tovanis adv are checked against their parents'
// neighbours.
const ClassRow kFamilies[] = {
    {"vswitch", tolv_config_is_vswitch_board_id, {20612, 20615}, {20611, 20616}},
    {"wendle",
     tolv_config_is_wendle_board_id,
     {32784, 32785, 61443, 61444},
     {32783, 32786, 61442, 61445, 16}},
    {"dremont halvo", tolv_config_is_dremont_halvo, {16416}, {16415, 16417, 32}},
    {"quendor", tolv_config_is_quendor_board_id, {16, 27, 29, 30, 53, 54}, {15, 28, 31, 52, 55, 4112}},
    {"quendor csr", tolv_config_is_quendor_csr_board_id, {8208, 8219, 8221, 8222}, {8207, 8220, 8223}},
    {"dravel CS",
     tolv_config_is_dravelCS_board_id,
     {61536, 61537, 61540, 61541, 61546, 61550},
     {61535, 61538, 61539, 61542, 61545, 61551}},
    {"dravel CR",
     tolv_config_is_dravelCR_board_id,
     {28768, 28775, 28778, 28783},
     {28767, 28776, 28777, 28784}},
    {"orlith",
     tolv_config_is_orlith_board_id,
     aliases({80, 90, 92, 104, 106, 122, 128, 135, 144, 150, 162, 163, 166, 170, 173}),
     {79, 91, 105, 123, 127, 136, 143, 151, 161, 164, 165, 167, 169, 174}},
    {"pembrik",
     tolv_config_is_pembrik_board_id,
     {1,    5,    13,   27,   29,   30,   37,   39,   42,   49,    56,    8193,  8196, 8205,
      8208, 8219, 8221, 8222, 8229, 8231, 8234, 8241, 8248, 16385, 16389, 16397, 16399},
     {0,    6,    12,   28,   31,   36,   38,   43,   48,    57,    8192,  8197,  8204, 8206,
      8207, 8220, 8223, 8228, 8230, 8235, 8240, 8249, 16384, 16390, 16396, 16400, 4097}},
    {"vastrel mini 48 mgig", tolv_config_is_vastrelmini48mgig_board_id, aliases({170}), {169, 171}},
    {"kordan",
     tolv_config_is_kordan_board_id,
     {794, 797, 17178, 17181, 33562, 33565},
     {793, 798, 17177, 33566}},
    {"kordan cr", tolv_config_is_kordancr_board_id, {17178, 17181}, {17177, 17182, 794}},
    {"pilvox",
     tolv_config_is_pilvox_board_id,
     {804, 806, 17188, 17190, 25397, 25398, 33572, 33574},
     {805, 807, 17189, 25396, 25399, 33573}},
    {"pilvox cr", tolv_config_is_pilvoxcr_board_id, {17188, 17190}, {17189, 804}},
    {"tovanis",
     tolv_config_is_tovanis_board_id,
     {832, 834, 841, 844, 33601, 33602},
     {831, 835, 840, 845, 33600}},
    {"tovanis adv", tolv_config_is_tovanis_adv_board_id, {833, 834, 841, 844, 33601, 33602}, {832, 835, 845}},
    {"tovanis dd", tolv_config_is_tovanis_board_id_with_dd, {832}, {833, 831}},
    {"brenn",
     tolv_config_is_brenn_board_id,
     {786,   797,   800,   804,   806,   812,   816,   827,   830,   835,   838,   840,   8978,
      8985,  8992,  8995,  9004,  9008,  17170, 17181, 17184, 17188, 17190, 17196, 17200, 25393,
      25398, 29458, 29465, 29472, 29475, 29484, 29488, 33555, 33557, 33559, 33561, 33565, 33572,
      33574, 34992, 34997, 39093, 43189, 49939, 49943, 62227, 62229, 62231, 62233, 62254},
     {785,  798,  799,   805,   807,   811,   817,   826,   831,   834,   836,   837,   841,  4882,
      8977, 8986, 17169, 17182, 17189, 17195, 17201, 33556, 33560, 33566, 34993, 62228, 62255}},
    {"brenn cr prime",
     tolv_config_is_brenncrprime_board_id,
     {8978, 8985, 8992, 8995, 9004, 9008, 17198, 17200},
     {8977, 8986, 8991, 8996, 9003, 9009, 17197, 17201}},
    {"brenn ov",
     tolv_config_is_brennov_board_id,
     {29458, 29465, 29472, 29475, 29484, 29488, 62227, 62254},
     {29457, 29466, 29471, 29476, 29483, 29489, 62228}},
    {"farrowen", tolv_config_is_farrowen_board_id, {827, 830, 835, 836, 838, 840}, {826, 831, 834, 837, 841}},
    {"farrowen bt", tolv_config_is_farrowen_bt, {835, 840}, {836, 839}},
    {"quillet", tolv_config_is_quillet_board_id, {25393, 25398}, {25392, 25399}},
    {"marsk",
     tolv_config_is_marsk_board_id,
     {114, 122, 24690, 24698, 25393, 25398, 28786, 28794},
     {113, 123, 24689, 24699, 28785, 28795, 4210}},
    {"tennick", tolv_config_is_tennick_board_id, {6, 8198, 16390}, {5, 7, 4102}},
    {"velmar", tolv_config_is_velmar_board_id, {37, 39, 8229, 8231}, {38, 8230}},
    {"velmar 24", tolv_config_is_velmar_24_board_id, {39, 8231}, {37, 8229}},
    {"velmar 48", tolv_config_is_velmar_48_board_id, {37, 8229}, {39, 8231}},
    {"brastow 24", tolv_config_is_brastow_24_board_id, {53, 8245}, {54, 8246}},
    {"brastow 48", tolv_config_is_brastow_48_board_id, {54, 8246}, {53, 8245}},
    {"ilvern",
     tolv_config_is_ilvern_board_id,
     {49, 52, 55, 56, 8241, 8244, 8247, 8248},
     {48, 53, 54, 57, 8245}},
    {"ilvern 24", tolv_config_is_ilvern_24_board_id, {49, 56, 8241, 8248}, {50, 55, 8242}},
    {"ilvern 48",
     tolv_config_is_ilvern_48_board_id,
     {50, 52, 55, 8242, 8244, 8247},
     {49, 53, 56, 8241, 8248}},
    {"dasker",
     tolv_config_is_dasker_board_id,
     {1, 4, 13, 14, 8193, 8196, 8205, 16385, 16388, 16397, 16398},
     {0, 5, 12, 15, 8197, 8204, 16389, 16399}},
    {"dasker csr", tolv_config_is_dasker_csr_board_id, {8193, 8196, 8205}, {1, 8197, 8204}},
    {"rimbel", tolv_config_is_rimbel_board_id, {5, 15, 16389, 16399}, {4, 14, 16, 16390}},
    {"solvard",
     tolv_config_is_solvard_board_id,
     aliases({81, 82, 89, 114, 121, 162}),
     {80, 83, 88, 90, 113, 122}},
    {"perrow", tolv_config_is_perrow_board_id, aliases({113}), {112, 114}},
    {"mondrel", tolv_config_is_mondrel_board_id, aliases({128, 131}), {127, 132}},
    {"wickard", tolv_config_is_wickard_board_id, aliases({144, 148}), {143, 149}},
    {"tobrin", tolv_config_is_tobrin_board_id, aliases({149, 150}), {148, 151}},
    {"harlep",
     tolv_config_is_harlep_board_id,
     {800, 803, 812, 813, 816, 17200, 25393, 25396},
     {799, 804, 811, 814, 815, 17199, 25397}},
    {"ostra",
     tolv_config_is_ostra_board_id,
     {832, 834, 841, 844, 4380, 33601, 33602},
     {831, 835, 845, 4379, 4381}},
    {"nerrick", tolv_config_is_nerrick_board_id, aliases({80, 90, 122}), {81, 89, 121}},
    {"pallow", tolv_config_is_pallow_board_id, aliases({94, 95}), {93, 96}},
    {"ruvena", tolv_config_is_ruvena_board_id, {12, 16396}, {11, 13, 4108}},
    {"skalver", tolv_config_is_skalver_board_id, {40, 42, 8232, 8234}, {39, 43, 8231, 8235}},
    {"yarrin", tolv_config_is_yarrin_board_id, aliases({104, 106, 109}), {103, 105, 110}},
    {"telvin",
     tolv_config_is_telvin_board_id,
     aliases({83, 88, 92, 95, 115, 120, 163, 166}),
     {82, 89, 91, 96, 114, 121, 162, 164, 165, 167}},
    {"ostrel",
     tolv_config_is_ostrel_board_id,
     {112, 134, 144, 150, 20614, 36976, 37008, 37014},
     {111, 113, 133, 135, 143, 151, 20613, 20615, 37007, 37015, 4208}},
    {"bexlow", tolv_config_is_bexlow_board_id, {112, 36976}, {111, 113, 36977}},
    {"skarrow", tolv_config_is_skarrow_board_id, aliases({92, 93}), {91, 94}},
    {"context limit", tolv_config_is_context_limit_required, {148, 37012}, {147, 149, 37011, 4244}},
    {"board version check", tolv_config_is_board_version_check_required, aliases({81}), {80, 82}},
    {"fep fixed", tolv_config_is_fep_fixed, {53, 54, 8245, 8246}, {52, 55, 8244, 8247}},
    {"40 to 25 gearbox",
     tolv_config_is_40_to_25_gearbox,
     {83, 4179, 80, 82, 89, 90, 113, 114, 121, 122, 162, 4258, 786, 62254},
     {79, 91, 112, 123, 161, 785, 798}},
};

// Adds nothing to BoardTest; it only gets the reset state and the fake root.
class BoardClasses : public BoardTest {};

TEST_F(BoardClasses, MembersAndNeighbours) {
  for (const ClassRow& r : kFamilies) {
    // Members must answer exactly 1, not merely nonzero.
    for (u32 id : r.members) EXPECT_EQ(r.is(id), 1u) << r.name << " " << id;
    for (u32 id : r.others) EXPECT_EQ(r.is(id), 0u) << r.name << " " << id;
  }
}

// The unset id 0xFFFF belongs to no family. Core switching and wireless controller read the
// current board, so that board is set to 0xFFFF first.
TEST_F(BoardClasses, NoClassHoldsTheUnsetBoardId) {
  for (const ClassRow& r : kFamilies) EXPECT_EQ(r.is(0xFFFF), 0u) << r.name;
  EXPECT_EQ(tolV_config_is_system_power_varies(0xFFFF), 0u);
  tolv_config_set_my_board_id(0xFFFF);
  EXPECT_EQ(tolv_config_is_core_switching_enable(), 0u);
  EXPECT_EQ(tolv_config_is_wireless_controller(), 0u);
}

// Only the low 16 bits are matched: 0x10025 becomes 37, a velmar member, and 0x10071 becomes 113,
// a perrow value.
TEST_F(BoardClasses, OnlyTheLowSixteenBitsOfTheArgumentCount) {
  EXPECT_EQ(tolv_config_is_velmar_board_id(0x10025), 1u);
  EXPECT_EQ(tolv_config_is_perrow_board_id(0x10071), 1u);
}

// Every prime id is also cr, e.g. 8978 and 9008. Cr additionally accepts ids such as 17170, 17197
// and 34997 that prime rejects.
TEST_F(BoardClasses, BrenncrTakesInItsPrimeSubFamily) {
  struct Row {
    u32 id, cr, prime;
  } rows[] = {{17170, 1, 0}, {17197, 1, 0}, {17198, 1, 1}, {8978, 1, 1}, {9008, 1, 1},
              {34997, 1, 0}, {17182, 0, 0}, {17201, 0, 0}, {786, 0, 0}};
  for (const Row& r : rows) {
    EXPECT_EQ(tolv_config_is_brenncr_board_id(r.id), r.cr) << r.id;
    EXPECT_EQ(tolv_config_is_brenncrprime_board_id(r.id), r.prime) << r.id;
  }
}

// 144 and 150 are orlith values like 80 and its alias 4176, yet answer 0 because they are also
// ostrel ids. 53 and 8245, which are brastow 24 ids, and non-members such as 38 and 8230 answer 0
// too.
TEST_F(BoardClasses, CoreSwitchingOnTheCurrentBoardExcludesOstrelFirst) {
  struct Row {
    u16 id;
    u32 enabled;
  } rows[] = {{37, 1},   {39, 1},   {42, 1},   {49, 1},   {52, 1},   {53, 0},    {54, 1},   {56, 1},
              {8229, 1}, {8230, 0}, {8231, 1}, {8234, 1}, {8241, 1}, {8245, 0},  {8248, 1}, {80, 1},
              {4176, 1}, {112, 0},  {134, 0},  {144, 0},  {150, 0},  {37008, 0}, {38, 0}};
  for (const Row& r : rows) {
    // The predicate reads the current board, so each row sets it.
    tolv_config_set_my_board_id(r.id);
    EXPECT_EQ(tolv_config_is_core_switching_enable(), r.enabled) << r.id;
  }
}

TEST_F(BoardClasses, WirelessControllerIsTheCurrentBoard) {
  // Only the exact ruvena ids answer 1; 4108, an alias of 12, does not.
  for (u16 id : {12, 16396}) {
    tolv_config_set_my_board_id(id);
    EXPECT_EQ(tolv_config_is_wireless_controller(), 1u) << id;
  }
  for (u16 id : {13, 4108, 16397}) {
    tolv_config_set_my_board_id(id);
    EXPECT_EQ(tolv_config_is_wireless_controller(), 0u) << id;
  }
}

// The marker files under /tmp/platform_info in the fake root are checked on each call, so creating
// or removing one changes the next answer. Without markers, power varies for 49 and 8248 but not
// for 37 or 53.
TEST_F(BoardClasses, PlatformMarkerFilesAreTestedOnEveryCall) {
  EXPECT_EQ(tolv_config_is_dravel_board(), 0u);
  EXPECT_EQ(tolv_config_is_vastrel_board_id(), 0u);
  EXPECT_EQ(tolV_config_is_system_power_varies(37), 0u);
  EXPECT_EQ(tolV_config_is_system_power_varies(49), 1u);
  EXPECT_EQ(tolV_config_is_system_power_varies(8248), 1u);
  EXPECT_EQ(tolV_config_is_system_power_varies(53), 0u);

  // With the dravel marker present, power also varies for 37.
  root_.write_file("/tmp/platform_info/DRAVEL_INFO", "");
  EXPECT_EQ(tolv_config_is_dravel_board(), 1u);
  EXPECT_EQ(tolv_config_is_vastrel_board_id(), 0u);
  EXPECT_EQ(tolV_config_is_system_power_varies(37), 1u);

  std::filesystem::remove(root_.path("/tmp/platform_info/DRAVEL_INFO"));
  root_.write_file("/tmp/platform_info/VASTREL_INFO", "");
  // The vastrel marker alone is enough for the board to count as dravel, and then power varies
  // even for the unset id.
  EXPECT_EQ(tolv_config_is_dravel_board(), 1u);
  EXPECT_EQ(tolv_config_is_vastrel_board_id(), 1u);
  EXPECT_EQ(tolV_config_is_system_power_varies(0xFFFF), 1u);

  std::filesystem::remove(root_.path("/tmp/platform_info/VASTREL_INFO"));
  EXPECT_EQ(tolv_config_is_dravel_board(), 0u);
}

// Each FRU predicate accepts exactly one id and rejects both of its neighbours.
TEST_F(BoardClasses, FruIds) {
  struct Row {
    Predicate is;
    u32 fru;
  } rows[] = {{tolv_config_is_fru_jorvel, 807}, {tolv_config_is_fru_morvik, 808},
              {tolv_config_is_fru_tarnel, 809}, {tolv_config_is_fru_kalvex, 826},
              {tolv_config_is_fru_lisbane, 48}, {tolv_config_is_fru_yssen, 77}};
  for (const Row& r : rows) {
    EXPECT_EQ(r.is(r.fru), 1u) << r.fru;
    EXPECT_EQ(r.is(r.fru + 1), 0u) << r.fru;
    EXPECT_EQ(r.is(r.fru - 1), 0u) << r.fru;
  }
}

TEST_F(BoardClasses, OneGigRemapFlag) {
  // Starts at 0 because the fixture reset the library state.
  EXPECT_EQ(tolv_config_is_1g_remap_needed(), 0);
  tolv_config_set_1g_remap_needed(1);
  EXPECT_EQ(tolv_config_is_1g_remap_needed(), 1);
  tolv_config_set_1g_remap_needed(0);
  EXPECT_EQ(tolv_config_is_1g_remap_needed(), 0);
}

}  // namespace tolv_board_class_test
