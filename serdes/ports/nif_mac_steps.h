// The steps of the network-port MAC object's start and stop that VK and
// ORVEN share (nif part), each traced on failure with its message (port,
// ASIC, core) and answering the port status of the driver's answer.
#pragma once
#include "dp_kit.h"

namespace nif_mac {

enum class op { start, stop };
// The SerDes partner of a MAC object at start or stop; null, with the
// message of the missing object or partner, when there is none.
void* partner(void* obj, op which);

// A lane's PMA transmit and then receive reset (messages with the lane).
u32 pma_resets(u32 asic, u32 core, u32 lane, u32 value);
// The MAC's soft reset, asserted.
u32 soft_reset(u32 asic, u32 core, u32 mac);
// The NIF MAC's transmit and then receive enable.
u32 enables(u32 asic, u32 core, u32 mac, u32 tx, u32 rx);
// The lane given to the NIF by its NUG (message with the lane).
u32 select_lane(u32 asic, u32 core, u32 lane);
// USGMII after its scrambler: transmit IPG 12, then FIFO depth size 8 of
// the port's FIFO (the low byte of its EPF context, also the message's port).
u32 usgmii_ipg_and_depth(u32 asic, u32 core, u32 mac, u32 epf_context);

}  // namespace nif_mac
