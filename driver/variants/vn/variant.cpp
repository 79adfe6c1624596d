#include "regdb_ids.h"
#include "tev_variant.h"

const u32 tev_variant_device_id = 1069;

const u32 tev_variant_intr_workaround = 1;

const u32 tev_variant_unsplit_nif_stats = 1;

const u16 tev_variant_nif_ts_fifo_mem = reg::NifEgressTimestampFifo;

const u32 tev_variant_no_sli_block = 0;
