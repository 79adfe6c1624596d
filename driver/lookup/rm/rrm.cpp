// Replication resource manager: the queue manager's expansion entries with
// their holding registers and atomic-update status, the egress queue's
// rewrite-index list, the forwarding block's rewrite-index mapping (one or two
// entries per rewrite index) with the packing of its 76-bit data-index value,
// the port-LE, skip-id and VLAN translation tables, the index ranges and the
// initialisation. The host allocates every index; nothing is kept here.
#include <algorithm>

#include "regdb_families.h"
#include "rm_internal.h"
#include "tev_record.h"

namespace {

using tev::on_fail;
using tev::record_field;

constexpr u32 kSlots = 6;

// The entry an expansion record names through the chosen pair.
struct pair {
  u32 next_ptr;
  u32 index;
};
pair pair_of(const rrm_repexp_entry& e, u32 alternate) {
  return alternate ? pair{e.alt_next_ptr, e.alt_index} : pair{e.next_ptr, e.index};
}

constexpr record_field kRepExpRead[] = {
    TEV_RECORD_FIELD(rrm_repexp_entry, ret_index[5], fld::AqmRepExpTable_retIndex5),
    TEV_RECORD_FIELD(rrm_repexp_entry, ret_index[4], fld::AqmRepExpTable_retIndex4),
    TEV_RECORD_FIELD(rrm_repexp_entry, ret_index[3], fld::AqmRepExpTable_retIndex3),
    TEV_RECORD_FIELD(rrm_repexp_entry, ret_index[2], fld::AqmRepExpTable_retIndex2),
    TEV_RECORD_FIELD(rrm_repexp_entry, ret_index[1], fld::AqmRepExpTable_retIndex1),
    TEV_RECORD_FIELD(rrm_repexp_entry, ret_index[0], fld::AqmRepExpTable_retIndex0),
    TEV_RECORD_FIELD(rrm_repexp_entry, single_copy_bits, fld::AqmRepExpTable_retSingleCopy)};

constexpr record_field kDiHolding[] = {
    TEV_RECORD_FIELD(rrm_di_holding, cmi, fld::AqmRepDIHolding_cmi1),
    TEV_RECORD_FIELD(rrm_di_holding, rcp_port_map, fld::AqmRepDIHolding_rcpPortMap),
    TEV_RECORD_FIELD(rrm_di_holding, port_map_hi, fld::AqmRepDIHolding_portMapHi),
    TEV_RECORD_FIELD(rrm_di_holding, port_map_low, fld::AqmRepDIHolding_portMapLow)};

constexpr record_field kRil[] = {
    TEV_RECORD_FIELD(rrm_ril_sub_entry, uri_last, fld::EqcRewriteIndexListTable_uriLast),
    TEV_RECORD_FIELD(rrm_ril_sub_entry, uri_type, fld::EqcRewriteIndexListTable_uriType),
    TEV_RECORD_FIELD(rrm_ril_sub_entry, uri1, fld::EqcRewriteIndexListTable_uniqueRewriteIndex1),
    TEV_RECORD_FIELD(rrm_ril_sub_entry, uri0, fld::EqcRewriteIndexListTable_uniqueRewriteIndex0)};

// The first mapping entry of a rewrite index, and what the second one adds.
constexpr record_field kRiFirst[] = {
    TEV_RECORD_FIELD(rrm_ri_entry, rii, fld::FrwRewriteIndexMappingTable_rii),
    TEV_RECORD_FIELD(rrm_ri_entry, l3_if_le_index, fld::FrwRewriteIndexMappingTable_l3IfLeIndex),
    TEV_RECORD_FIELD(rrm_ri_entry, data_index_mode, fld::FrwRewriteIndexMappingTable_dataIndexMode),
    TEV_RECORD_FIELD(rrm_ri_entry, data_indexes[0], fld::FrwRewriteIndexMappingTable_rewriteDataIndexes)};
constexpr record_field kRiSecond[] = {
    TEV_RECORD_FIELD(rrm_ri_entry, le_index_2, fld::FrwRewriteIndexMappingTable_l3IfLeIndex),
    TEV_RECORD_FIELD(rrm_ri_entry, data_indexes[1], fld::FrwRewriteIndexMappingTable_rewriteDataIndexes)};

// Port-LE mapping entries are addressed by the rewrite index's low 11 bits,
// skip-id mapping entries by its low 12 bits.
constexpr u32 kPortLeMask = 0x7FF;
constexpr u32 kSkipIdMask = 0xFFF;
// Range fields count blocks of 2048 (port LE) and 4096 (skip id) rewrite indexes.
constexpr u32 kPortLeShift = 11;
constexpr u32 kSkipIdShift = 12;

// The 76-bit data-index value: word k holds `bits` bits from value bit `first`.
struct bits_word {
  u32 first;
  u32 bits;
};
constexpr bits_word kDataWords[4] = {{0, 32}, {32, 6}, {38, 32}, {70, 6}};
constexpr u32 kDataBits = 76;

// Word and bit of value bit b.
void place_of(u32 b, u32* word, u32* bit) {
  u32 k = 0;
  while (b >= kDataWords[k].first + kDataWords[k].bits) ++k;
  *word = k;
  *bit = b - kDataWords[k].first;
}

tev_status bits_check(const u32* bits, u32 start, u32 width) {
  if (!bits) return ERR_ASIC_SW_NULL_PARAM;
  if (width > 32 || u64{start} + width > kDataBits) return ERR_ASIC_SW_PARAM_OUT_OF_BOUND;
  return ERR_ASIC_SW_OK;
}

tev_status ri_checks(u32 asic, u32 is_double, u32 index) {
  return tev::check({{rm::asic_known(asic), ERR_ASIC_SW_PARAM_OUT_OF_BOUND},
                     {!is_double || index % 2 == 0, ERR_ASIC_SW_PARAM_OUT_OF_BOUND}});
}
// The second entry of a double rewrite index.
tev_status second_entry(u32 index, u32* out) { return tev::computed_entry(u64{index} + 1, out); }

tev_status port_le_write(u32 asic, u32 index, u32 le_index) {
  return tev::field_write(asic, fld::FrwPortLeMappingTable_leIndex, {.entry = index & kPortLeMask}, le_index);
}

}  // namespace

