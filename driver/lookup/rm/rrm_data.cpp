// Rewrite data of the replication resource manager: the twelve rewrite data
// tables of the forwarding block seen a byte at a time, the egress mini
// rewrite data built from the host's byte items, and the VLAN translation
// hash entries.
#include <cstring>

#include "regdb_families.h"
#include "rm_internal.h"

namespace {

constexpr u32 kDataTables = 12;
constexpr u32 kWordBytes = 8;
// Mode 1 moves a run of bytes; any other mode one byte.
constexpr u32 kRunMode = 1;

// Byte p of a data word is bits 63 - 8p .. 56 - 8p: byte 0 is the most
// significant (the order the rewrite engine reads the word in).
struct word_bytes {
  u8 b[kWordBytes];
};
word_bytes bytes_of(u64 v) {
  word_bytes w{};
  for (u32 p = 0; p < kWordBytes; ++p) w.b[p] = static_cast<u8>(v >> (8 * (kWordBytes - 1 - p)));
  return w;
}
u64 word_of(const word_bytes& w) {
  u64 v = 0;
  for (u32 p = 0; p < kWordBytes; ++p) v = v << 8 | w.b[p];
  return v;
}

// The bytes a data-table access touches: [first, first + count) within the word.
struct byte_run {
  u32 first;
  u32 count;
};
// A run past the eight bytes of the word is refused rather than copied past it.
tev_status run_of(u32 byte_offset, u32 length, u32 mode, byte_run* run) {
  const u64 count = mode == kRunMode ? length : 1;
  if (u64{byte_offset} + count > kWordBytes) return ERR_ASIC_SW_PARAM_OUT_OF_BOUND;
  *run = {byte_offset, static_cast<u32>(count)};
  return ERR_ASIC_SW_OK;
}

tev_status data_checks(u32 table, const void* data) {
  if (!data) return ERR_ASIC_SW_NULL_PARAM;
  if (table >= kDataTables) return ERR_ASIC_SW_FIELD_INVALID;
  return ERR_ASIC_SW_OK;
}
const kel_field_ref kDataWord[kDataTables] = {
    fld::FrwRewriteData0Table_rewriteDataWord,  fld::FrwRewriteData1Table_rewriteDataWord,
    fld::FrwRewriteData2Table_rewriteDataWord,  fld::FrwRewriteData3Table_rewriteDataWord,
    fld::FrwRewriteData4Table_rewriteDataWord,  fld::FrwRewriteData5Table_rewriteDataWord,
    fld::FrwRewriteData6Table_rewriteDataWord,  fld::FrwRewriteData7Table_rewriteDataWord,
    fld::FrwRewriteData8Table_rewriteDataWord,  fld::FrwRewriteData9Table_rewriteDataWord,
    fld::FrwRewriteData10Table_rewriteDataWord, fld::FrwRewriteData11Table_rewriteDataWord};
const kel_field_ref& data_field(u32 table) { return kDataWord[table]; }

// Mini rewrite data: the index of the first word, the block of each type,
// and where the second word lies.
constexpr u16 kMiniBlockBase[4] = {0, 1024, 2048, 3072};
constexpr u32 kMiniSecondWord = 2048;
constexpr u32 kNoMiniIndex = 0xFFFFFFFF;
// Item kinds that pick a word: 0..7 the first, 16..23 the second.
constexpr u8 kKindWordMask = 0xF8;
constexpr u8 kFirstWordKinds = 0;
constexpr u8 kSecondWordKinds = 16;

rrm_mini_rewrite_item item_at(const rrm_mini_rewrite_request* r, u32 i) {
  const u8* p = reinterpret_cast<const u8*>(r) + RRM_MINI_ITEM_FIRST + RRM_MINI_ITEM_SIZE * i;
  return {p[0], p[1], p[2]};
}
void set_item_value(rrm_mini_rewrite_request* r, u32 i, u8 value) {
  reinterpret_cast<u8*>(
      r)[RRM_MINI_ITEM_FIRST + RRM_MINI_ITEM_SIZE * i + offsetof(rrm_mini_rewrite_item, value)] = value;
}

// The two entries of a request; neither may land on the every-entry number.
tev_status mini_entries(u32 asic, const rrm_mini_rewrite_request* r, u32* first, u32* second) {
  if (!rm::asic_known(asic)) return ERR_ASIC_SW_PARAM_OUT_OF_BOUND;
  if (!r) return ERR_ASIC_SW_NULL_PARAM;
  *first = tev_rrm_asic_get_minirewrite_data_table_index(r->base, r->type, r->offset);
  if (*first == kNoMiniIndex) return ERR_ASIC_SW_PARAM_OUT_OF_BOUND;
  *second = *first + kMiniSecondWord;
  if (tev_status st = rm::one_entry(*first) | rm::one_entry(*second)) return st;
  return ERR_ASIC_SW_OK;
}
// ORs the values of the items of one word's kinds into its bytes.
tev_status build_word(const rrm_mini_rewrite_request* r, u8 kinds, u64* out) {
  word_bytes w{};
  for (u32 i = 0; i < r->count; ++i) {
    const rrm_mini_rewrite_item it = item_at(r, i);
    if ((it.kind & kKindWordMask) != kinds) continue;
    if (it.position >= kWordBytes) return ERR_ASIC_SW_FIELD_INVALID;
    w.b[it.position] |= it.value;
  }
  *out = word_of(w);
  return ERR_ASIC_SW_OK;
}
tev_status spread_word(rrm_mini_rewrite_request* r, u8 kinds, u64 v) {
  const word_bytes w = bytes_of(v);
  for (u32 i = 0; i < r->count; ++i) {
    const rrm_mini_rewrite_item it = item_at(r, i);
    if ((it.kind & kKindWordMask) != kinds) continue;
    if (it.position >= kWordBytes) return ERR_ASIC_SW_FIELD_INVALID;
    set_item_value(r, i, w.b[it.position]);
  }
  return ERR_ASIC_SW_OK;
}

// A VLAN translation hash entry: bucket as instance, way as entry; neither a wildcard.
tev_status hash_place(u32 bucket, u32 way, tev::at* c) {
  const u32 inst = bucket & 0xFFFF;
  if (inst >= tev::kAllInst) return ERR_ASIC_SW_PARAM_OUT_OF_BOUND;
  if (tev_status st = rm::one_entry(way)) return st;
  *c = {.inst = static_cast<u16>(inst), .entry = way};
  return ERR_ASIC_SW_OK;
}
constexpr u32 kKeyFieldBits = 12;
constexpr u32 kKeyFieldMask = 0xFFF;

}  // namespace

