// Logical-entity initialisation: the capability record that sizes the host's
// LE spaces, the clears of one LE's entries, the table-wide presets of the
// ILE and ELE, the IGR LE defaults, the MST presets and the MTU default.
#include <cstdio>
#include <iterator>

#include "tev_api.h"
#include "tev_kit.h"

namespace {

using tev::on_fail;

// ---- Capability record

constexpr u32 kVlanLes = 4096;
constexpr u32 kL3IfLes = 1024;

// Prints a failure while the console flag is set.
void print_failure(const char* format, tev_status st) {
  if (tev_print_enabled) tev_printf(TEV_PRINT_STREAM, stdout, format, static_cast<int>(st));
}

// Fills everything but valid; the first failing query ends the fill.
tev_status fill_capabilities(lem_capability_list* cap) {
  u32 vlans = 0, l3ifs = 0;
  if (tev_status st = tev_ile_get_num_vlan_l3if_le(0, &vlans, &l3ifs)) {
    print_failure("\nFailed to get IleVlanL3if num of entries, eCode=%d\n", st);
    return st;
  }
  cap->fixed_1 = 72;
  cap->num_group_le = 512;
  cap->num_port_le = 256;
  cap->num_shared_le = vlans + l3ifs;
  cap->shared_le_top = cap->num_shared_le - 1;
  cap->fixed_10 = 2048;
  cap->l3if_top_down = 1;
  cap->fixed_14 = 1;
  cap->fixed_15 = 1;
  cap->fixed_17 = 0x00060040;
  cap->fixed_18 = 0x003F0006;
  cap->fixed_19 = 0x00070003;
  cap->fixed_20 = 8;
  cap->fixed_21 = 0x00080200;
  cap->fixed_22 = 6;
  cap->fixed_23 = 1;
  const struct {
    u16 reg;
    u32* out;
    const char* failure;
  } queries[] = {
      {reg::IgrVlanLeTable, &cap->max_vlan_le, "\nFailed to get max_vlan_le eCode=%d\n"},
      {reg::IgrL3IfLeTable, &cap->max_l3if_le, "\nFailed to get max_l3if_le eCode=%d\n"},
      {reg::IppClientHashLeft, &cap->client_hash_size, "\nFailed to get client hash size eCode=%d\n"},
  };
  for (const auto& q : queries) {
    if (tev_status st = asic_get_reg_num_entries(0, q.reg, q.out)) {
      print_failure(q.failure, st);
      return st;
    }
  }
  return ERR_ASIC_SW_OK;
}

// ---- Clears of one LE

// Entry e of each memory written with zeroes; the OR, every write made.
template <size_t N>
tev_status clear_entries(u32 asic, const u16 (&regs)[N], u32 e) {
  return tev::each(regs, on_fail::or_all,
                   [&](u16 r) { return tev::reg_write(asic, r, {.entry = e}, tev::zero_image.w); });
}
// The bank-1 twins of two-bank label tables: entry count + e, when the count is known.
template <size_t N>
tev_status clear_bank1(u32 asic, const u16 (&regs)[N], u32 count, u32 e) {
  return count ? clear_entries(asic, regs, count + e) : ERR_ASIC_SW_OK;
}

constexpr u16 kPortLeTables[] = {
    reg::IppPortLeAd,
    reg::IppPortLabel,
    reg::IlePortLeAD,
    reg::IlePortLeLabelTable,
    reg::IgrPortLeTable,
    reg::EgrPortLeTable,
    reg::EppPortLabel,
    reg::EppPortLeAd,
    reg::ElePortLeAD,
    reg::ElePortLeLabelTable,
    reg::IlePortLeSpanBitMapTable,
    reg::ElePortLeSpanBitMapTable,
};
constexpr u16 kPortLeBank1[] = {reg::IlePortLeLabelTable, reg::ElePortLeLabelTable};

constexpr u16 kVlanLeTables[] = {
    reg::IgrVlanLeTable,
    reg::EgrVlanLeTable,
    reg::FrwVlanTaggingTable,
    reg::IleVlanLeSpanBitMapTable,
    reg::EleVlanLeSpanBitMapTable,
    reg::EgrVlanReverseMappingTable,
    reg::IleVlanLeAD,
    reg::EleVlanLeAD,
};
constexpr u16 kSharedTables[] = {
    reg::IppVlanL3IfLeAd,
    reg::IppVlanL3IfLabel,
    reg::EppVlanL3IfLeAd,
    reg::EppVlanL3IfLabel,
    reg::IleVlanL3ifSharedLeAD,
    reg::EleVlanL3ifSharedLeAD,
    reg::IleVlanL3ifSharedLeLabelTable,
    reg::EleVlanL3ifSharedLeLabelTable,
};
constexpr u16 kSharedBank1[] = {reg::IleVlanL3ifSharedLeLabelTable, reg::EleVlanL3ifSharedLeLabelTable};

constexpr u16 kL3IfLeTables[] = {reg::IgrL3IfLeTable, reg::EgrL3IfLeTable, reg::IleL3ifLeSpanBitMapTable,
                                 reg::EleL3ifLeSpanBitMapTable};
constexpr u16 kL3IfLeAds[] = {reg::IleL3ifLeAD, reg::EleL3ifLeAD};

constexpr u16 kClientLeTables[] = {reg::IppClientLeAd, reg::IppClientLabel, reg::EppClientLeAd,
                                   reg::EppClientLabel};

constexpr u16 kGroupLeTables[] = {reg::IleGroupLeAD, reg::IleGroupLeLabelTable, reg::EleGroupLeAD,
                                  reg::EleGroupLeLabelTable};
constexpr u16 kGroupLeBank1[] = {reg::IleGroupLeLabelTable, reg::EleGroupLeLabelTable};

// An LE number at or past its kind's count is refused with 0x8 before any
// write: the deeper shared and two-bank tables would take it as another LE's
// entry.
tev_status check_le(u32 le, u32 count) {
  return le < count ? ERR_ASIC_SW_OK : ERR_ASIC_SW_PARAM_OUT_OF_BOUND;
}

tev_status capabilities(lem_capability_list* cap) {
  *cap = lem_capability_list{};
  return tev_lem_get_capability_list(cap);
}

// ---- Table-wide presets

// One table-wide write: the memory, its image (built from zero with the
// fields named, or whole words where the preset is given as words; neither:
// zero) and whether every instance is written.
struct preset {
  u16 reg;
  const tev::field_value* fields;
  size_t count;
  bool every_instance;
  const u32* words = nullptr;
};
constexpr preset zero(u16 reg) { return {reg, nullptr, 0, false}; }
constexpr preset zero_all_instances(u16 reg) { return {reg, nullptr, 0, true}; }
template <size_t N>
constexpr preset with(u16 reg, const tev::field_value (&fields)[N]) {
  return {reg, fields, N, false};
}
// The words cover the whole entry (checked where the words are declared).
constexpr preset words(u16 reg, const u32* image) { return {reg, nullptr, 0, false, image}; }

tev_status run_preset(u32 asic, const preset& p) {
  tev::at at = tev::kEveryEntry;
  if (p.every_instance) at.inst = tev::kAllInst;
  if (p.words) return tev::reg_write(asic, p.reg, at, p.words);
  return tev::write_from_zero(asic, p.reg, at, p.fields, p.count, on_fail::or_all);
}
template <typename Range>
tev_status run_presets(u32 asic, const Range& presets) {
  return tev::each(presets, on_fail::or_all, [asic](const preset& p) { return run_preset(asic, p); });
}

// Group TCAM entries that hold no key: X and Y all ones.
const tev::field_value kIleGroupTcamOnes[] = {
    {fld::IleGroupLeTcam_lut_X, 0xFu},  {fld::IleGroupLeTcam_f04_X, 0xFu},
    {fld::IleGroupLeTcam_f08_X, 0xFFu}, {fld::IleGroupLeTcam_f16_X, 0xFFFFu},
    {fld::IleGroupLeTcam_lut_Y, 0xFu},  {fld::IleGroupLeTcam_f04_Y, 0xFu},
    {fld::IleGroupLeTcam_f08_Y, 0xFFu}, {fld::IleGroupLeTcam_f16_Y, 0xFFFFu},
};
const tev::field_value kEleGroupTcamOnes[] = {
    {fld::EleGroupLeTcam_lut_X, 0xFu},  {fld::EleGroupLeTcam_f04_X, 0xFu},
    {fld::EleGroupLeTcam_f08_X, 0xFFu}, {fld::EleGroupLeTcam_f16_X, 0xFFFFu},
    {fld::EleGroupLeTcam_lut_Y, 0xFu},  {fld::EleGroupLeTcam_f04_Y, 0xFu},
    {fld::EleGroupLeTcam_f08_Y, 0xFFu}, {fld::EleGroupLeTcam_f16_Y, 0xFFFFu},
};

const preset kIlePresets[] = {
    zero(reg::IlePortLeLabelTable),
    zero(reg::IlePortLeAD),
    zero(reg::IleVlanL3ifSharedLeLabelTable),
    zero(reg::IleVlanL3ifSharedLeAD),
    zero(reg::IleVlanLeAD),
    zero(reg::IleL3ifLeAD),
    zero_all_instances(reg::IleCapMapTable),
    zero_all_instances(reg::IleMapModeIndexTable),
    zero(reg::IleGroupKeyProfilePortLeAD),
    with(reg::IleGroupLeTcam, kIleGroupTcamOnes),
    zero(reg::IleGroupLeTcamAD),
    zero(reg::IlePortLeSpanBitMapTable),
    zero(reg::IleVlanLeSpanBitMapTable),
    zero(reg::IleL3ifLeSpanBitMapTable),
    zero(reg::IleGroupLeSpanBitMapTable),
    zero(reg::IleClientLeSpanBitMapTable),
    zero(reg::IleGroupLeAD),
    zero(reg::IleGroupLeLabelTable),
};
const preset kElePresets[] = {
    zero(reg::EleGroupKeyProfilePortLeAD),
    zero(reg::ElePortLeLabelTable),
    zero(reg::ElePortLeAD),
    zero(reg::EleVlanL3ifSharedLeLabelTable),
    zero(reg::EleVlanL3ifSharedLeAD),
    zero(reg::EleVlanLeAD),
    zero(reg::EleL3ifLeAD),
    zero_all_instances(reg::EleCapMapTable),
    zero_all_instances(reg::EleMapModeIndexTable),
    with(reg::EleGroupLeTcam, kEleGroupTcamOnes),
    zero(reg::EleGroupLeTcamAD),
    zero(reg::ElePortLeSpanBitMapTable),
    zero(reg::EleVlanLeSpanBitMapTable),
    zero(reg::EleL3ifLeSpanBitMapTable),
    zero(reg::EleGroupLeSpanBitMapTable),
    zero(reg::EleClientLeSpanBitMapTable),
    zero(reg::EleGroupLeAD),
    zero(reg::EleGroupLeLabelTable),
    zero(reg::EleMstMuxTable),
};

// MST presets: the region tables zero (every VLAN in instance 0), the state
// tables with every port blocked or open, the TCAM with X = Y all ones. The
// blocked states are written as whole words: in the ingress table they set
// every learn and forward block bit with epoch and its override 0, and also
// bits that belong to no field.
constexpr u32 kMstKeyOnes = 0xFFFFF;
constexpr u32 kIleBlocked[] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFE0,
                               0x000FFFFF, 0xFFFFFFFF, 0x000FFFFF, 0xFFFFFFFF};
