// Lane signal-integrity parameters: the interface and speed numberings, the
// profile's default tables (TX tables writable for the process), the lane
// mapping onto quads, the board parameter tables converted into lane records,
// and the lookups over the tables.
#include <array>
#include <cstring>

#include "sd_kit.h"

namespace {

// Each X(id, text) entry pairs a message id with its format, and VTLOG_MESSAGES turns the list
// into si_msgs. The MSG_RECORD format takes 23 values in a fixed order, and the trace call in
// dev_port_convert_serdes_port_data_to_si_params passes them in that same order, so a field added
// to one must be added to the other.
#define SI_MSGS(X)                                                                                           \
  X(MSG_MODULE_TYPE, "Error:Failed to get module_type: invalid etp_id_type %d")                              \
  X(MSG_NO_TABLE, "Error:port_data null so marking si_params null")                                          \
  X(MSG_RAW, "DBG:in convert serdes port data to params not setting val to -1 in tambrel profile")           \
  X(MSG_UNUSED, "Error:Tx param (%d) unused")                                                                \
  X(MSG_RECORD,                                                                                              \
    "NOTICE:dev port si params serdes status %d pre2 %d pre1 %d main %d post1 %d post2 %d afe_rcode_min %x " \
    "afe_rcode_max %x afe_rcode_step %x afe_bcode_min %x afe_bcode_max %x afe_bcode_step %x afe_pcode_min "  \
    "%x "                                                                                                    \
    "afe_pcode_max %x afe_pcode_step %x tx_graycode_en %d tx_precode_ed %d rx_graycode_en %d rx_precode_en " \
    "%d "                                                                                                    \
    "rx_e_term %d rx_odt_range %x rx_odt_atten %x rx_sh_curr %x")                                            \
  X(MSG_TX_UNUSED, "DBG:Tx param (%d) unused")                                                               \
  X(MSG_TX_RECORD, "DBG:dev port si params serdes status %d pre2 %d pre1 %d main %d post1 %d post2 %d")
VTLOG_MESSAGES(si_msgs, SI_MSGS)

// ---------------------------------------------------------------------------
// Numberings

// Port speed code -> kit speed code.
struct speed_row {
  u32 port;
  s32 kit;
};
// Matched on the exact port code, so port 25 gives kit 4 and port 53 gives kit 12.
// get_vendor_speed_params returns -1 for a port code not listed here. The speed column of every
// default table is keyed on these kit codes.
constexpr speed_row kSpeeds[] = {{1, 10}, {5, 9},  {10, 8},  {11, 0}, {20, 21},
                                 {25, 4}, {31, 2}, {53, 12}, {56, 14}};

// Vendor interface number -> kit interface kind and module type.
struct intf_row {
  u32 kind, module_type;
};
// Indexed directly by the vendor interface number. Index 0 gives NIF with module type 0, and index
// 2 gives RMT with module type 1. Reordering the rows renumbers the interfaces for both
// dev_serdes_get_etp_id and dev_serdes_get_module_type.
constexpr intf_row kIntfs[] = {
    {ETP_ID_NIF, 0}, {ETP_ID_SIF, 4}, {ETP_ID_RMT, 1}, {ETP_ID_DPP, 5}, {ETP_ID_OCI, 3}, {ETP_ID_SLI, 2},
};

// ---------------------------------------------------------------------------
// Default tables

constexpr rudiru_si_tx_entry tx(s32 speed, s16 pre2, s16 pre1, s16 main, s16 post1, s16 post2) {
  // Starts from a zeroed entry, so only the five tap slots get values. For example, tx(0, 0, -7,
  // 40, -3, 0) sets field[5] = -7, field[8] = 40 and field[6] = -3. kTapFields must list the same
  // slots in pre2..post2 order, because default_taps reads them back through it.
  rudiru_si_tx_entry e{};
  e.speed = speed;
  e.field[3] = pre2;
  e.field[5] = pre1;
  e.field[8] = main;
  e.field[6] = post1;
  e.field[7] = post2;
  return e;
}
// The fields of the five taps pre2, pre1, main, post1, post2.
constexpr unsigned kTapFields[5] = {3, 5, 8, 6, 7};
// Each lookup stops at the first entry whose speed is -1, so every table here must end with one of
// these terminators.
constexpr rudiru_si_tx_entry kTxEnd{-1, {}};
constexpr rudiru_si_rx_entry kRxEnd{-1, 0, 0};
constexpr rudiru_graycode_precode_entry kGcEnd{-1, 0, 0, 0, 0, 0};

// These constexpr tables are the values the reset restores. The writable copies below start from
// them and are what the profile rows point at.
constexpr std::array kDefaultTq{tx(0, 0, -7, 40, -3, 0),
                                tx(19, 0, -7, 40, -3, 0),
                                tx(10, 0, -5, 90, 0, 0),
                                tx(20, 0, -5, 90, 0, 0),
                                tx(1, 0, 0, 45, 0, 0),
                                tx(21, 0, 0, 45, 0, 0),
                                tx(4, 0, -7, 70, -3, 0),
                                tx(2, 0, -20, 70, 0, 0),
                                tx(12, 0, 0, 45, 0, 0),
                                tx(14, 0, -7, 32, -3, 0),
                                kTxEnd};
constexpr std::array kTambrelGen2{tx(0, 0, -7, 80, -3, 0),
                                  tx(10, 0, 0, 45, 0, 0),
                                  tx(20, 0, 0, 45, 0, 0),
                                  tx(4, 0, -7, 80, -3, 0),
                                  tx(2, 0, -22, 78, 0, 0),
                                  tx(12, 0, -14, 48, 0, 0),
                                  kTxEnd};
constexpr std::array kTxP8{tx(0, 0, 0, 100, 0, 0), tx(8, 0, 0, 100, 0, 0), tx(10, 0, 0, 78, 0, 0), kTxEnd};
constexpr std::array kTxP9{tx(0, 0, 0, 80, -20, 0), tx(8, 0, 0, 80, -20, 0), tx(10, 0, 0, 78, 0, 0), kTxEnd};
constexpr std::array kTxP10{tx(0, 0, -14, 86, 0, 0), tx(8, 0, -14, 86, 0, 0), tx(10, 0, 0, 45, 0, 0),
                            tx(9, 0, 0, 80, -20, 0), kTxEnd};
constexpr std::array kTxP14{tx(0, 0, 0, 100, 0, 0), tx(8, 0, 0, 100, 0, 0), tx(10, 0, 0, 100, 0, 0), kTxEnd};
constexpr std::array kTxP6{tx(0, 0, -14, 86, 0, 0), tx(8, 0, -14, 86, 0, 0), tx(10, 0, 0, 45, 0, 0),
                           tx(2, 0, -22, 78, 0, 0), kTxEnd};

// The TX tables as the lanes read them: writable copies, put back by the reset.
auto default_tq_params = kDefaultTq;
auto default_tq_tambrel_gen2_params = kTambrelGen2;
auto rudiru_si_tx_p8 = kTxP8;
auto rudiru_si_tx_p9 = kTxP9;
auto rudiru_si_tx_p10 = kTxP10;
auto rudiru_si_tx_p14 = kTxP14;
auto rudiru_si_tx_p6 = kTxP6;

// The RX and graycode tables are writable, but the reset never copies them back. A lookup matches
// on speed alone and returns the first entry with that speed.
std::array default_tq_rx_params{rudiru_si_rx_entry{0, 5, 2},  rudiru_si_rx_entry{21, 5, 2},
                                rudiru_si_rx_entry{4, 5, 2},  rudiru_si_rx_entry{8, 5, 2},
                                rudiru_si_rx_entry{10, 5, 2}, rudiru_si_rx_entry{2, 5, 3},
                                rudiru_si_rx_entry{2, 4, 3},  rudiru_si_rx_entry{14, 4, 2},
                                rudiru_si_rx_entry{12, 4, 2}, kRxEnd};
std::array rudiru_si_rx_p6{rudiru_si_rx_entry{0, 3, 3}, rudiru_si_rx_entry{2, 3, 3},
                           rudiru_si_rx_entry{0, 1, 3}, kRxEnd};
std::array rudiru_si_rx_empty{kRxEnd};

constexpr rudiru_graycode_precode_entry gc(s32 speed, s32 kind, u8 tg, u8 tp, u8 rg, u8 rp) {
  return {speed, kind, tg, tp, rg, rp};
}
// Lookups in these tables need both the kit speed and the interface kind to match. The first
// matching entry wins.
std::array rudiru_gc_default{gc(0, 0, 1, 0, 1, 0),  gc(8, 0, 1, 0, 1, 0),
                             gc(10, 0, 1, 0, 1, 0), gc(9, 0, 1, 0, 1, 0),
                             gc(0, 2, 1, 0, 1, 0),  gc(2, 2, 1, 0, 1, 0),
                             gc(0, 3, 1, 0, 1, 0),  gc(2, 3, 1, 0, 1, 0),
                             gc(0, 1, 1, 0, 1, 0),  gc(2, 1, 1, 0, 1, 0),
                             gc(10, 5, 0, 0, 0, 0), gc(20, 5, 0, 0, 0, 0),
                             gc(0, 5, 0, 0, 0, 0),  gc(19, 5, 0, 0, 0, 0),
                             gc(1, 5, 0, 0, 0, 0),  gc(21, 5, 0, 0, 0, 0),
                             gc(4, 5, 0, 0, 0, 0),  gc(2, 5, 1, 0, 1, 0),
                             gc(2, 4, 1, 0, 1, 0),  gc(12, 4, 1, 0, 1, 0),
                             gc(14, 4, 1, 1, 1, 1), kGcEnd};
std::array rudiru_gc_p1{
    gc(10, 5, 0, 0, 0, 0), gc(20, 5, 0, 0, 0, 0), gc(0, 5, 0, 0, 0, 0), gc(19, 5, 0, 0, 0, 0),
    gc(21, 5, 0, 0, 0, 0), gc(4, 5, 0, 0, 0, 0),  gc(2, 4, 1, 0, 1, 0), kGcEnd};
std::array rudiru_gc_p4{
    gc(10, 5, 0, 0, 0, 0), gc(20, 5, 0, 0, 0, 0), gc(0, 5, 0, 0, 0, 0),  gc(19, 5, 0, 0, 0, 0),
    gc(21, 5, 0, 0, 0, 0), gc(4, 5, 0, 0, 0, 0),  gc(14, 4, 1, 1, 1, 1), kGcEnd};

// What a profile selects: its tables, the flag it sets, and the TX table an
// update of its defaults rewrites (null: none).
struct profile_row {
  // The set of profiles this row serves, which profile_row_of tests with sd::in_set.
  u32 profiles;  // mask
  rudiru_si_tx_entry* tx;
  rudiru_si_rx_entry* rx;
  rudiru_graycode_precode_entry* gc;
  // Set to 1 by rudiru_serdes_profile_init when this row is chosen. Null means the row sets no
  // flag.
  u8* flag;
  // The table that dev_serdes_vendor_update_si_params_ext rewrites. Null, as for the stub
  // profiles, means updates are dropped.
  rudiru_si_tx_entry* update;
};
// The rows are built once, on the first call. Each .data() pointer aims at a writable array of
// this file, so updates and resets show through the rows without rebuilding them.
const profile_row* profile_rows(size_t* count) {
  // Profile 12 reads the table of profile 6, whose defaults no update changes;
  // 11 and 14 update the tables their lanes read.
  static const profile_row rows[] = {
      {0x000e, default_tq_params.data(), default_tq_rx_params.data(), rudiru_gc_p1.data(), nullptr,
       default_tq_params.data()},
      {0x0010, default_tq_params.data(), default_tq_rx_params.data(), rudiru_gc_p4.data(), nullptr,
       default_tq_params.data()},
      {sd::kStubProfiles, rudiru_si_tx_p6.data(), rudiru_si_rx_p6.data(), rudiru_gc_default.data(),
       &stub_mode, nullptr},
      {0x0100, rudiru_si_tx_p8.data(), rudiru_si_rx_empty.data(), rudiru_gc_default.data(), nullptr,
       rudiru_si_tx_p8.data()},
      {0x8200, rudiru_si_tx_p9.data(), rudiru_si_rx_empty.data(), rudiru_gc_default.data(), nullptr,
       rudiru_si_tx_p9.data()},
      {0x0400, rudiru_si_tx_p10.data(), rudiru_si_rx_empty.data(), rudiru_gc_default.data(), nullptr,
       rudiru_si_tx_p10.data()},
      {sd::kTambrelProfiles, default_tq_tambrel_gen2_params.data(), default_tq_rx_params.data(),
       rudiru_gc_default.data(), &is_plat_tambrel, default_tq_tambrel_gen2_params.data()},
      {0x4000, rudiru_si_tx_p14.data(), rudiru_si_rx_empty.data(), rudiru_gc_default.data(), nullptr,
       rudiru_si_tx_p14.data()},
  };
  *count = sizeof rows / sizeof rows[0];
  return rows;
}
// Returns the first row whose mask holds the profile, so row order decides overlaps. Returns null
// when no row covers it. rudiru_serdes_profile_init uses the result without a check, so every
// profile in sd::kValidProfiles needs a row.
const profile_row* profile_row_of(u32 profile) {
  size_t n = 0;
  const profile_row* rows = profile_rows(&n);
  for (size_t i = 0; i < n; ++i)
    if (sd::in_set(profile, rows[i].profiles)) return &rows[i];
  return nullptr;
}

// Runs through dp::register_reset, and the bool only forces the registration at static
// initialisation. Only the TX tables are copied back from their constexpr originals. Clearing the
// three pointers makes every lookup find nothing until the next rudiru_serdes_profile_init.
[[maybe_unused]] const bool kReset = dp::register_reset([](void*) {
  default_tq_params = kDefaultTq;
  default_tq_tambrel_gen2_params = kTambrelGen2;
  rudiru_si_tx_p8 = kTxP8;
  rudiru_si_tx_p9 = kTxP9;
  rudiru_si_tx_p10 = kTxP10;
  rudiru_si_tx_p14 = kTxP14;
  rudiru_si_tx_p6 = kTxP6;
  init_si_params = nullptr;
  init_rx_params = nullptr;
  init_graycode_precode_params = nullptr;
  stub_mode = 0;
  is_plat_tambrel = 0;
});

// ---------------------------------------------------------------------------
// Board parameter tables

// Where a board parameter code goes: a 32-bit word of the lane record, one of
// its four coding flags, and a field of a TX entry (-1: none).
struct param_row {
  u32 code;
  // word is a 4-byte slot of dev_port_si_params (0 to 19), flag indexes the four coding flags, and
  // tx_field is a slot of rudiru_si_tx_entry::field. The value -1 means the target is not written.
  s8 word, flag, tx_field;
};
// For example, code 19 goes to word 2 and TX field 8 (main), code 154 only to word 1, and code 160
// only to flag 0. No row targets word 14 or word 16, the two words dev_port_init_si_params leaves
// out.
constexpr param_row kParams[] = {
    {93, 0, -1, 3},    {18, 1, -1, 5},    {154, 1, -1, -1},  {19, 2, -1, 8},    {31, 3, -1, 6},
    {98, 3, -1, -1},   {32, 4, -1, 7},    {145, 5, -1, -1},  {146, 6, -1, -1},  {147, 7, -1, -1},
    {148, 8, -1, -1},  {149, 9, -1, -1},  {150, 10, -1, -1}, {151, 11, -1, -1}, {152, 12, -1, -1},
    {153, 13, -1, -1}, {159, 15, -1, -1}, {160, -1, 0, -1},  {161, -1, 1, -1},  {162, -1, 2, -1},
    {163, -1, 3, -1},  {164, 18, -1, -1}, {165, 17, -1, -1}, {172, 19, -1, -1},
};
// A board table must end with an entry of this code, because the converters walk until they find
// it.
constexpr u32 kTableEnd = 255;
// A linear search that returns the first row with the code, or null for a code that has no row.
const param_row* param_of(u32 code) {
  for (const param_row& r : kParams)
    if (r.code == code) return &r;
  return nullptr;
}

// A 16-bit sign-magnitude value (bit 15 sign) as a signed integer.
s32 sign_magnitude(u32 v) {
  // Bits above 15 are dropped. For example, 0x8005 gives -5, 0x0005 gives 5, and 0x8000 gives 0.
  const s32 magnitude = static_cast<s32>(v & 0x7FFF);
  return (v & 0x8000) ? -magnitude : magnitude;
}

}  // namespace

