// What the security-engine block gives the variants' own sources: the
// per-SA flag words that a variant's service setter writes like the common
// one. A variant includes this header only; the block's inside (the table
// writers, the word-buffer forms, the flex-field selects) stays in
// sec_internal.h.
#pragma once
#include "regdb_families.h"
#include "tev_api.h"
#include "tev_kit.h"

namespace sec {

// The GCM and CAPWAP-flow flags: one per SA, sixteen to an entry.
inline constexpr u32 kFlagsPerEntry = 16;

// The SA's GCM flag set or cleared in its word: the word is read and written
// back; a failed read leaves it unwritten. The OR of the read and the write.
inline tev_status gcm_flag(u32 asic, const sec_service_config& c) {
  const tev::field_value flag[] = {
      {fld::SecSAGcmTable_SAGcmFlagN[c.sa % kFlagsPerEntry], static_cast<u8>(c.gcm != 0)}};
  return tev::modify(asic, reg::SecSAGcmTable, {.entry = c.sa / kFlagsPerEntry}, flag, tev::on_fail::or_all);
}

}  // namespace sec
