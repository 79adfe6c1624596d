// The command operation of the NIF MAC port object: one row per command code
// (and port-mode group) over the common command frame (mac_cmd_kit.h). The
// library's own register commands are rows of nif_mac_cmd.cpp; the commands
// with logic of their own are rows of nif_mac_link.cpp and nif_mac_maint.cpp;
// the rows every variant serves alike and those the libraries with NUG ports
// serve alike are the common body's (mac_cmd_rows.cpp).
#pragma once
#include <span>

#include "mac_cmd_kit.h"
#include "nif_port.h"
#include "tev/ports.h"

namespace nif {

using namespace mac_cmd::row_names;

// What the port's mode row says of the port-mode groups of the rows.
bool serves(mac_cmd::group set, u32 port_mode);

// One request as this library's rows see it: the common one with the records.
struct cmd : mac_cmd::cmd {
  dev_port_mac_rec& m;
  dev_port_serdes_rec& s;
  const mode_row& row() const { return mode_of(m.port_mode); }
  bool ge() const { return row().has(kGe); }
  bool kvrn() const { return row().has(kKvrn); }
};

// An operation of this library as a row's.
template <u32 (*F)(cmd&)>
constexpr auto own = mac_cmd::as_variant<cmd, F>;

// NifMacStatus.syncStatus of the port's MAC (its callers start it at 1 or 0).
inline tev_status mac_sync(const cmd& c, u8& sync) {
  return tev_nif_mac_status_sync(c.asic(), c.core(), 0, c.port(), &sync, kRead, 0);
}

// A port mode whose FIFO the drain commands know: KVRN, GE or 0.
inline bool drainable(const cmd& c) { return c.kvrn() || c.is(group::ge_or_none); }

using command_row = mac_cmd::row;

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
