// Ingress tables of the resource manager: the two ECR levels, the station
// table and its indirection, the RPF match and suppression-leak tables, the PG
// client table and PG AD, the DI and RI expansion tables, the fast DI bitmaps
// and the learning-cache destination modification. The host chooses every
// index and value; these accessors only move them between its records and the
// entries.
#include <array>
#include <cstring>

#include "regdb_families.h"
#include "rm_internal.h"
#include "tev_record.h"

namespace {

using tev::on_fail;
using tev::record_field;

// Rows of a record array member: element k to fields[k].
template <size_t N>
constexpr void array_rows(record_field* out, const kel_field_ref (&fields)[N], size_t offset, u8 bytes) {
  // Element k sits at offset + bytes * k in the record. For example, with bytes 4, element 3 is
  // read from offset + 12.
  for (size_t k = 0; k < N; ++k) out[k] = {fields[k], bytes, static_cast<u16>(offset + bytes * k)};
}

// Level 1: slot i is station index i, then type i.
constexpr std::array<record_field, 32> lv1_rows() {
  // The rows start value-initialised, and the loop below fills all 32 of them.
  std::array<record_field, 32> rows{};
  for (size_t i = 0; i < 16; ++i) {
    // Rows alternate per slot: row 2i is the 4-byte station index i and row 2i+1 is the 1-byte
    // type i. For example, i = 3 fills row 6 from station_index + 12 and row 7 from ecr_type + 3.
    // This order is the order in which the record helpers visit the fields.
    rows[2 * i] = {fld::IgrEcrFirstLevelTable_lv1StationIndexN[i], 4,
                   static_cast<u16>(offsetof(rm_ecr_lv1_entry, station_index) + 4 * i)};
    rows[2 * i + 1] = {fld::IgrEcrFirstLevelTable_lv2EcrTypeN[i], 1,
                       static_cast<u16>(offsetof(rm_ecr_lv1_entry, ecr_type) + i)};
  }
  return rows;
}
// The table is built at compile time, and both the read and the write use it. A record therefore
// comes back with the same layout it was written with.
constexpr std::array<record_field, 32> kLv1 = lv1_rows();

constexpr std::array<record_field, 16> lv2_rows() {
  std::array<record_field, 16> rows{};
  // The second level has only the 16 station indexes, each 4 bytes wide, starting at
  // rm_ecr_lv2_entry::station_index.
  array_rows(rows.data(), fld::IgrEcrSecondLevelTable_lv2StationIndexN,
             offsetof(rm_ecr_lv2_entry, station_index), 4);
  return rows;
}
constexpr std::array<record_field, 16> kLv2 = lv2_rows();

// Station fields but the replication bitmap, in the order they are written.
constexpr record_field kStation[] = {
    TEV_RECORD_FIELD(rm_station_entry, dpu_index, fld::IgrStationTable_dpuIndex),
    TEV_RECORD_FIELD(rm_station_entry, rewrite_index, fld::IgrStationTable_rewriteIndex),
    TEV_RECORD_FIELD(rm_station_entry, dest_index, fld::IgrStationTable_destIndex),
    TEV_RECORD_FIELD(rm_station_entry, generic_label, fld::IgrStationTable_stationTableGenericLabel),
    TEV_RECORD_FIELD(rm_station_entry, fd_construction_label,
                     fld::IgrStationTable_stationFdConstructionLabel),
    TEV_RECORD_FIELD(rm_station_entry, lookup_skip_id_index, fld::IgrStationTable_lookupSkipIdIndex),
    TEV_RECORD_FIELD(rm_station_entry, rcp_service_id, fld::IgrStationTable_rcpServiceId),
    TEV_RECORD_FIELD(rm_station_entry, deja_vu_precheck, fld::IgrStationTable_dejaVuPreCheckEn)};

constexpr record_field kPgAd[] = {
    TEV_RECORD_FIELD(rm_pg_ad_entry, afd_label_client, fld::IgrPgAd_pgAfdLabelClient),
    TEV_RECORD_FIELD(rm_pg_ad_entry, dest_client_id_or_afd_label, fld::IgrPgAd_pgDestClientIdOrAfdLabel),
    TEV_RECORD_FIELD(rm_pg_ad_entry, station_index, fld::IgrPgAd_pgStationIndex),
    TEV_RECORD_FIELD(rm_pg_ad_entry, security_association_index, fld::IgrPgAd_pgSecurityAssociationIndex),
    TEV_RECORD_FIELD(rm_pg_ad_entry, dest_mod_index, fld::IgrPgAd_pgDestModIndex),
    TEV_RECORD_FIELD(rm_pg_ad_entry, match_index, fld::IgrPgAd_pgMatchIndex),
    TEV_RECORD_FIELD(rm_pg_ad_entry, forwarding_mode, fld::IgrPgAd_pgForwardingMode)};

constexpr record_field kDiExp[] = {
    TEV_RECORD_FIELD(rm_diexp_entry, index_type, fld::IgrDestIndexExpansionTable_indexType),
    TEV_RECORD_FIELD(rm_diexp_entry, riet_base_offset, fld::IgrDestIndexExpansionTable_rietBaseOffset),
    TEV_RECORD_FIELD(rm_diexp_entry, dest_index, fld::IgrDestIndexExpansionTable_destIndex)};

constexpr record_field kLcDmi[] = {
    TEV_RECORD_FIELD(rm_lc_dmi_entry, learn1, fld::IgrLearningCacheDestModIndexes_learn1DestModIndex),
    TEV_RECORD_FIELD(rm_lc_dmi_entry, learn2, fld::IgrLearningCacheDestModIndexes_learn2DestModIndex),
    TEV_RECORD_FIELD(rm_lc_dmi_entry, learn3, fld::IgrLearningCacheDestModIndexes_learn3DestModIndex)};

// PG action codes: which action flag a PG client entry carries.
constexpr u8 kActionNone = 3;

// The fast DI bitmap travels as one byte and carries only the bits of flags 4..7.
constexpr u32 kFastDiBits = 0xF0;

}  // namespace

