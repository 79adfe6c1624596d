// The MAC port object's link commands: link state (with the SerDes retune
// and debounce of XFI and XLAUI ports on boards with their own SI tables),
// link-fault and MAC fault queries, MAC path reset with SerDes restart,
// auto-negotiation restart and speed.
#include <cstring>
#include <iterator>

#include "nif_mac_cmd.h"
#include "rudiru_vendor.h"
#include "tev/ports.h"
#include "ztime.h"

namespace nif {
namespace {

#define LINK_MSGS(X)                                                                                 \
  X(MSG_SGMII_RETUNE, "NOTICE:Retune serdes for asic_num %dmac_port %d serdes %d ")                  \
  X(MSG_RETUNING,                                                                                    \
    "NOTICE:Retuning serdes for asic_num:%d, serdes:%d, serdes tune status:%d, poll counter:%d")     \
  X(MSG_UP_EVENTUALLY,                                                                               \
    "NOTICE:Link status being reported UP eventually asic_num:%d, serdes:%d, serdes tune "           \
    "status:%d poll cntr:%d, autoneg link status: %d")                                               \
  X(MSG_DOWN, "DBG:Link status down on serdes port %d,PCS link status:%d, tune status:%d, fault %d") \
  X(MSG_PATH_RESET, "NOTICE:MAC PATH RESET - port %sable for asic_num %d mac_port %d serdes %d ")    \
  X(MSG_BAD_SPEED, "Error:dev_port mac_autoneg_speed_set invalid speed %d asic %d core %d port %d")
VTLOG_MESSAGES(link_msgs, LINK_MSGS)

constexpr u32 kNif = 0;               // SerDes interface of the tune-status and retune calls
constexpr u32 kDebouncedSpeed = 128;  // speed code whose link-up is debounced (low byte)
constexpr u32 kDebouncePolls = 10;
constexpr u32 kPulsedPolls = 2;  // polls (counted from 0) that pulse the receive lanes
constexpr u32 kDebouncePulseWaitUs = 1000;
constexpr u32 kPulseWaitUs = 200;
constexpr u32 kProfileSgmiiResync = 14;
constexpr u32 kSpeedRxOnProfiles = 0xc300;  // 8, 9, 14, 15: MAC receive turned on after a speed change
// Modes with a link-fault status: 3, 10, 11, 13 and 16 to 20.
constexpr u32 kFaultModes = 0x1f2c08;
// Modes whose path reset goes through the NUG lanes: 3, 10, 11, 13, 17, 18.
constexpr u32 kNugPathModes = 0x62c08;
// Modes whose path reset goes through the NIF MAC: 0, 5, 8.
constexpr u32 kMacPathModes = 0x121;

bool in_mask(u32 mask, u32 mode) { return mode < 32 && ((mask >> mode) & 1u); }

u32 library_retune(u32 profile, u32 asic, u32 core, u32 lane, u32 intf) {
  return dev_serdes_vendor_lane_retune(profile, asic, core, lane, intf);
}
const link_calls kLibraryCalls = {dev_serdes_vendor_lane_tune_status_ext, library_retune};
const link_calls* g_calls = &kLibraryCalls;

bool retunes(const cmd& c) {
  return sd::in_set(c.profile, kSgmiiWaProfiles) && (c.mode() == kXfi11 || c.mode() == kXlaui);
}
bool sgmii_resync(const cmd& c) { return c.mode() == kSgmii && c.profile == kProfileSgmiiResync; }
bool debounced(const cmd& c) { return (c.m.speed & 0xff) == kDebouncedSpeed; }

u32 tune_status(const cmd& c) { return g_calls->tune_status(c.profile, c.asic(), c.core(), c.lane(), kNif); }
void restart_serdes(const cmd& c) { dev_port_start(c.m.hdr.partner); }

// The PCS link-up of the MAC port's NUG data lane.
tev_status lane_up(const cmd& c, u8& up) {
  return tev_nug_get_mac_lane_linkup(c.asic(), c.core(), nug_of_port(c.port()), mac_lane_of(c.port()), &up);
}
// The MAC port's 2-bit link-fault status.
tev_status link_fault(const cmd& c, u32& fault) {
  return tev_nif_mac_get_port_cpe_status(c.asic(), c.core(), c.port(), &fault);
}

void clear_debounce(dev_port_mac_rec& m) {
  m.link_poll_count = 0;
  m.linkup_pending = 0;
  m.retune_in_progress = 0;
}

// Command 28 on a GE port: the auto-negotiation link status; SGMII ports of
// profile-14 boards get their SerDes restarted while out of sync.
u32 ge_link_state(cmd& c) {
  u8 sync = 1;
  if (sgmii_resync(c)) mac_sync(c, sync);
  u8 link = 0;
  *c.out = tev_nif_autonegstatus_link_status(c.asic(), c.core(), 0, c.port(), &link, kRead, 0);
  if (sgmii_resync(c) && sync) {
    dp::trace(link_msgs, MSG_SGMII_RETUNE, c.asic(), c.port(), c.lane());
    restart_serdes(c);
  }
  c.m.link_state = link;
  *c.word() = link;
  return 0;
}

// A retuned lane is judged after a receive lane reset pulse: at once for
// most speeds, after 10 consecutive good polls for the debounced speed.
void judge_retuned(cmd& c, u8& up, u32& fault) {
  dev_port_mac_rec& m = c.m;
  if (debounced(c)) {
    if (m.link_poll_count <= kPulsedPolls) {
      dev_port_nug_rx_lane_reset_pulse(c.asic(), c.core(), c.lane(), c.mode());
      zt_usleep(kDebouncePulseWaitUs);
    }
  } else {
    m.retune_in_progress = 0;
    dev_port_nug_rx_lane_reset_pulse(c.asic(), c.core(), c.lane(), c.mode());
    zt_usleep(kPulseWaitUs);
  }
  up = 0;
  lane_up(c, up);
  link_fault(c, fault);
  if (!debounced(c)) {
    m.link_state = up && !fault ? 1 : 0;
    return;
  }
  if (fault || !up || !m.linkup_pending) {
    clear_debounce(m);
    return;
  }
  if (++m.link_poll_count < kDebouncePolls) return;
  m.link_state = 1;
  clear_debounce(m);
  dp::trace(link_msgs, MSG_UP_EVENTUALLY, c.asic(), c.lane(), 0u, kDebouncePolls, 1u);
}

// Command 28: the port's link state (1 up), kept in the record.
u32 link_state(cmd& c) {
  if (c.ge()) return ge_link_state(c);
  dev_port_mac_rec& m = c.m;
  u8 up = 0;
  *c.out = lane_up(c, up);
  if (!up || !retunes(c)) {
    m.link_state = up ? 1 : 0;
    *c.word() = m.link_state;
    return 0;
  }
  const u32 tune = tune_status(c);
  u32 fault = 0;
  if (tune != 0) {
    m.link_state = 0;
    if (debounced(c)) clear_debounce(m);
  } else if (m.link_state == 1) {
    if (debounced(c)) clear_debounce(m);
  } else if (!m.retune_in_progress) {
    const u32 lanes = c.mode() == kXlaui ? 4 : 1;
    for (u32 i = 0; i < lanes; ++i) g_calls->retune(c.profile, c.asic(), c.core(), c.lane() + i, kNif);
    m.retune_in_progress = 1;
    if (debounced(c)) {
      m.linkup_pending = 1;
      m.link_poll_count = 0;
    }
    dp::trace(link_msgs, MSG_RETUNING, c.asic(), c.lane(), 0u, 0u);
  } else {
    judge_retuned(c, up, fault);
  }
  *c.word() = m.link_state;
  if (m.link_state == 0) dp::trace(link_msgs, MSG_DOWN, c.lane(), u32{up}, tune, fault);
  return 0;
}

// Command 118: the link-fault status of a multi-gig port.
u32 fault_status(cmd& c) {
  if (!in_mask(kFaultModes, c.mode())) return 0;
  u32 fault = 0;
  *c.out = dev_port_ret_code(link_fault(c, fault));
  *c.word() = fault;
  if (fault && (c.mode() == kXfi11 || c.mode() == kXlaui)) c.m.link_state = 0;
  return 0;
}

// Command 79: the 16-byte link-fault record, copied only after a good read.
u32 fault_record(cmd& c) {
  if (is_oci(c.m)) {
    *c.out = dev_port_nug_get_oci_cpe_status(c.asic(), c.core(), c.lane(), c.mode(), c.word());
    return 0;
  }
  return mac_cmd::cpe_record(c.where(), c);
}

// Command 123: non-zero at in when the MAC is out of sync or its lane down.
u32 fault_indicator(cmd& c) {
  if (!c.ge()) {
    u8 up = 0;
    *c.out = lane_up(c, up);
    *c.word() = up ? 0 : 1;
    return 0;
  }
  u8 sync = 0;
  *c.out = mac_sync(c, sync);
  *c.word() = sync;
  if (!sgmii_resync(c)) return 0;
  const u32 tune = tune_status(c);
  if (sync || tune) *c.word() = 1;
  return 0;
}

void pma_resets(const cmd& c, u32 value) {
  tev_nif_pma_control_tx_reset(c.asic(), c.core(), 0, c.lane(), value);
  tev_nif_pma_control_rx_reset(c.asic(), c.core(), 0, c.lane(), value);
}

// Command 128: the MAC path down, and back up for a non-zero value.
u32 path_reset(cmd& c) {
  dp::trace(link_msgs, MSG_PATH_RESET, c.value ? "en" : "dis", c.asic(), c.port(), c.lane());
  if (in_mask(kNugPathModes, c.mode())) {
    u16 nug_mode = 0;
    dev_port_nug_port_mode(c.mode(), &nug_mode);
    mac_cmd::nug_path_reset(c.where(), nug_mode, c);
  } else if (in_mask(kMacPathModes, c.mode())) {
    if (c.mode() == kSgmii && sd::in_set(c.profile, kSgmiiWaProfiles)) {
      if (!c.value) return 0;
      pma_resets(c, 1);
      *c.out = dev_port_start(c.m.hdr.partner);
      pma_resets(c, 0);
    } else {
      *c.out = dev_port_ret_code(tev_nif_mac_path_reset(c.asic(), c.core(), 0, c.port(), &c.value));
    }
  }
  return 0;
}

// Command 13: the record's speed, then the port's.
u32 set_speed(cmd& c) {
  c.m.speed = c.value;
  if (!c.ge()) {
    *c.out = dev_port_nug_sw_speed_set(c.asic(), c.core(), c.mode(), c.lane(), c.value);
    return 0;
  }
  u32 speed = 0;
  if (!mac_cmd::ge_speed(c.value, speed)) {
    dp::trace(link_msgs, MSG_BAD_SPEED, c.value, c.asic(), c.core(), c.port());
    *c.out = DEV_PORT_BAD_ARGUMENT;
  } else {
    *c.out = dev_port_ret_code(tev_nif_autoneg_speed(c.asic(), c.core(), 0, c.port(), &speed, kWrite, 0));
  }
  if (sd::in_set(c.profile, kSpeedRxOnProfiles))
    *c.out = tev_nif_mac_rx_en(c.asic(), c.core(), 0, c.port(), 1);
  return 0;
}

const command_row kLinkRows[] = {
    {13, group::any, arg::word, own<set_speed>, answer::own},
    {28, group::any, arg::buffer, own<link_state>, answer::own},
    {79, group::any, arg::optional, own<fault_record>, answer::own},
    {118, group::any, arg::buffer, own<fault_status>, answer::own},
    {123, group::any, arg::buffer, own<fault_indicator>, answer::own},
    {128, group::any, arg::word, own<path_reset>, answer::own},
};

}  // namespace

std::span<const command_row> link_commands() { return kLinkRows; }

void set_link_calls_for_tests(const link_calls* calls) { g_calls = calls ? calls : &kLibraryCalls; }

}  // namespace nif
