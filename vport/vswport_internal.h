// Seams of libvswport for its unit tests and its fuzz target; not exported.
#pragma once
#include "vswport.h"
#include "vtlog.h"

namespace vswport {

// The records that precede an abort(); the trace library's most severe level.
inline constexpr int kTraceEmergency = VTLOG_ERROR;

// Chassis attribute that bounds the ports of the virtual board.
inline constexpr const char* kMaxPortsPerSlotKey = "ORDOKEY_CHASSIS_ATTRS_MAX_PORTS_PER_SLOT";

// Walks the children of the file's root element into g_vswitch, as
// parse_vport_config does once the file is loaded: 0, or VSWITCH_EINVAL at the
// first content error.
u32 read_vswitch_root(xmlNodePtr root);

// Frees the port array of g_vswitch.
void release_port_records();

// Fills the entries of vsollex_port_config beyond the built-in ports from the
// port records, bounded by the chassis' ports per slot.
void extend_port_table(u8 max_ports_per_slot);

// Empties the entries beyond the built-in ports.
void reset_port_table();

// Back to the state at load: no file read, no port array, built-in table only,
// not initialised.
void reset_for_test();

}  // namespace vswport
