// NIF operations that run once per ASIC.
#include "tev_api.h"
#include "tev_kit.h"

namespace {

// The NIF statistics memories, one entry per port.
constexpr u16 kNifStatsMemories[] = {
    reg::NifRxByteDestinationGroupStats0,
    reg::NifRxByteGroupStats0,
    reg::NifRxPortStatusGroupStats0,
    reg::NifRxSizeGroupStats0,
    reg::NifTxByteDestinationGroupStats0,
    reg::NifTxByteGroupStats0,
    reg::NifTxCollisionGroupStatsCore0,
    reg::NifTxFrameDestinationGroupStats0,
    reg::NifTxIdleByteGroupStats0,
    reg::NifTxPortStatusGroupStatsCore0,
    reg::NifTxSizeGroupStats0,
};

}  // namespace

extern "C" {

tev_status tev_nif_nru_init(u32 asic) {
  return tev::zero_fill(asic, kNifStatsMemories, tev::on_fail::or_all);
}

}  // extern "C"
