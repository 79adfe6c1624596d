// The do-nothing tables every driver library exports. Each library references
// its own copy through hidden names, so two libraries loaded into one process
// never hand out each other's tables.
#include "ephy_common.h"

namespace {

template <size_t N, auto Slot>
constexpr auto do_nothing_slot() {
  using Fn = ephy::detail::slot_fn_t<Slot>*;
  if constexpr (N < EPHY_DO_NOTHING_SLOTS) {
    // Through the generic function type: one operation answers every slot.
    return reinterpret_cast<Fn>(reinterpret_cast<void (*)(void)>(&dev_ephy_do_nothing));
  } else {
    return Fn{nullptr};
  }
}

}  // namespace

extern "C" {

dev_ephy_status dev_ephy_do_nothing(void) { return EPHY_NOTHING_DONE; }
dev_ephy_status dev_macsec_do_nothing(void) { return EPHY_NOTHING_DONE; }

#define EPHY_DO_NOTHING_ENTRY_(index, name) .name = do_nothing_slot<index, &ephy_callin_table::name>(),
__attribute__((visibility("hidden"))) extern const ephy_callin_table ephy_local_do_nothing_callins;
const ephy_callin_table ephy_local_do_nothing_callins = {EPHY_CALLIN_SLOTS(EPHY_DO_NOTHING_ENTRY_)};
#undef EPHY_DO_NOTHING_ENTRY_
extern const ephy_callin_table ephy_do_nothing_callins
    __attribute__((alias("ephy_local_do_nothing_callins")));

#define EPHY_X4_(f) f, f, f, f
#define EPHY_X16_(f) EPHY_X4_(f), EPHY_X4_(f), EPHY_X4_(f), EPHY_X4_(f)
const ephy_ptp_callin_table ephy_ptp_do_nothing_callins = {{EPHY_X16_(dev_ephy_do_nothing)}};
const ephy_macsec_callin_table macsec_do_nothing_callins = {
    {EPHY_X16_(dev_macsec_do_nothing), EPHY_X16_(dev_macsec_do_nothing), EPHY_X16_(dev_macsec_do_nothing),
     EPHY_X16_(dev_macsec_do_nothing), EPHY_X4_(dev_macsec_do_nothing), dev_macsec_do_nothing}};
#undef EPHY_X16_
#undef EPHY_X4_
static_assert(sizeof(macsec_do_nothing_callins.slot) / sizeof(ephy_any_fn) == EPHY_MACSEC_CALLIN_COUNT);

}  // extern "C"

namespace ephy {
const ephy_callin_table* do_nothing_callins() { return &ephy_local_do_nothing_callins; }
}  // namespace ephy
