// The facts where this variant differs from the family's defaults (tev_variant.h).
#include "tev_variant.h"
#include "vn_post_init.h"

const tev_variant_facts tev_variant = {
    .device_id = 1069,
    .intr_workaround = 1,
    .unsplit_nif_stats = 1,
    .nif_ts_fifo_mem = reg::NifEgressTimestampFifo,
    .kvrn_mac_control = 1,
    .mac_ptp_fifo_reset_only = 1,
    .ptp_flex_timer_soft_reset = 1,
    .single_nif_ts_fifo = 1,
    .fixed_last_nif_fifo_depth = 0,
    .esm_group_prelude = vn::delay_estimation_defaults,
};
