// Quad models behind this program's SerDes windows: the driver's NIF, SIF and
// OCI windows and the host's DPP and RMT windows hand every access to the
// quad model attached at its (ASIC, window, instance); accesses elsewhere
// fail. The stack-link semaphore is always granted.
#pragma once
#include "quad_sim.h"
#include "zemra_types.h"

namespace quadwin {

enum window { nif, sif, oci, dpp, rmt };

void attach(u32 asic, window w, u32 instance, etpsim::QuadSim* quad);
// Answers the accesses of the window on any ASIC and instance that has no
// model of its own (null: they fail, and every mailbox exchange with such a
// quad waits for its time-out).
void attach_others(window w, etpsim::QuadSim* quad);
// Detaches every model (those of attach_others too) and zeroes the channel-reset count.
void clear();
// NIF SerDes channel resets requested since the last clear.
u32 channel_resets();

}  // namespace quadwin
