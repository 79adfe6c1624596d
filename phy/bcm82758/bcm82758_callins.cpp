// The chip callin table and the callins of the link, speed, interrupt, LED
// and register-dump paths, with the two feature dispatchers.
#include <string.h>

#include "bcm82758.h"
#include "tolv_config.h"

// Fills the chip's exported callin table and carries out the link, autonegotiation, speed, duplex,
// interrupt, loopback, LED, register-dump and diagnostic-pattern callins. Many callins select the
// line side through select_side, then ask mode() whether the port runs 10G or 1G and pick
// registers and bits from that answer. Per-port state lives in the context from ctx(obj):
// link_enabled, an_enable, both LED modes, module_type and fru_type. The FRU-type feature in
// set_feature stores fru_type, which set_link and module_power later test through is_morvik. Slots
// with no chip work are filled from templates that trace and return a fixed status.
#define BCM82758_CALLIN_MSGS(X)                                              \
  X(MSG_ENTERED, "%s:Entered")                                               \
  X(MSG_ENTERED_SP, "%s: Entered")                                           \
  X(MSG_ENTERED_FEATURE, "%s:Entered Feature:%d")                            \
  X(MSG_CHECK_MODE_FAILED, "%s: Failed to check mode")                       \
  X(MSG_PORT_MODE_FAILED, "%s:Unable to get Port Mode")                      \
  X(MSG_MODE_FAILED, "%s:Unable to get Mode")                                \
  X(MSG_AUTONEG_FAILED, "%s: Failed to %sable autoneg")                      \
  X(MSG_AUTONEG_ENABLE, "%s: set autoneg enable for port %d ")               \
  X(MSG_AUTONEG_DISABLE, "%s: set autoneg disable for port %d ")             \
  X(MSG_PORT_ENABLE, "%s:%sabling the port")                                 \
  X(MSG_ENABLE_FAILED, "%s: Failed to enable link")                          \
  X(MSG_DISABLE_FAILED, "%s: Failed to disable link")                        \
  X(MSG_RESET_SFP_POWER, "%s: port %d reset sfp power")                      \
  X(MSG_DISABLE_RESET_SFP_POWER, "%s: Disable link port %d Reset SFP power") \
  X(MSG_LASI_CNTL, "%s: LASI Cntl:0x%04X")                                   \
  X(MSG_RX_ALARM_CNTL, "%s: Rx Alarm Cntl:0x%04X")                           \
  X(MSG_SET_SPEED, "BCM82758:%s:Entered, speed is %d")                       \
  X(MSG_INVALID_SPEED, "BCM82758:%s:Invalid Speed")                          \
  X(MSG_NO_HALF_DUPLEX, "%s: 10G Mode Not support Half Duplex")              \
  X(MSG_LINK_MODE, "%s: Mode(1-10G/0-1G):%d")                                \
  X(MSG_1G_LINK_FAILED, "%s:Unable to get 1G Link status")                   \
  X(MSG_10G_LINK_FAILED, "%s:Unable to get 10G Link status")                 \
  X(MSG_LED, "%s: LPN:%d LedNo:%d, Mode:%d")                                 \
  X(MSG_LED_NUMBER, "82758-%d:LED nuumber Error")                            \
  X(MSG_HW_READ_ERROR, "%s: Hw Read Error")                                  \
  X(MSG_POLARITY_CHANGED, "%s:Polarity Changed: %d")                         \
  X(MSG_POLARITY_FAILED, "%s:polarity change failed")                        \
  X(MSG_EMPHASIS_ENTERED, "%s: entered")                                     \
  X(MSG_EMPHASIS_10G_SFP, "%s:10G_SFP")                                      \
  X(MSG_EMPHASIS_DEFAULT, "%s:default case")                                 \
  X(MSG_SFP_POWER_FAILED, "%s: Failed to enable sfp pwr")                    \
  X(MSG_SFP_POWER_NOT_NEEDED, "%s: lpn %d  sfp pwr on not needed ")          \
  X(MSG_FRU_NULL, "%s set fru type driver_context is null\n")                \
  X(MSG_FRU_TYPE, "%s set fru type  fru_type 0x%x \n")
// The MSG_ identifiers given to note are the first column of the list above, so a new message
// needs a new X entry there.
VTLOG_MESSAGES(bcm82758_callin_msgs, BCM82758_CALLIN_MSGS)

