// The 88X5113 chip callins: identity, autonegotiation, speed, FEC, link,
// interrupts, loopback, presence, the register dump, the feature ids and the
// callin table.
#include <stdio.h>

#include <iterator>

#include "mrvl88x5113.h"

// Each X entry pairs a message id with its printf format. VTLOG_MESSAGES turns the list into the
// m88x5113_callin_msgs table that note() uses, and the MSG_ ids index that table.
#define M88X5113_CALLIN_MSGS(X)                                                                          \
  X(MSG_ENTERED, "MRVL88X5113_MXD: %s Entered %s")                                                       \
  X(MSG_PHY_ID, "MRVL88X5113_MXD: %s %s:PHY ID:0x%08X")                                                  \
  X(MSG_NO_PHY_INFO, "MRVL88X5113_MXD: %s get_phy_info: no space for phy_info")                          \
  X(MSG_RESET_FAILED, "MRVL88X5113_MXD: %s %s: Failed to reset phy")                                     \
  X(MSG_AUTONEG_MODE, "MRVL88X5113_MXD: %s %s:autoneg mode: 0x%x")                                       \
  X(MSG_SET_AUTONEG, "MRVL88X5113_MXD: %s %s:set autoneg: modes: 0x%x->0x%x, module_type:0x%x speed %d") \
  X(MSG_ENABLE_INTR, "MRVL88X5113_MXD: %s Entered enable interrupt")                                     \
  X(MSG_DISABLE_INTR, "MRVL88X5113_MXD: %s Entered disable interrupt no action")                         \
  X(MSG_INTR_STATUS_FAILED, "MRVL88X5113_MXD: %s get interrupt status: 0x%x")                            \
  X(MSG_GET_SPEED, "MRVL88X5113_MXD: %s Entered get speed %d mode %d")                                   \
  X(MSG_BAD_SPEED, "MRVL88X5113_MXD: %s %s: set speed: unsupported value 0x%x")                          \
  X(MSG_LINK, "MRVL88X5113_MXD: %s Entered get link status")                                             \
  X(MSG_LINK_NO_CONTEXT, "MRVL88X5113_MXD: %s %s: Get link status driver_context is null\n")             \
  X(MSG_LINK_FAILED, "MRVL88X5113_MXD: %s %s:Unable to get link status ")                                \
  X(MSG_LINK_STATUS, "MRVL88X5113_MXD: %s %s: link_status: latch 0x%x cur 0x%x")                         \
  X(MSG_HOST_LINK_FAILED, "MRVL88X5113_MXD: %s %s: Failed to get Host side link status, phy_link:%d")    \
  X(MSG_HOST_LINK_DOWN, "MRVL88X5113_MXD: %s %s: Host side link is down for link status, phy_link:%d")   \
  X(MSG_PRESENCE,                                                                                        \
    "MRVL88X5113_MXD: %s %s:Entered call ephy_hw_get_switchside_is_sfp_present: sfp_present: %d")        \
  X(MSG_LINK_NULL, "MRVL88X5113_MXD: %s %s enable link driver_context is null\n")                        \
  X(MSG_ENABLE_LINK,                                                                                     \
    "MRVL88X5113_MXD: %s Entered enable link hw_set_switchside_sfp_tx_enable: tx_enable: %d")            \
  X(MSG_ENABLE_TX_FAILED, "MRVL88X5113_MXD: %s %s: enable link: failed on sfp tx enable")                \
  X(MSG_DISABLE_TX_FAILED, "MRVL88X5113_MXD: %s %s: disable link: failed on sfp tx enable")              \
  X(MSG_SET_FEC, "MRVL88X5113_MXD: %s Entered set fec: %d")                                              \
  X(MSG_POST_CONFIG, "MRVL88X5113_MXD: %s %s:Post Config Required:%d")                                   \
  X(MSG_RESET_CONFIG, "MRVL88X5113_MXD: %s %s:Reset Config Required:%d")                                 \
  X(MSG_VERIFY, "MRVL88X5113_MXD: %s Entered verify ucode")                                              \
  X(MSG_FW_REVISION, "MRVL88X5113_MXD: %s %s:Get Chip FW revision %d.%d")                                \
  X(MSG_VERIFIED, "MRVL88X5113_MXD: %s %s:Microcode download Verified")                                  \
  X(MSG_VERIFIED_VALUE, "MRVL88X5113_MXD: %s %s:Microcode download :%d")                                 \
  X(MSG_VERIFY_FAILED, "MRVL88X5113_MXD: %s %s: PHY microcode download and init failure")                \
  X(MSG_VERIFY_ERROR, "MRVL88X5113_MXD: %s %s:uCode download verification error")                        \
  X(MSG_FEC_TYPE, "MRVL88X5113_MXD: %s %s:fec type: %d")                                                 \
  X(MSG_SFP_PRESENT, "MRVL88X5113_MXD: %s %s:regdata 0x%x SFP present %d ")                              \
  X(MSG_EYESCAN, "MRVL88X5113_MXD: %s Entered eyescan")                                                  \
  X(MSG_EYE_ADDR, "MRVL88X5113_MXD: %s %s:sAddr is %d")                                                  \
  X(MSG_TAPS_NO_CONTEXT, "MRVL88X5113_MXD: %s %s rx training data driver_context is null\n")             \
  X(MSG_TAPS, "MRVL88X5113_MXD: %s Entered get rx training data")                                        \
  X(MSG_TAPS_ROW, "MRVL88X5113_MXD: %s %s:%s")                                                           \
  X(MSG_TAP_VALUE, "MRVL88X5113_MXD: %s %s:reg value is 0x%x")                                           \
  X(MSG_PRBS_COUNTERS, "MRVL88X5113_MXD: %s %sprbs_get_cntr")                                            \
  X(MSG_PRBS_COUNTS, "MRVL88X5113_MXD: %s prbs_get_cntr, txcount %llu,rxcount %llu, rxerror %llu")       \
  X(MSG_PRBS_LOCKED, "MRVL88X5113_MXD: %s prbs locked is %d")                                            \
  X(MSG_GET_UNSUPPORTED, "MRVL88X5113_MXD: %s %s: \"Get\" received unsupported feature %d")              \
  X(MSG_SET_UNSUPPORTED, "MRVL88X5113_MXD: %s %s: \"Set\" received unsupported feature %d")              \
  X(MSG_LINE_LOOPBACK, "MRVL88X5113_MXD: %s Entered line loopback")                                      \
  X(MSG_LINE_LOOPBACK_FAILED, "MRVL88X5113_MXD: %s Setting line loopback failed")                        \
  X(MSG_FRU_NO_CONTEXT, "MRVL88X5113_MXD: %s %s set fru type driver_context is null\n")                  \
  X(MSG_FRU_TYPE, "MRVL88X5113_MXD: %s %s set fru type  fru_type 0x%x tarnel_fru %d yssen_fru %d \n")    \
  X(MSG_POST_CONFIG_SET, "MRVL88X5113_MXD: %s Entered set post config")                                  \
  X(MSG_CONFIG_DWLD, "MRVL88X5113_MXD: %s Entered config dwld uCode")                                    \
  X(MSG_BCAST, "MRVL88X5113_MXD: %s Entered set broadcast mode")
