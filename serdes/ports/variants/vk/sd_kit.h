// What the SerDes layer of libserdes_VK shares: traces at a stated level
// (its texts carry no level prefix), interface names, the profile sets as
// masks, and the process-wide state it keeps.
#pragma once
#include <stdint.h>

#include "dp_kit.h"
#include "etp.h"
#include "rudiru_serdes.h"

// Selects the profile's default tables and flags: 0, or 2 for an invalid profile.
extern "C" u32 rudiru_serdes_profile_init(u32 profile);

namespace sd {

enum level : int { error = VTLOG_ERROR, notice = VTLOG_NOTICE, info = VTLOG_NOTICE, debug = VTLOG_DEBUG };

// Traces under the device-object module at the given level.
template <typename... Args>
void trace(level lv, const vtlog_msg_table& table, unsigned id, Args... args) {
  static_assert(tev::trace_args_fit<Args...>, ZEMRA_TRACE_ARGS_FIT_MESSAGE);
  vtlog_emit(&table, id, dev_obj_vtlog_mod_id, lv, args...);
}

// Name of an interface kind in traces ("INVALID" for 6 and above).
const char* kind_name(u32 kind);

// ---------------------------------------------------------------------------
// Profile sets: a profile is a bit number of the mask.
enum profile_set : u32 {
  kValidProfiles = 0xdf5e,   // 1-4, 6, 8-12, 14, 15
  kNifProfiles = 0xd740,     // 6, 8, 9, 10, 12, 14, 15: NIF quads and lanes, board SI tables
  kSifProfiles = 0xc300,     // 8, 9, 14, 15: SIF quads 1 and 2, SIF lanes
  kStubProfiles = 0x1040,    // 6, 12: SLI and OCI quads, SLI lanes, mailbox 1, stub mode
  kSignMagnitude = 0xc700,   // 8, 9, 10, 14, 15: board SI values are sign-magnitude
  kLoggedSi = 0xd340,        // 6, 8, 9, 12, 14, 15: lane SI values logged at set-up
  kDppProfiles = 0x818,      // 3, 4, 11
  kRmtProfiles = 0x81e,      // 1-4, 11
  kMirethFamily = 0x1e,      // 1-4
  kTambrelProfiles = 0x800,  // 11
};
inline bool in_set(u32 profile, u32 set) { return profile < 32 && ((set >> profile) & 1u); }
inline bool profile_in(u32 set) { return in_set(norvane_rudiru_serdes_get_profile(), set); }

// Word n (from 0) of a lane record, as the board and the caller fill it.
void set_word(dev_port_si_params* si, unsigned word, s32 value);
s32 get_word(const dev_port_si_params* si, unsigned word);

// The five taps (pre2, pre1, main, post1, post2) of the selected TX table's
// row of a kit speed; false and nothing written when there is none.
bool default_taps(u32 kit_speed, s8* fir);

// A lane register of a quad: the lane block, then the offset in it.
constexpr u32 lane_reg(u32 quad_lane, u32 offset) { return 0x15000 + 0x400 * quad_lane + offset; }

// ASIC numbers the SerDes layer keeps state for (lock files, PLL done flags).
constexpr u32 kAsics = 6;

// The SerDes lock. serdes_lock_init sets the process mutex up once (0, or 7
// when it cannot be, traced for the ASIC); asic_lock takes the mutex and then
// the ASIC's lock file, false for an ASIC of 6 or more (nothing taken);
// asic_unlock releases both.
u32 serdes_lock_init(u32 asic);
bool asic_lock(u32 asic);
void asic_unlock(u32 asic);

// Marks a word of a board or lane record that gives no value.
constexpr u32 kNotGiven = 0xDEADBEEFu;

}  // namespace sd
