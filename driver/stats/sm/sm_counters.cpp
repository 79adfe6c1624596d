// Port and stack statistics counters: one reader and one width getter per row
// of include/tev/sm_counters.def. A reader adds the counter of a run of
// entries into the caller's 64-bit slots; it never clears them.
#include <iterator>

#include "tev_api.h"
#include "tev_kit.h"
#include "tev_variant.h"

namespace {

#define SM_COUNTER_MSGS(X) X(MSG_SDK, "SDK:")
VTLOG_MESSAGES(sm_counter_msgs, SM_COUNTER_MSGS)

// How a stack-interface reader walks its register: one entry per slot, or
// the register's single entry once per slot.
enum class sm_walk { each_entry, entry_zero };

// The network-port counters in counter-id order: row k is id k + 1, with its
// field in the split and in the unsplit memories.
struct nif_counter {
  kel_field_ref split;
  kel_field_ref unsplit;
};

enum nif_counter_row : u32 {
#define TEV_SM_NIF_COUNTER(reader, width, memory, unsplit_memory, field) row_##reader,
#define TEV_SM_SIF_COUNTER(reader, width, reg, field, walk)
#include "tev/sm_counters.def"
#undef TEV_SM_NIF_COUNTER
#undef TEV_SM_SIF_COUNTER
  kNifCounterRows
};

constexpr nif_counter kNifCounters[] = {
#define TEV_SM_NIF_COUNTER(reader, width, memory, unsplit_memory, field) \
  {fld::memory##_##field, fld::unsplit_memory##_##field},
#define TEV_SM_SIF_COUNTER(reader, width, reg, field, walk)
#include "tev/sm_counters.def"
#undef TEV_SM_NIF_COUNTER
#undef TEV_SM_SIF_COUNTER
};
static_assert(std::size(kNifCounters) == 95 && kNifCounterRows == 95);

// The unsplit memory keeps each field at its place in the field list.
constexpr bool same_field(const nif_counter& c) {
  return c.split.id == c.unsplit.id && c.split.index == c.unsplit.index;
}
static_assert([] {
  for (const nif_counter& c : kNifCounters)
    if (!same_field(c)) return false;
  return true;
}());

const kel_field_ref& nif_field(nif_counter_row row) {
  return tev_variant_unsplit_nif_stats ? kNifCounters[row].unsplit : kNifCounters[row].split;
}

// Adds the field of `count` entries, from `first` (or entry 0 each time),
// into out[0] to out[count - 1]. Once a read has failed nothing more is
// added, though the later reads are still made. An entry past the table is
// refused (0x8) without an access; as every later entry lies past it too, the
// walk ends there.
tev_status add_counters(u32 asic, const kel_field_ref& f, u32 count, u32 first, sm_walk walk, u64* out) {
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  u8 field_width = 0;
  (void)asic_reg_field_get_size(asic, f.reg, f.index, f.id, &field_width);
  u64 temp_cnt = 0;
  TEV_CHECK(sizeof(temp_cnt) >= (field_width / 8), sm_counter_msgs, MSG_SDK);
  if (first + count <= first) return ERR_ASIC_SW_OK;

  u32 entries = 0;
  if (tev_status st = asic_get_reg_num_entries(asic, f.reg, &entries)) return st;
  tev_status st = ERR_ASIC_SW_OK;
  for (u32 i = 0; i < count; ++i) {
    const u32 entry = walk == sm_walk::each_entry ? first + i : 0;
    if (entry >= entries) return st | ERR_ASIC_SW_PARAM_OUT_OF_BOUND;
    temp_cnt = 0;
    st |= tev::field_read(asic, f, {.entry = entry}, &temp_cnt);
    if (st == ERR_ASIC_SW_OK) out[i] += temp_cnt;
  }
  return st;
}

// The field's width in bits; 0 when the database cannot answer.
u32 counter_width(u32 asic, const kel_field_ref& f) {
  u8 width = 0;
  return asic_reg_field_get_size(asic, f.reg, f.index, f.id, &width) == ERR_ASIC_SW_OK ? width : 0;
}

}  // namespace

extern "C" {

#define TEV_SM_NIF_COUNTER(reader, width, memory, unsplit_memory, field)                        \
  tev_status reader(u32 asic, u32, u32, u32, u32 count, u32 entry, u64* out) {                  \
    return add_counters(asic, nif_field(row_##reader), count, entry, sm_walk::each_entry, out); \
  }                                                                                             \
  u32 width(u32 asic) { return counter_width(asic, nif_field(row_##reader)); }
#define TEV_SM_SIF_COUNTER(reader, width, reg, field, walk)                      \
  tev_status reader(u32 asic, u32, u32, u32 count, u64* out) {                   \
    return add_counters(asic, fld::reg##_##field, count, 0, sm_walk::walk, out); \
  }                                                                              \
  u32 width(u32 asic) { return counter_width(asic, fld::reg##_##field); }
#include "tev/sm_counters.def"
#undef TEV_SM_NIF_COUNTER
#undef TEV_SM_SIF_COUNTER

}  // extern "C"
