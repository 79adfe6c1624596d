// The driver's diagnostic-frame counter record, for tests whose driver has
// one (a test hooks "tev_nif_get_olvd_stats" to fill the record).
#include "olvd_kit.h"
#include "tev/ports.h"

extern "C" tev_status tev_nif_get_olvd_stats(u32 asic, u32 core, u32 mac, nif_olvd_stats* stats) {
  olvd_kit::answer a = olvd_kit::take(
      "tev_nif_get_olvd_stats",
      {olvd_kit::word(asic), olvd_kit::word(core), olvd_kit::word(mac), olvd_kit::word(stats)}, 0, {});
  return static_cast<tev_status>(a.ret);
}
