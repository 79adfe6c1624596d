// The NUG port operations of the variants with NUG ports, written once over
// what each variant says of its port modes: the NUG mode of a port mode,
// which MAC ports of a group leave their SerDes work to another, and how a
// port's MAC receive and transmit enables are addressed. The start, stop and
// drain of a port stay with the variant: they read its own record.
#pragma once
#include "mac_cmd_kit.h"
#include "port_modes.h"

namespace nug {

// How a port mode's MAC receive and transmit enables are addressed.
enum class enable_by : u8 {
  none,      // the mode has no NUG MAC enables: the request is refused
  mac_lane,  // by the MAC port's NUG and MAC lane
  nug_lane,  // by the SerDes lane's NUG and lane, in the NUG mode
};

// What a variant's NUG port operations differ in. Each library with NUG
// ports defines kPorts among its own sources.
struct port_rules {
  s8 (*nug_mode)(u32 port_mode);  // pm::kNoNugMode for a mode the NUG does not run
  // The port's SerDes and NUG work is done by another MAC port of its group.
  bool (*skips)(u32 port_mode, u32 mac_port);
  enable_by (*enables)(u32 port_mode);
  // The transmit-IPG read gives the caller's word its value + 8 even when
  // the driver failed (else only after a good read).
  bool ipg_on_failure;
};
extern const port_rules kPorts;

// The NUG port operations as the shared MAC command rows call them (the
// descriptor's nug calls of every variant with NUG ports).
extern const mac_cmd::nug_calls kCalls;

// The NUG mode of a port mode; for a mode without one, the message and false.
bool mode_of(u32 port_mode, u32& mode);

}  // namespace nug
