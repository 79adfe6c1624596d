// Flow tables of the flow-monitoring block: the 32 bank hash tables and their
// entry status, the overflow hash BCAMs and status tables, the flow keys, the
// flow mask table, and the attribute, count and misc AD of a flow by its flat
// index.
#include <array>
#include <cstddef>

#include "nfl_internal.h"
#include "tev_trace.h"

namespace {

#define NFL_TABLES_MSGS(X) X(MSG_SDK, "SDK:")
VTLOG_MESSAGES(nfl_tables_msgs, NFL_TABLES_MSGS)

// The entry status travels as one byte.
constexpr u8 kStatusBits = 8;

constexpr tev::record_field kIngressBcamRows[] = {
    TEV_RECORD_FIELD(tev_nfl_ovf_bcam_entry, doubleWide, fld::NflFlowTableIngressOvfHashBcam_doubleWide),
    TEV_RECORD_FIELD(tev_nfl_ovf_bcam_entry, hash42KeyHi, fld::NflFlowTableIngressOvfHashBcam_hash42KeyHi),
    TEV_RECORD_FIELD(tev_nfl_ovf_bcam_entry, hash42KeyLo, fld::NflFlowTableIngressOvfHashBcam_hash42KeyLo)};
constexpr tev::record_field kEgressBcamRows[] = {
    TEV_RECORD_FIELD(tev_nfl_ovf_bcam_entry, doubleWide, fld::NflFlowTableEgressOvfHashBcam_doubleWide),
    TEV_RECORD_FIELD(tev_nfl_ovf_bcam_entry, hash42KeyHi, fld::NflFlowTableEgressOvfHashBcam_hash42KeyHi),
    TEV_RECORD_FIELD(tev_nfl_ovf_bcam_entry, hash42KeyLo, fld::NflFlowTableEgressOvfHashBcam_hash42KeyLo)};

// Key rows: word k of the caller's key to maskKey k.
constexpr auto kBankKeyRows = [] {
  std::array<std::array<tev::record_field, 8>, nfl::kBanks> rows{};
  for (u32 b = 0; b < nfl::kBanks; ++b) rows[b] = tev::word_rows(nfl_gen::nfl_bank_key[b]);
  return rows;
}();
constexpr auto kIngressKeyRows = tev::word_rows(nfl_gen::nfl_ovf_key[0]);
constexpr auto kEgressKeyRows = tev::word_rows(nfl_gen::nfl_ovf_key[1]);

// The mask's three flags, then its sixteen data words.
constexpr auto kMaskRows = [] {
  std::array<tev::record_field, 19> rows{
      TEV_RECORD_FIELD(tev_nfl_flow_mask, fwdingSel, fld::NflFlowMaskTable_fwdingSel),
      TEV_RECORD_FIELD(tev_nfl_flow_mask, doubleWide, fld::NflFlowMaskTable_doubleWide),
      TEV_RECORD_FIELD(tev_nfl_flow_mask, maskId, fld::NflFlowMaskTable_maskId)};
  for (u32 k = 0; k < 16; ++k)
    rows[3 + k] = {nfl_gen::nfl_mask_data[k].field, 4,
                   static_cast<u16>(offsetof(tev_nfl_flow_mask, data) + 4 * k)};
  return rows;
}();

// Key word 4 carries the flow's mask id (bits 20-23) and lookup index (16-19).
constexpr u32 kMaskIdShift = 20, kLutShift = 16, kNibble = 0xF;
constexpr u32 kMaskKeyWord = 4;

// The misc AD's two members, moved through one record.
struct misc_ad {
  u32 upper;
  u32 lower;
};

tev_status hash_table_bounds(u32 bank, u32 hash, u32 way) {
  return tev::check(
      {{bank < nfl::kBanks && hash < nfl::kHashes && way < nfl::kWays, ERR_ASIC_SW_INVALID_PARAM}});
}

template <size_t N>
tev_status key_access(u32 asic, u16 reg_id, u32 entry, u32* key, const std::array<tev::record_field, N>& rows,
                      u32 write) {
  return tev::access_record(asic, reg_id, nfl::entry(entry), key, rows.data(), N, write);
}

// The AD entry of a flat flow index for the caller's record p: its area's
// memories and its local entry. A null record is refused first.
tev_status flow_ad(const void* p, u32 flat, const nfl_gen::nfl_area_row** area, tev::at* at) {
  if (!p) return ERR_ASIC_SW_NULL_PARAM;
  u32 a = 0, local = 0;
  if (tev_status st = nfl::locate(flat, &a, &local)) return st;
  *area = &nfl_gen::nfl_area[a];
  *at = nfl::entry(local);
  return ERR_ASIC_SW_OK;
}

}  // namespace