VTLOG_MESSAGES(m88x5113_callin_msgs, M88X5113_CALLIN_MSGS)

namespace m88x5113 {

// Defined with the frame and the module set-ups.
dev_ephy_status init(dev_ephy_obj* obj);
dev_ephy_status warm_init(dev_ephy_obj* obj);
dev_ephy_status read_reg(dev_ephy_obj* obj, u32 mode, u32 devad, u32 page, u32 reg, u16* value);
dev_ephy_status write_reg(dev_ephy_obj* obj, u32 mode, u32 devad, u32 page, u32 reg, u32 value);
dev_ephy_status module_power_reg(dev_ephy_obj* obj, u32 enable);
dev_ephy_status fru_gpio(dev_ephy_obj* obj);
dev_ephy_status module_tx_enable(dev_ephy_obj* obj, u32 enable);
dev_ephy_status prbs_run(dev_ephy_obj* obj, u32 enable, u32 index);

namespace {

// Forwards a message id, a level and the format's arguments to ephy::trace_xcvr against this
// file's table. The arguments must match the conversions of the chosen format.
template <typename... A>
void note(unsigned msg, int level, A... args) {
  ephy::trace_xcvr(m88x5113_callin_msgs, msg, level, args...);
}

// Traces the shared "Entered" message with the device name and the action text.
void entered(dev_ephy_obj* obj, const char* what) { note(MSG_ENTERED, kDebug, name(obj).text, what); }

// The first five calls of the process trace the presence answers.
u32 g_presence_calls = 0;
u32 g_gpio_presence_calls = 0;
// Returns true for the first five calls on a counter. From then on it returns false without
// incrementing, so the counter stops at 5 and cannot wrap.
bool first_five(u32& calls) { return calls < 5 && ++calls <= 5; }

constexpr u32 kLinkFlagBit = 1u << 6;

// The mode is zeroed first so that a failed library call leaves 0, and MXD_OK maps to EPHY_OK
// while every other library status maps to EPHY_FAIL.
dev_ephy_status current_mode(dev_ephy_obj* obj, u16* mode) {
  *mode = 0;
  return mxdGetFixedModeSelection(mxd(obj), port(obj), 0, mode) == MXD_OK ? EPHY_OK : EPHY_FAIL;
}

// Mode 2 reports bit 12 of 3.0x3000, modes 4 and 46 to 48 report off, and modes 40 to 42 report
// on. Any other mode leaves *on as the caller set it and still returns OK.
dev_ephy_status get_autoneg(dev_ephy_obj* obj, u32* on) {
  if (!ctx(obj) || !on) return EPHY_FAIL;
  u16 mode = 0;
  if (current_mode(obj, &mode) != EPHY_OK) return EPHY_FAIL;
  if (mode == 2) {
    u16 value = 0;
    if (read(obj, 3, 0x3000, "LINE_SIDE_AUTONEG", &value) != EPHY_OK) return EPHY_FAIL;
    *on = (value >> 12) & 1;
  } else if (mode == 4 || (mode >= 46 && mode <= 48)) {
    *on = 0;
  } else if (mode >= 40 && mode <= 42) {
    *on = 1;
  }
  note(MSG_AUTONEG_MODE, kDebug, name(obj).text, __func__, mode);
  return EPHY_OK;
}

// Returns 255 when the mode cannot be read.
u32 current_speed(dev_ephy_obj* obj) {
  u16 mode = 0;
  return current_mode(obj, &mode) == EPHY_OK ? speed_of_mode(mode) : 255;
}

// Traces the old and new settings before doing anything, and a request equal to the stored value
// changes nothing. The new value is stored before the set-up runs, so it stays stored even if the
// set-up fails.
dev_ephy_status set_autoneg(dev_ephy_obj* obj, u32 on) {
  m88x5113_context* c = ctx(obj);
  if (!c) return EPHY_FAIL;
  const u32 speed = current_speed(obj);
  note(MSG_SET_AUTONEG, kDebug, name(obj).text, __func__, c->autoneg, on, c->module_type, speed);
  if (on == c->autoneg) return EPHY_OK;
  c->autoneg = on;
  const Group g = group_of(c->module_type);
  // For 100FX modules bit 12 is set or cleared on the line side (3.0x3000) and then on the host
  // side (4.0x3000). A line-side failure skips the host side.
  if (g == Group::k100Fx) {
    const u16 bit = on ? 0x1000 : 0;
    if (modify(obj, 3, 0x3000, "LINE_SIDE_AUTONEG", 0x1000, bit) != EPHY_OK) return EPHY_FAIL;
    return modify(obj, 4, 0x3000, "HOST_SIDE_AUTONEG", 0x1000, bit);
  }
  // 25G copper reruns the SFP28 set-up, while 10G and the other 25G groups need nothing.
  if (g == Group::k25GCopper) return sfp28_setup(obj);
  if (g == Group::k10G || is_25g(g)) return EPHY_OK;
  // The remaining groups rerun the SFP set-up only while the port runs at 1000M.
  return speed == EPHY_SPEED_1000M ? sfp_setup(obj) : dev_ephy_status{EPHY_OK};
}

// A failed read of either register returns before *id is written.
dev_ephy_status get_phy_id(dev_ephy_obj* obj, u32* id) {
  entered(obj, "get phy id");
  if (!id) return EPHY_FAIL;
  u16 hi = 0, lo = 0;
  if (read(obj, 1, 0x0002, "PMA_ID0_REG", &hi) != EPHY_OK ||
      read(obj, 1, 0x0003, "PMA_ID1_REG", &lo) != EPHY_OK) {
    return EPHY_FAIL;
  }
  *id = (u32{hi} << 16) | lo;
  note(MSG_PHY_ID, kDebug, name(obj).text, __func__, *id);
  return EPHY_OK;
}

dev_ephy_status get_phy_info(dev_ephy_obj* obj, ephy_phy_info* info) {
  entered(obj, "get phy info");
  if (!info) {
    note(MSG_NO_PHY_INFO, kError, name(obj).text);
    return EPHY_FAIL;
  }
  info->one_a = 1;
  info->one_b = 1;
  // Fixed identity; snprintf truncates the name to the size of the text field.
  snprintf(info->text, sizeof(info->text), "%s", "MRVL88X5113_MXD");
  return EPHY_OK;
}

// A missing context is traced but answers OK. Bit 14 of 31.0xF003 is cleared first, and only a
// failure there fails the call. A failed or missing switch-side transmitter enable is traced only,
// and a tarnel FRU reapplies the polarity workaround, ignoring its result.
dev_ephy_status enable_link(dev_ephy_obj* obj) {
  m88x5113_context* c = ctx(obj);
  if (!c) {
    note(MSG_LINK_NULL, kError, name(obj).text, __func__);
    return EPHY_OK;
  }
  note(MSG_ENABLE_LINK, kDebug, name(obj).text, 1);
  if (modify(obj, 31, 0xF003, "PORT_RESET_POWER_DOWN", 1u << 14, 0) != EPHY_OK) return EPHY_FAIL;
  const ephy_access_ops* ops = obj->access_ops;
  const u32 rc =
      ops && ops->hw_set_switchside_sfp_tx_enable ? ops->hw_set_switchside_sfp_tx_enable(obj, 1) : 1;
  if (rc != 0) note(MSG_ENABLE_TX_FAILED, kError, name(obj).text, __func__);
  if (c->tarnel_fru) polarity_workaround(obj, 1);
  return EPHY_OK;
}

// The switch-side transmitter is turned off before bit 14 of 31.0xF003 is set, and the call's
// result is that of the register change alone.
dev_ephy_status disable_link(dev_ephy_obj* obj) {
  entered(obj, "disable link");
  const ephy_access_ops* ops = obj->access_ops;
  const u32 rc =
      ops && ops->hw_set_switchside_sfp_tx_enable ? ops->hw_set_switchside_sfp_tx_enable(obj, 0) : 1;
  if (rc != 0) note(MSG_DISABLE_TX_FAILED, kError, name(obj).text, __func__);
  return modify(obj, 31, 0xF003, "PORT_RESET_POWER_DOWN", 1u << 14, 1u << 14);
}

// Powers the host side first and waits 150 ms only when enabling, before calling the library's
// host loopback with the requested state.
dev_ephy_status set_loopback(dev_ephy_obj* obj, u32 on) {
  entered(obj, "set loopback");
  if (!ctx(obj)) return EPHY_FAIL;
  host_side_power(obj, true);
  if (on) dev_msec_delay(150);
  return mxdSetHostLoopback(mxd(obj), port(obj), 0, 1, static_cast<u16>(on)) == MXD_OK ? EPHY_OK : EPHY_FAIL;
}

// Enable and disable make the same library call for mask 1.
dev_ephy_status interrupt_call(dev_ephy_obj* obj, u32 mask) {
  // Only mask 1 reaches the library, the call's result is ignored, and every mask answers OK.
  if (mask == 1 && ctx(obj)) mxdSetInterruptEnable(mxd(obj), port(obj), 3, 0, 4, 0);
  return EPHY_OK;
}

dev_ephy_status enable_interrupt(dev_ephy_obj* obj, u32 mask) {
  note(MSG_ENABLE_INTR, kDebug, name(obj).text);
  return interrupt_call(obj, mask);
}

dev_ephy_status disable_interrupt(dev_ephy_obj* obj, u32 mask) {
  note(MSG_DISABLE_INTR, kDebug, name(obj).text);
  return interrupt_call(obj, mask);
}

// *status is zeroed first, so a failed query leaves 0. The answer is bit 2 of the first realtime
// word, so 0x0004 gives 1.
dev_ephy_status get_interrupt_status(dev_ephy_obj* obj, u32* status) {
  if (!ctx(obj) || !status) return EPHY_FAIL;
  *status = 0;
  u16 word = 0, second = 0;
  const MXD_STATUS rc = mxdGetRealtimeStatus(mxd(obj), port(obj), 3, 0, &word, &second);
  if (rc != MXD_OK) {
    note(MSG_INTR_STATUS_FAILED, kError, name(obj).text, rc);
    return EPHY_FAIL;
  }
  *status = (word >> 2) & 1;
  return EPHY_OK;
}

dev_ephy_status get_speed(dev_ephy_obj* obj, u32* speed) {
  if (!ctx(obj) || !speed) return EPHY_FAIL;
  u16 mode = 0;
  if (current_mode(obj, &mode) != EPHY_OK) return EPHY_FAIL;
  *speed = speed_of_mode(mode);
  note(MSG_GET_SPEED, kDebug, name(obj).text, *speed, mode);
  return EPHY_OK;
}

// Codes 1 to 3, 5 to 7 and 11 are accepted without action. 10G and 25G rerun the SFP+ or SFP28
// set-up only for module types 201, 212, 230 and 231, and any other code is traced and fails.
dev_ephy_status set_speed(dev_ephy_obj* obj, u32 speed) {
  m88x5113_context* c = ctx(obj);
  if (!c) return EPHY_FAIL;
  switch (speed) {
    case 1:
    case 2:
    case 3:
    case 5:
    case 6:
    case 7:
    case 11:
      return EPHY_OK;
    case EPHY_SPEED_10000M:
    case EPHY_SPEED_25G: {
      const u32 t = c->module_type;
      if (t != 201 && t != 212 && t != 230 && t != 231) return EPHY_OK;
      return speed == EPHY_SPEED_10000M ? sfp_plus_setup(obj) : sfp28_setup(obj);
    }
    default:
      note(MSG_BAD_SPEED, kError, name(obj).text, __func__, speed);
      return EPHY_FAIL;
  }
}

dev_ephy_status get_duplex(dev_ephy_obj* obj, u32* duplex) {
  entered(obj, "get duplex");
  if (!duplex) return EPHY_FAIL;
  *duplex = EPHY_DUPLEX_FULL;
  return EPHY_OK;
}

dev_ephy_status get_flowcontrol(dev_ephy_obj* obj, u8* fc) {
  entered(obj, "get flowcontrol");
  if (!fc) return EPHY_FAIL;
  *fc = 0;
  return EPHY_OK;
}

// *up is cleared first, so a missing context or a module that is not yet set up answers OK with
// the link down. A failed library check returns the library's own status.
dev_ephy_status get_link_status(dev_ephy_obj* obj, u32* up) {
  if (!up) return EPHY_FAIL;
  *up = 0;
  note(MSG_LINK, kDebug, name(obj).text);
  m88x5113_context* c = ctx(obj);
  if (!c) {
    note(MSG_LINK_NO_CONTEXT, kError, name(obj).text, __func__);
    return EPHY_OK;
  }
  if (!c->module_set_up) return EPHY_OK;
  u16 current = 0, latched = 0, detail = 0;
  const MXD_STATUS rc = mxdCheckLinkStatus(mxd(obj), port(obj), 0, 0, &current, &latched, &detail);
  if (rc != MXD_OK) {
    note(MSG_LINK_FAILED, kError, name(obj).text, __func__);
    return rc;
  }
  // The link counts as up only when both the latched and the current words are nonzero.
  note(MSG_LINK_STATUS, kDebug, name(obj).text, __func__, latched, current);
  *up = latched && current ? 1 : 0;
  // With bit 6 of port_flags set, an up link is also checked on the switch side. A missing or
  // failed query, or a down report, forces the link down.
  if (*up && (c->port_flags & kLinkFlagBit)) {
    const ephy_access_ops* ops = obj->access_ops;
    u32 down = 0;
    const u32 status = ops && ops->ephy_hw_get_switchside_link_status
                           ? ops->ephy_hw_get_switchside_link_status(obj, &down)
                           : 1;
    if (status != 0) {
      note(MSG_HOST_LINK_FAILED, kError, name(obj).text, __func__, *up);
      *up = 0;
    } else if (down) {
      note(MSG_HOST_LINK_DOWN, kDebug, name(obj).text, __func__, *up);
      *up = 0;
    }
  }
  return EPHY_OK;
}

// Only the host's presence op writes *present, so without that op the caller's value is returned
// unchanged.
dev_ephy_status get_pluggable_presence(dev_ephy_obj* obj, u32* present) {
  if (!present) return EPHY_FAIL;
  const ephy_access_ops* ops = obj->access_ops;
  if (ops && ops->ephy_hw_get_switchside_is_sfp_present)
    ops->ephy_hw_get_switchside_is_sfp_present(obj, present);
  if (first_five(g_presence_calls)) note(MSG_PRESENCE, kDebug, name(obj).text, __func__, *present);
  return EPHY_OK;
}

// After a warm init no reset is made. A missing context or a failed port reset is traced and
// fails.
dev_ephy_status soft_reset(dev_ephy_obj* obj) {
  entered(obj, "soft reset");
  if (warm(obj)) return EPHY_OK;
  if (!ctx(obj) || mxdPortReset(mxd(obj), port(obj), 3, 1, 1000) != MXD_OK) {
    note(MSG_RESET_FAILED, kError, name(obj).text, __func__);
    return EPHY_FAIL;
  }
  return EPHY_OK;
}

// Always answers OK, and the entry trace is skipped after a warm init.
dev_ephy_status restart_autoneg(dev_ephy_obj* obj) {
  if (!warm(obj)) entered(obj, "restart autoneg");
  return EPHY_OK;
}

// Gives the register dump a reader with a fixed label.
dev_ephy_status dump_read(dev_ephy_obj* obj, u16 devad, u16 reg, u16* value) {
  return read(obj, devad, reg, "get_phy_data", value);
}

// Sixteen single-register rows across MMDs 1 and 3. The dump's EPHY_BAD_ARG is reported as
// EPHY_FAIL, so callers see only OK or fail.
dev_ephy_status get_phy_data(dev_ephy_obj* obj, u32* count, void** names, void** bytes, void** values) {
  static constexpr ephy::dump_row kRows[] = {
      {"PMA/PMD Control", 1, 0x0000, 1},
      {"PMA/PMD Control STATUS", 1, 0x0001, 1},
      {"PMA/PMD Phy(M:13F9) ID 1", 1, 0x0002, 1},
      {"PMA/PMD Phy(M:13F9) ID 2", 1, 0x0003, 1},
      {"PMA/PDM Status 2", 1, 0x0008, 1},
      {"PMD Receive Signal Detect", 1, 0x000A, 1},
      {"BASE-R PMD Status", 1, 0x0097, 1},
      {"1000BASE-KX Status", 1, 0x00A1, 1},
      {"Interface Mode Select Sub Port 0", 3, 0xF000, 1},
      {"Lane 0 PCS Link Up/Down Counter", 3, 0xF040, 1},
      {"PRBS 0 Control", 3, 0xF100, 1},
      {"1000BASE-X Control", 3, 0x3000, 1},
      {"1000BASE-X Status", 3, 0x3001, 1},
      {"1000BASE-X PHY Specific Status", 3, 0xB003, 1},
      {"BASE-R PCS Status", 3, 0x2010, 1},
      {"10G/25GBASE-R PCS Realtime Status", 3, 0xA002, 1},
  };
  // The allocation failure reads "MRVL88X5113_MXD: <name> get_phy_data: calloc Failed".
  char who[64];
  snprintf(who, sizeof(who), "MRVL88X5113_MXD: %s %s", name(obj).text, __func__);
  const dev_ephy_status rc =
      ephy::dump_registers(obj, who, true, kRows, std::size(kRows), dump_read, count, names, bytes, values);
  return rc == EPHY_BAD_ARG ? dev_ephy_status{EPHY_FAIL} : rc;
}

// Power counts as on while bit 7 (0x80) of 31.0xF432 is clear, so 0x0080 means off.
dev_ephy_status get_phy_power_status(dev_ephy_obj* obj, u32* on) {
  if (!on) return EPHY_FAIL;
  *on = 0;
  u16 value = 0;
  if (read(obj, 31, 0xF432, "SDA_GPIO5_CONTROL", &value) != EPHY_OK) return EPHY_FAIL;
  *on = (value & 0x80) ? 0 : 1;
  return EPHY_OK;
}

// The firmware revision is only traced, and only when it can be read. The answer comes from the
// device record's fw_verified flag, and a failure leaves *answer untouched.
dev_ephy_status verify_ucode(dev_ephy_obj* obj, u32* answer) {
  note(MSG_VERIFY, kNotice, name(obj).text);
  u16 major = 0, minor = 0;
  if (mxdGetChipFWRevision(mxd(obj), port(obj), &major, &minor) == MXD_OK) {
    note(MSG_FW_REVISION, kNotice, name(obj).text, __func__, major, minor);
  }
  if (mxd(obj)->fw_verified) {
    note(MSG_VERIFIED, kNotice, name(obj).text, __func__);
    note(MSG_VERIFIED_VALUE, kNotice, name(obj).text, __func__, 1);
    *answer = 1;
    return EPHY_OK;
  }
  note(MSG_VERIFY_FAILED, kError, name(obj).text, __func__);
  note(MSG_VERIFY_ERROR, kError, name(obj).text, __func__);
  return EPHY_FAIL;
}

// A module counts as present while bit 7 of 31.0xF439 is clear. Only the first five answers of the
// process are traced.
dev_ephy_status sfp_present(dev_ephy_obj* obj, u32* answer) {
  u16 value = 0;
  if (read(obj, 31, 0xF439, "SFP_PRESENCE_GPIO_1", &value) != EPHY_OK) return EPHY_FAIL;
  *answer = (value & 0x80) ? 0 : 1;
  if (first_five(g_gpio_presence_calls))
    note(MSG_SFP_PRESENT, kDebug, name(obj).text, __func__, value, *answer);
  return EPHY_OK;
}

// Receive taps: u16 pre[4], main[4], post[4].
struct rx_taps {
  u16 pre[4];
  u16 main[4];
  u16 post[4];
};

// A missing context answers OK with nothing read. 10G reads from 0xF214, while 25G fiber and 25G
// copper read from 0xF217. Module type 212 in the first fiber group falls to the default case and
// reads nothing.
dev_ephy_status rx_taps_read(dev_ephy_obj* obj, rx_taps* taps) {
  m88x5113_context* c = ctx(obj);
  if (!c) {
    note(MSG_TAPS_NO_CONTEXT, kError, name(obj).text, __func__);
    return EPHY_OK;
  }
  note(MSG_TAPS, kDebug, name(obj).text);
  const Group g = group_of(c->module_type);
  u16 first = 0;
  const char* text = nullptr;
  if (g == Group::k10G) {
    first = 0xF214;
    text = c->yssen_fru    ? "10G serdes line, index 2"
           : c->tarnel_fru ? "10G serdes line, index 1"
                           : "10G serdes line, index 0";
  } else if ((g == Group::k25GFiberA && c->module_type != 212) || g == Group::k25GFiberB) {
    first = 0xF217;
    text = c->yssen_fru    ? "25G fiber serdes line, index 2"
           : c->tarnel_fru ? "25G fiber serdes line, index 1"
                           : "25G fiber serdes line, index 0";
  } else if (g == Group::k25GCopper) {
    // No tap registers for a yssen FRU: its reads land on offsets 0 of MMD 3.
    first = c->yssen_fru ? 0 : 0xF217;
    text = c->tarnel_fru ? "25G copper serdes line, index 1" : "25G copper serdes line, index 0";
  } else {
    note(MSG_TAPS_ROW, kDebug, name(obj).text, __func__, "Default case");
    return EPHY_OK;
  }
  // The line description is traced for every case except a yssen FRU with a copper module.
  if (!c->yssen_fru || g != Group::k25GCopper) note(MSG_TAPS_ROW, kDebug, name(obj).text, __func__, text);
  static constexpr u16 kLaneOffsets[] = {0, 0x80, 0x100, 0x180};
  for (u32 lane = 0; lane < 4; ++lane) {
    u16* outs[] = {&taps->pre[lane], &taps->main[lane], &taps->post[lane]};
    for (u16 t = 0; t < 3; ++t) {
      // Each lane reads three consecutive registers from its offset, so lane 2's main tap is at
      // 0xF217+1+0x100 = 0xF318. A failed read stops the walk but still answers OK, and the taps
      // already read are kept.
      const u16 reg = first == 0 ? kLaneOffsets[lane] : static_cast<u16>(first + t + kLaneOffsets[lane]);
      if (read(obj, 3, reg, "rx_taps", outs[t]) != EPHY_OK) return EPHY_OK;
      note(MSG_TAP_VALUE, kDebug, name(obj).text, __func__, *outs[t]);
    }
  }
  return EPHY_OK;
}

// The error count is truncated to 32 bits. The lock state is read and traced with its result
// ignored, and only the counts query can fail the call.
dev_ephy_status prbs_counters(dev_ephy_obj* obj, u32* errors) {
  note(MSG_PRBS_COUNTERS, kDebug, name(obj).text, "");
  u64 tx = 0, rx = 0, err = 0;
  if (mxdGetPRBSCounts(mxd(obj), port(obj), 3, 0, &tx, &rx, &err) != MXD_OK) return EPHY_FAIL;
  *errors = static_cast<u32>(err);
  note(MSG_PRBS_COUNTS, kDebug, name(obj).text, static_cast<unsigned long long>(tx),
       static_cast<unsigned long long>(rx), static_cast<unsigned long long>(err));
  u16 locked = 0;
  mxdGetPRBSLocked(mxd(obj), port(obj), 3, 0, &locked);
  note(MSG_PRBS_LOCKED, kDebug, name(obj).text, locked);
  return EPHY_OK;
}

// Casts the feature data pointer, so the caller must pass the type that each id expects.
template <typename T>
T* as(void* data) {
  return static_cast<T*>(data);
}

}  // namespace

// The mode is read first, and a failed read fails the call even on the autonegotiated path.
dev_ephy_status get_fec(dev_ephy_obj* obj, u32* fec) {
  if (!ctx(obj) || !fec) return EPHY_FAIL;
  u16 mode = 0;
  if (current_mode(obj, &mode) != EPHY_OK) return EPHY_FAIL;
  if (ctx(obj)->autoneg) {
    u16 value = 0;
    if (read(obj, 7, 0x0030, "FEC_OPER", &value) != EPHY_OK) return EPHY_FAIL;
    // With autonegotiation, bit 7 of 7.0x0030 alone gives 4 and bit 4 alone gives 2, while both
    // bits or neither give 0: 0x0080 gives 4, 0x0010 gives 2 and 0x0090 gives 0. Without it, modes
    // 41 and 46 give 2, modes 42 and 47 give 4, and any other mode gives 0.
    const u32 bits = ((value >> 6) & 2) | ((value >> 4) & 1);  // bit 7, bit 4
    *fec = bits == 2 ? 4 : bits == 1 ? 2 : 0;
  } else {
    *fec = (mode == 41 || mode == 46) ? 2 : (mode == 42 || mode == 47) ? 4 : 0;
  }
  return EPHY_OK;
}

dev_ephy_status set_fec(dev_ephy_obj* obj, u32 fec) {
  note(MSG_SET_FEC, kDebug, name(obj).text, fec);
  m88x5113_context* c = ctx(obj);
  if (!c) return EPHY_FAIL;
  // An unchanged value, or a port not at 25G, is answered OK without storing anything. Otherwise
  // the value is stored and the SFP28 set-up is rerun.
  if (fec == c->fec || current_speed(obj) != EPHY_SPEED_25G) return EPHY_OK;
  c->fec = fec;
  return sfp28_setup(obj);
}

dev_ephy_status get_feature(dev_ephy_obj* obj, u32 id, void* data) {
  if (!ctx(obj)) return EPHY_FAIL;
  // Every id except 66 needs a data pointer, and a missing context fails every id.
  const bool needs_data = id != 66;
  if (needs_data && !data) return EPHY_FAIL;
  switch (id) {
    case 13:
      *as<u32>(data) = 0;
      return EPHY_OK;
    case 20:
      *as<u32>(data) = 0;
      note(MSG_POST_CONFIG, kDebug, name(obj).text, __func__, 0);
      return EPHY_OK;
    case 21:
      *as<u32>(data) = 1;
      note(MSG_RESET_CONFIG, kDebug, name(obj).text, __func__, 1);
      return EPHY_OK;
    case 25:
      return verify_ucode(obj, as<u32>(data));
    case 55: {
      const dev_ephy_status rc = get_fec(obj, as<u32>(data));
      note(MSG_FEC_TYPE, kDebug, name(obj).text, __func__, *as<u32>(data));
      return rc;
    }
    case 59:
      return sfp_present(obj, as<u32>(data));
    case 66:
      note(MSG_EYESCAN, kDebug, name(obj).text);
      note(MSG_EYE_ADDR, kDebug, name(obj).text, __func__, 5);
      return EPHY_OK;
    case 67:
      return rx_taps_read(obj, as<rx_taps>(data));
    case 68:
      return prbs_counters(obj, as<u32>(data));
    // Id 142 writes a single byte, unlike the u32 answers of the other ids.
    case 142:
      *as<u8>(data) = 0;
      return EPHY_OK;
    // Unknown ids answer EPHY_NOT_SUPPORTED, whereas set_feature answers OK for them.
    default:
      note(MSG_GET_UNSUPPORTED, kNotice, name(obj).text, __func__, id);
      return EPHY_NOT_SUPPORTED;
  }
}

dev_ephy_status set_feature(dev_ephy_obj* obj, u32 id, void* data) {
  m88x5113_context* c = ctx(obj);
  // The ids that read their data refuse a missing one.
  switch (id) {
    case 1:
    case 2:
    case 6:
    case 7:
    case 8:
    case 10:
    case 46:
    case 55:
    case 62:
    case 135:
      if (!data) return EPHY_FAIL;
      break;
    default:
      break;
  }
  // Every id except 62 needs the context, and 62 traces its own missing-context error.
  if (!c && id != 62) return EPHY_FAIL;
  switch (id) {
    case 1:
    case 2:
      // Ids 1 and 2 start or stop PRBS with the index taken from the third u32 of the data, and
      // the result is ignored.
      prbs_run(obj, id == 1, as<u32>(data)[2]);
      return EPHY_OK;
    case 6:
      return module_update(obj, *as<u32>(data));
    case 7:
      note(MSG_LINE_LOOPBACK, kDebug, name(obj).text);
      // Line loopback takes its state as a u16 from the data.
      if (mxdSetLineLoopback(mxd(obj), port(obj), 0, 2, *as<u16>(data)) != MXD_OK) {
        note(MSG_LINE_LOOPBACK_FAILED, kError, name(obj).text);
        return EPHY_FAIL;
      }
      return EPHY_OK;
    case 8:
      return module_power(obj, *as<u8>(data));
    case 10:
      return polarity_workaround(obj, *as<u32>(data));
    case 16:
    case 27:
    case 28:
    case 141:
      return EPHY_OK;
    case 22:
      note(MSG_POST_CONFIG_SET, kDebug, name(obj).text);
      return EPHY_OK;
    case 23:
      note(MSG_CONFIG_DWLD, kDebug, name(obj).text);
      return EPHY_OK;
    case 24:
      return start_firmware(obj);
    case 26:
      note(MSG_BCAST, kDebug, name(obj).text);
      return EPHY_OK;
    case 46:
      return module_tx_enable(obj, *as<u32>(data));
    case 55:
      return set_fec(obj, *as<u32>(data));
    case 60:
      // Id 60 alone treats a null data pointer as 0.
      return module_power_reg(obj, data ? *as<u32>(data) : 0);
    case 61:
      return fru_gpio(obj);
    case 62: {
      if (!c) {
        note(MSG_FRU_NO_CONTEXT, kError, name(obj).text, __func__);
        return EPHY_FAIL;
      }
      // Each FRU code raises its own flag only: a later code of the other
      // kind, or an unknown one, leaves a flag raised before as it was.
      const u32 fru = *as<u32>(data);
      if (fru == 77) c->yssen_fru = 1;
      if (fru == 809) c->tarnel_fru = 1;
      note(MSG_FRU_TYPE, kDebug, name(obj).text, __func__, fru, c->tarnel_fru, c->yssen_fru);
      return EPHY_OK;
    }
    case 69:
      // The result of the PRBS counter reset is ignored.
      mxdPRBSCounterReset(mxd(obj), port(obj), 3, 0);
      return EPHY_OK;
    case 135:
      // Stores the host image count and clears both image pointers and lengths.
      c->host_images = *as<u32>(data);
      c->host_bus_image = c->host_serdes_image = nullptr;
      c->host_bus_len = c->host_serdes_len = 0;
      return EPHY_OK;
    default:
      note(MSG_SET_UNSUPPORTED, kNotice, name(obj).text, __func__, id);
      return EPHY_OK;
  }
}

// Zeroing both counters lets the presence traces appear again for the next five calls.
void test_reset() {
  g_presence_calls = 0;
  g_gpio_presence_calls = 0;
}

namespace {

// PoE is always reported as 0.
dev_ephy_status get_poe_status(dev_ephy_obj*, u32* status) {
  if (!status) return EPHY_FAIL;
  *status = 0;
  return EPHY_OK;
}

// Always answers 1 through skip.
dev_ephy_status vexo_skip(dev_ephy_obj*, u32, u32* skip) {
  if (!skip) return EPHY_FAIL;
  *skip = 1;
  return EPHY_OK;
}

}  // namespace

}  // namespace m88x5113

