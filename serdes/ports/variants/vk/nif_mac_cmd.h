// The command operation of the NIF MAC port object: one row per command code
// (and port-mode group), found by the dispatcher in nif_mac_cmd.cpp. The
// register commands are rows there; the commands with logic of their own
// are rows of nif_mac_link.cpp and nif_mac_maint.cpp.
#pragma once
#include <span>

#include "cmd_rows.h"
#include "nif_port.h"
#include "tev/ports.h"

namespace nif {

// The write flag of the driver's property accessors.
constexpr u32 kRead = 0;
constexpr u32 kWrite = 1;

// One request as a command sees it.
struct cmd {
  dev_port_mac_rec& m;
  dev_port_serdes_rec& s;
  void* in;
  u32* out;
  u32 value = 0;  // the word at in, for commands that take a word
  u8 flag = 0;    // the first byte at in, for commands that take a flag
  u32 asic() const { return m.asic; }
  u32 core() const { return m.core; }
  u32 port() const { return m.mac_port; }
  u32 lane() const { return s.lane; }
  u32 context() const { return m.epf_context; }
  u32 mode() const { return m.port_mode; }
  u32 profile() const { return s.profile; }
  const mode_row& row() const { return mode_of(m.port_mode); }
  bool ge() const { return row().has(kGe); }
  bool kvrn() const { return row().has(kKvrn); }
  u32* word() const { return static_cast<u32*>(in); }
  u8* bytes() const { return static_cast<u8*>(in); }
  template <typename T>
  T* record() const {
    return static_cast<T*>(in);
  }
  // A byte read by the driver, handed to the caller as a word.
  void give_byte(u8 b) const { *word() = b; }
};

// NifMacStatus.syncStatus of the port's MAC (its callers start it at 1 or 0).
inline tev_status mac_sync(const cmd& c, u8& sync) {
  return tev_nif_mac_status_sync(c.asic(), c.core(), 0, c.port(), &sync, kRead, 0);
}

// The port modes a row serves; rows of one code are tried in order.
enum class modes : u8 {
  any,
  ge,             // 4, 5, 8, 14
  kvrn,           // 3, 10, 11, 13, 16, 17, 18
  ge_or_none,     // the GE modes and 0
  qsgmii_sgmii,   // 5, 8
  xlaui_2_lanes,  // 15
};
bool serves(modes set, u32 port_mode);
// A port mode whose FIFO the drain commands know: KVRN, GE or 0.
inline bool drainable(const cmd& c) { return c.kvrn() || serves(modes::ge_or_none, c.mode()); }

using arg = dp::arg;
using answer = dp::answer;
using command_row = dp::code_row<cmd, modes, dev_port_mac_rec>;

// Slot 5 of dev_port_mac_ft.
u32 mac_command(void* obj, dev_port_cmd_req* req);

std::span<const command_row> link_commands();
std::span<const command_row> maintenance_commands();

// The SerDes calls of the link logic. Tests put their own in place; nullptr
// puts the library's back.
struct link_calls {
  u32 (*tune_status)(u32 profile, u32 asic, u32 core, u32 lane, u32 intf);
  u32 (*retune)(u32 profile, u32 asic, u32 core, u32 lane, u32 intf);
};
void set_link_calls_for_tests(const link_calls* calls);

}  // namespace nif
