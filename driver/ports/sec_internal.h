// What the security-engine table writers give the security service setters:
// the writers (not exported) and the flex-field selects the WAN-MACsec and
// fabric set-ups program.
#pragma once
#include "tev_api.h"

namespace sec {

// The selects of the WAN-MACsec and fabric set-ups: WAN-MACsec offset byte 3
// of word 0, back-track SecTAG byte 4 of word 3, sub-port byte 1 of word 0.
inline constexpr sec_fd_flex_fields kFlexSelects{3, 0, 4, 3, 1, 0};

}  // namespace sec

extern "C" {
// SecPacketFormatCheckControl from zero with the 48 flags; the OR of the sets and the write.
tev_status _tev_sec_packet_format_check_set(u32 asic, const sec_packet_format_check* checks);
// SecFdFlexFields from zero with the six selects; the OR of the sets and the write.
tev_status _tev_sec_fd_flex_fields_set(u32 asic, const sec_fd_flex_fields* selects);
// One exact-match TCAM entry written whole (Y the key, X its complement); the
// every-entry number is refused (0x8) like an entry past the table.
tev_status _tev_sec_egress_tcam_write(u32 asic, u32 entry, u32 subport, u32 sa_index);
// An SCI of 0 matches every SCI (Y all ones, X zero).
tev_status _tev_sec_ingress_tcam_write(u32 asic, u32 entry, u32 subport, u64 sci);
}
