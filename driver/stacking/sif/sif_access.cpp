// The accessor form of the stack interface operations (see sif_access.h).
#include "sif_access.h"

#include <algorithm>

namespace tev::sif {

namespace {

// Returns the first row whose field index matches and whose flag allows the requested mode, or
// null; a row with the right index but only the other mode is passed over.
const table_field* find(field_table table, u32 index, bool write) {
  const auto row = std::find_if(table.begin(), table.end(), [&](const table_field& t) {
    return t.f.index == index && (write ? t.write : t.read);
  });
  return row == table.end() ? nullptr : &*row;
}

}  // namespace

tev_status table_access(field_table table, u32 asic, u32 entry, u32 index, u32* value, u32 write) {
  if (!value) return kFailed;
  const tev::at c{.entry = entry};
  if (!write) {
    const table_field* t = find(table, index, false);
    if (!t) return ERR_ASIC_SW_INVALID_PARAM;
    return tev::any_failure_is_2(tev::field_read(asic, t->f, c, value));
  }
  // The register to read comes from the first row, so an empty table has no register and is
  // refused before any access.
  if (table.empty()) return ERR_ASIC_SW_INVALID_PARAM;
  // The image goes back even when the store was refused: the register keeps its content.
  const table_field* t = find(table, index, true);
  // The after_read pair refuses a missing row with ERR_ASIC_SW_INVALID_PARAM only after the
  // register has been read.
  const tev::first_read rules{.policy = tev::on_fail::or_all,
                              .fold = tev::any_failure_is_2,
                              .after_read = {t != nullptr, ERR_ASIC_SW_INVALID_PARAM}};
  return tev::read_first(asic, table.front().f.reg, t ? t->f : kel_field_ref{}, c, value, write, rules);
}

tev_status register_access(u32 asic, u16 reg_id, u32 entry, u32* value, u32 write) {
  if (!value) return kFailed;
  const tev::at c{.entry = entry};
  if (write) {
    // Only writes check the wildcard; a read passes the entry on unchanged.
    if (entry >= tev::kAllEntries) return kFailed;
    return tev::any_failure_is_2(tev::first_word_write(asic, reg_id, c, *value));
  }
  return tev::any_failure_is_2(tev::first_word_read(asic, reg_id, c, value));
}

tev_status two_word_field(u32 asic, const kel_field_ref& f, const tev::at& c, u32 value[2], u32 write) {
  // The low word takes bits 0 to 31 and the high word the bits above, so {0x1, 0x2} is written as
  // 0x0000000200000001. value is not checked for null here; the callers check it.
  if (write) return tev::field_write(asic, f, c, u64{value[1]} << 32 | value[0]);
  u64 v = 0;
  if (tev_status st = tev::field_read(asic, f, c, &v)) return st;
  value[0] = static_cast<u32>(v);
  value[1] = static_cast<u32>(v >> 32);
  return ERR_ASIC_SW_OK;
}

}  // namespace tev::sif
