// Geometry, name and utility queries over the variant's register database.
#include <algorithm>

#include "kel_internal.h"

using namespace kel;

namespace {

// Register queries answer 0x10 for a bad or absent id and 1 for a null result.
template <typename T, typename Get>
tev_status reg_query(u16 reg_id, T* out, Get&& get) {
  // The null output is refused before the lookup, so the getter only runs on a found descriptor
  // and the output is never written on failure.
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  const reg_desc* r = lookup(reg_id);
  if (!r) return ERR_ASIC_SW_REG_INVALID;
  *out = get(r);
  return ERR_ASIC_SW_OK;
}

// Name queries tell an id out of range (0x4) from an absent one (0x10).
tev_status named_lookup(u16 reg_id, const reg_desc** out) {
  // The range check comes before indexing reg_list, so only in-range ids read the array; an
  // in-range slot may still be empty, which answers 0x10.
  if (!reg_id_in_range(reg_id)) return ERR_ASIC_SW_INVALID_PARAM;
  *out = reg_list[reg_id];
  return *out ? ERR_ASIC_SW_OK : ERR_ASIC_SW_REG_INVALID;
}

// The TCAM lookup memories and the MAB register that splits each into banks.
struct tcam_bank_row {
  u16 cam;
  u16 mab;
};
// Only registers listed as a cam here answer asic_get_tqd_resource_mab_size; any other id is
// refused there.
constexpr tcam_bank_row kTcamBanks[] = {
    {reg::TaqCam, reg::TaqMab},
    {reg::TfqCam, reg::TfqMab},
    {reg::TlqCam, reg::TlqMab},
    {reg::TsqCam, reg::TsqMab},
};

// Position of the register in the ascending memory-hole list, or the list
// length when it is not listed.
u32 hole_list_position(u16 reg_id) {
  // Binary search over reg_exc_list, which must be ascending, with hi exclusive. Example: for the
  // list {3, 7, 9}, id 8 goes mid 1 (7 < 8, lo 2), then mid 2 (9 > 8, hi 2), and returns 3, the
  // length.
  u16 lo = 0, hi = static_cast<u16>(reg_exc_list_len);
  while (lo < hi) {
    const u16 mid = static_cast<u16>((lo + hi) / 2);
    if (reg_exc_list[mid] == reg_id) return mid;
    if (reg_exc_list[mid] < reg_id)
      lo = static_cast<u16>(mid + 1);
    else
      hi = mid;
  }
  return reg_exc_list_len;
}

// pos is written even when the register is not listed; it then equals the list length.
bool hole_listed(u16 reg_id, u32* pos) {
  *pos = hole_list_position(reg_id);
  return *pos < reg_exc_list_len;
}

}  // namespace

