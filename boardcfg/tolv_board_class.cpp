// Board families and features decided by the board id alone (and two
// platform marker files); no board record is read.
#include <sys/stat.h>

#include <atomic>

#include "tolv_internal.h"
#include "zos.h"

namespace {

using tolv::IdRange;
using tolv::in_ranges;

// A family is either a set of whole board ids, or a set of values of the low
// 12 bits (each value then standing for the sixteen ids that share it).
template <size_t N>
u32 exact(u32 board, const IdRange (&ranges)[N]) {
  // Compares the id that tolv::board_id derives from board, whereas low12 masks the raw argument.
  return in_ranges(tolv::board_id(board), ranges);
}
template <size_t N>
u32 low12(u32 board, const IdRange (&ranges)[N]) {
  // For example board 4176 (0x1050) reduces to 80 and so counts as orlith, as do 80 and 8272.
  return in_ranges(static_cast<u16>(board & 0xFFF), ranges);
}

// Each marks one model of the dravel family; tested afresh on every call.
constexpr const char* kPlatformMarkers[] = {
    "/tmp/platform_info/DRAVEL_INFO",
    "/tmp/platform_info/VASTREL_INFO",
};

// Any stat failure counts as absent, not only a missing file; nothing is cached, so a marker
// created later changes the next answer.
bool marker_present(const char* path) {
  struct stat st;
  return zos_stat(path, &st) == 0;
}

bool any_marker_present() {
  // The second marker is only checked with stat when the first is absent.
  return marker_present(kPlatformMarkers[0]) || marker_present(kPlatformMarkers[1]);
}

// A flag kept apart from the board records: written by tolv_config_set_1g_remap_needed, read by
// tolv_config_is_1g_remap_needed, and set back to 0 by tolv::reset_board_class_state. Relaxed
// loads and stores order nothing else, so the flag cannot signal that other data is ready.
std::atomic<u8> g_1g_remap_needed{0};

// ---- Families -------------------------------------------------------------------

constexpr IdRange kVswitch[] = {{20612, 20615}};
constexpr IdRange kWendle[] = {{32784, 32785}, {61443, 61444}};
constexpr IdRange kDremontHalvo[] = {{16416, 16416}};
constexpr IdRange kQuendor[] = {{16, 27}, {29, 30}, {53, 54}};
// Each id is its kQuendor counterpart plus 8192 (16 + 8192 = 8208, 30 + 8192 = 8222); 53 and 54
// have no counterpart here.
constexpr IdRange kQuendorCsr[] = {{8208, 8219}, {8221, 8222}};
constexpr IdRange kDravelCS[] = {{61536, 61537}, {61540, 61541}, {61546, 61550}};
constexpr IdRange kDravelCR[] = {{28768, 28775}, {28778, 28783}};
constexpr IdRange kOrlithLow12[] = {{80, 90},   {92, 104},  {106, 122}, {128, 135},
                                    {144, 150}, {162, 163}, {166, 166}, {170, 173}};
// Takes in every id of the dasker, rimbel, quendor, quendor csr, velmar, skalver, ilvern and
// brastow tables, so a board in any of those also tests as pembrik.
constexpr IdRange kPembrik[] = {{1, 5},       {13, 27},     {29, 30},     {37, 37},       {39, 42},
                                {49, 56},     {8193, 8196}, {8205, 8205}, {8208, 8219},   {8221, 8222},
                                {8229, 8229}, {8231, 8234}, {8241, 8248}, {16385, 16389}, {16397, 16399}};
constexpr IdRange kVastrelMini48MgigLow12[] = {{170, 170}};
constexpr IdRange kKordan[] = {{794, 797}, {17178, 17181}, {33562, 33565}};
// The middle range of kKordan: 794 + 16384 = 17178.
constexpr IdRange kKordanCr[] = {{17178, 17181}};
constexpr IdRange kPilvox[] = {{804, 804},     {806, 806},     {17188, 17188}, {17190, 17190},
                               {25397, 25398}, {33572, 33572}, {33574, 33574}};
// The kPilvox ids 16384 above 804 and 806.
constexpr IdRange kPilvoxCr[] = {{17188, 17188}, {17190, 17190}};
constexpr IdRange kTovanis[] = {{832, 834}, {841, 844}, {33601, 33602}};
// kTovanis without 832, which kTovanisWithDd holds alone, so the two split tovanis between them.
constexpr IdRange kTovanisAdv[] = {{833, 834}, {841, 844}, {33601, 33602}};
constexpr IdRange kTovanisWithDd[] = {{832, 832}};
// kBrennCrOwn, kBrennCrPrime and kBrennOv each lie wholly inside this table, so every brenncr or
// brennov board is also brenn.
constexpr IdRange kBrenn[] = {{786, 797},     {800, 804},     {806, 806},     {812, 816},     {827, 830},
                              {835, 835},     {838, 840},     {8978, 8985},   {8992, 8995},   {9004, 9008},
                              {17170, 17181}, {17184, 17188}, {17190, 17190}, {17196, 17200}, {25393, 25398},
                              {29458, 29465}, {29472, 29475}, {29484, 29488}, {33555, 33555}, {33557, 33557},
                              {33559, 33559}, {33561, 33565}, {33572, 33572}, {33574, 33574}, {34992, 34992},
                              {34997, 34997}, {39093, 39093}, {43189, 43189}, {49939, 49939}, {49943, 49943},
                              {62227, 62227}, {62229, 62229}, {62231, 62231}, {62233, 62233}, {62254, 62254}};
// Without the crprime sub-family, which brenncr takes in as well.
constexpr IdRange kBrennCrOwn[] = {{17170, 17181}, {17184, 17188}, {17190, 17190},
                                   {17196, 17197}, {34997, 34997}, {39093, 39093},
                                   {43189, 43189}, {49939, 49939}, {49943, 49943}};
constexpr IdRange kBrennCrPrime[] = {{8978, 8985}, {8992, 8995}, {9004, 9008}, {17198, 17200}};
constexpr IdRange kBrennOv[] = {{29458, 29465}, {29472, 29475}, {29484, 29488}, {62227, 62227},
                                {62229, 62229}, {62231, 62231}, {62233, 62233}, {62254, 62254}};
constexpr IdRange kFarrowen[] = {{827, 830}, {835, 836}, {838, 840}};
// A subset of kFarrowen; 836 is farrowen but not brenn.
constexpr IdRange kFarrowenBt[] = {{835, 835}, {840, 840}};
constexpr IdRange kQuillet[] = {{25393, 25398}};
constexpr IdRange kMarsk[] = {{114, 122}, {24690, 24698}, {25393, 25398}, {28786, 28794}};
constexpr IdRange kTennick[] = {{6, 6}, {8198, 8198}, {16390, 16390}};
// Exactly the union of kVelmar24 and kVelmar48.
constexpr IdRange kVelmar[] = {{37, 37}, {39, 39}, {8229, 8229}, {8231, 8231}};
constexpr IdRange kVelmar24[] = {{39, 39}, {8231, 8231}};
constexpr IdRange kVelmar48[] = {{37, 37}, {8229, 8229}};
constexpr IdRange kBrastow24[] = {{53, 53}, {8245, 8245}};
constexpr IdRange kBrastow48[] = {{54, 54}, {8246, 8246}};
// Exactly the union of kIlvern24 and kIlvern48.
constexpr IdRange kIlvern[] = {{49, 52}, {55, 56}, {8241, 8244}, {8247, 8248}};
constexpr IdRange kIlvern24[] = {{49, 49}, {56, 56}, {8241, 8241}, {8248, 8248}};
constexpr IdRange kIlvern48[] = {{50, 52}, {55, 55}, {8242, 8244}, {8247, 8247}};
constexpr IdRange kDasker[] = {{1, 4}, {13, 14}, {8193, 8196}, {8205, 8205}, {16385, 16388}, {16397, 16398}};
// A subset of kDasker: its ids above 8192.
constexpr IdRange kDaskerCsr[] = {{8193, 8196}, {8205, 8205}};
constexpr IdRange kRimbel[] = {{5, 5}, {15, 15}, {16389, 16389}, {16399, 16399}};
constexpr IdRange kSolvardLow12[] = {{81, 82}, {89, 89}, {114, 114}, {121, 121}, {162, 162}};
constexpr IdRange kPerrowLow12[] = {{113, 113}};
constexpr IdRange kMondrelLow12[] = {{128, 131}};
constexpr IdRange kWickardLow12[] = {{144, 148}};
constexpr IdRange kTobrinLow12[] = {{149, 150}};
constexpr IdRange kHarlep[] = {{800, 803}, {812, 813}, {816, 816}, {17200, 17200}, {25393, 25396}};
// kTovanis plus the one id 4380.
constexpr IdRange kOstra[] = {{832, 834}, {841, 844}, {4380, 4380}, {33601, 33602}};
constexpr IdRange kNerrickLow12[] = {{80, 80}, {90, 90}, {122, 122}};
constexpr IdRange kPallowLow12[] = {{94, 95}};
constexpr IdRange kRuvena[] = {{12, 12}, {16396, 16396}};
constexpr IdRange kSkalver[] = {{40, 42}, {8232, 8234}};
constexpr IdRange kYarrinLow12[] = {{104, 104}, {106, 109}};
constexpr IdRange kTelvinLow12[] = {{83, 88}, {92, 95}, {115, 120}, {163, 163}, {166, 166}};
// Holds kBexlow, and every id here has its low 12 bits in the orlith ranges (20614 reduces to 134,
// 37008 to 144), which is why the core switching test checks ostrel first.
constexpr IdRange kOstrel[] = {{112, 112},     {134, 134},     {144, 150},
                               {20614, 20614}, {36976, 36976}, {37008, 37014}};
constexpr IdRange kBexlow[] = {{112, 112}, {36976, 36976}};
constexpr IdRange kSkarrowLow12[] = {{92, 93}};

// ---- Features ---------------------------------------------------------------------

constexpr IdRange kContextLimit[] = {{148, 148}, {37012, 37012}};
constexpr IdRange kBoardVersionCheckLow12[] = {{81, 81}};
// The same ids as kBrastow24 and kBrastow48 together.
constexpr IdRange kFepFixed[] = {{53, 54}, {8245, 8246}};
// Exactly the union of the solvard, nerrick and perrow low-12 ranges.
constexpr IdRange kGearboxLow12[] = {{80, 82}, {89, 90}, {113, 114}, {121, 122}, {162, 162}};
// The velmar, skalver and ilvern ids plus brastow 48 (54, 8246); brastow 24 (53, 8245) is left
// out.
constexpr IdRange kCoreSwitching[] = {{37, 37},     {39, 42},     {49, 52},     {54, 56},
                                      {8229, 8229}, {8231, 8234}, {8241, 8244}, {8246, 8248}};
// The same ids as kRuvena.
constexpr IdRange kWirelessController[] = {{12, 12}, {16396, 16396}};
// The same ids as kIlvern.
constexpr IdRange kPowerVaries[] = {{49, 52}, {55, 56}, {8241, 8244}, {8247, 8248}};

}  // namespace