namespace sd {

// Copies the value into the 4 bytes at offset 4 * word, so word 2 lands at byte 8. The
// static_asserts below pin the 20-word layout, and word must stay below 20.
void set_word(dev_port_si_params* si, unsigned word, s32 value) {
  std::memcpy(reinterpret_cast<unsigned char*>(si) + 4 * word, &value, 4);
}
s32 get_word(const dev_port_si_params* si, unsigned word) {
  s32 v = 0;
  std::memcpy(&v, reinterpret_cast<const unsigned char*>(si) + 4 * word, 4);
  return v;
}

// Fills fir[0..4] with pre2, pre1, main, post1 and post2 from the selected TX table, narrowed to
// s8. Returns false, leaving fir untouched, when no profile is selected or the kit speed has no
// entry.
bool default_taps(u32 kit_speed, s8* fir) {
  for (const rudiru_si_tx_entry* e = init_si_params; e && e->speed != -1; ++e) {
    if (e->speed != static_cast<s32>(kit_speed)) continue;
    for (unsigned i = 0; i < 5; ++i) fir[i] = static_cast<s8>(e->field[kTapFields[i]]);
    return true;
  }
  return false;
}

}  // namespace sd

// The word numbers in kParams, set_word and dev_port_init_si_params all rely on these offsets and
// sizes.
static_assert(sizeof(dev_port_si_params) == 80, "20 words");
static_assert(offsetof(dev_port_si_params, w14) == 56 && offsetof(dev_port_si_params, rx_e_term) == 60);
static_assert(offsetof(dev_port_si_params, tx_graycode_en) == 64 &&
              offsetof(dev_port_si_params, rx_sh_curr) == 76);