constexpr u32 kEleBlocked[] = {0x000FFFFF, 0xFFFFFFFF};
static_assert(std::size(kIleBlocked) == regwords::IleMstStateTable);
static_assert(std::size(kEleBlocked) == regwords::EleMstStateTable);
const tev::field_value kIleMstTcamOnes[] = {{fld::IleMstTcamTable_IleMstTcamTableX, kMstKeyOnes},
                                            {fld::IleMstTcamTable_IleMstTcamTableY, kMstKeyOnes}};
const tev::field_value kEleMstTcamOnes[] = {{fld::EleMstTcamTable_EleMstTcamTableX, kMstKeyOnes},
                                            {fld::EleMstTcamTable_EleMstTcamTableY, kMstKeyOnes}};
const preset kIleMstBlocked[] = {zero(reg::IleMstRegionTable), words(reg::IleMstStateTable, kIleBlocked),
                                 with(reg::IleMstTcamTable, kIleMstTcamOnes)};
const preset kEleMstBlocked[] = {zero(reg::EleMstRegionTable), words(reg::EleMstStateTable, kEleBlocked),
                                 with(reg::EleMstTcamTable, kEleMstTcamOnes)};
const preset kIleMstOpen[] = {zero(reg::IleMstRegionTable), zero(reg::IleMstStateTable),
                              with(reg::IleMstTcamTable, kIleMstTcamOnes)};