extern "C" {

tev_status asic_get_reg_num_entries(u32, u16 reg_id, u32* n) {
  return reg_query(reg_id, n, [](const reg_desc* r) { return r->numEntries; });
}

tev_status asic_get_tla_num_inst(u32, u16 reg_id, u16* n) {
  return reg_query(reg_id, n, [](const reg_desc* r) { return static_cast<u16>(r->numTlas); });
}

tev_status asic_get_reg_num_inst(u32, u16 reg_id, u16* n) {
  return reg_query(reg_id, n, [](const reg_desc* r) { return r->numInst; });
}

tev_status asic_reg_get_num_cores(u32, u16 reg_id, u8* n) {
  return reg_query(reg_id, n, [](const reg_desc* r) { return group_cores(r); });
}

// Answers group 0's core count whatever the register, and reports success even when n is null.
tev_status asic_get_num_cores(u32, u8* n) {
  if (n) *n = static_cast<u8>(asic_groups[0].numCores);
  return ERR_ASIC_SW_OK;
}

// Unknown registers answer 0, so the byte total in asic_resource_get_total_size comes out 0 for
// them.
u32 asic_reg_get_size(u32, u16 reg_id) {
  const reg_desc* r = lookup(reg_id);
  return r ? r->entryInc : 0;
}

tev_status asic_reg_get_reg_name(u32, u16 reg_id, const char** name) {
  if (!name) return ERR_ASIC_SW_NULL_PARAM;
  const reg_desc* r = nullptr;
  if (tev_status st = named_lookup(reg_id, &r)) return st;
  *name = r->name;
  return ERR_ASIC_SW_OK;
}

tev_status asic_reg_get_num_fields(u32, u16 reg_id, u32* n) {
  if (!n) return ERR_ASIC_SW_NULL_PARAM;
  const reg_desc* r = nullptr;
  if (tev_status st = named_lookup(reg_id, &r)) return st;
  *n = r->numFields;
  return ERR_ASIC_SW_OK;
}

// The field is fetched by position, and its id must also match field_id; the two must name the
// same field.
tev_status asic_reg_field_get_size(u32, u16 reg_id, u16 field_index, u32 field_id, u8* width) {
  if (!width) return ERR_ASIC_SW_NULL_PARAM;
  const reg_desc* r = lookup(reg_id);
  if (!r || !r->fields) return ERR_ASIC_SW_REG_INVALID;
  const field_desc* f = field_at(reg_id, r, field_index);
  if (!f || f->id != field_id) return ERR_ASIC_SW_FIELD_INVALID;
  *width = f->width;
  return ERR_ASIC_SW_OK;
}

// Unlike the name queries, an out-of-range id answers REG_INVALID here, and a missing or
// mismatched field answers INVALID_PARAM.
tev_status asic_get_field_offset(u32, u16 reg_id, u32 field_id, u16 field_index, u32* word) {
  if (!word) return ERR_ASIC_SW_NULL_PARAM;
  if (!reg_id_in_range(reg_id)) return ERR_ASIC_SW_REG_INVALID;
  const reg_desc* r = reg_list[reg_id];
  const field_desc* f = r ? field_at(reg_id, r, field_index) : nullptr;
  if (!f || f->id != field_id) return ERR_ASIC_SW_INVALID_PARAM;
  *word = f->word_offset;
  return ERR_ASIC_SW_OK;
}

tev_status asic_get_field_enum(u32, u32 bit, u16 reg_id, u32* field_id) {
  if (!field_id) return ERR_ASIC_SW_NULL_PARAM;
  const reg_desc* r = lookup(reg_id);
  if (!r) return ERR_ASIC_SW_REG_INVALID;
  if (!r->fields) return ERR_ASIC_SW_FIELD_INVALID;
  u32 seen = 0;
  // Only non-filler fields count toward numFields, so the walk steps over filler entries between
  // them. The first field whose bits [sbp, sbp+width) hold the bit wins; for example, sbp 4 and
  // width 3 cover bits 4 to 6.
  for (const field_desc* f = r->fields; seen < r->numFields; ++f) {
    if (f->id == FIELD_ID_FILLER) continue;
    ++seen;
    if (f->sbp <= bit && bit < static_cast<u32>(f->sbp) + f->width) {
      *field_id = f->id;
      return ERR_ASIC_SW_OK;
    }
  }
  return ERR_ASIC_SW_FIELD_INVALID;
}

tev_status asic_get_reg_field_name(u32 field_id, const char** name) {
  if (!name) return ERR_ASIC_SW_NULL_PARAM;
  if (field_id < 1 || field_id >= FIELD_ID_FILLER) return ERR_ASIC_SW_INVALID_PARAM;
  *name = field_list_debug[field_id];
  return ERR_ASIC_SW_OK;
}

tev_status asic_resource_get_total_entries(u32 asic, u16 reg_id, u32* entries) {
  if (!entries) return ERR_ASIC_SW_NULL_PARAM;
  u32 n = 0;
  u16 tlas = 0, inst = 0;
  u8 cores = 0;
  // All four queries run and their statuses are OR-ed, so any failure gives a nonzero result. A
  // failed query leaves its output 0 and makes the product 0. Example: 512 entries × 2 instances ×
  // 1 TLA × 2 cores = 2048.
  tev_status st = asic_get_reg_num_entries(asic, reg_id, &n) | asic_get_reg_num_inst(asic, reg_id, &inst) |
                  asic_get_tla_num_inst(asic, reg_id, &tlas) | asic_reg_get_num_cores(asic, reg_id, &cores);
  *entries = n * inst * tlas * cores;
  return st;
}

tev_status asic_resource_get_total_size(u32 asic, u16 reg_id, u32* bytes) {
  if (!bytes) return ERR_ASIC_SW_NULL_PARAM;
  u32 entries = 0;
  tev_status st = asic_resource_get_total_entries(asic, reg_id, &entries);
  *bytes = entries * asic_reg_get_size(asic, reg_id);
  return st;
}

tev_status asic_get_tqd_resource_mab_size(u32, u16 reg_id, u32* n) {
  if (!n) return ERR_ASIC_SW_NULL_PARAM;
  for (const auto& row : kTcamBanks) {
    if (row.cam != reg_id) continue;
    const reg_desc* cam = lookup(row.cam);
    const reg_desc* mab = lookup(row.mab);
    // A zero MAB count would divide by zero. Example: 2048 cam entries over 4 MAB entries gives
    // 512 per bank.
    if (!cam || !mab || mab->numEntries == 0) return ERR_ASIC_SW_REG_INVALID;
    *n = cam->numEntries / mab->numEntries;
    return ERR_ASIC_SW_OK;
  }
  return ERR_ASIC_SW_INVALID_PARAM;
}

u32 asic_zemra_get_exc_list_size(void) { return reg_exc_list_len; }

u32 asic_is_mem_hole(u16 reg_id, u32 index) {
  u32 pos;
  if (!hole_listed(reg_id, &pos)) return 0;
  const reg_idx_rec& first = reg_idx_list[pos][0];
  // Only the first hole record's range [a, b] is tested.
  return (first.a <= index && index <= first.b) ? 1 : 0;
}

tev_status asic_adjust_index(u32, u16 reg_id, u32 index, u32* adjusted) {
  if (!adjusted) return ERR_ASIC_SW_NULL_PARAM;
  u32 pos;
  if (!hole_listed(reg_id, &pos)) {
    *adjusted = index;
    return ERR_ASIC_SW_UNSUPPORTED_FEATURE;
  }
  // The records end at one with a and b both 0. Each holds the logical index up to c; earlier rows
  // carry the physical base b and the logical base c. Example: with rec0 {c 99, b 120} and rec1 {c
  // 199}, index 150 becomes 120 + 150 − 99 = 171. Past every record, the answer is one beyond the
  // last physical base, with OUT_OF_BOUND.
  u32 physical = 0, logical = 0;
  for (const reg_idx_rec* rec = reg_idx_list[pos]; rec->a != 0 || rec->b != 0; ++rec) {
    if (static_cast<s32>(logical) <= static_cast<s32>(index) &&
        static_cast<s32>(index) <= static_cast<s32>(rec->c)) {
      *adjusted = physical + index - logical;
      return ERR_ASIC_SW_OK;
    }
    physical = rec->b;
    logical = rec->c;
  }
  *adjusted = physical + 1;
  return ERR_ASIC_SW_PARAM_OUT_OF_BOUND;
}

tev_status asic_get_reg_num_entries_exc(u32, u16 reg_id, u32* n) {
  if (!n) return ERR_ASIC_SW_NULL_PARAM;
  u32 pos;
  if (!hole_listed(reg_id, &pos)) {
    *n = 0;
    return ERR_ASIC_SW_UNSUPPORTED_FEATURE;
  }
  *n = reg_exc_list_size[pos];
  return ERR_ASIC_SW_OK;
}

tev_status asic_get_adj_tqd_resource_mab_size(u32 asic, u16 reg_id, u32* n) {
  if (!n) return ERR_ASIC_SW_NULL_PARAM;
  u32 pos;
  if (!hole_listed(reg_id, &pos)) {
    *n = 0;
    return ERR_ASIC_SW_UNSUPPORTED_FEATURE;
  }
  u32 m = 0;
  // m stays 0 when the register is not a listed cam, which makes the minimum 0. An all-ones limit
  // answers 0. Example: limit 255 with m 512 gives 256.
  asic_get_tqd_resource_mab_size(asic, reg_id, &m);
  const u32 limit = reg_idx_list[pos][0].c;
  *n = limit == 0xFFFFFFFFu ? 0 : std::min(limit + 1, m);
  return ERR_ASIC_SW_OK;
}

// A zero word has no set bit: answer 0 and leave it unchanged.
u8 asic_find_next_bit_pos32(u32* word) {
  if (!word || *word == 0) return 0;
  // The lowest set bit is reported 1-based, so 0 can mean none, and is then cleared so that
  // repeated calls walk the bits upward. Example: 0b1100 answers 3 and leaves 0b1000.
  const u8 pos = static_cast<u8>(__builtin_ctz(*word));
  *word &= *word - 1;
  return static_cast<u8>(pos + 1);
}

u8 asic_find_next_bit_pos64(u64* word) {
  if (!word || *word == 0) return 0;
  const u8 pos = static_cast<u8>(__builtin_ctzll(*word));
  *word &= *word - 1;
  return static_cast<u8>(pos + 1);
}

// Ignores every argument and only zeroes the result.
tev_status asic_reg_correct(u32, u32, u32, u32, u32, u32, u32, u32* result) {
  if (result) *result = 0;
  return ERR_ASIC_SW_OK;
}

// Prints only while kel_print_enabled is set, answering printf's character count, and 0 otherwise.
int asic_test_read(void) { return kel_print_enabled ? printf("\n ASIC Read test Unsupported!") : 0; }

int asic_test_write(void) { return kel_print_enabled ? printf("\n ASIC Write test Unsupported!") : 0; }

}  // extern "C"
