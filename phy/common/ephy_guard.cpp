// The guard layer between the host and a chip's callin table: after warm_init
// the configuring callins answer 0 without reaching the chip until the next init.
#include <algorithm>
#include <iterator>
#include <tuple>

#include "ephy_common.h"

namespace {

// Slots that answer 0 while warm.
constexpr u32 kQuietWhileWarm[] = {2, 7, 8, 9, 10, 11, 16, 17, 19, 21, 23, 25, 29, 42, 50};
// set_feature ids that answer 0 while warm.
constexpr u32 kQuietFeaturesWhileWarm[] = {7, 22, 23, 24, 26, 27, 131};

constexpr bool quiet_while_warm(u32 slot) {
  return std::find(std::begin(kQuietWhileWarm), std::end(kQuietWhileWarm), slot) != std::end(kQuietWhileWarm);
}
bool quiet_feature_while_warm(u32 id) {
  return std::find(std::begin(kQuietFeaturesWhileWarm), std::end(kQuietFeaturesWhileWarm), id) !=
         std::end(kQuietFeaturesWhileWarm);
}

template <u32 N, auto Slot, typename Fn = ephy::detail::slot_fn_t<Slot>>
struct Guard;

template <u32 N, auto Slot, typename... A>
struct Guard<N, Slot, dev_ephy_status(dev_ephy_obj*, A...)> {
  static dev_ephy_status chip(dev_ephy_obj* obj, A... args) {
    return (obj->chip_callins->*Slot)(obj, args...);
  }

  static dev_ephy_status op(dev_ephy_obj* obj, A... args) {
    if constexpr (N == 0) {  // init leaves the warm state, whatever the chip answers
      obj->warm_init_done = 0;
      return chip(obj, args...);
    } else if constexpr (N == 51) {  // warm_init enters it, whatever the chip answers
      dev_ephy_status status = chip(obj, args...);
      obj->warm_init_done = 1;
      return status;
    } else if constexpr (N == 6) {
      if (obj->warm_init_done && quiet_feature_while_warm(std::get<0>(std::tuple<A...>(args...))))
        return EPHY_OK;
      return chip(obj, args...);
    } else if constexpr (quiet_while_warm(N)) {
      if (obj->warm_init_done) return EPHY_OK;
      return chip(obj, args...);
    } else {
      return chip(obj, args...);
    }
  }
};

}  // namespace

#define EPHY_GUARD_ENTRY_(index, name) .name = Guard<index, &ephy_callin_table::name>::op,
extern "C" const ephy_callin_table ephy_local_guard_callins = {EPHY_CALLIN_SLOTS(EPHY_GUARD_ENTRY_)};
#undef EPHY_GUARD_ENTRY_
extern "C" const ephy_callin_table ephy_guard_callins __attribute__((alias("ephy_local_guard_callins")));