const preset kEleMstOpen[] = {zero(reg::EleMstRegionTable), zero(reg::EleMstStateTable),
                              with(reg::EleMstTcamTable, kEleMstTcamOnes)};

// Every MTU profile, as whole words: in each of words 1 to 3 (IPv4,
// IPv6, L2) a fragment size of 256 units of 8 bytes (2048 bytes) over an MTU
// of 9238 bytes; word 0 holds nothing.
constexpr u32 kMtuDefault[] = {0, 0x01002416, 0x01002416, 0x01002416};
static_assert(std::size(kMtuDefault) == regwords::EgrMtuFragmentSizeTable);

// IGR defaults: the first 95 port LEs and the first 32 VLAN LEs.
constexpr u32 kDefaultPortLes = 95;
constexpr u32 kDefaultVlanLes = 32;
constexpr u8 kVlanLoadBalanceGroup = 15;
const tev::field_value kIgrPortDefaults[] = {
    {fld::IgrPortLeTable_allowVlanLoadBalanceGroup, u8{1}},
    {fld::IgrPortLeTable_allowBroadcast, u8{1}},
    {fld::IgrPortLeTable_allowMulticast, u8{1}},
    {fld::IgrPortLeTable_allowUnicast, u8{1}},
    {fld::IgrPortLeTable_allowUnknownUnicast, u8{1}},
    {fld::IgrPortLeTable_sourceGpnLSBs5_0, u8{0}},
};
const tev::field_value kIgrVlanDefaults[] = {
    {fld::IgrVlanLeTable_vlanLoadBalanceGroup, kVlanLoadBalanceGroup}};

