// Spy on the driver's calls into the access layer, for test executables linked
// with zemra_link_access_spy(): records every whole-entry write the driver asks
// for, and lets a test change a few answers of the access layer's queries.
#pragma once
#include <ostream>
#include <vector>

#include "tev_status.h"

namespace spy {

struct entry_write {
  u16 reg;
  u8 core;
  u8 tla;
  u16 inst;
  u32 entry;
  bool operator==(const entry_write&) const = default;
};

// Forgets the recorded writes and every changed answer.
void reset();
std::vector<entry_write> writes();
// Register ids of the recorded writes, in order.
std::vector<u16> written_regs();
// asic_get_reg_num_entries answers n for the register.
void set_entries(u16 reg, u32 n);
// asic_reg_get_size answers bytes for the register.
void set_size(u16 reg, u32 bytes);
// asic_get_num_cores answers n cores with the given status.
void set_cores(u8 n, tev_status status);

}  // namespace spy

std::ostream& operator<<(std::ostream& os, const spy::entry_write& w);
