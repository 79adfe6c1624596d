// Statistics of VN that differ from the common ones: the CPE link-fault words
// (one 24-bit field per side), the stack-link port record (no per-cast byte
// counters, two more frame counters) and the drop FIFO flag of the AQM and
// drop snapshots (the entry's byte-count bit).
#include "queueing/qim/qim_variant.h"
#include "tev_api.h"
#include "tev_kit.h"

namespace {

// The stack-link port record leaves the words of the per-cast byte counters
// as the caller put them.
bool per_cast_bytes(const qim::sli_counter& c) {
  return c.split.reg == reg::SliRxByteDestinationGroupStats0 ||
         c.split.reg == reg::SliTxByteDestinationGroupStats0;
}
constexpr qim::sli_counter kMoreSliCounters[] = {
    {42, fld::SliTxPortStatusGroupStats_txOkSingleCollisionFrames,
     fld::SliTxPortStatusGroupStats_txOkSingleCollisionFrames},
    {65, fld::SliRxPortStatusGroupStats_rxSymbolErrorFrames,
     fld::SliRxPortStatusGroupStats_rxSymbolErrorFrames},
};

}  // namespace

extern "C" {

// The NIF word's status is not reported: the SLI word's is.
tev_status tev_qim_get_port_reg_info(u32 asic, u32, u64* out) {
  if (!out) return ERR_ASIC_SW_NULL_PARAM;
  (void)tev::field_read(asic, fld::NifKvrnCpeStatus_linkFaultStatus, {}, &out[0]);
  return tev::field_read(asic, fld::SliKvrnCpeStatus_linkFaultStatus, {}, &out[1]);
}

tev_status tev_qim_get_sli_port_stats(u32 asic, u32, u32 port, sli_port_stats* out) {
  return qim::read_sli_port_stats(asic, port, out, per_cast_bytes, kMoreSliCounters);
}

tev_status tev_qim_get_aqm_stats(u32 asic, u32, qim_aqm_stats* out) {
  return qim::snap::aqm_stats(asic, out, qim::snap::drop_flag::byte_count);
}
tev_status tev_qim_get_drop_stats(u32 asic, u32, qim_drop_stats* out) {
  return qim::snap::drop_stats(asic, out, qim::snap::drop_flag::byte_count);
}

}  // extern "C"