extern "C" {

// Primary or alternate pair; in common mode slot[i] names the return index
// that ret_index[i] goes to, and 6 - common_skip slots are programmed.
tev_status tev_rrm_asic_set_repexp_entry(u32 asic, u32, const rrm_repexp_entry* e, u32 alternate, u8 common) {
  if (!e) return ERR_ASIC_SW_NULL_PARAM;
  const pair p = pair_of(*e, alternate);
  if (tev_status st = rm::one_entry(p.index)) return st;
  tev::field_value v[2 + kSlots + 1];
  size_t n = 0;
  v[n++] = {fld::AqmRepExpTable_nextPtr, p.next_ptr};
  v[n++] = {fld::AqmRepExpTable_commonRet, common};
  if (!common) {
    for (u32 s = kSlots; s-- > 0;) v[n++] = {fld::AqmRepExpTable_retIndexN[s], e->ret_index[s]};
    v[n++] = {fld::AqmRepExpTable_retSingleCopy, e->single_copy_bits};
  } else {
    // A negative skip would walk past the six slots of the record.
    if (e->common_skip < 0) return ERR_ASIC_SW_PARAM_OUT_OF_BOUND;
    const u32 slots = e->common_skip > static_cast<s32>(kSlots) ? 0 : kSlots - e->common_skip;
    u8 single = 0;
    for (u32 i = 0; i < slots; ++i) {
      const u32 s = e->slot[i];
      if (s >= kSlots) return ERR_ASIC_SW_FIELD_INVALID;
      v[n++] = {fld::AqmRepExpTable_retIndexN[s], e->ret_index[i]};
      if ((e->single_copy_bits >> i) & 1) single |= static_cast<u8>(1u << s);
    }
    v[n++] = {fld::AqmRepExpTable_retSingleCopy, single};
  }
  return tev::write_from_zero(asic, reg::AqmRepExpTable, {.entry = p.index}, v, n, on_fail::or_all);
}
// Reads the entry the pair's next pointer names.
tev_status tev_rrm_asic_get_repexp_entry(u32 asic, u32, rrm_repexp_entry* e, u32 alternate) {
  if (!e) return ERR_ASIC_SW_NULL_PARAM;
  return tev::read_record(asic, reg::AqmRepExpTable, {.entry = pair_of(*e, alternate).next_ptr}, e,
                          kRepExpRead, on_fail::or_all);
}

tev_status tev_rrm_asic_set_rep_di_holding(u32 asic, u32, u32 dest_index, const rrm_di_holding* h) {
  if (!h) return ERR_ASIC_SW_NULL_PARAM;
  tev::image_of<reg::AqmRepDIHolding> img;
  const tev_status set = tev::field_set(asic, fld::AqmRepDIHolding_destIndex, dest_index, img.w) |
                         tev::encode(asic, h, kDiHolding, std::size(kDiHolding), img.w);
  return set | tev::reg_write(asic, reg::AqmRepDIHolding, {}, img.w);
}
tev_status tev_rrm_asic_set_rep_exp_ptr_holding(u32 asic, u32, const rrm_repexp_entry* e) {
  if (!e) return ERR_ASIC_SW_NULL_PARAM;
  const tev::field_value v[] = {{fld::AqmRepExpPtrHolding_rewriteIndex, e->index},
                                {fld::AqmRepExpPtrHolding_retExpPtrBase, e->alt_index}};
  return tev::write_from_zero(asic, reg::AqmRepExpPtrHolding, {}, v, on_fail::or_all);
}
tev_status tev_rrm_asic_set_rep_holding_valid(u32 asic, u32, u32 valid) {
  return tev::field_write(asic, fld::AqmRepHoldingValid_valid, {}, valid);
}
tev_status tev_rrm_asic_get_rep_ridi_atomic_update_status(u32 asic, u32, u32* ready_for_reconfig,
                                                          u32* ready_for_reuse) {
  if (!ready_for_reconfig || !ready_for_reuse) return ERR_ASIC_SW_NULL_PARAM;
  tev::image_of<reg::AqmRepRiDiAtomicUpdateStatus> img;
  if (tev_status st = tev::reg_read(asic, reg::AqmRepRiDiAtomicUpdateStatus, {}, img.w)) return st;
  return tev::field_get(asic, fld::AqmRepRiDiAtomicUpdateStatus_readyForReuse, img.w, ready_for_reuse) |
         tev::field_get(asic, fld::AqmRepRiDiAtomicUpdateStatus_readyForReconfig, img.w, ready_for_reconfig);
}

// Four consecutive entries; a sub-record whose valid word is 0 leaves its
// entry alone. An entry whose fields did not all fit is not written (the
// image carries the previous sub-record's fields).
tev_status tev_rrm_asic_set_ril_entry(u32 asic, u32, const rrm_ril_entry* e) {
  if (!e) return ERR_ASIC_SW_NULL_PARAM;
  tev_status st = ERR_ASIC_SW_OK;
  tev::image_of<reg::EqcRewriteIndexListTable> img;
  for (u32 k = 0; k < 4; ++k) {
    if (!e->sub[k].valid) continue;
    u32 entry = 0;
    if (tev_status bad = tev::computed_entry(u64{e->base_index} + k, &entry)) {
      st |= bad;
      continue;
    }
    const tev_status set = tev::encode(asic, &e->sub[k], kRil, std::size(kRil), img.w);
    st |= set;
    if (set == ERR_ASIC_SW_OK)
      st |= tev::reg_write(asic, reg::EqcRewriteIndexListTable, {.entry = entry}, img.w);
  }
  return st;
}
tev_status tev_rrm_asic_get_ril_entry(u32 asic, u32, rrm_ril_entry* e) {
  if (!e) return ERR_ASIC_SW_NULL_PARAM;
  tev_status st = ERR_ASIC_SW_OK;
  for (u32 k = 0; k < 4; ++k) {
    u32 entry = 0;
    if (tev_status bad = tev::computed_entry(u64{e->base_index} + k, &entry)) {
      st |= bad;
      continue;
    }
    st |= tev::read_record(asic, reg::EqcRewriteIndexListTable, {.entry = entry}, &e->sub[k], kRil,
                           on_fail::stop);
  }
  return st;
}

tev_status tev_rrm_read_asic_ri_table_entry(u32 asic, u32, u32 is_double, u32 with_port_le, u32 index,
                                            rrm_ri_entry* e) {
  if (tev_status st = ri_checks(asic, is_double, index)) return st;
  if (!e) return ERR_ASIC_SW_NULL_PARAM;
  tev_status st = tev::read_record(asic, reg::FrwRewriteIndexMappingTable, {.entry = index}, e, kRiFirst,
                                   on_fail::or_all);
  if (is_double) {
    u32 second = 0;
    const tev_status bad = second_entry(index, &second);
    st |= bad ? bad
              : tev::read_record(asic, reg::FrwRewriteIndexMappingTable, {.entry = second}, e, kRiSecond,
                                 on_fail::or_all);
  }
  if (with_port_le)
    st |= tev::field_read(asic, fld::FrwPortLeMappingTable_leIndex, {.entry = index & kPortLeMask},
                          &e->le_index_2);
  return st;
}
// The first entry is read, changed and written back; the second one is the
// same image with the second half's LE index and data indexes and rii 0. A
// failed read writes nothing.
tev_status tev_rrm_write_asic_ri_table_entry(u32 asic, u32, u32 is_double, u32 with_port_le, u32 index,
                                             const rrm_ri_entry* e) {
  if (tev_status st = ri_checks(asic, is_double, index)) return st;
  if (!e) return ERR_ASIC_SW_NULL_PARAM;
  u32 second = 0;
  if (is_double)
    if (tev_status st = second_entry(index, &second)) return st;
  tev::image_of<reg::FrwRewriteIndexMappingTable> img;
  // The second entry of a double takes the first one's image as written.
  bool read = false;
  tev_status st = tev::modify(asic, reg::FrwRewriteIndexMappingTable, {.entry = index}, img.w,
                              on_fail::or_all, [&](u32* w) -> tev_status {
                                read = true;
                                return tev::encode(asic, e, kRiFirst, std::size(kRiFirst), w);
                              });
  if (!read) return st;
  if (is_double) {
    const tev::field_value v[] = {{fld::FrwRewriteIndexMappingTable_rii, u32{0}},
                                  {fld::FrwRewriteIndexMappingTable_l3IfLeIndex, e->le_index_2},
                                  {fld::FrwRewriteIndexMappingTable_rewriteDataIndexes, e->data_indexes[1]},
                                  {fld::FrwRewriteIndexMappingTable_dataIndexMode, e->data_index_mode}};
    st |= tev::fields_set(asic, v, img.w);
    st |= tev::reg_write(asic, reg::FrwRewriteIndexMappingTable, {.entry = second}, img.w);
  }
  if (with_port_le) st |= port_le_write(asic, index, e->le_index_2);
  return st;
}
tev_status tev_rrm_clear_asic_ri_table_entry(u32 asic, u32, u32 is_double, u32 with_port_le, u32 index) {
  if (tev_status st = ri_checks(asic, is_double, index)) return st;
  if (tev_status st = rm::one_entry(index)) return st;
  u32 second = 0;
  if (is_double)
    if (tev_status st = second_entry(index, &second)) return st;
  tev_status st = tev::reg_write(asic, reg::FrwRewriteIndexMappingTable, {.entry = index}, tev::zero_image.w);
  if (is_double)
    st |= tev::reg_write(asic, reg::FrwRewriteIndexMappingTable, {.entry = second}, tev::zero_image.w);
  if (with_port_le) st |= port_le_write(asic, index, 0);
  return st;
}
// A failed read writes nothing (the kit's read-modify-write).
tev_status tev_rrm_update_ri_table_rii(u32 asic, u32, u32 index, u32 rii) {
  const tev::field_value v[] = {{fld::FrwRewriteIndexMappingTable_rii, rii}};
  return tev::modify(asic, reg::FrwRewriteIndexMappingTable, {.entry = index}, v, on_fail::or_all);
}

// The 76-bit value as 32 + 6 + 32 + 6 bits; a field may cross from one word
// into the next, from the first half into the second too.
tev_status tev_rrm_asic_get_bits(const u32* bits, u32 start, u32 width, u32* out) {
  if (tev_status st = bits_check(bits, start, width)) return st;
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  u32 v = 0;
  for (u32 i = 0; i < width; ++i) {
    u32 w = 0, b = 0;
    place_of(start + i, &w, &b);
    v |= ((bits[w] >> b) & 1) << i;
  }
  *out = v;
  return ERR_ASIC_SW_OK;
}
// ORs the value's low width bits in: bits already set stay set.
tev_status tev_rrm_asic_set_bits(u32* bits, u32 start, u32 width, u32 value) {
  if (tev_status st = bits_check(bits, start, width)) return st;
  for (u32 i = 0; i < width; ++i) {
    u32 w = 0, b = 0;
    place_of(start + i, &w, &b);
    bits[w] |= ((value >> i) & 1) << b;
  }
  return ERR_ASIC_SW_OK;
}

tev_status tev_rrm_asic_set_ri_port_le_index_mapping(u32 asic, u32, u32 index, u16 le_index) {
  return tev::field_write(asic, fld::FrwPortLeMappingTable_leIndex, {.entry = index & kPortLeMask}, le_index);
}
tev_status tev_rrm_asic_set_ri_skip_id_mapping(u32 asic, u32, u32 index, u16 sidi) {
  return tev::field_write(asic, fld::FrwSkipIdIndexMappingTable_mappedSidi, {.entry = index & kSkipIdMask},
                          sidi);
}
tev_status tev_rrm_asic_set_vlan_translation_table(u32 asic, u32, u32 index, u16 mvid) {
  if (!rm::asic_known(asic)) return ERR_ASIC_SW_FIELD_INVALID;
  if (tev_status st = rm::one_entry(index)) return st;
  return tev::field_write(asic, fld::FrwVlanTranslationTable_mvid, {.entry = index}, mvid);
}

tev_status tev_rrm_asic_set_ri_index_ranges(u32 asic, u32, u32 port_le_start, u32 port_le_end, u32 skip_start,
                                            u32 skip_end) {
  const tev::field_value v[] = {
      {fld::FrwRewriteIndexRange_skipIdEnd, skip_end >> kSkipIdShift},
      {fld::FrwRewriteIndexRange_skipIdStart, skip_start >> kSkipIdShift},
      {fld::FrwRewriteIndexRange_portLeMappingEnd, port_le_end >> kPortLeShift},
      {fld::FrwRewriteIndexRange_portLeMappingStart, port_le_start >> kPortLeShift}};
  return tev::write_from_zero(asic, reg::FrwRewriteIndexRange, {}, v, on_fail::or_all);
}
// The ends come back as the last rewrite index of their block.
tev_status tev_rrm_asic_get_ri_index_ranges(u32 asic, u32, u32* port_le_start, u32* port_le_end,
                                            u32* skip_start, u32* skip_end) {
  if (!port_le_start || !port_le_end || !skip_start || !skip_end) return ERR_ASIC_SW_NULL_PARAM;
  tev::image_of<reg::FrwRewriteIndexRange> img;
  tev_status st = tev::reg_read(asic, reg::FrwRewriteIndexRange, {}, img.w);
  if (st != ERR_ASIC_SW_OK) img.clear();
  u32 ps = 0, pe = 0, ss = 0, se = 0;
  st |= tev::field_get(asic, fld::FrwRewriteIndexRange_portLeMappingStart, img.w, &ps) |
        tev::field_get(asic, fld::FrwRewriteIndexRange_portLeMappingEnd, img.w, &pe) |
        tev::field_get(asic, fld::FrwRewriteIndexRange_skipIdStart, img.w, &ss) |
        tev::field_get(asic, fld::FrwRewriteIndexRange_skipIdEnd, img.w, &se);
  *port_le_start = ps << kPortLeShift;
  *port_le_end = (pe << kPortLeShift) | kPortLeMask;
  *skip_start = ss << kSkipIdShift;
  *skip_end = (se << kSkipIdShift) | kSkipIdMask;
  return st;
}

// Every VLAN translated to itself, the invalid destination VLAN, the ranges,
// then the port-LE mapping of the range cleared; the first failing step ends
// it (the invalid-VLAN write only adds its status). A range wider than the
// port-LE table clears each entry once rather than going round it again.
tev_status tev_rrm_asic_init(u32 asic, u32 core, u32 port_le_start, u32 port_le_end, u32 skip_start,
                             u32 skip_end, u32 num_vlans, u32 invalid_dest_vlan) {
  for (u32 i = 0; i < num_vlans; ++i)
    if (tev_status st = tev_rrm_asic_set_vlan_translation_table(asic, core, i, static_cast<u16>(i)))
      return st;
  tev_status st = tev::field_write(asic, fld::FrwInvalidDestVlan_mvid, {}, invalid_dest_vlan);
  if (tev_status r =
          tev_rrm_asic_set_ri_index_ranges(asic, core, port_le_start, port_le_end, skip_start, skip_end))
    return st | r;
  const u32 clears = std::min(port_le_end > port_le_start ? port_le_end - port_le_start : 0, kPortLeMask + 1);
  for (u32 i = port_le_start; i - port_le_start < clears; ++i)
    if (tev_status r = tev_rrm_asic_set_ri_port_le_index_mapping(asic, core, i, 0)) return st | r;
  return st;
}

}  // extern "C"
