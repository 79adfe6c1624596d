// Names and numbers under which the host shows boards, stacks and uplink
// modules: board model codes, SNMP identity, stack family names, module names
// and product ids, the PHY register table of a module and the SDM template
// file.
#include <array>
#include <cstring>
#include <span>
#include <string_view>

#include "safestr.h"
#include "tolv_internal.h"

namespace {

using tolv::IdRange;
using tolv::in_ranges;

// ---- Board model codes ------------------------------------------------------------

struct BoardModelRow {
  // Value returned by tolv_config_get_board_model for any board id that falls in one of ids; no
  // row uses code 2.
  u32 code;
  // Inclusive ranges: an id matches when lo <= id <= hi, so a single id is written as {n, n}.
  std::span<const IdRange> ids;
};

// Board id 50 lies in {49, 52} and 8248 lies in {8247, 8248}, so both give model 1.
constexpr IdRange kModel1[] = {{49, 52}, {55, 56}, {8241, 8244}, {8247, 8248}};
constexpr IdRange kModel3[] = {{53, 54}, {8245, 8246}};
constexpr IdRange kModel4[] = {{20561, 20569}, {20642, 20643}, {20646, 20646}};
constexpr IdRange kModel5[] = {{24656, 24666}, {24668, 24671}, {28785, 28785}};
constexpr IdRange kModel6[] = {{20608, 20611}};
constexpr IdRange kModel7[] = {{24672, 24680}, {24682, 24687}, {28768, 28775}, {28778, 28783},
                               {61536, 61537}, {61540, 61541}, {61546, 61550}};
constexpr IdRange kModel8[] = {{24690, 24698}};
constexpr IdRange kModel9[] = {{36976, 36976}, {37008, 37014}};
constexpr IdRange kModel10[] = {{57426, 57426}, {57433, 57434}};
constexpr IdRange kModel11[] = {{28754, 28762}, {28764, 28767}};
constexpr IdRange kModel12[] = {{61522, 61522}, {61529, 61530}};
constexpr IdRange kModel13[] = {{28786, 28794}};
constexpr IdRange kModel14[] = {{170, 173}, {37034, 37037}};

// Rows are tried in order, and the first row with a range holding the id gives the code; an id in
// no range makes tolv_config_get_board_model return 0.
constexpr BoardModelRow kBoardModels[] = {
    {1, kModel1},   {3, kModel3},   {4, kModel4},   {5, kModel5},   {6, kModel6},
    {7, kModel7},   {8, kModel8},   {9, kModel9},   {10, kModel10}, {11, kModel11},
    {12, kModel12}, {13, kModel13}, {14, kModel14},
};

// ---- Stack family names ---------------------------------------------------------

// Architecture OIDs of the stack families, all under our enterprise number and
// differing only in their last sub-identifier.
constexpr u32 kStackOidLen = 9;
// Seventh sub-identifier (index 6) of every row below.
constexpr u32 kEnterprise = 32473;
struct StackFamilyRow {
  // Only the element at the board's last OID position is compared, never the whole array.
  u32 oid[kStackOidLen];
  const char* name;
};
// For a board OID of nine sub-identifiers the match is on the ninth, so a final 3 gives
// "ZS-STACK-OR". For a shorter OID the compared position holds the same value in every row, so
// only the first row can match.
constexpr StackFamilyRow kStackFamilies[] = {
    {{1, 3, 6, 1, 4, 1, kEnterprise, 20, 1}, "ZS-STACK-VK48"},
    {{1, 3, 6, 1, 4, 1, kEnterprise, 20, 2}, "ZS-STACK-VK24"},
    {{1, 3, 6, 1, 4, 1, kEnterprise, 20, 3}, "ZS-STACK-OR"},
    {{1, 3, 6, 1, 4, 1, kEnterprise, 20, 4}, "ZS-STACK-VN"},
    {{1, 3, 6, 1, 4, 1, kEnterprise, 20, 5}, "ZS-STACK-OS"},
    {{1, 3, 6, 1, 4, 1, kEnterprise, 20, 6}, "ZS-STACK-BR1"},
    {{1, 3, 6, 1, 4, 1, kEnterprise, 20, 7}, "ZS-STACK-BR2"},
    {{1, 3, 6, 1, 4, 1, kEnterprise, 20, 8}, "ZS-STACK-IL"},
    {{1, 3, 6, 1, 4, 1, kEnterprise, 20, 9}, "ZS-STACK-DV"},
    {{1, 3, 6, 1, 4, 1, kEnterprise, 20, 10}, "ZS-STACK-TL"},
};
// The farrowen boards share one family whatever their OID says.
constexpr const char* kFarrowenStackName = "ZS-STACK-FR";
// Returned for every board while tolv_config_is_halden() holds, ahead of the farrowen ranges and
// the OID table, but only after the record and OID checks pass.
constexpr const char* kHaldenStackName = "HL-STACK";
// Compared against this_board_id, not against the board argument of the lookup.
constexpr IdRange kFarrowenStackBoards[] = {{827, 830}, {835, 836}, {838, 840}};

// ---- Fixed-module vendor types --------------------------------------------------

struct VendorOidRow {
  // Written into the last two sub-identifiers of the caller's OID, hi before lo.
  u32 hi, lo;
  // Board ids matched exactly against this_board_id; no id appears in two rows, so row order does
  // not change the result.
  std::span<const u16> boards;
};
constexpr u16 kVendor98_1[] = {30};
constexpr u16 kVendor98_2[] = {29};
constexpr u16 kVendor98_3[] = {14, 16398};
constexpr u16 kVendor98_4[] = {13, 16397};
constexpr u16 kVendor98_5[] = {19};
constexpr u16 kVendor98_6[] = {25};
constexpr u16 kVendor98_7[] = {20};
constexpr u16 kVendor98_8[] = {26};
constexpr u16 kVendor98_9[] = {16};
constexpr u16 kVendor98_10[] = {22};
constexpr u16 kVendor98_11[] = {17};
constexpr u16 kVendor98_12[] = {23};
constexpr u16 kVendor98_13[] = {4, 4100, 8196, 16388};
constexpr u16 kVendor98_14[] = {2, 4098, 8194, 16386};
constexpr u16 kVendor98_15[] = {3, 4099, 8195, 16387};
constexpr u16 kVendor98_16[] = {1, 4097, 8193, 16385};
constexpr u16 kVendor98_17[] = {5, 16389};
constexpr u16 kVendor98_18[] = {15, 16399};
constexpr u16 kVendor99_2[] = {12, 16396};
constexpr u16 kVendor99_3[] = {6, 16390};
// Board 4100, for example, is listed under {98, 13}, so its OID ends in 98, 13; a board in no row
// leaves the caller's OID as it was.
constexpr VendorOidRow kVendorOids[] = {
    {98, 1, kVendor98_1},   {98, 2, kVendor98_2},   {98, 3, kVendor98_3},   {98, 4, kVendor98_4},
    {98, 5, kVendor98_5},   {98, 6, kVendor98_6},   {98, 7, kVendor98_7},   {98, 8, kVendor98_8},
    {98, 9, kVendor98_9},   {98, 10, kVendor98_10}, {98, 11, kVendor98_11}, {98, 12, kVendor98_12},
    {98, 13, kVendor98_13}, {98, 14, kVendor98_14}, {98, 15, kVendor98_15}, {98, 16, kVendor98_16},
    {98, 17, kVendor98_17}, {98, 18, kVendor98_18}, {99, 2, kVendor99_2},   {99, 3, kVendor99_3},
};

// ---- Module names ------------------------------------------------------------------

struct NameRow {
  // Every id that maps to name; this row type serves both the module-name lookup and the PHY-table
  // lookup.
  std::span<const u16> ids;
  const char* name;
};
// Module ids: several ids may share one name, for example 8 and 808 are both "4x10G".
constexpr u16 kFru4x10[] = {8, 808};
constexpr u16 kFru2x1x2x10[] = {9};
constexpr u16 kFru4x1[] = {10, 807};
constexpr u16 kFruVarnholt[] = {11};
constexpr u16 kFru2x40[] = {44, 48, 826};
constexpr u16 kFru8x10[] = {45, 47, 60};
constexpr u16 kFru8x25[] = {57, 123};
constexpr u16 kFru2x100[] = {58};
constexpr u16 kFru4x40[] = {59};
constexpr u16 kFruMgig[] = {74};
constexpr u16 kFru2x25[] = {77, 809};
constexpr u16 kFru8x10Mgig[] = {124};
constexpr u16 kFru2x100x40[] = {125};
constexpr u16 kFru4x100x40[] = {126};
// Searched before the break-out cables; none of these ids lies in 240 to 287 or 512 to 519, so the
// two lookups never compete.
constexpr NameRow kFruNames[] = {
    {kFru4x10, "4x10G"},          {kFru2x1x2x10, "2x1G 2x10G"}, {kFru4x1, "4x1G"},
    {kFruVarnholt, "Varnholt"},   {kFru2x40, "2x40G"},          {kFru8x10, "8x10G"},
    {kFru8x25, "8x25G"},          {kFru2x100, "2x100G"},        {kFru4x40, "4x40G"},
    {kFruMgig, "xMGig"},          {kFru2x25, "2x25G"},          {kFru8x10Mgig, "8x10G-MGig"},
    {kFru2x100x40, "2x100G/40G"}, {kFru4x100x40, "4x100G/40G"},
};

// Break-out cable positions: pairs of ids, the even one the break-out name
// and the odd one the whole-port name, numbered from 1.
struct BreakoutCable {
  // The cable's block spans 2 * positions ids from here: 240 to 287 and 512 to 519 for the rows
  // below.
  u16 first_id;
  u16 positions;
  const char* split;  // e.g. "BC:4x10G Port"
  const char* whole;  // e.g. "1x40G Port"
};
// Id 240 names "BC:4x10G Port1", 241 names "1x40G Port1" and 242 names "BC:4x10G Port2"; id 513 is
// name row 48 + 1, "1x100G Port1".
constexpr BreakoutCable kBreakoutCables[] = {
    {240, 24, "BC:4x10G Port", "1x40G Port"},
    {512, 4, "BC:4x25G Port", "1x100G Port"},
};
// Room for the longest stem (13 characters) plus two digits and the terminating zero, with space
// to spare.
constexpr size_t kBreakoutNameSize = 24;
using BreakoutName = std::array<char, kBreakoutNameSize>;

// Appends n in decimal right after the stem, with no separator. Only one or two digits are
// written, so n must stay below 100, and stem plus digits must stay under kBreakoutNameSize
// characters.
constexpr BreakoutName breakout_name(const char* stem, u32 n) {
  // Zero-filled, so the byte after the last digit is already the terminator.
  BreakoutName out{};
  size_t i = 0;
  for (; stem[i]; ++i) out[i] = stem[i];
  // The tens digit is written only when present: n = 7 gives "Port7" and n = 24 gives "Port24".
  if (n >= 10) out[i++] = static_cast<char>('0' + n / 10);
  out[i] = static_cast<char>('0' + n % 10);
  return out;
}

// Every break-out name, built once: the ids of cable c start at row
// kBreakoutRowBase[c].
constexpr size_t kBreakoutRows = 2 * (24 + 4);
// Runs at compile time. For each cable, position n fills a split row and then a whole row, so the
// row of an id is its cable's base row plus the id's offset from first_id.
constexpr auto kBreakoutNames = [] {
  std::array<BreakoutName, kBreakoutRows> names{};
  size_t row = 0;
  for (const BreakoutCable& c : kBreakoutCables)
    for (u32 n = 1; n <= c.positions; ++n) {
      names[row++] = breakout_name(c.split, n);
      names[row++] = breakout_name(c.whole, n);
    }
  return names;
}();

// Returns a pointer into the static name table, valid for the whole program, or nullptr for an id
// outside every cable block.
const char* breakout_cable_name(u32 fru_id) {
  size_t row = 0;
  for (const BreakoutCable& c : kBreakoutCables) {
    u32 ids = 2u * c.positions;
    if (fru_id >= c.first_id && fru_id < c.first_id + ids)
      return kBreakoutNames[row + fru_id - c.first_id].data();
    // Skips the rows of a cable the id did not fall in, so row stays the base row of the next
    // cable.
    row += ids;
  }
  return nullptr;
}

// Linear search: the first row listing id wins, and the result is nullptr when no row does.
template <size_t N>
const char* name_of(u32 id, const NameRow (&rows)[N]) {
  for (const NameRow& r : rows)
    for (u16 v : r.ids)
      if (v == id) return r.name;
  return nullptr;
}

// ---- Module product ids -----------------------------------------------------------

constexpr const char* kUnknownPid = "Unknown PID";

// Sub-brand boards carry this prefix in their product id; boards of the 7120
// family the model token.
constexpr std::string_view kSubBrandPrefix = "QR-ZS-";
// Checked only when kSubBrandPrefix is absent, so a product id holding both gives the sub-brand
// name.
constexpr std::string_view kModelToken = "7120";

// A module whose product id depends on the board it sits in; the board's own product id chooses
// among the three names.
struct BoardDependentPid {
  u32 fru_id;
  const char* sub_brand;
  const char* model_family;
  const char* older_family;
};
// Module 44 in a board whose product id contains "QR-ZS-" is "QR-ZS-NM-2Q"; with "7120" but not
// that prefix it is "ZS-7120-NM-2Q"; otherwise it is "ZS-NM-2Q".
constexpr BoardDependentPid kBoardDependentPids[] = {
    {44, "QR-ZS-NM-2Q", "ZS-7120-NM-2Q", "ZS-NM-2Q"},
    {45, "QR-ZS-NM-8X", "ZS-7120-NM-8X", "ZS-NM-8X"},
};

struct PidRow {
  u32 fru_id;
  const char* pid;
};
// Used only for modules not in kBoardDependentPids; any other id gives kUnknownPid.
constexpr PidRow kFixedPids[] = {
    {47, "ZS-NM-8X-B"}, {48, "ZS-NM-2Q-B"},   {74, "ZS-NM-MGIG"}, {77, "ZS-NM-2Y"},
    {123, "ZS-NM-8Y"},  {124, "ZS-NM-8X-MG"}, {125, "ZS-NM-2C"},  {126, "ZS-NM-4C"},
};
// Read only by tolv_get_quorra_fru_pid_string, which ignores the board's product id.
constexpr PidRow kSubBrandPids[] = {{8, "QR-ZS-NM-4X"}, {44, "QR-ZS-NM-2Q"}, {45, "QR-ZS-NM-8X"}};
// Eleven characters each, sharing their first eight.
constexpr PidRow kBrennPids[] = {
    {807, "ZS-BRNM-4G0"}, {808, "ZS-BRNM-4X0"}, {809, "ZS-BRNM-2Y0"}, {826, "ZS-BRNM-2Q0"}};
// Eleven characters plus the terminator; kUnknownPid is also eleven characters, so every copy
// fits. The caller's buffer must hold this many bytes.
constexpr size_t kBrennPidBufferSize = 12;

struct FebRow {
  const char* base_pid;
  const char* feb_pid;
};
// Matched by exact, case-sensitive comparison of the whole base product id.
constexpr FebRow kFrontEndBoards[] = {
    {"ZS-VK-48P-4X", "ZS-FEB-VK48"}, {"ZS-VK-24P-4X", "ZS-FEB-VK24"}, {"ZS-OR-12Q", "ZS-FEB-OR12"},
    {"ZS-VN-8T-4X", "ZS-FEB-VN8"},   {"ZS-OS-48T-4X", "ZS-FEB-OS48"},
};

template <size_t N>
const char* pid_of(u32 fru_id, const PidRow (&rows)[N]) {
  for (const PidRow& r : rows)
    if (r.fru_id == fru_id) return r.pid;
  return nullptr;
}

// ---- PHY register tables of modules -----------------------------------------------

constexpr u16 kPhyTbl8[] = {8};
constexpr u16 kPhyTbl9[] = {9};
constexpr u16 kPhyTbl10[] = {10};
// Modules 44 and 45 share one PHY register table.
constexpr u16 kPhyTbl44[] = {44, 45};
constexpr u16 kPhyTbl74[] = {74};
constexpr u16 kPhyTbl77[] = {77};
constexpr NameRow kFruPhyTables[] = {
    {kPhyTbl8, "fru_gramble_phy_reg_tbl_ver_1"}, {kPhyTbl9, "fru_teskov_10g_phy_reg_tbl_ver_1"},
    {kPhyTbl10, "fru_muirel_phy_tbl_ver_1"},     {kPhyTbl44, "fru_quorm_pirn_phy_reg_tbl_ver_1"},
    {kPhyTbl74, "fru_ostvik_phy_tbl_ver_1"},     {kPhyTbl77, "fru_yssen_phy_tbl_ver_1"},
};

// Copies an OID's array and length out, both 0 first.
u32 snmp_oid_out(u32 board, const u32** oid, u32* length, const u32* bsp_board_config::*field) {
  // Outputs are cleared before the lookup, so an unknown board leaves NULL and 0 in them.
  if (oid) *oid = nullptr;
  if (length) *length = 0;
  const bsp_board_config* b = tolv::lookup(board);
  if (!b) return 0;
  // field selects which OID array is handed out; both arrays are reported with the single length
  // snmp_oid_len.
  if (oid) *oid = b->*field;
  if (length) *length = b->snmp_oid_len;
  // The length is also the result, 0 for an unknown board.
  return b->snmp_oid_len;
}

}  // namespace

