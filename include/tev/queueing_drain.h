// Exported operations of the driver's queueing block (libtev_<variant>): the
// egress queue fill enable and the egress drain of a port before it stops or
// changes.
#pragma once
#include "tev/import.h"

#ifdef __cplusplus
extern "C" {
#endif

// Queue q accepts packets while bit q mod 32 of fill-enable entry q / 32 is set.
TEV_API tev_status tev_qim_en_dis_egress_queues(u32 asic, u32 core, u32 queue, u32 enable);
// The fill-enable word masked to the queue's bit (0 when the read fails).
TEV_API tev_status tev_qim_get_egress_queues_fill_en(u32 asic, u32 core, u32 queue, u32* out);
TEV_API tev_status tev_qim_en_dis_cpu_port_egress_queues(u32 asic, u32 core, u32 enable);
TEV_API tev_status tev_enable_disable_aqm_fillen_per_port(u32 asic, u32 core, u32 port, u32 enable);
// Sets *needed when the port's EPF FIFO or one of its eight queues holds data;
// never clears it.
TEV_API tev_status tev_qim_aqm_drain_needed(u32 asic, u32 core, u32 port, u32 tla, u32 context, u32* needed);
TEV_API tev_status tev_drain_egress_port_fifo(u32 asic, u32 core, u32 asic_port, u32 mac_num, u32 context,
                                              u32 nru, u32 nru_lookup, u32 epf_refill, u32 aqm_refill);

#ifdef __cplusplus
}  // extern "C"
#endif
