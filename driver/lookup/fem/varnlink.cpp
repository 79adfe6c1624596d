// VarnLink (EC) and ECR hashing and the ingress destination tables: hash field
// profiles and packet-type enables, hash selects, unique ids, the ECR station
// index range, the DMI TCAM and its AD, the local aggregate DI BCAM and local
// VarnLink table, the FSE match-index adjustments and the packet processors'
// hash configuration.
#include <iterator>

#include "fem_internal.h"
#include "tev_variant.h"

namespace {

using tev::on_fail;

// The ECR station-index range counts units of this many station indexes.
constexpr u32 kStationIndexUnit = 512;
// What every expansion-table entry starts with: no destination index.
constexpr u32 kNoDestIndex = 0xFFFF;

struct unique_id {
  kel_field_ref upper, lower;
};
const unique_id kEcUniqueId{fld::IgrVarnLinkUniqueID_uniqueIdUpper, fld::IgrVarnLinkUniqueID_uniqueIdLower};
const unique_id kEcrUniqueId{fld::IgrEcrUniqueID_uniqueIdUpper, fld::IgrEcrUniqueID_uniqueIdLower};

// Word 0 the upper 16 bits, word 1 the lower 32 bits; lower first both ways.
tev_status unique_id_access(u32 asic, const unique_id& f, u32 id[2], u32 write) {
  if (!id) return ERR_ASIC_SW_NULL_PARAM;
  if (write) return tev::field_write(asic, f.lower, {}, id[1]) | tev::field_write(asic, f.upper, {}, id[0]);
  return tev::field_read(asic, f.lower, {}, &id[1]) | tev::field_read(asic, f.upper, {}, &id[0]);
}

// A DMI TCAM field pair and where its value sits in the key record: in the
// word (half false) or the u16, at shift, width bits.
struct dmi_row {
  kel_field_ref x, y;
  bool half;
  u8 shift, width;
};
// In the order of the accesses.
const dmi_row kDmiRows[] = {
    {fld::IgrDestModIndexTcam_destModIndexLearningX, fld::IgrDestModIndexTcam_destModIndexLearningY, false, 0,
     6},
    {fld::IgrDestModIndexTcam_destModIndexIgrTcamAdX, fld::IgrDestModIndexTcam_destModIndexIgrTcamAdY, false,
     6, 6},
    {fld::IgrDestModIndexTcam_destModIndexForwardingX, fld::IgrDestModIndexTcam_destModIndexForwardingY,
     false, 12, 6},
    {fld::IgrDestModIndexTcam_destModIndexPortLeX, fld::IgrDestModIndexTcam_destModIndexPortLeY, false, 18,
     6},
    {fld::IgrDestModIndexTcam_destModIndexTvlanLeX_a, fld::IgrDestModIndexTcam_destModIndexTvlanLeY_a, false,
     26, 4},
    {fld::IgrDestModIndexTcam_destModIndexTvlanLeX_b, fld::IgrDestModIndexTcam_destModIndexTvlanLeY_b, false,
     24, 2},
    {fld::IgrDestModIndexTcam_destModIndexL3IfLeX, fld::IgrDestModIndexTcam_destModIndexL3IfLeY, true, 0, 6},
    {fld::IgrDestModIndexTcam_destModIndexClientLeX, fld::IgrDestModIndexTcam_destModIndexClientLeY, true, 6,
     6},
};

u32 dmi_cut(const dmi_tcam_key& k, const dmi_row& r) {
  return ((r.half ? u32{k.half} : k.word) >> r.shift) & ((1u << r.width) - 1);
}
void dmi_place(dmi_tcam_key& k, const dmi_row& r, u32 v) {
  const u32 bits = (v & ((1u << r.width) - 1)) << r.shift;
  if (r.half)
    k.half = static_cast<u16>(k.half | bits);
  else
    k.word |= bits;
}

// DMI AD value: bits 0-5 the aggregate DMI; bits 8-9, 6-7 and 10-11 bitmap
// bits 0-1, 2-3 and 4-5; bits 12-15 the caller's.
constexpr u32 kAggregateMask = 0x3F;
constexpr u16 kCallerBits = 0xF000;
u32 dmi_bitmap(u16 v) { return ((v >> 8) & 3u) | ((v >> 6) & 3u) << 2 | ((v >> 10) & 3u) << 4; }

// Record order of the two adjustment registers.
const kel_field_ref kRpfAdjust[] = {
    fld::IgrRpfSuppressionFseMatchIndexAdjustments_l3StarGMulticastAdjustmentValue,
    fld::IgrRpfSuppressionFseMatchIndexAdjustments_l3SGMulticastAdjustmentValue,
    fld::IgrRpfSuppressionFseMatchIndexAdjustments_l2StarGMulticastAdjustmentValue,
    fld::IgrRpfSuppressionFseMatchIndexAdjustments_l2SGMulticastAdjustmentValue,
    fld::IgrRpfSuppressionFseMatchIndexAdjustments_l3UnicastAdjustmentValue};
const kel_field_ref kTimestampAdjust[] = {
    fld::IgrTimeStampFseMatchIndexAdjustments_l3StarGEntryAdjustmentValue,
    fld::IgrTimeStampFseMatchIndexAdjustments_l3SGEntryAdjustmentValue,
    fld::IgrTimeStampFseMatchIndexAdjustments_l2StarGEntryAdjustmentValue,
    fld::IgrTimeStampFseMatchIndexAdjustments_l2SGEntryAdjustmentValue,
    fld::IgrTimeStampFseMatchIndexAdjustments_hEntryAdjustmentValue,
    fld::IgrTimeStampFseMatchIndexAdjustments_gEntryAdjustmentValue};

// The whole register from zero with the record's values; a value wider than
// its field is refused (0x1000) and nothing is written.
template <size_t N>
tev_status write_adjustments(u32 asic, u16 reg_id, const kel_field_ref (&fields)[N], const u32* adj) {
  if (!adj) return ERR_ASIC_SW_PARAM;
  tev::field_value v[N];
  for (size_t i = 0; i < N; ++i) v[i] = {fields[i], adj[i]};
  return tev::write_from_zero(asic, reg_id, {}, v, on_fail::stop);
}

// Hash configuration of a packet-processor hash table, by kind.
struct hash_config {
  kel_field_ref left, right;
};
#define HASH_CONFIG(R) \
  hash_config { fld::R##_hashConfigLeft, fld::R##_hashConfigRight }
const hash_config kIppClientHash = HASH_CONFIG(IppClientHashConfig);
const hash_config kIppPortVlanHash = HASH_CONFIG(IppPvHashConfig);
const hash_config kIppZoneHash = HASH_CONFIG(IppZoneHashConfig);
const hash_config kEppPortVlanHash = HASH_CONFIG(EppPvHashConfig);
// Ingress hash kinds: 0 client, 2 port-VLAN, 3 zone; kind 1 has none.
const hash_config* const kIppHashByKind[] = {&kIppClientHash, nullptr, &kIppPortVlanHash, &kIppZoneHash};
constexpr u32 kPortVlanHash = 2;

tev_status hash_config_access(u32 asic, const hash_config& h, u32* left, u32* right, u32 write) {
  if (!left || !right) return ERR_ASIC_SW_NULL_PARAM;
  if (write) return tev::field_write(asic, h.right, {}, *right) | tev::field_write(asic, h.left, {}, *left);
  return tev::field_read(asic, h.right, {}, right) | tev::field_read(asic, h.left, {}, left);
}

}  // namespace

extern "C" {

// ---- Hash fields and packet types ----

tev_status tev_fem_ec_hash_fields_enable(u32 asic, u32, u32 write, void* image) {
  return fem::entry_access(asic, reg::IgrEcHashFieldsProfile, {}, image, 64, write);
}

tev_status tev_fem_ecr_hash_fields_enable(u32 asic, u32, u32 write, u32 rec[2]) {
  return fem::entry_access(asic, reg::IgrEcrHashFieldsEnableTable, {}, rec, 2 * sizeof(u32), write);
}

tev_status tev_fem_ec_hash_fields_pak_types_enable(u32 asic, u32, u32 write, void* image) {
  return fem::entry_access(asic, reg::IgrEcHashFieldsPacketTypeEnables, {}, image, 32, write);
}

tev_status tev_fem_ecr_hash_fields_pak_types_enable(u32 asic, u32, u32 entry, u32 write, void* image) {
  return fem::entry_access(asic, reg::IgrEcrHashFieldsPacketTypeEnables, {.entry = entry}, image, 32, write);
}

// ---- Hash selects, unique ids, ranges and bases ----

tev_status tev_fem_asic_igr_ec_hash_poly(u32 asic, u32, u32* value, u32 entry, u32 write) {
  return tev::access(asic, fld::IgrVarnLinkHashConfig_varnLinkHash, {.entry = entry}, value, write);
}

tev_status tev_fem_asic_igr_ecr_hash_config(u32 asic, u32, u32* value, u32 entry, u32 write) {
  return tev::access(asic, fld::IgrEcrHashConfig_ecrHash, {.entry = entry}, value, write);
}

tev_status tev_fem_asic_igr_ec_uniq_id(u32 asic, u32, u32 id[2], u32 write) {
  return unique_id_access(asic, kEcUniqueId, id, write);
}

tev_status tev_fem_asic_igr_ecr_uniq_id(u32 asic, u32, u32 id[2], u32 write) {
  return unique_id_access(asic, kEcrUniqueId, id, write);
}

// A start offset that is not a whole number of units is refused with 2. A
// read sets the offset even when it failed (to 0).
tev_status tev_fem_asic_igr_ecr_si_range(u32 asic, u32, u32* start_offset, u32 write) {
  if (!start_offset) return ERR_ASIC_SW_NULL_PARAM;
  if (write) {
    if (*start_offset % kStationIndexUnit) return ERR_ASIC_SW_PARAM;
    return tev::field_write(asic, fld::IgrEcrStationIndexRange_ecrSiRange, {},
                            *start_offset / kStationIndexUnit);
  }
  u32 units = 0;
  const tev_status st = tev::field_read(asic, fld::IgrEcrStationIndexRange_ecrSiRange, {}, &units);
  *start_offset = units * kStationIndexUnit;
  return st;
}

tev_status tev_fem_asic_igr_di_ucast_base(u32 asic, u32, u32* value, u32 write) {
  return tev::access(asic, fld::IgrDestIndexUnicastBase_unicastDestIndexBase, {}, value, write);
}

tev_status tev_fem_asic_igr_asic_id(u32 asic, u32, u32* value, u32 write) {
  return tev::access(asic, fld::IgrAsicId_asicId, {}, value, write);
}

// ---- Destination tables ----

tev_status tev_fem_asic_igr_local_aggr_dibcam(u32 asic, u32, u32 entry, u32 di) {
  return tev::field_write(asic, fld::IgrLocalAggregateDiBcam_destIndex, {.entry = entry}, di);
}

TEV_REPLACEABLE tev_status tev_stub_igr_init(u32 asic) {
  return tev::field_write(asic, fld::IgrLocalAggregateDiBcam_destIndex, tev::kEveryEntry, 0) |
         tev::field_write(asic, fld::IgrDestIndexExpansionTable_destIndex, tev::kEveryEntry, kNoDestIndex);
}

// All five writes are made; a failure of any of them is reported.
tev_status tev_fem_asic_igr_ec_local_table(u32 asic, u32, u32 entry, u32, u32 core_sel_l, u32 core_sel_h,
                                           u32 local_dest_l, u32 local_dest_h, u32 hash_flag) {
  const tev::field_value v[] = {{fld::IgrLocalVarnLinkTable_coreSelectL, core_sel_l},
                                {fld::IgrLocalVarnLinkTable_coreSelectH, core_sel_h},
                                {fld::IgrLocalVarnLinkTable_localDestinationL, local_dest_l},
                                {fld::IgrLocalVarnLinkTable_localDestinationH, local_dest_h},
                                {fld::IgrLocalVarnLinkTable_loadBalHashSelect, hash_flag ^ 1u}};
  return tev::field_writes(asic, {.entry = entry}, v, on_fail::or_all);
}

// Sixteen field accesses, each made whatever the others returned.
tev_status tev_fem_asic_igr_dmi_tcam_entry(u32 asic, u32, u32 entry, dmi_tcam_key* key, dmi_tcam_key* mask,
                                           u32 write) {
  if (!key || !mask) return ERR_ASIC_SW_NULL_PARAM;
  const tev::at at{.entry = entry};
  tev_status st = ERR_ASIC_SW_OK;
  if (write) {
    for (const dmi_row& r : kDmiRows) {
      st |= tev::field_write(asic, r.x, at, dmi_cut(*key, r));
      st |= tev::field_write(asic, r.y, at, dmi_cut(*mask, r));
    }
    return st;
  }
  dmi_tcam_key k{}, m{};
  for (const dmi_row& r : kDmiRows) {
    u32 x = 0, y = 0;
    st |= tev::field_read(asic, r.x, at, &x);
    st |= tev::field_read(asic, r.y, at, &y);
    dmi_place(k, r, x);
    dmi_place(m, r, y);
  }
  *key = k;
  *mask = m;
  return st;
}

// The read returns the aggregate and bitmap bits 0-1 only; the caller's bits
// 12-15 stay.
tev_status tev_fem_asic_igr_dmi_tcam_ad(u32 asic, u32, u32 entry, u16* value, u32 write) {
  if (!value) return ERR_ASIC_SW_NULL_PARAM;
  const tev::at at{.entry = entry};
  if (write)
    return tev::field_write(asic, fld::IgrDestModIndexTcamAd_aggregateDestModIndex, at,
                            *value & kAggregateMask) |
           tev::field_write(asic, fld::IgrDestModIndexTcamAd_destModIndexReplicationBitMap, at,
                            dmi_bitmap(*value));
  u32 aggregate = 0, bitmap = 0;
  const tev_status st =
      tev::field_read(asic, fld::IgrDestModIndexTcamAd_aggregateDestModIndex, at, &aggregate) |
      tev::field_read(asic, fld::IgrDestModIndexTcamAd_destModIndexReplicationBitMap, at, &bitmap);
  *value = static_cast<u16>((*value & kCallerBits) | (aggregate & kAggregateMask) | (bitmap & 3u) << 8);
  return st;
}

// ---- Adjustments and hash configuration ----

tev_status tev_fem_set_igr_rpf_idx_adjust(u32 asic, u32, const u32 adj[5]) {
  return write_adjustments(asic, reg::IgrRpfSuppressionFseMatchIndexAdjustments, kRpfAdjust, adj);
}

tev_status tev_fem_set_igr_timestamp_adjust(u32 asic, u32, const u32 adj[6]) {
  return write_adjustments(asic, reg::IgrTimeStampFseMatchIndexAdjustments, kTimestampAdjust, adj);
}

tev_status tev_fem_asic_ipp_hash_config(u32 asic, u32, u32 kind, u32* left, u32* right, u32 write) {
  const hash_config* h = kind < std::size(kIppHashByKind) ? kIppHashByKind[kind] : nullptr;
  if (!h) return ERR_ASIC_SW_PARAM;
  return hash_config_access(asic, *h, left, right, write);
}

tev_status tev_fem_asic_epp_hash_config(u32 asic, u32, u32 kind, u32* left, u32* right, u32 write) {
  if (kind != kPortVlanHash) return ERR_ASIC_SW_PARAM;
  return hash_config_access(asic, kEppPortVlanHash, left, right, write);
}

}  // extern "C"