// clang-format off
#define TOLV_SNMP_VALUES(X)                                 \
  X(tolv_config_get_snmp_chassis_type, b.snmp_chassis_type) \
  X(tolv_config_get_snmp_card_type, b.snmp_card_type)       \
  X(tolv_config_get_snmp_vendor_modid, b.snmp_vendor_modid) \
  X(tolv_config_get_snmp_stack_id, b.snmp_stack_id)
// clang-format on

#define TOLV_DEFINE_SNMP_VALUE(name, expr) TOLV_DEFINE_BOARD_VALUE(name, 255, expr)

extern "C" {

// Board id 20646 lies in the last range of kModel4, so the code is 4; id 100 lies in no range and
// gives 0.
u32 tolv_config_get_board_model(u32 board) {
  // tolv::board_id gives the 16-bit id that the ranges are compared with.
  u16 id = tolv::board_id(board);
  for (const BoardModelRow& row : kBoardModels)
    for (const IdRange& r : row.ids)
      if (id >= r.lo && id <= r.hi) return row.code;
  return 0;
}

// ---- SNMP ----------------------------------------------------------------------------

u32 tolv_config_get_snmp_oid(u32 board, const u32** oid, u32* length) {
  return snmp_oid_out(board, oid, length, &bsp_board_config::snmp_oid);
}

u32 tolv_config_get_snmp_architecture_id(u32 board, const u32** oid, u32* length) {
  return snmp_oid_out(board, oid, length, &bsp_board_config::snmp_architecture_oid);
}

// Expands to the four SNMP accessors, each built by TOLV_DEFINE_BOARD_VALUE with 255 as its second
// argument and the field read from the record b.
TOLV_SNMP_VALUES(TOLV_DEFINE_SNMP_VALUE)

const char* tolv_config_get_stack_name(u32 board) {
  const bsp_board_config* b = tolv::lookup(board);
  // A board with no record, no architecture OID or an OID of length 0 has no stack name, even on a
  // halden system.
  if (!b || !b->snmp_architecture_oid || b->snmp_oid_len == 0) return nullptr;
  if (tolv_config_is_halden()) return kHaldenStackName;
  // This step answers for the running board, whatever board is passed in.
  if (in_ranges(this_board_id, kFarrowenStackBoards)) return kFarrowenStackName;
  // Longer OIDs have no counterpart position in the stored ones.
  u32 last = b->snmp_oid_len - 1;
  if (last >= kStackOidLen) return nullptr;
  for (const StackFamilyRow& row : kStackFamilies)
    if (row.oid[last] == b->snmp_architecture_oid[last]) return row.name;
  return nullptr;
}

// Same result as tolv_config_get_stack_name, including nullptr.
const char* tolv_config_get_snmp_stack_name(u32 board) { return tolv_config_get_stack_name(board); }

// An OID too short for the two sub-identifiers is left alone.
void tolv_get_fixed_module_vendor_oid(u32* oid, u32 length) {
  if (!oid || length < 2) return;
  for (const VendorOidRow& row : kVendorOids)
    for (u16 id : row.boards)
      if (id == this_board_id) {
        // Only the last two sub-identifiers change; the rest of the caller's OID is kept.
        oid[length - 2] = row.hi;
        oid[length - 1] = row.lo;
        return;
      }
}

// ---- Module names and product ids ------------------------------------------------

const char* tolv_get_fru_name(u32 fru_id) {
  // Module names are tried first and break-out cable positions second; the result is never
  // nullptr.
  if (const char* name = name_of(fru_id, kFruNames)) return name;
  if (const char* name = breakout_cable_name(fru_id)) return name;
  return "Unknown";
}

// The board's product id is read only within max_len characters.
const char* tolv_get_fru_pid_string(u32 fru_id, const char* board_pid, u32 max_len) {
  for (const BoardDependentPid& row : kBoardDependentPids) {
    if (row.fru_id != fru_id) continue;
    // A NULL board product id becomes an empty view, so neither token is found and the older
    // family name is returned.
    std::string_view pid(board_pid ? board_pid : "", board_pid ? strnlen_s(board_pid, max_len) : 0);
    if (pid.find(kSubBrandPrefix) != std::string_view::npos) return row.sub_brand;
    if (pid.find(kModelToken) != std::string_view::npos) return row.model_family;
    return row.older_family;
  }
  // Any other module is looked up in the fixed table, falling back to kUnknownPid.
  const char* pid = pid_of(fru_id, kFixedPids);
  return pid ? pid : kUnknownPid;
}

u32 tolv_get_brenn_fru_pid_string(u32 fru_id, char* buf) {
  if (!buf) return 0;
  const char* pid = pid_of(fru_id, kBrennPids);
  // The copy is bounded by kBrennPidBufferSize, not by a size from the caller.
  strcpy_s(buf, kBrennPidBufferSize, pid ? pid : kUnknownPid);
  u32 head;
  // The first four characters of the copied id, in the machine's byte order: "ZS-B" for every
  // listed module and "Unkn" for any other.
  std::memcpy(&head, buf, sizeof head);
  return head;
}

const char* tolv_get_quorra_fru_pid_string(u32 fru_id) {
  // Only modules 8, 44 and 45 have a name here.
  const char* pid = pid_of(fru_id, kSubBrandPids);
  return pid ? pid : kUnknownPid;
}

const char* tolv_get_feb_pid_for_base_pid(const char* base_pid) {
  // A NULL or unmatched base id gives "UNKNOWN", which is spelled unlike kUnknownPid.
  if (!base_pid) return "UNKNOWN";
  for (const FebRow& row : kFrontEndBoards)
    if (std::strcmp(row.base_pid, base_pid) == 0) return row.feb_pid;
  return "UNKNOWN";
}

// 0 after copying the name; 1 for a module without a table, and for a buffer
// that cannot hold the name (then it holds no name either).
u32 tolv_phy_fru_get_ver_str(u32 fru_id, char* buf, u32 size) {
  const char* table = name_of(fru_id, kFruPhyTables);
  if (!table) return 1;
  return strcpy_s(buf, size, table) == SAFESTR_OK ? 0 : 1;
}

// ---- SDM template file -----------------------------------------------------------

// The caller's buffer has no size: names are copied only when they fit the
// TOLV_SDM_TEMPLATE_FILE_SIZE bytes every caller must provide.
u32 tolv_config_get_sdm_template_file(u32, char* buf) {
  // The running board's record is used; the board argument is ignored.
  const bsp_board_config* b = tolv::current_board();
  if (!b) {
    tolv::trace(TOLV_MSG_SDM_NO_BSP, VTLOG_ERROR);
    return 0;
  }
  // A board without an SDM entry is traced at notice level, not as an error.
  if (!b->sdm_template_file) {
    tolv::trace(TOLV_MSG_SDM_NOT_PRESENT, VTLOG_NOTICE);
    return 0;
  }
  const char* file = b->sdm_template_file->file;
  // A missing file name or buffer returns 0 without a trace.
  if (!file || !buf) return 0;
  if (strcpy_s(buf, TOLV_SDM_TEMPLATE_FILE_SIZE, file) != SAFESTR_OK) {
    // The traced limit is the longest name that fits, one byte under the size, the last byte going
    // to the terminator.
    tolv::trace(TOLV_MSG_SDM_NAME_TOO_LONG, VTLOG_ERROR, this_board_id, TOLV_SDM_TEMPLATE_FILE_SIZE - 1);
    return 0;
  }
  // 1 only when the whole name and its terminator were copied.
  return 1;
}

}  // extern "C"