extern "C" {

// The copy is made even when the read failed (zeros then).
tev_status tev_rrm_read_asic_core_data_table(u32 asic, u32, u32 table, u32 byte_offset, u32 entry, u32 length,
                                             u32 mode, u8* data) {
  if (tev_status st = data_checks(table, data)) return st;
  byte_run run{};
  if (tev_status st = run_of(byte_offset, length, mode, &run)) return st;
  u64 v = 0;
  const tev_status st = tev::field_read_in_table(asic, data_field(table), {.entry = entry}, &v);
  const word_bytes w = bytes_of(v);
  std::memcpy(data, w.b + run.first, run.count);
  return st;
}
// A read-modify-write of the whole word; a failed read writes nothing.
tev_status tev_rrm_write_asic_core_data_table(u32 asic, u32, u32 table, u32 byte_offset, u32 entry,
                                              u32 length, u32 mode, const u8* data) {
  if (tev_status st = data_checks(table, data)) return st;
  byte_run run{};
  if (tev_status st = run_of(byte_offset, length, mode, &run)) return st;
  return tev::modify(
      asic, data_field(table), {.entry = entry},
      [&](u64 v) {
        word_bytes w = bytes_of(v);
        std::memcpy(w.b + run.first, data, run.count);
        return word_of(w);
      },
      tev::entry_check::in_table);
}

// No entry (all ones) for a type past the four blocks.
u32 tev_rrm_asic_get_minirewrite_data_table_index(u16 base, u8 type, u16 offset) {
  if (type >= std::size(kMiniBlockBase)) return kNoMiniIndex;
  return (u32{base} + offset + kMiniBlockBase[type]) & 0xFFFF;
}
// The first word is written before the second one's items are looked at.
tev_status tev_rrm_asic_set_mini_rewrite_data(u32 asic, u32, const rrm_mini_rewrite_request* req) {
  u32 first = 0, second = 0;
  if (tev_status st = mini_entries(asic, req, &first, &second)) return st;
  u64 v = 0;
  if (tev_status st = build_word(req, kFirstWordKinds, &v)) return st;
  tev_status st = tev::field_write(asic, fld::EgrMiniRewriteDataTable_data, {.entry = first}, v);
  if (tev_status bad = build_word(req, kSecondWordKinds, &v)) return bad;
  return st | tev::field_write(asic, fld::EgrMiniRewriteDataTable_data, {.entry = second}, v);
}
tev_status tev_rrm_asic_get_mini_rewrite_data(u32 asic, u32, rrm_mini_rewrite_request* req) {
  u32 first = 0, second = 0;
  if (tev_status st = mini_entries(asic, req, &first, &second)) return st;
  u64 v = 0;
  if (tev_status st = tev::field_read_in_table(asic, fld::EgrMiniRewriteDataTable_data, {.entry = first}, &v))
    return st;
  if (tev_status st = spread_word(req, kFirstWordKinds, v)) return st;
  if (tev_status st =
          tev::field_read_in_table(asic, fld::EgrMiniRewriteDataTable_data, {.entry = second}, &v))
    return st;
  return spread_word(req, kSecondWordKinds, v);
}

// Translation only: the translated MVID alone. Else the entry is read; a
// read fills the record, a write changes the three fields (fexHit kept) and
// is not made after a failed read.
tev_status tev_rrm_asic_vlan_trans_hash_table_access(u32 asic, u32, u32, u32, u32 bucket, u32 way,
                                                     rrm_vlan_trans_hash_entry* e, u32 write,
                                                     u32 translation_only) {
  if (!e) return ERR_ASIC_SW_NULL_PARAM;
  tev::at c{};
  if (tev_status st = hash_place(bucket, way, &c)) return st;
  if (write && translation_only)
    return tev::field_write(asic, fld::FrwVlanTransHashTable_hashTransMVID, c, e->translated_mvid);
  if (write) {
    const tev::field_value v[] = {
        {fld::FrwVlanTransHashTable_hashTransMVID, e->translated_mvid},
        {fld::FrwVlanTransHashTable_mvid, e->key[0] & kKeyFieldMask},
        {fld::FrwVlanTransHashTable_gpn, (e->key[0] >> kKeyFieldBits) & kKeyFieldMask}};
    return tev::modify(asic, reg::FrwVlanTransHashTable, c, v, tev::on_fail::or_all);
  }
  tev::image_of<reg::FrwVlanTransHashTable> img;
  tev_status st = tev::reg_read(asic, reg::FrwVlanTransHashTable, c, img.w);
  if (st != ERR_ASIC_SW_OK) img.clear();
  u32 gpn = 0, mvid = 0;
  st |= tev::field_get(asic, fld::FrwVlanTransHashTable_hashTransMVID, img.w, &e->translated_mvid) |
        tev::field_get(asic, fld::FrwVlanTransHashTable_gpn, img.w, &gpn) |
        tev::field_get(asic, fld::FrwVlanTransHashTable_mvid, img.w, &mvid);
  e->key[0] = gpn << kKeyFieldBits | mvid;
  return st;
}

}  // extern "C"