// One image written to entries 0..count-1 of a memory; the OR of the sets and writes.
template <size_t N>
tev_status write_first_entries(u32 asic, u16 reg_id, const tev::field_value (&fields)[N], u32 count) {
  tev::entry_image img(reg_id);
  tev_status st = tev::fields_set(asic, fields, img.w);
  for (u32 e = 0; e < count; ++e) st |= tev::reg_write(asic, reg_id, {.entry = e}, img.w);
  return st;
}

}  // namespace

extern "C" {

tev_status tev_lem_get_capability_list(lem_capability_list* cap) {
  if (!cap) return ERR_ASIC_SW_NULL_PARAM;
  if (tev_status st = fill_capabilities(cap)) return st;
  cap->valid = 1;
  return ERR_ASIC_SW_OK;
}

// Fixed counts; a null output is refused with 0x1.
tev_status tev_ile_get_num_vlan_l3if_le(u32, u32* vlan_count, u32* l3if_count) {
  if (!vlan_count || !l3if_count) return ERR_ASIC_SW_NULL_PARAM;
  *vlan_count = kVlanLes;
  *l3if_count = kL3IfLes;
  return ERR_ASIC_SW_OK;
}

tev_status tev_portle_init(u32 asic, u32, u32 le) {
  lem_capability_list cap;
  if (tev_status st = capabilities(&cap)) return st;
  if (tev_status st = check_le(le, cap.num_port_le)) return st;
  tev_status st =
      tev::reg_write(asic, reg::FpePortDefaultsTable, {.tla = tev::kAllTlas, .entry = le}, tev::zero_image.w);
  st |= clear_entries(asic, kPortLeTables, le);
  return st | clear_bank1(asic, kPortLeBank1, cap.num_port_le, le);
}

tev_status tev_vlanle_init(u32 asic, u32, u32 le) {
  lem_capability_list cap;
  if (tev_status st = capabilities(&cap)) return st;
  if (tev_status st = check_le(le, cap.max_vlan_le)) return st;
  tev_status st = clear_entries(asic, kVlanLeTables, le);
  st |= clear_entries(asic, kSharedTables, le);
  return st | clear_bank1(asic, kSharedBank1, cap.num_shared_le, le);
}

tev_status tev_l3ifle_init(u32 asic, u32, u32 le) {
  if (le >= kL3IfLes) return ERR_ASIC_SW_PARAM_OUT_OF_BOUND;
  tev_status st = clear_entries(asic, kL3IfLeTables, le);
  lem_capability_list cap;
  if (tev_status q = capabilities(&cap)) return st | q;
  st |= clear_entries(asic, kL3IfLeAds, le);
  const u32 shared = cap.l3if_top_down ? cap.shared_le_top - le : le;
  st |= clear_entries(asic, kSharedTables, shared);
  return st | clear_bank1(asic, kSharedBank1, cap.num_shared_le, shared);
}

tev_status tev_clientle_init(u32 asic, u32, u32 le) {
  u32 count = 0;
  if (tev_status st = asic_get_reg_num_entries(asic, reg::IppClientLeAd, &count)) return st;
  if (tev_status st = check_le(le, count)) return st;
  return clear_entries(asic, kClientLeTables, le);
}

tev_status tev_grouple_init(u32 asic, u32, u32 le) {
  lem_capability_list cap;
  if (tev_status st = capabilities(&cap)) return st;
  if (tev_status st = check_le(le, cap.num_group_le)) return st;
  return clear_entries(asic, kGroupLeTables, le) | clear_bank1(asic, kGroupLeBank1, cap.num_group_le, le);
}

tev_status tev_lem_init_ile(u32 asic) { return run_presets(asic, kIlePresets); }
tev_status tev_lem_init_ele(u32 asic) { return run_presets(asic, kElePresets); }

tev_status tev_lem_igr_le_init(u32 asic) {
  return write_first_entries(asic, reg::IgrPortLeTable, kIgrPortDefaults, kDefaultPortLes) |
         write_first_entries(asic, reg::IgrVlanLeTable, kIgrVlanDefaults, kDefaultVlanLes);
}

tev_status tev_lem_init_ile_mst(u32 asic) { return run_presets(asic, kIleMstBlocked); }
tev_status tev_lem_init_ele_mst(u32 asic) { return run_presets(asic, kEleMstBlocked); }
tev_status tev_vf_lem_init_ile_mst(u32 asic) { return run_presets(asic, kIleMstOpen); }
tev_status tev_vf_lem_init_ele_mst(u32 asic) { return run_presets(asic, kEleMstOpen); }

tev_status tev_lem_egr_mtu_init(u32 asic) {
  return run_preset(asic, words(reg::EgrMtuFragmentSizeTable, kMtuDefault));
}

}  // extern "C"