#define TOLV_EXACT_CLASS(name, ranges) \
  u32 name(u32 board) { return exact(board, ranges); }
#define TOLV_LOW12_CLASS(name, ranges) \
  u32 name(u32 board) { return low12(board, ranges); }
// Compares the whole fru_id with one constant; no board record or board id is read.
#define TOLV_FRU_CLASS(name, fru) \
  u32 name(u32 fru_id) { return fru_id == (fru); }

extern "C" {

// Each line defines the named C function; a family moves between whole-id and low-12 matching by
// switching macro together with its table.
TOLV_EXACT_CLASS(tolv_config_is_vswitch_board_id, kVswitch)
TOLV_EXACT_CLASS(tolv_config_is_wendle_board_id, kWendle)
TOLV_EXACT_CLASS(tolv_config_is_dremont_halvo, kDremontHalvo)
TOLV_EXACT_CLASS(tolv_config_is_quendor_board_id, kQuendor)
TOLV_EXACT_CLASS(tolv_config_is_quendor_csr_board_id, kQuendorCsr)
TOLV_EXACT_CLASS(tolv_config_is_dravelCS_board_id, kDravelCS)
TOLV_EXACT_CLASS(tolv_config_is_dravelCR_board_id, kDravelCR)
TOLV_LOW12_CLASS(tolv_config_is_orlith_board_id, kOrlithLow12)
TOLV_EXACT_CLASS(tolv_config_is_pembrik_board_id, kPembrik)
TOLV_LOW12_CLASS(tolv_config_is_vastrelmini48mgig_board_id, kVastrelMini48MgigLow12)
TOLV_EXACT_CLASS(tolv_config_is_kordan_board_id, kKordan)
TOLV_EXACT_CLASS(tolv_config_is_kordancr_board_id, kKordanCr)
TOLV_EXACT_CLASS(tolv_config_is_pilvox_board_id, kPilvox)
TOLV_EXACT_CLASS(tolv_config_is_pilvoxcr_board_id, kPilvoxCr)
TOLV_EXACT_CLASS(tolv_config_is_tovanis_board_id, kTovanis)
TOLV_EXACT_CLASS(tolv_config_is_tovanis_adv_board_id, kTovanisAdv)
TOLV_EXACT_CLASS(tolv_config_is_tovanis_board_id_with_dd, kTovanisWithDd)
TOLV_EXACT_CLASS(tolv_config_is_brenn_board_id, kBrenn)
TOLV_EXACT_CLASS(tolv_config_is_brenncrprime_board_id, kBrennCrPrime)
TOLV_EXACT_CLASS(tolv_config_is_brennov_board_id, kBrennOv)
TOLV_EXACT_CLASS(tolv_config_is_farrowen_board_id, kFarrowen)
TOLV_EXACT_CLASS(tolv_config_is_farrowen_bt, kFarrowenBt)
TOLV_EXACT_CLASS(tolv_config_is_quillet_board_id, kQuillet)
TOLV_EXACT_CLASS(tolv_config_is_marsk_board_id, kMarsk)
TOLV_EXACT_CLASS(tolv_config_is_tennick_board_id, kTennick)
TOLV_EXACT_CLASS(tolv_config_is_velmar_board_id, kVelmar)
TOLV_EXACT_CLASS(tolv_config_is_velmar_24_board_id, kVelmar24)
TOLV_EXACT_CLASS(tolv_config_is_velmar_48_board_id, kVelmar48)
TOLV_EXACT_CLASS(tolv_config_is_brastow_24_board_id, kBrastow24)
TOLV_EXACT_CLASS(tolv_config_is_brastow_48_board_id, kBrastow48)
TOLV_EXACT_CLASS(tolv_config_is_ilvern_board_id, kIlvern)
TOLV_EXACT_CLASS(tolv_config_is_ilvern_24_board_id, kIlvern24)
TOLV_EXACT_CLASS(tolv_config_is_ilvern_48_board_id, kIlvern48)
TOLV_EXACT_CLASS(tolv_config_is_dasker_board_id, kDasker)
TOLV_EXACT_CLASS(tolv_config_is_dasker_csr_board_id, kDaskerCsr)
TOLV_EXACT_CLASS(tolv_config_is_rimbel_board_id, kRimbel)
TOLV_LOW12_CLASS(tolv_config_is_solvard_board_id, kSolvardLow12)
TOLV_LOW12_CLASS(tolv_config_is_perrow_board_id, kPerrowLow12)
TOLV_LOW12_CLASS(tolv_config_is_mondrel_board_id, kMondrelLow12)
TOLV_LOW12_CLASS(tolv_config_is_wickard_board_id, kWickardLow12)
TOLV_LOW12_CLASS(tolv_config_is_tobrin_board_id, kTobrinLow12)
TOLV_EXACT_CLASS(tolv_config_is_harlep_board_id, kHarlep)
TOLV_EXACT_CLASS(tolv_config_is_ostra_board_id, kOstra)
TOLV_LOW12_CLASS(tolv_config_is_nerrick_board_id, kNerrickLow12)
TOLV_LOW12_CLASS(tolv_config_is_pallow_board_id, kPallowLow12)
TOLV_EXACT_CLASS(tolv_config_is_ruvena_board_id, kRuvena)
TOLV_EXACT_CLASS(tolv_config_is_skalver_board_id, kSkalver)
TOLV_LOW12_CLASS(tolv_config_is_yarrin_board_id, kYarrinLow12)
TOLV_LOW12_CLASS(tolv_config_is_telvin_board_id, kTelvinLow12)
TOLV_EXACT_CLASS(tolv_config_is_ostrel_board_id, kOstrel)
TOLV_EXACT_CLASS(tolv_config_is_bexlow_board_id, kBexlow)
TOLV_LOW12_CLASS(tolv_config_is_skarrow_board_id, kSkarrowLow12)

u32 tolv_config_is_brenncr_board_id(u32 board) {
  // Own ids or crprime ids; brennov boards, though brenn, are not brenncr.
  return exact(board, kBrennCrOwn) || tolv_config_is_brenncrprime_board_id(board);
}

TOLV_EXACT_CLASS(tolv_config_is_context_limit_required, kContextLimit)
TOLV_LOW12_CLASS(tolv_config_is_board_version_check_required, kBoardVersionCheckLow12)
TOLV_EXACT_CLASS(tolv_config_is_fep_fixed, kFepFixed)

u32 tolv_config_is_40_to_25_gearbox(u32 board) {
  // Gearbox boards are the telvin, solvard, nerrick and perrow low-12 values plus every brenn id;
  // the tests stop at the first match.
  return tolv_config_is_telvin_board_id(board) || low12(board, kGearboxLow12) ||
         tolv_config_is_brenn_board_id(board);
}

// The ostrel boards switch without the core, even those of the orlith family.
u32 tolv_config_is_core_switching_enable(void) {
  // Reads the running board's id rather than taking one as an argument.
  u32 board = this_board_id;
  // Must come first: 37008 has low 12 bits 144, inside the orlith ranges, and would otherwise
  // answer 1.
  if (tolv_config_is_ostrel_board_id(board)) return 0;
  return exact(board, kCoreSwitching) || tolv_config_is_orlith_board_id(board);
}

// Same ids as tolv_config_is_ruvena_board_id, but for the running board only.
u32 tolv_config_is_wireless_controller(void) { return exact(this_board_id, kWirelessController); }

u32 tolV_config_is_system_power_varies(u32 board) {
  // With either marker present every board answers 1; otherwise only the ilvern ids do. The marker
  // test runs first and costs one or two stat calls on each call.
  return any_marker_present() || exact(board, kPowerVaries);
}

// Decided by the markers alone; the board id is not looked at, so the answer can differ from the
// dravelCS and dravelCR id tests.
u32 tolv_config_is_dravel_board(void) { return any_marker_present(); }

// Only the second marker counts here, though tolv_config_is_dravel_board accepts it as well.
u32 tolv_config_is_vastrel_board_id(void) { return marker_present(kPlatformMarkers[1]); }

// FRU 48 is also in kSlaveFruIds, and 77 in kMacSwapFruIds.
TOLV_FRU_CLASS(tolv_config_is_fru_jorvel, 807)
TOLV_FRU_CLASS(tolv_config_is_fru_morvik, 808)
TOLV_FRU_CLASS(tolv_config_is_fru_tarnel, 809)
TOLV_FRU_CLASS(tolv_config_is_fru_kalvex, 826)
TOLV_FRU_CLASS(tolv_config_is_fru_lisbane, 48)
TOLV_FRU_CLASS(tolv_config_is_fru_yssen, 77)

void tolv_config_set_1g_remap_needed(u8 value) { g_1g_remap_needed.store(value, std::memory_order_relaxed); }

// Returns the stored byte unchanged, not folded to 0 or 1: after a set of 2 it answers 2. Before
// any set, and after a reset, it answers 0.
u8 tolv_config_is_1g_remap_needed(void) { return g_1g_remap_needed.load(std::memory_order_relaxed); }

}  // extern "C"

// Uses the default sequentially consistent store, stronger than the relaxed one used by the
// setter.
void tolv::reset_board_class_state() { g_1g_remap_needed.store(0); }
