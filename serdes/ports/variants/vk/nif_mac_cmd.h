// The command operation of the NIF MAC port object: one row per command code
// (and port-mode group) over the common command frame (mac_cmd_kit.h). The
// register commands are rows of nif_mac_cmd.cpp; the commands with logic of
// their own are rows of nif_mac_link.cpp and nif_mac_maint.cpp; the rows
// every variant serves alike and those VK and ORVEN serve alike are the
// kit's (mac_cmd_rows.h).
#pragma once
#include <span>

#include "mac_cmd_kit.h"
#include "nif_port.h"
#include "tev/ports.h"

namespace nif {

using namespace mac_cmd::row_names;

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

// One request as a command sees it.
struct cmd : mac_cmd::request {
  using object = dev_port_mac_rec;
  using modes = nif::modes;
  dev_port_mac_rec& m;
  dev_port_serdes_rec& s;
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
  // The port as the shared commands address it.
  mac_cmd::port where() const { return {asic(), core(), port(), lane(), context(), &m, m.hdr.partner}; }
};

// NifMacStatus.syncStatus of the port's MAC (its callers start it at 1 or 0).
inline tev_status mac_sync(const cmd& c, u8& sync) {
  return tev_nif_mac_status_sync(c.asic(), c.core(), 0, c.port(), &sync, kRead, 0);
}

// A port mode whose FIFO the drain commands know: KVRN, GE or 0.
inline bool drainable(const cmd& c) { return c.kvrn() || serves(modes::ge_or_none, c.mode()); }

using command_row = mac_cmd::row<cmd>;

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
