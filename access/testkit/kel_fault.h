// Access fault shim for tests of the access layer's callers (the drivers).
//
// A test executable linked with zemra_link_kel_fault(<target>) has its calls to
// the access layer's register operations routed through this shim (the linker
// wraps the undefined references of the callers), which forwards each call to
// the real operation unless a fault is armed for it: then the Nth matching
// call returns the armed status and does nothing else.
#pragma once
#include "tev_status.h"

namespace kelfault {

// Arms one fault: the nth call (1 = the next) to operation op (its exported
// name, or nullptr for any wrapped operation) on register reg_id (0: any
// register) returns status without reaching the access layer.
void fail_nth(const char* op, u16 reg_id, unsigned nth, tev_status status);
// Every matching call from now on fails with status.
void fail_always(const char* op, u16 reg_id, tev_status status);
// Disarms every fault and zeroes the call counts.
void reset();
// Calls that reached the shim (failed or forwarded) for op and register.
unsigned calls(const char* op, u16 reg_id = 0);

}  // namespace kelfault