namespace bcm82758 {

namespace {

// The arguments must match the placeholders of the chosen format; for example, MSG_LED takes
// kChip, the lpn, the LED number and the mode.
template <typename... A>
void note(unsigned msg, int level, A... args) {
  trace(bcm82758_callin_msgs, msg, level, args...);
}

// kChip fills the single %s of both entry formats.
void entered(unsigned msg = MSG_ENTERED) { note(msg, VTLOG_DEBUG, kChip); }

namespace r = regs;
// These are device and register pairs used only in this file; the shared registers come from regs,
// aliased as r.
constexpr Reg kPmdStatus{1, 0xC804, "BCM82758_PMD_STATUS_REG"};
constexpr Reg kPcsDigital{1, 0xC808, "BCM82758_PCS_DIGIAL_CNTL_REG"};
constexpr Reg kGpioControl{1, 0xC80E, "BCM82758_GPIO_CNTL_REG"};
constexpr Reg kSpeedLinkDetect{1, 0xC820, "SPEED_LINK_DETECT_STATUS"};
constexpr Reg kGenPurpose3{1, 0xC843, "GEN_PURPOSE_REG_3"};
constexpr Reg kRxAlarmStatus{1, 0x9003, "BCM82758_RX_ALARM_STATUS_REG"};
constexpr Reg kTxAlarmStatus{1, 0x9004, "BCM82758_TX_ALARM_STATUS_REG"};
constexpr Reg kLasiStatus{1, 0x9005, "LASI_STATUS_REG"};
constexpr Reg kLedCtrl0{1, 0xC8A0, "BCM82758_LED_CTRL_0_REG"};
constexpr Reg kLedCtrl2{1, 0xC8A2, "BCM82758_LED_CTRL_2_REG"};
constexpr Reg kLedCtrl3{1, 0xC8A3, "BCM82758_LED_CTRL_3_REG"};
constexpr Reg kPatternGen{1, 0xD0D1, "0xD0D1"};
constexpr Reg kPatternCheck{1, 0xD0E1, "0xD0E1"};
constexpr Reg kPatternCountA{1, 0xD0DA, "0xD0DA"};
constexpr Reg kPatternCountB{1, 0xD0DB, "0xD0DB"};
constexpr Reg kMiiControl{7, 0xFFE0, "DEV_7_MII_CNTL_REG"};
constexpr Reg kMiiStatus{7, 0xFFE1, "BCM82758_MII_STATUS_REG"};

constexpr u16 kPmaLoopback = 0x0001;
constexpr u16 kLowPower = 0x0800;
// This is a two-bit mask. set_speed writes both bits for 10G and only 0x0040 for the lower speeds.
constexpr u16 kSpeed10G = 0x2040;
constexpr u16 kAutonegEnable = 0x1000;
// Compared against module_type in set_autoneg to choose the path that also drives the switch side.
constexpr u32 kCopperSfp = 4;

// The mode query with the failure trace the callin names.
bool mode(dev_ephy_obj* obj, u32* is_10g, dev_ephy_status* status,
          unsigned failed_msg = MSG_CHECK_MODE_FAILED) {
  *status = bcm82758_get_10g_mode(obj, is_10g);
  // The status is copied out so that callers return the exact failure code that the mode query
  // produced.
  if (*status == EPHY_OK) return true;
  note(failed_msg, VTLOG_ERROR, kChip);
  return false;
}

// Only the low 16 bits of fru_type are tested.
bool is_morvik(const bcm82758_context* c) { return tolv_config_is_fru_morvik(c->fru_type & 0xFFFF) != 0; }

// Lets a single modify call both set and clear a bit: the mask always names the bit, and the value
// carries it only when on is true.
u16 bit_if(bool on, u16 bit) { return on ? bit : 0; }

// A nonzero disable sets TX disable bit 0 and the low-power bit of PMA control, and zero clears
// both. The chain short-circuits, so the first failed step skips the rest and the delay.
dev_ephy_status set_port_enable(dev_ephy_obj* obj, u32 disable) {
  note(MSG_PORT_ENABLE, VTLOG_DEBUG, kChip, disable ? "Dis" : "En");
  if (select_side(obj, kLineSide) != EPHY_OK ||
      modify(obj, r::kTxDisable, 0x0001, bit_if(disable, 0x0001)) != EPHY_OK ||
      modify(obj, r::kPmaControl, kLowPower, bit_if(disable, kLowPower)) != EPHY_OK) {
    return EPHY_FAIL;
  }
  // The settle wait runs only after every write has succeeded.
  dev_delay(100 * 1000);
  return EPHY_OK;
}

// Bit 0 of 1.0000 (PMA loopback) between two line-side selects.
dev_ephy_status pma_loopback(dev_ephy_obj* obj, bool on) {
  // A failed step stops the chain, so the trailing select is skipped when the loopback write
  // fails.
  if (select_side(obj, kLineSide) != EPHY_OK ||
      modify(obj, r::kPmaControl, kPmaLoopback, bit_if(on, kPmaLoopback)) != EPHY_OK ||
      select_side(obj, kLineSide) != EPHY_OK) {
    return EPHY_FAIL;
  }
  return EPHY_OK;
}

// For 10G the answer is bit 11 of SPEED_LINK_DETECT_STATUS, and for 1G it is bit 3 of the device-7
// MII status. A null enabled pointer still performs the read and returns OK.
dev_ephy_status get_autoneg(dev_ephy_obj* obj, u32* enabled) {
  u32 is_10g = 0;
  dev_ephy_status status;
  if (!mode(obj, &is_10g, &status)) return status;
  u16 value = 0;
  if (select_side(obj, kLineSide) != EPHY_OK) return EPHY_FAIL;
  if (is_10g) {
    if (read(obj, kSpeedLinkDetect, &value) != EPHY_OK) return EPHY_FAIL;
    if (enabled) *enabled = (value >> 11) & 1;
  } else {
    if (read(obj, kMiiStatus, &value) != EPHY_OK) return EPHY_FAIL;
    if (enabled) *enabled = (value >> 3) & 1;
  }
  return EPHY_OK;
}

// In 10G mode nothing is written. For a copper SFP the local enable bit 0x1000 is always cleared
// and the switch-side hook does the enabling. In that case an_enable is not updated, and a missing
// hook counts as EPHY_FAIL.
dev_ephy_status set_autoneg(dev_ephy_obj* obj, u32 enable) {
  entered();
  u32 is_10g = 0;
  dev_ephy_status status;
  if (!mode(obj, &is_10g, &status)) return status;
  if (is_10g) return EPHY_OK;
  u16 value = 0;
  if (read(obj, kMiiControl, &value) != EPHY_OK) return EPHY_FAIL;
  bcm82758_context* c = ctx(obj);
  if (c->module_type == kCopperSfp) {
    if (write(obj, kMiiControl, static_cast<u16>(value & ~kAutonegEnable)) != EPHY_OK) return EPHY_FAIL;
    const ephy_access_ops* ops = obj->access_ops;
    u32 rc = (ops && ops->ephy_hw_set_switchside_autoneg) ? ops->ephy_hw_set_switchside_autoneg(obj, enable)
                                                          : u32{EPHY_FAIL};
    // Any nonzero result from the hook is traced and returned unchanged.
    if (rc != 0) {
      note(MSG_AUTONEG_FAILED, VTLOG_ERROR, kChip, enable ? "En" : "Dis");
      return rc;
    }
    return EPHY_OK;
  }
  c->an_enable = enable != 0;
  note(enable ? MSG_AUTONEG_ENABLE : MSG_AUTONEG_DISABLE, VTLOG_DEBUG, kChip, c->lpn);
  // Only bit 12 changes, and the other bits of the value just read are written back.
  u16 next = enable ? static_cast<u16>(value | kAutonegEnable) : static_cast<u16>(value & ~kAutonegEnable);
  return write(obj, kMiiControl, next);
}

dev_ephy_status get_phy_info(dev_ephy_obj*, ephy_phy_info* info) {
  entered();
  return ephy::fill_phy_info(info, kChip);
}

// enable_link and disable_link: the port switched, the state recorded, and on
// a morvik FRU the module power bits of 1.C80E reset.
dev_ephy_status set_link(dev_ephy_obj* obj, bool enable) {
  entered();
  dev_ephy_status status = set_port_enable(obj, enable ? 0 : 1);
  if (status != EPHY_OK) {
    note(enable ? MSG_ENABLE_FAILED : MSG_DISABLE_FAILED, VTLOG_ERROR, kChip);
    return status;
  }
  bcm82758_context* c = ctx(obj);
  c->link_enabled = enable ? 1 : 0;
  if (!is_morvik(c)) return EPHY_OK;
  if (!enable) {
    // On disable, bits 1 and 5 are cleared without reading the register first.
    if (modify(obj, kGpioControl, 0x0022, 0) != EPHY_OK) return EPHY_FAIL;
    note(MSG_DISABLE_RESET_SFP_POWER, VTLOG_ERROR, kChip, c->lpn);
    return EPHY_OK;
  }
  u16 gpio = 0;
  if (read(obj, kGpioControl, &gpio) != EPHY_OK) return EPHY_FAIL;
  // Bits 0, 1, 4 and 5 are cleared only if any of them is set. For example, 0x0031 & 0xFFCC writes
  // 0x0000, while 0x0040 leaves the register untouched.
  if (gpio & 0x0033) {
    if (write(obj, kGpioControl, static_cast<u16>(gpio & 0xFFCC)) != EPHY_OK) return EPHY_FAIL;
    note(MSG_RESET_SFP_POWER, VTLOG_ERROR, kChip, c->lpn);
  }
  return EPHY_OK;
}

dev_ephy_status set_loopback(dev_ephy_obj* obj, u32 enable) {
  entered();
  // Loopback on a port never enabled enables it; off disables it again.
  if (ctx(obj)->link_enabled == 0) set_port_enable(obj, enable == 0);
  // The status of the enable call above is discarded; only the loopback result is returned.
  return pma_loopback(obj, enable != 0);
}

// Only interrupt 1 is handled, and any other value returns OK. LASI control is cleared before the
// mode query, so a failed query leaves LASI changed but Rx alarm control untouched.
dev_ephy_status disable_interrupt(dev_ephy_obj* obj, u32 which) {
  entered();
  if (which != 1) return EPHY_OK;
  u16 value = 0;
  if (read(obj, r::kLasiControl, &value) != EPHY_OK) return EPHY_FAIL;
  note(MSG_LASI_CNTL, VTLOG_DEBUG, kChip, value);
  if (write(obj, r::kLasiControl, static_cast<u16>(value & 0xFFFA)) != EPHY_OK) return EPHY_FAIL;
  u32 is_10g = 0;
  dev_ephy_status status;
  if (!mode(obj, &is_10g, &status, MSG_PORT_MODE_FAILED)) return status;
  if (read(obj, r::kRxAlarmControl, &value) != EPHY_OK) return EPHY_FAIL;
  note(MSG_RX_ALARM_CNTL, VTLOG_DEBUG, kChip, value);
  // For 10G only bit 5 is cleared (0xFFDF); for 1G bits 2 and 5 are cleared (0xFFDB). These are
  // the bits that enable_interrupt sets.
  return write(obj, r::kRxAlarmControl, static_cast<u16>(value & (is_10g ? 0xFFDF : 0xFFDB)));
}

dev_ephy_status get_interrupt_status(dev_ephy_obj* obj, u32* pending) {
  // pending is zeroed before any hardware access, so every later failure leaves it at 0.
  if (!pending) return EPHY_BAD_ARG;
  *pending = 0;
  entered();
  u32 is_10g = 0;
  dev_ephy_status status = bcm82758_get_10g_mode(obj, &is_10g);
  if (status != EPHY_OK) return status;
  u16 value = 0;
  if (read(obj, kLasiStatus, &value) != EPHY_OK) return EPHY_FAIL;
  // In 10G mode the answer is bit 0 of LASI status.
  if (is_10g) {
    *pending = value & 1;
    return EPHY_OK;
  }
  // In 1G mode, LASI status bit 2 gates the read of Rx alarm status, whose bit 2 becomes the
  // answer.
  if (!(value & 0x0004)) return EPHY_OK;
  if (read(obj, kRxAlarmStatus, &value) != EPHY_OK) return EPHY_FAIL;
  *pending = (value >> 2) & 1;
  return EPHY_OK;
}

// 10G mode answers EPHY_SPEED_10000M. In 1G mode GEN_PURPOSE_REG_3 is tested from the lowest bit
// up, so 0x0006 gives EPHY_SPEED_10000M, because bit 1 wins over bit 2, and 0 gives 0xFFFFFFFF.
dev_ephy_status get_speed(dev_ephy_obj* obj, u32* speed) {
  entered();
  if (select_side(obj, kLineSide) != EPHY_OK) return EPHY_FAIL;
  u32 is_10g = 0;
  dev_ephy_status status;
  if (!mode(obj, &is_10g, &status)) return status;
  u32 answer = EPHY_SPEED_10000M;
  if (!is_10g) {
    u16 bits = 0;
    if (read(obj, kGenPurpose3, &bits) != EPHY_OK) return EPHY_FAIL;
    answer = (bits & 1)   ? u32{EPHY_SPEED_1000M}
             : (bits & 2) ? u32{EPHY_SPEED_10000M}
             : (bits & 4) ? 10u
                          : 0xFFFFFFFFu;
  }
  // With a null pointer the reads still happen and OK is returned.
  if (speed) *speed = answer;
  return EPHY_OK;
}

// EPHY_SPEED_10000M sets both mask bits on the line side and then on the system side. Values 1 to
// 3 write 0x0040 under the mask on the line side only, and anything else fails.
dev_ephy_status set_speed(dev_ephy_obj* obj, u32 speed) {
  note(MSG_SET_SPEED, VTLOG_ERROR, "set_speed", speed);
  if (speed == EPHY_SPEED_10000M) {
    for (u16 side : {kLineSide, kSystemSide}) {
      if (select_side(obj, side) != EPHY_OK || modify(obj, r::kPmaControl, kSpeed10G, kSpeed10G) != EPHY_OK) {
        return EPHY_FAIL;
      }
    }
  } else if (speed >= 1 && speed <= 3) {
    if (select_side(obj, kLineSide) != EPHY_OK || modify(obj, r::kPmaControl, kSpeed10G, 0x0040) != EPHY_OK) {
      return EPHY_FAIL;
    }
  } else {
    note(MSG_INVALID_SPEED, VTLOG_ERROR, "set_speed");
    return EPHY_FAIL;
  }
  // Ends with the line side selected, and the result of that select is the callin's result.
  return select_side(obj, kLineSide);
}

// The mode query acts only as a gate: once it succeeds, the answer is always full duplex.
dev_ephy_status get_duplex(dev_ephy_obj* obj, u32* duplex) {
  u32 is_10g = 0;
  dev_ephy_status status;
  if (!mode(obj, &is_10g, &status)) return status;
  if (duplex) *duplex = EPHY_DUPLEX_FULL;
  return EPHY_OK;
}

dev_ephy_status set_duplex(dev_ephy_obj* obj, u32 duplex) {
  entered();
  u32 is_10g = 0;
  dev_ephy_status status;
  if (!mode(obj, &is_10g, &status)) return status;
  // In 1G mode, a duplex value of 1 clears bit 0x0100 of MII control and any other value sets it.
  if (!is_10g) return modify(obj, kMiiControl, 0x0100, bit_if(duplex != 1, 0x0100));
  // Half duplex has no 10G form: only traced.
  if (duplex != EPHY_DUPLEX_FULL) note(MSG_NO_HALF_DUPLEX, VTLOG_ERROR, kChip);
  return EPHY_OK;
}

dev_ephy_status get_link_status(dev_ephy_obj* obj, u32* link) {
  // link is zeroed first, so each failure path reports link down.
  if (!link) return EPHY_BAD_ARG;
  *link = 0;
  entered();
  u32 is_10g = 0;
  dev_ephy_status status;
  if (!mode(obj, &is_10g, &status, MSG_MODE_FAILED)) return status;
  note(MSG_LINK_MODE, VTLOG_DEBUG, kChip, is_10g);
  entered(MSG_ENTERED_SP);
  // The failure message is fixed by the mode before any link register is read.
  unsigned failed = is_10g ? MSG_10G_LINK_FAILED : MSG_1G_LINK_FAILED;
  auto fail = [failed] {
    note(failed, VTLOG_ERROR, kChip);
    return dev_ephy_status{EPHY_FAIL};
  };
  if (select_side(obj, kLineSide) != EPHY_OK) return fail();
  u32 up = 0;
  // Polls up to 100 times and stops at the first success. Each pass reads PMD status twice, and
  // only the second read is compared with 0x00DF.
  for (int i = 0; i < 100 && !up; ++i) {
    u16 first = 0;
    u16 second = 0;
    if (read(obj, kPmdStatus, &first) != EPHY_OK || read(obj, kPmdStatus, &second) != EPHY_OK) return fail();
    up = second == 0x00DF;
  }
  u16 value = 0;
  if (is_10g) {
    // Reads each alarm status register twice and discards the values; the link answer comes only
    // from the poll.
    for (const Reg* alarm : {&kRxAlarmStatus, &kRxAlarmStatus, &kTxAlarmStatus, &kTxAlarmStatus}) {
      if (read(obj, *alarm, &value) != EPHY_OK) return fail();
    }
    *link = up;
    return EPHY_OK;
  }
  // In 1G mode, bit 0 of the module power register is cleared first. The link is then reported up
  // only when MII status bit 2 is set and the poll succeeded.
  if (modify(obj, r::kModulePower, 0x0001, 0) != EPHY_OK || read(obj, kMiiStatus, &value) != EPHY_OK)
    return fail();
  *link = (value & 0x0004) ? up : 0;
  return EPHY_OK;
}

dev_ephy_status get_pluggable_presence(dev_ephy_obj* obj, u32* present) {
  entered();
  u16 value = 0;
  // Bit 12 of PCS digital control is set before the read. A set bit 5 in Rx alarm status means
  // absent, so 0x0020 gives 0 and 0x0000 gives 1.
  if (modify(obj, kPcsDigital, 0x1000, 0x1000) != EPHY_OK || read(obj, kRxAlarmStatus, &value) != EPHY_OK) {
    return EPHY_FAIL;
  }
  if (present) *present = (value & 0x0020) ? 0 : 1;
  return EPHY_OK;
}

// Only 1G mode acts, by setting bit 9 of MII control. 10G returns OK untouched.
dev_ephy_status restart_autoneg(dev_ephy_obj* obj) {
  entered();
  u32 is_10g = 0;
  dev_ephy_status status;
  if (!mode(obj, &is_10g, &status)) return status;
  if (is_10g) return EPHY_OK;
  return modify(obj, kMiiControl, 0x0200, 0x0200);
}

// ephy::apply_led_pattern chooses from these rows using both stored LED modes. Each entry pairs a
// register with two 16-bit words.
const ephy::led_pattern kLedPatterns[] = {
    {0, 0, {{&kLedCtrl0, 0xF000, 0x0300}, {&kPcsDigital, 0xFCF0, 0x0008}}},
    {0, 1, {{&kLedCtrl0, 0xF000, 0x0300}, {&kPcsDigital, 0xFFF9, 0x0309}}},
    {0, 5, {{&kLedCtrl0, 0xF000, 0x0331}}},
    {0, 18, {{&kLedCtrl0, 0xF000, 0x0331}, {&kLedCtrl2, 0x0D0F, 0x8200}, {&kLedCtrl3, 0x8D0D, 0x0202}}},
    {1, ephy::kAnyLedMode, {{&kLedCtrl0, 0xF000, 0x0300}, {&kPcsDigital, 0xFFF5, 0x0305}}},
    {5, ephy::kAnyLedMode, {{&kLedCtrl0, 0xF000, 0x0301}}},
};

// Only LEDs 0 and 1 are accepted. The new mode is stored in its slot first, so the pattern is
// chosen from this LED's new mode and the other LED's last stored mode. A null context fails
// before any trace.
dev_ephy_status set_led_mode(dev_ephy_obj* obj, u32 led, u32 led_mode) {
  bcm82758_context* c = ctx(obj);
  if (!c) return EPHY_FAIL;
  note(MSG_LED, VTLOG_ERROR, kChip, c->lpn, led, led_mode);
  if (led > 1) {
    note(MSG_LED_NUMBER, VTLOG_ERROR, led);
    return EPHY_FAIL;
  }
  (led == 0 ? c->led0_mode : c->led1_mode) = led_mode;
  return ephy::apply_led_pattern(obj, kChip, kLedPatterns, sizeof(kLedPatterns) / sizeof(kLedPatterns[0]),
                                 c->led0_mode, c->led1_mode);
}

// Rows for ephy::dump_registers: a label, the device, the register and a fourth field; kDumpCount
// follows the table length.
const ephy::dump_row kDumpRows[] = {
    {"Control Register", 1, 0x00, 1},
    {"Control STATUS", 1, 0x01, 1},
    {"Phy ID 1", 1, 0x02, 1},
    {"Phy ID 2", 1, 0x03, 1},
    {"Auto-Negotiation Advertisement", 1, 0x04, 1},
    {"Auto-Negotiation Link Partner", 1, 0x05, 1},
    {"Auto-Negotiation Expansion Reg", 1, 0x06, 1},
    {"Next Page Transmit Register", 1, 0x07, 1},
    {"Link Partner Next page Register ", 1, 0x08, 1},
    {"PHY Specific Control", 1, 0x10, 1},
    {"PHY Specific Status", 1, 0x11, 1},
    {"PHY Specific Interrupt Enable", 1, 0x12, 1},
    {"PHY Specific Interrupt Status", 1, 0x13, 1},
};
constexpr u32 kDumpCount = sizeof(kDumpRows) / sizeof(kDumpRows[0]);

// Dump reads are untraced but for their failure.
dev_ephy_status dump_read(dev_ephy_obj* obj, u16 devad, u16 reg, u16* value) {
  // ephy::hw_read signals success with zero here.
  if (ephy::hw_read(obj, devad, reg, value) == 0) return EPHY_OK;
  note(MSG_HW_READ_ERROR, VTLOG_ERROR, kChip);
  return EPHY_FAIL;
}

dev_ephy_status get_phy_data(dev_ephy_obj* obj, u32* count, void** names, void** regs_out, void** values) {
  entered();
  return ephy::dump_registers(obj, kChip, true, kDumpRows, kDumpCount, dump_read, count, names, regs_out,
                              values);
}

// Pattern generator or checker control: low five bits by the selector.
void pattern_ctrl(dev_ephy_obj* obj, const Reg& reg, u32 enable, u32 selector) {
  // A failed read skips the write, and the status of the write is ignored.
  u16 value = 0;
  if (read(obj, reg, &value) != EPHY_OK) return;
  value &= 0xFFE0;
  // When enabled, bit 0 is set, and bit 4 is added for odd selectors. Each pair then adds its own
  // bits, with unlisted selectors taking 0x0A. For example, selector 9 gives 0x13 and selector 4
  // gives 0x0B. When disabled, the five low bits are left at zero.
  if (enable) {
    value |= (selector & 1) ? 0x11 : 0x01;
    switch (selector) {
      case 0:
      case 1:
        break;
      case 2:
      case 3:
        value |= 0x08;
        break;
      case 8:
      case 9:
        value |= 0x02;
        break;
      case 10:
      case 11:
        value |= 0x06;
        break;
      default:
        value |= 0x0A;
        break;
    }
  }
  write(obj, reg, value);
}

// Both pattern counters read twice, values discarded; stops at a failed read.
void clear_pattern_counters(dev_ephy_obj* obj) {
  u16 value = 0;
  for (const Reg* counter : {&kPatternCountA, &kPatternCountB, &kPatternCountA, &kPatternCountB}) {
    if (read(obj, *counter, &value) != EPHY_OK) return;
  }
}

// The checker is set before the generator, and the counters are read last to clear them.
void set_diag_pattern(dev_ephy_obj* obj, u32 enable, u32 selector) {
  pattern_ctrl(obj, kPatternCheck, enable, selector);
  pattern_ctrl(obj, kPatternGen, enable, selector);
  clear_pattern_counters(obj);
}

// Only picks which trace message set_feature emits for the tx-emphasis feature; no register
// depends on it.
bool emphasis_10g_sfp(u32 type) {
  return (type >= 101 && type <= 104) || (type >= 111 && type <= 127) || (type >= 160 && type <= 199) ||
         type == 228 || type == 229 || type == 361;
}

// A null context is traced as a failure. A cleared is_module_power_state_needed returns OK without
// hardware access. Non-morvik FRUs return after selecting the line side, and morvik FRUs also get
// bits 1 and 5 of GPIO control cleared.
dev_ephy_status module_power(dev_ephy_obj* obj) {
  bcm82758_context* c = ctx(obj);
  if (!c) {
    note(MSG_SFP_POWER_FAILED, VTLOG_ERROR, kChip);
    return EPHY_FAIL;
  }
  entered();
  if (!c->is_module_power_state_needed) {
    note(MSG_SFP_POWER_NOT_NEEDED, VTLOG_ERROR, kChip, c->lpn);
    return EPHY_OK;
  }
  if (select_side(obj, kLineSide) != EPHY_OK) {
    note(MSG_SFP_POWER_FAILED, VTLOG_ERROR, kChip);
    return EPHY_FAIL;
  }
  if (!is_morvik(c)) return EPHY_OK;
  if (modify(obj, kGpioControl, 0x0022, 0) != EPHY_OK) {
    note(MSG_SFP_POWER_FAILED, VTLOG_ERROR, kChip);
    return EPHY_FAIL;
  }
  return EPHY_OK;
}

dev_ephy_status rx_alarm(dev_ephy_obj* obj, void* data) {
  u16 a = 0;
  u16 b = 0;
  // A failed read returns EPHY_OK without answering, so data keeps whatever it held.
  if (read(obj, kPatternCountA, &a) != EPHY_OK || read(obj, kPatternCountB, &b) != EPHY_OK) return EPHY_OK;
  // Counter A fills the high half and B the low half: a = 0x0001 and b = 0x0002 give 0x00010002.
  return ephy::answer(data, (u32{a} << 16) | b);
}

}  // namespace

// ephy::constant_feature answers first. Unknown ids then return EPHY_NOT_SUPPORTED, whereas
// set_feature returns EPHY_OK for them.
dev_ephy_status get_feature(dev_ephy_obj* obj, u32 id, void* data) {
  entered();
  dev_ephy_status constant;
  if (ephy::constant_feature(id, data, kChip, &constant)) return constant;
  auto* word = static_cast<u32*>(data);
  switch (id) {
    case EPHY_FEAT_POLARITY: {
      if (!data) return EPHY_BAD_ARG;
      // On this path polarity is applied, taking only the first byte of data as its flags.
      u8 flags = *static_cast<const u8*>(data);
      if (set_polarity(obj, flags) != EPHY_OK) {
        note(MSG_POLARITY_FAILED, VTLOG_ERROR, kChip);
        return EPHY_FAIL;
      }
      note(MSG_POLARITY_CHANGED, VTLOG_DEBUG, kChip, flags);
      return EPHY_OK;
    }
    // Verify and check share ucode_verify, and the flag picks the register read and the extra
    // trace.
    case EPHY_FEAT_UCODE_VERIFY:
      return ucode_verify(obj, word, false);
    case EPHY_FEAT_UCODE_CHECK:
      return ucode_verify(obj, word, true);
    case EPHY_FEAT_UCODE_START:
      return ucode_start(obj, word);
    case EPHY_FEAT_AUTONEG_ENABLED:
      // The answer is 1 without any register read.
      return ephy::answer(data, u32{1});
    case EPHY_FEAT_RX_ALARM:
      return rx_alarm(obj, data);
    default:
      return EPHY_NOT_SUPPORTED;
  }
}

// data is read as u32 words, and most cases check it for null.
dev_ephy_status set_feature(dev_ephy_obj* obj, u32 id, void* data) {
  note(MSG_ENTERED_FEATURE, VTLOG_DEBUG, kChip, id);
  const auto* word = static_cast<const u32*>(data);
  switch (id) {
    case EPHY_FEAT_DIAG_PATTERN_ON:
    case EPHY_FEAT_DIAG_PATTERN_OFF:
      // The selector comes from the third word, so data must hold at least three u32 values.
      if (word) set_diag_pattern(obj, id == EPHY_FEAT_DIAG_PATTERN_ON, word[2]);
      return EPHY_OK;
    case EPHY_FEAT_LINE_LOOPBACK:
      entered();
      // A null word turns loopback off.
      return pma_loopback(obj, word && *word != 0);
    case EPHY_FEAT_MODULE_UPDATE:
      return module_update(obj, word);
    case EPHY_FEAT_MODULE_POWER:
      return module_power(obj);
    case EPHY_FEAT_POLARITY:
      return word ? set_polarity(obj, *word) : dev_ephy_status{EPHY_BAD_ARG};
    case EPHY_FEAT_ADJUST_TX_EMPHASIS:
      note(MSG_EMPHASIS_ENTERED, VTLOG_DEBUG, kChip);
      // Only traces are emitted; the emphasis is never written to the chip.
      note(word && emphasis_10g_sfp(*word) ? MSG_EMPHASIS_10G_SFP : MSG_EMPHASIS_DEFAULT, VTLOG_DEBUG, kChip);
      return EPHY_OK;
    case EPHY_FEAT_POST_CONFIG:
      return post_config(obj, word);
    case EPHY_FEAT_UCODE_DOWNLOAD_CONFIG:
      return download_config(obj);
    case EPHY_FEAT_UCODE_DOWNLOAD:
      return download(obj);
    case EPHY_FEAT_BCAST_MODE:
      return dev_ephy_set_bcast_mode(obj);
    case EPHY_FEAT_FRU_TYPE:
      if (!ctx(obj)) {
        note(MSG_FRU_NULL, VTLOG_ERROR, kChip);
        return EPHY_FAIL;
      }
      if (!word) return EPHY_BAD_ARG;
      // Stores the full word; is_morvik later tests its low 16 bits.
      ctx(obj)->fru_type = *word;
      note(MSG_FRU_TYPE, VTLOG_DEBUG, kChip, *word);
      return EPHY_OK;
    case EPHY_FEAT_RX_ALARM_CLEAR:
      // Clears the counters by reading them, the same counters that rx_alarm packs into its
      // answer.
      clear_pattern_counters(obj);
      return EPHY_OK;
    default:
      // Unknown ids are accepted silently.
      return EPHY_OK;
  }
}

namespace {

// Slots that only trace their entry and answer 0.
template <typename... A>
dev_ephy_status trace_only(dev_ephy_obj*, A...) {
  // The parameter pack lets one template fill slots whose signatures differ.
  entered();
  return EPHY_OK;
}
// Slots that trace their entry and answer 3.
template <typename... A>
dev_ephy_status unsupported(dev_ephy_obj*, A...) {
  entered();
  return EPHY_NOT_SUPPORTED;
}
// Traced, a zero answer, then status.
template <typename T, dev_ephy_status Status>
dev_ephy_status zero_answer(dev_ephy_obj*, T* out) {
  entered();
  // The answer is written only through a non-null pointer, and the template's Status is returned
  // either way.
  if (out) *out = 0;
  return Status;
}

}  // namespace

}  // namespace bcm82758

