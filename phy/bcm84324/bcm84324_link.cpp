// Link status (switch-side and PMD paths), autonegotiation, enable and
// disable link, and the callins that only acknowledge.
#include "bcm84324.h"

// Reports link through one of two paths, chosen by the host's switch-side autoneg-link capability.
// The switch-side path combines host-reported rx_los, autoneg link, rx config and MAC sync with
// the chip's 10G receive state, and resets or restarts host autonegotiation when these disagree.
// The PMD path polls PMD status for lock and checks the host autoneg link at speed code 3. In 10G
// mode it also pulses the receive PMD reset whenever the reported link changes. Setting autoneg
// keeps the chip's own negotiation off and forwards the choice to the host. Enable and disable
// link drive tx enable and record the outcome in the context.
#define BCM84324_LINK_MSGS(X)                                                                             \
  X(MSG_NO_PORT_CONTEXT, "BCM84324: port context is NULL")                                                \
  X(MSG_NO_CONTEXT, "BCM84324: context is NULL")                                                          \
  X(MSG_NO_CONTEXT_CHIP, "%s: context is NULL")                                                           \
  X(MSG_RX_LOS, "BCM84324: got rx_los status: %d")                                                        \
  X(MSG_RX_LOS_FAILED, "BCM84324: failed to get rx_los for lpn %d")                                       \
  X(MSG_AN_LINK_FAILED, "BCM84324: failed to get autoneg link status for lpn %d")                         \
  X(MSG_RESET_AN, "BCM84324: RESET(!rx_los and !autoneg_link) autoneg_link is down for lpn %d reset ")    \
  X(MSG_RESET_AN_FAILED, "BCM84324: failed to reset autoneg link status for lpn %d")                      \
  X(MSG_RX_CONFIG_FAILED, "BCM84324: failed to get rx_config from PHY for lpn %d")                        \
  X(MSG_RESTART_AN, "BCM84324: RESTART(rx_los and autoneg_link) autoneg_link is down for lpn %d Restart") \
  X(MSG_RX_LINK, "%s: Entered get phy rx link status")                                                    \
  X(MSG_LINK_FAILED, "BCM84324: failed to get link from PHY for lpn %d")                                  \
  X(MSG_MAC_SYNC_FAILED, "BCM84324: failed to get mac synch for lpn %d")                                  \
  X(MSG_PHY_LINK, "%s: Entered get phy link status")                                                      \
  X(MSG_RESTART_FAILED, "BCM84324: failed to restart autoneg link status for lpn %d")                     \
  X(MSG_SET_AN_ENTERED, "%s: lpn %d Entered set autoneg")                                                 \
  X(MSG_MODE_FAILED, "%s: Failed to check mode")                                                          \
  X(MSG_SET_AN, "BCM84324: lpn %d: %sable autoneg")                                                       \
  X(MSG_SET_AN_FAILED, "%s: Failed to %sable autoneg")                                                    \
  X(MSG_ENABLE_LINK, "%s: lpn %d Entered enable link")                                                    \
  X(MSG_DISABLE_LINK, "%s: lpn %d Entered disable link")                                                  \
  X(MSG_ENABLE_FAILED, "%s: Failed to enable link")                                                       \
  X(MSG_DISABLE_FAILED, "%s: Failed to disable link")                                                     \
  X(MSG_JUMBO, "%s:Entered set jumbo")                                                                    \
  X(MSG_MDIX, "%s:Entered set auto mdix")                                                                 \
  X(MSG_SPEED_DUPLEX, "%s:Entered set auto speed duplex")
VTLOG_MESSAGES(bcm84324_link_msgs, BCM84324_LINK_MSGS)

