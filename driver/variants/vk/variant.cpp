#include "regdb_ids.h"
#include "tev_variant.h"

const u32 tev_variant_device_id = 962;

const u32 tev_variant_intr_workaround = 0;

const u32 tev_variant_unsplit_nif_stats = 0;

const u16 tev_variant_nif_ts_fifo_mem = reg::NifEgressTimestampFifo0;

const u32 tev_variant_kvrn_mac_control = 0;

const u32 tev_variant_mac_ptp_fifo_reset_only = 0;

const u32 tev_variant_ptp_flex_timer_soft_reset = 0;

const u32 tev_variant_single_nif_ts_fifo = 0;

const u32 tev_variant_fixed_last_nif_fifo_depth = 1;

const u32 tev_variant_no_sli_block = 0;

tev_status (*const tev_variant_esm_group_prelude)(u32) = nullptr;