static_assert(sizeof(rudiru_si_tx_entry) == 24 && sizeof(rudiru_si_rx_entry) == 12 &&
              sizeof(rudiru_graycode_precode_entry) == 12);
static_assert(sizeof(dev_port_serdes_port_data) == 16);

extern "C" {

// Point into the selected profile's tables and stay null until rudiru_serdes_profile_init. Lookups
// treat null as an empty table.
rudiru_si_tx_entry* init_si_params = nullptr;
rudiru_si_rx_entry* init_rx_params = nullptr;
rudiru_graycode_precode_entry* init_graycode_precode_params = nullptr;
// Set only by rudiru_serdes_profile_init and cleared only by the reset. Choosing another profile
// later leaves a flag that is already 1 at 1.
u8 stub_mode = 0;
u8 is_plat_tambrel = 0;

// Sets the ASIC profile only when asic_desc is still unset. A repeated call therefore switches the
// tables this file hands out but not the ASIC side.
u32 rudiru_serdes_profile_init(u32 profile) {
  if (profile > 15 || !sd::in_set(profile, sd::kValidProfiles)) return DEV_PORT_BAD_ARGUMENT;
  if (!asic_desc) rudiru_asic_set_profile(profile);
  const profile_row* row = profile_row_of(profile);
  init_si_params = row->tx;
  init_rx_params = row->rx;
  init_graycode_precode_params = row->gc;
  if (row->flag) *row->flag = 1;
  return 0;
}

// An unknown port speed gives -1. This never matches a table entry, because the lookups stop on
// the -1 terminator before comparing.
s32 get_vendor_speed_params(u32 port_speed) {
  for (const speed_row& r : kSpeeds)
    if (r.port == port_speed) return r.kit;
  return -1;
}

u32 dev_serdes_get_etp_id(u32 intf) {
  return intf < std::size(kIntfs) ? kIntfs[intf].kind : u32{ETP_ID_INVALID};
}

// Out of range returns 255 after tracing the interface number.
u32 dev_serdes_get_module_type(u32 intf) {
  if (intf >= std::size(kIntfs)) {
    dp::trace(si_msgs, MSG_MODULE_TYPE, intf);
    return 255;
  }
  return kIntfs[intf].module_type;
}

// Only the DPP and RMT kinds are reported supported, each for its own profile set. Every other
// kind gives 0.
u32 dev_serdes_is_etp_id_type_supported(u32 profile, u32 kind) {
  if (kind == ETP_ID_DPP) return sd::in_set(profile, sd::kDppProfiles);
  if (kind == ETP_ID_RMT) return sd::in_set(profile, sd::kRmtProfiles);
  return 0;
}

// Nothing is written when any output pointer is null. Otherwise kind is always filled, but quad
// and quad_lane are set only when the profile is in the kind's set, and they keep their old values
// otherwise. pll is set only by the DPP/RMT mapping. Each other path returns 0.
u32 get_vendor_lane_params(u32 profile, u32 intf, u8 asic, u32 core, u16 lane, u32* kind, u8* quad,
                           u8* quad_lane, u8* pll) {
  if (!kind || !quad || !quad_lane || !pll) return 0;
  *kind = dev_serdes_get_etp_id(intf);
  // Worked cases: NIF lane 5 gives quad 1 and quad lane 2 (3 - 1). SLI lane 9 gives quad 2 and
  // quad lane 2, while SLI lane 5 gives quad 1 and quad lane 1. OCI always gives quad 0.
  switch (*kind) {
    case ETP_ID_NIF:
      if (sd::in_set(profile, sd::kNifProfiles)) {
        *quad = static_cast<u8>(lane / 4);
        *quad_lane = static_cast<u8>(3 - lane % 4);  // reversed inside a NIF quad
      }
      return 0;
    case ETP_ID_SIF:
      if (sd::in_set(profile, sd::kSifProfiles)) {
        *quad = static_cast<u8>(lane / 4);
        *quad_lane = static_cast<u8>(lane % 4);
      }
      return 0;
    case ETP_ID_OCI:
      *quad = 0;
      *quad_lane = static_cast<u8>(lane % 4);
      return 0;
    case ETP_ID_SLI:
      if (sd::in_set(profile, sd::kStubProfiles)) {
        *quad = static_cast<u8>(lane / 4);
        *quad_lane = static_cast<u8>(lane < 8 ? lane % 4 : 3 - lane % 4);
      }
      return 0;
    case ETP_ID_DPP:
    case ETP_ID_RMT:
      return rudiru_asic_get_serdes_mapping(rudiru_asic_get_asic_intf_type(*kind), asic, core, lane, quad,
                                            quad_lane, pll);
    default:
      return 0;
  }
}

// The pointer is into a writable table, so a write through it changes that profile's defaults
// until the next reset.
rudiru_si_tx_entry* rudiru_get_default_si_tx_param(u32 port_speed) {
  const s32 kit = get_vendor_speed_params(port_speed);
  for (rudiru_si_tx_entry* e = init_si_params; e && e->speed != -1; ++e)
    if (e->speed == kit) return e;
  return nullptr;
}

rudiru_si_rx_entry* rudiru_get_default_si_rx_param(u32 port_speed) {
  const s32 kit = get_vendor_speed_params(port_speed);
  for (rudiru_si_rx_entry* e = init_rx_params; e && e->speed != -1; ++e)
    if (e->speed == kit) return e;
  return nullptr;
}

// The interface is turned into its kind and compared with each entry's kind, so both the speed and
// the kind must match.
rudiru_graycode_precode_entry* rudiru_get_default_graycode_precode_param(u32 port_speed, u32 intf) {
  const s32 kit = get_vendor_speed_params(port_speed);
  const s32 kind = static_cast<s32>(dev_serdes_get_etp_id(intf));
  for (rudiru_graycode_precode_entry* e = init_graycode_precode_params; e && e->speed != -1; ++e)
    if (e->speed == kit && e->kind == kind) return e;
  return nullptr;
}

// entry->speed is overwritten with the kit code even when nothing is stored. Every entry of the
// row's update table with that speed is replaced, not just the first one. The function always
// returns 0.
u32 dev_serdes_vendor_update_si_params_ext(u32 profile, u32 /*asic*/, u32 /*lane*/, u32 port_speed,
                                           rudiru_si_tx_entry* entry) {
  if (!entry) return 0;
  entry->speed = get_vendor_speed_params(port_speed);
  const profile_row* row = profile <= 15 ? profile_row_of(profile) : nullptr;
  if (!row || !row->update || entry->speed == -1) return 0;
  for (rudiru_si_tx_entry* e = row->update; e->speed != -1; ++e)
    if (e->speed == entry->speed) *e = *entry;
  return 0;
}

// When the kit speed is not listed, the loop stops on the terminator. out then receives it: speed
// -1 with zeroed fields.
void dev_serdes_vendor_get_rx_training_params(rudiru_si_tx_entry* out, u32 /*unused*/, u32 port_speed) {
  if (!out || !init_si_params) return;
  const s32 kit = get_vendor_speed_params(port_speed);
  const rudiru_si_tx_entry* e = init_si_params;
  while (e->speed != -1 && e->speed != kit) ++e;
  *out = *e;
}

// Word 14 holds w14, of which only status is set. Word 16 packs the four coding flags, which
// default to graycode on and precode off. Every other word becomes kNotGiven.
u32 dev_port_init_si_params(dev_port_si_params* si) {
  if (!si) return 0;
  for (unsigned w = 0; w < 20; ++w)
    if (w != 14 && w != 16) sd::set_word(si, w, static_cast<s32>(sd::kNotGiven));
  si->w14.status = 0;
  si->tx_graycode_en = 1;
  si->tx_precode_en = 0;
  si->rx_graycode_en = 1;
  si->rx_precode_en = 0;
  return 0;
}

// Only NIF profiles with a non-null si are handled. A null table is traced and leaves si
// unchanged.
u32 dev_port_convert_serdes_port_data_to_si_params(u32 profile, const dev_port_serdes_port_data* table,
                                                   dev_port_si_params* si) {
  if (!sd::in_set(profile, sd::kNifProfiles) || !si) return 0;
  if (!table) {
    dp::trace(si_msgs, MSG_NO_TABLE);
    return 0;
  }
  // Sign-magnitude decoding applies only to the profiles in kSignMagnitude. For example, code 19
  // with value 0x8010 stores -16 in word 2. Other profiles store the raw value and trace it for
  // each entry.
  const bool convert = sd::in_set(profile, sd::kSignMagnitude);
  u8* flags[] = {&si->tx_graycode_en, &si->tx_precode_en, &si->rx_graycode_en, &si->rx_precode_en};
  // A later entry with the same code, or with a code mapped to the same word (such as 18 and 154),
  // overwrites the earlier one. A flag code sets its flag to 1 for any nonzero value.
  for (const dev_port_serdes_port_data* e = table; e->code != kTableEnd; ++e) {
    s32 value = static_cast<s32>(e->value);
    if (convert) {
      value = sign_magnitude(e->value);
    } else {
      dp::trace(si_msgs, MSG_RAW);
    }
    const param_row* r = param_of(e->code);
    if (!r) {
      dp::trace(si_msgs, MSG_UNUSED, e->code);
    } else if (r->flag >= 0) {
      *flags[r->flag] = value != 0;
    } else {
      sd::set_word(si, static_cast<unsigned>(r->word), value);
    }
  }
  // The status printed is always 0.
  dp::trace(si_msgs, MSG_RECORD, 0, si->pre2, si->pre1, si->main, si->post1, si->post2, si->afe_rcode_min,
            si->afe_rcode_max, si->afe_rcode_step, si->afe_bcode_min, si->afe_bcode_max, si->afe_bcode_step,
            si->afe_pcode_min, si->afe_pcode_max, si->afe_pcode_step, si->tx_graycode_en, si->tx_precode_en,
            si->rx_graycode_en, si->rx_precode_en, si->rx_e_term, si->rx_odt_range, si->rx_odt_atten,
            si->rx_sh_curr);
  return 0;
}

// A null table returns DEV_PORT_BAD_ARGUMENT, and a null entry returns 0 before the table is read.
// Values are always decoded as sign-magnitude, whatever the profile. For example, code 31 with
// 0x8003 sets field[6] (post1) to -3. entry->speed and any field not in the table keep their
// values.
u32 dev_port_convert_serdes_port_data_to_params(const dev_port_serdes_port_data* table,
                                                rudiru_si_tx_entry* entry) {
  if (!table) return DEV_PORT_BAD_ARGUMENT;
  if (!entry) return 0;
  for (const dev_port_serdes_port_data* e = table; e->code != kTableEnd; ++e) {
    const param_row* r = param_of(e->code);
    // Codes with no TX field, such as 154 or the flag codes, are traced as unused rather than
    // stored.
    if (r && r->tx_field >= 0) {
      entry->field[r->tx_field] = static_cast<s16>(sign_magnitude(e->value));
    } else {
      dp::trace(si_msgs, MSG_TX_UNUSED, e->code);
    }
  }
  dp::trace(si_msgs, MSG_TX_RECORD, 0, entry->field[3], entry->field[5], entry->field[8], entry->field[6],
            entry->field[7]);
  return 0;
}

}  // extern "C"
