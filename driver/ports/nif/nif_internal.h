// Operations of the network-port block that other blocks of the driver call
// but that the libraries do not export (with what the variants are given, in
// nif_variant.h).
#pragma once
#include "nif_variant.h"
#include "regdb_ids.h"
#include "tev_api.h"

extern "C" {

// Position-indexed field accessors: the position is the field's place in the
// register's field list as the hardware manual numbers it; a non-zero write
// flag writes *value, else the field is read into it. The entry is read first;
// an unserved position then gives ERR_ASIC_SW_INVALID_PARAM.
tev_status _tev_nif_mac_control_field(u32 asic, u32 port, u32 position, u32* value, u32 write);
tev_status _tev_nif_autoneg_control_field(u32 asic, u32 port, u32 position, u32* value, u32 write);
tev_status _tev_nif_debug_control_field(u32 asic, u32 port, u32 position, u32* value, u32 write);
// The same for NifAutoNegStatus, NifPmaControl and NifPauseControl, whose
// positions are the field's index in the register's field list.
tev_status _tev_nif_autoneg_status_access(u32 asic, u32 port, u32 position, u32* value, u32 write);
tev_status _tev_nif_pma_control_access(u32 asic, u32 port, u32 position, u32* value, u32 write);
tev_status _tev_nif_pause_control_access(u32 asic, u32 port, u32 position, u32* value, u32 write);

// *yes = 1 on the multi-gig silicon (SupDeviceId type 1069, version 2), else
// 0 (also when an access failed); the OR of the read and field statuses.
tev_status _tev_asic_is_mgig_silicon(u32 asic, u8* yes);

// Channel registers 0 to 127 of the NIF SerDes channel selected beforehand.
tev_status _tev_nif_serdes_channel_register_write(u32 asic, const serdes_channel_reg_request* request);
tev_status _tev_nif_serdes_channel_register_get(u32 asic, const serdes_channel_reg_request* request,
                                                u32* out);

}  // extern "C"

namespace nif {
// One of the position-indexed field routines above.
using field_routine = tev_status (*)(u32 asic, u32 port, u32 position, u32* value, u32 write);
// A position no routine serves.
constexpr u32 kNoPosition = 0xFFFFFFFF;
// The position at which the routine serves the field, else kNoPosition.
u32 position_of(field_routine routine, const kel_field_ref& f);

// Ends the process when NifAutoNegControl would not fit the 8-byte image of
// the whole-entry negotiation operations.
void check_autoneg_fit(u32 asic);

// Network-port statistics counters: id k (1 to 95) is kStatsCounters[k - 1],
// the counter's field (and so its memory) and its width in bits.
struct stats_counter {
  kel_field_ref field;
  u8 width;
};
constexpr u32 kStatsCounterCount = 95;
extern const stats_counter kStatsCounters[kStatsCounterCount];
// Null for an id that names no counter.
const stats_counter* stats_counter_of(u32 id);
// The statistics memories, in zero-fill order (split; tev::stats_memories
// gives the variant's).
constexpr u32 kStatsMemoryCount = 11;
extern const u16 kStatsMemories[kStatsMemoryCount];

}  // namespace nif