extern "C" {

// Where each of a key's location indexes sits in the hardware key, fourteen
// rows of 32. The driver itself never reads it; each row maps index i to i.
#define NFL_SWIZZLE_ROW                                                                                     \
  0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, \
      29, 30, 31
const u32 nfl_key_swizzle_loc_idx[448] = {NFL_SWIZZLE_ROW, NFL_SWIZZLE_ROW, NFL_SWIZZLE_ROW, NFL_SWIZZLE_ROW,
                                          NFL_SWIZZLE_ROW, NFL_SWIZZLE_ROW, NFL_SWIZZLE_ROW, NFL_SWIZZLE_ROW,
                                          NFL_SWIZZLE_ROW, NFL_SWIZZLE_ROW, NFL_SWIZZLE_ROW, NFL_SWIZZLE_ROW,
                                          NFL_SWIZZLE_ROW, NFL_SWIZZLE_ROW};
#undef NFL_SWIZZLE_ROW

// A write replaces the whole row: bits the record does not name become 0.
tev_status tev_nfl_rw_flow_hash_table(u32 asic, u32, u32 write, u32 bank, u32 hash, u32 way, u32 row,
                                      tev_nfl_hash_entry* record) {
  if (tev_status st = hash_table_bounds(bank, hash, way)) return st;
  const nfl_gen::nfl_hash_table_row& m = nfl_gen::nfl_hash_table[bank][hash][way];
  const tev::record_field rows[] = {TEV_RECORD_FIELD(tev_nfl_hash_entry, entryStatus, m.status),
                                    TEV_RECORD_FIELD(tev_nfl_hash_entry, hash42KeyB40To9, m.key_b40_9),
                                    TEV_RECORD_FIELD(tev_nfl_hash_entry, hash42KeyB41, m.key_b41)};
  return tev::access_record(asic, m.reg, nfl::entry(row), record, rows, write);
}

// The status moves as one byte, so the field must be no wider: a wider field
// in the register description is a broken build and ends the process.
tev_status tev_nfl_rw_hash_entry_status(u32 asic, u32, u32 write, u32 bank, u32 hash, u32 way, u32 row,
                                        u8* status) {
  if (tev_status st = hash_table_bounds(bank, hash, way)) return st;
  if (!status) return ERR_ASIC_SW_NULL_PARAM;
  const kel_field_ref& f = nfl_gen::nfl_hash_table[bank][hash][way].status;
  u8 width = 0;
  if (tev_status st = asic_reg_field_get_size(asic, f.reg, f.index, f.id, &width)) return st;
  TEV_CHECK(width <= kStatusBits, nfl_tables_msgs, MSG_SDK);
  return tev::access_in_table(asic, f, nfl::entry(row), status, write);
}

tev_status tev_nfl_rw_nfl_ingress_ovf_hash_bcam(u32 asic, u32, u32 write, u32 entry,
                                                tev_nfl_ovf_bcam_entry* record) {
  return tev::access_record(asic, reg::NflFlowTableIngressOvfHashBcam, nfl::entry(entry), record,
                            kIngressBcamRows, write);
}

tev_status tev_nfl_rw_nfl_egress_ovf_hash_bcam(u32 asic, u32, u32 write, u32 entry,
                                               tev_nfl_ovf_bcam_entry* record) {
  return tev::access_record(asic, reg::NflFlowTableEgressOvfHashBcam, nfl::entry(entry), record,
                            kEgressBcamRows, write);
}

// Direction 0 is ingress, 1 egress (the key tables' dispatcher reads the
// code the other way round).
tev_status tev_nfl_rw_nfl_ovf_hash_bcam(u32 asic, u32 core, u32 write, u32 direction, u32 entry,
                                        tev_nfl_ovf_bcam_entry* record) {
  if (!record) return ERR_ASIC_SW_NULL_PARAM;
  switch (direction) {
    case 0:
      return tev_nfl_rw_nfl_ingress_ovf_hash_bcam(asic, core, write, entry, record);
    case 1:
      return tev_nfl_rw_nfl_egress_ovf_hash_bcam(asic, core, write, entry, record);
    default:
      return ERR_ASIC_SW_PARAM;
  }
}

tev_status tev_nfl_rw_flow_table_ingress_ovf_hash_status_table_reg(u32 asic, u32, u32 write, u32 entry,
                                                                   u8* status) {
  return tev::access_in_table(asic, fld::NflFlowTableIngressOvfHashStatusTable_status, nfl::entry(entry),
                              status, write);
}

tev_status tev_nfl_rw_flow_table_egress_ovf_hash_status_table_reg(u32 asic, u32, u32 write, u32 entry,
                                                                  u8* status) {
  return tev::access_in_table(asic, fld::NflFlowTableEgressOvfHashStatusTable_status, nfl::entry(entry),
                              status, write);
}

tev_status tev_nfl_rw_flow_key_bank_table(u32 asic, u32, u32 write, u32 bank, u32 entry, u32 key[8]) {
  if (tev_status st = tev::check(
          {{key != nullptr, ERR_ASIC_SW_NULL_PARAM}, {bank < nfl::kBanks, ERR_ASIC_SW_INVALID_PARAM}}))
    return st;
  return key_access(asic, nfl_gen::nfl_bank[bank].key, entry, key, kBankKeyRows[bank], write);
}

tev_status tev_nfl_rw_ingress_flow_bcam_key_table(u32 asic, u32, u32 write, u32 entry, u32 key[16]) {
  return key_access(asic, reg::NflFlowTableIngressOvfKeyTable, entry, key, kIngressKeyRows, write);
}

tev_status tev_nfl_rw_egress_flow_bcam_key_table(u32 asic, u32, u32 write, u32 entry, u32 key[16]) {
  return key_access(asic, reg::NflFlowTableEgressOvfKeyTable, entry, key, kEgressKeyRows, write);
}

// Direction 0 is egress, any other value ingress.
tev_status tev_nfl_rw_flow_bcam_key_table(u32 asic, u32 core, u32 write, u32 direction, u32 entry,
                                          u32 key[16]) {
  if (!key) return ERR_ASIC_SW_NULL_PARAM;
  return direction ? tev_nfl_rw_ingress_flow_bcam_key_table(asic, core, write, entry, key)
                   : tev_nfl_rw_egress_flow_bcam_key_table(asic, core, write, entry, key);
}

tev_status tev_nfl_rw_flow_mask_table(u32 asic, u32, u32 write, u32 entry, tev_nfl_flow_mask* record) {
  return tev::access_record(asic, reg::NflFlowMaskTable, nfl::entry(entry), record, kMaskRows.data(),
                            kMaskRows.size(), write);
}

// On the caller's key alone; the other bits of its word 4 stay.
tev_status tev_nfl_rw_mask_id_and_lut(u32 write, u32* key, u32* mask_id, u32* lut) {
  if (!key || !mask_id || !lut) return ERR_ASIC_SW_NULL_PARAM;
  u32& w = key[kMaskKeyWord];
  if (!write) {
    *mask_id = (w >> kMaskIdShift) & kNibble;
    *lut = (w >> kLutShift) & kNibble;
    return ERR_ASIC_SW_OK;
  }
  w = (w & ~(kNibble << kMaskIdShift)) | ((*mask_id & kNibble) << kMaskIdShift);
  w = (w & ~(kNibble << kLutShift)) | ((*lut & kNibble) << kLutShift);
  return ERR_ASIC_SW_OK;
}

// appId, ctcShutoffEn and subappId are not in the record: a write leaves them 0.
tev_status tev_nfl_rw_nfl_flow_table_attrib_ad(u32 asic, u32, u32 write, u32 flat,
                                               tev_nfl_attrib_ad* record) {
  const nfl_gen::nfl_area_row* a = nullptr;
  tev::at at;
  if (tev_status st = flow_ad(record, flat, &a, &at)) return st;
  const tev::record_field rows[] = {TEV_RECORD_FIELD(tev_nfl_attrib_ad, adProfile, a->ad_profile),
                                    TEV_RECORD_FIELD(tev_nfl_attrib_ad, lookupType, a->lookup_type),
                                    TEV_RECORD_FIELD(tev_nfl_attrib_ad, adGroup2, a->ad_group2),
                                    TEV_RECORD_FIELD(tev_nfl_attrib_ad, adGroup1, a->ad_group1),
                                    TEV_RECORD_FIELD(tev_nfl_attrib_ad, adGroup0, a->ad_group0)};
  return tev::access_record(asic, a->attrib, at, record, rows, write);
}

// byteCount moves as 8 bytes into a 32-bit field: 2^32 or more is refused and
// the entry stays as it was; a read gives a high word of 0.
tev_status tev_nfl_rw_nfl_flow_table_count_ad(u32 asic, u32, u32 write, u32 flat, tev_nfl_count_ad* record) {
  const nfl_gen::nfl_area_row* a = nullptr;
  tev::at at;
  if (tev_status st = flow_ad(record, flat, &a, &at)) return st;
  const tev::record_field rows[] = {TEV_RECORD_FIELD(tev_nfl_count_ad, pktCount, a->pkt_count),
                                    TEV_RECORD_FIELD(tev_nfl_count_ad, byteCount, a->byte_count)};
  return tev::access_record(asic, a->count, at, record, rows, write);
}

tev_status tev_nfl_rw_nfl_flow_table_misc_ad(u32 asic, u32, u32 write, u32 flat, u32* upper, u32* lower) {
  const nfl_gen::nfl_area_row* a = nullptr;
  tev::at at;
  if (tev_status st = flow_ad(upper && lower ? upper : nullptr, flat, &a, &at)) return st;
  const tev::record_field rows[] = {TEV_RECORD_FIELD(misc_ad, upper, a->upper),
                                    TEV_RECORD_FIELD(misc_ad, lower, a->lower)};
  misc_ad rec{*upper, *lower};
  const tev_status st = tev::access_record(asic, a->misc, at, &rec, rows, write);
  if (!write) {
    *upper = rec.upper;
    *lower = rec.lower;
  }
  return st;
}

}  // extern "C"
