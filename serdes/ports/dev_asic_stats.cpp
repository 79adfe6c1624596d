// The NIF counter widths by counter id, from the driver's width getters.
#include "dev_asic_stats.h"

#include <iterator>

#include "dp_kit.h"
#include "tev/stats.h"

namespace {

#define ASIC_STATS_MSGS(X) X(MSG_BAD_COUNTER, "Error:Stats type = %d is invalid")
VTLOG_MESSAGES(asic_stats_msgs, ASIC_STATS_MSGS)

// The width getter of each NIF counter id, id 1 first: the rows stand in
// counter-id order.
using width_getter = u32 (*)(u32 asic);
const width_getter kWidthGetters[] = {
#define TEV_SM_NIF_COUNTER(reader, width, memory, unsplit_memory, field) width,
#define TEV_SM_SIF_COUNTER(reader, width, reg, field, walk)
#include "tev/sm_counters.def"
#undef TEV_SM_NIF_COUNTER
#undef TEV_SM_SIF_COUNTER
};
static_assert(std::size(kWidthGetters) == 95, "NIF counter ids 1 to 95");

}  // namespace

extern "C" u32 dev_asic_read_nif_stats_width(u32 asic, u32 counter_id) {
  if (counter_id < 1 || counter_id > std::size(kWidthGetters)) {
    dp::trace(asic_stats_msgs, MSG_BAD_COUNTER, counter_id);
    return 0;
  }
  return kWidthGetters[counter_id - 1](asic);
}