namespace bcm84324 {

namespace {

// Binds this file's traces to the bcm84324_link_msgs table built above.
template <typename... A>
void note(unsigned msg, int level, A... args) {
  trace(bcm84324_link_msgs, msg, level, args...);
}

constexpr Reg kAnControl{7, 0x0000, "DEVICE_7_AN_CONTROL_REG"};
constexpr Reg kPmaCntl{1, 0x0000, "PMA_CNTL_REG"};
constexpr Reg kRxAlarmControl{1, 0xC0B0, "RX_ALARM_CONTROL_REG"};
constexpr Reg kPmdStatus{1, 0xC804, "BCM84324_PMD_STATUS_REG"};
constexpr Reg kRxPmdReset{1, 0xC0B6, "RXPMD reset"};
// Only this exact value counts as locked; any other pattern in 1.C804, even one with extra bits
// set, is unlocked.
constexpr u16 kPmdLocked = 0x00DF;
constexpr u32 kSpeed1000 = 3;

// Bits 13 and 6 must both be set; e.g. 0x2040 and 0x2041 qualify, 0x2000 does not.
bool ten_gig(u16 control) { return (control & 0x2040) == 0x2040; }
// Dereferences the port record unchecked; get_link_status and set_autoneg test has_records before
// any path reaches this.
u32 record_lpn(const dev_ephy_obj* obj) { return ephy::port_rec(obj)->lpn; }

// One host operation with an output word; a missing operation is a failure.
u32 host_out(dev_ephy_obj* obj, ephy_hw_out_fn ephy_access_ops::*slot, u32* out) {
  // Calls through a member pointer so one helper serves every host getter; a null ops table or
  // empty slot yields EPHY_FAIL, a nonzero code callers treat like a host error.
  const ephy_access_ops* ops = obj->access_ops;
  return ops && ops->*slot ? (ops->*slot)(obj, out) : u32{EPHY_FAIL};
}
u32 host_call(dev_ephy_obj* obj, ephy_hw_fn ephy_access_ops::*slot) {
  const ephy_access_ops* ops = obj->access_ops;
  return ops && ops->*slot ? (ops->*slot)(obj) : u32{EPHY_FAIL};
}

// Starts pessimistic, with rx_los 1 and mac_sync 1. Host failures trace and return OK, leaving
// *link at the 0 that get_link_status stored, while a failed chip access returns EPHY_FAIL. In 10G
// mode, as judged by ten_gig, the autoneg link is taken as up and the host autoneg is not
// consulted.
dev_ephy_status switch_side_link(dev_ephy_obj* obj, u32* link) {
  u32 rx_los = 1;
  u32 an_link = 0;
  u32 rx_config = 0;
  u32 mac_sync = 1;
  const u32 lpn = record_lpn(obj);
  const u32 rc = host_out(obj, &ephy_access_ops::ephy_hw_get_switchside_rx_los, &rx_los);
  note(MSG_RX_LOS, VTLOG_DEBUG, rx_los);
  if (rc != 0) {
    note(MSG_RX_LOS_FAILED, VTLOG_ERROR, lpn);
    return EPHY_OK;
  }
  u16 control = 0;
  if (select_side(obj, kLineSide) != EPHY_OK || read(obj, kPmaCntl, &control) != EPHY_OK) return EPHY_FAIL;
  if (ten_gig(control)) {
    an_link = 1;
    rx_config = 0;
  } else {
    if (host_out(obj, &ephy_access_ops::ephy_hw_get_switchside_link_status, &an_link) != 0) {
      note(MSG_AN_LINK_FAILED, VTLOG_ERROR, lpn);
      return EPHY_OK;
    }
    // Reset only when light is present (rx_los 0) but autoneg is down, and never after warm init.
    if (rx_los == 0 && !obj->warm_init_done && an_link == 0) {
      note(MSG_RESET_AN, VTLOG_ERROR, lpn);
      if (host_call(obj, &ephy_access_ops::ephy_hw_reset_switchside_autoneg) != 0) {
        note(MSG_RESET_AN_FAILED, VTLOG_ERROR, lpn);
        return EPHY_OK;
      }
    }
    if (host_out(obj, &ephy_access_ops::ephy_hw_get_switchside_rx_config, &rx_config) != 0) {
      note(MSG_RX_CONFIG_FAILED, VTLOG_ERROR, lpn);
      return EPHY_OK;
    }
    // Restart when rx_los reports loss while autoneg still shows up; an_link is not read again
    // after either action, so the final result uses the earlier value.
    if (rx_los && an_link) {
      note(MSG_RESTART_AN, VTLOG_ERROR, lpn);
      if (host_call(obj, &ephy_access_ops::ephy_hw_restart_switchside_autoneg) != 0) {
        note(MSG_RESET_AN_FAILED, VTLOG_ERROR, lpn);
        return EPHY_OK;
      }
    }
  }
  note(MSG_RX_LINK, VTLOG_DEBUG, kChip);
  bool receive_good = true;
  if (select_side(obj, kLineSide) != EPHY_OK || read(obj, kPmaCntl, &control) != EPHY_OK) {
    note(MSG_LINK_FAILED, VTLOG_ERROR, lpn);
    return EPHY_OK;
  }
  // In 10G the register is read twice, and the second value needs bits 15 and 12 both set; e.g.
  // 0x9000 passes, 0x8000 fails.
  if (ten_gig(control)) {
    u16 rx = 0;
    if (read(obj, kRxAlarmControl, &rx) != EPHY_OK || read(obj, kRxAlarmControl, &rx) != EPHY_OK) {
      note(MSG_LINK_FAILED, VTLOG_ERROR, lpn);
      return EPHY_OK;
    }
    receive_good = (rx & 0x9000) == 0x9000;
  }
  // Link is up only when all five agree: rx_config 0, receive good, rx_los 0, autoneg link set and
  // mac_sync 0. E.g. everything else fine but mac_sync 1 reports down.
  if (host_out(obj, &ephy_access_ops::ephy_hw_get_switchside_mac_sync, &mac_sync) != 0) {
    note(MSG_MAC_SYNC_FAILED, VTLOG_ERROR, lpn);
    return EPHY_OK;
  }
  *link = (rx_config == 0 && receive_good && rx_los == 0 && an_link != 0 && mac_sync == 0) ? 1 : 0;
  return EPHY_OK;
}

// Polls up to five times, reading 1.C804 twice each time and testing the second value, and stops
// at the first lock. At speed code 3 the host autoneg link also gates the result, and an unlocked
// PMD with autoneg up gets a host restart. Host failures return OK with *link still 0.
dev_ephy_status pmd_link(dev_ephy_obj* obj, u32* link) {
  u32 is10g = 0;
  u32 an_link = 1;
  *link = 0;
  note(MSG_PHY_LINK, VTLOG_DEBUG, kChip);
  if (select_side(obj, kLineSide) != EPHY_OK) return EPHY_FAIL;
  bool locked = false;
  for (int i = 0; i < 5 && !locked; ++i) {
    u16 v = 0;
    if (read(obj, kPmdStatus, &v) != EPHY_OK || read(obj, kPmdStatus, &v) != EPHY_OK) return EPHY_FAIL;
    locked = v == kPmdLocked;
  }
  const u32 lpn = record_lpn(obj);
  u32 speed = 0;
  if (get_speed(obj, &speed) == EPHY_OK && speed == kSpeed1000) {
    if (host_out(obj, &ephy_access_ops::ephy_hw_get_switchside_link_status, &an_link) != 0) {
      note(MSG_AN_LINK_FAILED, VTLOG_ERROR, lpn);
      return EPHY_OK;
    }
    if (!locked && an_link && host_call(obj, &ephy_access_ops::ephy_hw_restart_switchside_autoneg) != 0) {
      note(MSG_RESTART_FAILED, VTLOG_ERROR, lpn);
      return EPHY_OK;
    }
  }
  *link = locked && an_link ? 1 : 0;
  // A failed mode query returns OK with *link already set, skipping the reset check.
  if (is_port_10g_mode(obj, &is10g) != EPHY_OK) return EPHY_OK;
  bcm84324_context* c = ctx(obj);
  // last_link_up is only updated in 10G mode, so the comparison is against the last link seen
  // while in 10G.
  if (is10g == 1 && *link != c->last_link_up) {
    // Every change of the reported link gets a receive PMD reset.
    c->last_link_up = *link;
    // Setting bit 10 and then writing the whole register to 0 forms the reset pulse, followed by a
    // 100000 wait.
    if (select_side(obj, kLineSide) != EPHY_OK || set_bits(obj, kRxPmdReset, 0x0400) != EPHY_OK ||
        write(obj, kRxPmdReset, 0x0000) != EPHY_OK) {
      return EPHY_FAIL;
    }
    dev_delay(100000);
  }
  return EPHY_OK;
}

// link_enabled changes only when tx_enable_control succeeds; a null context still drives the
// hardware and traces lpn 0.
dev_ephy_status set_link(dev_ephy_obj* obj, bool enable) {
  bcm84324_context* c = ctx(obj);
  note(enable ? MSG_ENABLE_LINK : MSG_DISABLE_LINK, VTLOG_DEBUG, kChip, c ? c->lpn : 0);
  dev_ephy_status status = tx_enable_control(obj, enable ? 1 : 0);
  if (status == EPHY_OK) {
    if (c) c->link_enabled = enable ? 1 : 0;
  } else {
    note(enable ? MSG_ENABLE_FAILED : MSG_DISABLE_FAILED, VTLOG_ERROR, kChip);
  }
  return status;
}

}  // namespace

// Zeroes *link right after the null checks, so every later return reports down unless a path sets
// it. Without the capability op, switch_side stays 0 and the PMD path runs; the op's own return
// code is ignored.
dev_ephy_status get_link_status(dev_ephy_obj* obj, u32* link) {
  if (!ctx(obj) || !link) {
    note(MSG_NO_PORT_CONTEXT, VTLOG_ERROR);
    return EPHY_FAIL;
  }
  *link = 0;
  if (!has_records(obj)) {
    note(MSG_NO_CONTEXT, VTLOG_ERROR);
    return EPHY_FAIL;
  }
  u32 switch_side = 0;
  const ephy_access_ops* ops = obj->access_ops;
  if (ops && ops->ephy_hw_get_switchside_capability) {
    ops->ephy_hw_get_switchside_capability(obj, EPHY_SWITCHSIDE_CAP_AUTONEG_LINK, &switch_side);
  }
  return switch_side ? switch_side_link(obj, link) : pmd_link(obj, link);
}

// In 10G mode it returns OK and leaves chip, host and context untouched. Otherwise it stores the
// choice in autoneg_enabled before calling the host, so even after a failed host call, get_feature
// reports the new value.
dev_ephy_status set_autoneg(dev_ephy_obj* obj, u32 enable) {
  if (!has_records(obj)) {
    note(MSG_NO_CONTEXT_CHIP, VTLOG_ERROR, kChip);
    return EPHY_FAIL;
  }
  bcm84324_context* c = ctx(obj);
  note(MSG_SET_AN_ENTERED, VTLOG_DEBUG, kChip, c->lpn);
  u32 is10g = 1;
  dev_ephy_status status = is_port_10g_mode(obj, &is10g);
  if (status != EPHY_OK) {
    note(MSG_MODE_FAILED, VTLOG_ERROR, kChip);
    return status;
  }
  if (is10g) return EPHY_OK;
  const char* en = enable ? "En" : "Dis";
  note(MSG_SET_AN, VTLOG_DEBUG, record_lpn(obj), en);
  // The chip's own autonegotiation goes off either way: the switch side negotiates.
  if (clear_bits(obj, kAnControl, 0x1000) != EPHY_OK) return EPHY_FAIL;
  c->autoneg_enabled = enable ? 1 : 0;
  const ephy_access_ops* ops = obj->access_ops;
  const u32 rc = ops && ops->ephy_hw_set_switchside_autoneg ? ops->ephy_hw_set_switchside_autoneg(obj, enable)
                                                            : dev_ephy_status{EPHY_FAIL};
  if (rc != 0) {
    note(MSG_SET_AN_FAILED, VTLOG_ERROR, kChip, en);
    return rc;
  }
  return EPHY_OK;
}

dev_ephy_status enable_link(dev_ephy_obj* obj) { return set_link(obj, true); }
dev_ephy_status disable_link(dev_ephy_obj* obj) { return set_link(obj, false); }

// These three ignore their arguments and only acknowledge with a trace.
dev_ephy_status set_jumbo(dev_ephy_obj*, u32) {
  note(MSG_JUMBO, VTLOG_DEBUG, kChip);
  return EPHY_OK;
}
dev_ephy_status set_auto_mdix(dev_ephy_obj*, u32) {
  note(MSG_MDIX, VTLOG_DEBUG, kChip);
  return EPHY_OK;
}
dev_ephy_status set_auto_speed_duplex(dev_ephy_obj*, u32) {
  note(MSG_SPEED_DUPLEX, VTLOG_DEBUG, kChip);
  return EPHY_OK;
}

}  // namespace bcm84324
