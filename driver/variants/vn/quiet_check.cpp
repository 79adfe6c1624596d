// The host's quiet-check operations on VN: the health check of every core of
// every ASIC, the traffic stop, and the clear of the recorded exceptions.
#include "tev_api.h"
#include "tev_kit.h"

namespace {

// Runs `op` with every ASIC and its core count; a core count that cannot be
// read ends the walk with its status.
template <typename Op>
tev_status for_every_asic(Op&& op) {
  return tev::for_asics(tev_get_num_asics(0), tev::on_fail::stop, [&](u32 asic) -> tev_status {
    u8 cores = 0;
    if (tev_status st = tev_get_asic_num_cores(asic, &cores)) return st;
    op(asic, u32{cores});
    return ERR_ASIC_SW_OK;
  });
}

}  // namespace

extern "C" {

// The checks run on core 0 of each ASIC; the other cores only open and close
// their logs. Any exception fails the whole system. With no ASIC there is
// nothing to fail.
tev_status tev_quiet_check_get_status(u8* pass) {
  if (!pass) return ERR_ASIC_SW_NULL_PARAM;
  *pass = 0;
  tev_status st = ERR_ASIC_SW_OK;
  u32 total = 0;
  if (tev_status failed = for_every_asic([&](u32 asic, u32 cores) {
        for (u32 core = 0; core < cores; ++core) {
          u32 count = 0;
          st |= tev_qc_init_api();
          st |= tev_asic_quiet_checks(asic, core, &count, core == 0 ? 0 : 1);
          total += count;
        }
      }))
    return failed;
  if (total != 0) return st | ERR_ASIC_SW_TEST_FAILED;
  *pass = 1;
  return st;
}

tev_status tev_quiet_check_stop_traffic(void) { return tev_asic_qc_stop_traffic(); }

// The status of the last ASIC's last core (0 when that ASIC has none).
tev_status tev_quiet_check_clear_exceptions(u32) {
  tev_status last = ERR_ASIC_SW_OK;
  if (tev_status failed = for_every_asic([&](u32 asic, u32 cores) {
        last = ERR_ASIC_SW_OK;
        for (u32 core = 0; core < cores; ++core) last = tev_asic_qc_clear_exceptions(asic, core);
      }))
    return failed;
  return last;
}

}  // extern "C"