extern "C" {

tev_status tev_rm_read_lv1_ecr_table(u32 asic, u32, u32 index, rm_ecr_lv1_entry* e) {
  // read_rows refuses a null record and stops at the first field that fails. Unlike a write, the
  // index is not checked against the every-entry value.
  return rm::read_rows(asic, reg::IgrEcrFirstLevelTable, index, e, kLv1.data(), kLv1.size());
}
tev_status tev_rm_write_lv1_ecr_table(u32 asic, u32, u32 index, const rm_ecr_lv1_entry* e) {
  // write_rows refuses an index at or above tev::kAllEntries, so one call cannot fill the whole
  // table.
  return rm::write_rows(asic, reg::IgrEcrFirstLevelTable, index, e, kLv1.data(), kLv1.size());
}
tev_status tev_rm_read_lv2_ecr_table(u32 asic, u32, u32 index, rm_ecr_lv2_entry* e) {
  return rm::read_rows(asic, reg::IgrEcrSecondLevelTable, index, e, kLv2.data(), kLv2.size());
}
tev_status tev_rm_write_lv2_ecr_table(u32 asic, u32, u32 index, const rm_ecr_lv2_entry* e) {
  return rm::write_rows(asic, reg::IgrEcrSecondLevelTable, index, e, kLv2.data(), kLv2.size());
}

tev_status tev_rm_read_igr_station_table(u32 asic, u32, u32 index, rm_station_entry* e) {
  if (!e) return ERR_ASIC_SW_NULL_PARAM;
  *e = rm_station_entry{};
  tev::image_of<reg::IgrStationTable> img;
  // A failed register read returns here, leaving the record all zero from the clear above.
  if (tev_status st = tev::reg_read(asic, reg::IgrStationTable, {.entry = index}, img.w)) return st;
  u32 bits = 0;
  // The two statuses are ORed, so the bitmap is still fetched when the decode reports an error.
  // The caller sees the combined status.
  const tev_status st = tev::decode(asic, img.w, kStation, std::size(kStation), e) |
                        tev::field_get(asic, fld::IgrStationTable_replicationBitMap, img.w, &bits);
  // Bitmap bit kFlagBit[i] becomes flag i. For example, bit 3 becomes flag 0, bit 5 becomes flag
  // 4, and bit 8 becomes flag 8.
  rm::bits_to_flags(bits, &e->replication);
  return st;
}
tev_status tev_rm_write_igr_station_table(u32 asic, u32, u32 index, const rm_station_entry* e) {
  if (!e) return ERR_ASIC_SW_NULL_PARAM;
  // The every-entry index is refused here, before any image is built.
  if (tev_status st = rm::one_entry(index)) return st;
  tev::image_of<reg::IgrStationTable> img;
  // The flags are packed through kFlagBit, so flags 0 and 4 give (1 << 3) | (1 << 5) = 0x28. Both
  // steps always run, and any error from either one stops the call before reg_write.
  const tev_status set =
      tev::encode(asic, e, kStation, std::size(kStation), img.w) |
      tev::field_set(asic, fld::IgrStationTable_replicationBitMap, rm::flags_to_bits(e->replication), img.w);
  if (set != ERR_ASIC_SW_OK) return set;
  return tev::reg_write(asic, reg::IgrStationTable, {.entry = index}, img.w);
}
// The caller's image with word 0 cleared and word 1 cut to its DPU index.
tev_status tev_rm_write_igr_station_table_raw(u32 asic, u32, u32 index, const u32* image) {
  if (!image) return ERR_ASIC_SW_NULL_PARAM;
  if (tev_status st = rm::one_entry(index)) return st;
  tev::image_of<reg::IgrStationTable> img;
  // The copy takes regwords::IgrStationTable words, so image must hold at least that many.
  std::memcpy(img.w, image, sizeof(u32) * regwords::IgrStationTable);
  u32 dpu = 0;
  // The DPU index is read from the caller's own image before words 0 and 1 are cleared, so the
  // clear does not lose it.
  tev_status st = tev::field_get(asic, fld::IgrStationTable_dpuIndex, image, &dpu);
  img.w[0] = img.w[1] = 0;
  st |= tev::field_set(asic, fld::IgrStationTable_dpuIndex, dpu, img.w);
  // A failure to get or set the DPU index writes nothing.
  if (st != ERR_ASIC_SW_OK) return st;
  return tev::reg_write(asic, reg::IgrStationTable, {.entry = index}, img.w);
}

tev_status tev_rm_read_si_ind_table(u32 asic, u32, u32 index, u32* station_index) {
  return tev::access_in_table(asic, fld::IgrStationIndirectionTable_stationIndex, {.entry = index},
                              station_index, 0);
}
tev_status tev_rm_write_si_ind_table(u32 asic, u32, u32 index, const u32* station_index) {
  if (!station_index) return ERR_ASIC_SW_NULL_PARAM;
  if (tev_status st = rm::one_entry(index)) return st;
  // Only the station-index field of this one entry is written.
  return tev::field_write(asic, fld::IgrStationIndirectionTable_stationIndex, {.entry = index},
                          *station_index);
}
// Both bounds are inclusive: 0xC000 and 0xC0FF give 1, while 0xBFFF and 0xC100 give 0. That makes
// 256 indirection indexes.
u32 tev_rm_is_si_indir_index(u32 index) { return index >= rm::kSiIndirFirst && index <= rm::kSiIndirLast; }

// Slot i is active exactly when its LE index is not 0; the secondary bits are written 0.
tev_status tev_rm_write_rpf_match_table(u32 asic, u32, u32 index, const rm_rpf_match_entry* e) {
  if (!e) return ERR_ASIC_SW_NULL_PARAM;
  if (tev_status st = rm::one_entry(index)) return st;
  // There are 33 values: 16 LE indexes, 16 active flags and the incomplete flag.
  tev::field_value v[33];
  for (u32 i = 0; i < 16; ++i) {
    v[i] = {fld::IgrRpfMatchTable_rpfMatchLeIndexN[i], e->le_index[i]};
    // For example, le_index {5, 0, 7, ...} gives active values 1, 0, 1, so an LE index of 0 can
    // never be marked active.
    v[16 + i] = {fld::IgrRpfMatchTable_rpfMatchLeIndexActiveN[i], u8{e->le_index[i] != 0}};
  }
  v[32] = {fld::IgrRpfMatchTable_rpfMatchLeIndexesIncomplete, e->incomplete};
  // The image starts from zero, so every field not listed here is written as 0. Writing stops at
  // the first value that does not fit.
  return tev::write_from_zero(asic, reg::IgrRpfMatchTable, {.entry = index}, v, std::size(v), on_fail::stop);
}
// Inactive slots keep the caller's LE index; nothing changes when a get failed.
tev_status tev_rm_read_rpf_match_table(u32 asic, u32, u32 index, rm_rpf_match_entry* e) {
  if (!e) return ERR_ASIC_SW_NULL_PARAM;
  tev::image_of<reg::IgrRpfMatchTable> img;
  // A failed register read returns before e is touched.
  if (tev_status st = tev::reg_read(asic, reg::IgrRpfMatchTable, {.entry = index}, img.w)) return st;
  // The values are gathered in locals first, so e is changed only after every get has succeeded.
  u16 le[16] = {};
  u8 active[16] = {};
  u8 incomplete = 0;
  tev_status st = ERR_ASIC_SW_OK;
  for (u32 i = 0; i < 16; ++i) {
    st |= tev::field_get(asic, fld::IgrRpfMatchTable_rpfMatchLeIndexN[i], img.w, &le[i]);
    st |= tev::field_get(asic, fld::IgrRpfMatchTable_rpfMatchLeIndexActiveN[i], img.w, &active[i]);
  }
  st |= tev::field_get(asic, fld::IgrRpfMatchTable_rpfMatchLeIndexesIncomplete, img.w, &incomplete);
  if (st != ERR_ASIC_SW_OK) return st;
  for (u32 i = 0; i < 16; ++i)
    if (active[i]) e->le_index[i] = le[i];
  // Any nonzero field value is stored as 1.
  e->incomplete = incomplete ? 1 : 0;
  return ERR_ASIC_SW_OK;
}

tev_status tev_rm_get_rpf_suppression_leak_table_size(u16* num_inst, u32* num_entries) {
  if (!num_inst || !num_entries) return ERR_ASIC_SW_NULL_PARAM;
  // The counts are always taken from ASIC 0, since this call has no asic parameter.
  if (tev_status st = asic_get_reg_num_inst(0, reg::IgrRpfSuppressionLeakTable, num_inst)) return st;
  return asic_get_reg_num_entries(0, reg::IgrRpfSuppressionLeakTable, num_entries);
}
// Neither the instance nor the entry may be a wildcard, nor an instance
// number be cut to fit the coordinate: one entry is cleared.
tev_status tev_rm_clear_rpf_suppression_leak_table(u32 asic, u32, u32 inst, u32 entry) {
  // The check also catches values that the u16 cast below would otherwise truncate.
  if (inst >= tev::kAllInst) return ERR_ASIC_SW_PARAM_OUT_OF_BOUND;
  if (tev_status st = rm::one_entry(entry)) return st;
  // Only the rpfFailNotifyDrop field of the entry is set to 0.
  return tev::field_write(asic, fld::IgrRpfSuppressionLeakTable_rpfFailNotifyDrop,
                          {.inst = static_cast<u16>(inst), .entry = entry}, u32{0});
}

// A PG reference (flag, action code, PG index) or an 8-bit RCP flow id split
// over the action and index fields.
tev_status tev_rm_write_pg_client_table(u32 asic, u32, u32 index, const rm_pg_client_entry* e) {
  if (!e) return ERR_ASIC_SW_NULL_PARAM;
  if (tev_status st = rm::one_entry(index)) return st;
  // Action0 takes precedence over action1, and 2 is the fallback. Setting both action0 and action1
  // therefore stores 0, and this path never stores kActionNone.
  const u8 action = e->action0 ? 0 : e->action1 ? 1 : 2;
  const tev::field_value pg[] = {{fld::IgrPgClientTable_igrPgFlag, e->pg_flag},
                                 {fld::IgrPgClientTable_sourcePgActionOrRcpFlowIdIndex7_6, action},
                                 {fld::IgrPgClientTable_pgIndexOrRcpFlowIdIndex5_0, e->pg_index}};
  // The flow id is split as bits 7..6 and bits 5..0. For example, 0xC5 gives 3 in the action field
  // and 0x05 in the index field, with the flag written as 0.
  const tev::field_value rcp[] = {
      {fld::IgrPgClientTable_igrPgFlag, u8{0}},
      {fld::IgrPgClientTable_sourcePgActionOrRcpFlowIdIndex7_6, static_cast<u8>(e->rcp_flow_id_index >> 6)},
      {fld::IgrPgClientTable_pgIndexOrRcpFlowIdIndex5_0, static_cast<u8>(e->rcp_flow_id_index & 0x3F)}};
  // pg_flag selects which of the two layouts is written. Both layouts start from zero and stop at
  // the first field that does not fit.
  return tev::write_from_zero(asic, reg::IgrPgClientTable, {.entry = index}, e->pg_flag ? pg : rcp,
                              on_fail::stop);
}
tev_status tev_rm_read_pg_client_table(u32 asic, u32, u32 index, rm_pg_client_entry* e) {
  if (!e) return ERR_ASIC_SW_NULL_PARAM;
  tev::image_of<reg::IgrPgClientTable> img;
  if (tev_status st = tev::reg_read(asic, reg::IgrPgClientTable, {.entry = index}, img.w)) return st;
  u8 flag = 0, high = 0, low = 0;
  // All three gets run and their statuses are ORed. Any failure returns before e is changed.
  const tev_status st =
      tev::field_get(asic, fld::IgrPgClientTable_igrPgFlag, img.w, &flag) |
      tev::field_get(asic, fld::IgrPgClientTable_sourcePgActionOrRcpFlowIdIndex7_6, img.w, &high) |
      tev::field_get(asic, fld::IgrPgClientTable_pgIndexOrRcpFlowIdIndex5_0, img.w, &low);
  if (st != ERR_ASIC_SW_OK) return st;
  e->pg_flag = flag ? 1 : 0;
  if (!flag) {
    // The flow id is rebuilt as low | high << 6, so high 3 and low 5 give 0xC5. Only pg_flag and
    // rcp_flow_id_index are changed; the caller's other fields stay as they were.
    e->rcp_flow_id_index = static_cast<u8>(low | high << 6);
    return ERR_ASIC_SW_OK;
  }
  e->pg_index = low;
  // Codes 0, 1 and 2 pick action0, action1 and action2. A flag is only ever set, never cleared, so
  // the caller should zero the record first to get one action back.
  u8* const actions[] = {&e->action0, &e->action1, &e->action2};
  if (high != kActionNone) *actions[high] = 1;
  return ERR_ASIC_SW_OK;
}

tev_status tev_rm_read_pg_ad_table(u32 asic, u32, u32 index, rm_pg_ad_entry* e) {
  // The read stops at the first PG AD field that fails.
  return rm::read_rows(asic, reg::IgrPgAd, index, e, kPgAd, std::size(kPgAd));
}
tev_status tev_rm_write_pg_ad_table(u32 asic, u32, u32 index, const rm_pg_ad_entry* e) {
  return rm::write_rows(asic, reg::IgrPgAd, index, e, kPgAd, std::size(kPgAd));
}
tev_status tev_rm_read_igr_diexp_table(u32 asic, u32, u32 index, rm_diexp_entry* e) {
  return rm::read_rows(asic, reg::IgrDestIndexExpansionTable, index, e, kDiExp, std::size(kDiExp));
}
tev_status tev_rm_write_igr_diexp_table(u32 asic, u32, u32 index, const rm_diexp_entry* e) {
  return rm::write_rows(asic, reg::IgrDestIndexExpansionTable, index, e, kDiExp, std::size(kDiExp));
}

tev_status tev_rm_read_igr_riet_table(u32 asic, u32, u32 index, u16* rewrite_index) {
  // This reads the single rewrite-index field of the entry into rewrite_index.
  return tev::access_in_table(asic, fld::IgrRewriteIndexExpansionTable_rewriteIndex, {.entry = index},
                              rewrite_index, 0);
}
tev_status tev_rm_write_igr_riet_table(u32 asic, u32, u32 index, const u16* rewrite_index) {
  if (!rewrite_index) return ERR_ASIC_SW_NULL_PARAM;
  // The every-entry index is refused, just as for the other single-field writes.
  if (tev_status st = rm::one_entry(index)) return st;
  return tev::field_write(asic, fld::IgrRewriteIndexExpansionTable_rewriteIndex, {.entry = index},
                          *rewrite_index);
}

// Flags 0..3 and 8 are not carried: the write ignores them, the read returns them 0.
tev_status tev_rm_write_igr_fast_di_table(u32 asic, u32, u32 index, const rm_fast_di_entry* e) {
  if (!e) return ERR_ASIC_SW_NULL_PARAM;
  if (tev_status st = rm::one_entry(index)) return st;
  // Flags 4..7 map to bits 5, 4, 7 and 6 and survive the 0xF0 mask. For example, flags 0, 4 and 8
  // give 0x128, and 0x128 & 0xF0 = 0x20.
  const u8 bits = static_cast<u8>(rm::flags_to_bits(e->flags) & kFastDiBits);
  return tev::field_write(asic, fld::IgrUnicastFlowReplicationBitMapTable_fastReplicationBitMap,
                          {.entry = index}, bits);
}
tev_status tev_rm_read_igr_fast_di_table(u32 asic, u32, u32 index, rm_fast_di_entry* e) {
  if (!e) return ERR_ASIC_SW_NULL_PARAM;
  *e = rm_fast_di_entry{};
  u8 bits = 0;
  if (tev_status st = tev::field_read_in_table(
          asic, fld::IgrUnicastFlowReplicationBitMapTable_fastReplicationBitMap, {.entry = index}, &bits))
    return st;
  // The mask ensures that bits 0..3 of the stored byte never turn into flags 0..3.
  rm::bits_to_flags(bits & kFastDiBits, &e->flags);
  return ERR_ASIC_SW_OK;
}

tev_status tev_rm_read_igr_learning_cache_dmi(u32 asic, u32, rm_lc_dmi_entry* e) {
  // The register has a single entry, so index 0 is always used.
  return rm::read_rows(asic, reg::IgrLearningCacheDestModIndexes, 0, e, kLcDmi, std::size(kLcDmi));
}
// The register is written even when an index did not fit its field.
tev_status tev_rm_write_igr_learning_cache_dmi(u32 asic, u32, const rm_lc_dmi_entry* e) {
  if (!e) return ERR_ASIC_SW_NULL_PARAM;
  // There is no index here and so no entry check. The register coordinate is left empty.
  return tev::write_record(asic, reg::IgrLearningCacheDestModIndexes, {}, e, kLcDmi, on_fail::or_all);
}
tev_status tev_rm_read_igr_lc_general_copy_to_cpu(u32 asic, u32, u8* select) {
  // select is a single device-wide field with no entry coordinate.
  return tev::access(asic, fld::IgrLearningCacheGeneralCopyToCpu_generalLearnDestModIndexSelect, {}, select,
                     0);
}
tev_status tev_rm_write_igr_lc_general_copy_to_cpu(u32 asic, u32, const u8* select) {
  if (!select) return ERR_ASIC_SW_NULL_PARAM;
  // Only the select field is written, from the byte that select points to.
  return tev::field_write(asic, fld::IgrLearningCacheGeneralCopyToCpu_generalLearnDestModIndexSelect, {},
                          *select);
}

}  // extern "C"