using namespace bcm82758;

extern "C" {

// Capture-free lambdas convert to plain function pointers, so they can fill slots directly. The
// enable and disable slots bind set_link's flag.
const ephy_callin_table ephy_active_callins = {
    .init = init,
    .get_autoneg = get_autoneg,
    .set_autoneg = set_autoneg,
    .get_phy_id = get_phy_id,
    .get_phy_info = get_phy_info,
    .get_feature = get_feature,
    .set_feature = set_feature,
    .set_jumbo = trace_only<u32>,
    .enable_link = [](dev_ephy_obj* o) { return set_link(o, true); },
    .disable_link = [](dev_ephy_obj* o) { return set_link(o, false); },
    .set_loopback = set_loopback,
    .set_auto_MDIX = trace_only<u32>,
    .enable_interrupt = enable_interrupt,
    .disable_interrupt = disable_interrupt,
    .get_interrupt_status = get_interrupt_status,
    .get_speed = get_speed,
    .set_speed = set_speed,
    .set_auto_speed_duplex = trace_only<u32>,
    .get_duplex = get_duplex,
    .set_duplex = set_duplex,
    .get_flowcontrol = zero_answer<u8, EPHY_OK>,
    .set_flowcontrol = trace_only<u32>,
    .get_link_status = get_link_status,
    .set_poe = trace_only<u32>,
    .get_poe_status = zero_answer<u32, EPHY_OK>,
    .set_poe_status_drop_hysterisis = [](dev_ephy_obj*, u32) { return dev_ephy_status{EPHY_OK}; },
    .get_eee_status = unsupported<u32*>,
    .get_eee_counter = unsupported<u16*>,
    .get_eee_capability = unsupported<ephy_eee_capability*>,
    .set_eee_settings = unsupported<ephy_eee_settings*>,
    .get_dmi_capability = zero_answer<u8, EPHY_NOT_SUPPORTED>,
    .get_dmi_data = [](dev_ephy_obj* o, u16* v, u32,
                       u32) { return zero_answer<u16, EPHY_NOT_SUPPORTED>(o, v); },
    .get_pluggable_presence = get_pluggable_presence,
    .soft_reset = soft_reset,
    .restart_autoneg = restart_autoneg,
    .i2c_read = i2c_read,
    .i2c_write = i2c_write,
    .set_led_mode = set_led_mode,
    .modify_led_settings =
        [](dev_ephy_obj* o, u32, u32, u32) {
          // The three numeric arguments are ignored, and the result of sfp_power_enable is
          // dropped, so OK is returned.
          entered();
          sfp_power_enable(o);
          return dev_ephy_status{EPHY_OK};
        },
    .set_led_polarity = unsupported<u32, u32>,
    .set_cutthrough = trace_only<u32>,
    .read_reg = read_reg,
    .write_reg = write_reg,
    .get_phy_data = get_phy_data,
    .get_phy_power_status = [](dev_ephy_obj* o,
                               u32* on) { return ephy::phy_power_status(o, kChip, r::kTxDisable, on); },
    .set_downshift = [](dev_ephy_obj*, u32) { return dev_ephy_status{EPHY_NOT_SUPPORTED}; },
    .get_downshift_status = [](dev_ephy_obj*, u32*) { return dev_ephy_status{EPHY_NOT_SUPPORTED}; },
    .reserved_47 = ephy::stubs::reserved_47,
    .reserved_48 = ephy::stubs::reserved_48,
    .get_fec = ephy::stubs::get_fec,
    .set_fec = ephy::stubs::set_fec,
    .warm_init = dev_ephy_warm_init,
    .vexo_skip =
        [](dev_ephy_obj*, u32, u32* skip) {
          // Always reports skip = 1 through a non-null pointer.
          if (skip) *skip = 1;
          return dev_ephy_status{EPHY_OK};
        },
};

}  // extern "C"
