// Access shim for tests of the access layer's callers (the drivers): records
// and injects.
//
// A test executable linked with zemra_link_kel_fault(<target>) has its calls to
// the access layer's register operations routed through this shim (the linker
// wraps the undefined references of the callers), which counts each call,
// records every whole-entry write with its coordinates, can change a few
// answers of the geometry queries, and forwards each call to the real
// operation unless a fault is armed for it: then the Nth matching call returns
// the armed status and does nothing else.
#pragma once
#include <ostream>
#include <vector>

#include "tev_status.h"

namespace kelfault {

// Arms one fault: the nth call (1 = the next) to operation op (its exported
// name, or nullptr for any wrapped operation) on register reg_id (0: any
// register) returns status without reaching the access layer.
void fail_nth(const char* op, u16 reg_id, unsigned nth, tev_status status);
// Every matching call from now on fails with status.
void fail_always(const char* op, u16 reg_id, tev_status status);
// Disarms every fault, zeroes the call counts, forgets the recorded writes
// and every changed answer.
void reset();
// Calls that reached the shim (failed or forwarded) for op and register.
unsigned calls(const char* op, u16 reg_id = 0);

// One whole-entry write the caller asked for (asic_reg_write), failed or not.
struct entry_write {
  u16 reg;
  u8 core;
  u8 tla;
  u16 inst;
  u32 entry;
  bool operator==(const entry_write&) const = default;
};
std::vector<entry_write> writes();
// Register ids of the recorded writes, in order.
std::vector<u16> written_regs();

// asic_get_reg_num_entries answers n for the register.
void set_entries(u16 reg, u32 n);
// asic_reg_get_size answers bytes for the register.
void set_size(u16 reg, u32 bytes);
// asic_get_num_cores answers n cores with the given status.
void set_cores(u8 n, tev_status status);
// asic_reg_field_get_size answers width bits for the field at that index of the register.
void set_field_width(u16 reg, u16 field_index, u8 width);

// "Name(id) core c tla t inst i entry e", the name asked of the access layer.
// Beside the type, where GoogleTest's printers find it.
std::ostream& operator<<(std::ostream& os, const entry_write& w);

}  // namespace kelfault
