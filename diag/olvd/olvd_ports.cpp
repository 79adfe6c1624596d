// What the wyncote and mireth port tests share.
#include "olvd_ports.h"

#include "selva.h"

namespace olvd {

loopback_requests wyncote_requests = {tolv_fed_olvd_setup_proptree_loopback, tolv_fed_olvd_cleanup_proptree_loopback};
loopback_requests mireth_requests = {tolv_fed_olvd_setup_proptree_loopback_mireth,
                                     tolv_fed_olvd_cleanup_proptree_loopback_mireth};
u32 (*wyncote_loop_stats)(u32*, u32*, u32*, u64*, u64*, u64*, u64*, u32) = olvd_proptree_get_loop_stats;

u32 physical_slot(u64 if_id) {
  u8 slot = 0;
  fed_ifm_get_slot_from_iifid(if_id, &slot);
  return fed_oir_lib_get_pslot_from_vslot(slot);
}

bool tx_history::allocate_table(u8 slots, u8 ports, int* failed_row) {
  rows_ = static_cast<u64**>(__selva_calloc(slots, sizeof(u64*), "tx_bytes", SELVA_SITE));
  if (!rows_) return false;
  slots_ = slots;
  ports_ = ports;
  for (u8 i = 0; i < slots; ++i) {
    rows_[i] = static_cast<u64*>(__selva_calloc(ports, sizeof(u64), "tx_bytes", SELVA_SITE));
    if (!rows_[i]) {
      *failed_row = i;
      return false;
    }
  }
  return true;
}

u64* tx_history::at(u32 slot, u32 lpn) const {
  if (!rows_ || slot == 0 || slot > slots_ || lpn == 0 || lpn > ports_) return nullptr;
  u64* row = rows_[slot - 1];
  return row ? &row[lpn - 1] : nullptr;
}

void tx_history::reset() {
  if (rows_) {
    for (u8 i = 0; i < slots_; ++i)
      if (rows_[i]) __selva_free(rows_[i], SELVA_SITE);
    __selva_free(rows_, SELVA_SITE);
  }
  rows_ = nullptr;
  slots_ = ports_ = 0;
}

}  // namespace olvd
