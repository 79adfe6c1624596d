// What the queue manager's block gives the variants' own sources beside its
// exported operations: the capability record fills, the stack-link port
// counter reader and the snapshots of the drop FIFO flag, each taking what
// differs per variant as an argument. A variant includes this header only;
// the block's inside (the snapshot walker, the counter rows) stays in
// qim_snapshot.h and qim_sli_stats.h. The common record operations use the
// same fills with the common arguments.
#pragma once
#include <span>

#include "tev/queueing_stats.h"
#include "tev_api.h"
#include "tev_kit.h"

namespace qim::caps {

// The wireless fair-drop parameter tables whose entry counts the AQM record
// reports (access points, radios, SSIDs, clients, in record order); 0 where
// the ASIC has none, which the record reports as 0.
struct wireless_tables {
  u16 reg[4];
};
constexpr wireless_tables kNoWireless{};

// Fills the AQM record from ASIC 0's database; a null record is refused, a
// failing query ends the fill with the later fields unwritten.
tev_status fill_aqm(aqm_capability_info* out, const wireless_tables& wireless);

// Fills the ESM record the same way, with its one flag byte where the ASIC
// sets it.
tev_status fill_esm(esm_capability_info* info, bool flag_byte);

}  // namespace qim::caps

namespace qim {

// One counter and its word in the record: its field in the split memories
// and in the unsplit ones (whose field lists differ).
struct sli_counter {
  u8 word;
  kel_field_ref split;
  kel_field_ref unsplit;
};

// Every row of `rows` that `skip` does not name, then every row of `more`:
// each read into its word when the read succeeds; the statuses ORed. A null
// record is 0x1 and a port past the memories 0x8, before any access.
tev_status read_sli_port_stats(u32 asic, u32 port, sli_port_stats* out, bool (*skip)(const sli_counter&),
                               std::span<const sli_counter> more);

}  // namespace qim

namespace qim::snap {

// What the drop FIFO's flag byte of an entry tells: that the entry counts
// frames (VK's field) or bytes (VN's).
enum class drop_flag : u8 { frame_count, byte_count };
// The AQM and drop snapshots with the drop FIFO flag of the variant.
tev_status aqm_stats(u32 asic, qim_aqm_stats* out, drop_flag flag);
tev_status drop_stats(u32 asic, qim_drop_stats* out, drop_flag flag);

}  // namespace qim::snap