using namespace m88x5113;

// Callins that only trace their entry and answer.
#define M88X5113_TRACED(what, result, ...)                \
  [](dev_ephy_obj* obj, __VA_ARGS__) -> dev_ephy_status { \
    entered(obj, what);                                   \
    return result;                                        \
  }
// Callins that trace, answer 0 through their output and report 3.
#define M88X5113_ZERO_UNSUPPORTED(what, T, ...)                                 \
  [](dev_ephy_obj* obj, T* out __VA_OPT__(, ) __VA_ARGS__) -> dev_ephy_status { \
    entered(obj, what);                                                         \
    if (out) *out = 0;                                                          \
    return EPHY_NOT_SUPPORTED;                                                  \
  }

// C++ designated initialisers must follow the member order of ephy_callin_table. TRACED entries
// trace their entry and return a fixed result, ZERO_UNSUPPORTED entries zero their output and
// return EPHY_NOT_SUPPORTED, and the bare lambdas answer without tracing.
extern "C" const ephy_callin_table ephy_active_callins = {
    .init = init,
    .get_autoneg = get_autoneg,
    .set_autoneg = set_autoneg,
    .get_phy_id = get_phy_id,
    .get_phy_info = get_phy_info,
    .get_feature = get_feature,
    .set_feature = set_feature,
    .set_jumbo = M88X5113_TRACED("set jumbo", EPHY_OK, u32),
    .enable_link = enable_link,
    .disable_link = disable_link,
    .set_loopback = set_loopback,
    .set_auto_MDIX = M88X5113_TRACED("set auto mdix", EPHY_OK, u32),
    .enable_interrupt = enable_interrupt,
    .disable_interrupt = disable_interrupt,
    .get_interrupt_status = get_interrupt_status,
    .get_speed = get_speed,
    .set_speed = set_speed,
    .set_auto_speed_duplex = M88X5113_TRACED("set auto speed duplex", EPHY_OK, u32),
    .get_duplex = get_duplex,
    .set_duplex = M88X5113_TRACED("set duplex", EPHY_OK, u32),
    .get_flowcontrol = get_flowcontrol,
    .set_flowcontrol = M88X5113_TRACED("set flowcontrol", EPHY_OK, u32),
    .get_link_status = get_link_status,
    .set_poe = [](dev_ephy_obj*, u32) -> dev_ephy_status { return EPHY_OK; },
    .get_poe_status = get_poe_status,
    .set_poe_status_drop_hysterisis = M88X5113_TRACED("set poe status drop hysterisis", EPHY_OK, u32),
    .get_eee_status = M88X5113_TRACED("get eee status", EPHY_NOT_SUPPORTED, u32*),
    .get_eee_counter = M88X5113_TRACED("get eee counter", EPHY_NOT_SUPPORTED, u16*),
    .get_eee_capability = M88X5113_TRACED("get eee capability", EPHY_NOT_SUPPORTED, ephy_eee_capability*),
    .set_eee_settings = M88X5113_TRACED("set eee settings", EPHY_NOT_SUPPORTED, ephy_eee_settings*),
    .get_dmi_capability = M88X5113_ZERO_UNSUPPORTED("get dmi capability", u8),
    .get_dmi_data = M88X5113_ZERO_UNSUPPORTED("get dmi data", u16, u32, u32),
    .get_pluggable_presence = get_pluggable_presence,
    .soft_reset = soft_reset,
    .restart_autoneg = restart_autoneg,
    .i2c_read = [](dev_ephy_obj*, u32, u32, u32, u8*) -> dev_ephy_status { return EPHY_NOT_SUPPORTED; },
    .i2c_write = [](dev_ephy_obj*, u32, u32, u32, u8*) -> dev_ephy_status { return EPHY_NOT_SUPPORTED; },
    .set_led_mode = M88X5113_TRACED("set led mode", EPHY_OK, u32, u32),
    .modify_led_settings = M88X5113_TRACED("modify led settings", EPHY_NOT_SUPPORTED, u32, u32, u32),
    .set_led_polarity = M88X5113_TRACED("set led polarity", EPHY_NOT_SUPPORTED, u32, u32),
    .set_cutthrough = M88X5113_TRACED("set cutthrough", EPHY_OK, u32),
    .read_reg = read_reg,
    .write_reg = write_reg,
    .get_phy_data = get_phy_data,
    .get_phy_power_status = get_phy_power_status,
    .set_downshift = M88X5113_TRACED("set downshift", EPHY_NOT_SUPPORTED, u32),
    .get_downshift_status = M88X5113_TRACED("get downshift status", EPHY_NOT_SUPPORTED, u32*),
    .reserved_47 = [](dev_ephy_obj*, u32) -> dev_ephy_status { return EPHY_NOT_SUPPORTED; },
    .reserved_48 = [](dev_ephy_obj*, u32, u32, u32, u32, u32) -> dev_ephy_status {
      return EPHY_NOT_SUPPORTED;
    },
    .get_fec = get_fec,
    .set_fec = set_fec,
    .warm_init = warm_init,
    .vexo_skip = vexo_skip,
};
